// Weather and climate state: weather stations and their daily weather, the measured series,
// the weather-generator statistics with their random streams, atmospheric deposition and the
// yearly CO2 concentration. Everything here is built at set-up and lives for the whole run.
#pragma once

#include <type_traits>
#include <vector>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace climate_module {

// Twelve monthly values, indexed by month 1..12.
struct REAL12 {
  float v[12] = {};
  float& operator()(int m) {
    PLAT_CHECK_BOUND("month", m, 1, 12);
    return v[m - 1];
  }
  const float& operator()(int m) const {
    PLAT_CHECK_BOUND("month", m, 1, 12);
    return v[m - 1];
  }
};

// The day's weather of one station (mm, deg C, MJ/m2/day, fraction, m/s): its values, plain
// numbers and the wet-dry word, which a copy takes as one block, then its step lists.
struct WEATHER_VALUES {
  float precip = 0.f;       // precipitation of the day, mm
  float precip_next = 0.f;  // precipitation of the next day, prepared one day ahead, mm
  float tmax = 0.f;         // maximum air temperature, deg C
  float tmin = 0.f;         // minimum air temperature, deg C
  float tave = 0.f;         // mean air temperature, deg C
  float solar = 0.f;        // solar radiation, MJ/m2/day
  float solar_max = 0.f;    // maximum possible solar radiation of the day, MJ/m2/day
  float rhum = 0.f;         // relative humidity, fraction
  float wind_speed = 0.f;   // m/s
  float pet = 0.f;          // potential evapotranspiration of the station, mm
  float phu_base0 = 0.f;    // fraction of the annual base-0 heat units reached this year
  float day_length = 0.f;   // h
  float halfhr_frac = 0.f;  // fraction of the day's rain falling in its wettest half hour
  plat::Chr<3> wet_dry = "dry";
};
static_assert(std::is_trivially_copyable_v<WEATHER_VALUES>, "the day's weather values are copied as plain numbers");

struct WEATHER_DAILY : WEATHER_VALUES {
  plat::Array1<float> precip_steps;       // precipitation of each time step of the day, mm
  plat::Array1<float> precip_steps_next;  // the same for the next day, mm
};

// Names read from the station file (50 characters each), in file order.
struct STATION_GAGE_NAMES {
  plat::Chr<50> wgn, pgage, tgage, sgage, hgage, wgage, petgage, atmodep;
};

// List index of each name; 0 = not linked (the generator defaults to record 1).
struct STATION_GAGE_INDEX {
  int wgn = 1;
  int pgage = 0, tgage = 0, sgage = 0, hgage = 0, wgage = 0, petgage = 0, atmodep = 0;
};

struct WEATHER_STATION {
  plat::Chr<50> name = "Plainview";
  STATION_GAGE_NAMES gage_name;
  STATION_GAGE_INDEX gage_ix;
  WEATHER_DAILY weather;
  float precip_sum = 0.f;  // running sum of daily precipitation, mm
  float pet_sum = 0.f;     // running sum of daily PET, mm
  // Monthly adjustments: precipitation in percent, temperature in deg C, solar radiation,
  // relative humidity.
  REAL12 adj_precip_pct, adj_temp, adj_solar, adj_rhum;
  plat::Array1<float> tave_window;  // ring of the last n_lag daily mean temperatures, deg C
  float tave_lag = 0.f;             // mean temperature of n_lag days ago, deg C
  int tave_window_pos = 1;          // current ring position, 1..n_lag
};

// One measured series file (precipitation, temperature, solar radiation, humidity, wind or PET).
// The value of day of year d in simulation year y lies at daily(d, y - year_offset); the
// window (start_yr, start_day) .. (end_yr, end_day) bounds the days the file supplies.
struct CLIMATE_MEASURED_DATA {
  plat::Chr<50> filename;
  float lat = 0.f;    // degrees
  float long_ = 0.f;  // longitude, degrees
  float elev = 0.f;   // m
  int nbyr = 0;       // years the file holds
  int tstep = 0;      // below 1 daily, 1 or more sub-daily (precipitation only)
  int missing_days = 0;
  int year_offset = 1;
  int start_day = 0, start_yr = 0;
  int end_day = 0, end_yr = 0;
  plat::Array2<float> daily;       // (366, nbyr); temperature: the maximum
  plat::Array2<float> daily_tmin;  // temperature only: the minimum
  plat::Array3<float> substep;     // sub-daily precipitation: (steps, 366, nbyr)
};

