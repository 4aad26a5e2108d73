// The boundary packages on a large grid: one outer iteration's formulate of the well, drain,
// river, evapotranspiration, general-head and recharge packages on a 500 x 500 x 3 grid with
// 10,000 rows of each list package and the recharge and ET arrays; one time step's budgets of
// the same packages without cell-by-cell files; and one routing pass of a stream network of N
// segments (two reaches each, every tenth segment a diversion, the others fed by a tributary),
// whose time grows linearly with N.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2evt7.h"
#include "karstel/boundary/gwf2ghb7.h"
#include "karstel/boundary/gwf2rch7.h"
#include "karstel/boundary/gwf2riv7.h"
#include "karstel/boundary/gwf2str7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_packages.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;

void put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen((dir / name).c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// A fresh folder with the grid's name file, basic and discretisation files; the caller adds the
// packages' lines and files, then runs the set-up in it.
std::filesystem::path model_folder(const std::string& tag, int nlay, int nrow, int ncol, const std::string& packages) {
  const auto dir = std::filesystem::temp_directory_path() / ("plov_boundary_bench_" + std::to_string(::getpid()) + tag);
  std::filesystem::create_directories(dir);
  std::string nam = "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\n" + packages;
  // A solver, once the system builds one, without outer iterations.
  if (package_built(karstel_unit_table::Slot::SIP)) {
    nam += "SIP 97 sip.txt\n";
    put(dir, "sip.txt", "0 5\n1.0 0.001 0 0.001 1\n");
  }
  put(dir, "karstel.nam", nam);
  std::string bas = "# bench grid\nFREE\n";
  for (int k = 0; k < nlay; ++k) bas += "CONSTANT 1\n";
  bas += "-999.0\n";
  for (int k = 0; k < nlay; ++k) bas += "CONSTANT 25.0\n";
  put(dir, "bas.txt", bas);
  std::string dis = std::to_string(nlay) + " " + std::to_string(nrow) + " " + std::to_string(ncol) + " 1 4 2\n";
  for (int k = 0; k < nlay; ++k) dis += "0 ";
  dis += "\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 30.0\n";
  for (int k = 1; k <= nlay; ++k) dis += "CONSTANT " + std::to_string(30.0 - 10.0 * k) + "\n";
  dis += "1.0 1 1.0 TR\n";
  put(dir, "dis.txt", dis);
  return dir;
}

// Enters DIR, sets the model up and leaves the folder again.
void set_up(const std::filesystem::path& dir) {
  plat::close_all_units();
  reset_karstel_modules();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  qlnk_karstel_setup();
  std::filesystem::current_path(previous);
}

constexpr int NLAY = 3, NROW = 500, NCOL = 500, NLIST = 10000;

// 10,000 rows of a list package on random cells, with the package's values.
std::string list_file(int seed, const char* values) {
  std::mt19937 gen(static_cast<unsigned>(seed));
  std::uniform_int_distribution<int> lay(1, NLAY), row(1, NROW), col(1, NCOL);
  std::string s = std::to_string(NLIST) + " 0\n" + std::to_string(NLIST) + "\n";
  for (int n = 0; n < NLIST; ++n)
    s += std::to_string(lay(gen)) + " " + std::to_string(row(gen)) + " " + std::to_string(col(gen)) + " " + values + "\n";
  return s;
}

struct LargeGrid {
  std::filesystem::path dir;
  LargeGrid() {
    dir = model_folder("_grid", NLAY, NROW, NCOL,
                       "WEL 21 wel.txt\nDRN 22 drn.txt\nRIV 23 riv.txt\nEVT 24 evt.txt\nGHB 25 ghb.txt\nRCH 26 rch.txt\n");
    put(dir, "wel.txt", list_file(1, "-50.0"));
    put(dir, "drn.txt", list_file(2, "20.5 2.0"));
    put(dir, "riv.txt", list_file(3, "29.0 3.0 -5.0"));
    put(dir, "ghb.txt", list_file(4, "20.0 1.5"));
    put(dir, "evt.txt", "1 0\n0 0 0\nCONSTANT 28.0\nCONSTANT 0.001\nCONSTANT 5.0\n");
    put(dir, "rch.txt", "3 0\n0\nCONSTANT 0.0005\n");
    set_up(dir);
    GWF2WEL7RP(21, 1);
    GWF2DRN7RP(22, 1);
    GWF2RIV7RP(23, 1);
    GWF2EVT7RPSS(24, 1);
    GWF2GHB7RP(25, 1);
    GWF2RCH7RPLL(26, 1);
    // A smooth head surface from 18 to 31 m across the grid, crossing every package's levels
    // (ET surface and extinction depth, drain and river levels) in broad regions.
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          gb::HNEW(j, i, k) = 24.5 + 6.5 * std::sin(2.0 * M_PI * j / 250.0) * std::cos(2.0 * M_PI * i / 250.0);
  }
  ~LargeGrid() {
    plat::close_all_units();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_FormulateAllPackages(benchmark::State& state) {
  LargeGrid grid;
  for (auto _ : state) {
    GWF2WEL7FORMULATE(0, 1);
    GWF2DRN7FORMULATE(1);
    GWF2RIV7FORMULATE(1);
    GWF2EVT7FORMULATE(1);
    GWF2GHB7FORMULATE(1);
    GWF2RCH7FORMULATE(1);
    benchmark::DoNotOptimize(gb::RHSIDE.data());
  }
}
BENCHMARK(BM_FormulateAllPackages)->Unit(benchmark::kMicrosecond);

// Each package's formulate alone: 0 WEL, 1 DRN, 2 RIV, 3 EVT, 4 GHB, 5 RCH.
void BM_FormulateOnePackage(benchmark::State& state) {
  LargeGrid grid;
  const int p = static_cast<int>(state.range(0));
  for (auto _ : state) {
    switch (p) {
      case 0: GWF2WEL7FORMULATE(0, 1); break;
      case 1: GWF2DRN7FORMULATE(1); break;
      case 2: GWF2RIV7FORMULATE(1); break;
      case 3: GWF2EVT7FORMULATE(1); break;
      case 4: GWF2GHB7FORMULATE(1); break;
      default: GWF2RCH7FORMULATE(1); break;
    }
    benchmark::DoNotOptimize(gb::RHSIDE.data());
  }
}
BENCHMARK(BM_FormulateOnePackage)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_BudgetsWithoutCellByCellFiles(benchmark::State& state) {
  LargeGrid grid;
  gb::ICBCFL = 0;
  gb::DELT = 1.0f;
  for (auto _ : state) {
    karstel_budget_table::NBUDNEXT = 1;
    GWF2WEL7BUDGET(1, 1, 0, 1);
    GWF2DRN7BUDGET(1, 1, 1);
    GWF2RIV7BUDGET(1, 1, 1);
    GWF2EVT7BUDGET(1, 1, 1);
    GWF2GHB7BUDGET(1, 1, 1);
    GWF2RCH7BUDGET(1, 1, 1);
    benchmark::DoNotOptimize(gb::BUFF.data());
  }
}
BENCHMARK(BM_BudgetsWithoutCellByCellFiles)->Unit(benchmark::kMillisecond);

// A network of NSEG segments of two reaches on a 100 x 100 layer.
void BM_StreamRouting(benchmark::State& state) {
  const int nseg = static_cast<int>(state.range(0));
  const auto dir = model_folder("_str" + std::to_string(nseg), 1, 100, 100, "STR 27 str.txt\n");
  std::string s;
  char b[160];
  std::snprintf(b, sizeof b, "%10d%10d%10d%10d%10d%10.4f%10d%10d\n", 2 * nseg, nseg, 1, 1, 0, 0.0, 0, 0);
  s += b;
  std::snprintf(b, sizeof b, "%10d%10d%10d\n", 2 * nseg, 1, 0);
  s += b;
  for (int g = 1; g <= nseg; ++g)
    for (int r = 1; r <= 2; ++r) {
      const int cell = (2 * (g - 1) + r - 1) % 10000;
      // First reaches: segment 1 takes 100, diversions ask 2, the others add their tributary.
      const float flow = r == 1 ? (g == 1 ? 100.0f : g % 10 == 0 ? 2.0f : -1.0f) : 0.0f;
      std::snprintf(b, sizeof b, "%5d%5d%5d%5d%5d%15.4f%10.4f%10.4f%10.4f%10.4f\n", 1, cell / 100 + 1, cell % 100 + 1, g, r,
                    flow, 29.0, 0.01, 27.0, 28.0);
      s += b;
    }
  for (int g = 1; g <= nseg; ++g) s += g > 1 && g % 10 != 0 ? (std::snprintf(b, sizeof b, "%5d\n", g - 1), b) : "    0\n";
  for (int g = 1; g <= nseg; ++g) s += g % 10 == 0 ? (std::snprintf(b, sizeof b, "%10d\n", g - 1), b) : "         0\n";
  put(dir, "str.txt", s);
  set_up(dir);
  GWF2STR7RP(27, 1);
  for (auto _ : state) {
    str_route();
    benchmark::DoNotOptimize(karstel_boundary_lists::strnet.REACHVAL.data());
  }
  state.SetComplexityN(nseg);
  plat::close_all_units();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StreamRouting)->Arg(1250)->Arg(5000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
