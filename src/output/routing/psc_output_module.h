// The basin point-source sums: what all recall objects delivered per hectare of watershed, for
// the day, the month, the year and the whole run.
#pragma once

#include "objects/hydrograph.h"

namespace psc_output_module {

using hydrograph_module::HYDROGRAPH;

inline HYDROGRAPH basin_psc_d;
inline HYDROGRAPH basin_psc_m;
inline HYDROGRAPH basin_psc_y;
inline HYDROGRAPH basin_psc_a;
// A watershed without area has no per-hectare values; said once in "diagnostics.out".
inline bool zero_area_reported = false;

inline void reset_psc_output_module() {
  basin_psc_d = {};
  basin_psc_m = {};
  basin_psc_y = {};
  basin_psc_a = {};
  zero_area_reported = false;
}

}  // namespace psc_output_module
