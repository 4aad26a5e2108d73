// Test support for the classic solvers: a grid set up directly in the grid block (no name file),
// equations assembled in its arrays, a solver set up from a small input file, the outer
// iterations of one time step run as the daily driver runs them, and a dense direct solution of
// the same equations for comparison.
#pragma once

#include <string>
#include <vector>

#include "karstel/karstel_support.h"

namespace solver_test {

enum class Solver { SIP, DE4, PCG };

// The listing file of the tests, open on unit 7 of the run folder.
inline constexpr int kListUnit = 7;
inline constexpr int kSolverUnit = 13;

// A grid of ncol x nrow x nlay cells in a fresh run folder: every cell active, heads 0, no
// conductance, no equation term, one steady stress period of one time step.
class GridRun : public karstel_test::RunFolder {
 public:
  GridRun(int ncol, int nrow, int nlay);
  // Joins every pair of neighbouring cells with the given row, column and vertical conductances.
  void join(float row, float col, float vert) const;
  // Everything the listing holds so far.
  std::string listing() const;
  // The listing written since the last call of fresh_listing (or since the grid was made).
  std::string fresh_listing();

 private:
  std::size_t seen_ = 0;
};

// Writes the solver's input file and runs its set-up, which reads the file and sets MXITER.
void set_up(Solver s, const std::string& text);

struct StepResult {
  int iterations = 0;  // outer iterations made
  int converged = 0;   // the convergence flag after the last one
  int error = 0;       // the solver error flag
};
// One time step's outer iterations, as the daily driver makes them: before each, the diagonal
// coefficient and right-hand side are those the test assembled (as the packages' formulate would
// give them); the loop ends on convergence, at MXITER, or when the solve fails.
StepResult solve_step(Solver s, int KSTP = 1, int KPER = 1);

// The heads that solve the grid block's equations exactly, by Gaussian elimination in double
// precision: one value per cell in cell order (fixed and no-flow cells keep their heads).
std::vector<double> dense_solution();

}  // namespace solver_test
