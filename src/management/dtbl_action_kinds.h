// The action in hand of the decision-table executor and the families that carry actions out.
#pragma once

#include <string_view>
#include <vector>

#include "management/decision_table_module.h"
#include "plant/plant_module.h"

enum class DtblAct {
  none, manure_demand, irr_demand, irrigate, fertilize, fert_future, till, plant, harvest, kill, harvest_kill,
  rot_reset, pest_apply, graze, grow_init, grow_end, drain_control, divert, flow_control, tile_control,
  impound_off, impound_on, weir_height, puddle, hru_fr_update, lu_change, p_factor, contour, stripcrop, terrace,
  tile_install, septic_install, fstrip_install, grassww_install, user_def_bmp, chan_change, burn, cn_update,
  pheno_reset
};

// The kind of an action type text (trailing blanks ignored); none for an unknown text.
DtblAct dtbl_action_kind(std::string_view type);
// The action types the executor knows, in the order in which they are compared.
const std::vector<std::string_view>& dtbl_action_words();

// One selected action: the table, the action and its object, and the counters it is limited by.
struct DTBL_ACT {
  decision_table_module::DECISION_TABLE& d;
  int ia;                                  // action number
  const decision_table_module::DTBL_ACTION& a;
  int j;                                   // object acted on
  int ob;                                  // first argument of the call
  int iob;                                 // second argument
  int id;                                  // third argument
  plant_module::AUTO_OPERATIONS* ops;      // counters of the action's HRU, null when it has none
  const float* flow_today;                 // outflow (m3) of the channel's day running the table, or null

  // The action may run: its count this year is within its limit (none without counters).
  bool limit_ok() const;
  // Counter updates after a run: the full update stops the preceding action's day clock.
  void count_full();
  void count_only();
  int db() const { return d.act_index.in_bounds(ia) ? d.act_index(ia) : 0; }
  int app() const { return d.act_index2.in_bounds(ia) ? d.act_index2(ia) : 0; }
};

// The HRU that an action of object number `ob_num` acts on: that number, or `first` when 0.
inline int dtbl_act_object(int ob_num, int first) { return ob_num == 0 ? first : ob_num; }

void dtbl_crop_action(DTBL_ACT& x, DtblAct kind);
void dtbl_soil_action(DTBL_ACT& x, DtblAct kind);
void dtbl_water_action(DTBL_ACT& x, DtblAct kind);
void dtbl_landuse_action(DTBL_ACT& x, DtblAct kind);
// True when HRU j exists with a plant community and soil pools.
bool dtbl_hru_ok(int j);
