// The solver package: input and work arrays, the preconditioners (Jacobi, SSOR and an
// incomplete factorization) and the preconditioned conjugate gradient iteration, in the plain
// form for a symmetric matrix and the bi-conjugate form otherwise.
#include "kv4n/kv4n_gcg.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_setup.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

constexpr int LOWER7[] = {2, 4, 6}, UPPER7[] = {3, 5, 7};
constexpr int LOWER19[] = {2, 4, 6, 8, 9, 10, 11, 16, 17}, UPPER19[] = {3, 5, 7, 12, 13, 14, 15, 18, 19};

struct Bands {
  const int* lower;
  const int* upper;
  int count;
};

Bands bands() {
  if (kv::kv4n_gcg.NBAND == 19) return {LOWER19, UPPER19, 9};
  return {LOWER7, UPPER7, 3};
}

// Rows n whose neighbour n + off lies in 1..N, as a 0-based half-open range.
inline void band_range(int off, int N, int& lo, int& hi) {
  lo = off < 0 ? -off : 0;
  hi = off > 0 ? N - off : N;
}

// y = A v (v is zero on inactive cells, so they contribute nothing).
void mat_vec(const float* A, const float* v, float* y, int N) {
  const auto& g = kv::kv4n_gcg;
  for (int n = 0; n < N; ++n) y[n] = A[n] * v[n];
  for (int m = 2; m <= g.NBAND; ++m) {
    const int off = g.NBROFF[static_cast<std::size_t>(m)];
    const float* Am = A + static_cast<std::size_t>(m - 1) * N;
    int lo, hi;
    band_range(off, N, lo, hi);
    for (int n = lo; n < hi; ++n) y[n] += Am[n] * v[n + off];
  }
}

// y = A^T v, neighbours with status 0 left out.
void mat_vec_t(const float* A, const float* v, float* y, const int* st, int N) {
  const auto& g = kv::kv4n_gcg;
  for (int n = 0; n < N; ++n) y[n] = A[n] * v[n];
  for (int m = 2; m <= g.NBAND; ++m) {
    const int off = g.NBROFF[static_cast<std::size_t>(m)];
    const float* Am = A + static_cast<std::size_t>(m - 1) * N;
    int lo, hi;
    band_range(off, N, lo, hi);
    for (int n = lo; n < hi; ++n)
      if (st[n + off] != 0) y[n + off] += Am[n] * v[n];
  }
}

float omega() {
  const auto& g = kv::kv4n_gcg;
  return g.ISOLVE == 2 ? g.ACCFAC : 1.0f;
}

std::string right(const std::string& s, std::size_t w) { return s.size() >= w ? s : std::string(w - s.size(), ' ') + s; }

[[noreturn]] void zero_pivot(int n) {
  const int NCOL = gb::NCOL, P = gb::NCOL * gb::NROW;
  const int k = n / P + 1, i = (n % P) / NCOL + 1, j = n % NCOL + 1;
  const std::string msg = "KV4N GCG SOLVER: ZERO PIVOT IN THE TRANSPORT MATRIX OF SPECIES " +
                          std::to_string(kv::kv4n_clock.ISPEC) + " AT CELL (K,I,J) = (" + std::to_string(k) + "," +
                          std::to_string(i) + "," + std::to_string(j) + ")";
  plat::wfmt(kv::kv4n_control.IOUT, "(1X,A)", msg);
  plat::stop(msg);
}

float dot_active(const float* u, const float* v, const int* st, int N) {
  float s = 0.0f;
  for (int n = 0; n < N; ++n)
    if (st[n] != 0) s += u[n] * v[n];
  return s;
}

}  // namespace

