// Plant state shared by the plant routines.
#pragma once

namespace plant_module {

// Distribution of plant water, nitrogen and phosphorus uptake with depth: the share of the
// demand that may be taken above depth z is (1 - exp(-d z / root depth)) / norm. Set once
// at set-up from the basin parameters.
inline float uptake_water_dist = 0.f;
inline float uptake_water_norm = 0.f;
inline float uptake_n_norm = 0.f;
inline float uptake_p_norm = 0.f;

inline void reset_plant_module() {
  uptake_water_dist = 0.f;
  uptake_water_norm = 0.f;
  uptake_n_norm = 0.f;
  uptake_p_norm = 0.f;
}

}  // namespace plant_module
