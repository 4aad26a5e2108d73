// Whole HRU days through the daily driver: what falls on the HRU leaves it as runoff, lateral
// flow, tile flow, percolation or evapotranspiration, or stays in the soil, the snow pack, the
// canopy or the lag storages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/curve_number.h"
#include "hru/hru_daily.h"
#include "hru/hru_daily_zero.h"
#include "hru/hru_module.h"
#include "hru/hru_output_day.h"
#include "hru/hru_wetland.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "hru/hru_setup.h"
#include "input/mgt_sched_db.h"
#include "input/landuse_db.h"
#include "management/urban_module.h"
#include "hru_support.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/urban_septic_db.h"
#include "input/ops_db.h"
#include "input/soil_db.h"
#include "input/wetland_db.h"
#include "management/decision_table_module.h"
#include "management/dtbl_counters.h"
#include "management/mgt_module.h"
#include "management/septic_module.h"
#include "output/landscape/landscape_output_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_init.h"
#include "support/case_names.h"

namespace {

using namespace hru_module;

struct Weather {
  float precip, tmax, tmin;
};

// One HRU of 10 ha on a 10/300/1000 mm loam over a tile drain at 900 mm, wet at the start, on
// station 1; curve number 75, lateral lag factor 0.5, surface lag factor 0.8.
void loam_hru_on_station() {
  hru_test::make_hrus(1);
  basin_module::basin_parameters.ffcb = 1.1f;
  db_module::soildb.allocate(0, 1);
  auto& s = db_module::soildb(1);
  s.name = "loam";
  s.hydgrp = "B";
  s.zmx = 1000.f;
  s.nly = 2;
  s.ly.allocate(1, 2);
  s.ly(1).z = 300.f;
  s.ly(2).z = 1000.f;
  for (auto& l : s.ly) {
    l.bd = 1.4f;
    l.clay = 20.f;
    l.silt = 40.f;
    l.sand = 40.f;
    l.awc = 0.15f;
    l.k = 20.f;
  }
  auto& h = hru(1);
  h.db.soil = 1;
  h.obj_no = 1;
  h.area_ha = 10.f;
  h.km = 0.1f;
  h.slope = 0.05f;
  h.lat_len = 50.f;
  h.latq_co = 0.5f;
  h.perco_lim = 0.3f;
  h.lat_ttime = 0.5f;  // the start-up factor: half of the stored lateral flow leaves per day
  h.tiledrain = 1;
  h.tile_dep = 900.f;
  h.tile_dtime = 24.f;
  h.tile_drain = 10.f;
  h.drain_layer = 3;
  h.tile_lag_coef = 0.6f;
  h.snofall_tmp = 0.f;
  h.snomelt_tmp = 0.5f;
  h.snomelt_max = 4.5f;
  h.snomelt_min = 0.5f;
  h.snomelt_lag = 0.8f;
  h.snocov_max = 25.f;
  h.snocov_coef1 = 4.f;
  h.snocov_coef2 = 0.1f;
  soil_profile_setup();
  for (auto& p : soil_module::soil(1).phys) p.tmp = 10.f;
  float cn = 75.f;
  int j = 1;
  cn2_retention_update(cn, j);
  surlag_coef(1) = 0.8f;
  tconc(1) = 1.5f;
  objects_module::spatial_object.allocate(1, 1);
  objects_module::spatial_object(1).wst = 1;
  climate_module::wst.allocate(0, 1);
  hru_output_allocate();  // the day's water-balance record, whose transpiration the balances read
}

// The plants' transpiration of HRU j's day, mm, as its water balance record holds it.
float plant_transpiration(int j) { return landscape_output_module::hru_out(j).d.wb.eplant; }

// Water held on and in the HRU, mm.
float stored_water() {
  const int j = 1;
  return soil_module::soil(j).sw + hru(j).sno_mm + canopy_store(j) + lag_store(1, j) + lat_lag_store(1, j) +
         lat_lag_store(3, j) + satex_lag_store(1, j);
}

TEST(HruDayBalance, PrecipitationLeavesOrIsStoredEveryDay) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  loam_hru_on_station();
  // Rain, a dry day, snow, melt under light rain, and a storm that fills the profile.
  const std::vector<Weather> days = {{30.f, 18.f, 8.f},  {0.f, 20.f, 10.f}, {12.f, -2.f, -8.f},
                                     {5.f, 9.f, 1.f},    {160.f, 16.f, 9.f}, {0.f, 14.f, 6.f}};
  float out_total = 0.f, in_total = 0.f;
  const float start = stored_water();
  bool ran_off = false, drained = false, percolated = false, melted = false;
  int jday = 100;
  for (const auto& d : days) {
    SCOPED_TRACE(jday);
    auto& wx = climate_module::wst(1).weather;
    wx.precip = d.precip;
    wx.tmax = d.tmax;
    wx.tmin = d.tmin;
    wx.tave = 0.5f * (d.tmax + d.tmin);
    time_module::sim_time.jday = jday++;
    hru_daily_zero();
    const float before = stored_water();
    hru_daily(1, hday);
    const int j = 1;
    const float et = hday.ecanopy + plant_transpiration(1) + hday.esoil + hday.esnow;
    const float out = hday.surq_out + latq(j) + hday.qtile_day + perc(j) + et;
    EXPECT_NEAR(d.precip, out + stored_water() - before, 1e-3f * (1.f + d.precip));
    EXPECT_NEAR(wateryld(j), hday.surq_out + hday.qtile_day + latq(j), 1e-5f);
    in_total += d.precip;
    out_total += out;
    ran_off = ran_off || hday.surq_out > 0.f;
    drained = drained || hday.qtile_day > 0.f;
    percolated = percolated || perc(j) > 0.f;
    melted = melted || hday.snomlt > 0.f;
  }
  EXPECT_NEAR(in_total, out_total + stored_water() - start, 1e-3f * in_total);
  EXPECT_TRUE(ran_off);
  EXPECT_TRUE(drained);
  EXPECT_TRUE(percolated);
  EXPECT_TRUE(melted);
}

