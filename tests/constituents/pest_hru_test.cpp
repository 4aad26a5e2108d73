// Pesticides of an HRU through the day: wash-off, uptake, decay with metabolites, movement with
// the soil water, sediment-attached loss and the day's balance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_outflow_hyds.h"
#include "constituents/pesticide_hru.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/pest_soil_water.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/chem_db_read.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "pest_support.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "support/test_folder.h"

namespace {

using pest_balance_module::hru_pest_d;

mgt_module::HRU_PEST_POOLS& pest_pools() { return mgt_module::hru_pest(1); }

// One "pesticide.pes" row: name, koc, washoff, foliar and soil half-lives, solubility, mol_wt,
// uptake factor (the water and bed values 0).
struct PestRow {
  const char* name;
  float koc, washoff, hl_foliar, hl_soil, solub, mol_wt, uptake;
};

// Writes "pesticide.pes" with the rows and reads it as the database step does, which derives
// the decay factors from the half-lives.
void read_pesticides(const test_support::TestFolder& dir, const std::vector<PestRow>& rows) {
  std::string t = "pesticide.pes\nname koc washoff hl_f hl_s solub aq_hl aq_volat mol_wt aq_resus aq_settle "
                  "ben_act_dep ben_bury ben_hl pl_uptake descrip\n";
  for (const auto& r : rows)
    t += std::string(r.name) + " " + std::to_string(r.koc) + " " + std::to_string(r.washoff) + " " +
         std::to_string(r.hl_foliar) + " " + std::to_string(r.hl_soil) + " " + std::to_string(r.solub) +
         " 0 0 " + std::to_string(r.mol_wt) + " 0 0 0 0 0 " + std::to_string(r.uptake) + " text\n";
  dir.put("pesticide.pes", t);
  read_pesticide_pes();
}

// The parent forms the metabolite (pesticide 2) with the share frac.
void parent_forms_metabolite(float frac) {
  auto& cp = db_module::pestcp(1);
  cp.num_metab = 1;
  cp.metab.allocate(1, 1);
  cp.metab(1).num = 2;
  cp.metab(1).frac = frac;
}

float total(int p) {
  auto& pp = pest_pools();
  float s = 0.f;
  for (int l = 1; l <= 2; ++l) s += pp.soil(l, p);
  for (int i = 1; i <= 2; ++i) s += pp.plant_on(i, p) + pp.plant_in(i, p);
  return s;
}

}  // namespace

TEST(PestHru, WashOffNeedsTwoAndAHalfMillimetresAndNeverExceedsTheFoliage) {
  struct Case {
    float precip, washoff, on, want_wash;
  } cases[] = {
      {2.53f, 0.5f, 1.f, 0.f},        // below the threshold
      {2.54f, 0.5f, 1.f, 0.5f},       // at the threshold
      {10.f, 1.5f, 1.f, 1.f},         // a fraction above 1 takes what is there
      {10.f, 0.5f, 0.00009f, 0.f},    // below 1e-4 kg/ha nothing is washed
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    pest_test::make_hru(2.f, 1, 0);
    read_pesticides(dir, {{"pest1", 0.f, c.washoff, 0.f, 0.f, 0.f, 0.f, 0.f}});
    pest_pools().plant_on(1, 1) = c.on;
    pest_foliar_washoff(1, c.precip);
    EXPECT_NEAR(hru_pest_d(1, 1).wash, c.want_wash, 1e-7f) << c.precip << " " << c.washoff;
    EXPECT_NEAR(pest_pools().soil(1, 1), c.want_wash, 1e-7f);
    EXPECT_NEAR(pest_pools().plant_on(1, 1), c.on - c.want_wash, 1e-7f);
  }
  reset_all_modules();
}

