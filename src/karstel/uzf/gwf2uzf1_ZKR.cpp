// Unsaturated-zone flow package: set-up, stress-period input and the starting wave profile of
// every column. Rates are lengths per time unless named volumes; the column properties are
// single precision, the wave lists double precision.
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "karstel/swr/gwf2swr7.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

namespace {

inline float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
inline float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }

// A fatal input error: the explanation goes to the listing (unless the caller has written it
// there already in the listing's own words), the console line names the input file and the line
// last read.
[[noreturn]] void stop_input(int IN, const std::string& what, bool listed = false) {
  const int IOUT = gb::ILISTUNIT;
  if (!listed && IOUT > 0 && plat::unit_is_open(IOUT)) plat::wfmt(IOUT, "(1X,A)", what);
  std::string msg = "UZF input";
  const std::string name = IN > 0 ? plat::unit_file_name(IN) : std::string();
  if (!name.empty()) msg += " file " + name + " line " + std::to_string(plat::unit_line_number(IN));
  USTOPMSG(msg + ": " + what);
}

// A lake over the column: the cell above the receiving layer K is a lake cell (`above`), and the
// lake's stage stands over that cell's bottom (`covers`).
struct LakeAbove {
  bool above = false, covers = false;
};

inline LakeAbove lake_above(int j, int i, int K, int IUNITLAK) {
  namespace lk = lak_lake_state;
  LakeAbove a;
  if (IUNITLAK <= 0 || K < 2 || !lk::LKARR.allocated()) return a;
  const int n = lk::LKARR(j, i, K - 1);
  if (n < 1 || n > lk::NLAKES) return a;
  a.above = true;
  a.covers = lak_lake_over_cell_bottom(j, i, K - 1) > 0;
  return a;
}

template <class T>
ArrayView<T> whole(plat::Array2<T>& a) {
  return ArrayView<T>(a.data(), static_cast<int>(a.size()));
}

// First layer from the top with IBOUND > 0; 0 when the scan meets a fixed-head cell or the
// bottom of the grid first.
inline int highest_active_layer(int j, int i) {
  for (int k = 1; k <= gb::NLAY; ++k) {
    if (gb::IBOUND(j, i, k) > 0) return k;
    if (gb::IBOUND(j, i, k) < 0) return 0;
  }
  return 0;
}

// The layer that receives the column's water: layer 1 (NUZTOP 1) or |IUZEXTENT| (NUZTOP 2) when
// that cell is active, else the highest active cell (NUZTOP 3); 0 when there is none. The
// formulation and the budget use the same layer, so recharge is booked where it was formulated.
inline int receiving_layer(int j, int i) {
  const int e = std::abs(uz::IUZEXTENT(j, i));
  if (uz::NUZTOP == 3) return highest_active_layer(j, i);
  const int k = uz::NUZTOP == 1 ? 1 : e;
  if (e != 0 && k >= 1 && k <= gb::NLAY && gb::IBOUND(j, i, k) > 0) return k;
  return 0;
}

// A line holding one blank, then the message from the first column.
void blank_then(const std::string& text) {
  const int IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(A)", text);
}

std::string i5(int v) { return plat::sfmt("(I5)", v); }
std::string f12(float v) { return plat::sfmt("(F12.3)", v); }

// The UPW property arrays stand in for LPF's under the Newton solver when they exist.
bool upw_in_use(int IUZKR) { return IUZKR > 0 && upw_property_block::VKA.allocated(); }

// Specific yield of the uppermost active cell K of a column from the flow package in use.
float specific_yield(int j, int i, int K, int ILPF, int IUZKR, int IBCF, int IHUF) {
  const float area = gb::DELR(j) * gb::DELC(i);
  if (ILPF > 0) {
    if (gb::LAYTRANHD(K) < 1) {
      const int IOUT = gb::ILISTUNIT;
      plat::wfmt(IOUT,
                 "(1X,'PROGRAM TERMINATED-LAYTYP IN LPF ','PACKAGE MUST BE GREATER THAN ZERO FOR ',"
                 "'UPPERMOST ACTIVE CELL',/,1X,'SO SPECIFIC YIELD CAN BE USED FOR ','COMPUTING RESIDUAL WATER "
                 "CONTENT-- ','CELL LAYER,ROW,COLUMN: ',3I5)",
                 K, i, j);
      stop_input(0, "THE UPPERMOST ACTIVE LPF LAYER OF A UZF COLUMN MUST BE CONVERTIBLE", true);
    }
    return lpf_property_block::SECONDARY_STORAGE(j, i, lpf_property_block::LAYTYP(K)) / area;
  }
  if (upw_in_use(IUZKR)) {
    float sy = upw_property_block::SY_CAPACITY(j, i, K) / area;
    if (gb::LAYTRANHD(K) == 0) sy /= top_of(j, i, K) - bottom_of(j, i, K);
    return sy;
  }
  if (IBCF > 0) {
    const int type = bcf_property_block::LAYCON(K);
    if (type == 0 || type == 1) return bcf_property_block::PRIMARY_STORAGE(j, i, K) / area;
    int n = 0;
    for (int k = 1; k <= K; ++k)
      if (bcf_property_block::LAYCON(k) == 2 || bcf_property_block::LAYCON(k) == 3) ++n;
    return bcf_property_block::SECONDARY_STORAGE(j, i, n) / area;
  }
  if (IHUF > 0 && huf_unit_properties::HUFSYTOP.allocated()) return huf_unit_properties::HUFSYTOP(j, i);
  return 0.0f;
}

void vksat_off_message(int j, int i) {
  blank_then("SATURATED VERTICAL K FOR CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
             " IS LESS THAN OR EQUAL TO ZERO-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE");
}

// Vertical conductivity of the recharge cell from LPF, else HUF, else UPW.
void vksat_from_flow_package(int ILPF, int IHUF) {
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      int K = 0;
      if (uz::NUZTOP == 3) {
        K = highest_active_layer(j, i);
      } else {
        if (uz::IUZEXTENT(j, i) == 0) continue;
        K = std::abs(uz::IUZEXTENT(j, i));
      }
      if (K < 1 || gb::IBOUND(j, i, K) <= 0) continue;
      const bool lpf = ILPF > 0;
      if (!lpf && IHUF > 0) {
        // HUF: the horizontal conductivity over the last unit's anisotropy ratio, or, without a
        // ratio, the cell's effective vertical conductivity of its units in series.
        namespace hu = huf_unit_properties;
        const float V = hu::NHGU >= 1 ? hu::UNITVANI(hu::NHGU) : 0.0f;
        if (V < 1.0e-15f) {
          if (top_of(j, i, K) - bottom_of(j, i, K) > 1.0e-7f) uz::VKSAT(j, i) = hu::HUFVK(j, i, K);
        } else {
          uz::VKSAT(j, i) = hu::HUFHK(j, i, K) / V;
        }
        if (uz::IUZEXTENT(j, i) != 0 && uz::VKSAT(j, i) < 1.0e-15f) {
          vksat_off_message(j, i);
          uz::IUZEXTENT(j, i) = 0;
        }
        continue;
      }
      if (gb::LAYTRANHD(K) < 1) {
        plat::ListWriter(gb::ILISTUNIT) << "PROGRAM TERMINATED-LAYTYP MUST BE GREATER THAN ZERO WHEN IUZFOPT IS 2";
        stop_input(0, "A UZF COLUMN TAKING ITS VERTICAL CONDUCTIVITY FROM THE FLOW PACKAGE NEEDS A CONVERTIBLE LAYER",
                   true);
      }
      const int layvka = lpf ? lpf_property_block::LAYVKA(K) : upw_property_block::LAYVKA(K);
      const float vka = lpf ? lpf_property_block::VKA(j, i, K) : upw_property_block::VKA(j, i, K);
      const float hk = lpf ? lpf_property_block::HK(j, i, K) : upw_property_block::HK(j, i, K);
      uz::VKSAT(j, i) = layvka == 0 ? vka : hk / vka;
      if (uz::IUZEXTENT(j, i) != 0 && uz::VKSAT(j, i) < 1.0e-15f) {
        vksat_off_message(j, i);
        uz::IUZEXTENT(j, i) = 0;
      }
    }
}

void read_gages(int IN) {
  const int IOUT = gb::ILISTUNIT;
  plat::wfmt(IOUT,
             "(1X,/,'UNSATURATED FLOW RESULTS WILL BE PRINTED TO ','SEPARATE FILES FOR SELECTED MODEL CELLS, AND ',"
             "'TIME STEPS AS DEFINED BY OUTPUT CONTROL PACKAGE ',/,/,'SELECTED MODEL CELLS ARE: ',/,"
             "'    ROW NUMBER  COLUMN NUMBER  OUTPUT UNIT NUMBER  OUTPUT OPTION',/,/)");
  int i = 1;
  while (i <= uz::NUZGAGEREC) {
    int first = 0;
    {
      plat::ListReader rd(IN);
      rd >> first;
      if (!rd.ok()) stop_input(IN, "UNREADABLE UZF GAGE RECORD " + std::to_string(i));
    }
    check_signed_code(IN, first, "GAGE UNIT", "OF UZF GAGE RECORD " + std::to_string(i));
    if (first < 0) {
      uz::IUZGAGE(1, i) = 0;
      uz::IUZGAGE(2, i) = 0;
      uz::IUZGAGE(3, i) = -first;
      uz::IUZGAGE(4, i) = 4;
    } else {
      plat::backspace_unit(IN);
      plat::ListReader rd(IN);
      for (int n = 1; n <= 4; ++n) rd >> uz::IUZGAGE(n, i);
      if (!rd.ok()) stop_input(IN, "UNREADABLE UZF GAGE RECORD " + std::to_string(i));
    }
    if (uz::IUZGAGE(4, i) == 3 && uz::IUZFOPT <= 0) {
      plat::ListWriter(IOUT) << "**WARNING** Printing of water content profiles is not possible when IUZFOPT <= 0.";
      plat::ListWriter(IOUT) << "Removing gage" << i;
      --uz::NUZGAGEREC;
      continue;
    }
    const int row = uz::IUZGAGE(1, i), col = uz::IUZGAGE(2, i), opt = uz::IUZGAGE(4, i);
    plat::wfmt(IOUT, "(1X,I7,7X,I7,12X,I7,11X,I7)", row, col, uz::IUZGAGE(3, i), opt);
    if (opt >= 1 && opt <= 3) {
      // A gage row or column outside the grid is refused: the record names no column to report.
      if (row < 1 || row > gb::NROW)
        stop_input(IN, "WARNING--- ROW NUMBER " + plat::sfmt("(I7)", row) + " FOR RECORD " + plat::sfmt("(I7)", i) +
                           " IS NOT A VALID NUMBER");
      if (col < 1 || col > gb::NCOL)
        stop_input(IN, "WARNING--- COLUMN NUMBER " + plat::sfmt("(I7)", col) + " FOR RECORD " +
                           plat::sfmt("(I7)", i) + " IS NOT A VALID NUMBER");
      if (uz::IUZEXTENT(col, row) == 0) {
        plat::write_line(IOUT, " ");
        plat::wfmt(IOUT, "(A,I7,A,A)", "WARNING--- RECORD ", i, " IS NOT IN ACTIVE AREA OF UNSATURATED FLOW; ",
                   " NO OUTPUT WILL BE PRINTED TO THIS FILE");
        plat::write_line(IOUT, "");
        uz::IUZGAGE(3, i) = 0;
      }
    }
    ++i;
  }
  for (int g = 1; g <= uz::NUZGAGEREC; ++g) {
    const int unit = uz::IUZGAGE(3, g);
    if (unit <= 0) continue;
    if (!plat::unit_is_open(unit) || plat::unit_is_binary_output(unit))
      stop_input(IN, "UZF GAGE UNIT " + std::to_string(unit) + " IS NOT A TEXT FILE OPENED BY THE NAME FILE");
    const int r = uz::IUZGAGE(1, g), c = uz::IUZGAGE(2, g);
    const bool in_grid = r >= 1 && r <= gb::NROW && c >= 1 && c <= gb::NCOL;
    const int L = uz::IUZGAGE(4, g) == 4 || !in_grid ? 0 : uz::IUZEXTENT(c, r);
    switch (uz::IUZGAGE(4, g)) {
      case 1:
        plat::wfmt(unit,
                   "(1X,'\"LOCATION OF SPECIFIED CELL FOR PRINTING VOLUMES ','IN UNSATURATED ZONE: GAGE ',I4,"
                   "' ROW, COLUMN ',I4,',',I4,' INITIAL LAYER ASSIGMENT ',I4,'\"')",
                   g, r, c, L);
        plat::wfmt(unit,
                   "(1X,'\"DATA:  LAYER             TIME        GW-HEAD   ','UZ-THICKNESS CUM.-APL.-INF.   "
                   "CUM.-INFILT.     CUM.-','RECH.    TOTAL-STOR.   STOR.-CHANGE    SURF.-LEAK. \"')");
        break;
      case 2:
        plat::wfmt(unit,
                   "(1X,'\"LOCATION OF SPECIFIED CELL FOR PRINTING VOLUMES ','AND RATES IN UNSATURATED ZONE: GAGE ',"
                   "I4,' ROW, COLUMN ',I4,',',I4,' INITIAL LAYER ASSIGMENT ',I4,'\"')",
                   g, r, c, L);
        plat::wfmt(unit,
                   "(1X,'\"DATA:  LAYER             TIME        ','GW-HEAD   UZ-THICKNESS CUM.-APL.-INF.   "
                   "CUM.-INFILT.   ','  CUM.-RECH.    TOTAL-STOR.   STOR.-CHANGE    SURF.-LEAK.',' APL.-INF.-RATE    "
                   "INFIL.-RATE     RECH.-RATE     ','STOR.-RATE     SEEP.-RATE \"',/)");
        break;
      case 3:
        plat::wfmt(unit,
                   "(1X,'\"LOCATION OF SPECIFIED CELL FOR PRINTING VOLUMES ','IN UNSATURATED ZONE: GAGE ',I4,"
                   "' ROW, COLUMN ',I4,',',I4,' INITIAL LAYER ASSIGMENT ',I4,'\"')",
                   g, r, c, L);
        plat::wfmt(unit,
                   "(1X,'\"DATA:  LAYER             TIME        GW-HEAD   ','UZ-THICKNESS          DEPTH    "
                   "WATER-CONT. \"',/)");
        break;
      case 4:
        plat::wfmt(unit, "(1X,'\"UNSATURATED MASS BALANCE COMPONENTS FOR ENTIRE ','MODEL \"')");
        plat::wfmt(unit,
                   "(1X,'\"DATA:            TIME   APPLIED-INFIL.','          RUNOFF   ACTUAL-INFIL.   "
                   "SURFACE-LEAK.','           UZ-ET           GW-ET','   UZSTOR-CHANGE        RECHARGE \"',/)");
        break;
      default:
        break;
    }
  }
}

// Column properties as read, then the checks that switch single columns off.
void check_unsaturated_properties() {
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      if (uz::IUZEXTENT(j, i) <= 0) continue;
      bool off = false;
      if (uz::THTS(j, i) < 1.0e-15f) {
        blank_then("SATURATED WATER CONTENT FOR CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
                   " IS LESS THAN OR EQUAL TO ZERO-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE" +
                   f12(uz::THTS(j, i)));
        off = true;
      }
      if (gb::ISTEADY(1) == 0 && uz::THTI(j, i) < 1.0e-15f) {
        blank_then("INITIAL WATER CONTENT FOR CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
                   " IS LESS THAN OR EQUAL TO ZERO-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE" +
                   f12(uz::THTI(j, i)));
        off = true;
      }
      if (uz::EPS(j, i) < 1.0e-15f) {
        blank_then("BROOKS-COREY EPSILON FOR CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
                   " IS LESS THAN OR EQUAL TO ZERO-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE" +
                   f12(uz::EPS(j, i)));
        off = true;
      }
      if (off) uz::IUZEXTENT(j, i) = 0;
    }
}

// A column whose residual content is not below its saturated content has no pore space to route
// water through: it is switched off with the listing's message.
void switch_off_without_pore_space(int j, int i) {
  if (uz::THTS(j, i) - uz::THTR(j, i) >= 1.0e-15f) return;
  blank_then("SATURATED WATER CONTENT FOR UPPERMOST ACTIVE CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
             " IS LESS THAN OR EQUAL TO RESIDUAL WATER CONTENT-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE");
  uz::IUZEXTENT(j, i) = 0;
}

void residual_from_specific_yield(int ILPF, int IUZKR, int IBCF, int IHUF) {
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      if (uz::IUZEXTENT(j, i) < 1) {
        uz::THTR(j, i) = 0.0f;
        continue;
      }
      bool marked = false;
      const int K = highest_active_layer(j, i);
      if (K > 0) {
        const float sy = specific_yield(j, i, K, ILPF, IUZKR, IBCF, IHUF);
        if (sy <= 0.0f) {
          uz::THTR(j, i) = 0.0f;
          marked = true;
        } else {
          uz::THTR(j, i) = uz::THTS(j, i) - sy;
        }
      }
      if (uz::THTI(j, i) - uz::THTR(j, i) < 1.0e-15f) uz::THTI(j, i) = uz::THTR(j, i);
      switch_off_without_pore_space(j, i);
      if (marked) {
        blank_then("SPECIFIC YIELD FOR UPPERMOST ACTIVE CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
                   " IS LESS THAN OR EQUAL TO ZERO-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE");
        uz::IUZEXTENT(j, i) = 0;
      }
    }
}

// Columns whose runoff would reach nothing: the stream package is absent, the segment does not
// exist or has no length, or the target is a lake without the lake package (a lake number
// beyond the lakes is found out when the lakes are read). Their water counts in the routed total
// but goes nowhere.
void warn_unrouted_runoff() {
  namespace ut = karstel_unit_table;
  namespace sf = sfr_stream_network;
  const bool sfr = ut::IUNIT.allocated() && ut::unit(ut::Slot::SFR) > 0 && sf::SEGDATA.allocated();
  const bool lak_listed = ut::IUNIT.allocated() && ut::unit(ut::Slot::LAK) > 0;
  const int IOUT = gb::ILISTUNIT;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const int g = uz::IRUNROUTE(j, i);
      // Numbers above 100000 address surface-water reaches, which check them when runoff arrives.
      if (g > 100000 && ut::IUNIT.allocated() && ut::unit(ut::Slot::SWR) > 0) continue;
      std::string why;
      if (g < 0) {
        if (!lak_listed) why = "LAKE " + std::to_string(-g) + " WITHOUT THE LAKE PACKAGE";
      } else if (g > 0 && !sfr) {
        why = "SEGMENT " + std::to_string(g) + " WITHOUT THE STREAMFLOW-ROUTING PACKAGE";
      } else if (g > sf::NSS) {
        why = "SEGMENT " + std::to_string(g) + ", WHICH DOES NOT EXIST";
      } else if (g > 0 && !(sf::SEGDATA(1, g) > 0.0f)) {
        why = "SEGMENT " + std::to_string(g) + ", WHICH HAS NO LENGTH";
      }
      if (why.empty()) continue;
      plat::wfmt(IOUT, "(1X,A,I5,A,I5,A,A,A)", "***WARNING*** RUNOFF OF UZF CELL AT ROW ", i, ", COLUMN ", j,
                 " IS ROUTED TO ", why, "; IT WILL NOT BE ROUTED");
    }
}

// Gives every column with IUZEXTENT > 0 after the set-up's checks its wave-list column, in
// column-list order; the count never exceeds NUZACTIVE, which was taken before the checks.
void number_wave_slots() {
  using namespace uzf_column_state;
  WAVESLOT.allocate(1, gb::NCOL, 1, gb::NROW, 0);
  int n = 0;
  for (int l = 1; l <= NCELLS2D; ++l) {
    const int i = ICELLRC(1, l), j = ICELLRC(2, l);
    if (IUZEXTENT(j, i) > 0) WAVESLOT(j, i) = ++n;
  }
}

// Wave-list entries the set-up may allocate over all columns (about 4 GB of lists).
constexpr long long kWaveEntriesMax = 100000000;

