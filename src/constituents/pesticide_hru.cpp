#include "constituents/pesticide_hru.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/chem_db.h"
#include "management/mgt_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

using pest_balance_module::LANDSCAPE_PEST_BALANCE;

namespace {

int pest_count() { return constituent_mass_module::constituent_catalog.pest_list.num; }

int db_of(int p) { return constituent_mass_module::constituent_catalog.pest_list.db_index(p); }

// The current HRU's pesticide pools, or null when it has none.
mgt_module::HRU_PEST_POOLS* pools_of(int j) {
  auto& pools = mgt_module::hru_pest;
  return pools.in_bounds(j) ? &pools(j) : nullptr;
}

LANDSCAPE_PEST_BALANCE& bal(int p, int j) { return pest_balance_module::hru_pest_d(p, j); }

// Plants of the HRU's community that have pesticide slots.
int plant_count(int j, const mgt_module::HRU_PEST_POOLS& pp) {
  if (!plant_module::pcom.in_bounds(j)) return 0;
  return std::min(plant_module::pcom(j).npl, pp.plant_on.ubound(1));
}

// Soil layers that have pesticide slots.
int layer_count(int j, const mgt_module::HRU_PEST_POOLS& pp) {
  const int nly = soil_module::soil.in_bounds(j) ? soil_module::soil(j).nly : 0;
  return std::min(nly, pp.soil.ubound(1));
}

// Metabolite mass formed from a decayed parent mass: the share frac of it, converted by the
// molecular weights (the mass itself when either weight is missing).
float metabolite_mass(float frac, float decayed, int parent_db, int metab_db) {
  const auto& db = db_module::pestdb;
  const float mw_p = db.in_bounds(parent_db) ? db(parent_db).mol_wt : 0.f;
  const float mw_m = db.in_bounds(metab_db) ? db(metab_db).mol_wt : 0.f;
  const float ratio = mw_p > 0.f && mw_m > 0.f ? mw_m / mw_p : 1.f;
  return frac * decayed * ratio;
}

}  // namespace

void hru_pest_balance_allocate() {
  const int np = pest_count();
  const int nhru = hru_module::hru.allocated() ? hru_module::hru.ubound() : 0;
  if (np > 0 && nhru > 0) pest_balance_module::hru_pest_d.allocate(1, np, 1, nhru);
}

void hru_pest_day_start() {
  const int np = pest_count();
  const int j = hru_module::ihru;
  auto* pp = pools_of(j);
  if (np <= 0 || !pp || !pest_balance_module::hru_pest_d.allocated()) return;
  for (int p = 1; p <= np; ++p) {
    bal(p, j) = {};
    pp->apply_s(p) = 0.f;
    pp->apply_f(p) = 0.f;
  }
}

void pest_foliar_washoff() {
  const int np = pest_count();
  const int j = hru_module::ihru;
  auto* pp = pools_of(j);
  // Only a rain of at least 2.54 mm washes the foliage.
  if (np <= 0 || !pp || hru_module::w.precip < 2.54f) return;
  const int npl = plant_count(j, *pp);
  if (pp->soil.ubound(1) < 1) return;
  for (int p = 1; p <= np; ++p) {
    const int d = db_of(p);
    if (d <= 0 || !db_module::pestdb.in_bounds(d)) continue;
    const float frac = db_module::pestdb(d).washoff;
    float wash = 0.f;
    for (int ipl = 1; ipl <= npl; ++ipl) {
      float& f = pp->plant_on(ipl, p);
      if (f < 1.e-4f) continue;
      // Never more than what the foliage holds, whatever the wash-off fraction.
      const float w = std::clamp(frac * f, 0.f, f);
      f -= w;
      pp->soil(1, p) += w;
      wash += w;
    }
    bal(p, j).wash = wash;
  }
}

void hru_pest_uptake() {
  const int np = pest_count();
  const int j = hru_module::ihru;
  auto* pp = pools_of(j);
  if (np <= 0 || !pp) return;
  const int npl = plant_count(j, *pp);
  const int nly = layer_count(j, *pp);
  const auto& sol = soil_module::soil(j);
  for (int p = 1; p <= np; ++p) {
    float uptake = 0.f;
    const int d = db_of(p);
    if (d > 0 && db_module::pestdb.in_bounds(d)) {
      const float uf = db_module::pestdb(d).pl_uptake;
      for (int ipl = 1; ipl <= npl; ++ipl) {
        if (pp->plant_on(ipl, p) < 1.e-4f) continue;
        const auto& wu = plant_module::pcom(j).status(ipl).uptake_layer;
        const int nl = std::min(nly, wu.ubound());
        if (nl < 1) continue;
        // The pesticide's layer masses and the plant's water uptake by layer, both from layer 1.
        float* mass = &pp->soil(1, p);
        const float* water = &wu(1);
        float taken = pp->plant_in(ipl, p);
        for (int ly = 1; ly <= nl; ++ly) {
          const float theta = sol.phys(ly).st;
          if (theta <= 0.f) continue;  // a dry layer gives no water and so no pesticide
          float& m = mass[ly - 1];
          const float u = std::clamp(water[ly - 1] * uf / theta * m, 0.f, m);
          m -= u;
          taken += u;
          uptake += u;
        }
        pp->plant_in(ipl, p) = taken;
      }
    }
    bal(p, j).uptake = uptake;
  }
}

