// One rule for every dissolved thing a soil layer holds: a layer whose water falls to 1e-3 of its
// saturated water (here 0.05 of 50 mm) holds no solution. Its salt ions, selenate, selenite and
// boron stay in it (as a crust, or on the soil), no water carries any of them off, nothing dissolved
// reacts, and every concentration it prints is 0; when the water returns they dissolve again. One layer of 100 mm
// soil at 1.5 Mg/m3 on 1 ha; 30 mm of water is 300 m3, and 1 kg/ha in it is 1e6 mg / 3e5 L =
// 3.3333 mg/L.
#include <gtest/gtest.h>

#include "constituents/cs_reactions.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/cs_support.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_support.h"
#include "constituents/soil_layer_solution.h"
#include "constituents/soil_transport.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

// The three constituents (seo4, seo3, boron) in the salt test's HRU, beside its eight ions.
void dry_layer_add_constituents() {
  cs_test::declare_cs();
  cs_test::hru_layer_constituents();
  cs_reactions_module::hru_cs_reaction_sets.allocate(1, 1);
  auto& s1 = organic_mineral_mass_module::soil1;
  s1.allocate(1, 1);
  s1(1).nly = 1;
  s1(1).mn.allocate(1, 1);
}

// The day's water moves the layer's salt and constituents; the HRU's balances take the day.
void dry_layer_move_day() {
  hru_salt_soil_flux(1, 0.f);
  hru_cs_soil_flux(1, 0.f);
  hru_salt_balance_day(1);
  hru_cs_balance_day(1);
}

}  // namespace

TEST(SoilDryLayer, TheRuleSitsAtAThousandthOfTheSaturatedWater) {
  EXPECT_TRUE(soil_layer_holds_solution(30.f, 50.f));
  EXPECT_TRUE(soil_layer_holds_solution(0.051f, 50.f));
  EXPECT_FALSE(soil_layer_holds_solution(0.05f, 50.f));
  EXPECT_FALSE(soil_layer_holds_solution(1.0e-6f, 50.f));
  EXPECT_FALSE(soil_layer_holds_solution(0.f, 50.f));
  EXPECT_FALSE(soil_layer_holds_solution(0.f, 0.f));
  EXPECT_TRUE(soil_layer_holds_solution(1.0e-6f, 0.f));  // a layer without pores: any water holds
}

