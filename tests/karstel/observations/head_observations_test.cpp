// Head observations: input echo and checks, equivalents interpolated in space and time, layer
// proportions, head-change series, dry cells and the final table and file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/observations/obs2bas7.h"
#include "karstel/observations/obs_module.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
using obs_module::hob;

namespace {

// The boundary test grid: 3 columns (100 wide), 2 rows (50 and 60 wide), 2 layers; layer 1 row 2
// holds a no-flow cell (column 2) and a fixed-head cell (column 3); periods of 1 step (1 day) and
// 2 steps (1 day each).
void add_hob(Grid& grid, const std::string& text) {
  // Both edits must come before grid.setup(), which reads the input. Unit 30 is the one the tests
  // later pass to OBS2BAS7SE and OBS2BAS7OUTPUT.
  grid.package("HOB", 30, "hob.txt", text);
  // The name file is read back and written whole with one line added, so the lines already in it
  // stay. Unit 31 has to match the fourth number of the input's first data line, or the results
  // would not land in hob.out.
  grid.put("karstel.nam", grid.get("karstel.nam") + "DATA 31 hob.out REPLACE\n");
}

// A planar head field A + column + 2 x row + 4 x layer.
void plane_heads(double A) {
  // The loops fill the no-flow cell too, so a head taken from it by mistake would still lie on the
  // plane; only a check of the weights can notice that. With A = 10, cell (1, 1, 1) gets 10 + 1 +
  // 2 + 4 = 17.
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) gb::HNEW(j, i, k) = A + j + 2.0 * i + 4.0 * k;
}

// A record holds name, layer, row, column, period, time offset, row and column offsets and
// observed value. A negative layer is a count of layers, with pairs of layer and proportion on the
// next line. A negative period is a count of times, listed after a line with ITT. SER itself takes
// no place among the seven observations; S1, S2 and S3 do.
const char* HOB_INPUT =
    "# head observations of the tests\n"
    "7 1 2 31 -999.0\n"
    "1.0\n"
    "W1 1 1 1 2 0.25 0.0 0.0 12.0\n"
    "ML -2 1 1 2 1.0 0.0 0.0 7.5\n"
    "1 0.6 2 0.4\n"
    "SER 2 1 3 -3 0.0 0.0 0.0 0.0\n"
    "2\n"
    "S1 1 0.5 10.0\n"
    "S2 2 1.0 9.5\n"
    "S3 2 2.0 9.0\n"
    "DRY 1 2 2 1 1.0 0 0 5.0\n"
    "Q 1 1 2 2 0.5 0.25 0.25 4.0\n";

}  // namespace

// With ITT = 2 the later observed values of a series become changes from its first: S2 is echoed
// as 9.5 - 10.0 = -0.5 and S3 as 9.0 - 10.0 = -1.0. Number 3 appears twice because the SER line
// shows the number that its first time, S1, then takes.
TEST(HeadObservations, InputEchoAndSummary) {
  Grid grid;
  add_hob(grid, HOB_INPUT);
  grid.setup();
  EXPECT_EQ(obs_module::OBS_STEP_COUNTER, 0);
  const std::string lst = grid.listing();
  EXPECT_TRUE(has_exact_lines(
      lst, {"", " OBS2BAS7 -- HEAD OBSERVATIONS, VERSION 2.0, 2/28/2006", " INPUT READ FROM UNIT   30",
            " # head observations of the tests", "", " NUMBER OF HEADS....................................:    7",
            "   NUMBER OF MULTILAYER HEADS.......................:    1",
            "   MAXIMUM NUMBER OF LAYERS FOR MULTILAYER HEADS....:    2",
            " HEAD OBSERVATIONS WILL BE SAVED ON UNIT............:   31",
            " SIMULATED EQUIVALENT HEAD AT DRY CELLS WILL BE:   -999.000    ", "",
            " OBSERVED HEAD DATA -- TIME OFFSETS ARE MULTIPLIED BY:   1.0000    ", "", "                    REFER.",
            "       OBSERVATION  STRESS    TIME", "  OBS#    NAME      PERIOD   OFFSET    OBSERVATION",
            "     1 W1               2   0.2500       12.00    ",
            "     2 ML               2    1.000       7.500    ",
            "     MULTIPLE LAYERS AND PROPORTIONS :    1, 0.60       2, 0.40   ",
            "     3 SER             -3    0.000       0.000    ", "  TRANSIENT DATA AT THIS LOCATION, ITT =   2",
            "     3 S1               1   0.5000       10.00    ", "     4 S2               2    1.000     -0.5000    ",
            "     5 S3               2    2.000      -1.000    ", " "}))
      << lst;
  // The reference column holds 3, the number of S1, for S2 and S3, and 0 where the value is a
  // plain head. ML keeps its layer count of -2 in the layer column.
  EXPECT_TRUE(has_exact_lines(lst, {"",
                                    "                                                     HEAD CHANGE",
                                    "                                                      REFERENCE",
                                    "        OBSERVATION                   ROW     COL    OBSERVATION",
                                    "  OBS#     NAME       LAY  ROW  COL  OFFSET  OFFSET   (IF > 0)",
                                    "     1  W1              1    1    1   0.000   0.000        0",
                                    "     2  ML             -2    1    1   0.000   0.000        0",
                                    "     3  S1              2    1    3   0.000   0.000        0",
                                    "     4  S2              2    1    3   0.000   0.000        3",
                                    "     5  S3              2    1    3   0.000   0.000        3",
                                    "     6  DRY             1    2    2   0.000   0.000        0",
                                    "     7  Q               1    1    2   0.250   0.250        0"}))
      << lst;
}

