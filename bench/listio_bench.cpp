// List-directed reading and writing of a large numeric file: 200 000 lines of 30 reals.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/listio.h"
#include "platform/units.h"

namespace {

// Times the platform's list reader and list writer over 6,000,000 values per iteration each
// (200,000 lines x 30). The reading benchmark takes its text from a file generated on first use
// and held by a static object; the writing one uses that file's path to name its own output.
// Opening and closing the unit falls inside the timed loop in both.
constexpr int kLines = 200000;
constexpr int kPerLine = 30;

// The generated input, written once per run of the benchmark program and removed at its end.
struct InputFile {
  std::string path;
  InputFile() {
    path = (std::filesystem::temp_directory_path() /
            ("plov_listio_bench_" + std::to_string(::getpid()) + ".txt")).string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    // A fixed seed gives the same values in every run, so timings stay comparable.
    std::mt19937 gen(42);
    std::uniform_real_distribution<float> dist(-1000.0f, 1000.0f);
    for (int i = 0; i < kLines; ++i) {
      // The 10 values at k = 0, 3, ..., 27 are in fixed notation, the other 20 in exponent form.
      for (int k = 0; k < kPerLine; ++k) std::fprintf(f, k % 3 == 0 ? " %.4f" : " %12.5E", dist(gen));
      std::fputc('\n', f);
    }
    std::fclose(f);
  }
  ~InputFile() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

const std::string& input_file() {
  static InputFile file;
  return file.path;
}

void BM_ListReadReals(benchmark::State& state) {
  const std::string& path = input_file();
  float row[kPerLine];
  double sum = 0;
  for (auto _ : state) {
    plat::open_unit(107, path, plat::input_options());
    for (;;) {
      plat::ListReader r(107);
      r.items(row, kPerLine);
      // The end shows only after a read was tried, so it is tested before the row is used.
      if (r.end() != 0) break;
      sum += row[kPerLine - 1];
    }
    plat::close_unit(107);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kLines * kPerLine);
}
BENCHMARK(BM_ListReadReals)->Unit(benchmark::kMillisecond);

void BM_ListWriteReals(benchmark::State& state) {
  std::string path = input_file() + ".out";
  float row[kPerLine];
  for (int k = 0; k < kPerLine; ++k) row[k] = 1.2345678f * static_cast<float>(k + 1);
  for (auto _ : state) {
    plat::open_unit(108, path, plat::output_options());
    for (int i = 0; i < kLines; ++i) {
      plat::ListWriter w(108);
      w.items(row, kPerLine);
    }
    plat::close_unit(108, true);
  }
  state.SetItemsProcessed(state.iterations() * kLines * kPerLine);
}
BENCHMARK(BM_ListWriteReals)->Unit(benchmark::kMillisecond);

}  // namespace
