// Channel databases of the "cha" channels: the definitions of "channel.cha" with their
// resolved links (indexed 0..largest id), the hydrology, initial-condition and nutrient sets
// (indexed 0..count), and the water-temperature parameters of "temperature.cha".
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

// "channel.cha": a channel and the names of its sets
struct CHANNEL_DEF_NAMES {
  plat::Chr<16> name = "default";
  plat::Chr<16> init;  // "initial.cha"
  plat::Chr<16> hyd;   // "hydrology.cha"
  plat::Chr<16> sed;   // "sediment.cha"
  plat::Chr<16> nut;   // "nutrients.cha"
};

// Positions (from 1; 0 none) of those sets in their tables
struct CHANNEL_DEF_LINKS {
  plat::Chr<16> name = "default";
  int init = 0;
  int hyd = 0;
  int sed = 0;
  int nut = 0;
};

// "hydrology.cha": a trapezoidal channel
struct CHANNEL_HYDROLOGY {
  plat::Chr<16> name = "default";
  float chw = 2.f;          // bankfull (top) width, m
  float chd = 0.5f;         // bankfull depth, m
  float chs = 0.01f;        // slope, m/m
  float chl = 0.1f;         // length, km
  float chn = 0.05f;        // Manning's roughness coefficient
  float spare6 = 0.01f;
  float spare7 = 6.f;
  float spare8 = 0.03f;
  float side_slope = 0.f;   // bank side slope, horizontal per vertical
};

// "initial.cha": the initial-condition sets of channels
struct CHANNEL_INIT_SETS {
  plat::Chr<16> name = "default";
  plat::Chr<16> om_init;    // "om_water.ini" set
  plat::Chr<16> pest_init;  // "pest_water.ini" set
  plat::Chr<16> path_init;
  plat::Chr<16> hmet_init;
  plat::Chr<16> salt_init;
};

// "nutrients.cha": in-stream water-quality parameters
struct CHANNEL_NUTRIENT_PARAMS {
  plat::Chr<16> name;
};

// "hyd-sed-lte.cha": hydrology and sediment of a degradation ("chandeg") channel
struct CHANNEL_HYD_SED_PARAMS {
  plat::Chr<25> name;
  plat::Chr<16> hs_text;
  float chw = 0.f;            // channel width, m
  float chd = 0.f;            // channel depth, m
  float chs = 0.f;            // channel slope, m/m
  float chl = 0.f;            // channel length, km
  float chn = 0.f;            // Manning roughness
  float chk = 0.f;            // bed hydraulic conductivity
  float cherod = 0.f;         // channel erodibility
  float cov = 0.f;            // channel cover factor
  float sinuosity = 0.f;
  float flood_sedfrac = 0.f;  // fraction of flood sediment
  float d50 = 0.f;            // median bed particle size
  float ch_clay = 0.f;        // clay fraction of the bed
  float carbon = 0.f;         // carbon content of the bed
  float ch_bd = 0.f;          // bed bulk density
  float chss = 0.f;           // side slope
  float bankfull_flo = 0.f;   // bankfull flow
  float fps = 1.e-6f;         // floodplain slope
  float fpn = 0.1f;           // floodplain Manning roughness
  float spare[3] = {0.f, 0.f, 0.f};
};

// "temperature.cha": one record
struct WATER_TEMP_PARAMETERS {
  plat::Chr<16> name;
  float temp_sur = 1.f;          // given to HRU surface runoff on snowmelt days
  float temp_gw = 0.97f;         // given to aquifer outflow
  float temp_soil = 1.f;         // given to HRU lateral, tile and other surface runoff
  int temp_days = 6;             // days of air temperature kept by every station
  float temp_slope = 0.67f;      // equilibrium water temperature min(a T + b, T): a
  float temp_intercept = 1.16f;  // b, deg C
};

inline plat::Array1<CHANNEL_DEF_NAMES> ch_dat_c;
inline plat::Array1<CHANNEL_DEF_LINKS> ch_dat;
inline plat::Array1<CHANNEL_HYDROLOGY> ch_hyd;
inline plat::Array1<CHANNEL_INIT_SETS> ch_init;
inline plat::Array1<CHANNEL_NUTRIENT_PARAMS> ch_nut;
inline plat::Array1<CHANNEL_HYD_SED_PARAMS> hyd_sed;
inline WATER_TEMP_PARAMETERS w_temp;

inline void reset_channel_db() {
  ch_dat_c = {};
  ch_dat = {};
  ch_hyd = {};
  ch_init = {};
  ch_nut = {};
  hyd_sed = {};
  w_temp = {};
}

}  // namespace db_module
