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
#include "platform/four_lanes.h"

using pest_balance_module::LANDSCAPE_PEST_BALANCE;

namespace {

int pest_count() { return constituent_mass_module::constituent_catalog.pest_list.num; }

int db_of(int p) { return constituent_mass_module::constituent_catalog.pest_list.db_index(p); }

// The current HRU's pesticide pools, or null when it has none.
mgt_module::HRU_PEST_POOLS* pools_of(int j) {
  auto& pools = mgt_module::hru_pest;
  return pools.in_bounds(j) ? &pools(j) : nullptr;
}

// The day's balances of HRU j: one HRU's balances lie side by side, pesticide p at element p - 1.
LANDSCAPE_PEST_BALANCE* balances_of(int j, [[maybe_unused]] int np) {
  auto& b = pest_balance_module::hru_pest_d;
  PLAT_CHECK_BOUND("pesticide balances", np, b.lbound(1), b.ubound(1));
  return &b(1, j);
}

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

// Metabolite mass formed per decayed parent mass, before the share frac: the ratio of the
// molecular weights (1 when either weight is missing).
float metabolite_ratio(int parent_db, int metab_db) {
  const auto& db = db_module::pestdb;
  const float mw_p = db.in_bounds(parent_db) ? db(parent_db).mol_wt : 0.f;
  const float mw_m = db.in_bounds(metab_db) ? db(metab_db).mol_wt : 0.f;
  return mw_p > 0.f && mw_m > 0.f ? mw_m / mw_p : 1.f;
}

// One metabolite of the pesticide being decayed: where its mass goes and how much forms.
struct MetaboliteShare {
  int m;         // position in the pesticide list, 0 when the metabolite forms no mass
  float frac;    // share of the decayed parent mass
  float ratio;   // molecular-weight ratio, metabolite to parent
  float* soil;   // its layer masses from layer 1 (null when the HRU has no layers)
  float* on;     // its foliar masses from plant 1 (null when the HRU has no plants)
};

// Metabolites that the decay steps look up once per pesticide rather than per layer and plant;
// a parent with more of them looks the others up where they are used.
constexpr int kHeldMetabolites = 8;

// First-order decay of one pesticide: its n_s layer masses keep the share keep_s, its n_f foliar
// masses the share keep_f. The decayed mass times each metabolite's share and weight ratio joins
// the metabolite's mass in the same layer or on the same plant and its formed total. metabolite(k)
// gives metabolite k = 0 .. nm - 1.
template <class Metabolite>
void decay_pesticide(float* soil, int n_s, float keep_s, float* on, int n_f, float keep_f, int nm,
                     LANDSCAPE_PEST_BALANCE* bal, LANDSCAPE_PEST_BALANCE& b, Metabolite metabolite) {
  // Decays one list of masses (layers or plants); returns the mass decayed.
  const auto decay_list = [&](float* mass, int n, float keep, float* MetaboliteShare::*where,
                              float LANDSCAPE_PEST_BALANCE::*formed) {
    float decayed = 0.f;
    for (int i = 0; i < n; ++i) {
      const float f = mass[i];
      if (f <= 1.e-12f) continue;
      const float g = keep * f;
      mass[i] = g;
      decayed += f - g;
      for (int k = 0; k < nm; ++k) {
        const MetaboliteShare& s = metabolite(k);
        if (s.m == 0) continue;
        const float x = s.frac * (f - g) * s.ratio;
        (s.*where)[i] += x;
        bal[s.m - 1].*formed += x;
      }
    }
    return decayed;
  };
  const float decay_s = decay_list(soil, n_s, keep_s, &MetaboliteShare::soil, &LANDSCAPE_PEST_BALANCE::metab_s);
  const float decay_f = decay_list(on, n_f, keep_f, &MetaboliteShare::on, &LANDSCAPE_PEST_BALANCE::metab_f);
  b.decay_f = decay_f;
  b.decay_s = decay_s;
}

}  // namespace

void hru_pest_balance_allocate() {
  const int np = pest_count();
  const int nhru = hru_module::hru.allocated() ? hru_module::hru.ubound() : 0;
  if (np > 0 && nhru > 0) pest_balance_module::hru_pest_d.allocate(1, np, 1, nhru);
}

void hru_pest_day_start(int j) {
  const int np = pest_count();
  auto* pp = pools_of(j);
  if (np <= 0 || !pp || !pest_balance_module::hru_pest_d.allocated()) return;
  LANDSCAPE_PEST_BALANCE* const b = balances_of(j, np);
  std::fill(b, b + np, LANDSCAPE_PEST_BALANCE{});
  // The day's applications start at +0, by lane stores in line (the usual one or two without a
  // call of the library's block fill).
  float* const apply_s = &pp->apply_s(1);
  float* const apply_f = &pp->apply_f(1);
  static_cast<void>(pp->apply_s(np));
  static_cast<void>(pp->apply_f(np));
  plat::store_zeros(apply_s, np);
  plat::store_zeros(apply_f, np);
}

