// Initial pathogens of water bodies ("path_water.ini"): sets indexed 1..count with their
// names in a parallel table.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct PATH_WATER_SET {
  plat::Array1<float> water;    // one value per pathogen
  plat::Array1<float> benthic;  // one value per pathogen
};

inline plat::Array1<PATH_WATER_SET> path_water_sets;
inline plat::Array1<plat::Chr<16>> path_water_names;

inline void reset_path_water_db() {
  path_water_sets = {};
  path_water_names = {};
}

}  // namespace db_module
