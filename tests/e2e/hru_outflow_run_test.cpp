// Whole run of the gwflow example, whose four HRUs drain to the two channels: the water the
// HRUs yield reaches the channels.
#include <gtest/gtest.h>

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
