// Lake package set-up and stress-period input: the solution settings and their defaults, the
// package switched off without lakes, and the bad inputs that stop the run naming the lake file
// (or the file it names) and the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/lak/gwf2lak7.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace lk = lak_lake_state;
namespace ut = karstel_unit_table;

namespace {

// The lake records of a stress period are read by the first daily step and not by the set-up, so a
// bad one shows up here: -1 means the day ran through, a positive status that the run stopped.
int first_day() { return test_support::stop_status([] { qlnk_karstel_step(); }); }

}  // namespace

// Item 2 of a steady-state run (THETA, NSSITR, SSCNCR and, after a negative THETA, the lakebed
// depth) and of a transient run (THETA alone).
TEST(LakeSetup, SolutionSettingsAndDefaults) {
  struct Case {
    const char* fixture;
    const char* item2;
    float theta;
    int nssitr;
    float sscncr, depth;
    const char* listing;
  };
  // A zero NSSITR or SSCNCR takes the default, 100 iterations or 1.0E-5. THETA is clipped, 0.4 to
  // 0 and 1.3 to 1, and the listing shows the clipped value. A negative THETA is stored without
  // its sign and makes the reader look for the depth too; the slash ends that record early, so the
  // depth stays 0. The steady-state notice leaves the stored 0.7 as it is.
  const std::vector<Case> cases = {
      {"lak_basin", "1.0 50 1.0E-6", 1.0f, 50, 1.0e-6f, 0.0f, " MAXIMUM NUMBER OF STEADY-STATE ITERATIONS (NSSITR) =    50"},
      {"lak_basin", "0.7 0 0.0", 0.7f, 100, 1.0e-5f, 0.0f, " SPECIFIED THETA OF  0.700 WILL BE AUTOMATICALLY CHANGED TO 1.0 FOR ALL STEADY STATE STRESS PERIODS."},
      {"lak_basin", "0.4 10 0.001", 0.0f, 10, 0.001f, 0.0f, " CLOSURE CRITERIA FOR STEADY-STATE LAKE STAGE (SSCNCR) = 1.000000E-03"},
      {"lak_basin", "1.3 10 0.001", 1.0f, 10, 0.001f, 0.0f, " SPECIFIED THETA OF  1.000 WILL BE AUTOMATICALLY CHANGED TO 1.0 FOR ALL STEADY STATE STRESS PERIODS."},
      {"lak_basin", "-0.8 20 0.001 0.5", 0.8f, 20, 0.001f, 0.5f, " MAXIMUM NUMBER OF STEADY-STATE ITERATIONS (NSSITR) =    20"},
      {"lak_basin", "-0.8 0 0.001 /", 0.8f, 100, 0.001f, 0.0f, " MAXIMUM NUMBER OF STEADY-STATE ITERATIONS (NSSITR) =   100"},
      {"lak_rain", "0.6", 0.6f, 100, 1.0e-5f, 0.0f, " THETA =  0.600"},
  };
  for (const Case& c : cases) {
    FlowRun run(c.fixture);
    // The text to replace has to be the fixture's own item 2, and the transient fixture holds
    // THETA alone.
    const std::string item2 = std::string(c.fixture) == "lak_rain" ? "1.0\n" : "1.0 50 1.0E-6\n";
    run.replace("lak.txt", item2, std::string(c.item2) + "\n");
    ASSERT_EQ(run.setup(), -1) << c.item2 << "\n" << run.listing();
    EXPECT_EQ(lk::NLAKES, 1);
    EXPECT_EQ(lk::MXLKND, 3);  // 3 x 1 x 2 cells / 2
    EXPECT_FLOAT_EQ(lk::THETA, c.theta) << c.item2;
    EXPECT_EQ(lk::NSSITR, c.nssitr) << c.item2;
    EXPECT_FLOAT_EQ(lk::SSCNCR, c.sscncr) << c.item2;
    EXPECT_FLOAT_EQ(lk::LKSURFDEP, c.depth) << c.item2;
    EXPECT_TRUE(test_support::has_lines(run.listing(), {c.listing})) << c.item2 << "\n" << run.listing();
  }
}

