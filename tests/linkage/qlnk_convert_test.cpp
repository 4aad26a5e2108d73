// The aquifer's exchanges of the day applied to the water bodies: river, canal, drain and
// reservoir cases at given heads, with the seepage a water body cannot supply left in it and
// kept as a deficit.
#include <gtest/gtest.h>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_day_support.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_module.h"
#include "management/water_allocation_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace bl = karstel_boundary_lists;
namespace gb = karstel_grid_block;
namespace ut = karstel_unit_table;
namespace vk = vk_channel_module;

// A 4 x 1 grid of one layer (top 100, bottom 50), one river cell on cell 2 draining to channel 1.
class QlnkConvertTest : public ::testing::Test {
 protected:
  void SetUp() override { qlnk_day_test::one_river_cell_world(); }
  // The river row's look-ups as the first coupled day builds them.
  void build_day_tables() { qlnk_day_test::one_river_cell_day_tables(); }
};

TEST_F(QlnkConvertTest, RiverExchangeCases) {
  struct Case {
    double head;
    float stored;
    float exchange, stored_after, deficit;
  };
  // Gaining (head 85): 10 x (82 - 85) = -30 into the channel. Losing within storage (head 80):
  // 20 leaves. Losing beyond storage: only the 5 m3 held leave, 15 remain a deficit. Head below
  // the bed bottom: 10 x (82 - 78) = 40, whatever the head.
  const Case cases[] = {{85.0, 100.0f, -30.0f, 130.0f, 0.0f},
                        {80.0, 100.0f, 20.0f, 80.0f, 0.0f},
                        {80.0, 5.0f, 20.0f, 0.0f, 15.0f},
                        {60.0, 100.0f, 40.0f, 60.0f, 0.0f},
                        {78.0, 100.0f, 40.0f, 60.0f, 0.0f}};
  build_day_tables();
  for (const Case& c : cases) {
    gb::HNEW(2, 1, 1) = c.head;
    vk::ch_stor(1).flo = c.stored;
    vk::ch_gwx_d(1) = {};
    karstel_to_plov_convert();
    const auto& q = qlnk_module::qlnk_control;
    EXPECT_FLOAT_EQ(q.riv_exchange(1), c.exchange) << "head " << c.head;
    EXPECT_FLOAT_EQ(vk::ch_stor(1).flo, c.stored_after) << "head " << c.head;
    EXPECT_FLOAT_EQ(vk::ch_gwx_d(1).gwsw, c.stored_after - c.stored);  // + groundwater into the stream
    EXPECT_FLOAT_EQ(qlnk_module::qlnk_day.riv_deficit(1), c.deficit);
  }
}

TEST_F(QlnkConvertTest, RiverRowWithoutObjectOrActiveCellExchangesNothing) {
  build_day_tables();
  vk::ch_stor(1).flo = 100.0f;
  gb::IBOUND(2, 1, 1) = 0;
  karstel_to_plov_convert();
  EXPECT_EQ(qlnk_module::qlnk_control.riv_exchange(1), 0.0f);
  EXPECT_EQ(vk::ch_stor(1).flo, 100.0f);
  gb::IBOUND(2, 1, 1) = 1;
  qlnk_module::qlnk_day.cell_object(2) = 0;  // no "karstel" object carries the row's cell
  qlnk_module::qlnk_control.riv_exchange(1) = 99.0f;
  karstel_to_plov_convert();
  EXPECT_EQ(qlnk_module::qlnk_control.riv_exchange(1), 0.0f);
  EXPECT_EQ(qlnk_module::qlnk_day.riv_row_warned(1), 1);
  EXPECT_EQ(vk::ch_stor(1).flo, 100.0f);
}

TEST_F(QlnkConvertTest, CanalCases) {
  build_day_tables();
  auto& q = qlnk_module::qlnk_control;
  namespace wa = water_allocation_module;
  q.canal_switch = 1;
  q.canal_cell_count = 3;
  q.canal_cell_div.allocate(1, 3, 0);
  q.canal_cell_channel.allocate(1, 3, 0);
  q.canal_cell_div(1) = 1;      // fed by diversion 1, which has 8 m3 left
  q.canal_cell_div(2) = 2;      // fed by diversion 2, which has nothing left
  q.canal_cell_channel(3) = 2;  // draws on channel 2, closed today (conductance 0)
  wa::div_vol_cum.allocate(1, 2, 0.0f);
  wa::div_withdr_cum.allocate(1, 2, 0.0f);
  wa::div_vol_cum(1) = 10.0f;
  wa::div_withdr_cum(1) = 2.0f;
  wa::div_vol_cum(2) = 4.0f;
  wa::div_withdr_cum(2) = 4.0f;
  auto& rl = bl::RIVLIST;
  const float rows[3][6] = {{1, 1, 1, 82, 10, 78}, {1, 1, 3, 82, 10, 78}, {1, 1, 4, 90, 0, 78}};
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 6; ++v) rl.ROWS(v + 1, 2 + i) = rows[i][v];
  vk::ch_stor(2).flo = 50.0f;
  karstel_to_plov_convert();
  EXPECT_FLOAT_EQ(q.canal_exchange(1), 20.0f);
  EXPECT_FLOAT_EQ(wa::div_withdr_cum(1), 10.0f);  // only the 8 m3 the diversion had
  EXPECT_FLOAT_EQ(qlnk_module::qlnk_day.canal_deficit(1), 12.0f);
  EXPECT_FLOAT_EQ(wa::div_withdr_cum(2), 4.0f);  // nothing to give: unchanged
  EXPECT_FLOAT_EQ(qlnk_module::qlnk_day.canal_deficit(2), 20.0f);
  EXPECT_EQ(q.canal_exchange(3), 0.0f);
  EXPECT_EQ(vk::ch_stor(2).flo, 50.0f);
}

