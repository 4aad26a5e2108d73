// Whole runs of a stream losing to a deep water table through the unsaturated zone beneath it:
// every step the stream's loss equals the change of water stored in the zone plus the recharge
// that reached the water table, and every budget table of the listing closes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"
#include "support/karstel_run.h"

namespace {

namespace uzrun_sn = sfr_stream_network;
namespace uzrun_bt = karstel_budget_table;

float uzrun_leakage_in() {
  for (int n = 1; n < uzrun_bt::NBUDNEXT; ++n)
    if (std::string(uzrun_bt::BUDNAM(n).view()) == "  STREAM LEAKAGE") return uzrun_bt::BUDVAL(3, n) - uzrun_bt::BUDVAL(4, n);
  return -1.0e30f;
}

// The reach-record and segment forms of the four options, over the same stream and zone.
struct UzRunCase {
  int isfropt;
  const char* reach;
  const char* segment_ends;
  const char* segment = nullptr;  // item 6a; a Manning reach when null
  int width_cells = 1;
  double width = 1.0;  // total wetted perimeter of the width cells
  bool convertible = false;  // the aquifer is a convertible layer with specific yield 0.25
};

const UzRunCase uzrun_cases[] = {
    {2, "1 1 11 1 1 100.0 9.0 0.001 1.0 0.01 0.3 0.1 3.5", "1.0\n1.0\n", nullptr, 1, 1.0, true},
    {3, "1 1 11 1 1 100.0 9.0 0.001 1.0 0.01 0.3 0.1 3.5 0.5", "1.0\n1.0\n"},
    {4, "1 1 11 1 1 100.0", "0.01 1.0 9.0 1.0 0.3 0.1 3.5\n0.01 1.0 8.9 1.0 0.3 0.1 3.5\n", nullptr, 1, 1.0, true},
    {5, "1 1 11 1 1 100.0", "0.01 1.0 9.0 1.0 0.3 0.1 3.5 0.5\n0.01 1.0 8.9 1.0 0.3 0.1 3.5 0.5\n"},
    // An eight-point channel 2 deep cut into two width cells by depth: the lower metre's
    // perimeter is the flat bottom 10 and the lower halves of both banks, 2 sqrt(2); the upper
    // metre adds the upper halves.
    {3, "1 1 11 1 1 100.0 9.0 0.001 1.0 0.01 0.3 0.1 3.5 0.5", "0 2 4 6 8 10 12 14\n2 0 0 0 0 0 0 2\n",
     "1 2 0 0 5.0 0.0 0.0 0.0 0.035 0.035\n", 2, 10.0 + 4.0 * std::sqrt(2.0), true},
};

}  // namespace

TEST(SfrUnsatRun, LossEqualsStorageChangePlusRechargeEveryStep) {
  for (const UzRunCase& c : uzrun_cases) {
    karstel_test::RunFolder run("sfr_unsat");
    // Conductivity from the flow package needs a convertible layer, whose specific yield of 0.25
    // sets the residual content 0.3 - 0.25.
    if (c.convertible)
      run.put("lpf.txt", "0 -1.0E30 0\n1\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 0.5\nCONSTANT 1.0E-4\nCONSTANT 0.25\n");
    run.put("sfr.txt", std::string("REACHINPUT\n1 1 0 0 1.0 0.0001 -1 0 ") + std::to_string(c.isfropt) +
                           " 5 " + std::to_string(c.width_cells) + " 20\n" + c.reach + "\n1 0 0\n" + (c.segment ? c.segment : "1 1 0 0 5.0 0.0 0.0 0.0 0.035\n") + c.segment_ends);
    qlnk_karstel_setup();
    ASSERT_EQ(uzrun_sn::IUNSATZ, 1) << c.isfropt;
    EXPECT_FLOAT_EQ(uzrun_sn::REACHUZVK(1), 0.5f) << c.isfropt;
    EXPECT_NEAR(uzrun_sn::UZTHRES(1), c.convertible ? 0.05 : 0.0, 1.0e-6) << c.isfropt;
    // The zone starts from the bed bottom (8; 7.95 from the segment ends) down to the water
    // table at 4, under a 1 m by 100 m reach at the initial content 0.1.
    double stored_before = 0.0;
    bool front_arrived = false;
    for (int day = 1; day <= 10; ++day) {
      qlnk_karstel_step();
      if (day == 1) {
        stored_before = c.width * 100.0 * (uzrun_sn::REACHDATA(4, 1) - 4.0) * (0.1 - uzrun_sn::UZTHRES(1));
        if (c.width_cells == 2) {
          EXPECT_NEAR(uzrun_sn::UZWPER(1, 1), 10.0 + 2.0 * std::sqrt(2.0), 1.0e-5);
          EXPECT_NEAR(uzrun_sn::UZWPER(2, 1), 2.0 * std::sqrt(2.0), 1.0e-5);
        }
      }
      const auto& B = uzrun_sn::UZBUDGET;
      const double loss = B(4), dstor = B(5), recharge = B(6);
      EXPECT_GT(loss, 0.5) << c.isfropt << " day " << day;
      EXPECT_NEAR(loss, uzrun_sn::RCHLKAV(1), 1.0e-4 * loss) << c.isfropt << " day " << day;
      // Fronts and single waves keep the volume to rounding; a column draining through a set of
      // trailing waves (the upper width cell of the eight-point channel, which gets no seepage)
      // places the set's followers by the similarity profile of a draining front, which keeps its
      // volume only to a few tenths of a percent.
      EXPECT_NEAR(loss, dstor + recharge, (c.width_cells == 1 ? 1.0e-5 : 5.0e-3) * loss) << c.isfropt << " day " << day;
      // The aquifer receives what reached the water table, not the stream's loss.
      EXPECT_NEAR(uzrun_leakage_in(), recharge, 1.0e-3 * loss + 1.0e-6) << c.isfropt << " day " << day;
      EXPECT_NEAR(B(10) - stored_before, dstor, 2.0e-3 * loss) << c.isfropt << " day " << day;
      stored_before = B(10);
      if (recharge > 0.9 * loss) front_arrived = true;
    }
    // Under the narrow channel the wetting front reaches the water table within the ten days; under
    // the wide one the loss spreads too thinly for that.
    if (c.width_cells == 1) {
      EXPECT_TRUE(front_arrived) << c.isfropt;
    }
    EXPECT_GT(uzrun_sn::UZBUDGET(2), 0.0f) << c.isfropt;
    const std::string lst = run.get("karstel.lst");
    EXPECT_NE(lst.find("VOLUMETRIC BUDGET FOR UNSATURATED ZONE BENEATH STREAMS AT END OF TIME STEP  10 STRESS PERIOD   1"),
              std::string::npos)
        << lst;
    const std::vector<double> pd = test_support::percent_discrepancies(lst);
    ASSERT_GE(pd.size(), 40u) << c.isfropt;
    for (double p : pd) EXPECT_LT(std::fabs(p), 0.5) << c.isfropt << "\n" << lst;
  }
}

