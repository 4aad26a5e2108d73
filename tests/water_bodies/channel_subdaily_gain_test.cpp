// The sub-daily channel step and the water a reach gains along its length: groundwater that
// entered its store flows on with the routed water, the seepage's dissolved nitrogen and
// phosphorus are booked with the groundwater exchange, the tables' store holds the flood plain's
// water, the oxygen of evaporating water and of reaeration, the hydraulic radius and depth of a
// trickle, and the soil the eroded banks carry.
#include <gtest/gtest.h>

#include "channel_support.h"

#include <cmath>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_subdaily_erosion.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/channel_water_quality.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

namespace vkm = vk_channel_module;
using hydrograph_module::HYDROGRAPH;

namespace {

// One 2 km channel 5 m wide and 0.8 m deep on one time step a day, without bed losses, rain or
// evaporation unless a test sets them.
struct SubdailyGain : ::testing::Test {
  vk_channel_module::CHANNEL_DAY channel_day;  // the day record the loop's day pass holds
  void SetUp() override {
    reset_all_modules();
    auto& t = time_module::sim_time;
    t.step = 1;
    t.dtm = 1440.0f;
    basin_module::basin_codes.channel_routing = 1;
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
    ch.chk = 0.0f;
    ch.cherod = 0.0f;
    rating_table_build(1);
    vk_channel_muskingum_init(1);
    channel_day.cs_in_work = constituent_mass_module::cs_mass_zero_record();
    channel_day.cs_out_work = constituent_mass_module::cs_mass_zero_record();
    channel_test::reach_object_800ha(1);
    channel_day.ich = 1;
  }

  static void sg_inflow(float volume, float no3) {
    auto& o = objects_module::spatial_object(1);
    o.hin = HYDROGRAPH{};
    o.hin.flo = volume;
    o.hin.no3 = no3;
    o.hin_sub(1) = volume;
  }
  static float sg_reach() { return vkm::ch_stor(1).flo + vkm::fp_stor(1).flo; }
};

}  // namespace

// A reach fed only by groundwater: 5000 m3 a day enter its store between its days (as the KARSTEL
// linkage's drains and rivers give them), with 10 kg of nitrate. Each day what left is what came
// in less the change of the reach's store, and once the reach holds its routed water it passes
// the whole gain on: the outflow is the gain, day after day, with its nitrate, and the store no
// longer grows. Left in the store, the gain never reached the outflow.
TEST_F(SubdailyGain, GroundwaterGainedBetweenDaysFlowsOn) {
  sg_inflow(0.0f, 0.0f);
  vk_channel_control_alt(1, channel_day);  // the first day keeps the store the run starts with
  ASSERT_GE(vkm::vk_ch(1).stor_flo_left, 0.0f);
  float no3_out = 0.0f;
  for (int d = 0; d < 20; ++d) {
    const float start = sg_reach();
    const float no3_start = vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3;
    vkm::ch_stor(1).flo += 5000.0f;
    vkm::ch_stor(1).no3 += 10.0f;
    sg_inflow(0.0f, 0.0f);
    vk_channel_control_alt(1, channel_day);
    const HYDROGRAPH& out = objects_module::spatial_object(1).hd(1);
    // out = gain - change of the store.
    EXPECT_NEAR(out.flo, 5000.0f - (sg_reach() - start), 1e-3f * 5000.0f) << d;
    EXPECT_NEAR(out.no3, 10.0f - (vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3 - no3_start), 1e-4f) << d;
    // The routed gain is the day's inflow to the reach in its storage balance.
    EXPECT_NEAR(vkm::ch_wb(1).inflo, 5000.0f, 1e-2f) << d;
    no3_out = out.no3;
  }
  EXPECT_NEAR(objects_module::spatial_object(1).hd(1).flo, 5000.0f, 0.01f * 5000.0f);
  EXPECT_NEAR(no3_out, 10.0f, 0.01f * 10.0f);
  EXPECT_LT(sg_reach(), vkm::rating_tables(1).point(2).vol_ch);  // within its banks
}