// The day record's runoff columns on days when the surface lag holds runoff back: "surq_cont" is
// the runoff generated on the HRU, "surq_gen" what the lag storage releases (0.8 of what it
// holds after the day's runoff), "latq" and "qtile" what the lateral and tile storages release.
// The record's water yield is the sum of the released flows, and the day's water closes on the
// generated runoff plus the change of the storages.
TEST(HruDayBalance, RecordRunoffColumnsAreGeneratedAndReleased) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  loam_hru_on_station();
  struct Case {
    const char* what;
    float precip;
    bool generates;  // runoff forms on the HRU today
  };
  const Case cases[] = {{"storm: 0.2 of the runoff stays in the lag storage", 90.f, true},
                        {"dry day: the storage alone releases", 0.f, false},
                        {"second storm on a partly full storage", 60.f, true},
                        {"light rain: no runoff forms", 2.f, false}};
  const int j = 1;
  float lagsurf_before = lag_store(1, j);
  int jday = 150;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& wx = climate_module::wst(1).weather;
    wx.precip = c.precip;
    wx.tmax = 24.f;
    wx.tmin = 12.f;
    wx.tave = 18.f;
    time_module::sim_time.jday = jday++;
    hru_daily_zero();
    const float before = stored_water();
    hru_daily(1, hday);
    const auto& wb = landscape_output_module::hru_out(j).d.wb;
    EXPECT_EQ(wb.surq_cont > 0.f, c.generates);
    const float held = lagsurf_before + wb.surq_cont;
    EXPECT_NEAR(wb.surq_gen, 0.8f * held, 1e-4f * (1.f + held));
    EXPECT_NEAR(wb.lagsurf, 0.2f * held, 1e-4f * (1.f + held));
    EXPECT_GT(wb.surq_gen, 0.f);
    EXPECT_NE(wb.surq_gen, wb.surq_cont);
    EXPECT_NEAR(wb.wateryld, wb.surq_gen + wb.latq + wb.qtile, 1e-5f);
    // Precipitation = evaporation + generated runoff + released lateral and tile flow +
    // percolation + change of the soil, snow, canopy and lag storages less the surface lag's
    // (its change is the generated less the released runoff).
    const float et = hday.ecanopy + plant_transpiration(1) + hday.esoil + hday.esnow;
    const float stored_change = stored_water() - before - (wb.lagsurf - lagsurf_before);
    EXPECT_NEAR(c.precip, et + wb.surq_cont + wb.latq + wb.qtile + wb.perc + stored_change,
                1e-3f * (1.f + c.precip));
    lagsurf_before = wb.lagsurf;
  }
}

