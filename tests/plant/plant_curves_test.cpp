// Hand-computed values of the plant curves: nutrient and temperature stress, heat units to
// maturity, the harvest index, the root distribution and the slope-length factor.
#include <gtest/gtest.h>

#include <cmath>

#include "control/time_module.h"
#include "hru/hru_init_factors.h"
#include "hru/hru_module.h"
#include "input/landuse_db.h"
#include "input/urban_septic_db.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_growth.h"
#include "plant/plant_init.h"
#include "plant/plant_module.h"
#include "plant/plant_phenology.h"
#include "plant/plant_uptake.h"
#include "plant_test_support.h"
#include "platform/numeric_routines.h"
#include "support/fp_mode_guard.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace {

TEST(PlantCurves, NutrientStressCurve) {
  struct Case {
    float actual, optimal, stress;
  };
  // s = 200 (x / (y + 1e-4) - 0.5): 0 at half the optimum, the S-curve between, 1 from s = 99.
  const float s75 = 200.f * (75.f / 100.0001f - 0.5f);
  const Case cases[] = {
      {0.f, 0.f, 1.f},        // no optimum: no stress
      {50.f, 100.f, 0.f},     // half the optimum: full stress
      {30.f, 100.f, 0.f},
      {75.f, 100.f, s75 / (s75 + std::exp(3.535f - 0.02597f * s75))},
      {100.f, 100.f, 1.f},    // s = 99.98
  };
  for (const auto& c : cases) {
    float f = -1.f;
    nutrient_stress_curve(c.actual, c.optimal, f);
    EXPECT_NEAR(f, c.stress, 1e-5f) << c.actual << " of " << c.optimal;
  }
}

TEST(PlantCurves, CardinalTemperatureAndTemperatureStress) {
  EXPECT_NEAR(cardinal_temp_factor(-5.f), 0.f, 1e-6f);
  EXPECT_NEAR(cardinal_temp_factor(35.f), 1.f, 1e-3f);
  EXPECT_NEAR(cardinal_temp_factor(50.f), 0.f, 1e-6f);
  EXPECT_NEAR(cardinal_temp_factor(15.f), std::pow(20.f, 2.6667f) * 35.f / 280705.78f, 1e-4f);

  struct Case {
    float tave, topt, tb, stress;
  };
  const Case cases[] = {
      {8.f, 25.f, 8.f, 0.f},                                   // at the base temperature
      {25.f, 25.f, 8.f, 1.f},                                  // at the optimum
      {16.5f, 25.f, 8.f, std::sin(1.5707f * 0.5f)},            // half way
      {42.f, 25.f, 8.f, 0.f},                                  // r = 2
      {50.f, 25.f, 8.f, 0.f},                                  // r = 2.47: no rise of the sine
      {60.f, 25.f, 8.f, 0.f},                                  // r = 3.06
      {20.f, 10.f, 10.f, 1.f},                                 // optimum at the base: warm is fine
      {5.f, 10.f, 10.f, 0.f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(plant_temp_stress_factor(c.tave, c.topt, c.tb), c.stress, 1e-5f) << c.tave;
}

TEST(PlantCurves, HeatUnitsToMaturity) {
  time_module::ndays = time_module::ndays_noleap;
  // A year whose months average 5, 10, ... deg C over 30.
  float tm[12];
  for (int m = 0; m < 12; ++m) tm[m] = m < 6 ? 5.f * (m + 1) : 5.f * (12 - m);
  float year = 0.f;
  const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 0; m < 12; ++m) year += len[m] * std::fmax(0.f, tm[m] - 10.f);
  EXPECT_NEAR(heat_units_to_maturity(tm, 0, 0, 10.f), 0.95f * year, 1e-2f);
  EXPECT_EQ(heat_units_to_maturity(tm, 100, -1, 10.f), 0.f);
  // 61 days from 1 June: June and July at 30 deg C.
  EXPECT_NEAR(heat_units_to_maturity(tm, 152, 60, 10.f), 20.f * 30 + 20.f * 31, 1e-3f);
  // From 1 December over 62 days: December at 5 deg C, then January past the year's end.
  EXPECT_NEAR(heat_units_to_maturity(tm, 335, 61, 0.f), 5.f * 62, 1e-3f);
  // Planting: 15 percent of the year's positive temperature sum counted from 1 January.
  float all = 0.f;
  for (int m = 0; m < 12; ++m) all += len[m] * tm[m];
  float run = 0.f;
  int expect = 0;
  for (int d = 1, m = 0, dm = 1; d <= 365; ++d, ++dm) {
    if (dm > len[m]) {
      dm = 1;
      ++m;
    }
    run += tm[m];
    if (run > 0.15f * all) {
      expect = d;
      break;
    }
  }
  EXPECT_EQ(planting_day(tm, 40.f), expect);
}

TEST(PlantCurves, HarvestIndexNearMaturity) {
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN});
  auto& pc = plant_module::pcom(1);
  struct Case {
    float phu, et, pet, hi;
  };
  const float hi = 0.5f;
  const float h1 = hi * 100.f / (100.f + std::exp(1.1f));  // 0.9708 of the index
  const float h09 = hi * 90.f / (90.f + std::exp(2.1f));
  auto cut = [](float h, float w) { return 0.5f * h * w / (w + std::exp(6.13f - 0.0883f * w)) + 0.5f * h; };
  const Case cases[] = {
      {0.4f, 5.f, 5.f, 0.f},               // before half the heat units: none
      {1.0f, 5.f, 5.f, cut(h1, 100.f)},    // no water shortage: cut by 0.03 percent
      {0.9f, 5.f, 5.f, cut(h09, 100.f)},
      {1.0f, 2.f, 5.f, cut(h1, 40.f)},     // transpiration at 40 percent of demand
  };
  EXPECT_NEAR(h1 / hi, 0.9708f, 1e-4f);
  for (const auto& c : cases) {
    auto& gr = pc.growth(1);
    gr = {};
    pc.status(1).phu_plant = c.phu;
    plant_harvest_index(1, 1, c.pet, c.et);
    EXPECT_NEAR(gr.hi, c.hi, 1e-5f) << c.phu << " " << c.et;
  }
}