// The store a reach starts the run with is not a gain: on its first day nothing of it is routed
// as inflow along the reach, only what the store gained above it before the routing (here 300 m3,
// as gwflow's cells give it within the day).
TEST_F(SubdailyGain, TheStoreTheRunStartsWithStays) {
  vkm::ch_stor(1).flo = 800.0f;
  vkm::ch_stor_ini(1) = vkm::ch_stor(1);  // as the set-up keeps it
  vkm::ch_stor(1).flo += 300.0f;
  ASSERT_LT(vkm::vk_ch(1).stor_flo_left, 0.0f);
  sg_inflow(0.0f, 0.0f);
  vk_channel_control_alt(1, channel_day);
  EXPECT_NEAR(vkm::ch_wb(1).inflo, 300.0f, 1e-3f);
  const float out = objects_module::spatial_object(1).hd(1).flo;
  EXPECT_GT(out, 0.0f);
  EXPECT_NEAR(sg_reach() + out, 1100.0f, 1e-3f);
  // The store the run starts with is no gain, but it is held water and drains like any.
  EXPECT_LT(sg_reach(), 800.0f);
  // A day without a gain routes none of the store, and a store that lost water between days (to
  // a coupled aquifer) gains nothing either.
  vk_channel_control_alt(1, channel_day);
  EXPECT_FLOAT_EQ(vkm::ch_wb(1).inflo, 0.0f);
  vkm::ch_stor(1).flo *= 0.5f;
  vk_channel_control_alt(1, channel_day);
  EXPECT_FLOAT_EQ(vkm::ch_wb(1).inflo, 0.0f);
}

// Seepage through the bed takes its share of the day's dissolved nitrogen and soluble P, booked,
// negative, as the channel's groundwater exchange: with no evaporation the routed water keeps
// 1 - loss / routed of them. Wetted perimeter (m) x chk (mm/day) x length (km) is the loss in m3.
TEST_F(SubdailyGain, SeepageCarriesAndBooksItsDissolvedNutrients) {
  vkm::vk_ch(1).chk = 50.0f;
  sg_inflow(8.64e4f, 0.0f);
  vk_channel_control_alt(1, channel_day);  // fill the reach
  vkm::ch_gwx_d(1) = vkm::VK_GW_EXCHANGE_RECORD{};
  const float n_before = vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3;
  auto& o = objects_module::spatial_object(1);
  sg_inflow(8.64e4f, 8.64f);  // 0.1 mg/L
  o.hin.solp = 0.864f;        // 0.01 mg/L
  vk_channel_control_alt(1, channel_day);
  const auto& wb = vkm::ch_wb(1);
  ASSERT_GT(wb.tl, 100.0f);
  const float routed = o.hd(1).flo + wb.tl;
  const float kept = 1.0f - wb.tl / routed;
  const auto& x = vkm::ch_gwx_d(1);
  EXPECT_NEAR(x.gwsw_n, -o.hd(1).no3 * (1.0f / kept - 1.0f), 1e-5f);
  EXPECT_NEAR(x.gwsw_p, -o.hd(1).solp * (1.0f / kept - 1.0f), 1e-6f);
  // The day closes with the exchange: in = out + stored + seeped.
  const float n_after = vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3;
  EXPECT_NEAR(8.64f + n_before, o.hd(1).no3 + n_after - x.gwsw_n, 1e-4f);
  EXPECT_EQ(x.gwsw, 0.0f);  // the water that seeps is the table's seepage, not the exchange
}

// On the sub-daily routing the tables print the reach's whole store, banks and flood plain, at the
// banks' temperature; on the daily step the banks' store alone.
TEST_F(SubdailyGain, TheTablesStoreHoldsTheFloodPlain) {
  vkm::ch_stor(1).flo = 3000.0f;
  vkm::ch_stor(1).sed = 2.0f;
  vkm::ch_stor(1).temp = 8.0f;
  vkm::fp_stor(1).flo = 700.0f;
  vkm::fp_stor(1).sed = 0.5f;
  vkm::fp_stor(1).temp = 15.0f;
  basin_module::basin_codes.channel_routing = 1;
  HYDROGRAPH r = vk_channel_reach_store(1);
  EXPECT_FLOAT_EQ(r.flo, 3700.0f);
  EXPECT_FLOAT_EQ(r.sed, 2.5f);
  EXPECT_FLOAT_EQ(r.temp, 8.0f);
  basin_module::basin_codes.channel_routing = 0;
  r = vk_channel_reach_store(1);
  EXPECT_FLOAT_EQ(r.flo, 3000.0f);
  EXPECT_FLOAT_EQ(r.sed, 2.0f);
}

