#include "climate/cli_daily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>
#include <string>

#include "climate/cli_generate.h"
#include "climate/cli_lapse.h"
#include "climate/cli_series.h"
#include "climate/climate_module.h"
#include "climate/climate_support.h"
#include "climate/weather_sta.h"
#include "climate/weather_wgn.h"
#include "platform/numeric_routines.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "objects/objects_module.h"
#include "platform/stop.h"

namespace {

using namespace climate_module;
using climate_testing::ClimateTest;
using climate_testing::WgnMonth;
using climate_testing::wgn_record;

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

class DailyWeather : public ClimateTest {
 protected:
  // Reads a generator file with one record and a station file.
  void read_project(const std::string& stations, const WgnMonth& m = {}, float lat = 40.f) {
    put("weather-wgn.cli", "t\n" + wgn_record("gen", lat, 500.f, m));
    weather_wgn_cli_read();
    put("weather-sta.cli", "t\nh\n" + stations);
    weather_sta_cli_read();
  }
  // Runs the days of the run as the time loop does, calling f after each day.
  template <class F>
  void run_days(F f) {
    const auto& t = time_module::sim_time;
    set_day(t.yr_start, t.day_start, 1);
    cli_pcp_daily(0);
    for (int y = 1; y <= t.nbyr; ++y) {
      const int year = t.yr_start + y - 1;
      const int first = y == 1 ? t.day_start : 1;
      for (int d = first; d <= (leap(year) ? 366 : 365); ++d) {
        set_day(year, d, y);
        cli_station_daily();
        f();
      }
    }
  }
};

TEST_F(DailyWeather, LongGeneratedSeriesMatchesTheGeneratorStatistics) {
  set_run(1981, 1, 40);
  const WgnMonth m{};  // pwd 0.25, pww 0.55, 90 mm a month, tmax 20, tmin 8, wind 3
  read_project("s1 gen sim sim sim sim sim null null\n", m);
  const WEATHER_DAILY& w = wst(1).weather;
  double days = 0, wet = 0, wet_amount_31 = 0, wet_days_31 = 0, tmax = 0, tmin = 0, wind = 0;
  double rhum_min = 1, rhum_max = 0;
  run_days([&] {
    days += 1;
    tmax += w.tmax;
    tmin += w.tmin;
    wind += w.wind_speed;
    rhum_min = std::min<double>(rhum_min, w.rhum);
    rhum_max = std::max<double>(rhum_max, w.rhum);
    if (w.precip > 0.f) {
      wet += 1;
      EXPECT_GE(w.precip, 0.1f);
      const int mon = time_module::sim_time.mon;
      if (mon == 1 || mon == 3 || mon == 5 || mon == 7 || mon == 8 || mon == 10 || mon == 12) {
        wet_amount_31 += w.precip;
        wet_days_31 += 1;
      }
    }
  });
  const float wet_fraction = m.pwd / (1.f - m.pww + m.pwd);
  EXPECT_NEAR(wet / days, wet_fraction, 0.02);
  // Mean wet-day amount of the 31-day months: the month's mean over its expected wet days.
  EXPECT_NEAR(wet_amount_31 / wet_days_31, m.pcp_mean / (31.f * wet_fraction), 0.06 * m.pcp_mean / (31.f * wet_fraction));
  EXPECT_NEAR(tmax / days, m.tmax, 0.25);
  EXPECT_NEAR(tmin / days, m.tmin, 0.2);
  EXPECT_NEAR(wind / days, m.wind * std::tgamma(1.3), 0.05);
  EXPECT_GE(rhum_min, 0.01f);
  EXPECT_LE(rhum_max, 0.99f);
}

TEST_F(DailyWeather, StormStepsSumToTheDayPrecipitation) {
  struct Case {
    float p, frac;
    int steps;
  } cases[] = {{10.f, 0.5f, 24}, {50.f, 0.2f, 24}, {3.f, 0.9f, 48}, {120.f, 0.05f, 24},
               {0.5f, 0.5f, 96}, {10.f, 0.f, 24},  {25.f, 0.3f, 1}};
  EXPECT_NEAR(cli_storm_peak_fraction(), 0.03201f, 1e-5);
  for (const Case& c : cases) {
    climate_testing::reset_climate_state();
    set_run(2000, 1, 1, c.steps);
    read_project("s1 gen sim sim sim sim sim null null\n");
    iwst = 1;
    WEATHER_DAILY& w = wst(1).weather;
    w.precip_next = c.p;
    w.halfhr_frac = c.frac;
    cli_pcp_substeps();
    float sum = 0.f;
    for (float v : w.precip_steps_next) {
      EXPECT_GE(v, 0.f);
      sum += v;
    }
    EXPECT_NEAR(sum, c.p, 1e-4f * c.p) << c.p << " mm, fraction " << c.frac << ", " << c.steps << " steps";
  }
}

TEST_F(DailyWeather, StormOfTenMillimetresHasItsDocumentedShape) {
  set_run(2000, 1, 1, 24);
  read_project("s1 gen sim sim sim sim sim null null\n");
  iwst = 1;
  WEATHER_DAILY& w = wst(1).weather;
  w.precip_next = 10.f;
  w.halfhr_frac = 0.5f;
  cli_pcp_substeps();
  // Peak 10 mm/h, duration 4.605 h, peak after 8.84 minutes: the first hour takes the rise
  // and most of the fall; nothing falls after the storm's end in the fifth hour.
  const float g = cli_storm_peak_fraction();
  const float k2 = (1.f - g) / 4.605f;
  const float dur = 10.f / (10.f * (1.f / 4.605f));
  EXPECT_NEAR(dur, 4.605f, 1e-4);
  const float tp = g * 60.f * dur;
  EXPECT_NEAR(tp, 8.84f, 0.01);
  const float c60 = g * 10.f + k2 * dur * 10.f * (1.f - std::exp((tp - 60.f) / (60.f * k2 * dur)));
  EXPECT_NEAR(w.precip_steps_next(1), c60, 1e-4);
  for (int j = 5; j <= 24; ++j) EXPECT_EQ(w.precip_steps_next(j), 0.f) << j;
  EXPECT_GT(w.precip_steps_next(4), 0.f);
}

TEST_F(DailyWeather, TwelveHourDayAtTheEquinoxEverywhere) {
  for (float lat : {0.f, 45.f, -30.f, 60.f}) {
    climate_testing::reset_climate_state();
    read_project("s1 gen sim sim sim sim sim null null\n", {}, lat);
    set_day(2001, 82, 2);  // solar declination 0
    iwst = 1;
    cli_daylength(1);
    EXPECT_NEAR(wst(1).weather.day_length, 12.f, 1e-3) << lat;
    EXPECT_NEAR(wst(1).weather.solar_max, 30.f * (1.f + 0.033f * std::cos(82.f / 58.09f)) * std::cos(lat / 57.296f),
                1e-2)
        << lat;
  }
  // Midsummer in the north is longer than midwinter, and the reverse in the south.
  climate_testing::reset_climate_state();
  read_project("s1 gen sim sim sim sim sim null null\n", {}, 50.f);
  iwst = 1;
  set_day(2001, 172, 2);
  cli_daylength(1);
  EXPECT_GT(wst(1).weather.day_length, 16.f);
  set_day(2001, 355, 2);
  cli_daylength(1);
  EXPECT_LT(wst(1).weather.day_length, 8.5f);
}

class MeasuredDays : public DailyWeather {
 protected:
  // A precipitation series whose value on (year, day) is day / 10, from (y0, d0) to (y1, d1).
  void pcp_series_file(int nbyr, int y0, int d0, int y1, int d1) {
    std::ostringstream s;
    s << "t\nh\n" << nbyr << " 0 40 -95 400\n";
    for (int y = y0, d = d0; y < y1 || (y == y1 && d <= d1);) {
      s << y << " " << d << " " << static_cast<float>(d) / 10.f << "\n";
      if (++d > (leap(y) ? 366 : 365)) {
        d = 1;
        ++y;
      }
    }
    put("pcp.cli", "t\nh\np1.pcp\n");
    put("p1.pcp", s.str());
    pcp_cli_read();
  }
};

TEST_F(MeasuredDays, FirstDayUsesTheSeriesValuePreparedBeforeTheLoop) {
  set_run(2000, 100, 2);
  pcp_series_file(3, 1999, 1, 2001, 365);
  read_project("s1 gen p1.pcp sim sim sim sim null null\n");
  set_day(2000, 100, 1);
  cli_pcp_daily(0);
  EXPECT_FLOAT_EQ(wst(1).weather.precip_next, 10.f);
  cli_station_daily();
  EXPECT_FLOAT_EQ(wst(1).weather.precip, 10.f);
  EXPECT_FLOAT_EQ(wst(1).weather.precip_next, 10.1f);
  EXPECT_EQ(pcp_series(1).missing_days, 0);
}

TEST_F(MeasuredDays, LookAheadCrossesTheYearAndLeavesTheSeries) {
  set_run(2000, 1, 3);
  pcp_series_file(2, 2000, 1, 2001, 365);  // the run's third year is beyond the series
  read_project("s1 gen p1.pcp sim sim sim sim null null\n");
  iwst = 1;
  set_day(2000, 366, 1);
  cli_pcp_daily(1);
  EXPECT_FLOAT_EQ(wst(1).weather.precip_next, 0.1f);  // day 1 of 2001
  EXPECT_EQ(pcp_series(1).missing_days, 0);
  set_day(2001, 365, 2);
  cli_pcp_daily(1);  // day 1 of 2002 lies beyond the series: generated and counted
  EXPECT_EQ(pcp_series(1).missing_days, 1);
  EXPECT_GE(wst(1).weather.precip_next, 0.f);
}

TEST_F(MeasuredDays, DayAfterTheSeriesEndIsGeneratedNotTakenAsDry) {
  set_run(2000, 1, 1);
  pcp_series_file(1, 2000, 1, 2000, 200);
  // A generator that rains every day makes the generated day visible.
  read_project("s1 gen p1.pcp sim sim sim sim null null\n", WgnMonth{.pwd = 0.99f, .pww = 0.999f});
  wst(1).weather.wet_dry = "wet";
  iwst = 1;
  set_day(2000, 200, 1);
  cli_pcp_daily(1);
  EXPECT_EQ(pcp_series(1).missing_days, 1);
  EXPECT_GE(wst(1).weather.precip_next, 0.1f);
}

TEST_F(MeasuredDays, MissingValueWithoutGeneratorStopsNamingTheStation) {
  set_run(2000, 1, 1);
  pcp_series_file(1, 2000, 1, 2000, 10);
  put("tmp.cli", "t\nh\nt1.tmp\n");
  put("t1.tmp", "t\nh\n1 0 40 -95 400\n2000 1 10 2\n2000 2 -99 2\n");
  tmp_cli_read();
  put("slr.cli", "t\nh\ns1.slr\n");
  put("s1.slr", "t\nh\n1 0 40 -95 400\n2000 1 12\n2000 2 12\n");
  slr_cli_read();
  put("hmd.cli", "t\nh\nh1.hmd\n");
  put("h1.hmd", "t\nh\n1 0 40 -95 400\n2000 1 0.5\n2000 2 0.5\n");
  hmd_cli_read();
  put("wnd.cli", "t\nh\nw1.wnd\n");
  put("w1.wnd", "t\nh\n1 0 40 -95 400\n2000 1 2\n2000 2 2\n");
  wnd_cli_read();
  // No generator file: a fully measured station runs until a value is missing.
  put("weather-sta.cli", "t\nh\nfield_sta sim p1.pcp t1.tmp s1.slr h1.hmd w1.wnd null null\n");
  weather_wgn_cli_read();
  weather_sta_cli_read();
  set_day(2000, 1, 1);
  cli_pcp_daily(0);
  cli_station_daily();
  EXPECT_FLOAT_EQ(wst(1).weather.tmax, 10.f);
  EXPECT_TRUE(std::isfinite(wst(1).weather.halfhr_frac));
  set_day(2000, 2, 1);
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(cli_station_daily(), plat::StopRun);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("field_sta"), std::string::npos) << out;
}

