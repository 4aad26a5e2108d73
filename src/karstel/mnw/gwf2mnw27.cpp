// Multi-node well package, version 2: cell-to-well conductances, the well-head solution with head
// limits, flow cut-off and pump capacity, the terms of the cell equations and the budget. Node and
// well rates are flows into the aquifer (negative for pumping).
#include "karstel/mnw/gwf2mnw27.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/mnw/mnw2_internal.h"
#include "karstel/solvers/classic_solvers.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using namespace mnw2_well_data;
using namespace mnw2_internal;

namespace {

// Single-precision constants compared against double values, widened as the model computes them.
constexpr double SP_0P99 = static_cast<double>(0.99f);
constexpr double SP_1E30 = static_cast<double>(1.0e30f);

void write_reset_warning(int w, int n) {
  plat::wlist(iout(), "***WARNING*** CWC<0 reset to CWC=0");
  plat::wlist(iout(), "In Well ", WELLID(w), " Node ", n);
}

}  // namespace

// ---- Conductance ----

double MNW2_PIECE_CWC(int LOSSTYPE, double Tx, double Ty, double DX, double DY, double Rw, double Rskin,
                      double Kskin, double& B, double C, double P, double b, double Qn, std::string_view WELLID_,
                      double& SKIN_OUT, int, int J, int I, int K, int IUPW) {
  double cwc = 0.0;
  if (Rw < 1.0e-25 || Tx < 1.0e-25 || Ty < 1.0e-25) {
    cwc = std::sqrt(std::max(Tx, 0.0) * std::max(Ty, 0.0));
  } else {
    const double a = std::pow(Ty / Tx, 0.25), c = std::pow(Tx / Ty, 0.25);
    const double ratio = 0.28 * std::sqrt((DX * a) * (DX * a) + (DY * c) * (DY * c)) / (a + c) / Rw;
    // An effective radius no larger than the well radius leaves no resistance to form.
    if (ratio <= 1.0) {
      plat::wlist(iout(), "     Ro/Rw =  ", ratio, "***WARNING*** Ro/Rw < 1, CWC set = 0.0 for well ",
                  plat::Chr<20>(WELLID_));
      return 0.0;
    }
    const double tw = 6.283185307179586 * std::sqrt(Tx * Ty);
    double A = 0.0;
    switch (LOSSTYPE) {
      case SKIN:
        if (Kskin * b > 0.0 && Rw > 0.0) {
          const double s = (std::sqrt(Tx * Ty) / (Kskin * b) - 1.0) * std::log(Rskin / Rw);
          SKIN_OUT = s;
          B = s / tw;
        } else {
          B = 0.0;
        }
        break;
      case GENERAL:
        // The nonlinear loss vanishes with the rate (and is never an infinite power of 0).
        A = (C != 0.0 && Qn != 0.0) ? C * std::pow(std::fabs(Qn), P - 1.0) : 0.0;
        break;
      case NONE: break;
      default: B = 0.0; break;
    }
    const double resist = A + std::log(ratio) / tw + B;
    cwc = resist > 0.0 && std::isfinite(resist) ? 1.0 / resist : 0.0;
  }
  if (IUPW > 0 && gb::LAYTRANHD(K) > 0) {
    const double t = std::max(0.0, gb::HNEW(J, I, K) - cell_bot(J, I, K));
    double f = 1.0;
    if (t - 1.0e-5 > -1.0e-14)
      f = 1.0;
    else if (t <= 0.0)
      f = 0.0;
    else
      f = 199999.99999999997 * t - 9999999999.999998 * t * t;
    cwc *= f;
  }
  return cwc;
}

