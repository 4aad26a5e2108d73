// Sub-daily Muskingum routing of a chandeg channel with a flood plain and a flood-plain
// wetland: the water over the day's sub-steps, its masses, the wetland transfers, losses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "channel_support.h"
#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/vk_channel_module.h"

namespace vkm = vk_channel_module;
using hydrograph_module::HYDROGRAPH;

namespace {

// One 3 km channel 6 m wide and 1 m deep on hourly steps, whose flood plain holds one HRU of
// 10 ha with a wetland of 5000 m3.
struct SubdailyChannel : ::testing::Test {
  vk_channel_module::CHANNEL_DAY channel_day;  // the day record the loop's day pass holds
  void SetUp() override {
    reset_all_modules();
    channel_test::hourly_reach_3km();
    auto& ch = vkm::vk_ch(1);
    ch.fp.hru_num = 1;
    ch.fp.hru.allocate(1, 1, 1);
    rating_table_build(1);
    vk_channel_muskingum_init(1);

    using namespace hru_module;
    hru.allocate(0, 1);
    hru(1).db.surf_stor = 1;
    hru(1).area_ha = 10.0f;
    hru_wet_stor.allocate(1, 1);
    hru_wet_body.allocate(1, 1);
    hru_wet_bal.allocate(1, 1);
    hru_wet_body(1).evol = 5000.0f;

    channel_test::hourly_reach_object();
    channel_day.ich = 1;
    channel_day.iob = 1;
  }

  // A day's inflow of `volume` m3 with nitrate, arriving as a six-hour storm from 06:00 and
  // a steady base the rest of the day.
  void run_day(float volume, float no3) {
    auto& o = objects_module::spatial_object(1);
    for (int s = 1; s <= 24; ++s) o.hin_sub(s) = volume * (s >= 7 && s <= 12 ? 0.12f : 0.28f / 18.0f);
    HYDROGRAPH in;
    in.flo = volume;
    in.no3 = no3;
    in.sed = 2.0f;
    channel_day.ht_in = in;
    vk_channel_route_subday(channel_day);
  }

  // Days of a steady inflow of 1 m3/s without masses, the same every hour, into a reach that
  // already carries that flow and holds nothing besides.
  void run_steady_days(int days) {
    auto& o = objects_module::spatial_object(1);
    vkm::vk_ch(1).in1_vol = vkm::vk_ch(1).out1_vol = 3600.0f;
    for (int d = 0; d < days; ++d) {
      for (int s = 1; s <= 24; ++s) o.hin_sub(s) = 3600.0f;
      HYDROGRAPH in;
      in.flo = 8.64e4f;
      channel_day.ht_in = in;
      vk_channel_route_subday(channel_day);
    }
  }

  static float reach_water() { return vkm::ch_stor(1).flo + vkm::fp_stor(1).flo; }
};

// The rating table of the 3 km channel (6 m top, 1 m deep, side slope 2: a 2 m bottom; slope
// 0.001, Manning's A R^0.6666 S^0.5 / (n + 0.001) with n 0.04) carries 0.0340572 m3/s at its
// lowest point (0.1 m deep, 2.4 m wide, wetting 2.447214 m) and 2.238541 m3/s at bankfull (6 m
// wide, wetting 6.472136 m). A flow of 1 m3/s lies 0.438172 of the way between them: top width
// 3.977419 m, wetted perimeter 4.210822 m; the reach holds 5629 m3 at that flow, more than the
// 3600 m3 an hour brings, so the flow's section is the deeper one.
constexpr float kSteadyTopWidth = 3.977419f, kSteadyWetPerim = 4.210822f;

}  // namespace

