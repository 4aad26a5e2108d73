// Export-coefficient definitions ("exco.exc") and their load sets ("exco_om.exc",
// "exco_pest.exc", "exco_hmet.exc", "exco_salt.exc").
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct EXCO_DEF {
  plat::Chr<16> name;
  plat::Chr<16> om_name;    // set of "exco_om.exc"
  plat::Chr<16> pest_name;  // set of "exco_pest.exc"
  plat::Chr<16> path_name;  // set of "exco_path.exc"
  plat::Chr<16> hmet_name;  // set of "exco_hmet.exc"
  plat::Chr<16> salt_name;  // set of "exco_salt.exc"
  long line = 0;            // line of "exco.exc" the record was read from (0: none)
};

// The load released each day: water, sediment and nutrients as a hydrograph.
struct EXCO_OM_SET {
  plat::Chr<16> name;
  hydrograph_module::HYDROGRAPH load;
};

// Pesticide masses released each day, one per pesticide of the constituent list.
struct EXCO_PEST_SET {
  plat::Chr<16> name;
  plat::Array1<float> load;
};

// Heavy-metal or salt-ion masses released each day, one per metal (ion) of the constituent list.
struct EXCO_CS_RECORD {
  plat::Chr<16> name;
  plat::Array1<float> load;
};

inline plat::Array1<EXCO_DEF, 0> exco_db;         // 0..count
inline plat::Array1<EXCO_OM_SET, 0> exco_om;      // 0..count; element 0 all zero
inline plat::Array1<EXCO_PEST_SET> exco_pest;  // 1..count
inline plat::Array1<EXCO_CS_RECORD> exco_hmet_db;  // 1..count
inline plat::Array1<EXCO_CS_RECORD> exco_salt_db;  // 1..count
// Per "exco.exc" record: its om and pesticide sets (0 = none).
inline plat::Array1<int> exco_om_pos;
inline plat::Array1<int> exco_pest_pos;
// Per "exco.exc" record: its heavy-metal and salt load records (0 = none).
inline plat::Array1<int> exco_hmet_index;
inline plat::Array1<int> exco_salt_index;

inline void reset_exco_db() {
  exco_db = {};
  exco_om = {};
  exco_pest = {};
  exco_om_pos = {};
  exco_pest_pos = {};
  exco_hmet_db = {};
  exco_salt_db = {};
  exco_hmet_index = {};
  exco_salt_index = {};
}

}  // namespace db_module
