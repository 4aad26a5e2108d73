#include "platform/numeric_routines.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/stop.h"

namespace {

// Unknown change types of chg_par_value reported in this run.
std::set<std::string> chg_typ_reported;

}  // namespace

void reset_numeric_routines() { chg_typ_reported.clear(); }

float cardinal_temp_factor(float t) {
  if (t <= -5.0f || t >= 50.0f) return 0.0f;
  const float f = std::pow(t + 5.0f, 2.6666667f) * (50.0f - t) / 280705.78f;
  return f < 0.0f ? 0.0f : f;
}

float manning_flow(float area, float radius, float n, float slope) {
  const float denom = n + 0.001f;
  // A negative radius or slope, or a roughness of -0.001 or less, carries no flow.
  if (radius < 0.0f || slope < 0.0f || denom <= 0.0f) return 0.0f;
  return area * std::pow(radius, 0.6666f) * std::sqrt(slope) / denom;
}

float rand_uniform(int& seed) {
  // Schrage's decomposition keeps 16807 x seed within 32 bits.
  int s = 16807 * (seed % 127773) - 2836 * (seed / 127773);
  if (s < 0) s += 2147483647;
  seed = s;
  return static_cast<float>(static_cast<double>(s) * 4.656612875e-10);
}

float rand_normal(float u1, float u2) {
  // The logarithm needs a deviate in (0, 1]; anything else yields the mean.
  if (!(u1 > 0.0f && u1 <= 1.0f)) return 0.0f;
  return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.283185f * u2);
}

void cbn_flow_partition(float c_src, float n_src, float cn_rcv, float c_flow, float, float& n_moved,
                        float& n_immob, float& n_miner) {
  n_moved = 0.0f;
  n_immob = 0.0f;
  n_miner = 0.0f;
  if (n_src < 1.0e-6f || c_flow < 1.0e-6f || c_src < 1.0e-6f) return;
  // Nitrogen leaves with the carbon in the source's proportion.
  const float n_flow = n_src * c_flow / c_src;
  if (cn_rcv <= 0.0f) {  // no receiving ratio to meet: the nitrogen just moves
    n_moved = n_flow;
    return;
  }
  const float n_need = c_flow / cn_rcv;
  if (c_flow / n_flow > cn_rcv) {  // short of nitrogen: the receiver immobilises the rest
    n_moved = n_flow;
    n_immob = n_need - n_flow;
  } else {  // surplus nitrogen is mineralised
    n_moved = n_need;
    n_miner = n_flow - n_need;
  }
}

float rand_triangular(float lower, float mode, float upper, int& seed) {
  const float u = rand_uniform(seed);
  float x = lower;
  if (upper > lower) {
    const float h = 2.0f / (upper - lower);
    if (u <= h * (mode - lower) * 0.5f) {
      const float arg = u * (upper - lower) * (mode - lower);
      x = lower + (arg > 0.0f ? std::sqrt(arg) : 0.0f);
    } else {
      const float arg = (upper - mode) * (upper - mode) - 2.0f * (upper - mode) * (u / h - (mode - lower) / 2.0f);
      x = upper - (arg > 0.0f ? std::sqrt(arg) : 0.0f);
    }
  }
  const float mean = (lower + mode + upper) / 3.0f;
  const float r = mean != 0.0f ? x * mode / mean : 0.0f;
  if (r >= 1.0f) return 0.99f;
  if (r <= 0.0f) return 0.001f;
  return r;
}

