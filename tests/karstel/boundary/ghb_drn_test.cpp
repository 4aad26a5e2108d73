// General-head boundaries and drains: their header texts, terms in every head regime, listed
// rates, budget terms and stops; the linkage's drains kept apart from the file's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2ghb7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
using karstel_boundary_lists::DRNLIST;
using karstel_boundary_lists::GHBLIST;

// Six AUX names are given and five are kept, so each row holds 11 values: layer, row, column,
// head, conductance, the five auxiliary values and the rate. The second header number, -1, asks
// for printed rates instead of naming a unit to save them on.
TEST(GeneralHeadBoundaries, HeaderKeepsFiveAuxiliaryNames) {
  Grid grid;
  grid.package("GHB", 12, "ghb.txt", "3 -1 AUX a1 AUX a2 AUX a3 AUX a4 AUX a5 AUX a6 NOPRINT\n0\n");
  grid.setup();
  EXPECT_EQ(GHBLIST.NAUX, 5);
  EXPECT_EQ(GHBLIST.NVALS, 11);
  EXPECT_EQ(GHBLIST.IPRINT, 0);  // the scan goes on after the sixth name
  EXPECT_EQ(kv4n_module::kv4n_control.max_ghb_sources, 3);
  const std::string lst = grid.listing();
  EXPECT_TRUE(has_exact_lines(lst, {" ", " GHB -- GENERAL-HEAD BOUNDARY PACKAGE, VERSION 7, 5/2/2005",
                                    "         INPUT READ FROM UNIT   12", " No named parameters",
                                    " MAXIMUM OF      3 ACTIVE GHB CELLS AT ONE TIME",
                                    " CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0"}));
  EXPECT_TRUE(has_lines(lst, {" AUXILIARY GHB VARIABLE: A5", " LISTS OF GENERAL-HEAD BOUNDARY CELLS WILL NOT BE PRINTED",
                              " ", "", "     0 GHB parameters"}));
  EXPECT_EQ(lst.find("VARIABLE: A6"), std::string::npos);
}

// Input rows give layer, row, column, head and conductance, while the grid arrays are indexed
// column, row, layer: the input row 2 2 3 is the cell HNEW(3, 2, 2).
TEST(GeneralHeadBoundaries, TermsAndRatesAtEveryHead) {
  Grid grid;
  grid.package("GHB", 12, "ghb.txt", "3 -1\n3\n1 1 1 7.0 4.0\n2 2 3 7.0 0.5\n1 2 3 9.0 4.0\n");
  grid.setup();
  GWF2GHB7RP(12, 1);
  EXPECT_TRUE(has_lines(grid.listing(), {" ", "      3 GHB CELLS"}));
  // These heads lie above, at and below the boundary head of 7. The flow is linear in head on both
  // sides, so the terms do not change: HCOEF gets -4 and RHSIDE gets -4 * 7 = -28.
  for (double h : {9.0, 7.0, 2.0}) {
    boundary_test::clear_terms();
    boundary_test::set_heads(h);
    GWF2GHB7FORMULATE(1);
    EXPECT_EQ(gb::HCOEF(1, 1, 1), -4.0) << h;
    EXPECT_EQ(gb::RHSIDE(1, 1, 1), -28.0) << h;
    EXPECT_EQ(gb::RHSIDE(3, 2, 1), 0.0) << h;  // fixed-head cell
  }
  boundary_test::set_heads(9.0);
  // The rate is conductance times boundary head minus cell head: 4 * (7 - 9) = -8 for the first
  // boundary and, with this head, 0.5 * (7 - 3) = 2 for the second, so the budget has both an
  // outflow and an inflow.
  gb::HNEW(3, 2, 2) = 3.0;
  boundary_test::budget_step(1, 2.0f);
  const std::size_t m = grid.mark();
  GWF2GHB7BUDGET(1, 2, 1);
  // The third boundary is on the fixed-head cell and gets no line in the list; its row still
  // receives a rate of 0, as the last check shows.
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m),
                              {" ", "  HEAD DEP BOUNDS   PERIOD    2   STEP   1",
                               " BOUNDARY      1   LAYER   1   ROW     1   COL     1   RATE    -8.00000    ",
                               " BOUNDARY      2   LAYER   2   ROW     2   COL     3   RATE     2.00000    "}));
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, " HEAD DEP BOUNDS");
  EXPECT_EQ(t.rate_in, 2.0f);
  EXPECT_EQ(t.rate_out, 8.0f);
  // The volume is the rate times the step length, 8 * 2.
  EXPECT_EQ(t.cum_out, 16.0f);
  EXPECT_EQ(GHBLIST.ROWS(6, 2), 2.0f);
  EXPECT_EQ(GHBLIST.ROWS(6, 3), 0.0f);
}