TEST_F(SubdailyChannel, WaterBalanceOverTheSubSteps) {
  vkm::vk_ch(1).chk = 20.0f;
  auto& w = climate_module::wst(1).weather;
  w.precip = 4.0f;
  w.pet = 6.0f;
  const float days[] = {3.0e5f, 8.0e5f, 2.0e4f, 0.0f, 0.0f};
  for (float v : days) {
    const float start = reach_water();
    const float wet_start = hru_module::hru_wet_stor(1).flo;
    run_day(v, 10.0f);
    const auto& wb = vkm::ch_wb(1);
    const auto& wat = vkm::ch_wat_d(1);
    const float wet_gain = hru_module::hru_wet_stor(1).flo - wet_start;
    const float in = start + v + wat.precip;
    const float out = channel_day.ht_out.flo + wb.tl + wb.ev + reach_water() + wet_gain;
    EXPECT_NEAR(in, out, 1e-5f * std::max(1.0f, in)) << v;
    EXPECT_FLOAT_EQ(wb.inflo, v);
    EXPECT_FLOAT_EQ(wb.outflo, channel_day.ht_out.flo);
    EXPECT_FLOAT_EQ(wb.tot_stor_init, start);
    EXPECT_FLOAT_EQ(wb.tot_stor, reach_water());
    EXPECT_FLOAT_EQ(wat.seep, wb.tl);
    EXPECT_FLOAT_EQ(wat.evap, wb.ev);
    // The sub-daily outflow sums to the day's outflow.
    float sub = 0.0f;
    for (int s = 1; s <= 24; ++s) sub += objects_module::spatial_object(1).hyd_flo(1, s);
    EXPECT_NEAR(sub, channel_day.ht_out.flo, 1e-4f * std::max(1.0f, channel_day.ht_out.flo)) << v;
  }
}

TEST_F(SubdailyChannel, MassesFollowTheWater) {
  // Without losses every kg of nitrate entering is in the outflow, the reach or the wetland.
  float start = 0.0f;
  for (float v : {5.0e5f, 1.0e6f, 1.0e5f}) {
    const float wet_start = hru_module::hru_wet_stor(1).no3;
    run_day(v, 25.0f);
    const float end = vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3;
    const float wet_gain = hru_module::hru_wet_stor(1).no3 - wet_start;
    EXPECT_NEAR(start + 25.0f, channel_day.ht_out.no3 + end + wet_gain, 1e-4f) << v;
    start = end;
  }
}

TEST_F(SubdailyChannel, FloodPlainFillsTheWetlandAndSumsTheDay) {
  run_day(2.0e6f, 0.0f);
  const float gain = hru_module::hru_wet_stor(1).flo;
  ASSERT_GT(gain, 0.0f);
  EXPECT_LE(gain, 5000.0f + 1e-3f);
  // The day's transfers, summed over its sub-steps.
  EXPECT_NEAR(hru_module::hru_wet_bal(1).overbank, gain, 1e-3f);
  EXPECT_NEAR(hru_module::hru(1).overbank, gain / 100.0f, 1e-5f);
  EXPECT_FLOAT_EQ(vkm::ch_wb(1).wet_stor, gain);
  // A full wetland takes nothing more.
  hru_module::hru_wet_stor(1).flo = 5000.0f;
  run_day(2.0e6f, 0.0f);
  EXPECT_FLOAT_EQ(hru_module::hru_wet_stor(1).flo, 5000.0f);
  EXPECT_FLOAT_EQ(hru_module::hru_wet_bal(1).overbank, 0.0f);
}

// At a steady inflow the Muskingum outflow c1 I + c2 I + c3 I is the sub-step's whole inflow:
// the storm's water has left the reach by the end of its steady hours, and it holds nothing more
// than the water of its pools, a tenth of the 660 m3 of its table's lowest point (3 km x 0.22 m2
// at 0.1 m over the 2 m bottom): 66 m3.
TEST_F(SubdailyChannel, SteadyInflowPassesWithoutDrainingTheReach) {
  for (int d = 0; d < 6; ++d) run_day(8.64e4f, 0.0f);  // 1 m3/s
  EXPECT_NEAR(channel_day.ht_out.flo, 8.64e4f, 0.02f * 8.64e4f);
  EXPECT_NEAR(reach_water(), 66.0f, 1e-2f);
  // Each hour's flow properties come from the rating table.
  EXPECT_GT(channel_day.step_hyd_rad(1), 0.0f);
  EXPECT_GT(channel_day.step_ttime(1), 0.0f);
}