// Feeds three step-end head fields in turn to OBS2BAS7SE and then has OBS2BAS7OUTPUT print and
// save the results. Period 2 begins at day 1, so W1's offset of 0.25 means day 1.25 and needs the
// fields of both step 1 and step 2.
TEST(HeadObservations, EquivalentsInSpaceAndTime) {
  Grid grid;
  add_hob(grid, HOB_INPUT);
  grid.setup();
  // Q's row neighbour is the no-flow cell: at its first due step the weights move to the
  // triangle of its own, column and diagonal cells.
  std::vector<double> A = {10.0, 20.0, 40.0};
  std::size_t mark = 0;
  for (int step = 1; step <= 3; ++step) {
    // The field stands for the solution at the end of the step, so it must be in place before the
    // call.
    plane_heads(A[static_cast<std::size_t>(step - 1)]);
    // Marked before the call of step 2, so the later search covers steps 2 and 3 but not the
    // message that step 1 is expected to give.
    if (step == 2) mark = grid.mark();
    OBS2BAS7SE(30, 1);
    if (step == 1) {
      EXPECT_TRUE(has_exact_lines(grid.listing(), {"", " HEAD OBS#    6, ID DRY          IS DRY -- OMIT (OBS2BAS7SE)"}));
      EXPECT_TRUE(has_exact_lines(grid.listing(),
                                  {"", " INTERPOLATION FOR HEAD OBS#    7, ID Q            CHANGED BECAUSE AT LEAST ONE",
                                   " NEIGHBORING CELL REQUIRED FOR INTERPOLATION IS DRY OR INACTIVE (OBS2BAS7SE)"}));
    }
  }
  // The message is not repeated once the weights avoid the inactive cell.
  EXPECT_EQ(grid.listing_since(mark).find("INTERPOLATION FOR"), std::string::npos);
  EXPECT_EQ(obs_module::OBS_STEP_COUNTER, 3);
  // The same formula as plane_heads, with column, row and layer in the order of HNEW: own(2, 3, 1,
  // 2) = 20 + 3 + 2 + 8 = 33.
  auto own = [&](int step, int j, int i, int k) { return A[static_cast<std::size_t>(step - 1)] + j + 2.0 * i + 4.0 * k; };
  // W1: a quarter of the way from the end of step 1 to the end of step 2.
  EXPECT_FLOAT_EQ(hob.H(1), static_cast<float>(own(1, 1, 1, 1) + 0.25 * (own(2, 1, 1, 1) - own(1, 1, 1, 1))));
  // ML: 0.6 of layer 1 and 0.4 of layer 2 at the end of step 2.
  EXPECT_FLOAT_EQ(hob.H(2), static_cast<float>(0.6 * own(2, 1, 1, 1) + 0.4 * own(2, 1, 1, 2)));
  // The series: a head in the first step (the step's end, whatever the fraction), then changes.
  EXPECT_FLOAT_EQ(hob.H(3), static_cast<float>(own(1, 3, 1, 2)));
  // Changes are taken from the first head, not from the one before: 33 - 23 = 10 for S2 and 53 -
  // 23 = 30 for S3. Both heads are rounded to float before the subtraction, as rounding only the
  // difference could end in another last digit.
  EXPECT_FLOAT_EQ(hob.H(4), static_cast<float>(own(2, 3, 1, 2)) - static_cast<float>(own(1, 3, 1, 2)));
  EXPECT_FLOAT_EQ(hob.H(5), static_cast<float>(own(3, 3, 1, 2)) - static_cast<float>(own(1, 3, 1, 2)));
  EXPECT_EQ(hob.IHOBWET(6), -1);
  // Q at the point 25 along the row and 12.5 toward row 2 (row centres 55 apart), half way
  // through step 2: the plane is reproduced by the triangle.
  auto q_at = [&](int step) {
    // 2.25 is column 2 plus a quarter of a cell, and 12.5 / 55 is about 0.227 of a row step. Step
    // 1 gives 10 + 2.25 + 2.4545 + 4 = 18.7045, step 2 gives 28.7045, and half way lies 23.7045.
    return A[static_cast<std::size_t>(step - 1)] + 2.25 + 2.0 * (1.0 + 12.5 / 55.0) + 4.0;
  };
  EXPECT_NEAR(hob.H(7), q_at(1) + 0.5 * (q_at(2) - q_at(1)), 1e-4);
  // A four-cell interpolation would reproduce the plane as well, so the head alone does not prove
  // that the triangle was used. Its weights follow from the offsets: 1 - 0.25 = 0.75 for the own
  // cell, 0.25 - 0.2273 = 0.0227 for the column neighbour and 0.2273 for the diagonal, with
  // nothing left for the no-flow cell.
  EXPECT_NEAR(hob.RINT(1, 7) + hob.RINT(2, 7) + hob.RINT(4, 7), 1.0, 1e-6);
  EXPECT_EQ(hob.RINT(3, 7), 0.0f);

  const std::size_t m = grid.mark();
  OBS2BAS7OUTPUT(30, 1);
  const std::string out = grid.listing_since(m);
  EXPECT_TRUE(has_exact_lines(out, {" ", " HEAD AND DRAWDOWN OBSERVATIONS",
                                    " OBSERVATION       OBSERVED           SIMULATED",
                                    "   NAME              VALUE              VALUE             DIFFERENCE",
                                    " " + std::string(68, '-')}))
      << out;
  EXPECT_TRUE(has_exact_lines(out, {" DRY             5.0000000000       -999.00000000    "})) << out;
  EXPECT_NE(out.find(" SUM OF SQUARED DIFFERENCE:"), std::string::npos);
  const auto file = test_support::lines_of(grid.get("hob.out"));
  // One header line and seven observations. The header takes index 0, so an index equals the
  // observation number and file[6] is DRY.
  ASSERT_EQ(file.size(), 8u);
  EXPECT_EQ(file[0], "\"SIMULATED EQUIVALENT\"   \"OBSERVED VALUE\"    \"OBSERVATION NAME\"");
  EXPECT_EQ(file[6], "  -9.99000000000E+02   5.00000000000E+00  DRY         ");
}

