// Surface-water routing and the aquifer: the exchange of all routing steps entered into the
// groundwater equations of an outer iteration, the Newton correction, groundwater
// evapotranspiration beneath cell-geometry reaches, and the check that holds the outer
// iterations until both sides see the same exchange.
#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {
constexpr double EPS = 2.220446049250313e-16;

bool coupled(const TREACH& r) { return r.ISWRBND != 0 && r.IAQCONN >= 1 && r.LAYACT <= gb::NLAY; }

double weight(int j) { return static_cast<double>(SWR->SWRSTEP(j).SWRDT) / static_cast<double>(gb::DELT); }
}  // namespace

void swr_coupling_terms() {
  const int nlay = gb::NLAY;
  // Exchange of every routing step, weighted by its share of the groundwater step.
  for (int ir = 1; ir <= SWR->NREACHES; ++ir) {
    TREACH& r = SWR->REACH(ir);
    if (!coupled(r)) continue;
    const int jc = r.JRCHCOL, ic = r.IRCHROW;
    for (int j = 1; j <= SWR->NUMTIME; ++j) {
      SWR->ISWRDT = j;
      const double s = SWR->RCHSTG(ir, j);
      swr_reach_qaq(ir, s);
      const double wj = weight(j), th = SWR->SWRSTEP(j).DTFRAC;
      for (int k = r.LAYSTR; k <= r.LAYEND; ++k) {
        const int kk = std::max(k, r.LAYACT);
        if (kk > nlay) {
          plat::write_line(plat::CONSOLE, " " + std::to_string(jc) + " " + std::to_string(ic) + " " + std::to_string(k) +
                                              " " + std::to_string(kk));
          USTOPMSG(" ");
        }
        const double h = th * gb::HNEW(jc, ic, kk) + (1.0 - th) * gb::HPREV(jc, ic, kk);
        const TQAQTERMS& t = r.QAQTERMS(k);
        if (kk > k || h < swr_reach_bottom(r)) {
          gb::RHSIDE(jc, ic, kk) -= wj * t.QAQFLOW;
        } else {
          gb::HCOEF(jc, ic, kk) -= wj * t.CONDUCT;
          gb::RHSIDE(jc, ic, kk) -= t.CONDUCT * (wj * s);
        }
      }
      if (SWR->INEWTONCORR == -1) {
        SWR->INEWTONPASS = 1;
        swr_reach_qaq(ir, s);
        SWR->INEWTONPASS = 2;
        swr_reach_qaq(ir, s);
      }
    }
  }
  // Newton correction: the derivative of the exchange with the cell head.
  if (SWR->INEWTONCORR != 0) {
    for (int ir = 1; ir <= SWR->NREACHES; ++ir) {
      TREACH& r = SWR->REACH(ir);
      if (!coupled(r) || !r.QAQZKR.allocated()) continue;
      const int jc = r.JRCHCOL, ic = r.IRCHROW;
      for (int k = r.LAYSTR; k <= r.LAYEND; ++k) {
        const int kk = std::max(k, r.LAYACT);
        const double H1 = gb::HNEW(jc, ic, kk), H0 = gb::HPREV(jc, ic, kk);
        // D: the unperturbed less the perturbed exchange into the aquifer over the head step,
        // that is minus the part of d(exchange)/d(head) that the plain term -C leaves out (the
        // conductance and, with the implicit correction, the stage responding to the head).
        double D = 0.0;
        for (int j = 1; j <= SWR->NUMTIME; ++j) {
          const double th = SWR->SWRSTEP(j).DTFRAC;
          const double h = th * H1 + (1.0 - th) * H0;
          const TQAQZKR& z = r.QAQZKR(j, k);
          const double Q1 = z.F1 - z.C1 * h, Q2 = z.F2 - z.C2 * h;
          D += weight(j) * (Q2 - Q1) / SWR->CONDTOL;
        }
        // A flow into the cell enters HCOF with its derivative, so the derivative -D goes on the
        // diagonal (adding +D would turn the slope the wrong way and can leave the diagonal
        // positive). It changes the linearisation only, never the equation being solved: the
        // same amount times the current head goes on the right-hand side, so the cell's balance
        // at the current head is the same and the converged heads do not move. The Newton
        // solver builds its matrix and residual from HCOF and RHS, so the correction reaches its
        // diagonal this way; cells outside its system take none.
        bool apply = true;
        if (SWR->IUNITZKR != 0) {
          namespace zk = zkr_solver_block;
          apply = (zk::IACTNUM.allocated() ? zk::IACTNUM(jc, ic, kk) : 0) >= 1;
        }
        if (apply) {
          gb::HCOEF(jc, ic, kk) -= D;
          gb::RHSIDE(jc, ic, kk) -= D * H1;
        }
      }
    }
  }
  // Groundwater evapotranspiration beneath cell-geometry reaches: the evaporation the surface
  // water could not supply (G <= 0) is taken from the water table, fully at or above the bed and
  // falling linearly to nothing at the extinction depth below it.
  for (int ir = 1; ir <= SWR->NREACHES; ++ir) {
    TREACH& r = SWR->REACH(ir);
    if (r.IGEOTYPE != 5) continue;
    r.GWETRATE = 0.0;
    // An inactive reach evaporates nothing in this step; the shortfall it keeps is an old one.
    if (r.EVAP == 0.0 || r.ISWRBND == 0) continue;
    double G = 0.0;
    for (int j = 1; j <= SWR->NUMTIME; ++j) {
      SWR->ISWRDT = j;
      swr_reach_evap(ir, SWR->RCHSTG(ir, j));
      G += weight(j) * r.EVAPDEF;
    }
    if (std::abs(G) < EPS || r.GETEXTD < 0.0) continue;
    r.GWETRATE = G;
    const int jc = r.JRCHCOL, ic = r.IRCHROW;
    int kw = 0;
    for (int k = 1; k <= nlay; ++k)
      if (std::abs(gb::HNEW(jc, ic, k) - static_cast<double>(gb::HDRYVAL)) >= EPS) {
        kw = k;
        break;
      }
    if (kw == 0 || gb::IBOUND(jc, ic, kw) < 1) continue;
    const double z = r.GBELEV, x = r.GETEXTD, h = gb::HNEW(jc, ic, kw);
    // The outflow Q = G (head at or above the bed) or G·(h − (z − x))/x enters as Q = a·h + b:
    // HCOF + a and RHS − b.
    if (h >= z) {
      gb::RHSIDE(jc, ic, kw) -= G;
    } else if (x > 0.0 && h >= z - x) {
      gb::RHSIDE(jc, ic, kw) -= G - z * G / x;
      gb::HCOEF(jc, ic, kw) += G / x;
    }
  }
}

