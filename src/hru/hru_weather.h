// The day's weather of an HRU: the record of the weather station its spatial object names.
#pragma once

namespace climate_module {
struct WEATHER_DAILY;
}

// Weather of HRU j, or nullptr when its object or station is not set up.
climate_module::WEATHER_DAILY* hru_weather(int j);
