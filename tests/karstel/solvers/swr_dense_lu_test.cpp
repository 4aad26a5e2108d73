// Direct solvers of the surface-water routing Newton systems: full and banded LU against known
// solutions, pivoting, damping, and the failures (an all-zero row, a singular system).
#include <gtest/gtest.h>

#include <vector>

#include "karstel/solvers/swr_dense_lu.h"

namespace {

// A compressed-row system with its storage, diagonal first in each row.
struct DenseLuSystem {
  int n = 0, nhalfb = 0;
  plat::Array1<int> IA, JA;
  plat::Array1<double> A, X, RHS, X0, LUSCL;
  plat::Array2<double> FULL, BAND, MULT;
  plat::Array1<int> PIV;
  // Each row lists (column, value) pairs with 1-based columns, the diagonal first even when it is
  // zero. nh must cover the farthest off-diagonal, as it sets the width of BAND.
  DenseLuSystem(int n_, int nh, const std::vector<std::vector<std::pair<int, double>>>& rows, const std::vector<double>& b)
      : n(n_), nhalfb(nh) {
    int nnz = 0;
    for (const auto& r : rows) nnz += static_cast<int>(r.size());
    IA.allocate(1, n + 1, 0);
    JA.allocate(1, nnz, 0);
    A.allocate(1, nnz, 0.0);
    int p = 0;
    for (int i = 1; i <= n; ++i) {
      // IA(i) is where row i starts in JA and A. The tridiagonal system has rows of 2, 3, 3, 3, 3
      // and 2 entries, so IA becomes 1, 3, 6, 9, 12, 15 and finally 17, one past the last entry.
      IA(i) = p + 1;
      for (auto [c, v] : rows[static_cast<std::size_t>(i - 1)]) {
        ++p;
        JA(p) = c;
        A(p) = v;
      }
    }
    IA(n + 1) = p + 1;
    // X starts at 0, the entry value from which the damping test measures its half step.
    X.allocate(1, n, 0.0);
    X0.allocate(1, n, 0.0);
    RHS.allocate(1, n, 0.0);
    for (int i = 1; i <= n; ++i) RHS(i) = b[static_cast<std::size_t>(i - 1)];
    LUSCL.allocate(1, n, 0.0);
    PIV.allocate(1, n, 0);
    FULL.allocate(1, n, 1, n, 0.0);
    BAND.allocate(1, n, 1, 2 * nh + 1, 0.0);
    // Keeps one column when the half bandwidth is 0, as in the test without equations.
    MULT.allocate(1, n, 1, std::max(nh, 1), 0.0);
  }
  // Returns the solver's flag, which the tests expect to be 1 on success, -1 for an all-zero row
  // and -2 for a singular system. The counter starts at 0, so each call must add exactly one, even
  // when it fails.
  int full(int nouter = 1, double w = 1.0) {
    int flag = 0, cnt = 0;
    SSWR_LU_FULL(flag, cnt, nouter, n, A.ubound(), w, IA, JA, A, FULL, X, RHS, X0, PIV, LUSCL);
    EXPECT_EQ(cnt, 1);
    return flag;
  }
  int band(int nouter = 1, double w = 1.0) {
    int flag = 0, cnt = 0;
    SSWR_LU_BAND(flag, cnt, nouter, n, A.ubound(), 2 * nhalfb + 1, nhalfb, w, IA, JA, A, BAND, MULT, X, RHS, X0, PIV,
                 LUSCL);
    EXPECT_EQ(cnt, 1);
    return flag;
  }
};

// Tridiagonal 6 x 6 with diagonal 4 and off-diagonals -1, right-hand side from x = 1..6.
DenseLuSystem tridiagonal() {
  const int n = 6;
  std::vector<std::vector<std::pair<int, double>>> rows(n);
  std::vector<double> b(n, 0.0);
  for (int i = 1; i <= n; ++i) {
    auto& r = rows[static_cast<std::size_t>(i - 1)];
    r.push_back({i, 4.0});
    if (i > 1) r.push_back({i - 1, -1.0});
    if (i < n) r.push_back({i + 1, -1.0});
    // Row i times x = 1..6: the inner rows give 4i - (i - 1) - (i + 1) = 2i, and the end rows lack
    // one neighbour, so b is 2, 4, 6, 8, 10, 19.
    double s = 4.0 * i;
    if (i > 1) s -= (i - 1);
    if (i < n) s -= (i + 1);
    b[static_cast<std::size_t>(i - 1)] = s;
  }
  return DenseLuSystem(n, 1, rows, b);
}

}  // namespace

