// Interblock means shared by the flow packages: each mean against hand-computed conductances,
// the ratio window around equal values, and zero values and lengths that give 0, never a NaN or
// an infinity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "karstel/flow/flow_shared.h"

using flow_shared::interblock_conductance;
using flow_shared::log_mean;

TEST(FlowMeans, InterblockConductancesAgainstHandValues) {
  struct Case {
    int method;
    float W, L1, L2, K1, K2, THK1, THK2;
    double want;  // worked out by hand
  };
  const std::vector<Case> cases = {
      // Equal transmissivities (K 10, thickness 10, T 100): every mean gives 2 W T / (L1 + L2).
      {0, 100, 100, 100, 10, 10, 10, 10, 100.0},
      {1, 100, 100, 100, 10, 10, 10, 10, 100.0},
      {2, 100, 100, 100, 10, 10, 10, 10, 100.0},
      // T1 = 2 x 5 = 10, T2 = 8 x 5 = 40: harmonic 2 x 50 x 10 x 40 / (50 x 10 + 100 x 40) = 40000 / 4500.
      {0, 50, 100, 50, 2, 8, 5, 5, 40000.0 / 4500.0},
      // Logarithmic mean of the transmissivities: 30 / ln 4; conductance 2 x 50 x that / 150.
      {1, 50, 100, 50, 2, 8, 5, 5, 2.0 * 50.0 * (30.0 / std::log(4.0)) / 150.0},
      // Arithmetic thickness (5 + 15) with the logarithmic mean of the conductivities 6 / ln 4.
      {2, 50, 100, 50, 2, 8, 5, 15, 20.0 * 50.0 * (6.0 / std::log(4.0)) / 150.0},
      // Any method above 1 is the arithmetic-logarithmic mean.
      {3, 50, 100, 50, 2, 8, 5, 15, 20.0 * 50.0 * (6.0 / std::log(4.0)) / 150.0},
      // A zero conductivity or thickness on either side, or zero lengths: no connection.
      {0, 100, 100, 100, 0, 10, 10, 10, 0.0},
      {1, 100, 100, 100, 10, 0, 10, 10, 0.0},
      {2, 100, 100, 100, 10, 10, 10, 0, 0.0},
      {0, 100, 100, 100, 10, 10, 0, 0, 0.0},
      {0, 100, 0, 0, 10, 10, 10, 10, 0.0},
      {1, 100, 0, 0, 10, 10, 10, 10, 0.0},
      {2, 100, 0, 0, 10, 10, 10, 10, 0.0},
  };
  for (const Case& c : cases) {
    const float got = interblock_conductance(c.method, c.W, c.L1, c.L2, c.K1, c.K2, c.THK1, c.THK2);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_NEAR(got, c.want, 2e-6 * std::max(1.0, c.want)) << "method " << c.method << " K " << c.K1 << "," << c.K2;
  }
}

// Within the ratio window 0.995..1.005 (bounds included) the arithmetic mean replaces the
// logarithmic one; just outside it the logarithmic mean (T2 - T1) / ln(T2 / T1) is used.
TEST(FlowMeans, RatioWindowAroundEqualValues) {
  struct Case {
    float b;
    double want;
  };
  const std::vector<Case> cases = {
      {1.004f, (1.0 + 1.004f) / 2.0},
      {1.005f, (1.0 + 1.005f) / 2.0},
      {0.995f, (1.0 + 0.995f) / 2.0},
      {1.006f, (1.006f - 1.0) / std::log(static_cast<double>(1.006f))},
      {0.994f, (0.994f - 1.0) / std::log(static_cast<double>(0.994f))},
      {4.0f, 3.0 / std::log(4.0)},
  };
  for (const Case& c : cases) EXPECT_NEAR(log_mean(1.0f, c.b), c.want, 2e-7) << c.b;
  // Just outside the window the two means differ by several units of the last place.
  EXPECT_GT(std::fabs(log_mean(1.0f, 1.006f) - (1.0f + 1.006f) / 2.0f), 5e-7f);
  // A value that is not positive gives 0: no logarithm of 0 or of a negative ratio.
  for (float b : {0.0f, -3.0f}) {
    EXPECT_EQ(log_mean(1.0f, b), 0.0f);
    EXPECT_EQ(log_mean(b, 1.0f), 0.0f);
  }
}

TEST(FlowMeans, WettingIntervalNeverDividesByZero) {
  EXPECT_TRUE(flow_shared::wetting_due(7, 0));
  EXPECT_TRUE(flow_shared::wetting_due(7, -2));
  EXPECT_TRUE(flow_shared::wetting_due(6, 2));
  EXPECT_FALSE(flow_shared::wetting_due(7, 2));
}
