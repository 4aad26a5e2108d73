// The flow packages' per-iteration and per-step work on a 100 x 100 x 3 grid whose upper two
// layers are convertible (and wettable where the package allows it), with fixed heads in the
// first column: one formulate (conductances, rewetting pass, storage, vertical flow correction)
// and one time step's budget terms without a cell-by-cell file, for the layer-property and
// block-centred packages; the saturation update with the formulate, and the budget terms, of the
// upstream-weighting package.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "platform/units.h"
#include "support/bench_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace zb = zkr_solver_block;

// Times the flow packages on a small model that goes through the normal input path. set_up writes
// the input files as text, runs the model set-up on them and advances to the first time step; the
// benchmarks then repeat the package calls on the module arrays left behind, with no solver run
// between iterations. Budget benchmarks need conductances or saturations in place first, from an
// untimed formulate or from set_up itself. The grid size is also spelled out in the text of
// dis.txt, so these constants and that text must change together.
constexpr int kCols = 100, kRows = 100, kLays = 3;

// Selects the flow package file and the solver that goes with it: Upw runs with ZKR, the other two
// with PCG.
enum class Package { Lpf, Bcf, Upw };

// The temporary stream closes at the end of the statement, so the file is complete before the
// set-up reads it.
void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// One layer of integers or reals given cell by cell.
template <class F>
std::string internal_layer(const char* control, F value) {
  std::string s = std::string(control) + "\n";
  for (int i = 1; i <= kRows; ++i) {
    // VALUE receives the column first and then the row, and must return a std::string for the
    // concatenation to compile. Each grid row becomes one text line.
    for (int j = 1; j <= kCols; ++j) s += value(j, i) + (j == kCols ? "\n" : " ");
  }
  return s;
}

// Writes the model of a package into a fresh folder, makes it current and runs the set-up.
void set_up(Package package) {
  static bench_support::BenchFolder base("plov_flow_bench");
  // The benchmark library may call a benchmark function several times while it settles the
  // iteration count; the counter gives each call its own folder 0, 1, 2 and so on.
  static int serial = 0;
  const auto dir = base.path / std::to_string(serial++);
  std::filesystem::create_directories(dir);
  // Units left open by the previous set-up are closed first, since the same unit numbers are used
  // again. The folder is then made current because the name file lists its files by relative
  // names.
  plat::close_all_units();
  std::filesystem::current_path(dir);
  reset_karstel_modules();

  write(dir / "dis.txt", "3 100 100 1 4 2\n0 0 0\nCONSTANT 100.0\nCONSTANT 100.0\nCONSTANT 30.0\nCONSTANT 20.0\n"
                         "CONSTANT 10.0\nCONSTANT 0.0\n1.0 1 1.0 TR\n");
  const std::string ibound =
      internal_layer("INTERNAL 1 (FREE) -1", [](int j, int) { return std::string(j == 1 ? "-1" : "1"); });
  // Heads between 21 and 29 in the top layer (partly saturated), 24 to 26 below.
  const std::string heads = internal_layer("INTERNAL 1.0 (FREE) -1", [](int j, int i) {
    // The remainder runs from 0 to 16, giving heads from 21 to 29 in steps of 0.5. At column 1,
    // row 1 it is 20 % 17 = 3, so the head is 25 + 4 * (3 - 8) / 8 = 22.5. The same text serves
    // all three layers: the heads lie within the top layer (20 to 30) and above the tops of the
    // lower two.
    return std::to_string(25.0 + 4.0 * ((j * 7 + i * 13) % 17 - 8) / 8.0);
  });
  write(dir / "bas.txt", "FREE\n" + ibound + ibound + ibound + "-999.0\n" + heads + heads + heads);
  std::string nam = "LIST 7 flow.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\n";
  if (package == Package::Upw) {
    nam += "ZKR 12 zkr.txt\n";
    write(dir / "zkr.txt", "1.0E-6 1.0E-3 40 1.0E-4 1 0 0 SIMPLE\n");
  } else {
    nam += "PCG 12 pcg.txt\n";
    write(dir / "pcg.txt", "50 30 1\n1.0E-6 1.0E-3 1.0 1 0 0 1.0\n");
  }
  // Added to the blocks of the upper two layers only, and only for Lpf and Bcf. Input is read in
  // sequence, so a line too many or too few in a block would shift everything after it.
  const std::string wetdry = "CONSTANT 1.0\n";
  if (package == Package::Lpf) {
    nam += "LPF 11 lpf.txt\n";
    write(dir / "lpf.txt", "0 -1.0E30 0\n1 1 0\n0 1 2\n1.0 1.0 1.0\n0 0 0\n1 1 0\n1.0 1 0\n"
                           "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 0.2\n" + wetdry +
                           "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 1.0E-5\nCONSTANT 0.15\n" + wetdry +
                           "CONSTANT 2.0\nCONSTANT 0.2\nCONSTANT 1.0E-5\n");
  } else if (package == Package::Bcf) {
    nam += "BCF6 11 bcf.txt\n";
    write(dir / "bcf.txt", "0 -1.0E30 1 1.0 1 0\n3 23 0\nCONSTANT 1.0\n"
                           "CONSTANT 1.0E-4\nCONSTANT 10.0\nCONSTANT 0.1\nCONSTANT 0.2\n" + wetdry +
                           "CONSTANT 1.0E-4\nCONSTANT 5.0\nCONSTANT 0.05\nCONSTANT 0.15\n" + wetdry +
                           "CONSTANT 1.0E-4\nCONSTANT 20.0\n");
  } else {
    nam += "UPW 11 upw.txt\n";
    write(dir / "upw.txt", "0 -1.0E30 0 1\n1 1 0\n0 1 2\n1.0 1.0 1.0\n0 0 0\n0 0 0\n"
                           "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 0.2\n"
                           "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 1.0E-5\nCONSTANT 0.15\n"
                           "CONSTANT 2.0\nCONSTANT 0.2\nCONSTANT 1.0E-5\n");
  }
  // Written last, once the solver and flow package lines have been appended, and before the set-up
  // that reads it.
  write(dir / "karstel.nam", nam);
  qlnk_karstel_setup();
  GWF2BAS7PERIODSTART(1, 1);
  GWF2BAS7ADVANCE(1, 1, 1);
  if (package == Package::Upw) {
    // Upw needs its saturations before anything else is computed; BM_UpwStepBudgets relies on
    // these calls, as it runs no formulate of its own.
    GWF2UPW1SATUPD(1, 1);
    GWF2UPW1AD(1);
  }
  // Set after the other calls so that none of them can replace it; it keeps the budget calls from
  // writing cell-by-cell output.
  gb::ICBCFL = 0;
}

