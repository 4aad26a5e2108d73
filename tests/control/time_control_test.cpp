// The time loop: leap years, printed days and years, warm-up years and the restored clock.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/project_dir.h"
#include "control/time_control.h"
#include "control/time_module.h"
#include "platform/units.h"

namespace {

// One period for the loop. An end day of 0 runs to the end of the last year, and `warmup` counts
// the leading years left out of the printed total.
struct Case {
  const char* what;
  int day_start, yr_start, day_end, yr_end, warmup;
  float yrs_prt;  // years printed at the end of the run
};

// Years printed are printed days over a year length of 365, or 366 when every year is a leap year.
// From day 200 of 2023 to day 100 of 2024 there are 166 + 100 = 266 days, still divided by 365
// because 2023 is a common year.
TEST(TimeControl, YearsPrintedLeapYearsAndRestoredClock) {
  const Case cases[] = {
      {"2000-2003, every day printed", 1, 2000, 0, 2003, 0, 1461.0f / 365.0f},
      // Warm-up years count no printed day: 2003, 2004 (leap) and 2005 are printed.
      {"two warm-up years of five", 1, 2001, 0, 2005, 2, 1096.0f / 365.0f},
      {"every year a warm-up year", 1, 2001, 0, 2002, 5, 0.0f},
      // Every year a leap year: the year length is 366.
      {"one leap year", 1, 2024, 0, 2024, 0, 1.0f},
      {"start day 200, end day 100", 200, 2023, 100, 2024, 0, 266.0f / 365.0f},
      {"end year before start year", 1, 2005, 0, 2004, 0, 0.0f},
  };
  for (const auto& c : cases) {
    control_test::ProjectDir dir;
    plat::open_unit(9003, "simulation.out", plat::output_options());
    auto& t = time_module::sim_time;
    t.day_start = c.day_start;
    t.yr_start = c.yr_start;
    t.day_end = c.day_end;
    t.yr_end = c.yr_end;
    t.step = 1;
    // No reader runs here, so the count is formed by hand. The reversed period 2005 to 2004 gives
    // 0 years.
    t.nbyr = c.yr_end - c.yr_start + 1;
    t.yr = c.yr_start;
    basin_module::basin_print_codes.warmup_years = c.warmup;
    // The copy must follow the assignments above, since the checks after the run expect the clock
    // to be back at this state.
    time_module::saved_time = t;
    // A value no run can produce, so the cases that expect 0 pass only if the loop stores its
    // result.
    calibration_module::yrs_prt_saved = -1.0f;

    time_control();
    plat::close_unit(9003);
    // One day is about 0.0027 years, far above the tolerance, so a single day miscounted fails.
    EXPECT_NEAR(calibration_module::yrs_prt_saved, c.yrs_prt, 1e-5f) << c.what;
    EXPECT_EQ(basin_module::basin_print_codes.warmup_done == "y", c.warmup < t.nbyr && t.nbyr > 0) << c.what;
    // The clock is back at its saved state for the next run.
    EXPECT_EQ(t.yr, c.yr_start) << c.what;
    EXPECT_EQ(t.num_leap, 0) << c.what;
    EXPECT_EQ(t.yrs_prt, 0.0f) << c.what;
    EXPECT_EQ(t.jday, 0) << c.what;
  }
}

TEST(TimeControl, OneProgressLinePerSimulatedDay) {
  control_test::ProjectDir dir;
  plat::open_unit(9003, "simulation.out", plat::output_options());
  auto& t = time_module::sim_time;
  t.day_start = 59;
  t.yr_start = 1900;
  t.day_end = 62;
  t.yr_end = 1900;
  t.step = 1;
  t.nbyr = 1;
  time_module::saved_time = t;
  time_control();
  plat::close_unit(9003);
  // 1900 is a common year: day 60 is 1 March.
  std::istringstream log(dir.get("simulation.out"));
  std::vector<std::string> dates;
  // The first 61 characters end with "Time"; the wall-clock time after them changes from run to
  // run.
  for (std::string line; std::getline(log, line);) dates.push_back(line.substr(0, 61));
  const std::vector<std::string> expected = {
      "  Original Simulation        2  28  1900 Yr    1 of    1 Time",
      "  Original Simulation        3   1  1900 Yr    1 of    1 Time",
      "  Original Simulation        3   2  1900 Yr    1 of    1 Time",
      "  Original Simulation        3   3  1900 Yr    1 of    1 Time",
  };
  EXPECT_EQ(dates, expected);
}

// The date and year counts come from the shared clock and only the time of day is passed in, so no
// loop has to run.
TEST(TimeControl, ProgressLineFieldsAreRightAlignedWithoutLeadingZeros) {
  control_test::ProjectDir dir;
  auto& t = time_module::sim_time;
  t.mon = 3;
  t.day = 5;
  t.yr = 2024;
  t.yr_count = 2;
  t.yrs_total = 12;
  plat::DateTime now{};
  now.hour = 9;
  now.minute = 5;
  now.second = 3;
  EXPECT_EQ(progress_line(now), "  Original Simulation        3   5  2024 Yr    2 of   12 Time   9: 5: 3");
  now.hour = 23;
  now.minute = 59;
  now.second = 0;
  EXPECT_EQ(progress_line(now).substr(61), "  23:59: 0");
}

}  // namespace