void allocate_state() {
  using namespace uzf_column_state;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  // The wave store holds two entries beyond its capacity. Above a column's live count a stored
  // water content may hold the residual content that the set-up and the resets write; the
  // routing reads nothing above the live count, so a working copy may hold 0 there instead.
  const int NW = NWAVMAX + 2;
  UZETLAY.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0);
  UZSTORLAY.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0);
  UZCELLSUM.allocate(1, NCOL, 1, NROW, 1, 7, 0.0);
  UZTRSTOR.allocate(1, NLAY, 1, NCELLS2D, 0.0);
  UZTRFLUX.allocate(1, NLAY + 1, 1, NCELLS2D, 0.0);
  UZTRTHETA.allocate(1, NLAY, 1, NCELLS2D, 0.0);
  UZHEADOLD.allocate(1, NCOL, 1, NROW, 0.0);
  UZSURFFLUXOLD.allocate(1, NCOL, 1, NROW, 0.0);
  UZSTORCHG.allocate(1, NUZCOLS, 1, NUZROWS, 0.0);
  for (auto* a : {&WFLUX, &WSPEED, &WTHETA, &WDEPTH, &WAVEWORK}) a->allocate(1, NW, 0.0);
  for (auto* a : {&WAVEFLUX, &WAVESPEED, &WAVETHETA, &WAVEDEPTH}) a->allocate(1, NW, 1, NUZACTIVE, 0.0);
  UZSTORAGE.allocate(1, NUZCOLS, 1, NUZROWS, 0.0);
  UZRECHVOL.allocate(1, NCOL, 1, NROW, 0.0);
  UZRATES.allocate(1, 7, 0.0);
  UZVOLCUM.allocate(1, 5, 0.0);
  for (auto* a : {&GWETCOL, &UZETCOL, &UZINFRATE, &UZEXTDEPTH, &UZPETRATE, &UZREJECTINF, &VKSAT, &UZEXCESSINF,
                  &UZSURFLEAK})
    a->allocate(1, NCOL, 1, NROW, 0.0f);
  for (auto* a : {&EXTWC, &THTR, &THTI, &THTS, &EPS}) a->allocate(1, NUZCOLS, 1, NUZROWS, 0.0f);
  for (auto* a : {&IWTRAIL, &IWLEAD, &IWAVEWRK, &IWAVEWORK}) a->allocate(1, NW, 0);
  WAVERATIOS.assign(static_cast<std::size_t>(NW) + 1, WaveRatioSlot{});
  WAVEIDS.assign(static_cast<std::size_t>(NW), 0);
  WAVERATIOEXP.assign(static_cast<std::size_t>(NUZACTIVE), 0);
  WAVERATIOPLACES = std::min(WAVERATIOKEPT, NW);
  WAVERATIOSTORE.assign(static_cast<std::size_t>(NUZACTIVE) * 2 * WAVERATIOPLACES, WaveRatioKept{});
  WAVEMASKS.assign(2 * (static_cast<std::size_t>(NW) / 64 + 1), 0);
  WAVEMEMOPLACES = std::min(WAVEMEMOWAVES, NW);
  WAVEMEMO.assign(static_cast<std::size_t>(NUZACTIVE), WaveRouteMemo{});
  WAVEMEMOWAVE.allocate(1, 5 * WAVEMEMOPLACES, 1, NUZACTIVE, 0.0);
  uzf_forget_routing();
  WAVESAVE.allocate(1, NW, 1, 4, 0.0);
  IWAVESAVE.allocate(1, NW, 1, 2, 0);
  IWAVETRAIL.allocate(1, NW, 1, NUZACTIVE, 0);
  IWAVELEAD.allocate(1, NW, 1, NUZACTIVE, 0);
  ICELLRC.allocate(1, 2, 1, NCELLS2D, 0);
  NWAVCOL.allocate(1, NUZCOLS, 1, NUZROWS, 0);
  IUZGAGE.allocate(1, 4, 1, NGAGEDIM, 0);
  if (IRUNOFFOPT > 0) {
    IRUNROUTE.allocate(1, NCOL, 1, NROW, 0);
  } else {
    IRUNROUTE.allocate(1, 1, 1, 1, 0);
  }
  UZRUNTOTAL = 0.0f;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const int l = (i - 1) * NCOL + j;
      ICELLRC(1, l) = i;
      ICELLRC(2, l) = j;
    }
}

}  // namespace

// ---- Brooks-Corey relations ----

double uzf_theta_of_flux(double q, double thtr, float thts, float vks, float eps) {
  const float epsfac = 1.0f / eps;
  return thtr + (thts - thtr) * std::pow(q / vks, static_cast<double>(epsfac));
}

double uzf_flux_of_theta(double theta, double thtr, float thts, float vks, float eps) {
  return vks * std::pow((theta - thtr) / (thts - thtr), static_cast<double>(eps));
}

double UZCAPHEAD(double THTR, double THETA, float THTS, double HB, float EPS) {
  const double se = (THETA - THTR) / (THTS - THTR);
  const float lambda = 2.0f / (EPS - 3.0f);
  if (se > 1.0e-15 && THETA - THTS < 1.0e-15) return HB * std::pow(se, -1.0 / static_cast<double>(lambda));
  return 0.0;
}

double UZPOSFLUX(double a, double b, double c, double d) { return std::max(0.0, a * b * (d - c)); }

void SGWF2UZF1FILL(int N, float VALUE, float* ARRAY) {
  for (int n = 0; n < N; ++n) ARRAY[n] = VALUE;
}

// ---- Set-up ----

void GWF2UZF1AR(int& IN, int IBCF, int ILPF, int IHUF, int IUZKR, int IGRID) {
  using namespace uzf_column_state;
  reset_uzf_column_state();
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  NCELLS2D = NCOL * NROW;
  NCELLS3D = NCELLS2D * NLAY;
  IUZLAND.allocate(1, NCOL, 1, NROW, 1);
  UZETBUFFER.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  ITRANSOUT = 1;

  plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(1X,A,/,9X,'INPUT READ FROM UNIT',I3)", "UZF1 -- UNSATURATED FLOW PACKAGE, VERSION 1.0.5, 10/01/2011",
             IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int np = 0, mxl = 0;
  UPARLSTHDR(IN, IOUT, line, np, mxl);

  // Options, recognised only in the order SPECIFYTHTR, SPECIFYTHTI, NOSURFLEAK. A word that is not
  // the one expected leaves the scan where it was, so each word is optional: "SPECIFYTHTR
  // NOSURFLEAK" sets both (a scan restarted at the start of the line would lose NOSURFLEAK).
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  const auto option = [&](std::string_view word, int& flag) {
    const int save = icol;
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    if (UWORD(line, istart, istop) == word) {
      flag = 1;
    } else {
      icol = save;
    }
  };
  option("SPECIFYTHTR", ISPECTHTR);
  option("SPECIFYTHTI", ISPECTHTI);
  option("NOSURFLEAK", INOSURFLEAK);
  if (ISPECTHTR > 0) {
    plat::wfmt(IOUT, "(/,A,/,A,/)", " RESIDUAL WATER CONTENT (THTR) WILL BE READ ",
               " AND USED FOR THE FIRST TRANSIENT STRESS PERIOD");
  } else {
    plat::wfmt(IOUT, "(/,A,/,A,/)", " RESIDUAL WATER CONTENT (THTR) WILL BE ",
               " CALCULATED AS THE DIFFERENCE BETWEEN THTS AND SY");
  }
  if (ISPECTHTI > 0) {
    plat::wfmt(IOUT, "(/,A,/,A,/)", " INITIAL WATER CONTENT (THTI) WILL BE READ ",
               " FOR THE FIRST SS OR TR STRESS PERIOD");
  } else {
    plat::wfmt(IOUT, "(/,A,/,A,/)", " INITIAL WATER CONTENT (THTI) WILL BE ",
               " CALCULATED BASED ON THE SS INFILTRATION RATE");
  }
  if (INOSURFLEAK > 0) plat::wfmt(IOUT, "(/,A,/)", " SURFACE LEAKAGE WILL NOT BE SIMULATED ");
  if (ISPECTHTR + ISPECTHTI + INOSURFLEAK > 0) UREADCOMMENTS(IN, IOUT, line);

  // Item 1.
  icol = 1;
  UPARSEWORD(line, icol, istart, istop, 2, NUZTOP, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, IUZFOPT, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, IRUNOFFOPT, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, IETOPT, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, ICBCUNIT1, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, ICBCUNIT2, r, IOUT, IN);
  NTRAIL = 1;
  NSETS2 = 1;
  if (IUZFOPT > 0) {
    UPARSEWORD(line, icol, istart, istop, 2, NTRAIL, r, IOUT, IN);
    UPARSEWORD(line, icol, istart, istop, 2, NSETS2, r, IOUT, IN);
  }
  UPARSEWORD(line, icol, istart, istop, 2, NUZGAGEREC, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 3, n, SURFRELIEF, IOUT, IN);
  ICBCUNIT1IN = ICBCUNIT1;
  ICBCUNIT2IN = ICBCUNIT2;
  // Codes whose sign carries a meaning are used negated.
  check_signed_code(IN, ICBCUNIT1, "ICBCUNIT1");
  check_signed_code(IN, ICBCUNIT2, "ICBCUNIT2");
  check_signed_code(IN, NTRAIL, "NTRAIL");
  if (SURFRELIEF < 1.0e-6f) SURFRELIEF = 1.0e-6f;

  // Options that switch the package off or are refused.
  if (IUZFOPT > 2) {
    plat::wfmt(IOUT, "(/,/,A,A,/,/,A,A,/,/,/)", " VERTICAL FLOW IN VADOSE ZONE IS ", "ACTIVE AND IUZFOPT IS NOT 1 OR 2 ",
               " PLEASE CHECK INPUT  --  SETTING UZF PACKAGE TO ", "INACTIVE");
    IN = 0;
    return;
  }
  // The columns' vertical conductivity is read for IUZFOPT 0 and 1 and taken from LPF, HUF or UPW
  // for the other values; IUZFOPT -1, or a value below -2 without one of those packages, leaves
  // it at zero, so that all infiltration would be rejected. (IUZFOPT -2 with BCF switches the
  // package off below.)
  const bool flow_gives_vks = ILPF > 0 || IHUF > 0 || upw_in_use(IUZKR);
  if (IUZFOPT == -1 || (IUZFOPT < -2 && !flow_gives_vks))
    stop_input(IN, "IUZFOPT " + std::to_string(IUZFOPT) +
                       " GIVES THE COLUMNS NO VERTICAL CONDUCTIVITY; USE 0, 1, 2 OR -2");
  if (IUZFOPT <= 0) {
    plat::wfmt(IOUT, "(/,/,A,/,/,A,A,/,/,/)", " UNSATURATED FLOW IN VADOSE ZONE IS IGNORED ",
               "RECHARGE TO GROUND WATER IS EQUAL TO SPECIFIED ", "INFILTRATION RATE MINUS REJECTED RECHARGE");
    plat::wfmt(IOUT, "(/,/,A,/,A,/,A,/,/,/)", "***WARNING*** IUZFOPT IS ZERO. UNSATURATED  ",
               "VARIABLES, EPS, THTS, and THTI ARE NOT READ. ", "IF ET IS ACTIVE EXTWC IS NOT READ.");
  }
  if (std::abs(IUZFOPT) == 2 && IBCF > 0) {
    plat::wfmt(IOUT, "(/,/,A,I5,A,/,/,A,A,/,/,/)", "BCF PACKAGE IS ACTIVE AND IUZFOPT = ", IUZFOPT, " -- ",
               " ABSOLUTE VALUE OF IUZFOPT MUST EQUAL 1 ", "FOR BCF  --  SETTING UZF PACKAGE TO INACTIVE");
    IN = 0;
    return;
  }
  if (NTRAIL < 0) {
    plat::wfmt(IOUT, "(/,/,A,/,/,A,/,/,/)", " NUMBER OF TRAILING WAVES IS LESS THAN ZERO",
               " --SETTING NTRAIL TO A POSITIVE VALUE");
    NTRAIL = std::abs(NTRAIL);
  }
  if (NTRAIL == 0) {
    plat::wfmt(IOUT, "(/,/,A,A,/,/,A,A,/,/,/)", " VERTICAL FLOW IN VADOSE ZONE IS ",
               "ACTIVE AND NUMBER OF TRAILING WAVES IS ZERO  -- ", " PLEASE CHECK INPUT  --  SETTING UZF PACKAGE TO ",
               "INACTIVE");
    IN = 0;
    return;
  }
  // A single trailing wave cannot follow a drying front down the column.
  if (IUZFOPT > 0 && NTRAIL == 1) stop_input(IN, "NTRAIL MUST BE AT LEAST 2 WHEN UNSATURATED FLOW IS SIMULATED");
  if (IUZFOPT > 0 && NSETS2 < 20) {
    plat::wfmt(IOUT, "(/,/,A,A,A,/,/,/)", " VERTICAL FLOW THROUGH UNSATURATED ZONE IS ",
               "ACTIVE AND NUMBER OF WAVE SETS IS LESS THAN 20-- ", " RESETTING THE NUMBER OF WAVE SETS TO BE 20");
    NSETS2 = 20;
  }

  // Each gage record takes a line of its own at least.
  if (NUZGAGEREC > 0) check_count_fits_file(IN, NUZGAGEREC, 1, "NUZGAGEREC");

  // Item 2, the areal extent and layer code.
  IUZEXTENT.allocate(1, NCOL, 1, NROW, 0);
  UREAD2DINT(whole(IUZEXTENT), " AREAL EXTENT OF UZ FLOW", NROW, NCOL, 0, IN, IOUT);
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j)
      if (IUZEXTENT(j, i) > NLAY || IUZEXTENT(j, i) < -NLAY)
        stop_input(IN, "IUZEXTENT " + std::to_string(IUZEXTENT(j, i)) + " AT ROW " + std::to_string(i) +
                           ", COLUMN " + std::to_string(j) + " NAMES A LAYER BELOW THE GRID (NLAY = " +
                           std::to_string(NLAY) + ")");
  NUZACTIVE = 0;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j)
      if (IUZEXTENT(j, i) > 0) ++NUZACTIVE;
  if (IUZFOPT == 1 || IUZFOPT == 2) {
    // The wave store holds NWAVMAX + 2 entries for every column with a list of its own (and one
    // column's working copies): bounded before anything is sized from NTRAIL and NSETS2.
    const long long nwav = (static_cast<long long>(NSETS2) + 1) * NTRAIL;
    const long long entries = (nwav + 2) * std::max(NUZACTIVE, 1);
    if (entries > kWaveEntriesMax)
      stop_input(IN, "WAVE LISTS OF " + std::to_string(NUZACTIVE) + " COLUMNS WITH (NSETS2 + 1) * NTRAIL = " +
                         std::to_string(nwav) + " WAVES ARE TOO LARGE (AT MOST " + std::to_string(kWaveEntriesMax) +
                         " ENTRIES)");
    NWAVMAX = static_cast<int>(nwav);
    NUZCOLS = NCOL;
    NUZROWS = NROW;
  } else {
    NUZACTIVE = NWAVMAX = NUZCOLS = NUZROWS = 1;
  }
  NGAGEDIM = std::max(NUZGAGEREC, 1);
  allocate_for_file(IN, "THE UZF ARRAYS", [] { allocate_state(); });

  switch (NUZTOP) {
    case 1: plat::wfmt(IOUT, "(A)", " OPTION 1 -- RECHARGE IN UZF TO TOP LAYER ONLY "); break;
    case 2:
      plat::wfmt(IOUT, "(A)", " OPTION 2 -- RECHARGE IN UZF TO SPECIFIED NODE IN EACH VERTICAL COLUMN");
      break;
    case 3:
      plat::wfmt(IOUT, "(A)", " OPTION 3 -- RECHARGE IN UZF TO HIGHEST ACTIVE NODE IN EACH VERTICAL COLUMN");
      break;
    default:
      plat::wfmt(IOUT, "(1X,A,I5,A)", "ILLEGAL RECHARGE OPTION CODE IN UZF (NUZTOP = ", NUZTOP,
                 ") -- SIMULATION ABORTING");
      stop_input(IN, "ILLEGAL RECHARGE OPTION CODE IN UZF (NUZTOP = " + std::to_string(NUZTOP) + ")", true);
  }

  if (IRUNOFFOPT > 0) {
    UREAD2DINT(whole(IRUNROUTE), " ROUTING OVERLAND RUNOFF", NROW, NCOL, 0, IN, IOUT);
    warn_unrouted_runoff();
  }
  if (IUZFOPT == 0 || IUZFOPT == 1) {
    UREAD2DREAL(whole(VKSAT), "    SATURATED VERTICAL K", NROW, NCOL, 0, IN, IOUT);
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (IUZEXTENT(j, i) != 0 && VKSAT(j, i) < 1.0e-15f) {
          vksat_off_message(j, i);
          IUZEXTENT(j, i) = 0;
        }
  }
  if (IUZFOPT > 0) {
    UREAD2DREAL(whole(EPS), "    BROOKS-COREY EPSILON", NROW, NCOL, 0, IN, IOUT);
    UREAD2DREAL(whole(THTS), " SATURATED WATER CONTENT", NROW, NCOL, 0, IN, IOUT);
    if (ISPECTHTR > 0) UREAD2DREAL(whole(THTR), "  RESIDUAL WATER CONTENT", NROW, NCOL, 0, IN, IOUT);
    if (gb::ISTEADY(1) == 0 || ISPECTHTI > 0)
      UREAD2DREAL(whole(THTI), "   INITIAL WATER CONTENT", NROW, NCOL, 0, IN, IOUT);
    check_unsaturated_properties();
    // The Brooks-Corey exponent must keep the wave speeds finite and positive.
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (IUZEXTENT(j, i) > 0 && EPS(j, i) < 1.0f)
          stop_input(IN, "BROOKS-COREY EPSILON " + plat::sfmt("(G12.5)", EPS(j, i)) + " AT ROW " +
                             std::to_string(i) + ", COLUMN " + std::to_string(j) + " IS BELOW 1");
    if (gb::ITRANSIENT != 0 && ISPECTHTR == 0) residual_from_specific_yield(ILPF, IUZKR, IBCF, IHUF);
    // A given residual content is checked as one taken from the specific yield is.
    if (ISPECTHTR > 0)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          if (IUZEXTENT(j, i) > 0) switch_off_without_pore_space(j, i);
  }

  if (NUZGAGEREC > 0) read_gages(IN);
  if (gb::ITIMEUNIT == 0 || gb::ILENUNIT == 0)
    plat::ListWriter(IOUT) << "****Units are undefined. This may cause "
                           << "unfortunate results when the groundwater model is coupled to the watershed model****";
  if ((ILPF > 0 || IHUF > 0 || upw_in_use(IUZKR)) && IUZFOPT != 0 && IUZFOPT != 1 && IUZFOPT != -1)
    vksat_from_flow_package(ILPF, IHUF);
  for (int unit : {ICBCUNIT1, ICBCUNIT2}) {
    const int u = std::abs(unit);
    if (u > 0 && !plat::unit_is_binary_output(u))
      stop_input(IN, "UZF CELL-BY-CELL UNIT " + std::to_string(u) + " IS NOT A BINARY FILE OPENED BY THE NAME FILE");
  }
  number_wave_slots();
  SGWF2UZF1SAVE(IGRID);
}

void SGWF2UZF1SAVE(int IGRID) { uz::SAVED_GRID = IGRID; }

void SGWF2UZF1PSET(int IGRID) {
  if (IGRID != uz::SAVED_GRID) USTOPMSG("THE UZF PACKAGE HAS NOT BEEN SET UP FOR GRID " + std::to_string(IGRID));
}

void GWF2UZF1DA(int IGRID) {
  if (IGRID == uz::SAVED_GRID) reset_uzf_column_state();
}

// ---- Stress-period input ----

namespace {

int read_flag(int IN, std::string_view what) {
  int flag = 0;
  plat::ListReader rd(IN);
  rd >> flag;
  rd.end();
  if (!rd.ok()) stop_input(IN, (rd.eof() ? "END OF FILE WHILE READING " : "UNREADABLE ") + std::string(what));
  return flag;
}

void check_infiltration() {
  using namespace uzf_column_state;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      // A rate read afresh leaves no excess from an earlier period.
      UZEXCESSINF(j, i) = 0.0f;
      if (IUZEXTENT(j, i) == 0) continue;
      if (UZINFRATE(j, i) < 0.0f) {
        UZINFRATE(j, i) = 0.0f;
        plat::write_line(gb::ILISTUNIT, "");
        plat::wfmt(gb::ILISTUNIT, "(A,I5,A,I5,A,A)", "INFILTRATION RATE FOR CELL AT ROW ", i, ", COLUMN ", j,
                   " IS LESS THAN ZERO ", "ZERO-- SETTING RATE TO ZERO ");
      } else if (UZINFRATE(j, i) > VKSAT(j, i)) {
        UZEXCESSINF(j, i) = (UZINFRATE(j, i) - VKSAT(j, i)) * gb::DELC(i) * gb::DELR(j);
        UZINFRATE(j, i) = VKSAT(j, i);
      }
    }
}

void check_et_rate() {
  using namespace uzf_column_state;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      UZETCOL(j, i) = 0.0f;
      if (IUZEXTENT(j, i) == 0) {
        if (UZPETRATE(j, i) > 0.0f) UZPETRATE(j, i) = 0.0f;
      } else if (UZPETRATE(j, i) < 0.0f) {
        UZPETRATE(j, i) = 0.0f;
        plat::write_line(gb::ILISTUNIT, "");
        plat::wfmt(gb::ILISTUNIT, "(A,I5,A,I5,A,A)", "POTENTIAL ET RATE FOR CELL AT ROW ", i, ", COLUMN ", j,
                   " IS LESS THAN ZERO ", "ZERO-- SETTING RATE TO ZERO ");
      }
    }
}

void check_extinction_depth() {
  using namespace uzf_column_state;
  const int IOUT = gb::ILISTUNIT;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const int E = IUZEXTENT(j, i);
      if (E == 0) {
        if (UZEXTDEPTH(j, i) > 0.0f) UZEXTDEPTH(j, i) = 0.0f;
        continue;
      }
      if (UZEXTDEPTH(j, i) < 1.0e-15f) {
        UZEXTDEPTH(j, i) = 0.0f;
        plat::write_line(IOUT, "");
        plat::wfmt(IOUT, "(A,I5,A,I5,A,A)", "ROOTING DEPTH FOR CELL AT ROW ", i, ", COLUMN ", j,
                   " IS LESS THAN OR EQUAL TO ", "ZERO-- SETTING DEPTH TO ZERO ");
      }
      int K = 0;
      if (NUZTOP == 3) {
        K = highest_active_layer(j, i);
      } else if (E > 0 && gb::IBOUND(j, i, E) > 0) {
        K = E;
      }
      if (K == 0) continue;
      const double T = static_cast<double>(top_of(j, i, std::abs(E))) - bottom_of(j, i, K);
      if (static_cast<double>(UZEXTDEPTH(j, i)) > 0.9 * T) {
        UZEXTDEPTH(j, i) = static_cast<float>(0.9 * T);
        plat::wfmt(IOUT, "(A,/,A,I7,A,I7)", "***WARNING*** ET EXTINCTION DEPTH IS BELOW LAYER BOTTOM",
                   "RESETTING DEPTH TO 90% OF CELL THICKNESS FOR ROW ", i, " COLUMN ", j);
      }
    }
}

