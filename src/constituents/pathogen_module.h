// Pathogens of the HRUs: the amounts in each soil layer and on and in each plant, in the unit of
// the pathogen inputs. Only the top layer takes part in the daily processes.
#pragma once

#include "platform/farray.h"

namespace pathogen_module {

struct HRU_PATH_POOLS {
  plat::Array2<float> soil;      // (layer, pathogen)
  plat::Array2<float> plant_on;  // (plant, pathogen) on the foliage
  plat::Array2<float> plant_in;  // (plant, pathogen) inside the plant
  plat::Array1<float> water;     // (pathogen) the HRU's water, kept at 0
};

inline plat::Array1<HRU_PATH_POOLS> hru_path;  // 1..number of HRUs when pathogens exist

inline void reset_pathogen_module() {
  hru_path = {};
}

}  // namespace pathogen_module
