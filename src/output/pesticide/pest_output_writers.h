// Writers of the pesticide and pathogen balance tables.
#pragma once

void write_basin_ch_pest_outputs();
void write_basin_res_pest_outputs();
void write_basin_ls_pest_outputs();
void write_basin_aqu_pest_outputs();
void write_hru_pest_outputs(int j);
void write_hru_path_outputs(int j);
void write_path_twin_outputs(int j);
void write_aquifer_pest_outputs(int i);
void write_channel_pest_outputs(int i);
void write_reservoir_pest_outputs(int i);

// True on the first printed day of a run of the time loop: the writers' first call of that run,
// on which every period sum starts from zero whatever an earlier run left in it.
bool first_printed_day();
