// Group stage tables, reach offsets and reference reaches, the re-levelling of changed groups at
// a new period and the stage of a group that holds a given volume.
#include <algorithm>
#include <cmath>
#include <limits>

#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"

using namespace gwfswrmodule;

namespace {
constexpr double DEPS = 2.220446049250313e-16;  // tolerance on volumes and stages
}

void SSWR_SET_RCHGRP_STAGETAB() {
  for (int m = 1; m <= SWR->NRCHGRP; ++m) {
    TRCHGRP& g = SWR->RCHGRP(m);
    if (g.IGEOCHG <= 0) continue;
    int n = 0;
    for (int k = 1; k <= g.NRGREACH; ++k) n += SWR->REACH(g.REACH(k)).NGTAB;
    // The members' elevations, sorted to their distinct values. Elevations that already rise
    // strictly (a single member's table) are their own sorted distinct values.
    plat::Array1<double>& w = g.STAGETAB;
    w.allocate(1, n);
    int p = 0;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(g.REACH(k));
      for (int i = 1; i <= r.NGTAB; ++i) w(++p) = r.GELEV(i);
    }
    bool distinct = true;
    for (int j = 2; distinct && j <= n; ++j) distinct = w(j - 1) < w(j);
    if (!distinct) SSWR_SORT_DISTINCT(w);
    const int mm = n > 0 ? w.ubound() : 0;
    if (mm < 1) w.allocate(1, 0);
    g.VOLUMETAB.allocate(1, mm, 0.0);
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(g.REACH(k));
      swr_add_reach_volumes(r, g.STAGETAB, r.STGOFFSET, g.VOLUMETAB);
    }
  }
}

void SSWR_CALC_STGOFFSET(const plat::Array1<int>& RCH, const plat::Array1<double>& STG, int n) {
  const int nr = SWR->NREACHES;
  plat::Array1<double> W;
  W.allocate(1, std::max(nr, 1), 0.0);
  for (int i = 1; i <= nr; ++i) {
    SWR->REACH(i).STGOFFSET = 0.0;
    W(i) = SWR->REACH(i).STAGE;
  }
  for (int i = 1; i <= n; ++i)
    if (RCH(i) >= 1 && RCH(i) <= nr) W(RCH(i)) = STG(i);
  double wmax = -1.0e300;
  for (int i = 1; i <= nr; ++i) wmax = std::max(wmax, W(i));
  for (int m = 1; m <= SWR->NRCHGRP; ++m) {
    TRCHGRP& g = SWR->RCHGRP(m);
    double M = wmax + 1.0;
    int R0 = 0;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const int R = g.REACH(k);
      if (SWR->REACH(R).IROUTETYPE == 2) {
        if (W(R) <= M) {
          R0 = R;
          M = W(R);
        }
      } else {
        R0 = R;
      }
    }
    g.IRCHREF = R0;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      TREACH& r = SWR->REACH(g.REACH(k));
      if (r.IROUTETYPE == 2) r.STGOFFSET = W(g.REACH(k)) - M;
    }
  }
  for (int m = 1; m <= SWR->NRCHGRP; ++m) {
    TRCHGRP& g = SWR->RCHGRP(m);
    if (g.CONSTANT && g.IRCHREF >= 1) g.STAGE = SWR->REACH(g.IRCHREF).STAGE;
  }
}

namespace {

// Group volumes at the stages of one search: each member keeps the piece of its table that held
// its last stage, so that a stage moving inside the piece costs one multiply-add per member.
class GroupVolumes {
 public:
  static constexpr int KEPT = 8;  // members kept with their pieces; larger groups look up each time

  explicit GroupVolumes(const TRCHGRP& g) : g_(g), n_(g.NRGREACH), kept_(g.NRGREACH <= KEPT) {
    if (!kept_) return;
    for (int k = 1; k <= n_; ++k) {
      Member& m = m_[k - 1];
      m.r = &SWR->REACH(g.REACH(k));
      m.off = m.r->STGOFFSET;
      m.ascending = swr_table_ascending(*m.r);
    }
  }

  // The group volume at group stage s, summed over the members in list order as
  // swr_group_volume sums it.
  double at(double s) {
    if (!kept_) return swr_group_volume(g_, s);
    double v = 0.0;
    for (int k = 0; k < n_; ++k) {
      Member& m = m_[k];
      v += swr_piece_volume(*m.r, s + m.off, m.ascending, m.piece);
    }
    return v;
  }

