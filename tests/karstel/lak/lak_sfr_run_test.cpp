// A lake between two streams: segment 1 brings 10 m3/d into the lake, segment 2 takes a specified
// 4 m3/d from it, and the rest, 6 m3/d, crosses the lakebed (leakance 0.001/d over 1E4 m2: 10
// m2/d), the upper half of the cell below (2000 m2/d) and two cell-to-cell conductances of
// 100 m2/d to the fixed head 15, so the stage is 15 + 6 (1/10 + 1/2000 + 2/100).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace lk = lak_lake_state;
namespace sn = sfr_stream_network;

TEST(LakeStreamRun, SteadyLakeBetweenTwoStreams) {
  FlowRun run("lak_sfr");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  EXPECT_FLOAT_EQ(lk::LKSWIN(1), 10.0f);
  EXPECT_FLOAT_EQ(lk::LKSWOUT(1), 4.0f);
  EXPECT_NEAR(lk::STGCUR(1), 15.0 + 6.0 * (1.0 / 10.0 + 1.0 / 2000.0 + 2.0 / 100.0), 1.0e-4) << run.listing();
  EXPECT_NEAR(lk::LKGWOUT(1), 6.0f, 1.0e-3f);
  // The outlet segment carries the release down its sealed reach.
  EXPECT_FLOAT_EQ(sn::REACHDATA(10, 2), 4.0f);
  EXPECT_FLOAT_EQ(sn::REACHDATA(9, 2), 4.0f);
  EXPECT_FLOAT_EQ(sn::REACHDATA(9, 1), 10.0f);
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  ASSERT_FALSE(d.empty());
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
}

// Transient: the outlet segment is a Manning channel whose flow follows the lake's stage above
// its bed. Each day the outlet reach receives what the lake releases, and the lake's volume
// changes by the day's terms.
TEST(LakeStreamRun, TransientLakeReleasesByItsStage) {
  FlowRun run("lak_sfr");
  run.replace("dis.txt", "1.0 1 1.0 SS", "3.0 3 1.0 TR");
  run.put("lpf.txt", run.get("lpf.txt") + "CONSTANT 1.0E-5\nCONSTANT 1.0E-5\n");
  run.put("oc.txt", "# budgets of every step\nPERIOD 1 STEP 1\n  PRINT BUDGET\nPERIOD 1 STEP 2\n  PRINT BUDGET\n"
                    "PERIOD 1 STEP 3\n  PRINT BUDGET\n");
  run.replace("sfr.txt", "2 0 0 -1 4.0 0.0 0.0 0.0\n0.0 1.0 11.0 1.0 0.5\n0.0 1.0 11.0 1.0 0.5\n",
              "2 1 0 -1 0.0 0.0 0.0 0.0 0.03\n0.0 1.0 15.5 1.0\n0.0 1.0 15.4 1.0\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int day = 1; day <= 3; ++day) {
    ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
    EXPECT_GT(lk::LKSWOUT(1), 0.0f) << day;
    EXPECT_FLOAT_EQ(sn::REACHDATA(10, 2), lk::LKSWOUT(1)) << day;
    const double dv = static_cast<double>(lk::LKVOL(1)) - lk::LKVOLOLD(1);
    const double rates = lk::LKPRCPVOL(1) - lk::LKEVAPVOL(1) - lk::LKWDRVOL(1) + lk::LKSWIN(1) - lk::LKSWOUT(1) +
                         lk::LKGWIN(1) - lk::LKGWOUT(1);
    // Volumes are kept in single precision.
    EXPECT_NEAR(dv, karstel_grid_block::DELT * rates, 1.0e-6 * lk::LKVOL(1)) << day;
  }
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  EXPECT_EQ(d.size(), 6u);
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
}

