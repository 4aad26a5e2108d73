// Block-centred flow: the reader's listing and combined layer codes, the four interblock means and
// the zero conductances of the last row and column, cell elimination, drying and rewetting with
// the conversion listing, storage terms and their budget, the vertical flow correction, the
// constant-head listing and the face records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
using test_support::has_exact_lines;
using test_support::has_lines;
namespace gb = karstel_grid_block;
namespace bt = karstel_budget_table;
namespace bp = bcf_property_block;

// Fixture: layer 1 of type 3 (HY 10, leakance 0.1, storage coefficients 1.0E-4 and 0.2), layer 2
// of type 0 (T 50); DELR 100, 50, 50, 100, DELC 100, 80, 100; layer 1 from 20 to 10.
TEST(BcfReader, ListingOfTheFixture) {
  FlowRun run("flow_bcf");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_TRUE(has_exact_lines(run.listing(), {" ", " BCF -- BLOCK-CENTERED FLOW PACKAGE, VERSION 7, 5/2/2005",
                                              "         INPUT READ FROM UNIT 11", " TRANSIENT SIMULATION",
                                              " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT 40",
                                              " HEAD AT CELLS THAT CONVERT TO DRY= -0.10000E+31",
                                              " WETTING CAPABILITY IS NOT ACTIVE", " ",
                                              "      LAYER  LAYER-TYPE CODE     INTERBLOCK T",
                                              "      " + std::string(44, '-'), "         1            3          0 -- HARMONIC    ",
                                              "         2            0          0 -- HARMONIC    "}))
      << run.listing();
  EXPECT_EQ(gb::LAYTRANHD(1), 1);
  EXPECT_EQ(gb::LAYSTORHD(1), 1);
  EXPECT_EQ(gb::LAYTRANHD(2), 0);
  EXPECT_EQ(bp::HYD_COND_ROWS.extent(3), 1);
  EXPECT_EQ(bp::SECONDARY_STORAGE.extent(3), 1);
  EXPECT_EQ(bp::WETDRY.size(), 1u);
  EXPECT_EQ(bp::COND_VERT_WET.size(), 1u);
  EXPECT_EQ(bp::WETTING_INTERVAL, 1);  // as read when wetting is inactive
  // Vertical conductance: leakance x area. Storage coefficients x area.
  EXPECT_FLOAT_EQ(gb::CONDVERT(2, 2, 1), 0.1f * 4000.0f);
  EXPECT_FLOAT_EQ(bp::PRIMARY_STORAGE(2, 2, 1), 1.0e-4f * 4000.0f);
  EXPECT_FLOAT_EQ(bp::SECONDARY_STORAGE(2, 2, 1), 0.2f * 4000.0f);
}

// Combined layer codes: the tens digit is the interblock code (30 and 32 become 20 and 22), the
// units digit the layer type; invalid codes stop, a wrong layer type after its table row.
TEST(BcfReader, CombinedLayerCodes) {
  struct Case {
    std::string codes;
    int status;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"31 30", -1,
       {"         1            1         30 -- *UNCONFINED*", "         2            0         20 -- LOGARITHMIC "}},
      {"33 32", -1,
       {"         1            3         30 -- *UNCONFINED*", "         2            2         20 -- LOGARITHMIC "}},
      {"13 10", -1,
       {"         1            3         10 -- ARITHMETIC  ", "         2            0         10 -- ARITHMETIC  "}},
      {"41 0", 1, {" INVALID INTERBLOCK T CODE:  40"}},
      {"-11 0", 1, {" INVALID INTERBLOCK T CODE: -10"}},
      {"-1 0", 1, {"         1           -1          0 -- HARMONIC    ", " INVALID LAYER TYPE:  -1"}},
      {"3 1", 1, {"         2            1          0 -- HARMONIC    ", " ", " LAYER TYPE 1 IS ONLY ALLOWED IN TOP LAYER"}},
  };
  for (const Case& c : cases) {
    FlowRun run("flow_bcf");
    run.replace("bcf.txt", "3 0\n", c.codes + "\n");
    if (c.codes == "33 32") run.put("bcf.txt", run.get("bcf.txt") + "CONSTANT 0.1\n");  // layer 2's secondary storage
    EXPECT_EQ(run.setup(), c.status) << c.codes << "\n" << run.listing();
    EXPECT_TRUE(has_exact_lines(run.listing(), c.lines)) << c.codes << "\n" << run.listing();
  }
}

