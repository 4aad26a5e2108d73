#include "climate/weather_wgn.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "platform/numeric_routines.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

// Days of month m from the current cumulative month-length table.
int days_in_month(int m) { return time_module::ndays(m + 1) - time_module::ndays(m); }

// Month of the simulation's first day, 1 before the clock is set.
int start_month() {
  const int m = time_module::sim_time.mon;
  return m >= 1 && m <= 12 ? m : 1;
}

// The 14 statistics of a monthly line, read from its text; false when the line is no monthly
// line (fewer values, or one that is not a number).
bool month_values(std::string_view text, double (&v)[14]) {
  plat::ListReader r(text);
  for (double& x : v) r >> x;
  return r.iostat() == 0;
}

// The line after December's is the next station's line (a name and four numbers), or the end
// of the file. A monthly line there means the record holds a month line twice or one too many:
// every month after the extra line would take the statistics of the month before it. Stops the
// run naming the repeated line and the line it repeats, or the extra line.
void check_no_thirteenth_month(dbio::InputFile& f, int i, const long (&month_line)[13],
                               const std::vector<std::string>& text) {
  std::string next;
  if (plat::read_line(f.unit(), next) != 0) return;
  const long next_line = f.line();
  f.backspace();
  double after[14];
  if (!month_values(next, after)) return;
  const std::string gen = "weather generator " + climate_module::wgn_names(i).str();
  for (int m = 2; m <= 12; ++m) {
    double a[14], b[14];
    if (!month_values(text[static_cast<std::size_t>(m - 1)], a) || !month_values(text[static_cast<std::size_t>(m)], b))
      continue;
    if (std::equal(std::begin(a), std::end(a), std::begin(b))) {
      dbio::stop_at({f.path(), month_line[m]},
                    gen + ": this monthly line repeats line " + std::to_string(month_line[m - 1]) +
                        " (month " + std::to_string(m - 1) + "), and the record then holds 13 monthly lines: each "
                        "month after it would take the statistics of the month before; give each month once");
    }
  }
  dbio::stop_at({f.path(), next_line},
                gen + ": this line holds the 14 values of a monthly line where the next station's line is due; "
                      "the record holds more than its 12 monthly lines (each month is given once, January to "
                      "December)");
}

// The station line, the header line and the twelve monthly lines of one record. A value that
// cannot be converted stops the run naming the file and line. Returns false when the file ends
// before the record's derivation is due.
bool read_wgn_record(dbio::InputFile& f, int i, bool& more) {
  using namespace climate_module;
  WEATHER_GENERATOR& g = wgn(i);
  more = false;
  {
    plat::ListReader r(f.unit());
    r >> wgn_names(i) >> g.lat >> g.long_ >> g.elev >> g.halfhr_record_years;
    if (!dbio::read_ok(r, dbio::OnBad::stop)) return false;
    dbio::check_range(f.place(), "latitude", g.lat, plat::between(-90.0, 90.0));
  }
  if (!f.skip_item_line()) return false;
  long month_line[13] = {};
  std::vector<std::string> month_text(13);
  for (int m = 1; m <= 12; ++m) {
    plat::ListReader r(f.unit());
    r >> g.tmax_mean(m) >> g.tmin_mean(m) >> g.tmax_sd(m) >> g.tmin_sd(m) >> g.precip_mean(m) >>
        g.precip_sd(m) >> g.precip_skew(m) >> g.p_wet_dry(m) >> g.p_wet_wet(m) >> g.wet_days(m) >>
        g.halfhr_max(m) >> g.solar_mean(m) >> g.dewpoint_mean(m) >> g.wind_mean(m);
    // A file that ends among the twelve monthly lines would leave the months after the cut at
    // zero statistics while the generator is used: it stops the run.
    if (!dbio::read_ok(r, dbio::OnBad::stop)) {
      dbio::stop_file_ends_inside(f, "weather generator " + wgn_names(i).str() + ", whose record holds 12 monthly "
                                     "lines (" + std::to_string(m - 1) + " given)");
    }
    month_line[m] = r.first_value_line();
    month_text[static_cast<std::size_t>(m)] = r.record_text();
  }
  check_no_thirteenth_month(f, i, month_line, month_text);
  more = true;
  return true;
}

}  // namespace

void cli_wgn_allocate(int n) {
  using namespace climate_module;
  const int nrec = n > 0 ? n : 1;
  wgn.allocate(0, nrec);
  wgn_names.allocate(1, nrec);
  wgn_pms.allocate(0, nrec);
  for (int i = 0; i <= nrec; ++i) {
    WEATHER_GENERATOR_DERIVED& d = wgn_pms(i);
    d.window_days.allocate(1, window_len);
    for (int k = 1; k <= window_len; ++k) d.window_days(k) = k;
    d.precip_window.allocate(1, window_len, 0.f);
    d.pet_window.allocate(1, window_len, 0.f);
  }
  rnd_seed.allocate(1, 10, 0, nrec, 0);
  unif_prev_pcp.allocate(0, nrec, 0.f);
  unif_prev_res1.allocate(0, nrec, 0.f);
  unif_prev_res2.allocate(0, nrec, 0.f);
  unif_prev_res3.allocate(0, nrec, 0.f);
  weather_residual.allocate(1, 3, 0, nrec, 0.f);
}

