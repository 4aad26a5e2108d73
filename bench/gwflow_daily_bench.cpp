// One gwflow day on a 250 x 400 = 100,000-cell grid with four neighbours per cell and fixed heads
// around its edge (time step 1 day): heads only, and heads with heat and three solutes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "control/module_reset.h"
#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using namespace gwflow_module;

constexpr int kRows = 250, kCols = 400;

void build_grid(bool heat, int nsol) {
  reset_all_modules();
  const std::string record = (std::filesystem::temp_directory_path() / "gwflow_daily_bench_record").string();
  plat::open_unit(plat::GWFLOW_RECORD_UNIT, record, plat::output_options());
  auto& c = gw_control;
  const int n = kRows * kCols;
  c.ncell = n;
  // The edge cells count as active too, although their status differs from that of the inner
  // cells.
  c.nactive = n;
  c.ts = 1.0f;
  c.bc_type = 1;
  c.watershed_area = static_cast<float>(n);
  gw_cell.allocate(1, n);
  // Pairs of a cell and one of its neighbours, added in rising cell order.
  std::vector<std::pair<int, GWFLOW_CELL_NEIGHBOUR>> nb;
  // Room for four per cell, 400,000 in all; the missing neighbours along the edge leave 398,700 in
  // use.
  nb.reserve(static_cast<std::size_t>(4 * n));
  for (int r = 1; r <= kRows; ++r) {
    for (int col = 1; col <= kCols; ++col) {
      // Cells are numbered from 1 row by row: row 2, column 3 is cell 403, and the last is
      // 100,000.
      const int i = (r - 1) * kCols + col;
      auto& g = gw_cell(i);
      const bool edge = r == 1 || r == kRows || col == 1 || col == kCols;
      // The outer ring of 1,296 cells gets status 2, the fixed head; the other 98,704 get 1.
      g.status = edge ? 2 : 1;
      // The head rises from 20.01 in the first column to 24.00 in the last and is equal within a
      // column. It stays between the bottom at 0 and the surface at 30.
      g.head = g.head_ini = 20.0f + 0.01f * static_cast<float>(col);
      g.bottom = 0.0f;
      g.elev = 30.0f;
      g.k = 5.0f;
      g.sy = 0.2f;
      // Matches the spacing of 100 between cell centres set just below.
      g.area = 10000.0f;
      g.x = 100.0f * static_cast<float>(col);
      g.y = 100.0f * static_cast<float>(r);
      // Each test keeps the neighbour number inside the grid and stops a row from joining the end
      // of the one before. A corner cell gets two neighbours, another edge cell three.
      if (r > 1) nb.push_back({i, GWFLOW_CELL_NEIGHBOUR{i - kCols}});
      if (r < kRows) nb.push_back({i, GWFLOW_CELL_NEIGHBOUR{i + kCols}});
      if (col > 1) nb.push_back({i, GWFLOW_CELL_NEIGHBOUR{i - 1}});
      if (col < kCols) nb.push_back({i, GWFLOW_CELL_NEIGHBOUR{i + 1}});
    }
  }
  gw_nbr.assign(n, nb);
  gw_terms_day.allocate(1, n);
  gw_terms_mo.allocate(1, n);
  gw_terms_yr.allocate(1, n);
  // The heat arrays exist only when heat is asked for, together with the flag that switches it on.
  if (heat) {
    c.heat_flag = 1;
    c.heat_cond = 100.0f;
    gw_heat.allocate(1, n);
    heat_terms_day.allocate(1, n);
    heat_terms_yr.allocate(1, n);
    for (int i = 1; i <= n; ++i) gw_heat(i).temp = 12.0f;
  }
  if (nsol > 0) {
    c.solute_flag = 1;
    c.n_solutes = nsol;
    c.n_tsub = 1;
    c.disp_coef = 1.0f;
    // Solute first, cell second, as in the loop that fills the concentrations.
    gw_solute.allocate(1, nsol, 1, n);
    sol_terms_day.allocate(1, nsol, 1, n);
    sol_terms_yr.allocate(1, nsol, 1, n);
    sol_retard.allocate(1, nsol, 1.0f);
    sol_rate.allocate(1, nsol, -0.001f);
    solute_bal_yr.allocate(1, 19, 1, nsol, 0.0f);
    solute_bal_aa.allocate(1, 19, 1, nsol, 0.0f);
    for (int i = 1; i <= n; ++i) {
      for (int s = 1; s <= nsol; ++s) gw_solute(s, i).conc = 5.0f;
    }
  }
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.jday = 1;
  // The day is marked as neither the end of a year nor the end of the run.
  t.end_yr = t.end_sim = 0;
}

void BM_GwflowDayHeads(benchmark::State& state) {
  build_grid(false, 0);
  // The grid is built once, so each iteration starts from the state that the one before left.
  for (auto _ : state) gwflow_simulate();
  // An item is one cell for one day, 100,000 per iteration.
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  reset_all_modules();
}
BENCHMARK(BM_GwflowDayHeads)->Unit(benchmark::kMillisecond);

void BM_GwflowDayHeatAndThreeSolutes(benchmark::State& state) {
  // The flow grid is the same as in the heads-only benchmark, so the difference in time is the
  // cost of heat and the solutes.
  build_grid(true, 3);
  for (auto _ : state) gwflow_simulate();
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  reset_all_modules();
}
BENCHMARK(BM_GwflowDayHeatAndThreeSolutes)->Unit(benchmark::kMillisecond);

}  // namespace
