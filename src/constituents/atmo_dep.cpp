#include "constituents/atmo_dep.h"

#include "climate/climate_module.h"
#include "control/time_module.h"

void atmo_dep_index() {
  auto& c = climate_module::atmodep_cntrl;
  const auto& t = time_module::sim_time;
  if (c.num_sta < 1) return;
  const bool monthly = c.time_code == "mo";
  const bool yearly = c.time_code == "yr";
  if (!monthly && !yearly) return;

  if (c.not_started == 1) {
    // The series begins on the first simulated day of its first year (and month).
    if (t.yr == c.yr_init && (yearly || t.mon == c.mo_init)) {
      c.record_ix = 1;
      c.not_started = 0;
    }
    return;
  }
  // Each record serves its own month or year: the next one starts on the first day of the
  // next period. The run's first day keeps the record found when the file was read.
  const bool first_day_of_run = t.yr_count == 1 && t.jday == t.day_start;
  if (first_day_of_run) return;
  const bool period_starts = yearly ? t.jday == 1 : t.day == 1;
  if (period_starts) ++c.record_ix;
}
