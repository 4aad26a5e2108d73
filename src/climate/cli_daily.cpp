#include "climate/cli_daily.h"

void cli_pcp_daily(int) {}

void cli_station_daily() {}
