// Upstream-weighting flow package: reader, cell elimination and the conductances fixed at set-up,
// the smoothed saturated fraction and its derivative, the saturation update between outer
// iterations, storage terms with their Newton derivative, and budget terms with upstream-weighted
// horizontal flows. Set-up values are single precision; saturated fractions, storage terms and
// budget flows are formed in double precision.
#include "karstel/flow/gwf2upw1.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "karstel/flow/flow_shared.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"
#include "platform/value_range.h"

namespace gb = karstel_grid_block;
namespace up = upw_property_block;
namespace zb = zkr_solver_block;

namespace {

constexpr const char* PACKAGE = "UPW";
// A neighbour whose head exceeds the cell's by no more than this counts as downstream.
constexpr double kUpstreamTol = static_cast<double>(1.0e-15f);

// A layer's top is the elevation surface stored one index before its own bottom: with LBOTIDX(k) =
// 3 the top comes from surface 2 and the bottom from surface 3.
float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }
// Both elevations are widened before the subtraction, so the difference is not rounded to single
// precision; the saturation and storage terms rely on this.
double thickness(int j, int i, int k) {
  return static_cast<double>(top_of(j, i, k)) - static_cast<double>(bottom_of(j, i, k));
}

flow_shared::LayerProperties properties() {
  return flow_shared::LayerProperties{up::HK, up::VKA, up::VKCB, up::LAYVKA, up::LAYER_THICKSTRT};
}

// Callback for the shared option reader: it only prints the paragraph of a recognised word and
// prints nothing for another. The flags themselves are passed to that reader separately.
void option_paragraph(std::string_view word) {
  const int IOUT = gb::ILISTUNIT;
  if (word == "STORAGECOEFFICIENT") {
    UWRITEFMT(IOUT, "(1X,'STORAGECOEFFICIENT OPTION:',/,1X,'Read storage coefficient rather than specific storage',"
                    "':',' storage coefficient times cell area, not times the cell thickness')");
  } else if (word == "CONSTANTCV") {
    UWRITEFMT(IOUT, "(1X,'CONSTANTCV OPTION:',/,1X,'Constant vertical',' conductance for convertible layers',1X,"
                    "'Option not supported in UPW Package for KARSTEL-ZKR')");
  } else if (word == "THICKSTRT") {
    UWRITEFMT(IOUT, "(1X,'THICKSTRT OPTION:',/,1X,'Negative LAYTYP indicates',"
                    "' confined layer with thickness computed from STRT-BOT',1X,"
                    "'Option not supported in UPW Package for KARSTEL-ZKR')");
  } else if (word == "NOCVCORRECTION") {
    UWRITEFMT(IOUT, "(1X,'NOCVCORRECTION OPTION:',/,1X,'Do not adjust vertical conductance when applying',"
                    "' the vertical flow correction',1X,'Option not supported, no vertical flow correction ',"
                    "' in UPW Package')");
  } else if (word == "NOVFC") {
    UWRITEFMT(IOUT, "(1X,'NOVFC OPTION:',/,1X,'vertical flow correction does not apply in UPW Package')");
  } else if (word == "NOPARCHECK") {
    UWRITEFMT(IOUT, "(1X,'NOPARCHECK  OPTION:',/,1X,'For data defined by parameters, do not check to see if ',"
                    "'parameters define data at all cells')");
  }
}

