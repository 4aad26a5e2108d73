// Writers of the landscape output tables.
#pragma once

void wb_init_sw_snow();
void write_hru_lte_outputs(int& j);
void write_hru_outputs(int& j);
void write_hru_carbon_outputs(int& j);
void write_carbon_status_outputs();
void write_lsunit_outputs();
void write_basin_outputs();
