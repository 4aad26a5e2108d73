// Manure-allocation objects of "manure_allo.mnu".
#pragma once

#include "platform/farray.h"

namespace manure_allocation_module {

struct MANURE_ALLOCATION {};

inline int manure_allo_count = 0;
inline plat::Array1<MANURE_ALLOCATION> manure_allocation;  // 1..manure_allo_count

inline void reset_manure_allocation_module() {
  manure_allo_count = 0;
  manure_allocation = {};
}

}  // namespace manure_allocation_module
