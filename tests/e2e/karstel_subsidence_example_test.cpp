// Whole run of the KARSTEL subsidence example (tests/fixtures/karstel/model_subsidence) through the groundwater
// model's set-up and daily drivers: ten daily steps of a two-layer aquifer draining to a fixed head,
// whose convertible upper layer dries at the outlet, with a well in the lower layer whose interbeds
// compact. The run ends normally, every budget the listing shows balances (interbed storage
// included), the subsidence and the delay-bed budget table are printed at the end, and the saved
// heads and cell-by-cell flows have their records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "support/test_folder.h"
#include "support/karstel_run.h"

namespace gb = karstel_grid_block;

TEST(KarstelSubsidenceExample, TenDaysOfAPumpedAquiferOverInterbeds) {
  test_support::TestFolder run("tests/fixtures/karstel/model_subsidence", true);
  ASSERT_EQ(test_support::run_karstel_days(10), -1)
      << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");

  // Budgets of steps 1, 5 and 10: each balances to the listing's two decimals.
  const std::vector<double> pct = test_support::percent_discrepancies(lst);
  ASSERT_EQ(pct.size(), 6u);
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01);

  // The upper layer's outlet column dries in the fifth step and stays dry.
  EXPECT_NE(lst.find(" CELL CONVERSIONS FOR ITER.=  2  LAYER=  1  STEP=  5  PERIOD=   1   (ROW,COL)\n"
                     "    DRY(  1, 15)"),
            std::string::npos)
      << lst;
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(gb::IBOUND(15, i, 1), 0);
    // Heads fall from the 25 m of the first column towards the 18 m of the outlet.
    for (int k = 1; k <= 2; ++k)
      for (int j = 2; j <= 14; ++j) {
        EXPECT_LE(gb::HNEW(j, i, k), gb::HNEW(j - 1, i, k)) << j << " " << i << " " << k;
        EXPECT_GT(gb::HNEW(j, i, k), 18.0);
      }
  }

  // The interbeds compact where the heads fall: more towards the outlet, and more in the well's
  // row than in the edge rows of its column. Subsidence and the delay beds' budget are printed at
  // the last step, and both interbed terms enter the budget.
  namespace sb = sub_interbed_data;
  const auto subsidence = [](int j, int i) { return sb::NDCOMP(j, i, 1) + sb::DBCOMP(j, i, 1); };
  EXPECT_GT(subsidence(12, 5), subsidence(12, 1));
  EXPECT_GT(subsidence(12, 5), subsidence(12, 10));
  for (int i = 1; i <= 10; ++i)
    for (int j = 3; j <= 14; ++j) EXPECT_GE(subsidence(j, i) + 1e-6f, subsidence(j - 1, i)) << j << " " << i;
  EXPECT_NE(lst.find("      SUBSIDENCE IN LAYER   1 AT END OF TIME STEP  10 IN STRESS PERIOD    1"), std::string::npos)
      << lst;
  EXPECT_NE(lst.find("VOLUMETRIC BUDGET FOR SYSTEMS OF DELAY INTERBEDS"), std::string::npos);
  EXPECT_NE(lst.find("INST. IB STORAGE"), std::string::npos);
  EXPECT_NE(lst.find("DELAY IB STORAGE"), std::string::npos);

  // Heads of both layers (a 44-byte header and 150 values each) and the five budget records of
  // the flow package (a 36-byte header and 300 values each) saved at the last step.
  EXPECT_EQ(run.get("heads.bin").size(), 2u * (44 + 150 * 4));
  EXPECT_EQ(run.get("cbc.bin").size(), 5u * (36 + 300 * 4));
}