// Item 1, the options and the layer flags. Returns the number of named parameters.
int read_options_and_flags(int IN, bool& noparcheck, int& nhani) {
  const int IOUT = gb::ILISTUNIT;
  const int NLAY = gb::NLAY;
  plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(A,A,/,9X,'INPUT READ FROM UNIT',I5)", " UPW1 -- UPSTREAM WEIGHTING FLOW PACKAGE, ",
             "VERSION 1.0.6, 12/05/2012", IN);
  plat::write_line(IOUT, "");
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0, n = 0, npar = 0;
  float r = 0.0f;
  // The four fields are positional and share icol, which each call moves along the line, so the
  // calls must stay in this order. The second stores its real value straight into the grid-wide
  // HDRYVAL.
  UPARSEWORD(line, icol, istart, istop, 2, up::CBC_UNIT, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 3, n, gb::HDRYVAL, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, npar, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, up::DRY_HEAD_SWITCH, r, IOUT, IN);
  if (up::CBC_UNIT > 0) {
    plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", up::CBC_UNIT);
  } else if (up::CBC_UNIT < 0) {
    UWRITEFMT(IOUT, "(1X,'CONSTANT-HEAD CELL-BY-CELL FLOWS WILL BE PRINTED',' WHEN ICBCFL IS NOT 0')");
  }
  flow_shared::check_budget_unit(up::CBC_UNIT, PACKAGE);
  if (npar > 0) {
    plat::wfmt(IOUT, "(1X,I5,' Named Parameters     ')", npar);
  } else {
    // A negative count is treated as none, so the value returned to the caller is never below 0.
    npar = 0;
    plat::wfmt(IOUT, "(A)", " No named parameters");
  }

  // Parsing goes on from icol, just behind the four positional fields, so the option words must
  // follow them on the same line.
  flow_shared::read_property_options(
      line, icol, IN,
      {up::STORAGECOEFFICIENT_FLAG, up::CONSTANTCV_FLAG, up::THICKSTRT_FLAG, up::NOCVCORRECTION_FLAG, up::NOVFC_FLAG},
      noparcheck, option_paragraph);

  // Both fraction arrays are indexed by the solver's cell number, not by position in the grid.
  // NEQN must already be set here and must not grow later, because SGWF2UPW1SATALL writes entries
  // 1 to NEQN with no bounds test of its own.
  up::SAT_FRACTION.allocate(1, zb::NEQN, 0.0);
  up::SAT_FRACTION_OLD.allocate(1, zb::NEQN, 0.0);
  up::LAYTYP.allocate(1, NLAY, 0);
  up::LAYAVG.allocate(1, NLAY, 0);
  up::CHANI.allocate(1, NLAY, 0.0f);
  up::LAYVKA.allocate(1, NLAY, 0);
  up::LAYWET.allocate(1, NLAY, 0);
  up::LAYER_THICKSTRT.allocate(1, NLAY, 0);
  flow_shared::read_layer_flags(IN, up::LAYTYP, "LAYTYP");
  flow_shared::read_layer_flags(IN, up::LAYAVG, "LAYAVG");
  flow_shared::read_layer_flags(IN, up::CHANI, "CHANI");
  flow_shared::read_layer_flags(IN, up::LAYVKA, "LAYVKA");
  flow_shared::read_layer_flags(IN, up::LAYWET, "LAYWET");

  plat::write_line(IOUT, " ");
  UWRITEFMT(IOUT, "(3X,'LAYER FLAGS:',/,1X,'LAYER       LAYTYP          LAYAVG    CHANI    ',"
                  "'       LAYVKA           LAYWET',/,1X,75('-'))");
  for (int k = 1; k <= NLAY; ++k) {
    plat::wfmt(IOUT, "(1X,I4,2I14,1PE14.3,2I14)", k, up::LAYTYP(k), up::LAYAVG(k), up::CHANI(k), up::LAYVKA(k),
               up::LAYWET(k));
    // Only the sign of LAYTYP matters here, so the flags can be set from the value as read, before
    // it is replaced by an ordinal below.
    gb::LAYTRANHD(k) = gb::LAYSTORHD(k) = up::LAYTYP(k) > 0 ? 1 : 0;
  }
  for (int k = 1; k <= NLAY; ++k) {
    up::LAYER_THICKSTRT(k) = 0;
    // Without the THICKSTRT flag a negative LAYTYP stays negative. The layer is still treated as
    // confined, because the later tests ask only whether LAYTYP is above 0.
    if (up::LAYTYP(k) < 0 && up::THICKSTRT_FLAG == 1) {
      up::LAYER_THICKSTRT(k) = 1;
      up::LAYTYP(k) = 0;
      gb::LAYTRANHD(k) = gb::LAYSTORHD(k) = 0;
      plat::wfmt(IOUT, "(1X,'Layer',I5,' is confined because LAYTYP<0 and THICKSTRT option is active')", k);
    }
  }

  plat::write_line(IOUT, " ");
  UWRITEFMT(IOUT, "(3X,'INTERPRETATION OF LAYER FLAGS:',/,1X,'                       INTERBLOCK     HORIZONTAL',"
                  "'    DATA IN',/,1X,'        LAYER TYPE   TRANSMISSIVITY   ANISOTROPY','   ARRAY VKA   WETTABILITY',"
                  "/,1X,'LAYER   (LAYTYP)        (LAYAVG)      (CHANI)   ','  (LAYVKA)       (LAYWET)',/,1X,75('-'))");
  int nconv = 0;
  nhani = 0;
  for (int k = 1; k <= NLAY; ++k) {
    // Convertible layers are renumbered in order: values read as 1, 0, 3 become 1, 0, 2. Here the
    // ordinal serves only as a sign, since SY_CAPACITY has a slice for every layer and is indexed
    // by k.
    if (up::LAYTYP(k) > 0) up::LAYTYP(k) = ++nconv;
    // A ratio read as 0 or below is replaced by minus the layer's HANI slice: 1.0, 0, -1 become
    // 1.0, -1, -2. The final nhani is the number of slices GWF2UPW1AR allocates, so this numbering
    // must come before that allocation.
    if (up::CHANI(k) <= 0.0f) up::CHANI(k) = -static_cast<float>(++nhani);
    if (up::LAYWET(k) != 0) {
      plat::wlist(IOUT);
      plat::wlist(IOUT, " LAYWET is not 0 and wetting does not apply in UPW ");
      plat::wlist(IOUT, " LAYWET must be 0 when using the UPW Package");
      flow_shared::flow_stop(PACKAGE);
    }
    // This check must stay ahead of the table rows below, which use LAYAVG as an index into the
    // three texts of avg.
    if (up::LAYAVG(k) < 0 || up::LAYAVG(k) > 2) {
      plat::wfmt(IOUT, "(1X,I8,' IS AN INVALID LAYAVG VALUE -- MUST BE 0, 1, or 2')", up::LAYAVG(k));
      flow_shared::flow_stop(PACKAGE);
    }
    static constexpr const char* avg[3] = {"      HARMONIC", "   LOGARITHMIC", "     LOG-ARITH"};
    const char* type = up::LAYTYP(k) > 0 ? "   CONVERTIBLE" : "      CONFINED";
    const char* vka = up::LAYVKA(k) == 0 ? "    VERTICAL K" : "    ANISOTROPY";
    if (up::CHANI(k) <= 0.0f) {
      plat::wfmt(IOUT, "(1X,I4,5A)", k, type, avg[up::LAYAVG(k)], "      VARIABLE", vka, "  NON-WETTABLE");
    } else {
      plat::wfmt(IOUT, "(1X,I4,2A,1PE14.3,2A)", k, type, avg[up::LAYAVG(k)], up::CHANI(k), vka, "  NON-WETTABLE");
    }
  }
  return npar;
}

