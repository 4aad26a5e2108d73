// Scaling and incomplete-LU preconditioners of the surface-water routing Newton system.
#include "karstel/solvers/swr_ilu.h"

#include <algorithm>
#include <cmath>

#include "karstel/framework/utl7.h"
#include "karstel/solvers/ilu_preconditioners.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

// First position of row i right of the diagonal (IA(i+1) when the row has none), whatever JU
// holds for a row without U entries.
int u_start(int i, const plat::Array1<int>& IA, const plat::Array1<int>& JA, const plat::Array1<int>& JU) {
  // JU is trusted only after clamping to the row. If the row occupies positions 10 to 12 and JU is
  // 0, position 11 is tried; when its column is left of the diagonal, 13 is returned and loops
  // over U are empty.
  int ju = JU(i);
  const int end = IA(i + 1);
  if (ju < IA(i) + 1) ju = IA(i) + 1;
  if (ju > end) ju = end;
  if (ju < end && JA(ju) <= i) ju = end;
  return ju;
}

}  // namespace

// The scaled system is (R A C)(X / C) = R RHS, with R and C the row and column factors. That is
// why X is divided by SCLCOL on the way in and multiplied by it on the way out. The undo call
// needs the same factors, and restores A only to rounding.
void ilupc_scale(int job, int ISCALE, int n, int, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                 plat::Array1<double>& A, plat::Array1<double>& X, plat::Array1<double>& RHS,
                 plat::Array1<double>& SCLROW, plat::Array1<double>& SCLCOL) {
  if (job == 0) {
    if (ISCALE == 1) {
      // Symmetric scaling by the diagonal: every factor is known before any entry is scaled.
      for (int i = 1; i <= n; ++i) {
        const double d = std::fabs(A(IA(i)));
        // A diagonal of 4 or -4 gives 0.5, so the scaled diagonal becomes 1 or -1. A zero or
        // non-finite diagonal gives 1, which keeps the later divisions by the factors defined.
        SCLROW(i) = SCLCOL(i) = d > 0.0 && std::isfinite(d) ? 1.0 / std::sqrt(d) : 1.0;
      }
      for (int i = 1; i <= n; ++i)
        for (int k = IA(i); k <= IA(i + 1) - 1; ++k) A(k) = A(k) * SCLROW(i) * SCLCOL(JA(k));
    } else if (ISCALE == 2) {
      for (int i = 1; i <= n; ++i) {
        double s = 0.0;
        for (int k = IA(i); k <= IA(i + 1) - 1; ++k) s += A(k) * A(k);
        s = std::sqrt(s);
        // A row holding 3 and 4 has norm 5 and becomes 0.6 and 0.8; a zero row keeps the factor 1.
        SCLROW(i) = s == 0.0 ? 1.0 : 1.0 / s;
        for (int k = IA(i); k <= IA(i + 1) - 1; ++k) A(k) *= SCLROW(i);
      }
      // SCLCOL first accumulates the squared column sums of the row-scaled matrix, so the row pass
      // must be complete before this starts.
      for (int j = 1; j <= n; ++j) SCLCOL(j) = 0.0;
      for (int i = 1; i <= n; ++i)
        for (int k = IA(i); k <= IA(i + 1) - 1; ++k) SCLCOL(JA(k)) += A(k) * A(k);
      for (int j = 1; j <= n; ++j) SCLCOL(j) = SCLCOL(j) == 0.0 ? 1.0 : 1.0 / std::sqrt(SCLCOL(j));
      for (int i = 1; i <= n; ++i)
        for (int k = IA(i); k <= IA(i + 1) - 1; ++k) A(k) *= SCLCOL(JA(k));
    }
    for (int i = 1; i <= n; ++i) {
      X(i) = X(i) / SCLCOL(i);
      RHS(i) = RHS(i) * SCLROW(i);
    }
  } else {
    for (int i = 1; i <= n; ++i) {
      for (int k = IA(i); k <= IA(i + 1) - 1; ++k) A(k) = A(k) * (1.0 / SCLROW(i)) / SCLCOL(JA(k));
      RHS(i) = RHS(i) / SCLROW(i);
    }
    for (int i = 1; i <= n; ++i) X(i) = X(i) * SCLCOL(i);
  }
}

