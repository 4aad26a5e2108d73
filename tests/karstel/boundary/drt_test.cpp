// Drains with return flow: the package's own list reader (control lines, free and fixed rows,
// recipients and their tests), parameter activation, the terms at the drain and the recipient,
// and the budget whose compact record announces exactly the entries it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2drt7.h"
#include "karstel/framework/karstel_grid_block.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using bl::DRTLIST;

TEST(DrainReturn, HeaderParametersAndTheRecipientTable) {
  Grid grid;
  grid.package("DRT", 19, "drt.txt",
               "# return flow\n3 -1 1 2 RETURNFLOW AUX code\n"
               "Dr_a DRT 2.0 2\n"
               "1 1 1 6.0 1.5 2 1 1 0.5 9\n"
               "1 1 2 6.0 1.0 0 0 0 0.7 8\n"
               "1 1\n1 1 3 7.0 2.0 1 2 1 0.25 4\nDr_a\n");
  grid.setup();
  EXPECT_TRUE(has_exact_lines(grid.listing(),
                              {" ", " DRT7 -- DRAIN RETURN PACKAGE, VERSION 7, 2/28/2006", " INPUT READ FROM UNIT   19",
                               " # return flow", " MAXIMUM OF      3 ACTIVE DRAINS WITH RETURN FLOW AT ONE TIME",
                               " CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0",
                               "     1 Named Parameters         2 List entries", " RETURN FLOW OPTION IS SELECTED",
                               " AUXILIARY DRAIN-RETURN FLOW VARIABLE: CODE            ", " ", "",
                               "     1 Drain-return parameters"}));
  EXPECT_TRUE(has_exact_lines(grid.listing(),
                              {" ", "           ----DRAIN CELL----  --RECIPIENT CELL--   RETURN",
                               " DRAIN NO.  LAYER   ROW   COL   LAYER   ROW   COL    PROP.",
                               "      1      1      1      1      2      1      1  0.500000",
                               "      2      1      1      2      0      0      0  0.700000"}))
      << grid.listing();
  EXPECT_EQ(DRTLIST.NVALS, 10);
  // A recipient layer of 0 makes a plain drain.
  EXPECT_EQ(DRTLIST.ROWS(9, 5), 0.0f);
  EXPECT_EQ(DRTLIST.ROWS(10, 5), 8.0f);
  GWF2DRT7RP(19, 1);
  ASSERT_EQ(DRTLIST.NACT, 3);
  EXPECT_EQ(bl::NDRTRETURN, 2);
  EXPECT_EQ(DRTLIST.ROWS(5, 2), 3.0f);  // the factor times the parameter's value
  EXPECT_TRUE(has_lines(grid.listing(), {" ", " Parameter:  Dr_a"}));
  EXPECT_TRUE(has_lines(grid.listing(), {" ", "      3 DRAIN-RETURN CELLS"}));
}

TEST(DrainReturn, TermsAtTheDrainAndTheRecipient) {
  Grid grid;
  // (1,1,1) returns half to (1,1,2); (2,1,1) returns all to the fixed-head cell (3,2,1), which
  // takes nothing; (3,1,1) returns a quarter to itself.
  grid.package("DRT", 19, "drt.txt",
               "3 0 0 0 RETURNFLOW\n3\n1 1 1 6.0 2.0 2 1 1 0.5\n1 1 2 6.0 1.0 1 2 3 1.0\n1 1 3 6.0 4.0 1 1 3 0.25\n");
  grid.setup();
  GWF2DRT7RP(19, 1);
  boundary_test::set_heads(8.0);
  boundary_test::clear_terms();
  GWF2DRT7FORMULATE(1);
  EXPECT_EQ(gb::HCOEF(1, 1, 1), -2.0);
  EXPECT_EQ(gb::RHSIDE(1, 1, 1), -12.0);
  EXPECT_EQ(gb::RHSIDE(1, 1, 2), -2.0);  // (8 - 6) x 0.5 x 2 enters as a known inflow
  EXPECT_EQ(gb::HCOEF(1, 1, 2), 0.0);
  EXPECT_EQ(gb::RHSIDE(3, 2, 1), 0.0);
  EXPECT_EQ(gb::RHSIDE(3, 1, 1), -24.0 - 2.0);
  // At the drain elevation nothing is added, at the drain nor at the recipient.
  boundary_test::set_heads(6.0);
  boundary_test::clear_terms();
  GWF2DRT7FORMULATE(1);
  EXPECT_EQ(gb::RHSIDE(1, 1, 2), 0.0);
  EXPECT_EQ(gb::HCOEF(1, 1, 1), 0.0);
}

