// The decision tables scheduled for every day ("scen_dtl.upd").
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace scen_dtl_module {

struct SCEN_DTBL_UPDATE {
  int number = 0;
  plat::Chr<25> obj_kind;     // "basin": once for the basin; "lu_change": once for every HRU
  plat::Chr<25> table_name;   // name of a "scen_lu.dtl" table
  int table_index = 0;        // its index in the "scen_lu.dtl" tables, 0 when not found
};

// 0..scen_dtl_upd_count of the database counts.
inline plat::Array1<SCEN_DTBL_UPDATE> scen_dtbl_update(0, 0);

}  // namespace scen_dtl_module
