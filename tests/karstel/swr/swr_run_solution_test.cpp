// Surface-water routing solved in whole runs from name files: a channel at uniform flow stands at
// the Manning normal depth with every connection carrying the inflow, a level pool fills toward
// the stage where its rating outlet passes the inflow with its storage change equal to inflow
// less outflow, the aquifer exchange seen by both sides agrees, and a solve that cannot converge
// stops the run unless the options say to go on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/karstel_support.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/units.h"
#include "support/karstel_run.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {

// The balance of a group's terms over the last routing step (its INF-OUT).
double group_imbalance(const TRCHGRP& g) {
  return g.QPFLOW + g.QLATFLOW + g.QUZFLOW + g.RAIN + g.EVAP + g.QAQFLOW + g.QNFLOW + g.QEXTFLOW + g.QBCFLOW +
         g.QCRFLOW + g.DV;
}

// Replaces the first occurrence of `from` in file `name` of the current folder.
void edit(const std::string& name, const std::string& from, const std::string& to) {
  std::ifstream in(name);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  const auto p = text.find(from);
  ASSERT_NE(p, std::string::npos) << from;
  text.replace(p, from.size(), to);
  std::ofstream(name) << text;
}

}  // namespace

TEST(SwrRunSolution, ChannelStandsAtTheManningNormalDepth) {
  karstel_test::RunFolder run("swr_normal_depth");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  const double dn = 0.3909592898668879;  // 1 m3/s, n 0.03, slope 0.001, 5 m wide
  for (int r = 1; r <= 4; ++r) {
    EXPECT_NEAR(SWR->REACH(r).STAGE, 9.0 - 0.1 * (r - 1) + dn, 1e-5) << "reach " << r;
    // Every connection downstream carries the inflow, 86400 m3/d.
    EXPECT_NEAR(SWR->REACH(r).QTERMS.QNFLOW, -86400.0, 0.5) << "reach " << r;
    if (r > 1) {
      EXPECT_NEAR(SWR->REACH(r).QTERMS.QPFLOW, 86400.0, 0.5) << "reach " << r;
    }
  }
  EXPECT_NEAR(SWR->REACH(5).QTERMS.QCRFLOW, -86400.0, 0.5);  // the outlet takes it away
  for (int g = 1; g <= SWR->NRCHGRP; ++g) EXPECT_NEAR(group_imbalance(SWR->RCHGRP(g)), 0.0, 0.5) << g;
  EXPECT_EQ(SWR->ISWRCNVG, 1);
}

TEST(SwrRunSolution, LevelPoolFillsTowardItsRatingEquilibrium) {
  karstel_test::RunFolder run("swr_pool_inflow");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  // One day of four implicit steps of 0.25 d: each step closes its own balance, so the day's
  // storage change equals inflow less outflow at the stages solved.
  const TRCHGRP& pool = SWR->RCHGRP(1);
  ASSERT_EQ(SWR->NUMTIME, 4);
  double net = 0.0, s_prev = SWR->RCHGRPSTG(1, 0);
  EXPECT_NEAR(s_prev, 6.5, 1e-12);
  for (int j = 1; j <= 4; ++j) {
    const double s = SWR->RCHGRPSTG(1, j);
    EXPECT_GT(s, s_prev);  // rising toward 7
    EXPECT_LT(s, 7.0);
    // Implicit step by hand: 20000·(s − s_prev) = (43200 − 43200·(s − 6))·0.25.
    const double hand = (20000.0 * s_prev + 0.25 * 43200.0 * 7.0) / (20000.0 + 0.25 * 43200.0);
    EXPECT_NEAR(s, hand, 1e-7) << j;
    net += (43200.0 - 43200.0 * (s - 6.0)) * SWR->SWRSTEP(j).SWRDT;
    s_prev = s;
  }
  EXPECT_NEAR(pool.VOLUME - 20000.0 * (6.5 - 5.0), net, 1e-3);
  EXPECT_NEAR(group_imbalance(pool), 0.0, 1e-3);
  // Four more days settle it at the stage where the outlet passes the inflow.
  plat::close_all_units();
  ASSERT_EQ(test_support::run_karstel_days(5), -1);
  EXPECT_NEAR(SWR->RCHGRP(1).STAGE, 7.0, 1e-3);
  EXPECT_NEAR(SWR->REACH(1).STAGE, SWR->REACH(2).STAGE, 1e-12);
}

TEST(SwrRunSolution, ExchangeWithTheAquiferAgreesOnBothSides) {
  // The set-up's channel, leaking to its one-layer aquifer; the flow test on.
  karstel_test::RunFolder run("swr_channel");
  edit("swr.txt", "1 100 10 1 1.0E-6 1.0E-6 0.0", "1 100 10 1 1.0E-6 1.0E-6 0.001");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  // Reaches 1 to 4 lie over active cells; reach 5's cell holds a fixed head, which only the
  // surface-water side counts.
  double swr_side = 0.0, gw_side = 0.0, reach_total = 0.0;
  for (int r = 1; r <= 4; ++r) {
    swr_side += SWR->QAQCHECK(1, r) - SWR->QAQCHECK(2, r);
    gw_side += SWR->QAQCHECK(3, r) - SWR->QAQCHECK(4, r);
    reach_total += SWR->RCHGRP(SWR->REACH(r).IRG).QAQFLOW;
  }
  EXPECT_GT(swr_side, 0.1);  // the channel stands above the aquifer head and loses water
  EXPECT_NEAR(swr_side, gw_side, 1e-3 * std::abs(gw_side));
  EXPECT_GT(SWR->QAQCHECK(1, 5), 0.0);
  EXPECT_DOUBLE_EQ(SWR->QAQCHECK(3, 5) + SWR->QAQCHECK(4, 5), 0.0);
  // The groups' exchange terms of the routing step are the same loss, with the reach sign.
  EXPECT_NEAR(-reach_total, swr_side, 1e-6 * std::abs(swr_side));
}

TEST(SwrRunSolution, NonConvergenceStopsUnlessTheRunGoesOn) {
  {
    karstel_test::RunFolder run("swr_normal_depth");
    edit("swr.txt", "1 50 10 1", "1 1 10 1");
    testing::internal::CaptureStdout();
    const int status = test_support::run_karstel_days(1);
    const std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_NE(screen.find("SWR SOLUTION DID NOT CONVERGE"), std::string::npos) << screen;
    EXPECT_NE(status, -1);
    EXPECT_NE(status, 0);
  }
  {
    karstel_test::RunFolder run("swr_normal_depth");
    edit("swr.txt", "1 50 10 1", "1 1 10 1");
    edit("swr.txt", "5 0 0 0 0 0 0 0 0\n", "5 0 0 0 0 0 0 0 0 SWROPTIONS\nUSE_NONCONVERGENCE_CONTINUE\nEND\n");
    ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
    EXPECT_EQ(SWR->ISWRCNVG, 0);
    EXPECT_LT(SWR->SWRSTEP(1).ISWRDT, 0);
  }
}
