// Surface runoff of the current HRU: curve number of the day, daily curve-number runoff,
// sub-daily Green-Ampt runoff, peak rate, rainfall erosivity and sub-daily detachment.
#pragma once

void hru_cn_of_day();
void hru_cn_runoff();
void hru_ga_runoff_subdaily();
void hru_peak_rate();
void hru_rain_erosivity();
// Splash and overland-flow detachment coefficient of a soil texture (clay and silt in %).
float texture_detach_coef(float clay, float silt);
// Soil detached by splash and overland flow in every step of a sub-daily day, into sed_step.
void hru_detach_subdaily();
