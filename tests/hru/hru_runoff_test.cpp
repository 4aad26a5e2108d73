#include <gtest/gtest.h>

#include <cmath>

#include "hru/hru_module.h"
#include "hru/hru_runoff.h"
#include "hru/soil_module.h"
#include "hru_support.h"
#include "input/basin_module.h"
#include "input/urban_septic_db.h"

using namespace hru_module;

namespace {

void one_runoff_hru() { hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}}); }

}  // namespace

TEST(CurveNumberRunoff, HandValuesForSeveralCurveNumbers) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct Case {
    float cn, p, q;
  };
  // S = 25400 / cn - 254; Q = (P - 0.2 S)^2 / (P + 0.8 S).
  const Case cases[] = {{75.0f, 50.0f, 9.287f},  {90.0f, 50.0f, 27.108f},
                        {60.0f, 50.0f, 1.403f},  {75.0f, 16.9f, 0.0f},
                        {98.0f, 20.0f, 14.892f}, {0.0f, 50.0f, 0.0f}};
  for (const auto& c : cases) {
    one_runoff_hru();
    cn_day(1) = c.cn;
    day.precip_net = c.p;
    hru_cn_runoff(day);
    EXPECT_NEAR(surq_gen(1), c.q, 2e-3) << "cn " << c.cn << " p " << c.p;
    EXPECT_TRUE(std::isfinite(surq_gen(1)));
  }
}

TEST(CurveNumberRunoff, UrbanImperviousPartRunsOffAtNinetyEight) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_runoff_hru();
  db_module::urban_db.allocate(0, 1);
  db_module::urban_db(1).dcimp_frac = 0.5f;
  hru(1).urban_db = 1;
  cn_day(1) = 75.0f;
  day.precip_net = 50.0f;
  hru_cn_runoff(day);
  EXPECT_NEAR(surq_gen(1), 26.781f, 2e-3);
}

TEST(CurveNumberOfDay, EmptyProfileFrozenSoilAndUpperBound) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_runoff_hru();
  cn_retention(1) = 200.0f;
  soil_module::soil(1).sw = 0.0f;
  hru_cn_of_day(day);
  EXPECT_NEAR(cn_day(1), 25400.0f / 454.0f, 1e-3);  // dry condition
  soil_module::soil(1).phys(1).tmp = -1.0f;  // one layer: its own temperature
  hru_cn_of_day(day);
  EXPECT_NEAR(cn_day(1), 88.91f, 0.01f);
  cn_retention(1) = 1.0f;
  soil_module::soil(1).phys(1).tmp = 5.0f;
  hru_cn_of_day(day);
  EXPECT_NEAR(cn_day(1), 98.83f, 0.01f);
}

TEST(GreenAmptRunoff, TwoStepDayHandValue) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // ksat 10 mm/h and cn 75 give Ke = 15.331 mm/h; 12-hour steps take in X = 183.98 mm; half of
  // field capacity gives dthet = 0.19 and with a suction of 100 mm psidt = 19 mm. The 10 mm of
  // step 1 infiltrate (dry start); step 2 (600 mm, 50 mm/h above the rate 44.46 mm/h) solves
  // F = 10 + X + 19 ln((F + 19) / 29) = 235.22 mm and leaves 610 - 235.22 = 374.78 mm.
  hru_test_setup(1, 10.0f, {{300.0f, 100.0f, 150.0f, 50.0f, 10.0f}}, 2);
  hru_module::hru_day_begin(day, 1, 0.0f);
  basin_module::basin_codes.subdaily_runoff = 1;
  cn_day(1) = 75.0f;
  wfsh(1) = 100.0f;
  day.w.precip_steps.allocate(1, 2);
  day.w.precip_steps(1) = 10.0f;
  day.w.precip_steps(2) = 600.0f;
  day.precip_net = 610.0f;
  hru_cn_runoff(day);
  EXPECT_FLOAT_EQ(surq_step(1, 1), 0.0f);
  EXPECT_NEAR(surq_step(1, 2), 374.78f, 0.02f);
  EXPECT_NEAR(surq_gen(1), 374.78f, 0.02f);
  EXPECT_EQ(ga_wet_start(1), 1);
  EXPECT_NEAR(ga_last_rate(1), 15.331f * (1.0f + 19.0f / 10.0f), 0.01f);
}

