#include "hru/et_split.h"

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_profile.h"
#include "hru/surface_cover.h"
#include "input/wetland_db.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

// Takes the demand d from a layer: lowered below field capacity, at most 0.8 of its water and
// at most what is left; returns what was taken. A layer keeps at least 1e-6 mm (or what it
// holds, when less): the evaporation is cut to what the layer gives above that, so the water
// booked as evaporated is the water the layer lost.
float take_from_layer(soil_module::SOIL_PHYSICAL_PROPERTIES& p, float d, float& rem) {
  if (p.fc > p.st && p.fc > 0.0f) d *= std::exp(2.5f * (p.st - p.fc) / p.fc);
  d = std::min(d, 0.8f * p.st);
  d = std::max(d, 0.0f);
  d = std::min(d, rem);
  if (p.st > d) {
    d = soil_module::take_above_floor(p.st, d);
    rem -= d;
  } else {
    d = p.st;
    rem -= p.st;
    p.st = 0.0f;
  }
  return d;
}

// Share of the soil evaporation demand met above the bottom z (mm) of a layer l; the layer keeps
// its exponential with the z it was formed from, so a layer whose bottom stays reads it again.
float evap_depth_share(float es0, float z, soil_module::SOILAYER& l) {
  if (!(l.evap_depth_z == z)) {
    l.evap_depth_exp = std::exp(2.374f - 0.00713f * z);
    l.evap_depth_z = z;
  }
  return es0 * z / (z + l.evap_depth_exp);
}

}  // namespace

void et_split_demand(ET_DEMAND& d, soil_module::SOIL_PROFILE& sol) {
  const float pet = d.pet;
  // Water on the canopy evaporates first.
  float net = pet - d.canopy_store;
  if (net < 0.0f) {
    d.canopy_store = -net;
    d.ecanopy = pet;
    d.eplant_max = 0.0f;
    net = 0.0f;
  } else {
    d.ecanopy = d.canopy_store;
    d.canopy_store = 0.0f;
  }
  d.pond_evap = 0.0f;
  if (net <= 1e-6f) return;

  // Transpiration demand and the soil's share under its cover.
  float ep = d.lai <= 3.0f ? net * d.lai / 3.0f : net;
  ep = std::max(0.0f, ep);
  const float cov = d.sno_mm >= 0.5f ? 0.5f : std::exp(-5.0e-5f * (d.cover_mass + 0.1f));
  float es = cov * net;
  es = std::max(0.0f, std::min(es, net * es / (es + ep + 1e-10f)));

  const bool ponded = d.wetland && d.pond_vol > 0.0f;
  if (ponded) {
    d.eplant_max = ep;
    es = d.lai <= 4.0f ? (1.0f - 0.25f * d.lai) * net * d.evap_coef : 0.0f;
  } else if (ep + es <= pet) {
    d.eplant_max = ep;
  } else {
    es = pet - ep;
    if (pet > net) {
      es = es * net / pet;
      d.eplant_max = net * ep / (ep + es);
    } else {
      d.eplant_max = ep;
    }
  }

  // Sublimation from the pack on days above freezing.
  float rem = es;
  if (d.tave > 0.0f) {
    if (d.sno_mm >= es) {
      d.sno_mm -= es;
      d.esnow += es;
      rem = 0.0f;
    } else {
      rem = es - d.sno_mm;
      d.esnow += d.sno_mm;
      d.sno_mm = 0.0f;
    }
  }

  // Evaporation of ponded water, in m3 over the HRU (10 m3 per mm and ha).
  float pond_mm = 0.0f;
  if (ponded) {
    const float a10 = 10.0f * d.area_ha;
    const float vmm = a10 > 0.0f ? d.pond_vol / a10 : 0.0f;
    if (vmm >= rem) {
      d.pond_evap = rem * a10;
      d.pond_vol = (vmm - rem) * a10;
      rem = 0.0f;
    } else {
      d.pond_evap = d.pond_vol;
      rem -= vmm;
      d.pond_vol = 0.0f;
    }
    pond_mm = a10 > 0.0f ? d.pond_evap / a10 : 0.0f;
  }

  // Soil layers whose bottom lies above 500 mm; deeper layers still compensate with esco.
  const float es0 = rem;
  float cum_prev = 0.0f;
  float taken_1 = 0.0f;
  float taken_2 = 0.0f;
  bool treated_1 = false;
  bool treated_2 = false;
  // The layers' records, layer 1 first: layer k is phys[k - 1] and lys[k - 1].
  const int nly = sol.nly;
  const PROFILE_LAYERS layers = profile_layers(sol);
  soil_module::SOIL_PHYSICAL_PROPERTIES* const phys = layers.phys;
  soil_module::SOILAYER* const lys = layers.ly;
  const float esco_rest = 1.0f - d.esco;  // formed once for the layers
  for (int k = 1; k <= nly; ++k) {
    auto& p = phys[k - 1];
    if (p.z >= 500.0f) continue;
    const float cum = evap_depth_share(es0, p.z, lys[k - 1]);
    const float demand = k == 1 ? cum : cum - esco_rest * cum_prev;
    const float taken = take_from_layer(p, demand, rem);
    cum_prev = cum;
    if (k == 1) {
      taken_1 = taken;
      treated_1 = true;
    } else if (k == 2) {
      taken_2 = taken;
      treated_2 = true;
    }
  }
  // A little nitrate rises with the water evaporated from layer 2.
  if (sol.nly >= 2) {
    const float moved = treated_2 ? taken_2 : (treated_1 ? taken_1 : 0.0f);
    const float st2 = sol.phys(2).st;
    const float ratio = st2 > 0.001f ? moved / st2 : 0.0f;
    const float m = std::min(0.05f * d.no3_2 * std::min(1.0f, ratio), d.no3_2);
    d.no3_2 = std::max(1e-4f, d.no3_2 - m);
    d.no3_1 = std::max(1e-4f, d.no3_1 + m);
  }
  sol.sw = profile_water_sum(sol);

  d.esoil = std::max(0.0f, es - pond_mm - rem);
}

