#include "output/routing/routing_output_writers.h"

void write_wetland_outputs(int&) {}
void write_aquifer_outputs(int&) {}
void write_reservoir_outputs(int&) {}
void write_basin_aqu_outputs() {}
void write_basin_res_outputs() {}