  // Whether every stage of [lo, hi] puts each member inside the piece it holds now, with no
  // piece falling and every member's volume finite at both ends: then the computed group volume
  // cannot decrease from lo to hi, since each rounded step (adding the offset, subtracting,
  // scaling by a slope of at least 0, adding up) keeps the order of its operands, and no sum of
  // opposite infinities can arise.
  bool rising_piece(double lo, double hi) const {
    if (!kept_) return false;
    for (int k = 0; k < n_; ++k) {
      const Member& m = m_[k];
      const ReachVolumePiece& p = m.piece;
      const double xlo = lo + m.off, xhi = hi + m.off;
      if (!(p.LOW < xlo && xhi <= p.HIGH)) return false;
      if (p.FLAT) {
        if (!std::isfinite(p.A)) return false;
        continue;
      }
      if (!(p.M >= 0.0) || !std::isfinite(p.M)) return false;
      const double tlo = xlo - p.B, thi = xhi - p.B;
      if (!std::isfinite(tlo) || !std::isfinite(thi) || !std::isfinite(p.A + tlo * p.M) ||
          !std::isfinite(p.A + thi * p.M))
        return false;
    }
    return true;
  }

  // The group stage at which the linear pieces held now give the volume, roughly; NaN when the
  // pieces are all flat.
  double root_estimate(double volume) const {
    double a = 0.0, m = 0.0;
    for (int k = 0; k < n_; ++k) {
      const ReachVolumePiece& p = m_[k].piece;
      if (p.FLAT) {
        a += p.A;
      } else {
        a += p.A + (m_[k].off - p.B) * p.M;
        m += p.M;
      }
    }
    return m > 0.0 ? (volume - a) / m : std::numeric_limits<double>::quiet_NaN();
  }

 private:
  struct Member {
    const TREACH* r = nullptr;
    double off = 0.0;
    bool ascending = true;
    ReachVolumePiece piece;
  };
  const TRCHGRP& g_;
  const int n_;
  const bool kept_;
  Member m_[KEPT];
};

}  // namespace

double SSWR_RCHGRP_STAGEBOUNDS(const TRCHGRP& g, double volume) {
  double lo = 1.0e9, hmax = -1.0e9, omax = -1.0e9;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const TREACH& r = SWR->REACH(g.REACH(k));
    omax = std::max(omax, r.STGOFFSET);
    for (int i = 1; i <= r.NGTAB; ++i) {
      lo = std::min(lo, r.GELEV(i));
      hmax = std::max(hmax, r.GELEV(i));
    }
  }
  GroupVolumes G(g);
  double hi = hmax + omax;
  double ghi = G.at(hi);  // the group volume at the current upper bound
  if (std::abs(volume - ghi) < DEPS) return hi;
  double D = volume - G.at(lo);
  if (std::abs(D) < DEPS) return lo;
  // A volume at or below the group's lowest volume is held at the lowest stage.
  if (D < 0.0) return lo;
  // A volume above the volume at the upper bound: the bound rises until it holds the volume.
  for (int grow = 0; grow < 200 && volume - ghi > 0.0; ++grow) {
    const double span = std::max(1.0, hi - lo);
    const double before = ghi;
    lo = hi;
    D = volume - before;
    hi = hi + span;
    ghi = G.at(hi);
    if (ghi <= before) return lo;  // a table that stops growing cannot hold more
  }
  // Bisection. While D is at least DEPS, a midpoint whose volume difference d is at least DEPS
  // raises lo, one within DEPS is the stage, any other lowers hi. Once the group volume cannot
  // decrease over [lo, hi], d cannot increase there; a point "up" of that interval with
  // d >= DEPS then decides every midpoint at or below it, and a point "down" with d <= -DEPS
  // every midpoint at or above it, without evaluating the volume. Only the midpoints between
  // the two, close to the stage sought, are evaluated.
  const bool decidable = std::isfinite(volume) && D >= DEPS;
  bool sorted = false, has_up = false, has_down = false;
  double up = 0.0, down = 0.0;
  double prev = 1.0e9, mid = hi;
  for (int k = 1;; ++k) {
    mid = hi + 0.5 * (lo - hi);
    bool held = false, rises;
    if (has_up && mid <= up) {
      rises = true;
    } else if (has_down && mid >= down) {
      rises = false;
    } else {
      const double d = volume - G.at(mid);
      held = std::abs(d) < DEPS;
      rises = D * d > 0.0;
      if (rises) D = d;
    }
    if (held || std::abs(mid - prev) < DEPS || k > 100) return mid;
    if (rises) lo = mid;
    else hi = mid;
    prev = mid;
    if (!sorted && decidable && G.rising_piece(lo, hi)) {
      sorted = true;
      const double s = G.root_estimate(volume);
      if (std::isfinite(s)) {
        // Points a few units in the last place either side of the estimate, moved outwards
        // until they decide, each checked by evaluating the volume there; both stay inside
        // (lo, hi), where the pieces hold.
        const double unit = std::max(std::abs(s), 1.0) * 4.0 * DEPS;
        for (double step = unit; step < hi - lo; step *= 16.0) {
          const double a = s - step;
          if (!(a > lo)) break;
          if (!(a < hi)) continue;
          if (volume - G.at(a) >= DEPS) {
            up = a;
            has_up = true;
            break;
          }
        }
        for (double step = unit; step < hi - lo; step *= 16.0) {
          const double b = s + step;
          if (!(b < hi)) break;
          if (!(b > lo)) continue;
          if (volume - G.at(b) <= -DEPS) {
            down = b;
            has_down = true;
            break;
          }
        }
      }
    }
  }
}

