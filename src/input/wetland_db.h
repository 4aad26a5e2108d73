// Wetland hydrology sets of "hydrology.wet", indexed 0..count with the defaults in element 0,
// and the HRU wetlands of "wetland.wet" with the names and resolved positions of their records.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct WET_HYDROLOGY {
  plat::Chr<25> name = "default";
  float psa = 0.f;        // surface area at the principal level, fraction of the HRU area
  float pdep = 0.f;       // depth at the principal level, mm
  float esa = 0.f;        // surface area at the emergency level, fraction of the HRU area
  float edep = 0.f;       // depth at the emergency level, mm
  float k = 0.01f;        // hydraulic conductivity of the bottom
  float evrsv = 0.7f;     // evaporation coefficient
  float wet_par7 = 1.f;   // coefficients of the volume - surface-area relation
  float wet_par8 = 1.f;
  float wet_par9 = 1.f;
  float wet_par10 = 0.5f;
};

// A line of "wetland.wet": the wetland and the names of its records.
struct WETLAND_NAMES {
  plat::Chr<25> name = "default";
  plat::Chr<25> init;  // "initial.res" set
  plat::Chr<25> hyd;   // "hydrology.wet" record
  plat::Chr<25> rel;   // "res_rel.dtl" release table
  plat::Chr<25> sed;   // "sediment.res" record
  plat::Chr<25> nut;   // "nutrients.res" record
};

// Positions of those records (0: not found), and the constituent sets that "wetland.wet_cs"
// gives the wetland.
struct WETLAND_DATA {
  plat::Chr<25> name = "default";
  int init = 0;
  int hyd = 0;
  int rel = 0;
  int sed = 0;
  int nut = 0;
  int salt = 0;
  int cs = 0;
};

inline plat::Array1<WET_HYDROLOGY, 0> wet_hyd;
inline plat::Array1<WETLAND_NAMES, 0> wet_names;  // 0..wetland count, in file order from 1
inline plat::Array1<WETLAND_DATA, 0> wet_data;    // same positions

inline void reset_wetland_db() {
  wet_hyd = {};
  wet_names = {};
  wet_data = {};
}

}  // namespace db_module
