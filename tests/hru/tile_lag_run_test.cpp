// Whole runs of the basic example, whose bottomland HRU is tile-drained with a lag of 1 h: the
// tile storage releases 1 - exp(-24 / lag) of itself a day, which for 1 h is 1 - exp(-24), 1 in
// single precision. A lag of 0 (no lag) releases everything the same day too, so the HRU's yearly
// tile flow is the same as with the 1 h lag, not nothing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "control/module_reset.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

// Yearly tile flow (mm) of hru_bottom from "hru_wb_yr.txt" (column 29, "qtile") of a run of the
// basic example with the given tile lag (h) in "tiledrain.str".
std::map<int, double> bottom_tile_flow(const std::string& lag) {
  reset_all_modules();
  test_support::TestFolder dir("examples/basic", true);
  EXPECT_TRUE(dir.replace_first("tiledrain.str", "24.0  1.0   50.0", "24.0  " + lag + "   50.0"));
  std::string console;
  EXPECT_EQ(test_support::run_plov_here(&console), 0) << console;
  dir.leave();
  std::map<int, double> qtile;
  for (const std::string& l : test_support::lines_of(dir.get("hru_wb_yr.txt"))) {
    std::istringstream s(l);
    std::string w[29];
    int n = 0;
    while (n < 29 && s >> w[n]) ++n;
    if (n == 29 && w[6] == "hru_bottom") qtile[std::stoi(w[3])] = std::stod(w[28]);
  }
  reset_all_modules();
  return qtile;
}

TEST(TileLagRun, NoLagReleasesTheTileWaterTheSameDay) {
  const auto lagged = bottom_tile_flow("1.0");
  const auto none = bottom_tile_flow("0.0");
  ASSERT_EQ(lagged.size(), 2u);  // 2023 and 2024
  ASSERT_EQ(none.size(), lagged.size());
  for (const auto& [yr, q] : lagged) {
    EXPECT_GT(q, 100.0) << yr;
    EXPECT_EQ(none.at(yr), q) << yr;
  }
}

}  // namespace
