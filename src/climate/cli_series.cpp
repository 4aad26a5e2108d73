#include "climate/cli_series.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "platform/value_range.h"

namespace {

using climate_module::CLIMATE_MEASURED_DATA;

constexpr float MISSING = -98.0f;     // value of a missing day
constexpr float MISSING_AT = -97.0f;  // values at or below this are missing

enum class Layout { Single, Precip, Temp };

struct SeriesKind {
  const input_file_module::FILE_NAME& list_file;
  const input_file_module::FOLDER_NAME* folder;  // nullptr: series files in the working folder
  plat::Array1<CLIMATE_MEASURED_DATA, 0>& table;
  plat::Array1<plat::Chr<50>>& names;
  int& count;
  Layout layout;
  const char* value_name;  // the value of a record, as the messages name it
  // Why the run's options read none of these series (an empty text: they are read).
  std::string unread_because = {};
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

// Reads the next record; false at the end of the file. A value that cannot be converted stops
// the run naming the file and line.
bool read_record(dbio::InputFile& f, const SeriesKind& kind, bool subdaily, SeriesRecord& rec) {
  plat::ListReader r(f.unit());
  r.take_short_record();  // told below, naming the field
  r >> rec.year >> rec.day;
  if (subdaily) {
    int unused = 0;
    r >> unused >> unused >> unused;
  }
  r >> rec.v1;
  if (kind.layout == Layout::Temp) r >> rec.v2;
  // Each record is read within its own line: a line short of a value would take it from the
  // next line (its year, as a minimum temperature of 2024) and shift every record after it.
  const char* names[] = {"the year", "the day of year", "a time column", "a time column", "a time column",
                         kind.value_name, "the minimum temperature"};
  const char* daily_names[] = {"the year", "the day of year", kind.value_name, "the minimum temperature"};
  const int count = 2 + (subdaily ? 3 : 0) + 1 + (kind.layout == Layout::Temp ? 1 : 0);
  // The record's words are formed only for a record that the check may stop on.
  if (r.value_records() > 1 || r.items_on_first_record() < count) {
    dbio::check_record_not_short(r, f.path(), subdaily ? names : daily_names, count,
                                 r.items_on_first_record() >= 2 ? "the record of day " + std::to_string(rec.day) +
                                                                       " of " + std::to_string(rec.year)
                                                                 : std::string("the record"));
  }
  // A decimal comma ("12,1") reads as two values, 12 and 1, and the day would take 12: a line
  // with a number after its record stops the run; a word there (a gauge's name) passes.
  if (r.ok())
    dbio::check_no_values_left(r, f.place(),
                               "the record of day " + std::to_string(rec.day) + " of " + std::to_string(rec.year));
  // The last day cut short by the end of the file would keep the values of the day before.
  r.end();
  dbio::check_record_not_cut(r);
  if (!dbio::read_ok(r, dbio::OnBad::stop)) return false;
  // Rain is never negative: only the missing mark lies below 0.
  if (kind.layout == Layout::Precip && rec.v1 > MISSING_AT) {
    dbio::check_range(f.place(), "precipitation", rec.v1, plat::at_least(0.0), " (-99 marks a missing day)");
  }
  return true;
}

// Days in a calendar year, by the run's leap-year rule.
int days_in_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 366 : 365; }

// Writes to "diagnostics.out" the days of a series that its file passes over between two of its
// lines, from (year, day) for `count` days: those days are generated.
void report_absent_days(const std::string& path, int year, int day, long long count) {
  while (count > 0) {
    const int last = static_cast<int>(std::min<long long>(days_in_year(year), day + count - 1));
    const std::string days = last == day ? "day " + std::to_string(day)
                                         : "days " + std::to_string(day) + " to " + std::to_string(last);
    plat::note(plat::NoteEffect::changes_results, path + ": " + days + " of " + std::to_string(year) +
                                                      (last == day ? " is" : " are") +
                                                      " missing from the series; generated");
    count -= last - day + 1;
    ++year;
    day = 1;
  }
}

// A series file `f` named by the list at `list` that ends before its first day stops the run: a
// station linked to it would take generated weather for every day it was meant to measure.
[[noreturn]] void stop_series_without_days(const dbio::InputFile& list, const dbio::InputFile& f) {
  dbio::stop_file_ends_before(dbio::Place{f.path(), std::max(f.line(), 1L)},
                              "its first day (the series file that " + list.path() + " line " +
                                  std::to_string(list.line()) + " names)");
}

// The run's first and last simulated (year, day).
std::pair<int, int> run_first_day() {
  const auto& t = time_module::sim_time;
  return {t.yr_start, t.day_start < 1 ? 1 : t.day_start};
}
std::pair<int, int> run_last_day() {
  const auto& t = time_module::sim_time;
  const int length = days_in_year(t.yr_end);
  return {t.yr_end, t.day_end > 0 && t.day_end < length ? t.day_end : length};
}

// "day d of y"
std::string day_text(std::pair<int, int> d) {
  return "day " + std::to_string(d.second) + " of " + std::to_string(d.first);
}

// The day before and the day after (year, day).
std::pair<int, int> day_before(std::pair<int, int> d) {
  return d.second > 1 ? std::make_pair(d.first, d.second - 1) : std::make_pair(d.first - 1, days_in_year(d.first - 1));
}
std::pair<int, int> day_after(std::pair<int, int> d) {
  if (d.second < days_in_year(d.first)) return {d.first, d.second + 1};
  return d.first < std::numeric_limits<int>::max() ? std::make_pair(d.first + 1, 1) : d;
}

// Writes to "diagnostics.out" one line naming the days of the run that lie before or after the
// series' first and last days: the daily weather generates them.
void report_days_outside(const std::string& path, const CLIMATE_MEASURED_DATA& s) {
  const std::pair<int, int> first = run_first_day(), last = run_last_day();
  if (last < first) return;
  const std::pair<int, int> starts{s.start_yr, s.start_day}, ends{s.end_yr, s.end_day};
  std::string ranges;
  auto add = [&](std::pair<int, int> from, std::pair<int, int> to) {
    if (to < from) return;
    if (!ranges.empty()) ranges += " and ";
    ranges += from == to ? day_text(from) : day_text(from) + " to " + day_text(to);
  };
  add(first, std::min(last, day_before(starts)));
  add(std::max(first, day_after(ends)), last);
  if (!ranges.empty())
    plat::note(plat::NoteEffect::changes_results,
               path + ": the run's days outside the series are generated: " + ranges);
}

// The run's days that a series file marks missing (-99): the daily weather generates them, and
// one line of "diagnostics.out" names them (the first few, then how many more).
class MarkedDays {
 public:
  void add(std::pair<int, int> d) {
    if (count_ < kNamed) named_ += (count_ > 0 ? ", " : "") + day_text(d);
    last_ = d;
    ++count_;
  }
  std::pair<int, int> last() const { return last_; }
  void report(const std::string& path) const {
    if (count_ == 0) return;
    std::string more = count_ > kNamed ? " and " + std::to_string(count_ - kNamed) + " more" : "";
    plat::note(plat::NoteEffect::informs, path + ": " + std::to_string(count_) +
                                              (count_ == 1 ? " day the series marks" : " days the series mark") +
                                              " missing (-99) " + (count_ == 1 ? "is" : "are") +
                                              " generated: " + named_ + more);
  }

