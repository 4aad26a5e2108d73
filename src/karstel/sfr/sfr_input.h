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