// Evaporation takes water and leaves the oxygen's concentration, which the air holds; seepage
// likewise. A steady reach at saturation stays at saturation however much the air takes.
TEST_F(SubdailyGain, EvaporationLeavesTheOxygensConcentration) {
  auto& w = climate_module::wst(1).weather;
  w.pet = 8.0f;
  basin_module::basin_parameters.evrch = 1.0f;
  const float sat = oxygen_saturation(channel_water_temp(w.tave));
  for (int d = 0; d < 5; ++d) {
    sg_inflow(2000.0f, 0.0f);
    objects_module::spatial_object(1).hin.dox = sat * 2.0f;  // 2000 m3 at saturation, kg
    objects_module::spatial_object(1).hin.temp = channel_water_temp(w.tave);
    vk_channel_control_alt(1, channel_day);
  }
  const HYDROGRAPH& out = objects_module::spatial_object(1).hd(1);
  ASSERT_GT(vkm::ch_wb(1).ev, 10.0f);
  ASSERT_GT(out.flo, 100.0f);
  EXPECT_NEAR(out.dox * 1000.0f / out.flo, sat, 1e-3f * sat);
}

// The section of a trickle in a rectangular channel 2 m wide (z = 0) whose rating table's lowest
// point is at 0.1 m: Manning's flow at depth d is in proportion to A R^(2/3), so 2 cm of water
// carries q1 x (0.04 / 0.2) x ((0.04 / 2.04) / (0.2 / 2.2))^(2/3) = 0.0718 q1, with a hydraulic
// radius of 0.0196 m, not the lowest point's 0.0909 m that scaling the point with the flow keeps.
TEST(SubdailyGainSection, TrickleTakesItsOwnDepthAndRadius) {
  vkm::VK_RATING_POINT p1, p2, scaled;
  p1.dep = 0.1f;
  p1.top_wid = 2.0f;
  p1.area = 0.2f;
  p1.wet_perim = 2.2f;
  p1.flo = 0.25f;
  p2.dep = 1.0f;
  p2.top_wid = 2.0f;
  const float q = p1.flo * (0.04f / 0.2f) * std::pow((0.04f / 2.04f) / (0.2f / 2.2f), 2.0f / 3.0f);
  ASSERT_NEAR(q / p1.flo, 0.0718f, 5e-4f);
  scaled = rating_rec_scale(p1, q / p1.flo);
  const auto s = channel_flow_section(p1, p2, scaled, q);
  EXPECT_NEAR(s.depth, 0.02f, 1e-5f);
  EXPECT_NEAR(s.radius, 0.04f / 2.04f, 1e-5f);
  // At and above the lowest point the table's own lookup stands.
  const auto at = channel_flow_section(p1, p2, p1, p1.flo);
  EXPECT_FLOAT_EQ(at.radius, 0.2f / 2.2f);
  EXPECT_FLOAT_EQ(at.depth, 0.1f);
  // No flow, no section.
  EXPECT_FLOAT_EQ(channel_flow_section(p1, p2, rating_rec_scale(p1, 0.0f), 0.0f).radius, 0.0f);
}

