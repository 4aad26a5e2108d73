// Element fractions of the routing and landscape units replaced during the run.
#pragma once

#include <string_view>

// True when `name` may be opened as an element file: a plain file name of the project folder
// (no path separator, no "..") that exists.
bool element_file_allowed(std::string_view name);
// Reads the landscape-unit element file ls_file and the routing-unit element file ru_file,
// and recomputes the HRU areas, HRU wetland volumes and routing-unit area sums from them.
void element_fraction_update(std::string_view ls_file, std::string_view ru_file);
