// DE4: the D4 ordering and band width by hand, the direction and default capacities of small
// grids, the input file and its echo, the three iteration modes and their reports, when the
// matrix is rebuilt, capacities that are too small, zero pivots, changes that are no number, and
// grids with no lower part or no coupling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/de47.h"
#include "karstel/solvers/solver_support.h"

using solver_test::GridRun;
using solver_test::Solver;
using test_support::has_exact_lines;
using test_support::lines_of;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace dd = de4_solver_data;

namespace {

// Every cell joined to its neighbours by conductance 1 and to a boundary at head 2 (diagonal -1).
void joined_with_boundary(GridRun& run) {
  run.join(1.0f, 1.0f, 1.0f);
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        gb::HCOEF(j, i, k) = -1.0;
        gb::RHSIDE(j, i, k) = -2.0;
      }
}

double largest_error(const std::vector<double>& want) {
  double e = 0.0;
  std::size_t n = 0;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j, ++n) e = std::fmax(e, std::fabs(gb::HNEW(j, i, k) - want[n]));
  return e;
}

}  // namespace

TEST(De4Order, NumberingOfAFourByThreeByTwoGrid) {
  GridRun run(4, 3, 2);
  plat::Array3<int> eq(1, 4, 1, 3, 1, 2, -1);
  int nup = 0, nlow = 0, neq = 0;
  DE47ORDER(eq, gb::IBOUND, 4, 3, 2, 1, nup, nlow, neq);
  const int want[2][3][4] = {{{1, 15, 6, 21}, {14, 5, 20, 11}, {4, 19, 10, 24}},
                             {{13, 3, 18, 9}, {2, 17, 8, 23}, {16, 7, 22, 12}}};
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 4; ++j) EXPECT_EQ(eq(j, i, k), want[k - 1][i - 1][j - 1]) << j << "," << i << "," << k;
  EXPECT_EQ(nup, 12);
  EXPECT_EQ(nlow, 12);
  EXPECT_EQ(neq, 24);
  // Fixed-head and no-flow cells take no number; the numbers close up.
  gb::IBOUND(1, 1, 1) = -1;
  gb::IBOUND(2, 1, 1) = 0;
  DE47ORDER(eq, gb::IBOUND, 4, 3, 2, 1, nup, nlow, neq);
  EXPECT_EQ(eq(1, 1, 1), 0);
  EXPECT_EQ(eq(2, 1, 1), 0);
  EXPECT_EQ(eq(1, 2, 2), 1);   // was 2
  EXPECT_EQ(eq(4, 3, 2), 11);  // was 12, the last of the upper part
  EXPECT_EQ(eq(4, 3, 1), 22);  // was 24
  EXPECT_EQ(nup, 11);
  EXPECT_EQ(nlow, 11);
}

// Direction, entries per upper equation and default capacities by grid shape; with every cell
// active the default band capacity is the band the solve needs (a cube needs a little less).
TEST(De4Setup, DirectionAndDefaultCapacities) {
  struct Case {
    int ncol, nrow, nlay;
    int dir, terms, mxup, mxlow, mxbw, band;
  };
  const std::vector<Case> cases = {
      {4, 3, 2, 1, 7, 12, 12, 7, 7}, {3, 4, 2, 2, 7, 12, 12, 7, 7},  {5, 5, 5, 1, 7, 63, 62, 26, 24},
      {7, 6, 1, 1, 5, 21, 21, 7, 7}, {6, 2, 4, 3, 7, 24, 24, 9, 9},  {3, 2, 5, 4, 7, 15, 15, 7, 7},
      {2, 5, 4, 5, 7, 20, 20, 9, 9}, {2, 3, 6, 6, 7, 18, 18, 7, 7},  {1, 4, 3, 5, 5, 6, 6, 4, 4},
  };
  for (const Case& c : cases) {
    GridRun run(c.ncol, c.nrow, c.nlay);
    joined_with_boundary(run);
    solver_test::set_up(Solver::DE4, "1\n1 0 1.0 1e-6 1\n");
    const std::string what = std::to_string(c.ncol) + "x" + std::to_string(c.nrow) + "x" + std::to_string(c.nlay);
    EXPECT_EQ(dd::D4DIR, c.dir) << what;
    EXPECT_EQ(dd::D4TERMS, c.terms) << what;
    EXPECT_EQ(dd::MXUP, c.mxup) << what;
    EXPECT_EQ(dd::MXLOW, c.mxlow) << what;
    EXPECT_EQ(dd::MXBW, c.mxbw) << what;
    const std::vector<double> want = solver_test::dense_solution();
    const auto r = solver_test::solve_step(Solver::DE4);
    EXPECT_EQ(r.error, 0) << what;
    EXPECT_EQ(dd::D4BAND, c.band) << what;
    EXPECT_LT(largest_error(want), 1e-5) << what;
  }
}

