#include "output/routing/routing_output_writers.h"

void write_hydcon_output() {}
void write_channel_outputs(int&) {}
void write_deposition_outputs() {}
void write_basin_cha_outputs() {}
