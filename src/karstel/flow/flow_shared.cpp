// Shared steps of the internal-flow packages: interblock means, the conversion listing, reader
// checks and stops, and the common parts of the budget phases.
#include "karstel/flow/flow_shared.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "control/time_module.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;

namespace flow_shared {

// The leading and trailing blanks are part of each name: every one of these texts fills its 16
// characters exactly. A term is entered in the budget table and saved under the same constant, so
// changing one changes both places.
const plat::Chr<16> STORAGE_TEXT("         STORAGE");
const plat::Chr<16> CONSTANT_HEAD_TEXT("   CONSTANT HEAD");
const plat::Chr<16> FLOW_FACE_TEXT[3] = {plat::Chr<16>("FLOW RIGHT FACE "), plat::Chr<16>("FLOW FRONT FACE "),
                                         plat::Chr<16>("FLOW LOWER FACE ")};

// Meant for a cell already known to have no horizontal conductivity; it does not look at HK
// itself. The top layer counts as cut above and the bottom layer as cut below, so in a grid of
// three layers the answer for layer 1 rests on layer 2 and the bed between them.
bool vertically_isolated(const LayerProperties& p, int j, int i, int k) {
  const int NLAY = gb::NLAY;
  if (NLAY == 1 || p.VKA(j, i, k) == 0.0f) return true;
  // The test for the last layer must come first, since it keeps VKA from being read at layer NLAY
  // + 1. In the same way LAYCONFBED must be nonzero before it serves as the layer index of VKCB.
  const bool cut_below = k == NLAY || p.VKA(j, i, k + 1) == 0.0f ||
                         (gb::LAYCONFBED(k) != 0 && p.VKCB(j, i, gb::LAYCONFBED(k)) == 0.0f);
  const bool cut_above = k == 1 || p.VKA(j, i, k - 1) == 0.0f ||
                         (gb::LAYCONFBED(k - 1) != 0 && p.VKCB(j, i, gb::LAYCONFBED(k - 1)) == 0.0f);
  return cut_below && cut_above;
}

// Adds resistances in series and divides the cell area by the sum. With half thicknesses 5 and 2,
// conductivities 2 and 1 and no bed, the resistances are 2.5 and 2; a cell of 100 by 100 then gets
// 10000 / 4.5, about 2222. Nothing is written for the bottom layer, which has no layer below it.
void vertical_conductances(int K, const LayerProperties& p, bool head_limited_top, bool drop_lower_half,
                           std::string_view package) {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  if (K >= NLAY) return;
  const int bed = gb::LAYCONFBED(K);
  // The two layers' cells, column fastest.
  auto top_view = [&p](int k) {
    // The cell top is the starting head where LAYER_THICKSTRT is 1, otherwise the elevation
    // surface stored just before the layer's own bottom.
    return p.LAYER_THICKSTRT(k) == 1 ? layer_view(std::as_const(gb::STRT), k)
                                     : layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k) - 1);
  };
  const ArrayView<const float> top1 = top_view(K), top2 = top_view(K + 1);
  const ArrayView<const float> bot1 = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(K));
  const ArrayView<const float> bot2 = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(K + 1));
  // A bed's bottom is the surface stored right after the bottom of the layer above it. Without a
  // bed this view repeats bot1 and the next one names slice 1; both are then left unread, because
  // their use sits under the test for a bed.
  const ArrayView<const float> bed_bottom = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(K) + (bed != 0 ? 1 : 0));
  const ArrayView<const float> vkcb = layer_view(p.VKCB, bed != 0 ? bed : 1);
  const ArrayView<const int> ib1 = layer_view(std::as_const(gb::IBOUND), K), ib2 = layer_view(std::as_const(gb::IBOUND), K + 1);
  const ArrayView<const double> h1 = layer_view(std::as_const(gb::HNEW), K), h2 = layer_view(std::as_const(gb::HNEW), K + 1);
  const ArrayView<const float> vka1 = layer_view(p.VKA, K), vka2 = layer_view(p.VKA, K + 1);
  const ArrayView<const float> hk1 = layer_view(p.HK, K), hk2 = layer_view(p.HK, K + 1);
  const bool ratio1 = p.LAYVKA(K) != 0, ratio2 = p.LAYVKA(K + 1) != 0;
  const ArrayView<float> cv = layer_view(gb::CONDVERT, K);
  const ArrayView<const float> delr = array_view(std::as_const(gb::DELR)), delc = array_view(std::as_const(gb::DELC));
  // Where LAYVKA is not 0, VKA holds a ratio, so HK 10 with VKA 5 gives a vertical conductivity of
  // 2. A ratio of zero gives 0 rather than a division by zero, and the cell is then left
  // unconnected.
  auto kv = [](float vka, float hk, bool ratio) { return !ratio ? vka : vka > 0.0f ? hk / vka : 0.0f; };
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const int c = (i - 1) * NCOL + j - 1;
      // Cleared before the tests, so that each early exit below leaves the pair unconnected
      // instead of keeping the conductance of an earlier call.
      cv[c] = 0.0f;
      if (ib1[c] == 0 || ib2[c] == 0) continue;
      const float kv1 = kv(vka1[c], hk1[c], ratio1);
      if (!(kv1 > 0.0f)) continue;
      const float kv2 = kv(vka2[c], hk2[c], ratio2);
      if (!(kv2 > 0.0f)) continue;
      // Half thicknesses in double precision; the resistances in single.
      double t1 = top1[c];
      // Only the upper cell is shortened to its head: top 20, bottom 10 and head 16 give a half
      // thickness of 3 instead of 5.
      if (head_limited_top) t1 = std::min(h1[c], t1);
      const double t2 = top2[c];
      const float r1 = static_cast<float>((t1 - bot1[c]) * 0.5 / kv1);
      float r2 = static_cast<float>((t2 - bot2[c]) * 0.5 / kv2);
      // With the lower cell's head below its top, only the upper half and the bed resist the flow,
      // which makes the conductance larger.
      if (drop_lower_half && t2 > h2[c]) r2 = 0.0f;
      float resistance = r1 + r2;
      if (bed != 0) {
        // A bed without conductivity blocks the connection altogether. Leaving here also avoids
        // the division by zero in the bed's resistance.
        if (!(vkcb[c] > 0.0f)) continue;
        const float bed_thick = bot1[c] - bed_bottom[c];
        // A bed of zero thickness is accepted and adds no resistance; only a negative one stops
        // the run.
        if (bed_thick < 0.0f) {
          const int IOUT = gb::ILISTUNIT;
          plat::write_line(IOUT, package == "UPW" ? " " : "");
          plat::wfmt(IOUT, "(1X,'Negative confining bed thickness below cell (Layer,row,col)',I4,',',I5,',',I5)", K, i,
                     j);
          plat::wfmt(IOUT, "(1X,'Top elevation, bottom elevation:',1P,2G13.5)", bot1[c], bed_bottom[c]);
          flow_stop(package);
        }
        resistance = r1 + r2 + bed_thick / vkcb[c];
      }
      // Cells of no thickness (a zero resistance) are left unconnected.
      if (resistance > 0.0f) cv[c] = delc[i - 1] * delr[j - 1] / resistance;
    }
}

