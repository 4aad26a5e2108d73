// Every classic solver, in each of its modes, on small systems with known answers: a chain of
// cells between two fixed heads (a straight line), the same chain with a source in every cell (a
// parabola, exact for the discrete equations) and a two-layer grid with no-flow cells, a fixed
// head, a head-dependent boundary and wells, against a dense direct solve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/solver_support.h"

using solver_test::GridRun;
using solver_test::Solver;
namespace gb = karstel_grid_block;

namespace {

struct Config {
  const char* what;
  Solver solver;
  const char* input;
  double tolerance;  // largest head error accepted
};

const std::vector<Config>& configs() {
  static const std::vector<Config> c = {
      {"PCG, modified incomplete Cholesky", Solver::PCG, "20 40 1\n1e-5 1e-4 1.0 1 1 0 1.0\n", 1e-3},
      {"PCG, incomplete Cholesky", Solver::PCG, "20 40 3\n1e-5 1e-4 0.0 1 1 0 1.0\n", 1e-3},
      {"PCG, polynomial", Solver::PCG, "20 40 2\n1e-5 1e-4 0.0 1 1 0 1.0\n", 1e-3},
      {"PCG, polynomial with fixed bound", Solver::PCG, "20 60 2\n1e-5 1e-4 0.0 2 1 0 1.0\n", 1e-3},
      {"PCG, one call", Solver::PCG, "1 100 1\n1e-6 1e-5 1.0 1 1 0 1.0\n", 1e-3},
      {"SIP, seed given", Solver::SIP, "200 5\n1.0 1e-6 0 0.01 1\n", 1e-3},
      {"SIP, seed from the model", Solver::SIP, "200 5\n1.0 1e-6 1 0 1\n", 1e-3},
      {"DE4, no iteration", Solver::DE4, "1\n1 0 1.0 1e-6 1\n", 1e-3},
      {"DE4, external iterations", Solver::DE4, "5\n3 0 1.0 1e-6 1\n", 1e-3},
      {"DE4, internal iterations", Solver::DE4, "5\n1 0 1.0 1e-6 1\n", 1e-3},
  };
  return c;
}

// A row of ncol cells, the first and the last at fixed heads 10 and 1, joined by conductance c;
// each active cell receives q.
void chain(int ncol, float c, double q) {
  for (int j = 1; j <= ncol; ++j) {
    gb::CONDROW(j, 1, 1) = j < ncol ? c : 0.0f;
    gb::RHSIDE(j, 1, 1) = -q;
  }
  gb::IBOUND(1, 1, 1) = gb::IBOUND(ncol, 1, 1) = -1;
  gb::HNEW(1, 1, 1) = 10.0;
  gb::HNEW(ncol, 1, 1) = 1.0;
  gb::RHSIDE(1, 1, 1) = gb::RHSIDE(ncol, 1, 1) = 0.0;
}

}  // namespace

TEST(SolverSystems, ChainBetweenFixedHeadsIsAStraightLine) {
  for (const Config& cfg : configs()) {
    GridRun run(10, 1, 1);
    chain(10, 2.0f, 0.0);
    solver_test::set_up(cfg.solver, cfg.input);
    const auto r = solver_test::solve_step(cfg.solver);
    EXPECT_EQ(r.error, 0) << cfg.what;
    EXPECT_EQ(r.converged, 1) << cfg.what;
    for (int j = 1; j <= 10; ++j) EXPECT_NEAR(gb::HNEW(j, 1, 1), 11.0 - j, cfg.tolerance) << cfg.what << " column " << j;
  }
}

TEST(SolverSystems, ChainWithSourcesIsAParabola) {
  // With n cells between the fixed ones, cell i (1..n) has h = 10 - 9 i/(n+1) + q/(2c) i (n+1-i).
  const int n = 8;
  const float c = 2.0f;
  const double q = 0.5;
  for (const Config& cfg : configs()) {
    GridRun run(n + 2, 1, 1);
    chain(n + 2, c, q);
    solver_test::set_up(cfg.solver, cfg.input);
    const auto r = solver_test::solve_step(cfg.solver);
    EXPECT_EQ(r.error, 0) << cfg.what;
    EXPECT_EQ(r.converged, 1) << cfg.what;
    for (int i = 1; i <= n; ++i) {
      const double want = 10.0 - 9.0 * i / (n + 1) + q / (2.0 * c) * i * (n + 1 - i);
      EXPECT_NEAR(gb::HNEW(i + 1, 1, 1), want, cfg.tolerance) << cfg.what << " cell " << i;
    }
  }
}

