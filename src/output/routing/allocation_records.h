// The operators of the water-allocation output amounts of one source of one demand (the water
// asked of it, taken from it and not met, m^3).
#pragma once

#include "management/water_allocation_module.h"

namespace allocation_records {

using water_allocation_module::WALLO_SOURCE_OUTPUT;

// Field-by-field sum.
inline WALLO_SOURCE_OUTPUT plov_triplet_add(const WALLO_SOURCE_OUTPUT& a, const WALLO_SOURCE_OUTPUT& b) {
  return {a.demand + b.demand, a.withdraw + b.withdraw, a.unmet + b.unmet};
}

// Each field divided by x.
inline WALLO_SOURCE_OUTPUT plov_triplet_div(const WALLO_SOURCE_OUTPUT& a, float x) {
  return {a.demand / x, a.withdraw / x, a.unmet / x};
}

}  // namespace allocation_records
