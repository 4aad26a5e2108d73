// Streams: the header and reach records, the routing down segments with diversions and
// tributaries, leakage limited by the inflow in every head regime, Manning stages, the budget
// with its records and reach table, and the checks of the network's numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2str7.h"
#include "karstel/framework/karstel_grid_block.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
using karstel_boundary_lists::strnet;

namespace {

std::string header(int mxacts, int nseg, int ntrib, int ndiv, int istg, float cman, int cbl, int cbq,
                   const std::string& options = "") {
  char b[120];
  std::snprintf(b, sizeof b, "%10d%10d%10d%10d%10d%10.4f%10d%10d", mxacts, nseg, ntrib, ndiv, istg, cman, cbl, cbq);
  return std::string(b) + options + "\n";
}

std::string reach(int k, int i, int j, int seg, int rch, float flow, float stage, float cond, float bot, float top,
                  const std::string& aux = "") {
  char b[120];
  std::snprintf(b, sizeof b, "%5d%5d%5d%5d%5d%15.4f%10.4f%10.4f%10.4f%10.4f", k, i, j, seg, rch, flow, stage, cond, bot,
                top);
  return std::string(b) + aux + "\n";
}

std::string record(int a, int b = 0, int c = 0) {
  char s[40];
  std::snprintf(s, sizeof s, "%10d%10d%10d", a, b, c);
  return std::string(s) + "\n";
}

// Segment 1 of two reaches (inflow 10), segment 2 diverting REQUEST from segment 1, segment 3
// fed by its tributaries 1 and 2; every reach in layer 2 with stage 5 and bottom 4.
std::string network(float request, int mxacts = 4) {
  return header(mxacts, 3, 2, 1, 0, 0.0f, -1, 0) + record(4, 0, 0) + reach(2, 1, 1, 1, 1, 10, 5, 1, 4, 4.5f) +
         reach(2, 1, 2, 1, 2, 0, 5, 2, 4, 4.5f) + reach(2, 1, 3, 2, 1, request, 5, 1, 4, 4.5f) +
         reach(2, 2, 1, 3, 1, -1, 5, 10, 4, 4.5f) + "    0    0\n    0    0\n    1    2\n" + record(0) + record(1) +
         record(0);
}

struct Flows {
  float in, leak, out;
};
Flows flows(int l) { return {strnet.REACHVAL(10, l), strnet.REACHVAL(11, l), strnet.REACHVAL(9, l)}; }

}  // namespace

TEST(Streams, RoutingWithADiversionAndTributaries) {
  Grid grid;
  grid.package("STR", 21, "str.txt", network(3.0f));
  grid.setup();
  GWF2STR7RP(21, 1);
  boundary_test::set_heads(2.0);  // below every streambed: leakage C (stage - bottom)
  boundary_test::clear_terms();
  GWF2STR7FORMULATE(1);
  // Segment 1 leaves 7, of which its diversion takes 3 and keeps 4; segment 3 gets 4 + 2 and
  // loses all of it, its leakage of 10 being limited by its inflow.
  const std::vector<std::vector<float>> want = {{10, 1, 9}, {9, 2, 4}, {3, 1, 2}, {6, 6, 0}};
  for (int l = 1; l <= 4; ++l) {
    const Flows f = flows(l);
    EXPECT_EQ(std::vector<float>({f.in, f.leak, f.out}), want[static_cast<std::size_t>(l - 1)]) << l;
  }
  EXPECT_EQ(gb::RHSIDE(1, 1, 2), -1.0);
  EXPECT_EQ(gb::RHSIDE(1, 2, 2), -6.0);
  EXPECT_EQ(gb::HCOEF(1, 1, 2), 0.0);
}

TEST(Streams, AShortDiversionGetsWhatIsLeft) {
  Grid grid;
  grid.package("STR", 21, "str.txt", network(8.0f));
  grid.setup();
  GWF2STR7RP(21, 1);
  boundary_test::set_heads(2.0);
  str_route();
  EXPECT_EQ(strnet.SEGSHORT(1), 1);
  EXPECT_EQ(flows(2).out, 0.0f);  // the source keeps nothing
  EXPECT_EQ(flows(3).in, 7.0f);   // the diversion receives the 7 that remained
  EXPECT_EQ(flows(4).in, 0.0f + 6.0f);
}