TEST(GeneralHeadBoundaries, PeriodStops) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"4\n", " THE NUMBER OF ACTIVE GHB CELLS (     4) IS GREATER THAN MXACTB(     3)"},
      {"1\n1 1 2 4.0 1.0\n", "GHB HEAD SET TO BELOW CELL BOTTOM. MODEL STOPPING. CELL WITH ERROR (IC,IR,IL):     2    1    1"},
  };
  for (const auto& [period, message] : cases) {
    Grid grid;
    grid.package("GHB", 12, "ghb.txt", std::string("3 0\n") + period);
    grid.setup();
    // The first period text holds a count and no rows, so the count has to be checked before any
    // row is read. The second message gives the cell as column, row, layer, the reverse of the
    // input order 1 1 2.
    EXPECT_EQ(stop_status([] { GWF2GHB7RP(12, 1); }), 1) << period;
    EXPECT_TRUE(has_exact_lines(grid.listing(), {message})) << period;
  }
}

// Both drains are in cell (2, 1, 1), so their terms add up. At 8 both run: -(3 + 1) = -4 and -(3 *
// 6 + 1 * 7) = -25. At 7 only the drain at 6 is left, with -3 and -18, since a head equal to the
// elevation drains nothing.
TEST(Drains, TermsOnlyWhileTheHeadIsAboveTheElevation) {
  Grid grid;
  grid.package("DRN", 13, "drn.txt", "2 0\n2\n1 1 2 6.0 3.0\n1 1 2 7.0 1.0\n");
  grid.setup();
  GWF2DRN7RP(13, 1);
  struct Case {
    double head, hcof, rhs;
  };
  const Case cases[] = {{8.0, -4.0, -25.0}, {7.0, -3.0, -18.0}, {6.0, 0.0, 0.0}, {5.5, 0.0, 0.0}};
  for (const auto& c : cases) {
    // At a head of 6 neither drain adds a term, so without this the -3 and -18 of the head before
    // would still stand in the cell.
    boundary_test::clear_terms();
    boundary_test::set_heads(c.head);
    GWF2DRN7FORMULATE(1);
    EXPECT_EQ(gb::HCOEF(2, 1, 1), c.hcof) << c.head;
    EXPECT_EQ(gb::RHSIDE(2, 1, 1), c.rhs) << c.head;
  }
}

// The third drain is in a no-flow cell and is left out of the list. The second, whose elevation
// equals the head of 7, is listed with a rate of 0. The first gives 3 * (6 - 7) = -3.
TEST(Drains, BudgetListsDryDrainsAndCountsOnlyOutflow) {
  Grid grid;
  grid.package("DRN", 13, "drn.txt", "3 -1\n3\n1 1 2 6.0 3.0\n1 1 2 7.0 1.0\n1 2 2 7.0 1.0\n");
  grid.setup();
  GWF2DRN7RP(13, 1);
  EXPECT_TRUE(has_lines(grid.listing(), {" ", "      3 DRAINS"}));
  boundary_test::set_heads(7.0);
  boundary_test::budget_step(1, 0.5f);
  const std::size_t m = grid.mark();
  GWF2DRN7BUDGET(1, 1, 1);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m),
                              {" ", "           DRAINS   PERIOD    1   STEP   1",
                               " DRAIN      1   LAYER   1   ROW     1   COL     2   RATE    -3.00000    ",
                               " DRAIN      2   LAYER   1   ROW     1   COL     2   RATE     0.00000    "}));
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, "          DRAINS");
  EXPECT_EQ(t.rate_in, 0.0f);
  EXPECT_EQ(t.rate_out, 3.0f);
  // 3 over a step of 0.5.
  EXPECT_EQ(t.cum_out, 1.5f);
  EXPECT_EQ(gb::BUFF(2, 1, 1), -3.0f);
}

