#include "output/salt/salt_output_writers.h"

void write_basin_salt_outputs() {}
void write_wetland_salt_outputs(int&) {}
void write_hru_salt_outputs(int&) {}
void write_aquifer_salt_outputs(int&) {}
void write_channel_salt_outputs(int&) {}
void write_reservoir_salt_outputs(int&) {}
void write_ru_salt_outputs(int&) {}
