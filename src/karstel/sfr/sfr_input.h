// Shared steps of the streamflow-routing readers: the stop after a bad value, which lists its
// text and names the SFR file and line on the screen, and the check of a free-format read.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace plat {
class ListReader;
}

// Writes each text as a line of the listing unit IOUT (when above 0), then stops the run with a
// message naming the problem, the file of unit IN and the line read last.
[[noreturn]] void sfr_stop(int IN, int IOUT, std::initializer_list<std::string> lines, std::string_view problem);
// Stops the run when the free-format read RD of unit IN failed (missing value, end of file, a
// value that does not convert); WHAT names the record.
void sfr_check_read(plat::ListReader& RD, int IN, int IOUT, std::string_view what);

// The streambed thickness a reach's bottom is formed with: a thickness below 1.0e-15 (zero,
// negative, or a lost value such as -2147483648) is reset to 1.0 in the reach values, with a
// warning; its bottom is formed with 1.0 as well, since a bottom above the streambed top would
// turn the leakage against the head difference and, far above it, drive the flows without bound.
inline float sfr_bed_thickness(float thk) { return thk < 1.0e-15f ? 1.0f : thk; }
