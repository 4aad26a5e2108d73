// The solver against a direct solve: each preconditioner in the conjugate gradient form on a
// symmetric matrix and in the bi-conjugate form on a non-symmetric one, on the 7-point and the
// 19-point stencil, with a fixed-concentration and an inactive cell; a zero pivot stops naming
// its cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "kv4n/kv4n_gcg.h"
#include "kv4n/kv4n_module.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// Two layers of 3 rows by 4 columns, 24 cells. Cells run along the columns first, then rows, then
// layers, so the 0-based cell n has column n % 4, row (n / 4) % 3 and layer n / 12.
constexpr int NCOL = 4, NROW = 3, NLAY = 2, N = NCOL * NROW * NLAY;

// The matrix is stored band after band: the coefficient of band m (from 1, the diagonal) in the
// row of 0-based cell n is a[(m - 1) * N + n]. In st a negative value is a fixed concentration, 0
// an inactive cell and a positive value an active one.
struct System {
  std::vector<float> a, rhs;
  std::vector<int> st;
};

// Must run before direct() and before the statuses are copied: it resets the modules, then fills
// NBROFF, which direct() reads, and allocates IX, which receives the statuses.
void set_grid(int nband, int isolve, int isymm) {
  reset_karstel_modules();
  gb::NCOL = NCOL;
  gb::NROW = NROW;
  gb::NLAY = NLAY;
  auto& c = kv::kv4n_control;
  c.NODES = N;
  c.NSPEC = 1;
  c.IOUT = 8020;
  plat::open_unit(c.IOUT, "qlnk_out_zt", plat::output_options());
  kv::kv4n_arrays.CONC.allocate(1, N, 1, 1, 0.0f);
  auto& clk = kv::kv4n_clock;
  clk.ISPEC = 1;
  clk.ITRSTEP = 1;
  clk.NEWLHS = true;
  auto& g = kv::kv4n_gcg;
  g.NBAND = nband;
  g.ISOLVE = isolve;
  g.ISYMM = isymm;
  g.ACCFAC = isolve == 2 ? 1.2f : 1.0f;
  g.MXINNER = 300;
  g.MXOUTER = 1;
  g.ITOUT = 1;
  g.CCRIT = 1.0e-7f;
  g.IPRCHG = 1;
  const int P = NCOL * NROW;
  // Flat index offset of each band; entry 0 is a filler so that band m sits at index m. Each
  // offset equals DJ + NCOL * DI + P * DK of the tables below, and the two must stay in the same
  // order: band 8 has DI = -1 and DK = -1, giving -4 - 12 = -16.
  const int off[20] = {0,          0,  -P, P,  -NCOL,     NCOL,      -1,        1,         -NCOL - P, -P - 1,
                       -P + 1, NCOL - P, P - NCOL, P - 1, P + 1, P + NCOL, -NCOL - 1, -NCOL + 1, NCOL - 1, NCOL + 1};
  std::copy(off, off + 20, g.NBROFF.begin());
  g.IX.allocate(1, N + 1, 0);
  g.LIXSTAT = 1;
}

// Neighbour offsets (dj, di, dk) of the bands.
const int DJ[20] = {0, 0, 0, 0, 0, 0, -1, 1, 0, -1, 1, 0, 0, -1, 1, 0, -1, 1, -1, 1};
const int DI[20] = {0, 0, 0, 0, -1, 1, 0, 0, -1, 0, 0, 1, -1, 0, 0, 1, -1, -1, 1, 1};
const int DK[20] = {0, 0, -1, 1, 0, 0, 0, 0, -1, -1, -1, -1, 1, 1, 1, 1, 0, 0, 0, 0};

