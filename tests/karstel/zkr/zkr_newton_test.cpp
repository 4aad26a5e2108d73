// Cell terms, residual and Jacobian, the damped update, backtracking, the below-bottom
// adjustment, the dry-cell pass and whole outer iterations of the Newton solver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/karstel_support.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/zkr/zkr_support.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace zb = zkr_solver_block;
namespace upw = upw_property_block;
using karstel_test::RunFolder;

const char* kSimple = "1e-4 1e-3 50 1e-3 1 1 1 SIMPLE\n";

double head(int n) { return gb::HNEW(zb::ACTCELL(n, 3), zb::ACTCELL(n, 2), zb::ACTCELL(n, 1)); }
double& head_ref(int n) { return gb::HNEW(zb::ACTCELL(n, 3), zb::ACTCELL(n, 2), zb::ACTCELL(n, 1)); }

// Residual of numbered variable-head cell n at the current heads, saturations refreshed.
double residual(int n) {
  zkr_test::saturation_update();
  const int k = zb::ACTCELL(n, 1), i = zb::ACTCELL(n, 2), j = zb::ACTCELL(n, 3);
  if (upw::LAYTYP(k) > 0) GWF2ZKR1TERMSUPW(j, i, k);
  else GWF2ZKR1TERMS(j, i, k);
  return GWF2ZKR1CELLRES();
}

TEST(ZkrNewton, SaturationDerivativeMatchesDifferencesOfTheFraction) {
  RunFolder run;
  zkr_test::make_grid(2, 1, 1, 20.0, 20.0, 5.0, 1.0f, true);
  zkr_test::setup_solver("1e-4 1e-3 50 0.1 1 1 1 SIMPLE\n");
  const double w = zb::SMOOTHFRAC, top = 10.0, bot = 0.0;
  for (double h : {0.3, 0.7, 2.0, 5.0, 8.5, 9.3, 9.8}) {
    const double e = 1.0e-6;
    const double fd = (zkr_test::smoothed_fraction(h + e, top, bot, w) - zkr_test::smoothed_fraction(h - e, top, bot, w)) / (2 * e);
    EXPECT_NEAR(GWF2ZKR1DSATDH(h, top, bot, 1), fd, 1.0e-7) << h;
  }
  // Interval edges: x = w in the middle part, x = 1 - w in the upper part, x = 1 flat; a head
  // below the bottom keeps a small positive slope.
  const double v = 1.0 / (1.0 - w);
  EXPECT_DOUBLE_EQ(GWF2ZKR1DSATDH(bot + w * 10.0, top, bot, 1), v / 10.0);
  EXPECT_NEAR(GWF2ZKR1DSATDH(bot + (1.0 - w) * 10.0, top, bot, 1), v * w / (w * 10.0), 1e-12);
  EXPECT_EQ(GWF2ZKR1DSATDH(top, top, bot, 1), 0.0);
  EXPECT_GT(GWF2ZKR1DSATDH(bot - 1.0, top, bot, 1), 0.0);
  // No thickness, or a layer that is not convertible: no derivative.
  EXPECT_EQ(GWF2ZKR1DSATDH(5.0, 3.0, 3.0, 1), 0.0);
  EXPECT_EQ(GWF2ZKR1DSATDH(5.0, 3.0, 4.0, 1), 0.0);
  upw::LAYTYP(1) = 0;
  EXPECT_EQ(GWF2ZKR1DSATDH(5.0, top, bot, 1), 0.0);
}

