#include "hru/soil_temperature.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/surface_cover.h"
#include "input/chem_db.h"

namespace {

// Largest damping depth (mm) of a soil of mean bulk density avbd (Mg/m3).
float damping_depth_max(float avbd) { return 1000.0f + 2500.0f * avbd / (avbd + 686.0f * std::exp(-5.63f * avbd)); }

// Damping depth from the largest one dp, ln_ratio = ln(500 / dp) and the day's water.
float damping_depth_of(float dp, float ln_ratio, float avbd, float sw, float zb) {
  const float cap = (0.356f - 0.144f * avbd) * zb;
  const float wc = cap != 0.0f ? sw / cap : 0.0f;
  const float q = (1.0f - wc) / (1.0f + wc);
  return dp * std::exp(ln_ratio * q * q);
}

}  // namespace

float soil_damping_depth(float avbd, float sw, float zb) {
  const float dp = damping_depth_max(avbd);
  return damping_depth_of(dp, std::log(500.0f / dp), avbd, sw, zb);
}

void soil_layer_temperatures(soil_module::SOIL_PROFILE& sol, const SOIL_HEAT_DAY& day) {
  if (sol.nly < 1) return;
  // The bulk density's part of the damping depth is formed again only when avbd is not the one
  // it was formed from (the same operations on the same value give the same bits).
  if (!(sol.damp_avbd == sol.avbd)) {
    sol.damp_max = damping_depth_max(sol.avbd);
    sol.damp_ln_ratio = std::log(500.0f / sol.damp_max);
    sol.damp_avbd = sol.avbd;
  }
  const float dd = damping_depth_of(sol.damp_max, sol.damp_ln_ratio, sol.avbd, sol.sw, sol.phys(sol.nly).z);

  // Cover of plants and residue, or of snow when that covers more.
  const float cm = day.cover_mass;
  float bcv = cm / (cm + std::exp(7.563f - 1.297e-4f * cm));
  if (day.sno_mm != 0.0f) {
    const float bs = day.sno_mm <= 120.0f ? day.sno_mm / (day.sno_mm + std::exp(6.055f - 0.3002f * day.sno_mm)) : 1.0f;
    bcv = std::max(bcv, bs);
  }

  // Surface temperature: bare soil heated by net radiation, damped under cover toward the
  // second layer's temperature (the only layer's own in a one-layer profile).
  const float tbare = day.tave + (day.tmax - day.tmin) / 2.0f * ((1.0f - day.albedo) * day.solar - 14.0f) / 20.0f;
  const float t2 = sol.nly >= 2 ? sol.phys(2).tmp : sol.phys(1).tmp;
  const float tsurf = 0.5f * (bcv * t2 + (1.0f - bcv) * tbare + tbare);
  const float dT = day.tann - tsurf;

  // Without a damping depth the layers keep their temperatures.
  const float lag = 0.8f;
  if (dd > 0.0f) {
    PLAT_CHECK_BOUND("soil layers", sol.nly, sol.phys.lbound(), sol.phys.ubound());
    soil_module::SOIL_PHYSICAL_PROPERTIES* const phys = &sol.phys(1);
    float ztop = 0.0f;
    for (int i = 0; i < sol.nly; ++i) {
      auto& p = phys[i];
      const float zd = (ztop + p.z) / 2.0f / dd;
      const float df = zd / (zd + std::exp(-0.8669f - 2.0775f * zd));
      p.tmp = (1.0f - lag) * (df * dT + tsurf) + lag * p.tmp;
      ztop = p.z;
    }
  }

  // Effluent keeps the layers from the septic layer down near 10 deg C.
  if (day.sep_layer > 0) {
    for (int i = std::max(1, day.sep_layer); i <= sol.nly; ++i) {
      auto& p = sol.phys(i);
      if (p.tmp < 10.0f) p.tmp = 10.0f - 0.1f * (10.0f - p.tmp);
    }
  }
}

void soil_temperature(const hru_module::HRU_DAY& day, int iwgn, const CANOPY_COVER& cover) {
  const auto& w = day.w;
  using namespace hru_module;
  const int j = day.ihru;
  auto& sol = soil_module::soil(j);
  if (sol.nly < 1) return;
  SOIL_HEAT_DAY heat;
  heat.tmax = w.tmax;
  heat.tmin = w.tmin;
  heat.tave = w.tave;
  heat.solar = w.solar;
  heat.albedo = day.albedo_day;
  if (climate_module::wgn_pms.in_bounds(iwgn)) heat.tann = climate_module::wgn_pms(iwgn).tave_annual;
  heat.cover_mass = cover.plant_mass + cover.residue_mass;
  heat.sno_mm = hru(j).sno_mm;
  // An active septic system warms its layers from the year it is installed.
  const int isep = sep_type.in_bounds(j) ? sep_type(j) : 0;
  const auto& sep = db_module::sep;
  if (isep > 0 && sep.in_bounds(isep) && sep(isep).opt != 0 && time_module::sim_time.yr >= sep(isep).yr &&
      sep_layer.in_bounds(j))
    heat.sep_layer = sep_layer(j);
  soil_layer_temperatures(sol, heat);
}
