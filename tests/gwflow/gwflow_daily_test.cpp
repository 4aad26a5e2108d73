// The gwflow day: head sub-steps by hand, boundaries, sources and sinks, heat and solute
// conservation, the daily balance and a steady strip against its analytical solution.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "gwflow_support.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "water_bodies/vk_channel_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

constexpr float kRhoC = 1000.0f * 4182.0f;

using CellSpec = gwflow_test::RowCell;

// A row of cells of 100 m x 100 m, centres 100 m apart, bottom 0, ground 60 m, Sy 0.2, each the
// neighbour of the next; optional heat and solutes of uniform starting values.
void make_row(const std::vector<CellSpec>& cells, float ts = 1.0f, int bc_type = 1) {
  gwflow_test::cell_row(cells, ts, bc_type);
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.jday = 1;
  t.end_yr = 0;
  t.end_sim = 0;
  t.nbyr = 1;
}

void with_heat(const std::vector<float>& temps, float cond) {
  const int n = gw_control.ncell;
  gw_control.heat_flag = 1;
  gw_control.heat_cond = cond;
  gw_heat.allocate(1, n);
  heat_terms_day.allocate(1, n);
  heat_terms_yr.allocate(1, n);
  for (int i = 1; i <= n; ++i) gw_heat(i).temp = temps[static_cast<std::size_t>(i - 1)];
}

void with_solute(const std::vector<float>& concs, float retard, float rate, float disp, int ntsub) {
  const int n = gw_control.ncell;
  auto& c = gw_control;
  c.solute_flag = 1;
  c.n_solutes = 1;
  c.n_tsub = ntsub;
  c.disp_coef = disp;
  gw_solute.allocate(1, 1, 1, n);
  sol_terms_day.allocate(1, 1, 1, n);
  sol_terms_yr.allocate(1, 1, 1, n);
  sol_retard.allocate(1, 1, retard);
  sol_rate.allocate(1, 1, rate);
  solute_bal_yr.allocate(1, 19, 1, 1, 0.0f);
  solute_bal_aa.allocate(1, 19, 1, 1, 0.0f);
  for (int i = 1; i <= n; ++i) {
    auto& e = gw_solute(1, i);
    e.conc = concs[static_cast<std::size_t>(i - 1)];
    const auto& g = gw_cell(i);
    e.mass = e.conc * (g.head - g.bottom) * g.area * g.sy;
  }
}

// The numbers of the last line of an output file.
std::vector<double> last_row(const GwProject& p, const std::string& name, int unit) {
  plat::close_unit(unit);
  std::istringstream in(p.get(name));
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  std::istringstream ls(last);
  std::vector<double> v;
  double x;
  while (ls >> x) v.push_back(x);
  return v;
}

}  // namespace

TEST(GwflowDay, FaceFluxOfTwoCellsByHand) {
  GwProject p;
  // k 10 both sides, 50 m and 51 m of saturated thickness average 50.5 m over a 100 m face 100 m
  // long: Q = 1 x 10 x 100 x 50.5 / 100 = 505 m3/day.
  make_row({{1, 51.0f}, {1, 50.0f}});
  gwflow_simulate();
  EXPECT_NEAR(gw_cell(2).head, 50.0f + 505.0f / 2000.0f, 1e-4);
  EXPECT_NEAR(gw_cell(1).head, 51.0f - 505.0f / 2000.0f, 1e-4);
  EXPECT_NEAR(gw_nbr(2, 1).nbr_q, 505.0f, 1e-3);
  EXPECT_NEAR(gw_terms_yr(2)(LATL), 505.0f, 1e-3);
  EXPECT_NEAR(gw_terms_yr(1)(LATL), -505.0f, 1e-3);
}

TEST(GwflowDay, FacesThatCarryNoFlow) {
  struct Case {
    const char* what;
    std::vector<CellSpec> cells;
    int bc_type;
  };
  const std::vector<Case> cases = {
      {"zero conductivity", {{1, 51.0f, 0.0f}, {1, 50.0f}}, 1},
      {"both cells dry", {{1, -1.0f}, {1, -2.0f}}, 1},
      {"inactive neighbour", {{0, 51.0f}, {1, 50.0f}}, 1},
      {"no-flow boundary", {{2, 51.0f}, {1, 50.0f}}, 2},
  };
  for (const auto& cs : cases) {
    GwProject p;
    make_row(cs.cells, 1.0f, cs.bc_type);
    const float before = gw_cell(2).head;
    gwflow_simulate();
    EXPECT_FLOAT_EQ(gw_cell(2).head, before) << cs.what;
    EXPECT_TRUE(std::isfinite(gw_cell(1).head)) << cs.what;
  }
  // Coincident centres: no flow and no infinite head.
  GwProject p;
  make_row({{1, 51.0f}, {1, 50.0f}});
  gw_cell(2).x = gw_cell(1).x;
  gwflow_simulate();
  EXPECT_FLOAT_EQ(gw_cell(2).head, 50.0f);
}

