// Soft calibration of the example project "examples/soft_cal": the whole program run, the main
// run and every hydrology re-run, as one iteration. The counter "reruns" gives the re-runs the
// calibration made, read from the basin's average-annual water-balance lines; the wall time per
// iteration is the time of the calibration with its main run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/module_reset.h"
#include "control/plov_main.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/bench_folder.h"

namespace {

namespace fs = std::filesystem;

// Data lines of "basin_wb_aa.txt" after its title, heading and units lines.
int calsoft_bench_aa_lines(const fs::path& file) {
  std::ifstream f(file);
  std::string line;
  int n = 0;
  while (std::getline(f, line)) ++n;
  return n > 3 ? n - 3 : 0;
}

// Runs the program in the current folder with its console output discarded.
int calsoft_bench_run() {
  std::fflush(stdout);
  const int kept = ::dup(1);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  int status = 0;
  reset_all_modules();
  try {
    plov_main();
  } catch (const plat::StopRun& s) {
    status = s.status;
  }
  plat::close_all_units();
  std::fflush(stdout);
  ::dup2(kept, 1);
  ::close(kept);
  ::close(null);
  return status;
}

// The example folder beside this file's folder; a relative source path is relative to the
// build folder, which holds the benchmark program.
fs::path calsoft_bench_example() {
  fs::path src(__FILE__);
  if (src.is_relative()) src = fs::read_symlink("/proc/self/exe").parent_path() / src;
  return fs::weakly_canonical(src.parent_path().parent_path() / "examples" / "soft_cal");
}

void BM_SoftCalibrationExample(benchmark::State& state) {
  const fs::path example = calsoft_bench_example();
  bench_support::BenchFolder folder("plov_calsoft_bench");
  int reruns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder.path);
    fs::copy(example, folder.path, fs::copy_options::recursive);
    fs::current_path(folder.path);
    state.ResumeTiming();
    if (calsoft_bench_run() != 0) {
      state.SkipWithError("the soft-calibration example did not complete");
      break;
    }
    state.PauseTiming();
    reruns = calsoft_bench_aa_lines(folder.path / "basin_wb_aa.txt") - 1;
    state.ResumeTiming();
  }
  state.counters["reruns"] = reruns;
}
BENCHMARK(BM_SoftCalibrationExample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
