// Shared numeric routines against hand-computed values and their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/numeric_routines.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace {

TEST(CardinalTempFactor, ZeroOutsideRangeAndOneAtOptimum) {
  struct Case {
    float t, expected, tol;
  };
  const Case cases[] = {
      {-10.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}, {60.0f, 0.0f, 0.0f},
      // 40^2.6666667 x 15 / 280705.78 = 1.000; 25^2.6666667 x 30 / 280705.78 = 0.571
      {35.0f, 1.0f, 1e-3f}, {20.0f, 0.5713f, 1e-3f},
  };
  for (const auto& c : cases) EXPECT_NEAR(cardinal_temp_factor(c.t), c.expected, c.tol) << c.t;
}

TEST(ManningFlow, UsesTheFixedExponentAndRoughnessOffset) {
  // 2 x 0.5^0.6666 x sqrt(0.01) / (0.05 + 0.001)
  EXPECT_NEAR(manning_flow(2.0f, 0.5f, 0.05f, 0.01f), 2.0 * std::pow(0.5, 0.6666) * 0.1 / 0.051, 1e-4);
  // n = 0 stays finite.
  EXPECT_NEAR(manning_flow(1.0f, 1.0f, 0.0f, 0.04f), 0.2f / 0.001f, 1e-2);
  // No flow for a negative slope or a roughness that cancels the offset.
  EXPECT_EQ(manning_flow(1.0f, 1.0f, 0.03f, -0.01f), 0.0f);
  EXPECT_EQ(manning_flow(1.0f, 1.0f, -0.001f, 0.01f), 0.0f);
}

TEST(RandUniform, MinimalStandardGenerator) {
  int seed = 1;
  const float u = rand_uniform(seed);
  EXPECT_EQ(seed, 16807);
  EXPECT_NEAR(u, 7.826e-6f, 1e-9f);
  // Published check value of the minimal standard generator.
  seed = 1;
  for (int i = 0; i < 10000; ++i) rand_uniform(seed);
  EXPECT_EQ(seed, 1043618065);
  // A seed of 0 stays 0; the largest seed stays within range and never becomes 0.
  seed = 0;
  EXPECT_EQ(rand_uniform(seed), 0.0f);
  EXPECT_EQ(seed, 0);
  seed = 2147483646;
  const float v = rand_uniform(seed);
  EXPECT_GT(seed, 0);
  EXPECT_GT(v, 0.0f);
  EXPECT_LT(v, 1.0f);
}

TEST(RandNormal, BoxMullerAndGuardedLogarithm) {
  // sqrt(-2 ln 0.5) x cos(0) = 1.17741
  EXPECT_NEAR(rand_normal(0.5f, 0.0f), 1.17741f, 1e-4f);
  EXPECT_NEAR(rand_normal(0.5f, 0.5f), -1.17741f, 1e-4f);
  EXPECT_EQ(rand_normal(1.0f, 0.3f), 0.0f);
  // A deviate of 0 would take the logarithm of 0: the mean is returned instead.
  EXPECT_EQ(rand_normal(0.0f, 0.3f), 0.0f);
  EXPECT_TRUE(std::isfinite(rand_normal(-0.2f, 0.3f)));
}

TEST(CbnFlowPartition, ShortAndSurplusNitrogen) {
  struct Case {
    float c_src, n_src, cn_rcv, c_flow;
    float moved, immob, miner;
  };
  const Case cases[] = {
      // Source C:N 20, flow 10 C carries 0.5 N; receiver C:N 10 needs 1.0: 0.5 immobilised.
      {100.0f, 5.0f, 10.0f, 10.0f, 0.5f, 0.5f, 0.0f},
      // Source C:N 5: 10 C carries 2 N; receiver needs 1.0: 1.0 mineralised.
      {100.0f, 20.0f, 10.0f, 10.0f, 1.0f, 0.0f, 1.0f},
      // Nothing to move below 1e-6 of source nitrogen, flow or source carbon.
      {1.0e-7f, 5.0f, 10.0f, 10.0f, 0.0f, 0.0f, 0.0f},
      {100.0f, 0.0f, 10.0f, 10.0f, 0.0f, 0.0f, 0.0f},
      {100.0f, 5.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    float moved = -1, immob = -1, miner = -1;
    cbn_flow_partition(c.c_src, c.n_src, c.cn_rcv, c.c_flow, 0.0f, moved, immob, miner);
    EXPECT_NEAR(moved, c.moved, 1e-5f);
    EXPECT_NEAR(immob, c.immob, 1e-5f);
    EXPECT_NEAR(miner, c.miner, 1e-5f);
    // Nitrogen is conserved: what arrives plus what is mineralised is what left the source.
    if (moved > 0.0f) {
      EXPECT_NEAR(moved + miner, c.n_src * c.c_flow / c.c_src, 1e-5f);
    }
  }
}

TEST(RandTriangular, StaysWithinItsBounds) {
  int seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    const float r = rand_triangular(0.5f, 1.0f, 1.5f, seed);
    EXPECT_GE(r, 0.001f);
    EXPECT_LT(r, 1.0f);
  }
  // A mode of 0 scales every deviate to 0, reported as 0.001; a degenerate range is safe.
  seed = 7;
  EXPECT_EQ(rand_triangular(-1.0f, 0.0f, 1.0f, seed), 0.001f);
  seed = 7;
  EXPECT_TRUE(std::isfinite(rand_triangular(1.0f, 1.0f, 1.0f, seed)));
  // A raw value of exactly 1 (a point distribution at its own mean) is reported as 0.99.
  seed = 7;
  EXPECT_EQ(rand_triangular(2.0f, 2.0f, 2.0f, seed), 0.99f);
}

