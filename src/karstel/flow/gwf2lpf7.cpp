// Layer-property flow package: reader, cell elimination, horizontal and vertical conductances
// with drying and rewetting, storage terms, vertical flow correction and budget terms.
// Conductances, properties and storage capacities are single precision; a head is taken from
// the double-precision heads in single precision before it is compared with an elevation.
#include "karstel/flow/gwf2lpf7.h"

#include <cmath>
#include <string>
#include <utility>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"
#include "platform/value_range.h"

namespace gb = karstel_grid_block;
namespace lp = lpf_property_block;
using flow_shared::ConversionStyle;

namespace {

constexpr const char* PACKAGE = "LPF";

// BOTELEV stores surfaces from the top down and LBOTIDX(k) is the entry of layer k's bottom, so
// the entry before it is the surface directly above the layer. With a confining bed under layer 1,
// LBOTIDX is 1 and 3, and the top of layer 2 is entry 2, the bottom of the bed, not entry 1.
float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }

// Handed to the shared option reader as its callback. It only prints the paragraph for a word and
// sets no flag; a word not in the chain prints nothing.
void option_paragraph(std::string_view word) {
  const int IOUT = gb::ILISTUNIT;
  if (word == "STORAGECOEFFICIENT") {
    UWRITEFMT(IOUT, "(1X,'STORAGECOEFFICIENT OPTION:',/,1X,'Read storage coefficient rather than specific storage')");
  } else if (word == "CONSTANTCV") {
    UWRITEFMT(IOUT, "(1X,'CONSTANTCV OPTION:',/,1X,'Constant vertical',' conductance for convertible layers')");
  } else if (word == "THICKSTRT") {
    UWRITEFMT(IOUT, "(1X,'THICKSTRT OPTION:',/,1X,'Negative LAYTYP indicates',"
                    "' confined layer with thickness computed from STRT-BOT')");
  } else if (word == "NOCVCORRECTION") {
    UWRITEFMT(IOUT, "(1X,'NOCVCORRECTION OPTION:',/,1X,'Do not adjust vertical conductance when applying',"
                    "' the vertical flow correction')");
  } else if (word == "NOVFC") {
    UWRITEFMT(IOUT, "(1X,'NOVFC OPTION:',/,1X,'Do not apply the vertical flow correction')");
  } else if (word == "NOPARCHECK") {
    UWRITEFMT(IOUT, "(1X,'NOPARCHECK  OPTION:',/,1X,'For data defined by parameters, do not check to see if ',"
                    "'parameters define data at all cells')");
  }
}

