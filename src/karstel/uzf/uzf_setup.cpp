// Unsaturated-zone flow package: set-up, stress-period input and the starting wave profile of
// every column. Rates are lengths per time unless named volumes; the column properties are
// single precision, the wave lists double precision.
#include "karstel/uzf/gwf2uzf1_ZKR.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/uzf/uzf_internal.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
using namespace uzf_internal;

namespace {

// A fatal input error: the explanation goes to the listing (unless the caller has written it
// there already in the listing's own words), the console line names the input file and the line
// last read.
[[noreturn]] void stop_input(int IN, const std::string& what, bool listed = false) {
  const int IOUT = gb::ILISTUNIT;
  if (!listed && IOUT > 0 && plat::unit_is_open(IOUT)) plat::wfmt(IOUT, "(1X,A)", what);
  std::string msg = "UZF input";
  // An IN of 0 means the complaint is not about a line of the UZF file, so the message then
  // carries neither file name nor line number. The two stops on a non-convertible layer use it,
  // because the value at fault belongs to the flow package.
  const std::string name = IN > 0 ? plat::unit_file_name(IN) : std::string();
  if (!name.empty()) msg += " file " + name + " line " + std::to_string(plat::unit_line_number(IN));
  USTOPMSG(msg + ": " + what);
}

// Hands a column-by-row array to UREAD2DINT and UREAD2DREAL as one flat run of values. The pointer
// and the length are taken at the call, so the array must already have its full size.
template <class T>
ArrayView<T> whole(plat::Array2<T>& a) {
  return ArrayView<T>(a.data(), static_cast<int>(a.size()));
}

// First layer from the top with IBOUND > 0; 0 when the scan meets a fixed-head cell or the
// bottom of the grid first.
inline int highest_active_layer(int j, int i) {
  // The first nonzero code decides. Codes 0, 0, 1 give layer 3, while 0, -1, 1 give 0, because the
  // fixed head in layer 2 is met before the active cell below it.
  for (int k = 1; k <= gb::NLAY; ++k) {
    if (gb::IBOUND(j, i, k) > 0) return k;
    if (gb::IBOUND(j, i, k) < 0) return 0;
  }
  return 0;
}

}  // namespace

namespace uzf_internal {

// The layer that receives the column's water: layer 1 (NUZTOP 1) or |IUZEXTENT| (NUZTOP 2) when
// that cell is active, else the highest active cell (NUZTOP 3); 0 when there is none. The
// formulation and the budget use the same layer, so recharge is booked where it was formulated.
int receiving_layer(int j, int i) {
  // A negative extent still names a layer here, only its size counts. With NUZTOP 3 the extent is
  // not looked at, so a caller that must skip switched-off columns has to test IUZEXTENT itself.
  const int e = std::abs(uz::IUZEXTENT(j, i));
  if (uz::NUZTOP == 3) return highest_active_layer(j, i);
  const int k = uz::NUZTOP == 1 ? 1 : e;
  // The test of e matters for NUZTOP 1, where k is 1 even in a column whose extent is 0. Without
  // it such a column would still receive water in layer 1.
  if (e != 0 && k >= 1 && k <= gb::NLAY && gb::IBOUND(j, i, k) > 0) return k;
  return 0;
}

}  // namespace uzf_internal