// The assembled Jacobian against central differences of the residual, on a grid with a
// convertible upper layer, a fixed lower layer, a fixed head and package terms.
TEST(ZkrNewton, JacobianMatchesDifferencesOfTheResidual) {
  RunFolder run;
  zkr_test::make_grid(3, 3, 2, 20.0, 10.0, 15.0, 2.0f, true);
  upw::LAYTYP(2) = 0;
  gb::IBOUND(1, 1, 1) = -1;
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        gb::HNEW(j, i, k) = 10.5 + 0.37 * j + 1.13 * i - 0.71 * k + 0.05 * j * i;
        gb::HCOEF(j, i, k) = -0.01 * (j + i);
        gb::RHSIDE(j, i, k) = 0.2 * k - 0.1 * j;
      }
  zkr_test::setup_solver("1e-4 1e-3 50 0.05 1 1 1 SIMPLE\n");
  zkr_test::saturation_update();
  GWF2ZKR1ASSEMBLE();
  const std::vector<double> amat(zb::AMAT.begin(), zb::AMAT.end()), brhs(zb::BRHS.begin(), zb::BRHS.end());
  auto AMAT = [&](int p) { return amat[static_cast<std::size_t>(p - 1)]; };
  auto BRHS = [&](int n) { return brhs[static_cast<std::size_t>(n - 1)]; };
  const int N = zb::NACT;
  std::vector<double> r0(static_cast<std::size_t>(N + 1));
  for (int n = 1; n <= N; ++n) {
    const int k = zb::ACTCELL(n, 1), i = zb::ACTCELL(n, 2), j = zb::ACTCELL(n, 3);
    if (gb::IBOUND(j, i, k) < 0) {
      EXPECT_EQ(AMAT(zb::IROWST(n)), 1.0);
      EXPECT_EQ(BRHS(n), head(n));
      continue;
    }
    // Right-hand side: the row times the heads, less the residual.
    double row = 0.0;
    for (int p = zb::IROWST(n); p < zb::IROWST(n + 1); ++p) row += AMAT(p) * head(zb::JCOLNUM(p));
    EXPECT_NEAR(BRHS(n), row - residual(n), 1e-9) << n;
    for (int p = zb::IROWST(n); p < zb::IROWST(n + 1); ++p) {
      const int m = zb::JCOLNUM(p);
      if (gb::IBOUND(zb::ACTCELL(m, 3), zb::ACTCELL(m, 2), zb::ACTCELL(m, 1)) < 0) continue;
      const double e = 1.0e-6, h = head(m);
      head_ref(m) = h + e;
      const double rp = residual(n);
      head_ref(m) = h - e;
      const double rm = residual(n);
      head_ref(m) = h;
      EXPECT_NEAR(AMAT(p), (rp - rm) / (2 * e), 1.0e-6 * (1.0 + std::fabs(AMAT(p)))) << n << " " << m;
    }
  }
}

TEST(ZkrNewton, DampedUpdateAndBacktrackingByHand) {
  RunFolder run;
  zkr_test::make_grid(2, 1, 1, 10.0, 10.0, 5.0, 1.0f, false);
  zkr_test::setup_solver("1e-4 1e-3 50 1e-3 1 1 0 SPECIFIED 0.5 0.1 0.0 0.1 1 3 1.0 0.5\n50 2 1 1e-6 5\n");
  zb::HSAVED(1, 1, 1) = 5.0;
  zb::HSAVED(2, 1, 1) = 5.0;
  // First iteration: weight 1, momentum adds 0.1 of the change.
  zb::XSOLN(1) = 7.0;
  zb::XSOLN(2) = 4.0;
  int j = 0, i = 0, k = 0;
  GWF2ZKR1UPDATE(j, i, k, 1);
  const double mom = zb::MOMENTUM;  // 0.1 in single precision
  EXPECT_DOUBLE_EQ(gb::HNEW(1, 1, 1), 5.0 + (1.0 + mom) * 2.0);
  EXPECT_DOUBLE_EQ(gb::HNEW(2, 1, 1), 5.0 - (1.0 + mom) * 1.0);
  EXPECT_DOUBLE_EQ(zb::DHMAX, (1.0 + mom) * 2.0);
  EXPECT_EQ(j, 1);
  // Second: cell 1 reverses (weight halves), cell 2 goes on (weight stays at 1).
  zb::HSAVED(1, 1, 1) = gb::HNEW(1, 1, 1);
  zb::HSAVED(2, 1, 1) = gb::HNEW(2, 1, 1);
  zb::XSOLN(1) = gb::HNEW(1, 1, 1) - 1.0;
  zb::XSOLN(2) = gb::HNEW(2, 1, 1) - 1.0;
  GWF2ZKR1UPDATE(j, i, k, 2);
  EXPECT_DOUBLE_EQ(zb::DBDWT(1), 0.5);
  EXPECT_DOUBLE_EQ(zb::DBDWT(2), 1.0);
  EXPECT_DOUBLE_EQ(zb::XSOLN(1), 0.5 * -1.0 + mom * -1.0);
  EXPECT_DOUBLE_EQ(zb::XSOLN(2), -(1.0 + mom));
  // Backtracks shrink the last change by 0.5, 0.25, ... from the same starting heads.
  const double start1 = zb::HSAVED(1, 1, 1), change1 = zb::XSOLN(1);
  for (int b = 1; b <= 3; ++b) {
    GWF2ZKR1SAVEHEADS();
    GWF2ZKR1BACKTRACK(j, i, k);
    EXPECT_DOUBLE_EQ(gb::HNEW(1, 1, 1), start1 + std::pow(0.5, b) * change1) << b;
  }
}