TEST_F(QlnkConvertTest, DrainCases) {
  build_day_tables();
  ut::IUNIT(ut::slot_number(ut::Slot::DRN)) = 32;
  auto& dl = bl::DRNLIST;
  dl.NVALS = 6;
  dl.MXACT = 3;
  dl.MXROWS = 3;
  dl.ROWS.allocate(1, 6, 1, 3, 0.0f);
  dl.LINKROWS.allocate(1, 6, 1, 3, 0.0f);
  drn_add_linked_drain(1, 1, 1, 75.0f, 4.0f);  // head 80 above: 4 x 5 = 20 to channel 2
  drn_add_linked_drain(1, 1, 3, 85.0f, 4.0f);  // head below the drain: nothing
  drn_add_linked_drain(1, 1, 4, 60.0f, 4.0f);  // inactive cell: nothing
  gb::IBOUND(4, 1, 1) = 0;
  auto& q = qlnk_module::qlnk_control;
  q.drain_switch = 1;
  q.drain_count = 3;
  q.drain_channel.allocate(1, 3, 2);
  vk::ch_stor(2).flo = 1.0f;
  karstel_to_plov_convert();
  EXPECT_FLOAT_EQ(q.drain_flow(1), -20.0f);
  EXPECT_EQ(q.drain_flow(2), 0.0f);
  EXPECT_EQ(q.drain_flow(3), 0.0f);
  EXPECT_FLOAT_EQ(vk::ch_stor(2).flo, 21.0f);
  EXPECT_FLOAT_EQ(vk::ch_gwx_d(2).drng, 20.0f);
}

TEST_F(QlnkConvertTest, ReservoirCases) {
  build_day_tables();
  // Reservoir cell on cell 3: floor 79, bed 1 m thick (bottom 78), bed conductance 100 x 100 x
  // 0.001 / 1 = 10.
  res_link_reservoirs(1);
  res_link_cell(1, 3, 82.0f, 79.0f, 1.0f, 0.001f);
  auto& q = qlnk_module::qlnk_control;
  q.resv_switch = 1;
  q.resv_cell_count = 1;
  q.resv_cell_res.allocate(1, 1, 1);
  q.resv_cell_row.allocate(1, 1, 1);
  q.resv_cell_col.allocate(1, 1, 3);
  namespace rm = reservoir_module;
  rm::res_stor.allocate(0, 1);
  struct Case {
    float stage;
    double head;
    float stored;
    float exchange, stored_after;
  };
  // Head 80 above the bed bottom: 10 x (82 - 80) = 20 seeps. Head 70 below it: 10 x (82 - 78) =
  // 40 reach the aquifer (the exchange KARSTEL's package books), of which only the 25 held leave
  // the reservoir; 15 are the deficit. Head 83 above the stage: the reservoir gains 10. Stage at
  // the floor: nothing.
  const Case cases[] = {{82.0f, 80.0, 100.0f, 20.0f, 80.0f},
                        {82.0f, 70.0, 25.0f, 40.0f, 0.0f},
                        {82.0f, 83.0, 100.0f, -10.0f, 110.0f},
                        {79.0f, 70.0, 100.0f, 0.0f, 100.0f}};
  for (const Case& c : cases) {
    res_reservoir_block::RESSTAGE(1) = c.stage;
    gb::HNEW(3, 1, 1) = c.head;
    rm::res_stor(1).flo = c.stored;
    karstel_to_plov_convert();
    EXPECT_FLOAT_EQ(q.resv_exchange(1), c.exchange) << "head " << c.head;
    EXPECT_FLOAT_EQ(rm::res_stor(1).flo, c.stored_after) << "head " << c.head;
    // What the reservoir gave plus its deficit is the exchange.
    EXPECT_FLOAT_EQ(c.stored - rm::res_stor(1).flo + qlnk_module::qlnk_day.resv_deficit(1), c.exchange) << "head " << c.head;
  }
}

}  // namespace

