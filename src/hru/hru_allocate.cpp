#include "hru/hru_allocate.h"

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_daily_zero.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"

void hru_allocate() {
  const int nhru = object_counts_module::object_counts.hru;
  hru_module::hru.allocate(0, nhru);
  hru_module::tconc.allocate(1, nhru, 0.0f);
  soil_module::hru_soil.allocate(0, nhru);
  hru_day_arrays_allocate(nhru, time_module::sim_time.step);
}