TEST(PestHru, SoilDecayByHalfLifeFormsTheMetaboliteShare) {
  // Decay factor exp(-0.693 / half-life); the metabolite takes frac x decayed x mw(m) / mw(p).
  struct Case {
    float hl_soil, remaining, decayed, metabolite;
    float mw_parent;
  } cases[] = {
      {10.f, 0.933047f, 0.066953f, 0.016738f, 200.f},  // exp(-0.0693); a quarter of the decayed mass
      {0.f, 0.f, 1.f, 0.25f, 200.f},                   // no half-life: all of it decays in a day
      {0.f, 0.f, 1.f, 0.5f, 0.f},                      // no parent weight: the share of the mass itself
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    pest_test::make_hru(2.f, 2, 0);
    read_pesticides(dir, {{"pest1", 0.f, 0.f, 0.f, c.hl_soil, 0.f, c.mw_parent, 0.f},
                          {"pest2", 0.f, 0.f, 0.f, 1.e6f, 0.f, 100.f, 0.f}});
    parent_forms_metabolite(0.5f);
    pest_pools().soil(1, 1) = 1.f;
    pest_soil_foliar_decay(1);
    EXPECT_NEAR(pest_pools().soil(1, 1), c.remaining, 2e-6f) << c.hl_soil;
    EXPECT_NEAR(hru_pest_d(1, 1).decay_s, c.decayed, 2e-6f);
    EXPECT_NEAR(hru_pest_d(2, 1).metab_s, c.metabolite, 2e-6f);
    // The metabolite stands later in the list: it decays on the day it forms (by its own factor).
    EXPECT_NEAR(pest_pools().soil(1, 2), c.metabolite * std::exp(-0.693f / 1.e6f), 2e-6f);
  }
  reset_all_modules();
}

TEST(PestHru, EveryMetaboliteOfAParentTakesItsShare) {
  // A parent with ten metabolites (more than the decay step looks up at once), each its own
  // pesticide with half the parent's weight: metabolite k takes k/100 x decayed x 1/2, in the soil
  // and on the foliage alike.
  constexpr int kMetab = 10;
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(2.f, kMetab + 1, 0);
  const std::string names[kMetab + 1] = {"parent", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10"};
  std::string t = "pesticide.pes\nname koc washoff hl_f hl_s solub aq_hl aq_volat mol_wt aq_resus aq_settle "
                  "ben_act_dep ben_bury ben_hl pl_uptake descrip\n";
  t += "parent 0 0 5 10 0 0 0 200 0 0 0 0 0 0 text\n";
  for (int k = 1; k <= kMetab; ++k) t += names[k] + " 0 0 1000000 1000000 0 0 0 100 0 0 0 0 0 0 text\n";
  dir.put("pesticide.pes", t);
  read_pesticide_pes();
  auto& cp = db_module::pestcp(1);
  cp.num_metab = kMetab;
  cp.metab.allocate(1, kMetab);
  for (int k = 1; k <= kMetab; ++k) {
    cp.metab(k).num = k + 1;
    cp.metab(k).frac = 0.01f * static_cast<float>(k);
  }
  pest_pools().soil(1, 1) = 1.f;
  pest_pools().plant_on(1, 1) = 1.f;
  pest_soil_foliar_decay(1);
  const float decayed_s = 1.f - std::exp(-0.0693f);  // soil half-life 10 days
  const float decayed_f = 1.f - std::exp(-0.1386f);  // foliar half-life 5 days
  EXPECT_NEAR(hru_pest_d(1, 1).decay_s, decayed_s, 2e-6f);
  EXPECT_NEAR(hru_pest_d(1, 1).decay_f, decayed_f, 2e-6f);
  for (int k = 1; k <= kMetab; ++k) {
    const float share = 0.01f * static_cast<float>(k) * 0.5f;
    EXPECT_NEAR(hru_pest_d(k + 1, 1).metab_s, share * decayed_s, 1e-7f) << "metabolite " << k;
    EXPECT_NEAR(hru_pest_d(k + 1, 1).metab_f, share * decayed_f, 1e-7f) << "metabolite " << k;
  }
  reset_all_modules();
}

TEST(PestHru, FoliarDecayAndTotalsSumOverThePlants) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(2.f, 1, 0);
  read_pesticides(dir, {{"pest1", 0.f, 0.f, 5.f, 0.f, 0.f, 0.f, 0.f}});
  pest_pools().plant_on(1, 1) = 1.f;
  pest_pools().plant_on(2, 1) = 2.f;
  pest_soil_foliar_decay(1);
  hru_pest_soil_totals(1);
  const float keep = 0.870576f;  // exp(-0.693 / 5)
  EXPECT_NEAR(hru_pest_d(1, 1).decay_f, 3.f * (1.f - keep), 3e-6f);
  EXPECT_NEAR(hru_pest_d(1, 1).on_plant, 3.f * keep, 3e-6f);
  reset_all_modules();
}

