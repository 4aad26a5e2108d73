// Linear kernels of the surface-water routing Newton system: Krylov solvers against a direct
// solve, the preconditioners against exact LU where they must agree, scaling and forcing term.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "karstel/solvers/ilupc_symbolic.h"
#include "karstel/solvers/swr_ilu.h"
#include "karstel/solvers/swr_krylov.h"
#include "support/case_names.h"
#include "support/test_folder.h"

namespace {

using Dense = std::vector<std::vector<double>>;

// A system in the compressed-row layout of the Newton solve, with the solver's work storage.
struct System {
  // NINNER has two roles: it caps the BiCGSTAB iterations, while for GMRES it is both the restart
  // length and the number of cycles. It also sizes the GMRES storage, so it is fixed at
  // construction.
  int n = 0, NNZ = 0, NINNER = 0;
  plat::Array1<int> IA, JA, JU, JLU, JW;
  plat::Array1<double> A, X, X0, RHS, SCLROW, SCLCOL, ALU, W;
  std::array<plat::Array1<double>, 8> BCG, GMR;
  plat::Array2<double> GMH, GMV;
  int NNZPC = 0;

  // Builds the rows from a dense matrix and sizes the storage for one preconditioner. The ipc and
  // nlevels given here have to match those passed to factor later, since ALU, JLU, JW and W get
  // their lengths from them.
  System(const Dense& d, int ninner, int ipc = 0, int nlevels = 0) : n(static_cast<int>(d.size())), NINNER(ninner) {
    IA.allocate(1, n + 1, 0);
    JU.allocate(1, n, 0);
    std::vector<int> ja;
    std::vector<double> a;
    for (int i = 1; i <= n; ++i) {
      IA(i) = static_cast<int>(ja.size()) + 1;
      // The diagonal goes first in its row and is stored even when it is 0, so IA(i) points at the
      // diagonal of row i. Zero off-diagonals are left out, and the others follow in ascending
      // column order.
      ja.push_back(i);
      a.push_back(d[i - 1][i - 1]);
      JU(i) = 0;
      for (int j = 1; j <= n; ++j) {
        if (j == i || d[i - 1][j - 1] == 0.0) continue;
        // JU(i) is the first entry right of the diagonal, or the start of the next row if there is
        // none. For {{1,1,0},{2,2,1},{0,1,3}}, IA is 1, 3, 6, 8 and JU is 2, 5, 8.
        if (j > i && JU(i) == 0) JU(i) = static_cast<int>(ja.size()) + 1;
        ja.push_back(j);
        a.push_back(d[i - 1][j - 1]);
      }
      if (JU(i) == 0) JU(i) = static_cast<int>(ja.size()) + 1;
    }
    NNZ = static_cast<int>(ja.size());
    // Closes the last row, so that loops up to IA(i + 1) work for row n too.
    IA(n + 1) = NNZ + 1;
    JA.allocate(1, NNZ, 0);
    A.allocate(1, NNZ, 0.0);
    for (int k = 1; k <= NNZ; ++k) {
      JA(k) = ja[static_cast<std::size_t>(k - 1)];
      A(k) = a[static_cast<std::size_t>(k - 1)];
    }
    for (auto* v : {&X, &X0, &RHS}) v->allocate(1, n, 0.0);
    // Unit factors let the solvers run on a system that was never scaled.
    SCLROW.allocate(1, n, 1.0);
    SCLCOL.allocate(1, n, 1.0);
    for (auto& v : BCG) v.allocate(1, n, 0.0);
    // The first four GMRES work vectors are as long as the solution. The others follow the restart
    // length, and two of them need one entry more, as do the rows of GMH and the basis vectors in
    // GMV.
    for (int i = 0; i < 4; ++i) GMR[static_cast<std::size_t>(i)].allocate(1, n, 0.0);
    GMR[4].allocate(1, ninner, 0.0);
    GMR[5].allocate(1, ninner, 0.0);
    GMR[6].allocate(1, ninner + 1, 0.0);
    GMR[7].allocate(1, ninner + 1, 0.0);
    GMH.allocate(1, ninner + 1, 1, ninner, 0.0);
    GMV.allocate(1, n, 1, ninner + 1, 0.0);
    // Preconditioner storage as the set-up sizes it.
    NNZPC = ipc == 0 ? 1 : ipc == 1 ? n : ipc <= 3 ? NNZ : 0;
    if (ipc == 4) {
      // This size must be settled before ALU and JLU are allocated from it below. The symbolic
      // pass gets it together with the fill level.
      NNZPC = n + 3 * NNZ + 1;
      ilupc_iluk_symbolic(n, NNZ, JA, IA, nlevels, NNZPC);
    }
    ALU.allocate(1, NNZPC, 0.0);
    JLU.allocate(1, ipc == 4 ? NNZPC : 1, 0);
    JW.allocate(1, ipc == 4 ? 2 * n : 1, 0);
    W.allocate(1, ipc == 4 ? n + 1 : 1, 0.0);
  }
  // With ipc 4 the factorization replaces the contents of JU by pointers into JLU and ALU, so JU
  // no longer describes the matrix rows afterwards.
  void factor(int ipc, int nlevels = 0, double droptol = 0.0) {
    ilupc_ilut_factor(ipc, n, NNZ, IA, JA, A, NNZPC, JLU, JU, JW, W, ALU, nlevels, droptol);
  }
  // Applies the factors to one vector. It needs an earlier call of factor with the same ipc, and
  // it leaves the input as it was.
  std::vector<double> apply(int ipc, const std::vector<double>& in) {
    plat::Array1<double> a(1, n), b(1, n, 0.0);
    for (int i = 1; i <= n; ++i) a(i) = in[static_cast<std::size_t>(i - 1)];
    SSWR_PRECOND_APPLY(ipc, n, NNZ, IA, JA, JLU, JU, ALU, a, b);
    return std::vector<double>(&b(1), &b(1) + n);
  }
  int bicgstab(int ipc, int& counter, double& eta, double tols = 1.0e30, double tolr = 1.0e-12, int nouter = 1,
               double w = 1.0) {
    // 9 is none of the codes the tests expect (1 converged, 0 iteration limit, -1 breakdown), so a
    // solver that never sets the flag is noticed.
    int flag = 9;
    SSWR_BICGSTAB(ipc, flag, counter, nouter, NINNER, tols, tolr, eta, n, NNZ, w, IA, JA, A, JLU, JU, ALU, X, RHS, X0,
                  SCLROW, SCLCOL, BCG);
    return flag;
  }
  // Runs up to NINNER cycles of NINNER iterations per outer pass. As with bicgstab, the start is
  // whatever X holds, and X is overwritten with the result.
  int gmres(int ipc, int& counter, double& eta, double tolr = 1.0e-12, int nouter = 1, double w = 1.0) {
    int flag = 9;
    SSWR_GMRES(ipc, flag, counter, nouter, NINNER, tolr, eta, n, NNZ, w, IA, JA, A, JLU, JU, ALU, X, RHS, X0, SCLROW,
               GMR, GMH, GMV);
    return flag;
  }
  std::vector<double> x() const { return std::vector<double>(&X(1), &X(1) + n); }
};

// Dense Gaussian elimination with partial pivoting.
std::vector<double> direct_solve(Dense a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    // Taking the largest entry of the column as pivot lets the reference solve cope with zero
    // diagonals, such as the one left by elimination in the zero-pivot test. The matrix must still
    // be nonsingular. Both arguments are copies, so the caller's system survives.
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    std::swap(b[c], b[p]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  // The index is unsigned: the condition compares before it decrements, so the loop handles row 0
  // and ends without testing for a negative value.
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t k = i + 1; k < n; ++k) s -= a[i][k] * x[k];
    x[i] = s / a[i][i];
  }
  return x;
}

