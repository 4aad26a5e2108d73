// Silt in water standing deeper than a day's fall of it: the bed takes the silt within that fall,
// the settling velocity times the bed's area times a day of the water's concentration.
#include <gtest/gtest.h>

#include "water_bodies/channel_day_shared.h"

namespace {

// Stokes' law at 20 deg C for silt of 10 um at 2.65 t/m3 (mu = 1.0e-3 Pa s):
// 9.81 x 1650 x (1e-5)^2 / 0.018 = 8.99250e-5 m/s, 7.76952 m a day.
constexpr float silt_fall_m_per_day = 9.81f * 1650.f * 1.0e-10f / 0.018f * 86400.f;

}  // namespace

// Storm water of 5 g/L of silt (5 t in 1000 m3) stands for a day over a bed of 1000 / depth m2.
// The bed takes c v A t = 5 kg/m3 x 7.76952 m x (1000 / depth) m2 = 5 t x 7.76952 / depth: at
// 8 m 4.85595 t, at 20 m 1.94238 t, at 40 m 0.971190 t; organic N and sediment P settle in the
// sediment's share, and the water keeps the rest of the silt.
TEST(SiltDeepReach, SiltSettlesWhatADaysFallThroughTheDepthReaches) {
  ASSERT_NEAR(silt_fall_m_per_day, 7.76952f, 1e-4f);
  struct Case {
    float depth;    // m, each deeper than a day's fall of silt
    float settled;  // t, by hand
  };
  const Case cases[] = {{8.f, 4.85595f}, {20.f, 1.94238f}, {40.f, 0.971190f}};
  for (const Case& k : cases) {
    hydrograph_module::HYDROGRAPH h;
    h.flo = 1000.f;
    h.sed = 5.f;
    h.sil = 5.f;
    h.orgn = 2.f;
    h.sedp = 1.f;
    const float settled = channel_standing_settling(h, k.depth);
    // At 5 g/L the water stands far above any fine washload that still water keeps suspended:
    // what such a floor would keep is within the tolerance.
    EXPECT_NEAR(settled, k.settled, 1e-2f * k.settled) << k.depth;
    EXPECT_NEAR(h.sil, 5.f - settled, 1e-5f) << k.depth;
    EXPECT_NEAR(h.sed, 5.f - settled, 1e-5f) << k.depth;
    EXPECT_NEAR(h.orgn, 2.f * (1.f - settled / 5.f), 1e-5f) << k.depth;
    EXPECT_NEAR(h.sedp, 1.f * (1.f - settled / 5.f), 1e-5f) << k.depth;
  }
}
