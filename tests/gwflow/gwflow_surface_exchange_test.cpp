// Exchanges between the cells and surface waters over whole gwflow days: canals fed from outside
// the watershed and canals fed by a channel, a channel's floodplain on an overbank day, and the
// reservoirs beside their cells. Each runs through the real set-up of the structured test grid
// with its cells cut off from one another (no conductivity, conduction or dispersion), so that
// every head, temperature and mass moves by the cell's own terms only; the daily water, heat and
// solute balances close and what the cells gain the channel or reservoir loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"
#include "input/reservoir_db.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/reservoir_daily.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

constexpr double kRhoC = 1000.0 * 4182.0;  // J per m3 and deg C
// The watershed of the test grid is 12.5 ha: one m3 is 0.008 mm.
constexpr double kMm = 1000.0 / 125000.0;

// Index of slot s of the solute terms of a column of the daily solute balance, and of the water
// columns of the daily water balance.
enum WaterCol { W_RESV = 16, W_CANL = 18, W_FPLN = 19, W_ERROR = 20 };
enum SoluteCol { S_RESV_COL = 19, S_CANL_COL = 21, S_FPLN_COL = 22, S_ERROR_COL = 23 };
constexpr int kHeatErrorCol = 21;
constexpr int kSolCanl = 11, kSolResv = 8, kSolFpln = 10;  // solute term slots

// The structured grid with heat (12.5 deg C everywhere) and, when asked, nitrate (2.5 g/m3) and
// soluble phosphorus (by position) without reactions; the daily balances printed.
void isolated_grid(const GwProject& p, bool solutes) {
  p.edit("gwflow.input", "1  10.0\n2  20.0", "1  0.0\n2  0.0");
  p.edit("gwflow.input", "0 0 0      daily", "1 0 0      daily");
  p.option("gwflow.heat");
  p.edit("gwflow.heat", "header\n0.3", "header\n0.0");
  if (solutes) {
    p.set_switch("solute transport", 1);
    p.option("gwflow.solutes");
    p.edit("gwflow.solutes", "header\n4\n0.5", "header\n4\n0.0");
    p.edit("gwflow.solutes", "no3 1.0 0.01 5.0", "no3 1.0 0.0 5.0");
  }
}

// Sets the heads of some cells after the set-up, with the stored volume and the solute masses
// that go with them.
void set_heads(const std::vector<std::pair<int, float>>& heads) {
  for (const auto& [cell, head] : heads) {
    auto& g = gw_cell(cell);
    g.head = head;
    g.stor = (head - g.bottom) * g.area * g.sy;
    if (gw_solute.allocated()) {
      for (int s = 1; s <= gw_control.n_solutes; ++s) gw_solute(s, cell).mass = gw_solute(s, cell).conc * g.stor;
    }
  }
}

void day_of(int jday) {
  auto& t = time_module::sim_time;
  t.yr = 2021;
  t.jday = jday;
  t.end_mon = t.end_yr = t.end_sim = 0;
}

// Channels 1 and 2 of the grid, 4 m wide and 0.5 m deep, empty.
void two_channels() {
  namespace vk = vk_channel_module;
  vk::vk_ch.allocate(0, 2);
  vk::ch_stor.allocate(0, 2);
  vk::ch_gwx_d.allocate(0, 2);
  for (int c = 1; c <= 2; ++c) {
    vk::vk_ch(c).chw = 4.0f;
    vk::vk_ch(c).chd = 0.5f;
  }
}

