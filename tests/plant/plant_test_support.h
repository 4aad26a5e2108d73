// State of the plant tests: HRUs on a layered loam with their nutrient pools, a small plant
// database (an annual crop, a perennial grass and a legume) and plant communities built from it.
#pragma once

#include "hru/hru_module.h"

#include <initializer_list>

namespace plant_test {

enum Plant { CORN = 1, PASTURE = 2, BEAN = 3 };

// Resets every module and makes n HRUs on a loam with layers ending at the given depths (mm;
// a 10 mm surface layer is added in front), at 15 deg C and field capacity, with their
// nutrient pools, under carbon code `carbon`.
void make_hrus(int n, std::initializer_list<float> depths = {300.f, 1000.f}, int carbon = 0);
// The three plant records with their curves, and one weather generator with a station.
void make_plant_db();
// Gives HRU j a community of the given plants (all growing, starting from seed), built as the
// set-up builds it.
void make_community(int j, std::initializer_list<Plant> plants, float biomass = 0.f, float residue = 0.f);
// Day weather of station 1: mean temperature, solar radiation and day length.
void set_weather(float tave, float solar, float day_length = 14.f);
// HRU j's day record, begun on a copy of station 1's weather of the day, as the HRU's day takes it.
hru_module::HRU_DAY plant_day(int j);
// Total nitrogen and phosphorus of HRU j: soil mineral and organic pools, surface residue and plants.
double total_n(int j);
double total_p(int j);
// Organic carbon of HRU j's soil pools of the layered cycle.
double layered_carbon(int j);

}  // namespace plant_test