// Parameter definitions; sets the switch of every type that has a parameter.
flow_shared::ParameterTypes read_parameters(int IN, int npar) {
  static constexpr flow_shared::ParameterTexts texts{
      " PARAMETERS DEFINED IN THE ZKR PACKAGE",
      {"ERROR: WHEN A HANI PARAMETER IS USED, CHANI FOR ALL LAYERS",
       "MUST BE LESS THAN OR EQUAL TO 0.0 -- STOP EXECUTION"},
      " (GWF2UPW1AR)",
      "SGWF2UPWCK",
      " Invalid parameter type for UPW Package"};
  return flow_shared::read_property_parameters(IN, npar, up::CHANI, up::LAYVKA, texts, PACKAGE);
}

// Specific storage, storage coefficient or specific yield times the cell area.
void area_capacity(ArrayView<float> slice) {
  // The slice is laid out with the column running fastest: with NCOL = 10, row 2 and column 3 are
  // element 12. The product replaces the value in place, so a slice may pass through here only
  // once after it is read; 0.00001 on a cell of 100 by 200 becomes 0.2.
  const int NCOL = gb::NCOL;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      float& v = slice[(i - 1) * NCOL + (j - 1)];
      v = (v * gb::DELC(i)) * gb::DELR(j);
    }
}

// The thickness by which the specific-storage capacity is multiplied: the cell's, or 1 when the
// capacities hold storage coefficients (which already apply to the whole thickness).
double storage_thickness(double D) { return up::STORAGECOEFFICIENT_FLAG == 1 ? 1.0 : D; }

// Saturated fraction of cell (j,i,k) from the update of the outer iteration, by its number in
// the solver's list (formed from its head for a cell without one).
double fraction_of(int j, int i, int k) { return upw_cell_fraction(j, i, k, false); }

// Flow from cell (jc,ic,k) into its horizontal neighbour (jn,in,k) across conductance cond: in a
// convertible layer the conductance per unit thickness is multiplied by the smoothed saturated
// thickness of the upstream cell, the neighbour when n_upstream says so.
double horizontal_flow(int jc, int ic, int jn, int in, int k, float cond, bool n_upstream) {
  // The result is positive when water leaves the first cell. In a layer that is not convertible,
  // cond already contains the thickness, so it is multiplied by the head difference alone.
  const double d = gb::HNEW(jc, ic, k) - gb::HNEW(jn, in, k);
  if (up::LAYTYP(k) < 1) return static_cast<double>(cond) * d;
  // Thickness and fraction must come from the same cell, the upstream one. With cond 2, an
  // upstream thickness of 10, a fraction of 0.5 and a head difference of 0.1, the flow is 2 x 10 x
  // 0.5 x 0.1 = 1.
  const int ju = n_upstream ? jn : jc, iu = n_upstream ? in : ic;
  return static_cast<double>(cond) * thickness(ju, iu, k) * fraction_of(ju, iu, k) * d;
}

}  // namespace

// Looks the fraction up by cell number and computes it only when the numbering is not allocated,
// the cell has no number or the number lies outside the array. That fallback uses the present HNEW
// for either value of start_of_step.
double upw_cell_fraction(int j, int i, int k, bool start_of_step) {
  const auto& f = start_of_step ? up::SAT_FRACTION_OLD : up::SAT_FRACTION;
  const int n = zb::IACTNUM.allocated() ? zb::IACTNUM(j, i, k) : 0;
  if (n >= 1 && f.in_bounds(n)) return f(n);
  return SGWF2UPW1SATFRAC(gb::HNEW(j, i, k), top_of(j, i, k), bottom_of(j, i, k), k);
}

void SGWF2UPW1SAVEPTRS(int IGRID) { up::SAVED_GRID = IGRID; }

