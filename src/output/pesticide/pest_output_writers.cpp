#include "output/pesticide/pest_output_writers.h"

void write_basin_ch_pest_outputs() {}
void write_basin_res_pest_outputs() {}
void write_basin_ls_pest_outputs() {}
void write_basin_aqu_pest_outputs() {}
void write_hru_pest_outputs(int&) {}
void write_hru_path_outputs(int&) {}
void write_aquifer_pest_outputs(int&) {}
void write_channel_pest_outputs(int&) {}
void write_reservoir_pest_outputs(int&) {}
