// Putting back the saved initial state before a calibration re-run: 10,000 HRUs with five soil
// layers and three plants each, their soil, residue and plant pools, and the rest of the state
// a run changes. The state is disturbed between restores the way a run leaves it (values
// changed, lengths kept); the counter "allocations" gives the heap allocations per restore.
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"
#include "calibration/cal_save.h"
#include "calibration/calibration_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace {

constexpr int restore_nhru = 10000;
constexpr int restore_nly = 5;
constexpr int restore_npl = 3;

void build_state() {
  reset_all_modules();
  time_module::sim_time.step = 1;
  object_counts_module::object_counts.hru = restore_nhru;
  hru_allocate();
  hru_module_allocate();
  namespace om = organic_mineral_mass_module;
  om::soil1.allocate(1, restore_nhru);
  om::rsd1.allocate(1, restore_nhru);
  om::pl_mass.allocate(1, restore_nhru);
  plant_module::pcom.allocate(1, restore_nhru);
  for (int j = 1; j <= restore_nhru; ++j) {
    auto& s = soil_module::soil(j);
    s.nly = restore_nly;
    s.phys.allocate(1, restore_nly);
    s.ly.allocate(1, restore_nly);
    auto& p = om::soil1(j);
    p.cbn.allocate(1, restore_nly, 1.5f);
    p.mn.allocate(1, restore_nly);
    p.mp.allocate(1, restore_nly);
    for (auto* pool : {&p.tot, &p.hact, &p.hsta, &p.hs, &p.hp, &p.rsd, &p.microb, &p.str, &p.lig, &p.meta, &p.man})
      pool->allocate(1, restore_nly);
    om::rsd1(j).tot.allocate(1, restore_npl);
    auto& m = om::pl_mass(j);
    for (auto* part : {&m.tot, &m.ab_gr, &m.leaf, &m.stem, &m.root, &m.seed, &m.yield_tot, &m.yield_yr})
      part->allocate(1, restore_npl);
    auto& pc = plant_module::pcom(j);
    pc.npl = restore_npl;
    pc.pl_name.allocate(1, restore_npl, "corn");
    pc.growth.allocate(1, restore_npl);
    pc.stress.allocate(1, restore_npl);
    pc.status.allocate(1, restore_npl);
    pc.nut_frac.allocate(1, restore_npl);
  }
  calibration_module::cal_hard = "y";
  cal_init_save();
  cal_run_state_save();
}

// What a run leaves behind: water, carbon and plant values changed in every HRU.
void disturb_state() {
  for (int j = 1; j <= restore_nhru; ++j) {
    auto& s = soil_module::soil(j);
    for (int k = 1; k <= restore_nly; ++k) s.phys(k).st += 1.0f;
    organic_mineral_mass_module::soil1(j).cbn(1) += 0.1f;
    plant_module::pcom(j).status(1).phu_plant += 0.01f;
    hru_module::lag_store(1, j) += 1.0f;
  }
}

void BM_CalibStateRestore(benchmark::State& state) {
  build_state();
  long allocs = 0;
  long restores = 0;
  for (auto _ : state) {
    state.PauseTiming();
    disturb_state();
    state.ResumeTiming();
    const long before = bench_support::allocation_count();
    calib_state_restore();
    allocs += bench_support::allocation_count() - before;
    ++restores;
  }
  state.counters["allocations"] = restores > 0 ? static_cast<double>(allocs) / static_cast<double>(restores) : 0.0;
  reset_all_modules();
}
BENCHMARK(BM_CalibStateRestore)->Unit(benchmark::kMillisecond);

}  // namespace