void SGWF2UPW1SETPTRS(int IGRID) {
  // Nothing is switched here: the package keeps one set of arrays, and the call only stops the run
  // when a phase asks for a grid other than the one saved at the end of set-up.
  if (IGRID != up::SAVED_GRID) USTOPMSG("THE UPW PACKAGE HAS NOT BEEN SET UP FOR GRID " + std::to_string(IGRID));
}

void GWF2UPW1DEALLOC(int IGRID) {
  // A call for any other grid leaves the arrays as they are.
  if (IGRID == up::SAVED_GRID) reset_upw_property_block();
}

void GWF2UPW1AR(int IN, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  bool noparcheck = false;
  int nhani = 0;
  // The flags come first because nhani and the renumbered CHANI and LAYTYP decide the array sizes
  // and which blocks are read for each layer.
  const int npar = read_options_and_flags(IN, noparcheck, nhani);

  const bool transient = gb::ITRANSIENT != 0;
  up::PARAM_PRINT_FLAG.allocate(1, 6, 1, NLAY, 0);
  allocate_for_file(IN, "UPW PROPERTY ARRAYS", [&] {
    up::HK.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    up::VKA.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    if (gb::NCONFBED >= 1) {
      up::VKCB.allocate(1, NCOL, 1, NROW, 1, gb::NCONFBED, 0.0f);
    } else {
      up::VKCB.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    // Without a transient period each capacity array has a single element and must not be indexed
    // by cell. GWF2UPW1FORMULATE returns in a steady period before it takes views of them.
    if (transient) {
      up::SS_CAPACITY.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
      up::SY_CAPACITY.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    } else {
      up::SS_CAPACITY.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      up::SY_CAPACITY.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    if (nhani >= 1) {
      up::HANI.allocate(1, NCOL, 1, NROW, 1, nhani, 0.0f);
    } else {
      up::HANI.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
  });

  const flow_shared::ParameterTypes t = read_parameters(IN, npar);
  const char* ss_label = up::STORAGECOEFFICIENT_FLAG == 1 ? "     STORAGE COEFFICIENT" : "        SPECIFIC STORAGE";
  const flow_shared::ConductivityArrays arrays{up::HK, up::HANI, up::VKA, up::VKCB, up::CHANI, up::LAYVKA};
  for (int k = 1; k <= NLAY; ++k) {
    // Fixes the arguments that are the same for every block of layer k; the last argument picks
    // the row of PARAM_PRINT_FLAG, 3 for SS and 4 for SY.
    auto block = [&](ArrayView<float> slice, const char* label, const char* ptype, bool by_par, int row) {
      flow_shared::read_property_layer(IN, slice, label, ptype, by_par, k, up::PARAM_PRINT_FLAG(row, k), noparcheck,
                                       true);
    };
    flow_shared::read_conductivity_layer(k, arrays, t, block, PACKAGE, "GWF2UPW1AR");
    if (transient) {
      block(layer_view(up::SS_CAPACITY, k), ss_label, "SS", t.ss, 3);
      // Only the area is multiplied in here. The cell thickness is left to the storage terms,
      // which apply it or not according to STORAGECOEFFICIENT_FLAG.
      area_capacity(layer_view(up::SS_CAPACITY, k));
      if (up::LAYTYP(k) > 0) {
        block(layer_view(up::SY_CAPACITY, k), "          SPECIFIC YIELD", "SY", t.sy, 4);
        area_capacity(layer_view(up::SY_CAPACITY, k));
      } else {
        // The storage terms read SY_CAPACITY in every layer, so a confined layer needs zeros here
        // for its specific-yield part to vanish.
        const ArrayView<float> sy = layer_view(up::SY_CAPACITY, k);
        for (int c = 0; c < sy.size(); ++c) sy[c] = 0.0f;
      }
    }
    flow_shared::read_confining_bed_layer(k, arrays, t, block, PACKAGE, "GWF2UPW1AR");
  }

  // Elimination comes before the thickness check, so that a cell it makes inactive is exempt, and
  // before the conductances, which are set to 0 towards cells with IBOUND 0.
  SGWF2UPW1NODELIM();
  // Every remaining cell must have a thickness: the saturated fraction divides by it, and a cell
  // of no thickness would have no conductance and no storage.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        // Equal elevations stop the run as well, for instance top 10 and bottom 10. Constant-head
        // cells, with a negative IBOUND, are checked like the variable-head ones.
        if (gb::IBOUND(j, i, k) == 0 || top_of(j, i, k) > bottom_of(j, i, k)) continue;
        plat::write_line(IOUT, "");
        plat::wfmt(IOUT, "(1X,'Negative cell thickness at (layer,row,col)',I4,',',I5,',',I5)", k, i, j);
        plat::wfmt(IOUT, "(1X,'Top elevation, bottom elevation:',1P,2G13.5)", top_of(j, i, k), bottom_of(j, i, k));
        flow_shared::flow_stop(PACKAGE, "NEGATIVE CELL THICKNESS AT (LAYER,ROW,COL) " + std::to_string(k) + "," +
                                            std::to_string(i) + "," + std::to_string(j) + ": TOP " +
                                            plat::value_text(top_of(j, i, k)) + ", BOTTOM " +
                                            plat::value_text(bottom_of(j, i, k)));
      }
  for (int k = 1; k <= NLAY; ++k) {
    SGWF2UPW1HORIZCOND(k);
    SGWF2UPW1VERTCOND(k);
  }
  // Recorded last, so the grid check in the later phases passes only once set-up has run to its
  // end.
  SGWF2UPW1SAVEPTRS(IGRID);
}

void SGWF2UPW1NODELIM() {
  const int IOUT = gb::ILISTUNIT;
  const flow_shared::LayerProperties props = properties();
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        // Zero horizontal conductivity is not enough to remove a cell: one that still has a
        // vertical connection stays active, and SGWF2UPW1HORIZCOND gives it zero horizontal
        // conductances.
        if (gb::IBOUND(j, i, k) == 0 || up::HK(j, i, k) != 0.0f) continue;
        if (!flow_shared::vertically_isolated(props, j, i, k)) continue;
        // The cell is made inactive for good, and its head is set to HNOFLO so that it carries the
        // no-flow value and not a computed head.
        gb::IBOUND(j, i, k) = 0;
        gb::HNEW(j, i, k) = gb::HNOFLO;
        plat::wfmt(IOUT, "(1X,'NODE (LAYER,ROW,COL) ',I3,1X,I5,1X,I5,' ELIMINATED BECAUSE ALL HYDRAULIC',/,"
                         "' CONDUCTIVITIES TO NODE ARE 0')",
                   k, i, j);
      }
}

void SGWF2UPW1HORIZCOND(int K) {
  // CONDROW(j,i) joins columns j and j+1, and CONDCOL(j,i) joins rows i and i+1. In a confined
  // layer CONDCOL first holds the cell thicknesses and is overwritten by conductances as the sweep
  // advances. This works only with rows and columns ascending, since the neighbours at j+1 and i+1
  // must still hold thicknesses when they are read.
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  const bool convertible = up::LAYTYP(K) > 0;
  // A convertible layer's conductances are per unit of saturated thickness: every thickness 1,
  // and both logarithmic methods take the mean of the conductivities.
  const int method = convertible ? (up::LAYAVG(K) == 0 ? 0 : 1) : up::LAYAVG(K);
  if (!convertible)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) gb::CONDCOL(j, i, K) = top_of(j, i, K) - bottom_of(j, i, K);
  const float chani = up::CHANI(K);
  // Turns the stored code back into a slice number: CHANI = -2 gives slice 2, and 0 means that one
  // ratio holds for the whole layer.
  const int hslice = chani > 0.0f ? 0 : static_cast<int>(-chani);
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const float k1 = up::HK(j, i, K);
      // Overwriting the thickness in CONDCOL does no harm here, because the cells at j-1 and i-1
      // have already used it.
      if (gb::IBOUND(j, i, K) == 0 || k1 == 0.0f) {
        gb::CONDROW(j, i, K) = 0.0f;
        gb::CONDCOL(j, i, K) = 0.0f;
        continue;
      }
      // The cell's own thickness is copied out first, because CONDCOL(j,i) receives the
      // conductance further down.
      const float thk1 = convertible ? 1.0f : gb::CONDCOL(j, i, K);
      // The last column has no neighbour at j+1; testing that first keeps IBOUND from being read
      // beyond the grid.
      if (j == NCOL || gb::IBOUND(j + 1, i, K) == 0) {
        gb::CONDROW(j, i, K) = 0.0f;
      } else {
        const float thk2 = convertible ? 1.0f : gb::CONDCOL(j + 1, i, K);
        gb::CONDROW(j, i, K) = flow_shared::interblock_conductance(method, gb::DELC(i), gb::DELR(j), gb::DELR(j + 1),
                                                                   k1, up::HK(j + 1, i, K), thk1, thk2);
      }
      if (i == NROW || gb::IBOUND(j, i + 1, K) == 0) {
        gb::CONDCOL(j, i, K) = 0.0f;
      } else {
        const float thk2 = convertible ? 1.0f : gb::CONDCOL(j, i + 1, K);
        // Along a column each cell's HK is scaled by its own ratio before the two are averaged: HK
        // 10 with HANI 0.5 enters as 5. A positive CHANI serves for both cells.
        const float a1 = hslice == 0 ? chani : up::HANI(j, i, hslice);
        const float a2 = hslice == 0 ? chani : up::HANI(j, i + 1, hslice);
        gb::CONDCOL(j, i, K) = flow_shared::interblock_conductance(method, gb::DELR(j), gb::DELC(i), gb::DELC(i + 1),
                                                                   k1 * a1, up::HK(j, i + 1, K) * a2, thk1, thk2);
      }
    }
}

