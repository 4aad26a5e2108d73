// Daily weather of every station.
#pragma once

void cli_pcp_daily(int offset);
void cli_station_daily();

// Days of measured series that the daily weather generated in this run of the time loop (a
// missing day, or one outside its series, counted once for each station that takes the series).
long measured_days_generated();
// Sets those counts to 0, at the start of each run of the time loop.
void measured_days_generated_reset();
