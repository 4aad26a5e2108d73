// Hydrogeologic-unit flow package: the reader of the HUF, depth-decay and variable-direction
// anisotropy inputs, the time-step advance and the per-iteration formulation (unit-derived
// properties, anisotropy cross terms, storage and the vertical-flow correction of partly
// saturated cells). Properties, conductances and storage capacities are single precision; the
// terms are accumulated into the double-precision diagonal and right-hand side.
#include "karstel/huf/gwf2huf7.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/flow/flow_shared.h"
#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace pb = karstel_parameter_block;
namespace hu = huf_unit_properties;

namespace {

// Layer surfaces are found through LBOTIDX(k), not through k itself: the bottom has that index and
// the top is the surface one index above it. Index 0 is the top of the model, so the third
// subscript of BOTELEV starts at 0.
float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }

std::string upper(std::string_view w) { return UTOUPPER_COPY(w); }

// Unit whose upper-cased name is key (already upper-cased, cut to 10 characters), 0 when none.
int find_unit(const std::string& key) {
  // The first match wins, so of two units with the same name the later one can't be reached by
  // name. Callers treat 0 as an unknown unit and stop.
  for (int n = 1; n <= hu::NHGU; ++n)
    if (upper(hu::HGUNAME(n).view()) == key) return n;
  return 0;
}

void stop_gwf2huf7rpgd(std::string_view pieces) {
  plat::write_line(gb::ILISTUNIT, "");
  plat::write_line(gb::ILISTUNIT, "");
  plat::wfmt(gb::ILISTUNIT, "(3X,A)", pieces);
  USTOPMSG(" ");
}

// Comments and the first line of an LVDA or KDEP file, after its banner.
void capability_first_line(int IN, std::string& line, std::string_view banner) {
  const int IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,A)", banner);
  plat::wfmt(IOUT, "(1X,'INPUT READ FROM UNIT',I3)", IN);
  plat::write_line(IOUT, "");
  UREADCOMMENTS(IN, IOUT, line);
}

// Item 7: the HANI and VANI of every unit ("ALL" for all of them).
void read_unit_flags(int IN) {
  const int IOUT = gb::ILISTUNIT;
  std::string line;
  // Lines may name the units in a different order from item 6, since each is looked up by name.
  // ALL sets every unit, including those set by earlier lines, and ends the item at once, so no
  // further lines are read for it. A unit that no line names keeps the 0 it was allocated with.
  for (int m = 1; m <= hu::NHGU; ++m) {
    URDLINE(IN, line, KLINE, "HANI AND VANI OF A HYDROGEOLOGIC UNIT");
    int icol = 1, istart = 0, istop = 0, n = 0;
    float r = 0.0f, hani = 0.0f, vani = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    const plat::Chr<10> name(UWORD(line, istart, istop));
    UPARSEWORD(line, icol, istart, istop, 3, n, hani, IOUT, IN);
    UPARSEWORD(line, icol, istart, istop, 3, n, vani, IOUT, IN);
    if (name == "ALL") {
      for (int u = 1; u <= hu::NHGU; ++u) {
        hu::UNITHANI(u) = hani;
        hu::UNITVANI(u) = vani;
      }
      break;
    }
    const int u = find_unit(upper(name.view()));
    if (u == 0) {
      plat::wfmt(IOUT, "('UNIT ',A10,'NOT FOUND (STOP EXECUTION(GWF2HUF7RPGD))')", name);
      USTOPMSG(" ");
    }
    plat::wfmt(IOUT, "('UNIT ',A10,'CORRESPONDS TO UNIT NO. ',I5)", name, u);
    hu::UNITHANI(u) = hani;
    hu::UNITVANI(u) = vani;
  }
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(3X,'INTERPRETATION OF UNIT FLAGS:',/,1X,'    UNIT      HANI           VK/VANI',/,1X,75('-'))");
  for (int u = 1; u <= hu::NHGU; ++u) {
    // The flags have two meanings. VANI of 0 says that vertical conductivity itself is given, and
    // another value that it follows from an anisotropy ratio. HANI above 0 is one ratio for the
    // whole unit, while 0 or less marks it as variable.
    const char* vk = hu::UNITVANI(u) == 0.0f ? "    VERTICAL K" : "    ANISOTROPY";
    if (hu::UNITHANI(u) > 0.0f) {
      plat::wfmt(IOUT, "(1X,A10,G14.7,A)", hu::HGUNAME(u), hu::UNITHANI(u), vk);
    } else {
      plat::wfmt(IOUT, "(1X,A10,A,A)", hu::HGUNAME(u), "      VARIABLE", vk);
    }
  }
}

