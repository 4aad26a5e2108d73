// Plant-growth soft data ("plant_gro.sft"): regions of HRUs with observed values per plant.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct PLANT_GRO_SOFT {
  plat::Chr<16> plant_name = "default";
  float obs[6] = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f};  // observed values; obs[0] the calibration target
};

struct PLANT_GRO_REGION {
  plat::Chr<16> name;
  int plant_tot = 0;
  int elem_tot = 0;
  plat::Array1<int> elem;              // member HRUs, 1..elem_tot
  plat::Array1<PLANT_GRO_SOFT> plants;  // 1..plant_tot
};

inline plat::Array1<PLANT_GRO_REGION> plant_gro_regions;  // 1..plant_gro_region_count
inline int plant_gro_region_count = 0;

inline void reset_plant_gro_db() {
  plant_gro_regions = {};
  plant_gro_region_count = 0;
}

}  // namespace db_module
