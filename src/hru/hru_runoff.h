// Surface runoff of the current HRU: curve number of the day, daily curve-number runoff,
// sub-daily Green-Ampt runoff, peak rate, rainfall erosivity and sub-daily detachment.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

void hru_cn_of_day(const hru_module::HRU_DAY& day);
void hru_cn_runoff(const hru_module::HRU_DAY& day);
void hru_ga_runoff_subdaily(const hru_module::HRU_DAY& day);
void hru_peak_rate(hru_module::HRU_DAY& day);
void hru_rain_erosivity(hru_module::HRU_DAY& day);
// Splash and overland-flow detachment coefficient of a soil texture (clay and silt in %).
float texture_detach_coef(float clay, float silt);
// Soil detached by splash and overland flow in every step of a sub-daily day, into sed_step.
void hru_detach_subdaily(const hru_module::HRU_DAY& day);
