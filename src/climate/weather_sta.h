// Reader of the weather-station list.
#pragma once

void weather_sta_cli_read();