void BM_LpfFormulate(benchmark::State& state) {
  set_up(Package::Lpf);
  for (auto _ : state) GWF2LPF7FORMULATE(1, 1, 1, 1);
  benchmark::DoNotOptimize(gb::RHSIDE.data());
}
BENCHMARK(BM_LpfFormulate)->Unit(benchmark::kMicrosecond);

void BM_LpfStepBudgets(benchmark::State& state) {
  set_up(Package::Lpf);
  // Runs once outside the timing so that the budget terms find the conductances of this step.
  GWF2LPF7FORMULATE(1, 1, 1, 1);
  for (auto _ : state) {
    // Starts the budget table again at its first entry, so that every iteration fills the same
    // entries instead of moving further along the table.
    karstel_budget_table::NBUDNEXT = 1;
    GWF2LPF7BUDGETSTOR(1, 1, 1);
    GWF2LPF7BUDGETCH(1, 1, 1);
    // One call for each of the three flow directions, over the full range of columns, rows and
    // layers.
    for (int f = 1; f <= 3; ++f) GWF2LPF7BUDGETFLOW(1, 1, f, 0, 1, kCols, 1, kRows, 1, kLays, 1);
  }
  benchmark::DoNotOptimize(gb::BUFF.data());
}
BENCHMARK(BM_LpfStepBudgets)->Unit(benchmark::kMicrosecond);

void BM_BcfFormulate(benchmark::State& state) {
  set_up(Package::Bcf);
  for (auto _ : state) GWF2BCF7FORMULATE(1, 1, 1, 1);
  benchmark::DoNotOptimize(gb::RHSIDE.data());
}
BENCHMARK(BM_BcfFormulate)->Unit(benchmark::kMicrosecond);

void BM_BcfStepBudgets(benchmark::State& state) {
  set_up(Package::Bcf);
  GWF2BCF7FORMULATE(1, 1, 1, 1);
  for (auto _ : state) {
    karstel_budget_table::NBUDNEXT = 1;
    GWF2BCF7BUDGETSTOR(1, 1, 1);
    GWF2BCF7BUDGETCH(1, 1, 1);
    for (int f = 1; f <= 3; ++f) GWF2BCF7BUDGETFLOW(1, 1, f, 0, 1, kCols, 1, kRows, 1, kLays, 1);
  }
  benchmark::DoNotOptimize(gb::BUFF.data());
}
BENCHMARK(BM_BcfStepBudgets)->Unit(benchmark::kMicrosecond);

void BM_UpwSaturationUpdateAndFormulate(benchmark::State& state) {
  set_up(Package::Upw);
  for (auto _ : state) {
    // The saturations are refreshed before the formulate that uses them, so the result covers both
    // calls.
    GWF2UPW1SATUPD(2, 1);
    GWF2UPW1FORMULATE(1, 1, 1, 1);
  }
  // Here the solver's matrix is the result kept alive, where the Lpf and Bcf benchmarks use the
  // right-hand side.
  benchmark::DoNotOptimize(zb::AMAT.data());
}
BENCHMARK(BM_UpwSaturationUpdateAndFormulate)->Unit(benchmark::kMicrosecond);

void BM_UpwStepBudgets(benchmark::State& state) {
  set_up(Package::Upw);
  for (auto _ : state) {
    karstel_budget_table::NBUDNEXT = 1;
    GWF2UPW1BUDGETSTOR(1, 1, 1);
    GWF2UPW1BUDGETCH(1, 1, 1);
    for (int f = 1; f <= 3; ++f) GWF2UPW1BUDGETFLOW(1, 1, f, 0, 1, kCols, 1, kRows, 1, kLays, 1);
  }
  benchmark::DoNotOptimize(gb::BUFF.data());
}
BENCHMARK(BM_UpwStepBudgets)->Unit(benchmark::kMicrosecond);

}  // namespace
