// Rating tables of the chandeg channels: Manning's equation, the four points of a trapezoid
// with its flood plain, and the lookups by depth and by flow.
#include <gtest/gtest.h>

#include <cmath>

#include "control/module_reset.h"
#include "platform/numeric_routines.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"

using namespace vk_channel_module;

namespace {

// One channel: top width 4 m, bankfull depth 1 m, side slope 3 (too steep for a 4 m top: the
// bottom becomes 2 m and the side slope 1), 1 km long, n 0.05, slope 0.001, flood plain of
// slope 0.01 (100 m across per m of rise) and n 0.1.
void one_channel(float chw = 4.f, float chd = 1.f, float chss = 3.f) {
  reset_all_modules();
  vk_channel_records_ensure(1);
  auto& ch = vk_ch(1);
  ch.chw = chw;
  ch.chd = chd;
  ch.chss = chss;
  ch.chl = 1.f;
  ch.chn = 0.05f;
  ch.chs = 0.001f;
  ch.fps = 0.01f;
  ch.fpn = 0.1f;
  rating_table_build(1);
}

void expect_point(const VK_RATING_POINT& p, const VK_RATING_POINT& e, const char* what) {
  const float tol = 1e-4f;
  EXPECT_NEAR(p.flo, e.flo, tol * std::max(1.f, e.flo)) << what;
  EXPECT_NEAR(p.area, e.area, tol * std::max(1.f, e.area)) << what;
  EXPECT_NEAR(p.surf_area, e.surf_area, tol * std::max(1.f, e.surf_area)) << what;
  EXPECT_NEAR(p.dep, e.dep, tol) << what;
  EXPECT_NEAR(p.top_wid, e.top_wid, tol * std::max(1.f, e.top_wid)) << what;
  EXPECT_NEAR(p.vol, e.vol, tol * std::max(1.f, e.vol)) << what;
  EXPECT_NEAR(p.vol_fp, e.vol_fp, tol * std::max(1.f, e.vol_fp)) << what;
  EXPECT_NEAR(p.vol_ch, e.vol_ch, tol * std::max(1.f, e.vol_ch)) << what;
  EXPECT_NEAR(p.wet_perim, e.wet_perim, tol * std::max(1.f, e.wet_perim)) << what;
  EXPECT_NEAR(p.ttime, e.ttime, tol * std::max(1.f, e.ttime)) << what;
}

}  // namespace

TEST(ChannelRating, ManningFlow) {
  struct Case {
    float area, radius, n, slope, flow;
  } cases[] = {
      {1.f, 1.f, 0.049f, 0.0004f, 0.4f},          // velocity: sqrt(s) / (n + 0.001)
      {2.f, 8.f, 0.099f, 0.01f, 7.998891f},       // 8^0.6666 = 3.99945
      {0.f, 2.f, 0.05f, 0.01f, 0.f},              // no area, no flow
      {3.f, 0.f, 0.05f, 0.01f, 0.f},              // no radius, no flow
  };
  for (const Case& c : cases)
    EXPECT_NEAR(manning_flow(c.area, c.radius, c.n, c.slope), c.flow, 1e-5f * std::max(1.f, c.flow)) << c.area;
}

TEST(ChannelRating, TrapezoidPointsByHand) {
  one_channel();
  EXPECT_FLOAT_EQ(vk_ch(1).chss, 1.f);  // bottom of half the top: 2 m, sides 1:1
  const VK_RATING_TABLE& t = rating_tables(1);
  EXPECT_EQ(t.npts, 4);
  // flo, area, surf_area, dep, top_wid, vol, vol_fp, vol_ch, wet_perim, ttime
  const VK_RATING_POINT expected[4] = {
      {0.0265387f, 0.21f, 2.2f, 0.1f, 2.2f, 210.f, 0.f, 210.f, 2.2828427f, 2.198044f},
      {1.3544882f, 3.f, 4.f, 1.f, 4.f, 3000.f, 0.f, 3000.f, 4.8284271f, 0.6152385f},
      // 0.2 m over the banks: 4.8 m2 above them, 40 m wider
      {0.7612109f, 7.8f, 44.f, 1.2f, 44.f, 7800.f, 4800.f, 3000.f, 44.830427f, 2.846342f},
      {21.730152f, 107.f, 204.f, 2.f, 204.f, 107000.f, 104000.f, 3000.f, 204.83843f, 1.367787f},
  };
  for (int i = 1; i <= 4; ++i) {
    expect_point(t.point(i), expected[i - 1], "point");
    // One trapezoid: no section holds more than its top width times its depth.
    EXPECT_LE(t.point(i).area, t.point(i).top_wid * t.point(i).dep + 1e-4f) << i;
  }
}

