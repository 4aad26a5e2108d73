// A water table rising into the column beneath a reach: the waves it reaches are cut away, the
// deepest wave left above it becomes the column's first, and a trailing set that lost its head
// falls apart into lone trailing waves moving at their front speeds.
#include <gtest/gtest.h>

#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_unsat.h"

namespace {

namespace sfrflood_sn = sfr_stream_network;

// Brooks-Corey flux of the test soil (residual 0, saturated 0.3, exponent 3.5, Kv 0.5).
double sfrflood_q(double theta) { return 0.5 * std::pow(theta / 0.3, 3.5); }

}  // namespace

TEST(SfrfinFlood, RisingWaterTableDissolvesAHeadlessTrailingSet) {
  reset_karstel_modules();
  namespace sn = sfrflood_sn;
  sn::IUNSATZ = 1;
  sn::NSTRM = 1;
  sn::NUZCELL = 1;
  sn::NTRAILWAVE = 2;
  sn::NSFRSETS = 4;
  sn::NUZREACH = 1;
  sn::NUZWAVE = 8;
  sn::NUZPROFILE = 21;
  sn::REACHDATA.allocate(1, 30, 1, 1, 0.0f);
  sn::REACHDATA(1, 1) = 100.0f;  // length
  sn::REACHDATA(4, 1) = 8.0f;    // streambed bottom
  sn::UZTHSAT.allocate(1, 1, 0.3);
  sn::UZTHRES.allocate(1, 1, 0.0);
  sn::UZTHINI.allocate(1, 1, 0.1);
  sn::UZEPS.allocate(1, 1, 3.5);
  sn::REACHUZVK.allocate(1, 1, 0.5f);
  sn::UZBUDGET.allocate(1, 10, 0.0f);
  sn::RCHLKAV.allocate(1, 1, 0.0);
  sn::RCHUZRHS.allocate(1, 1, 0.0);
  sn::UZNWAVE.allocate(1, 1, 1, 1, 1);
  sfr_uz_allocate();
  karstel_grid_block::DELT = 1.0e-4f;
  sn::UZWPER(1, 1) = sn::UZWPACT(1, 1) = 1.0;
  // Water table 4 below the bed; a wetting front at 3; a trailing set headed at 2.5 by the
  // content 0.19 with two followers (0.10 and 0.06) placed behind it by the set's profile.
  const double theta[5] = {0.1, 0.2, 0.19, 0.10, 0.06};
  const double depth[5] = {4.0, 3.0, 2.5, 2.5 * std::pow((0.495 * 0.10 + 0.505 * 0.19) / 0.19, 2.5),
                           2.5 * std::pow((0.495 * 0.06 + 0.505 * 0.10) / 0.19, 2.5)};
  for (int j = 1; j <= 5; ++j) {
    sn::UZTHETA0(j, 1) = theta[j - 1];
    sn::UZDEPTH0(j, 1) = depth[j - 1];
    sn::UZFLUX0(j, 1) = sfrflood_q(theta[j - 1]);
  }
  sn::UZSPEED0(2, 1) = (sfrflood_q(0.2) - sfrflood_q(0.1)) / 0.1;
  sn::UZSPEED0(3, 1) = 3.5 * 0.5 / 0.3 * std::pow(0.19 / 0.3, 2.5);
  sn::UZTRAIL0(3, 1) = 1;
  sn::UZSETCNT0(4, 1) = 2;
  sn::UZNWAVE(1, 1) = 5;
  sn::UZINFLUX(1, 1) = sn::UZINFOLD(1, 1) = sfrflood_q(0.06);
  ASSERT_LT(depth[3], 1.8);
  // The water table rises from 4 to 1.8 below the bed within the step.
  double ratin = 0.0, ratout = 0.0;
  sfr_uz_budget_reach(1, 1, 8.0 - 1.8, 8.0 - 4.0, false, false, ratin, ratout);
  ASSERT_EQ(sn::UZNWAVE(1, 1), 3);
  EXPECT_NEAR(sn::UZDEPTH0(1, 1), 1.8, 1.0e-6);
  EXPECT_NEAR(sn::UZTHETA0(1, 1), 0.19, 1.0e-9);
  EXPECT_EQ(sn::UZTRAIL0(1, 1), 0);
  EXPECT_EQ(sn::UZSPEED0(1, 1), 0.0);
  for (int j = 2; j <= 3; ++j) {
    EXPECT_EQ(sn::UZTRAIL0(j, 1), 1) << j;
    EXPECT_EQ(sn::UZSETCNT0(j, 1), 0) << j;
    const double ahead = sn::UZTHETA0(j - 1, 1), own = sn::UZTHETA0(j, 1);
    EXPECT_NEAR(sn::UZSPEED0(j, 1), (sfrflood_q(ahead) - sfrflood_q(own)) / (ahead - own), 1.0e-6) << j;
  }
  EXPECT_NEAR(sn::UZTHETA0(2, 1), 0.10, 1.0e-9);
  EXPECT_NEAR(sn::UZTHETA0(3, 1), 0.06, 1.0e-9);
  // What is left above the new water table is stored.
  double S = 0.0;
  for (int j = 1; j <= 3; ++j) S += sn::UZTHETA0(j, 1) * (sn::UZDEPTH0(j, 1) - (j < 3 ? sn::UZDEPTH0(j + 1, 1) : 0.0));
  EXPECT_NEAR(sn::UZWSTOR(1, 1), 100.0 * S, 1.0e-9);
  reset_karstel_modules();
}