TEST(GwflowDay, FixedHeadBoundaryFeedsItsNeighbourAndKeepsItsHead) {
  GwProject p;
  make_row({{2, 51.0f}, {1, 50.0f}});
  gwflow_simulate();
  EXPECT_FLOAT_EQ(gw_cell(1).head, 51.0f);
  EXPECT_NEAR(gw_cell(2).head, 50.0f + 505.0f / 2000.0f, 1e-4);
  EXPECT_NEAR(gw_cell(2).vaft - gw_cell(2).vbef, 505.0f, 0.05f);
}

TEST(GwflowDay, EveryTimeStepAppliesTheWholeDaysSources) {
  // One isolated cell with 1000 m3 of recharge: the head rises 1000 / (0.2 x 10000) = 0.5 m
  // whatever the time step, split into whole sub-steps.
  for (float ts : {1.0f, 0.5f, 0.3f, 2.0f}) {
    GwProject p;
    make_row({{1, 20.0f}}, ts);
    gw_terms_day(1)(RECH) = 1000.0f;
    gwflow_simulate();
    EXPECT_NEAR(gw_cell(1).head, 20.5f, 1e-4) << "ts " << ts;
    EXPECT_FLOAT_EQ(gw_terms_day(1)(RECH), 0.0f);  // emptied at the end of the day
  }
}

TEST(GwflowDay, SpecifiedPumpingFollowsItsPeriodsAndIsCappedByStorage) {
  GwProject p;
  make_row({{1, 1.0f}});  // 2000 m3 stored
  auto& c = gw_control;
  c.pumpex_flag = 1;
  c.npumpex = 1;
  c.pump_day = 1;
  pumpex_cell.allocate(1, 1, 1);
  pumpex_period.assign(1, {{1, GWFLOW_PUMP_PERIOD{1, 1, 500.0f}}, {1, GWFLOW_PUMP_PERIOD{1, 2, 2000.0f}}});
  // Day 1: both periods. The first (500 m3) is below the 2000 m3 stored and leaves the stored
  // volume as it is; the second reaches it, pumps the 2000 m3 and empties it: 2500 m3 in all,
  // so the head falls 2500 / (0.2 x 10000) = 1.25 m, 0.25 m below the bottom.
  gwflow_simulate();
  EXPECT_NEAR(gw_terms_yr(1)(PPEX), -2500.0f, 1e-2);
  EXPECT_NEAR(gw_cell(1).head, -0.25f, 1e-5);
  EXPECT_FLOAT_EQ(gw_cell(1).stor, 0.0f);
  // The day counter belongs to the command loop, which raises it once at the end of every day.
  EXPECT_EQ(c.pump_day, 1);
  c.pump_day += 1;
  gw_cell(1).head = 1.0f;  // 2000 m3 stored again
  gwflow_simulate();       // day 2: the second period takes them all
  EXPECT_NEAR(gw_terms_yr(1)(PPEX), -4500.0f, 1e-2);
  EXPECT_NEAR(gw_cell(1).head, 0.0f, 1e-5);
  c.pump_day += 1;
  gw_cell(1).head = 1.0f;
  gwflow_simulate();  // day 3: no period
  EXPECT_NEAR(gw_terms_yr(1)(PPEX), -4500.0f, 1e-2);
  EXPECT_NEAR(gw_cell(1).head, 1.0f, 1e-5);
  EXPECT_EQ(c.pump_day, 3);
}

TEST(GwflowDay, EvapotranspirationScalesWithDepthBelowTheGround) {
  struct Case {
    float head;
    float exdp;
    float share;
  };
  // Ground 60 m; demand 10 mm over one hectare = 100 m3. Without an extinction depth only a water
  // table above the ground gives.
  for (const Case cs : {Case{60.5f, 2.0f, 1.0f}, Case{59.0f, 2.0f, 0.5f}, Case{58.0f, 2.0f, 0.0f},
                        Case{57.0f, 2.0f, 0.0f}, Case{60.0f, 2.0f, 1.0f}, Case{60.5f, 0.0f, 1.0f},
                        Case{60.0f, 0.0f, 0.0f}, Case{59.0f, 0.0f, 0.0f}}) {
    GwProject p;
    make_row({{1, cs.head}});
    gw_cell(1).exdp = cs.exdp;
    gw_cell(1).stor = 1.0e6f;
    hru_module::hru.allocate(0, 1);
    hru_module::hru(1).area_ha = 1.0f;
    gw_control.conn_type = 1;
    hru_gw_et.allocate(1, 1, 10.0f);
    hru_cells.assign(1, {{1, GWFLOW_HRU_CELL{1, 1.0f, 1.0f}}});
    gwflow_gw_et();
    EXPECT_NEAR(gw_terms_day(1)(GWET), -100.0f * cs.share, 1e-3) << cs.head << " " << cs.exdp;
  }
}

