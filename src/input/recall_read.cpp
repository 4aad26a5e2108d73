// "recall.rec": one line per recall entry (number, name, time-step code, series file), and the
// series files: title, year count, header, then one data line per period (or per time step
// for sub-daily series) holding day of year, month, day, year, object type and name, and the
// 18 hydrograph values.
#include "input/recall_read.h"

#include <algorithm>
#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/cio_files.h"
#include "input/database_counts_module.h"
#include "input/recall_module.h"
#include "input/record_check.h"
#include "input/result_note.h"
#include "input/con_support.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "platform/fchar.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

using namespace recall_module;
using hydrograph_module::HYDROGRAPH;

namespace {

using Line = dbio::TextLine;

// Every problem of the recall inputs stops the run, naming the file and the line.
[[noreturn]] void fail(const std::string& file, long line, const std::string& what) {
  dbio::stop_at({file, line}, what);
}

// The date columns of a series data line.
struct DateFields {
  int jday = 0, mon = 0, day = 0, yr = 0;
};

DateFields read_date(const std::string& file, const Line& l) {
  DateFields d;
  plat::ListReader r{std::string_view(l.text)};
  r >> d.jday >> d.mon >> d.day >> d.yr;
  if (r.iostat() != 0) fail(file, l.number, "unreadable date columns (" + dbio::line_read_error(r) + ")");
  if (d.jday < 1 || d.jday > 366) fail(file, l.number, "day of year " + std::to_string(d.jday) + " outside 1..366");
  if (d.mon < 1 || d.mon > 12) fail(file, l.number, "month " + std::to_string(d.mon) + " outside 1..12");
  return d;
}

HYDROGRAPH read_values(const std::string& file, const Line& l) {
  DateFields d;
  plat::Chr<8> ob_typ;
  plat::Chr<16> ob_name;
  HYDROGRAPH h;
  plat::ListReader r{std::string_view(l.text)};
  r >> d.jday >> d.mon >> d.day >> d.yr >> ob_typ >> ob_name;
  dbio::read_hydrograph(r, h);
  dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "fewer than the 24 values of a series line");
  return h;
}

