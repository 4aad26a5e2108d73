// The soil water's settling after the day's movement checks a water for supersaturation and
// solves it with the conditional products that check formed. Over a table of waters, edge values
// included, the check's products and verdict, and the solve, are compared bit for bit (NaN with
// NaN) with the work record's plain solve and with the side-by-side solve of one water; the
// layer's water that the check reads, formed four ions at a time, with its one-by-one form.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "constituents/salt_equilibrium.h"
#include "constituents/salt_layer_ions.h"
#include "constituents/salt_module.h"
#include "control/module_reset.h"
#include "support/fp_mode_guard.h"

namespace {

using salt_module::salt_eq;

constexpr double settle_fast_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double settle_fast_inf = std::numeric_limits<double>::infinity();

bool settle_fast_same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct SettleFastWater {
  double ion[8];
  double mineral[5];
};

// Waters of field soils (gypsum, calcite, halite near and beyond saturation), then waters whose
// ions and minerals are drawn from edge values: zeros of both signs, subnormals, strengths
// about 0.1 and 5, huge, infinite, negative and NaN molarities.
std::vector<SettleFastWater> settle_fast_waters() {
  std::vector<SettleFastWater> w = {
      {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0, 0.0}},
      {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {0.01, 0.0, 0.0, 0.0, 0.0}},
      {{0.016, 0.016, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.05, 0.0, 0.0}},
      {{0.012, 0.015, 0.002, 0.01, 0.001, 0.01, 1e-5, 0.004}, {0.002, 0.0, 0.03, 0.0, 0.0}},
      {{0.03, 0.02, 0.01, 0.05, 0.002, 0.05, 2e-4, 0.006}, {0.01, 0.001, 0.1, 0.0, 0.0}},
      {{0.1, 0.05, 0.05, 6.5, 0.01, 6.4, 1e-3, 0.01}, {0.0, 0.0, 0.0, 0.0, 2.0}},
      {{1e-4, 3e-4, 1e-4, 1e-4, 1e-5, 1e-4, 1e-6, 1e-4}, {0.0, 0.0, 0.0, 0.0, 0.0}},
  };
  const double edge[] = {0.0,    -0.0,  4.9e-324, 1e-310, 1e-12, 1e-6,  1e-3, 0.0125, 0.025,
                         0.05,   0.2,   1.0,      2.5,    6.0,   1e150, 1e300, settle_fast_inf,
                         -1e-3,  -settle_fast_inf, settle_fast_nan};
  constexpr int edges = sizeof edge / sizeof edge[0];
  std::mt19937 gen(20261231);
  std::uniform_int_distribution<int> pick(0, edges - 1), zero_or(0, 2);
  for (int n = 0; n < 4000; ++n) {
    SettleFastWater x{};
    for (double& v : x.ion) v = zero_or(gen) == 0 ? 0.0 : edge[pick(gen)];
    for (double& v : x.mineral) v = zero_or(gen) == 0 ? 0.0 : edge[pick(gen)];
    w.push_back(x);
  }
  return w;
}

// Every water of the table with the solubility products ksp.
void settle_fast_check_all(const double ksp[5], bool guarded) {
  int supersaturated = 0;
  for (const SettleFastWater& x : settle_fast_waters()) {
    std::string what = "water";
    for (double v : x.ion) what += " " + std::to_string(v);
    SCOPED_TRACE(what);
    // The plain solve on the work record forms the conditional products of the water.
    reset_all_modules();
    salt_eq = {};
    for (int i = 0; i < 8; ++i) salt_eq.ion[i] = x.ion[i];
    for (int m = 0; m < 5; ++m) salt_eq.mineral[m] = x.mineral[m];
    salt_equilibrium_solve(ksp, guarded);
    const auto plain = salt_eq;

    double kp[5];
    const bool fast = salt_water_supersaturated(x.ion, ksp, guarded, kp);
    EXPECT_EQ(fast, salt_water_supersaturated(x.ion, ksp, guarded));
    for (int m = 0; m < 5; ++m) EXPECT_TRUE(settle_fast_same(kp[m], plain.kprime[m])) << "product " << m;
    const bool plain_check = x.ion[1] * x.ion[6] > plain.kprime[0] || x.ion[2] * x.ion[6] > plain.kprime[1] ||
                             x.ion[1] * x.ion[0] > plain.kprime[2] || x.ion[2] * x.ion[0] > plain.kprime[3] ||
                             x.ion[3] * x.ion[5] > plain.kprime[4];
    EXPECT_EQ(fast, plain_check);
    if (!fast) continue;
    ++supersaturated;

    SALT_EQ_WATER a{}, b{};
    for (int i = 0; i < 8; ++i) a.ion[i] = b.ion[i] = x.ion[i];
    for (int m = 0; m < 5; ++m) a.mineral[m] = b.mineral[m] = x.mineral[m];
    salt_equilibrium_solve_supersaturated(a, kp);
    salt_equilibrium_solve_waters(&b, 1, ksp, guarded);
    for (int i = 0; i < 8; ++i) {
      EXPECT_TRUE(settle_fast_same(a.ion[i], b.ion[i])) << "ion " << i;
      EXPECT_TRUE(settle_fast_same(a.ion[i], plain.ion[i])) << "ion " << i;
      EXPECT_TRUE(settle_fast_same(a.conc_eq[i], b.conc_eq[i])) << "concentration " << i;
      EXPECT_TRUE(settle_fast_same(a.conc_eq[i], plain.conc_eq[i])) << "concentration " << i;
    }
    for (int m = 0; m < 5; ++m) {
      EXPECT_TRUE(settle_fast_same(a.mineral[m], b.mineral[m])) << "mineral " << m;
      EXPECT_TRUE(settle_fast_same(a.mineral[m], plain.mineral[m])) << "mineral " << m;
    }
  }
  // The table reaches the solve often enough to prove it.
  EXPECT_GT(supersaturated, 500);
}

}  // namespace

