// Muskingum routing coefficients and sub-step counts of the chandeg channels.
#include <gtest/gtest.h>

#include "water_bodies/channel_subdaily_routing.h"

using namespace channel_subdaily_routing;

TEST(ChannelSubdailyCoefficients, TwoStepLengths) {
  struct Case {
    float step_minutes;
    int nsub;
    float c1, c2, c3;
  };
  // Both travel times 4 h, equal weights, X = 0.25: 2K = 8 h and 2K (1 - X) = 6 h.
  const Case cases[] = {
      // One daily step: 24 / 6 = 4, so 5 sub-steps of 4.8 h; D = 10.8.
      {1440.0f, 5, 2.8f / 10.8f, 6.8f / 10.8f, 1.2f / 10.8f},
      // Hourly steps: stable in one sub-step; c1 = (1 - 2) / 7 is raised to 0 and 0, 3/7, 5/7
      // are normalised.
      {60.0f, 1, 0.0f, 0.375f, 0.625f},
  };
  for (const Case& c : cases) {
    const auto m = muskingum_coefficients(4.0f, 4.0f, 1.0f, 1.0f, 0.25f, c.step_minutes);
    EXPECT_EQ(m.nsub, c.nsub) << c.step_minutes;
    EXPECT_NEAR(m.c1, c.c1, 1e-6f) << c.step_minutes;
    EXPECT_NEAR(m.c2, c.c2, 1e-6f) << c.step_minutes;
    EXPECT_NEAR(m.c3, c.c3, 1e-6f) << c.step_minutes;
    EXPECT_NEAR(m.c1 + m.c2 + m.c3, 1.0f, 1e-6f) << c.step_minutes;
    EXPECT_FALSE(m.capped);
  }
}

TEST(ChannelSubdailyCoefficients, WeightsOfTheTwoTravelTimes) {
  // Bankfull weight 3, low-flow weight 1: 2K = 2 (0.75 x 8 + 0.25 x 4) = 14 h, X = 0.2:
  // 2K (1 - X) = 11.2 h, so a daily step takes int(24 / 11.2) + 1 = 3 sub-steps of 8 h.
  const auto m = muskingum_coefficients(4.0f, 8.0f, 3.0f, 1.0f, 0.2f, 1440.0f);
  EXPECT_EQ(m.nsub, 3);
  const float d = 11.2f + 8.0f;
  EXPECT_NEAR(m.c1, (8.0f - 2.8f) / d, 1e-6f);
  EXPECT_NEAR(m.c2, (2.8f + 8.0f) / d, 1e-6f);
  EXPECT_NEAR(m.c3, (11.2f - 8.0f) / d, 1e-6f);
}

TEST(ChannelSubdailyCoefficients, VeryShortReachIsCapped) {
  // A travel time of 3.6 s would need thousands of sub-steps a day: cut to one a minute, with
  // coefficients that stay non-negative and sum to 1.
  const auto m = muskingum_coefficients(0.001f, 0.001f, 1.0f, 1.0f, 0.2f, 1440.0f);
  EXPECT_TRUE(m.capped);
  EXPECT_EQ(m.nsub, 1440);
  EXPECT_GE(m.c1, 0.0f);
  EXPECT_GE(m.c3, 0.0f);
  EXPECT_NEAR(m.c1 + m.c2 + m.c3, 1.0f, 1e-6f);
  // No travel time at all: the inflow passes.
  const auto z = muskingum_coefficients(0.0f, 0.0f, 1.0f, 1.0f, 0.2f, 60.0f);
  EXPECT_EQ(z.nsub, 1);
  EXPECT_FLOAT_EQ(z.c1, 1.0f);
}

TEST(ChannelSubdailyCoefficients, TravelTimeOfATrapezoid) {
  // Bottom 2 m, depth 1 m, side slope 1: area 3 m2, perimeter 2 + 2 sqrt(2) m; n 0.05,
  // slope 0.001: v = 0.621320^0.6666 x 0.0316228 / 0.051 = 0.451496 m/s; a 2 km reach:
  // K = 2 / (0.451496 x 5/3 x 3.6) = 0.738286 h.
  EXPECT_NEAR(muskingum_travel_time(2.0f, 1.0f, 1.0f, 2.0f, 0.05f, 0.001f), 0.738286f, 1e-4f);
  EXPECT_FLOAT_EQ(muskingum_travel_time(2.0f, 0.0f, 1.0f, 2.0f, 0.05f, 0.001f), 0.0f);
  // Vertical banks: a rectangle 2 m wide and 1 m deep.
  EXPECT_GT(muskingum_travel_time(2.0f, 1.0f, 0.0f, 2.0f, 0.05f, 0.001f), 0.0f);
}
