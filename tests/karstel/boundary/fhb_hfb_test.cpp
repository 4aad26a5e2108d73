// Specified flows and heads (step averages of the series, heads and auxiliary values, the budget
// and the set-up's checks) and horizontal flow barriers (faces reduced in series, constant and
// head-dependent layers, the location check and the stops).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2fhb7.h"
#include "karstel/boundary/gwf2hfb7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "platform/units.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
namespace ut = karstel_unit_table;

namespace {

// Times 0 and 10: flow 0 to 100 into (1,1,1) with an auxiliary 5 to 15 of weight 0.5; head 4 to
// 6 at (2,2,2), and a head on the no-flow cell (2,2,1).
const char* FHB_FILE =
    "2 1 2 0 -1 1 0\n"
    "conc 0.5\n"
    "22 1.0 1\n0.0 10.0\n"
    "22 1.0 1\n1 1 1 7  0.0 100.0\n"
    "22 1.0 0\n5.0 15.0\n"
    "22 1.0 1\n2 2 2 0  4.0 6.0\n1 2 2 0  9.0 9.0\n";

void step(float from, float to) {
  gb::TOTIM = to;
  gb::DELT = to - from;
  GWF2FHB7AD(1);
}

}  // namespace

TEST(SpecifiedFlows, StepAveragesHeadsAndAuxiliaryValues) {
  Grid grid;
  grid.package("FHB", 22, "fhb.txt", FHB_FILE);
  grid.setup();
  EXPECT_TRUE(has_exact_lines(grid.listing(),
                              {" ", " FHB1 -- SPECIFIED FLOW PACKAGE, VERSION 1,12/3/96 INPUT READ FROM 22",
                               " TOTAL OF    2 TIMES WILL BE USED TO DEFINE VARIATIONS IN FLOW AND HEAD.",
                               " FLOW WILL BE SPECIFIED AT A TOTAL OF    1 CELLS.", " HEAD WILL BE SPECIFIED AT A TOTAL OF    2 CELLS.",
                               " FHB STEADY-STATE OPTION FLAG WILL BE IGNORED,", " AT LEAST ONE STRESS PERIOD IS TRANSIENT.",
                               " CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0",
                               "  1 AUXILIARY VARIABLES FOR SPECIFIED-FLOW CELLS WILL",
                               "  BE DEFINED BY FHB FOR USE BY OTHER PACKAGES."}));
  EXPECT_TRUE(has_lines(grid.listing(), {" SPECIFIED-HEAD VALUE IGNORED AT ROW    2, COLUMN    2, AND LAYER    1."}));
  EXPECT_EQ(gb::IBOUND(2, 2, 2), -1);
  EXPECT_EQ(gb::IBOUND(2, 2, 1), 0);
  struct Case {
    float from, to, flow, aux, head;
  };
  // Beyond the last time the line through the last two points goes on.
  const Case cases[] = {{2, 4, 30, 8, 4.8f}, {8, 12, 100, 15, 6.4f}, {0, 10, 50, 10, 6.0f}};
  for (const auto& c : cases) {
    gb::HNEW(2, 2, 1) = 999.99;
    step(c.from, c.to);
    EXPECT_FLOAT_EQ(bl::fhb.FLWNOW(1, 1), c.flow) << c.to;
    EXPECT_FLOAT_EQ(bl::fhb.FLWNOW(2, 1), c.aux) << c.to;
    EXPECT_FLOAT_EQ(static_cast<float>(gb::HNEW(2, 2, 2)), c.head) << c.to;
    EXPECT_FLOAT_EQ(gb::HPREV(2, 2, 2), c.head) << c.to;
    EXPECT_EQ(gb::HNEW(2, 2, 1), 999.99);  // the ignored head cell keeps its head
  }
}

TEST(SpecifiedFlows, AverageAcrossListedTimes) {
  Grid grid;
  grid.package("FHB", 22, "fhb.txt", "3 1 0 0 0 0 0\n22 1.0 0\n0 1 2\n22 1.0 0\n1 1 1 0  0 10 0\n");
  grid.setup();
  step(0.5f, 1.5f);
  EXPECT_FLOAT_EQ(bl::fhb.FLWNOW(1, 1), 7.5f);
  boundary_test::clear_terms();
  GWF2FHB7FORMULATE(1);
  EXPECT_EQ(gb::RHSIDE(1, 1, 1), -7.5);
}

