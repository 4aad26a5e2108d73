// Salt reaching HRU soils from the atmosphere, roads and fertilizer, and the salt balance of
// reservoirs and HRU wetlands.
#include <gtest/gtest.h>

#include "climate/climate_module.h"
#include "constituents/atmo_dep.h"
#include "constituents/atmo_dep_module.h"
#include "constituents/reservoir_salt.h"
#include "constituents/road_salt.h"
#include "constituents/salt_loads.h"
#include "constituents/salt_read.h"
#include "constituents/salt_support.h"
#include "control/time_module.h"
#include "input/chem_db.h"
#include "input/mgt_db.h"
#include "objects/objects_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"
#include "water_bodies/reservoir_module.h"

using salt_test::layer;

namespace {

// The HRU on object 1, weather station 1, deposition station 1.
void hru_on_station() {
  salt_test::one_hru({salt_test::Layer{}, salt_test::Layer{}});
  hru_module::hru(1).obj_no = 1;
  objects_module::spatial_object.allocate(1, 1);
  objects_module::spatial_object(1).wst = 1;
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).gage_ix.atmodep = 1;
}

void control(const char* code, int num, int t) {
  auto& c = climate_module::atmodep_cntrl;
  c.num_sta = 1;
  c.time_code = code;
  c.num = num;
  c.record_ix = t;
}

}  // namespace

TEST(SaltLoads, DepositionRatesByTimeCode) {
  salt_test::salt_list();
  time_module::sim_time.mon = 1;
  time_module::ndays = time_module::ndays_noleap;
  atmo_dep_module::ATMO_CONSTITUENT_DEP d;
  d.wet_aa = 2.f;
  d.dry_aa = 36.5f;
  d.wet_mo.allocate(1, 2, 5.f);
  d.dry_mo.allocate(1, 2, 31.f);
  d.wet_yr.allocate(1, 2, 1.f);
  d.dry_yr.allocate(1, 2, 73.f);
  struct Case {
    const char* code;
    int t;
    float precip;
    bool deposits;
    float wet, dry;
  };
  const Case cases[] = {
      {"aa", 0, 10.f, true, 0.2f, 0.1f},   // 0.01 x 10 mm x 2 mg/L; 36.5 / 365
      {"aa", 0, 0.f, true, 0.f, 0.1f},     // a dry day: only the dry part
      {"mo", 1, 10.f, true, 0.5f, 1.f},    // 31 kg/ha over the 31 days of January
      {"yr", 2, 20.f, true, 0.2f, 0.2f},   // 73 / 365, also in a leap year
      {"mo", 0, 10.f, false, 0.f, 0.f},    // before the series
      {"yr", 3, 10.f, false, 0.f, 0.f},    // after its last value
  };
  for (const Case& c : cases) {
    control(c.code, 2, c.t);
    ATMO_DAY_RATE r;
    EXPECT_EQ(atmo_dep_rate(d, c.precip, r), c.deposits) << c.code << c.t;
    if (!c.deposits) continue;
    EXPECT_NEAR(r.wet, c.wet, 1e-6) << c.code << c.t;
    EXPECT_NEAR(r.dry, c.dry, 1e-6) << c.code << c.t;
  }
}

TEST(SaltLoads, DepositionRecordSwitchesOnTheFirstDayOfTheNewMonth) {
  salt_test::salt_list();
  control("mo", 3, 1);
  auto& c = climate_module::atmodep_cntrl;
  c.not_started = 0;
  auto& t = time_module::sim_time;
  t.yr_count = 1;
  t.day_start = 1;
  const int days[][3] = {{30, 1, 30}, {31, 1, 31}, {32, 2, 1}, {33, 2, 2}};  // jday, month, day of month
  const int expect[] = {1, 1, 2, 2};
  for (int k = 0; k < 4; ++k) {
    t.jday = days[k][0];
    t.mon = days[k][1];
    t.day = days[k][2];
    atmo_dep_index();
    EXPECT_EQ(c.record_ix, expect[k]) << "day " << t.jday;
  }
}

TEST(SaltLoads, DepositionReachesTheFirstLayerAndTheBalance) {
  salt_test::salt_list();
  hru_on_station();
  control("aa", 0, 0);
  auto& dep = atmo_dep_module::salt_atmo_dep;
  dep.allocate(0, 1);
  dep(1).allocate(1, 8);
  dep(1)(6).wet_aa = 2.f;
  dep(1)(6).dry_aa = 36.5f;
  salt_atmo_dep_hru(1, 10.f);  // a day of 10 mm of rain
  EXPECT_NEAR(layer(1).salt(6), 0.3f, 1e-6);
  EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(6).rain, 0.2f, 1e-6);
  EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(6).dryd, 0.1f, 1e-6);
}

