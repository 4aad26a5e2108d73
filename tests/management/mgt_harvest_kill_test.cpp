#include <gtest/gtest.h>

#include <cmath>

#include "input/mgt_db.h"
#include "management/mgt_harvest_kill.h"
#include "management/mgt_module.h"
#include "mgt_test_support.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace {

using namespace organic_mineral_mass_module;

enum class Op { kill, biomass, tuber };

struct Case {
  Op op;
  float biomass;
  float moist;
};

class HarvestBalance : public ::testing::TestWithParam<Case> {};

// What the plant loses is exactly what leaves as yield plus what stays as residue or roots.
TEST_P(HarvestBalance, PlantBeforeIsPlantAfterPlusYieldPlusResidue) {
  const auto c = GetParam();
  mgt_test::make_hrus(1, {300.f, 1000.f}, 0, c.biomass, 500.f);
  mgt_test::make_mgt_db();
  plant_module::pcom(1).status(1).moist_frac = c.moist;
  const double m0 = mgt_test::total_mass(1), n0 = mgt_test::total_n(1), p0 = mgt_test::total_p(1);
  int j = 1, ipl = 1, ih = c.op == Op::tuber ? 2 : 1;
  mgt_module::pl_yield = {1.f, 1.f, 1.f, 1.f};
  if (c.op == Op::kill) plant_kill(j, ipl);
  else if (c.op == Op::biomass) mgt_harvest_biomass(j, ipl, ih);
  else mgt_harvest_tuber(j, ipl, ih);
  const auto y = c.op == Op::kill ? ORGANIC_MASS{} : mgt_module::pl_yield;
  EXPECT_NEAR(mgt_test::total_mass(1) + y.mass, m0, 1e-4 * m0);
  EXPECT_NEAR(mgt_test::total_n(1) + y.nitrogen, n0, 1e-5 * n0 + 1e-3);
  EXPECT_NEAR(mgt_test::total_p(1) + y.phosphorus, p0, 1e-5 * p0 + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Ops, HarvestBalance,
                         ::testing::Values(Case{Op::kill, 5000.f, 0.f}, Case{Op::kill, 0.f, 0.f},
                                           Case{Op::biomass, 5000.f, 0.f}, Case{Op::biomass, 5000.f, 0.15f},
                                           Case{Op::tuber, 8000.f, 0.f}, Case{Op::tuber, 8000.f, 0.2f},
                                           Case{Op::biomass, 0.f, 0.f}));

TEST(BiomassTuberHarvest, BiomassHarvestCutsHiOfTheShootAndCarriesEffOfIt) {
  mgt_test::make_hrus(1, {300.f, 1000.f}, 0, 5000.f, 0.f);
  mgt_test::make_mgt_db();
  const float rsd0 = rsd1(1).tot(1).mass;
  int j = 1, ipl = 1, ih = 1;
  mgt_harvest_biomass(j, ipl, ih);
  // hi 0.5 of 4000 kg/ha of leaf, stem and seed is cut: 80 percent of it is yield.
  EXPECT_NEAR(mgt_module::pl_yield.mass, 1600.f, 0.01f);
  EXPECT_NEAR(rsd1(1).tot(1).mass - rsd0, 400.f, 0.01f);
  EXPECT_NEAR(pl_mass(1).tot(1).mass, 3000.f, 0.01f);
  EXPECT_NEAR(pl_mass(1).leaf(1).mass, 750.f, 0.01f);
}

TEST(BiomassTuberHarvest, NothingToHarvestReportsNoYield) {
  mgt_test::make_hrus(1, {300.f, 1000.f}, 0, 0.f, 0.f);
  mgt_test::make_mgt_db();
  mgt_module::pl_yield = {99.f, 1.f, 1.f, 1.f};  // left by another HRU
  int j = 1, ipl = 1, ih = 2;
  mgt_harvest_tuber(j, ipl, ih);
  EXPECT_EQ(mgt_module::pl_yield.mass, 0.f);
}

TEST(Kill, ResetsThePlantAndPutsTheShootIntoTheFirstResiduePool) {
  mgt_test::make_hrus(1, {300.f, 1000.f}, 0, 5000.f, 0.f, 2);
  auto& pc = plant_module::pcom(1);
  pc.stress(2).strsw = 0.3f;
  const float r1 = rsd1(1).tot(1).mass;
  int j = 1, ipl = 2;
  plant_kill(j, ipl);
  EXPECT_NEAR(rsd1(1).tot(1).mass - r1, 4000.f, 0.01f);
  EXPECT_EQ(pl_mass(1).tot(2).mass, 0.f);
  EXPECT_TRUE(pc.status(2).gro == "n");
  EXPECT_EQ(pc.status(2).cur_yrs_mat, 1);
  EXPECT_EQ(pc.stress(2).strsw, 1.f);
  EXPECT_GT(pl_mass(1).tot(1).mass, 0.f);  // the other plant is untouched
}

}  // namespace
