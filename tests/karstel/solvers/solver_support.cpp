/*
 * Builds small flow problems in the global arrays of karstel_grid_block and solves them either
 * with one of three solvers or by dense elimination, so that tests can compare the heads. The grid
 * block is the shared state: GridRun sizes and fills it, the test puts its equations there, and
 * dense_solution reads them back. A GridRun must come first, then set_up, because solve_step is
 * bounded by the MXITER that the set-up reads.
 */
#include "karstel/solvers/solver_support.h"

#include <cmath>
#include <utility>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/de47.h"
#include "karstel/solvers/pcg7.h"
#include "karstel/solvers/sip7.h"
#include "platform/units.h"

namespace solver_test {

namespace gb = karstel_grid_block;

GridRun::GridRun(int ncol, int nrow, int nlay) {
  gb::NCOL = ncol;
  gb::NROW = nrow;
  gb::NLAY = nlay;
  gb::NCELLS = ncol * nrow * nlay;
  gb::NPER = 1;
  gb::HNEW.allocate(1, ncol, 1, nrow, 1, nlay, 0.0);
  gb::IBOUND.allocate(1, ncol, 1, nrow, 1, nlay, 1);
  gb::CONDROW.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  gb::CONDCOL.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  gb::CONDVERT.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  gb::HCOEF.allocate(1, ncol, 1, nrow, 1, nlay, 0.0);
  gb::RHSIDE.allocate(1, ncol, 1, nrow, 1, nlay, 0.0);
  gb::BUFF.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  gb::NTSTEPS.allocate(1, 1, 1);
  gb::ISTEADY.allocate(1, 1, 1);
  gb::PERLEN.allocate(1, 1, 1.0f);
  gb::TSMULT.allocate(1, 1, 1.0f);
  gb::DELT = 1.0f;
  gb::ILISTUNIT = kListUnit;
  plat::open_unit(kListUnit, file("solver.lst"), plat::output_options());
}

void GridRun::join(float row, float col, float vert) const {
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        // Each conductance is stored at the lower-numbered cell of its pair. With NCOL = 3,
        // CONDROW(2, i, k) joins columns 2 and 3, and CONDROW(3, i, k) is 0 for want of a partner.
        gb::CONDROW(j, i, k) = j < gb::NCOL ? row : 0.0f;
        gb::CONDCOL(j, i, k) = i < gb::NROW ? col : 0.0f;
        gb::CONDVERT(j, i, k) = k < gb::NLAY ? vert : 0.0f;
      }
}

std::string GridRun::listing() const { return get("solver.lst"); }

std::string GridRun::fresh_listing() {
  const std::string all = listing();
  // substr throws when its start lies past the end, so the start is capped at the size and the
  // result is then empty.
  std::string out = all.substr(seen_ < all.size() ? seen_ : all.size());
  seen_ = all.size();
  return out;
}

void set_up(Solver s, const std::string& text) {
  const char* name = s == Solver::SIP ? "sip.txt" : s == Solver::DE4 ? "de4.txt" : "pcg.txt";
  test_support::write_file(name, text);
  if (plat::unit_is_open(kSolverUnit)) plat::close_unit(kSolverUnit);
  plat::open_unit(kSolverUnit, name, plat::input_options());
  switch (s) {
    case Solver::SIP: SIP7AR(kSolverUnit, gb::MXITER, 1); break;
    case Solver::DE4: DE47AR(kSolverUnit, gb::MXITER, 1); break;
    case Solver::PCG: PCG7AR(kSolverUnit, gb::MXITER, 1); break;
  }
}

StepResult solve_step(Solver s, int KSTP, int KPER) {
  // Taken before the loop so that each outer iteration starts from the assembled terms, not from
  // what the previous solver call left in them.
  const plat::Array3<double> hcof = gb::HCOEF, rhs = gb::RHSIDE;
  StepResult r;
  for (int kiter = 1; kiter <= gb::MXITER; ++kiter) {
    gb::HCOEF = hcof;
    gb::RHSIDE = rhs;
    r.iterations = kiter;
    switch (s) {
      case Solver::SIP: SIP7SOLVE(kiter, r.converged, KSTP, KPER, r.error, 1); break;
      case Solver::DE4: DE47SOLVE(kiter, r.converged, KSTP, KPER, r.error, 1); break;
      case Solver::PCG: PCG7AP(kiter, r.converged, KSTP, KPER, r.error, 1); break;
    }
    if (r.error != 0 || r.converged == 1) break;
  }
  return r;
}

