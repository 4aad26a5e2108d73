// The alternative daily step of a chandeg channel: sub-daily routing and erosion on the
// channel object, with salt ions carried and seeping with the transmission losses.
#include <gtest/gtest.h>

#include "channel_support.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

namespace vkm = vk_channel_module;
using hydrograph_module::HYDROGRAPH;

namespace {

struct AltStep : ::testing::Test {
  vk_channel_module::CHANNEL_DAY channel_day;  // the day record the loop's day pass holds
  void SetUp() override {
    reset_all_modules();
    auto& t = time_module::sim_time;
    t.step = 24;
    t.dtm = 60.0f;
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.salt_list.num = 1;
    cat.total = 1;
    constituent_mass_module::cs_work_records_allocate();
    vkm::vk_channel_records_ensure(1);
    auto& ch = vkm::vk_ch(1);
    ch.chw = 5.0f;
    ch.chd = 0.8f;
    ch.chs = 0.002f;
    ch.chl = 2.0f;
    ch.chn = 0.04f;
    ch.chss = 1.5f;
    ch.fps = 0.001f;
    ch.fpn = 0.1f;
    ch.chk = 10.0f;
    ch.cov = 0.1f;
    ch.d50 = 1.0f;
    ch.ch_clay = 10.0f;
    ch.ch_bd = 1.4f;
    ch.cherod = 0.002f;
    rating_table_build(1);
    vk_channel_muskingum_init(1);
    channel_day.cs_in_work = constituent_mass_module::cs_mass_zero_record();
    channel_day.cs_out_work = constituent_mass_module::cs_mass_zero_record();

    channel_test::reach_object_800ha(24);
    climate_module::wst(1).weather.pet = 3.0f;
    climate_module::wst(1).weather.precip = 1.0f;
    objects_module::cs_on(1) = 1;
    auto& c = objects_module::object_constituents(1);
    c.hin_cs.allocate(1, 1, constituent_mass_module::cs_mass_zero_record());
    c.hd_cs.allocate(1, 1, constituent_mass_module::cs_mass_zero_record());
  }

  void inflow(float volume, float salt) {
    auto& o = objects_module::spatial_object(1);
    o.hin = HYDROGRAPH{};
    o.hin.flo = volume;
    o.hin.sed = 5.0f;
    for (int s = 1; s <= 24; ++s) o.hin_sub(s) = volume / 24.0f;
    objects_module::object_constituents(1).hin_cs(1).salt(1) = salt;
  }
};

}  // namespace

TEST_F(AltStep, WaterSaltAndSedimentOfTheDay) {
  float salt_store = 0.0f;
  float sed_store = 0.0f;
  for (float v : {4.0e5f, 1.5e5f, 0.0f}) {
    const float water_start = vkm::ch_stor(1).flo + vkm::fp_stor(1).flo;
    inflow(v, 0.2f * v / 1000.0f);  // 200 mg/L
    vk_channel_control_alt(1, channel_day);
    const auto& o = objects_module::spatial_object(1);
    const auto& wb = vkm::ch_wb(1);
    const auto& wat = vkm::ch_wat_d(1);
    // Water: start + in + rain = out + losses + evaporation + end.
    EXPECT_NEAR(water_start + v + wat.precip,
                o.hd(1).flo + wb.tl + wb.ev + vkm::ch_stor(1).flo + vkm::fp_stor(1).flo, 1e-5f * (v + 1e4f));
    EXPECT_FLOAT_EQ(o.hd(1).flo, channel_day.ht_out.flo);
    // Salt: what enters is in the outflow, seeped with the losses, or stored.
    const auto& rec = vkm::ch_salt_d(1)(1);
    const float out_salt = objects_module::object_constituents(1).hd_cs(1).salt(1);
    EXPECT_NEAR(rec(vkm::SF_IN) + salt_store, out_salt + rec(vkm::SF_SEEP) + vkm::ch_water(1).salt(1), 1e-5f);
    EXPECT_FLOAT_EQ(rec(vkm::SF_OUT), out_salt);
    if (v > 0.0f) {
      EXPECT_GT(rec(vkm::SF_SEEP), 0.0f);
    }
    salt_store = vkm::ch_water(1).salt(1);
    const auto& m = vkm::ch_morph_d(1);
    // Sediment: in + bank and bed erosion = out + settled on the bed + change in store.
    EXPECT_NEAR(o.hin.sed + m(vkm::MF_DEG_BANK_T) + m(vkm::MF_DEG_BTM_T) + sed_store,
                o.hd(1).sed + m(vkm::MF_DEP) + vkm::ch_stor(1).sed + vkm::fp_stor(1).sed, 1e-3f);
    if (v > 2.0e5f) {
      EXPECT_GT(m(vkm::MF_DEG_BTM_T), 0.01f);  // the flood cuts into the bed
    }
    sed_store = vkm::ch_stor(1).sed + vkm::fp_stor(1).sed;
    EXPECT_FLOAT_EQ(m(vkm::MF_PEAKR), 0.0f);
    EXPECT_FLOAT_EQ(m(vkm::MF_WIDTH), vkm::vk_ch(1).chw);
  }
}