void name_binary_search(const plat::Array1<plat::Chr<50>>& names, int count, const plat::Chr<50>& name,
                        int& index) {
  int lo = 1;
  int hi = std::min(count, names.ubound());
  if (hi < lo || names.lbound() > 1) return;
  const int last = hi;
  for (int pass = 1; pass <= 25; ++pass) {
    if (hi - lo == 1) {
      if (names(hi) == name) {
        index = hi;
        return;
      }
      if (names(lo) == name) {
        index = lo;
        return;
      }
      break;
    }
    const int mid = lo + (hi - lo) / 2;
    if (names(mid) == name) {
      index = mid;
      return;
    }
    if (name < names(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  // Halving finds every name of a sorted list; a list out of order is scanned, first equal
  // name first, so that no listed name is missed.
  for (int i = 1; i <= last; ++i) {
    if (names(i) == name) {
      index = i;
      return;
    }
  }
}

void nutrient_stress_curve(float actual, float optimal, float& stress) {
  if (optimal <= 1.0e-6f) {
    stress = 1.0f;
    return;
  }
  const float u = 200.0f * (actual / (optimal + 0.0001f) - 0.5f);
  if (u <= 0.0f) {
    stress = 0.0f;
  } else if (u < 99.0f) {
    stress = u / (u + std::exp(3.535f - 0.02597f * u));
  } else {
    stress = 1.0f;
  }
}

void scurve_coefficients(float y1, float y2, float x1, float x2, float& b1, float& b2) {
  // The curve passes through both points only for 0 < y < 1, 0 < x and x1 != x2; other
  // points give a flat curve (both coefficients 0) instead of infinities.
  b1 = 0.0f;
  b2 = 0.0f;
  if (!(y1 > 0.0f && y1 < 1.0f && y2 > 0.0f && y2 < 1.0f) || x1 == x2) return;
  const float a1 = x1 / y1 - x1;
  const float a2 = x2 / y2 - x2;
  if (a1 <= 0.0f || a2 <= 0.0f) return;
  const float l1 = std::log(a1);
  const float l2 = std::log(a2);
  b2 = (l1 - l2) / (x2 - x1);
  b1 = l1 + b2 * x1;
}

float theta_temp_adjust(float rate, float theta, float temp) { return rate * std::pow(theta, temp - 20.0f); }

float chg_par_value(float current, const plat::Chr<16>& chg_typ, float chg_val, float absmin, float absmax) {
  float v = current;
  if (chg_typ == "absval") {
    v = chg_val;
  } else if (chg_typ == "abschg") {
    v = current + chg_val;
  } else if (chg_typ == "pctchg") {
    v = current * (1.0f + chg_val / 100.0f);
  } else if (chg_typ == "relchg") {
    v = current * (1.0f + chg_val);
  } else {
    // An unknown change type leaves the value as it is; each such type is reported once.
    if (chg_typ_reported.insert(chg_typ.str()).second) {
      plat::note(plat::NoteEffect::changes_results,
                 "unknown parameter change type \"" + chg_typ.str() + "\": value left unchanged");
    }
  }
  if (v < absmin) v = absmin;
  if (v > absmax) v = absmax;
  return v;
}

float exp_storage_update(float a, float t, float b, float c, float y0, float s) {
  if (t >= a || a <= 0.0f) return s;
  const float k = 1.0f / a - c;
  const float d = std::exp(-k * t);
  // (1 - d) / k tends to t as k tends to 0.
  const float g = k != 0.0f ? (1.0f - d) / k : t;
  return y0 * d + (s / a + b) * g;
}

float exp_storage_mean(float a, float t, float c, float y0, float s) {
  if (a <= 0.0f) return y0;
  const float k = 1.0f / a - c;
  const float d = std::exp(-k * t);
  const float g = k != 0.0f ? (1.0f - d) / k : t;
  const float y = t >= a ? s : y0 * d + (s / a) * g;
  const float e = std::exp(-t / a);
  const float denom = a * (1.0f - e);
  if (denom == 0.0f) return y0;
  return (y - y0 * e) / denom - s / a;
}

float sat_vapor_pressure(float t) {
  const float d = t + 237.3f;
  if (d == 0.0f) return 0.0f;
  return std::exp((16.78f * t - 116.9f) / d);
}

float oxygen_saturation(float t) {
  const float tk = t + 273.15f;
  const float t2 = tk * tk;
  const float t3 = t2 * tk;
  const float t4 = t3 * tk;
  return std::exp(-139.3441f + 157570.1f / tk - 6.642308e7f / t2 + 1.2438e10f / t3 - 8.621949e11f / t4);
}

float channel_water_temp(float tave) { return std::max(0.1f, 5.0f + 0.75f * tave); }
