// Sub-daily unit hydrographs of HRUs, routing units and inflow links.
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"

// Fills uh (kept days, steps per day) with the unit-hydrograph ordinates of a time of
// concentration tc (hours).
void unit_hydrograph_init(float& tc, plat::Array2<float>& uh);
// Spreads a day's surface volume over a ring of kept days (kept day first, then steps): the
// slot before `day` is cleared and becomes the last of the coming days, and today's volume is
// added to today and the following days by the unit-hydrograph ordinates. extra1 and extra2
// are not used.
void ru_hyd_dayshift(int day, float volume, const hydrograph_module::HYDROGRAPH& extra1,
                     const hydrograph_module::HYDROGRAPH& extra2, const plat::Array2<float>& uh,
                     plat::Array2<float>& buffer);
