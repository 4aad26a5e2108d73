// Whole run of the KARSTEL surface-water routing example (tests/fixtures/karstel/model_swr) through the
// groundwater model's set-up and daily drivers: two daily steps of a one-layer aquifer under a
// five-reach channel whose last reach holds a constant stage. The run ends normally, every budget
// balances, the channel's reaches carry their period's rain, inflow and tables, the channel is
// routed to its outlet while it leaks to the aquifer, and each reach group holds the volume of its
// reach.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/swr/swr_state.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

using namespace gwfswrmodule;

TEST(KarstelSwrExample, TwoDaysOfAChannelOverAnAquifer) {
  test_support::TestFolder run("tests/fixtures/karstel/model_swr", true);
  ASSERT_EQ(test_support::run_karstel_days(2), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  const std::vector<double> pct = test_support::percent_discrepancies(lst);
  ASSERT_EQ(pct.size(), 8u);  // each day: the surface-water budget and the groundwater budget
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01);

  ASSERT_NE(SWR, nullptr);
  EXPECT_EQ(SWR->NREACHES, 5);
  EXPECT_EQ(SWR->IRCMORDER, -1);
  for (int r = 1; r <= 5; ++r) {
    const TREACH& reach = SWR->REACH(r);
    EXPECT_DOUBLE_EQ(reach.RAIN, 0.002) << r;  // every reach takes its cell's rain
    EXPECT_EQ(reach.NGTAB, 14) << r;
    EXPECT_NEAR(reach.GBELEV, 9.0 - 0.1 * (r - 1), 1e-12) << r;
    // Routed: each reach stands above the next one down and above its own bed.
    if (r < 5) {
      EXPECT_GT(reach.STAGE, SWR->REACH(r + 1).STAGE) << r;
    }
    EXPECT_GT(reach.STAGE, reach.GBELEV) << r;
    EXPECT_DOUBLE_EQ(SWR->RCHGRP(reach.IRG).VOLUME, reach.VOLUME) << r;
  }
  EXPECT_DOUBLE_EQ(SWR->REACH(1).QLATFLOW, 8640.0);
  // The channel carries its inflow and rain to the outlet and loses water to the aquifer below:
  // every group's terms balance over the last routing step, and the exchange reaches the
  // groundwater budget.
  for (int g = 1; g <= SWR->NRCHGRP; ++g) {
    const TRCHGRP& grp = SWR->RCHGRP(g);
    EXPECT_NEAR(grp.QPFLOW + grp.QLATFLOW + grp.QUZFLOW + grp.RAIN + grp.EVAP + grp.QAQFLOW + grp.QNFLOW +
                    grp.QEXTFLOW + grp.QBCFLOW + grp.QCRFLOW + grp.DV,
                0.0, 1e-3)
        << g;
  }
  EXPECT_LT(SWR->RCHGRP(1).QAQFLOW, 0.0);
  EXPECT_LT(SWR->REACH(4).QTERMS.QNFLOW, -8640.0);  // the inflow and the rain on the upper reaches
  EXPECT_NE(lst.find("     SWR LEAKAGE"), std::string::npos);
  EXPECT_EQ(SWR->NSOLRG, 4);
  // The groups form a chain: numbered in order its band is already the narrowest, so the
  // reordering is computed, echoed and not applied.
  EXPECT_NE(lst.find(" RAW NODE NUMBERING BANDWIDTH:          3\n RCM REORDERING BANDWIDTH    :          3\n"),
            std::string::npos)
      << lst;
  EXPECT_NE(lst.find(" REUSING SURFACE-WATER ROUTING REACHES FROM LAST STRESS PERIOD"), std::string::npos);
}
