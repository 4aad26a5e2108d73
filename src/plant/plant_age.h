// Year-end work of the plants: perennials age, and the year's yield sums start again.
#pragma once

// At the end of the year, for every plant of HRU j's community: a perennial's age in years
// grows by one, up to its years to maturity; the yield and harvest count of the year, whose
// yearly line has been written, start again from zero.
void plant_age_year_end(int j);
