// The manure-allocation writers: per source its stock, what was added to it and what was
// applied from it; per demand what it drew from each source; for the day and summed over the
// month, the year and the whole run (amounts per printed year on the average-annual line, the
// stock as at the end of the period). Day lines need only the daily switch of the
// water-allocation row.
#include <algorithm>

#include "control/basin_module.h"
#include "input/manure_allocation_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/manure_output_module.h"
#include "output/routing/routing_output_writers.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"

namespace {

namespace ma = manure_allocation_module;
namespace mo = manure_output_module;
using mo::MANURE_SOURCE_RECORD;

constexpr std::string_view source_format = "(4i6,2i8,8x,a,2x,a,3f15.1)";
constexpr std::string_view demand_format = "(4i6,2i8,5x,a,5x,i8,*(5x,i8,8x,a,2x,a,f15.1))";

// The interleaved units of a period: text, then csv.
int text_unit(int base, int period) { return base + 2 * period; }

void source_line(int unit, std::string_view format, int i, const ma::MANURE_SOURCE& s, const MANURE_SOURCE_RECORD& r) {
  const auto date = landscape_lines::today();
  plat::FmtWriter w(unit, plat::format(format));
  w << date[0] << date[1] << date[2] << date[3] << i << s.num << s.src_code << s.manure_name << r.stock << r.added
    << r.applied;
}

void source_lines(int period, bool on, bool csv, int i, const ma::MANURE_SOURCE& s, const MANURE_SOURCE_RECORD& r) {
  if (!on) return;
  const int u = text_unit(plat::MANURE_SOURCE_BASE, period);
  source_line(u, source_format, i, s, r);
  if (csv) source_line(u + 1, landscape_lines::csv_format, i, s, r);
}

void demand_line(int unit, std::string_view format, int i, int j, const ma::MANURE_ALLOCATION& m,
                 const plat::Array1<float>& v) {
  const auto date = landscape_lines::today();
  const auto& d = m.dmd(j);
  plat::FmtWriter w(unit, plat::format(format));
  w << date[0] << date[1] << date[2] << date[3] << i << j << d.ob_typ << d.ob_num;
  for (int k = 1; k <= m.src_count; ++k) {
    const auto& s = m.src(k);
    w << s.num << s.src_code << s.manure_name << (v.in_bounds(k) ? v(k) : 0.0f);
  }
}

void demand_lines(int period, bool on, bool csv, int i, int j, const ma::MANURE_ALLOCATION& m,
                  const plat::Array1<float>& v) {
  if (!on) return;
  const int u = text_unit(plat::MANURE_DEMAND_BASE, period);
  demand_line(u, demand_format, i, j, m, v);
  if (csv) demand_line(u + 1, landscape_lines::csv_format, i, j, m, v);
}

// The period sums of object i's sources, made when the opener has not made them.
void ensure_sums(int i, int sources) {
  for (auto* sums : {&mo::manure_src_mon, &mo::manure_src_yr, &mo::manure_src_aa}) {
    if (!sums->in_bounds(i)) sums->allocate(1, ma::manure_allo_count);
    if ((*sums)(i).size() != sources) (*sums)(i).allocate(1, sources);
  }
}

}  // namespace

void write_manure_allo_outputs(int i) {
  using basin_module::print_on;
  if (i < 1 || i > ma::manure_allo_count || !ma::manure_allocation.in_bounds(i)) return;
  auto& m = ma::manure_allocation(i);
  ensure_sums(i, m.src_count);
  const auto& row = basin_module::basin_print_codes.water_allo;
  const auto c = landscape_lines::period_clock();
  for (int k = 1; k <= m.src_count; ++k) {
    auto& s = m.src(k);
    auto& mon = mo::manure_src_mon(i)(k);
    auto& yr = mo::manure_src_yr(i)(k);
    auto& aa = mo::manure_src_aa(i)(k);
    const MANURE_SOURCE_RECORD day{s.stock, s.prod, s.withdr};
    mon = mo::plov_rec3_add_tail(mon, day);
    source_lines(0, print_on(row.d), c.csv, i, s, day);
    // The day's movements are used up; the stock is the source's state and stays.
    s.prod = 0.0f;
    s.withdr = 0.0f;
    if (c.month_end) {
      yr = mo::plov_rec3_add_tail(yr, mon);
      source_lines(1, print_on(row.m), c.csv, i, s, mon);
      mon = {};
    }
    if (c.year_end) {
      aa = mo::plov_rec3_add_tail(aa, yr);
      source_lines(2, print_on(row.y), c.csv, i, s, yr);
      yr = {};
    }
    if (c.run_end) {
      aa = mo::plov_rec3_div_tail(aa, c.printed_years);
      source_lines(3, print_on(row.a), c.csv, i, s, aa);
    }
  }
}

void write_manure_demand_outputs(int i) {
  using basin_module::print_on;
  if (i < 1 || i > ma::manure_allo_count || !ma::manure_allocation.in_bounds(i)) return;
  auto& m = ma::manure_allocation(i);
  const auto& row = basin_module::basin_print_codes.water_allo;
  const auto c = landscape_lines::period_clock();
  for (int j = 1; j <= m.dmd_count; ++j) {
    auto& d = m.dmd(j);
    const int n = std::min(m.src_count, d.withdr_d.ubound());
    for (int k = 1; k <= n; ++k) d.withdr_m(k) += d.withdr_d(k);
    demand_lines(0, print_on(row.d), c.csv, i, j, m, d.withdr_d);
    for (int k = 1; k <= n; ++k) d.withdr_d(k) = 0.0f;
    if (c.month_end) {
      for (int k = 1; k <= n; ++k) d.withdr_y(k) += d.withdr_m(k);
      demand_lines(1, print_on(row.m), c.csv, i, j, m, d.withdr_m);
      for (int k = 1; k <= n; ++k) d.withdr_m(k) = 0.0f;
    }
    if (c.year_end) {
      for (int k = 1; k <= n; ++k) d.withdr_a(k) += d.withdr_y(k);
      demand_lines(2, print_on(row.y), c.csv, i, j, m, d.withdr_y);
      for (int k = 1; k <= n; ++k) d.withdr_y(k) = 0.0f;
    }
    if (c.run_end) {
      for (int k = 1; k <= n; ++k) d.withdr_a(k) /= c.printed_years;
      demand_lines(3, print_on(row.a), c.csv, i, j, m, d.withdr_a);
    }
  }
}

void manure_allocation_day_end() {
  for (int i = 1; i <= ma::manure_allo_count && ma::manure_allocation.in_bounds(i); ++i) {
    auto& m = ma::manure_allocation(i);
    for (int k = 1; k <= m.src_count && m.src.in_bounds(k); ++k) {
      m.src(k).prod = 0.0f;
      m.src(k).withdr = 0.0f;
    }
    for (int j = 1; j <= m.dmd_count && m.dmd.in_bounds(j); ++j)
      for (float& v : m.dmd(j).withdr_d) v = 0.0f;
  }
}