namespace {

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
  // The storage arrays read below hold values multiplied by the cell area, so each is divided by
  // it to get back a plain ratio.
  const float area = gb::DELR(j) * gb::DELC(i);
  if (ILPF > 0) {
    // A layer that cannot convert has no specific yield to take the residual content from, so the
    // run stops. The text is written to the listing here, hence the true passed to stop_input,
    // which keeps it from being listed twice.
    if (gb::LAYTRANHD(K) < 1) {
      const int IOUT = gb::ILISTUNIT;
      plat::wfmt(IOUT,
                 "(1X,'PROGRAM TERMINATED-LAYTYP IN LPF ','PACKAGE MUST BE GREATER THAN ZERO FOR ',"
                 "'UPPERMOST ACTIVE CELL',/,1X,'SO SPECIFIC YIELD CAN BE USED FOR ','COMPUTING RESIDUAL WATER "
                 "CONTENT-- ','CELL LAYER,ROW,COLUMN: ',3I5)",
                 K, i, j);
      stop_input(0, "THE UPPERMOST ACTIVE LPF LAYER OF A UZF COLUMN MUST BE CONVERTIBLE", true);
    }
    // The secondary storage is indexed by LAYTYP(K), not by the layer number: the layer type
    // doubles as the layer's place in that array.
    return lpf_property_block::SECONDARY_STORAGE(j, i, lpf_property_block::LAYTYP(K)) / area;
  }
  if (upw_in_use(IUZKR)) {
    float sy = upw_property_block::SY_CAPACITY(j, i, K) / area;
    // For a layer with LAYTRANHD 0 the cell thickness is divided out as well. A stored 2000 over
    // an area of 100 gives 20, and a thickness of 100 brings it to 0.2.
    if (gb::LAYTRANHD(K) == 0) sy /= top_of(j, i, K) - bottom_of(j, i, K);
    return sy;
  }
  if (IBCF > 0) {
    const int type = bcf_property_block::LAYCON(K);
    if (type == 0 || type == 1) return bcf_property_block::PRIMARY_STORAGE(j, i, K) / area;
    // The secondary storage has entries only for layers of type 2 or 3, so the place of layer K is
    // the count of such layers down to K. With types 1, 0, 3, 2 and K = 4 the count is 2.
    int n = 0;
    for (int k = 1; k <= K; ++k)
      if (bcf_property_block::LAYCON(k) == 2 || bcf_property_block::LAYCON(k) == 3) ++n;
    return bcf_property_block::SECONDARY_STORAGE(j, i, n) / area;
  }
  if (IHUF > 0 && huf_unit_properties::HUFSYTOP.allocated()) return huf_unit_properties::HUFSYTOP(j, i);
  // With no flow package to ask, the yield is 0, which residual_from_specific_yield takes as a
  // reason to switch the column off.
  return 0.0f;
}

// Only writes the message. The caller sets IUZEXTENT to 0 itself, so the two must stay together.
void vksat_off_message(int j, int i) {
  blank_then("SATURATED VERTICAL K FOR CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
             " IS LESS THAN OR EQUAL TO ZERO-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE");
}

