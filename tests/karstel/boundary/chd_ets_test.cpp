// Time-variant specified heads (cells made fixed-head, heads interpolated through the period,
// repeated and no-flow cells refused) and segmented evapotranspiration (the loss along its
// segments, the linear case, the layer array and the reader's stops).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2chd7.h"
#include "karstel/boundary/gwf2ets7.h"
#include "karstel/framework/karstel_grid_block.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace as = karstel_areal_stress_arrays;
using karstel_boundary_lists::CHDLIST;

// Input rows give layer, row, column, while the arrays take column, row, layer: the row starting 1
// 2 3 is IBOUND(3, 2, 1). The file holds two periods, one with two cells and one with a count of
// 0, which the two GWF2CHD7RP calls read in turn.
TEST(SpecifiedHeads, CellsBecomeFixedHeadAndFollowTheirHeads) {
  Grid grid;
  grid.package("CHD", 17, "chd.txt", "# heads\n3 AUX zone\n2\n1 1 1 10.0 20.0 7\n1 2 3 4.0 4.0 8\n0\n");
  grid.setup();
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" ", " CHD -- TIME-VARIANT SPECIFIED-HEAD OPTION, VERSION 7, 5/2/2005",
                                               " INPUT READ FROM UNIT   17", " # heads", " No named parameters",
                                               " MAXIMUM OF      3 TIME-VARIANT SPECIFIED-HEAD CELLS AT ONE TIME",
                                               " AUXILIARY CHD VARIABLE: ZONE            ", " ", "",
                                               "     0 TIME-VARIANT SPECIFIED-HEAD PARAMETERS"}));
  GWF2CHD7RP(17, 1);
  EXPECT_TRUE(has_lines(grid.listing(), {" ", "", "      2 TIME-VARIANT SPECIFIED-HEAD CELLS"}));
  EXPECT_EQ(gb::IBOUND(1, 1, 1), -1);
  EXPECT_EQ(gb::IBOUND(3, 2, 1), -1);  // already fixed-head, stays so
  // The end of a step a quarter into a period of length 2: start + (end - start) / 4.
  gb::PERTIME = 0.5f;
  GWF2CHD7AD(2, 1);
  // 10 + (20 - 10) x 0.5 / 2 = 12.5, set as the new and the previous head alike.
  EXPECT_EQ(gb::HNEW(1, 1, 1), 12.5);
  EXPECT_EQ(gb::HPREV(1, 1, 1), 12.5f);
  EXPECT_EQ(gb::HNEW(3, 2, 1), 4.0);
  gb::PERTIME = 2.0f;
  GWF2CHD7AD(2, 1);
  EXPECT_EQ(gb::HNEW(1, 1, 1), 20.0);
  // A period with no cells leaves the earlier cells fixed-head at their heads.
  GWF2CHD7RP(17, 1);
  EXPECT_EQ(CHDLIST.NACT, 0);
  GWF2CHD7AD(1, 1);
  EXPECT_EQ(gb::IBOUND(1, 1, 1), -1);
  EXPECT_EQ(gb::HNEW(1, 1, 1), 20.0);
}

// The fixture's periods last 1 and 2 days, so the zero length is written into PERLEN after set-up.
// No fraction of such a period can be formed, and the end head is taken: 20 for the first cell.
// The second cell starts and ends at 3, so it brings no warning.
TEST(SpecifiedHeads, ZeroLengthPeriodWarnsAndUsesTheEndHead) {
  Grid grid;
  grid.package("CHD", 17, "chd.txt", "2\n2\n1 1 2 10.0 20.0\n2 2 2 3.0 3.0\n");
  grid.setup();
  GWF2CHD7RP(17, 1);
  gb::PERLEN(1) = 0.0f;
  gb::PERTIME = 0.0f;
  // Marked after the period is read, so the exact comparison below covers the text of GWF2CHD7AD
  // alone and would show a second warning.
  const std::size_t m = grid.mark();
  GWF2CHD7AD(1, 1);
  EXPECT_EQ(gb::HNEW(2, 1, 1), 20.0);
  EXPECT_EQ(gb::HNEW(2, 2, 2), 3.0);
  EXPECT_EQ(grid.listing_since(m), "\n ***WARNING***  FOR CHD CELL (  1,    1,    2), START HEAD AND END HEAD DIFFER\n"
                                   " FOR A STRESS PERIOD OF ZERO LENGTH --\n USING ENDING HEAD AS CONSTANT HEAD (GWF2CHD7AD)\n\n");
}

