// Irrigation of an HRU demand's HRU with the water withdrawn for it, and the management log line
// that allocation steps share.
#pragma once

#include <string_view>

#include "objects/hydrograph.h"

// Applies the day's withdrawal of "hru" demand idmd of object iwallo to its HRU: applied and
// runoff depths, days since irrigation, the constituents the water carries, the IRRIGATE line.
void wallo_irrigate(int iwallo, int idmd);

// Share of an "hru" demand's withdrawal that the field neither takes in nor sheds as runoff (the
// loss of the irrigation efficiency), 0 to 1. It is all that such a demand can hand on to a
// receiving object: the rest of the water is already on the field.
float wallo_irrigation_unused_share(int iwallo, int idmd);

// Puts share `share` (0 to 1) of the nitrogen and phosphorus that irrigation water `w` carries
// (kg) into HRU j's surface layer (kg/ha): nitrate and nitrite as nitrate, ammonium as ammonium,
// soluble P as labile P, organic N and P into the stable humus. The nitrogen is booked as the
// HRU's irrigation N.
void irrigation_nutrients_to_soil(int j, const hydrograph_module::HYDROGRAPH& w, float share);

// Writes one line of "mgt_out.txt" for HRU j, when management output is on and the file is open:
// the HRU and date, the name and operation, the HRU's state (of plant ipl) and the values given.
void wallo_mgt_line(int j, std::string_view name, std::string_view operation, int ipl, const float* vals, int nvals);
