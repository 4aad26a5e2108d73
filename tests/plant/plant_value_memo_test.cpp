// Plant and runoff steps' curves and factors through the memo of recent values give the bits of
// their plain forms, in either floating-point mode, the memo filled in one mode and read in the other.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "plant/plant_support.h"
#include "plant/residue_decomp.h"
#include "platform/numeric_routines.h"
#include "platform/value_memo.h"
#include "support/fp_mode_guard.h"

namespace {

using plat::memo_value;
using plat::ValueMemo;

std::uint32_t plant_memo_bits(float x) { return std::bit_cast<std::uint32_t>(x); }

TEST(PlantValueMemo, CurveThroughTheMemoMatchesThePlainCurve) {
  // The S-curve x / (x + e^(c1 - c2 x)) with its exponential through a memo, over stages,
  // coefficients and the edge states, every case twice.
  struct Case {
    float x, c1, c2;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{0.0f, 5.0f, 10.0f},  {-0.0f, 5.0f, 10.0f}, {0.5f, 5.0f, 10.0f}, {1.0f, 5.0f, 10.0f},
                        {0.3f, 9.9f, 30.0f},  {2.0f, -3.0f, 0.5f},  {0.5f, 200.0f, 1.0f}, {0.5f, -200.0f, 1.0f},
                        {nan, 5.0f, 10.0f},   {0.5f, nan, 10.0f},   {1.0e-40f, 5.0f, 10.0f}, {-1.0f, 0.0f, 0.0f}};
  test_support::in_both_fp_modes([&] {
    ValueMemo m;
    for (int round = 0; round < 2; ++round)
      for (const auto& c : cases)
        EXPECT_EQ(plant_memo_bits(plant_support::scurve(m, c.x, c.c1, c.c2)),
                  plant_memo_bits(plant_support::scurve(c.x, c.c1, c.c2)))
            << c.x << " " << c.c1 << " " << c.c2;
  });
}

TEST(PlantValueMemo, DecompositionTemperatureFactorKeptInOneModeServesTheOther) {
  // The factor max(0.1, 0.9 t / (t + e^(9.93 - 0.312 t)) + 0.1) through one memo filled in the
  // program's mode and read in the default one and back: frozen, cool, warm and very hot layers,
  // zeros, arguments whose products are subnormal, a subnormal argument, a NaN and infinities.
  const float inf = std::numeric_limits<float>::infinity();
  const float ts[] = {-5.0f, -0.0f, 0.0f, 1.0e-40f, std::numeric_limits<float>::min(), 1.5e-38f, 0.5f, 4.0f,
                      12.5f, 25.0f, 35.0f, 60.0f, 400.0f, 1.0e30f, inf, -inf,
                      std::numeric_limits<float>::quiet_NaN()};
  ValueMemo m;
  for (int round = 0; round < 2; ++round) {
    test_support::in_both_fp_modes([&] {
      for (const float t : ts)
        EXPECT_EQ(plant_memo_bits(memo_value(m, t, decomp_temp_factor)), plant_memo_bits(decomp_temp_factor(t))) << t;
    });
    const test_support::DefaultFpMode mode;
    for (const float t : ts)
      EXPECT_EQ(plant_memo_bits(memo_value(m, t, decomp_temp_factor)), plant_memo_bits(decomp_temp_factor(t))) << t;
  }
}

TEST(PlantValueMemo, OxygenSaturationOfWaterTemperatureKeptInOneModeServesTheOther) {
  // The runoff's water temperature max(0.1, 5 + 0.75 tave) over cold, mild and hot days and the
  // edges (a NaN or infinite air temperature), through one memo across both modes.
  const float inf = std::numeric_limits<float>::infinity();
  const float taves[] = {-40.0f, -6.5f, -6.0f, 0.0f, -0.0f, 3.3f, 12.0f, 25.5f, 40.0f, 1.0e30f, inf, -inf,
                         std::numeric_limits<float>::quiet_NaN()};
  ValueMemo m;
  for (int round = 0; round < 2; ++round) {
    test_support::in_both_fp_modes([&] {
      for (const float tave : taves) {
        const float t = channel_water_temp(tave);
        EXPECT_EQ(plant_memo_bits(memo_value(m, t, oxygen_saturation)), plant_memo_bits(oxygen_saturation(t))) << tave;
      }
    });
    const test_support::DefaultFpMode mode;
    for (const float tave : taves) {
      const float t = channel_water_temp(tave);
      EXPECT_EQ(plant_memo_bits(memo_value(m, t, oxygen_saturation)), plant_memo_bits(oxygen_saturation(t))) << tave;
    }
  }
}

}  // namespace
