// Plant-parameter regions ("plant_parms.sft"): per region its HRUs and the values it gives to
// named parameters of named plants growing in them.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct PLANT_PARM_OVERRIDE {
  plat::Chr<16> parm = "default";   // "lai_pot", "harv_idx", "pest_stress" or "epco"
  plat::Chr<16> plant = "default";  // plant name, compared with the plants of an HRU's community
  float value = 0.f;                // value given to the parameter
  plat::Chr<16> spare_text;
  float spare_a = 0.f;
  float spare_b = 0.f;
  float spare_c = 0.f;
  float spare_d = 0.f;
};

struct PLANT_PARM_REGION {
  plat::Chr<16> name;
  int n_plants = 0;                            // plants with overrides
  int n_parms = 0;                             // parameters per plant
  int hru_count = 0;
  plat::Array1<int> hrus;                      // 1..hru_count
  plat::Array1<PLANT_PARM_OVERRIDE> overrides;  // 1..n_plants x n_parms
};

// 1..plant_parm_region_count; a single default region at index 0 when no file is read.
inline plat::Array1<PLANT_PARM_REGION, plat::ANY_LBOUND> plant_parm_regions;

inline void reset_plant_parms_db() {
  plant_parm_regions = {};
}

}  // namespace db_module
