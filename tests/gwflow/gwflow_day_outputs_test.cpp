// The gwflow day's reports: observation-cell lines, yearly heads and monthly channel flows
// against observations, state grids at the listed output times, and the cell-group and HUC12
// balances.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_day_outputs.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "gwflow_support.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

// n isolated cells of 100 m x 100 m, bottom 0, ground 60 m, Sy 0.2, at the given heads; the day
// is 1 January 2001 of a one-year run.
void isolated_cells(const std::vector<float>& heads, const std::vector<int>& status = {}) {
  auto& c = gw_control;
  const int n = static_cast<int>(heads.size());
  c.ncell = n;
  c.ts = 1.0f;
  c.bc_type = 1;
  c.watershed_area = static_cast<float>(n);
  c.nactive = n;
  gw_cell.allocate(1, n);
  for (int i = 1; i <= n; ++i) {
    auto& g = gw_cell(i);
    g.status = status.empty() ? 1 : status[static_cast<std::size_t>(i - 1)];
    g.head = g.head_ini = heads[static_cast<std::size_t>(i - 1)];
    g.bottom = 0.0f;
    g.elev = 60.0f;
    g.sy = 0.2f;
    g.area = 10000.0f;
    g.x = 1000.0f * static_cast<float>(i);
  }
  gw_nbr.assign(n, {});
  gw_terms_day.allocate(1, n);
  gw_terms_mo.allocate(1, n);
  gw_terms_yr.allocate(1, n);
  auto& t = time_module::sim_time;
  t.yr = t.yr_start = 2001;
  t.yr_count = 1;
  t.jday = 1;
  t.mon = 1;
  t.end_mon = t.end_yr = t.end_sim = 0;
  t.nbyr = 1;
}

// The numbers of each non-empty line of a closed output file.
std::vector<std::vector<double>> rows(const GwProject& p, const std::string& name, int unit) {
  plat::close_unit(unit);
  std::vector<std::vector<double>> out;
  for (const auto& line : test_support::lines_of(p.get(name))) {
    std::istringstream ls(line);
    std::vector<double> v;
    double x;
    while (ls >> x) v.push_back(x);
    if (!v.empty() && ls.eof()) out.push_back(v);
  }
  return out;
}

}  // namespace

TEST(GwflowObservationOutputs, DailyLinesHoldTheObservationCellsHeadsAndTheFirstTwoSolutes) {
  GwProject p;
  isolated_cells({10.0f, 20.0f, 30.0f});
  auto& c = gw_control;
  c.nobs = 2;
  obs_cell.allocate(1, 2, 0);
  obs_cell(1) = 3;
  obs_cell(2) = 1;
  obs_head_day.allocate(1, 2, 0.0f);
  gwflow_setup::open_obs_head_file(obs_cell);
  c.solute_flag = 1;
  c.n_solutes = 3;
  gw_solute.allocate(1, 3, 1, 3);
  sol_terms_day.allocate(1, 3, 1, 3);
  sol_terms_yr.allocate(1, 3, 1, 3);
  for (int s = 1; s <= 3; ++s) {
    for (int i = 1; i <= 3; ++i) gw_solute(s, i).conc = static_cast<float>(10 * s + i);
  }
  obs_conc.allocate(1, 2, 1, 3, 0.0f);
  obs_cell_given.allocate(1, 2, 0);  // the cells as the input gave them label the file
  obs_cell_given(1) = 5;
  obs_cell_given(2) = 9;
  gwflow_setup::open_obs_conc_file();
  gwflow_obs_day();
  plat::close_unit(plat::GWFLOW_STATE_OBS_HEAD_UNIT);
  const auto head = test_support::lines_of(p.get("gwflow_state_obs_head"));
  EXPECT_EQ(head.back(), "    2001       1      30.000      10.000");
  // Nitrate at both cells, then soluble phosphorus: the third solute is not written.
  const auto conc = rows(p, "gwflow_state_obs_conc", plat::GWFLOW_STATE_OBS_CONC_UNIT);
  EXPECT_EQ(conc.back(), (std::vector<double>{2001, 1, 13, 11, 23, 21}));
  EXPECT_EQ(test_support::lines_of(p.get("gwflow_state_obs_conc")).at(1), "     cell:           5           9");
}