// Gives HRU 1 a pond 300 mm deep over half its area, with bottom conductivity k (mm/h) and a
// release table of one constant rate (m3/s), and sets the pond up.
void day_balance_pond(float k, float release_rate) {
  hru(1).db.surf_stor = 1;
  db_module::wet_data.allocate(0, 1);
  db_module::wet_data(1).rel = 1;
  db_module::wet_hyd.allocate(0, 1);
  db_module::wet_hyd(1).pdep = 300.f;
  db_module::wet_hyd(1).psa = 0.5f;
  db_module::wet_hyd(1).k = k;
  auto& tables = decision_table_module::res_rel_dtbls;
  tables.allocate(0, 1);
  tables(1).num_acts = 1;
  tables(1).acts.allocate(1, 1);
  tables(1).acts(1).option = "rate";
  tables(1).acts(1).const1 = release_rate;
  tables(1).act_index.allocate(1, 1, 0);
  int j = 1;
  hru_wetland_init(j);
}

// A wetland HRU's day: what the pond releases leaves as the HRU's surface nitrate and
// sediment-bound nutrients, and the soil under the pond loses nothing to runoff.
TEST(HruDayBalance, WetlandReleaseIsTheHrusSurfaceLoad) {
  loam_hru_on_station();
  surlag_coef(1) = 1.f;  // no lag: the day's load leaves the same day
  day_balance_pond(0.f, 0.01f);  // 864 m3 a day
  auto& pond = hru_wet_stor(1);
  pond.flo = 8640.f;
  pond.no3 = 20.f;
  pond.orgn = 5.f;
  hru_plant_init_all();  // a community without plants over the soil's nutrient pools
  auto& s1 = organic_mineral_mass_module::soil1(1);
  const float soil_no3 = s1.mn(1).no3 + s1.mn(2).no3;
  auto& wx = climate_module::wst(1).weather;
  wx = {};
  wx.tmax = 20.f;
  wx.tmin = 10.f;
  wx.tave = 15.f;
  time_module::sim_time.jday = 150;
  hru_daily_zero();
  hru_daily(1);
  const auto& out = hru_wet_out_d(1);
  EXPECT_NEAR(out.flo, 864.f, 1e-2f);
  EXPECT_GT(out.no3, 0.f);
  // Per hectare of the 10 ha HRU.
  EXPECT_NEAR(surqno3(1) * 10.f, out.no3, 1e-4f);
  EXPECT_NEAR(sedorgn(1) * 10.f, out.orgn, 1e-4f);
  EXPECT_LE(s1.mn(1).no3 + s1.mn(2).no3, soil_no3 + 1e-4f);
  decision_table_module::res_rel_dtbls = {};
}

// A paddy irrigated earlier in the day with part of the water running off: that part leaves
// the HRU as its surface runoff, the applied part fills the pond.
TEST(HruDayBalance, PaddyIrrigationRunoffLeavesTheHru) {
  loam_hru_on_station();
  surlag_coef(1) = 1.f;
  auto& h = hru(1);
  h.db.surf_stor = 1;
  db_module::wet_data.allocate(0, 1);
  db_module::wet_hyd.allocate(0, 1);
  db_module::wet_hyd(1).pdep = 300.f;
  db_module::wet_hyd(1).psa = 0.5f;
  db_module::wet_hyd(1).k = 0.f;
  int j = 1;
  hru_wetland_init(j);
  hru_wet_stor(1).flo = 1000.f;
  auto& wx = climate_module::wst(1).weather;
  wx = {};
  wx.tmax = 20.f;
  wx.tmin = 10.f;
  wx.tave = 15.f;
  time_module::sim_time.jday = 150;
  hru_daily_zero();
  irrig(1).applied = 4.f;
  irrig(1).runoff = 1.f;
  hru_module::HRU_DAY day{};
  hru_daily(1, day);
  EXPECT_NEAR(day.surq_out, 1.f, 1e-5f);
  EXPECT_NEAR(hru_wet_bal(1).irrig, 400.f, 1e-3f);
}