void check_extinction_water_content(int KPER) {
  using namespace uzf_column_state;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      if (IUZEXTENT(j, i) <= 0) {
        if (EXTWC(j, i) > 0.0f) EXTWC(j, i) = 0.0f;
        continue;
      }
      if (gb::ISTEADY(KPER) != 0 && EXTWC(j, i) < THTR(j, i) + 1.0e-9f) {
        EXTWC(j, i) = THTR(j, i) + 1.0e-9f;
        plat::write_line(gb::ILISTUNIT, "");
        plat::wfmt(gb::ILISTUNIT, "(A,A,I5,A,I5,A,A,A)", "EXTINCTION WATER CONTENT FOR ", "CELL AT ROW ", i,
                   ", COLUMN ", j, " IS LESS THAN RESIDUAL WATER CONTENT", "-- SETTING EXTINCTION WATER ",
                   "CONTENT EQUAL TO RESIDUAL WATER CONTENT");
      }
    }
}

}  // namespace

void GWF2UZF1RP(int IN, int KPER, int ISFR, int IGRID) {
  using namespace uzf_column_state;
  (void)ISFR;
  SGWF2UZF1PSET(IGRID);
  // The period's rates and properties start a new routing.
  uzf_forget_routing();
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  if (read_flag(IN, "THE INFILTRATION FLAG") < 0) {
    plat::ListWriter(IOUT) << "USING INFILTRATION RATE FROM PREVIOUS STRESS ";
    plat::ListWriter(IOUT) << "PERIOD." << "CURRENT PERIOD IS: " << KPER;
  } else {
    UREAD2DREAL(whole(UZINFRATE), " AREAL INFILTRATION RATE", NROW, NCOL, 0, IN, IOUT);
    check_infiltration();
  }
  if (IETOPT != 0) {
    if (read_flag(IN, "THE ET-RATE FLAG") < 0) {
      plat::wfmt(IOUT, "(/,A,A,I7)", "USING ET RATE FROM PREVIOUS STRESS ", "PERIOD. CURRENT PERIOD IS: ", KPER);
    } else {
      UREAD2DREAL(whole(UZPETRATE), "                 ET RATE", NROW, NCOL, 0, IN, IOUT);
      check_et_rate();
    }
    if (read_flag(IN, "THE EXTINCTION-DEPTH FLAG") < 0) {
      plat::wfmt(IOUT, "(/,A,A,I7)", "USING ET EXTINCTION DEPTH FROM PREVIOUS ", "STRESS PERIOD. CURRENT PERIOD IS: ",
                 KPER);
    } else {
      UREAD2DREAL(whole(UZEXTDEPTH), "     ET EXTINCTION DEPTH", NROW, NCOL, 0, IN, IOUT);
      check_extinction_depth();
    }
    if (IUZFOPT > 0) {
      if (read_flag(IN, "THE EXTINCTION-WATER-CONTENT FLAG") < 0) {
        plat::wfmt(IOUT, "(/,A,A,I7)", "USING EXTINCTION WATER CONTENT FROM PREVIOUS",
                   " STRESS PERIOD. CURRENT PERIOD IS: ", KPER);
      } else {
        UREAD2DREAL(whole(EXTWC), "EXTINCTION WATER CONTENT", NROW, NCOL, 0, IN, IOUT);
        check_extinction_water_content(KPER);
      }
    }
  }
  if (NUZTOP == 1 || NUZTOP == 2) {
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int E = IUZEXTENT(j, i);
        if (E != 0 && gb::IBOUND(j, i, std::abs(E)) <= 0) IUZEXTENT(j, i) = 0;
      }
  }
  if (KPER == 1) {
    SGWF2UZF1INITIAL(1, KPER);
  } else if (KPER == 2 && gb::ISTEADY(2) == 0 && gb::ISTEADY(1) != 0) {
    SGWF2UZF1INITIAL(2, KPER);
  }
}

// ---- Starting wave profile ----

void SGWF2UZF1INITIAL(int mode, int KPER) {
  using namespace uzf_column_state;
  const bool steady = gb::ISTEADY(KPER) != 0;
  uzf_forget_routing();
  for (int l = 1; l <= NCELLS2D; ++l) {
    const int i = ICELLRC(1, l), j = ICELLRC(2, l);
    const int E = IUZEXTENT(j, i);
    if (E <= 0) continue;
    const int n = WAVESLOT(j, i);
    const int K = receiving_layer(j, i);
    if (K == 0) continue;
    const double h = gb::HNEW(j, i, K);
    UZHEADOLD(j, i) = h;
    if (IUZFOPT <= 0) continue;
    const float thtr = THTR(j, i), thts = THTS(j, i), thti = THTI(j, i), eps = EPS(j, i), ks = VKSAT(j, i);
    const double area = static_cast<double>(gb::DELC(i)) * gb::DELR(j);
    const float Z = top_of(j, i, E);
    const float Zc = Z - 0.5f * SURFRELIEF;
    for (int w = 1; w <= NWAVMAX; ++w) WAVETHETA(w, n) = thtr;
    if (mode == 1) {
      if (Zc <= h) {
        WAVEDEPTH(1, n) = 0.0;
        WAVESPEED(1, n) = 0.0;
        WAVETHETA(1, n) = thtr;
        UZSTORAGE(j, i) = 0.0;
        UZSURFFLUXOLD(j, i) = UZINFRATE(j, i);
        WAVEFLUX(1, n) = steady ? UZINFRATE(j, i) : 0.0f;
      } else {
        WAVEDEPTH(1, n) = Zc - h;
        double theta = thtr, delta = 0.0;
        if (!steady) {
          delta = std::max(0.0, static_cast<double>(thti) - thtr);
          if (delta > 0.0) {
            theta = thti;
            WAVEFLUX(1, n) = uzf_flux_of_theta(thti, thtr, thts, ks, eps);
            UZSTORAGE(j, i) = WAVEDEPTH(1, n) * area * delta;
          }
        } else if (ISPECTHTI == 0) {
          WAVEFLUX(1, n) = UZINFRATE(j, i);
          theta = uzf_theta_of_flux(UZINFRATE(j, i), thtr, thts, ks, eps);
          delta = theta - thtr;
        } else {
          delta = std::max(0.0, static_cast<double>(thti) - thtr);
          WAVEFLUX(1, n) = uzf_flux_of_theta(thtr + delta, thtr, thts, ks, eps);
          theta = thti < thtr ? thtr : thti;
        }
        WAVETHETA(1, n) = std::max(static_cast<double>(thtr), theta);
        if (delta > 0.0) {
          WAVESPEED(1, n) = 0.0;
          UZSURFFLUXOLD(j, i) = WAVEFLUX(1, n);
        } else {
          UZSTORAGE(j, i) = 0.0;
          WAVEFLUX(1, n) = 0.0;
          WAVESPEED(1, n) = 0.0;
          UZSURFFLUXOLD(j, i) = 0.0;
        }
      }
    } else {
      if (Zc <= h) {
        WAVEDEPTH(1, n) = WAVEFLUX(1, n) = WAVESPEED(1, n) = 0.0;
        UZSTORAGE(j, i) = UZSURFFLUXOLD(j, i) = 0.0;
        WAVETHETA(1, n) = thtr;
      } else {
        WAVEDEPTH(1, n) = Zc - h;
        const double q = std::max(0.0, WAVEFLUX(1, n));
        WAVEFLUX(1, n) = q;
        double theta = thtr;
        if (ISPECTHTI == 0) {
          theta = uzf_theta_of_flux(q, thtr, thts, ks, eps);
        } else {
          WAVEFLUX(1, n) = uzf_flux_of_theta(thtr + std::max(0.0, static_cast<double>(thti) - thtr), thtr, thts, ks,
                                             eps);
          theta = thti;
        }
        WAVETHETA(1, n) = std::max(static_cast<double>(thtr), theta);
        const double delta = std::max(0.0, WAVETHETA(1, n) - thtr);
        if (delta <= 1.0e-5) {
          UZSTORAGE(j, i) = WAVEFLUX(1, n) = WAVESPEED(1, n) = UZSURFFLUXOLD(j, i) = 0.0;
        } else {
          UZSTORAGE(j, i) = WAVEDEPTH(1, n) * area * delta;
          WAVESPEED(1, n) = 0.0;
          UZSURFFLUXOLD(j, i) = WAVEFLUX(1, n);
        }
      }
    }
    const double th1 = WAVETHETA(1, n);
    for (int k = 1; k <= gb::NLAY; ++k) {
      const double tk = top_of(j, i, k), bk = bottom_of(j, i, k), hk = gb::HNEW(j, i, k);
      if (gb::IBOUND(j, i, k) < 1 || hk < bk) {
        UZSTORLAY(j, i, k) = (th1 - thtr) * (tk - bk);
      } else if (tk <= hk) {
        UZSTORLAY(j, i, k) = (static_cast<double>(thts) - thtr) * (tk - bk);
      } else {
        UZSTORLAY(j, i, k) = (th1 - thtr) * (tk - hk);
      }
    }
  }
}


// ---- Kinematic-wave routing of one column ----

namespace {

// 1-based access to one column's wave lists, which hold capacity + 2 entries. The list pointers
// are copied in, so that stores into the lists never make them reload.
struct Waves {
  double *d, *t, *f, *s;
  int *it, *lt;
  explicit Waves(const UzfWaveLists& w)
      : d(w.depth), t(w.theta), f(w.flux), s(w.speed), it(w.trail), lt(w.lead) {}
  double& D(int k) const { return d[k - 1]; }
  double& T(int k) const { return t[k - 1]; }
  double& F(int k) const { return f[k - 1]; }
  double& S(int k) const { return s[k - 1]; }
  int& IT(int k) const { return it[k - 1]; }
  int& LT(int k) const { return lt[k - 1]; }
  // Moves positions from..top down one and clears the vacated top position. One pass over the
  // six lists (a merge moves a handful of entries, too few for a library copy per list to pay);
  // with wave numbers given (0-based like the lists), the same pass moves them as well and clears
  // the top one. The loop one entry at a time is the reference; the routing by plain walks
  // (WAVEWALKPLAIN) takes it alone.
  void remove(int from, int top, int* ids = nullptr) const {
    int k = from - 1;  // 0-based index of the first entry moved
    // Local copies of the list pointers, which the stores then do not make the loops read again.
    double* const d = this->d;
    double* const t = this->t;
    double* const f = this->f;
    double* const s = this->s;
    int* const it = this->it;
    int* const lt = this->lt;
#if defined(__SSE2__)
    // Two entries of each list at a time in SSE2 registers (each pair is read before the pair
    // below it is written), the same values moved. What it buys: the merges of the routing move
    // most of a column's lists at every caught wave; one entry at a time the first formulate pass
    // of the unsaturated-zone benchmark (BM_UzfFormulate/1/1) runs about 5 % longer on its own
    // and 3.8 % more instructions, and together with the other paired loops kept below about a
    // third longer.
    const auto move_pair = [=](int at, bool move) {
      _mm_storeu_pd(d + at - 1, _mm_loadu_pd(d + at));
      _mm_storeu_pd(t + at - 1, _mm_loadu_pd(t + at));
      _mm_storeu_pd(f + at - 1, _mm_loadu_pd(f + at));
      _mm_storeu_pd(s + at - 1, _mm_loadu_pd(s + at));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(it + at - 1), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(it + at)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(lt + at - 1), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lt + at)));
      if (move)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(ids + at - 1),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ids + at)));
    };
    if (!uzf_column_state::WAVEWALKPLAIN) {
      if (ids != nullptr) {
        for (; k + 1 < top; k += 2) move_pair(k, true);
      }
      for (; k + 1 < top; k += 2) move_pair(k, false);
    }
#endif
    for (; k < top; ++k) {
      d[k - 1] = d[k];
      t[k - 1] = t[k];
      f[k - 1] = f[k];
      s[k - 1] = s[k];
      it[k - 1] = it[k];
      lt[k - 1] = lt[k];
      if (ids != nullptr) ids[k - 1] = ids[k];
    }
    d[top - 1] = t[top - 1] = f[top - 1] = s[top - 1] = 0.0;
    it[top - 1] = lt[top - 1] = 0;
    if (ids != nullptr) ids[top - 1] = 0;
  }
};

// std::pow(base, e) for a base of at least 1e-30, looked up in the table of powers already
// formed (bit for bit the same value).
double wave_pow(double base, double e) {
  namespace uzs = uzf_column_state;
  const auto b = std::bit_cast<std::uint64_t>(base), x = std::bit_cast<std::uint64_t>(e);
  const std::uint64_t h = (b ^ (b >> 31) ^ (x * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
  constexpr int shift = 64 - std::countr_zero(static_cast<unsigned>(uzs::WAVEPOWSLOTS));
  std::uint64_t* slot = &uzs::WAVEPOWMEMO[3 * static_cast<std::size_t>(h >> shift)];
  if (slot[0] == b && slot[1] == x) return std::bit_cast<double>(slot[2]);
  const double v = std::pow(base, e);
  slot[0] = b;
  slot[1] = x;
  slot[2] = std::bit_cast<std::uint64_t>(v);
  return v;
}

double pow0(double base, double e) { return base < 1.0e-30 ? 0.0 : wave_pow(base, e); }

// Flux tolerance: 1e-9 length per day in the model's time and length units.
double flux_tolerance() {
  double tf = 1.0, lf = 1.0;
  switch (gb::ITIMEUNIT) {
    case 1: tf = 1.0 / 86400.0; break;
    case 2: tf = 1.0 / 1440.0; break;
    case 3: tf = 1.0 / 24.0; break;
    case 5: tf = 365.0; break;
    default: break;
  }
  if (gb::ILENUNIT == 1) lf = 3.2808398544653277;
  if (gb::ILENUNIT == 3) lf = 100.0;
  return 1.0e-9 * tf * lf;
}

// A full wave store stops the run, with one list-directed line on the console and one in the
// listing. The texts are the package's own; where they name the column and row (col > 0) these
// follow the wave count as numbers.
[[noreturn]] void too_many_waves(const char* console_head, const char* console_tail, const char* listed_tail,
                                 int cell, int n, int col, int row) {
  {
    plat::ListWriter w(plat::CONSOLE);
    w << console_head << cell << n;
    if (col > 0) w << col << row;
    w << console_tail;
  }
  if (gb::ILISTUNIT > 0 && plat::unit_is_open(gb::ILISTUNIT)) {
    plat::ListWriter w(gb::ILISTUNIT);
    w << "TOO MANY WAVES IN UNSAT CELL" << cell << n;
    if (col > 0) w << col << row;
    w << listed_tail;
  }
  USTOPMSG(" ");
}

// The store full while evapotranspiration adds waves (no such case is reported otherwise).
[[noreturn]] void too_many_waves_et(int cell, int n, int col, int row) {
  const std::string text = "TOO MANY WAVES IN UNSAT CELL " + std::to_string(cell) + " " + std::to_string(n) + " " +
                           std::to_string(col) + " " + std::to_string(row);
  plat::ListWriter(plat::CONSOLE) << text << "PROGRAM TERMINATED IN ETFROMWAVES";
  if (gb::ILISTUNIT > 0 && plat::unit_is_open(gb::ILISTUNIT))
    plat::ListWriter(gb::ILISTUNIT) << text << "PROGRAM TERMINATED IN ETFROMWAVES; INCREASE NSETS2";
  USTOPMSG(" ");
}

struct Props {
  double thtr, thts, ks, eps;
  float epsks32;  // eps x Ks formed in single precision
  float epsm1;    // eps - 1 in single precision
  // The column's kept powers (1-based positions 1..places): depth ratios raised to eps - 1 from
  // kept[1], relative water contents raised to eps from kept[places + 1]; null for none.
  uzf_column_state::WaveRatioKept* kept = nullptr;
  int places = 0;
  bool for_good = false;  // the waves move for good (see UzfColumnStep)
  // The last flux released_speed formed for the wave above a release, by position and the bits
  // of its water content: the next wave up, released with it, starts from that flux.
  mutable int released_at = 0;
  mutable std::uint64_t released_theta = 0;
  mutable double released_flux = 0.0;
  double K(double th) const { return ks * pow0((th - thtr) / (thts - thtr), eps); }
  // K(th) for the wave at position k, its power taken from the column's kept entry of position k
  // when that entry holds the same relative water content.
  double K_at(double th, int k) const {
    const double base = (th - thtr) / (thts - thtr);
    if (kept == nullptr || k > places || !(base >= 1.0e-30)) return ks * pow0(base, eps);
    auto& e = kept[places + k];
    const auto b = std::bit_cast<std::uint64_t>(base);
    if (e.base != b) {
      e.base = b;
      e.power = std::pow(base, eps);
    }
    return ks * e.power;
  }
  // Characteristic speed of water content th.
  double c(double th) const {
    return static_cast<double>(epsks32) / (thts - thtr) * pow0((th - thtr) / (thts - thtr), epsm1);
  }
  // The same speed with eps x Ks formed in double precision (routing and the ET step).
  double c_wide(double th) const { return eps * ks / (thts - thtr) * pow0((th - thtr) / (thts - thtr), epsm1); }
  // Speed given to a trailing wave k that becomes a leading wave (double-precision form).
  double released_speed(const Waves& w, int k) const {
    if (std::fabs(w.T(k) - w.T(k - 1)) < static_cast<double>(1.0e-15f)) {
      const double rel = pow0((w.T(k) - thtr) / (thts - thtr), eps);
      return eps * ks / (thts - thtr) * pow0(rel, eps - 1.0);
    }
    const auto below = std::bit_cast<std::uint64_t>(w.T(k - 1));
    double k1 = released_at == k - 1 && released_theta == below ? released_flux : K_at(w.T(k - 1), k - 1);
    double k2 = K_at(w.T(k), k);
    released_at = k;
    released_theta = std::bit_cast<std::uint64_t>(w.T(k));
    released_flux = k2;
    if (k1 < 1.0e-30) k1 = 0.0;
    if (k2 < 1.0e-30) k2 = 0.0;
    return (k1 - k2) / (w.T(k - 1) - w.T(k));
  }
};

// A trailing wave's depth ratio raised to eps - 1; a base below 1e-30 (or not a number) is
// raised directly, as it rarely repeats.
double depth_ratio_pow(double base, double e) { return base >= 1.0e-30 ? wave_pow(base, e) : std::pow(base, e); }

// What the routing of one call keeps besides the lists: the meeting times, the ratio slots, the
// wave numbers and two position masks (bit k of word k / 64 for position k): the positions whose
// trailing count is not 0 (kept current through the call), and the waves whose meeting time is
// the earliest (formed at every wave event).
struct RouteWork {
  double* ct;                             // 1-based
  uzf_column_state::WaveRatioSlot* slots;  // by wave number
  std::uint64_t* sets;
  std::uint64_t* caught;
  std::uint64_t call;
  double thtr, em1;
  bool plain;  // walk position by position instead of by the masks
  uzf_column_state::WaveRatioKept* kept;  // the column's kept powers, 1-based; null for none
  int places;                             // positions kept
  int* ids;                               // the wave numbers, 0-based like the lists
};

// Forms the slot of trailing wave k: the three water contents (bits), the ratio and its power,
// the power taken from the column's kept entry of the wave's number when that entry holds the
// same ratio (same bits, same exponent: the same value).
inline __attribute__((always_inline)) void form_slot(uzf_column_state::WaveRatioSlot& s, const RouteWork& rw,
                                                     const Waves& w, int k, int lead) {
  s.call = rw.call;
  s.theta = std::bit_cast<std::uint64_t>(w.T(k));
  s.below = std::bit_cast<std::uint64_t>(w.T(k - 1));
  s.leader = std::bit_cast<std::uint64_t>(w.T(lead));
  s.ratio = (0.495 * w.T(k) + 0.505 * w.T(k - 1) - rw.thtr) / (w.T(lead) - rw.thtr);
  const int id = rw.ids[k - 1];
  if (rw.kept != nullptr && id <= rw.places && s.ratio >= 1.0e-30) {
    auto& e = rw.kept[id];
    const auto b = std::bit_cast<std::uint64_t>(s.ratio);
    if (e.base != b) {
      e.base = b;
      e.power = std::pow(s.ratio, rw.em1);
    }
    s.power = e.power;
    return;
  }
  s.power = depth_ratio_pow(s.ratio, rw.em1);
}

// The same, out of line for the routing's single lookups.
__attribute__((noinline)) void form_trail_ratio(uzf_column_state::WaveRatioSlot& s, const RouteWork& rw,
                                                const Waves& w, int k, int lead) {
  form_slot(s, rw, w, k, lead);
}

// The depth ratio of trailing wave k of the set led by wave lead, (0.495 T(k) + 0.505 T(k-1) -
// THTR) / (T(lead) - THTR), and its power eps - 1, from the slot of position k when the slot was
// formed in this call from the same three water contents.
inline __attribute__((always_inline)) const uzf_column_state::WaveRatioSlot& trail_ratio(const RouteWork& rw,
                                                                                        const Waves& w, int k,
                                                                                        int lead) {
  auto& s = rw.slots[rw.ids[k - 1]];
  if (s.call != rw.call || s.theta != std::bit_cast<std::uint64_t>(w.T(k)) ||
      s.below != std::bit_cast<std::uint64_t>(w.T(k - 1)) || s.leader != std::bit_cast<std::uint64_t>(w.T(lead)))
    form_trail_ratio(s, rw, w, k, lead);
  return s;
}

// Puts trailing waves from..last of the set led by wave lead at the depths the leader gives,
// forming the slots that were not formed in this call from their current water contents.
__attribute__((noinline)) void place_trailing(const RouteWork& rw, const Waves& w, int from, int last, int lead) {
  const double lead_depth = w.D(lead);
  const auto lead_theta = std::bit_cast<std::uint64_t>(w.T(lead));
  for (int j = from; j <= last; ++j) {
    auto& s = rw.slots[rw.ids[j - 1]];
    if (s.call != rw.call || s.theta != std::bit_cast<std::uint64_t>(w.T(j)) ||
        s.below != std::bit_cast<std::uint64_t>(w.T(j - 1)) || s.leader != lead_theta)
      form_slot(s, rw, w, j, lead);
    w.D(j) = lead_depth * s.power;
  }
}

// The lowest position at or above k whose bit is set in mask, or a position above every wave
// when none is (mask covers positions 0..64 words - 1).
inline int next_position(const std::uint64_t* mask, int k, int words) {
  int word = k >> 6;
  if (word >= words) return 1 << 30;
  std::uint64_t bits = mask[word] & (~std::uint64_t{0} << (k & 63));
  while (bits == 0) {
    if (++word >= words) return 1 << 30;
    bits = mask[word];
  }
  return (word << 6) + std::countr_zero(bits);
}

inline int mask_words(int n) { return (n >> 6) + 1; }

// The highest position at or below k whose bit is set in mask, 0 when none is.
inline int prev_position(const std::uint64_t* mask, int k) {
  if (k < 0) return 0;
  int word = k >> 6;
  std::uint64_t bits = mask[word] & (~std::uint64_t{0} >> (63 - (k & 63)));
  while (bits == 0) {
    if (--word < 0) return 0;
    bits = mask[word];
  }
  return (word << 6) + 63 - std::countl_zero(bits);
}

inline void clear_position(std::uint64_t* mask, int k) { mask[k >> 6] &= ~(std::uint64_t{1} << (k & 63)); }

// Closes the mask up over position k as Waves::remove closes the lists up: the bits above k move
// down one and the bit of k goes.
inline void close_mask(std::uint64_t* mask, int k, int words) {
  int word = k >> 6;
  const std::uint64_t low = (std::uint64_t{1} << (k & 63)) - 1;
  const std::uint64_t x = mask[word];
  std::uint64_t y = (x & low) | ((x >> 1) & ~low);
  for (; word + 1 < words; ++word) {
    mask[word] = y | mask[word + 1] << 63;
    y = mask[word + 1] >> 1;
  }
  mask[word] = y;
}

// Marks the positions 2..n whose trailing count is not 0; a word's bits are gathered in a
// register.
void mark_sets(const Waves& w, int n, std::uint64_t* mask) {
  const int* it = w.it - 1;  // it[k] = IT(k)
  for (int word = 0, words = mask_words(n); word < words; ++word) {
    const int lo = std::max(2, word << 6), hi = std::min(n, (word << 6) + 63);
    std::uint64_t bits = 0;
    for (int k = lo; k <= hi; ++k) bits |= static_cast<std::uint64_t>(it[k] != 0) << (k & 63);
    mask[word] = bits;
  }
}

// Marks the positions 3..n whose meeting time is at most K (a time that is not a number is not).
// Only the routing by masks uses it; the routing by plain walks (WAVEWALKPLAIN), its reference,
// compares each position's time with K as it walks.
void mark_caught(const double* ct, int n, double K, std::uint64_t* mask) {
  for (int word = 0, words = mask_words(n); word < words; ++word) {
    const int lo = std::max(3, word << 6), hi = std::min(n, (word << 6) + 63);
    std::uint64_t bits = 0;
    int k = lo;
#if defined(__SSE2__)
    // Four positions a time in SSE2 registers: the low halves of the two pairs' lane masks give
    // four bits. What it buys: the mask is formed at every wave event over the whole column;
    // position by position BM_UzfFormulate/1/1 runs about 6 % longer on its own (2.8 % more
    // instructions).
    const __m128d k2 = _mm_set1_pd(K);
    for (; k + 3 <= hi; k += 4) {
      const __m128 lo2 = _mm_castpd_ps(_mm_cmple_pd(_mm_loadu_pd(ct + k), k2));
      const __m128 hi2 = _mm_castpd_ps(_mm_cmple_pd(_mm_loadu_pd(ct + k + 2), k2));
      bits |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_shuffle_ps(lo2, hi2, _MM_SHUFFLE(2, 0, 2, 0)))) << (k & 63);
    }
    for (; k + 1 <= hi; k += 2)
      bits |= static_cast<std::uint64_t>(_mm_movemask_pd(_mm_cmple_pd(_mm_loadu_pd(ct + k), k2))) << (k & 63);
#endif
    for (; k <= hi; ++k) bits |= static_cast<std::uint64_t>(ct[k] <= K) << (k & 63);
    mask[word] = bits;
  }
}

