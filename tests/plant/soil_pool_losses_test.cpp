// What the soil pools lose and what the day's records say they lost: organic nitrogen carried by
// sediment under the layered carbon model, phosphorus leaving the profile bottom, and the
// layered cycle's nitrogen on a soil short of mineral nitrogen; the runoff's oxygen demand,
// grazing manure and a legume's fixation by hand values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/plant_db.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/numeric_routines.h"
#include "plant/plant_graze.h"
#include "plant/plant_module.h"
#include "plant/plant_uptake.h"
#include "plant/sed_nutrient_loss.h"
#include "plant/soil_carbon_cycle.h"
#include "plant/soil_n_p_cycles.h"
#include "plant_test_support.h"

namespace {

using organic_mineral_mass_module::rsd1;
using organic_mineral_mass_module::soil1;

// Organic N of the surface pools that sediment takes under the layered carbon model.
double layered_surface_n(int j) {
  const auto& s = soil1(j);
  const auto& r = rsd1(j);
  return double(r.str.nitrogen) + r.meta.nitrogen + s.hp(1).nitrogen + s.hs(1).nitrogen;
}

TEST(SoilPoolLosses, LayeredSedimentCarriesTheNitrogenThePoolsLose) {
  struct Case {
    float sedyld, erorgn, residue_n;
  };
  const Case cases[] = {
      {0.f, 1.f, 2.f},     // no sediment: nothing carried
      {20.f, 1.f, 2.f},
      {20.f, 0.f, 2.f},    // no enrichment parameter: the day's ratio
      {20.f, 1.f, 0.f},    // no residue nitrogen: humus alone
      {5.0e6f, 1.f, 2.f},  // more than the surface holds: the pools empty, no more
  };
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, 2);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN}, 0.f, 1000.f);
    auto& h = hru_module::hru(1);
    h.erorgn = c.erorgn;
    hru_module::sedyld(1) = c.sedyld;
    auto& r = rsd1(1);
    r.str = {500.f, 200.f, c.residue_n, 0.f};
    r.meta = {300.f, 120.f, 1.5f * c.residue_n, 0.f};
    const double n0 = layered_surface_n(1);
    ASSERT_GT(n0, 0.0);
    sed_orgnc_loss_c2(1, 1.5f);  // an enrichment ratio of 1.5
    const double lost = n0 - layered_surface_n(1);
    // The load is the common sediment form on the pools' nitrogen, capped by what they hold.
    const auto& p = soil_module::soil(1).phys(1);
    const double er = c.erorgn <= 0.001f ? 1.5 : c.erorgn;
    const double expect = std::min(n0, 0.1 * er * n0 / (double(p.bd) * p.z) * c.sedyld / h.area_ha);
    EXPECT_NEAR(hru_module::sedorgn(1), expect, 1e-4 * (1.0 + expect)) << c.sedyld << " " << c.erorgn;
    EXPECT_NEAR(lost, hru_module::sedorgn(1), 1e-5 * n0 + 1e-5) << c.sedyld << " " << c.erorgn;
    EXPECT_GE(layered_surface_n(1), 0.0);
  }
}

TEST(SoilPoolLosses, PhosphorusRechargeIsOnlyTodays) {
  // Day 1 leaches labile P out of the bottom layer; on day 2 the bottom layer is the layer of an
  // active septic system, which passes nothing on, so nothing leaves the profile.
  plant_test::make_hrus(1, {300.f, 1000.f}, 0);
  auto& sol = soil_module::soil(1);
  for (int ly = 1; ly <= sol.nly; ++ly) sol.ly(ly).prk = 20.f;
  basin_module::basin_parameters.pperco = 10.f;
  hru_module::surq_gen(1) = 0.f;
  hru_solp_move(1, 0.f, 0.f);
  const float first = nutrient_day_module::solp_recharge(1);
  ASSERT_GT(first, 0.f);
  EXPECT_FLOAT_EQ(nutrient_day_module::hls_day(1).lchlabp, first);

  db_module::sep.allocate(0, 1);
  db_module::sep(1).opt = 1;
  hru_module::sep_type(1) = 1;
  hru_module::sep_layer(1) = sol.nly;
  const float lab_bottom = soil1(1).mp(sol.nly).lab;
  hru_solp_move(1, 0.f, 0.f);
  EXPECT_EQ(nutrient_day_module::hls_day(1).lchlabp, 0.f);
  EXPECT_EQ(nutrient_day_module::solp_recharge(1), 0.f);
  EXPECT_GE(soil1(1).mp(sol.nly).lab, lab_bottom);  // the septic layer keeps what it had
}