// Item 1, the options and the layer flags, up to the allocation of the cell arrays. Returns the
// number of named parameters; noparcheck receives the NOPARCHECK option.
int read_options_and_flags(int IN, bool& noparcheck, int& nconvertible, int& nhani, int& nwet) {
  const int IOUT = gb::ILISTUNIT;
  const int NLAY = gb::NLAY;
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,'LPF -- LAYER-PROPERTY FLOW PACKAGE, VERSION 7',', 5/2/2005',/,9X,'INPUT READ FROM UNIT ',I4)",
             IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  // n and r are placeholders for the result a call does not want: code 2 delivers an integer and
  // code 3 a real. icol carries the position along the line from one call to the next, so the
  // three calls must stay in this order.
  int icol = 1, istart = 0, istop = 0, n = 0, npar = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 2, lp::CBC_UNIT, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 3, n, gb::HDRYVAL, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, npar, r, IOUT, IN);
  if (lp::CBC_UNIT > 0) {
    plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", lp::CBC_UNIT);
  } else if (lp::CBC_UNIT < 0) {
    UWRITEFMT(IOUT, "(1X,'CONSTANT-HEAD CELL-BY-CELL FLOWS WILL BE PRINTED',' WHEN ICBCFL IS NOT 0')");
  }
  flow_shared::check_budget_unit(lp::CBC_UNIT, PACKAGE);
  plat::wfmt(IOUT, "(1X,'HEAD AT CELLS THAT CONVERT TO DRY=',1PG13.5)", gb::HDRYVAL);
  // A negative count is treated like zero, so callers receive a count of 0 or more.
  if (npar > 0) {
    plat::wfmt(IOUT, "(1X,I5,' Named Parameters     ')", npar);
  } else {
    npar = 0;
    plat::wfmt(IOUT, "(A)", " No named parameters");
  }

  // The options follow the three numbers on the same line, hence line and icol are passed on. The
  // flags in braces are matched by position, so their order must not change.
  flow_shared::read_property_options(
      line, icol, IN,
      {lp::STORAGECOEFFICIENT_FLAG, lp::CONSTANTCV_FLAG, lp::THICKSTRT_FLAG, lp::NOCVCORRECTION_FLAG, lp::NOVFC_FLAG},
      noparcheck, option_paragraph);

  lp::LAYTYP.allocate(1, NLAY, 0);
  lp::LAYAVG.allocate(1, NLAY, 0);
  lp::CHANI.allocate(1, NLAY, 0.0f);
  lp::LAYVKA.allocate(1, NLAY, 0);
  lp::LAYWET.allocate(1, NLAY, 0);
  lp::LAYER_THICKSTRT.allocate(1, NLAY, 0);
  flow_shared::read_layer_flags(IN, lp::LAYTYP, "LAYTYP");
  flow_shared::read_layer_flags(IN, lp::LAYAVG, "LAYAVG");
  flow_shared::read_layer_flags(IN, lp::CHANI, "CHANI");
  flow_shared::read_layer_flags(IN, lp::LAYVKA, "LAYVKA");
  flow_shared::read_layer_flags(IN, lp::LAYWET, "LAYWET");

  plat::write_line(IOUT, "");
  UWRITEFMT(IOUT, "(3X,'LAYER FLAGS:',/,1X,'LAYER       LAYTYP        LAYAVG         CHANI ',"
                  "'       LAYVKA        LAYWET',/,1X,75('-'))");
  for (int k = 1; k <= NLAY; ++k) {
    // Printed before the codes are renumbered below, so this table shows the values as read.
    plat::wfmt(IOUT, "(1X,I4,2I14,1PE14.3,2I14)", k, lp::LAYTYP(k), lp::LAYAVG(k), lp::CHANI(k), lp::LAYVKA(k),
               lp::LAYWET(k));
    // Any nonzero type makes transmissivity and storage depend on head, including a negative type,
    // unless the next loop turns the layer into a confined one.
    gb::LAYTRANHD(k) = gb::LAYSTORHD(k) = lp::LAYTYP(k) != 0 ? 1 : 0;
  }
  for (int k = 1; k <= NLAY; ++k) {
    lp::LAYER_THICKSTRT(k) = 0;
    // Must run before the renumbering: a negative LAYTYP becomes 0 with THICKSTRT, but without the
    // option it stays nonzero and the layer is convertible. LAYER_THICKSTRT keeps the distinction
    // that LAYTYP then loses.
    if (lp::LAYTYP(k) < 0 && lp::THICKSTRT_FLAG == 1) {
      lp::LAYER_THICKSTRT(k) = 1;
      lp::LAYTYP(k) = 0;
      gb::LAYTRANHD(k) = gb::LAYSTORHD(k) = 0;
      plat::wfmt(IOUT, "(1X,'Layer',I5,' is confined because LAYTYP<0 and THICKSTRT option is active')", k);
    }
  }

  plat::write_line(IOUT, "");
  UWRITEFMT(IOUT, "(3X,'INTERPRETATION OF LAYER FLAGS:',/,1X,'                       INTERBLOCK     HORIZONTAL',"
                  "'    DATA IN',/,1X,'        LAYER TYPE   TRANSMISSIVITY   ANISOTROPY','   ARRAY VKA   WETTABILITY',"
                  "/,1X,'LAYER      (LAYTYP)      (LAYAVG)       (CHANI)','      (LAYVKA)      (LAYWET)',/,1X,75('-'))");
  nconvertible = nhani = nwet = 0;
  for (int k = 1; k <= NLAY; ++k) {
    // From here on a nonzero LAYTYP is the layer's slice in SECONDARY_STORAGE, not the code read.
    // Types 1, 0, 3 become 1, 0, 2, and nconvertible ends as 2, the number of slices to allocate.
    if (lp::LAYTYP(k) != 0) lp::LAYTYP(k) = ++nconvertible;
    // A positive CHANI stays the anisotropy of the whole layer, while a value of 0 or below
    // becomes minus the layer's HANI slice. Values 1.0, 0.0, -1.0 become 1.0, -1.0, -2.0, so the
    // sign alone tells the two cases apart later.
    if (lp::CHANI(k) <= 0.0f) lp::CHANI(k) = -static_cast<float>(++nhani);
    if (lp::LAYWET(k) != 0) {
      if (lp::LAYTYP(k) != 0) {
        // LAYWET becomes the layer's WETDRY slice in the same way. Only convertible layers may
        // have one, because rewetting is reached only through the thickness calculation that is
        // repeated for them.
        lp::LAYWET(k) = ++nwet;
      } else {
        plat::wlist(IOUT, " LAYWET is not 0 and LAYTYP is 0 for layer:", k);
        plat::wlist(IOUT, " LAYWET must be 0 if LAYTYP is 0");
        flow_shared::flow_stop(PACKAGE);
      }
    }
    // This check has to precede the printing below, which uses LAYAVG as an index into the three
    // texts of avg.
    if (lp::LAYAVG(k) < 0 || lp::LAYAVG(k) > 2) {
      plat::wfmt(IOUT, "(1X,I8,' IS AN INVALID LAYAVG VALUE -- MUST BE 0, 1, or 2')", lp::LAYAVG(k));
      flow_shared::flow_stop(PACKAGE);
    }
    static constexpr const char* avg[3] = {"      HARMONIC", "   LOGARITHMIC", "     LOG-ARITH"};
    const char* type = lp::LAYTYP(k) == 0 ? "      CONFINED" : "   CONVERTIBLE";
    const char* vka = lp::LAYVKA(k) == 0 ? "    VERTICAL K" : "    ANISOTROPY";
    const char* wet = lp::LAYWET(k) == 0 ? "  NON-WETTABLE" : "      WETTABLE";
    if (lp::CHANI(k) <= 0.0f) {
      plat::wfmt(IOUT, "(1X,I4,5A)", k, type, avg[lp::LAYAVG(k)], "      VARIABLE", vka, wet);
    } else {
      plat::wfmt(IOUT, "(1X,I4,2A,1PE14.3,2A)", k, type, avg[lp::LAYAVG(k)], lp::CHANI(k), vka, wet);
    }
  }

  plat::write_line(IOUT, "");
  if (nwet > 0) {
    plat::wfmt(IOUT, "(1X,'WETTING CAPABILITY IS ACTIVE IN',I4,' LAYERS')", nwet);
    lp::WETTING_FLAG = 1;
    // The wetting line exists in the input only when some layer is wettable; reading it otherwise
    // would consume the record that belongs to the next item.
    plat::ListReader rd(IN);
    rd >> lp::WETTING_FACTOR >> lp::WETTING_INTERVAL >> lp::IHDWET;
    if (rd.iostat() != 0)
      stop_input_value(IN, rd.iostat() < 0 ? "END OF FILE WHILE READING WETFCT, IWETIT AND IHDWET"
                                           : "UNREADABLE VALUE IN WETFCT, IWETIT AND IHDWET");
    // An interval of 0 or below is taken as 1.
    if (lp::WETTING_INTERVAL <= 0) lp::WETTING_INTERVAL = 1;
    plat::wlist(IOUT, " WETTING FACTOR=", lp::WETTING_FACTOR);
    plat::wlist(IOUT, " WETTING ITERATION INTERVAL=", lp::WETTING_INTERVAL);
    plat::wlist(IOUT, " IHDWET=", lp::IHDWET);
  } else {
    UWRITEFMT(IOUT, "(1X,'WETTING CAPABILITY IS NOT ACTIVE IN ANY LAYER')");
    lp::WETTING_FLAG = 0;
    // No wetting line: the settings keep defined values that no pass uses.
    lp::WETTING_FACTOR = 0.0f;
    lp::WETTING_INTERVAL = 1;
    lp::IHDWET = 0;
  }
  return npar;
}

