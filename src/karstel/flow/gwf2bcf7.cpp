// Block-centred flow package: reader, vertical conductances and cell elimination, the four
// interblock means, drying and rewetting of convertible layers, storage terms, vertical flow
// correction and budget terms. Arrays and conductances are single precision; heads are double.
#include "karstel/flow/gwf2bcf7.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/framework/utl7.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace bp = bcf_property_block;
using flow_shared::ConversionStyle;

namespace {

constexpr const char* PACKAGE = "BCF";

// A layer's top is the elevation slice just before its own bottom slice, so BOTELEV needs a slice
// ahead of the first layer's bottom.
float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }
// Types 1 and 3 have a transmissivity that follows the head. Type 2 is left out: it keeps a fixed
// transmissivity and changes only its storage coefficient at the layer top, which is why it counts
// in two_storages instead.
bool convertible(int k) { return bp::LAYCON(k) == 1 || bp::LAYCON(k) == 3; }
bool two_storages(int k) { return bp::LAYCON(k) == 2 || bp::LAYCON(k) == 3; }

// Item 1: fixed fields of ten columns, or free format.
void read_item1(int IN) {
  int ios = 0;
  std::string why;
  if (gb::IFREEFMT != 0) {
    plat::ListReader rd(IN);
    rd >> bp::CBC_UNIT >> gb::HDRYVAL >> bp::WETTING_FLAG >> bp::WETTING_FACTOR >> bp::WETTING_INTERVAL >> bp::IHDWET;
    ios = rd.iostat();
  } else {
    plat::FmtReader rd(IN, "(I10,F10.0,I10,F10.0,I10,I10)");
    rd >> bp::CBC_UNIT >> gb::HDRYVAL >> bp::WETTING_FLAG >> bp::WETTING_FACTOR >> bp::WETTING_INTERVAL >> bp::IHDWET;
    ios = rd.iostat();
  }
  if (ios != 0)
    stop_input_value(IN, ios < 0 ? "END OF FILE WHILE READING IBCFCB, HDRY, IWDFLG, WETFCT, IWETIT AND IHDWET"
                                 : "UNREADABLE VALUE IN IBCFCB, HDRY, IWDFLG, WETFCT, IWETIT AND IHDWET");
}

// The codes arrive here still combined, mean code and layer type in one number; GWF2BCF7AR splits
// them afterwards, so convertible and two_storages give wrong answers until that is done.
void read_layer_codes(int IN) {
  int ios = 0;
  if (gb::IFREEFMT != 0) {
    plat::ListReader rd(IN);
    rd.items(bp::LAYCON.data(), gb::NLAY);
    ios = rd.iostat();
  } else {
    plat::FmtReader rd(IN, "(40I2)");
    rd.items(bp::LAYCON.data(), gb::NLAY);
    ios = rd.iostat();
  }
  if (ios != 0)
    stop_input_value(IN, ios < 0 ? "END OF FILE WHILE READING THE LAYER-TYPE CODES"
                                 : "UNREADABLE VALUE IN THE LAYER-TYPE CODES");
}

void convert(std::string_view text, int I, int J, int K, int KITER, int KSTP, int KPER) {
  flow_shared::conversions_add(bp::CELL_CONVERSIONS, ConversionStyle::BlockCentred, text, I, J, K, KITER, KSTP, KPER);
}

// The two conductances of every cell of layer K from the cell values v held in COND_COL: the
// row conductance from v and the next column's value, the column conductance from v and the next
// row's value (each read before it is overwritten). The last column and row get 0.
template <class Mean>
void layer_means(int K, Mean mean) {
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  const float a = bp::COL_ROW_ANISOTROPY(K);
  const ArrayView<float> cr = layer_view(gb::CONDROW, K), cc = layer_view(gb::CONDCOL, K);
  // The ascending sweep is essential because COND_COL is both input and output. Cell c needs the
  // untouched values at c + 1 and c + NCOL, and both lie later in the sweep; run backwards, the
  // means would take finished conductances for cell values.
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const int c = (i - 1) * NCOL + j - 1;
      const float t1 = cc[c];
      // Written as a negated comparison so that a NaN also counts as no flow. Zeroing the cell
      // here does not disturb its left and upper neighbours, which have already read its value.
      if (!(t1 > 0.0f)) {
        cr[c] = 0.0f;
        cc[c] = 0.0f;
        continue;
      }
      cr[c] = j < NCOL ? mean(t1, cc[c + 1], 1.0f, gb::DELC(i), gb::DELR(j), gb::DELR(j + 1), c, c + 1) : 0.0f;
      cc[c] = i < NROW ? mean(t1, cc[c + NCOL], a, gb::DELR(j), gb::DELC(i), gb::DELC(i + 1), c, c + NCOL) : 0.0f;
    }
}

// A value or a denominator that is not positive gives 0.
float guarded(float numerator, float denominator) {
  return denominator > 0.0f ? numerator / denominator : 0.0f;
}

}  // namespace

// There is one set of package data, not one per grid. Saving records which grid number owns it,
// and SGWF2BCF7SETPTRS merely checks that number and stops on a mismatch; it switches nothing.
void SGWF2BCF7SAVEPTRS(int IGRID) { bp::SAVED_GRID = IGRID; }