void pest_foliar_washoff(int j, float precip) {
  const int np = pest_count();
  auto* pp = pools_of(j);
  // Only a rain of at least 2.54 mm washes the foliage.
  if (np <= 0 || !pp || precip < 2.54f) return;
  const int npl = plant_count(j, *pp);
  if (pp->soil.ubound(1) < 1) return;
  for (int p = 1; p <= np; ++p) {
    const int d = db_of(p);
    if (d <= 0 || !db_module::pestdb.in_bounds(d)) continue;
    const float frac = db_module::pestdb(d).washoff;
    float wash = 0.f;
    if (npl > 0) {
      float* const on = &pp->plant_on(1, p);  // plants 1..npl of the pesticide, side by side
      float top = pp->soil(1, p);
      for (int i = 0; i < npl; ++i) {
        const float f = on[i];
        if (f < 1.e-4f) continue;
        // Never more than what the foliage holds, whatever the wash-off fraction.
        const float w = std::clamp(frac * f, 0.f, std::max(0.f, f));
        on[i] = f - w;
        top += w;
        wash += w;
      }
      pp->soil(1, p) = top;
    }
    balances_of(j, np)[p - 1].wash = wash;
  }
}

void hru_pest_uptake(int j) {
  const int np = pest_count();
  auto* pp = pools_of(j);
  if (np <= 0 || !pp) return;
  const int npl = plant_count(j, *pp);
  const int nly = layer_count(j, *pp);
  LANDSCAPE_PEST_BALANCE* const bal = balances_of(j, np);
  for (int p = 0; p < np; ++p) bal[p].uptake = 0.f;
  if (nly < 1) return;
  // The layers' records, layer 1 first.
  const soil_module::SOIL_PHYSICAL_PROPERTIES* const phys = &soil_module::soil(j).phys(1);
  const auto& status = plant_module::pcom(j).status;
  const int nplants = std::min(npl, status.ubound());
  if (nplants < 1) return;
  // Only a plant holding 1e-4 kg/ha or more of a pesticide on its foliage takes any up: a day
  // without such a plant leaves every uptake at the 0 set above.
  bool any_on = false;
  for (int p = 1; p <= np && !any_on; ++p) {
    const float* const on = &pp->plant_on(1, p);
    for (int i = 0; i < nplants; ++i)
      if (!(on[i] < 1.e-4f)) {
        any_on = true;
        break;
      }
  }
  if (!any_on) return;
  // Each plant's water uptake by layer, looked up for the first plants before the pesticides, so
  // that the loads of their records and layer columns start together rather than one behind the
  // other; a community with more plants looks the others up where they are used.
  constexpr int kHeldPlants = 8;
  const float* held_water[kHeldPlants];
  int held_layers[kHeldPlants];
  const int nheld = std::min(nplants, kHeldPlants);
  for (int ipl = 1; ipl <= nheld; ++ipl) {
    const auto& wu = status(ipl).uptake_layer;
    const int nl = std::min(nly, wu.ubound());
    held_layers[ipl - 1] = nl;
    held_water[ipl - 1] = nl >= 1 ? &wu(1) : nullptr;
  }
  // Pesticide by pesticide, each looked up once: the pesticides share nothing, and each takes its
  // plants in order and, within a plant, its layers in order.
  for (int p = 1; p <= np; ++p) {
    const int d = db_of(p);
    if (d <= 0 || !db_module::pestdb.in_bounds(d)) continue;
    const float uf = db_module::pestdb(d).pl_uptake;
    float* const mass = &pp->soil(1, p);            // layers 1..nly, side by side
    const float* const on = &pp->plant_on(1, p);    // plants 1..npl, side by side
    float uptake = 0.f;
    for (int ipl = 1; ipl <= nplants; ++ipl) {
      if (on[ipl - 1] < 1.e-4f) continue;
      int nl = 0;
      const float* water = nullptr;
      if (ipl <= kHeldPlants) {
        nl = held_layers[ipl - 1];
        water = held_water[ipl - 1];
      } else {
        const auto& wu = status(ipl).uptake_layer;
        nl = std::min(nly, wu.ubound());
        if (nl >= 1) water = &wu(1);
      }
      if (nl < 1) continue;
      float taken = pp->plant_in(ipl, p);
      for (int i = 0; i < nl; ++i) {
        const float theta = phys[i].st;
        if (theta <= 0.f) continue;  // a dry layer gives no water and so no pesticide
        const float m = mass[i];
        const float u = std::clamp(water[i] * uf / theta * m, 0.f, std::max(0.f, m));
        mass[i] = m - u;
        taken += u;
        uptake += u;
      }
      pp->plant_in(ipl, p) = taken;
    }
    bal[p - 1].uptake = uptake;
  }
}

