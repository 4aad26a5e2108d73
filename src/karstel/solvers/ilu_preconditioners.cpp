// Incomplete LU factorisations by threshold (ilut) and by level of fill (iluk). Each row is
// unpacked into a working row with a dense position map over the columns, eliminated with the
// finished rows in increasing column order, and stored; the map is cleared only at the columns
// the row touched.
#include "karstel/solvers/ilu_preconditioners.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/format.h"
#include "platform/units.h"

namespace {

namespace iw = ilu_work_storage;

// Working row: values (L part at 1..nl, diagonal at i, U part from i+1), the column of each
// position, the position of each column (0 when absent) and, for iluk, the level of each
// position; views of the kept working storage.
struct WorkRow {
  plat::Array1<double>& val = iw::ROWVAL;
  plat::Array1<int>& col = iw::ROWCOL;
  plat::Array1<int>& pos = iw::ROWPOS;
  plat::Array1<int>& lev = iw::ROWLEV;
};

// Makes the working row hold N columns (obtaining room only when the kept storage is smaller)
// with every position of the map cleared: a factorisation that stopped on an error may have left
// entries in it.
bool obtain(WorkRow& w, int N, bool levels, const char* name) {
  try {
    if (w.val.size() < N + 1) w.val.allocate(1, N + 1, 0.0);
    if (w.col.size() < N) w.col.allocate(1, N, 0);
    if (w.pos.size() < N) w.pos.allocate(1, N, 0);
    if (levels && w.lev.size() < N) w.lev.allocate(1, N, 0);
  } catch (const std::bad_alloc&) {
    plat::wfmt(plat::CONSOLE, "(1X,A,A)", "Array allocation failed: ", name);
    return false;
  }
  std::fill(w.pos.data(), w.pos.data() + N, 0);
  return true;
}

// Unpacks row i of the matrix: L entries to 1..nl, the diagonal to i, U entries from i+1.
// False when an entry falls outside the row's room (wrong input).
bool unpack(int i, int N, const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
            WorkRow& w, int& nl, int& nu, bool levels) {
  nl = 0;
  nu = 1;
  w.col(i) = i;
  w.val(i) = 0.0;
  w.pos(i) = i;
  if (levels) w.lev(i) = 0;
  for (int k = IA(i); k <= IA(i + 1) - 1; ++k) {
    const int c = JA(k);
    int p;
    if (c < i) {
      p = ++nl;
      if (nl > N) return false;
    } else if (c == i) {
      w.val(i) = A(k);
      continue;
    } else {
      p = i + nu;
      ++nu;
      if (p > N) return false;
    }
    w.col(p) = c;
    w.val(p) = A(k);
    w.pos(c) = p;
    if (levels) w.lev(p) = 0;
  }
  return true;
}

// Brings the smallest column among positions p..nl to position p.
void bring_smallest(WorkRow& w, int p, int nl, bool levels) {
  int best = p;
  for (int q = p + 1; q <= nl; ++q)
    if (w.col(q) < w.col(best)) best = q;
  if (best == p) return;
  std::swap(w.col(p), w.col(best));
  std::swap(w.val(p), w.val(best));
  if (levels) std::swap(w.lev(p), w.lev(best));
  w.pos(w.col(p)) = p;
  w.pos(w.col(best)) = best;
}

}  // namespace

void split_by_magnitude(double* value, int* column, int n, int ncut) {
  if (ncut < 1 || ncut > n) return;
  // 1-based views of the two arrays.
  auto v = [&](int k) -> double& { return value[k - 1]; };
  auto c = [&](int k) -> int& { return column[k - 1]; };
  int first = 1, last = n;
  for (;;) {
    int mid = first;
    const double key = std::fabs(v(mid));
    for (int j = first + 1; j <= last; ++j) {
      if (std::fabs(v(j)) > key) {
        ++mid;
        std::swap(v(mid), v(j));
        std::swap(c(mid), c(j));
      }
    }
    std::swap(v(mid), v(first));
    std::swap(c(mid), c(first));
    if (mid == ncut) return;
    if (mid > ncut) last = mid - 1;
    else first = mid + 1;
  }
}

