#include "hru/tile_drainage.h"

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/soil_db.h"

namespace {

constexpr float pi = 3.142857f;

// Kirkham's geometry factor of drains of radius r and spacing l over an impervious layer h deep
// and d below the drain.
float kirkham_factor(float l, float r, float h, float d) {
  const float c1 = std::cosh(pi * l / (2.0f * h));
  const float c2 = std::cosh(2.0f * pi * l / (2.0f * h));
  const float cr = std::cos(pi * r / (2.0f * h));
  const float cd = std::cos(pi * (2.0f * d - r) / (2.0f * h));
  const float s = std::log((c1 + cr) / (c1 - cr) * (c1 - cd) / (c1 + cd)) +
                  std::log((c2 + cr) / (c2 - cr) * (c2 - cd) / (c2 + cd));
  const float rr = std::tan(pi * (2.0f * d - r) / (4.0f * h)) / std::tan(pi * r / (4.0f * h));
  const float f = rr >= 1.0f ? 2.0f * s + 2.0f * std::log(rr) : 1.0f;
  // Geometries outside the equation's range (a logarithm or tangent of a non-positive value)
  // fall back to the factor of a narrow drain.
  return std::isfinite(f) ? f : 1.0f;
}

}  // namespace

float tile_drain_equations(const TILE_EQUATION_INPUT& in) {
  if (in.tile_rad <= 0.0f || in.tile_dist <= 0.0f || in.zmx <= 0.0f) return 0.0f;
  const float l = in.tile_dist;
  const float d = std::max(10.0f, in.zmx - in.tile_dep);
  float de = d;
  const float dl = d / l;
  if (dl < 0.3f) {
    const float alpha = 3.55f - 1.6f * dl + 2.0f * dl * dl;
    de = d / (1.0f + dl * (2.5454545f * std::log(d / in.tile_rad) - alpha));
  }
  if (in.ponded > 0.2f * in.sstmax && in.wt_dep < 5.0f) {
    const float f = kirkham_factor(l, in.tile_rad, in.zmx, d);
    return std::min(in.tile_drain, 301.5929f * in.k_eff * (in.tile_dep + in.ponded) / (std::min(12.0f, std::max(1.0f, f)) * l));
  }
  const float m = in.tile_dep - in.wt_dep;  // height of the water table above the drain
  if (m < 0.0f) return 0.0f;
  const float q = 96.0f * in.k_eff * m * (2.0f * de + m) / (l * l);
  return std::max(0.0f, std::min(in.tile_drain, q));
}

void depression_storage_update(const hru_module::HRU_DAY& day) {
  using namespace hru_module;
  const int j = day.ihru;
  const float x = day.ei_day * 18.7633f;
  if (tillage_switch(j) == 1) {
    till_ei_used(j) = till_cum_ei(j);
    till_rain_used(j) = till_cum_rain(j);
    till_cum_ei(j) += x;
    till_cum_rain(j) += day.precip_net;
  }
  const float c = till_ei_used(j);
  const float b = till_rain_used(j);
  const auto& sol = soil_module::soil(j);
  float clay = 0.0f;
  float om = 0.0f;
  if (sol.nly >= 1) clay = sol.phys(1).clay;
  const int isol = hru(j).db.soil;
  if (db_module::soildb.in_bounds(isol) && db_module::soildb(isol).ly.allocated() &&
      db_module::soildb(isol).ly.ubound() >= 1) {
    om = db_module::soildb(isol).ly(1).cbn / 0.58f;
  }
  const float e = (0.0011f * clay - 0.07f) * clay + (0.12f * om - 0.67f) * om + 0.943f;
  const float f = e > 1.0f ? 1.0f : std::exp(e);
  const float g = std::exp(f * (-0.0009f * c - 0.0007f * b));
  const float l = 0.1f * rand_rough(j) * g;
  sstmax(j) = (0.031f * l + 0.112f - 100.0f * hru(j).slope * 0.012f) * l;
}

void hru_tile_drain_hooghoudt(hru_module::HRU_DAY& day) {
  using namespace hru_module;
  const int j = day.ihru;
  auto& sol = soil_module::soil(j);
  const auto& h = hru(j);
  TILE_EQUATION_INPUT in;
  in.zmx = sol.zmx;
  in.wt_dep = std::min(sol.zmx, sol.zmx - day.wt_height);

  // Effective lateral conductivity: the saturated layers' conductivities weighted by their
  // saturated thickness, or the whole profile's when too little is saturated.
  float t = 0.0f, dsat = 0.0f, kall = 0.0f, thick_all = 0.0f;
  for (int ly = 1; ly <= sol.nly; ++ly) {
    const float top = ly > 1 ? sol.phys(ly - 1).z : 0.0f;
    const float z = sol.phys(ly).z;
    const float sat_thick = in.wt_dep <= z ? std::min(z - in.wt_dep, z - top) : 0.0f;
    sol.ly(ly).latk = sol.phys(ly).k * h.tile_latk;
    t += sat_thick * sol.ly(ly).latk;
    dsat += sat_thick;
    kall += sol.ly(ly).latk * sol.phys(ly).thick;
    thick_all += sol.phys(ly).thick;
  }
  if (dsat > 0.001f && t > 0.001f) {
    in.k_eff = t / dsat;
  } else if (sol.nly > 0) {
    in.k_eff = kall / (0.001f + thick_all);
  }

  depression_storage_update(day);
  // Water ponded today: what did not infiltrate less this HRU's evaporation so far today (the
  // soil evaporation already holds what sublimated from the snow pack).
  in.ponded = day.precip_net - day.infiltration - (day.ecanopy + day.esoil);
  if (surq_gen(j) > 0.0f) in.ponded = sstmax(j);
  in.sstmax = sstmax(j);
  in.tile_dep = h.tile_dep;
  in.tile_rad = h.tile_rad;
  in.tile_dist = h.tile_dist;
  in.tile_drain = h.tile_drain;
  day.qtile_day = tile_drain_equations(in);
}
