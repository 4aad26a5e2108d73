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
// Each drying step keeps the dissolved ions, then the water's ca x so4 comes down to the
// conditional product at the ionic strength the dried water has (c_before = c x st_old / st_new,
// I = 4 c_before): ca = so4 = sqrt(Ksp / (g_ca g_so4)), Ksp 7.888e-5.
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
  // Worked by hand: at 10 mm c_before = 0.03, I = 0.12 (Davies: g = 0.36088 for both ions),
  // K' = 6.0549e-4, ca = 0.024607; and so on down to 0.1 mm, where I = 0.365 and K' = 9.235e-4.
  const Step steps[] = {{10.f, 0.0246066}, {3.f, 0.0301999}, {1.f, 0.0303809}, {0.3f, 0.0304288}, {0.1f, 0.0303896}};
  double gypsum_before = 0.0;
  for (const Step& s : steps) {
    st = s.st;
    dssl = 0.f;
    hru_salt_soil_flux(hru_module::ihru);  // a still layer: nothing leaves; its water comes to equilibrium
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
  hru_salt_soil_flux(hru_module::ihru);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(lay.salt_conc(i), 0.f) << i;
  EXPECT_EQ(lay.salt(2), ca_kg);
  EXPECT_EQ(lay.salt(1), so4_kg);
  EXPECT_EQ(lay.salt_min(3), gypsum_pct);
  EXPECT_EQ(dssl, 0.f);
  hru_salt_soil_chem(hru_module::ihru);  // the next morning, still dry
  EXPECT_EQ(lay.salt(2), ca_kg);
  EXPECT_EQ(lay.salt_min(3), gypsum_pct);
  // The water returns (30 mm): the first morning's chemistry dissolves gypsum to the solubility
  // at the strength of the little water it finds (I = 4.05e-4: ca = so4 = 0.0097 mol/L), the
  // second takes the rest, for at 0.01 mol/L of each ion the water stays below gypsum's product.
  st = 30.f;
  hru_salt_soil_chem(hru_module::ihru);
  EXPECT_GT(lay.salt_min(3), 0.f);
  hru_salt_soil_chem(hru_module::ihru);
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
    hru_cs_sorption(hru_module::ihru);  // 20 kg/ha in 300 m3: 66.67 mg/L, all dissolved
    EXPECT_NEAR(l.cs_conc(3), 20.f * 1.0e6f / 300000.f, 1e-3f);
    EXPECT_NEAR(b.sorb, 0.f, 1e-6f);
    // The day dries the layer to 0.1 mm, then the water moves.
    soil_module::soil(1).phys(1).st = 0.1f;
    soil_module::soil(1).ly(1).prk = c.prk;
    hru_cs_soil_flux(hru_module::ihru);
    EXPECT_NEAR(salt_module::cs_perc(1, 3), c.perc, 1e-4f) << c.prk;
    EXPECT_NEAR(l.cs(3), 8.2f, 1e-4f) << c.prk;
    EXPECT_NEAR(l.cs_conc(3), 8200.f, 0.1f) << c.prk;
    EXPECT_NEAR(l.cs_sorb(3), c.on_soil, 1e-4f) << c.prk;
    EXPECT_NEAR(b.sorb, c.on_soil, 1e-4f) << c.prk;
    // The next morning at the same water the layer keeps what it held; then the water returns.
    soil_module::soil(1).ly(1).prk = 0.f;
    hru_cs_sorption(hru_module::ihru);
    EXPECT_NEAR(l.cs(3), 8.2f, 1e-4f) << c.prk;
    EXPECT_NEAR(b.sorb, 0.f, 1e-4f) << c.prk;
    soil_module::soil(1).phys(1).st = 30.f;
    hru_cs_sorption(hru_module::ihru);
    const float left = 20.f - c.perc;
    EXPECT_NEAR(l.cs(3), left, 1e-4f) << c.prk;
    EXPECT_NEAR(l.cs_sorb(3), 0.f, 1e-4f) << c.prk;
    EXPECT_NEAR(l.cs_conc(3), left * 1.0e6f / 300000.f, 1e-2f) << c.prk;
    EXPECT_NEAR(b.sorb, -c.on_soil, 1e-4f) << c.prk;
  }
  reset_all_modules();
}
