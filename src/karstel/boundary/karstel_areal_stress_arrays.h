// Layer options of the areal stress packages, read by the daily driver to bracket their
// formulate and budget phases.
#pragma once

namespace karstel_areal_stress_arrays {
// Evapotranspiration option: 1 top layer, 2 layer given per column, 3 highest active cell.
inline int NEVTOP = 1;
// Recharge option: 1 top layer, 2 layer given per column, 3 highest active cell.
inline int NRCHOP = 1;
}  // namespace karstel_areal_stress_arrays

inline void reset_karstel_areal_stress_arrays() {
  karstel_areal_stress_arrays::NEVTOP = 1;
  karstel_areal_stress_arrays::NRCHOP = 1;
}