void MNW2_COMPUTE_CWC(int IGRID, int KSTP, int KPER, int KITER, int IFORM, int IUPW) {
  MNW2_LOAD_POINTERS(IGRID);
  if (NACTIVE < 1) return;
  const int io = iout();
  bool table = false;
  if (KITER == 1 && (gb::ISTEADY(KPER) == 0 || KSTP == 1))
    table = (KPER == 1 && MNWPRNT != 0) || (KPER > 1 && MNWPRNT >= 2);
  if (table) {
    UWRITELIST(io);
    plat::wfmt(io, "(120A)", "MNW2 Well Conductance and Screen (Open Interval) Data");
    plat::wfmt(io, "(120A)",
               "                              M O D E L  L A Y E R     W E L L  S C R E E N   Penetration    SKIN  "
               "     CALCULATED");
    plat::wfmt(io, "(120A)",
               "WELLID        Node    CWC*    top_elev   bott.elev     top_elev   bott.elev    fraction     COEFF.   "
               "       B");
  }
  for (int w = 1; w <= MNWMAX; ++w) {
    if (WELLVAR(1, w) != 1.0) continue;
    const int loss = ival(WELLVAR(3, w));
    const int nnodes = ival(WELLVAR(2, w));
    const int first = ival(WELLVAR(4, w));
    const int last = first + std::abs(nnodes) - 1;
    const int ppflag = ival(WELLVAR(19, w));
    if (WELLVAR(21, w) == 1.0 && nnodes > 0) {
      // A well whose nodes leave the column of its first node follows the line through them.
      MNW2_NONVERTICAL_CWC(IGRID, loss, nnodes, first, last, w, KSTP, KPER, table ? 1 : 0, 1.0, IUPW);
      continue;
    }
    for (int n = first; n <= last; ++n) {
      const int p = n - first + 1;
      const int k = ival(NODEVAR(1, n)), i = ival(NODEVAR(2, n)), j = ival(NODEVAR(3, n));
      const bool recompute = ((gb::LAYTRANHD(k) != 0 || KITER <= 1) && gb::IBOUND(j, i, k) > 0) ||
                             (loss == GENERAL && NODEVAR(9, n) > 0.0);
      double top = cell_top(j, i, k);
      if (gb::LAYTRANHD(k) != 0) top = std::min(top, gb::HNEW(j, i, k));
      const double bot = cell_bot(j, i, k);
      const double b = top - bot;
      double f = 1.0, skin = 0.0, Bout = NODEVAR(8, n);
      double cwc = NODEVAR(14, n);
      double screen_top = top, screen_bot = bot;
      if (recompute) {
        // Geometry of the node's last interval, for the partial-penetration screen.
        double pp_rw = NODEVAR(5, n), pp_len = 0.0, last_zt = top, last_zb = bot;
        const double qn = NODEVAR(4, n);
        if (loss == SPECIFYCWC && nnodes > 0) {
          cwc = NODEVAR(11, n);
        } else if (nnodes > 0) {
          cwc = MNW2_PIECE_CWC(loss, NODEVAR(16, n), NODEVAR(17, n), gb::DELR(j), gb::DELC(i), NODEVAR(5, n),
                               NODEVAR(6, n), NODEVAR(7, n), Bout, NODEVAR(9, n), NODEVAR(10, n), b, qn, WELLID(w).view(),
                               skin, w, j, i, k, IUPW);
          if (cwc < 0.0) {
            write_reset_warning(w, n);
            cwc = 0.0;
          }
          f = ppflag > 0 ? NODEVAR(19, n) : 1.0;
        } else {
          double L = 0.0, S = 0.0, sspec = 0.0;
          for (int c = ival(NODEVAR(12, n)); c <= ival(NODEVAR(13, n)); ++c) {
            const double zt = std::min(SCREENVAR(1, c), top), zb = std::max(SCREENVAR(2, c), bot);
            const double len = zt > zb ? zt - zb : 0.0;
            L += len;
            if (len > 0.0) pp_rw = SCREENVAR(5, c);
            last_zt = zt;
            last_zb = zb;
            if (loss == SPECIFYCWC) {
              if (L > 0.0) sspec += len / L * SCREENVAR(11, c);
            } else {
              const double wt = b > 0.0 ? std::min(1.0, len / b) : 0.0;
              if (wt > 0.0) {
                double bi = SCREENVAR(8, c);
                S += wt * MNW2_PIECE_CWC(loss, NODEVAR(16, n), NODEVAR(17, n), gb::DELR(j), gb::DELC(i),
                                         SCREENVAR(5, c), SCREENVAR(6, c), SCREENVAR(7, c), bi, SCREENVAR(9, c),
                                         SCREENVAR(10, c), b, qn, WELLID(w).view(), skin, w, j, i, k, IUPW);
                Bout = bi;
                if (S < 0.0) {
                  write_reset_warning(w, n);
                  S = 0.0;
                }
              }
            }
          }
          cwc = loss == SPECIFYCWC ? sspec : S;
          if (ppflag <= 0 || loss == SPECIFYCWC) {
            f = 1.0;
          } else {
            f = b > 0.0 ? L / b : 1.0;
            if (f > SP_0P99 && f < 1.0) {
              if (MNWPRNT > 1 && KITER == 1) {
                plat::wlist(io, "Penetration fraction > 0.99 for node ", p, " of well ", WELLID(w));
                plat::wlist(io, "Value reset to 1.0 for this well");
              }
              f = 1.0;
            }
          }
          pp_len = L;
        }
        if (ppflag > 0 && f < 1.0 && !(loss == SPECIFYCWC && nnodes > 0)) {
          double dpp = 0.0;
          if (gb::ISTEADY(KPER) != 0 && KITER > 1) {
            dpp = NODEVAR(18, n);
            screen_top = NODEVAR(20, n);
            screen_bot = NODEVAR(21, n);
          } else {
            int status = 0;
            const bool several = ival(NODEVAR(13, n)) > ival(NODEVAR(12, n));
            dpp = MNW2_PP_HEADLOSS(n, top, bot, f, pp_rw, nnodes <= 0, pp_len, last_zt, last_zb, several,
                                   gb::LAYTRANHD(k), screen_top, screen_bot, status);
            if (status == 0 && IFORM == 1 && qn != 0.0) {
              if (f >= static_cast<double>(0.2f)) {
                dpp = 0.0;
                if (MNWPRNT >= 2)
                  plat::wlist(io, "Partial penetration solution did not converge; penetration fraction > 0.2,      "
                                  "assume full  penetration for node ", p, " of well ", WELLID(w));
              } else {
                cwc = 0.0;
                if (MNWPRNT >= 2)
                  plat::wlist(io, "Partial penetration solution did not converge; penetration fraction < 0.2,      "
                                  "resetting CWC= 0.0 for node ", p, " of well ", WELLID(w));
              }
            }
            NODEVAR(18, n) = dpp;
          }
          // A screen shorter than the cell passes a proportionally smaller conductance.
          if (nnodes > 0) cwc = b != 0.0 ? cwc * (screen_top - screen_bot) / b : 0.0;
          // The extra loss acts in series with the conductance when it has the sign of the flow.
          if (((IFORM == 1 && qn < 0.0 && dpp > 0.0) || (qn > 0.0 && dpp < 0.0)) && cwc > 0.0)
            cwc = 1.0 / (1.0 / cwc + dpp / (-qn));
          else if (IFORM == 1 && qn != 0.0 && dpp > 0.0)
            plat::wlist(io, "***WARNING***  Partial penetration term (dpp) set to 0.0 due to misalignment of dhp= ",
                        dpp, " and Q=", qn);
        }
        NODEVAR(14, n) = cwc;
      }
      if (table) {
        const std::string_view label = NODEVAR(12, n) != NODEVAR(13, n) ? "COMPOSITE" : "         ";
        if (loss == SKIN)
          plat::wfmt(io, "(A15,I3,1P,7G12.5,1P,G12.4,9A)", WELLID(w).view().substr(0, 15), p, cwc, top, bot,
                     screen_top, screen_bot, f, skin, Bout, label);
        else
          plat::wfmt(io, "(A15,I3,1P,6G12.5,12A,12A,9A)", WELLID(w).view().substr(0, 15), p, cwc, top, bot,
                     screen_top, screen_bot,
                     f, "     N/A    ", "     N/A    ", label);
      }
    }
  }
  if (table) {
    plat::wfmt(io, "(120A)", "* Cell-to-well conductance values (CWC) may change during the course of a stress period");
    UWRITELIST(io);
  }
}

