// Weather generator routines of one day. Each acts on the current station
// (climate_module::iwst) and draws from the streams of generator record iwgn.
#pragma once

namespace climate_module {
struct WEATHER_DAILY;
}

// Wet or dry next day and its amount, into precip_next.
void cli_pcp_generate(int iwgn);
// Spreads precip_next over the time steps of the next day as a storm with an exponential rise
// and fall.
void cli_pcp_substeps();
// Next residuals of maximum and minimum temperature and solar radiation.
void cli_tmp_residuals(int iwgn);
// Maximum and minimum temperature from the monthly means and the residuals.
void cli_tmp_generate(int iwgn);
// Wet or dry state, day length and maximum possible radiation of the day.
void cli_daylength(int iwgn);
void cli_solar_generate(int iwgn);
void cli_rhum_generate(int iwgn);
void cli_wind_generate(int iwgn);
// Hargreaves potential evapotranspiration of the day's weather, mm.
float cli_pet_hargreaves(const climate_module::WEATHER_DAILY& w);
// Storm shape factor of the sub-daily steps: fraction of the storm before its peak.
float cli_storm_peak_fraction();
