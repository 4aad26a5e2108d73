// SIP: the input file and its echo, parameters from a given seed and from the model, the cycle
// of parameters and sweep directions, the zero-pivot stop, refused input and the head-change
// table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/sip7.h"
#include "karstel/solvers/solver_support.h"

using solver_test::GridRun;
using solver_test::Solver;
using test_support::has_exact_lines;
using test_support::lines_of;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace sd = sip_solver_data;

TEST(SipInput, EchoWithParametersFromAGivenSeed) {
  GridRun run(3, 2, 1);
  // The settings record runs over two lines; acceleration 0 and a negative interval are replaced.
  solver_test::set_up(Solver::SIP, "# SIP settings\n5 5\n0 0.001 0 0.001\n-5\n");
  EXPECT_EQ(gb::MXITER, 5);
  EXPECT_EQ(lines_of(run.listing()),
            (std::vector<std::string>{
                " ", " SIP -- STRONGLY-IMPLICIT PROCEDURE SOLUTION PACKAGE",
                "                    VERSION 7, 5/2/2005 INPUT READ FROM UNIT   13", " # SIP settings",
                " MAXIMUM OF   5 ITERATIONS ALLOWED FOR CLOSURE", "  5 ITERATION PARAMETERS", " ",
                "          SOLUTION BY THE STRONGLY IMPLICIT PROCEDURE",
                "          -------------------------------------------",
                " MAXIMUM ITERATIONS ALLOWED FOR CLOSURE =        5",
                "                 ACCELERATION PARAMETER =     1.0000    ",
                "      HEAD CHANGE CRITERION FOR CLOSURE =    0.10000E-02",
                "      SIP HEAD CHANGE PRINTOUT INTERVAL =      999", " ",
                "     5 ITERATION PARAMETERS CALCULATED FROM SPECIFIED WSEED = 0.00100000 :", "",
                "  0.000000E+00 0.822172E+00 0.968377E+00 0.994377E+00 0.999000E+00"}));
  // 1 - 0.001^((i-1)/4)
  const float want[5] = {0.0f, 1.0f - std::pow(0.001f, 0.25f), 1.0f - std::pow(0.001f, 0.5f),
                         1.0f - std::pow(0.001f, 0.75f), 0.999f};
  for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(sd::ITERATION_PARAMETERS(i), want[i - 1]) << i;
  EXPECT_EQ(sd::MAX_CHANGE.size(), 5);
  EXPECT_EQ(sd::HEAD_CHANGE.size(), 6);
}

TEST(SipInput, SettingsAsReadOrReplaced) {
  struct Case {
    const char* record2;
    float accel;
    int interval;
    bool model_seed;
  };
  const std::vector<Case> cases = {
      {"-0.5 0.01 0 0.1 3\n", -0.5f, 3, false},
      {"1.2 0.01 0 0.1 0\n", 1.2f, 999, false},
      {"1.0 0.01 7 0.1 2\n", 1.0f, 2, true},
  };
  for (const Case& c : cases) {
    GridRun run(3, 2, 1);
    solver_test::set_up(Solver::SIP, std::string("10 4\n") + c.record2);
    EXPECT_FLOAT_EQ(sd::ACCELERATION, c.accel) << c.record2;
    EXPECT_EQ(sd::PRINT_INTERVAL, c.interval) << c.record2;
    const std::string lst = run.listing();
    EXPECT_EQ(has_exact_lines(lst, {" ", "     CALCULATE ITERATION PARAMETERS FROM MODEL CALCULATED WSEED"}), c.model_seed)
        << c.record2 << lst;
    EXPECT_EQ(lst.find("SPECIFIED WSEED") == std::string::npos, c.model_seed) << c.record2;
  }
}

