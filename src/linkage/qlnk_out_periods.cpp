// The period outputs of the linkage: balance lines of the day, month, year and run, and the
// monthly and yearly head, flux, concentration and load grids. Every period value divides by
// the days actually summed into it: a period that starts after its first day (run start, end of
// the warm-up) is not thinned by days it never saw, and a cell's head or concentration is
// averaged over the days it was not a no-flow cell.
#include <algorithm>

#include "control/time_module.h"
#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_cell_conc.h"
#include "linkage/qlnk_out_members.h"
#include "linkage/qlnk_out_steps.h"
#include "linkage/qlnk_output_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

namespace qlnk_out {

namespace {

namespace gb = karstel_grid_block;
using namespace qlnk_module;

constexpr float NOFLOW_CONC = -5.0f;  // concentration written for a no-flow cell

const time_module::SIM_TIME& now() { return time_module::sim_time; }

// Years of a run of `days` printed days, as the watershed's average-annual tables count them.
float years_of(int days) {
  const auto& t = now();
  const int leap = t.nbyr > 0 ? t.num_leap / t.nbyr : 0;
  return static_cast<float>(days) / (365.0f + static_cast<float>(leap));
}

template <std::size_t N>
void balance_line(int unit, const char* fmt, const std::array<float, N>& v) {
  const auto& t = now();
  plat::FmtWriter w(unit, fmt);
  w << t.jday << t.mon << t.day << t.yr;
  w.items(v.data() + 1, static_cast<int>(N) - 1);
}

template <std::size_t N>
void add_to(std::array<float, N>& sum, const std::array<float, N>& day) {
  for (std::size_t n = 1; n < N; ++n) sum[n] += day[n];
}

// The period line of a grid block: the year and month, or the year alone.
void period_line(int unit, bool yearly) {
  const auto& t = now();
  if (yearly) {
    plat::wlist(unit, t.yr);
  } else {
    plat::wlist(unit, t.yr, t.mon);
  }
}

std::size_t cells_per_layer() { return static_cast<std::size_t>(gb::NCOL) * static_cast<std::size_t>(gb::NROW); }

// Averages a layered sum over each cell's summed days (the marker where the cell is a no-flow
// cell today), writes it layer by layer and clears it.
void layered_average(plat::Array3<float>& sum, const plat::Array3<int>& days, float marker) {
  const std::size_t n = sum.size();
  float* v = sum.data();
  const int* d = days.data();
  const int* ib = gb::IBOUND.data();
  for (std::size_t c = 0; c < n; ++c)
    v[c] = (ib[c] != 0 && d[c] > 0) ? v[c] / static_cast<float>(d[c]) : marker;
}

bool grids_ready(const plat::Array3<float>& a) {
  return a.allocated() && gb::IBOUND.allocated() && a.size() == gb::IBOUND.size() && a.size() > 0;
}

// Head grid block of one period: averages, writes and clears the period's head sums.
void head_block(int unit, QLNK_PERIOD_GRIDS& g, bool yearly) {
  layered_average(g.head, g.head_days, gb::HNOFLO);
  period_line(unit, yearly);
  const std::size_t layer = cells_per_layer();
  for (int k = 1; k <= gb::NLAY; ++k) {
    plat::wlist(unit, "layer:", k);
    grid_rows(unit, g.head.data() + layer * static_cast<std::size_t>(k - 1), gb::NCOL, gb::NROW);
  }
  plat::wlist(unit);
  g.head.fill(0.0f);
  g.head_days.fill(0);
}

void conc_block(int unit, QLNK_PERIOD_GRIDS& g, bool yearly) {
  for (int s = 1; s <= 2; ++s) layered_average(g.conc[static_cast<std::size_t>(s)], g.conc_days, NOFLOW_CONC);
  period_line(unit, yearly);
  const std::size_t layer = cells_per_layer();
  for (int k = 1; k <= gb::NLAY; ++k) {
    plat::wlist(unit, "layer:", k);
    const std::size_t off = layer * static_cast<std::size_t>(k - 1);
    plat::wlist(unit, "no3-n");
    grid_rows(unit, g.conc[1].data() + off, gb::NCOL, gb::NROW);
    plat::wlist(unit, "p");
    grid_rows(unit, g.conc[2].data() + off, gb::NCOL, gb::NROW);
  }
  plat::wlist(unit);
  for (int s = 1; s <= 2; ++s) g.conc[static_cast<std::size_t>(s)].fill(0.0f);
  g.conc_days.fill(0);
}

void divide(float* v, std::size_t n, int days) {
  const float d = static_cast<float>(std::max(days, 1));
  for (std::size_t c = 0; c < n; ++c) v[c] /= d;
}

}  // namespace

void zero_grids(QLNK_PERIOD_GRIDS& g) {
  for (auto& f : g.flux) f.fill(0.0f);
  g.head.fill(0.0f);
  g.head_days.fill(0);
  for (auto& c : g.conc) c.fill(0.0f);
  g.conc_days.fill(0);
  for (auto& l : g.load) l.fill(0.0f);
}

void grid_rows(int unit, const float* values, int ncol, int nrow) {
  const plat::Format& f = plat::format("(10000e13.5)");
  for (int i = 0; i < nrow; ++i) {
    plat::FmtWriter w(unit, f);
    w.items(values + static_cast<std::size_t>(i) * static_cast<std::size_t>(ncol), ncol);
  }
}

void gw_balance_lines() {
  auto& s = qlnk_output_sums;
  const auto& t = now();
  constexpr const char* fmt = "(4i8,2e16.7,12e13.4)";
  const int base = plat::QLNK_GW_BALANCE_BASE;
  balance_line(base, fmt, s.gw_day);

  add_to(s.month.gw, s.gw_day);
  if (t.end_mon == 1) {
    s.month.gw[GW_VOLUME] /= static_cast<float>(std::max(s.month.days, 1));
    balance_line(base + 1, fmt, s.month.gw);
    s.month.gw = {};
  }
  add_to(s.year.gw, s.gw_day);
  if (t.end_yr == 1) {
    s.year.gw[GW_VOLUME] /= static_cast<float>(std::max(s.year.days, 1));
    balance_line(base + 2, fmt, s.year.gw);
    s.year.gw = {};
  }
  add_to(s.run.gw, s.gw_day);
  if (t.end_sim == 1) {
    // The run's mean volume, and the other terms per year of the days summed.
    auto line = s.run.gw;
    line[GW_VOLUME] /= static_cast<float>(std::max(s.run.days, 1));
    const float years = years_of(s.run.days);
    for (int n = GW_CHANGE; n <= QLNK_GW_TERMS; ++n)
      line[static_cast<std::size_t>(n)] = years > 0.0f ? line[static_cast<std::size_t>(n)] / years : 0.0f;
    balance_line(base + 3, fmt, line);
  }
}

void head_grids() {
  auto& s = qlnk_output_sums;
  const auto& t = now();
  if (!grids_ready(s.grid_month.head) || !grids_ready(s.grid_year.head)) return;
  // Each sum formed in double precision and kept in single precision.
  const double* h = gb::HNEW.data();
  const std::size_t n = gb::HNEW.size();
  for (auto* g : {&s.grid_month, &s.grid_year}) {
    float* v = g->head.data();
    int* d = g->head_days.data();
    const int* ib = gb::IBOUND.data();
    for (std::size_t c = 0; c < n; ++c)
      if (ib[c] != 0) {
        v[c] = static_cast<float>(static_cast<double>(v[c]) + h[c]);
        d[c] += 1;
      }
  }
  if (t.end_mon == 1) head_block(plat::QLNK_HEAD_MO_UNIT, s.grid_month, false);
  if (t.end_yr == 1) head_block(plat::QLNK_HEAD_YR_UNIT, s.grid_year, true);
}

void flux_grids() {
  auto& s = qlnk_output_sums;
  const auto& t = now();
  for (int yearly = 0; yearly <= 1; ++yearly) {
    if ((yearly ? t.end_yr : t.end_mon) != 1) continue;
    QLNK_PERIOD_GRIDS& g = yearly ? s.grid_year : s.grid_month;
    const int days = yearly ? s.year.days : s.month.days;
    for (int m = 1; m <= QLNK_FLUX_GRIDS; ++m) {
      if (!slot_listed(flux_members[m].slot)) continue;
      auto& grid = g.flux[static_cast<std::size_t>(m)];
      if (!grid.allocated()) continue;
      const int unit = plat::QLNK_FLUX_MO_BASE + m - 1 + yearly * plat::QLNK_YEARLY_OFFSET;
      divide(grid.data(), grid.size(), days);
      period_line(unit, yearly == 1);
      grid_rows(unit, grid.data(), gb::NCOL, gb::NROW);
      plat::wlist(unit);
      grid.fill(0.0f);
    }
  }
}

void nutrient_balance_lines() {
  auto& s = qlnk_output_sums;
  const auto& t = now();
  constexpr const char* fmt = "(4i8,*(e13.4))";
  const float years = years_of(s.run.days);
  auto species = [&](int base, auto& day, auto& mo, auto& yr, auto& run) {
    balance_line(base, fmt, day);
    add_to(mo, day);
    if (t.end_mon == 1) {
      balance_line(base + 1, fmt, mo);
      mo = {};
    }
    add_to(yr, day);
    if (t.end_yr == 1) {
      balance_line(base + 2, fmt, yr);
      yr = {};
    }
    add_to(run, day);
    if (t.end_sim == 1) {
      auto line = run;
      for (std::size_t n = 1; n < line.size(); ++n) line[n] = years > 0.0f ? line[n] / years : 0.0f;
      balance_line(base + 3, fmt, line);
    }
  };
  species(plat::QLNK_NO3_BALANCE_BASE, s.no3_day, s.month.no3, s.year.no3, s.run.no3);
  species(plat::QLNK_P_BALANCE_BASE, s.p_day, s.month.p, s.year.p, s.run.p);
}

void conc_grids() {
  auto& s = qlnk_output_sums;
  const auto& t = now();
  if (gb::NLAY < 1 || !grids_ready(s.grid_month.conc[1]) || !grids_ready(s.grid_year.conc[1])) return;
  // Today's concentrations of every cell that is not a no-flow cell, added to both periods.
  float* m1 = s.grid_month.conc[1].data();
  float* m2 = s.grid_month.conc[2].data();
  float* y1 = s.grid_year.conc[1].data();
  float* y2 = s.grid_year.conc[2].data();
  int* md = s.grid_month.conc_days.data();
  int* yd = s.grid_year.conc_days.data();
  const int* ib = gb::IBOUND.data();
  std::size_t c = 0;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j, ++c) {
        if (ib[c] == 0) continue;
        const float no3 = kv4n_cell_conc(j, i, k, 1), p = kv4n_cell_conc(j, i, k, 2);
        m1[c] += no3;
        y1[c] += no3;
        m2[c] += p;
        y2[c] += p;
        md[c] += 1;
        yd[c] += 1;
      }
  if (t.end_mon == 1) conc_block(plat::QLNK_CONC_MO_UNIT, s.grid_month, false);
  if (t.end_yr == 1) conc_block(plat::QLNK_CONC_YR_UNIT, s.grid_year, true);
}

