// The lake package on a large grid: 50 lakes of 18 x 18 cells in the top layer of a 500 x 500 x 3
// grid (about 20,000 lake-aquifer interfaces), their beds over an aquifer whose heads stand
// partly above and partly below the lakebeds. One outer iteration's stage solution (Newton
// iterations and the seepage sweeps that enter the flow equations) and one time step's lake
// budget; neither allocates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_packages.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/lak/gwf2lak7.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;

constexpr int NLAY = 3, NROW = 500, NCOL = 500, SIDE = 18;

void put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen((dir / name).c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// Lake number of a cell of the top layer: ten columns by five rows of square lakes.
int lake_at(int j, int i) {
  const int bj = (j - 1) / 50, bi = (i - 1) / 100;
  const int oj = (j - 1) % 50, oi = (i - 1) % 100;
  if (bi >= 5 || oj < 16 || oj >= 16 + SIDE || oi < 41 || oi >= 41 + SIDE) return 0;
  return bi * 10 + bj + 1;
}

struct LakeGrid {
  std::filesystem::path dir;
  LakeGrid() {
    dir = std::filesystem::temp_directory_path() / ("plov_lak_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string nam = "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nLAK 13 lak.txt\n";
    nam += "SIP 97 sip.txt\n";
    put(dir, "sip.txt", "0 5\n1.0 0.001 0 0.001 1\n");
    put(dir, "karstel.nam", nam);
    // Lake cells are inactive; every other cell is active.
    std::string ib;
    for (int i = 1; i <= NROW; ++i) {
      for (int j = 1; j <= NCOL; ++j) ib += lake_at(j, i) > 0 ? "0 " : "1 ";
      ib += "\n";
    }
    put(dir, "bas.txt", "# bench grid\nFREE\nINTERNAL 1 (FREE) 0\n" + ib + "CONSTANT 1\nCONSTANT 1\n-999.0\nCONSTANT 25.0\nCONSTANT 25.0\nCONSTANT 25.0\n");
    put(dir, "dis.txt",
        "3 500 500 1 4 2\n0 0 0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 30.0\nCONSTANT 20.0\nCONSTANT 10.0\nCONSTANT 0.0\n"
        "1.0 1 1.0 TR\n");
    put(dir, "lpf.txt",
        "0 -1.0E30 0\n0 0 0\n0 0 0\n1.0 1.0 1.0\n0 0 0\n0 0 0\n"
        "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 1.0E-5\nCONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 1.0E-5\n"
        "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 1.0E-5\n");
    std::string lak = "# bench lakes\n50 0\n1.0\n";
    for (int L = 1; L <= 50; ++L) lak += "25.5\n";
    lak += "1 0 1\nINTERNAL 1 (FREE) 0\n";
    for (int i = 1; i <= NROW; ++i) {
      for (int j = 1; j <= NCOL; ++j) lak += std::to_string(lake_at(j, i)) + " ";
      lak += "\n";
    }
    lak += "CONSTANT 0\nCONSTANT 0\nCONSTANT 0.001\nCONSTANT 0.001\nCONSTANT 0.001\n0\n";
    for (int L = 1; L <= 50; ++L) lak += "0.002 0.003 50.0 10.0\n";
    put(dir, "lak.txt", lak);
    plat::close_all_units();
    reset_karstel_modules();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    qlnk_karstel_setup();
    GWF2LAK7RP(13, 0, 0, 11, 0, 0, 0, 0, 1, 0, 0, 1);
    std::filesystem::current_path(previous);
    gb::DELT = 1.0f;
    gb::ICBCFL = 0;
    GWF2LAK7AD(1, 1, 0, 1);
    // Heads from 22 to 27 m across the grid: below the lakebeds (20 m) nowhere, above and below
    // the lake stages in broad regions.
    for (int k = 2; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          gb::HNEW(j, i, k) = 24.5 + 2.5 * std::sin(2.0 * M_PI * j / 250.0) * std::cos(2.0 * M_PI * i / 250.0);
    GWF2LAK7FORM(1, 1, 1, 0, 0, 1);
  }
  ~LakeGrid() {
    plat::close_all_units();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_LakeStageSolution(benchmark::State& state) {
  LakeGrid grid;
  for (auto _ : state) {
    GWF2LAK7FORM(2, 1, 1, 0, 0, 1);
    benchmark::DoNotOptimize(gb::RHSIDE.data());
  }
  state.counters["interfaces"] = lk::NLKIFACE;
}
BENCHMARK(BM_LakeStageSolution)->Unit(benchmark::kMillisecond);

void BM_LakeBudget(benchmark::State& state) {
  LakeGrid grid;
  for (auto _ : state) {
    karstel_budget_table::NBUDNEXT = 1;
    GWF2LAK7BUDGET(1, 1, 0, 0, 0, 0, 0, 1);
    benchmark::DoNotOptimize(gb::BUFF.data());
  }
  state.counters["interfaces"] = lk::NLKIFACE;
}
BENCHMARK(BM_LakeBudget)->Unit(benchmark::kMillisecond);

}  // namespace
