// Pathogens of the HRUs: the set-up of their soil and plant amounts and the daily steps of
// HRU j (percolation, runoff and sediment loss, foliar wash-off, die-off and regrowth).
#pragma once

// Die-off and regrowth of one population over a day: net rate r (1/day, die-off less regrowth,
// temperature corrected). A population above zero becomes max(min_pop, e^-r x F); an empty one
// stays empty.
float path_day_population(float f, float r, float min_pop);

void path_soil_percolate(int j);
// The day's pathogens of HRU j; those on the eroded sediment are enriched by sed_enrich.
void path_hru_process(int j, float sed_enrich);
// The day's foliar pathogens of HRU j: washed off by a rain of at least 2.54 mm (the day's
// precip) and dying off at the day's mean air temperature tave (deg C).
void path_foliar_washoff(int j, float precip, float tave);