void SGWF2UPW1VERTCOND(int K) { flow_shared::vertical_conductances(K, properties(), false, false, PACKAGE); }

// ---- Saturated fraction ----

namespace {

// Relative position of the head in the cell, raised to the floor 1.0E-9; false for a cell of no
// thickness.
inline bool relative_head(double H, double TOP, double BOT, double& d, double& x) {
  // Only the lower end is limited, so x may exceed 1 when the head is above the top. When the
  // result is false, x has not been set and must not be used.
  d = TOP - BOT;
  if (!(d > 0.0)) return false;
  x = (H - BOT) / d;
  if (x < 1.0e-9) x = 1.0e-9;
  return true;
}

// Two parabolas of width e round off a straight line of slope g, so that value and slope join
// without a jump for e up to 0.5. With e = 0.1, g is 1.1111: x = 0.05 gives 0.0139, x = 0.1 gives
// 0.0556 from either formula, x = 0.5 gives 0.5 and x = 0.95 gives 0.9861.
inline double fraction(double H, double TOP, double BOT) {
  double d = 0.0, x = 0.0;
  if (!relative_head(H, TOP, BOT, d, x)) return 1.0;
  const double e = zb::SMOOTHFRAC;
  const double g = 1.0 / (1.0 - e);
  if (x < e) return x * x * g * 0.5 / e;
  if (x < 1.0 - e) return (1.0 - g) * 0.5 + x * g;
  if (x < 1.0) return 1.0 - g * 0.5 / e * (1.0 - x) * (1.0 - x);
  return 1.0;
}

// Derivative of the fraction with respect to head, not to x, hence the division by d. Its ranges
// must match those of fraction, or the Newton terms no longer belong to the saturation used. With
// e = 0.1 and d = 10, x = 0.5 gives 0.1111 and x = 0.05 gives 0.0556. A head below the bottom
// keeps the tiny slope of the floor, about 1.1E-9 here.
inline double fraction_slope(double H, double TOP, double BOT) {
  double d = 0.0, x = 0.0;
  if (!relative_head(H, TOP, BOT, d, x)) return 0.0;
  const double e = zb::SMOOTHFRAC;
  const double g = 1.0 / (1.0 - e);
  if (x < e) return g * x / (e * d);
  if (x < 1.0 - e) return g / d;
  if (x < 1.0) return g * (1.0 - x) / (e * d);
  return 0.0;
}

}  // namespace