plat::Array1<plat::Chr<50>> names_of(std::initializer_list<const char*> v) {
  plat::Array1<plat::Chr<50>> a(1, static_cast<int>(v.size()));
  int i = 1;
  for (const char* s : v) a(i++) = s;
  return a;
}

TEST(NameBinarySearch, FindsEveryNameOfASortedList) {
  const auto one = names_of({"sta1"});
  int idx = -1;
  name_binary_search(one, 1, "sta1", idx);
  EXPECT_EQ(idx, 1);
  idx = -1;
  name_binary_search(one, 1, "sta2", idx);
  EXPECT_EQ(idx, -1);

  const auto two = names_of({"a", "b"});
  for (int k = 1; k <= 2; ++k) {
    idx = 0;
    name_binary_search(two, 2, two(k), idx);
    EXPECT_EQ(idx, k);
  }

  // Byte order, upper case before lower case; trailing blanks ignored.
  const auto many = names_of({"Ab", "B", "a", "a b", "ab", "abc", "b", "c1", "c2", "z"});
  for (int k = 1; k <= 10; ++k) {
    idx = 0;
    name_binary_search(many, 10, many(k).str() + "   ", idx);
    EXPECT_EQ(idx, k) << many(k).str();
  }
  idx = 99;
  name_binary_search(many, 10, "aa", idx);
  EXPECT_EQ(idx, 99);
  // A count beyond the list never reads past it.
  idx = 99;
  name_binary_search(many, 500, "zz", idx);
  EXPECT_EQ(idx, 99);
}

TEST(NameBinarySearch, ListOutOfOrderStillFindsEveryName) {
  const auto unsorted = names_of({"sta_north", "sta_east", "sta_west", "sta_a", "sta_south"});
  for (int k = 1; k <= 5; ++k) {
    int idx = 0;
    name_binary_search(unsorted, 5, unsorted(k), idx);
    EXPECT_EQ(idx, k) << unsorted(k).str();
  }
  int idx = 42;
  name_binary_search(unsorted, 5, "sta_b", idx);
  EXPECT_EQ(idx, 42);
}

TEST(NutrientStressCurve, SCurveBetweenHalfAndFullOptimum) {
  struct Case {
    float actual, optimal, expected, tol;
  };
  const Case cases[] = {
      {5.0f, 0.0f, 1.0f, 0.0f},     // no optimum: no stress
      {0.4f, 1.0f, 0.0f, 0.0f},     // at or below half the optimum
      {0.5f, 1.0f, 0.0f, 0.0f},
      {1.0f, 1.0f, 1.0f, 0.0f},     // u = 99.98 >= 99
      // u = 200 x (0.75 / 1.0001 - 0.5) = 49.985; s = u / (u + exp(3.535 - 0.02597 u))
      {0.75f, 1.0f, 49.985f / (49.985f + std::exp(3.535f - 0.02597f * 49.985f)), 1e-4f},
  };
  for (const auto& c : cases) {
    float s = -1.0f;
    nutrient_stress_curve(c.actual, c.optimal, s);
    EXPECT_NEAR(s, c.expected, c.tol) << c.actual << " of " << c.optimal;
  }
}