std::vector<double> dense_solution() {
  const int ncol = gb::NCOL, nrow = gb::NROW, nlay = gb::NLAY, ncells = ncol * nrow * nlay;
  auto pos = [&](int j, int i, int k) { return static_cast<std::size_t>((k - 1) * ncol * nrow + (i - 1) * ncol + j - 1); };
  // Equation number of every active cell; the augmented matrix holds one row of m + 1 values each.
  std::vector<int> eq(static_cast<std::size_t>(ncells), -1);
  int m = 0;
  for (int k = 1; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i)
      for (int j = 1; j <= ncol; ++j)
        if (gb::IBOUND(j, i, k) > 0) eq[pos(j, i, k)] = m++;
  std::vector<double> a(static_cast<std::size_t>(m) * static_cast<std::size_t>(m + 1), 0.0);
  auto at = [&](int r, int c) -> double& { return a[static_cast<std::size_t>(r) * static_cast<std::size_t>(m + 1) + static_cast<std::size_t>(c)]; };
  for (int k = 1; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i)
      for (int j = 1; j <= ncol; ++j) {
        const int e = eq[pos(j, i, k)];
        if (e < 0) continue;
        at(e, e) = gb::HCOEF(j, i, k);
        at(e, m) = gb::RHSIDE(j, i, k);
        // Adds the flow c * (neighbour head - own head) to row e. A no-flow neighbour adds
        // nothing; a fixed head is known, so its term moves to the right: c = 2 and head 5 give -2
        // on the diagonal and -10 on the right-hand side.
        auto nbr = [&](bool inside, int jj, int ii, int kk, float c) {
          if (!inside || gb::IBOUND(jj, ii, kk) == 0) return;
          at(e, e) -= c;
          const int f = eq[pos(jj, ii, kk)];
          if (f >= 0) {
            at(e, f) += c;
          } else {
            at(e, m) -= c * gb::HNEW(jj, ii, kk);
          }
        };
        // The link to the previous column is stored in that column's cell. Arguments are evaluated
        // before nbr tests inside, so the condition is repeated here to keep index 0 from being
        // read.
        nbr(j > 1, j - 1, i, k, j > 1 ? gb::CONDROW(j - 1, i, k) : 0.0f);
        nbr(j < ncol, j + 1, i, k, gb::CONDROW(j, i, k));
        nbr(i > 1, j, i - 1, k, i > 1 ? gb::CONDCOL(j, i - 1, k) : 0.0f);
        nbr(i < nrow, j, i + 1, k, gb::CONDCOL(j, i, k));
        nbr(k > 1, j, i, k - 1, k > 1 ? gb::CONDVERT(j, i, k - 1) : 0.0f);
        nbr(k < nlay, j, i, k + 1, gb::CONDVERT(j, i, k));
      }
  // Gauss-Jordan elimination with partial pivoting.
  for (int c = 0; c < m; ++c) {
    // The equations need a unique solution: active cells with no link to a fixed head and zero
    // HCOEF leave no usable pivot.
    int piv = c;
    for (int r = c + 1; r < m; ++r)
      if (std::fabs(at(r, c)) > std::fabs(at(piv, c))) piv = r;
    for (int q = 0; q <= m; ++q) std::swap(at(c, q), at(piv, q));
    // Rows above the pivot are cleared too, so no back substitution follows and each unknown is
    // its right-hand side over its diagonal.
    for (int r = 0; r < m; ++r) {
      if (r == c) continue;
      const double f = at(r, c) / at(c, c);
      for (int q = c; q <= m; ++q) at(r, q) -= f * at(c, q);
    }
  }
  std::vector<double> h(static_cast<std::size_t>(ncells));
  for (int k = 1; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i)
      for (int j = 1; j <= ncol; ++j) {
        const int e = eq[pos(j, i, k)];
        h[pos(j, i, k)] = e < 0 ? gb::HNEW(j, i, k) : at(e, m) / at(e, e);
      }
  return h;
}

}  // namespace solver_test