// ---- Time step ----

void MNW2_ADVANCE(int KSTP, int KPER, int IUPW, int IGRID) {
  MNW2_LOAD_POINTERS(IGRID);
  if (NACTIVE < 1) return;
  MNW2_COMPUTE_CWC(IGRID, KSTP, KPER, 0, 0, IUPW);
  const int io = iout();
  for (int w = 1; w <= MNWMAX; ++w) {
    if (WELLVAR(1, w) != 1.0) continue;
    if (WELLVAR(20, w) != 0.0 || WELLVAR(27, w) > 0.0) {
      WELLVAR(20, w) = 0.0;
      WELLVAR(27, w) = 0.0;
    } else {
      WELLVAR(18, w) = WELLVAR(5, w);
    }
    const double qdes = WELLVAR(5, w), hlim = WELLVAR(7, w);
    const bool limited = WELLVAR(6, w) != 0.0;
    double fmin = 0.0, fmax = 0.0;
    if (limited && WELLVAR(8, w) != 0.0) {
      fmin = WELLVAR(9, w);
      fmax = WELLVAR(10, w);
      if (WELLVAR(8, w) > 0.0) {
        if (qdes != 0.0) {
          fmin = std::fabs(fmin / qdes);
          fmax = std::fabs(fmax / qdes);
        } else {
          fmin = fmax = 0.0;
        }
      }
    }
    const int first = ival(WELLVAR(4, w));
    const int nn = std::abs(ival(WELLVAR(2, w)));
    double qpot = 0.0;
    bool small_rate = false;
    if (nn >= 2) {
      double sq = 0.0, sc = 0.0, sch = 0.0;
      for (int n = first; n < first + nn; ++n) {
        const int k = ival(NODEVAR(1, n)), i = ival(NODEVAR(2, n)), j = ival(NODEVAR(3, n));
        if (gb::IBOUND(j, i, k) == 0) {
          sq = 0.0;
          continue;
        }
        sq += NODEVAR(4, n);
        sc += NODEVAR(14, n);
        sch += NODEVAR(14, n) * gb::HNEW(j, i, k);
        if (gb::IBOUND(j, i, k) < 0) {
          plat::wlist(io, "***WARNING*** Specified-head condition should not exist in same cell as a multi-node well");
          plat::wfmt(io, "(TR14,'Condition found for node ',I3,' in well ',A20,' at Lay-Row-Col Index = ',3I5,/)",
                     n - first + 1, WELLID(w), k, i, j);
        }
      }
      if (limited) qpot = sc * hlim - sch;
      if (sc < 0.0) plat::wlist(io, "***WARNING*** CWC<0 in Well ", WELLID(w));
      small_rate = HCLOSEMNW * std::fabs(qdes) > std::fabs(sq);
    } else {
      const int n = first;
      const int k = ival(NODEVAR(1, n)), i = ival(NODEVAR(2, n)), j = ival(NODEVAR(3, n));
      if (NODEVAR(14, n) < 0.0) {
        write_reset_warning(w, n);
        NODEVAR(14, n) = 0.0;
      }
      if (limited) qpot = NODEVAR(14, n) * (hlim - gb::HNEW(j, i, k));
      if (gb::IBOUND(j, i, k) < 0) {
        plat::wlist(io, "***WARNING*** Specified-head condition should not exist in same cell as a multi-node well");
        plat::wfmt(io, "(TR14,'Condition found for single-node MNW2 well ',A20,' at Lay-Row-Col Index = ',3I5,/)",
                   WELLID(w), k, i, j);
      }
      small_rate = HCLOSEMNW > std::fabs(qdes);
    }
    if (!limited) continue;
    double t = std::fabs(qdes) > HCLOSEMNW ? qpot / qdes : 1.0;
    if (t > 0.9999) {
      qpot = qdes;
      t = 1.0;
    }
    if (fmin > t) {
      WELLVAR(30, w) = 0.0;
      NODEVAR(4, first) = 0.0;
    } else if (t > fmax && small_rate) {
      WELLVAR(30, w) = qpot;
      NODEVAR(4, first) = qpot;
    }
    if (WELLVAR(8, w) == 0.0 && t > 0.0) {
      WELLVAR(30, w) = qpot;
      NODEVAR(4, first) = qpot;
    }
  }
}