void KV4N_GCG_READ() {
  auto& g = kv::kv4n_gcg;
  const auto& c = kv::kv4n_control;
  const int IN = c.INGCG, IOUT = c.IOUT;
  plat::wfmt(IOUT, "(1X,'GCG3 -- GENERALIZED CONJUGATE GRADIENT SOLVER PACKAGE',', VER Vek_3.0, JUNE 1998',"
                   "' INPUT READ FROM UNIT',I5)",
             IN);
  {
    plat::ListReader rd(IN);
    rd >> g.MXINNER >> g.MXOUTER >> g.ISOLVE >> g.ICROSS;
    kv4n_read_done(rd, IN, "MXINNER, MXOUTER, ISOLVE AND ICROSS");
  }
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF',I5,' OUTER ITERATIONS')", g.MXOUTER);
  plat::wfmt(IOUT, "(1X,'       AND',I5,' INNER ITERATIONS ALLOWED FOR CLOSURE')", g.MXINNER);
  if (g.MXOUTER < 1) {
    plat::wlist(plat::CONSOLE, "ERROR: OUTER ITERATION NUMBER MUST BE > 0.");
    kv4n_input_stop(IN, "THE OUTER ITERATION NUMBER MUST BE > 0");
  }
  if (g.MXINNER < 1) {
    plat::wlist(plat::CONSOLE, "ERROR: INNER ITERATION NUMBER MUST BE > 0.");
    kv4n_input_stop(IN, "THE INNER ITERATION NUMBER MUST BE > 0");
  }
  if (g.ISOLVE == 1) {
    plat::wfmt(IOUT, "(1X,'THE PRECONDITIONING TYPE SELECTED IS JACOBI.')");
  } else if (g.ISOLVE == 2) {
    plat::wfmt(IOUT, "(1X,'THE PRECONDITIONING TYPE SELECTED IS SSOR.')");
  } else if (g.ISOLVE == 3) {
    plat::wfmt(IOUT, "(1X,'THE PRECONDITIONING TYPE SELECTED IS ','MODIFIED INCOMPLETE CHOLESKY (MIC).')");
  } else {
    plat::wfmt(IOUT, "(1X,'ERROR: INVALID PRECONDITIONING TYPE.')");
    kv4n_input_stop(IN, "INVALID PRECONDITIONING TYPE " + std::to_string(g.ISOLVE));
  }
  if (g.ICROSS < 1)
    plat::wfmt(IOUT, "(1X,'DISPERSION CROSS TERMS LUMPED INTO RIGHT-HAND-SIDE')");
  else
    plat::wfmt(IOUT, "(1X,'FULL DISPERSION TENSOR INCLUDED IN IMPLICIT SOLUTION')");
  // The switch is 0 or 1: any positive value puts the full tensor in the matrix.
  g.ICROSS = g.ICROSS < 1 ? 0 : 1;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  if (NCOL * NROW == 1 || NCOL * NLAY == 1 || NROW * NLAY == 1) g.ICROSS = 0;
  const int N = c.NODES;
  g.NBAND = g.ICROSS < 1 ? 7 : 19;
  const int NB = g.NBAND, NI = g.MXOUTER * g.MXINNER;
  g.LA = 1;
  g.LQ = NB * N + 1;
  g.LWK = g.LQ + (g.ISOLVE == 3 ? NB * N : 0);
  g.LDCMAX = g.LWK + 7 * N;
  g.LRHS = g.LDCMAX + NI;
  g.LXCONC = g.LRHS + N;
  const int lenx = g.LRHS + 2 * N;
  g.LDCLOC = 1;
  g.LIXSTAT = 3 * NI + 1;
  const int lenix = 3 * NI + N + 1;
  plat::wfmt(IOUT, "(1X,I10,' ELEMENTS OF THE  X ARRAY USED BY THE GCG PACKAGE')", lenx);
  plat::wfmt(IOUT, "(1X,I10,' ELEMENTS OF THE IX ARRAY USED BY THE GCG PACKAGE')", lenix);
  plat::wlist(IOUT);
  g.IMPLSOL = 1;
  // The plain conjugate gradient form needs a symmetric matrix: no advection in it and the
  // dispersion cross terms on the right-hand side.
  g.ISYMM = (kv::kv4n_adv.MIXELM != 0 && g.ICROSS == 0) ? 1 : 0;
  g.X.allocate(1, lenx, 0.0f);
  g.IX.allocate(1, lenix, 0);
  {
    plat::ListReader rd(IN);
    rd >> g.ACCFAC >> g.CCRIT >> g.IPRCHG;
    kv4n_read_done(rd, IN, "ACCFAC, CCRIT AND IPRCHG");
  }
  if (g.ACCFAC == 0.0f) g.ACCFAC = 1.0f;
  if (g.ISOLVE == 3) g.ACCFAC = 1.0f;
  if (g.IPRCHG < 1) g.IPRCHG = 999;
  plat::wlist(IOUT);
  plat::wlist(IOUT);
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(14X,'SOLUTION BY THE GENERALIZED CONJUGATE GRADIENT',' ISOLVE')");
  plat::wfmt(IOUT, "(14X,53('-'))");
  plat::wfmt(IOUT, "(1X,A,I9)", right("MAXIMUM OUTER ITERATIONS ALLOWED FOR CLOSURE =", 55), g.MXOUTER);
  plat::wfmt(IOUT, "(1X,A,I9)", right("MAXIMUM INNER ITERATIONS ALLOWED FOR CLOSURE =", 55), g.MXINNER);
  plat::wfmt(IOUT, "(1X,A,I5)", right("PRECONDITIONING TYPE SELECTED =", 55), g.ISOLVE);
  plat::wfmt(IOUT, "(1X,A,G15.5)", right("ACCELERATION PARAMETER =", 55), g.ACCFAC);
  plat::wfmt(IOUT, "(1X,A,E15.5)", right("CONCENTRATION CHANGE CRITERION FOR CLOSURE =", 55), g.CCRIT);
  plat::wfmt(IOUT, "(1X,A,I9)", right("GCG CONCENTRATION CHANGE PRINTOUT INTERVAL =", 55), g.IPRCHG);
  // Stencil table, set again at every matrix rebuild.
  const int P = NCOL * NROW;
  const int off[20] = {0,          0,  -P, P,  -NCOL,     NCOL,      -1,        1,         -NCOL - P, -P - 1,
                       -P + 1, NCOL - P, P - NCOL, P - 1, P + 1, P + NCOL, -NCOL - 1, -NCOL + 1, NCOL - 1, NCOL + 1};
  std::copy(off, off + 20, g.NBROFF.begin());
  g.NPLANE = P;
}

