// Per-HRU state, indexed by HRU number.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace hru_module {

struct HRU_RECORD {
  plat::Chr<40> name;
  int obj_no = 0;  // spatial-object number of the HRU
};

inline plat::Array1<HRU_RECORD> hru;  // 0..number of HRUs (element 0 holds the defaults)

}  // namespace hru_module