void swr_convergence_check(int KITER, int& ICNVG, int MXITER) {
  if (SWR->ISURFONLY > 0) {
    ICNVG = 1;
    return;
  }
  if (SWR->ISWRSS >= 1) {
    double dv = 0.0;
    for (int g = 1; g <= SWR->NRCHGRP; ++g) {
      const TRCHGRP& grp = SWR->RCHGRP(g);
      dv = std::max(dv, std::abs(swr_group_volume(grp, grp.STAGE) - swr_group_volume(grp, SWR->RCHGRPSTG(g, 0))));
    }
    for (int r = 1; r <= SWR->NREACHES; ++r) SWR->RCHSTG(r, 0) = SWR->REACH(r).STAGE;
    for (int g = 1; g <= SWR->NRCHGRP; ++g) SWR->RCHGRPSTG(g, 0) = SWR->RCHGRP(g).STAGE;
    if ((dv > SWR->TOLR && KITER < MXITER) || KITER == 1) {
      ICNVG = 0;
      return;
    }
  } else if (SWR->TOLA < 0.0 && SWR->INCCONT == 0) {
    return;
  }
  if (SWR->TOLA > 0.0) {
    swr_size_work();
    for (int r = 1; r <= SWR->NREACHES; ++r)
      for (int q = 1; q <= 4; ++q) SWR->QAQCHECK(q, r) = 0.0;
    double R = 0.0;
    for (int ir = 1; ir <= SWR->NREACHES; ++ir) {
      TREACH& r = SWR->REACH(ir);
      if (r.ISWRBND == 0 || r.IAQCONN <= 0) continue;
      double S = 0.0;
      const int pass = SWR->INEWTONPASS;
      SWR->INEWTONPASS = 2;
      for (int j = 1; j <= SWR->NUMTIME; ++j) {
        SWR->ISWRDT = j;
        swr_reach_qaq(ir, SWR->RCHSTG(ir, j));
        double sum = 0.0;
        for (int k = r.LAYSTR; k <= r.LAYEND; ++k) sum += r.QAQTERMS(k).QAQFLOW;
        S += weight(j) * sum;
      }
      SWR->INEWTONPASS = pass;
      const double G = SSWR_GW_QAQFLOW(ir);
      if (S > 0.0) SWR->QAQCHECK(1, ir) = S;
      else SWR->QAQCHECK(2, ir) = std::abs(S);
      if (G > 0.0) SWR->QAQCHECK(3, ir) = G;
      else SWR->QAQCHECK(4, ir) = std::abs(G);
      if (std::abs(G) > 0.0) R = std::max(R, std::abs(std::abs(S) - std::abs(G)) / std::abs(G));
    }
    if (KITER == 1) {
      // The first outer iteration is never accepted while the flow test is on, not even by the
      // option that carries on after the last allowed iteration.
      ICNVG = 0;
      return;
    }
    if (ICNVG == 1 && R > SWR->TOLA) {
      ICNVG = 0;
      SWR->ISWRCNVG = 0;
    }
  }
  if (SWR->INCCONT != 0 && KITER == MXITER && ICNVG == 0) {
    plat::wfmt(swr_listing_unit(), "(1X,A,/,1X,A,/,/)", "*** KARSTEL CONVERGENCE FAILURE ***",
               "***      CONTINUING ANYWAY      ***");
    ICNVG = 1;
  }
}