namespace {

// The bands of one triangle of m, with their offsets, for the sweeps.
struct Side {
  const float* band[9];
  int off[9];
  int count;
  int reach;  // largest |offset|: rows closer than this to the ends need bound tests
};

Side side(const float* m, bool upper) {
  const auto& g = kv::kv4n_gcg;
  const int N = kv::kv4n_control.NODES;
  const Bands b = bands();
  Side s{};
  s.count = b.count;
  for (int l = 0; l < b.count; ++l) {
    const int band = upper ? b.upper[l] : b.lower[l];
    s.band[l] = m + static_cast<std::size_t>(band - 1) * N;
    s.off[l] = g.NBROFF[static_cast<std::size_t>(band)];
    s.reach = std::max(s.reach, std::abs(s.off[l]));
  }
  return s;
}

void middle(const float* m, float* dst, int N, float w) {
  const auto& g = kv::kv4n_gcg;
  if (g.ISOLVE == 2) {
    const float f = (2.0f - w) / w;
    for (int n = 0; n < N; ++n) dst[n] = dst[n] * f * m[n];
  } else {
    for (int n = 0; n < N; ++n) dst[n] = dst[n] * m[n];
  }
}

}  // namespace

namespace {

// t * w, left out when w is 1 (the product is then t itself), which shortens the chain of
// dependent operations from one row to the next.
template <bool UNIT>
inline float scale(float t, float w) {
  return UNIT ? t : t * w;
}

// The forward and backward sweeps of the SSOR and factor preconditioners with the band count
// fixed, so that the loops over a row's neighbours unroll; each row subtracts its neighbours in
// band order, as the plain loops did.
template <int C, bool UNIT>
void precond_sweeps(const float* m, const float* src, float* dst, int N, float w) {
  const Side lo = side(m, false), up = side(m, true);
  // Forward: dst(n) = (src(n) - lower part) * w / D(n).
  const int lreach = std::min(lo.reach, N);
  for (int n = 0; n < lreach; ++n) {
    float t = src[n];
    for (int l = 0; l < C; ++l)
      if (n + lo.off[l] >= 0) t -= lo.band[l][n] * dst[n + lo.off[l]];
    dst[n] = scale<UNIT>(t, w) / m[n];
  }
  for (int n = lreach; n < N; ++n) {
    float t = src[n];
    for (int l = 0; l < C; ++l) t -= lo.band[l][n] * dst[n + lo.off[l]];
    dst[n] = scale<UNIT>(t, w) / m[n];
  }
  middle(m, dst, N, w);
  // Backward: dst(n) = (dst(n) - upper part) * w / D(n).
  const int ustart = std::max(N - up.reach, 0);
  for (int n = N - 1; n >= ustart; --n) {
    float t = dst[n];
    for (int l = 0; l < C; ++l)
      if (n + up.off[l] < N) t -= up.band[l][n] * dst[n + up.off[l]];
    dst[n] = scale<UNIT>(t, w) / m[n];
  }
  for (int n = ustart - 1; n >= 0; --n) {
    float t = dst[n];
    for (int l = 0; l < C; ++l) t -= up.band[l][n] * dst[n + up.off[l]];
    dst[n] = scale<UNIT>(t, w) / m[n];
  }
}

// The transposed sweeps: the backward sweep's rows scattered forward, then the forward sweep's
// rows scattered backward.
template <int C, bool UNIT>
void precond_sweeps_t(const float* m, const float* src, float* dst, int N, float w) {
  const Side lo = side(m, false), up = side(m, true);
  std::copy(src, src + N, dst);
  const int uend = std::max(N - up.reach, 0);
  for (int n = 0; n < uend; ++n) {
    const float t = scale<UNIT>(dst[n], w) / m[n];
    dst[n] = t;
    for (int l = 0; l < C; ++l) dst[n + up.off[l]] -= t * up.band[l][n];
  }
  for (int n = uend; n < N; ++n) {
    const float t = scale<UNIT>(dst[n], w) / m[n];
    dst[n] = t;
    for (int l = 0; l < C; ++l)
      if (n + up.off[l] < N) dst[n + up.off[l]] -= t * up.band[l][n];
  }
  middle(m, dst, N, w);
  const int lend = std::min(lo.reach, N);
  for (int n = N - 1; n >= lend; --n) {
    const float t = scale<UNIT>(dst[n], w) / m[n];
    dst[n] = t;
    for (int l = 0; l < C; ++l) dst[n + lo.off[l]] -= t * lo.band[l][n];
  }
  for (int n = lend - 1; n >= 0; --n) {
    const float t = scale<UNIT>(dst[n], w) / m[n];
    dst[n] = t;
    for (int l = 0; l < C; ++l)
      if (n + lo.off[l] >= 0) dst[n + lo.off[l]] -= t * lo.band[l][n];
  }
}

// Both preconditioners of a bi-conjugate step at once: d1 = M^-1 s1 as precond_sweeps and
// d2 = M^-T s2 as precond_sweeps_t, row for row in the same operations, with the rows of the two
// interleaved so that their chains of dependent operations overlap.
template <int C, bool UNIT>
void precond_pair(const float* m, const float* s1, float* d1, const float* s2, float* d2, int N, float w) {
  const Side lo = side(m, false), up = side(m, true);
  const int lreach = std::min(lo.reach, N), uend = std::max(N - up.reach, 0);
  if (lreach > uend) {  // a grid too small for the rows to be interleaved
    precond_sweeps<C, UNIT>(m, s1, d1, N, w);
    precond_sweeps_t<C, UNIT>(m, s2, d2, N, w);
    return;
  }
  std::copy(s2, s2 + N, d2);
  // Forward: row n of d1 takes its lower neighbours; row n of d2 is final and spreads to its
  // upper neighbours.
  auto fwd = [&](int n, bool edge1, bool edge2) __attribute__((always_inline)) {
    float t = s1[n];
    for (int l = 0; l < C; ++l)
      if (!edge1 || n + lo.off[l] >= 0) t -= lo.band[l][n] * d1[n + lo.off[l]];
    d1[n] = scale<UNIT>(t, w) / m[n];
    const float u = scale<UNIT>(d2[n], w) / m[n];
    d2[n] = u;
    for (int l = 0; l < C; ++l)
      if (!edge2 || n + up.off[l] < N) d2[n + up.off[l]] -= u * up.band[l][n];
  };
  for (int n = 0; n < lreach; ++n) fwd(n, true, false);
  for (int n = lreach; n < uend; ++n) fwd(n, false, false);
  for (int n = uend; n < N; ++n) fwd(n, false, true);
  middle(m, d1, N, w);
  middle(m, d2, N, w);
  // Backward: row n of d1 takes its upper neighbours; row n of d2 spreads to its lower ones.
  const int ustart = uend, lend = lreach;
  auto bwd = [&](int n, bool edge1, bool edge2) __attribute__((always_inline)) {
    float t = d1[n];
    for (int l = 0; l < C; ++l)
      if (!edge1 || n + up.off[l] < N) t -= up.band[l][n] * d1[n + up.off[l]];
    d1[n] = scale<UNIT>(t, w) / m[n];
    const float u = scale<UNIT>(d2[n], w) / m[n];
    d2[n] = u;
    for (int l = 0; l < C; ++l)
      if (!edge2 || n + lo.off[l] >= 0) d2[n + lo.off[l]] -= u * lo.band[l][n];
  };
  for (int n = N - 1; n >= ustart; --n) bwd(n, true, false);
  for (int n = ustart - 1; n >= lend; --n) bwd(n, false, false);
  for (int n = lend - 1; n >= 0; --n) bwd(n, false, true);
}

}  // namespace