void et_split(hru_module::HRU_DAY& day, const CANOPY_COVER& cover) {
  using namespace hru_module;
  const int j = day.ihru;
  auto& h = hru(j);
  auto& sol = soil_module::soil(j);
  ET_DEMAND d;
  d.pet = day.pet;
  d.canopy_store = canopy_store(j);
  d.lai = cover.lai_sum;
  d.cover_mass = cover.plant_mass + cover.residue_mass;
  d.sno_mm = h.sno_mm;
  d.esco = h.esco;
  d.tave = day.w.tave;
  d.area_ha = h.area_ha;
  d.wetland = h.db.surf_stor > 0;
  d.pond_vol = d.wetland && hru_wet_stor.in_bounds(j) ? hru_wet_stor(j).flo : 0.0f;
  const auto& wd = db_module::wet_data;
  const auto& wh = db_module::wet_hyd;
  if (d.wetland && wd.in_bounds(h.db.surf_stor) && wh.in_bounds(wd(h.db.surf_stor).hyd))
    d.evap_coef = wh(wd(h.db.surf_stor).hyd).evrsv;
  d.eplant_max = day.eplant_max;
  d.esnow = day.esnow;
  d.esoil = day.esoil;
  // Nitrate of the top two layers, which rises with the evaporated water.
  auto* soil_n = organic_mineral_mass_module::soil1.in_bounds(j) ? &organic_mineral_mass_module::soil1(j) : nullptr;
  const bool n_layers = soil_n && soil_n->nly >= 2 && sol.nly >= 2;
  if (n_layers) {
    d.no3_1 = soil_n->mn(1).no3;
    d.no3_2 = soil_n->mn(2).no3;
  }
  et_split_demand(d, sol);
  if (n_layers) {
    soil_n->mn(1).no3 = d.no3_1;
    soil_n->mn(2).no3 = d.no3_2;
  }
  canopy_store(j) = d.canopy_store;
  h.sno_mm = d.sno_mm;
  day.ecanopy = d.ecanopy;
  day.eplant_max = d.eplant_max;
  day.esnow = d.esnow;
  day.esoil = d.esoil;
  if (d.wetland && hru_wet_stor.in_bounds(j)) {
    hru_wet_stor(j).flo = d.pond_vol;
    hru_wet_bal(j).evap = -d.pond_evap;
  }
  h.wet_evap = d.pond_evap > 0.0f && d.area_ha > 0.0f ? d.pond_evap / (10.0f * d.area_ha) : 0.0f;
}