TEST(ZkrNewton, BacktrackingDecision) {
  struct Case {
    int ibtrk, nbtrk, nbtrkmax, kouter;
    double resnorm, resold, resbtrk;
    int expect;
  };
  const std::vector<Case> cases = {
      {1, 0, 3, 2, 2.0, 1.0, 1.0, 1},   // the solve doubled the norm
      {1, 0, 3, 2, 1.5, 1.0, 1.5 / 1.5, 1},  // exactly the tolerance times the reference
      {1, 0, 3, 2, 1.4, 1.0, 1.0, 0},   // below the tolerance
      {1, 0, 3, 1, 9.0, 1.0, 1.0, 0},   // never in the first outer iteration
      {1, 3, 3, 2, 9.0, 1.0, 1.0, 0},   // backtracks used up
      {0, 0, 3, 2, 9.0, 1.0, 1.0, 0},   // switched off
      {1, 1, 3, 2, 3.0, 2.0, 1.0, 0},   // the last backtrack made it worse
      {1, 1, 3, 2, 1.8, 2.0, 1.0, 1},   // the last backtrack helped, still too large
  };
  for (const Case& c : cases) {
    zb::IBTRK = c.ibtrk;
    zb::NBTRK = c.nbtrk;
    zb::NBTRKMAX = c.nbtrkmax;
    zb::BTRKTOL = 1.5;
    zb::RESNORM = c.resnorm;
    zb::RESNORMOLD = c.resold;
    zb::RESBTRK = c.resbtrk;
    GWF2ZKR1BTRKDECIDE(c.kouter);
    EXPECT_EQ(zb::IBTRKNOW, c.expect) << c.resnorm << " " << c.nbtrk << " " << c.kouter;
  }
  reset_zkr_solver_block();
}