void KV4N_GCG_PRECOND(const float* m, const float* src, float* dst) {
  const auto& g = kv::kv4n_gcg;
  const int N = kv::kv4n_control.NODES;
  if (g.ISOLVE == 1) {
    for (int n = 0; n < N; ++n) dst[n] = src[n] / m[n];
    return;
  }
  const float w = omega();
  if (g.NBAND == 19)
    w == 1.0f ? precond_sweeps<9, true>(m, src, dst, N, w) : precond_sweeps<9, false>(m, src, dst, N, w);
  else
    w == 1.0f ? precond_sweeps<3, true>(m, src, dst, N, w) : precond_sweeps<3, false>(m, src, dst, N, w);
}

void KV4N_GCG_PRECOND_T(const float* m, const float* src, float* dst) {
  const auto& g = kv::kv4n_gcg;
  const int N = kv::kv4n_control.NODES;
  if (g.ISOLVE == 1) {
    for (int n = 0; n < N; ++n) dst[n] = src[n] / m[n];
    return;
  }
  const float w = omega();
  if (g.NBAND == 19)
    w == 1.0f ? precond_sweeps_t<9, true>(m, src, dst, N, w) : precond_sweeps_t<9, false>(m, src, dst, N, w);
  else
    w == 1.0f ? precond_sweeps_t<3, true>(m, src, dst, N, w) : precond_sweeps_t<3, false>(m, src, dst, N, w);
}