// Pesticides pass the alternative step unchanged; the day's table books what entered and what
// left, so that its stores change by the columns (here not at all).
TEST_F(AltStep, PesticidePassingThroughIsBookedInAndOut) {
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.num = 1;
  cat.total = 2;
  constituent_mass_module::cs_work_records_allocate();
  vkm::vk_channel_records_ensure(1);
  auto& c = objects_module::object_constituents(1);
  c.hin_cs(1) = constituent_mass_module::cs_mass_zero_record();
  c.hd_cs(1) = constituent_mass_module::cs_mass_zero_record();
  channel_day.cs_in_work = constituent_mass_module::cs_mass_zero_record();
  channel_day.cs_out_work = constituent_mass_module::cs_mass_zero_record();
  inflow(2.0e5f, 40.0f);
  c.hin_cs(1).pest(1) = 0.6f;
  channel_day.cs_in_work.pest(1) = 0.6f;
  vk_channel_control_alt(1, channel_day);
  const auto& d = ch_pesticide_module::ch_pest_d(1).pest(1);
  EXPECT_FLOAT_EQ(d.tot_in, 0.6f);
  EXPECT_FLOAT_EQ(d.sol_out, 0.6f);
  EXPECT_EQ(d.sor_out, 0.0f);
  EXPECT_EQ(d.water_stor + d.benthic, 0.0f);
}

// A trickle of storm water, 200 m3 carrying 0.5 t of sediment (2500 mg/L), into the fixture's reach (5 m wide, 2 km long), whose bed has no clay of its own
// to give. The trickle stands a few centimetres deep, less than clay falls in the hours it takes
// to pass the reach (0.3108 m a day by Stokes' law at 20 deg C), so everything it carries above the
// 10 mg/L washload reaches the bed on its way: the outflow leaves at 10 mg/L, 1e-5 t a m3.
struct SettlingTrickle {
  static constexpr float water = 200.0f;  // m3
  static constexpr float sed = 0.5f;      // t
};

TEST_F(AltStep, EveryTonneTheSubdailyStepSettlesLiesOnTheBed) {
  auto& ch = vkm::vk_ch(1);
  ch.cherod = 0.0f;  // no bank or bed erosion
  ch.ch_clay = 0.0f;
  inflow(SettlingTrickle::water, 0.0f);
  objects_module::spatial_object(1).hin.sed = SettlingTrickle::sed;
  vk_channel_control_alt(1, channel_day);
  const HYDROGRAPH& out = objects_module::spatial_object(1).hd(1);
  const auto& wb = vkm::ch_wb(1);
  ASSERT_GT(out.flo, 0.0f);
  ASSERT_GT(wb.tl + wb.ev, 0.0f);  // the bed and the air take some of the water, and its sediment settles
  EXPECT_NEAR(out.sed, 1.0e-5f * out.flo, 1.0e-5f * out.flo * 1e-3f);
  // Sediment: in = out + what lies on the bed + the reach's store.
  const float stored = vkm::ch_stor(1).sed + vkm::fp_stor(1).sed;
  EXPECT_NEAR(SettlingTrickle::sed, out.sed + ch.bed_fines_sed + stored, 1e-5f * SettlingTrickle::sed);
  EXPECT_NEAR(ch.bed_fines_sed, vkm::ch_morph_d(1)(vkm::MF_DEP), 1e-5f * SettlingTrickle::sed);
}