TEST(GwflowDay, RechargeIsDelayedSharedAndReportedWhenItFindsNoCell) {
  GwProject p;
  make_row({{2, 20.0f}, {1, 20.0f}, {0, 20.0f}});
  hru_module::hru.allocate(0, 2);
  hru_module::hru(1).area_ha = 1.0f;
  hru_module::hru(2).area_ha = 1.0f;
  gw_control.conn_type = 1;
  hru_gw_rech.allocate(1, 2, 10.0f);  // 100 m3 a day each
  hru_delay_fac.allocate(1, 2, 0.5f);
  hru_rech_delayed.allocate(1, 2, 0.0f);
  cell_rech_flag.allocate(1, 3, 0);
  bnd_near_cell.allocate(1, 3, 0);
  bnd_near_cell(1) = 2;
  // HRU 1: 40 % on the boundary cell (passed to its nearest active cell), 60 % on cell 2.
  // HRU 2: all on the inactive cell, so its recharge reaches no cell.
  hru_cells.assign(2, {{1, GWFLOW_HRU_CELL{1, 0.4f, 0.4f}}, {1, GWFLOW_HRU_CELL{2, 0.6f, 0.6f}},
                       {2, GWFLOW_HRU_CELL{3, 1.0f, 1.0f}}});
  gwflow_hru_to_cells();
  EXPECT_NEAR(gw_terms_day(2)(RECH), 50.0f, 1e-4);  // (1 - 0.5) x 100
  EXPECT_FLOAT_EQ(gw_terms_day(3)(RECH), 0.0f);
  EXPECT_NEAR(rech_unplaced_day, 50.0, 1e-4);
  gwflow_hru_to_cells();  // 0.5 x 100 + 0.5 x 50
  EXPECT_NEAR(gw_terms_day(2)(RECH), 50.0f + 75.0f, 1e-4);
}

// An HRU of 97 cells of 175 m x 175 m (30,625 m2 each, 2,970,625 m2 in all) shares 2 mm of
// recharge, 5,941.25 m3, as 97 float fractions 30625 / 2970625 whose float products fall short of
// it by about 1e-4 m3: all of it is placed and none reported. With its last cell inactive,
// 61.25 m3 (2 mm on one cell) finds no cell and is reported.
TEST(GwflowDay, RechargeSharesThatRoundBelowOneAreNotReportedAsUnplaced) {
  for (const bool last_inactive : {false, true}) {
    GwProject p;
    std::vector<CellSpec> row(98, CellSpec{1, 20.0f});
    row.back().status = 0;
    make_row(row);
    hru_module::hru.allocate(0, 1);
    hru_module::hru(1).area_ha = 297.0625f;
    gw_control.conn_type = 1;
    hru_gw_rech.allocate(1, 1, 2.0f);
    hru_delay_fac.allocate(1, 1, 0.0f);
    hru_rech_delayed.allocate(1, 1, 0.0f);
    cell_rech_flag.allocate(1, 98, 0);
    const float frac = 30625.0f / 2970625.0f;
    std::vector<std::pair<int, GWFLOW_HRU_CELL>> links;
    for (int k = 1; k <= 97; ++k) links.push_back({1, GWFLOW_HRU_CELL{last_inactive && k == 97 ? 98 : k, frac, 1.0f}});
    hru_cells.assign(1, links);
    gwflow_hru_to_cells();
    double placed = 0.0;
    for (int k = 1; k <= 97; ++k) placed += gw_terms_day(k)(RECH);
    EXPECT_NEAR(placed, last_inactive ? 5880.0 : 5941.25, 0.01) << last_inactive;
    EXPECT_NEAR(rech_unplaced_day, last_inactive ? 61.25 : 0.0, last_inactive ? 0.01 : 0.0) << last_inactive;
  }
}

// Recharge carries the heat of the water that left the bottom of the soil, delayed like the
// water: it brings the soil's temperature, not the aquifer's, into the cell.
TEST(GwflowDay, RechargeBringsTheTemperatureOfTheBottomSoilLayer) {
  GwProject p;
  make_row({{1, 20.0f}});  // 20 m saturated: 40,000 m3 stored
  with_heat({15.0f}, 0.0f);
  hru_module::hru.allocate(0, 1);
  hru_module::hru(1).area_ha = 1.0f;
  auto& sol = soil_module::soil;
  sol.allocate(0, 1);
  sol(1).nly = 2;
  sol(1).phys.allocate(1, 2);
  sol(1).phys(1).tmp = 20.0f;
  sol(1).phys(2).tmp = 8.0f;
  gw_control.conn_type = 1;
  hru_gw_rech.allocate(1, 1, 10.0f);  // 100 m3 a day
  hru_delay_fac.allocate(1, 1, 0.5f);
  hru_rech_delayed.allocate(1, 1, 0.0f);
  hru_rech_heat.allocate(1, 1, 0.0f);
  hru_cells.assign(1, {{1, GWFLOW_HRU_CELL{1, 1.0f, 1.0f}}});
  gwflow_hru_to_cells();
  // 50 m3 at 8 C.
  EXPECT_NEAR(heat_terms_day(1)(0) / (kRhoC * gw_terms_day(1)(RECH)), 8.0, 1e-4);
  gw_terms_day(1) = {};
  heat_terms_day(1) = {};
  sol(1).phys(2).tmp = 12.0f;
  gwflow_hru_to_cells();
  // 75 m3 carrying 0.5 x 100 x 12 + 0.5 x 400 = 800 m3 C.
  EXPECT_NEAR(gw_terms_day(1)(RECH), 75.0f, 1e-4);
  EXPECT_NEAR(heat_terms_day(1)(0) / kRhoC, 800.0, 1e-2);
  // A whole day mixes the recharge of the day into the cell's water.
  gw_terms_day(1) = {};
  heat_terms_day(1) = {};
  gwflow_simulate();  // recharge 87.5 m3 carrying 0.5 x 1200 + 0.5 x 800 = 1000 m3 C
  const double stored = 40000.0 + 87.5;
  EXPECT_NEAR(gw_heat(1).temp, (15.0 * 40000.0 + 1000.0) / stored, 1e-4);
}

