// Recharge and evapotranspiration: the receiving or ET cell of every option, rates converted
// to volumes once, terms and rates in every ET regime, the budgets with their compact records,
// parameters and the readers' stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2evt7.h"
#include "karstel/boundary/gwf2rch7.h"
#include "karstel/framework/karstel_grid_block.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace as = karstel_areal_stress_arrays;

namespace {

// The right-hand side of every cell as (column, row, layer) -> value, for the cells not 0.
std::vector<std::pair<std::vector<int>, double>> nonzero_rhs() {
  std::vector<std::pair<std::vector<int>, double>> out;
  // Columns run fastest, then rows, then layers. The result is compared as a whole vector, so
  // expected lists must be written in this order.
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::RHSIDE(j, i, k) != 0.0) out.push_back({{j, i, k}, gb::RHSIDE(j, i, k)});
  return out;
}

}  // namespace

// Option 1 feeds the top layer only, so the no-flow cell (2, 2, 1) and the fixed-head cell (3, 2,
// 1) get nothing. Option 2 takes the layer from IRCH: column 3 of row 2 now receives in layer 2,
// while column 2 is sent to its no-flow top cell and gets nothing. Option 3 goes down to the
// highest active cell, so column 2 of row 2 receives in layer 2.
TEST(Recharge, ReceivingCellOfEachOption) {
  using Cells = std::vector<std::pair<std::vector<int>, double>>;
  struct Case {
    const char* file;
    Cells rhs;
  };
  // 0.001 per day over cells of 5000 (row 1) and 6000 (row 2) square metres.
  const std::vector<Case> cases = {
      {"1 0\n0\nCONSTANT 0.001\n",
       {{{1, 1, 1}, -5.0}, {{2, 1, 1}, -5.0}, {{3, 1, 1}, -5.0}, {{1, 2, 1}, -6.0}}},
      {"2 0\n0 0\nCONSTANT 0.001\nINTERNAL 1 (FREE) 0\n1 2 2\n2 1 2\n",
       {{{1, 1, 1}, -5.0}, {{2, 1, 2}, -5.0}, {{3, 1, 2}, -5.0}, {{1, 2, 2}, -6.0}, {{3, 2, 2}, -6.0}}},
      {"3 0\n0\nCONSTANT 0.001\n",
       {{{1, 1, 1}, -5.0}, {{2, 1, 1}, -5.0}, {{3, 1, 1}, -5.0}, {{1, 2, 1}, -6.0}, {{2, 2, 2}, -6.0}}},
  };
  for (const auto& c : cases) {
    Grid grid;
    grid.package("RCH", 15, "rch.txt", c.file);
    grid.setup();
    GWF2RCH7RPLL(15, 1);
    boundary_test::clear_terms();
    // An inflow is subtracted from the right-hand side: 0.001 * 5000 = 5 of recharge appears as
    // -5.
    GWF2RCH7FORMULATE(1);
    EXPECT_EQ(nonzero_rhs(), c.rhs) << c.file;
  }
}

// The rate of -0.002 takes water out, so one budget term has both an inflow and an outflow. The
// final -1 in the file is the second period's flag, which reuses the rates of the first.
TEST(Recharge, BudgetAndTheLayerFoundUnderOption3) {
  Grid grid;
  grid.package("RCH", 15, "rch.txt", "3 40\n0\nINTERNAL 1 (FREE) 0\n0.001 -0.002 0.001\n0.001 0.001 0.001\n-1\n");
  grid.setup();
  EXPECT_TRUE(has_lines(grid.listing(), {" OPTION 3 -- RECHARGE TO HIGHEST ACTIVE NODE IN EACH VERTICAL COLUMN",
                                         " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT   40", " ", "",
                                         "     0 Recharge parameters"}));
  GWF2RCH7RPLL(15, 1);
  boundary_test::budget_step(2, 2.0f);
  // The formulate routine is not called in this test, so the layers checked below must be found
  // without its help.
  GWF2RCH7BUDGET(1, 1, 1);
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, "        RECHARGE");
  EXPECT_EQ(t.rate_in, 5.0f + 5.0f + 6.0f + 6.0f);
  // 0.002 * 5000 from the one negative cell; it is kept apart from the inflow of 22 and not netted
  // against it.
  EXPECT_EQ(t.rate_out, 10.0f);
  EXPECT_EQ(t.cum_in, 44.0f);
  EXPECT_EQ(as::IRCH(2, 2), 2);
  EXPECT_EQ(as::IRCH(3, 2), 1);  // a fixed-head cell ends the search: no recharge, layer 1
  EXPECT_EQ(gb::BUFF(3, 2, 1), 0.0f);
  const std::size_t m = grid.mark();
  GWF2RCH7RPLL(15, 1);  // reused rates are not converted again
  // A second conversion would multiply by the area of 5000 again and give 25000.
  EXPECT_EQ(as::RECH(1, 1), 5.0f);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m), {" ", " REUSING RECH FROM LAST STRESS PERIOD"}));
  const auto recs = boundary_test::read_budget_file(grid.file("cbc.bin"));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].code, 3);
  // One layer number for each column of the grid, row by row: the 2 belongs to column 2 of row 2.
  // The values below follow the same order, with 0 for the fixed-head cell.
  EXPECT_EQ(recs[0].layers, (std::vector<int>{1, 1, 1, 1, 2, 1}));
  EXPECT_EQ(recs[0].values, (std::vector<float>{5.0f, -10.0f, 5.0f, 6.0f, 6.0f, 0.0f}));
}

