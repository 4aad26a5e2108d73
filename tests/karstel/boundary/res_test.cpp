// Reservoirs: the header, columns leaving their reservoir at set-up, bed conductances, stage-volume
// tables, stages interpolated through the period, the terms and the budget of the connected
// cells, the readers' stops and the reservoirs of the linkage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "linkage/qlnk_module.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace rb = res_reservoir_block;
namespace ut = karstel_unit_table;

namespace {

// Two reservoirs on option OPTION: reservoir 1 on columns (1,1), (2,1), (1,2), reservoir 2 on
// (3,1) ((2,2) and (3,2) leave: no-flow and fixed-head top cells). Land surfaces 6 7 8 / 5 9 9,
// bed conductivity 2, thickness 0.5: conductances 20000 (row 1) and 24000 (row 2).
std::string reservoirs(int option, const std::string& extra = "") {
  return "         2        40         " + std::to_string(option) +
         "         1         2\n"
         "INTERNAL 1 (FREE) 0\n1 1 2\n1 2 2\n" +
         extra +
         "INTERNAL 1.0 (FREE) 0\n6 7 8\n5 9 9\n"
         "CONSTANT 2.0\nCONSTANT 0.5\n"
         "       6.0       7.0\n       8.5       8.5\n";
}

}  // namespace

TEST(Reservoirs, SetUpListsColumnsBedsAndTables) {
  Grid grid;
  grid.package("RES", 20, "res.txt", reservoirs(1));
  grid.setup();
  const std::string lst = grid.listing();
  EXPECT_TRUE(has_exact_lines(lst, {" ", "RES7 -- RESERVOIR PACKAGE, VERSION 7, 2/28/2006 INPUT READ FROM UNIT 20",
                                    " TOTAL NUMBER OF RESERVOIRS:   2", " CELL-BY-CELL FLOWS WILL BE RECORDED ON UNIT 40",
                                    " OPTION 1 -- RESERVOIR CONNECTED TO TOP LAYER",
                                    " RESERVOIR HEADS, AREAS, AND VOLUMES WILL BE PRINTED EACH TIME STEP",
                                    "    2 points will be used in constructing table of reservoir areas and volumes."}));
  EXPECT_TRUE(has_exact_lines(lst, {" NUMBER OF CELLS IN RESERVOIR  1:     3", " NUMBER OF CELLS IN RESERVOIR  2:     1"}));
  EXPECT_TRUE(has_exact_lines(lst, {" STAGE-VOLUME TABLE FOR RESERVOIR 1", "      STAGE       VOLUME         AREA",
                                    "   ------------------------------------",
                                    " 5.0000               0.0           0.0",
                                    " 6.0000        6000.0        6000.0    ",
                                    " 7.0000        17000.        11000.    ", "  "}))
      << lst;
  EXPECT_EQ(rb::RESLOC(2, 2), 0);
  EXPECT_EQ(rb::RESLOC(3, 2), 0);
  EXPECT_EQ(rb::RESBEDCOND(1, 2), 24000.0f);
  EXPECT_EQ(rb::RESBEDBOT(2, 1), 6.5f);
}

TEST(Reservoirs, StagesTermsAndBudget) {
  Grid grid;
  grid.package("RES", 20, "res.txt", reservoirs(1));
  grid.setup();
  GWF2RES7RP(20, 1);
  // A quarter through a period of length 2: reservoir 1 at 6.25, reservoir 2 at 8.5.
  gb::PERTIME = 0.5f;
  gb::TOTIM = 1.5f;
  const std::size_t m = grid.mark();
  GWF2RES7AD(1, 2, 1);
  EXPECT_EQ(rb::RESSTAGE(1), 6.25f);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m),
                              {" ", " RESERVOIR CONDITIONS FOR STRESS PERIOD   2, STEP   1 TIME   1.5000    ",
                               "  RESERVOIR   HEAD         AREA        VOLUME",
                               "  ----------------------------------------------",
                               "       1     6.2500      11000.      8750.0    ",
                               "       2     8.5000      5000.0      2500.0    "}))
      << grid.listing_since(m);
  // Heads: 8, above the bed bottoms, but 4 in (1,2,1), below its bed bottom 4.5.
  boundary_test::set_heads(8.0);
  gb::HNEW(1, 2, 1) = 4.0;
  boundary_test::clear_terms();
  GWF2RES7FORMULATE(1);
  EXPECT_EQ(gb::HCOEF(1, 1, 1), -20000.0);
  EXPECT_EQ(gb::RHSIDE(1, 1, 1), -6.25 * 20000.0);
  EXPECT_EQ(gb::HCOEF(1, 2, 1), 0.0);  // head below the bed bottom 4.5: constant leakage
  EXPECT_EQ(gb::RHSIDE(1, 2, 1), -24000.0 * 1.75);
  EXPECT_EQ(gb::RHSIDE(2, 1, 1), 0.0);  // land 7 above the stage: not flooded
  EXPECT_EQ(gb::RHSIDE(3, 1, 1), -8.5 * 20000.0);
  boundary_test::budget_step(1, 2.0f);
  GWF2RES7BUDGET(1, 2, 1);
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, " RESERV. LEAKAGE");
  EXPECT_EQ(t.rate_in, 42000.0f + 10000.0f);
  EXPECT_EQ(t.rate_out, 35000.0f);
  EXPECT_EQ(t.cum_out, 70000.0f);
  EXPECT_EQ(gb::BUFF(1, 1, 1), -35000.0f);
  const auto recs = boundary_test::read_budget_file(grid.file("cbc.bin"));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].name, " RESERV. LEAKAGE");
  // A period of length 0 takes the end stage.
  gb::PERLEN(2) = 0.0f;
  GWF2RES7AD(1, 2, 1);
  EXPECT_EQ(rb::RESSTAGE(1), 7.0f);
}

