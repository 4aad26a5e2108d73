// The daily step of routing units.
#pragma once

#include <cstring>

#include "hru/unit_hydrograph.h"
#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/four_lanes.h"

// The day of the routing unit iru (object icmd).
void ru_control();

// to[i] = to[i] + f x from[i] for i < n, four values at a time and the rest one by one: each value
// takes the same product and sum as in the one-by-one loop, so the results are the same bits.
// The two runs do not overlap in part (a unit's lists and an element's are different objects).
inline void add_scaled_run(float* to, float f, const float* from, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const plat::Float4 t = plat::load4(to + i) + f * plat::load4(from + i);
    plat::store4(to + i, t);
  }
  for (; i < n; ++i) to[i] = to[i] + f * from[i];
}
