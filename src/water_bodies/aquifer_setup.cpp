#include "water_bodies/aquifer_setup.h"

#include "input/aquifer_read.h"

void aquifer_arrays_init() {}

void initial_aqu_read() {}

// Aquifer set-up: the aquifer table, the aquifer arrays, initial values and initial constituents.
void aqu_setup() {
  read_aquifer_aqu();
  aquifer_arrays_init();
  initial_aqu_read();
  read_initial_aqu_cs();
}
