// One day of the hydrograph link tables for 10,000 channels with three outflow links each
// (fractions 0.5, 0.3 and 0.2 to the next three channels): the daily "hydout" lines written as
// each channel runs and the daily "hydin" lines of every receiver, text and, with csv on, the
// comma twins. The network is read from a generated connection file; every field of the
// channels' outflow is non-zero, and the links' day records are refilled outside the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/bench_folder.h"

namespace {

using hydrograph_module::HYDROGRAPH;
using objects_module::spatial_object;

void build_network(int n, const std::filesystem::path& dir) {
  std::ofstream f(dir / "channel.con");
  f << "generated network\nNUMB NAME GISID AREA LAT LONG ELEV CHA WST CONST OVER RULE SRC_TOT\n";
  const char* frac[3] = {"0.5", "0.3", "0.2"};
  for (int i = 1; i <= n; ++i) {
    int links = 0;
    while (links < 3 && i + links + 1 <= n) ++links;
    f << i << " ch" << i << " " << i << " 1.0 45 -93 250 1 sta 0 0 null " << links;
    for (int k = 0; k < links; ++k) f << " cha " << i + k + 1 << " tot " << frac[k];
    f << "\n";
  }
}

// The inflow of every link as the command loop leaves it: its fraction of the source's outflow.
void fill_inflows(int n) {
  for (int i = 1; i <= n; ++i) {
    auto& o = spatial_object(i);
    for (int k = 1; k <= o.in_tot; ++k) o.hin_d(k) = hydrograph_module::hyd_mult_const(o.frac_in(k), spatial_object(i).hd(1));
  }
}

void BM_HydLinkDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool csv = state.range(1) != 0;
  bench_support::BenchFolder dir("plov_hyd_link_bench");
  std::filesystem::create_directories(dir.path);
  std::filesystem::current_path(dir.path);
  build_network(n, dir.path);

  auto& oc = object_counts_module::object_counts;
  oc = {};
  oc.cha = n;
  oc.objs = n;
  oc.first_cha = 1;
  objects_module::spatial_object.allocate(1, n);
  objects_module::object_constituents.allocate(1, n);
  objects_module::cs_on.allocate(1, n, 0);
  auto& t = time_module::sim_time;
  t.step = 1;
  t.nbyr = 1;
  t.yr = t.yr_start = t.yr_end = 2000;
  t.yr_count = 1;
  t.jday = 100;
  t.mon = 4;
  t.day = 9;
  basin_module::basin_parameters.subday_days = 2;
  auto& pc = basin_module::basin_print_codes;
  pc.window_on = "y";
  pc.hyd.d = "y";
  pc.csv = csv ? "y" : "n";
  plat::open_unit(plat::FILES_OUT_UNIT, "files_out.out", plat::output_options());
  plat::open_unit(9001, "diagnostics.out", plat::output_options());
  plat::open_unit(9004, "area_calc.out", plat::output_options());
  hyd_connect();
  open_hyd_outputs();

  HYDROGRAPH h;
  float v = 1.0f;
#define X(f) h.f = (v *= 1.37f);
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  h.temp = 11.5f;
  for (int i = 1; i <= n; ++i) spatial_object(i).hd(1) = h;

  for (auto _ : state) {
    state.PauseTiming();
    fill_inflows(n);
    state.ResumeTiming();
    for (int i = 1; i <= n; ++i) {
      auto& o = spatial_object(i);
      for (int l = 1; l <= o.src_tot; ++l) {
        objects_module::ht1 = hydrograph_module::hyd_mult_const(o.frac_out(l), o.hd(o.ihtyp_out(l)));
        write_hydout_outputs(o, l, objects_module::ht1);
      }
    }
    write_hydin_outputs();
    plat::flush_all_units();
  }
  state.counters["links"] = 3.0 * n;

  plat::close_all_units();
}

}  // namespace

BENCHMARK(BM_HydLinkDay)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(20);