// A wetland HRU through snow, melt and rain: the pond takes the water reaching the ground, so
// what falls leaves as the pond's release, percolation, lateral and tile flow and evaporation,
// or stays in the pond, the snow pack, the soil or the lag storages, every day.
TEST(HruDayBalance, WetlandHruWaterClosesThroughSnowAndMelt) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  loam_hru_on_station();
  const int j = 1;
  auto& h = hru(j);
  day_balance_pond(0.05f, 0.005f);  // 12 mm a day through the bottom, 432 m3 a day
  hru_wet_stor(1).flo = 8640.f;  // 86.4 mm over the 10 ha
  auto pond_mm = [] { return hru_wet_stor(1).flo / 100.f; };
  const std::vector<Weather> days = {{12.f, -2.f, -8.f}, {5.f, 9.f, 1.f}, {20.f, 16.f, 9.f}, {0.f, 18.f, 8.f}};
  bool snowed = false, melted = false;
  int jday = 60;
  for (const auto& d : days) {
    SCOPED_TRACE(jday);
    auto& wx = climate_module::wst(1).weather;
    wx = {};
    wx.precip = d.precip;
    wx.tmax = d.tmax;
    wx.tmin = d.tmin;
    wx.tave = 0.5f * (d.tmax + d.tmin);
    time_module::sim_time.jday = jday++;
    hru_daily_zero();
    const float before = stored_water() + pond_mm();
    hru_daily(1, hday);
    const float et = hday.ecanopy + plant_transpiration(1) + hday.esoil + hday.esnow + h.wet_evap;
    const float out = hday.surq_out + latq(j) + hday.qtile_day + perc(j) + et;
    EXPECT_NEAR(d.precip, out + stored_water() + pond_mm() - before, 1e-3f * (1.f + d.precip));
    snowed = snowed || hday.snofall > 0.f;
    melted = melted || hday.snomlt > 0.f;
  }
  EXPECT_TRUE(snowed);
  EXPECT_TRUE(melted);
  decision_table_module::res_rel_dtbls = {};
}

// The runoff quality of a storm day is that of the day's water yield q (mm), with the nutrients
// that leave that day and a, the active share of the surface layer's humus nitrogen (the living,
// fast-decaying part of the soil's organic matter): chlorophyll-a a x sedorgn x 100 / q x 0.1;
// oxygen demand 2.7 x a x the sediment's organic carbon (kg) / (q x km); dissolved oxygen exp(-0.1 x cbod) times
// the saturation at the water temperature max(0.1, 0.75 x 18 + 5) = 18.5 deg C = 291.65 K:
// exp(-139.3441 + 157570.1 / T - 6.642308e7 / T^2 + 1.2438e10 / T^3 - 8.621949e11 / T^4) = 9.3709
// mg/L. The surface outflow carries each concentration times its runoff volume (g/m3 x m3 / 1000
// = kg), the runoff's depth over the 10 ha.
TEST(HruDayBalance, RunoffQualityIsThatOfTheDaysWaterYield) {
  loam_hru_on_station();
  hru_plant_init_all();
  auto& ob = objects_module::spatial_object(1);
  ob.hd.allocate(1, 5);
  auto& wx = climate_module::wst(1).weather;
  wx = {};
  wx.precip = 90.f;
  wx.tmax = 24.f;
  wx.tmin = 12.f;
  wx.tave = 18.f;
  time_module::sim_time.jday = 150;
  hru_daily_zero();
  hru_module::HRU_DAY day{};
  hru_daily(1, day);
  const int j = 1;
  const float q = wateryld(j);
  ASSERT_GT(q, 1.f);
  const float n = sedorgn(j);  // none on this day: the nitrate of the runoff carries no chlorophyll
  const auto& s1 = organic_mineral_mass_module::soil1(j);
  const float a = s1.hact(1).nitrogen / (s1.hact(1).nitrogen + s1.hsta(1).nitrogen);
  ASSERT_GT(a, 0.f);
  ASSERT_LT(a, 0.1f);
  EXPECT_NEAR(surq_chla(j), a * n * 100.f / q * 0.1f, 1e-3f * surq_chla(j) + 1e-9f);
  EXPECT_GT(surqno3(j), 0.f);
  const float carbon = s1.cbn(1) / 100.f * day.sed_enrich * sedyld(j) * 1000.f;
  EXPECT_NEAR(surq_cbod(j), 2.7f * a * carbon / (q * hru(j).km), 1e-3f * surq_cbod(j) + 1e-9f);
  EXPECT_NEAR(surq_dox(j), std::exp(-0.1f * surq_cbod(j)) * 9.3709f, 1e-3f);
  EXPECT_GT(surq_dox(j), 0.f);
  const float runoff_m3 = ob.hd(3).flo;
  ASSERT_GT(runoff_m3, 0.f);
  EXPECT_NEAR(runoff_m3, ob.sep_surq_m3, 1e-3f);
  EXPECT_NEAR(ob.hd(3).chla, surq_chla(j) * runoff_m3 / 1000.f, 1e-5f * (1.f + ob.hd(3).chla));
  EXPECT_NEAR(ob.hd(3).cbod, surq_cbod(j) * runoff_m3 / 1000.f, 1e-5f * (1.f + ob.hd(3).cbod));
  EXPECT_NEAR(ob.hd(3).dox, surq_dox(j) * runoff_m3 / 1000.f, 1e-4f * (1.f + ob.hd(3).dox));
}

