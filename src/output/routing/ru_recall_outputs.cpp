// The routing-unit and recall tables, and the basin point-source sums of the recall objects:
// one hydrograph per object and day, summed into months, years and the whole run (plain sums;
// the average-annual line is the whole-run sum per printed year).
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "input/recall_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/psc_output_module.h"
#include "output/routing/routing_output_writers.h"
#include "output/routing/ru_recall_lines.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

using hydrograph_module::HYDROGRAPH;

namespace {

const objects_module::SPATIAL_OBJECT& object_of(int first, int i) {
  return objects_module::spatial_object(first + i - 1);
}

}  // namespace

void write_ru_outputs(int i) {
  using namespace ru_module;
  if (!ru_d.in_bounds(i)) return;
  const routing_lines::HydTable t{plat::RU_BASE, &basin_module::basin_print_codes.ru};
  const auto& o = object_of(object_counts_module::object_counts.first_ru, i);
  routing_lines::hyd_periods(t, landscape_lines::period_clock(), {o.name.view(), o.type.view()}, ru_d(i), ru_m(i),
                             ru_y(i), ru_a(i));
}

void write_recall_outputs(int i) {
  using namespace recall_module;
  if (!recall_sum_day.in_bounds(i)) return;
  const routing_lines::HydTable t{plat::RECALL_BASE, &basin_module::basin_print_codes.recall};
  const auto& o = object_of(object_counts_module::object_counts.first_recall, i);
  routing_lines::hyd_periods(t, landscape_lines::period_clock(), {o.name.view(), o.type.view()},
                             recall_sum_day(i), recall_sum_mon(i), recall_sum_yr(i), recall_sum_aa(i));
}

void write_basin_psc_outputs() {
  namespace ps = psc_output_module;
  const auto& day = recall_module::recall_sum_day;
  const int n = object_counts_module::object_counts.recall;
  HYDROGRAPH d = hydrograph_module::hyd_zero;
  for (int i = 1; i <= n && i <= day.ubound(); ++i) d = hydrograph_module::hyd_add(d, day(i));
  // Per hectare of watershed. Without a watershed area there is no such value: the day counts
  // as nothing delivered, and the diagnostics say why once.
  const float area = object_counts_module::tot_area;
  if (area > 0.0f) {
    d = hydrograph_module::hyd_div_const(d, area);
  } else {
    d = hydrograph_module::hyd_zero;
    if (!ps::zero_area_reported) {
      plat::note(plat::NoteEffect::informs,
                 "basin point sources: the total watershed area of object.cnt is not above 0; "
                 "the per-hectare point-source sums are written as 0");
      ps::zero_area_reported = true;
    }
  }
  ps::basin_psc_d = d;
  const routing_lines::HydTable t{plat::BASIN_PSC_BASE, &basin_module::basin_print_codes.basin_psc};
  routing_lines::hyd_periods(t, landscape_lines::period_clock(), {object_counts_module::project_name.view()},
                             ps::basin_psc_d, ps::basin_psc_m, ps::basin_psc_y, ps::basin_psc_a);
}
