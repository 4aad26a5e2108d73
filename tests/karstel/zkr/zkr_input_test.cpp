// Package input of the Newton solver: option sets, the echo, the linear-solver lines and the
// values that stop the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/karstel_support.h"
#include "karstel/solvers/gmres7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/solvers/xmd7.h"
#include "karstel/zkr/zkr_support.h"
#include "support/test_folder.h"

namespace {

namespace zb = zkr_solver_block;
using karstel_test::RunFolder;
using test_support::has_exact_lines;
using test_support::stop_status;

TEST(ZkrInput, ModerateWithContinueEchoesAndPresets) {
  RunFolder run;
  zkr_test::make_grid(3, 2, 1, 10.0, 10.0, 5.0, 1.0f, false);
  // The data line mixes commas with blanks and gives its options in lower case, while other tests
  // here use blanks alone and upper case, so both forms must be read. Its order is HEADCRIT 1.e-4,
  // FLOWTOL 10., MXITER 50, SMOOTHFRAC 1.e-5 and linear solver 1 (GMRES), then two flags and the
  // options. The call returns the outer iteration limit, 50.
  const int mxiter = zkr_test::setup_solver("# a comment\n1.e-4, 10., 50, 1.e-5, 1, 0, 1, moderate continue\n");
  EXPECT_EQ(mxiter, 50);
  EXPECT_EQ(zb::IOPTSET, 2);
  EXPECT_EQ(zb::ICONTINUE, 1);
  // Compared exactly, so the expected value must be the single-precision number widened to double:
  // 1.0e-4f and the double 1.0e-4 differ beyond about the eighth digit. The presets below follow
  // the same rule.
  EXPECT_EQ(zb::HEADCRIT, static_cast<double>(1.0e-4f));
  EXPECT_EQ(zb::DBDRED, static_cast<double>(0.9f));
  EXPECT_EQ(zb::MOMENTUM, static_cast<double>(0.1f));
  EXPECT_EQ(zb::IBTRK, 0);
  // The preset fills the backtrack limit although IBTRK is 0, so NBTRKMAX alone does not tell
  // whether backtracking is active.
  EXPECT_EQ(zb::NBTRKMAX, 20);
  EXPECT_EQ(gmres_solver_block::KRYDIM, 10);
  EXPECT_EQ(gmres_solver_block::ILUTYPE, 2);
  // Preconditioner storage follows the number of matrix nonzeros, not a fixed size, so it grows
  // with the grid.
  EXPECT_EQ(gmres_solver_block::NPCSTOR, 4 * zb::NNZ);
  const std::string lst = zkr_test::listing();
  EXPECT_TRUE(has_exact_lines(lst, {" # a comment", "", " ZKR1 -- Newton Solver, VERSION 1.0.6, 12/05/2012",
                                    "         INPUT READ FROM UNIT   20", "", " MODERATE OPTION:",
                                    " DEFAULT SOLVER INPUT VALUES REFLECT MODERETELY NONLINEAR MODEL",
                                    " ***GMRES linear solver will be used***", ""}))
      << lst;
  // Numbers are echoed with a mantissa below 1: 1.e-4 becomes 0.100000E-03 and 10. becomes
  // 0.100000E+02.
  EXPECT_TRUE(has_exact_lines(lst, {"   CONVERGENCE CRITERION OF   0.100000E-03 FOR HEAD SOLUTION",
                                    "   AND A TOLERANCE OF   0.100000E+02 FOR FLOW SOLUTION AND ",
                                    "   A MAXIMUM OF    50 OUTER ITERATIONS. ", "", "",
                                    "   D-B-D REDUCTION FACTOR OF    0.900000E+00 AND "}))
      << lst;
  EXPECT_TRUE(has_exact_lines(lst, {" ***BACKTRACKING IS INACTIVE***", " GMRES -- LINEAR SOLUTION BY GMRES PACKAGE  20"}))
      << lst;
}

TEST(ZkrInput, SpecifiedValuesAndSolverLines) {
  RunFolder run;
  zkr_test::make_grid(4, 3, 1, 10.0, 10.0, 5.0, 1.0f, false);
  // Zero reduction factor takes 0.9; backtracking values; a GMRES line after a comment.
  zkr_test::setup_solver(
      "1e-3 1e-2 30 1e-4 1 1 1 SPECIFIED 0.0 0.0001 0.2 0.05 1 7 1.2 0.5\n# gmres\n50,1,10,1e-6,20\n");
  EXPECT_EQ(zb::IOPTSET, 4);
  // The default that replaces 0.0 is the double 0.9, unlike the MODERATE preset, which is 0.9f
  // widened. The two are not equal, so they cannot be swapped in these exact comparisons.
  EXPECT_EQ(zb::DBDRED, 0.9);
  EXPECT_EQ(zb::DBDRELAX, static_cast<double>(0.2f));
  EXPECT_EQ(zb::NBTRKMAX, 7);
  EXPECT_EQ(zb::BTRKRED, static_cast<double>(0.5f));
  EXPECT_EQ(gmres_solver_block::ILUTYPE, 1);
  EXPECT_EQ(gmres_solver_block::ILUFILL, 10);
  EXPECT_EQ(gmres_solver_block::KRYDIM, 20);
  // This is 0.001f widened to double. The GMRES line holds no such value, so the drop tolerance
  // does not come from the input there.
  EXPECT_EQ(gmres_solver_block::ILUDROP, 1.0000000474974513e-3);
  const std::string lst = zkr_test::listing();
  EXPECT_TRUE(has_exact_lines(lst, {"   BACKTRACKING IS ACTIVE ", "   THE MAXIMUM NUMBER OF BACKTRACKS IS     7 AND ",
                                    "   THE BACKTRACKING TOLERANCE IS    0.120000E+01 AND",
                                    "   THE BACKTRACKING REDUCTION FACTOR IS    0.500000E+00", ""}))
      << lst;
  EXPECT_TRUE(has_exact_lines(lst, {" # gmres"})) << lst;
}

TEST(ZkrInput, XmdEchoOfSpecifiedValues) {
  RunFolder run;
  zkr_test::make_grid(4, 3, 1, 10.0, 10.0, 5.0, 1.0f, false);
  // Linear solver 2 selects XMD, and the specified values end at the backtracking flag 0, with no
  // backtracking limits after it. On the XMD line three zeros stand for defaults: NORTH becomes 7,
  // EPSRN 1e-3 and HCLOSEXMD 1e-8. The zero for RRCTOL is kept as 0.
  zkr_test::setup_solver("1e-3 1e-2 30 1e-4 2 1 1 SPECIFIED 0.9 0.0001 0.0 0.0 0\n1, 0, 3, 0, 1, 0.0, 1, 0.0, 0.0, 50\n");
  EXPECT_EQ(xmd_control_values::NORTH, 7);
  const std::string lst = zkr_test::listing();
  EXPECT_TRUE(has_exact_lines(
      lst, {" XMD -- LINEAR SOLUTION BY XMD PACKAGE VERSION 1.30", "                 INPUT READ FROM UNIT   20",
            " ACCELERATION METHOD                    (IACL) =         1",
            " NODE ORDERING FLAG                   (NORDER) =         0",
            " LEVEL OF FILL                         (LEVEL) =         3",
            " MAXIMUM NUMBER OF ORTHOGONALIZATIONS  (NORTH) =         7",
            " INDEX FOR USING REDUCED SYSTEM      (IREDSYS) =         1",
            " RESID. REDUCTION CONVERGE CRITERION  (RRCTOL) =  0.000000E+00",
            " INDEX FOR USING DROP TOLERANCE     (IDROPTOL) =         1",
            " DROP TOLERANCE VALUE                  (EPSRN) =  0.100000E-02",
            " CONVERGENCE CRITERIA OF           (HCLOSEXMD) =  0.100000E-07",
            " MAX. NUMBER OF LINEAR ITERATIONS  (MXITERXMD) =        50", ""}))
      << lst;
}

// Input that stops the run, with the line the listing or the message shows.
TEST(ZkrInput, BadInputStops) {
  struct Case {
    std::string text, expect;
  };
  // Input that ends early is reported by the first value not found: three values give SMOOTHFRAC,
  // the fourth, and a bare SPECIFIED gives DBDRED. Limits are tried at the edge where the bound
  // itself is refused, such as SMOOTHFRAC 0.5 and DBDRELAX 1.0. Cases for the GMRES and XMD lines
  // use SPECIFIED, because the presets supply those values without a second line. In the last case
  // 30 characters of data and 200 blanks put the x at column 231, past the limit of 200.
  const std::vector<Case> cases = {
      {"1e-3 1e-2 30 1e-4 1 0 1 quick\n", " ***Erroneous value for Input value \"Options.\"***"},
      {"1e-3 1e-2 30 1e-4 4 0 1 SIMPLE\n", " ***Incorrect value for Linear solution method specified. Check input.***"},
      {"1e-3 1e-2 30 1e-4 3 0 1 SIMPLE\n", "LINSOLV 3 (SAMG) IS NOT AVAILABLE"},
      {"1e-3 1e-2 30\n", "THE SOLVER INPUT LINE ENDS BEFORE SMOOTHFRAC"},
      {"1e-3 1e-2 30 1e-4 1 0 1 SPECIFIED\n", "THE SOLVER INPUT LINE ENDS BEFORE DBDRED"},
      {"0.0 1e-2 30 1e-4 1 0 1 SIMPLE\n", "HEADCRIT MUST BE ABOVE 0"},
      {"1e-3 -1. 30 1e-4 1 0 1 SIMPLE\n", "FLOWTOL MUST BE ABOVE 0"},
      {"1e-3 1e-2 0 1e-4 1 0 1 SIMPLE\n", "MXITER MUST BE AT LEAST 1"},
      {"1e-3 1e-2 30 0.5 1 0 1 SIMPLE\n", "SMOOTHFRAC MUST BE ABOVE 0 AND BELOW 0.5"},
      {"1e-3 1e-2 30 1e-4 1 0 1 SPECIFIED 0.9 0.0 1.0 0.0 0\n", "DBDRELAX MUST BE AT LEAST 0 AND BELOW 1"},
      {"1e-3 1e-2 30 1e-4 1 0 1 SPECIFIED 0.9 0.0 0.0 0.0 1 5 1.1 0.0\n", "BTRKRED MUST BE ABOVE 0"},
      {"1e-3 1e-2 30 1e-4 1 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n50 3 1 1e-6 5\n", "ILUTYPE MUST BE 1 (ILUT) OR 2 (ILUK)"},
      {"1e-3 1e-2 30 1e-4 1 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n50 2 1 1e-6 0\n", "KRYDIM MUST BE AT LEAST 1"},
      {"1e-3 1e-2 30 1e-4 2 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n3 0 3 0 1 0.0 1 0.0 0.0 50\n", "IACL MUST BE 0, 1 OR 2"},
      {"1e-3 1e-2 30 1e-4 2 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n1 5 3 0 1 0.0 1 0.0 0.0 50\n", "NORDER MUST BE 0, 1 OR 2"},
      {"1e-3 1e-2 30 1e-4 2 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n1 0 3 -1 1 0.0 1 0.0 0.0 50\n", "NORTH MUST NOT BE NEGATIVE"},
      {"1e-3 1e-2 30 1e-4 2 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n1 0 3 5 1 0.0 1 0.0 0.0 -1\n", "MXITERXMD MUST NOT BE NEGATIVE"},
      {"1e-3 1e-2 30 1e-4 1 0 1 SIMPLE" + std::string(200, ' ') + "x\n", "LINE LONGER THAN 200 CHARACTERS"},
  };
  for (const Case& c : cases) {
    // Folder and grid are set up again for each case, since the case before it stopped partway
    // through set-up.
    RunFolder run;
    zkr_test::make_grid(3, 2, 1, 10.0, 10.0, 5.0, 1.0f, false);
    // The stop is caught as a status, so the loop goes on and the listing can still be read for
    // its message.
    EXPECT_EQ(stop_status([&] { zkr_test::setup_solver(c.text); }), 1) << c.text;
    const std::string lst = zkr_test::listing();
    EXPECT_NE(lst.find(c.expect), std::string::npos) << c.text << "\n" << lst;
  }
}

// A comment longer than a data line may be carries no values: it is echoed whole and the data
// lines after it are read, in the solver's file and on the linear solvers' lines alike.
TEST(ZkrInput, LongCommentsAreEchoed) {
  // The note has 2 + 250 + 4 = 256 characters, above the 200 allowed for data. Its closing word
  // shows whether the tail survives the echo.
  const std::string note = "# " + std::string(250, 'c') + " end";
  // The note stands in turn before the solver's own data line, the GMRES line and the XMD line.
  for (const std::string& text :
       {note + "\n1e-3 1e-2 30 1e-4 1 0 1 SIMPLE\n",
        "1e-3 1e-2 30 1e-4 1 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n" + note + "\n50 2 1 1e-6 5\n",
        "1e-3 1e-2 30 1e-4 2 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0\n" + note + "\n1 0 3 5 1 0.0 1 1e-3 1e-6 50\n"}) {
    RunFolder run;
    zkr_test::make_grid(3, 2, 1, 10.0, 10.0, 5.0, 1.0f, false);
    // The limit of 30 comes from the solver's data line, so in the first text it also shows that
    // reading went on past the note.
    EXPECT_EQ(zkr_test::setup_solver(text), 30) << text;
    EXPECT_TRUE(has_exact_lines(zkr_test::listing(), {" " + note})) << text;
  }
}

TEST(ZkrInput, ContinueAfterSpecifiedValuesIsWarnedAbout) {
  RunFolder run;
  zkr_test::make_grid(3, 2, 1, 10.0, 10.0, 5.0, 1.0f, false);
  // CONTINUE counts directly after a preset name, as in "moderate continue", but here it follows
  // the backtracking flag 0 that ends the specified values. Set-up warns and carries on instead of
  // stopping, and ICONTINUE stays 0.
  zkr_test::setup_solver("1e-3 1e-2 30 1e-4 1 0 1 SPECIFIED 0.9 0.0 0.0 0.0 0 CONTINUE\n50 2 1 1e-6 5\n");
  EXPECT_EQ(zb::ICONTINUE, 0);
  EXPECT_NE(zkr_test::listing().find("CONTINUE AFTER THE SPECIFIED VALUES IS IGNORED"), std::string::npos);
}

}  // namespace