void advance_plain(const Waves& w, int n, double tau, const RouteWork& rw);

// Moves every wave on by tau; trailing waves take their depths from their leading wave. One walk
// from the bottom up: the waves below a set (its leader the last) move by their speeds, then the
// set's trailing waves are put at the depths their leader gives (a leader that trails a set below
// has its depth by then), and the walk goes on above the set. The set mask must be current.
void advance(const Waves& w, int n, double tau, const RouteWork& rw) {
  if (rw.plain) {
    advance_plain(w, n, tau, rw);
    return;
  }
  // Local copies of the list pointers and of the call number, which the stores and the forming
  // of a slot then do not make the loops read again (0-based lists, 1-based slots).
  double* const d = w.d;
  const double* const sp = w.s;
  const double* const t = w.t;
  const int* const it = w.it;
  const std::uint64_t* const sets = rw.sets;
  uzf_column_state::WaveRatioSlot* const slots = rw.slots;
  const int* const ids = rw.ids;
  const std::uint64_t call = rw.call;
  int i = 2;  // the lowest wave not yet moved
  const int words = mask_words(n);
  int next = 2;  // the position the walk treats next
  for (int k = next_position(sets, 2, words); k <= n; k = next_position(sets, k + 1, words)) {
    if (k < next) continue;
    // Waves i..k - 1 move by their speeds.
    for (; i < k; ++i) d[i - 1] += tau * sp[i - 1];
    const int m = it[k - 1];
    // The leader's depth and water content and each wave's content stay as they are while the
    // set's depths are written, so they are read once: the content below trailing wave j is
    // that of wave j - 1, the leader's for the first.
    const double lead_depth = d[k - 2];
    const auto lead_theta = std::bit_cast<std::uint64_t>(t[k - 2]);
    std::uint64_t below = lead_theta;
    const int last = std::min(k - 1 + m, n);
    // From the first slot to form on, the rest of the set is treated out of line, so that the
    // loop here keeps nothing across a call.
    for (int j = k; j <= last; ++j) {
      const auto theta = std::bit_cast<std::uint64_t>(t[j - 1]);
      const auto& s = slots[ids[j - 1]];
      if (s.call != call || s.theta != theta || s.below != below || s.leader != lead_theta) {
        place_trailing(rw, w, j, last, k - 1);
        break;
      }
      d[j - 1] = lead_depth * s.power;
      below = theta;
    }
    if (i <= last) i = last + 1;
    next = k + m;
  }
  for (; i <= n; ++i) d[i - 1] += tau * sp[i - 1];
}

// The same move by a walk over every position.
void advance_plain(const Waves& w, int n, double tau, const RouteWork& rw) {
  int i = 2;
  while (i <= n) {
    const int m = w.IT(i);
    if (m != 0) {
      for (int k = i; k <= i - 1 + m && k <= n; ++k)
        w.D(k) = w.D(i - 1) * trail_ratio(rw, w, k, i - 1).power;
      i += m;
    } else {
      w.D(i) += tau * w.S(i);
      ++i;
    }
  }
}

// Time until wave i meets wave i - 1; 1e30 when they do not close in or the time is below 1e-30.
inline __attribute__((always_inline)) double meeting_time(const Waves& w, int i) {
  const double ds = w.S(i - 1) - w.S(i);
  const double ct = std::fabs(ds) > static_cast<double>(1.0e-15f) ? (w.D(i) - w.D(i - 1)) / ds : 1.0e30;
  return ct < 1.0e-30 ? 1.0e30 : ct;
}

// Meeting times ct(2..n) of every wave with the wave below by the plain formula; with paired,
// two at a time where the processor has paired doubles (each lane rounds as the single formula
// does). The formula one wave at a time is the reference, which the routing by plain walks
// (WAVEWALKPLAIN) takes.
void plain_meeting_times(const Waves& w, int n, double* ct, [[maybe_unused]] bool paired) {
  int i = 2;
#if defined(__SSE2__)
  // What the pairs buy: the times are formed at every wave event over the whole column, and one
  // at a time (a branch on each wave's values) BM_UzfFormulate/1/1 and BM_UzfBudget/1/0 run
  // about 30 % longer (2.7 % more instructions; a form without branches is no faster).
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128d small = _mm_set1_pd(static_cast<double>(1.0e-15f));
  const __m128d tiny = _mm_set1_pd(1.0e-30), never = _mm_set1_pd(1.0e30);
  // The list pointers are read once: the stores to ct would otherwise have them read again.
  const double* const D = w.d - 1;  // D[k] = D(k)
  const double* const S = w.s - 1;  // S[k] = S(k)
  for (; paired && i + 1 <= n; i += 2) {
    const __m128d ds = _mm_sub_pd(_mm_loadu_pd(S + i - 1), _mm_loadu_pd(S + i));
    const __m128d dd = _mm_sub_pd(_mm_loadu_pd(D + i), _mm_loadu_pd(D + i - 1));
    const __m128d closing = _mm_cmpgt_pd(_mm_and_pd(magnitude, ds), small);
    const __m128d c = _mm_div_pd(dd, ds);
    // A lane keeps its quotient when the waves close in and the quotient is not below 1e-30
    // (one that is not a number is not below it), else it takes 1e30: one blend for both tests.
    const __m128d keep = _mm_andnot_pd(_mm_cmplt_pd(c, tiny), closing);
    _mm_storeu_pd(&ct[i], _mm_or_pd(_mm_and_pd(keep, c), _mm_andnot_pd(keep, never)));
  }
#endif
  for (; i <= n; ++i) ct[i] = meeting_time(w, i);
}

// The least of R and the meeting times ct(3..n) (a time that is not a number never counts); with
// paired, four at a time where the processor has paired doubles. The walk one time at a time is
// the reference, which the routing by plain walks (WAVEWALKPLAIN) takes.
double earliest_meeting(const double* ct, int n, double R, [[maybe_unused]] bool paired) {
  double K = R;
  int k = 3;
#if defined(__SSE2__)
  // What it buys: the least time is sought at every wave event over the whole column; one time at
  // a time BM_UzfFormulate/1/1 runs 4.4 % more instructions and, with the other paired loops
  // kept here, about a third longer.
  // Lane by lane ct < K ? ct : K; equal values are the same number, so the order of the
  // comparisons does not matter.
  // Two pairs a time into two running minima (neither holds a number that is not one unless R
  // is not one, and then both are not).
  if (paired) {
    __m128d k2 = _mm_set1_pd(R), h2 = k2;
    for (; k + 3 <= n; k += 4) {
      k2 = _mm_min_pd(_mm_loadu_pd(&ct[k]), k2);
      h2 = _mm_min_pd(_mm_loadu_pd(&ct[k + 2]), h2);
    }
    if (k + 1 <= n) {
      k2 = _mm_min_pd(_mm_loadu_pd(&ct[k]), k2);
      k += 2;
    }
    k2 = _mm_min_pd(h2, k2);
    const double lanes[2] = {_mm_cvtsd_f64(k2), _mm_cvtsd_f64(_mm_unpackhi_pd(k2, k2))};
    for (const double x : lanes)
      if (x <= K) K = x;
  }
#endif
  for (; k <= n; ++k)
    if (ct[k] <= K) K = ct[k];
  return K;
}

struct RouteState {
  double time = 0.0, thetab = 0.0, fluxb = 0.0, tol = 0.0;
  int trail = 0, single = 0;
  // The routing is to be kept (see uzf_column_state::WAVEMEMO): cleared when it cannot be, else
  // the least water-table depth that gives no arrival at any event so far.
  bool keeping = false;
  double safe_depth = -std::numeric_limits<double>::infinity();
};

// The kept powers of active column cell (both banks, 1-based positions), emptied when the
// column's exponent eps is not the one they were formed with; null for a cell number below 1.
// The number of positions follows the capacity of the wave lists (NWAVMAX); a change of it
// empties every column.
uzf_column_state::WaveRatioKept* kept_powers(int cell, double eps, int& places) {
  namespace uzs = uzf_column_state;
  places = std::min(uzs::WAVERATIOKEPT, uzs::NWAVMAX + 2);
  if (cell < 1 || places < 1) return nullptr;
  if (uzs::WAVERATIOPLACES != places) {
    uzs::WAVERATIOPLACES = places;
    uzs::WAVERATIOSTORE.clear();
    uzs::WAVERATIOEXP.clear();
  }
  const auto c = static_cast<std::size_t>(cell);
  const std::size_t per = 2 * static_cast<std::size_t>(places);
  if (uzs::WAVERATIOEXP.size() < c) {
    uzs::WAVERATIOEXP.resize(c, 0);
    uzs::WAVERATIOSTORE.resize(c * per);
  }
  auto* kept = uzs::WAVERATIOSTORE.data() + (c - 1) * per;
  const auto x = std::bit_cast<std::uint64_t>(eps);
  if (uzs::WAVERATIOEXP[c - 1] != x) {
    uzs::WAVERATIOEXP[c - 1] = x;
    std::fill(kept, kept + per, uzs::WaveRatioKept{});
  }
  return kept - 1;
}

// The wave numbers of a call routing n waves: each wave's position (the store is grown for a
// larger column).
inline int* wave_ids(int n) {
  namespace uzs = uzf_column_state;
  const auto size = static_cast<std::size_t>(n);
  if (uzs::WAVEIDS.size() < size) uzs::WAVEIDS.resize(size);
  int* const ids = uzs::WAVEIDS.data();
  for (int k = 0; k < n; ++k) ids[k] = k + 1;
  return ids;
}

// Leaves kept power k of the column holding the depth ratio and power of the slot of the wave now
// at position k (2..n), for the slots formed in this call: the next call numbers its waves by
// these places. A slot's power is the power of its ratio whatever the wave it was formed for,
// so any such pair is a sound entry.
void keep_final_ratios(const RouteWork& rw, int n) {
  if (rw.kept == nullptr) return;
  for (int k = 2, top = std::min(n, rw.places); k <= top; ++k) {
    const auto& s = rw.slots[rw.ids[k - 1]];
    if (s.call == rw.call && s.ratio >= 1.0e-30) rw.kept[k] = {std::bit_cast<std::uint64_t>(s.ratio), s.power};
  }
}

void ROUTEWAVES(const Waves& w, int& n, RouteState& rs, double& Q, const Props& p, double qs, double qs_prev,
                double dt) {
  namespace uzs = uzf_column_state;
  if (rs.trail == 0 && qs - qs_prev > rs.tol) {
    w.F(n) = qs < 1.0e-30 ? 0.0 : qs;
    w.T(n) = p.thtr + (p.thts - p.thtr) * std::pow(w.F(n) / p.ks, 1.0 / p.eps);
    const double dT = w.T(n) - w.T(n - 1);
    w.S(n) = dT > rs.tol / 10.0 ? (w.F(n) - w.F(n - 1)) / dT : 0.0;
    w.D(n) = 0.0;
    w.LT(n) = 0;
    w.IT(n) = 0;
  }
  if (n == 0) {
    rs.single = 1;
    return;
  }
  // The set-up sizes the slots for the largest column; lists handed over by other callers may
  // need them grown once.
  const auto slots = static_cast<std::size_t>(n) + 1;
  if (uzs::WAVERATIOS.size() < slots) uzs::WAVERATIOS.resize(slots);
  int* const ids = wave_ids(n);
  // n only falls while the waves are routed: masks for n positions serve every sub-step.
  const auto mwords = static_cast<std::size_t>(mask_words(n));
  if (uzs::WAVEMASKS.size() < 2 * mwords) uzs::WAVEMASKS.resize(2 * mwords);
  const RouteWork rw{uzs::WAVEWORK.data() - 1,   uzs::WAVERATIOS.data(),       uzs::WAVEMASKS.data(),
                     uzs::WAVEMASKS.data() + mwords, ++uzs::WAVEROUTECALLS, p.thtr, p.eps - 1.0,
                     uzs::WAVEWALKPLAIN,           p.kept,
                     p.places,                     ids};
  double* const ct = rw.ct;
  double t = rs.time;
  // The set mask is formed once; every write of a trailing count and every closing up of the
  // lists below keeps it current.
  if (!rw.plain) mark_sets(w, n, rw.sets);
  while (true) {
    // Meeting time of every wave with the wave below, then the trailing sets: their trailing
    // waves take 1e30 (they move with their leader), and the wave above a set meets it along the
    // set's profile. A set leader at position 2 has no time of its own.
    plain_meeting_times(w, n, ct, !rw.plain);
    // Treats the set led by wave i (i < n, LT(i) = 1, IT(i + 1) > 0); returns the position the
    // walk treats next.
    const auto set_times = [&](int i) __attribute__((always_inline)) -> int {
      const int m = w.IT(i + 1);
      if (i == 2) ct[2] = 1.0e30;
      if (i + m < n) {
        const int j = i + m + 1;
        for (int k = i + 1; k < j; ++k) ct[k] = 1.0e30;
        // A wave above the set that leads a set itself keeps its plain time.
        if (w.LT(j) == 1 && w.IT(j + 1) > 0) return j;
        double e = 0.0;
        if (std::fabs(w.T(i) - p.thtr) > static_cast<double>(1.0e-15f)) {
          const auto& r = trail_ratio(rw, w, j - 1, i);
          e = r.ratio < 1.0e-30 ? 0.0 : r.power;
        }
        const double den = w.S(i) * e - w.S(j);
        const double c = den != 0.0 ? (w.D(j) - w.D(i) * e) / den : 1.0e30;
        ct[j] = c < 1.0e-30 ? 1.0e30 : c;
        return j + 1;
      }
      if (w.LT(i + 1) == 1 && w.IT(i + 2) > 0) return i + 1;
      ct[i + 1] = 1.0e30;
      return i + 2;
    };
    if (rw.plain) {
      int i = 2;
      while (i <= n) i = i < n && w.LT(i) == 1 && w.IT(i + 1) > 0 ? set_times(i) : i + 1;
    } else {
      // Only a wave followed by a trailing count can lead a set; the walk reaches such a wave
      // unless a set below it covers it.
      const int words = mask_words(n);
      int next = 2;
      for (int k = next_position(rw.sets, 3, words); k <= n; k = next_position(rw.sets, k + 1, words)) {
        const int i = k - 1;
        if (i >= next && i < n && w.LT(i) == 1 && w.IT(k) > 0) next = set_times(i);
      }
    }
    double v = 1.0e30;
    if (n >= 2 && w.S(2) > 0.0) {
      v = (w.D(1) - w.D(2)) / w.S(2);
      if (v < 0.0) v = 1.0e-12;
    }
    // The earliest meeting above wave 2 within the rest of the step; every wave whose time
    // equals it is caught (ties included).
    const double R = dt - t;
    const double K = earliest_meeting(ct, n, R, !rw.plain);
    if (rs.keeping) {
      // The water-table depth D(1) enters this event only by the arrival test, unless a trailing
      // set follows the wave at the water table (its depths are that wave's).
      if ((v < K && t + v <= dt) || (n >= 2 && w.IT(2) != 0)) {
        rs.keeping = false;
      } else if (n >= 2 && w.S(2) > 0.0) {
        // No wave arrives when the quotient v is at least K (K is at most R). With u the unit
        // roundoff, D(1) >= D(2) + S(2) K (1 + 4u) gives that: the difference and the quotient
        // each lose at most a factor 1 - u. The bound formed here exceeds that value, its own
        // roundings taken into account, by the margin of 1e-12 (u is 1.1e-16). With S(2) <= 0,
        // v is 1e30, above K.
        const double b = w.D(2), reach = w.S(2) * (K * (1.0 + 1.0e-12));
        const double safe = b + reach + 1.0e-12 * (std::fabs(b) + reach);
        if (!(safe <= std::numeric_limits<double>::max())) {
          rs.keeping = false;
        } else if (safe > rs.safe_depth) {
          rs.safe_depth = safe;
        }
      }
    }
    const double f1 = w.F(1);
    int removed = 0;
    double end = dt;
    // Clears position k of the set mask when it holds a wave (top is the highest live position).
    const auto unmark = [&](int k, int top) {
      if (!rw.plain && k <= top) clear_position(rw.sets, k);
    };
    if (v < K && t + v <= dt) {
      // The wave above the water table arrives: it becomes the bottom wave.
      advance(w, n, v, rw);
      const int mstar = w.IT(3);
      rs.thetab = w.T(2);
      rs.fluxb = w.F(2);
      w.remove(2, n, rw.ids);
      if (!rw.plain) close_mask(rw.sets, 2, mask_words(n));
      if (mstar == 1) {
        w.IT(2) = 0;
        unmark(2, n - 1);
        w.LT(2) = 1;
        w.S(2) = p.c_wide(w.T(2));
      } else if (mstar > 1) {
        for (int k = 2; k <= mstar + 1; ++k) {
          w.IT(k) = 0;
          unmark(k, n - 1);
          w.LT(k) = 1;
          w.S(k) = p.released_speed(w, k);
        }
      }
      w.LT(1) = 0;
      w.S(1) = 0.0;
      removed = 1;
      end = t + v;
    } else if (n >= 3 && (K < R || K < static_cast<double>(1.0e-7f))) {
      // Waves meet: the slower wave below each caught wave is absorbed. The meeting times stay
      // by the positions of the sub-step's start while the lists close up.
      advance(w, n, K, rw);
      if (!rw.plain) mark_caught(ct, n, K, rw.caught);
      const int words = mask_words(n);
      int a = 3;
      // Up to the live count: positions above it hold no wave (the store clears them).
      while (a <= n - removed) {
        if (rw.plain) {
          if (!(ct[a] <= K)) {
            a = w.IT(a) > 0 ? a + w.IT(a) : a + 1;
            continue;
          }
        } else {
          // The walk steps over waves that were not caught, a set's trailing waves at once, up
          // to the next caught position; a caught wave it steps over stays.
          const int f = next_position(rw.caught, a, words);
          if (f > n - removed) break;
          // The walk steps one by one between the positions with a trailing count.
          while (a < f) {
            const int k = next_position(rw.sets, a, words);
            if (k >= f) {
              a = f;
              break;
            }
            a = k + (w.IT(k) > 0 ? w.IT(k) : 1);
          }
          if (a != f) continue;
        }
        const double Tb = a == 3 ? rs.thetab : w.T(a - 2);
        const double Fb = a == 3 ? rs.fluxb : w.F(a - 2);
        double dF = 0.0, dT = 0.0;
        const auto respeed = [&] {
          if (std::fabs(w.T(a) - Tb) < 1.0e-9) w.T(a) = Tb - 1.0e-9;
          if (std::fabs(w.F(a) - Fb) < static_cast<double>(1.0e-15f)) w.F(a) = Fb - 1.0e-15;
          dF = w.F(a) - Fb;
          dT = w.T(a) - Tb;
        };
        // Returns 1 when the enclosing set lost its last place to wave a, 0 when it did not, -1
        // when wave a lies in no set.
        const auto decrement = [&]() -> int {
          if (rw.plain) {
            for (int q = a - 1; q >= 1; --q)
              if (w.IT(q) > 0) {
                if (a - q == w.IT(q)) {
                  --w.IT(q);
                  return 1;
                }
                return 0;
              }
            return -1;
          }
          // The nearest position below with a positive trailing count, found by the set mask
          // (position 1 is not in it).
          int q = prev_position(rw.sets, a - 1);
          while (q >= 2 && w.IT(q) <= 0) q = prev_position(rw.sets, q - 1);
          if (q < 2) {
            if (w.IT(1) <= 0) return -1;
            q = 1;
          }
          if (a - q != w.IT(q)) return 0;
          if (--w.IT(q) == 0 && q >= 2) clear_position(rw.sets, q);
          return 1;
        };
        int next = a + 1;
        if (w.LT(a) != 1) {
          decrement();
          respeed();
          w.S(a) = dF / dT;
        } else if (w.IT(a + 1) < 1) {
          w.IT(a + 1) = 0;
          unmark(a + 1, n - removed);
          respeed();
          w.S(a) = dF / dT;
          if (decrement() == 1 && w.T(a) <= w.T(a - 2)) {
            w.LT(a) = 1;
            w.S(a) = p.c_wide(w.T(a));
          } else {
            w.LT(a) = 0;
          }
        } else {
          const int m = w.IT(a + 1);
          if (std::fabs(w.S(a - 1)) > static_cast<double>(1.0e-15f)) {
            for (int k = a + 1; k <= a + m; ++k) {
              w.LT(k) = 1;
              w.IT(k) = 0;
              unmark(k, n - removed);
              w.S(k) = p.released_speed(w, k);
            }
          }
          respeed();
          if (dF < 0.0) {
            w.S(a) = p.c_wide(w.T(a));
            w.LT(a) = 1;
          } else {
            w.LT(a) = 0;
            w.S(a) = dF / dT;
          }
          decrement();
          next = a + 3 + w.IT(a + 2);
        }
        w.remove(a, n - removed, rw.ids);
        if (!rw.plain) close_mask(rw.sets, a, mask_words(n - removed));
        ++removed;
        a = next;
      }
      end = t + K;
    } else {
      advance(w, n, R, rw);
    }
    Q += (end - t) * f1;
    n -= removed;
    if (n == 1) {
      rs.time = end;
      rs.single = 1;
      if (p.for_good || rs.keeping) keep_final_ratios(rw, n);
      return;
    }
    if (dt - end > 1.0e-6) {
      t = end;
      continue;
    }
    rs.time = end;
    if (p.for_good || rs.keeping) keep_final_ratios(rw, n);
    return;
  }
}

