#include "water_bodies/reservoir_setup.h"

#include "control/object_counts_module.h"
#include "input/res_nut_salt_read.h"
#include "input/reservoir_read.h"
#include "water_bodies/reservoir_module.h"

void initial_res_read() {}

void res_conds_dat_read() {}

void res_allocate_init() {
  reservoir_module::res_ob.allocate(0, object_counts_module::object_counts.res);
}

void reservoir_res_read() {}

void reservoir_init_volumes() {}

// Reservoir set-up: the reservoir databases, then, when reservoirs exist, their records and initial volumes.
void res_setup() {
  read_hydrology_res();
  read_sediment_res();
  res_nutrient_read();
  initial_res_read();
  res_salt_read();
  read_cs_res();
  res_conds_dat_read();
  if (object_counts_module::object_counts.res < 1) return;
  res_allocate_init();
  res_objects_assign();
  reservoir_res_read();
  read_reservoir_res_cs();
  reservoir_init_volumes();
}
