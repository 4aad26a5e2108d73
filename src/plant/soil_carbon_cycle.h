// Layered soil carbon and nitrogen cycle (carbon code 2).
#pragma once

// One day of HRU j: litter, microbial and humus carbon with the nitrogen each flow
// carries, mineralisation or immobilisation against the mineral pools, organic phosphorus
// mineralisation and denitrification, layer by layer.
void soil_carbon_nitrogen_cycle(int j);

// N:C ratios of new microbial biomass, slow humus and passive humus.
struct NEW_POOL_NC {
  float ncbm = 0.0f;
  float nchs = 0.0f;
  float nchp = 0.0f;
};
// Ratios of a deeper layer from its mineral N concentration (mg/kg, truncated to a whole number).
NEW_POOL_NC nc_from_mineral_n(float mineral_n_mg_kg);
// Ratios of the surface layer from the surface residue's N and carbon (kg/ha).
NEW_POOL_NC nc_from_residue(float residue_n, float residue_c);
