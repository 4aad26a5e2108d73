#include "climate/cli_series.h"

#include <string>

#include "climate/cli_read_util.h"
#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "control/time_module.h"
#include "input/database_counts_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using climate_module::CLIMATE_MEASURED_DATA;


enum class Layout { Single, Precip, Temp };

struct SeriesKind {
  const input_file_module::FILE_NAME& list_file;
  const input_file_module::FOLDER_NAME* folder;  // nullptr: series files in the working folder
  plat::Array1<CLIMATE_MEASURED_DATA>& table;
  plat::Array1<plat::Chr<50>>& names;
  int& count;
  Layout layout;
};

// Folder and file name joined as given: leading blanks of the folder removed, trailing blanks
// cut, nothing inserted; a blank or "null" folder means the working folder.
std::string series_path(const input_file_module::FOLDER_NAME* folder, const plat::Chr<50>& file) {
  std::string path;
  if (folder != nullptr && !(*folder == "null")) {
    std::string_view f = folder->trim();
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    path.assign(f);
  }
  path += file.str();
  return path;
}

// One record of a series file: year, day of year and the kind's values.
struct SeriesRecord {
  int year = 0;
  int day = 0;
  float v1 = 0.f;
  float v2 = 0.f;
};

// Reads the next record; -1 at the end of the file, 0 when read. A value that cannot be
// converted stops the run naming the file and line.
int read_record(const SeriesKind& kind, bool subdaily, SeriesRecord& rec) {
  plat::ListReader r(plat::SERIES_UNIT);
  r >> rec.year >> rec.day;
  if (subdaily) {
    int unused = 0;
    r >> unused >> unused >> unused;
  }
  r >> rec.v1;
  if (kind.layout == Layout::Temp) r >> rec.v2;
  cli_check_read(r);
  return r.end() < 0 ? -1 : 0;
}

// Reads one series file into s; the file is already open on the series unit.
void read_series_file(const SeriesKind& kind, CLIMATE_MEASURED_DATA& s, const std::string& path) {
  const auto& t = time_module::sim_time;
  if (!cli_read_title_header(plat::SERIES_UNIT)) {
    plat::warning("Climate series file " + path + " ends before its data; its days are generated");
    return;
  }
  {
    plat::ListReader r(plat::SERIES_UNIT);
    r >> s.nbyr >> s.tstep >> s.lat >> s.long_ >> s.elev;
    cli_check_read(r);
    if (r.end() < 0) {
      plat::warning("Climate series file " + path + " ends before its data; its days are generated");
      return;
    }
  }
  const bool subdaily = kind.layout == Layout::Precip && s.tstep >= 1;
  const int nyears = s.nbyr > 0 ? s.nbyr : 0;
  const int steps = t.step > 0 ? t.step : 1;
  if (subdaily) {
    s.substep.allocate(1, steps, 1, 366, 1, nyears);
  } else {
    s.daily.allocate(1, 366, 1, nyears);
    if (kind.layout == Layout::Temp) s.daily_tmin.allocate(1, 366, 1, nyears);
  }

  SeriesRecord rec;
  bool first = true;
  bool skipping = true;   // records before the simulation start are passed over
  bool check_year = false;  // the previous record closed a year: the next may start another
  int iy = 1;
  int k = 1;
  int cur_year = 0;
  int last_year = 0, last_day = 0;
  while (read_record(kind, subdaily, rec) == 0) {
    if (first) {
      s.start_yr = rec.year;
      s.start_day = rec.day;
      s.year_offset = rec.year > t.yr_start ? rec.year - t.yr_start : 0;
      first = false;
    }
    if (skipping) {
      if (rec.year < t.yr_start || (rec.year == t.yr_start && rec.day < t.day_start)) {
        last_year = rec.year;
        last_day = rec.day;
        continue;
      }
      skipping = false;
      cur_year = rec.year;
    } else if (check_year && rec.year != cur_year) {
      ++iy;
      cur_year = rec.year;
    }
    check_year = false;
    // A record that does not fit the arrays the file declared ends the series there: the
    // days from it on are generated.
    if (rec.day < 1 || rec.day > 366 || iy > nyears) {
      plat::warning("Climate series file " + path + ", line " +
                    std::to_string(plat::unit_line_number(plat::SERIES_UNIT)) + ": day " + std::to_string(rec.day) +
                    " of " + std::to_string(rec.year) +
                    " lies outside the days and years the file declares; the series ends before it");
      break;
    }
    if (subdaily) {
      s.substep(k, rec.day, iy) = rec.v1;
      k = k < steps ? k + 1 : 1;
    } else {
      s.daily(rec.day, iy) = rec.v1;
      if (kind.layout == Layout::Temp) s.daily_tmin(rec.day, iy) = rec.v2;
    }
    last_year = rec.year;
    last_day = rec.day;
    if (rec.day == 365 || rec.day == 366) check_year = true;
  }
  s.end_yr = last_year;
  s.end_day = last_day;
}

