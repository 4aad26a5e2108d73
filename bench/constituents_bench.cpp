// The pesticide steps and the outflow step of one day for 10,000 HRUs with 3 pesticides (the
// first forming the second as a metabolite), 3 soil layers and 2 plants each: wash-off, uptake,
// decay, movement with the soil water, totals, sediment loss and the five outflow hydrographs
// with their pesticide masses. The daily steps must not allocate; the counter reports
// allocations per day. With 1,000 HRUs the records mostly stay in cache, with 10,000 they do not:
// the two sizes separate the work of the steps from the wait for their records.
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/hru_outflow_hyds.h"
#include "constituents/pesticide_hru.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/pest_soil_water.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace {

constexpr int kPest = 3;
constexpr int kLayers = 3;
constexpr int kPlants = 2;

void build(int n) {
  reset_all_modules();
  using namespace hru_module;
  hru.allocate(0, n);
  for (auto* a : {&sedyld, &surq_gen, &perc, &percn, &latq, &latno3, &tileno3, &surqno3, &surqsolp, &sedorgn,
                  &sedorgp, &sedminp_act, &sedminp_sta, &surq_chla, &surq_cbod, &surq_dox, &sed_san, &sed_sil,
                  &sed_cla, &sed_sag, &sed_lag})
    a->allocate(1, n, 0.f);
  nutrient_day_module::hls_day.allocate(1, n);
  soil_module::soil.allocate(0, n);
  organic_mineral_mass_module::soil1.allocate(1, n);
  plant_module::pcom.allocate(1, n);
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.num = kPest;
  cat.pest_list.names.allocate(1, kPest);
  cat.pest_list.db_index.allocate(1, kPest, 0);
  cat.total = kPest;
  db_module::pestdb.allocate(0, kPest);
  db_module::pestcp.allocate(0, kPest);
  for (int p = 1; p <= kPest; ++p) {
    cat.pest_list.db_index(p) = p;
    auto& r = db_module::pestdb(p);
    r.koc = 50.f * p;
    r.washoff = 0.4f;
    r.solub = 100.f;
    r.mol_wt = 200.f - 20.f * p;
    r.pl_uptake = 0.2f;
    db_module::pestcp(p).soil = 0.95f;
    db_module::pestcp(p).foliar = 0.85f;
  }
  auto& cp = db_module::pestcp(1);
  cp.num_metab = 1;
  cp.metab.allocate(1, 1);
  cp.metab(1).num = 2;
  cp.metab(1).frac = 0.5f;
  basin_module::basin_parameters.percop = 0.5f;
  mgt_module::hru_pest.allocate(1, n);
  pest_balance_module::hru_pest_d.allocate(1, kPest, 1, n);
  objects_module::spatial_object.allocate(1, n);
  objects_module::object_constituents.allocate(1, n);
  objects_module::cs_on.allocate(1, n, 1);
  for (int j = 1; j <= n; ++j) {
    hru(j).area_ha = 10.f;
    hru(j).obj_no = j;  // HRU j on object j
    hru(j).drain_layer = 2;
    auto& s = soil_module::soil(j);
    s.nly = kLayers;
    s.phys.allocate(1, kLayers);
    s.ly.allocate(1, kLayers);
    for (int l = 1; l <= kLayers; ++l) {
      auto& ph = s.phys(l);
      ph.thick = 200.f;
      ph.bd = 1.4f;
      ph.ul = 60.f;
      ph.st = 30.f;
      s.ly(l).prk = 4.f;
      s.ly(l).flat = 1.f;
    }
    auto& s1 = organic_mineral_mass_module::soil1(j);
    s1.nly = kLayers;
    s1.cbn.allocate(1, kLayers, 1.2f);
    auto& pc = plant_module::pcom(j);
    pc.npl = kPlants;
    pc.status.allocate(1, kPlants);
    for (int i = 1; i <= kPlants; ++i) pc.status(i).uptake_layer.allocate(1, kLayers, 1.f);
    auto& pp = mgt_module::hru_pest(j);
    pp.soil.allocate(1, kLayers, 1, kPest, 1.f);
    pp.plant_on.allocate(1, kPlants, 1, kPest, 0.5f);
    pp.plant_in.allocate(1, kPlants, 1, kPest, 0.f);
    pp.apply_s.allocate(1, kPest, 0.f);
    pp.apply_f.allocate(1, kPest, 0.f);
    surq_gen(j) = 3.f;
    sedyld(j) = 5.f;
    auto& ob = objects_module::spatial_object(j);
    ob.hd.allocate(1, 5);
    ob.day_cur = 1;
    ob.day_max = 1;
    ob.hyd_flo.allocate(1, 1, 1, 1, 0.f);
    auto& hd_cs = objects_module::object_constituents(j).hd_cs;
    hd_cs.allocate(1, 5);
    for (int k = 1; k <= 5; ++k) constituent_mass_module::cs_mass_clear(hd_cs(k));
  }
}

// Puts back the starting masses, so that every day does the same work.
void refill(int n) {
  for (int j = 1; j <= n; ++j) {
    auto& pp = mgt_module::hru_pest(j);
    pp.soil.fill(1.f);
    pp.plant_on.fill(0.5f);
    pp.plant_in.fill(0.f);
  }
}

void pesticide_day(int n) {
  hru_module::HRU_DAY day;  // the HRU's day record, as hru_daily holds it
  for (int j = 1; j <= n; ++j) {
    hru_module::hru_day_begin(day, j, 0.0f);
    day.qtile_day = 1.f;  // 1 mm of tile flow
    hru_pest_day_start(j);
    pest_foliar_washoff(j, 10.f);  // a day of 10 mm of rain
    hru_pest_uptake(j);
    pest_soil_foliar_decay(j);
    pest_soil_water_move(day);
    hru_pest_soil_totals(j);
    hru_pest_sed_loss(j, 1.5f);  // an enrichment ratio of 1.5
    hru_outflow_hyds(day);
  }
}

void BM_PesticideAndOutflowDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  build(n);
  pesticide_day(n);  // a first day outside the count
  long alloc = 0;
  long days = 0;
  for (auto _ : state) {
    state.PauseTiming();
    refill(n);
    state.ResumeTiming();
    const long before = bench_support::allocation_count();
    pesticide_day(n);
    alloc += bench_support::allocation_count() - before;
    ++days;
  }
  state.counters["allocations_per_day"] = static_cast<double>(alloc) / static_cast<double>(days > 0 ? days : 1);
  reset_all_modules();
}

}  // namespace

BENCHMARK(BM_PesticideAndOutflowDay)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