// Clearing ALU first leaves 0 for a zero or NaN diagonal, which fails the test below.
void ilupc_jacobi(int n, int, const plat::Array1<int>& IA, const plat::Array1<double>& A, plat::Array1<double>& ALU) {
  for (int i = 1; i <= n; ++i) ALU(i) = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double d = A(IA(i));
    if (std::fabs(d) > 0.0) ALU(i) = 1.0 / d;
  }
}

// Rows are eliminated in order, each using the finished U entries and reciprocal pivots of earlier
// rows. Entries left of the diagonal must be in ascending column order, because a multiplier is
// final only after the updates from smaller columns.
void ilupc_ilu0(int kind, int n, int NNZ, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                const plat::Array1<int>& JU, const plat::Array1<double>& A, plat::Array1<double>& ALU) {
  const double omega = kind == 3 ? 1.0 : 0.0;
  for (int k = 1; k <= NNZ; ++k) ALU(k) = A(k);
  // Position of each column of the current row (0 = not in the row), zero again on return.
  plat::Array1<int>& map = swr_ilu_work::COLPOS;
  if (!map.allocated() || map.ubound() < n) map.allocate(1, std::max(n, 1), 0);
  for (int i = 1; i <= n; ++i) {
    // The diagonal is mapped too, so updates to column i reach the pivot.
    for (int k = IA(i); k <= IA(i + 1) - 1; ++k) map(JA(k)) = k;
    double rs = 0.0;
    const int ju = u_start(i, IA, JA, JU);
    for (int p = IA(i) + 1; p <= ju - 1; ++p) {
      const int c = JA(p);
      ALU(p) = ALU(p) * ALU(IA(c));
      for (int q = u_start(c, IA, JA, JU); q <= IA(c + 1) - 1; ++q) {
        const int t = map(JA(q));
        if (t != 0) ALU(t) -= ALU(p) * ALU(q);
        else rs += ALU(p) * ALU(q);
      }
    }
    const double pivot = ALU(IA(i)) - omega * rs;
    // Clearing before the pivot test keeps the map zero on the early return as well.
    for (int k = IA(i); k <= IA(i + 1) - 1; ++k) map(JA(k)) = 0;
    if (std::fabs(pivot) > 0.0 && std::isfinite(pivot)) {
      ALU(IA(i)) = 1.0 / pivot;
    } else {
      // A zero or non-finite pivot: the incomplete factors are unusable, and the unfactored
      // values read as factors would be garbage. Fall back to the Jacobi preconditioner in the
      // same layout: reciprocal diagonals (0 for a zero diagonal), no off-diagonal entries.
      for (int r = 1; r <= n; ++r) {
        for (int k = IA(r) + 1; k <= IA(r + 1) - 1; ++k) ALU(k) = 0.0;
        const double d = A(IA(r));
        ALU(IA(r)) = std::fabs(d) > 0.0 && std::isfinite(d) ? 1.0 / d : 0.0;
      }
      return;
    }
  }
}

// The range test comes before the element addresses are taken, so an empty list with m = 0 is
// never indexed.
void ilupc_qsplit(plat::Array1<double>& values, plat::Array1<int>& indices, int m, int ncut) {
  if (ncut < 1 || ncut > m) return;
  split_by_magnitude(&values(1), &indices(1), m, ncut);
}

