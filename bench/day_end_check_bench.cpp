// The day-end check that the state is made of numbers, at the size of the 10,000-HRU synthetic
// watershed (10,000 HRUs, 10,756 objects whose outflows carry 3 pesticides, 2 pathogens, 8 salt
// ions and 3 other constituents, 250 channels and aquifers, 5 reservoirs), each object's lists
// allocated one by one as the set-up makes them and a cache's worth of other memory touched
// between two checks, as the day's work does:
//   DayEndCheck/walk       the walk over every state and outflow value (the first day of a run,
//                          and a day whose arithmetic raised the invalid, overflow or
//                          divide-by-zero flag)
//   DayEndCheck/no_flag    a day that raised none of those flags: no walk
// An HRU-day of that watershed costs about 7 us of processor time (a one-year run takes about 27
// processor-s), a day of it about 74 ms. Measured 2026-12-30 on 15 cores at a load of 12-20: the
// walk 0.6 ms (0.8 % of the day in this layout; 1.6 to 2.5 ms, 2.6 to 4.3 %, in a whole run, where
// the constituent lists lie among the rest of the objects' memory), a day without a flag 0.018 us
// (0.00002 % of the day). Whole runs of the 10,000-HRU watershed, outputs off, with the check and
// with its call removed, interleaved on-off-off-on in 3 batches, processor seconds (user + system):
//   walk every day:           on 29.36, off 28.22: +4.0 % (load 20 to 45)
//   walk on flagged days only: on 26.88, off 27.15: -1.0 %; batches -2.7 %, +1.3 %, -1.5 % (load 12
//                             to 22), all within the spread of the runs: the check itself takes
//                             one walk (the first day, the only flagged day of that run) and 365
//                             flag tests, about 0.01 % of the run
// Counted in instructions, which the machine's load does not change (bench/instruction_counts.sh,
// 1,000 HRUs, one year): the check takes 390,000 of the day loop's 13.37 billion, 0.003 % (1.07
// an HRU-day); walking every day, as it did before, it took 131 million, 1.07 % (359 an HRU-day).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "control/day_end_check.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "constituents/constituent_mass_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "platform/sysutil.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

constexpr int kHrus = 10000;
constexpr int kObjects = 10756;
constexpr int kChannels = 250;

void day_end_bench_state() {
  reset_all_modules();
  auto& oc = object_counts_module::object_counts;
  oc.objs = kObjects;
  oc.hru = kHrus;
  soil_module::soil.allocate(0, kHrus);
  for (int j = 1; j <= kHrus; ++j) soil_module::soil(j).sw = 150.0f;
  aquifer_module::aqu_d.allocate(1, kChannels);
  vk_channel_module::ch_stor.allocate(0, kChannels);
  vk_channel_module::ch_water.allocate(0, kChannels);
  for (int i = 1; i <= kChannels; ++i) {
    vk_channel_module::ch_water(i).salt.allocate(1, 8, 50.0f);
    vk_channel_module::ch_water(i).salt_conc.allocate(1, 8, 1.0f);
    vk_channel_module::ch_water(i).cs.allocate(1, 3, 5.0f);
    vk_channel_module::ch_water(i).cs_conc.allocate(1, 3, 0.1f);
  }
  reservoir_module::res_stor.allocate(0, 5);
  auto& so = objects_module::spatial_object;
  so.allocate(1, kObjects);
  auto& cs = objects_module::object_constituents;
  cs.allocate(1, kObjects);
  for (int i = 1; i <= kObjects; ++i) {
    so(i).hyd_count = 1;
    so(i).hd.allocate(1, 1);
    cs(i).hd_cs.allocate(1, 1);
    cs(i).hd_cs(1).pest.allocate(1, 3, 1.0f);
    cs(i).hd_cs(1).path.allocate(1, 2, 1.0e6f);
    cs(i).hd_cs(1).salt.allocate(1, 8, 10.0f);
    cs(i).hd_cs(1).cs.allocate(1, 3, 1.0f);
  }
  time_module::sim_time.yr_start = 2023;
  time_module::sim_time.day_start = 1;
  time_module::sim_time.yr = 2023;
  time_module::sim_time.jday = 100;
}

// The day's other work passes over far more memory than a cache holds.
std::vector<float>& day_memory() {
  static std::vector<float> m(static_cast<std::size_t>(16) << 20, 1.0f);  // 64 MB
  return m;
}

void touch_day_memory() {
  float s = 0.0f;
  auto& m = day_memory();
  for (std::size_t k = 0; k < m.size(); k += 16) s += m[k];
  benchmark::DoNotOptimize(s);
}

// The walk, after the day's other work has taken the state out of the cache.
void BM_DayEndWalk(benchmark::State& state) {
  day_end_bench_state();
  for (auto _ : state) {
    state.PauseTiming();
    touch_day_memory();
    state.ResumeTiming();
    benchmark::DoNotOptimize(day_end_fault());
  }
  reset_all_modules();
}
BENCHMARK(BM_DayEndWalk)->Name("DayEndCheck/walk")->Iterations(300)->Unit(benchmark::kMicrosecond);

// A day that raised no flag touches none of the state.
void BM_DayEndNoFlag(benchmark::State& state) {
  day_end_bench_state();
  plat::fp_clear_nonfinite();
  for (auto _ : state) day_end_check();
  reset_all_modules();
}
BENCHMARK(BM_DayEndNoFlag)->Name("DayEndCheck/no_flag")->Unit(benchmark::kMicrosecond);

}  // namespace
