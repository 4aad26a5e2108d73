// Ending the run. A stop writes its message to the console and to the run log ("simulation.out",
// unit 9003) when it is open, flushes every open unit and unwinds to main, which returns the
// status. Tests catch StopRun.
#pragma once

#include <string_view>

#include "platform/unit_numbers.h"

namespace plat {


struct StopRun {
  int status;
};

// Fatal stop: never status 0 (0 becomes 1). The message is written only when not blank, as a
// list-directed record (a blank, then the message).
[[noreturn]] void stop(std::string_view message, int status = 1);
// Normal end of the run (status 0), without a message; status 1 when an output file could not
// be written during the run.
[[noreturn]] void stop_normal();
// A problem the run can live with: written as a list-directed record to "diagnostics.out" when
// open, else to the console. A note given again is written once: the end of the run (stop or
// stop_normal) writes each such note with the times it was given.
void warning(std::string_view message);

}  // namespace plat