// Each row is expanded into W and JW, eliminated, thinned and appended to ALU and JLU. JW needs 2n
// entries: the first n hold columns, the rest map a column to its position in the work row, 0
// meaning absent.
void ilupc_ilut(int n, const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
                int lfil, double droptol, plat::Array1<double>& ALU, plat::Array1<int>& JLU, plat::Array1<int>& JU,
                int iwk, plat::Array1<double>& W, plat::Array1<int>& JW, int& ierr) {
  if (lfil < 0) {
    ierr = -4;
    return;
  }
  // Positions 1 to n hold reciprocal pivots and JLU(1) to JLU(n + 1) row starts, so off-diagonal
  // entries begin at n + 2, or 5 for n = 3.
  int ju0 = n + 2;
  JLU(1) = ju0;
  for (int j = 1; j <= n; ++j) JW(n + j) = 0;
  for (int ii = 1; ii <= n; ++ii) {
    const int j1 = IA(ii), j2 = IA(ii + 1) - 1;
    double tnorm = 0.0;
    for (int k = j1; k <= j2; ++k) tnorm += std::fabs(A(k));
    // This also catches a row without entries, before the division by its length.
    if (tnorm == 0.0) {
      ierr = -5;
      return;
    }
    // The mean magnitude sets the scale for dropping U entries: -4, 1 and 1 give 2, so a droptol
    // of 0.01 drops U entries up to 0.02.
    tnorm /= static_cast<double>(j2 - j1 + 1);
    // Unpack the row: L part at 1.., the diagonal at ii, the U part from ii+1.
    int lenu = 1, lenl = 0;
    // The diagonal gets its slot even when it is not stored, so fill and the substitute pivot have
    // a place.
    JW(ii) = ii;
    W(ii) = 0.0;
    JW(n + ii) = ii;
    for (int j = j1; j <= j2; ++j) {
      const int k = JA(j);
      const double t = A(j);
      if (k < ii) {
        ++lenl;
        JW(lenl) = k;
        W(lenl) = t;
        JW(n + k) = lenl;
      } else if (k == ii) {
        W(ii) = t;
      } else {
        const int jpos = ii + lenu;
        ++lenu;
        JW(jpos) = k;
        W(jpos) = t;
        JW(n + k) = jpos;
      }
    }
    int jj = 0, len = 0;
    // Eliminate the L part in ascending column order.
    while (++jj <= lenl) {
      // Fill is appended unsorted, so the smallest remaining column is picked at each step. Fill
      // from row jrow lies right of jrow, so no column already passed can reappear.
      int jrow = JW(jj), k = jj;
      for (int j = jj + 1; j <= lenl; ++j)
        if (JW(j) < jrow) {
          jrow = JW(j);
          k = j;
        }
      if (k != jj) {
        std::swap(JW(jj), JW(k));
        // Both map entries must follow the swap, or later updates would go to the wrong position.
        JW(n + jrow) = jj;
        JW(n + JW(k)) = k;
        std::swap(W(jj), W(k));
      }
      JW(n + jrow) = 0;
      const double fact = W(jj) * ALU(jrow);
      // A small multiplier is neither applied nor stored. This test uses droptol alone, since the
      // multiplier is already relative to a pivot.
      if (std::fabs(fact) <= droptol) continue;
      for (int kk = JU(jrow); kk <= JLU(jrow + 1) - 1; ++kk) {
        const double s = fact * ALU(kk);
        const int j = JLU(kk);
        const int jpos = JW(n + j);
        if (j >= ii) {
          if (jpos == 0) {
            const int i = ii + lenu;
            ++lenu;
            if (lenu > n) {
              ierr = -1;
              return;
            }
            JW(i) = j;
            JW(n + j) = i;
            W(i) = -s;
          } else {
            W(jpos) -= s;
          }
        } else {
          if (jpos == 0) {
            ++lenl;
            if (lenl > n) {
              ierr = -1;
              return;
            }
            JW(lenl) = j;
            JW(n + j) = lenl;
            W(lenl) = -s;
          } else {
            W(jpos) -= s;
          }
        }
      }
      ++len;
      // len never exceeds jj, so the kept multipliers overwrite only positions already processed.
      W(len) = fact;
      JW(len) = jrow;
    }
    // The L columns were unmapped as they were eliminated; clearing the diagonal and U columns
    // leaves the whole map zero for the next row.
    for (int k = 1; k <= lenu; ++k) JW(n + JW(ii + k - 1)) = 0;
    // Keep the lfil largest multipliers.
    lenl = len;
    len = std::min(lenl, lfil);
    if (len >= 1) split_by_magnitude(&W(1), &JW(1), lenl, len);
    for (int k = 1; k <= len; ++k) {
      if (ju0 > iwk) {
        plat::write_line(plat::CONSOLE, "");
        plat::write_line(plat::CONSOLE, "");
        plat::wfmt(plat::CONSOLE, "(1X,2I10)", ju0, iwk);
        ierr = -2;
        return;
      }
      ALU(ju0) = W(k);
      JLU(ju0) = JW(k);
      ++ju0;
    }
    JU(ii) = ju0;
    // Drop small U entries, then keep the lfil-1 largest.
    len = 0;
    for (int k = 1; k <= lenu - 1; ++k)
      if (std::fabs(W(ii + k)) > droptol * tnorm) {
        ++len;
        W(ii + len) = W(ii + k);
        JW(ii + len) = JW(ii + k);
      }
    lenu = len + 1;
    // len counts the diagonal, so lfil = 3 keeps at most two entries of U.
    len = std::min(lenu, lfil);
    if (len >= 1 && lenu - 1 >= 1) split_by_magnitude(&W(ii + 1), &JW(ii + 1), lenu - 1, len);
    if (ju0 + len > iwk) {
      plat::write_line(plat::CONSOLE, "");
      plat::write_line(plat::CONSOLE, "");
      plat::wfmt(plat::CONSOLE, "(1X,2I10)", ju0 + len, iwk);
      ierr = -3;
      return;
    }
    for (int k = ii + 1; k <= ii + len - 1; ++k) {
      JLU(ju0) = JW(k);
      ALU(ju0) = W(k);
      ++ju0;
    }
    // An exactly zero pivot is replaced by a small value scaled to the row, so the reciprocal can
    // be formed.
    if (W(ii) == 0.0) W(ii) = (droptol + static_cast<double>(0.0001f)) * tnorm;
    ALU(ii) = 1.0 / W(ii);
    // This marks the end of the current row as well as the start of the next; later eliminations
    // read it to bound the U part.
    JLU(ii + 1) = ju0;
  }
  ierr = 0;
}

