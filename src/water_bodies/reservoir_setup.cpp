#include "water_bodies/reservoir_setup.h"

#include "control/object_counts_module.h"
#include "water_bodies/reservoir_module.h"

void initial_res_read() {}

void res_conds_dat_read() {}

void res_allocate_init() {
  reservoir_module::res_ob.allocate(0, object_counts_module::object_counts.res);
}

void reservoir_res_read() {}

void reservoir_init_volumes() {}
