// Reading a large database file through the common table reader: a fertilizer table of
// 100,000 records and a management-schedule file of 20,000 schedules of 10 operations each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "input/chem_db_read.h"
#include "input/database_counts_module.h"
#include "input/mgt_sched_read.h"

namespace {

// Both readers are called without a path, so the constructor moves the whole process into a
// private directory that holds the generated tables. The member saved is initialised before that
// move, which is what lets the destructor return. The two streams close when the constructor ends,
// so the files are complete before any read.
struct BenchFolder {
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plov_bench_tables_" + std::to_string(::getpid()));
  BenchFolder() {
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::ofstream f("fertilizer.frt");
    f << "fertilizer.frt: generated\nname min_n min_p org_n org_p nh3_n\n";
    for (int i = 1; i <= 100000; ++i) f << "fert_" << i << " 0.46 0.01 0.02 0.003 0.9\n";
    std::ofstream s("management.sch");
    s << "management.sch: generated\nname numb_ops numb_auto\n";
    for (int i = 1; i <= 20000; ++i) {
      s << "sched_" << i << " 10 0\n";
      // The second field runs from 2 (k = 1) to 11 (k = 10), and fert_1 to fert_10 are all records
      // of the generated fertilizer table.
      for (int k = 1; k <= 10; ++k) s << "  fert " << (k % 12) + 1 << " 1 0.0 fert_" << k << " null 50.0\n";
    }
  }
  ~BenchFolder() {
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(dir);
  }
};

void BM_ReadFertilizerTable(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) {
    read_fertilizer_frt();
    benchmark::DoNotOptimize(database_counts_module::database_counts.fertilizer_count);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadFertilizerTable)->Unit(benchmark::kMillisecond);

void BM_ReadManagementSchedules(benchmark::State& state) {
  BenchFolder folder;
  // Loaded once, outside the timed loop, because the schedules name fertilizers of this table.
  read_fertilizer_frt();
  for (auto _ : state) {
    read_management_sch();
    benchmark::DoNotOptimize(database_counts_module::database_counts.sched_count);
  }
  // Items are operations, not schedules: 20,000 schedules of 10 make 200,000 per pass.
  state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(BM_ReadManagementSchedules)->Unit(benchmark::kMillisecond);

}  // namespace