TEST(SpecifiedFlows, ConstantValuesWhenOneTimeOrAllSteady) {
  Grid grid;
  std::string dis = grid.get("dis.txt");
  dis.replace(dis.find("1.0 1 1.0 TR"), 12, "1.0 1 1.0 SS");
  dis.replace(dis.find("2.0 2 1.0 TR"), 12, "2.0 2 1.0 SS");
  grid.put("dis.txt", dis);
  grid.package("FHB", 22, "fhb.txt", "2 1 0 0 0 0 0\n22 1.0 0\n0 10\n22 1.0 0\n1 1 1 0  3 100\n");
  grid.setup();
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" FLOW, HEAD, AND AUX VARIABLES AT TIME=0 WILL BE ",
                                               " USED IN STEADY-STATE SIMULATIONS."}));
  step(2, 4);
  EXPECT_EQ(bl::fhb.FLWNOW(1, 1), 3.0f);
}

TEST(SpecifiedFlows, BudgetLinesAndCompactRecord) {
  Grid grid;
  grid.package("FHB", 22, "fhb.txt", "1 2 0 0 -1 0 0\n22 1.0 0\n0\n22 1.0 0\n1 1 1 4  -2.5\n1 2 2 5  3.0\n");
  grid.setup();
  step(0, 1);
  boundary_test::budget_step(1, 2.0f);
  gb::TOTIM = 1.0f;
  const std::size_t m = grid.mark();
  GWF2FHB7BUDGET(1, 1, 1);
  EXPECT_EQ(grid.listing_since(m),
            "0 SPECIFIED FLOWS   PERIOD  1   STEP  1 SEQ NO   1   LAYER  1   ROW    1   COL   1   RATE  -2.500000    \n");
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, " SPECIFIED FLOWS");
  EXPECT_EQ(t.rate_out, 2.5f);
  EXPECT_EQ(t.rate_in, 0.0f);
  bl::fhb.IFHBCB = 40;
  boundary_test::budget_step(2, 1.0f, 1);
  GWF2FHB7BUDGET(1, 1, 1);
  const auto recs = boundary_test::read_budget_file(grid.file("cbc.bin"));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].auxnames, std::vector<std::string>{"IFACE           "});
  EXPECT_EQ(recs[0].rates, (std::vector<float>{-2.5f, 0.0f}));
  EXPECT_EQ(recs[0].aux[1], std::vector<float>{5.0f});
}

TEST(SpecifiedFlows, SetUpChecks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2 1 0 0 0 0 0\n22 1.0 0\n0 0\n", " TIMES FOR SPECIFIED FLOWS MUST INCREASE.  ABORTING."},
      {"2 1 0 0 0 0 0\n22 1.0 0\n1 3\n", " STARTING TIME FOR SPECIFIED FLOWS AND HEADS MUST BE ZERO. ABORTING."},
      {"0 1 0 0 0 0 0\n", " SIMULATION ABORTING.  NOT ENOUGH TIMES SPECIFIED FOR FHB1 PACKAGE."},
      {"1 1 0 0 0 6 0\n", "  ABORTING. A MAXIMUM OF 5 AUXILIARY VARIABLES CAN BE DEFINED BY FHB."},
      {"1 1 0 0 0 1 0\nconc 1.5\n", "  be less than 0.0 or greater than 1.0."},
      {"1 1 0 0 0 0 0\n22 1.0 0\n0\n22 1.0 0\n3 1 1 0 5.0\n",
       " FHB CELL (     3,     1,     1) LIES OUTSIDE THE GRID -- STOP EXECUTION (GWF2FHB7AR)"},
      {"1 1 0 0 0 0 0\n40 1.0 0\n",
       " KARSTEL INPUT ERROR: DATA UNIT 40 IS NEITHER THIS FILE NOR A DATA FILE OF THE NAME FILE IN FILE \"fhb.txt\" (UNIT 22, LINE 2)"},
  };
  for (const auto& [text, message] : cases) {
    Grid grid;
    grid.package("FHB", 22, "fhb.txt", text);
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << text;
    EXPECT_TRUE(has_exact_lines(grid.listing(), {message})) << text << grid.listing();
  }
  // Neither flow nor head cells: the package switches itself off.
  Grid grid;
  grid.package("FHB", 22, "fhb.txt", "1 0 0 0 0 0 0\n");
  grid.setup();
  EXPECT_EQ(ut::unit(ut::Slot::FHB), 0);
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" SPECIFIED FLOW AND HEAD BOUNDARY OPTION CANCELLED.",
                                               " NO BOUNDARY CELLS WERE SPECIFIED."}));
}

