// Land-phase steps of the HRU day that the daily driver calls: temperature of the soil, snow,
// evapotranspiration, run-on, surface runoff with its lag and the soil-water routing. Each
// works on the current HRU.
#pragma once

void soil_temperature();
void hru_snow();
void hru_pet();
void hru_et();
void hru_runon(int& icmd, float& frac);
void hru_surface_runoff();
void hru_soil_water();
void hru_surq_lag();