// A diagonally dominant transport-like matrix: conductances between neighbours, an upstream
// part when not symmetric, storage on the diagonal; cell 6 fixed at 3.0, cell 11 inactive.
System make_system(int nband, bool symmetric) {
  System s;
  s.a.assign(static_cast<std::size_t>(nband) * N, 0.0f);
  s.rhs.assign(N, 0.0f);
  s.st.assign(N, 1);
  s.st[5] = -1;
  s.st[10] = 0;
  for (int n = 0; n < N; ++n) {
    const int j = n % NCOL, i = (n / NCOL) % NROW, k = n / (NCOL * NROW);
    if (s.st[n] <= 0) {
      // A row with only its diagonal settles the cell's value by itself: -1 x = -3 gives the fixed
      // 3.0, and -1 x = 0 gives 0 in the inactive cell.
      s.a[n] = -1.0f;
      s.rhs[n] = s.st[n] < 0 ? -3.0f : 0.0f;
      continue;
    }
    // The diagonal starts 2.0 to 2.4 below zero and then loses at least every coefficient placed
    // in its row, so it outweighs their sum by 2 or more. Cell 15 without symmetry: -2.4 - 1.2 -
    // 1.2 - 2.0 - 1.2 = -8.0 from bands 2, 5, 6 and 7.
    float diag = -2.0f - 0.1f * static_cast<float>(n % 5);
    for (int m = 2; m <= nband; ++m) {
      const int jj = j + DJ[m], ii = i + DI[m], kk = k + DK[m];
      // Tested on column, row and layer, since the flat index can't show a row's end: one step
      // back from cell 5 (column 1, row 2) lands on cell 4, at the far end of row 1. Bands skipped
      // here keep their coefficient 0.
      if (jj < 0 || jj >= NCOL || ii < 0 || ii >= NROW || kk < 0 || kk >= NLAY) continue;
      float c = m <= 7 ? 1.0f : 0.25f;
      if (!symmetric && (m == 6 || m == 4)) c += 0.8f;  // upstream neighbours carry more
      s.a[static_cast<std::size_t>(m - 1) * N + n] = c;
      diag -= c + (symmetric ? 0.0f : 0.2f);
    }
    s.a[n] = diag;
    s.rhs[n] = std::sin(0.7f * static_cast<float>(n)) * 10.0f;
  }
  return s;
}

// Dense Gaussian elimination in double over the cells whose status is not 0.
std::vector<double> direct(const System& s, int nband) {
  const auto& g = kv::kv4n_gcg;
  std::vector<double> M(static_cast<std::size_t>(N) * N, 0.0), b(N, 0.0), x(N, 0.0);
  for (int n = 0; n < N; ++n) {
    b[n] = s.rhs[n];
    for (int m = 1; m <= nband; ++m) {
      // The range test alone is enough here: an offset that wraps into another row or layer finds
      // the 0 that make_system left in that band.
      const int nb = n + g.NBROFF[static_cast<std::size_t>(m)];
      if (nb < 0 || nb >= N || s.st[nb] == 0) continue;
      M[static_cast<std::size_t>(n) * N + nb] += s.a[static_cast<std::size_t>(m - 1) * N + n];
    }
    // The loop above skips an inactive cell even as its own neighbour, so its row is still all
    // zeros; the 1 on the diagonal keeps the matrix from being singular and gives x = 0.
    if (s.st[n] == 0) M[static_cast<std::size_t>(n) * N + n] = 1.0, b[n] = 0.0;
  }
  for (int c = 0; c < N; ++c) {
    // Partial pivoting: the row with the largest magnitude in column c moves up, with its
    // right-hand side, before anything is divided by the pivot.
    int p = c;
    for (int r = c + 1; r < N; ++r)
      if (std::fabs(M[static_cast<std::size_t>(r) * N + c]) > std::fabs(M[static_cast<std::size_t>(p) * N + c])) p = r;
    for (int q = 0; q < N; ++q) std::swap(M[static_cast<std::size_t>(c) * N + q], M[static_cast<std::size_t>(p) * N + q]);
    std::swap(b[c], b[p]);
    for (int r = c + 1; r < N; ++r) {
      const double f = M[static_cast<std::size_t>(r) * N + c] / M[static_cast<std::size_t>(c) * N + c];
      for (int q = c; q < N; ++q) M[static_cast<std::size_t>(r) * N + q] -= f * M[static_cast<std::size_t>(c) * N + q];
      b[r] -= f * b[c];
    }
  }
  // Back substitution from the last row up, so that each x[q] with q > r is known when row r needs
  // it.
  for (int r = N - 1; r >= 0; --r) {
    double t = b[r];
    for (int q = r + 1; q < N; ++q) t -= M[static_cast<std::size_t>(r) * N + q] * x[q];
    x[r] = t / M[static_cast<std::size_t>(r) * N + r];
  }
  return x;
}

}  // namespace

