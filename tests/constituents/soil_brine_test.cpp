// A soil layer drying to almost no water: its water never holds more than its minerals' solubility
// or boron's. Gypsum's two ions precipitate as the water goes and dissolve again as it returns;
// boron beyond boric acid's solubility waits undissolved on the soil. The expected values are the
// equilibrium rules worked by hand: ionic strength, extended Debye-Hueckel / Davies activity
// coefficients, the conditional product Ksp / (g_ca g_so4) and its root.
#include <gtest/gtest.h>

#include <cmath>

#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/cs_support.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_support.h"
#include "constituents/soil_transport.h"
#include "control/module_reset.h"
#include "hru/soil_module.h"

namespace {

// Molar masses of the ions in mg/mol: ca, so4; gypsum CaSO4 136.14 g/mol.
constexpr double brine_mg_ca = 40078.0, brine_mg_so4 = 96060.0, brine_g_gypsum = 136.14;
// 100 mm of soil at 1.5 Mg/m3 on 1 ha: 1.5e9 g.
constexpr double brine_soil_g = 1.5e9;

// Moles of calcium in the layer's water and in its gypsum, per ha.
double brine_ca_in_water(const constituent_mass_module::CONSTITUENT_MASS& l) { return l.salt(2) * 1.0e6 / brine_mg_ca; }
double brine_ca_in_gypsum(const constituent_mass_module::CONSTITUENT_MASS& l) {
  return l.salt_min(3) / 100.0 * brine_soil_g / brine_g_gypsum;
}

}  // namespace

