// The deposition tables: what the incoming links of an HRU or a routing unit brought onto it
// during the day, written right after the object's own step, with its month, year and
// whole-run sums.
#include "control/basin_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/hyd_output_lines.h"
#include "output/routing/routing_output_writers.h"
#include "platform/unit_numbers.h"

using namespace objects_module;
using hydrograph_module::HYDROGRAPH;

void write_deposition_outputs(SPATIAL_OBJECT& o) {
  const auto& pc = basin_module::basin_print_codes;
  // Like every other table, the deposition sums cover the printed years only, so that the
  // average-annual line divides by the years it summed.
  if (time_module::sim_time.yr_count <= pc.warmup_years) return;
  // The day's deposition is the object's own inflow: the sum of what its links brought today.
  HYDROGRAPH d = hydrograph_module::hyd_zero;
  for (int k = 1; k <= o.in_tot; ++k) d = hydrograph_module::hyd_add(d, o.hin_d(k));

  const landscape_lines::PeriodClock c = landscape_lines::period_clock();
  const auto& sw = pc.hyd;
  using basin_module::print_on;
  const int base = plat::DEPO_BASE;
  if (c.daily_due && print_on(sw.d)) hyd_output_lines::deposition_line(base, c.csv, o, d);
  o.hdep_1 = hydrograph_module::hyd_add(o.hdep_1, d);
  if (c.month_end) {
    if (print_on(sw.m)) hyd_output_lines::deposition_line(base + 1, c.csv, o, o.hdep_1);
    o.hdep_2 = hydrograph_module::hyd_add(o.hdep_2, o.hdep_1);
    o.hdep_1 = hydrograph_module::hyd_zero;
  }
  if (c.year_end) {
    if (print_on(sw.y)) hyd_output_lines::deposition_line(base + 2, c.csv, o, o.hdep_2);
    o.hdep_3 = hydrograph_module::hyd_add(o.hdep_3, o.hdep_2);
    o.hdep_2 = hydrograph_module::hyd_zero;
  }
  if (c.run_end && print_on(sw.a)) {
    o.hdep_3 = hydrograph_module::hyd_div_const(o.hdep_3, c.printed_years);
    hyd_output_lines::deposition_line(base + 3, c.csv, o, o.hdep_3);
  }
}
