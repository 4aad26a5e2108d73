// Constituent masses of the HRUs' soil layers.
#pragma once

// Pesticide pools of every HRU with their starting amounts; the irrigation water's pesticide list.
void hru_pest_soil_plant_init();
// Soil and plant pathogen amounts of every HRU.
void path_hru_init();
// Salt-ion arrays of every HRU's soil layers.
void hru_salt_soil_alloc();
// Other-constituent arrays of every HRU's soil layers.
void hru_cs_init();