TEST(PestHru, UptakeFollowsTheWaterTakenFromEachLayer) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(2.f, 1, 0);
  read_pesticides(dir, {{"pest1", 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.5f}});
  auto& pp = pest_pools();
  pp.soil(1, 1) = 2.f;
  pp.soil(2, 1) = 1.f;
  pp.plant_on(1, 1) = 1.f;  // only plants carrying pesticide on their foliage take any up
  auto& st = plant_module::pcom(1).status(1);
  st.uptake_layer(1) = 5.f;
  st.uptake_layer(2) = 8.f;
  plant_module::pcom(1).status(2).uptake_layer(1) = 5.f;
  soil_module::soil(1).phys(2).st = 0.f;  // a dry layer gives nothing
  hru_pest_uptake(1);
  // 5 mm x 0.5 / 20 mm of soil water x 2 kg/ha
  EXPECT_NEAR(hru_pest_d(1, 1).uptake, 0.25f, 1e-6f);
  EXPECT_NEAR(pp.plant_in(1, 1), 0.25f, 1e-6f);
  EXPECT_NEAR(pp.soil(1, 1), 1.75f, 1e-6f);
  EXPECT_FLOAT_EQ(pp.soil(2, 1), 1.f);
  EXPECT_FLOAT_EQ(pp.plant_in(2, 1), 0.f);
  reset_all_modules();
}

TEST(PestHru, PlantsTakeUpInTurnFromWhatTheLayerStillHolds) {
  // Two plants draw on the same layer: the second takes its share of what the first left. Each
  // pesticide goes its own way with its own uptake factor.
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(2.f, 2, 0);
  read_pesticides(dir, {{"pest1", 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.5f}, {"pest2", 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.2f}});
  auto& pp = pest_pools();
  for (int p = 1; p <= 2; ++p) {
    pp.soil(1, p) = 2.f;
    pp.plant_on(1, p) = 1.f;
    pp.plant_on(2, p) = 1.f;
  }
  plant_module::pcom(1).status(1).uptake_layer(1) = 4.f;
  plant_module::pcom(1).status(2).uptake_layer(1) = 10.f;
  hru_pest_uptake(1);
  // Layer 1 holds 20 mm of water: plant 1 takes 4 x uf / 20 of 2 kg/ha, plant 2 10 x uf / 20 of the rest.
  for (const auto& [p, uf] : {std::pair{1, 0.5f}, std::pair{2, 0.2f}}) {
    const float first = 4.f * uf / 20.f * 2.f;
    const float second = 10.f * uf / 20.f * (2.f - first);
    EXPECT_NEAR(pp.plant_in(1, p), first, 1e-6f) << "pesticide " << p;
    EXPECT_NEAR(pp.plant_in(2, p), second, 1e-6f) << "pesticide " << p;
    EXPECT_NEAR(hru_pest_d(p, 1).uptake, first + second, 1e-6f);
    EXPECT_NEAR(pp.soil(1, p), 2.f - first - second, 1e-6f);
  }
  reset_all_modules();
}

TEST(PestHru, EveryPlantOfALargeCommunityTakesUpInTurn) {
  // Ten plants, more than the uptake step looks up before the pesticides: each takes its share of
  // what the plants before it left in layer 1 (20 mm of water). Plant 3 has no uptake column and
  // takes nothing; plant 9 has a column for layer 1 only; plant 10 also draws on layer 2 (40 mm).
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(2.f, 1, 0);
  read_pesticides(dir, {{"pest1", 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.5f}});
  constexpr int kPlants = 10;
  auto& pc = plant_module::pcom(1);
  pc.npl = kPlants;
  pc.status.allocate(1, kPlants);
  for (int i = 1; i <= kPlants; ++i) {
    if (i == 3) continue;
    pc.status(i).uptake_layer.allocate(1, i == 9 ? 1 : 2, 0.f);
    pc.status(i).uptake_layer(1) = static_cast<float>(i);
  }
  pc.status(10).uptake_layer(2) = 8.f;
  auto& pp = pest_pools();
  pp.soil.allocate(1, 2, 1, 1, 0.f);
  pp.plant_on.allocate(1, kPlants, 1, 1, 1.f);
  pp.plant_in.allocate(1, kPlants, 1, 1, 0.f);
  pp.soil(1, 1) = 2.f;
  pp.soil(2, 1) = 1.f;
  hru_pest_uptake(1);
  float left = 2.f, want_total = 0.f;
  for (int i = 1; i <= kPlants; ++i) {
    const float take = i == 3 ? 0.f : static_cast<float>(i) * 0.5f / 20.f * left;
    left -= take;
    float want = take;
    if (i == 10) want += 8.f * 0.5f / 40.f * 1.f;
    want_total += want;
    EXPECT_NEAR(pp.plant_in(i, 1), want, 1e-6f) << "plant " << i;
  }
  EXPECT_NEAR(pp.soil(1, 1), left, 1e-6f);
  EXPECT_NEAR(pp.soil(2, 1), 1.f - 8.f * 0.5f / 40.f, 1e-6f);
  EXPECT_NEAR(hru_pest_d(1, 1).uptake, want_total, 1e-6f);
  reset_all_modules();
}

