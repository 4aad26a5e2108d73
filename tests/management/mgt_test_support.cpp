/*
 * Builds the state the management tests start from and sums it for their mass balances. make_hrus
 * works upwards from the soil and its nutrient pools to the plant database and a community naming
 * its crops, then replaces the plants' masses with known ones. make_mgt_db only fills tables, so a
 * test can change a record afterwards. The totals share one walk over the organic pools, to which
 * those of nitrogen and phosphorus add the mineral ones.
 */
#include "mgt_test_support.h"

#include <fstream>
#include <sstream>
#include <string>

#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/mgt_db.h"
#include "input/plant_db.h"
#include "input/plant_db_read.h"
#include "input/soil_db.h"
#include "management/mgt_schedule.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_init.h"
#include "plant/plant_module.h"
#include "support/loam_hrus.h"

namespace mgt_test {

namespace {

// The two crops differ only in name, so results do not depend on which of them a test picks.
void plant_db() {
  auto& db = db_module::plant_db;
  db.allocate(0, 2);
  for (int i = 1; i <= 2; ++i) {
    auto& c = db(i);
    c.name = i == 1 ? "corn" : "soyb";
    c.plant_class = "warm_annual";
    c.growth_trigger = "temp_gro";
    c.days_to_maturity = 120;
    c.harvest_index = 0.5f;
    c.lai_max = 6.f;
    c.lai_hu_frac1 = 0.15f;
    c.lai_frac1 = 0.05f;
    c.lai_hu_frac2 = 0.5f;
    c.lai_frac2 = 0.95f;
    c.lai_decline_hu = 0.7f;
    c.canopy_height_max = 2.5f;
    c.root_depth_max = 2.f;
    c.temp_base = 8.f;
    c.n_frac_emerge = 0.047f;
    c.n_frac_half = 0.0177f;
    c.n_frac_mature = 0.0138f;
    c.p_frac_emerge = 0.0048f;
    c.p_frac_half = 0.0018f;
    c.p_frac_mature = 0.0014f;
    c.years_to_maturity = 1;
  }
  db_module::plant_curves.allocate(0, 2);
  database_counts_module::database_counts.plant_db_count = 2;
  // Runs after the parameters, the curve array and the count are in place, because the curves are
  // made from them.
  plant_curves_init();
}

}  // namespace

void make_hrus(int n, std::initializer_list<float> depths, int carbon, float biomass, float residue, int plants) {
  test_support::make_loam_hrus(n, depths, carbon);
  soil_profile_setup();
  plant_hru_arrays_allocate();
  for (int j = 1; j <= n; ++j) {
    soil_nutrient_init(j, 1);
  }
  plant_db();
  auto& coms = db_module::plant_communities;
  coms.allocate(0, 1);
  auto& c = coms(1);
  c.name = "rotation";
  c.plant_count = plants;
  c.plants.allocate(1, plants);
  for (int p = 1; p <= plants; ++p) {
    auto& e = c.plants(p);
    e.name = p == 1 ? "corn" : "soyb";
    // Has to match the order in plant_db, where 1 is corn and 2 is soyb.
    e.db_index = p;
    e.growing = "y";
    e.biomass_init = biomass;
    e.residue_init = residue;
    e.age_frac_init = 1.f;
  }
  for (int j = 1; j <= n; ++j) {
    hru_module::hru(j).plant_cov = 1;
    int zero = 0;
    int jj = j;
    plant_community_init(zero, jj);
    // A plant of known parts: leaf, stem and seed above ground, a fifth in the roots.
    auto& pm = organic_mineral_mass_module::pl_mass(j);
    for (int p = 1; p <= plants; ++p) {
      const float m = biomass;
      // Every part has the same composition, so the parts add up to the total in each component.
      // For 5000 kg/ha: 1500 leaf, 1500 stem, 1000 seed and 1000 root, with 4000 above ground.
      auto part = [](float mass) { return organic_mineral_mass_module::ORGANIC_MASS{mass, 0.42f * mass, 0.02f * mass, 0.003f * mass}; };
      pm.leaf(p) = part(0.3f * m);
      pm.stem(p) = part(0.3f * m);
      pm.seed(p) = part(0.2f * m);
      pm.root(p) = part(0.2f * m);
      pm.ab_gr(p) = part(0.8f * m);
      pm.tot(p) = part(m);
      // The first plant gets a leaf area of 2, the second 4.
      plant_module::pcom(j).growth(p).lai = 2.f * p;
      plant_module::pcom(j).growth(p).root_dep = 600.f;
    }
  }
  // Comes last because it also checks scheduled operations against the plant communities, which
  // must exist by then.
  mgt_state_allocate();
}

void make_mgt_db() {
  auto& f = db_module::fertdb;
  f.allocate(0, 2);
  f(1).name = "urea";
  f(1).fminn = 0.46f;
  // A share of the mineral N, not of the fertilizer: 100 kg of urea holds 46 of mineral N, 9.2 of
  // it ammonium.
  f(1).fnh3n = 0.2f;
  f(2).name = "manure";
  f(2).fminn = 0.01f;
  f(2).fminp = 0.005f;
  f(2).forgn = 0.02f;
  f(2).forgp = 0.006f;
  f(2).fnh3n = 0.5f;
  auto& t = db_module::tillage_db;
  t.allocate(0, 2);
  t(1).name = "plow";
  t(1).mix_eff = 0.8f;
  t(1).mix_depth = 150.f;
  t(2).name = "shallow";
  t(2).mix_eff = 1.f;
  t(2).mix_depth = 5.f;
  auto& h = db_module::harvest_db;
  h.allocate(0, 2);
  h(1).name = "hay";
  h(1).harv_type = "biomass";
  h(1).biomass_frac = 0.5f;
  h(1).harv_eff = 0.8f;
  h(2).name = "spuds";
  h(2).harv_type = "tuber";
  h(2).harv_eff = 0.9f;
  auto& a = db_module::chem_app_db;
  a.allocate(0, 2);
  a(1).name = "broadcast";
  a(1).app_eff = 1.f;
  a(1).surf_frac = 0.6f;
  a(2).name = "surface";
  a(2).app_eff = 0.5f;
  a(2).surf_frac = 1.f;
}

namespace {

// Adds up one component, chosen by get, over the soil layers, surface residue and plants. Of the
// plants only tot is read, since leaf, stem, seed and root are contained in it and would count
// twice. The sum is a double so that small changes are not lost beside large pools.
template <class Get>
double organic(int j, Get get) {
  using namespace organic_mineral_mass_module;
  double t = 0.0;
  const auto& s = soil1(j);
  for (int ly = 1; ly <= s.nly; ++ly)
    for (const auto* a : {&s.hact, &s.hsta, &s.hs, &s.hp, &s.microb, &s.str, &s.meta, &s.man, &s.rsd})
      t += get((*a)(ly));
  // The bound is asked for only once the array is known to be allocated; without one the residue
  // counts as nothing.
  for (int i = 1; rsd1(j).tot.allocated() && i <= rsd1(j).tot.ubound(); ++i) t += get(rsd1(j).tot(i));
  for (int i = 1; pl_mass(j).tot.allocated() && i <= pl_mass(j).tot.ubound(); ++i) t += get(pl_mass(j).tot(i));
  return t;
}

}  // namespace

double total_n(int j) {
  const auto& s = organic_mineral_mass_module::soil1(j);
  double t = organic(j, [](const auto& m) { return m.nitrogen; });
  for (int ly = 1; ly <= s.nly; ++ly) t += s.mn(ly).no3 + s.mn(ly).nh4;
  return t;
}

double total_p(int j) {
  const auto& s = organic_mineral_mass_module::soil1(j);
  double t = organic(j, [](const auto& m) { return m.phosphorus; });
  for (int ly = 1; ly <= s.nly; ++ly) t += s.mp(ly).lab + s.mp(ly).act + s.mp(ly).sta;
  return t;
}

double total_mass(int j) {
  return organic(j, [](const auto& m) { return m.mass; });
}

// Gives an empty string if the file cannot be opened.
std::string file_text(const char* path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace mgt_test
