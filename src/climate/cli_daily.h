// Daily weather of every station.
#pragma once

void cli_pcp_daily(int offset);
void cli_station_daily();