TEST(Streams, LeakageInEveryHeadRegime) {
  struct Case {
    float flow;   // specified inflow of the single reach
    double head;  // cell head; stage 5, bottom 4, top 4.5, conductance 2
    float leak;
    double hcof, rhs;
  };
  const Case cases[] = {
      {10, 3.0, 2.0f, 0.0, -2.0},     // below the bottom: 2 (5 - 4), fixed
      {10, 4.0, 2.0f, 0.0, -2.0},     // at the bottom: the same
      {10, 4.5, 1.0f, -2.0, -10.0},   // above: 2 (5 - h), head-dependent
      {1.0f, 3.0, 1.0f, 0.0, -1.0},   // limited by the inflow
      {2.0f, 3.0, 2.0f, 0.0, -2.0},   // an inflow equal to the leakage: no limit
      {0, 4.2, 0.0f, 0.0, 0.0},       // dry, head below the top: nothing
      {0, 6.0, -3.0f, -2.0, -9.0},    // dry, head above the top: gains 2 (4.5 - 6)
  };
  for (const auto& c : cases) {
    Grid grid;
    grid.package("STR", 21, "str.txt",
                 header(1, 1, 0, 0, 0, 0.0f, 0, 0) + record(1) + reach(1, 1, 1, 1, 1, c.flow, 5, 2, 4, 4.5f));
    grid.setup();
    GWF2STR7RP(21, 1);
    boundary_test::set_heads(c.head);
    boundary_test::clear_terms();
    GWF2STR7FORMULATE(1);
    EXPECT_EQ(strnet.REACHVAL(11, 1), c.leak) << c.flow << " " << c.head;
    EXPECT_EQ(strnet.REACHVAL(9, 1), c.flow - c.leak) << c.flow << " " << c.head;
    EXPECT_EQ(gb::HCOEF(1, 1, 1), c.hcof) << c.flow << " " << c.head;
    EXPECT_EQ(gb::RHSIDE(1, 1, 1), c.rhs) << c.flow << " " << c.head;
  }
}

TEST(Streams, ManningStageFromTheMeanFlow) {
  Grid grid;
  grid.package("STR", 21, "str.txt",
               header(1, 1, 0, 0, 1, 1.0f, 0, 0) + record(1) + reach(1, 1, 1, 1, 1, 10, 0, 0.5f, 2, 3) +
                   "      10.0    0.0001      0.04\n" + record(1) + reach(1, 1, 1, 1, 1, 10, 0, 0.5f, 2, 3) +
                   "       0.0    0.0001      0.04\n");
  grid.setup();
  EXPECT_TRUE(has_lines(grid.listing(), {" STREAM STAGES WILL BE CALCULATED USING A CONSTANT OF     1.0000"}));
  GWF2STR7RP(21, 1);
  boundary_test::set_heads(1.0);
  str_route();
  // The first pass of the period: half the inflow (the stored outflow is 0).
  const float d1 = std::pow(0.04f * 0.5f * 10.0f / (1.0f * 10.0f * std::sqrt(0.0001f)), 0.6f);
  EXPECT_FLOAT_EQ(strnet.REACHVAL(2, 1), 3.0f + d1);
  str_route();  // then the mean of the inflow and the outflow of 10 - 0.5 (stage - bottom)
  EXPECT_GT(strnet.REACHVAL(2, 1), 3.0f + d1);
  // A width of 0 is refused where it is read.
  EXPECT_EQ(stop_status([] { GWF2STR7RP(21, 1); }), 1);
  EXPECT_TRUE(has_lines(grid.listing(), {" ", " STREAM REACH      1 (SEGMENT      1, REACH      1): WIDTH, SLOPE AND ROUGHNESS"
                                              " MUST BE ABOVE 0 -- STOP EXECUTION (GWF2STR7RP)"}));
}

TEST(Streams, ManningConstantMustBePositive) {
  // The constant only matters when stages are calculated: there 0 and below are refused.
  for (const float cman : {0.0f, -1.0f}) {
    Grid grid;
    grid.package("STR", 21, "str.txt", header(1, 1, 0, 0, 1, cman, 0, 0) + record(0));
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << cman;
    EXPECT_TRUE(has_lines(grid.listing(), {" ", " THE CONSTANT OF MANNING'S FORMULA MUST BE ABOVE 0 WHEN STREAM STAGES ARE"
                                                " CALCULATED -- STOP EXECUTION (GWF2STR7AR)"}))
        << grid.listing();
  }
  Grid grid;
  grid.package("STR", 21, "str.txt", header(1, 1, 0, 0, 0, 0.0f, 0, 0) + record(0));
  EXPECT_EQ(stop_status([&] { grid.setup(); }), -1);  // no stop
}

