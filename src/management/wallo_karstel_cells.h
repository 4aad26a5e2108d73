// Water for water-allocation demands from KARSTEL cells.
#pragma once

#include "platform/fchar.h"

// Serves a request (m3) of an "hru" or "muni" demand from the pumping layer of KARSTEL: one cell
// (`cell` above 0, numbered row by row) or the cells linked to HRU `iob` (`cell` 0), each asked
// for an equal share of what it stores between its head and the layer bottom. Adds a well row per
// cell pumped and, with transport on, moves the nitrate and phosphorus pumped for irrigation to
// the HRU. taken and unmet are set to 0 first.
void wallo_karstel_avail(int cell, int iob, float request, float& taken, float& unmet,
                         const plat::Chr<10>& dmd_typ);
