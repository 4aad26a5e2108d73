/*
 * Checks how an applied pesticide is divided between the foliage and the soil. The canopy's share
 * is tested first as a function of leaf area alone; the application tests then set leaf areas on a
 * community of two plants and look at the amounts in the HRU's pools. The fixture puts the
 * pesticide in the catalog before it allocates those pools.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "management/mgt_module.h"
#include "management/mgt_pesticide.h"
#include "mgt_test_support.h"
#include "plant/plant_module.h"
#include "support/case_names.h"

namespace {

struct ShareCase {
  float lai;
  float share;
};

class CanopyShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(CanopyShare, GrowsWithTheLeafArea) {
  const auto c = GetParam();
  EXPECT_NEAR(pest_canopy_share(c.lai), c.share, 5e-4f) << c.lai;
}

// Hand values of (1.99532 - erfc(1.333 L - 2)) / 2.1.
INSTANTIATE_TEST_SUITE_P(Values, CanopyShare,
                         ::testing::Values(ShareCase{0.f, 0.f}, ShareCase{1.f, 0.1623f}, ShareCase{1.5f, 0.4737f},
                                           ShareCase{3.f, 0.9479f}, ShareCase{10.f, 0.9502f}),
                         [](const auto& i) { return case_names::join("lai", i.param.lai); });

class PestApply : public ::testing::Test {
 protected:
  void SetUp() override {
    mgt_test::make_hrus(1, {300.f, 1000.f}, 0, 1000.f, 0.f, 2);
    mgt_test::make_mgt_db();
    auto& pl = constituent_mass_module::constituent_catalog.pest_list;
    pl.num = 1;
    pl.names.allocate(1, 1);
    pl.names(1) = "atrazine";
    mgt_pest_pools_allocate();
  }
};

TEST_F(PestApply, FoliageByLeafAreaAndSoilBySurfaceShare) {
  auto& pc = plant_module::pcom(1);
  pc.growth(1).lai = 1.f;
  pc.growth(2).lai = 3.f;
  pc.lai_sum = 4.f;
  int j = 1, ip = 1, iapp = 1;
  float amount = 2.f;
  pest_apply(j, ip, amount, iapp);
  const auto& p = mgt_module::hru_pest(1);
  // The share is taken at the summed leaf area of 4 and split 1 to 3 between the plants. What
  // misses the foliage goes 0.6 to layer 1 and 0.4 to layer 2, by the surf_frac of application
  // record 1.
  const float gc = pest_canopy_share(4.f);
  EXPECT_NEAR(p.plant_on(1, 1), 0.25f * gc * 2.f, 1e-6f);
  EXPECT_NEAR(p.plant_on(2, 1), 0.75f * gc * 2.f, 1e-6f);
  EXPECT_NEAR(p.soil(1, 1), 0.6f * (1.f - gc) * 2.f, 1e-6f);
  EXPECT_NEAR(p.soil(2, 1), 0.4f * (1.f - gc) * 2.f, 1e-6f);
  EXPECT_NEAR(p.apply_f(1) + p.apply_s(1), 2.f, 1e-6f);
}

TEST_F(PestApply, BareFieldPutsEverythingInTheSoil) {
  plant_module::pcom(1).lai_sum = 0.f;
  // Record 2 has a surf_frac of 1, so layer 1 gets all 1.5.
  int j = 1, ip = 1, iapp = 2;
  float amount = 1.5f;
  pest_apply(j, ip, amount, iapp);
  const auto& p = mgt_module::hru_pest(1);
  EXPECT_FLOAT_EQ(p.soil(1, 1), 1.5f);
  EXPECT_FLOAT_EQ(p.apply_f(1), 0.f);
}

}  // namespace