// Every daily balance closes: water, heat and both solutes.
void expect_balances_close(const GwProject& p, std::size_t days) {
  const auto water = gwflow_test::numeric_rows(p, "gwflow_balance_gw_day", plat::GWFLOW_BALANCE_GW_DAY_UNIT, 24);
  ASSERT_EQ(water.size(), days);
  for (const auto& r : water) EXPECT_NEAR(r[W_ERROR], 0.0, 1e-3) << "water, day " << r[1];
  const auto heat = gwflow_test::numeric_rows(p, "gwflow_balance_heat_day", plat::GWFLOW_BALANCE_HEAT_DAY_UNIT, 23);
  ASSERT_EQ(heat.size(), days);
  for (const auto& r : heat) EXPECT_NEAR(r[kHeatErrorCol], 0.0, 1e-3) << "heat, day " << r[1];
  if (!gw_solute.allocated()) return;
  for (int s = 1; s <= 2; ++s) {
    const std::string name = s == 1 ? "no3" : "p";
    const auto mass = gwflow_test::numeric_rows(p, "gwflow_balance_day_" + name, plat::GWFLOW_SOLUTE_DAY_BASE + s, 24);
    ASSERT_EQ(mass.size(), days);
    for (const auto& r : mass) EXPECT_NEAR(r[S_ERROR_COL], 0.0, 1e-3) << name << ", day " << r[1];
  }
}

// Reservoir 1 on cells 1 and 5 of the grid with its exchange switched on, the heads of cells 2 and
// 6 set, its stored water and day balance allocated (empty).
void reservoir_beside_cells(GwProject& p, bool solutes, float head2, float head6) {
  p.counts(2, 2, 1);
  p.set_switch("reservoir exchange", 1);
  p.option("gwflow.rescells");
  isolated_grid(p, solutes);
  p.run();
  set_heads({{2, head2}, {6, head6}});
  reservoir_module::res_stor.allocate(0, 1);
  reservoir_module::res_wb_d.allocate(1, 1);
}

}  // namespace