// Monthly statistics of one generator record.
struct WEATHER_GENERATOR {
  float lat = 0.f;   // degrees
  float long_ = 0.f; // longitude, degrees
  float elev = 0.f;  // m
  float halfhr_record_years = 10.f;  // years of record behind the half-hour maxima
  REAL12 tmax_mean;     // deg C
  REAL12 tmin_mean;     // deg C
  REAL12 tmax_sd;       // deg C
  REAL12 tmin_sd;       // deg C
  REAL12 precip_mean;   // mean total precipitation of the month, mm
  REAL12 precip_sd;     // standard deviation of daily precipitation, mm
  REAL12 precip_skew;   // skew coefficient of daily precipitation
  REAL12 p_wet_dry;     // probability of a wet day after a dry day
  REAL12 p_wet_wet;     // probability of a wet day after a wet day
  REAL12 wet_days;      // mean number of wet days in the month
  REAL12 halfhr_max;    // maximum half-hour precipitation, mm
  REAL12 solar_mean;    // MJ/m2/day
  REAL12 dewpoint_mean; // deg C, or relative humidity as a fraction (rh_input 1)
  REAL12 wind_mean;     // m/s
  int urban_region = 1;  // region of the urban storm-load regressions; no input sets another
};

struct WEATHER_GENERATOR_DERIVED {
  REAL12 wet_fraction;
  REAL12 precip_wet_mean;  // mean precipitation of a wet day, mm
  float day_length_min = 0.f;      // shortest day length of the year, h
  float dormancy_hours = 0.f;      // day-length threshold of plant dormancy, h
  float lat_sin = 0.f, lat_cos = 0.f;
  float phu_annual = 0.f;          // annual base-0 heat units, deg C days
  float wet_days_year = 0.f;
  float tave_annual = 0.f;         // deg C
  float precip_annual = 0.f;       // mm
  float p_pet_annual = 0.f;
  float precip_window_sum = 0.f;   // mm
  float pet_window_sum = 0.f;      // mm
  float p_pet_window = 0.f;        // precipitation / PET over the window
  REAL12 precip_adj;       // correction factor of generated wet-day amounts
  REAL12 halfhr_alpha;     // mean fraction of a day's rain in its wettest half hour
  REAL12 pet_month;        // monthly PET estimate, mm per month
  plat::Array1<int> window_days;
  plat::Array1<float> precip_window;  // ring of daily precipitation, mm
  plat::Array1<float> pet_window;     // ring of daily PET, mm
  int precip_class = 0;            // 1, 2 or 3 by annual precipitation
  int rh_input = 0;                // 1 when dewpoint_mean holds relative humidity
};

// Control record of the atmospheric-deposition file.
struct ATMO_DEPOSITION_CONTROL {
  int num_sta = 0;
  plat::Chr<2> time_code;  // "aa", "mo" or "yr"
  int mo_init = 0;
  int yr_init = 0;
  int num = 0;             // records of every monthly or yearly series
  int record_ix = 0;       // record of the current month or year
  int not_started = 1;     // 1 until the simulation reaches the first record
};

// Deposition of one station: concentrations in rain (mg/l) and dry loads (kg/ha per year, or
// per month for the monthly series).
struct ATMO_DEPOSITION {
  float nh4_rain = 0.f;
  float no3_rain = 0.f;
  float nh4_dry = 0.f;
  float no3_dry = 0.f;
  plat::Chr<50> name;
  plat::Array1<float> nh4_rain_mo, no3_rain_mo, nh4_dry_mo, no3_dry_mo;
  plat::Array1<float> nh4_rain_yr, no3_rain_yr, nh4_dry_yr, no3_dry_yr;
};

