// The day's demand of a water-allocation demand and its shares by source.
#pragma once

#include "objects/hydrograph.h"

// Sets the demand's volume of the day in the object's day output, its unmet volume to it and
// each source's share (the demand's fraction of it).
void wallo_demand(int iwallo, int idmd);

// The entry of recall object irec for today (by day, month or year as its series runs). False,
// leaving h alone, when the object has no such series or the day lies outside it.
bool wallo_recall_day(int irec, hydrograph_module::HYDROGRAPH& h);
