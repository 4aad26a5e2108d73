// Group stage tables, reach offsets and reference reaches, the re-levelling of changed groups at
// a new period and the stage of a group that holds a given volume.
#include <algorithm>
#include <cmath>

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
    plat::Array1<double> w;
    w.allocate(1, n);
    int p = 0;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(g.REACH(k));
      for (int i = 1; i <= r.NGTAB; ++i) w(++p) = r.GELEV(i);
    }
    SSWR_SORT_DISTINCT(w);
    const int mm = n > 0 ? w.ubound() : 0;
    g.STAGETAB.allocate(1, mm, 0.0);
    g.VOLUMETAB.allocate(1, mm, 0.0);
    for (int j = 1; j <= mm; ++j) g.STAGETAB(j) = w(j);
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(g.REACH(k));
      for (int j = 1; j <= mm; ++j) g.VOLUMETAB(j) += swr_reach_volume(r, g.STAGETAB(j) + r.STGOFFSET);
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
  double hi = hmax + omax;
  if (std::abs(volume - swr_group_volume(g, hi)) < DEPS) return hi;
  double D = volume - swr_group_volume(g, lo);
  if (std::abs(D) < DEPS) return lo;
  // A volume at or below the group's lowest volume is held at the lowest stage.
  if (D < 0.0) return lo;
  // A volume above the volume at the upper bound: the bound rises until it holds the volume.
  for (int grow = 0; grow < 200 && volume - swr_group_volume(g, hi) > 0.0; ++grow) {
    const double span = std::max(1.0, hi - lo);
    const double before = swr_group_volume(g, hi);
    lo = hi;
    D = volume - before;
    hi = hi + span;
    if (swr_group_volume(g, hi) <= before) return lo;  // a table that stops growing cannot hold more
  }
  double prev = 1.0e9, mid = hi;
  for (int k = 1;; ++k) {
    mid = hi + 0.5 * (lo - hi);
    const double d = volume - swr_group_volume(g, mid);
    if (std::abs(d) < DEPS || std::abs(mid - prev) < DEPS || k > 100) return mid;
    if (D * d > 0.0) {
      lo = mid;
      D = d;
    } else {
      hi = mid;
    }
    prev = mid;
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
  }
  for (int m = 1; m <= ng; ++m) {
    const TRCHGRP& g = SWR->RCHGRP(m);
    if (!treated(g)) continue;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(g.REACH(k));
      V1(m) += swr_reach_volume(r, r.STAGE);
    }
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
