#include "water_bodies/aquifer_setup.h"

void aquifer_arrays_init() {}

void initial_aqu_read() {}
