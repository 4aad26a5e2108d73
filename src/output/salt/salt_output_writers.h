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
// wetland balances): they are then only kept to be cleared.
bool hru_salt_day_terms_unread();
// Clears HRU j's salt day terms as the day's end clears them.
void clear_hru_salt_day_terms(int j);