TEST(De4Setup, EchoOfEachMode) {
  struct Case {
    const char* input;
    int mxiter, inner;
    std::vector<std::string> listing;
  };
  const std::string banner = " DE4 -- D4 DIRECT SOLUTION PACKAGE, VERSION 7, 5/2/2005  INPUT READ FROM UNIT   13";
  const std::vector<Case> cases = {
      {"# DE4 settings\n0 5 0\n2 2 0.5 0.01 0\n", 1, 1,
       {" ", banner, " # DE4 settings", " MAXIMUM ITERATIONS (EXTERNAL OR INTERNAL) =  1",
        " MAXIMUM EQUATIONS IN UPPER PART OF [A]:      5", " MAXIMUM EQUATIONS IN LOWER PART OF [A]:     12",
        " MAXIMUM BAND WIDTH OF [AL] PLUS 1:    7", " ",
        "                     SOLUTION BY D4 DIRECT SOLVER WITH NO ITERATION",
        "                     ----------------------------------------------", "",
        " PRINTOUT OF MAXIMUM HEAD CHANGE WILL BE SUPPRESSED",
        " LINEAR PROBLEM -- [A] MATRIX ELIMINATED ONLY WHEN IT CHANGES -- IFREQ=2"}},
      {"6, 0, 0, 9\n3 1\n-0.5 0.001 0\n", 6, 1,
       {" ", banner, " MAXIMUM ITERATIONS (EXTERNAL OR INTERNAL) =  6",
        " MAXIMUM EQUATIONS IN UPPER PART OF [A]:     12", " MAXIMUM EQUATIONS IN LOWER PART OF [A]:     12",
        " MAXIMUM BAND WIDTH OF [AL] PLUS 1:    9", " ",
        "                     SOLUTION BY D4 DIRECT SOLVER WITH EXTERNAL ITERATION",
        "                     ----------------------------------------------------", "",
        " MAXIMUM ITERATIONS =  6", " RELAXATION-ACCELERATION PARAMETER =  1.000000",
        " HEAD CHANGE CRITERION FOR CLOSURE =    0.10000E-02", " D4 PRINTOUT INTERVAL = 999",
        " CONVERGENCE PRINTOUT WILL SHOW ONLY THE NUMBER OF ITERATIONS",
        " NON-LINEAR PROBLEM -- [A] MATRIX ELIMINATED EVERY TIME EQUATIONS ARE REFORMULATED"}},
      {"6\n2 7 0.7 0.001 3\n", 1, 6,
       {" ", banner, " MAXIMUM ITERATIONS (EXTERNAL OR INTERNAL) =  6",
        " MAXIMUM EQUATIONS IN UPPER PART OF [A]:     12", " MAXIMUM EQUATIONS IN LOWER PART OF [A]:     12",
        " MAXIMUM BAND WIDTH OF [AL] PLUS 1:    7", " ",
        "                     SOLUTION BY D4 DIRECT SOLVER WITH INTERNAL ITERATION",
        "                     ----------------------------------------------------", "",
        " MAXIMUM ITERATIONS =  6", " RELAXATION-ACCELERATION PARAMETER =  0.700000",
        " HEAD CHANGE CRITERION FOR CLOSURE =    0.10000E-02", " D4 PRINTOUT INTERVAL =   3",
        " LINEAR PROBLEM -- [A] MATRIX ELIMINATED ONLY WHEN IT CHANGES -- IFREQ=2"}},
  };
  for (const Case& c : cases) {
    GridRun run(4, 3, 2);
    solver_test::set_up(Solver::DE4, c.input);
    EXPECT_EQ(gb::MXITER, c.mxiter) << c.input;
    EXPECT_EQ(dd::D4INNER, c.inner) << c.input;
    EXPECT_EQ(lines_of(run.listing()), c.listing) << c.input;
  }
  // Acceleration forced to 1 without iterations, print flags outside 0 to 3 taken as 0.
  GridRun run(4, 3, 2);
  solver_test::set_up(Solver::DE4, "1\n1 -1 0.5 0.01 2\n");
  EXPECT_EQ(dd::D4ACCEL, 1.0f);
  EXPECT_EQ(dd::D4PRFLAG, 0);
  EXPECT_EQ(dd::D4PRINT, 2);
}

