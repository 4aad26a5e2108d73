// Unsaturated flow beneath stream reaches: kinematic waves in the column of one width cell.
#include "karstel/sfr/sfr_unsat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;

constexpr double kNever = static_cast<double>(1.0e30f);  // parallel fronts never meet
constexpr double kTiny = static_cast<double>(1.0e-15f);
constexpr double kWeightA = static_cast<double>(0.495f), kWeightB = static_cast<double>(0.505f);
constexpr double kEventTiny = static_cast<double>(1.0e-7f);

// 1-based views of a column's slots.
struct Waves {
  double *D, *TH, *F, *S;
  int *TR, *SC;
  int cap;
  explicit Waves(const SfrUzColumn& c)
      : D(c.depth - 1), TH(c.theta - 1), F(c.flux - 1), S(c.speed - 1), TR(c.trail - 1), SC(c.setcnt - 1),
        cap(c.capacity) {}
  int sc(int k) const { return k >= 1 && k <= cap ? SC[k] : 0; }
  void copy(int to, int from) {
    D[to] = D[from];
    TH[to] = TH[from];
    F[to] = F[from];
    S[to] = S[from];
    TR[to] = TR[from];
    SC[to] = SC[from];
  }
  void clear(int k) {
    D[k] = TH[k] = F[k] = S[k] = 0.0;
    TR[k] = SC[k] = 0;
  }
  // Removes wave k: waves k+1..n move down one slot.
  void remove(int k, int n) {
    for (int j = k; j < n; ++j) copy(j, j + 1);
    if (n >= 1) clear(n);
  }
};

[[noreturn]] void too_many_waves(const char* cell, int reach, int n, const std::string& where) {
  const std::string head = std::string("TOO MANY WAVES IN ") + cell;
  plat::ListWriter(plat::CONSOLE) << head << reach << n << "   PROGRAM TERMINATED IN " + where;
  if (gb::ILISTUNIT > 0 && plat::unit_is_open(gb::ILISTUNIT))
    plat::ListWriter(gb::ILISTUNIT) << head << reach << n
                                    << "   PROGRAM TERMINATED IN " + where + "; INCREASE NSFRSETS";
  USTOPMSG(" ");
}

// Speed of the front between a wave of content tb behind one of content ta ahead of it, from
// the fluxes in single precision; the characteristic speed when the contents coincide.
double front_speed(const SfrUzSoil& s, double ta, double tb) {
  if (std::fabs(ta - tb) < kTiny) return sfr_uz_speed(s, tb);
  const double qa = static_cast<float>(sfr_uz_flux(s, ta)), qb = static_cast<float>(sfr_uz_flux(s, tb));
  return (qa - qb) / (ta - tb);
}

// Moves every front by dt; the followers of a set keep their shape behind the set's head.
void advance(Waves& w, int n, const SfrUzSoil& s, double dt) {
  int j = 2;
  while (j <= n) {
    const int m = w.SC[j];
    if (m > 0) {
      const int h = j - 1;
      if (w.TH[h] - s.thtr > kTiny)
        for (int k = j; k <= std::min(j + m - 1, n); ++k)
          w.D[k] = w.D[h] * std::pow((kWeightA * w.TH[k] + kWeightB * w.TH[k - 1] - s.thtr) / (w.TH[h] - s.thtr),
                                     s.eps - 1.0);
      j += m;
    } else {
      w.D[j] += w.S[j] * dt;
      ++j;
    }
  }
}

double meet_time(const Waves& w, int j) {
  const double ds = w.S[j - 1] - w.S[j];
  if (std::fabs(ds) <= kTiny) return kNever;
  return (w.D[j] - w.D[j - 1]) / ds;
}

// Decrements the follower count of the set whose last follower is wave i-1; true when done.
bool drop_last_follower(Waves& w, int i) {
  for (int l = i - 1; l >= 1; --l)
    if (w.SC[l] > 0) {
      if (i - l == w.SC[l]) {
        --w.SC[l];
        return true;
      }
      return false;
    }
  return false;
}

