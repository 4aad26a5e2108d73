// Surface runoff of the current HRU: curve number of the day, daily curve-number runoff,
// sub-daily Green-Ampt runoff, peak rate and rainfall erosivity.
#pragma once

void hru_cn_of_day();
void hru_cn_runoff();
void hru_ga_runoff_subdaily();
void hru_peak_rate();
void hru_rain_erosivity();