// A septic system with its biozone in the second layer (10 mm of effluent a day at 10 mg/L of
// nitrate; 10 mm x 10 m3/ha/mm / 1000 = 0.1 kg/ha per mg/L, so 1 kg/ha) on a soil without other nitrogen, on a
// rainy day: the effluent's nitrate reaches the layer before the day's nitrate movement, which
// carries the share 1 - exp(-w / ul) of it away with the w = prk + flat mm that leave the layer
// (no anion exclusion), so what leaves and what stays make up the 1 kg/ha the same day.
TEST(HruDayBalance, SepticNitrateMovesWithTheSameDaysWater) {
  loam_hru_on_station();
  surlag_coef(1) = 1.f;
  hru_plant_init_all();
  const int j = 1;
  auto& s1 = organic_mineral_mass_module::soil1(j);
  for (int l = 1; l <= s1.nly; ++l) {
    s1.mn(l) = {};
    for (auto* pool : {&s1.hact, &s1.hsta, &s1.hs, &s1.hp, &s1.rsd, &s1.microb, &s1.str, &s1.meta, &s1.man})
      if (pool->in_bounds(l)) (*pool)(l).nitrogen = 0.f;
  }
  soil_module::soil(j).anion_excl = 0.f;
  sep_type(j) = 1;
  sep_layer(j) = 2;
  sep_flow(j) = 10.f;
  auto& rec = db_module::sep;
  rec.allocate(0, 1);
  rec(1).typ = 1;
  rec(1).yr = 2000;
  rec(1).opt = 1;
  rec(1).z = 300.f;
  rec(1).thk = 1000.f;  // pores enough that the biozone does not clog today
  db_module::septic_db.allocate(0, 1);
  db_module::septic_db(1).sep_no3 = 10.f;
  time_module::sim_time.yr = 2001;
  auto& wx = climate_module::wst(1).weather;
  wx = {};
  wx.precip = 40.f;
  wx.tmax = 20.f;
  wx.tmin = 10.f;
  wx.tave = 15.f;
  time_module::sim_time.jday = 150;
  hru_daily_zero();
  hru_daily(1);
  const auto& sol = soil_module::soil(j);
  const auto& l2 = sol.ly(2);
  const float w = l2.prk + l2.flat;
  ASSERT_GT(w, 0.1f);
  const float leaves = 1.f - std::exp(-w / sol.phys(2).ul);
  // Layer 2 keeps the rest (the movement leaves at least 1e-4 kg/ha in each layer).
  EXPECT_NEAR(s1.mn(2).no3, 1.f - leaves, 2e-4f);
  // What left went below or out with the layer's lateral flow.
  float below = 0.f;
  for (int l = 3; l <= s1.nly; ++l) below += s1.mn(l).no3;
  EXPECT_NEAR(below + latno3(j) + tileno3(j) + percn(j), leaves, 1e-3f);
  EXPECT_GT(latno3(j) + below, 0.01f);
  septic_module::sep_hru = {};
}

