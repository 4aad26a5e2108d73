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
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "linkage/qlnk_karstel_day.h"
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

// The confined strip under a stream reach: its heads stand above the land surface less half the
// relief, so every column rejects its infiltration and leaks; the runoff goes to the stream's
// segment, whose one reach carries it on with its specified inflow and its leakage.
TEST(UzfStreamRun, RunoffJoinsTheStream) {
  FlowRun run("sfr_strip");
  run.put("uzf.txt", "# infiltration of 1 mm/d routed to segment 1\n1 0 1 0 0 0 0 1.0\nCONSTANT 1\nCONSTANT 1\n"
                     "CONSTANT 0.001\n1\nCONSTANT 0.001\n");
  run.put("karstel.nam", run.get("karstel.nam") + "UZF   45  uzf.txt\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  namespace sn = sfr_stream_network;
  EXPECT_GT(uz::UZRUNTOTAL, 0.0f);
  EXPECT_FLOAT_EQ(sn::REACHDATA(24, 1), uz::UZRUNTOTAL);
  EXPECT_NEAR(sn::REACHDATA(9, 1), sn::REACHDATA(10, 1) + sn::REACHDATA(24, 1) - sn::REACHDATA(11, 1), 1.0e-4);
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  ASSERT_FALSE(d.empty());
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
}
