// One day of 10,000 HRUs with five soil layers and no constituents, process step by process
// step: the morning reset of all HRUs, the per-HRU reset, the curve number and runoff of the
// day, the layer routing of lateral flow and percolation, the saturation excess, the
// lateral and tile lag, and the whole daily driver. One iteration runs the step for every HRU.

#include <benchmark/benchmark.h>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_daily.h"
#include "hru/hru_daily_zero.h"
#include "hru/hru_day_module.h"
#include "hru/hru_lag_practices.h"
#include "hru/hru_module.h"
#include "hru/hru_runoff.h"
#include "hru/soil_layer_flow.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"

namespace {

constexpr int nhru = 10000;
constexpr int nly = 5;

void build_hrus() {
  reset_all_modules();
  time_module::sim_time.step = 1;
  object_counts_module::object_counts.hru = nhru;
  hru_allocate();
  objects_module::spatial_object.allocate(1, nhru);
  for (int j = 1; j <= nhru; ++j) {
    auto& h = hru_module::hru(j);
    h.obj_no = j;
    h.area_ha = 10.0f;
    h.slope = 0.03f;
    h.lat_len = 50.0f;
    h.lat_ttime = 0.4f;
    h.perco_lim = 0.3f;
    hru_module::tconc(j) = 1.5f;
    hru_module::smx(j) = 150.0f;
    hru_module::cn_shape(1, j) = 5.0f;
    hru_module::cn_shape(2, j) = 0.02f;
    auto& s = soil_module::hru_soil(j);
    s.nly = nly;
    s.phys.allocate(1, nly);
    s.ly.allocate(1, nly);
    for (int k = 1; k <= nly; ++k) {
      auto& p = s.phys(k);
      p.d = 200.0f * static_cast<float>(k);
      p.thick = 200.0f;
      p.fc = 60.0f;
      p.ul = 90.0f;
      p.st = 70.0f + static_cast<float>((j + k) % 20);
      p.ksat = 12.0f;
      p.tmp = 8.0f;
      s.sumfc += p.fc;
      s.sumul += p.ul;
      s.sw_total += p.st;
    }
    s.zmx = s.phys(nly).d;
  }
}

void route_layers(int j) {
  using namespace hru_module;
  auto& s = soil_module::hru_soil(j);
  float down = 0.0f;
  for (int k = 1; k <= s.nly; ++k) {
    auto& p = s.phys(k);
    p.st += down;
    down = 0.0f;
    layer_perc = layer_latq = 0.0f;
    layer_excess = p.st - p.fc;
    if (layer_excess > 1e-5f) {
      soil_layer_lat_perc(k);
      p.st -= layer_perc + layer_latq;
      down = layer_perc;
      latq(j) += layer_latq;
    }
  }
  perc(j) += down;
}

template <class F>
void over_hrus(benchmark::State& state, F step) {
  build_hrus();
  for (auto _ : state) {
    for (int j = 1; j <= nhru; ++j) {
      hru_module::ihru = j;
      step(j);
    }
    benchmark::ClobberMemory();
  }
  state.counters["hrus"] = nhru;
}

void BM_hru_daily_zero(benchmark::State& state) {
  build_hrus();
  for (auto _ : state) {
    hru_daily_zero();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_hru_daily_zero)->Unit(benchmark::kMillisecond);

void BM_hru_day_reset(benchmark::State& state) {
  over_hrus(state, [](int) { hru_day_reset(); });
}
BENCHMARK(BM_hru_day_reset)->Unit(benchmark::kMillisecond);

void BM_cn_runoff(benchmark::State& state) {
  over_hrus(state, [](int) {
    hru_cn_of_day();
    hru_module::precip_eff = 35.0f;
    hru_cn_runoff();
    hru_module::surq_gen = hru_module::surq_cont(hru_module::ihru);
    hru_peak_rate();
  });
}
BENCHMARK(BM_cn_runoff)->Unit(benchmark::kMillisecond);

void BM_layer_routing(benchmark::State& state) {
  over_hrus(state, [](int j) {
    route_layers(j);
    soil_sat_excess();
  });
}
BENCHMARK(BM_layer_routing)->Unit(benchmark::kMillisecond);

void BM_lat_tile_lag(benchmark::State& state) {
  over_hrus(state, [](int) { hru_lat_tile_lag(); });
}
BENCHMARK(BM_lat_tile_lag)->Unit(benchmark::kMillisecond);

void BM_hru_daily(benchmark::State& state) {
  over_hrus(state, [](int) { hru_daily(); });
}
BENCHMARK(BM_hru_daily)->Unit(benchmark::kMillisecond);

}  // namespace
