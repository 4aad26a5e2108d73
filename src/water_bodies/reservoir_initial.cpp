#include "water_bodies/reservoir_initial.h"

#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/path_water_db.h"
#include "input/reservoir_db.h"
#include "objects/hydrograph.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/water_body_settling.h"

namespace rm = reservoir_module;
namespace db = db_module;

SurfaceAreaRelation res_surface_area_relation(float psa, float pvol, float esa, float evol) {
  SurfaceAreaRelation s;
  // Without a principal point (no area or no volume) the relation keeps its defaults.
  if (psa <= 0.f || pvol <= 1.0e-6f) return s;
  if (esa > psa && evol > pvol) {
    // Slope of log(area) over log(volume) between the two spillways.
    const float d = std::log10(evol) - std::log10(pvol);
    s.br2 = (std::log10(esa) - std::log10(psa)) / d;
    if (s.br2 > 0.9f) s.br2 = 0.9f;
  }
  s.br1 = psa / std::pow(pvol, s.br2);
  return s;
}

namespace {

// The record at position k of a table, or nullptr when the table has no such record.
template <class T, int LB>
const T* record_at(const plat::Array1<T, LB>& tab, int k, int count) {
  if (k < 1 || k > count || !tab.in_bounds(k)) return nullptr;
  return &tab(k);
}

// Spillway values, surface-area relation and weir height of reservoir i from hydrology h.
void res_spillways(rm::RESERVOIR_DATA& r, const db::RES_HYDROLOGY& h) {
  r.psa = h.psa;
  r.pvol = h.pvol * 10000.f;
  r.esa = h.esa;
  r.evol = h.evol * 10000.f;
  r.rise_co = h.rise_co;
  r.fall_co = h.fall_co;
  // Depth at the principal spillway, m; none without a principal area.
  r.weir_hgt = r.psa > 0.f ? r.pvol / (r.psa * 10000.f) : 0.f;
  const SurfaceAreaRelation s = res_surface_area_relation(r.psa, r.pvol, r.esa, r.evol);
  r.br1 = s.br1;
  r.br2 = s.br2;
}

// Exchange factor of each pesticide between the bed and the water of reservoir r, from the
// bed porosity of its sediment record (particles 2.65 g/cm^3). A property of the reservoir, so
// reservoirs that start operating later in the run exchange as well.
void res_pest_exchange(rm::RESERVOIR_DATA& r, const rm::RES_DATABASE_LINKS& link) {
  namespace cm = constituent_mass_module;
  const auto& cat = cm::constituent_catalog;
  if (cat.pest_list.num <= 0 || !r.pest_diff.allocated()) return;
  const float bd = db::res_seddb.in_bounds(link.sed) ? db::res_seddb(link.sed).sed_bd : 0.f;
  for (int j = 1; j <= cat.pest_list.num && r.pest_diff.in_bounds(j); ++j) {
    const int k = cat.pest_list.db_index.in_bounds(j) ? cat.pest_list.db_index(j) : 0;
    const float mol_wt = db::pestdb.in_bounds(k) ? db::pestdb(k).mol_wt : 0.f;
    r.pest_diff(j) = mol_wt * (1.f - bd / 2.65f);
  }
}

// Storage, area and constituents of reservoir i on the first simulated day.
void res_initial_storage(int i, const rm::RES_DATABASE_LINKS& link) {
  namespace cm = constituent_mass_module;
  namespace wi = water_body_ini_module;
  const auto& dc = database_counts_module::database_counts;
  const auto& cat = cm::constituent_catalog;
  const auto& r = rm::res_ob(i);
  const rm::RES_INIT_LINKS init =
      rm::res_init_links.in_bounds(link.init) ? rm::res_init_links(link.init) : rm::RES_INIT_LINKS{0, 0, 0};

  // Volume as a fraction of the principal volume, concentrations turned into masses in it.
  // Without an organic-mineral set the reservoir starts empty.
  auto& stor = rm::res_stor(i);
  if (const auto* om = record_at(wi::om_water_ini, init.org_min, dc.om_water_ini_count)) {
    stor = *om;
    water_body_starting_oxygen(stor);
    hydrograph_module::hyd_conc_to_mass_scaled(stor, r.pvol);
  } else {
    stor = hydrograph_module::hyd_zero;
  }
  rm::res_stor_init(i) = stor;

  auto& w = rm::res_water_cs(i);
  auto& b = rm::res_benthic_cs(i);
  const int npest = cat.pest_list.num;
  if (npest > 0) {
    const auto* set = record_at(wi::pest_water_ini, init.pest, dc.pest_water_ini_count);
    for (int j = 1; j <= npest; ++j) {
      w.pest(j) = set && set->water.in_bounds(j) ? set->water(j) : 0.f;
      b.pest(j) = set && set->benthic.in_bounds(j) ? set->benthic(j) : 0.f;
    }
  }
  const int npath = cat.path_list.num;
  if (npath > 0) {
    const auto* set = record_at(db::path_water_sets, init.path, dc.path_water_count);
    for (int j = 1; j <= npath; ++j) {
      w.path(j) = set && set->water.in_bounds(j) ? set->water(j) : 0.f;
      b.path(j) = set && set->benthic.in_bounds(j) ? set->benthic(j) : 0.f;
    }
  }

  rm::res_wb_d(i).area = r.br1 * std::pow(stor.flo, r.br2);

  // Salt ions and cs constituents: concentrations of the linked sets (g/m^3) and their masses
  // in the stored water (kg); none without a set.
  const int nsalt = cat.salt_list.num;
  if (nsalt > 0) {
    const auto* set = record_at(db::res_salt_db, link.salt, dc.salt_res_count);
    for (int j = 1; j <= nsalt; ++j) {
      const float c = set && set->salt_conc.in_bounds(j) ? set->salt_conc(j) : 0.f;
      w.salt_conc(j) = c;
      w.salt(j) = c * stor.flo / 1000.f;
    }
  }
  const int ncs = cat.cs_list.num;
  if (ncs > 0) {
    const auto* set = record_at(db::res_csdb, link.cs, dc.cs_res_count);
    // A cs set holds the concentrations of the first three constituents.
    for (int j = 1; j <= ncs; ++j) {
      const float c = set && j <= 3 ? set->cs_conc_init[j - 1] : 0.f;
      w.cs_conc(j) = c;
      w.cs(j) = c * stor.flo / 1000.f;
    }
  }
}

}  // namespace

void reservoir_init_volumes() {
  const auto& oc = object_counts_module::object_counts;
  const auto& t = time_module::sim_time;
  const int nres = oc.res;
  auto hydrology = [](const rm::RESERVOIR_DATA& r) -> const db::RES_HYDROLOGY& {
    const int k = rm::res_links(r.props).hyd;
    static const db::RES_HYDROLOGY none{};
    return db::res_hyddb.in_bounds(k) ? db::res_hyddb(k) : none;
  };
  for (int i = 1; i <= nres; ++i) {
    auto& r = rm::res_ob(i);
    r.ob = oc.first_res + i - 1;
    res_spillways(r, hydrology(r));
    res_pest_exchange(r, rm::res_links(r.props));
  }
  for (int i = 1; i <= nres; ++i) {
    const auto& r = rm::res_ob(i);
    const auto& h = hydrology(r);
    // Operating on the first day: started in an earlier year, or this year by this month.
    const bool operating = h.yr_op < t.yr_start || (h.yr_op == t.yr_start && h.mon_op <= t.mon_start);
    if (operating) res_initial_storage(i, rm::res_links(r.props));
  }
}