void KV4N_GCG_PRECOND_PAIR(const float* m, const float* s1, float* d1, const float* s2, float* d2) {
  const auto& g = kv::kv4n_gcg;
  const int N = kv::kv4n_control.NODES;
  if (g.ISOLVE == 1) {
    KV4N_GCG_PRECOND(m, s1, d1);
    KV4N_GCG_PRECOND_T(m, s2, d2);
    return;
  }
  const float w = omega();
  if (g.NBAND == 19)
    w == 1.0f ? precond_pair<9, true>(m, s1, d1, s2, d2, N, w) : precond_pair<9, false>(m, s1, d1, s2, d2, N, w);
  else
    w == 1.0f ? precond_pair<3, true>(m, s1, d1, s2, d2, N, w) : precond_pair<3, false>(m, s1, d1, s2, d2, N, w);
}

void KV4N_GCG_FACTOR(const float* a, float* q) {
  const auto& g = kv::kv4n_gcg;
  const int N = kv::kv4n_control.NODES, NB = g.NBAND;
  const int* st = &g.IX(g.LIXSTAT);
  const Bands b = bands();
  std::copy(a, a + static_cast<std::size_t>(NB) * N, q);
  auto guard = [&](int n) {
    if (std::fabs(q[n]) >= 1.0e-30f) return;
    if (st[n] != 0) zero_pivot(n);
    q[n] = 1.0f;
  };
  // Band lookups from the stencil alone: for upper band k the band of row j + off(k) that points
  // back to j, and for each upper band mm the band of that row that reaches j + off(mm).
  int back[9] = {}, reach[9][9] = {};
  for (int ku = 0; ku < b.count; ++ku) {
    const int offk = g.NBROFF[static_cast<std::size_t>(b.upper[ku])];
    for (int m = 1; m <= NB && back[ku] == 0; ++m)
      if (g.NBROFF[static_cast<std::size_t>(m)] == -offk) back[ku] = m;
    for (int mu = 0; mu < b.count; ++mu) {
      const int want = g.NBROFF[static_cast<std::size_t>(b.upper[mu])] - offk;
      for (int m = 1; m <= NB && reach[ku][mu] == 0; ++m)
        if (g.NBROFF[static_cast<std::size_t>(m)] == want) reach[ku][mu] = m;
    }
  }
  guard(0);
  for (int j = 0; j < N - 1; ++j) {
    for (int ku = 0; ku < b.count; ++ku) {
      const int k = b.upper[ku];
      const int ir = j + g.NBROFF[static_cast<std::size_t>(k)];
      if (ir >= N) continue;
      const int l = back[ku];
      if (l == 0) continue;
      const float x = q[static_cast<std::size_t>(l - 1) * N + ir];
      if (x == 0.0f) continue;
      const float f = x / q[j];
      for (int mu = 0; mu < b.count; ++mu) {
        const int d = reach[ku][mu];
        if (d != 0) q[static_cast<std::size_t>(d - 1) * N + ir] -= q[static_cast<std::size_t>(b.upper[mu] - 1) * N + j] * f;
      }
      guard(ir);
    }
  }
}