TEST_F(MeasuredDays, MeasuredValuesWindowsAndAdjustments) {
  set_run(2000, 1, 1);
  put("tmp.cli", "t\nh\nt1.tmp\n");
  put("t1.tmp", "t\nh\n1 0 40 -95 400\n2000 1 15 15\n2000 2 25 5\n2000 3 -99 5\n");
  tmp_cli_read();
  put("hmd.cli", "t\nh\nh1.hmd\n");
  put("h1.hmd", "t\nh\n1 0 40 -95 400\n2000 1 1.0\n2000 2 0.004\n");
  hmd_cli_read();
  put("pet.cli", "t\nh\nq.pet\n");
  put("q.pet", "t\nh\n1 0 40 -95 400\n2000 1 3.5\n2000 2 -98\n");
  pet_cli_read();
  read_project(
      "a gen sim t1.tmp sim h1.hmd sim null null\n"
      "b gen sim t1.tmp sim h1.hmd sim q.pet null\n");
  set_day(2000, 1, 1);
  cli_pcp_daily(0);
  wst(1).adj_temp(1) = 2.f;
  cli_station_daily();
  const WEATHER_DAILY& a = wst(1).weather;
  const WEATHER_DAILY& b = wst(2).weather;
  EXPECT_FLOAT_EQ(a.tmax, 17.f);  // adjusted
  EXPECT_FLOAT_EQ(a.tmin, 17.f);
  EXPECT_FLOAT_EQ(a.tave, 15.f);  // the mean keeps the value before the adjustment
  EXPECT_FLOAT_EQ(a.pet, 0.f);    // no daily range, no Hargreaves PET
  EXPECT_FLOAT_EQ(a.rhum, 0.99f);
  EXPECT_FLOAT_EQ(b.pet, 3.5f);
  EXPECT_EQ(wst(1).tave_window_pos, 2);
  EXPECT_FLOAT_EQ(wst(1).tave_window(1), 15.f);
  EXPECT_EQ(window_pos, 1);
  // Both stations share the generator's windows: each sum stays the sum of its ring.
  const WEATHER_GENERATOR_DERIVED& d = wgn_pms(1);
  EXPECT_NEAR(d.pet_window_sum, std::accumulate(d.pet_window.begin(), d.pet_window.end(), 0.f), 1e-3);
  EXPECT_FLOAT_EQ(d.pet_window(1), 3.5f);

  set_day(2000, 2, 1);
  cli_station_daily();
  EXPECT_FLOAT_EQ(b.rhum, 0.01f);
  EXPECT_GT(b.pet, 0.f);  // missing measured PET: the Hargreaves estimate
  EXPECT_NEAR(b.pet, cli_pet_hargreaves(b), 1e-6);
  EXPECT_EQ(tmp_series(1).missing_days, 0);
  set_day(2000, 3, 1);
  cli_station_daily();
  EXPECT_EQ(tmp_series(1).missing_days, 2);  // one per station
}