TEST(SipInput, BadInputStops) {
  struct Case {
    const char* input;
    const char* listing_text;
  };
  const std::vector<Case> cases = {
      {"10 1\n1.0 0.01 0 0.1 1\n", " KARSTEL INPUT ERROR: SIP NEEDS AT LEAST 2 ITERATION PARAMETERS, NOT 1"},
      {"10 0\n1.0 0.01 0 0.1 1\n", " KARSTEL INPUT ERROR: SIP NEEDS AT LEAST 2 ITERATION PARAMETERS, NOT 0"},
      {"10\n1.0 0.01 0 0.1 1\n", "SIP NEEDS AT LEAST 2 ITERATION PARAMETERS, NOT 0"},
      {"10 five\n", " FILE UNIT   13 : ERROR CONVERTING \"five\" TO AN INTEGER IN LINE:"},
      {"10 5\n1.0 0.01 0.5 0.1 1\n", " ERROR READING THE SIP SOLVER SETTINGS FROM FILE"},
      {"10 5\n1.0 0.01 0 0.1\n", " ERROR READING THE SIP SOLVER SETTINGS FROM FILE"},
      {"10 5\n1.0 0.01 0 -0.5 1\n",
       " KARSTEL INPUT ERROR: SIP SEED WSEED MUST NOT BE NEGATIVE, NOT -0.500000 IN FILE \"sip.txt\" (UNIT 13, LINE 2)"},
  };
  for (const Case& c : cases) {
    GridRun run(3, 2, 1);
    EXPECT_EQ(stop_status([&] { solver_test::set_up(Solver::SIP, c.input); }), 1) << c.input;
    EXPECT_NE(run.listing().find(c.listing_text), std::string::npos) << c.input << run.listing();
  }
}

// A single-layer grid of 3 x 3 cells joined by conductance 1: in every cell the larger and the
// smaller conductance of each direction are 1 (a missing one takes the other's value), and the
// layer direction has none, so the cell seed is (pi^2 / 18) / 2.
TEST(SipSolve, ParametersFromTheModelOnce) {
  GridRun run(3, 3, 1);
  run.join(1.0f, 1.0f, 0.0f);
  gb::IBOUND(2, 2, 1) = -1;
  gb::HNEW(2, 2, 1) = 1.0;
  solver_test::set_up(Solver::SIP, "20 3\n1.0 1e-5 1 0.5 1\n");
  run.fresh_listing();
  const auto r = solver_test::solve_step(Solver::SIP);
  EXPECT_EQ(r.converged, 1);
  EXPECT_EQ(sd::SEED_SOURCE, 0);
  const float seed = 9.869604f / 18.0f / 2.0f;
  EXPECT_FLOAT_EQ(sd::ITERATION_PARAMETERS(2), 1.0f - std::sqrt(seed));
  EXPECT_FLOAT_EQ(sd::ITERATION_PARAMETERS(3), 1.0f - seed);
  const std::string lst = run.fresh_listing();
  EXPECT_TRUE(has_exact_lines(lst, {" ", " AVERAGE SEED = 0.27415568", " MINIMUM SEED = 0.27415568", " ",
                                    "     3 ITERATION PARAMETERS CALCULATED FROM AVERAGE SEED:", "",
                                    "  0.000000E+00 0.476401E+00 0.725844E+00"}))
      << lst;
  EXPECT_NEAR(gb::HNEW(1, 1, 1), 1.0, 1e-4);
  // The next time step computes nothing again.
  solver_test::solve_step(Solver::SIP, 2);
  EXPECT_EQ(run.fresh_listing().find("SEED"), std::string::npos);
}

// Outer iterations take the parameters in turn and sweep upward when odd, downward when even:
// from the same heads, iterations 1 and 7 (parameter 1, upward) change the heads alike, as do 2
// and 8; 1 and 4 share the parameter but not the direction, 1 and 3 the direction but not the
// parameter.
TEST(SipSolve, ParameterCycleAndSweepDirection) {
  auto changes_of = [](int kiter) {
    GridRun run(4, 3, 2);
    run.join(1.0f, 2.0f, 0.5f);
    gb::IBOUND(1, 1, 1) = -1;
    gb::HNEW(1, 1, 1) = 10.0;
    gb::RHSIDE(3, 2, 2) = 1.0;
    solver_test::set_up(Solver::SIP, "10 3\n1.0 1e-5 0 0.05 1\n");
    int conv = 0, err = 0;
    SIP7SOLVE(kiter, conv, 1, 1, err, 1);
    EXPECT_EQ(err, 0);
    return std::vector<float>(sd::HEAD_CHANGE.begin(), sd::HEAD_CHANGE.end());
  };
  struct Case {
    int a, b;
    bool same;
  };
  const std::vector<Case> cases = {{1, 7, true}, {2, 8, true}, {1, 4, false}, {1, 3, false}, {2, 5, false}};
  for (const Case& c : cases) EXPECT_EQ(changes_of(c.a) == changes_of(c.b), c.same) << c.a << " " << c.b;
}