void SGWF2BCF7SETPTRS(int IGRID) {
  if (IGRID != bp::SAVED_GRID) USTOPMSG("THE BCF PACKAGE HAS NOT BEEN SET UP FOR GRID " + std::to_string(IGRID));
}

void GWF2BCF7DEALLOC(int IGRID) {
  if (IGRID == bp::SAVED_GRID) reset_bcf_property_block();
}

// Harmonic mean: 2 T1 T2 W / (T1 L2 + T2 L1) (times the anisotropy along columns).
void SGWF2BCF7HARMEAN(int K) {
  // With T1 = 10, T2 = 30 and W, L1 and L2 all 100, this gives 60000 / 4000 = 15. It works on
  // transmissivities, so layer K of COND_COL must hold those on entry and not conductances from an
  // earlier call.
  layer_means(K, [](float t1, float t2, float a, float w, float l1, float l2, int, int) {
    if (!(t2 > 0.0f)) return 0.0f;
    return guarded(2.0f * a * t1 * t2 * w, t1 * l2 + t2 * l1);
  });
}

// Arithmetic mean: (T1 + T2) W / (L1 + L2).
void SGWF2BCF7ARIMEAN(int K) {
  // The test on t2 matters here: without it, T1 = 10 beside a dry or inactive cell of T2 = 0 would
  // still give half of T1 as a conductance and let water into that cell.
  layer_means(K, [](float t1, float t2, float a, float w, float l1, float l2, int, int) {
    if (!(t2 > 0.0f)) return 0.0f;
    return guarded(a * (t1 + t2) * w, l1 + l2);
  });
}

// Logarithmic mean: 2 M W / (L1 + L2).
void SGWF2BCF7LOGMEAN(int K) {
  layer_means(K, [](float t1, float t2, float a, float w, float l1, float l2, int, int) {
    if (!(t2 > 0.0f)) return 0.0f;
    return guarded(2.0f * a * flow_shared::log_mean(t1, t2) * w, l1 + l2);
  });
}

// Unconfined mean: (B1 + B2) M W / (L1 + L2), M the logarithmic mean of the conductivities and
// B1, B2 the saturated thicknesses held in BUFF.
void SGWF2BCF7UNCMEAN(int K) {
  // BUFF must hold this layer's thicknesses from the sweep of SGWF2BCF7WETDRY just before, and
  // COND_COL plain conductivities. With thicknesses 4 and 6, M = 5 and all widths and lengths 100,
  // the result is 10 * 5 * 100 / 200 = 25.
  const ArrayView<const float> thick = layer_view(std::as_const(gb::BUFF), K);
  layer_means(K, [thick](float t1, float t2, float a, float w, float l1, float l2, int c1, int c2) {
    if (!(t2 > 0.0f)) return 0.0f;
    const float b = thick[c1] + thick[c2];
    return guarded(a * b * flow_shared::log_mean(t1, t2) * w, l1 + l2);
  });
}