TEST(De4Setup, BadInputStops) {
  struct Case {
    const char* input;
    std::vector<std::string> listing;
  };
  const std::vector<Case> cases = {
      {"5\n0 0 1.0 0.01 1\n", {" ", " INVALID VALUE FOR IFREQ PARAMETER:       0"}},
      {"5\n4 0 1.0 0.01 1\n", {" ", " INVALID VALUE FOR IFREQ PARAMETER:       4"}},
      {"5 x\n", {" FILE UNIT   13 : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:"}},
      {"5\n1 0 1.0\n", {}},
      {"5 2000000000 2000000000\n1 0 1.0 0.01 1\n", {}},
  };
  for (const Case& c : cases) {
    GridRun run(4, 3, 2);
    EXPECT_EQ(stop_status([&] { solver_test::set_up(Solver::DE4, c.input); }), 1) << c.input;
    if (!c.listing.empty()) {
      EXPECT_TRUE(has_exact_lines(run.listing(), c.listing)) << c.input << run.listing();
    }
  }
}

// The counts line comes with the first ordering; a linear problem keeps its factors for the
// next step of the same length and still solves its new right-hand side.
TEST(De4Solve, LinearProblemKeepsItsFactors) {
  GridRun run(4, 3, 2);
  joined_with_boundary(run);
  solver_test::set_up(Solver::DE4, "1\n1 0 1.0 1e-6 1\n");
  run.fresh_listing();
  auto r = solver_test::solve_step(Solver::DE4);
  EXPECT_EQ(r.converged, 1);
  EXPECT_EQ(dd::D4BAND, 7);
  EXPECT_TRUE(has_exact_lines(run.fresh_listing(),
                              {" ", "      12 UPPER PART EQS.        12 LOWER PART EQS.    BAND WIDTH + 1 =    7"}));
  gb::RHSIDE(2, 2, 1) = 3.0;
  gb::RHSIDE(4, 3, 2) = -5.0;
  const std::vector<double> want = solver_test::dense_solution();
  r = solver_test::solve_step(Solver::DE4, 2);
  EXPECT_EQ(r.converged, 1);
  EXPECT_LT(largest_error(want), 1e-5);
  EXPECT_EQ(run.fresh_listing().find("UPPER PART EQS."), std::string::npos);
}

// When the matrix is formed again: a changed conductance is solved right only when the call
// rebuilds, as it does for a new time-step length, for the first step of a period under IFREQ
// 2, always under IFREQ 3, and whenever cells dried or became wet.
TEST(De4Solve, RebuildWhenDue) {
  struct Case {
    const char* what;
    int ifreq, kstp, kper;
    float delt;
    bool dry_cell;
    bool rebuilt;
  };
  const std::vector<Case> cases = {
      {"same step length", 1, 2, 1, 1.0f, false, false},
      {"new step length", 1, 2, 1, 0.5f, false, true},
      {"new period, IFREQ 1", 1, 1, 2, 1.0f, false, false},
      {"new period, IFREQ 2", 2, 1, 2, 1.0f, false, true},
      {"every call, IFREQ 3", 3, 2, 1, 1.0f, false, true},
      {"a cell dried", 1, 2, 1, 1.0f, true, true},
  };
  for (const Case& c : cases) {
    GridRun run(4, 3, 2);
    joined_with_boundary(run);
    gb::RHSIDE(1, 1, 1) = -20.0;  // a source, so that the changed conductance carries flow
    solver_test::set_up(Solver::DE4, "1\n" + std::to_string(c.ifreq) + " 0 1.0 1e-6 1\n");
    solver_test::solve_step(Solver::DE4);
    gb::CONDROW(2, 2, 1) = 5.0f;
    gb::DELT = c.delt;
    if (c.dry_cell) {
      gb::IBOUND(3, 2, 1) = 0;
      gb::CONDROW(2, 2, 1) = gb::CONDROW(3, 2, 1) = gb::CONDCOL(3, 1, 1) = gb::CONDCOL(3, 2, 1) = 0.0f;
      gb::CONDVERT(3, 2, 1) = 0.0f;
    }
    const std::vector<double> want = solver_test::dense_solution();
    const auto r = solver_test::solve_step(Solver::DE4, c.kstp, c.kper);
    EXPECT_EQ(r.error, 0) << c.what;
    EXPECT_EQ(largest_error(want) < 1e-5, c.rebuilt) << c.what << " " << largest_error(want);
    if (c.dry_cell) {
      EXPECT_EQ(dd::IEQNUM(3, 2, 1), 0) << c.what;
    }
  }
}