// ---- Formulation ----

double MNW2_CAPACITY_LOOKUP(int w) {
  const int n = ival(WELLVAR(22, w)) + 2;
  const double lift = WELLVAR(23, w) - WELLVAR(17, w);
  enum { NOT_FOUND, EXACT, BRACKET } found = NOT_FOUND;
  double q = 0.0;
  int br = 0;
  if (lift > CapTable(w, 1, 1)) {
    q = CapTable(w, 1, 2);
    found = EXACT;
  }
  if (lift < CapTable(w, n, 1)) {
    q = CapTable(w, n, 2);
  } else {
    if (found == NOT_FOUND) {
      for (int i = 1; i <= n; ++i) {
        if (lift == CapTable(w, i, 1)) {
          q = CapTable(w, i, 2);
          found = EXACT;
        } else if (found == NOT_FOUND) {
          if (i >= n) break;
          if (lift > CapTable(w, i + 1, 1)) {
            br = i;
            found = BRACKET;
          }
        }
      }
    }
    if (found == BRACKET) {
      q = CapTable(w, br, 2) + (lift - CapTable(w, br, 1)) * (CapTable(w, br + 1, 2) - CapTable(w, br, 2)) /
                                   (CapTable(w, br + 1, 1) - CapTable(w, br, 1));
    } else if (found == NOT_FOUND) {
      plat::wlist(iout(), "***ERROR*** MNW2 Capacity table read error");
      USTOPMSG("MNW2 ERROR - CapTable");
    }
  }
  double qc = -q;
  const double capmult = WELLVAR(24, w);
  if (capmult > 0.0 && capmult < 1.0) qc *= capmult;
  return qc;
}

