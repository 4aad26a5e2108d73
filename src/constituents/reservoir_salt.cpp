/*
 * Carries each salt ion through one day of standing water, once for a reservoir and once for the
 * pond of an HRU. Both functions add the inflow mass to the stored mass, take the outflow first
 * and the seepage from what is left, then write the remainder back as the new store and
 * concentration. Volumes and water flows are read as they stand, so the water balance has to be
 * done before these calls. Masses in kg and volumes in m3 give concentrations in g/m3, hence the
 * factors of 1000.
 */
#include "constituents/reservoir_salt.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "gwflow/gwflow_daily.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_module.h"

namespace {

using constituent_mass_module::CONSTITUENT_MASS;
using reservoir_module::RES_SALT_BALANCE;

// A null record or a list without ion i counts as zero inflow, so an object with no constituent
// inflow still gets its balance.
float ion(const CONSTITUENT_MASS* m, int i) { return m && m->salt.in_bounds(i) ? m->salt(i) : 0.0f; }

}  // namespace

void reservoir_salt_balance(const reservoir_module::WATER_BODY_DAY& day, int jres) {
  namespace rm = reservoir_module;
  const int n = constituent_mass_module::constituent_catalog.salt_list.num;
  if (n <= 0 || !rm::res_water_cs.in_bounds(jres) || !rm::res_salt_d.in_bounds(jres) || !rm::res_ob.in_bounds(jres))
    return;
  auto& water = rm::res_water_cs(jres);
  auto& bal = rm::res_salt_d(jres);
  // This test comes before the balances are zeroed: a list shorter than n leaves the store and the
  // earlier balance as they were.
  if (water.salt.size() < n || water.salt_conc.size() < n || bal.size() < n) return;
  for (auto& b : bal) b.in = b.out = b.seep = b.mass = b.conc = 0.f;
  const int iob = rm::res_ob(jres).ob;
  const bool carried = objects_module::object_constituents.in_bounds(iob);
  const CONSTITUENT_MASS* in = carried && objects_module::object_constituents(iob).hin_cs.in_bounds(1)
                                   ? &objects_module::object_constituents(iob).hin_cs(1)
                                   : nullptr;
  CONSTITUENT_MASS* out = carried && objects_module::object_constituents(iob).hd_cs.in_bounds(1)
                              ? &objects_module::object_constituents(iob).hd_cs(1)
                              : nullptr;
  const float v = rm::res_stor(jres).flo;
  const float q = std::max(day.res_outflow.flo, 0.0f);
  const float seep = rm::res_wb_d.in_bounds(jres) ? std::max(rm::res_wb_d(jres).seep, 0.0f) : 0.0f;
  // With gwflow solutes the reservoir exchange already moved the seepage's salt into the cells.
  const bool seep_salt_moved = gwflow_res_takes_salt(jres);
  for (int i = 1; i <= n; ++i) {
    auto& b = bal(i);
    const float inflow = ion(in, i);
    b.in = inflow;
    b.vol_m3 = v;
    float m = water.salt(i) + inflow;
    float o, p;
    if (v <= 1.0f) {
      // Next to no water: the salt passes on with any outflow, or stays in the store.
      o = q > 0.0f ? m : 0.0f;
      p = 0.0f;
    } else {
      const float c = water.salt_conc(i);
      // The caps keep the store from going negative. With 500 kg held at 50 g/m3, 20 kg of inflow
      // and 2000 m3 released, o is 100 kg; seepage of 9000 m3 would carry 450 kg but gets only the
      // 420 kg left.
      o = std::min(q * c / 1000.0f, m);
      p = seep_salt_moved ? 0.0f : std::min(c * seep / 1000.0f, m - o);
    }
    // Assigned, not added: the outflow record's earlier salt value is replaced.
    if (out && out->salt.in_bounds(i)) out->salt(i) = o;
    b.out = o;
    b.seep = p;
    m -= o + p;
    water.salt(i) = m;
    // Must follow the removal of o and p, because the next call reads this value as the
    // concentration before its inflow.
    water.salt_conc(i) = v > 1.0f ? m * 1000.0f / v : 0.0f;
    b.mass = m;
    b.conc = water.salt_conc(i);
  }
}