// Merges the marked waves with the waves they caught; returns the number removed.
int merge(Waves& w, int& n, const std::vector<int>& mark, const SfrUzSoil& s, const SfrUzRouting& r) {
  const int n0 = n;
  int removed = 0, i = 3;
  while (i <= n0) {
    if (!mark[i] || i > n) {
      i += (i <= n && w.SC[i] > 0) ? w.SC[i] : 1;
      continue;
    }
    const double tha = i == 3 ? r.theta1 : w.TH[i - 2];
    const double qa = i == 3 ? r.q1 : w.F[i - 2];
    auto nudge = [&]() {
      const float dth = static_cast<float>(std::fabs(w.TH[i] - tha)), dq = static_cast<float>(std::fabs(w.F[i] - qa));
      if (i == 3 ? dth <= 1.0e-9f : dth < 1.0e-9f) w.TH[i] = tha - 1.0e-9;
      if (i == 3 ? dq <= 1.0e-15f : dq < 1.0e-15f) w.F[i] = qa - 1.0e-15;
    };
    auto shock = [&]() { return (w.F[i] - qa) / (w.TH[i] - tha); };
    int next = i + 1;
    if (w.TR[i] == 1 && w.sc(i + 1) < 1) {
      if (i + 1 <= w.cap) w.SC[i + 1] = 0;
      nudge();
      w.S[i] = shock();
      const bool dropped = drop_last_follower(w, i);
      if (dropped && w.TH[i] <= w.TH[i - 2]) {
        w.TR[i] = 1;
        w.S[i] = sfr_uz_speed(s, w.TH[i]);
      } else {
        w.TR[i] = 0;
      }
    } else if (w.TR[i] == 1) {
      const int m = w.SC[i + 1];
      if (std::fabs(w.S[i - 1]) > kTiny)
        for (int k = i + 1; k <= std::min(i + m, n); ++k) {
          w.TR[k] = 1;
          w.SC[k] = 0;
          w.S[k] = front_speed(s, w.TH[k - 1], w.TH[k]);
        }
      w.TR[i] = 0;
      nudge();
      if (w.F[i] - qa < 0.0) {
        w.S[i] = sfr_uz_speed(s, w.TH[i]);
        w.TR[i] = 1;
      } else {
        w.S[i] = shock();
      }
      drop_last_follower(w, i);
      next = i + 3 + w.sc(i + 2);
    } else {
      drop_last_follower(w, i);
      nudge();
      w.S[i] = shock();
    }
    w.remove(i - 1, n);
    --n;
    ++removed;
    i = next;
  }
  return removed;
}

}  // namespace

double sfr_uz_flux(const SfrUzSoil& s, double theta) {
  double se = (theta - s.thtr) / (s.thts - s.thtr);
  if (se < 1.0e-30) se = 0.0;
  return s.kv * std::pow(se, s.eps);
}

double sfr_uz_theta(const SfrUzSoil& s, double q) {
  if (q <= 0.0) return s.thtr;
  return s.thtr + (s.thts - s.thtr) * std::pow(q / s.kv, 1.0 / s.eps);
}

double sfr_uz_speed(const SfrUzSoil& s, double theta) {
  double se = (theta - s.thtr) / (s.thts - s.thtr);
  if (se < 1.0e-30) se = 0.0;
  return s.eps * s.kv / (s.thts - s.thtr) * std::pow(se, s.eps - 1.0);
}

