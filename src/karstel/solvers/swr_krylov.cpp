// Krylov solvers of the surface-water routing Newton system: right-preconditioned BiCGSTAB and
// left-preconditioned restarted GMRES, the preconditioner application and their shared kernels.
#include "karstel/solvers/swr_krylov.h"

#include <algorithm>
#include <cmath>

namespace {

// Two iterative solvers share a 1-based compressed-row system and small kernels for products,
// norms and the preconditioner solve. Both save the guess in X0, form the residual, then repeat
// preconditioner and matrix products until a tolerance is met, the limit is reached or a
// denominator fails. They end alike: a non-finite X is replaced by X0, eta is updated from the
// residual norms if it was positive on entry, and the result is damped. The work vectors belong to
// the caller and are overwritten.
double dot(int n, const plat::Array1<double>& a, const plat::Array1<double>& b) {
  double s = 0.0;
  for (int i = 1; i <= n; ++i) s += a(i) * b(i);
  return s;
}

// First position of row i right of the diagonal. A store that points JU at the row's last
// position when the row has no entry right of the diagonal is read as IA(i+1).
int u_start(int i, const plat::Array1<int>& IA, const plat::Array1<int>& JA, const plat::Array1<int>& JU) {
  // The stored pointer is clamped to IA(i)+1 .. IA(i+1), so an upper loop can be empty but cannot
  // touch the diagonal or the next row. With row 4 at positions 5 to 8, JU = 8 and JA(8) = 2, the
  // last test moves ju to 9 and position 8 counts as a lower entry.
  int ju = JU(i);
  const int end = IA(i + 1);
  if (ju < IA(i) + 1) ju = IA(i) + 1;
  if (ju > end) ju = end;
  if (ju < end && JA(ju) <= i) ju = end;
  return ju;
}

// Damping against the initial guess; with NOUTER 1 the solution is taken whole.
void damp(int n, int NOUTER, double w, plat::Array1<double>& X, const plat::Array1<double>& X0) {
  if (NOUTER < 2) return;
  for (int i = 1; i <= n; ++i) X(i) = (1.0 - w) * X0(i) + w * X(i);
}

bool all_finite(int n, const plat::Array1<double>& v) {
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(v(i))) return false;
  return true;
}

}  // namespace

void SSWR_CSR_MATVEC(int n, int, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                     const plat::Array1<double>& A, const plat::Array1<double>& x, plat::Array1<double>& y) {
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    for (int k = IA(i); k <= IA(i + 1) - 1; ++k) s += A(k) * x(JA(k));
    y(i) = s;
  }
}

double SSWR_NORM2(int n, const plat::Array1<double>& v) {
  double s = 0.0;
  for (int i = 1; i <= n; ++i) s += v(i) * v(i);
  return std::sqrt(s);
}

// The solvers pass SCLROW as v and TOLR as s, which turns a tolerance per equation into one on the
// whole norm: a hundred rows of scale 1 with TOLR 1e-6 give 1e-5.
void SSWR_SCALED_NORM2(int n, const plat::Array1<double>& v, double s, double& result) {
  double t = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double a = v(i) * s;
    t += a * a;
  }
  result = std::sqrt(t);
}

// The larger candidate wins, so one call cannot take eta below 0.9 times its own square. From eta
// = 0.1, a residual drop from 10 to 5 gives max(0.009, 0.225) = 0.225.
void SSWR_FORCING_TERM(double& eta, double rold, double rnew) {
  const double ratio = rnew / rold;
  const double next = std::max(0.9 * eta * eta, 0.9 * ratio * ratio);
  // A vanished initial residual gives no ratio: the term is kept as it was.
  if (std::isfinite(next)) eta = std::min(1.0, next);
}

void SSWR_GIVENS_ROTATE(int i, double c, double s, plat::Array1<double>& h) {
  const double a = h(i), b = h(i + 1);
  h(i) = c * a - s * b;
  h(i + 1) = s * a + c * b;
}