// Parameter definitions; sets the switch of every type that has a parameter.
flow_shared::ParameterTypes read_parameters(int IN, int npar) {
  static constexpr flow_shared::ParameterTexts texts{
      " PARAMETERS DEFINED IN THE LPF PACKAGE",
      {" ERROR: WHEN A HANI PARAMETER IS USED, CHANI FOR ALL LAYERS",
       " MUST BE LESS THAN OR EQUAL TO 0.0 -- STOP EXECUTION"},
      " (GWF2LPF7AR)",
      "SGWF2LPF7CK",
      " Invalid parameter type for LPF Package"};
  // CHANI and LAYVKA are passed after the renumbering. This keeps a test of CHANI against 0 valid,
  // since layers read as 0 or below now hold a negative slice number.
  return flow_shared::read_property_parameters(IN, npar, lp::CHANI, lp::LAYVKA, texts, PACKAGE);
}

// Adds a cell of layer K to the pending conversions.
void convert(std::string_view text, int I, int J, int K, int KITER, int KSTP, int KPER) {
  flow_shared::conversions_add(lp::CELL_CONVERSIONS, ConversionStyle::LayerProperty, text, I, J, K, KITER, KSTP, KPER);
}

flow_shared::LayerProperties properties() {
  return flow_shared::LayerProperties{lp::HK, lp::VKA, lp::VKCB, lp::LAYVKA, lp::LAYER_THICKSTRT};
}

}  // namespace

void SGWF2LPF7SAVEPTRS(int IGRID) { lp::SAVED_GRID = IGRID; }

// Guards the phases below: the package keeps one set of arrays, so a call for a grid other than
// the saved one stops the run instead of working on another grid's data.
void SGWF2LPF7SETPTRS(int IGRID) {
  if (IGRID != lp::SAVED_GRID) USTOPMSG("THE LPF PACKAGE HAS NOT BEEN SET UP FOR GRID " + std::to_string(IGRID));
}

// A grid number other than the saved one leaves the arrays untouched.
void GWF2LPF7DEALLOC(int IGRID) {
  if (IGRID == lp::SAVED_GRID) reset_lpf_property_block();
}

// Turns a storage property into a capacity in place, so it must run exactly once for each slice.
// WITH_THICKNESS is nonzero for a specific storage, which also needs the cell thickness, and 0 for
// a coefficient that needs only the area.
void SGWF2LPF7STORAGE(ArrayView<float> SLICE, int K, int WITH_THICKNESS) {
  const int NCOL = gb::NCOL;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      float& v = SLICE[(i - 1) * NCOL + (j - 1)];
      if (WITH_THICKNESS != 0) {
        // For example, a specific storage of 0.00001 in a cell 100 by 100 and 20 thick gives
        // 0.00001 x 100 x 20 x 100 = 2. The brackets fix the order of the single-precision
        // products; another order can change the last digits.
        v = ((v * gb::DELC(i)) * (top_of(j, i, K) - bottom_of(j, i, K))) * gb::DELR(j);
      } else {
        v = (v * gb::DELC(i)) * gb::DELR(j);
      }
    }
}

