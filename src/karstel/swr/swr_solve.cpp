// Surface-water routing solution: the continuity residual of a reach group, the Newton solve of
// the group stages of one routing step, and the driver that replays a groundwater time step in
// routing steps of fixed, adaptive or tabulated length.
#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/swr_dense_lu.h"
#include "karstel/solvers/swr_ilu.h"
#include "karstel/solvers/swr_krylov.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {
constexpr double EPS = 2.220446049250313e-16;

// Reallocates only if the array is missing or its upper bound differs. A new array starts at zero,
// while one of the right size keeps its contents.
void sized(plat::Array1<double>& a, int n) {
  if (!a.allocated() || a.ubound() != n) a.allocate(1, n, 0.0);
}

double norm2(const plat::Array1<double>& v, int n) {
  double s = 0.0;
  for (int i = 1; i <= n; ++i) s += v(i) * v(i);
  return std::sqrt(s);
}

// Residuals of all groups at STG, in solution order into R.
double residual_norm(plat::Array1<double>& STG, plat::Array1<double>& RESALL, plat::Array1<double>& R) {
  // STG and RESALL are indexed by group, R by row of the linear system, and IROWRG leads from row
  // to group. Groups without a row are evaluated too but do not enter the norm.
  SSWR_RESIDUALS(STG, RESALL);
  const TJAC& J = SWR->JAC;
  for (int i = 1; i <= SWR->NSOLRG; ++i) R(i) = RESALL(J.IROWRG(i));
  return norm2(R, SWR->NSOLRG);
}

// The solved-group stages of STGSAVE + alpha·dir into STG; returns the residual norm there.
double trial(double alpha) {
  // Works on the LS arrays only, leaving the caller's stages and residuals alone. The flow terms
  // stored in the reaches do change, which is why line_search evaluates once more at the end.
  TSOLVEWORK& w = SWR->WORK;
  for (int g = 1; g <= SWR->NRCHGRP; ++g) w.LSSTG(g) = w.STGSAVE(g) + alpha * w.LSDIR(g);
  return residual_norm(w.LSSTG, w.LSRES, w.LSSOL);
}

// Brent's minimisation of the residual norm along the Newton direction over [1e-4, 1].
double line_search(int k, double& L, plat::Array1<double>& STG) {
  // On entry STG holds the full Newton step and L its norm, so alpha = 1 is known without a trial.
  // On return STG, RESALL, RESSOL and L all belong to the accepted alpha.
  TSOLVEWORK& w = SWR->WORK;
  const int ng = SWR->NRCHGRP;
  for (int g = 1; g <= ng; ++g) w.LSDIR(g) = STG(g) - w.STGSAVE(g);
  const double full = L;
  // A full step already at half the tolerance is kept as it is.
  if (full < 0.5 * SWR->TOLR) return L;
  double a = 1.0e-4, b = 1.0;
  // x is the best point so far, wv the second best and v the earlier value of wv. All three start
  // at the full step.
  double x = 1.0, wv = 1.0, v = 1.0;
  double fx = full, fw = full, fv = full;
  double e = 0.0, d = 0.0;
  double alpha = 1.0;
  int count = 0;
  bool stopped = false;
  while (count < SWR->IBT) {
    ++count;
    const double xm = 0.5 * (a + b);
    const double tol1 = 1.0e-6 * std::abs(x) + 2.220446049250313e-19;
    const double tol2 = 2.0 * tol1;
    // The search ends once the best point is within 0.01 of the middle of the bracket.
    if (std::abs(x - xm) < 0.01) {
      stopped = true;
      break;
    }
    bool golden = true;
    // After a large enough earlier step, a parabola through x, wv and v proposes the next point.
    if (std::abs(e) > tol1) {
      double r = (x - wv) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - wv) * r;
      q = 2.0 * (q - r);
      if (q > 0.0) p = -p;
      q = std::abs(q);
      const double eold = e;
      e = d;
      // The parabola is refused if its step is not shorter than half the step before last, or if
      // it would leave the bracket; a golden section step follows instead.
      if (!(std::abs(p) >= std::abs(0.5 * q * eold) || p <= q * (a - x) || p >= q * (b - x))) {
        d = p / q;
        golden = false;
        const double u = x + d;
        if (u - a < tol2 || b - u < tol2) d = std::copysign(tol1, xm - x);
      }
    }
    if (golden) {
      // Steps into the larger part of the bracket. In the first pass e = 0.0001 - 1 = -0.9999 and
      // d = -0.3819, so the first trial is at about 0.618.
      e = x >= xm ? a - x : b - x;
      d = 0.381966 * e;
    }
    // A trial at least tol1 away from x avoids comparing two points that differ only by rounding.
    const double u = std::abs(d) >= tol1 ? x + d : x + std::copysign(tol1, d);
    const double fu = trial(u);
    // The bracket shrinks around the better point: the old best becomes a limit if the trial is as
    // good or better, otherwise the trial itself does.
    if (fu <= fx) {
      if (u >= x) a = x;
      else b = x;
      v = wv;
      fv = fw;
      wv = x;
      fw = fx;
      x = u;
      fx = fu;
    } else {
      if (u < x) a = u;
      else b = u;
      if (fu <= fw || wv == x) {
        v = wv;
        fv = fw;
        wv = u;
        fw = fu;
      } else if (fu <= fv || v == x || v == wv) {
        v = u;
        fv = fu;
      }
    }
  }
  // The search result is used only if the stop test was met. When IBT passes run out first, the
  // full step is kept.
  alpha = stopped ? x : 1.0;
  for (int g = 1; g <= ng; ++g) STG(g) = w.STGSAVE(g) + alpha * w.LSDIR(g);
  // Evaluated again because the last trial need not have been the accepted point.
  L = residual_norm(STG, w.RESALL, w.RESSOL);
  if (count > 0 && SWR->IBTPRT > 0 && k % SWR->IBTPRT == 0)
    plat::wfmt(swr_listing_unit(),
               "(1X,'OUTER ITER.: ',I5,1X,'BACKTRACK ITERS.: ',I5,1X,'INIT. L2NORM: ',G10.3,1X,'FIN. L2NORM: ',"
               "G10.3,1X,'FIN. ALPHA: ',G10.3,1X,'UPDATE PERFORMED')",
               k, count, full, L, alpha);
  return L;
}

