#include "output/cs/cs_output_writers.h"

void write_basin_cs_outputs() {}
void write_cs_streamobs_output() {}
void write_wetland_cs_outputs(int&) {}
void write_hru_cs_outputs(int&) {}
void write_aquifer_cs_outputs(int&) {}
void write_channel_cs_outputs(int&) {}
void write_reservoir_cs_outputs(int&) {}
void write_ru_cs_outputs(int&) {}
