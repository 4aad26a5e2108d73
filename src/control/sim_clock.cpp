#include "control/sim_clock.h"

#include <string>

#include "control/input_file_module.h"
#include "control/time_module.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

namespace {

void month_and_day(const plat::Array1<int>& nd, int jday, int& mon, int& day) {
  for (int m = 1; m <= 12; ++m) {
    if (jday <= nd(m + 1)) {
      mon = m;
      day = jday - nd(m);
      return;
    }
  }
}

}  // namespace

// "time.sim": title, header, then start day, start year, end day, end year and steps per day.
// The file is read under its standard name (it comes before "file.cio"). Without it, with a
// value that does not read, or with a file that ends before the steps per day, the run has no
// period to simulate: stop, naming the file (and the line of a bad value).
void time_sim_read() {
  using time_module::sim_time;
  const std::string name = input_file_module::input_file_names.sim.time_sim.str();
  constexpr std::string_view expected =
      ": expected a title, a header, then start day, start year, end day, end year and steps per day";
  {
    dbio::InputFile f(name, plat::INPUT_UNIT);
    if (!f.is_open()) plat::stop("Cannot find " + name + " input file");
    bool complete = false;
    if (f.skip_title_header_lines()) {
      plat::ListReader r(f.unit());
      r >> sim_time.day_start >> sim_time.yr_start >> sim_time.day_end >> sim_time.yr_end >> sim_time.step;
      complete = dbio::read_ok(r, dbio::OnBad::stop, expected) && r.ok();
    }
    if (!complete) plat::stop(name + " ends before its values" + std::string(expected));
  }
  if (sim_time.step < 1) sim_time.step = 1;
  if (sim_time.day_start < 1) sim_time.day_start = 1;
  sim_time.nbyr = sim_time.yr_end - sim_time.yr_start + 1;
  // The start date belongs to the start year's calendar (day 60 of a common year is 1 March).
  jday_to_mon_day_of_year(sim_time.day_start, sim_time.yr_start, sim_time.mon, sim_time.day);
  sim_time.mon_start = sim_time.mon;
  sim_time.yr = sim_time.yr_start;
}

void jday_to_mon_day(int jday, int& mon, int& day) { month_and_day(time_module::ndays, jday, mon, day); }

void jday_to_mon_day_of_year(int jday, int yr, int& mon, int& day) {
  month_and_day(month_end_days(yr), jday, mon, day);
}

void time_outside_window(int start_day, int start_year, int end_day, int end_year, plat::Chr<1>& flag) {
  const auto& t = time_module::sim_time;
  if (t.yr < start_year || (t.yr == start_year && t.jday < start_day)) flag = "y";
  if (t.yr > end_year || (t.yr == end_year && t.jday > end_day)) flag = "y";
}

bool is_leap_year(int yr) { return yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0); }

const plat::Array1<int>& month_end_days(int yr) {
  return is_leap_year(yr) ? time_module::ndays_leap : time_module::ndays_noleap;
}
