// The linkage's daily output writer on a 500 x 500 x 3 grid on 31 December, when the monthly and
// the yearly blocks are both due: the day's terms and grid additions, the balance lines, and the
// head grids and the ten flux grids of both periods written (every package listed); with KV4N
// also the nitrate and phosphorus lines, the concentration grids and the seven load grids of both
// periods. And an ordinary day, when only the sums grow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/karstel_unit_table.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_output_files.h"
#include "linkage/qlnk_output_module.h"
#include "platform/units.h"
#include "support/bench_folder.h"

namespace {

namespace gb = karstel_grid_block;
// The three sizes make 750,000 cells. Unqualified, these names are the constants here; the gb::
// names are the program's own grid sizes, which set_up fills from them.
constexpr int NCOL = 500, NROW = 500, NLAY = 3;

// The folder is constructed on the first call and shared by the three benchmarks. It is destroyed
// only at program exit, so it outlives each run.
bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f("plov_qlnk_out_bench");
  return f;
}

// Builds the whole state afresh, so no benchmark depends on what ran before it. Units left open
// are closed first, then the modules are reset, and only then are the grids allocated and filled.
void set_up(bool kv4n) {
  std::filesystem::create_directories(folder().path);
  std::filesystem::current_path(folder().path);
  plat::close_all_units();
  reset_karstel_modules();
  qlnk_module::reset_qlnk_output_module();
  gb::NCOL = NCOL;
  gb::NROW = NROW;
  gb::NLAY = NLAY;
  gb::IBOUND.allocate(1, NCOL, 1, NROW, 1, NLAY, 1);
  gb::HNEW.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0);
  gb::DELR.allocate(1, NCOL, 100.0f);
  gb::DELC.allocate(1, NROW, 100.0f);
  gb::BOTELEV.allocate(1, NCOL, 1, NROW, 0, NLAY, 0.0f);
  gb::LBOTIDX.allocate(1, NLAY, 0);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  // Starts at 0 because BOTELEV has one level more than there are layers: level 0 is the top of
  // layer 1. The heads and LBOTIDX exist only from layer 1 on.
  for (int k = 0; k <= NLAY; ++k) {
    if (k >= 1) gb::LBOTIDX(k) = k;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        // Levels 0 to 3 lie at 100, 80, 60 and 40. The heads drawn below fall from 85 to 95 in
        // layer 1, 65 to 75 in layer 2 and 45 to 55 in layer 3, thus between the bottom and top of
        // their layer.
        gb::BOTELEV(j, i, k) = 100.0f - 20.0f * static_cast<float>(k);
        if (k >= 1) gb::HNEW(j, i, k) = 85.0 - 20.0 * (k - 1) + 10.0 * u(rng);
      }
  }
  karstel_unit_table::IUNIT.allocate(1, karstel_unit_table::NIUNIT, 0);
  using karstel_unit_table::Slot;
  // The listed packages get units 50 (WEL) to 57 (MNW2); the other slots keep 0.
  int unit = 50;
  for (Slot s : {Slot::WEL, Slot::DRN, Slot::RIV, Slot::EVT, Slot::RCH, Slot::RES, Slot::LPF, Slot::MNW2})
    karstel_unit_table::IUNIT(karstel_unit_table::slot_number(s)) = unit++;
  lpf_property_block::LAYTYP.allocate(1, NLAY, 1);
  for (int k = 1; k <= NLAY; ++k) lpf_property_block::LAYTYP(k) = k;
  lpf_property_block::SECONDARY_STORAGE.allocate(1, NCOL, 1, NROW, 1, NLAY, 1000.0f);
  object_counts_module::tot_area = 250000.0f;
  auto& q = qlnk_module::qlnk_control;
  q.rech_grid.allocate(1, NCOL, 1, NROW, 0.0f);
  q.gwsoil_grid.allocate(1, NCOL, 1, NROW, 0.0f);
  // Continues the random sequence begun for the heads. The seed is fixed, so changing the order or
  // number of draws above changes these values too.
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) q.rech_grid(j, i) = static_cast<float>(10.0 * u(rng));
  kv4n_module::kv4n_control.active = kv4n ? 1 : 0;
  qlnk_gw_outputs_open();
  if (kv4n) {
    qlnk_transport_outputs_open();
    // The last dimension, 1 to 2, has to agree with NSPEC, set to 2 below.
    for (auto* a : {&q.cell_leach_load, &q.gwsoil_load_grid, &q.well_load_grid, &q.riv_load_grid, &q.canal_load_grid,
                    &q.drain_load_grid, &q.resv_load_grid, &q.denit_grid})
      a->allocate(1, NCOL, 1, NROW, 1, 2, 0.0f);
    auto& k = kv4n_module::kv4n_control;
    auto& a = kv4n_module::kv4n_arrays;
    k.NSPEC = 2;
    // Cells are numbered in one run from 1 to 750,000 here, not by column, row and layer as in the
    // head grid.
    a.CONC.allocate(1, NCOL * NROW * NLAY, 1, 2, 2.5f);
    a.ICSTAT.allocate(1, NCOL * NROW * NLAY, 1, 2, 1);
  }
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.mon = 12;
  t.day = 31;
  t.jday = 365;
  t.nbyr = 1;
}

void run(benchmark::State& state, bool kv4n, bool period_end) {
  set_up(kv4n);
  auto& t = time_module::sim_time;
  // The date stays 31 December in both cases; these two flags alone make the day a period end or
  // an ordinary one.
  t.end_mon = t.end_yr = period_end ? 1 : 0;
  // Nothing is restored between iterations, so each one carries on from the sums the last one
  // left.
  for (auto _ : state) qlnk_output_write();
  plat::close_all_units();
}

void BM_QlnkOutMonthAndYearGrids(benchmark::State& state) { run(state, false, true); }
void BM_QlnkOutMonthAndYearGridsWithKv4n(benchmark::State& state) { run(state, true, true); }
void BM_QlnkOutOrdinaryDay(benchmark::State& state) { run(state, true, false); }

}  // namespace

// The iteration count is fixed because each iteration writes full grids. The ordinary day below
// has no fixed count, so the library chooses it and may call run, with its set_up, several times.
BENCHMARK(BM_QlnkOutMonthAndYearGrids)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QlnkOutMonthAndYearGridsWithKv4n)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_QlnkOutOrdinaryDay)->Unit(benchmark::kMillisecond);
