// The pools of a reach on the sub-daily step: the standing water its bed keeps between flows, the
// losses of its flowing film and of its standing water, and a trickle that mixes with the pools.
#include <gtest/gtest.h>

#include <cmath>

#include "channel_support.h"
#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/vk_channel_module.h"

namespace vkm = vk_channel_module;
using hydrograph_module::HYDROGRAPH;

namespace {

vkm::VK_RATING_POINT pools_section(float wet_perim, float top_wid) {
  vkm::VK_RATING_POINT p;
  p.wet_perim = wet_perim;
  p.top_wid = top_wid;
  return p;
}

struct PoolLossCase {
  const char* what;
  vkm::VK_RATING_POINT flowing, standing;
  float carried;  // m3 flowing in over the sub-step
  float bed, air;  // m3 lost, worked by hand
};

// The bed takes 0.5 m3 per metre of wetted perimeter and the air 1 m3 per metre of top width over
// the sub-step. The 3 km reach of 2 m bottom: its flow covers the bottom (2 m wetted, 2 m wide);
// its full pools wet a tenth of its lowest point's 2.447214 m and 2.4 m (0.2447214 m, 0.24 m); at
// 1 m3/s its flow wets 4.210822 m under 3.977419 m; bankfull water wets 6.472136 m under 6 m.
const PoolLossCase kPoolLossCases[] = {
    {"empty reach", {}, {}, 0.0f, 0.0f, 0.0f},
    {"still pools, no flow", {}, pools_section(0.2447214f, 0.24f), 0.0f, 0.1223607f, 0.24f},
    // 1 + 2 = 3 m3 of the film's bed and air from 1.5 m3 flowing in: half of each.
    {"trickle whose film takes more than it brings", pools_section(2.0f, 2.0f), pools_section(0.2447214f, 0.24f), 1.5f,
     0.5f, 1.0f},
    {"trickle that brings more than its film takes", pools_section(2.0f, 2.0f), pools_section(0.2447214f, 0.24f), 10.0f,
     1.0f, 2.0f},
    {"flowing reach over full pools", pools_section(4.210822f, 3.977419f), pools_section(0.2447214f, 0.24f), 3600.0f,
     2.105411f, 3.977419f},
    {"full reach, standing at bankfull", pools_section(4.210822f, 3.977419f), pools_section(6.472136f, 6.0f), 3600.0f,
     3.236068f, 6.0f},
};

}  // namespace

TEST(ReachPools, LossesOfTheFlowingFilmAndTheStandingWater) {
  for (const PoolLossCase& c : kPoolLossCases) {
    SCOPED_TRACE(c.what);
    const auto got = channel_subdaily_routing::reach_substep_losses(c.flowing, c.standing, c.carried, 0.5f, 1.0f);
    EXPECT_NEAR(got.bed, c.bed, 1e-5f);
    EXPECT_NEAR(got.air, c.air, 1e-5f);
  }
}

// A tenth of the water of the table's lowest point: the 3 km reach holds 3000 m x 0.22 m2 = 660 m3
// at 0.1 m over its 2 m bottom (side slope 2), so its pools keep 66 m3; a table without water
// keeps none.
TEST(ReachPools, KeepATenthOfTheLowestPointsWater) {
  reset_all_modules();
  channel_test::hourly_reach_3km();
  rating_table_build(1);
  EXPECT_NEAR(vkm::rating_tables(1).point(1).vol, 660.0f, 1e-2f);
  EXPECT_NEAR(channel_subdaily_routing::reach_pool_volume(vkm::rating_tables(1).point(1)), 66.0f, 1e-3f);
  EXPECT_EQ(channel_subdaily_routing::reach_pool_volume(vkm::VK_RATING_POINT{}), 0.0f);
}

namespace {

// A day of the 3 km reach on hourly steps (one routing sub-step an hour) without losses: the reach
// starts holding `held` m3 with `held_no3` kg of nitrate, carries 1 m3 an hour already, and takes
// in `in` m3 with `in_no3` kg spread evenly over the hours.
struct PoolDayCase {
  const char* what;
  float held, held_no3, in, in_no3;
  float out, out_no3, kept;  // worked by hand: m3, kg, m3
};

// - Empty reach, no inflow: nothing flows, nothing is kept.
// - Pools filling: 50 m3 into the empty reach stay in its 66 m3 of pools.
// - Trickle through full pools: each hour 1 m3 at 50 mg/L joins the 66 m3 of pools and 1 m3 of the
//   mixture leaves, so the pools' nitrate m goes to (m + 0.05) x 66/67, towards 3.3 kg (50 mg/L):
//   after 24 hours m = 3.3 - (3.3 - 0.66) (66/67)^24 = 3.3 - 2.64 x 0.697042 = 1.459808 kg, and the
//   outflow carries 0.66 + 1.2 - 1.459808 = 0.400192 kg in its 24 m3 (16.7 mg/L, not 50).
// - Full reach: 1 m3/s passes over full pools, which keep their water.
const PoolDayCase kPoolDayCases[] = {
    {"empty reach", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {"pools filling", 0.0f, 0.0f, 50.0f, 0.0f, 0.0f, 0.0f, 50.0f},
    {"trickle through full pools", 66.0f, 0.66f, 24.0f, 1.2f, 24.0f, 0.400192f, 66.0f},
    {"full reach", 66.0f, 0.0f, 8.64e4f, 0.0f, 8.64e4f, 0.0f, 66.0f},
};

}  // namespace

TEST(ReachPools, ATrickleMixesWithTheWaterThePoolsKeep) {
  for (const PoolDayCase& c : kPoolDayCases) {
    SCOPED_TRACE(c.what);
    reset_all_modules();
    channel_test::hourly_reach_3km();
    rating_table_build(1);
    vk_channel_muskingum_init(1);
    channel_test::hourly_reach_object();
    ASSERT_EQ(vkm::vk_ch(1).nsub, 1);
    const float hourly = c.in / 24.0f;
    vkm::vk_ch(1).in1_vol = vkm::vk_ch(1).out1_vol = hourly;
    vkm::ch_stor(1).flo = c.held;
    vkm::ch_stor(1).no3 = c.held_no3;
    auto& o = objects_module::spatial_object(1);
    for (int s = 1; s <= 24; ++s) o.hin_sub(s) = hourly;
    vkm::CHANNEL_DAY day;
    day.ich = 1;
    day.iob = 1;
    day.ht_in.flo = c.in;
    day.ht_in.no3 = c.in_no3;
    vk_channel_route_subday(day);
    EXPECT_NEAR(day.ht_out.flo, c.out, 1e-5f * std::max(1.0f, c.out));
    EXPECT_NEAR(day.ht_out.no3, c.out_no3, 2e-5f);
    const float kept = vkm::ch_stor(1).flo + vkm::fp_stor(1).flo;
    EXPECT_NEAR(kept, c.kept, 1e-3f);
    // Nothing lost: the water and the nitrate close.
    EXPECT_NEAR(c.held + c.in, day.ht_out.flo + kept, 1e-5f * std::max(1.0f, c.in));
    EXPECT_NEAR(c.held_no3 + c.in_no3, day.ht_out.no3 + vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3, 1e-5f);
  }
}
