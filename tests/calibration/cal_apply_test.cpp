// Applying the changes of "calibration.cal": conditions select the objects, soil changes reach
// the selected layers, release-table changes the flagged actions, plant changes the named
// plants, and weather changes each selected day once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/cal_apply.h"
#include "calibration/calibration_module.h"
#include "calibration/region_ls_module.h"
#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/decision_table_module.h"
#include "plant/plant_module.h"

namespace {

namespace cal = calibration_module;

// Three HRUs with four-layer soils of groups A, B and B; HRU 1 grows corn then bean, HRU 2 bean.
class CalApply : public ::testing::Test {
 protected:
  // Starts with a full reset, so tests that loop over cases can call it again by hand and get the
  // same state each time.
  void SetUp() override {
    reset_all_modules();
    cal::cal_parms.allocate(0, 6);
    // The first argument is the definition's index, which the tests pass to change() as idb;
    // renumbering a definition means changing those calls too.
    def(1, "awc", "sol");
    def(2, "withdraw_rate", "rdt");
    def(3, "esco", "hru");
    def(4, "phu_mat", "plt");
    def(5, "precip", "cli");
    def(6, "epco", "plt");
    cal::cal_parms_count = 6;
    hru_module::hru.allocate(0, 3);
    hru_module::hru_names.allocate(0, 3);
    soil_module::soil.allocate(0, 3);
    const char* groups[] = {"A", "B", "B"};
    for (int j = 1; j <= 3; ++j) {
      auto& s = soil_module::soil(j);
      s.hydgrp = groups[j - 1];
      s.nly = 4;
      s.phys.allocate(1, 4);
      s.ly.allocate(1, 4);
      // The base value 0.1 differs from the 0.2 that changed_layers() looks for.
      for (int k = 1; k <= 4; ++k) s.phys(k).awc = 0.1f;
    }
    auto& pcom = plant_module::pcom;
    pcom.allocate(1, 3);
    plant(1, {"corn", "bean"});
    plant(2, {"bean"});
    auto& t = decision_table_module::res_rel_dtbls;
    t.allocate(0, 1);
    t(1).num_acts = 5;
    t(1).acts.allocate(1, 5);
    // Two stations, two simulated years 2001-2002, the series starting with the run.
    time_module::sim_time.yr_start = 2001;
    time_module::sim_time.yr_end = 2002;
    auto& pcp = climate_module::pcp_series;
    pcp.allocate(0, 2);
    for (int s = 1; s <= 2; ++s) {
      // Indexed by day, then by simulated year: 366 days by 2 years, all starting at 10.
      pcp(s).daily.allocate(1, 366, 1, 2, 10.0f);
      pcp(s).year_offset = 0;
    }
  }
  // The data lives in module globals, so without this reset it would carry over into the next
  // test.
  void TearDown() override { reset_all_modules(); }