// The texts follow a header that allows 3 cells. The first repeats a cell on its third row, the
// second names the grid's no-flow cell, and the third asks for 4 cells without giving rows, so the
// count has to be checked before the rows are read.
TEST(SpecifiedHeads, PeriodStops) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"3\n1 1 1 5 5\n2 2 2 5 6\n1 1 1 7 7\n",
       {" CELL (  1,    1,    1) IS LISTED MORE THAN ONCE IN THIS STRESS PERIOD",
        " A SPECIFIED-HEAD CELL TAKES ONE START AND ONE END HEAD -- STOP EXECUTION (GWF2CHD7RP)"}},
      {"1\n1 2 2 5 5\n", {" CELL (  1,    2,    2) IS NO FLOW (IBOUND=0)", " NO-FLOW CELLS CANNOT BE CONVERTED TO SPECIFIED HEAD"}},
      {"4\n", {" THE NUMBER OF ACTIVE CHD CELLS (     4) IS GREATER THAN MXACTC(     3)"}},
  };
  for (const auto& [text, message] : cases) {
    Grid grid;
    grid.package("CHD", 17, "chd.txt", std::string("3\n") + text);
    // Set-up stays outside stop_status, as only the period's read is expected to stop.
    grid.setup();
    EXPECT_EQ(stop_status([] { GWF2CHD7RP(17, 1); }), 1) << text;
    EXPECT_TRUE(has_exact_lines(grid.listing(), message)) << text << grid.listing();
  }
}

namespace {

// One segmented-ET column: surface 8 and extinction depth 4 on every column, maximum 0.001 per
// day (5 on row 1); SEGMENTS end points from the given proportions.
void segmented(Grid& grid, int segments, const std::string& points) {
  // With more than one segment the flag line needs five entries: the fourth belongs to the layer
  // array, which option 1 does not read, and the fifth to the end-point arrays. The points must
  // then supply a PXDP and a PETM array for each inner end point.
  std::string text = "1 0 0 " + std::to_string(segments) + "\n" + (segments > 1 ? "0 0 0 0 0\n" : "0 0 0\n") +
                     "CONSTANT 8.0\nCONSTANT 0.001\nCONSTANT 4.0\n" + points;
  grid.package("ETS", 18, "ets.txt", text);
  grid.setup();
  GWF2ETS7RPSS(18, 1);
}

// The loss of cell (1,1,1) at head h, from its terms and from the budget.
void loss_at(double h, double& from_terms, float& from_budget) {
  boundary_test::clear_terms();
  boundary_test::set_heads(h);
  GWF2ETS7FORMULATE(1);
  // The terms stand for an inflow of HCOEF x h - RHSIDE, so the loss is the negative of that; BUFF
  // is an inflow too and is turned the same way below.
  from_terms = gb::RHSIDE(1, 1, 1) - gb::HCOEF(1, 1, 1) * h;
  boundary_test::budget_step(0);
  GWF2ETS7BUDGET(1, 1, 1);
  from_budget = -gb::BUFF(1, 1, 1);
}

}  // namespace

// The end point lies at half the extinction depth, 2 below the surface, where 0.2 of the maximum
// is left. The loss runs straight from 5 to 1 above it and from 1 to 0 below it, and the equation
// terms and the budget must agree on it.
TEST(SegmentedEvapotranspiration, LossAlongTheSegments) {
  Grid grid;
  segmented(grid, 2, "CONSTANT 0.5\nCONSTANT 0.2\n");
  EXPECT_TRUE(has_lines(grid.listing(), {" ", " PXDP AND PETM ARRAYS FOR INTERSECTION    1 OF HEAD/ET RELATION:"}));
  struct Case {
    double depth, loss;
  };
  // Depth 1 (a quarter): 0.6 of 5; depth 2 (the end point): 0.2; depth 3: 0.1; the surface and
  // above: 5; the extinction depth and below: 0.
  const Case cases[] = {{1.0, 3.0}, {2.0, 1.0}, {3.0, 0.5}, {0.0, 5.0}, {-1.0, 5.0}, {4.0, 0.0}, {4.5, 0.0}};
  for (const auto& c : cases) {
    double terms = 0.0;
    float budget = 0.0f;
    loss_at(8.0 - c.depth, terms, budget);
    EXPECT_NEAR(terms, c.loss, 1e-6) << c.depth;
    EXPECT_NEAR(budget, c.loss, 1e-6) << c.depth;
  }
  // Holds the last case only, because loss_at sets the table back to term 1 on each pass.
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, "     ET SEGMENTS");
  EXPECT_EQ(t.rate_in, 0.0f);
}

