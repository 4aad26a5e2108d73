// Surface-water routing models from their name files through the set-up and two stress periods
// of the daily driver: a five-reach diffusive-wave channel ending in a constant-stage reach, and
// a level-pool reservoir of two reaches spilling through a rating table into a constant-stage
// channel reach.
#include <gtest/gtest.h>

#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/karstel_support.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_state.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/karstel_run.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {

// Each group's volume after the first period equals the sum of its members' volumes.
void expect_group_volumes_are_member_sums() {
  for (int g = 1; g <= SWR->NRCHGRP; ++g) {
    const TRCHGRP& grp = SWR->RCHGRP(g);
    double sum = 0.0;
    for (int k = 1; k <= grp.NRGREACH; ++k) sum += SWR->REACH(grp.REACH(k)).VOLUME;
    EXPECT_DOUBLE_EQ(grp.VOLUME, sum) << "group " << g;
    EXPECT_GT(grp.VOLUME, 0.0) << "group " << g;
  }
}

}  // namespace

TEST(SwrRun, FiveReachChannelThroughTwoPeriods) {
  karstel_test::RunFolder run("swr_channel");
  // The first day runs set-up and period 1; the volumes are checked before period 2 moves stages.
  reset_karstel_modules();
  ASSERT_EQ(test_support::stop_status([] {
              qlnk_karstel_setup();
              qlnk_karstel_step();
            }),
            -1)
      << run.get("karstel.lst");
  ASSERT_NE(SWR, nullptr);
  EXPECT_EQ(SWR->NREACHES, 5);
  EXPECT_EQ(SWR->NRCHGRP, 5);
  EXPECT_EQ(SWR->NTMAX, 10 + 1 + 1 + 1);  // ceil(1 / 0.1) + 1 steps, one print slot, one more
  for (int g = 1; g <= 5; ++g) EXPECT_TRUE(SWR->RCHGRP(g).DIFFWAVE);
  EXPECT_TRUE(SWR->RCHGRP(5).CONSTANT);
  EXPECT_EQ(SWR->NSOLRG, 4);  // the constant-stage group is not solved for
  expect_group_volumes_are_member_sums();
  // Rectangular channel 5 m wide and 100 m long: 500 m3 for each metre of depth.
  EXPECT_NEAR(SWR->REACH(1).VOLUME, 500.0 * (SWR->REACH(1).STAGE - 9.0), 1e-6);
  EXPECT_DOUBLE_EQ(SWR->REACH(1).QLATFLOW, 8640.0);
  // Start-of-step copies of the stages.
  for (int r = 1; r <= 5; ++r) EXPECT_DOUBLE_EQ(SWR->RCHSTG(r, 0), SWR->REACH(r).STAGE);

  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  EXPECT_DOUBLE_EQ(SWR->REACH(1).QLATFLOW, 17280.0);
  EXPECT_DOUBLE_EQ(SWR->REACH(5).STAGE, 9.05);  // a constant stage follows dataset 14
  // The active reaches are solved: a backwater profile falling toward the outlet.
  for (int r = 1; r <= 4; ++r) EXPECT_GT(SWR->REACH(r).STAGE, SWR->REACH(r + 1).STAGE) << r;
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find(" SWR -- SURFACE-WATER ROUTING PACKAGE,"), std::string::npos);
  EXPECT_NE(lst.find(" ...READING ZID1 PROCESS DATASET 14A"), std::string::npos);
  // Each day: the surface-water budget and the groundwater budget.
  EXPECT_EQ(test_support::percent_discrepancies(lst).size(), 8u);
}

TEST(SwrRun, ReservoirWithRatingOutletThroughTwoPeriods) {
  karstel_test::RunFolder run("swr_reservoir");
  reset_karstel_modules();
  ASSERT_EQ(test_support::stop_status([] {
              qlnk_karstel_setup();
              qlnk_karstel_step();
            }),
            -1)
      << run.get("karstel.lst");
  ASSERT_NE(SWR, nullptr);
  EXPECT_EQ(SWR->NRCHGRP, 2);
  const TRCHGRP& pool = SWR->RCHGRP(1);
  EXPECT_EQ(pool.NRGREACH, 2);
  EXPECT_EQ(pool.IRCHREF, 2);  // the last member of a level-pool group
  expect_group_volumes_are_member_sums();
  // Without inflow the steady pool stands where its rating outlet passes nothing, 6.0, with
  // 5000 m3 in each member and both members level.
  EXPECT_NEAR(pool.VOLUME, 10000.0, 1e-6);
  EXPECT_NEAR(SWR->REACH(1).STAGE, 6.0, 1e-9);
  EXPECT_NEAR(SWR->REACH(2).STAGE, 6.0, 1e-9);
  // The rating-table outlet of reach 2 into reach 3, and its marks on the connection.
  const TSTRUCT& s = SWR->REACH(2).STRUCT(1);
  EXPECT_EQ(s.ISTRTYPE, 4);
  EXPECT_EQ(s.NSTRPTS, 4);
  EXPECT_DOUBLE_EQ(s.STRQ(3), 20.0);
  EXPECT_EQ(pool.NGCONN, 1);
  EXPECT_EQ(pool.IGCONN(1), -3);
  EXPECT_EQ(pool.IGCONN3(1), 2);
  EXPECT_EQ(SWR->REACH(3).ICONNFLAG2(1), 2);

  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  EXPECT_NE(run.get("karstel.lst").find(" REUSING SURFACE-WATER ROUTING REACHES FROM LAST STRESS PERIOD"),
            std::string::npos);
}
