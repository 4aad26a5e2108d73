// PCG: the input file and its echo, damping, refused limits, the polynomial coefficients, the
// removal of isolated cells, exact solutions, damping of heads and records, failures, and the
// convergence tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/pcg7.h"
#include "karstel/solvers/solver_support.h"

using solver_test::GridRun;
using solver_test::Solver;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace pd = pcg_solver_data;

namespace {

// One active cell between fixed heads 10 and 20 in a row of three, joined by conductance 1: its
// head is 15, and conjugate gradients find it in one inner iteration.
void one_unknown(GridRun& run) {
  run.join(1.0f, 0.0f, 0.0f);
  gb::IBOUND(1, 1, 1) = gb::IBOUND(3, 1, 1) = -1;
  gb::HNEW(1, 1, 1) = 10.0;
  gb::HNEW(3, 1, 1) = 20.0;
}

}  // namespace

TEST(PcgInput, EchoOfTheSettings) {
  GridRun run(3, 2, 1);
  solver_test::set_up(Solver::PCG, "# PCG settings of the test\n50, 30 1\n0.001 0.01 0.99 2 0 1 -0.5 0.8\n");
  EXPECT_EQ(gb::MXITER, 50);
  EXPECT_TRUE(has_exact_lines(
      run.listing(),
      {" ", " PCG -- CONJUGATE-GRADIENT SOLUTION PACKAGE, VERSION 7, 5/2/2005", " # PCG settings of the test",
       " MAXIMUM OF     50 CALLS OF SOLUTION ROUTINE",
       " MAXIMUM OF     30 INTERNAL ITERATIONS PER CALL TO SOLUTION ROUTINE", " MATRIX PRECONDITIONING TYPE :    1",
       " ", "", "", "                                    SOLUTION BY THE CONJUGATE-GRADIENT METHOD",
       "                                   -------------------------------------------",
       "                    MAXIMUM NUMBER OF CALLS TO PCG ROUTINE =       50",
       "                        MAXIMUM ITERATIONS PER CALL TO PCG =       30",
       "                               MATRIX PRECONDITIONING TYPE =        1",
       "        RELAXATION FACTOR (ONLY USED WITH PRECOND. TYPE 1) =    0.99000E+00",
       " PARAMETER OF POLYNOMIAL PRECOND. = 2 (2) OR IS CALCULATED :        2",
       "                         HEAD CHANGE CRITERION FOR CLOSURE =    0.10000E-02",
       "                     RESIDUAL CHANGE CRITERION FOR CLOSURE =    0.10000E-01",
       "            PCG HEAD AND RESIDUAL CHANGE PRINTOUT INTERVAL =      999",
       "     PRINTING FROM SOLVER IS LIMITED(1) OR SUPPRESSED (>1) =        1",
       "                            STEADY-STATE DAMPING PARAMETER =    0.50000E+00",
       "                               TRANSIENT DAMPING PARAMETER =    0.80000E+00"}))
      << run.listing();
  EXPECT_EQ(pd::IHCOFADD, 0);
  EXPECT_EQ(pd::MAX_HEAD_CHANGE.size(), 1500);
  EXPECT_EQ(pd::DIAGONAL_COPY.size(), 1);
  EXPECT_EQ(pd::INNER_TOTAL, 0);
}

