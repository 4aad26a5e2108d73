// Unsaturated-zone flow under and beside a lake: the lake over the first column takes its
// infiltration and shuts off its surface leakage and evapotranspiration; the second column,
// whose water table stands above its land surface, rejects its infiltration and leaks, and that
// runoff reaches the lake, whose water balance closes with it every day.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;
namespace uz = uzf_column_state;

TEST(UzfLakeRun, RunoffReachesTheLakeAndTheLakeCoversItsColumn) {
  FlowRun run("uzf_lake");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int day = 1; day <= 3; ++day) {
    ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
    // All the routed runoff is the second column's, and the lake receives it.
    EXPECT_GT(lk::LKUZFRNF(1), 0.0f) << day;
    EXPECT_FLOAT_EQ(lk::LKUZFRNF(1), uz::UZRUNTOTAL) << day;
    // Under the lake: no infiltration once the water table is above land, no leakage, no ET.
    EXPECT_EQ(uz::UZREJECTINF(1, 1), 0.0f) << day;
    EXPECT_EQ(uz::UZETCOL(1, 1), 0.0f) << day;
    EXPECT_EQ(uz::GWETCOL(1, 1), 0.0f) << day;
    EXPECT_GT(uz::GWETCOL(2, 1), 0.0f) << day;
    // The lake: rain, evaporation, specified runoff and what UZF delivers, over its sealed bed.
    const double dv = static_cast<double>(lk::LKVOL(1)) - lk::LKVOLOLD(1);
    const double rates = lk::LKPRCPVOL(1) - lk::LKEVAPVOL(1) + 100.0 + lk::LKUZFRNF(1) + lk::LKGWIN(1) - lk::LKGWOUT(1);
    EXPECT_NEAR(dv, gb::DELT * rates, 1.0e-6 * lk::LKVOL(1)) << day;
  }
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  ASSERT_FALSE(d.empty());
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
}