void SSWR_PRECOND_APPLY(int IPC, int n, int, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                        const plat::Array1<int>& JLU, const plat::Array1<int>& JU, const plat::Array1<double>& ALU,
                        const plat::Array1<double>& in, plat::Array1<double>& out) {
  switch (IPC) {
    case 0:
      for (int i = 1; i <= n; ++i) out(i) = in(i);
      break;
    case 1:
      for (int i = 1; i <= n; ++i) out(i) = in(i) * ALU(i);
      break;
    case 2:
    case 3:
      // Forward sweep with a unit lower factor on the pattern of A: position IA(i) is the
      // diagonal, so the lower entries start one further. Ascending rows find the lower columns of
      // out already final.
      for (int i = 1; i <= n; ++i) {
        double t = in(i);
        const int ju = u_start(i, IA, JA, JU);
        for (int k = IA(i) + 1; k <= ju - 1; ++k) t -= ALU(k) * out(JA(k));
        out(i) = t;
      }
      // The backward sweep starts at the last row because upper entries refer to higher columns.
      // ALU(IA(i)) is multiplied in, so it has to hold the inverse pivot.
      for (int i = n; i >= 1; --i) {
        double t = out(i);
        for (int k = u_start(i, IA, JA, JU); k <= IA(i + 1) - 1; ++k) t -= ALU(k) * out(JA(k));
        out(i) = t * ALU(IA(i));
      }
      break;
    case 4:
      // JLU plays two parts here: its first n+1 entries are row starts, and the positions they
      // lead to hold column numbers, matched by ALU at the same positions. JU(i) splits a row into
      // lower and upper part, and ALU(1..n) holds the inverse pivots.
      for (int i = 1; i <= n; ++i) {
        double t = in(i);
        for (int k = JLU(i); k <= JU(i) - 1; ++k) t -= ALU(k) * out(JLU(k));
        out(i) = t;
      }
      for (int i = n; i >= 1; --i) {
        double t = out(i);
        for (int k = JU(i); k <= JLU(i + 1) - 1; ++k) t -= ALU(k) * out(JLU(k));
        out(i) = t * ALU(i);
      }
      break;
    default: break;
  }
}