void KV4N_GCG_SOLVE(float* dcmax, int* dcloc, float* a, float* xconc, float* rhs, int* ixstat, float* q, float* wk) {
  auto& g = kv::kv4n_gcg;
  auto& c = kv::kv4n_control;
  auto& clk = kv::kv4n_clock;
  const int N = c.NODES;
  const float cno = clk.CNOFLOW;
  if (g.ITOUT == 1) g.NINNER = 0;
  g.ICONVG = 0;
  float* z = wk;
  float* p = wk + N;
  float* qv = wk + 2 * N;
  float* r = wk + 3 * N;
  float* rt = wk + 4 * N;
  float* pt = wk + 5 * N;
  float* qt = wk + 6 * N;
  const bool bicg = g.ISYMM == 0;
  // Every pivot of an active row must be non-zero.
  for (int n = 0; n < N; ++n)
    if (ixstat[n] != 0 && a[n] == 0.0f) zero_pivot(n);
  // Inactive cells stay at the no-flow concentration and take no part in the iteration.
  for (int n = 0; n < N; ++n)
    if (ixstat[n] == 0) xconc[n] = 0.0f;
  float cmax = 0.0f;
  for (int n = 0; n < N; ++n)
    if (ixstat[n] != 0) cmax = std::max(cmax, std::fabs(xconc[n]));
  const bool scaled = cmax > 1.0e-30f;
  if (scaled)
    for (int n = 0; n < N; ++n)
      if (ixstat[n] != 0) {
        xconc[n] /= cmax;
        rhs[n] /= cmax;
      }
  mat_vec(a, xconc, r, N);
  float bsum = 0.0f, rsum = 0.0f;
  for (int n = 0; n < N; ++n) {
    if (ixstat[n] != 0) {
      r[n] = rhs[n] - r[n];
      bsum += rhs[n] * rhs[n];
      rsum += r[n] * r[n];
    } else {
      r[n] = 0.0f;
    }
  }
  const float B = std::sqrt(bsum), R = std::sqrt(rsum);
  const float rel = B > 0.0f ? R / B : R;
  const float* m = g.ISOLVE == 3 ? q : a;
  int count = 0;
  bool closed = false;
  auto record = [&](float change, int loc) {
    dcmax[g.NINNER - 1] = change;
    const int NCOL = gb::NCOL, P = gb::NCOL * gb::NROW;
    dcloc[3 * g.NINNER - 3] = loc / P + 1;
    dcloc[3 * g.NINNER - 2] = (loc % P) / NCOL + 1;
    dcloc[3 * g.NINNER - 1] = loc % NCOL + 1;
  };
  if (g.ISOLVE == 3 && clk.NEWLHS) KV4N_GCG_FACTOR(a, q);  // the matrix was rebuilt
  if (rel <= 1.0e-6f) {
    ++g.NINNER;
    count = 1;
    record(0.0f, 0);
    closed = 0.0f <= g.CCRIT;
  } else {
    KV4N_GCG_PRECOND(m, r, z);
    std::copy(z, z + N, p);
    if (bicg) {
      std::copy(z, z + N, rt);
      std::copy(z, z + N, pt);
      g.RHO = dot_active(z, rt, ixstat, N);
    }
    for (;;) {
      ++g.NINNER;
      ++count;
      float num = 0.0f;
      if (!bicg) num = dot_active(z, p, ixstat, N);
      mat_vec(a, p, r, N);
      if (bicg) {
        // qv = M^-1 A p, and A^T M^-T pt into r once qv no longer needs it (qt holds M^-T pt).
        KV4N_GCG_PRECOND_PAIR(m, r, qv, pt, qt);
        mat_vec_t(a, qt, r, ixstat, N);
      } else {
        KV4N_GCG_PRECOND(m, r, qv);
      }
      const float den = bicg ? dot_active(qv, pt, ixstat, N) : dot_active(qv, p, ixstat, N);
      if (den != 0.0f) {
        g.DEN = den;
        g.ALPHA = (bicg ? g.RHO : num) / den;
      }
      const float alpha = g.ALPHA;
      float change = 0.0f;
      int loc = 0;
      for (int n = 0; n < N; ++n) {
        const float old = xconc[n];
        xconc[n] += alpha * p[n];
        z[n] -= alpha * qv[n];
        const float d = std::fabs(xconc[n] - old);
        if (d > change) {
          change = d;
          loc = n;
        }
      }
      if (bicg)
        for (int n = 0; n < N; ++n) rt[n] -= alpha * r[n];
      record(change, loc);
      if (change <= g.CCRIT) {
        closed = true;
        break;
      }
      if (count >= g.MXINNER) break;
      if (!bicg) {
        const float beta = -dot_active(z, qv, ixstat, N) / g.DEN;
        for (int n = 0; n < N; ++n) p[n] = z[n] + beta * p[n];
      } else {
        const float rho2 = dot_active(z, rt, ixstat, N);
        const float beta = g.RHO != 0.0f ? rho2 / g.RHO : 0.0f;
        g.RHO = rho2;
        for (int n = 0; n < N; ++n) {
          p[n] = z[n] + beta * p[n];
          pt[n] = rt[n] + beta * pt[n];
        }
      }
    }
  }
  if (closed && (g.MXOUTER == 1 || (g.ITOUT >= 2 && count == 1))) g.ICONVG = 1;
  const int IOUT = c.IOUT;
  if (g.ICONVG == 1 || g.ITOUT == g.MXOUTER) {
    if (clk.ITRSTEP == 1) plat::wlist(IOUT);
    plat::wfmt(IOUT, "(I5,' CALLS TO GCG PACKAGE FOR TRANSPORT TIME STEP',I4,' IN FLOW TIME STEP',I4,' STRESS PERIOD',I4)",
               g.ITOUT, clk.ITRSTEP, c.KSTP, c.KPER);
    plat::wfmt(IOUT, "(I5,' TOTAL ITERATIONS')", g.NINNER);
    if (g.ICONVG == 0 || clk.TREND >= clk.FLEND || clk.ITRSTEP % g.IPRCHG == 0) {
      plat::wfmt(IOUT, "(1X,'MAXIMUM CONCENTRATION CHANGES FOR EACH ITERATION:')");
      plat::wfmt(IOUT, "(1X,5(' MAX. CHANGE LAYER,ROW,COL'))");
      plat::wfmt(IOUT, "(1X,132('-'))");
      plat::FmtWriter w(IOUT, "(1X,5(G12.4,' (',I3,',',I3,',',I3,')'))");
      for (int e = 1; e <= g.NINNER; ++e) w << dcmax[e - 1] << dcloc[3 * e - 3] << dcloc[3 * e - 2] << dcloc[3 * e - 1];
    }
  }
  float* conc = &kv::kv4n_arrays.CONC(1, clk.ISPEC);
  for (int n = 0; n < N; ++n) {
    if (ixstat[n] != 0) {
      if (scaled) {
        rhs[n] *= cmax;
        xconc[n] *= cmax;
      }
    } else {
      xconc[n] = cno;
    }
    conc[n] = xconc[n];
  }
}