double SGWF2UPW1SATFRAC(double H, double TOP, double BOT, int K) {
  // Layers that are not convertible count as full at any head, which goes with the zero slope
  // returned by SGWF2UPW1DSATFRAC.
  return up::LAYTYP(K) <= 0 ? 1.0 : fraction(H, TOP, BOT);
}

double SGWF2UPW1DSATFRAC(double H, double TOP, double BOT, int K) {
  return up::LAYTYP(K) <= 0 ? 0.0 : fraction_slope(H, TOP, BOT);
}

void SGWF2UPW1SATALL() {
  // The list runs layer by layer: the layer's elevations are looked up when the layer changes.
  const int NCOL = gb::NCOL;
  // No layer has number 0, so the first listed cell triggers the lookup of its layer's views.
  int layer = 0;
  bool convertible = false;
  ArrayView<const float> top, bottom;
  ArrayView<const double> hnew;
  for (int n = 1; n <= zb::NEQN; ++n) {
    const int k = zb::ACTCELL(n, 1), i = zb::ACTCELL(n, 2), j = zb::ACTCELL(n, 3);
    if (k != layer) {
      layer = k;
      convertible = up::LAYTYP(k) > 0;
      top = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k) - 1);
      bottom = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k));
      hnew = layer_view(std::as_const(gb::HNEW), k);
    }
    const int c = (i - 1) * NCOL + j - 1;
    up::SAT_FRACTION(n) = convertible ? fraction(hnew[c], top[c], bottom[c]) : 1.0;
  }
}

// ---- Steps of the time step and outer iteration ----

void GWF2UPW1SATUPD(int IFLAG, int IGRID) {
  // With IFLAG 1 the heads of the listed cells are first put back to HSAVED. Any other value keeps
  // the present heads.
  SGWF2UPW1SETPTRS(IGRID);
  const int neqn = zb::NEQN;
  if (IFLAG == 1)
    for (int n = 1; n <= neqn; ++n) {
      const int k = zb::ACTCELL(n, 1), i = zb::ACTCELL(n, 2), j = zb::ACTCELL(n, 3);
      gb::HNEW(j, i, k) = zb::HSAVED(j, i, k);
    }
  // The rows of the listed cells follow one another: they are cleared in one pass.
  if (neqn >= 1)
    for (int m = zb::IROWST(1); m < zb::IROWST(neqn + 1); ++m) zb::AMAT(m) = 0.0;
  // This must follow the restoring of the heads, or the fractions would belong to the rejected
  // ones. GWF2UPW1FORMULATE adds to the matrix and reads these fractions, so it has to run after
  // this update.
  SGWF2UPW1SATALL();
}

void GWF2UPW1AD(int IGRID) {
  SGWF2UPW1SETPTRS(IGRID);
  // Belongs before the first saturation update of a time step, while SAT_FRACTION still describes
  // the end of the previous one. Repeated within the step, it would make the new and old fractions
  // equal and lose the specific-yield storage.
  for (int n = 1; n <= zb::NEQN; ++n) up::SAT_FRACTION_OLD(n) = up::SAT_FRACTION(n);
}