TEST(GwflowDay, HeatIsConservedAndBoundaryWaterBringsItsTemperature) {
  {
    GwProject p;
    make_row({{1, 30.0f}, {1, 20.0f}, {1, 25.0f}});
    with_heat({10.0f, 20.0f, 15.0f}, 5000.0f);
    double h0 = 0.0;
    for (int i = 1; i <= 3; ++i) h0 += kRhoC * gw_heat(i).temp * (gw_cell(i).head * 2000.0);
    for (int d = 0; d < 5; ++d) gwflow_simulate();
    double h1 = 0.0;
    for (int i = 1; i <= 3; ++i) h1 += kRhoC * gw_heat(i).temp * (gw_cell(i).head * 2000.0);
    EXPECT_NEAR(h1 / h0, 1.0, 1e-5);
  }
  GwProject p;
  make_row({{2, 30.0f}, {1, 20.0f}});
  with_heat({30.0f, 10.0f}, 0.0f);
  for (int d = 0; d < 3; ++d) gwflow_simulate();
  EXPECT_FLOAT_EQ(gw_heat(1).temp, 30.0f);
  EXPECT_GT(gw_heat(2).temp, 10.0f);
}

TEST(GwflowDay, SoluteBalanceClosesForAnyRetardation) {
  for (float r : {1.0f, 2.0f, 5.0f}) {
    GwProject p;
    make_row({{1, 30.0f}, {1, 20.0f}, {1, 25.0f}});
    gw_control.print_day = 1;
    with_solute({10.0f, 0.0f, 5.0f}, r, -0.01f, 1.0f, 2);
    solute_name.allocate(1, 1, plat::Chr<16>("no3"));
    gwflow_setup::open_water_balance_files();
    gwflow_setup::open_solute_balance_files(1);
    double m_before = 0.0;
    for (int i = 1; i <= 3; ++i) m_before += gw_solute(1, i).mass;
    gw_terms_day(2)(RECH) = 500.0f;
    sol_terms_day(1, 2)(0) = 500.0f * 40.0f;  // recharge water at 40 g/m3
    gwflow_simulate();
    double m_after = 0.0;
    for (int i = 1; i <= 3; ++i) m_after += gw_solute(1, i).mass;
    const double rcto = sol_terms_yr(1, 1)(15) + sol_terms_yr(1, 2)(15) + sol_terms_yr(1, 3)(15);
    EXPECT_NEAR(m_after - m_before, 20000.0 + rcto, 1e-3 * m_before) << "R " << r;
    const auto row = last_row(p, "gwflow_balance_day_" + std::string(solute_name(1).trim()),
                              plat::GWFLOW_SOLUTE_DAY_BASE + 1);
    ASSERT_EQ(row.size(), 24u);
    EXPECT_NEAR(row.back(), 0.0, 1e-3) << "R " << r;
  }
}

// Solute that reaches a cell whose water table stays below its bottom is held there, without a
// concentration, and dissolves again when the water returns.
TEST(GwflowDay, ADryCellHoldsTheSoluteItReceives) {
  GwProject p;
  make_row({{1, -1.0f}});  // water table 1 m below the bottom
  gw_control.print_day = 1;
  with_solute({0.0f}, 1.0f, 0.0f, 0.0f, 1);
  solute_name.allocate(1, 1, plat::Chr<16>("no3"));
  gwflow_setup::open_water_balance_files();
  gwflow_setup::open_solute_balance_files(1);
  gw_terms_day(1)(RECH) = 100.0f;  // 0.05 m: still below the bottom
  sol_terms_day(1, 1)(0) = 500.0f;
  gwflow_simulate();
  EXPECT_NEAR(gw_cell(1).head, -0.95f, 1e-5);
  EXPECT_FLOAT_EQ(gw_solute(1, 1).conc, 0.0f);
  EXPECT_NEAR(gw_solute(1, 1).mass, 500.0f, 1e-3);
  // 3000 m3 lift the table 0.55 m above the bottom: 1100 m3 of water take up the 500 g.
  gw_terms_day(1)(RECH) = 3000.0f;
  gwflow_simulate();
  EXPECT_NEAR(gw_solute(1, 1).mass, 500.0f, 1e-3);
  EXPECT_NEAR(gw_solute(1, 1).conc, 500.0f / 1100.0f, 1e-4);
  const auto row = last_row(p, "gwflow_balance_day_no3", plat::GWFLOW_SOLUTE_DAY_BASE + 1);
  ASSERT_EQ(row.size(), 24u);
  EXPECT_NEAR(row[3], 0.5, 1e-6);  // mbef, kg
  EXPECT_NEAR(row.back(), 0.0, 1e-6);
}

