// Layer-property conductances: horizontal conductances with anisotropy, drying and rewetting
// with the conversion listing, vertical conductances with and without a confining bed and under
// CONSTANTCV and NOCVCORRECTION, and the stops of a negative thickness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
using test_support::has_exact_lines;
using test_support::has_lines;
namespace gb = karstel_grid_block;
namespace lp = lpf_property_block;

// Fixture grid: DELR 100, 50, 50, 100; DELC 100, 80, 100; layer 1 from 20 down to 10 (HK 10,
// convertible), layer 2 from 10 down to 0 (HK 5, confined).
TEST(LpfConductance, HorizontalConductancesWithAnisotropy) {
  struct Case {
    std::string chani, hani;  // CHANI line; HANI array of layer 2 when CHANI(2) is not above 0
    float row_11, col_11, col_12;
  };
  // Layer 2: T = 5 x 10 = 50. Row face (1,1)-(2,1): 2 x 100 x 50 x 50 / (50 x 50 + 100 x 50) = 66.667.
  // Column face (1,1)-(1,2), isotropic: 2 x 100 x 50 x 50 / (80 x 50 + 100 x 50) = 55.556.
  const std::vector<Case> cases = {
      {"1.0 1.0", "", 500000.0f / 7500.0f, 500000.0f / 9000.0f, 2.0f * 100 * 50 * 50 / (100 * 50 + 80 * 50)},
      // CHANI 2: column conductances double, row conductances unchanged.
      {"1.0 2.0", "", 500000.0f / 7500.0f, 1000000.0f / 9000.0f, 2.0f * 2.0f * 100 * 50 * 50 / (100 * 50 + 80 * 50)},
      // Per-cell anisotropy 1 in row 1, 4 in row 2, 0.5 in row 3: T along columns 50, 200, 25.
      {"1.0 0.0", "INTERNAL 1.0 (FREE) -1\n1 1 1 1\n4 4 4 4\n0.5 0.5 0.5 0.5\n", 500000.0f / 7500.0f,
       2.0f * 100 * 50 * 200 / (80 * 50 + 100 * 200), 2.0f * 100 * 200 * 25 / (100 * 200 + 80 * 25)},
  };
  for (const Case& c : cases) {
    FlowRun run;
    run.replace("lpf.txt", "1.0 1.0\n", c.chani + "\n");
    run.replace("lpf.txt", "CONSTANT 5.0\n", "CONSTANT 5.0\n" + c.hani);
    ASSERT_EQ(run.setup(), -1) << run.listing();
    EXPECT_FLOAT_EQ(gb::CONDROW(1, 1, 2), c.row_11) << c.chani;
    EXPECT_FLOAT_EQ(gb::CONDCOL(1, 1, 2), c.col_11) << c.chani;
    EXPECT_FLOAT_EQ(gb::CONDCOL(1, 2, 2), c.col_12) << c.chani;
    // No conductance beyond the last column or row.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(gb::CONDROW(4, i, 2), 0.0f);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(gb::CONDCOL(j, 3, 2), 0.0f);
  }
}

// A convertible layer's conductances follow the saturated thickness; cells whose head is at or
// below their bottom dry, are listed five to a line, and lose their conductances.
TEST(LpfConductance, DryingAndTheConversionListing) {
  FlowRun run;
  ASSERT_EQ(run.setup(), -1);
  flow_test::start_first_step();
  flow_test::set_layer_heads(1, 12.0);  // saturated thickness 2
  for (int j = 1; j <= 4; ++j) gb::HNEW(j, 1, 1) = 9.5;
  for (int j = 1; j <= 2; ++j) gb::HNEW(j, 2, 1) = 10.0;  // at the bottom: dry too
  gb::HNEW(3, 2, 1) = 4.0;
  GWF2LPF7FORMULATE(3, 1, 1, 1);
  EXPECT_TRUE(has_lines(run.listing(),
                              {"", " CELL CONVERSIONS FOR ITER.=  3  LAYER=  1  STEP=  1  PERIOD=   1   (ROW,COL)",
                               "    DRY(  1,  1)   DRY(  1,  2)   DRY(  1,  3)   DRY(  1,  4)   DRY(  2,  1)   ",
                               "    DRY(  2,  2)   DRY(  2,  3)   "}))
      << run.listing();
  EXPECT_EQ(gb::IBOUND(3, 2, 1), 0);
  EXPECT_EQ(gb::HNEW(3, 2, 1), static_cast<double>(-1.0e30f));
  EXPECT_EQ(gb::CONDROW(3, 2, 1), 0.0f);
  EXPECT_EQ(gb::CONDROW(2, 2, 1), 0.0f);  // towards a dry cell
  EXPECT_EQ(gb::CONDCOL(4, 1, 1), 0.0f);
  EXPECT_EQ(gb::CONDVERT(3, 2, 1), 0.0f);
  // Between two wet cells of row 3: T = 10 x 2, faces as in the fixture's geometry.
  EXPECT_FLOAT_EQ(gb::CONDROW(1, 3, 1), 2.0f * 100 * 20 * 20 / (50 * 20 + 100 * 20));
  EXPECT_FLOAT_EQ(gb::CONDCOL(4, 2, 1), 2.0f * 100 * 20 * 20 / (100 * 20 + 80 * 20));
  // The next iteration lists nothing: no cell converts.
  const std::size_t before = run.listing().size();
  GWF2LPF7FORMULATE(4, 1, 1, 1);
  EXPECT_EQ(run.listing().size(), before);
}