// A half-impervious urban HRU in a run of 24 hourly steps whose schedule sweeps the streets
// from 15 April (day 105), its "swep" operation having chosen a record that sweeps half of the
// dirt: on a dry day in May every step adds 1/24 day of build-up, d = t x 100 / (t + 1) kg/km,
// and the sweep leaves d x (1 - 0.5), t = d / (100 - d); from t = 2 days the 24 steps and the
// sweep after the last step leave t = 0.018921 days. Before the sweeping day the clock only
// runs: 2 + 24 / 24 = 3 days.
TEST(HruDayBalance, UrbanStreetsAreSweptOnDryStepsOfTheDay) {
  for (const int jday : {150, 90}) {
    SCOPED_TRACE(jday);
    loam_hru_on_station();
    time_module::sim_time.step = 24;
    time_module::sim_time.dtm = 60.f;
    hru_plant_init_all();
    auto& u = db_module::urban_db;
    u.allocate(0, 1);
    u(1).imp_frac = 0.5f;
    u(1).curb_den = 1.f;
    u(1).washoff_co = 0.1f;
    u(1).dirt_max = 100.f;
    u(1).dirt_half = 1.f;
    hru(1).urban_db = 1;
    urban_dry_days(1) = 2.f;
    // The land use's schedule: a dated "swep" operation, applied as the set-up applies it.
    db_module::lum.allocate(0, 1);
    db_module::lum_links.allocate(0, 1);
    db_module::lum_links(1).mgt_ops = 1;
    auto& sc = db_module::sched;
    sc.allocate(0, 1);
    sc(1).op_count = 1;
    sc(1).ops.allocate(1, 1);
    sc(1).ops(1).op_code = "swep";
    sc(1).ops(1).month = 4;
    sc(1).ops(1).day = 15;
    sc(1).ops(1).day_of_year = 105;
    hru(1).land_use_mgt = 1;
    hru_landuse_apply(1);
    urban_module::sweep_frac = 0.5f;  // as the "swep" operation left it
    auto& wx = climate_module::wst(1).weather;
    wx = {};
    wx.tmax = 20.f;
    wx.tmin = 10.f;
    wx.tave = 15.f;
    wx.precip_steps.allocate(1, 24, 0.f);
    time_module::sim_time.jday = jday;
    hru_daily_zero();
    hru_daily(1);
    EXPECT_NEAR(urban_dry_days(1), jday >= 105 ? 0.018921f : 3.f, 2e-5f);
  }
  urban_module::sweep_frac = 0.f;
  time_module::sim_time.step = 1;
  time_module::sim_time.dtm = 1440.f;
}

// A wetland HRU whose soil 500 mm of lateral inflow overfills: what the profile cannot hold rises
// into the pond as its upflow, 10 x 10 ha x w m3, and the HRU's runoff is the pond's release
// alone, 0.005 m3/s x 86400 s = 432 m3 = 4.32 mm over the 10 ha. The day's water closes over the
// soil, the pond and what left.
TEST(HruDayBalance, WetlandTakesBackWhatItsSoilCannotHold) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  loam_hru_on_station();
  surlag_coef(1) = 1.f;
  const int j = 1;
  auto& h = hru(j);
  day_balance_pond(0.f, 0.005f);
  hru_wet_stor(1).flo = 8640.f;
  auto pond_mm = [] { return hru_wet_stor(1).flo / 100.f; };
  auto& ob = objects_module::spatial_object(1);
  ob.hin_lat.flo = 500.f;  // mm, as the command loop hands it to the HRU
  auto& wx = climate_module::wst(1).weather;
  wx = {};
  wx.tmax = 20.f;
  wx.tmin = 10.f;
  wx.tave = 15.f;
  time_module::sim_time.jday = 150;
  hru_daily_zero();
  const float before = stored_water() + pond_mm();
  hru_daily(1, day);
  const float up = hru_wet_bal(1).upflow;
  EXPECT_GT(up, 100.f);
  EXPECT_NEAR(day.surq_out, 4.32f, 1e-4f);
  const float et = day.ecanopy + plant_transpiration(1) + day.esoil + day.esnow + h.wet_evap;
  const float out = day.surq_out + latq(j) + day.qtile_day + perc(j) + et;
  EXPECT_NEAR(500.f, out + stored_water() + pond_mm() - before, 1e-2f);
  ob.hin_lat = {};
  decision_table_module::res_rel_dtbls = {};
}

}  // namespace