void ilut(int N, const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
          int LFIL, double DROPTOL, plat::Array1<double>& PCVAL, plat::Array1<int>& PCIDX,
          plat::Array1<int>& PCUST, int& IERR) {
  if (LFIL < 0) {
    IERR = -4;
    return;
  }
  WorkRow w;
  if (!obtain(w, N, false, "ilupc-ilut")) {
    IERR = -6;
    return;
  }
  const int npcstor = PCIDX.size();
  int nxt = N + 2;
  PCIDX(1) = nxt;
  for (int i = 1; i <= N; ++i) {
    double rowmean = 0.0;
    for (int k = IA(i); k <= IA(i + 1) - 1; ++k) rowmean += std::fabs(A(k));
    if (rowmean == 0.0) {
      IERR = -5;
      return;
    }
    rowmean /= static_cast<double>(IA(i + 1) - IA(i));
    int nl = 0, nu = 1, kept = 0;
    if (!unpack(i, N, A, JA, IA, w, nl, nu, false)) {
      IERR = -1;
      return;
    }
    for (int p = 1; p <= nl; ++p) {
      bring_smallest(w, p, nl, false);
      const int piv = w.col(p);
      w.pos(piv) = 0;
      const double mult = w.val(p) * PCVAL(piv);
      if (std::fabs(mult) <= DROPTOL) continue;
      for (int q = PCUST(piv); q <= PCIDX(piv + 1) - 1; ++q) {
        const double s = mult * PCVAL(q);
        const int j = PCIDX(q);
        const int jpos = w.pos(j);
        if (jpos != 0) {
          w.val(jpos) -= s;
        } else if (j >= i) {
          const int at = i + nu;
          ++nu;
          if (nu > N || at > N) {
            IERR = -1;
            return;
          }
          w.col(at) = j;
          w.val(at) = -s;
          w.pos(j) = at;
        } else {
          ++nl;
          if (nl > N) {
            IERR = -1;
            return;
          }
          w.col(nl) = j;
          w.val(nl) = -s;
          w.pos(j) = nl;
        }
      }
      ++kept;
      w.val(kept) = mult;
      w.col(kept) = piv;
    }
    for (int p = i; p <= i + nu - 1; ++p) w.pos(w.col(p)) = 0;

    // L part: the LFIL largest kept multipliers.
    int len = std::min(kept, LFIL);
    split_by_magnitude(w.val.data(), w.col.data(), kept, len);
    for (int k = 1; k <= len; ++k) {
      if (nxt > npcstor) {
        IERR = -2;
        return;
      }
      PCVAL(nxt) = w.val(k);
      PCIDX(nxt) = w.col(k);
      ++nxt;
    }
    PCUST(i) = nxt;

    // U part: entries above the drop threshold, then the LFIL-1 largest of them.
    int m = 0;
    const double thr = DROPTOL * rowmean;
    for (int p = i + 1; p <= i + nu - 1; ++p) {
      if (std::fabs(w.val(p)) > thr) {
        ++m;
        w.val(i + m) = w.val(p);
        w.col(i + m) = w.col(p);
      }
    }
    nu = m + 1;
    len = std::min(nu, LFIL);
    split_by_magnitude(w.val.data() + i, w.col.data() + i, m, len);
    if (nxt + len > npcstor) {
      IERR = -3;
      return;
    }
    for (int k = 1; k <= len - 1; ++k) {
      PCVAL(nxt) = w.val(i + k);
      PCIDX(nxt) = w.col(i + k);
      ++nxt;
    }
    double diag = w.val(i);
    if (diag == 0.0) diag = (1.0e-4 + DROPTOL) * rowmean;
    PCVAL(i) = 1.0 / diag;
    PCIDX(i + 1) = nxt;
  }
  IERR = 0;
}

void iluk(int N, const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
          int LFIL, plat::Array1<double>& PCVAL, plat::Array1<int>& PCIDX, plat::Array1<int>& PCUST, int& IERR) {
  if (LFIL < 0) {
    IERR = -4;
    return;
  }
  const int npcstor = PCIDX.size();
  WorkRow w;
  plat::Array1<int>& uplev = iw::UPLEV;  // fill level of each U entry of the store
  if (!obtain(w, N, true, "ilupc-iluk")) {
    IERR = -6;
    return;
  }
  try {
    if (uplev.size() < npcstor) uplev.allocate(1, npcstor, 0);
  } catch (const std::bad_alloc&) {
    plat::wfmt(plat::CONSOLE, "(1X,A,A)", "Array allocation failed: ", "ilupc-iluk");
    IERR = -6;
    return;
  }
  // Every entry of the store that the solve reads is written below: the store is not cleared.
  PCIDX(1) = N + 2;
  int nxt = N + 2;
  for (int i = 1; i <= N; ++i) {
    int nl = 0, nu = 1;
    if (!unpack(i, N, A, JA, IA, w, nl, nu, true)) {
      IERR = -1;
      return;
    }
    for (int p = 1; p <= nl; ++p) {
      bring_smallest(w, p, nl, true);
      const int piv = w.col(p);
      w.pos(piv) = 0;
      const int plev = w.lev(p);
      if (plev > LFIL) continue;
      const double mult = w.val(p) * PCVAL(piv);
      for (int q = PCUST(piv); q <= PCIDX(piv + 1) - 1; ++q) {
        const double s = mult * PCVAL(q);
        const int flev = plev + uplev(q) + 1;
        const int j = PCIDX(q);
        const int jpos = w.pos(j);
        if (jpos != 0) {
          w.val(jpos) -= s;
          w.lev(jpos) = std::min(w.lev(jpos), flev);
        } else if (j >= i) {
          const int at = i + nu;
          ++nu;
          if (nu > N || at > N) {
            IERR = -1;
            return;
          }
          w.col(at) = j;
          w.val(at) = -s;
          w.lev(at) = flev;
          w.pos(j) = at;
        } else {
          ++nl;
          if (nl > N) {
            IERR = -1;
            return;
          }
          w.col(nl) = j;
          w.val(nl) = -s;
          w.lev(nl) = flev;
          w.pos(j) = nl;
        }
      }
      w.val(p) = mult;
    }
    for (int p = i; p <= i + nu - 1; ++p) w.pos(w.col(p)) = 0;
    for (int k = 1; k <= nl; ++k) {
      if (nxt > npcstor) {
        IERR = -2;
        return;
      }
      if (w.lev(k) <= LFIL) {
        PCVAL(nxt) = w.val(k);
        PCIDX(nxt) = w.col(k);
        ++nxt;
      }
    }
    PCUST(i) = nxt;
    for (int p = i + 1; p <= i + nu - 1; ++p) {
      if (w.lev(p) > LFIL) continue;
      if (nxt > npcstor) {
        IERR = -3;
        return;
      }
      PCVAL(nxt) = w.val(p);
      PCIDX(nxt) = w.col(p);
      uplev(nxt) = w.lev(p);
      ++nxt;
    }
    if (w.val(i) == 0.0) {
      IERR = -5;
      return;
    }
    PCVAL(i) = 1.0 / w.val(i);
    PCIDX(i + 1) = nxt;
  }
  IERR = 0;
}