TEST(GwflowObservationOutputs, WithoutObservationCellsTheLineHoldsTheDateOnly) {
  GwProject p;
  isolated_cells({10.0f});
  gw_control.nobs = 0;
  obs_cell.allocate(1, 0, 0);
  obs_head_day.allocate(1, 0, 0.0f);
  gwflow_setup::open_obs_head_file(obs_cell);
  gwflow_obs_day();
  plat::close_unit(plat::GWFLOW_STATE_OBS_HEAD_UNIT);
  EXPECT_EQ(test_support::lines_of(p.get("gwflow_state_obs_head")).back(), "    2001       1");
}

TEST(GwflowObservationOutputs, YearlyHeadsAverageTheDaysSimulated) {
  // A run that starts on day 101 with a head of 50 m over a bottom of 0: the year's mean is 50 m,
  // not diluted by the days before the start.
  GwProject p;
  isolated_cells({50.0f});
  auto& c = gw_control;
  c.nobs = 1;
  c.qern_found = true;
  obs_cell.allocate(1, 1, 1);
  obs_head_day.allocate(1, 1, 0.0f);
  obs_head_doy.allocate(1, 1, 1, 366, 0.0f);
  obs_sat_doy.allocate(1, 1, 1, 366, 0.0f);
  obs_head_yr.allocate(1, 1, 1, 101, 0.0f);
  obs_sat_yr.allocate(1, 1, 1, 101, 0.0f);
  obs_head_sum.allocate(1, 1, 0.0);
  obs_sat_sum.allocate(1, 1, 0.0);
  auto& t = time_module::sim_time;
  for (int d = 101; d <= 365; ++d) {
    t.jday = d;
    gwflow_obs_day();
  }
  gwflow_obs_head_year();
  EXPECT_FLOAT_EQ(obs_head_yr(1, 1), 50.0f);
  EXPECT_FLOAT_EQ(obs_sat_yr(1, 1), 50.0f);
  EXPECT_FLOAT_EQ(obs_head_doy(1, 100), 0.0f);
  EXPECT_FLOAT_EQ(obs_head_doy(1, 101), 50.0f);
}

TEST(GwflowObservationOutputs, HeadFitOfTwoWellsByHand) {
  // Three years 2001-2003. Well 1: observed 11, 12, missing against simulated 10, 10, 10 with a
  // saturated thickness of 20 m: errors 1 and 2, mean 1.5, SAT/MAE 20 / 1.5. Well 2 has no
  // observation. Over all: MAE 1.5 from 2 values.
  GwProject p;
  isolated_cells({10.0f, 10.0f});
  auto& c = gw_control;
  c.nobs = 2;
  c.qern_found = true;
  time_module::sim_time.nbyr = 3;
  obs_cell.allocate(1, 2, 1);
  obs_cell_given.allocate(1, 2, 7);  // the position the input gave, printed instead of the cell number
  obs_well_id.allocate(1, 2, 0.0);
  obs_well_id(1) = 1001.0;
  obs_well_id(2) = 1002.0;
  obs_head_ann.allocate(1, 2, 1, 101, -9.99f);
  obs_head_ann(1, 2001 - 1919) = 11.0f;
  obs_head_ann(1, 2002 - 1919) = 12.0f;
  obs_head_yr.allocate(1, 2, 1, 101, 10.0f);
  obs_sat_yr.allocate(1, 2, 1, 101, 20.0f);
  gwflow_setup::open_titled(plat::GWFLOW_STATE_OBS_QERN_UNIT, "gwflow_state_obs_head_qern",
                            {"Average annual heads: QERN observed vs. simulated"});
  gwflow_fit_stats();
  plat::close_unit(plat::GWFLOW_STATE_OBS_QERN_UNIT);
  const auto l = test_support::lines_of(p.get("gwflow_state_obs_head_qern"));
  ASSERT_GE(l.size(), 15u);
  EXPECT_EQ(l[1], " MAE (m), SAT/MAE, #Meas");
  std::istringstream all(l[2]);
  double mae, sat_mae;
  int n;
  all >> mae >> sat_mae >> n;
  EXPECT_NEAR(mae, 1.5, 1e-6);
  EXPECT_NEAR(sat_mae, 20.0 / 1.5, 1e-4);
  EXPECT_EQ(n, 2);
  // Per well: the mean error keeps its sign; a well without observations has -9.99.
  EXPECT_EQ(l[6], "              1001.0       1.500      13.333       2");
  EXPECT_EQ(l[7], "              1002.0      -9.990      -9.990       0");
  EXPECT_EQ(l[10], "    2001              1001.0       7      11.000      10.000      20.000");
  EXPECT_EQ(l[12], "    2003              1001.0       7      -9.990      10.000      20.000");
}