TEST(ChannelRating, LookupsByDepthAndFlow) {
  one_channel();
  const VK_RATING_TABLE& t = rating_tables(1);
  const VK_RATING_POINT p1 = t.point(1), p2 = t.point(2), p3 = t.point(3), p4 = t.point(4);
  struct Case {
    const char* what;
    bool by_flow;
    float key;
    VK_RATING_POINT expected;
  } cases[] = {
      {"below the first point: halved, own travel time", false, 0.05f,
       [&] {
         VK_RATING_POINT e = rating_rec_scale(p1, 0.5f);
         e.ttime = p1.ttime;
         return e;
       }()},
      {"on a point", false, 1.f, p2},
      {"between points", false, 1.6f, rating_rec_interp(p3, p4, 0.5f)},
      {"beyond the last: tripled, own travel time", true, 3.f * p4.flo,
       [&] {
         VK_RATING_POINT e = rating_rec_scale(p4, 3.f);
         e.ttime = p4.ttime;
         return e;
       }()},
      {"zero flow", true, 0.f,
       [&] {
         VK_RATING_POINT e;
         e.ttime = p1.ttime;
         return e;
       }()},
      {"on the first point by flow", true, p1.flo, p1},
  };
  for (const Case& c : cases) {
    if (c.by_flow) {
      rating_by_flow(1, c.key);
    } else {
      rating_by_depth(1, c.key);
    }
    expect_point(rating_result, c.expected, c.what);
  }
  EXPECT_NEAR(rating_rec_interp(p3, p4, 0.5f).vol, 57400.f, 0.5f);
}

TEST(ChannelRating, DegenerateChannelsGiveDefinedTables) {
  struct Case {
    float chw, chd, chss;
  } cases[] = {{4.f, 0.f, 2.f}, {4.f, 1.f, 0.f}, {0.f, 0.f, 0.f}};
  for (const Case& c : cases) {
    one_channel(c.chw, c.chd, c.chss);
    const VK_RATING_TABLE& t = rating_tables(1);
    for (int i = 1; i <= 4; ++i) {
      const VK_RATING_POINT& p = t.point(i);
      for (float v : {p.flo, p.area, p.surf_area, p.dep, p.top_wid, p.vol, p.vol_fp, p.vol_ch, p.wet_perim, p.ttime})
        EXPECT_TRUE(std::isfinite(v)) << c.chw << " " << c.chd << " " << c.chss << " point " << i;
    }
    for (float q : {0.f, 0.5f, 50.f}) {
      rating_by_flow(1, q);
      EXPECT_TRUE(std::isfinite(rating_result.dep) && std::isfinite(rating_result.vol)) << q;
      rating_by_depth(1, q);
      EXPECT_TRUE(std::isfinite(rating_result.flo) && std::isfinite(rating_result.area)) << q;
    }
  }
  // A rectangle: no side slope, bottom as wide as the top.
  one_channel(4.f, 1.f, 0.f);
  EXPECT_FLOAT_EQ(rating_tables(1).point(2).area, 4.f);
  EXPECT_FLOAT_EQ(rating_tables(1).point(2).wet_perim, 6.f);
  EXPECT_FLOAT_EQ(rating_tables(1).point(2).top_wid, 4.f);
}
