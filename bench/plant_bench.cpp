// Plants and soil nutrient cycling of many HRUs: the set-up of their plant communities (heat
// units to maturity summed over the year for every plant) and one day of each daily process
// over all HRUs: plant water uptake, plant growth with nutrient uptake, the layered soil carbon
// cycle (carbon code 2), residue decomposition (carbon code 0), nitrification and soluble
// phosphorus movement. Every HRU has 3 plants and 5 soil layers.
#include <benchmark/benchmark.h>

#include <cmath>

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
#include "plant/plant_growth.h"
#include "plant/plant_init.h"
#include "plant/plant_module.h"
#include "plant/plant_uptake.h"
#include "plant/residue_decomp.h"
#include "plant/soil_carbon_cycle.h"
#include "plant/soil_n_p_cycles.h"

namespace {

// n HRUs on one five-layer soil, one station, and a community of a crop, a grass and a legume.
void build(int n, int carbon) {
  reset_all_modules();
  time_module::ndays = time_module::ndays_noleap;
  object_counts_module::object_counts.hru = n;
  hru_allocate();
  hru_module_allocate();
  basin_module::basin_codes.carbon_model = carbon;
  basin_module::basin_parameters.ffcb = 1.f;

  auto& sdb = db_module::soildb;
  sdb.allocate(0, 1);
  sdb(1).nly = 4;
  sdb(1).zmx = 1500.f;
  sdb(1).ly.allocate(1, 4);
  const float z[4] = {200.f, 500.f, 900.f, 1500.f};
  for (int i = 1; i <= 4; ++i) {
    auto& l = sdb(1).ly(i);
    l.z = z[i - 1];
    l.bd = 1.4f;
    l.awc = 0.15f;
    l.clay = 20.f;
    l.sand = 40.f;
    l.silt = 40.f;
    l.cbn = 1.5f;
  }

  auto& db = db_module::plant_db;
  db.allocate(0, 3);
  const char* names[3] = {"corn", "past", "soyb"};
  const char* classes[3] = {"warm_annual", "perennial", "warm_annual"};
  for (int i = 1; i <= 3; ++i) {
    auto& p = db(i);
    p.name = names[i - 1];
    p.plant_class = classes[i - 1];
    p.growth_trigger = "temp_gro";
    p.rue = 30.f;
    p.harvest_index = 0.5f;
    p.lai_hu_frac1 = 0.15f;
    p.lai_frac1 = 0.05f;
    p.lai_hu_frac2 = 0.5f;
    p.lai_frac2 = 0.95f;
    p.lai_decline_hu = 0.7f;
    p.n_frac_emerge = 0.047f;
    p.n_frac_half = 0.0177f;
    p.n_frac_mature = 0.0138f;
    p.p_frac_emerge = 0.0048f;
    p.p_frac_half = 0.0018f;
    p.p_frac_mature = 0.0014f;
    p.days_to_maturity = i == 2 ? 0 : 120;
  }
  db(3).n_fix_coef = 0.5f;
  db_module::plant_curves.allocate(0, 3);
  database_counts_module::database_counts.plant_db_count = 3;
  plant_curves_init();

  auto& coms = db_module::plant_communities;
  coms.allocate(0, 1);
  coms(1).plant_count = 3;
  coms(1).plants.allocate(1, 3);
  for (int i = 1; i <= 3; ++i) {
    auto& e = coms(1).plants(i);
    e.name = names[i - 1];
    e.db_index = i;
    e.growing = "y";
    e.biomass_init = 1000.f;
    e.lai_init = 1.f;
    e.hu_frac_init = 0.3f;
    e.residue_init = 2000.f;
  }

  climate_module::wgn.allocate(0, 1);
  climate_module::wgn_pms.allocate(0, 1);
  climate_module::wgn(1).lat = 40.f;
  for (int m = 1; m <= 12; ++m) {
    climate_module::wgn(1).tmax_mean(m) = 15.f + 12.f * std::sin(0.5236f * (m - 4));
    climate_module::wgn(1).tmin_mean(m) = climate_module::wgn(1).tmax_mean(m) - 12.f;
  }
  climate_module::wgn_pms(1).day_length_min = 9.25f;
  climate_module::wgn_pms(1).dormancy_hours = 1.f;
  climate_module::wgn_pms(1).lat_sin = 0.6428f;
  climate_module::wgn_pms(1).lat_cos = 0.7660f;
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).gage_ix.wgn = 1;
  auto& w = climate_module::wst(1).weather;
  w.tave = 20.f;
  w.solar = 20.f;
  w.day_length = 14.f;