void GWF2BCF7AR(int IN, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  bp::LAYCON.allocate(1, NLAY, 0);
  bp::INTERBLOCK_T_CODE.allocate(1, NLAY, 0);
  UWRITEFMT(IOUT, "(1X,/,1X,'BCF -- BLOCK-CENTERED FLOW PACKAGE, VERSION 7',', 5/2/2005')");
  plat::wfmt(IOUT, "(9X,'INPUT READ FROM UNIT',I3)", IN);

  read_item1(IN);
  if (gb::ITRANSIENT == 0) {
    bp::STEADY_RUN_FLAG = 1;
    UWRITEFMT(IOUT, "(1X,'STEADY-STATE SIMULATION')");
  } else {
    bp::STEADY_RUN_FLAG = 0;
    UWRITEFMT(IOUT, "(1X,'TRANSIENT SIMULATION')");
  }
  if (bp::CBC_UNIT > 0) {
    plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT',I3)", bp::CBC_UNIT);
  } else if (bp::CBC_UNIT < 0) {
    UWRITEFMT(IOUT, "(1X,'CONSTANT-HEAD CELL-BY-CELL FLOWS WILL BE PRINTED',' WHEN ICBCFL IS NOT 0')");
  }
  flow_shared::check_budget_unit(bp::CBC_UNIT, PACKAGE);
  plat::wfmt(IOUT, "(1X,'HEAD AT CELLS THAT CONVERT TO DRY=',G13.5)", gb::HDRYVAL);
  if (bp::WETTING_FLAG != 0) {
    UWRITEFMT(IOUT, "(1X,'WETTING CAPABILITY IS ACTIVE')");
    if (bp::WETTING_INTERVAL < 1) bp::WETTING_INTERVAL = 1;
    plat::wfmt(IOUT, "(1X,'WETTING FACTOR=',F10.5,'     WETTING ITERATION INTERVAL=',I4)", bp::WETTING_FACTOR,
               bp::WETTING_INTERVAL);
    plat::wfmt(IOUT, "(1X,'FLAG THAT SPECIFIES THE EQUATION TO USE FOR HEAD',' AT WETTED CELLS=',I4)", bp::IHDWET);
  } else {
    UWRITEFMT(IOUT, "(1X,'WETTING CAPABILITY IS NOT ACTIVE')");
  }

  read_layer_codes(IN);
  UWRITEFMT(IOUT, "(1X,/,6X,'LAYER  LAYER-TYPE CODE     INTERBLOCK T',/,6X,44('-'))");
  static constexpr const char* names[4] = {"HARMONIC    ", "ARITHMETIC  ", "LOGARITHMIC ", "*UNCONFINED*"};
  int kt = 0, kb = 0;
  for (int k = 1; k <= NLAY; ++k) {
    int n = bp::LAYCON(k);
    // The unconfined mean needs thicknesses that are computed for types 1 and 3 only. Types 0 and
    // 2 asking for it therefore get the logarithmic mean: 30 becomes 20 (type 0) and 32 becomes 22
    // (type 2).
    if (n == 30 || n == 32) n -= 10;
    // The tens digit picks the mean and the units digit the layer type: 13 splits into 10 and 3.
    // The range check must come before the listing line below, which uses the code as an index
    // into four names. A code such as -5 passes here as 0 and is caught by the type check.
    bp::INTERBLOCK_T_CODE(k) = (n / 10) * 10;
    if (bp::INTERBLOCK_T_CODE(k) < 0 || bp::INTERBLOCK_T_CODE(k) > 30) {
      plat::wfmt(IOUT, "(1X,'INVALID INTERBLOCK T CODE:',I4)", bp::INTERBLOCK_T_CODE(k));
      flow_shared::flow_stop(PACKAGE);
    }
    bp::LAYCON(k) = n - bp::INTERBLOCK_T_CODE(k);
    plat::wfmt(IOUT, "(1X,I9,I13,I11,' -- ',A)", k, bp::LAYCON(k), bp::INTERBLOCK_T_CODE(k),
               names[bp::INTERBLOCK_T_CODE(k) / 10]);
    if (bp::LAYCON(k) < 0 || bp::LAYCON(k) > 3) {
      plat::wfmt(IOUT, "(1X,'INVALID LAYER TYPE:',I4)", bp::LAYCON(k));
      flow_shared::flow_stop(PACKAGE);
    }
    gb::LAYTRANHD(k) = convertible(k) ? 1 : 0;
    gb::LAYSTORHD(k) = two_storages(k) ? 1 : 0;
    // Type 1 has no cap on its thickness at a top elevation and no limit on inflow from above, so
    // it fits only a layer with nothing over it.
    if (bp::LAYCON(k) == 1 && k != 1) {
      UWRITEFMT(IOUT, "(1X,/,1X,'LAYER TYPE 1 IS ONLY ALLOWED IN TOP LAYER')");
      flow_shared::flow_stop(PACKAGE);
    }
    if (convertible(k)) ++kt;
    if (two_storages(k)) ++kb;
  }

  const bool transient = bp::STEADY_RUN_FLAG == 0;
  const bool wetting = bp::WETTING_FLAG != 0;
  allocate_for_file(IN, "BCF PROPERTY ARRAYS", [&] {
    // An array the run does not need still gets a single element, so it counts as allocated. Code
    // that reads these arrays must therefore test the extents or the run options, as grid_slice
    // does, and not allocation alone.
    auto shape = [&](plat::Array3<float>& a, bool full, int slices) {
      if (full && slices >= 1) {
        a.allocate(1, NCOL, 1, NROW, 1, slices, 0.0f);
      } else {
        a.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      }
    };
    shape(bp::PRIMARY_STORAGE, transient, NLAY);
    shape(bp::SECONDARY_STORAGE, transient, kb);
    bp::COL_ROW_ANISOTROPY.allocate(1, NLAY, 0.0f);
    shape(bp::HYD_COND_ROWS, true, kt);
    shape(bp::WETDRY, wetting, kt);
    shape(bp::COND_VERT_WET, wetting, NLAY - 1);
  });

  UREAD1DREAL(array_view(bp::COL_ROW_ANISOTROPY), "COLUMN TO ROW ANISOTROPY", NLAY, IN, IOUT);
  for (int k = 1; k <= NLAY; ++k) {
    if (bp::COL_ROW_ANISOTROPY(k) < 0.0f) {
      plat::wfmt(IOUT,
                 "(1X,/,1X,'NEGATIVE COLUMN TO ROW ANISOTROPY',1PG13.5,' FOR LAYER',I4,/,1X,"
                 "'VALUES OF THIS ARRAY MUST NOT BE NEGATIVE -- STOP EXECUTION (GWF2BCF7AR)')",
                 bp::COL_ROW_ANISOTROPY(k), k);
      flow_shared::flow_stop(PACKAGE);
    }
  }
  // Conductivity, wetting and secondary storage arrays hold slices only for the layers that need
  // them, numbered in layer order. For types 1, 0, 3, layer 3 has conductivity slice 2 but
  // secondary storage slice 1. Later loops recount the same way, so the counting rule must stay
  // identical everywhere.
  int nt = 0, nb = 0;
  for (int k = 1; k <= NLAY; ++k) {
    if (transient)
      UREAD2DREAL(layer_view(bp::PRIMARY_STORAGE, k), "    PRIMARY STORAGE COEF", NROW, NCOL, k, IN, IOUT);
    // A fixed transmissivity goes straight into COND_COL, where SGWF2BCF7INIT turns it into
    // conductances once. A convertible layer's conductivity is kept apart because it is multiplied
    // by a new saturated thickness at each iteration. The reads follow the order of the input
    // file, so moving one would misread all that follow.
    if (!convertible(k)) {
      UREAD2DREAL(layer_view(gb::CONDCOL, k), "    TRANSMIS. ALONG ROWS", NROW, NCOL, k, IN, IOUT);
      flow_shared::refuse_negative(layer_view(gb::CONDCOL, k), "    TRANSMIS. ALONG ROWS", k, PACKAGE, "GWF2BCF7AR");
    } else {
      ++nt;
      UREAD2DREAL(layer_view(bp::HYD_COND_ROWS, nt), "   HYD. COND. ALONG ROWS", NROW, NCOL, k, IN, IOUT);
      flow_shared::refuse_negative(layer_view(bp::HYD_COND_ROWS, nt), "   HYD. COND. ALONG ROWS", k, PACKAGE,
                                   "GWF2BCF7AR");
    }
    if (k < NLAY) {
      UREAD2DREAL(layer_view(gb::CONDVERT, k), "VERT HYD COND /THICKNESS", NROW, NCOL, k, IN, IOUT);
      flow_shared::refuse_negative(layer_view(gb::CONDVERT, k), "VERT HYD COND /THICKNESS", k, PACKAGE, "GWF2BCF7AR");
    }
    if (transient && two_storages(k)) {
      ++nb;
      UREAD2DREAL(layer_view(bp::SECONDARY_STORAGE, nb), "  SECONDARY STORAGE COEF", NROW, NCOL, k, IN, IOUT);
    }
    if (wetting && convertible(k))
      UREAD2DREAL(layer_view(bp::WETDRY, nt), "        WETDRY PARAMETER", NROW, NCOL, k, IN, IOUT);
  }

  SGWF2BCF7INIT(bp::STEADY_RUN_FLAG);
  SGWF2BCF7SAVEPTRS(IGRID);
}

