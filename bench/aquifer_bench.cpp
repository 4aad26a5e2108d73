// One day of many aquifers carrying the three other constituents (seo4, seo3, boron) or none: every
// aquifer takes its recharge, sorbs its constituents, balances its water and sends baseflow,
// seepage, nitrate, mineral P and the constituents on. One iteration runs the daily step of
// every aquifer once. The counter allocs_per_day counts the heap allocations of the daily steps
// (it must stay 0).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/aquifer_setup.h"
#include "water_bodies/water_body_daily.h"
#include "support/allocation_counter.h"

namespace {

// n aquifers of 50 to 150 ha, each naming one of four "aquifer.aqu" records and sending its
// baseflow to an outlet, its seepage nowhere.
void write_project(int n, const std::filesystem::path& dir) {
  std::ofstream con(dir / "aquifer.con");
  con << "generated aquifers\nNUMB NAME GISID AREA LAT LONG ELEV AQU WST CONST OVER RULE SRC_TOT\n";
  for (int i = 1; i <= n; ++i)
    con << i << " aq" << i << " " << i << " " << 50 + i % 101 << " 45 -93 250 " << 1 + i % 4
        << " sta 0 0 null 1 out 1 tot 1.0\n";
  std::ofstream out(dir / "outlet.con");
  out << "generated outlet\nNUMB NAME GISID AREA LAT LONG ELEV OUT WST CONST OVER RULE SRC_TOT\n"
         "1 out1 1 1 45 -93 250 1 sta 0 0 null 0\n";
  std::ofstream aqu(dir / "aquifer.aqu");
  aqu << "generated aquifer records\n"
         "id name init gw_flo dep_bot dep_wt no3_n sol_p carbon flo_dist bf_max alpha_bf revap rchg_dp spec_yld "
         "hl_no3n flo_min revap_min\n"
         "1 shallow null 1.0 5.0 1.0 3.0 0.02 0.5 50 1.0 0.05 0.02 0.05 0.1 30 2.0 3.0\n"
         "2 deep null 0.5 20.0 8.0 5.0 0.01 0.4 60 2.0 0.02 0.01 0.10 0.2 40 10.0 5.0\n"
         "3 full null 2.0 10.0 0.0 1.0 0.03 0.6 40 1.5 0.10 0.05 0.02 0.15 20 1.0 2.0\n"
         "4 dry null 0.1 3.0 2.9 0.5 0.00 0.5 50 0.5 0.20 0.10 0.00 0.05 10 0.5 1.0\n";
}

void BM_AquiferDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int ncs = static_cast<int>(state.range(1));
  const auto dir = std::filesystem::temp_directory_path() / ("plov_aquifer_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  write_project(n, dir);

  auto& t = time_module::sim_time;
  t.step = 1;
  t.nbyr = 1;
  t.yr = t.yr_start = t.yr_end = 2000;
  t.yr_count = 1;
  t.jday = 1;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.cs_list.num = ncs;
  cat.total = ncs;
  auto& oc = object_counts_module::object_counts;
  oc.aqu = n;
  oc.outlet = 1;
  oc.objs = n + 1;
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::open_unit(plat::AREA_CALC_UNIT, "area_calc.out", plat::output_options());
  hyd_connect();
  aqu_setup();
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).weather.pet = 4.0f;
  auto& sets = cs_reactions_module::aqu_cs_reaction_sets;
  sets.allocate(1, n);
  for (int i = 1; i <= n; ++i) {
    sets(i).kd_seo4 = 0.5f;
    sets(i).kd_seo3 = 2.0f;
    sets(i).kd_born = 0.1f;
    auto& c = aquifer_module::cs_aqu(i);
    for (int k = 1; k <= ncs; ++k) c.cs(k) = 1.0f;
    // The day's recharge: 0 to 20 mm, with nitrate and the three constituents.
    const int iob = oc.first_aqu + i - 1;
    auto& o = objects_module::spatial_object(iob);
    o.hin.flo = 10.0f * static_cast<float>(i % 21) * o.area_ha;
    o.hin.no3 = 0.5f * o.area_ha;
    if (ncs > 0) {
      auto& in = objects_module::object_constituents(iob).hin_cs(1);
      for (int k = 1; k <= ncs; ++k) in.cs(k) = 0.01f * static_cast<float>(k);
    }
  }

  // A first day outside the timing, so that every list the step writes exists.
  auto run_day = [&] {
    for (int i = 1; i <= n; ++i) {
      aquifer_daily(oc.first_aqu + i - 1);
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
    benchmark::DoNotOptimize(aquifer_module::aqu_d(n).stor);
  }
  state.counters["aquifers"] = n;
  state.counters["allocs_per_day"] = days > 0 ? static_cast<double>(allocated) / static_cast<double>(days) : 0.0;
  if (allocated > 0) state.SkipWithError("the aquifer daily step allocated memory");

  plat::close_all_units();
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

}  // namespace

// 10,000 aquifers with the three other constituents, and without constituents for comparison;
// 1,000 aquifers, whose records stay in the processor's caches from day to day.
BENCHMARK(BM_AquiferDay)->Args({10000, 3})->Args({10000, 0})->Args({1000, 3})->Args({1000, 0})->Unit(benchmark::kMicrosecond);
