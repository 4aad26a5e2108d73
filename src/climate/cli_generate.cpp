#include "climate/cli_generate.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "platform/numeric_routines.h"
#include "control/time_module.h"

namespace {

using namespace climate_module;

// One uniform deviate of stream k of generator record iwgn.
inline float draw(int k, int iwgn) { return rand_uniform(rnd_seed(rnd_stream(k), iwgn)); }

// A normal deviate from stream k, pairing the stored previous uniform deviate with a fresh one.
inline float normal_deviate(int k, int iwgn, plat::Array1<float, 0>& prev) {
  const float u = draw(k, iwgn);
  const float z = rand_normal(prev(iwgn), u);
  prev(iwgn) = u;
  return z;
}

inline int month() { return time_module::sim_time.mon; }

}  // namespace

float cli_storm_peak_fraction() {
  static const float g = [] {
    int seed = 8;
    return rand_triangular(0.05f, 0.25f, 0.95f, seed);
  }();
  return g;
}

void cli_pcp_generate(int iwgn) {
  WEATHER_DAILY& w = wst(iwst).weather;
  const WEATHER_GENERATOR& g = wgn(iwgn);
  const WEATHER_GENERATOR_DERIVED& d = wgn_pms(iwgn);
  const int m = month();
  const float u = draw(1, iwgn);
  const float p = w.wet_dry.c[0] == 'd' ? g.p_wet_dry(m) : g.p_wet_wet(m);
  if (u > p) {
    w.precip_next = 0.0f;
    return;
  }
  // Wet: a skewed amount (Wilson-Hilferty transform of a normal deviate), corrected to the
  // month's mean wet-day amount.
  const float z = normal_deviate(3, iwgn, unif_prev_pcp);
  const float k = g.precip_skew(m) / 6.0f;
  const float b = (z - k) * k + 1.0f;
  const float amount =
      (d.precip_wet_mean(m) + g.precip_sd(m) * 2.0f / g.precip_skew(m) * (b * b * b - 1.0f)) * d.precip_adj(m);
  w.precip_next = std::max(0.1f, amount);
}

void cli_pcp_substeps() {
  WEATHER_DAILY& w = wst(iwst).weather;
  plat::Array1<float>& steps = w.precip_steps_next;
  steps.fill(0.0f);
  const float p = w.precip_next;
  if (p < 1.0e-6f) return;
  const int nstep = steps.ubound();
  if (nstep < 1) return;

  // Peak intensity (mm/h) from the wettest half hour, and the storm duration D (h) that carries
  // the day's depth with an exponential rise before the peak and fall after it.
  float r = 2.0f * p * w.halfhr_frac;
  const float g = cli_storm_peak_fraction();
  const float k1 = g / 4.605f;
  const float k2 = (1.0f - g) / 4.605f;
  // Without a half-hour fraction (before the first day) the storm lasts the whole day.
  float dur = r > 0.0f ? p / (r * (k1 + k2)) : 25.0f;
  if (dur > 24.0f) {
    dur = 24.0f;
    r = p / ((k1 + k2) * 24.0f);
  }
  const float tp = g * 60.0f * dur;  // minutes to the peak
  const int tp_min = static_cast<int>(tp);
  const int end_min = static_cast<int>(60.0f * dur);
  const float dtm = time_module::sim_time.dtm;

  // Cumulative depth at the end of every step, in whole minutes.
  float c_prev = 0.0f;
  int last = 0;
  int t = static_cast<int>(dtm);
  for (int j = 1; j <= nstep; ++j) {
    float c = 0.0f;
    if (t < tp_min) {
      c = g * p - k1 * dur * r * (1.0f - std::exp(-(tp - static_cast<float>(t)) / (60.0f * k1 * dur)));
    } else if (t < end_min) {
      c = g * p + k2 * dur * r * (1.0f - std::exp((tp - static_cast<float>(t)) / (60.0f * k2 * dur)));
    } else {
      break;
    }
    steps(j) = c - c_prev;
    c_prev = c;
    last = j;
    t = static_cast<int>(static_cast<float>(t) + dtm);
  }
  // The tail of the storm beyond the last step written falls in that step.
  if (last == 0) {
    steps(1) = p;
  } else if (p > c_prev) {
    steps(last) += p - c_prev;
  }
}

void cli_tmp_residuals(int iwgn) {
  const float e1 = normal_deviate(8, iwgn, unif_prev_res1);
  const float e2 = normal_deviate(9, iwgn, unif_prev_res2);
  const float e3 = normal_deviate(2, iwgn, unif_prev_res3);
  const float r1 = weather_residual(1, iwgn);
  const float r2 = weather_residual(2, iwgn);
  const float r3 = weather_residual(3, iwgn);
  // Serially and cross-correlated residuals of maximum and minimum temperature and radiation.
  const float n1 = 0.567f * r1 + 0.086f * r2 - 0.002f * r3 + 0.781f * e1;
  const float n2 = 0.253f * r1 + 0.504f * r2 - 0.050f * r3 + 0.328f * e1 + 0.637f * e2;
  const float n3 = -0.006f * r1 - 0.039f * r2 + 0.244f * r3 + 0.238f * e1 - 0.341f * e2 + 0.873f * e3;
  weather_residual(1, iwgn) = std::clamp(n1, -1.0f, 1.0f);
  weather_residual(2, iwgn) = std::clamp(n2, -1.0f, 1.0f);
  weather_residual(3, iwgn) = std::clamp(n3, -1.0f, 1.0f);
}

