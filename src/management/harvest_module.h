// Work values of the harvest routines, shared with the operation executors that call them.
#pragma once

#include "plant/organic_mineral_mass_module.h"

namespace harvest_module {

inline organic_mineral_mass_module::ORGANIC_MASS pl_yield;  // yield of the most recent harvest, kg/ha
inline float harv_eff = 0.0f;                               // efficiency of the most recent harvest

inline void reset_harvest_module() {
  pl_yield = {};
  harv_eff = 0.0f;
}

}  // namespace harvest_module