void SSWR_ADJUST_RCHGRP_STAGE() {
  const int IOUT = swr_listing_unit();
  const int ng = SWR->NRCHGRP;
  plat::Array1<double> V0, V1;
  V0.allocate(1, std::max(ng, 1), 0.0);
  V1.allocate(1, std::max(ng, 1), 0.0);
  auto treated = [](const TRCHGRP& g) { return !g.CONSTANT && g.IGEOCHG > 0; };
  for (int m = 1; m <= ng; ++m) {
    const TRCHGRP& g = SWR->RCHGRP(m);
    if (!treated(g)) continue;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(g.REACH(k));
      V0(m) += swr_reach_volume(r, r.STAGE);
    }
  }
  for (int m = 1; m <= ng; ++m) {
    const TRCHGRP& g = SWR->RCHGRP(m);
    if (!treated(g)) continue;
    const double s = SSWR_RCHGRP_STAGEBOUNDS(g, V0(m));
    for (int k = 1; k <= g.NRGREACH; ++k) {
      TREACH& r = SWR->REACH(g.REACH(k));
      r.STAGE = r.STGOFFSET + s;
    }
    // The group stands at the stage that holds its volume: the routing starts its storage from
    // the group stage, and the reference reach's given stage would add or remove water there.
    SWR->RCHGRP(m).STAGE = s;
  }
  for (int m = 1; m <= ng; ++m) {
    TRCHGRP& g = SWR->RCHGRP(m);
    if (!treated(g)) continue;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      TREACH& r = SWR->REACH(g.REACH(k));
      r.VOLUME = swr_reach_volume(r, r.STAGE);
      V1(m) += r.VOLUME;
    }
    g.VOLUME = V1(m);
  }
  double e = 0.0;
  for (int m = 1; m <= ng; ++m)
    if (SWR->RCHGRP(m).IGEOCHG > 0 && V0(m) != 0.0) e = std::max(e, std::abs((V1(m) - V0(m)) / V0(m)));
  if (!(e > 0.001)) return;
  plat::wfmt(IOUT, "(/1X,'WARNING -- ',A,/1X,11X,A,1X,A,/1X,11X,A,/1X,11X,A,/)",
             "STAGE ADJUSTMENT AT BEGINNING OF STRESS-PERIOD RESULTING FROM",
             "CALCULATED REACH OFFSET AND INITIAL/PREVIOUS STAGE", "HAS RESULTED IN", "A VOLUME ERROR EXCEEDING 0.1%.",
             "THE STAGE FOR THIS TIME STEP SHOULD BE ADJUSTED!!!");
  plat::wfmt(IOUT, "(1X,A,4(1X,A))", "   RCHGRP", "   INIT. VOLUME", "     NEW VOLUME", "   VOLUME DIFF.",
             "  PERCENT ERROR");
  plat::wfmt(IOUT, "(1X,A)", std::string(74, '-'));
  for (int m = 1; m <= ng; ++m) {
    if (SWR->RCHGRP(m).IGEOCHG <= 0 || V0(m) == 0.0) continue;
    const double P = 100.0 * (V1(m) - V0(m)) / V0(m);
    if (!(std::abs(P) > 0.1)) continue;
    plat::wfmt(IOUT, "(1X,I10,4(1X,E15.7))", m, V0(m), V1(m), V0(m) - V1(m), P);
  }
}