// The four means against hand values, on layer 2 (type 0) with T 50 everywhere except 200 in
// cell (2,1) and 0 in cell (4,3); the last column and the last row get 0.
TEST(BcfConductance, InterblockMeansAndTheLastRowAndColumn) {
  struct Case {
    int code;
    float row_11, col_21, row_13;
  };
  // Row face (1,1)-(2,1): W = DELC(1) 100, L 100 and 50. Column face (2,1)-(2,2): W = DELR(2) 50,
  // L 100 and 80. Row face (3,3)-(4,3): T2 = 0.
  const float h = 2.0f * 50 * 200 * 100 / (50 * 50 + 200 * 100);
  const float hc = 2.0f * 200 * 50 * 50 / (200 * 80 + 50 * 100);
  const float m = 150.0f / std::log(4.0f);  // logarithmic mean of 50 and 200
  const std::vector<Case> cases = {
      {0, h, hc, 0.0f},
      {10, 250.0f * 100 / 150, 250.0f * 50 / 180, 0.0f},
      {20, 2.0f * m * 100 / 150, 2.0f * m * 50 / 180, 0.0f},
  };
  for (const Case& c : cases) {
    FlowRun run("flow_bcf");
    run.replace("bcf.txt", "3 0\n", "3 " + std::to_string(c.code) + "\n");
    run.replace("bcf.txt", "CONSTANT 50.0\n", "INTERNAL 1.0 (FREE) -1\n50 200 50 50\n50 50 50 50\n50 50 50 0\n");
    ASSERT_EQ(run.setup(), -1) << run.listing();
    EXPECT_NEAR(gb::CONDROW(1, 1, 2), c.row_11, 1e-5 * c.row_11) << c.code;
    EXPECT_NEAR(gb::CONDCOL(2, 1, 2), c.col_21, 1e-5 * c.col_21) << c.code;
    EXPECT_EQ(gb::CONDROW(3, 3, 2), c.row_13) << c.code;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(gb::CONDROW(4, i, 2), 0.0f) << c.code;
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(gb::CONDCOL(j, 3, 2), 0.0f) << c.code;  // never a transmissivity
  }
  // The unconfined mean of a type 3 layer: saturated thicknesses 5 and 2 (heads 15 and 12),
  // conductivities 10 and 40: (5 + 2) x 100 x (30 / ln 4) / 150.
  FlowRun run("flow_bcf");
  run.replace("bcf.txt", "3 0\n", "33 0\n");
  run.replace("bcf.txt", "CONSTANT 10.0\n", "INTERNAL 1.0 (FREE) -1\n10 40 10 10\n10 10 10 10\n10 10 10 10\n");
  ASSERT_EQ(run.setup(), -1);
  flow_test::start_first_step();
  gb::HNEW(2, 1, 1) = 12.0;
  GWF2BCF7FORMULATE(1, 1, 1, 1);
  EXPECT_NEAR(gb::CONDROW(1, 1, 1), 7.0f * 100 * (30.0f / std::log(4.0f)) / 150, 1e-3);
  EXPECT_EQ(gb::BUFF(2, 1, 1), 2.0f);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(gb::CONDCOL(j, 3, 1), 0.0f);
}

