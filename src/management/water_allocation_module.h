// Water-allocation objects of "water_allocation.wro".
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace water_allocation_module {

struct WATER_ALLOCATION {
  plat::Chr<1> cha_ob = "n";  // "n": run by the time loop; otherwise by its channel
};

inline int wallo_count = 0;
inline plat::Array1<WATER_ALLOCATION> wallo;  // 1..wallo_count

inline void reset_water_allocation_module() {
  wallo_count = 0;
  wallo = {};
}

}  // namespace water_allocation_module
