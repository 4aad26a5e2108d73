// Outflow hydrographs of an HRU's object from the HRU's day.
#pragma once

#include "platform/farray.h"

namespace hru_module {
struct HRU_DAY;
}

// Builds the "tot", "rhg", "sur", "lat" and "til" outflows of the object of HRU day.ihru from
// the HRU's day, with the constituent masses that ride with them, and the object's flow by time
// step.
void hru_outflow_hyds(const hru_module::HRU_DAY& day);

// The oxygen at saturation (g/m^3) of the water that leaves an HRU's soil, at the water
// temperature of the day's mean air temperature tave (deg C): oxygen_saturation of
// channel_water_temp(tave). The HRUs of one station share the day's temperature: the value is
// formed again only when tave's bits differ from the last call's.
float soil_water_oxygen(float tave);

// Spreads today's step flows of an object over its ring of kept days for the sub-daily runoff
// method: the steps (m3) are added to day slot d, the next slot is cleared, and when the lag
// (minutes) spans whole steps the flows move that many steps later, the last ones into the
// next slot.
void hru_step_flow_lag(int d, const float* q_m3, int steps, float lag_min, float step_min,
                       plat::Array2<float>& flow_by_step);
