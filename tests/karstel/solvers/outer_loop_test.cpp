// The solvers in the daily driver's outer iterations, on the small grid of the fixture: the
// solver count that set-up accepts, a day solved by each solver, the iteration limit, a failed
// solve that ends the run, and the head closure the well packages borrow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/solvers/classic_solvers.h"
#include "karstel/solvers/de47.h"
#include "karstel/solvers/pcg7.h"
#include "karstel/solvers/sip7.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/stop.h"

using karstel_test::RunFolder;
using test_support::has_exact_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;

namespace {

// The fixture's name file with its solver line replaced by `solvers` (name-file lines).
void with_solvers(RunFolder& run, const std::string& solvers) {
  std::string nam = run.get("karstel.nam");
  nam.erase(nam.find("SIP "));
  run.put("karstel.nam", nam + solvers);
}

// Every pair of neighbouring cells joined by conductance 1, except the no-flow cell (2, 2, 1).
// With no storage and no stress, every head settles at the fixed head of cell (3, 1, 1), 9.
void join_cells() {
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 3; ++j) {
        gb::CONDROW(j, i, k) = j < 3 ? 1.0f : 0.0f;
        gb::CONDCOL(j, i, k) = i < 2 ? 1.0f : 0.0f;
        gb::CONDVERT(j, i, k) = k < 2 ? 1.0f : 0.0f;
      }
  gb::CONDROW(1, 2, 1) = gb::CONDROW(2, 2, 1) = gb::CONDCOL(2, 1, 1) = gb::CONDVERT(2, 2, 1) = 0.0f;
}

}  // namespace

TEST(SolverLoop, SetUpAcceptsExactlyOneSolver) {
  struct Case {
    const char* what;
    std::string solvers;
    const char* text;  // in the listing and on the screen
  };
  const std::vector<Case> cases = {
      {"none", "", "No solver is listed in the KARSTEL name file karstel.nam; list one of SIP, DE4, PCG and ZKR"},
      {"two", "SIP 19 sip.txt\nPCG 20 pcg.txt\n",
       "Solvers SIP, PCG are listed in the KARSTEL name file karstel.nam; list only one of them"},
      {"three", "DE4 21 de4.txt\nSIP 19 sip.txt\nPCG 20 pcg.txt\n",
       "Solvers SIP, DE4, PCG are listed in the KARSTEL name file karstel.nam; list only one of them"},
      {"GMG alone", "GMG 20 sip.txt\n", "The GMG solver is not included in this version of KARSTEL"},
  };
  for (const Case& c : cases) {
    RunFolder run("small");
    run.put("pcg.txt", "5 10 1\n0.001 0.01 1.0 1 1 0 1.0\n");
    run.put("de4.txt", "1\n1 0 1.0 0.001 1\n");
    with_solvers(run, c.solvers);
    ::testing::internal::CaptureStdout();
    const int status = stop_status([] { qlnk_karstel_setup(); });
    const std::string screen = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_TRUE(has_exact_lines(run.get("karstel.lst"), {std::string(" ") + c.text})) << c.what;
    EXPECT_NE(screen.find(c.text), std::string::npos) << c.what << screen;
    // No solver read its file.
    EXPECT_EQ(run.get("karstel.lst").find("SOLUTION PACKAGE"), std::string::npos) << c.what;
  }
}

// One day of the fixture (steps of 1 day) solved by each solver in the outer iterations.
TEST(SolverLoop, EachSolverSolvesTheDay) {
  struct Case {
    const char* what;
    std::string line, file;
  };
  const std::vector<Case> cases = {
      {"PCG", "PCG 20 pcg.txt\n", "20 10 1\n1e-6 1e-6 1.0 1 1 1 1.0\n"},
      {"PCG, polynomial", "PCG 20 pcg.txt\n", "20 10 2\n1e-6 1e-6 1.0 1 1 1 1.0\n"},
      {"SIP", "SIP 20 sip.txt\n", "100 5\n1.0 1e-7 1 0 1\n"},
      {"DE4", "DE4 20 de4.txt\n", "1\n1 0 1.0 1e-6 1\n"},
      {"DE4, external iterations", "DE4 20 de4.txt\n", "5\n3 1 1.0 1e-6 1\n"},
  };
  for (const Case& c : cases) {
    RunFolder run("small");
    const std::string name = c.line.substr(7, 7);
    run.put(name, c.file);
    with_solvers(run, c.line);
    qlnk_karstel_setup();
    join_cells();
    qlnk_karstel_step();
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) {
          if (gb::IBOUND(j, i, k) == 0) continue;
          EXPECT_NEAR(gb::HNEW(j, i, k), 9.0, 1e-4) << c.what << " " << j << "," << i << "," << k;
        }
    EXPECT_EQ(gb::HNEW(2, 2, 1), static_cast<double>(-999.99f)) << c.what;
    const std::string lst = run.get("karstel.lst");
    EXPECT_EQ(lst.find("FAILURE TO MEET SOLVER CONVERGENCE CRITERIA"), std::string::npos) << c.what;
    EXPECT_EQ(lst.find("FAILED TO MEET SOLVER CONVERGENCE CRITERIA"), std::string::npos) << c.what;
  }
}

