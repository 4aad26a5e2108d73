// Reach geometry tables: elevation against cross-section area, volume, wetted perimeter, top width
// and surface area for the five geometry types, the reach's layer range, and the table lookup.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

constexpr double EPS = 1.0e-6;      // height of the step just above a bottom or top
constexpr double HEADROOM = 5.0;    // above a sheet, or a channel bottom above the cell top
constexpr double EXTENSION = 10.0;  // the last point above the top

void allocate_table(TREACH& r, int n) {
  r.NGTAB = n;
  for (plat::Array1<double>* a : {&r.GELEV, &r.GXAREA, &r.GVOL, &r.GWETPER, &r.GTOPW, &r.GSAREA})
    a->allocate(1, n, 0.0);
}

void set_elevations(TREACH& r, plat::Array1<double>& cand) {
  SSWR_SORT_DISTINCT(cand);
  allocate_table(r, cand.ubound());
  for (int i = 1; i <= r.NGTAB; ++i) r.GELEV(i) = cand(i);
}

// The same for the fourteen candidates of a channel or sheet, kept on the stack: a list this
// short is sorted by straight insertion, the very steps the sort to distinct values takes for it.
void set_elevations(TREACH& r, std::array<double, 14>& cand) {
  constexpr int n = 14;
  static_assert(n - 1 < 15, "straight insertion only");
  double* a = cand.data();
  for (int j = 1; j < n; ++j) {
    const double v = a[j];
    int i = j - 1;
    for (; i >= 0; --i) {
      if (a[i] <= v) break;
      a[i + 1] = a[i];
    }
    a[i + 1] = v;
  }
  int m = 0;  // index of the last value kept
  for (int k = 1; k < n; ++k)
    if (a[k] > a[m]) a[++m] = a[k];
  allocate_table(r, m + 1);
  for (int i = 1; i <= r.NGTAB; ++i) r.GELEV(i) = a[i - 1];
}

// Rectangular (no side slope) and trapezoidal channels.
void fill_channel(TREACH& r, double zt) {
  for (int i = 2; i <= r.NGTAB; ++i) {
    const double dz = r.GELEV(i) - r.GELEV(i - 1);
    const double b = r.GSSLOPE > 0.0 ? dz / r.GSSLOPE : 0.0;
    const double c = r.GELEV(i) <= zt ? 1.0 : 0.0;
    const double w = std::max(r.GTOPW(i - 1), r.GWIDTH);
    r.GXAREA(i) = r.GXAREA(i - 1) + (w + c * b) * dz;
    r.GVOL(i) = r.GXAREA(i) * r.DLEN;
    r.GWETPER(i) = std::max(r.GWETPER(i - 1), r.GWIDTH) + 2.0 * c * std::sqrt(dz * dz + b * b);
    r.GTOPW(i) = w + 2.0 * c * b;
    r.GSAREA(i) = std::max(r.GSAREA(i - 1), r.DLEN * r.GWIDTH) + 2.0 * c * b * r.DLEN;
  }
}

// Irregular section: each segment adds its wetted part, a triangle while the water rises across
// it and a full strip once both ends are under water.
void fill_irregular(TREACH& r, double T) {
  const double L = r.DLEN;
  for (int k = 1; k <= r.NGXS - 1; ++k) {
    const double x1 = r.GXSDIST(k), e1 = r.GXSELEV(k), x2 = r.GXSDIST(k + 1), e2 = r.GXSELEV(k + 1);
    const double dx = x2 - x1, dz = std::abs(e2 - e1);
    const double s = std::abs(dx) > 0.0 ? dz / dx : 0.0;
    double a = 0.0, p = 0.0, w = 0.0, f = 0.0;
    for (int i = 1; i <= r.NGTAB; ++i) {
      const double h = r.GELEV(i);
      const double dh = i == 1 ? 0.0 : h - r.GELEV(i - 1);
      const double c = (i == 1 ? h <= T : r.GELEV(i - 1) <= T) ? 1.0 : 0.0;
      if (h <= e1 && h <= e2) {
        a = p = w = f = 0.0;
      } else if (h > e1 && h > e2) {
        a = a + dh * dx;
        w = dx;
        f = dx * L;
        if (c == 1.0) p = std::sqrt(dx * dx + dz * dz);
      } else {
        const double g = std::abs(s) > 0.0 ? dh / s : dx;
        const double wprev = w;
        w = wprev + g;
        f = w * L;
        a = a + (wprev + g / 2.0) * dh;
        p = p + c * std::sqrt(dh * dh + g * g);
      }
      r.GXAREA(i) += a;
      r.GVOL(i) += a * L;
      r.GWETPER(i) += p;
      r.GTOPW(i) += w;
      r.GSAREA(i) += f;
    }
  }
}

