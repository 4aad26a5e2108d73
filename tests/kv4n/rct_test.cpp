// The kinetic rate law bit for bit in single precision, the isotherm factors, and the reaction
// step at a fixed-concentration cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_rct.h"
#include "kv4n/kv4n_support.h"

namespace kv = kv4n_module;

namespace {

double rate(double k1, double k2, double c, int ipos = 1, double* out = nullptr) {
  auto& r = kv::kv4n_rct;
  r.RXNK.allocate(1, 2, 0.0);
  r.RXNK(1) = k1;
  r.RXNK(2) = k2;
  double d[3] = {7.0, 7.0, 7.0};
  KV4N_MONOD_RATE(nullptr, nullptr, nullptr, &c, d, ipos);
  if (out) std::copy(d, d + 3, out);
  return d[ipos - 1];
}

}  // namespace

TEST(KineticRate, SinglePrecisionStepsBitForBit) {
  kv::reset_kv4n_module();
  // (k1 C) x (C / (k2 + C)), each part rounded to single precision.
  const float c = 0.1f, k1 = 0.1f, k2 = 1.0f;
  const float expect = -((k1 * c) * (c / (k2 + c)));
  EXPECT_EQ(rate(0.1, 1.0, 0.1), static_cast<double>(expect));
  EXPECT_NE(rate(0.1, 1.0, 0.1), static_cast<double>(-(((k1 * c) * c) / (k2 + c))));
  EXPECT_NE(rate(0.1, 1.0, 0.1), -(0.1 * 0.1 * 0.1 / 1.1));
  EXPECT_NE(rate(0.1, 0.3, 0.7), -0.049);
  EXPECT_EQ(rate(1.0, 1.0, 1.0), -0.5);
  EXPECT_EQ(rate(0.5, 0.0, 2.0), -1.0);
  // No concentration, no rate: a negative zero, and never 0/0.
  EXPECT_EQ(rate(0.2, 1.0, 0.0), 0.0);
  EXPECT_TRUE(std::signbit(rate(0.2, 1.0, 0.0)));
  EXPECT_EQ(rate(0.2, 0.0, 0.0), 0.0);
  // The routine tests no sign: C = -2, k2 = 1 gives d = -1, p = 0.2 x -2 = -0.4, q = -2 / -1 = 2,
  // R = -0.8 and the stored rate +0.8 (each step exact in single precision: multiples of 0.2f).
  EXPECT_EQ(rate(0.2, 1.0, -2.0), static_cast<double>(0.8f));
  // A divisor k2 + C of exactly 0 gives no rate rather than a division by zero.
  EXPECT_EQ(rate(0.2, 1.0, -1.0), 0.0);
  // Only the element asked for changes.
  double d[3];
  rate(1.0, 1.0, 1.0, 2, d);
  EXPECT_EQ(d[0], 7.0);
  EXPECT_EQ(d[1], -0.5);
  EXPECT_EQ(d[2], 7.0);
}

// Starting factors of the three isotherms for bulk density 1.6, porosity 0.25, parameters 0.5
// and 0.8 and a starting concentration of 4: linear 1 + 6.4 x 0.5 = 4.2; Freundlich
// 1 + 6.4 x 0.5 x 0.8 x 4^-0.2; Langmuir 1 + 6.4 x 0.5 x 0.8 / (1 + 0.5 x 4)^2. A cell with no
// concentration keeps the Freundlich factor 1.
TEST(Isotherms, StartingFactorsOfEachIsotherm) {
  struct Case {
    int isorb;
    double expect;
  };
  const Case cases[] = {{1, 4.2}, {2, 1.0 + 2.56 * std::pow(4.0, -0.2)}, {3, 1.0 + 2.56 / 9.0}};
  for (const Case& c : cases) {
    test_support::TestFolder run({}, true);
    kv4n_test::Strip strip;
    strip.delr.assign(4, 10.0f);
    kv4n_test::write_strip(run, strip);
    kv4n_test::Transport t;
    t.btn = kv4n_test::btn_text("F F F T T F F F F F", {1, 1, 1, 1}, {{4.0f, 4.0f, 0.0f, 4.0f}}, 0.25f);
    t.rct = "reactions\n" + std::to_string(c.isorb) + " 0 0 0 0 0\nrhob\n0 1.6\nsorption\n0 0.5\n0 0.8\n";
    kv4n_test::write_transport(run, t);
    ASSERT_EQ(kv4n_test::set_up(), -1) << run.get("qlnk_out_zt");
    EXPECT_NEAR(kv::kv4n_arrays.RFAC(1, 1), c.expect, 1e-6 * c.expect) << c.isorb;
    if (c.isorb == 2) {
      EXPECT_EQ(kv::kv4n_arrays.RFAC(3, 1), 1.0f);
    }
    EXPECT_LE(kv::kv4n_clock.MINRF, kv::kv4n_arrays.RFAC(1, 1));
  }
}

// Nonlinear factors follow the concentration at every transport step, also after the first
// stress period.
TEST(Isotherms, FreundlichFactorsFollowTheConcentration) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(4, 10.0f);
  strip.head_first = strip.head_last = 40.0f;
  strip.days = 3;
  kv4n_test::write_strip(run, strip);
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("F F F T T F F F F F", {1, 1, 1, 1}, {{4.0f, 4.0f, 4.0f, 4.0f}}, 0.25f);
  t.rct = "reactions\n2 10 2 0 0 0\nrhob\n0 1.6\nsorption\n0 0.5\n0 0.8\nrates\n0.2\n1.0\n";
  kv4n_test::write_transport(run, t);
  std::vector<float> factors;
  ASSERT_EQ(kv4n_test::run_days(3, [&](int) { factors.push_back(kv::kv4n_arrays.RFAC(2, 1)); }), -1);
  // Each day's factor is that of the day's starting concentration, which falls by the decay.
  EXPECT_NEAR(factors[0], 1.0 + 2.56 * std::pow(4.0, -0.2), 1e-5);
  EXPECT_GT(factors[1], factors[0]);
  EXPECT_GT(factors[2], factors[1]);
}

// A fixed-concentration cell keeps its nitrate and hands over no denitrification.
TEST(ReactionStep, FixedCellKeepsItsConcentration) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(3, 10.0f);
  strip.head_first = strip.head_last = 40.0f;
  strip.days = 1;
  kv4n_test::write_strip(run, strip);
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("F F F T T F F F F F", {-1, 1, 1}, {{3.0f, 3.0f, 3.0f}}, 0.25f);
  t.rct = "reactions\n0 10 2 0 0 0\nrates\n0.2\n1.0\n";
  kv4n_test::write_transport(run, t);
  ASSERT_EQ(kv4n_test::run_days(1), -1) << run.get("qlnk_out_zt");
  EXPECT_EQ(kv::kv4n_arrays.CONC(1, 1), 3.0f);
  EXPECT_EQ(kv::kv4n_exchange.qlnk_cell_denitrification(1, 1, 1), 0.0f);
  EXPECT_NEAR(kv::kv4n_arrays.CONC(2, 1), 2.55f, 1e-6);
  EXPECT_GT(kv::kv4n_exchange.qlnk_cell_denitrification(2, 1, 1), 0.0f);
}
