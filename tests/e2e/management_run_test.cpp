// Whole run of the basic example with a crop HRU added, which follows a rotation of tillage,
// fertilizer, planting and harvest-and-kill: every operation is logged once a year in
// "mgt_out.txt".
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

TEST(ManagementRun, CropRotationRunsEachOperationOnceAYear) {
  e2e::ProjectRun run("tests/fixtures/mgt1_crop_rotation");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto lines = lines_of(run.file("mgt_out.txt"));
  ASSERT_EQ(lines.size(), 3u + 10u);
  const char* labels[5] = {"TILLAGE", "FERT", "PLANT", "FERT", "HARV/KILL"};
  for (int i = 0; i < 10; ++i) {
    const std::string& l = lines[static_cast<std::size_t>(3 + i)];
    std::istringstream in(l);
    int hru = 0, yr = 0;
    in >> hru >> yr;
    EXPECT_EQ(hru, 1) << l;
    EXPECT_EQ(yr, i < 5 ? 2023 : 2024) << l;
    EXPECT_NE(l.find(labels[i % 5]), std::string::npos) << l;
  }
  // The harvest carries a yield away.
  std::istringstream h(lines[7]);
  std::vector<std::string> w;
  for (std::string s; h >> s;) w.push_back(s);
  ASSERT_GE(w.size(), 14u) << lines[7];
  EXPECT_GT(std::stod(w[13]), 0.0) << lines[7];
  // The land-use log is always opened, and holds its heading only.
  EXPECT_EQ(lines_of(run.file("lu_change_out.txt")).size(), 2u);
  EXPECT_NE(run.file("files_out.out").find("mgt_out.txt"), std::string::npos);
}
