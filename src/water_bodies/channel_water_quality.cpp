#include "water_bodies/channel_water_quality.h"

#include <algorithm>
#include <cmath>

#include "input/channel_db.h"
#include "platform/numeric_routines.h"

namespace channel_wq {

using hydrograph_module::HYDROGRAPH;

float oxygen_saturation(float temp) {
  const float tk = temp + 273.15f;
  const float t2 = tk * tk;
  const float t3 = t2 * tk;
  const float t4 = t3 * tk;
  return std::exp(-139.3441f + 157570.1f / tk - 6.642308e7f / t2 + 1.2438e10f / t3 - 8.621949e11f / t4);
}

float wq_storage_update(float tau, float dt, float source, float k, float c_stor, float c_in) {
  // A residence no longer than the step: the reach is flushed within the step and the water
  // leaves at the inflow concentration.
  if (dt >= tau || tau <= 0.0f) return c_in;
  const float r = 1.0f / tau - k;  // net loss rate: flushing less reaction
  const float e = std::exp(-dt * r);
  // A reaction that exactly balances the flushing: the limit dt of (1 - e) / r in place of 0 / 0.
  const float flushed = r == 0.0f ? dt : (1.0f - e) / r;
  return c_stor * e + (c_in / tau + source) * flushed;
}

float wq_storage_mean(float tau, float dt, float k, float c_stor, float c_in) {
  // Without residence or without time the mean is 0 (the limit), in place of 0 / 0.
  if (tau <= 0.0f || dt <= 0.0f) return 0.0f;
  float a = c_in;
  if (dt < tau) {
    const float r = 1.0f / tau - k;
    const float e = std::exp(-dt * r);
    a = c_stor * e + (c_in / tau) * (r == 0.0f ? dt : (1.0f - e) / r);
  }
  const float g = std::exp(-dt / tau);
  return (a - c_stor * g) / (tau * (1.0f - g)) - c_in / tau;
}

float wq_light_factor(float light, float light_half, float ke, float day_length) {
  const float share = day_length / 24.0f * 0.92f;
  if (ke < 1.0e-6f) {
    // No extinction over the depth: the Monod factor of the surface light.
    const float d = light_half + light;
    return d > 0.0f ? share * light / d : 0.0f;
  }
  const float bottom = light_half + light * std::exp(-ke);
  if (bottom <= 0.0f) return 0.0f;
  return share * std::log((light_half + light) / bottom) / ke;
}

bool channel_wq_kinetics(const db_module::CHANNEL_NUTRIENT_PARAMS& p, const CHANNEL_WQ_DAY& day,
                         HYDROGRAPH& in_conc, const HYDROGRAPH& stor_conc, HYDROGRAPH& out_conc) {
  const float tau = std::min(1.0f, std::max(0.0f, day.ttime) / 24.0f);
  const float dt = 1.0f;

  float t = 0.75f * day.tave + 5.0f;
  if (t <= 0.0f) t = 0.1f;
  out_conc.temp = t;

  // Benthic sources of ammonia and soluble P over the water surface.
  const float src_p = theta_temp_adjust(p.rs2, 1.074f, t) * day.surf_area;
  const float src_n = theta_temp_adjust(p.rs3, 1.074f, t) * day.surf_area;

  if (in_conc.flo <= 0.0f) {
    // No water: nothing leaves (the caller keeps the stored water and its mass, not an empty store).
    out_conc.orgn = out_conc.sedp = out_conc.no3 = out_conc.solp = 0.0f;
    out_conc.chla = out_conc.nh3 = out_conc.no2 = out_conc.cbod = out_conc.dox = 0.0f;
    return false;
  }
  if (day.depth <= 0.0f) {
    // Water without a flow depth passes at its own concentrations, as a flushed reach gives it,
    // instead of leaving with nothing and losing its mass.
    out_conc.orgn = in_conc.orgn;
    out_conc.sedp = in_conc.sedp;
    out_conc.no3 = in_conc.no3;
    out_conc.solp = in_conc.solp;
    out_conc.chla = in_conc.chla;
    out_conc.nh3 = in_conc.nh3;
    out_conc.no2 = in_conc.no2;
    out_conc.cbod = in_conc.cbod;
    out_conc.dox = in_conc.dox;
    return false;
  }

  const float c_nh3 = src_n / (in_conc.flo * 1000.0f) + in_conc.nh3;
  const float c_solp = src_p / (in_conc.flo * 1000.0f) + in_conc.solp;

  const float dosat = oxygen_saturation(t);
  in_conc.dox = std::clamp(in_conc.dox, 0.001f, 30.0f);

  // Algae as biomass (mg/L) from chlorophyll-a (ug/L per mg/L of algae).
  const float chla_alg = p.chla_algae_ratio > 1.0e-6f ? p.chla_algae_ratio : 1.0f;
  const float a_in = in_conc.chla * 1000.0f / chla_alg;
  const float a_st = stor_conc.chla * 1000.0f / chla_alg;

  // Light: extinction by the water and by the algae themselves (self-shading).
  const float x = chla_alg * a_in;
  float lambda = p.ext_base;
  if (x > 1.0e-6f) lambda = p.ext_base + p.ext_lin * x + p.ext_nonlin * std::pow(x, 0.66667f);
  // The coefficient used is the smaller of the water's own extinction and the one with the algae.
  const float ke = std::min(p.ext_base, lambda) * day.depth;
  const float light = day.day_length > 0.0f ? day.solar * p.par_frac / day.day_length : 1.0e-5f;
  const float f_l = wq_light_factor(light, p.k_light, ke, day.day_length);

  const float n_avail = stor_conc.nh3 + stor_conc.no3;
  const float f_n = n_avail + p.k_n > 0.0f ? n_avail / (n_avail + p.k_n) : 0.0f;
  const float f_p = stor_conc.solp + p.k_p > 0.0f ? stor_conc.solp / (stor_conc.solp + p.k_p) : 0.0f;

  // Growth stops once the algae reach the biomass cap.
  float mu = 0.0f;
  if (a_in < 5000.0f) {
    switch (p.growth_lim_method) {
      case 1: mu = p.algae_mumax * f_l * f_n * f_p; break;
      case 2: mu = p.algae_mumax * f_l * std::min(f_n, f_p); break;
      case 3:
        if (f_n > 1.0e-6f && f_p > 1.0e-6f) mu = p.algae_mumax * f_l * 2.0f / (1.0f / f_n + 1.0f / f_p);
        break;
      default: break;
    }
  }

  const bool deep = day.depth > 0.001f;
  // Algae: net growth, then settling on top of it.
  const float k_a = theta_temp_adjust(mu, 1.047f, t) - theta_temp_adjust(p.algae_resp, 1.047f, t);
  const float algae_grown = wq_storage_update(tau, dt, 0.0f, k_a, a_st, a_in);
  const float k_alg_settle = deep ? -theta_temp_adjust(p.rs1, 1.024f, t) / day.depth : 0.0f;
  float algae = wq_storage_update(tau, dt, algae_grown, k_alg_settle, a_st, a_in);
  if (algae < 1.0e-6f) algae = 0.0f;
  out_conc.chla = std::min(5000.0f, algae) * chla_alg / 1000.0f;

  // Carbonaceous oxygen demand: decay and settling.
  const float m_cbod = wq_storage_mean(tau, dt, -theta_temp_adjust(p.rk1, 1.047f, t), stor_conc.cbod, in_conc.cbod);
  const float k_cbod = deep ? -theta_temp_adjust(p.rk3, 1.024f, t) / day.depth : 0.0f;
  out_conc.cbod = wq_storage_update(tau, dt, m_cbod, k_cbod, stor_conc.cbod, in_conc.cbod);

  // Organic N: hydrolysis and settling.
  const float k_on = deep ? theta_temp_adjust(p.rs4, 1.024f, t) / day.depth : 0.0f;
  const float m_orgn =
      wq_storage_mean(tau, dt, -2.0f * theta_temp_adjust(p.bc3, 1.047f, t), stor_conc.orgn, in_conc.orgn);
  out_conc.orgn = std::max(0.0f, wq_storage_update(tau, dt, m_orgn, -k_on, stor_conc.orgn, in_conc.orgn));

  // Mean transformation rates of ammonia and nitrite.
  const float k_r = theta_temp_adjust(p.rk2, 1.024f, t);
  const float m_nh3 = wq_storage_mean(tau, dt, -k_r, stor_conc.nh3, c_nh3);
  const float m_no2 = wq_storage_mean(tau, dt, -theta_temp_adjust(p.bc2, 1.047f, t), stor_conc.no2, in_conc.no2);

  // Dissolved oxygen: reaeration towards saturation less the oxygen demands.
  const float dosat_src = dosat < 1.0e-6f ? 0.0f : dosat;
  const float o2_src = m_cbod - k_on + k_r * dosat_src + p.o2_nh3_ox * m_nh3 + p.o2_no2_ox * m_no2;
  out_conc.dox = std::max(0.0f, wq_storage_update(tau, dt, o2_src, -k_r, stor_conc.dox, in_conc.dox));

  auto floor_small = [](float v) { return v < 1.0e-6f ? 0.0f : v; };
  out_conc.nh3 = floor_small(wq_storage_update(tau, dt, m_nh3 - m_orgn, 0.0f, stor_conc.nh3, c_nh3));
  out_conc.no2 = floor_small(wq_storage_update(tau, dt, m_no2 - m_nh3, 0.0f, stor_conc.no2, in_conc.no2));
  out_conc.no3 = floor_small(wq_storage_update(tau, dt, -m_no2, 0.0f, stor_conc.no3, in_conc.no3));

  // Organic P: mineralisation and settling; soluble P gains the mineralised P and the P of the
  // grown algae.
  const float m_orgp = wq_storage_mean(tau, dt, -theta_temp_adjust(p.bc4, 1.047f, t), stor_conc.sedp, in_conc.sedp);
  const float k_orgp = deep ? -theta_temp_adjust(p.rs5, 1.024f, t) / day.depth : 0.0f;
  out_conc.sedp = floor_small(wq_storage_update(tau, dt, m_orgp, k_orgp, stor_conc.sedp, in_conc.sedp));
  out_conc.solp =
      floor_small(wq_storage_update(tau, dt, p.algae_p_frac * algae_grown - m_orgp, 0.0f, stor_conc.solp, c_solp));
  return true;
}

}  // namespace channel_wq