// Converts the input arrays in place and must run once per reading of them: a second call would
// multiply leakances and storage coefficients by the cell area again.
void SGWF2BCF7INIT(int STEADY) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const bool wetting = bp::WETTING_FLAG != 0;
  if (NLAY > 1) {
    for (int k = 1; k < NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) gb::CONDVERT(j, i, k) = gb::DELC(i) * gb::CONDVERT(j, i, k) * gb::DELR(j);
    // The copy has to be taken before the next loop clears the conductances around inactive cells.
    // It is the source from which SGWF2BCF7WETDRY restores the vertical connections of a cell that
    // becomes wet.
    if (wetting)
      for (int k = 1; k < NLAY; ++k)
        for (int i = 1; i <= NROW; ++i)
          for (int j = 1; j <= NCOL; ++j) bp::COND_VERT_WET(j, i, k) = gb::CONDVERT(j, i, k);
  }
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (gb::IBOUND(j, i, k) != 0) continue;
        if (k < NLAY) gb::CONDVERT(j, i, k) = 0.0f;
        if (k > 1) gb::CONDVERT(j, i, k - 1) = 0.0f;
        gb::CONDCOL(j, i, k) = 0.0f;
      }

  int kt = 0;
  for (int k = 1; k <= NLAY; ++k) {
    const bool conv = convertible(k);
    if (conv) ++kt;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        bool eliminate = false;
        if (conv) {
          // A cell that may rewet is judged by the saved vertical conductances and regardless of
          // IBOUND, since it can be inactive now and join later. Other cells are tested only while
          // active. The vertical conductances of an eliminated cell are already 0, so none has to
          // be cleared here.
          if (wetting && bp::WETDRY(j, i, kt) != 0.0f) {
            eliminate = (k == NLAY || bp::COND_VERT_WET(j, i, k) == 0.0f) &&
                        (k == 1 || bp::COND_VERT_WET(j, i, k - 1) == 0.0f);
          } else {
            eliminate = gb::IBOUND(j, i, k) != 0 && (k == NLAY || gb::CONDVERT(j, i, k) == 0.0f) &&
                        (k == 1 || gb::CONDVERT(j, i, k - 1) == 0.0f);
          }
          eliminate = eliminate && bp::HYD_COND_ROWS(j, i, kt) == 0.0f;
        } else {
          eliminate = gb::IBOUND(j, i, k) != 0 && gb::CONDCOL(j, i, k) == 0.0f &&
                      (k == NLAY || gb::CONDVERT(j, i, k) == 0.0f) && (k == 1 || gb::CONDVERT(j, i, k - 1) == 0.0f);
        }
        if (!eliminate) continue;
        gb::IBOUND(j, i, k) = 0;
        gb::HNEW(j, i, k) = gb::HNOFLO;
        // Without this the cell could be brought back by the wetting test although nothing
        // connects it to the grid.
        if (conv && wetting) bp::WETDRY(j, i, kt) = 0.0f;
        plat::wfmt(IOUT, "(1X,'NODE (LAYER,ROW,COL)',3I4,' ELIMINATED BECAUSE ALL CONDUCTANCES TO NODE ARE 0')", k, i,
                   j);
      }
  }

  // Convertible layers are skipped because their means depend on the heads and are formed at each
  // iteration. The default case stands for code 20 alone: code 30 survives the reader only for
  // types 1 and 3.
  for (int k = 1; k <= NLAY; ++k) {
    if (convertible(k)) continue;
    switch (bp::INTERBLOCK_T_CODE(k)) {
      case 0: SGWF2BCF7HARMEAN(k); break;
      case 10: SGWF2BCF7ARIMEAN(k); break;
      default: SGWF2BCF7LOGMEAN(k); break;
    }
  }

  // In a steady run the storage arrays have a single element, so the loops below would index
  // outside them.
  if (STEADY != 0) return;
  int kb = 0;
  for (int k = 1; k <= NLAY; ++k) {
    const bool two = two_storages(k);
    if (two) ++kb;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        // From here on the arrays hold storage capacities, coefficient times area: 0.0001 in a
        // cell of 100 by 50 becomes 0.5. The specific-yield functions rely on this, and
        // flow_cell_specific_yield divides the area out again.
        bp::PRIMARY_STORAGE(j, i, k) = gb::DELC(i) * bp::PRIMARY_STORAGE(j, i, k) * gb::DELR(j);
        if (two) bp::SECONDARY_STORAGE(j, i, kb) = gb::DELC(i) * bp::SECONDARY_STORAGE(j, i, kb) * gb::DELR(j);
      }
  }
}

