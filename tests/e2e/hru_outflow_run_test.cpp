// Whole run of the gwflow example, whose four HRUs drain to the two channels: the water the
// HRUs yield reaches the channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

TEST(HruOutflowRun, HruWaterYieldReachesTheChannels) {
  e2e::ProjectRun run("examples/gwflow");
  ASSERT_EQ(run.run(), 0) << run.console();
  int hru_lines = 0;
  int channel_inflows = 0;
  for (const std::string& l : lines_of(run.file("hydout_aa.txt"))) {
    if (l.find(" hru ") == std::string::npos) continue;
    std::istringstream in(l);
    std::string word;
    std::vector<std::string> w;
    while (in >> word) w.push_back(word);
    ASSERT_GE(w.size(), 11u) << l;
    ++hru_lines;
    EXPECT_GT(std::stod(w[10]), 0.0) << l;  // flo of the "tot" outflow
  }
  EXPECT_EQ(hru_lines, 4);
  for (const std::string& l : lines_of(run.file("hydin_aa.txt"))) {
    if (l.find("chandeg hru") == std::string::npos) continue;
    std::istringstream in(l);
    std::string word;
    std::vector<std::string> w;
    while (in >> word) w.push_back(word);
    ASSERT_GE(w.size(), 11u) << l;
    ++channel_inflows;
    EXPECT_GT(std::stod(w[10]), 0.0) << l;
  }
  EXPECT_EQ(channel_inflows, 4);
}

// The HRUs' runoff carries its water quality to the channels: every HRU whose average-annual
// outflow carries water carries dissolved oxygen with it, and some carry chlorophyll-a. A water
// yield of more than 0.0001 mm gives oxygen at saturation less the demand, never 0.
TEST(HruOutflowRun, HruOutflowCarriesItsRunoffQuality) {
  e2e::ProjectRun run("examples/gwflow");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto t = e2e::daily_table(run.file("hydout_aa.txt"));
  const std::size_t c_flo = t.col("flo"), c_chla = t.col("chla"), c_dox = t.col("dox");
  int hru_lines = 0;
  double chla = 0.0;
  for (const auto& w : t.rows) {
    bool hru = false;
    for (const auto& s : w) hru = hru || s == "hru";
    if (!hru || w.size() <= std::max({c_flo, c_chla, c_dox})) continue;
    if (e2e::table_number(w[c_flo]) <= 0.0) continue;
    ++hru_lines;
    EXPECT_GT(e2e::table_number(w[c_dox]), 0.0);
    chla += e2e::table_number(w[c_chla]);
  }
  EXPECT_GE(hru_lines, 4);
  EXPECT_GT(chla, 0.0);
}
