// A year of generated weather: an annual crop planted in spring grows, matures and loses leaf
// area; a perennial grass wakes in spring, grows and goes dormant in autumn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/plant_db.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_age.h"
#include "plant/plant_growth.h"
#include "plant/plant_module.h"
#include "plant/plant_phenology.h"
#include "plant/plant_uptake.h"
#include "plant_test_support.h"

namespace {

using organic_mineral_mass_module::pl_mass;
using plant_module::pcom;

// Smooth weather at 40 degrees north: mean temperature 12 +- 14 deg C peaking in mid-July, solar
// radiation 16 +- 10 MJ/m2, day length from the sun's declination.
void weather_of_day(int day) {
  const float pi = 3.14159265f;
  const float tave = 12.f + 14.f * std::sin(2.f * pi * (day - 105) / 365.f);
  const float solar = 16.f + 10.f * std::sin(2.f * pi * (day - 81) / 365.f);
  const float decl = std::asin(0.4f * std::sin((static_cast<float>(day) - 82.f) / 58.09f));
  const auto& d = climate_module::wgn_pms(1);
  const float c = -d.lat_sin * std::tan(decl) / d.lat_cos;
  plant_test::set_weather(tave, solar, 7.6394f * std::acos(c));
}

// One day of the HRU's plants, the soil kept at field capacity with ample nutrients.
void grow_one_day(int day) {
  auto& t = time_module::sim_time;
  t.jday = day;
  t.end_yr = day == 365 ? 1 : 0;
  weather_of_day(day);
  auto& sol = soil_module::soil(1);
  sol.sw = 0.f;
  for (auto& p : sol.phys) {
    p.st = p.fc;
    sol.sw += p.st;
  }
  auto& s = organic_mineral_mass_module::soil1(1);
  for (int ly = 1; ly <= s.nly; ++ly) {
    s.mn(ly).no3 = std::fmax(s.mn(ly).no3, 30.f);
    s.mp(ly).lab = std::fmax(s.mp(ly).lab, 10.f);
  }
  hru_module::n_uptake_day(1) = 0.f;
  hru_module::p_uptake_day(1) = 0.f;
  hru_module::HRU_DAY hday = plant_test::plant_day(1);  // no vapour-pressure deficit
  hday.pet = 5.f;
  hday.eplant = hru_plant_water_uptake(1, 5.f, hday.w.solar);  // 5 mm of transpiration demand
  plant_growth_daily(hday);
}

TEST(PlantSeason, AnnualCropGrowsMaturesAndLosesLeafArea) {
  plant_test::make_hrus(1, {300.f, 1000.f});
  plant_test::make_plant_db();
  time_module::ndays = time_module::ndays_noleap;
  plant_test::make_community(1, {plant_test::CORN});
  auto& st = pcom(1).status(1);
  auto& gr = pcom(1).growth(1);
  st.gro = "n";
  float lai_max = 0.f;
  int day_peak = 0, day_mature = 0;
  float mass_at_maturity = 0.f;
  for (int day = 1; day <= 365; ++day) {
    if (day == 130) {
      plant_set_growing(1, 1);
    }
    grow_one_day(day);
    if (gr.lai > lai_max) {
      lai_max = gr.lai;
      day_peak = day;
    }
    if (day_mature == 0 && st.phu_plant > 1.f) {
      day_mature = day;
      mass_at_maturity = pl_mass(1).tot(1).mass;
    }
    if (day < 130) {
      EXPECT_EQ(pl_mass(1).tot(1).mass, 0.f);
    }
  }
  EXPECT_GT(lai_max, 3.f);
  EXPECT_LE(lai_max, 6.f);
  ASSERT_GT(day_mature, 200);
  EXPECT_LT(day_peak, day_mature);
  // After maturity the crop no longer grows and its leaves have declined from their peak.
  EXPECT_NEAR(pl_mass(1).tot(1).mass, mass_at_maturity, 1e-3f * mass_at_maturity);
  EXPECT_LT(gr.lai, 0.5f * lai_max);
  EXPECT_GT(gr.hi, 0.3f);
  EXPECT_GT(pl_mass(1).seed(1).mass, 0.2f * pl_mass(1).ab_gr(1).mass);
  EXPECT_GT(gr.root_dep, 1000.f);
}

TEST(PlantSeason, PerennialGoesDormantAndResumesGrowth) {
  plant_test::make_hrus(1, {300.f, 1000.f});
  plant_test::make_plant_db();
  time_module::ndays = time_module::ndays_noleap;
  plant_test::make_community(1, {plant_test::PASTURE}, 1000.f, 500.f);
  auto& st = pcom(1).status(1);
  auto& gr = pcom(1).growth(1);
  int wake = 0, sleep = 0;
  float mass_at_wake = 0.f, mass_summer = 0.f;
  float residue_before_sleep = 0.f;
  for (int day = 1; day <= 365; ++day) {
    const bool was_dormant = st.dorm == "y";
    if (sleep == 0 && wake > 0) residue_before_sleep = organic_mineral_mass_module::rsd1(1).tot(1).mass;
    grow_one_day(day);
    if (was_dormant && st.dorm == "n" && wake == 0) {
      wake = day;
      mass_at_wake = pl_mass(1).tot(1).mass;
      EXPECT_EQ(st.phu_plant, 0.f);
    }
    if (!was_dormant && st.dorm == "y" && wake > 0 && sleep == 0) sleep = day;
    if (day == 200) mass_summer = pl_mass(1).tot(1).mass;
  }
  ASSERT_GT(wake, 30);
  EXPECT_LT(wake, 120);
  ASSERT_GT(sleep, 250);
  EXPECT_GT(mass_summer, mass_at_wake + 1000.f);
  // Going dormant drops the leaves to the dormancy minimum and the seed to the residue.
  EXPECT_FLOAT_EQ(gr.lai, 0.75f);
  EXPECT_EQ(pl_mass(1).seed(1).mass, 0.f);
  EXPECT_GT(organic_mineral_mass_module::rsd1(1).tot(1).mass, residue_before_sleep);
}

}  // namespace