// The flags come first because they give the slice counts for the allocation, then the parameter
// definitions, then the layer data that may refer to them. Initialisation waits until all layers
// are read, since it looks at neighbouring layers, and the grid is marked as saved only at the
// end.
void GWF2LPF7AR(int IN, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  bool noparcheck = false;
  int nconv = 0, nhani = 0, nwet = 0;
  const int npar = read_options_and_flags(IN, noparcheck, nconv, nhani, nwet);

  const bool transient = gb::ITRANSIENT != 0;
  lp::PARAM_PRINT_FLAG.allocate(1, 6, 1, NLAY, 0);
  allocate_for_file(IN, "LPF PROPERTY ARRAYS", [&] {
    lp::HK.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    lp::VKA.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    if (gb::NCONFBED >= 1) {
      lp::VKCB.allocate(1, NCOL, 1, NROW, 1, gb::NCONFBED, 0.0f);
    } else {
      // An array that is not needed still gets one element, so that references and views of it can
      // be formed. Its content must not be used.
      lp::VKCB.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    if (transient) {
      lp::PRIMARY_STORAGE.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    } else {
      lp::PRIMARY_STORAGE.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    // Specific yield has slices only for convertible layers, and only when the run has a transient
    // period.
    if (transient && nconv >= 1) {
      lp::SECONDARY_STORAGE.allocate(1, NCOL, 1, NROW, 1, nconv, 0.0f);
    } else {
      lp::SECONDARY_STORAGE.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    if (nhani >= 1) {
      lp::HANI.allocate(1, NCOL, 1, NROW, 1, nhani, 0.0f);
    } else {
      lp::HANI.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    if (nwet >= 1) {
      lp::WETDRY.allocate(1, NCOL, 1, NROW, 1, nwet, 0.0f);
    } else {
      lp::WETDRY.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
  });

  const flow_shared::ParameterTypes t = read_parameters(IN, npar);
  const char* ss_label = lp::STORAGECOEFFICIENT_FLAG == 1 ? "     STORAGE COEFFICIENT" : "        SPECIFIC STORAGE";
  const flow_shared::ConductivityArrays arrays{lp::HK, lp::HANI, lp::VKA, lp::VKCB, lp::CHANI, lp::LAYVKA};
  // The input is sequential, so the order of the reads in this loop is the order of the arrays in
  // the file: for each layer the conductivities, the storage terms, the confining bed and last the
  // wetting values.
  for (int k = 1; k <= NLAY; ++k) {
    // Reads one array of layer k. The shared conductivity and confining-bed readers receive it
    // too, so their arrays and the storage arrays follow the same parameter and print-flag
    // handling; row selects the line of PARAM_PRINT_FLAG.
    auto block = [&](ArrayView<float> slice, const char* label, const char* ptype, bool by_par, int row) {
      flow_shared::read_property_layer(IN, slice, label, ptype, by_par, k, lp::PARAM_PRINT_FLAG(row, k), noparcheck,
                                       false);
    };
    flow_shared::read_conductivity_layer(k, arrays, t, block, PACKAGE, "GWF2LPF7AR");
    // Storage arrays are present in the input only for a run with a transient period. Reading them
    // in a steady run would shift every later item.
    if (transient) {
      block(layer_view(lp::PRIMARY_STORAGE, k), ss_label, "SS", t.ss, 3);
      // With the STORAGECOEFFICIENT option the value read already includes the thickness, so only
      // the area is applied.
      SGWF2LPF7STORAGE(layer_view(lp::PRIMARY_STORAGE, k), k, lp::STORAGECOEFFICIENT_FLAG == 1 ? 0 : 1);
      if (lp::LAYTYP(k) != 0) {
        block(layer_view(lp::SECONDARY_STORAGE, lp::LAYTYP(k)), "          SPECIFIC YIELD", "SY", t.sy, 4);
        SGWF2LPF7STORAGE(layer_view(lp::SECONDARY_STORAGE, lp::LAYTYP(k)), k, 0);
      }
    }
    flow_shared::read_confining_bed_layer(k, arrays, t, block, PACKAGE, "GWF2LPF7AR");
    if (lp::LAYWET(k) != 0)
      UREAD2DREAL(layer_view(lp::WETDRY, lp::LAYWET(k)), "        WETDRY PARAMETER", NROW, NCOL, k, IN, IOUT);
  }

  SGWF2LPF7INIT();
  SGWF2LPF7SAVEPTRS(IGRID);
}

// Removes cells without any conductivity, then computes what stays fixed for the whole run.
// Elimination must come first because the conductances depend on IBOUND. Whatever touches a
// convertible layer is left to formulate, which computes it again in each iteration.
void SGWF2LPF7INIT() {
  const int IOUT = gb::ILISTUNIT;
  const flow_shared::LayerProperties props = properties();
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        // A cell that is dry now but has a nonzero WETDRY may become active later, so it is
        // examined like an active one.
        const bool wettable_dry =
            lp::LAYWET(k) != 0 && gb::IBOUND(j, i, k) == 0 && lp::WETDRY(j, i, lp::LAYWET(k)) != 0.0f;
        if (gb::IBOUND(j, i, k) == 0 && !wettable_dry) continue;
        // A nonzero HK keeps the cell at once; with HK of 0 it survives only if it still has a
        // vertical connection.
        if (lp::HK(j, i, k) != 0.0f || !flow_shared::vertically_isolated(props, j, i, k)) continue;
        gb::IBOUND(j, i, k) = 0;
        gb::HNEW(j, i, k) = gb::HNOFLO;
        // Rewetting passes over cells whose WETDRY is 0, so this keeps an eliminated cell from
        // coming back.
        if (lp::LAYWET(k) != 0) lp::WETDRY(j, i, lp::LAYWET(k)) = 0.0f;
        plat::wfmt(IOUT, "(1X,'NODE (LAYER,ROW,COL) ',I3,1X,I5,1X,I5,' ELIMINATED BECAUSE ALL HYDRAULIC',/,"
                         "' CONDUCTIVITIES TO NODE ARE 0')",
                   k, i, j);
      }
  for (int k = 1; k <= NLAY; ++k)
    if (lp::LAYTYP(k) == 0) SGWF2LPF7LAYERCOND(k, 0, 0, 0);
  // A vertical conductance is final only if both layers it joins are confined; one convertible
  // layer is enough to make it depend on the heads.
  for (int k = 1; k < NLAY; ++k)
    if (lp::LAYTYP(k) == 0 && lp::LAYTYP(k + 1) == 0) SGWF2LPF7VERTCOND(k);
}

// Tries to wet the inactive cells of layer K. It adds its conversions to the list that
// SGWF2LPF7LAYERCOND starts before the call and flushes afterwards, and it leaves REWET_MARK in
// IBOUND, which that method's conductance pass turns back into 1.
void SGWF2LPF7REWET(int K, int KITER, int KSTP, int KPER) {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const ArrayView<int> ibound = layer_view(gb::IBOUND, K);
  const ArrayView<double> hnew = layer_view(gb::HNEW, K);
  const ArrayView<const float> wetdry = layer_view(std::as_const(lp::WETDRY), lp::LAYWET(K));
  const ArrayView<const float> bottom = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(K));
  // A neighbour at position c of layer (ib, h) wets at level when active, not rewetted in this
  // pass (for those visited before), and its head reaches the level; h receives its head.
  auto source = [](ArrayView<const int> ib, ArrayView<const double> hd, int c, float level, bool skip_marked,
                   float& h) {
    if (ib[c] <= 0 || (skip_marked && ib[c] == flow_shared::REWET_MARK)) return false;
    h = static_cast<float>(hd[c]);
    return h >= level;
  };
  const ArrayView<const int> ib = ibound;
  const ArrayView<const double> hd = hnew;
  // The bottom layer has no layer below; its own views stand in only to have a value, and the test
  // of K before their use keeps them from being read.
  const ArrayView<const int> ib_below = K < NLAY ? layer_view(std::as_const(gb::IBOUND), K + 1) : ib;
  const ArrayView<const double> hd_below = K < NLAY ? layer_view(std::as_const(gb::HNEW), K + 1) : hd;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const int c = (i - 1) * NCOL + j - 1;
      if (ibound[c] != 0) continue;
      // The size of WETDRY is the height above the bottom that a neighbour's head must reach, and
      // its sign selects the neighbours. With a bottom of 10 and WETDRY of -2 the level is 12 and
      // only the cell below can wet; with +2 the four horizontal neighbours can as well.
      const float wv = wetdry[c];
      if (wv == 0.0f) continue;
      const float bot = bottom[c];
      const float level = bot + std::fabs(wv);
      float h = 0.0f;
      // No marks need skipping here: in formulate the layers are handled from the top down, so
      // layer K+1 has not yet been rewetted in this pass and its earlier marks are already
      // cleared.
      bool wet = K < NLAY && source(ib_below, hd_below, c, level, false, h);
      if (!wet && wv > 0.0f) {
        // The search stops at the first neighbour that qualifies, so h holds that neighbour's head
        // and the order decides which head is used. Only the previous column and the previous row
        // can carry a mark from this pass.
        wet = (j > 1 && source(ib, hd, c - 1, level, true, h)) || (j < NCOL && source(ib, hd, c + 1, level, false, h)) ||
              (i > 1 && source(ib, hd, c - NCOL, level, true, h)) ||
              (i < NROW && source(ib, hd, c + NCOL, level, false, h));
      }
      if (!wet) continue;
      convert("WET", i, j, K, KITER, KSTP, KPER);
      // With a bottom of 10, a factor of 0.5 and a neighbour's head of 12.5, the new head is 10 +
      // 0.5 x 2.5 = 11.25. With IHDWET nonzero and WETDRY of 2 it is 10 + 0.5 x 2 = 11, whatever
      // the neighbour's head.
      const float head =
          lp::IHDWET == 0 ? bot + lp::WETTING_FACTOR * (h - bot) : bot + lp::WETTING_FACTOR * std::fabs(wv);
      hnew[c] = head;
      // The mark makes the cell active but useless as a source for the cells after it. Without it
      // one wet cell could spread wetting along a whole row or column in a single pass.
      ibound[c] = flow_shared::REWET_MARK;
    }
}

// Computes the horizontal conductances of layer K in three passes: rewetting, saturated thickness
// with drying, then conductances. It changes IBOUND and HNEW on the way, so vertical conductances
// must be computed after it. Set-up calls it once for confined layers with zeros for the iteration
// and times; formulate calls it for convertible layers.
void SGWF2LPF7LAYERCOND(int K, int KITER, int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  flow_shared::conversions_start(lp::CELL_CONVERSIONS);
  // Rewetting comes before the thickness pass so that a cell wetted now gets its thickness and
  // conductances in the same iteration.
  if (lp::LAYWET(K) != 0 && flow_shared::wetting_due(KITER, lp::WETTING_INTERVAL)) SGWF2LPF7REWET(K, KITER, KSTP, KPER);

  // The layer's cells, column fastest: cell (j, i) at position (i - 1) * NCOL + j - 1.
  const ArrayView<int> ibound = layer_view(gb::IBOUND, K);
  const ArrayView<double> hnew = layer_view(gb::HNEW, K);
  const ArrayView<float> cr = layer_view(gb::CONDROW, K), cc = layer_view(gb::CONDCOL, K);
  // The thickness of such a layer is measured from the starting head, so STRT takes the place of
  // the top elevation below and in the messages.
  const bool from_strt = lp::LAYER_THICKSTRT(K) == 1;
  const ArrayView<const float> bottom = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(K));
  const ArrayView<const float> top =
      from_strt ? layer_view(std::as_const(gb::STRT), K) : layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(K) - 1);

  // Saturated thickness, kept in COND_COL until the conductances replace it.
  const bool convertible = lp::LAYTYP(K) != 0;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const int c = (i - 1) * NCOL + j - 1;
      if (ibound[c] == 0) {
        cc[c] = 0.0f;
        continue;
      }
      const float bot = bottom[c];
      const float tp = top[c];
      if (tp < bot) {
        plat::write_line(IOUT, "");
        plat::wfmt(IOUT, "(1X,'Negative cell thickness at (layer,row,col)',I4,',',I5,',',I5)", K, i, j);
        plat::wfmt(IOUT,
                   from_strt ? "(1X,'Initial head, bottom elevation:',1P,2G13.5)"
                             : "(1X,'Top elevation, bottom elevation:',1P,2G13.5)",
                   tp, bot);
        // The elevations come from the discretization file (the top from the starting heads).
        const int dis = karstel_unit_table::unit(karstel_unit_table::Slot::DIS);
        // Without a discretization unit the name stays empty and the stop message leaves out the
        // file.
        const std::string dis_file = dis > 0 ? plat::unit_file_name(dis) : std::string();
        flow_shared::flow_stop(
            PACKAGE, "NEGATIVE CELL THICKNESS AT (LAYER,ROW,COL) " + std::to_string(K) + "," + std::to_string(i) +
                         "," + std::to_string(j) + ": " + (from_strt ? "INITIAL HEAD " : "TOP ") +
                         plat::value_text(tp) + ", BOTTOM " + plat::value_text(bot) +
                         (dis_file.empty() ? std::string() : " OF \"" + dis_file + "\""));
      }
      // A confined cell uses its full thickness whatever its head. In a convertible cell with top
      // 30 and bottom 10, a head of 22.5 gives 12.5 and a head of 35 gives 20.
      float heff = tp;
      if (convertible) {
        const float h = static_cast<float>(hnew[c]);
        if (h < tp) heff = h;
      }
      const float thick = heff - bot;
      cc[c] = thick;
      // A head exactly at the bottom already counts as dry. The test applies to confined layers
      // too, where a cell of zero thickness is removed during set-up.
      if (thick <= 0.0f) {
        convert("DRY", i, j, K, KITER, KSTP, KPER);
        hnew[c] = gb::HDRYVAL;
        cc[c] = 0.0f;
        // A constant-head cell has a negative IBOUND. It cannot be switched off like the others
        // because its head is prescribed, so the run stops.
        if (ibound[c] < 0) {
          plat::write_line(IOUT, " ");
          UWRITEFMT(IOUT, "(1X,'CONSTANT-HEAD CELL WENT DRY',' -- SIMULATION ABORTED')");
          plat::wlist(IOUT, heff, bot, thick);
          plat::wfmt(IOUT,
                     "(1X,'LAYER=',I3,' ROW=',I5,' COLUMN=',I5,' ITERATION=',I3,' TIME STEP=',I3,' STRESS PERIOD=',I4)",
                     K, i, j, KITER, KSTP, KPER);
          flow_shared::flow_stop(PACKAGE);
        }
        ibound[c] = 0;
      }
    }
  flow_shared::conversions_flush(lp::CELL_CONVERSIONS, ConversionStyle::LayerProperty, K, KITER, KSTP, KPER);

  // Conductances: each cell reads the thicknesses of itself and of its next column and row,
  // which are overwritten only when those cells are visited. The pass also turns the marks of
  // rewetted cells back into 1 (the conductances test the neighbours only for 0).
  const int method = lp::LAYAVG(K);
  const float chani = lp::CHANI(K);
  // Recovers the HANI slice stored as a negative number: -2.0 gives slice 2, while a positive
  // CHANI gives 0, meaning one factor for the whole layer.
  const int hslice = chani > 0.0f ? 0 : static_cast<int>(-chani);
  const ArrayView<const float> hk = layer_view(std::as_const(lp::HK), K);
  const ArrayView<const float> hani = layer_view(std::as_const(lp::HANI), hslice == 0 ? 1 : hslice);
  const ArrayView<const float> delr = array_view(std::as_const(gb::DELR)), delc = array_view(std::as_const(gb::DELC));
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const int c = (i - 1) * NCOL + j - 1;
      if (ibound[c] == flow_shared::REWET_MARK) ibound[c] = 1;
      const float k1 = hk[c];
      // A cell with HK of 0 gets no horizontal conductance but stays active, because set-up kept
      // it for its vertical connection.
      if (ibound[c] == 0 || k1 == 0.0f) {
        cr[c] = 0.0f;
        cc[c] = 0.0f;
        continue;
      }
      const float thk1 = cc[c];
      // CONDROW of a cell belongs to the face towards the next column and CONDCOL to the face
      // towards the next row, so the last column and last row have none. An inactive neighbour
      // closes the face as well.
      if (j == NCOL || ibound[c + 1] == 0) {
        cr[c] = 0.0f;
      } else {
        // The views count from 0: delr[j - 1] is the width of column j and delr[j] that of column
        // j + 1.
        cr[c] = flow_shared::interblock_conductance(method, delc[i - 1], delr[j - 1], delr[j], k1, hk[c + 1],
                                                    thk1, cc[c + 1]);
      }
      if (i == NROW || ibound[c + NCOL] == 0) {
        cc[c] = 0.0f;
      } else {
        // HK applies along rows; the anisotropy factor converts it to the column direction. HK of
        // 10 with a factor of 0.1 gives 1. With variable anisotropy each of the two cells uses its
        // own factor.
        const float a1 = hslice == 0 ? chani : hani[c];
        const float a2 = hslice == 0 ? chani : hani[c + NCOL];
        cc[c] = flow_shared::interblock_conductance(method, delr[j - 1], delc[i - 1], delc[i], k1 * a1,
                                                    hk[c + NCOL] * a2, thk1, cc[c + NCOL]);
      }
    }
}