TEST(PestHru, SedimentAttachedLossFromTheTopLayer) {
  // Kd = koc x 1 % / 100 = 1; sorbed 100 M Kd / (30 + 1.3 x 100 x Kd) mg/kg;
  // loss = sed x 0.001 x sorbed x ER / area, capped at M.
  struct Case {
    float m, sed, want;
  } cases[] = {
      {2.f, 10.f, 0.0125f},     // 10 x 0.001 x 1.25 x 2 / 2
      {2.f, 1.e6f, 2.f},        // never more than the layer holds
      {1.e-5f, 1.e6f, 0.f},     // below 1e-4 kg/ha nothing leaves
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    pest_test::make_hru(2.f, 1, 0);
    read_pesticides(dir, {{"pest1", 100.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f}});
    hru_module::sedyld(1) = c.sed;
    pest_pools().soil(1, 1) = c.m;
    hru_pest_sed_loss(1, 2.f);  // an enrichment ratio of 2
    EXPECT_NEAR(hru_pest_d(1, 1).sed, c.want, 1e-6f) << c.sed;
    EXPECT_NEAR(pest_pools().soil(1, 1), c.m - c.want, 1e-6f);
  }
  reset_all_modules();
}

TEST(PestHru, DissolvedPesticideLeavesWithRunoffLateralFlowAndPercolation) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(2.f, 2, 0);
  // koc 0: the partition is the layer's upper-limit water alone. The second pesticide does not dissolve.
  read_pesticides(dir, {{"pest1", 0.f, 0.f, 0.f, 0.f, 1000.f, 0.f, 0.f}, {"pest2", 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f}});
  basin_module::basin_parameters.percop = 0.5f;
  auto& sol = soil_module::soil(1);
  sol.ly(1).prk = 10.f;
  sol.ly(1).flat = 2.f;
  hru_module::surq_gen(1) = 5.f;
  pest_pools().soil(1, 1) = 1.f;
  pest_pools().soil(1, 2) = 1.f;
  pest_soil_water_move(day);
  // conc = (1 - exp(-17 / 30)) x 1 / 17
  const float conc = (1.f - std::exp(-17.f / 30.000001f)) / 17.f;
  const auto& b = hru_pest_d(1, 1);
  EXPECT_NEAR(b.surq, 0.5f * conc * 5.f, 1e-6f);
  EXPECT_NEAR(b.latq, 0.5f * conc * 2.f, 1e-6f);
  EXPECT_NEAR(pest_pools().soil(2, 1), conc * 10.f, 1e-6f);  // percolation enters the next layer
  EXPECT_NEAR(pest_pools().soil(1, 1), 1.f - b.surq - b.latq - conc * 10.f, 1e-6f);
  EXPECT_FLOAT_EQ(b.perc, 0.f);
  EXPECT_FLOAT_EQ(pest_pools().soil(1, 2), 1.f);  // solubility 0: nothing moves
  reset_all_modules();
}

