// One day of the salt output tables of many HRUs: the daily HRU salt table of every HRU with
// eight ions in text and csv form, and the basin salt writer, which sums the day's salt of every
// HRU and soil layer and clears the day's terms. One iteration is one day of all HRUs.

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
#include "objects/objects_module.h"
#include "output/salt/salt_output_files.h"
#include "output/salt/salt_output_writers.h"
#include "platform/units.h"

namespace {

constexpr int kIons = 8;
constexpr int kLayers = 5;

// n HRUs with eight salt ions and five soil layers, on a day in the middle of a month.
void set_up(int n) {
  reset_all_modules();
  auto& cat = constituent_mass_module::constituent_catalog;
  const char* names[kIons] = {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"};
  cat.salt_list.num = kIons;
  cat.total = kIons;
  cat.salt_list.names.allocate(1, kIons);
  for (int i = 1; i <= kIons; ++i) cat.salt_list.names(i) = names[i - 1];
  auto& oc = object_counts_module::object_counts;
  oc.hru = n;
  oc.first_hru = 1;
  oc.objs = n;
  objects_module::spatial_object.allocate(1, n);
  for (int j = 1; j <= n; ++j) objects_module::spatial_object(j).gis_id = 100000 + j;
  hru_module::hru.allocate(0, n);
  soil_module::soil.allocate(0, n);
  namespace hc = hru_cs_module;
  hc::hru_salt_bal.allocate(1, n);
  hc::wet_salt_d.allocate(1, n);
  hc::hru_soil_cs.allocate(1, n);
  for (int j = 1; j <= n; ++j) {
    hru_module::hru(j).area_ha = 5.0f + static_cast<float>(j % 50);
    auto& s = soil_module::soil(j);
    s.nly = kLayers;
    s.phys.allocate(1, kLayers);
    hc::hru_salt_bal(j).allocate(1, kIons);
    hc::wet_salt_d(j).allocate(1, kIons);
    hc::hru_soil_cs(j).allocate(1, kLayers);
    for (int l = 1; l <= kLayers; ++l) {
      s.phys(l).thick = 200.0f;
      s.phys(l).bd = 1.4f;
      hc::hru_soil_cs(j)(l).salt.allocate(1, kIons, 12.5f);
      hc::hru_soil_cs(j)(l).salt_min.allocate(1, 5, 0.4f);
    }
  }
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.yr_count = 1;
  t.nbyr = 1;
  t.day_start = 1;
  t.jday = 15;
  t.mon = 1;
  t.day = 15;
}

void fill_day(int n) {
  for (int j = 1; j <= n; ++j)
    for (auto& b : hru_cs_module::hru_salt_bal(j)) {
      b.soil = 120.0f + static_cast<float>(j % 7);
      b.surq = 0.0123f;
      b.latq = 0.456f;
      b.perc = 1.25e-3f;
      b.uptk = 0.02f;
      b.conc = 350.0f;
    }
}

struct Folder {
  std::filesystem::path dir, old;
  Folder() {
    dir = std::filesystem::temp_directory_path() / ("plov_salt_output_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  ~Folder() {
    reset_all_modules();  // closes the tables
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

void BM_HruSaltDailyTable(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Folder f;
  set_up(n);
  auto& pc = basin_module::basin_print_codes;
  pc.hru_salt.d = "y";
  pc.csv = "y";
  open_salt_outputs();
  for (auto _ : state) {
    state.PauseTiming();
    fill_day(n);
    state.ResumeTiming();
    for (int j = 1; j <= n; ++j) write_hru_salt_outputs(j);
  }
  state.counters["hrus"] = n;
}
BENCHMARK(BM_HruSaltDailyTable)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BasinSaltDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Folder f;
  set_up(n);
  basin_module::basin_print_codes.basin_salt.d = "y";
  open_salt_outputs();
  for (auto _ : state) {
    state.PauseTiming();
    fill_day(n);
    state.ResumeTiming();
    write_basin_salt_outputs();
  }
  state.counters["hrus"] = n;
}
BENCHMARK(BM_BasinSaltDay)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