TEST(GwflowDay, DailyWaterBalanceClosesAndIsWrittenInMillimetres) {
  GwProject p;
  make_row({{2, 30.0f}, {1, 24.0f}, {1, 22.0f}, {1, 21.0f}, {2, 20.0f}}, 0.5f);
  gw_control.print_day = gw_control.print_yr = gw_control.print_aa = 1;
  gwflow_setup::open_water_balance_files();
  for (int d = 1; d <= 10; ++d) {
    time_module::sim_time.jday = d;
    time_module::sim_time.end_yr = time_module::sim_time.end_sim = d == 10 ? 1 : 0;
    gw_terms_day(3)(RECH) = 200.0f;
    gwflow_simulate();
  }
  plat::close_unit(plat::GWFLOW_BALANCE_GW_DAY_UNIT);
  std::istringstream in(p.get("gwflow_balance_gw_day"));
  std::string line;
  int rows = 0;
  double worst = 0.0;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::vector<double> row;
    double x;
    while (ls >> x) row.push_back(x);
    if (row.size() != 24u) continue;
    ++rows;
    EXPECT_EQ(row[1], rows);
    EXPECT_NEAR(row[5], 4.0, 1e-3);  // 200 m3 over 5 ha is 4 mm
    EXPECT_GT(row[12], 0.0);         // the upper fixed head feeds the strip
    worst = std::max(worst, std::fabs(row[20]));
  }
  EXPECT_EQ(rows, 10);
  EXPECT_LT(worst, 1e-3) << "largest daily balance error " << worst << " %";
  const auto yr = last_row(p, "gwflow_balance_gw_yr", plat::GWFLOW_BALANCE_GW_YR_UNIT);
  ASSERT_EQ(yr.size(), 18u);
  EXPECT_NEAR(yr[2], 40.0, 1e-2);  // rech of the ten days
  const auto aa = last_row(p, "gwflow_balance_gw_aa", plat::GWFLOW_BALANCE_GW_AA_UNIT);
  ASSERT_EQ(aa.size(), 18u);
  EXPECT_NEAR(aa[2], 40.0, 1e-2);  // one simulated year
}

TEST(GwflowDay, SteadyUnconfinedStripMatchesTheDupuitSolution) {
  // A strip of 21 cells between two fixed heads of 20 m and 15 m over an impermeable bottom, with
  // 1 mm/day of recharge on the active cells. At steady state
  //   h(x)^2 = h0^2 + (hL^2 - h0^2) x / L + (R / K) x (L - x).
  GwProject p;
  const int n = 21;
  std::vector<CellSpec> cells(n, CellSpec{1, 17.5f});
  cells.front() = {2, 20.0f};
  cells.back() = {2, 15.0f};
  make_row(cells);
  const float r = 0.001f;
  for (int d = 0; d < 6000; ++d) {
    for (int i = 2; i < n; ++i) gw_terms_day(i)(RECH) = r * 10000.0f;
    gwflow_simulate();
  }
  const double L = 2000.0, h0 = 20.0, hL = 15.0, K = 10.0;
  double worst = 0.0;
  for (int i = 2; i < n; ++i) {
    const double x = 100.0 * (i - 1);
    const double h = std::sqrt(h0 * h0 + (hL * hL - h0 * h0) * x / L + r / K * x * (L - x));
    worst = std::max(worst, std::fabs(gw_cell(i).head - h));
  }
  EXPECT_LT(worst, 0.005) << "largest head difference " << worst << " m";
}

namespace {

// Channel 1, 10 m wide and 1 m deep, holding `volume` m3 at `temp` deg C, crossing cell 1 over
// 100 m at elevation 50 m (streambed 1 m below), bed K 1 m/day and 0.5 m thick.
void make_channel(float volume, float temp) {
  vk_channel_module::vk_ch.allocate(0, 1);
  vk_channel_module::vk_ch(1).chw = 10.0f;
  vk_channel_module::vk_ch(1).chd = 1.0f;
  vk_channel_module::ch_stor.allocate(0, 1);
  vk_channel_module::ch_stor(1).flo = volume;
  vk_channel_module::ch_stor(1).temp = temp;
  gw_control.stream_bed = 1.0f;
  chan_cells.assign(1, {{1, GWFLOW_CHANNEL_CELL{1, 100.0f, 50.0f, 1.0f, 0.5f}}});
}

}  // namespace