TEST(PcgInput, FourthWordPolynomialAndRecords) {
  struct Case {
    const char* line1;
    int ihcofadd;
    bool ihcofadd_lines;
    int diagonal_copy;  // entries of the saved diagonal on the 3 x 2 grid
    bool scaled_line;
  };
  const std::vector<Case> cases = {
      {"20 10 1 1\n", 1, true, 1, false},
      {"20 10 1 x\n", 0, false, 1, false},
      {"20 10 2\n", 0, false, 6, true},
      {"20 10 3 0\n", 0, false, 1, false},
  };
  for (const Case& c : cases) {
    GridRun run(3, 2, 1);
    solver_test::set_up(Solver::PCG, std::string(c.line1) + "0.001 0.01 1.0 1 5 0 1.0\n");
    const std::string lst = run.listing();
    EXPECT_EQ(pd::IHCOFADD, c.ihcofadd) << c.line1;
    EXPECT_EQ(has_exact_lines(lst, {" IHCOFADD option -- When an active cell is surrounded by dry cells, convert",
                                    " the cell to dry only if storage and head-dependent boundary flow are 0."}),
              c.ihcofadd_lines)
        << c.line1;
    EXPECT_EQ(has_exact_lines(lst, {"                                                      THE MATRIX WILL BE SCALED"}),
              c.scaled_line)
        << c.line1;
    EXPECT_EQ(pd::DIAGONAL_COPY.size(), c.diagonal_copy) << c.line1;
    EXPECT_EQ(pd::MAX_RESIDUAL.size(), 200) << c.line1;
    EXPECT_EQ(pd::MAX_RESIDUAL_CELL.extent(2), 200) << c.line1;
    EXPECT_EQ(lst.find("ERROR CONVERTING"), std::string::npos) << c.line1;
  }
}

TEST(PcgInput, DampingAndPrintInterval) {
  struct Case {
    const char* tail;  // print interval, print mode, damping (and transient damping)
    float steady, transient;
    int interval;
  };
  const std::vector<Case> cases = {
      {"5 0 0\n", 1.0f, 1.0f, 5},      {"5 0 0.7\n", 0.7f, 0.7f, 5},       {"0 0 -0.5 0.8\n", 0.5f, 0.8f, 999},
      {"-3 0 -0.5 0\n", 0.5f, 1.0f, 999},
      // The negative damping value makes the reader read the whole record again, over its lines.
      {"5 0\n-0.5 0.25\n", 0.5f, 0.25f, 5},
  };
  for (const Case& c : cases) {
    GridRun run(3, 2, 1);
    solver_test::set_up(Solver::PCG, std::string("20 10 1\n0.001 0.01 1.0 1 ") + c.tail);
    EXPECT_FLOAT_EQ(pd::STEADY_DAMPING, c.steady) << c.tail;
    EXPECT_FLOAT_EQ(pd::TRANSIENT_DAMPING, c.transient) << c.tail;
    EXPECT_EQ(pd::PRINT_INTERVAL, c.interval) << c.tail;
  }
}

TEST(PcgInput, BadInputStops) {
  struct Case {
    const char* input;
    const char* listing_text;
  };
  const std::vector<Case> cases = {
      {"0 10 1\n0.001 0.01 1.0 1 5 0 1.0\n",
       " KARSTEL INPUT ERROR: PCG ITERATION LIMITS MXITER 0 AND ITER1 10 MUST BOTH BE AT LEAST 1"},
      {"20 0 1\n0.001 0.01 1.0 1 5 0 1.0\n",
       " KARSTEL INPUT ERROR: PCG ITERATION LIMITS MXITER 20 AND ITER1 0 MUST BOTH BE AT LEAST 1"},
      {"20 -4 1\n0.001 0.01 1.0 1 5 0 1.0\n", "MXITER 20 AND ITER1 -4 MUST BOTH BE AT LEAST 1"},
      {"50000 50000 1\n0.001 0.01 1.0 1 5 0 1.0\n", "MXITER 50000 AND ITER1 50000 ARE TOO LARGE TO HOLD"},
      {"20 x 1\n", " FILE UNIT   13 : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:"},
      {"20 10 1\n# a comment\n0.001 0.01 1.0 1 5 0 1.0\n", " ERROR READING THE PCG SOLVER SETTINGS FROM FILE"},
      {"20 10 1\n0.001 0.01 1.0\n", " ERROR READING THE PCG SOLVER SETTINGS FROM FILE"},
      {"20 10 1\n0.001 0.01 1.0 1 5 0 -0.5\n", " ERROR READING THE PCG SOLVER SETTINGS FROM FILE"},
  };
  for (const Case& c : cases) {
    GridRun run(3, 2, 1);
    EXPECT_EQ(stop_status([&] { solver_test::set_up(Solver::PCG, c.input); }), 1) << c.input;
    EXPECT_NE(run.listing().find(c.listing_text), std::string::npos) << c.input << run.listing();
  }
}

