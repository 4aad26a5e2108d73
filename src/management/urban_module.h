// Street sweeping of urban HRUs: the efficiency of the sweeping record that the last sweeping
// operation selected, and a second factor on it.
#pragma once

namespace urban_module {

inline float sweep_frac = 0.0f;  // efficiency of the selected street-sweeping record
// Factor on sweep_frac; no input sets it, so it starts at 1 and the record's efficiency acts.
inline float sweep_eff = 1.0f;

inline void reset_urban_module() {
  sweep_frac = 0.0f;
  sweep_eff = 1.0f;
}

}  // namespace urban_module
