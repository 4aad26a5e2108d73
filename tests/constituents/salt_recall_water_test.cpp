// A soil layer's chemistry takes its last solve's results only while the layer's water is the
// water that solve read: a layer whose water rose holds its ions at the new water's concentrations.
#include <gtest/gtest.h>

#include "constituents/salt_chem.h"
#include "constituents/salt_module.h"
#include "constituents/salt_support.h"

using salt_test::Layer;
using salt_test::layer;

// A 100 mm layer of bulk density 1.5 without an exchanger or minerals holds 30 kg/ha of sodium and
// 46 kg/ha of chloride, far below the solubility of halite, in 30 mm of water, 300 m3 on its
// hectare: 30e6 mg / 300e3 L = 100 mg/L of sodium and 153.333 mg/L of chloride. Days with the
// same water bring the layer within a few days to ions its solve leaves as they are (the day's
// conversions settle to their last bits), and the layer then takes its last solve's results. A
// day on which the water doubles to 60 mm (600 m3) is solved again: the layer keeps its ions at
// half their concentrations, 50 and 76.6667 mg/L.
TEST(SaltRecallWater, ALayerWhoseWaterRoseHoldsItsIonsInTheNewWater) {
  salt_test::salt_list();
  Layer l;
  salt_test::one_hru({l});
  salt_module::hru_salt_exchanger = {};
  layer(1).salt(4) = 30.f;
  layer(1).salt(6) = 46.f;
  long long recalled = salt_module::salt_layer_solves_recalled;
  for (int day = 1; day <= 30 && salt_module::salt_layer_solves_recalled == recalled; ++day) hru_salt_soil_chem(1);
  ASSERT_GT(salt_module::salt_layer_solves_recalled, recalled) << "the same inputs take the last solve";
  EXPECT_NEAR(layer(1).salt_conc(4), 100.f, 1e-3f);
  EXPECT_NEAR(layer(1).salt_conc(6), 153.333f, 1e-3f);

  recalled = salt_module::salt_layer_solves_recalled;
  soil_module::soil(1).phys(1).st = 60.f;
  hru_salt_soil_chem(1);
  EXPECT_EQ(salt_module::salt_layer_solves_recalled, recalled);
  EXPECT_NEAR(layer(1).salt_conc(4), 50.f, 1e-3f);
  EXPECT_NEAR(layer(1).salt_conc(6), 76.6667f, 1e-3f);
  EXPECT_NEAR(layer(1).salt(4), 30.f, 1e-4f);
  EXPECT_NEAR(layer(1).salt(6), 46.f, 1e-4f);
  reset_all_modules();
}