// The linear kernel chosen by ISOLVER on the scaled system: direct LU (full or banded storage),
// BiCGSTAB or GMRES with the chosen preconditioner. Returns the kernel's flag; below 0 the
// kernel produced no usable solution.
int linear_solve(int& inner) {
  // Scaling comes before the factorization, so the preconditioner belongs to the scaled matrix,
  // and is undone after the kernel, so the caller gets X in its own units.
  TJAC& J = SWR->JAC;
  TSOLVEWORK& w = SWR->WORK;
  const int n = SWR->NSOLRG;
  const double damp = SWR->DAMPING;
  if (SWR->IJACSCALE > 0) ilupc_scale(0, SWR->IJACSCALE, n, J.NNZ, J.IA, J.JA, J.AMAT, w.X, w.RHS, J.SCALE1, J.SCALE2);
  if (SWR->ISOLVER > 1)
    ilupc_ilut_factor(SWR->IPC, n, J.NNZ, J.IA, J.JA, J.AMAT, J.NPCVAL, J.PCIW1, J.IAU, J.PCIW2, J.PCW, J.PCVAL,
                      SWR->NLEVELS, SWR->DROPTOL);
  int flag = 1;
  switch (SWR->ISOLVER) {
    case 1:
      if (J.IBAND >= 1)
        SSWR_LU_BAND(flag, inner, SWR->NOUTER, n, J.NNZ, J.NBW, J.NHALFB, damp, J.IA, J.JA, J.AMAT, J.ADENSE, J.ABANDL,
                     w.X, w.RHS, w.X0, J.LUIWORK, J.LUWORK);
      else
        SSWR_LU_FULL(flag, inner, SWR->NOUTER, n, J.NNZ, damp, J.IA, J.JA, J.AMAT, J.ADENSE, w.X, w.RHS, w.X0,
                     J.LUIWORK, J.LUWORK);
      break;
    case 2:
      SSWR_BICGSTAB(SWR->IPC, flag, inner, SWR->NOUTER, SWR->NINNER, SWR->TOLS, SWR->TOLR, SWR->FORCING, n, J.NNZ,
                    damp, J.IA, J.JA, J.AMAT, J.PCIW1, J.IAU, J.PCVAL, w.X, w.RHS, w.X0, J.SCALE1, J.SCALE2,
                    J.BCGWORK);
      break;
    case 3:
      SSWR_GMRES(SWR->IPC, flag, inner, SWR->NOUTER, SWR->NINNER, SWR->TOLR, SWR->FORCING, n, J.NNZ, damp, J.IA,
                 J.JA, J.AMAT, J.PCIW1, J.IAU, J.PCVAL, w.X, w.RHS, w.X0, J.SCALE1, J.GMRWORK, J.GMRHESS,
                 J.GMRBASIS);
      break;
    default: break;
  }
  if (SWR->IJACSCALE > 0) ilupc_scale(1, SWR->IJACSCALE, n, J.NNZ, J.IA, J.JA, J.AMAT, w.X, w.RHS, J.SCALE1, J.SCALE2);
  return flag;
}
}  // namespace

