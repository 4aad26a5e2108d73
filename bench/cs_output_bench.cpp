// The daily basin other-constituent (cs) writer over many HRUs: one iteration gathers the day's
// watershed balance of seo4, seo3 and boron from every HRU (its balance and its five soil
// layers), the recall loads and the aquifers, writes the day line of "basin_cs_day.txt" and
// resets every day record. A mid-month day: no period line falls due.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "output/cs/cs_output_files.h"
#include "output/cs/cs_output_writers.h"
#include "platform/units.h"
#include "water_bodies/aquifer_module.h"

namespace {

// The object counts go in before number_objects and allocate_object_tables, because neither takes
// an argument and both need the counts to be in place.
void set_up(int nhru, int naqu, int layers) {
  reset_all_modules();
  constexpr int n = 3;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.cs_list.num = n;
  cat.cs_list.names.allocate(1, n);
  cat.cs_list.names(1) = "seo4";
  cat.cs_list.names(2) = "seo3";
  cat.cs_list.names(3) = "boron";
  cat.total = n;
  auto& oc = object_counts_module::object_counts;
  oc.hru = nhru;
  oc.aqu = naqu;
  oc.objs = nhru + naqu;
  number_objects();
  allocate_object_tables();

  using namespace hru_cs_module;
  hru_module::hru.allocate(0, nhru);
  soil_module::soil.allocate(0, nhru);
  hru_cs_bal.allocate(1, nhru);
  wet_cs_d.allocate(1, nhru);
  hru_soil_cs.allocate(1, nhru);
  for (int j = 1; j <= nhru; ++j) {
    // The areas cycle from 1 to 17 ha: HRU 16 gets 17 and HRU 17 starts again at 1.
    hru_module::hru(j).area_ha = 1.0f + static_cast<float>(j % 17);
    soil_module::soil(j).nly = layers;
    hru_cs_bal(j).allocate(1, n);
    wet_cs_d(j).allocate(1, n);
    hru_soil_cs(j).allocate(1, layers);
    // Every layer starts with the same masses, so with 5 layers an HRU holds 2.5 dissolved and 10
    // sorbed of each constituent.
    for (auto& l : hru_soil_cs(j)) {
      l.cs.allocate(1, n, 0.5f);
      l.cs_sorb.allocate(1, n, 2.0f);
    }
  }
  using namespace aquifer_module;
  for (auto* a : {&aqu_cs_d, &aqu_cs_m, &aqu_cs_y, &aqu_cs_a}) {
    a->allocate(1, naqu);
    for (auto& l : *a) l.allocate(1, n);
  }
  cs_aqu.allocate(1, naqu);
  for (auto& m : cs_aqu) {
    m.cs.allocate(1, n, 10.0f);
    m.cs_sorb.allocate(1, n, 1.0f);
  }
  // Only the first of the four print flags is on, so the benchmark times the day line alone.
  basin_module::basin_print_codes.basin_cs = {"y", "n", "n", "n"};
}

// The day values that the HRU and aquifer steps leave.
void fill_day(int nhru, int naqu) {
  using namespace hru_cs_module;
  // Must run before each call of the writer, which resets the day records; otherwise later
  // iterations would gather cleared values.
  for (int j = 1; j <= nhru; ++j)
    for (auto& b : hru_cs_bal(j)) {
      b.surq = 0.01f;
      b.latq = 0.02f;
      b.perc = 0.03f;
      b.rain = 0.001f;
      b.uptk = 0.004f;
    }
  for (int i = 1; i <= naqu; ++i)
    for (auto& r : aquifer_module::aqu_cs_d(i)) {
      r.gw = 1.0f;
      r.rchg = 2.0f;
    }
}

void BM_BasinCsDay(benchmark::State& state) {
  const int nhru = static_cast<int>(state.range(0));
  const int layers = static_cast<int>(state.range(1));
  const int naqu = 10;
  // The process number in the folder name keeps two runs at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("plov_cs_output_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The working directory belongs to the whole process, so it is kept here and put back at the
  // end.
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // The constituent list and the print flags are set here, so this comes before the outputs are
  // opened.
  set_up(nhru, naqu, layers);
  open_cs_outputs();
  auto& t = time_module::sim_time;
  // Clearing the whole record first drops any date left by an earlier benchmark. The date never
  // advances, so each iteration writes the line of 15 January 2001 again.
  t = {};
  t.yr = 2001;
  t.yr_count = 1;
  t.nbyr = 1;
  t.jday = 15;
  t.mon = 1;
  t.day = 15;
  t.day_start = 1;
  for (auto _ : state) {
    // Refilling the balances visits every HRU, so it is kept out of the measured time.
    state.PauseTiming();
    fill_day(nhru, naqu);
    state.ResumeTiming();
    write_basin_cs_outputs();
  }
  // One item is one basin day, not one HRU, so the rates of the two sizes differ with the number
  // of HRUs.
  state.SetItemsProcessed(state.iterations());
  // The units are closed and the old directory restored before the folder is deleted, so that no
  // open file or working directory lies in it.
  plat::close_all_units();
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  reset_all_modules();
}

}  // namespace

// Both sizes use 5 layers, which gives 5,000 and 50,000 soil layers to gather.
BENCHMARK(BM_BasinCsDay)->Args({1000, 5})->Args({10000, 5})->Unit(benchmark::kMillisecond);