// The below-bottom adjustment finds the base of the active column through the contiguous
// variable-head cells beneath, and keeps the whole change of the update.
TEST(ZkrNewton, BelowBottomAdjustment) {
  struct Case {
    std::vector<int> ibound_below;  // layers 2..5 of column (2,1)
    double new_head;
    bool adjusted;
  };
  const std::vector<Case> cases = {
      {{1, 1, 0, 1}, -25.0, true},    // base is layer 3 (bottom -30): not below it
      {{1, 1, 0, 1}, -31.0, true},    // below layer 3's bottom
      {{0, 1, 1, 1}, -11.0, true},    // layer 2 inactive: the cell's own bottom
      {{1, -1, 1, 1}, -31.0, false},  // a fixed head beneath the active column
      {{1, 1, 1, 1}, -49.0, false},   // above the bottom of the last layer
      {{1, 1, 1, 1}, -51.0, true},
  };
  for (const Case& c : cases) {
    RunFolder run;
    zkr_test::make_grid(3, 1, 5, 0.0, 10.0, -5.0, 1.0f, true);
    zkr_test::setup_solver(kSimple);
    zkr_test::saturation_update();
    upw::SAT_FRACTION.fill(0.0);  // dry surroundings
    for (int k = 2; k <= 5; ++k) gb::IBOUND(2, 1, k) = c.ibound_below[static_cast<std::size_t>(k - 2)];
    const int n = zb::IACTNUM(2, 1, 1);
    int m = 1;
    while (m < 5 && gb::IBOUND(2, 1, m + 1) > 0) ++m;
    const double base = -10.0 * m;
    zb::HSAVED(2, 1, 1) = -5.0;
    gb::HNEW(2, 1, 1) = c.new_head;
    zb::XSOLN(n) = c.new_head + 5.0;
    GWF2ZKR1BOTADJ(n);
    const bool adjusted = c.adjusted && c.new_head < base;
    if (adjusted) {
      EXPECT_DOUBLE_EQ(gb::HNEW(2, 1, 1), (-5.0 + base) * 0.5) << c.new_head;
      EXPECT_DOUBLE_EQ(zb::XSOLN(n), gb::HNEW(2, 1, 1) + 5.0);
    } else {
      EXPECT_EQ(gb::HNEW(2, 1, 1), c.new_head) << c.new_head;
    }
    EXPECT_EQ(zb::HSAVED(2, 1, 1), -5.0);
  }
}

// Known heads stand wherever they are set: a fixed head below the bottom of a dry column, and a
// numbered cell made no-flow holding the no-flow head, keep their heads through the adjustment,
// the update and the backtracking step; a variable-head cell in the same place is adjusted.
TEST(ZkrNewton, BelowBottomAdjustmentLeavesKnownHeads) {
  struct Case {
    int ibound;
    bool adjusted;
  };
  for (const Case& c : std::vector<Case>{{1, true}, {-1, false}, {0, false}}) {
    RunFolder run;
    zkr_test::make_grid(3, 1, 1, 10.0, 10.0, -1.0, 1.0f, true);
    zkr_test::setup_solver(kSimple);
    zkr_test::saturation_update();
    upw::SAT_FRACTION.fill(0.0);  // dry surroundings
    gb::IBOUND(2, 1, 1) = c.ibound;
    const int n = zb::IACTNUM(2, 1, 1);
    zb::HSAVED(2, 1, 1) = -2.0;
    gb::HNEW(2, 1, 1) = -3.0;
    zb::XSOLN(n) = -1.0;
    GWF2ZKR1BOTADJ(n);
    EXPECT_EQ(gb::HNEW(2, 1, 1), c.adjusted ? 0.5 * static_cast<double>(1.0e-6f) : -3.0) << c.ibound;
    EXPECT_EQ(zb::XSOLN(n), c.adjusted ? gb::HNEW(2, 1, 1) + 2.0 : -1.0) << c.ibound;
  }
  // Whole outer iterations: a dry strip between a fixed head at -2 and a no-flow cell at -999.
  RunFolder run;
  zkr_test::make_grid(3, 1, 1, 10.0, 10.0, -1.0, 1.0f, true);
  gb::IBOUND(1, 1, 1) = -1;
  gb::HNEW(1, 1, 1) = -2.0;
  zkr_test::setup_solver("1e-4 1e-3 50 1e-3 1 1 1 SPECIFIED 0.9 0.0 0.0 0.0 1 5 1.0 0.5\n50 2 1 1e-6 5\n");
  gb::IBOUND(3, 1, 1) = 0;
  gb::HNEW(3, 1, 1) = -999.0;
  zb::NOUTIT = 0;
  int conv = 0;
  zkr_test::saturation_update();
  GWF2ZKR1SOLVE(1, conv, 1, 1, 50, 0, 1);
  EXPECT_EQ(gb::HNEW(1, 1, 1), -2.0);
  EXPECT_EQ(gb::HNEW(3, 1, 1), -999.0);
  EXPECT_EQ(gb::HNEW(2, 1, 1), 0.5 * static_cast<double>(1.0e-6f));
  GWF2ZKR1SAVEHEADS();
  int j = 0, i = 0, k = 0;
  GWF2ZKR1BACKTRACK(j, i, k);
  EXPECT_EQ(gb::HNEW(1, 1, 1), -2.0);
  EXPECT_EQ(gb::HNEW(3, 1, 1), -999.0);
}