// The test for an interval of 1 or less comes first and so prevents a remainder by zero. An
// interval of 3 gives iterations 3, 6, 9 and so on.
bool wetting_due(int KITER, int interval) { return interval <= 1 || KITER % interval == 0; }

// ---- Conversions ----

void conversions_start(CellConversions& c) {
  // Old rows, columns and texts may stay in the arrays, since only the first count entries are
  // read. Entries still pending are dropped here, so conversions_flush has to run before the next
  // pass starts.
  c.count = 0;
  c.header_printed = 0;
}

namespace {

// Writes the heading once per pass, then the pending entries, and empties the list. The heading
// flag stays set, so later groups of the same pass follow without a new heading.
void print_conversions(CellConversions& c, ConversionStyle style, int K, int KITER, int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  if (c.header_printed == 0) {
    if (style == ConversionStyle::LayerProperty) {
      plat::write_line(IOUT, "");
      plat::wfmt(IOUT, "(1X,'CELL CONVERSIONS FOR ITER.=',I3,'  LAYER=',I3,'  STEP=',I3,'  PERIOD=',I4,'   (ROW,COL)')",
                 KITER, K, KSTP, KPER);
    } else {
      plat::write_line(IOUT, " ");
      plat::wfmt(IOUT, "(1X,'CELL CONVERSIONS FOR ITER.=',I3,'  LAYER=',I3,'  STEP=',I3,'  PERIOD=',I3,'   (ROW,COL)')",
                 KITER, K, KSTP, KPER);
    }
    c.header_printed = 1;
  }
  // A three-digit field holds numbers up to 999, so the layer-property layout changes to five
  // digits when the grid has more rows or columns than that. The block-centred layout is the same
  // for every grid size.
  const bool wide = style == ConversionStyle::LayerProperty && (gb::NROW > 999 || gb::NCOL > 999);
  plat::FmtWriter w(IOUT, wide ? "(3X,5(A,'(',I5,',',I5,')'))" : "(4X,5(A,'(',I3,',',I3,')',3X))");
  for (int n = 0; n < c.count; ++n) w << c.text[n] << c.row[n] << c.col[n];
  w.end();
  c.count = 0;
}

}  // namespace