TEST(PestHru, EachPesticideDayBalanceCloses) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(3.f, 2, 0);
  read_pesticides(dir, {{"pest1", 50.f, 0.4f, 6.f, 20.f, 300.f, 180.f, 0.3f},
                        {"pest2", 20.f, 0.2f, 3.f, 8.f, 500.f, 90.f, 0.2f}});
  parent_forms_metabolite(0.6f);
  basin_module::basin_parameters.percop = 0.5f;
  hru_module::hru(1).drain_layer = 2;
  day.qtile_day = 3.f;
  hru_module::surq_gen(1) = 6.f;
  hru_module::sedyld(1) = 40.f;
  auto& sol = soil_module::soil(1);
  sol.ly(1).prk = 8.f;
  sol.ly(1).flat = 1.f;
  sol.ly(2).prk = 5.f;
  sol.ly(2).flat = 2.f;
  auto& pc = plant_module::pcom(1);
  pc.status(1).uptake_layer(1) = 2.f;
  pc.status(2).uptake_layer(2) = 3.f;
  auto& pp = pest_pools();
  const float start[2][6] = {{3.f, 1.f, 0.5f, 0.8f, 0.f, 0.1f}, {0.4f, 0.2f, 0.f, 0.3f, 0.f, 0.f}};
  for (int p = 1; p <= 2; ++p) {
    pp.soil(1, p) = start[p - 1][0];
    pp.soil(2, p) = start[p - 1][1];
    pp.plant_on(1, p) = start[p - 1][2];
    pp.plant_on(2, p) = start[p - 1][3];
    pp.plant_in(1, p) = start[p - 1][4];
    pp.plant_in(2, p) = start[p - 1][5];
  }
  const float before[2] = {total(1), total(2)};
  hru_pest_day_start(1);
  pest_foliar_washoff(1, 12.f);  // a day of 12 mm of rain
  hru_pest_uptake(1);
  pest_soil_foliar_decay(1);
  pest_soil_water_move(day);
  hru_pest_soil_totals(1);
  hru_pest_sed_loss(1, 1.5f);  // an enrichment ratio of 1.5
  for (int p = 1; p <= 2; ++p) {
    const auto& b = hru_pest_d(p, 1);
    const float in = before[p - 1] + b.metab_s + b.metab_f;
    const float out = total(p) + b.decay_s + b.decay_f + b.sed + b.surq + b.latq + b.tileq + b.perc;
    EXPECT_NEAR(in, out, 1e-5f) << "pesticide " << p;
    EXPECT_GT(b.wash, 0.f);
    EXPECT_GT(b.uptake, 0.f);
    EXPECT_GT(b.decay_s, 0.f);
    EXPECT_GT(b.surq + b.latq + b.tileq + b.perc, 0.f);
    EXPECT_GT(b.sed, 0.f);
  }
  EXPECT_GT(hru_pest_d(2, 1).metab_s, 0.f);
  reset_all_modules();
}

namespace {

// Dissolved movement of the pesticides, with the day's water in the fixture's two layers.
struct MoveResult {
  float layer1, layer2, surq, latq, tileq, perc;
};

std::vector<MoveResult> move_dissolved(const std::vector<PestRow>& rows, const std::vector<float>& top_mass) {
  test_support::TestFolder dir({}, true);
  const int np = static_cast<int>(rows.size());
  pest_test::make_hru(2.f, np, 0);
  read_pesticides(dir, rows);
  basin_module::basin_parameters.percop = 0.5f;
  hru_module::hru(1).drain_layer = 2;
  hru_module::surq_gen(1) = 4.f;
  auto& sol = soil_module::soil(1);
  sol.ly(1).prk = 9.f;
  sol.ly(1).flat = 1.f;
  sol.ly(2).prk = 6.f;
  sol.ly(2).flat = 0.5f;
  for (int p = 1; p <= np; ++p) {
    pest_pools().soil(1, p) = top_mass[static_cast<std::size_t>(p - 1)];
    pest_pools().soil(2, p) = 0.25f * top_mass[static_cast<std::size_t>(p - 1)];
  }
  hru_pest_day_start(1);
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  day.qtile_day = 1.5f;
  pest_soil_water_move(day);
  std::vector<MoveResult> out;
  for (int p = 1; p <= np; ++p) {
    const auto& b = hru_pest_d(p, 1);
    out.push_back({pest_pools().soil(1, p), pest_pools().soil(2, p), b.surq, b.latq, b.tileq, b.perc});
  }
  reset_all_modules();
  return out;
}

}  // namespace