TEST(GwflowChannelExchange, StreambedRegimesAndCaps) {
  // Bed bottom 49 m, stage 50 m, bed area 1000 m2, conductance K A / b = 2000 m2/day.
  struct Case {
    float head;
    float volume;
    float to_cell;  // m3 the cell gains (negative: the channel gains)
    float stor = 1.0e6f;
  };
  const std::vector<Case> cases = {
      {45.0f, 1.0e6f, 2000.0f},          // water table below the bed: A K d / b
      {49.5f, 1.0e6f, 1000.0f},          // between bed and stage
      {49.0f, 1.0e6f, 0.0f},             // at the bed bottom
      {50.0f, 1.0e6f, 0.0f},             // at the stage
      {50.25f, 1.0e6f, -500.0f},         // above the stage: the stream gains
      {45.0f, 300.0f, 300.0f},           // seepage capped by the channel's water
      {50.25f, 1.0e6f, -100.0f, 100.0f}, // gain capped by the cell's stored volume
  };
  for (const auto& cs : cases) {
    GwProject p;
    make_row({{1, cs.head}});
    gw_cell(1).stor = cs.stor;
    make_channel(cs.volume, 10.0f);
    gwflow_chancell_flux(1);
    const float gain = gw_terms_day(1)(SWGW) + gw_terms_day(1)(GWSW);
    EXPECT_NEAR(gain, cs.to_cell, 1e-2) << cs.head;
    EXPECT_NEAR(gw_terms_yr(1)(GWSW), cs.to_cell, 1e-2) << cs.head;
    EXPECT_NEAR(vk_channel_module::ch_stor(1).flo, cs.volume - cs.to_cell, 1e-2) << cs.head;
  }
}

TEST(GwflowChannelExchange, ChannelTemperatureMixesHeatAndVolume) {
  // The stream gains 500 m3 of 8 deg C groundwater into 1000 m3 at 20 deg C: 16 deg C, and the
  // heat the cell books leaving equals the heat the channel gains.
  GwProject p;
  make_row({{1, 50.25f}});
  with_heat({8.0f}, 0.0f);
  gw_cell(1).stor = 1.0e6f;
  gw_heat(1).heat_start = kRhoC * 8.0f * 1.0e6f;  // the heat of what the cell stores
  make_channel(1000.0f, 20.0f);
  gwflow_chancell_flux(1);
  const auto& h = vk_channel_module::ch_stor(1);
  EXPECT_NEAR(h.flo, 1500.0f, 1e-3);
  EXPECT_NEAR(h.temp, 16.0f, 1e-4);
  EXPECT_NEAR(heat_terms_day(1)(GWSW), -kRhoC * 8.0f * 500.0f, 1e5);
  // A losing stream that gives all it holds keeps no temperature.
  GwProject q;
  make_row({{1, 45.0f}});
  with_heat({8.0f}, 0.0f);
  make_channel(300.0f, 20.0f);
  gwflow_chancell_flux(1);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_stor(1).flo, 0.0f);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_stor(1).temp, 0.0f);
  EXPECT_NEAR(heat_terms_day(1)(SWGW), kRhoC * 20.0f * 300.0f, 1e5);
}

TEST(GwflowChannelExchange, TilesAndSaturationExcessDrainToTheChannel) {
  GwProject p;
  make_row({{1, 60.5f}, {1, 59.5f}, {2, 61.0f}});
  for (int i = 1; i <= 3; ++i) gw_cell(i).stor = 1.0e6f;
  make_channel(0.0f, 0.0f);
  auto& c = gw_control;
  c.satx_flag = 1;
  c.tile_flag = 1;
  c.tile_depth = 1.0f;
  c.tile_cond1 = 10.0f;
  c.tile_cond2 = 2.0f;
  satx_cells.assign(1, {{1, 1}, {1, 2}, {1, 3}});
  tile_cells.assign(1, {{1, 2}, {1, 3}});
  gwflow_tile_to_channel(1);       // cell 2: (59.5 - 59) x 20 = 10 m3; cell 3 is a boundary cell
  gwflow_satexcess_to_channel(1);  // cell 1: 0.5 x 10000 x 0.2 = 1000 m3
  EXPECT_NEAR(gw_terms_day(2)(TILE), -10.0f, 1e-4);
  EXPECT_NEAR(gw_terms_day(1)(SATX), -1000.0f, 1e-3);
  EXPECT_FLOAT_EQ(gw_terms_day(3)(TILE), 0.0f);
  EXPECT_EQ(c.satx_count, 1);
  EXPECT_NEAR(vk_channel_module::ch_stor(1).flo, 1010.0f, 1e-3);
}