// Internal iterations reuse the factors: with acceleration 0.7 each correction leaves 0.3 of
// the error, so each largest change is 0.3 times the one before. A closure no change meets ends
// the call at the limit, unconverged, with the table of every iteration.
TEST(De4Solve, InternalIterationsWithAcceleration) {
  GridRun run(4, 3, 2);
  joined_with_boundary(run);
  gb::RHSIDE(1, 1, 1) = -20.0;
  solver_test::set_up(Solver::DE4, "4\n1 0 0.7 1e-12 5\n");
  run.fresh_listing();
  const auto r = solver_test::solve_step(Solver::DE4);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.converged, 0);
  EXPECT_EQ(dd::D4ITER, 4);
  for (int it = 2; it <= 4; ++it) EXPECT_NEAR(dd::D4HCHG(it) / dd::D4HCHG(it - 1), 0.3, 1e-3) << it;
  const std::string lst = run.fresh_listing();
  EXPECT_TRUE(has_exact_lines(lst, {" ", "     4 INTERNAL ITERATIONS FOR TIME STEP   1 IN STRESS PERIOD    1", " ",
                                    " MAXIMUM HEAD CHANGE FOR EACH ITERATION:", " ",
                                    "   HEAD CHANGE  LAY,ROW,COL  HEAD CHANGE  LAY,ROW,COL  HEAD CHANGE  LAY,ROW,COL",
                                    " " + std::string(79, '-')}))
      << lst;
  const std::vector<std::string> lines = lines_of(lst);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4].size(), 80u);  // three entries, then one
  EXPECT_EQ(lines[lines.size() - 3].size(), 28u);
  EXPECT_EQ(lines[lines.size() - 2], " ");
  EXPECT_EQ(lines[lines.size() - 1], " ");
}

// External iterations: the driver's outer iterations call the solve; calls before the last
// write nothing.
TEST(De4Solve, ExternalIterationsReportOnce) {
  // One unknown between fixed heads 10 and 26 (solution 18), corrections halved: 9, 4.5, 2.25.
  GridRun run(3, 1, 1);
  run.join(1.0f, 0.0f, 0.0f);
  gb::IBOUND(1, 1, 1) = gb::IBOUND(3, 1, 1) = -1;
  gb::HNEW(1, 1, 1) = 10.0;
  gb::HNEW(3, 1, 1) = 26.0;
  solver_test::set_up(Solver::DE4, "3\n3 0 0.5 3.0 1\n");
  run.fresh_listing();
  int conv = 0, err = 0;
  DE47SOLVE(1, conv, 1, 1, err, 1);
  EXPECT_EQ(conv, 0);
  EXPECT_EQ(gb::HNEW(2, 1, 1), 9.0);
  EXPECT_EQ(lines_of(run.fresh_listing()).size(), 2u);  // the counts line of the first ordering only
  DE47SOLVE(2, conv, 1, 1, err, 1);
  EXPECT_EQ(conv, 0);
  EXPECT_TRUE(run.fresh_listing().empty());
  DE47SOLVE(3, conv, 1, 1, err, 1);
  EXPECT_EQ(conv, 1);
  EXPECT_EQ(gb::HNEW(2, 1, 1), 15.75);
  EXPECT_EQ(lines_of(run.fresh_listing()),
            (std::vector<std::string>{" ", "     3 EXTERNAL ITERATIONS FOR TIME STEP   1 IN STRESS PERIOD    1", " ",
                                      " MAXIMUM HEAD CHANGE FOR EACH ITERATION:", " ",
                                      "   HEAD CHANGE  LAY,ROW,COL  HEAD CHANGE  LAY,ROW,COL  HEAD CHANGE  LAY,ROW,COL",
                                      " " + std::string(79, '-'),
                                      "      9.00     (  1,  1,  2)    4.50     (  1,  1,  2)    2.25     (  1,  1,  2)",
                                      " ", " "}));
}

