// Septic systems of the HRUs: the state and biozone of each HRU's system. The state is kept per
// HRU, so HRUs that share a septic-system record fail and recover on their own.
#pragma once

#include "platform/farray.h"

namespace septic_module {

struct SEPTIC_HRU_STATE {
  int state = 0;          // 0 no system, 2 failing, any other value working
  int days = 0;           // days since the system failed
  float bz_w = 0.0f;      // water passing the biozone, mm
  float bz_clog = 0.0f;   // clogging mass, kg/ha
  float bz_biom = 0.0f;   // live biomass, kg/ha
  float bz_bod = 0.0f;    // oxygen demand, kg/ha
  float bz_fc = 0.0f;     // fecal coliform
  float bz_grow = 0.0f;   // the day's biomass growth, kg/ha
};

inline plat::Array1<SEPTIC_HRU_STATE> sep_hru;  // 1..number of HRUs, made at the first septic day

inline void reset_septic_module() {
  sep_hru = {};
}

}  // namespace septic_module