// With option 1 the layer is known, so the record has code 4 and needs no layer numbers, unlike
// the code 3 of option 3. The last two values are 0 because the top cells there are no-flow and
// fixed-head.
TEST(Recharge, CompactRecordOfOption1HoldsTheTopLayer) {
  Grid grid;
  grid.package("RCH", 15, "rch.txt", "1 40\n0\nCONSTANT 0.001\n");
  grid.setup();
  GWF2RCH7RPLL(15, 1);
  boundary_test::budget_step(2);
  GWF2RCH7BUDGET(1, 1, 1);
  const auto recs = boundary_test::read_budget_file(grid.file("cbc.bin"));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].code, 4);
  EXPECT_EQ(recs[0].values, (std::vector<float>{5.0f, 5.0f, 5.0f, 6.0f, 0.0f, 0.0f}));
}

// One parameter of value 0.002 is defined on a single cluster, with no multiplier array and all
// zones. In a period the flag is then the number of parameters to use: 1, followed by the name, in
// the first period, and 0 in the second.
TEST(Recharge, ParametersBuildTheRates) {
  Grid grid;
  grid.package("RCH", 15, "rch.txt", "PARAMETER 1\n1 0\nRch_1 RCH 0.002 1\nNONE ALL\n1\nRch_1\n0\n");
  grid.setup();
  GWF2RCH7RPLL(15, 1);
  // 0.002 * 6000 = 12, written as the same float products so that the exact comparison holds. The
  // cell has a fixed head on top, and its rate is converted all the same.
  EXPECT_EQ(as::RECH(3, 2), 0.002f * 100.0f * 60.0f);
  EXPECT_TRUE(has_lines(grid.listing(), {" ", "", "", " RECH array defined by the following parameters:"}));
  EXPECT_EQ(stop_status([] { GWF2RCH7RPLL(15, 1); }), 1);  // a flag of 0 names no parameter
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" ERROR: When parameters are defined for the RCH Package, at least one parameter",
                                               " must be specified each stress period -- STOP EXECUTION (GWF2RCH7RPLL)"}));
}

TEST(Recharge, ReaderStops) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"4 0\n", " ILLEGAL RECHARGE OPTION CODE (NRCHOP =     4) -- SIMULATION ABORTING"},
      {"PARAMETER 1\n1 0\nEt_1 EVT 1.0 1\nNONE ALL\n", " Parameter type must be RCH"},
      {"1 0\n-1\n", " A NEGATIVE FLAG IN THE FIRST STRESS PERIOD WOULD REUSE RECH, WHICH HAS NOT BEEN READ -- STOP "
                    "EXECUTION (GWF2RCH7RPLL)"},
      {"2 0\n0 0\nCONSTANT 1.0\nINTERNAL 1 (FREE) 0\n1 2 1\n2 3 1\n",
       " INVALID LAYER NUMBER IN IRCH FOR COLUMN   2  ROW   2  :   3"},
      {"2 0\n0 0\nCONSTANT 1.0\nINTERNAL 1 (FREE) 0\n1 2 0\n2 2 1\n",
       " INVALID LAYER NUMBER IN IRCH FOR COLUMN   3  ROW   1  :   0"},
  };
  for (const auto& [file, message] : cases) {
    Grid grid;
    grid.package("RCH", 15, "rch.txt", file);
    // Set-up belongs inside the trapped call, because the header and the parameter definitions are
    // read there and can stop the run before any period is read.
    EXPECT_EQ(stop_status([&] {
                grid.setup();
                GWF2RCH7RPLL(15, 1);
              }),
              1)
        << file;
    EXPECT_TRUE(has_exact_lines(grid.listing(), {message})) << file;
  }
}

