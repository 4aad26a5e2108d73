// The alternative daily step of a chandeg channel: sub-daily routing and erosion on the
// channel object, with salt ions carried and seeping with the transmission losses.
#include <gtest/gtest.h>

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

    climate_module::wst.allocate(0, 1);
    climate_module::wst(1).weather.tave = 12.0f;
    climate_module::wst(1).weather.pet = 3.0f;
    climate_module::wst(1).weather.precip = 1.0f;
    auto& so = objects_module::spatial_object;
    so.allocate(1, 1);
    auto& o = so(1);
    o.num = 1;
    o.wst = 1;
    o.area_ha = 800.0f;
    o.rule = "null";
    o.hin_sub.allocate(1, 24, 0.0f);
    o.hyd_flo.allocate(1, 2, 1, 24, 0.0f);
    o.hd.allocate(1, 1);
    o.aux_out.assign(1);
    o.aux_in.assign(1);
    objects_module::cs_on.allocate(1, 1, 1);
    objects_module::object_constituents.allocate(1, 1);
    auto& c = objects_module::object_constituents(1);
    c.hin_cs.allocate(1, 1, constituent_mass_module::cs_mass_zero_record());
    c.hd_cs.allocate(1, 1, constituent_mass_module::cs_mass_zero_record());
    objects_module::icmd = 1;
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
    vk_channel_control_alt(channel_day);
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
  vk_channel_control_alt(channel_day);
  const auto& d = ch_pesticide_module::ch_pest_d(1).pest(1);
  EXPECT_FLOAT_EQ(d.tot_in, 0.6f);
  EXPECT_FLOAT_EQ(d.sol_out, 0.6f);
  EXPECT_EQ(d.sor_out, 0.0f);
  EXPECT_EQ(d.water_stor + d.benthic, 0.0f);
}

// Still-water settling velocity of 2 um clay (2.65 t/m3) by Stokes' law at 20 deg C: g (rho_s -
// rho_w) d^2 / (18 mu), m a day (0.3108).
constexpr float clay_m_day = 9.81f * 1650.0f * 2.0e-6f * 2.0e-6f / (18.0f * 1.0e-3f) * 86400.0f;

// Share of the routed water's sediment above the washload that falls to the bed over its travel
// time along the reach: as clay through the depth of the day's mean flow in the rating table,
// for the travel time's share of a day.
float transit_share(float out_m3) {
  const float q = out_m3 / 86400.0f;
  const vkm::VK_RATING_POINT p = rating_point_by_flow(1, q);
  float depth = p.dep, hours = p.ttime;
  const auto& t = vkm::rating_tables(1);
  if (q < t.point(1).flo) {
    // Below the table's lowest point: the water's own depth and radius in the trapezoid, and the
    // time of its velocity along the reach by the table's Manning form, R^0.6666 S^(1/2) / (n + 0.001).
    const auto section = channel_subdaily_routing::flow_section(t.point(1), t.point(2), p, q);
    const auto& ch = vkm::vk_ch(1);
    depth = section.depth;
    hours = ch.chl / (3.6f * std::pow(section.radius, 0.6666f) * std::sqrt(ch.chs) / (ch.chn + 0.001f));
  }
  return std::min(1.0f, clay_m_day * std::min(1.0f, hours / 24.0f) / depth);
}

// The routed outflow held s before its travel, of which share f of the excess over the washload
// settled (10 mg/L of its water w): it keeps s - f (s - w); from what it keeps, s and the part settled.
struct TransitSettled {
  float before = 0.0f, settled = 0.0f;
};
TransitSettled transit_settled(const HYDROGRAPH& out) {
  const float f = transit_share(out.flo);
  const float w = 10.0f * out.flo / 1.0e6f;
  if (!(out.sed > w)) return {out.sed, 0.0f};
  const float s = (out.sed - f * w) / (1.0f - f);
  return {s, f * (s - w)};
}

// Water that seeps and evaporates, and water taken from the store between days, leave their
// sediment on the bed with the organic N and the phosphorus bound to it: the outflow's and the
// store's sediment keep the inflow's 0.4 kg of organic N and 0.1 kg of P per tonne. Seeping water
// that took the sediment's N and P and left the sediment, or a store that kept the sediment of
// water taken from it, would change them. Without erosion the sediment that settles is the
// outflow's sediment times the water lost over the water that left, and what the routed water
// settles of its excess over the washload along the reach.
TEST_F(AltStep, SedimentOfLostWaterSettlesWithItsNutrients) {
  vkm::vk_ch(1).cherod = 0.0f;  // no bank or bed erosion
  inflow(1.5e5f, 30.0f);
  auto& o = objects_module::spatial_object(1);
  o.hin.orgn = 2.0f;
  o.hin.sedp = 0.5f;
  vk_channel_control_alt(channel_day);
  const auto& m = vkm::ch_morph_d(1);
  const auto& wb = vkm::ch_wb(1);
  const HYDROGRAPH& out = o.hd(1);
  ASSERT_GT(out.flo, 0.0f);
  ASSERT_GT(wb.tl + wb.ev, 0.0f);
  ASSERT_GT(out.sed, 0.0f);
  EXPECT_NEAR(out.orgn / out.sed, 0.4f, 1e-4f);
  EXPECT_NEAR(out.sedp / out.sed, 0.1f, 1e-4f);
  // What the lost water's sediment left, and then what settled of the rest along the reach.
  const TransitSettled routed = transit_settled(out);
  ASSERT_GT(routed.settled, 0.0f);
  EXPECT_NEAR(m(vkm::MF_DEP), routed.before * (wb.tl + wb.ev) / out.flo + routed.settled,
              1e-4f * m(vkm::MF_DEP) + 1e-7f);
  EXPECT_NEAR(5.0f, out.sed + m(vkm::MF_DEP) + vkm::ch_stor(1).sed + vkm::fp_stor(1).sed, 1e-4f);

  // Between days, half of the stored water is taken (as a coupled aquifer's seepage takes it);
  // on a day without inflow, rain, seepage or evaporation, half of the stored sediment settles
  // with it, and of the other half's excess over the washload (10 mg/L of the water left) what
  // falls through the depth of the water left in a day: the sediment, without size classes, at
  // clay's 0.3108 m a day (clay_m_day); and what the day's outflow settles along the reach.
  auto& st = vkm::ch_stor(1);
  ASSERT_GT(st.sed, 0.0f);
  ASSERT_FLOAT_EQ(vkm::vk_ch(1).stor_flo_left, st.flo);
  const float stored_sed = st.sed;
  st.flo *= 0.5f;
  const float depth = rating_point_by_volume(1, st.flo + vkm::fp_stor(1).flo).dep;
  ASSERT_GT(depth, 0.0f);
  const float standing = std::min(1.0f, clay_m_day / depth);
  const float excess = 0.5f * stored_sed - 10.0f * st.flo / 1.0e6f;
  vkm::vk_ch(1).chk = 0.0f;
  climate_module::wst(1).weather.pet = 0.0f;
  climate_module::wst(1).weather.precip = 0.0f;
  inflow(0.0f, 0.0f);
  o.hin.sed = 0.0f;
  vk_channel_control_alt(channel_day);
  ASSERT_GT(out.flo, 0.0f);
  EXPECT_NEAR(m(vkm::MF_DEP), 0.5f * stored_sed + standing * excess + transit_settled(out).settled,
              1e-3f * stored_sed);
  if (out.sed > 0.0f) {
    EXPECT_NEAR(out.sedp / out.sed, 0.1f, 1e-4f);
  }
  if (st.sed > 1.0e-6f) {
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
    vk_channel_control_alt(channel_day);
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
