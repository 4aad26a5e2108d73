// Set-up of the HRUs' layered soils from the "soils.sol" records.
#pragma once

#include "hru/soil_module.h"

// Water of the profile's layers 1..nly (mm), summed layer after layer from layer 1, two layers
// a pass: the same additions in the same order as one layer a pass.
[[gnu::always_inline]] inline float profile_water_sum(const soil_module::SOIL_PROFILE& sol) {
  const int n = sol.nly;
  if (n < 1) return 0.0f;
  PLAT_CHECK_BOUND("soil layers", n, sol.phys.lbound(), sol.phys.ubound());
  const soil_module::SOIL_PHYSICAL_PROPERTIES* const p = &sol.phys(1);
  float s = 0.0f;
  int k = 0;
  for (; k + 2 <= n; k += 2) {
    s += p[k].st;
    s += p[k + 1].st;
  }
  if (k < n) s += p[k].st;
  return s;
}

// The layers' physical and soil-layer records of a profile side by side, layer k at phys[k - 1]
// and ly[k - 1] (null for a profile without layers); the walk's last layer is checked once
// against both arrays in test builds.
struct PROFILE_LAYERS {
  soil_module::SOIL_PHYSICAL_PROPERTIES* phys;
  soil_module::SOILAYER* ly;
};
[[gnu::always_inline]] inline PROFILE_LAYERS profile_layers(soil_module::SOIL_PROFILE& sol) {
  const int n = sol.nly;
  if (n < 1) return {nullptr, nullptr};
  PLAT_CHECK_BOUND("soil layers", n, sol.phys.lbound(), sol.phys.ubound());
  PLAT_CHECK_BOUND("soil layers", n, sol.ly.lbound(), sol.ly.ubound());
  return {&sol.phys(1), &sol.ly(1)};
}

// Builds one template per soil record and gives every HRU a copy of its soil's template, with
// its septic layer and wetting-front suction head.
void soil_profile_setup();
// Defaults and derived values of template isol.
void soil_phys_init(int isol);
// Layer water capacities, starting water and profile sums of a profile from its layers'
// depths and properties; the sums start from zero.
void soil_profile_sums(soil_module::SOIL_PROFILE& sol);
// soil_profile_sums on the soil of HRU j.
void soil_profile_totals(int j);
// Detached-sediment fractions of a profile from its top layer's texture.
void soil_sed_fractions(soil_module::SOIL_PROFILE& sol);
void soil_sed_particle_fractions(int j);
// Inserts a layer boundary at depth (mm) into HRU j's soil and recomputes its
// capacities and sums. A depth at an existing boundary, above the second layer's top or at or
// below the profile bottom leaves the profile as it is.
void soil_layer_split(int j, float depth);
// Wetting-front suction head (mm) from porosity, clay and sand (%) of the top layer.
float wetting_front_suction(float por, float clay, float sand);
