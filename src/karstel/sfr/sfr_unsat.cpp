// Unsaturated flow beneath stream reaches: kinematic waves in the column of one width cell.
#include "karstel/sfr/sfr_unsat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;

constexpr double kNever = static_cast<double>(1.0e30f);  // parallel fronts never meet
constexpr double kTiny = static_cast<double>(1.0e-15f);
// The two weights add up to 1 and blend a follower's content with that of the wave ahead of it.
// WAVEROUTE must use the same blend to time a meeting as advance uses to place followers;
// otherwise a wave would be merged at a moment when the depths do not yet touch.
constexpr double kWeightA = static_cast<double>(0.495f), kWeightB = static_cast<double>(0.505f);
constexpr double kEventTiny = static_cast<double>(1.0e-7f);

// 1-based views of a column's slots.
struct Waves {
  // Depth is measured downward from the streambed: slot 1 is the deepest wave, resting on the
  // water table, and slot n the newest. A trailing set is a head with TR = 1 followed by its
  // followers; the first follower's SC holds their number, the others 0. With the head in slot 3
  // and SC[4] = 3, slots 4 to 6 follow it. The pointers refer to the caller's arrays, so edits act
  // on the column itself.
  double *D, *TH, *F, *S;
  int *TR, *SC;
  int cap;
  explicit Waves(const SfrUzColumn& c)
      : D(c.depth - 1), TH(c.theta - 1), F(c.flux - 1), S(c.speed - 1), TR(c.trail - 1), SC(c.setcnt - 1),
        cap(c.capacity) {}
  // Lookups one or two slots past a wave may run beyond the capacity, and they find 0 here. The
  // limit is the capacity, not n, which is why remove zeroes the slot it vacates: an old count
  // there would be read as a set.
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
    // Slots are copied in ascending order because each copy overwrites the slot below it. Counts
    // move along with their waves, so a set stays contiguous, but a count that included wave k has
    // to be lowered by the caller.
    for (int j = k; j < n; ++j) copy(j, j + 1);
    if (n >= 1) clear(n);
  }
};

// Callers test a slot number before they write to the slot and rely on this not returning. The
// listing unit is tried only when it is open; the console gets its message in either case.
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
  // The front's speed is the jump in flux over the jump in content, which has no value when the
  // contents coincide; the slope of the flux curve is its limit there. With kv = 1, thtr = 0.1,
  // thts = 0.3 and eps = 3, contents 0.2 and 0.3 carry fluxes 0.125 and 1, giving 0.875 / 0.1 =
  // 8.75, between the characteristic speeds 3.75 and 15.
  if (std::fabs(ta - tb) < kTiny) return sfr_uz_speed(s, tb);
  const double qa = static_cast<float>(sfr_uz_flux(s, ta)), qb = static_cast<float>(sfr_uz_flux(s, tb));
  return (qa - qb) / (ta - tb);
}

// Speed of a follower left without its set's head by a rising water table, against the wave of
// content ta ahead of it: from the relative fluxes Se^eps in single precision, 0 below 1E-15; the
// characteristic speed when the contents coincide.
double orphan_speed(const SfrUzSoil& s, double ta, double tb) {
  if (std::fabs(ta - tb) < 1.0e-30) return sfr_uz_speed(s, tb);
  const auto relative = [&](double th) {
    double se = (th - s.thtr) / (s.thts - s.thtr);
    if (se < 1.0e-30) se = 0.0;
    const float r = static_cast<float>(std::pow(se, s.eps));
    return r < 1.0e-15f ? 0.0 : static_cast<double>(r);
  };
  return (s.kv * relative(ta) - s.kv * relative(tb)) / (ta - tb);
}

// Moves every front by dt; the followers of a set keep their shape behind the set's head.
void advance(Waves& w, int n, const SfrUzSoil& s, double dt) {
  // The walk starts at slot 2 because the deepest wave marks the water table and does not move
  // here. It must ascend: a set's head sits just below its first follower and needs its new depth
  // before the followers are placed from it.
  int j = 2;
  while (j <= n) {
    const int m = w.SC[j];
    if (m > 0) {
      const int h = j - 1;
      // Followers have no motion of their own: the set left the streambed together, so depths stay
      // in proportion to Se^(eps-1). With eps = 3 and a blended excess content half the head's, a
      // follower lies at a quarter of the head's depth, 0.5 under a head at 2. A head at residual
      // content would make the ratio divide by zero, so its followers keep their depths.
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

// Solves for equal depths of wave j and the wave ahead. With depths 5 ahead and 3 behind and
// speeds 1 and 2, the time is (3 - 5) / (1 - 2) = 2. A faster wave ahead gives a negative time,
// which WAVEROUTE turns into kNever.
double meet_time(const Waves& w, int j) {
  const double ds = w.S[j - 1] - w.S[j];
  if (std::fabs(ds) <= kTiny) return kNever;
  return (w.D[j] - w.D[j - 1]) / ds;
}

// Decrements the follower count of the set whose last follower is wave i-1; true when done.
bool drop_last_follower(Waves& w, int i) {
  // The nearest count at or below slot i-1 belongs to the only set that could end there. With
  // SC[5] = 3 the set covers slots 5 to 7, so for i = 8 the distance 3 matches and the count
  // becomes 2. Call it before slot i-1 is removed, while the slot numbers still fit the counts.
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
      // A slot with a count is the first follower of a set, so the step passes over the whole set
      // at once.
      i += (i <= n && w.SC[i] > 0) ? w.SC[i] : 1;
      continue;
    }
    // The wave caught, i-1, disappears, so wave i now borders wave i-2. For slot 3 that neighbour
    // is the deepest wave, whose content and flux are kept in r.
    const double tha = i == 3 ? r.theta1 : w.TH[i - 2];
    const double qa = i == 3 ? r.q1 : w.F[i - 2];
    auto nudge = [&]() {
      // Keeps the shock speed finite when the merged wave matches its new neighbour. If content
      // and flux both coincide, wave i is set 1e-9 and 1e-15 below it, which gives a speed of
      // about 1e-6 in place of 0 / 0.
      const float dth = static_cast<float>(std::fabs(w.TH[i] - tha)), dq = static_cast<float>(std::fabs(w.F[i] - qa));
      if (i == 3 ? dth <= 1.0e-9f : dth < 1.0e-9f) w.TH[i] = tha - 1.0e-9;
      if (i == 3 ? dq <= 1.0e-15f : dq < 1.0e-15f) w.F[i] = qa - 1.0e-15;
    };
    auto shock = [&]() { return (w.F[i] - qa) / (w.TH[i] - tha); };
    int next = i + 1;
    if (w.TR[i] == 1 && w.sc(i + 1) < 1) {
      // A trailing wave without followers has caught wave i-1. It normally becomes an ordinary
      // front with the shock speed. If it took the last follower of a set and is no wetter than
      // the wave now ahead, it is still draining and keeps the trailing flag and the
      // characteristic speed.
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
          // The depth rule of a set holds only behind a trailing head. As the head is absorbed
          // into a front, its followers become independent trailing waves, each with a speed of
          // its own, because advance would otherwise leave them with the speed 0 they were created
          // with.
          w.TR[k] = 1;
          w.SC[k] = 0;
          w.S[k] = front_speed(s, w.TH[k - 1], w.TH[k]);
        }
      w.TR[i] = 0;
      nudge();
      // A flux below that of the wave ahead means drier soil behind wetter, which drains at the
      // characteristic speed and not as a shock.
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
    // Wave i moves down into slot i-1 here, so its new content, flux, speed and flags, as well as
    // the set's count, must all be written before this call.
    w.remove(i - 1, n);
    --n;
    ++removed;
    i = next;
  }
  return removed;
}

}  // namespace

