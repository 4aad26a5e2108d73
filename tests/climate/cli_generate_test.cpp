// The generator routines of one day, each against values worked out by hand from its formula
// with known seeds: which stream every draw takes, in which order, and the constants.
#include "climate/cli_generate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "climate/climate_module.h"
#include "climate/climate_support.h"
#include "climate/weather_wgn.h"
#include "platform/numeric_routines.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"

namespace {

using namespace climate_module;
using climate_testing::ClimateTest;

// The stream map of a run with the default cycle factor of 5.
constexpr int kDefaultStreams[9] = {2, 7, 3, 8, 1, 9, 5, 6, 4};

class GeneratorDay : public ClimateTest {
 protected:
  void SetUp() override {
    ClimateTest::SetUp();
    prepare();
  }
  // A fresh generator record 1 with known seeds, and station 1 drawing from it.
  static void prepare() {
    climate_testing::reset_climate_state();
    set_run(2000, 1, 1);  // January
    database_counts_module::database_counts.wgn_count = 1;
    cli_wgn_allocate(1);
    rnd_stream.allocate(1, 9);
    for (int k = 1; k <= 9; ++k) rnd_stream(k) = kDefaultStreams[k - 1];
    // Seed row r holds 100000 r + 7, so that a draw on a wrong row shows.
    for (int r = 1; r <= 10; ++r) rnd_seed(r, 1) = 100000 * r + 7;
    database_counts_module::database_counts.weather_sta_count = 1;
    wst.allocate(0, 1);
    wst(1).gage_ix.wgn = 1;
    iwst = 1;
  }
  // Seed of row r after n draws from its starting value.
  static int advanced(int r, int n) {
    int s = 100000 * r + 7;
    for (int i = 0; i < n; ++i) rand_uniform(s);
    return s;
  }
  static WEATHER_DAILY& w() { return wst(1).weather; }
};

TEST_F(GeneratorDay, WetOrDryNextDayAndItsAmount) {
  // Stream 1 (row 2) gives u = 0.5653287 first. Stream 3 (row 3) gives 0.3479656, which with
  // the stored 0.3 makes the normal deviate z = -0.8959775; with skew 1.5 (k = 0.25), a wet-day
  // mean of 8 mm, sd 6 mm and correction 0.97: (8 + 6 x 2 / 1.5 x (((z - k) k + 1)^3 - 1)) x 0.97.
  const float u = [] {
    int s = 200007;
    return rand_uniform(s);
  }();
  ASSERT_NEAR(u, 0.5653287f, 1e-6);
  struct Case {
    const char* name;
    const char* state;
    float p_wet_dry, p_wet_wet, wet_mean;
    float expected;  // precip_next; 0 for a dry day
  } cases[] = {
      {"dry yesterday, u equal to p: wet", "dry", u, 0.f, 8.f, 2.8187329f},
      {"dry yesterday, u just above p: dry", "dry", std::nextafter(u, 0.f), 1.f, 8.f, 0.f},
      {"wet yesterday takes the wet-wet probability", "wet", 0.f, u, 8.f, 2.8187329f},
      {"wet yesterday, u above it", "wet", 1.f, 0.5f, 8.f, 0.f},
      {"a tiny amount is raised to 0.1 mm", "dry", 1.f, 1.f, 0.2f, 0.1f},
  };
  for (const Case& c : cases) {
    prepare();
    WEATHER_GENERATOR& g = wgn(1);
    g.p_wet_dry(1) = c.p_wet_dry;
    g.p_wet_wet(1) = c.p_wet_wet;
    g.precip_sd(1) = 6.f;
    g.precip_skew(1) = 1.5f;
    g.p_wet_dry(2) = 0.f;  // the next day's month is not consulted
    wgn_pms(1).precip_wet_mean(1) = c.wet_mean;
    wgn_pms(1).precip_adj(1) = 0.97f;
    unif_prev_pcp(1) = 0.3f;
    w().wet_dry = c.state;
    w().precip_next = -1.f;
    cli_pcp_generate(1);
    EXPECT_NEAR(w().precip_next, c.expected, 2e-5f) << c.name;
    EXPECT_EQ(rnd_seed(2, 1), advanced(2, 1)) << c.name;
    const bool wet = c.expected > 0.f;
    // The amount stream is drawn on wet days only, and its deviate is kept for the next pairing.
    EXPECT_EQ(rnd_seed(3, 1), advanced(3, wet ? 1 : 0)) << c.name;
    EXPECT_NEAR(unif_prev_pcp(1), wet ? 0.3479656f : 0.3f, 1e-7) << c.name;
    for (int r : {1, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(rnd_seed(r, 1), advanced(r, 0)) << c.name << " row " << r;
  }
}

TEST_F(GeneratorDay, TemperatureResidualsFollowTheirMatrix) {
  // Streams 8, 9 and 2 (rows 6, 4 and 7) give 0.6958764, 0.1306025 and 0.4785133 first.
  struct Case {
    float r1, r2, r3;     // residuals of the previous day
    float p1, p2, p3;     // stored uniforms of the three streams
    float e1, e2, e3;     // normal deviates
    float n1, n2, n3;     // new residuals, limited to -1..1
  } cases[] = {
      {0.4f, -0.3f, 0.2f, 0.6f, 0.25f, 0.8f, -0.3371438f, 1.1352426f, -0.6619684f, -0.0627093f, 0.5525664f,
       -0.9871564f},
      // 1.793 and -3.861 before the limits.
      {1.f, 1.f, -1.f, 0.01f, 0.01f, 0.01f, -1.0122824f, 2.0691111f, -3.0072389f, -0.1355925f, 1.f, -1.f},
  };
  for (const Case& c : cases) {
    prepare();
    weather_residual(1, 1) = c.r1;
    weather_residual(2, 1) = c.r2;
    weather_residual(3, 1) = c.r3;
    unif_prev_res1(1) = c.p1;
    unif_prev_res2(1) = c.p2;
    unif_prev_res3(1) = c.p3;
    cli_tmp_residuals(1);
    EXPECT_NEAR(weather_residual(1, 1), c.n1, 2e-6) << c.r1;
    EXPECT_NEAR(weather_residual(2, 1), c.n2, 2e-6) << c.r1;
    EXPECT_NEAR(weather_residual(3, 1), c.n3, 2e-6) << c.r1;
    EXPECT_NEAR(unif_prev_res1(1), 0.6958764f, 1e-7);
    EXPECT_NEAR(unif_prev_res2(1), 0.1306025f, 1e-7);
    EXPECT_NEAR(unif_prev_res3(1), 0.4785133f, 1e-7);
    for (int r : {6, 4, 7}) EXPECT_EQ(rnd_seed(r, 1), advanced(r, 1)) << r;
    for (int r : {1, 2, 3, 5, 8, 9, 10}) EXPECT_EQ(rnd_seed(r, 1), advanced(r, 0)) << r;
    // The deviates behind them: e1 alone drives the first residual.
    EXPECT_NEAR(rand_normal(c.p1, 0.6958764f), c.e1, 2e-6);
    EXPECT_NEAR(rand_normal(c.p2, 0.1306025f), c.e2, 2e-6);
    EXPECT_NEAR(rand_normal(c.p3, 0.4785133f), c.e3, 2e-6);
  }
}

TEST_F(GeneratorDay, TemperaturesFromTheMonthAndTheResiduals) {
  // Means 20 and 8 deg C (amplitude 6), a quarter of the days wet, sd 3 and 2.
  struct Case {
    float precip, r1, r2, tmin_sd;
    float tmax, tmin;
  } cases[] = {
      {0.f, 0.5f, -0.5f, 2.f, 23.f, 7.f},       // 20 + 0.25 x 6 + 3 x 0.5; 8 - 2 x 0.5
      {4.f, 0.5f, -0.5f, 2.f, 17.f, 7.f},       // a wet day is one amplitude cooler
      {0.f, 0.5f, 1.f, 20.f, 23.f, 18.4f},      // 28 above 23: 23 - 0.2 x 23
      {4.f, -1.f, 1.f, 20.f, 12.5f, 10.f},      // 28 above 12.5: 12.5 - 0.2 x 12.5
  };
  for (const Case& c : cases) {
    prepare();
    WEATHER_GENERATOR& g = wgn(1);
    g.tmax_mean(1) = 20.f;
    g.tmin_mean(1) = 8.f;
    g.tmax_sd(1) = 3.f;
    g.tmin_sd(1) = c.tmin_sd;
    wgn_pms(1).wet_fraction(1) = 0.25f;
    weather_residual(1, 1) = c.r1;
    weather_residual(2, 1) = c.r2;
    w().precip = c.precip;
    cli_tmp_generate(1);
    EXPECT_NEAR(w().tmax, c.tmax, 1e-5) << c.precip << " " << c.r1;
    EXPECT_NEAR(w().tmin, c.tmin, 1e-5) << c.precip << " " << c.r1;
  }
  // Below zero the margin is taken from the magnitude.
  prepare();
  wgn(1).tmax_mean(1) = -5.f;
  wgn(1).tmin_mean(1) = -5.f;
  wgn(1).tmin_sd(1) = 10.f;
  weather_residual(2, 1) = 1.f;
  w().precip = 0.f;
  cli_tmp_generate(1);
  EXPECT_FLOAT_EQ(w().tmax, -5.f);
  EXPECT_FLOAT_EQ(w().tmin, -6.f);
}

TEST_F(GeneratorDay, HumidityFromDewPointOrFraction) {
  // Stream 7 (row 5) draws the triangular deviate. Dew point 5 deg C in a month of mean 14
  // deg C: h = 0.5456199; with 0.9 x 0.25 of the days wet the dry-day mean is 0.4137031.
  struct Case {
    int rh_input;
    float dew, precip;
    float rhum;
  } cases[] = {
      {0, 5.f, 0.f, 0.5848088f},
      {0, 5.f, 3.f, 0.99f},      // wet day: 0.1 x 0.4137 + 0.9, then the deviate's upper limit
      {1, 0.2f, 0.f, 0.1801483f},  // (0.2 - 0.225) / 0.775 is below 0.05: half of 0.2
  };
  for (const Case& c : cases) {
    prepare();
    WEATHER_GENERATOR& g = wgn(1);
    g.tmax_mean(1) = 20.f;
    g.tmin_mean(1) = 8.f;
    g.dewpoint_mean(1) = c.dew;
    wgn_pms(1).rh_input = c.rh_input;
    wgn_pms(1).wet_fraction(1) = 0.25f;
    w().precip = c.precip;
    cli_rhum_generate(1);
    EXPECT_NEAR(w().rhum, c.rhum, 2e-6) << c.dew << " " << c.precip;
    EXPECT_EQ(rnd_seed(5, 1), advanced(5, 1));
    for (int r : {1, 2, 3, 4, 6, 7, 8, 9, 10}) EXPECT_EQ(rnd_seed(r, 1), advanced(r, 0)) << r;
  }
}

TEST_F(GeneratorDay, WindAndSolarRadiation) {
  // Stream 5 (row 1) gives u = 0.7826917: 4 x (-ln u)^0.3.
  wgn(1).wind_mean(1) = 4.f;
  wgn(1).solar_mean(1) = 11.5f;
  wgn(1).solar_mean(2) = 99.f;
  cli_wind_generate(1);
  EXPECT_NEAR(w().wind_speed, 2.6231222f, 2e-6);
  EXPECT_EQ(rnd_seed(1, 1), advanced(1, 1));
  cli_solar_generate(1);
  EXPECT_FLOAT_EQ(w().solar, 11.5f);  // the month's mean, no draw
  for (int r = 2; r <= 10; ++r) EXPECT_EQ(rnd_seed(r, 1), advanced(r, 0)) << r;
}

TEST_F(GeneratorDay, DayLengthAndMaximumRadiation) {
  struct Case {
    float lat;
    int jday;
    float day_length, solar_max;
  } cases[] = {
      {45.f, 172, 15.44911f, 33.52570f},
      {-45.f, 172, 8.55077f, 7.73980f},
      {45.f, 355, 8.55012f, 8.25760f},
      {80.f, 172, 24.0f, 35.91288f},  // midnight sun: the hour angle is 3.1416
      {80.f, 355, 0.f, 0.f},          // polar night
  };
  for (const Case& c : cases) {
    prepare();
    wgn(1).lat = c.lat;
    cli_random_seeds();
    cli_wgn_derive(1);
    set_day(2001, c.jday, 2);
    cli_daylength(1);
    EXPECT_NEAR(w().day_length, c.day_length, 2e-4) << c.lat << " day " << c.jday;
    EXPECT_NEAR(w().solar_max, c.solar_max, 2e-4) << c.lat << " day " << c.jday;
  }
  // The wet or dry state of the day goes with it.
  for (float p : {0.f, 0.09f, 0.1f, 5.f}) {
    w().precip = p;
    cli_daylength(1);
    EXPECT_EQ(w().wet_dry, p >= 0.1f ? "wet" : "dry") << p;
  }
}

TEST_F(GeneratorDay, HargreavesEvapotranspiration) {
  struct Case {
    float tmax, tmin, solar_max, pet;
  } cases[] = {
      {30.f, 10.f, 30.f, 5.956228f},
      {10.f, 10.f, 30.f, 0.f},  // no daily range
      {5.f, 10.f, 30.f, 0.f},
      {-18.f, -30.f, 20.f, 0.f},  // -0.484 raised to 0
  };
  for (const Case& c : cases) {
    WEATHER_DAILY d;
    d.tmax = c.tmax;
    d.tmin = c.tmin;
    d.tave = (c.tmax + c.tmin) / 2.f;
    d.solar_max = c.solar_max;
    EXPECT_NEAR(cli_pet_hargreaves(d), c.pet, 2e-5) << c.tmax << " " << c.tmin;
  }
}

TEST_F(GeneratorDay, DefaultCycleFactorOffsetsRecordOneAndShufflesTheStreams) {
  // Worked through the offset seed 64298628 with a factor of 5.
  ASSERT_EQ(basin_module::basin_parameters.rand_cycle_factor, 5);
  database_counts_module::database_counts.wgn_count = 2;
  cli_wgn_allocate(2);
  cli_random_seeds();
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(rnd_stream(k), kDefaultStreams[k - 1]) << k;
  EXPECT_EQ(prob_seed, 18323903);
  // Rows 3, 4, 6 and 7 (streams 3, 9, 8 and 2) have drawn the stored uniforms.
  const int rec1[10] = {1188029800, 141547583,  2042180132, 1458319657, 1609095216,
                        627857681,  1760031936, 1807239251, 18323903,   18323903};
  const int rec2[10] = {748932582, 1985072130, 857034417,  693474878,  366304404,
                        1348233672, 1666814568, 1980520317, 392682216, 392682216};
  for (int r = 1; r <= 10; ++r) {
    EXPECT_EQ(rnd_seed(r, 1), rec1[r - 1]) << "record 1 row " << r;
    EXPECT_EQ(rnd_seed(r, 2), rec2[r - 1]) << "record 2 row " << r;
  }
  EXPECT_NEAR(unif_prev_res3(1), 0.8195788f, 1e-7);
  EXPECT_NEAR(unif_prev_pcp(1), 0.9509642f, 1e-7);
  EXPECT_NEAR(unif_prev_res1(1), 0.2923690f, 1e-7);
  EXPECT_NEAR(unif_prev_res2(1), 0.6790830f, 1e-7);
  EXPECT_NEAR(unif_prev_res3(2), 0.7761710f, 1e-7);
  EXPECT_NEAR(unif_prev_pcp(2), 0.3990878f, 1e-7);
  EXPECT_NEAR(unif_prev_res1(2), 0.6278203f, 1e-7);
  EXPECT_NEAR(unif_prev_res2(2), 0.3229244f, 1e-7);
}

}  // namespace
