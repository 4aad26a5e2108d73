#include "hru/hru_inflow.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"

using namespace hru_module;

void hru_lat_inflow_to_layers(HRU_DAY& day, int icmd) {
  const float q = objects_module::spatial_object(icmd).hin_lat.flo;
  day.latq_runon = q;
  auto& soil = soil_module::soil(day.ihru);
  if (q <= 1e-9f || soil.nly < 1) return;
  const float depth = soil.phys(soil.nly).z;
  if (depth <= 0.0f) {
    soil.phys(1).st += q;  // a profile without depth takes it all in its first layer
    return;
  }
  float above = 0.0f;
  for (int k = 1; k <= soil.nly; ++k) {
    soil.phys(k).st += q * (soil.phys(k).z - above) / depth;
    above = soil.phys(k).z;
  }
}

void hru_tile_inflow_to_layer(const HRU_DAY& day, int icmd, float frac) {
  const int l = hru(day.ihru).drain_layer;
  auto& soil = soil_module::soil(day.ihru);
  if (l < 1 || l > soil.nly) return;
  // The share that does not run on enters the drained layer with its nitrate (mm, kg/ha).
  const auto& in = objects_module::spatial_object(icmd).hin_til;
  soil.phys(l).st += (1.0f - frac) * in.flo;
  auto& s1 = organic_mineral_mass_module::soil1;
  if (s1.in_bounds(day.ihru) && s1(day.ihru).mn.in_bounds(l)) s1(day.ihru).mn(l).no3 += (1.0f - frac) * in.no3;
}

float runon_transport_capacity(float c_factor, float runon_mm, float dep_co, float slope, float field_wid) {
  return c_factor * runon_mm * dep_co * std::pow(slope, 1.4f) * std::pow(field_wid, 1.4f);
}

void runon_sediment_split(float s, float cap, float area_ha, float& passes, float& deposits) {
  // Run-on carries up to its transport capacity across the HRU; what it cannot carry settles.
  passes = std::min(s, std::max(0.0f, cap)) * area_ha;
  deposits = std::max(0.0f, s - std::max(0.0f, cap)) * area_ha;
}

void hru_runon_inflow(HRU_DAY& day, int iob, float frac) {
  const int j = day.ihru;
  const auto& h = hru(j);
  const auto& ob = objects_module::spatial_object(iob);
  day.runon_day = ob.hin_sur.flo + frac * ob.hin_til.flo;
  day.surq_runon = day.runon_day;
  day.precip_net += day.runon_day;
  const int steps = time_module::sim_time.step;
  if (steps > 1) {
    for (auto& p : day.w.precip_steps) p += day.runon_day / static_cast<float>(steps);
  }
  // Incoming sediment (t/ha) up to the run-on's transport capacity passes the HRU with its own
  // sediment yield (t); the excess deposits. Passes min(s, c), not the excess over c: the
  // capacity is what the run-on can carry.
  const float cap = runon_transport_capacity(c_factor(j), day.runon_day, h.dep_co, h.slope, h.field_wid);
  runon_sediment_split(ob.hin_sur.sed, cap, h.area_ha, day.hyd_work2.sed, day.hyd_work1.sed);
}

void hru_bottom_inflow_add(const HRU_DAY& day, int iob) {
  auto& soil = soil_module::soil(day.ihru);
  const float a = hru(day.ihru).area_ha;
  if (soil.nly < 1 || a <= 0.0f) return;
  // The aquifer inflow arrives in m3 and kg: 10 m3 per mm over a hectare, its nitrate spread
  // over the HRU's hectares.
  const auto& in = objects_module::spatial_object(iob).hin_aqu;
  soil.phys(soil.nly).st += in.flo / (10.0f * a);
  auto& s1 = organic_mineral_mass_module::soil1;
  if (s1.in_bounds(day.ihru) && s1(day.ihru).nly >= soil.nly) s1(day.ihru).mn(soil.nly).no3 += in.no3 / a;
}

void hru_sediment_yield_add(int j, float t) {
  if (t == 0.0f || !sedyld.in_bounds(j)) return;
  sedyld(j) += t;
  const int steps = time_module::sim_time.step;
  if (steps <= 1 || j < 1 || j > sed_step.ubound(1)) return;
  const int ns = sed_step.ubound(2);
  for (int k = 1; k <= ns; ++k) sed_step(j, k) += t / static_cast<float>(ns);
}