void cli_tmp_generate(int iwgn) {
  WEATHER_DAILY& w = wst(iwst).weather;
  const WEATHER_GENERATOR& g = wgn(iwgn);
  const int m = month();
  const float amp = (g.tmax_mean(m) - g.tmin_mean(m)) / 2.0f;
  float mx = g.tmax_mean(m) + wgn_pms(iwgn).wet_fraction(m) * amp;
  if (w.precip > 0.0f) mx -= amp;  // wet days are cooler
  w.tmax = mx + g.tmax_sd(m) * weather_residual(1, iwgn);
  w.tmin = g.tmin_mean(m) + g.tmin_sd(m) * weather_residual(2, iwgn);
  if (w.tmin > w.tmax) w.tmin = w.tmax - 0.2f * std::fabs(w.tmax);
}

void cli_daylength(int iwgn) {
  WEATHER_DAILY& w = wst(iwst).weather;
  const WEATHER_GENERATOR_DERIVED& d = wgn_pms(iwgn);
  w.wet_dry = w.precip >= 0.1f ? "wet" : "dry";
  // Solar declination and earth-sun distance factor of the day, the same for every station.
  const int jday = time_module::sim_time.jday;
  if (jday != decl_day) {
    const float j = static_cast<float>(jday);
    const float decl = std::asin(0.4f * std::sin((j - 82.0f) / 58.09f));
    sin_decl = std::sin(decl);
    cos_decl = std::cos(decl);
    tan_decl = std::tan(decl);
    sun_dist = 1.0f + 0.033f * std::cos(j / 58.09f);
    decl_day = jday;
  }
  // Cosine of the sunset hour angle; a record without a latitude is taken at the equator.
  const float c = d.lat_cos != 0.0f ? -d.lat_sin * tan_decl / d.lat_cos : 0.0f;
  float h = 0.0f;
  if (c > 1.0f) {
    h = 0.0f;  // polar night
  } else if (c >= -1.0f) {
    h = std::acos(c);
  } else {
    h = 3.1416f;  // midnight sun
  }
  w.day_length = 7.6394f * h;
  w.solar_max = 30.0f * sun_dist * (h * d.lat_sin * sin_decl + d.lat_cos * cos_decl * std::sin(h));
}

void cli_solar_generate(int iwgn) { wst(iwst).weather.solar = wgn(iwgn).solar_mean(month()); }

void cli_rhum_generate(int iwgn) {
  WEATHER_DAILY& w = wst(iwst).weather;
  const WEATHER_GENERATOR& g = wgn(iwgn);
  const WEATHER_GENERATOR_DERIVED& d = wgn_pms(iwgn);
  const int m = month();
  float h = 0.0f;
  if (d.rh_input == 1) {
    h = g.dewpoint_mean(m);
  } else {
    // Relative humidity from the dew point and the mean air temperature of the month.
    const float es = sat_vapor_pressure((g.tmax_mean(m) + g.tmin_mean(m)) / 2.0f);
    h = es > 0.0f ? sat_vapor_pressure(g.dewpoint_mean(m)) / es : 0.0f;
  }
  const float y = 0.9f * d.wet_fraction(m);
  float hd = (h - y) / (1.0f - y);  // mean humidity of dry days
  if (hd < 0.05f) hd = 0.5f * h;
  if (w.precip > 0.0f) hd = 0.1f * hd + 0.9f;
  w.rhum = rand_triangular(hd * (1.0f - std::exp(-hd)), hd, hd - (hd - 1.0f) * std::exp(hd - 1.0f),
                           rnd_seed(rnd_stream(7), iwgn));
}

void cli_wind_generate(int iwgn) {
  WEATHER_DAILY& w = wst(iwst).weather;
  const float u = draw(5, iwgn);
  // A deviate of exactly 0 only comes from an unseeded stream: no wind then.
  w.wind_speed = u > 0.0f ? wgn(iwgn).wind_mean(month()) * std::pow(-std::log(u), 0.3f) : 0.0f;
}

float cli_pet_hargreaves(const WEATHER_DAILY& w) {
  if (w.tmax <= w.tmin) return 0.0f;
  const float pet = 0.0023f * (w.tave + 17.8f) * std::sqrt(w.tmax - w.tmin) * (w.solar_max * 37.59f / 30.0f) /
                    (2.501f - 0.002361f * w.tave);
  return pet > 0.0f ? pet : 0.0f;
}
