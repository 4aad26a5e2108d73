#include <gtest/gtest.h>

#include <cmath>

#include "climate/climate_module.h"
#include "hru/hru_module.h"
#include "input/urban_septic_db.h"
#include "management/urban_loads.h"
#include "management/urban_module.h"
#include "management_support.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "support/object_tables.h"

namespace {

using namespace hru_module;

class Urban : public mgt_test::ProjectDir {
 protected:
  void SetUp() override {
    mgt_test::ProjectDir::SetUp();
    test_support::set_object_tables({.hru = 1});
    hru.allocate(0, 1);
    hru(1).obj_no = 1;
    hru(1).urban_db = 1;
    hru(1).km = 5.178f;
    hru(1).area_ha = 517.8f;
    day.ihru = 1;
    auto& u = db_module::urban_db;
    u.allocate(0, 1);
    u(1).imp_frac = 0.5f;
    u(1).curb_den = 0.2f;
    u(1).washoff_co = 0.18f;
    u(1).dirt_max = 1000.0f;
    u(1).dirt_half = 4.0f;
    u(1).tn_conc = 500.0f;
    u(1).tp_conc = 100.0f;
    u(1).no3_conc = 50.0f;
    for (auto* a : {&sedyld, &sed_san, &sed_sil, &sed_cla, &sed_sag, &sed_lag, &sedorgn, &sedorgp, &surqno3,
                    &surqsolp, &surq_gen, &urban_dry_days, &tconc})
      a->allocate(1, 1, 0.0f);
    climate_module::wst.allocate(0, 1);
    climate_module::wst(1).gage_ix.wgn = 1;
    climate_module::wgn.allocate(0, 1);
    objects_module::spatial_object(1).wst = 1;
  }
  HRU_DAY day{};  // the HRU's day: its weather and peak runoff rate
};

// Storm load by regression: 25.4 mm on 2.589 km2 of impervious area leaves a x cf x
// (100 f + 1)^b3 / 2.205 kg.
TEST_F(Urban, RegressionLoadByRegion) {
  day.w.precip = 25.4f;
  const float by_region[] = {1778.0f * 2.367f * std::pow(51.0f, 0.157f) / 2.205f,
                             812.0f * 1.938f * std::pow(51.0f, 0.202f) / 2.205f,
                             97.7f * 2.818f * std::pow(51.0f, 0.837f) / 2.205f};
  for (int r = 1; r <= 3; ++r) {
    climate_module::wgn(1).urban_region = r;
    EXPECT_NEAR(urban_regression_load(1, 2, day.w.precip), by_region[r - 1], 1e-3f * by_region[r - 1])
        << r;
  }
  climate_module::wgn(1).urban_region = 4;  // no coefficients: no load
  EXPECT_EQ(urban_regression_load(1, 2, day.w.precip), 0.0f);
  climate_module::wgn(1).urban_region = 1;
  EXPECT_EQ(urban_regression_load(1, 5, day.w.precip), 0.0f);
}

TEST_F(Urban, RegressionReplacesTheImperviousShareOnStormDays) {
  hru(1).urban_ro = "qern_reg";
  day.w.precip = 25.4f;
  surq_gen(1) = 10.0f;
  sedyld(1) = 2.0f;
  sed_san(1) = 1.0f;
  surqno3(1) = 0.4f;
  urban_buildup_washoff(day);
  const float ss = urban_regression_load(1, 2, day.w.precip);
  const float tn = urban_regression_load(1, 3, day.w.precip);
  EXPECT_NEAR(sedyld(1), 1.0f + 0.5f * 0.001f * ss, 1e-4f);
  EXPECT_FLOAT_EQ(sed_san(1), 0.5f);
  EXPECT_NEAR(surqno3(1), 0.2f + 0.5f * 0.3f * tn / 517.8f, 1e-6f);
  // A dry day changes nothing.
  day.w.precip = 0.1f;
  const float before = sedyld(1);
  urban_buildup_washoff(day);
  EXPECT_EQ(sedyld(1), before);
}

// Build-up: after dirt_half days half of the maximum lies on the street; a storm washes off
// all but exp(-k) of it and leaves the build-up time of what is left.
TEST_F(Urban, BuildUpHalfWayAndWashOff) {
  hru(1).urban_ro = "buildup_washoff";
  EXPECT_FLOAT_EQ(urban_dirt(4.0f, 1000.0f, 4.0f), 500.0f);
  EXPECT_EQ(urban_dirt(4.0f, 0.0f, 4.0f), 0.0f);  // no maximum: no dirt, no division
  EXPECT_EQ(urban_build_days(100.0f, 0.0f, 4.0f), 0.0f);

  surq_gen(1) = 0.1f;  // not a storm
  for (int d = 0; d < 4; ++d) urban_buildup_washoff(day);
  EXPECT_FLOAT_EQ(urban_dry_days(1), 4.0f);

  surq_gen(1) = 20.0f;
  day.peak_r = 1000.0f;  // a wash-off term far above 24
  day.w.halfhr_frac = 0.3f;
  urban_buildup_washoff(day);
  const float washed = (500.0f - 500.0f * std::exp(-24.0f)) * 0.2f;  // kg/ha
  EXPECT_NEAR(sedyld(1), 0.5f * 517.8f * 0.001f * washed, 1e-3f);
  EXPECT_NEAR(surqno3(1), 0.5f * 50.0f * washed / 1.0e6f, 1e-8f);
  EXPECT_NEAR(sedorgn(1), 0.5f * 450.0f * washed / 1.0e6f, 1e-8f);
  EXPECT_NEAR(urban_dirt(urban_dry_days(1), 1000.0f, 4.0f), 500.0f * std::exp(-24.0f), 1e-6f);
}

TEST_F(Urban, NoImperviousAreaLeavesLossesAlone) {
  db_module::urban_db(1).imp_frac = 0.0f;
  hru(1).urban_ro = "buildup_washoff";
  urban_dry_days(1) = 10.0f;
  surq_gen(1) = 20.0f;
  day.peak_r = 5.0f;
  sedyld(1) = 3.0f;
  surqsolp(1) = 0.3f;
  urban_buildup_washoff(day);
  EXPECT_FLOAT_EQ(sedyld(1), 3.0f);
  EXPECT_FLOAT_EQ(surqsolp(1), 0.3f);
}

// Sweeping removes the selected record's share of the dirt.
TEST_F(Urban, SweepingActs) {
  urban_dry_days(1) = 4.0f;  // 500 per curb km
  urban_module::sweep_frac = 0.6f;
  urban_sweep_dirt(1);
  EXPECT_NEAR(urban_dirt(urban_dry_days(1), 1000.0f, 4.0f), 200.0f, 1e-3f);
}

// On a storm day the impervious half of the HRU sends the street dirt's loads instead of the
// soil's, and the soil keeps that half of the 2 kg/ha of organic N and 0.4 kg/ha of nitrate its
// runoff took: the reported losses are the soil's net loss plus the dirt's nitrogen, which the
// day record books as brought in.
TEST_F(Urban, TheSoilKeepsTheImperviousShareOfItsLosses) {
  hru(1).urban_ro = "buildup_washoff";
  urban_dry_days(1) = 4.0f;  // 500 kg of dirt per curb km
  surq_gen(1) = 20.0f;
  day.peak_r = 1000.0f;
  day.w.halfhr_frac = 0.3f;
  sedorgn(1) = 2.0f;
  surqno3(1) = 0.4f;
  namespace om = organic_mineral_mass_module;
  om::soil1.allocate(1, 1);
  auto& s = om::soil1(1);
  s.nly = 1;
  s.mn.allocate(1, 1);
  s.mp.allocate(1, 1);
  s.hsta.allocate(1, 1);
  s.mn(1).no3 = 10.0f;
  s.hsta(1).nitrogen = 1000.0f;
  nutrient_day_module::hnb_day.allocate(1, 1);
  urban_buildup_washoff(day);
  const float washed = (500.0f - 500.0f * std::exp(-24.0f)) * 0.2f;  // kg/ha
  const float dirt_n = 0.5f * 500.0f * washed / 1.0e6f;
  EXPECT_FLOAT_EQ(s.mn(1).no3, 10.2f);
  EXPECT_FLOAT_EQ(s.hsta(1).nitrogen, 1001.0f);
  EXPECT_NEAR(nutrient_day_module::hnb_day(1).urban_n, dirt_n, 1e-8f);
  EXPECT_NEAR(nutrient_day_module::hnb_run(1).urban_n, dirt_n, 1e-8f);
  const float soil_net = (2.0f + 0.4f) - (1001.0f - 1000.0f) - (s.mn(1).no3 - 10.0f);
  EXPECT_NEAR(sedorgn(1) + surqno3(1), soil_net + dirt_n, 1e-5f);
}

}  // namespace