TEST(Drains, PeriodStopsAndSingleDrainCount) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"3\n", " THE NUMBER OF ACTIVE DRAINS (     3) IS GREATER THAN MXACTD(     2)"},
      {"1\n2 1 1 -0.5 1.0\n", "DRAIN SET TO BELOW CELL BOTTOM. MODEL STOPPING. CELL WITH ERROR (IC,IR,IL):     1    1    2"},
  };
  for (const auto& [period, message] : cases) {
    Grid grid;
    grid.package("DRN", 13, "drn.txt", std::string("2 0\n") + period);
    grid.setup();
    EXPECT_EQ(stop_status([] { GWF2DRN7RP(13, 1); }), 1) << period;
    EXPECT_TRUE(has_exact_lines(grid.listing(), {message})) << period;
  }
  Grid grid;
  grid.package("DRN", 13, "drn.txt", "2 0\n1\n2 1 1 0.0 1.0\n");
  grid.setup();
  GWF2DRN7RP(13, 1);  // an elevation at the cell bottom passes
  EXPECT_TRUE(has_lines(grid.listing(), {" ", "      1 DRAINS"}));
}

TEST(Drains, LinkedDrainsSurviveStressPeriodsAndRespectTheLimit) {
  Grid grid;
  grid.package("DRN", 13, "drn.txt", "3 0\n1\n1 1 1 6.0 2.0\n2\n1 1 3 6.0 1.0\n2 2 1 1.0 1.0\n");
  grid.setup();
  // Added before any period is read: the second read replaces one file row by two, and the linked
  // drain must not be lost to either read.
  drn_add_linked_drain(1, 1, 2, 7.0f, 5.0f);
  GWF2DRN7RP(13, 1);
  GWF2DRN7RP(13, 1);  // two rows of the file, then the linked drain
  ASSERT_EQ(DRNLIST.NACT + DRNLIST.NLINK, 3);
  // An elevation of 6 marks a file row; the linked drain would show 7 here.
  EXPECT_EQ(DRNLIST.ROWS(4, 1), 6.0f);
  boundary_test::set_heads(8.0);
  boundary_test::clear_terms();
  GWF2DRN7FORMULATE(1);
  // No file row of the second period is in this cell, so the whole -5 comes from the linked drain.
  EXPECT_EQ(gb::HCOEF(2, 1, 1), -5.0);
  boundary_test::budget_step(0);
  GWF2DRN7BUDGET(1, 1, 1);
  EXPECT_EQ(DRNLIST.LINKROWS(6, 1), -5.0f);  // its rate, in its last column
  // A fourth drain in force exceeds MXACTD.
  EXPECT_EQ(stop_status([] { drn_add_linked_drain(1, 1, 1, 7.0f, 1.0f); }), 1);
  // The refused drain is counted in the message: it would be the second linked one, and 2 + 2
  // exceeds 3.
  EXPECT_TRUE(has_lines(grid.listing(), {" ", " DRN PACKAGE:        2 ROWS OF THE FILE AND        2 ROWS OF THE WATERSHED"
                                              " LINKAGE EXCEED THE        3 ROWS IT HOLDS AT ONE TIME"}));
  drn_clear_linked_drains();
  // With the linked drains cleared one more would fit, 2 + 1 = 3, so this stop comes from the
  // cell: its first index is 3, and the grid has two layers and two rows.
  EXPECT_EQ(stop_status([] { drn_add_linked_drain(3, 1, 1, 7.0f, 1.0f); }), 1);
}