namespace {

// The year end ages the perennial by one year, never past its years to maturity, leaves the
// annual's age alone, and starts the year's yields and harvest counts again while the run's stay.
TEST(PlantYearEnd, PerennialsAgeAndTheYearsYieldStartsAgain) {
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN, plant_test::PASTURE});
  auto& pc = plant_module::pcom(1);
  auto& pm = organic_mineral_mass_module::pl_mass(1);
  pc.status(1).cur_yrs_mat = 1;
  pc.status(2).cur_yrs_mat = 1;  // the grass matures in 2 years
  for (int ipl = 1; ipl <= 2; ++ipl) {
    pm.yield_yr(ipl) = {5000.f, 2000.f, 80.f, 12.f};
    pm.yield_tot(ipl) = {9000.f, 3600.f, 150.f, 22.f};
    pc.status(ipl).harv_count = 2;
    pc.status(ipl).harv_count_yr = 1;
  }
  int j = 1;
  plant_age_year_end(j);
  EXPECT_EQ(pc.status(1).cur_yrs_mat, 1);  // annual
  EXPECT_EQ(pc.status(2).cur_yrs_mat, 2);
  plant_age_year_end(j);
  EXPECT_EQ(pc.status(2).cur_yrs_mat, 2);  // at maturity
  for (int ipl = 1; ipl <= 2; ++ipl) {
    EXPECT_EQ(pm.yield_yr(ipl).mass, 0.f) << ipl;
    EXPECT_EQ(pm.yield_yr(ipl).nitrogen, 0.f) << ipl;
    EXPECT_EQ(pc.status(ipl).harv_count_yr, 0) << ipl;
    EXPECT_EQ(pm.yield_tot(ipl).mass, 9000.f) << ipl;
    EXPECT_EQ(pc.status(ipl).harv_count, 2) << ipl;
  }
  // An HRU without a community is left alone.
  int none = 7;
  plant_age_year_end(none);
}

}  // namespace