// Set-up eliminates cells that no conductance reaches and writes one line for each.
TEST(BcfConductance, CellElimination) {
  FlowRun run("flow_bcf");
  run.replace("bcf.txt", "CONSTANT 10.0\n", "INTERNAL 1.0 (FREE) -1\n10 10 10 10\n10 0 10 10\n10 10 10 10\n");
  run.replace("bcf.txt", "CONSTANT 0.1\n", "INTERNAL 1.0 (FREE) -1\n1 1 1 1\n1 0 1 0\n1 1 1 1\n");
  run.replace("bcf.txt", "CONSTANT 50.0\n", "INTERNAL 1.0 (FREE) -1\n50 50 50 50\n50 50 50 0\n50 50 50 50\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_TRUE(has_exact_lines(run.listing(),
                              {" NODE (LAYER,ROW,COL)   1   2   2 ELIMINATED BECAUSE ALL CONDUCTANCES TO NODE ARE 0",
                               " NODE (LAYER,ROW,COL)   2   2   4 ELIMINATED BECAUSE ALL CONDUCTANCES TO NODE ARE 0"}))
      << run.listing();
  EXPECT_EQ(gb::IBOUND(2, 2, 1), 0);
  EXPECT_EQ(gb::IBOUND(4, 2, 2), 0);
  EXPECT_EQ(gb::HNEW(4, 2, 2), -999.0);
  EXPECT_EQ(gb::IBOUND(4, 2, 1), 1);  // HY 10: kept although no leakance below
}

// Drying of a type 3 layer: six conversions print a heading, a full line and a line of one; a
// dry cell loses its vertical conductances. With wetting every second iteration, a cell rewets
// from below and gets its vertical conductance back; with factor 0 it dries again in the same
// sweep.
TEST(BcfWetDry, DryingRewettingAndTheListing) {
  FlowRun run("flow_bcf");
  run.replace("bcf.txt", "40 -1.0E30 0 1.0 1 0", "40 -1.0E30 1 1.0 2 0");
  // WETDRY of layer 1: row 1 and (1,2) never rewet, (2,2) only from below 2 above its bottom,
  // row 3 from any neighbour 1 above its bottom.
  run.replace("bcf.txt", "CONSTANT 0.2\n", "CONSTANT 0.2\nINTERNAL 1.0 (FREE) -1\n0 0 0 0\n0 -2 0 0\n1 1 1 1\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_TRUE(has_lines(run.listing(), {" WETTING CAPABILITY IS ACTIVE",
                                        " WETTING FACTOR=   1.00000     WETTING ITERATION INTERVAL=   2",
                                        " FLAG THAT SPECIFIES THE EQUATION TO USE FOR HEAD AT WETTED CELLS=   0"}))
      << run.listing();
  flow_test::start_first_step();
  for (int j = 1; j <= 4; ++j) gb::HNEW(j, 1, 1) = 9.0;
  gb::HNEW(1, 2, 1) = 10.0;  // at the bottom: dry too
  gb::HNEW(2, 2, 1) = 5.0;
  GWF2BCF7FORMULATE(1, 1, 1, 1);
  EXPECT_TRUE(has_lines(run.listing(),
                        {" ", " CELL CONVERSIONS FOR ITER.=  1  LAYER=  1  STEP=  1  PERIOD=  1   (ROW,COL)",
                         "    DRY(  1,  1)   DRY(  1,  2)   DRY(  1,  3)   DRY(  1,  4)   DRY(  2,  1)",
                         "    DRY(  2,  2)"}))
      << run.listing();
  EXPECT_EQ(gb::IBOUND(2, 2, 1), 0);
  EXPECT_EQ(gb::HNEW(2, 2, 1), static_cast<double>(-1.0e30f));
  EXPECT_EQ(gb::CONDVERT(2, 2, 1), 0.0f);
  EXPECT_EQ(gb::CONDROW(1, 2, 1), 0.0f);
  GWF2BAS7ADVANCE(1, 1, 1);
  GWF2BCF7AD(1, 1);
  EXPECT_EQ(gb::HPREV(2, 2, 1), 10.0f);  // dry and wettable: the step starts from the bottom
  EXPECT_EQ(gb::HPREV(1, 1, 1), -1.0e30f);  // never rewets: left alone
  flow_test::set_layer_heads(2, 5.0);
  gb::HNEW(2, 2, 2) = 12.5;
  gb::HNEW(3, 2, 1) = 15.0;  // a side neighbour, which (2,2) does not look at
  GWF2BCF7FORMULATE(3, 1, 1, 1);
  EXPECT_EQ(gb::IBOUND(2, 2, 1), 0);
  GWF2BCF7FORMULATE(4, 1, 1, 1);
  EXPECT_EQ(gb::IBOUND(2, 2, 1), 1);
  EXPECT_EQ(gb::HNEW(2, 2, 1), 12.5);
  EXPECT_FLOAT_EQ(gb::CONDVERT(2, 2, 1), 0.1f * 4000.0f);  // restored
  EXPECT_TRUE(has_lines(run.listing(),
                        {" ", " CELL CONVERSIONS FOR ITER.=  4  LAYER=  1  STEP=  1  PERIOD=  1   (ROW,COL)",
                         "    WET(  2,  2)"}))
      << run.listing();
  // A wetting factor of 0 puts the rewetted head at the bottom: it dries again at once.
  bp::WETTING_FACTOR = 0.0f;
  gb::HNEW(2, 3, 1) = 9.0;  // dries in iteration 5
  GWF2BCF7FORMULATE(5, 1, 1, 1);
  gb::HNEW(2, 3, 2) = 20.0;
  GWF2BCF7FORMULATE(6, 1, 1, 1);
  EXPECT_TRUE(has_lines(run.listing(),
                        {" ", " CELL CONVERSIONS FOR ITER.=  6  LAYER=  1  STEP=  1  PERIOD=  1   (ROW,COL)",
                         "    WET(  3,  2)   DRY(  3,  2)"}))
      << run.listing();
  EXPECT_EQ(gb::IBOUND(2, 3, 1), 0);
}