// Updates one convertible layer: wets or dries its cells, leaves conductivity times thickness in
// COND_COL (conductivity alone, with thickness in BUFF, for the unconfined mean), then forms the
// face conductances. KC must be the layer's position among the convertible layers, since it
// selects the conductivity and wetting slices.
void SGWF2BCF7WETDRY(int K, int KC, int KITER, int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const bool wetting = bp::WETTING_FLAG != 0;
  const bool try_wet = wetting && flow_shared::wetting_due(KITER, bp::WETTING_INTERVAL);
  const bool unconfined = bp::INTERBLOCK_T_CODE(K) == 30;
  const bool limited = bp::LAYCON(K) == 3;
  flow_shared::conversions_start(bp::CELL_CONVERSIONS);
  // The layer's cells, column fastest.
  const ArrayView<const double> hnew = layer_view(std::as_const(gb::HNEW), K);
  const ArrayView<const float> bottom = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(K));
  const ArrayView<const float> top_view = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(K) - 1);
  const ArrayView<const float> hy = layer_view(std::as_const(bp::HYD_COND_ROWS), KC);
  const ArrayView<float> cc = layer_view(gb::CONDCOL, K), buff = layer_view(gb::BUFF, K);
  // Tells whether a neighbour can wet the cell: it must be active with variable head, and its head
  // must reach the threshold. Left and upper neighbours were visited earlier in this sweep, so one
  // marked as just wetted is refused; otherwise wetting could run across the whole layer in one
  // iteration.
  auto source = [](int j, int i, int k, float level, bool skip_marked, float& h) {
    const int ib = gb::IBOUND(j, i, k);
    if (ib <= 0 || (skip_marked && ib == flow_shared::REWET_MARK)) return false;
    h = static_cast<float>(gb::HNEW(j, i, k));
    return h >= level;
  };
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      if (gb::IBOUND(j, i, K) == 0) {
        const float w = try_wet ? bp::WETDRY(j, i, KC) : 0.0f;
        bool wet = false;
        float h = 0.0f;
        float bot = 0.0f;
        if (w != 0.0f) {
          bot = bottom_of(j, i, K);
          const float turnon = bot + std::fabs(w);
          // The sign of the wetting value chooses the sources: negative allows the cell below
          // only, positive also the four side neighbours. With bottom 10 and value -0.5, the head
          // below must reach 10.5. Evaluation stops at the first success, so h keeps the head of
          // the neighbour that did the wetting.
          wet = K < NLAY && source(j, i, K + 1, turnon, false, h);
          if (!wet && w > 0.0f)
            wet = (j > 1 && source(j - 1, i, K, turnon, true, h)) || (j < NCOL && source(j + 1, i, K, turnon, false, h)) ||
                  (i > 1 && source(j, i - 1, K, turnon, true, h)) || (i < NROW && source(j, i + 1, K, turnon, false, h));
        }
        if (!wet) {
          // COND_COL still holds a conductance from the previous iteration, so it has to be
          // cleared before the means read it as a cell value.
          gb::CONDCOL(j, i, K) = 0.0f;
          if (unconfined) gb::BUFF(j, i, K) = 0.0f;
          continue;
        }
        // With bottom 10, neighbour head 13 and factor 0.5, the first equation starts the cell at
        // 11.5. The second ignores the neighbour: with a wetting value of 2 it gives 11.
        const float wet_head =
            bp::IHDWET == 0 ? bot + bp::WETTING_FACTOR * (h - bot) : bot + bp::WETTING_FACTOR * std::fabs(w);
        gb::HNEW(j, i, K) = wet_head;
        // Only links to neighbours that are active are restored; a link to an inactive cell would
        // carry flow across a no-flow boundary.
        if (K < NLAY && gb::IBOUND(j, i, K + 1) != 0) gb::CONDVERT(j, i, K) = bp::COND_VERT_WET(j, i, K);
        if (K > 1 && gb::IBOUND(j, i, K - 1) != 0) gb::CONDVERT(j, i, K - 1) = bp::COND_VERT_WET(j, i, K - 1);
        gb::IBOUND(j, i, K) = flow_shared::REWET_MARK;
        convert("WET", i, j, K, KITER, KSTP, KPER);
      }
      const int c = (i - 1) * NCOL + j - 1;
      double hd = hnew[c];
      const double bot = bottom[c];
      // Type 3 is full once the head passes its top: with head 25, top 20 and bottom 10 the
      // thickness is 10, not 15. Type 1 skips this and uses the full head.
      if (limited) {
        const double top = top_view[c];
        if (top < bot) {
          plat::wfmt(IOUT, "(1X,'Negative cell thickness at (Layer,row,col)',I4,',',I4,',',I4)", K, i, j);
          flow_shared::flow_stop(PACKAGE);
        }
        hd = std::min(hd, top);
      }
      const float thick = static_cast<float>(hd - bot);
      if (thick > 0.0f) {
        // Conductivity and thickness stay separate for the unconfined mean, which averages each in
        // its own way; the other means work on their product.
        if (unconfined) {
          cc[c] = hy[c];
          buff[c] = thick;
        } else {
          cc[c] = hy[c] * thick;
        }
        continue;
      }
      convert("DRY", i, j, K, KITER, KSTP, KPER);
      gb::HNEW(j, i, K) = gb::HDRYVAL;
      gb::CONDCOL(j, i, K) = 0.0f;
      // A constant-head cell cannot drop out of the solution, so the run ends. The message uses
      // the local head because HNEW was overwritten just above; for type 3 that local head is
      // already capped at the top.
      if (gb::IBOUND(j, i, K) < 0) {
        plat::write_line(IOUT, " ");
        UWRITEFMT(IOUT, "(1X,'CONSTANT-HEAD CELL WENT DRY',' -- SIMULATION ABORTED')");
        plat::wfmt(IOUT,
                   "(1X,'LAYER=',I2,'   ROW=',I3,'   COLUMN=',I3,'   ITERATION=',I3,'   TIME STEP=',I3,"
                   "'   STRESS PERIOD=',I3)",
                   K, i, j, KITER, KSTP, KPER);
        plat::wlist(IOUT, bot, hd);
        flow_shared::flow_stop(PACKAGE);
      }
      gb::IBOUND(j, i, K) = 0;
      // Together with the zero in COND_COL, which makes the side conductances 0 in the means, this
      // cuts the dry cell off on all faces.
      if (K < NLAY) gb::CONDVERT(j, i, K) = 0.0f;
      if (K > 1) gb::CONDVERT(j, i, K - 1) = 0.0f;
    }
  flow_shared::conversions_flush(bp::CELL_CONVERSIONS, ConversionStyle::BlockCentred, K, KITER, KSTP, KPER);
  // The mark is meant for one sweep. Left in place, it would keep the cell from wetting its right
  // and lower neighbours in later iterations too.
  if (wetting)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (gb::IBOUND(j, i, K) == flow_shared::REWET_MARK) gb::IBOUND(j, i, K) = 1;
  // The means come after the complete sweep because each cell needs the new values of its right
  // and lower neighbours.
  switch (bp::INTERBLOCK_T_CODE(K)) {
    case 0: SGWF2BCF7HARMEAN(K); break;
    case 10: SGWF2BCF7ARIMEAN(K); break;
    case 20: SGWF2BCF7LOGMEAN(K); break;
    default: SGWF2BCF7UNCMEAN(K); break;
  }
}

