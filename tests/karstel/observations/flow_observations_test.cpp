// Flow observations of river, general-head, drain and fixed-head cells: their input echo and
// checks, the flows they take from the boundary lists by hand, their weights in time, warnings,
// stops and final tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2ghb7.h"
#include "karstel/boundary/gwf2riv7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/observations/obs2bas7.h"
#include "karstel/observations/obs_module.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
using obs_module::flowobs;

namespace {

// The boundary test grid (3 columns, 2 rows, 2 layers; layer 1 row 2: a no-flow cell in column 2
// and a fixed-head cell in column 3; periods of 1 and 2 steps of a day) with rivers, general
// heads, drains and their observations.
void add_packages(Grid& grid) {
  grid.package("RIV", 12, "riv.txt", "2 0\n2\n1 1 1 9.0 20.0 7.5\n2 2 1 4.0 10.0 1.0\n");
  grid.package("GHB", 13, "ghb.txt", "1 0\n1\n2 1 3 7.0 4.0\n");
  grid.package("DRN", 14, "drn.txt", "1 0\n1\n2 1 2 9.0 3.0\n");
  grid.package("RVOB", 20, "rvob.txt",
               "# river observations\n2 3 3 32\n1.0\n2 2\nR1 1 1.0 -5.0\nR2 2 0.5 -6.0\n1 1 1 1.0\n2 2 1 0.5\n"
               "1 -1\nR3 2 1.0 3.0\n1 1 1 2.0\n");
  grid.package("GBOB", 21, "gbob.txt", "1 1 1 0\n1.0\n1 1\nG1 2 0.5 1.0\n2 1 3 1.0\n");
  grid.package("DROB", 22, "drob.txt", "1 1 1 0\n1.0\n1 1\nD1 2 0.5 -2.0\n2 1 2 1.0\n");
  grid.package("CHOB", 23, "chob.txt", "1 1 1 0\n1.0\n1 1\nC1 2 0.5 20.0\n1 2 3 0.0\n");
  grid.put("karstel.nam", grid.get("karstel.nam") + "DATA 32 rvob.out REPLACE\n");
}

// Heads of a step: h everywhere, with the cells given their own.
void heads(double h, double river_cell, double fixed_cell) {
  gb::HNEW.fill(h);
  gb::HNEW(1, 2, 2) = river_cell;
  gb::HNEW(3, 2, 1) = fixed_cell;
}

// One step's observation phase, in the step driver's order.
void observe(int kper) {
  OBS2BAS7SE(0, 1);
  OBS2DRN7SE(1);
  OBS2RIV7SE(1);
  OBS2GHB7SE(1);
  OBS2CHD7SE(kper, 1);
}

}  // namespace

