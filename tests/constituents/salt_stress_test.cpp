// Salt stress on plant water uptake: the tolerance curve of a plant, the salinity of one layer's
// water at its present content in equilibrium with its minerals, and the least factor of the
// layers lying wholly within the root zone as the plant's salt stress of the day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constituents/salt_module.h"
#include "constituents/salt_plant.h"
#include "constituents/salt_read.h"
#include "constituents/salt_support.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/database_counts_module.h"
#include "input/plant_db.h"
#include "plant/plant_module.h"
#include "plant/plant_uptake.h"
#include "support/test_folder.h"

namespace {

// Plant-database record 1 with a tolerance threshold and a slope (percent per unit).
void stress_tolerance(float threshold, float slope, int shift = 0) {
  using namespace salt_module;
  salt_threshold.allocate(1, 1, threshold);
  salt_slope.allocate(1, 1, slope);
  salt_threshold_shift = shift;
}

// Three 100 mm layers with 30 mm of water of 50 mm upper-limit water, and 640 as the divisor
// that turns summed concentrations (mg/L) into salinity.
void stress_profile() {
  salt_test::salt_list();
  salt_test::one_hru({salt_test::Layer{}, salt_test::Layer{}, salt_test::Layer{}});
  for (int k = 1; k <= 3; ++k) soil_module::soil(1).phys(k).z = 100.f * static_cast<float>(k);
  salt_module::salt_ec_factor = 640.f;
  salt_module::salt_stress_on = 1;
}

// Na and cl concentrations (mg/L) of a layer's water.
void stress_salinity(int k, float na, float cl) {
  salt_test::layer(k).salt_conc(4) = na;
  salt_test::layer(k).salt_conc(6) = cl;
}

}  // namespace

// The tolerance curve: no loss up to the threshold, then the slope in percent per unit, never
// below 0; the threshold shift adds 2; a plant without a threshold feels nothing.
TEST(SaltStress, TheToleranceCurve) {
  struct Case {
    float threshold, slope;
    int shift;
    float ec, factor;
  };
  const Case cases[] = {
      {4.f, 10.f, 0, 3.f, 1.f},   {4.f, 10.f, 0, 4.f, 1.f},   {4.f, 10.f, 0, 6.f, 0.8f},
      {4.f, 10.f, 0, 14.f, 0.f},  {4.f, 10.f, 0, 30.f, 0.f},  {4.f, 10.f, 1, 6.f, 1.f},
      {4.f, 10.f, 1, 7.f, 0.9f},  {0.f, 10.f, 0, 50.f, 1.f},  {0.f, 10.f, 1, 50.f, 1.f},
      {1.5f, 7.1f, 0, 5.5f, 0.716f},
  };
  for (const Case& c : cases) {
    salt_test::salt_list();
    stress_tolerance(c.threshold, c.slope, c.shift);
    EXPECT_NEAR(salt_stress_factor(c.ec, 1), c.factor, 1e-5f)
        << c.threshold << " " << c.slope << " " << c.shift << " " << c.ec;
  }
}

// A layer's salinity is its concentrations scaled by soil water over upper-limit water, brought
// to equilibrium with its minerals, summed and divided by the divisor; the layer is not changed.
TEST(SaltStress, ALayersSalinityAtItsPresentWaterContent) {
  stress_profile();
  stress_tolerance(1.7f, 12.f);
  stress_salinity(2, 1000.f, 1500.f);
  // 0.6 x 2500 mg/L = 1500 mg/L: salinity 2.34375, 0.64375 above the threshold.
  EXPECT_NEAR(soil_layer_salt_stress(1, 2, 1), 1.f - 0.64375f * 0.12f, 1e-4f);
  EXPECT_FLOAT_EQ(salt_test::layer(2).salt_conc(4), 1000.f);
  stress_tolerance(1.7f, 12.f, 1);  // threshold 3.7: no loss
  EXPECT_FLOAT_EQ(soil_layer_salt_stress(1, 2, 1), 1.f);
  // Gypsum dissolves into the layer's water before the salinity is judged: 7 mg/L of k with
  // 0.5 % gypsum at a water content of 0.6 give 371.6 mg/L of ca and 890.6 mg/L of so4.
  salt_module::salt_ec_factor = 100.f;
  stress_tolerance(2.f, 5.f);
  salt_test::layer(1).salt_conc(5) = 7.f / 0.6f;
  salt_test::layer(1).salt_min(3) = 0.5f;
  const float sum = 371.57f + 371.57f * 96.06f / 40.08f + 7.f;
  EXPECT_NEAR(soil_layer_salt_stress(1, 1, 1), 1.f - (sum / 100.f - 2.f) * 0.05f, 0.01f);
  EXPECT_FLOAT_EQ(salt_test::layer(1).salt_min(3), 0.5f);
  EXPECT_FLOAT_EQ(salt_test::layer(1).salt(2), 0.f);
  // Without a divisor there is no salinity to judge.
  salt_module::salt_ec_factor = 0.f;
  EXPECT_FLOAT_EQ(soil_layer_salt_stress(1, 1, 1), 1.f);
}

