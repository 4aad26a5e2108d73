// Whole HRU days through the daily driver with a crop: the crop grows on the HRU's water and
// nitrogen, and both the water and the nitrogen of the HRU close every day.
#include <gtest/gtest.h>

#include <algorithm>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/curve_number.h"
#include "hru/hru_daily.h"
#include "hru/hru_daily_zero.h"
#include "hru/hru_module.h"
#include "hru/hru_output_day.h"
#include "hru/soil_module.h"
#include "hru/surface_cover.h"
#include "input/chem_db.h"
#include "input/plant_db.h"
#include "management/mgt_fertilizer.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_phenology.h"
#include "plant/plant_uptake.h"
#include "plant/plant_module.h"
#include "plant_test_support.h"
#include "support/same_bits.h"

namespace {

using namespace hru_module;

// Water held on and in HRU 1, mm.
float stored_water() {
  return soil_module::soil(1).sw + hru(1).sno_mm + canopy_store(1) + lag_store(1, 1) + lat_lag_store(1, 1) +
         lat_lag_store(3, 1) + satex_lag_store(1, 1);
}

struct DayWeather {
  float tmax, tmin, solar_max, rhum, wind_speed;
};

// Station 1's weather for one day, tave serving as mean temperature and radiation, and the
// calendar set to day jday of month mon.
auto& set_day(float tave, const DayWeather& w, float precip, int jday, int mon) {
  auto& wx = climate_module::wst(1).weather;
  plant_test::set_weather(tave, tave);
  wx.tmax = w.tmax;
  wx.tmin = w.tmin;
  wx.solar_max = w.solar_max;
  wx.rhum = w.rhum;
  wx.wind_speed = w.wind_speed;
  wx.precip = precip;
  time_module::sim_time.jday = jday;
  time_module::sim_time.mon = mon;
  return wx;
}

// A 10 ha loam HRU with a corn crop, curve number 75, lateral flow and a surface lag.
void cropped_hru() {
  plant_test::make_hrus(1, {300.f, 1000.f}, 0);
  plant_test::make_plant_db();
  time_module::ndays = time_module::ndays_noleap;
  plant_test::make_community(1, {plant_test::CORN});
  // The crop starts growing from seed on the first day.
  plant_module::pcom(1).status(1).gro = "n";
  plant_set_growing(1, 1);
  auto& h = hru(1);
  h.lat_len = 50.f;
  h.latq_co = 0.5f;
  h.perco_lim = 0.3f;
  h.lat_ttime = 0.5f;
  h.snofall_tmp = 0.f;
  h.snomelt_tmp = 0.5f;
  float cn = 75.f;
  int j = 1;
  cn2_retention_update(cn, j);
  surlag_coef(1) = 0.8f;
  tconc(1) = 1.5f;
  // Nitrate deposition: 2 mg/l in rain and 3.65 kg/ha a year dry; no ammonium, so the soil,
  // which holds none either, volatilises nothing.
  auto& c = climate_module::atmodep_cntrl;
  c.time_code = "aa";
  climate_module::atmodep.allocate(0, 1);
  climate_module::atmodep(1).no3_rain = 2.f;
  climate_module::atmodep(1).no3_dry = 3.65f;
  climate_module::wst(1).gage_ix.atmodep = 1;
  hru_output_allocate();  // the day's water-balance record: the plants' transpiration and the PET
}

// The day's water balance record of the HRU.
const landscape_output_module::LANDSCAPE_WB_RECORD& day_water_balance() {
  return landscape_output_module::hru_out(1).d.wb;
}

// A plant that a decision table sets out outside any HRU's day (at the day's start, or a table of
// another object) forms its first harvest index there. After twenty growing days of the crop (the
// last with PET and transpiration above 0), a harvest index formed at a set-out past half the heat
// units adds none of the HRU's water: its sums stay at 0.
TEST(HruPlantDay, AHarvestIndexFormedAfterTheHrusDayAddsNoneOfItsWater) {
  cropped_hru();
  for (int day = 0; day < 20; ++day) {
    set_day(22.f, {28.f, 16.f, 30.f, 0.6f, 2.f}, day % 5 == 0 ? 20.f : 0.f, 130 + day, 5);
    hru_daily_zero();
    hru_module::HRU_DAY hday;
    hru_daily(1, hday);
  }
  ASSERT_GT(day_water_balance().pet, 0.f);
  ASSERT_GT(day_water_balance().eplant, 0.f);
  auto& pc = plant_module::pcom(1);
  pc.status(1).phu_plant = 0.6f;
  pc.growth(1).pet_sum = 0.f;
  pc.growth(1).et_sum = 0.f;
  plant_harvest_index_at_set_out(1, 1);
  EXPECT_EQ(pc.growth(1).pet_sum, 0.f);
  EXPECT_EQ(pc.growth(1).et_sum, 0.f);
}

// A transplant past half its heat units (0.6), set out by the schedule's planting in the HRU's
// day after the day's PET is known, sums that day's PET and transpiration once, in the day's
// growth: its sums after the day are the water balance's PET and transpiration.
TEST(HruPlantDay, ATransplantSetOutInTheHrusDaySumsTheDaysWaterOnce) {
  cropped_hru();
  auto& pc = plant_module::pcom(1);
  pc.status(1).gro = "n";
  auto& tp = db_module::transplants;
  tp.allocate(0, 1);
  tp(1).name = "set_out";
  tp(1).hu_frac = 0.6f;
  tp(1).biomass = 800.f;
  tp(1).age_frac = 0.05f;
  auto& sc = db_module::sched;
  sc.allocate(0, 1);
  sc(1).name = "transplanting";
  sc(1).op_count = 1;
  sc(1).ops.allocate(1, 1);
  auto& op = sc(1).ops(1);
  op.op_code = "plnt";
  op.month = 5;
  op.day = 10;
  op.option_name = "corn";
  op.method_name = "set_out";
  op.value = 1.f;
  hru(1).mgt_ops = 1;
  mgt_module::cur_op.allocate(1, 1, 1);
  mgt_module::yr_skip.allocate(1, 1, 0);
  set_day(22.f, {28.f, 16.f, 30.f, 0.6f, 2.f}, 0.f, 130, 5);
  time_module::sim_time.day = 10;
  hru_daily_zero();
  hru_module::HRU_DAY hday;
  hru_daily(1, hday);
  ASSERT_EQ(pc.status(1).gro, "y");
  ASSERT_GT(pc.status(1).phu_plant, 0.6f);
  ASSERT_GT(day_water_balance().pet, 0.f);
  EXPECT_EQ(pc.growth(1).pet_sum, day_water_balance().pet);
  EXPECT_EQ(pc.growth(1).et_sum, day_water_balance().eplant);
}

// Fertilizer placed on the HRU before its day, as a table scheduled for the day's start places it,
// is in the day's nutrient balance: 100 kg/ha of a fertilizer of 46 percent mineral N and
// 10 percent organic P is 46 kg/ha of N and 10 kg/ha of P. The next day's two applications, of 100
// and 20 kg/ha, give their sum, 55.2 and 12 kg/ha.
TEST(HruPlantDay, FertilizerPlacedBeforeTheHrusDayIsInItsNutrientBalance) {
  cropped_hru();
  auto& f = db_module::fertdb;
  f.allocate(0, 1);
  f(1).fminn = 0.46f;
  f(1).forgp = 0.1f;
  set_day(22.f, {28.f, 16.f, 30.f, 0.6f, 2.f}, 0.f, 130, 5);
  hru_daily_zero();
  int ifrt = 1, iapp = 0;
  float amount = 100.f;
  fert_to_soil_layers(1, ifrt, amount, iapp);
  hru_module::HRU_DAY hday;
  hru_daily(1, hday);
  const auto& nb = landscape_output_module::hru_out(1).d.nb;
  EXPECT_FLOAT_EQ(nb.fertn, 46.f);
  EXPECT_FLOAT_EQ(nb.fertp, 10.f);
  set_day(22.f, {28.f, 16.f, 30.f, 0.6f, 2.f}, 0.f, 131, 5);
  hru_daily_zero();
  fert_to_soil_layers(1, ifrt, amount, iapp);
  amount = 20.f;
  fert_to_soil_layers(1, ifrt, amount, iapp);
  hru_daily(1, hday);
  EXPECT_FLOAT_EQ(nb.fertn, 46.f + 9.2f);
  EXPECT_FLOAT_EQ(nb.fertp, 10.f + 2.f);
}

TEST(HruPlantDay, CropGrowsWhileWaterAndNitrogenClose) {
  cropped_hru();
  const auto& pc = plant_module::pcom(1);
  const auto& pm = organic_mineral_mass_module::pl_mass(1);
  const float lai0 = pc.growth(1).lai;
  const float bm0 = pm.tot(1).mass;
  float nuptake_seen = 0.f;
  double n_in_total = 0.0, n_out_total = 0.0;
  const double n_start = plant_test::total_n(1);
  bool leached = false, ran_off = false;
  for (int day = 0; day < 60; ++day) {
    SCOPED_TRACE(day);
    // Rain every fifth day and one storm that runs off and leaches.
    auto& wx = set_day(22.f, {28.f, 16.f, 30.f, 0.6f, 2.f}, day == 30 ? 90.f : (day % 5 == 0 ? 20.f : 0.f),
                       130 + day, 5 + day / 31);
    wx.halfhr_frac = 0.3f;
    hru_daily_zero();
    const float w_before = stored_water();
    const double n_before = plant_test::total_n(1);
    hru_module::HRU_DAY hday;
    hru_daily(1, hday);

    const float et = hday.ecanopy + day_water_balance().eplant + hday.esoil + hday.esnow;
    const float w_out = hday.surq_out + latq(1) + hday.qtile_day + perc(1) + et;
    EXPECT_NEAR(wx.precip, w_out + stored_water() - w_before, 1e-3f * (1.f + wx.precip));

    const auto& nb = nutrient_day_module::hnb_day(1);
    const double n_in = hday.no3atmo + hday.nh4atmo + nb.fixn;
    const double n_out = surqno3(1) + latno3(1) + tileno3(1) + percn(1) + sedorgn(1) + nb.denit;
    // Float pools of some 14,000 kg N/ha close to a few hundredths of a kg.
    EXPECT_NEAR(n_before + n_in, plant_test::total_n(1) + n_out, 0.03);
    n_in_total += n_in;
    n_out_total += n_out;
    nuptake_seen += nb.nuptake;
    leached = leached || percn(1) + latno3(1) > 0.f;
    ran_off = ran_off || surqno3(1) > 0.f;
  }
  EXPECT_NEAR(n_start + n_in_total, plant_test::total_n(1) + n_out_total, 0.2);
  EXPECT_GT(n_in_total, 1.0);  // the deposition reached the soil
  EXPECT_GT(pc.growth(1).lai, lai0 + 0.5f);
  EXPECT_GT(pm.tot(1).mass, bm0 + 1000.f);
  EXPECT_GT(nuptake_seen, 1.f);
  EXPECT_GT(pm.tot(1).nitrogen, 1.f);
  EXPECT_TRUE(leached);
  EXPECT_TRUE(ran_off);
  // The day ends with the community's residue total summed from its plants.
  const auto& r = organic_mineral_mass_module::rsd1(1);
  EXPECT_FLOAT_EQ(r.tot_com.mass, r.tot(1).mass);
}

// A cropped HRU in a drought on a profile dried to its last millionths of a millimetre: the
// soil evaporation, the crop's uptake and the runoff lag take nothing that is not there, so the
// water of the HRU closes to float rounding of these tiny amounts, day after day.
TEST(HruPlantDay, DroughtOnADriedProfileCreatesNoWater) {
  cropped_hru();
  plant_module::pcom(1).growth(1).lai = 1.5f;  // leaves that ask for water
  plant_module::pcom(1).growth(1).root_dep = 1000.f;
  auto& sol = soil_module::soil(1);
  const float st0[] = {3e-6f, 5e-7f};
  for (int k = 1; k <= sol.nly; ++k) sol.phys(k).st = st0[std::min(k, 2) - 1];
  sol.sw = 0.f;
  for (int k = 1; k <= sol.nly; ++k) sol.sw += sol.phys(k).st;
  const double start = stored_water();
  double out_total = 0.0, pet_total = 0.0;
  for (int day = 0; day < 40; ++day) {
    SCOPED_TRACE(day);
    set_day(30.f, {36.f, 22.f, 32.f, 0.3f, 3.f}, 0.f, 180 + day, 6 + day / 30);
    hru_daily_zero();
    hru_module::HRU_DAY hday;
    hru_daily(1, hday);
    out_total += double(hday.surq_out) + latq(1) + hday.qtile_day + perc(1) + hday.ecanopy +
                 day_water_balance().eplant + hday.esoil + hday.esnow;
    pet_total += day_water_balance().pet;
    EXPECT_GE(hday.surq_out, 0.f);
    for (int k = 1; k <= sol.nly; ++k) EXPECT_LE(sol.phys(k).st, st0[std::min(k, 2) - 1]);
  }
  EXPECT_GT(pet_total, 40.0);  // the demand was there all along
  EXPECT_NEAR(out_total + stored_water() - start, 0.0, 1e-7);
  EXPECT_LE(stored_water(), start);
}

}  // namespace