// A set of trailing waves behind a drop of the surface flux; n is the new top position.
void TRAILWAVE2(const Waves& w, int& n, int cell, const Props& p, double& qs) {
  namespace uzs = uzf_column_state;
  if (qs < 1.0e-30) qs = 0.0;
  const float epsfac = 1.0f / static_cast<float>(p.eps);
  const double thnew = p.thtr + (p.thts - p.thtr) * std::pow(qs / p.ks, static_cast<double>(epsfac));
  const double thtop = w.T(n - 1);
  if (thtop - thnew <= 1.0e-6) {
    w.LT(n) = 1;
    w.IT(n) = 0;
    w.D(n) = 0.0;
    w.T(n) = thnew;
    w.F(n) = p.K(thtop);
    w.S(n) = p.c(thtop);
    return;
  }
  float sigma = 0.0f;
  for (int k = 1; k <= uzs::NTRAIL; ++k) sigma += static_cast<float>(k);
  const double dth = (thtop - thnew) / static_cast<double>(sigma - 1.0f);
  for (int j = n; j <= n + uzs::NTRAIL - 1; ++j) {
    if (j > uzs::NWAVMAX)
      too_many_waves("TOO MANY WAVES IN UNSAT CELL", "   PROGRAM TERMINATED IN TRAILWAVE2 UZF - 2",
                     "   PROGRAM TERMINATED IN UZFLOW-2; INCREASE NSETS2", cell, n, 0, 0);
    const int i = j - n;
    w.IT(j) = 0;
    w.LT(j) = 0;
    const double cand = i == 0 ? w.T(j - 1) - 1.0e-6 : w.T(j - 1) - (i + 1) * dth;
    w.T(j) = std::max(p.thtr + 1.0e-6, cand);
    w.F(j) = p.K_at(w.T(j), j);
    w.S(j) = j == n ? p.c(w.T(j)) : 0.0;
    w.D(j) = 0.0;
  }
  w.LT(n) = 1;
  w.IT(n + 1) = uzs::NTRAIL - 1;
  n = n - 1 + uzs::NTRAIL;
  if (n >= uzs::NWAVMAX)
    too_many_waves("TOO MANY WAVES IN UNSAT CELL", "   PROGRAM TERMINATED IN UZFLOW-4",
                   "   PROGRAM TERMINATED IN UZFLOW-4; INCREASE NSETS2", cell, n, 0, 0);
}

// Water above THTR from land surface down to depth z of a profile of n waves (1-based lists).
double water_above(const Waves& w, int n, double thtr, double z) {
  if (n < 1) return 0.0;
  if (w.D(n) >= z) return (w.T(n) - thtr) * z;
  // Fronts i..n lie above z.
  int i = n;
  while (i > 1 && w.D(i - 1) < z) --i;
  double U = (w.T(n) - thtr) * w.D(n);
  for (int j = i; j <= n - 1; ++j) U += (w.T(j) - thtr) * (w.D(j) - w.D(j + 1));
  // Below the bottom front the bottom wave's content goes on down to z.
  U += (w.T(i == 1 ? 1 : i - 1) - thtr) * (z - w.D(i));
  return U;
}

// Evapotranspiration from the waves of the root zone (depths 0..rd): every part of the profile
// there loses r dt of water content, down to the extinction water content, and the waves are
// reshaped into a valid stack. Returns the depth of water removed (never negative: a reshaping
// that would add water is undone). With split 1 the removal is added to the column's UZETLAY by
// layer.
double ETFROMWAVES(const Waves& w, int& n, const Props& p, const UzfColumnStep& c) {
  namespace uzs = uzf_column_state;
  const double dth = c.et_rate * c.dt;
  if (dth <= 1.0e-10 || c.extwc == nullptr) return 0.0;
  const int m = n;
  const int room = uzs::NWAVMAX + 2;
  // The set-up sizes the copy; only a caller without it (a lone column) gets one here.
  if (!uzs::WAVESAVE.allocated() || uzs::WAVESAVE.extent(1) < room) {
    uzs::WAVESAVE.allocate(1, room, 1, 4, 0.0);
    uzs::IWAVESAVE.allocate(1, room, 1, 2, 0);
  }
  for (int k = 1; k <= m; ++k) {
    uzs::WAVESAVE(k, 1) = w.D(k);
    uzs::WAVESAVE(k, 2) = w.T(k);
    uzs::WAVESAVE(k, 3) = w.F(k);
    uzs::WAVESAVE(k, 4) = w.S(k);
    uzs::IWAVESAVE(k, 1) = w.IT(k);
    uzs::IWAVESAVE(k, 2) = w.LT(k);
  }
  if (*c.extwc < p.thtr) *c.extwc = static_cast<float>(p.thtr + 1.0e-5);
  const double thx = p.thtr + static_cast<double>(static_cast<float>(static_cast<double>(*c.extwc) - p.thtr));
  const double rd = c.ext_depth;
  const double coef = p.eps * p.ks / (p.thts - p.thtr);
  const auto Kof = [&](double th) { return p.ks * pow0((th - p.thtr) / (p.thts - p.thtr), p.eps); };
  const auto Sx = [&](double th) {
    return coef * pow0(pow0((th - p.thtr) / (p.thts - p.thtr), p.eps), p.eps - 1.0);
  };
  // Jump speed of wave k over the wave j below it.
  const auto jump = [&](int k, int j) {
    const double kj = pow0((w.T(j) - p.thtr) / (p.thts - p.thtr), p.eps);
    const double kk = pow0((w.T(k) - p.thtr) / (p.thts - p.thtr), p.eps);
    return p.ks * (kj - kk) / (w.T(j) - w.T(k));
  };
  const auto speed_over_below = [&](int k) {
    return std::fabs(w.T(k - 1) - w.T(k)) < 1.0e-6 ? Sx(w.T(k)) : jump(k, k - 1);
  };
  const auto dried = [&](double th) { return th - dth > thx ? th - dth : (th > thx ? thx : th); };
  const auto storage = [&](int count, bool saved) {
    double W = 0.0;
    for (int k = 1; k <= count; ++k) {
      const double dk = saved ? uzs::WAVESAVE(k, 1) : w.D(k);
      const double up = k < count ? (saved ? uzs::WAVESAVE(k + 1, 1) : w.D(k + 1)) : 0.0;
      W += (saved ? uzs::WAVESAVE(k, 2) : w.T(k)) * (dk - up);
    }
    return W;
  };
  const auto make_room = [&](int extra) {
    if (n + extra >= uzs::NWAVMAX) too_many_waves_et(c.cell, n + extra, c.col, c.row);
  };
  const double W0 = storage(m, true);

  if (n == 1 && w.D(1) <= rd) {
    const double th = dried(w.T(1));
    if (th != w.T(1)) {
      w.T(1) = th;
      w.F(1) = Kof(th);
    }
  } else if (n == 1) {
    const double x = w.T(1) - dth;
    if (dth > 1.0e-30 && !(x <= thx && w.T(1) <= thx)) {
      make_room(1);
      w.T(2) = x > thx ? x : thx;
      w.F(2) = Kof(w.T(2));
      w.S(2) = (w.F(1) - w.F(2)) / (w.T(1) - w.T(2));
      w.D(2) = rd;
      w.IT(2) = 0;
      w.LT(2) = 1;
      n = 2;
    }
  } else if (w.D(n) > rd) {
    if (w.T(n) > thx) {
      const double th = w.T(n) - dth > thx ? w.T(n) - dth : thx;
      if (w.T(n) - th > 1.0e-30) {
        make_room(1);
        w.T(n + 1) = th;
        w.F(n + 1) = Kof(th);
        w.S(n + 1) = (w.F(n) - w.F(n + 1)) / (w.T(n) - th);
        w.D(n + 1) = rd;
        w.IT(n + 1) = 0;
        w.LT(n + 1) = 1;
        ++n;
      }
    }
  } else {
    int s = 1;
    if (w.D(1) > rd) {
      int pp = 1;
      while (pp < n && w.D(pp + 1) > rd) ++pp;
      if (w.T(pp) <= thx) {
        s = n;
        for (int k = pp + 1; k <= n - 1; ++k)
          if (w.T(k) > thx) {
            s = k;
            break;
          }
      } else {
        // The trailing set (count at q, leader q - 1) that holds the base of the root zone.
        int q = 0;
        for (int k = pp; k >= 1; --k)
          if (w.IT(k) > 0 && pp < k - 1 + w.IT(k)) {
            q = k;
            break;
          }
        int pn = pp;
        if (w.D(pp) - rd > 1.0e-5) {
          make_room(1);
          for (int k = n; k >= pp; --k) {
            w.D(k + 1) = w.D(k);
            w.T(k + 1) = w.T(k);
            w.F(k + 1) = w.F(k);
            w.S(k + 1) = w.S(k);
            w.IT(k + 1) = w.IT(k);
            w.LT(k + 1) = w.LT(k);
          }
          pn = pp + 1;
          w.D(pn) = rd;
          ++n;
          if (q > 0) {
            w.T(pn) = p.thtr + (w.T(q - 1) - p.thtr) * std::pow(rd / w.D(q - 1), 1.0 / (p.eps - 1.0));
            w.F(pn) = Kof(w.T(pn));
            w.S(pn) = p.c_wide(w.T(pn));
          }
        }
        s = pn;
        if (q > 0) {
          // The set is cut at the base of the root zone; its members above become fronts, up to
          // position q + count whether or not a wave was inserted (without one, the wave just
          // above the set too).
          const int last = std::min(n, q + w.IT(q));
          w.IT(q) = std::max(0, pn - q);
          for (int k = pn + 1; k <= last; ++k) {
            w.LT(k) = 1;
            w.IT(k) = 0;
            w.S(k) = speed_over_below(k);
          }
        }
      }
    }
    // Drying pass over the waves of the root zone.
    int k = s;
    while (k <= n) {
      const int mt = k + 1 <= n ? w.IT(k + 1) : 0;
      if (mt > 0) {
        for (int j = k; j <= std::min(n, k + mt); ++j) {
          w.T(j) = dried(w.T(j));
          w.F(j) = Kof(w.T(j));
          w.LT(j) = 1;
          w.IT(j) = 0;
          w.S(j) = (j == k || j == 1) ? Sx(w.T(j)) : speed_over_below(j);
        }
        k += mt + 1;
      } else if (w.T(k) <= thx) {
        if (k > 1 && w.LT(k) == 1) w.S(k) = speed_over_below(k);
        ++k;
      } else {
        w.T(k) = dried(w.T(k));
        w.F(k) = Kof(w.T(k));
        w.IT(k) = 0;
        if (k == 1) {
          w.LT(1) = 0;
        } else if (w.T(k - 1) < w.T(k)) {
          w.LT(k) = 0;
          w.S(k) = (w.F(k) - w.F(k - 1)) / (w.T(k) - w.T(k - 1));
        } else {
          w.LT(k) = 1;
          w.S(k) = speed_over_below(k);
        }
        ++k;
      }
    }
  }
  // Merge adjacent waves left with the same content.
  {
    int k = 1, e = 0;
    while (k <= n - 1) {
      if (w.IT(k) > 0) e = k + w.IT(k) - 1;
      if (std::fabs(w.T(k) - w.T(k + 1)) < 1.0e-6 && k > e && w.IT(k + 2) == 0) {
        w.remove(k + 2, n);
        --n;
      } else {
        ++k;
      }
    }
  }
  double removed = W0 - storage(n, false);
  if (removed < 0.0) {
    for (int k = 1; k <= std::max(n, m); ++k) {
      const bool live = k <= m;
      w.D(k) = live ? uzs::WAVESAVE(k, 1) : 0.0;
      w.T(k) = live ? uzs::WAVESAVE(k, 2) : 0.0;
      w.F(k) = live ? uzs::WAVESAVE(k, 3) : 0.0;
      w.S(k) = live ? uzs::WAVESAVE(k, 4) : 0.0;
      w.IT(k) = live ? uzs::IWAVESAVE(k, 1) : 0;
      w.LT(k) = live ? uzs::IWAVESAVE(k, 2) : 0;
    }
    n = m;
    removed = 0.0;
  }
  if (c.split == 1 && removed > static_cast<double>(1.0e-15f)) {
    // The saved profile, for the water each layer held before the removal.
    double* sd = &uzs::WAVESAVE(1, 1);
    double* st = &uzs::WAVESAVE(1, 2);
    const UzfWaveLists before{sd, st, sd, sd, &uzs::IWAVESAVE(1, 1), &uzs::IWAVESAVE(1, 2)};
    const Waves w0{before};
    const double dw = c.land - c.head;
    double z = 0.0;
    for (int k = c.first_layer; k <= gb::NLAY; ++k) {
      const float thick = k == c.first_layer ? static_cast<float>(c.land - bottom_of(c.col, c.row, k))
                                             : top_of(c.col, c.row, k) - bottom_of(c.col, c.row, k);
      if (!(thick > 1.0e-15f) || z >= dw) continue;
      const double zn = std::min(dw, z + thick);
      double e = (water_above(w0, m, p.thtr, zn) - water_above(w0, m, p.thtr, z)) -
                 (water_above(w, n, p.thtr, zn) - water_above(w, n, p.thtr, z));
      if (e < static_cast<double>(1.0e-15f)) e = 0.0;
      uzs::UZETLAY(c.col, c.row, k) += e;
      z = zn;
    }
  }
  return removed;
}

// The water above THTR that a water table risen to depth d takes from a profile of n waves whose
// depths and water contents lie at D[k s] and T[k s] (k = 0 the water table, up), the water
// table's depth being D1 (whatever D[0] holds).
double water_below(double D1, const double* D, const double* T, std::ptrdiff_t s, int n, double d, double thtr) {
  const auto depth = [&](int k) { return k == 0 ? D1 : D[k * s]; };
  if (n < 2 || depth(1) <= d) return (D1 - d) * (T[0] - thtr);
  int js = 2;
  while (js < n && depth(js) >= d) ++js;
  double E = 0.0;
  for (int k = 1; k <= js - 1; ++k) E += (depth(k - 1) - depth(k)) * (T[(k - 1) * s] - thtr);
  E += (depth(js - 1) - d) * (T[(js - 1) * s] - thtr);
  return E;
}

// The kept routing entry of the column of call c when the call may use kept routings; null else.
uzf_column_state::WaveRouteMemo* memo_of(const UzfColumnStep& c) {
  namespace uzs = uzf_column_state;
  if (!c.reuse || uzs::WAVEROUTEFRESH || c.cell < 1 || static_cast<std::size_t>(c.cell) > uzs::WAVEMEMO.size())
    return nullptr;
  return &uzs::WAVEMEMO[static_cast<std::size_t>(c.cell) - 1];
}

// The column's kept routing (see uzf_column_state::WAVEMEMO) when it was made in this generation
// from the same infiltration rate, step length and start at the water table and the water table
// at depth D1 lies deep enough for no wave to arrive; null else.
const uzf_column_state::WaveRouteMemo* kept_routing(const UzfColumnStep& c, bool inserted, double D1) {
  namespace uzs = uzf_column_state;
  const auto* kept = memo_of(c);
  if (kept == nullptr) return nullptr;
  const auto& m = *kept;
  if (m.generation != uzs::WAVEMEMOGEN || m.inserted != static_cast<int>(inserted) ||
      m.surface_flux != std::bit_cast<std::uint64_t>(c.surface_flux) ||
      m.step != std::bit_cast<std::uint64_t>(c.dt) || !(D1 >= m.safe_depth))
    return nullptr;
  return &m;
}

// The kept final waves of active column cell: five entries a wave (see WAVEMEMOWAVE).
double* kept_final_waves(int cell) { return &uzf_column_state::WAVEMEMOWAVE(1, cell); }

// Puts the kept final waves of column c.cell into the lists, which held n waves (D(1) stays as
// it is: no wave reached it). The entries the routing vacated read 0, as it leaves them.
void take_final_waves(const uzf_column_state::WaveRouteMemo& m, const Waves& w, int& n, const UzfColumnStep& c) {
  const double D1 = w.D(1);
  const double* e = kept_final_waves(c.cell);
  for (int k = 0; k < m.waves; ++k, e += 5) {
    w.d[k] = e[0];
    w.t[k] = e[1];
    w.f[k] = e[2];
    w.s[k] = e[3];
    const auto marks = std::bit_cast<std::uint64_t>(e[4]);
    w.it[k] = static_cast<int>(static_cast<std::uint32_t>(marks));
    w.lt[k] = static_cast<int>(static_cast<std::uint32_t>(marks >> 32));
  }
  for (int k = m.waves, top = std::max(n, m.written); k < top; ++k) {
    w.d[k] = w.t[k] = w.f[k] = w.s[k] = 0.0;
    w.it[k] = w.lt[k] = 0;
  }
  n = m.waves;
  w.D(1) = D1;
}

// Keeps the routing of column c.cell that just ended with n waves and recharge depth Q, having
// written the lists up to position written, when the waves fit.
// The whole entry is written (an entry of the same generation left in place stays sound: it
// describes another routing of the same stored waves).
void keep_routing(const Waves& w, int n, int written, const UzfColumnStep& c, bool inserted, double Q,
                  double safe_depth) {
  namespace uzs = uzf_column_state;
  if (n > uzs::WAVEMEMOPLACES) return;
  double* e = kept_final_waves(c.cell);
  for (int k = 0; k < n; ++k, e += 5) {
    e[0] = w.d[k];
    e[1] = w.t[k];
    e[2] = w.f[k];
    e[3] = w.s[k];
    const std::uint64_t trail = static_cast<std::uint32_t>(w.it[k]), lead = static_cast<std::uint32_t>(w.lt[k]);
    e[4] = std::bit_cast<double>(trail | lead << 32);
  }
  uzs::WaveRouteMemo m;
  m.surface_flux = std::bit_cast<std::uint64_t>(c.surface_flux);
  m.step = std::bit_cast<std::uint64_t>(c.dt);
  m.recharge = Q;
  m.safe_depth = safe_depth;
  m.inserted = static_cast<int>(inserted);
  m.waves = n;
  m.written = written;
  m.generation = uzs::WAVEMEMOGEN;
  *memo_of(c) = m;
}