void SGWF2SFR7WAVEROUTE(int& n, SfrUzRouting& r, double& volume, const SfrUzColumn& c, const SfrUzSoil& s,
                        double q0, double qn, float DELT) {
  Waves w(c);
  const double dt = DELT;
  // A new leading wave at the streambed carries the raised infiltration flux.
  if (r.ready == 0 && q0 - qn > r.tol) {
    if (q0 < 1.0e-30) q0 = 0.0;
    w.F[n] = q0;
    w.TH[n] = sfr_uz_theta(s, q0);
    if (n > 1 && w.TH[n] - w.TH[n - 1] > 1.0e-7) {
      w.S[n] = (q0 - w.F[n - 1]) / (w.TH[n] - w.TH[n - 1]);
      w.D[n] = 0.0;
      w.TR[n] = 0;
      w.SC[n] = 0;
    } else {
      w.clear(n);
      --n;
    }
  }
  if (n <= 1) {
    r.single = 1;
    return;
  }
  std::vector<double> time(static_cast<size_t>(w.cap) + 2, 0.0);
  std::vector<int> mark(static_cast<size_t>(w.cap) + 2, 0);
  while (r.single == 0) {
    // Time at which each wave catches the wave ahead of it.
    std::fill(time.begin(), time.end(), 0.0);
    std::fill(mark.begin(), mark.end(), 0);
    int j = 2;
    while (j <= n) {
      if (j < n && w.TR[j] == 1 && w.SC[j + 1] > 0) {
        for (;;) {
          const int m = w.SC[j + 1];
          time[j] = j < 3 ? kNever : meet_time(w, j);
          if (j + m < n) {
            const int jp = j + m + 1;
            double ratio = 0.0;
            if (std::fabs(w.TH[j] - s.thtr) > kTiny)
              ratio = (kWeightA * w.TH[jp - 1] + kWeightB * w.TH[jp - 2] - s.thtr) / (w.TH[j] - s.thtr);
            if (ratio < 1.0e-30) ratio = 0.0;
            const double p = std::pow(ratio, s.eps - 1.0);
            const double den = p * w.S[j] - w.S[jp];
            time[jp] = den == 0.0 ? kNever : (w.D[jp] - p * w.D[j]) / den;
            j = jp;
            if (j < n && w.TR[j] == 1 && w.SC[j + 1] > 0) continue;
          }
          ++j;
          break;
        }
      } else {
        time[j] = meet_time(w, j);
        ++j;
      }
    }
    for (int k = 2; k <= n; ++k)
      if (time[k] < 1.0e-30) time[k] = kNever;
    // Time for the second wave to reach the water table.
    double ta = kNever;
    if (n >= 2 && w.S[2] != 0.0) {
      ta = (w.D[1] - w.D[2]) / w.S[2];
      if (ta <= 0.0) ta = 1.0e-12;
    }
    // Earliest meeting; every wave tied at it stays marked.
    double tmin = dt - r.elapsed;
    for (int k = n; k >= 3; --k)
      if (time[k] <= tmin) {
        mark[k] = 1;
        tmin = time[k];
      }
    for (int k = 3; k <= n; ++k)
      if (time[k] > tmin) mark[k] = 0;
    const double rest = dt - r.elapsed;
    if (tmin > ta && r.elapsed + ta <= dt) {
      // The second wave reaches the water table and becomes the deepest.
      advance(w, n, s, ta);
      volume += w.F[1] * ta;
      r.theta1 = w.TH[2];
      r.q1 = w.F[2];
      const int followers = w.TR[2] == 1 ? w.sc(3) : 0;
      w.remove(1, n);
      --n;
      if (followers == 1) {
        w.SC[2] = 0;
        w.TR[2] = 1;
        w.S[2] = sfr_uz_speed(s, w.TH[2]);
      } else if (followers > 1) {
        for (int k = 2; k <= std::min(followers + 1, n); ++k) {
          w.SC[k] = 0;
          w.TR[k] = 1;
          w.S[k] = front_speed(s, w.TH[k - 1], w.TH[k]);
        }
      }
      w.TR[1] = 0;
      w.S[1] = 0.0;
      r.elapsed += ta;
    } else if (n > 2 && (tmin < kEventTiny || tmin < rest)) {
      advance(w, n, s, tmin);
      merge(w, n, mark, s, r);
      r.elapsed += tmin;
      volume += r.q1 * tmin;
    } else {
      advance(w, n, s, rest);
      r.elapsed = dt;
      volume += r.q1 * rest;
    }
    if (n <= 1) {
      r.single = 1;
      return;
    }
    if (!(static_cast<float>(dt - r.elapsed) > 1.0e-7f)) return;
  }
}