TEST(PestHru, EachPesticideMovesWithTheWaterAsItWouldAlone) {
  // Eleven pesticides of different sorption and solubility, one of them below the 1e-4 kg/ha
  // that moves at all, and one without solubility.
  std::vector<PestRow> rows;
  std::vector<float> mass;
  static const char* const names[] = {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11"};
  for (int p = 1; p <= 11; ++p) {
    rows.push_back({names[p - 1], 15.f * static_cast<float>(p * p), 0.f, 0.f, 0.f, p == 7 ? 0.f : 40.f * static_cast<float>(p), 0.f, 0.f});
    mass.push_back(p == 4 ? 5.e-5f : 0.3f * static_cast<float>(p));
  }
  const auto together = move_dissolved(rows, mass);
  ASSERT_EQ(together.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto alone = move_dissolved({rows[i]}, {mass[i]});
    // Bit for bit: the other pesticides change nothing of its arithmetic.
    EXPECT_EQ(together[i].layer1, alone[0].layer1) << "pesticide " << i + 1;
    EXPECT_EQ(together[i].layer2, alone[0].layer2) << "pesticide " << i + 1;
    EXPECT_EQ(together[i].surq, alone[0].surq) << "pesticide " << i + 1;
    EXPECT_EQ(together[i].latq, alone[0].latq) << "pesticide " << i + 1;
    EXPECT_EQ(together[i].tileq, alone[0].tileq) << "pesticide " << i + 1;
    EXPECT_EQ(together[i].perc, alone[0].perc) << "pesticide " << i + 1;
    // What left the layers and what they hold make up the starting mass.
    const float out = together[i].surq + together[i].latq + together[i].tileq + together[i].perc;
    EXPECT_NEAR(together[i].layer1 + together[i].layer2 + out, 1.25f * mass[i], 1e-6f * (1.f + mass[i]));
  }
  EXPECT_EQ(together[3].layer1, mass[3]);  // below 1e-4 kg/ha nothing moves from the top layer
  EXPECT_EQ(together[6].surq + together[6].latq, 0.f);  // no solubility, nothing dissolves
  EXPECT_GT(together[10].surq, 0.f);
  EXPECT_GT(together[10].tileq, 0.f);
  EXPECT_GT(together[10].perc, 0.f);
}

namespace {

// The fixture's HRU with a profile of nly equal layers (the fixture's first layer repeated), each
// with the same water leaving it; the first pesticide starts in the top layer only, the second
// below 1e-4 kg/ha at the top and with 0.4 kg/ha in layer 3. Dissolved movement runs, and the
// layers and the day's balances of both pesticides come back.
struct DeepMove {
  std::vector<float> layers[2];
  float surq[2], latq[2], tileq[2], perc[2];
};

DeepMove move_in_profile(int nly) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(2.f, 2, 0);
  read_pesticides(dir, {{"pest1", 30.f, 0.f, 0.f, 0.f, 500.f, 0.f, 0.f}, {"pest2", 5.f, 0.f, 0.f, 0.f, 800.f, 0.f, 0.f}});
  basin_module::basin_parameters.percop = 0.5f;
  hru_module::hru(1).drain_layer = 2;
  hru_module::surq_gen(1) = 4.f;
  auto& sol = soil_module::soil(1);
  const auto top = sol.phys(1);
  sol.nly = nly;
  sol.phys.allocate(1, nly, top);
  sol.ly.allocate(1, nly);
  for (int l = 1; l <= nly; ++l) {
    sol.ly(l).prk = l == 5 ? 0.f : 12.f;  // layer 5 passes no water down, and takes none sideways
    sol.ly(l).flat = l == 5 ? 0.f : 1.f;
  }
  organic_mineral_mass_module::soil1(1).nly = nly;
  organic_mineral_mass_module::soil1(1).cbn.allocate(1, nly, 1.f);
  auto& pp = pest_pools();
  pp.soil.allocate(1, nly, 1, 2, 0.f);
  pp.soil(1, 1) = 2.f;
  pp.soil(1, 2) = 5.e-5f;
  pp.soil(3, 2) = 0.4f;
  hru_pest_day_start(1);
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  day.qtile_day = 1.5f;
  pest_soil_water_move(day);
  DeepMove r{};
  for (int p = 1; p <= 2; ++p) {
    for (int l = 1; l <= nly; ++l) r.layers[p - 1].push_back(pp.soil(l, p));
    const auto& b = hru_pest_d(p, 1);
    r.surq[p - 1] = b.surq;
    r.latq[p - 1] = b.latq;
    r.tileq[p - 1] = b.tileq;
    r.perc[p - 1] = b.perc;
  }
  reset_all_modules();
  return r;
}

}  // namespace

