// Decision tables: conditions, alternatives and actions. Each alternative gives, for every
// condition, how the condition's value must compare with its limit; each action says, for
// every alternative, whether it is carried out when that alternative holds.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace decision_table_module {

struct DTBL_CONDITION {
  plat::Chr<25> var;        // condition variable
  plat::Chr<25> ob_type;    // object type
  int ob_num = 0;           // object number; 0: the object the table is evaluated for
  plat::Chr<25> limit_var;  // limit variable
  plat::Chr<25> limit_op;   // limit operator: "*", "+", "-" or "/"
  float limit_const = 0.f;  // limit constant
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
};

// The table sets of "lum.dtl", "res_rel.dtl", "scen_lu.dtl" and "flo_con.dtl".
inline plat::Array1<DECISION_TABLE> lum_dtbls;
inline plat::Array1<DECISION_TABLE> res_rel_dtbls;
inline plat::Array1<DECISION_TABLE> scen_lu_dtbls;
inline plat::Array1<DECISION_TABLE> flo_con_dtbls;

// The table that the evaluator and the action executor work on; set by every caller.
inline DECISION_TABLE* current_dtbl = nullptr;

inline void reset_decision_table_module() {
  lum_dtbls = {};
  res_rel_dtbls = {};
  scen_lu_dtbls = {};
  flo_con_dtbls = {};
  current_dtbl = nullptr;
}

}  // namespace decision_table_module
