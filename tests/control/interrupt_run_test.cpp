// An interrupt or termination request during the time loop ends the run at the end of the day it
// came in: one line says so with the day, every output written so far stays, the status is
// 128 + the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/project_dir.h"
#include "control/time_control.h"
#include "control/time_module.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

TEST(Interrupted, TimeLoopStopsAtTheEndOfTheDayWithTheSignalsStatus) {
  struct Case {
    int sig;
    const char* line;
  };
  // The signal is noted before the first day (1 January 2000, day 1), so the loop ends after it.
  const Case cases[] = {
      {SIGINT, " The run was interrupted by SIGINT at the end of day 1 of 2000 (1/1/2000); the outputs hold what "
               "was simulated before it"},
      {SIGTERM, " The run was interrupted by SIGTERM at the end of day 1 of 2000 (1/1/2000)"},
  };
  for (const Case& c : cases) {
    control_test::ProjectDir dir;
    plat::open_unit(9003, "simulation.out", plat::output_options());
    auto& t = time_module::sim_time;
    t.day_start = 1;
    t.yr_start = 2000;
    t.day_end = 0;
    t.yr_end = 2001;
    t.step = 1;
    t.nbyr = 2;
    t.yr = 2000;
    basin_module::basin_print_codes.warmup_years = 0;
    time_module::saved_time = t;

    plat::clear_interrupt();
    plat::catch_interrupts();
    std::raise(c.sig);
    ::testing::internal::CaptureStdout();
    const int status = test_support::stop_status([] { time_control(); });
    const std::string out = ::testing::internal::GetCapturedStdout();
    plat::clear_interrupt();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);

    EXPECT_EQ(status, 128 + c.sig);
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_EQ(time_module::sim_time.jday, 1);
    plat::close_unit(9003);
    EXPECT_NE(test_support::read_file("simulation.out").find(c.line), std::string::npos);
    time_module::sim_time = time_module::saved_time;
  }
}

}  // namespace
