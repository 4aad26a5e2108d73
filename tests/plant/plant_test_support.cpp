/*
 * Fills the model's module-level arrays with a small known state for the plant tests, then sums
 * that state for mass balance checks. Nothing is handed between the functions except through those
 * arrays, so the order of calls matters: make_hrus first, then make_plant_db, then make_community,
 * which looks its plants up in the database. set_weather and plant_day work on the station that
 * make_plant_db allocates. The totals only read, so a test can take them before and after a
 * process and compare.
 */
#include "plant_test_support.h"

#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/plant_db.h"
#include "input/plant_db_read.h"
#include "input/soil_db.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_init.h"
#include "plant/plant_module.h"
#include "support/loam_hrus.h"

namespace plant_test {

void make_hrus(int n, std::initializer_list<float> depths, int carbon) {
  test_support::make_loam_hrus(n, depths, carbon);
  // Ties each HRU to station 1, the only one make_plant_db creates.
  for (int j = 1; j <= n; ++j) objects_module::spatial_object(j).wst = 1;
  soil_profile_setup();
  plant_hru_arrays_allocate();
  // The pools are filled last, once the profiles are set up, the plant arrays allocated and the
  // layers of this HRU brought to 15 degrees.
  for (int j = 1; j <= n; ++j) {
    for (auto& p : soil_module::soil(j).phys) p.tmp = 15.f;
    soil_nutrient_init(j, 1);
  }
}

void make_plant_db() {
  auto& db = db_module::plant_db;
  // Indices 1 to 3 match the Plant enum, so an enum value serves directly as the database index;
  // slot 0 stays unfilled.
  db.allocate(0, 3);
  auto& corn = db(CORN);
  corn.name = "corn";
  corn.plant_class = "warm_annual";
  corn.growth_trigger = "temp_gro";
  corn.days_to_maturity = 120;
  corn.rue = 39.f;
  corn.harvest_index = 0.5f;
  corn.lai_max = 6.f;
  corn.lai_hu_frac1 = 0.15f;
  corn.lai_frac1 = 0.05f;
  corn.lai_hu_frac2 = 0.5f;
  corn.lai_frac2 = 0.95f;
  corn.lai_decline_hu = 0.7f;
  corn.lai_decline_rate = 1.f;
  corn.canopy_height_max = 2.5f;
  corn.root_depth_max = 2.f;
  corn.temp_opt = 25.f;
  corn.temp_base = 8.f;
  corn.spare_19 = 0.014f;
  corn.spare_20 = 0.0016f;
  corn.n_frac_emerge = 0.047f;
  corn.n_frac_half = 0.0177f;
  corn.n_frac_mature = 0.0138f;
  corn.p_frac_emerge = 0.0048f;
  corn.p_frac_half = 0.0018f;
  corn.p_frac_mature = 0.0014f;
  corn.residue_decomp = 0.05f;
  corn.tree_biomass_max = 0.f;
  corn.years_to_maturity = 1;
  corn.root_frac_start = 0.4f;
  corn.root_frac_end = 0.2f;

  auto& grass = db(PASTURE);
  // Copies the whole corn record, so a field not set below keeps corn's value, such as lai_frac1
  // at 0.05. A change to corn therefore reaches the grass and the bean too.
  grass = corn;
  grass.name = "past";
  grass.plant_class = "perennial";
  grass.days_to_maturity = 0;
  grass.rue = 30.f;
  grass.harvest_index = 0.9f;
  grass.lai_max = 4.f;
  grass.lai_decline_hu = 0.99f;
  grass.lai_min_dormant = 0.75f;
  grass.canopy_height_max = 0.5f;
  grass.root_depth_max = 1.f;
  grass.temp_opt = 22.f;
  grass.temp_base = 0.f;
  grass.years_to_maturity = 2;
  grass.tree_lai_exp = 1.f;
  grass.tree_biomass_max = 20.f;
  grass.biomass_dieoff = 0.1f;
  grass.spare_19 = 0.0234f;
  grass.spare_20 = 0.0033f;

  auto& bean = db(BEAN);
  bean = corn;
  bean.name = "soyb";
  bean.n_fix_coef = 0.5f;
  bean.days_to_maturity = 110;

  db_module::plant_curves.allocate(0, 3);
  database_counts_module::database_counts.plant_db_count = 3;
  plant_curves_init();

  // One station with one generator record at 40 degrees north.
  auto& g = climate_module::wgn;
  g.allocate(0, 1);
  climate_module::wgn_pms.allocate(0, 1);
  g(1).lat = 40.f;
  const float tmax[12] = {2.f, 5.f, 11.f, 18.f, 24.f, 29.f, 31.f, 30.f, 26.f, 19.f, 11.f, 4.f};
  for (int m = 1; m <= 12; ++m) {
    // Months count from 1 but the table from 0: July (m = 7) reads tmax[6], giving a maximum of 31
    // and a minimum of 19.
    g(1).tmax_mean(m) = tmax[m - 1];
    g(1).tmin_mean(m) = tmax[m - 1] - 12.f;
  }
  auto& d = climate_module::wgn_pms(1);
  // Sine and cosine of the 40 degree latitude above; the three values must change together.
  d.lat_sin = 0.6428f;
  d.lat_cos = 0.7660f;
  d.day_length_min = 9.25f;
  d.dormancy_hours = 1.f;
  d.p_pet_window = 1.f;
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).gage_ix.wgn = 1;
}

