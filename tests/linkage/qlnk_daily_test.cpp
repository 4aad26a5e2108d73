// The conversion of the watershed's day into KARSTEL stresses: the recharge delay, recharge and
// ET spread over the cells in m3, the river and canal rows, the active counts, the reservoir
// stages, and the repetition of these writes after a stress-period read.
#include <gtest/gtest.h>

#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_day_support.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace ar = karstel_areal_stress_arrays;
namespace bl = karstel_boundary_lists;
namespace ut = karstel_unit_table;
using qlnk_day_test::Link;

// A 3 x 2 grid of 100 m cells, two HRUs of 2 ha over it, recharge and ET arrays in use.
class QlnkDailyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qlnk_day_test::reset_world();
    qlnk_day_test::make_grid(3, 2, 1, 100.0f, 100.0f, 50.0f, 80.0);
    qlnk_day_test::make_objects(2, 2.0f, {}, 0);
    ar::RECH.allocate(1, 3, 1, 2, 7.0f);  // what a recharge input gave
    ar::EVTR.allocate(1, 3, 1, 2, 3.0f);
    hru_module::perc.allocate(1, 2, 0.0f);
    hru_module::gwsoilq.allocate(1, 2, 0.0f);
  }
};

TEST_F(QlnkDailyTest, RechargeDelaySeriesByHand) {
  // f = 0.5: lagged_n = 0.5 p_n + 0.5 lagged_(n-1); a lag that falls below 1e-6 ends at 0.
  qlnk_day_test::link_hrus(2, {{1, 1, 1, 1.0f, 0.5f}}, 0.5f);
  const float perc[] = {10.0f, 0.0f, 4.0f, 0.0f};
  const float expect[] = {5.0f, 2.5f, 3.25f, 1.625f};
  for (int day = 0; day < 4; ++day) {
    hru_module::perc(1) = perc[day];
    qlnk_plov_to_karstel();
    EXPECT_FLOAT_EQ(qlnk_module::qlnk_control.hru_rech_lagged(1), expect[day]) << "day " << day + 1;
  }
  qlnk_module::qlnk_control.hru_rech_lagged(1) = 1.5e-6f;
  hru_module::perc(1) = 0.0f;
  qlnk_plov_to_karstel();
  EXPECT_EQ(qlnk_module::qlnk_control.hru_rech_lagged(1), 0.0f);
}

TEST_F(QlnkDailyTest, RechargeSpreadOverCellsInCubicMetres) {
  // No delay. HRU 1 (2 ha, 10 mm = 200 m3) puts 60 % on cell (1,1) and 40 % on (2,1); HRU 2
  // (5 mm = 100 m3) puts 50 % on (2,1) and 30 % on (3,2) — its shares leave 20 % off the grid.
  qlnk_day_test::link_hrus(2, {{1, 1, 1, 0.6f, 0.1f}, {1, 2, 1, 0.4f, 0.1f}, {2, 2, 1, 0.5f, 0.1f}, {2, 3, 2, 0.3f, 0.1f}},
                           0.0f);
  hru_module::perc(1) = 10.0f;
  hru_module::perc(2) = 5.0f;
  qlnk_plov_to_karstel();
  const float want[3][2] = {{120.0f, 0.0f}, {80.0f + 50.0f, 0.0f}, {0.0f, 30.0f}};
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      EXPECT_NEAR(ar::RECH(c, r), want[c - 1][r - 1], 1e-3) << c << "," << r;
      EXPECT_NEAR(qlnk_module::qlnk_control.rech_grid(c, r), want[c - 1][r - 1], 1e-3);
    }
}