 private:
  static constexpr long kNamed = 10;
  long count_ = 0;
  std::string named_;
  std::pair<int, int> last_{0, 0};
};

// Day number of (year, day) counted from day 1 of year 1 by the run's leap-year rule, for any
// year an int holds; and back.
long long day_number(long long year, int day) {
  const long long y = year - 1;
  auto floor_div = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  return 365 * y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400) + day;
}
long long day_number(std::pair<int, int> d) { return day_number(d.first, d.second); }
std::pair<int, int> day_of_number(long long n) {
  // The mean length of the calendar year places the year within one of its own.
  long long year = static_cast<long long>(static_cast<double>(n - 1) / 365.2425) + 1;
  while (day_number(year + 1, 1) <= n) ++year;
  while (day_number(year, 1) > n) --year;
  return {static_cast<int>(year), static_cast<int>(n - day_number(year, 1) + 1)};
}

// Slot of the record's year in the series: the record's calendar year, as the daily weather
// looks it up (simulation year - year_offset).
long long year_slot(const SeriesRecord& rec, const CLIMATE_MEASURED_DATA& s) {
  return static_cast<long long>(rec.year) - time_module::sim_time.yr_start - s.year_offset + 1;
}

// A record that does not fit the days and years the file declared stops the run: ending the
// series there would replace the measured days after it by generated ones. Records before the
// run's start take no slot.
void check_within_declared_years(const dbio::InputFile& f, const SeriesRecord& rec, const CLIMATE_MEASURED_DATA& s,
                                 int nyears) {
  const auto& t = time_module::sim_time;
  const bool before_run = rec.year < t.yr_start || (rec.year == t.yr_start && rec.day < t.day_start);
  const long long iy = year_slot(rec, s);
  if (iy > nyears || (!before_run && iy < 1)) {
    dbio::stop_line(f, "day " + std::to_string(rec.day) + " of " + std::to_string(rec.year) +
                           " lies outside the days and years the file declares (" + std::to_string(s.nbyr) +
                           (s.nbyr == 1 ? " year" : " years") + " from " + std::to_string(s.start_yr) + ")");
  }
}