// Vertical conductivity of the recharge cell from LPF, else HUF, else UPW.
void vksat_from_flow_package(int ILPF, int IHUF) {
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      int K = 0;
      // NUZTOP 3 looks for the cell without regard to the extent, so a column outside the UZF area
      // can also get a VKSAT. That is why the switch-off tests below ask for a nonzero extent
      // before they print anything.
      if (uz::NUZTOP == 3) {
        K = highest_active_layer(j, i);
      } else {
        if (uz::IUZEXTENT(j, i) == 0) continue;
        K = std::abs(uz::IUZEXTENT(j, i));
      }
      // A column without an active cell keeps the 0 that VKSAT was allocated with and stays
      // switched on. GWF2UZF1RP and receiving_layer deal with inactive cells later.
      if (K < 1 || gb::IBOUND(j, i, K) <= 0) continue;
      const bool lpf = ILPF > 0;
      if (!lpf && IHUF > 0) {
        // HUF: the horizontal conductivity over the last unit's anisotropy ratio, or, without a
        // ratio, the cell's effective vertical conductivity of its units in series.
        namespace hu = huf_unit_properties;
        // V is 0 when there are no units, which sends the cell down the same path as a unit
        // without a ratio and avoids a division by zero.
        const float V = hu::NHGU >= 1 ? hu::UNITVANI(hu::NHGU) : 0.0f;
        if (V < 1.0e-15f) {
          // In a cell no thicker than 1.0e-7 VKSAT is left at 0, so the test that follows switches
          // the column off.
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
      // LAYVKA 0 means that VKA is the vertical conductivity itself. Otherwise it is the ratio of
      // horizontal to vertical: HK 10 with a ratio of 5 gives 2.
      uz::VKSAT(j, i) = layvka == 0 ? vka : hk / vka;
      if (uz::IUZEXTENT(j, i) != 0 && uz::VKSAT(j, i) < 1.0e-15f) {
        vksat_off_message(j, i);
        uz::IUZEXTENT(j, i) = 0;
      }
    }
}

// Works in two passes. The first reads and checks the records and may drop some or set their unit
// to 0; the second writes the column headings to the units that are left, so no heading goes out
// before the whole list has been read.
void read_gages(int IN) {
  const int IOUT = gb::ILISTUNIT;
  plat::wfmt(IOUT,
             "(1X,/,'UNSATURATED FLOW RESULTS WILL BE PRINTED TO ','SEPARATE FILES FOR SELECTED MODEL CELLS, AND ',"
             "'TIME STEPS AS DEFINED BY OUTPUT CONTROL PACKAGE ',/,/,'SELECTED MODEL CELLS ARE: ',/,"
             "'    ROW NUMBER  COLUMN NUMBER  OUTPUT UNIT NUMBER  OUTPUT OPTION',/,/)");
  // The index moves on only when a record is kept, and the loop limit shrinks when one is dropped,
  // so this cannot be a plain counting loop.
  int i = 1;
  while (i <= uz::NUZGAGEREC) {
    int first = 0;
    {
      // The first number is read alone because it tells the two kinds of record apart. A negative
      // one is the whole record; any other is a row number, and the line is then read again for
      // all four values.
      plat::ListReader rd(IN);
      rd >> first;
      if (!rd.ok()) stop_input(IN, "UNREADABLE UZF GAGE RECORD " + std::to_string(i));
    }
    check_signed_code(IN, first, "GAGE UNIT", "OF UZF GAGE RECORD " + std::to_string(i));
    if (first < 0) {
      uz::IUZGAGE(1, i) = 0;
      uz::IUZGAGE(2, i) = 0;
      // The negated number is the output unit. A record of -85 becomes row 0, column 0, unit 85,
      // option 4, the balance of the entire model.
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
      // The slot is used again by the next record. With three records of which the second is
      // dropped, the count becomes 2 and the third record lands in slot 2, so the kept gages stay
      // without gaps.
      --uz::NUZGAGEREC;
      continue;
    }
    const int row = uz::IUZGAGE(1, i), col = uz::IUZGAGE(2, i), opt = uz::IUZGAGE(4, i);
    plat::wfmt(IOUT, "(1X,I7,7X,I7,12X,I7,11X,I7)", row, col, uz::IUZGAGE(3, i), opt);
    // Options 1 to 3 describe one cell and need a valid row and column. Option 4 has none, so its
    // zeros must not reach this check or the lookup of IUZEXTENT below.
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
        // Unit 0 mutes the gage but keeps its slot. The heading pass below skips units that are
        // not positive.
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
    // A record with an option outside 1 to 4 has not had its row and column checked above, so the
    // grid limits are tested again before IUZEXTENT is indexed.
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
      // The result is collected first and applied at the end, so a column with several bad
      // properties gets a message for each of them.
      bool off = false;
      if (uz::THTS(j, i) < 1.0e-15f) {
        blank_then("SATURATED WATER CONTENT FOR CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
                   " IS LESS THAN OR EQUAL TO ZERO-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE" +
                   f12(uz::THTS(j, i)));
        off = true;
      }
      // The initial content is tested only when the first period is transient. With a steady first
      // period it may not have been read at all and would still be 0, which would switch off
      // columns that do not need it.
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
  // The difference is taken in single precision. Contents of 0.30 and 0.30 leave 0 and the column
  // goes off; 0.30 and 0.10 leave 0.20 and it stays.
  if (uz::THTS(j, i) - uz::THTR(j, i) >= 1.0e-15f) return;
  blank_then("SATURATED WATER CONTENT FOR UPPERMOST ACTIVE CELL AT ROW " + i5(i) + ", COL. " + i5(j) +
             " IS LESS THAN OR EQUAL TO RESIDUAL WATER CONTENT-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE");
  uz::IUZEXTENT(j, i) = 0;
}

// The residual content is what gravity drainage leaves behind: the saturated content less the
// specific yield. THTS 0.35 and a yield of 0.20 give 0.15. The THTS values must have been read and
// checked before this runs.
void residual_from_specific_yield(int ILPF, int IUZKR, int IBCF, int IHUF) {
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      if (uz::IUZEXTENT(j, i) < 1) {
        uz::THTR(j, i) = 0.0f;
        continue;
      }
      bool marked = false;
      // When no active cell is found, THTR keeps the 0 it was allocated with and the column stays
      // on, since there is no yield to judge it by.
      const int K = highest_active_layer(j, i);
      if (K > 0) {
        const float sy = specific_yield(j, i, K, ILPF, IUZKR, IBCF, IHUF);
        if (sy <= 0.0f) {
          uz::THTR(j, i) = 0.0f;
          // A yield of 0 would make the residual content equal to the saturated one. THTR is set
          // to 0 instead, so the pore-space test lets the column pass and only the message about
          // the yield is printed before it is switched off.
          marked = true;
        } else {
          uz::THTR(j, i) = uz::THTS(j, i) - sy;
        }
      }
      // The initial content is raised to the residual one where it lies below, because the water
      // in a column is counted above the residual content and must not come out negative.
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
  // Without SEGDATA there are no segments to look up, so the package then counts as absent. The
  // segment data have to be in place before this runs, or each segment target is reported as
  // unrouted.
  const bool sfr = ut::IUNIT.allocated() && ut::unit(ut::Slot::SFR) > 0 && sf::SEGDATA.allocated();
  const bool lak_listed = ut::IUNIT.allocated() && ut::unit(ut::Slot::LAK) > 0;
  const int IOUT = gb::ILISTUNIT;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      // The sign chooses the target: a positive number is a stream segment, a negative one a lake,
      // and 0 means no target and no warning.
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
        // Reached only when g is between 1 and NSS, so the lookup of SEGDATA stays inside the
        // array. The order of these tests must be kept for that reason.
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
  // Slot 0 means that the column has no wave list. The list arrays start at column 1, so a zero
  // slot must never be used as an index.
  WAVESLOT.allocate(1, gb::NCOL, 1, gb::NROW, 0);
  int n = 0;
  for (int l = 1; l <= NCELLS2D; ++l) {
    const int i = ICELLRC(1, l), j = ICELLRC(2, l);
    // Extents 1, 0, 2 in the first three columns give slots 1, 0, 2. Switched-off columns leave no
    // gap, so the slot is not the column-list number l.
    if (IUZEXTENT(j, i) > 0) WAVESLOT(j, i) = ++n;
  }
}

// Wave-list entries the set-up may allocate over all columns (about 4 GB of lists).
constexpr long long kWaveEntriesMax = 100000000;

// Sizes everything from NWAVMAX, NUZACTIVE, NUZCOLS, NUZROWS and NGAGEDIM, which GWF2UZF1AR must
// have set by then. IUZEXTENT is not allocated here, because it has to be read first to count the
// columns.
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
  // One entry more than there are layers: entry k is the flux into layer k, and UZLAYERSPLIT
  // writes the flux leaving the lowest layer to entry NLAY + 1.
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
  // These have a single element when no unsaturated flow is simulated (IUZFOPT 0 or below). Code
  // that indexes them by row and column must first test IUZFOPT.
  for (auto* a : {&EXTWC, &THTR, &THTI, &THTS, &EPS}) a->allocate(1, NUZCOLS, 1, NUZROWS, 0.0f);
  for (auto* a : {&IWTRAIL, &IWLEAD, &IWAVEWRK, &IWAVEWORK}) a->allocate(1, NW, 0);
  WAVERATIOS.assign(static_cast<std::size_t>(NW) + 1, WaveRatioSlot{});
  WAVEIDS.assign(static_cast<std::size_t>(NW), 0);
  WAVERATIOEXP.assign(static_cast<std::size_t>(NUZACTIVE), 0);
  WAVERATIOPLACES = std::min(WAVERATIOKEPT, NW);
  WAVERATIOSTORE.assign(static_cast<std::size_t>(NUZACTIVE) * 2 * WAVERATIOPLACES, WaveRatioKept{});
  // Two bit masks lie one after the other, with one bit for each wave in words of 64. An NW of 130
  // needs 130 / 64 + 1 = 3 words for each mask, 6 in all.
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
    // Without runoff routing a single element stands in for the array, so IRUNROUTE may be indexed
    // by cell only when IRUNOFFOPT is above 0.
    IRUNROUTE.allocate(1, 1, 1, 1, 0);
  }
  UZRUNTOTAL = 0.0f;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      // The column list runs along the rows. With 10 columns, row 3 and column 4 give l = 24.
      // ICELLRC holds the row first and the column second, the reverse of the index order of the
      // cell arrays.
      const int l = (i - 1) * NCOL + j;
      ICELLRC(1, l) = i;
      ICELLRC(2, l) = j;
    }
}

}  // namespace