// One outer-iteration loop as the daily driver runs it, without other packages: the flow
// package's update, then the solve.
int run_step(int mxiter) {
  zb::NOUTIT = 0;
  int iter = 0, conv = 0;
  while (true) {
    ++iter;
    zkr_test::saturation_update();
    GWF2ZKR1SOLVE(iter, conv, 1, 1, mxiter, 0, 1);
    if (conv == 1 || zb::NOUTIT >= mxiter) break;
  }
  return conv;
}

TEST(ZkrNewton, ConfinedRowBetweenFixedHeadsIsLinear) {
  for (const char* solver : {"1e-6 1e-6 20 1e-3 1 1 1 MODERATE\n",
                             "1e-6 1e-6 20 1e-3 2 1 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n0 1 1 5 1 0.0 0 1e-3 1e-9 100\n"}) {
    RunFolder run;
    zkr_test::make_grid(11, 1, 1, 10.0, 10.0, 5.0, 1.0f, false);
    gb::IBOUND(1, 1, 1) = gb::IBOUND(11, 1, 1) = -1;
    gb::HNEW(1, 1, 1) = 10.0;
    gb::HNEW(11, 1, 1) = 0.0;
    const int mxiter = zkr_test::setup_solver(solver);
    EXPECT_EQ(run_step(mxiter), 1) << solver;
    for (int j = 1; j <= 11; ++j) EXPECT_NEAR(gb::HNEW(j, 1, 1), 10.0 - (j - 1), 1e-5) << solver << j;
    const std::string lst = zkr_test::listing();
    EXPECT_NE(lst.find("       ZKR REQUIRED "), std::string::npos) << lst;
    EXPECT_NE(lst.find("  Residual-Control   Outer-Iter.   Inner-Iter.    "), std::string::npos) << lst;
  }
}

// Unconfined flow in a strip between two fixed heads: with the saturated thickness taken from
// the upstream cell the heads approach the Dupuit parabola h^2 = h1^2 - (h1^2 - h2^2) x / L.
TEST(ZkrNewton, UnconfinedStripApproachesDupuit) {
  std::vector<std::vector<double>> heads;
  for (const char* solver :
       {"1e-7 1e-6 100 1e-4 1 1 1 COMPLEX\n",
        "1e-7 1e-6 100 1e-4 2 1 1 SPECIFIED 0.9 0.0001 0.0 0.0 0\n2 1 2 7 1 0.0 1 1e-6 1e-10 200\n"}) {
    RunFolder run;
    const int nc = 41;
    zkr_test::make_grid(nc, 1, 1, 20.0, 20.0, 8.0, 1.0f, true);
    gb::IBOUND(1, 1, 1) = gb::IBOUND(nc, 1, 1) = -1;
    gb::HNEW(1, 1, 1) = 10.0;
    gb::HNEW(nc, 1, 1) = 2.0;
    const int mxiter = zkr_test::setup_solver(solver);
    EXPECT_EQ(run_step(mxiter), 1) << solver;
    std::vector<double> h;
    for (int j = 1; j <= nc; ++j) {
      const double x = (j - 1.0) / (nc - 1.0);
      const double dupuit = std::sqrt(100.0 - 96.0 * x);
      EXPECT_NEAR(gb::HNEW(j, 1, 1), dupuit, 0.15) << solver << " column " << j;
      h.push_back(gb::HNEW(j, 1, 1));
    }
    heads.push_back(h);
  }
  for (std::size_t j = 0; j < heads[0].size(); ++j) EXPECT_NEAR(heads[0][j], heads[1][j], 1e-5) << j;
}