namespace {

// One growing plant of record 1 with the given root depth and 5 mm of potential uptake, on the
// stress profile, at soil water below field capacity.
void stress_plant(float root_depth) {
  using namespace plant_module;
  pcom.allocate(1, 1);
  pcom(1).npl = 1;
  pcom(1).growth.allocate(1, 1);
  pcom(1).status.allocate(1, 1);
  pcom(1).stress.allocate(1, 1);
  pcom(1).status(1).pl_db = 1;
  pcom(1).growth(1).root_dep = root_depth;
  ep_plant.allocate(1, 1, 5.f);
  db_module::plant_db.allocate(0, 1);
  auto& sol = soil_module::soil(1);
  sol.sw = 90.f;
  sol.sumfc = 100.f;
  sol.sumul = 150.f;
}

}  // namespace

// Only layers lying wholly within the root zone count, and the least factor among them is the
// plant's salt stress; with the switch off or without salt ions it is 1.
TEST(SaltStress, WaterUptakeTakesTheLeastFactorOfTheLayersWithinTheRootZone) {
  struct Case {
    float root_depth;
    int stress_on;
    float strss;
  };
  const float layer2 = 1.f - 0.64375f * 0.12f;
  const Case cases[] = {
      {250.f, 1, layer2},  // layers 1 and 2 lie within the root zone, layer 3 holds the tips
      {200.f, 1, 1.f},     // the tips reach the bottom of layer 2, which does not count
      {350.f, 1, 0.f},     // layer 3 is within: its brine stops the plant
      {250.f, 0, 1.f},     // no salt stress simulated
  };
  for (const Case& c : cases) {
    stress_profile();
    salt_module::salt_stress_on = c.stress_on;
    stress_tolerance(1.7f, 12.f);
    stress_salinity(2, 1000.f, 1500.f);
    stress_salinity(3, 40000.f, 60000.f);
    stress_plant(c.root_depth);
    auto& ss = plant_module::pcom(1).stress(1);
    ss.strss = 0.3f;  // yesterday's value is replaced
    const float taken = plant_water_uptake_layers(1, 1);
    EXPECT_NEAR(ss.strss, c.strss, 1e-4f) << c.root_depth << " " << c.stress_on;
    EXPECT_NEAR(taken, 5.f, 1e-5f);  // the salt does not change the water taken
  }
  // Without salt ions the stress is 1 whatever the switch.
  stress_profile();
  stress_tolerance(1.7f, 12.f);
  stress_salinity(1, 40000.f, 60000.f);
  stress_plant(250.f);
  constituent_mass_module::constituent_catalog.salt_list.num = 0;
  plant_water_uptake_layers(1, 1);
  EXPECT_FLOAT_EQ(plant_module::pcom(1).stress(1).strss, 1.f);
}

// "salt_plants" asking for salt stress without a conductivity divisor is reported, and its
// plants then feel no salt.
TEST(SaltStress, AMissingDivisorIsReported) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  database_counts_module::database_counts.plant_db_count = 1;
  dir.put("salt_plants", "t\nh\n0\nx\n1\n0\n0\nx\nx\nx\nx\nh\ncorn 1.7 12\n");
  testing::internal::CaptureStdout();
  salt_plants_read();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("salt_plants line 3: the conductivity divisor is not above 0"), std::string::npos) << out;
  salt_test::one_hru({salt_test::Layer{}});
  stress_salinity(1, 40000.f, 60000.f);
  EXPECT_FLOAT_EQ(soil_layer_salt_stress(1, 1, 1), 1.f);
}