TEST(Streams, BudgetRecordsAndReachTable) {
  Grid grid;
  grid.package("STR", 21, "str.txt",
               header(2, 1, 0, 0, 0, 0.0f, 40, 42, " AUX seepage") + record(2) +
                   reach(1, 1, 1, 1, 1, 10, 5, 1, 4, 4.5f, " 0.5") + reach(1, 2, 2, 1, 2, 0, 5, 2, 4, 4.5f, " 0.7"));
  grid.setup();
  EXPECT_TRUE(has_lines(grid.listing(), {" CELL BUDGETS WILL BE SAVED ON UNITS   40 AND   42",
                                         " AUXILIARY STREAM VARIABLE: SEEPAGE"}));
  GWF2STR7RP(21, 1);
  boundary_test::set_heads(6.0);  // reach 1 gains 1 (5 - 6); reach 2 lies in a no-flow cell
  boundary_test::budget_step(2, 1.0f, 1);
  GWF2STR7BUDGET(1, 1, 1);
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, "  STREAM LEAKAGE");
  EXPECT_EQ(t.rate_in, 0.0f);
  EXPECT_EQ(t.rate_out, 1.0f);
  auto recs = boundary_test::read_budget_file(grid.file("cbc.bin"));
  const auto out = boundary_test::read_budget_file(grid.file("flow.bin"));
  ASSERT_EQ(recs.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  recs.push_back(out[0]);
  EXPECT_EQ(recs[0].cells, (std::vector<int>{1, 5}));
  EXPECT_EQ(recs[0].rates, (std::vector<float>{-1.0f, 0.0f}));
  EXPECT_EQ(recs[0].aux[1], std::vector<float>{0.7f});
  EXPECT_EQ(recs[1].name, "STREAM FLOW OUT ");
  EXPECT_EQ(recs[1].code, 0);
  EXPECT_EQ(recs[1].values[0], 11.0f);
  EXPECT_EQ(recs[1].values[4], 0.0f);  // the reach in the no-flow cell is not saved
  // The reach table when the leakage unit is negative.
  strnet.ISTRCBL = -1;
  strnet.ISTRCBQ = 0;
  boundary_test::budget_step(1);
  const std::size_t m = grid.mark();
  GWF2STR7BUDGET(1, 1, 1);
  EXPECT_EQ(grid.listing_since(m),
            "\n            LAYER      ROW     COLUMN     STREAM    REACH      FLOW INTO     FLOW INTO     FLOW OUT OF\n"
            "                                          NUMBER    NUMBER    STREAM REACH    AQUIFER      STREAM REACH\n\n\n"
            "               1         1         1         1         1      10.00000      -1.000000       11.00000    \n"
            "               1         2         2         1         2      11.00000       0.000000       11.00000    \n");
}