// Evaporation over the water surface of the flow, in square metres, each hour's share of the day
// taken from the water the reach carries that hour: at a steady 1 m3/s the day evaporates
// 3.977419 m x 3000 m x 0.6 x 5 mm = 35.7968 m3, what the default step evaporates from the same
// day's flow.
TEST_F(SubdailyChannel, EvaporationFromTheWaterSurfaceInSquareMetres) {
  climate_module::wst(1).weather.pet = 5.0f;
  run_steady_days(4);
  EXPECT_NEAR(vkm::ch_wb(1).ev, kSteadyTopWidth * 3000.0f * 0.6f * 0.005f, 1e-3f);
  EXPECT_NEAR(vkm::ch_wb(1).ev, 0.6f * 5.0f * channel_water_surface(channel_day, 1.0f) / 1000.0f, 1e-3f);
  EXPECT_NEAR(channel_day.ht_out.flo, 8.64e4f - vkm::ch_wb(1).ev, 0.05f);
}

TEST_F(SubdailyChannel, LossesLargerThanTheOutflowLeaveNothing) {
  vkm::vk_ch(1).chk = 1.0e6f;
  run_day(1.0e3f, 5.0f);
  EXPECT_FLOAT_EQ(channel_day.ht_out.flo, 0.0f);
  for (int s = 1; s <= 24; ++s) EXPECT_FLOAT_EQ(objects_module::spatial_object(1).hyd_flo(1, s), 0.0f);
}

TEST_F(SubdailyChannel, ShortReachCapsItsSubSteps) {
  auto& ch = vkm::vk_ch(1);
  ch.chl = 0.001f;
  vk_channel_muskingum_init(1);
  EXPECT_EQ(ch.nsub, 60);  // one-minute sub-steps of the hourly step
  EXPECT_EQ(ch.nsub_day, 60 * 24);
  EXPECT_NEAR(ch.msk_c1 + ch.msk_c2 + ch.msk_c3, 1.0f, 1e-6f);
  run_day(1.0e4f, 0.0f);
  EXPECT_TRUE(std::isfinite(channel_day.ht_out.flo));
}

TEST_F(SubdailyChannel, EvaporatedOutflowLeavesItsMassesInTheReach) {
  climate_module::wst(1).weather.pet = 1.0e4f;
  run_day(50.0f, 3.0f);
  EXPECT_FLOAT_EQ(channel_day.ht_out.flo, 0.0f);
  EXPECT_FLOAT_EQ(channel_day.ht_out.no3, 0.0f);
  EXPECT_NEAR(vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3, 3.0f, 1e-5f);
  EXPECT_NEAR(vkm::ch_stor(1).sed, 2.0f, 1e-5f);
}

// The reach loses water through its bed on its own only while no groundwater model is linked
// to it; with the KARSTEL linkage on, the linkage takes that exchange (as in the default step),
// so the routing loses nothing there and the day's water still closes.
TEST_F(SubdailyChannel, LinkedGroundwaterOwnsTheBedExchange) {
  struct Case {
    int coupling;
    bool loses;
  };
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    SetUp();
    basin_module::basin_codes.karstel_coupling = c.coupling;
    vkm::vk_ch(1).chk = 20.0f;
    const float start = reach_water();
    run_day(3.0e5f, 0.0f);
    const auto& wb = vkm::ch_wb(1);
    if (c.loses) {
      EXPECT_GT(wb.tl, 100.0f);
    } else {
      EXPECT_EQ(wb.tl, 0.0f);
    }
    EXPECT_FLOAT_EQ(vkm::ch_wat_d(1).seep, wb.tl);
    const float wet_gain = hru_module::hru_wet_stor(1).flo;
    EXPECT_NEAR(start + 3.0e5f + vkm::ch_wat_d(1).precip,
                channel_day.ht_out.flo + wb.tl + wb.ev + reach_water() + wet_gain,
                1.0f)
        << c.coupling;
  }
}