void GWF2BCF7AD(int KPER, int IGRID) {
  SGWF2BCF7SETPTRS(IGRID);
  if (bp::WETTING_FLAG == 0 || gb::ISTEADY(KPER) != 0) return;
  int kt = 0;
  for (int k = 1; k <= gb::NLAY; ++k) {
    if (!convertible(k)) continue;
    ++kt;
    // A dry cell's old head is no real water level. Setting it to the bottom makes a cell that
    // rewets during the step take up storage from empty.
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::IBOUND(j, i, k) == 0 && bp::WETDRY(j, i, kt) != 0.0f) gb::HPREV(j, i, k) = bottom_of(j, i, k);
  }
}

void GWF2BCF7FORMULATE(int KITER, int KSTP, int KPER, int IGRID) {
  SGWF2BCF7SETPTRS(IGRID);
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const bool transient = gb::ISTEADY(KPER) == 0;
  if (transient) bp::RECIP_DELT = 1.0f / gb::DELT;
  int kc = 0;
  // Wetting and drying come first since they change IBOUND, heads and vertical conductances, which
  // the storage terms and corrections below depend on. Going from the top layer down means that
  // the layer below still has its state from before this pass when it is tested as a wetting
  // source.
  for (int k = 1; k <= NLAY; ++k)
    if (convertible(k)) SGWF2BCF7WETDRY(k, ++kc, KITER, KSTP, KPER);

  if (transient) {
    const float r = bp::RECIP_DELT;
    int kb = 0;
    for (int k = 1; k <= NLAY; ++k) {
      const bool two = two_storages(k);
      if (two) ++kb;
      const ArrayView<const int> ibound = layer_view(std::as_const(gb::IBOUND), k);
      const ArrayView<const double> hnew = layer_view(std::as_const(gb::HNEW), k);
      const ArrayView<const float> hprev = layer_view(std::as_const(gb::HPREV), k);
      const ArrayView<const float> ps = layer_view(std::as_const(bp::PRIMARY_STORAGE), k);
      // For a layer with one storage coefficient, slice 1 is a placeholder that the loop does not
      // read.
      const ArrayView<const float> sec = layer_view(std::as_const(bp::SECONDARY_STORAGE), two ? kb : 1);
      const ArrayView<const float> top = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k) - 1);
      const ArrayView<double> hcoef = layer_view(gb::HCOEF, k), rhs = layer_view(gb::RHSIDE, k);
      for (int c = 0; c < NCOL * NROW; ++c) {
        if (ibound[c] <= 0) continue;
        const float hold = hprev[c];
        if (!two) {
          const float rho = ps[c] * r;
          hcoef[c] -= rho;
          rhs[c] -= rho * hold;
          continue;
        }
        const float t = top[c];
        const float sp = ps[c] * r;
        const float ss = sec[c] * r;
        // The old and new heads choose their coefficients separately, so a step that crosses the
        // top is split there. With top 20, old head 22, new head 19, sp = 1 and ss = 100, the
        // release is 1 * 2 + 100 * 1 = 102.
        const float sn = static_cast<float>(hnew[c]) > t ? sp : ss;
        const float so = hold > t ? sp : ss;
        hcoef[c] -= sn;
        rhs[c] -= so * (hold - t);
        rhs[c] -= sn * t;
      }
    }
  }

  for (int k = 1; k <= NLAY; ++k) {
    const ArrayView<const int> ibound = layer_view(std::as_const(gb::IBOUND), k);
    const ArrayView<double> rhs = layer_view(gb::RHSIDE, k);
    // Once the head falls below the layer's top, inflow from above depends on the top and not on
    // the head. With conductance 2, upper head 30, top 20 and head 15, the matrix gives 2 * 15 =
    // 30; adding 2 * 5 = 10 to the right-hand side leaves the proper 20.
    if (k > 1 && two_storages(k)) {
      const ArrayView<const float> top = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k) - 1);
      const ArrayView<const double> hnew = layer_view(std::as_const(gb::HNEW), k);
      const ArrayView<const float> cv = layer_view(std::as_const(gb::CONDVERT), k - 1);
      for (int c = 0; c < NCOL * NROW; ++c) {
        if (ibound[c] <= 0) continue;
        const float h = static_cast<float>(hnew[c]);
        if (h < top[c]) rhs[c] += cv[c] * (top[c] - h);
      }
    }
    // The same correction with opposite sign for the cell that loses the water, so both sides
    // agree on the flow. The lower cell's IBOUND is not tested: a dry or inactive one drops out
    // because its vertical conductance is 0.
    if (k < NLAY && two_storages(k + 1)) {
      const ArrayView<const float> top = layer_view(std::as_const(gb::BOTELEV), gb::LBOTIDX(k + 1) - 1);
      const ArrayView<const double> hnew = layer_view(std::as_const(gb::HNEW), k + 1);
      const ArrayView<const float> cv = layer_view(std::as_const(gb::CONDVERT), k);
      for (int c = 0; c < NCOL * NROW; ++c) {
        if (ibound[c] <= 0) continue;
        const float h = static_cast<float>(hnew[c]);
        if (h < top[c]) rhs[c] -= cv[c] * (top[c] - h);
      }
    }
  }
}

