// Aquifer records that other subsystems read: the aquifers' constituent masses and the
// pesticide balances of the aquifer outputs.
#pragma once

#include "platform/farray.h"

namespace aquifer_module {

// One pesticide's aquifer balance for a period, kg.
struct AQUIFER_PEST_BALANCE {
  float tot_in = 0.0f;
  float sol_flo = 0.0f;
  float sor_flo = 0.0f;
  float sol_perc = 0.0f;
  float react = 0.0f;
  float metab = 0.0f;
  float stor_ave = 0.0f;
  float stor_init = 0.0f;  // storage when printing starts ("stor_init_kg")
  float stor_final = 0.0f;
};

// Constituent amounts held by an aquifer (each list only when its group is simulated).
struct AQU_CONSTITUENTS {
  plat::Array1<float> pest;  // pesticide masses, kg
};

inline plat::Array1<AQU_CONSTITUENTS> cs_aqu;  // 1..aquifers
// Per aquifer one record per pesticide, for the day, month, year and whole run.
inline plat::Array1<plat::Array1<AQUIFER_PEST_BALANCE>> aqu_pest_d, aqu_pest_m, aqu_pest_y, aqu_pest_a;
// The basin's records, one per pesticide.
inline plat::Array1<AQUIFER_PEST_BALANCE> basin_aqu_pest_d, basin_aqu_pest_m, basin_aqu_pest_y, basin_aqu_pest_a;

}  // namespace aquifer_module
