// The day's weather of many stations: generated (daily and with 24 steps a day) and measured.
#include <benchmark/benchmark.h>

#include "climate/cli_daily.h"
#include "climate/climate_module.h"
#include "climate/weather_wgn.h"
#include "control/time_module.h"
#include "input/database_counts_module.h"

namespace {

using namespace climate_module;

// n stations, each with its own generator record; measured stations also read a series of
// precipitation and temperature covering the year.
void set_up(int n, int steps, bool measured) {
  auto& t = time_module::sim_time;
  // The time record is a program-wide global, so it is cleared first and fields not set below
  // cannot carry over from another benchmark.
  t = {};
  t.yr_start = 2001;
  t.yr = 2001;
  t.yr_count = 1;
  t.nbyr = 1;
  t.day_start = 1;
  t.step = steps;
  // Length of one step in minutes: 1440 for a single daily step, 60 with 24 steps.
  t.dtm = 1440.0f / static_cast<float>(steps);
  t.mon = 1;
  time_module::ndays = time_module::ndays_noleap;

  auto& dc = database_counts_module::database_counts;
  dc.wgn_count = n;
  cli_wgn_allocate(n);
  for (int i = 1; i <= n; ++i) {
    WEATHER_GENERATOR& g = wgn(i);
    // Spreads the stations evenly up to latitude 50: with n = 1000 the first lies at 30.02 and the
    // last at 50.
    g.lat = 30.0f + 20.0f * static_cast<float>(i) / static_cast<float>(n);
    g.elev = 200.0f;
    for (int m = 1; m <= 12; ++m) {
      g.tmax_mean(m) = 10.0f + static_cast<float>(m);
      g.tmin_mean(m) = 0.0f + static_cast<float>(m);
      g.tmax_sd(m) = 3.0f;
      g.tmin_sd(m) = 2.5f;
      g.precip_mean(m) = 70.0f;
      g.precip_sd(m) = 7.0f;
      g.precip_skew(m) = 1.8f;
      g.p_wet_dry(m) = 0.22f;
      g.p_wet_wet(m) = 0.5f;
      g.halfhr_max(m) = 10.0f;
      g.solar_mean(m) = 14.0f;
      g.dewpoint_mean(m) = 3.0f;
      g.wind_mean(m) = 3.5f;
    }
  }
  cli_random_seeds();
  for (int i = 1; i <= n; ++i) cli_wgn_derive(i);

  // All measured stations share one precipitation and one temperature series; with generated
  // weather both counts are 0 and the arrays hold element 0 alone.
  dc.pcp_count = dc.tmp_count = measured ? 1 : 0;
  pcp_series.allocate(0, dc.pcp_count);
  tmp_series.allocate(0, dc.tmp_count);
  if (measured) {
    CLIMATE_MEASURED_DATA& p = pcp_series(1);
    CLIMATE_MEASURED_DATA& tt = tmp_series(1);
    for (CLIMATE_MEASURED_DATA* s : {&p, &tt}) {
      s->nbyr = 1;
      s->year_offset = 0;
      s->start_yr = 2001;
      s->start_day = 1;
      s->end_yr = 2002;
      s->end_day = 1;
      s->daily.allocate(1, 366, 1, 2, 0.0f);
    }
    tt.daily_tmin.allocate(1, 366, 1, 2, 0.0f);
    for (int d = 1; d <= 366; ++d) {
      // Every fourth day is wet, which gives 91 wet days (4, 8, ... 364) in a pass through the
      // year.
      p.daily(d, 1) = d % 4 == 0 ? 5.0f : 0.0f;
      tt.daily(d, 1) = 15.0f;
      tt.daily_tmin(d, 1) = 4.0f;
    }
  }

  dc.weather_sta_count = n;
  wst.allocate(0, n);
  for (int i = 0; i <= n; ++i) {
    WEATHER_STATION& s = wst(i);
    s.weather.precip_steps.allocate(1, steps, 0.0f);
    s.weather.precip_steps_next.allocate(1, steps, 0.0f);
    s.tave_window.allocate(1, 6, 5.0f);
    // Generator records are filled from 1 to n, so station 0 borrows record 1.
    s.gage_ix.wgn = i > 0 ? i : 1;
    for (auto* name : {&s.gage_name.pgage, &s.gage_name.tgage, &s.gage_name.sgage, &s.gage_name.hgage,
                       &s.gage_name.wgage}) {
      *name = "sim";
    }
    s.gage_name.petgage = "null";
    // Only precipitation and temperature switch to the series; the other gages set to "sim" above
    // stay that way. Name and index are set together so that both refer to series 1.
    if (measured) {
      s.gage_name.pgage = "p1";
      s.gage_name.tgage = "t1";
      s.gage_ix.pgage = 1;
      s.gage_ix.tgage = 1;
    }
  }
  window_pos = 0;
  t.jday = 1;
  // Called once with the day at 1, before the timed loop, whose first pass already moves on to day
  // 2.
  cli_pcp_daily(0);
}

void run_days(benchmark::State& state, int steps, bool measured) {
  const int n = static_cast<int>(state.range(0));
  set_up(n, steps, measured);
  auto& t = time_module::sim_time;
  for (auto _ : state) {
    // Day 365 wraps to 1 while the year stays 2001, so the loop can run for any number of
    // iterations within the filled days of the series.
    t.jday = t.jday < 365 ? t.jday + 1 : 1;
    cli_station_daily();
    benchmark::DoNotOptimize(wst(n).weather.precip);
  }
  // One item is one station-day: 200 iterations over 1000 stations count as 200,000.
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_GeneratedStations(benchmark::State& state) { run_days(state, 1, false); }
void BM_GeneratedStations24Steps(benchmark::State& state) { run_days(state, 24, false); }
void BM_MeasuredStations(benchmark::State& state) { run_days(state, 1, true); }

BENCHMARK(BM_GeneratedStations)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneratedStations24Steps)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasuredStations)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