// Computes the conductances between layers K and K + 1, so the bottom layer has nothing to do. It
// needs the IBOUND and heads left by SGWF2LPF7LAYERCOND for both layers.
void SGWF2LPF7VERTCOND(int K) {
  if (K >= gb::NLAY) return;
  // The two switches name the cases in which a convertible layer affects the conductance.
  // CONSTANTCV turns both off, while NOCVCORRECTION turns off only the one for the lower layer.
  const bool upper_limited = lp::LAYTYP(K) != 0 && lp::CONSTANTCV_FLAG == 0;
  const bool lower_dropped = lp::LAYTYP(K + 1) != 0 && lp::NOCVCORRECTION_FLAG == 0 && lp::CONSTANTCV_FLAG == 0;
  flow_shared::vertical_conductances(K, properties(), upper_limited, lower_dropped, PACKAGE);
}

// At the start of a transient step, gives dry cells that can rewet an old head equal to their
// bottom. If such a cell is wetted during the step, its storage change is then counted from empty
// instead of from the dry-cell head.
void GWF2LPF7AD(int KPER, int IGRID) {
  SGWF2LPF7SETPTRS(IGRID);
  if (gb::ISTEADY(KPER) != 0) return;
  for (int k = 1; k <= gb::NLAY; ++k) {
    const int w = lp::LAYWET(k);
    if (w == 0) continue;
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::IBOUND(j, i, k) == 0 && lp::WETDRY(j, i, w) != 0.0f) gb::HPREV(j, i, k) = bottom_of(j, i, k);
  }
}

