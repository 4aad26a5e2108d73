// The time loop over the years and days of the simulation period.
#pragma once

#include <string>

#include "platform/sysutil.h"

void time_control();
// The day's progress line (run label, date, year counter, wall-clock time) as written to the
// console and "simulation.out".
std::string progress_line(const plat::DateTime& now);
