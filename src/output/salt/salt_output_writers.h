// Writers of the salt-ion output tables.
#pragma once

void write_basin_salt_outputs();
void write_wetland_salt_outputs(int j);
void write_hru_salt_outputs(int j);
void write_aquifer_salt_outputs(int i);
void write_channel_salt_outputs(int i);
void write_reservoir_salt_outputs(int i);
void write_ru_salt_outputs(int i);
