// Daily weather of every station.
#pragma once

void cli_pcp_daily(int offset);
void cli_station_daily();

// Days of the run on which the daily weather generated a value of a measured series in this run
// of the time loop (a missing day, or one outside its series), each day counted once.
long measured_days_generated();
// Sets those counts to 0, at the start of each run of the time loop.
void measured_days_generated_reset();