void SSWR_BICGSTAB(int IPC, int& flag, int& counter, int NOUTER, int NINNER, double TOLS, double TOLR, double& eta,
                   int n, int NNZ, double w, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                   const plat::Array1<double>& A, const plat::Array1<int>& JLU, const plat::Array1<int>& JU,
                   const plat::Array1<double>& ALU, plat::Array1<double>& X, const plat::Array1<double>& RHS,
                   plat::Array1<double>& X0, const plat::Array1<double>& SCLROW, const plat::Array1<double>& SCLCOL,
                   std::array<plat::Array1<double>, 8>& BCGWORK) {
  plat::Array1<double>& R = BCGWORK[0];
  plat::Array1<double>& RHAT = BCGWORK[1];
  plat::Array1<double>& P = BCGWORK[2];
  plat::Array1<double>& PHAT = BCGWORK[3];
  plat::Array1<double>& S = BCGWORK[4];
  plat::Array1<double>& SHAT = BCGWORK[5];
  plat::Array1<double>& V = BCGWORK[6];
  plat::Array1<double>& T = BCGWORK[7];
  const bool inexact = eta > 0.0;
  double tau = 0.0;
  SSWR_SCALED_NORM2(n, SCLROW, TOLR, tau);
  flag = 0;
  SSWR_CSR_MATVEC(n, NNZ, IA, JA, A, X, T);
  for (int i = 1; i <= n; ++i) {
    X0(i) = X(i);
    R(i) = RHS(i) - T(i);
    // The first residual also serves as the fixed shadow vector; RHAT is not written again.
    RHAT(i) = R(i);
  }
  double rho_prev = 1.0, alpha = 0.0, omega = 0.0, r0 = 0.0, rlast = 0.0;
  bool have_norms = false;
  for (int it = 1; it <= NINNER; ++it) {
    ++counter;
    const double rho = dot(n, RHAT, R);
    // With an exact guess this fires in the first iteration, before the norms are taken, so flag
    // becomes 1 and eta is left alone.
    if (rho == 0.0 || !std::isfinite(rho)) {
      // Breakdown; a residual that has already vanished is a solution.
      flag = SSWR_NORM2(n, R) == 0.0 ? 1 : -1;
      break;
    }
    if (it == 1) {
      for (int i = 1; i <= n; ++i) P(i) = R(i);
      r0 = SSWR_NORM2(n, R);
      rlast = r0;
      have_norms = true;
      if (inexact) tau = eta * r0;
    } else {
      // P and V on the right still belong to the previous iteration, so this must run before they
      // are overwritten. omega is not 0 here, because the loop is left at its end in that case.
      const double beta = (rho / rho_prev) * (alpha / omega);
      for (int i = 1; i <= n; ++i) P(i) = R(i) + beta * (P(i) - omega * V(i));
    }
    // Preconditioning from the right keeps R and S residuals of the unpreconditioned system, which
    // tau is compared with; X therefore moves along PHAT and SHAT, not P and S.
    SSWR_PRECOND_APPLY(IPC, n, NNZ, IA, JA, JLU, JU, ALU, P, PHAT);
    SSWR_CSR_MATVEC(n, NNZ, IA, JA, A, PHAT, V);
    const double rv = dot(n, RHAT, V);
    alpha = rho / rv;
    if (rv == 0.0 || !std::isfinite(alpha)) {
      flag = -1;
      break;
    }
    for (int i = 1; i <= n; ++i) S(i) = R(i) - alpha * V(i);
    const double snorm = SSWR_NORM2(n, S);
    // S is the residual after the half step alone. If it is already below tau, X takes just the
    // alpha part and the second product is saved; TOLS is not tested on this exit.
    if (tau > snorm) {
      for (int i = 1; i <= n; ++i) X(i) += alpha * PHAT(i);
      rlast = snorm;
      flag = 1;
      break;
    }
    SSWR_PRECOND_APPLY(IPC, n, NNZ, IA, JA, JLU, JU, ALU, S, SHAT);
    SSWR_CSR_MATVEC(n, NNZ, IA, JA, A, SHAT, T);
    const double tt = dot(n, T, T);
    omega = dot(n, T, S) / tt;
    if (tt == 0.0 || !std::isfinite(omega)) {
      // The half step is the best iterate there is; it did not meet the tolerance.
      for (int i = 1; i <= n; ++i) X(i) += alpha * PHAT(i);
      rlast = snorm;
      flag = -1;
      break;
    }
    // dmax is the largest change of X after scaling by SCLCOL: changes of 0.002 and -0.005 with
    // scales 1 and 2 give 0.01. A full step converges when both this and the residual are under
    // their limits.
    double dmax = 0.0;
    for (int i = 1; i <= n; ++i) {
      const double d = alpha * PHAT(i) + omega * SHAT(i);
      X(i) += d;
      R(i) = S(i) - omega * T(i);
      dmax = std::max(dmax, std::fabs(d * SCLCOL(i)));
    }
    rlast = SSWR_NORM2(n, R);
    if (tau > rlast && TOLS > dmax) {
      flag = 1;
      break;
    }
    if (omega == 0.0) {
      // The next direction would divide by omega.
      flag = -1;
      break;
    }
    rho_prev = rho;
  }
  // One non-finite entry discards the whole iterate, and flag then overrides even a 1. This has to
  // precede the damping, which reads X.
  if (!all_finite(n, X)) {
    for (int i = 1; i <= n; ++i) X(i) = X0(i);
    flag = -1;
  }
  if (inexact && have_norms) SSWR_FORCING_TERM(eta, r0, rlast);
  damp(n, NOUTER, w, X, X0);
}

