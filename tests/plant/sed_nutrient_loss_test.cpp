// Nutrients and carbon carried off by eroded sediment, and the quality of the water yield.
#include <gtest/gtest.h>

#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/numeric_routines.h"
#include "plant/sed_nutrient_loss.h"
#include "plant_test_support.h"

namespace {

using organic_mineral_mass_module::rsd1;
using organic_mineral_mass_module::soil1;

TEST(SedimentNutrients, OrganicNitrogenByCarbonCode) {
  struct Case {
    int carbon;
    float sedyld, erorgn, hact_n;
  };
  const Case cases[] = {
      {0, 0.f, 1.f, 5.f},     // no sediment: nothing carried
      {0, 50.f, 1.f, 5.f},
      {0, 50.f, 0.f, 5.f},    // no enrichment parameter: the day's ratio
      {0, 5.0e5f, 1.f, 0.f},  // more than the humus holds: the pools empty and the load is what they had
      {1, 50.f, 2.f, 5.f},
      {1, 5.0e6f, 2.f, 5.f},  // never below zero
  };
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, c.carbon);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN}, 0.f, 1000.f);
    auto& h = hru_module::hru(1);
    h.erorgn = c.erorgn;
    const float sed_enrich = 1.5f;  // the day's enrichment ratio
    hru_module::sedyld(1) = c.sedyld;
    auto& s = soil1(1);
    if (c.hact_n == 0.f) s.hsta(1).nitrogen = 0.1f;
    const auto& p = soil_module::soil(1).phys(1);
    float n0 = 0.f;
    if (c.carbon == 0) {
      n0 = s.hact(1).nitrogen + s.hsta(1).nitrogen;
      sed_orgn_loss(1, sed_enrich);
      const float n1 = s.hact(1).nitrogen + s.hsta(1).nitrogen;
      EXPECT_NEAR(n0 - n1, hru_module::sedorgn(1), 1e-5f * n0 + 1e-4f);
      const float er = c.erorgn <= 0.001f ? 1.5f : c.erorgn;
      const float expect = std::fmin(n0, 0.1f * er * n0 / (p.bd * p.z) * c.sedyld / h.area_ha);
      EXPECT_NEAR(hru_module::sedorgn(1), expect, 1e-4f * (1.f + expect)) << c.sedyld;
    } else {
      n0 = s.tot(1).nitrogen + rsd1(1).tot(1).nitrogen;
      sed_orgn_loss_c1(1, sed_enrich);
      const float n1 = s.tot(1).nitrogen + rsd1(1).tot(1).nitrogen;
      EXPECT_NEAR(n0 - n1, hru_module::sedorgn(1), 1e-3f * n0);
      EXPECT_GE(s.tot(1).nitrogen, 0.f);
    }
  }
}

TEST(SedimentNutrients, PhosphorusAndLayeredCarbonLeaveTheirPools) {
  plant_test::make_hrus(1, {300.f, 1000.f}, 2);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN}, 0.f, 1000.f);
  hru_module::hru(1).erorgp = 1.f;
  hru_module::hru(1).erorgn = 1.f;
  hru_module::sedyld(1) = 20.f;
  auto& s = soil1(1);
  auto& mp = s.mp(1);
  const float p0 = mp.act + mp.sta + s.hsta(1).phosphorus + s.man(1).phosphorus;
  sed_orgp_loss(1, 0.f);  // the HRU's own ratio of 1
  const float p1 = mp.act + mp.sta + s.hsta(1).phosphorus + s.man(1).phosphorus;
  EXPECT_GT(hru_module::sedorgp(1), 0.f);
  EXPECT_NEAR(p0 - p1, hru_module::sedorgp(1) + hru_module::sedminp_act(1) + hru_module::sedminp_sta(1), 1e-5f);

  // Layered carbon: what leaves layer 1 with sediment and water is booked as losses.
  auto& sol = soil_module::soil(1);
  sol.ly(1).prk = 5.f;
  sol.ly(2).prk = 5.f;
  sol.ly(2).flat = 2.f;
  hru_module::surq_gen(1) = 10.f;
  auto& r = rsd1(1);
  r.str = {500.f, 200.f, 2.f, 0.f};
  r.meta = {300.f, 120.f, 3.f, 0.f};
  auto carbon = [&] {
    double t = r.str.carbon + r.meta.carbon;
    for (int ly = 1; ly <= s.nly; ++ly) t += s.hs(ly).carbon + s.hp(ly).carbon + s.microb(ly).carbon;
    return t;
  };
  const double c0 = carbon();
  sed_orgnc_loss_c2(1, 0.f);
  const auto& l = nutrient_day_module::soil_c_loss(1);
  EXPECT_GT(l.sed_c, 0.f);
  EXPECT_GT(l.surq_c, 0.f);
  EXPECT_NEAR(carbon() + l.sed_c + l.surq_c + sol.ly(1).lat_c_ly + l.latq_c + l.perc_c, c0, 1e-4 * c0);
}

TEST(SedimentNutrients, SaturatedOxygenAndRunoffQuality) {
  struct Case {
    float celsius, oxygen;  // mg/L at saturation
  };
  const Case cases[] = {{0.f, 14.62f}, {10.f, 11.29f}, {20.f, 9.09f}, {30.f, 7.56f}};
  for (const auto& c : cases) EXPECT_NEAR(oxygen_saturation(c.celsius), c.oxygen, 0.02f) << c.celsius;

  plant_test::make_hrus(1, {300.f, 1000.f}, 0);
  hru_module::wateryld(1) = 0.00005f;
  hru_surq_wq(1, 0.f, 20.f);  // no sediment, air at 20 deg C
  EXPECT_EQ(hru_module::surq_dox(1), 0.f);
  hru_module::wateryld(1) = 10.f;
  hru_module::sedorgn(1) = 0.5f;
  hru_module::surqno3(1) = 1.5f;
  hru_module::sedyld(1) = 0.f;
  // A surface layer whose humus holds 30 kg/ha of active and 970 kg/ha of stable nitrogen: 3 %
  // of its organic matter is active. Of 0.5 kg/ha of organic N in 10 mm (5 mg/L), that share
  // carries chlorophyll-a at a tenth: 0.03 x 5 x 0.1 = 0.015 mg/L; the nitrate carries none.
  auto& s = organic_mineral_mass_module::soil1(1);
  s.hact(1).nitrogen = 30.f;
  s.hsta(1).nitrogen = 970.f;
  hru_surq_wq(1, 0.f, 20.f);  // no sediment, air at 20 deg C
  EXPECT_NEAR(hru_module::surq_chla(1), 0.015f, 1e-6f);
  // No sediment: no oxygen demand, water at saturation at 0.75 x 20 + 5 = 20 deg C.
  EXPECT_NEAR(hru_module::surq_dox(1), oxygen_saturation(20.f), 1e-5f);
}

}  // namespace
