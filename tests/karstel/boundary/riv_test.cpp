// River package, and through it the frame every list package shares: the header with its
// parameter line, options and parameter definitions, a stress period's rows with reuse and
// parameter rows, the bottom test, the terms in every head regime and the three budget outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2riv7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
using karstel_boundary_lists::RIVLIST;

namespace {

// Two auxiliary variables, one parameter of two reaches, then two stress periods.
const char* RIVER_FILE =
    "# rivers of the test grid\n"
    "PARAMETER 1 2\n"
    "4 40 AUX depth aux Width\n"
    "Riv_a RIV 2.0 2\n"
    "1 1 1 9.0 10.0 6.0 0.5 1.5\n"
    "2 1 2 7.0 20.0 4.0 0.25 2.5\n"
    "2 1\n"
    "1 1 3 9.5 30.0 7.0 0.1 0.2\n"
    "2 2 2 6.0 40.0 1.0 0.3 0.4\n"
    "Riv_a\n"
    "-1 0\n";

}  // namespace

TEST(RiverPackage, SetUpListsTheHeaderAndStoresTheParameterEntries) {
  Grid grid;
  grid.package("RIV", 11, "riv.txt", RIVER_FILE);
  grid.setup();
  const std::string lst = grid.listing();
  EXPECT_TRUE(has_exact_lines(lst, {" ", " RIV -- RIVER PACKAGE, VERSION 7, 5/2/2005 INPUT READ FROM UNIT   11",
                                    " # rivers of the test grid"}));
  EXPECT_TRUE(has_exact_lines(lst, {" MAXIMUM OF      4 ACTIVE RIVER REACHES AT ONE TIME",
                                    " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT   40",
                                    " AUXILIARY RIVER VARIABLE: DEPTH           ",
                                    " AUXILIARY RIVER VARIABLE: WIDTH           ", " ", "", "     1 River parameters"}))
      << lst;
  EXPECT_EQ(RIVLIST.NVALS, 9);
  EXPECT_EQ(RIVLIST.MXACT, 4);
  EXPECT_EQ(RIVLIST.MXROWS, 6);
  EXPECT_EQ(RIVLIST.NPAR, 1);
  EXPECT_EQ(kv4n_module::kv4n_control.max_river_sources, 6);
  // Parameter entries stand behind the rows in force, as read (the factor is not yet scaled).
  const float want[2][8] = {{1, 1, 1, 9.0f, 10.0f, 6.0f, 0.5f, 1.5f}, {2, 1, 2, 7.0f, 20.0f, 4.0f, 0.25f, 2.5f}};
  for (int r = 0; r < 2; ++r)
    for (int v = 0; v < 8; ++v) EXPECT_EQ(RIVLIST.ROWS(v + 1, 5 + r), want[r][v]) << r << " " << v;
}

TEST(RiverPackage, FixedFieldsHoldTheCountsAndTheRows) {
  Grid grid;
  grid.fixed_format();
  grid.package("RIV", 11, "riv.txt",
               "         2         0 AUX SEG\n"
               "         1\n"
               "         2         1         3       8.5       3.0       6.0 4\n");
  grid.setup();
  GWF2RIV7RP(11, 1);
  EXPECT_EQ(RIVLIST.NACT, 1);
  const float want[8] = {2, 1, 3, 8.5f, 3.0f, 6.0f, 4.0f, 0.0f};
  for (int v = 0; v < 8; ++v) EXPECT_EQ(RIVLIST.ROWS(v + 1, 1), want[v]) << v;
}

TEST(RiverPackage, StressPeriodsReadRowsAppendParametersAndReuse) {
  Grid grid;
  grid.package("RIV", 11, "riv.txt", RIVER_FILE);
  grid.setup();
  GWF2RIV7RP(11, 1);
  ASSERT_EQ(RIVLIST.NACT, 4);
  EXPECT_EQ(RIVLIST.NNONPAR, 2);
  // The parameter's rows follow the period's rows with their conductance times the value.
  EXPECT_EQ(RIVLIST.ROWS(5, 3), 20.0f);
  EXPECT_EQ(RIVLIST.ROWS(5, 4), 40.0f);
  EXPECT_EQ(RIVLIST.ROWS(7, 4), 0.25f);
  EXPECT_EQ(RIVLIST.ROWS(5, 5), 10.0f);  // the definition stays as read
  EXPECT_TRUE(has_lines(grid.listing(), {" ", "      4 RIVER REACHES"}));
  const std::size_t m = grid.mark();
  GWF2RIV7RP(11, 1);
  // Reuse keeps the period's own rows; no parameter is active in the second period.
  EXPECT_EQ(RIVLIST.NACT, 2);
  EXPECT_EQ(RIVLIST.ROWS(4, 2), 6.0f);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m), {" ", " REUSING NON-PARAMETER RIVER REACHES FROM LAST STRESS PERIOD"}));
}