namespace {

// The day's stresses and the conversion of the same day, at given heads: seepage is limited to
// what the water body holds before the aquifer step, so nothing is owed afterwards.
class QlnkSeepageLimitTest : public QlnkConvertTest {};

// A canal cell on cell 1 (stage 82, bottom 78, canal-bed conductance 10) fed by diversion 1,
// which has 10 - 2 = 8 m3 left. Its largest seepage, 10 x (82 - 78) = 40, exceeds them: the
// conductance becomes 10 x 8 / 40 = 2 and, with the head below the bottom, 2 x 4 = 8 m3 seep.
TEST_F(QlnkSeepageLimitTest, CanalFedByADiversionSeepsNoMoreThanItHasLeft) {
  auto& q = qlnk_module::qlnk_control;
  namespace wa = water_allocation_module;
  q.canal_switch = 1;
  q.canal_cell_count = 1;
  q.canal_cell_cond.allocate(1, 1, 10.0f);
  q.canal_cell_day_start.allocate(1, 1, 1);
  q.canal_cell_day_end.allocate(1, 1, 366);
  q.canal_cell_div.allocate(1, 1, 1);
  q.canal_cell_channel.allocate(1, 1, 0);
  wa::div_vol_cum.allocate(1, 1, 10.0f);
  wa::div_withdr_cum.allocate(1, 1, 2.0f);
  auto& rl = bl::RIVLIST;
  const float row[6] = {1, 1, 1, 82, 0, 78};
  for (int v = 0; v < 6; ++v) rl.ROWS(v + 1, 2) = row[v];
  time_module::sim_time.jday = 100;
  qlnk_plov_to_karstel();
  EXPECT_FLOAT_EQ(rl.ROWS(5, 2), 2.0f);
  gb::HNEW(1, 1, 1) = 60.0;
  karstel_to_plov_convert();
  EXPECT_FLOAT_EQ(q.canal_exchange(1), 8.0f);
  EXPECT_FLOAT_EQ(wa::div_withdr_cum(1), 10.0f);
  EXPECT_EQ(qlnk_module::qlnk_day.canal_deficit(1), 0.0f);
}

// A reservoir cell on cell 3: floor 79, bed 1 m thick (bed base 78), bed conductance
// 100 x 100 x 0.001 / 1 = 10. Holding 25 m3 over 0.001 ha its stage is 79 + 25 / 10 = 81.5 and
// its largest seepage 10 x (81.5 - 78) = 35 > 25: the conductance becomes 10 x 25 / 35, and with
// the head below the bed base the reservoir gives its 25 m3, owing nothing. The next day, holding
// 1000 m3 over 1 ha (stage 79.1, largest seepage 11), the bed conductance is 10 again.
TEST_F(QlnkSeepageLimitTest, ReservoirSeepsNoMoreThanItHolds) {
  res_link_reservoirs(1);
  res_link_cell(1, 3, 82.0f, 79.0f, 1.0f, 0.001f);
  auto& q = qlnk_module::qlnk_control;
  q.resv_switch = 1;
  q.resv_cell_count = 1;
  q.resv_cell_res.allocate(1, 1, 1);
  q.resv_cell_row.allocate(1, 1, 1);
  q.resv_cell_col.allocate(1, 1, 3);
  namespace rm = reservoir_module;
  namespace rb = res_reservoir_block;
  rm::res_stor.allocate(0, 1);
  rm::res_wb_d.allocate(1, 1);
  rm::res_wb_d(1).area = 0.001f;
  rm::res_stor(1).flo = 25.0f;
  qlnk_plov_to_karstel();
  EXPECT_FLOAT_EQ(rb::RESSTAGE(1), 81.5f);
  EXPECT_NEAR(rb::RESBEDCOND(3, 1), 10.0f * 25.0f / 35.0f, 1e-5);
  EXPECT_LE(rb::RESBEDCOND(3, 1) * (rb::RESSTAGE(1) - rb::RESBEDBOT(3, 1)), 25.0f);
  gb::HNEW(3, 1, 1) = 70.0;
  karstel_to_plov_convert();
  EXPECT_NEAR(q.resv_exchange(1), 25.0f, 1e-4);
  EXPECT_NEAR(rm::res_stor(1).flo, 0.0f, 1e-4);
  EXPECT_NEAR(qlnk_module::qlnk_day.resv_deficit(1), 0.0f, 1e-4);
  rm::res_stor(1).flo = 1000.0f;
  rm::res_wb_d(1).area = 1.0f;
  qlnk_plov_to_karstel();
  EXPECT_FLOAT_EQ(rb::RESBEDCOND(3, 1), 10.0f);
}

}  // namespace
