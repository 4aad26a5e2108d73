// Whole runs of the gwflow example: the gwflow set-up turns the channel-cell links into gwflow
// objects, builds the grid and heads its output files; a project that asks for gwflow without
// its channel-cell file runs without it.
#include <gtest/gtest.h>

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
  EXPECT_EQ(record[record.size() - 2], " record of daily gwflow use...");

  // The grid of 20 x 20 positions, 388 of them cells: the initial heads row by row.
  const std::vector<std::string> heads = lines_of(run.file("gwflow_state_head"));
  ASSERT_EQ(heads.size(), 22u);
  EXPECT_EQ(heads[1].size(), 20u * 12u);
  for (const char* f : {"gwflow_balance_gw_day", "gwflow_balance_gw_yr", "gwflow_balance_gw_aa", "gwflow_flux_rech",
                        "gwflow_flux_gwsw_mo", "gwflow_state_hydsep", "gwflow_state_obs_head"}) {
    EXPECT_TRUE(run.has_file(f)) << f;
  }
  EXPECT_EQ(lines_of(run.file("gwflow_state_obs_head"))[1], "     cell:          85         192         308");
  EXPECT_EQ(lines_of(run.file("gwflow_balance_gw_day"))[2], " watershed area (m2): 1.250000E+07");
}

TEST(GwflowRun, GwflowSwitchWithoutChannelCellsRunsWithoutGwflow) {
  e2e::ProjectRun run("examples/gwflow");
  run.remove_file("gwflow.chancells");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_FALSE(run.has_file("gwflow.con"));
  // The record file is opened all the same.
  EXPECT_EQ(lines_of(run.file("gwflow_record")), (std::vector<std::string>{" Record file for gwflow subroutine", ""}));
}
