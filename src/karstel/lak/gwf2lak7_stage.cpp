// Lake stage solution of an outer iteration: every lake's stage balances, over the time step,
// its storage change against rain, evaporation, runoff, withdrawal, stream inflow and outflow
// and lakebed seepage, solved by Newton iterations on the stage with the seepage time-weighted
// between the stages at the start and the end of the step; the final sweep enters the seepage
// into the flow equations of the cells under and beside the lakes. Also the stage-volume-area
// and lake-outflow lookups, the release ramp and the seepage of one interface.
#include <algorithm>
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;
namespace sn = sfr_stream_network;

namespace {

constexpr double EPS = 1.0e-9;    // a difference counts only above this
constexpr double DELTA = 1.0e-5;  // stage increment of the numerical derivative

enum class Below { first, zero };

// Linear lookup of x in the rising column X (n points, stored contiguously) returning the matching
// value of Y. Above the table: `above`; below it: Y(1) or 0.
double lookup(double x, const double* X, const double* Y, int n, double above, Below below, bool single_tol,
              double tol) {
  if (x > X[n - 1]) return above;
  if (x < X[0] && !(std::fabs(single_tol ? static_cast<float>(x - X[0]) : x - X[0]) <= tol))
    return below == Below::first ? Y[0] : 0.0;
  for (int i = 0; i < n - 1; ++i) {
    const double d = x - X[i];
    if (std::fabs(single_tol ? static_cast<double>(static_cast<float>(d)) : d) <= tol) return Y[i];
    if (X[i] < x && x < X[i + 1]) return Y[i + 1] + (x - X[i + 1]) * (Y[i + 1] - Y[i]) / (X[i + 1] - X[i]);
  }
  if (x == X[n - 1]) return Y[n - 1];
  return below == Below::first ? Y[0] : 0.0;
}

int group_of(int type) {
  const int g = (type + 1) / 2;
  return g == 3 ? 0 : g;
}

float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }
float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }

}  // namespace

double SGWF2LAK7VOL(double stage, int L) {
  constexpr int N = lk::NTABROWS;
  const double* X = &lk::LKTABSTG(1, L);
  const double* V = &lk::LKTABVOL(1, L);
  if (stage > X[N - 1]) return V[N - 1] + (stage - X[N - 1]) * lk::LKTABAREA(N, L);
  return std::max(lookup(stage, X, V, N, 0.0, Below::first, false, 1.0e-7), 1.0e-7);
}

double SGWF2LAK7AREA(double stage, int L) {
  constexpr int N = lk::NTABROWS;
  return lookup(stage, &lk::LKTABSTG(1, L), &lk::LKTABAREA(1, L), N, lk::LKTABAREA(N, L), Below::first, false, 1.0e-7);
}

double SGWF2LAK7STG(double volume, int L) {
  constexpr int N = lk::NTABROWS;
  const double* V = &lk::LKTABVOL(1, L);
  const double above = lk::LKTABSTG(N, L) + (volume - V[N - 1]) / lk::LKTABAREA(N, L);
  return lookup(volume, V, &lk::LKTABSTG(1, L), N, above, Below::first, true, static_cast<double>(1.0e-7f));
}

int lak_lake_over_cell_bottom(int j, int i, int k) {
  if (!lk::LKARR.allocated() || k < 1 || k > gb::NLAY) return 0;
  const int n = lk::LKARR(j, i, k);
  if (n < 1 || n > lk::NLAKES) return 0;
  return static_cast<double>(gb::BOTELEV(j, i, gb::LBOTIDX(k))) < lk::STGCUR(n) ? n : 0;
}

double SGWF2LAK7OUTQ(double stage, int s) {
  return lookup(stage, &sn::LAKETABSTAGE(1, s), &sn::LAKETABFLOW(1, s), 200, sn::LAKETABFLOW(200, s), Below::zero,
                false, static_cast<double>(1.0e-9f));
}

double SGWF2LAK7OUTDQ(double stage, int s) {
  return lookup(stage, &sn::LAKETABSTAGE(1, s), &sn::LAKETABDQDH(1, s), 200, sn::LAKETABDQDH(200, s), Below::zero,
                false, static_cast<double>(1.0e-7f));
}