// Item 9: PRINT lines until the end of the file or a line that is not one.
void read_print_lines(int IN, bool transient) {
  const int IOUT = gb::ILISTUNIT;
  std::string rec;
  for (;;) {
    // read_line returns a status, so the end of the file simply ends the item. A line that does
    // not begin with PRINT also ends it, and that line has been consumed by then.
    if (plat::read_line(IN, rec) != 0) break;
    std::string line = rec;
    // The record is brought to KLINE characters because the word parser is given lines of that
    // length elsewhere, such as those from URDLINE.
    line.resize(KLINE, ' ');
    int icol = 1, istart = 0, istop = 0, n = 0, code = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    if (UWORD(line, istart, istop) != "PRINT") break;
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(A)", "Reading PRINTCODE information");
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    const plat::Chr<10> name(UWORD(line, istart, istop));
    const bool all = plat::rtrim(UWORD(line, istart, istop)) == "ALL";
    int unit = 0;
    if (!all) {
      unit = find_unit(upper(name.view()));
      if (unit == 0) {
        plat::wfmt(IOUT, "('UNIT ',A10,'NOT FOUND (STOP EXECUTION)')", name);
        USTOPMSG(" ");
      }
      plat::wfmt(IOUT, "('UNIT ',A10,'CORRESPONDS TO UNIT NO. ',I5)", name, unit);
    }
    UPARSEWORD(line, icol, istart, istop, 2, code, r, IOUT, IN);
    // The code comes before the names of the properties it applies to, in the slot order HK, HANI,
    // VK, SS, SY. "PRINT ALL 12 HK VK" gives 12, 0, 12, 0, 0. In a steady-state run SS and SY are
    // passed over and their slots stay 0.
    int codes[5] = {0, 0, 0, 0, 0};
    for (;;) {
      UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
      const std::string_view w = plat::rtrim(UWORD(line, istart, istop));
      if (w.empty()) break;
      if (w == "ALL") {
        codes[0] = codes[1] = codes[2] = code;
        if (transient) codes[3] = codes[4] = code;
        break;
      }
      if (w == "HK") codes[0] = code;
      if (w == "HANI") codes[1] = code;
      if (w == "VK") codes[2] = code;
      if (w == "SS" && transient) codes[3] = code;
      if (w == "SY" && transient) codes[4] = code;
    }
    // All five slots are replaced, not merged. A second PRINT line for a unit therefore clears the
    // codes of properties that it does not name itself.
    for (int u = 1; u <= hu::NHGU; ++u)
      if (all || u == unit)
        for (int c = 1; c <= 5; ++c) hu::HGUPRINT(c, u) = codes[c - 1];
  }
}

// The parameters of an LVDA or KDEP file, all of one type, active for the whole run.
void read_capability_parameters(int IN, int NP, std::string_view type, std::string_view refusal) {
  const int IOUT = gb::ILISTUNIT;
  for (int n = 1; n <= NP; ++n) {
    int ip = 0;
    plat::Chr<4> ptyp;
    UPARAM_ARRAY_READ(IN, IOUT, ip, ptyp, 1, hu::NHGU, 4);
    // The type is checked after the parameter has been read, since ptyp is filled in by
    // UPARAM_ARRAY_READ. A parameter of another type stops the run.
    if (!(ptyp == plat::Chr<4>(type))) {
      plat::wfmt(IOUT, "(A)", refusal);
      USTOPMSG(" ");
    }
    pb::PRMACTIVE(ip) = -1;
  }
}