TEST(GcgSolver, EachPreconditionerInBothFormsMatchesADirectSolve) {
  struct Case {
    int nband, isolve;
    bool symmetric;
  };
  // On 7 bands preconditioners 1 to 3 run in both forms; on 19 bands 1 and 3 run with the
  // symmetric matrix, 2 and 3 with the other.
  const Case cases[] = {{7, 1, true},  {7, 2, true},  {7, 3, true},  {7, 1, false}, {7, 2, false},
                        {7, 3, false}, {19, 1, true}, {19, 3, true}, {19, 2, false}, {19, 3, false}};
  for (const Case& c : cases) {
    test_support::TestFolder run({}, true);
    set_grid(c.nband, c.isolve, c.symmetric ? 1 : 0);
    System s = make_system(c.nband, c.symmetric);
    // Solved before the iterative solver is handed s.a and s.rhs, so nothing done to those arrays
    // there can reach the expected values.
    const std::vector<double> expect = direct(s, c.nband);
    auto& g = kv::kv4n_gcg;
    int* ixstat = &g.IX(1);
    std::copy(s.st.begin(), s.st.end(), ixstat);
    std::vector<float> x(N, 0.0f), q(static_cast<std::size_t>(c.nband) * N, 0.0f), wk(7 * N, 0.0f), dcmax(400, 0.0f);
    std::vector<int> dcloc(1200, 0);
    // The start vector already holds the fixed cell's value; the inactive cell stays at 0.
    x[5] = 3.0f;
    // Starts from a guess of 1 in active cells, so that the scaling acts.
    for (int n = 0; n < N; ++n)
      if (s.st[n] > 0) x[n] = 1.0f;
    KV4N_GCG_SOLVE(dcmax.data(), dcloc.data(), s.a.data(), x.data(), s.rhs.data(), ixstat, q.data(), wk.data());
    const std::string what = "bands " + std::to_string(c.nband) + " preconditioner " + std::to_string(c.isolve) +
                             (c.symmetric ? " CG" : " BiCG");
    EXPECT_EQ(g.ICONVG, 1) << what;
    // The result is read from CONC, 1-based, and not from x. The tolerance grows with the value:
    // 2e-5 near 0, 8e-5 at 3.0.
    for (int n = 0; n < N; ++n)
      EXPECT_NEAR(kv::kv4n_arrays.CONC(n + 1, 1), expect[static_cast<std::size_t>(n)], 2e-5 * (1.0 + std::fabs(expect[n])))
          << what << " cell " << n + 1;
    EXPECT_EQ(kv::kv4n_arrays.CONC(11, 1), 0.0f) << what;  // inactive: no-flow concentration
    EXPECT_FLOAT_EQ(kv::kv4n_arrays.CONC(6, 1), 3.0f) << what;
  }
}

// Only the diagonal of one active cell is cleared, in the 7-band matrix without symmetry. Index 14
// = 2 + 0 x 4 + 1 x 12 must come back in the message as layer 2, row 1, column 3.
TEST(GcgSolver, ZeroPivotStopsNamingTheCell) {
  test_support::TestFolder run({}, true);
  set_grid(7, 1, 0);
  System s = make_system(7, false);
  s.a[14] = 0.0f;  // cell 15: column 3, row 1, layer 2
  auto& g = kv::kv4n_gcg;
  std::copy(s.st.begin(), s.st.end(), &g.IX(1));
  std::vector<float> x(N, 1.0f), q(7 * N), wk(7 * N), dcmax(400);
  std::vector<int> dcloc(1200);
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([&] {
    KV4N_GCG_SOLVE(dcmax.data(), dcloc.data(), s.a.data(), x.data(), s.rhs.data(), &g.IX(1), q.data(), wk.data());
  });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_GT(status, 0);
  EXPECT_NE(out.find("ZERO PIVOT IN THE TRANSPORT MATRIX OF SPECIES 1 AT CELL (K,I,J) = (2,1,3)"), std::string::npos) << out;
}
