// Decision tables and the reference to the table that the evaluator works on.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace decision_table_module {

struct DECISION_TABLE {
  plat::Chr<25> name;
};

// Scheduled land-use-change and basin tables of "scen_lu.dtl", 0..count (0 the empty table).
inline plat::Array1<DECISION_TABLE> dtbl_scen(0, 0);
// The table that dtbl_conditions and dtbl_actions work on; callers set it before the calls.
inline DECISION_TABLE* dtbl_current = nullptr;

}  // namespace decision_table_module