TEST_F(MeasuredDays, TemperatureRingGivesTheOldestDayKept) {
  // Day d has a mean temperature of d deg C; the ring keeps six days.
  std::ostringstream s;
  s << "t\nh\n1 0 40 -95 400\n";
  for (int d = 1; d <= 12; ++d) s << "2000 " << d << " " << d << " " << d << "\n";
  put("tmp.cli", "t\nh\nt1.tmp\n");
  put("t1.tmp", s.str());
  tmp_cli_read();
  read_project("a gen sim t1.tmp sim sim sim null null\n");
  set_day(2000, 1, 1);
  cli_pcp_daily(0);
  for (int d = 1; d <= 12; ++d) {
    set_day(2000, d, 1);
    cli_station_daily();
    // The first five days still see the ring's initial value (January mean of the generator).
    EXPECT_FLOAT_EQ(wst(1).tave_lag, d >= 6 ? static_cast<float>(d - 5) : 14.f) << d;
  }
}

TEST_F(DailyWeather, HeatUnitsAccumulateAndRestartAtTheYearEnd) {
  set_run(2001, 360, 2);
  read_project("s1 gen sim sim sim sim sim null null\n");
  const float phu = wgn_pms(1).phu_annual;
  ASSERT_GT(phu, 0.f);
  set_day(2001, 360, 1);
  cli_pcp_daily(0);
  float expected = 0.f;
  for (int d = 360; d <= 365; ++d) {
    set_day(2001, d, 1);
    cli_station_daily();
    const WEATHER_DAILY& w = wst(1).weather;
    if (d < 365) {
      if (w.tave > 0.f) expected += w.tave / phu;
      EXPECT_NEAR(w.phu_base0, expected, 1e-6);
    } else {
      EXPECT_EQ(w.phu_base0, 0.f);
    }
  }
}

