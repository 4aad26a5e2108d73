// The memo of recent values gives the bits of the call it stands for, in either floating-point
// mode, whatever it was filled with and in whichever mode: zeros of both signs, NaNs, subnormal
// arguments and results, infinities, two arguments of one slot.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/value_memo.h"
#include "support/fp_mode_guard.h"

namespace {

using plat::memo_exp;
using plat::memo_keeps;
using plat::memo_value;
using plat::ValueMemo;

std::uint32_t memo_test_bits(float x) { return std::bit_cast<std::uint32_t>(x); }
float memo_test_float(std::uint32_t b) { return std::bit_cast<float>(b); }

// Arguments of the exponential: zeros, ordinary values, results near and past the ends of the
// normal range (subnormal in the default mode, zero where subnormals are flushed), overflow,
// infinities, NaNs of both signs, subnormal arguments, and two arguments that share a slot.
std::vector<float> memo_test_arguments() {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> xs = {0.0f,   -0.0f,  1.0f,   -1.0f,  0.5f,    -0.693f, 9.93f,
                           -87.0f, -87.5f, -95.0f, -103.9f, -104.0f, -104.1f, -200.0f, -1.0e30f, 88.7f, 89.0f,
                           inf,    -inf,   std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN(), memo_test_float(0x7FA00001u),
                           1.0e-40f, -1.0e-40f, memo_test_float(1u), std::numeric_limits<float>::min()};
  // The next argument above 1 in the slot of 1.
  std::uint32_t b = memo_test_bits(1.0f) + 1;
  while (ValueMemo::slot(b) != ValueMemo::slot(memo_test_bits(1.0f))) ++b;
  xs.push_back(memo_test_float(b));
  return xs;
}

// Each argument three times in a row and the whole list twice, through one memo.
void expect_memo_exp_bits(ValueMemo& m) {
  const auto xs = memo_test_arguments();
  for (int round = 0; round < 2; ++round)
    for (const float x : xs)
      for (int k = 0; k < 3; ++k) {
        const float plain = std::exp(x);
        EXPECT_EQ(memo_test_bits(memo_exp(m, x)), memo_test_bits(plain)) << "x bits " << std::hex << memo_test_bits(x);
      }
}

TEST(ValueMemo, ExpGivesTheBitsOfTheCallInBothModes) {
  // One memo through both modes, in both orders: what one mode kept, the other reads.
  ValueMemo m;
  test_support::in_both_fp_modes([&] { expect_memo_exp_bits(m); });
  {
    const test_support::DefaultFpMode mode;
    expect_memo_exp_bits(m);
  }
  ValueMemo fresh;
  {
    const test_support::ProgramFpMode mode;
    expect_memo_exp_bits(fresh);
  }
  {
    const test_support::DefaultFpMode mode;
    expect_memo_exp_bits(fresh);
  }
}

TEST(ValueMemo, StartingSlotsHoldNoArgument) {
  // A fresh memo reaches the function for every argument, the two starting keys included.
  for (const std::uint32_t b : {0u, 1u, 0x80000000u, memo_test_bits(1.0f)}) {
    ValueMemo m;
    int calls = 0;
    const float v = memo_value(m, memo_test_float(b), [&](float) {
      ++calls;
      return 7.0f;
    });
    EXPECT_EQ(v, 7.0f) << std::hex << b;
    EXPECT_EQ(calls, 1) << std::hex << b;
  }
}

TEST(ValueMemo, KeepsOnlyValuesTheSameInEveryMode) {
  struct Case {
    std::uint32_t arg;
    float value;
    bool kept;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {memo_test_bits(1.0f), 2.718f, true},
      {memo_test_bits(0.0f), 1.0f, true},
      {memo_test_bits(-0.0f), 1.0f, true},
      {memo_test_bits(-200.0f), 0.0f, false},            // a zero may be a flushed subnormal
      {memo_test_bits(-200.0f), -0.0f, false},
      {memo_test_bits(89.0f), inf, true},                // overflow in every mode
      {memo_test_bits(-90.0f), 1.0e-39f, false},         // subnormal value: zero where flushed
      {memo_test_bits(-90.0f), -1.0e-39f, false},
      {memo_test_bits(1.0e-40f), 1.0f, false},           // subnormal argument: reads as zero where flushed
      {memo_test_bits(-1.0e-40f), 1.0f, false},
      {memo_test_bits(nan), nan, false},                 // NaN argument
      {memo_test_bits(1.0f), nan, false},                // NaN value
      {memo_test_bits(inf), inf, true},
      {memo_test_bits(std::numeric_limits<float>::min()), 1.0f, true},
      {memo_test_bits(1.0f), std::numeric_limits<float>::min(), true},
      {memo_test_bits(1.0f), -inf, true},
  };
  for (const auto& c : cases) EXPECT_EQ(memo_keeps(c.arg, c.value), c.kept) << std::hex << c.arg << " " << c.value;
  // The exponential keeps +0 only below -104, where it is +0 in every mode.
  EXPECT_TRUE(plat::memo_keeps_exp(memo_test_bits(-104.1f), 0.0f));
  EXPECT_TRUE(plat::memo_keeps_exp(memo_test_bits(-inf), 0.0f));
  EXPECT_FALSE(plat::memo_keeps_exp(memo_test_bits(-104.0f), 0.0f));
  EXPECT_FALSE(plat::memo_keeps_exp(memo_test_bits(-95.0f), 0.0f));
  EXPECT_FALSE(plat::memo_keeps_exp(memo_test_bits(-200.0f), -0.0f));
  EXPECT_TRUE(plat::memo_keeps_exp(memo_test_bits(1.0f), 2.718f));
}

}  // namespace
