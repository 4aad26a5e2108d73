// One day of many water-allocation objects: every object serves its demands from a reservoir, an
// aquifer store and an outside source, with a compensation pass. One iteration runs the time
// loop's allocation once (every object flagged "n"). The counter allocs_per_day counts the heap
// allocations of the day (it must stay 0).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "management/water_allocation.h"
#include "management/water_allocation_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/allocation_counter.h"
#include "support/bench_folder.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"

namespace {

// n objects of `demands` municipal demands, each drawing 40 % from the object's reservoir
// (compensation source), 30 % from its aquifer and 30 % from outside.
void write_wro(int n, int demands) {
  std::ofstream f("water_allocation.wro");
  f << "generated allocation objects\n" << n << "\n";
  for (int i = 1; i <= n; ++i) {
    f << "name tag src dmd cha_ob\nobj" << i << " gen 3 " << demands << " n\nnum typ ob limits\n";
    f << "1 res " << i << " 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n";
    f << "2 aqu " << i << " 30 30 30 30 30 30 30 30 30 30 30 30\n";
    f << "3 unl 0 0 0 0 0 0 0 0 0 0 0 0 0\nnum typ ob rule amount ...\n";
    for (int d = 1; d <= demands; ++d)
      f << d << " muni 0 ave_day " << 5 + d % 7 << " xx out null null 0 code 3 1 0.4 y 2 0.3 n 3 0.3 n\n";
  }
}

void BM_AllocationDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int demands = static_cast<int>(state.range(1));
  bench_support::BenchFolder folder("plov_wallo_bench");
  std::filesystem::create_directories(folder.path);
  std::filesystem::current_path(folder.path);
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  auto& t = time_module::sim_time;
  t.yr = 2000;
  t.yr_count = 1;
  t.jday = 1;
  t.mon = 1;
  auto& oc = object_counts_module::object_counts;
  oc.res = n;
  oc.aqu = n;
  using namespace reservoir_module;
  using namespace aquifer_module;
  res_stor.allocate(0, n);
  res_ob.allocate(0, n);
  aqu_d.allocate(1, n);
  aqu_fct.allocate(1, n);
  aqu_prm.allocate(1, n);
  for (int i = 1; i <= n; ++i) {
    res_ob(i).pvol = 1.e6f;
    res_stor(i).flo = 1.e9f;
    aqu_fct(i).area_ha = 100.f;
    aqu_prm(i).sp_yld = 0.2f;
    aqu_d(i).dep_wt = 5.f;
    aqu_d(i).stor = 1.e6f;
  }
  write_wro(n, demands);
  water_allocation_wro_read();
  wallo_time_loop_step();  // a first day outside the timing

  long allocated = 0;
  long days = 0;
  for (auto _ : state) {
    const long before = bench_support::allocation_count();
    wallo_time_loop_step();
    allocated += bench_support::allocation_count() - before;
    ++days;
    benchmark::DoNotOptimize(water_allocation_module::wallo(n).tot_withdraw);
  }
  state.counters["objects"] = n;
  state.counters["allocs_per_day"] = days > 0 ? static_cast<double>(allocated) / static_cast<double>(days) : 0.0;
  if (allocated > 0) state.SkipWithError("the allocation day allocated memory");
  plat::close_all_units();
  water_allocation_module::reset_water_allocation_module();
  reset_reservoir_module();
  reset_aquifer_module();
}

}  // namespace

// 100 objects of 50 demands with 3 sources each.
BENCHMARK(BM_AllocationDay)->Args({100, 50})->Unit(benchmark::kMicrosecond);
