#include "control/sim_clock.h"

#include <string>

#include "control/input_file_module.h"
#include "control/time_module.h"
#include "input/record_check.h"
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

// Years the calendar serves: four-digit years, which also keeps every year count in range.
constexpr int first_year = 1;
constexpr int last_year = 9999;
// One-minute steps are the finest a sub-daily run can mean.
constexpr int most_steps = 1440;

// The period read from "time.sim" must name a start day of a real year, years in order, and a
// step a day can be divided into; anything else stops naming the file and the line of the
// values. A start day below 1 (read as 1), an end day not above 0 (the end of the last year) and
// steps below 1 (daily) are valid.
void check_period(dbio::Place at) {
  const auto& t = time_module::sim_time;
  auto year_in_range = [&](int yr, std::string_view what) {
    if (yr < first_year || yr > last_year) {
      dbio::stop_at(at, std::string(what) + " " + std::to_string(yr) + " outside " + std::to_string(first_year) + ".." +
                            std::to_string(last_year));
    }
  };
  year_in_range(t.yr_start, "start year");
  year_in_range(t.yr_end, "end year");
  if (t.yr_end < t.yr_start) {
    dbio::stop_at(at, "end year " + std::to_string(t.yr_end) + " before start year " + std::to_string(t.yr_start));
  }
  auto day_in_year = [&](int day, int yr, std::string_view what) {
    const int length = month_end_days(yr)(13);
    if (day > length) {
      dbio::stop_at(at, std::string(what) + " " + std::to_string(day) + " beyond the " + std::to_string(length) +
                            " days of " + std::to_string(yr));
    }
  };
  // An end day not above 0 ends the last year at its last day. End day 366 of a common year
  // means the year's end: the time loop takes the smaller of the year's days and the end day,
  // and diagnostics.out says so. An end day beyond 366 belongs to no year: a mistyped date,
  // it stops, as a start day beyond its year does.
  day_in_year(t.day_start, t.yr_start, "start day");
  const int end_year_days = month_end_days(t.yr_end)(13);
  if (t.day_end > end_year_days && t.day_end <= 366) {
    dbio::report(at, dbio::OnBad::warn, "end day " + std::to_string(t.day_end) + " beyond the " + std::to_string(end_year_days) +
                          " days of " + std::to_string(t.yr_end) + ": the run ends on 31 December (day " +
                          std::to_string(end_year_days) + ")");
  } else {
    day_in_year(t.day_end, t.yr_end, "end day");
  }
  if (t.yr_end == t.yr_start && t.day_end > 0 && t.day_end < t.day_start) {
    dbio::stop_at(at, "end day " + std::to_string(t.day_end) + " before start day " + std::to_string(t.day_start) +
                          " of the same year");
  }
  if (t.step > most_steps) {
    dbio::stop_at(at, "steps per day " + std::to_string(t.step) + " above " + std::to_string(most_steps) +
                          " (one-minute steps)");
  }
}

}  // namespace

// "time.sim": title, header, then start day, start year, end day, end year and steps per day.
// The file is read under its standard name (it comes before "file.cio"). Without it, with a
// value that does not read, or with a file that ends before the steps per day, the run has no
// period to simulate: stop, naming the file (and the line of a bad value). A period outside the
// calendar, or steps finer than a minute, stop the same way.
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
      r.let_run_on();  // the file's single record, which may be written over several lines
      r >> sim_time.day_start >> sim_time.yr_start >> sim_time.day_end >> sim_time.yr_end >> sim_time.step;
      complete = dbio::read_ok(r, dbio::OnBad::stop, expected) && r.ok();
    }
    if (!complete) dbio::stop_file_ends_before(f.place(), "its values" + std::string(expected));
    check_period(f.place());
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
