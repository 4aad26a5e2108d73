// Harvest index, partition of the plant's mass, dormancy, senescence and the start of growth.
#pragma once

#include "plant/plant_module.h"

// Harvest index of plant ipl of HRU j, grown by heat units and cut by water shortage:
// the day's potential evapotranspiration and the plants' transpiration (mm) join its sums.
void plant_harvest_index(int j, int ipl, float pet, float transpired);
// The harvest index of a plant being set out (a community's set-up, a transplant), formed without
// water of the day.
// The day's PET and transpiration are summed by the day's growth alone, not twice.
inline void plant_harvest_index_at_set_out(int j, int ipl) { plant_harvest_index(j, ipl, 0.0f, 0.0f); }
// Adds the day's growth to plant ipl of HRU j and splits it into leaf, stem, seed (or
// tuber) and root with their carbon, nitrogen and phosphorus.
void plant_mass_partition(int j, int ipl);
// Day-length dormancy of plant ipl of HRU j on a day of day_length hours.
void plant_dormancy(int j, int ipl, float day_length);
// Leaf decline of plant ipl, with the leaves dropped to its surface residue.
void plant_senescence(int j, int ipl);
// Last day of the year: above-ground mass beyond the plant's maximum goes to its residue.
void plant_year_end_biomass(int j, int ipl);
// Makes plant ipl of HRU j a seedling with empty pools.
void plant_set_growing(int j, int ipl);
// Sets plant ipl of HRU j out as transplant record t.
void pl_grow_init(int j, int ipl, int t);
// True when the plant of status st starts its growth by soil moisture ("moisture_gro").
bool plant_moisture_triggered(const plant_module::PLANT_STATUS& st);
// Starts the growth of the plant of status st: heat units from 0, growing and not dormant.
void plant_start_growth(plant_module::PLANT_STATUS& st);
// Plants of HRU j waiting for the rains (growth triggered by moisture) start growing once the
// station's precipitation-to-PET ratio of the recent window rises above one half.
void plant_moisture_start(int j);