double SGWF2LAK7RAMP(double x, double x0, double Q, double& slope) {
  const double d = x - x0;
  slope = 0.0;
  if (d <= 0.0) return 0.0;
  if (d - 2.0 <= -1.0e-14) {
    slope = (1.0 - d / 2.0) * Q;
    return Q * (d - d * d / 4.0);
  }
  return Q;
}

void SGWF2LAK7SEEP(int J, int I, int K2, int group, int& limited, double& cond, double& seep, double& seep_raised,
                   double& seep_uz, double delta, double eps, double& head, double w, int, int L, int sweep,
                   double ramp, float area, int IUZF, double bed_bottom, double cell_bottom) {
  const double So = lk::STGSTART(L), Sn = lk::STGCUR(L), Cd = cond, Bl = bed_bottom, Bc = cell_bottom;
  if (group == 0) {
    double Hc = head;
    if (head < Bl) {
      limited = 1;
      Hc = Bl;
    }
    // The lakebed's conductance grows from 0 at its bottom to its full value at the ramp depth.
    auto c = [&](double x) {
      if (!(ramp > eps)) return Cd;
      return std::max(std::min(Cd - (ramp + Bl - x) * Cd / ramp, Cd), 0.0);
    };
    const double Ch = c(Hc);
    double Co = c(So), Cn = c(Sn);
    const double Hu = Hc - Bl > eps ? Hc : Bl;
    if (So <= Hc) Co = Ch;
    if (Sn <= Hc) Cn = Ch;
    double Qo = So - Bl > eps ? Co * (So - Hu) : Co * (Bl - Hu);
    double Qn, Qd;
    if (Sn - Bl > eps) {
      Qn = Cn * (Sn - Hu);
      Qd = Cn * (Sn + delta - Hu);
    } else {
      Qn = Cn * (Bl - Hu);
      Qd = Cn * (Bl + delta - Hu);
    }
    // Lake water over an unsaturated column seeps at most at the column's saturated conductivity.
    const bool uz = Hc - Bl < -0.5 * ramp && IUZF > 0 && uzf_column_state::IUZEXTENT(J, I) > 0;
    const double A = area, K = uz ? static_cast<double>(uzf_column_state::VKSAT(J, I)) : 0.0;
    if (uz) {
      if (A * K - Qo < eps) Qo = A * K;
      if (A * K - Qn < eps) Qn = Qd = A * K;
    }
    double q = w * Qn + (1.0 - w) * Qo;
    const double qd = (1.0 - w) * Qo + w * Qd;
    if (uz) {
      if (q / A > K) q = A * K;
      seep_uz = q;
      seep = 0.0;
      cond = Sn - Bl > eps ? q / (Sn - Bl) : Cn;
      uzf_column_state::UZINFRATE(J, I) = static_cast<float>(q / A);
    } else {
      cond = Cn;
      seep = q;
      seep_raised = qd;
    }
  } else {
    if (gb::IBOUND(J, I, K2) <= 0) return;
    const double top = top_of(J, I, K2), bot = bottom_of(J, I, K2);
    double ts = std::min(head, top);
    if (gb::LAYTRANHD(K2) < 1) ts = top;
    const double Ct = Cd * std::max(0.0, ts - Bc);
    cond = Ct;
    if (head < bot) head = bot;
    const double H = head;
    double Qo = 0.0, Qn = 0.0, Qd = seep_raised;
    if (So - Bc > eps)
      Qo = Ct * (So - H);
    else if (H - Bc > eps)
      Qo = Ct * (Bc - H);
    if (Sn - Bc > eps) {
      Qn = Ct * (Sn - H);
      Qd = Ct * (Sn + delta - H);
    } else if (H - Bc > eps) {
      Qn = Ct * (Bc - H);
      Qd = Ct * (Bc + delta - H);
    } else if (!(Sn + delta < Bc)) {
      Qd = Ct * (Sn + delta - H);
    }
    // The lake's lateral conductance is counted once per sweep pair.
    if (sweep == 2) lk::LKTCOND(L) = static_cast<float>(lk::LKTCOND(L) + Ct);
    seep = w * Qn + (1.0 - w) * Qo;
    seep_raised = (1.0 - w) * Qo + w * Qd;
  }
  if (sweep == 1) {
    if (seep < 0.0) lk::LKREMAIN(L) -= seep;
    if (seep_raised < 0.0) lk::LKREMAIND(L) -= seep_raised;
  } else if (sweep == 2) {
    auto cut = [&](double& v, double& p) {
      if (v < p) {
        if (v > eps) p -= v;
      } else if (v > eps) {
        v = p;
        p = 0.0;
        limited = 1;
      }
    };
    cut(seep, lk::LKREMAIN(L));
    cut(seep_uz, lk::LKREMAIN(L));
    cut(seep_raised, lk::LKREMAIND(L));
  }
}

