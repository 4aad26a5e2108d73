// The sediment calibration step: with no sediment-calibration regions it changes no parameter
// and runs the simulation its fixed twelve times, each from the saved initial state.
#include <gtest/gtest.h>

#include <string>

#include "calibration/calibration_module.h"
#include "calibration/calsoft_steps.h"
#include "calsoft_run_support.h"
#include "control/module_reset.h"

namespace {

TEST(CalsoftSed, TwelveRunsFromTheSavedStateUnderTheTitleBefore) {
  auto dir = calsoft_run::run_example(nullptr);
  const std::string before = dir->get("basin_wb_aa.txt");
  calibration_module::run_label = " title of the step before";
  std::string console;
  EXPECT_EQ(calsoft_run::count_runs([] { calsoft_hyd_step(); }, &console), 12);
  EXPECT_NE(console.find(" title of the step before"), std::string::npos);
  EXPECT_EQ(console.find(" hard calibration"), std::string::npos);
  // Every run starts where the first started, so the last gives the first run's averages again.
  const std::string after = dir->get("basin_wb_aa.txt");
  const auto first = before.find("\n", before.find("\n", before.find("\n") + 1) + 1);
  const std::string first_line = before.substr(first + 1, 60);
  EXPECT_NE(after.rfind(first_line), std::string::npos);
  dir.reset();
  reset_all_modules();
}

}  // namespace
