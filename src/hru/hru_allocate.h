// Sizing of the HRU arrays at the start of the HRU set-up.
#pragma once

// Creates the HRU records and soil profiles (0..number of HRUs, element 0 the default) and the
// per-HRU daily arrays and stores, all at their starting values.
void hru_allocate();
