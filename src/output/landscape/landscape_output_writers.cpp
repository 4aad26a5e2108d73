#include "output/landscape/landscape_output_writers.h"

void wb_init_sw_snow() {}
void write_hru_lte_outputs(int&) {}
void write_hru_outputs(int&) {}
void write_hru_carbon_outputs(int&) {}
void write_carbon_status_outputs() {}
void write_lsunit_outputs() {}
void write_basin_outputs() {}