// NINNER is both the basis length and the cycle limit, so NINNER = 10 allows up to 100 steps. The
// preconditioner acts from the left, so the norm tested is that of the preconditioned residual.
void SSWR_GMRES(int IPC, int& flag, int& counter, int NOUTER, int NINNER, double TOLR, double& eta, int n, int NNZ,
                double w, const plat::Array1<int>& IA, const plat::Array1<int>& JA, const plat::Array1<double>& A,
                const plat::Array1<int>& JLU, const plat::Array1<int>& JU, const plat::Array1<double>& ALU,
                plat::Array1<double>& X, const plat::Array1<double>& RHS, plat::Array1<double>& X0,
                const plat::Array1<double>& SCLROW, std::array<plat::Array1<double>, 8>& GMRWORK,
                plat::Array2<double>& GMH, plat::Array2<double>& GMV) {
  plat::Array1<double>& GR = GMRWORK[0];
  plat::Array1<double>& GZ = GMRWORK[1];
  plat::Array1<double>& GZ0 = GMRWORK[2];
  plat::Array1<double>& GAV = GMRWORK[3];
  plat::Array1<double>& CS = GMRWORK[4];
  plat::Array1<double>& SN = GMRWORK[5];
  plat::Array1<double>& G = GMRWORK[6];
  plat::Array1<double>& Y = GMRWORK[7];
  const int m = NINNER;
  const bool inexact = eta > 0.0;
  double tau = 0.0;
  SSWR_SCALED_NORM2(n, SCLROW, TOLR, tau);
  flag = 0;
  SSWR_CSR_MATVEC(n, NNZ, IA, JA, A, X, GR);
  for (int i = 1; i <= n; ++i) {
    X0(i) = X(i);
    GR(i) = RHS(i) - GR(i);
  }
  double beta = 0.0, rho = 0.0;
  bool have_norms = false;
  // Adds the combination of the first k basis vectors that solves the k x k triangular system.
  auto update = [&](int k) {
    // The rotations have made the leading part of GMH upper triangular, so Y is found from the
    // last row upwards. Rows (2, 1) and (0, 4) with G = (5, 8) give Y(2) = 2 and Y(1) = (5 - 2) /
    // 2 = 1.5.
    for (int i = k; i >= 1; --i) {
      double s = G(i);
      for (int j = i + 1; j <= k; ++j) s -= GMH(i, j) * Y(j);
      Y(i) = s / GMH(i, i);
    }
    for (int j = 1; j <= k; ++j)
      for (int i = 1; i <= n; ++i) X(i) += Y(j) * GMV(i, j);
  };
  for (int q = 1; m >= 1; ++q) {
    SSWR_PRECOND_APPLY(IPC, n, NNZ, IA, JA, JLU, JU, ALU, GR, GZ);
    for (int i = 1; i <= n; ++i) GZ0(i) = GZ(i);
    for (int j = 1; j <= m; ++j) {
      CS(j) = 0.0;
      SN(j) = 0.0;
      for (int i = 1; i <= m + 1; ++i) GMH(i, j) = 0.0;
    }
    for (int j = 1; j <= m + 1; ++j)
      for (int i = 1; i <= n; ++i) GMV(i, j) = 0.0;
    beta = SSWR_NORM2(n, GZ);
    have_norms = true;
    if (beta == 0.0 || !std::isfinite(beta)) {
      // A vanished preconditioned residual: the current iterate solves the system.
      rho = beta;
      flag = beta == 0.0 ? 1 : -1;
      break;
    }
    G(1) = beta;
    for (int j = 2; j <= m + 1; ++j) G(j) = 0.0;
    for (int i = 1; i <= n; ++i) GMV(i, 1) = GZ0(i) / beta;
    if (inexact) tau = eta * beta;
    bool next_cycle = false, done = false;
    for (int k = 1; k <= m; ++k) {
      ++counter;
      for (int i = 1; i <= n; ++i) GZ(i) = GMV(i, k);
      SSWR_CSR_MATVEC(n, NNZ, IA, JA, A, GZ, GAV);
      SSWR_PRECOND_APPLY(IPC, n, NNZ, IA, JA, JLU, JU, ALU, GAV, GZ);
      for (int i = 1; i <= n; ++i) GMV(i, k + 1) = GZ(i);
      double nu1 = 0.0;
      for (int i = 1; i <= n; ++i) nu1 += GMV(i, k + 1) * GMV(i, k + 1);
      nu1 = std::sqrt(nu1);
      // Modified Gram-Schmidt: the part along vector j is removed before the product with vector j
      // + 1 is formed, which keeps the basis closer to orthogonal in rounding.
      for (int j = 1; j <= k; ++j) {
        double h = 0.0;
        for (int i = 1; i <= n; ++i) h += GMV(i, k + 1) * GMV(i, j);
        GMH(j, k) = h;
        for (int i = 1; i <= n; ++i) GMV(i, k + 1) -= h * GMV(i, j);
      }
      double nu2 = 0.0;
      for (int i = 1; i <= n; ++i) nu2 += GMV(i, k + 1) * GMV(i, k + 1);
      nu2 = std::sqrt(nu2);
      // True when nu2 is so small beside nu1 that a thousandth of it is lost in rounding: nu1 = 1
      // with nu2 = 1e-14 sums to 1 again. After such cancellation the remainder is largely
      // rounding error, so a second pass follows and its products are added to GMH.
      if (nu1 + 0.001 * nu2 == nu1) {
        for (int j = 1; j <= k; ++j) {
          double h = 0.0;
          for (int i = 1; i <= n; ++i) h += GMV(i, k + 1) * GMV(i, j);
          GMH(j, k) += h;
          for (int i = 1; i <= n; ++i) GMV(i, k + 1) -= h * GMV(i, j);
        }
        nu2 = 0.0;
        for (int i = 1; i <= n; ++i) nu2 += GMV(i, k + 1) * GMV(i, k + 1);
        nu2 = std::sqrt(nu2);
      }
      if (nu2 != 0.0)
        for (int i = 1; i <= n; ++i) GMV(i, k + 1) /= nu2;
      GMH(k + 1, k) = nu2;
      // Earlier rotations of this cycle applied to column k.
      for (int i = 1; i <= k - 1; ++i) {
        const double a = GMH(i, k), b = GMH(i + 1, k);
        GMH(i, k) = CS(i) * a - SN(i) * b;
        GMH(i + 1, k) = SN(i) * a + CS(i) * b;
      }
      // The rotation clears the entry below the diagonal. For 3 over 4, d = 5, c = 0.6 and s =
      // -0.8: the diagonal becomes 0.6 * 3 + 0.8 * 4 = 5 and the entry below -0.8 * 3 + 0.6 * 4 =
      // 0.
      const double d = std::sqrt(GMH(k, k) * GMH(k, k) + GMH(k + 1, k) * GMH(k + 1, k));
      if (d == 0.0 || !std::isfinite(d)) {
        // The Krylov space degenerated: keep what the earlier steps give, not converged.
        if (k > 1) update(k - 1);
        flag = -1;
        done = true;
        break;
      }
      CS(k) = GMH(k, k) / d;
      SN(k) = -GMH(k + 1, k) / d;
      GMH(k, k) = CS(k) * GMH(k, k) - SN(k) * GMH(k + 1, k);
      GMH(k + 1, k) = 0.0;
      SSWR_GIVENS_ROTATE(k, CS(k), SN(k), G);
      // What is left in G(k+1) has the size of the least-squares residual, so convergence is
      // tested without forming X.
      rho = std::fabs(G(k + 1));
      // X changes once per cycle, when the tolerance is met or the basis is full. A full basis
      // leads to a restart from the residual recomputed with the new X, or to flag 0 after cycle
      // NINNER.
      if (tau > rho || k == m) {
        update(k);
        if (tau > rho) {
          flag = 1;
          done = true;
        } else if (q >= m) {
          flag = 0;
          done = true;
        } else {
          SSWR_CSR_MATVEC(n, NNZ, IA, JA, A, X, GR);
          for (int i = 1; i <= n; ++i) GR(i) = RHS(i) - GR(i);
          next_cycle = true;
        }
        break;
      }
    }
    if (done || !next_cycle) break;
  }
  if (!all_finite(n, X)) {
    for (int i = 1; i <= n; ++i) X(i) = X0(i);
    flag = -1;
  }
  if (inexact && have_norms) SSWR_FORCING_TERM(eta, beta, rho);
  damp(n, NOUTER, w, X, X0);
}