// Water that seeps and evaporates, and water taken from the store between days, leave their
// sediment on the bed with the organic N and the phosphorus bound to it: the outflow's and the
// store's sediment keep the inflow's 0.4 kg of organic N and 0.1 kg of P per tonne. Seeping water
// that took the sediment's N and P and left the sediment, or a store that kept the sediment of
// water taken from it, would change them.
TEST_F(AltStep, SedimentOfLostWaterSettlesWithItsNutrients) {
  auto& ch = vkm::vk_ch(1);
  ch.cherod = 0.0f;  // no bank or bed erosion
  ch.ch_clay = 0.0f;
  // A rough reach (n 3) holding 2000 m3 of clear water, which it keeps through the day.
  ch.chn = 3.0f;
  rating_table_build(1);
  vk_channel_muskingum_init(1);
  vkm::ch_stor(1).flo = 2000.0f;
  inflow(SettlingTrickle::water, 0.0f);
  auto& o = objects_module::spatial_object(1);
  o.hin.sed = SettlingTrickle::sed;
  o.hin.orgn = 0.2f;
  o.hin.sedp = 0.05f;
  vk_channel_control_alt(1, channel_day);
  const auto& m = vkm::ch_morph_d(1);
  const HYDROGRAPH& out = o.hd(1);
  ASSERT_GT(out.flo, 0.0f);
  ASSERT_GT(vkm::ch_wb(1).tl + vkm::ch_wb(1).ev, 0.0f);
  ASSERT_GT(out.sed, 0.0f);
  EXPECT_NEAR(out.orgn / out.sed, 0.4f, 1e-4f);
  EXPECT_NEAR(out.sedp / out.sed, 0.1f, 1e-4f);
  auto& st = vkm::ch_stor(1);
  ASSERT_GT(st.sed, 0.0f);
  EXPECT_NEAR(st.orgn / st.sed, 0.4f, 1e-4f);
  EXPECT_NEAR(st.sedp / st.sed, 0.1f, 1e-4f);
  EXPECT_NEAR(SettlingTrickle::sed, out.sed + m(vkm::MF_DEP) + st.sed + vkm::fp_stor(1).sed, 1e-5f * SettlingTrickle::sed);

  // Between days, half of the stored water is taken (as a coupled aquifer's seepage takes it),
  // from a store of V m3 at 8 mg/L (0.8e-5 V t, with 0.4 kg of organic N and 0.1 kg of P a tonne)
  // over a bed without fines or clay of its own. On a day without inflow, rain, seepage or
  // evaporation, half of that sediment settles onto the bed with the water taken, 0.4e-5 V t, with
  // its N and P; the water W = V / 2 left keeps its 8 mg/L and takes up from those fines what it
  // lacks of the 10 mg/L washload, 2 mg/L of W, 0.1e-5 V t: the day deposits 0.3e-5 V t, the
  // bed keeps it, and the reach's water carries 0.5e-5 V t.
  ASSERT_FLOAT_EQ(ch.stor_flo_left, st.flo);
  const float v = st.flo;
  ASSERT_GT(v, 0.0f);
  st.sed = 0.8e-5f * v;
  st.orgn = 0.4f * st.sed;
  st.sedp = 0.1f * st.sed;
  st.san = st.sil = st.cla = st.sag = st.lag = st.grv = 0.0f;
  ch.bed_fines_sed = ch.bed_fines_orgn = ch.bed_fines_sedp = 0.0f;
  st.flo = 0.5f * v;
  ASSERT_EQ(vkm::fp_stor(1).flo, 0.0f);
  ch.chk = 0.0f;
  climate_module::wst(1).weather.pet = 0.0f;
  climate_module::wst(1).weather.precip = 0.0f;
  inflow(0.0f, 0.0f);
  o.hin.sed = 0.0f;
  vk_channel_control_alt(1, channel_day);
  EXPECT_NEAR(m(vkm::MF_DEP), 0.3e-5f * v, 1e-4f * 0.3e-5f * v);
  EXPECT_NEAR(out.sed + st.sed + vkm::fp_stor(1).sed, 0.5e-5f * v, 1e-4f * 0.5e-5f * v);
  EXPECT_NEAR(ch.bed_fines_sed, 0.3e-5f * v, 1e-4f * 0.3e-5f * v);
  EXPECT_NEAR(ch.bed_fines_sedp, 0.3e-6f * v, 1e-4f * 0.3e-6f * v);
  if (out.sed > 0.0f) {
    EXPECT_NEAR(out.sedp / out.sed, 0.1f, 1e-4f);
    EXPECT_NEAR(out.orgn / out.sed, 0.4f, 1e-4f);
  }
  if (st.sed > 1.0e-9f) {
    EXPECT_NEAR(st.sedp / st.sed, 0.1f, 1e-4f);
  }
}