void MNW2_SOLVE_WELL_HEAD(int, int, int, int w, int KITER, int IUPW) {
  const int io = iout();
  const double qdes = WELLVAR(5, w), hlim = WELLVAR(7, w);
  const bool limited = WELLVAR(6, w) != 0.0;
  const double tol = HCLOSEMNW, tolq = tol * std::fabs(qdes);
  const int first = ival(WELLVAR(4, w));
  const int nn = std::abs(ival(WELLVAR(2, w)));
  const int last = first + nn - 1;
  const double hdry = gb::HDRYVAL;
  auto cell = [&](int n, int& k, int& i, int& j) {
    k = ival(NODEVAR(1, n));
    i = ival(NODEVAR(2, n));
    j = ival(NODEVAR(3, n));
  };
  if (KITER > 2 && limited) {
    double fmin = 0.0, fmax = 0.0;
    const double qcut = WELLVAR(8, w);
    if (qcut != 0.0) {
      fmin = WELLVAR(9, w);
      fmax = WELLVAR(10, w);
      if (qcut > 0.0 && qdes != 0.0) {
        fmin = std::fabs(fmin / qdes);
        fmax = std::fabs(fmax / qdes);
      }
    }
    double sc = 0.0, sch = 0.0, sq = 0.0;
    for (int n = first; n <= last; ++n) {
      int k, i, j;
      cell(n, k, i, j);
      if (gb::IBOUND(j, i, k) != 0) {
        sc += NODEVAR(14, n);
        sch += NODEVAR(14, n) * gb::HNEW(j, i, k);
        sq += NODEVAR(4, n);
      } else {
        sq = 0.0;
      }
    }
    double qpot = hlim * sc - sch;
    if (qcut != 0.0) {
      double t = std::fabs(qdes) > tol ? qpot / qdes : 1.0;
      if (t > 0.9999) {
        qpot = qdes;
        t = 1.0;
      }
      const double state = WELLVAR(20, w);
      if (fmin > t && state >= 0.0) {
        WELLVAR(30, w) = 0.0;
        WELLVAR(20, w) = -1.0;
      } else if (t > fmax && tolq > std::fabs(sq) && state <= 0.0) {
        WELLVAR(30, w) = qpot;
        WELLVAR(20, w) = 1.0;
      } else if (fmax > t && t > fmin) {
        WELLVAR(20, w) = 2.0;
      }
    }
  }
  double qw = 0.0;
  if (WELLVAR(20, w) == 0.0 && WELLVAR(27, w) == 0.0) {
    qw = std::fabs(WELLVAR(18, w) - qdes) > tolq ? WELLVAR(18, w) : qdes;
  } else {
    if (WELLVAR(27, w) != 0.0) {
      WELLVAR(18, w) = WELLVAR(29, w);
      if (WELLVAR(20, w) != 0.0) {
        if (std::fabs(WELLVAR(30, w)) > std::fabs(WELLVAR(29, w))) {
          WELLVAR(18, w) = WELLVAR(29, w);
          WELLVAR(27, w) = 2.0;
        } else {
          WELLVAR(18, w) = WELLVAR(30, w);
        }
      }
    } else {
      WELLVAR(18, w) = WELLVAR(30, w);
    }
    qw = WELLVAR(18, w);
  }
  const double s = std::fabs(qdes) > 1.0e-25 ? (qdes > 0.0 ? 1.0 : -1.0) : 0.0;
  auto beyond = [&](double hw) { return s * (hw - hlim) > 0.0; };
  int kl, il, jl;
  cell(last, kl, il, jl);
  const double hlast = gb::HNEW(jl, il, kl);
  double hw = 0.0;
  if (nn == 1) {
    int k, i, j;
    cell(first, k, i, j);
    const double h = gb::HNEW(j, i, k);
    double C = 0.0;
    if (gb::IBOUND(j, i, k) != 0) {
      C = NODEVAR(14, first);
    } else {
      NODEVAR(4, first) = 0.0;
      NODEVAR(14, first) = 0.0;
      NODEVAR(15, first) = hdry;
    }
    hw = C > 1.0e-25 ? (qw + C * h) / C : h;
    double qn = qw;
    if (limited && beyond(hw)) {
      qn = C * (hlim - h);
      hw = hlim;
      if (KITER > 2) {
        const double r = std::fabs(qdes) > tol ? qn / qdes : 1.0;
        if (r < 1.0e-5) {
          qn = 0.0;
          hw = h;
        }
      }
    }
    if (gb::IBOUND(j, i, k) != 0) {
      NODEVAR(4, first) = qn;
      NODEVAR(15, first) = hw;
    }
    WELLVAR(17, w) = hw;
    return;
  }
  double sc = 0.0, sch = 0.0;
  for (int n = first; n <= last; ++n) {
    int k, i, j;
    cell(n, k, i, j);
    NODEVAR(15, n) = 1.0e31;
    const double h = gb::HNEW(j, i, k);
    if (gb::IBOUND(j, i, k) == 0) {
      NODEVAR(4, n) = 0.0;
      NODEVAR(15, n) = hdry;
    } else if (h > cell_bot(j, i, k)) {
      sc += NODEVAR(14, n);
      sch += NODEVAR(14, n) * h;
    } else {
      NODEVAR(4, n) = 0.0;
      NODEVAR(14, n) = 0.0;
      NODEVAR(15, n) = hdry;
    }
  }
  hw = sc > 1.0e-25 ? (qw + sch) / sc : hlast;
  if (limited && beyond(hw)) {
    hw = hlim;
    qw = hlim * sc - sch;
    if (KITER > 2) {
      const double r = std::fabs(qdes) > tol ? qw / qdes : 1.0;
      if (r < 1.0e-5) {
        qw = 0.0;
        hw = sc > 0.0 ? sch / sc : hlast;
      }
    }
  }
  double E = 0.0, Eh = 0.0, Ss = 0.0;
  for (int n = first; n <= last; ++n) {
    int k, i, j;
    cell(n, k, i, j);
    const double h = gb::HNEW(j, i, k), bot = cell_bot(j, i, k);
    if (gb::IBOUND(j, i, k) == 0) {
      NODEVAR(4, n) = 0.0;
      NODEVAR(15, n) = hdry;
      if (MNWPRNT > 0) {
        plat::wfmt(io, "('Node no. ',I3,'  of Multi-Node Well ',A20)", n - first + 1, WELLID(w));
        plat::wlist(io, "  deactivated this time step because IBOUND=0");
      }
    } else if (h > bot) {
      if (bot > hw) {
        NODEVAR(4, n) = NODEVAR(14, n) * (bot - h);
        NODEVAR(15, n) = bot;
        Ss += NODEVAR(4, n);
      } else {
        E += NODEVAR(14, n);
        Eh += NODEVAR(14, n) * h;
      }
    } else {
      NODEVAR(4, n) = 0.0;
      NODEVAR(14, n) = 0.0;
      NODEVAR(15, n) = hdry;
    }
  }
  hw = E > 1.0e-25 ? (qw - Ss + Eh) / E : hlast;
  if (limited && beyond(hw)) {
    hw = hlim;
    if (KITER > 2) {
      const double r = std::fabs(qdes) > tol ? (Ss - Eh + E * hlim) / qdes : 1.0;
      if (r < 1.0e-5) hw = E > 0.0 ? (Eh - Ss) / E : hlast;
    }
  }
  double call = 0.0;
  for (int n = first; n <= last; ++n) {
    int k, i, j;
    cell(n, k, i, j);
    call += NODEVAR(14, n);
    if (NODEVAR(15, n) > SP_1E30) {
      NODEVAR(4, n) = NODEVAR(14, n) * (hw - gb::HNEW(j, i, k));
      NODEVAR(15, n) = hw;
    }
  }
  if (call == 0.0 && IUPW <= 0) {
    WELLVAR(1, w) = 0.0;
    plat::wfmt(io, "(/,'Multi-Node Well ',A20,'DEACTIVATED THIS STRESS PERIOD BECAUSE ALL NODES WERE DEACTIVATED',/)",
               WELLID(w));
  }
  WELLVAR(17, w) = hw;
}

