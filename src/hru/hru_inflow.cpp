#include "hru/hru_inflow.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/pathogen_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"

using namespace hru_module;

namespace {

namespace cm = constituent_mass_module;

// Adds w x the masses of an inflow's constituent record (kg) over area_ha to layer l of HRU j:
// pesticides, pathogens, heavy metals, salt ions and other constituents, each to the soil pool of
// its kind, per hectare. A kind the HRU keeps no pool of is left out.
void constituents_to_layer(int j, int l, const cm::CONSTITUENT_MASS& in, float w, float area_ha) {
  const float f = w / area_ha;
  auto& pest = mgt_module::hru_pest;
  if (pest.in_bounds(j) && pest(j).soil.allocated() && l <= pest(j).soil.ubound(1)) {
    for (int k = in.pest.lbound(); k <= in.pest.ubound(); ++k)
      if (k <= pest(j).soil.ubound(2)) pest(j).soil(l, k) += f * in.pest(k);
  }
  auto& path = pathogen_module::hru_path;
  if (path.in_bounds(j) && path(j).soil.allocated() && l <= path(j).soil.ubound(1)) {
    for (int k = in.path.lbound(); k <= in.path.ubound(); ++k)
      if (k <= path(j).soil.ubound(2)) path(j).soil(l, k) += f * in.path(k);
  }
  auto& soil = hru_cs_module::hru_soil_cs;
  if (!soil.in_bounds(j) || !soil(j).in_bounds(l)) return;
  auto& to = soil(j)(l);
  auto add = [f](plat::Array1<float>& into, const plat::Array1<float>& from) {
    for (int k = from.lbound(); k <= from.ubound(); ++k)
      if (into.in_bounds(k)) into(k) += f * from(k);
  };
  add(to.hmet, in.hmet);
  add(to.salt, in.salt);
  add(to.cs, in.cs);
}

// The constituent record of one of object iob's inflows, or null when the object carries none.
const cm::CONSTITUENT_MASS* inflow_constituents(int iob, plat::Array1<cm::CONSTITUENT_MASS> objects_module::OBJECT_CONSTITUENTS::*which) {
  if (!objects_module::carries_cs(iob)) return nullptr;
  const auto& list = objects_module::object_constituents(iob).*which;
  return list.in_bounds(1) ? &list(1) : nullptr;
}

}  // namespace

void hru_lat_inflow_to_layers(HRU_DAY& day, int icmd) {
  const auto& in = objects_module::spatial_object(icmd).hin_lat;
  const float q = in.flo;
  day.latq_runon = q;
  const int j = day.ihru;
  auto& soil = soil_module::soil(j);
  if (q <= 1e-9f || soil.nly < 1) return;
  auto& s1 = organic_mineral_mass_module::soil1;
  const bool pools = s1.in_bounds(j) && s1(j).nly >= soil.nly;
  const cm::CONSTITUENT_MASS* cs = inflow_constituents(icmd, &objects_module::OBJECT_CONSTITUENTS::hin_lat_cs);
  const float a = hru(j).area_ha;
  // The water and what it carries in solution (nitrate and nitrite, ammonium, soluble P, kg/ha;
  // the constituents, kg) enter the layers in the same shares, dz / depth for a layer dz thick,
  // so that no load of the lateral inflow is lost.
  auto to_layer = [&](int k, float dz, float depth) {
    soil.phys(k).st += q * dz / depth;
    if (pools) {
      s1(j).mn(k).no3 += (in.no3 + in.no2) * dz / depth;
      s1(j).mn(k).nh4 += in.nh3 * dz / depth;
      s1(j).mp(k).lab += in.solp * dz / depth;
    }
    if (cs && a > 0.0f) constituents_to_layer(j, k, *cs, dz / depth, a);
  };
  const float depth = soil.phys(soil.nly).z;
  if (depth <= 0.0f) {
    to_layer(1, 1.0f, 1.0f);  // a profile without depth takes it all in its first layer
    return;
  }
  float above = 0.0f;
  for (int k = 1; k <= soil.nly; ++k) {
    to_layer(k, soil.phys(k).z - above, depth);
    above = soil.phys(k).z;
  }
}

