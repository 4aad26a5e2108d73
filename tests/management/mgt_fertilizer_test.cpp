#include <gtest/gtest.h>

#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/basin_module.h"
#include "management/mgt_fertilizer.h"
#include "management/mgt_module.h"
#include "mgt_test_support.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "support/case_names.h"

namespace {

using organic_mineral_mass_module::soil1;

struct FertCase {
  int carbon;
  int ifrt;
  float amount;
};

class FertBalance : public ::testing::TestWithParam<FertCase> {};

// Every kg of N and P applied is found in the soil pools, whatever the carbon scheme.
TEST_P(FertBalance, AppliedNutrientsReachThePools) {
  const auto c = GetParam();
  mgt_test::make_hrus(1, {300.f, 1000.f}, c.carbon);
  mgt_test::make_mgt_db();
  const double n0 = mgt_test::total_n(1), p0 = mgt_test::total_p(1);
  nutrient_day_module::hnb_day.fill({});
  int ifrt = c.ifrt, iapp = 1;
  float amount = c.amount;
  fert_to_soil_layers(1, ifrt, amount, iapp);
  const auto& f = db_module::fertdb(c.ifrt);
  const double n_in = c.amount * (f.fminn + f.forgn), p_in = c.amount * (f.fminp + f.forgp);
  EXPECT_NEAR(mgt_test::total_n(1) - n0, n_in, 1e-3 + 1e-5 * n0);
  EXPECT_NEAR(mgt_test::total_p(1) - p0, p_in, 1e-3 + 1e-5 * p0);
  EXPECT_NEAR(nutrient_day_module::hnb_day(1).fertn, n_in, 1e-4);
  EXPECT_NEAR(nutrient_day_module::hnb_day(1).fertp, p_in, 1e-4);
  EXPECT_NEAR(mgt_module::fert_orgn, c.amount * f.forgn, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Codes, FertBalance,
                         ::testing::Values(FertCase{0, 1, 200.f}, FertCase{0, 2, 100.f}, FertCase{1, 2, 100.f},
                                           FertCase{2, 2, 100.f}, FertCase{2, 1, 150.f}),
                         [](const auto& i) {
                           return case_names::join("carbon", i.param.carbon, "fert", i.param.ifrt, i.param.amount, "kg");
                         });

TEST(Fertilizer, SurfaceShareSplitsTheTopTwoLayersAndAmmoniumShare) {
  mgt_test::make_hrus(1);
  mgt_test::make_mgt_db();
  auto& s = soil1(1);
  const float no3_1 = s.mn(1).no3, no3_2 = s.mn(2).no3, nh4_1 = s.mn(1).nh4;
  int ifrt = 1, iapp = 1;
  float amount = 100.f;
  fert_to_soil_layers(1, ifrt, amount, iapp);
  // 46 kg mineral N: 80 percent nitrate, split 0.6 / 0.4 between layers 1 and 2.
  EXPECT_NEAR(s.mn(1).no3 - no3_1, 0.6f * 46.f * 0.8f, 1e-4);
  EXPECT_NEAR(s.mn(2).no3 - no3_2, 0.4f * 46.f * 0.8f, 1e-4);
  EXPECT_NEAR(s.mn(1).nh4 - nh4_1, 0.6f * 46.f * 0.2f, 1e-4);
  EXPECT_NEAR(mgt_module::fert_no3, 36.8f, 1e-4);
  EXPECT_NEAR(mgt_module::fert_nh4, 9.2f, 1e-4);
}

TEST(Fertilizer, TwoApplicationsKeepTheLastAmountsAndSumTheDay) {
  mgt_test::make_hrus(1);
  mgt_test::make_mgt_db();
  nutrient_day_module::hnb_day.fill({});
  int a = 1, b = 2, iapp = 1;
  float x = 100.f, y = 50.f;
  fert_to_soil_layers(1, a, x, iapp);
  fert_to_soil_layers(1, b, y, iapp);
  EXPECT_NEAR(mgt_module::fert_orgn, 1.f, 1e-5);
  EXPECT_NEAR(nutrient_day_module::hnb_day(1).fertn, 46.f + 50.f * 0.03f, 1e-4);
}

// The day's fertilizer N and P are booked for the HRU that receives them, whichever HRU's day is
// being run (a decision table may act on another HRU): 100 kg/ha of the manure fertilizer on
// HRU 2 is 100 (0.01 + 0.02) = 3 kg/ha of N and 100 (0.005 + 0.006) = 1.1 kg/ha of P there, and
// nothing on HRU 1.
TEST(Fertilizer, TheDaysSumsAreBookedForTheHruThatReceivesThem) {
  mgt_test::make_hrus(2);
  mgt_test::make_mgt_db();
  nutrient_day_module::hnb_day.fill({});
  int ifrt = 2, iapp = 1;
  float amount = 100.f;
  fert_to_soil_layers(2, ifrt, amount, iapp);
  const auto& nb = nutrient_day_module::hnb_day;
  EXPECT_NEAR(nb(2).fertn, 3.f, 1e-5f);
  EXPECT_NEAR(nb(2).fertp, 1.1f, 1e-5f);
  EXPECT_EQ(nb(1).fertn + nb(1).fertp, 0.f);
  // Spread as manure by a manure allocation, the same application is the HRU's manure, not its fertilizer.
  nutrient_day_module::hnb_day.fill({});
  fert_to_soil_layers(2, ifrt, amount, iapp, FertBooking::manure);
  EXPECT_EQ(nb(2).fertn + nb(2).fertp, 0.f);
  EXPECT_NEAR(nb(2).manure_n, 3.f, 1e-5f);
  EXPECT_NEAR(nb(2).manure_p, 1.1f, 1e-5f);
}

TEST(Fertilizer, PondedWaterReceivesMassesOverTheHruArea) {
  mgt_test::make_hrus(1);
  mgt_test::make_mgt_db();
  hru_module::hru_wet_stor(1).flo = 500.f;
  int ifrt = 2;
  float amount = 100.f;
  fert_to_ponded_water(1, ifrt, amount);
  const auto& w = hru_module::hru_wet_stor(1);
  // 10 ha: kg/ha times the area.
  EXPECT_NEAR(w.orgn, 10.f * 2.f, 1e-4);
  EXPECT_NEAR(w.sedp, 10.f * 0.6f, 1e-4);
  EXPECT_NEAR(w.no3 + w.nh3, 10.f * 1.f, 1e-4);
  EXPECT_NEAR(w.solp, 10.f * 0.5f, 1e-4);
}

}  // namespace