// Stores before it tests, which relies on fewer than five entries pending on entry. Printing at
// the fifth sets the count back to 0 and so keeps the next index inside the arrays.
void conversions_add(CellConversions& c, ConversionStyle style, std::string_view text, int I, int J, int K, int KITER,
                     int KSTP, int KPER) {
  c.row[c.count] = I;
  c.col[c.count] = J;
  c.text[c.count] = text;
  ++c.count;
  if (c.count == 5) print_conversions(c, style, K, KITER, KSTP, KPER);
}

// Needed at the end of a layer's pass to print a last group of one to four entries. K must still
// be the layer they belong to, because the entries do not store it.
void conversions_flush(CellConversions& c, ConversionStyle style, int K, int KITER, int KSTP, int KPER) {
  if (c.count > 0) print_conversions(c, style, K, KITER, KSTP, KPER);
}

// ---- Readers ----

std::string karstel_day_text() {
  const auto& t = time_module::sim_time;
  // A year or day number that is not positive means that no day is being simulated yet.
  if (t.yr <= 0 || t.jday <= 0) return "DURING THE SET-UP";
  return "DAY " + std::to_string(t.jday) + " OF " + std::to_string(t.yr);
}

// Without a reason the message is just the package and the pointer to the listing file. The
// function is declared noreturn, and callers rely on that: they place no return or other exit
// after the call.
void flow_stop(std::string_view package, std::string_view reason) {
  std::string msg = "KARSTEL STOPPED IN THE ";
  msg += package;
  msg += " PACKAGE";
  if (!reason.empty()) {
    using karstel_unit_table::Slot;
    // Any package name other than LPF or UPW is looked up under the block-centred slot, so a new
    // package needs its own case here for the message to name its file.
    const Slot slot = package == "LPF" ? Slot::LPF : package == "UPW" ? Slot::UPW : Slot::BCF6;
    const int in = karstel_unit_table::unit(slot);
    const std::string file = in > 0 ? plat::unit_file_name(in) : std::string();
    msg += ": " + std::string(reason) + " (" + (file.empty() ? std::string() : "FILE \"" + file + "\", ") +
           karstel_day_text() + ")";
  }
  msg += ": SEE THE LISTING FILE";
  const std::string listing = gb::ILISTUNIT > 0 ? plat::unit_file_name(gb::ILISTUNIT) : std::string();
  if (!listing.empty()) msg += " \"" + listing + "\"";
  USTOPMSG(msg);
}

void check_budget_unit(int cbc_unit, std::string_view package) {
  // Zero and negative units pass unchecked, as nothing is saved to a file under them; save_mode
  // uses a negative one to ask for listed constant-head rates.
  if (cbc_unit <= 0 || plat::unit_is_binary_output(cbc_unit)) return;
  const int IOUT = gb::ILISTUNIT;
  plat::wfmt(IOUT,
             "(1X,/,1X,'CELL-BY-CELL FLOW UNIT',I6,' OF THE ',A,' PACKAGE IS NOT A BINARY FILE OPENED BY THE NAME',"
             "' FILE',/,1X,'(DATA(BINARY) LINE OF THE NAME FILE) -- STOP EXECUTION')",
             cbc_unit, package);
  flow_stop(package);
}

namespace {

template <class T>
void read_flags(int IN, plat::Array1<T>& flags, std::string_view what) {
  // The number of values read is the size of the array, which therefore has to be allocated before
  // the call. A negative status means the end of the file, a positive one a value that could not
  // be read.
  plat::ListReader rd(IN);
  rd.items(flags.data(), flags.size());
  if (rd.iostat() == 0) return;
  stop_input_value(IN, (rd.iostat() < 0 ? "END OF FILE WHILE READING " : "UNREADABLE VALUE IN ") + std::string(what));
}

}  // namespace