namespace {

// The surface steps see the community: its plant count, leaf area, tallest canopy, masses and
// the residue cover summed plant by plant.
TEST(HruPlantDay, CanopyCoverIsReadFromTheCommunity) {
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN, plant_test::PASTURE}, 1000.f, 500.f);
  hru_plant_water_uptake(1, 0.f, 0.f);  // sums the community's leaf area, height and masses
  const auto& pc = plant_module::pcom(1);
  const auto& r = organic_mineral_mass_module::rsd1(1);
  const CANOPY_COVER c = hru_canopy_cover(1);
  EXPECT_EQ(c.npl, 2);
  EXPECT_FLOAT_EQ(c.lai_sum, pc.growth(1).lai + pc.growth(2).lai);
  EXPECT_FLOAT_EQ(c.cht_mx, std::max(pc.growth(1).cht, pc.growth(2).cht));
  EXPECT_FLOAT_EQ(c.cover_coef, pc.cover_coef);
  EXPECT_FLOAT_EQ(c.plant_mass, organic_mineral_mass_module::pl_mass(1).ab_gr_com.mass);
  EXPECT_FLOAT_EQ(c.residue_mass, r.tot_com.mass);
  const auto& db = db_module::plant_db;
  const float s = (r.tot(1).mass + 1.f) * db(plant_test::CORN).residue_cover_coef / 1000.f +
                  (r.tot(2).mass + 1.f) * db(plant_test::PASTURE).residue_cover_coef / 1000.f;
  EXPECT_NEAR(c.rsd_cover, s, 1e-6f);
  EXPECT_GT(c.plant_mass, 0.f);
}

}  // namespace