TEST(Reservoirs, Option3ConnectsTheHighestActiveCell) {
  Grid grid;
  grid.package("RES", 20, "res.txt", reservoirs(3));
  grid.setup();
  GWF2RES7RP(20, 1);
  gb::PERTIME = 1.0f;
  GWF2RES7AD(1, 1, 1);
  boundary_test::set_heads(8.0);
  gb::IBOUND(1, 1, 1) = 0;   // a dry top cell: the cell below connects
  gb::IBOUND(1, 2, 1) = -1;  // a fixed-head top cell: no leakage
  boundary_test::clear_terms();
  GWF2RES7FORMULATE(1);
  EXPECT_EQ(gb::HCOEF(1, 1, 2), -20000.0);
  EXPECT_EQ(gb::RHSIDE(1, 2, 2), 0.0);
  EXPECT_EQ(gb::RHSIDE(1, 2, 1), 0.0);
}

TEST(Reservoirs, ReaderStops) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"         0\n", " ABORTING, NUMBER OF RESERVOIRS LESS THAN 1..."},
      {"         1         0         4\n", " ILLEGAL OPTION CODE. SIMULATION ABORTING"},
      {"         2         0         1\nINTERNAL 1 (FREE) 0\n1 1 1\n1 2 2\n       6.0       7.0\n       8.5       8.5\n",
       " NO ACTIVE CELLS FOUND FOR RESERVOIR  2.  ABORTING..."},
      {reservoirs(2, "INTERNAL 1 (FREE) 0\n1 1 3\n1 2 2\n"),
       " INVALID LAYER NUMBER IN THE RESERVOIR LAYER INDEX FOR COLUMN   3  ROW   1  :   3"},
      {"         1         0         1\nCONSTANT 1\nCONSTANT 5.0\nCONSTANT 1.0\nINTERNAL 1.0 (FREE) 0\n1 1 0\n1 1 1\n"
       "       6.0       7.0\n",
       " RESERVOIR BED THICKNESS   0.0000     AT COLUMN    3, ROW    1 IS NOT ABOVE 0 -- STOP EXECUTION (GWF2RES7AR)"},
  };
  for (const auto& [text, message] : cases) {
    Grid grid;
    grid.package("RES", 20, "res.txt", text);
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << text;
    EXPECT_TRUE(has_exact_lines(grid.listing(), {message})) << text << grid.listing();
  }
}

TEST(Reservoirs, ReservoirsOfTheLinkage) {
  Grid grid;
  grid.setup();
  qlnk_module::qlnk_control.resv_switch = 1;
  res_link_reservoirs(2);
  // The linkage's switch runs the package; no unit stands in the unit table for it.
  EXPECT_EQ(ut::unit(ut::Slot::RES), 0);
  EXPECT_TRUE(res_in_use());
  res_link_cell(1, 1, 0.0f, 6.0f, 0.5f, 2.0f);
  res_link_cell(2, 5, 0.0f, 4.0f, 1.0f, 1.0f);
  EXPECT_EQ(rb::RESLOC(2, 2), 2);
  EXPECT_EQ(rb::RESBEDCOND(2, 2), 6000.0f);
  res_link_stage(1, 25000.0f, 0.5f);  // 25000 m3 over 0.5 ha: 5 m above the floor
  res_link_stage(2, 100.0f, 0.0f);    // no surface: the floor
  EXPECT_EQ(rb::RESSTAGE(1), 11.0f);
  EXPECT_EQ(rb::RESSTAGE(2), 4.0f);
  qlnk_module::qlnk_control.resv_switch = 1;
  rb::RESPRTFLAG = 1;
  GWF2RES7AD(1, 1, 1);
  EXPECT_EQ(rb::RESSTAGE(1), 11.0f);  // the linkage's stages stand
  EXPECT_EQ(rb::RESPRTFLAG, 0);
  boundary_test::set_heads(7.0);
  boundary_test::clear_terms();
  GWF2RES7FORMULATE(1);
  EXPECT_EQ(gb::HCOEF(1, 1, 1), -20000.0);
  EXPECT_EQ(gb::RHSIDE(2, 2, 1), 0.0);  // on the no-flow cell
}

TEST(Reservoirs, AFileAndTheLinkageTogetherStop) {
  Grid both;
  both.package("RES", 20, "res.txt", reservoirs(1));
  both.setup();
  EXPECT_EQ(stop_status([] { res_link_reservoirs(1); }), 1);
  EXPECT_TRUE(has_lines(both.listing(), {" ", " THE NAME FILE LISTS A RESERVOIR FILE AND THE WATERSHED LINKAGE SUPPLIES RESERVOIRS;"
                                              " ONLY ONE OF THEM MAY -- STOP EXECUTION"}));
}