void SGWF2SFR7UZFLOW(int reach, double& q0, double& z, double z0, const SfrUzColumn& c, double& volume, int& n,
                     const SfrUzSoil& s, double& qn, float DELT) {
  Waves w(c);
  SfrUzRouting r;
  r.tol = std::max(1.0e-8, 1.0e-12 / static_cast<double>(DELT));
  qn = w.F[n];
  double zr = 0.0;
  bool rose = false;
  if (z - z0 < -r.tol) {
    zr = z;
    rose = true;
    z = z0;
    r.theta1 = w.TH[1];
    r.q1 = w.F[1];
  } else if (z - z0 > r.tol) {
    if (static_cast<float>(std::fabs(w.TH[1] - s.thtr)) > 1.0e-6f) {
      // A new deepest wave at residual content opens the deepened zone; room is tested first.
      if (n + 1 > w.cap) {
        volume = 0.0;
        too_many_waves("STREAM CELL", reach, n + 1, "UZFLOW-1");
      }
      for (int k = n; k >= 1; --k) w.copy(k + 1, k);
      ++n;
      w.D[1] = z;
      w.TH[1] = s.thtr;
      w.F[1] = w.S[1] = 0.0;
      w.TR[1] = w.SC[1] = 0;
      w.S[2] = w.TH[2] > s.thtr ? w.F[2] / (w.TH[2] - s.thtr) : 0.0;
      r.theta1 = s.thtr;
      r.q1 = 0.0;
      qn = w.F[n];
    } else {
      w.D[1] = z;
      r.theta1 = w.TH[1];
      r.q1 = w.F[1];
    }
  } else {
    r.theta1 = w.TH[1];
    r.q1 = w.F[1];
  }
  const double dq = q0 - qn;
  bool route = true;
  if (std::fabs(dq) > r.tol) {
    volume = 0.0;
    r.single = 0;
    if (n + 1 > w.cap) too_many_waves("STREAM CELL", reach, n + 1, "UZFLOW-2");
    ++n;
  } else if (n == 1) {
    volume = r.q1 * DELT;
    route = false;
  } else {
    volume = 0.0;
  }
  if (route && n > 1 && dq < -r.tol) {
    // The flux fell: trailing waves drain the wetter water behind the last front.
    if (q0 < 1.0e-30) q0 = 0.0;
    const double thnew = sfr_uz_theta(s, q0), thold = w.TH[n - 1];
    if (thold - thnew > 1.0e-6) {
      float tri = 0.0f;
      for (int i = 1; i <= c.ntrail; ++i) tri += static_cast<float>(i);
      const double step = c.ntrail > 1 ? (thold - thnew) / (static_cast<double>(tri) - 1.0) : 0.0;
      double th = thold - 1.0e-8;
      for (int i = 0; i < c.ntrail; ++i) {
        const int k = n + i;
        if (k > w.cap) too_many_waves("UNSAT CELL", reach, k, "TRAILWAVE SFR2");
        if (i > 0) th -= (i + 1) * step;
        w.TH[k] = std::max(th, s.thtr + 1.0e-6);
        w.D[k] = 0.0;
        w.TR[k] = w.SC[k] = 0;
        w.F[k] = sfr_uz_flux(s, w.TH[k]);
        w.S[k] = i == 0 ? sfr_uz_speed(s, w.TH[k]) : 0.0;
      }
      w.TR[n] = 1;
      if (c.ntrail > 1) w.SC[n + 1] = c.ntrail - 1;
      n += c.ntrail - 1;
      if (n > w.cap) too_many_waves("UNSAT CELL", reach, n, "UZFLOW-4");
    } else {
      w.D[n] = 0.0;
      w.TH[n] = thold;
      w.TR[n] = 1;
      w.SC[n] = 0;
      w.F[n] = sfr_uz_flux(s, thold);
      w.S[n] = sfr_uz_speed(s, thold);
    }
    r.ready = 1;
  }
  if (route && n > 1) {
    SGWF2SFR7WAVEROUTE(n, r, volume, c, s, q0, qn, DELT);
    if (r.single == 1) {
      volume += w.F[1] * (static_cast<double>(DELT) - r.elapsed);
      r.elapsed = 0.0;
      r.single = 0;
    }
  }
  // A risen water table releases the water held above residual content in the flooded interval.
  if (rose && z0 > zr) {
    double R = 0.0;
    if (n < 2 || w.D[2] < zr) {
      R = (w.D[1] - zr) * (w.TH[1] - s.thtr);
    } else {
      int e = 2;
      while (e + 1 <= n && w.D[e + 1] >= zr) ++e;
      for (int i = 1; i <= e - 1; ++i) R += (w.D[i] - w.D[i + 1]) * (w.TH[i] - s.thtr);
      R += (w.D[e] - zr) * (w.TH[e] - s.thtr);
    }
    z = zr;
    volume += R;
    if (volume < 1.0e-30) volume = 0.0;
  }
}
