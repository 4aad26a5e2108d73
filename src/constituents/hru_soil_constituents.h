// Constituent masses of the HRUs' soil layers.
#pragma once

// Pesticide lists of every HRU's soil layers and irrigation water.
void hru_cs_soil_init();
// Soil and plant pathogen amounts of every HRU.
void path_hru_init();
// Salt-ion arrays of every HRU's soil layers.
void hru_salt_soil_alloc();
// Other-constituent arrays of every HRU's soil layers.
void hru_cs_init();
