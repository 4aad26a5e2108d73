// Aquifer parameter records of "aquifer.aqu" (indexed 0..largest id, element 0 the defaults)
// and the constituent initial-set names of "initial.aqu_cs".
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

// Storage (mm) = (dep_bot - water-table depth) * 1000 * sp_yld.
struct AQUIFER_PARAMETERS {
  plat::Chr<16> name;
  plat::Chr<16> cs_init;      // record of "initial.aqu_cs"
  float flo_init_mm = 0.05f;  // initial groundwater flow, mm
  float dep_bot = 0.f;        // depth of the aquifer bottom below the surface, m
  float dep_wt_init = 0.f;    // initial depth of the water table, m
  float no3_init = 0.f;       // initial nitrate concentration, mg/L
  float minp_init = 0.f;      // mineral phosphorus concentration, mg/L
  float cbn_init = 0.5f;      // initial carbon content
  float flo_dist = 50.f;      // flow distance
  float bf_max = 0.f;         // maximum baseflow, mm
  float alpha = 0.f;          // baseflow recession constant, 1/day
  float revap_co = 0.f;       // revap = revap_co * potential evapotranspiration
  float deep_seep = 0.f;      // part of the recharge that seeps to the deep aquifer
  float sp_yld = 0.f;         // specific yield
  float hlife_n = 30.f;       // nitrate half-life, days
  float flo_min = 0.f;        // water-table depth (m) up to which baseflow occurs
  float revap_min = 0.f;      // water-table depth (m) below which revap occurs
};

struct AQU_CS_INIT {
  plat::Chr<16> name;
  plat::Chr<16> pest;  // "pest_water.ini" set
  plat::Chr<16> path;  // "path_water.ini" set
  plat::Chr<16> hmet;
  plat::Chr<16> salt;  // "salt_aqu.ini" set
  plat::Chr<16> cs;    // "cs_aqu.ini" set
};

inline plat::Array1<AQUIFER_PARAMETERS, 0> aqu_dat;
inline plat::Array1<AQU_CS_INIT> aqu_cs_init;  // 1..count

inline void reset_aquifer_db() {
  aqu_dat = {};
  aqu_cs_init = {};
}

}  // namespace db_module
