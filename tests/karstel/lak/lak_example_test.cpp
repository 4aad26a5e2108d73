// Whole run of the KARSTEL lake example (tests/fixtures/karstel/model_lake): ten daily steps of the two-layer
// aquifer of the layer-property example with a lake of 12 cells in its upper layer, whose stage
// starts a metre below the aquifer's heads. The lake takes water from the aquifer through its
// bed and rises; every groundwater budget the listing shows balances, and so does the lake's
// water balance in every step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/lak/gwf2lak7.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/format.h"
#include "platform/units.h"
#include "support/test_folder.h"
#include "support/karstel_run.h"

namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;

TEST(LakeExample, TenDaysOfTheLakeModel) {
  test_support::TestFolder run("tests/fixtures/karstel/model_lake", true);
  reset_karstel_modules();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  double stage = 24.0;
  for (int day = 1; day <= 10; ++day) {
    ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
    EXPECT_GT(lk::LKGWIN(1), 0.0f) << day;
    EXPECT_GT(lk::STGCUR(1), stage) << day;
    stage = lk::STGCUR(1);
    const double dv = static_cast<double>(lk::LKVOL(1)) - lk::LKVOLOLD(1);
    const double rates = lk::LKPRCPVOL(1) - lk::LKEVAPVOL(1) + lk::LKGWIN(1) - lk::LKGWOUT(1);
    EXPECT_NEAR(dv, gb::DELT * rates, 1.0e-6 * lk::LKVOL(1)) << day;
    EXPECT_NEAR(lk::LKSTEPERR(1), 0.0f, 2.0e-2f) << day;
  }
  EXPECT_LT(stage, 25.0);
  const std::string lst = run.get("karstel.lst");
  const std::vector<double> pct = test_support::percent_discrepancies(lst);
  ASSERT_EQ(pct.size(), 6u);
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01);
  EXPECT_NE(lst.find("CUMULATIVE HYDROLOGIC BUDGET SUMMARIES FOR SIMULATED LAKES"), std::string::npos);
  // The lake cells carry the stage.
  for (int i = 4; i <= 7; ++i)
    for (int j = 5; j <= 7; ++j) EXPECT_EQ(gb::HNEW(j, i, 1), lk::STGCUR(1)) << j << " " << i;
  // The lake gauge: its line, titles, the initial record and one record a day whose groundwater
  // inflow volume is the day's inflow rate.
  plat::flush_all_units();
  const std::string gauge = run.get("lake_gauge.txt");
  std::vector<std::string> lines;
  for (std::size_t p = 0, q; (q = gauge.find('\n', p)) != std::string::npos; p = q + 1)
    lines.push_back(gauge.substr(p, q - p));
  ASSERT_EQ(lines.size(), 13u) << gauge;
  EXPECT_EQ(lines[0], " \"GAGE No.  1:  Lake No. =   1 \"");
  EXPECT_EQ(lines[2].substr(0, 33), "     0.0000000E+00     24.0000000");
  EXPECT_NE(lines[12].find(plat::sfmt("(1X,0PF14.7)", lk::STGCUR(1))), std::string::npos) << lines[12];
  EXPECT_NE(lines[12].find(plat::sfmt("(1X,1PE14.7)", lk::LKGWIN(1) * gb::DELT)), std::string::npos) << lines[12];
}