// 30 mm of water (300 m3 on 1 ha) at 0.01 mol/L of ca and of so4: 3000 mol of each. The product
// 1e-4 lies below gypsum's conditional product at I = 0.04 (3.16e-4), so nothing precipitates.
// Each drying step keeps the dissolved ions, then the water's ca x so4 comes down to gypsum's
// solubility at the activity of the water it leaves: ca = so4 = c with c^2 g_ca g_so4 = Ksp
// (7.888e-5) at I = 4 c, whatever the strength of the dried water before.
TEST(SoilBrine, ADryingLayerHoldsGypsumsIonsToItsSolubilityAndGetsThemBack) {
  salt_test::salt_list();
  salt_test::Layer l;
  l.thick = 100.f;
  l.bd = 1.5f;
  l.st = 30.f;
  salt_test::one_hru({l});
  auto& lay = salt_test::layer(1);
  // 0.01 mol/L x 300 000 L = 3000 mol: 288.18 kg/ha of so4 and 120.234 kg/ha of ca.
  lay.salt(1) = 0.01f * 96.060f * 300.f;
  lay.salt(2) = 0.01f * 40.078f * 300.f;
  const double total_ca = 3000.0;  // mol/ha
  auto& st = soil_module::soil(1).phys(1).st;
  auto& dssl = hru_cs_module::hru_salt_bal(1)(1).dssl;
  struct Step {
    float st;        // mm of water after the step
    double ca_mol;   // mol/L left dissolved
  };
  // Worked by hand (the fixed point of c = sqrt(Ksp / (g_ca g_so4)) at I = 4 c): c = 0.0224553
  // mol/L, I = 0.089821, extended Debye-Hueckel g_ca = 0.42056 (size 6) and g_so4 = 0.37197 (size
  // 4); 0.0224553^2 x 0.15644 = 7.888e-5. At the strength of the dried water before (at 10 mm
  // I = 0.12, at 0.1 mm 0.365) the water would keep 0.0246 to 0.0304 mol/L, above gypsum's product
  // at its own activity. The solve holds its water within a ten-thousandth of that product.
  constexpr double c_held = 0.0224553;
  const Step steps[] = {{10.f, c_held}, {3.f, c_held}, {1.f, c_held}, {0.3f, c_held}, {0.1f, c_held}};
  double gypsum_before = 0.0;
  for (const Step& s : steps) {
    st = s.st;
    dssl = 0.f;
    hru_salt_soil_flux(1, 0.f);  // a still layer: nothing leaves; its water comes to equilibrium
    const double water_l = s.st * 1.0e4;  // L on 1 ha
    const double ca = brine_ca_in_water(lay) / water_l, so4 = lay.salt(1) * 1.0e6 / brine_mg_so4 / water_l;
    EXPECT_NEAR(ca, s.ca_mol, 1e-4 * s.ca_mol) << s.st << " mm";
    EXPECT_NEAR(so4, s.ca_mol, 1e-4 * s.ca_mol) << s.st << " mm";
    EXPECT_NEAR(lay.salt_conc(2), s.ca_mol * brine_mg_ca, 1e-4 * s.ca_mol * brine_mg_ca) << s.st << " mm";
    // Every mole of calcium is in the water or in the gypsum.
    const double gypsum = brine_ca_in_gypsum(lay);
    EXPECT_NEAR(brine_ca_in_water(lay) + gypsum, total_ca, 1e-4 * total_ca) << s.st << " mm";
    // What precipitated (both ions, kg/ha) is the day's dissolution, with a minus sign.
    EXPECT_NEAR(dssl, -(gypsum - gypsum_before) * (40.078 + 96.060) / 1000.0, 2e-3) << s.st << " mm";
    gypsum_before = gypsum;
  }
  EXPECT_GT(gypsum_before, 0.98 * total_ca);
  // At 0.01 mm, 2e-4 of the layer's 50 mm of saturated water, the layer is dry: it holds no
  // solution, its concentrations are 0 and its salt and gypsum stay as they are.
  const float ca_kg = lay.salt(2), so4_kg = lay.salt(1), gypsum_pct = lay.salt_min(3);
  st = 0.01f;
  dssl = 0.f;
  hru_salt_soil_flux(1, 0.f);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(lay.salt_conc(i), 0.f) << i;
  EXPECT_EQ(lay.salt(2), ca_kg);
  EXPECT_EQ(lay.salt(1), so4_kg);
  EXPECT_EQ(lay.salt_min(3), gypsum_pct);
  EXPECT_EQ(dssl, 0.f);
  hru_salt_soil_chem(1);  // the next morning, still dry
  EXPECT_EQ(lay.salt(2), ca_kg);
  EXPECT_EQ(lay.salt_min(3), gypsum_pct);
  // The water returns (30 mm): the first morning's chemistry dissolves gypsum to the solubility
  // at the strength of the little water it finds (I = 4.05e-4: ca = so4 = 0.0097 mol/L), the
  // second takes the rest, for at 0.01 mol/L of each ion the water stays below gypsum's product.
  st = 30.f;
  hru_salt_soil_chem(1);
  EXPECT_GT(lay.salt_min(3), 0.f);
  hru_salt_soil_chem(1);
  EXPECT_EQ(lay.salt_min(3), 0.f);
  EXPECT_NEAR(lay.salt_conc(2), 0.01 * brine_mg_ca, 1e-4 * 0.01 * brine_mg_ca);
  EXPECT_NEAR(lay.salt_conc(1), 0.01 * brine_mg_so4, 1e-4 * 0.01 * brine_mg_so4);
}

