/*
 * Builds the small network these tests run on and drives the simulation clock through it. Network
 * resets the global module state on the way in and out, so it is meant to be built before
 * connection files are written and kept until the tables are read. run_days then overwrites the
 * shared sim_time, ndays and print codes and calls the test's callback once per simulated day.
 */
#include "output/hyd_output_support.h"

#include <algorithm>
#include <sstream>

#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/sim_clock.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace hyd_test {

Network::Network() : folder_({}, true) {
  reset_all_modules();
  auto& t = time_module::sim_time;
  t.step = 1;
  t.dtm = 1440.0f;
  basin_module::basin_parameters.subday_days = 2;
  object_counts_module::project_name = "tiny_net";
  plat::open_unit(plat::FILES_OUT_UNIT, "files_out.out", plat::output_options());
  plat::open_unit(9001, "diagnostics.out", plat::output_options());
  plat::open_unit(9004, "area_calc.out", plat::output_options());
}

Network::~Network() {
  plat::close_all_units();
  reset_all_modules();
}

std::string con_line(int num, const std::string& name, float area, const std::string& links) {
  std::istringstream in(links);
  std::string word;
  int words = 0;
  while (in >> word) ++words;
  std::ostringstream out;
  // With num 2 and eight link words this writes id 102, the value 2 % 3 = 2 and a link count of 8
  // / 4 = 2.
  out << num << " " << name << " " << 100 + num << " " << area << " 45.0 -93.0 250.0 1 sta1 0 " << num % 3
      << " null " << words / 4 << " " << links << "\n";
  return out.str();
}

std::string con_file(const std::string& lines) {
  return "connection file written by the tests\n"
         "NUMB NAME GISID AREA LAT LONG ELEV CELL WST CONST OVER RULE SRC_TOT\n" +
         lines;
}

hydrograph_module::HYDROGRAPH hyd_of(float flo, float temp) {
  hydrograph_module::HYDROGRAPH h;
#define X(f) h.f = flo / 100.0f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  h.flo = flo;
  // Must follow the macro, which sets the summed fields to flo / 100.
  h.temp = temp;
  return h;
}

void run_days(const Days& d) {
  auto& t = time_module::sim_time;
  auto& pc = basin_module::basin_print_codes;
  pc.warmup_years = d.warmup;
  pc.window_on = "y";
  t.nbyr = d.years;
  t.yr_start = d.yr_start;
  t.yr_end = d.yr_start + d.years - 1;
  t.yr = d.yr_start;
  t.day_start = d.day_start;
  t.day_end = d.day_end;
  t.yrs_prt = 0.0f;
  t.days_prt = 0.0f;
  t.num_leap = 0;
  for (int iyr = 1; iyr <= d.years; ++iyr) {
    t.yr_count = iyr;
    time_module::ndays = month_end_days(t.yr);
    if (is_leap_year(t.yr)) t.num_leap += 1;
    const int first = iyr == 1 ? d.day_start : 1;
    t.day_start = first;
    const int len = time_module::ndays(13);
    t.day_end_yr = (iyr == d.years && d.day_end > 0) ? std::min(len, d.day_end) : len;
    if (t.yr_count > pc.warmup_years) {
      const float days = static_cast<float>(t.day_end_yr - first + 1);
      t.days_prt += days;
      t.yrs_prt += days;
    }
    for (t.jday = first; t.jday <= t.day_end_yr; ++t.jday) {
      jday_to_mon_day(t.jday, t.mon, t.day);
      t.end_mon = t.jday == time_module::ndays(t.mon + 1) ? 1 : 0;
      t.end_yr = t.jday == t.day_end_yr ? 1 : 0;
      t.end_sim = (t.end_yr == 1 && iyr == d.years) ? 1 : 0;
      // yrs_prt holds days until this last day; the callback then sees years, as 730 / 365 = 2
      // without leap years.
      if (t.end_sim == 1) t.yrs_prt /= 365.0f + static_cast<float>(t.num_leap / t.nbyr);
      if (d.day) d.day();
    }
    // The loop leaves jday one past the year's end, so it is set back.
    t.jday = t.day_end_yr;
    t.yr += 1;
  }
}

}  // namespace hyd_test