TEST(BcfWetDry, StopsOfADryConstantHeadAndANegativeThickness) {
  {
    FlowRun run("flow_bcf");
    run.replace("bas.txt", "FREE\nCONSTANT 1\n", "FREE\nINTERNAL 1 (FREE) -1\n1 1 1 1\n1 1 -1 1\n1 1 1 1\n");
    ASSERT_EQ(run.setup(), -1);
    flow_test::start_first_step();
    gb::HNEW(3, 2, 1) = 8.0;
    EXPECT_EQ(test_support::stop_status([] { GWF2BCF7FORMULATE(2, 1, 1, 1); }), 1);
    EXPECT_TRUE(has_lines(run.listing(), {" ", " CONSTANT-HEAD CELL WENT DRY -- SIMULATION ABORTED",
                                          " LAYER= 1   ROW=  2   COLUMN=  3   ITERATION=  2   TIME STEP=  1   STRESS PERIOD=  1",
                                          " 10.0000000000000 8.00000000000000"}))
        << run.listing();
  }
  FlowRun run("flow_bcf");
  run.replace("dis.txt", "CONSTANT 10.0\n", "INTERNAL 1.0 (FREE) -1\n10 10 10 10\n10 10 10 10\n10 10 21 10\n");
  ASSERT_EQ(run.setup(), -1);
  flow_test::start_first_step();
  EXPECT_EQ(test_support::stop_status([] { GWF2BCF7FORMULATE(1, 1, 1, 1); }), 1);
  EXPECT_TRUE(has_exact_lines(run.listing(), {" Negative cell thickness at (Layer,row,col)   1,   3,   3"}))
      << run.listing();
}

