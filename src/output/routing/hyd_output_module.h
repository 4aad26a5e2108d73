// State of the hydrograph link writers: the objects that receive inflow links, listed once so
// that the daily inflow pass visits only them, and the text of the line being written.
#pragma once

#include <string>
#include <vector>

namespace hyd_output_module {

// Object numbers with at least one inflow link, in object-number order.
inline std::vector<int> hydin_objects;
// Whether hydin_objects has been built for the current network.
inline bool hydin_listed = false;
// The line being written, its storage kept from line to line.
inline std::string line_text;

inline void reset_hyd_output_module() {
  hydin_objects = {};
  hydin_listed = false;
  line_text = {};
}

}  // namespace hyd_output_module