TEST(FlowObservations, RiverInputEcho) {
  Grid grid;
  add_packages(grid);
  grid.setup();
  const std::string lst = grid.listing();
  EXPECT_TRUE(has_exact_lines(
      lst,
      {"", " OBS2RIV7 -- OBSERVATION PROCESS (RIVER FLOW OBSERVATIONS)", " VERSION 2, 02/28/2006",
       " INPUT READ FROM UNIT   20", " # river observations", "",
       " NUMBER OF FLOW-OBSERVATION RIVER-CELL GROUPS.....:      2",
       "   NUMBER OF CELLS IN RIVER-CELL GROUPS...........:      3",
       "   NUMBER OF RIVER-CELL FLOWS.....................:      3",
       " RIVER OBSERVATIONS WILL BE SAVED ON UNIT.........:     32", "", " OBSERVED RIVER-CELL FLOW DATA",
       " -- TIME OFFSETS ARE MULTIPLIED BY:   1.0000    ", "",
       "   GROUP NUMBER:      1   BOUNDARY TYPE: RIV   NUMBER OF CELLS IN GROUP:      2",
       "   NUMBER OF FLOW OBSERVATIONS:      2", "", "                                        OBSERVED",
       "                    REFER.             RIVER FLOW", "       OBSERVATION  STRESS    TIME     GAIN (-) OR",
       "  OBS#    NAME      PERIOD   OFFSET     LOSS (+)", "     1 R1               1    1.000      -5.000    ",
       " The observation is in the first time step of the simulation, but the observation type does not allow this.",
       " The observation is being moved to the end of the time step.",
       "     2 R2               2   0.5000      -6.000    ", "", "       LAYER  ROW  COLUMN    FACTOR",
       "          1.    1.     1.     1.00", "          2.    2.     1.     0.50"}))
      << lst;
  EXPECT_TRUE(has_exact_lines(lst, {"   GROUP NUMBER:      2   BOUNDARY TYPE: RIV   NUMBER OF CELLS IN GROUP:     -1"}));
  EXPECT_TRUE(has_exact_lines(lst, {"          1.    1.     1.     1.00"}));
  EXPECT_TRUE(has_exact_lines(lst, {"", " OBS2CHD7 -- CONSTANT-HEAD BOUNDARY FLOW OBSERVATIONS",
                                    " VERSION 2.0, 02/28/2006       INPUT READ FROM UNIT  23", "",
                                    " NUMBER OF FLOW-OBSERVATION CONSTANT-HEAD-CELL GROUPS:    1",
                                    "   NUMBER OF CELLS IN CONSTANT-HEAD-CELL GROUPS......:    1",
                                    "   NUMBER OF CONSTANT-HEAD-CELL FLOWS................:    1",
                                    " CH OBSERVATIONS WILL NOT BE SAVED IN A FILE"}))
      << lst;
  EXPECT_EQ(flowobs[obs_module::CHD_OBS].QCLS(4, 1), 1.0f);  // a factor of 0 counts as 1
}

