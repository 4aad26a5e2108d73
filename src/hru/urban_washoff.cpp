#include "hru/urban_washoff.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "management/urban_loads.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

float urban_washoff_steps(const db_module::URBAN_DB& u, const plat::Array1<float>& precip_steps, float mins,
                          float surq, float& dry_days, URBAN_LOADS& loads, void (*sweep)(int),
                          int sweep_hru) {
  const float fimp = u.imp_frac;
  float kept = 1.0f;
  for (float p : precip_steps) {
    const float intensity = p * 60.0f / mins;  // mm/h
    if (intensity > 0.025f && surq > 0.1f) {
      // Dirt on the street after dry_days of build-up, and what the step leaves of it (kg/km).
      const float d = dry_days + u.dirt_half > 0.0f ? dry_days * u.dirt_max / (dry_days + u.dirt_half) : 0.0f;
      float r = d * std::exp(-u.washoff_co * intensity * mins / 60.0f);
      if (r < 1.0e-6f) r = 0.0f;
      // The dirt left, as the build-up time that gives it.
      if (u.dirt_max - r > 0.0f) dry_days = u.dirt_half * r / (u.dirt_max - r);
      const float washed = std::max(0.0f, u.curb_den * (d - r));  // kg/ha
      const float no3 = u.no3_conc * washed / 1.0e6f;
      const float tn = u.tn_conc * washed / 1.0e6f;
      const float tp = u.tp_conc * washed / 1.0e6f;
      // The impervious part's loads mix with what the pervious part carries.
      loads.surqno3 = fimp * no3 + (1.0f - fimp) * loads.surqno3;
      loads.sedorgn = fimp * (tn - no3) + (1.0f - fimp) * loads.sedorgn;
      loads.sedorgp = fimp * 0.75f * tp + (1.0f - fimp) * loads.sedorgp;
      loads.surqsolp = fimp * 0.25f * tp + (1.0f - fimp) * loads.surqsolp;
      kept *= 1.0f - fimp;
    } else {
      dry_days += mins / 1440.0f;
      if (sweep != nullptr) sweep(sweep_hru);
    }
  }
  if (sweep != nullptr && surq < 0.1f) sweep(sweep_hru);
  return kept;
}

bool urban_sweep_due(int j) {
  using namespace hru_module;
  if (!sweep_day.in_bounds(j) || !sweep_trigger.in_bounds(j)) return false;
  if (sweep_day(j) > 0 && time_module::sim_time.jday >= sweep_day(j)) return true;
  if (sweep_trigger(j) > 1.0e-4f) {
    if (!plant_module::pcom.in_bounds(j)) return false;
    const auto& pc = plant_module::pcom(j);
    const int npl = std::min(pc.npl, pc.status.allocated() ? pc.status.ubound() : 0);
    // The sweep runs after the day's plant steps: it looks at the community's last plant.
    const int ipl = std::max(1, npl);
    const bool growing = npl >= 1 && pc.status(ipl).gro.c[0] == 'y';  // the one-character growing switch
    if (!growing) return phubase.in_bounds(j) && phubase(j) > sweep_trigger(j);
    return pc.status(1).phu_plant > sweep_trigger(j);
  }
  return false;
}

void urban_subdaily_washoff(const hru_module::HRU_DAY& day) {
  using namespace hru_module;
  const int j = day.ihru;
  const int iu = hru(j).urban_db;
  const auto& urb = db_module::urban_db;
  if (iu <= 0 || !urb.in_bounds(iu) || !urban_dry_days.in_bounds(j)) return;
  const float mins = time_module::sim_time.dtm;
  if (time_module::sim_time.step <= 1 || mins <= 0.0f) return;
  const URBAN_LOADS soil{surqno3(j), sedorgn(j), sedorgp(j), surqsolp(j)};
  URBAN_LOADS l = soil;
  const float kept = urban_washoff_steps(urb(iu), day.w.precip_steps, mins, surq_gen(j), urban_dry_days(j), l,
                                         urban_sweep_due(j) ? &urban_sweep_dirt : nullptr, j);
  // What the soil's runoff and sediment took but the dirt's loads displaced goes back to its
  // surface layer; what the loads carry beyond the soil's remaining share came off the streets.
  const float back = 1.0f - kept;
  if (back > 0.0f) {
    organic_mineral_mass_module::surface_layer_add(
        j, {back * soil.surqno3, 0.0f, back * soil.surqsolp, back * soil.sedorgn, back * soil.sedorgp},
        &organic_mineral_mass_module::SOIL_PROFILE_MASS1::hsta);
    nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::urban_n,
                                 l.surqno3 + l.sedorgn - kept * (soil.surqno3 + soil.sedorgn));
    nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::urban_p,
                                 l.sedorgp + l.surqsolp - kept * (soil.sedorgp + soil.surqsolp));
  }
  surqno3(j) = l.surqno3;
  sedorgn(j) = l.sedorgn;
  sedorgp(j) = l.sedorgp;
  surqsolp(j) = l.surqsolp;
}
