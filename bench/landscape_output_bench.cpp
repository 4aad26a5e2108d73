// The landscape writers' pass of one day over 10,000 HRUs: the HRU tables and the HRU carbon
// tables, first with every daily table on (text and csv, then text alone), then with only the yearly and
// average-annual tables on, on an ordinary mid-month day (nothing but the day's sums is due).
// One iteration is the whole pass.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/hru_output_day.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "output/landscape/landscape_output_writers.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/bench_folder.h"

namespace {

constexpr int nhru = 10000;

const bench_support::BenchFolder& folder() {
  static const bench_support::BenchFolder f("plov_landscape_output_bench");
  return f;
}

void open_family(int base, const std::string& stem) {
  const char* per[4] = {"_day", "_mon", "_yr", "_aa"};
  for (int p = 0; p < 4; ++p) {
    plat::open_unit(base + p, (folder().path / (stem + per[p] + ".txt")).string(), plat::output_options());
    plat::open_unit(base + 4 + p, (folder().path / (stem + per[p] + ".csv")).string(), plat::output_options());
  }
}

// 10,000 HRUs whose day records hold values of every magnitude a table shows.
void build(bool daily, bool csv = true) {
  plat::close_all_units();
  reset_all_modules();
  std::filesystem::create_directories(folder().path);
  auto& oc = object_counts_module::object_counts;
  oc.hru = nhru;
  oc.first_hru = 1;
  objects_module::spatial_object.allocate(1, nhru);
  hru_module::hru.allocate(0, nhru);
  soil_module::soil.allocate(0, nhru);
  hru_output_allocate();
  for (int j = 1; j <= nhru; ++j) {
    auto& o = objects_module::spatial_object(j);
    o.name = "hru" + std::to_string(j);
    o.gis_id = 100000 + j;
    soil_module::soil(j).sw = 120.0f + static_cast<float>(j % 37);
    auto& d = landscape_output_module::hru_out(j).d;
    auto f = landscape_output_module::fields(d.wb);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>((j * 7 + i * 13) % 997) * 0.37f;
    d.wb = landscape_output_module::record<landscape_output_module::LANDSCAPE_WB_RECORD>(f);
    d.nb.fertn = 12.5f;
    d.ls.sedyld = 0.0123f;
    d.pw.lai = 2.5f;
    d.pw.tmx = 25.0f;
  }
  auto& pc = basin_module::basin_print_codes;
  pc.window_on = "y";
  pc.csv = daily && csv ? "y" : "n";
  const basin_module::PRINT_PERIOD_SWITCHES sw = daily ? basin_module::PRINT_PERIOD_SWITCHES{"y", "y", "y", "y"}
                                                       : basin_module::PRINT_PERIOD_SWITCHES{"n", "n", "y", "y"};
  for (auto* row : {&pc.hru_wb, &pc.hru_nb, &pc.hru_ls, &pc.hru_pw}) *row = sw;
  const std::pair<int, const char*> fam[] = {
      {plat::HRU_WB_BASE, "hru_wb"},        {plat::HRU_NB_BASE, "hru_nb"},
      {plat::HRU_LS_BASE, "hru_ls"},        {plat::HRU_PW_BASE, "hru_pw"},
      {plat::HRU_SOILCARB_BASE, "soilcarb"}, {plat::HRU_RESCARB_BASE, "rescarb"},
      {plat::HRU_PLCARB_BASE, "plcarb"},     {plat::HRU_SCF_BASE, "scf"}};
  for (const auto& [base, stem] : fam) open_family(base, stem);
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.jday = 135;
  t.mon = 5;
  t.day = 15;
  t.day_start = 1;
  t.yr_count = 1;
  time_module::ndays = time_module::ndays_noleap;
  t.days_prt = 365.0f;
  t.yrs_prt = 365.0f;
}

void writer_pass() {
  for (int j = 1; j <= nhru; ++j) {
    write_hru_outputs(j);
    write_hru_carbon_outputs(j);
  }
}

void BM_LandscapeWriters_DailyTablesTextAndCsv(benchmark::State& state) {
  build(true);
  for (auto _ : state) writer_pass();
  plat::close_all_units();
}
BENCHMARK(BM_LandscapeWriters_DailyTablesTextAndCsv)->Unit(benchmark::kMillisecond);

// The same pass without the csv twins, to tell the two line forms apart.
void BM_LandscapeWriters_DailyTablesTextOnly(benchmark::State& state) {
  build(true, false);
  for (auto _ : state) writer_pass();
  plat::close_all_units();
}
BENCHMARK(BM_LandscapeWriters_DailyTablesTextOnly)->Unit(benchmark::kMillisecond);

void BM_LandscapeWriters_YearlyAndAverageAnnualOnly(benchmark::State& state) {
  build(false);
  for (auto _ : state) writer_pass();
  plat::close_all_units();
}
BENCHMARK(BM_LandscapeWriters_YearlyAndAverageAnnualOnly)->Unit(benchmark::kMillisecond);

}  // namespace

