// Runoff of unsaturated-zone columns handed to surface-water reaches in a whole run: infiltration
// above the columns' vertical conductivity is rejected and routed to the reach whose number
// (100000 + reach) the column names; the reaches take it as inflow and carry it to the outlet,
// and both the surface-water and the groundwater budgets close.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/karstel_support.h"
#include "karstel/swr/swr_state.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

namespace gs = gwfswrmodule;

namespace {

// The number after `key` on the first line from `from` on that holds it.
double uzfswr_after(const std::string& text, const std::string& key, std::size_t from = 0) {
  const auto p = text.find(key, from);
  if (p == std::string::npos) return -1.0e30;
  return std::strtod(text.c_str() + p + key.size(), nullptr);
}

}  // namespace

TEST(UzfSwrRun, RejectedInfiltrationFlowsIntoTheReaches) {
  // The coupled channel of five reaches over a row of 100 m cells; the first four cells carry
  // columns that take 0.1 mm/d of a 2.1 mm/d infiltration, the rest, 20 m3/d a cell, runs off
  // to the reach above the cell. The water table stays below the surface-leakage zone.
  karstel_test::RunFolder run("swr_channel");
  run.put("uzf.txt",
          "# columns over the four active cells, runoff to the reach above each\n"
          "1 0 1 0 0 0 0 0.3\n"
          "INTERNAL 1 (FREE) -1\n1 1 1 1 0\n"
          "INTERNAL 1 (FREE) -1\n100001 100002 100003 100004 100005\n"
          "CONSTANT 0.0001\n"
          "1\nCONSTANT 0.0021\n"
          "-1\n");
  run.put("karstel.nam", run.get("karstel.nam") + "UZF   45  uzf.txt\n");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  const float runoff = 0.002f * 100.0f * 100.0f;
  EXPECT_NEAR(uzf_column_state::UZRUNTOTAL, 4.0f * runoff, 1e-3f);
  for (int r = 1; r <= 4; ++r) {
    EXPECT_NEAR(gs::SWR->REACH(r).QUZFLOW, runoff, 1e-4) << r;
    EXPECT_NEAR(gs::SWR->REACH(r).QTERMS.QUZFLOW, runoff, 1e-4) << r;
  }
  EXPECT_EQ(gs::SWR->REACH(5).QUZFLOW, 0.0);
  // The surface-water budget books the runoff as its own inflow term.
  const auto sw = lst.find("VOLUMETRIC SURFACE WATER BUDGET FOR ENTIRE MODEL");
  ASSERT_NE(sw, std::string::npos);
  EXPECT_NEAR(uzfswr_after(lst, "UNSAT. RUNOFF  =", sw), 4.0 * runoff, 1e-3);
  for (double v : test_support::percent_discrepancies(lst)) EXPECT_LE(std::abs(v), 0.01) << lst;
  // Every group balances its terms, the runoff among them.
  for (int g = 1; g <= gs::SWR->NRCHGRP; ++g) {
    const gs::TRCHGRP& grp = gs::SWR->RCHGRP(g);
    EXPECT_NEAR(grp.QPFLOW + grp.QLATFLOW + grp.QUZFLOW + grp.RAIN + grp.EVAP + grp.QAQFLOW + grp.QNFLOW +
                    grp.QEXTFLOW + grp.QBCFLOW + grp.QCRFLOW + grp.DV,
                0.0, 1e-3)
        << g;
  }
  // The outlet reach passes on the lateral inflow, the runoff and the aquifer's share.
  double into_aquifer = 0.0;
  for (int r = 1; r <= 4; ++r) into_aquifer -= gs::SWR->REACH(r).QTERMS.QAQFLOW;
  EXPECT_NEAR(-gs::SWR->REACH(4).QTERMS.QNFLOW, 8640.0 + 4.0 * runoff - into_aquifer, 0.5);
}