TEST(ScurveCoefficients, CurvePassesThroughBothPoints) {
  float b1 = 0, b2 = 0;
  scurve_coefficients(0.05f, 0.95f, 15.0f, 50.0f, b1, b2);
  for (auto [x, y] : {std::pair{15.0f, 0.05f}, std::pair{50.0f, 0.95f}}) {
    EXPECT_NEAR(x / (x + std::exp(b1 - b2 * x)), y, 1e-4f);
  }
  // Points that no such curve passes through give a flat curve instead of infinities.
  for (auto [y1, x1, x2] : {std::tuple{0.0f, 15.0f, 50.0f}, std::tuple{1.0f, 15.0f, 50.0f},
                            std::tuple{0.5f, 20.0f, 20.0f}}) {
    scurve_coefficients(y1, 0.95f, x1, x2, b1, b2);
    EXPECT_EQ(b1, 0.0f);
    EXPECT_EQ(b2, 0.0f);
  }
}

TEST(ThetaTempAdjust, RateAtTemperature) {
  EXPECT_FLOAT_EQ(theta_temp_adjust(0.2f, 1.047f, 20.0f), 0.2f);
  EXPECT_NEAR(theta_temp_adjust(0.2f, 1.047f, 30.0f), 0.2 * std::pow(1.047, 10.0), 1e-5);
}

TEST(ChgParValue, ChangeTypesAndLimits) {
  struct Case {
    const char* type;
    float current, change, lo, hi, expected;
  };
  const Case cases[] = {
      {"absval", 5.0f, 7.0f, 0.0f, 100.0f, 7.0f},
      {"abschg", 5.0f, 7.0f, 0.0f, 100.0f, 12.0f},
      {"pctchg", 5.0f, 20.0f, 0.0f, 100.0f, 6.0f},
      {"relchg", 5.0f, -0.5f, 0.0f, 100.0f, 2.5f},
      {"abschg", 5.0f, 200.0f, 0.0f, 100.0f, 100.0f},  // upper limit
      {"abschg", 5.0f, -20.0f, 1.0f, 100.0f, 1.0f},    // lower limit
      // An unknown type (case matters) keeps the value, within the limits.
      {"PCTCHG", 5.0f, 20.0f, 0.0f, 100.0f, 5.0f},
      {"nochange", 5.0f, 20.0f, 6.0f, 100.0f, 6.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(chg_par_value(c.current, c.type, c.change, c.lo, c.hi), c.expected) << c.type;
  }
}

TEST(ExpStorage, UpdateAndMean) {
  // t equal to a returns s exactly.
  EXPECT_EQ(exp_storage_update(2.0f, 2.0f, 0.3f, 0.1f, 5.0f, 1.25f), 1.25f);
  // k = 1/4 - 0.05 = 0.2, d = exp(-0.2): 5 d + (1/4 + 0.3) / 0.2 x (1 - d)
  const double d = std::exp(-0.2);
  EXPECT_NEAR(exp_storage_update(4.0f, 1.0f, 0.3f, 0.05f, 5.0f, 1.0f), 5 * d + (0.25 + 0.3) / 0.2 * (1 - d), 1e-5);
  // k = 0 takes the limit (1 - d) / k -> t.
  EXPECT_NEAR(exp_storage_update(4.0f, 1.0f, 0.0f, 0.25f, 5.0f, 1.0f), 5.0 + 0.25, 1e-5);
  // Mean: Y = 5 d + (1/4)/0.2 (1 - d), e = exp(-1/4); (Y - 5e) / (4 (1 - e)) - 1/4
  const double y = 5 * d + 0.25 / 0.2 * (1 - d), e = std::exp(-0.25);
  EXPECT_NEAR(exp_storage_mean(4.0f, 1.0f, 0.05f, 5.0f, 1.0f), (y - 5 * e) / (4 * (1 - e)) - 0.25, 1e-4);
  EXPECT_TRUE(std::isfinite(exp_storage_mean(4.0f, 0.0f, 0.05f, 5.0f, 1.0f)));
  EXPECT_TRUE(std::isfinite(exp_storage_mean(0.0f, 1.0f, 0.05f, 5.0f, 1.0f)));
}

TEST(SatVaporPressure, KnownValues) {
  EXPECT_NEAR(sat_vapor_pressure(20.0f), 2.34f, 0.01f);
  EXPECT_NEAR(sat_vapor_pressure(0.0f), std::exp(-116.9 / 237.3), 1e-5);
  EXPECT_EQ(sat_vapor_pressure(-237.3f), 0.0f);
}

}  // namespace