void weather_wgn_cli_read() {
  using namespace climate_module;
  auto& count = database_counts_module::database_counts.wgn_count;
  count = 0;
  dbio::InputFile f(input_file_module::input_file_names.climate.weather_wgn_cli.view(), plat::WGN_UNIT);
  const bool open = f.is_open() && f.skip_item_line();

  // Counting pass: a record counts once its station and header lines are there.
  int n = 0;
  while (open) {
    if (!f.skip_item_line() || !f.skip_item_line()) break;  // station and header lines make a record
    ++n;
    bool cut = false;
    for (int m = 1; m <= 12 && !cut; ++m) cut = !f.skip_item_line();
    if (cut) break;
  }

  cli_wgn_allocate(n);
  count = n;
  if (!open) {
    cli_random_seeds();
    return;
  }
  f.rewind();
  f.skip_item_line();
  cli_random_seeds();
  for (int i = 1; i <= n; ++i) {
    bool more = false;
    if (!read_wgn_record(f, i, more)) break;
    cli_wgn_derive(i);
    if (!more) break;
  }
}

void cli_random_seeds() {
  using namespace climate_module;
  const int n = database_counts_module::database_counts.wgn_count;
  constexpr int base_seeds[9] = {748932582,  1985072130, 1631331038, 67377721, 366304404,
                                 1094585182, 1767585417, 1980520317, 392682216};
  rnd_stream.allocate(1, 9);
  for (int k = 1; k <= 9; ++k) rnd_stream(k) = k;
  for (int i = 1; i <= n; ++i) {
    for (int r = 1; r <= 9; ++r) rnd_seed(r, i) = base_seeds[r - 1];
  }

  // Offset seeds for record 1 and a shuffled stream map, so that runs can draw other cycles.
  int q = 64298628;
  const int cycle = basin_module::basin_parameters.rand_cycle_factor;
  if (cycle != 0) {
    for (int r = 1; r <= 9; ++r) {
      const float u = rand_uniform(q);
      const int extra = static_cast<int>(static_cast<float>(cycle) * 100.0f * u);
      for (int j = 1; j <= extra; ++j) rand_uniform(q);
      rnd_seed(r, 1) = q;
    }
    prob_seed = q;
    for (int b = 9; b >= 1; --b) {
      const int keep = rnd_stream(b);
      const float u = rand_uniform(q);
      const int k = static_cast<int>(u * static_cast<float>(b) + 1.0f);
      rnd_stream(b) = rnd_stream(k);
      rnd_stream(k) = keep;
    }
  }

  for (int i = 1; i <= n; ++i) rnd_seed(10, i) = rnd_seed(rnd_stream(6), i);
  for (int i = 1; i <= n; ++i) {
    unif_prev_res3(i) = rand_uniform(rnd_seed(rnd_stream(2), i));
    unif_prev_pcp(i) = rand_uniform(rnd_seed(rnd_stream(3), i));
    unif_prev_res1(i) = rand_uniform(rnd_seed(rnd_stream(8), i));
    unif_prev_res2(i) = rand_uniform(rnd_seed(rnd_stream(9), i));
  }
}