TEST(LakeSetup, NoLakesTurnsThePackageOff) {
  FlowRun run("lak_basin");
  run.replace("lak.txt", "1 40\n", "0 40\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_EQ(ut::unit(ut::Slot::LAK), 0);
  EXPECT_EQ(lk::NLAKES, 0);
  // The dimension stays at 1 with no lakes, so the arrays keep one zero element that can be read
  // at index 1.
  EXPECT_EQ(lk::NLAKDIM, 1);
  ASSERT_EQ(lk::STGCUR.size(), 1u);
  EXPECT_EQ(lk::STGCUR(1), 0.0);
  EXPECT_TRUE(test_support::has_lines(run.listing(), {"  NUMBER OF LAKES=0,  SO LAKE PACKAGE IS BEING TURNED OFF"}));
  // The first day must run through as well, with the lake file still in the folder but its slot at
  // zero.
  EXPECT_EQ(first_day(), -1);
}

// Input the package cannot use stops the run with a line naming the file and the line read last.
TEST(LakeSetup, BadInputStopsNamingFileAndLine) {
  // Each case edits the good lake file by one replacement, or by two when from2 is set. at_setup
  // tells which call must stop: the set-up for the items read once, the first day for the
  // stress-period records and the table units.
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* message;  // part of the listing's and the screen's input-error line
    bool at_setup;
    const char* from2 = nullptr;
    const char* to2 = nullptr;
  };
  const std::vector<Case> cases = {
      {"lake ID above NLAKES", "1 0 0\nCONSTANT 0\n", "2 0 0\nCONSTANT 0\n",
       "LAKE ID 2 AT COLUMN 1, ROW 1, LAYER 1 IS NOT A LAKE OF 1 TO NLAKES IN FILE \"lak.txt\"", false},
      {"sublake that does not exist", "CONSTANT 0.001\n0\n", "CONSTANT 0.001\n1\n1 2\n\n",
       "SYSTEM 1 NAMES LAKE 2, WHICH IS NOT A LAKE OF 1 TO NLAKES IN FILE \"lak.txt\" (UNIT 13, LINE 12)", false},
      {"unreadable lake count of a system", "CONSTANT 0.001\n0\n", "CONSTANT 0.001\n1\nX 1\n\n",
       "CANNOT READ THE LAKE COUNT OF SYSTEM 1", false},
      {"more systems than lakes", "CONSTANT 0.001\n0\n", "CONSTANT 0.001\n2\n",
       "NUMBER OF CONNECTED LAKE SYSTEMS 2 EXCEEDS NLAKES = 1 IN FILE \"lak.txt\"", false},
      {"negative lakebed depth", "1.0 50 1.0E-6\n", "-1.0 50 1.0E-6 -0.5\n",
       "IS NEGATIVE IN FILE \"lak.txt\" (UNIT 13, LINE 3)", true},
      {"negative NSSITR", "1.0 50 1.0E-6\n", "1.0 -5 1.0E-6\n", "NSSITR -5 IS NEGATIVE", true},
      {"budget unit that is the listing", "1 40\n", "1 7\n",
       "CELL-BY-CELL UNIT 7 OF THE LAKE PACKAGE IS NOT A BINARY FILE OPENED BY THE NAME FILE IN FILE \"lak.txt\"", true},
      {"table unit that is the listing", "1 40\n", "TABLEINPUT\n1 40\n",
       "TABLE UNIT 7 OF LAKE 1 IS NOT A DATA FILE OPENED BY THE NAME FILE IN FILE \"lak.txt\" (UNIT 13, LINE 5)", false,
       "16.0 10.0 30.0\n", "16.0 10.0 30.0 7\n"},
      {"table unit the name file did not open", "1 40\n", "TABLEINPUT\n1 40\n",
       "TABLE UNIT 31 OF LAKE 1 IS NOT A DATA FILE OPENED BY THE NAME FILE", false, "16.0 10.0 30.0\n",
       "16.0 10.0 30.0 31\n"},
      {"first period reusing a configuration", "1 0 0\nINTERNAL", "-1 0 0\nINTERNAL",
       "A NEGATIVE CONFIGURATION FLAG IN THE FIRST STRESS PERIOD", false},
  };
  for (const Case& c : cases) {
    FlowRun run("lak_basin");
    run.replace("lak.txt", c.from, c.to);
    if (c.from2 != nullptr) run.replace("lak.txt", c.from2, c.to2);
    int status = run.setup();
    if (!c.at_setup) {
      ASSERT_EQ(status, -1) << c.what << "\n" << run.listing();
      status = first_day();
    }
    EXPECT_GT(status, 0) << c.what;
    EXPECT_NE(run.listing().find(c.message), std::string::npos) << c.what << "\n" << run.listing();
  }
}