TEST_F(DailyWeather, LapseTermsFollowRatesChangedAfterTheSetUp) {
  // The set-up computes the terms with the rates of "parameters.bsn"; a calibrated rate set
  // afterwards reaches the objects from the first day on, when the elevation lapse is on.
  struct Case {
    int lapse_on;
    float tmp_lapse_day1;
  } cases[] = {{1, -5.f}, {0, -6.5f}};
  for (const Case& c : cases) {
    climate_testing::reset_climate_state();
    set_run(2000, 1, 1);
    read_project("s1 gen sim sim sim sim sim null null\n");  // generator at 500 m
    basin_module::basin_codes.elevation_lapse = c.lapse_on;
    object_counts_module::object_counts.objs = 1;
    objects_module::spatial_object.allocate(1, 1);
    objects_module::spatial_object(1).wst = 1;
    objects_module::spatial_object(1).elev = 1500.f;
    cli_lapse_setup();
    EXPECT_FLOAT_EQ(objects_module::spatial_object(1).tmp_lapse, -6.5f);
    basin_module::basin_parameters.tlaps = 5.f;  // as a calibration change sets it
    set_day(2000, 1, 1);
    cli_pcp_daily(0);
    cli_station_daily();
    EXPECT_FLOAT_EQ(objects_module::spatial_object(1).tmp_lapse, c.tmp_lapse_day1) << c.lapse_on;
  }
}

