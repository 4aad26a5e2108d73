// The decision tables scheduled for the whole basin ("scen_dtl.upd"), indexed 0..count.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct SCEN_DTBL_UPDATE {
  int num = 0;
  plat::Chr<25> typ;   // "basin": run once for the basin; "lu_change": once for every HRU
  plat::Chr<25> name;  // a table of "scen_lu.dtl"
  int dtbl = 0;        // its index in the "scen_lu.dtl" tables, 0 when none has the name
};

inline plat::Array1<SCEN_DTBL_UPDATE, 0> scen_dtbl_upd;

inline void reset_dtl_db() {
  scen_dtbl_upd = {};
}

}  // namespace db_module
