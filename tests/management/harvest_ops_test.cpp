/*
 * Runs grain and residue harvests on hand-filled module arrays and compares the pools left behind
 * with amounts worked out from the starting ones. The fixture gives HRU 1 a single plant, some
 * surface residue and one harvest operation; a test sets its inputs, calls the harvest routine and
 * reads the results back from the same global arrays. Because that state is shared and a harvest
 * changes it, the table-driven tests rebuild it around every case.
 */
#include <gtest/gtest.h>

#include "input/mgt_db.h"
#include "input/plant_db.h"
#include "management/mgt_module.h"
#include "management/harvest_ops.h"
#include "management_support.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace {

namespace om = organic_mineral_mass_module;
using om::ORGANIC_MASS;

class Harvest : public mgt_test::ProjectDir {
 protected:
  // One HRU with one plant: whole plant 1000 kg/ha of which a seed pool of 400.
  void SetUp() override {
    // Goes first: the base class resets all modules and would wipe the values filled in below.
    mgt_test::ProjectDir::SetUp();
    auto& pc = plant_module::pcom;
    pc.allocate(1, 1);
    pc(1).npl = 1;
    pc(1).status.allocate(1, 1);
    pc(1).growth.allocate(1, 1);
    // Ties the plant to the database entry filled below, whose minimum index of 0.2 the grain test
    // expects to find in growth(1).hi after the harvest.
    pc(1).status(1).pl_db = 1;
    db_module::plant_db.allocate(0, 1);
    db_module::plant_db(1).harvest_index_min = 0.2f;
    auto& m = om::pl_mass;
    m.allocate(1, 1);
    for (auto* pool : {&m(1).tot, &m(1).ab_gr, &m(1).seed}) pool->allocate(1, 1);
    // The seed is counted inside both larger pools, so harvesting it has to lower all three: tot
    // from 1000 to 600, ab_gr from 800 to 400 and seed from 400 to 0.
    m(1).tot(1) = {1000.0f, 400.0f, 20.0f, 4.0f};
    m(1).ab_gr(1) = {800.0f, 320.0f, 16.0f, 3.2f};
    m(1).seed(1) = {400.0f, 160.0f, 8.0f, 1.6f};
    om::soil1.allocate(1, 1);
    om::soil1(1).rsd.allocate(1, 2);
    om::soil1(1).rsd(1) = {100.0f, 40.0f, 2.0f, 0.4f};
    nutrient_day_module::pl_cflux.allocate(1, 1);
    db_module::harvest_db.allocate(0, 1);
  }
};

ORGANIC_MASS sum(const ORGANIC_MASS& a, const ORGANIC_MASS& b) { return om::om_add(a, b); }

// Plant before = plant after + yield + what falls to the residue, for every component.
TEST_F(Harvest, GrainHarvestBalancesSeedIntoYieldAndResidue) {
  // The expected yield is 400 x eff x (1 - yld_red). In the last case that is 400 x 0.8 x 0.75 =
  // 240, and the other 160 of seed has to turn up in the residue, raising it from 100 to 260.
  struct Case {
    float eff, yld_red, yield_mass;
  } cases[] = {{1.0f, 0.0f, 400.0f}, {0.0f, 0.0f, 0.0f}, {0.9f, 0.0f, 360.0f}, {1.0f, 1.0f, 0.0f}, {0.8f, 0.25f, 240.0f}};
  for (const auto& c : cases) {
    // A harvest leaves no seed, so each case needs a fresh start. Google Test also calls SetUp
    // before the body and TearDown after it, so both have to work when run twice in a row.
    SetUp();
    db_module::harvest_db(1).harv_eff = c.eff;
    plant_module::pcom(1).status(1).yld_red = c.yld_red;
    const ORGANIC_MASS before = sum(om::pl_mass(1).tot(1), om::soil1(1).rsd(1));
    int j = 1, ipl = 1, ih = 1;
    mgt_harvest_grain(j, ipl, ih);
    const auto& y = mgt_module::pl_yield;
    EXPECT_NEAR(y.mass, c.yield_mass, 1e-3f) << c.eff << " " << c.yld_red;
    const ORGANIC_MASS after = sum(sum(om::pl_mass(1).tot(1), om::soil1(1).rsd(1)), y);
    EXPECT_NEAR(after.mass, before.mass, 1e-3f);
    EXPECT_NEAR(after.carbon, before.carbon, 1e-3f);
    EXPECT_NEAR(after.nitrogen, before.nitrogen, 1e-4f);
    EXPECT_NEAR(after.phosphorus, before.phosphorus, 1e-4f);
    // These three hold for every case: the seed leaves the plant in full, and the efficiency and
    // yield reduction only decide how it is split between yield and residue.
    EXPECT_FLOAT_EQ(om::pl_mass(1).tot(1).mass, 600.0f);
    EXPECT_FLOAT_EQ(om::pl_mass(1).ab_gr(1).mass, 400.0f);
    EXPECT_FLOAT_EQ(om::pl_mass(1).seed(1).mass, 0.0f);
    EXPECT_FLOAT_EQ(nutrient_day_module::pl_cflux(1).harv_c, y.carbon);
    EXPECT_FLOAT_EQ(plant_module::pcom(1).growth(1).hi, 0.2f);
    EXPECT_FLOAT_EQ(mgt_module::harv_eff, c.eff);
    TearDown();
  }
}

