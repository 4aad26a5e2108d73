// Aquifer state: each aquifer's copy of its parameter record, its balance and its constituents.
#pragma once

#include "constituents/constituent_mass_module.h"
#include "input/aquifer_db.h"
#include "platform/farray.h"

namespace aquifer_module {

// State and daily balance of an aquifer (mm, m and kg/ha).
struct AQUIFER_BALANCE {
  float flo = 0.f;       // baseflow, mm
  float dep_wt = 0.f;    // depth to the water table, m
  float stor = 0.f;      // water stored, mm
  float rchrg = 0.f;     // recharge, mm
  float seep = 0.f;      // seepage to the deep aquifer, mm
  float revap = 0.f;     // revap, mm
  float no3_st = 0.f;    // nitrate stored, kg/ha N
  float minp = 0.f;      // mineral phosphorus in baseflow, kg/ha P
  float orgn = 0.f;
  float orgp = 0.f;
  float no3_rchg = 0.f;  // nitrate with recharge, kg/ha N
  float no3_loss = 0.f;  // nitrate lost by decay
  float no3_lat = 0.f;   // nitrate in baseflow
  float no3_seep = 0.f;  // nitrate in deep seepage
  float flo_cha = 0.f;   // baseflow to channels, mm
  float flo_res = 0.f;   // baseflow to reservoirs, mm
  float flo_ls = 0.f;    // baseflow to other aquifers, mm
};

// Pesticide, pathogen, heavy-metal, salt (with minerals and concentrations) and cs (dissolved
// and sorbed, masses and concentrations) amounts of an aquifer.
using AQU_CONSTITUENTS = constituent_mass_module::CONSTITUENT_MASS;

// One pesticide's aquifer balance for a period, kg.
struct AQUIFER_PEST_BALANCE {
  float tot_in = 0.0f;
  float sol_flo = 0.0f;
  float sor_flo = 0.0f;
  float sol_perc = 0.0f;
  float react = 0.0f;
  float metab = 0.0f;
  float stor_ave = 0.0f;
  float stor_init = 0.0f;  // storage when printing starts ("stor_init_kg")
  float stor_final = 0.0f;
};

inline plat::Array1<db_module::AQUIFER_PARAMETERS> aqu_prm;  // 1..aquifers
inline plat::Array1<AQUIFER_BALANCE> aqu_d;                  // 1..aquifers
inline plat::Array1<AQU_CONSTITUENTS> cs_aqu;                // 1..aquifers
// Per aquifer one pesticide balance per pesticide, for the day, month, year and whole run;
// and the basin's, one per pesticide.
inline plat::Array1<plat::Array1<AQUIFER_PEST_BALANCE>> aqu_pest_d, aqu_pest_m, aqu_pest_y, aqu_pest_a;
inline plat::Array1<AQUIFER_PEST_BALANCE> basin_aqu_pest_d, basin_aqu_pest_m, basin_aqu_pest_y, basin_aqu_pest_a;

inline void reset_aquifer_module() {
  aqu_prm = {};
  aqu_d = {};
  cs_aqu = {};
  aqu_pest_d = {};
  aqu_pest_m = {};
  aqu_pest_y = {};
  aqu_pest_a = {};
  basin_aqu_pest_d = {};
  basin_aqu_pest_m = {};
  basin_aqu_pest_y = {};
  basin_aqu_pest_a = {};
}

}  // namespace aquifer_module