TEST(GwflowDay, TileGroupFlowAndConcentration) {
  // Two drained cells give 4320 m3 each (0.1 m3/s together) carrying 2 g/m3 of the first solute:
  // the concentration is grams per day over cubic metres per second, negative as the mass
  // leaves: -17280 g / 0.1 m3/s = -172800.
  GwProject p;
  make_row({{1, 30.0f}, {1, 30.0f}});
  with_solute({0.0f, 0.0f}, 1.0f, 0.0f, 0.0f, 1);
  auto& c = gw_control;
  c.tile_flag = 1;
  c.tile_groups_on = 1;
  c.ntile_group = 1;
  tile_group_cell.assign(1, {{1, 1}, {1, 2}});
  gwflow_setup::open_tile_groups_file();
  for (int i = 1; i <= 2; ++i) {
    gw_terms_day(i)(TILE) = -4320.0f;
    sol_terms_day(1, i)(7) = -8640.0f;
  }
  gwflow_simulate();
  EXPECT_NEAR(tile_group_flow[0], 0.1f, 1e-6);
  EXPECT_NEAR(tile_group_conc[0][0], -172800.0f, 1e-1);
  const auto row = last_row(p, "gwflow_tile_cell_groups", plat::GWFLOW_TILE_GROUPS_UNIT);
  ASSERT_EQ(row.size(), 5u);
  EXPECT_EQ(row[0], 1);     // day of the year
  EXPECT_EQ(row[1], 2001);  // year
  EXPECT_NEAR(row[2], 0.1, 1e-9);
  EXPECT_NEAR(row[3], -172800.0, 1e-1);
}

// A cell losing water at its own temperature keeps it: the heat step divides the heat left by the
// water left. One cell of 10000 m2, Sy 0.2, head 20 m over its bottom and above its ground (19.5 m),
// at 10 deg C, gives 10 mm of one hectare's unmet demand (1000 m3): 40000 m3 become 39000.
TEST(GwflowDay, EvapotranspirationLeavesTheCellsTemperature) {
  GwProject p;
  make_row({{1, 20.0f}});
  gw_cell(1).elev = 19.5f;
  gw_control.print_day = 1;
  with_heat({10.0f}, 0.0f);
  gwflow_setup::open_water_balance_files();
  gwflow_setup::open_heat_balance_files();
  hru_module::hru.allocate(0, 1);
  hru_module::hru(1).area_ha = 10.0f;
  hru_gw_et.allocate(1, 1, 10.0f);
  hru_cells.assign(1, {{1, GWFLOW_HRU_CELL{1, 1.0f, 1.0f}}});
  gwflow_simulate();
  EXPECT_NEAR(gw_terms_yr(1)(GWET), -1000.0f, 1e-3);
  EXPECT_NEAR(gw_cell(1).head, 19.5f, 1e-5);
  EXPECT_NEAR(gw_cell(1).stor, 39000.0f, 1e-2);
  // 10 deg C x 39000 m3 of heat over 39000 m3 (adding the change to the stored volume already
  // lowered by the sink would divide by 38000 m3 and give 10.26 deg C).
  EXPECT_NEAR(gw_heat(1).temp, 10.0f, 1e-4);
  const auto heat = last_row(p, "gwflow_balance_heat_day", plat::GWFLOW_BALANCE_HEAT_DAY_UNIT);
  ASSERT_EQ(heat.size(), 23u);
  EXPECT_NEAR(heat[4] - heat[3], -10.0 * kRhoC * 1000.0 / 1e6, 1e-2);  // MJ
  EXPECT_NEAR(heat[21], 0.0, 1e-3);
}

// Every cell linked to an HRU gives evapotranspiration, whatever its status; the year's heat of a
// cell that two HRUs draw from is the heat of the water both took.
TEST(GwflowDay, EvapotranspirationOfBoundaryCellsAndOfCellsOfTwoHrus) {
  GwProject p;
  make_row({{2, 59.0f}, {1, 59.0f}});  // 1 m below the ground: half of each demand
  with_heat({8.0f, 10.0f}, 0.0f);
  for (int i = 1; i <= 2; ++i) gw_cell(i).stor = 1.0e6f;
  hru_module::hru.allocate(0, 2);
  hru_module::hru(1).area_ha = 1.0f;
  hru_module::hru(2).area_ha = 1.0f;
  hru_gw_et.allocate(1, 2, 10.0f);  // 100 m3 each
  hru_cells.assign(2, {{1, GWFLOW_HRU_CELL{1, 1.0f, 1.0f}}, {1, GWFLOW_HRU_CELL{2, 0.5f, 0.5f}},
                       {2, GWFLOW_HRU_CELL{2, 0.5f, 0.5f}}});
  gwflow_gw_et();
  // The boundary cell: 0.5 x 100 m3.
  EXPECT_NEAR(gw_terms_day(1)(GWET), -50.0f, 1e-4);
  EXPECT_NEAR(gw_cell(1).stor, 1.0e6f - 50.0f, 1e-1);
  EXPECT_NEAR(heat_terms_yr(1)(1), -8.0 * kRhoC * 50.0, 1e-5 * 8.0 * kRhoC * 50.0);
  // Cell 2: 0.5 x (0.5 x 100) from each HRU, 50 m3 in all at 10 deg C, in the day and the year.
  EXPECT_NEAR(gw_terms_day(2)(GWET), -50.0f, 1e-4);
  EXPECT_NEAR(heat_terms_day(2)(1), -10.0 * kRhoC * 50.0, 1e-5 * 10.0 * kRhoC * 50.0);
  EXPECT_NEAR(heat_terms_yr(2)(1), -10.0 * kRhoC * 50.0, 1e-5 * 10.0 * kRhoC * 50.0);
}