// Specific yield just below the top of the uppermost active layer of every convertible column.
void specific_yield_at_top() {
  bool any_transient = false;
  // One transient stress period is enough to need the yields; a run with steady periods only
  // leaves HUFSYTOP at 0.
  for (int p = 1; p <= gb::NPER; ++p)
    if (gb::ISTEADY(p) == 0) any_transient = true;
  if (!any_transient) return;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      int k = 0;
      // The search goes down from layer 1 and takes the first cell with a positive IBOUND, so
      // inactive and constant-head cells are passed over. A column without such a cell, or whose
      // first one lies in a confined layer, keeps 0.
      for (int kk = 1; kk <= gb::NLAY; ++kk)
        if (gb::IBOUND(j, i, kk) > 0) {
          k = kk;
          break;
        }
      if (k == 0 || hu::LTHUF(k) == 0) continue;
      const float top = top_of(j, i, k), bot = bottom_of(j, i, k);
      float c = 0.0f, d = 0.0f;
      // Specific yield is obtained from the storage routine itself. Old and new head are both set
      // 0.1 below the top, and time factor and area are 1, so the head coefficient returned in c
      // is the yield without further scaling. The right-hand side term in d is not used.
      SGWF2HUF7SYSTOR(0, j, i, k, top, bot, static_cast<double>(top - 0.1f), top - 0.1f, 1.0f, c, d, 1.0f);
      hu::HUFSYTOP(j, i) = c;
    }
}

}  // namespace

// The third subscript holds the components as blocks of NLAY layers. With NLAY 4, component 3 of
// layer 2 is at 2 + 4 * 2 = 10. LVDATRANS has three such blocks and LVDACOEF five, but just when
// the LVDA input is active; otherwise both are single elements and these accessors must not be
// used.
float& lvda_trans(int j, int i, int k, int c) { return hu::LVDATRANS(j, i, k + gb::NLAY * (c - 1)); }
float& lvda_coef(int j, int i, int k, int c) { return hu::LVDACOEF(j, i, k + gb::NLAY * (c - 1)); }

void SGWF2HUF7SAVEPTR(int IGRID) { hu::SAVED_GRID = IGRID; }

// The package holds the data of one grid at a time. This does not switch between grids, it only
// stops the run when the grid asked for is not the one recorded by SGWF2HUF7SAVEPTR.
void SGWF2HUF7SETPTR(int IGRID) {
  if (IGRID != hu::SAVED_GRID) USTOPMSG("THE HUF PACKAGE HAS NOT BEEN SET UP FOR GRID " + std::to_string(IGRID));
}

void GWF2HUF7DEALLOC(int IGRID) {
  if (IGRID == hu::SAVED_GRID) reset_huf_unit_properties();
}

