#include "constituents/pathogen_hru.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_ini_module.h"
#include "constituents/hru_soil_constituents.h"
#include "constituents/pathogen_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/pathogen_db.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/plant_module.h"

namespace {

int path_count() { return constituent_mass_module::constituent_catalog.path_list.num; }

// The database record of pathogen k, or null when it has none.
inline __attribute__((always_inline)) const db_module::PATHOGEN_RECORD* record_of(int k) {
  const int d = constituent_mass_module::constituent_catalog.path_list.db_index(k);
  return d > 0 && db_module::pathogen_db.in_bounds(d) ? &db_module::pathogen_db(d) : nullptr;
}

// Amount carried off by water q (mm) from a top-layer amount f: the dissolved share perc_coef
// moving with the water against the partition of the layer's soil mass (soil-mass factor m).
// Without sorption (a partition term of 0) all of it can go.
float water_share(float q, float f, float perc_coef, float m, float part_coef) {
  if (q <= 0.f || f <= 0.f || perc_coef <= 0.f) return 0.f;
  const float partition = m / 1000.f * part_coef;
  if (partition <= 1.e-10f) return f;
  return std::clamp(q * f * perc_coef / partition, 0.f, std::max(0.f, f));
}

}  // namespace

float path_day_population(float f, float r, float min_pop) {
  if (f <= 0.f) return 0.f;
  return std::max(min_pop, std::exp(-r) * f);
}

void path_hru_init() {
  const int np = path_count();
  const int nhru = hru_module::hru.allocated() ? hru_module::hru.ubound() : 0;
  if (np <= 0 || nhru < 1) return;
  auto& pools = pathogen_module::hru_path;
  pools.allocate(1, nhru);
  pest_balance_module::hru_path_d.allocate(1, np, 1, nhru);
  const int npl = std::max(1, plant_module::n_demand.allocated() ? plant_module::n_demand.ubound() : 1);
  const auto& ini = hru_ini_module::path_hru_ini;
  // Each kind of pool is made for all HRUs before the next kind, so that the pools that the day
  // reads (the soil and the foliage) of one HRU after another lie one after another, not between
  // the plant and water pools that the day never reads.
  const auto layers = [](int j) { return soil_module::soil.in_bounds(j) ? soil_module::soil(j).nly : 0; };
  for (int j = 1; j <= nhru; ++j) pools(j).soil.allocate(1, layers(j), 1, np, 0.f);
  for (int j = 1; j <= nhru; ++j) pools(j).plant_on.allocate(1, npl, 1, np, 0.f);
  for (int j = 1; j <= nhru; ++j) pools(j).plant_in.allocate(1, npl, 1, np, 0.f);
  for (int j = 1; j <= nhru; ++j) pools(j).water.allocate(1, np, 0.f);
  for (int j = 1; j <= nhru; ++j) {
    const int nly = layers(j);
    auto& p = pools(j);
    // The HRU's set of "path_hru.ini" through its soil-plant constituent set; set 1 by default, and
    // nothing to start with when the file has no such set.
    const int isp = hru_module::hru(j).db.soil_plant_init;
    const auto& sets = cs_soil_plant_module::soil_plant_cs_sets;
    const int s = sets.allocated() && sets.in_bounds(isp) ? sets(isp).path_ini : 1;
    if (!ini.allocated() || !ini.in_bounds(s)) continue;
    for (int k = 1; k <= np; ++k) {
      if (nly >= 1 && ini(s).soil.in_bounds(k)) p.soil(1, k) = ini(s).soil(k);
      if (ini(s).plant.in_bounds(k)) pest_balance_module::hru_path_d(k, j).plant = ini(s).plant(k);
    }
  }
}

void path_soil_percolate(int j) {
  const int np = path_count();
  auto& pools = pathogen_module::hru_path;
  if (np <= 0 || !pools.in_bounds(j) || pools(j).soil.ubound(1) < 1) return;
  auto& top = pools(j).soil;
  const auto& sol = soil_module::soil(j);
  const float prk = sol.ly(1).prk;
  for (int k = 1; k <= np; ++k) {
    const auto* rec = record_of(k);
    if (!rec) continue;
    // Without percolation from the top layer, or without a share that can move, none leaves
    // and the top layer's population stays as it is: it is not looked at.
    float g = 0.f;
    if (!(prk <= 0.f) && !(rec->part_frac <= 0.f)) {
      const float f = top(1, k);
      g = water_share(prk, f, rec->part_frac, sol.phys(1).conv_wt, rec->perc_kd);
      top(1, k) = f - g;
    }
    pest_balance_module::hru_path_d(k, j).perc = g;
  }
}