// All horizontal passes must finish before the first vertical one, because a vertical conductance
// depends on the drying and rewetting of both its layers. Storage and the vertical flow correction
// are then added to HCOEF and RHSIDE, so those arrays must not be cleared afterwards.
void GWF2LPF7FORMULATE(int KITER, int KSTP, int KPER, int IGRID) {
  SGWF2LPF7SETPTRS(IGRID);
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  for (int k = 1; k <= NLAY; ++k)
    if (lp::LAYTYP(k) != 0) SGWF2LPF7LAYERCOND(k, KITER, KSTP, KPER);
  for (int k = 1; k < NLAY; ++k)
    if (lp::LAYTYP(k) != 0 || lp::LAYTYP(k + 1) != 0) SGWF2LPF7VERTCOND(k);

  if (gb::ISTEADY(KPER) == 0) {
    const float inv_delt = 1.0f / gb::DELT;
    for (int k = 1; k <= NLAY; ++k) {
      const int slice = lp::LAYTYP(k);
      const ArrayView<const int> ibound = layer_view(std::as_const(gb::IBOUND), k);
      const ArrayView<const double> hnew = layer_view(std::as_const(gb::HNEW), k);
      const ArrayView<const float> hprev = layer_view(std::as_const(gb::HPREV), k);
      const ArrayView<const float> ps = layer_view(std::as_const(lp::PRIMARY_STORAGE), k);
      // A confined layer has no specific yield slice; slice 1 is named only to form a view, and
      // the loop leaves such a cell before reading sy.
      const ArrayView<const float> sy = layer_view(std::as_const(lp::SECONDARY_STORAGE), slice == 0 ? 1 : slice);
      const ArrayView<const float> top = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k) - 1);
      const ArrayView<double> hcoef = layer_view(gb::HCOEF, k), rhs = layer_view(gb::RHSIDE, k);
      for (int c = 0; c < NCOL * NROW; ++c) {
        if (ibound[c] <= 0) continue;
        const float c1 = ps[c] * inv_delt;
        const float hold = hprev[c];
        if (slice == 0) {
          hcoef[c] -= c1;
          rhs[c] -= c1 * hold;
          continue;
        }
        const float t = top[c];
        const float c2 = sy[c] * inv_delt;
        // The coefficient is chosen separately for the new and the old head, with the new one
        // taken from the latest iterate. A head exactly at the top counts as unconfined.
        const float cnew = static_cast<float>(hnew[c]) > t ? c1 : c2;
        const float cold = hold > t ? c1 : c2;
        hcoef[c] -= cnew;
        // Splits the storage change at the top when the cell converts during the step. With t =
        // 10, hold = 12, c1 = 0.1, c2 = 5 and a latest head of 9, HCOEF falls by 5 and RHSIDE by
        // 0.1 x 2 + 5 x 10 = 50.2. At a head of 9 this releases 50.2 - 45 = 5.2, which is 0.2
        // confined plus 5 drained.
        rhs[c] = rhs[c] - cold * (hold - t) - cnew * t;
      }
    }
  }

  if (lp::NOVFC_FLAG == 1) return;
  for (int k = 1; k < NLAY; ++k) {
    if (lp::LAYTYP(k + 1) == 0) continue;
    const ArrayView<const int> ib1 = layer_view(std::as_const(gb::IBOUND), k), ib2 = layer_view(std::as_const(gb::IBOUND), k + 1);
    const ArrayView<const double> h2 = layer_view(std::as_const(gb::HNEW), k + 1);
    const ArrayView<const float> top2 = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k + 1) - 1);
    const ArrayView<const float> cv = layer_view(std::as_const(gb::CONDVERT), k);
    const ArrayView<double> rhs1 = layer_view(gb::RHSIDE, k), rhs2 = layer_view(gb::RHSIDE, k + 1);
    for (int c = 0; c < NCOL * NROW; ++c) {
      const float t = top2[c];
      const float h = static_cast<float>(h2[c]);
      if (!(h < t)) continue;
      // Below its top the lower cell no longer pulls harder on the cell above, so the flow is to
      // be computed with the top in place of the head. For t = 20, h = 17 and a conductance of 0.5
      // the excess is 1.5. It goes to the right-hand sides with opposite signs, which conserves
      // water and leaves the matrix symmetric.
      const float correction = (t - h) * cv[c];
      // Only variable-head cells have an equation to correct, so each side is tested on its own.
      if (ib1[c] > 0) rhs1[c] -= correction;
      if (ib2[c] > 0) rhs2[c] += correction;
    }
  }
}