// ---- Budget terms ----

namespace {

// Head used for the flow into cell (j, i, k) of a layer of type 2 or 3 from the cell above: its
// top while the head is below the top.
double held_head(int j, int i, int k) {
  // Repeats the limit that GWF2BCF7FORMULATE puts on the right-hand side. Both must change
  // together, or the reported vertical flows no longer match the solved equations.
  const double h = gb::HNEW(j, i, k);
  if (two_storages(k)) {
    const float top = top_of(j, i, k);
    if (top > static_cast<float>(h)) return top;
  }
  return h;
}

}  // namespace

void GWF2BCF7BUDGETSTOR(int KSTP, int KPER, int IGRID) {
  SGWF2BCF7SETPTRS(IGRID);
  const float r = 1.0f / gb::DELT;
  // Slice of SECONDARY_STORAGE of each layer of type 2 or 3.
  std::vector<int> slice(static_cast<std::size_t>(gb::NLAY) + 1, 0);
  int n = 0;
  // Indexed by layer number, with 0 meaning that the layer has a single storage coefficient.
  for (int k = 1; k <= gb::NLAY; ++k)
    if (two_storages(k)) slice[static_cast<std::size_t>(k)] = ++n;
  flow_shared::storage_budget(KSTP, KPER, bp::CBC_UNIT, [r, &slice](int j, int i, int k) {
    const float h = static_cast<float>(gb::HNEW(j, i, k));
    const float h0 = gb::HPREV(j, i, k);
    const int s = slice[static_cast<std::size_t>(k)];
    if (s == 0) return (h0 - h) * (bp::PRIMARY_STORAGE(j, i, k) * r);
    const float t = top_of(j, i, k);
    const float s1 = bp::PRIMARY_STORAGE(j, i, k) * r;
    const float s2 = bp::SECONDARY_STORAGE(j, i, s) * r;
    const float snew = h > t ? s1 : s2;
    const float sold = h0 > t ? s1 : s2;
    // Split at the top exactly as in the formulation, so the budget closes. Positive means water
    // released from storage.
    return (t - h) * snew + (h0 - t) * sold;
  });
}