// The upper end i (2..n) of the first bracketing pair X(i-1), X(i) of x, by binary search over
// ascending elevations X(1..n).
int upper_bracket(const plat::Array1<double>& X, int n, double x) {
  int lo = 2, hi = n;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (X(mid) >= x) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

}  // namespace

double SSWR_TABLE_INTERP8(const plat::Array1<double>& X, const plat::Array1<double>& Y, double x) {
  if (!X.allocated()) return 0.0;
  const int n = X.ubound();
  if (n < 1) return 0.0;
  if (x < X(1)) return Y(1);
  if (n < 2) return 0.0;
  if (x > X(n)) {
    const double dx = X(n) - X(n - 1);
    const double m = std::abs(dx) > 0.0 ? (Y(n) - Y(n - 1)) / dx : 0.0;
    return Y(n) + (x - X(n)) * m;
  }
  const int i = upper_bracket(X, n, x);
  if (!(X(i - 1) <= x && x <= X(i))) return 0.0;
  const double dx = X(i) - X(i - 1);
  const double m = std::abs(dx) > 0.0 ? (Y(i) - Y(i - 1)) / dx : 0.0;
  return Y(i - 1) + (x - X(i - 1)) * m;
}

double swr_reach_volume(const TREACH& r, double stage) {
  if (r.NGTAB < 1) return 0.0;
  if (r.NGTAB == 1) return r.GVOL(1);
  return SSWR_TABLE_INTERP8(r.GELEV, r.GVOL, stage);
}

bool swr_table_ascending(const TREACH& r) {
  if (r.NGTAB < 2 || !r.GELEV.allocated()) return true;
  const int n = r.GELEV.ubound();
  for (int i = 2; i <= n; ++i)
    if (!(r.GELEV(i - 1) <= r.GELEV(i))) return false;
  return true;
}

// The pieces follow swr_reach_volume and SSWR_TABLE_INTERP8 case by case, with the same
// operands, so that A + (x - B) * M is the very expression the look-up evaluates. With ascending
// elevations the look-up takes, for a stage inside the table, the first segment i whose upper
// elevation is at or above the stage: segment 2 for X(1) <= x <= X(2), segment i > 2 for
// X(i-1) < x <= X(i).
void swr_volume_piece(const TREACH& r, double x, bool ascending, ReachVolumePiece& p) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  auto flat = [&p](double v, double low, double high) {
    p.FLAT = true;
    p.A = v;
    p.B = p.M = 0.0;
    p.LOW = low;
    p.HIGH = high;
  };
  if (r.NGTAB < 1) return flat(0.0, -INF, INF);
  if (r.NGTAB == 1) return flat(r.GVOL(1), -INF, INF);
  const plat::Array1<double>& X = r.GELEV;
  const plat::Array1<double>& Y = r.GVOL;
  if (!X.allocated() || X.ubound() < 1) return flat(0.0, -INF, INF);
  const int n = X.ubound();
  const bool usable = ascending && !std::isnan(x);
  // Just below X(1): the last stage that the look-up sends below the table.
  auto below_first = [&X] { return std::nextafter(X(1), -INF); };
  if (x < X(1)) return usable ? flat(Y(1), -INF, below_first()) : flat(Y(1), x, x);
  if (n < 2 || !usable) {
    // Not cached: the plain look-up's value at x, valid at x alone (an empty range for NaN).
    const double v = SSWR_TABLE_INTERP8(X, Y, x);
    return flat(v, std::nextafter(x, -INF), x);
  }
  p.FLAT = false;
  if (x > X(n)) {
    const double dx = X(n) - X(n - 1);
    p.M = std::abs(dx) > 0.0 ? (Y(n) - Y(n - 1)) / dx : 0.0;
    p.A = Y(n);
    p.B = X(n);
    p.LOW = X(n);
    p.HIGH = INF;
    return;
  }
  const int i = upper_bracket(X, n, x);
  const double dx = X(i) - X(i - 1);
  p.M = std::abs(dx) > 0.0 ? (Y(i) - Y(i - 1)) / dx : 0.0;
  p.A = Y(i - 1);
  p.B = X(i - 1);
  p.LOW = i == 2 ? below_first() : X(i - 1);
  p.HIGH = X(i);
}

