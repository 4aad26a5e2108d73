// Hydraulics and erosion terms of the channel daily step, by hand.
#include <gtest/gtest.h>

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