// Outer iterations end at MXITER when the solver does not converge; the driver reports the step.
TEST(SolverLoop, IterationLimitEndsTheStepUnconverged) {
  RunFolder run("small");
  run.put("pcg.txt", "2 1 1\n1e-9 1e-9 1.0 1 1 1 1.0\n");
  with_solvers(run, "PCG 20 pcg.txt\n");
  qlnk_karstel_setup();
  join_cells();
  qlnk_karstel_step();
  EXPECT_TRUE(has_exact_lines(run.get("karstel.lst"),
                              {" ", " ", "     2 CALLS TO PCG ROUTINE FOR TIME STEP   1 IN STRESS PERIOD    1",
                               "     2 TOTAL ITERATIONS"}))
      << run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(run.get("karstel.lst"),
                              {" FAILURE TO MEET SOLVER CONVERGENCE CRITERIA", " BUDGET PERCENT DISCREPANCY IS    0.0000",
                               " CONTINUING EXECUTION"}));
  EXPECT_EQ(karstel_run_record::NFAILCONV, 1);
}

// A solve that fails stops the run after writing its reason; the screen points to the listing.
TEST(SolverLoop, FailedSolveStopsTheRun) {
  RunFolder run("small");
  run.put("sip.txt", "5 3\n1.0 0.001 0 0.01 1\n");  // the fixture joins no cell: every pivot is 0
  qlnk_karstel_setup();
  ::testing::internal::CaptureStdout();
  const int status = stop_status([] { qlnk_karstel_step(); });
  const std::string screen = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(screen, " KARSTEL SIP SOLVER FAILED; SEE THE LISTING FILE karstel.lst\n");
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst, {" ", " DIVIDE BY 0 IN SIP AT LAYER  1,  ROW   1,  COLUMN   1"})) << lst;
  EXPECT_EQ(lst.find("FAILURE TO MEET"), std::string::npos);  // the step ends at the failed solve
  EXPECT_EQ(gb::HNEW(1, 1, 1), 8.0);
}

// The closure copied by the well packages: 0, then SIP's, DE4's and PCG's in turn for each
// solver listed.
TEST(SolverLoop, HeadClosureBorrowedByTheWells) {
  {
    RunFolder run;
    sip_solver_data::HEAD_CLOSURE = 0.5f;
    de4_solver_data::D4HCLOSE = 0.25f;
    pcg_solver_data::HEAD_CLOSURE = 0.125f;
    struct Case {
      int sip, de4, pcg;
      double closure;
    };
    const std::vector<Case> cases = {{0, 0, 0, 0.0},    {9, 0, 0, 0.5},   {0, 10, 0, 0.25},
                                     {0, 0, 13, 0.125}, {9, 10, 0, 0.25}, {9, 0, 13, 0.125}};
    for (const Case& c : cases) EXPECT_EQ(classic_solver_head_closure(c.sip, c.de4, c.pcg), c.closure);
  }
  // As read by the set-up, widened from single precision.
  RunFolder run("small");
  run.put("pcg.txt", "5 10 1\n0.001 0.01 1.0 1 1 0 1.0\n");
  with_solvers(run, "PCG 20 pcg.txt\n");
  qlnk_karstel_setup();
  EXPECT_EQ(classic_solver_head_closure(0, 0, 20), static_cast<double>(0.001f));
}

// The end of the run releases the data of a solver's grid; a grid without data is passed over.
TEST(SolverLoop, ReleaseOfTheSolverData) {
  RunFolder run("small");
  run.put("pcg.txt", "5 10 1\n0.001 0.01 1.0 1 1 0 1.0\n");
  with_solvers(run, "PCG 20 pcg.txt\n");
  qlnk_karstel_setup();
  PCG7DEALLOC(2);
  SIP7DEALLOC(1);
  DE47DEALLOC(1);
  EXPECT_EQ(pcg_solver_data::WORK_VECTOR.size(), 12);
  PCG7DEALLOC(1);
  EXPECT_FALSE(pcg_solver_data::WORK_VECTOR.allocated());
  EXPECT_EQ(stop_status([] { SPCG7SETPTRS(1); }), 1);
}
