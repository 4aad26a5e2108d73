// Observation wells with their observed yearly heads, the nearest-point search against a plain
// scan, and the counters a re-run of the time loop starts afresh.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_nearest.h"
#include "gwflow/gwflow_setup.h"
#include "gwflow_support.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

// A line of "qern_annual_head": well id, two values not used, 101 yearly heads first + year.
std::string qern_line(const std::string& id, float first) {
  std::string line = id + " 0.0 0.0";
  for (int y = 0; y < 101; ++y) line += " " + std::to_string(first + static_cast<float>(y));
  return line + "\n";
}

}  // namespace

TEST(GwflowObservations, ObservationCellsTakeTheHeadsOfTheirWellsToTheEndOfTheFile) {
  GwProject p;
  p.years(3);
  p.edit("gwflow.input", "\n6\n8\n", "\n6 1001\n8 1002\n");
  // A well on several lines takes its last; lines run to the end of the file.
  std::string qern = "well  x  y  heads\n";
  qern += qern_line("1001", 10.0f);
  for (int k = 0; k < 50; ++k) qern += qern_line("5000", 0.0f);
  qern += qern_line("1001", 20.0f);
  p.put("qern_annual_head", qern);
  p.run();
  const auto& c = gw_control;
  EXPECT_TRUE(c.qern_found);
  ASSERT_EQ(c.nobs, 2);
  EXPECT_EQ(obs_cell(1), 4);
  EXPECT_EQ(obs_cell(2), 6);
  EXPECT_DOUBLE_EQ(obs_well_id(2), 1002.0);
  EXPECT_FLOAT_EQ(obs_head_ann(1, 1), 20.0f);
  EXPECT_FLOAT_EQ(obs_head_ann(1, 101), 120.0f);
  // A well on no line has no observation.
  EXPECT_FLOAT_EQ(obs_head_ann(2, 1), -9.99f);
  EXPECT_EQ(obs_head_doy.extent(2), 366);
  EXPECT_EQ(obs_head_yr.extent(1), 2);
  EXPECT_EQ(test_support::lines_of(p.get("gwflow_state_obs_head_qern")),
            std::vector<std::string>{" Average annual heads: QERN observed vs. simulated"});
}

TEST(GwflowObservations, TwoCellsOfOneWellBothTakeItsHeadsAndWithoutTheFileNoIdIsRead) {
  {
    GwProject p;
    p.edit("gwflow.input", "\n6\n8\n", "\n6 1001\n8 1001\n");
    p.put("qern_annual_head", "header\n" + qern_line("1001", 5.0f));
    p.run();
    EXPECT_FLOAT_EQ(obs_head_ann(1, 3), 7.0f);
    EXPECT_FLOAT_EQ(obs_head_ann(2, 3), 7.0f);
  }
  {
    GwProject p;
    p.edit("gwflow.input", "\n6\n8\n", "\n6 1001\n8 1002\n");
    p.run();
    EXPECT_FALSE(gw_control.qern_found);
    EXPECT_EQ(obs_cell(2), 6);  // the second value of the line is not read
    EXPECT_FALSE(obs_well_id.allocated());
    EXPECT_FALSE(p.has("gwflow_state_obs_head_qern"));
  }
}

