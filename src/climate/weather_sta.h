// Reader of the weather-station list and the station's link to its generator record.
#pragma once

#include "platform/fchar.h"

void weather_sta_cli_read();
// True when a station's series name marks a generated variable.
bool cli_is_sim(const plat::Chr<50>& name);
// True when station iwst is linked to a generator record read from the generator file.
bool cli_wgn_valid(int iwst);
// Stops the run, naming the station, when station iwst has no generator record to draw from.
void cli_require_wgn(int iwst);