TEST(GreenAmptRunoff, NoSuctionTermStaysFinite) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // Porosity 0 gives no moisture deficit: the logarithm drops out and the soil takes in its
  // conductivity's share of each step.
  hru_test_setup(1, 10.0f, {{300.0f, 100.0f, 150.0f, 50.0f, 1.0f}}, 2);
  hru_module::hru_day_begin(day, 1, 0.0f);
  soil_module::soil(1).phys(1).por = 0.0f;
  basin_module::basin_codes.subdaily_runoff = 1;
  cn_day(1) = 90.0f;
  wfsh(1) = 100.0f;
  ga_wet_start(1) = 1;
  ga_last_rate(1) = 0.0f;
  day.w.precip_steps.allocate(1, 2);
  day.w.precip_steps(1) = 30.0f;
  day.w.precip_steps(2) = 30.0f;
  hru_cn_runoff(day);
  // Ke = 1.914 mm/h, 22.97 mm per 12-hour step.
  EXPECT_TRUE(std::isfinite(surq_gen(1)));
  EXPECT_NEAR(surq_gen(1), 60.0f - 2.0f * 22.963f, 0.05f);
}

TEST(PeakRateAndErosivity, HandValues) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 100.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  tconc(1) = 2.0f;
  day.surq_out = 20.0f;
  hru_peak_rate(day);
  EXPECT_NEAR(day.peak_r, 2.0842f, 1e-3);
  tconc(1) = 0.0f;
  hru_peak_rate(day);
  EXPECT_EQ(day.peak_r, 0.0f);

  day.w.precip = 30.0f;
  day.w.halfhr_frac = 0.3f;
  hru_rain_erosivity(day);
  EXPECT_NEAR(day.ei_day, 10.841f, 2e-3);
  day.ei_day = 0.0f;
  day.w.halfhr_frac = 1.0f;  // undefined logarithm: no erosivity
  hru_rain_erosivity(day);
  EXPECT_EQ(day.ei_day, 0.0f);
}

TEST(SubdailyDetachment, TextureRulesInOrder) {
  struct Case {
    float clay, silt, coef;
  };
  const Case cases[] = {{45.0f, 25.0f, 2.0f}, {30.0f, 50.0f, 1.7f}, {5.0f, 85.0f, 1.2f},
                        {5.0f, 10.0f, 3.0f},  {3.0f, 2.0f, 1.9f},   {20.0f, 40.0f, 2.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(texture_detach_coef(c.clay, c.silt), c.coef) << c.clay << " " << c.silt;
}

TEST(SubdailyDetachment, SplashAndFlowByStep) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // Two 12-hour steps on 0.1 km2 of a 20 % clay, 40 % silt soil (coefficient 2.0): 30 mm in the
  // first step is 2.5 mm/h, kinetic energy 8.95 + 8.44 log10(2.5); under 0.5 mm of runoff the
  // splash is 12.3086 x 30 / 43200 x 0.001 x 0.1 x 2 t. The second step has no rain and no runoff.
  hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}}, 2);
  hru_module::hru_day_begin(day, 1, 0.0f);
  auto& s = soil_module::soil(1);
  s.phys(1).clay = 20.0f;
  s.phys(1).silt = 40.0f;
  s.ly(1).usle_k = 0.3f;
  hru(1).km = 0.1f;
  hru(1).slope = 0.05f;
  basin_module::basin_codes.subdaily_runoff = 1;
  day.w.precip_steps.allocate(1, 2);
  day.w.precip_steps(1) = 30.0f;
  surq_gen_step(1, 1) = 0.5f;
  hru_detach_subdaily(day);
  EXPECT_NEAR(sed_step(1, 1), 1.70953e-6f, 1e-10f);
  EXPECT_EQ(sed_step(1, 2), 0.0f);
  // Runoff too deep for splash (above 0.564 x 2.5^0.182 = 0.666 mm) and flow detachment on:
  // 11.02 x 0.3 x 0.8 (bare soil) x (9807 x 0.05 x 0.7 / 1000) x 16.667 x 0.1 x 720.
  basin_module::basin_parameters.rill_erod_mult = 1.0f;
  basin_module::basin_parameters.rill_erod_adj = 1.0f;
  basin_module::basin_parameters.rill_shear_exp = 1.0f;
  surq_gen_step(1, 1) = 0.7f;
  hru_detach_subdaily(day);
  EXPECT_NEAR(sed_step(1, 1), 778.142f * 0.7f / 0.5f, 0.05f);
  // Daily runs leave the steps alone.
  basin_module::basin_codes.subdaily_runoff = 0;
  sed_step(1, 1) = 0.0f;
  hru_detach_subdaily(day);
  EXPECT_EQ(sed_step(1, 1), 0.0f);
}
