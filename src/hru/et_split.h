// Spending of the day's potential evapotranspiration: canopy water, plant transpiration demand,
// snow sublimation, ponded water and soil evaporation down to 500 mm.
#pragma once

#include "hru/soil_module.h"

namespace hru_module {
struct HRU_DAY;
}
struct CANOPY_COVER;

// What the split reads and changes besides the soil profile. Water in mm unless stated.
struct ET_DEMAND {
  float pet = 0.0f;           // potential evapotranspiration of the day
  float canopy_store = 0.0f;  // water held on the canopy (changed)
  float lai = 0.0f;           // leaf area index of the plant community
  float cover_mass = 0.0f;    // above-ground plant mass plus residue, kg/ha
  float sno_mm = 0.0f;        // snow water (changed)
  float esco = 0.0f;          // soil evaporation compensation factor
  float tave = 0.0f;          // mean air temperature of the day, deg C
  float area_ha = 0.0f;       // HRU area, ha
  bool wetland = false;       // the HRU has a wetland
  float pond_vol = 0.0f;      // water ponded in the wetland, m3 (changed)
  float evap_coef = 0.0f;     // evaporation coefficient of the wetland
  float no3_1 = 0.0f;         // nitrate of layers 1 and 2, kg N/ha (changed)
  float no3_2 = 0.0f;
  // Results.
  float ecanopy = 0.0f;
  float eplant_max = 0.0f;    // kept as given when the canopy takes the whole demand
  float esnow = 0.0f;         // sublimation added to the value given
  float esoil = 0.0f;         // kept as given when nothing is left after the canopy
  float pond_evap = 0.0f;     // water evaporated from the pond, m3
};

// Splits d.pet over the canopy, plants, snow, pond and the layers of sol (whose st and sw it
// lowers).
void et_split_demand(ET_DEMAND& d, soil_module::SOIL_PROFILE& sol);
// The split for the day's HRU into day.ecanopy, day.eplant_max, day.esnow and day.esoil, under
// the cover its plants give today (hru_canopy_cover_no_residue_cover).
void et_split(hru_module::HRU_DAY& day, const CANOPY_COVER& cover);
