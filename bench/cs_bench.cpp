// Constituent benchmarks.
//
// Other constituents (seo4, seo3, boron): one day of reactions and sorption equilibrium in every
// soil layer of 10,000 HRUs with 5 layers, each HRU with a reaction set of two source materials.
// One iteration runs both steps for every HRU once. The counter allocs_per_day counts the heap
// allocations of the daily steps (it must stay 0).

#include <benchmark/benchmark.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/hru_cs_module.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "support/allocation_counter.h"

namespace {

// n HRUs of 5 layers with water, nitrate and the three constituents dissolved and sorbed.
void cs_hrus(int n) {
  constexpr int nly = 5;
  reset_all_modules();
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.cs_list.num = 3;
  cat.total = 3;
  hru_module::hru.allocate(0, n);
  soil_module::soil.allocate(0, n);
  auto& s1 = organic_mineral_mass_module::soil1;
  s1.allocate(1, n);
  auto& cs = hru_cs_module::hru_soil_cs;
  cs.allocate(1, n);
  hru_cs_module::hru_cs_bal.allocate(1, n);
  auto& sets = cs_reactions_module::hru_cs_reaction_sets;
  sets.allocate(1, n);
  for (int j = 1; j <= n; ++j) {
    hru_module::hru(j).area_ha = 5.0f + static_cast<float>(j % 50);
    auto& sol = soil_module::soil(j);
    sol.nly = nly;
    sol.phys.allocate(1, nly);
    s1(j).nly = nly;
    s1(j).mn.allocate(1, nly);
    cs(j).allocate(1, nly);
    hru_cs_module::hru_cs_bal(j).allocate(1, 3);
    float z = 0.f;
    for (int k = 1; k <= nly; ++k) {
      auto& p = sol.phys(k);
      p.thick = 100.f * static_cast<float>(k);
      z += p.thick;
      p.z = z;
      p.bd = 1.3f + 0.05f * static_cast<float>(k);
      p.st = (j + k) % 17 == 0 ? 0.f : 10.f + static_cast<float>((j * 7 + k) % 40);
      s1(j).mn(k).no3 = 2.f + static_cast<float>(k);
      auto& c = cs(j)(k);
      for (auto* a : {&c.cs, &c.cs_conc, &c.cs_sorb, &c.cs_sorb_conc}) a->allocate(1, 3, 0.f);
      for (int i = 1; i <= 3; ++i) {
        c.cs(i) = 0.01f * static_cast<float>(i + k);
        c.cs_sorb(i) = 0.02f * static_cast<float>(i);
      }
    }
    auto& s = sets(j);
    s.k_seo4 = 0.02f;
    s.no3_inhib = 2.f;
    s.oxy_soil = 4.f;
    s.kd_seo4 = 0.5f;
    s.kd_seo3 = 1.5f;
    s.kd_born = 2.f;
    for (auto* a : {&s.material_frac, &s.material_ratio, &s.material_k_oxy, &s.material_k_no3}) a->allocate(1, 2, 0.f);
    for (int m = 1; m <= 2; ++m) {
      s.material_frac(m) = 0.01f * static_cast<float>(m);
      s.material_ratio(m) = 20.f;
      s.material_k_oxy(m) = 0.0005f;
      s.material_k_no3(m) = 0.0002f;
    }
  }
}

void BM_CsSoilReactionsAndSorption(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  cs_hrus(n);
  auto run_day = [&] {
    for (int j = 1; j <= n; ++j) {
      cs_soil_reactions(j);
      hru_cs_sorption(j);
    }
  };
  run_day();
  long allocated = 0;
  long days = 0;
  for (auto _ : state) {
    const long before = bench_support::allocation_count();
    run_day();
    allocated += bench_support::allocation_count() - before;
    ++days;
    benchmark::DoNotOptimize(hru_cs_module::hru_soil_cs(n)(1).cs(1));
  }
  state.counters["hrus"] = n;
  state.counters["layers"] = 5.0 * n;
  state.counters["allocs_per_day"] = days > 0 ? static_cast<double>(allocated) / static_cast<double>(days) : 0.0;
  if (allocated > 0) state.SkipWithError("the soil reaction or sorption step allocated memory");
  reset_all_modules();
}

}  // namespace

BENCHMARK(BM_CsSoilReactionsAndSorption)->Arg(10000)->Unit(benchmark::kMillisecond);