TEST(SoilPoolLosses, LayeredCycleOnASoilShortOfMineralNitrogen) {
  // Nitrogen-poor litter on a soil with almost no mineral nitrogen: the microbes can take no
  // more than there is, and no nitrogen is made.
  struct Case {
    float no3, nh4, litter_n;
  };
  const Case cases[] = {{0.f, 0.f, 0.01f}, {0.001f, 0.001f, 0.05f}, {0.5f, 0.f, 0.01f}, {20.f, 5.f, 0.01f}};
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, 2);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN}, 0.f, 2000.f);
    auto& sol = soil_module::soil(1);
    for (auto& p : sol.phys) {
      p.tmp = 30.f;
      p.st = p.fc;
    }
    basin_module::basin_parameters.sdnco = 1.3f;  // no denitrification
    auto& s = soil1(1);
    for (int ly = 1; ly <= s.nly; ++ly) {
      s.mn(ly).no3 = c.no3;
      s.mn(ly).nh4 = c.nh4;
      s.str(ly) = {20000.f, 8000.f, 200.f * c.litter_n, 2.f};
      s.lig(ly) = {400.f, 160.f, 6400.f, 0.f};
      s.meta(ly) = {10000.f, 4000.f, 300.f * c.litter_n, 1.f};
    }
    const double n0 = plant_test::total_n(1);
    soil_carbon_nitrogen_cycle(1);
    EXPECT_NEAR(plant_test::total_n(1) + nutrient_day_module::hnb_day(1).denit, n0, 1e-5 * n0 + 1e-3) << c.no3;
    for (int ly = 1; ly <= s.nly; ++ly) {
      EXPECT_GE(s.mn(ly).no3, 0.f);
      EXPECT_GE(s.mn(ly).nh4, 0.f);
    }
  }
}

TEST(SoilPoolLosses, RunoffOxygenDemandFromTheSedimentsCarbonContent) {
  // Carbon code 0: eroded sediment of 2 t with 1.5 percent organic carbon, enriched 1.5 times,
  // carries 1.5 / 100 x 1.5 x 2 x 1000 = 45 kg of carbon. Its surface layer's humus holds 2 % of
  // its nitrogen in the active pool (20 of 1000 kg/ha), so 0.9 kg of that carbon decomposes within
  // days; in 10 mm of water yield over the HRU's area (km x 1000 m3) it demands
  // 2.7 x 0.9 / (10 x km) mg/L of oxygen: 0.243 mg/L on 1 km2.
  plant_test::make_hrus(1, {300.f, 1000.f}, 0);
  auto& s = soil1(1);
  ASSERT_NEAR(s.cbn(1), 1.5f, 1e-6f);
  s.hact(1).nitrogen = 20.f;
  s.hsta(1).nitrogen = 980.f;
  auto& h = hru_module::hru(1);
  ASSERT_GT(h.km, 0.f);
  hru_module::wateryld(1) = 10.f;
  hru_module::sedyld(1) = 2.f;
  hru_module::sedorgn(1) = 0.f;
  hru_module::surqno3(1) = 0.f;
  hru_module::surq_cbod(1) = 0.f;
  hru_surq_wq(1, 1.5f, 20.f);  // an enrichment ratio of 1.5, air at 20 deg C
  const float cbod = 2.7f * 0.9f / (10.f * h.km);
  EXPECT_NEAR(hru_module::surq_cbod(1), cbod, 1e-4f * cbod);
  EXPECT_NEAR(hru_module::surq_dox(1), std::exp(-0.1f * cbod) * oxygen_saturation(20.f), 1e-4f);
}

TEST(SoilPoolLosses, RunoffOxygenDemandUnderTheLayeredCarbonModelCountsTheActiveCarbon) {
  // Carbon code 2: the carbon model books 30 kg/ha of carbon eroded with the sediment. The
  // surface humus holds 2 % of its nitrogen in the active pool, so 0.6 kg/ha of that carbon
  // decomposes within days; 0.6 x A kg over the HRU's area A (ha, km = A / 100 km2) in 10 mm of
  // water yield demand 2.7 x 0.6 x A / (10 x A / 100) = 16.2 mg/L of oxygen.
  // Counting all eroded carbon would give 50 times that, 810 mg/L.
  plant_test::make_hrus(1, {300.f, 1000.f}, 2);
  auto& s = soil1(1);
  s.hact(1).nitrogen = 20.f;
  s.hsta(1).nitrogen = 980.f;
  auto& h = hru_module::hru(1);
  ASSERT_GT(h.km, 0.f);
  ASSERT_NEAR(h.km, h.area_ha / 100.f, 1e-6f * h.km);
  ASSERT_TRUE(nutrient_day_module::soil_c_loss.in_bounds(1));
  nutrient_day_module::soil_c_loss(1).sed_c = 30.f;
  // Air at 8 deg C: water at 5 + 0.75 x 8 = 11 deg C.
  hru_module::wateryld(1) = 10.f;
  hru_module::sedyld(1) = 2.f;
  hru_module::sedorgn(1) = 0.f;
  hru_module::surq_cbod(1) = 0.f;
  hru_surq_wq(1, 0.f, 8.f);  // the carbon model's eroded carbon needs no ratio
  EXPECT_NEAR(hru_module::surq_cbod(1), 16.2f, 1e-4f * 16.2f);
  EXPECT_NEAR(hru_module::surq_dox(1), std::exp(-0.1f * 16.2f) * oxygen_saturation(11.f), 1e-4f);
  basin_module::basin_codes.carbon_model = 0;
}

