// Counts of the cell lists of the boundary packages, read by the daily driver and the linkage.
#pragma once

namespace karstel_boundary_lists {
// Number of wells active in the current stress period.
inline int NWELLS = 0;
}  // namespace karstel_boundary_lists

inline void reset_karstel_boundary_lists() { karstel_boundary_lists::NWELLS = 0; }