// Reads all HUF input and leaves the package ready for the first time step. The statements follow
// the order of the items in the files, so a read can't be moved without shifting those after it.
// Array sizes depend on counts and flags read earlier: NHGU from item 1, and NWETD from the LAYWT
// flags.
void GWF2HUF7AR(int IN, int ILVDA, int IKDEP, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  reset_huf_unit_properties();
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,'HUF2 -- HYDROGEOLOGIC-UNIT FLOW PACKAGE, VERSION 7.0, 05/05/2005')");
  plat::wfmt(IOUT, "(1X,'INPUT READ FROM UNIT',I3)", IN);
  plat::write_line(IOUT, "");

  // Item 1.
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  // The first five words of item 1 are required; a line that ends before one stops naming it.
  UPARSEWORD(line, icol, istart, istop, 2, hu::HUFCBUNIT, r, IOUT, IN);
  require_word(IN, line, istart, istop, "HUFCBUNIT OF ITEM 1");
  UPARSEWORD(line, icol, istart, istop, 3, n, gb::HDRYVAL, IOUT, IN);
  require_word(IN, line, istart, istop, "HDRY OF ITEM 1");
  UPARSEWORD(line, icol, istart, istop, 2, hu::NHGU, r, IOUT, IN);
  require_word(IN, line, istart, istop, "NHGU OF ITEM 1");
  UPARSEWORD(line, icol, istart, istop, 2, hu::NHUFPAR, r, IOUT, IN);
  require_word(IN, line, istart, istop, "NHUFPAR OF ITEM 1");
  UPARSEWORD(line, icol, istart, istop, 2, hu::HUFHDSUNIT, r, IOUT, IN);
  require_word(IN, line, istart, istop, "HUFHDSUNIT OF ITEM 1");
  // The sixth word is optional, so it is parsed with -1 in place of the listing unit. An empty
  // word, or an E in the last column of the line, counts as absent and sets IOHUFFLWS to 0.
  UPARSEWORD(line, icol, istart, istop, 2, hu::IOHUFFLWS, r, -1, IN);
  const bool no_sixth = plat::rtrim(UWORD(line, istart, istop)).empty() || line.back() == 'E';
  if (no_sixth) hu::IOHUFFLWS = 0;
  // NHGU sizes the per-unit arrays, so it is checked before the first of them is allocated.
  if (hu::NHGU < 0) stop_input_value(IN, "NEGATIVE NUMBER OF HYDROGEOLOGIC UNITS");
  check_count_fits_file(IN, hu::NHGU, 3, "NUMBER OF HYDROGEOLOGIC UNITS");
  check_signed_code(IN, hu::HUFCBUNIT, "HUFCBUNIT");

  if (hu::HUFCBUNIT < 0) {
    plat::wfmt(IOUT, "(1X,'CONSTANT-HEAD CELL-BY-CELL FLOWS WILL BE PRINTED',' WHEN ICHUFL IS NOT 0')");
  } else if (hu::HUFCBUNIT > 0) {
    plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT',I3)", hu::HUFCBUNIT);
  }
  flow_shared::check_budget_unit(hu::HUFCBUNIT, "HUF");
  plat::wfmt(IOUT, "(1X,'HEAD AT CELLS THAT CONVERT TO DRY=',1PG13.5)", gb::HDRYVAL);
  if (hu::NHGU > 0)
    plat::wfmt(IOUT, "(1X,'Hydrogeologic-Unit Flow Package Active with ',I3,' units and ',I3,' parameters')", hu::NHGU,
               hu::NHUFPAR);
  if (hu::HUFHDSUNIT > 0)
    plat::wfmt(IOUT, "(1X,'HEADS IN HYDROGEOLOGIC UNITS WILL BE SAVED',' ON UNIT',I3)", hu::HUFHDSUNIT);
  if (no_sixth) {
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'IOHUFFLWS NOT FOUND AND WILL BE SET TO BE ZERO')");
    plat::write_line(IOUT, "");
  }
  if (hu::IOHUFFLWS > 0)
    plat::wfmt(IOUT, "(1X,'FLOWS IN HYDROGEOLOGIC UNITS WILL BE SAVED',' ON UNIT',I3)", hu::IOHUFFLWS);
  flow_shared::check_budget_unit(hu::IOHUFFLWS, "HUF");
  if (hu::HUFHDSUNIT > 0 && !plat::unit_is_open(hu::HUFHDSUNIT)) {
    plat::wfmt(IOUT, "(1X,'NO FILE IS OPEN ON UNIT',I6,' FOR THE HEADS IN HYDROGEOLOGIC UNITS -- STOP EXECUTION')",
               hu::HUFHDSUNIT);
    flow_shared::flow_stop("HUF");
  }
  UPARARRHDR(0, IOUT, line, hu::NHUFPAR);

  // First lines of the capability files.
  std::string lvda_line, kdep_line;
  // Just the opening lines of the LVDA and KDEP files are read here, to get their parameter
  // counts. The parameters themselves follow near the end of this routine, after those of the HUF
  // file, so both files have to stay positioned where this leaves them.
  if (ILVDA > 0) {
    capability_first_line(ILVDA, lvda_line,
                          "LVDA1 -- MODEL-LAYER VARIABLE-DIRECTION  HORIZONTAL ANISOTROPY CAPABILITY,  VERSION 7.0, "
                          "05/05/2005");
    icol = 1;
    UPARSEWORD(lvda_line, icol, istart, istop, 2, hu::LVDANPAR, r, IOUT, ILVDA);
    UPARARRHDR(0, IOUT, lvda_line, hu::LVDANPAR);
  }
  if (IKDEP > 0) {
    capability_first_line(IKDEP, kdep_line, "KDEP1 -- HYDRAULIC CONDUCTIVITY DEPTH-DECAY   VERSION 7.0, 05/05/2005");
    icol = 1;
    UPARSEWORD(kdep_line, icol, istart, istop, 2, hu::KDEPNPAR, r, IOUT, IKDEP);
    UPARSEWORD(kdep_line, icol, istart, istop, 2, hu::KDEPGSFLAG, r, IOUT, IKDEP);
    UPARARRHDR(0, IOUT, kdep_line, hu::KDEPNPAR);
  }

  // Items 2 and 3, with the per-unit arrays.
  const int NHGU = hu::NHGU;
  hu::LTHUF.allocate(1, NLAY, 0);
  hu::LAYWT.allocate(1, NLAY, 0);
  hu::HGUNAME.allocate(1, NHGU);
  hu::UNITHANI.allocate(1, NHGU, 0.0f);
  hu::UNITVANI.allocate(1, NHGU, 0.0f);
  hu::CELLHK.allocate(1, NHGU, 0.0f);
  hu::CELLVK.allocate(1, NHGU, 0.0f);
  hu::CELLSS.allocate(1, NHGU, 0.0f);
  hu::CELLHANI.allocate(1, NHGU, 0.0f);
  hu::CELLKDEP.allocate(1, NHGU, 0.0f);
  flow_shared::read_layer_flags(IN, hu::LTHUF, "LTHUF");
  flow_shared::read_layer_flags(IN, hu::LAYWT, "LAYWT");

  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(3X,'INTERPRETATION OF LAYER FLAGS:',/,1X,'LAYER     LTHUF    LAYER TYPE     LAYWT WETTABILITY',/,1X,"
                   "75('-'))");
  int nconv = 0;
  for (int k = 1; k <= NLAY; ++k) {
    // Non-zero flags are replaced by a running number, so 1 0 1 becomes 1 0 2. Later code in this
    // routine and in the formulation only tests LTHUF against 0.
    if (hu::LTHUF(k) != 0) hu::LTHUF(k) = ++nconv;
    if (hu::LAYWT(k) != 0) {
      if (hu::LTHUF(k) == 0) {
        plat::wlist(IOUT, "LAYWT is not 0 and LTHUF is 0 for layer:", k);
        plat::wlist(IOUT, "LAYWT must be 0 if LTHUF is 0");
        USTOPMSG(" ");
      }
      // LAYWT turns from a flag into the layer's subscript in WETDRY, which has room for wettable
      // layers only. Flags 0 1 1 become 0 1 2 and NWETD ends at 2. Code that subscripts WETDRY has
      // to go through LAYWT(k) and skip layers where it is 0.
      hu::LAYWT(k) = ++hu::NWETD;
    }
    plat::wfmt(IOUT, "(1X,I4,I10,A14,I10,A14)", k, hu::LTHUF(k), hu::LTHUF(k) != 0 ? "   CONVERTIBLE" : "      CONFINED",
               hu::LAYWT(k), hu::LAYWT(k) != 0 ? "      WETTABLE" : "  NON-WETTABLE");
    gb::LAYTRANHD(k) = gb::LAYSTORHD(k) = hu::LTHUF(k) != 0 ? 1 : 0;
  }

  // Cell arrays.
  const bool transient = gb::ITRANSIENT != 0;
  allocate_for_file(IN, "THE HUF ARRAYS", [&] {
    hu::HUFHK.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    hu::HUFHKCC.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    hu::HUFVKA.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    hu::HUFVK.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    hu::HUFSYTOP.allocate(1, NCOL, 1, NROW, 0.0f);
    if (transient) {
      hu::HUFSC1.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    } else {
      // Arrays that the run does not need are still allocated with one element, so they exist but
      // hold no cell data. MNW2_PROPS_HUF relies on this: it takes an LVDATRANS of more than one
      // element as the sign that LVDA is active, and 3 * NLAY exceeds one even on a single-cell
      // grid.
      hu::HUFSC1.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    if (hu::NWETD > 0) {
      hu::WETDRY.allocate(1, NCOL, 1, NROW, 1, hu::NWETD, 0.0f);
    } else {
      hu::WETDRY.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    if (NHGU > 0) {
      hu::HGUPRINT.allocate(1, 5, 1, NHGU, 0);
      hu::HGUWORK.allocate(1, NCOL, 1, NROW, 1, NHGU, 0.0f);
      // Tops fill subscripts 1 to NHGU and thicknesses the next NHGU. With three units, unit 2 has
      // its top at 2 and its thickness at 5.
      hu::HGUTOPTHK.allocate(1, NCOL, 1, NROW, 1, 2 * NHGU, 0.0f);
    } else {
      hu::HGUPRINT.allocate(1, 1, 1, 1, 0);
      hu::HGUWORK.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      hu::HGUTOPTHK.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    if (ILVDA > 0) {
      hu::LVDAANGLE.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
      hu::LVDATRANS.allocate(1, NCOL, 1, NROW, 1, 3 * NLAY, 0.0f);
      hu::LVDACOEF.allocate(1, NCOL, 1, NROW, 1, 5 * NLAY, 0.0f);
    } else {
      hu::LVDAANGLE.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      hu::LVDATRANS.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      hu::LVDACOEF.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    hu::GROUNDSURF.allocate(1, NCOL, 1, NROW, 0.0f);
  });

  // Items 4 and 5: wetting.
  if (hu::NWETD > 0) {
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'WETTING CAPABILITY IS ACTIVE IN',I4,' LAYERS')", hu::NWETD);
    plat::ListReader rd(IN);
    rd >> hu::WETFACTOR >> hu::WETITER >> hu::IHDWET;
    if (rd.iostat() != 0)
      stop_input_value(IN, rd.iostat() < 0 ? "END OF FILE WHILE READING WETFACTOR, WETITER AND IHDWET"
                                           : "UNREADABLE WETFACTOR, WETITER OR IHDWET");
    if (hu::WETITER < 1) hu::WETITER = 1;
    plat::wlist(IOUT, "WETTING FACTOR=", hu::WETFACTOR);
    plat::wlist(IOUT, "WETTING ITERATION INTERVAL=", hu::WETITER);
    plat::wlist(IOUT, "IHDWET=", hu::IHDWET);
  } else {
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'WETTING CAPABILITY IS NOT ACTIVE IN ANY LAYER')");
  }
  // WETDRY is present in the input for wettable layers only, in layer order.
  for (int k = 1; k <= NLAY; ++k)
    if (hu::LAYWT(k) != 0)
      UREAD2DREAL(layer_view(hu::WETDRY, hu::LAYWT(k)), "        WETDRY PARAMETER", NROW, NCOL, k, IN, IOUT);

  // Item 6: the units' tops and thicknesses.
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,'HUF7 -- HYDROGEOLOGIC-UNIT FLOW PACKAGE',/,1X,75('-'))");
  for (int u = 1; u <= NHGU; ++u) {
    URDLINE(IN, line, KLINE, "NAME OF A HYDROGEOLOGIC UNIT");
    icol = 1;
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
    hu::HGUNAME(u) = UWORD(line, istart, istop);
    const std::string name(hu::HGUNAME(u).view());
    UREAD2DREAL(layer_view(hu::HGUTOPTHK, u), " TOP ELEVATN: " + name, NROW, NCOL, 0, IN, IOUT);
    UREAD2DREAL(layer_view(hu::HGUTOPTHK, u + NHGU), "   THICKNESS: " + name, NROW, NCOL, 0, IN, IOUT);
  }

  // Items 7 and 8.
  read_unit_flags(IN);
  bool have_ss = false, have_sy = false, have_sytp = false;
  for (int p = 1; p <= hu::NHUFPAR; ++p) {
    int ip = 0;
    plat::Chr<4> ptyp;
    UPARAM_ARRAY_READ(IN, IOUT, ip, ptyp, 1, NHGU, 4);
    if (ptyp == "SS") {
      have_ss = true;
    } else if (ptyp == "SY") {
      have_sy = true;
    } else if (ptyp == "SYTP") {
      have_sytp = true;
    } else if (!(ptyp == "HK" || ptyp == "HANI" || ptyp == "VK" || ptyp == "VANI")) {
      plat::wfmt(IOUT, "(A)", " Invalid parameter type for HUF Package");
      USTOPMSG(" ");
    }
  }
  const bool convertible = nconv > 0;
  // Storage parameters must match the kind of run. A transient run needs SS or SY, and both once a
  // layer is convertible, because such cells can pass between confined and water-table storage. A
  // steady run may have neither. SYTP stops a steady run, but with convertible layers it only
  // brings a message.
  if (transient && !have_ss && !have_sy)
    stop_gwf2huf7rpgd("Simulation is transient and no storage parameters are defined in the HUF Package "
                      "(STOP GWF2HUF7RPGD)");
  if (!transient && (have_ss || have_sy))
    stop_gwf2huf7rpgd("Simulation is steady state and storage parameters are defined in the HUF Package "
                      "(STOP GWF2HUF7RPGD)");
  if (transient && convertible && !(have_ss && have_sy))
    stop_gwf2huf7rpgd("Simulation is transient and has convertible layers and only one storage parameter is "
                      "defined in the HUF Package (STOP GWF2HUF7RPGD)");
  if (convertible && have_sytp) {
    plat::write_line(IOUT, "");
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(3X,A)",
               "Simulation has SYTP parameter(s) defined but has a convertible layer.  SYTP will be disregarded "
               "(GWF2HUF7RPGD)");
  }
  if (!transient && have_sytp)
    stop_gwf2huf7rpgd("Simulation is steady state and SYTP parameter(s) are defined in the HUF Package "
                      "(STOP GWF2HUF7RPGD)");

  // Item 9.
  read_print_lines(IN, transient);
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(A)", "PRINTCODE FLAGS ARE SET AS FOLLOWS");
  plat::wfmt(IOUT, "(A)", "   UNIT       HK   HANI   VK    SS    SY");
  plat::wfmt(IOUT, "(A)", "------------------------------------------");
  for (int u = 1; u <= NHGU; ++u)
    plat::wfmt(IOUT, "(A10,5I6)", hu::HGUNAME(u), hu::HGUPRINT(1, u), hu::HGUPRINT(2, u), hu::HGUPRINT(3, u),
               hu::HGUPRINT(4, u), hu::HGUPRINT(5, u));

  // The capability parameters.
  if (ILVDA > 0) {
    plat::write_line(IOUT, "");
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'LVDA1 -- LVDA CAPABILITY',/,1X,75('-'))");
    read_capability_parameters(ILVDA, hu::LVDANPAR, "LVDA", " Invalid parameter type for LVDA capability");
  }
  if (IKDEP > 0) {
    plat::write_line(IOUT, "");
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'KDEP1 -- KDEP CAPABILITY',/,1X,75('-'))");
    // Depth decay needs a ground surface to measure depth from. A flag below 1 takes the model
    // top, surface 0 of BOTELEV, and reads nothing, so the KDEP file must then go straight on to
    // its parameters.
    if (hu::KDEPGSFLAG < 1) {
      plat::wlist(IOUT, "Transferring ground surface from TOP");
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) hu::GROUNDSURF(j, i) = gb::BOTELEV(j, i, 0);
    } else {
      plat::wlist(IOUT, "Reading ground surface");
      UREAD2DREAL(ArrayView<float>(hu::GROUNDSURF.data(), NCOL * NROW), "GROUND SURFACE          ", NROW, NCOL, 0, IKDEP, IOUT);
    }
    read_capability_parameters(IKDEP, hu::KDEPNPAR, "KDEP", " Invalid parameter type for KDEP capability");
  }

  // Cell properties can be worked out only now that the parameters of all three files are in. When
  // no layer is convertible, GWF2HUF7FORM does not compute them again, so these values serve the
  // whole run.
  SGWF2HUF7CELLPROP(0, 0, 0, ILVDA);
  huf_cell_vertical_conductivity();
  SGWF2HUF7SAVEPTR(IGRID);
  specific_yield_at_top();
}

