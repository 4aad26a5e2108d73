// The material of an aquifer, which holds its minerals and its exchanger: what holds the full
// aquifer's water, whatever water it starts with.
#include <gtest/gtest.h>

#include "constituents/salt_chem.h"
#include "salt_support.h"

namespace {

// Gives aquifer 1 its depth to the bottom (m) and specific yield.
void aquifer_depth(float dep_bot, float sp_yld) {
  aquifer_module::aqu_prm.allocate(1, 1);
  aquifer_module::aqu_prm(1).dep_bot = dep_bot;
  aquifer_module::aqu_prm(1).sp_yld = sp_yld;
  aquifer_module::aqu_salt_d.allocate(1, 1);
  aquifer_module::aqu_salt_d(1).allocate(1, 8);
}

// 10 ha over 1 % gypsum, 3 m to the bottom at a specific yield of 0.1: full, it holds 300 mm,
// 3e4 m3, whose material at a porosity of 0.25 and 1.855 kg/L is 2.226e8 kg; 2.226e6 kg of CaSO4,
// 1.570659e6 kg of its sulfate (96.06 / 136.14). Whatever water the aquifer starts with, pure water
// dissolves gypsum to ca = so4 = sqrt(7.888e-5) mol/L, 853.2 mg/L of sulfate; in the 1e4 m3 of a
// start at 100 mm that is 8532 kg of sulfate, 12092 kg of gypsum, 0.0054 % of the material:
// 0.994568 % is left (on the first water's 7.42e7 kg alone, 0.98370 %). An aquifer that starts
// full, or above full, has the material of its starting water, on which the saturated water takes
// the same share: 0.98370 % is left.
TEST(AquiferSaltMaterial, AnAquiferThatStartsLowHoldsTheMaterialOfItsFullDepth) {
  struct Case {
    float stor;         // mm at the first chemistry
    double material;    // kg
    float gypsum_left;  // percent after the first day
  } cases[] = {
      {100.f, 3.0e7 * 1.855 / 0.25, 0.994568f},
      {300.f, 3.0e7 * 1.855 / 0.25, 0.98370f},
      {450.f, 4.5e7 * 1.855 / 0.25, 0.98370f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stor);
    salt_test::salt_list();
    auto& a = salt_test::one_aquifer(10.f);
    aquifer_depth(3.f, 0.1f);
    a.salt_min(3) = 1.f;
    aquifer_module::aqu_d(1).stor = c.stor;
    aqu_salt_chem(1);
    const auto& ex = salt_module::aqu_salt_exchanger(1);
    EXPECT_NEAR(ex.material, c.material, c.material * 1e-7);  // sp_yld in single precision
    EXPECT_NEAR(a.salt_conc(1), 853.2f, 0.3f);
    EXPECT_NEAR(a.salt_min(3), c.gypsum_left, 2e-5f);
    // The dissolved and mineral sulfate together are the mineral's at the start.
    const double so4_total = 0.01 * c.material * 96.06 / 136.14;
    const double mineral_so4 = a.salt_min(3) / 100.0 * c.material * 96.06 / 136.14;
    EXPECT_NEAR(a.salt(1) + mineral_so4, so4_total, so4_total * 2e-6);
  }
}

// An aquifer that starts at a third of its depth, fills and drains: its material stays that of its
// full depth, and sulfate, dissolved and mineral, keeps its amount throughout.
TEST(AquiferSaltMaterial, TheMaterialStaysAsTheAquiferFillsAndDrains) {
  salt_test::salt_list();
  auto& a = salt_test::one_aquifer(10.f);
  aquifer_depth(3.f, 0.1f);
  a.salt_min(3) = 1.f;
  const double material = 3.0e7 * 1.855 / 0.25;
  const double so4_total = 0.01 * material * 96.06 / 136.14;
  for (const float stor : {100.f, 200.f, 300.f, 150.f, 300.f}) {
    aquifer_module::aqu_d(1).stor = stor;
    const float before = a.salt(1) + a.salt(2);
    aqu_salt_chem(1);
    EXPECT_NEAR(salt_module::aqu_salt_exchanger(1).material, material, material * 1e-7) << stor;
    const double mineral_so4 = a.salt_min(3) / 100.0 * material * 96.06 / 136.14;
    EXPECT_NEAR(a.salt(1) + mineral_so4, so4_total, so4_total * 2e-6) << stor;
    EXPECT_NEAR(aquifer_module::aqu_salt_d(1)(1).dssl, a.salt(1) + a.salt(2) - before, 0.05f) << stor;
  }
}

}  // namespace