void cli_wgn_derive(int iwgn) {
  using namespace climate_module;
  WEATHER_GENERATOR& g = wgn(iwgn);
  WEATHER_GENERATOR_DERIVED& d = wgn_pms(iwgn);
  const auto& bsn = basin_module::basin_parameters;

  // Latitude and the shortest day of the year.
  const float r = g.lat / 57.296f;
  d.lat_sin = std::sin(r);
  d.lat_cos = std::cos(r);
  const float x = 0.4348f * std::fabs(std::tan(r));
  d.day_length_min = x < 1.0f ? 7.6394f * std::acos(x) : 0.0f;

  // Day-length threshold of dormancy: given, or from the latitude.
  const float alat = std::fabs(g.lat);
  if (bsn.dorm_hr >= 1.0e-6f) {
    d.dormancy_hours = bsn.dorm_hr;
  } else if (alat > 40.0f) {
    d.dormancy_hours = 1.0f;
  } else if (alat < 20.0f) {
    d.dormancy_hours = -1.0f;
  } else {
    d.dormancy_hours = (alat - 20.0f) / 20.0f;
  }

  // Half-hour maxima smoothed over the month and its two neighbours (December wraps to January).
  REAL12 smooth;
  for (int m = 1; m <= 12; ++m) {
    const int prev = m == 1 ? 12 : m - 1;
    const int next = m == 12 ? 1 : m + 1;
    smooth(m) = (g.halfhr_max(prev) + g.halfhr_max(m) + g.halfhr_max(next)) / 3.0f;
  }

  d.phu_annual = 0.0f;
  d.wet_days_year = 0.0f;
  for (int m = 1; m <= 12; ++m) {
    const float nd = static_cast<float>(days_in_month(m));
    const float tmean = (g.tmax_mean(m) + g.tmin_mean(m)) / 2.0f;
    if (g.precip_skew(m) < 0.2f) g.precip_skew(m) = 0.2f;

    // Monthly PET estimate from radiation and the slope of the vapour-pressure curve.
    const float tk = 273.0f + tmean;
    const float slope = 5304.0f / (tk * tk) * std::exp(21.255f - 5304.0f / tk);
    d.pet_month(m) = g.solar_mean(m) * 20.315f / 58.3f * 1.28f * nd * slope / (slope + 0.68f);

    if (tmean > 0.0f) d.phu_annual += tmean * nd;

    // Wet days of the month from the Markov probabilities, or the probabilities from the
    // wet days when they are missing or inconsistent.
    float wd = 0.0f;
    if (g.p_wet_dry(m) <= 0.0f || g.p_wet_wet(m) <= g.p_wet_dry(m)) {
      wd = g.wet_days(m) > 0.1f ? g.wet_days(m) : 0.1f;
      g.p_wet_dry(m) = 0.75f * wd / nd;
      g.p_wet_wet(m) = g.p_wet_dry(m) + 0.25f;
    } else {
      const float denom = 1.0f - g.p_wet_wet(m) + g.p_wet_dry(m);
      // A wet-after-wet probability of one or more makes every day wet.
      wd = denom > 0.0f ? nd * g.p_wet_dry(m) / denom : nd;
    }
    if (wd <= 0.0f) wd = 0.001f;
    g.wet_days(m) = wd;
    d.wet_fraction(m) = wd / nd;
    d.precip_wet_mean(m) = g.precip_mean(m) / wd;
    d.wet_days_year += wd;
  }

  // Humidity input: relative humidity when every monthly value is a fraction.
  d.rh_input = 1;
  for (int m = 1; m <= 12; ++m) {
    if (g.dewpoint_mean(m) < 0.0f || g.dewpoint_mean(m) > 1.0f) d.rh_input = 0;
  }

  // Windows filled with the daily means of the month before the start.
  const int mon = start_month();
  const int p = mon == 1 ? 12 : mon - 1;
  const float ndp = static_cast<float>(days_in_month(p));
  d.pet_window_sum = 0.0f;
  d.precip_window_sum = 0.0f;
  for (int k = 1; k <= window_len; ++k) {
    d.pet_window(k) = d.pet_month(p) / ndp;
    d.pet_window_sum += d.pet_window(k);
    d.precip_window(k) = g.precip_mean(p) / ndp;
    d.precip_window_sum += d.precip_window(k);
  }

  float pet_year = 0.0f;
  float tmax_sum = 0.0f;
  float tmin_sum = 0.0f;
  d.precip_annual = 0.0f;
  for (int m = 1; m <= 12; ++m) {
    d.precip_annual += g.precip_mean(m);
    pet_year += d.pet_month(m);
    tmax_sum += g.tmax_mean(m);
    tmin_sum += g.tmin_mean(m);
  }
  d.p_pet_annual = pet_year > 0.0f ? d.precip_annual / pet_year : 0.0f;
  d.tave_annual = (tmax_sum + tmin_sum) / 24.0f;

  // Correction of generated wet-day amounts: the mean of 1000 skewed deviates per month, drawn
  // on a private copy of the amount stream, is scaled back to the mean wet-day amount.
  int c = rnd_seed(rnd_stream(3), iwgn);
  float u_prev = rand_uniform(c);
  for (int m = 1; m <= 12; ++m) {
    const float k = g.precip_skew(m) / 6.0f;
    float sum = 0.0f;
    for (int j = 1; j <= 1000; ++j) {
      const float u = rand_uniform(c);
      const float z = rand_normal(u_prev, u);
      u_prev = u;
      const float b = (z - k) * k + 1.0f;
      const float amount = d.precip_wet_mean(m) + g.precip_sd(m) * 2.0f / g.precip_skew(m) * (b * b * b - 1.0f);
      sum += amount > 0.01f ? amount : 0.01f;
    }
    d.precip_adj(m) = sum > 0.0f ? 1000.0f * d.precip_wet_mean(m) / sum : 1.0f;

    // Fraction of the day's rain in its wettest half hour, from the smoothed half-hour maximum
    // expected once in the record's wet days of the month.
    if (g.halfhr_record_years < 1.0f) g.halfhr_record_years = 10.0f;
    float a = 0.95f;
    if (d.precip_wet_mean(m) > 0.0001f) {
      const float ln_p = std::log(0.5f / (g.halfhr_record_years * g.wet_days(m)));
      // Half a wet day or less in the record gives no estimate (the logarithm is not negative).
      if (ln_p < 0.0f) a = bsn.adj_pkr * (1.0f - std::exp(smooth(m) / (ln_p * d.precip_wet_mean(m))));
    }
    if (a < 0.1f) a = 0.1f;
    if (a > 0.95f) a = 0.95f;
    d.halfhr_alpha(m) = a;
  }

  if (d.precip_annual < 508.0f) {
    d.precip_class = 1;
  } else if (d.precip_annual < 1016.0f) {
    d.precip_class = 2;
  } else {
    d.precip_class = 3;
  }
}