float runon_transport_capacity(float c_factor, float runon_mm, float dep_co, float slope, float field_wid) {
  return c_factor * runon_mm * dep_co * std::pow(slope, 1.4f) * std::pow(field_wid, 1.4f);
}

void runon_sediment_split(float s, float cap, float area_ha, float& passes, float& deposits) {
  // Run-on carries up to its transport capacity across the HRU; what it cannot carry settles.
  passes = std::min(s, std::max(0.0f, cap)) * area_ha;
  deposits = std::max(0.0f, s - std::max(0.0f, cap)) * area_ha;
}

void hru_runon_inflow(HRU_DAY& day, int iob) {
  const int j = day.ihru;
  const auto& h = hru(j);
  const auto& ob = objects_module::spatial_object(iob);
  // The tile inflow runs on at the surface with the surface inflow, and with it all it carries.
  const auto& sur = ob.hin_sur;
  const auto& til = ob.hin_til;
  day.runon_day = sur.flo + til.flo;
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
  const float s = sur.sed;
  runon_sediment_split(s, cap, h.area_ha, day.hyd_work2.sed, day.hyd_work1.sed);
  // The nutrients on the sediment (organic N, sediment P, kg/ha) split as the sediment does: the
  // deposited share stays on the surface, the rest passes with the sediment. Without incoming
  // sediment they pass.
  const float sed_in = s * h.area_ha;
  const float settles = sed_in > 0.0f ? std::clamp(day.hyd_work1.sed / sed_in, 0.0f, 1.0f) : 0.0f;
  const float orgn = sur.orgn + til.orgn, sedp = sur.sedp + til.sedp;
  day.hyd_work1.orgn = settles * orgn;
  day.hyd_work1.sedp = settles * sedp;
  day.hyd_work2.orgn = orgn - day.hyd_work1.orgn;
  day.hyd_work2.sedp = sedp - day.hyd_work1.sedp;
  // What the water carries in solution reaches the surface (kg/ha), where the day's runoff
  // takes its share; nitrite joins the nitrate, as the soil keeps no nitrite.
  day.hyd_work1.no3 = sur.no3 + sur.no2 + til.no3 + til.no2;
  day.hyd_work1.nh3 = sur.nh3 + til.nh3;
  day.hyd_work1.solp = sur.solp + til.solp;
  // Pesticides (dissolved and sorbed alike), pathogens, metals, salt ions and other constituents
  // join the surface layer, from which the day's runoff and percolation move them.
  if (h.area_ha > 0.0f) {
    for (auto which : {&objects_module::OBJECT_CONSTITUENTS::hin_sur_cs, &objects_module::OBJECT_CONSTITUENTS::hin_til_cs})
      if (const auto* cs = inflow_constituents(iob, which)) constituents_to_layer(j, 1, *cs, 1.0f, h.area_ha);
  }
}

void hru_runon_to_surface(const HRU_DAY& day) {
  if (day.runon_day <= 0.0f) return;  // nothing ran on today
  // The soluble P joins the surface layer where the runoff's phosphorus is partitioned.
  namespace om = organic_mineral_mass_module;
  const auto& r = day.hyd_work1;
  om::surface_layer_add(day.ihru, {r.no3, r.nh3, 0.0f, r.orgn, r.sedp}, &om::SOIL_PROFILE_MASS1::hact);
}

void hru_runon_sediment_loads_pass(const HRU_DAY& day) {
  const int j = day.ihru;
  if (day.runon_day <= 0.0f || !sedorgn.in_bounds(j) || !sedorgp.in_bounds(j)) return;
  // Sediment P arrives without its organic and mineral parts told apart: it joins the organic P.
  sedorgn(j) += day.hyd_work2.orgn;
  sedorgp(j) += day.hyd_work2.sedp;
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