namespace {

// The community's masses are summed part by part in the order of its plants, from +0: a large
// mass and its negative around a small one leave 0 (the small one is lost in the first sum), a
// negative zero adds to +0, and every part (total, above ground, leaf, stem, root, seed) gets its
// own sum of the four values; the leaf area sums and the tallest canopy is kept.
TEST(HruPlantDay, CommunitySumsTakeThePlantsInTheirOrderFromZero) {
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN, plant_test::PASTURE, plant_test::BEAN}, 1000.f, 500.f);
  auto& pm = organic_mineral_mass_module::pl_mass(1);
  auto& pc = plant_module::pcom(1);
  const float big = 1.0e8f;
  // Plant values by part (rows) and plant (columns); each part's four values take the same plants.
  const float values[3] = {big, 1.0f, -big};
  using organic_mineral_mass_module::ORGANIC_MASS;
  plat::Array1<ORGANIC_MASS>* parts[6] = {&pm.tot, &pm.ab_gr, &pm.leaf, &pm.stem, &pm.root, &pm.seed};
  for (int q = 0; q < 6; ++q)
    for (int ipl = 1; ipl <= 3; ++ipl) {
      const float v = values[ipl - 1] * static_cast<float>(q + 1);
      (*parts[q])(ipl) = ORGANIC_MASS{v, -0.0f, v, q == 5 ? 2.5f : -0.0f};
    }
  for (int ipl = 1; ipl <= 3; ++ipl) {
    pc.growth(ipl).lai = 0.5f * static_cast<float>(ipl);
    pc.growth(ipl).cht = ipl == 2 ? 3.0f : 1.0f;
  }
  hru_plant_water_uptake(1, 0.f, 0.f);
  const ORGANIC_MASS* sums[6] = {&pm.tot_com, &pm.ab_gr_com, &pm.leaf_com, &pm.stem_com, &pm.root_com, &pm.seed_com};
  for (int q = 0; q < 6; ++q) {
    SCOPED_TRACE(q);
    // (0 + big q) + q rounds to big q, less big q: 0.
    EXPECT_TRUE(test_support::same_bits(sums[q]->mass, 0.0f));
    EXPECT_TRUE(test_support::same_bits(sums[q]->carbon, 0.0f));  // +0 + -0 + -0 + -0
    EXPECT_TRUE(test_support::same_bits(sums[q]->nitrogen, 0.0f));
    EXPECT_TRUE(test_support::same_bits(sums[q]->phosphorus, q == 5 ? 7.5f : 0.0f));
  }
  EXPECT_FLOAT_EQ(pc.lai_sum, 0.5f + 1.0f + 1.5f);
  EXPECT_FLOAT_EQ(pc.cht_mx, 3.0f);
}

}  // namespace
