// The linkage's groundwater balance closes on a real KARSTEL run: a transient water-table strip
// of 11 cells (fixed head at its left end) with recharge, evapotranspiration, a river, a well
// and a drain, run day by day through the daily driver. Each day the storage change equals the
// sum of the exchange terms within the budget's own discrepancy, and the change of the
// groundwater volume equals the storage change.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/time_module.h"
#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_out_support.h"
#include "linkage/qlnk_output_files.h"
#include "linkage/qlnk_output_module.h"
#include "platform/stop.h"
#include "support/calendar_walk.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using namespace qlnk_module;

void balance_model(test_support::TestFolder& dir) {
  dir.put("karstel.nam",
          "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\nRCH 20 rch.txt\n"
          "RIV 21 riv.txt\nWEL 22 wel.txt\nDRN 23 drn.txt\nEVT 24 evt.txt\n");
  // One water-table layer from 20 m down to 0 of 100 m x 10 m cells; three daily steps.
  dir.put("dis.txt", "# strip\n1 1 11 1 4 2\n0\nCONSTANT 100.0\nCONSTANT 10.0\nCONSTANT 20.0\nCONSTANT 0.0\n3.0 3 1.0 TR\n");
  dir.put("bas.txt", "# fixed head at the left end\nFREE\nINTERNAL 1 (FREE) 0\n-1 1 1 1 1 1 1 1 1 1 1\n-999.0\nCONSTANT 10.0\n");
  dir.put("lpf.txt", "0 -1.0E30 0\n1\n0\n1.0\n0\n0\nCONSTANT 5.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 0.1\n");
  dir.put("pcg.txt", "100 50 1\n1.0E-8 1.0E-8 1.0 1 0 1 1.0\n");
  dir.put("rch.txt", "1 0\n0\nINTERNAL 1.0 (FREE) 0\n0 0.001 0.001 0.001 0.001 0.001 0.001 0.001 0.001 0.001 0.001\n");
  dir.put("riv.txt", "1 0\n1\n1 1 11 12.0 0.5 8.0\n");
  dir.put("wel.txt", "1 0\n1\n1 1 6 -0.5\n");
  dir.put("drn.txt", "1 0\n1\n1 1 8 9.5 1.0\n");
  dir.put("evt.txt", "1 0\n0 0 0\nCONSTANT 10.5\nCONSTANT 0.0005\nCONSTANT 2.0\n");
}

// The day's linkage inputs as the conversions leave them: the recharge applied, and the river,
// drain and well rates of the budget.
void balance_inputs() {
  auto& q = qlnk_control;
  q.rech_grid.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  for (int j = 1; j <= gb::NCOL; ++j) q.rech_grid(j, 1) = karstel_areal_stress_arrays::RECH(j, 1);
  q.gwsoil_grid.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  q.riv_exchange.allocate(1, 1, bl::RIVLIST.ROWS(bl::RIVLIST.NVALS, 1));
  q.drain_switch = 1;
  q.drain_count = 1;
  q.drain_flow.allocate(1, 1, bl::DRNLIST.ROWS(bl::DRNLIST.NVALS, 1));
  q.wel_file_well_count = q.wallo_well_count = bl::WELLIST.NACT;
  q.evt_switch = 1;
}

double budget_discrepancy() {
  namespace bt = karstel_budget_table;
  double in = 0.0, out = 0.0;
  for (int n = 1; n < bt::NBUDNEXT; ++n) {
    in += bt::BUDVAL(3, n);
    out += bt::BUDVAL(4, n);
  }
  return std::fabs(in - out);
}

TEST(QlnkOutBalance, StorageChangeEqualsTheExchangesEveryDay) {
  test_support::TestFolder dir({}, true);
  balance_model(dir);
  reset_karstel_modules();
  reset_qlnk_output_module();
  qlnk_out_test::set_watershed(1.1f, 1);  // 11000 m2, the strip's area
  const int status = test_support::stop_status([] { qlnk_karstel_setup(); });
  ASSERT_EQ(status, -1) << dir.get("karstel.lst");
  qlnk_gw_outputs_open();

  std::vector<float> volume;
  test_support::CalendarWalk c;
  c.yr_start = 2001;
  c.day_end = 3;
  c.day = [&volume] {
    qlnk_karstel_step();
    balance_inputs();
    qlnk_output_write();
    const auto& g = qlnk_output_sums.gw_day;
    const std::string day = "day " + std::to_string(time_module::sim_time.jday);
    // Every exchange of the strip is at work.
    for (int t : {GW_RECH, GW_ET, GW_SWGW, GW_BNDR, GW_WLWL, GW_DRNG}) EXPECT_NE(g[static_cast<std::size_t>(t)], 0.0f) << day << " term " << t;
    double sum = 0.0;
    for (int t = GW_RECH; t <= GW_RESV; ++t) sum += g[static_cast<std::size_t>(t)];
    const double tol = budget_discrepancy() / 11000.0 * 1000.0 + 1.0e-5;
    EXPECT_NEAR(g[GW_CHANGE], sum, tol) << day;
    EXPECT_NE(g[GW_CHANGE], 0.0f) << day;
    volume.push_back(g[GW_VOLUME]);
    // The water-table layer stores by its specific yield alone: the volume moves by the change.
    if (volume.size() >= 2) {
      EXPECT_NEAR(volume.back() - volume[volume.size() - 2], g[GW_CHANGE], 1e-3) << day;
    }
  };
  test_support::walk_calendar(c);
  ASSERT_EQ(volume.size(), 3u);
  // The three daily lines and the run line are written.
  EXPECT_EQ(test_support::lines_of(dir.get("qlnk_out_qk_balance_dy")).size(), 21u + 3u);
  EXPECT_EQ(test_support::lines_of(dir.get("qlnk_out_qk_balance_aa")).size(), 21u + 1u);
  // A term of no water (soil) is written as 0, never as a negative zero.
  EXPECT_EQ(dir.get("qlnk_out_qk_balance_dy").find("-0.0000E+00"), std::string::npos);
}

}  // namespace