TEST(FlowObservations, FlowsByHandWeightedInTime) {
  Grid grid;
  add_packages(grid);
  grid.setup();
  GWF2RIV7RP(12, 1);
  GWF2GHB7RP(13, 1);
  GWF2DRN7RP(14, 1);
  // Conductances of the fixed-head cell's faces: 3 along the column, 5 vertically.
  gb::CONDROW.fill(2.0f);
  gb::CONDCOL.fill(3.0f);
  gb::CONDVERT.fill(5.0f);
  heads(8.0, 0.5, 10.0);
  const std::size_t m1 = grid.mark();
  observe(1);
  const std::string step1 = grid.listing_since(m1);
  heads(10.0, 10.0, 10.0);
  gb::HNEW(3, 1, 1) = 6.0;
  gb::HNEW(3, 2, 2) = 6.0;
  const std::size_t m2 = grid.mark();
  observe(2);
  const std::string step2 = grid.listing_since(m2);
  // River cell 1 (stage 9, conductance 20, bottom 7.5): 20 then -20; river cell 2 (stage 4,
  // conductance 10, bottom 1): its head 0.5 is below the bottom, so 10 x (4 - 1) = 30, then -60.
  const auto& r = flowobs[obs_module::RIV_OBS];
  EXPECT_FLOAT_EQ(r.SIM(1), 20.0f + 0.5f * 30.0f);                       // moved to the end of step 1
  EXPECT_FLOAT_EQ(r.SIM(2), 0.5f * (20.0f + 15.0f) + 0.5f * (-20.0f - 30.0f));  // half and half
  EXPECT_FLOAT_EQ(r.SIM(3), -20.0f);                                     // all of step 2, factor 1
  // General head 7 with conductance 4: -4 then -12, half each.
  EXPECT_FLOAT_EQ(flowobs[obs_module::GHB_OBS].SIM(1), -8.0f);
  // Drain at 9 with conductance 3: nothing at head 8, then -3; half of it.
  EXPECT_FLOAT_EQ(flowobs[obs_module::DRN_OBS].SIM(1), -1.5f);
  // Fixed head 10 against 8 (then 6) above (conductance 3) and below (5): 16, then 32.
  EXPECT_FLOAT_EQ(flowobs[obs_module::CHD_OBS].SIM(1), 24.0f);
  EXPECT_TRUE(has_exact_lines(step1, {"", " HEADS AT RIVER CELLS ARE BELOW THE BOTTOM OF THE RIVER BED AT THE CELLS LISTED",
                                      " BELOW.  THESE CONDITIONS DIMINISH THE IMPACT OF THE OBSERVATION ON ESTIMATES OF",
                                      " ALL PARAMETERS EXCEPT THOSE THAT CONTROL THE HYDRAULIC CONDUCTIVITY OF THE",
                                      " RIVER BED.  (SEE TEXT FOR MORE INFORMATION).", "",
                                      " OBS#      1, ID R1          , TIME STEP     1", "    LAYER   ROW  COLUMN",
                                      "      2      2      1",
                                      "      1 OF THE      2 CELLS USED TO SIMULATE THE GAIN OR LOSS ARE",
                                      "                      AFFECTED.", "",
                                      " OBS#      2, ID R2          , TIME STEP     1", "    LAYER   ROW  COLUMN",
                                      "      2      2      1"}))
      << step1;
  EXPECT_TRUE(has_exact_lines(step1, {" HEADS AT DRAIN CELLS ARE BELOW THE BOTTOM OF THE DRAIN BED AT THE CELLS LISTED"}));
  EXPECT_EQ(step2.find("HEADS AT"), std::string::npos) << step2;

  const std::size_t m = grid.mark();
  OBS2RIV7OUTPUT(1);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m),
                              {" ", " RIVER FLOW OBSERVATIONS", " OBSERVATION       OBSERVED           SIMULATED",
                               "   NAME              VALUE              VALUE             DIFFERENCE",
                               " " + std::string(68, '-'),
                               " R1             -5.0000000000        35.000000000       -40.000000000    ",
                               " R2             -6.0000000000       -7.5000000000        1.5000000000    ",
                               " R3              3.0000000000       -20.000000000        23.000000000    ", " ",
                               " SUM OF SQUARED DIFFERENCE:    2.13125E+03"}))
      << grid.listing_since(m);
  EXPECT_EQ(grid.get("rvob.out"),
            "   3.50000000000E+01  -5.00000000000E+00  R1          \n"
            "  -7.50000000000E+00  -6.00000000000E+00  R2          \n"
            "  -2.00000000000E+01   3.00000000000E+00  R3          \n");
}

TEST(FlowObservations, StepStops) {
  // A due observation's cell missing from the river list.
  {
    Grid grid;
    grid.package("RIV", 12, "riv.txt", "1 0\n1\n1 1 1 9.0 20.0 7.5\n");
    grid.package("RVOB", 20, "rvob.txt", "1 2 1 0\n1.0\n1 2\nR1 1 1.0 1.0\n1 1 1 1.0\n2 1 1 1.0\n");
    grid.setup();
    GWF2RIV7RP(12, 1);
    gb::HNEW.fill(8.0);
    OBS2BAS7SE(0, 1);
    EXPECT_EQ(stop_status([] { OBS2RIV7SE(1); }), 1);
    EXPECT_TRUE(has_exact_lines(grid.listing(),
                                {" CELL      2 OF RIVER OBSERVATION CELL GROUP    1",
                                 " NOT FOUND IN CELLS LISTED FOR RIVER PACKAGE", " OBSERVATION NAME:R1          ",
                                 " CELL LAYER, ROW, AND COLUMN:       2       1       1",
                                 "  -- STOP EXECUTION (OBS2RIV7SE)"}))
        << grid.listing();
  }
  // A fixed-head observation on an active cell.
  {
    Grid grid;
    grid.package("CHOB", 23, "chob.txt", "1 1 1 0\n1.0\n1 1\nC1 1 1.0 1.0\n1 1 2 1.0\n");
    grid.setup();
    OBS2BAS7SE(0, 1);
    EXPECT_EQ(stop_status([] { OBS2CHD7SE(1, 1); }), 1);
    EXPECT_TRUE(has_exact_lines(grid.listing(),
                                {"", " *** ERROR: CONSTANT-HEAD FLOW OBSERVATION SPECIFIED FOR CELL (  1,    1,    2),",
                                 "            BUT THIS CELL IS NOT CONSTANT-HEAD IN STRESS PERIOD    1",
                                 "            -- STOP EXECUTION (OBS2CHD7SE)"}))
        << grid.listing();
  }
}

