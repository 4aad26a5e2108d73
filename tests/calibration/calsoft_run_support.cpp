#include "calsoft_run_support.h"

#include <gtest/gtest.h>

#include "calibration/calibration_module.h"
#include "control/module_reset.h"
#include "control/plov_main.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace calsoft_run {

std::unique_ptr<test_support::TestFolder> run_example(const std::function<void(test_support::TestFolder&)>& prepare) {
  reset_all_modules();
  auto dir = std::make_unique<test_support::TestFolder>("examples/basic", true);
  if (prepare) prepare(*dir);
  calibration_module::cal_hard = "y";
  int status = test_support::run_plov_here();
  EXPECT_EQ(status, 0);
  return dir;
}

int count_runs(const std::function<void()>& step, std::string* console) {
  testing::internal::CaptureStdout();
  step();
  plat::flush_all_units();
  const std::string out = testing::internal::GetCapturedStdout();
  if (console) *console = out;
  // A progress line: a blank, the 25-character run title, the date, the year of the run and
  // "Time" with the clock. The first line of the output is the first day of a run.
  const auto lines = test_support::lines_of(out);
  std::string first_day;
  int runs = 0;
  for (const auto& l : lines) {
    const auto t = l.find(" Time");
    if (l.size() < 27 || t == std::string::npos || l.find(" Yr ") == std::string::npos) continue;
    const std::string day = l.substr(26, t - 26);
    if (first_day.empty()) first_day = day;
    if (day == first_day) ++runs;
  }
  return runs;
}

}  // namespace calsoft_run
