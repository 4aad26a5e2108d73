// KARSTEL array input and head output on a large layer: a 1000 x 1000 layer of reals read
// under an INTERNAL (FREE) array-control record, and the binary head-save record of such a
// layer (44-byte header and one million 4-byte reals).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/units.h"

namespace {

constexpr int kCols = 1000;
constexpr int kRows = 1000;
constexpr int kListUnit = 7;
constexpr int kInUnit = 12;
constexpr int kSaveUnit = 30;

std::filesystem::path bench_dir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("plov_karstel_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// The generated array file, written once per run of the benchmark program and removed at its end.
struct ArrayFile {
  std::string path;
  ArrayFile() {
    path = (bench_dir() / "layer.txt").string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("INTERNAL 1.0 (FREE) -1\n", f);
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> dist(-50.0f, 250.0f);
    for (int i = 0; i < kRows; ++i) {
      for (int j = 0; j < kCols; ++j) std::fprintf(f, j % 10 == 9 ? " %.4f\n" : " %.4f", dist(gen));
    }
    std::fclose(f);
  }
  ~ArrayFile() {
    std::error_code ec;
    std::filesystem::remove_all(bench_dir(), ec);
  }
};

const std::string& array_file() {
  static ArrayFile file;
  return file.path;
}

// The listing file that the reader writes its caption to.
void open_listing() {
  if (!plat::unit_is_open(kListUnit))
    plat::open_unit(kListUnit, (bench_dir() / "bench.lst").string(), plat::output_options());
  karstel_grid_block::ILISTUNIT = kListUnit;
}

void BM_ReadFreeFormatLayer(benchmark::State& state) {
  const std::string& path = array_file();
  open_listing();
  std::vector<float> layer(static_cast<std::size_t>(kCols) * kRows);
  for (auto _ : state) {
    plat::open_unit(kInUnit, path, plat::input_options());
    UREAD2DREAL(layer, "            INITIAL HEAD", kRows, kCols, 1, kInUnit, kListUnit);
    plat::close_unit(kInUnit);
    benchmark::DoNotOptimize(layer.data());
  }
  state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_ReadFreeFormatLayer)->Unit(benchmark::kMillisecond);

void BM_SaveHeadLayerBinary(benchmark::State& state) {
  std::vector<float> layer(static_cast<std::size_t>(kCols) * kRows);
  for (std::size_t v = 0; v < layer.size(); ++v) layer[v] = 100.0f + 0.001f * static_cast<float>(v % 1000);
  const std::string path = (bench_dir() / "heads.bin").string();
  plat::open_unit(kSaveUnit, path, plat::output_options(plat::Form::Binary));
  int step = 0;
  for (auto _ : state) {
    ++step;
    USAVE2DBIN(layer, "            HEAD", step, 1, static_cast<float>(step), static_cast<float>(step), kCols,
               kRows, 1, kSaveUnit);
    // Start the file again every 64 records so that its size stays bounded.
    if (step % 64 == 0) {
      plat::close_unit(kSaveUnit);
      plat::open_unit(kSaveUnit, path, plat::output_options(plat::Form::Binary));
    }
  }
  plat::close_unit(kSaveUnit);
  state.SetBytesProcessed(state.iterations() * (44 + 4LL * kCols * kRows));
}
BENCHMARK(BM_SaveHeadLayerBinary)->Unit(benchmark::kMillisecond);

}  // namespace
