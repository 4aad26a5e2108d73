// Writers of the other-constituent output tables.
#pragma once

void write_basin_cs_outputs();
void write_cs_streamobs_output();
void write_wetland_cs_outputs(int& j);
void write_hru_cs_outputs(int& j);
void write_aquifer_cs_outputs(int& i);
void write_channel_cs_outputs(int& i);
void write_reservoir_cs_outputs(int& i);
void write_ru_cs_outputs(int& i);
// True when no table, unit sum or balance check reads the HRUs' constituent day records (the HRU
// and wetland balances); the readers are the same on every day of a run.
bool hru_cs_day_terms_unread();
