// Sub-daily unit-hydrograph ordinates of both shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/unit_hydrograph.h"
#include "input/basin_module.h"

namespace {

plat::Array2<float> ordinates(int shape, float tc, float alpha = 1.f) {
  reset_all_modules();
  time_module::sim_time.step = 24;
  time_module::sim_time.dtm = 60.f;
  basin_module::basin_codes.unit_hyd_shape = shape;
  basin_module::basin_parameters.uh_gamma_alpha = alpha;
  plat::Array2<float> uh;
  uh.allocate(1, 3, 1, 24, 9.f);
  unit_hydrograph_init(tc, uh);
  return uh;
}

float day_sum(const plat::Array2<float>& uh, int day) {
  float s = 0.f;
  for (int k = 1; k <= 24; ++k) s += uh(day, k);
  return s;
}

}  // namespace

TEST(UnitHydrograph, OrdinatesSumToOne) {
  struct Case {
    int shape;
    float tc, alpha;
  };
  const Case cases[] = {{0, 0.f, 1.f}, {0, 10.f, 1.f}, {0, 100.f, 1.f}, {1, 10.f, 1.f}, {1, 10.f, 50.f}, {1, 2.f, 0.f}, {7, 10.f, 1.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape * 1000 + c.tc + c.alpha / 1000.f);
    const auto uh = ordinates(c.shape, c.tc, c.alpha);
    EXPECT_NEAR(day_sum(uh, 1) + day_sum(uh, 2), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(day_sum(uh, 3), 0.f);  // days past the second stay empty
    for (int d = 1; d <= 2; ++d)
      for (int k = 1; k <= 24; ++k) EXPECT_TRUE(std::isfinite(uh(d, k)) && uh(d, k) >= 0.f);
  }
}

TEST(UnitHydrograph, TriangleMassLiesWithinTheTimeBase) {
  // No concentration time: a half-hour base falls inside the first hour.
  auto uh = ordinates(0, 0.f);
  EXPECT_NEAR(uh(1, 1), 1.f, 1e-6f);
  // 10 h: base 6.5 h, peak at 2.4375 h; the first hour holds 1 / (tp tb) of the mass.
  uh = ordinates(0, 10.f);
  EXPECT_NEAR(uh(1, 1), 1.f / (2.4375f * 6.5f), 1e-3f);
  for (int k = 8; k <= 24; ++k) EXPECT_FLOAT_EQ(uh(1, k), 0.f);
  EXPECT_FLOAT_EQ(day_sum(uh, 2), 0.f);
  // A base past 48 h is capped at two days, both of which receive mass.
  uh = ordinates(0, 100.f);
  EXPECT_GT(day_sum(uh, 2), 0.f);
  EXPECT_GT(uh(2, 23), 0.f);
}

TEST(UnitHydrograph, SteepGammaEndsTheFirstDayAfterOneStep) {
  const auto uh = ordinates(1, 10.f, 50.f);
  for (int k = 2; k <= 24; ++k) EXPECT_FLOAT_EQ(uh(1, k), 0.f);
  EXPECT_GT(day_sum(uh, 2), 0.99f);
}