TEST(DrainReturn, BudgetListsReturnsAndAnnouncesItsEntries) {
  Grid grid;
  grid.package("DRT", 19, "drt.txt",
               "3 -1 0 0 RETURNFLOW AUX code\n3\n1 1 1 6.0 2.0 2 1 1 0.5 1\n1 1 2 6.0 1.0 1 2 3 1.0 2\n"
               "1 2 2 6.0 1.0 1 1 1 0.5 3\n");
  grid.setup();
  GWF2DRT7RP(19, 1);
  boundary_test::set_heads(8.0);
  boundary_test::budget_step(1, 0.5f);
  const std::size_t m = grid.mark();
  GWF2DRT7BUDGET(1, 1, 1);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m),
                              {" ", "     DRAINS (DRT)   PERIOD    1   STEP   1",
                               " DRAIN      1   LAYER   1   ROW     1   COL     1   RATE    -4.00000    ",
                               " DRAIN      1 RETURN:  LAYER   2   ROW     1   COL     1   RATE     2.00000    ",
                               " DRAIN      2   LAYER   1   ROW     1   COL     2   RATE    -2.00000    "}));
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, "    DRAINS (DRT)");
  EXPECT_EQ(t.rate_in, 2.0f);   // the water returned to an active recipient
  EXPECT_EQ(t.rate_out, 6.0f);  // all the drains removed; the return to the fixed-head cell leaves
  EXPECT_EQ(gb::BUFF(1, 1, 2), 2.0f);
  // Compact: three drains and the two recipients that are active (the drain in the no-flow
  // cell returns nothing, its recipient still gets its entry).
  DRTLIST.ICB = 40;
  boundary_test::budget_step(2, 1.0f, 1);
  GWF2DRT7BUDGET(1, 1, 1);
  const auto recs = boundary_test::read_budget_file(grid.file("cbc.bin"));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].cells, (std::vector<int>{1, 7, 2, 5, 1}));
  EXPECT_EQ(recs[0].rates, (std::vector<float>{-4.0f, 2.0f, -2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(recs[0].aux[1], std::vector<float>{1.0f});
  EXPECT_EQ(recs[0].aux[4], std::vector<float>{3.0f});
}

TEST(DrainReturn, ListControlLinesAndFixedFields) {
  Grid grid;
  grid.fixed_format();
  grid.put("extra.txt", "SFAC 2.0\n         2         1         1       1.5       3.0\n");
  grid.put("more.txt", "         1         1         2       6.5       1.0\n");
  grid.package("DRT", 19, "drt.txt", "         2         0         0         0 NOPRINT\n         1\nEXTERNAL 41\n         1\n"
                                      "OPEN/CLOSE more.txt\n");
  grid.setup();
  GWF2DRT7RP(19, 1);
  EXPECT_EQ(DRTLIST.ROWS(5, 1), 6.0f);  // the scale factor on the conductance only
  EXPECT_EQ(DRTLIST.ROWS(4, 1), 1.5f);
  GWF2DRT7RP(19, 1);
  EXPECT_EQ(DRTLIST.ROWS(4, 1), 6.5f);
  const std::string lst = grid.listing();
  EXPECT_TRUE(has_exact_lines(lst, {" Reading list on unit   41", " LIST SCALING FACTOR=   2.0000    ",
                                    " (THE SCALE FACTOR WAS APPLIED TO FIELD  5)"}))
      << lst;
  EXPECT_TRUE(has_lines(lst, {" ", " OPENING FILE ON UNIT   99:", " more.txt"}));
  EXPECT_EQ(lst.find("DRAIN NO."), std::string::npos);  // NOPRINT: no heading and no echo
}

TEST(DrainReturn, ReaderAndActivationStops) {
  struct Case {
    const char* text;
    std::vector<std::string> listing;
  };
  const std::vector<Case> cases = {
      {"2 0 0 0 RETURNFLOW\n1\n1 1 1 6 1 3 1 1 0.5\n", {"  ERROR: Layer number is outside of the grid"}},
      {"2 0 0 0 RETURNFLOW\n1\n1 1 1 6 1 1 1 1 1.5\n", {" ERROR: Proportion must be between 0.0 and 1.0"}},
      {"2 0 0 0\n1\n0 3 1 6 1\n", {"  ERROR: Layer number is outside of the grid", "  ERROR: Row number is outside of the grid"}},
      {"2 0 0 0\n3\n", {" THE NUMBER OF ACTIVE DRT DRAINS (     3) IS GREATER THAN MXADRT(     2)"}},
      {"2 0 0 0\n1\nEXTERNAL 40\n", {}},
      {"2 0 1 1\nDr_a DRT 2.0 1\n1 1 1 6 1\n0 2\nDr_a\nDr_a\n",
       {" *** ERROR: PARAMETER \"Dr_a      \" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD", " -- STOP EXECUTION (SGWF2DRT7LS)"}},
      {"2 0 1 1\nDr_a DRT 2.0 1\n1 1 1 6 1\n0 1\nDr_b\n", {"  The DRT file specifies an undefined parameter:Dr_b"}},
      {"2 0 1 2\nDr_a DRT 2.0 2\n1 1 1 6 1\n1 1 2 6 1\n1 1\n1 1 3 6 1\nDr_a\n",
       {" THE NUMBER OF ACTIVE LIST ENTRIES (     3)", " IS GREATER THAN THE MAXIMUM ALLOWED (     2)"}},
  };
  for (const auto& c : cases) {
    Grid grid;
    grid.package("DRT", 19, "drt.txt", c.text);
    EXPECT_EQ(stop_status([&] {
                grid.setup();
                GWF2DRT7RP(19, 1);
              }),
              1)
        << c.text;
    if (!c.listing.empty()) {
      EXPECT_TRUE(has_exact_lines(grid.listing(), c.listing)) << c.text << grid.listing();
    }
  }
  // A proportion out of range passes with a recipient layer of 0.
  Grid grid;
  grid.package("DRT", 19, "drt.txt", "2 0 0 0 RETURNFLOW AUX a\n1\n1 1 1 6 1 0 1 1 1.5 2\n");
  grid.setup();
  GWF2DRT7RP(19, 1);
  EXPECT_EQ(DRTLIST.ROWS(9, 1), 0.0f);
  EXPECT_EQ(bl::NDRTRETURN, 0);
}