TEST(SoilPoolLosses, GrazingManureIsBookedUnderEveryCarbonCode) {
  // 20 kg/ha of manure with 1 % mineral N, 2 % organic N, 0.5 % mineral P and 0.4 % organic P:
  // the surface layer gains 0.6 kg N and 0.18 kg P, and the day record shows them.
  for (const int code : {0, 1, 2}) {
    plant_test::make_hrus(1, {300.f, 1000.f}, code);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::PASTURE}, 1000.f);
    db_module::fertdb.allocate(0, 1);
    db_module::fertdb(1) = {"manure", 0.01f, 0.005f, 0.02f, 0.004f, 0.5f};
    auto& g = plant_module::graze;
    g.eat = 0.f;
    g.tramp = 0.f;
    g.manure = 20.f;
    g.biomin = 0.f;
    g.manure_id = 1;
    // Under code 0 the manure's organic N joins the layer's total pool, which the total of the
    // humus and litter pools leaves out.
    auto soil_n = [&] { return plant_test::total_n(1) + (code == 0 ? soil1(1).tot(1).nitrogen : 0.f); };
    const double n0 = soil_n();
    const double p0 = plant_test::total_p(1);
    plant_graze(1);
    const auto& nb = nutrient_day_module::hnb_day(1);
    EXPECT_NEAR(nb.grzn, 0.6f, 1e-5f) << code;
    EXPECT_NEAR(nb.grzp, 0.18f, 1e-5f) << code;
    EXPECT_NEAR(soil_n() - n0, nb.grzn, 2e-3) << code;
    EXPECT_NEAR(plant_test::total_p(1) - p0, nb.grzp, 2e-3) << code;
  }
}

TEST(SoilPoolLosses, LegumeFixesItsUnmetDemandByWaterNitrateAndStage) {
  // Unmet demand 10 kg/ha (demand 12, nitrate uptake 2); factors by hand.
  struct Case {
    float sw_frac;  // soil water / field capacity of the profile
    float no3, phu, k, fix_max, expect;
  };
  const Case cases[] = {
      {1.f, 50.f, 0.4f, 0.5f, 20.f, 8.f},       // every factor 1: 0.5 x 10 + 0.5 x min(6, 10)
      {1.f, 200.f, 0.4f, 0.5f, 20.f, 7.5f},     // nitrate factor 1.5 - 0.005 x 200 = 0.5
      {1.f, 400.f, 0.4f, 0.5f, 20.f, 5.f},      // above 300 kg/ha: half the unmet demand only
      {1.f, 400.f, 0.4f, 1.f, 20.f, 0.f},       // ... and nothing for k = 1
      {1.f, 50.f, 0.2f, 0.5f, 20.f, 6.67f},     // stage 6.67 x 0.2 - 1 = 0.334: 5 + 0.5 x 3.34
      {1.f, 50.f, 0.65f, 0.5f, 20.f, 7.5f},     // stage 3.75 - 5 x 0.65 = 0.5
      {1.f, 50.f, 0.8f, 0.5f, 20.f, 5.f},       // past 0.75: stage 0
      {0.425f, 50.f, 0.4f, 0.5f, 20.f, 7.5f},   // water 0.425 / 0.85 = 0.5
      {1.f, 50.f, 0.4f, 0.f, 20.f, 10.f},       // k = 0: the whole unmet demand
      {1.f, 50.f, 0.4f, 0.5f, 3.f, 3.f},        // the basin's daily maximum
  };
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, 0);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::BEAN}, 500.f);
    db_module::plant_db(plant_test::BEAN).n_fix_coef = c.k;
    basin_module::basin_parameters.n_fix_max = c.fix_max;
    auto& sol = soil_module::soil(1);
    sol.sw = c.sw_frac * sol.sumfc;
    auto& s = soil1(1);
    for (int ly = 1; ly <= s.nly; ++ly) s.mn(ly).no3 = ly == 1 ? c.no3 : 0.f;
    plant_module::pcom(1).status(1).phu_plant = c.phu;
    plant_module::n_demand(1) = 12.f;
    EXPECT_NEAR(plant_n_fixation(1, 1, 2.f), c.expect, 2e-3f) << c.sw_frac << " " << c.no3 << " " << c.phu << " " << c.k;
  }
  // A legume whose uptake meets its demand fixes nothing.
  plant_module::n_demand(1) = 2.f;
  EXPECT_EQ(plant_n_fixation(1, 1, 2.f), 0.f);
}

}  // namespace