namespace {

// A plant waiting for the rains starts growing on the first day the recent precipitation reaches
// more than half the potential evapotranspiration; other plants and drier days leave it waiting.
TEST(PlantSeason, MoistureTriggeredPlantsStartWithTheRains) {
  struct Case {
    const char* trigger;
    const char* waiting;
    float p_pet;
    bool starts;
  };
  const Case cases[] = {
      {"moisture_gro", "y", 0.6f, true},   {"moisture_gro", "y", 0.5f, false},
      {"moisture_gro", "n", 0.9f, false},  {"temp_gro", "y", 0.9f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.trigger) + " " + c.waiting + " " + std::to_string(c.p_pet));
    plant_test::make_hrus(1);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::PASTURE});
    auto& st = plant_module::pcom(1).status(1);
    db_module::plant_db(st.pl_db).growth_trigger = c.trigger;
    st.gro = "n";
    st.dorm = "y";
    st.monsoon = c.waiting;
    st.phu_plant = 0.7f;
    climate_module::wgn_pms(1).p_pet_window = c.p_pet;
    plant_moisture_start(1);
    EXPECT_EQ(st.gro == "y", c.starts);
    EXPECT_EQ(st.dorm == "n", c.starts);
    EXPECT_EQ(st.monsoon == "y", std::string(c.waiting) == "y" && !c.starts);
    EXPECT_FLOAT_EQ(st.phu_plant, c.starts ? 0.0f : 0.7f);
  }
}

}  // namespace

namespace {

// The demand of the day is reckoned before dormancy is looked at, so a grass that wakes during
// its HRU's day takes up no nitrogen or phosphorus that day: not the demand the previous HRU's
// grass left behind in the plant work arrays (its phosphorus demand, under 10 kg/ha, is not
// capped by the day's potential growth, which is 0 for a plant that had no light share yet).
TEST(PlantSeason, GrassWakingTodayTakesNoDemandLeftByTheHruBefore) {
  plant_test::make_hrus(2);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::PASTURE}, 1000.f);
  plant_test::make_community(2, {plant_test::PASTURE}, 1000.f);
  for (int j = 1; j <= 2; ++j) {
    auto& pc = pcom(j);
    pc.status(1).dorm = j == 1 ? "n" : "y";
    pc.status(1).phu_plant = 0.3f;
    pc.growth(1).lai = 1.f;
    pc.growth(1).root_dep = 800.f;
    // Both grasses short of nitrogen and phosphorus.
    pl_mass(j).tot(1).nitrogen = 0.005f * pl_mass(j).tot(1).mass;
    pl_mass(j).tot(1).phosphorus = 0.0005f * pl_mass(j).tot(1).mass;
    plant_module::bm_grow = {};
    int jj = j;
    plant_mass_partition(jj, 1);
  }
  // A long spring day (14 h against the 9.25 h minimum and 1 h of dormancy): the dormant grass wakes.
  plant_test::set_weather(20.f, 20.f, 14.f);
  auto day_of = [](int j) {
    hru_module::n_uptake_day(j) = 0.f;
    hru_module::p_uptake_day(j) = 0.f;
    hru_module::HRU_DAY day = plant_test::plant_day(j);  // no vapour-pressure deficit
    day.pet = 5.f;
    day.eplant = hru_plant_water_uptake(j, 5.f, day.w.solar);  // 5 mm of transpiration demand
    plant_growth_daily(day);
  };
  day_of(1);
  // The first grass leaves a demand behind.
  ASSERT_GT(plant_module::n_demand(1), 0.f);
  ASSERT_GT(plant_module::p_demand(1), 0.f);
  ASSERT_LE(plant_module::p_demand(1), 10.f);
  ASSERT_GT(hru_module::p_uptake_day(1), 0.f);

  const float n0 = pl_mass(2).tot(1).nitrogen, p0 = pl_mass(2).tot(1).phosphorus;
  day_of(2);
  EXPECT_EQ(pcom(2).status(1).dorm, "n");  // it woke
  EXPECT_EQ(pcom(2).status(1).phu_plant, 0.f);
  EXPECT_EQ(hru_module::n_uptake_day(2), 0.f);
  EXPECT_EQ(hru_module::p_uptake_day(2), 0.f);
  EXPECT_EQ(pl_mass(2).tot(1).nitrogen, n0);
  EXPECT_EQ(pl_mass(2).tot(1).phosphorus, p0);
}

}  // namespace