TEST(SaltLoads, RoadSaltYearsFollowTheGregorianCalendar) {
  const int cases[][2] = {{1900, 365}, {2000, 366}, {2004, 366}, {2100, 365}, {2023, 365}};
  for (const auto& c : cases) EXPECT_EQ(salt_road_year_days(c[0]), c[1]) << c[0];
}

TEST(SaltLoads, RoadSaltSharesFollowThePrecipitationOfColdWetDays) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  control("yr", 2, 1);
  auto& c = climate_module::atmodep_cntrl;
  c.yr_init = 1999;  // the first series year lies before the run and keeps no shares
  time_module::sim_time.yr_start = 2000;
  auto& tmp = climate_module::tmp_series;
  auto& pcp = climate_module::pcp_series;
  tmp.allocate(0, 1);
  pcp.allocate(0, 1);
  tmp(1).daily.allocate(1, 366, 1, 1, 5.f);
  tmp(1).daily_tmin.allocate(1, 366, 1, 1, 1.f);
  pcp(1).daily.allocate(1, 366, 1, 1, 0.f);
  // Both records begin with the run, so their first column is the run's first year.
  tmp(1).year_offset = pcp(1).year_offset = 0;
  // Day 10: -4 mean, 2 mm; day 11: -1 mean, 6 mm; day 12: cold but dry; day 13: wet, minimum
  // missing; day 366 of the leap year 2000: -3 mean, 2 mm.
  const int day[] = {10, 11, 12, 13, 366};
  const float tmx[] = {-2.f, 0.f, -5.f, -5.f, -1.f}, tmn[] = {-6.f, -2.f, -9.f, -99.f, -5.f};
  const float p[] = {2.f, 6.f, 0.f, 4.f, 2.f};
  for (int k = 0; k < 5; ++k) {
    tmp(1).daily(day[k], 1) = tmx[k];
    tmp(1).daily_tmin(day[k], 1) = tmn[k];
    pcp(1).daily(day[k], 1) = p[k];
  }
  dir.put("salt_road", "road salt\nh\nh\nh\nstation1\n"
                       "so4 0 0\nca 0 0\nmg 0 0\nna 100 50\nk 0 0\ncl 0 150\nco3 0 0\nhco3 0 0\n");
  read_salt_road();
  EXPECT_FALSE(plat::unit_is_open(plat::SALT_ROAD_UNIT));  // closed once read
  const auto& na = salt_module::salt_road_db(1)(4);
  const auto& cl = salt_module::salt_road_db(1)(6);
  for (int d = 1; d <= 366; ++d) EXPECT_FLOAT_EQ(na.daily_load(d, 1), 0.f);
  EXPECT_FLOAT_EQ(na.daily_load(10, 2), 10.f);  // 50 x 2 / 10
  EXPECT_FLOAT_EQ(na.daily_load(11, 2), 30.f);  // 50 x 6 / 10
  EXPECT_FLOAT_EQ(cl.daily_load(366, 2), 30.f);
  EXPECT_FLOAT_EQ(cl.daily_load(12, 2), 0.f);
  EXPECT_FLOAT_EQ(cl.daily_load(13, 2), 0.f);
  float sum = 0.f;
  for (int d = 1; d <= 366; ++d) sum += cl.daily_load(d, 2);
  EXPECT_NEAR(sum, 150.f, 1e-4);
}

TEST(SaltLoads, RoadSaltOfTheDayByTimeCode) {
  salt_test::salt_list();
  hru_on_station();
  auto& db = salt_module::salt_road_db;
  db.allocate(0, 1);
  db(1).allocate(1, 8);
  db(1)(4).aa_load = 73.f;
  db(1)(4).mo_load.allocate(1, 2, 28.f);
  time_module::sim_time.mon = 2;
  time_module::ndays = time_module::ndays_noleap;
  control("aa", 0, 0);
  hru_salt_road_apply(1);
  EXPECT_NEAR(layer(1).salt(4), 0.2f, 1e-6);  // 73 / 365
  control("mo", 2, 2);
  hru_salt_road_apply(1);
  EXPECT_NEAR(layer(1).salt(4), 1.2f, 1e-6);  // 28 over the 28 days of February
  EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(4).road, 1.f, 1e-6);
  control("mo", 2, 3);  // past the series: nothing
  hru_salt_road_apply(1);
  EXPECT_NEAR(layer(1).salt(4), 1.2f, 1e-6);
}