void GWF2UPW1FORMULATE(int /*KITER*/, int /*KSTP*/, int KPER, int IGRID) {
  SGWF2UPW1SETPTRS(IGRID);
  // A steady period has no storage, so the matrix, HCOEF and RHSIDE are left untouched.
  if (gb::ISTEADY(KPER) != 0) return;
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  const double r = 1.0 / static_cast<double>(gb::DELT);
  const bool coefficient = up::STORAGECOEFFICIENT_FLAG == 1;
  for (int k = 1; k <= gb::NLAY; ++k) {
    const bool convertible = up::LAYTYP(k) > 0;
    const ArrayView<const int> ibound = layer_view(std::as_const(gb::IBOUND), k);
    const ArrayView<const int> number = layer_view(std::as_const(zb::IACTNUM), k);
    const ArrayView<const double> hnew = layer_view(std::as_const(gb::HNEW), k);
    const ArrayView<const float> hprev = layer_view(std::as_const(gb::HPREV), k);
    const ArrayView<const float> top = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k) - 1);
    const ArrayView<const float> bottom = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k));
    const ArrayView<const float> ssc = layer_view(std::as_const(up::SS_CAPACITY), k);
    const ArrayView<const float> syc = layer_view(std::as_const(up::SY_CAPACITY), k);
    const ArrayView<double> hcoef = layer_view(gb::HCOEF, k), rhs = layer_view(gb::RHSIDE, k);
    for (int c = 0; c < NCOL * NROW; ++c) {
      // Constant-head cells are passed over along with inactive ones: their head is given, so they
      // need no storage equation.
      if (ibound[c] <= 0) continue;
      const int n = number[c];
      if (n < 1) continue;  // every active cell is numbered by the solver's set-up
      const double h = hnew[c], ho = hprev[c];
      const double tp = top[c], bot = bottom[c];
      const double d = tp - bot;
      const double ss = static_cast<double>(ssc[c]) * r;
      const double sy = static_cast<double>(syc[c]) * r;
      const double ds = convertible ? fraction_slope(h, tp, bot) : 0.0;
      const double sn = up::SAT_FRACTION(n), so = up::SAT_FRACTION_OLD(n);
      // The first entry of a cell's row is used as its diagonal.
      double& diag = zb::AMAT(zb::IROWST(n));
      if (!coefficient) {
        // HCOEF x h - RHSIDE gives the storage flow -ss x d x sn x (h - ho) - sy x d x (sn - so).
        // The diagonal receives only the derivative of that flow through sn, which is why ds is in
        // both of its terms; any change to the flow has to be repeated there.
        diag -= h * d * ss * ds;
        diag += (ho * ss - sy) * ds * d;
        // With ss 0.001, sy 0.1, d 10, h 8, ho 9, sn 0.8 and so 0.9, HCOEF changes by -0.008 and
        // RHSIDE by -0.172. The flow is -0.064 + 0.172 = 0.108, a release from storage as the head
        // falls.
        hcoef[c] -= ss * d * sn;
        rhs[c] += (sy * (sn - so) - ho * ss * sn) * d;
      } else {
        // Storage coefficients apply to the whole cell: the specific-yield part alone is scaled
        // by the thickness.
        diag -= h * ss * ds;
        // The thickness multiplies sy alone, as in the RHSIDE term below; ss already stands for
        // the full thickness.
        diag += (ho * ss - sy * d) * ds;
        hcoef[c] -= ss * sn;
        rhs[c] += sy * (sn - so) * d - ho * ss * sn;
      }
    }
  }
}

// ---- Budget terms ----

void GWF2UPW1BUDGETSTOR(int KSTP, int KPER, int IGRID) {
  SGWF2UPW1SETPTRS(IGRID);
  const double r = 1.0 / static_cast<double>(gb::DELT);
  flow_shared::storage_budget(KSTP, KPER, up::CBC_UNIT, [r](int j, int i, int k) {
    const int n = zb::IACTNUM(j, i, k);
    // A cell without a solver number counts as full at both times, so its specific-yield part is
    // 0.
    const double s = n >= 1 ? up::SAT_FRACTION(n) : 1.0, s0 = n >= 1 ? up::SAT_FRACTION_OLD(n) : 1.0;
    const double h = gb::HNEW(j, i, k), h0 = gb::HPREV(j, i, k);
    const double thick = thickness(j, i, k);
    // Positive means water released from storage. This is the same expression that
    // GWF2UPW1FORMULATE splits between HCOEF and RHSIDE, and the two must agree for the budget to
    // close.
    return -(static_cast<double>(up::SY_CAPACITY(j, i, k)) * r * thick * (s - s0)) -
           static_cast<double>(up::SS_CAPACITY(j, i, k)) * r * (h - h0) * storage_thickness(thick) * s;
  });
}

