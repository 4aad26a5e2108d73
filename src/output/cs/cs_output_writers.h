// Writers of the other-constituent output tables.
#pragma once

void write_basin_cs_outputs();
void write_cs_streamobs_output();
void write_wetland_cs_outputs(int j);
void write_hru_cs_outputs(int j);
void write_aquifer_cs_outputs(int i);
void write_channel_cs_outputs(int i);
void write_reservoir_cs_outputs(int i);
// Clears the unit's day record after summing and writing it, so other readers of day values must
// run first.
void write_ru_cs_outputs(int i);
