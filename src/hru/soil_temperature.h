// Daily temperature of the soil layers.
#pragma once

#include "hru/soil_module.h"

namespace hru_module {
struct HRU_DAY;
}
struct CANOPY_COVER;

// The day's surface conditions that drive the soil temperature.
struct SOIL_HEAT_DAY {
  float tmax = 0.0f, tmin = 0.0f, tave = 0.0f;  // air temperatures, deg C
  float solar = 0.0f;                          // solar radiation, MJ/m2/day
  float albedo = 0.0f;                         // surface albedo of the day
  float tann = 0.0f;                           // annual mean air temperature, deg C
  float cover_mass = 0.0f;                     // above-ground plant mass plus residue, kg/ha
  float sno_mm = 0.0f;                         // snow water, mm
  int sep_layer = 0;                           // first layer kept warm by septic effluent, 0 none
};

// Damping depth (mm) of a soil of mean bulk density avbd (Mg/m3) holding sw mm of water in a
// profile zb mm deep.
float soil_damping_depth(float avbd, float sw, float zb);
// Moves every layer of sol a fifth of the way toward its temperature of the day.
void soil_layer_temperatures(soil_module::SOIL_PROFILE& sol, const SOIL_HEAT_DAY& day);
// Soil temperature of the day's HRU under the day's albedo, on the annual mean air temperature of
// weather generator iwgn (the HRU's station's), under the cover its plants give today
// (hru_canopy_cover_no_residue_cover).
void soil_temperature(const hru_module::HRU_DAY& day, int iwgn, const CANOPY_COVER& cover);
