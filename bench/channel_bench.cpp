// One day of many chandeg channels on the default daily step: inflow, hydraulics and erosion,
// water quality, losses, storage routing and the day's records. One iteration runs the daily
// step of every channel once (each with its inflow of the day reset first). The counter
// allocs_per_day counts the heap allocations of the daily steps (it must stay 0).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "climate/climate_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/channel_read.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/allocation_counter.h"
#include "support/bench_folder.h"
#include "water_bodies/channel_init.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

namespace {

// The channels' day record, as the day's pass of the command loop holds it.
vk_channel_module::CHANNEL_DAY channel_day;

// n channels, each naming one of three "hyd-sed-lte.cha" records, all draining to one outlet.
void write_project(int n, const std::filesystem::path& dir) {
  std::ofstream con(dir / "chandeg.con");
  con << "generated channels\nNUMB NAME GISID AREA LAT LONG ELEV LCHA WST CONST OVER RULE SRC_TOT\n";
  for (int i = 1; i <= n; ++i)
    con << i << " ch" << i << " " << i << " " << 100 + i % 500 << " 45 -93 250 " << 1 + i % 3
        << " sta 0 0 null 1 out 1 tot 1.0\n";
  std::ofstream out(dir / "outlet.con");
  out << "generated outlet\nNUMB NAME GISID AREA LAT LONG ELEV OUT WST CONST OVER RULE SRC_TOT\n"
         "1 out1 1 1 45 -93 250 1 sta 0 0 null 0\n";
  std::ofstream lte(dir / "channel-lte.cha");
  lte << "generated channel records\nid name init hyd sed nut\n"
         "1 c1 null hs1 null null\n2 c2 null hs2 null null\n3 c3 null hs3 null null\n";
  std::ofstream hs(dir / "hyd-sed-lte.cha");
  hs << "generated hydrology and sediment\n"
        "name order wd dp slp len mann k erod cov sinu fpsed d50 clay carbon dry_bd side_slp bankfull fps fpn s1 s2 s3\n"
        "hs1 1 3.0 0.6 0.004 2.5 0.045 2.0 0.0001 0.2 1.10 0.5 5.0 20 0.04 1.40 2.0 0.0 0.002 0.10 0 0 0\n"
        "hs2 2 5.0 0.9 0.002 3.0 0.040 1.5 0.0001 0.2 1.20 0.5 5.0 25 0.04 1.45 2.0 0.0 0.001 0.10 0 0 0\n"
        "hs3 3 8.0 1.2 0.001 4.0 0.035 1.0 0.0001 0.2 1.30 0.5 5.0 30 0.04 1.50 2.0 1.0 0.0008 0.12 0 0 0\n";
}

void BM_ChannelDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench_support::BenchFolder folder("plov_channel_bench");
  std::filesystem::create_directories(folder.path);
  std::filesystem::current_path(folder.path);
  write_project(n, folder.path);

  auto& t = time_module::sim_time;
  t.step = 1;
  t.dtm = 1440.0f;
  t.nbyr = 1;
  t.yr = t.yr_start = t.yr_end = 2000;
  t.yr_count = 1;
  t.jday = 1;
  auto& oc = object_counts_module::object_counts;
  oc.chandeg = n;
  oc.outlet = 1;
  oc.objs = n + 1;
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::open_unit(plat::AREA_CALC_UNIT, "area_calc.out", plat::output_options());
  hyd_connect();
  hyd_sed_lte_read();
  vk_channel_allocate_read();
  vk_channel_init();
  climate_module::wst.allocate(0, 1);
  auto& w = climate_module::wst(1).weather;
  w.precip = 2.0f;
  w.pet = 4.0f;
  w.tave = 12.0f;

  // Inflows from a trickle to floods over the banks, with sediment and nutrients.
  auto set_inflow = [&](int i) {
    auto& o = objects_module::spatial_object(oc.first_chandeg + i - 1);
    o.wst = 1;
    o.hin = {};
    o.hin.flo = 500.0f * static_cast<float>(i % 2000);
    o.hin.sed = 1.e-5f * o.hin.flo;
    o.hin.no3 = 1.e-3f * o.hin.flo;
    o.hin.orgn = 5.e-4f * o.hin.flo;
  };
  auto run_day = [&] {
    for (int i = 1; i <= n; ++i) {
      set_inflow(i);
      vk_channel_control(oc.first_chandeg + i - 1, channel_day);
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
    benchmark::DoNotOptimize(vk_channel_module::ch_stor(n).flo);
  }
  state.counters["channels"] = n;
  state.counters["allocs_per_day"] = days > 0 ? static_cast<double>(allocated) / static_cast<double>(days) : 0.0;
  if (allocated > 0) state.SkipWithError("the channel daily step allocated memory");
  plat::close_all_units();
}

}  // namespace

BENCHMARK(BM_ChannelDay)->Arg(10000)->Arg(1000)->Unit(benchmark::kMillisecond);
