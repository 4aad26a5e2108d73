#include "climate/atmodep.h"

#include <array>
#include <climits>
#include <string>

#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "control/time_module.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

namespace {

// Record of the series that holds the simulation's first month or year; 0 when the
// simulation starts outside the records (or the values are averages).
int start_record(const climate_module::ATMO_DEPOSITION_CONTROL& c) {
  const auto& t = time_module::sim_time;
  if (c.time_code == "yr") {
    for (int j = 1; j <= c.num; ++j) {
      if (static_cast<long long>(c.yr_init) + j - 1 == t.yr_start) return j;  // 64 bits: any year read
    }
  } else if (c.time_code == "mo") {
    int mo = c.mo_init;
    long long yr = c.yr_init;  // 64 bits: counting on from any year read never overflows
    for (int k = 1; k <= c.num; ++k) {
      if (yr == t.yr_start && mo == t.mon) return k;
      if (++mo > 12) {
        mo = 1;
        ++yr;
      }
    }
  }
  return 0;
}

// One value on its own record; false at the end of the file. A value that cannot be converted
// stops the run naming the file and line, as everywhere in this file.
bool read_value(dbio::InputFile& f, float& v) {
  plat::ListReader r(f.unit());
  r >> v;
  return dbio::read_ok(r, dbio::OnBad::stop);
}

// A list of values starting on a new record and running on over further records; false at
// the end of the file.
bool read_list(dbio::InputFile& f, plat::Array1<float>& a) {
  plat::ListReader r(f.unit());
  r.let_run_on();
  r.items(a.data(), a.size());
  return dbio::read_ok(r, dbio::OnBad::stop);
}

// Reads the stations' values; false when the file ends first.
bool read_stations(dbio::InputFile& f) {
  using namespace climate_module;
  const ATMO_DEPOSITION_CONTROL& c = atmodep_cntrl;
  const bool monthly = c.time_code == "mo";
  const bool yearly = c.time_code == "yr";
  if (!(c.time_code == "aa") && !monthly && !yearly) return true;
  const int num = c.num > 0 ? c.num : 0;
  // Every station gets its monthly or yearly lists before anything is read, so that a file cut
  // short leaves zeros (no deposition) in lists the daily step can still index.
  for (int i = 1; i <= c.num_sta && (monthly || yearly); ++i) {
    ATMO_DEPOSITION& a = atmodep(i);
    for (plat::Array1<float>* v : monthly ? std::array{&a.nh4_rain_mo, &a.no3_rain_mo, &a.nh4_dry_mo, &a.no3_dry_mo}
                                          : std::array{&a.nh4_rain_yr, &a.no3_rain_yr, &a.nh4_dry_yr, &a.no3_dry_yr}) {
      v->allocate(1, num, 0.0f);
    }
  }
  for (int i = 1; i <= c.num_sta; ++i) {
    ATMO_DEPOSITION& a = atmodep(i);
    {
      plat::ListReader r(f.unit());
      r >> a.name;
      if (!dbio::read_ok(r, dbio::OnBad::stop)) return false;
    }
    atmodep_names(i) = a.name;
    if (monthly) {
      if (!read_list(f, a.nh4_rain_mo) || !read_list(f, a.no3_rain_mo) || !read_list(f, a.nh4_dry_mo) ||
          !read_list(f, a.no3_dry_mo)) {
        return false;
      }
    } else if (yearly) {
      if (!read_list(f, a.nh4_rain_yr) || !read_list(f, a.no3_rain_yr) || !read_list(f, a.nh4_dry_yr) ||
          !read_list(f, a.no3_dry_yr)) {
        return false;
      }
    } else if (!read_value(f, a.nh4_rain) || !read_value(f, a.no3_rain) || !read_value(f, a.nh4_dry) ||
               !read_value(f, a.no3_dry)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void atmodep_cli_read() {
  using namespace climate_module;
  auto& count = database_counts_module::database_counts.atmodep_count;
  atmodep_cntrl = ATMO_DEPOSITION_CONTROL{};
  atmodep.allocate(0, 0);
  atmodep_names.allocate(1, 0);
  count = 0;

  dbio::InputFile f(input_file_module::input_file_names.climate.atmodep_cli.view(), plat::ATMO_UNIT);
  if (!f.is_open()) return;
  ATMO_DEPOSITION_CONTROL& c = atmodep_cntrl;
  bool ok = f.skip_title_header();
  if (ok) {
    plat::ListReader r(f.unit());
    r >> c.num_sta >> c.time_code >> c.mo_init >> c.yr_init >> c.num;
    ok = dbio::read_ok(r, dbio::OnBad::stop);
  }
  if (!ok) {
    atmodep_cntrl = ATMO_DEPOSITION_CONTROL{};
    return;
  }
  // A time code none of "aa", "mo" and "yr" read no station and deposited nothing; it stops.
  dbio::require_choice(f.place(), "the deposition record", "its time code", c.time_code.view(), {"aa", "mo", "yr"});

  // Stations and their monthly or yearly values are values of the file: the file bounds the
  // counts and their product before the stations are sized (a file cut short keeps zeros).
  {
    const long long most = dbio::values_in_file_at_most(f.path());
    const char* const in_file = "the values the file can hold";
    dbio::bounded_count(f.place(), c.num_sta, INT_MIN, most, "station count", in_file);
    dbio::bounded_count(f.place(), c.num, INT_MIN, most, "value count", in_file);
    if (c.num_sta > 0 && c.num > 0) {
      dbio::bounded_count(f.place(), static_cast<long long>(c.num_sta) * c.num, 0, most, "station values",
                          in_file);
    }
  }

  c.record_ix = start_record(c);
  if (c.record_ix > 0) c.not_started = 0;

  const int n = c.num_sta > 0 ? c.num_sta : 0;
  atmodep.allocate(0, n);
  atmodep_names.allocate(1, n);
  if (n >= 1) read_stations(f);
  count = n;
}
