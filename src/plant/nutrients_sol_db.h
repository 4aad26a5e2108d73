// Soil nutrient starting sets of "nutrients.sol", indexed 0..count; record 0 holds the defaults.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct NUTRIENTS_SOL_RECORD {
  plat::Chr<16> name = "default";
  float exp_co = 0.001f;      // depth decay of carbon and nutrients, 1/mm
  float lab_p = 5.0f;         // labile P at the surface, mg/kg
  float nitrate = 7.0f;       // nitrate N at the surface, mg/kg
  float fr_hum_act = 0.02f;   // fraction of the humus in the active pool
  float spare[7] = {10.0f, 80.0f, 0.5f, 0.15f, 0.25f, 1.2f, 0.85f};
};

inline plat::Array1<NUTRIENTS_SOL_RECORD, 0> sol_nut;

inline void reset_nutrients_sol_db() {
  sol_nut = {};
}

}  // namespace db_module