// Two cells of one column joined only to each other: the second cell of the sweep has a zero
// pivot, row 2 when sweeping upward, row 1 when sweeping downward.
TEST(SipSolve, ZeroPivotStops) {
  for (int kiter : {1, 2}) {
    GridRun run(1, 2, 1);
    gb::CONDCOL(1, 1, 1) = 3.0f;
    gb::HNEW(1, 1, 1) = 1.0;
    gb::HNEW(1, 2, 1) = 2.0;
    solver_test::set_up(Solver::SIP, "10 3\n1.0 1e-5 0 0.05 1\n");
    run.fresh_listing();
    int conv = 5, err = 0;
    SIP7SOLVE(kiter, conv, 1, 1, err, 1);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(conv, 5);  // left as it was
    EXPECT_EQ(gb::HNEW(1, 1, 1), 1.0);
    EXPECT_EQ(gb::HNEW(1, 2, 1), 2.0);
    const std::string row = kiter == 1 ? "   2" : "   1";
    EXPECT_EQ(lines_of(run.fresh_listing()),
              (std::vector<std::string>{" ", " DIVIDE BY 0 IN SIP AT LAYER  1,  ROW" + row + ",  COLUMN   1",
                                        " THIS CAN OCCUR WHEN A CELL IS CONNECTED TO THE REST OF",
                                        " THE MODEL THROUGH A SINGLE CONDUCTANCE BRANCH.  CHECK",
                                        " FOR THIS SITUATION AT THE INDICATED CELL."}));
  }
}

TEST(SipSolve, NoActiveCellForTheModelSeedStops) {
  GridRun run(2, 2, 1);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) gb::IBOUND(j, i, 1) = j == 1 ? -1 : 0;
  solver_test::set_up(Solver::SIP, "10 3\n1.0 1e-5 1 0 1\n");
  run.fresh_listing();
  const auto r = solver_test::solve_step(Solver::SIP);
  EXPECT_EQ(r.error, 1);
  EXPECT_EQ(lines_of(run.fresh_listing()),
            (std::vector<std::string>{
                " ", " THE GRID HAS NO ACTIVE CELL: SIP ITERATION PARAMETERS CANNOT BE CALCULATED FROM THE MODEL"}));
  for (int i = 1; i <= sd::PARAMETER_COUNT; ++i) EXPECT_FALSE(std::isnan(sd::ITERATION_PARAMETERS(i)));
}

// One unknown between fixed heads 10 and 20 is solved exactly by the first iteration; later ones
// change nothing (largest change 0 at cell 0, 0, 0). With a closure that nothing meets, the
// seventh iteration ends the step with the summary and a table of two groups.
TEST(SipSolve, HeadChangeTable) {
  GridRun run(3, 1, 1);
  run.join(1.0f, 0.0f, 0.0f);
  gb::IBOUND(1, 1, 1) = gb::IBOUND(3, 1, 1) = -1;
  gb::HNEW(1, 1, 1) = 10.0;
  gb::HNEW(3, 1, 1) = 20.0;
  solver_test::set_up(Solver::SIP, "7 2\n1.0 -1.0 0 0.01 4\n");
  run.fresh_listing();
  const auto r = solver_test::solve_step(Solver::SIP);
  EXPECT_EQ(r.iterations, 7);
  EXPECT_EQ(r.converged, 0);
  EXPECT_EQ(gb::HNEW(2, 1, 1), 15.0);
  EXPECT_EQ(lines_of(run.fresh_listing()),
            (std::vector<std::string>{
                " ", "     7 ITERATIONS FOR TIME STEP   1 IN STRESS PERIOD    1", " ",
                " MAXIMUM HEAD CHANGE FOR EACH ITERATION:", " ",
                "    HEAD CHANGE   HEAD CHANGE   HEAD CHANGE   HEAD CHANGE   HEAD CHANGE",
                "  LAYER,ROW,COL LAYER,ROW,COL LAYER,ROW,COL LAYER,ROW,COL LAYER,ROW,COL", " " + std::string(70, '-'),
                "      15.00         0.000         0.000         0.000         0.000    ",
                "  (  1,  1,  2) (  0,  0,  0) (  0,  0,  0) (  0,  0,  0) (  0,  0,  0)",
                "      0.000         0.000    ", "  (  0,  0,  0) (  0,  0,  0)", " "}));
  // A later time step that converges at its first iteration, not at the end of its period nor at
  // the print interval, writes the summary only.
  gb::NTSTEPS(1) = 5;
  sd::HEAD_CLOSURE = 0.0f;
  const auto r2 = solver_test::solve_step(Solver::SIP, 2);
  EXPECT_EQ(r2.converged, 1);
  EXPECT_EQ(lines_of(run.fresh_listing()),
            (std::vector<std::string>{"     1 ITERATIONS FOR TIME STEP   2 IN STRESS PERIOD    1"}));
}
