// Channel databases of the "cha" channels: the definitions of "channel.cha" with their
// resolved links (indexed 0..largest id), the hydrology, initial-condition and nutrient sets
// (indexed 0..count), the route nutrient records of "nutrients.rte" and the water-temperature
// parameters of "temperature.cha". Element 0 of every set table holds the record type's
// initial values and serves channels whose set is not found.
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
  // Kept as read; the channel's pathogen, salt and cs sets are named in "initial.cha_cs".
  plat::Chr<16> path_init;
  plat::Chr<16> hmet_init;
  plat::Chr<16> salt_init;
};

// Positions of the initial sets that an "initial.cha" set names, filled by the channel set-up:
// organic-mineral, pesticide, pathogen, heavy-metal, salt and cs sets. 1 until resolved.
struct CHANNEL_INIT_LINKS {
  int set_idx = 1;
  int om_idx = 1;
  int pest_idx = 1;
  int path_idx = 1;
  int hmet_idx = 1;
  int salt_idx = 1;
  int cs_idx = 1;
};

// "nutrients.cha": in-stream water-quality parameters. The rates marked "per step" are per
// day in the file and per computation step once read.
struct CHANNEL_NUTRIENT_PARAMS {
  plat::Chr<16> name;
  float spare1 = 0.f;
  float spare2 = 0.f;
  float rs1 = 1.0f;              // algal settling rate, per step
  float rs2 = 0.05f;             // benthic source rate of soluble P, per step
  float rs3 = 0.5f;              // benthic source rate of ammonium N, per step
  float rs4 = 0.05f;             // organic N settling rate, per step
  float rs5 = 0.05f;             // organic P settling rate, per step
  float rs6 = 2.5f;
  float rs7 = 2.5f;
  float rk1 = 1.71f;             // CBOD deoxygenation rate, per step
  float rk2 = 1.0f;              // reaeration rate, per step
  float rk3 = 2.0f;              // CBOD settling rate, per step
  float rk4 = 0.0f;              // benthic oxygen demand rate, per step
  float rk5 = 1.71f;
  float rk6 = 1.71f;
  float bc1 = 0.55f;             // ammonium oxidation rate, per step
  float bc2 = 1.1f;              // nitrite oxidation rate, per step
  float bc3 = 0.21f;             // organic N hydrolysis rate, per step
  float bc4 = 0.35f;             // organic P mineralisation rate, per step
  float spare20 = 2.0f;
  int growth_lim_method = 2;     // N and P limits on algal growth: 1 product, 2 smaller, 3 harmonic mean
  float chla_algae_ratio = 50.0f;  // chlorophyll-a per algal biomass, ug/mg
  float spare23 = 0.08f;
  float algae_p_frac = 0.015f;   // P fraction of algal biomass
  float spare25 = 1.6f;
  float spare26 = 2.0f;
  float o2_nh3_ox = 3.5f;        // oxygen used per unit of ammonium oxidised
  float o2_no2_ox = 1.07f;       // oxygen used per unit of nitrite oxidised
  float algae_mumax = 2.0f;      // maximum specific algal growth rate, per step
  float algae_resp = 2.5f;       // algal respiration rate, per step
  float par_frac = 0.3f;         // photosynthetically active fraction of solar radiation
  float k_light = 0.75f;         // light half-saturation coefficient (times 0.06 once read)
  float k_n = 0.02f;             // N half-saturation coefficient, mg/L
  float k_p = 0.025f;            // P half-saturation coefficient, mg/L
  float ext_base = 1.0f;         // light extinction of water without algae, 1/m
  float ext_lin = 0.03f;         // linear algal self-shading coefficient
  float ext_nonlin = 0.054f;     // non-linear algal self-shading coefficient
  float spare38 = 0.5f;
};

// "nutrients.rte": route nutrient records; every element starts as the built-in record.
struct RTE_NUTRIENT_PARAMS {
  plat::Chr<16> name = "Drainage_Ditch";
  float val[20] = {250.0f, 0.86f, 0.17f,    0.48f,  1.3f,   1.5f,   0.03f,  -0.0002f, 0.175f, 0.457f,
                   0.534f, 0.375f, 1.312f, 0.646f, 0.207f, 0.35f,  0.05f, 0.06f,    5.0f,   0.015f};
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

inline plat::Array1<CHANNEL_DEF_NAMES, 0> ch_dat_c;
inline plat::Array1<CHANNEL_DEF_LINKS, 0> ch_dat;
inline plat::Array1<CHANNEL_HYDROLOGY, 0> ch_hyd;
inline plat::Array1<CHANNEL_INIT_SETS, 0> ch_init;
inline plat::Array1<CHANNEL_INIT_LINKS, 0> ini_xref;  // beside ch_init
inline plat::Array1<CHANNEL_NUTRIENT_PARAMS, 0> ch_nut;
inline plat::Array1<RTE_NUTRIENT_PARAMS, 0> rte_nut;
inline plat::Array1<CHANNEL_HYD_SED_PARAMS, 0> hyd_sed;
inline WATER_TEMP_PARAMETERS w_temp;

inline void reset_channel_db() {
  ch_dat_c = {};
  ch_dat = {};
  ch_hyd = {};
  ch_init = {};
  ini_xref = {};
  ch_nut = {};
  rte_nut = {};
  hyd_sed = {};
  w_temp = {};
}

}  // namespace db_module