// Sizes the work arrays that the solve uses without checking, so it has to run first. Unchanged
// counts leave arrays and contents alone. LSSOL is sized by rows, unlike the other line search
// arrays, which go by groups.
void swr_size_work() {
  TSOLVEWORK& w = SWR->WORK;
  const int ng = std::max(SWR->NRCHGRP, 1), nr = std::max(SWR->NREACHES, 1), ns = std::max(SWR->NSOLRG, 1);
  if (w.NG != ng) {
    for (auto* a : {&w.STGNEW, &w.STGSTEP0, &w.QINFLOW, &w.QINFLOW0, &w.RESALL, &w.STGSAVE, &w.STGBASE, &w.STGPERT,
                    &w.DSTGPERT, &w.STGABS, &w.LSDIR, &w.LSSTG, &w.LSRES})
      sized(*a, ng);
    w.NG = ng;
  }
  if (w.NR != nr) {
    sized(w.RSTAGE, nr);
    sized(w.RSTAGE0, nr);
    w.NR = nr;
  }
  if (w.NS != ns) {
    for (auto* a : {&w.XSOL, &w.XSOLSAVE, &w.RESSOL, &w.RESSAVE, &w.X, &w.X0, &w.RHS, &w.AXSTG, &w.LSSOL}) sized(*a, ns);
    w.NS = ns;
  }
  if (!SWR->QAQCHECK.allocated()) SWR->QAQCHECK.allocate(1, 4, 1, nr, 0.0);
}

// Sums the inflows, adds the old storage and subtracts the new. With a step of 10, volumes going
// from 100 to 120 give 10 and 12, so a net inflow of 2 yields a zero residual. The call also
// refreshes flow terms in the reaches.
double SSWR_RCHGRP_RESIDUAL(int IRG, const plat::Array1<double>& STG) {
  TRCHGRP& g = SWR->RCHGRP(IRG);
  const double dt = SWR->DSWRDT;
  double sold = 0.0;
  if ((SWR->ISWRSS == 0 || SWR->ISWRSS == 2) && dt > 0.0) {
    // A transient step takes the old stage from the column before NUMTIME, for example 4 when
    // NUMTIME is 5. Mode 2 measures storage from column 0 instead.
    const int col = SWR->ISWRSS == 0 ? std::max(SWR->NUMTIME - 1, 0) : 0;
    sold = swr_group_volume(g, SWR->RCHGRPSTG(IRG, col)) / dt;
  }
  double F = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) F += swr_reach_inflows(g.REACH(k));
  double rain = 0.0, evap = 0.0, qaq = 0.0, qconn = 0.0, qbc = 0.0;
  if (!g.INACTIVE) {
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const int ir = g.REACH(k);
      const TREACH& r = SWR->REACH(ir);
      // Reaches with a zero boundary flag get no rain or evaporation here, yet the aquifer
      // exchange loop below still visits them.
      if (r.ISWRBND == 0) continue;
      swr_reach_rain(ir);
      rain += r.QTERMS.RAIN;
      evap += swr_reach_evap(ir, STG(IRG) + r.STGOFFSET);
    }
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const int ir = g.REACH(k);
      qaq += swr_reach_qaq(ir, STG(IRG) + SWR->REACH(ir).STGOFFSET);
    }
    qconn = swr_group_connections(IRG, STG);
    if (g.NGSTRUCT > 0) {
      for (int k = 1; k <= g.NRGREACH; ++k) {
        const int ir = g.REACH(k);
        swr_reach_boundary_structures(ir, STG);
        qbc += SWR->REACH(ir).QTERMS.QBCFLOW;
      }
    }
  }
  double E = 0.0;
  if (g.CONSTANT && !g.INACTIVE) {
    // For an active constant-stage group E takes up whatever the other terms leave over. The group
    // has no storage change, and its residual is returned as exactly zero.
    E = -(F + rain + evap + qaq + qconn + qbc);
    for (int k = 1; k <= g.NRGREACH; ++k) swr_reach_constant_closure(g.REACH(k));
  }
  double snew = 0.0;
  if ((SWR->ISWRSS == 0 || SWR->ISWRSS == 2) && dt > 0.0) snew = swr_group_volume(g, STG(IRG)) / dt;
  if (g.CONSTANT) snew = sold;
  if (g.CONSTANT && !g.INACTIVE) return 0.0;
  return (F + sold + rain + evap + qaq + qconn + qbc + E - snew) * SWR->CONVFLOWVOL;
}

