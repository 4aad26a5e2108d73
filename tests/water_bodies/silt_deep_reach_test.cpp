// Silt in water standing deeper than a day's fall of it: the bed takes the silt within that fall,
// the settling velocity over the depth, of the water's sediment above the still-water washload.
#include <gtest/gtest.h>

#include "water_bodies/channel_bed_settling.h"

namespace {

// Stokes' law at 20 deg C for silt of 10 um at 2.65 t/m3 (mu = 1.0e-3 Pa s):
// 9.81 x 1650 x (1e-5)^2 / 0.018 = 8.99250e-5 m/s, 7.76952 m a day.
constexpr float silt_fall_m_per_day = 9.81f * 1650.f * 1.0e-10f / 0.018f * 86400.f;

}  // namespace

// Storm water of 5 g/L of silt (5 t in 1000 m3) stands for a day deeper than a day's fall of silt.
// The silt within that fall reaches the bed, the share v / depth of it: 7.76952 / 8 = 0.97119, / 20
// = 0.388476, / 40 = 0.194238. Of the sediment, that share of its excess over the 10 mg/L washload
// (0.01 t in the 1000 m3) settles, v / depth x 4.99 t: at 8 m 4.846238 t, at 20 m 1.938495 t, at 40
// m 0.969248 t. The silt class loses the same, its share of the part above the washload, 5 t x v /
// depth x 4.99 / 5: 0.153762, 3.061505 and 4.030752 t are left, the sediment that is left. Organic
// N and sediment P settle in the sediment's share, and the water keeps the rest.
TEST(SiltDeepReach, SiltSettlesWhatADaysFallThroughTheDepthReaches) {
  ASSERT_NEAR(silt_fall_m_per_day, 7.76952f, 1e-4f);
  ASSERT_FLOAT_EQ(channel_washload_mg_l, 10.f);
  struct Case {
    float depth;     // m, each deeper than a day's fall of silt
    float settled;   // t, by hand
    float sil_left;  // t, by hand
  };
  const Case cases[] = {{8.f, 4.846238f, 0.153762f}, {20.f, 1.938495f, 3.061505f}, {40.f, 0.969248f, 4.030752f}};
  for (const Case &k : cases) {
    hydrograph_module::HYDROGRAPH h;
    h.flo = 1000.f;
    h.sed = 5.f;
    h.sil = 5.f;
    h.orgn = 2.f;
    h.sedp = 1.f;
    const float settled = channel_standing_settling(h, k.depth);
    EXPECT_NEAR(settled, k.settled, 2e-6f * 5.f) << k.depth;
    EXPECT_NEAR(h.sil, k.sil_left, 2e-6f * 5.f) << k.depth;
    EXPECT_NEAR(h.sed, 5.f - k.settled, 2e-6f * 5.f) << k.depth;
    EXPECT_NEAR(h.orgn, 2.f * (1.f - k.settled / 5.f), 1e-5f) << k.depth;
    EXPECT_NEAR(h.sedp, 1.f * (1.f - k.settled / 5.f), 1e-5f) << k.depth;
  }
}
