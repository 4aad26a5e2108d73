// Program entry: set-up sequence, time loop, completion.
#pragma once

#include <string>

#include "platform/sysutil.h"

// Runs the whole simulation and ends the program through a normal stop.
[[noreturn]] void plov_main();
// The "  Date of Sim" line with a wall-clock date and time (at the start of the climate
// reading and at the end of the run).
std::string date_of_sim_line(const plat::DateTime& now);
