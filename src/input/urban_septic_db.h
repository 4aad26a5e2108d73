// The urban land types ("urban.urb") and the septic effluent types ("septic.sep"), indexed
// 0..count; element 0 holds the default record. Read once at set-up, read-only afterwards.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct URBAN_DB {
  plat::Chr<16> name;
  float imp_frac = 0.05f;    // impervious fraction of the urban HRU
  float dcimp_frac = 0.05f;  // directly connected impervious fraction
  float curb_den = 0.f;      // curb length density
  float washoff_co = 0.f;    // wash-off coefficient of the build-up and wash-off method
  float dirt_max = 1000.f;   // maximum dirt build-up per curb length
  float dirt_half = 1.f;     // days to reach half of dirt_max
  float tn_conc = 0.f;       // total N of the washed-off dirt, mg/kg
  float tp_conc = 0.f;       // total P of the washed-off dirt, mg/kg
  float no3_conc = 0.f;      // nitrate of the washed-off dirt, mg/kg
  float urban_cn = 98.f;     // curve number of the impervious part
};

// Effluent concentrations of a septic system type, scaled by the day's effluent volume.
struct SEPTIC_DB {
  plat::Chr<20> name;
  float sep_v1 = 0.f;
  float sep_dem = 0.f;    // oxygen demand, decaying at a first-order rate in the septic zone
  float sep_grow = 0.f;   // drives the growth of the septic zone's biomass
  float sep_nh4 = 0.f;
  float sep_no3 = 0.f;
  float sep_no3b = 0.f;
  float sep_orgn = 0.f;   // organic N, half to each of the layer's two organic pools
  float sep_minp = 0.f;
  float sep_orgp = 0.f;   // organic P, half to each of the two organic pools
  float sep_mix = 0.f;    // mixed by volume into a decaying concentration of the septic zone
};

inline plat::Array1<URBAN_DB, 0> urban_db;
inline plat::Array1<SEPTIC_DB, 0> septic_db;

inline void reset_urban_septic_db() {
  urban_db = {};
  septic_db = {};
}

}  // namespace db_module
