// Urban loads: the impervious part of an urban HRU replaces its share of the day's sediment
// and nutrient losses by regression storm loads or by street dirt built up between storms,
// washed off by runoff and removed by sweeping.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Storm load (kg) of HRU j by regression equation ieq on a day of precip mm: 2 suspended solids,
// 3 total nitrogen, 4 total phosphorus, with the coefficients of the region of its weather
// generator. 0 for another equation or a region outside 1 to 3.
float urban_regression_load(int j, int ieq, float precip);
// The day's urban loads of HRU day.ihru by its land use's urban method.
void urban_buildup_washoff(const hru_module::HRU_DAY& day);
// Street sweeping of HRU j: removes its share of the dirt built up.
void urban_sweep_dirt(int j);

// Dirt on the street after twash days of build-up toward dirt_max, half of it after dirt_half
// days (per curb km); 0 without a maximum.
float urban_dirt(float twash, float dirt_max, float dirt_half);
// The build-up days that leave dirt d; 0 without a maximum.
float urban_build_days(float d, float dirt_max, float dirt_half);
