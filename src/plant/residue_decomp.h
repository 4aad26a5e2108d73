// Residue decomposition and humus mineralisation of the static humus model (carbon code 0).
#pragma once

// One day of HRU j: surface residue to nitrate, labile P and active humus; humus
// nitrogen exchange and mineralisation, litter decay and denitrification in every layer.
void residue_decomp_mineral(int j);
// Temperature factor of decomposition at t deg C.
float decomp_temp_factor(float t);
// Water factor of decomposition from a layer's water st and field capacity fc (mm).
float decomp_water_factor(float st, float fc);