TEST(De4Solve, ReportsByPrintFlag) {
  struct Case {
    int flag, kstp, nstp;
    bool count_line, table;
  };
  const std::vector<Case> cases = {
      {0, 1, 1, true, true},    // converged at the last step of the period
      {0, 2, 5, true, false},   // converged, not due
      {0, 3, 5, true, true},    // at the print interval
      {1, 1, 1, true, false},   {2, 1, 1, false, false}, {3, 1, 1, false, false},
  };
  for (const Case& c : cases) {
    GridRun run(3, 1, 1);
    run.join(1.0f, 0.0f, 0.0f);
    gb::IBOUND(1, 1, 1) = gb::IBOUND(3, 1, 1) = -1;
    gb::HNEW(1, 1, 1) = 10.0;
    gb::HNEW(3, 1, 1) = 20.0;
    gb::NTSTEPS(1) = c.nstp;
    solver_test::set_up(Solver::DE4, "3\n1 " + std::to_string(c.flag) + " 1.0 0.0 3\n");
    run.fresh_listing();
    const auto r = solver_test::solve_step(Solver::DE4, c.kstp);
    EXPECT_EQ(r.converged, 1);
    const std::string lst = run.fresh_listing();
    EXPECT_EQ(lst.find("INTERNAL ITERATIONS FOR TIME STEP") != std::string::npos, c.count_line) << c.flag << " " << c.kstp;
    EXPECT_EQ(lst.find("MAXIMUM HEAD CHANGE FOR EACH ITERATION:") != std::string::npos, c.table) << c.flag << " " << c.kstp;
  }
}

// A change exactly equal to the closure counts as converged; without iteration the call always
// counts as converged and reports its largest change.
TEST(De4Solve, ClosureEdges) {
  GridRun run(3, 1, 1);
  run.join(1.0f, 0.0f, 0.0f);
  gb::IBOUND(1, 1, 1) = gb::IBOUND(3, 1, 1) = -1;
  gb::HNEW(1, 1, 1) = 10.0;
  gb::HNEW(3, 1, 1) = 20.0;
  solver_test::set_up(Solver::DE4, "3\n3 2 1.0 15.0 3\n");
  auto r = solver_test::solve_step(Solver::DE4);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.converged, 1);
  gb::HNEW(2, 1, 1) = 0.0;
  solver_test::set_up(Solver::DE4, "1\n1 0 1.0 0.0 3\n");
  run.fresh_listing();
  r = solver_test::solve_step(Solver::DE4);
  EXPECT_EQ(r.converged, 1);
  EXPECT_EQ(lines_of(run.fresh_listing()),
            (std::vector<std::string>{
                " ", "       0 UPPER PART EQS.         1 LOWER PART EQS.    BAND WIDTH + 1 =    1", " ",
                " MAXIMUM HEAD CHANGE IN TIME STEP   1 OF STRESS PERIOD    1 =     15.000     AT LAYER =  1, ROW =    1, "
                "COL=    2"}));
}

TEST(De4Solve, CapacitiesTooSmall) {
  struct Case {
    const char* line1;
    std::vector<std::string> listing;
  };
  const std::vector<Case> cases = {
      // MXLOW given as 0 takes the default from the grid, 24 - 12, not from MXUP.
      {"1 5 0\n",
       {" INSUFFICIENT MEMORY FOR DE4 SOLVER:", " MXUP MUST BE AT LEAST      10", " MXLOW MUST BE AT LEAST      12"}},
      // Two inactive cells widen the band beyond the default of the full grid.
      {"1\n", {" INSUFFICIENT MEMORY FOR DE4 SOLVER:", " MXBW MUST BE AT LEAST    8"}},
  };
  for (const Case& c : cases) {
    GridRun run(4, 3, 2);
    joined_with_boundary(run);
    gb::IBOUND(1, 1, 1) = gb::IBOUND(3, 1, 1) = 0;
    solver_test::set_up(Solver::DE4, std::string(c.line1) + "1 0 1.0 1e-6 1\n");
    EXPECT_EQ(dd::MXLOW, 12);
    const auto r = solver_test::solve_step(Solver::DE4);
    EXPECT_EQ(r.error, 1) << c.line1;
    EXPECT_EQ(r.converged, 0) << c.line1;
    EXPECT_TRUE(has_exact_lines(run.listing(), c.listing)) << c.line1 << run.listing();
    EXPECT_EQ(gb::HNEW(2, 2, 1), 0.0);
  }
}