// Reads one open series file into s; `list` is the list file at the line that names it.
void read_series_file(dbio::InputFile& f, const dbio::InputFile& list, const SeriesKind& kind,
                      CLIMATE_MEASURED_DATA& s) {
  const auto& t = time_module::sim_time;
  const std::string& path = f.path();
  if (!f.skip_title_header()) stop_series_without_days(list, f);
  {
    plat::ListReader r(f.unit());
    r >> s.nbyr >> s.tstep >> s.lat >> s.long_ >> s.elev;
    if (!dbio::read_ok(r, dbio::OnBad::stop)) stop_series_without_days(list, f);
    dbio::check_range(f.place(), "lat", s.lat, plat::between(-90.0, 90.0));
  }
  // Every year of the series takes at least one data line: the year count is checked against
  // the lines present before the series is sized.
  if (s.nbyr > 0) {
    const dbio::Place at = f.place();
    const long data_start = f.line();
    const int lines = f.count_lines();
    dbio::bounded_count(at, s.nbyr, 0, std::max(lines, 1), "year count", "the data lines of the file");
    f.rewind();
    for (long i = 0; i < data_start; ++i) f.skip_line();
  }
  const bool subdaily = kind.layout == Layout::Precip && s.tstep >= 1;
  const int nyears = s.nbyr > 0 ? s.nbyr : 0;
  const int steps = t.step > 0 ? t.step : 1;
  // Every day starts at the missing mark, so that a day the file passes over is generated
  // rather than read as 0.
  if (subdaily) {
    s.substep.allocate(1, steps, 1, 366, 1, nyears, MISSING);
  } else {
    s.daily.allocate(1, 366, 1, nyears, MISSING);
    if (kind.layout == Layout::Temp) s.daily_tmin.allocate(1, 366, 1, nyears, MISSING);
  }

  SeriesRecord rec;
  MarkedDays marked_days;
  long inverted_days = 0;  // days whose maximum temperature lies below their minimum
  bool first = true;
  bool skipping = true;   // records before the simulation start are passed over
  int k = 1;
  int day_records = 0;  // sub-daily records read so far for the day of the last record
  int last_year = 0, last_day = 0;
  while (read_record(f, kind, subdaily, rec)) {
    // A day number that its calendar year lacks (366 of a common year) would be taken for the
    // first day of the next year and shift the measured days of the years after it.
    if (rec.day < 1 || rec.day > days_in_year(rec.year)) {
      dbio::stop_line(f, "day " + std::to_string(rec.day) + " of " + std::to_string(rec.year) + " lies outside the " +
                             std::to_string(days_in_year(rec.year)) + " days of that year");
    }
    if (first) {
      s.start_yr = rec.year;
      s.start_day = rec.day;
      s.year_offset = rec.year > t.yr_start ? rec.year - t.yr_start : 0;
    } else {
      // The lines run day after day (a sub-daily file repeats a day for its steps): a line dated
      // before the one above it would end the series early or overwrite measured days.
      const bool same_day = rec.year == last_year && rec.day == last_day;
      if (rec.year < last_year || (rec.year == last_year && rec.day < last_day) || (same_day && !subdaily)) {
        dbio::stop_line(f, "day " + std::to_string(rec.day) + " of " + std::to_string(rec.year) +
                               " does not follow day " + std::to_string(last_day) + " of " +
                               std::to_string(last_year) + " of the line before; the lines of a series run "
                               "day after day");
      }
      // A line dated beyond the years the file declares stops before the days up to it are
      // looked at: a mistyped year (1000000000) would otherwise name every year up to it
      // (rather than naming the days passed over before the line's year is checked).
      check_within_declared_years(f, rec, s, nyears);
      // Days passed over between two lines are generated; those from the run's start on are
      // named (no more than the years the file declares, checked above).
      if (!same_day) {
        const long long from = std::max(day_number(day_after({last_year, last_day})), day_number(run_first_day()));
        const long long to = day_number(rec.year, rec.day) - 1;
        if (to >= from) {
          const std::pair<int, int> d = day_of_number(from);
          report_absent_days(path, d.first, d.second, to - from + 1);
        }
      }
    }
    first = false;
    if (skipping) {
      if (rec.year < t.yr_start || (rec.year == t.yr_start && rec.day < t.day_start)) {
        last_year = rec.year;
        last_day = rec.day;
        continue;
      }
      skipping = false;
    }
    // The year index follows the record's calendar year, as the daily weather looks it up
    // (simulation year - year_offset): a year that stops before its last day, or a year
    // missing from the file, never shifts the later years onto the wrong slots.
    check_within_declared_years(f, rec, s, nyears);
    const int iy = static_cast<int>(year_slot(rec, s));
    if (subdaily) {
      day_records = (rec.year == last_year && rec.day == last_day) ? day_records + 1 : 1;
      if (day_records == 1) k = 1;  // a day's first record is its first step, whatever the day before held
      float& slot = s.substep(k, rec.day, iy);
      if (day_records <= steps) {
        slot = rec.v1;
      } else if (slot <= MISSING_AT || rec.v1 <= MISSING_AT) {
        slot = MISSING;  // a day with a missing record is generated whole
      } else {
        slot += rec.v1;  // a day holding more records than the run has steps keeps all its rain
      }
      k = k < steps ? k + 1 : 1;
    } else {
      s.daily(rec.day, iy) = rec.v1;
      if (kind.layout == Layout::Temp) s.daily_tmin(rec.day, iy) = rec.v2;
    }
    // A day the file marks missing is generated; those the run reaches are named below.
    const bool marked = rec.v1 <= MISSING_AT || (kind.layout == Layout::Temp && rec.v2 <= MISSING_AT);
    const std::pair<int, int> on{rec.year, rec.day};
    // A maximum below the minimum (the two columns swapped) is taken as given: each such day of
    // the run is named once with its line, and their number goes to the console. Such
    // days were taken without a word.
    if (kind.layout == Layout::Temp && !marked && rec.v1 < rec.v2 && on <= run_last_day()) {
      plat::note(plat::NoteEffect::informs, dbio::where(f.place()) + day_text(on) + " has a maximum temperature of " +
                                                plat::value_text(rec.v1) + " below its minimum of " +
                                                plat::value_text(rec.v2) + "; the day is taken as given");
      ++inverted_days;
    }
    if (marked && on <= run_last_day() && !(subdaily && day_records > 1 && on == marked_days.last())) {
      marked_days.add(on);
    }
    last_year = rec.year;
    last_day = rec.day;
  }
  if (first) stop_series_without_days(list, f);
  s.end_yr = last_year;
  s.end_day = last_day;
  report_days_outside(path, s);
  marked_days.report(path);
  if (inverted_days > 0) {
    plat::write_line(plat::CONSOLE, " " + path + ": " + std::to_string(inverted_days) +
                                        (inverted_days == 1 ? " day has" : " days have") +
                                        " a maximum temperature below the minimum (see diagnostics.out)");
  }
}

