// The salt equilibrium of every soil layer of 10,000 HRUs with 5 layers for one day: ions,
// minerals and the cation exchanger of each layer come to equilibrium. One iteration is one day
// of all HRUs; every iteration starts from the same unsettled soils (restored outside the timing).
// The counter time_per_solve is the time of one layer's equilibrium; allocs_per_day counts the heap
// allocations of the day (it must stay 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/salt_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "support/allocation_counter.h"

namespace {

constexpr int hrus = 10000;
constexpr int layers = 5;

struct LayerStart {
  float salt[8];
  float minerals[5];
};

// Soils of differing water, salt and minerals: fresh to brackish water over carbonate and gypsum.
std::vector<LayerStart> build() {
  reset_all_modules();
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 8;
  cat.total = 8;
  object_counts_module::object_counts.hru = hrus;
  hru_module::hru.allocate(0, hrus);
  soil_module::soil.allocate(0, hrus);
  auto& cs = hru_cs_module::hru_soil_cs;
  cs.allocate(1, hrus);
  hru_cs_module::hru_salt_bal.allocate(1, hrus);
  salt_module::hru_salt_exchanger.allocate(1, hrus);
  std::vector<LayerStart> start;
  start.reserve(hrus * layers);
  for (int j = 1; j <= hrus; ++j) {
    hru_module::hru(j).area_ha = 1.0f + static_cast<float>(j % 17);
    auto& s = soil_module::soil(j);
    s.nly = layers;
    s.phys.allocate(1, layers);
    s.ly.allocate(1, layers);
    cs(j).allocate(1, layers);
    hru_cs_module::hru_salt_bal(j).allocate(1, 8);
    salt_module::hru_salt_exchanger(j).allocate(1, layers);
    for (int l = 1; l <= layers; ++l) {
      auto& p = s.phys(l);
      p.thick = 200.0f;
      p.bd = 1.3f + 0.05f * static_cast<float>(l);
      p.st = 20.0f + static_cast<float>((j * 7 + l * 13) % 40);
      auto& m = cs(j)(l);
      m.salt.allocate(1, 8, 0.0f);
      m.salt_conc.allocate(1, 8, 0.0f);
      m.salt_min.allocate(1, 5, 0.0f);
      LayerStart st{};
      const float k = 1.0f + static_cast<float>((j + l) % 10);
      // kg/ha of so4, ca, mg, na, k, cl, co3, hco3
      const float base[8] = {30.f, 12.f, 5.f, 9.f, 1.f, 10.f, 0.5f, 20.f};
      for (int i = 0; i < 8; ++i) st.salt[i] = base[i] * k;
      const float min[5] = {1.0f, 0.2f, 0.5f * static_cast<float>(j % 3), 0.05f, 0.01f};
      for (int i = 0; i < 5; ++i) st.minerals[i] = min[i];
      start.push_back(st);
    }
  }
  return start;
}

void restore(const std::vector<LayerStart>& start) {
  std::size_t k = 0;
  for (int j = 1; j <= hrus; ++j)
    for (int l = 1; l <= layers; ++l, ++k) {
      auto& m = hru_cs_module::hru_soil_cs(j)(l);
      for (int i = 1; i <= 8; ++i) m.salt(i) = start[k].salt[i - 1];
      for (int i = 1; i <= 5; ++i) m.salt_min(i) = start[k].minerals[i - 1];
      salt_module::hru_salt_exchanger(j)(l) = {};
    }
}

void BM_SaltEquilibriumDay(benchmark::State& state) {
  const std::vector<LayerStart> start = build();
  long allocated = 0;
  long days = 0;
  long sweeps = 0;
  // One day before the timed ones: the chemistry makes its records of the layers' last solves on
  // its first day.
  restore(start);
  for (int j = 1; j <= hrus; ++j) hru_salt_soil_chem(j);
  for (auto _ : state) {
    state.PauseTiming();
    restore(start);
    state.ResumeTiming();
    const long before = bench_support::allocation_count();
    for (int j = 1; j <= hrus; ++j) {
      hru_salt_soil_chem(j);
      sweeps += salt_module::salt_eq.sweeps;
    }
    allocated += bench_support::allocation_count() - before;
    ++days;
  }
  state.counters["time_per_solve"] =
      benchmark::Counter(static_cast<double>(days) * hrus * layers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_day"] = days > 0 ? static_cast<double>(allocated) / static_cast<double>(days) : 0.0;
  state.counters["sweeps_last_layer"] = days > 0 ? static_cast<double>(sweeps) / static_cast<double>(days * hrus) : 0.0;
  if (allocated > 0) state.SkipWithError("the soil salt chemistry allocated memory");
}
BENCHMARK(BM_SaltEquilibriumDay)->Unit(benchmark::kMillisecond);

}  // namespace