TEST_F(QlnkDailyTest, EvapotranspirationDemandSpreadWhenSupplied) {
  qlnk_day_test::link_hrus(2, {{1, 1, 1, 0.25f, 0.1f}, {2, 1, 1, 1.0f, 0.1f}}, 0.0f);
  auto& q = qlnk_module::qlnk_control;
  q.evt_switch = 1;
  q.hru_gwet_demand.allocate(1, 2, 0.0f);
  q.hru_gwet_demand(1) = 2.0f;  // 2 ha x 2 mm = 40 m3, a quarter on (1,1)
  q.hru_gwet_demand(2) = 1.0f;  // 20 m3
  // Without a supplier of the demand the EVT input's rates stay.
  qlnk_plov_to_karstel();
  EXPECT_FLOAT_EQ(ar::EVTR(1, 1), 3.0f);
  qlnk_module::qlnk_day.gwet_demand_supplied = 1;
  qlnk_plov_to_karstel();
  EXPECT_NEAR(ar::EVTR(1, 1), 10.0f + 20.0f, 1e-4);
  EXPECT_EQ(ar::EVTR(2, 2), 0.0f);
}

TEST_F(QlnkDailyTest, RiverAndCanalRowsAndCount) {
  qlnk_day_test::reset_world();
  qlnk_day_test::make_grid(3, 2, 1, 100.0f, 100.0f, 50.0f, 80.0);
  qlnk_day_test::make_objects(0, 1.0f, {2, 6}, 2);
  qlnk_day_test::make_river_list(5);
  ut::IUNIT(ut::slot_number(ut::Slot::RIV)) = 30;
  namespace vk = vk_channel_module;
  vk::vk_ch(1).chw = 4.0f;
  vk::vk_ch(1).chd = 1.5f;
  vk::vk_ch(2).chw = 2.0f;
  vk::vk_ch(2).chd = 0.5f;
  auto& q = qlnk_module::qlnk_control;
  q.riv_cell_length.allocate(1, 2, 50.0f);
  q.riv_cell_bed_k.allocate(1, 2, 0.2f);
  q.riv_cell_bed_thick.allocate(1, 2, 0.5f);
  q.canal_switch = 1;
  q.canal_cell_count = 2;
  q.canal_cell_cond.allocate(1, 2, 9.0f);
  q.canal_cell_day_start.allocate(1, 2, 0);
  q.canal_cell_day_end.allocate(1, 2, 0);
  q.canal_cell_day_start(1) = 100;
  q.canal_cell_day_end(1) = 200;
  q.canal_cell_day_start(2) = 200;  // a window that never opens
  q.canal_cell_day_end(2) = 100;
  auto& rl = bl::RIVLIST;
  const float fixed[4][4] = {{1, 1, 2, 90}, {1, 2, 3, 85}, {1, 1, 1, 95}, {1, 2, 1, 95}};
  for (int l = 1; l <= 4; ++l)
    for (int v = 0; v < 3; ++v) rl.ROWS(v + 1, l) = fixed[l - 1][v];
  for (int l = 1; l <= 4; ++l) rl.ROWS(6, l) = fixed[l - 1][3];
  rl.ROWS(4, 3) = 97.0f;  // canal stage as the canal reader set it

  struct Case {
    int jday;
    float cond1, cond2;
  };
  for (const Case& c : {Case{99, 0.0f, 0.0f}, Case{100, 9.0f, 0.0f}, Case{200, 9.0f, 0.0f}, Case{201, 0.0f, 0.0f}}) {
    time_module::sim_time.jday = c.jday;
    qlnk_plov_to_karstel();
    EXPECT_FLOAT_EQ(rl.ROWS(5, 3), c.cond1) << "day " << c.jday;
    EXPECT_FLOAT_EQ(rl.ROWS(5, 4), c.cond2) << "day " << c.jday;
    EXPECT_EQ(rl.NACT, 4);
  }
  EXPECT_FLOAT_EQ(rl.ROWS(4, 1), 91.5f);                  // bottom + channel depth
  EXPECT_FLOAT_EQ(rl.ROWS(5, 1), 4.0f * 50.0f * 0.2f / 0.5f);  // width x length x k / thickness
  EXPECT_FLOAT_EQ(rl.ROWS(4, 2), 85.5f);
  EXPECT_FLOAT_EQ(rl.ROWS(5, 2), 2.0f * 50.0f * 0.2f / 0.5f);
  EXPECT_FLOAT_EQ(rl.ROWS(4, 3), 97.0f);  // the canal's own stage stays
}

