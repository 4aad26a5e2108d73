// Direct solvers of the surface-water routing Newton systems.
#include "karstel/solvers/swr_dense_lu.h"

#include <algorithm>
#include <cmath>

namespace {

// Blends the new solution with the entry value, so w = 1 leaves X as solved; with w = 0.5, an old
// 2 and a new 4 give 3. X0 must still hold the values saved before X was overwritten by the
// right-hand side.
void damp(int NOUTER, int n, double w, plat::Array1<double>& X, const plat::Array1<double>& X0) {
  if (NOUTER < 2) return;
  for (int i = 1; i <= n; ++i) X(i) = (1.0 - w) * X0(i) + w * X(i);
}

}  // namespace

// Works on a dense copy, so A and RHS stay unchanged. On a negative IFLAG the routine returns
// before the substitution, with X overwritten by RHS and the entry values still in X0.
void SSWR_LU_FULL(int& IFLAG, int& ICNT, int NOUTER, int n, int, double w, const plat::Array1<int>& IA,
                  const plat::Array1<int>& JA, const plat::Array1<double>& A, plat::Array2<double>& LUMAT,
                  plat::Array1<double>& X, const plat::Array1<double>& RHS, plat::Array1<double>& X0,
                  plat::Array1<int>& LUPIV, plat::Array1<double>& LUSCL) {
  ++ICNT;
  IFLAG = 1;
  if (n < 1) return;
  for (int i = 1; i <= n; ++i) {
    LUSCL(i) = 0.0;
    X0(i) = X(i);
    X(i) = RHS(i);
    for (int j = 1; j <= n; ++j) LUMAT(j, i) = 0.0;
  }
  for (int i = 1; i <= n; ++i)
    for (int k = IA(i); k < IA(i + 1); ++k) {
      // Entries are assigned, not summed, so a column must occur at most once in a row.
      LUMAT(i, JA(k)) = A(k);
      LUSCL(i) = std::max(LUSCL(i), std::abs(A(k)));
    }
  for (int i = 1; i <= n; ++i)
    if (LUSCL(i) == 0.0) {
      IFLAG = -1;
      return;
    }
  // The reciprocal of each row's largest entry lets the pivot search compare rows of different
  // magnitude: 50 in a row with maximum 100 scores 0.5 and loses to 2 in a row with maximum 2.
  for (int i = 1; i <= n; ++i) LUSCL(i) = 1.0 / LUSCL(i);
  for (int j = 1; j <= n; ++j) {
    // Entries above the diagonal use multipliers from earlier columns and the entries of U just
    // finished higher in this column, so i must ascend.
    for (int i = 1; i < j; ++i) {
      double s = LUMAT(i, j);
      for (int k = 1; k < i; ++k) s -= LUMAT(i, k) * LUMAT(k, j);
      LUMAT(i, j) = s;
    }
    double big = 0.0;
    int p = j;
    for (int i = j; i <= n; ++i) {
      double s = LUMAT(i, j);
      for (int k = 1; k < j; ++k) s -= LUMAT(i, k) * LUMAT(k, j);
      LUMAT(i, j) = s;
      // On a tie the later row wins because of >=.
      if (LUSCL(i) * std::abs(s) >= big) {
        big = LUSCL(i) * std::abs(s);
        p = i;
      }
    }
    if (p != j) {
      // Whole rows are exchanged, multipliers included, so the stored factors are those of the
      // fully permuted matrix.
      for (int k = 1; k <= n; ++k) std::swap(LUMAT(p, k), LUMAT(j, k));
      // Only p needs its scale refreshed, since row j takes no further part in the pivot search.
      LUSCL(p) = LUSCL(j);
    }
    LUPIV(j) = p;
    // A zero pivot means a singular system: no solution is formed from it.
    if (LUMAT(j, j) == 0.0) {
      IFLAG = -2;
      return;
    }
    if (j < n) {
      const double r = 1.0 / LUMAT(j, j);
      for (int i = j + 1; i <= n; ++i) LUMAT(i, j) *= r;
    }
  }
  int i0 = 0;
  for (int i = 1; i <= n; ++i) {
    const int p = LUPIV(i);
    double s = X(p);
    X(p) = X(i);
    // i0 is the first row with a nonzero right-hand side; the leading zeros before it contribute
    // nothing and are skipped.
    if (i0 != 0) {
      for (int j = i0; j < i; ++j) s -= LUMAT(i, j) * X(j);
    } else if (s != 0.0) {
      i0 = i;
    }
    X(i) = s;
  }
  for (int i = n; i >= 1; --i) {
    double s = X(i);
    for (int j = i + 1; j <= n; ++j) s -= LUMAT(i, j) * X(j);
    X(i) = s / LUMAT(i, i);
  }
  damp(NOUTER, n, w, X, X0);
}