TEST(PestHru, ALayersMoveDependsOnlyOnTheLayersAboveWhateverTheProfileDepth) {
  // Pesticide moves top to bottom, so the layers above the bottom one, the runoff and the tile
  // flow end the day the same in a shallow and in a deep profile, bit for bit (lateral flow also
  // leaves the deeper layers); each profile's balance closes.
  const DeepMove deep = move_in_profile(24);
  for (int nly : {3, 6, 16, 17}) {
    const DeepMove shallow = move_in_profile(nly);
    for (int p = 0; p < 2; ++p) {
      for (int l = 0; l < nly - 1; ++l)
        EXPECT_EQ(shallow.layers[p][l], deep.layers[p][l]) << nly << " layers, pesticide " << p + 1 << ", layer " << l + 1;
      EXPECT_EQ(shallow.surq[p], deep.surq[p]) << nly << " layers";
      EXPECT_EQ(shallow.tileq[p], deep.tileq[p]) << nly << " layers";
      float held = 0.f;
      for (float m : shallow.layers[p]) held += m;
      const float start = p == 0 ? 2.f : 5.e-5f + 0.4f;
      const float out = shallow.surq[p] + shallow.tileq[p] + shallow.perc[p];
      EXPECT_NEAR(held + out + shallow.latq[p], start, 1e-6f) << nly << " layers, pesticide " << p + 1;
    }
  }
  // What percolated from the top reaches layer 4 and stops above layer 6: layer 5 passes nothing.
  EXPECT_GT(deep.layers[0][3], 0.f);
  EXPECT_EQ(deep.layers[0][5], 0.f);
  // The second pesticide stays at the top (below 1e-4 kg/ha), and moves down from layer 3.
  EXPECT_EQ(deep.layers[1][0], 5.e-5f);
  EXPECT_GT(deep.layers[1][3], 0.f);
  EXPECT_LT(deep.layers[1][2], 0.4f);
}

namespace {

// n HRUs, each its own object, with two pesticides (the first forming the second), and the
// pesticide and outflow records the day reads. HRU 1 is complete; from HRU 2 on the records are
// irregular: HRU 2 has no plants, HRU 3 no soil layers, no outflow hydrographs and no outflow
// constituent records, HRU 4 pools without plant slots.
void make_walk(int n) {
  reset_all_modules();
  using namespace hru_module;
  hru.allocate(0, n);
  for (auto* a : {&sedyld, &surq_gen, &perc, &percn, &latq, &latno3, &tileno3, &surqno3, &surqsolp, &sedorgn,
                  &sedorgp, &sedminp_act, &sedminp_sta, &surq_chla, &surq_cbod, &surq_dox, &sed_san, &sed_sil,
                  &sed_cla, &sed_sag, &sed_lag})
    a->allocate(1, n, 0.f);
  nutrient_day_module::hls_day.allocate(1, n);
  soil_module::soil.allocate(0, n);
  organic_mineral_mass_module::soil1.allocate(1, n);
  plant_module::pcom.allocate(1, n);
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.num = 2;
  cat.pest_list.names.allocate(1, 2);
  cat.pest_list.db_index.allocate(1, 2, 0);
  cat.total = 2;
  db_module::pestdb.allocate(0, 2);
  db_module::pestcp.allocate(0, 2);
  for (int p = 1; p <= 2; ++p) {
    cat.pest_list.db_index(p) = p;
    auto& r = db_module::pestdb(p);
    r.koc = 40.f * static_cast<float>(p);
    r.washoff = 0.3f;
    r.solub = 80.f;
    r.mol_wt = 150.f - 30.f * static_cast<float>(p);
    r.pl_uptake = 0.25f;
    db_module::pestcp(p).soil = 0.9f;
    db_module::pestcp(p).foliar = 0.8f;
  }
  parent_forms_metabolite(0.4f);
  basin_module::basin_parameters.percop = 0.5f;
  mgt_module::hru_pest.allocate(1, n);
  pest_balance_module::hru_pest_d.allocate(1, 2, 1, n);
  objects_module::spatial_object.allocate(1, n);
  objects_module::object_constituents.allocate(1, n);
  objects_module::cs_on.allocate(1, n, 1);
  for (int j = 1; j <= n; ++j) {
    const int nly = j == 3 ? 0 : 2;
    const int npl = j == 2 ? 0 : 2;
    hru(j).area_ha = 4.f;
    hru(j).obj_no = j;  // HRU j on object j
    hru(j).drain_layer = 2;
    auto& sl = soil_module::soil(j);
    sl.nly = nly;
    if (nly > 0) {
      sl.phys.allocate(1, nly);
      sl.ly.allocate(1, nly);
      for (int l = 1; l <= nly; ++l) {
        sl.phys(l).thick = 150.f;
        sl.phys(l).bd = 1.4f;
        sl.phys(l).ul = 50.f;
        sl.phys(l).st = 25.f;
        sl.ly(l).prk = 3.f;
        sl.ly(l).flat = 0.5f;
      }
      organic_mineral_mass_module::soil1(j).nly = nly;
      organic_mineral_mass_module::soil1(j).cbn.allocate(1, nly, 1.1f);
    }
    auto& pc = plant_module::pcom(j);
    pc.npl = npl;
    if (npl > 0) {
      pc.status.allocate(1, npl);
      for (int i = 1; i <= npl; ++i) pc.status(i).uptake_layer.allocate(1, 2, 0.8f);
    }
    auto& pp = mgt_module::hru_pest(j);
    pp.soil.allocate(1, nly, 1, 2, 0.7f);
    const int slots = j == 4 ? 0 : npl;
    pp.plant_on.allocate(1, slots, 1, 2, 0.4f);
    pp.plant_in.allocate(1, slots, 1, 2, 0.f);
    pp.apply_s.allocate(1, 2, 0.f);
    pp.apply_f.allocate(1, 2, 0.f);
    surq_gen(j) = 2.f;
    sedyld(j) = 3.f;
    if (j == 3) continue;
    auto& ob = objects_module::spatial_object(j);
    ob.hd.allocate(1, 5);
    ob.day_cur = 1;
    ob.day_max = 1;
    ob.hyd_flo.allocate(1, 1, 1, 1, 0.f);
    auto& hd_cs = objects_module::object_constituents(j).hd_cs;
    hd_cs.allocate(1, 5);
    for (int k = 1; k <= 5; ++k) constituent_mass_module::cs_mass_clear(hd_cs(k));
  }
}

// The pesticide and outflow steps of HRUs 1..n in turn.
void run_walk(int n) {
  for (int j = 1; j <= n; ++j) {
    hru_module::HRU_DAY day;
    hru_module::hru_day_begin(day, j, 0.0f);
    day.qtile_day = 0.5f;  // every HRU drains 0.5 mm through its tiles
    hru_pest_day_start(j);
    pest_foliar_washoff(j, 8.f);  // a day of 8 mm of rain
    hru_pest_uptake(j);
    pest_soil_foliar_decay(j);
    pest_soil_water_move(day);
    hru_pest_soil_totals(j);
    hru_pest_sed_loss(j, 1.2f);  // an enrichment ratio of 1.2
    hru_outflow_hyds(day);
  }
}

// What the day leaves for HRU 1: its masses, balances and outflow pesticide masses.
std::vector<float> first_hru_state() {
  std::vector<float> v;
  const auto& pp = mgt_module::hru_pest(1);
  for (const float x : pp.soil) v.push_back(x);
  for (const float x : pp.plant_on) v.push_back(x);
  for (const float x : pp.plant_in) v.push_back(x);
  for (int p = 1; p <= 2; ++p) {
    const auto& b = hru_pest_d(p, 1);
    for (const float x : {b.on_plant, b.soil, b.sed, b.surq, b.latq, b.tileq, b.perc, b.decay_s, b.decay_f, b.wash,
                          b.metab_s, b.metab_f, b.uptake, b.in_plant})
      v.push_back(x);
  }
  for (int k = 1; k <= 5; ++k) {
    v.push_back(objects_module::spatial_object(1).hd(k).flo);
    for (const float x : objects_module::object_constituents(1).hd_cs(k).pest) v.push_back(x);
  }
  return v;
}

}  // namespace

