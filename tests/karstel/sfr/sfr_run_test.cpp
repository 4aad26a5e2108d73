// Whole groundwater runs with a stream network: a reach at the end of a confined strip held at a
// fixed head at its other end, gaining and then losing with the head below its bed, against the
// hand value of the leakage; and a network of tributaries, a diversion, a tabular inflow and a
// sealed bed whose flows add up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "linkage/qlnk_karstel_day.h"

using karstel_test::RunFolder;
using test_support::has_exact_lines;
namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;
namespace bt = karstel_budget_table;

namespace {

// Rates in and out of the budget term named NAME in the step's table.
void term_rates(const std::string& name, float& in, float& out) {
  in = out = -1.0f;
  for (int n = 1; n < bt::NBUDNEXT; ++n)
    if (std::string(bt::BUDNAM(n).view()) == name) {
      in = bt::BUDVAL(3, n);
      out = bt::BUDVAL(4, n);
    }
}

float percent_discrepancy(const std::string& lst) {
  const std::size_t p = lst.rfind("PERCENT DISCREPANCY =");
  if (p == std::string::npos) return 1.0e30f;
  return std::stof(lst.substr(p + 21, 20));
}

}  // namespace

// The strip's ten links of 10 m2/d between the fixed head and the reach's cell act in series with
// the bed conductance of 1 m2/d. With the fixed head 12 above the stage 10 the reach gains
// (12 - 10) / (1 + 1) = 1; with the fixed head at 2 the cell's head falls below the bed bottom 8
// and the reach loses C (stage - bed bottom) = 2 whatever the head.
TEST(SfrRun, StripGainingAndLosingAgainstHandValues) {
  struct Case {
    const char* fixed_head;
    double leakage;  // positive from stream to aquifer
    double cell_head;
  };
  const Case cases[] = {{"12.0", -1.0, 11.0}, {"2.0", 2.0, 4.0}};
  for (const Case& c : cases) {
    RunFolder run("sfr_strip");
    std::string bas = run.get("bas.txt");
    bas.replace(bas.rfind("12.0"), 4, c.fixed_head);
    run.put("bas.txt", bas);
    qlnk_karstel_setup();
    qlnk_karstel_step();
    const double q = sn::REACHDATA(11, 1);
    EXPECT_NEAR(q, c.leakage, 1.0e-4) << c.fixed_head;
    EXPECT_NEAR(gb::HNEW(11, 1, 1), c.cell_head, 1.0e-4) << c.fixed_head;
    EXPECT_NEAR(sn::REACHDATA(10, 1), 5.0, 1.0e-6);
    EXPECT_NEAR(sn::REACHDATA(9, 1), 5.0 - q, 1.0e-4);
    float in = 0, out = 0, chin = 0, chout = 0;
    term_rates("  STREAM LEAKAGE", in, out);
    term_rates("   CONSTANT HEAD", chin, chout);
    EXPECT_NEAR(in - out, q, 1.0e-4);
    EXPECT_NEAR(in - out, chout - chin, 1.0e-4);
    const std::string lst = run.get("karstel.lst");
    EXPECT_LT(std::fabs(percent_discrepancy(lst)), 0.01f) << lst;
  }
}

// The stream listing of the gaining strip, header and reach line, column for column.
TEST(SfrRun, StreamListingLayout) {
  RunFolder run("sfr_strip");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(
      lst, {"", "", "", " STREAM LISTING     PERIOD      1   STEP        1", "",
            " LAYER ROW COL. STREAM  RCH.  FLOW INTO     FLOW TO   FLOW OUT OF   OVRLND.     DIRECT     STREAM       "
            "STREAM     STREAM     STREAM   STREAMBED  STREAMBED",
            "                SEG.NO.  NO.  STRM. RCH.    AQUIFER    STRM. RCH.    RUNOFF     PRECIP       ET          "
            "HEAD       DEPTH      WIDTH   CONDCTNC.   GRADIENT",
            "",
            "   1    1   11     1     1    5.0000E+00 -1.0000E+00   6.0000E+00  0.000E+00  0.000E+00  0.000E+00  "
            "1.00000E+01  1.000E+00  1.000E+00  1.000E+00 -1.000E+00",
            "", "", ""}))
      << lst;
}