// The water-table depth D(1) a call of UZFLOW starts its routing from (see there), for stored
// water content theta1 and depth depth1 of the bottom wave, and whether a residual-content wave
// is inserted below it.
double routing_start(const UzfColumnStep& c, double theta1, double depth1, double tol, bool& inserted) {
  inserted = false;
  if (!(c.depth_now - c.depth_before > tol)) return depth1;
  inserted = !(std::fabs(theta1 - c.thtr) <= 1.0e-6);
  return c.depth_now;
}

// The recharge depth of a formulate pass's call of UZFLOW for column c.cell, taken from the
// routing kept by an earlier pass of the step without moving a wave, when it applies and no
// evapotranspiration follows (the call leaves the lists as they were: the pass discards them);
// false when the column is to be routed. tol is the routing's flux tolerance.
bool uzf_kept_recharge(const UzfColumnStep& c, double stored_depth1, double stored_theta1, double tol, double& Q) {
  namespace uzs = uzf_column_state;
  // The cheap refusals first: the first pass of a step keeps nothing yet.
  const auto* entry = memo_of(c);
  if (uzs::IETOPT != 0 || entry == nullptr || entry->generation != uzs::WAVEMEMOGEN) return false;
  bool inserted = false;
  const double D1 = routing_start(c, stored_theta1, stored_depth1, tol, inserted);
  const auto* m = kept_routing(c, inserted, D1);
  if (m == nullptr) return false;
  Q = m->recharge;
  if (c.depth_now - c.depth_before < -tol) {
    // The kept final waves, the water table's depth as it is now (no wave reached it).
    const double* e = kept_final_waves(c.cell);
    Q += water_below(D1, e, e + 1, 5, m->waves, c.depth_now, c.thtr);
  }
  if (Q < 1.0e-30) Q = 0.0;
  ++uzf_column_state::WAVEMEMOHITS;
  return true;
}

}  // namespace

void uzf_forget_routing() { ++uzf_column_state::WAVEMEMOGEN; }

double UZFLOW(const UzfWaveLists& lists, const UzfColumnStep& c, int& n, double& qs_prev, double* et_removed) {
  namespace uzs = uzf_column_state;
  const Waves w{lists};
  if (et_removed != nullptr) *et_removed = 0.0;
  Props p{};
  p.thtr = c.thtr;
  p.thts = c.thts;
  p.ks = c.ks;
  p.eps = c.eps;
  p.epsks32 = c.eps * c.ks;
  p.epsm1 = c.eps - 1.0f;
  p.kept = kept_powers(c.cell, p.eps, p.places);
  p.for_good = c.for_good;
  RouteState rs;
  rs.tol = flux_tolerance();
  double qs = c.surface_flux;
  double Q = 0.0;
  qs_prev = w.F(n);
  const double dd = c.depth_now - c.depth_before;
  bool inserted = false;
  const double D1 = routing_start(c, w.T(1), w.D(1), rs.tol, inserted);
  if (dd > rs.tol) {
    if (!inserted) {
      w.D(1) = c.depth_now;
    } else {
      // A wetter bottom wave is left behind as the water table falls: a residual-content wave
      // marks the new water table.
      if (n + 1 >= uzs::NWAVMAX) too_many_waves("TOO MANY WAVES IN UNSAT CELL ", "  PROGRAM TERMINATED IN UZFLOW-1",
                       " PROGRAM TERMINATED IN UZFLOW-1; INCREASE NSETS2", c.cell, n + 1, c.col, c.row);
      for (int k = n; k >= 1; --k) {
        w.D(k + 1) = w.D(k);
        w.T(k + 1) = w.T(k);
        w.F(k + 1) = w.F(k);
        w.S(k + 1) = w.S(k);
        w.IT(k + 1) = w.IT(k);
        w.LT(k + 1) = w.LT(k);
      }
      w.S(2) = w.T(2) > c.thtr ? w.F(2) / (w.T(2) - c.thtr) : 0.0;
      w.D(1) = c.depth_now;
      w.T(1) = c.thtr;
      w.F(1) = 0.0;
      w.S(1) = 0.0;
      w.LT(1) = 0;
      ++n;
    }
  }
  const auto* kept = kept_routing(c, inserted, D1);
  if (kept != nullptr) {
    take_final_waves(*kept, w, n, c);
    Q = kept->recharge;
    ++uzs::WAVEMEMOHITS;
  } else {
    rs.thetab = w.T(1);
    rs.fluxb = w.F(1);
    const double dq = qs - w.F(n);
    bool route = true;
    if (std::fabs(dq) <= rs.tol) {
      if (n == 1) {
        Q = c.dt * w.F(1);
        route = false;
      }
    } else {
      if (n + 1 >= uzs::NWAVMAX) too_many_waves("TOO MANY WAVES IN UNSAT CELL", "   PROGRAM TERMINATED IN UZFLOW-2",
                       "   PROGRAM TERMINATED IN UZFLOW-2; INCREASE NSETS2", c.cell, n + 1, c.col, c.row);
      ++n;
      if (dq < -rs.tol) {
        TRAILWAVE2(w, n, c.cell, p, qs);
        rs.trail = 1;
      }
    }
    if (route) {
      // A routing of a formulate pass is kept for the step's later passes and its budget phase;
      // with a step of 1e29 or more a wave without speed could arrive. Like the budget phase's
      // routing, it leaves the kept powers at the final places.
      rs.keeping = memo_of(c) != nullptr && !c.for_good && c.dt < 1.0e29;
      const int written = n;
      ROUTEWAVES(w, n, rs, Q, p, qs, qs_prev, c.dt);
      if (rs.single != 0) {
        Q += (c.dt - rs.time) * w.F(1);
        rs.time = 0.0;
        rs.single = 0;
      }
      if (rs.keeping) keep_routing(w, n, written, c, inserted, Q, rs.safe_depth);
    }
  }
  if (dd < -rs.tol) {
    // A rising water table takes the water above residual content below its new depth.
    Q += water_below(w.D(1), w.d, w.t, 1, n, c.depth_now, c.thtr);
  }
  if (Q < 1.0e-30) Q = 0.0;
  if (uzs::IETOPT != 0) {
    const double e = ETFROMWAVES(w, n, p, c);
    if (et_removed != nullptr) *et_removed = e;
  }
  return Q;
}

double uzf_water_above(const UzfWaveLists& lists, int n, double thtr, double z) {
  return water_above(Waves{lists}, n, thtr, z);
}

// ---- Formulation ----

namespace {

int substeps(float& length) { return uzf_substeps(gb::DELT, gb::ITIMEUNIT, uzf_column_state::IETOPT > 0, length); }

}  // namespace

// Sub-steps of the wave routing: one per whole day of the step when evapotranspiration is
// simulated (at least one), else the whole step.
int uzf_substeps(float DELT, int ITMUNI, bool et, float& length) {
  length = DELT;
  if (!et) return 1;
  float per_day = 1.0f;
  switch (ITMUNI) {
    case 1: per_day = 86400.0f; break;
    case 2: per_day = 1440.0f; break;
    case 3: per_day = 24.0f; break;
    case 5: per_day = 1.0f / 365.0f; break;
    default: break;
  }
  int n = static_cast<int>(DELT / per_day);
  if (n >= 1) {
    length = DELT / static_cast<float>(n);
  } else {
    n = 1;
  }
  if (length > DELT) {
    length = DELT;
    n = 1;
  }
  return n;
}

namespace {

// The stored lists of wave slot w. The six lists share one shape, so the slot's entries start
// at one offset from the first entry of each (checked against the indexed entries in
// bounds-checked builds).
UzfWaveLists slot_lists(int w) {
  using namespace uzf_column_state;
  const std::size_t o = static_cast<std::size_t>(&WAVEDEPTH(1, w) - WAVEDEPTH.begin());
  const UzfWaveLists lists{WAVEDEPTH.begin() + o, WAVETHETA.begin() + o, WAVEFLUX.begin() + o,
                           WAVESPEED.begin() + o, IWAVETRAIL.begin() + o, IWAVELEAD.begin() + o};
#ifdef PLOV_BOUNDS_CHECK
  if (lists.theta != &WAVETHETA(1, w) || lists.flux != &WAVEFLUX(1, w) || lists.speed != &WAVESPEED(1, w) ||
      lists.trail != &IWAVETRAIL(1, w) || lists.lead != &IWAVELEAD(1, w))
    plat::bounds_fail("UZF wave slot", w, 1, NUZACTIVE);
#endif
  return lists;
}

// Requests to the cache ahead of use. They change no result: without them every routine here
// computes the same. What they buy: the per-column lists and terms lie in many arrays far apart,
// more streams than the processor follows by itself; without the requests the unsaturated-zone
// benchmark ran 15 to 50 % longer on a loaded machine (BM_UzfFormulate/1/1 20.7 -> 24.1 ms,
// BM_UzfFormulate/0/1 3.1 -> 4.7 ms, BM_UzfBudget/1/0 21.1 -> 27.7 ms, BM_UzfBudget/0/1
// 3.7 -> 5.4 ms, best of eight runs each).

// Asks the cache for the first entries of the stored wave lists of wave slot w, two routed
// columns ahead of the one being routed, so that the routing of the columns between hides the
// wait for memory. The lists of a slot lie far apart; the count nw of the current column sizes
// the request (columns near one another tend to hold alike numbers of waves).
// The compiler counts a prefetch as a statement without effect and drops a routine made of
// nothing else; on x86 the instruction is written out so that it stays.
inline void prefetch_lines(const void* at, int lines) {
  const char* p = static_cast<const char*>(at);
  for (int k = 0; k < lines; ++k) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(p[64 * k]));
#else
    __builtin_prefetch(p + 64 * k);
#endif
  }
}

void prefetch_wave_lists(int w, int nw) {
  using namespace uzf_column_state;
  if (w > NUZACTIVE) return;
  // The kept routing of the slot two further on, whose state decides what to ask for when that
  // slot's turn to be asked for comes.
  const auto slots = WAVEMEMO.size();
  if (static_cast<std::size_t>(w) + 2 <= slots) prefetch_lines(&WAVEMEMO[static_cast<std::size_t>(w) + 1], 1);
  const UzfWaveLists lists = slot_lists(w);
  // A kept routing of this step is likely taken without evapotranspiration: only the bottom
  // wave's depth and water content are read.
  if (IETOPT == 0 && static_cast<std::size_t>(w) <= slots &&
      WAVEMEMO[static_cast<std::size_t>(w) - 1].generation == WAVEMEMOGEN) {
    prefetch_lines(lists.depth, 1);
    prefetch_lines(lists.theta, 1);
    return;
  }
  const int lines = std::min(4, nw / 8 + 2);  // 8 doubles a line
  prefetch_lines(lists.depth, lines);
  prefetch_lines(lists.theta, lines);
  prefetch_lines(lists.flux, lines);
  prefetch_lines(lists.speed, lines);
  prefetch_lines(lists.trail, (lines + 1) / 2);
  prefetch_lines(lists.lead, (lines + 1) / 2);
  // The kept powers of both banks, 4 positions a line.
  const auto per = 2 * static_cast<std::size_t>(WAVERATIOPLACES);
  if (per > 0 && WAVERATIOSTORE.size() >= static_cast<std::size_t>(w) * per) {
    const auto* kept = &WAVERATIOSTORE[static_cast<std::size_t>(w - 1) * per];
    const int lines = std::min(8, std::min(WAVERATIOPLACES, nw) / 4 + 1);
    prefetch_lines(kept, lines);
    prefetch_lines(kept + WAVERATIOPLACES, lines);
  }
}

// Asks the cache for every line holding the bytes first..last: one request a line, from the
// line of first on, until the request passes last.
inline void prefetch_range(const void* first, const void* last) {
  const char* p = static_cast<const char*>(first);
  const char* const end = static_cast<const char*>(last) + 1;
  const auto line = reinterpret_cast<std::uintptr_t>(p) & 63;
  for (p -= line; p < end; p += 64) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    __builtin_prefetch(p);
#endif
  }
}

// Asks the cache for the stored lists of column number l (when it has lists of its own) as far
// as its routing reads them: its live waves and the two positions a step adds first, with the
// kept powers of those positions, and its kept routing (the final waves too when kept is likely).
// The budget pass routes on the stored lists themselves, so the request is sized by the column it
// serves.
void prefetch_column_lists(int l, bool kept_likely) {
  using namespace uzf_column_state;
  if (l > NCELLS2D || IUZFOPT <= 0) return;
  const int i = ICELLRC(1, l), j = ICELLRC(2, l);
  const int w = WAVESLOT(j, i);
  if (w < 1 || w > NUZACTIVE) return;
  // Entries 1..n of a slot follow one another in every list.
  const int n = std::min(std::max(NWAVCOL(j, i), 1) + 2, NWAVMAX + 2) - 1;
  const UzfWaveLists lists = slot_lists(w);
  for (const double* a : {lists.depth, lists.theta, lists.flux, lists.speed}) prefetch_range(a, a + n);
  for (const int* a : {lists.trail, lists.lead}) prefetch_range(a, a + n);
  if (static_cast<std::size_t>(w) <= WAVEMEMO.size()) {
    prefetch_lines(&WAVEMEMO[static_cast<std::size_t>(w) - 1], 1);
    if (kept_likely && n <= WAVEMEMOPLACES) {
      const double* kept = kept_final_waves(w);
      prefetch_range(kept, kept + 5 * n - 1);
    }
  }
  const auto per = 2 * static_cast<std::size_t>(WAVERATIOPLACES);
  if (per > 0 && WAVERATIOSTORE.size() >= static_cast<std::size_t>(w) * per) {
    const auto* kept = &WAVERATIOSTORE[static_cast<std::size_t>(w - 1) * per];
    const int m = std::min(WAVERATIOPLACES, n + 1);
    prefetch_range(kept, kept + m - 1);
    prefetch_range(kept + WAVERATIOPLACES, kept + WAVERATIOPLACES + m - 1);
  }
}

// The budget's per-column terms and column data of column numbers l..l+7 (those of the grid):
// the cell sums, per-layer arrays and column arrays are more streams than the processor follows
// by itself. Column numbers run along the rows, so the eight columns' entries of an array follow
// one another and a request every eighth column reaches every line. The unsaturated-zone
// properties and stores are per column only when the waves are routed (else a single entry).
void prefetch_column_terms(int l) {
  using namespace uzf_column_state;
  if (l > NCELLS2D) return;
  const int m = std::min(l + 7, NCELLS2D) - l;
  const int i0 = ICELLRC(1, l), j0 = ICELLRC(2, l);
  const auto columns = [&](const auto& a) {
    const auto* p = &a(j0, i0);
    prefetch_range(p, p + m);
  };
  const auto plane = [&](const auto& a, int k) {
    const auto* p = &a(j0, i0, k);
    prefetch_range(p, p + m);
  };
  for (int k = 1; k <= 7; ++k) plane(UZCELLSUM, k);
  for (int k = 1; k <= gb::NLAY; ++k) {
    plane(UZSTORLAY, k);
    plane(UZETLAY, k);
  }
  const auto layers = [&](const auto& a, int per) {
    const auto* p = &a(1, l);
    prefetch_range(p, p + (m + 1) * per - 1);
  };
  layers(UZTRFLUX, gb::NLAY + 1);
  layers(UZTRSTOR, gb::NLAY);
  layers(UZTRTHETA, gb::NLAY);
  for (const auto* a : {&UZHEADOLD, &UZSURFFLUXOLD, &UZRECHVOL}) columns(*a);
  for (const auto* a : {&UZINFRATE, &UZREJECTINF, &UZSURFLEAK, &VKSAT, &UZEXCESSINF, &GWETCOL, &UZETCOL}) columns(*a);
  for (const auto* a : {&IUZEXTENT, &WAVESLOT, &IUZLAND}) columns(*a);
  if (IUZFOPT > 0) {
    for (const auto* a : {&UZSTORAGE, &UZSTORCHG}) columns(*a);
    for (const auto* a : {&THTR, &THTS, &EPS}) columns(*a);
    columns(NWAVCOL);
  }
  plane(gb::HNEW, 1);
  plane(gb::IBOUND, 1);
  plane(gb::BOTELEV, 0);
  plane(gb::BOTELEV, 1);
}

// Fills the working copies with entries 1..live of a column's stored lists and clears entries
// live + 1..top, which may hold the previous column's waves.
void load_working_copies(const UzfWaveLists& from, const UzfWaveLists& to, int live, int top) {
  int k = 0;
  for (; k < live; ++k) {
    to.depth[k] = from.depth[k];
    to.theta[k] = from.theta[k];
    to.flux[k] = from.flux[k];
    to.speed[k] = from.speed[k];
    to.trail[k] = from.trail[k];
    to.lead[k] = from.lead[k];
  }
  for (; k < top; ++k) {
    to.depth[k] = to.theta[k] = to.flux[k] = to.speed[k] = 0.0;
    to.trail[k] = to.lead[k] = 0;
  }
}

// Subtracts a from the right-hand side and b from the diagonal: a flow a - b h into the cell.
void add_flow(int j, int i, int k, double a, double b) {
  gb::RHSIDE(j, i, k) -= a;
  gb::HCOEF(j, i, k) -= b;
}

}  // namespace

