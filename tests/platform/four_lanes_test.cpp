// The lane operations of the four-at-a-time kernels give, lane by lane, the bits of the plain
// scalar form of their value alone: std::min, std::max, std::max(v, +0), loads and stores of
// three values, the tests over all lanes or some lane of a comparison, lanes as doubles and the
// search for a value above a threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/four_lanes.h"
#include "support/fp_mode_guard.h"

namespace {

using plat::Float4;
using plat::Int4;

std::uint32_t lane_bits_of(float v) { return std::bit_cast<std::uint32_t>(v); }

// Values whose order, sign or class a lane operation could get wrong: signed zeros, NaNs of
// both signs, infinities, the smallest normal and subnormal values and ordinary ones.
std::vector<float> lane_test_values() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::min();
  const float sub = std::numeric_limits<float>::denorm_min();
  return {0.0f, -0.0f, nan, -nan, inf, -inf, tiny, -tiny, sub, -sub, 1.0f, -1.0f, 2.5f, -3.75f, 3.6e5f, 1.0e-6f};
}

}  // namespace

// Every pair of the values in every lane position: min4 and max4 are std::min and std::max of
// each lane, max_zero is std::max(v, +0.0f), bit for bit (the first operand wins a tie, so -0
// and +0, and a NaN, keep the side the scalar form keeps).
TEST(FourLanes, MinMaxAndMaxZeroGiveTheBitsOfTheScalarForms) {
  const std::vector<float> v = lane_test_values();
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      // Four different pairs side by side, so that a lane mixed up with another shows.
      const Float4 a = {v[i], v[j], v[(i + 3) % n], v[(j + 5) % n]};
      const Float4 b = {v[j], v[i], v[(j + 7) % n], v[(i + 1) % n]};
      const Float4 lo = plat::min4(a, b);
      const Float4 hi = plat::max4(a, b);
      const Float4 z = plat::max_zero(a);
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(lane_bits_of(lo[k]), lane_bits_of(std::min(a[k], b[k]))) << i << " " << j << " lane " << k;
        EXPECT_EQ(lane_bits_of(hi[k]), lane_bits_of(std::max(a[k], b[k]))) << i << " " << j << " lane " << k;
        EXPECT_EQ(lane_bits_of(z[k]), lane_bits_of(std::max(a[k], 0.0f))) << i << " lane " << k;
      }
    }
  }
}

// Three values in the first three lanes and +0 in the fourth; back to memory, the fourth place
// keeps what it held; and the first k lanes of four.
TEST(FourLanes, ThreeValuesLoadWithAZeroFourthAndStoreWithoutIt) {
  const float from[4] = {1.5f, -0.0f, std::numeric_limits<float>::quiet_NaN(), 9.0f};
  const Float4 v = plat::load3(from);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(lane_bits_of(v[k]), lane_bits_of(from[k])) << k;
  EXPECT_EQ(lane_bits_of(v[3]), lane_bits_of(0.0f));
  float to[4] = {7.0f, 7.0f, 7.0f, 7.0f};
  plat::store3(to, Float4{-2.0f, 0.25f, -0.0f, 5.0f});
  EXPECT_EQ(lane_bits_of(to[0]), lane_bits_of(-2.0f));
  EXPECT_EQ(lane_bits_of(to[1]), lane_bits_of(0.25f));
  EXPECT_EQ(lane_bits_of(to[2]), lane_bits_of(-0.0f));
  EXPECT_EQ(to[3], 7.0f) << "the fourth place is not stored";
  // The first k lanes, k from 0 to 4, and nothing beyond them.
  for (int k = 0; k <= 4; ++k) {
    float row[5] = {7.0f, 7.0f, 7.0f, 7.0f, 7.0f};
    plat::store_first(row, Float4{1.0f, 2.0f, 3.0f, 4.0f}, k);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(row[i], i < k ? static_cast<float>(i + 1) : 7.0f) << k << " lanes, place " << i;
  }
}