TEST(SwrDenseLu, FullAndBandedSolveTheSameTridiagonalSystem) {
  DenseLuSystem f = tridiagonal();
  ASSERT_EQ(f.full(), 1);
  DenseLuSystem b = tridiagonal();
  ASSERT_EQ(b.band(), 1);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(f.X(i), static_cast<double>(i), 1e-12);
    EXPECT_NEAR(b.X(i), static_cast<double>(i), 1e-12);
  }
}

TEST(SwrDenseLu, RowsAreExchangedForAZeroDiagonal) {
  // Rows (0, 1) and (1, 0): x = (2, 3) from b = (3, 2).
  for (bool banded : {false, true}) {
    DenseLuSystem s(2, 1, {{{1, 0.0}, {2, 1.0}}, {{2, 0.0}, {1, 1.0}}}, {3.0, 2.0});
    ASSERT_EQ(banded ? s.band() : s.full(), 1);
    EXPECT_NEAR(s.X(1), 2.0, 1e-14) << banded;
    EXPECT_NEAR(s.X(2), 3.0, 1e-14) << banded;
  }
}

TEST(SwrDenseLu, DampingAppliesFromTwoNewtonIterations) {
  // All three runs use weight 0.5, and only the iteration number differs: at 1 the full solution
  // is expected, at 2 half of it, so X(4) is 4 and then 2.
  DenseLuSystem one = tridiagonal();
  one.full(1, 0.5);
  DenseLuSystem two = tridiagonal();
  two.full(2, 0.5);
  DenseLuSystem band = tridiagonal();
  band.band(2, 0.5);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(one.X(i), i, 1e-12);
    EXPECT_NEAR(two.X(i), 0.5 * i, 1e-12);  // halfway from the entry value 0
    EXPECT_NEAR(band.X(i), 0.5 * i, 1e-12);
  }
}

TEST(SwrDenseLu, AllZeroRowAndSingularSystemFail) {
  for (bool banded : {false, true}) {
    DenseLuSystem zero(2, 1, {{{1, 2.0}, {2, 1.0}}, {{2, 0.0}, {1, 0.0}}}, {1.0, 5.0});
    EXPECT_EQ(banded ? zero.band() : zero.full(), -1);
    EXPECT_DOUBLE_EQ(zero.X(2), 5.0);  // X holds the right-hand side, undamped
    // Rows (1, 1) and (2, 2): a zero pivot after the first elimination step.
    DenseLuSystem singular(2, 1, {{{1, 1.0}, {2, 1.0}}, {{2, 2.0}, {1, 2.0}}}, {1.0, 3.0});
    // Both rows have nonzero entries, so this is not the all-zero case. Twice row 1 gives 2 where
    // row 2 asks for 3, so no solution exists.
    EXPECT_EQ(banded ? singular.band() : singular.full(), -2);
  }
}

TEST(SwrDenseLu, NoEquationsOnlyCounts) {
  // The flag starts at 0, so the expected 1 shows that the call reports success even with nothing
  // to solve.
  DenseLuSystem s(0, 0, {}, {});
  int flag = 0, cnt = 0;
  SSWR_LU_FULL(flag, cnt, 1, 0, 0, 1.0, s.IA, s.JA, s.A, s.FULL, s.X, s.RHS, s.X0, s.PIV, s.LUSCL);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(cnt, 1);
}