namespace {

struct LateIrrigationCase {
  float eff;          // application efficiency of the irrigation operation
  float runoff_frac;  // share of the water that runs off
};

class HruLateIrrigation : public ::testing::TestWithParam<LateIrrigationCase> {};

// The HRU's irrigation-demand table runs after the day's soil water: 20 mm that its "irrigate"
// action takes from an unlimited source enter the soil, and its runoff leaves, the next day,
// and the day's "irr" books what entered the soil that day. Over three dry days every
// millimetre booked entered the soil, and the water balance closes each day.
TEST_P(HruLateIrrigation, WaterSetByTheDemandTableEntersTheSoilTheNextDay) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  const auto c = GetParam();
  loam_hru_on_station();
  surlag_coef(1) = 1.f;  // no surface lag: the runoff leaves the day it forms
  hru_plant_init_all();
  auto& ops = db_module::irrop_db;
  ops.allocate(0, 1);
  ops(1).irr_eff = c.eff;
  ops(1).runoff_frac = c.runoff_frac;
  // One alternative that always holds and one "irrigate" action, at most once a year.
  auto& tables = decision_table_module::lum_dtbls;
  tables.allocate(0, 1);
  auto& t = tables(1);
  t.name = "irr_dmd";
  t.num_alts = 1;
  t.num_acts = 1;
  t.acts.allocate(1, 1);
  t.act_outcomes.allocate(1, 1, 1, 1, plat::Chr<1>("y"));
  t.alt_hit.allocate(1, 1, plat::Chr<1>("y"));
  t.act_index.allocate(1, 1, 1);
  t.act_index2.allocate(1, 1, 0);
  auto& a = t.acts(1);
  a.act_type = "irrigate";
  a.option = "sprinkler";
  a.ob_type = "unlim";
  a.const1 = 20.f;
  a.const2 = 1.f;
  hru(1).irr_dtbl = 1;
  hru_dtbl_alloc();
  ASSERT_GE(mgt_module::irr_dtbl_pos(1), 1);

  const float applied = c.eff * 20.f * (1.f - c.runoff_frac);
  const float runoff = c.runoff_frac * 20.f;
  const float start = stored_water();
  float booked = 0.f, out_total = 0.f;
  auto& wx = climate_module::wst(1).weather;
  wx = {};
  wx.tmax = 20.f;
  wx.tmin = 10.f;
  wx.tave = 15.f;
  for (int day = 1; day <= 3; ++day) {
    SCOPED_TRACE(day);
    time_module::sim_time.jday = 150 + day;
    hru_daily_zero();
    const float before = stored_water();
    hru_daily(1, hday);
    const int j = 1;
    const float irr = landscape_output_module::hru_out(j).d.wb.irr;
    const float et = hday.ecanopy + plant_transpiration(1) + hday.esoil + hday.esnow;
    const float out = hday.surq_out + latq(j) + hday.qtile_day + perc(j) + et;
    // Dry days: what the soil and surface gained or shed is the irrigation that reached them.
    EXPECT_NEAR(irr + (day == 2 ? runoff : 0.f), out + stored_water() - before, 1e-3f);
    EXPECT_NEAR(irr, day == 2 ? applied : 0.f, 1e-5f);
    EXPECT_NEAR(hday.surq_out, day == 2 ? runoff : 0.f, 1e-4f);
    booked += irr;
    out_total += out;
  }
  EXPECT_NEAR(booked, applied, 1e-5f);
  EXPECT_NEAR(booked + runoff, out_total + stored_water() - start, 1e-3f);
  EXPECT_EQ(irrig(1).applied, 0.f);
  EXPECT_EQ(irrig(1).runoff, 0.f);
  decision_table_module::lum_dtbls = {};
}

INSTANTIATE_TEST_SUITE_P(Operations, HruLateIrrigation,
                         ::testing::Values(LateIrrigationCase{1.f, 0.f}, LateIrrigationCase{0.8f, 0.25f}),
                         [](const auto& i) { return case_names::join("efficiency", i.param.eff); });

}  // namespace
