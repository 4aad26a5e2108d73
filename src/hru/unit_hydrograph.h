// Sub-daily unit hydrographs of HRUs, routing units and inflow links.
#pragma once

#include "platform/farray.h"

// Fills uh (kept days, steps per day) with the unit-hydrograph ordinates of a time of
// concentration tc (hours).
void unit_hydrograph_init(float& tc, plat::Array2<float>& uh);
