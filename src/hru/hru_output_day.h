// The HRU's output day records: created once at set-up and filled at the end of each HRU day
// from the values the land-phase, plant and nutrient processes left.
#pragma once

// Creates every per-HRU output record and accumulator, all zero.
void hru_output_allocate();
// Fills the water-balance, nutrient-balance, losses and plant-weather day records of HRU j.
// The soil-water and snow state fields are left to the HRU writer.
void hru_output_day_fill(int j);