void GWF2UZF1FM(int KPER, int KSTP, int KITER, int IUNITSFR, int IUNITLAK, int IUNITZKR, int IUNITSWR, int IGRID) {
  using namespace uzf_column_state;
  (void)KSTP;
  (void)KITER;
  SGWF2UZF1PSET(IGRID);
  constexpr double tiny = 1.0e-15;
  const bool steady = gb::ISTEADY(KPER) != 0;
  const bool newton = IUNITZKR > 0 && zkr_solver_block::IACTNUM.allocated();
  float sublength = 0.0f;
  const int nsub = substeps(sublength);
  const double tol = flux_tolerance();
  const double D = SURFRELIEF;
  const UzfWaveLists work{WDEPTH.data(), WTHETA.data(), WFLUX.data(), WSPEED.data(), IWTRAIL.data(), IWLEAD.data()};
  const int room = NWAVMAX + 2;
  // Positions of the working copies that may hold values of the previous column; the routines
  // clear what they vacate, so beyond the last count (and a trailing set) they read 0.
  int dirty = room;
  for (int l = 1; l <= NCELLS2D; ++l) {
    const int i = ICELLRC(1, l), j = ICELLRC(2, l);
    // The column's entries: one offset from the first entry of every per-column array (all
    // dimensioned columns by rows from 1; the unsaturated-zone properties and counts too whenever
    // the waves are routed, the only case they are read).
    const std::size_t o = static_cast<std::size_t>(&IUZEXTENT(j, i) - IUZEXTENT.begin());
#ifdef PLOV_BOUNDS_CHECK
    const auto at = [&](auto& a) -> auto& {
      if (&a(j, i) != a.begin() + o) plat::bounds_fail("UZF column entry", static_cast<long>(o), 0, 0);
      return a(j, i);
    };
#else
    const auto at = [o](auto& a) -> auto& { return a.begin()[o]; };
#endif
    const int E = at(IUZEXTENT);
    const int n = at(WAVESLOT);
    float R = E != 0 ? at(UZINFRATE) : 0.0f;
    at(UZETCOL) = 0.0f;
    at(UZSURFLEAK) = 0.0f;
    if (E == 0) continue;
    const int K = receiving_layer(j, i);
    int Ls = std::abs(E);
    const LakeAbove lake = lake_above(j, i, K, IUNITLAK);
    if (IUNITLAK > 0 && K >= 2) Ls = std::max(Ls, K);
    if (K == 0 || at(VKSAT) <= 1.0e-30f) continue;
    const double A = static_cast<double>(gb::DELC(i)) * gb::DELR(j);
    double h = gb::HNEW(j, i, K);
    double hp = at(UZHEADOLD);
    if (std::fabs(static_cast<float>(hp) - gb::HDRYVAL) < tiny) hp = h;
    const float Z = NUZTOP == 1 ? top_of(j, i, 1) : top_of(j, i, Ls);
    const float T = NUZTOP == 1 ? Z - bottom_of(j, i, 1) : Z - bottom_of(j, i, K);
    const float Zc = Z - 0.5f * SURFRELIEF;
    const double d = h - Zc, dp = hp - Zc;
    // A lake standing over the column takes the infiltration once the water table is above Zc.
    if (lake.covers && d > 0.0) R = 0.0f;
    // Infiltration share: all of it below Zc, none once the head is D/2 above land surface.
    const double S = static_cast<double>(R / SURFRELIEF) * (D - h + Zc);
    const double F = std::min(static_cast<double>(R), std::max(0.0, S));
    const auto head_dependent_infiltration = [&] {
      const double C = R * A / D;
      add_flow(j, i, K, C * (Zc + D), C);
    };
    double Eu = 0.0;
    if (d < -tiny || dp < -tiny) {
      if (IUZFOPT > 0 && !steady && E > 0) {
        if (dp >= 0.0) {
          for (int w = 1; w <= 6 && w <= NWAVMAX; ++w) {
            WAVETHETA(w, n) = at(THTR);
            WAVEDEPTH(w, n) = WAVEFLUX(w, n) = WAVESPEED(w, n) = 0.0;
            IWAVETRAIL(w, n) = IWAVELEAD(w, n) = 0;
          }
        }
        int nw = std::max(at(NWAVCOL), 1);
        prefetch_wave_lists(n + 2, nw);
        UzfColumnStep c;
        c.cell = n;
        c.col = j;
        c.row = i;
        c.surface_flux = F;
        c.depth_now = std::max(0.0, -d);
        c.depth_before = std::max(0.0, WAVEDEPTH(1, n));
        c.thtr = at(THTR);
        c.thts = at(THTS);
        c.ks = at(VKSAT);
        c.eps = at(EPS);
        c.dt = sublength;
        if (IETOPT > 0 && !lake.covers) {
          const float X = at(UZEXTDEPTH);
          c.et_rate = X >= 1.0e-15f ? static_cast<double>(at(UZPETRATE) / X) : 0.0;
          c.extwc = &at(EXTWC);
          c.ext_depth = X;
        }
        c.first_layer = Ls;
        c.head = h;
        c.land = Zc;
        c.reuse = nsub == 1;
        double Qu = 0.0, kept = 0.0;
        if (c.reuse && uzf_kept_recharge(c, WAVEDEPTH(1, n), WAVETHETA(1, n), tol, kept)) {
          // Taken from the routing of an earlier pass; the working copies stay as they are.
          Qu += kept;
        } else {
          load_working_copies(slot_lists(n), work, nw, std::max(nw, dirty));
          double qprev = at(UZSURFFLUXOLD);
          for (int s = 1; s <= nsub; ++s) {
            double e = 0.0;
            Qu += UZFLOW(work, c, nw, qprev, &e);
            Eu += e;
            c.depth_before = c.depth_now;
          }
          dirty = std::min(room, nw + NTRAIL + 2);
        }
        if (Qu >= 0.0) gb::RHSIDE(j, i, K) -= Qu * A / gb::DELT;
      } else if (IUZFOPT > 0 && !steady && E < 0) {
        if (R > F) {
          head_dependent_infiltration();
        } else {
          gb::RHSIDE(j, i, K) -= R * A;
        }
      } else {
        if (R > F && F > tiny) {
          head_dependent_infiltration();
        } else {
          gb::RHSIDE(j, i, K) -= F * A;
        }
      }
    } else if (F > tiny) {
      if (R > F) {
        head_dependent_infiltration();
      } else {
        gb::RHSIDE(j, i, K) -= R * A;
      }
    }
    at(UZREJECTINF) = static_cast<float>((R - static_cast<float>(F)) * A);
    // The Newton solver's Jacobian holds a row only for the cells it numbered; a cell without a
    // number gets the flow terms of its equation but no derivative terms.
    const bool numbered = newton && zkr_solver_block::IACTNUM(j, i, K) >= 1;
    if (INOSURFLEAK == 0 && d > -tiny && !lake.above) {
      const double Cmax = at(VKSAT) * A / (0.5f * T);
      const double C = std::max(0.0, std::min(Cmax, Cmax / D * d));
      const double q = d * C;
      if (q > tiny) {
        add_flow(j, i, K, C * Zc, C);
        at(UZSURFLEAK) = static_cast<float>(q);
        if (numbered && C > tiny && Cmax - C > tiny)
          zkr_solver_block::AMAT(zkr_solver_block::IROWST(zkr_solver_block::IACTNUM(j, i, K))) +=
              Cmax / D * (Zc - h);
      }
    }
    if (IETOPT > 0) {
      const double P = at(UZPETRATE), X = at(UZEXTDEPTH);
      if (P - Eu / gb::DELT <= 0.0) continue;
      double Eg = 0.0, y[2] = {0.0, 0.0}, b1s[2] = {0.0, 0.0}, b0 = 0.0, b1 = 0.0;
      const int passes = newton ? 2 : 1;
      for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1) h += 1.0e-7;
        const double m = P - Eu / gb::DELT;
        if (h > Zc - X && h < Zc) {
          const double a = m > 0.0 ? A * m : 0.0;
          Eg = (h - Zc + X) * a / X;
          if (Eu / gb::DELT + Eg / A > P) {
            Eg = lake.covers ? 0.0 : std::max(0.0, A * m);
            if (pass == 0) gb::RHSIDE(j, i, K) += Eg;
            y[pass] = Eg;
          } else {
            b0 = lake.covers ? 0.0 : a - Zc * a / X;
            b1 = lake.covers ? 0.0 : -a / X;
            if (pass == 0) {
              gb::RHSIDE(j, i, K) += b0;
              gb::HCOEF(j, i, K) += b1;
            }
            y[pass] = b0;
            b1s[pass] = b1;
            Eg = b0 - h * b1;
          }
        } else if (h >= Zc) {
          Eg = m > 0.0 && !lake.covers ? A * m : 0.0;
          if (pass == 0) gb::RHSIDE(j, i, K) += Eg;
          y[pass] = Eg;
        } else {
          Eg = 0.0;
        }
      }
      if (numbered) {
        double& diag = zkr_solver_block::AMAT(zkr_solver_block::IROWST(zkr_solver_block::IACTNUM(j, i, K)));
        if (std::fabs(b0) > tiny) diag -= (y[1] - y[0]) / 1.0e-7;
        if (std::fabs(b1) > tiny) diag += h * (b1s[1] - b1s[0]) / 1.0e-7;
      }
      at(UZETCOL) = static_cast<float>(A * Eu + gb::DELT * Eg);
    }
  }
  if (IRUNOFFOPT > 0 && (IUNITSFR > 0 || IUNITLAK > 0 || IUNITSWR > 0))
    SGWF2UZF1RUNOFF(IUNITSFR, IUNITLAK, IUNITSWR, IGRID);
}

// ---- Runoff routing ----

void SGWF2UZF1RUNOFF(int IUNITSFR, int IUNITLAK, int IUNITSWR, int IGRID) {
  using namespace uzf_column_state;
  namespace sf = sfr_stream_network;
  // Surface-water reaches take the runoff of every column with a positive routing number.
  namespace lk = lak_lake_state;
  const bool sfr = IUNITSFR > 0 && sf::SEGDATA.allocated() && sf::REACHDATA.allocated();
  const bool lak = IUNITLAK > 0 && lk::LKUZFRNF.allocated();
  if (sfr) {
    for (int g = 1; g <= sf::NSS; ++g) sf::SEGDATA(26, g) = 0.0f;
    for (int l = 1; l <= sf::NSTRM; ++l) sf::REACHDATA(24, l) = 0.0f;
  }
  if (lak)
    for (int L = 1; L <= lk::NLAKES; ++L) lk::LKUZFRNF(L) = 0.0f;
  UZRUNTOTAL = 0.0f;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const float q = UZEXCESSINF(j, i) + UZREJECTINF(j, i) + UZSURFLEAK(j, i);
      UZRUNTOTAL += q;
      const int g = IRUNROUTE(j, i);
      // A segment without length has no reach to share the water; it takes none.
      if (q > 0.0f && sfr && g > 0 && g <= sf::NSS && sf::SEGDATA(1, g) > 0.0f) sf::SEGDATA(26, g) += q;
      if (q > 0.0f && IUNITSWR > 0 && g > 0) GWF2SWR7UZFIN(IGRID, 1, 1, &g, &q);
      if (q > 0.0f && lak && g < 0 && -g <= lk::NLAKES) lk::LKUZFRNF(-g) += q;
      UZSURFLEAK(j, i) = 0.0f;
    }
  if (sfr)
    for (int l = 1; l <= sf::NSTRM; ++l) {
      const int g = sf::REACHCELL(4, l);
      if (g < 1 || g > sf::NSS || !(sf::SEGDATA(1, g) > 0.0f)) continue;
      sf::REACHDATA(24, l) = sf::REACHDATA(1, l) / sf::SEGDATA(1, g) * sf::SEGDATA(26, g);
    }
}

// ---- Column water balance after convergence ----

namespace {

// Water above residual content held in a column's wave list, as a depth.
double profile_water(int w, int nw, double thtr) {
  using namespace uzf_column_state;
  const double* d = &WAVEDEPTH(1, w);
  const double* t = &WAVETHETA(1, w);
  double P = 0.0;
  for (int k = 0; k < nw - 1; ++k) P += (t[k] - thtr) * (d[k] - d[k + 1]);
  P += (t[nw - 1] - thtr) * d[nw - 1];
  return P;
}

void layer_warning(int j, int i) {
  plat::ListWriter out(gb::ILISTUNIT);
  switch (uzf_column_state::NUZTOP) {
    case 1:
      out << "***WARNING***NUZTOP IS 1 AND UPPERMOST" << " LAYER FOR ROW " << i << " AND COLUMN " << j
          << " IS INACTIVE.";
      out.end();
      plat::ListWriter(gb::ILISTUNIT) << "UNSATURATED FLOW WILL NOT BE ADDED TO " << "AN ACTIVE LAYER-- SUGGEST CHANGING "
                                      << "NUZTOP TO 3";
      break;
    case 2:
      out << "***WARNING***NUZTOP IS 2 AND SPECIFIED" << " LAYER FOR ROW " << i << " AND COLUMN " << j
          << " IS INACTIVE.";
      out.end();
      plat::ListWriter(gb::ILISTUNIT) << "UNSATURATED FLOW WILL NOT BE ADDED TO " << "AN ACTIVE LAYER";
      break;
    default:
      out << "***WARNING***NUZTOP IS 3 AND ALL LAYERS " << " IN ROW " << i << " AND COLUMN " << j << " ARE"
          << " INACTIVE.";
      out.end();
      plat::ListWriter(gb::ILISTUNIT) << "UNSATURATED FLOW WILL NOT BE ADDED TO ANY"
                                      << " LAYER-- SOME WATER MAY FLOW PAST" << " LOWEST LAYER";
      break;
  }
}

// A risen water table takes up the wave fronts now at or below it (their water above THTR went
// to the recharge as the table rose): the highest of them becomes the bottom wave at the new
// water table and those below it go. A trailing set whose leader went loses its set: its
// remaining members become fronts of their own at the jump speed over the wave below. Returns
// the new wave count.
int drop_waves_below_water_table(int w, int nw, double zref, double h, double hold, const UzfColumnStep& c) {
  using namespace uzf_column_state;
  int kk = 0;
  for (int k = 2; k <= nw; ++k)
    if (zref - WAVEDEPTH(k, w) <= h) kk = k;
  if (kk == 0) {
    WAVEDEPTH(1, w) = zref - h;
    return nw;
  }
  int cut_from = 0, cut_to = -1;
  for (int L = 1; L <= kk && L < nw; ++L) {
    const int m = IWAVETRAIL(L + 1, w);
    if (IWAVELEAD(L, w) == 1 && m > 0 && L + m > kk) {
      cut_from = kk + 1;
      cut_to = std::min(nw, L + m);
    }
  }
  WAVEDEPTH(1, w) -= h - hold;
  WAVETHETA(1, w) = WAVETHETA(kk, w);
  WAVEFLUX(1, w) = WAVEFLUX(kk, w);
  WAVESPEED(1, w) = 0.0;
  IWAVETRAIL(1, w) = IWAVELEAD(1, w) = 0;
  const int shift = kk - 1;
  for (int k = kk + 1; k <= nw; ++k) {
    WAVEDEPTH(k - shift, w) = WAVEDEPTH(k, w);
    WAVETHETA(k - shift, w) = WAVETHETA(k, w);
    WAVEFLUX(k - shift, w) = WAVEFLUX(k, w);
    WAVESPEED(k - shift, w) = WAVESPEED(k, w);
    IWAVETRAIL(k - shift, w) = IWAVETRAIL(k, w);
    IWAVELEAD(k - shift, w) = IWAVELEAD(k, w);
  }
  const int n = nw - shift;
  for (int k = n + 1; k <= nw; ++k) {
    WAVEDEPTH(k, w) = WAVETHETA(k, w) = WAVEFLUX(k, w) = WAVESPEED(k, w) = 0.0;
    IWAVETRAIL(k, w) = IWAVELEAD(k, w) = 0;
  }
  const double span = static_cast<double>(c.thts) - c.thtr;
  const auto flux = [&](double th) {
    const double q = c.ks * pow0((th - c.thtr) / span, c.eps);
    return q < static_cast<double>(1.0e-15f) ? 0.0 : q;
  };
  for (int k = cut_from - shift; k <= cut_to - shift; ++k) {
    // Against the wave below, the jump condition every other front moves by.
    const double below = WAVETHETA(k - 1, w), th = WAVETHETA(k, w);
    IWAVELEAD(k, w) = 1;
    IWAVETRAIL(k, w) = 0;
    WAVESPEED(k, w) = std::fabs(below - th) < 1.0e-15
                          ? c.eps * static_cast<double>(c.ks) / span * pow0((th - c.thtr) / span, c.eps - 1.0)
                          : (flux(below) - flux(th)) / (below - th);
  }
  return n;
}

// Cell-by-cell records of the step on the full-array unit (save1) and the compact unit (save2);
// every value goes to the layer that receives the column's recharge. Negative units as read ask
// for the unsaturated-zone ET and infiltration records as well.
void write_cell_by_cell(int KSTP, int KPER, int save1, int save2) {
  using namespace uzf_column_state;
  if (save1 <= 0 && save2 <= 0) return;
  const bool extra = ICBCUNIT2IN < 0 || ICBCUNIT1IN < 0;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const ArrayView<const float> buff(gb::BUFF.data(), static_cast<int>(gb::BUFF.size()));
  const ArrayView<const int> layer(IUZLAND.data(), static_cast<int>(IUZLAND.size()));
  const auto record = [&](const char* label, auto value) {
    SGWF2UZF1FILL(NCELLS3D, 0.0f, gb::BUFF.data());
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (IUZEXTENT(j, i) != 0) gb::BUFF(j, i, IUZLAND(j, i)) = static_cast<float>(value(j, i));
    const plat::Chr<16> text(label);
    if (save1 > 0) UBUDSV(KSTP, KPER, text, ICBCUNIT1, buff, NCOL, NROW, NLAY, gb::ILISTUNIT);
    if (save2 > 0)
      UBDSV3(KSTP, KPER, text, ICBCUNIT2, buff, layer, NUZTOP, NCOL, NROW, NLAY, gb::ILISTUNIT, gb::DELT, gb::PERTIME,
             gb::TOTIM);
  };
  const auto area = [](int j, int i) { return static_cast<double>(gb::DELR(j)) * gb::DELC(i); };
  if (IETOPT > 0 && extra)
    record("          UZF ET", [](int j, int i) { return -static_cast<double>(UZETCOL(j, i)) / gb::DELT; });
  if (IETOPT > 0) record("           GW ET", [](int j, int i) { return -static_cast<double>(GWETCOL(j, i)); });
  if (extra) {
    // Columns outside the area are reported in the bottom layer of the compact records.
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (IUZEXTENT(j, i) == 0) IUZLAND(j, i) = NLAY;
    record("    UZF INFILTR.", [&](int j, int i) { return UZSURFFLUXOLD(j, i) * area(j, i); });
  }
  record("    UZF RECHARGE", [&](int j, int i) {
    return IUZFOPT > 0 ? UZRECHVOL(j, i) / gb::DELT : UZSURFFLUXOLD(j, i) * area(j, i);
  });
  record(" SURFACE LEAKAGE", [](int j, int i) { return -static_cast<double>(UZSURFLEAK(j, i)); });
}

// A budget value in 17 columns: exponent form at or above big or below 0.1, else fixed.
std::string budget_number(double v, double big) {
  const double a = std::fabs(v);
  if (a > 1.0e-30 && (a >= big || a < 0.1)) return plat::sfmt("(1PE17.4)", v);
  return plat::sfmt("(F17.4)", v);
}

void print_budget_table(int KSTP, int KPER) {
  using namespace uzf_column_state;
  const int IOUT = gb::ILISTUNIT;
  const auto line = [IOUT](const std::string& text) { plat::write_line(IOUT, text); };
  const auto blanks = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
  const auto dashes = [](int n) { return std::string(static_cast<std::size_t>(n), '-'); };
  const auto term = [&](const char* label, double cum, double rate) {
    line("    " + std::string(label) + " =" + budget_number(cum, 9.99999e11) + blanks(6) + label + " =" +
         budget_number(rate, 9.99999e11));
  };
  line(" ");
  line("");
  line("UNSATURATED ZONE PACKAGE VOLUMETRIC BUDGET FOR " + plat::sfmt("(' TIME STEP ',I4,' STRESS PERIOD ',I4)", KSTP, KPER));
  line("  " + dashes(78));
  line("");
  line("");
  line(" ");
  line(blanks(5) + "CUMULATIVE VOLUMES" + blanks(6) + "L**3" + blanks(7) + "RATES FOR THIS TIME STEP" + blanks(6) +
       "L**3/T");
  line(blanks(5) + dashes(18) + blanks(17) + dashes(24));
  line("");
  line(blanks(11) + "IN:" + blanks(38) + "IN:");
  line(blanks(11) + "---" + blanks(38) + "---");
  term("    INFILTRATION", UZVOLCUM(1), UZRATES(1));
  line(" ");
  line(blanks(10) + "OUT:" + blanks(37) + "OUT:");
  line(blanks(10) + dashes(4) + blanks(37) + dashes(4));
  term("          UZF ET", UZVOLCUM(2), UZRATES(2));
  term("    UZF RECHARGE", UZVOLCUM(3), UZRATES(3));
  line(" ");
  line(blanks(12) + "IN - OUT =" + budget_number(UZVOLCUM(1) - UZVOLCUM(2) - UZVOLCUM(3), 9.99999e10) + blanks(14) +
       "IN - OUT =" + budget_number(UZRATES(1) - UZRATES(2) - UZRATES(3), 9.99999e10));
  line(" ");
  line(blanks(10) + "STORAGE:" + blanks(33) + "STORAGE:");
  line(blanks(10) + dashes(8) + blanks(33) + dashes(8));
  term("  STORAGE CHANGE", UZVOLCUM(4), UZRATES(4));
  line(" ");
  line(" PERCENT DISCREPANCY IS DIFFERENCE BETWEEN IN-OUT MINUS CHANGE IN STORAGE");
  line(" DIVIDED BY THE AVERAGE OF IN AND OUT TIMES 100");
  // A storage increase counts as outflow, a release as inflow.
  const auto discrepancy = [](double in1, double out1, double out2, double stor) {
    const float in = static_cast<float>(stor > 0.0 ? in1 : in1 - stor);
    const float out = static_cast<float>(stor > 0.0 ? out1 + out2 + stor : out1 + out2);
    if (!(std::fabs(in + out) > 1.0e-15f)) return 0.0f;
    return 100.0f * (in - out) / ((in + out) / 2.0f);
  };
  const float dcum = discrepancy(UZVOLCUM(1), UZVOLCUM(2), UZVOLCUM(3), UZVOLCUM(4));
  const float drate = discrepancy(UZRATES(1), UZRATES(2), UZRATES(3), UZRATES(4));
  line(" ");
  line(plat::sfmt("(1X,'PERCENT DISCREPANCY =',F15.2,5X,'PERCENT DISCREPANCY =',F15.2)", dcum, drate));
  line("");
  line("");
  line("");
}

// The gage lines of the step.
void write_gages() {
  using namespace uzf_column_state;
  for (int g = 1; g <= NUZGAGEREC; ++g) {
    const int row = IUZGAGE(1, g), col = IUZGAGE(2, g), unit = IUZGAGE(3, g), option = IUZGAGE(4, g);
    if (unit <= 0) continue;
    const float T = gb::TOTIM;
    if (option == 4) {
      const bool on = IUZFOPT > 0;
      plat::wfmt(unit, "(9X,1PE14.7,1X,8(2X,1PE14.7))", T, on ? UZTOTAPPLIED : 0.0f, UZRUNTOTAL,
                 on ? UZRATES(1) : 0.0, on ? UZRATES(5) : 0.0, on ? UZRATES(2) : 0.0, on ? UZTOTGWETCOL : 0.0f,
                 on ? UZRATES(4) : 0.0, on ? UZRATES(3) : 0.0);
      continue;
    }
    if (option < 1 || option > 3) continue;
    // A column switched off after the set-up reports zeros.
    const int land = IUZLAND(col, row), k = std::abs(IUZEXTENT(col, row));
    const bool live = land > 0 && k > 0;
    const double A = static_cast<double>(gb::DELR(col)) * gb::DELC(row);
    float head = 0.0f, thick = 0.0f;
    double cumapp = 0, cuminf = 0, cumrch = 0, cumstor = 0, stor = 0, cumleak = 0;
    double apprate = 0, infrate = 0, rchrate = 0, storrate = 0, leak = 0;
    if (live) {
      head = static_cast<float>(gb::HNEW(col, row, land));
      const float top = top_of(col, row, k) - 0.5f * SURFRELIEF;
      thick = top - head;
      cumapp = UZCELLSUM(col, row, 7);
      cuminf = UZCELLSUM(col, row, 1);
      cumrch = UZCELLSUM(col, row, 3);
      cumstor = UZCELLSUM(col, row, 2);
      apprate = UZINFRATE(col, row) * A;
      infrate = UZSURFFLUXOLD(col, row) * A;
      if (IUZFOPT > 0) {
        rchrate = UZRECHVOL(col, row) / gb::DELT;
        storrate = UZSTORCHG(col, row) / gb::DELT;
        stor = UZSTORAGE(col, row);
        cumleak = UZCELLSUM(col, row, 6);
        leak = UZSURFLEAK(col, row);
      }
    }
    if (option == 1) {
      plat::wfmt(unit, "(9X,I5,3X,9(1PE14.7,1X))", land, T, head, thick, cumapp, cuminf, cumrch, stor, cumstor,
                 cumleak);
    } else if (option == 2) {
      plat::wfmt(unit, "(9X,I5,3X,14(1PE14.7,1X))", land, T, head, thick, cumapp, cuminf, cumrch, stor, cumstor,
                 cumleak, apprate, infrate, rchrate, storrate, leak);
    } else if (IUZFOPT > 0) {
      if (!live || IUZEXTENT(col, row) <= 0) {
        plat::wfmt(unit, "(9X,I5,3X,5(1PE14.7,1X))", land, T, 0.0f, 0.0f, 0.0f, 0.0f);
        continue;
      }
      if (thick <= 0.0f) continue;
      const int n = WAVESLOT(col, row);
      const int m = std::max(NWAVCOL(col, row), 1);
      const UzfWaveLists lists{&WAVEDEPTH(1, n), &WAVETHETA(1, n), &WAVEFLUX(1, n),
                               &WAVESPEED(1, n), &IWAVETRAIL(1, n), &IWAVELEAD(1, n)};
      const Waves w{lists};
      const double thtr = THTR(col, row);
      const float step = thick / 40.001f;
      double W0 = 0.0, d = step;
      int lines = 0;
      while (d >= 1.0e-15) {
        const double W = water_above(w, m, thtr, d);
        double depth = 0.0, theta = 0.0;
        if (static_cast<float>(d) < thick - step) {
          depth = d;
          theta = (W - W0) / step + thtr;
        } else {
          depth = thick;
          theta = w.T(1);
        }
        W0 = static_cast<float>(W);
        d += step;
        if (++lines == 1) {
          plat::wfmt(unit, "(9X,I5,3X,5(1PE14.7,1X))", land, T, head, thick, depth, theta);
        } else {
          plat::wfmt(unit, "(62X,2(1PE14.7,1X))", depth, theta);
        }
        if (!(d - thick < 1.0e-15)) break;
      }
    }
  }
}

}  // namespace