// A day whose routed outflow the bed and the air take whole: the water went last into the bed and
// carried the nitrate it held, so the reach keeps the nitrate its routing stored whatever share of
// the outflow's water evaporated first. Only a bed that loses nothing leaves the evaporated
// water's nitrate in the reach.
TEST_F(AltStep, DayWhollyLostToBedAndAirLeavesItsNitrateWithTheSeepage) {
  struct Case {
    const char* what;
    float chk, pet;  // mm per day
  };
  const Case cases[] = {{"the bed takes it all", 1.0e6f, 0.0f},
                        {"the bed takes a little, the air the rest", 1.0e-3f, 1.0e4f},
                        {"the air alone", 0.0f, 1.0e4f}};
  float kept[3] = {};
  for (int i = 0; i < 3; ++i) {
    SetUp();
    vkm::vk_ch(1).chk = cases[i].chk;
    climate_module::wst(1).weather.pet = cases[i].pet;
    climate_module::wst(1).weather.precip = 0.0f;
    basin_module::basin_parameters.evrch = 1.0f;
    inflow(2000.0f, 0.0f);
    objects_module::spatial_object(1).hin.no3 = 2.0f;  // 1 mg/L
    vk_channel_control_alt(1, channel_day);
    const auto& wb = vkm::ch_wb(1);
    ASSERT_FLOAT_EQ(objects_module::spatial_object(1).hd(1).flo, 0.0f) << cases[i].what;
    ASSERT_GT(wb.tl + wb.ev, 0.0f) << cases[i].what;
    kept[i] = vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3;
    if (cases[i].chk > 0.0f) {
      EXPECT_LT(kept[i], 2.0f) << cases[i].what;  // the seepage carried the outflow's share
    } else {
      EXPECT_NEAR(kept[i], 2.0f, 1e-6f) << cases[i].what;  // the empty reach keeps the day's 2 kg
    }
  }
  EXPECT_NEAR(kept[1], kept[0], 1e-6f);
}

// The salt the reach's pools hold seeps with their water: a day without inflow, rain or
// evaporation, on which the bed takes tl m3 of the pools' water (43.52 m3, a tenth of the 435.2 m3
// of the table's lowest point: 2 km x 0.2176 m2 at 0.08 m over the 2.6 m bottom), takes the share
// tl / 43.52 of their 4.352 kg of salt (100 mg/L): the water left keeps its 100 mg/L and the salt
// closes.
TEST_F(AltStep, SaltThePoolsHoldSeepsWithTheirWater) {
  climate_module::wst(1).weather.pet = 0.0f;
  climate_module::wst(1).weather.precip = 0.0f;
  const float pools = channel_subdaily_routing::reach_pool_volume(vkm::rating_tables(1).point(1));
  ASSERT_NEAR(pools, 43.52f, 1e-3f);
  vkm::ch_stor(1).flo = pools;
  vkm::vk_ch(1).stor_flo_left = pools;
  vkm::ch_water(1).salt.allocate(1, 1, 4.352f);
  inflow(0.0f, 0.0f);
  vk_channel_control_alt(1, channel_day);
  const auto& wb = vkm::ch_wb(1);
  ASSERT_GT(wb.tl, 0.0f);
  EXPECT_FLOAT_EQ(objects_module::spatial_object(1).hd(1).flo, 0.0f);
  const auto& rec = vkm::ch_salt_d(1)(1);
  EXPECT_NEAR(rec(vkm::SF_SEEP), 4.352f * wb.tl / pools, 1e-5f);
  EXPECT_NEAR(vkm::ch_water(1).salt(1) * 1000.0f / vkm::ch_stor(1).flo, 100.0f, 1e-2f);
  EXPECT_NEAR(4.352f, rec(vkm::SF_SEEP) + vkm::ch_water(1).salt(1) + rec(vkm::SF_OUT), 1e-6f);
}