// ---- Brooks-Corey relations ----

double uzf_theta_of_flux(double q, double thtr, float thts, float vks, float eps) {
  // With eps 4 and a flux of one sixteenth of vks the power is 0.5, so the content lies halfway
  // between residual and saturated: 0.10 and 0.30 give 0.20. A flux equal to vks gives thts.
  const float epsfac = 1.0f / eps;
  return thtr + (thts - thtr) * std::pow(q / vks, static_cast<double>(epsfac));
}

// The inverse of uzf_theta_of_flux. A content below thtr would put a negative base under a power
// that need not be whole and give no number, so the starting profile raises the content to at
// least thtr before it calls this.
double uzf_flux_of_theta(double theta, double thtr, float thts, float vks, float eps) {
  return vks * std::pow((theta - thtr) / (thts - thtr), static_cast<double>(eps));
}

double UZCAPHEAD(double THTR, double THETA, float THTS, double HB, float EPS) {
  const double se = (THETA - THTR) / (THTS - THTR);
  const float lambda = 2.0f / (EPS - 3.0f);
  // With EPS 5 lambda is 1, and a saturation of 0.25 gives 4 times HB. A column at its residual
  // content would need an endless suction and one above saturation has none; both return 0
  // instead.
  if (se > 1.0e-15 && THETA - THTS < 1.0e-15) return HB * std::pow(se, -1.0 / static_cast<double>(lambda));
  return 0.0;
}