// Canal 2, fed from outside, crosses cell 5 (50 m, stage 100.5 m, K 0.1 m/day) and cell 6 (60 m,
// stage 99.5 m, K 0.2 m/day); it is 3 m wide, 1.5 m deep, on a bed 0.4 m thick. Canal 1, fed by
// channel 1 from day 120 to day 273, crosses cell 1 (100 m, stage 101 m, K 0.2 m/day); it is 2 m
// wide, 1 m deep, on a bed 0.5 m thick.
TEST(GwflowCanalSeepage, CanalsFedFromOutsideAndByAChannelOverTwoDays) {
  namespace vk = vk_channel_module;
  GwProject p;
  p.set_switch("canal seepage", 1);
  p.option("gwflow.canals");
  isolated_grid(p, true);
  p.run();
  // Cell 1: bottom 81 m, Sy 0.2; cells 5 and 6: bottom 82 m, Sy 0.2 and 0.25; 10000 m2 each.
  set_heads({{1, 100.5f}, {5, 98.0f}, {6, 100.0f}});
  two_channels();
  auto& ch = vk::ch_stor(1);
  ch.flo = 1000.0f;  // 2 g/m3 of nitrate, 0.5 of phosphorus, 1 of ammonium, 0.2 of nitrite,
  ch.no3 = 2.0f;     // 8 of oxygen and 3 of organic nitrogen
  ch.solp = 0.5f;
  ch.nh3 = 1.0f;
  ch.no2 = 0.2f;
  ch.dox = 8.0f;
  ch.orgn = 3.0f;
  ch.temp = 20.0f;

  // Day 150. The gwflow day runs the canal fed from outside.
  day_of(150);
  gwflow_simulate();
  // Cell 5, head 98 m below the canal bottom 99 m: 3 x 50 x 0.1 x 1.5 / 0.4 = 56.25 m3 in, with
  // the canal water's 5 g/m3 of nitrate and 0.1 of phosphorus and no heat.
  EXPECT_NEAR(gw_terms_yr(5)(CANL), 56.25f, 1e-4);
  EXPECT_NEAR(sol_terms_yr(1, 5)(kSolCanl), 281.25f, 1e-3);
  EXPECT_NEAR(sol_terms_yr(2, 5)(kSolCanl), 5.625f, 1e-4);
  EXPECT_FLOAT_EQ(heat_terms_yr(5)(15), 0.0f);
  // Cell 6, head 100 m above the stage: (0.5 / 0.4) x 0.2 x 180 = 45 m3 out, at the cell's 2.5
  // and 0.8 g/m3 and 12.5 deg C.
  EXPECT_NEAR(gw_terms_yr(6)(CANL), -45.0f, 1e-4);
  EXPECT_NEAR(sol_terms_yr(1, 6)(kSolCanl), -112.5f, 1e-3);
  EXPECT_NEAR(sol_terms_yr(2, 6)(kSolCanl), -36.0f, 1e-3);
  EXPECT_NEAR(heat_terms_yr(6)(15), -12.5 * kRhoC * 45.0, 1e-6 * 12.5 * kRhoC * 45.0);
  // The heads move by the seepage alone.
  EXPECT_NEAR(gw_cell(5).head, 98.0f + 56.25f / 2000.0f, 1e-5);
  EXPECT_NEAR(gw_cell(6).head, 100.0f - 45.0f / 2500.0f, 1e-5);
  // Cell 5 holds 32000 m3 at 12.5 deg C and takes water without heat; cell 6 loses water at its
  // own temperature and keeps it.
  EXPECT_NEAR(gw_heat(5).temp, 12.5 * 32000.0 / 32056.25, 1e-4);
  EXPECT_NEAR(gw_heat(6).temp, 12.5f, 1e-4);

  // The channel's day: the streambed of cell 1 (bed 100 m, stage 100.5 m) meets the head and
  // exchanges nothing; canal 1 sees a head between its bottom (100 m) and stage (101 m):
  // 2 x 100 x (101 - 100.5) / 0.5 x 0.2 = 40 m3 from the channel into cell 1.
  const float stor1 = gw_cell(1).stor;
  const double heat1 = gw_heat(1).heat_start;
  gwflow_chancell_flux(1);
  gwflow_canal_conc(1);
  EXPECT_NEAR(gw_terms_day(1)(CANL), 40.0f, 1e-4);
  EXPECT_FLOAT_EQ(gw_cell(1).stor, stor1);  // the seepage does not raise the stored volume
  EXPECT_NEAR(ch.flo, 960.0f, 1e-3);
  EXPECT_FLOAT_EQ(ch.temp, 20.0f);  // water left at the channel's temperature
  // Every dissolved mass leaves with its share of 40 m3 of the 1000 m3: 4 percent.
  EXPECT_NEAR(ch.no3, 1.92f, 1e-5);
  EXPECT_NEAR(ch.solp, 0.48f, 1e-5);
  EXPECT_NEAR(ch.nh3, 0.96f, 1e-5);
  EXPECT_NEAR(ch.no2, 0.192f, 1e-6);
  EXPECT_NEAR(ch.dox, 7.68f, 1e-5);
  EXPECT_NEAR(ch.orgn, 2.88f, 1e-5);
  // The channel's table shows the 40 m3 given to its canal, with their nitrogen (nitrate 0.08,
  // ammonium 0.04, nitrite 0.008 and organic N 0.12 kg) and phosphorus (0.02 kg); nothing crossed
  // the streambed.
  EXPECT_NEAR(vk::ch_gwx_d(1).canl, -40.0f, 1e-3);
  EXPECT_NEAR(vk::ch_gwx_d(1).canl_n, -0.248f, 1e-5);
  EXPECT_NEAR(vk::ch_gwx_d(1).canl_p, -0.02f, 1e-6);
  EXPECT_EQ(vk::ch_gwx_d(1).gwsw, 0.0f);
  // The cell books the nitrate and phosphorus, and its heat content takes the water's heat.
  EXPECT_NEAR(sol_terms_day(1, 1)(kSolCanl), 80.0f, 1e-3);
  EXPECT_NEAR(sol_terms_day(2, 1)(kSolCanl), 20.0f, 1e-3);
  EXPECT_NEAR(heat_terms_day(1)(15), 20.0 * kRhoC * 40.0, 1e-6 * 20.0 * kRhoC * 40.0);
  EXPECT_NEAR(gw_heat(1).heat_start - heat1, 20.0 * kRhoC * 40.0, 1e-5 * heat1);

  // Day 151: the solution takes the channel's seepage: 40 / 2000 m up; 39000 m3 at 12.5 deg C mix
  // with 40 m3 at 20 deg C; the 97500 g of nitrate gain 80 g.
  day_of(151);
  gwflow_simulate();
  EXPECT_NEAR(gw_cell(1).head, 100.52f, 1e-5);
  EXPECT_NEAR(gw_heat(1).temp, (12.5 * 39000.0 + 20.0 * 40.0) / 39040.0, 1e-4);
  EXPECT_NEAR(gw_solute(1, 1).mass, 97580.0f, 1e-2);

  expect_balances_close(p, 2);
  const auto water = gwflow_test::numeric_rows(p, "gwflow_balance_gw_day", plat::GWFLOW_BALANCE_GW_DAY_UNIT, 24);
  EXPECT_NEAR(water[0][W_CANL], (56.25 - 45.0) * kMm, 1e-5);
  // Day 151: cell 1's 40 m3, cell 5's 56.25 m3 again, and cell 6 now 0.482 m above the stage:
  // 0.482 / 0.4 x 0.2 x 180 = 43.38 m3 out.
  EXPECT_NEAR(water[1][W_CANL], (40.0 + 56.25 - 43.38) * kMm, 1e-4);
}