// ---- Budget terms ----

namespace {

// Head used for the flow into convertible cell (j, i, k) from the cell above: its top while the
// head is below the top, unless NOVFC was given.
double held_head(int j, int i, int k) {
  const double h = gb::HNEW(j, i, k);
  if (lp::NOVFC_FLAG == 0 && lp::LAYTYP(k) != 0) {
    const float top = top_of(j, i, k);
    // Compared in single precision, as in formulate, so that budget and equations switch to the
    // top for the same cells.
    if (top > static_cast<float>(h)) return top;
  }
  return h;
}

}  // namespace

void GWF2LPF7BUDGETSTOR(int KSTP, int KPER, int IGRID) {
  SGWF2LPF7SETPTRS(IGRID);
  const float r = 1.0f / gb::DELT;
  // The rate is positive when storage releases water. It splits at the top exactly as formulate
  // does: with the figures used there, (12 - 10) x 0.1 + (10 - 9) x 5 = 5.2.
  flow_shared::storage_budget(KSTP, KPER, lp::CBC_UNIT, [r](int j, int i, int k) {
    const float h = static_cast<float>(gb::HNEW(j, i, k));
    const float h0 = gb::HPREV(j, i, k);
    const float s1 = lp::PRIMARY_STORAGE(j, i, k) * r;
    const int slice = lp::LAYTYP(k);
    if (slice == 0) return (h0 - h) * s1;
    const float t = top_of(j, i, k);
    const float s2 = lp::SECONDARY_STORAGE(j, i, slice) * r;
    const float snew = h > t ? s1 : s2;
    const float sold = h0 > t ? s1 : s2;
    return (h0 - t) * sold + (t - h) * snew;
  });
}

