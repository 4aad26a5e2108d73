// Decision tables: conditions, alternatives and actions. Each alternative gives, for every
// condition, how the condition's value must compare with its limit; each action says, for
// every alternative, whether it is carried out when that alternative holds.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace decision_table_module {

// Condition variables, resolved from the keyword of a condition line when its file is read, so
// that an evaluation selects its rule without comparing texts.
enum class DtblVar : unsigned char {
  none,  // not a keyword: the condition is passed over
  w_stress, n_stress, p_stress, phu_plant, phu_base0, precip_cur, precip_next, slope, soil_water,
  biomass, leaf_area, p_factor, k_factor, p_pet, p_lab_150, soil_temp2, soil_carbon, prob,
  channel_flo, tile_flo, irr_demand, irr_demand_wro, aqu_dep, vol, res_inflo, wet_depth, weirh,
  vol_wet,
  days_plant, days_harv, days_irr, days_act, day_start, jday, month, year_rot, year_gro, year_cal,
  year_seq,
  plant_gro, plant_name_gro, hyd_soil_group, land_use, tillage, plant, ch_use, tile_drained,
  prob_unif, prob_unif1, prob_unif_lu
};

// An alternative's entry for a condition: how the value must compare with the threshold.
// "/" is the "not a member" entry of the membership conditions; any other text tests nothing.
enum class DtblOp : unsigned char { any, lt, gt, le, ge, eq, ne, not_in };

// The limit arithmetic of a condition: threshold from a base by the limit operator.
enum class DtblLimitOp : unsigned char { none, mul, add, sub, div };

// The base that a condition's limit variable names.
enum class DtblBase : unsigned char { none, wp, fc, ul, e_pv, pvol, evol, hwater, hru, hlt };

struct DTBL_CONDITION {
  plat::Chr<25> var;        // condition variable
  plat::Chr<25> ob_type;    // object type
  int ob_num = 0;           // object number; 0: the object the table is evaluated for
  plat::Chr<25> limit_var;  // limit variable
  plat::Chr<25> limit_op;   // limit operator: "*", "+", "-" or "/"
  float limit_const = 0.f;  // limit constant
  int line = 0;             // line of the file the condition was read from (0: not from a file)
  // Resolved when the file is read.
  DtblVar key = DtblVar::none;
  DtblBase base = DtblBase::none;         // what limit_var (or ob_type) names
  DtblLimitOp lim_op = DtblLimitOp::none; // limit_op
  int lim_int = 0;                        // limit_const truncated toward zero
};

struct DTBL_ACTION {
  plat::Chr<25> act_type;     // kind of action: "plant", "harvest", "release", "lu_change", ...
  plat::Chr<25> ob_type;
  int ob_num = 0;
  plat::Chr<25> act_name;     // the action's own name; conditions can refer to it
  plat::Chr<25> option;
  float const1 = 0.f;
  float const2 = 1.f;
  plat::Chr<25> target_name;  // database record, object, series or land use the action uses
  int line = 0;               // line of the file the action was read from (0: not from a file)
};

struct DECISION_TABLE {
  plat::Chr<25> name;
  int num_conds = 0;
  int num_alts = 0;
  int num_acts = 0;
  plat::Array1<DTBL_CONDITION> conds;             // 1..num_conds
  plat::Array2<plat::Chr<25>> alt_entries;        // condition by alternative
  plat::Array1<DTBL_ACTION> acts;                 // 1..num_acts
  plat::Array2<plat::Chr<1>> act_outcomes;        // action by alternative: "y" carried out
  plat::Array1<plat::Chr<1>> alt_hit;             // 1..num_alts: "y" the alternative holds
  plat::Array1<int> act_index;                    // 1..num_acts: record or object the action uses
  plat::Array1<int> act_index2;                   // 1..num_acts: second index
  plat::Array1<int> cond_action;                  // 1..num_conds ("lum.dtl" only)
  int lu_hru_count = 0;
  float lu_hru_area = 0.f;
  int lu_changed_count = 0;
  float lu_changed_area = 0.f;
  int unif1_days_left = 0;
  int unif1_last_day = 0;
  float unif1_prob = 0.f;
  float unif_prob = 0.f;
  // Alternative entries as operators (condition by alternative), resolved with the conditions.
  plat::Array2<DtblOp> alt_ops;
  bool resolved = false;  // keywords and entries resolved
};

// The table sets of "lum.dtl", "res_rel.dtl", "scen_lu.dtl" and "flo_con.dtl".
inline plat::Array1<DECISION_TABLE, 0> lum_dtbls;
inline plat::Array1<DECISION_TABLE, 0> res_rel_dtbls;
inline plat::Array1<DECISION_TABLE, 0> scen_lu_dtbls;
inline plat::Array1<DECISION_TABLE, 0> flo_con_dtbls;

// Numbers of tables declared by "lum.dtl" and "flo_con.dtl".
inline int lum_dtbl_count = 0;
inline int flo_con_dtbl_count = 0;
// Per spatial object (1..number of objects): its flow-control table, 0 none.
inline plat::Array1<int> ob_flo_con;

inline void reset_decision_table_module() {
  lum_dtbls = {};
  res_rel_dtbls = {};
  scen_lu_dtbls = {};
  flo_con_dtbls = {};
  lum_dtbl_count = 0;
  flo_con_dtbl_count = 0;
  ob_flo_con = {};
}

}  // namespace decision_table_module
