// GMRES package of the Newton solver: settings and factor store, and the restarted GMRES
// solver with right incomplete-LU preconditioning, so that the residual it minimises and tests
// is the true residual b - A x. Orthogonalisation and norms use the BLAS level-1 routines.
#include "karstel/solvers/gmres7.h"

#include <cblas.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "platform/format.h"
#include "platform/units.h"

// Sets up and runs the restarted GMRES solve for the Newton solver's linear system. GMRES7AR sizes
// the factor store from NNZ, so NNZ must be final before it runs, and ilut or iluk must fill the
// store before gmres is called. Each gmres step passes a basis column through lu_apply and then
// csr_matvec; the finished cycle goes through lu_apply once more to become a correction to SOL.
void GMRES7AR(int IN) {
  using namespace gmres_solver_block;
  const int iout = karstel_grid_block::ILISTUNIT;
  plat::wfmt(iout, "(1X,A,I3)", "GMRES -- LINEAR SOLUTION BY GMRES PACKAGE ", IN);
  const int ioptset = zkr_solver_block::IOPTSET;
  if (ioptset == 4) {
    std::string line;
    read_solver_line(IN, iout, line);
    int icol = 1;
    ITINNER = solver_line_int(line, icol, IN, "ITINNER");
    ILUTYPE = solver_line_int(line, icol, IN, "ILUTYPE");
    ILUFILL = solver_line_int(line, icol, IN, "ILUFILL");
    GMTOL = solver_line_real(line, icol, IN, "GMTOL");
    KRYDIM = solver_line_int(line, icol, IN, "KRYDIM");
    if (ITINNER < 1) stop_input_value(IN, "GMRES INPUT: ITINNER MUST BE AT LEAST 1");
    if (ILUTYPE != 1 && ILUTYPE != 2) stop_input_value(IN, "GMRES INPUT: ILUTYPE MUST BE 1 (ILUT) OR 2 (ILUK)");
    if (ILUFILL < 0) stop_input_value(IN, "GMRES INPUT: ILUFILL MUST NOT BE NEGATIVE");
    if (KRYDIM < 1) stop_input_value(IN, "GMRES INPUT: KRYDIM MUST BE AT LEAST 1");
  } else {
    ITINNER = 50;
    ILUTYPE = 2;
    ILUFILL = 1;
    GMTOL = static_cast<double>(1.0e-10f);
    KRYDIM = ioptset == 1 ? 5 : ioptset == 2 ? 10 : 15;
  }
  ILUDROP = static_cast<double>(0.001f);
  // The product is formed in 64 bits because array bounds are int: NNZ = 536870911 gives
  // 2147483644 and passes, one more gives 2147483648 and stops the run.
  const long long nstor = 4LL * zkr_solver_block::NNZ;
  if (nstor > 2147483647LL) stop_input_value(IN, "GMRES INPUT: THE FACTOR STORE OF 4 x NNZ IS TOO LARGE");
  NPCSTOR = static_cast<int>(nstor);
  allocate_for_file(IN, "THE GMRES FACTOR STORE", [&] {
    PCVAL.allocate(1, NPCSTOR, 0.0);
    PCIDX.allocate(1, NPCSTOR, 0);
    PCUST.allocate(1, NPCSTOR, 0);
  });
}

void GMRES7DEALLOC(int) {}

// PCVAL(1..n) holds the reciprocals of U's diagonal. For row i, PCIDX(i) to PCUST(i)-1 locate the
// entries of L, whose unit diagonal is not stored, and PCUST(i) to PCIDX(i+1)-1 those of U; PCIDX
// at these positions gives the column.
void lu_apply(const double* y, double* x, const plat::Array1<double>& PCVAL, const plat::Array1<int>& PCIDX,
              const plat::Array1<int>& PCUST, int n) {
  const double* v = PCVAL.data();  // v[p - 1] is PCVAL(p)
  const int* c = PCIDX.data();
  const int* u = PCUST.data();
  for (int i = 1; i <= n; ++i) {
    double s = y[i - 1];
    for (int k = c[i - 1]; k <= u[i - 1] - 1; ++k) s -= v[k - 1] * x[c[k - 1] - 1];
    x[i - 1] = s;
  }
  // Rows run downward from n because row i needs the final x of the later columns in U.
  for (int i = n; i >= 1; --i) {
    double s = x[i - 1];
    for (int k = u[i - 1]; k <= c[i] - 1; ++k) s -= v[k - 1] * x[c[k - 1] - 1];
    x[i - 1] = v[i - 1] * s;
  }
}

