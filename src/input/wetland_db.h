// Wetland hydrology sets of "hydrology.wet", indexed 0..count with the defaults in element 0.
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

inline plat::Array1<WET_HYDROLOGY> wet_hyd;

inline void reset_wetland_db() {
  wet_hyd = {};
}

}  // namespace db_module