// Canal 1's window and the channel's water decide the seepage of the channel-fed canal.
TEST(GwflowCanalSeepage, ChannelFedCanalFollowsItsWindowAndItsChannel) {
  namespace vk = vk_channel_module;
  struct Case {
    int jday;
    float volume;  // channel water, m3, holding 2 g/m3 of nitrate and 1 of ammonium
    float seep;    // m3 into cell 1
    float no3_g;   // nitrate carried, g
  };
  const Case cases[] = {
      {119, 1000.0f, 0.0f, 0.0f},  // the day before the window
      {120, 1000.0f, 40.0f, 80.0f},
      {273, 1000.0f, 40.0f, 80.0f},
      {274, 1000.0f, 0.0f, 0.0f},
      {150, 10.0f, 10.0f, 0.0f},  // 10 m3 or less: all of it, without solutes
      {150, 0.0f, 0.0f, 0.0f},    // a dry channel gives nothing
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.jday);
    SCOPED_TRACE(cs.volume);
    GwProject p;
    p.set_switch("canal seepage", 1);
    p.option("gwflow.canals");
    isolated_grid(p, true);
    p.run();
    set_heads({{1, 100.5f}});
    two_channels();
    auto& ch = vk::ch_stor(1);
    ch.flo = cs.volume;
    ch.no3 = 2.0f * cs.volume / 1000.0f;
    ch.nh3 = 1.0f * cs.volume / 1000.0f;
    day_of(cs.jday);
    gwflow_canal_conc(1);
    EXPECT_NEAR(gw_terms_day(1)(CANL), cs.seep, 1e-4);
    EXPECT_NEAR(ch.flo, cs.volume - cs.seep, 1e-3);
    EXPECT_NEAR(sol_terms_day(1, 1)(kSolCanl), cs.no3_g, 1e-3);
    EXPECT_NEAR(ch.no3, 2.0f * cs.volume / 1000.0f - cs.no3_g / 1000.0f, 1e-6);
    EXPECT_NEAR(ch.nh3, 1.0f * cs.volume / 1000.0f - cs.no3_g / 2000.0f, 1e-6);
  }
}

