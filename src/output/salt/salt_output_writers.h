// Writers of the salt-ion output tables.
#pragma once

void write_basin_salt_outputs();
void write_wetland_salt_outputs(int& j);
void write_hru_salt_outputs(int& j);
void write_aquifer_salt_outputs(int& i);
void write_channel_salt_outputs(int& i);
void write_reservoir_salt_outputs(int& i);
void write_ru_salt_outputs(int& i);
// True when no table, unit sum or balance check reads the HRUs' salt day terms (the HRU and
// wetland balances); the readers are the same on every day of a run.
bool hru_salt_day_terms_unread();