// Transmission losses: wetted perimeter (m) x bed conductivity (mm/day) x length (km) is the
// day's loss in m3 (m x 1000 m x mm / 1000), no factor of 24 hours, each hour's share taken from
// the water the reach carries that hour. At a steady 1 m3/s the wetted perimeter is 4.210822 m:
// a bed conductivity of L / (4.210822 x 3) mm a day takes L m3 of the day's 86400 m3, and the
// outflow is the rest; the default step's bed under the same flow is the same.
TEST_F(SubdailyChannel, TransmissionLossesOverTheBedOfTheFlow) {
  struct Case {
    const char* what;
    float loss;  // m3 a day
  } cases[] = {
      {"a tenth of the flow", 8640.0f},
      {"most of the flow", 77760.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    vkm::vk_ch(1).chk = c.loss / (kSteadyWetPerim * 3.0f);
    run_steady_days(4);
    EXPECT_NEAR(vkm::ch_wb(1).tl, c.loss, 1e-4f * c.loss);
    EXPECT_NEAR(vkm::ch_wb(1).tl, vkm::vk_ch(1).chk * channel_wetted_bed(channel_day, 1.0f) / 1000.0f, 1e-4f * c.loss);
    EXPECT_NEAR(channel_day.ht_out.flo, 8.64e4f - c.loss, 1e-4f * 8.64e4f);
    float rows = 0.0f;
    for (int s = 1; s <= 24; ++s) rows += objects_module::spatial_object(1).hyd_flo(1, s);
    EXPECT_NEAR(rows, channel_day.ht_out.flo, 1e-4f * 8.64e4f);
  }
}

// A trickle covers the channel's bottom on the sub-daily step as on the default step. On a reach
// 3 m wide and 0.6 m deep with side slope 2 (0.6 m bottom), 2.5 km long, slope 0.004, n 0.045,
// the rating table's lowest point is 0.06 m deep, wets 0.6 + 2 x 0.06 x sqrt(5) = 0.868328 m and
// carries q1 = 8.036e-3 m3/s. A steady trickle of 0.0006 m3/s (51.84 m3 a day) lies
// 0.06 x 0.0006 / q1 = 0.0044798 m deep and wets 0.6 + 2 x 0.0044798 x sqrt(5) = 0.620034 m:
// over 2.5 km at 2 mm a day it seeps 0.620034 x 2500 x 0.002 = 3.1002 m3 a day, not the
// 0.3242 m3 of the lookup's perimeter scaled with the flow (0.868328 x 0.0006 / q1 = 0.064833 m).
// The held water, far shallower by its volume, adds no bed of its own; every day closes.
TEST(SubdailyTrickle, SeepsThroughTheCoveredBottom) {
  reset_all_modules();
  channel_test::hourly_reach_3km();
  channel_test::set_channel(1, 3.f, 0.6f, 0.004f, 2.5f, 0.045f);
  vk_channel_muskingum_init(1);
  channel_test::hourly_reach_object();
  basin_module::basin_parameters.evrch = 1.0f;
  climate_module::wst(1).weather.pet = 5.0f;
  vk_channel_module::CHANNEL_DAY day;
  day.ich = 1;
  day.iob = 1;
  ASSERT_NEAR(vkm::rating_tables(1).point(1).flo, 8.036e-3f, 2e-6f);
  ASSERT_NEAR(vkm::rating_tables(1).point(1).wet_perim, 0.868328f, 1e-5f);
  auto& o = objects_module::spatial_object(1);
  for (int d = 1; d <= 5; ++d) {
    SCOPED_TRACE(d);
    const float start = vkm::ch_stor(1).flo + vkm::fp_stor(1).flo;
    for (int s = 1; s <= 24; ++s) o.hin_sub(s) = 51.84f / 24.0f;
    HYDROGRAPH in;
    in.flo = 51.84f;
    day.ht_in = in;
    vk_channel_route_subday(day);
    const auto& wb = vkm::ch_wb(1);
    EXPECT_NEAR(wb.tl, 3.1002f, 3e-4f);
    EXPECT_FLOAT_EQ(vkm::ch_wat_d(1).seep, wb.tl);
    // What the reach held and received is what flowed out, seeped, evaporated and stays.
    EXPECT_NEAR(start + 51.84f, day.ht_out.flo + wb.tl + wb.ev + vkm::ch_stor(1).flo + vkm::fp_stor(1).flo, 1e-3f);
  }
}