// Floodplain of channel 1 over cell 1 (0.05 m/day over 10000 m2 less the channel's 4 m x 250 m),
// and of channel 2 over cell 3 (0.02 m/day over 3000 m2, no channel in the cell).
TEST(GwflowFloodplain, OverbankDayExchangesBothWaysWithTheCellsWaterAndHeat) {
  namespace vk = vk_channel_module;
  GwProject p;
  p.set_switch("floodplain exchange", 1);
  p.option("gwflow.floodplain");
  isolated_grid(p, true);
  p.run();
  // Cell 1 (ground 101 m) lies below ground + depth and takes floodplain water; cell 3 (ground
  // 104 m, bottom 82 m, Sy 0.2) stands above it and gives. The streambeds of cells 1, 5 and 6
  // stand at their heads and exchange nothing.
  set_heads({{1, 100.5f}, {3, 106.0f}, {5, 99.0f}, {6, 98.0f}});
  two_channels();
  auto& ch1 = vk::ch_stor(1);
  ch1.flo = 1000.0f;
  ch1.no3 = 2.0f;
  ch1.temp = 20.0f;
  auto& ch2 = vk::ch_stor(2);
  ch2.temp = 20.0f;  // empty

  day_of(150);
  gwflow_simulate();
  const double heat1 = gw_heat(1).heat_start;
  const double heat3 = gw_heat(3).heat_start;
  for (int c = 1; c <= 2; ++c) {
    gwflow_chancell_flux(c);
    gwflow_floodplain_exchange(c);
  }
  // Channel 1: 0.05 x (10000 - 1000) = 450 m3 into cell 1, which stores them with their heat.
  EXPECT_NEAR(gw_terms_day(1)(FPLN), 450.0f, 1e-3);
  EXPECT_NEAR(gw_cell(1).stor, 39000.0f + 450.0f, 1e-2);
  EXPECT_NEAR(gw_heat(1).heat_start - heat1, 20.0 * kRhoC * 450.0, 1e-5 * heat1);
  EXPECT_NEAR(ch1.flo, 550.0f, 1e-3);
  EXPECT_NEAR(ch1.no3, 2.0f - 0.9f, 1e-5);
  EXPECT_NEAR(sol_terms_day(1, 1)(kSolFpln), 900.0f, 1e-2);
  EXPECT_FLOAT_EQ(ch1.temp, 20.0f);
  // Channel 2: 0.02 x 3000 = 60 m3 out of cell 3, with their heat and the cell's 2.5 and 0.5 g/m3.
  EXPECT_NEAR(gw_terms_day(3)(FPLN), -60.0f, 1e-4);
  EXPECT_NEAR(gw_cell(3).stor, 48000.0f - 60.0f, 1e-2);
  EXPECT_NEAR(gw_heat(3).heat_start - heat3, -12.5 * kRhoC * 60.0, 1e-5 * heat3);
  EXPECT_NEAR(ch2.flo, 60.0f, 1e-4);
  EXPECT_NEAR(ch2.no3, 0.15f, 1e-6);
  EXPECT_NEAR(ch2.solp, 0.03f, 1e-6);
  // The empty channel holds the groundwater it received at the groundwater's temperature, not at
  // the sum of its own and the cell's.
  EXPECT_NEAR(ch2.temp, 12.5f, 1e-4);
  // Both show in the channels' groundwater exchange (+ into the channel).
  EXPECT_NEAR(vk::ch_gwx_d(1).gwsw, -450.0f, 1e-3);
  EXPECT_NEAR(vk::ch_gwx_d(1).gwsw_n, -0.9f, 1e-5);
  EXPECT_NEAR(vk::ch_gwx_d(2).gwsw, 60.0f, 1e-4);
  EXPECT_NEAR(vk::ch_gwx_d(2).gwsw_n, 0.15f, 1e-6);
  EXPECT_NEAR(vk::ch_gwx_d(2).gwsw_p, 0.03f, 1e-6);

  // Day 151: the heads take the exchange; cell 1 mixes 39000 m3 at 12.5 deg C with 450 at 20.
  day_of(151);
  gwflow_simulate();
  EXPECT_NEAR(gw_cell(1).head, 100.5f + 450.0f / 2000.0f, 1e-5);
  EXPECT_NEAR(gw_cell(3).head, 106.0f - 60.0f / 2000.0f, 1e-5);
  EXPECT_NEAR(gw_heat(1).temp, (12.5 * 39000.0 + 20.0 * 450.0) / 39450.0, 1e-4);
  EXPECT_NEAR(gw_heat(3).temp, 12.5f, 1e-4);
  expect_balances_close(p, 2);
  const auto water = gwflow_test::numeric_rows(p, "gwflow_balance_gw_day", plat::GWFLOW_BALANCE_GW_DAY_UNIT, 24);
  EXPECT_NEAR(water[1][W_FPLN], (450.0 - 60.0) * kMm, 1e-5);
}

