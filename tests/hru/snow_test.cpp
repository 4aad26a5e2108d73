// Snowfall, pack temperature and melt with the seasonal melt factor and the snow-cover curve.
#include <gtest/gtest.h>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/snow.h"
#include "hru_support.h"
#include "platform/numeric_routines.h"

namespace {

// An HRU with the default snow record and its cover curve through (0.5, 0.5) and (0.95, 0.95).
hru_module::HRU_RECORD snow_hru(float sno_mm, float sno_tmp) {
  hru_module::HRU_RECORD h;
  scurve_coefficients(0.5f, 0.95f, h.snocov_50, 0.95f, h.snocov_coef1, h.snocov_coef2);
  h.sno_mm = sno_mm;
  h.sno_tmp = sno_tmp;
  return h;
}

struct SnowCase {
  const char* what;
  float sno, tmp, tave, tmax;
  int jday;
  float pnet;
  // expected
  float sno_after, tmp_after, pnet_after, snofall, melt;
};

TEST(Snow, FallPackTemperatureAndMelt) {
  const SnowCase cases[] = {
      {"snow at exactly the snowfall temperature, melting the same day on day 81 (factor 2.5)", 0.f, 0.f, 0.f, 3.f,
       81, 10.f, 9.18966f, 0.f, 0.81034f, 10.f, 0.81034f},
      {"cold day: all to the pack, no melt", 100.f, -5.f, -3.f, -1.f, 1, 5.f, 105.f, -3.4f, 0.f, 5.f, 0.f},
      {"pack above full cover near the solstice", 30.f, 2.f, 4.f, 8.f, 172, 0.f, 6.1501f, 3.6f, 23.8499f, 0.f,
       23.8499f},
      {"1 mm pack covers 4 % of snocov_max", 1.f, 0.f, 2.f, 10.f, 81, 2.f, 0.900047f, 1.6f, 2.09995f, 0.f,
       0.0999528f},
      {"a warm day empties the pack to exactly 0", 30.f, 10.f, 12.f, 20.f, 172, 0.f, 0.f, 11.6f, 30.f, 0.f, 30.f},
      {"no pack: nothing melts", 0.f, 0.f, 5.f, 10.f, 100, 3.f, 0.f, 4.f, 3.f, 0.f, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = snow_hru(c.sno, c.tmp);
    plat::Array1<float> steps(1, 1, c.pnet);
    float pnet = c.pnet, snofall = -1.f, melt = -1.f;
    snow_hru_day(h, c.tave, c.tmax, c.jday, 1, steps, pnet, snofall, melt);
    EXPECT_NEAR(h.sno_mm, c.sno_after, 1e-4f);
    EXPECT_NEAR(h.sno_tmp, c.tmp_after, 1e-5f);
    EXPECT_NEAR(pnet, c.pnet_after, 1e-4f);
    EXPECT_NEAR(snofall, c.snofall, 1e-6f);
    EXPECT_NEAR(melt, c.melt, 1e-4f);
    // The pack's water balance closes: before + snowfall = after + melt.
    EXPECT_NEAR(c.sno + snofall, h.sno_mm + melt, 1e-4f);
    EXPECT_LE(melt, c.sno + snofall);
  }
}

TEST(Snow, StepSeriesClearedOnSnowDayAndGivenEqualMeltShares) {
  auto h = snow_hru(30.f, 10.f);
  plat::Array1<float> steps(1, 4, 2.5f);
  float pnet = 10.f, snofall = 0.f, melt = 0.f;
  snow_hru_day(h, -1.f, 20.f, 172, 4, steps, pnet, snofall, melt);
  ASSERT_GT(melt, 0.f);
  float sum = 0.f;
  for (const float s : steps) {
    EXPECT_FLOAT_EQ(s, melt / 4.f);
    sum += s;
  }
  EXPECT_NEAR(sum, pnet, 1e-4f);
}

// Two HRUs in turn on a day of -5 deg C (at most -2, no melt), each in a day record of its own,
// while the module's index names HRU 1: each day's precipitation (10 mm, 4 mm) falls as snow on
// its own HRU's pack (0 -> 10 mm, 25 -> 29 mm), whose temperature moves by the lag of 0.8 toward
// the air's: 0.2 x 0 + 0.8 x -5 = -4 and 0.2 x -10 + 0.8 x -5 = -6 deg C.
TEST(Snow, TwoHrusInTurnEachTakeTheirOwnSnowfall) {
  hru_test::make_hrus(2);
  time_module::sim_time.jday = 20;
  time_module::sim_time.step = 1;
  hru_module::hru(1).sno_mm = 0.f;
  hru_module::hru(1).sno_tmp = 0.f;
  hru_module::hru(2).sno_mm = 25.f;
  hru_module::hru(2).sno_tmp = -10.f;
  const float precip[2] = {10.f, 4.f};
  for (int j = 1; j <= 2; ++j) {
    hru_module::HRU_DAY day{};
    hru_module::hru_day_begin(day, j, precip[j - 1]);
    day.w.tave = -5.f;
    day.w.tmax = -2.f;
    snow_step(day);
    EXPECT_FLOAT_EQ(day.snofall, precip[j - 1]) << j;
    EXPECT_FLOAT_EQ(day.precip_net, 0.f) << j;
  }
  EXPECT_FLOAT_EQ(hru_module::hru(1).sno_mm, 10.f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).sno_mm, 29.f);
  EXPECT_FLOAT_EQ(hru_module::hru(1).sno_tmp, -4.f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).sno_tmp, -6.f);
}

TEST(Snow, PackTemperatureBelongsToEachHru) {
  // A warm HRU computed between two days of a cold one leaves the cold pack's temperature alone.
  auto cold = snow_hru(50.f, -10.f);
  auto warm = snow_hru(50.f, 15.f);
  plat::Array1<float> steps(1, 1, 0.f);
  float pnet = 0.f, sf = 0.f, ml = 0.f;
  snow_hru_day(cold, -10.f, -5.f, 20, 1, steps, pnet, sf, ml);
  snow_hru_day(warm, 15.f, 20.f, 20, 1, steps, pnet, sf, ml);
  EXPECT_FLOAT_EQ(cold.sno_tmp, -10.f);
  EXPECT_FLOAT_EQ(warm.sno_tmp, 15.f);
}

}  // namespace
