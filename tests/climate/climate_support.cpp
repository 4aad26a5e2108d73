/*
 * Gives the climate tests their common ground: a fresh folder, reset modules and a clock set by
 * hand. SetUp enters the folder, resets the state and sets a three-year run from 2000; a test then
 * calls set_run or set_day to move the shared time_module clock, which both write directly.
 */
#include "climate/climate_support.h"

#include <sstream>

#include "control/module_reset.h"
#include "control/time_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace climate_testing {

void reset_climate_state() {
  reset_all_modules();
  ASSERT_EQ(plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options()), 0);
  plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
}

void ClimateTest::SetUp() {
  // The folder comes first, because the reset opens "diagnostics.out" by a relative name.
  dir.enter();
  reset_climate_state();
  set_run(2000, 1, 3);
}

void ClimateTest::TearDown() {
  dir.leave();
  reset_all_modules();
}

void ClimateTest::put(const std::string& name, const std::string& content) const { dir.put(name, content); }

std::string ClimateTest::get(const std::string& name) const { return dir.get(name); }

bool ClimateTest::exists(const std::string& name) const { return dir.exists(name); }

std::vector<std::string> ClimateTest::diagnostics() const {
  std::vector<std::string> lines = test_support::lines_of(get("diagnostics.out"));
  if (!lines.empty()) lines.erase(lines.begin());  // heading
  return lines;
}

void ClimateTest::set_day(int yr, int jday, int yr_count) {
  auto& t = time_module::sim_time;
  const bool leap = (yr % 4 == 0 && yr % 100 != 0) || yr % 400 == 0;
  time_module::ndays = leap ? time_module::ndays_leap : time_module::ndays_noleap;
  t.yr = yr;
  t.jday = jday;
  t.yr_count = yr_count;
  // ndays(m) holds the days before month m, so day 60 is 1 March in 2023 (60 > 59) but 29 February
  // in 2024.
  t.mon = 1;
  while (t.mon < 12 && jday > time_module::ndays(t.mon + 1)) ++t.mon;
  t.day = jday - time_module::ndays(t.mon);
  t.day_end_yr = time_module::ndays(13);
  t.end_mon = jday == time_module::ndays(t.mon + 1) ? 1 : 0;
  t.end_yr = jday == t.day_end_yr ? 1 : 0;
}

void ClimateTest::set_run(int yr_start, int day_start, int nbyr, int steps) {
  auto& t = time_module::sim_time;
  t.yr_start = yr_start;
  // The last year is inclusive: two years from 2023 end in 2024.
  t.yr_end = yr_start + nbyr - 1;
  t.day_start = day_start;
  t.nbyr = nbyr;
  t.step = steps;
  t.dtm = 1440.0f / static_cast<float>(steps);
  // The leap table applies whatever the start year, so code run before set_day sees 29 days in
  // February.
  time_module::ndays = time_module::ndays_leap;
  t.mon = 1;
  while (t.mon < 12 && day_start > time_module::ndays(t.mon + 1)) ++t.mon;
  t.yr = yr_start;
}

std::string wgn_record(const std::string& name, float lat, float elev, const WgnMonth& m) {
  std::ostringstream s;
  s << name << " " << lat << " -95.0 " << elev << " 10.0\n";
  s << "tmp_max_ave tmp_min_ave tmp_max_sd tmp_min_sd pcp_ave pcp_sd pcp_skew wet_dry wet_wet pcp_days "
       "pcp_hhr slr_ave dew_ave wnd_ave\n";
  // Default stream formatting writes 20.f as "20"; a test searches the record for "20 8 3".
  for (int i = 1; i <= 12; ++i) {
    s << m.tmax << " " << m.tmin << " " << m.tmax_sd << " " << m.tmin_sd << " " << m.pcp_mean << " " << m.pcp_sd
      << " " << m.pcp_skew << " " << m.pwd << " " << m.pww << " " << m.wet_days << " " << m.halfhr_max << " "
      << m.solar << " " << m.dew << " " << m.wind << "\n";
  }
  return s.str();
}

}  // namespace climate_testing