// Segment 1's reach moved under the lake (layer 2 of column 1) with an open bed: while the lake's
// stage stands above the lake cell's bottom the reach exchanges nothing with the aquifer and
// passes its 10 m3/d into the lake, so the lake balance is the sealed-bed one. The lookup gives
// no lake once the stage falls to the cell's bottom or below, or for a cell without a lake.
TEST(LakeStreamRun, ReachUnderTheLakeExchangesNothing) {
  FlowRun run("lak_sfr");
  run.replace("sfr.txt", "2 1 2 1 1 100.0", "2 1 1 1 1 100.0");
  run.replace("sfr.txt", "1 0 -1 0 10.0 0.0 0.0 0.0\n0.0 1.0 12.0 1.0 0.5\n0.0 1.0 12.0 1.0 0.5\n",
              "1 0 -1 0 10.0 0.0 0.0 0.0\n5.0 1.0 12.0 1.0 0.5\n5.0 1.0 12.0 1.0 0.5\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  EXPECT_EQ(sn::REACHDATA(11, 1), 0.0f);
  EXPECT_EQ(sn::REACHDATA(16, 1), 0.0f);
  EXPECT_FLOAT_EQ(sn::REACHDATA(9, 1), 10.0f);
  EXPECT_FLOAT_EQ(lk::LKSWIN(1), 10.0f);
  EXPECT_NEAR(lk::STGCUR(1), 15.0 + 6.0 * (1.0 / 10.0 + 1.0 / 2000.0 + 2.0 / 100.0), 1.0e-4) << run.listing();
  EXPECT_EQ(lak_lake_over_cell_bottom(1, 1, 1), 1);
  EXPECT_EQ(lak_lake_over_cell_bottom(2, 1, 1), 0);  // no lake in the cell
  EXPECT_EQ(lak_lake_over_cell_bottom(1, 1, 2), 0);
  lk::STGCUR(1) = 10.0;  // at the bottom of the lake cell
  EXPECT_EQ(lak_lake_over_cell_bottom(1, 1, 1), 0);
  lk::STGCUR(1) = 10.5;
  EXPECT_EQ(lak_lake_over_cell_bottom(1, 1, 1), 1);
}

// A specified release of 5E-7 m3/d (below the old lake-side threshold of 1E-6, above the stream's
// of 1E-15): the stream and the lake agree that it is specified, so the lake is charged exactly
// what the outlet segment receives and no stage release besides.
TEST(LakeStreamRun, SmallSpecifiedReleaseIsChargedOnce) {
  FlowRun run("lak_sfr");
  run.replace("sfr.txt", "2 0 0 -1 4.0 0.0 0.0 0.0", "2 0 0 -1 5.0E-7 0.0 0.0 0.0");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  EXPECT_FLOAT_EQ(sn::REACHDATA(10, 2), lk::LKSWOUT(1));
  EXPECT_EQ(sn::LAKEOUTCALC(2), 0.0f);
  EXPECT_LE(lk::LKSWOUT(1), 5.0e-7f);
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  ASSERT_FALSE(d.empty());
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
}

// A lake whose evaporation takes all the water it holds has nothing left for its outlet. Every day
// the outlet segment receives exactly what the lake releases, and nothing once the lake is dry:
// a specified 4 m3/d outlet releases by the lake's stage on day 1 and stops on day 2, when the
// lake dries; a stage-fed outlet, which the run's first pass sets from the starting stage, stops
// on day 1. The stream never carries water the lake did not give.
TEST(LakeStreamRun, DryingLakeReleasesNothing) {
  struct Case {
    const char* what;
    const char* evaporation;
    const char* outlet;  // segment 2's records, nullptr for the fixture's specified 4 m3/d
    int dry_day;
  };
  const std::vector<Case> cases = {
      {"specified release", "4.0", nullptr, 2},
      {"stage release", "10.0", "2 1 0 -1 0.0 0.0 0.0 0.0 0.03\n0.0 1.0 15.5 1.0\n0.0 1.0 15.4 1.0\n", 1},
  };
  for (const Case& c : cases) {
    FlowRun run("lak_sfr");
    run.replace("dis.txt", "1.0 1 1.0 SS", "2.0 2 1.0 TR");
    run.put("lpf.txt", run.get("lpf.txt") + "CONSTANT 1.0E-5\nCONSTANT 1.0E-5\n");
    run.replace("lak.txt", "1.0 50 1.0E-6\n16.0 10.0 30.0\n", "1.0\n16.0\n");
    run.replace("lak.txt", "CONSTANT 0.001\nCONSTANT 0.001\n", "CONSTANT 0.0\nCONSTANT 0.0\n");  // sealed bed
    run.replace("lak.txt", "0.0 0.0 0.0 0.0\n", "0.0 " + std::string(c.evaporation) + " 0.0 0.0\n");
    run.replace("sfr.txt", "1 0 -1 0 10.0", "1 0 -1 0 0.0");  // no stream inflow
    if (c.outlet != nullptr)
      run.replace("sfr.txt", "2 0 0 -1 4.0 0.0 0.0 0.0\n0.0 1.0 11.0 1.0 0.5\n0.0 1.0 11.0 1.0 0.5\n", c.outlet);
    ASSERT_EQ(run.setup(), -1) << c.what << "\n" << run.listing();
    for (int day = 1; day <= 2; ++day) {
      ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << c.what << "\n" << run.listing();
      EXPECT_FLOAT_EQ(sn::REACHDATA(10, 2), lk::LKSWOUT(1)) << c.what << ", day " << day;
      if (day < c.dry_day) {
        EXPECT_GT(lk::LKSWOUT(1), 1.0f) << c.what << ", day " << day;
        continue;
      }
      EXPECT_EQ(lk::LKSWOUT(1), 0.0f) << c.what << ", day " << day;
      EXPECT_NEAR(lk::LKVOL(1), 0.0f, 1.0e-3f) << c.what << ", day " << day;
      EXPECT_NEAR(lk::STGCUR(1), 10.0, 1.0e-6) << c.what << ", day " << day;
    }
    EXPECT_NE(run.listing().find(" ..........LAKE  1 IS DRY.........."), std::string::npos) << c.what;
  }
}

// The run's first formulate pass works out a stage-fed outlet's flow from the lake stage itself
// (later passes take the lake package's value): a Manning outlet 1 wide with n 0.03 under a stage
// 0.5 above its bed carries (1 / 0.03) sqrt(S) 0.5^(5/3); a stage below the bed gives nothing.
TEST(LakeStreamRun, FirstPassOutletFlowFromTheLakeStage) {
  FlowRun run("lak_sfr");
  run.replace("sfr.txt", "2 0 0 -1 4.0 0.0 0.0 0.0\n0.0 1.0 11.0 1.0 0.5\n0.0 1.0 11.0 1.0 0.5\n",
              "2 1 0 -1 0.0 0.0 0.0 0.0 0.03\n0.0 1.0 15.5 1.0\n0.0 1.0 15.4 1.0\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  const double S = sn::REACHDATA(2, 2);
  ASSERT_GT(S, 0.0);
  const struct {
    double stage, flow;
  } cases[] = {{16.0, static_cast<float>(1.0f / 0.03f * 1.0f) * std::sqrt(S) * std::pow(0.5, 5.0 / 3.0)}, {15.0, 0.0}};
  for (const auto& c : cases) {
    lk::STGCUR(1) = lk::STGSTART(1) = c.stage;
    sn::LAKEOUTCALC(2) = -1.0f;
    sfr_first_pass_lake_outflows(true, 1);
    EXPECT_NEAR(sn::LAKEOUTCALC(2), c.flow, 1.0e-6 * c.flow + 1.0e-12) << c.stage;
  }
  EXPECT_GT(cases[0].flow, 0.3);
}
