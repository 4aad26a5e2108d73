// Set-up of the HRUs' plant communities and soil nutrient pools.
#pragma once

namespace organic_mineral_mass_module {
struct SOIL_PROFILE_MASS1;
}

// Creates the per-HRU plant, soil nutrient and carbon arrays that do not exist yet.
void plant_hru_arrays_allocate();
// Builds every HRU's plant community from its land use, and the basin list of plant names.
void hru_plant_init_all();
// Builds the community of HRU j from its plant-community record: lu_change 0 at set-up, 1
// after a land-use change, which rebuilds it from the start.
void plant_community_init(int lu_change, int j);
// Fills the nutrient pools of HRU j's soil layers for soil record isol.
void soil_nutrient_init(int j, int isol);
// Sizes one profile's pools to nly layers, all zero.
void soil_mass_allocate(organic_mineral_mass_module::SOIL_PROFILE_MASS1& s, int nly);
// Heat units to maturity (deg C days) of a plant with days to maturity D and base temperature
// tb, summed from day start over D + 1 days of the monthly mean temperatures tm (1..12) of a
// generator, the day of year wrapping past 365.
float heat_units_to_maturity(const float (&tm)[12], int start, int days, float tb);
// Day of year on which the sum of the positive monthly mean temperatures, counted from day 1
// (north) or 181 (south), first exceeds 15 percent of the year's; 0 when none does.
int planting_day(const float (&tm)[12], float lat);
