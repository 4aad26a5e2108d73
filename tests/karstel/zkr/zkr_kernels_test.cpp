// Linear-solver kernels on small systems: the incomplete-LU factors, restarted GMRES, the xMD
// orderings, red-black numbering, factorisations and accelerations, against direct solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/karstel_support.h"
#include "karstel/solvers/gmres7.h"
#include "karstel/solvers/ilu_preconditioners.h"
#include "karstel/solvers/xmd_library.h"
#include "karstel/zkr/zkr_support.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace xs = xmd_library_storage;
using karstel_test::RunFolder;

// A compressed-row matrix, rows diagonal first, 1-based.
struct Csr {
  int n = 0;
  IntArray ia, ja;
  RealArray a;
};

Csr from_rows(const std::vector<std::vector<std::pair<int, double>>>& rows) {
  Csr m;
  m.n = static_cast<int>(rows.size());
  int nnz = 0;
  for (const auto& r : rows) nnz += static_cast<int>(r.size());
  m.ia.allocate(1, m.n + 1, 0);
  m.ja.allocate(1, nnz, 0);
  m.a.allocate(1, nnz, 0.0);
  int p = 1;
  for (int i = 1; i <= m.n; ++i) {
    m.ia(i) = p;
    for (const auto& [c, v] : rows[static_cast<std::size_t>(i - 1)]) {
      m.ja(p) = c;
      m.a(p++) = v;
    }
  }
  m.ia(m.n + 1) = p;
  return m;
}

// Five-point Laplacian-like matrix of an nx x ny grid with a diagonal shift and an asymmetric
// part (when skew is not 0), diagonal first and neighbours in increasing order.
Csr grid_matrix(int nx, int ny, double shift, double skew) {
  std::vector<std::vector<std::pair<int, double>>> rows;
  for (int y = 1; y <= ny; ++y)
    for (int x = 1; x <= nx; ++x) {
      const int n = (y - 1) * nx + x;
      std::vector<std::pair<int, double>> r{{n, 4.0 + shift}};
      if (y > 1) r.push_back({n - nx, -1.0});
      if (x > 1) r.push_back({n - 1, -1.0 - skew});
      if (x < nx) r.push_back({n + 1, -1.0 + skew});
      if (y < ny) r.push_back({n + nx, -1.0});
      rows.push_back(r);
    }
  return from_rows(rows);
}

std::vector<double> dense(const Csr& m) {
  std::vector<double> d(static_cast<std::size_t>(m.n * m.n), 0.0);
  for (int i = 1; i <= m.n; ++i)
    for (int p = m.ia(i); p < m.ia(i + 1); ++p) d[static_cast<std::size_t>((i - 1) * m.n + m.ja(p) - 1)] += m.a(p);
  return d;
}

