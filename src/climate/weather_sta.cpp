#include "climate/weather_sta.h"

void weather_sta_cli_read() {}
