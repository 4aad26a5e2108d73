// Initial pesticide, pathogen and heavy-metal sets of the HRUs ("pest_hru.ini", "path_hru.ini",
// "hmet_hru.ini"): per set a name and, per constituent of its list in list order, a soil value
// and a plant value. Each table runs 1..its count.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace hru_ini_module {

struct HRU_CS_INI {
  plat::Chr<16> name;
  plat::Array1<float> soil;   // one value per constituent of the list
  plat::Array1<float> plant;  // one value per constituent of the list
};

inline plat::Array1<HRU_CS_INI> pest_hru_ini;  // soil in mg/kg, plant in kg/ha
inline plat::Array1<HRU_CS_INI> path_hru_ini;  // pathogen amounts of the top layer and the plants
inline plat::Array1<HRU_CS_INI> hmet_hru_ini;  // held; no process uses it

inline void reset_hru_ini_module() {
  pest_hru_ini = {};
  path_hru_ini = {};
  hmet_hru_ini = {};
}

}  // namespace hru_ini_module