void make_community(int j, std::initializer_list<Plant> plants, float biomass, float residue) {
  auto& coms = db_module::plant_communities;
  int k = coms.allocated() ? coms.ubound() + 1 : 1;
  plat::Array1<db_module::PLANT_COMMUNITY_INI, 0> grown(0, k);
  // Earlier communities keep their index in the longer list, so the plant_cov of HRUs already set
  // up stays valid. Slot 0, and any slot the old list lacks, gets a default record.
  for (int i = 0; i < k; ++i) grown(i) = coms.in_bounds(i) ? coms(i) : db_module::PLANT_COMMUNITY_INI{};
  auto& c = grown(k);
  c.name = "com";
  c.plant_count = static_cast<int>(plants.size());
  c.plants.allocate(1, c.plant_count);
  int i = 1;
  for (Plant p : plants) {
    auto& e = c.plants(i++);
    e.name = db_module::plant_db(p).name;
    e.db_index = p;
    e.growing = "y";
    e.biomass_init = biomass;
    e.residue_init = residue;
    e.age_frac_init = 1.f;
  }
  coms = std::move(grown);
  // The new list and the HRU's index into it are both in place before the community is
  // initialised.
  hru_module::hru(j).plant_cov = k;
  int zero = 0;
  plant_community_init(zero, j);
}

void set_weather(float tave, float solar, float day_length) {
  auto& w = climate_module::wst(1).weather;
  // Changes just these three fields; the rest of the station's weather, precipitation included,
  // keeps its values.
  w.tave = tave;
  w.solar = solar;
  w.day_length = day_length;
}

hru_module::HRU_DAY plant_day(int j) {
  hru_module::HRU_DAY day{};
  // A copy, so set_weather has to come before plant_day to affect this record.
  day.w = climate_module::wst(1).weather;
  hru_module::hru_day_begin(day, j, day.w.precip);
  return day;
}

namespace {

template <class Get>
double soil_and_plants(int j, Get get) {
  using namespace organic_mineral_mass_module;
  // Double precision keeps a small daily transfer visible in a large total; some tests compare to
  // one part in a million.
  double t = 0.0;
  const auto& s = soil1(j);
  for (int ly = 1; ly <= s.nly; ++ly) {
    for (const auto* a : {&s.hact, &s.hsta, &s.hs, &s.hp, &s.microb, &s.str, &s.meta, &s.man})
      t += get((*a)(ly));
  }
  if (rsd1.in_bounds(j)) {
    // An HRU without allocated residue or plant records adds nothing here, so the totals also work
    // before make_community.
    for (int i = 1; rsd1(j).tot.allocated() && i <= rsd1(j).tot.ubound(); ++i) t += get(rsd1(j).tot(i));
  }
  if (pl_mass.in_bounds(j) && pl_mass(j).tot.allocated())
    for (int i = 1; i <= pl_mass(j).tot.ubound(); ++i) t += get(pl_mass(j).tot(i));
  return t;
}

}  // namespace

// Nitrogen lost by denitrification drops out of this sum, so a balance has to add it back.
double total_n(int j) {
  const auto& s = organic_mineral_mass_module::soil1(j);
  double t = soil_and_plants(j, [](const organic_mineral_mass_module::ORGANIC_MASS& m) { return m.nitrogen; });
  for (int ly = 1; ly <= s.nly; ++ly) t += s.mn(ly).no3 + s.mn(ly).nh4;
  return t;
}

double total_p(int j) {
  const auto& s = organic_mineral_mass_module::soil1(j);
  double t = soil_and_plants(j, [](const organic_mineral_mass_module::ORGANIC_MASS& m) { return m.phosphorus; });
  for (int ly = 1; ly <= s.nly; ++ly) t += s.mp(ly).lab + s.mp(ly).act + s.mp(ly).sta + s.tot(ly).phosphorus;
  return t;
}

// Leaves out surface residue, plants and the hact, hsta and man pools; respired carbon must be
// added to close a balance.
double layered_carbon(int j) {
  const auto& s = organic_mineral_mass_module::soil1(j);
  double t = 0.0;
  for (int ly = 1; ly <= s.nly; ++ly)
    t += s.str(ly).carbon + s.meta(ly).carbon + s.microb(ly).carbon + s.hs(ly).carbon + s.hp(ly).carbon;
  return t;
}

}  // namespace plant_test