TEST(GwflowObservationOutputs, FlowFitOnATableOfSeries) {
  struct Case {
    const char* what;
    int months;            // months with the observed series 1, 2, 3, ...
    float offset;          // simulated = observed + offset
    int warmup_years;      // months 1 .. 12 x this are left out
    bool constant_obs;     // every observed month 5
    int count;
    std::vector<double> stats;  // NSE, NSE1, NNSE, PBIAS, KGE
  };
  const double x = -9.99;
  const std::vector<Case> cases = {
      // Sums over o = 1..31: (o - s)^2 31, (o - mean)^2 2480, |o - mean| 240, o 496; r 1, alpha 1,
      // beta 17 / 16.
      {"31 months", 31, 1.0f, 0, false, 31, {1.0 - 31.0 / 2480.0, 1.0 - 31.0 / 240.0, 1.0 / (1.0 + 31.0 / 2480.0),
                                                -100.0 * 31.0 / 496.0, 1.0 - 1.0 / 16.0}},
      {"30 months", 30, 1.0f, 0, false, 30, {x, x, x, x, x}},
      {"warm-up year left out", 36, 1.0f, 1, false, 24, {x, x, x, x, x}},
      {"no positive observation", 0, 1.0f, 0, false, 0, {x, x, x, x, x}},
      {"constant observations", 36, 1.0f, 0, true, 36, {x, x, x, -20.0, x}},
  };
  for (const auto& cs : cases) {
    GwProject p;
    isolated_cells({10.0f});
    auto& c = gw_control;
    c.streamobs_found = true;
    c.nobs_chan = 1;
    c.nmonth_sim = 36;
    obs_chan.allocate(1, 1, 4);
    obs_flow_mo.allocate(1, 1, 1, 36, 0.0f);
    sim_flow_mo.allocate(1, 1, 1, 36, 0.0f);
    sim_flow_counted.allocate(1, 36, 0);
    for (int m = 1; m <= 36; ++m) {
      sim_flow_counted(m) = (m - 1) / 12 + 1 > cs.warmup_years ? 1 : 0;
      const float o = m <= cs.months ? (cs.constant_obs ? 5.0f : static_cast<float>(m)) : 0.0f;
      obs_flow_mo(1, m) = o;
      sim_flow_mo(1, m) = o + cs.offset;
    }
    gwflow_setup::open_obs_flow_file();
    gwflow_flow_fit_stats();
    const auto r = rows(p, "gwflow_state_obs_flow", plat::GWFLOW_STATE_OBS_FLOW_UNIT);
    ASSERT_FALSE(r.empty()) << cs.what;
    const auto& s = r.front();
    ASSERT_EQ(s.size(), 7u) << cs.what;
    EXPECT_EQ(s[0], 4) << cs.what;
    EXPECT_EQ(s[1], cs.count) << cs.what;
    for (int k = 0; k < 5; ++k) {
      const double want = cs.stats[static_cast<std::size_t>(k)];
      // E12.3 keeps three significant digits.
      EXPECT_NEAR(s[static_cast<std::size_t>(k) + 2], want, std::abs(want) * 5e-3 + 1e-9) << cs.what << " " << k;
    }
    EXPECT_EQ(c.obs_month, 1);
  }
}