TEST(PcgSolve, PolynomialCoefficients) {
  // Fixed bound 2: C1 = 2.25 B, C2 = 1.6875 B^2, C3 = 0.46875 B^3.
  {
    GridRun run(4, 3, 1);
    run.join(1.0f, 1.0f, 0.0f);
    gb::IBOUND(1, 1, 1) = -1;
    gb::HNEW(1, 1, 1) = 1.0;
    solver_test::set_up(Solver::PCG, "5 20 2\n1e-5 1e-4 0.0 2 1 0 1.0\n");
    solver_test::solve_step(Solver::PCG);
    EXPECT_FLOAT_EQ(pd::POLYNOMIAL_BOUND, 2.0f);
    EXPECT_FLOAT_EQ(pd::POLY_C1, 4.5f);
    EXPECT_FLOAT_EQ(pd::POLY_C2, 6.75f);
    EXPECT_FLOAT_EQ(pd::POLY_C3, 3.75f);
  }
  // Computed bound: a row of four active cells between fixed heads, all joined by conductance 1.
  // The diagonal is -2 at active cells and -1 at the fixed ones, so the scaled conductance is 1/2
  // between active cells and 1/sqrt(2) to a fixed cell: the bound is 1 + 1/2 + 1/sqrt(2).
  {
    GridRun run(6, 1, 1);
    run.join(1.0f, 0.0f, 0.0f);
    gb::IBOUND(1, 1, 1) = gb::IBOUND(6, 1, 1) = -1;
    solver_test::set_up(Solver::PCG, "5 20 2\n1e-5 1e-4 0.0 1 1 0 1.0\n");
    solver_test::solve_step(Solver::PCG);
    EXPECT_FLOAT_EQ(pd::POLYNOMIAL_BOUND, static_cast<float>(1.5 + 1.0 / std::sqrt(2.0)));
    // After the call the matrix is back unscaled and the diagonal holds its saved values.
    EXPECT_FLOAT_EQ(gb::CONDROW(2, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(gb::CONDROW(5, 1, 1), 1.0f);
    EXPECT_EQ(gb::HCOEF(3, 1, 1), 0.0);
  }
}

TEST(PcgSolve, IsolatedCellsAreRemoved) {
  struct Case {
    int ihcofadd;
    double hcof;  // diagonal coefficient of the cell that no conductance joins
    bool removed;
  };
  const std::vector<Case> cases = {{0, 0.0, true}, {0, -0.5, true}, {1, 0.0, true}, {1, -0.5, false}};
  for (const Case& c : cases) {
    GridRun run(3, 1, 1);
    gb::CONDROW(1, 1, 1) = 1.0f;  // cells 1 and 2 are joined, cell 3 is not
    gb::IBOUND(1, 1, 1) = -1;
    gb::HNEW(1, 1, 1) = 4.0;
    gb::HNEW(3, 1, 1) = 3.0;
    gb::HCOEF(3, 1, 1) = c.hcof;
    gb::RHSIDE(3, 1, 1) = c.hcof * 2.0;  // a boundary at head 2
    solver_test::set_up(Solver::PCG, std::string("3 10 1 ") + std::to_string(c.ihcofadd) + "\n1e-5 1e-4 1.0 1 1 0 1.0\n");
    run.fresh_listing();
    const auto r = solver_test::solve_step(Solver::PCG);
    EXPECT_EQ(r.error, 0);
    const std::string lst = run.fresh_listing();
    EXPECT_EQ(has_exact_lines(lst, {"", " ISOLATED CELL IS BEING ELIMINATED (LAYER,ROW,COL):     1     1     3", " (PCG7AP)"}),
              c.removed)
        << c.ihcofadd << " " << c.hcof << "\n"
        << lst;
    EXPECT_EQ(gb::IBOUND(3, 1, 1), c.removed ? 0 : 1);
    EXPECT_DOUBLE_EQ(gb::HNEW(3, 1, 1), c.removed ? static_cast<double>(gb::HDRYVAL) : 2.0);
    EXPECT_NEAR(gb::HNEW(2, 1, 1), 4.0, 1e-6);
  }
}

// Every cell at head 5 with a head-dependent boundary at 5: the heads already solve every
// equation, the fixed ones included.
TEST(PcgSolve, InitialHeadsThatSolveTheEquations) {
  for (int ihcofadd : {1, 0}) {
    GridRun run(5, 1, 1);
    run.join(1.0f, 0.0f, 0.0f);
    for (int j = 1; j <= 5; ++j) {
      gb::HNEW(j, 1, 1) = 5.0;
      gb::HCOEF(j, 1, 1) = -1.0;
      gb::RHSIDE(j, 1, 1) = -5.0;
    }
    solver_test::set_up(Solver::PCG, "1 10 1 " + std::to_string(ihcofadd) + "\n1e-5 1e-4 1.0 1 1 0 1.0\n");
    run.fresh_listing();
    const auto r = solver_test::solve_step(Solver::PCG);
    EXPECT_EQ(r.converged, 1) << ihcofadd;
    EXPECT_EQ(r.error, 0) << ihcofadd;
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(gb::HNEW(j, 1, 1), 5.0);
    const std::string lst = run.fresh_listing();
    EXPECT_EQ(has_exact_lines(lst, {" INITIAL HNEW IS AN EXACT SOLUTION."}), ihcofadd == 1) << lst;
    // Without the option the inner iteration runs and finds no change.
    EXPECT_EQ(has_lines(lst, {"     1 CALLS TO PCG ROUTINE FOR TIME STEP   1 IN STRESS PERIOD    1",
                              "     1 TOTAL ITERATIONS"}),
              ihcofadd == 0)
        << lst;
  }
}

// A system solved exactly by its first inner iteration leaves residuals of exactly 0; with
// MXITER 1 that meets the closure, whatever the head change.
TEST(PcgSolve, ExactSolutionInOneInnerIterationConverges) {
  for (int ihcofadd : {0, 1}) {
    GridRun run(3, 1, 1);
    one_unknown(run);
    solver_test::set_up(Solver::PCG, "1 10 1 " + std::to_string(ihcofadd) + "\n1e-5 1e-4 1.0 1 1 0 1.0\n");
    const auto r = solver_test::solve_step(Solver::PCG);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.converged, 1);
    EXPECT_EQ(gb::HNEW(2, 1, 1), 15.0);
    EXPECT_EQ(pd::MAX_HEAD_CHANGE(1), 15.0f);
    EXPECT_EQ(pd::MAX_RESIDUAL(1), 0.0f);
    const std::string lst = run.listing();
    EXPECT_EQ(lst.find("CONJUGATE-GRADIENT METHOD FAILED"), std::string::npos) << lst;
    EXPECT_EQ(has_exact_lines(lst, {" HNEW FOR CURRENT INNER ITERATION IS AN EXACT SOLUTION."}), ihcofadd == 1) << lst;
  }
}

// With several outer iterations a residual of exactly 0 still ends the inner iterations without
// a failure, but the step converges only once the first inner iteration's head change is within
// the closure: the first call moves the head from 0 to 15 and leaves the flag 0 (the terms that
// depend on head must be formed again); the second, from the solution, changes nothing and
// converges. With IHCOFADD each call reports its exact inner iteration (the fixed heads' own
// residuals keep the starting heads from counting as exact).
TEST(PcgSolve, ExactSolutionWithSeveralOuterIterationsNeedsTheClosedHeadChange) {
  for (int ihcofadd : {0, 1}) {
    GridRun run(3, 1, 1);
    one_unknown(run);
    solver_test::set_up(Solver::PCG, "5 10 1 " + std::to_string(ihcofadd) + "\n1e-5 1e-4 1.0 1 1 0 1.0\n");
    int conv = -1, err = 0;
    PCG7AP(1, conv, 1, 1, err, 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(conv, 0) << ihcofadd;
    EXPECT_EQ(gb::HNEW(2, 1, 1), 15.0);
    EXPECT_EQ(pd::MAX_RESIDUAL(1), 0.0f);
    EXPECT_EQ(pd::FIRST_INNER_FLAG(1), 1);
    conv = -1;
    PCG7AP(2, conv, 1, 1, err, 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(conv, 1) << ihcofadd;
    EXPECT_EQ(gb::HNEW(2, 1, 1), 15.0);
    const std::string lst = run.listing();
    EXPECT_EQ(lst.find("CONJUGATE-GRADIENT METHOD FAILED"), std::string::npos) << lst;
    std::size_t exact = 0;
    for (const std::string& line : test_support::lines_of(lst))
      if (line == " HNEW FOR CURRENT INNER ITERATION IS AN EXACT SOLUTION.") ++exact;
    EXPECT_EQ(exact, ihcofadd == 1 ? 2u : 0u) << lst;
  }
}

// With several outer iterations, the damping factor of the period's kind blends the heads the
// call started from with the solution, and scales the recorded largest change and residual with
// them. A single outer iteration keeps the solution undamped, so its records and closure test
// take the change as made.
TEST(PcgSolve, DampingOfHeadsAndRecords) {
  struct Case {
    int steady;
    int mxiter;
    float head;  // head of the unknown after the first call, which is also its recorded change
    int conv;
  };
  for (const Case c : {Case{1, 5, 7.5f, 0}, Case{0, 5, 3.75f, 0}, Case{1, 1, 15.0f, 1}, Case{0, 1, 15.0f, 1}}) {
    GridRun run(3, 1, 1);
    one_unknown(run);
    gb::ISTEADY(1) = c.steady;
    solver_test::set_up(Solver::PCG, std::to_string(c.mxiter) + " 10 1\n1e-5 1e-4 1.0 1 1 0 -0.5 0.25\n");
    int conv = 0, err = 0;
    PCG7AP(1, conv, 1, 1, err, 1);
    EXPECT_EQ(err, 0);
    // Several outer iterations: the head change of the first inner iteration exceeds the
    // closure; one: the residual left is exactly 0.
    EXPECT_EQ(conv, c.conv) << c.mxiter;
    EXPECT_DOUBLE_EQ(gb::HNEW(2, 1, 1), c.head) << c.steady << " " << c.mxiter;
    EXPECT_FLOAT_EQ(pd::MAX_HEAD_CHANGE(1), c.head) << c.steady << " " << c.mxiter;
    EXPECT_EQ(pd::MAX_HEAD_CHANGE_CELL(3, 1), 2);
    EXPECT_EQ(pd::FIRST_INNER_FLAG(1), 1);
    // Fixed heads keep their values exactly.
    EXPECT_EQ(gb::HNEW(3, 1, 1), 20.0);
  }
}

TEST(PcgSolve, FailuresSetTheErrorFlag) {
  struct Case {
    const char* what;
    const char* line1;
    double hcof;  // diagonal coefficient of cell 2
    std::vector<std::string> listing;
  };
  const std::vector<Case> cases = {
      {"pivots of both signs", "5 10 1\n", 10.0,
       {"", " MATRIX IS SEVERELY NON-DIAGONALLY DOMINANT.  CHECK INPUT FILES.", " -- STOP EXECUTION (PCG7AP)"}},
      {"diagonal not negative for scaling", "5 10 2\n", 10.0,
       {"", " MATRIX DIAGONAL IS NOT NEGATIVE AT CELL (LAYER,ROW,COL):     1     1     2",
        " THE MATRIX CANNOT BE SCALED -- STOP EXECUTION (PCG7AP)"}},
  };
  for (const Case& c : cases) {
    GridRun run(4, 1, 1);
    run.join(1.0f, 0.0f, 0.0f);
    gb::IBOUND(1, 1, 1) = -1;
    gb::HCOEF(2, 1, 1) = c.hcof;
    solver_test::set_up(Solver::PCG, std::string(c.line1) + "1e-5 1e-4 1.0 1 1 0 1.0\n");
    const auto r = solver_test::solve_step(Solver::PCG);
    EXPECT_EQ(r.error, 1) << c.what;
    EXPECT_EQ(r.converged, 0) << c.what;
    EXPECT_TRUE(has_exact_lines(run.listing(), c.listing)) << c.what << "\n" << run.listing();
    for (int j = 2; j <= 4; ++j) EXPECT_FALSE(std::isnan(gb::HNEW(j, 1, 1))) << c.what;
  }
}

// Two cells between fixed heads 10 and 40, joined by conductances 1, 1 and 1.5: the factor
// diagonal (-2 and -2) and its reciprocals are exact, and the first inner iteration finds the
// heads 21.25 and 32.5 with residuals of exactly 0. The tables
// under each print mode, for a narrow grid and for one of more than 999 columns (whose other
// cells are no-flow cells).
TEST(PcgSolve, ConvergenceTables) {
  const std::vector<std::string> narrow = {
      " ",
      " ",
      "     1 CALLS TO PCG ROUTINE FOR TIME STEP   1 IN STRESS PERIOD    1",
      "     1 TOTAL ITERATIONS",
      " ",
      " MAXIMUM HEAD CHANGE FOR EACH ITERATION (1 INDICATES THE FIRST INNER ITERATION):",
      "",
      "    HEAD CHANGE    HEAD CHANGE    HEAD CHANGE    HEAD CHANGE    HEAD CHANGE ",
      "   LAYER,ROW,COL  LAYER,ROW,COL  LAYER,ROW,COL  LAYER,ROW,COL  LAYER,ROW,COL",
      " " + std::string(75, '-'),
      "   1   32.50    ",
      "   (  1,  1,  3)",
      " ",
      " MAXIMUM RESIDUAL FOR EACH ITERATION (1 INDICATES THE FIRST INNER ITERATION):",
      "",
      "    RESIDUAL       RESIDUAL       RESIDUAL       RESIDUAL       RESIDUAL    ",
      "   LAYER,ROW,COL  LAYER,ROW,COL  LAYER,ROW,COL  LAYER,ROW,COL  LAYER,ROW,COL",
      " " + std::string(75, '-'),
      "   1   0.000    ",
      "   (  0,  0,  0)",
      " ",
      " ",
  };
  std::vector<std::string> wide = narrow, last_iter1 = narrow;
  wide[10] = "     1   32.50      ";
  wide[11] = "   (  1,    1,    3)";
  wide[18] = "     1   0.000      ";
  wide[19] = "   (  0,    0,    0)";
  last_iter1[5] = " MAXIMUM HEAD CHANGE FOR LAST ITER1 ITERATIONS";
  last_iter1.insert(last_iter1.begin() + 6, " (1 INDICATES THE FIRST INNER ITERATION):");
  last_iter1[14] = " MAXIMUM RESIDUAL FOR LAST ITER1 ITERATIONS";
  last_iter1.insert(last_iter1.begin() + 15, " (1 INDICATES THE FIRST INNER ITERATION):");
  struct Case {
    int ncol, print_mode;
    std::vector<std::string> listing;  // all the solve writes
  };
  const std::vector<Case> cases = {
      {4, 0, narrow},
      {1200, 0, wide},
      {4, -1, last_iter1},
      {4, 1, {narrow.begin(), narrow.begin() + 4}},
      {4, 2, {}},
      {4, 3, {}},  // tables only for a step that did not converge
  };
  for (const Case& c : cases) {
    GridRun run(c.ncol, 1, 1);
    for (int j = 1; j <= 2; ++j) gb::CONDROW(j, 1, 1) = 1.0f;
    gb::CONDROW(3, 1, 1) = 1.5f;
    for (int j = 5; j <= c.ncol; ++j) gb::IBOUND(j, 1, 1) = 0;
    gb::IBOUND(1, 1, 1) = gb::IBOUND(4, 1, 1) = -1;
    gb::HNEW(1, 1, 1) = 10.0;
    gb::HNEW(4, 1, 1) = 40.0;
    solver_test::set_up(Solver::PCG, "1 5 3\n1e-5 1e-4 0.0 1 1 " + std::to_string(c.print_mode) + " 1.0\n");
    run.fresh_listing();
    const auto r = solver_test::solve_step(Solver::PCG);
    EXPECT_EQ(r.converged, 1);
    EXPECT_EQ(gb::HNEW(2, 1, 1), 21.25);
    EXPECT_EQ(gb::HNEW(3, 1, 1), 32.5);
    const std::string lst = run.fresh_listing();
    EXPECT_EQ(test_support::lines_of(lst), c.listing) << c.ncol << " " << c.print_mode << "\n" << lst;
  }
}

// The factor of a cell that was active in an earlier call and is a fixed head now is not read
// again: one inner iteration then gives the same heads as on a fresh start, for the plain
// incomplete Cholesky factor as for the modified one.
TEST(PcgSolve, FactorOfAnEarlierCallIsNotRead) {
  for (const char* type : {"1", "3"}) {
    auto heads_after_one_iteration = [&](bool earlier_call) {
      GridRun run(4, 3, 1);
      run.join(1.0f, 2.0f, 0.0f);
      gb::IBOUND(1, 1, 1) = -1;
      gb::HNEW(1, 1, 1) = 10.0;
      solver_test::set_up(Solver::PCG, std::string("1 1 ") + type + "\n1e-9 1e-9 0.9 1 1 2 1.0\n");
      int conv = 0, err = 0;
      if (earlier_call) PCG7AP(1, conv, 1, 1, err, 1);
      gb::IBOUND(2, 2, 1) = -1;  // the cell becomes a fixed head at 6
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) gb::HNEW(j, i, 1) = i == 1 && j == 1 ? 10.0 : 6.0;
      PCG7AP(1, conv, 2, 1, err, 1);
      return std::vector<double>(gb::HNEW.begin(), gb::HNEW.end());
    };
    EXPECT_EQ(heads_after_one_iteration(true), heads_after_one_iteration(false)) << type;
  }
}

// Two cells joined only to each other, each receiving 1, have no solution: the polynomial
// preconditioner turns their equal residuals into a direction along which the matrix gives 0.
// With one outer iteration that ends the run's solve with the conjugate-gradient failure; with
// several, the step length 1 is taken and the outer iterations go on.
TEST(PcgSolve, DirectionWithoutCurvature) {
  for (const int mxiter : {1, 3}) {
    GridRun run(2, 1, 1);
    run.join(2.0f, 0.0f, 0.0f);
    gb::RHSIDE(1, 1, 1) = gb::RHSIDE(2, 1, 1) = 1.0;
    solver_test::set_up(Solver::PCG, std::to_string(mxiter) + " 10 2\n1e-5 1e-4 0.0 1 1 0 1.0\n");
    const auto r = solver_test::solve_step(Solver::PCG);
    const bool fails = mxiter == 1;
    EXPECT_EQ(r.error, fails ? 1 : 0) << mxiter;
    EXPECT_EQ(r.converged, 0) << mxiter;
    EXPECT_EQ(has_exact_lines(run.listing(), {"", " CONJUGATE-GRADIENT METHOD FAILED.",
                                              " SET MXITER GREATER THAN ONE AND TRY AGAIN.  STOP EXECUTION"}),
              fails)
        << mxiter << "\n"
        << run.listing();
    // Calls that go on leave the conductance in unscaled form.
    if (!fails) {
      EXPECT_EQ(gb::CONDROW(1, 1, 1), 2.0f);
    }
  }
}