// Storage of a type 3 cell crossing its top and the budget's storage flow that equals it; the
// vertical flow correction in both passes; the constant-head listing in the package's layout.
TEST(BcfBudget, StorageCorrectionAndConstantHeadListing) {
  FlowRun run("flow_bcf");
  // Layer 1 of type 0 (T 100), layer 2 of type 3 (HY 10, secondary 0.2) from 10 to 0.
  run.put("bcf.txt",
          "-1 -1.0E30 0 1.0 1 0\n0 3\nCONSTANT 1.0\nCONSTANT 1.0E-4\nCONSTANT 100.0\nCONSTANT 0.1\n"
          "CONSTANT 1.0E-4\nCONSTANT 10.0\nCONSTANT 0.2\n");
  run.replace("bas.txt", "FREE\nCONSTANT 1\n", "FREE\nINTERNAL 1 (FREE) -1\n-1 1 1 1\n1 1 1 1\n1 1 1 1\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  flow_test::start_first_step();
  flow_test::set_layer_heads(2, 8.0);
  gb::HPREV(1, 1, 2) = 12.0;  // crosses the top 10 of cell (1,1,2): capacities 1 and 2000
  GWF2BAS7FORMULATE(1);
  GWF2BCF7FORMULATE(1, 1, 1, 1);
  // Storage: HCOEF -2000; RHS -1 x (12 - 10) - 2000 x 10; correction from the cell above
  // (head 15, conductance 1000): + 1000 x (10 - 8).
  EXPECT_DOUBLE_EQ(gb::HCOEF(1, 1, 2), -2000.0);
  EXPECT_DOUBLE_EQ(gb::RHSIDE(1, 1, 2), -2.0 - 20000.0 + 2000.0);
  // The active cell (2,1,1) above gets the other half of the correction, besides its storage.
  EXPECT_DOUBLE_EQ(gb::RHSIDE(2, 1, 1), -0.5 * 15.0 - 500.0 * 2.0);
  EXPECT_EQ(gb::RHSIDE(1, 1, 1), 0.0);  // fixed head: nothing
  gb::ICBCFL = 1;
  bt::NBUDNEXT = 1;
  GWF2BCF7BUDGETSTOR(1, 1, 1);
  EXPECT_FLOAT_EQ(gb::BUFF(1, 1, 2), 1.0f * 2 + 2000.0f * 2);
  GWF2BCF7BUDGETCH(1, 1, 1);
  // The fixed-head cell feeds (2,1,1) and, with the head held at the top 10, (1,1,2).
  const float q = (15.0f - 15.0f) * gb::CONDROW(1, 1, 1) + (15.0f - 10.0f) * gb::CONDVERT(1, 1, 1);
  EXPECT_FLOAT_EQ(gb::BUFF(1, 1, 1), q);
  EXPECT_TRUE(has_exact_lines(run.listing(), {"", "    CONSTANT HEAD   PERIOD  1   STEP  1",
                                              " LAYER  1   ROW   1   COL   1   RATE    5000.00    "}))
      << run.listing();
}

// A one-layer grid saves no lower-face record; its right and front faces are saved.
TEST(BcfBudget, OneLayerGridHasNoLowerFaceRecord) {
  FlowRun run("flow_bcf");
  run.replace("dis.txt", "2 3 4 1 4 2\n0 0\n", "1 3 4 1 4 2\n0\n");
  run.replace("dis.txt", "CONSTANT 0.0\n", "");
  run.replace("bas.txt", "CONSTANT 1\nCONSTANT 1\n", "INTERNAL 1 (FREE) -1\n-1 1 1 -1\n-1 1 1 -1\n-1 1 1 -1\n");
  run.replace("bas.txt", "CONSTANT 15.0\nCONSTANT 15.0\n", "INTERNAL 1.0 (FREE) -1\n15 14 13 12\n15 14 13 12\n15 14 13 12\n");
  run.put("bcf.txt", "40 -1.0E30 0 1.0 1 0\n0\nCONSTANT 1.0\nCONSTANT 1.0E-4\nCONSTANT 50.0\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_EQ(bp::COND_VERT_WET.size(), 1u);
  flow_test::start_first_step();
  gb::ICBCFL = 2;
  bt::NBUDNEXT = 1;
  GWF2BCF7BUDGETSTOR(1, 1, 1);
  GWF2BCF7BUDGETCH(1, 1, 1);
  for (int f = 1; f <= 3; ++f) GWF2BCF7BUDGETFLOW(1, 1, f, 0, 1, 4, 1, 3, 1, 1, 1);
  const auto recs = flow_test::read_budget_records(run.get("cbc.bin"));
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[2].name, "FLOW RIGHT FACE ");
  EXPECT_EQ(recs[3].name, "FLOW FRONT FACE ");
  EXPECT_EQ(recs[1].cells.size(), 6u);
  // Right-face flows of row 1: 1 x C(1,2) between the fixed head and (2,1).
  EXPECT_FLOAT_EQ(recs[2].values[0], 1.0f * gb::CONDROW(1, 1, 1));
  EXPECT_EQ(recs[2].values[3], 0.0f);  // last column
}