// Reservoir 1 lies on cells 1 (ground 101 m) and 5 (ground 106 m), on a bed of 0.01 m/day. Their
// active neighbours: cell 2 beside both, cell 6 beside cell 5 (cell 4 is a boundary cell).
TEST(GwflowReservoir, FaceFlowsAroundTheReservoirsCellsMakeItsSeepage) {
  namespace rm = reservoir_module;
  GwProject p;
  // Cell 2: bottom 81 m, Sy 0.25, 37500 m3 stored; cell 6: bottom 82 m, Sy 0.25, 62500 m3.
  reservoir_beside_cells(p, true, 96.0f, 107.0f);
  auto& res = rm::res_stor(1);
  res.flo = 10000.0f;  // 0.5 g/m3 of nitrate and 0.1 of phosphorus
  res.no3 = 5.0f;
  res.solp = 1.0f;

  day_of(150);
  gwflow_simulate();
  // Faces 100 m wide: cell 2 takes 0.01 x (101 - 96) x 100 = 5 m3 from cell 1's side and
  // 0.01 x (106 - 96) x 100 = 10 m3 from cell 5's; cell 6, 1 m above cell 5's stage, gives 1 m3.
  EXPECT_NEAR(gw_terms_yr(2)(RESV), 15.0f, 1e-4);
  EXPECT_NEAR(gw_terms_yr(6)(RESV), -1.0f, 1e-5);
  EXPECT_NEAR(rm::res_wb_d(1).seep, 14.0f, 1e-4);  // the reservoir's net loss
  EXPECT_NEAR(sol_terms_yr(1, 2)(kSolResv), 7.5f, 1e-4);
  EXPECT_NEAR(sol_terms_yr(2, 2)(kSolResv), 1.5f, 1e-5);
  EXPECT_NEAR(sol_terms_yr(1, 6)(kSolResv), -2.5f, 1e-4);
  EXPECT_NEAR(sol_terms_yr(2, 6)(kSolResv), -0.8f, 1e-5);
  EXPECT_NEAR(res.no3, 5.0f - 0.0075f + 0.0025f, 1e-6);
  EXPECT_NEAR(res.solp, 1.0f - 0.0015f + 0.0008f, 1e-6);
  EXPECT_NEAR(res.flo, 10000.0f, 1e-3);  // the reservoir's own day takes the seepage
  // Heat leaves with the cell's water only; reservoir water brings none.
  EXPECT_FLOAT_EQ(heat_terms_yr(2)(12), 0.0f);
  EXPECT_NEAR(heat_terms_yr(6)(12), -12.5 * kRhoC, 1e-5 * 12.5 * kRhoC);
  EXPECT_NEAR(gw_cell(2).head, 96.0f + 15.0f / 2500.0f, 1e-5);
  EXPECT_NEAR(gw_cell(6).head, 107.0f - 1.0f / 2500.0f, 1e-5);
  EXPECT_NEAR(gw_heat(2).temp, 12.5 * 37500.0 / 37515.0, 1e-4);
  expect_balances_close(p, 1);
  const auto water = gwflow_test::numeric_rows(p, "gwflow_balance_gw_day", plat::GWFLOW_BALANCE_GW_DAY_UNIT, 24);
  EXPECT_NEAR(water[0][W_RESV], 14.0 * kMm, 1e-6);

  // The reservoir's water balance of the day takes the seepage set for it: no precipitation,
  // evaporation or release, 10000 - 14 m3 remain.
  const ReservoirWater b = res_water_balance(res.flo, 0.0f, 0.0f, 0.0f, 0.0f, db_module::RES_HYDROLOGY{}, 0.0f, 0.0f,
                                             0.0f, true, rm::res_wb_d(1).seep);
  EXPECT_NEAR(b.stor, 10000.0f - 14.0f, 1e-3);
}

