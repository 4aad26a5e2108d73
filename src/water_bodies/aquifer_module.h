// Aquifer state: each aquifer's copy of its parameter record, its balance and its constituents.
// Every per-aquifer array runs 1..aquifers (the aquifer count of "object.cnt").
#pragma once

#include "constituents/constituent_mass_module.h"
#include "input/aquifer_db.h"
#include "platform/farray.h"
#include "platform/fchar.h"
#include "platform/record_pool.h"

namespace aquifer_module {

// State and daily balance of an aquifer (mm, m and kg/ha); also the record of the period sums
// that the aquifer outputs write.
struct AQUIFER_BALANCE {
  float flo = 0.f;       // baseflow, mm (the previous day's at the start of a day)
  float dep_wt = 0.f;    // depth to the water table, m
  float stor = 0.f;      // water stored, mm
  float rchrg = 0.f;     // recharge, mm
  float seep = 0.f;      // seepage to the deep aquifer, mm
  float revap = 0.f;     // revap, mm
  float no3_st = 0.f;    // nitrate stored, kg/ha N
  float minp = 0.f;      // mineral phosphorus in baseflow, kg/ha P
  float orgn = 0.f;      // the aquifer's carbon content, carried into the outputs
  float orgp = 0.f;
  float no3_rchg = 0.f;  // nitrate with recharge, kg/ha N
  float no3_loss = 0.f;  // nitrate lost by decay
  float no3_lat = 0.f;   // nitrate in baseflow
  float no3_seep = 0.f;  // nitrate in deep seepage
  float flo_cha = 0.f;   // baseflow to channels, mm
  float flo_res = 0.f;   // baseflow to reservoirs, mm
  float flo_ls = 0.f;    // baseflow to other aquifers, mm
};

// Values of an aquifer derived at set-up, and the latest day's recharge.
struct AQUIFER_FACTORS {
  float area_ha = 0.f;    // area of the aquifer object, ha
  float bf_recess = 0.f;  // exp(-alpha): the part of yesterday's baseflow that flows today
  float no3_keep = 0.f;   // part of the nitrate that survives one day
  float rchrg = 0.f;      // the latest day's recharge, mm
  float no3_rchg = 0.f;   // the latest day's nitrate recharge, kg/ha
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

// One salt ion's aquifer balance for a period: masses in kg, concentration in mg/L.
struct AQU_SALT_BALANCE {
  float dssl = 0.f;  // mineral dissolution (first ion only: the total of all ions)
  float rchg = 0.f;  // with recharge
  float seep = 0.f;  // with deep seepage
  float gw = 0.f;    // with baseflow
  float irr = 0.f;   // taken for irrigation
  float div = 0.f;   // taken by diversion
  float mass = 0.f;  // dissolved at the end of the day
  float conc = 0.f;  // concentration at the end of the day
};

// One other constituent's aquifer balance for a period: masses in kg, concentration in mg/L.
struct AQU_CS_BALANCE {
  float gw = 0.f;    // with baseflow
  float rchg = 0.f;  // with recharge
  float seep = 0.f;  // with deep seepage
  float irr = 0.f;   // taken for irrigation
  float div = 0.f;   // taken by diversion
  float sorb = 0.f;  // moved onto the aquifer material during the day
  float rctn = 0.f;  // changed by reactions
  float mass = 0.f;  // dissolved at the end of the day
  float conc = 0.f;  // concentration at the end of the day
  float srbd = 0.f;  // sorbed at the end of the day
};

// One record of "initial.aqu": its name and five initial-condition set names.
struct AQU_INIT_NAMES {
  plat::Chr<16> name;
  plat::Chr<16> ini_set1;
  plat::Chr<16> ini_set2;
  plat::Chr<16> ini_set3;
  plat::Chr<16> ini_set4;
  plat::Chr<16> ini_set5;
};

// The set numbers of a record of "initial.aqu" (1 until something links them).
struct AQU_INIT_LINKS {
  int name = 1;
  int ini_set1 = 1;
  int ini_set2 = 1;
  int ini_set3 = 1;
  int ini_set4 = 1;
  int ini_set5 = 1;
};

inline plat::Array1<db_module::AQUIFER_PARAMETERS> aqu_prm;  // parameters (calibration changes them)
inline plat::Array1<AQUIFER_FACTORS> aqu_fct;
// The day (and the state carried from day to day), the month, year and whole-run sums, and the
// starting state that calibration re-runs restore.
inline plat::Array1<AQUIFER_BALANCE> aqu_d, aqu_m, aqu_y, aqu_a, aqu_d_saved;
inline plat::Array1<AQU_CONSTITUENTS> cs_aqu;
// The constituent balances of every aquifer, one per constituent, in pools: all day lists,
// aquifer after aquifer, then the month, year and whole-run lists.
inline plat::RecordPool<AQUIFER_PEST_BALANCE> aqu_pest_pool;
inline plat::RecordPool<AQU_SALT_BALANCE> aqu_salt_pool;
inline plat::RecordPool<AQU_CS_BALANCE> aqu_cs_pool;
using AQU_PEST_LIST = plat::PooledList<AQUIFER_PEST_BALANCE, aqu_pest_pool>;
using AQU_SALT_LIST = plat::PooledList<AQU_SALT_BALANCE, aqu_salt_pool>;
using AQU_CS_LIST = plat::PooledList<AQU_CS_BALANCE, aqu_cs_pool>;
// Per aquifer one pesticide balance per pesticide, for the day, month, year and whole run;
// and the basin's, one per pesticide.
inline plat::Array1<AQU_PEST_LIST> aqu_pest_d, aqu_pest_m, aqu_pest_y, aqu_pest_a;
inline plat::Array1<AQUIFER_PEST_BALANCE> basin_aqu_pest_d, basin_aqu_pest_m, basin_aqu_pest_y, basin_aqu_pest_a;
// Per aquifer one balance per salt ion and per other constituent (only with those constituents).
inline plat::Array1<AQU_SALT_LIST> aqu_salt_d, aqu_salt_m, aqu_salt_y, aqu_salt_a;
inline plat::Array1<AQU_CS_LIST> aqu_cs_d, aqu_cs_m, aqu_cs_y, aqu_cs_a;
// "initial.aqu": records 0..count (entry 0 holds no record).
inline plat::Array1<AQU_INIT_NAMES, 0> aqu_init_names;
inline plat::Array1<AQU_INIT_LINKS, 0> aqu_init_links;

inline void reset_aquifer_module() {
  aqu_prm = {};
  aqu_fct = {};
  aqu_d = {};
  aqu_m = {};
  aqu_y = {};
  aqu_a = {};
  aqu_d_saved = {};
  cs_aqu = {};
  aqu_pest_pool = {};
  aqu_salt_pool = {};
  aqu_cs_pool = {};
  aqu_pest_d = {};
  aqu_pest_m = {};
  aqu_pest_y = {};
  aqu_pest_a = {};
  basin_aqu_pest_d = {};
  basin_aqu_pest_m = {};
  basin_aqu_pest_y = {};
  basin_aqu_pest_a = {};
  aqu_salt_d = {};
  aqu_salt_m = {};
  aqu_salt_y = {};
  aqu_salt_a = {};
  aqu_cs_d = {};
  aqu_cs_m = {};
  aqu_cs_y = {};
  aqu_cs_a = {};
  aqu_init_names = {};
  aqu_init_links = {};
}

}  // namespace aquifer_module
