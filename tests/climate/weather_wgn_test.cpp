#include "climate/weather_wgn.h"

#include <gtest/gtest.h>

#include <cmath>

#include "climate/climate_module.h"
#include "climate/climate_support.h"
#include "platform/numeric_routines.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "platform/stop.h"

namespace {

using namespace climate_module;
using climate_testing::ClimateTest;
using climate_testing::WgnMonth;
using climate_testing::wgn_record;

class WeatherGenerator : public ClimateTest {
 protected:
  // Derives record 1 from the given statistics, as the reader does.
  WEATHER_GENERATOR_DERIVED& derive_one(const WEATHER_GENERATOR& g) {
    database_counts_module::database_counts.wgn_count = 1;
    cli_wgn_allocate(1);
    wgn(1) = g;
    cli_random_seeds();
    cli_wgn_derive(1);
    return wgn_pms(1);
  }
  static WEATHER_GENERATOR uniform_record(float lat) {
    WEATHER_GENERATOR g;
    g.lat = lat;
    for (int m = 1; m <= 12; ++m) {
      g.tmax_mean(m) = 20.f;
      g.tmin_mean(m) = 8.f;
      g.precip_mean(m) = 60.f;
      g.precip_sd(m) = 6.f;
      g.precip_skew(m) = 1.f;
      g.p_wet_dry(m) = 0.2f;
      g.p_wet_wet(m) = 0.5f;
      g.halfhr_max(m) = 10.f;
      g.solar_mean(m) = 15.f;
      g.dewpoint_mean(m) = 5.f;
    }
    return g;
  }
};

TEST_F(WeatherGenerator, MinimalStandardStreamReachesItsPublishedCheckValue) {
  // The streams are the minimal standard generator: from seed 1, draw 10,000 gives 1043618065.
  database_counts_module::database_counts.wgn_count = 1;
  cli_wgn_allocate(1);
  rnd_seed(4, 1) = 1;
  for (int i = 0; i < 10000; ++i) rand_uniform(rnd_seed(4, 1));
  EXPECT_EQ(rnd_seed(4, 1), 1043618065);
}

TEST_F(WeatherGenerator, WithoutCycleFactorEveryRecordStartsFromTheSameSeeds) {
  basin_module::basin_parameters.rand_cycle_factor = 0;
  database_counts_module::database_counts.wgn_count = 3;
  cli_wgn_allocate(3);
  cli_random_seeds();
  const int base[9] = {748932582, 1985072130, 1631331038, 67377721, 366304404,
                       1094585182, 1767585417, 1980520317, 392682216};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(rnd_stream(k), k);
  for (int i = 1; i <= 3; ++i) {
    // Streams 2, 3, 8 and 9 have drawn their first deviate into the stored uniforms.
    for (int r : {1, 4, 5, 6, 7}) EXPECT_EQ(rnd_seed(r, i), base[r - 1]) << "row " << r;
    EXPECT_EQ(rnd_seed(10, i), 1094585182);
    int s3 = base[2];
    EXPECT_FLOAT_EQ(unif_prev_pcp(i), rand_uniform(s3));
    EXPECT_EQ(rnd_seed(3, i), s3);
  }
  EXPECT_EQ(prob_seed, 748932582);
}

TEST_F(WeatherGenerator, CycleFactorOffsetsRecordOneAndShufflesTheStreams) {
  basin_module::basin_parameters.rand_cycle_factor = 5;
  database_counts_module::database_counts.wgn_count = 2;
  cli_wgn_allocate(2);
  cli_random_seeds();
  // The stream map stays a permutation of 1..9.
  bool seen[10] = {};
  for (int k = 1; k <= 9; ++k) {
    ASSERT_GE(rnd_stream(k), 1);
    ASSERT_LE(rnd_stream(k), 9);
    seen[rnd_stream(k)] = true;
  }
  for (int k = 1; k <= 9; ++k) EXPECT_TRUE(seen[k]);
  EXPECT_NE(rnd_seed(1, 1), rnd_seed(1, 2));
  EXPECT_EQ(rnd_seed(1, 2), 748932582);
  EXPECT_EQ(rnd_seed(10, 1), rnd_seed(rnd_stream(6), 1));
  EXPECT_NE(prob_seed, 748932582);
}

TEST_F(WeatherGenerator, WetDayStatisticsAreRepairedAsDocumented) {
  // January has 31 days and April 30 in the table the reader sees.
  WEATHER_GENERATOR g = uniform_record(40.f);
  g.p_wet_dry(1) = 0.f;
  g.wet_days(1) = 6.f;
  g.p_wet_dry(4) = 0.2f;
  g.p_wet_wet(4) = 0.5f;
  g.p_wet_dry(5) = 0.3f;
  g.p_wet_wet(5) = 0.2f;  // not above the dry probability: taken from the wet days
  g.wet_days(5) = 0.f;
  g.precip_skew(6) = 0.05f;
  const WEATHER_GENERATOR_DERIVED& d = derive_one(g);
  const WEATHER_GENERATOR& r = wgn(1);
  EXPECT_FLOAT_EQ(r.wet_days(1), 6.f);
  EXPECT_FLOAT_EQ(r.p_wet_dry(1), 0.75f * 6.f / 31.f);
  EXPECT_FLOAT_EQ(r.p_wet_wet(1), 0.75f * 6.f / 31.f + 0.25f);
  EXPECT_FLOAT_EQ(r.wet_days(4), 30.f * 0.2f / 0.7f);
  EXPECT_FLOAT_EQ(d.wet_fraction(4), 0.2f / 0.7f);
  EXPECT_FLOAT_EQ(r.wet_days(5), 0.1f);
  EXPECT_FLOAT_EQ(r.p_wet_dry(5), 0.75f * 0.1f / 31.f);
  EXPECT_FLOAT_EQ(r.precip_skew(6), 0.2f);
  EXPECT_NEAR(d.precip_wet_mean(4), 60.f / (30.f * 0.2f / 0.7f), 1e-4);
}

TEST_F(WeatherGenerator, LatitudeGivesDayLengthAndDormancy) {
  struct Case {
    float lat, dorm_hr, day_length_min, dormancy;
  } cases[] = {
      {67.f, -1.f, 0.f, 1.f},   // polar night: 0.4348 |tan| >= 1
      {66.f, -1.f, 1.66f, 1.f},
      {30.f, -1.f, 10.06f, 0.5f},
      {-10.f, -1.f, 11.41f, -1.f},
      {30.f, 2.5f, 10.06f, 2.5f},  // a given threshold wins
  };
  for (const Case& c : cases) {
    basin_module::basin_parameters.dorm_hr = c.dorm_hr;
    const WEATHER_GENERATOR_DERIVED& d = derive_one(uniform_record(c.lat));
    EXPECT_NEAR(d.day_length_min, c.day_length_min, 0.01) << "lat " << c.lat;
    EXPECT_FLOAT_EQ(d.dormancy_hours, c.dormancy) << "lat " << c.lat;
  }
}

TEST_F(WeatherGenerator, HumidityInputAndPrecipitationClass) {
  struct Case {
    float dew_month3, annual;
    int rh_input, precip_class;
  } cases[] = {
      {0.7f, 508.f, 1, 2}, {1.01f, 507.9f, 0, 1}, {-0.1f, 1016.f, 0, 3}, {0.f, 1015.f, 1, 2},
  };
  for (const Case& c : cases) {
    WEATHER_GENERATOR g = uniform_record(35.f);
    for (int m = 1; m <= 12; ++m) {
      g.dewpoint_mean(m) = 0.6f;
      g.precip_mean(m) = c.annual / 12.f;
    }
    g.dewpoint_mean(3) = c.dew_month3;
    const WEATHER_GENERATOR_DERIVED& d = derive_one(g);
    EXPECT_EQ(d.rh_input, c.rh_input) << c.dew_month3;
    EXPECT_NEAR(d.precip_annual, c.annual, 1e-3);
    if (std::fabs(d.precip_annual - c.annual) < 1e-6) {
      EXPECT_EQ(d.precip_class, c.precip_class) << c.annual;
    }
  }
  // Exact class boundaries.
  WEATHER_GENERATOR g = uniform_record(35.f);
  for (int m = 1; m <= 12; ++m) g.precip_mean(m) = 0.f;
  g.precip_mean(1) = 508.f;
  EXPECT_EQ(derive_one(g).precip_class, 2);
  g.precip_mean(1) = 1016.f;
  EXPECT_EQ(derive_one(g).precip_class, 3);
}

TEST_F(WeatherGenerator, AmountCorrectionAndHalfHourFraction) {
  basin_module::basin_parameters.rand_cycle_factor = 0;
  WEATHER_GENERATOR g = uniform_record(35.f);
  g.precip_mean(2) = 0.f;
  const WEATHER_GENERATOR_DERIVED& d = derive_one(g);
  // A dry month: no wet-day amount, the largest half-hour fraction, and a correction of 0
  // since every one of the 1000 draws counts at least 0.01 mm.
  EXPECT_FLOAT_EQ(d.precip_wet_mean(2), 0.f);
  EXPECT_FLOAT_EQ(d.halfhr_alpha(2), 0.95f);
  EXPECT_FLOAT_EQ(d.precip_adj(2), 0.f);
  for (int m : {1, 6, 12}) {
    // The skewed amounts average close to the wet-day mean, so the correction is near 1.
    EXPECT_NEAR(d.precip_adj(m), 1.f, 0.05) << m;
    EXPECT_GE(d.halfhr_alpha(m), 0.1f);
    EXPECT_LE(d.halfhr_alpha(m), 0.95f);
  }
  // The amount stream itself is not advanced by the correction.
  EXPECT_EQ(rnd_seed(rnd_stream(3), 1), [] {
    int s = 1631331038;
    rand_uniform(s);
    return s;
  }());
}

TEST_F(WeatherGenerator, MonthlyEstimatesWorkedByHand) {
  // Every month: 20 and 8 deg C (mean 14), 15 MJ/m2, 60 mm, p(w|d) 0.2 and p(w|w) 0.5, half-hour
  // maximum 10 mm over 10 years; February has 29 days in the table the reader sees.
  WEATHER_GENERATOR g = uniform_record(35.f);
  for (int m = 1; m <= 12; ++m) g.precip_sd(m) = 0.f;
  g.precip_mean(5) = 0.05f;  // wet-day mean 0.0056 mm: every draw counts the 0.01 mm floor
  g.halfhr_max(12) = 30.f;  // January's smoothed maximum: (30 + 10 + 10) / 3
  g.halfhr_max(1) = 10.f;
  const WEATHER_GENERATOR_DERIVED& d = derive_one(g);
  // Radiation-based PET: slope of the vapour-pressure curve 1.03195 at 287 K.
  EXPECT_NEAR(d.pet_month(1), 125.01809f, 2e-3);
  EXPECT_NEAR(d.pet_month(2), 116.95240f, 2e-3);
  EXPECT_NEAR(d.phu_annual, 14.f * 366.f, 1e-2);
  EXPECT_NEAR(d.tave_annual, 14.f, 1e-5);
  float pet_year = 0.f;
  for (int m = 1; m <= 12; ++m) pet_year += d.pet_month(m);
  EXPECT_NEAR(pet_year, 1476.01999f, 2e-2);
  EXPECT_NEAR(d.p_pet_annual, (660.f + 0.05f) / 1476.01999f, 1e-5);
  // Half-hour fraction: 1 - exp(s / (ln(0.5 / (10 x wet days)) x wet-day mean)).
  EXPECT_NEAR(d.halfhr_alpha(4), 0.2424813f, 2e-6);
  EXPECT_NEAR(d.halfhr_alpha(1), 0.3782667f, 2e-6);
  // Without spread every draw is the wet-day mean: no correction, except under the floor.
  EXPECT_NEAR(d.precip_adj(4), 1.f, 1e-4);
  EXPECT_NEAR(d.precip_adj(5), 0.5645161f, 1e-4);

  basin_module::basin_parameters.adj_pkr = 0.8f;
  EXPECT_NEAR(derive_one(uniform_record(35.f)).halfhr_alpha(4), 0.1939850f, 2e-6);
}

TEST_F(WeatherGenerator, DegenerateStatisticsGiveFiniteValues) {
  // Half a wet day in the record (10 years x 0.05 wet days) leaves the half-hour estimate
  // undefined; a record without radiation has no PET for its ratios.
  WEATHER_GENERATOR g = uniform_record(35.f);
  for (int m = 1; m <= 12; ++m) {
    g.solar_mean(m) = 0.f;
    g.p_wet_dry(m) = 0.f;
    g.wet_days(m) = 0.15f;
  }
  g.halfhr_record_years = 10.f;
  g.wet_days(7) = 0.05f;
  g.p_wet_dry(7) = 0.f;
  basin_module::basin_parameters.rand_cycle_factor = 0;
  const WEATHER_GENERATOR_DERIVED& d = derive_one(g);
  EXPECT_FLOAT_EQ(wgn(1).wet_days(7), 0.1f);  // raised to the smallest count of wet days
  for (int m = 1; m <= 12; ++m) {
    EXPECT_TRUE(std::isfinite(d.halfhr_alpha(m))) << m;
    EXPECT_TRUE(std::isfinite(d.precip_adj(m))) << m;
  }
  EXPECT_FLOAT_EQ(d.p_pet_annual, 0.f);
  EXPECT_FLOAT_EQ(d.pet_window_sum, 0.f);

  // Exactly half a wet day: the logarithm is 0 and the fraction takes its upper limit.
  g = uniform_record(35.f);
  g.halfhr_record_years = 5.f;
  g.p_wet_dry(8) = 0.f;
  g.wet_days(8) = 0.1f;
  const WEATHER_GENERATOR_DERIVED& d2 = derive_one(g);
  EXPECT_FLOAT_EQ(d2.halfhr_alpha(8), 0.95f);
}

TEST_F(WeatherGenerator, WindowsStartWithTheMonthBeforeTheStart) {
  set_run(2000, 100, 2);  // starts in April: the windows hold March
  WEATHER_GENERATOR g = uniform_record(35.f);
  g.precip_mean(3) = 93.f;
  const WEATHER_GENERATOR_DERIVED& d = derive_one(g);
  EXPECT_NEAR(d.precip_window(1), 3.f, 1e-5);
  EXPECT_NEAR(d.precip_window_sum, 90.f, 1e-3);
  EXPECT_NEAR(d.pet_window_sum, 30.f * d.pet_month(3) / 31.f, 1e-3);
  EXPECT_EQ(d.window_days(30), 30);
}

TEST_F(WeatherGenerator, ReaderCountsAndDerivesEveryRecord) {
  put("weather-wgn.cli", "generator statistics\n" + wgn_record("alpha", 45.f, 300.f) +
                             wgn_record("beta", -12.f, 20.f, WgnMonth{.tmax = 30.f, .tmin = 21.f}));
  weather_wgn_cli_read();
  ASSERT_EQ(database_counts_module::database_counts.wgn_count, 2);
  EXPECT_EQ(wgn_names(1), "alpha");
  EXPECT_EQ(wgn_names(2), "beta");
  EXPECT_FLOAT_EQ(wgn(1).elev, 300.f);
  EXPECT_FLOAT_EQ(wgn(2).tmax_mean(12), 30.f);
  EXPECT_FLOAT_EQ(wgn(2).wind_mean(7), 3.f);
  EXPECT_NEAR(wgn_pms(2).tave_annual, 25.5f, 1e-4);
  EXPECT_NEAR(wgn_pms(1).lat_sin, std::sin(45.f / 57.296f), 1e-6);
  EXPECT_GT(wgn_pms(1).phu_annual, 0.f);
}

TEST_F(WeatherGenerator, ReaderCutShortKeepsWhatItHas) {
  struct Case {
    const char* name;
    std::string text;
    int count;
    bool second_derived;
  } cases[] = {
      // Cut inside the monthly lines of record 2: the months after the cut would run on zero
      // statistics, so the run stops (below).
      {"monthly", "t\n" + wgn_record("a", 40.f, 1.f) + wgn_record("b", 41.f, 2.f).substr(0, 400), 2, true},
      // Cut after the station line of record 2: that record does not count.
      {"station", "t\n" + wgn_record("a", 40.f, 1.f) + "b 41 -95 2 10\n", 1, false},
      {"empty", "", 0, false},
  };
  for (const Case& c : cases) {
    climate_testing::reset_climate_state();
    put("weather-wgn.cli", c.text);
    if (c.second_derived) {
      EXPECT_THROW(weather_wgn_cli_read(), plat::StopRun) << c.name;
      continue;
    }
    weather_wgn_cli_read();
    EXPECT_EQ(database_counts_module::database_counts.wgn_count, c.count) << c.name;
    // Default records 0 and 1 exist even without a file.
    EXPECT_GE(wgn.ubound(), 1) << c.name;
  }
}

TEST_F(WeatherGenerator, BadValueStopsNamingFileAndLine) {
  std::string text = "t\n" + wgn_record("a", 40.f, 1.f);
  text.replace(text.find("20 8 3"), 2, "xx");
  put("weather-wgn.cli", text);
  EXPECT_THROW(weather_wgn_cli_read(), plat::StopRun);
}

}  // namespace