// Each row's nonzeros must lie within NHALFB columns of the diagonal, and NBW must cover both
// sides and the diagonal, for example 5 for NHALFB = 2.
void SSWR_LU_BAND(int& IFLAG, int& ICNT, int NOUTER, int n, int, int NBW, int NHALFB, double w,
                  const plat::Array1<int>& IA, const plat::Array1<int>& JA, const plat::Array1<double>& A,
                  plat::Array2<double>& LUMAT, plat::Array2<double>& LUMULT, plat::Array1<double>& X,
                  const plat::Array1<double>& RHS, plat::Array1<double>& X0, plat::Array1<int>& LUPIV,
                  plat::Array1<double>& LUSCL) {
  ++ICNT;
  IFLAG = 1;
  if (n < 1) return;
  for (int i = 1; i <= n; ++i) {
    X0(i) = X(i);
    X(i) = RHS(i);
    LUSCL(i) = 0.0;
    for (int j = 1; j <= NBW; ++j) LUMAT(i, j) = 0.0;
    for (int j = 1; j <= NHALFB; ++j) LUMULT(i, j) = 0.0;
  }
  for (int i = 1; i <= n; ++i) {
    double q = 0.0;
    for (int k = IA(i); k < IA(i + 1); ++k) {
      // The diagonal lands in position NHALFB + 1, so with NHALFB = 2 column 4 of row 5 goes to
      // position 2.
      LUMAT(i, JA(k) - i + NHALFB + 1) = A(k);
      q = std::max(q, std::abs(A(k)));
    }
    if (q == 0.0) {
      IFLAG = -1;
      return;
    }
    LUSCL(i) = 1.0 / q;
  }
  // The first rows have unused positions left of column 1. They are shifted so that column 1 sits
  // in position 1: with NHALFB = 2, row 1 moves by 2 and row 2 by 1.
  for (int i = 1; i <= std::min(NHALFB, n); ++i) {
    const int sh = NHALFB + 1 - i;
    for (int j = NHALFB + 2 - i; j <= NBW; ++j) LUMAT(i, j - sh) = LUMAT(i, j);
    for (int j = NBW - sh + 1; j <= NBW; ++j) LUMAT(i, j) = 0.0;
  }
  int l = NHALFB;
  for (int k = 1; k <= n; ++k) {
    // l is the last row that can hold an entry in column k; it stops growing at n.
    if (l < n) ++l;
    int p = k;
    double d = LUMAT(k, 1);
    for (int j = k + 1; j <= l; ++j)
      if (std::abs(LUMAT(j, 1)) > std::abs(d)) {
        d = LUMAT(j, 1);
        p = j;
      }
    LUPIV(k) = p;
    // A zero pivot means a singular system: no solution is formed from it.
    if (d == 0.0) {
      IFLAG = -2;
      return;
    }
    if (p != k)
      for (int j = 1; j <= NBW; ++j) std::swap(LUMAT(k, j), LUMAT(p, j));
    for (int i = k + 1; i <= l; ++i) {
      const double m = LUMAT(i, 1) / LUMAT(k, 1);
      LUMULT(k, i - k) = m;
      // Storing the result one position to the left drops the eliminated column, so position 1 of
      // every row in the window is column k + 1 at the next step.
      for (int j = 2; j <= NBW; ++j) LUMAT(i, j - 1) = LUMAT(i, j) - m * LUMAT(k, j);
      LUMAT(i, NBW) = 0.0;
    }
  }
  SSWR_BAND_BACKSUB(n, NBW, NHALFB, LUMAT, LUMULT, LUPIV, X);
  damp(NOUTER, n, w, X, X0);
}

// LUMULT is filed by elimination step and is not rearranged by later row swaps, so each swap must
// be applied just before the multipliers of its own step.
void SSWR_BAND_BACKSUB(int n, int NBW, int NHALFB, const plat::Array2<double>& LUMAT,
                       const plat::Array2<double>& LUMULT, const plat::Array1<int>& LUPIV, plat::Array1<double>& x) {
  int l = NHALFB;
  for (int k = 1; k <= n; ++k) {
    const int p = LUPIV(k);
    if (p != k) std::swap(x(p), x(k));
    if (l < n) ++l;
    for (int i = k + 1; i <= l; ++i) x(i) -= LUMULT(k, i - k) * x(k);
  }
  l = 1;
  for (int i = n; i >= 1; --i) {
    double s = x(i);
    // Position k of row i is column i + k - 1. l starts at 1 for the last row and grows to NBW,
    // which keeps that column within n.
    for (int k = 2; k <= l; ++k) s -= LUMAT(i, k) * x(k + i - 1);
    x(i) = s / LUMAT(i, 1);
    if (l < NBW) ++l;
  }
}