TEST(SpecifiedFlows, FileEndingBeforeItsDeclaredTimesStopsBeforeSizingTheSeries) {
  // 150 million times declared for one flow cell, three given; the times come from the package
  // file itself or from a data file of the name file, and the stop names the file that ended.
  struct Case {
    std::string package, data, message;
  };
  const Case cases[] = {
      {"150000000 1 0 0 0 0 0\n22 1.0 0\n0 1 2\n", "",
       " KARSTEL INPUT ERROR: END OF FILE WHILE READING THE TIMES IN FILE \"fhb.txt\" (UNIT 22, LINE 3)"},
      {"150000000 1 0 0 0 0 0\n45 1.0 0\n22 1.0 0\n1 1 1 0 5.0\n", "0 1\n2\n",
       " KARSTEL INPUT ERROR: END OF FILE WHILE READING THE TIMES IN FILE \"times.txt\" (UNIT 45, LINE 2)"},
  };
  for (const auto& c : cases) {
    Grid grid;
    if (!c.data.empty()) grid.package("DATA", 45, "times.txt", c.data);
    grid.package("FHB", 22, "fhb.txt", c.package);
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << c.package;
    EXPECT_TRUE(has_exact_lines(grid.listing(), {c.message})) << grid.listing();
    // Neither the times nor the series were sized by the declared count.
    EXPECT_FALSE(bl::fhb.BDTIM.allocated());
    EXPECT_FALSE(bl::fhb.FLWSERIES.allocated());
  }
}

namespace {

// The barrier file on unit 60 of a grid whose layer 1 has constant conductances and layer 2
// head-dependent ones; every face conductance 100.
void barriers(Grid& grid, const std::string& text) {
  grid.setup();
  gb::LAYTRANHD(1) = 0;
  gb::LAYTRANHD(2) = 1;
  gb::CONDROW.fill(100.0f);
  gb::CONDCOL.fill(100.0f);
  grid.put("hfb.txt", text);
  ASSERT_EQ(plat::open_unit(60, grid.file("hfb.txt"), plat::input_options()), 0);
  GWF2HFB7AR(60, 1);
}

}  // namespace

TEST(FlowBarriers, ConstantLayersAreReducedOnceInSeries) {
  Grid grid;
  // Row face (1,1)-(2,1): width 50, thickness 5: 50 x 100 x 0.5 / (100 + 25) = 20, then again
  // 50 x 20 x 0.5 / (20 + 25). Column face given in reverse order: (1,2)-(1,1), width 100.
  barriers(grid, "0 0 4\n1 1 1 1 2 0.1\n1 1 2 1 1 0.1\n1 2 1 1 1 0.2\n1 1 3 2 3 0.0\n");
  EXPECT_FLOAT_EQ(gb::CONDROW(1, 1, 1), 50.0f * 20.0f * 0.5f / (20.0f + 25.0f));
  EXPECT_FLOAT_EQ(gb::CONDCOL(1, 1, 1), 100.0f * 100.0f * 1.0f / (100.0f + 100.0f));
  EXPECT_EQ(gb::CONDCOL(3, 1, 1), 0.0f);  // a characteristic of 0 closes the face
  EXPECT_EQ(bl::hfblist.HFB(2, 3), 1.0f);  // cells stored in increasing order
  EXPECT_EQ(bl::hfblist.HFB(4, 3), 2.0f);
  EXPECT_TRUE(has_exact_lines(grid.listing(),
                              {" ", " HFB -- HORIZONTAL-FLOW BARRIER PACKAGE, ZKR VERSION 1.0.5, 4/05/2012.",
                               "   INPUT READ FROM UNIT   60", "     0 PARAMETERS DEFINE A MAXIMUM OF      0 HORIZONTAL FLOW BARRIERS",
                               "      4 HORIZONTAL FLOW BARRIERS NOT DEFINED BY PARAMETERS", "", "",
                               "     0 HFB parameters", "", "      4 BARRIERS NOT DEFINED BY PARAMETERS", " ",
                               " BARRIER  LAYER  IROW1  ICOL1  IROW2  ICOL2    HYDCHR",
                               " -------------------------------------------------------",
                               "      1      1       1      1      1      2   0.1000    "}))
      << grid.listing();
  EXPECT_TRUE(has_lines(grid.listing(), {"", "      4 HFB BARRIERS"}));
}