// Between surface and extinction elevation (8 - 4 = 4) the loss falls linearly: 5 / 4 = 1.25 per
// unit of head. HCOEF is -1.25 and RHSIDE 5 - 1.25 * 8 = -5, so a head of 6 loses 1.25 * 6 - 5 =
// 2.5.
TEST(Evapotranspiration, TermsAndRatesInEveryRegime) {
  Grid grid;
  // Surface 8, extinction depth 4, maximum 0.001 per day: 5 on the cells of row 1.
  grid.package("EVT", 16, "evt.txt", "1 0\n0 0 0\nCONSTANT 8.0\nCONSTANT 0.001\nCONSTANT 4.0\n");
  grid.setup();
  GWF2EVT7RPSS(16, 1);
  struct Case {
    double head, hcof, rhs, rate;
  };
  // Both limits are tested exactly: at the surface, 8, the full constant rate applies, and at 4
  // the loss has already ended.
  const Case cases[] = {{9.0, 0.0, 5.0, -5.0},  {8.0, 0.0, 5.0, -5.0},   {6.0, -1.25, -5.0, -2.5},
                        {4.5, -1.25, -5.0, -0.625}, {4.0, 0.0, 0.0, 0.0}, {3.0, 0.0, 0.0, 0.0}};
  for (const auto& c : cases) {
    boundary_test::clear_terms();
    boundary_test::set_heads(c.head);
    GWF2EVT7FORMULATE(1);
    EXPECT_EQ(gb::HCOEF(1, 1, 1), c.hcof) << c.head;
    EXPECT_EQ(gb::RHSIDE(1, 1, 1), c.rhs) << c.head;
    // The loss is the cell's terms at its head.
    EXPECT_EQ(gb::HCOEF(1, 1, 1) * c.head - gb::RHSIDE(1, 1, 1), c.rate) << c.head;
    boundary_test::budget_step(0);
    GWF2EVT7BUDGET(1, 1, 1);
    EXPECT_EQ(gb::BUFF(1, 1, 1), static_cast<float>(c.rate)) << c.head;
    EXPECT_EQ(as::CELLET(1, 1, 1), static_cast<float>(c.rate)) << c.head;
  }
}

// With a depth of 0 the linear range vanishes and its slope would be a division by 0. The loss
// must therefore switch straight from nothing at 7.9 to the full rate at 8.
TEST(Evapotranspiration, ExtinctionDepthOfZeroAndANegativeRate) {
  Grid grid;
  grid.package("EVT", 16, "evt.txt", "1 0\n0 0 0\nCONSTANT 8.0\nINTERNAL 1 (FREE) 0\n0.001 -0.001 0.001\n0 0 0\nCONSTANT 0.0\n");
  grid.setup();
  GWF2EVT7RPSS(16, 1);
  boundary_test::set_heads(7.9);
  boundary_test::clear_terms();
  GWF2EVT7FORMULATE(1);
  EXPECT_EQ(gb::RHSIDE(1, 1, 1), 0.0);
  boundary_test::set_heads(8.0);
  boundary_test::budget_step(0, 2.0f);
  GWF2EVT7BUDGET(1, 1, 1);
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, "              ET");
  EXPECT_EQ(t.rate_in, 0.0f);
  // Unlike recharge, where a negative rate goes to the other side of the budget, ET is summed with
  // its sign, so the inflow stays 0.
  EXPECT_EQ(t.rate_out, 5.0f);  // 5 + 5 out, the source of 5 reduces it
  EXPECT_EQ(t.cum_out, 10.0f);
  EXPECT_EQ(gb::BUFF(2, 1, 1), 5.0f);
}