// Gives a flux only when d is above c. For a = 2, b = 3, c = 4 the result is 6 with d = 5, and 0
// rather than -6 with d = 3.
double UZPOSFLUX(double a, double b, double c, double d) { return std::max(0.0, a * b * (d - c)); }

void SGWF2UZF1FILL(int N, float VALUE, float* ARRAY) {
  for (int n = 0; n < N; ++n) ARRAY[n] = VALUE;
}

// ---- Set-up ----

void GWF2UZF1AR(int& IN, int IBCF, int ILPF, int IHUF, int IUZKR, int IGRID) {
  using namespace uzf_column_state;
  // Clears what an earlier set-up left, so flags and counts such as ISPECTHTR start from their
  // initial values. The options below only ever switch a flag on.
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
  // The line in hand was the options line only if a word was recognised; then item 1 is on the
  // next one. Otherwise this same line is item 1 and must not be skipped.
  if (ISPECTHTR + ISPECTHTI + INOSURFLEAK > 0) UREADCOMMENTS(IN, IOUT, line);

  // Item 1: every value is required; a line that ends before one stops naming it (read as 0 it
  // would pass unseen).
  icol = 1;
  const auto item1 = [&](std::string_view name, int code, int& iv, float& rv) {
    UPARSEWORD(line, icol, istart, istop, code, iv, rv, IOUT, IN);
    require_word(IN, line, istart, istop, std::string(name) + " OF ITEM 1");
  };
  item1("NUZTOP", 2, NUZTOP, r);
  item1("IUZFOPT", 2, IUZFOPT, r);
  item1("IRUNOFFOPT", 2, IRUNOFFOPT, r);
  item1("IETOPT", 2, IETOPT, r);
  item1("ICBCUNIT1", 2, ICBCUNIT1, r);
  item1("ICBCUNIT2", 2, ICBCUNIT2, r);
  // The file gives these two counts only when unsaturated flow is simulated. The value 1 keeps the
  // checks on NTRAIL below from firing for the other choices.
  NTRAIL = 1;
  NSETS2 = 1;
  if (IUZFOPT > 0) {
    item1("NTRAIL", 2, NTRAIL, r);
    item1("NSETS2", 2, NSETS2, r);
  }
  item1("NUZGAGEREC", 2, NUZGAGEREC, r);
  item1("SURFRELIEF", 3, n, SURFRELIEF);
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
    // IN is a reference, so the caller sees the 0 and can tell that the package is off. The return
    // comes before the column arrays are allocated, so no other step of the package may use them
    // afterwards.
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
    // The sign is dropped and the size kept: -15 becomes 15.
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
  // Counted before the property checks, which can only switch columns off, so it is an upper limit
  // for the number of wave lists and may leave some lists unused.
  NUZACTIVE = 0;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j)
      if (IUZEXTENT(j, i) > 0) ++NUZACTIVE;
  if (IUZFOPT == 1 || IUZFOPT == 2) {
    // The wave store holds NWAVMAX + 2 entries for every column with a list of its own (and one
    // column's working copies): bounded before anything is sized from NTRAIL and NSETS2.
    const long long nwav = (static_cast<long long>(NSETS2) + 1) * NTRAIL;
    // NTRAIL 15 and NSETS2 20 give 21 * 15 = 315 waves and 317 entries for each column, so the
    // limit is reached at about 315,000 columns. The count is taken as at least 1, since the
    // working copies are needed even with no column.
    const long long entries = (nwav + 2) * std::max(NUZACTIVE, 1);
    if (entries > kWaveEntriesMax)
      stop_input(IN, "WAVE LISTS OF " + std::to_string(NUZACTIVE) + " COLUMNS WITH (NSETS2 + 1) * NTRAIL = " +
                         std::to_string(nwav) + " WAVES ARE TOO LARGE (AT MOST " + std::to_string(kWaveEntriesMax) +
                         " ENTRIES)");
    // The product was formed in 64 bits and has passed the limit of 100,000,000, so it fits an
    // int.
    NWAVMAX = static_cast<int>(nwav);
    NUZCOLS = NCOL;
    NUZROWS = NROW;
  } else {
    // Without unsaturated flow the wave arrays and the column properties shrink to a single
    // element. NUZACTIVE is then no longer the count of columns.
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
    // The initial content is in the file when the first period is transient or SPECIFYTHTI was
    // given. These conditions decide which arrays are read, so a change here shifts the reading of
    // all the input that follows.
    if (gb::ISTEADY(1) == 0 || ISPECTHTI > 0)
      UREAD2DREAL(whole(THTI), "   INITIAL WATER CONTENT", NROW, NCOL, 0, IN, IOUT);
    check_unsaturated_properties();
    // The Brooks-Corey exponent must keep the wave speeds finite and positive.
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (IUZEXTENT(j, i) > 0 && EPS(j, i) < 1.0f)
          stop_input(IN, "BROOKS-COREY EPSILON " + plat::sfmt("(G12.5)", EPS(j, i)) + " AT ROW " +
                             std::to_string(i) + ", COLUMN " + std::to_string(j) + " IS BELOW 1");
    // Needs the THTS and THTI read above, and runs after the property checks so that columns
    // already switched off are skipped. When no period is transient and THTR is not given, the
    // residual content stays 0.
    if (gb::ITRANSIENT != 0 && ISPECTHTR == 0) residual_from_specific_yield(ILPF, IUZKR, IBCF, IHUF);
    // A given residual content is checked as one taken from the specific yield is.
    if (ISPECTHTR > 0)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          if (IUZEXTENT(j, i) > 0) switch_off_without_pore_space(j, i);
  }

  // Comes after the checks of the properties that were read, so a gage in a column they switched
  // off is muted with a warning.
  if (NUZGAGEREC > 0) read_gages(IN);
  if (gb::ITIMEUNIT == 0 || gb::ILENUNIT == 0)
    plat::ListWriter(IOUT) << "****Units are undefined. This may cause "
                           << "unfortunate results when the groundwater model is coupled to the watershed model****";
  if ((ILPF > 0 || IHUF > 0 || upw_in_use(IUZKR)) && IUZFOPT != 0 && IUZFOPT != 1 && IUZFOPT != -1)
    vksat_from_flow_package(ILPF, IHUF);
  // A unit of 0 asks for no file. The sign is dropped for the test only; the stored codes keep it.
  for (int unit : {ICBCUNIT1, ICBCUNIT2}) {
    const int u = std::abs(unit);
    if (u > 0 && !plat::unit_is_binary_output(u))
      stop_input(IN, "UZF CELL-BY-CELL UNIT " + std::to_string(u) + " IS NOT A BINARY FILE OPENED BY THE NAME FILE");
  }
  // Follows the last place in the set-up that can switch a column off. The slots are not
  // renumbered when GWF2UZF1RP switches one off later; its list then simply goes unused.
  number_wave_slots();
  SGWF2UZF1SAVE(IGRID);
}