TEST(PlantCurves, RootDistributionSharesSumToOne) {
  struct Case {
    std::initializer_list<float> depths;
    float root_dep;
    float layer1;  // share of the surface layer (10 mm)
  };
  auto g = [](float x) { return root_share_above(x); };
  const Case cases[] = {
      {{300.f, 1000.f}, 0.f, 1.f},     // no roots: all into layer 1
      {{300.f, 1000.f}, 5.f, 1.f},     // roots end in layer 1
      {{300.f, 1000.f}, 1000.f, g(0.01f)},
      {{300.f, 1000.f}, 3000.f, 0.f},  // roots below the profile: scaled to 1
  };
  EXPECT_NEAR(g(0.f), 0.f, 1e-6f);
  EXPECT_NEAR(g(1.f), 1.f, 1e-5f);
  EXPECT_NEAR(g(0.077f), 0.5f, 0.01f);
  EXPECT_NEAR(g(0.47f), 0.9f, 0.01f);
  for (const auto& c : cases) {
    plant_test::make_hrus(1, c.depths);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN});
    plant_module::pcom(1).growth(1).root_dep = c.root_dep;
    pl_root_fraction(1, 1);
    const auto& sol = soil_module::soil(1);
    float sum = 0.f;
    for (int ly = 1; ly <= sol.nly; ++ly) {
      EXPECT_GE(sol.ly(ly).rtfr, 0.f);
      sum += sol.ly(ly).rtfr;
    }
    EXPECT_NEAR(sum, 1.f, 1e-5f) << c.root_dep;
    if (c.layer1 > 0.f) {
      EXPECT_NEAR(sol.ly(1).rtfr, c.layer1, 1e-4f) << c.root_dep;
    }
  }
  // Ten 100 mm layers and 1000 mm of roots: the top layer holds about 58 percent.
  plant_test::make_hrus(1, {100.f, 200.f, 300.f, 400.f, 500.f, 600.f, 700.f, 800.f, 900.f, 1000.f, 1500.f});
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN});
  plant_module::pcom(1).growth(1).root_dep = 1000.f;
  pl_root_fraction(1, 1);
  const auto& sol = soil_module::soil(1);
  EXPECT_NEAR(sol.ly(1).rtfr + sol.ly(2).rtfr, g(0.1f), 1e-4f);  // the 10 mm surface layer and the rest of 100 mm
  EXPECT_NEAR(g(0.1f), 0.58f, 0.01f);
  EXPECT_EQ(sol.ly(sol.nly).rtfr, 0.f);
}

