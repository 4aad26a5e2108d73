#include <gtest/gtest.h>

#include <cmath>

#include "input/mgt_db.h"
#include "management/mgt_harvest_kill.h"
#include "management/mgt_module.h"
#include "management/mgt_schedule.h"
#include "mgt_test_support.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "support/case_names.h"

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
                                           Case{Op::biomass, 0.f, 0.f}),
                         [](const auto& i) {
                           const Op op = i.param.op;
                           return case_names::join(op == Op::kill ? "kill" : op == Op::tuber ? "tuber" : "biomass",
                                                   i.param.biomass, "kg", "moisture", i.param.moist);
                         });

// A residue harvest carries off part of the surface residue; what it takes is its yield, so the
// HRU's residue plus the yield keep every component (the residue pools keep a share of 0.4).
TEST(ResidueHarvest, WhatLeavesTheFieldIsTheYield) {
  mgt_test::make_hrus(1, {300.f, 1000.f}, 0, 2000.f, 3000.f);
  mgt_test::make_mgt_db();
  db_module::harvest_db(1).harv_type = "residue";
  const ORGANIC_MASS r0 = rsd1(1).tot(1);
  ASSERT_GT(r0.mass, 0.f);
  const double m0 = mgt_test::total_mass(1), n0 = mgt_test::total_n(1), p0 = mgt_test::total_p(1);
  mgt_harvest_by_type(1, 1, 1, 0.4f);
  const auto y = mgt_module::pl_yield;
  EXPECT_NEAR(y.mass, 0.6f * r0.mass, 1e-3f * r0.mass);
  EXPECT_NEAR(y.nitrogen, 0.6f * r0.nitrogen, 1e-3f * r0.nitrogen);
  EXPECT_NEAR(mgt_test::total_mass(1) + y.mass, m0, 1e-5 * m0);
  EXPECT_NEAR(mgt_test::total_n(1) + y.nitrogen, n0, 1e-5 * n0 + 1e-3);
  EXPECT_NEAR(mgt_test::total_p(1) + y.phosphorus, p0, 1e-5 * p0 + 1e-3);
}

TEST(BiomassTuberHarvest, BiomassHarvestTakesHiTimesEffOfLeafStemAndSeed) {
  mgt_test::make_hrus(1, {300.f, 1000.f}, 0, 5000.f, 0.f);
  mgt_test::make_mgt_db();
  const float rsd0 = rsd1(1).tot(1).mass;
  const float leaf0 = pl_mass(1).leaf(1).mass;
  const float root0 = pl_mass(1).root(1).mass;
  int j = 1, ipl = 1, ih = 1;
  mgt_harvest_biomass(j, ipl, ih);
  // b = 0.5 x 0.8 = 0.4 of the 4000 kg/ha of leaf, stem and seed: 1600 kg/ha of yield, the plant
  // keeps 5000 - 1600 = 3400 and 60 percent of its leaf; nothing is added to the residue.
  EXPECT_NEAR(mgt_module::pl_yield.mass, 1600.f, 0.01f);
  EXPECT_NEAR(rsd1(1).tot(1).mass - rsd0, 0.f, 0.01f);
  EXPECT_NEAR(pl_mass(1).tot(1).mass, 3400.f, 0.01f);
  EXPECT_NEAR(pl_mass(1).leaf(1).mass, 0.6f * leaf0, 0.01f);
  EXPECT_NEAR(pl_mass(1).root(1).mass, root0, 0.01f);
  EXPECT_NEAR(plant_module::pcom(1).growth(1).root_frac, root0 / 3400.f, 1e-5f);
  EXPECT_NEAR(plant_module::pcom(1).growth(1).lai, 2.f * (1.f - 0.5f * 0.4f), 1e-5f);  // lai 2 x 0.8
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

// The plant's pesticide (2 kg/ha inside, 3 on the foliage) is accounted for in full: what the
// plant keeps, what soil layer 1 gains and what leaves with the yield add up to what it held.
TEST_P(HarvestBalance, PlantPesticideIsKeptDroppedOrCarriedAway) {
  const auto c = GetParam();
  mgt_test::make_hrus(1, {300.f, 1000.f}, 0, c.biomass, 500.f);
  mgt_test::make_mgt_db();
  plant_module::pcom(1).status(1).moist_frac = c.moist;
  auto& pools = mgt_module::hru_pest;
  pools.allocate(1, 1);
  pools(1).soil.allocate(1, 3, 1, 1, 0.5f);
  pools(1).plant_in.allocate(1, 1, 1, 1, 2.0f);
  pools(1).plant_on.allocate(1, 1, 1, 1, 3.0f);
  const float tot0 = pl_mass(1).tot(1).mass;
  int j = 1, ipl = 1, ih = c.op == Op::tuber ? 2 : 1;
  if (c.op == Op::kill) plant_kill(j, ipl);
  else if (c.op == Op::biomass) mgt_harvest_biomass(j, ipl, ih);
  else mgt_harvest_tuber(j, ipl, ih);
  const auto& p = pools(1);
  const float kept = p.plant_in(1, 1) + p.plant_on(1, 1);
  const float gained = p.soil(1, 1) - 0.5f;
  EXPECT_GE(gained, 0.f);
  EXPECT_FLOAT_EQ(p.soil(2, 1), 0.5f);
  EXPECT_FLOAT_EQ(p.soil(3, 1), 0.5f);
  const float removed = 5.f - kept - gained;
  EXPECT_GE(removed, -1e-5f);
  if (c.op == Op::kill) {
    EXPECT_FLOAT_EQ(kept, 0.f);
    EXPECT_NEAR(removed, 0.f, 1e-5f);
  } else if (c.op == Op::tuber) {
    // The plant is emptied; only the yield's share of its mass carries pesticide away.
    EXPECT_FLOAT_EQ(kept, 0.f);
    const float share = tot0 > 0.f ? mgt_module::pl_yield.mass / tot0 : 0.f;
    EXPECT_NEAR(removed, 5.f * share, 1e-4f);
  } else if (tot0 <= 0.f) {
    EXPECT_FLOAT_EQ(kept, 5.f);
  } else {
    // 0.4 of the shoot (4000 of 5000 kg/ha) is cut: r = 0.4 x 4000 / 5000 = 0.32 of the
    // pesticide leaves the plant, a fifth (1 - eff) of that falls on the soil.
    EXPECT_NEAR(kept, 3.4f, 1e-4f);
    EXPECT_NEAR(gained, 0.32f, 1e-4f);
  }
}

}  // namespace