TEST(SaltLoads, FertilizerSaltSplitsByTheSurfaceShareAndAddsUpOverTheDay) {
  salt_test::salt_list();
  salt_test::one_hru({salt_test::Layer{}, salt_test::Layer{}});
  auto& f = salt_module::salt_fert_db;
  f.allocate(1, 2);
  f(1).frac[3] = 0.1f;  // na
  f(2).frac[3] = 0.1f;
  salt_module::salt_fert_on = 1;
  db_module::fertdb.allocate(0, 2);
  db_module::fertdb(1).name = "urea";
  db_module::fertdb(2).name = "anhydrous_gyps";
  db_module::chem_app_db.allocate(0, 1);
  db_module::chem_app_db(1).surf_frac = 0.25f;
  salt_fert_layer_apply(1, 1, 100.f, 1);
  salt_fert_layer_apply(1, 1, 100.f, 1);  // a second application the same day
  salt_fert_layer_apply(1, 2, 50.f, 1);
  salt_fert_layer_apply(1, 0, 50.f, 1);   // no fertilizer: nothing
  const auto& b = hru_cs_module::hru_salt_bal(1)(4);
  EXPECT_NEAR(b.fert, 20.f, 1e-5);
  EXPECT_NEAR(b.amnd, 5.f, 1e-5);
  EXPECT_NEAR(layer(1).salt(4), 0.25f * 25.f, 1e-5);
  EXPECT_NEAR(layer(2).salt(4), 0.75f * 25.f, 1e-5);
}

TEST(SaltLoads, WetlandFertilizerAddsUpOverTheDay) {
  salt_test::salt_list();
  salt_test::one_hru({salt_test::Layer{}}, 2.f);
  salt_module::salt_fert_db.allocate(1, 1);
  salt_module::salt_fert_db(1).frac[0] = 0.5f;
  salt_module::salt_fert_on = 1;
  auto& wet = hru_cs_module::hru_wet_cs;
  wet.allocate(1, 1);
  wet(1).salt.allocate(1, 8, 0.f);
  hru_cs_module::wet_salt_d.allocate(1, 1);
  hru_cs_module::wet_salt_d(1).allocate(1, 8);
  salt_fert_apply(1, 1, 10.f);
  salt_fert_apply(1, 1, 10.f);
  EXPECT_NEAR(wet(1).salt(1), 20.f, 1e-5);  // 0.5 x 10 kg/ha x 2 ha, twice
  EXPECT_NEAR(hru_cs_module::wet_salt_d(1)(1).fert, 20.f, 1e-5);
}

namespace {

// Reservoir 1 on object 1 holding `salt` kg of ion 1 at `conc` mg/L.
void one_reservoir(float vol, float salt, float conc, float outflow, float seep, float inflow,
                   reservoir_module::WATER_BODY_DAY& day) {
  salt_test::salt_list();
  namespace rm = reservoir_module;
  rm::res_ob.allocate(0, 1);
  rm::res_ob(1).ob = 1;
  rm::res_stor.allocate(0, 1);
  rm::res_stor(1).flo = vol;
  day.res_outflow.flo = outflow;
  rm::res_wb_d.allocate(1, 1);
  rm::res_wb_d(1).seep = seep;
  rm::res_water_cs.allocate(1, 1);
  rm::res_water_cs(1).salt.allocate(1, 8, 0.f);
  rm::res_water_cs(1).salt_conc.allocate(1, 8, 0.f);
  rm::res_water_cs(1).salt(1) = salt;
  rm::res_water_cs(1).salt_conc(1) = conc;
  rm::res_salt_d.allocate(1, 1);
  rm::res_salt_d(1).allocate(1, 8);
  auto& oc = objects_module::object_constituents;
  oc.allocate(1, 1);
  oc(1).hin_cs.allocate(1, 1);
  oc(1).hin_cs(1).salt.allocate(1, 8, 0.f);
  oc(1).hin_cs(1).salt(1) = inflow;
  oc(1).hd_cs.allocate(1, 1);
  oc(1).hd_cs(1).salt.allocate(1, 8, 0.f);
}

}  // namespace