// Over sealed beds the flows add up exactly: the tributaries' outflows and the segment's runoff
// make the receiving segment's flow, the diversion takes its request from it, the tabular inflow
// is the series' average over the day; the leakage and streamflow-out records are saved.
TEST(SfrRun, NetworkFlowsAddUp) {
  RunFolder run("sfr_network");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  EXPECT_FLOAT_EQ(sn::SEGDATA(2, 2), 3.0f);  // (0.5 x 2 + 0.5 x 4) / 1
  const float out1 = sn::REACHDATA(9, 2), out2 = sn::REACHDATA(9, 3);
  EXPECT_FLOAT_EQ(out1, 10.0f);
  EXPECT_FLOAT_EQ(out2, 3.0f);
  EXPECT_FLOAT_EQ(sn::REACHDATA(10, 4), out1 + out2);
  EXPECT_FLOAT_EQ(sn::REACHDATA(9, 5), out1 + out2 + 1.0f);
  EXPECT_FLOAT_EQ(sn::SEGQDIV(4), 4.0f);
  EXPECT_FLOAT_EQ(sn::SEGQOUT(3), out1 + out2 + 1.0f - 4.0f);
  EXPECT_FLOAT_EQ(sn::REACHDATA(10, 6), 4.0f);
  EXPECT_FLOAT_EQ(sn::REACHDATA(9, 7), 4.0f);
  for (int l = 1; l <= sn::NSTRM; ++l) EXPECT_EQ(sn::REACHDATA(11, l), 0.0f) << l;
  EXPECT_EQ(sn::SEGFLAGS(3, 3), 7);
  EXPECT_EQ(sn::SEGFLAGS(3, 4), 6);
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find(" UBUDSV SAVING \"  STREAM LEAKAGE\" ON UNIT 40"), std::string::npos) << lst;
  EXPECT_NE(lst.find(" UBUDSV SAVING \"STREAMFLOW OUT  \" ON UNIT 40"), std::string::npos) << lst;
}

// Kinematic-wave routing in a transient period: a Manning reach over the strip fed 50000 m3/d
// (Manning's constant in days) routes its flow in four sub-steps a day; every step's budget
// balances and the outflow settles at the inflow less the leakage.
TEST(SfrRun, RoutedTransientStrip) {
  RunFolder run("sfr_strip");
  std::string dis = run.get("dis.txt");
  dis.replace(dis.find("1.0 1 1.0 SS"), 12, "3.0 3 1.0 TR");
  run.put("dis.txt", dis);
  run.put("lpf.txt", run.get("lpf.txt") + "CONSTANT 1.0E-4\n");
  run.put("oc.txt", "PERIOD 1 STEP 1\n  PRINT BUDGET\nPERIOD 1 STEP 2\n  PRINT BUDGET\nPERIOD 1 STEP 3\n  PRINT BUDGET\n");
  run.put("sfr.txt",
          "# one Manning reach, routed in four sub-steps\nREACHINPUT TRANSROUTE\n"
          "1 1 0 0 86400.0 0.0001 -1 0 1 1 4 1.0 0.00001\n1 1 11 1 1 100.0 9.0 0.001 1.0 0.01\n1 0 0\n"
          "1 1 0 0 50000.0 0.0 0.0 0.0 0.035\n2.0\n2.0\n");
  qlnk_karstel_setup();
  ASSERT_EQ(sn::IROUTE, 1);
  ASSERT_EQ(sn::NROUTESTEP, 4);
  for (int day = 1; day <= 3; ++day) {
    qlnk_karstel_step();
    float in = 0, out = 0;
    term_rates("  STREAM LEAKAGE", in, out);
    EXPECT_NEAR(in - out, sn::RCHLKAV(1), 1.0e-5) << day;
  }
  const std::string lst = run.get("karstel.lst");
  EXPECT_LT(std::fabs(percent_discrepancy(lst)), 0.01f) << lst;
  EXPECT_NEAR(sn::REACHDATA(9, 1), 50000.0 - sn::REACHDATA(11, 1), 1.0);
  EXPECT_NE(sn::REACHDATA(11, 1), 0.0f);
}

// The example model's stream: the tributary's and the stream's outflows meet in segment 3, the
// diversion takes its 100 m3/d, each reach passes on its inflow and its share of the runoff of the
// unsaturated-zone columns less its leakage, and every budget with the stream's leakage balances.
TEST(SfrRun, ExampleModelStream) {
  test_support::TestFolder run("tests/fixtures/karstel/model_lpf", true);
  reset_karstel_modules();
  qlnk_karstel_setup();
  for (int day = 1; day <= 10; ++day) qlnk_karstel_step();
  EXPECT_FLOAT_EQ(sn::REACHDATA(10, 4), sn::REACHDATA(9, 2) + sn::REACHDATA(9, 3));
  EXPECT_FLOAT_EQ(sn::SEGQDIV(4), 100.0f);
  EXPECT_FLOAT_EQ(sn::REACHDATA(10, 6), 100.0f);
  // The silty columns' rejected infiltration: 4 x 60 m3/d into segment 1, shared by its two
  // reaches of equal length, and 2 x 60 m3/d into the tributary's reach.
  EXPECT_NEAR(sn::REACHDATA(24, 1), 120.0f, 1.0e-3);
  EXPECT_NEAR(sn::REACHDATA(24, 2), 120.0f, 1.0e-3);
  EXPECT_NEAR(sn::REACHDATA(24, 3), 120.0f, 1.0e-3);
  for (int l = 4; l <= sn::NSTRM; ++l) EXPECT_EQ(sn::REACHDATA(24, l), 0.0f) << l;
  for (int l = 1; l <= sn::NSTRM; ++l)
    EXPECT_NEAR(sn::REACHDATA(10, l) + sn::REACHDATA(24, l) - sn::REACHDATA(11, l), sn::REACHDATA(9, l), 1.0e-3) << l;
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find(" STREAM LISTING     PERIOD      1   STEP       10"), std::string::npos);
  EXPECT_LT(std::fabs(percent_discrepancy(lst)), 0.01f);
  EXPECT_NE(lst.find("      STREAM LEAKAGE ="), std::string::npos);
}