void read_layer_flags(int IN, plat::Array1<int>& flags, std::string_view what) { read_flags(IN, flags, what); }
void read_layer_flags(int IN, plat::Array1<float>& flags, std::string_view what) { read_flags(IN, flags, what); }

int read_print_code(int IN, std::string_view what) {
  int code = 0;
  plat::ListReader rd(IN);
  rd >> code;
  if (rd.iostat() != 0)
    stop_input_value(IN, (rd.iostat() < 0 ? "END OF FILE WHILE READING THE PRINT CODE OF "
                                          : "UNREADABLE PRINT CODE OF ") +
                             std::string(plat::rtrim(what)));
  return code;
}

// Zero is accepted, and the run stops at the first negative cell in row by row order.
void refuse_negative(ArrayView<const float> slice, std::string_view label, int K, std::string_view package,
                     std::string_view routine) {
  const int n = gb::NCOL * gb::NROW;
  for (int c = 0; c < n; ++c) {
    if (!(slice[c] < 0.0f)) continue;
    // Turns the zero-based position back into row and column, both from 1: with 10 columns,
    // position 23 is row 3, column 4.
    const int i = c / gb::NCOL + 1, j = c % gb::NCOL + 1;
    // Labels are padded on the left for the array headings; the blanks are dropped so that the
    // name fits into the sentence.
    std::string_view name = label;
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    plat::wfmt(gb::ILISTUNIT,
               "(1X,/,1X,'NEGATIVE VALUE',1PG13.5,' OF ',A,' FOR LAYER',I4,', ROW',I6,', COLUMN',I6,/,1X,"
               "'VALUES OF THIS ARRAY MUST NOT BE NEGATIVE -- STOP EXECUTION (',A,')')",
               slice[c], name, K, i, j, routine);
    flow_stop(package);
  }
}

void check_vk_clusters(int NP, std::string_view PTYP, const plat::Array1<int>& LAYVKA, std::string_view package,
                       std::string_view routine) {
  namespace pb = karstel_parameter_block;
  const int IOUT = gb::ILISTUNIT;
  // The type arrives padded to four characters, hence the trim before the comparison.
  const bool vk = plat::rtrim(PTYP) == "VK";
  for (int ic = pb::PRMLOC(1, NP); ic <= pb::PRMLOC(2, NP); ++ic) {
    const int L = pb::PRMCLUSTER(1, ic);
    // Has to come before LAYVKA is read, because the layer number comes from the input and is used
    // as its index.
    if (L < 1 || L > gb::NLAY) {
      plat::wfmt(IOUT,
                 "(1X,/,1X,'LAYER ',I6,' NAMED IN A CLUSTER OF PARAMETER \"',A,'\" IS NOT A LAYER OF THE GRID',"
                 "' -- STOP EXECUTION (',A,')')",
                 L, pb::PRMNAME(NP), routine);
      flow_stop(package);
    }
    const int V = LAYVKA(L);
    // Passes when both sides agree: VK with LAYVKA 0, or VANI with any other value. VK with 1 and
    // VANI with 0 both go on to the stop.
    if (vk == (V == 0)) continue;
    const char* type = vk ? "VK" : "VANI";
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'LAYVKA entered for layer ',I3,' is: ',I3,'; however,',' layer ',I3,' is')", L, V, L);
    plat::wfmt(IOUT, "(' listed in a cluster for parameter \"',A,'\" of type ',A,' and')", pb::PRMNAME(NP), type);
    plat::wfmt(IOUT, "(1X,'parameters of type ',A,' can apply only to layers for which')", type);
    if (vk) {
      plat::wfmt(IOUT, "(' LAYVKA is specified as zero -- STOP EXECUTION (',A,')')", routine);
    } else {
      plat::wfmt(IOUT, "(' LAYVKA is not specified as zero -- STOP EXECUTION',' (',A,')')", routine);
    }
    flow_stop(package);
  }
}