TEST(PestHru, AnHrusDayDoesNotDependOnTheHrusAfterIt) {
  // HRU 1 alone, then followed by HRUs whose records are partly missing: the steps of HRU 1 read
  // ahead into the later HRUs' records only to fetch them, and every HRU's day runs.
  make_walk(1);
  run_walk(1);
  const auto alone = first_hru_state();
  make_walk(4);
  run_walk(4);
  const auto followed = first_hru_state();
  ASSERT_EQ(alone.size(), followed.size());
  for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(alone[i], followed[i]) << "value " << i;
  EXPECT_GT(hru_pest_d(1, 1).uptake, 0.f);
  EXPECT_GT(hru_pest_d(2, 1).metab_s, 0.f);
  // The HRU without plants washes and takes up nothing; the one without layers keeps its foliar
  // pesticide decaying; the one without plant slots decays in the soil only.
  EXPECT_EQ(hru_pest_d(1, 2).wash, 0.f);
  EXPECT_EQ(hru_pest_d(1, 2).uptake, 0.f);
  EXPECT_GT(hru_pest_d(1, 3).decay_f, 0.f);
  EXPECT_EQ(hru_pest_d(1, 3).soil, 0.f);
  EXPECT_GT(hru_pest_d(1, 4).decay_s, 0.f);
  EXPECT_EQ(hru_pest_d(1, 4).decay_f, 0.f);
  reset_all_modules();
}