TEST(LpfConductance, StopsOfThicknessAndDryConstantHead) {
  {
    FlowRun run;  // layer 1's bottom above its top: the confined layer's thickness at set-up
    run.replace("lpf.txt", "1 0\n", "0 0\n");
    run.replace("lpf.txt", "CONSTANT 0.2\n", "");
    run.replace("dis.txt", "CONSTANT 10.0\n", "INTERNAL 1.0 (FREE) -1\n10 10 10 10\n10 25 10 10\n10 10 10 10\n");
    EXPECT_EQ(run.setup(), 1);
    EXPECT_TRUE(has_exact_lines(run.listing(), {"", " Negative cell thickness at (layer,row,col)   1,    2,    2",
                                                " Top elevation, bottom elevation:   20.000       25.000    "}))
        << run.listing();
  }
  FlowRun run;  // a fixed-head cell of the convertible layer whose head falls below its bottom
  run.replace("bas.txt", "FREE\nCONSTANT 1\n", "FREE\nINTERNAL 1 (FREE) -1\n1 1 1 1\n1 1 -1 1\n1 1 1 1\n");
  ASSERT_EQ(run.setup(), -1);
  flow_test::start_first_step();
  gb::HNEW(3, 2, 1) = 8.0;
  EXPECT_EQ(test_support::stop_status([] { GWF2LPF7FORMULATE(2, 1, 1, 1); }), 1);
  EXPECT_TRUE(has_lines(run.listing(), {" ", " CONSTANT-HEAD CELL WENT DRY -- SIMULATION ABORTED", " 8.000000 10.00000 -2.000000",
                                        " LAYER=  1 ROW=    2 COLUMN=    3 ITERATION=  2 TIME STEP=  1 STRESS PERIOD=   1"}))
      << run.listing();
}