TEST(FlowObservations, InputErrorsStop) {
  struct Case {
    const char* what;
    const char* key;
    bool with_package;
    std::string input;
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"river package missing", "RVOB", false, "1 1 1 0\n", {"", " RIVER PACKAGE OF GWF IS NOT OPEN"}},
      {"drain package missing", "DROB", false, "1 1 1 0\n", {"", " DRAIN PACKAGE OF GWF IS NOT OPEN"}},
      {"no observation", "GBOB", true, "1 1 0 0\n", {"  NUMBER OF OBSERVATIONS LESS THAN OR EQUAL TO 0"}},
      {"no fixed-head observation", "CHOB", false, "1 1 0 0\n", {"  NQTCH LESS THAN OR EQUAL TO 0"}},
      {"cells outside the grid", "RVOB", true, "1 2 1 0\n1.0\n1 2\nR1 1 1.0 1.0\n1 3 1 1.0\n1 1 4 1.0\n",
       {"", " ROW OR COLUMN NUMBER INVALID -- STOP EXECUTION (OBS2RIV7AR)", "", "          1.    1.     4.     1.00", "",
        " ROW OR COLUMN NUMBER INVALID -- STOP EXECUTION (OBS2RIV7AR)", "", "",
        " ERROR: SEARCH ABOVE FOR ERROR MESSAGE(S)", " -- STOP EXECUTION (OBS2RIV7)"}},
      {"fixed-head layer outside the grid", "CHOB", false, "1 1 1 0\n1.0\n1 1\nC1 1 1.0 1.0\n3 1 1 1.0\n",
       {"", " ROW OR COLUMN NUMBER INVALID -- STOP EXECUTION (OBS2CHD7AR)", "", "",
        " ERROR:  SEE ABOVE FOR ERROR MESSAGE AND \"STOP EXECUTION\" (OBS2CHD7AR)"}},
  };
  for (const auto& c : cases) {
    Grid grid;
    if (c.with_package) {
      grid.package("RIV", 12, "riv.txt", "1 0\n");
      grid.package("GHB", 13, "ghb.txt", "1 0\n");
    }
    grid.package(c.key, 20, "obs.txt", c.input);
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << c.what;
    EXPECT_TRUE(has_exact_lines(grid.listing(), c.message)) << c.what << "\n" << grid.listing();
  }
  // Groups that take more observations or cells than declared, or fewer, stop naming the line.
  const std::vector<std::pair<std::string, std::string>> sums = {
      {"1 1 1 0\n1.0\n2 1\nR1 1 1.0 1.0\nR2 1 1.0 1.0\n1 1 1 1.0\n", "GROUP 1 TAKES THE OBSERVATIONS BEYOND THE DECLARED 1"},
      {"1 1 1 0\n1.0\n1 2\nR1 1 1.0 1.0\n1 1 1 1.0\n1 1 1 1.0\n", "GROUP 1 TAKES THE CELLS BEYOND THE DECLARED 1"},
      {"1 2 2 0\n1.0\n1 1\nR1 1 1.0 1.0\n1 1 1 1.0\n\n\n", "THE GROUPS HOLD 1 OBSERVATIONS AND 1 CELLS, NOT THE DECLARED 2 AND 2"},
  };
  for (const auto& [input, text] : sums) {
    Grid grid;
    grid.package("RIV", 12, "riv.txt", "1 0\n");
    grid.package("RVOB", 20, "obs.txt", input);
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << text;
    EXPECT_NE(grid.listing().find("KARSTEL INPUT ERROR: " + text + " IN FILE \"obs.txt\""), std::string::npos)
        << grid.listing();
  }
}