void GWF2BCF7BUDGETCH(int KSTP, int KPER, int IGRID) {
  SGWF2BCF7SETPTRS(IGRID);
  flow_shared::conductance_constant_head_budget(KSTP, KPER, bp::CBC_UNIT, flow_shared::RateListing::Narrow, held_head);
}

void GWF2BCF7BUDGETFLOW(int KSTP, int KPER, int IDIR, int /*IBDRET*/, int /*IC1*/, int /*IC2*/, int /*IR1*/,
                        int /*IR2*/, int /*IL1*/, int /*IL2*/, int IGRID) {
  SGWF2BCF7SETPTRS(IGRID);
  flow_shared::conductance_face_budget(KSTP, KPER, IDIR, bp::CBC_UNIT, held_head);
}

// Transmissivities along rows and columns and the vertical conductivity of a multi-node well's
// cell. A convertible cell's transmissivity follows the head; a confined cell's is recovered from
// the harmonic-mean face conductances the package formed, face values below the well package's
// tolerance being replaced by the opposite face's.
void MNW2_PROPS_BCF(int, int IGRID) {
  mnw2_load_node_properties(IGRID, [](int j, int i, int k, double& tx, double& ty, double& kz) {
    namespace bp = bcf_property_block;
    const double s = mnw2_well_data::HCLOSEMNW;
    const double top = gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1), bot = gb::BOTELEV(j, i, gb::LBOTIDX(k));
    const double h = gb::HNEW(j, i, k);
    // A dry cell is recognised by its head equalling HDRYVAL. It needs its own test because that
    // value may lie above the bottom and would then look like a saturated thickness.
    const bool dry = (h - gb::HDRYVAL) * (h - gb::HDRYVAL) < 1.0e-25;
    if (gb::LAYTRANHD(k) != 0) {
      double b = bp::LAYCON(k) == 3 ? std::min(top, h) - bot : h - bot;
      if (dry) b = 0.0;
      // Must count as GWF2BCF7AR does when it fills the conductivity slices.
      int slice = 0;  // the layer's position among the layers of type 1 or 3
      for (int l = 1; l <= k; ++l)
        if (bp::LAYCON(l) == 1 || bp::LAYCON(l) == 3) ++slice;
      tx = bp::HYD_COND_ROWS(j, i, slice) * b;
      if (tx < 1.0e-25) tx = 0.0;
      ty = bp::COL_ROW_ANISOTROPY(k) * tx;
    } else {
      const int nc = gb::NCOL, nr = gb::NROW;
      // Conductance times the distance between centres, divided below by the face width, gives
      // back a transmissivity: 15 with cells of 100 by 100 gives 15. Entry j belongs to the face
      // towards j + 1, so the left face is read from j - 1.
      double tr = j < nc ? gb::CONDROW(j, i, k) * 0.5 * (gb::DELR(j + 1) + gb::DELR(j)) : 0.0;
      double tl = j > 1 ? gb::CONDROW(j - 1, i, k) * 0.5 * (gb::DELR(j - 1) + gb::DELR(j)) : tr;
      if (tr < s) tr = tl;
      if (tl < s) tl = tr;
      double tb = i < nr ? gb::CONDCOL(j, i, k) * 0.5 * (gb::DELC(i + 1) + gb::DELC(i)) : 0.0;
      double tt = i > 1 ? gb::CONDCOL(j, i - 1, k) * 0.5 * (gb::DELC(i - 1) + gb::DELC(i)) : tb;
      if (tb < s) tb = tt;
      if (tt < s) tt = tb;
      tr /= gb::DELC(i);
      tl /= gb::DELC(i);
      tb /= gb::DELR(j);
      tt /= gb::DELR(j);
      // With a single row, or no usable faces along the column, the row values stand in for both
      // directions; the next test does the reverse.
      if (tb < s || nr < 2) {
        tb = tr;
        tt = tl;
      }
      if (tr < s || nc < 2) {
        tr = tb;
        tl = tt;
      }
      // Harmonic mean of the two opposite faces: 15 and 30 give 900 / 45 = 20. The test on the sum
      // avoids dividing by zero.
      tx = tr + tl > s ? 2.0 * tr * tl / (tr + tl) : 0.0;
      ty = tb + tt > s ? 2.0 * tb * tt / (tb + tt) : 0.0;
      if (tx > s && ty < s) ty = tx;
      if (ty > s && tx < s) tx = ty;
    }
    // The vertical value is estimated from the horizontal ones: their geometric mean over the
    // saturated thickness. With tx = 40, ty = 10 and d = 5 it is 20 / 5 = 4; with no saturated
    // thickness it is 0.
    const double d = std::min(top, h) - bot;
    kz = d > 0.0 ? static_cast<double>(static_cast<float>(std::sqrt(tx * ty) / d)) : 0.0;
  });
}