void GWF2UZF1BD(int KSTP, int KPER, int ILAK, int ISFR, int IGRID) {
  using namespace uzf_column_state;
  (void)ISFR;
  SGWF2UZF1PSET(IGRID);
  const int ICBCSAVE1 = ICBCUNIT1 != 0 ? gb::ICBCFL : 0;
  const int ICBCSAVE2 = ICBCUNIT2 != 0 ? gb::ICBCFL : 0;
  const double dt = gb::DELT;
  const bool steady = gb::ISTEADY(KPER) != 0;
  float sublength = 0.0f;
  const int nsub = substeps(sublength);
  SGWF2UZF1FILL(static_cast<int>(gb::BUFF.size()), gb::HNOFLO, gb::BUFF.data());
  // The package totals are summed in locals, column after column in the same order, and stored
  // once after the loop: kept in registers, not read back from the arrays at every column.
  double rate[8] = {}, volume[6] = {};
  for (int t = 1; t <= 5; ++t) volume[t] = UZVOLCUM(t);
  float tot_rech = 0.0f, tot_gwet = 0.0f, tot_leak = 0.0f, tot_applied = 0.0f, tot_gwetcol = 0.0f;
#ifndef PLOV_BOUNDS_CHECK
  // Entries of one column in successive planes of the cell sums.
  const std::ptrdiff_t planes = &UZCELLSUM(1, 1, 2) - &UZCELLSUM(1, 1, 1);
#endif
  bool kept_before = false;  // the last routed column took its kept routing
  for (int l = 1; l <= NCELLS2D; ++l) {
    const int i = ICELLRC(1, l), j = ICELLRC(2, l);
    if ((l & 7) == 1) prefetch_column_terms(l + 16);
    // The column's entries: one offset from the first entry of every per-column array (all
    // dimensioned columns by rows from 1; the unsaturated-zone properties and stores too whenever
    // the waves are routed, the only case they are read), one plane apart in the cell sums.
    const std::size_t o = static_cast<std::size_t>(&IUZEXTENT(j, i) - IUZEXTENT.begin());
#ifdef PLOV_BOUNDS_CHECK
    const auto at = [&](auto& a) -> auto& {
      if (&a(j, i) != a.begin() + o) plat::bounds_fail("UZF column entry", static_cast<long>(o), 0, 0);
      return a(j, i);
    };
    const auto sum = [&](int k) -> double& { return UZCELLSUM(j, i, k); };
#else
    double* const sums = &UZCELLSUM(j, i, 1);
    const auto at = [o](auto& a) -> auto& { return a.begin()[o]; };
    const auto sum = [sums, planes](int k) -> double& { return sums[(k - 1) * planes]; };
#endif
    const int e = at(IUZEXTENT);
    const int w = at(WAVESLOT);
    float qapp = e == 0 ? 0.0f : at(UZINFRATE);
    float qact = qapp;
    at(UZREJECTINF) = 0.0f;
    at(UZSURFLEAK) = 0.0f;
    const double A = static_cast<double>(gb::DELR(j)) * gb::DELC(i);
    const bool routing = IUZFOPT > 0 && e > 0 && !steady;
    // Nothing is routed in a steady step, so no column's storage changes; a value left by the
    // last transient step would otherwise be booked again at every steady step.
    if (steady && IUZFOPT > 0 && e != 0) at(UZSTORCHG) = 0.0;
    double gwet = 0.0;
    const int L = e == 0 ? 0 : receiving_layer(j, i);
    if (e != 0 && L == 0) layer_warning(j, i);
    int ks = NUZTOP == 3 && e == 0 ? 1 : std::abs(e);
    at(IUZLAND) = L == 0 ? 1 : L;
    const LakeAbove lake = lake_above(j, i, L, ILAK);
    if (ILAK > 0 && L > 1) ks = std::max(ks, L);
    if (L == 0 || static_cast<double>(at(VKSAT)) <= 1.0e-30) {
      // Not computed: nothing reaches the grid from this column in the step, nor moves through
      // its layers, and its cell-by-cell values of the step are 0.
      if (e != 0) {
        at(UZRECHVOL) = at(UZSURFFLUXOLD) = 0.0;
        at(GWETCOL) = at(UZETCOL) = 0.0f;
        for (int k = 1; k <= gb::NLAY + 1; ++k) UZTRFLUX(k, l) = 0.0;
        for (int k = 1; k <= gb::NLAY; ++k) {
          UZTRSTOR(k, l) = UZTRTHETA(k, l) = 0.0;
          UZETLAY(j, i, k) = UZSTORLAY(j, i, k) = 0.0;
        }
      }
      continue;
    }
    const double h = gb::HNEW(j, i, L);
    double hold = at(UZHEADOLD);
    if (std::fabs(static_cast<float>(hold) - gb::HDRYVAL) < 1.0e-15f) hold = h;
    at(UZHEADOLD) = h;
    double zref = 0.0;
    float b = 0.0f;
    if (NUZTOP == 1) {
      zref = top_of(j, i, 1) - 0.5 * SURFRELIEF;
      b = top_of(j, i, 1) - bottom_of(j, i, 1);
    } else {
      zref = top_of(j, i, ks) - 0.5 * SURFRELIEF;
      b = top_of(j, i, ks) - bottom_of(j, i, L);
    }
    const double thtr = IUZFOPT > 0 ? static_cast<double>(at(THTR)) : 0.0;
    const int nw0 = IUZFOPT > 0 ? at(NWAVCOL) : 1;
    const double dq = IUZFOPT > 0 ? std::fabs(qapp - at(UZSURFFLUXOLD)) : 0.0;
    const bool et_on = IETOPT > 0 && !lake.covers;
    const double d = h - zref, dold = hold - zref;
    // A lake standing over the column takes the infiltration once the water table is above zref.
    if (lake.covers && d > 0.0) qapp = qact = 0.0f;
    double R = 0.0, E = 0.0;
    UzfColumnStep c;
    c.cell = w;
    c.col = j;
    c.row = i;
    c.dt = sublength;
    if (IUZFOPT > 0) {
      c.thtr = thtr;
      c.thts = at(THTS);
      c.ks = at(VKSAT);
      c.eps = at(EPS);
    }
    if (et_on) {
      const float x = at(UZEXTDEPTH);
      c.et_rate = x >= 1.0e-15f ? static_cast<double>(at(UZPETRATE) / x) : 0.0;
      c.extwc = IUZFOPT > 0 ? &at(EXTWC) : nullptr;
      c.ext_depth = x;
    }
    c.first_layer = ks;
    c.head = h;
    c.land = zref;
    c.split = 1;
    c.for_good = true;
    // The step's unsaturated-zone ET of each layer is summed over the sub-steps.
    for (int k = 1; k <= gb::NLAY; ++k) UZETLAY(j, i, k) = 0.0;
    // With reuse the routing may be taken from the step's formulate passes: the stored lists are
    // still those they routed.
    const auto route = [&](double depth_end, double depth_start, double qs, double qprev, int count,
                           bool reuse = false) -> int {
      const UzfWaveLists lists = slot_lists(w);
      c.surface_flux = qs;
      c.depth_now = depth_end;
      c.depth_before = depth_start;
      c.reuse = reuse && nsub == 1;
      int nw = std::max(count, 1);
      (void)qprev;
      // Columns near one another tend to take kept routings alike.
      const long hits = WAVEMEMOHITS;
      prefetch_column_lists(l + 2, kept_before);
      for (int s = 1; s <= nsub; ++s) {
        double prev = 0.0, et = 0.0;
        R += UZFLOW(lists, c, nw, prev, &et);
        E += et;
        c.depth_before = c.depth_now;
      }
      kept_before = WAVEMEMOHITS != hits;
      return nw;
    };
    // Groundwater ET of cases C and D.
    const auto ground_et = [&] {
      if (!et_on) {
        at(UZETCOL) = 0.0f;
        at(GWETCOL) = 0.0f;
        gwet = 0.0;
        return;
      }
      const double u = E / dt;
      const float x = at(UZEXTDEPTH);
      const float zx = static_cast<float>(zref) - x;
      double g = 0.0;
      if (h > zx && x > 0.0f) g = (h - zx) * std::max(0.0, at(UZPETRATE) - u) * A / x;
      if (g / A + u > at(UZPETRATE)) g = std::max(0.0, (at(UZPETRATE) - u) * A);
      at(UZETCOL) = static_cast<float>(E * A);
      at(GWETCOL) = static_cast<float>(g);
      gwet = g;
    };
    if (d >= 0.0) {
      if (INOSURFLEAK == 0 && !lake.above) {
        const float C = static_cast<float>(at(VKSAT) * A / (0.5f * b));
        const float e2 = static_cast<float>((C / SURFRELIEF) * d);
        at(UZSURFLEAK) = static_cast<float>(std::max(0.0, d * std::max(0.0f, std::min(C, e2))));
      }
      qact = static_cast<float>(
          std::min(static_cast<double>(qapp), std::max(0.0, (qapp / SURFRELIEF) * (SURFRELIEF - d))));
      if (qact <= 1.0e-15f) {
        qact = 0.0f;
        at(UZREJECTINF) = static_cast<float>(qapp * A);
      } else {
        at(UZREJECTINF) = static_cast<float>((qapp - qact) * A);
      }
      if (dold >= 0.0) {
        if (IUZFOPT > 0 && e > 0) {
          at(UZRECHVOL) = qact * A * dt;
          at(UZSTORCHG) = 0.0;
          at(UZSTORAGE) = 0.0;
          WAVEDEPTH(1, w) = 0.0;
          WAVETHETA(1, w) = thtr;
        } else if (IUZFOPT > 0) {
          at(UZRECHVOL) = qact * A * dt;
        }
        at(UZETCOL) = 0.0f;
        gwet = et_on ? std::max(0.0f, at(UZPETRATE)) * A : 0.0;
        at(GWETCOL) = static_cast<float>(gwet);
        at(UZSURFFLUXOLD) = qact;
      } else {
        if (routing) {
          at(UZSTORCHG) = -at(UZSTORAGE);
          at(UZSTORAGE) = 0.0;
          route(0.0, std::max(0.0, WAVEDEPTH(1, w)), qact, at(UZSURFFLUXOLD), at(NWAVCOL));
          for (int k = 1; k <= NWAVMAX + 2; ++k) {
            WAVEDEPTH(k, w) = WAVEFLUX(k, w) = WAVESPEED(k, w) = 0.0;
            WAVETHETA(k, w) = k <= NWAVMAX ? thtr : 0.0;
            IWAVETRAIL(k, w) = IWAVELEAD(k, w) = 0;
          }
          at(NWAVCOL) = 1;
          at(UZRECHVOL) = R * A;
        } else {
          at(UZRECHVOL) = qact * A * dt;
        }
        at(UZSURFFLUXOLD) = qact;
        if (et_on) {
          const double u = E / dt;
          double g = std::max(0.0, at(UZPETRATE) - u) * A;
          if (g / A + u > at(UZPETRATE)) g = std::max(0.0, (at(UZPETRATE) - u) * A);
          at(UZETCOL) = static_cast<float>(E * A);
          at(GWETCOL) = static_cast<float>(g);
          gwet = g;
        } else {
          at(UZETCOL) = at(GWETCOL) = 0.0f;
        }
      }
    } else if (IETOPT == 0 && std::fabs(h - hold) < static_cast<double>(1.0e-5f) && nw0 == 1 &&
               dq < static_cast<double>(1.0e-9f)) {
      // A single unchanging wave: the infiltration passes straight to the water table.
      if (routing) {
        at(UZSTORCHG) = 0.0;
        WAVEDEPTH(1, w) = zref - h;
        at(UZSTORAGE) = (WAVETHETA(1, w) - thtr) * A * (zref - h);
      }
      at(UZRECHVOL) = qapp * A * dt;
      at(UZSURFFLUXOLD) = qapp;
      R = qapp * dt;
      at(UZETCOL) = at(GWETCOL) = 0.0f;
    } else if (dold < 0.0) {
      if (routing) {
        int nw = route(std::max(0.0, zref - h), std::max(0.0, zref - hold), qapp, at(UZSURFFLUXOLD),
                       at(NWAVCOL), true);
        if (h > hold) nw = drop_waves_below_water_table(w, nw, zref, h, hold, c);
        at(NWAVCOL) = nw;
        const double stored = std::max(0.0, profile_water(w, nw, thtr)) * A;
        at(UZSTORCHG) = stored - at(UZSTORAGE);
        at(UZSTORAGE) = stored;
        at(UZRECHVOL) = R * A;
      } else {
        at(UZRECHVOL) = qact * A * dt;
      }
      ground_et();
      at(UZSURFFLUXOLD) = qact;
    } else {
      if (routing) {
        at(UZSTORCHG) = 0.0;
        WAVEDEPTH(1, w) = 0.0;
        WAVETHETA(1, w) = thtr;
        WAVEFLUX(1, w) = WAVESPEED(1, w) = 0.0;
        for (int k = 2; k <= NWAVMAX + 2; ++k) {
          WAVEDEPTH(k, w) = WAVETHETA(k, w) = WAVEFLUX(k, w) = WAVESPEED(k, w) = 0.0;
          IWAVETRAIL(k, w) = IWAVELEAD(k, w) = 0;
        }
        const int nw = route(std::max(0.0, zref - h), 0.0, qapp, 0.0, 1);
        at(NWAVCOL) = nw;
        if (WAVETHETA(1, w) > thtr || nw > 1 || qapp > 0.0f) {
          at(UZSTORAGE) = at(UZSTORCHG) = profile_water(w, nw, thtr) * A;
        } else {
          at(UZSTORAGE) = 0.0;
        }
        at(UZRECHVOL) = R * A;
      } else {
        at(UZRECHVOL) = qact * A * dt;
      }
      at(UZSURFFLUXOLD) = qact;
      ground_et();
      if (IUZFOPT > 0 && e > 0) WAVEDEPTH(1, w) = zref - h;
    }
    // Running totals.
    const float vinf = static_cast<float>(qact * A * dt);
    float vet = 0.0f, vrch = vinf;
    if (!steady) {
      vet = static_cast<float>(E * A);
      if (IUZFOPT > 0 && e > 0) vrch = static_cast<float>(at(UZRECHVOL));
    }
    sum(1) += vinf;
    sum(3) += vrch;
    sum(4) += vet;
    sum(7) += vinf + (at(UZEXCESSINF) + at(UZREJECTINF)) * dt;
    if (IUZFOPT > 0 && e > 0) {
      sum(2) += at(UZSTORCHG);
      const double v1 = sum(1), v2 = sum(2), v3 = sum(3);
      const double m = std::max({std::fabs(v1), std::fabs(v2), std::fabs(v3)});
      double pct = 0.0;
      if (m > static_cast<double>(1.0e-9f)) {
        if (std::fabs(v1 - v3) < 1.0e-15) {
          pct = std::fabs(v1) > 1.0e-15 ? 100.0 * v2 / v1 : 100.0 * v2;
        } else {
          pct = 100.0 * (v1 - v3 - v2) / m;
        }
      }
      sum(5) = pct;
      volume[4] += at(UZSTORCHG);
      rate[4] += at(UZSTORCHG) / dt;
      rate[6] += at(UZSTORAGE) / dt;
    }
    volume[1] += vinf;
    volume[2] += vet;
    volume[3] += vrch;
    rate[1] += vinf / dt;
    rate[2] += vet / dt;
    rate[3] += vrch / dt;
    rate[7] += at(GWETCOL);
    tot_gwetcol += at(GWETCOL);
    tot_applied += static_cast<float>(at(UZINFRATE) * A);
    rate[5] += at(UZSURFLEAK);
    sum(6) += dt * at(UZSURFLEAK);
    volume[5] += dt * at(UZSURFLEAK);
    // Step totals: only computed columns, as the formulation added only theirs to the grid.
    tot_gwet += static_cast<float>(gwet);
    tot_rech += static_cast<float>(routing ? at(UZRECHVOL) / dt : qact * A);
    tot_leak += at(UZSURFLEAK);
    // The column's water layer by layer, for the transport link.
    if (e > 0 && IUZFOPT > 0) {
      const UzfWaveLists lists = slot_lists(w);
      int last = 0;  // the last layer the split reached
      UZLAYERSPLIT(lists, std::max(at(NWAVCOL), 1), j, i, l, ks, zref, h, last, qact, thtr, steady);
    } else if (e != 0) {
      UZTRFLUX(ks, l) = qact;
    }
  }
  for (int t = 1; t <= 7; ++t) UZRATES(t) = rate[t];
  for (int t = 1; t <= 5; ++t) UZVOLCUM(t) = volume[t];
  UZTOTRECH = tot_rech;
  UZTOTGWET = tot_gwet;
  UZTOTLEAK = tot_leak;
  UZTOTAPPLIED = tot_applied;
  UZTOTGWETCOL = tot_gwetcol;
  ICBCUNIT1 = std::abs(ICBCUNIT1);
  ICBCUNIT2 = std::abs(ICBCUNIT2);
  write_cell_by_cell(KSTP, KPER, ICBCSAVE1, ICBCSAVE2);
  // The package's terms of the grid's volumetric budget: recharge in, groundwater ET and
  // surface leakage out.
  karstel_budget_table::enter_budget_term(plat::Chr<16>("    UZF RECHARGE"), UZTOTRECH, 0.0f);
  karstel_budget_table::enter_budget_term(plat::Chr<16>("           GW ET"), 0.0f, UZTOTGWET);
  karstel_budget_table::enter_budget_term(plat::Chr<16>(" SURFACE LEAKAGE"), 0.0f, UZTOTLEAK);
  if (IUZFOPT > 0 && gb::IBUDPRT > 0) print_budget_table(KSTP, KPER);
  write_gages();
  if (gb::IBUDPRT > 0)
    for (int k = 0; k < 3; ++k) plat::write_line(gb::ILISTUNIT, "");
  // The waves moved for good: the next step's formulate passes route them afresh.
  uzf_forget_routing();
}

// ---- Per-layer terms ----

void UZLAYERSPLIT(const UzfWaveLists& lists, int n, int col, int row, int l, int ks, double land, double head, int& L,
                  double q0, double thtr, bool steady) {
  using namespace uzf_column_state;
  // The thickness thresholds are single-precision values, widened (1.0000000036274937e-15).
  constexpr double kThin = 1.0e-15f;
  const Waves w{lists};
  const double dt = gb::DELT;
  L = 0;
  // The column's entries of the per-layer terms: layer k at k - 1.
  double* const flux = &UZTRFLUX(1, l);
  double* const stor = &UZTRSTOR(1, l);
  double* const theta = &UZTRTHETA(1, l);
  flux[ks - 1] = q0;
  if (ks > gb::NLAY) return;
  const double dwt = land - head;
  double t = 0.0, W = 0.0;
  bool reached = false;  // the layer holding the water table has been treated
  for (int k = ks; k <= gb::NLAY; ++k) {
    // The walk ends at the water table, where the layers below would be cleared: they keep what
    // they hold and the flux leaving the water-table layer stays in the entry below it, so the
    // water that reaches the water table is not lost from the per-layer fluxes.
    if (reached) break;
    const double tau = k == ks ? land - bottom_of(col, row, k)
                               : static_cast<double>(top_of(col, row, k) - bottom_of(col, row, k));
    if (tau <= kThin) {
      // A layer without thickness passes what enters it on to the layer below and keeps that flux
      // as its own inflow (clearing it and passing the land-surface flux would drop the losses of
      // the layers above).
      theta[k - 1] = stor[k - 1] = 0.0;
      UZSTORLAY(col, row, k) = UZETLAY(col, row, k) = 0.0;
      flux[k] = flux[k - 1];
      continue;
    }
    if (t - dwt >= kThin) continue;  // the water table stands above land surface
    const double tn = t + tau;
    const double u = tn < dwt ? tau : dwt - t;
    t = std::min(tn, dwt);
    reached = tn >= dwt;
    if (u <= kThin) {
      // No unsaturated part: what enters the layer's top goes on to the water table (kept as the
      // layer's inflow and passed on, for the same reason).
      theta[k - 1] = stor[k - 1] = 0.0;
      UZSTORLAY(col, row, k) = UZETLAY(col, row, k) = 0.0;
      flux[k] = flux[k - 1];
      continue;
    }
    const double Wt = water_above(w, n, thtr, t);
    const double omega = Wt - W;
    W = Wt;
    double& layer = UZSTORLAY(col, row, k);
    if (steady) {
      stor[k - 1] = 0.0;
      flux[k] = flux[k - 1];
    } else {
      const double change = (omega - layer) / dt;
      stor[k - 1] = -change;
      flux[k] = std::max(0.0, flux[k - 1] - change - UZETLAY(col, row, k) / dt);
    }
    theta[k - 1] = omega / u + thtr;
    layer = omega;
    L = k;
  }
}
