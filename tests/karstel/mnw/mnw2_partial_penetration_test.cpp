// Partial penetration of version-2 multi-node wells: the Bessel polynomials, the Stehfest weights,
// the line source against the Theis well function, and the head loss of a centred screen.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "karstel/karstel_support.h"
#include "karstel/mnw/gwf2mnw27.h"

using karstel_test::RunFolder;
namespace mw = mnw2_well_data;

TEST(Mnw2PartialPenetration, BesselPolynomialsAgainstTabulatedValues) {
  struct Case {
    double x, i0, i1, k0, k1;
  };
  // Values of the modified Bessel functions as tabulated to eight figures.
  const std::vector<Case> cases = {
      {0.5, 1.0634834, 0.2578943, 0.9244191, 1.6564411},
      {1.0, 1.2660659, 0.5651591, 0.4210244, 0.6019072},
      {2.0, 2.2795853, 1.5906369, 0.1138939, 0.1398659},
      {5.0, 27.239872, 24.335642, 0.0036911, 0.0040446},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MNW2_BESSEL_I0(c.x), c.i0, 2e-7 * c.i0) << c.x;
    EXPECT_NEAR(MNW2_BESSEL_I1(c.x), c.i1, 2e-7 * c.i1) << c.x;
    EXPECT_NEAR(MNW2_BESSEL_K0(c.x), c.k0, 1e-4 * c.k0 + 1e-7) << c.x;
    EXPECT_NEAR(MNW2_BESSEL_K1(c.x), c.k1, 1e-4 * c.k1 + 1e-7) << c.x;
  }
  EXPECT_NEAR(MNW2_BESSEL_I1(-1.0), -0.5651591, 1e-7);
}

TEST(Mnw2PartialPenetration, StehfestWeightsAndTheisLineSource) {
  const std::vector<double> V = MNW2_STEHFEST_WEIGHTS(8);
  const double expected[] = {-1.0 / 3.0, 145.0 / 3.0, -906.0, 16394.0 / 3.0, -43130.0 / 3.0, 18730.0, -35840.0 / 3.0,
                             8960.0 / 3.0};
  for (int i = 1; i <= 8; ++i) EXPECT_NEAR(V[i], expected[i - 1], 1e-9 * std::abs(expected[i - 1])) << i;
  EXPECT_NEAR(std::accumulate(V.begin() + 1, V.end(), 0.0), 0.0, 1e-9);
  // The line source at the well radius is the Theis well function W(1 / (4 tD)).
  for (double tD : {10.0, 100.0, 1.0e4}) {
    const double u = 1.0 / (4.0 * tD);
    double w = -0.5772156649 - std::log(u), term = 1.0;
    for (int k = 1; k <= 20; ++k) {
      term *= -u / k;
      w -= term / k;
    }
    EXPECT_NEAR(MNW2_LINE_SOURCE_DRAWDOWN(tD), w, 0.01 * w) << tD;
  }
}

TEST(Mnw2PartialPenetration, CentredScreenLoss) {
  RunFolder run;
  mw::NODEVAR.allocate(1, 34, 1, 4, 0.0);
  // Cell 10 thick of T = 100 (K = 10); node rate -500 (pumping).
  auto loss = [](int n, double f, double kz, double qn, int laytranhd, double& st, double& sb, int& status) {
    mw::NODEVAR(16, n) = 100.0;
    mw::NODEVAR(17, n) = 100.0;
    mw::NODEVAR(33, n) = kz;
    mw::NODEVAR(4, n) = qn;
    mw::NODEVAR(20, n) = 1.0e30;
    return MNW2_PP_HEADLOSS(n, 10.0, 0.0, f, 0.1, false, 0.0, 0.0, 0.0, false, laytranhd, st, sb, status);
  };
  double st = 0.0, sb = 0.0;
  int status = 9;
  const double half = loss(1, 0.5, 10.0, -500.0, 0, st, sb, status);
  EXPECT_DOUBLE_EQ(st, 7.5);
  EXPECT_DOUBLE_EQ(sb, 2.5);
  EXPECT_EQ(mw::NODEVAR(20, 1), 7.5);
  EXPECT_EQ(status, 1);
  // The late-time difference of the two drawdowns, from the series of the finite-radius well at
  // p -> 0 (Hantush's steady partial-penetration term): with dD = 0.25, lD = 0.75, beta_w = 1e-4,
  // 2 E / (lD - dD) = 5.2190364 over the terms n = 2, 6, ..., 22 that precede the series' stop at
  // n = 25 (the odd and fourth terms of a centred screen are zero), times 500 / (4 pi 10 10).
  // K0 and K1 were integrated numerically for the reference value.
  EXPECT_NEAR(half, 2.0765886, 2e-4);
  // Pumping through half the thickness costs extra head; a shorter screen or a vertically tighter
  // aquifer costs more.
  EXPECT_GT(half, 0.0);
  const double quarter = loss(2, 0.25, 10.0, -500.0, 0, st, sb, status);
  EXPECT_GT(quarter, half);
  const double tight = loss(3, 0.5, 1.0, -500.0, 0, st, sb, status);
  EXPECT_GT(tight, half);
  // The loss scales with the rate and changes sign for injection.
  const double inject = loss(4, 0.5, 10.0, 250.0, 0, st, sb, status);
  EXPECT_NEAR(inject, -0.5 * half, 1e-9 * half);
  // A node without a rate never finds a significant loss.
  EXPECT_DOUBLE_EQ(loss(1, 0.5, 10.0, 0.0, 0, st, sb, status), 0.0);
  EXPECT_EQ(status, 0);
  // A layer of head-dependent thickness: the screen stands on the cell bottom and keeps its place.
  loss(1, 0.5, 10.0, -500.0, 1, st, sb, status);
  EXPECT_DOUBLE_EQ(sb, 0.0);
  EXPECT_DOUBLE_EQ(st, 5.0);
  MNW2_PP_HEADLOSS(1, 8.0, 0.0, 0.5, 0.1, false, 0.0, 0.0, 0.0, false, 1, st, sb, status);
  EXPECT_DOUBLE_EQ(st, 5.0);
}
