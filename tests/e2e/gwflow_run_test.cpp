// Whole runs of the gwflow example: the gwflow set-up turns the channel-cell links into gwflow
// objects, builds the grid and heads its output files; a project that asks for gwflow without
// its channel-cell file runs without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

TEST(GwflowRun, ExampleSetsUpItsGridAndHeadsItsOutputs) {
  e2e::ProjectRun run("examples/gwflow");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
  EXPECT_NE(run.console().find("\n reading from groundwater file           Time "), std::string::npos);

  // One gwflow object for each of the 18 channel-cell links, each sending its outflow to its
  // channel.
  const std::vector<std::string> con = lines_of(run.file("gwflow.con"));
  ASSERT_EQ(con.size(), 20u);
  EXPECT_EQ(con[2].substr(35, 10), "        30");
  EXPECT_EQ(con[19].substr(73), "         vkc            2        tot  1.00");

  const std::vector<std::string> record = lines_of(run.file("gwflow_record"));
  ASSERT_GE(record.size(), 3u);
  EXPECT_EQ(record[0], " Record file for gwflow subroutine");
  // The set-up ends with its last heading; then one line for every day of the two years.
  int days = 0;
  for (const std::string& l : record) days += l.rfind(" gwflow subroutine called:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(days, 365 + 366);
  EXPECT_NE(run.file("gwflow_record").find(" record of daily gwflow use...\n"), std::string::npos);

  // The grid of 20 x 20 positions, 388 of them cells: the initial heads row by row, then the
  // heads of the one listed output time.
  const std::vector<std::string> heads = lines_of(run.file("gwflow_state_head"));
  ASSERT_EQ(heads.size(), 44u);
  EXPECT_EQ(heads[1].size(), 20u * 12u);
  EXPECT_EQ(heads[22], " Groundwater Head for: 2023 182");
  for (const char* f : {"gwflow_balance_gw_day", "gwflow_balance_gw_yr", "gwflow_balance_gw_aa", "gwflow_flux_rech",
                        "gwflow_flux_gwsw_mo", "gwflow_state_hydsep", "gwflow_state_obs_head"}) {
    EXPECT_TRUE(run.has_file(f)) << f;
  }
  EXPECT_EQ(lines_of(run.file("gwflow_state_obs_head"))[1], "     cell:          85         192         308");
  EXPECT_EQ(lines_of(run.file("gwflow_balance_gw_day"))[2], " watershed area (m2): 1.250000E+07");

  // Every day's water balance closes: the error column stays within a thousandth of a percent.
  int rows = 0;
  double worst = 0.0;
  for (const std::string& l : lines_of(run.file("gwflow_balance_gw_day"))) {
    std::vector<double> v;
    std::size_t pos = 0;
    while (pos < l.size()) {
      std::size_t used = 0;
      try {
        v.push_back(std::stod(l.substr(pos), &used));
      } catch (...) {
        break;
      }
      pos += used;
    }
    if (v.size() != 24u) continue;
    ++rows;
    worst = std::max(worst, std::fabs(v[20]));
  }
  EXPECT_EQ(rows, 365 + 366);
  EXPECT_LT(worst, 1e-3) << "largest daily balance error " << worst << " %";
  const std::vector<std::string> yr = lines_of(run.file("gwflow_balance_gw_yr"));
  ASSERT_GE(yr.size(), 2u);
  EXPECT_EQ(yr[yr.size() - 2].substr(0, 8), "    2023");
  EXPECT_EQ(yr[yr.size() - 1].substr(0, 8), "    2024");
  // Monthly and yearly head grids: per block a title line, 20 rows and an empty line.
  EXPECT_EQ(lines_of(run.file("gwflow_state_head_mo")).size(), 2u + 24u * 22u);
  EXPECT_EQ(lines_of(run.file("gwflow_state_head_yr")).size(), 2u + 2u * 22u);
  EXPECT_EQ(lines_of(run.file("gwflow_flux_rech")).size(), 1u + 2u * 22u);
}

TEST(GwflowRun, GwflowSwitchWithoutChannelCellsRunsWithoutGwflow) {
  e2e::ProjectRun run("examples/gwflow");
  run.remove_file("gwflow.chancells");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_FALSE(run.has_file("gwflow.con"));
  // The record file is opened all the same.
  EXPECT_EQ(lines_of(run.file("gwflow_record")), (std::vector<std::string>{" Record file for gwflow subroutine", ""}));
}