void SGWF2UZF1SAVE(int IGRID) { uz::SAVED_GRID = IGRID; }

// There is one set of package state, not one for each grid. This stops the run when the state in
// hand belongs to another grid, so that no column is worked on with the wrong arrays.
void SGWF2UZF1PSET(int IGRID) {
  if (IGRID != uz::SAVED_GRID) USTOPMSG("THE UZF PACKAGE HAS NOT BEEN SET UP FOR GRID " + std::to_string(IGRID));
}

void GWF2UZF1DA(int IGRID) {
  if (IGRID == uz::SAVED_GRID) reset_uzf_column_state();
}

// ---- Stress-period input ----

namespace {

// A negative flag tells the caller to keep the values of the previous period; 0 or above means
// that an array follows in the file.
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
        // The excess is kept as a volume per time and must be taken before the rate is cut back. A
        // rate of 0.5 over a VKSAT of 0.2 on a cell of 100 by 100 leaves an excess of 3000 and a
        // rate of 0.2.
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
      // A negative extent under NUZTOP 1 or 2, or a column without an active cell, has no layer to
      // measure against, so its depth is left as read.
      if (K == 0) continue;
      // Measured from the top of the extent's layer to the bottom of the cell found. With NUZTOP
      // 3, a top of 100 and an active layer 3 with its bottom at 70, T is 30 and the depth is held
      // to 27.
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
      // Negative extents are cleared here as well, unlike in the checks of rate and depth, because
      // the extinction content is of use only to columns that route water through a wave list.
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
  // A negative flag leaves UZINFRATE as it was last cut back to VKSAT, and UZEXCESSINF with the
  // excess that goes with it. The two belong together and neither is touched.
  if (read_flag(IN, "THE INFILTRATION FLAG") < 0) {
    plat::ListWriter(IOUT) << "USING INFILTRATION RATE FROM PREVIOUS STRESS ";
    plat::ListWriter(IOUT) << "PERIOD." << "CURRENT PERIOD IS: " << KPER;
  } else {
    UREAD2DREAL(whole(UZINFRATE), " AREAL INFILTRATION RATE", NROW, NCOL, 0, IN, IOUT);
    check_infiltration();
  }
  // Without evapotranspiration none of its flags or arrays is looked for in the file. The
  // extinction content further down is read only with unsaturated flow as well.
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
  // Has to come before the starting profile, which skips columns with a zero extent. A column
  // cleared here is not switched on again by this routine if its cell becomes active in a later
  // period. NUZTOP 3 needs no such step, since it looks up the active cell each time.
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
    // A steady first period leaves each column with a constant flux, from which the transient
    // start is built. In the other later periods the waves carry on from where they were.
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
    // The head above is needed for every choice of IUZFOPT, the rest only with unsaturated flow.
    // Going on would index the single-element property arrays by cell.
    if (IUZFOPT <= 0) continue;
    const float thtr = THTR(j, i), thts = THTS(j, i), thti = THTI(j, i), eps = EPS(j, i), ks = VKSAT(j, i);
    const double area = static_cast<double>(gb::DELC(i)) * gb::DELR(j);
    const float Z = top_of(j, i, E);
    // The column is taken to start half the surface relief below the top of its layer: a top of
    // 100 and a relief of 1 give 99.5. The same level decides whether the column has an
    // unsaturated part.
    const float Zc = Z - 0.5f * SURFRELIEF;
    // Resets the contents of all waves but not their fluxes. Mode 2 relies on this, since it reads
    // the flux that the steady period left in the first wave.
    for (int w = 1; w <= NWAVMAX; ++w) WAVETHETA(w, n) = thtr;
    if (mode == 1) {
      if (Zc <= h) {
        WAVEDEPTH(1, n) = 0.0;
        WAVESPEED(1, n) = 0.0;
        WAVETHETA(1, n) = thtr;
        UZSTORAGE(j, i) = 0.0;
        UZSURFFLUXOLD(j, i) = UZINFRATE(j, i);
        // With the water table at the surface there is no wave to follow, yet a steady period
        // keeps the infiltration rate in the first wave, where mode 2 picks it up if the water
        // table has dropped by then.
        WAVEFLUX(1, n) = steady ? UZINFRATE(j, i) : 0.0f;
      } else {
        WAVEDEPTH(1, n) = Zc - h;
        double theta = thtr, delta = 0.0;
        if (!steady) {
          delta = std::max(0.0, static_cast<double>(thti) - thtr);
          if (delta > 0.0) {
            theta = thti;
            WAVEFLUX(1, n) = uzf_flux_of_theta(thti, thtr, thts, ks, eps);
            // The volume above the residual content. A depth of 9.5, an area of 10,000 and 0.05 of
            // extra content give 4750.
            UZSTORAGE(j, i) = WAVEDEPTH(1, n) * area * delta;
          }
        } else if (ISPECTHTI == 0) {
          // In a steady period the content is the one at which the column carries just the
          // infiltration rate. No infiltration gives a content equal to thtr and a delta of 0, so
          // the column starts dry in the branch below.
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
        // The flux left by the steady period, with a negative one taken as 0, since
        // uzf_theta_of_flux raises it to a fractional power.
        const double q = std::max(0.0, WAVEFLUX(1, n));
        WAVEFLUX(1, n) = q;
        double theta = thtr;
        if (ISPECTHTI == 0) {
          theta = uzf_theta_of_flux(q, thtr, thts, ks, eps);
        } else {
          // A given initial content takes the place of the steady flux, so the flux is worked out
          // anew from the content to keep the two in step.
          WAVEFLUX(1, n) = uzf_flux_of_theta(thtr + std::max(0.0, static_cast<double>(thti) - thtr), thtr, thts, ks,
                                             eps);
          theta = thti;
        }
        WAVETHETA(1, n) = std::max(static_cast<double>(thtr), theta);
        const double delta = std::max(0.0, WAVETHETA(1, n) - thtr);
        // Less than 0.00001 of content above the residual counts as a dry column. Its flux and
        // storage are cleared together so that the first step does not start with a flux without
        // water behind it.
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
    // Splits the starting water over the layers as a depth of water above the residual content,
    // without the cell area. UZLAYERSPLIT takes the change of its first transient step from these
    // values, so they must use the same units and the same residual content.
    for (int k = 1; k <= gb::NLAY; ++k) {
      const double tk = top_of(j, i, k), bk = bottom_of(j, i, k), hk = gb::HNEW(j, i, k);
      // The water table lies below this layer, or the cell is not active, so the whole thickness
      // holds the content of the first wave: 0.05 over 10 gives 0.5.
      if (gb::IBOUND(j, i, k) < 1 || hk < bk) {
        UZSTORLAY(j, i, k) = (th1 - thtr) * (tk - bk);
      } else if (tk <= hk) {
        UZSTORLAY(j, i, k) = (static_cast<double>(thts) - thtr) * (tk - bk);
      } else {
        // The water table lies within the layer and only the part above it counts. A top of 100, a
        // head of 96 and 0.05 of content above the residual give 0.2.
        UZSTORLAY(j, i, k) = (th1 - thtr) * (tk - hk);
      }
    }
  }
}