std::vector<double> product(const Dense& a, const std::vector<double>& x) {
  std::vector<double> y(a.size(), 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < x.size(); ++j) y[i] += a[i][j] * x[j];
  return y;
}

// A nonsymmetric, diagonally dominant five-point operator on an m x m sheet, as the
// two-dimensional reaches give.
Dense sheet(int m) {
  const int n = m * m;
  Dense a(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
  for (int r = 0; r < m; ++r)
    for (int c = 0; c < m; ++c) {
      const int i = r * m + c;
      auto& row = a[static_cast<std::size_t>(i)];
      // The diagonal is at least 4.5 and the neighbours add up to at most 1.2 + 0.8 + 1.1 + 0.9 =
      // 4.0, which keeps the matrix strictly dominant. On a 3 x 3 sheet the middle cell, i = 4,
      // has diagonal 4.6 and neighbours 3, 5, 1 and 7.
      row[static_cast<std::size_t>(i)] = 4.5 + 0.1 * (i % 3);
      // The edge tests keep a cell from being linked to the end of the neighbouring row, whose
      // index is also only one away.
      if (c > 0) row[static_cast<std::size_t>(i - 1)] = -1.2;
      if (c < m - 1) row[static_cast<std::size_t>(i + 1)] = -0.8;
      if (r > 0) row[static_cast<std::size_t>(i - m)] = -1.1;
      if (r < m - 1) row[static_cast<std::size_t>(i + m)] = -0.9;
    }
  return a;
}

std::vector<double> rhs_of(int n) {
  // Fixed, uneven values between 0 and 2: runs are repeatable and no entry pattern favours a
  // solver.
  std::vector<double> b(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = 1.0 + std::sin(1.0 + i);
  return b;
}

void set_rhs(System& s, const std::vector<double>& b) {
  for (int i = 1; i <= s.n; ++i) s.RHS(i) = b[static_cast<std::size_t>(i - 1)];
}

void expect_near(const std::vector<double>& a, const std::vector<double>& b, double tol) {
  // An ASSERT in a helper only leaves the helper. That is enough to keep the loop within both
  // vectors, but the calling test goes on.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << "entry " << i + 1;
}

struct SolverCase {
  int solver;  // 2 BiCGSTAB, 3 GMRES
  // 0 none, 1 Jacobi, 2 ILU(0), 3 MILU(0), 4 ILUT. The cases give nonzero nlevels and droptol to
  // ILUT only.
  int ipc;
  int nlevels;
  double droptol;
};

class KrylovAgainstDirect : public ::testing::TestWithParam<SolverCase> {};

TEST_P(KrylovAgainstDirect, SolvesTheSheetToTheDirectSolution) {
  const SolverCase c = GetParam();
  const Dense d = sheet(6);
  const auto b = rhs_of(36);
  // For BiCGSTAB 200 is just an iteration cap. For GMRES 12 is the restart length, which allows up
  // to 12 * 12 = 144 iterations.
  System s(d, c.solver == 2 ? 200 : 12, c.ipc, c.nlevels);
  set_rhs(s, b);
  s.factor(c.ipc, c.nlevels, c.droptol);
  int counter = 0;
  // A forcing term of 0 leaves the tolerance absolute, which the tight comparison with the direct
  // solution relies on.
  double eta = 0.0;
  const int flag = c.solver == 2 ? s.bicgstab(c.ipc, counter, eta) : s.gmres(c.ipc, counter, eta);
  EXPECT_EQ(flag, 1);
  EXPECT_GT(counter, 0);
  expect_near(s.x(), direct_solve(d, b), 1.0e-10);
  // The right-hand side is not changed.
  for (int i = 1; i <= 36; ++i) EXPECT_EQ(s.RHS(i), b[static_cast<std::size_t>(i - 1)]);
}

INSTANTIATE_TEST_SUITE_P(AllPreconditioners, KrylovAgainstDirect,
                         ::testing::Values(SolverCase{2, 0, 0, 0.0}, SolverCase{2, 1, 0, 0.0}, SolverCase{2, 2, 0, 0.0},
                                           SolverCase{2, 3, 0, 0.0}, SolverCase{2, 4, 3, 1.0e-4},
                                           SolverCase{2, 4, 0, 0.0}, SolverCase{3, 0, 0, 0.0},
                                           SolverCase{3, 1, 0, 0.0}, SolverCase{3, 2, 0, 0.0},
                                           SolverCase{3, 3, 0, 0.0}, SolverCase{3, 4, 5, 0.0}),
                         [](const auto& i) {
                           return case_names::join(i.param.solver == 2 ? "bicgstab" : "gmres", "pc", i.param.ipc, "levels",
                                                   i.param.nlevels, "droptol", i.param.droptol);
                         });

TEST(SwrPreconditioner, IncompleteFactorsAreExactWhereNoFillArises) {
  // A tridiagonal chain makes no fill: ILU(0) and MILU(0) are its exact LU factors.
  Dense d(5, std::vector<double>(5, 0.0));
  for (int i = 0; i < 5; ++i) {
    d[i][i] = 3.0 + i;
    if (i > 0) d[i][i - 1] = -1.0 - 0.1 * i;
    if (i < 4) d[i][i + 1] = -0.7;
  }
  const auto b = rhs_of(5);
  const auto exact = direct_solve(d, b);
  for (int ipc : {2, 3}) {
    // No Krylov solve runs here, so the smallest inner count is enough.
    System s(d, 1, ipc);
    s.factor(ipc);
    expect_near(s.apply(ipc, b), exact, 1.0e-13);
  }
  // ILUT without dropping and with room for every entry is the exact LU of a full matrix.
  const Dense full = {{4, -1, 2, 0.5}, {1, 5, -1, 1}, {-2, 1, 6, 1}, {0.5, 2, -1, 7}};
  const auto bf = rhs_of(4);
  // Fill level 4 is as large as the matrix, so no entry is dropped by count, and the zero
  // tolerance in factor drops none by size.
  System s(full, 1, 4, 4);
  s.factor(4, 4, 0.0);
  expect_near(s.apply(4, bf), direct_solve(full, bf), 1.0e-13);
}

TEST(SwrPreconditioner, ModifiedIluKeepsTheRowSumsOfTheMatrix) {
  // MILU(0) adds the dropped fill to the pivot, so (LU)(1,...,1) = A(1,...,1): applying the
  // preconditioner to A times ones gives ones back. ILU(0) does not.
  const Dense d = sheet(4);
  const std::vector<double> ones(16, 1.0);
  // The row sums of the matrix, which serve as the vector to be preconditioned.
  const auto a1 = product(d, ones);
  System s(d, 1, 3);
  s.factor(3);
  expect_near(s.apply(3, a1), ones, 1.0e-12);
  System t(d, 1, 2);
  t.factor(2);
  const auto r = t.apply(2, a1);
  double dev = 0.0;
  for (double v : r) dev = std::max(dev, std::fabs(v - 1.0));
  // The lower bound on the deviation shows that the sheet does produce fill. Without it the check
  // of MILU(0) above would also pass for a plain ILU(0).
  EXPECT_GT(dev, 1.0e-3);
}

TEST(SwrPreconditioner, ZeroPivotFallsBackToJacobi) {
  // Row 2's pivot vanishes after elimination (2 - 1*2/1 = 0): the factors become the reciprocal
  // diagonals alone, and the solve still converges instead of stepping from garbage.
  const Dense d = {{1, 1, 0}, {2, 2, 1}, {0, 1, 3}};
  System s(d, 50, 2);
  s.factor(2);
  EXPECT_EQ(s.ALU(s.IA(1)), 1.0);
  EXPECT_EQ(s.ALU(s.IA(2)), 0.5);
  EXPECT_DOUBLE_EQ(s.ALU(s.IA(3)), 1.0 / 3.0);
  // IA(i) is the diagonal, so this visits the off-diagonal places. A multiplier left over from the
  // abandoned elimination would make the preconditioner more than a diagonal scaling.
  for (int i = 1; i <= 3; ++i)
    for (int k = s.IA(i) + 1; k < s.IA(i + 1); ++k) EXPECT_EQ(s.ALU(k), 0.0);
  const auto b = rhs_of(3);
  set_rhs(s, b);
  int counter = 0;
  double eta = 0.0;
  EXPECT_EQ(s.bicgstab(2, counter, eta), 1);
  expect_near(s.x(), direct_solve(d, b), 1.0e-10);
}

TEST(SwrPreconditioner, JacobiOfZeroDiagonalIsZeroAndThresholdLevelsLimitTheFill) {
  const Dense d = {{0, 1, 0}, {1, 4, 1}, {0, 1, 2}};
  System s(d, 1, 1);
  s.factor(1);
  // The reciprocal of a zero diagonal is replaced by 0 instead of an infinity.
  EXPECT_EQ(s.ALU(1), 0.0);
  EXPECT_EQ(s.ALU(2), 0.25);
  EXPECT_EQ(s.ALU(3), 0.5);
  // ILUT with no fill level keeps only the reciprocal diagonals; a zero diagonal gets the pivot
  // (DROPTOL + 0.0001) times the row's mean magnitude.
  System t(d, 1, 4, 0);
  t.factor(4, 0, 0.5);
  // The first n + 1 = 4 places of JLU are used by row pointers, so factor entries start at 5.
  // Equal pointers mean that the rows hold no off-diagonal entries.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.JLU(i), 5);
  // Row 1 stores 0 and 1, so its mean magnitude is 0.5. The constant is a single-precision 0.0001
  // widened to double; a double literal would differ by more than EXPECT_DOUBLE_EQ tolerates.
  EXPECT_DOUBLE_EQ(t.ALU(1), 1.0 / ((0.5 + static_cast<double>(0.0001f)) * 0.5));
  // Row 1 kept no U entries, so nothing is subtracted from row 2 and its pivot remains 4.
  EXPECT_EQ(t.ALU(2), 0.25);
  // Fill level 1: at most one multiplier and no U entry per row.
  const Dense e = sheet(3);
  System u(e, 1, 4, 1);
  u.factor(4, 1, 0.0);
  for (int i = 1; i <= 9; ++i) {
    // JLU(i) to JU(i) spans the multipliers of row i, and JU(i) to JLU(i + 1) its U entries.
    // Equality on the next line therefore means an empty U part.
    EXPECT_LE(u.JU(i) - u.JLU(i), 1);
    EXPECT_EQ(u.JLU(i + 1), u.JU(i));
  }
}

TEST(SwrPreconditioner, ThresholdStorageEstimateAlwaysHoldsTheFactors) {
  // One solved group with IPC 4: the estimate leaves room for the U-part test of the last row.
  {
    System s({{2.0}}, 1, 4, 1);
    EXPECT_GE(s.NNZPC, 4);
    int ierr = 9;
    // Called directly rather than through factor, which stops the run on an error instead of
    // returning the code. The preset 9 would reveal a code that was never set.
    ilupc_ilut(1, s.A, s.JA, s.IA, 1, 0.0, s.ALU, s.JLU, s.JU, s.NNZPC, s.W, s.JW, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(s.ALU(1), 0.5);
  }
  // Fill levels and values that the unit-valued dry run does not foresee (cancellation) still fit.
  const Dense d = {{1, 1, 1, 0, 0}, {1, 1, 0, 1, 0}, {1, 0, 3, 1, 1}, {0, 1, 1, 5, 1}, {0, 0, 1, 1, 4}};
  // Once row 1 keeps its upper entries, row 2's pivot cancels to 1 - 1 * 1 = 0. Level 9 exceeds
  // the matrix size of 5, so a limit above the possible fill is covered as well.
  for (int lfil : {1, 2, 3, 5, 9}) {
    System s(d, 1, 4, lfil);
    int ierr = 9;
    ilupc_ilut(5, s.A, s.JA, s.IA, lfil, 0.0, s.ALU, s.JLU, s.JU, s.NNZPC, s.W, s.JW, ierr);
    EXPECT_EQ(ierr, 0) << "lfil " << lfil;
  }
  const Dense e = sheet(7);
  // 100 is more than the 49 unknowns, so the estimate also has to hold when the level sets no
  // limit.
  for (int lfil : {1, 4, 20, 100}) {
    System s(e, 1, 4, lfil);
    int ierr = 9;
    ilupc_ilut(49, s.A, s.JA, s.IA, lfil, 0.0, s.ALU, s.JLU, s.JU, s.NNZPC, s.W, s.JW, ierr);
    EXPECT_EQ(ierr, 0) << "lfil " << lfil;
  }
}

TEST(SwrPreconditioner, ThresholdFailureStopsWithItsCode) {
  // Only the zero diagonal of row 2 is stored, so the row's mean magnitude is 0 and cannot supply
  // a substitute pivot.
  System s({{2.0, 1.0}, {0.0, 0.0}}, 1, 4, 2);
  s.A(s.IA(2)) = 0.0;  // a row of zeros
  // Capture has to begin before the factorization, because the message is printed on the way to
  // the stop. stop_status turns that stop into a value, so the test can go on and read the text.
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([&] { s.factor(4, 2, 0.0); });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("ILUT ERROR: "), std::string::npos);
  EXPECT_NE(out.find("-5"), std::string::npos);
}

TEST(SwrScaling, RoundTripRestoresTheSystemAndSolvesInItsUnits) {
  const Dense d = {{400, -3, 0}, {2, 0.05, -0.01}, {0, -70, 900}};
  const auto b = std::vector<double>{1.0, 2.0, 3.0};
  for (int iscale : {1, 2}) {
    System s(d, 20, 0);
    set_rhs(s, b);
    // Scaling overwrites A in place, so the original values are copied first.
    const plat::Array1<double> a0 = s.A;
    // A nonzero start guess makes the scaling of X matter: a guess of zeros would look the same in
    // either set of units.
    for (int i = 1; i <= 3; ++i) s.X(i) = 0.5 * i;
    ilupc_scale(0, iscale, 3, s.NNZ, s.IA, s.JA, s.A, s.X, s.RHS, s.SCLROW, s.SCLCOL);
    if (iscale == 1) {
      // Scaling type 1 brings the diagonals, here from 0.05 to 900, to magnitude 1.
      for (int i = 1; i <= 3; ++i) EXPECT_NEAR(std::fabs(s.A(s.IA(i))), 1.0, 1.0e-15);
    }
    int counter = 0;
    double eta = 0.0;
    EXPECT_EQ(s.gmres(0, counter, eta, 1.0e-14), 1);
    // A first argument of 1 undoes the scaling. It must come after the solve, since X is in scaled
    // units until then, and it needs the SCLROW and SCLCOL left by the first call.
    ilupc_scale(1, iscale, 3, s.NNZ, s.IA, s.JA, s.A, s.X, s.RHS, s.SCLROW, s.SCLCOL);
    // The tolerance is relative because the entries run from 0.01 to 900.
    for (int k = 1; k <= s.NNZ; ++k) EXPECT_NEAR(s.A(k), a0(k), 1.0e-12 * std::fabs(a0(k)));
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(s.RHS(i), b[static_cast<std::size_t>(i - 1)], 1.0e-14);
    expect_near(s.x(), direct_solve(d, b), 1.0e-10);
  }
  // A row of zeros and a column that no entry references keep the factor 1.
  System z({{2, 0}, {0, 0}}, 1, 0);
  ilupc_scale(0, 2, 2, z.NNZ, z.IA, z.JA, z.A, z.X, z.RHS, z.SCLROW, z.SCLCOL);
  // An empty row or column has no magnitude to divide by, hence the factor 1. Row 1 has the single
  // entry 2 and gets 1 / 2.
  EXPECT_EQ(z.SCLROW(2), 1.0);
  EXPECT_EQ(z.SCLCOL(2), 1.0);
  EXPECT_EQ(z.SCLROW(1), 0.5);
}

TEST(SwrKrylov, ForcingTermFollowsTheResidualReduction) {
  double eta = 0.5;
  SSWR_FORCING_TERM(eta, 1.0, 0.1);
  // 0.225 is 0.9 * 0.5^2, the floor that the old eta sets in the Eisenstat-Walker rule. The drop
  // of the residual from 1 to 0.1 alone would give 0.9 * 0.01 = 0.009.
  EXPECT_DOUBLE_EQ(eta, 0.225);
  eta = 0.5;
  SSWR_FORCING_TERM(eta, 1.0, 2.0);
  // A residual that doubled would push the term above 1, so it is capped there.
  EXPECT_EQ(eta, 1.0);
  // In a solve: eta = 0 leaves the tolerance absolute and eta unchanged; eta > 0 is updated.
  const Dense d = sheet(3);
  const auto b = rhs_of(9);
  System s(d, 30, 0);
  set_rhs(s, b);
  int counter = 0;
  double e0 = 0.0;
  EXPECT_EQ(s.bicgstab(0, counter, e0), 1);
  EXPECT_EQ(e0, 0.0);
  System t(d, 30, 0);
  set_rhs(t, b);
  double e1 = 0.5;
  // The absolute tolerance is 0, so convergence can only come from the relative reduction that eta
  // asks for.
  EXPECT_EQ(t.bicgstab(0, counter, e1, 1.0e30, 0.0), 1);
  EXPECT_LT(e1, 0.5);
  EXPECT_GT(e1, 0.0);
}

TEST(SwrKrylov, DiagonalSystemWithJacobiConvergesAtOnce) {
  const Dense d = {{2, 0, 0}, {0, 5, 0}, {0, 0, 0.25}};
  const auto b = rhs_of(3);
  for (int solver : {2, 3}) {
    // Jacobi turns a diagonal matrix into the identity, so one iteration reaches the solution and
    // the limit of 5 plays no part.
    System s(d, 5, 1);
    set_rhs(s, b);
    s.factor(1);
    int counter = 0;
    double eta = 0.0;
    const int flag = solver == 2 ? s.bicgstab(1, counter, eta, 1.0e30, 1.0e-8) : s.gmres(1, counter, eta, 1.0e-8);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(counter, 1);
    expect_near(s.x(), direct_solve(d, b), 1.0e-14);
  }
}

TEST(SwrKrylov, GmresRestartsAndStopsAfterNinnerCycles) {
  const Dense d = sheet(5);
  System s(d, 3, 0);
  set_rhs(s, rhs_of(25));
  int counter = 0;
  double eta = 0.0;
  EXPECT_EQ(s.gmres(0, counter, eta, 1.0e-14), 0);
  // Three cycles of three iterations, 3 * 3 = 9. The flag of 0 says that the limit ended the
  // solve, not the tolerance.
  EXPECT_EQ(counter, 9);
  // The iterate improved on the initial guess of zero.
  const auto exact = direct_solve(d, rhs_of(25));
  double err = 0.0, err0 = 0.0;
  for (int i = 0; i < 25; ++i) {
    err += std::pow(s.x()[i] - exact[i], 2);
    err0 += exact[i] * exact[i];
  }
  EXPECT_LT(err, err0);
}

TEST(SwrKrylov, IterationLimitAndDamping) {
  const Dense d = sheet(4);
  const auto b = rhs_of(16);
  const auto exact = direct_solve(d, b);
  // NINNER 1 without a preconditioner: one iteration, not converged.
  System s(d, 1, 0);
  set_rhs(s, b);
  int counter = 0;
  double eta = 0.0;
  EXPECT_EQ(s.bicgstab(0, counter, eta), 0);
  // The counter is set by the solve, and the limit of one iteration is what it reports.
  EXPECT_EQ(counter, 1);
  // NOUTER >= 2 damps against the initial guess; NOUTER 1 does not, whatever w is.
  for (int nouter : {1, 2}) {
    System t(d, 100, 0);
    set_rhs(t, b);
    for (int i = 1; i <= 16; ++i) t.X(i) = 1.0;
    EXPECT_EQ(t.bicgstab(0, counter, eta, 1.0e30, 1.0e-13, nouter, 0.25), 1);
    for (int i = 1; i <= 16; ++i) {
      // With w = 0.25 the damped result keeps three quarters of the guess of 1 and takes one
      // quarter of the solution.
      const double want = nouter == 1 ? exact[i - 1] : 0.75 * 1.0 + 0.25 * exact[i - 1];
      EXPECT_NEAR(t.X(i), want, 1.0e-10);
      // X0 was allocated as zeros, so a 1 here shows that the solver saved the initial guess
      // before it changed X.
      EXPECT_EQ(t.X0(i), 1.0);
    }
  }
}

TEST(SwrKrylov, BreakdownIsReportedAndLeavesAFiniteIterate) {
  // A skew-symmetric matrix makes the first shadow product r.Ar vanish.
  const Dense d = {{0, 1}, {-1, 0}};
  System s(d, 10, 0);
  set_rhs(s, {1.0, 0.0});
  int counter = 0;
  double eta = 0.5;
  // From X = 0 the residual is r = (1, 0) and Ar = (0, -1), so r.Ar = 0 and the step length would
  // need a division by zero. The solve ends with -1 and the starting X.
  EXPECT_EQ(s.bicgstab(0, counter, eta), -1);
  EXPECT_EQ(s.X(1), 0.0);
  EXPECT_EQ(s.X(2), 0.0);
  // Non-finite entries: neither solver hands a non-finite value back.
  for (int solver : {2, 3}) {
    System t({{2, 1}, {1, 3}}, 10, 0);
    t.A(1) = std::numeric_limits<double>::quiet_NaN();
    set_rhs(t, {1.0, 2.0});
    // A start value other than 0 shows that X is handed back as it came in, not merely reset to
    // zeros.
    t.X(1) = 0.25;
    double e = 0.0;
    const int flag = solver == 2 ? t.bicgstab(0, counter, e) : t.gmres(0, counter, e);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(t.X(1), 0.25);
    EXPECT_EQ(t.X(2), 0.0);
  }
}

TEST(SwrKrylov, SmallKernels) {
  plat::Array1<double> v(1, 3);
  v(1) = 3;
  v(2) = 4;
  v(3) = 12;
  // 9 + 16 + 144 = 169, whose root is 13. A length of 0 gives 0 without reading the vector.
  EXPECT_EQ(SSWR_NORM2(3, v), 13.0);
  EXPECT_EQ(SSWR_NORM2(0, v), 0.0);
  double r = 1.0;
  SSWR_SCALED_NORM2(2, v, 2.0, r);
  // Both entries are multiplied by 2 before the norm: sqrt(6^2 + 8^2) = 10, and the preset 1 is
  // replaced.
  EXPECT_EQ(r, 10.0);
  // With c = 0.6 and s = -0.8 the pair (3, 4) turns into (5, 0), which is how GMRES removes an
  // entry below the diagonal.
  SSWR_GIVENS_ROTATE(1, 0.6, -0.8, v);
  EXPECT_DOUBLE_EQ(v(1), 0.6 * 3 + 0.8 * 4);
  EXPECT_DOUBLE_EQ(v(2), -0.8 * 3 + 0.6 * 4);
  // A row without entries gives 0.
  plat::Array1<int> ia(1, 3), ja(1, 1);
  plat::Array1<double> a(1, 1), x(1, 2), y(1, 2, 7.0);
  ia(1) = 1;
  ia(2) = 2;
  // Equal pointers make row 2 empty. Its y starts at 7, so the 0 expected below shows that the
  // product overwrites y. Row 1 has only 3 in column 2, giving 3 * 2 = 6, so the kernel does not
  // need a stored diagonal.
  ia(3) = 2;
  ja(1) = 2;
  a(1) = 3.0;
  x(1) = 1.0;
  x(2) = 2.0;
  SSWR_CSR_MATVEC(2, 1, ia, ja, a, x, y);
  EXPECT_EQ(y(1), 6.0);
  EXPECT_EQ(y(2), 0.0);
  // Partial sort by magnitude.
  plat::Array1<double> val(1, 5);
  plat::Array1<int> idx(1, 5);
  const double in[5] = {1, -7, 3, 0.5, -4};
  for (int i = 1; i <= 5; ++i) {
    val(i) = in[i - 1];
    idx(i) = i;
  }
  // Cuts of 0 and 6 lie outside 1 to 5 and must leave the arrays as they are, which the identity
  // order of idx confirms.
  ilupc_qsplit(val, idx, 5, 0);
  ilupc_qsplit(val, idx, 5, 6);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(idx(i), i);
  ilupc_qsplit(val, idx, 5, 2);
  // A cut of 2 brings the two largest magnitudes, 7 and 4, to the front with the smaller of them
  // exactly at the cut. The order within either side is not fixed, so the other places are only
  // bounded.
  EXPECT_EQ(std::fabs(val(2)), 4.0);
  EXPECT_GE(std::fabs(val(1)), 4.0);
  for (int i = 3; i <= 5; ++i) EXPECT_LE(std::fabs(val(i)), 4.0);
  // idx must be permuted together with val, or the column numbers would no longer belong to their
  // values.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(val(i), in[idx(i) - 1]);
}

}  // namespace