TEST(Streams, NetworkNumbersAreChecked) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {header(2, 2, 0, 0, 0, 0, 0, 0) + record(3), " THE NUMBER OF ACTIVE STREAM CELLS (     3) IS GREATER THAN MXACTS(     2)"},
      {header(2, 2, 0, 0, 0, 0, 0, 0) + record(1) + reach(1, 1, 1, 3, 1, 1, 5, 1, 4, 4.5f),
       " STREAM REACH      1 (SEGMENT      3, REACH      1): SEGMENT NUMBER OUTSIDE 1 TO THE NUMBER OF SEGMENTS -- STOP "
       "EXECUTION (GWF2STR7RP)"},
      {header(2, 2, 0, 0, 0, 0, 0, 0) + record(2) + reach(1, 1, 1, 1, 1, 1, 5, 1, 4, 4.5f) +
           reach(1, 1, 2, 1, 3, 1, 5, 1, 4, 4.5f),
       " STREAM REACH      2 (SEGMENT      1, REACH      3): REACHES OF A SEGMENT MUST FOLLOW ONE ANOTHER IN ORDER -- STOP "
       "EXECUTION (GWF2STR7RP)"},
      {header(2, 2, 0, 0, 0, 0, 0, 0) + record(2) + reach(1, 1, 1, 2, 1, 1, 5, 1, 4, 4.5f) +
           reach(1, 1, 2, 1, 1, 1, 5, 1, 4, 4.5f),
       " STREAM REACH      2 (SEGMENT      1, REACH      1): SEGMENTS MUST FOLLOW ONE ANOTHER IN INCREASING ORDER -- STOP "
       "EXECUTION (GWF2STR7RP)"},
      {header(2, 2, 1, 0, 0, 0, 0, 0) + record(1) + reach(1, 1, 1, 1, 1, 1, 5, 1, 4, 4.5f) + "    0\n    3\n",
       " SEGMENT      2 NAMES TRIBUTARY      3, NOT ANOTHER SEGMENT OF 1 TO      2 -- STOP EXECUTION (GWF2STR7RP)"},
      // One segment's outflow named twice, by one segment or by two, would enter the network twice.
      {header(2, 3, 2, 0, 0, 0, 0, 0) + record(1) + reach(1, 1, 1, 1, 1, 1, 5, 1, 4, 4.5f) +
           "    0    0\n    1    1\n    0    0\n",
       " SEGMENT      2 NAMES TRIBUTARY      1, WHICH IS NAMED AS A TRIBUTARY ONCE ALREADY -- STOP EXECUTION (GWF2STR7RP)"},
      {header(2, 3, 1, 0, 0, 0, 0, 0) + record(1) + reach(1, 1, 1, 1, 1, 1, 5, 1, 4, 4.5f) + "    0\n    1\n    1\n",
       " SEGMENT      3 NAMES TRIBUTARY      1, WHICH IS NAMED AS A TRIBUTARY ONCE ALREADY -- STOP EXECUTION (GWF2STR7RP)"},
      {header(2, 2, 0, 1, 0, 0, 0, 0) + record(1) + reach(1, 1, 1, 1, 1, 1, 5, 1, 4, 4.5f) + record(1) + record(0),
       " SEGMENT      1 DIVERTS FROM SEGMENT      1, NOT ANOTHER SEGMENT OF 1 TO      2 -- STOP EXECUTION (GWF2STR7RP)"},
  };
  for (const auto& [text, message] : cases) {
    Grid grid;
    grid.package("STR", 21, "str.txt", text);
    grid.setup();
    EXPECT_EQ(stop_status([] { GWF2STR7RP(21, 1); }), 1) << text;
    EXPECT_TRUE(has_exact_lines(grid.listing(), {message})) << text << grid.listing();
  }
}

TEST(Streams, ReuseAndAnEmptyPeriod) {
  Grid grid;
  grid.package("STR", 21, "str.txt",
               header(2, 1, 12, 0, 0, 0, 0, 0) + record(1) + reach(1, 1, 1, 1, 1, 4, 5, 1, 4, 4.5f) +
                   "    0    0    0    0    0    0    0    0    0    0\n    0    0\n" + record(-1) + record(0));
  grid.setup();
  GWF2STR7RP(21, 1);
  EXPECT_TRUE(has_lines(grid.listing(), {"", "                              MAXIMUM NUMBER OF TRIBUTARY STREAMS IS     12", "",
                                         "                     STREAM SEGMENT               TRIBUTARY STREAM SEGMENT NUMBERS",
                                         "                        1                        0    0    0    0    0    0    0    0    0    0",
                                         "                        0                        0"}))
      << grid.listing();
  boundary_test::set_heads(2.0);
  str_route();
  const std::size_t m = grid.mark();
  GWF2STR7RP(21, 1);
  EXPECT_EQ(grid.listing_since(m), "\nREUSING STREAM NODES FROM LAST STRESS PERIOD\n");
  EXPECT_EQ(strnet.NSTRACT, 1);
  EXPECT_EQ(strnet.REACHVAL(9, 1), 3.0f);  // the computed flows carry over
  GWF2STR7RP(21, 1);
  EXPECT_EQ(strnet.NSTRACT, 0);
  boundary_test::budget_step(0);
  GWF2STR7BUDGET(1, 1, 1);
  EXPECT_EQ(boundary_test::term(1).rate_in, 0.0f);
}