// A profile gauge on the losing reach: every step a time line, then twenty points down to the
// water table at depths m x (depth to water table / 20.001); near the bed the content is that
// of the wetting front's water, below the front the initial 0.1; one width cell, so the
// width-averaged and the cell's contents agree.
TEST(SfrUnsatRun, ProfileGaugeLines) {
  karstel_test::RunFolder run("sfr_unsat");
  run.put("karstel.nam", run.get("karstel.nam") + "GAGE  14  gage.txt\nDATA  30  profile.txt\n");
  run.put("gage.txt", "1\n1 1 30 7\n");
  qlnk_karstel_setup();
  for (int day = 1; day <= 2; ++day) qlnk_karstel_step();
  plat::flush_all_units();
  std::vector<std::string> lines;
  {
    std::istringstream in(run.get("profile.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 2u + 2u * 21u) << run.get("profile.txt");
  EXPECT_EQ(lines[1], "     \"DATA: Time           Depth       Width-Ave.-Water-Content     Cell-Water-Content\"");
  EXPECT_EQ(lines[23], "     2.0000000E+00");
  const int top = uzrun_sn::UZNWAVE(1, 1);
  const double front_theta = uzrun_sn::UZTHETA0(top, 1), front_depth = uzrun_sn::UZDEPTH0(top, 1);
  const double d1 = uzrun_sn::UZDEPTH0(1, 1);
  const float dz = static_cast<float>(d1 / 20.001);
  ASSERT_GT(front_depth, 2.0 * dz);
  ASSERT_LT(front_depth, d1 - 2.0 * dz);
  for (int m = 1; m <= 20; ++m) {
    const std::string& line = lines[23 + m];
    ASSERT_EQ(line.size(), 20u + 14u + 17u + 14u + 11u + 14u) << line;
    std::istringstream in(line);
    double depth = 0, avg = 0, cell = 0;
    in >> depth >> avg >> cell;
    EXPECT_NEAR(depth, m * dz, 1.0e-5 * d1) << m;
    EXPECT_DOUBLE_EQ(avg, cell) << m;
    if (depth < front_depth) {
      EXPECT_NEAR(avg, front_theta, 1.0e-5) << m;
    }
    if (depth - dz > front_depth) {
      EXPECT_NEAR(avg, 0.1, 1.0e-5) << m;
    }
  }
}

// The width cells of an eight-point channel whose bank tops are flat at the highest point: a side
// lying flat on a depth level is not wetted at that level, so the upper cell's perimeter is only
// the upper halves of the banks, 2 sqrt(2), and the lower cell's the bottom 6 and the lower halves.
TEST(SfrUnsatRun, FlatSideOnADepthLevelIsNotWetted) {
  karstel_test::RunFolder run("sfr_unsat");
  run.put("sfr.txt", std::string("REACHINPUT\n1 1 0 0 1.0 0.0001 -1 0 3 5 2 20\n") +
                         "1 1 11 1 1 100.0 9.0 0.001 1.0 0.01 0.3 0.1 3.5 0.5\n1 0 0\n" +
                         "1 2 0 0 5.0 0.0 0.0 0.0 0.035 0.035\n0 1 3 5 7 9 11 12\n2 2 0 0 0 0 2 2\n");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  EXPECT_NEAR(uzrun_sn::UZWPER(1, 1), 6.0 + 2.0 * std::sqrt(2.0), 1.0e-5);
  EXPECT_NEAR(uzrun_sn::UZWPER(2, 1), 2.0 * std::sqrt(2.0), 1.0e-5);
}