  objects_module::spatial_object.allocate(1, n);
  for (int j = 1; j <= n; ++j) {
    auto& h = hru_module::hru(j);
    h.db.soil = 1;
    h.obj_no = j;
    h.plant_cov = 1;
    h.slope = 0.05f;
    h.slope_len = 50.f;
    h.epco = 1.f;
    objects_module::spatial_object(j).wst = 1;
  }
  soil_profile_setup();
  for (int j = 1; j <= n; ++j)
    for (auto& p : soil_module::soil(j).phys) p.tmp = 15.f;
}

void wake_plants(int n) {
  for (int j = 1; j <= n; ++j) {
    auto& pc = plant_module::pcom(j);
    for (int i = 1; i <= pc.npl; ++i) pc.status(i).dorm = "n";
  }
}

constexpr int kHrus = 10000;

void BM_PlantSetup(benchmark::State& state) {
  build(kHrus, 2);
  for (auto _ : state) {
    hru_plant_init_all();
    benchmark::ClobberMemory();
  }
  state.counters["hrus"] = kHrus;
}
BENCHMARK(BM_PlantSetup)->Unit(benchmark::kMillisecond);

// One daily process over every HRU.
template <void (*Step)(int)>
void run_daily(benchmark::State& state, int carbon) {
  build(kHrus, carbon);
  hru_plant_init_all();
  wake_plants(kHrus);
  for (auto _ : state) {
    for (int j = 1; j <= kHrus; ++j) {
      Step(j);
    }
    benchmark::ClobberMemory();
  }
  state.counters["hrus"] = kHrus;
}

// The plant steps of the day as the HRU's day calls them, on the station's day (20 deg C,
// 20 MJ/m2, 14 h): 4 mm of transpiration demand, no vapour-pressure deficit, 5 mm of PET and 4 mm
// transpired.
void plant_water_uptake_day(int j) { hru_plant_water_uptake(j, 4.f, climate_module::wst(1).weather.solar); }
void plant_growth_day(int j) {
  static hru_module::HRU_DAY day = [] {
    hru_module::HRU_DAY d{};
    d.w = climate_module::wst(1).weather;
    d.pet = 5.f;
    d.eplant = 4.f;
    return d;
  }();
  day.ihru = j;
  plant_growth_daily(day);
}

void BM_PlantWaterUptake(benchmark::State& s) { run_daily<plant_water_uptake_day>(s, 2); }
void BM_PlantGrowth(benchmark::State& s) { run_daily<plant_growth_day>(s, 2); }
void BM_SoilCarbonCycle(benchmark::State& s) { run_daily<soil_carbon_nitrogen_cycle>(s, 2); }
void BM_ResidueDecomposition(benchmark::State& s) { run_daily<residue_decomp_mineral>(s, 0); }
void BM_Nitrification(benchmark::State& s) { run_daily<soil_nitrification_volatilization>(s, 2); }
// The soluble P step of a day without tile flow or run-on P.
void solp_move_no_tile(int j) { hru_solp_move(j, 0.0f, 0.0f); }
void BM_SolublePhosphorus(benchmark::State& s) { run_daily<solp_move_no_tile>(s, 2); }
BENCHMARK(BM_PlantWaterUptake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantGrowth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoilCarbonCycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidueDecomposition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nitrification)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolublePhosphorus)->Unit(benchmark::kMillisecond);

}  // namespace
