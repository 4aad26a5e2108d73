// Plant salt uptake: each growing plant takes its own daily rates from the layers of its root zone
// by thickness share, never more than a layer holds, and the HRU's salt balance counts what was
// taken. The plant's growth step runs it after nitrogen and phosphorus when the uptake table was
// read, then the other constituents' uptake, and combines the salt stress with the others.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "constituents/salt_plant.h"
#include "constituents/salt_support.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/plant_db.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_growth.h"
#include "plant/plant_module.h"

namespace {

// HRU 1 with layers of the given thicknesses (mm), each holding `kg` kg/ha of every ion.
void uptake_profile(const std::vector<float>& thick, float kg) {
  salt_test::salt_list();
  std::vector<salt_test::Layer> ls(thick.size());
  for (std::size_t k = 0; k < thick.size(); ++k) ls[k].thick = thick[k];
  salt_test::one_hru(ls);
  float z = 0.f;
  for (int k = 1; k <= static_cast<int>(thick.size()); ++k) {
    z += thick[static_cast<std::size_t>(k - 1)];
    soil_module::soil(1).phys(k).z = z;
    for (int i = 1; i <= 8; ++i) salt_test::layer(k).salt(i) = kg;
  }
}

// The community of HRU 1: plant i has (root depth mm, root mass kg/ha) and plant-database record i.
void uptake_community(const std::vector<std::pair<float, float>>& plants) {
  const int n = static_cast<int>(plants.size());
  auto& pc = plant_module::pcom;
  pc.allocate(1, 1);
  pc(1).npl = n;
  pc(1).growth.allocate(1, n);
  pc(1).status.allocate(1, n);
  pc(1).stress.allocate(1, n);
  auto& pm = organic_mineral_mass_module::pl_mass;
  pm.allocate(1, 1);
  pm(1).root.allocate(1, n);
  for (int i = 1; i <= n; ++i) {
    pc(1).growth(i).root_dep = plants[static_cast<std::size_t>(i - 1)].first;
    pc(1).status(i).pl_db = i;
    pm(1).root(i).mass = plants[static_cast<std::size_t>(i - 1)].second;
  }
  salt_module::salt_uptake_on = 1;
  salt_module::salt_uptake_rate.allocate(1, n, 1, 8, 0.f);
}

float uptake_layer_salt(int k, int ion) { return salt_test::layer(k).salt(ion); }

}  // namespace

// Root-zone shares by thickness: whole layers by thickness over the root depth, the layer holding
// the root tips by the part above them, nothing deeper; a 1 kg/ha rate is shared accordingly.
TEST(SaltUptake, TheRateIsSharedOverTheRootZoneByThickness) {
  struct Case {
    float root_depth;
    float taken[3];
  };
  const Case cases[] = {
      {500.f, {0.4f, 0.4f, 0.2f}},    // tips in the third layer
      {100.f, {1.0f, 0.0f, 0.0f}},    // tips in the first layer
      {400.f, {0.5f, 0.5f, 0.0f}},    // tips at the bottom of the second layer
      {1000.f, {0.2f, 0.2f, 0.3f}},   // roots below the profile take only what lies in it
  };
  for (const Case& c : cases) {
    uptake_profile({200.f, 200.f, 300.f}, 5.f);
    uptake_community({{c.root_depth, 10.f}});
    salt_module::salt_uptake_rate(1, 4) = 1.f;  // na
    plant_salt_uptake(1, 1);
    float total = 0.f;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(5.f - uptake_layer_salt(k, 4), c.taken[k - 1], 1e-6f) << c.root_depth << " layer " << k;
      EXPECT_FLOAT_EQ(uptake_layer_salt(k, 1), 5.f);  // no rate, no uptake
      total += c.taken[k - 1];
    }
    EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(4).uptk, total, 1e-6f) << c.root_depth;
  }
}

// A layer gives no more than it holds, and for every ion the soil before equals the soil after
// plus the uptake booked.
TEST(SaltUptake, LayersGiveWhatTheyHoldAndTheSoilBalanceCloses) {
  uptake_profile({200.f, 200.f, 300.f}, 1.f);
  salt_test::layer(2).salt(3) = 0.f;  // an empty layer gives nothing
  uptake_community({{500.f, 10.f}});
  const float rates[8] = {0.3f, 2.f, 10.f, 0.f, 1.f, 10.f, 0.05f, 4.f};
  for (int i = 1; i <= 8; ++i) salt_module::salt_uptake_rate(1, i) = rates[i - 1];
  float before[9] = {};
  for (int i = 1; i <= 8; ++i)
    for (int k = 1; k <= 3; ++k) before[i] += uptake_layer_salt(k, i);
  plant_salt_uptake(1, 1);
  const auto& bal = hru_cs_module::hru_salt_bal(1);
  for (int i = 1; i <= 8; ++i) {
    float after = 0.f;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_GE(uptake_layer_salt(k, i), 0.f) << "ion " << i << " layer " << k;
      after += uptake_layer_salt(k, i);
    }
    EXPECT_NEAR(before[i], after + bal(i).uptk, 1e-6f) << "ion " << i;
  }
  // Ion 6 asks 4, 4 and 2 kg/ha of layers holding 1 kg/ha: all of it.
  EXPECT_NEAR(bal(6).uptk, 3.f, 1e-6f);
  // Ion 3 asks 4 kg/ha of the empty second layer: it stays empty.
  EXPECT_FLOAT_EQ(uptake_layer_salt(2, 3), 0.f);
  EXPECT_NEAR(bal(3).uptk, 2.f, 1e-6f);
  // Ion 1 asks 0.12, 0.12 and 0.06 kg/ha.
  EXPECT_NEAR(bal(1).uptk, 0.3f, 1e-6f);
}

