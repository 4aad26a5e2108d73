// Albedo of the HRU surface and the water the plant canopy holds back from the day's
// precipitation.
#pragma once

#include "platform/farray.h"

namespace hru_module {
struct HRU_DAY;
}

// The plant cover an HRU's surface steps read: leaf area index of the community and the
// community's maximum, above-ground plant mass and residue mass (kg/ha).
struct CANOPY_COVER {
  float lai_sum = 0.0f;
  float lai_max = 0.0f;
  float plant_mass = 0.0f;
  float residue_mass = 0.0f;
  float cht = 0.0f;      // canopy height, m
  float ln_cmin = 0.0f;  // logarithm of the community's minimum cover factor
  int npl = 0;           // plants in the community
  float rsd_cover = 0.0f;   // sum over plants of (residue + 1) x residue-cover coefficient / 1000
  float cover_coef = 0.0f;  // residue cover coefficient of the cover factor
  float cht_mx = 0.0f;      // tallest canopy height, m
};

// The plant cover of HRU j as its surface steps read it.
CANOPY_COVER hru_canopy_cover(int j);
// The same without the plants' residue cover (rsd_cover stays 0), for the steps that do not read it.
CANOPY_COVER hru_canopy_cover_no_residue_cover(int j);

// Albedo (fraction) of a surface with sno_mm of snow water over a first soil layer of albedo
// soil_alb: 0.8 under more than 0.5 mm of snow, else the soil's, blended with 0.23 under leaves.
float surface_albedo(float sno_mm, float soil_alb, const CANOPY_COVER& cover);
// Canopy capacity of the day (mm) for a maximum storage canmx at full leaf area; 0 without leaves.
float canopy_capacity(float canmx, const CANOPY_COVER& cover);
// One step per day: fills the canopy store canstor from precip (both mm) up to cap; a store above
// a fallen capacity gives its surplus back to the precipitation.
void canopy_fill_day(float cap, float& canstor, float& precip);
// Several steps per day: takes the canopy's fill out of the steps in order.
void canopy_fill_steps(float cap, float& canstor, plat::Array1<float>& steps);

// Albedo of the day of the day's HRU into day.albedo_day, under the cover its plants give today
// (hru_canopy_cover_no_residue_cover).
void hru_albedo(hru_module::HRU_DAY& day, const CANOPY_COVER& cover);
// Interception of the day's precipitation (day.precip_net) by the HRU's canopy, under the cover
// its plants give today (hru_canopy_cover_no_residue_cover).
void canopy_interception(hru_module::HRU_DAY& day, const CANOPY_COVER& cover);