std::vector<double> rhs_of(int n) {
  std::vector<double> b(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = 1.0 + 0.3 * i - 0.01 * i * i;
  return b;
}

struct Store {
  RealArray val;
  IntArray idx, ust;
  explicit Store(int size) {
    val.allocate(1, size, 0.0);
    idx.allocate(1, size, 0);
    ust.allocate(1, size, 0);
  }
};

// Worked example: row 1 (1, 4.0), (2, 1.0); row 2 (2, 3.0), (1, 2.0).
TEST(ZkrKernels, IncompleteFactorsOfATwoByTwoMatrix) {
  const Csr m = from_rows({{{1, 4.0}, {2, 1.0}}, {{2, 3.0}, {1, 2.0}}});
  for (int type : {1, 2}) {
    Store s(16);
    int ierr = 99;
    if (type == 1) ilut(2, m.a, m.ja, m.ia, 2, static_cast<double>(0.001f), s.val, s.idx, s.ust, ierr);
    else iluk(2, m.a, m.ja, m.ia, 0, s.val, s.idx, s.ust, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ((std::vector<double>(s.val.begin(), s.val.begin() + 5)), (std::vector<double>{0.25, 0.4, 0.0, 1.0, 0.5}));
    EXPECT_EQ((std::vector<int>(s.idx.begin(), s.idx.begin() + 5)), (std::vector<int>{4, 5, 6, 2, 1}));
    EXPECT_EQ(s.ust(1), 4);
    EXPECT_EQ(s.ust(2), 6);
    // The factors are exact: lu_apply solves the system; GMRES converges in one step.
    const double y[2] = {1.0, 1.0};
    double x[2] = {0.0, 0.0};
    lu_apply(y, x, s.val, s.idx, s.ust, 2);
    EXPECT_NEAR(x[0], 0.2, 1e-15);
    EXPECT_NEAR(x[1], 0.2, 1e-15);
    RealArray b(1, 2, 5.0), sol(1, 2, 0.0);
    int its = 0;
    double res = 0.0;
    gmres(2, 5, b, sol, 1e-10, 50, m.a, m.ja, m.ia, s.val, s.idx, s.ust, ierr, its, res);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(its, 1);
    EXPECT_NEAR(sol(1), 1.0, 1e-12);
    EXPECT_NEAR(sol(2), 1.0, 1e-12);
  }
}

TEST(ZkrKernels, FactorisationErrorCodes) {
  const Csr m = grid_matrix(6, 6, 0.1, 0.0);
  Store small(m.n + 8), big(4 * (m.ia(m.n + 1) - 1));
  int ierr = 0;
  iluk(m.n, m.a, m.ja, m.ia, -1, big.val, big.idx, big.ust, ierr);
  EXPECT_EQ(ierr, -4);
  ilut(m.n, m.a, m.ja, m.ia, -1, 1e-3, big.val, big.idx, big.ust, ierr);
  EXPECT_EQ(ierr, -4);
  iluk(m.n, m.a, m.ja, m.ia, 3, small.val, small.idx, small.ust, ierr);
  EXPECT_TRUE(ierr == -2 || ierr == -3) << ierr;
  ilut(m.n, m.a, m.ja, m.ia, 10, 1e-3, small.val, small.idx, small.ust, ierr);
  EXPECT_TRUE(ierr == -2 || ierr == -3) << ierr;
  // A row of zeros: ilut refuses the row, iluk its zero pivot.
  Csr z = m;
  for (int p = z.ia(5); p < z.ia(6); ++p) z.a(p) = 0.0;
  ilut(z.n, z.a, z.ja, z.ia, 5, 1e-3, big.val, big.idx, big.ust, ierr);
  EXPECT_EQ(ierr, -5);
  iluk(z.n, z.a, z.ja, z.ia, 1, big.val, big.idx, big.ust, ierr);
  EXPECT_EQ(ierr, -5);
  // Level 0 keeps exactly the matrix pattern.
  iluk(m.n, m.a, m.ja, m.ia, 0, big.val, big.idx, big.ust, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(big.idx(m.n + 1) - big.idx(1), (m.ia(m.n + 1) - 1) - m.n);
}

// GMRES with both preconditioners on a nonsymmetric system, against a direct solution; the
// iteration limit is tested after whole cycles.
TEST(ZkrKernels, GmresSolvesAgainstDirectSolution) {
  const Csr m = grid_matrix(7, 5, 0.05, 0.3);
  const std::vector<double> b = rhs_of(m.n);
  const std::vector<double> exact = zkr_test::dense_solve(dense(m), b, m.n);
  for (int type : {1, 2}) {
    Store s(4 * (m.ia(m.n + 1) - 1));
    int ierr = 0, its = 0;
    double res = 0.0;
    if (type == 1) ilut(m.n, m.a, m.ja, m.ia, 7, 1e-3, s.val, s.idx, s.ust, ierr);
    else iluk(m.n, m.a, m.ja, m.ia, 1, s.val, s.idx, s.ust, ierr);
    ASSERT_EQ(ierr, 0);
    // Scaled so that the absolute stopping test of 0.001 means a tight solution.
    RealArray rhs(1, m.n), sol(1, m.n, 0.0);
    for (int i = 1; i <= m.n; ++i) rhs(i) = 1.0e4 * b[static_cast<std::size_t>(i - 1)];
    gmres(m.n, 10, rhs, sol, 1e-10, 100, m.a, m.ja, m.ia, s.val, s.idx, s.ust, ierr, its, res);
    EXPECT_EQ(ierr, 0);
    for (int i = 1; i <= m.n; ++i) EXPECT_NEAR(sol(i) / 1.0e4, exact[static_cast<std::size_t>(i - 1)], 1e-7);
    // No preconditioning worth the name (level 0 on a strongly shifted copy) and a tiny limit:
    // the limit is reached after the first whole cycle.
    RealArray rhs2(1, m.n), sol2(1, m.n, 0.0);
    for (int i = 1; i <= m.n; ++i) rhs2(i) = 1.0e6 * b[static_cast<std::size_t>(i - 1)];
    Csr shifted = grid_matrix(7, 5, 40.0, 0.3);
    iluk(m.n, shifted.a, shifted.ja, shifted.ia, 0, s.val, s.idx, s.ust, ierr);
    gmres(m.n, 3, rhs2, sol2, 1e-10, 2, m.a, m.ja, m.ia, s.val, s.idx, s.ust, ierr, its, res);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(its, 3);
  }
  // An exact start vector: nothing changes.
  Store s(4 * (m.ia(m.n + 1) - 1));
  int ierr = 0, its = -1;
  double res = 0.0;
  iluk(m.n, m.a, m.ja, m.ia, 1, s.val, s.idx, s.ust, ierr);
  RealArray zero(1, m.n, 0.0), sol(1, m.n, 0.0);
  gmres(m.n, 5, zero, sol, 1e-10, 50, m.a, m.ja, m.ia, s.val, s.idx, s.ust, ierr, its, res);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(its, 0);
  for (int i = 1; i <= m.n; ++i) EXPECT_EQ(sol(i), 0.0);
}

// ---- xMD ----

class XmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_xmd_library_storage();
    plat::open_unit(zkr_test::kListUnit, "xmd.lst", plat::output_options());
    xs::xmdout = zkr_test::kListUnit;
  }
  std::string messages() {
    plat::flush_unit(zkr_test::kListUnit);
    return test_support::read_file("xmd.lst");
  }
  RunFolder run;
};

Csr chain(int n) {
  std::vector<std::vector<std::pair<int, double>>> rows;
  for (int i = 1; i <= n; ++i) {
    std::vector<std::pair<int, double>> r{{i, 2.5}};
    if (i > 1) r.push_back({i - 1, -1.0});
    if (i < n) r.push_back({i + 1, -1.0});
    rows.push_back(r);
  }
  return from_rows(rows);
}

std::vector<int> values(const IntArray& a) { return {a.begin(), a.end()}; }

TEST_F(XmdTest, OrderingsOfSmallGraphs) {
  struct Case {
    Csr m;
    int norder;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      {chain(5), 1, {5, 4, 3, 2, 1}},
      {from_rows({{{1, 1.0}, {2, 1.0}}, {{2, 1.0}, {1, 1.0}, {3, 1.0}, {4, 1.0}}, {{3, 1.0}, {2, 1.0}}, {{4, 1.0}, {2, 1.0}}}),
       1, {4, 1, 2, 3}},
      {from_rows({{{1, 1.0}, {2, 1.0}}, {{2, 1.0}, {1, 1.0}}, {{3, 1.0}, {4, 1.0}}, {{4, 1.0}, {3, 1.0}}}), 1, {2, 1, 4, 3}},
      {chain(3), 2, {3, 2, 1}},
      {chain(4), 0, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Csr m = c.m;
    int ierr = -9;
    xmdprpc(m.ia, m.ja, 0, m.n, c.norder, ierr, false);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(values(xs::ordnode), c.order) << c.norder;
  }
}

// Minimum degree on a grid gives a permutation of the nodes.
TEST_F(XmdTest, MinimumDegreeOfAGridIsAPermutation) {
  Csr m = grid_matrix(6, 5, 0.0, 0.0);
  int ierr = 0;
  xmdprpc(m.ia, m.ja, 0, m.n, 2, ierr, true);
  EXPECT_EQ(ierr, 0);
  std::vector<int> seen(static_cast<std::size_t>(m.n + 1), 0);
  for (int k = 1; k <= m.n; ++k) ++seen[static_cast<std::size_t>(xs::ordnode(k))];
  for (int v = 1; v <= m.n; ++v) EXPECT_EQ(seen[static_cast<std::size_t>(v)], 1) << v;
  xmdcheck(m.ia, m.ja, m.n, 0, ierr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(XmdTest, RedBlackNumberingOfChains) {
  Csr m = chain(5);
  int ierr = 0;
  xmdprpc(m.ia, m.ja, 0, 5, 0, ierr, true);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(xs::n_black, 2);
  EXPECT_EQ(values(xs::rbnode), (std::vector<int>{2, 4, 5, 3, 1}));
  EXPECT_EQ(values(xs::rbnum), (std::vector<int>{-1, 1, -2, 2, -3}));
  EXPECT_EQ(xs::lastblk(2), m.ia(2));
  EXPECT_EQ(xs::lastblk(1), m.ia(1) + 1);
  // Three nodes: every row fits its split whatever the size of the system.
  Csr c3 = chain(3);
  xmdprpc(c3.ia, c3.ja, 0, 3, 0, ierr, true);
  EXPECT_EQ(ierr, 0);
  xmdcheck(c3.ia, c3.ja, 3, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(messages().find("need more space"), std::string::npos);
}

TEST_F(XmdTest, StructureChecks) {
  // Diagonal in the middle of a row comes first, the rest ascending.
  Csr m = from_rows({{{2, 1.0}, {1, 3.0}}, {{3, 1.0}, {2, 3.0}, {1, 1.0}}, {{3, 3.0}, {2, 1.0}}});
  int ierr = 0;
  xmdprpc(m.ia, m.ja, 0, 3, 0, ierr, false);
  EXPECT_EQ(values(m.ja), (std::vector<int>{1, 2, 2, 1, 3, 3, 2}));
  // A missing mirror entry is a warning.
  Csr ns = from_rows({{{1, 3.0}, {2, 1.0}}, {{2, 3.0}}, {{3, 3.0}, {2, 1.0}}});
  xmdprpc(ns.ia, ns.ja, 0, 3, 0, ierr, false);
  xmdcheck(ns.ia, ns.ja, 3, 0, ierr);
  EXPECT_EQ(ierr, -2);
  const std::string msg = messages();
  EXPECT_NE(msg.find("  ia,ja data structure shows non-symmetric structure"), std::string::npos) << msg;
  // A row without its diagonal stops the preparation.
  Csr nd = from_rows({{{2, 1.0}}, {{2, 3.0}, {1, 1.0}}});
  xmdprpc(nd.ia, nd.ja, 0, 2, 0, ierr, false);
  EXPECT_EQ(ierr, 3);
  EXPECT_NE(messages().find("  error in xmdprpc (xmdrowrg)"), std::string::npos);
}

// The three accelerations on the reduced and the full system, level-of-fill and drop-tolerance
// factors, against a direct solution.
TEST_F(XmdTest, AccelerationsSolveAgainstDirectSolution) {
  for (double skew : {0.0, 0.25}) {
    const Csr base = grid_matrix(7, 6, 0.05, skew);
    const std::vector<double> b = rhs_of(base.n);
    const std::vector<double> exact = zkr_test::dense_solve(dense(base), b, base.n);
    for (int iacl = 0; iacl <= 2; ++iacl) {
      if (skew != 0.0 && iacl == 0) continue;  // conjugate gradients need a symmetric matrix
      for (bool redsys : {false, true})
        for (int norder : {0, 1, 2})
          for (int drop : {0, 1}) {
            reset_xmd_library_storage();
            xs::xmdout = zkr_test::kListUnit;
            Csr m = base;
            int ierr = 0;
            xmdprpc(m.ia, m.ja, 0, m.n, norder, ierr, redsys);
            // Values follow their columns through the reordering of the rows.
            for (int i = 1; i <= m.n; ++i)
              for (int p = m.ia(i); p < m.ia(i + 1); ++p) {
                const int c = m.ja(p);
                m.a(p) = c == i ? 4.05 : (c == i - 1 ? -1.0 - skew : c == i + 1 ? -1.0 + skew : -1.0);
              }
            RealArray rhs(1, m.n), x(1, m.n, 0.0);
            for (int i = 1; i <= m.n; ++i) rhs(i) = b[static_cast<std::size_t>(i - 1)];
            if (drop == 0) {
              xmdprecl(m.ia, m.ja, 2, 0, m.n, ierr);
              xmdnfctr(m.a, rhs, m.ia, m.ja, 0, m.n, ierr);
            } else {
              xmdprecd(m.a, rhs, 1e-4, m.ia, m.ja, 0, m.n, 2, ierr);
            }
            int iter = 200;
            xmditsolve(m.a, rhs, x, 1e-12, 0.0, m.ia, m.ja, 0, m.n, 5, iter, iacl, ierr);
            EXPECT_LT(iter, 200) << iacl << redsys << norder << drop;
            for (int i = 1; i <= m.n; ++i)
              EXPECT_NEAR(x(i), exact[static_cast<std::size_t>(i - 1)], 1e-8) << iacl << redsys << norder << drop;
          }
    }
  }
}

// An exact start: no step, no division by zero, the start is returned; a limit of 0 runs one
// iteration; the limit leaves the count unchanged.
TEST_F(XmdTest, IterationLimitsAndExactStart) {
  const Csr base = grid_matrix(5, 4, 0.05, 0.0);
  for (int iacl = 0; iacl <= 2; ++iacl) {
    reset_xmd_library_storage();
    xs::xmdout = zkr_test::kListUnit;
    Csr m = base;
    int ierr = 0;
    xmdprpc(m.ia, m.ja, 0, m.n, 0, ierr, true);
    for (int i = 1; i <= m.n; ++i)
      for (int p = m.ia(i); p < m.ia(i + 1); ++p) m.a(p) = m.ja(p) == i ? 4.05 : -1.0;
    xmdprecl(m.ia, m.ja, 0, 0, m.n, ierr);
    RealArray rhs(1, m.n, 0.0), x(1, m.n, 0.0);
    xmdnfctr(m.a, rhs, m.ia, m.ja, 0, m.n, ierr);
    int iter = 50;
    xmditsolve(m.a, rhs, x, 1e-12, 0.0, m.ia, m.ja, 0, m.n, 5, iter, iacl, ierr);
    for (int i = 1; i <= m.n; ++i) EXPECT_EQ(x(i), 0.0) << iacl;
    for (int limit : {0, 3}) {
      RealArray r2(1, m.n, 1.0), x2(1, m.n, 0.0);
      xmdnfctr(m.a, r2, m.ia, m.ja, 0, m.n, ierr);
      int it = limit;
      ierr = 0;
      xmditsolve(m.a, r2, x2, 1e-30, 0.0, m.ia, m.ja, 0, m.n, 5, it, iacl, ierr);
      EXPECT_EQ(it, limit) << iacl;
      EXPECT_EQ(ierr, 0);
      for (int i = 1; i <= m.n; ++i) EXPECT_TRUE(std::isfinite(x2(i)));
    }
  }
}

// A zero pivot is replaced and reported, by both factorisations; no infinite value follows.
TEST_F(XmdTest, ZeroPivotsAreReplaced) {
  for (int drop : {0, 1}) {
    reset_xmd_library_storage();
    xs::xmdout = zkr_test::kListUnit;
    Csr m = from_rows({{{1, 0.0}, {2, 1.0}}, {{2, 2.0}, {1, 1.0}, {3, 1.0}}, {{3, 2.0}, {2, 1.0}}});
    int ierr = 0;
    xmdprpc(m.ia, m.ja, 0, 3, 0, ierr, false);
    RealArray rhs(1, 3, 1.0), x(1, 3, 0.0);
    if (drop == 0) {
      xmdprecl(m.ia, m.ja, 1, 0, 3, ierr);
      xmdnfctr(m.a, rhs, m.ia, m.ja, 0, 3, ierr);
    } else {
      xmdprecd(m.a, rhs, 1e-3, m.ia, m.ja, 0, 3, 1, ierr);
    }
    EXPECT_EQ(xs::luval(xs::ludiag(1)), 0.5e-4) << drop;
    int iter = 20;
    xmditsolve(m.a, rhs, x, 1e-10, 0.0, m.ia, m.ja, 0, 3, 5, iter, 2, ierr);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::isfinite(x(i))) << drop;
  }
  EXPECT_NE(messages().find("zero pivots replaced:"), std::string::npos) << messages();
}

// Zero denominators end the iteration with a message and a finite iterate; a step that leaves
// no residual ends it as converged.
TEST_F(XmdTest, ZeroDenominatorsEndTheIteration) {
  struct Case {
    std::vector<std::vector<std::pair<int, double>>> rows;
    std::vector<double> b;
    int iacl;
    bool breakdown;
  };
  const std::vector<Case> cases = {
      {{{{1, 1.0}}, {{2, -1.0}}}, {1.0, 1.0}, 0, true},    // conjugate gradients: (p, S p) = 0
      {{{{1, 1.0}}, {{2, 0.0}}}, {0.0, 1.0}, 1, true},     // ORTHOMIN: S P = 0
      {{{{1, 1.0}}, {{2, -1.0}}}, {1.0, 1.0}, 2, false},   // BiCGSTAB: solved in the first half step
  };
  for (const Case& c : cases) {
    reset_xmd_library_storage();
    plat::close_unit(zkr_test::kListUnit);
    plat::open_unit(zkr_test::kListUnit, "xmd.lst", plat::output_options());
    xs::xmdout = zkr_test::kListUnit;
    Csr m = from_rows(c.rows);
    int ierr = 0;
    xmdprpc(m.ia, m.ja, 0, 2, 0, ierr, false);
    xmdprecl(m.ia, m.ja, 0, 0, 2, ierr);
    RealArray rhs(1, 2), x(1, 2, 0.0);
    rhs(1) = c.b[0];
    rhs(2) = c.b[1];
    xmdnfctr(m.a, rhs, m.ia, m.ja, 0, 2, ierr);
    int iter = 20;
    xmditsolve(m.a, rhs, x, 1e-12, 0.0, m.ia, m.ja, 0, 2, 5, iter, c.iacl, ierr);
    EXPECT_TRUE(std::isfinite(x(1)) && std::isfinite(x(2))) << c.iacl;
    EXPECT_EQ(messages().find("zero denominator") != std::string::npos, c.breakdown) << c.iacl << messages();
    if (!c.breakdown) {
      EXPECT_DOUBLE_EQ(x(1), 1.0);
      EXPECT_DOUBLE_EQ(x(2), -1.0);
      EXPECT_EQ(iter, 1);
    }
  }
}

}  // namespace
