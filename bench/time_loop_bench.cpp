// The time loop's own cost per simulated day (date, flags, print window, progress line to the
// console and "simulation.out"), over ten years with no objects. The console goes to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "control/time_control.h"
#include "control/time_module.h"
#include "platform/units.h"

namespace {

void BM_TimeLoopDays(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("plov_time_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  plat::open_unit(9003, (dir / "simulation.out").string(), plat::output_options());

  auto& t = time_module::sim_time;
  t = {};
  t.day_start = 1;
  t.yr_start = 2001;
  t.day_end = 0;
  t.yr_end = 2010;
  t.step = 1;
  t.nbyr = 10;
  t.yr = 2001;
  time_module::saved_time = t;

  fflush(stdout);
  const int saved_stdout = ::dup(STDOUT_FILENO);
  const int null_fd = ::open("/dev/null", O_WRONLY);
  ::dup2(null_fd, STDOUT_FILENO);
  long days = 0;
  for (auto _ : state) {
    time_control();
    plat::flush_unit(plat::CONSOLE);
    days += 3652;
  }
  fflush(stdout);
  ::dup2(saved_stdout, STDOUT_FILENO);
  ::close(saved_stdout);
  ::close(null_fd);

  state.SetItemsProcessed(days);
  plat::close_unit(9003);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_TimeLoopDays)->Unit(benchmark::kMillisecond);

}  // namespace