void GWF2LPF7BUDGETCH(int KSTP, int KPER, int IGRID) {
  SGWF2LPF7SETPTRS(IGRID);
  // The same held_head is used here and for the face flows, so both budgets apply the limit on
  // downward flow that formulate put into the equations.
  flow_shared::conductance_constant_head_budget(KSTP, KPER, lp::CBC_UNIT, flow_shared::RateListing::Wide, held_head);
}

void GWF2LPF7BUDGETFLOW(int KSTP, int KPER, int IDIR, int /*IBDRET*/, int /*IC1*/, int /*IC2*/, int /*IR1*/,
                        int /*IR2*/, int /*IL1*/, int /*IL2*/, int IGRID) {
  SGWF2LPF7SETPTRS(IGRID);
  flow_shared::conductance_face_budget(KSTP, KPER, IDIR, lp::CBC_UNIT, held_head);
}

// Transmissivities along rows and columns and the vertical conductivity of a multi-node well's
// cell: a convertible cell's saturated thickness follows the head (none when the cell is dry).
void MNW2_PROPS_LPF(int, int IGRID) {
  mnw2_load_node_properties(IGRID, [](int j, int i, int k, double& tx, double& ty, double& kz) {
    namespace pb = lpf_property_block;
    const double top = gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1), bot = gb::BOTELEV(j, i, gb::LBOTIDX(k));
    const double h = gb::HNEW(j, i, k);
    // The squared difference must be below 1.0e-25, so the head has to lie within about 3e-13 of
    // the dry value; in practice this recognises cells to which HDRYVAL was assigned.
    const bool dry = (h - gb::HDRYVAL) * (h - gb::HDRYVAL) < 1.0e-25;
    // HANI is kept only for the layers whose CHANI was read as 0 or below (CHANI = minus its slice).
    const double a = pb::CHANI(k) > 0.0f ? pb::CHANI(k) : pb::HANI(j, i, static_cast<int>(-pb::CHANI(k)));
    if (gb::LAYTRANHD(k) != 0) {
      // A head above the top adds no thickness. A head below the bottom makes b negative, and the
      // test on tx that follows turns the result into 0.
      const double b = dry ? 0.0 : std::min(top, h) - bot;
      tx = pb::HK(j, i, k) * b;
      if (tx < 1.0e-25) tx = 0.0;
    } else {
      tx = pb::HK(j, i, k) * (top - bot);
    }
    ty = a * tx;
    // With a single layer there is no vertical flow between layers, so the vertical conductivity
    // is passed as 0.
    if (gb::NLAY == 1)
      kz = 0.0;
    else
      kz = pb::LAYVKA(k) != 0 ? static_cast<double>(pb::HK(j, i, k) / pb::VKA(j, i, k)) : pb::VKA(j, i, k);
  });
}
