// Multi-node wells on a large grid: 1,000 Thiem wells of five nodes (one per layer) on a
// 200 x 200 x 5 confined grid, after one day of the model. One time-step advance (conductances of
// every node), one outer iteration's formulation (well heads and node terms) and one budget, for
// both versions of the package; and one partial-penetration loss of a node screened over a fifth
// of its cell.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "linkage/qlnk_karstel_day.h"
#include "support/allocation_counter.h"
#include "support/bench_folder.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/mnw/gwf2mnw17.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace mw = mnw2_well_data;

// These sizes give 5,000 well nodes in all. The package texts below repeat the layer, row and
// column counts as literals, so a change here has to be made there as well.
constexpr int NLAY = 5, NROW = 200, NCOL = 200, NWELLS = 1000;

void put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen((dir / name).c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// Builds the version-2 model in a folder of its own and leaves the package modules loaded for
// timing. The folder is a member, so it exists before the constructor body writes into it and is
// destroyed only after the destructor body has closed the units.
struct WellGrid {
  bench_support::BenchFolder folder{"plov_mnw_bench"};
  WellGrid() {
    const auto& dir = folder.path;
    std::filesystem::create_directories(dir);
    put(dir, "karstel.nam",
        "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\nMNW2 60 mnw2.txt\n");
    put(dir, "dis.txt",
        "5 200 200 1 4 2\n0 0 0 0 0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 50.0\nCONSTANT 40.0\nCONSTANT 30.0\n"
        "CONSTANT 20.0\nCONSTANT 10.0\nCONSTANT 0.0\n1.0 1 1.0 TR\n");
    std::string bas = "# bench grid\nFREE\n";
    for (int k = 1; k <= NLAY; ++k) bas += "CONSTANT 1\n";
    bas += "-999.0\n";
    for (int k = 1; k <= NLAY; ++k) bas += "CONSTANT 60.0\n";
    put(dir, "bas.txt", bas);
    // After the first line, the header lines carry one entry per layer, five here; the loop then
    // adds three arrays for each layer.
    std::string lpf = "0 -1.0E30 0\n0 0 0 0 0\n0 0 0 0 0\n1.0 1.0 1.0 1.0 1.0\n0 0 0 0 0\n0 0 0 0 0\n";
    for (int k = 1; k <= NLAY; ++k) lpf += "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\n";
    put(dir, "lpf.txt", lpf);
    put(dir, "pcg.txt", "100 30 1\n0.001 1.0 1.0 2 0 0 1.0\n");
    std::string mnw = "# bench wells\n" + std::to_string(NWELLS) + " 0 0\n";
    // Pumping rates gather in a second string while the wells are defined, since the file puts all
    // definitions ahead of the period's list; the two are joined in that order when written.
    std::string period = std::to_string(NWELLS) + "\n";
    for (int w = 0; w < NWELLS; ++w) {
      char id[16];
      std::snprintf(id, sizeof id, "W%04d", w + 1);
      // Wells stand six cells apart, 32 to a row of wells, so no two share a cell. The last one, w
      // = 999, falls at row 3 + 6 * 31 = 189 and column 3 + 6 * 7 = 45, inside the 200 x 200 grid.
      const int i = 3 + 6 * (w / 32), j = 3 + 6 * (w % 32);
      mnw += std::string(id) + " 5\nTHIEM 0 0 0 0\n0.1\n";
      for (int k = 1; k <= NLAY; ++k) mnw += std::to_string(k) + " " + std::to_string(i) + " " + std::to_string(j) + "\n";
      period += std::string(id) + " -10.0\n";
    }
    put(dir, "mnw2.txt", mnw + period);
    // Units and package modules are global to the process, so whatever an earlier model left must
    // go before setup reads the new one.
    plat::close_all_units();
    reset_karstel_modules();
    const auto previous = std::filesystem::current_path();
    // The name file lists bare file names, so the working folder has to be the model's while setup
    // and the step run; it is put back afterwards for the rest of the program.
    std::filesystem::current_path(dir);
    qlnk_karstel_setup();
    qlnk_karstel_step();
    std::filesystem::current_path(previous);
  }
  ~WellGrid() { plat::close_all_units(); }
};

// Builds the model on the first call and hands back the same object later, so repeated runs of a
// case don't pay for setup again. Once an Mnw1Grid has been built, this still returns the object,
// but the shared modules hold the version-1 model.
WellGrid& grid() {
  static std::unique_ptr<WellGrid> g = std::make_unique<WellGrid>();
  return *g;
}

void BM_Mnw2Advance(benchmark::State& state) {
  grid();
  // Read after grid(), so that the allocations of a first setup stay out of the count. The counter
  // reports the total over all passes of the loop, not a figure per call.
  const long before = bench_support::allocation_count();
  for (auto _ : state) {
    MNW2_ADVANCE(2, 1, 0, 1);
    benchmark::DoNotOptimize(mw::NODEVAR.data());
  }
  state.counters["allocations"] = static_cast<double>(bench_support::allocation_count() - before);
  state.counters["nodes"] = NWELLS * NLAY;
}
BENCHMARK(BM_Mnw2Advance)->Unit(benchmark::kMillisecond);

void BM_Mnw2Formulate(benchmark::State& state) {
  grid();
  const long before = bench_support::allocation_count();
  for (auto _ : state) {
    MNW2_FORMULATE(2, 0, 2, 1, 1);
    benchmark::DoNotOptimize(gb::RHSIDE.data());
  }
  state.counters["allocations"] = static_cast<double>(bench_support::allocation_count() - before);
}
BENCHMARK(BM_Mnw2Formulate)->Unit(benchmark::kMillisecond);

void BM_Mnw2Budget(benchmark::State& state) {
  grid();
  gb::ICBCFL = 0;
  const long before = bench_support::allocation_count();
  for (auto _ : state) {
    // Put back before each call, so that every pass starts from the same value whatever the
    // previous one left there.
    karstel_budget_table::NBUDNEXT = 1;
    MNW2_BUDGET(2, 1, 0, 1);
    benchmark::DoNotOptimize(mw::NODEVAR.data());
  }
  state.counters["allocations"] = static_cast<double>(bench_support::allocation_count() - before);
}
BENCHMARK(BM_Mnw2Budget)->Unit(benchmark::kMillisecond);

// The loss of a node screened over 2 m of a 10 m cell (ten Stehfest trials of the line source).
void BM_Mnw2PartialPenetrationLoss(benchmark::State& state) {
  grid();
  // Written straight into the shared array and not restored, so the value is still there for
  // whatever runs next in the process.
  mw::NODEVAR(4, 1) = -10.0;
  for (auto _ : state) {
    double top = 0.0, bot = 0.0;
    int status = 0;
    // The fraction 0.2 of the cell between 50 and 40 gives the 2 m screen.
    benchmark::DoNotOptimize(MNW2_PP_HEADLOSS(1, 50.0, 40.0, 0.2, 0.1, false, 0.0, 50.0, 40.0, false, 0, top, bot, status));
  }
}
BENCHMARK(BM_Mnw2PartialPenetrationLoss)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Version 1 of the package on the same grid: 1,000 wells of five nodes (one per layer, joined by
// MN marks), set up after the version-2 cases since both share the grid's state.
struct Mnw1Grid {
  bench_support::BenchFolder folder{"plov_mnw1_bench"};
  Mnw1Grid() {
    // When only version-1 cases are selected, this call builds the whole version-2 model just for
    // its files. It has to come before the reset below, which clears the state that model leaves
    // in the modules.
    const auto& src = grid().folder.path;
    const auto& dir = folder.path;
    std::filesystem::create_directories(dir);
    for (const char* f : {"bas.txt", "dis.txt", "lpf.txt", "pcg.txt"})
      std::filesystem::copy_file(src / f, dir / f, std::filesystem::copy_options::overwrite_existing);
    put(dir, "karstel.nam",
        "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\nMNW1 60 mnw1.txt\n");
    // Here a row is a node, not a well, hence 5,000 rows. Five nodes at -2.0 add up to the -10.0
    // that a version-2 well pumps.
    std::string mnw = "# bench wells\n" + std::to_string(NWELLS * NLAY) + " 0 1\nSKIN\n" +
                      std::to_string(NWELLS * NLAY) + "\n";
    for (int w = 0; w < NWELLS; ++w) {
      // Same positions as the version-2 wells. A well's five rows are written one after another,
      // and only the first lacks the MN mark, so an unmarked row begins the next well.
      const int i = 3 + 6 * (w / 32), j = 3 + 6 * (w % 32);
      for (int k = 1; k <= NLAY; ++k)
        mnw += std::to_string(k) + " " + std::to_string(i) + " " + std::to_string(j) + " -2.0 -1 0.1 0" +
               (k > 1 ? " MN\n" : "\n");
    }
    put(dir, "mnw1.txt", mnw);
    plat::close_all_units();
    reset_karstel_modules();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    qlnk_karstel_setup();
    qlnk_karstel_step();
    std::filesystem::current_path(previous);
  }
  ~Mnw1Grid() { plat::close_all_units(); }
};

Mnw1Grid& mnw1_grid() {
  static std::unique_ptr<Mnw1Grid> g = std::make_unique<Mnw1Grid>();
  return *g;
}

void BM_Mnw1Advance(benchmark::State& state) {
  mnw1_grid();
  const long before = bench_support::allocation_count();
  for (auto _ : state) {
    GWF2MNW17AD(0, 11, 0, 0, 1);
    benchmark::DoNotOptimize(mnw1_well_data::WELLNODE.data());
  }
  state.counters["allocations"] = static_cast<double>(bench_support::allocation_count() - before);
  // Taken from the package rather than from the constants, so it shows how many nodes were really
  // read.
  state.counters["nodes"] = mnw1_well_data::nwell2;
}
BENCHMARK(BM_Mnw1Advance)->Unit(benchmark::kMillisecond);

void BM_Mnw1Formulate(benchmark::State& state) {
  mnw1_grid();
  const long before = bench_support::allocation_count();
  for (auto _ : state) {
    GWF2MNW17FORM(2, 0, 11, 0, 0, 1);
    benchmark::DoNotOptimize(gb::RHSIDE.data());
  }
  state.counters["allocations"] = static_cast<double>(bench_support::allocation_count() - before);
}
BENCHMARK(BM_Mnw1Formulate)->Unit(benchmark::kMillisecond);

void BM_Mnw1Budget(benchmark::State& state) {
  mnw1_grid();
  gb::ICBCFL = 0;
  const long before = bench_support::allocation_count();
  for (auto _ : state) {
    karstel_budget_table::NBUDNEXT = 1;
    GWF2MNW17BUDGET(2, 1, 1, 1);
    benchmark::DoNotOptimize(mnw1_well_data::WELLNODE.data());
  }
  state.counters["allocations"] = static_cast<double>(bench_support::allocation_count() - before);
}
BENCHMARK(BM_Mnw1Budget)->Unit(benchmark::kMillisecond);

}  // namespace
