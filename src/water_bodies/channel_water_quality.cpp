#include "water_bodies/channel_water_quality.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "input/channel_db.h"
#include "platform/numeric_routines.h"
#include "water_bodies/channel_constituents.h"

namespace channel_wq {

using hydrograph_module::HYDROGRAPH;

float rate_per_day(float rate_per_step) {
  const int steps = time_module::sim_time.step > 0 ? time_module::sim_time.step : 1;
  return rate_per_step * static_cast<float>(steps);
}

float reaerated_oxygen(float do_in, float do_sat, float k_r, float days) {
  return do_sat - (do_sat - do_in) * std::exp(-k_r * days);
}

float groundwater_inflow_oxygen(float tave, float flo_m3) {
  if (!(flo_m3 > 0.0f)) return 0.0f;
  return oxygen_saturation(channel_water_temp(tave)) * flo_m3 / 1000.0f;
}

float rain_oxygen(float water_temp, float rain_m3) {
  if (!(rain_m3 > 0.0f)) return 0.0f;
  return oxygen_saturation(water_temp) * rain_m3 / 1000.0f;
}

bool channel_wq_kinetics(const db_module::CHANNEL_NUTRIENT_PARAMS& p, const CHANNEL_WQ_DAY& day, HYDROGRAPH& in_conc,
                         HYDROGRAPH& out_conc) {
  const float t = channel_water_temp(day.tave);
  out_conc.temp = t;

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

  // The bed's release of ammonium and soluble P over the water surface joins the inflow: a day's
  // release, so the rates read per computation step count per day, or a sub-daily run would
  // release a day's worth divided by its steps.
  const float src_p = theta_temp_adjust(rate_per_day(p.rs2), 1.074f, t) * day.surf_area;
  const float src_n = theta_temp_adjust(rate_per_day(p.rs3), 1.074f, t) * day.surf_area;
  const float c_nh3 = src_n / (in_conc.flo * 1000.0f) + in_conc.nh3;
  const float c_solp = src_p / (in_conc.flo * 1000.0f) + in_conc.solp;

  in_conc.dox = std::clamp(in_conc.dox, 0.001f, 30.0f);
  out_conc.dox = in_conc.dox;

  // Algae as biomass (mg/L) from chlorophyll-a (ug chlorophyll-a per mg of algae), capped.
  const float chla_alg = p.chla_algae_ratio > 1.0e-6f ? p.chla_algae_ratio : 1.0f;
  float algae = in_conc.chla * 1000.0f / chla_alg;
  if (algae < 1.0e-6f) algae = 0.0f;
  out_conc.chla = std::min(5000.0f, algae) * chla_alg / 1000.0f;

  auto floor_small = [](float v) { return v < 1.0e-6f ? 0.0f : v; };
  out_conc.cbod = in_conc.cbod;
  out_conc.orgn = std::max(0.0f, in_conc.orgn);
  out_conc.nh3 = floor_small(c_nh3);
  out_conc.no2 = floor_small(in_conc.no2);
  out_conc.no3 = floor_small(in_conc.no3);
  out_conc.sedp = floor_small(in_conc.sedp);
  out_conc.solp = floor_small(c_solp);
  return true;
}

}  // namespace channel_wq