TEST(FlowBarriers, HeadDependentLayersFollowTheHeads) {
  Grid grid;
  barriers(grid, "0 0 1 NOPRINT\n2 1 1 1 2 0.1\n");
  EXPECT_EQ(gb::CONDROW(1, 1, 2), 100.0f);  // not applied at set-up
  gb::HNEW(1, 1, 2) = 3.0;                 // 3 of the cell's 5 saturated
  gb::HNEW(2, 1, 2) = -1.0;                // below the bottom: nothing, not a negative thickness
  GWF2HFB7FORMULATE(1);
  const float t = 0.1f * 0.5f * 3.0f;
  EXPECT_FLOAT_EQ(gb::CONDROW(1, 1, 2), 50.0f * 100.0f * t / (100.0f + 50.0f * t));
  // Both sides dry: a barrier of no thickness closes the face.
  gb::CONDROW(1, 1, 2) = 100.0f;
  gb::HNEW(1, 1, 2) = -2.0;
  GWF2HFB7FORMULATE(1);
  EXPECT_EQ(gb::CONDROW(1, 1, 2), 0.0f);
  // Under the Newton flow package: the characteristic alone, once.
  gb::CONDROW(1, 1, 2) = 100.0f;
  GWF2HFB7UPWCOND(1);
  EXPECT_FLOAT_EQ(gb::CONDROW(1, 1, 2), 50.0f * 100.0f * 0.1f / (100.0f + 5.0f));
  EXPECT_EQ(grid.listing().find("HYDCHR"), std::string::npos);
}

TEST(FlowBarriers, ParametersAreActivatedOnce) {
  Grid grid;
  barriers(grid, "1 1 0\nBar_1 HFB 0.5 1\n1 1 1 1 2 0.2\n1\nbar_1\n");
  EXPECT_EQ(bl::hfblist.NHFB, 1);
  EXPECT_EQ(bl::hfblist.HFB(6, 1), 0.1f);
  EXPECT_TRUE(has_lines(grid.listing(), {"", " Parameter:  bar_1"}));
}

TEST(FlowBarriers, Stops) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"0 0 3\n1 1 1 2 2 1.0\n1 1 1 1 1 1.0\n1 1 1 1 3 1.0\n",
       {" ERROR DETECTED IN LOCATION DATA OF BARRIER NO.      1", " ERROR DETECTED IN LOCATION DATA OF BARRIER NO.      2",
        " ERROR DETECTED IN LOCATION DATA OF BARRIER NO.      3"}},
      {"0 0 1\n1 1 1 1 2 -0.1\n",
       {" BARRIER      1: HYDRAULIC CHARACTERISTIC -0.10000     IS BELOW 0 -- STOP EXECUTION (GWF2HFB7AR)"}},
      {"0 0 1\n3 1 1 1 2 0.1\n", {"  Layer number in list is outside of the grid"}},
      {"1 2 0\nBar_1 HFB 0.5 1 INSTANCES 2\n", {"  INSTANCES ARE NOT SUPPORTED FOR HFB"}},
      {"1 1 0\nBar_1 HFB 0.5 1\n1 1 1 1 2 0.2\n2\nBar_1\nBar_1\n",
       {" *** ERROR: PARAMETER \"Bar_1     \" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD",
        " -- STOP EXECUTION (UPARLSTSUB)"}},
  };
  for (const auto& [text, message] : cases) {
    Grid grid;
    EXPECT_EQ(stop_status([&, &text = text] { barriers(grid, text); }), 1) << text;
    EXPECT_TRUE(has_exact_lines(grid.listing(), message)) << text << grid.listing();
  }
  // No flow package that supports barriers: the run stops before any barrier is read.
  Grid grid;
  grid.package("HFB6", 23, "hfb.txt", "0 0 1\n1 1 1 1 2 0.1\n");
  EXPECT_EQ(stop_status([&] { grid.setup(); }), 1);
  EXPECT_TRUE(has_exact_lines(grid.listing(), {"", " ERROR: SELECTED FLOW PACKAGE DOES NOT SUPPORT HFB PACKAGE",
                                               " -- STOP EXECUTION (GWF2HFB7AR)"}));
}