void GWF2HUF7AD(int KPER, int IGRID) {
  SGWF2HUF7SETPTR(IGRID);
  if (gb::ISTEADY(KPER) != 0) return;
  for (int k = 1; k <= gb::NLAY; ++k) {
    const int w = hu::LAYWT(k);
    if (w == 0) continue;
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::IBOUND(j, i, k) == 0 && hu::WETDRY(j, i, w) != 0.0f) gb::HPREV(j, i, k) = bottom_of(j, i, k);
  }
}

// Adds this package's terms for one iteration to HCOEF and RHSIDE. The properties come first
// because the storage and vertical-flow terms below use them. Terms are added to what the arrays
// already hold, so the arrays have to be set up for the iteration before this call.
void GWF2HUF7FORM(int KITER, int KSTP, int KPER, int ILVDA, int IGRID) {
  SGWF2HUF7SETPTR(IGRID);
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  bool convertible = false;
  for (int k = 1; k <= NLAY; ++k)
    if (hu::LTHUF(k) != 0) convertible = true;
  // Saturated thickness changes with head in convertible layers, so the properties are computed
  // again in each iteration. The call covers the whole grid even if just one layer is convertible.
  if (convertible) SGWF2HUF7CELLPROP(KITER, KSTP, KPER, ILVDA);
  if (ILVDA > 0) SGWF2HUF7LVDAFM();

  if (gb::ISTEADY(KPER) == 0) {
    const float f = 1.0f / gb::DELT;
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          if (gb::IBOUND(j, i, k) <= 0) continue;
          const float S = hu::HUFSC1(j, i, k);
          const float ho = gb::HPREV(j, i, k);
          if (hu::LTHUF(k) == 0) {
            // Inflow from storage is S * f * (ho - hn): the part with the new head goes to HCOEF
            // and the known part to RHSIDE. With S 100, DELT 10 and ho 50, sf is 10, so HCOEF
            // drops by 10 and RHSIDE by 500.
            const float sf = S * f;
            gb::HCOEF(j, i, k) -= static_cast<double>(sf);
            gb::RHSIDE(j, i, k) -= static_cast<double>(sf * ho);
            continue;
          }
          const float T = top_of(j, i, k), B = bottom_of(j, i, k);
          const double hn = gb::HNEW(j, i, k);
          float d = 0.0f, r = 0.0f;
          // When both heads are above the top, the cell behaves as confined. Otherwise the change
          // in head is split at T: the part above it uses S here, and SGWF2HUF7SYSTOR handles the
          // part below it.
          if (ho > T && hn > static_cast<double>(T)) {
            d = S * f;
            r = S * f * ho;
          } else {
            if (ho > T) {
              // The head falls through the top, and the confined share runs from ho down to T.
              // With S * f 10, T 100 and ho 103, r is 30. It holds no unknown head, so d stays 0.
              r = S * f * (ho - T);
            } else if (hn > static_cast<double>(T)) {
              // The head rises through the top, and the confined share runs from T up to hn, as if
              // the old head had been T.
              d = S * f;
              r = S * f * T;
            }
            SGWF2HUF7SYSTOR(0, j, i, k, T, B, hn, ho, f, d, r, gb::DELC(i) * gb::DELR(j));
          }
          gb::HCOEF(j, i, k) -= static_cast<double>(d);
          gb::RHSIDE(j, i, k) -= static_cast<double>(r);
        }
  }

  // Flow between a cell and a partly saturated convertible cell below it is driven by the top of
  // the lower cell, not its head.
  for (int k = 1; k <= NLAY; ++k) {
    // The matrix has the inflow from above as C * (ha - h), but the flow that applies is C * (ha -
    // T). The difference, C * (T - h), is added to the right-hand side. With C 2, T 100 and h 95
    // that is 10. CONDVERT at k - 1 lies between layers k - 1 and k.
    if (k > 1 && hu::LTHUF(k) != 0)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          if (gb::IBOUND(j, i, k) <= 0) continue;
          const float h = static_cast<float>(gb::HNEW(j, i, k)), T = top_of(j, i, k);
          if (h < T) gb::RHSIDE(j, i, k) += static_cast<double>(gb::CONDVERT(j, i, k - 1) * (T - h));
        }
    // The same correction seen from the upper cell, with the opposite sign: the 10 added for the
    // lower cell is taken off here, so the two sides of the interface agree on the flow.
    if (k < NLAY && hu::LTHUF(k + 1) != 0)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          if (gb::IBOUND(j, i, k) <= 0) continue;
          const float h = static_cast<float>(gb::HNEW(j, i, k + 1)), T = top_of(j, i, k + 1);
          if (h < T) gb::RHSIDE(j, i, k) -= static_cast<double>(gb::CONDVERT(j, i, k) * (T - h));
        }
  }
}

