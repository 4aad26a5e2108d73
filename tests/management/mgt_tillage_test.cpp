/*
 * Checks that tillage and puddling move matter between layers, residue and standing water while
 * the totals stay the same, and that it ends up in the layers the working depth reaches. The
 * balance tests compare sums taken before and after one mixing call; the others follow chosen
 * amounts into single layers. The expected shares rest on the 10 mm first layer that make_hrus
 * puts above the depths it is given. A test that needs another depth or efficiency changes the
 * tillage record after make_mgt_db.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/mgt_db.h"
#include "management/mgt_module.h"
#include "management/mgt_puddle.h"
#include "management/mgt_tillage.h"
#include "mgt_test_support.h"
#include "plant/carbon_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "support/case_names.h"

namespace {

using namespace organic_mineral_mass_module;

// Nitrate has its own sum because total N would still balance if mixing turned nitrate into
// another form.
double profile_no3(int j) {
  double t = 0.0;
  for (int ly = 1; ly <= soil1(j).nly; ++ly) t += soil1(j).mn(ly).no3;
  return t;
}

struct TillCase {
  int carbon;
  int till;
  float bio;
  std::initializer_list<float> depths;
};

class TillBalance : public ::testing::TestWithParam<int> {};

// Mixing moves nutrients between layers and residue into the soil; the totals stay.
TEST_P(TillBalance, TillageAndResidueIncorporationConserveNandP) {
  const int carbon = GetParam();
  for (int til : {1, 2}) {
    // Rebuilt for each tillage, so that the second does not start from a soil the first has mixed.
    mgt_test::make_hrus(1, {100.f, 300.f, 1000.f}, carbon, 2000.f, 3000.f);
    mgt_test::make_mgt_db();
    // Enriches the first layer so that mixing has to lower it. The balances alone would also hold
    // if nothing were mixed; the last check of the loop rules that out.
    soil1(1).mn(1).no3 = 40.f;
    const double n0 = mgt_test::total_n(1), p0 = mgt_test::total_p(1), m0 = mgt_test::total_mass(1);
    const double no3 = profile_no3(1);
    int j = 1;
    float bio = 0.f;
    mgt_tillage_mix(j, bio, til);
    EXPECT_NEAR(mgt_test::total_n(1), n0, 1e-5 * n0) << til;
    EXPECT_NEAR(mgt_test::total_p(1), p0, 1e-5 * p0) << til;
    EXPECT_NEAR(mgt_test::total_mass(1), m0, 1e-5 * m0) << til;
    EXPECT_NEAR(profile_no3(1), no3, 1e-4) << til;
    EXPECT_LT(soil1(1).mn(1).no3, 40.f) << til;
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, TillBalance, ::testing::Values(0, 1, 2),
                         [](const auto& i) { return case_names::join("carbon", i.param); });

TEST(Tillage, ShallowMixingReachesElevenMillimetres) {
  // 1100 kg/ha of residue over 11 mm of worked soil is 100 per millimetre.
  mgt_test::make_hrus(1, {300.f, 1000.f}, 2, 0.f, 1100.f);
  mgt_test::make_mgt_db();
  const float h1 = soil1(1).hsta(1).mass, h2 = soil1(1).hsta(2).mass;
  int j = 1, til = 2;
  float bio = 0.f;
  mgt_tillage_mix(j, bio, til);
  // Efficiency 1: all residue goes in, 10/11 to the 10 mm first layer and 1/11 below.
  EXPECT_NEAR(soil1(1).hsta(1).mass - h1, 1000.f, 0.05f);
  EXPECT_NEAR(soil1(1).hsta(2).mass - h2, 100.f, 0.05f);
  EXPECT_NEAR(rsd1(1).tot(1).mass, 0.f, 1e-3f);
  // The recorded tillage depth stays at the 5 mm of the database, while till_depth holds the 11 mm
  // really worked.
  EXPECT_EQ(carbon_module::tillage_depth(1), 5.f);
  EXPECT_EQ(carbon_module::tillage_days(1), 0);
  EXPECT_EQ(mgt_module::till_depth, 11.f);
}

TEST(Tillage, UniformTextureStaysAndDepthZeroChangesNothing) {
  mgt_test::make_hrus(1, {100.f, 300.f, 1000.f}, 0, 0.f, 500.f);
  mgt_test::make_mgt_db();
  // A depth of 0 is not raised to 11 mm as 5 mm is; the call leaves nitrate and residue as they
  // were.
  db_module::tillage_db(2).mix_depth = 0.f;
  const float no3 = soil1(1).mn(1).no3, r = rsd1(1).tot(1).mass;
  int j = 1, til = 2;
  float bio = 0.f;
  mgt_tillage_mix(j, bio, til);
  EXPECT_EQ(soil1(1).mn(1).no3, no3);
  EXPECT_EQ(rsd1(1).tot(1).mass, r);
  til = 1;
  mgt_tillage_mix(j, bio, til);
  // With the same clay throughout, mixing any share of the layers has to give 20 back in all four.
  for (int ly = 1; ly <= 4; ++ly) EXPECT_NEAR(soil_module::soil(1).phys(ly).clay, 20.f, 1e-4f);
}

// The soil fauna work the top 50 mm and take residue down with them, as a tillage of efficiency
// 0.2 would: 0.2 x 10/50 of it to the 10-mm first layer, 0.2 x 40/50 to the second.
TEST(Tillage, BiologicalMixingWorksTheTopFiftyMillimetresAndTheResidueIn) {
  mgt_test::make_hrus(1, {100.f, 300.f}, 0, 0.f, 500.f);
  soil1(1).mn(1).no3 = 50.f;
  const float below = soil1(1).mn(3).no3, r = rsd1(1).tot(1).mass;
  const float h1 = soil1(1).hsta(1).mass, h2 = soil1(1).hsta(2).mass;
  int j = 1, none = 0;
  // With tillage code 0 the efficiency comes from this argument, so the test needs no tillage
  // records.
  float bio = 0.2f;
  mgt_tillage_mix(j, bio, none);
  EXPECT_EQ(mgt_module::till_depth, 50.f);
  // The layers end at 10, 100 and 300 mm, so mixing to 50 mm stops inside the second and leaves
  // the third alone.
  EXPECT_EQ(soil1(1).mn(3).no3, below);
  EXPECT_LT(soil1(1).mn(1).no3, 50.f);
  ASSERT_GT(r, 0.f);
  EXPECT_NEAR(rsd1(1).tot(1).mass, 0.8f * r, 1e-3f * r);
  EXPECT_NEAR(soil1(1).hsta(1).mass, h1 + 0.04f * r, 1e-3f * r);
  EXPECT_NEAR(soil1(1).hsta(2).mass, h2 + 0.16f * r, 1e-3f * r);
}

struct PondCase {
  float depth_m;
  float no3_kg;
};

class PuddleBalance : public ::testing::TestWithParam<PondCase> {};

// Water plus soil keep their nitrate, ammonium, soluble P and organic N and P (the soil's
// organic pool being its total organic matter).
TEST_P(PuddleBalance, WaterAndSoilTogetherKeepTheirNutrients) {
  const auto c = GetParam();
  mgt_test::make_hrus(1, {100.f, 300.f}, 0);
  mgt_test::make_mgt_db();
  auto& w = hru_module::hru_wet_stor(1);
  hru_module::hru_wet_body(1).depth = c.depth_m;
  // Depth times area: 10 ha are 100000 m2, so 0.05 m of water is 5000 m3.
  w.flo = c.depth_m * 1.0e5f;
  w.no3 = c.no3_kg;
  w.nh3 = 20.f;
  w.solp = 5.f;
  w.orgn = 30.f;
  w.sedp = 4.f;
  // The water's nutrients are in kg and the soil's in kg/ha, so the former are divided by the 10
  // ha: 100 kg of nitrate counts as 10.
  const double a = 10.0;
  // Captures by reference, so each call reads the water and soil as they are at that moment.
  auto sums = [&] {
    const auto& s = soil1(1);
    double q[5] = {w.no3 / a, w.nh3 / a, w.solp / a, w.orgn / a, w.sedp / a};
    for (int ly = 1; ly <= s.nly; ++ly) {
      q[0] += s.mn(ly).no3;
      q[1] += s.mn(ly).nh4;
      q[2] += s.mp(ly).lab;
      q[3] += s.tot(ly).nitrogen;
      q[4] += s.tot(ly).phosphorus;
    }
    return std::vector<double>(q, q + 5);
  };
  const auto before = sums();
  int j = 1, til = 1;
  mgt_puddle_mix(j, til);
  const auto after = sums();
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(after[k], before[k], 1e-5 * before[k] + 1e-4) << k;
}

// The case without water depth or nitrate still holds ammonium, P and organic N in the water
// store, so these have to balance there too.
INSTANTIATE_TEST_SUITE_P(Depths, PuddleBalance,
                         ::testing::Values(PondCase{0.f, 0.f}, PondCase{0.05f, 100.f}, PondCase{0.15f, 400.f}),
                         [](const auto& i) { return case_names::join("depth", i.param.depth_m, "m"); });

TEST(Puddle, WaterAsDeepAsTheTillageTakesBackHalfOfAFullyMixedColumn) {
  mgt_test::make_hrus(1, {100.f, 300.f}, 0);
  mgt_test::make_mgt_db();
  db_module::tillage_db(1).mix_eff = 1.f;
  auto& s = soil1(1);
  // Clears the soil's nitrate so that all of it comes from the water. 150 mm of water over 150 mm
  // of tilled soil then keeps 150 / 300 of the 100 kg.
  for (int ly = 1; ly <= s.nly; ++ly) s.mn(ly).no3 = 0.f;
  auto& w = hru_module::hru_wet_stor(1);
  hru_module::hru_wet_body(1).depth = 0.15f;
  w.no3 = 100.f;
  int j = 1, til = 1;
  mgt_puddle_mix(j, til);
  EXPECT_NEAR(w.no3, 50.f, 1e-3f);
}

}  // namespace