TEST(RiverPackage, PeriodInputStops) {
  struct Case {
    const char* period;
    const char* message;
  };
  const std::vector<Case> cases = {
      // More reaches than MXACTR stop before any row is read; MXACTR itself is accepted below.
      {"3\n1 1 1 9 1 6\n1 1 2 9 1 6\n1 1 3 9 1 6\n",
       " THE NUMBER OF ACTIVE REACHES (     3) IS GREATER THAN MXACTR(     2)"},
      // A stage below the bottom of an active cell names the cell as column, row, layer.
      {"2\n1 2 2 1.0 1 6\n2 2 3 -1.0 1 0\n",
       "RIVER HEAD SET TO BELOW CELL BOTTOM. MODEL STOPPING. CELL WITH ERROR (IC,IR,IL):     3    2    2"},
      {"1\n3 1 1 9 1 6\n", "  Layer number in list is outside of the grid"},
      // A list read from another unit: only a data file that the name file opened.
      {"1\nEXTERNAL 40\n",
       " KARSTEL INPUT ERROR: LIST UNIT 40 IS NOT A DATA FILE OF THE NAME FILE IN FILE \"riv.txt\" (UNIT 11, LINE 3)"},
  };
  for (const auto& c : cases) {
    Grid grid;
    grid.package("RIV", 11, "riv.txt", std::string("2 0\n") + c.period);
    grid.setup();
    EXPECT_EQ(stop_status([] { GWF2RIV7RP(11, 1); }), 1) << c.period;
    EXPECT_TRUE(has_lines(grid.listing(), {c.message})) << c.period << grid.listing();
  }
  // A stage at the bottom of an active cell, and below the bottom of a no-flow cell, pass; the
  // rows may come from a data file of the name file.
  Grid grid;
  grid.put("extra.txt", "1 1 1 5.0 1 5\n1 2 2 1.0 1 0\n");
  grid.package("RIV", 11, "riv.txt", "2 0\n2\nEXTERNAL 41\n");
  grid.setup();
  GWF2RIV7RP(11, 1);
  EXPECT_EQ(RIVLIST.NACT, 2);
  EXPECT_EQ(RIVLIST.ROWS(4, 2), 1.0f);
}

TEST(RiverPackage, TermsFollowTheHeadAgainstTheStreambedBottom) {
  Grid grid;
  // Two reaches in cell (1,1,1): stage 9, bottom 6, conductances 10 and 2.5; one in the no-flow
  // cell (2,2,1), which adds nothing.
  grid.package("RIV", 11, "riv.txt", "3 0\n3\n1 1 1 9 10 6\n1 1 1 9 2.5 6\n1 2 2 9 10 6\n");
  grid.setup();
  GWF2RIV7RP(11, 1);
  struct Case {
    double head, hcof, rhs;
  };
  const Case cases[] = {{8.0, -12.5, -112.5}, {6.0, 0.0, -37.5}, {2.0, 0.0, -37.5}};
  for (const auto& c : cases) {
    boundary_test::clear_terms();
    boundary_test::set_heads(c.head);
    GWF2RIV7FORMULATE(1);
    EXPECT_EQ(gb::HCOEF(1, 1, 1), c.hcof) << c.head;
    EXPECT_EQ(gb::RHSIDE(1, 1, 1), c.rhs) << c.head;
    EXPECT_EQ(gb::HCOEF(2, 2, 1), 0.0);
    EXPECT_EQ(gb::RHSIDE(2, 2, 1), 0.0);
  }
}

TEST(RiverPackage, ListedRatesAndTheBudgetTerm) {
  Grid grid;
  grid.package("RIV", 11, "riv.txt",
               "4 -1\n4\n1 1 1 9 10 6\n1 1 1 9 2.5 6\n1 2 2 9 10 6\n2 1 2 4 3 1\n");
  grid.setup();
  GWF2RIV7RP(11, 1);
  boundary_test::set_heads(8.0);
  gb::HNEW(2, 1, 2) = 0.5;  // below the bottom of the last reach: constant leakage 3 x (4 - 1)
  boundary_test::budget_step(1, 0.5f);
  const std::size_t m = grid.mark();
  GWF2RIV7BUDGET(1, 1, 1);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m),
                              {" ", "    RIVER LEAKAGE   PERIOD    1   STEP   1",
                               " REACH      1   LAYER   1   ROW     1   COL     1   RATE    10.0000    ",
                               " REACH      2   LAYER   1   ROW     1   COL     1   RATE    2.50000    ",
                               " REACH      4   LAYER   2   ROW     1   COL     2   RATE    9.00000    "}));
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, "   RIVER LEAKAGE");
  EXPECT_EQ(t.rate_in, 21.5f);
  EXPECT_EQ(t.rate_out, 0.0f);
  EXPECT_EQ(t.cum_in, 10.75f);
  // Each row's last column holds its rate; the no-flow reach's is 0; BUFF sums rates by cell.
  EXPECT_EQ(RIVLIST.ROWS(7, 1), 10.0f);
  EXPECT_EQ(RIVLIST.ROWS(7, 3), 0.0f);
  EXPECT_EQ(RIVLIST.ROWS(7, 4), 9.0f);
  EXPECT_EQ(gb::BUFF(1, 1, 1), 12.5f);
  // An aquifer above the stage: leakage from the aquifer counts as outflow.
  boundary_test::set_heads(9.5);
  gb::HNEW(2, 1, 2) = 0.5;
  boundary_test::budget_step(0, 2.0f);
  GWF2RIV7BUDGET(1, 1, 1);
  const auto u = boundary_test::term(1);
  EXPECT_EQ(u.rate_in, 9.0f);
  EXPECT_EQ(u.rate_out, 6.25f);
  EXPECT_EQ(u.cum_in, 10.75f + 18.0f);
  EXPECT_EQ(u.cum_out, 12.5f);
  float sum = 0.0f;
  for (float v : gb::BUFF) sum += v;
  EXPECT_EQ(sum, u.rate_in - u.rate_out);
}

