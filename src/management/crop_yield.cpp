#include "management/crop_yield.h"

#include "control/basin_module.h"
#include "control/time_module.h"
#include "plant/plant_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

// Tonnes per hectare of harvested area; the small term keeps a crop never harvested at 0.
float yield_per_area(const plant_module::CROP_YIELD& c) { return c.yield / (c.area_ha + 1.0e-6f); }

// One list-directed line: year, plant number, plant name, area (ha), yield (t), yield per area (t/ha).
void crop_line(int unit, int year, int i, const plant_module::CROP_YIELD& c, float per_area) {
  if (!plat::unit_is_open(unit)) return;
  plat::ListWriter w(unit);
  w << year << i << plant_module::plant_list_bsn(i) << c.area_ha << c.yield << per_area;
}

}  // namespace

// Writes the year's harvested area and yield of every basin crop to "basin_crop_yld_yr.txt"
// and clears them; after the run's last year writes the mean year of the printed years to
// "basin_crop_yld_aa.txt" and clears the run's sums. Warm-up years get their yearly lines but
// stay out of the run's sums, which are divided by the printed years alone.
void crop_yield_basin_year_end() {
  using plant_module::crop_yld_aa;
  using plant_module::crop_yld_bsn;
  const auto& t = time_module::sim_time;
  const int n = plant_module::plant_list_bsn.allocated() ? plant_module::plant_list_bsn.ubound() : 0;
  const bool printed = t.yr_count > basin_module::basin_print_codes.warmup_years;
  for (int i = 1; i <= n; ++i) {
    if (!crop_yld_bsn.in_bounds(i)) break;
    auto& y = crop_yld_bsn(i);
    crop_line(plat::BASIN_CROP_YLD_YR_UNIT, t.yr, i, y, yield_per_area(y));
    if (printed && crop_yld_aa.in_bounds(i)) {
      crop_yld_aa(i).area_ha += y.area_ha;
      crop_yld_aa(i).yield += y.yield;
    }
    y = {};
  }
  if (t.end_sim != 1) return;
  for (int i = 1; i <= n; ++i) {
    if (!crop_yld_aa.in_bounds(i)) break;
    auto& a = crop_yld_aa(i);
    const float per_area = yield_per_area(a);
    plant_module::CROP_YIELD mean;
    if (t.yrs_prt > 0.0f) mean = {a.area_ha / t.yrs_prt, a.yield / t.yrs_prt};
    crop_line(plat::BASIN_CROP_YLD_AA_UNIT, t.yr, i, mean, per_area);
    a = {};
  }
}