void hru_wetland_salt(const reservoir_module::WATER_BODY_DAY& day, int iob, int hru) {
  using namespace salt_module;
  const int n = constituent_mass_module::constituent_catalog.salt_list.num;
  auto& wet = hru_cs_module::hru_wet_cs;
  auto& wbal = hru_cs_module::wet_salt_d;
  if (n <= 0 || !wet.in_bounds(hru) || !wbal.in_bounds(hru) || !hru_module::hru.in_bounds(hru) ||
      !hru_module::hru_wet_stor.in_bounds(hru))
    return;
  auto& store = wet(hru);
  auto& bal = wbal(hru);
  if (store.salt.size() < n || store.salt_conc.size() < n || bal.size() < n) return;
  const float a = hru_module::hru(hru).area_ha;
  const float v = hru_module::hru_wet_stor(hru).flo;
  const float q = std::max(day.res_outflow.flo, 0.0f);
  // Seepage loss is negative in this balance, unlike the reservoir's, so the sign is turned and a
  // positive value counts as none.
  const float seep = hru_module::hru_wet_bal.in_bounds(hru) ? std::max(-hru_module::hru_wet_bal(hru).seepage, 0.0f) : 0.0f;
  const bool carried = objects_module::object_constituents.in_bounds(iob) &&
                       objects_module::object_constituents(iob).hin_sur_cs.in_bounds(1);
  const CONSTITUENT_MASS* in = carried ? &objects_module::object_constituents(iob).hin_sur_cs(1) : nullptr;
  auto& soil = hru_cs_module::hru_soil_cs;
  for (auto& b : bal) b.in = b.out = b.seep = b.mass = b.conc = 0.f;
  for (int i = 1; i <= n; ++i) {
    auto& b = bal(i);
    const float inflow = ion(in, i);
    float o = 0.0f, p = 0.0f;
    float m = store.salt(i) + inflow;
    if (v > 0.0f) {
      // Computed from the mass before inflow and the present volume, not from the stored
      // salt_conc: 30 kg in 600 m3 gives 50 g/m3, and 200 m3 released then carries 10 kg.
      const float c = store.salt(i) * 1000.0f / v;
      o = std::min(q * c / 1000.0f, m);
      p = std::min(c * seep / 1000.0f, m - o);
    } else {
      // A pond that the day's release or seepage emptied: its salt leaves with that water, the
      // release first, as it does from a pond holding next to no water.
      o = q > 0.0f ? std::max(m, 0.0f) : 0.0f;
      p = seep > 0.0f ? std::max(m - o, 0.0f) : 0.0f;
    }
    m -= o + p;
    store.salt(i) = m;
    store.salt_conc(i) = v > 0.0f ? m * 1000.0f / v : 0.0f;
    b.in = inflow;
    b.out = o;
    b.seep = p;
    b.mass = m;
    b.conc = store.salt_conc(i);
    b.vol_m3 = v;
    // Pond masses become kg/ha here, so 10 kg from 4 ha is 2.5; a zero area would divide by zero.
    if (a > 0.0f) {
      if (salt_wetq.allocated() && hru <= salt_wetq.ubound(1) && i <= salt_wetq.ubound(2)) salt_wetq(hru, i) = o / a;
      if (salt_wtsp.allocated() && hru <= salt_wtsp.ubound(1) && i <= salt_wtsp.ubound(2)) salt_wtsp(hru, i) = p / a;
      // The soil layer accumulates while the two day terms above are overwritten, so a second call
      // on the same day would add seepage salt again.
      if (soil.in_bounds(hru) && soil(hru).in_bounds(1) && soil(hru)(1).salt.in_bounds(i)) soil(hru)(1).salt(i) += p / a;
    }
  }
}
