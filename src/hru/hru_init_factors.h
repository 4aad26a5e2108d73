// Start-up values of the HRUs: layer split of a soil profile and the factors the daily steps
// take as fixed inputs.
#pragma once

// Inserts a layer boundary at depth z (mm) into the current HRU's profile.
void soil_layer_split(const float& z);
// Erosion factor, initial soil water and temperature, profile depth and lag factors of every HRU.
void hru_init_factors();