  static void def(int i, const char* name, const char* kind) {
    cal::cal_parms(i).name = name;
    cal::cal_parms(i).ob_typ = kind;
    // The range 0 to 10000 holds every value the tests aim at, the largest being the 1100 of
    // phu_mat.
    cal::cal_parms(i).absmin = 0.0f;
    cal::cal_parms(i).absmax = 10000.0f;
  }
  static void plant(int j, std::vector<const char*> names) {
    auto& pc = plant_module::pcom(j);
    pc.npl = static_cast<int>(names.size());
    pc.pl_name.allocate(1, pc.npl);
    pc.status.allocate(1, pc.npl);
    for (int p = 1; p <= pc.npl; ++p) {
      pc.pl_name(p) = names[static_cast<std::size_t>(p - 1)];
      // These start values are the base of the expected results: 1000 raised by 10 percent, and
      // 0.5 raised by 0.1.
      pc.status(p).phu_mat = 1000.0f;
      pc.status(p).epco = 0.5f;
    }
  }
  // One change of definition idb on the listed objects.
  static cal::UPDATE_PARAMETERS& change(int idb, const char* type, float val, std::vector<int> objects) {
    // The list is replaced by a single change, so a second call in a test does not apply the first
    // change again. Use only the reference returned last.
    cal::cal_upd.allocate(1, 1);
    cal::cal_upd_count = 1;
    auto& u = cal::cal_upd(1);
    u.name = cal::cal_parms(idb).name;
    u.num_db = idb;
    u.chg_typ = type;
    u.val = val;
    u.num_tot = static_cast<int>(objects.size());
    u.num.allocate(1, u.num_tot);
    for (int k = 1; k <= u.num_tot; ++k) u.num(k) = objects[static_cast<std::size_t>(k - 1)];
    return u;
  }
  // Call this on the record that change() has just returned, as a new change() starts without
  // conditions.
  static void condition(cal::UPDATE_PARAMETERS& u, std::vector<std::pair<const char*, const char*>> conds) {
    u.conds = static_cast<int>(conds.size());
    u.cond.allocate(1, u.conds);
    for (int k = 1; k <= u.conds; ++k) {
      u.cond(k).var = conds[static_cast<std::size_t>(k - 1)].first;
      u.cond(k).targc = conds[static_cast<std::size_t>(k - 1)].second;
    }
  }
  // Lists the layers, in ascending order, that hold exactly 0.2f; the exact comparison works
  // because "absval" puts that very value in place.
  static std::vector<int> changed_layers(int j) {
    std::vector<int> v;
    for (int k = 1; k <= 4; ++k)
      if (soil_module::soil(j).phys(k).awc == 0.2f) v.push_back(k);
    return v;
  }
};

TEST_F(CalApply, SoilChangesReachTheSelectedLayers) {
  const struct {
    int lyr1, lyr2;
    // In order: 0 to 0 means all layers, a lower end of 9 stops at the fourth and last layer, a
    // start at 5 lies below the soil and changes nothing, and 2 to 2 is a single layer.
    std::vector<int> want;
  } cases[] = {{0, 0, {1, 2, 3, 4}}, {3, 9, {3, 4}}, {5, 0, {}}, {2, 2, {2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lyr1) + " to " + std::to_string(c.lyr2));
    // The fixture runs this once per test, not per case; without it, layers changed by an earlier
    // case would still read 0.2.
    SetUp();
    auto& u = change(1, "absval", 0.2f, {1});
    u.lyr1 = c.lyr1;
    u.lyr2 = c.lyr2;
    cal_parms_apply();
    EXPECT_EQ(changed_layers(1), c.want);
  }
}

TEST_F(CalApply, ReleaseTableChangesReachTheFlaggedActions) {
  auto& u = change(2, "absval", 7.0f, {1});
  // For a release table these fields act as flags, not as a layer, year or day. Three are set and
  // three of the five actions change, while actions 2 and 4 keep their value.
  u.lyr1 = 1;
  u.year1 = 1;
  u.day1 = 1;
  cal_parms_apply();
  std::vector<int> got;
  for (int a = 1; a <= 5; ++a)
    if (decision_table_module::res_rel_dtbls(1).acts(a).const2 == 7.0f) got.push_back(a);
  EXPECT_EQ(got, (std::vector<int>{1, 3, 5}));
}

TEST_F(CalApply, ConditionsSelectTheObjects) {
  auto& u = change(3, "absval", 0.9f, {1, 2, 3});
  // The variable "unknown" matches no condition and must not exclude an object: HRUs 2 and 3 still
  // change through their group B, and HRU 1 of group A keeps its 0.
  condition(u, {{"hsg", "B"}, {"unknown", "x"}});
  cal_parms_apply();
  EXPECT_FLOAT_EQ(hru_module::hru(1).esco, 0.0f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).esco, 0.9f);
  EXPECT_FLOAT_EQ(hru_module::hru(3).esco, 0.9f);
  // Both conditions must hold; the land-use text of HRU 3 differs.
  hru_module::hru_names(2).land_use_mgt_c = "corn_lum";
  auto& v = change(3, "absval", 0.4f, {1, 2, 3});
  condition(v, {{"hsg", "B"}, {"landuse", "corn_lum"}});
  cal_parms_apply();
  EXPECT_FLOAT_EQ(hru_module::hru(2).esco, 0.4f);
  // HRU 3 meets the group but not the land use, so it keeps the 0.9 of the first change.
  EXPECT_FLOAT_EQ(hru_module::hru(3).esco, 0.9f);
}

