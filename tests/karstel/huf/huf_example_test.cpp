// Whole run of the hydrogeologic-unit example model (tests/fixtures/karstel/model_huf): ten daily steps of a
// two-layer aquifer whose properties come from two units crossing the layers, draining to a
// fixed head. The run ends normally, every budget the listing shows balances, and the heads in
// the units (every step) and the flows in the units (last step) are saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "support/test_folder.h"
#include "support/karstel_run.h"

namespace gb = karstel_grid_block;

TEST(HufExample, TenDaysOfTheHydrogeologicUnitModel) {
  test_support::TestFolder run("tests/fixtures/karstel/model_huf", true);
  ASSERT_EQ(test_support::run_karstel_days(10), -1)
      << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  const std::vector<double> pct = test_support::percent_discrepancies(lst);
  ASSERT_EQ(pct.size(), 6u) << lst;
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01) << lst;
  for (int i = 1; i <= 10; ++i)
    for (int k = 1; k <= 2; ++k)
      for (int j = 2; j <= 14; ++j) {
        if (gb::IBOUND(j, i, k) == 0) continue;
        EXPECT_LE(gb::HNEW(j, i, k), gb::HNEW(j - 1, i, k) + 1e-6) << j << " " << i << " " << k;
        EXPECT_GT(gb::HNEW(j, i, k), 18.0);
      }
  // Heads of both units every step (a 44-byte header and 150 values each); the four unit-flow
  // records (constant head and three faces, a 36-byte header and 2 x 150 values each) at the end.
  EXPECT_EQ(run.get("unit_heads.bin").size(), 10u * 2u * (44 + 150 * 4));
  const auto recs = flow_test::read_budget_records(run.get("unit_flows.bin"));
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0].name, "   CONSTANT HEAD");
  EXPECT_EQ(recs[1].name, "FLOW RIGHT FACE ");
  EXPECT_EQ(recs[3].name, "FLOW LOWER FACE ");
  EXPECT_EQ(recs[1].nlay, 2);
  EXPECT_NE(lst.find("  IN HYDROGEOLOGIC UNIT  2 WITH NAME SILT      \n"), std::string::npos);
}