TEST(Evapotranspiration, Option3WritesTheLayerItFinds) {
  Grid grid;
  grid.package("EVT", 16, "evt.txt", "3 40\n0 0 0\nCONSTANT 8.0\nCONSTANT 0.001\nCONSTANT 4.0\n");
  grid.setup();
  GWF2EVT7RPSS(16, 1);
  // Above the surface of 8, so each cell that gets ET loses its full rate, 5 in row 1 and 6 in row
  // 2.
  boundary_test::set_heads(9.0);
  boundary_test::budget_step(2);
  GWF2EVT7BUDGET(1, 1, 1);
  EXPECT_EQ(as::IEVT(2, 2), 2);  // below a no-flow cell
  EXPECT_EQ(as::IEVT(3, 2), 1);  // a fixed-head cell is found, and gets no ET
  EXPECT_EQ(gb::BUFF(3, 2, 1), 0.0f);
  EXPECT_EQ(gb::BUFF(2, 2, 2), -6.0f);
  const auto recs = boundary_test::read_budget_file(grid.file("cbc.bin"));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].code, 3);
  EXPECT_EQ(recs[0].layers, (std::vector<int>{1, 1, 1, 1, 2, 1}));
  EXPECT_EQ(recs[0].values, (std::vector<float>{-5.0f, -5.0f, -5.0f, -6.0f, -6.0f, 0.0f}));
}

TEST(Evapotranspiration, ReaderTextsAndStops) {
  {
    Grid grid;
    // Option 2 takes a fourth flag, for IEVT, after those for SURF, EVTR and EXDP. The second
    // period sets all four to -1.
    grid.package("EVT", 16, "evt.txt", "2 0\n0 0 0 0\nCONSTANT 8.0\nCONSTANT 0.001\nCONSTANT 4.0\nCONSTANT 2\n-1 -1 -1 -1\n");
    grid.setup();
    GWF2EVT7RPSS(16, 1);
    EXPECT_EQ(as::EVTR(1, 2), 6.0f);
    const std::size_t m = grid.mark();
    GWF2EVT7RPSS(16, 1);
    // Reused rates are already volumes, 0.001 * 6000 = 6, and must not be multiplied by the area
    // again.
    EXPECT_EQ(as::EVTR(1, 2), 6.0f);
    EXPECT_TRUE(has_exact_lines(grid.listing_since(m),
                                {" ", " REUSING SURF FROM LAST STRESS PERIOD", " ", " REUSING EVTR FROM LAST STRESS PERIOD", " ",
                                 " REUSING EXDP FROM LAST STRESS PERIOD", " ", " REUSING IEVT FROM LAST STRESS PERIOD"}));
    // Searched in the whole listing, since the header was written during set-up, before the mark.
    EXPECT_TRUE(has_exact_lines(grid.listing(), {" ", " EVT -- EVAPOTRANSPIRATION PACKAGE, VERSION 7, 5/2/2005",
                                                 "         INPUT READ FROM UNIT   16"}));
  }
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"0 0\n", " ILLEGAL ET OPTION CODE (NEVTOP =     0) -- SIMULATION ABORTING"},
      {"1 0\n0 -1 0\nCONSTANT 8.0\n",
       " A NEGATIVE FLAG IN THE FIRST STRESS PERIOD WOULD REUSE EVTR, WHICH HAS NOT BEEN READ -- STOP EXECUTION "
       "(GWF2EVT7RPSS)"},
      {"PARAMETER 1\n1 0\nEt_1 EVT 1.0 1\nNONE ALL\n0 0 0\nCONSTANT 8.0\n",
       " must be specified each stress period -- STOP EXECUTION (GWF2EVT7RPSS)"},
      {"2 0\n0 0 0 0\nCONSTANT 8.0\nCONSTANT 0.001\nCONSTANT 4.0\nCONSTANT 0\n",
       " INVALID LAYER NUMBER IN IEVT FOR COLUMN   1  ROW   1  :   0"},
  };
  // The second case reads SURF normally and stops only at the EVTR flag, so the flags are checked
  // one by one. In the third an EVTR flag of 0 means no parameter is named, although one is
  // defined. In the last each layer is 0, and the message names the first cell.
  for (const auto& [file, message] : cases) {
    Grid grid;
    grid.package("EVT", 16, "evt.txt", file);
    EXPECT_EQ(stop_status([&] {
                grid.setup();
                GWF2EVT7RPSS(16, 1);
              }),
              1)
        << file;
    EXPECT_TRUE(has_exact_lines(grid.listing(), {message})) << file << grid.listing();
  }
}