void MNW2_FORMULATE(int KITER, int IUPW, int KSTP, int KPER, int IGRID) {
  MNW2_LOAD_POINTERS(IGRID);
  if (NACTIVE <= 0) return;
  MNW2_COMPUTE_CWC(IGRID, KSTP, KPER, KITER, 1, IUPW);
  const int io = iout();
  for (int w = 1; w <= MNWMAX; ++w) {
    if (WELLVAR(1, w) != 1.0) continue;
    const double qdes = WELLVAR(5, w);
    double hsave = 0.0, qc = 0.0;
    // Pump-capacity adjustment of a pumping well as its lift grows.
    if (KITER == 1) {
      if (WELLVAR(22, w) > 0.0 && WELLVAR(24, w) != 0.0 && qdes < 0.0) WELLVAR(25, w) = 1.0;
    } else if (WELLVAR(25, w) > 0.0) {
      hsave = WELLVAR(17, w);
      qc = MNW2_CAPACITY_LOOKUP(w);
      const double old = WELLVAR(26, w);
      WELLVAR(26, w) = qc;
      if (std::fabs(qdes) > std::fabs(qc)) {
        if (KITER == 2) {
          if (qc == 0.0 && KSTP > 1) {
            WELLVAR(27, w) = 1.0;
            WELLVAR(29, w) = 0.0;
          }
        } else if (old == 0.0) {
          if (qc < 0.0 && KITER == 3) {
            WELLVAR(29, w) = 0.5 * qc;
            WELLVAR(27, w) = 1.0;
            if (MNWPRNT > 1) {
              plat::wlist(io, "Capacity Q went from zero to nonzero, new Q   constrained to half of value looked up for well ",
                          WELLID(w));
              plat::wlist(io, "   with Pump-Capacity Q = ", qc);
            }
          }
        } else {
          const double rel = std::fabs(qc - old) / std::fabs(old);
          if (rel > 0.01 && rel > 0.25 && KSTP > 1) {
            WELLVAR(29, w) = qc > old ? 0.75 * old : 1.25 * old;
            WELLVAR(27, w) = 1.0;
            WELLVAR(26, w) = WELLVAR(29, w);
            if (MNWPRNT > 1) {
              plat::wlist(io, "Capacity Q was changing more than 25%, constrained to 25% increase/decrease for well ",
                          WELLID(w));
              plat::wlist(io, "   with Pump-Capacity Q = ", qc, " iter.no. ", KITER);
            }
          } else if (rel > 0.01) {
            WELLVAR(29, w) = qc;
            WELLVAR(27, w) = 1.0;
          } else {
            WELLVAR(29, w) = qc;
            WELLVAR(25, w) = 0.0;
            WELLVAR(27, w) = 1.0;
            if (MNWPRNT > 1) {
              plat::wlist(io, "Capacity Q was changing less than 1%; capacity calculations stopped this TS for well ",
                          WELLID(w));
              plat::wlist(io, " with Pump-Capacity Q = ", qc, " iter.no. ", KITER);
            }
          }
        }
      }
    }
    if (std::abs(ival(WELLVAR(2, w))) > 0) MNW2_SOLVE_WELL_HEAD(IGRID, KPER, KSTP, w, KITER, IUPW);
    if (WELLVAR(25, w) > 0.0 && KITER > 2 && WELLVAR(28, w) >= std::fabs(hsave - WELLVAR(17, w))) {
      WELLVAR(29, w) = qc;
      WELLVAR(25, w) = 0.0;
      WELLVAR(27, w) = 1.0;
      if (MNWPRNT > 1) {
        plat::wfmt(io, "(2X,'Capacity Q calculations stopped iter. no. ',I3,' due to hwell change less than HWtol for well ',A20)",
                   KITER, WELLID(w));
        plat::wlist(io, " with Pump-Capacity Q = ", qc);
      }
    }
  }
  const bool newton = IUPW > 0;
  const double tol = HCLOSEMNW;
  for (int w = 1; w <= MNWMAX; ++w) {
    if (WELLVAR(1, w) != 1.0) continue;
    const double qd = WELLVAR(27, w) != 0.0 ? WELLVAR(29, w) : WELLVAR(5, w);
    const double sq = std::fabs(qd) > 1.0e-20 ? (qd > 0.0 ? 1.0 : -1.0) : 0.0;
    const bool limited = WELLVAR(6, w) != 0.0;
    const double hlim = WELLVAR(7, w);
    const int first = ival(WELLVAR(4, w));
    const int nn = std::abs(ival(WELLVAR(2, w)));
    for (int n = first; n < first + nn; ++n) {
      const int k = ival(NODEVAR(1, n)), i = ival(NODEVAR(2, n)), j = ival(NODEVAR(3, n));
      if (gb::IBOUND(j, i, k) == 0) continue;
      const double C = NODEVAR(14, n), hn = NODEVAR(15, n), h = gb::HNEW(j, i, k);
      double qn = NODEVAR(4, n);
      enum { EXPLICIT, NEWTON, HEAD } how = EXPLICIT;
      double he = hn;
      if (nn == 1 && C > 1.0e-20) {
        const double hwell = h + qn / C;
        if (limited) {
          const double r = std::fabs(qd) > 1.0e-20 ? qn / qd : 1.0;
          double q2 = qn;
          if (std::fabs(r) > 1.0) q2 = qd;
          if (r < 1.0e-20) q2 = 0.0;
          // The head limit holds the well when its head passes Hlim in the pumping (or
          // injecting) direction, whatever the datum of the heads.
          const bool head_spec = std::fabs(q2) >= 1.0e-20 && WELLVAR(27, w) <= 1.0 &&
                                 ((qd - q2) * (qd - q2) > tol || sq * (hwell - hlim) > 0.0);
          qn = q2;
          if (std::fabs(qd) < 1.0e-20 || r > 1.0) {
            how = newton ? NEWTON : EXPLICIT;
          } else if (newton) {
            how = NEWTON;
          } else if (head_spec) {
            how = HEAD;
            he = hlim;
          }
        } else {
          how = newton ? NEWTON : EXPLICIT;
        }
      } else if (C < 1.0e-20) {
        qn = 0.0;
        how = newton ? NEWTON : EXPLICIT;
      } else if (KITER % 2 == 0 && std::fabs(qn) > tol) {
        how = newton ? NEWTON : HEAD;
        he = hn;
      } else {
        how = newton ? NEWTON : EXPLICIT;
      }
      if (how == NEWTON) {
        double e = static_cast<double>(static_cast<float>(hn));
        double x = limited ? hlim : e;
        if (gb::LAYTRANHD(k) > 0) {
          x = std::max(cell_bot(j, i, k), x);
          if (x > e) e = static_cast<double>(static_cast<float>(x));
        }
        if (KITER > 1) {
          gb::HCOEF(j, i, k) -= C;
          gb::RHSIDE(j, i, k) -= C * e;
          NODEVAR(4, n) = C * (e - h);
          continue;
        }
        how = EXPLICIT;
      }
      if (how == HEAD) {
        if (KITER > 1) {
          gb::HCOEF(j, i, k) -= C;
          gb::RHSIDE(j, i, k) -= C * he;
          NODEVAR(4, n) = C * (he - h);
          continue;
        }
      }
      gb::RHSIDE(j, i, k) -= qn;
      NODEVAR(4, n) = qn;
    }
  }
}

