// Outflow hydrographs of an HRU's object from the HRU's day.
#pragma once

#include "platform/farray.h"

// Builds the "tot", "rhg", "sur", "lat" and "til" outflows of the current command's object from
// the day of the current HRU, with the constituent masses that ride with them, and the object's
// flow by time step. Without a current command the HRU's own object is built.
void hru_outflow_hyds();

// Spreads today's step flows of an object over its ring of kept days for the sub-daily runoff
// method: the steps (m3) are added to day slot d, the next slot is cleared, and when the lag
// (minutes) spans whole steps the flows move that many steps later, the last ones into the
// next slot.
void hru_step_flow_lag(int d, const float* q_m3, int steps, float lag_min, float step_min,
                       plat::Array2<float>& flow_by_step);