// A "region" condition holds for the HRUs of the landscape calibration regions of its name.
TEST_F(CalApply, RegionConditionsSelectTheHrusOfTheNamedLandscapeRegion) {
  auto& regions = region_ls_module::ls_regions;
  regions.allocate(1, 2);
  region_ls_module::ls_region_count = 2;
  regions(1).def.name = "hills";
  regions(1).sorted_hrus = {1, 3};
  regions(2).def.name = "plain";
  regions(2).sorted_hrus = {2};
  auto& u = change(3, "absval", 0.7f, {1, 2, 3});
  condition(u, {{"region", "hills"}});
  cal_parms_apply();
  EXPECT_FLOAT_EQ(hru_module::hru(1).esco, 0.7f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).esco, 0.0f);
  EXPECT_FLOAT_EQ(hru_module::hru(3).esco, 0.7f);
  auto& v = change(3, "absval", 0.3f, {1, 2, 3});
  // "region_lte" selects by region name just as "region" does here. HRU 3 is of group B but
  // outside "plain", so it keeps 0.7.
  condition(v, {{"region_lte", "plain"}, {"hsg", "B"}});
  cal_parms_apply();
  EXPECT_FLOAT_EQ(hru_module::hru(2).esco, 0.3f);
  EXPECT_FLOAT_EQ(hru_module::hru(3).esco, 0.7f);
  auto& w = change(3, "absval", 0.1f, {1, 2, 3});
  // A name that no region carries selects no HRU, rather than lifting the condition.
  condition(w, {{"region", "nowhere"}});
  cal_parms_apply();
  EXPECT_FLOAT_EQ(hru_module::hru(1).esco, 0.7f);
}

TEST_F(CalApply, PlantChangesReachTheNamedPlantsOnly) {
  // The objects of a plant change are indices into pcom, and the condition then picks plants
  // within each: corn is plant 1 of the first and absent from the second.
  auto& u = change(4, "pctchg", 10.0f, {1, 2});
  condition(u, {{"plant", "corn"}});
  cal_parms_apply();
  EXPECT_FLOAT_EQ(plant_module::pcom(1).status(1).phu_mat, 1100.0f);
  EXPECT_FLOAT_EQ(plant_module::pcom(1).status(2).phu_mat, 1000.0f);
  EXPECT_FLOAT_EQ(plant_module::pcom(2).status(1).phu_mat, 1000.0f);  // first plant is not corn
  // "epco" without a plant condition: every plant once.
  change(6, "abschg", 0.1f, {1});
  // An absolute change adds to the value, so 0.5 becomes 0.6; acting once per plant of the
  // community on each plant would give 0.7 here.
  cal_parms_apply();
  EXPECT_FLOAT_EQ(plant_module::pcom(1).status(1).epco, 0.6f);
  EXPECT_FLOAT_EQ(plant_module::pcom(1).status(2).epco, 0.6f);
}

TEST_F(CalApply, AWeatherChangeActsOnceOnEachSelectedDay) {
  // Ten percent on 10 gives 11 when applied once; a second pass over the same day would show as
  // 12.1.
  auto& u = change(5, "pctchg", 10.0f, {1, 2});
  u.year1 = 2001;
  u.year2 = 2002;
  u.day1 = 1;
  u.day2 = 31;
  cal_parms_apply();
  for (int s = 1; s <= 2; ++s) {
    const auto& d = climate_module::pcp_series(s).daily;
    EXPECT_FLOAT_EQ(d(1, 1), 11.0f);
    // Day 31 of the second year and day 32 of the first pin the window: its last day is included,
    // the next is not, and it recurs in both years.
    EXPECT_FLOAT_EQ(d(31, 2), 11.0f);
    EXPECT_FLOAT_EQ(d(32, 1), 10.0f);
  }
}

TEST_F(CalApply, WeatherYearsAndStationsOutsideTheRunAreLeftOut) {
  const struct {
    int year1, year2, day1, day2;
    // Each case breaks one limit: years in reverse order, years before the run, years after it,
    // days beyond the 366 of the series, and a third station where only two exist.
    int station;
  } cases[] = {{2002, 2001, 1, 31, 1}, {1990, 1999, 1, 31, 1}, {2003, 2010, 1, 31, 1}, {2001, 2001, 400, 500, 1},
               {2001, 2001, 1, 31, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year1) + "-" + std::to_string(c.year2) + " station " + std::to_string(c.station));
    SetUp();
    auto& u = change(5, "absval", 50.0f, {c.station});
    u.year1 = c.year1;
    u.year2 = c.year2;
    u.day1 = c.day1;
    u.day2 = c.day2;
    cal_parms_apply();
    // All 1464 values are compared, since a wrong index could write to another day, year or
    // station; the assertion ends the test at the first difference.
    for (int s = 1; s <= 2; ++s)
      for (int y = 1; y <= 2; ++y)
        for (int d = 1; d <= 366; ++d) ASSERT_FLOAT_EQ(climate_module::pcp_series(s).daily(d, y), 10.0f);
  }
}

}  // namespace