double sfr_uz_flux(const SfrUzSoil& s, double theta) {
  // Content at or below residual is clamped to 0, since a negative base with a fractional exponent
  // would give NaN. Half the drainable content with kv = 2 and eps = 3 gives 2 * 0.125 = 0.25.
  double se = (theta - s.thtr) / (s.thts - s.thtr);
  if (se < 1.0e-30) se = 0.0;
  return s.kv * std::pow(se, s.eps);
}

double sfr_uz_theta(const SfrUzSoil& s, double q) {
  // The inverse of sfr_uz_flux. Nothing limits the result from above: a flux larger than kv would
  // give a content above thts, which is why sfr_uz_infiltration caps the fluxes it forms at kv.
  if (q <= 0.0) return s.thtr;
  return s.thtr + (s.thts - s.thtr) * std::pow(q / s.kv, 1.0 / s.eps);
}

double sfr_uz_speed(const SfrUzSoil& s, double theta) {
  // This is the derivative of sfr_uz_flux with respect to content, the speed at which a given
  // content travels down. It needs thts above thtr, and eps above 1 for the speed to vanish at
  // residual content.
  double se = (theta - s.thtr) / (s.thts - s.thtr);
  if (se < 1.0e-30) se = 0.0;
  return s.eps * s.kv / (s.thts - s.thtr) * std::pow(se, s.eps - 1.0);
}