// Weather stations (0..n; 0 and 1 are defaults when there is no station file) and their names.
inline plat::Array1<WEATHER_STATION, 0> wst;
inline plat::Array1<plat::Chr<50>> weather_station_names;

// Measured series, element 0 a dummy without values, and the series file names (1..n).
inline plat::Array1<CLIMATE_MEASURED_DATA, 0> pcp_series, tmp_series, slr_series, hmd_series,
    wnd_series, pet_series;
inline plat::Array1<plat::Chr<50>> pcp_names, tmp_names, slr_names, hmd_names, wnd_names,
    pet_names;

// Generator records (0..n; 0 and 1 are defaults when there is no generator file); their count
// is the generator count of the database counts.
inline plat::Array1<WEATHER_GENERATOR, 0> wgn;
inline plat::Array1<plat::Chr<50>> wgn_names;
inline plat::Array1<WEATHER_GENERATOR_DERIVED, 0> wgn_pms;

// Random streams: ten seeds per generator record (rows 1..10), the seed row of each stream,
// the last uniform deviate of the four streams that feed normal deviates, the last residuals
// of maximum and minimum temperature and solar radiation (rows 1..3).
inline plat::Array2<int, 1, 0> rnd_seed;
inline plat::Array1<int> rnd_stream;  // 1..9
inline plat::Array1<float, 0> unif_prev_pcp, unif_prev_res1, unif_prev_res2, unif_prev_res3;
inline plat::Array2<float, 1, 0> weather_residual;
inline int window_len = 30;  // days of the precipitation and PET windows
inline int window_pos = 0;   // current ring position of the windows
inline int prob_seed = 748932582;  // seed of the decision tables' probability conditions

// Atmospheric deposition.
inline ATMO_DEPOSITION_CONTROL atmodep_cntrl;
inline plat::Array1<ATMO_DEPOSITION, 0> atmodep;
inline plat::Array1<plat::Chr<50>> atmodep_names;

// CO2 concentration of every simulation year (1 = the start year), ppm.
inline plat::Array1<float> co2_by_year;

// Current station.
inline int iwst = 0;

// Days whose station weather has been computed since the run started (kept through re-runs of
// the time loop, so that work due once a day can tell the days apart across them).
inline long cli_day_count = 0;
// Value of cli_day_count when the elevation-lapse terms were last computed; -1 before.
inline long lapse_day = -1;

// Solar declination terms and earth-sun distance factor of day of year decl_day (-1: none
// computed yet), the same for every station.
inline int decl_day = -1;
inline float sin_decl = 0.0f;
inline float cos_decl = 1.0f;
inline float tan_decl = 0.0f;
inline float sun_dist = 1.0f;

// Days of the run on which a value of a measured series was generated, flagged by their place
// (year - first year) x 366 + day of year, and their number: each day is counted once, however
// many series or stations were generated on it.
inline std::vector<char> generated_day_flags;
inline long generated_day_count = 0;

inline void reset_climate_module() {
  wst = {};
  weather_station_names = {};
  pcp_series = {};
  tmp_series = {};
  slr_series = {};
  hmd_series = {};
  wnd_series = {};
  pet_series = {};
  pcp_names = {};
  tmp_names = {};
  slr_names = {};
  hmd_names = {};
  wnd_names = {};
  pet_names = {};
  wgn = {};
  wgn_names = {};
  wgn_pms = {};
  rnd_seed = {};
  rnd_stream = {};
  unif_prev_pcp = {};
  unif_prev_res1 = {};
  unif_prev_res2 = {};
  unif_prev_res3 = {};
  weather_residual = {};
  window_len = 30;
  window_pos = 0;
  prob_seed = 748932582;
  atmodep_cntrl = {};
  atmodep = {};
  atmodep_names = {};
  co2_by_year = {};
  iwst = 0;
  cli_day_count = 0;
  generated_day_flags = {};
  generated_day_count = 0;
  lapse_day = -1;
  decl_day = -1;
  sin_decl = 0.0f;
  cos_decl = 1.0f;
  tan_decl = 0.0f;
  sun_dist = 1.0f;
}

}  // namespace climate_module
