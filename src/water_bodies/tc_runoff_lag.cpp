#include "water_bodies/tc_runoff_lag.h"

#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/hru_hydrology_module.h"

float hru_time_of_concentration(float slope, float slope_len, float ovn, float area_ha, float topo_slope) {
  // Overland flow time on the HRU's own slope, then the time along the HRU's flow path.
  const float t_ov = 0.0556f * std::pow(slope_len * ovn, 0.6f) / std::pow(slope + 0.0001f, 0.3f);
  const float area_km2 = area_ha / 100.0f;
  if (area_km2 <= 0.0f) return t_ov;
  const float t_ch = 0.31f * std::pow(ovn, 0.75f) * std::sqrt(area_ha * 0.5f) /
                     (std::pow(area_km2, 0.125f) * std::pow(topo_slope * 0.5f + 0.001f, 0.375f));
  return t_ov + t_ch;
}

float surface_lag_share(float surlag, float tconc, int steps, float step_minutes) {
  // A time of concentration of zero releases everything the day (or step) it forms.
  if (tconc <= 0.0f) return 1.0f;
  if (steps > 1 && step_minutes > 0.0f) return 1.0f - std::exp(-surlag / (tconc / (step_minutes / 60.0f)));
  return 1.0f - std::exp(-surlag / tconc);
}

void tc_runoff_lag_init() {
  using namespace hru_module;
  const auto& topo = hru_hydrology_module::topo_db;
  const auto& t = time_module::sim_time;
  const float surlag = basin_module::basin_parameters.surlag;
  for (int k = 1; k <= hru.ubound(); ++k) {
    if (!tconc.in_bounds(k) || !surlag_coef.in_bounds(k)) break;
    const auto& h = hru(k);
    const float topo_slope = topo.in_bounds(h.db.topo) ? topo(h.db.topo).slope : h.slope;
    tconc(k) = hru_time_of_concentration(h.slope, h.slope_len, h.ovn, h.area_ha, topo_slope);
    surlag_coef(k) = surface_lag_share(surlag, tconc(k), t.step, t.dtm);
  }
}