// Routes one column from event to event. Each pass finds the earliest of three things: a wave
// catching another, the second wave reaching the water table, or the end of the step. It moves all
// waves by that time and adds the flux at the bottom times that time to volume. When a single wave
// remains it returns early with r.single = 1, and the caller must add the flux of the time left.
void SGWF2SFR7WAVEROUTE(int& n, SfrUzRouting& r, double& volume, const SfrUzColumn& c, const SfrUzSoil& s,
                        double q0, double qn, float DELT) {
  Waves w(c);
  const double dt = DELT;
  // A new leading wave at the streambed carries the raised infiltration flux.
  if (r.ready == 0 && q0 - qn > r.tol) {
    if (q0 < 1.0e-30) q0 = 0.0;
    // Slot n has already been counted by SGWF2SFR7UZFLOW but is still unfilled. It becomes a sharp
    // front only if it is wetter than the wave ahead by more than 1e-7, which also keeps the
    // speed's divisor away from zero; otherwise the slot is cleared and handed back.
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
    // Nothing is left to route; r.elapsed is still 0, so the caller charges the whole step at the
    // flux of the one wave.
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
          // The head of a set is timed against the wave ahead like any other, but the wave behind
          // the set, jp, meets the last follower, whose depth is p times the head's.
          const int m = w.SC[j + 1];
          time[j] = j < 3 ? kNever : meet_time(w, j);
          if (j + m < n) {
            const int jp = j + m + 1;
            double ratio = 0.0;
            if (std::fabs(w.TH[j] - s.thtr) > kTiny)
              ratio = (kWeightA * w.TH[jp - 1] + kWeightB * w.TH[jp - 2] - s.thtr) / (w.TH[j] - s.thtr);
            if (ratio < 1.0e-30) ratio = 0.0;
            const double p = std::pow(ratio, s.eps - 1.0);
            // From D[jp] + S[jp] t = p (D[j] + S[j] t). With p = 0.25, a head at depth 4 and a
            // front behind the set at 0.5, both at speed 1, t = (0.5 - 1) / (0.25 - 1) = 0.667,
            // when both lie at 1.167.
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
    // Zero marks a slot the walk passed over, such as a follower, and a negative time a pair that
    // is drawing apart; neither may win the search for the earliest event.
    for (int k = 2; k <= n; ++k)
      if (time[k] < 1.0e-30) time[k] = kNever;
    // Time for the second wave to reach the water table.
    double ta = kNever;
    if (n >= 2 && w.S[2] != 0.0) {
      // A wave already at or below the water table gets a tiny positive time, so its arrival is
      // handled at once without moving time backwards.
      ta = (w.D[1] - w.D[2]) / w.S[2];
      if (ta <= 0.0) ta = 1.0e-12;
    }
    // Earliest meeting; every wave tied at it stays marked.
    double tmin = dt - r.elapsed;
    // The bound falls as the scan goes down, so slots marked early may turn out to be too late and
    // are unmarked by the second loop. Times 2, 1 and 1 in slots 5, 4 and 3 mark all three, and
    // then slot 5 is dropped. Slot 2 is left out because its meeting with the deepest wave is the
    // arrival timed by ta.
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
      // The old bottom flux applies up to the arrival, so it is charged before slot 1 is removed.
      // The new bottom content and flux, and the follower count in slot 3, are read before the
      // removal as well, because every wave then changes slots.
      volume += w.F[1] * ta;
      r.theta1 = w.TH[2];
      r.q1 = w.F[2];
      const int followers = w.TR[2] == 1 ? w.sc(3) : 0;
      w.remove(1, n);
      --n;
      // The head of the set is now the fixed bottom of the column, and the followers can no longer
      // take their depths from it, so they are released as separate trailing waves with speeds of
      // their own.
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
      // The waves must stand at the meeting depth before they are merged. Merging removes slot 2
      // or higher, so the bottom wave and its flux r.q1 hold for the whole interval.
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
    // Less than about 1e-7 of remaining time counts as the end of the step. Written as a negation,
    // the test also leaves the loop if the difference is not a number.
    if (!(static_cast<float>(dt - r.elapsed) > 1.0e-7f)) return;
  }
}

// Takes one column through a step, editing it in place: the bottom is fitted to the water table, a
// change in infiltration starts a front or a set of trailing waves, the waves are routed, and a
// rise finally releases the water it floods. The volume returned is per unit of bed area; n, z, q0
// and qn are updated for the caller.
void SGWF2SFR7UZFLOW(int reach, double& q0, double& z, double z0, const SfrUzColumn& c, double& volume, int& n,
                     const SfrUzSoil& s, double& qn, float DELT) {
  Waves w(c);
  SfrUzRouting r;
  // One tolerance serves both depths and fluxes. It grows for very short steps: DELT = 1e-5 gives
  // 1e-12 / 1e-5 = 1e-7, above the floor of 1e-8.
  r.tol = std::max(1.0e-8, 1.0e-12 / static_cast<double>(DELT));
  qn = w.F[n];
  double zr = 0.0;
  bool rose = false;
  if (z - z0 < -r.tol) {
    // A rise is postponed: routing uses the old depth z0, and the new depth is kept in zr until
    // the flooded water is added at the end. Applying it now would lose the waves' motion through
    // the interval before it floods.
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
      // Copied from the top down so that no wave is overwritten before it has moved. The old
      // deepest wave becomes slot 2, a front entering soil at residual content, whose speed is its
      // flux over its excess content.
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
      // The bottom is already practically at residual content, so the dry zone only grows deeper
      // and no new wave is needed.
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
    // Reserves slot n for the change: SGWF2SFR7WAVEROUTE fills it with a front when the flux rose,
    // and the code below starts trailing waves in it when the flux fell. Until then the last real
    // wave is n-1.
    ++n;
  } else if (n == 1) {
    // One uniform wave under unchanged infiltration passes its flux for the whole step without
    // routing.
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
      // The drop in content is split into growing steps. With 4 waves tri is 10 and step is a
      // ninth of the drop; the followers take 2, 3 and 4 steps, 9 in all, so the last one ends at
      // the new content, apart from the offset of 1e-8 below the old content at which the head
      // starts.
      for (int i = 1; i <= c.ntrail; ++i) tri += static_cast<float>(i);
      const double step = c.ntrail > 1 ? (thold - thnew) / (static_cast<double>(tri) - 1.0) : 0.0;
      double th = thold - 1.0e-8;
      for (int i = 0; i < c.ntrail; ++i) {
        const int k = n + i;
        if (k > w.cap) too_many_waves("UNSAT CELL", reach, k, "TRAILWAVE SFR2");
        if (i > 0) th -= (i + 1) * step;
        // The floor just above residual content keeps the set out of the case in which advance has
        // to leave followers where they are. The flux is taken from the floored content so that
        // the two stay consistent.
        w.TH[k] = std::max(th, s.thtr + 1.0e-6);
        w.D[k] = 0.0;
        w.TR[k] = w.SC[k] = 0;
        w.F[k] = sfr_uz_flux(s, w.TH[k]);
        w.S[k] = i == 0 ? sfr_uz_speed(s, w.TH[k]) : 0.0;
      }
      // The flag belongs to the head, the count to the first follower. The head's slot is already
      // in n, so only the followers are added: with n = 3 and 4 waves, slots 4 to 6 follow, SC[4]
      // = 3 and n becomes 6.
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
      // Routing stopped early with one wave left, and its flux fills the rest of the step. If 4 of
      // 10 time units have elapsed, 6 more are charged.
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
      // Wave i fills the interval from its own depth up to that of wave i+1. With depths 10, 7 and
      // 3 and a water table risen to 5, e is 2: wave 1 gives up 3 units of depth and wave 2 gives
      // up 2. The waves themselves stay in the column; uz_cut_flooded removes them when the budget
      // is formed.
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

// ---------------------------------------------------------------------------------------------
// The columns beneath the reaches of the network.

namespace {

namespace sn = sfr_stream_network;

int uz_cells(int icalc) { return icalc == 1 ? 1 : (icalc == 2 ? sn::NUZCELL : 0); }
int uz_block() { return sn::NTRAILWAVE * sn::NSFRSETS; }
// The cells of a reach share one array column in consecutive blocks. With 10 trailing waves and 30
// sets a block has 300 slots, and cell 2 starts at slot 301.
int uz_first(int k) { return (k - 1) * uz_block() + 1; }

SfrUzSoil uz_soil(int l) {
  SfrUzSoil s;
  s.thtr = sn::UZTHRES(l);
  s.thts = sn::UZTHSAT(l);
  s.eps = sn::UZEPS(l);
  s.kv = sn::REACHUZVK(l);
  return s;
}

// Chooses between the step-start arrays, which only startup and the budget move on, and the
// working arrays that each formulation pass may spoil. The view points into them and treats a
// block as contiguous along the first index.
SfrUzColumn uz_view(bool start, int k, int l) {
  const int j = uz_first(k);
  SfrUzColumn c;
  if (start) {
    c = {&sn::UZDEPTH0(j, l), &sn::UZTHETA0(j, l), &sn::UZFLUX0(j, l), &sn::UZSPEED0(j, l),
         &sn::UZTRAIL0(j, l), &sn::UZSETCNT0(j, l), uz_block(), sn::NTRAILWAVE};
  } else {
    c = {&sn::UZDEPTH(j, l), &sn::UZTHETA(j, l), &sn::UZFLUX(j, l), &sn::UZSPEED(j, l),
         &sn::UZTRAIL(j, l), &sn::UZSETCNT(j, l), uz_block(), sn::NTRAILWAVE};
  }
  return c;
}

// A width cell takes part in a step when it holds water above residual content, more than one
// wave, or received seepage.
bool uz_marked(int k, int l) {
  return sn::UZTHETA0(uz_first(k), l) > sn::UZTHRES(l) || sn::UZNWAVE(k, l) > 1 || k <= sn::UZLASTCELL(l);
}

void uz_clear_cell(bool start, int k, int l, double thtr) {
  SfrUzColumn c = uz_view(start, k, l);
  for (int j = 0; j < c.capacity; ++j) {
    c.depth[j] = c.flux[j] = c.speed[j] = 0.0;
    c.theta[j] = thtr;
    c.trail[j] = c.setcnt[j] = 0;
  }
  // The wave count has no separate working copy, so clearing a working column also resets the
  // count of the step-start column.
  sn::UZNWAVE(k, l) = 1;
}

// Water above residual content per unit area held by a column of n waves.
double uz_held(const SfrUzColumn& c, int n, double thtr) {
  double sum = 0.0;
  // Each wave's content extends from its depth up to the next wave, the last one up to the
  // streambed. Depths 10 and 4 with excess contents 0.1 and 0.2 hold 0.1 * 6 + 0.2 * 4 = 1.4.
  for (int j = 0; j < n; ++j) sum += (c.theta[j] - thtr) * (c.depth[j] - (j + 1 < n ? c.depth[j + 1] : 0.0));
  return sum;
}

// Wetted perimeter of the depth intervals of an eight-point section.
void uz_section_perimeters(int l, int seg) {
  // Points 1 to 8 of the section are horizontal positions and 9 to 16 elevations. The height range
  // is cut into NUZCELL equal levels; the perimeter wetted at each level, less that of the level
  // below, belongs to the cell, so the cells add up to the whole without counting a side twice.
  float zmax = sn::SEGXSECT(9, seg), zmin = zmax;
  for (int p = 2; p <= 8; ++p) {
    zmax = std::max(zmax, sn::SEGXSECT(p + 8, seg));
    zmin = std::min(zmin, sn::SEGXSECT(p + 8, seg));
  }
  const float dz = (zmax - zmin) / static_cast<float>(sn::NUZCELL);
  double prev = 0.0;
  for (int i = 1; i <= sn::NUZCELL; ++i) {
    const double D = static_cast<float>(static_cast<float>(i) * dz);
    double P = 0.0;
    for (int p = 2; p <= 8; ++p) {
      const double x1 = sn::SEGXSECT(p - 1, seg), x2 = sn::SEGXSECT(p, seg);
      const double z1 = sn::SEGXSECT(p + 7, seg), z2 = sn::SEGXSECT(p + 8, seg);
      const double len = std::hypot(x2 - x1, z2 - z1);
      if (len <= 0.0) {
        if (z1 < D) plat::ListWriter(plat::CONSOLE) << "two cross-section points are identical," << " check input. Segment number " << seg;
        continue;
      }
      const double lo = std::min(z1, z2), hi = std::max(z1, z2);
      // A side wholly at or above the level (a flat side lying on it included) is not wetted.
      if (lo >= D) continue;
      // A side partly under the level counts in proportion to height: a side 5 long rising from 1
      // to 3 contributes 2.5 at level 2.
      if (hi <= D) P += len;
      else P += len * (D - lo) / (hi - lo);
    }
    sn::UZWPER(i, l) = P - prev;
    prev = P;
  }
}

}  // namespace

void sfr_uz_allocate() {
  const int nw = sn::NUZWAVE, nr = sn::NUZREACH, nc = sn::NUZCELL;
  // Each wave property exists twice, for the step-start and the working column. NUZWAVE must cover
  // the blocks of all width cells, since uz_view hands out a full block for every cell.
  for (auto* a : {&sn::UZDEPTH, &sn::UZTHETA, &sn::UZFLUX, &sn::UZSPEED, &sn::UZDEPTH0, &sn::UZTHETA0, &sn::UZFLUX0,
                  &sn::UZSPEED0})
    a->allocate(1, nw, 1, nr, 0.0);
  for (auto* a : {&sn::UZTRAIL, &sn::UZSETCNT, &sn::UZTRAIL0, &sn::UZSETCNT0}) a->allocate(1, nw, 1, nr, 0);
  for (auto* a : {&sn::UZWSTOR, &sn::UZDSTOR, &sn::UZINFLUX, &sn::UZINFOLD, &sn::UZWPER, &sn::UZWPACT, &sn::UZRECHV})
    a->allocate(1, nc, 1, nr, 0.0);
  sn::UZLASTCELL.allocate(1, nr, 0);
  sn::UZRCHW.allocate(1, nr, 0.0);
  sn::UZPRDEP.allocate(1, sn::NUZPROFILE, 1, nr, 0.0f);
  sn::UZPRTHA.allocate(1, sn::NUZPROFILE, 1, nr, 0.0f);
  sn::UZPRTH1.allocate(1, sn::NUZPROFILE, 1, nr, 0.0f);
}

void sfr_uz_startup(int KPER) {
  if (sn::IUNSATZ != 1) return;
  const bool transient = gb::ISTEADY(KPER) == 0;
  // Mode 1 sets the columns up in the first stress period; mode 2 rebuilds them when a transient
  // period follows a steady one, from the infiltration of the steady solution. In other periods
  // the columns simply carry on.
  int mode = 0;
  if (KPER == 1) mode = 1;
  else if (transient && gb::ISTEADY(KPER - 1) != 0) mode = 2;
  if (mode == 0) return;
  for (int l = 1; l <= sn::NSTRM; ++l) {
    const int seg = sn::REACHCELL(4, l), icalc = sn::SEGFLAGS(1, seg);
    if (icalc != 1 && icalc != 2) continue;
    const int i = sn::REACHCELL(2, l), j = sn::REACHCELL(3, l);
    const double b = sn::REACHDATA(4, l), L = sn::REACHDATA(1, l);
    const SfrUzSoil s = uz_soil(l);
    int k = sn::REACHCELL(1, l);
    // Descends to the first layer whose head stands above its own bottom, which is the water
    // table. If no layer holds water, k ends past NLAY and the bottom of the lowest layer is used;
    // kc brings the index back into range for IBOUND.
    if (gb::IBOUND(j, i, k) > 0)
      while (k <= gb::NLAY && !(gb::BOTELEV(j, i, gb::LBOTIDX(k)) < gb::HNEW(j, i, k))) ++k;
    const double w = k > gb::NLAY ? gb::BOTELEV(j, i, gb::LBOTIDX(gb::NLAY)) : gb::HNEW(j, i, k);
    const int kc = std::min(k, gb::NLAY);
    if (gb::IBOUND(j, i, kc) < 1) {
      sn::UZDEPTH0(1, l) = sn::UZFLUX0(1, l) = sn::UZSPEED0(1, l) = 0.0;
      sn::UZTHETA0(1, l) = s.thtr;
      sn::UZWSTOR(1, l) = sn::UZINFOLD(1, l) = 0.0;
      continue;
    }
    const int ncell = uz_cells(icalc);
    if (icalc == 2) uz_section_perimeters(l, seg);
    else sn::UZWPER(1, l) = sn::REACHDATA(5, l);
    for (int kk = 1; kk <= ncell; ++kk) uz_clear_cell(true, kk, l, s.thtr);
    // With the water table at or above the streambed there is no zone, and the cleared columns are
    // the right start.
    if (b <= w) continue;
    for (int kk = 1; kk <= ncell; ++kk) {
      const int f = uz_first(kk);
      sn::UZDEPTH0(f, l) = b - w;
      sn::UZNWAVE(kk, l) = 1;
      double q = 0.0, theta = s.thtr, stored = 0.0;
      if (mode == 2) {
        // The steady infiltration is assumed to fill the column evenly, so content, flux and
        // stored water all follow from that one flux.
        q = sn::UZINFLUX(kk, l);
        if (q > 0.0) {
          theta = sfr_uz_theta(s, q);
          stored = (b - w) * L * static_cast<float>(theta - s.thtr) * sn::UZWPER(kk, l);
        } else {
          q = 0.0;
        }
      } else if (transient) {
        theta = sn::UZTHINI(l);
        float a = static_cast<float>(sn::UZTHINI(l) - s.thtr);
        const float c = static_cast<float>(s.thts - s.thtr);
        if (a < 1.0e-15f) a = 0.0f;
        stored = sn::UZWPER(kk, l) * L * (b - w) * a;
        q = a < 1.0e-15f || c < 1.0e-15f ? 0.0 : s.kv * std::pow(static_cast<double>(a) / c, s.eps);
      }
      sn::UZTHETA0(f, l) = theta;
      sn::UZFLUX0(f, l) = q;
      sn::UZWSTOR(kk, l) = stored;
      // The initial content of a transient start is no earlier infiltration: the cell's previous
      // flux stays as it was (cell 1 takes its slot's flux below).
      if (mode == 2 || !transient) sn::UZINFOLD(kk, l) = q;
    }
    sn::UZINFOLD(1, l) = sn::UZFLUX0(1, l);
  }
}

void sfr_uz_infiltration(int l, int icalc, double depth, double seep, double qlimit) {
  const int ncell = sn::IUNSATZ == 1 ? uz_cells(icalc) : 0;
  if (ncell == 0) return;
  const SfrUzSoil s = uz_soil(l);
  const float L = sn::REACHDATA(1, l);
  const double Kb = sn::REACHDATA(6, l), thick = sn::REACHDATA(8, l);
  if (seep <= 0.0 || qlimit <= 0.0) {
    // Without seepage a column that still holds water goes on draining, and it needs an active
    // perimeter for its recharge to be counted.
    if (sn::UZTHETA0(1, l) > s.thtr || sn::UZNWAVE(1, l) > 1) sn::UZWPACT(1, l) = sn::UZWPER(1, l);
    for (int k = 1; k <= ncell; ++k) sn::UZINFLUX(k, l) = 0.0;
  } else if (icalc == 1) {
    // Flow through the bed is Kb times a gradient of depth over thickness plus 1, limited by the
    // soil: Kb = 0.1, depth 2 and thickness 1 give 0.3, cut to 0.2 when kv is 0.2. If this over
    // the wetted area exceeds qlimit, the flux is set so that the total equals qlimit.
    const double cap = Kb >= s.kv ? s.kv : std::min<double>(s.kv, Kb * (depth / thick + 1.0));
    sn::UZWPACT(1, l) = sn::UZWPER(1, l);
    sn::UZLASTCELL(l) = 1;
    sn::UZINFLUX(1, l) = cap * sn::UZWPER(1, l) * L > qlimit ? qlimit / (sn::UZWPER(1, l) * L) : cap;
  } else {
    const int top = sn::UZNWAVE(1, l);
    const double thn = sn::UZTHETA0(top, l);
    // At residual content a small saturation is substituted, since 0 to a negative power is
    // infinite. psi is negative, so subtracting it adds the pull of dry soil to the gradient.
    const double se = thn <= s.thtr ? 0.01 / (s.thts - s.thtr) : (thn - s.thtr) / (s.thts - s.thtr);
    const double psi = static_cast<float>(static_cast<double>(-0.15f) * std::pow(se, -1.0 / s.eps));
    const double cap = std::min<double>(s.kv, Kb * ((depth - psi) / thick + 1.0));
    // The lowest cells are filled first, each up to its capacity. A seepage of 10 over cells that
    // take 4 each is split 4, 4, 2. Cells without a share are not written here, so they rely on
    // the zeros sfr_uz_formulate sets beforehand.
    double rest = seep;
    for (int k = 1; k <= ncell; ++k) {
      if (!(k == 1 || sn::UZTHETA0(uz_first(k), l) > s.thtr || sn::UZNWAVE(k, l) > 1 || rest > 0.0)) continue;
      sn::UZWPACT(k, l) = sn::UZWPER(k, l);
      sn::UZLASTCELL(l) = k;
      if (rest > 0.0) {
        const double V = static_cast<float>(cap * sn::UZWPER(k, l) * L);
        if (rest > V) {
          sn::UZINFLUX(k, l) = cap;
          rest -= V;
        } else {
          sn::UZINFLUX(k, l) = rest / (sn::UZWPER(k, l) * L);
          rest = 0.0;
        }
      }
    }
  }
}

double sfr_uz_seepage(int l, int icalc, double q, double pw, double tol, bool& full) {
  full = false;
  const int ncell = sn::IUNSATZ == 1 ? uz_cells(icalc) : 0;
  if (ncell == 0) return q;
  // At most what the zone's vertical conductivity passes beneath the stream.
  double wsum = 0.0;
  for (int k = 1; k <= ncell; ++k) wsum += sn::UZWPER(k, l);
  const float L = sn::REACHDATA(1, l);
  const float area = static_cast<float>(sn::REACHDATA(1, l) * wsum);
  q = std::min(q, static_cast<double>(sn::REACHUZVK(l) * area));
  if (std::fabs(q) > 1.0e-30) {
    // A seepage whose flux through the wetted bed differs from the last step's by no more than
    // the tolerance keeps the last step's value, so that the column does not start a new wave
    // for a change it cannot resolve.
    const double wet = pw * L;
    const double prev = sn::UZRCHW.in_bounds(l) ? sn::UZRCHW(l) : 0.0;
    if (wet > 0.0 && tol >= std::fabs(static_cast<float>(q / wet - prev / wet))) q = prev;
    // A column within two trailing sets of its capacity takes no new seepage this step.
    const int room = uz_block() - 2 * sn::NTRAILWAVE - 1;
    for (int k = 1; k <= sn::NUZCELL; ++k)
      if (sn::UZNWAVE(k, l) > room) full = true;
    if (full) q = 0.0;
  }
  // Seepage within the tolerance of nothing is none.
  if (q - tol < 1.0e-30) q = 0.0;
  return q;
}

void sfr_uz_store_seepage(int l, int icalc, bool below_bed) {
  if (sn::IUNSATZ != 1 || uz_cells(icalc) == 0 || !sn::UZRCHW.in_bounds(l)) return;
  // The value kept here is the one sfr_uz_seepage compares with in the next step. Zero is stored
  // when there is no zone, so a zone that forms later is not held to an old seepage.
  sn::UZRCHW(l) = below_bed ? sn::RCHLKAV(l) : 0.0;
}

// Estimates the recharge of a reach for the current heads, to be called on every solver pass. The
// routing runs on working copies, and apart from a column reset when the water table stood at the
// bed, the step-start state stays untouched until sfr_uz_budget_reach. RCHUZRHS receives a rate
// here, while the budget adds volumes to it.
void sfr_uz_formulate(int l, int icalc, double h, double h0, double depth, double qlimit, bool steady, double& qL) {
  const double b = sn::REACHDATA(4, l);
  const int ncell = sn::IUNSATZ == 1 ? uz_cells(icalc) : 0;
  if (ncell == 0) {
    if (h < b) sn::RCHUZRHS(l) += qL;
    return;
  }
  const SfrUzSoil s = uz_soil(l);
  const float L = sn::REACHDATA(1, l);
  const float delt = gb::DELT;
  for (int k = 1; k <= ncell; ++k) sn::UZINFLUX(k, l) = 0.0;
  sn::UZLASTCELL(l) = 0;
  if (h < b) {
    // The step's seepage enters the width cells up to the streambed's capacity; a single-cell
    // channel loses what its cell takes.
    sfr_uz_infiltration(l, icalc, depth, sn::RCHLKAV(l), qlimit);
    if (icalc == 1) qL = L * sn::UZINFLUX(1, l) * sn::UZWPACT(1, l);
  }
  if (steady) {
    // In a steady period nothing can be stored, so the infiltration reaches the water table
    // unchanged.
    if (h < b) sn::RCHUZRHS(l) += qL;
    return;
  }
  if (!(h < b || h0 < b)) return;
  double volume = 0.0;
  for (int k = 1; k <= ncell; ++k) {
    const int f = uz_first(k);
    sn::UZRECHV(k, l) = 0.0;
    if (!(sn::UZWPACT(k, l) > 0.0 || sn::UZTHETA0(f, l) > s.thtr || sn::UZNWAVE(k, l) > 1)) continue;
    // Every pass routes the step again from the step-start column.
    int n = sn::UZNWAVE(k, l);
    const SfrUzColumn start = uz_view(true, k, l), c = uz_view(false, k, l);
    if (h0 - b >= -2.0e-15) {
      n = 1;
      uz_clear_cell(false, k, l, s.thtr);
      sn::UZNWAVE(k, l) = 1;
    } else {
      for (int j = 0; j < c.capacity; ++j) {
        c.depth[j] = start.depth[j];
        c.theta[j] = start.theta[j];
        c.flux[j] = start.flux[j];
        c.speed[j] = start.speed[j];
        c.trail[j] = start.trail[j];
        c.setcnt[j] = start.setcnt[j];
      }
    }
    const double d1 = start.depth[0];
    double z0 = 0.0, z = b - h;
    // The new depth is the column's own depth plus the fall in head: 5 with a head falling from 95
    // to 94 becomes 6. Building on the stored depth keeps the waves consistent with their bottom;
    // a column of no depth starts from the bed and the new head.
    if (std::fabs(d1) > 1.0e-30) {
      z0 = d1;
      z = d1 + (h0 - h);
    }
    z0 = std::max(z0, 0.0);
    z = std::max(z, 0.0);
    double q0 = sn::UZINFLUX(k, l), V = 0.0, qn = 0.0;
    SGWF2SFR7UZFLOW(l, q0, z, z0, c, V, n, s, qn, delt);
    sn::UZRECHV(k, l) = std::max(0.0, std::max(V, 0.0) * L * sn::UZWPACT(k, l));
    volume += sn::UZRECHV(k, l);
  }
  sn::RCHUZRHS(l) += volume / delt;
}

namespace {

// Moves the step-start columns of the marked cells through the step on the final heads.
void uz_step_columns(int l, int ncell, double h, double h0, const SfrUzSoil& s, std::vector<int>& marked) {
  const double b = sn::REACHDATA(4, l);
  const float L = sn::REACHDATA(1, l);
  for (int k = 1; k <= ncell; ++k) {
    const SfrUzColumn c = uz_view(true, k, l);
    if (!marked[k]) {
      sn::UZRECHV(k, l) = 0.0;
      // Cells at rest share the water table of the reach and copy the depth of cell 1, which the
      // ascending loop has already updated.
      c.depth[0] = sn::UZDEPTH0(1, l);
      sn::UZINFOLD(k, l) = sn::UZINFLUX(k, l);
      continue;
    }
    const double d1 = c.depth[0];
    double z0 = 0.0, z = b - h;
    if (std::fabs(d1) > 1.0e-30) {
      z0 = d1;
      z = d1 + (h0 - h);
    }
    z0 = std::max(z0, 0.0);
    z = std::max(z, 0.0);
    int n = sn::UZNWAVE(k, l);
    double q0 = sn::UZINFLUX(k, l), V = 0.0, qn = 0.0;
    SGWF2SFR7UZFLOW(l, q0, z, z0, c, V, n, s, qn, gb::DELT);
    // Unlike the passes of sfr_uz_formulate, this saves the new wave count and flux as the start
    // of the next step, so running it twice in one step would move the columns twice.
    sn::UZNWAVE(k, l) = n;
    sn::UZRECHV(k, l) = std::max(0.0, L * sn::UZWPACT(k, l) * V);
    sn::UZINFOLD(k, l) = sn::UZINFLUX(k, l);
  }
}

void uz_mark(int l, int ncell, std::vector<int>& marked) {
  for (int k = 1; k <= ncell; ++k) marked[k] = uz_marked(k, l) ? 1 : 0;
}

// Cuts away the waves of a column that a risen water table, at depth z, has flooded.
void uz_cut_flooded(const SfrUzColumn& c, int& n, double z, double rise, const SfrUzSoil& s) {
  Waves w(c);
  int a = 0;
  for (int j = 2; j <= n; ++j)
    if (w.D[j] >= z) a = j;
  // No second wave is flooded, so the column only becomes shorter. The water lost with it has
  // already been counted by SGWF2SFR7UZFLOW.
  if (a == 0) {
    w.D[1] -= rise;
    return;
  }
  // Followers whose set head is cut away become independent trailing waves.
  std::vector<int> orphan(static_cast<size_t>(n) + 2, 0);
  for (int p = 2; p <= n; ++p)
    if (w.SC[p] > 0 && p - 1 <= a)
      for (int f = p; f <= std::min(p + w.SC[p] - 1, n); ++f)
        if (f > a) orphan[f] = 1;
  // Taken before the shift, which overwrites slot 1. For depths 10, 7 and 3 and a rise of 5, a is
  // 2: wave 2 moves to slot 1 with depth 10 - 5 = 5, and the wave at 3 becomes slot 2.
  const double top = static_cast<float>(w.D[1]) - rise;
  const int shift = a - 1;
  for (int j = a; j <= n; ++j) {
    w.copy(j - shift, j);
    orphan[j - shift] = orphan[j];
  }
  for (int j = n - shift + 1; j <= n; ++j) w.clear(j);
  n -= shift;
  w.D[1] = top;
  w.S[1] = 0.0;
  w.TR[1] = w.SC[1] = 0;
  for (int j = 2; j <= n; ++j)
    if (orphan[j]) {
      w.TR[j] = 1;
      w.SC[j] = 0;
      w.S[j] = orphan_speed(s, w.TH[j - 1], w.TH[j]);
    }
}

// Water-content profile beneath a reach for the stream gauges.
void uz_profile(int l, int ncell, double thtr) {
  (void)thtr;
  const float L = sn::REACHDATA(1, l);
  const double d1 = sn::UZDEPTH0(1, l);
  for (int m = 1; m <= sn::NUZPROFILE; ++m) sn::UZPRDEP(m, l) = sn::UZPRTHA(m, l) = sn::UZPRTH1(m, l) = 0.0f;
  // The divisor is slightly above 20 so that twenty single-precision additions of dz stay just
  // inside the column and do not lose the last interval to the test against d1.
  const float dz = static_cast<float>(d1 / 20.001);
  if (!(d1 >= dz) || dz <= 0.0f) return;
  double wsum = 0.0;
  for (int k = 1; k <= ncell; ++k) wsum += sn::UZWPER(k, l);
  // Water between the streambed and depth zm in cell k, per unit area.
  auto water = [&](int k, double zm) {
    const SfrUzColumn c = uz_view(true, k, l);
    const int n = sn::UZNWAVE(k, l);
    double v = 0.0;
    for (int j = n - 1; j >= 0; --j) {
      const double top = j + 1 < n ? c.depth[j + 1] : 0.0, bottom = std::min(c.depth[j], zm);
      if (bottom > top) v += c.theta[j] * (bottom - top);
    }
    return v;
  };
  float prev_all = 0.0f, prev_one = 0.0f, zm = 0.0f;
  for (int m = 1; m <= sn::NUZPROFILE; ++m) {
    zm += dz;
    if (zm > d1) break;
    double all = 0.0;
    for (int k = 1; k <= ncell; ++k) all += L * sn::UZWPER(k, l) * water(k, zm);
    const double one = L * sn::UZWPER(1, l) * water(1, zm);
    const float area = static_cast<float>(dz * L);
    sn::UZPRDEP(m, l) = zm;
    // Stored water is computed cumulatively from the bed, so the difference between two depths,
    // divided by the volume of the slice, is the mean content of that slice.
    sn::UZPRTHA(m, l) = static_cast<float>((all - prev_all) / (area * wsum));
    sn::UZPRTH1(m, l) = static_cast<float>((one - prev_one) / (area * sn::UZWPER(1, l)));
    prev_all = static_cast<float>(all);
    prev_one = static_cast<float>(one);
  }
}

}  // namespace

// Closes the step for one reach on the final heads and returns its rate to the groundwater. The
// signs of D and D0 choose the case: no zone at either end of the step, a zone flooded during it,
// or a zone present at its end, which is steady, continuing or newly formed.
double sfr_uz_budget_reach(int l, int icalc, double h, double h0, bool cbc, bool gages, double& ratin,
                           double& ratout) {
  const int ncell = uz_cells(icalc);
  const SfrUzSoil s = uz_soil(l);
  const double b = sn::REACHDATA(4, l), leak = sn::RCHLKAV(l);
  const float L = sn::REACHDATA(1, l), delt = gb::DELT;
  const float D = static_cast<float>(h - b), D0 = static_cast<float>(h0 - b);
  std::vector<int> marked(static_cast<size_t>(ncell) + 1, 0);
  double vsum = 0.0, dsum = 0.0, ssum = 0.0, togw = 0.0;
  auto& B = sn::UZBUDGET;
  auto zone_terms = [&]() {
    // Reads the recharge volume and storage change of the reach, so it must run after the branch
    // has added them. Entries 1 to 3 of the budget are volumes and 4 to 6 the matching rates.
    const double W = sn::RCHUZRHS(l), Ds = sn::REACHDATA(29, l);
    togw = W / delt;
    ratin += togw;
    B(1) += static_cast<float>(leak * delt);
    B(2) += static_cast<float>(Ds);
    B(3) += static_cast<float>(W);
    B(4) += static_cast<float>(leak);
    B(5) += static_cast<float>(Ds / delt);
    B(6) += static_cast<float>(W / delt);
    B(7) += static_cast<float>(leak);
    B(8) += static_cast<float>(leak);
    B(10) += static_cast<float>(ssum);
  };
  if (D >= -1.0e-15f && D0 >= -1.0e-15f) {
    // No zone: the loss goes straight to the water table.
    for (int k = 1; k <= ncell; ++k) {
      sn::UZDSTOR(k, l) = sn::UZWSTOR(k, l) = 0.0;
      sn::UZDEPTH0(uz_first(k), l) = 0.0;
      sn::UZTHETA0(uz_first(k), l) = s.thtr;
    }
    if (leak < 0.0) {
      ratout -= leak;
      B(9) -= static_cast<float>(leak);
    } else {
      ratin += leak;
      B(8) += static_cast<float>(leak);
    }
    togw = leak;
  } else if (D >= -1.0e-15f) {
    // The water table rose into the streambed: the columns drain.
    uz_mark(l, ncell, marked);
    for (int k = 1; k <= ncell; ++k)
      if (marked[k]) {
        // The zone vanishes, so the whole stored volume is its storage change; it must be copied
        // before the store is set to zero.
        sn::UZDSTOR(k, l) = sn::UZWSTOR(k, l);
        sn::UZWSTOR(k, l) = 0.0;
      }
    uz_step_columns(l, ncell, h, h0, s, marked);
    uz_mark(l, ncell, marked);
    for (int k = 1; k <= ncell; ++k)
      if (marked[k]) {
        uz_clear_cell(true, k, l, s.thtr);
        sn::UZINFOLD(k, l) = 0.0;
        dsum += sn::UZDSTOR(k, l);
        vsum += sn::UZRECHV(k, l);
      }
    sn::RCHUZRHS(l) += vsum;
    sn::REACHDATA(29, l) += static_cast<float>(dsum);
    const double W = sn::RCHUZRHS(l);
    B(2) -= static_cast<float>(W);
    B(3) += static_cast<float>(W);
    B(5) -= static_cast<float>(W / delt);
    B(6) += static_cast<float>(W / delt);
    if (leak < 0.0) {
      ratout -= leak;
      ratin += W / delt;
      B(9) -= static_cast<float>(leak);
    } else {
      ratin += W / delt + leak;
      B(8) += static_cast<float>(leak);
    }
    togw = W / delt + leak;
  } else {
    double dq = 0.0;
    int nsum = 0;
    // One wave in each cell, hardly any change in infiltration and an almost still water table
    // together mean that inflow equals recharge, and the columns need no routing.
    for (int k = 1; k <= ncell; ++k) {
      dq += std::fabs(sn::UZINFLUX(k, l) - sn::UZINFOLD(k, l));
      nsum += sn::UZNWAVE(k, l);
    }
    // A water table that fell below the bed during the step starts a zone afresh (routed below),
    // never a steady column.
    if (static_cast<float>(std::fabs(h - h0)) < 2.0e-4f && nsum == ncell && dq < 5.0e-10 && D0 < -1.0e-15f) {
      // A steady column passes its infiltration straight through.
      for (int k = 1; k <= ncell; ++k) {
        const int f = uz_first(k);
        sn::UZINFOLD(k, l) = sn::UZINFLUX(k, l);
        sn::UZDSTOR(k, l) = 0.0;
        sn::UZRECHV(k, l) = sn::UZINFLUX(k, l) * L * delt * sn::UZWPACT(k, l);
        // The depth shrinks by as much as the head rises, and the stored volume follows from it.
        sn::UZDEPTH0(f, l) -= h - h0;
        sn::UZWSTOR(k, l) = sn::UZDEPTH0(f, l) * L * (sn::UZTHETA0(f, l) - s.thtr) * sn::UZWPACT(k, l);
        sn::RCHUZRHS(l) += sn::UZRECHV(k, l);
        ssum += sn::UZWSTOR(k, l);
      }
      sn::REACHDATA(29, l) = 0.0f;
    } else {
      const bool fresh = D0 >= -1.0e-15f;
      // The water table stood at the bed when the step began, so old waves have no meaning: the
      // columns restart at residual content and all water held at the end is storage change.
      if (fresh)
        for (int k = 1; k <= ncell; ++k) {
          uz_clear_cell(true, k, l, s.thtr);
          sn::UZDSTOR(k, l) = 0.0;
        }
      uz_mark(l, ncell, marked);
      uz_step_columns(l, ncell, h, h0, s, marked);
      for (int k = 1; k <= ncell; ++k) {
        if (!marked[k]) continue;
        const SfrUzColumn c = uz_view(true, k, l);
        int n = sn::UZNWAVE(k, l);
        // The cut follows the routing, which has already released the flooded water, and precedes
        // uz_held, which would otherwise count that water as still stored. A falling water table
        // needs no cut, as SGWF2SFR7UZFLOW deepens the column itself.
        if (!fresh && h > h0) uz_cut_flooded(c, n, b - h, h - h0, s);
        sn::UZNWAVE(k, l) = n;
        double S = uz_held(c, n, s.thtr);
        if (!fresh && h > h0) S = std::max(0.0, S);
        const double stored = sn::UZWPACT(k, l) * L * S;
        sn::UZDSTOR(k, l) = fresh ? stored : stored - static_cast<float>(sn::UZWSTOR(k, l));
        sn::UZWSTOR(k, l) = stored;
        sn::UZRECHV(k, l) = std::max(0.0, sn::UZRECHV(k, l));
        dsum += sn::UZDSTOR(k, l);
        vsum += sn::UZRECHV(k, l);
        ssum += sn::UZWSTOR(k, l);
      }
      sn::RCHUZRHS(l) += vsum;
      sn::REACHDATA(29, l) += static_cast<float>(dsum);
    }
    zone_terms();
  }
  sn::REACHDATA(21, l) = static_cast<float>(vsum / delt);
  sn::REACHDATA(22, l) = static_cast<float>(dsum / delt);
  sn::REACHDATA(23, l) = static_cast<float>(ssum);
  if (cbc && gages && h < b) uz_profile(l, ncell, s.thtr);
  return togw;
}

namespace {

std::string uz_field(float v, bool magnitude, float upper) {
  // Fixed notation is kept for values from 0.1 up to the limit and for practically zero. So 12.5
  // prints fixed and 0.05 with an exponent; -12.5 prints fixed only when magnitude is set, since
  // otherwise it falls below 0.1.
  const float t = magnitude ? std::fabs(v) : v;
  if (std::fabs(v) > 1.0e-15f && (t >= upper || t < 0.1f)) return plat::sfmt("(1PE18.4)", v);
  return plat::sfmt("(F18.4)", v);
}

}  // namespace

void sfr_uz_budget_table(int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  const auto& B = sn::UZBUDGET;
  plat::wfmt(IOUT, "('1',/2X,'VOLUMETRIC BUDGET FOR UNSATURATED ZONE BENEATH ','STREAMS AT END OF TIME STEP',I4,"
                   "' STRESS PERIOD',I4/2X,96('-'))",
             KSTP, KPER);
  plat::wfmt(IOUT, "(/4X,'CUMULATIVE VOLUMES',13X,'L**3',4X,'RATES FOR THIS TIME STEP',9X,'L**3/T'/4X,18('-'),21X,"
                   "24('-')//)");
  const char* names[3] = {"      STREAM LOSS", "CHANGE IN STORAGE", "   RECHARGE TO GW"};
  for (int r = 0; r < 3; ++r) {
    const bool mag = r == 1;
    plat::wfmt(IOUT, "(1X,2X,A18,' =',A18,5X,A18,' =',A18)", names[r], uz_field(B(r + 1), mag, 9.99999e11f),
               names[r], uz_field(B(r + 4), mag, 9.99999e11f));
  }
  auto totals = [](float loss, float store, float rech, float& in, float& out) {
    // Water going into storage counts as an outflow, water coming out of it as an inflow. Loss 10,
    // storage +3 and recharge 7 balance at 10 and 10; with storage -2, the inflow is 10 + 2 = 12
    // against a recharge of 12.
    if (store > 0.0f) {
      in = loss;
      out = rech + store;
    } else {
      in = loss - store;
      out = rech;
    }
  };
  float cin = 0.0f, cout = 0.0f, rin = 0.0f, rout = 0.0f;
  totals(B(1), B(2), B(3), cin, cout);
  totals(B(4), B(5), B(6), rin, rout);
  plat::wfmt(IOUT, "(1X,/13X,'TOTAL IN =',A,15X,'TOTAL IN =',A)", uz_field(cin, false, 9.99999e11f),
             uz_field(rin, false, 9.99999e11f));
  plat::wfmt(IOUT, "(1X,/12X,'TOTAL OUT =',A,14X,'TOTAL OUT =',A)", uz_field(cout, false, 9.99999e11f),
             uz_field(rout, false, 9.99999e11f));
  plat::wfmt(IOUT, "(1X,/13X,'IN - OUT =',A,15X,'IN - OUT =',A)", uz_field(cin - cout, true, 9.99999e10f),
             uz_field(rin - rout, true, 9.99999e10f));
  auto pct = [](float in, float out) {
    return std::fabs(in + out) <= 1.0e-15f ? 0.0f : 100.0f * (in - out) / (in + out) * 0.5f;
  };
  plat::wfmt(IOUT, "(1X,/1X,' PERCENT DISCREPANCY =',1X,F15.2,5X,' PERCENT DISCREPANCY =',2X,F15.2,///)",
             pct(cin, cout), pct(rin, rout));
}
