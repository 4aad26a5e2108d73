// The water-allocation writer: per demand of an object the water asked of, taken from and not
// met at each source, for the day and summed over the month, the year and the whole run (the
// average-annual line is the whole-run sum per printed year). Day lines need only the daily
// switch: the print window and interval do not gate them.
#include "control/basin_module.h"
#include "management/water_allocation_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/allocation_records.h"
#include "output/routing/routing_output_writers.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"

namespace {

namespace wa = water_allocation_module;
using allocation_records::plov_triplet_add;
using allocation_records::plov_triplet_div;

// The unit column is the demand's place in its object; the object's own number is not written.
// The source groups repeat for as many sources as the demand has, all on the one line.
constexpr std::string_view text_format = "(4i6,i8,5x,a,5x,i8,5x,i8,5x,a,5x,i8,*(7x,a,5x,i8,3f15.1))";

// One line of demand j of object i with the period's amounts, to the unit.
void demand_line(int unit, std::string_view format, int j, const wa::WALLO_DEMAND& d,
                 const wa::WALLO_DEMAND_OUTPUT& out) {
  const auto date = landscape_lines::today();
  plat::FmtWriter w(unit, plat::format(format));
  w << date[0] << date[1] << date[2] << date[3] << j << d.typ << d.ob_num << d.src_count << d.rcv_typ
    << d.rcv_num;
  for (int k = 1; k <= d.src_count; ++k) {
    const auto& s = out.src(k);
    w << d.src_ob(k).typ << d.src_ob(k).num << s.demand << s.withdraw << s.unmet;
  }
}

void period_line(int period, bool on, bool csv, int j, const wa::WALLO_DEMAND& d,
                 const wa::WALLO_DEMAND_OUTPUT& out) {
  if (!on) return;
  demand_line(plat::WATER_ALLO_BASE + period, text_format, j, d, out);
  if (csv) demand_line(plat::WATER_ALLO_BASE + 4 + period, landscape_lines::csv_format, j, d, out);
}

}  // namespace

void write_water_allo_outputs(int i) {
  using basin_module::print_on;
  if (!wa::wallo.in_bounds(i) || !wa::wallo_day.in_bounds(i)) return;
  const auto& w = wa::wallo(i);
  const auto& row = basin_module::basin_print_codes.water_allo;
  const auto c = landscape_lines::period_clock();
  for (int j = 1; j <= w.dmd_count; ++j) {
    const auto& d = w.dmd(j);
    auto& day = wa::wallo_day(i).dmd(j);
    auto& mon = wa::wallo_mon(i).dmd(j);
    auto& yr = wa::wallo_yr(i).dmd(j);
    auto& aa = wa::wallo_aa(i).dmd(j);
    const int n = d.src_count;
    for (int k = 1; k <= n; ++k) mon.src(k) = plov_triplet_add(mon.src(k), day.src(k));
    period_line(0, print_on(row.d), c.csv, j, d, day);
    // The day's amounts are used up.
    for (int k = 1; k <= n; ++k) day.src(k) = {};
    if (c.month_end) {
      for (int k = 1; k <= n; ++k) yr.src(k) = plov_triplet_add(yr.src(k), mon.src(k));
      period_line(1, print_on(row.m), c.csv, j, d, mon);
      for (int k = 1; k <= n; ++k) mon.src(k) = {};
    }
    if (c.year_end) {
      for (int k = 1; k <= n; ++k) aa.src(k) = plov_triplet_add(aa.src(k), yr.src(k));
      period_line(2, print_on(row.y), c.csv, j, d, yr);
      for (int k = 1; k <= n; ++k) yr.src(k) = {};
    }
    if (c.run_end) {
      for (int k = 1; k <= n; ++k) aa.src(k) = plov_triplet_div(aa.src(k), c.printed_years);
      period_line(3, print_on(row.a), c.csv, j, d, aa);
    }
  }
}
