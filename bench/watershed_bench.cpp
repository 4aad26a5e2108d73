// Whole runs of plov on synthetic watersheds of 1,000, 10,000 and 100,000 HRUs (one simulated
// year, every land process on), with every output table off and with the daily HRU water balance
// and channel tables on, the uniform watershed (one soil) beside the varied one (12 soils, 24
// slopes, 8 hydrology sets and 5 land uses drawn per HRU). The folder is generated once per case,
// outside the timing; each iteration runs the release plov in it as a child process and reports:
//   wall_s              wall-clock seconds of the run (also the benchmark's time)
//   cpu_s               user + system seconds of the child
//   hru_days_per_core_s simulated HRU-days per second of the child's processor time
//   peak_kB_per_hru     the child's peak resident memory divided by the HRU count
// A case is chosen with the filter, e.g.
//   --benchmark_filter='Watershed/hrus:10000/outputs:0/varied:1'.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/bench_folder.h"
#include "support/synthetic_watershed.h"

namespace fs = std::filesystem;

namespace {

constexpr int SIMULATED_DAYS = 365;  // the generated year, 2023

struct ChildRun {
  int status = -1;
  double wall_s = 0.0;
  double cpu_s = 0.0;
  long max_rss_kb = 0;
};

// Runs plov in `dir` with its console sent to "console.txt" there; waits for it and takes its
// own resource use (not that of any other child).
ChildRun run_plov(const fs::path& dir) {
  ChildRun r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return r;
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int out = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::close(out);
    }
    ::execl(PLOV_BINARY, PLOV_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage ru {};
  if (::wait4(pid, &status, 0, &ru) != pid) return r;
  const auto t1 = std::chrono::steady_clock::now();
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.wall_s = std::chrono::duration<double>(t1 - t0).count();
  r.cpu_s = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
  r.max_rss_kb = ru.ru_maxrss;
  return r;
}

void BM_Watershed(benchmark::State& state) {
  const std::int64_t hrus = state.range(0);
  const bool outputs = state.range(1) != 0;
  const bool varied = state.range(2) != 0;
  bench_support::BenchFolder folder("plov_watershed_bench_" + std::to_string(hrus) + (outputs ? "_on" : "_off") +
                                    (varied ? "_varied" : ""));
  bench_support::SyntheticWatershedOptions opt;
  opt.hrus = hrus;
  opt.outputs = outputs;
  opt.varied = varied;
  try {
    bench_support::write_synthetic_watershed(folder.path, opt);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }

  ChildRun last;
  double cpu_total = 0.0;
  for (auto _ : state) {
    fs::remove(folder.path / "success.fin");
    last = run_plov(folder.path);
    if (last.status != 0 || !fs::exists(folder.path / "success.fin")) {
      state.SkipWithError(("plov stopped with status " + std::to_string(last.status) + "; see " +
                           (folder.path / "console.txt").string())
                              .c_str());
      return;
    }
    state.SetIterationTime(last.wall_s);
    cpu_total += last.cpu_s;
  }
  const double runs = static_cast<double>(state.iterations());
  const double cpu = cpu_total / runs;
  state.counters["cpu_s"] = cpu;
  state.counters["wall_s"] = last.wall_s;
  state.counters["hru_days_per_core_s"] = cpu > 0.0 ? static_cast<double>(hrus) * SIMULATED_DAYS / cpu : 0.0;
  state.counters["peak_kB_per_hru"] = static_cast<double>(last.max_rss_kb) / static_cast<double>(hrus);
}

BENCHMARK(BM_Watershed)
    ->Name("Watershed")
    ->ArgNames({"hrus", "outputs", "varied"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