TEST(PlantCurves, SlopeLengthFactor) {
  struct Case {
    float slope, length;
  };
  const Case cases[] = {{0.05f, 50.f}, {0.2f, 22.128f}, {0.f, 100.f}};
  for (const auto& c : cases) {
    plant_test::make_hrus(1);
    plant_test::make_plant_db();
    auto& h = hru_module::hru(1);
    h.slope = c.slope;
    h.slope_len = c.length;
    plant_test::make_community(1, {plant_test::CORN});
    const double a = std::atan(c.slope);
    const double m = 0.6 * (1.0 - std::exp(-35.835 * c.slope));
    const double ls = (65.41 * std::sin(a) * std::sin(a) + 4.56 * std::sin(a) + 0.065) * std::pow(c.length / 22.128, m);
    EXPECT_NEAR(h.usle_ls, ls, 1e-4 * ls) << c.slope;
    // The fixed erosion multiplier built on it: 11.8 exp(-0.053 rock) K P LS.
    auto& sol = soil_module::soil(1);
    sol.phys(1).rock = 10.f;
    sol.ly(1).usle_k = 0.3f;
    h.usle_p = 0.5f;
    hru_init_factors();
    EXPECT_NEAR(h.usle_mult, 11.8 * std::exp(-0.53) * 0.3 * 0.5 * ls, 1e-4 * (1e-3 + h.usle_mult)) << c.slope;
  }
}

TEST(PlantCurves, LandUseGivesUrbanRecordAndRoughness) {
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  db_module::lum.allocate(0, 1);
  db_module::lum(1).urban = "res_med";
  db_module::lum(1).urban_ro = "buildup_washoff";
  db_module::lum(1).ovn_table = "pasture_short";
  db_module::urban_db.allocate(0, 2);
  db_module::urban_db(1).name = "comm";
  db_module::urban_db(2).name = "res_med";
  db_module::ovn_table_db.allocate(0, 1);
  db_module::ovn_table_db(1).name = "pasture_short";
  db_module::ovn_table_db(1).ovn = 0.15f;
  auto& h = hru_module::hru(1);
  h.land_use_mgt = 1;
  plant_test::make_community(1, {plant_test::PASTURE});
  EXPECT_EQ(h.urban_db, 2);
  EXPECT_EQ(h.urban_ro, "buildup_washoff");
  EXPECT_FLOAT_EQ(h.ovn, 0.15f);
}

TEST(PlantCurves, MatureAgeShareSkipsItsPower) {
  // The leaf-area limit of a perennial forms age^e only when the age share is not 1: every power
  // of 1 is 1 (of a NaN, infinite or zero exponent too), so both forms give the same bits, in
  // either floating-point mode.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float ages[] = {1.0f, 0.5f, 0.1f, 0.0f, 2.0f, 0.99999994f, 1.0000001f};
  const float exps[] = {0.0f, -0.0f, 1.0f, 0.5f, 2.5f, -1.0f, 1.0e-40f, inf, -inf, nan};
  test_support::in_both_fp_modes([&] {
    for (const float age : ages)
      for (const float e : exps) {
        const float skipped = age == 1.0f ? 1.0f : std::pow(age, e);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(skipped), std::bit_cast<std::uint32_t>(std::pow(age, e))) << age << " " << e;
      }
  });
}

}  // namespace