// JU is an input for kinds 2 and 3 but is written, with JLU, for kind 4. Kind 0 only copies A,
// limited to the shorter length, and an unlisted kind leaves ALU untouched.
void ilupc_ilut_factor(int IPC, int n, int NNZ, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                       const plat::Array1<double>& A, int NNZPC, plat::Array1<int>& JLU, plat::Array1<int>& JU,
                       plat::Array1<int>& JW, plat::Array1<double>& W, plat::Array1<double>& ALU, int NLEVELS,
                       double DROPTOL) {
  switch (IPC) {
    case 0:
      for (int k = 1; k <= std::min(NNZPC, NNZ); ++k) ALU(k) = A(k);
      break;
    case 1: ilupc_jacobi(n, NNZ, IA, A, ALU); break;
    case 2:
    case 3: ilupc_ilu0(IPC, n, NNZ, IA, JA, JU, A, ALU); break;
    case 4: {
      int ierr = 0;
      ilupc_ilut(n, A, JA, IA, NLEVELS, DROPTOL, ALU, JLU, JU, NNZPC, W, JW, ierr);
      if (ierr != 0) {
        plat::wlist(plat::CONSOLE, "ILUT ERROR: ", ierr);
        USTOPMSG(" ");
      }
      break;
    }
    default: break;
  }
}

// Storage never shrinks. The copy stops at the old capacity or the array's own end, whichever is
// lower: growing from 100 to 150 keeps 1 to 100 and leaves 101 to 150 zero.
void ilupc_grow_storage(int& capacity, int newlen, plat::Array1<int>& col, plat::Array1<double>& val) {
  if (newlen <= capacity) return;
  plat::Array1<int> c(1, newlen, 0);
  plat::Array1<double> v(1, newlen, 0.0);
  for (int k = 1; k <= capacity && k <= col.ubound(); ++k) c(k) = col(k);
  for (int k = 1; k <= capacity && k <= val.ubound(); ++k) v(k) = val(k);
  col = std::move(c);
  val = std::move(v);
  capacity = newlen;
}