TEST_F(DailyWeather, WindowRatioWithoutPetKeepsItsLastValue) {
  // Equal maximum and minimum temperatures: no Hargreaves PET on any day.
  read_project("s1 gen sim sim sim sim sim null null\n",
               WgnMonth{.tmax = 10.f, .tmin = 10.f, .tmax_sd = 0.f, .tmin_sd = 0.f, .solar = 0.f});
  WEATHER_GENERATOR_DERIVED& d = wgn_pms(1);
  d.p_pet_window = 0.7f;
  set_day(2000, 1, 1);
  cli_pcp_daily(0);
  for (int day = 1; day <= 40; ++day) {
    set_day(2000, day, 1);
    cli_station_daily();
    ASSERT_TRUE(std::isfinite(d.p_pet_window));
  }
  EXPECT_FLOAT_EQ(d.pet_window_sum, 0.f);
  EXPECT_FLOAT_EQ(d.p_pet_window, 0.7f);
}

TEST_F(MeasuredDays, SubDailyDayWithAMissingStepIsGeneratedWhole) {
  set_run(2000, 1, 1, 2);
  put("pcp.cli", "t\nh\nsub.pcp\n");
  put("sub.pcp",
      "t\nh\n1 1 40 -95 400\n"
      "2000 1 0 0 0 1.0\n2000 1 12 0 0 2.0\n"
      "2000 2 0 0 0 3.0\n2000 2 12 0 0 -99\n"
      "2000 3 0 0 0 0.5\n2000 3 12 0 0 0.25\n");
  pcp_cli_read();
  read_project("s1 gen sub.pcp sim sim sim sim null null\n", WgnMonth{.pwd = 0.99f, .pww = 0.999f});
  const WEATHER_DAILY& w = wst(1).weather;
  set_day(2000, 1, 1);
  cli_pcp_daily(0);
  EXPECT_FLOAT_EQ(w.precip_next, 3.f);
  EXPECT_FLOAT_EQ(w.precip_steps_next(2), 2.f);

  cli_station_daily();  // day 1, looking at day 2 whose second step is missing
  EXPECT_FLOAT_EQ(w.precip, 3.f);
  EXPECT_FLOAT_EQ(w.precip_steps(1), 1.f);
  EXPECT_FLOAT_EQ(w.precip_steps(2), 2.f);
  EXPECT_NE(w.precip_next, 3.f);  // the generator's day, not the measured step
  EXPECT_GE(w.precip_steps_next(1), 0.f);
  EXPECT_GE(w.precip_steps_next(2), 0.f);
  EXPECT_NEAR(w.precip_steps_next(1) + w.precip_steps_next(2), w.precip_next, 1e-4f * (1.f + w.precip_next));
  EXPECT_EQ(pcp_series(1).missing_days, 0);  // sub-daily series count no missing days
  const float generated = w.precip_next;

  set_day(2000, 2, 1);
  cli_station_daily();
  EXPECT_FLOAT_EQ(w.precip, generated);
  EXPECT_FLOAT_EQ(w.precip_next, 0.75f);
  EXPECT_FLOAT_EQ(w.precip_steps_next(2), 0.25f);
}

