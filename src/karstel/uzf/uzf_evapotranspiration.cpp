// Unsaturated-zone flow package: evapotranspiration from the waves of a column's root zone.
#include "karstel/uzf/gwf2uzf1_ZKR.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/uzf/uzf_internal.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
using namespace uzf_internal;

namespace {

// The store full while evapotranspiration adds waves (no such case is reported otherwise).
[[noreturn]] void too_many_waves_et(int cell, int n, int col, int row) {
  const std::string text = "TOO MANY WAVES IN UNSAT CELL " + std::to_string(cell) + " " + std::to_string(n) + " " +
                           std::to_string(col) + " " + std::to_string(row);
  plat::ListWriter(plat::CONSOLE) << text << "PROGRAM TERMINATED IN ETFROMWAVES";
  if (gb::ILISTUNIT > 0 && plat::unit_is_open(gb::ILISTUNIT))
    plat::ListWriter(gb::ILISTUNIT) << text << "PROGRAM TERMINATED IN ETFROMWAVES; INCREASE NSETS2";
  USTOPMSG(" ");
}

}  // namespace

namespace uzf_internal {

// Evapotranspiration from the waves of the root zone (depths 0..rd): every part of the profile
// there loses r dt of water content, down to the extinction water content, and the waves are
// reshaped into a valid stack. Returns the depth of water removed (never negative: a reshaping
// that would add water is undone). With split 1 the removal is added to the column's UZETLAY by
// layer.
double ETFROMWAVES(const Waves& w, int& n, const Props& p, const UzfColumnStep& c) {
  namespace uzs = uzf_column_state;
  const double dth = c.et_rate * c.dt;
  if (dth <= 1.0e-10 || c.extwc == nullptr) return 0.0;
  const int m = n;
  const int room = uzs::NWAVMAX + 2;
  // The set-up sizes the copy; only a caller without it (a lone column) gets one here.
  if (!uzs::WAVESAVE.allocated() || uzs::WAVESAVE.extent(1) < room) {
    uzs::WAVESAVE.allocate(1, room, 1, 4, 0.0);
    uzs::IWAVESAVE.allocate(1, room, 1, 2, 0);
  }
  for (int k = 1; k <= m; ++k) {
    uzs::WAVESAVE(k, 1) = w.D(k);
    uzs::WAVESAVE(k, 2) = w.T(k);
    uzs::WAVESAVE(k, 3) = w.F(k);
    uzs::WAVESAVE(k, 4) = w.S(k);
    uzs::IWAVESAVE(k, 1) = w.IT(k);
    uzs::IWAVESAVE(k, 2) = w.LT(k);
  }
  if (*c.extwc < p.thtr) *c.extwc = static_cast<float>(p.thtr + 1.0e-5);
  const double thx = p.thtr + static_cast<double>(static_cast<float>(static_cast<double>(*c.extwc) - p.thtr));
  const double rd = c.ext_depth;
  const double coef = p.eps * p.ks / (p.thts - p.thtr);
  const auto Kof = [&](double th) { return p.ks * pow0((th - p.thtr) / (p.thts - p.thtr), p.eps); };
  const auto Sx = [&](double th) {
    return coef * pow0(pow0((th - p.thtr) / (p.thts - p.thtr), p.eps), p.eps - 1.0);
  };
  // Jump speed of wave k over the wave j below it.
  const auto jump = [&](int k, int j) {
    const double kj = pow0((w.T(j) - p.thtr) / (p.thts - p.thtr), p.eps);
    const double kk = pow0((w.T(k) - p.thtr) / (p.thts - p.thtr), p.eps);
    return p.ks * (kj - kk) / (w.T(j) - w.T(k));
  };
  const auto speed_over_below = [&](int k) {
    return std::fabs(w.T(k - 1) - w.T(k)) < 1.0e-6 ? Sx(w.T(k)) : jump(k, k - 1);
  };
  const auto dried = [&](double th) { return th - dth > thx ? th - dth : (th > thx ? thx : th); };
  const auto storage = [&](int count, bool saved) {
    double W = 0.0;
    for (int k = 1; k <= count; ++k) {
      const double dk = saved ? uzs::WAVESAVE(k, 1) : w.D(k);
      const double up = k < count ? (saved ? uzs::WAVESAVE(k + 1, 1) : w.D(k + 1)) : 0.0;
      W += (saved ? uzs::WAVESAVE(k, 2) : w.T(k)) * (dk - up);
    }
    return W;
  };
  const auto make_room = [&](int extra) {
    if (n + extra >= uzs::NWAVMAX) too_many_waves_et(c.cell, n + extra, c.col, c.row);
  };
  const double W0 = storage(m, true);

  if (n == 1 && w.D(1) <= rd) {
    const double th = dried(w.T(1));
    if (th != w.T(1)) {
      w.T(1) = th;
      w.F(1) = Kof(th);
    }
  } else if (n == 1) {
    const double x = w.T(1) - dth;
    if (dth > 1.0e-30 && !(x <= thx && w.T(1) <= thx)) {
      make_room(1);
      w.T(2) = x > thx ? x : thx;
      w.F(2) = Kof(w.T(2));
      w.S(2) = (w.F(1) - w.F(2)) / (w.T(1) - w.T(2));
      w.D(2) = rd;
      w.IT(2) = 0;
      w.LT(2) = 1;
      n = 2;
    }
  } else if (w.D(n) > rd) {
    if (w.T(n) > thx) {
      const double th = w.T(n) - dth > thx ? w.T(n) - dth : thx;
      if (w.T(n) - th > 1.0e-30) {
        make_room(1);
        w.T(n + 1) = th;
        w.F(n + 1) = Kof(th);
        w.S(n + 1) = (w.F(n) - w.F(n + 1)) / (w.T(n) - th);
        w.D(n + 1) = rd;
        w.IT(n + 1) = 0;
        w.LT(n + 1) = 1;
        ++n;
      }
    }
  } else {
    int s = 1;
    if (w.D(1) > rd) {
      int pp = 1;
      while (pp < n && w.D(pp + 1) > rd) ++pp;
      if (w.T(pp) <= thx) {
        s = n;
        for (int k = pp + 1; k <= n - 1; ++k)
          if (w.T(k) > thx) {
            s = k;
            break;
          }
      } else {
        // The trailing set (count at q, leader q - 1) that holds the base of the root zone.
        int q = 0;
        for (int k = pp; k >= 1; --k)
          if (w.IT(k) > 0 && pp < k - 1 + w.IT(k)) {
            q = k;
            break;
          }
        int pn = pp;
        if (w.D(pp) - rd > 1.0e-5) {
          make_room(1);
          w.shift_up(pp, n);
          pn = pp + 1;
          w.D(pn) = rd;
          ++n;
          if (q > 0) {
            w.T(pn) = p.thtr + (w.T(q - 1) - p.thtr) * std::pow(rd / w.D(q - 1), 1.0 / (p.eps - 1.0));
            w.F(pn) = Kof(w.T(pn));
            w.S(pn) = p.c_wide(w.T(pn));
          }
        }
        s = pn;
        if (q > 0) {
          // The set is cut at the base of the root zone; its members above become fronts, up to
          // position q + count whether or not a wave was inserted (without one, the wave just
          // above the set too).
          const int last = std::min(n, q + w.IT(q));
          w.IT(q) = std::max(0, pn - q);
          for (int k = pn + 1; k <= last; ++k) {
            w.LT(k) = 1;
            w.IT(k) = 0;
            w.S(k) = speed_over_below(k);
          }
        }
      }
    }
    // Drying pass over the waves of the root zone.
    int k = s;
    while (k <= n) {
      const int mt = k + 1 <= n ? w.IT(k + 1) : 0;
      if (mt > 0) {
        for (int j = k; j <= std::min(n, k + mt); ++j) {
          w.T(j) = dried(w.T(j));
          w.F(j) = Kof(w.T(j));
          w.LT(j) = 1;
          w.IT(j) = 0;
          w.S(j) = (j == k || j == 1) ? Sx(w.T(j)) : speed_over_below(j);
        }
        k += mt + 1;
      } else if (w.T(k) <= thx) {
        if (k > 1 && w.LT(k) == 1) w.S(k) = speed_over_below(k);
        ++k;
      } else {
        w.T(k) = dried(w.T(k));
        w.F(k) = Kof(w.T(k));
        w.IT(k) = 0;
        if (k == 1) {
          w.LT(1) = 0;
        } else if (w.T(k - 1) < w.T(k)) {
          w.LT(k) = 0;
          w.S(k) = (w.F(k) - w.F(k - 1)) / (w.T(k) - w.T(k - 1));
        } else {
          w.LT(k) = 1;
          w.S(k) = speed_over_below(k);
        }
        ++k;
      }
    }
  }
  // Merge adjacent waves left with the same content.
  {
    int k = 1, e = 0;
    while (k <= n - 1) {
      if (w.IT(k) > 0) e = k + w.IT(k) - 1;
      if (std::fabs(w.T(k) - w.T(k + 1)) < 1.0e-6 && k > e && w.IT(k + 2) == 0) {
        w.remove(k + 2, n);
        --n;
      } else {
        ++k;
      }
    }
  }
  double removed = W0 - storage(n, false);
  if (removed < 0.0) {
    for (int k = 1; k <= std::max(n, m); ++k) {
      const bool live = k <= m;
      w.D(k) = live ? uzs::WAVESAVE(k, 1) : 0.0;
      w.T(k) = live ? uzs::WAVESAVE(k, 2) : 0.0;
      w.F(k) = live ? uzs::WAVESAVE(k, 3) : 0.0;
      w.S(k) = live ? uzs::WAVESAVE(k, 4) : 0.0;
      w.IT(k) = live ? uzs::IWAVESAVE(k, 1) : 0;
      w.LT(k) = live ? uzs::IWAVESAVE(k, 2) : 0;
    }
    n = m;
    removed = 0.0;
  }
  if (c.split == 1 && removed > static_cast<double>(1.0e-15f)) {
    // The saved profile, for the water each layer held before the removal.
    double* sd = &uzs::WAVESAVE(1, 1);
    double* st = &uzs::WAVESAVE(1, 2);
    const UzfWaveLists before{sd, st, sd, sd, &uzs::IWAVESAVE(1, 1), &uzs::IWAVESAVE(1, 2)};
    const Waves w0{before};
    const double dw = c.land - c.head;
    double z = 0.0;
    for (int k = c.first_layer; k <= gb::NLAY; ++k) {
      const float thick = k == c.first_layer ? static_cast<float>(c.land - bottom_of(c.col, c.row, k))
                                             : top_of(c.col, c.row, k) - bottom_of(c.col, c.row, k);
      if (!(thick > 1.0e-15f) || z >= dw) continue;
      const double zn = std::min(dw, z + thick);
      double e = (water_above(w0, m, p.thtr, zn) - water_above(w0, m, p.thtr, z)) -
                 (water_above(w, n, p.thtr, zn) - water_above(w, n, p.thtr, z));
      if (e < static_cast<double>(1.0e-15f)) e = 0.0;
      uzs::UZETLAY(c.col, c.row, k) += e;
      z = zn;
    }
  }
  return removed;
}

}  // namespace uzf_internal
