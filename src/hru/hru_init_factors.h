// Start-up values of the HRUs: the factors the daily steps take as fixed inputs.
#pragma once

// Erosion factor, initial soil water and temperature, profile depth and lag factors of every HRU.
void hru_init_factors();