void read_series_list(const SeriesKind& kind) {
  kind.table.allocate(0, 0);
  kind.names.allocate(1, 0);
  kind.count = 0;
  dbio::InputFile list(kind.list_file.view(), plat::INPUT_UNIT);
  if (!list.is_open()) return;
  // A list without series gives its stations generated weather on every day.
  if (!list.skip_title_header()) {
    dbio::note_no_records(list);
    return;
  }
  const int n = list.count_lines();
  if (n == 0) dbio::note_no_records(list);
  kind.table.allocate(0, n);
  kind.names.allocate(1, n);

  list.rewind();
  list.skip_title_header();
  for (int i = 1; i <= n; ++i) {
    plat::ListReader r(list.unit());
    r >> kind.names(i);
    if (!dbio::read_ok(r, dbio::OnBad::stop)) break;
  }

  list.rewind();
  list.skip_title_header();
  for (int i = 1; i <= n; ++i) {
    CLIMATE_MEASURED_DATA& s = kind.table(i);
    {
      plat::ListReader r(list.unit());
      r >> s.filename;
      if (!dbio::read_ok(r, dbio::OnBad::stop)) break;
    }
    // A series file is only ever read. One that is missing stops the run rather than being
    // opened empty: a misspelt name would otherwise give its stations generated weather on
    // every day.
    // A series that the options never read may be missing, with the note an absent list gets;
    // its stations take no value from it.
    const std::string path = series_path(kind.folder, s.filename);
    if (!kind.unread_because.empty() && !dbio::input_present(path)) {
      plat::note(plat::NoteEffect::informs, list.where() + "the series file \"" + path +
                                                "\" is missing; it is not read, as " + kind.unread_because);
      continue;
    }
    dbio::InputFile series(path, plat::SERIES_UNIT);
    if (!series.is_open()) dbio::stop_line(list, "the series file \"" + path + "\" is missing");
    read_series_file(series, list, kind, s);
  }
  kind.count = n;
}

}  // namespace

