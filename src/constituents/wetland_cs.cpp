/*
 * Runs one day of constituent mass through an HRU's wetland. For each constituent the inflow joins
 * the store, then outflow, seepage, settling and reaction draw on it in turn, and the remainder
 * becomes the new store. The results go to the day's balance, to the per-hectare path tables and,
 * for seepage, to the first soil layer. The constituents must run in order, because the second
 * gains what the first lost to reaction.
 */
#include "constituents/wetland_cs.h"

#include <algorithm>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/reservoir_db.h"
#include "objects/objects_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/reservoir_module.h"

namespace {

// The HRU x constituent path arrays of the wetland, sized to every HRU.
void wetland_cs_paths_ensure(salt_module::HruIonTable& a, int n) {
  const int nhru = std::max(object_counts_module::object_counts.hru, hru_module::hru.ubound());
  // Reallocates only when a dimension is too small, so earlier entries survive the daily calls.
  if (!a.allocated() || a.ubound(1) < nhru || a.ubound(2) < n) a.allocate(1, nhru, 1, n, 0.0f);
}

}  // namespace

void wet_cs_daily(const reservoir_module::WATER_BODY_DAY& day, int obj, int ics, int ihru) {
  namespace cm = constituent_mass_module;
  namespace sm = salt_module;
  const int n = cm::constituent_catalog.cs_list.num;
  auto& wet = hru_cs_module::hru_wet_cs;
  auto& wbal = hru_cs_module::wet_cs_d;
  if (n <= 0 || !wet.in_bounds(ihru) || !wbal.in_bounds(ihru) || !hru_module::hru.in_bounds(ihru) ||
      !hru_module::hru_wet_stor.in_bounds(ihru))
    return;
  auto& store = wet(ihru);
  auto& bal = wbal(ihru);
  if (store.cs.size() < n || bal.size() < n) return;
  if (store.cs_conc.size() < n) store.cs_conc.allocate(1, n, 0.0f);
  wetland_cs_paths_ensure(sm::cs_wetq, n);
  wetland_cs_paths_ensure(sm::cs_wtsp, n);
  // Fertilizer and allocated irrigation may have entered earlier in the day: their terms stay.
  for (auto& b : bal) b.in = b.out = b.seep = b.setl = b.rctn = b.mass = b.conc = 0.f;

  const float a = hru_module::hru(ihru).area_ha;
  const float v = hru_module::hru_wet_stor(ihru).flo;
  const float q = std::max(day.res_outflow.flo, 0.0f);
  const bool has_bal = hru_module::hru_wet_bal.in_bounds(ihru);
  // Negative seepage is water leaving the wetland; a positive value counts as no loss here.
  const float seep_vol = has_bal ? std::max(-hru_module::hru_wet_bal(ihru).seepage, 0.0f) : 0.0f;
  const float wet_area = has_bal ? hru_module::hru_wet_bal(ihru).area : 0.0f;
  const db_module::RES_CS_PARAMETERS p =
      db_module::res_csdb.in_bounds(ics) ? db_module::res_csdb(ics) : db_module::RES_CS_PARAMETERS{};
  float t = 0.f;
  const auto& objs = objects_module::spatial_object;
  if (objs.in_bounds(obj) && climate_module::wst.in_bounds(objs(obj).wst))
    t = climate_module::wst(objs(obj).wst).weather.tave;
  const bool carried =
      objects_module::object_constituents.in_bounds(obj) && objects_module::object_constituents(obj).hin_sur_cs.in_bounds(1);
  const cm::CONSTITUENT_MASS* in = carried ? &objects_module::object_constituents(obj).hin_sur_cs(1) : nullptr;
  auto& soil = hru_cs_module::hru_soil_cs;
  const bool top_layer = soil.in_bounds(ihru) && soil(ihru).in_bounds(1);

  float reacted_first = 0.f;
  for (int i = 1; i <= n; ++i) {
    auto& b = bal(i);
    const float inflow = in && in->cs.in_bounds(i) ? in->cs(i) : 0.0f;
    float m = store.cs(i) + inflow;
    float o = 0.f, s = 0.f, st = 0.f, r = 0.f, prod = 0.f;
    if (v > 1.0f) {
      // Constituents past the third take the third one's parameters.
      const int k = std::min(i, 3) - 1;
      // Mass in kg over m3 of water, times 1000, gives mg/L: 2 kg in 1000 m3 is 2 mg/L. The day's
      // inflow is left out of the concentration, though it is already in m.
      const float c = std::max(store.cs(i), 0.0f) * 1000.0f / v;
      // Caps each loss at the mass still left, so the order of the calls sets the priority: with 1
      // kg left and 1.5 kg wanted, 1 kg goes and later losses get 0.
      auto take = [&m](float want) {
        const float x = std::clamp(want, 0.f, std::max(m, 0.f));
        m -= x;
        return x;
      };
      o = take(q * c / 1000.f);
      s = take(seep_vol * c / 1000.f);
      // Hectares times 10000 give m2, so the settling rate acts as a depth per day over the wetted
      // area.
      st = take(c / 1000.f * 10000.f * wet_area * p.cs_settle[k]);
      r = take(c / 1000.f * v * theta_temp_adjust(p.cs_rate[k], p.cs_theta[k], t));
      if (i == 1) reacted_first = r;
      if (i == 2) prod = reacted_first;
      // Added after this constituent's own losses, so the gain cannot leave on the same day.
      m += prod;
    } else {
      // Next to no water: the day's inflow joins the store, and the whole mass leaves with the
      // water that left, the release first, then the seepage into the top layer; a pond that lost
      // no water keeps it.
      o = q > 0.f ? std::max(m, 0.f) : 0.f;
      s = seep_vol > 0.f ? std::max(m - o, 0.f) : 0.f;
      m -= o + s;
    }
    store.cs(i) = m;
    store.cs_conc(i) = v > 1.0f ? m * 1000.0f / v : 0.0f;
    b.in = inflow;
    b.out = o;
    b.seep = s;
    b.setl = st;
    b.rctn = r;
    b.prod = prod;
    b.mass = m;
    b.conc = store.cs_conc(i);
    if (i == 1) b.vol = v;
    // Paths are per hectare of HRU: 0.6 kg released from 2 ha is booked as 0.3. With no area,
    // neither the paths nor the soil layer are touched.
    if (a > 0.0f) {
      sm::cs_wetq(ihru, i) = o / a;
      sm::cs_wtsp(ihru, i) = s / a;
      if (top_layer && soil(ihru)(1).cs.in_bounds(i)) soil(ihru)(1).cs(i) += s / a;
    }
  }
}