// A zero pivot names its cell; a head that is no number never passes as converged.
TEST(De4Solve, ZeroPivotAndNoNumber) {
  {
    GridRun run(3, 1, 1);
    gb::CONDROW(1, 1, 1) = 1.0f;  // cells 1 and 2 joined to nothing else: the lower pivot is 0
    gb::HCOEF(3, 1, 1) = -1.0;
    solver_test::set_up(Solver::DE4, "1\n1 0 1.0 1e-6 1\n");
    const auto r = solver_test::solve_step(Solver::DE4);
    EXPECT_EQ(r.error, 1);
    EXPECT_TRUE(has_exact_lines(run.listing(), {" ", " ZERO PIVOT IN DE4 SOLVER AT LAYER   1, ROW     1, COLUMN     2"}))
        << run.listing();
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(gb::HNEW(j, 1, 1), 0.0);
  }
  {
    GridRun run(3, 1, 1);
    joined_with_boundary(run);
    gb::HNEW(3, 1, 1) = std::numeric_limits<double>::quiet_NaN();
    solver_test::set_up(Solver::DE4, "1\n1 0 1.0 1e-6 1\n");
    const auto r = solver_test::solve_step(Solver::DE4);
    EXPECT_EQ(r.error, 1);
    EXPECT_EQ(r.converged, 0);
    EXPECT_NE(run.listing().find(" DE4 SOLVER: HEAD CHANGE AT LAYER   1, ROW     1, COLUMN"), std::string::npos);
    EXPECT_EQ(gb::HNEW(1, 1, 1), 0.0);
  }
}

// No active cell, one, or active cells none of which has an active neighbour, all on odd
// planes (no lower part) or all on even planes (no upper part): the band is 1 and each equation
// is solved on its own.
TEST(De4Solve, GridsWithoutLowerPartOrCouplings) {
  struct Case {
    const char* what;
    const char* active;  // 'x' for an active cell, row 1 then row 2 of a 3 x 2 grid
  };
  const std::vector<Case> cases = {{"no active cell", "......"},
                                   {"one active cell", "x....."},
                                   {"upper part only", "x.x.x."},
                                   {"lower part only", ".x.x.x"}};
  for (const Case& c : cases) {
    GridRun run(3, 2, 1);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 3; ++j) {
        gb::IBOUND(j, i, 1) = c.active[3 * (i - 1) + j - 1] == 'x' ? 1 : -1;
        gb::HCOEF(j, i, 1) = -2.0;
        gb::RHSIDE(j, i, 1) = -2.0 * (j + 3 * i);
      }
    solver_test::set_up(Solver::DE4, "1\n1 0 1.0 1e-6 1\n");
    const auto r = solver_test::solve_step(Solver::DE4);
    EXPECT_EQ(r.error, 0) << c.what;
    EXPECT_EQ(r.converged, 1) << c.what;
    EXPECT_EQ(dd::D4BAND, 1) << c.what;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(gb::HNEW(j, i, 1), gb::IBOUND(j, i, 1) > 0 ? j + 3.0 * i : 0.0, 1e-6) << c.what;
  }
}

// More than 999 columns: two entries to a line, rows and columns in five digits.
TEST(De4Solve, TableOfAWideGrid) {
  GridRun run(1000, 1, 1);
  gb::CONDROW(999, 1, 1) = 1.0f;
  gb::HCOEF(999, 1, 1) = -1.0;
  gb::HCOEF(1000, 1, 1) = -1.0;
  gb::RHSIDE(1000, 1, 1) = -8.0;
  for (int j = 1; j <= 998; ++j) gb::IBOUND(j, 1, 1) = 0;
  solver_test::set_up(Solver::DE4, "3\n3 0 1.0 -1.0 1\n");
  run.fresh_listing();
  solver_test::solve_step(Solver::DE4);
  const std::vector<std::string> lst = lines_of(run.fresh_listing());
  EXPECT_TRUE(has_exact_lines(run.listing(), {"     HEAD CHANGE  LAY,ROW,COL      HEAD CHANGE  LAY,ROW,COL  ",
                                              " " + std::string(60, '-')}))
      << run.listing();
  ASSERT_GE(lst.size(), 4u);
  EXPECT_EQ(lst[lst.size() - 4].size(), 62u);
  EXPECT_NE(lst[lst.size() - 4].find("(  1,    1, 1000)"), std::string::npos) << lst[lst.size() - 4];
  EXPECT_EQ(lst[lst.size() - 3].size(), 32u);
}