void GWF2UPW1BUDGETCH(int KSTP, int KPER, int IGRID) {
  SGWF2ZKR1SETPTRS(IGRID);
  flow_shared::constant_head_budget<double>(
      KSTP, KPER, up::CBC_UNIT, flow_shared::RateListing::Wide, [](int j, int i, int k, int jn, int in, int kn, int side) {
        const double d = gb::HNEW(j, i, k) - gb::HNEW(jn, in, kn);
        // Near-equal heads count the cell itself as upstream, so a rounding difference does not
        // switch the thickness and fraction to the neighbour.
        const bool n_upstream = d < -kUpstreamTol;
        // A conductance is stored with the lower-numbered cell of a pair. Odd sides therefore read
        // it at the neighbour, and even sides at the cell itself.
        switch (side) {
          case 1: return horizontal_flow(j, i, jn, in, k, gb::CONDROW(jn, in, kn), n_upstream);
          case 2: return horizontal_flow(j, i, jn, in, k, gb::CONDROW(j, i, k), n_upstream);
          case 3: return horizontal_flow(j, i, jn, in, k, gb::CONDCOL(jn, in, kn), n_upstream);
          case 4: return horizontal_flow(j, i, jn, in, k, gb::CONDCOL(j, i, k), n_upstream);
          // Vertical flow uses CONDVERT as it stands, with no upstream fraction, in convertible
          // layers too.
          case 5: return static_cast<double>(gb::CONDVERT(jn, in, kn)) * d;
          default: return static_cast<double>(gb::CONDVERT(j, i, k)) * d;
        }
      });
}

void GWF2UPW1BUDGETFLOW(int KSTP, int KPER, int IDIR, int /*IBDRET*/, int /*IC1*/, int /*IC2*/, int /*IR1*/,
                        int /*IR2*/, int /*IL1*/, int /*IL2*/, int IGRID) {
  SGWF2UPW1SETPTRS(IGRID);
  // Any direction other than 1 or 2 is taken as the lower face.
  const int f = IDIR == 1 ? 1 : IDIR == 2 ? 2 : 3;
  flow_shared::face_budget(KSTP, KPER, f, up::CBC_UNIT, flow_shared::PairRule::NoInactive, [f](int j, int i, int k) {
    if (f == 3) return static_cast<double>(gb::CONDVERT(j, i, k)) * (gb::HNEW(j, i, k) - gb::HNEW(j, i, k + 1));
    const int jn = f == 1 ? j + 1 : j, in = f == 2 ? i + 1 : i;
    // Equal heads make the neighbour upstream, which has no effect because the head difference is
    // then 0.
    const bool n_upstream = !(gb::HNEW(j, i, k) - gb::HNEW(jn, in, k) > 0.0);
    return horizontal_flow(j, i, jn, in, k, f == 1 ? gb::CONDROW(j, i, k) : gb::CONDCOL(j, i, k), n_upstream);
  });
}

// Transmissivities along rows and columns and the vertical conductivity of a multi-node well's
// cell: a convertible cell's saturated thickness follows the head (none when the cell is dry,
// at least 1.0E-15 otherwise). Every node takes the anisotropy of its own cell.
void MNW2_PROPS_UPW(int, int IGRID) {
  mnw2_load_node_properties(IGRID, [](int j, int i, int k, double& tx, double& ty, double& kz) {
    namespace pb = upw_property_block;
    const double top = gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1), bot = gb::BOTELEV(j, i, gb::LBOTIDX(k));
    const double h = gb::HNEW(j, i, k);
    // The squared difference accepts heads within about 3.2E-13 of HDRYVAL, so a cell holding the
    // dry value is recognised without an exact comparison.
    const bool dry = (h - gb::HDRYVAL) * (h - gb::HDRYVAL) < 1.0e-25;
    // HANI is kept only for the layers whose CHANI was read as 0 or below (CHANI = minus its slice).
    const double a = pb::CHANI(k) > 0.0f ? pb::CHANI(k) : pb::HANI(j, i, static_cast<int>(-pb::CHANI(k)));
    if (gb::LAYTRANHD(k) != 0) {
      // The plain head-limited thickness is used, not the smoothed fraction. With top 20 and
      // bottom 10, a head of 15 gives 5 and a head of 25 gives 10.
      const double b = dry ? 0.0 : std::max(std::min(top, h) - bot, static_cast<double>(1.0e-15f));
      tx = pb::HK(j, i, k) * b;
      if (tx < 1.0e-25) tx = 0.0;
    } else {
      tx = pb::HK(j, i, k) * (top - bot);
    }
    // Scaling tx carries the same saturated thickness into ty. For kz, a nonzero LAYVKA means that
    // VKA is a ratio of horizontal to vertical conductivity, so HK 10 and VKA 5 give 2; otherwise
    // VKA is used directly. A grid of one layer gets 0.
    ty = a * tx;
    if (gb::NLAY == 1)
      kz = 0.0;
    else
      kz = pb::LAYVKA(k) != 0 ? static_cast<double>(pb::HK(j, i, k) / pb::VKA(j, i, k)) : pb::VKA(j, i, k);
  });
}
