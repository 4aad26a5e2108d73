// Readers of the weather-station files, measured series and generator files.
#pragma once

void climate_read_all();