TEST(GwflowObservationOutputs, MonthlyFlowIsTheMeanOfTheMonthsDailyOutflows) {
  // The channel leaves an outflow of d m3/s on day d of January; each day is added after the
  // day's objects have run.
  struct Case {
    const char* what;
    int last_day;       // the run's last day in January (31: the month ends with it)
    int warmup_years;   // the run's first year is a warm-up year when 1
    float mean;         // the month's stored mean (m3/s)
    int counted;
  };
  const std::vector<Case> cases = {
      {"every day of the month", 31, 0, 16.0f, 1},   // mean of 1 .. 31
      {"run ends on the 10th", 10, 0, 5.5f, 1},      // mean of 1 .. 10, stored on the last day
      {"warm-up month", 31, 1, 0.0f, 0},             // no channel output in warm-up years
  };
  for (const auto& cs : cases) {
    GwProject p;
    isolated_cells({10.0f});
    auto& c = gw_control;
    c.streamobs_found = true;
    c.nobs_chan = 1;
    c.nmonth_sim = 12;
    c.obs_month = 1;
    obs_chan.allocate(1, 1, 1);
    obs_flow_mo.allocate(1, 1, 1, 12, 0.0f);
    sim_flow_mo.allocate(1, 1, 1, 12, -1.0f);
    sim_flow_counted.allocate(1, 12, 0);
    obs_chan_flow_sum.allocate(1, 1, 0.0);
    basin_module::basin_print_codes.warmup_years = cs.warmup_years;
    vk_channel_module::ch_outflow_d.allocate(0, 1);
    gwflow_setup::open_obs_flow_file();
    auto& t = time_module::sim_time;
    for (int d = 1; d <= cs.last_day; ++d) {
      t.jday = d;
      t.end_mon = d == 31 ? 1 : 0;
      t.end_sim = d == cs.last_day ? 1 : 0;
      vk_channel_module::ch_outflow_d(1).flo = static_cast<float>(d);
      gwflow_obs_flow_day();
    }
    EXPECT_NEAR(sim_flow_mo(1, 1), cs.mean, 1e-5) << cs.what;
    EXPECT_EQ(sim_flow_mo(1, 2), -1.0f) << cs.what;
    EXPECT_EQ(sim_flow_counted(1), cs.counted) << cs.what;
    EXPECT_EQ(obs_chan_flow_days, 0) << cs.what;
    // The last day's statistics set the month counter back for a re-run.
    EXPECT_EQ(c.obs_month, 1) << cs.what;
  }
}

