// Hydraulics and erosion terms of the channel daily step, by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "water_bodies/channel_hydraulics.h"

TEST(ChannelHydraulics, FlowDepthForAnyBankfullDepth) {
  struct Case {
    const char* what;
    float q, b, z, n, s, depth;
  } cases[] = {
      {"rectangle 10 m wide, 1 m deep", 8.639606f, 10.f, 0.f, 0.04f, 0.0016f, 1.f},
      {"narrow and 3 m deep (beyond a search capped near 1 m)", 4.832181f, 2.f, 0.f, 0.04f, 0.0016f, 3.f},
      {"trapezoid 1 m bottom, sides 2:1, 2.5 m deep", 17.5797f, 1.f, 2.f, 0.03f, 0.001f, 2.5f},
      {"no flow", 0.f, 10.f, 2.f, 0.04f, 0.001f, 0.f},
  };
  for (const Case& c : cases) {
    float area = 0.f, radius = 0.f;
    const float d = channel_flow_depth(c.q, c.b, c.z, c.n, c.s, area, radius);
    EXPECT_NEAR(d, c.depth, 2e-4f * std::max(1.f, c.depth)) << c.what;
    EXPECT_NEAR(area, (c.b + c.z * d) * d, 1e-4f * std::max(1.f, area)) << c.what;
  }
}

TEST(ChannelHydraulics, CriticalVelocityAndShear) {
  struct Case {
    float clay, dep, velocity;
  } cases[] = {
      {5.f, 1.f, 0.2570842f},   // clay at or below 7.123 %: no cohesion term
      {7.123f, 1.f, 0.2570842f},
      {20.f, 1.f, 0.3876461f},  // ((0.029 c - 0.26) c + 42.8) c - 87 = 897
  };
  for (const Case& c : cases) EXPECT_NEAR(bank_critical_velocity(c.clay, c.dep), c.velocity, 1e-5f) << c.clay;
  EXPECT_FLOAT_EQ(bed_shear_stress(0.5f, 0.002f), 9.8f);  // N/m2
  EXPECT_FLOAT_EQ(bed_shear_stress(0.f, 0.002f), 0.f);
}

// Bank erosion rate e = 0.00233 (f_b V / v_c)^2.2 m, with V = peak / area, the banks' critical
// velocity v_c = sqrt((14.79 + 0.021 p) 0.0004) log10(8.8 dep / 0.004), and the bend factor
// f_b = 0.66 + 0.33 (1.74 - 0.52 log10 r), r = 12 s^1.5 / (13 sqrt(s - 1)), for flow deeper than a
// quarter of the channel. By hand, for V = 2 / 2.5 = 0.8 m/s at 0.5 m in a 1 m channel:
// clay 5 % (p = 0): v_c = 0.0769155 x log10(1100) = 0.233930; s = 1.5: r = 22.04541 / 9.192388 =
// 2.398224, f_b = 0.66 + 0.33 (1.74 - 0.197541) = 1.169011; e = 0.00233 x 3.997818^2.2 = 0.0491320.
// Clay 30 %: p = (18.3 + 42.8) 30 - 87 = 1746, v_c = sqrt(51.456 x 0.0004) x 3.041393 = 0.436335,
// e = 0.00233 x 2.142170^2.2 = 0.0124666. s = 3: r = 62.35383 / 18.38478 = 3.391601, f_b =
// 1.143183, e = 0.0467754. At 0.26 m: v_c = 0.0769155 x 2.757396 = 0.212087, e = 0.0609573.
// Clay 20 %, 1.2 m in a 1 m channel (out of its banks), 6 m3/s through 4 m2, s = 1.05: p = 897,
// v_c = sqrt(24.627 x 0.0004) x log10(2640) = 0.396829, r = 4.441573, f_b = 1.123083, e = 0.0560705.
TEST(ChannelHydraulics, BankErosionRateByHand) {
  struct Case {
    const char* what;
    float peak, area, dep, chd, clay, shape_co;
    float rate;  // m, by hand
  } cases[] = {
      {"clay 5 %, s 1.5", 2.f, 2.5f, 0.5f, 1.f, 5.f, 1.5f, 0.0491320f},
      {"clay 30 %: a firmer bank", 2.f, 2.5f, 0.5f, 1.f, 30.f, 1.5f, 0.0124666f},
      {"a longer bend, s 3", 2.f, 2.5f, 0.5f, 1.f, 5.f, 3.f, 0.0467754f},
      {"just above a quarter of the depth", 2.f, 2.5f, 0.26f, 1.f, 5.f, 1.5f, 0.0609573f},
      {"out of its banks, clay 20 %, s 1.05", 6.f, 4.f, 1.2f, 1.f, 20.f, 1.05f, 0.0560705f},
      {"a quarter of the depth: none", 2.f, 2.5f, 0.25f, 1.f, 5.f, 1.5f, 0.f},
      {"no flow area: none", 2.f, 0.f, 0.5f, 1.f, 5.f, 1.5f, 0.f},
      {"no channel depth: none", 2.f, 2.5f, 0.5f, 0.f, 5.f, 1.5f, 0.f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(bank_erosion_rate(c.peak, c.area, c.dep, c.chd, c.clay, c.shape_co), c.rate, 1e-4f * c.rate + 1e-9f)
        << c.what;
}