// Wetting of dry cells of a wettable layer: from the cell below, from a side neighbour, never
// from a fixed-head or just-rewetted neighbour, only in every WETTING_INTERVAL-th iteration.
TEST(LpfConductance, RewettingFromBelowAndFromTheSides) {
  FlowRun run;
  // Dry cells (IBOUND 0) of layer 1 at (1,1), (4,1), (2,2), (3,3) and (4,3); (1,2) is fixed head.
  run.replace("bas.txt", "FREE\nCONSTANT 1\n", "FREE\nINTERNAL 1 (FREE) -1\n0 1 1 0\n-1 0 1 1\n1 1 0 0\n");
  run.replace("lpf.txt", "0 0\n0 0\nCONSTANT", "0 0\n1 0\n1.0 2 0\nCONSTANT");
  // WETDRY: threshold 1 above the bottom, from every neighbour; (2,2) 2 from below only; (4,1)
  // never.
  run.replace("lpf.txt", "CONSTANT 0.2\n", "CONSTANT 0.2\nINTERNAL 1.0 (FREE) -1\n1 1 1 0\n1 -2 1 1\n1 1 1 1\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_EQ(lp::WETTING_INTERVAL, 2);
  flow_test::start_first_step();
  GWF2LPF7AD(1, 1);
  // The advance sets the start-of-step head of dry wettable cells to their bottom.
  EXPECT_EQ(gb::HPREV(1, 1, 1), 10.0f);
  EXPECT_EQ(gb::HPREV(4, 1, 1), -999.0f);  // WETDRY 0: never rewets, keeps its head
  flow_test::set_layer_heads(2, 5.0);
  gb::HNEW(1, 1, 2) = 10.5;  // below the threshold 11 of (1,1)
  gb::HNEW(2, 1, 1) = 10.9;  // likewise
  gb::HNEW(1, 2, 1) = 30.0;  // fixed head: never a source
  gb::HNEW(2, 2, 2) = 12.5;  // wets (2,2) from below
  gb::HNEW(3, 2, 1) = 14.0;  // side neighbour of (2,2), which wets only from below
  gb::HNEW(2, 3, 1) = 11.0;  // exactly at the threshold: wets (3,3) with its head
  gb::HNEW(4, 2, 1) = 10.5;  // (4,3)'s other neighbours stay below its threshold
  GWF2LPF7FORMULATE(1, 1, 1, 1);  // not a wetting iteration
  EXPECT_EQ(gb::IBOUND(2, 2, 1), 0);
  GWF2LPF7FORMULATE(2, 1, 1, 1);
  EXPECT_TRUE(has_lines(run.listing(), {"", " CELL CONVERSIONS FOR ITER.=  2  LAYER=  1  STEP=  1  PERIOD=   1   (ROW,COL)",
                                        "    WET(  2,  2)   WET(  3,  3)"}))
      << run.listing();
  EXPECT_EQ(gb::IBOUND(1, 1, 1), 0);
  EXPECT_EQ(gb::IBOUND(4, 1, 1), 0);
  EXPECT_EQ(gb::IBOUND(2, 2, 1), 1);
  EXPECT_EQ(gb::HNEW(2, 2, 1), 12.5);  // factor 1: the source's head
  EXPECT_EQ(gb::IBOUND(3, 3, 1), 1);
  EXPECT_EQ(gb::HNEW(3, 3, 1), 11.0);
  EXPECT_EQ(gb::IBOUND(4, 3, 1), 0);  // its only source was rewetted in the same pass
  // The rewetted cell conducts at once: thickness 1 on both sides of (2,3)-(3,3).
  EXPECT_FLOAT_EQ(gb::CONDROW(2, 3, 1), 2.0f * 100 * 10 * 10 / (50 * 10 + 50 * 10));
  // The next wetting iteration wets (4,3) from (3,3); with IHDWET the threshold sets the head.
  lp::IHDWET = 1;
  lp::WETTING_FACTOR = 0.5f;
  GWF2LPF7FORMULATE(3, 1, 1, 1);
  EXPECT_EQ(gb::IBOUND(4, 3, 1), 0);
  GWF2LPF7FORMULATE(4, 1, 1, 1);
  EXPECT_EQ(gb::IBOUND(4, 3, 1), 1);
  EXPECT_EQ(gb::HNEW(4, 3, 1), 10.5);
}

// Vertical conductance between layers 1 and 2 of cell (1,1) (area 10000), layer 1 from 20 to
// 10 and layer 2 from 10 to 0 unless the case adds a confining bed.
TEST(LpfConductance, VerticalConductances) {
  struct Case {
    const char* what;
    std::string options;
    bool conv1, conv2;  // layer types
    int layvka2;
    double h1, h2;  // heads of layers 1 and 2
    bool bed;       // a bed from 10 down to 8 below layer 1 (VKCB 0.1), layer 2 from 8 to 0
    float want;
  };
  const std::vector<Case> cases = {
      // R1 = 5 / 1, R2 = 5 / 0.5.
      {"confined", "", false, false, 0, 15, 15, false, 10000.0f / 15.0f},
      // VKA 0.5 of layer 2 read as a ratio: KV2 = 5 / 0.5 = 10, R2 = 0.5.
      {"ratio", "", false, false, 1, 15, 15, false, 10000.0f / 5.5f},
      // Upper cell convertible, head 15: half its saturated thickness, 2.5.
      {"upper wet part", "", true, false, 0, 15, 15, false, 10000.0f / 12.5f},
      {"upper CONSTANTCV", " CONSTANTCV", true, false, 0, 15, 15, false, 10000.0f / 15.0f},
      // Lower cell convertible with its head below its top: its half drops out.
      {"lower below top", "", false, true, 0, 15, 5, false, 10000.0f / 5.0f},
      {"lower at top", "", false, true, 0, 15, 10, false, 10000.0f / 15.0f},
      {"NOCVCORRECTION", " NOCVCORRECTION", false, true, 0, 15, 5, false, 10000.0f / 15.0f},
      {"NOVFC", " NOVFC", false, true, 0, 15, 5, false, 10000.0f / 15.0f},
      {"CONSTANTCV lower", " CONSTANTCV", false, true, 0, 15, 5, false, 10000.0f / 15.0f},
      // Bed: R1 5, R2 4 / 0.5 = 8, bed 2 / 0.1 = 20.
      {"bed", "", false, false, 0, 15, 15, true, 10000.0f / 33.0f},
  };
  for (const Case& c : cases) {
    FlowRun run;
    std::string lpf = "40 -1.0E30 0" + c.options + "\n" + (c.conv1 ? "1 " : "0 ") + (c.conv2 ? "1" : "0") +
                      "\n0 0\n1.0 1.0\n0 " + std::to_string(c.layvka2) + "\n0 0\n";
    lpf += "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\n";
    if (c.conv1) lpf += "CONSTANT 0.2\n";
    if (c.bed) lpf += "CONSTANT 0.1\n";
    lpf += "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 1.0E-5\n";
    if (c.conv2) lpf += "CONSTANT 0.2\n";
    run.put("lpf.txt", lpf);
    if (c.bed) {
      run.replace("dis.txt", "\n0 0\n", "\n1 0\n");
      run.replace("dis.txt", "CONSTANT 10.0\n", "CONSTANT 10.0\nCONSTANT 8.0\n");
    }
    ASSERT_EQ(run.setup(), -1) << c.what << "\n" << run.listing();
    flow_test::start_first_step();
    flow_test::set_layer_heads(1, c.h1);
    flow_test::set_layer_heads(2, c.h2);
    GWF2LPF7FORMULATE(1, 1, 1, 1);
    EXPECT_FLOAT_EQ(gb::CONDVERT(1, 1, 1), c.want) << c.what;
    EXPECT_EQ(gb::CONDVERT(1, 1, 2), 0.0f) << c.what;  // the bottom layer has none
  }
}

// No vertical conductance through a zero vertical conductivity, a zero ratio or a bed of zero
// conductivity; a bed whose bottom lies above its top stops the run.
TEST(LpfConductance, UnconnectedVerticallyAndNegativeBed) {
  struct Case {
    std::string layvka, vka1, vkcb;
  };
  const std::vector<Case> cases = {
      {"0 0", "CONSTANT 0.0", "CONSTANT 0.1"},
      {"1 0", "CONSTANT 0.0", "CONSTANT 0.1"},  // a ratio of 0: no vertical conductivity
      {"0 0", "CONSTANT 1.0", "CONSTANT 0.0"},
  };
  for (const Case& c : cases) {
    FlowRun run;
    run.replace("lpf.txt", "1 0\n", "0 0\n");
    run.replace("lpf.txt", "1.0 1.0\n0 0\n", "1.0 1.0\n" + c.layvka + "\n");
    run.replace("lpf.txt", "CONSTANT 10.0\nCONSTANT 1.0\n", "CONSTANT 10.0\n" + c.vka1 + "\n");
    run.replace("lpf.txt", "CONSTANT 0.2\n", c.vkcb + "\n");
    run.replace("dis.txt", "\n0 0\n", "\n1 0\n");
    run.replace("dis.txt", "CONSTANT 10.0\n", "CONSTANT 10.0\nCONSTANT 8.0\n");
    ASSERT_EQ(run.setup(), -1) << run.listing();
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 4; ++j) EXPECT_EQ(gb::CONDVERT(j, i, 1), 0.0f);
  }
  FlowRun run;
  run.replace("lpf.txt", "1 0\n", "0 0\n");
  run.replace("lpf.txt", "CONSTANT 0.2\n", "CONSTANT 0.1\n");
  run.replace("dis.txt", "\n0 0\n", "\n1 0\n");
  run.replace("dis.txt", "CONSTANT 10.0\n", "CONSTANT 10.0\nINTERNAL 1.0 (FREE) -1\n8 8 8 8\n8 8 8 8\n8 8 8 12.5\n");
  EXPECT_EQ(run.setup(), 1);
  EXPECT_TRUE(has_exact_lines(run.listing(),
                              {"", " Negative confining bed thickness below cell (Layer,row,col)   1,    3,    4",
                               " Top elevation, bottom elevation:   10.000       12.500    "}))
      << run.listing();
}
