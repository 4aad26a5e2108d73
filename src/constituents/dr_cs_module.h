// Pesticide, heavy-metal and salt-ion delivery ratios of the delivery-ratio records.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace dr_cs_module {

struct DR_RATIO_TABLE {
  plat::Array1<plat::Chr<16>> names;        // record names, 1..count
  plat::Array1<plat::Array1<float>> table;  // per record one ratio per constituent of the group
  plat::Array1<int> link;                   // per "delratio.del" record: its table record, 0 = none
};

inline DR_RATIO_TABLE dr_pest;
inline DR_RATIO_TABLE dr_hmet;
inline DR_RATIO_TABLE dr_salt;
// Pathogen loads of the export-coefficient records ("exco_path.exc"), laid out as the ratio
// tables: per record one daily load per pathogen, linked per "exco.exc" record.
inline DR_RATIO_TABLE exco_path_loads;

inline void reset_dr_cs_module() {
  dr_pest = {};
  dr_hmet = {};
  dr_salt = {};
  exco_path_loads = {};
}

}  // namespace dr_cs_module
