// Walks a run period like the time loop: sets the simulation clock (date, period ends, printed
// days and years) for each day and calls the caller's day pass, so writers can be driven over
// whole calendars without the processes.
#pragma once

#include <algorithm>
#include <functional>

#include "control/basin_module.h"
#include "control/sim_clock.h"
#include "control/time_module.h"

namespace test_support {

struct CalendarWalk {
  int yr_start = 2001;
  int day_start = 1;
  int years = 1;
  int day_end = 0;  // 0: the last year ends on its last day
  int warmup = 0;
  std::function<void()> printed_year_start = {};  // at the start of each year past the warm-up
  std::function<void()> day = {};                 // every day, once the clock is set
  std::function<void()> year_end = {};            // after the last day of each year
};

inline void walk_calendar(const CalendarWalk& c) {
  auto& t = time_module::sim_time;
  auto& pc = basin_module::basin_print_codes;
  pc.warmup_years = c.warmup;
  t = {};
  t.nbyr = c.years;
  t.yr = c.yr_start;
  t.day_start = c.day_start;
  t.day_end = c.day_end;
  for (int iyr = 1; iyr <= c.years; ++iyr) {
    t.yr_count = iyr;
    time_module::ndays = month_end_days(t.yr);
    if (is_leap_year(t.yr)) t.num_leap += 1;
    if (iyr > 1) t.day_start = 1;
    const int len = time_module::ndays(13);
    t.day_end_yr = (iyr == c.years && c.day_end > 0) ? std::min(len, c.day_end) : len;
    if (t.yr_count > pc.warmup_years) {
      const float days = static_cast<float>(t.day_end_yr - t.day_start + 1);
      t.days_prt += days;
      t.yrs_prt += days;
      if (c.printed_year_start) c.printed_year_start();
    }
    for (t.jday = t.day_start; t.jday <= t.day_end_yr; ++t.jday) {
      jday_to_mon_day(t.jday, t.mon, t.day);
      t.end_mon = t.jday == time_module::ndays(t.mon + 1) ? 1 : 0;
      t.end_yr = t.jday == t.day_end_yr ? 1 : 0;
      t.end_sim = (t.end_yr == 1 && iyr == c.years) ? 1 : 0;
      if (t.end_sim == 1) t.yrs_prt /= 365.0f + static_cast<float>(t.num_leap / t.nbyr);
      if (c.day) c.day();
    }
    t.jday = t.day_end_yr;
    if (c.year_end) c.year_end();
    t.yr += 1;
  }
}

}  // namespace test_support
