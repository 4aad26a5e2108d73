// The time loop over the years and days of the simulation period.
#pragma once

#include <string>
#include <string_view>

#include "platform/sysutil.h"

void time_control();
// Ends the run, status 128 + the signal, when an interrupt or termination request has been
// noted; `when` says where the run stood ("at the end of day 123 of 2015 (5/3/2015)").
void stop_if_interrupted(std::string_view when);
// The day's progress line (run label, date, year counter, wall-clock time) as written to the
// console and "simulation.out".
std::string progress_line(const plat::DateTime& now);
