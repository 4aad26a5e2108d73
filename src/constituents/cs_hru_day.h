// The other-constituent steps that the HRU day runs before its water moves.
#pragma once

#include "climate/climate_module.h"

// In runs with other constituents, scales the HRU's weather of the day by the precipitation and
// temperature factors when their files were read.
void cs_weather_factors(climate_module::WEATHER_DAILY& w);
// Reactions, then sorption equilibrium, of the other constituents in HRU j's soil.
void cs_hru_soil_chemistry(int j);