TEST_F(MeasuredDays, DailySeriesInARunOfSeveralStepsFillsTheSteps) {
  // A daily series feeds runs of 1 and 24 steps a day; in the sub-daily run the measured day,
  // and a missing day generated in its place, are spread over the steps and keep their total.
  struct Case {
    int steps;
    int day;       // the day run; the next day is looked at
    bool missing;  // the looked-at day is missing in the series
  } cases[] = {{24, 1, false}, {24, 2, true}, {1, 1, false}};
  for (const Case& c : cases) {
    climate_testing::reset_climate_state();
    set_run(2000, 1, 1, c.steps);
    put("pcp.cli", "t\nh\np1.pcp\n");
    put("p1.pcp", "t\nh\n1 0 40 -95 400\n2000 1 0\n2000 2 12.5\n2000 3 -99\n2000 4 0\n");
    pcp_cli_read();
    read_project("s1 gen p1.pcp sim sim sim sim null null\n", WgnMonth{.pwd = 0.99f, .pww = 0.999f});
    WEATHER_DAILY& w = wst(1).weather;
    w.halfhr_frac = 0.3f;
    iwst = 1;
    set_day(2000, c.day, 1);
    cli_pcp_daily(1);
    if (!c.missing) {
      EXPECT_FLOAT_EQ(w.precip_next, 12.5f) << c.steps;
    }
    EXPECT_GE(w.precip_next, 0.1f) << c.steps;
    ASSERT_EQ(w.precip_steps_next.ubound(), c.steps);
    const float sum = std::accumulate(w.precip_steps_next.begin(), w.precip_steps_next.end(), 0.0f);
    if (c.steps > 1) {
      EXPECT_NEAR(sum, w.precip_next, 1e-4f * w.precip_next) << c.day;
      EXPECT_LT(*std::max_element(w.precip_steps_next.begin(), w.precip_steps_next.end()), 0.5f * w.precip_next)
          << c.day;  // spread, not one lump
    } else {
      EXPECT_FLOAT_EQ(sum, 0.f);  // a daily run keeps the day whole
    }
  }
}

TEST_F(MeasuredDays, MissingTemperatureDrawsTheResidualsTwice) {
  put("tmp.cli", "t\nh\nt1.tmp\n");
  put("t1.tmp", "t\nh\n1 0 40 -95 400\n2000 1 12 2\n2000 2 -99 2\n");
  tmp_cli_read();
  read_project("a gen sim t1.tmp sim sim sim null null\n");
  const int row = rnd_stream(8);  // the first residual's stream
  set_day(2000, 1, 1);
  cli_pcp_daily(0);
  for (int day : {1, 2}) {
    set_day(2000, day, 1);
    int expected = rnd_seed(row, 1);
    for (int i = 0; i < day; ++i) rand_uniform(expected);
    cli_station_daily();
    EXPECT_EQ(rnd_seed(row, 1), expected) << "day " << day;
  }
  EXPECT_EQ(tmp_series(1).missing_days, 1);
}

TEST_F(DailyWeather, HalfHourFractionOfTheDayDrawsRowTen) {
  // Triangular deviate between 0.02083 and 1 - exp(-125 / (12 + 5)) with mode 0.3, drawn on
  // seed 18323903: 0.2479673.
  read_project("s1 gen sim sim sim sim sim null null\n");
  set_day(2000, 1, 1);
  cli_pcp_daily(0);
  wst(1).weather.precip_next = 12.f;
  wgn_pms(1).halfhr_alpha(1) = 0.3f;
  rnd_seed(10, 1) = 18323903;
  cli_station_daily();
  EXPECT_FLOAT_EQ(wst(1).weather.precip, 12.f);
  EXPECT_NEAR(wst(1).weather.halfhr_frac, 0.2479673f, 2e-6);
}

}  // namespace