void path_hru_process(int j, float sed_enrich) {
  const int np = path_count();
  auto& pools = pathogen_module::hru_path;
  if (np <= 0 || !pools.in_bounds(j) || pools(j).soil.ubound(1) < 1) return;
  auto& top = pools(j).soil;
  const auto& sol = soil_module::soil(j);
  const float m = sol.phys(1).conv_wt;
  const float er = sed_enrich;
  const float sed = hru_module::sedyld(j);
  const float area = hru_module::hru(j).area_ha;
  // A wetland's pond covers the soil: the runoff of such an HRU is the pond's release, which never
  // flowed over the soil, so no pathogens leave the top layer with it.
  const bool ponded = hru_module::hru(j).db.surf_stor > 0;
  const float q = ponded ? 0.f : hru_module::surq_gen(j);
  const bool eroded = er > 0.f && sed > 0.f && m > 0.f;
  for (int k = 1; k <= np; ++k) {
    const auto* rec = record_of(k);
    if (!rec) continue;
    auto& b = pest_balance_module::hru_path_d(k, j);
    // A day without runoff that can carry any and without eroded sediment takes nothing from
    // the top layer, whose population is then not looked at.
    if ((q <= 0.f || rec->part_frac <= 0.f) && !eroded) {
      b.surq = 0.f;
      b.sed = 0.f;
      continue;
    }
    const float f = top(1, k);
    // The dissolved share leaves with the day's surface runoff ...
    const float surq = water_share(q, f, rec->part_frac, m, rec->perc_kd);
    const float c = f - surq;
    // ... and the sorbed share of what is left with the eroded sediment.
    float s = 0.f;
    if (eroded && c > 0.f)
      s = std::clamp(er * c * (1.f - rec->part_frac) / m * 1.e-4f * sed / (1.e-6f + area), 0.f, std::max(0.f, c));
    b.surq = surq;
    b.sed = s;
    top(1, k) = c - s;
  }
}

void path_foliar_washoff(int j, float precip, float tave) {
  const int np = path_count();
  auto& pools = pathogen_module::hru_path;
  if (np <= 0 || !pools.in_bounds(j) || pools(j).soil.ubound(1) < 1) return;
  auto& p = pools(j);
  const bool rain = precip >= 2.54f;
  const int npl = plant_module::pcom.in_bounds(j) ? std::min(plant_module::pcom(j).npl, p.plant_on.ubound(1)) : 0;
  for (int k = 1; k <= np; ++k) {
    const auto* rec = record_of(k);
    if (!rec) continue;
    auto& b = pest_balance_module::hru_path_d(k, j);
    float* const on = npl > 0 ? &p.plant_on(1, k) : nullptr;  // plants 1..npl of the pathogen, side by side
    float top = p.soil(1, k);
    float wash_sum = 0.f;
    float die = 0.f;
    // Every rate of the pathogen takes the same temperature factor theta^(T - 20), and one rate
    // gives one day's survival share e^-r for all the populations it applies to: each is formed
    // once, and only where a population is there to take it (an empty population stays 0
    // whatever its rate).
    float temp_factor = 0.f;
    bool temp_factor_set = false;
    const auto survival = [&](float rate) {
      if (!temp_factor_set) {
        temp_factor = std::pow(rec->theta, tave - 20.f);
        temp_factor_set = true;
      }
      return std::exp(-(rate * temp_factor));
    };
    float keep_f = 0.f;
    bool keep_f_set = false;
    for (int i = 0; i < npl; ++i) {
      float f = on[i];
      if (rain) {
        const float wash = std::clamp(rec->washoff_frac * f, 0.f, std::max(0.f, f));
        f -= wash;
        top += wash;
        wash_sum += wash;
      }
      const float before = f;
      float after = 0.f;
      if (!(before <= 0.f)) {
        if (!keep_f_set) {
          keep_f = survival(rec->die_foliar - rec->grow_foliar);
          keep_f_set = true;
        }
        after = std::max(rec->pop_min, keep_f * before);
      }
      on[i] = after;
      die += std::max(0.f, before - after);
    }
    b.wash = wash_sum;
    const float s = top;
    const float after_s = !(s <= 0.f) ? std::max(rec->pop_min, survival(rec->die_soil - rec->grow_soil) * s) : 0.f;
    p.soil(1, k) = after_s;
    die += std::max(0.f, s - after_s);
    b.die_off = die;
  }
}
