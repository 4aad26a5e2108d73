// The hydrogeologic-unit flow package's per-iteration and per-step work on a 100 x 100 x 3 grid
// with 10 units crossing the layers, 50 parameters and a convertible upper layer, with fixed
// heads in the first column: one formulate (the cell properties from the units, storage with the
// specific yield of the units, vertical flow correction) and one time step's budget terms
// without a cell-by-cell file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/huf/gwf2huf7.h"
#include "platform/units.h"
#include "support/bench_folder.h"

namespace {

namespace gb = karstel_grid_block;

constexpr int kCols = 100, kRows = 100, kLays = 3, kUnits = 10;

void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

template <class F>
std::string internal_layer(const char* control, F value) {
  std::string s = std::string(control) + "\n";
  for (int i = 1; i <= kRows; ++i)
    for (int j = 1; j <= kCols; ++j) s += value(j, i) + (j == kCols ? "\n" : " ");
  return s;
}

void set_up() {
  static bench_support::BenchFolder base("plov_huf_bench");
  static int serial = 0;
  const auto dir = base.path / std::to_string(serial++);
  std::filesystem::create_directories(dir);
  plat::close_all_units();
  std::filesystem::current_path(dir);
  reset_karstel_modules();
  write(dir / "dis.txt", "3 100 100 1 4 2\n0 0 0\nCONSTANT 100.0\nCONSTANT 100.0\nCONSTANT 30.0\nCONSTANT 20.0\n"
                         "CONSTANT 10.0\nCONSTANT 0.0\n1.0 1 1.0 TR\n");
  const std::string ibound =
      internal_layer("INTERNAL 1 (FREE) -1", [](int j, int) { return std::string(j == 1 ? "-1" : "1"); });
  const std::string heads = internal_layer("INTERNAL 1.0 (FREE) -1", [](int j, int i) {
    return std::to_string(25.0 + 4.0 * ((j * 7 + i * 13) % 17 - 8) / 8.0);
  });
  write(dir / "bas.txt", "FREE\n" + ibound + ibound + ibound + "-999.0\n" + heads + heads + heads);
  write(dir / "pcg.txt", "50 30 1\n1.0E-6 1.0E-3 1.0 1 0 0 1.0\n");
  // Ten units of 3 m from the top down, their boundaries tilted across the columns so that
  // they cross the layer boundaries; the last reaches the base.
  std::string huf = "0 -1.0E30 10 50 0 0\n1 0 0\n0 0 0\n";
  for (int u = 1; u <= kUnits; ++u) {
    huf += "U" + std::to_string(u) + "\n";
    huf += internal_layer("INTERNAL 1.0 (FREE) -1", [u](int j, int) {
      return std::to_string(u == 1 ? 30.0 : 30.0 - 3.0 * (u - 1) + 0.02 * j);
    });
    huf += internal_layer("INTERNAL 1.0 (FREE) -1", [u](int j, int) {
      const double top = u == 1 ? 30.0 : 30.0 - 3.0 * (u - 1) + 0.02 * j;
      const double bot = u == kUnits ? 0.0 : 30.0 - 3.0 * u + 0.02 * j;
      return std::to_string(top - bot);
    });
  }
  huf += "ALL 0.0 0.0\n";
  const char* types[5] = {"HK", "HANI", "VK", "SS", "SY"};
  const double values[5] = {10.0, 0.8, 1.0, 1.0e-5, 0.15};
  for (int t = 0; t < 5; ++t)
    for (int u = 1; u <= kUnits; ++u)
      huf += std::string(types[t]) + "_" + std::to_string(u) + " " + types[t] + " " +
             std::to_string(values[t] * (1.0 + 0.05 * u)) + " 1\nU" + std::to_string(u) + " NONE ALL\n";
  write(dir / "huf.txt", huf);
  write(dir / "karstel.nam", "LIST 7 huf.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nPCG 12 pcg.txt\nHUF2 11 huf.txt\n");
  qlnk_karstel_setup();
  GWF2BAS7PERIODSTART(1, 1);
  GWF2BAS7ADVANCE(1, 1, 1);
  gb::ICBCFL = 0;
}

void BM_HufFormulate(benchmark::State& state) {
  set_up();
  for (auto _ : state) GWF2HUF7FORM(1, 1, 1, 0, 1);
  benchmark::DoNotOptimize(gb::RHSIDE.data());
}
BENCHMARK(BM_HufFormulate)->Unit(benchmark::kMillisecond);

void BM_HufStepBudgets(benchmark::State& state) {
  set_up();
  GWF2HUF7FORM(1, 1, 1, 0, 1);
  for (auto _ : state) {
    karstel_budget_table::NBUDNEXT = 1;
    GWF2HUF7BUDSTOR(1, 1, 1);
    GWF2HUF7BUDCHD(1, 1, 0, 1);
    for (int f = 1; f <= 3; ++f) GWF2HUF7BUDFACE(1, 1, f, 0, 1, kCols, 1, kRows, 1, kLays, 0, 1);
  }
  benchmark::DoNotOptimize(gb::BUFF.data());
}
BENCHMARK(BM_HufStepBudgets)->Unit(benchmark::kMillisecond);

}  // namespace
