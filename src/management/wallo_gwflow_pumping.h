// Pumping of gwflow cells for water-allocation demands.
#pragma once

#include "platform/fchar.h"

// Serves a request (m3) of an "hru" or "muni" demand from gwflow cells: one cell (`cell` above
// 0, a user cell number) or the cells linked to HRU `object` (`cell` 0), each asked for an equal
// share. Books the water, heat and solutes pumped in the cells' day and period terms and, for
// irrigation, hands the pumped solutes to the HRU. pumped and not_met are set to 0 first.
void wallo_gwflow_pump(int cell, int object, float request, float& pumped, float& not_met,
                       const plat::Chr<10>& demand_type);