// Two growing plants each take up once with their own roots and rates; a plant without roots or
// a run without the uptake table takes nothing.
TEST(SaltUptake, EachPlantUsesItsOwnRootsAndRates) {
  uptake_profile({200.f, 200.f, 300.f}, 5.f);
  uptake_community({{500.f, 10.f}, {200.f, 4.f}, {300.f, 0.f}});
  for (int p = 1; p <= 3; ++p) salt_module::salt_uptake_rate(p, 6) = 1.f * static_cast<float>(p);
  for (int ipl = 1; ipl <= 3; ++ipl) {
    plant_salt_uptake(1, ipl);
  }
  // Plant 1: 0.4, 0.4, 0.2 of 1 kg/ha; plant 2: 2 kg/ha from the first layer; plant 3 has no roots.
  EXPECT_NEAR(uptake_layer_salt(1, 6), 5.f - 0.4f - 2.f, 1e-6f);
  EXPECT_NEAR(uptake_layer_salt(2, 6), 5.f - 0.4f, 1e-6f);
  EXPECT_NEAR(uptake_layer_salt(3, 6), 5.f - 0.2f, 1e-6f);
  EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(6).uptk, 3.f, 1e-6f);
  salt_module::salt_uptake_on = 0;
  plant_salt_uptake(1, 1);
  EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(6).uptk, 3.f, 1e-6f);
}

// ---- The growth step ----

namespace {

// One plant growing at its optimum temperature without nutrient demand; seo4, seo3 and boron
// beside the salt ions, 2 kg/ha of each in every layer, with an uptake rate of 1 kg/ha of each.
void uptake_growing_plant() {
  uptake_profile({200.f, 300.f}, 5.f);
  uptake_community({{500.f, 10.f}});
  salt_module::salt_uptake_rate(1, 2) = 1.f;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.cs_list.num = 3;
  cat.cs_list.names.allocate(1, 3);
  for (int k = 1; k <= 2; ++k) {
    salt_test::layer(k).cs.allocate(1, 3, 2.f);
    salt_test::layer(k).cs_conc.allocate(1, 3, 0.f);
  }
  hru_cs_module::hru_cs_bal.allocate(1, 1);
  hru_cs_module::hru_cs_bal(1).allocate(1, 3);
  cs_soil_plant_module::cs_uptake_on = true;
  cs_soil_plant_module::cs_uptake_rates.allocate(1, 1, 1, 3, 1.f);
  db_module::plant_db.allocate(0, 1);
  db_module::plant_curves.allocate(0, 1);
  auto& d = db_module::plant_db(1);
  d.temp_opt = 25.f;
  d.temp_base = 5.f;
  basin_module::basin_parameters.co2_ppm = 330.f;
  using namespace plant_module;
  for (auto* a : {&n_demand, &p_demand, &n_opt, &p_opt, &par_plant, &ep_plant}) a->allocate(1, 1, 0.f);
  par_plant(1) = 2.f;
  pcom(1).status(1).phu_plant = 0.5f;
}

}  // namespace

TEST(SaltGrowthStep, TakesUpSaltWhenTheUptakeTableWasReadAndTheOtherConstituentsAlways) {
  uptake_growing_plant();
  plant_biomass_growth(1, 1, 0.f, 25.f);  // the plant's optimal 25 deg C
  EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(2).uptk, 1.f, 1e-6f);
  EXPECT_NEAR(salt_test::layer(1).salt(2), 5.f - 0.4f, 1e-6f);
  EXPECT_NEAR(hru_cs_module::hru_cs_bal(1)(1).uptk, 1.f, 1e-6f);
  EXPECT_GT(plant_module::bm_grow.mass, 0.f);
  // Without "salt_uptake" the salt stays; the other constituents are still taken up.
  uptake_growing_plant();
  salt_module::salt_uptake_on = 0;
  plant_biomass_growth(1, 1, 0.f, 25.f);  // the plant's optimal 25 deg C
  EXPECT_FLOAT_EQ(hru_cs_module::hru_salt_bal(1)(2).uptk, 0.f);
  EXPECT_FLOAT_EQ(salt_test::layer(1).salt(2), 5.f);
  EXPECT_NEAR(hru_cs_module::hru_cs_bal(1)(1).uptk, 1.f, 1e-6f);
  // A mature plant takes up nothing.
  uptake_growing_plant();
  plant_module::pcom(1).status(1).phu_plant = 1.2f;
  plant_biomass_growth(1, 1, 0.f, 25.f);  // the plant's optimal 25 deg C
  EXPECT_FLOAT_EQ(hru_cs_module::hru_salt_bal(1)(2).uptk, 0.f);
}

// The salt factor joins the minimum of the stresses, or with the combine switch scales the
// minimum of the others.
TEST(SaltGrowthStep, TheSaltFactorJoinsOrScalesTheOtherStresses) {
  struct Case {
    int combine;
    float water, salt, growth;
  };
  const Case cases[] = {
      {0, 0.8f, 0.6f, 0.6f},
      {1, 0.8f, 0.6f, 0.48f},
      {0, 0.5f, 0.9f, 0.5f},
      {1, 0.5f, 1.0f, 0.5f},
      {1, 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    uptake_growing_plant();
    salt_module::salt_stress_combine = c.combine;
    auto& ss = plant_module::pcom(1).stress(1);
    ss.strsw = c.water;
    ss.strss = c.salt;
    plant_biomass_growth(1, 1, 0.f, 25.f);  // the plant's optimal 25 deg C
    EXPECT_NEAR(ss.growth_factor, c.growth, 1e-5f) << c.combine << " " << c.water << " " << c.salt;
  }
}