void GWF2LAK7FORM(int KITER, int KPER, int, int ISFR, int IUZF, int IGRID) {
  GWF2LAK7LOADGRID(IGRID);
  if (lk::NLKIFACE < 1) return;
  const int NLAKES = lk::NLAKES, NLAY = gb::NLAY;
  const bool steady = gb::ISTEADY(KPER) != 0;
  const double D = lk::LKSURFDEP, DELT = gb::DELT;
  if (KITER == 1)
    for (int L = 1; L <= NLAKES; ++L) lk::STGITER(L) = lk::STGCUR(L) = lk::STGSTART(L);
  for (int L = 1; L <= NLAKES; ++L) {
    lk::LKCONV(L) = 0;
    lk::LKSWIN(L) = lk::LKSWOUT(L) = lk::LKDSWOUT(L) = 0.0f;
    lk::LKUZFSEEP(L) = 0.0;
  }
  if (ISFR > 0)
    for (int L = 1; L <= NLAKES; ++L)
      for (int n = 1; n <= lk::MXLKINSEG; ++n) {
        const int s = lk::LKINSEG(L, n);
        if (s > 0) lk::LKSWIN(L) += sn::SEGOUTFLOW(s);
      }
  auto runoff = [&](int L) {
    return lk::LKRUNOFF(L) >= 0.0f ? static_cast<double>(lk::LKRUNOFF(L))
                                   : -lk::LKRUNOFF(L) * lk::LKPRECIP(L) * lk::LKAREA(L);
  };
  auto uz_runoff = [&](int L) { return IUZF > 0 ? static_cast<double>(lk::LKUZFRNF(L)) : 0.0; };
  auto available = [&](int L) {
    lk::LKAVAIL(L) = static_cast<float>(SGWF2LAK7VOL(lk::STGSTART(L), L) / DELT + runoff(L) + uz_runoff(L) +
                                        lk::LKSWIN(L));
  };
  for (int L = 1; L <= NLAKES; ++L) available(L);
  double w = lk::THETA;
  if (steady) w = 1.0;
  if (w - 0.5 < -EPS) w = 0.0;
  const int M = w < EPS ? 0 : lk::NSSITR;

  int counter = 1;
  for (;; ++counter) {
    int pending = 0;
    for (int L = 1; L <= NLAKES; ++L)
      if (lk::LKCONV(L) == 0) pending = 1;
    bool final = false;
    if (w < EPS || counter > M) {
      pending = 0;
      final = true;
    } else {
      final = pending == 0;
    }
    for (int L = 1; L <= NLAKES; ++L) {
      lk::LKSEEP(L) = lk::LKSEEPD(L) = lk::LKPRCPVOL(L) = lk::LKEVAPVOL(L) = lk::LKSURFAREA(L) = 0.0;
      lk::LKTCOND(L) = 0.0f;
      lk::LKSWOUT(L) = lk::LKDSWOUT(L) = 0.0f;
      lk::LKWDRVOL(L) = lk::LKWITHDR(L);
      lk::LKREMAIN(L) = lk::LKREMAIND(L) = steady ? 1.0e10 : static_cast<double>(lk::LKAVAIL(L));
    }
    for (int sweep = 1; sweep <= 2; ++sweep) {
      for (int n = 1; n <= lk::NLKIFACE; ++n) {
        const int K = lk::LKIFLIST(1, n), R = lk::LKIFLIST(2, n), C = lk::LKIFLIST(3, n), L = lk::LKIFLIST(4, n);
        if (steady) lk::STGSTART(L) = lk::STGCUR(L);
        const double So = lk::STGSTART(L), Sn = lk::STGCUR(L), Sw = So * (1.0 - w) + Sn * w;
        const int g = group_of(lk::LKIFLIST(5, n));
        const float A = gb::DELR(C) * gb::DELC(R);
        const double Bc = bottom_of(C, R, K);
        double Bl = K == 1 ? Bc : static_cast<double>(bottom_of(C, R, K - 1));
        if (K == NLAY && lk::LKIFCOND(n) == 0.0f) Bl = Bc;
        double Cd = lk::LKIFCOND(n);
        if (lk::LKCONV(L) == 2) continue;
        int K2 = K;
        if (g == 0) {
          K2 = NLAY;
          for (int k = K; k <= NLAY; ++k)
            if (gb::IBOUND(C, R, k) > 0) {
              K2 = k;
              break;
            }
        }
        if (gb::IBOUND(C, R, K2) < 1) Cd = 0.0;
        if (!(Cd > 0.0)) continue;
        // The aquifer side of the exchange is the cell that receives its terms.
        double H = gb::HNEW(C, R, K2);
        int limited = 0;
        double q = 0.0, qd = 0.0, qu = 0.0;
        SGWF2LAK7SEEP(C, R, K2, g, limited, Cd, q, qd, qu, DELTA, EPS, H, w, steady ? 1 : 0, L, sweep, D, A, IUZF, Bl,
                      Bc);
        if (sweep != 2) continue;
        if (final) {
          double& rhs = gb::RHSIDE(C, R, K2);
          double& hcof = gb::HCOEF(C, R, K2);
          if (limited == 1) {
            rhs -= q;
          } else if (g == 0) {
            if (Sw - Bl > EPS) {
              if (H > Bl) {
                rhs -= Sw * Cd;
                hcof -= Cd;
              } else if (IUZF <= 0 || uzf_column_state::IUZEXTENT(C, R) == 0) {
                rhs -= q;
              }
            } else if (H > Bl) {
              rhs -= Bl * Cd;
              hcof -= Cd;
            }
          } else {
            const double T = std::max(0.0, std::min(H, static_cast<double>(top_of(C, R, K2))) - Bc);
            if ((Sw > Bc || T > 0.0) && H - Bc > EPS) {
              rhs -= (Sw - Bc > EPS ? Sw : Bc) * Cd;
              hcof -= Cd;
            }
          }
        }
        lk::LKSEEP(L) -= q + qu;
        lk::LKSEEPD(L) -= qd;
      }
    }
    for (int L = 1; L <= NLAKES; ++L) {
      // The Newton step starts from the newest stage. The final iteration changes no stage, so it
      // keeps the start of the last Newton step, which the report of a lake not converged shows.
      if (w <= EPS)
        lk::STGITER(L) = lk::STGSTART(L);
      else if (!final)
        lk::STGITER(L) = lk::STGCUR(L);
      const double area = SGWF2LAK7AREA(lk::STGCUR(L), L);
      lk::LKSURFAREA(L) = area;
      lk::LKEVAPVOL(L) = lk::LKEVAP(L) * area;
      lk::LKPRCPVOL(L) = lk::LKPRECIP(L) * area;
      lk::LKREMAIN(L) += lk::LKPRCPVOL(L);
      const double ap = SGWF2LAK7AREA(lk::STGCUR(L) + DELTA, L);
      lk::LKEVAPVOLD(L) = lk::LKEVAP(L) * ap;
      lk::LKPRCPVOLD(L) = lk::LKPRECIP(L) * ap;
      lk::LKREMAIND(L) += lk::LKPRCPVOLD(L);
      // Withdrawal, then evaporation, take at most the water that remains.
      auto take = [](double& v, double& p) {
        if (v < p) {
          p -= v;
        } else {
          v = p;
          p = 0.0;
        }
      };
      take(lk::LKWDRVOL(L), lk::LKREMAIN(L));
      double wp = lk::LKWDRVOL(L);
      take(wp, lk::LKREMAIND(L));
      take(lk::LKEVAPVOL(L), lk::LKREMAIN(L));
      take(lk::LKEVAPVOLD(L), lk::LKREMAIND(L));
      if (ISFR > 0 && lk::LKREMAIN(L) > EPS) {
        // Releases at the stage of this iteration (the start of the step in explicit mode).
        const double S = w > EPS ? lk::STGCUR(L) : lk::STGITER(L);
        for (int n = 1; n <= lk::MXLKOUTSEG; ++n) {
          const int s = lk::LKOUTSEG(L, n);
          if (s <= 0) continue;
          const float Q = sn::SEGDATA(2, s);
          // The stream package's threshold for a specified release: a segment it feeds with the
          // specified flow is not also charged the stage release.
          if (!sfr_lake_outflow_specified(Q)) {
            lk::LKDSWOUT(L) = static_cast<float>(lk::LKDSWOUT(L) + SGWF2LAK7OUTDQ(S, s));
            sn::LAKEOUTCALC(s) = static_cast<float>(SGWF2LAK7OUTQ(S, s));
          } else {
            sn::LAKEOUTCALC(s) = 0.0f;
            double slope = 0.0;
            sn::LAKESETFLOW(s) = static_cast<float>(SGWF2LAK7RAMP(S, sn::SEGDATA(8, s), Q, slope));
            lk::LKDSWOUT(L) = static_cast<float>(lk::LKDSWOUT(L) + slope);
          }
          lk::LKSWOUT(L) = lk::LKSWOUT(L) + sn::LAKEOUTCALC(s) + sn::LAKESETFLOW(s);
          if (lk::LKSWOUT(L) < EPS) lk::LKSWOUT(L) = 0.0f;
        }
      } else if (ISFR > 0) {
        // No water is left for the outlets: they release nothing, rather than keep a release of an
        // earlier iteration (or the specified flow the stream advance set) that the lake never pays.
        for (int n = 1; n <= lk::MXLKOUTSEG; ++n) {
          const int s = lk::LKOUTSEG(L, n);
          if (s <= 0) continue;
          sn::LAKEOUTCALC(s) = 0.0f;
          sn::LAKESETFLOW(s) = 0.0f;
        }
      }
      const double R = runoff(L), U = uz_runoff(L);
      if (w > EPS) {
        if (pending != 1) continue;
        available(L);
        const double swout = lk::LKSWOUT(L), swoutd = swout + lk::LKDSWOUT(L) * DELTA;
        double F = R + U + lk::LKPRCPVOL(L) - lk::LKEVAPVOL(L) - lk::LKWDRVOL(L) + lk::LKSWIN(L) + lk::LKSEEP(L) - swout;
        double Fp = R - wp + U + lk::LKSWIN(L) - lk::LKEVAPVOLD(L) + lk::LKPRCPVOLD(L) - swoutd + lk::LKSEEPD(L);
        if (!steady) {
          F -= (SGWF2LAK7VOL(lk::STGCUR(L), L) - lk::VOLSTART(L)) / DELT;
          Fp -= (SGWF2LAK7VOL(lk::STGCUR(L) + DELTA, L) - lk::VOLSTART(L)) / DELT;
          if (swoutd < 0.0) lk::LKSWOUT(L) = 0.0f;
        }
        double d;
        if (std::fabs(Fp - F) > 0.0) {
          const double step = F / ((Fp - F) / DELTA);
          lk::STGCUR(L) = lk::STGITER(L) - step;
          d = std::fabs(step);
        } else {
          // No change of the balance with stage: the stage holds the volume the net rate leaves.
          lk::STGCUR(L) = SGWF2LAK7STG(std::max(0.0, SGWF2LAK7VOL(lk::STGCUR(L), L) + F * DELT), L);
          lk::LKCONV(L) = 1;
          d = std::fabs(lk::STGCUR(L) - lk::STGITER(L));
        }
        lk::STGCUR(L) = std::max(lk::STGCUR(L), static_cast<double>(lk::LKBOTTOM(L)));
        if (d <= lk::SSCNCR) lk::LKCONV(L) = 1;
      } else {
        double V = R + U + lk::LKSWIN(L) + lk::LKSEEP(L) - lk::LKEVAPVOL(L) + lk::LKPRCPVOL(L) - lk::LKWDRVOL(L) -
                   lk::LKSWOUT(L);
        if (!steady) V = DELT * V + lk::VOLSTART(L);
        lk::STGCUR(L) = std::max(SGWF2LAK7STG(V, L), static_cast<double>(lk::LKBOTTOM(L)));
      }
    }
    if (final) break;
  }
  if (lk::NSSITR <= counter)
    for (int L = 1; L <= NLAKES; ++L)
      if (lk::LKCONV(L) == 0)
        plat::wfmt(gb::ILISTUNIT,
                   "(1X,'ITERATION ',I4,2X,'LAKE ',I4,2X,'NEW STAGE ',1P,E14.8,'  DID NOT CONVERGE-- PREVIOUS INTERNAL "
                   "ITERATION STAGE  ',1P,E14.8)",
                   KITER, L, lk::STGCUR(L), lk::STGITER(L));
}