TEST(GwflowNearest, IndexedSearchGivesThePlainScansAnswer) {
  std::mt19937 rng(7);
  struct Layout {
    int n;
    float width, height;
    bool on_grid;  // centres on a 10 m grid, so that many distances tie
  };
  const Layout layouts[] = {{200, 1000.0f, 1000.0f, true}, {500, 5000.0f, 50.0f, false}, {50, 2.0e6f, 2.0e6f, false},
                            {300, 400.0f, 400.0f, true}};
  for (const Layout& l : layouts) {
    std::uniform_real_distribution<float> ux(0.0f, l.width), uy(0.0f, l.height);
    std::vector<gwflow_setup::NearestPoint::Candidate> points;
    for (int i = 1; i <= l.n; ++i) {
      float x = ux(rng), y = uy(rng);
      if (l.on_grid) {
        x = 10.0f * static_cast<float>(static_cast<int>(x / 10.0f)) + 5.0f;
        y = 10.0f * static_cast<float>(static_cast<int>(y / 10.0f)) + 5.0f;
      }
      points.push_back({x, y, i});
    }
    const gwflow_setup::NearestPoint index(points);
    std::uniform_real_distribution<float> qx(-0.5f * l.width, 1.5f * l.width), qy(-0.5f * l.height, 1.5f * l.height);
    for (int q = 0; q < 2000; ++q) {
      float x = qx(rng), y = qy(rng);
      if (l.on_grid) {
        x = 10.0f * static_cast<float>(static_cast<int>(x / 10.0f)) + 5.0f;
        y = 10.0f * static_cast<float>(static_cast<int>(y / 10.0f)) + 5.0f;
      }
      for (float bound : {1.0e6f, 30.0f}) {
        ASSERT_EQ(index.nearest(x, y, bound), gwflow_setup::nearest_by_scan(points, x, y, bound))
            << "layout of " << l.n << " points, query " << x << " " << y << " bound " << bound;
      }
    }
  }
  // No candidates, or none within the bound.
  EXPECT_EQ(gwflow_setup::NearestPoint({}).nearest(0.0f, 0.0f, 1.0e6f), 0);
  EXPECT_EQ(gwflow_setup::NearestPoint({{0.0f, 0.0f, 1}}).nearest(3.0e6f, 0.0f, 1.0e6f), 0);
}

TEST(GwflowRerun, ARerunStartsThePerRunCountersAndSumsAfresh) {
  GwProject p;
  p.counts(2, 2, 0, 2);
  p.set_switch("specified pumping", 1);
  for (const char* f : {"gwflow.pumpex", "gwflow.streamobs", "gwflow.huc12cell", "out.key", "hru.con"}) p.option(f);
  p.put("hru.con", "hru.con\nheader\n1 0 0 0.0 0.0 0.0 0 0 70100010101\n2 0 0 0.0 0.0 0.0 0 0 70100010102\n");
  p.run();
  // A run of the time loop leaves its counters and sums behind.
  auto& c = gw_control;
  c.pump_day = 366;
  c.out_time_next = 3;
  c.obs_month = 13;
  gw_terms_yr(2)(RECH) = 5.0f;
  gw_cell(3).head_sum_mo = 40.0f;
  hru_pump_by_year(1, 1) = 7.0f;
  huc12_tot(1, 2) = 8.0f;
  sim_flow_mo(1, 4) = 9.0f;
  gw_bal_yr[3] = 10.0f;
  gw_bal_aa[2] = 11.0f;
  heat_bal_yr[1] = 12.0f;
  heat_bal_aa[4] = 13.0f;
  rech_unplaced_total = 14.0;
  days_mo = 15;
  days_yr = 200;
  gwflow_rerun_reset();
  // The whole-run balances start again from nothing, not from the last run's averages.
  EXPECT_FLOAT_EQ(gw_bal_yr[3], 0.0f);
  EXPECT_FLOAT_EQ(gw_bal_aa[2], 0.0f);
  EXPECT_FLOAT_EQ(heat_bal_yr[1], 0.0f);
  EXPECT_FLOAT_EQ(heat_bal_aa[4], 0.0f);
  EXPECT_DOUBLE_EQ(rech_unplaced_total, 0.0);
  EXPECT_EQ(days_mo, 0);
  EXPECT_EQ(days_yr, 0);
  EXPECT_EQ(c.pump_day, 1);
  EXPECT_EQ(c.out_time_next, 1);
  EXPECT_EQ(c.obs_month, 1);
  EXPECT_FLOAT_EQ(gw_terms_yr(2)(RECH), 0.0f);
  EXPECT_FLOAT_EQ(gw_cell(3).head_sum_mo, 0.0f);
  EXPECT_FLOAT_EQ(hru_pump_by_year(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(huc12_tot(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(sim_flow_mo(1, 4), 0.0f);
  // The state of the aquifer is no counter.
  EXPECT_FLOAT_EQ(gw_cell(3).head, 97.0f);
}