void read_property_options(std::string& line, int icol, int IN, const PropertyOptionFlags& flags, bool& noparcheck,
                           void (*describe)(std::string_view word)) {
  const int IOUT = gb::ILISTUNIT;
  // The members are references, so this clears the package's own switches, and nothing from an
  // earlier read survives.
  flags.STORAGECOEFFICIENT_FLAG = flags.CONSTANTCV_FLAG = flags.THICKSTRT_FLAG = 0;
  flags.NOCVCORRECTION_FLAG = flags.NOVFC_FLAG = 0;
  noparcheck = false;
  int istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  while (icol < KLINE) {
    // Each call moves icol past the word it found, and this is what brings the loop to its end.
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    const std::string_view w = UWORD(line, istart, istop);
    if (w == "STORAGECOEFFICIENT") {
      flags.STORAGECOEFFICIENT_FLAG = 1;
    } else if (w == "CONSTANTCV") {
      flags.CONSTANTCV_FLAG = 1;
    } else if (w == "THICKSTRT") {
      flags.THICKSTRT_FLAG = 1;
    } else if (w == "NOCVCORRECTION") {
      flags.NOCVCORRECTION_FLAG = 1;
    } else if (w == "NOVFC") {
      flags.NOVFC_FLAG = 1;
      // NOVFC implies NOCVCORRECTION, but only the word that was given is described in the
      // listing.
      flags.NOCVCORRECTION_FLAG = 1;
    } else if (w == "NOPARCHECK") {
      noparcheck = true;
    } else {
      // Skips the call of describe, so an unknown word, or the empty one after the last word,
      // leaves no trace in the listing.
      continue;
    }
    describe(w);
  }
}

ParameterTypes read_property_parameters(int IN, int npar, const plat::Array1<float>& CHANI,
                                        const plat::Array1<int>& LAYVKA, const ParameterTexts& texts,
                                        std::string_view package) {
  const int IOUT = gb::ILISTUNIT;
  ParameterTypes t;
  // With no parameters every type stays false, and each array is then read under its own control
  // record.
  if (npar <= 0) return t;
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(A)", texts.heading);
  for (int n = 1; n <= npar; ++n) {
    int np = 0;
    plat::Chr<4> ptyp;
    // Reads one definition and hands back the parameter's number and type; the number is what the
    // cluster checks below need.
    UPARARRRP(IN, IOUT, np, 1, ptyp, 1, 0, -1);
    if (ptyp == "HK") {
      t.hk = true;
    } else if (ptyp == "HANI") {
      // CHANI is tested in every layer of the grid, not just in those the parameter names. A
      // positive CHANI means that no HANI array is read for that layer.
      for (int k = 1; k <= gb::NLAY; ++k) {
        if (CHANI(k) > 0.0f) {
          plat::write_line(IOUT, "");
          plat::wfmt(IOUT, "(A,/,A,A)", texts.hani_error[0], texts.hani_error[1], texts.hani_routine);
          flow_stop(package);
        }
      }
      t.hani = true;
    } else if (ptyp == "VKCB") {
      t.vkcb = true;
    } else if (ptyp == "VK") {
      t.vk = true;
      check_vk_clusters(np, "VK  ", LAYVKA, package, texts.check_routine);
    } else if (ptyp == "VANI") {
      t.vani = true;
      check_vk_clusters(np, "VANI", LAYVKA, package, texts.check_routine);
    } else if (ptyp == "SS") {
      t.ss = true;
    } else if (ptyp == "SY") {
      t.sy = true;
    } else {
      plat::wlist(IOUT, texts.invalid_type);
      flow_stop(package);
    }
  }
  return t;
}

void read_property_layer(int IN, ArrayView<float> slice, std::string_view label, std::string_view ptype,
                         bool by_parameters, int K, int& print_code, bool noparcheck, bool blank_line_form) {
  const int IOUT = gb::ILISTUNIT;
  // On this path print_code keeps the caller's value, since no print-code line is read.
  if (!by_parameters) {
    UREAD2DREAL(slice, label, gb::NROW, gb::NCOL, K, IN, IOUT);
    return;
  }
  // The print code stands in the file where the array would have been, so it must be read even
  // though the values come from parameters.
  print_code = read_print_code(IN, label);
  plat::write_line(IOUT, blank_line_form ? " " : "");
  plat::wfmt(IOUT, "(1X,A,' FOR LAYER',I4,' WILL BE DEFINED BY PARAMETERS',/,1X,'(PRINT FLAG=',I4,')')", label, K,
             print_code);
  // Cells that no parameter of the type reaches hold 0.
  for (int c = 0; c < slice.size(); ++c) slice[c] = 0.0f;
  UPARARRSUBST(slice, gb::NCOL, gb::NROW, K, ptype, IOUT, label, print_code);
  // With NOPARCHECK, cells that no parameter covers simply keep the 0 set above. The check is
  // handed layer 1 of BUFF, so a caller should not expect BUFF to keep its contents across this
  // read.
  if (!noparcheck)
    UPARARRCK(layer_view(gb::BUFF, 1), gb::IBOUND, IOUT, K, gb::NCOL, gb::NLAY, gb::NROW, plat::Chr<4>(ptype).view());
}