TEST(RiverPackage, CellByCellRecords) {
  Grid grid;
  grid.package("RIV", 11, "riv.txt", "2 40 AUX depth\n2\n1 1 1 9 10 6 0.5\n1 2 2 9 10 6 0.7\n0\n");
  grid.setup();
  GWF2RIV7RP(11, 1);
  boundary_test::set_heads(7.0);
  boundary_test::budget_step(2, 1.0f, 1);
  GWF2RIV7BUDGET(1, 1, 1);
  boundary_test::budget_step(1, 1.0f);
  GWF2RIV7BUDGET(1, 1, 1);
  GWF2RIV7RP(11, 1);  // no reach in force
  boundary_test::budget_step(1, 1.0f);
  GWF2RIV7BUDGET(2, 1, 1);
  boundary_test::budget_step(2, 1.0f);
  GWF2RIV7BUDGET(3, 1, 1);
  const auto recs = boundary_test::read_budget_file(grid.file("cbc.bin"));
  ASSERT_EQ(recs.size(), 3u);  // no full array when no reach is in force
  EXPECT_EQ(recs[0].name, "   RIVER LEAKAGE");
  EXPECT_EQ(recs[0].code, 5);
  EXPECT_EQ(recs[0].nlay, -2);
  EXPECT_EQ(recs[0].auxnames, std::vector<std::string>{"DEPTH           "});
  EXPECT_EQ(recs[0].cells, (std::vector<int>{1, 5}));
  EXPECT_EQ(recs[0].rates, (std::vector<float>{20.0f, 0.0f}));
  EXPECT_EQ(recs[0].aux[1], std::vector<float>{0.7f});
  EXPECT_EQ(recs[1].code, 0);
  EXPECT_EQ(recs[1].values[0], 20.0f);
  EXPECT_EQ(recs[2].kstp, 3);
  EXPECT_EQ(recs[2].code, 5);
  EXPECT_TRUE(recs[2].cells.empty());
  EXPECT_TRUE(has_lines(grid.listing(), {" UBDSV4 SAVING \"   RIVER LEAKAGE\" ON UNIT  40 AT TIME STEP    1, STRESS PERIOD   1",
                                         " UBUDSV SAVING \"   RIVER LEAKAGE\" ON UNIT 40 AT TIME STEP    1, STRESS PERIOD    1"}));
}

TEST(RiverPackage, TermsFollowTheRowsWhenTheirCellsChange) {
  // Period 1: two reaches share cell (1,1,1); period 2: as many rows, every one in another cell;
  // period 3: fewer rows, and one in a cell of period 1 again. Heads of 8 lie above every bottom.
  Grid grid;
  grid.package("RIV", 14, "riv.txt",
               "3 0\n3\n1 1 1 9.0 2.0 6.0\n2 2 3 9.0 1.0 6.0\n1 1 1 9.0 3.0 6.0\n"
               "3\n2 1 2 9.0 2.0 6.0\n1 1 2 9.0 4.0 6.0\n2 2 3 9.0 1.0 6.0\n"
               "1\n1 1 1 9.0 7.0 6.0\n");
  grid.setup();
  struct Cell {
    int j, i, k;
    double hcof;
  };
  const std::vector<std::vector<Cell>> periods = {
      {{1, 1, 1, -5.0}, {3, 2, 2, -1.0}, {2, 1, 2, 0.0}, {2, 1, 1, 0.0}},
      {{1, 1, 1, 0.0}, {3, 2, 2, -1.0}, {2, 1, 2, -2.0}, {2, 1, 1, -4.0}},
      {{1, 1, 1, -7.0}, {3, 2, 2, 0.0}, {2, 1, 2, 0.0}, {2, 1, 1, 0.0}},
  };
  boundary_test::set_heads(8.0);
  for (std::size_t p = 0; p < periods.size(); ++p) {
    GWF2RIV7RP(14, 1);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass runs on the order the first one kept
      boundary_test::clear_terms();
      GWF2RIV7FORMULATE(1);
      for (const Cell& c : periods[p]) {
        EXPECT_EQ(gb::HCOEF(c.j, c.i, c.k), c.hcof) << p << " " << c.j << c.i << c.k;
        EXPECT_EQ(gb::RHSIDE(c.j, c.i, c.k), 9.0 * c.hcof) << p << " " << c.j << c.i << c.k;
      }
    }
  }
}