// All sixteen sets of true lanes of a comparison: all_lanes and any_lane against the loop over
// the lanes, and the two halves hold lanes 0-1 and 2-3.
TEST(FourLanes, TestsOverTheLanesOfAComparisonMatchTheLoopOverTheLanes) {
  for (int set = 0; set < 16; ++set) {
    Float4 x = {};
    for (int k = 0; k < 4; ++k) x[k] = (set >> k) & 1 ? 1.0f : -1.0f;
    const Int4 c = x > 0.0f;
    bool all = true, any = false;
    for (int k = 0; k < 4; ++k) {
      all = all && x[k] > 0.0f;
      any = any || x[k] > 0.0f;
    }
    EXPECT_EQ(plat::all_lanes(c), all) << "lanes " << set;
    EXPECT_EQ(plat::any_lane(c), any) << "lanes " << set;
    std::uint64_t h[2];
    plat::lane_halves(c, h);
    const auto lanes_of = [](std::uint64_t half) { return (half & 0xffffffffu ? 1 : 0) | (half >> 32 ? 2 : 0); };
    EXPECT_EQ(lanes_of(h[0]) | lanes_of(h[1]) << 2, set) << "lanes " << set;
  }
  // A NaN lane compares false, as alone.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(plat::any_lane(Float4{nan, nan, nan, nan} > 0.0f));
  EXPECT_FALSE(plat::all_lanes(Float4{1.0f, 1.0f, nan, 1.0f} > 0.0f));
}

// Lanes 0 and 1 as doubles are the exact conversions of each value alone, NaNs, signed zeros and
// subnormals included.
TEST(FourLanes, TheFirstTwoLanesAsDoublesAreTheirExactConversions) {
  const std::vector<float> v = lane_test_values();
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const plat::Double2 d = plat::low2_to_double(Float4{v[i], v[i + 1], 7.0f, -7.0f});
    for (int k = 0; k < 2; ++k) {
      const double want = static_cast<double>(v[i + static_cast<std::size_t>(k)]);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(d[k]), std::bit_cast<std::uint64_t>(want)) << i << " lane " << k;
    }
  }
}

// Whether some value is not at most a threshold: the walk that stops at the first such value,
// over lists of every length from 0 to 9 with the value (a larger one, a NaN) at every place, or
// none (values equal to it, below it, -0 against +0, subnormals against 0).
TEST(FourLanes, SomeValueNotAtMostAThresholdIsFoundWhereverItLies) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float sub = std::numeric_limits<float>::denorm_min();
  struct Case {
    float t, fill, odd;
  };
  const Case cases[] = {
      {1.0e-12f, 0.0f, 1.0f}, {1.0e-12f, 1.0e-12f, nan}, {0.0f, -0.0f, sub},
      {0.0f, -1.0f, 2.0e-12f}, {-1.0f, -2.0f, -1.0f},   {0.0f, 0.0f, -nan},
  };
  test_support::in_both_fp_modes([&]() {
    for (const Case& c : cases)
      for (int n = 0; n <= 9; ++n)
        for (int at = -1; at < n; ++at) {
          std::vector<float> p(static_cast<std::size_t>(n) + 1, c.fill);
          if (at >= 0) p[static_cast<std::size_t>(at)] = c.odd;
          p[static_cast<std::size_t>(n)] = nan;  // beyond the list: never looked at
          bool plain = false;
          for (int i = 0; i < n && !plain; ++i) plain = !(p[static_cast<std::size_t>(i)] <= c.t);
          EXPECT_EQ(plat::some_not_at_most(p.data(), n, c.t), plain)
              << c.t << " " << c.odd << " n " << n << " at " << at;
        }
  });
}

// The zeros of a short list written in line are std::fill_n's with +0: for 0 to 12 floats over a
// list that holds each of the test values (-0, NaNs, subnormals among them), its first k places
// take the bits of +0 and every place after them keeps its own bits, in both modes.
TEST(FourLanes, ZerosOfAShortListAreTheBlockFillsAndStopAtTheirCount) {
  const std::vector<float> values = lane_test_values();
  test_support::in_both_fp_modes([&]() {
    for (const float v : values)
      for (int k = 0; k <= 12; ++k) {
        std::vector<float> fast(16, v), plain(16, v);
        fast[15] = plain[15] = -0.0f;
        plat::store_zeros(fast.data(), k);
        std::fill_n(plain.data(), k, 0.0f);
        for (std::size_t i = 0; i < fast.size(); ++i)
          EXPECT_EQ(lane_bits_of(fast[i]), lane_bits_of(plain[i])) << v << " k " << k << " at " << i;
      }
  });
}