TEST(GwflowStateGrids, OnlyTheNextListedOutputTimeIsMatched) {
  // Times (2001, 3) then (2001, 2): one block, on day 3; the second entry has passed.
  GwProject p;
  isolated_cells({10.0f, 20.0f});
  auto& c = gw_control;
  c.nout_times = 2;
  out_year.allocate(1, 2, 2001);
  out_day.allocate(1, 2, 0);
  out_day(1) = 3;
  out_day(2) = 2;
  c.out_time_next = 1;
  c.out_cols = 5;
  gwflow_setup::open_head_state_files();
  for (int d = 1; d <= 5; ++d) {
    time_module::sim_time.jday = d;
    gwflow_simulate();
  }
  plat::close_unit(plat::GWFLOW_STATE_HEAD_UNIT);
  const auto l = test_support::lines_of(p.get("gwflow_state_head"));
  int blocks = 0;
  for (const auto& s : l) blocks += s.rfind(" Groundwater Head for:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(blocks, 1);
  EXPECT_TRUE(test_support::has_lines(p.get("gwflow_state_head"),
                                      {" Groundwater Head for: 2001 3", "      10.000      20.000", ""}));
  EXPECT_EQ(c.out_time_next, 2);
}

TEST(GwflowPartialBalances, GroupLinesCountListedCellsAndCloseTheirBalance) {
  // Group 1 lists active cell 1 twice and inactive cell 2; cell 1 receives 1000 m3 of recharge:
  // the head rises 0.5 m and the group reports twice its volumes and terms, with no error.
  GwProject p;
  isolated_cells({10.0f, 20.0f}, {1, 0});
  auto& c = gw_control;
  c.group_flag = 1;
  c.ngroup = 1;
  group_cell.assign(1, {{1, 1}, {1, 1}, {1, 2}});
  gwflow_setup::open_group_file(1, 30000.0f);
  gw_terms_day(1)(RECH) = 1000.0f;
  gwflow_simulate();
  const auto r = rows(p, "gwflow_balance_gw_day_group_ 1", plat::GWFLOW_GROUP_BASE + 1);
  ASSERT_FALSE(r.empty());
  const auto& v = r.back();
  ASSERT_EQ(v.size(), 23u);
  EXPECT_NEAR(v[3], 2 * 20000.0, 1e-2);  // vbef
  EXPECT_NEAR(v[4], 2 * 21000.0, 1e-2);  // vaft
  EXPECT_NEAR(v[5], 2000.0, 1e-3);       // rech
  EXPECT_NEAR(v[20], 0.0, 1e-3);         // error
  // Depth to water of the active cell, 60 - 10.5, over three listed cells.
  EXPECT_NEAR(v[21], 2 * 49.5 / 3.0, 1e-3);
}

TEST(GwflowPartialBalances, Huc12MonthAndRunSums) {
  // 1000 m3 of recharge into the unit's cell on each of the 31 days of January and 10 m3 from a
  // boundary each day: January's line holds 31000, February starts from 0, the run's line holds
  // all days, and the boundary term appears in neither.
  GwProject p;
  isolated_cells({10.0f});
  auto& c = gw_control;
  c.huc12_flag = true;
  huc12_code.allocate(1, 1, 70900010101.0);
  huc12_cell.assign(1, {{1, 1}});
  huc12_mo.allocate(1, 15, 1, 1, 0.0f);
  huc12_tot.allocate(1, 15, 1, 1, 0.0f);
  gwflow_setup::open_huc12_files();
  auto& t = time_module::sim_time;
  for (int d = 1; d <= 40; ++d) {
    t.jday = d;
    t.mon = d <= 31 ? 1 : 2;
    t.end_mon = d == 31 ? 1 : 0;
    t.end_sim = d == 40 ? 1 : 0;
    gw_terms_day(1)(RECH) = 1000.0f;
    gw_terms_day(1)(BNDR) = 10.0f;
    gwflow_huc12_day();
    gwflow_huc12_month();
    if (t.end_sim == 1) gwflow_huc12_total();
    gw_terms_day(1) = {};
  }
  const auto mon = rows(p, "gwflow_balance_huc12_mon", plat::GWFLOW_BALANCE_HUC12_MON_UNIT);
  ASSERT_EQ(mon.size(), 1u);
  EXPECT_EQ(mon[0][0], 2001);
  EXPECT_EQ(mon[0][1], 1);
  EXPECT_EQ(mon[0][2], 70900010101.0);
  EXPECT_NEAR(mon[0][3], 31000.0, 1e-6);
  for (std::size_t k = 4; k < mon[0].size(); ++k) EXPECT_EQ(mon[0][k], 0.0);
  EXPECT_NEAR(huc12_mo(1, 1), 9000.0f, 1e-3);
  const auto tot = rows(p, "gwflow_balance_huc12", plat::GWFLOW_BALANCE_HUC12_UNIT);
  ASSERT_EQ(tot.size(), 1u);
  EXPECT_NEAR(tot[0][1], 40000.0, 1e-6);
  for (std::size_t k = 2; k < tot[0].size(); ++k) EXPECT_EQ(tot[0][k], 0.0);
}
