// The cation exchanger of a soil layer as a finite store on the layer's soil, and the salt that
// leaves a layer holding minerals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "constituents/salt_chem.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/soil_transport.h"
#include "constituents/salt_support.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_module.h"

using salt_test::layer;

namespace {

// mg/L of so4, ca, mg, na, k, cl, co3, hco3 in a layer of st mm: kg/ha = mg/L x st / 100.
void fill_water(int l, const float conc[8], float st) {
  for (int i = 1; i <= 8; ++i) layer(l).salt(i) = conc[i - 1] * st / 100.f;
}

// kg/ha of exchangeable ca, mg, na, k that 13.6, 0.17, 0.25, 0.18 meq/100 g hold on 1.5e6 kg/ha of
// soil (100 mm at bulk density 1.5): meq/100 g x 200, 120, 230, 390 mg/kg x 1.5 kg/ha per mg/kg.
constexpr double exchanger_start_kg[4] = {4080.0, 30.6, 86.25, 105.3};

}  // namespace

// Soil water with no minerals, wetted and dried for a year: each of ca, mg, na and k, dissolved and
// exchangeable together, keeps its amount, and the dissolution term books what the exchangers
// lost. A field water of 4 mg/L of potassium: the exchanger keeps its start on the soil, whatever
// the water content (its equilibrium asks the water for more magnesium, sodium and potassium than
// it holds, so no exchange is made; worked below). A calcium water: the exchangers take calcium
// and give the other three.
TEST(SaltExchanger, WettingAndDryingForAYearKeepEachCationsAmount) {
  struct Case {
    const char* name;
    float water[8];  // mg/L; no carbonate, so no mineral forms
    bool exchanges;
  };
  const Case cases[] = {{"field water", {120.f, 60.f, 25.f, 40.f, 4.f, 35.f, 0.f, 180.f}, false},
                        {"calcium water", {0.f, 1265.f, 0.2f, 4.09f, 0.39f, 0.f, 0.f, 0.f}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    salt_test::salt_list();
    std::vector<salt_test::Layer> ls(3);
    salt_test::one_hru(ls);
    for (int l = 1; l <= 3; ++l) fill_water(l, c.water, 30.f);
    double start[3][8];
    for (int l = 1; l <= 3; ++l)
      for (int i = 1; i <= 8; ++i) start[l - 1][i - 1] = layer(l).salt(i);
    const int cation[4] = {2, 3, 4, 5};
    double released = 0.0;
    for (int day = 1; day <= 365; ++day) {
      for (int l = 1; l <= 3; ++l)
        soil_module::soil(1).phys(l).st =
            30.f + 18.f * std::sin(6.2832f * static_cast<float>(day) / 20.f + static_cast<float>(l));
      hru_salt_soil_chem(1);
      released += hru_cs_module::hru_salt_bal(1)(1).dssl;
      for (int l = 1; l <= 3; ++l) {
        const auto& ex = salt_module::hru_salt_exchanger(1)(l);
        ASSERT_EQ(ex.set, 1);
        EXPECT_DOUBLE_EQ(ex.material, 1.5e6);
        for (int n = 0; n < 4; ++n) {
          const double start_total = start[l - 1][cation[n] - 1] + exchanger_start_kg[n];
          const double total = layer(l).salt(cation[n]) + ex.mass[n];
          EXPECT_NEAR(total, start_total, start_total * 1e-5) << "day " << day << " layer " << l << " cation " << n;
        }
        for (int i : {1, 6, 8}) EXPECT_NEAR(layer(l).salt(i), start[l - 1][i - 1], 1e-4) << day;
      }
    }
    // What the water gained over the year is what the three layers' exchangers lost.
    double lost = 0.0;
    for (int l = 1; l <= 3; ++l)
      for (int n = 0; n < 4; ++n) lost += exchanger_start_kg[n] - salt_module::hru_salt_exchanger(1)(l).mass[n];
    EXPECT_NEAR(released, lost, 0.01 + std::fabs(lost) * 1e-4);
    if (c.exchanges) {
      EXPECT_LT(lost, -100.0);  // the calcium taken outweighs what the exchangers gave
    } else {
      EXPECT_LT(std::fabs(released), 0.01);
      for (int l = 1; l <= 3; ++l)
        for (int n = 0; n < 4; ++n)
          EXPECT_NEAR(salt_module::hru_salt_exchanger(1)(l).mass[n], exchanger_start_kg[n], 1e-6 * exchanger_start_kg[n]);
    }
  }
}

// The exchangeable amounts of a water (meq/100 g): ca 7.39151, mg 4.11778, na 1.76131 and k
// 1.69943 from the field water of 60, 25, 40 and 4 mg/L (1.5, 1.041667, 1.739130 and 0.102564
// mmol/L; l = sqrt(ca) = 1.224745, o = sqrt(mg) = 1.020621):
//   X_ca = 15 / (1 + 0.102564 / 0.489898 + 0.7 x 1.020621 / 1.224745 + 1.739130 / 7.348469)
//        = 15 / 2.029356
//   X_mg = 15 / (1 + 0.102564 / 0.204124 + 1.224745 / 0.714435 + 1.739130 / 4.082483)
//        = 15 / 3.642745
//   X_na = 15 / (1 + 7.348469 / 1.739130 + 4.082483 / 1.739130 + 1.641026 / 1.739130)
//        = 15 / 8.516389
//   X_k  = 15 / (1 + 0.489898 / 0.102564 + 0.204124 / 0.102564 + 1.739130 / 1.641026)
//        = 15 / 8.826508,
// together the exchanger's 15 meq/100 g within the rounding of its selectivities (14.970); and
// from the calcium water of 1265, 0.2, 4.09 and 0.39 mg/L, 14.69035, 0.166593, 0.0774400 and 0.0655361
// (14.99991). On a soil of 5 kg per litre of its water (bulk density 1.5 over a water content of
// 0.3) the field water would have to give 3.94778 x 120 x 5 = 2368.7 mg/L of magnesium (it holds
// 25), 1.51131 x 230 x 5 = 1738.0 of sodium (40) and 1.51943 x 390 x 5 = 2962.9 of potassium (4),
// so the exchange is undone; the calcium water gives 1.09035 x 200 x 5.5 = 1199.4 mg/L of calcium
// on the fixed 1.65 / 0.3 and gains 0.003407 x 120 x 5.5 = 2.25, 0.17256 x 230 x 5.5 = 218.3 and
// 0.11446 x 390 x 5.5 = 245.5 mg/L of mg, na and k.
TEST(SaltExchanger, TheEquilibriumAmountsFillTheCapacityAndFieldWaterCannotMeetThem) {
  struct Case {
    const char* name;
    double water[8];  // mg/L
    float x[4];       // the equilibrium amounts, meq/100 g of ca, mg, na, k
    bool exchanges;   // on a soil of bulk density 1.5 at a water content of 0.3
  };
  const Case cases[] = {{"field water", {120, 60, 25, 40, 4, 35, 0, 180}, {7.39151f, 4.11778f, 1.76131f, 1.69943f}, false},
                        {"calcium water", {0, 1265, 0.2, 4.09, 0.39, 0, 0, 0}, {14.69035f, 0.166593f, 0.0774400f, 0.0655361f}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A store holding the starting amounts on 1e6 kg of material (its masses: meq/100 g x mg/kg
    // x kg x 1e-6).
    constexpr double material = 1.0e6;
    double mass[4];
    for (int n = 0; n < 4; ++n)
      mass[n] = static_cast<double>(salt_exchanger_start[n]) * salt_exchanger_mg_per_kg[n] * material * 1.0e-6;
    // An exchanger on so little soil (5e-9 kg per litre of water: 1e-6 to 2e-6 mg/L per meq/100 g)
    // that the water hardly changes takes the equilibrium amounts.
    double w[8];
    for (int i = 0; i < 8; ++i) w[i] = c.water[i];
    float x[4];
    ASSERT_TRUE(salt_cation_exchange_store(w, mass, material, 5e-9f, x));
    float held = 0.f;
    for (int n = 0; n < 4; ++n) {
      EXPECT_NEAR(x[n], c.x[n], c.x[n] * 1e-5f) << n;
      held += x[n];
    }
    EXPECT_NEAR(held, 15.f, 0.05f);
    // On the layer's soil: the field water would have to give more than it holds.
    for (int i = 0; i < 8; ++i) w[i] = c.water[i];
    float y[4] = {salt_exchanger_start[0], salt_exchanger_start[1], salt_exchanger_start[2], salt_exchanger_start[3]};
    EXPECT_EQ(salt_cation_exchange_store(w, mass, material, 5.f, y), c.exchanges);
    if (!c.exchanges) {
      for (int i = 0; i < 8; ++i) EXPECT_EQ(w[i], c.water[i]) << i;
    }
    for (int n = 0; n < 4; ++n) {
      const float expected = c.exchanges ? c.x[n] : salt_exchanger_start[n];
      EXPECT_NEAR(y[n], expected, expected * 1e-5f) << n;
    }
  }
  // The fixed exchanger of 1.65 / 0.3 with the calcium water: the water loses calcium and gains
  // the three others (the figures above).
  auto& w = salt_module::salt_eq.conc_eq;
  const double calcium_water[8] = {0, 1265, 0.2, 4.09, 0.39, 0, 0, 0};
  for (int i = 0; i < 8; ++i) w[i] = calcium_water[i];
  float x[4] = {salt_exchanger_start[0], salt_exchanger_start[1], salt_exchanger_start[2], salt_exchanger_start[3]};
  ASSERT_TRUE(salt_cation_exchange(x));
  EXPECT_NEAR(w[1], 1265.0 - 1199.4, 0.3);
  EXPECT_NEAR(w[2], 0.2 + 2.25, 0.01);
  EXPECT_NEAR(w[3], 4.09 + 218.3, 0.1);
  EXPECT_NEAR(w[4], 0.39 + 245.5, 0.1);
}

// A layer flushed every day with calcium water that holds a trace of sodium (0.001 mmol/L): the
// exchanger gives up its sodium on the first day, down to what that water leaves on it, and then
// gives nothing more.
TEST(SaltExchanger, AStoreThatRunsOutReleasesNothingMore) {
  salt_test::salt_list();
  salt_test::one_hru({salt_test::Layer{}});
  const float fresh[8] = {0.f, 1265.f, 0.1f, 0.023f, 0.39f, 0.f, 0.f, 0.f};
  const auto& ex = salt_module::hru_salt_exchanger(1)(1);
  // ca 31.625, mg 0.004167, na 0.001, k 0.01 mmol/L; l = sqrt(ca) = 5.62361, o = sqrt(mg) =
  // 0.064550: X_na = 15 / (1 + 6 l / Na + 4 o / Na + 16 K / Na) = 15 / 34160.9 = 4.391e-4 meq/100 g,
  // 0.1515 kg/ha on 1.5e6 kg/ha of soil (230 mg/kg per meq/100 g).
  const double na_left = 4.391e-4 * 230.0 * 1.5;
  for (int day = 1; day <= 30; ++day) {
    fill_water(1, fresh, 30.f);
    const float na_before = layer(1).salt(4);
    hru_salt_soil_chem(1);
    const double gained = layer(1).salt(4) - na_before;
    if (day == 1) {
      EXPECT_NEAR(gained, exchanger_start_kg[2] - na_left, 0.01);
    } else {
      EXPECT_NEAR(gained, 0.0, 1e-3) << day;
    }
    EXPECT_NEAR(ex.mass[2], na_left, 2e-3) << day;
    for (int n = 0; n < 4; ++n) EXPECT_GT(ex.mass[n], 0.0) << day;
  }
  // Ca: X_ca = 15 / (1 + K / (0.4 l) + 0.7 o / l + Na / (6 l)) = 14.8147 meq/100 g.
  EXPECT_NEAR(ex.mass[0], 14.8147 * 200.0 * 1.5, 0.5);
}

// Two layers holding gypsum, wetter than their mobile water (40 mm against 0.5 x 50 mm): the water
// percolating from each is no richer in calcium and sulfate than the gypsum water the chemistry
// left in the layer. Pure water over gypsum: ca = so4 = sqrt(7.888e-5) = 8.8815e-3 mol/L, 355.95
// mg/L of ca and 853.2 mg/L of so4.
TEST(SaltExchanger, APercolateNeverExceedsTheSolubilityOfAMineralPresent) {
  salt_test::salt_list();
  salt_test::Layer a;
  a.st = 40.f;
  a.prk = 10.f;
  salt_test::Layer b = a;
  b.prk = 5.f;
  salt_test::one_hru({a, b});
  for (int l = 1; l <= 2; ++l) layer(l).salt_min(3) = 0.5f;
  hru_salt_soil_chem(1);
  for (int l = 1; l <= 2; ++l) {
    EXPECT_NEAR(layer(l).salt_conc(2), 355.95f, 0.1f);
    EXPECT_NEAR(layer(l).salt_conc(1), 853.2f, 0.3f);
  }
  hru_salt_soil_flux(1, 0.f);
  // Layer 1 passes 10 mm at 355.95 mg/L (3.5595 kg/ha per mm) to layer 2; its flushing rule would
  // give (1 - exp(-10 / 25)) x 142.38 / 10 = 4.69 kg/ha per mm. Layer 2 holds 142.38 + 35.6 kg/ha
  // of ca and lets 5 mm go at 355.95 mg/L: 17.80 kg/ha (its flushing rule: 32.3 kg/ha).
  const float perc_ca = salt_module::salt_perc(1, 2), perc_so4 = salt_module::salt_perc(1, 1);
  EXPECT_NEAR(perc_ca, 17.80f, 0.01f);
  const double ca = perc_ca / 5.0 * 100.0 / 40078.0, so4 = perc_so4 / 5.0 * 100.0 / 96060.0;  // mol/L
  EXPECT_LE(ca * so4, 7.888e-5 * (1.0 + 1e-4));
  EXPECT_NEAR(ca * so4, 7.888e-5, 7.888e-5 * 1e-3);
}

// An aquifer whose water rises and falls: its exchanger stays on the material that held its
// first water (100 mm over 10 ha, 1e4 m3 at a porosity of 0.25 and 1.855 kg/L: 7.42e7 kg), and
// each of ca, mg, na and k, dissolved and exchangeable together, keeps its amount.
TEST(SaltExchanger, AnAquifersExchangerKeepsItsMaterialAsItsWaterChanges) {
  salt_test::salt_list();
  auto& a = salt_test::one_aquifer(10.f);
  // The calcium water, kg in 1e4 m3: mg/L x 10.
  const float water[4] = {1265.f, 0.24f, 4.09f, 0.39f};
  for (int n = 0; n < 4; ++n) a.salt(n + 2) = water[n] * 10.f;
  double start[4];
  for (int day = 1; day <= 30; ++day) {
    aquifer_module::aqu_d(1).stor = day == 1 ? 100.f : 100.f + 40.f * std::sin(static_cast<float>(day));
    aqu_salt_chem(1);
    const auto& ex = salt_module::aqu_salt_exchanger(1);
    ASSERT_EQ(ex.set, 1);
    EXPECT_NEAR(ex.material, 1.0e7 * 1.855 / 0.25, 1.0);
    for (int n = 0; n < 4; ++n) {
      const double total = a.salt(n + 2) + ex.mass[n];
      if (day == 1) {
        start[n] = water[n] * 10.0 + salt_exchanger_start[n] * salt_exchanger_mg_per_kg[n] * 74.2;
        EXPECT_NEAR(total, start[n], start[n] * 1e-5);
      } else {
        EXPECT_NEAR(total, start[n], start[n] * 1e-5) << day << " " << n;
      }
    }
  }
}