// The same reservoir holding 12 m3 while its neighbours ask for 17: cell 2 for 5 m3 from cell 1's
// side and 10 from cell 5's, cell 6 (head 104 m, 2 m below cell 5's stage) for 2. Each pair takes
// at most what is left, so the reservoir gives its 12 m3 and no more. Its own day then releases
// more than it holds: the seepage the cells took leaves first and the release gets the rest, so
// the reservoir loses what the cells gained.
TEST(GwflowReservoir, ASmallReservoirGivesNoMoreThanItHoldsAndLosesWhatTheCellsGain) {
  namespace rm = reservoir_module;
  for (const float held : {12.0f, 10000.0f}) {
    SCOPED_TRACE(held);
    GwProject p;
    reservoir_beside_cells(p, false, 96.0f, 104.0f);
    rm::res_stor(1).flo = held;
    day_of(150);
    gwflow_simulate();
    const float gain = gw_terms_yr(2)(RESV) + gw_terms_yr(6)(RESV);
    const float want = std::min(held, 17.0f);
    EXPECT_NEAR(gain, want, 1e-4f);
    EXPECT_NEAR(rm::res_wb_d(1).seep, want, 1e-4f);
    EXPECT_GE(gw_terms_yr(2)(RESV), std::min(held, 5.0f) - 1e-4f);
    expect_balances_close(p, 1);

    // The reservoir's day: a release of 20000 m3 empties it.
    const ReservoirWater b = res_water_balance(rm::res_stor(1).flo, 20000.0f, 0.0f, 0.0f, 0.0f,
                                               db_module::RES_HYDROLOGY{}, 0.0f, 0.0f, 0.0f, true, rm::res_wb_d(1).seep);
    EXPECT_NEAR(b.seep, gain, 1e-4f);
    EXPECT_NEAR(b.outflow, held - want, 1e-3f);
    EXPECT_FLOAT_EQ(b.stor, 0.0f);
  }
}

// The 12 m3 reservoir while cell 6, 1 m above cell 5's stage, gives it 1 m3 and cell 2 asks for
// 15: whatever the order of the pairs, the reservoir's net loss is at most the 12 m3 it held and at
// least that less the 1 m3 it gained, and the cells gain in all what the reservoir loses.
TEST(GwflowReservoir, ASmallReservoirThatAlsoGainsLosesNoMoreThanItHeld) {
  namespace rm = reservoir_module;
  GwProject p;
  reservoir_beside_cells(p, false, 96.0f, 107.0f);
  rm::res_stor(1).flo = 12.0f;
  day_of(150);
  gwflow_simulate();
  EXPECT_NEAR(gw_terms_yr(6)(RESV), -1.0f, 1e-5f);
  const float net = rm::res_wb_d(1).seep;
  EXPECT_LE(net, 12.0f + 1e-4f);
  EXPECT_GE(net, 11.0f - 1e-4f);
  EXPECT_NEAR(gw_terms_yr(2)(RESV) + gw_terms_yr(6)(RESV), net, 1e-4f);
  expect_balances_close(p, 1);
}

// A reservoir whose hydrology record starts operating in June 2021 is not there in May: the cell
// beside it, 1 m above its stage, gives it nothing (the reservoir's own day would pass its inflow
// on and never receive the water); from June the cell gives its 1 m3.
TEST(GwflowReservoir, AReservoirNotYetOperatingExchangesNothing) {
  namespace rm = reservoir_module;
  for (const int mon : {5, 6}) {
    SCOPED_TRACE(mon);
    GwProject p;
    reservoir_beside_cells(p, false, 96.0f, 107.0f);
    rm::res_ob.allocate(0, 1);
    rm::res_ob(1).props = 1;
    rm::res_links.allocate(0, 1);
    rm::res_links(1).hyd = 1;
    db_module::res_hyddb.allocate(0, 1);
    db_module::res_hyddb(1).yr_op = 2021;
    db_module::res_hyddb(1).mon_op = 6;
    day_of(150);
    time_module::sim_time.mon = mon;
    gwflow_simulate();
    const float want = mon >= 6 ? -1.0f : 0.0f;
    EXPECT_NEAR(gw_terms_yr(6)(RESV), want, 1e-5f);
    EXPECT_NEAR(rm::res_wb_d(1).seep, want, 1e-5f);
    EXPECT_FLOAT_EQ(gw_terms_yr(2)(RESV), 0.0f);
    expect_balances_close(p, 1);
  }
}