void load_grids() {
  auto& s = qlnk_output_sums;
  const auto& t = now();
  for (int yearly = 0; yearly <= 1; ++yearly) {
    if ((yearly ? t.end_yr : t.end_mon) != 1) continue;
    QLNK_PERIOD_GRIDS& g = yearly ? s.grid_year : s.grid_month;
    const int days = yearly ? s.year.days : s.month.days;
    for (int m = 1; m <= QLNK_LOAD_GRIDS; ++m) {
      if (!slot_listed(load_members[m].slot)) continue;
      auto& grid = g.load[static_cast<std::size_t>(m)];
      if (!grid.allocated()) continue;
      const int unit = plat::QLNK_LOAD_MO_BASE + m - 1 + yearly * plat::QLNK_YEARLY_OFFSET;
      divide(grid.data(), grid.size(), days);
      period_line(unit, yearly == 1);
      const std::size_t layer = cells_per_layer();
      plat::wlist(unit, "no3-n");
      grid_rows(unit, grid.data(), gb::NCOL, gb::NROW);
      plat::wlist(unit, "p");
      grid_rows(unit, grid.data() + layer, gb::NCOL, gb::NROW);
      plat::wlist(unit);
      grid.fill(0.0f);
    }
  }
}

void close_day() {
  auto& s = qlnk_output_sums;
  const auto& t = now();
  if (t.end_mon == 1) s.month.days = 0;
  if (t.end_yr == 1) s.year.days = 0;
}

}  // namespace qlnk_out
