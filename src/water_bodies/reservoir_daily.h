// The water balance of a reservoir's day; the daily step itself is res_control
// (water_body_daily.h).
#pragma once

#include "input/reservoir_db.h"

// One day's water of a reservoir (m^3).
struct ReservoirWater {
  float precip = 0.f;   // precipitation on the surface
  float evap = 0.f;     // evaporation taken
  float seep = 0.f;     // seepage taken
  float outflow = 0.f;  // smoothed release
  float stor = 0.f;     // storage at the end of the day
};

// From the storage `stor` (yesterday's plus today's inflow) and the wanted `release` (m^3), the
// surface area of yesterday (ha), the day's precipitation and potential evapotranspiration (mm)
// and hydrology record h: the release is cut to the water there, smoothed against yesterday's
// outflow `flo_smooth` with the rise and fall coefficients (the storage takes up the
// difference), then evaporation and seepage take what they can. Seepage is 240 x k_res x area
// unless `seep_given`, when it is `seep_given_m3` (negative: groundwater gained), which the cells
// have already taken and which therefore leaves before the release and evaporation.
// end = stor + precip - outflow - evap - seep.
ReservoirWater res_water_balance(float stor, float release, float area, float precip, float pet,
                                 const db_module::RES_HYDROLOGY& h, float flo_smooth, float rise_co, float fall_co,
                                 bool seep_given, float seep_given_m3);