void SSWR_RESIDUALS(const plat::Array1<double>& X, plat::Array1<double>& R) {
  for (int g = 1; g <= SWR->NRCHGRP; ++g) R(g) = 0.0;
  for (int g = 1; g <= SWR->NRCHGRP; ++g) R(g) = SSWR_RCHGRP_RESIDUAL(g, X);
}

// Adds up only what enters: QEXTFLOW -3, QLATFLOW 2 and RAIN 1 give 3. It reads the terms left in
// the reaches by the last residual evaluation, so one must come first.
double SSWR_RCHGRP_INFLOW(int IRG) {
  const TRCHGRP& g = SWR->RCHGRP(IRG);
  if (g.INACTIVE) return 0.0;
  double q = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const TREACH& r = SWR->REACH(g.REACH(k));
    if (r.ISWRBND <= 0) continue;
    const TQTERMS& t = r.QTERMS;
    q += std::max(0.0, t.QPFLOW) + std::max(0.0, t.QLATFLOW) + std::max(0.0, t.QUZFLOW) + std::max(0.0, t.QEXTFLOW) +
         t.RAIN + std::max(0.0, t.QAQFLOW) + std::max(0.0, t.QNFLOW);
  }
  return q;
}

// Each iteration builds a Jacobian by differences, solves for new stages and possibly shortens the
// step. NINNERTOT is added to and not reset here, while NITER restarts at 0. Without solved groups
// it returns at once as converged.
void SSWR_NEWTON_SOLVE(int& NITER, int& NINNERTOT, plat::Array1<double>& STG, bool& NONCONV) {
  NONCONV = false;
  NITER = 0;
  const int n = SWR->NSOLRG, ng = SWR->NRCHGRP;
  if (n < 1) return;
  TJAC& J = SWR->JAC;
  TSOLVEWORK& w = SWR->WORK;
  SWR->DAMPING = SWR->ISWRSS > 0 ? std::abs(SWR->DAMPSS) : SWR->DAMPTR;
  if (SWR->IQM2D == 1) swr_explicit_slopes(STG);
  SSWR_RESIDUALS(STG, w.RESALL);
  for (int i = 1; i <= n; ++i) {
    w.RESSOL(i) = w.RESALL(J.IROWRG(i));
    w.XSOL(i) = STG(J.IROWRG(i));
  }
  if (SWR->INEXCTZKR > 0) {
    double rmax = 0.0;
    for (int i = 1; i <= n; ++i) rmax = std::max(rmax, std::abs(w.RESSOL(i)));
    // With the inexact option, starting residuals below a hundredth of the tolerance end the solve
    // with no iteration and the stages untouched.
    if (rmax < 0.01 * SWR->TOLR) return;
  }
  for (int g = 1; g <= ng; ++g) w.STGSAVE(g) = STG(g);
  for (int i = 1; i <= n; ++i) {
    w.XSOLSAVE(i) = w.XSOL(i);
    w.RESSAVE(i) = w.RESSOL(i);
  }
  SWR->FORCING = SWR->INEXCTZKR > 0 ? 0.5 : 0.0;
  double Lprev = norm2(w.RESSOL, n);
  if (SWR->NOUTER < 1) {
    NONCONV = true;
    return;
  }
  const double pert = 1.4901161193847656e-8;
  for (int k = 1;; ++k) {
    NITER = k;
    int inner = 0;
    if (k > 1 && SWR->IQM2D == 1) {
      swr_explicit_slopes(STG);
      // The differences below subtract RESALL, so it must be based on the same slopes as the
      // perturbed residuals.
      SSWR_RESIDUALS(STG, w.RESALL);
    }
    // Finite-difference Jacobian, one column at a time, one residual per stored entry.
    for (int g = 1; g <= ng; ++g) {
      w.STGABS(g) = 0.0;
      w.STGBASE(g) = STG(g);
    }
    for (int p = 1; p <= J.NNZ; ++p) J.AMAT(p) = 0.0;
    for (int i = 1; i <= n; ++i) w.STGABS(J.IROWRG(i)) = w.XSOL(i);
    for (int g = 1; g <= ng; ++g) {
      // The shift is relative but never below pert: a stage of 100 moves by about 1.5e-6, a stage
      // of 0 by 1.5e-8.
      w.DSTGPERT(g) = std::max(std::abs(w.STGABS(g)) * pert, pert);
      w.STGPERT(g) = w.STGBASE(g) + w.DSTGPERT(g);
    }
    for (int c = 1; c <= n; ++c) {
      const int gc = J.IROWRG(c);
      STG(gc) = w.STGPERT(gc);
      // Row c also serves as the list of rows that depend on column c, which requires a pattern
      // that is symmetric, though the values need not be.
      for (int pc = J.IA(c); pc < J.IA(c + 1); ++pc) {
        const int r = J.JA(pc);
        const int gr = J.IROWRG(r);
        double v = (SSWR_RCHGRP_RESIDUAL(gr, STG) - w.RESALL(gr)) / w.DSTGPERT(gc);
        if (std::isnan(v)) v = 0.0;
        for (int p = J.IA(r); p < J.IA(r + 1); ++p)
          if (J.JA(p) == c) {
            J.AMAT(p) = v;
            break;
          }
      }
      // The stage is put back before the next column, so each difference comes from a single
      // shifted stage.
      STG(gc) = w.STGBASE(gc);
    }
    for (int i = 1; i <= n; ++i)
      if (J.AMAT(J.IA(i)) == 0.0) {
        J.AMAT(J.IA(i)) = 1.0;
        w.RESSOL(i) += 1.0;
      }
    // This form solves for the stages themselves, the other for their change. With a single
    // coefficient 2, stage 5 and residual 1, it gives 2x = 9 and x = 4.5; the other gives a change
    // of -0.5.
    if (SWR->ISTAGETRANS != 0) {
      for (int i = 1; i <= n; ++i) {
        double s = 0.0;
        for (int p = J.IA(i); p < J.IA(i + 1); ++p) s += J.AMAT(p) * w.XSOL(J.JA(p));
        w.AXSTG(i) = s;
        w.RHS(i) = s - w.RESSOL(i);
        w.X(i) = w.X0(i) = w.XSOL(i);
      }
    } else {
      for (int i = 1; i <= n; ++i) {
        w.RHS(i) = -w.RESSOL(i);
        w.X(i) = w.X0(i) = 0.0;
      }
    }
    const int flag = linear_solve(inner);
    NINNERTOT += inner;
    bool bad = flag < 0;
    for (int i = 1; i <= n && !bad; ++i) bad = !std::isfinite(w.X(i));
    if (bad) {
      // A singular or failed linear solve gives no usable step: the attempt ends unconverged at
      // the stages of the start of this iteration.
      for (int g = 1; g <= ng; ++g) STG(g) = w.STGSAVE(g);
      // Brings the residuals and the reach flow terms back in line with the restored stages.
      SSWR_RESIDUALS(STG, w.RESALL);
      NONCONV = true;
      return;
    }
    for (int i = 1; i <= n; ++i) {
      w.XSOL(i) = SWR->ISTAGETRANS != 0 ? w.X(i) : w.XSOL(i) + w.X(i);
      STG(J.IROWRG(i)) = w.XSOL(i);
    }
    double Lnew = residual_norm(STG, w.RESALL, w.RESSOL);
    // The step is searched only in transient mode and only when the full step made the norm worse.
    if (SWR->IBT > 1 && Lnew > Lprev && SWR->ISWRSS == 0) {
      Lnew = line_search(k, Lnew, STG);
      for (int i = 1; i <= n; ++i) w.XSOL(i) = STG(J.IROWRG(i));
    }
    double rmax = 0.0, dmax = 0.0;
    for (int i = 1; i <= n; ++i) {
      rmax = std::max(rmax, std::abs(w.RESSOL(i)));
      dmax = std::max(dmax, std::abs(w.RESSOL(i) - w.RESSAVE(i)));
    }
    // Both the residuals and their change since the last iteration must be below the tolerance.
    // The first iteration never ends the solve here.
    if (rmax < SWR->TOLR && dmax < SWR->TOLR && k > 1) return;
    for (int g = 1; g <= ng; ++g) w.STGSAVE(g) = STG(g);
    for (int i = 1; i <= n; ++i) {
      w.XSOLSAVE(i) = w.XSOL(i);
      w.RESSAVE(i) = w.RESSOL(i);
    }
    Lprev = Lnew;
    if (k + 1 > SWR->NOUTER) {
      NONCONV = true;
      return;
    }
  }
}

std::string SSWR_FMT_REAL(float x) {
  const float a = std::abs(x);
  // Zero also takes the exponent form, since it is below 0.01.
  if (a > 999999.0f || a < 0.01f) return plat::sfmt("(1PE10.3)", x);
  // A negative value at the top of the fixed range does not fit ten characters.
  const std::string f = plat::sfmt("(F10.3)", x);
  // -123456.789 needs eleven characters, so the fixed form comes back as asterisks and the
  // exponent form replaces it.
  return f.find('*') == std::string::npos ? f : plat::sfmt("(1PE10.3)", x);
}