// ---- Budget ----

void MNW2_BUDGET(int KSTP, int KPER, int IUPW, int IGRID) {
  MNW2_LOAD_POINTERS(IGRID);
  const int io = iout();
  const plat::Chr<16> TEXT("            MNW2");
  const int naux = NWELLVAR - 30;
  const int ibd = IWL2CB > 0 ? gb::ICBCFL : 0;
  if (NACTIVE > 0 && ibd == 2)
    UBDSV4(KSTP, KPER, TEXT, naux, array_view(static_cast<const plat::Array1<plat::Chr<16>>&>(AUXNAME)), IWL2CB, gb::NCOL, gb::NROW, gb::NLAY,
           NODEUSED, io, gb::DELT, gb::PERTIME, gb::TOTIM);
  gb::BUFF.fill(0.0f);
  bool L = false;
  if (IWL2CB < 0 && gb::ICBCFL != 0) {
    plat::wfmt(io, "(/,1X,A,' PERIOD =',I5,'  STEP =',I5)", "Nodal information for all MNW2 wells,", KPER, KSTP);
    plat::wfmt(io, "(101A)", "WELLID                NODE   Lay ",
               "  Row   Col        Totim        Q-node         hwell         hcell    Seepage elev.");
    L = true;
  }
  double ratin = 0.0, ratout = 0.0;
  const double hdry = gb::HDRYVAL;
  if (NACTIVE > 0) {
    for (int w = 1; w <= MNWMAX; ++w) {
      if (WELLVAR(1, w) != 1.0) continue;
      const int first = ival(WELLVAR(4, w));
      const int nnodes = ival(WELLVAR(2, w));
      const int nn = std::abs(nnodes);
      int dry = 0;
      for (int n = first; n < first + nn; ++n) {
        const int p = n - first + 1;
        const int k = ival(NODEVAR(1, n)), i = ival(NODEVAR(2, n)), j = ival(NODEVAR(3, n));
        const double h = gb::HNEW(j, i, k), bot = cell_bot(j, i, k);
        if (std::fabs(h - hdry) < 1.0e-25) {
          NODEVAR(4, n) = 0.0;
          WELLVAR(17, w) = hdry;
          dry = 1;
          if (MNWPRNT > 1) {
            plat::wlist(io, "MNW2 node in dry cell, Q set to 0.0");
            plat::wlist(io, "Well: ", WELLID(w), " Node: ", n);
          }
        } else {
          dry = 0;
        }
        if (MNWPRNT > 1 && NODEVAR(14, n) == 0.0 && bot > h) {
          plat::wfmt(io, "('Node no. ',I3,'  of Multi-Node Well ',A20)", p, WELLID(w));
          plat::wlist(io, "  deactivated this time step because Hnew<bottom elev. of cell");
        }
        if (gb::IBOUND(j, i, k) == 0 && dry == 0) continue;
        double q = 0.0, hw = 0.0;
        const double hn = NODEVAR(15, n);
        if (IUPW > 0) {
          hw = hn;
          if (gb::LAYTRANHD(k) > 0) {
            const double x = WELLVAR(6, w) != 0.0 ? WELLVAR(7, w) : hn;
            hw = std::max({bot, x, hn});
          }
          q = static_cast<double>(static_cast<float>(NODEVAR(14, n))) * (hw - h);
        } else {
          q = NODEVAR(4, n);
          hw = WELLVAR(17, w);
        }
        if (L) {
          if (hn == hw || hn == hdry || nnodes == 1)
            plat::wfmt(io, "(A20,4I6,1X,1P,4E14.6)", WELLID(w), p, k, i, j, gb::TOTIM, q, hw, h);
          else
            plat::wfmt(io, "(A20,4I6,1X,1P,5E14.6)", WELLID(w), p, k, i, j, gb::TOTIM, q, hw, h, hn);
        }
        gb::BUFF(j, i, k) = gb::BUFF(j, i, k) + static_cast<float>(q);
        if (q >= 0.0)
          ratin += q;
        else
          ratout -= q;
      }
      if (MNWPRNT > 1 && dry == 1) plat::wlist(io, "Note-- the following MNW2 well went dry:", WELLID(w));
    }
    if (L) {
      plat::wfmt(io, "(/,5X,A)", "Summary information for MNW2 wells");
      plat::wfmt(io, "(200A)", "WELLID                    Totim            Qin           Qout           Qnet          hwell");
    }
    for (int w = 1; w <= MNWMAX; ++w) {
      if (!(WELLVAR(1, w) > 0.0)) continue;
      const int first = ival(WELLVAR(4, w));
      const int nn = std::abs(ival(WELLVAR(2, w)));
      double qin = 0.0, qout = 0.0, qnet = 0.0;
      for (int n = first; n < first + nn; ++n) {
        const int k = ival(NODEVAR(1, n)), i = ival(NODEVAR(2, n)), j = ival(NODEVAR(3, n));
        if (gb::IBOUND(j, i, k) == 0) NODEVAR(4, n) = 0.0;
        const double q = NODEVAR(4, n);
        qnet += q;
        if (q <= 0.0)
          qin += q;
        else
          qout += q;
      }
      WELLVAR(18, w) = qnet;
      if (MNWPRNT <= 0) continue;
      if (std::fabs(WELLVAR(5, w)) - std::fabs(qnet) > HCLOSEMNW) {
        UWRITELIST(io);
        if (WELLVAR(27, w) != 0.0 && qnet - WELLVAR(29, w) < HCLOSEMNW)
          plat::wlist(io, WELLID(w), " Qdes has been updated to", qnet, " because of Pump Capacity restraint");
        else if (WELLVAR(6, w) != 0.0)
          plat::wlist(io, WELLID(w), " Qdes has been updated to", qnet, " because of Hlim constraint");
        else
          plat::wlist(io, WELLID(w), " Qnet = ", qnet, " < Qdes");
      }
      if (L) plat::wfmt(io, "(A20,5(1X,1P,G14.6))", WELLID(w), gb::TOTIM, qin, qout, qnet, WELLVAR(17, w));
    }
    if (L) UWRITELIST(io);
    if (IWL2CB != 0 && gb::ICBCFL != 0) {
      const int unit = std::abs(IWL2CB);
      if (ibd == 2) {
        plat::Array1<float> val;
        val.allocate(1, NWELLVAR, 0.0f);
        for (int w = 1; w <= MNWMAX; ++w) {
          const int first = ival(WELLVAR(4, w));
          const int nn = std::abs(ival(WELLVAR(2, w)));
          for (int r = 1; r <= NWELLVAR; ++r) val(r) = static_cast<float>(WELLVAR(r, w));
          for (int n = first; n < first + nn; ++n) {
            const float q = WELLVAR(1, w) == 0.0 ? 0.0f : static_cast<float>(NODEVAR(4, n));
            UBUDLISTAUX(unit, gb::NCOL, gb::NROW, ival(NODEVAR(3, n)), ival(NODEVAR(2, n)), ival(NODEVAR(1, n)), q,
                        array_view(static_cast<const plat::Array1<float>&>(val)), NWELLVAR, naux, 31);
          }
        }
      } else {
        UBUDSV(KSTP, KPER, TEXT, unit, array_view(static_cast<const plat::Array3<float>&>(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, io);
      }
    }
  }
  karstel_budget_table::enter_budget_term(TEXT, static_cast<float>(ratin), static_cast<float>(ratout));
}

// ---- Well information (observation files of chosen wells) ----

// ---- Borehole flows ----

void MNW2_BOREHOLE_FLOWS(int IW, int IGRID) {
  MNW2_LOAD_POINTERS(IGRID);
  if (WELLVAR(1, IW) != 1.0) return;
  const int first = ival(WELLVAR(4, IW));
  const int last = first + std::abs(ival(WELLVAR(2, IW))) - 1;
  int pump = first;
  if (ival(WELLVAR(11, IW)) != 0) {
    pump = 0;
    for (int n = first; n <= last; ++n) {
      NODEVAR(27, n) = 0.0;
      if (ival(NODEVAR(1, n)) == ival(WELLVAR(14, IW)) && ival(NODEVAR(2, n)) == ival(WELLVAR(15, IW)) &&
          ival(NODEVAR(3, n)) == ival(WELLVAR(16, IW))) {
        pump = n;
        break;
      }
    }
    if (pump == 0) {
      plat::wlist(iout(), "***ERROR*** Pump location specified but  not found, MNW2");
      USTOPMSG("MNW2 ERROR - PUMPLOC2");
    }
  }
  if (last < first) return;
  double S = 0.0;
  for (int n = first; n <= last; ++n) S += NODEVAR(4, n);
  // Flow down the bore: what the nodes above have taken in, less the whole rate from the pump on.
  NODEVAR(27, first) = pump == first ? -S : 0.0;
  for (int n = first + 1; n <= last; ++n) {
    NODEVAR(27, n) = NODEVAR(27, n - 1) + NODEVAR(4, n - 1);
    if (n == pump) NODEVAR(27, n) -= S;
  }
}

// ---- Cell properties from the flow package ----

void mnw2_load_node_properties(int IGRID, void (*cell_props)(int J, int I, int K, double& TX, double& TY, double& KZ)) {
  MNW2_LOAD_POINTERS(IGRID);
  if (NACTIVE < 1 || MNWMAX < 1) return;
  for (int w = 1; w <= MNWMAX; ++w) {
    if (WELLVAR(1, w) != 1.0) continue;
    const int first = ival(WELLVAR(4, w));
    const int last = ival(WELLVAR(4, w) - 1.0 + std::fabs(WELLVAR(2, w)));
    for (int n = first; n <= last; ++n) {
      double tx = 0.0, ty = 0.0, kz = 0.0;
      cell_props(ival(NODEVAR(3, n)), ival(NODEVAR(2, n)), ival(NODEVAR(1, n)), tx, ty, kz);
      NODEVAR(16, n) = tx;
      NODEVAR(17, n) = ty;
      NODEVAR(33, n) = static_cast<double>(static_cast<float>(kz));
    }
  }
}
