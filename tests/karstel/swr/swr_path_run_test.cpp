// Surface-water routing paths seen in whole runs from name files: the two views of the aquifer
// exchange in the coupled example, routing steps taken from a TIME data set, the Froude summary
// of a diffusive-wave channel at uniform flow, and the Newton correction of the exchange.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/karstel_support.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/units.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

namespace gb = karstel_grid_block;
namespace gs = gwfswrmodule;

namespace {

// Replaces the first occurrence of `from` in file `name` of the current folder.
void swrpath_edit(const std::string& name, const std::string& from, const std::string& to) {
  std::string text = test_support::read_file(name);
  const auto p = text.find(from);
  ASSERT_NE(p, std::string::npos) << from;
  text.replace(p, from.size(), to);
  test_support::write_file(name, text);
}

// The number after `key` on the first line of the listing from `from` on that holds it.
double swrpath_after(const std::string& lst, const std::string& key, std::size_t from = 0) {
  const auto p = lst.find(key, from);
  if (p == std::string::npos) return -1.0e30;
  return std::strtod(lst.c_str() + p + key.size(), nullptr);
}

}  // namespace

TEST(SwrPathRun, ExampleExchangeViewsDifferByTheFixedHeadCell) {
  // The example's channel ends in reach 5 over the fixed-head cell of the aquifer. The surface
  // water counts its loss to that cell as aquifer exchange; the groundwater budget cannot, since
  // a fixed head takes water without a budget term of its own for it. With the flow test off
  // (TOLA 0), the two views differ by exactly that loss, and agree over the active cells.
  test_support::TestFolder run("examples/karstel_swr", true);
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  const auto rep = lst.find("DISCREPANCY BETWEEN KARSTEL AND ZID1 AQUIFER-REACH");
  ASSERT_NE(rep, std::string::npos);
  const double karstel = swrpath_after(lst, "KARSTEL =", rep);
  const double zid1 = swrpath_after(lst, "ZID1 =", rep);
  EXPECT_NEAR(karstel, 0.2097, 1e-4);
  EXPECT_NEAR(zid1, 0.2597, 1e-4);
  // Reach 5 holds its stage of 9.1 over the fixed head 9.0 with a conductance of 0.5.
  const double fixed_head_loss = 0.5 * (9.1 - 9.0);
  EXPECT_NEAR(-gs::SWR->REACH(5).QTERMS.QAQFLOW, fixed_head_loss, 1e-12);
  EXPECT_NEAR(zid1 - karstel, fixed_head_loss, 1e-4);
  // Over the active cells the surface-water terms of the step equal the groundwater side.
  double swr_active = 0.0, gw_active = 0.0;
  for (int r = 1; r <= 4; ++r) {
    swr_active -= gs::SWR->REACH(r).QTERMS.QAQFLOW;
    gw_active += SSWR_GW_QAQFLOW(r);
  }
  EXPECT_NEAR(swr_active, gw_active, 1e-6 * gw_active);
  EXPECT_NEAR(gw_active, karstel, 1e-4);
  EXPECT_DOUBLE_EQ(SSWR_GW_QAQFLOW(5), 0.0);
  EXPECT_NEAR(swrpath_after(lst, "SWR LEAKAGE =", rep), karstel, 1e-4);
}

TEST(SwrPathRun, RoutingStepsFollowTheTimeDataSet) {
  // The pool's routing steps come from a TIME series read without interpolation: each row's
  // length holds until its time, so 0.1 d up to 0.5 d and 0.25 d after; its smallest value is
  // the shortest step.
  karstel_test::RunFolder run("swr_pool_inflow");
  run.put("karstel.nam", run.get("karstel.nam") + "DATA  31  steps.txt\n");
  run.put("steps.txt", "0.5 0.1\n1.0 0.25\n10.0 0.25\n");
  swrpath_edit("swr.txt", "# 1A\n3 0 0 0 0 0 0 0 0\n", "# 1A\n3 0 0 0 0 0 0 0 0 SWROPTIONS\nUSE_TABFILES\nEND\n");
  swrpath_edit("swr.txt", "# period 1", "1\n1 TIME 31 NONE\n# period 1");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  EXPECT_EQ(gs::SWR->ISWRDTMODE, -1);
  EXPECT_FLOAT_EQ(gs::SWR->RTMIN, 0.1f);
  ASSERT_EQ(gs::SWR->NUMTIME, 7);
  double total = 0.0;
  for (int j = 1; j <= 7; ++j) {
    EXPECT_NEAR(gs::SWR->SWRSTEP(j).SWRDT, j <= 5 ? 0.1 : 0.25, 1e-6) << j;
    EXPECT_GT(gs::SWR->SWRSTEP(j).ISWRDT, 0) << j;
    total += gs::SWR->SWRSTEP(j).SWRDT;
  }
  EXPECT_NEAR(total, gb::DELT, 1e-6);
  // Every step is an implicit level-pool step toward the rating equilibrium at 7.
  double s_prev = gs::SWR->RCHGRPSTG(1, 0);
  for (int j = 1; j <= 7; ++j) {
    const double dt = gs::SWR->SWRSTEP(j).SWRDT;
    const double hand = (20000.0 * s_prev + dt * 43200.0 * 7.0) / (20000.0 + dt * 43200.0);
    EXPECT_NEAR(gs::SWR->RCHGRPSTG(1, j), hand, 1e-7) << j;
    s_prev = gs::SWR->RCHGRPSTG(1, j);
  }
}

TEST(SwrPathRun, FroudeSummaryOfAChannelAtUniformFlow) {
  // At the normal depth of 1 m3/s in a 5 m rectangle every diffusive-wave connection carries
  // V = 1 / (5 d) through a face of depth d: Fr = V / sqrt(g d).
  karstel_test::RunFolder run("swr_normal_depth");
  swrpath_edit("swr.txt", "5 0 0 0 0 0 0 0 0\n", "5 0 0 0 0 0 0 0 1\n");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  const double dn = 0.3909592898668879;
  const double fr = 1.0 / (5.0 * dn) / std::sqrt(9.80665 * dn);
  const auto head = lst.find("FROUDE NUMBER SUMMARY FOR ENTIRE SIMULATION");
  ASSERT_NE(head, std::string::npos) << lst;
  const auto lines = test_support::lines_of(lst.substr(head));
  ASSERT_GE(lines.size(), 4u);
  const std::vector<double> v = test_support::values_at(lines[3], 12, 11);
  ASSERT_EQ(v.size(), 6u) << lines[3];
  EXPECT_NEAR(v[0], fr, 0.0005) << lines[3];
  EXPECT_NEAR(gs::SWR->FROUDE[0], fr, 1e-5);
  EXPECT_GE(v[1], 1.0);
  // Reach 1 gives its flow on and takes none from a reach: its contrast is the full number.
  EXPECT_NEAR(gs::SWR->FROUDE[2], fr, 1e-5);
  EXPECT_NE(lst.find("                             FROUDE NUMBER SUMMARY\n"), std::string::npos);
}