TEST(FlowObservations, FixedHeadCellFlowFaces) {
  Grid grid;
  grid.setup();
  gb::CONDROW.fill(2.0f);
  gb::CONDCOL.fill(3.0f);
  gb::CONDVERT.fill(5.0f);
  gb::LAYTRANHD.fill(0);
  gb::HNEW.fill(4.0);
  gb::HNEW(3, 2, 1) = 6.0;  // the fixed-head cell
  // Neighbours: column 2 is no-flow, row 1 active, layer 2 active.
  EXPECT_DOUBLE_EQ(OBS2CHD7CELLFLOW(3, 2, 1), 3.0 * 2.0 + 5.0 * 2.0);
  // A fixed-head neighbour counts only with flows between fixed heads on.
  gb::IBOUND(3, 1, 1) = -1;
  EXPECT_DOUBLE_EQ(OBS2CHD7CELLFLOW(3, 2, 1), 5.0 * 2.0);
  gb::ICHTOCH = 1;
  EXPECT_DOUBLE_EQ(OBS2CHD7CELLFLOW(3, 2, 1), 3.0 * 2.0 + 5.0 * 2.0);
  gb::ICHTOCH = 0;
  gb::IBOUND(3, 1, 1) = 1;
  // A convertible layer below whose head lies under its cell top (5): the top takes its place.
  gb::LAYTRANHD(2) = 1;
  gb::HNEW(3, 2, 2) = 3.0;
  EXPECT_DOUBLE_EQ(OBS2CHD7CELLFLOW(3, 2, 1), 3.0 * 2.0 + 5.0 * 1.0);
  // Seen from below: the fixed-head cell in the convertible layer 2 with its head under its top.
  gb::IBOUND(3, 2, 1) = 1;
  gb::IBOUND(3, 2, 2) = -1;
  gb::HNEW(3, 2, 1) = 9.0;
  EXPECT_DOUBLE_EQ(OBS2CHD7CELLFLOW(3, 2, 2), 2.0 * (3.0 - 4.0) + 3.0 * (3.0 - 4.0) + 5.0 * (5.0 - 9.0));
}

// An observation file is written as text at the end of the run: its save unit must be a text
// data file of the name file, checked at set-up (unit 40 is binary, 41 text).
TEST(FlowObservations, SaveUnitsAreTextDataFiles) {
  struct Case {
    const char* key;
    const char* input;  // with the save unit as %d
  };
  const std::vector<Case> cases = {
      {"HOB", "1 0 0 %d -999.0\n1.0\nW1 1 1 1 1 0.5 0 0 1.0\n"},
      {"RVOB", "1 1 1 %d\n1.0\n1 1\nR1 1 1.0 1.0\n1 1 1 1.0\n"},
      {"CHOB", "1 1 1 %d\n1.0\n1 1\nC1 1 1.0 1.0\n1 2 3 1.0\n"},
  };
  for (const auto& c : cases)
    for (int unit : {40, 41}) {
      Grid grid;
      grid.package("RIV", 12, "riv.txt", "1 0\n");
      char input[200];
      std::snprintf(input, sizeof input, c.input, unit);
      grid.package(c.key, 20, "obs.txt", input);
      const int status = stop_status([&] { grid.setup(); });
      if (unit == 41) {
        EXPECT_EQ(status, -1) << c.key << "\n" << grid.listing();
        continue;
      }
      EXPECT_EQ(status, 1) << c.key;
      EXPECT_NE(grid.listing().find("KARSTEL INPUT ERROR: SAVE UNIT 40 IS NOT A DATA FILE OF THE NAME FILE IN FILE "
                                    "\"obs.txt\""),
                std::string::npos)
          << c.key << "\n" << grid.listing();
    }
}