void pest_soil_foliar_decay() {
  const int np = pest_count();
  const int j = hru_module::ihru;
  auto* pp = pools_of(j);
  if (np <= 0 || !pp) return;
  const int npl = plant_count(j, *pp);
  const int nly = layer_count(j, *pp);
  const auto& cat = constituent_mass_module::constituent_catalog;
  for (int p = 1; p <= np; ++p) {
    LANDSCAPE_PEST_BALANCE& b = bal(p, j);
    b.decay_f = 0.f;
    const int d = db_of(p);
    if (d < 1 || !db_module::pestcp.in_bounds(d)) {
      b.decay_s = 0.f;
      continue;
    }
    const auto& dc = db_module::pestcp(d);
    const int nm = dc.metab.allocated() ? std::min(dc.num_metab, dc.metab.ubound()) : 0;
    float decay_s = 0.f;
    for (int ly = 1; ly <= nly; ++ly) {
      float& m = pp->soil(ly, p);
      const float f = m;
      if (f <= 1.e-12f) continue;
      const float g = dc.soil * f;
      m = g;
      decay_s += f - g;
      for (int k = 1; k <= nm; ++k) {
        const auto& mt = dc.metab(k);
        if (mt.num < 1 || mt.num > np) continue;  // not a listed pesticide: forms no mass
        const float x = metabolite_mass(mt.frac, f - g, d, cat.pest_list.db_index(mt.num));
        pp->soil(ly, mt.num) += x;
        bal(mt.num, j).metab_s += x;
      }
    }
    for (int ipl = 1; ipl <= npl; ++ipl) {
      float& m = pp->plant_on(ipl, p);
      const float f = m;
      if (f <= 1.e-12f) continue;
      const float g = dc.foliar * f;
      m = g;
      b.decay_f += f - g;
      for (int k = 1; k <= nm; ++k) {
        const auto& mt = dc.metab(k);
        if (mt.num < 1 || mt.num > np) continue;
        const float x = metabolite_mass(mt.frac, f - g, d, cat.pest_list.db_index(mt.num));
        bal(mt.num, j).metab_f += x;
        pp->plant_on(ipl, mt.num) += x;
      }
    }
    b.decay_s = decay_s;
  }
}

void hru_pest_soil_totals() {
  const int np = pest_count();
  const int j = hru_module::ihru;
  auto* pp = pools_of(j);
  if (np <= 0 || !pp) return;
  const int npl = plant_count(j, *pp);
  const int nly = layer_count(j, *pp);
  for (int p = 1; p <= np; ++p) {
    LANDSCAPE_PEST_BALANCE& b = bal(p, j);
    if (npl > 0) {
      float on = 0.f, in = 0.f;
      for (int ipl = 1; ipl <= npl; ++ipl) {
        on += pp->plant_on(ipl, p);
        in += pp->plant_in(ipl, p);
      }
      b.on_plant = on;
      b.in_plant = in;
    }
    float s = 0.f;
    for (int ly = 1; ly <= nly; ++ly) s += pp->soil(ly, p);
    b.soil = s;
    b.apply_s = pp->apply_s(p);
    b.apply_f = pp->apply_f(p);
  }
}

void hru_pest_sed_loss() {
  const int np = pest_count();
  const int j = hru_module::ihru;
  auto* pp = pools_of(j);
  if (np <= 0 || !pp || layer_count(j, *pp) < 1) return;
  const auto& h = hru_module::hru(j);
  const auto& top = soil_module::soil(j).phys(1);
  const auto& s1 = organic_mineral_mass_module::soil1;
  const float carbon = s1.in_bounds(j) && s1(j).cbn.in_bounds(1) ? s1(j).cbn(1) : 0.f;
  const float er = h.erorgp > 0.001f ? h.erorgp : hru_module::sed_enrich;
  const float area = h.area_ha;
  if (area <= 0.f) return;
  for (int p = 1; p <= np; ++p) {
    const int d = db_of(p);
    if (d <= 0 || !db_module::pestdb.in_bounds(d)) continue;
    float& m = pp->soil(1, p);
    if (m < 1.e-4f) continue;
    const float kd = db_module::pestdb(d).koc * carbon / 100.f;
    // Sorbed concentration of the top layer, mg/kg.
    const float cs = 100.f * m * kd / (top.ul + 1.e-10f + top.bd * top.thick * kd);
    float loss = hru_module::sedyld(j) * 0.001f * cs * er / area;
    loss = std::min(m, std::max(0.f, loss));
    bal(p, j).sed = loss;
    m -= loss;
  }
}
