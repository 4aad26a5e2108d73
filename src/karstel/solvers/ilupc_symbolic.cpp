// Storage estimate of the threshold incomplete factorisation of the surface-water routing
// Newton system: a dry run of the factorisation on the matrix pattern with unit values, whose
// arrays grow as the fill asks, taken together with a bound that no factorisation of the
// pattern can exceed, whatever its values.
#include "karstel/solvers/ilupc_symbolic.h"

#include <algorithm>
#include <cmath>

#include "karstel/solvers/ilu_preconditioners.h"
#include "karstel/solvers/swr_ilu.h"

namespace {

// Storage that the factorisation with fill limit lfil can need on any values of the pattern.
// The fill of row i left of the diagonal lies between the row's first column and i-1; an entry
// of U at column j lies in a row no earlier than the first row holding column j. With at most
// lfil multipliers and lfil-1 U entries kept per row, and one position of slack that the U-part
// test of the last row asks, this bounds the factor store.
long long true_bound(int n, const plat::Array1<int>& JA, const plat::Array1<int>& IA, int lfil) {
  if (n < 1) return 1;
  plat::Array1<int> frow(1, n, 0);
  plat::Array1<long long> ucount(1, n + 1, 0);
  for (int j = 1; j <= n; ++j) frow(j) = j;
  for (int i = 1; i <= n; ++i)
    for (int k = IA(i); k <= IA(i + 1) - 1; ++k) {
      const int j = JA(k);
      if (j >= 1 && j <= n) frow(j) = std::min(frow(j), i);
    }
  // Column j may hold a U entry in rows frow(j) .. j-1.
  for (int j = 1; j <= n; ++j)
    if (frow(j) <= j - 1) {
      ucount(frow(j)) += 1;
      ucount(j) -= 1;
    }
  long long stored = 0, running = 0;
  const long long lkeep = std::max(lfil, 0), ukeep = std::max(lfil - 1, 0);
  for (int i = 1; i <= n; ++i) {
    running += ucount(i);
    int first = i;
    for (int k = IA(i); k <= IA(i + 1) - 1; ++k) first = std::min(first, JA(k));
    stored += std::min(lkeep, static_cast<long long>(i - first)) + std::min(ukeep, running);
  }
  return static_cast<long long>(n) + 3 + stored;
}

}  // namespace

void ilupc_iluk_symbolic(int n, int nnz, const plat::Array1<int>& JA, const plat::Array1<int>& IA, int LFIL,
                         int& IWK) {
  if (n < 1) return;
  int capacity = std::max(IWK, 1);
  // Work arrays of the dry run, freed on return.
  plat::Array1<double> a(1, std::max(nnz, 1), 1.0);
  plat::Array1<int> ju(1, n, 0), jw(1, 2 * n, 0), jlu(1, capacity, 0);
  plat::Array1<double> alu(1, capacity, 0.0), w(1, n + 1, 0.0);
  const int lfil = std::max(LFIL, 0);
  int ju0 = n + 2;
  auto need = [&](int len) {
    if (len > capacity) ilupc_grow_storage(capacity, len, jlu, alu);
  };
  need(ju0);
  jlu(1) = ju0;
  for (int ii = 1; ii <= n; ++ii) {
    const int j1 = IA(ii), j2 = IA(ii + 1) - 1;
    int lenu = 1, lenl = 0;
    jw(ii) = ii;
    w(ii) = 0.0;
    jw(n + ii) = ii;
    for (int j = j1; j <= j2; ++j) {
      const int k = JA(j);
      if (k < ii) {
        ++lenl;
        jw(lenl) = k;
        w(lenl) = a(j);
        jw(n + k) = lenl;
      } else if (k == ii) {
        w(ii) = a(j);
      } else {
        const int jpos = ii + lenu;
        ++lenu;
        jw(jpos) = k;
        w(jpos) = a(j);
        jw(n + k) = jpos;
      }
    }
    int jj = 0, len = 0;
    while (++jj <= lenl) {
      int jrow = jw(jj), k = jj;
      for (int j = jj + 1; j <= lenl; ++j)
        if (jw(j) < jrow) {
          jrow = jw(j);
          k = j;
        }
      if (k != jj) {
        std::swap(jw(jj), jw(k));
        jw(n + jrow) = jj;
        jw(n + jw(k)) = k;
        std::swap(w(jj), w(k));
      }
      jw(n + jrow) = 0;
      const double fact = w(jj) * alu(jrow);
      if (!(std::fabs(fact) > 0.0)) continue;
      for (int kk = ju(jrow); kk <= jlu(jrow + 1) - 1; ++kk) {
        const double s = fact * alu(kk);
        const int j = jlu(kk);
        const int jpos = jw(n + j);
        if (jpos != 0) {
          w(jpos) -= s;
        } else if (j >= ii) {
          const int i = ii + lenu;
          ++lenu;
          jw(i) = j;
          jw(n + j) = i;
          w(i) = -s;
        } else {
          ++lenl;
          jw(lenl) = j;
          jw(n + j) = lenl;
          w(lenl) = -s;
        }
      }
      ++len;
      w(len) = fact;
      jw(len) = jrow;
    }
    for (int k = 1; k <= lenu; ++k) jw(n + jw(ii + k - 1)) = 0;
    lenl = len;
    len = std::min(lenl, lfil);
    if (len >= 1) ilupc_qsplit(w, jw, lenl, len);
    for (int k = 1; k <= len; ++k) {
      need(ju0);
      alu(ju0) = w(k);
      jlu(ju0) = jw(k);
      ++ju0;
    }
    ju(ii) = ju0;
    len = std::min(lenu, lfil);
    if (len >= 1 && lenu - 1 >= 1) split_by_magnitude(&w(ii + 1), &jw(ii + 1), lenu - 1, len);
    need(ju0 + len);
    for (int k = ii + 1; k <= ii + len - 1; ++k) {
      jlu(ju0) = jw(k);
      alu(ju0) = w(k);
      ++ju0;
    }
    if (w(ii) == 0.0) w(ii) = 0.0001;
    alu(ii) = 1.0 / w(ii);
    need(ii + 1);
    jlu(ii + 1) = ju0;
  }
  const long long dry = static_cast<long long>(n) + ju0 - 1;
  const long long bound = true_bound(n, JA, IA, lfil);
  IWK = static_cast<int>(std::min<long long>(std::max(dry, bound), 2147483647LL));
}