void load_series(RECALL_INPUT& rec, const std::string& list_file, long list_line) {
  const std::string file = rec.file_name.str();
  std::vector<std::string> lead;
  std::vector<Line> lines;
  const int st = dbio::read_text_lines(file, plat::SERIES_UNIT, 3, lines, &lead);
  if (st < 0) fail(list_file, list_line, "series file " + file + " not found");
  if (st == 0) fail(file, static_cast<long>(lead.size()) + 1, "title, year count or header line missing");
  int years = 0;
  {
    plat::ListReader r{std::string_view(lead[1])};
    r >> years;
    if (r.iostat() != 0) fail(file, 2, "year count missing or unreadable");
  }
  if (years < 0) years = 0;
  // A count of more years than the lines give is a series that ends early: it runs on the years
  // it gives, with the notes of a series that ends early, whatever its step.
  dbio::bounded_count({file, 2}, years, 0, std::max<long long>(static_cast<long long>(lines.size()), 1000),
                      "year count", "the most years a series may hold");
  const int steps = time_module::sim_time.step > 0 ? time_module::sim_time.step : 1;
  std::vector<DateFields> dates;
  dates.reserve(lines.size());
  for (const Line& l : lines) dates.push_back(read_date(file, l));
  // Years before the simulation's start year are dropped. A series that begins in a later year
  // is stored from its own year of the run on, so that it applies on the days it covers and adds
  // nothing before them. Such a series was dropped for the whole run.
  const int start_year = time_module::sim_time.yr;
  std::size_t first = 0;
  while (first < dates.size() && dates[first].yr < start_year) ++first;
  const int later_years = first < dates.size() ? dates[first].yr - start_year : 0;
  const int columns = years + later_years;
  switch (rec.time_code) {
    case 0:
      rec.series.allocate(1, 366, 1, columns);
      rec.step_flow.allocate(1, steps * 366, 1, columns, 0.0f);
      break;
    case 1: rec.series.allocate(1, 366, 1, columns); break;
    case 2: rec.series.allocate(1, 12, 1, columns); break;
    default: rec.series.allocate(1, 1, 1, columns); break;
  }
  // Lines are placed by their own dates, not counted into place: a gap stops instead of shifting.
  {
    std::vector<SeriesDate> order;
    order.reserve(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i)
      order.push_back({lines[i].number, dates[i].jday, dates[i].mon, dates[i].yr});
    check_series_order(file, "recall " + rec.name.str(), rec.time_code, order, steps, false);
  }
  if (lines.empty()) return;
  rec.end_yr = dates.front().yr + years - 1;
  {
    const DateFields& b = dates.back();
    dbio::note_series_ends_early(file, lines.back().number, b.jday, b.mon, b.yr, dates.front().yr, years,
                                 rec.time_code <= 1 ? "day" : rec.time_code == 2 ? "month" : "year");
  }
  if (first == dates.size()) {
    // Nothing of the series is used: say so, since the source then adds no water or load at all.
    dbio::note_result_change(file + ": every data line lies before the simulation's start year " +
                             std::to_string(start_year) + "; the series of recall " + rec.name.str() + " stays 0");
    return;
  }
  rec.start_yr = dates[first].yr;
  {
    // A series that begins after the run's first day, or ends before its last, covers part of
    // the run: the days it covers are said.
    const DateFields& a = dates[first];
    const DateFields& b = dates.back();
    const bool daily = rec.time_code <= 1;
    if (!series_covers_run(rec.time_code, {lines[first].number, a.jday, a.mon, a.yr},
                           {lines.back().number, b.jday, b.mon, b.yr})) {
      auto period = [&](const DateFields& d) {
        if (daily) return "day " + std::to_string(d.jday) + " of " + std::to_string(d.yr);
        if (rec.time_code == 2) return "month " + std::to_string(d.mon) + " of " + std::to_string(d.yr);
        return "the year " + std::to_string(d.yr);
      };
      dbio::note_result_change(file + ": the series of recall " + rec.name.str() + " covers " + period(a) + " to " +
                               period(b) + ", not every day of the run (" + recall_run_span() +
                               "); on the days it does not cover the recall adds nothing");
    }
  }
  // Every line is placed by its own date: day of year (or month) and year of the run.
  auto year_index = [&](std::size_t i) {
    const int y = dates[i].yr - start_year + 1;
    if (y > columns) fail(file, lines[i].number, "more years of data than the year count " + std::to_string(years));
    return y;
  };
  switch (rec.time_code) {
    case 1:
      for (std::size_t i = first; i < lines.size(); ++i) {
        rec.series(dates[i].jday, year_index(i)) = read_values(file, lines[i]);
      }
      break;
    case 2:
      for (std::size_t i = first; i < lines.size(); ++i) {
        rec.series(dates[i].mon, year_index(i)) = read_values(file, lines[i]);
      }
      break;
    case 3:
      for (std::size_t i = first; i < lines.size(); ++i) rec.series(1, year_index(i)) = read_values(file, lines[i]);
      break;
    case 0: {
      // Each line is one time step; flo is a rate (m^3/s) and the other values the step's
      // amounts. A day's flo becomes the sum of its step volumes, once its last step is added.
      const float to_volume = 86400.0f / static_cast<float>(steps);
      int step = 0;
      for (std::size_t i = first; i < lines.size(); ++i) {
        const HYDROGRAPH work = read_values(file, lines[i]);
        const int d = dates[i].jday;
        const int y = year_index(i);
        const bool new_day = i == first || d != dates[i - 1].jday || dates[i].yr != dates[i - 1].yr;
        step = new_day ? 1 : step + 1;
        rec.step_flow(steps * (d - 1) + step, y) = work.flo * to_volume;
        rec.series(d, y) = hydrograph_module::hyd_add(rec.series(d, y), work);
        const bool day_ends = i + 1 == lines.size() || dates[i + 1].jday != d || dates[i + 1].yr != dates[i].yr;
        if (day_ends) rec.series(d, y).flo = rec.series(d, y).flo * to_volume;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

namespace {

bool leap_year(int yr) { return yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0); }

// The period a series line stands for: (year, day of year) for daily and sub-daily series,
// (year, month) for monthly ones, the year alone for yearly ones.
struct Period {
  int yr = 0, pos = 0;
  bool operator==(const Period&) const = default;
  bool before(const Period& o) const { return yr < o.yr || (yr == o.yr && pos < o.pos); }
};

}  // namespace

void check_series_order(const std::string& file, std::string_view whose, int code,
                        const std::vector<SeriesDate>& dates, int steps, bool gaps_stay_zero) {
  const auto& lines = dates;
  const bool daily = code <= 1;
  const int per_day = code == 0 ? steps : 1;
  auto period_of = [&](const SeriesDate& d) {
    return Period{d.yr, daily ? d.jday : code == 2 ? d.mon : 0};
  };
  auto said = [&](const Period& p) {
    if (daily) return "day " + std::to_string(p.pos) + " of " + std::to_string(p.yr);
    if (code == 2) return "month " + std::to_string(p.pos) + " of " + std::to_string(p.yr);
    return "the year " + std::to_string(p.yr);
  };
  auto next_of = [&](const Period& p) {
    const int last = daily ? (leap_year(p.yr) ? 366 : 365) : code == 2 ? 12 : 0;
    return p.pos < last ? Period{p.yr, p.pos + 1} : Period{p.yr + 1, daily || code == 2 ? 1 : 0};
  };
  const auto& t = time_module::sim_time;
  std::size_t day_first = 0;  // first line of the current period
  int gaps = 0;               // gaps left at 0, where they are allowed
  std::string first_gap;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Period p = period_of(dates[i]);
    const long n = lines[i].line;
    if (daily && p.pos == 366 && !leap_year(p.yr)) {
      fail(file, n, "day 366 of " + std::to_string(p.yr) + ", a year of 365 days");
    }
    if (i == 0) continue;
    const Period prev = period_of(dates[i - 1]);
    const long prev_n = lines[i - 1].line;
    const int held = static_cast<int>(i - day_first);  // lines of the previous period so far
    if (p == prev) {
      if (held < per_day) continue;  // the next step of a sub-daily day
      if (per_day == 1) dbio::stop_given_again({file, n}, said(p), prev_n);
      fail(file, n, said(p) + " has more than its " + std::to_string(per_day) + " steps (lines " +
                        std::to_string(lines[day_first].line) + " to " + std::to_string(n) + ")");
    }
    if (p.before(prev)) {
      fail(file, n, said(p) + " comes after " + said(prev) + " (line " + std::to_string(prev_n) +
                        "): the lines of a series go in time order");
    }
    if (held < per_day) {
      fail(file, n, said(p) + " begins after " + std::to_string(held) + " of the " + std::to_string(per_day) +
                        " steps of " + said(prev) + " (lines " + std::to_string(lines[day_first].line) + " to " +
                        std::to_string(prev_n) + ")");
    }
    day_first = i;
    const Period due = next_of(prev);
    if (p == due) continue;
    // The period due given by a later line of the lines that stand before this one in time: the
    // lines are out of order (two swapped), not a period missing.
    for (std::size_t j = i + 1; j < lines.size() && !p.before(period_of(dates[j])); ++j) {
      if (period_of(dates[j]) == due) {
        fail(file, n, said(p) + " stands before " + said(due) + " (line " + std::to_string(lines[j].line) +
                          "): the lines are out of order; the lines of a series go in time order");
      }
    }
    if (daily && prev.pos == 365 && p == Period{prev.yr + 1, 1}) {
      // A leap year that ends at day 365 moves on to the next year; day 366 stays empty.
      if (prev.yr >= t.yr_start && prev.yr <= t.yr_end) {
        dbio::note_result_change(file + " line " + std::to_string(prev_n) + ": the series of " +
                                 std::string(whose) + " gives no line for day 366 of " + std::to_string(prev.yr) +
                                 "; on that day the recall adds nothing");
      }
      continue;
    }
    if (gaps_stay_zero) {
      if (gaps++ == 0) first_gap = file + " line " + std::to_string(n) + ": the series of " + std::string(whose) +
                                   " gives no line for " + said(due) + " (" + said(p) + " follows " + said(prev) + ")";
      continue;
    }
    fail(file, n, said(p) + " follows " + said(prev) + " (line " + std::to_string(prev_n) + "): " + said(due) +
                      " is missing; a series holds one line per " + (daily ? "day" : code == 2 ? "month" : "year") +
                      ", without gaps");
  }
  if (gaps > 0) {
    const std::string more = gaps == 2 ? " and 1 more gap" : " and " + std::to_string(gaps - 1) + " more gaps";
    dbio::note_result_change(first_gap + (gaps > 1 ? more : std::string()) +
                             "; on the periods no line gives it adds nothing");
  }
  if (!lines.empty() && per_day > 1) {
    const int held = static_cast<int>(lines.size() - day_first);
    if (held < per_day) {
      fail(file, lines.back().line, "the file ends after " + std::to_string(held) + " of the " +
                                          std::to_string(per_day) + " steps of " + said(period_of(dates.back())) +
                                          " (lines " + std::to_string(lines[day_first].line) + " to " +
                                          std::to_string(lines.back().line) + ")");
    }
  }
}

namespace {

int days_of_year(int yr) { return leap_year(yr) ? 366 : 365; }

// The month (1 to 12) of a day of the year.
int month_of_day(int yr, int jday) {
  static constexpr int ends[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  const int leap = leap_year(yr) ? 1 : 0;
  for (int m = 0; m < 12; ++m)
    if (jday <= ends[m] + (m >= 1 ? leap : 0)) return m + 1;
  return 12;
}

}  // namespace

bool series_covers_run(int time_code, const SeriesDate& first, const SeriesDate& last) {
  const auto& t = time_module::sim_time;
  const int start_day = t.day_start < 1 ? 1 : t.day_start;
  const int end_day = t.day_end > 0 && t.day_end < days_of_year(t.yr_end) ? t.day_end : days_of_year(t.yr_end);
  // The periods as (year, place in the year) at the series' step; a yearly series' place is 0.
  auto place = [&](int jday, int mon) { return time_code <= 1 ? jday : time_code == 2 ? mon : 0; };
  auto before = [](int y1, int p1, int y2, int p2) { return y1 < y2 || (y1 == y2 && p1 < p2); };
  const int run_first = place(start_day, month_of_day(t.yr_start, start_day));
  const int run_last = place(end_day, month_of_day(t.yr_end, end_day));
  const bool late = before(t.yr_start, run_first, first.yr, place(first.jday, first.mon));
  const bool early = before(last.yr, place(last.jday, last.mon), t.yr_end, run_last);
  return !late && !early;
}

std::string recall_run_span() {
  const auto& t = time_module::sim_time;
  return "day " + std::to_string(t.day_start) + " of " + std::to_string(t.yr_start) + " to " +
         (t.day_end > 0 ? "day " + std::to_string(t.day_end) + " of " : std::string("the end of ")) +
         std::to_string(t.yr_end);
}

void recall_rec_read() {
  const auto& oc = object_counts_module::object_counts;
  const std::string file = input_file_module::input_file_names.recall.recall_rec.str();
  std::vector<Line> lines;
  std::vector<std::string> lead;
  const int st = dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines, &lead);
  if (st < 0) {
    plat::stop("Cannot find recall list " + file + ", needed for the " + std::to_string(oc.recall) +
               " recall objects of object.cnt" + dbio::cio_missing_hint(file));
  }
  if (st == 0) fail(file, static_cast<long>(lead.size()) + 1, "title or header line missing");

  // Entries are stored by their number; the largest number sizes the table.
  const std::vector<int> ids = dbio::line_numbers(file, lines, "entry number", 0);
  const int m = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
  recall.allocate(0, m);
  recall_sum_day.allocate(1, m);
  recall_sum_mon.allocate(1, m);
  recall_sum_yr.allocate(1, m);
  recall_sum_aa.allocate(1, m);
  database_counts_module::database_counts.recall_entry_count = m;

  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& l = lines[n];
    const int id = ids[n];
    RECALL_INPUT& rec = recall(id);
    plat::ListReader r{std::string_view(l.text)};
    int number = 0;
    r >> number >> rec.name >> rec.time_code >> rec.file_name;
    rec.list_line = l.number;
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "number, name, time-step code and file name expected");
    if (rec.time_code < 0 || rec.time_code > 4) {
      fail(file, l.number, "time-step code " + std::to_string(rec.time_code) +
                               " (0 sub-daily, 1 daily, 2 monthly, 3 yearly, 4 constant)");
    }
    if (rec.time_code == 4) {
      // A constant series: the loads of the export-coefficient object named, taken once the
      // export coefficients are read.
      rec.series.allocate(1, 1, 1, 1);
    } else {
      load_series(rec, file, l.number);
    }
  }

  // Every recall object needs its entry.
  for (int k = 1; k <= oc.recall; ++k) {
    const int iob = oc.first_recall + k - 1;
    const int num = objects_module::spatial_object(iob).num;
    if (num < 0 || num > m || recall(num).time_code < 0) {
      plat::stop(con_where(iob) + ": recall object " + std::to_string(num) + " has no entry in " + file);
    }
  }
}