TEST(SaltLoads, ReservoirSaltBalance) {
  struct Case {
    float vol, salt, conc, outflow, seep, inflow;
    float out, seep_out, mass, conc_end;
    const char* what;
  };
  const Case cases[] = {
      // 100 m3 out and 50 m3 seepage at yesterday's 100 mg/L; 100 + 20 - 10 - 5 kg stay in 1000 m3.
      {1000.f, 100.f, 100.f, 100.f, 50.f, 20.f, 10.f, 5.f, 105.f, 105.f, "full"},
      // A reservoir at 0 mg/L passes no salt on the first day, whatever its inflow.
      {1000.f, 0.f, 0.f, 500.f, 0.f, 30.f, 0.f, 0.f, 30.f, 30.f, "fresh water"},
      // Next to no water: the salt passes on with the outflow ...
      {1.f, 2.f, 0.f, 10.f, 0.f, 3.f, 5.f, 0.f, 0.f, 0.f, "nearly empty, releasing"},
      // ... or stays in the store.
      {0.5f, 2.f, 0.f, 0.f, 0.f, 3.f, 0.f, 0.f, 5.f, 0.f, "nearly empty, closed"},
      // Outflow and seepage never take more than is there.
      {1000.f, 1.f, 500.f, 900.f, 900.f, 0.f, 1.f, 0.f, 0.f, 0.f, "drained"},
  };
  for (const Case& c : cases) {
    reservoir_module::WATER_BODY_DAY day;
    one_reservoir(c.vol, c.salt, c.conc, c.outflow, c.seep, c.inflow, day);
    reservoir_salt_balance(day, 1);
    const auto& b = reservoir_module::res_salt_d(1)(1);
    EXPECT_NEAR(b.out, c.out, 1e-4) << c.what;
    EXPECT_NEAR(b.seep, c.seep_out, 1e-4) << c.what;
    EXPECT_NEAR(b.mass, c.mass, 1e-4) << c.what;
    EXPECT_NEAR(b.conc, c.conc_end, 1e-4) << c.what;
    EXPECT_NEAR(objects_module::object_constituents(1).hd_cs(1).salt(1), c.out, 1e-4) << c.what;
    EXPECT_NEAR(c.salt + b.in, b.mass + b.out + b.seep, 1e-4) << c.what;
  }
}

TEST(SaltLoads, WetlandSaltSeepsIntoTheSoilAndLeavesWithTheOutflow) {
  salt_test::salt_list();
  salt_test::one_hru({salt_test::Layer{}}, 2.f);
  salt_module::salt_wetq.allocate(1, 1, 1, 8, 0.f);
  salt_module::salt_wtsp.allocate(1, 1, 1, 8, 0.f);
  auto& wet = hru_cs_module::hru_wet_cs;
  wet.allocate(1, 1);
  wet(1).salt.allocate(1, 8, 0.f);
  wet(1).salt_conc.allocate(1, 8, 0.f);
  wet(1).salt(4) = 40.f;  // in 2000 m3: 20 mg/L
  hru_cs_module::wet_salt_d.allocate(1, 1);
  hru_cs_module::wet_salt_d(1).allocate(1, 8);
  hru_module::hru_wet_stor.allocate(1, 1);
  hru_module::hru_wet_stor(1).flo = 2000.f;
  hru_module::hru_wet_bal.allocate(1, 1);
  hru_module::hru_wet_bal(1).seepage = -500.f;
  reservoir_module::WATER_BODY_DAY day;
  day.res_outflow.flo = 250.f;
  auto& oc = objects_module::object_constituents;
  oc.allocate(1, 1);
  oc(1).hin_sur_cs.allocate(1, 1);
  oc(1).hin_sur_cs(1).salt.allocate(1, 8, 0.f);
  oc(1).hin_sur_cs(1).salt(4) = 6.f;
  hru_wetland_salt(day, 1, 1);
  const auto& b = hru_cs_module::wet_salt_d(1)(4);
  EXPECT_NEAR(b.out, 5.f, 1e-5);    // 250 m3 at 20 mg/L
  EXPECT_NEAR(b.seep, 10.f, 1e-5);  // 500 m3 at 20 mg/L
  EXPECT_NEAR(b.mass, 31.f, 1e-5);
  EXPECT_NEAR(salt_module::salt_wetq(1, 4), 2.5f, 1e-5);
  EXPECT_NEAR(layer(1).salt(4), 5.f, 1e-5);  // the seepage per ha joins the first layer
  // A wetland without water, and none leaving it, keeps what flows in.
  hru_module::hru_wet_stor(1).flo = 0.f;
  hru_module::hru_wet_bal(1).seepage = 0.f;
  day.res_outflow.flo = 0.f;
  hru_wetland_salt(day, 1, 1);
  EXPECT_NEAR(wet(1).salt(4), 37.f, 1e-5);
  EXPECT_FLOAT_EQ(wet(1).salt_conc(4), 0.f);
}
