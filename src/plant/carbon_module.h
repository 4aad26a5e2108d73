// Soil carbon model state: the parameter block of "basins_carbon.tes", the tillage state that
// speeds up decomposition, and the day flows of the layered carbon cycle (kg C/ha, the last
// layer processed).
#pragma once

#include "platform/farray.h"

namespace carbon_module {

// The 37 values of "basins_carbon.tes"; kept with their defaults, read by no process.
struct CARBON_PARAMETERS {
  float v[37] = {1.5f,    0.42f,   0.05f,     0.1f,      0.0f,    0.95f,   0.7f,    4000.0f, 50.0f,  0.6f,
                 0.0f,    0.0f,    0.0f,      0.6f,      0.55f,   0.6f,    0.55f,   0.0f,    0.0f,   0.3f,
                 0.55f,   0.55f,   1.0f,      0.003f,    0.0164f, 0.02f,   0.000012f, 0.000548f, 0.0405f, 0.0507f,
                 0.0107f, 0.0132f, 1.0f,      0.0f,      0.0f,    10.0f,   0.035f};
};

// Carbon moved by the layered cycle in one layer on one day, kg C/ha.
struct CARBON_DAY_FLOWS {
  float meta_micr = 0.0f;
  float str_micr = 0.0f;
  float str_hs = 0.0f;
  float co2_meta = 0.0f;
  float co2_str = 0.0f;
  float micr_hs = 0.0f;
  float micr_hp = 0.0f;
  float hs_micr = 0.0f;
  float hs_hp = 0.0f;
  float hp_micr = 0.0f;
  float co2_micr = 0.0f;
  float co2_hs = 0.0f;
  float co2_hp = 0.0f;
  float n_returned[8] = {};  // nitrogen moved with each of the eight carbon flows
};

inline CARBON_PARAMETERS carbon_parameters;
inline CARBON_DAY_FLOWS cbn_flows;
// Rate factor of the surface layer's decomposition relative to the deeper layers.
inline float surface_rate_factor = 1.0f;
// Per HRU, 1..number of HRUs: days since the last tillage (0 on its day), its depth (mm) and
// the decomposition factor it gives the surface layer.
inline plat::Array1<int> tillage_days;
inline plat::Array1<float> tillage_depth;
inline plat::Array1<float> tillage_factor;

inline void reset_carbon_module() {
  carbon_parameters = {};
  cbn_flows = {};
  surface_rate_factor = 1.0f;
  tillage_days = {};
  tillage_depth = {};
  tillage_factor = {};
}

}  // namespace carbon_module
