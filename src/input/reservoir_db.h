// Reservoir databases: hydrology, sediment, weir, nutrient and constituent parameter sets
// (indexed 0..count, element 0 the defaults), the salt initial sets, and the constituent
// assignments of the "reservoir.res" records.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

// "hydrology.res": areas in ha, volumes in ha-m
struct RES_HYDROLOGY {
  plat::Chr<25> name = "default";
  int yr_op = 0;         // calendar year from which the reservoir operates
  int mon_op = 0;        // month (1 to 12) from which it operates in that year
  float psa = 0.f;       // surface area at the principal spillway, ha
  float pvol = 0.f;      // volume at the principal spillway, ha-m
  float esa = 0.f;       // surface area at the emergency spillway, ha
  float evol = 0.f;      // volume at the emergency spillway, ha-m
  float k_res = 0.01f;   // hydraulic conductivity of the bottom, mm/h
  float evrsv = 0.7f;    // evaporation coefficient
  float rise_co = 0.f;   // smoothing coefficient of rising outflow
  float fall_co = 0.f;   // smoothing coefficient of falling outflow
};

// "sediment.res": no defaults (zero-filled)
struct RES_SEDIMENT {
  plat::Chr<25> name;
  float nsed = 0.f;          // equilibrium sediment concentration, mg/L
  float sed_spare = 0.f;
  float sed_carbon = 0.f;    // organic carbon of the bed sediment, percent
  float sed_bd = 0.f;        // bulk density of the bed sediment, t/m^3
  float sed_decay = 0.f;     // part of the excess concentration left after a day
  float sed_velocity = 0.f;  // settling velocity, m/day
};

// "weir.res": hourly discharge 3600 * weir_c * weir_w * head^weir_k (m^3, head in m)
struct RES_WEIR {
  plat::Chr<25> name;
  float weir_c = 1.84f;  // discharge coefficient
  float weir_k = 2.6f;   // discharge exponent
  float weir_w = 2.5f;   // weir width, m
  float weir_hgt = 0.f;  // crest height, m
};

// "cs_res": per group the values of the three cs constituents in list order
struct RES_CS_PARAMETERS {
  plat::Chr<25> name;
  float cs_settle[3] = {0.001f, 0.001f, 0.001f};  // settling rate, m/day
  float cs_rate[3] = {0.05f, 0.03f, 0.f};         // first-order reaction rate at 20 deg C, 1/day
  float cs_theta[3] = {1.08f, 1.08f, 1.08f};      // temperature coefficient of the reaction
  float cs_conc_init[3] = {0.f, 0.f, 0.f};        // initial concentration, mg/L
};

// "reservoir.res_cs": the salt and cs parameter sets of a "reservoir.res" record
struct RES_CS_ASSIGNMENT {
  plat::Chr<25> name;
  plat::Chr<25> name2;
  plat::Chr<25> salt;
  plat::Chr<25> cs;
};

// "nutrients.res": nutrient settling of water bodies; rates in m/day once read (m/year in the
// file). The in-season rates apply from mid_start_mon to mid_end_mon.
struct RES_NUTRIENT_PARAMS {
  plat::Chr<25> name;
  int mid_start_mon = 0;    // first month of the settling season
  int mid_end_mon = 0;      // last month of the settling season
  float nsetlr1 = 0.f;      // N settling rate in the season
  float nsetlr2 = 0.f;      // N settling rate outside the season
  float psetlr1 = 0.f;      // P settling rate in the season
  float psetlr2 = 0.f;      // P settling rate outside the season
  float chlar = 1.0f;       // chlorophyll-a production coefficient
  float seccir = 1.0f;      // water-clarity coefficient
  float theta_n = 1.0f;     // temperature factor of the N settling rate
  float theta_p = 1.0f;     // temperature factor of the P settling rate
  float conc_n_min = 0.1f;  // N concentration below which nothing settles, mg/L
  float conc_p_min = 0.01f; // P concentration below which nothing settles, mg/L
};

// "salt_res": initial salt-ion concentrations, one per salt ion
struct RES_SALT_INIT {
  plat::Chr<25> name;
  plat::Array1<float> salt_conc;
};

inline plat::Array1<RES_HYDROLOGY, 0> res_hyddb;
inline plat::Array1<RES_SEDIMENT, 0> res_seddb;
inline plat::Array1<RES_WEIR, 0> res_weir;
inline plat::Array1<RES_CS_PARAMETERS, 0> res_csdb;
inline plat::Array1<RES_CS_ASSIGNMENT> res_cs_assign;  // 1..count of "reservoir.res"
inline plat::Array1<RES_SALT_INIT, 0> res_salt_db;
inline plat::Array1<RES_NUTRIENT_PARAMS, 0> res_nut;

inline void reset_reservoir_db() {
  res_hyddb = {};
  res_seddb = {};
  res_weir = {};
  res_csdb = {};
  res_cs_assign = {};
  res_salt_db = {};
  res_nut = {};
}

}  // namespace db_module
