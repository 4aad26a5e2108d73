// Management state: each HRU's place in its schedule and its operation switches, the
// operation and yield in hand, the day's fertilizer amounts, the executor's working values and
// the pesticide pools that applications, tillage and harvests move.
#pragma once

#include "input/mgt_sched_db.h"
#include "input/ops_db.h"
#include "objects/organic_mineral_mass_module.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace mgt_module {

// Per HRU, 1..number of HRUs; sized by mgt_state_allocate.
inline plat::Array1<int> cur_op;         // position of the HRU's current scheduled operation
inline plat::Array1<int> yr_skip;        // 1: the rest of the schedule year is passed over
inline plat::Array1<int> graze_on;       // 1 while a grazing period runs
inline plat::Array1<int> graze_days;     // days grazed in the running period
inline plat::Array1<int> graze_ndays;    // days the running period lasts
inline plat::Array1<int> irr_dtbl_pos;   // its position in the HRU's table counters
inline plat::Array1<int> manure_dtbl_pos;  // position of the manure-demand table
inline plat::Array1<int> pond_irr_on;    // 1: ponded irrigation keeps the paddy filled
inline plat::Array1<plat::Chr<5>> pond_irr_src;
inline plat::Array1<float> pond_irr_max;  // mm
inline plat::Array1<float> pond_irr_min;  // mm
// Irrigation that the HRU's irrigation-demand table set after the day's soil water was routed:
// the depth to apply and the depth running off (mm), held until the next day's application.
struct IRRIGATION_NEXT_DAY {
  float applied = 0.0f;
  float runoff = 0.0f;
};
inline plat::Array1<IRRIGATION_NEXT_DAY> irr_next_day;
// Per HRU, the "lum.dtl" table at each position of its action counters.
inline plat::Array1<plat::Array1<int>> dtbl_pos_table;

// The operation in hand: a copy of the current scheduled operation of the HRU being run.
inline db_module::SCHEDULED_OPERATION cur_oper;
inline int isched = 0;  // schedule of the HRU being run
// Yield of the most recent harvest, kg/ha; 0 when the harvest removed nothing.
inline organic_mineral_mass_module::ORGANIC_MASS pl_yield;
inline float harv_eff = 0.0f;  // efficiency of the most recent harvest
// Street sweeping in force: the record of the last "swep" (its efficiency goes to the urban
// sweeping factor).
inline db_module::SWEEP_OP_RECORD sweep_op;

// Fertilizer of the current HRU: the single amounts of the last application (kg/ha).
inline float fert_no3 = 0.0f;
inline float fert_nh4 = 0.0f;
inline float fert_orgn = 0.0f;
inline float fert_minp = 0.0f;
inline float fert_orgp = 0.0f;

// Efficiency and depth (mm) of the last soil mixing.
inline float till_eff = 0.0f;
inline float till_depth = 0.0f;

// Working values of the decision-table executor, kept from call to call.
inline int act_hru = 0;      // HRU of the last action
inline int act_till = 0;     // tillage record of the last "till" or "puddle"
inline int act_pudl = 0;     // puddle record of the last "puddle"
inline int act_struct = 0;   // structure record of the last installation
inline float divert_vol = 0.0f;  // water to divert today, m3
inline float flow_frac = 0.0f;   // share of an outflow sent down the chosen link
inline int irr_set_count = 0;    // irrigations set by actions; tells whether a table run set one

// Pesticides of one HRU, kg/ha, by pesticide of the constituent set.
struct HRU_PEST_POOLS {
  plat::Array2<float> soil;      // (layer, pesticide)
  plat::Array2<float> plant_in;  // (plant, pesticide) inside the plant
  plat::Array2<float> plant_on;  // (plant, pesticide) on its foliage
  plat::Array1<float> apply_s;   // applied today to the soil
  plat::Array1<float> apply_f;   // applied today to the foliage
};
inline plat::Array1<HRU_PEST_POOLS> hru_pest;  // 1..number of HRUs when pesticides exist

inline void reset_mgt_module() {
  cur_op = {};
  yr_skip = {};
  graze_on = {};
  graze_days = {};
  graze_ndays = {};
  irr_dtbl_pos = {};
  manure_dtbl_pos = {};
  pond_irr_on = {};
  pond_irr_src = {};
  pond_irr_max = {};
  pond_irr_min = {};
  irr_next_day = {};
  dtbl_pos_table = {};
  cur_oper = {};
  isched = 0;
  pl_yield = {};
  harv_eff = 0.0f;
  sweep_op = {};
  fert_no3 = 0.0f;
  fert_nh4 = 0.0f;
  fert_orgn = 0.0f;
  fert_minp = 0.0f;
  fert_orgp = 0.0f;
  till_eff = 0.0f;
  till_depth = 0.0f;
  act_hru = 0;
  act_till = 0;
  act_pudl = 0;
  act_struct = 0;
  divert_vol = 0.0f;
  flow_frac = 0.0f;
  irr_set_count = 0;
  hru_pest = {};
}

}  // namespace mgt_module