// A model at rest: the first iteration solves from an exact start and changes nothing.
TEST(ZkrNewton, ModelAtRestKeepsItsHeads) {
  for (const char* solver : {"1e-6 1e-6 20 1e-3 1 0 1 SIMPLE\n", "1e-6 1e-6 20 1e-3 2 0 1 SIMPLE\n",
                             "1e-6 1e-6 20 1e-3 2 0 1 COMPLEX\n",
                             "1e-6 1e-6 20 1e-3 2 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n0 0 1 5 0 0.0 0 1e-3 1e-9 10\n"}) {
    RunFolder run;
    zkr_test::make_grid(4, 3, 2, 20.0, 10.0, 7.0, 1.0f, false);
    const int mxiter = zkr_test::setup_solver(solver);
    EXPECT_EQ(run_step(mxiter), 1) << solver;
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(gb::HNEW(j, i, k), 7.0) << solver;
  }
}

// A numbered cell that a package has made no-flow is a known head: identity row, and its
// neighbours have no entry toward it.
TEST(ZkrNewton, NumberedCellMadeNoFlowIsAKnownHead) {
  RunFolder run;
  zkr_test::make_grid(3, 3, 1, 20.0, 20.0, 9.0, 1.0f, true);
  zkr_test::setup_solver(kSimple);
  gb::IBOUND(2, 2, 1) = 0;
  gb::HNEW(2, 2, 1) = -999.0;
  gb::HNEW(2, 1, 1) = 9.5;
  zkr_test::saturation_update();
  GWF2ZKR1ASSEMBLE();
  const int c = zb::IACTNUM(2, 2, 1);
  EXPECT_EQ(zb::AMAT(zb::IROWST(c)), 1.0);
  EXPECT_EQ(zb::BRHS(c), -999.0);
  // The neighbour's own derivative has no term toward the no-flow cell.
  const int n2 = zb::IACTNUM(2, 1, 1);
  const double diag = zb::AMAT(zb::IROWST(n2));
  gb::HNEW(2, 1, 1) = 9.5 + 1e-6;
  const double rp = residual(n2);
  gb::HNEW(2, 1, 1) = 9.5 - 1e-6;
  const double rm = residual(n2);
  gb::HNEW(2, 1, 1) = 9.5;
  EXPECT_NEAR(diag, (rp - rm) / 2e-6, 1e-6);
  zkr_test::saturation_update();
  GWF2ZKR1ASSEMBLE();
  for (int n = 1; n <= zb::NACT; ++n)
    for (int p = zb::IROWST(n) + 1; p < zb::IROWST(n + 1); ++p) {
      if (zb::JCOLNUM(p) == c || n == c) {
        EXPECT_EQ(zb::AMAT(p), 0.0) << n;
      }
    }
  // Its own balance leaves the norm; its head enters no other cell's.
  gb::HNEW(2, 1, 1) = 9.0;
  zkr_test::saturation_update();
  int j = 0, i = 0, k = 0;
  EXPECT_EQ(GWF2ZKR1RESNORM(j, i, k), 0.0);
}