// The banks erode up to the water's own depth: 0.1 m of water in a channel with banks 1 m high at
// a side slope of 1 wets 2 x 0.1 x sqrt(2) m of bank, a tenth of the whole bank, and erodes a
// tenth of the bank mass at the same depth of erosion. Above the bank height, the whole bank.
TEST(SubdailyGainSection, BanksErodeUpToTheWatersDepth) {
  channel_subdaily_erosion::EROSION_CHANNEL c;
  c.chw = 5.0f;
  c.chd = 1.0f;
  c.chs = 0.001f;
  c.chl = 2.0f;
  c.chss = 1.0f;
  c.d50 = 100.0f;  // no bed erosion
  c.ch_bd = 1.5f;
  c.cherod = 0.01f;
  plat::Array1<float> r(1, 1, 0.5f), shallow(1, 1, 0.1f), deep(1, 1, 1.4f);
  const auto whole = channel_subdaily_erosion::subday_erosion(c, r, 1);
  const auto wet = channel_subdaily_erosion::subday_erosion(c, r, 1, &shallow);
  const auto over = channel_subdaily_erosion::subday_erosion(c, r, 1, &deep);
  // Shear 9.8 x 0.5 = 4.9 Pa, bank share 0.75: (3.675 - 0.493) x 0.01 x 24 = 0.76368 cm.
  EXPECT_NEAR(wet.bank_cm, 0.76368f, 1e-5f);
  EXPECT_FLOAT_EQ(wet.bank_cm, whole.bank_cm);
  EXPECT_NEAR(wet.bank_t, 1.5f * 5.0f * 2.0f * (2.0f * 0.1f * std::sqrt(2.0f)) * 0.76368f, 1e-4f);
  EXPECT_NEAR(wet.bank_t, 0.1f * whole.bank_t, 1e-4f);
  EXPECT_FLOAT_EQ(over.bank_t, whole.bank_t);
}

// Eroded bank and bed carry the soil's phosphorus and organic N: at 0.8 kg P and 1.5 kg N per t
// of soil, the outflow gains 0.8 and 1.5 kg for every tonne the banks and the bed lose.
TEST_F(SubdailyGain, ErodedSoilCarriesItsPhosphorusAndNitrogen) {
  auto& ch = vkm::vk_ch(1);
  ch.cherod = 0.002f;
  ch.d50 = 1.0f;
  ch.ch_clay = 10.0f;
  ch.ch_bd = 1.4f;
  ch.bank_p = 0.8f;
  ch.bank_orgn = 1.5f;
  sg_inflow(4.0e5f, 0.0f);
  objects_module::spatial_object(1).hin.sed = 1.0f;
  objects_module::spatial_object(1).hin.sedp = 0.2f;
  objects_module::spatial_object(1).hin.orgn = 0.3f;
  vk_channel_control_alt(1, channel_day);
  const auto& m = vkm::ch_morph_d(1);
  const float eroded = m(vkm::MF_DEG_BANK_T) + m(vkm::MF_DEG_BTM_T);
  ASSERT_GT(eroded, 0.01f);
  const HYDROGRAPH& out = objects_module::spatial_object(1).hd(1);
  const HYDROGRAPH st = vk_channel_reach_store(1);
  // In + eroded = out + stored: no losses, and nothing settles on a day without a store before it.
  ASSERT_FLOAT_EQ(m(vkm::MF_DEP), 0.0f);
  EXPECT_NEAR(0.2f + 0.8f * eroded, out.sedp + st.sedp, 1e-4f);
  EXPECT_NEAR(0.3f + 1.5f * eroded, out.orgn + st.orgn, 1e-4f);
}

// Reaeration moves the oxygen toward saturation and never past it: water below saturation ends
// between where it was and saturation, whatever the rate and the time, and water above it falls
// toward it (do_sat - (do_sat - do) exp(-k t)).
TEST(SubdailyGainSection, ReaerationNeverLiftsPastSaturation) {
  const float sat = oxygen_saturation(15.0f);
  for (float start : {0.0f, 0.5f * sat, sat, 1.3f * sat})
    for (float k : {0.1f, 1.0f, 50.0f})
      for (float days : {0.01f, 1.0f, 10.0f}) {
        const float c = channel_wq::reaerated_oxygen(start, sat, k, days);
        if (start <= sat) {
          EXPECT_LE(c, sat) << start << " " << k << " " << days;
          EXPECT_GE(c, start - 1e-6f) << start << " " << k << " " << days;
        } else {
          EXPECT_GE(c, sat) << start << " " << k << " " << days;
          EXPECT_LT(c, start) << start << " " << k << " " << days;
        }
      }
}
