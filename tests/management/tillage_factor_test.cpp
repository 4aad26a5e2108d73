#include <gtest/gtest.h>

#include <cmath>

#include "hru/soil_module.h"
#include "management/tillage_factor.h"
#include "management_support.h"

namespace {

class TillageFactor : public mgt_test::ProjectDir {
 protected:
  // HRU 1: layers 100, 300 and 600 mm deep.
  void profile(float clay) {
    auto& s = soil_module::soil;
    s.allocate(0, 1);
    s(1).nly = 3;
    s(1).phys.allocate(1, 3);
    s(1).ly.allocate(1, 3);
    const float z[] = {100.0f, 300.0f, 600.0f};
    for (int i = 1; i <= 3; ++i) {
      s(1).phys(i).z = z[i - 1];
      s(1).phys(i).thick = z[i - 1] - (i > 1 ? z[i - 2] : 0.0f);
      s(1).phys(i).clay = clay;
    }
  }
  float fac(int i) const { return soil_module::soil(1).ly(i).till_fac; }
};

// Hand values: a first tillage of an untouched layer with efficiency g gives
// fmax g / (g + exp(1 - 2 g)); fmax = 3 + 5 exp(-5.5 clay / 100).
TEST_F(TillageFactor, FirstTillageByDepthAndClay) {
  struct Case {
    float clay, emix, depth;
    float f1, f2, f3;
  } cases[] = {
      // 0 % clay: fmax 8; depth at the first layer's bottom: layer 1 fully, nothing below.
      {0.0f, 1.0f, 100.0f, 8.0f / (1.0f + std::exp(-1.0f)), 0.0f, 0.0f},
      // depth 50 mm inside layer 1: half the efficiency.
      {0.0f, 1.0f, 50.0f, 8.0f * 0.5f / (0.5f + std::exp(0.0f)), 0.0f, 0.0f},
      // depth 200 mm: layer 1 fully, layer 2 half.
      {0.0f, 1.0f, 200.0f, 8.0f / (1.0f + std::exp(-1.0f)), 8.0f * 0.5f / (0.5f + 1.0f), 0.0f},
      // 100 % clay: fmax 3 + 5 exp(-5.5).
      {100.0f, 1.0f, 100.0f, (3.0f + 5.0f * std::exp(-5.5f)) / (1.0f + std::exp(-1.0f)), 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    profile(c.clay);
    tillage_layer_factor(1, 0.0f, c.emix, c.depth);
    EXPECT_NEAR(fac(1), c.f1, 1e-5f) << c.clay << " " << c.depth;
    EXPECT_NEAR(fac(2), c.f2, 1e-5f) << c.clay << " " << c.depth;
    EXPECT_NEAR(fac(3), c.f3, 1e-5f) << c.clay << " " << c.depth;
  }
  EXPECT_NEAR(8.0f / (1.0f + std::exp(-1.0f)) / 8.0f, 0.731f, 1e-3f);
}

TEST_F(TillageFactor, RepeatedTillageRaisesTheFactorBelowItsLargest) {
  profile(20.0f);
  const float fmax = 3.0f + 5.0f * std::exp(-5.5f * 0.2f);
  float last = 0.0f;
  for (int n = 0; n < 5; ++n) {
    tillage_layer_factor(1, 0.0f, 0.8f, 100.0f);
    EXPECT_GT(fac(1), last);
    EXPECT_LT(fac(1), fmax);
    last = fac(1);
  }
}

TEST_F(TillageFactor, BiologicalMixingChangesNothing) {
  profile(20.0f);
  tillage_layer_factor(1, 0.3f, 0.3f, 600.0f);
  tillage_layer_factor(1, 0.5f, 0.2f, 600.0f);
  EXPECT_EQ(fac(1) + fac(2) + fac(3), 0.0f);
}

}  // namespace
