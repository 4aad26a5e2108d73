#include "climate/cli_daily.h"

#include <algorithm>
#include <cmath>

#include "climate/cli_generate.h"
#include "climate/cli_lapse.h"
#include "climate/climate_module.h"
#include "climate/weather_sta.h"
#include "platform/numeric_routines.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"

namespace {

using namespace climate_module;

constexpr float MISSING = -98.0f;    // value of a day outside a series
constexpr float MISSING_AT = -97.0f;  // values at or below this are missing

int station_count() { return database_counts_module::database_counts.weather_sta_count; }

// Year index of series s for simulation year sim_year when the calendar day (year, day) lies
// inside the series window and inside the years stored; 0 otherwise.
int series_year(const CLIMATE_MEASURED_DATA& s, int year, int day, int sim_year, int stored_years) {
  if (year < s.start_yr || (year == s.start_yr && day < s.start_day)) return 0;
  if (year > s.end_yr || (year == s.end_yr && day > s.end_day)) return 0;
  if (day < 1 || day > 366) return 0;
  const int iy = sim_year - s.year_offset;
  return iy >= 1 && iy <= stored_years ? iy : 0;
}

// Daily value of array a of series s on the current day; MISSING outside the series.
float series_today(const CLIMATE_MEASURED_DATA& s, const plat::Array2<float>& a) {
  const auto& t = time_module::sim_time;
  const int iy = series_year(s, t.yr, t.jday, t.yr_count, a.allocated() ? a.ubound(2) : 0);
  return iy > 0 ? a(t.jday, iy) : MISSING;
}

// True for a day after the run's last simulated day.
bool after_the_run(int year, int day) {
  const auto& t = time_module::sim_time;
  const int length = t.yr_end % 4 == 0 && (t.yr_end % 100 != 0 || t.yr_end % 400 == 0) ? 366 : 365;
  const int last = t.day_end > 0 && t.day_end < length ? t.day_end : length;
  return year > t.yr_end || (year == t.yr_end && day > last);
}

// A value of a measured series generated on day `day` of `year`: the day is counted once.
void count_generated_day(int year, int day) {
  const auto& t = time_module::sim_time;
  const long place = static_cast<long>(year - t.yr_start) * 366 + day;
  if (place < 0) return;
  auto& flags = generated_day_flags;
  if (static_cast<std::size_t>(place) >= flags.size()) flags.resize(static_cast<std::size_t>(place) + 366, 0);
  if (flags[static_cast<std::size_t>(place)] != 0) return;
  flags[static_cast<std::size_t>(place)] = 1;
  ++generated_day_count;
}

// Measured precipitation of the looked-at day of station s (sub-daily steps included) into
// precip_next; the day is generated when the series lacks it.
void pcp_measured(int i, int lookahead) {
  WEATHER_STATION& s = wst(i);
  WEATHER_DAILY& w = s.weather;
  CLIMATE_MEASURED_DATA& ser = pcp_series(s.gage_ix.pgage);
  const auto& t = time_module::sim_time;
  const int iwgn = s.gage_ix.wgn;

  // The looked-at day: today, or tomorrow, which after the year's last day is the first day
  // of the next year.
  int day = t.jday + lookahead;
  int year = t.yr;
  int sim_year = t.yr_count;
  if (day > time_module::ndays(13)) {
    day = 1;
    ++year;
    ++sim_year;
  }

  if (ser.tstep < 1) {
    const int iy = series_year(ser, year, day, sim_year, ser.daily.allocated() ? ser.daily.ubound(2) : 0);
    w.precip_next = iy > 0 ? ser.daily(day, iy) : MISSING;
    if (w.precip_next <= MISSING_AT) {
      cli_require_wgn(i);
      cli_pcp_generate(iwgn);
      // The day after the run's last is prepared but never simulated: it is not counted, so
      // that the count says how many of the run's days were generated.
      if (!after_the_run(year, day)) {
        ++ser.missing_days;
        count_generated_day(year, day);
      }
    }
    // A run of several steps a day takes its rain step by step: a daily value is spread over
    // the steps as a generated day is.
    if (t.step > 1) cli_pcp_substeps();
    return;
  }

  const int iy = series_year(ser, year, day, sim_year, ser.substep.allocated() ? ser.substep.ubound(3) : 0);
  bool generate = iy == 0;
  if (!generate) {
    float sum = 0.0f;
    const int nstep = std::min(w.precip_steps_next.ubound(), ser.substep.ubound(1));
    for (int k = 1; k <= nstep; ++k) {
      const float v = ser.substep(k, day, iy);
      if (v <= MISSING_AT) {
        generate = true;  // one missing step: the whole day is generated
        break;
      }
      w.precip_steps_next(k) = v;
      sum += v;
    }
    w.precip_next = sum;
  }
  if (generate) {
    cli_require_wgn(i);
    cli_pcp_generate(iwgn);
    cli_pcp_substeps();
  }
}

// Today's value of a measured single-valued variable, generated when missing.
template <class Generate>
void measured_or_generated(int i, const plat::Chr<50>& gage, int ix, plat::Array1<CLIMATE_MEASURED_DATA, 0>& table,
                           float& field, Generate generate) {
  const int iwgn = wst(i).gage_ix.wgn;
  if (cli_is_sim(gage)) {
    cli_require_wgn(i);
    generate(iwgn);
    return;
  }
  CLIMATE_MEASURED_DATA& ser = table(ix);
  field = series_today(ser, ser.daily);
  if (field <= MISSING_AT) {
    cli_require_wgn(i);
    generate(iwgn);
    ++ser.missing_days;
    count_generated_day(time_module::sim_time.yr, time_module::sim_time.jday);
  }
}

}  // namespace