// LATE is due at day 1 + 1.5 = 2.5, between the ends of steps 2 and 3, but only two steps are fed.
// The output must flag it instead of showing a half-finished head, and must keep it out of the sum
// of squares, which stays 0.
TEST(HeadObservations, UnreachedObservationsAreFlagged) {
  Grid grid;
  add_hob(grid, "1 0 0 31 -1.0\n1.0\nLATE 1 1 1 2 1.5 0 0 3.0\n");
  grid.setup();
  plane_heads(0.0);
  OBS2BAS7SE(30, 1);
  OBS2BAS7SE(30, 1);
  const std::size_t m = grid.mark();
  OBS2BAS7OUTPUT(30, 1);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m),
                              {" LATE            3.0000000000       NOT REACHED BY THE RUN", " ",
                               " SUM OF SQUARED DIFFERENCE:    0.00000E+00"}))
      << grid.listing_since(m);
  EXPECT_EQ(test_support::lines_of(grid.get("hob.out")).at(1), "         NOT REACHED   3.00000000000E+00  LATE        ");
}

TEST(HeadObservations, InputErrorsStop) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> message;
  };
  // NH, MOBS and MAXM are the first three numbers of each input. The bad cells (row 3 of 2, layer
  // 3 of 2, column 4 of 3) are all reported before the stop, so one run shows every one. The
  // proportions add up to 0.97, and a multilayer series of two times counts twice toward MOBS.
  const std::vector<Case> cases = {
      {"MAXM of 1", "1 0 1 0 0.0\n", {"", " MAXM CAN NOT EQUAL 1 -- STOP EXECUTION"}},
      {"no observation", "0 0 0 0 0.0\n", {"   MAXIMUM NUMBER OF LAYERS FOR MULTILAYER HEADS....:    0", "  NH LESS THAN OR EQUAL TO 0"}},
      {"cells outside the grid",
       "3 0 0 0 0.0\n1.0\nA 1 3 1 1 0.5 0 0 1\nB 3 1 1 1 0.5 0 0 1\nC 1 1 4 1 0.5 0 0 1\n",
       {" FOR OBS    1 ROW OR COLUMN NUMBER INVALID -- STOP EXECUTION (OBS2BAS7HRP)", "",
        "     2 B                1   0.5000       1.000    ",
        " FOR OBS     2 LAYER INVALID -- STOP EXECUTION (OBS2BAS7AR)", "",
        "     3 C                1   0.5000       1.000    ",
        " FOR OBS    3 ROW OR COLUMN NUMBER INVALID -- STOP EXECUTION (OBS2BAS7HRP)", "", ""}},
      {"proportions", "1 1 2 0 0.0\n1.0\nA -2 1 1 1 0.5 0 0 1\n1 0.5 2 0.47\n",
       {"", " FOR OBS    1 MULTILAYER PROPORTIONS DO NOT SUM TO 1.0 -- STOP EXECUTION (OBS2BAS7AR)", ""}},
      {"more multilayer observations than MOBS", "2 1 2 0 0.0\n1.0\nA -2 1 1 1 0.5 0 0 1\n1 0.5 2 0.5\nB -2 1 1 1 0.5 0 0 1\n",
       {"", " NUMBER OF MULTILAYER OBSERVATIONS EXCEEDS MOBS -- STOP EXECUTION (OBS2BAS7AR)", ""}},
      {"a multilayer series beyond MOBS", "2 1 2 0 0.0\n1.0\nA -2 1 1 -2 0 0 0 1\n1 0.5 2 0.5\n1\nA1 1 0.5 1\nA2 1 0.7 1\n",
       {"", " NUMBER OF MULTILAYER OBSERVATIONS EXCEEDS MOBS -- STOP EXECUTION (OBS2BAS7AR)", ""}},
      {"more layers than MAXM", "1 1 2 0 0.0\n1.0\nA -3 1 1 1 0.5 0 0 1\n",
       {"", " ERROR: VALUE ENTERED FOR MAXM IN HOB FILE IS SMALLER THAN THE MAXIMUM NUMBER",
        " OF LAYERS IN A MULTILAYER HEAD OBSERVATION, WHICH IS   3 -- INCREASE MAXM."}},
      {"ITT", "2 0 0 0 0.0\n1.0\nA 1 1 1 -2 0 0 0 1\n3\n",
       {"  TRANSIENT DATA AT THIS LOCATION, ITT =   3", " FOR OBS    1 ITT MUST = 1 OR 2 -- STOP EXECUTION (OBS2BAS7HRP)", ""}},
      {"series beyond NH", "2 0 0 0 0.0\n1.0\nA 1 1 1 -3 0 0 0 1\n1\nA1 1 0.5 1\nA2 1 0.7 1\nA3 1 0.9 1\n",
       {" ", " ABORTING BECAUSE THERE ARE MORE HEAD OBSERVATIONS THAN SPECIFIED BY NH"}},
  };
  for (const auto& c : cases) {
    // A new grid for each case keeps the listing to that case's own messages.
    Grid grid;
    add_hob(grid, c.input);
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << c.what;
    EXPECT_TRUE(has_exact_lines(grid.listing(), c.message)) << c.what << "\n" << grid.listing();
  }
  // A record that ends before its numbers stops naming the file and line.
  Grid grid;
  // The record gives a layer and a row, then the file ends where the column should follow.
  add_hob(grid, "1 0 0 0 0.0\n1.0\nA 1 1\n");
  EXPECT_EQ(stop_status([&] { grid.setup(); }), 1);
  EXPECT_NE(grid.listing().find("KARSTEL INPUT ERROR: END OF FILE WHILE READING A HEAD-OBSERVATION RECORD"),
            std::string::npos)
      << grid.listing();
  EXPECT_NE(grid.listing().find("IN FILE \"hob.txt\" (UNIT 30, LINE"), std::string::npos);
}

// Without the package the unit is 0 and nothing is echoed, yet each call must still count its
// step.
TEST(HeadObservations, CounterRisesWithoutObservations) {
  Grid grid;
  grid.setup();
  EXPECT_EQ(grid.listing().find("OBS2BAS7"), std::string::npos);
  for (int s = 1; s <= 3; ++s) OBS2BAS7SE(0, 1);
  EXPECT_EQ(obs_module::OBS_STEP_COUNTER, 3);
}