void swr_add_reach_volumes(const TREACH& r, const plat::Array1<double>& stages, double offset,
                           plat::Array1<double>& sums) {
  const int j1 = stages.lbound(), j2 = stages.ubound();
  bool rising = swr_table_ascending(r) && r.NGTAB >= 2 && r.GELEV.allocated() && r.GELEV.ubound() >= 2;
  for (int j = j1 + 1; rising && j <= j2; ++j) rising = stages(j - 1) <= stages(j);
  if (!rising) {
    for (int j = j1; j <= j2; ++j) sums(j) += swr_reach_volume(r, stages(j) + offset);
    return;
  }
  // Stages that do not fall over a table that does not fall: the segment that the look-up picks
  // for a stage (the first whose upper elevation is at or above it) lies at or after the one of
  // the stage before, so the search goes on from there. The values are the look-up's own.
  const plat::Array1<double>& X = r.GELEV;
  const plat::Array1<double>& Y = r.GVOL;
  const int n = X.ubound();
  int i = 2;
  for (int j = j1; j <= j2; ++j) {
    const double x = stages(j) + offset;
    double v;
    if (x < X(1)) {
      v = Y(1);
    } else if (x > X(n)) {
      const double dx = X(n) - X(n - 1);
      const double m = std::abs(dx) > 0.0 ? (Y(n) - Y(n - 1)) / dx : 0.0;
      v = Y(n) + (x - X(n)) * m;
    } else if (std::isnan(x)) {
      v = SSWR_TABLE_INTERP8(X, Y, x);
    } else {
      while (X(i) < x) ++i;
      const double dx = X(i) - X(i - 1);
      const double m = std::abs(dx) > 0.0 ? (Y(i) - Y(i - 1)) / dx : 0.0;
      v = Y(i - 1) + (x - X(i - 1)) * m;
    }
    sums(j) += v;
  }
}

double swr_group_volume(const TRCHGRP& g, double stage) {
  double v = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const TREACH& r = SWR->REACH(g.REACH(k));
    v += swr_reach_volume(r, stage + r.STGOFFSET);
  }
  return v;
}