// ---- Budgets ----

int save_mode(int cbc_unit, bool constant_head) {
  // For a positive unit the step's save flag is itself the mode, so a flag of 0 means that nothing
  // is saved in this step.
  if (cbc_unit > 0) return gb::ICBCFL;
  // Listing the rates also depends on the step's save flag; for other terms a negative unit gives
  // mode 0.
  if (cbc_unit < 0 && constant_head && gb::ICBCFL != 0) return -1;
  return 0;
}

// Modes 0 and -1 fall through without a record, so callers may pass the result of save_mode
// unfiltered. The compact form also takes the step length and the elapsed times.
void save_buff(int mode, int KSTP, int KPER, const plat::Chr<16>& name, int cbc_unit) {
  const ArrayView<const float> buff = array_view(gb::BUFF);
  if (mode == 1) {
    UBUDSV(KSTP, KPER, name, cbc_unit, buff, gb::NCOL, gb::NROW, gb::NLAY, gb::ILISTUNIT);
  } else if (mode == 2) {
    UBDSV1(KSTP, KPER, name, cbc_unit, buff, gb::NCOL, gb::NROW, gb::NLAY, gb::ILISTUNIT, gb::DELT, gb::PERTIME,
           gb::TOTIM);
  }
}

void enter_term(const plat::Chr<16>& name, double rate_in, double rate_out) {
  karstel_budget_table::enter_budget_term(name, static_cast<float>(rate_in), static_cast<float>(rate_out));
}

// The period is printed before the step, the reverse of the parameter order.
void constant_head_heading(RateListing style, int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  if (style == RateListing::Wide) {
    plat::wfmt(IOUT, "(1X,/,1X,A,'   PERIOD ',I4,'   STEP ',I3)", CONSTANT_HEAD_TEXT, KPER, KSTP);
  } else {
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,A,'   PERIOD',I3,'   STEP',I3)", CONSTANT_HEAD_TEXT, KPER, KSTP);
  }
}

void constant_head_line(RateListing style, int K, int I, int J, float rate) {
  if (style == RateListing::Wide) {
    plat::wfmt(gb::ILISTUNIT, "(1X,'LAYER ',I3,'   ROW ',I5,'   COL ',I5,'   RATE ',1PG15.6)", K, I, J, rate);
  } else {
    plat::wfmt(gb::ILISTUNIT, "(1X,'LAYER',I3,'   ROW',I4,'   COL',I4,'   RATE',1PG15.6)", K, I, J, rate);
  }
}

// The count goes into the header and so has to be known before the first record. Its test, IBOUND
// below 0, must stay the same as the one in constant_head_budget, which writes one record for each
// such cell; otherwise the count and the records would disagree.
void save_constant_head_header(int KSTP, int KPER, int cbc_unit) {
  int count = 0;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::IBOUND(j, i, k) < 0) ++count;
  UBDSV2(KSTP, KPER, CONSTANT_HEAD_TEXT, cbc_unit, gb::NCOL, gb::NROW, gb::NLAY, count, gb::ILISTUNIT, gb::DELT,
         gb::PERTIME, gb::TOTIM);
}

// Takes the column before the row and layer, unlike constant_head_line, which takes the layer
// first. Mixing up the two orders would still compile.
void save_constant_head_value(int cbc_unit, int J, int I, int K, float rate) {
  UBUDLISTVAL(cbc_unit, gb::NCOL, gb::NROW, J, I, K, rate);
}

// Under AnyActive without CHTOCH, statuses 1 and 0 are computed but -1 and -1 are not; with CHTOCH
// it is the other way round. Under NoInactive, 1 and 0 is never computed, 1 and -1 always is, and
// -1 and -1 depends on CHTOCH.
bool pair_computed(PairRule rule, int ib1, int ib2) {
  if (rule == PairRule::AnyActive) return gb::ICHTOCH == 0 ? (ib1 > 0 || ib2 > 0) : (ib1 != 0 && ib2 != 0);
  if (ib1 == 0 || ib2 == 0) return false;
  if (ib1 < 0 && ib2 < 0) return gb::ICHTOCH != 0;
  return true;
}

}  // namespace flow_shared
