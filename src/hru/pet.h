// Potential evapotranspiration of an HRU and, under Penman-Monteith, the plants' maximum
// transpiration.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

namespace climate_module {
struct WEATHER_DAILY;
}

// The plant canopy as Penman-Monteith sees it. gmax and vpdcoef are those of the last plant of
// the community (maximum leaf conductance, m/s, and its decline per kPa of vapour-pressure
// deficit above 1 kPa).
struct PET_CANOPY {
  int nplants = 0;
  bool any_growing = false;
  float cht_mx = 0.0f;   // tallest canopy, m
  float lai_sum = 0.0f;  // leaf-area index of the community
  float gmax = 0.0f;
  float vpdcoef = 0.0f;
};

struct PET_RESULT {
  float pet = 0.0f;          // mm, before the HRU's coefficient
  float vap_deficit = 0.0f;  // kPa
  float eplant_max = 0.0f;   // mm
};

// Potential evapotranspiration by method: 0 Priestley-Taylor, 1 Penman-Monteith,
// 2 Hargreaves, 3 the station's observed value; any other method keeps prior_pet. Under
// Penman-Monteith a wind below 0.01 m/s is raised to 0.01 in w.
PET_RESULT pet_compute(int method, climate_module::WEATHER_DAILY& w, float elev, float sno_mm, float co2,
                       float albedo, const PET_CANOPY& canopy, float prior_pet);
// The day's HRU's potential evapotranspiration under the day's albedo: day.pet, day.vap_deficit
// and day.eplant_max.
void pet_step(hru_module::HRU_DAY& day);