// Na 230, cl 355 and hco3 180 mg/L (69, 106.5 and 54 kg/ha: within halite's solubility, and no
// mineral holds hco3); seo4 0.3, seo3 0.1 and boron 1.5 kg/ha (1, 0.33333 and 5 mg/L). The layer
// dries to 0.02 mm on a day of 1 mm of runoff, 0.01 mm of percolation and 0.005 mm of lateral flow:
// a 0.02 mm film (2 m3) would hold 150 mg/L of seo4 and 3.45e4 mg/L of na, and the runoff would
// take the constituents' whole mass (1 mm x their mass per mm of 0.02 mm). Dry, it keeps them.
TEST(SoilDryLayer, ADryLayersSaltAndConstituentsStayInItAndReturnWithTheWater) {
  salt_test::salt_list();
  salt_test::Layer wet;
  wet.st = 30.f;
  wet.ul = 50.f;
  salt_test::one_hru({wet});
  dry_layer_add_constituents();
  auto& lay = salt_test::layer(1);
  auto& phys = soil_module::soil(1).phys(1);
  auto& ly = soil_module::soil(1).ly(1);
  auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
  set.k_seo4 = 0.1f;   // 1/day; no nitrate, so no inhibition
  set.kd_seo3 = 2.f;   // L/kg
  set.cs_lat_coef = 1.f;
  const float ion_kg[8] = {0.f, 0.f, 0.f, 69.f, 0.f, 106.5f, 0.f, 54.f};
  const float ion_mg_l[8] = {0.f, 0.f, 0.f, 230.f, 0.f, 355.f, 0.f, 180.f};
  for (int i = 1; i <= 8; ++i) lay.salt(i) = ion_kg[i - 1];
  lay.cs(1) = 0.3f;
  lay.cs(2) = 0.1f;
  lay.cs(3) = 1.5f;
  const float cs_mg_l[3] = {1.f, 1.f / 3.f, 5.f};

  // A still wet day: the concentrations are the masses over the 300 m3.
  dry_layer_move_day();
  for (int i = 1; i <= 8; ++i) EXPECT_NEAR(lay.salt_conc(i), ion_mg_l[i - 1], 1e-5f * ion_mg_l[i - 1]) << i;
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(lay.cs_conc(i), cs_mg_l[i - 1], 1e-5f * cs_mg_l[i - 1]) << i;

  // The layer dries through the floor on a day of flows.
  phys.st = 0.02f;
  ly.prk = 0.01f;
  ly.flat = 0.005f;
  hru_module::surq_gen(1) = 1.f;
  dry_layer_move_day();
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(lay.salt(i), ion_kg[i - 1]) << i;
    EXPECT_EQ(lay.salt_conc(i), 0.f) << i;
    EXPECT_EQ(salt_module::salt_surq(1, i), 0.f) << i;
    EXPECT_EQ(salt_module::salt_latq(1, i), 0.f) << i;
    EXPECT_EQ(salt_module::salt_perc(1, i), 0.f) << i;
    EXPECT_EQ(hru_cs_module::hru_salt_bal(1)(i).conc, 0.f) << i;  // the printed profile mean
    EXPECT_EQ(hru_cs_module::hru_salt_bal(1)(i).soil, ion_kg[i - 1]) << i;
  }
  const float cs_kg[3] = {0.3f, 0.1f, 1.5f};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(lay.cs(i), cs_kg[i - 1]) << i;
    EXPECT_EQ(lay.cs_conc(i), 0.f) << i;
    EXPECT_EQ(lay.cs_sorb(i), 0.f) << i;
    EXPECT_EQ(salt_module::cs_surq(1, i), 0.f) << i;
    EXPECT_EQ(salt_module::cs_latq(1, i), 0.f) << i;
    EXPECT_EQ(salt_module::cs_perc(1, i), 0.f) << i;
    EXPECT_EQ(hru_cs_module::hru_cs_bal(1)(i).conc, 0.f) << i;
    EXPECT_EQ(hru_cs_module::hru_cs_bal(1)(i).sl, cs_kg[i - 1]) << i;
  }

  // The next morning, still dry and still: the salt chemistry and the reactions leave the layer
  // as it is (the reduction would turn 9.5 % of the selenate to selenite), and the sorption puts
  // all on the soil, as in a layer without water (a film's 2 m3 would keep 1/1501 of the selenite
  // and all of the selenate and boron dissolved).
  ly.prk = 0.f;
  ly.flat = 0.f;
  hru_module::surq_gen(1) = 0.f;
  hru_salt_soil_chem(1);
  cs_soil_reactions(1);
  hru_cs_sorption(1);
  auto& cs_bal = hru_cs_module::hru_cs_bal(1);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(lay.salt(i), ion_kg[i - 1]) << i;
  EXPECT_EQ(cs_bal(1).rctn, 0.f);
  EXPECT_EQ(cs_bal(2).rctn, 0.f);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(lay.cs(i), 0.f) << i;
    EXPECT_EQ(lay.cs_sorb(i), cs_kg[i - 1]) << i;
    EXPECT_EQ(cs_bal(i).sorb, cs_kg[i - 1]) << i;
  }
  dry_layer_move_day();
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(lay.cs_conc(i), 0.f) << i;
    EXPECT_EQ(cs_bal(i).conc, 0.f) << i;
    EXPECT_EQ(cs_bal(i).srbd, cs_kg[i - 1]) << i;
  }

  // The water returns (30 mm). The morning's reactions find nothing dissolved; the sorption gives
  // the water back all of the selenate and boron (Kd 0) and, for selenite at Kd 2 L/kg on 1.5e6 kg
  // of soil in 3e5 L of water, 1 / (2 x 1.5e6 / 3e5 + 1) = 1/11 of it.
  phys.st = 30.f;
  cs_soil_reactions(1);
  EXPECT_EQ(cs_bal(1).rctn, 0.f);
  EXPECT_EQ(cs_bal(2).rctn, 0.f);
  hru_cs_sorption(1);
  EXPECT_NEAR(lay.cs(1), 0.3f, 1e-7f);
  EXPECT_NEAR(lay.cs(2), 0.1f / 11.f, 1e-7f);
  EXPECT_NEAR(lay.cs_sorb(2), 0.1f * 10.f / 11.f, 1e-7f);
  EXPECT_NEAR(lay.cs(3), 1.5f, 1e-6f);
  EXPECT_NEAR(cs_bal(1).sorb, -0.3f, 1e-7f);
  EXPECT_NEAR(cs_bal(2).sorb, -0.1f / 11.f, 1e-7f);
  EXPECT_NEAR(cs_bal(3).sorb, -1.5f, 1e-6f);
  dry_layer_move_day();
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(lay.salt(i), ion_kg[i - 1]) << i;
    EXPECT_NEAR(lay.salt_conc(i), ion_mg_l[i - 1], 1e-5f * ion_mg_l[i - 1]) << i;
    EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(i).conc, ion_mg_l[i - 1], 1e-5f * ion_mg_l[i - 1]) << i;
  }
  EXPECT_NEAR(lay.cs_conc(1), 1.f, 1e-5f);
  EXPECT_NEAR(lay.cs_conc(2), 0.1f / 11.f * 1.0e6f / 3.0e5f, 1e-6f);
  EXPECT_NEAR(lay.cs_conc(3), 5.f, 1e-5f);
  EXPECT_NEAR(cs_bal(3).conc, 5.f, 1e-5f);

  // The next morning the dissolved selenate reacts again. The reduction over one day, the classic
  // fourth-order step of dc/dt = -k c with k = 0.1: c x (1 - k + k^2/2 - k^3/6 + k^4/24) =
  // 0.9048375 c; the selenite gains what the selenate loses, and keeps 1/11 of its whole dissolved.
  cs_soil_reactions(1);
  hru_cs_sorption(1);
  const float reduced = 0.3f * (1.f - 0.9048375f);
  EXPECT_NEAR(cs_bal(1).rctn, -reduced, 1e-6f);
  EXPECT_NEAR(cs_bal(2).rctn, reduced, 1e-6f);
  EXPECT_NEAR(lay.cs(1), 0.3f - reduced, 1e-6f);
  EXPECT_NEAR(lay.cs(2), (0.1f + reduced) / 11.f, 1e-6f);
  EXPECT_NEAR(lay.cs_sorb(2), (0.1f + reduced) * 10.f / 11.f, 1e-6f);
}