// IA and JA hold 1-based values, hence the shifts by one. y must not overlap x, since later rows
// still read x after y[i] is written.
void csr_matvec(const double* x, double* y, const plat::Array1<double>& A, const plat::Array1<int>& JA,
                const plat::Array1<int>& IA, int n) {
  const double* a = A.data();
  const int* ja = JA.data();
  const int* ia = IA.data();
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int k = ia[i]; k <= ia[i + 1] - 1; ++k) s += a[k - 1] * x[ja[k - 1] - 1];
    y[i] = s;
  }
}

void gmres(int N, int KRYDIM, plat::Array1<double>& RHS, plat::Array1<double>& SOL, double TOL, int ITMAX,
           const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
           const plat::Array1<double>& PCVAL, const plat::Array1<int>& PCIDX, const plat::Array1<int>& PCUST,
           int& IERR, int& LINITS, double& LINRES) {
  if (KRYDIM < 1) {
    IERR = 3;
    return;
  }
  const int m = KRYDIM;
  std::vector<double> basis, hess, rotc, rots, grhs, pcwork;
  try {
    // There is one column more than KRYDIM because step i writes column i+1. The factors are
    // widened first so that the product cannot overflow int.
    basis.assign(static_cast<std::size_t>(N) * static_cast<std::size_t>(m + 1), 0.0);
    hess.assign(static_cast<std::size_t>(m + 1) * static_cast<std::size_t>(m), 0.0);
    rotc.assign(static_cast<std::size_t>(m), 0.0);
    rots.assign(static_cast<std::size_t>(m), 0.0);
    grhs.assign(static_cast<std::size_t>(m + 1), 0.0);
    pcwork.assign(static_cast<std::size_t>(N), 0.0);
  } catch (const std::bad_alloc&) {
    plat::wfmt(plat::CONSOLE, "(1X,A)", "Array allocation failed: gmres");
    IERR = 2;
    return;
  }
  // 1-based views: column j of the basis, HESS(r,c), the rotations and the small right side.
  auto col = [&](int j) { return basis.data() + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(N); };
  auto H = [&](int r, int c) -> double& {
    return hess[static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(m + 1)];
  };
  auto C = [&](int k) -> double& { return rotc[static_cast<std::size_t>(k - 1)]; };
  auto S = [&](int k) -> double& { return rots[static_cast<std::size_t>(k - 1)]; };
  auto G = [&](int k) -> double& { return grhs[static_cast<std::size_t>(k - 1)]; };
  double* rhs = RHS.data();
  double* sol = SOL.data();

  const double eps1 = static_cast<double>(0.001f);
  const double stop = eps1 + 1.0e-16;
  int its = 0;
  csr_matvec(sol, col(1), A, JA, IA, N);
  // This is the only use of the right side: from here on RHS is overwritten, so later cycles must
  // derive their residual without it.
  for (int k = 0; k < N; ++k) col(1)[k] = rhs[k] - col(1)[k];
  for (;;) {
    const double ro0 = cblas_dnrm2(N, col(1), 1);
    if (its == 0) {
      LINRES = 1.0;
      LINITS = 0;
    }
    // A start vector that solves the system exactly: nothing to do.
    if (ro0 == 0.0) {
      LINRES = 0.0;
      IERR = 0;
      return;
    }
    cblas_dscal(N, 1.0 / ro0, col(1), 1);
    for (int k = 1; k <= m + 1; ++k) G(k) = 0.0;
    // The unit basis vector times ro0 is the starting residual, so the small least-squares problem
    // begins with ro0 in its first entry and zeros below.
    G(1) = ro0;
    double ro = ro0;
    int i = 0;
    for (;;) {
      ++i;
      ++its;
      lu_apply(col(i), rhs, PCVAL, PCIDX, PCUST, N);
      csr_matvec(rhs, col(i + 1), A, JA, IA, N);
      // Modified Gram-Schmidt: each coefficient is taken from the column already reduced by the
      // earlier ones, which loses less orthogonality to rounding.
      for (int j = 1; j <= i; ++j) {
        const double t = cblas_ddot(N, col(j), 1, col(i + 1), 1);
        H(j, i) = t;
        cblas_daxpy(N, -t, col(j), 1, col(i + 1), 1);
      }
      const double t = cblas_dnrm2(N, col(i + 1), 1);
      H(i + 1, i) = t;
      // A zero norm means the Krylov space is exhausted; skipping the scaling avoids a division by
      // zero.
      if (t != 0.0) cblas_dscal(N, 1.0 / t, col(i + 1), 1);
      // The new column must pass through the earlier rotations, oldest first, to match the
      // triangle built so far.
      for (int k = 2; k <= i; ++k) {
        const double tk = H(k - 1, i);
        H(k - 1, i) = C(k - 1) * tk + S(k - 1) * H(k, i);
        H(k, i) = -S(k - 1) * tk + C(k - 1) * H(k, i);
      }
      // A new rotation removes the subdiagonal entry. With H(i,i) = 3 and H(i+1,i) = 4, gam is 5,
      // C is 0.6, S is 0.8 and the diagonal becomes 5; G(i) = 10 then splits into 6 and -8, so the
      // residual estimate is 8.
      double gam = std::sqrt(H(i, i) * H(i, i) + H(i + 1, i) * H(i + 1, i));
      if (gam == 0.0) gam = 2.220446049250313e-16;
      C(i) = H(i, i) / gam;
      S(i) = H(i + 1, i) / gam;
      LINITS = its;
      // G(i+1) has to be set first, as the next line overwrites the G(i) it needs.
      G(i + 1) = -S(i) * G(i);
      G(i) = C(i) * G(i);
      H(i, i) = C(i) * H(i, i) + S(i) * H(i + 1, i);
      ro = std::fabs(G(i + 1));
      LINRES = TOL * ro / eps1;
      // ITMAX is not tested here, so a cycle can run past it: with ITMAX 50 and KRYDIM 15, the
      // tests fall at 15, 30, 45 and 60 steps.
      if (ro <= stop || i >= m) break;
    }
    // Least-squares solution of the small triangle, then the preconditioned update.
    G(i) = G(i) / H(i, i);
    for (int k = i - 1; k >= 1; --k) {
      double s = G(k);
      for (int j = k + 1; j <= i; ++j) s -= H(k, j) * G(j);
      G(k) = s / H(k, k);
    }
    for (int k = 0; k < N; ++k) rhs[k] = G(1) * col(1)[k];
    for (int j = 2; j <= i; ++j) cblas_daxpy(N, G(j), col(j), 1, rhs, 1);
    // Right preconditioning solves for M times the correction, so one solve on the combined basis
    // vector recovers the correction itself.
    lu_apply(rhs, pcwork.data(), PCVAL, PCIDX, PCUST, N);
    for (int k = 0; k < N; ++k) sol[k] += pcwork[static_cast<std::size_t>(k)];
    // On return RHS therefore holds the last correction, and a caller must rebuild it before
    // another solve.
    for (int k = 0; k < N; ++k) rhs[k] = pcwork[static_cast<std::size_t>(k)];
    if (ro <= stop) {
      IERR = 0;
      return;
    }
    if (its >= ITMAX) {
      IERR = 1;
      return;
    }
    // Residual of the new solution, from the rotated right side, into column 1.
    for (int k = i; k >= 1; --k) {
      G(k) = -S(k) * G(k + 1);
      G(k + 1) = C(k) * G(k + 1);
    }
    for (int j = 1; j <= i + 1; ++j) {
      double t = G(j);
      // Column 1 is added onto itself, so one is taken off to leave G(1) times the column. This
      // must come first, before the other columns are added into it.
      if (j == 1) t -= 1.0;
      cblas_daxpy(N, t, col(j), 1, col(1), 1);
    }
  }
}