// Boron (no partition: Kd 0) in one layer of 100 mm soil on 1 ha. 20 kg/ha of boron in 0.1 mm of
// water (1 m3) would be 20 000 mg/L; the water holds 8 200 mg/L (8.2 kg/ha), the other 11.8 kg/ha
// stay on the soil, and the sorption term takes them. With 0.05 mm of percolation the leaving
// water carries 8 200 mg/L: 82 kg/ha per mm x 0.05 mm = 4.1 kg/ha.
TEST(SoilBrine, BoronBeyondBoricAcidsSolubilityWaitsOnTheSoilAndReturnsWithTheWater) {
  struct Case {
    float prk;           // mm
    float perc;          // kg/ha leaving
    float on_soil;       // kg/ha held undissolved after the day
  };
  const Case cases[] = {{0.f, 0.f, 11.8f}, {0.05f, 4.1f, 20.f - 4.1f - 8.2f}};
  for (const Case& c : cases) {
    reset_all_modules();
    cs_test::declare_cs();
    cs_test::one_hru(1.0f, {{100.f, 30.f, 1.5f}});
    auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
    set.kd_seo4 = set.kd_seo3 = set.kd_born = 0.f;
    auto& l = hru_cs_module::hru_soil_cs(1)(1);
    auto& b = hru_cs_module::hru_cs_bal(1)(3);
    l.cs(3) = 20.f;
    hru_cs_sorption(1);  // 20 kg/ha in 300 m3: 66.67 mg/L, all dissolved
    EXPECT_NEAR(l.cs_conc(3), 20.f * 1.0e6f / 300000.f, 1e-3f);
    EXPECT_NEAR(b.sorb, 0.f, 1e-6f);
    // The day dries the layer to 0.1 mm, then the water moves.
    soil_module::soil(1).phys(1).st = 0.1f;
    soil_module::soil(1).ly(1).prk = c.prk;
    hru_cs_soil_flux(1, 0.f);
    EXPECT_NEAR(salt_module::cs_perc(1, 3), c.perc, 1e-4f) << c.prk;
    EXPECT_NEAR(l.cs(3), 8.2f, 1e-4f) << c.prk;
    EXPECT_NEAR(l.cs_conc(3), 8200.f, 0.1f) << c.prk;
    EXPECT_NEAR(l.cs_sorb(3), c.on_soil, 1e-4f) << c.prk;
    EXPECT_NEAR(b.sorb, c.on_soil, 1e-4f) << c.prk;
    // The next morning at the same water the layer keeps what it held; then the water returns.
    soil_module::soil(1).ly(1).prk = 0.f;
    hru_cs_sorption(1);
    EXPECT_NEAR(l.cs(3), 8.2f, 1e-4f) << c.prk;
    EXPECT_NEAR(b.sorb, 0.f, 1e-4f) << c.prk;
    soil_module::soil(1).phys(1).st = 30.f;
    hru_cs_sorption(1);
    const float left = 20.f - c.perc;
    EXPECT_NEAR(l.cs(3), left, 1e-4f) << c.prk;
    EXPECT_NEAR(l.cs_sorb(3), 0.f, 1e-4f) << c.prk;
    EXPECT_NEAR(l.cs_conc(3), left * 1.0e6f / 300000.f, 1e-2f) << c.prk;
    EXPECT_NEAR(b.sorb, -c.on_soil, 1e-4f) << c.prk;
  }
  reset_all_modules();
}

namespace {

// The activity coefficient of an ion of charge z and size a (1e-10 m) at ionic strength I:
// extended Debye-Hueckel up to 0.1, Davies below 5, and from 5 on the Davies value at 0.5.
double brine_gamma(double z, double a, double I) {
  if (I >= 5.0) I = 0.5;
  const double s = std::sqrt(I);
  const double lg = I <= 0.1 ? -0.5 * z * z * s / (1.0 + 0.33 * a * s) : -0.5 * z * z * (s / (1.0 + s) - 0.3 * I);
  return std::pow(10.0, lg);
}

}  // namespace

