// The kinematic-wave column beneath a stream reach: a square infiltration pulse through a
// Brooks-Corey column, against the front's hand values and the column's water balance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "karstel/sfr/sfr_unsat.h"

namespace {

// One width cell's slots, held by the test.
struct UzColumnSlots {
  std::vector<double> depth, theta, flux, speed;
  std::vector<int> trail, setcnt;
  SfrUzColumn view;
  UzColumnSlots(int capacity, int ntrail)
      : depth(capacity, 0.0), theta(capacity, 0.0), flux(capacity, 0.0), speed(capacity, 0.0),
        trail(capacity, 0), setcnt(capacity, 0) {
    view = {depth.data(), theta.data(), flux.data(), speed.data(), trail.data(), setcnt.data(), capacity, ntrail};
  }
  // Water above residual content per unit area, from the streambed down to the water table.
  double stored(int n, double thtr) const {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += (theta[j] - thtr) * (depth[j] - (j + 1 < n ? depth[j + 1] : 0.0));
    return sum;
  }
};

SfrUzSoil uz_column_soil() {
  SfrUzSoil s;
  s.thtr = 0.1;
  s.thts = 0.4;
  s.eps = 3.5;
  s.kv = 1.0f;
  return s;
}

}  // namespace

// Infiltration 0.1 into a dry column 10 deep: the front carries theta = 0.1 + 0.3 * 0.1^(1/3.5)
// at speed 0.1 / (theta - 0.1) and reaches the water table at 10 * (theta - 0.1) / 0.1 = 15.5385.
// The first step of 10 sends nothing down; the second sends 0.1 * (20 - 15.5385).
TEST(SfrUnsatColumn, WettingFrontArrivesAtHandTime) {
  const SfrUzSoil s = uz_column_soil();
  UzColumnSlots c(10, 1);
  c.depth[0] = 10.0;
  c.theta[0] = s.thtr;
  int n = 1;
  const double theta = 0.1 + 0.3 * std::pow(0.1, 1.0 / 3.5);
  const double arrival = 10.0 * (theta - 0.1) / 0.1;
  ASSERT_NEAR(arrival, 15.5385, 1.0e-4);

  double q0 = 0.1, z = 10.0, vol = -1.0, qn = 0.0;
  SGWF2SFR7UZFLOW(1, q0, z, 10.0, c.view, vol, n, s, qn, 10.0f);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(vol, 0.0);
  EXPECT_NEAR(c.theta[1], theta, 1.0e-12);
  EXPECT_NEAR(c.depth[1], 10.0 * 0.1 / (theta - 0.1), 1.0e-9);
  EXPECT_NEAR(c.stored(n, s.thtr), 1.0, 1.0e-9);  // all the water infiltrated is still held

  SGWF2SFR7UZFLOW(1, q0, z, 10.0, c.view, vol, n, s, qn, 10.0f);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(vol, 0.1 * (20.0 - arrival), 1.0e-9);
  EXPECT_NEAR(c.theta[0], theta, 1.0e-12);
  EXPECT_DOUBLE_EQ(c.depth[0], 10.0);
  EXPECT_DOUBLE_EQ(c.speed[0], 0.0);

  // A steady column passes the flux straight through and is left as it was.
  SGWF2SFR7UZFLOW(1, q0, z, 10.0, c.view, vol, n, s, qn, 10.0f);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(vol, 1.0, 1.0e-12);
}

// The pulse ends after 20: trailing waves drain the column. Every step the water infiltrated
// equals the change of stored water plus the water that reached the water table, within the
// approximation of the drainage by a few trailing waves; at the end the column is nearly empty.
TEST(SfrUnsatColumn, SquarePulseDrainsWithBalance) {
  const SfrUzSoil s = uz_column_soil();
  UzColumnSlots c(40, 5);
  c.depth[0] = 10.0;
  c.theta[0] = s.thtr;
  int n = 1;
  double z = 10.0, qn = 0.0, recharged = 0.0, infiltrated = 0.0;
  for (int step = 1; step <= 60; ++step) {
    double q0 = step <= 2 ? 0.1 : 0.0, vol = 0.0;
    const double before = c.stored(n, s.thtr);
    SGWF2SFR7UZFLOW(1, q0, z, 10.0, c.view, vol, n, s, qn, 10.0f);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 40);
    EXPECT_GE(vol, 0.0);
    infiltrated += q0 * 10.0;
    recharged += vol;
    const double after = c.stored(n, s.thtr);
    EXPECT_NEAR(q0 * 10.0, after - before + vol, 0.02) << "step " << step;
    for (int j = 1; j < n; ++j) EXPECT_LT(c.depth[j], c.depth[j - 1]) << "step " << step;
  }
  EXPECT_DOUBLE_EQ(infiltrated, 2.0);
  EXPECT_NEAR(recharged + c.stored(n, s.thtr), 2.0, 0.02);
  EXPECT_GT(recharged, 1.5);
}

// A falling water table under a wet deepest wave adds a wave at residual content; under a dry
// one it only lengthens the deepest wave. A risen water table releases the flooded water.
TEST(SfrUnsatColumn, WaterTableMoves) {
  const SfrUzSoil s = uz_column_soil();
  UzColumnSlots c(10, 1);
  c.depth[0] = 10.0;
  c.theta[0] = s.thtr;
  int n = 1;
  double q0 = 0.0, z = 12.0, vol = 0.0, qn = 0.0;
  SGWF2SFR7UZFLOW(1, q0, z, 10.0, c.view, vol, n, s, qn, 1.0f);
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(c.depth[0], 12.0);

  // Wet steady column 12 deep at flux 0.1.
  const double theta = 0.1 + 0.3 * std::pow(0.1, 1.0 / 3.5);
  c.theta[0] = theta;
  c.flux[0] = 0.1;
  q0 = 0.1;
  z = 14.0;
  SGWF2SFR7UZFLOW(1, q0, z, 12.0, c.view, vol, n, s, qn, 1.0f);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(c.theta[0], s.thtr);
  EXPECT_DOUBLE_EQ(c.depth[0], 14.0);
  // The old wet water, now a front over the dry layer, moves at 0.1 / (theta - 0.1).
  EXPECT_NEAR(c.depth[1], 12.0 + 0.1 / (theta - 0.1), 1.0e-9);
  EXPECT_DOUBLE_EQ(vol, 0.0);

  // Back to a steady wet column 12 deep; the water table rises by 2 in a step.
  n = 1;
  c.depth[0] = 12.0;
  c.theta[0] = theta;
  c.flux[0] = 0.1;
  c.speed[0] = 0.0;
  c.depth[1] = c.theta[1] = c.flux[1] = c.speed[1] = 0.0;
  z = 10.0;
  SGWF2SFR7UZFLOW(1, q0, z, 12.0, c.view, vol, n, s, qn, 1.0f);
  EXPECT_DOUBLE_EQ(z, 10.0);
  EXPECT_NEAR(vol, 0.1 * 1.0 + 2.0 * (theta - 0.1), 1.0e-12);
}
