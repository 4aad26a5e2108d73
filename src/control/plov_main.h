// Program entry: set-up sequence, time loop, completion.
#pragma once

#include <string>

#include "platform/sysutil.h"

// Runs the whole simulation and ends the program through a normal stop.
[[noreturn]] void plov_main();
// The line reporting the date and time at which the run ended.
std::string completion_date_line(const plat::DateTime& now);