// A pump takes the solute mass of the water it pumps, at the cell's concentration, and the heat of
// that water, at most the cell's heat content.
TEST(GwflowDay, SpecifiedPumpingTakesTheWatersMassAndAtMostTheCellsHeat) {
  GwProject p;
  make_row({{1, 1.0f}});  // 2000 m3 stored
  with_heat({10.0f}, 0.0f);
  with_solute({10.0f}, 1.0f, 0.0f, 0.0f, 1);
  gw_solute(1, 1).mass = 100.0f;  // less than 10 g/m3 of the 500 m3 pumped
  gw_heat(1).heat_start = 1.0e6f;  // less than the 500 m3 at 10 deg C carry
  gw_cell(1).stor = 2000.0f;
  auto& c = gw_control;
  c.pumpex_flag = 1;
  c.npumpex = 1;
  c.pump_day = 1;
  pumpex_cell.allocate(1, 1, 1);
  pumpex_period.assign(1, {{1, GWFLOW_PUMP_PERIOD{1, 1, 500.0f}}});
  gwflow_pumpex_apply();
  EXPECT_NEAR(gw_terms_day(1)(PPEX), -500.0f, 1e-4);
  EXPECT_FLOAT_EQ(gw_cell(1).stor, 2000.0f);  // a rate below the stored volume leaves it
  EXPECT_NEAR(sol_terms_day(1, 1)(6), -5000.0f, 1e-2);  // 500 m3 x 10 g/m3
  EXPECT_NEAR(heat_terms_day(1)(10), -1.0e6f, 1.0f);
}

// Saturation excess is the water above the ground, whatever the cell still stores, and leaves the
// stored volume to the next head solution; a tile takes at most the stored volume and the heat of
// its water at most the cell's heat content.
TEST(GwflowChannelExchange, SaturationExcessIsUnlimitedAndTileHeatIsLimited) {
  GwProject p;
  make_row({{1, 60.5f}, {1, 59.5f}});
  with_heat({8.0f, 8.0f}, 0.0f);
  gw_cell(1).stor = 100.0f;                   // less than the 1000 m3 above the ground
  gw_cell(2).stor = 1.0e6f;
  gw_heat(1).heat_start = 1.0f;               // the excess heat is not limited either
  gw_heat(2).heat_start = 2.0e7f;             // less than 10 m3 at 8 deg C hold
  make_channel(1000.0f, 20.0f);
  auto& c = gw_control;
  c.satx_flag = 1;
  c.tile_flag = 1;
  c.tile_depth = 1.0f;
  c.tile_cond1 = 10.0f;
  c.tile_cond2 = 2.0f;
  satx_cells.assign(1, {{1, 1}});
  tile_cells.assign(1, {{1, 2}});
  gwflow_tile_to_channel(1);       // (59.5 - 59) x 20 = 10 m3
  gwflow_satexcess_to_channel(1);  // 0.5 x 10000 x 0.2 = 1000 m3
  EXPECT_NEAR(gw_terms_day(2)(TILE), -10.0f, 1e-4);
  EXPECT_NEAR(gw_cell(2).stor, 1.0e6f - 10.0f, 1e-1);
  EXPECT_NEAR(heat_terms_day(2)(11), -2.0e7f, 1.0f);
  EXPECT_NEAR(gw_terms_day(1)(SATX), -1000.0f, 1e-3);
  EXPECT_FLOAT_EQ(gw_cell(1).stor, 100.0f);
  EXPECT_NEAR(heat_terms_day(1)(4), -8.0 * kRhoC * 1000.0, 1e-5 * 8.0 * kRhoC * 1000.0);
  const auto& h = vk_channel_module::ch_stor(1);
  EXPECT_NEAR(h.flo, 2010.0f, 1e-3);
  // 1000 m3 at 20 deg C, then 10 m3 bringing 2e7 J, then 1000 m3 at 8 deg C.
  const double t1 = (20.0 * kRhoC * 1000.0 + 2.0e7) / (kRhoC * 1010.0);
  EXPECT_NEAR(h.temp, (t1 * 1010.0 + 8.0 * 1000.0) / 2010.0, 1e-4);
}

// A channel that held no water takes the temperature of the groundwater it receives.
TEST(GwflowChannelExchange, AnEmptyChannelTakesTheTemperatureOfTheGroundwater) {
  GwProject p;
  make_row({{1, 59.5f}});
  with_heat({8.0f}, 0.0f);
  gw_cell(1).stor = 1.0e6f;
  gw_heat(1).heat_start = kRhoC * 8.0f * 1.0e6f;
  make_channel(0.0f, 5.0f);
  auto& c = gw_control;
  c.tile_flag = 1;
  c.tile_depth = 1.0f;
  c.tile_cond1 = 10.0f;
  c.tile_cond2 = 2.0f;
  tile_cells.assign(1, {{1, 1}});
  gwflow_tile_to_channel(1);
  EXPECT_NEAR(vk_channel_module::ch_stor(1).flo, 10.0f, 1e-4);
  EXPECT_NEAR(vk_channel_module::ch_stor(1).temp, 8.0f, 1e-4);  // not 5 + 8
}