// A cell made a fixed head after set-up has no number: it is a known head whose flow enters its
// neighbours' balances. A variable-head cell whose head equals the no-flow head keeps its residual.
TEST(ZkrNewton, UnnumberedFixedHeadAndNoFlowHeadValue) {
  RunFolder run;
  zkr_test::make_grid(3, 1, 1, 20.0, 20.0, 9.0, 1.0f, true);
  gb::IBOUND(3, 1, 1) = 0;
  gb::HNOFLO = 9.0f;
  zkr_test::setup_solver(kSimple);
  EXPECT_EQ(zb::NACT, 2);
  gb::IBOUND(3, 1, 1) = -1;
  gb::HNEW(3, 1, 1) = 12.0;
  zkr_test::saturation_update();
  const int n = zb::IACTNUM(2, 1, 1);
  const double r = residual(n);
  // The flow from the higher known head, over the known cell's saturated thickness.
  const double s = zkr_test::smoothed_fraction(12.0, 20.0, 0.0, zb::SMOOTHFRAC);
  EXPECT_NEAR(r, 1.0 * 20.0 * s * (12.0 - 9.0), 1e-9);
  int j = 0, i = 0, k = 0;
  EXPECT_NEAR(GWF2ZKR1RESNORM(j, i, k), std::fabs(r), 1e-9);
  EXPECT_EQ(j, 2);
  zkr_test::saturation_update();
  GWF2ZKR1ASSEMBLE();
  EXPECT_EQ(zb::IROWST(zb::NACT + 1) - 1, zb::NNZ);
}

TEST(ZkrNewton, StepEndKeepsFinalHeadsAndTheDryHeadOnlyForOutput) {
  RunFolder run;
  zkr_test::make_grid(3, 1, 1, 10.0, 10.0, 5.0, 1.0f, true);
  gb::HDRYVAL = -888.0f;
  gb::LAYTRANHD(1) = 1;
  zkr_test::setup_solver(kSimple);
  upw::DRY_HEAD_SWITCH = 1;
  gb::HNEW(1, 1, 1) = 0.001;  // 0.001 above the bottom: nearly dry
  gb::HNEW(2, 1, 1) = 0.0021;
  gb::HNEW(3, 1, 1) = 6.5;
  GWF2ZKR1DRYHEAD();
  EXPECT_EQ(gb::HNEW(1, 1, 1), -888.0);
  EXPECT_EQ(gb::HNEW(2, 1, 1), 0.0021);
  EXPECT_EQ(zb::HSAVED(1, 1, 1), 0.001);
  EXPECT_EQ(zb::HSAVED(3, 1, 1), 6.5);
  GWF2ZKR1RESTOREHEADS();
  EXPECT_EQ(gb::HNEW(1, 1, 1), 0.001);
  // Without the flow package's switch the pass changes no head.
  upw::DRY_HEAD_SWITCH = 0;
  GWF2ZKR1DRYHEAD();
  EXPECT_EQ(gb::HNEW(1, 1, 1), 0.001);
}

// Convergence tests: before solving equality passes; after the update it must be strict.
TEST(ZkrNewton, ConvergenceEdges) {
  RunFolder run;
  zkr_test::make_grid(3, 1, 1, 10.0, 10.0, 5.0, 1.0f, false);
  gb::IBOUND(1, 1, 1) = -1;
  zkr_test::setup_solver("1e-3 1e-2 30 1e-4 1 1 1 SIMPLE\n");
  gb::HNEW(1, 1, 1) = 5.0;
  gb::HNEW(2, 1, 1) = 5.0;
  gb::HNEW(3, 1, 1) = 5.0;
  gb::RHSIDE(2, 1, 1) = -zb::FLOWTOL;  // residual exactly FLOWTOL at cell 2
  zb::DHMAXOLD = zb::HEADCRIT;
  int conv = 0;
  zb::NOUTIT = 0;
  zkr_test::saturation_update();
  GWF2ZKR1SOLVE(2, conv, 1, 1, 30, 0, 1);
  EXPECT_EQ(conv, 1);
  EXPECT_EQ(zb::NOUTIT, 0);
  zkr_test::saturation_update();
  GWF2ZKR1SOLVE(1, conv, 1, 1, 30, 0, 1);
  EXPECT_EQ(conv, 0);  // the first outer iteration always solves; RESNORM is not below FLOWTOL
  EXPECT_EQ(zb::NOUTIT, 1);
  for (int p = 1; p <= zb::NNZ; ++p) EXPECT_EQ(zb::AMAT(p), 0.0);  // rows cleared for the next iteration
}

}  // namespace
