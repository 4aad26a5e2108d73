// The HRU data file "hru-data.hru" and the HRU records built from it.
#pragma once

// Reads "hru-data.hru" into hru_data and resolves its record names.
void hru_data_read();
// Copies each HRU's data record, object number and area into its HRU record.
void hru_data_copy();
// Copies the topography, hydrology, field and snow values into every HRU record.
void hru_init_names();
// Fraction of the bottom layer's percolation that leaves the profile for a percolation
// coefficient (0 for a coefficient of 1e-6 or less, 1 for 1 or more).
float perco_limit(float perco);