void pcp_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.pcp_cli, &f.folders.pcp_path, climate_module::pcp_series, climate_module::pcp_names,
                    database_counts_module::database_counts.pcp_count, Layout::Precip, "the precipitation"});
}

void tmp_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.tmp_cli, &f.folders.tmp_path, climate_module::tmp_series, climate_module::tmp_names,
                    database_counts_module::database_counts.tmp_count, Layout::Temp,
                    "the maximum temperature"});
}

void slr_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.slr_cli, &f.folders.slr_path, climate_module::slr_series, climate_module::slr_names,
                    database_counts_module::database_counts.slr_count, Layout::Single,
                    "the solar radiation"});
}

void hmd_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.hmd_cli, &f.folders.hmd_path, climate_module::hmd_series, climate_module::hmd_names,
                    database_counts_module::database_counts.hmd_count, Layout::Single,
                    "the relative humidity"});
}

void wnd_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.wnd_cli, &f.folders.wnd_path, climate_module::wnd_series, climate_module::wnd_names,
                    database_counts_module::database_counts.wnd_count, Layout::Single,
                    "the wind speed"});
}

namespace {

// A PET series is read only where codes.bsn's pet_method is 3 (measured PET).
std::string pet_series_unread() {
  const int m = basin_module::basin_codes.pet_method;
  return m == 3 ? std::string() : "codes.bsn's pet_method " + std::to_string(m) + " computes PET";
}

}  // namespace

void pet_cli_read() {
  auto& f = input_file_module::input_file_names;
  read_series_list({f.climate.pet_cli, nullptr, climate_module::pet_series, climate_module::pet_names,
                    database_counts_module::database_counts.pet_count, Layout::Single,
                    "the potential evapotranspiration", pet_series_unread()});
}
