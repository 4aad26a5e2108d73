// Whole runs whose crop HRU follows a rotation of tillage, fertilizer, planting and
// harvest-and-kill: every operation is logged once a year in "mgt_out.txt", each in its own
// layout. The test fixture holds the crop HRU alone; the example project drains it with three
// other HRUs through its channels and pond.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

namespace {

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

struct RotationProject {
  const char* folder;
  int crop_hru;
  bool pesticide;  // the rotation applies a pesticide after planting
};

class ManagementRun : public ::testing::TestWithParam<RotationProject> {};

}  // namespace

TEST_P(ManagementRun, CropRotationRunsEachOperationOnceAYear) {
  const RotationProject& p = GetParam();
  e2e::ProjectRun run(p.folder);
  // The water allocation's irrigation of the crop field logs lines of its own; the rotation is
  // checked alone.
  if (run.file("file.cio").find("water_allocation.wro") != std::string::npos)
    run.replace("file.cio", "water_allocation.wro", "null");
  ASSERT_EQ(run.run(), 0) << run.console();
  // The three heading lines, then the crop HRU's lines (other HRUs follow schedules of their own).
  std::vector<std::string> lines;
  for (const auto& l : lines_of(run.file("mgt_out.txt"))) {
    const auto w = words_of(l);
    if (lines.size() < 3 || (!w.empty() && w[0] == std::to_string(p.crop_hru))) lines.push_back(l);
  }
  const int per_year = p.pesticide ? 6 : 5;
  ASSERT_EQ(lines.size(), 3u + 2u * per_year);

  // Operation, its name, and the number of fields of its line: hru, date, name and operation,
  // seven state columns, then the operation's own values.
  struct Op {
    const char* label;
    const char* name;
    std::size_t fields;
  };
  std::vector<Op> ops = {{"TILLAGE", "field_cultivator", 14}, {"FERT", "urea", 19}, {"PLANT", "corn", 15},
                         {"FERT", "elem_p", 19}, {"HARV/KILL", "corn", 19}};
  if (p.pesticide) ops.insert(ops.begin() + 3, Op{"PEST", "atrazine", 14});
  for (int i = 0; i < 2 * per_year; ++i) {
    const std::string& l = lines[static_cast<std::size_t>(3 + i)];
    const Op& op = ops[static_cast<std::size_t>(i % per_year)];
    const auto w = words_of(l);
    ASSERT_EQ(w.size(), op.fields) << l;
    EXPECT_EQ(std::stoi(w[0]), p.crop_hru) << l;
    EXPECT_EQ(std::stoi(w[1]), i < per_year ? 2023 : 2024) << l;
    EXPECT_EQ(w[4], op.name) << l;
    EXPECT_EQ(w[5], op.label) << l;
  }
  // The harvest carries a yield away; fertilizer lines carry the applied amount.
  const std::size_t shift = p.pesticide ? 1 : 0;
  EXPECT_GT(std::stod(words_of(lines[7 + shift])[13]), 0.0) << lines[7 + shift];
  EXPECT_DOUBLE_EQ(std::stod(words_of(lines[4])[13]), 150.0) << lines[4];
  EXPECT_DOUBLE_EQ(std::stod(words_of(lines[6 + shift])[13]), 20.0) << lines[6 + shift];
  // The pesticide line carries the amount applied: 2 kg/ha at an application efficiency of 0.95.
  if (p.pesticide) {
    EXPECT_NEAR(std::stod(words_of(lines[6])[13]), 1.9, 1e-6) << lines[6];
  }
  // The land-use log is always opened, and holds its heading only.
  EXPECT_EQ(lines_of(run.file("lu_change_out.txt")).size(), 2u);
  EXPECT_NE(run.file("files_out.out").find("mgt_out.txt"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Projects, ManagementRun,
                         ::testing::Values(RotationProject{"tests/fixtures/mgt1_crop_rotation", 1, false},
                                           RotationProject{"examples/basic", 1, true}),
                         [](const auto& info) { return info.index == 0 ? "CropHruAlone" : "BasicExample"; });