// A table read from a file must rise in stage and volume and have positive areas.
TEST(LakeSetup, TableFilesAreReadAndChecked) {
  // Rows rise by 0.1 in stage and 1000 in volume, which fits the constant area of 1.0E4; row 151
  // is stage 25 and volume 1.5E5. Row numbers start at 1, so bad_row 0 spoils nothing.
  auto table = [](int bad_row, int column) {
    std::string t;
    for (int r = 1; r <= 151; ++r) {
      double v[3] = {10.0 + 0.1 * (r - 1), 1.0e3 * (r - 1), 1.0e4};
      // Row 40 would be stage 13.9; less 1 it is 12.9, below row 39's 13.8. A zero volume falls
      // below row 39's 38000, and a zero area is not positive.
      if (r == bad_row) v[column] = column == 0 ? v[0] - 1.0 : 0.0;
      t += std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + "\n";
    }
    return t;
  };
  {
    FlowRun run("lak_basin");
    run.put("table.txt", table(0, 0));
    // Three edits are needed together: the name file opens unit 30, TABLEINPUT announces the
    // tables, and the fourth number of the stage line gives the lake its unit.
    run.put("karstel.nam", run.get("karstel.nam") + "DATA 30 table.txt\n");
    run.replace("lak.txt", "1 40\n", "TABLEINPUT\n1 40\n");
    run.replace("lak.txt", "16.0 10.0 30.0\n", "16.0 10.0 30.0 30\n");
    ASSERT_EQ(run.setup(), -1) << run.listing();
    ASSERT_EQ(first_day(), -1) << run.listing();
    EXPECT_EQ(lk::LKTABFLAG, 1);
    EXPECT_DOUBLE_EQ(lk::LKTABSTG(151, 1), 25.0);
    EXPECT_DOUBLE_EQ(lk::LKTABVOL(151, 1), 1.5e5);
    EXPECT_TRUE(test_support::has_lines(run.listing(), {"  Stage, volume and area relationship specified based on an external tabular input file"}));
  }
  const std::vector<std::pair<int, const char*>> bad = {
      {0, "STAGES OF THE TABLE OF LAKE 1 DO NOT INCREASE AT ROW 40"},
      {1, "VOLUMES OF THE TABLE OF LAKE 1 DO NOT INCREASE AT ROW 40"},
      {2, "AREA OF THE TABLE OF LAKE 1 IS NOT POSITIVE AT ROW 40 IN FILE \"table.txt\" (UNIT 30, LINE 40)"},
  };
  for (const auto& [column, message] : bad) {
    FlowRun run("lak_basin");
    run.put("table.txt", table(40, column));
    run.put("karstel.nam", run.get("karstel.nam") + "DATA 30 table.txt\n");
    run.replace("lak.txt", "1 40\n", "TABLEINPUT\n1 40\n");
    run.replace("lak.txt", "16.0 10.0 30.0\n", "16.0 10.0 30.0 30\n");
    // The table is read on the first day, so even a spoilt one gets past the set-up.
    ASSERT_EQ(run.setup(), -1) << run.listing();
    EXPECT_GT(first_day(), 0);
    EXPECT_NE(run.listing().find(message), std::string::npos) << message << "\n" << run.listing();
  }
}

// With a stream file and no lake file, the set-up creates only the zero stages and volumes that
// the stream package reads.
TEST(LakeSetup, StreamOnlyRunHasOneZeroLakeStage) {
  FlowRun run("lak_basin");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  // The set-up above filled the lake state from a run with a lake. That state has to go before the
  // direct call, or arrays expected to be unallocated at the end could still be there from the
  // first set-up.
  reset_lak_lake_state();
  GWF2LAK7AR(0, 44, 0, 0, 1, 1);
  EXPECT_EQ(lk::NLAKES, 0);
  EXPECT_EQ(lk::NLAKDIM, 1);
  EXPECT_EQ(lk::THETA, 0.0f);
  for (const auto* a : {&lk::STGCUR, &lk::STGSTART, &lk::STGITER, &lk::VOLSTART}) {
    ASSERT_EQ(a->size(), 1u);
    EXPECT_EQ((*a)(1), 0.0);
  }
  ASSERT_EQ(lk::LKVOL.size(), 1u);
  // These belong to the full lake set-up; finding them unallocated shows that the call made no
  // more than the stages and volumes.
  EXPECT_FALSE(lk::LKARR.allocated());
  EXPECT_FALSE(lk::STGINIT.allocated());
}