// A wet layer (10 mm of water, 1e5 L on 1 ha) whose water is far above calcite's and gypsum's
// solubility: once it settles, every mineral's ion product at the activity of the water it keeps
// lies within its solubility product (CaCO3 3.0702e-9, MgCO3 4.7937e-6, CaSO4 7.888e-5, MgSO4
// 0.007244, NaCl 37.3), calcite and gypsum at it where the activity they leave allows, and every
// mole of calcium is in the water or in the two minerals. The activity: I = 0.5 (4 ca + 4 so4 + 4 co3 + hco3 + 4 mg + na + k), the
// coefficients of ca (size 6), so4 (4), co3 (4.5), mg (8) and na (4.5) as above.
TEST(SoilBrine, AWetLayersWaterSettlesWithinItsMineralsSolubility) {
  struct Case {
    double mol[8];     // so4, ca, mg, na, k, cl, co3, hco3 (mol/L)
    bool calcite_at;   // whether calcite's pair ends at its product
    bool gypsum_at;    // and gypsum's
  };
  const Case cases[] = {
      {{0.04, 0.05, 0.01, 0.05, 0.001, 0.05, 0.002, 0.005}, true, true},
      // A strong water (Davies coefficients), whose precipitation takes it to a strength of less
      // activity: its water ends below both products.
      {{0.2, 0.03, 0.05, 0.4, 0.002, 0.3, 0.0005, 0.2}, false, false},
      {{0.001, 0.02, 0.0, 0.0, 0.0, 0.0, 0.001, 0.0}, true, false},  // calcite alone
  };
  constexpr double mg_per_mol[8] = {96060., 40078., 24305., 23000., 39000., 35450., 60010., 61010.};
  constexpr double ksp[5] = {3.0702e-9, 4.7937e-6, 7.888e-5, 0.007244, 37.3};
  constexpr double g_per_mol[5] = {100.0, 84.31, 136.14, 120.36, 58.44};
  for (const Case& k : cases) {
    salt_test::salt_list();
    salt_test::Layer l;
    l.st = 10.f;
    salt_test::one_hru({l});
    auto& lay = salt_test::layer(1);
    for (int i = 1; i <= 8; ++i) lay.salt(i) = static_cast<float>(k.mol[i - 1] * mg_per_mol[i - 1] * 1.0e5 / 1.0e6);
    hru_salt_soil_flux(1, 0.f);
    double m[8];
    for (int i = 0; i < 8; ++i) m[i] = lay.salt_conc(i + 1) / mg_per_mol[i];
    const double I = 0.5 * (4 * m[1] + 4 * m[0] + 4 * m[6] + m[7] + 4 * m[2] + m[3] + m[4]);
    const double g_ca = brine_gamma(2, 6, I), g_so4 = brine_gamma(2, 4, I), g_co3 = brine_gamma(2, 4.5, I),
                 g_mg = brine_gamma(2, 8, I), g_na = brine_gamma(1, 4.5, I);
    const double ratio[5] = {m[1] * g_ca * m[6] * g_co3 / ksp[0], m[2] * g_mg * m[6] * g_co3 / ksp[1],
                             m[1] * g_ca * m[0] * g_so4 / ksp[2], m[2] * g_mg * m[0] * g_so4 / ksp[3],
                             m[3] * g_na * m[5] * g_na / ksp[4]};
    // The coefficients above are in double precision, the solve's in single: 1e-3 covers both.
    for (int n = 0; n < 5; ++n) EXPECT_LE(ratio[n], 1.001) << "mineral " << n + 1 << " at I = " << I;
    if (k.calcite_at) {
      EXPECT_NEAR(ratio[0], 1.0, 1e-3) << "calcite at I = " << I;
    }
    if (k.gypsum_at) {
      EXPECT_NEAR(ratio[2], 1.0, 1e-3) << "gypsum at I = " << I;
    }
    // 100 mm of soil at 1.5 Mg/m3 on 1 ha: 1.5e9 g; percent / 100 x g / (g per mol) moles.
    const double ca_minerals = (lay.salt_min(1) / g_per_mol[0] + lay.salt_min(3) / g_per_mol[2]) / 100.0 * brine_soil_g;
    EXPECT_NEAR(m[1] * 1.0e5 + ca_minerals, k.mol[1] * 1.0e5, 1e-4 * k.mol[1] * 1.0e5);
  }
}