void cli_pcp_daily(int offset) {
  const int steps = time_module::sim_time.step;
  for (int i = 1; i <= station_count(); ++i) {
    iwst = i;
    WEATHER_STATION& s = wst(i);
    WEATHER_DAILY& w = s.weather;
    w.precip = w.precip_next;
    w.precip_next = 0.0f;
    std::copy(w.precip_steps_next.begin(), w.precip_steps_next.end(), w.precip_steps.begin());
    if (cli_is_sim(s.gage_name.pgage)) {
      cli_require_wgn(i);
      cli_pcp_generate(s.gage_ix.wgn);
      if (steps > 1) cli_pcp_substeps();
    } else {
      pcp_measured(i, offset);
    }
    s.precip_sum += w.precip;
    s.pet_sum += w.pet;
  }
}

void cli_station_daily() {
  const auto& t = time_module::sim_time;
  const int n = station_count();
  const int m = t.mon;
  ++cli_day_count;

  cli_pcp_daily(1);

  // Temperature: the residual streams advance for every station with a generator.
  for (int i = 1; i <= n; ++i) {
    iwst = i;
    WEATHER_STATION& s = wst(i);
    WEATHER_DAILY& w = s.weather;
    const int iwgn = s.gage_ix.wgn;
    const bool valid = cli_wgn_valid(i);
    if (valid) cli_tmp_residuals(iwgn);
    if (cli_is_sim(s.gage_name.tgage)) {
      cli_require_wgn(i);
      cli_tmp_generate(iwgn);
    } else {
      CLIMATE_MEASURED_DATA& ser = tmp_series(s.gage_ix.tgage);
      w.tmax = series_today(ser, ser.daily);
      w.tmin = series_today(ser, ser.daily_tmin);
      if (w.tmax <= MISSING_AT || w.tmin <= MISSING_AT) {
        cli_require_wgn(i);
        cli_tmp_residuals(iwgn);
        cli_tmp_generate(iwgn);
        ++ser.missing_days;
        count_generated_day(time_module::sim_time.yr, time_module::sim_time.jday);
      }
    }
    w.tave = (w.tmax + w.tmin) / 2.0f;
  }

  for (int i = 1; i <= n; ++i) {
    iwst = i;
    WEATHER_STATION& s = wst(i);
    cli_daylength(s.gage_ix.wgn);
    measured_or_generated(i, s.gage_name.sgage, s.gage_ix.sgage, slr_series, s.weather.solar, cli_solar_generate);
  }
  for (int i = 1; i <= n; ++i) {
    iwst = i;
    WEATHER_STATION& s = wst(i);
    measured_or_generated(i, s.gage_name.hgage, s.gage_ix.hgage, hmd_series, s.weather.rhum, cli_rhum_generate);
  }
  for (int i = 1; i <= n; ++i) {
    iwst = i;
    WEATHER_STATION& s = wst(i);
    measured_or_generated(i, s.gage_name.wgage, s.gage_ix.wgage, wnd_series, s.weather.wind_speed,
                          cli_wind_generate);
  }

  // Measured PET; a missing day falls back on the Hargreaves estimate.
  for (int i = 1; i <= n; ++i) {
    WEATHER_STATION& s = wst(i);
    if (s.gage_ix.petgage < 1) continue;
    const CLIMATE_MEASURED_DATA& ser = pet_series(s.gage_ix.petgage);
    s.weather.pet = series_today(ser, ser.daily);
    if (s.weather.pet <= MISSING_AT) s.weather.pet = cli_pet_hargreaves(s.weather);
  }

  window_pos = window_pos < window_len ? window_pos + 1 : 1;

  for (int i = 1; i <= n; ++i) {
    WEATHER_STATION& s = wst(i);
    WEATHER_DAILY& w = s.weather;
    if (s.gage_ix.petgage < 1) w.pet = cli_pet_hargreaves(w);
    // 30-day precipitation and PET windows of the station's generator record.
    WEATHER_GENERATOR_DERIVED& d = wgn_pms(s.gage_ix.wgn);
    d.precip_window_sum += w.precip - d.precip_window(window_pos);
    d.precip_window(window_pos) = w.precip;
    d.pet_window_sum += w.pet - d.pet_window(window_pos);
    d.pet_window(window_pos) = w.pet;
    // Without PET in the window the ratio is undefined: it keeps its last value.
    if (d.pet_window_sum > 0.0f) d.p_pet_window = d.precip_window_sum / d.pet_window_sum;
    // Ring of the daily mean temperatures; tave_lag is the oldest value kept.
    const int nlag = s.tave_window.ubound();
    s.tave_window(s.tave_window_pos) = w.tave;
    s.tave_window_pos = s.tave_window_pos < nlag ? s.tave_window_pos + 1 : 1;
    s.tave_lag = s.tave_window(s.tave_window_pos);
  }

  for (int i = 1; i <= n; ++i) {
    WEATHER_STATION& s = wst(i);
    WEATHER_DAILY& w = s.weather;
    const int iwgn = s.gage_ix.wgn;
    w.halfhr_frac = rand_triangular(0.02083f, wgn_pms(iwgn).halfhr_alpha(m), 1.0f - std::exp(-125.0f / (w.precip + 5.0f)),
                                    rnd_seed(10, iwgn));
  }

  // Heat units since the start of the year, as a fraction of the annual total.
  for (int i = 1; i <= n; ++i) {
    WEATHER_STATION& s = wst(i);
    WEATHER_DAILY& w = s.weather;
    const float phu = wgn_pms(s.gage_ix.wgn).phu_annual;
    if (t.end_yr == 1 || phu <= 0.0f) {
      w.phu_base0 = 0.0f;
    } else if (w.tave > 0.0f) {
      w.phu_base0 += w.tave / phu;
    }
  }

  // Monthly adjustments of the station; the values above used the weather before them.
  for (int i = 1; i <= n; ++i) {
    WEATHER_STATION& s = wst(i);
    WEATHER_DAILY& w = s.weather;
    const float pf = 1.0f + s.adj_precip_pct(m) / 100.0f;
    w.precip = std::max(0.0f, w.precip * pf);
    if (t.step > 1) {
      for (float& v : w.precip_steps) v = std::max(0.0f, v * pf);
    }
    w.tmax += s.adj_temp(m);
    w.tmin += s.adj_temp(m);
    w.solar = std::max(0.0f, w.solar + s.adj_solar(m));
    w.rhum = std::clamp(w.rhum + s.adj_rhum(m), 0.01f, 0.99f);
  }

  // With the elevation lapse on, the objects' lapse terms follow the lapse rates in force
  // (calibration sets them after the set-up computed the terms); once a day, before any
  // object copies its station's weather.
  if (basin_module::basin_codes.elevation_lapse == 1) cli_lapse_setup();
}

namespace {

template <class F>
void each_series(F&& f) {
  for (auto* table : {&pcp_series, &tmp_series, &slr_series, &hmd_series, &wnd_series, &pet_series}) {
    for (int k = table->lbound(); k <= table->ubound(); ++k) f((*table)(k));
  }
}

}  // namespace

// The days of the run, each once: a day generated in the precipitation and the temperature
// series of two stations is one day (before, the count added every series and station).
long measured_days_generated() { return generated_day_count; }

void measured_days_generated_reset() {
  each_series([](CLIMATE_MEASURED_DATA& s) { s.missing_days = 0; });
  generated_day_flags.clear();
  generated_day_count = 0;
}