void MNW2_PROPS_HUF(int, int IGRID) {
  SGWF2HUF7SETPTR(IGRID);
  mnw2_load_node_properties(IGRID, [](int j, int i, int k, double& tx, double& ty, double& kz) {
    const double top = top_of(j, i, k), bot = bottom_of(j, i, k);
    const double h = gb::HNEW(j, i, k);
    // Dry cells carry HDRYVAL as their head. The squared difference compares a double with a float
    // value and accepts a gap below about 3e-13.
    const bool dry = (h - gb::HDRYVAL) * (h - gb::HDRYVAL) < 1.0e-25;
    if (hu::LVDATRANS.size() > 1) {
      // With variable-direction anisotropy the cell sums are transmissivities already.
      tx = hu::HUFHK(j, i, k);
      ty = hu::HUFHKCC(j, i, k);
    } else {
      // Convertible layers use the saturated thickness and others the full one. With top 100,
      // bottom 80 and head 95, b is 15, and a conductivity of 2 gives a tx of 30. A head under the
      // bottom makes b negative; the floors below then set the products to 0.
      const double b = gb::LAYTRANHD(k) != 0 ? (dry ? 0.0 : std::min(top, h) - bot) : top - bot;
      tx = hu::HUFHK(j, i, k) * b;
      ty = hu::HUFHKCC(j, i, k) * b;
    }
    if (tx < 1.0e-25) tx = 0.0;
    if (ty < 1.0e-25) ty = 0.0;
    // A single layer has no neighbour above or below, so there is no vertical conductivity to hand
    // over.
    kz = gb::NLAY == 1 ? 0.0 : static_cast<double>(hu::HUFVK(j, i, k));
  });
}