TEST(SaltSettleFast, CheckAndSolveOfTheSoilWaterMatchThePlainSolve) {
  test_support::in_both_fp_modes([] { settle_fast_check_all(salt_module::salt_ksp_soil, true); });
}

TEST(SaltSettleFast, CheckAndSolveMatchThePlainSolveForOtherProducts) {
  const double other[5] = {1e-8, 0.0, 2.5e-5, 0.01, 40.0};
  test_support::in_both_fp_modes([&] {
    settle_fast_check_all(other, true);
    settle_fast_check_all(other, false);
  });
}

namespace {

bool settle_fast_same_float(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Layers' ions (kg/ha), areas and waters, edge values included, through salt_layer_water and
// through the one-by-one form: molarities salt_mol_from_mg(max(kg, 0) x a x 1000 / v) and the
// masses, concentrations and sum that salt_layer_ions::ions_before leaves.
void settle_fast_layer_water_all() {
  const float edge[] = {0.0f,   -0.0f,  1e-45f, -1e-45f, 1e-39f, -1e-39f, 1e-30f, 1e-6f,
                        0.37f,  12.5f,  480.0f, 3.2e4f,  1e30f,  3e38f,   -2.5f,  -3e38f,
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()};
  const float areas[] = {1.0f, 0.25f, 37.5f, 1e-30f, 1e-40f, 1e30f, std::numeric_limits<float>::infinity()};
  const float waters[] = {1.0f, 850.0f, 1e-30f, 1e-40f, 1e6f, 3e38f, std::numeric_limits<float>::infinity()};
  constexpr int edges = sizeof edge / sizeof edge[0];
  std::mt19937 gen(31122026);
  std::uniform_int_distribution<int> pick(0, edges - 1);
  for (const float a : areas)
    for (const float v : waters)
      for (int n = 0; n < 300; ++n) {
        float salt[8];
        for (float& s : salt) s = edge[pick(gen)];
        float kg[8], ka[8], c[8];
        double ion[8];
        salt_layer_water(salt, a, v, kg, ka, c, ion);
        float plain_salt[8], plain_conc[8], plain_sum = 0.0f, sum = 0.0f;
        for (int i = 0; i < 8; ++i) plain_salt[i] = salt[i];
        salt_layer_ions::ions_before(plain_salt, plain_conc, a, v, plain_sum);
        for (int i = 0; i < 8; ++i) {
          SCOPED_TRACE("ion " + std::to_string(i) + " of " + std::to_string(salt[i]) + " kg/ha, a " +
                       std::to_string(a) + ", v " + std::to_string(v));
          EXPECT_TRUE(settle_fast_same(ion[i], salt_mol_from_mg(i + 1, std::max(salt[i], 0.0f) * a * 1000.0f / v)));
          EXPECT_TRUE(settle_fast_same_float(kg[i], plain_salt[i]));
          EXPECT_TRUE(settle_fast_same_float(c[i], plain_conc[i]));
          sum += ka[i];
        }
        EXPECT_TRUE(settle_fast_same_float(sum, plain_sum));
      }
}

}  // namespace

TEST(SaltSettleFast, LayerWaterMatchesTheOneByOneForm) { test_support::in_both_fp_modes(settle_fast_layer_water_all); }
