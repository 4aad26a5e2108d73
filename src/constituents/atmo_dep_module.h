// Atmospheric deposition of salt ions ("salt_atmo.cli") and other constituents ("cs_atmo.cli"),
// per deposition station of "atmodep.cli" and per constituent.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace atmo_dep_module {

// Only the series of the run's time code are created.
struct ATMO_CONSTITUENT_DEP {
  float wet_aa = 0.f;             // mg/L in rain
  float dry_aa = 0.f;             // kg/ha per year
  plat::Array1<float> wet_mo;     // mg/L, per month of the series
  plat::Array1<float> dry_mo;     // kg/ha per month
  plat::Array1<float> wet_yr;     // mg/L, per year of the series
  plat::Array1<float> dry_yr;     // kg/ha per year
};

// Stations 0..count (station 0 empty), each with one record per constituent of its group.
inline plat::Array1<plat::Array1<ATMO_CONSTITUENT_DEP>, 0> salt_atmo_dep;
inline plat::Array1<plat::Array1<ATMO_CONSTITUENT_DEP>, 0> cs_atmo_dep;
inline plat::Chr<1> salt_dep_on = "n";
inline plat::Chr<1> cs_dep_on = "n";

inline void reset_atmo_dep_module() {
  salt_atmo_dep = {};
  cs_atmo_dep = {};
  salt_dep_on = "n";
  cs_dep_on = "n";
}

}  // namespace atmo_dep_module
