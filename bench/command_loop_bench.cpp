// The daily command loop over a large network: 100,000 outlets, each sending its water to three
// objects downstream (fractions 0.5, 0.3 and 0.2), read from a generated connection file. In the
// near network the receivers are the next three objects; in the far one they are the next object
// and the objects a seventh and a third of the network further on, so that most sources were run
// long before their receivers (as land objects are before the channels they drain to). One
// iteration is one simulated day of the whole network.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "objects/command_loop.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/units.h"

namespace {

void build_network(int n, bool far, const std::filesystem::path& dir) {
  std::ofstream f(dir / "outlet.con");
  f << "generated network\nNUMB NAME GISID AREA LAT LONG ELEV CELL WST CONST OVER RULE SRC_TOT\n";
  const int step[3] = {1, far ? n / 7 : 2, far ? n / 3 : 3};
  const char* frac[3] = {"0.5", "0.3", "0.2"};
  for (int i = 1; i <= n; ++i) {
    int links = 0;
    while (links < 3 && i + step[links] <= n) ++links;
    f << i << " o" << i << " " << i << " 1.0 45 -93 250 1 sta 0 0 null " << links;
    for (int k = 0; k < links; ++k) f << " out " << i + step[k] << " tot " << frac[k];
    f << "\n";
  }
}

// One day of the pass; with printed = 0 the day lies in a warm-up year, so the output writers
// (which sum every link's hydrograph) do not run; far = 1 takes the far network.
void BM_CommandLoopDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool printed = state.range(1) != 0;
  const bool far = state.range(2) != 0;
  const auto dir = std::filesystem::temp_directory_path() / ("plov_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  build_network(n, far, dir);

  auto& oc = object_counts_module::object_counts;
  oc = {};
  oc.outlet = n;
  oc.objs = n;
  objects_module::spatial_object.allocate(1, n);
  objects_module::object_constituents.allocate(1, n);
  objects_module::cs_on.allocate(1, n, 0);
  auto& t = time_module::sim_time;
  t.step = 1;
  t.nbyr = 1;
  t.yr = t.yr_start = t.yr_end = 2000;
  t.yr_count = 1;
  t.jday = 1;
  basin_module::basin_parameters.subday_days = 2;
  basin_module::basin_print_codes.warmup_years = printed ? 0 : 1;
  plat::open_unit(9001, "diagnostics.out", plat::output_options());
  plat::open_unit(9004, "area_calc.out", plat::output_options());
  hyd_connect();

  // Water enters at the head of the network.
  objects_module::spatial_object(1).hd(1).flo = 1000.0f;
  for (auto _ : state) {
    object_command_loop();
    benchmark::DoNotOptimize(objects_module::spatial_object(n).hd(1).flo);
  }
  state.counters["objects"] = n;
  state.counters["links"] = 3.0 * n;

  plat::close_all_units();
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_CommandLoopDay)
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({100000, 0, 1})
    ->Args({100000, 1, 1})
    ->Unit(benchmark::kMillisecond);
