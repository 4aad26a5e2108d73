// Set-up of the flow packages: one flow package per name file, the upstream-weighting package
// only with the Newton solver, and the cell-by-cell unit a binary file of the name file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
using test_support::has_lines;

TEST(FlowSetup, OneFlowPackageAndUpwOnlyWithTheNewtonSolver) {
  struct Case {
    std::string extra;  // name-file lines added to the fixture's (which lists LPF)
    std::string text;
  };
  const std::vector<Case> cases = {
      {"BCF6 12 lpf.txt\n",
       "THE NAME FILE LISTS MORE THAN ONE FLOW PACKAGE (BCF6, LPF); A MODEL USES ONE OF BCF6, LPF, UPW, HUF2"},
      {"UPW 12 lpf.txt\nHUF2 13 dis.txt\n",
       "THE NAME FILE LISTS MORE THAN ONE FLOW PACKAGE (LPF, UPW, HUF2); A MODEL USES ONE OF BCF6, LPF, UPW, HUF2"},
  };
  for (const Case& c : cases) {
    FlowRun run;
    run.put("karstel.nam", run.get("karstel.nam") + c.extra);
    EXPECT_EQ(run.setup(), 1) << c.extra;
    EXPECT_TRUE(has_lines(run.listing(), {"", " " + c.text})) << run.listing();
  }
  FlowRun run;
  run.replace("karstel.nam", "LPF   11  lpf.txt", "UPW   11  lpf.txt");
  EXPECT_EQ(run.setup(), 1);
  EXPECT_TRUE(has_lines(run.listing(), {" THE UPW PACKAGE NEEDS THE ZKR SOLVER, WHICH THE NAME FILE DOES NOT LIST"}));
}

// A positive cell-by-cell unit must be a binary output file that the name file opened.
TEST(FlowSetup, CellByCellUnitMustBeABinaryFileOfTheNameFile) {
  struct Case {
    const char* unit;
    const char* saved_line;
    const char* stop_line;
  };
  const std::vector<Case> cases = {
      // the listing file
      {"7", " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT    7",
       " CELL-BY-CELL FLOW UNIT     7 OF THE LPF PACKAGE IS NOT A BINARY FILE OPENED BY THE NAME FILE"},
      // the basic-package file: text, read only
      {"8", " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT    8",
       " CELL-BY-CELL FLOW UNIT     8 OF THE LPF PACKAGE IS NOT A BINARY FILE OPENED BY THE NAME FILE"},
      // nothing open on the unit
      {"99", " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT   99",
       " CELL-BY-CELL FLOW UNIT    99 OF THE LPF PACKAGE IS NOT A BINARY FILE OPENED BY THE NAME FILE"},
  };
  for (const Case& c : cases) {
    FlowRun run;
    run.replace("lpf.txt", "40 -1.0E30 0", std::string(c.unit) + " -1.0E30 0");
    EXPECT_EQ(run.setup(), 1) << c.unit;
    EXPECT_TRUE(has_lines(run.listing(), {c.saved_line, "", c.stop_line,
                                          " (DATA(BINARY) LINE OF THE NAME FILE) -- STOP EXECUTION"}))
        << run.listing();
  }
  FlowRun run;  // the fixture's unit 40 is a binary file of the name file
  EXPECT_EQ(run.setup(), -1);
}