TEST_F(QlnkDailyTest, AllocationWellsStayOnlyOnTheirDay) {
  ut::IUNIT(ut::slot_number(ut::Slot::WEL)) = 31;
  auto& w = bl::WELLIST;
  w.NVALS = 5;
  w.MXACT = 4;
  w.MXROWS = 4;
  w.ROWS.allocate(1, 5, 1, 4, 0.0f);
  w.LINKROWS.allocate(1, 5, 1, 4, 0.0f);
  w.NACT = 1;
  auto& q = qlnk_module::qlnk_control;
  q.wel_file_well_count = 1;
  wel_add_linked_well(1, 1, 1, -5.0f);
  q.wallo_wells_added = 1;
  qlnk_plov_to_karstel();
  EXPECT_EQ(w.NLINK, 1);
  EXPECT_EQ(q.wallo_well_count, 2);
  q.wallo_wells_added = 0;  // the next day allocates nothing from KARSTEL
  qlnk_plov_to_karstel();
  EXPECT_EQ(w.NLINK, 0);
  EXPECT_EQ(q.wallo_well_count, 1);
}

TEST_F(QlnkDailyTest, ReservoirStageFromVolumeAndArea) {
  res_link_reservoirs(2);
  res_link_cell(1, 1, 60.0f, 55.0f, 1.0f, 0.1f);
  res_link_cell(2, 6, 60.0f, 52.0f, 1.0f, 0.1f);
  auto& q = qlnk_module::qlnk_control;
  q.resv_switch = 1;
  q.resv_cell_count = 2;
  q.resv_cell_res.allocate(1, 2, 1);
  q.resv_cell_res(2) = 2;
  namespace rm = reservoir_module;
  rm::res_stor.allocate(0, 2);
  rm::res_wb_d.allocate(1, 2);
  rm::res_stor(1).flo = 30000.0f;  // 3 m over 1 ha
  rm::res_wb_d(1).area = 1.0f;
  rm::res_stor(2).flo = 500.0f;  // no surface: the stage is the reservoir's bottom
  rm::res_wb_d(2).area = 0.0f;
  qlnk_plov_to_karstel();
  EXPECT_FLOAT_EQ(res_reservoir_block::RESSTAGE(1), 58.0f);
  EXPECT_FLOAT_EQ(res_reservoir_block::RESSTAGE(2), 52.0f);
}

TEST_F(QlnkDailyTest, PeriodReadIsFollowedByTheDaysWrites) {
  qlnk_day_test::link_hrus(2, {{1, 1, 1, 1.0f, 0.1f}}, 0.0f);
  hru_module::perc(1) = 10.0f;
  // One linked drain written into the drain list's own first row.
  ut::IUNIT(ut::slot_number(ut::Slot::DRN)) = 32;
  auto& dl = bl::DRNLIST;
  dl.NVALS = 6;
  dl.MXACT = dl.MXROWS = 2;
  dl.ROWS.allocate(1, 6, 1, 2, 0.0f);
  const float drain[5] = {1, 2, 3, 70, 4};
  for (int v = 0; v < 5; ++v) dl.ROWS(v + 1, 1) = drain[v];
  auto& q = qlnk_module::qlnk_control;
  q.drain_switch = 1;
  q.drain_count = 1;
  qlnk_plov_to_karstel();
  EXPECT_EQ(dl.NACT, 1);
  // A stress-period read replaces the recharge array and the drain rows; the day's writes are
  // applied again.
  ar::RECH.fill(7.0f);
  for (int v = 1; v <= 5; ++v) dl.ROWS(v, 1) = 9.0f;
  dl.NACT = 2;
  qlnk_period_start_reapply();
  EXPECT_NEAR(ar::RECH(1, 1), 200.0f, 1e-3);
  EXPECT_EQ(ar::RECH(2, 1), 0.0f);
  for (int v = 0; v < 5; ++v) EXPECT_EQ(dl.ROWS(v + 1, 1), drain[v]);
  EXPECT_EQ(dl.NACT, 1);
  // Outside a coupled day the hook leaves the period's input alone.
  qlnk_module::qlnk_day.stresses_pending = false;
  ar::RECH.fill(7.0f);
  qlnk_period_start_reapply();
  EXPECT_EQ(ar::RECH(1, 1), 7.0f);
}

}  // namespace
