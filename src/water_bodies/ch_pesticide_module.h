// Pesticide balances of the chandeg channels: per channel and pesticide the day's terms and
// their period sums and the basin sums (the pesticide step's work list is the channel day's).
#pragma once

#include "platform/farray.h"

namespace ch_pesticide_module {

// One pesticide's channel balance of a period, kg.
struct CH_PESTICIDE_PROCESSES {
  float tot_in = 0.0f;       // entering the channel
  float sol_out = 0.0f;      // dissolved, leaving with the outflow
  float sor_out = 0.0f;      // sorbed, leaving with the outflow
  float react_h2o = 0.0f;    // decayed in the water column
  float metab_h2o = 0.0f;    // formed as a metabolite in the water column
  float volat = 0.0f;        // volatilised
  float settle = 0.0f;       // settled from water to bed
  float resuspend = 0.0f;    // resuspended from bed to water
  float diffuse = 0.0f;      // diffusion, bed to water positive
  float react_benth = 0.0f;  // decayed in the bed
  float metab_benth = 0.0f;  // formed as a metabolite in the bed
  float bury_benth = 0.0f;   // buried out of the active bed
  float water_stor = 0.0f;   // in the channel water at the end of the day
  float benthic = 0.0f;      // in the bed at the end of the day
};

// One balance per pesticide of the constituent list.
struct CH_PESTICIDE_OUTPUT {
  plat::Array1<CH_PESTICIDE_PROCESSES> pest;
};

inline plat::Array1<CH_PESTICIDE_OUTPUT, 0> ch_pest_d;  // 0..channels
inline plat::Array1<CH_PESTICIDE_OUTPUT, 0> ch_pest_m;
inline plat::Array1<CH_PESTICIDE_OUTPUT, 0> ch_pest_y;
inline plat::Array1<CH_PESTICIDE_OUTPUT, 0> ch_pest_a;
inline CH_PESTICIDE_OUTPUT ch_pest_wrk0;  // zeros, to reset the day's balance
inline CH_PESTICIDE_OUTPUT bch_pest_d;    // basin sums of all channels
inline CH_PESTICIDE_OUTPUT bch_pest_m;
inline CH_PESTICIDE_OUTPUT bch_pest_y;
inline CH_PESTICIDE_OUTPUT bch_pest_a;

inline void reset_ch_pesticide_module() {
  ch_pest_d = {};
  ch_pest_m = {};
  ch_pest_y = {};
  ch_pest_a = {};
  ch_pest_wrk0 = {};
  bch_pest_d = {};
  bch_pest_m = {};
  bch_pest_y = {};
  bch_pest_a = {};
}

}  // namespace ch_pesticide_module
