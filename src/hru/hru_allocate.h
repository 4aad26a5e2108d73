// Sizing of the HRU arrays at the start of the HRU set-up.
#pragma once

// Creates the HRU records, soil profiles and waterway geometries (0..number of HRUs, element 0
// the default) and the time of concentration of every HRU.
void hru_allocate();
// Sizes the per-HRU daily arrays, day-to-day stores and step arrays of the HRU module to the HRU
// count and the steps of the day, and gives them their start values.
void hru_module_allocate();
// Start values of the day-to-day stores: a random roughness of 20 mm, everything else 0.
void hru_sums_zero();
