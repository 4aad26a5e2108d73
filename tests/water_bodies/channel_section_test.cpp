// The section of a reach's flow below its rating table's lowest point, and the water the
// groundwater cells take from the day's inflow, worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "channel_support.h"
#include "control/module_reset.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"

namespace vkm = vk_channel_module;
using hydrograph_module::HYDROGRAPH;

namespace {

struct CsFlowCase {
  float share;                    // of the flow at the rating table's lowest point
  float dep, top_wid, wet_perim;  // m, worked by hand
};

// A channel 3 m wide at the top and 0.6 m deep with side slope 2 (a 0.6 m bottom), 2.5 km long.
// Its rating table's lowest point lies 0.06 m deep: 0.84 m wide, wetting 0.6 + 2 x 0.06 x sqrt(5)
// = 0.868328 m. A flow below that point's flow q1 has the lookup's depth 0.06 x q / q1 and covers
// the bottom: top width 0.6 + 4 d and wetted perimeter 0.6 + 2 sqrt(5) d, not the lowest point's
// widths scaled with the flow (0.84 x q / q1).
const CsFlowCase kCsFlowCases[] = {
    {1.0f / 108.0f, 0.06f / 108.0f, 0.6f + 0.24f / 108.0f, 0.6f + 2.0f * 2.2360680f * 0.06f / 108.0f},
    {0.25f, 0.015f, 0.66f, 0.667082f},
    {0.5f, 0.03f, 0.72f, 0.734164f},
    {1.0f, 0.06f, 0.84f, 0.868328f},
};

class ChannelSectionAtFlow : public ::testing::TestWithParam<CsFlowCase> {};

TEST_P(ChannelSectionAtFlow, AFlowBelowTheLowestPointCoversTheBottom) {
  const CsFlowCase& k = GetParam();
  reset_all_modules();
  vkm::vk_channel_records_ensure(1);
  channel_test::set_channel(1, 3.0f, 0.6f, 0.004f, 2.5f, 0.045f);
  const float q1 = vkm::rating_tables(1).point(1).flo;
  ASSERT_GT(q1, 0.0f);
  const vkm::VK_RATING_POINT s = channel_section_at_flow(1, k.share * q1);
  EXPECT_NEAR(s.dep, k.dep, 1e-6f) << k.share;
  EXPECT_NEAR(s.top_wid, k.top_wid, 1e-5f) << k.share;
  EXPECT_NEAR(s.wet_perim, k.wet_perim, 1e-5f) << k.share;
  EXPECT_NEAR(s.surf_area, k.top_wid * 2.5f, 1e-4f) << k.share;  // top width (m) x length (km)
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelSectionAtFlow, ::testing::ValuesIn(kCsFlowCases));

// No flow, no section.
TEST(ChannelSectionAtFlowEmpty, NoFlowHasNoSurface) {
  reset_all_modules();
  vkm::vk_channel_records_ensure(1);
  channel_test::set_channel(1, 3.0f, 0.6f, 0.004f, 2.5f, 0.045f);
  EXPECT_EQ(channel_section_at_flow(1, 0.0f).top_wid, 0.0f);
  EXPECT_EQ(channel_section_at_flow(1, 0.0f).wet_perim, 0.0f);
}

// A flow's own section below the lowest point, in a trapezoid: bottom 3.2 m, side slope 2, the
// lowest point 0.12 m deep (area 3.44 x 0.12 = 0.4128 m2, perimeter 3.2 + 0.24 sqrt(5) =
// 3.736656 m, radius 0.1104731 m), bankfull 1.2 m deep and 8 m wide. Manning's flow at depth d
// with the lowest point's roughness and slope is q1 (A / A1) (R / R1)^(2/3): at d = 0.03 m (area
// 0.0978 m2, perimeter 3.334164 m, radius 0.0293327 m) 0.0978730 q1, at d = 0.006 m (area
// 0.019272 m2, radius 0.00597242 m) 0.00667497 q1. A square root in place of the 2/3 power would
// give those depths to 0.1221 q1 and 0.01086 q1.
TEST(ChannelFlowSection, ATrickleFindsItsManningDepthInTheTrapezoid) {
  vkm::VK_RATING_POINT p1, p2;
  p1.dep = 0.12f;
  p1.top_wid = 3.68f;
  p1.area = 0.4128f;
  p1.wet_perim = 3.736656f;
  p1.flo = 0.1f;
  p2.dep = 1.2f;
  p2.top_wid = 8.0f;
  struct Case {
    float share, depth, radius;
  };
  for (const Case c : {Case{0.0978730f, 0.03f, 0.0293327f}, Case{0.00667497f, 0.006f, 0.00597242f}}) {
    const float q = c.share * p1.flo;
    const FLOW_SECTION s = channel_flow_section(p1, p2, rating_rec_scale(p1, c.share), q);
    EXPECT_NEAR(s.depth, c.depth, 1e-4f * c.depth + 1e-6f) << c.share;
    EXPECT_NEAR(s.radius, c.radius, 1e-4f * c.radius + 1e-6f) << c.share;
  }
}

struct CsMoveCase {
  const char* what;
  float store, store_temp;  // m3, deg C
  float inflow, in_temp;    // m3, deg C
  float want;               // m3 the cells ask the store to hold
  float moved, temp;        // m3 and deg C, worked by hand
};

// What the store lacks of the cells' demand comes from the day's inflow with its temperature:
// 100 m3 at 10 C taking 150 m3 of an inflow at 20 C mixes to (100 x 10 + 150 x 20) / 250 = 16 C;
// an empty store takes the inflow's; a store that holds the demand takes nothing and keeps its own.
const CsMoveCase kCsMoveCases[] = {
    {"a store that lacks water mixes", 100.0f, 10.0f, 300.0f, 20.0f, 250.0f, 150.0f, 16.0f},
    {"an empty store takes the inflow's temperature", 0.0f, 3.0f, 300.0f, 20.0f, 250.0f, 250.0f, 20.0f},
    {"the whole inflow at most", 100.0f, 10.0f, 50.0f, 20.0f, 250.0f, 50.0f, (100.0f * 10.0f + 50.0f * 20.0f) / 150.0f},
    {"a store holding the demand keeps its own", 300.0f, 10.0f, 300.0f, 20.0f, 250.0f, 0.0f, 10.0f},
};

class ChannelInflowToStore : public ::testing::TestWithParam<CsMoveCase> {};

TEST_P(ChannelInflowToStore, TheMovedWaterBringsItsTemperature) {
  const CsMoveCase& k = GetParam();
  reset_all_modules();
  vkm::vk_channel_records_ensure(1);
  vkm::CHANNEL_DAY day;
  day.ich = 1;
  vkm::ch_stor(1) = HYDROGRAPH{};
  vkm::ch_stor(1).flo = k.store;
  vkm::ch_stor(1).temp = k.store_temp;
  day.ht_in.flo = k.inflow;
  day.ht_in.temp = k.in_temp;
  day.ht_in.no3 = 2.0f * k.inflow / 1000.0f;  // 2 mg/L
  channel_inflow_to_store(day, k.want);
  EXPECT_NEAR(vkm::ch_stor(1).flo, k.store + k.moved, 1e-3f) << k.what;
  EXPECT_NEAR(day.ht_in.flo, k.inflow - k.moved, 1e-3f) << k.what;
  EXPECT_NEAR(vkm::ch_stor(1).temp, k.temp, 1e-4f) << k.what;
  EXPECT_NEAR(vkm::ch_stor(1).no3, 2.0f * k.moved / 1000.0f, 1e-6f) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelInflowToStore, ::testing::ValuesIn(kCsMoveCases));

}  // namespace
