// The time loop over the years and days of the simulation period.
#pragma once

void time_control();