// The plant's pesticide before the harvest is what stays on the plant, what the harvest drops
// on the soil surface with the seed left on the field, and what leaves with the yield. The
// plant holds 5 kg/ha (2 inside, 3 on the foliage) and keeps the 600 kg/ha that are not seed.
TEST_F(Harvest, GrainHarvestSplitsThePlantPesticideByMass) {
  // Seed is 400 of 1000 kg/ha, so 0.4 of the 5 kg/ha, or 2, leaves the plant. In the last case 2 x
  // 0.8 x 0.75 = 1.2 goes with the yield and 0.8 drops to the soil.
  struct Case {
    float eff, yld_red, to_soil, removed;
  } cases[] = {{1.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 2.0f, 0.0f},
               {1.0f, 1.0f, 2.0f, 0.0f}, {0.8f, 0.25f, 0.8f, 1.2f}};
  for (const auto& c : cases) {
    SetUp();
    db_module::harvest_db(1).harv_eff = c.eff;
    plant_module::pcom(1).status(1).yld_red = c.yld_red;
    auto& pools = mgt_module::hru_pest;
    pools.allocate(1, 1);
    pools(1).soil.allocate(1, 2, 1, 1, 0.0f);
    pools(1).plant_in.allocate(1, 1, 1, 1, 2.0f);
    pools(1).plant_on.allocate(1, 1, 1, 1, 3.0f);
    // With 1 already in the surface layer, a harvest that overwrote the pool instead of adding to
    // it would give a wrong gain below.
    pools(1).soil(1, 1) = 1.0f;
    int j = 1, ipl = 1, ih = 1;
    mgt_harvest_grain(j, ipl, ih);
    const auto& p = pools(1);
    // Both plant pools keep the same 0.6 share: 2 x 0.6 = 1.2 inside and 3 x 0.6 = 1.8 on the
    // foliage.
    EXPECT_NEAR(p.plant_in(1, 1), 1.2f, 1e-5f) << c.eff << " " << c.yld_red;
    EXPECT_NEAR(p.plant_on(1, 1), 1.8f, 1e-5f);
    const float gained = p.soil(1, 1) - 1.0f;
    EXPECT_NEAR(gained, c.to_soil, 1e-5f);
    EXPECT_FLOAT_EQ(p.soil(2, 1), 0.0f);
    // Balance: before = plant after + soil gained + removed with the yield.
    EXPECT_NEAR(5.0f, p.plant_in(1, 1) + p.plant_on(1, 1) + gained + c.removed, 1e-5f);
    TearDown();
  }
}

// A plant without mass keeps its pesticide: nothing is harvested from it.
TEST_F(Harvest, GrainHarvestOfAnEmptyPlantKeepsItsPesticide) {
  // By the split tested above, the share leaving would be 0 / 0 here. An unguarded division would
  // turn the pools into NaN, which fails the equality checks.
  for (auto* pool : {&om::pl_mass(1).tot, &om::pl_mass(1).ab_gr, &om::pl_mass(1).seed}) (*pool)(1) = {};
  db_module::harvest_db(1).harv_eff = 1.0f;
  auto& pools = mgt_module::hru_pest;
  pools.allocate(1, 1);
  pools(1).soil.allocate(1, 1, 1, 1, 0.0f);
  pools(1).plant_in.allocate(1, 1, 1, 1, 2.0f);
  pools(1).plant_on.allocate(1, 1, 1, 1, 3.0f);
  int j = 1, ipl = 1, ih = 1;
  mgt_harvest_grain(j, ipl, ih);
  EXPECT_FLOAT_EQ(pools(1).plant_in(1, 1), 2.0f);
  EXPECT_FLOAT_EQ(pools(1).plant_on(1, 1), 3.0f);
  EXPECT_FLOAT_EQ(pools(1).soil(1, 1), 0.0f);
}

// The factor is the share that stays, not the share taken. The three calls work on the same pools
// in turn: 1 leaves them as they are, which is why 0.25 then gives a quarter of the starting
// values, and 0 empties them.
TEST_F(Harvest, ResidueHarvestScalesEveryPool) {
  auto& r = om::rsd1;
  r.allocate(1, 1);
  r(1).tot.allocate(1, 1);
  r(1).tot(1) = {100.0f, 40.0f, 2.0f, 0.4f};
  r(1).tot_com = {100.0f, 40.0f, 2.0f, 0.4f};
  // The three parts add up to the total in each component, for example mass 30 + 60 + 10 = 100 and
  // nitrogen 1 + 0.8 + 0.2 = 2.
  r(1).meta = {30.0f, 12.0f, 1.0f, 0.2f};
  r(1).str = {60.0f, 24.0f, 0.8f, 0.1f};
  r(1).lig = {10.0f, 4.0f, 0.2f, 0.1f};
  int j = 1;
  float one = 1.0f;
  mgt_harvest_residue(j, one);
  EXPECT_FLOAT_EQ(r(1).tot_com.carbon, 40.0f);
  float quarter = 0.25f;
  mgt_harvest_residue(j, quarter);
  EXPECT_FLOAT_EQ(r(1).tot(1).mass, 25.0f);
  EXPECT_FLOAT_EQ(r(1).tot_com.nitrogen, 0.5f);
  EXPECT_FLOAT_EQ(r(1).meta.phosphorus, 0.05f);
  EXPECT_FLOAT_EQ(r(1).str.carbon, 6.0f);
  EXPECT_FLOAT_EQ(r(1).lig.mass, 2.5f);
  float zero = 0.0f;
  mgt_harvest_residue(j, zero);
  EXPECT_FLOAT_EQ(r(1).tot_com.mass + r(1).tot_com.carbon + r(1).tot_com.nitrogen + r(1).tot_com.phosphorus, 0.0f);
}

}  // namespace
