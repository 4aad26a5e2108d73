// The run log: progress and completion lines written both to the console and to
// "simulation.out" (the log file only while it is open).
#pragma once

#include <string>
#include <string_view>

#include "platform/sysutil.h"

namespace plat {

// Writes one line to the console, then to "simulation.out" when that file is open.
void log_line(std::string_view line);
// The "  Date of Sim" line with a wall-clock date and time (at the start of the climate
// reading and at the end of the run).
std::string date_of_sim_line(const DateTime& now);

}  // namespace plat
