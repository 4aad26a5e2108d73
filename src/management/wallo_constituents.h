// Salt ions and other constituents carried by allocated water.
#pragma once

// Moves the salt ions (other constituents) that the day's withdrawals of demand idmd of object
// iwallo carry out of each source and into HRU j: its top soil layer (kg/ha) or, when it has a
// wetland, its wetland water (kg). What no HRU record can take stays in the source.
void wallo_salt_transfer(int iwallo, int idmd, int j);
void wallo_cs_transfer(int iwallo, int idmd, int j);

// Hands the solutes pumped from one gwflow cell for the irrigation of HRU j to the HRU: removed
// holds kg of each solute of the gwflow list (nitrate, phosphorus, the salt ions, the others).
void wallo_gw_solutes_to_hru(int j, const float* removed, int n);

// The stores that irrigation outside water allocation draws from.
enum class IrrigationSource { channel, reservoir, aquifer };

// Irrigation of HRU j took share f (0..1) of the water stored in source n: the same share of the
// pesticides, salt ions and other constituents stored with that water leaves the source and
// reaches the HRU, its top soil layer (kg/ha) or, when it has a wetland, its wetland water (kg).
// The HRU's irrigation constituent record keeps the masses the water carried (kg), and the
// source's balance books them as taken for irrigation. A group the HRU keeps no record of stays
// in the source.
void irrigation_constituents_take(int j, IrrigationSource src, int n, float f);