TEST(SolverSystems, TwoLayerGridAgreesWithADenseSolve) {
  for (const Config& cfg : configs()) {
    GridRun run(7, 5, 2);
    run.join(1.0f, 1.0f, 0.5f);
    // Conductances vary from cell to cell.
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 7; ++j) {
          gb::CONDROW(j, i, k) *= 1.0f + 0.25f * static_cast<float>((i + 2 * j + k) % 5);
          gb::CONDCOL(j, i, k) *= 1.0f + 0.5f * static_cast<float>((3 * i + j) % 3);
          gb::HNEW(j, i, k) = 5.0;
        }
    // Two no-flow cells, with the conductances that join them cleared.
    for (const auto& [j, i] : {std::pair{3, 2}, {6, 4}}) {
      gb::IBOUND(j, i, 1) = 0;
      gb::HNEW(j, i, 1) = -999.0;
      gb::CONDROW(j, i, 1) = gb::CONDROW(j - 1, i, 1) = 0.0f;
      gb::CONDCOL(j, i, 1) = gb::CONDCOL(j, i - 1, 1) = 0.0f;
      gb::CONDVERT(j, i, 1) = 0.0f;
    }
    gb::IBOUND(1, 1, 1) = -1;  // a fixed head of 12
    gb::HNEW(1, 1, 1) = 12.0;
    gb::HCOEF(7, 5, 2) = -0.8;  // a head-dependent boundary at 2: -0.8 (h - 2)
    gb::RHSIDE(7, 5, 2) = -1.6;
    gb::RHSIDE(4, 3, 2) = 1.5;  // a well taking 1.5
    gb::RHSIDE(2, 5, 1) = -0.7;  // a recharge of 0.7
    const std::vector<double> want = solver_test::dense_solution();
    solver_test::set_up(cfg.solver, cfg.input);
    const auto r = solver_test::solve_step(cfg.solver);
    EXPECT_EQ(r.error, 0) << cfg.what;
    EXPECT_EQ(r.converged, 1) << cfg.what;
    std::size_t n = 0;
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 7; ++j, ++n)
          EXPECT_NEAR(gb::HNEW(j, i, k), want[n], cfg.tolerance) << cfg.what << " cell " << j << "," << i << "," << k;
    EXPECT_EQ(gb::HNEW(3, 2, 1), -999.0) << cfg.what;
    EXPECT_EQ(gb::HNEW(1, 1, 1), 12.0) << cfg.what;
  }
}

// A value that is no number in the equations (from a package's formulate) gives no solution:
// every solver stops with its error flag and a message naming the cell, the step is not counted
// as converged, and the heads keep their values.
TEST(SolverSystems, ValueThatIsNotANumberStopsTheSolve) {
  struct Term {
    const char* what;
    void (*spoil)();  // puts a value that is no number into the equation of cell (3, 2, 2)
  };
  const Term terms[] = {
      {"right-hand side", [] { gb::RHSIDE(3, 2, 2) = std::nan(""); }},
      {"diagonal coefficient", [] { gb::HCOEF(3, 2, 2) = std::nan(""); }},
      {"row conductance", [] { gb::CONDROW(3, 2, 2) = std::nanf(""); }},
  };
  for (const Term& t : terms)
    for (const Config& cfg : configs()) {
      GridRun run(5, 4, 2);
      run.join(1.0f, 1.0f, 0.5f);
      for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 4; ++i)
          for (int j = 1; j <= 5; ++j) gb::HNEW(j, i, k) = 5.0;
      gb::IBOUND(1, 1, 1) = -1;
      t.spoil();
      solver_test::set_up(cfg.solver, cfg.input);
      const std::string what = std::string(cfg.what) + ", " + t.what;
      const auto r = solver_test::solve_step(cfg.solver);
      EXPECT_EQ(r.error, 1) << what;
      EXPECT_EQ(r.converged, 0) << what;
      EXPECT_EQ(r.iterations, 1) << what;
      for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 4; ++i)
          for (int j = 1; j <= 5; ++j) ASSERT_EQ(gb::HNEW(j, i, k), 5.0) << what << " cell " << j << "," << i << "," << k;
      // PCG finds the cell by its residual, SIP in its forward sweep (which meets it first);
      // DE4 names the first equation whose correction is no number.
      const std::string lst = run.listing();
      const std::string want = cfg.solver == Solver::PCG
                                   ? " PCG SOLVER: RESIDUAL AT LAYER   2, ROW     2, COLUMN     3 IS NOT A NUMBER"
                               : cfg.solver == Solver::SIP
                                   ? " SIP SOLVER: HEAD CHANGE AT LAYER   2, ROW     2, COLUMN     3 IS NOT A NUMBER"
                                   : " IS NOT A NUMBER";
      EXPECT_NE(lst.find(want), std::string::npos) << what << "\n" << lst;
    }
}
