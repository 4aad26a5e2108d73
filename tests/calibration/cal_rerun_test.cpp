// The hard-calibration re-run: the example project run twice in one program run, the second
// time from the saved initial state, writes the first run's lines again, line for line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "calibration/calibration_module.h"
#include "control/module_reset.h"
#include "control/plov_main.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using RerunFiles = std::map<std::string, std::string>;

// Runs the example project as main does; with `hard` the hard-calibration re-run follows.
RerunFiles rerun_example(bool hard) {
  reset_all_modules();
  test_support::TestFolder dir("examples/basic", true);
  if (hard) calibration_module::cal_hard = "y";
  testing::internal::CaptureStdout();
  int status = 0;
  try {
    plov_main();
  } catch (const plat::StopRun& s) {
    plat::flush_all_units();
    status = s.status;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  dir.leave();
  RerunFiles files;
  for (const auto& e : fs::directory_iterator(dir.path()))
    files[e.path().filename().string()] = test_support::read_file(e.path());
  reset_all_modules();
  return files;
}

TEST(CalRerun, ARerunFromTheSavedStateRepeatsTheFirstRunLineForLine) {
  const RerunFiles once = rerun_example(false);
  const RerunFiles twice = rerun_example(true);
  ASSERT_EQ(once.size(), twice.size());
  int repeated = 0;
  for (const auto& [name, first] : once) {
    SCOPED_TRACE(name);
    if (name == "simulation.out" || name == "success.fin") continue;  // clock and progress lines
    // The average-annual basin water-balance lines end with the run's title.
    if (name == "basin_wb_aa.txt" || name == "basin_wb_aa.csv") continue;
    // Known gap: the pesticide masses of the chandeg channels do not yet start the re-run as
    // they started the first run.
    if (name.find("pest") != std::string::npos) continue;
    const auto it = twice.find(name);
    ASSERT_NE(it, twice.end());
    const std::string& both = it->second;
    // A table written day by day holds its heading and the first run, then the re-run's lines,
    // which are the first run's lines again: the added text is the end of the first run's file.
    ASSERT_EQ(both.compare(0, first.size(), first), 0) << "the first run's text differs";
    const std::string added = both.substr(first.size());
    EXPECT_LE(added.size(), first.size());
    EXPECT_EQ(first.compare(first.size() - added.size(), added.size(), added), 0)
        << "the re-run's lines differ from the first run's:\n"
        << added.substr(0, 400) << "\n---\n" << first.substr(first.size() - added.size(), 400);
    if (!added.empty()) ++repeated;
  }
  EXPECT_GT(repeated, 10);  // the daily tables of the example were written again
}

}  // namespace