TEST(GwflowReservoir, AnEmptyReservoirOnlyGains) {
  namespace rm = reservoir_module;
  GwProject p;
  reservoir_beside_cells(p, false, 96.0f, 107.0f);
  day_of(150);
  gwflow_simulate();
  EXPECT_FLOAT_EQ(gw_terms_yr(2)(RESV), 0.0f);
  EXPECT_NEAR(gw_terms_yr(6)(RESV), -1.0f, 1e-5);
  EXPECT_NEAR(rm::res_wb_d(1).seep, -1.0f, 1e-5);
}

namespace {

struct SeepDayCase {
  const char* what;
  float store, inflow;            // m3: the store the day starts with and the day's inflow
  float taken;                    // m3 the cell takes, worked by hand
  float store_after, inflow_after;  // m3
};

// The cell at grid position 2 under channel 1 (250 m of a bed 4 m wide, 1.0 m thick, K 0.7 m/day,
// bed at 101.5 - 1.5 = 100 m), head 99 m below the bed: the streambed asks 250 x 4 x 0.7 x 0.5 /
// 1.0 = 350 m3 of the day. The reach's day-end store of the sub-daily step is empty or nearly so;
// the inflow carries 2 g/m3 of nitrate. What the store lacks comes from the inflow, at most the
// water carried.
const SeepDayCase kSeepDayCases[] = {
    {"an empty store: the inflow gives the flux", 0.0f, 1000.0f, 350.0f, 0.0f, 650.0f},
    {"a store of 100 m3: the inflow gives the rest", 100.0f, 1000.0f, 350.0f, 0.0f, 750.0f},
    {"the flux is capped at the water carried", 50.0f, 200.0f, 250.0f, 0.0f, 0.0f},
    {"no inflow: the store alone", 100.0f, 0.0f, 100.0f, 0.0f, 0.0f},
};

}  // namespace

TEST(GwflowStreambed, ALosingCellTakesOfTheWaterTheReachCarriedOnItsDay) {
  namespace vk = vk_channel_module;
  for (const SeepDayCase& k : kSeepDayCases) {
    GwProject p;
    isolated_grid(p, true);
    p.run();
    const int cell = chan_cells(1, 1).cell;  // the grid's cell at position 2
    set_heads({{cell, 99.0f}});
    vk::vk_channel_records_ensure(2);
    for (int c = 1; c <= 2; ++c) {
      vk::vk_ch(c).chw = 4.0f;
      vk::vk_ch(c).chd = 0.5f;
    }
    day_of(150);
    gwflow_simulate();
    vk::ch_stor(1) = hydrograph_module::HYDROGRAPH{};
    vk::ch_stor(1).flo = k.store;
    vk::ch_stor(1).no3 = 2.0f * k.store / 1000.0f;
    vk::CHANNEL_DAY day;
    day.ich = 1;
    day.ht_in.flo = k.inflow;
    day.ht_in.no3 = 2.0f * k.inflow / 1000.0f;  // kg
    const float n_before = day.ht_in.no3 + vk::ch_stor(1).no3;
    channel_groundwater_exchanges(day);
    EXPECT_NEAR(vk::ch_gwx_d(1).gwsw, -k.taken, 1e-3f) << k.what;
    EXPECT_NEAR(gw_terms_day(cell)(SWGW), k.taken, 1e-3f) << k.what;
    EXPECT_NEAR(vk::ch_stor(1).flo, k.store_after, 1e-3f) << k.what;
    EXPECT_NEAR(day.ht_in.flo, k.inflow_after, 1e-3f) << k.what;
    // The nitrate leaves with its water at 2 g/m3; the rest stays with the inflow.
    EXPECT_NEAR(day.ht_in.no3, 2.0f * k.inflow_after / 1000.0f, 1e-5f) << k.what;
    EXPECT_NEAR(n_before - day.ht_in.no3 - vk::ch_stor(1).no3, 2.0f * k.taken / 1000.0f, 1e-5f) << k.what;
  }
}
