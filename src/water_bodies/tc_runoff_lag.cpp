/*
 * Overland travel time and flow-path travel time are added to give a time of concentration, which
 * an exponential then turns into the share of stored runoff released per step. The set-up entry
 * point handles the routing units first, then walks the HRUs, storing each one's time before the
 * lag share that is computed from it. Results go into module arrays that must already be
 * allocated, since the loops stop at the first index those arrays lack.
 */
#include "water_bodies/tc_runoff_lag.h"

#include <cmath>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/hru_hydrology_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"

float hru_time_of_concentration(float slope, float slope_len, float ovn, float area_ha, float topo_slope) {
  // Overland flow time on the HRU's own slope, then the time along the HRU's flow path.
  const float t_ov = 0.0556f * std::pow(slope_len * ovn, 0.6f) / std::pow(slope + 0.0001f, 0.3f);
  const float area_km2 = area_ha / 100.0f;
  // Without area the second term would be 0/0, so only the overland time is returned.
  if (area_km2 <= 0.0f) return t_ov;
  const float t_ch = 0.31f * std::pow(ovn, 0.75f) * std::sqrt(area_ha * 0.5f) /
                     (std::pow(area_km2, 0.125f) * std::pow(topo_slope * 0.5f + 0.001f, 0.375f));
  return t_ov + t_ch;
}

float ru_time_of_concentration(float slope, float slope_len, float field_len, float ovn, float da_km2) {
  // The 0.001 keeps the divisor above zero on flat land.
  const float t_ov = 0.0556f * std::pow(slope_len * ovn, 0.6f) / std::pow(slope + 0.001f, 0.3f);
  if (da_km2 <= 0.0f) return t_ov;
  const float t_ch = 0.62f * (field_len / 1000.0f) * std::pow(ovn, 0.75f) /
                     (std::pow(da_km2, 0.125f) * std::pow((slope + 0.001f) * 0.5f, 0.375f));
  return t_ov + t_ch;
}

float surface_lag_share(float surlag, float tconc, int steps, float step_minutes) {
  // A time of concentration of zero releases everything the day (or step) it forms.
  if (tconc <= 0.0f) return 1.0f;
  // Dividing by the step length in hours expresses tconc in steps: with surlag 4, tconc 2 h and
  // 30-minute steps, tconc is 4 steps and the share is 1 - exp(-1), about 0.63.
  if (steps > 1 && step_minutes > 0.0f) return 1.0f - std::exp(-surlag / (tconc / (step_minutes / 60.0f)));
  return 1.0f - std::exp(-surlag / tconc);
}

void ru_times_of_concentration() {
  using namespace ru_module;
  const auto& topo = hru_hydrology_module::topo_db;
  const auto& oc = object_counts_module::object_counts;
  const auto& hru = hru_module::hru;
  for (int j = 1; j <= oc.ru && j <= ru.ubound() && j <= ru_def.ubound(); ++j) {
    if (!ru_tc.in_bounds(j) || !ru_n.in_bounds(j)) break;
    const int iob = oc.first_ru + j - 1;
    const float area_ha = objects_module::spatial_object.in_bounds(iob) ? objects_module::spatial_object(iob).area_ha : 0.0f;
    const float da_km2 = area_ha / 100.0f;
    float weighted = 0.0f;
    const auto& def = ru_def(j);
    for (int k = 1; k <= def.elem_tot && def.elem.in_bounds(k); ++k) {
      const int e = def.elem(k);
      if (!ru_elem.in_bounds(e)) continue;
      const auto& el = ru_elem(e);
      // An HRU counts with its whole area, without el.frac; element 0 is kept out.
      if (el.obtyp == "hru" && hru.in_bounds(el.obtyp_no) && el.obtyp_no >= 1) {
        weighted += hru(el.obtyp_no).ovn * hru(el.obtyp_no).area_ha / 100.0f;
      } else {
        const float el_area = objects_module::spatial_object.in_bounds(el.obj) ? objects_module::spatial_object(el.obj).area_ha : 0.0f;
        weighted += 0.1f * el.frac * el_area / 100.0f;
      }
    }
    ru(j).area_km2 = da_km2;
    // The divisor is the unit's own area, not the sum over its elements: 150 ha at n 0.2 plus 50
    // ha at 0.1 in a 2 km2 unit give 0.35 / 2 = 0.175.
    ru_n(j) = da_km2 > 0.0f ? weighted / da_km2 : 0.0f;
    const int it = ru(j).topography_index;
    // Without a topography record, slope and length are 0, so the overland time becomes 0 and only
    // the field-length term remains.
    const float s = topo.in_bounds(it) ? topo(it).slope : 0.0f;
    const float l = topo.in_bounds(it) ? topo(it).slope_len : 0.0f;
    ru_tc(j) = ru_time_of_concentration(s, l, ru(j).field_length, ru_n(j), da_km2);
  }
}

void tc_runoff_lag_init() {
  using namespace hru_module;
  const auto& topo = hru_hydrology_module::topo_db;
  const auto& t = time_module::sim_time;
  const float surlag = basin_module::basin_parameters.surlag;
  ru_times_of_concentration();
  for (int k = 1; k <= hru.ubound(); ++k) {
    if (!tconc.in_bounds(k) || !surlag_coef.in_bounds(k)) break;
    const auto& h = hru(k);
    // An HRU without a topography record uses its own slope for the flow path too.
    const float topo_slope = topo.in_bounds(h.db.topo) ? topo(h.db.topo).slope : h.slope;
    tconc(k) = hru_time_of_concentration(h.slope, h.slope_len, h.ovn, h.area_ha, topo_slope);
    surlag_coef(k) = surface_lag_share(surlag, tconc(k), t.step, t.dtm);
  }
}