void read_series_list(const SeriesKind& kind) {
  kind.table.allocate(0, 0);
  kind.names.allocate(1, 0);
  kind.count = 0;
  const std::string list_name = kind.list_file.str();
  if (!cli_input_present(list_name)) return;
  if (plat::open_unit(plat::INPUT_UNIT, list_name, plat::input_options()) != 0) return;
  if (!cli_read_title_header(plat::INPUT_UNIT)) {
    plat::close_unit(plat::INPUT_UNIT);
    return;
  }
  const int n = cli_count_records(plat::INPUT_UNIT);
  kind.table.allocate(0, n);
  kind.names.allocate(1, n);

  plat::rewind_unit(plat::INPUT_UNIT);
  cli_read_title_header(plat::INPUT_UNIT);
  for (int i = 1; i <= n; ++i) {
    plat::ListReader r(plat::INPUT_UNIT);
    r >> kind.names(i);
    if (r.end() != 0) break;
  }

  plat::rewind_unit(plat::INPUT_UNIT);
  cli_read_title_header(plat::INPUT_UNIT);
  for (int i = 1; i <= n; ++i) {
    CLIMATE_MEASURED_DATA& s = kind.table(i);
    {
      plat::ListReader r(plat::INPUT_UNIT);
      r >> s.filename;
      if (r.end() != 0) break;
    }
    // A series file is only ever read: one that is missing is reported and its station days
    // are generated; the rest of the list is still read.
    const std::string path = series_path(kind.folder, s.filename);
    if (!plat::file_exists(path) || plat::open_unit(plat::SERIES_UNIT, path, plat::input_options()) != 0) {
      plat::warning("Climate series file " + path + " listed in " + list_name +
                    " not found; its days are generated");
      continue;
    }
    read_series_file(kind, s, path);
    plat::close_unit(plat::SERIES_UNIT);
  }
  plat::close_unit(plat::INPUT_UNIT);
  kind.count = n;
}

}  // namespace

void pcp_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.pcp_cli, &f.folders.pcp_path, climate_module::pcp_series, climate_module::pcp_names,
                    database_counts_module::database_counts.pcp_count, Layout::Precip});
}

void tmp_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.tmp_cli, &f.folders.tmp_path, climate_module::tmp_series, climate_module::tmp_names,
                    database_counts_module::database_counts.tmp_count, Layout::Temp});
}

void slr_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.slr_cli, &f.folders.slr_path, climate_module::slr_series, climate_module::slr_names,
                    database_counts_module::database_counts.slr_count, Layout::Single});
}

void hmd_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.hmd_cli, &f.folders.hmd_path, climate_module::hmd_series, climate_module::hmd_names,
                    database_counts_module::database_counts.hmd_count, Layout::Single});
}

void wnd_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.wnd_cli, &f.folders.wnd_path, climate_module::wnd_series, climate_module::wnd_names,
                    database_counts_module::database_counts.wnd_count, Layout::Single});
}

void pet_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.pet_cli, nullptr, climate_module::pet_series, climate_module::pet_names,
                    database_counts_module::database_counts.pet_count, Layout::Single});
}
