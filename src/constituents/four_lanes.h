// Four single-precision values side by side, lane by lane with the operations of one value's
// step: IEEE arithmetic gives each lane the value the step of that value alone gives.
#pragma once

#include <cstring>

namespace four_lanes {

typedef float Ions4 __attribute__((vector_size(16)));
typedef int Lanes4 __attribute__((vector_size(16)));

inline Ions4 load4(const float* p) {
  Ions4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(float* p, Ions4 v) { std::memcpy(p, &v, sizeof v); }

}  // namespace four_lanes