void pest_soil_foliar_decay(int j) {
  const int np = pest_count();
  auto* pp = pools_of(j);
  if (np <= 0 || !pp) return;
  const int npl = plant_count(j, *pp);
  const int nly = layer_count(j, *pp);
  const auto& cat = constituent_mass_module::constituent_catalog;
  LANDSCAPE_PEST_BALANCE* const bal = balances_of(j, np);
  MetaboliteShare held[kHeldMetabolites];
  for (int p = 1; p <= np; ++p) {
    LANDSCAPE_PEST_BALANCE& b = bal[p - 1];
    b.decay_f = 0.f;
    const int d = db_of(p);
    if (d < 1 || !db_module::pestcp.in_bounds(d)) {
      b.decay_s = 0.f;
      continue;
    }
    const auto& dc = db_module::pestcp(d);
    const int nm = dc.metab.allocated() ? std::min(dc.num_metab, dc.metab.ubound()) : 0;
    // The listed metabolites of the pesticide; one outside the list forms no mass (m = 0).
    auto share = [&](int k) {
      const auto& mt = dc.metab(k);
      MetaboliteShare s{0, 0.f, 1.f, nullptr, nullptr};
      if (mt.num < 1 || mt.num > np) return s;
      s.m = mt.num;
      s.frac = mt.frac;
      s.ratio = metabolite_ratio(d, cat.pest_list.db_index(mt.num));
      if (nly > 0) s.soil = &pp->soil(1, mt.num);
      if (npl > 0) s.on = &pp->plant_on(1, mt.num);
      return s;
    };
    float* const soil = nly > 0 ? &pp->soil(1, p) : nullptr;    // layers 1..nly, side by side
    float* const on = npl > 0 ? &pp->plant_on(1, p) : nullptr;  // plants 1..npl, side by side
    // Only masses above 1e-12 kg/ha decay: a pesticide without any decays nothing, forms no
    // metabolite and books decays of 0.
    if (!plat::some_not_at_most(soil, nly, 1.e-12f) && !plat::some_not_at_most(on, npl, 1.e-12f)) {
      b.decay_s = 0.f;
      continue;
    }
    if (nm <= kHeldMetabolites) {
      // The usual case: every metabolite is looked up once, before the layers and plants.
      for (int k = 0; k < nm; ++k) held[k] = share(k + 1);
      decay_pesticide(soil, nly, dc.soil, on, npl, dc.foliar, nm, bal, b,
                      [&held](int k) -> const MetaboliteShare& { return held[k]; });
    } else {
      // A parent with more metabolites looks the others up where they are used.
      for (int k = 0; k < kHeldMetabolites; ++k) held[k] = share(k + 1);
      decay_pesticide(soil, nly, dc.soil, on, npl, dc.foliar, nm, bal, b,
                      [&](int k) { return k < kHeldMetabolites ? held[k] : share(k + 1); });
    }
  }
}

void hru_pest_soil_totals(int j) {
  const int np = pest_count();
  auto* pp = pools_of(j);
  if (np <= 0 || !pp) return;
  const int npl = plant_count(j, *pp);
  const int nly = layer_count(j, *pp);
  LANDSCAPE_PEST_BALANCE* const bal = balances_of(j, np);
  for (int p = 1; p <= np; ++p) {
    LANDSCAPE_PEST_BALANCE& b = bal[p - 1];
    if (npl > 0) {
      const float* on_p = &pp->plant_on(1, p);
      const float* in_p = &pp->plant_in(1, p);
      float on = 0.f, in = 0.f;
      for (int i = 0; i < npl; ++i) {
        on += on_p[i];
        in += in_p[i];
      }
      b.on_plant = on;
      b.in_plant = in;
    }
    float s = 0.f;
    if (nly > 0) {
      const float* mass = &pp->soil(1, p);
      for (int i = 0; i < nly; ++i) s += mass[i];
    }
    b.soil = s;
    b.apply_s = pp->apply_s(p);
    b.apply_f = pp->apply_f(p);
  }
}

void hru_pest_sed_loss(int j, float sed_enrich) {
  const int np = pest_count();
  auto* pp = pools_of(j);
  if (np <= 0 || !pp || layer_count(j, *pp) < 1) return;
  const auto& h = hru_module::hru(j);
  const auto& top = soil_module::soil(j).phys(1);
  const auto& s1 = organic_mineral_mass_module::soil1;
  const float carbon = s1.in_bounds(j) && s1(j).cbn.in_bounds(1) ? s1(j).cbn(1) : 0.f;
  const float er = h.erorgp > 0.001f ? h.erorgp : sed_enrich;
  const float area = h.area_ha;
  if (area <= 0.f) return;
  // The parts of the sorption denominator that are the same for every pesticide: the top layer's
  // water capacity and its soil mass.
  const float ul = top.ul + 1.e-10f;
  const float soil_mass = top.bd * top.thick;
  for (int p = 1; p <= np; ++p) {
    const int d = db_of(p);
    if (d <= 0 || !db_module::pestdb.in_bounds(d)) continue;
    float& m = pp->soil(1, p);
    if (m < 1.e-4f) continue;
    const float kd = db_module::pestdb(d).koc * carbon / 100.f;
    // Sorbed concentration of the top layer, mg/kg.
    const float cs = 100.f * m * kd / (ul + soil_mass * kd);
    float loss = hru_module::sedyld(j) * 0.001f * cs * er / area;
    loss = std::min(m, std::max(0.f, loss));
    balances_of(j, np)[p - 1].sed = loss;
    m -= loss;
  }
}