void SSWR_SET_REACH_GEOTAB(int IRCH, int IGEOTYPE, int IGCNDOP, int NGEOPTS, double GMANNING, double GWIDTH,
                           double GBELEV, double GSSLOPE, double GCND, double GLK, double GCNDLN, double GETEXTD,
                           const plat::Array2<double>& POINTS) {
  TREACH& r = SWR->REACH(IRCH);
  r.NGEOPTS = NGEOPTS;
  r.IGEOTYPE = IGEOTYPE;
  r.IGCNDOP = IGCNDOP;
  r.GMANNING = GMANNING;
  r.GSSLOPE = GSSLOPE;
  r.GWIDTH = GWIDTH;
  r.GBELEV = GBELEV;
  r.GCND = GCND;
  r.GLK = GLK;
  r.GCNDLN = GCNDLN;
  r.GETEXTD = IGEOTYPE == 5 ? GETEXTD : 0.0;
  if ((IGCNDOP == 0 && GCND > 0.0) || (IGCNDOP == 1 && GLK > 0.0) || IGCNDOP == 2 || IGCNDOP == 3) r.IAQCONN = 1;
  const int j = r.JRCHCOL, i = r.IRCHROW;
  const double top = gb::BOTELEV(j, i, 0);
  if (IGEOTYPE == 3) {
    r.NGXS = NGEOPTS;
    r.GXSDIST.allocate(1, NGEOPTS, 0.0);
    r.GXSELEV.allocate(1, NGEOPTS, 0.0);
    for (int k = 1; k <= NGEOPTS; ++k) {
      r.GXSDIST(k) = POINTS(k, 1);
      r.GXSELEV(k) = POINTS(k, 2) + r.GOFFSET;
    }
  }
  // Every type replaces the table below; any other type leaves the reach without one.
  if (r.NGTAB > 0 && (IGEOTYPE < 1 || IGEOTYPE > 5)) allocate_table(r, 0);
  plat::Array1<double> cand;
  switch (IGEOTYPE) {
    case 1:
    case 2:
    case 5: {
      double zb, zt;
      if (IGEOTYPE == 5) {
        zb = top;
        zt = top + HEADROOM;
        r.GWIDTH = gb::DELR(j);
        r.DLEN = gb::DELC(i);
      } else {
        zb = GBELEV + r.GOFFSET;
        zt = zb > top ? zb + HEADROOM : top;
      }
      r.GBELEV = zb;
      r.GTOPELEV = top;
      const double d = zt > zb ? (zt + EPS - zb) / 10.0 : 0.0;
      std::array<double, 14> c{};
      c[0] = zb;
      c[1] = zb + EPS;
      c[2] = zt;
      c[3] = zt + EPS;
      c[4] = zt + EXTENSION;
      for (int k = 1; k <= 9; ++k) c[static_cast<std::size_t>(4 + k)] = zb + EPS + k * d;
      set_elevations(r, c);
      if (IGEOTYPE == 5) {
        const double W = r.GWIDTH, L = r.DLEN;
        for (int k = 1; k <= r.NGTAB; ++k) {
          r.GWETPER(k) = W;
          r.GTOPW(k) = W;
          r.GSAREA(k) = L * W;
          if (k >= 2) {
            r.GXAREA(k) = W * (r.GELEV(k) - zb);
            r.GVOL(k) = L * W * (r.GELEV(k) - zb);
          }
        }
      } else {
        fill_channel(r, zt);
      }
      break;
    }
    case 3: {
      double zmin = 1.0e30, zmax = -1.0e30;
      for (int k = 1; k <= NGEOPTS; ++k) {
        zmin = std::min(zmin, r.GXSELEV(k));
        zmax = std::max(zmax, r.GXSELEV(k));
      }
      r.GBELEV = zmin;
      r.GTOPELEV = std::min(top, zmax);
      const double d = (zmax - zmin + EPS) / 10.0;
      cand.allocate(1, NGEOPTS + 13);
      for (int k = 1; k <= NGEOPTS; ++k) cand(k) = r.GXSELEV(k);
      cand(NGEOPTS + 1) = zmin + EPS;
      cand(NGEOPTS + 2) = top;
      cand(NGEOPTS + 3) = top + EPS;
      double largest = cand(1);
      for (int k = 2; k <= NGEOPTS + 3; ++k) largest = std::max(largest, cand(k));
      cand(NGEOPTS + 4) = largest + EXTENSION;
      for (int k = 1; k <= 9; ++k) cand(NGEOPTS + 4 + k) = zmin + EPS + k * d;
      set_elevations(r, cand);
      fill_irregular(r, top);
      break;
    }
    case 4: {
      allocate_table(r, NGEOPTS);
      double highest = -1.0e30;
      for (int k = 1; k <= NGEOPTS; ++k) {
        r.GELEV(k) = POINTS(k, 1) + r.GOFFSET;
        r.GVOL(k) = POINTS(k, 2);
        r.GWETPER(k) = POINTS(k, 3);
        r.GSAREA(k) = POINTS(k, 4);
        r.GXAREA(k) = POINTS(k, 5);
        r.GTOPW(k) = 0.0;
        highest = std::max(highest, r.GELEV(k));
      }
      r.GBELEV = r.GELEV(1);
      r.GTOPELEV = std::min(top, highest);
      r.DLEN = 1.0;
      break;
    }
    default:
      break;
  }
  double smax = 0.0;
  for (int k = 2; k <= r.NGTAB; ++k) smax = std::max(smax, r.GSAREA(k));
  const float cell = gb::DELR(j) * gb::DELC(i);
  r.GSAREAMAX = std::min(static_cast<double>(cell), smax);
}

void SSWR_SET_REACH_LAYERS(int IRCH) {
  TREACH& r = SWR->REACH(IRCH);
  if (r.KRCH > 0) {
    r.LAYSTR = r.LAYEND = r.KRCH;
    return;
  }
  const int IOUT = swr_listing_unit();
  if (r.IGEOTYPE == 5) {
    plat::wfmt(IOUT, "(//1X,'KRCH MUST BE SET TO 1 FOR REACH',1X,I5,1X,'WHICH IS SPECIFIED WITH IGEOTYPE =',1X,I5,"
                     "/1X,'TERMINATING SIMULATION.')",
               IRCH, 5);
    swr_input_stop("KRCH MUST BE SET TO 1 IF IGEOTYPE = 5");
  }
  if (gb::NLAY == 1) {
    r.LAYSTR = r.LAYEND = 1;
    return;
  }
  const int j = r.JRCHCOL, i = r.IRCHROW;
  int kstr = 0, kend = 0;
  for (int k = 1; k <= gb::NLAY; ++k) {
    const double top = gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1);
    const double bot = gb::BOTELEV(j, i, gb::LBOTIDX(k));
    if (bot <= r.GTOPELEV && r.GTOPELEV <= top) kstr = k;
    if (bot <= r.GBELEV && r.GBELEV <= top) kend = k;
  }
  // A range that names no layer of the grid would leave the reach without an aquifer connection.
  if (kstr == 0 || kend == 0)
    swr_input_stop("REACH " + std::to_string(IRCH) + ": GEOMETRY TOP AND BOTTOM DO NOT BOTH LIE IN A LAYER OF ITS CELL");
  r.LAYSTR = std::min(kstr, kend);
  r.LAYEND = std::max(kstr, kend);
}
