// Delivery-ratio records ("delratio.del") and their organic-mineral and pathogen ratio sets
// ("dr_om.del", "dr_path.del").
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace delratio_module {

struct DELRATIO_RECORD {
  plat::Chr<16> name;       // named by delivery-ratio objects and routing-unit elements
  plat::Chr<16> om_name;    // set of "dr_om.del"
  plat::Chr<16> pest_name;  // set of "dr_pest.del"
  plat::Chr<16> path_name;  // set of "dr_path.del"
  plat::Chr<16> hmet_name;  // set of "dr_hmet.del"
  plat::Chr<16> salt_name;  // set of "dr_salt.del"
};

// One organic-mineral ratio set: a factor per hydrograph field.
struct DR_OM_SET {
  plat::Chr<16> name;
  hydrograph_module::HYDROGRAPH ratio;
};

// One pathogen ratio set: a factor per pathogen of the constituent list.
struct DR_PATH_SET {
  plat::Chr<16> name;
  plat::Array1<float> ratio;
};

inline plat::Array1<DELRATIO_RECORD> delratio_db;  // 1..count
inline plat::Array1<DR_OM_SET, 0> dr_om = plat::Array1<DR_OM_SET, 0>(0, 0);  // 0..count; element 0 all zero
inline plat::Array1<DR_PATH_SET> dr_path;          // 1..count
// Per delivery-ratio record: its organic-mineral and pathogen sets (0 = none).
inline plat::Array1<int> dr_om_pos;
inline plat::Array1<int> dr_path_pos;

inline void reset_delratio_module() {
  delratio_db = {};
  dr_om = plat::Array1<DR_OM_SET, 0>(0, 0);
  dr_path = {};
  dr_om_pos = {};
  dr_path_pos = {};
}

}  // namespace delratio_module