TEST(SegmentedEvapotranspiration, OneSegmentIsTheStraightLine) {
  Grid grid;
  segmented(grid, 1, "");
  EXPECT_TRUE(has_lines(grid.listing(), {" EVAPOTRANSPIRATION RATE FUNCTION IS LINEAR"}));
  boundary_test::clear_terms();
  boundary_test::set_heads(6.0);
  GWF2ETS7FORMULATE(1);
  // The loss is 5 x (h - 4) / 4 = 1.25h - 5, which enters as HCOEF -1.25 and RHSIDE -5; at head 6
  // it comes to 2.5.
  EXPECT_EQ(gb::HCOEF(1, 1, 1), -1.25);
  EXPECT_EQ(gb::RHSIDE(1, 1, 1), -5.0);
  // A step of 2 days shows that BUFF holds a rate: a volume would come to -5.
  boundary_test::budget_step(0, 2.0f);
  GWF2ETS7BUDGET(1, 1, 1);
  EXPECT_EQ(gb::BUFF(1, 1, 1), -2.5f);
}

TEST(SegmentedEvapotranspiration, LayerArrayAndReaderStops) {
  {
    Grid grid;
    grid.package("ETS", 18, "ets.txt",
                 "2 0 0 1\n0 0 0 0\nCONSTANT 8.0\nCONSTANT 0.001\nCONSTANT 4.0\nINTERNAL 1 (FREE) 0\n0 2 1\n1 2 1\n");
    grid.setup();
    GWF2ETS7RPSS(18, 1);
    boundary_test::set_heads(9.0);
    boundary_test::budget_step(0);
    GWF2ETS7BUDGET(1, 1, 1);
    EXPECT_EQ(gb::BUFF(1, 1, 1), 0.0f);  // layer 0: no ET, and no error
    EXPECT_EQ(gb::BUFF(2, 1, 2), -5.0f);
    // Heads of 9 lie above the surface, so a cell loses its full rate: 5 on row 1 and 6 on row 2,
    // whose cells are 60 wide instead of 50. Row 1 gives 0 + 5 + 5, its first column having layer
    // 0. Row 2 gives 6 + 6 + 0, its last column pointing at the fixed-head cell, which adds
    // nothing. The sum is 22.
    EXPECT_EQ(boundary_test::term(1).rate_out, 22.0f);
  }
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"4 0 0 1\n", {" ILLEGAL ET OPTION CODE. SIMULATION ABORTING"}},
      {"1 0 0 0\n",
       {" ERROR: EVAPOTRANSPIRATION RATE FUNCTION MUST CONTAIN AT", " LEAST ONE SEGMENT -- STOP EXECUTION (GWF2ETS7ALP)"}},
      {"2 0 0 1\n0 0 0 0\nCONSTANT 8.0\nCONSTANT 0.001\nCONSTANT 4.0\nCONSTANT 3\n",
       {" INVALID LAYER NUMBER IN IETS FOR COLUMN   1  ROW   1  :   3"}},
      {"1 0 0 2\n0 0 0 0 -1\nCONSTANT 8.0\nCONSTANT 0.001\nCONSTANT 4.0\n",
       {" A NEGATIVE FLAG IN THE FIRST STRESS PERIOD WOULD REUSE PXDP AND PETM, WHICH HAS NOT BEEN READ -- STOP "
        "EXECUTION (GWF2ETS7RPSS)"}},
      {"1 0 1 1\nEt_1 EVT 1.0 1\nNONE ALL\n", {" Parameter type must be ETS"}},
  };
  for (const auto& [text, message] : cases) {
    Grid grid;
    grid.package("ETS", 18, "ets.txt", text);
    // Some texts stop in set-up, such as the one with no segments, and others only in the period's
    // read, such as the reuse flag, so both calls run inside stop_status.
    EXPECT_EQ(stop_status([&] {
                grid.setup();
                GWF2ETS7RPSS(18, 1);
              }),
              1)
        << text;
    EXPECT_TRUE(has_exact_lines(grid.listing(), message)) << text << grid.listing();
  }
}
