// Reservoir objects and the resolved database links of the "reservoir.res" records.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace reservoir_module {

struct RESERVOIR_DATA {
  plat::Chr<13> name = "default";
  int ob = 0;     // object number of the reservoir
  int props = 0;  // "reservoir.res" record number
};

// Indexes of the records that a "reservoir.res" record names (0: not resolved).
struct RES_DATABASE_LINKS {
  plat::Chr<25> name = "default";
  int init = 0;
  int hyd = 0;
  int release = 0;
  int sed = 0;
  int nut = 0;
  int salt = 0;  // reservoir salt initial set
  int cs = 0;    // reservoir cs parameter set
};

inline plat::Array1<RESERVOIR_DATA> res_ob;        // 0..number of reservoirs
inline plat::Array1<RES_DATABASE_LINKS> res_links;  // 0..count of "reservoir.res"

inline void reset_reservoir_module() {
  res_ob = {};
  res_links = {};
}

}  // namespace reservoir_module
