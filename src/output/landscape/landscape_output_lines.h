// The shared period rule of the landscape writers: the day is added into the month, the month
// into the year and the year into the whole-run sums; state fields become means over the days
// actually summed; the lines that are due go to the text unit of their period and, with csv
// output on, to its csv twin four units further on.
#pragma once

#include <array>
#include <string_view>

#include "control/basin_module.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/format.h"

namespace landscape_lines {

namespace lo = landscape_output_module;

// The comma-separated twin of every table line.
inline constexpr std::string_view csv_format = "(*(g0.3,:,','))";

// Which periods end today and the divisors of their means.
struct PeriodClock {
  bool daily_due = false;  // window open and the interval counter at the interval
  bool month_end = false;  // last day of a month, or the run's last day
  bool year_end = false;
  bool run_end = false;
  bool csv = false;
  float month_days = 1.0f;  // days summed into the current month
  float year_days = 1.0f;   // days summed into the current year
  float printed_years = 1.0f;
  float printed_days = 1.0f;
};
// The clock of today's writer pass (SIM_TIME and BASIN_PRINT_CODES as they stand).
PeriodClock period_clock();

// One table of a family: base unit (0: the object kind has no such table), its print switches
// and the format of its text lines.
struct FamilyTable {
  int base = 0;
  const basin_module::PRINT_PERIOD_SWITCHES* sw = nullptr;
  std::string_view text_format;
};
struct ObjectTables {
  FamilyTable wb, nb, ls, pw;
};

enum Period { day = 0, month = 1, year = 2, average_annual = 3 };

// Whether the table prints period p (read for every object each day, so formed in place).
inline bool switch_on(const FamilyTable& t, Period p) {
  if (t.sw == nullptr) return false;
  switch (p) {
    case day: return basin_module::print_on(t.sw->d);
    case month: return basin_module::print_on(t.sw->m);
    case year: return basin_module::print_on(t.sw->y);
    case average_annual: return basin_module::print_on(t.sw->a);
  }
  return false;
}

// Writes the text line of a record (date of today, the lead items, the record's fields) to
// base + period, and with csv on the same items to base + 4 + period. Units that are not open
// receive nothing. `lead` adds the items between the date and the values; `tail` those after.
template <class R, class Lead, class Tail>
void record_lines(const FamilyTable& t, Period p, bool csv, const Lead& lead, const R& r, const Tail& tail,
                  std::string_view text_format);

void write_values(int unit, std::string_view format, const float* v, int n,
                  const std::array<int, 4>& date, void (*lead)(plat::FmtWriter&, const void*), const void* lead_arg,
                  void (*tail)(plat::FmtWriter&, const void*), const void* tail_arg);
std::array<int, 4> today();

template <class R, class Lead, class Tail>
void record_lines(const FamilyTable& t, Period p, bool csv, const Lead& lead, const R& r, const Tail& tail,
                  std::string_view text_format) {
  const auto f = lo::fields(r);
  const auto date = today();
  auto lead_fn = [](plat::FmtWriter& w, const void* a) { (*static_cast<const Lead*>(a))(w); };
  auto tail_fn = [](plat::FmtWriter& w, const void* a) { (*static_cast<const Tail*>(a))(w); };
  write_values(t.base + p, text_format, f.data(), static_cast<int>(f.size()), date, lead_fn, &lead, tail_fn, &tail);
  if (csv)
    write_values(t.base + 4 + p, csv_format, f.data(), static_cast<int>(f.size()), date, lead_fn, &lead, tail_fn,
                 &tail);
}

// Nothing after the values.
struct NoTail {
  void operator()(plat::FmtWriter&) const {}
};

template <class R, class Lead>
void family_line(const FamilyTable& t, Period p, const PeriodClock& c, const Lead& lead, const R& r) {
  if (t.base == 0 || !switch_on(t, p)) return;
  record_lines(t, p, c.csv, lead, r, NoTail{}, t.text_format);
}

// How one kind of object departs from the common rule.
struct PeriodOptions {
  // Period plant N and P: the community's at the end of the period (HRU), the day record's
  // (basin, landscape unit), or left as summed (nullptr and false).
  const std::array<float, 2>* plant_np = nullptr;
  bool plant_np_from_day = false;
  // The average-annual plant N and P stay the means over the printed days (landscape units),
  // instead of the period's closing value.
  bool aa_plant_np_mean = false;
  bool year_reset_here = false;  // the writer resets the year (else the time loop does)
  bool aa_wb_always = false;     // the water balance is divided and reset at the run's end whatever its switch
  int* irr_mark = nullptr;       // set to 1 when the summed irrigation exceeds 10 mm
  std::array<float, 6>* wb_aa_out = nullptr;  // average-annual values handed to the HRU record
  bool basin_wb_aa = false;      // the average-annual water-balance line is the basin's
};

// Runs the period steps of one object for today: the day record must hold the day's values,
// its state fields included. Sums the day into the month, writes the day lines when due,
// carries the end state into the next day's start, and closes the month, year and run.
template <class Lead>
void landscape_periods(lo::LANDSCAPE_SET& s, const ObjectTables& tab, const PeriodClock& c, const Lead& lead,
                       const PeriodOptions& o);

// ---- implementation ----

void close_month(lo::LANDSCAPE_SET& s, const PeriodClock& c, const PeriodOptions& o);
void close_year(lo::LANDSCAPE_SET& s, const PeriodClock& c, const PeriodOptions& o);
// Average-annual division of the families that are written (or always, see the options);
// returns which families were divided: wb, nb, ls, pw.
std::array<bool, 4> divide_run(lo::LANDSCAPE_SET& s, const ObjectTables& tab, const PeriodClock& c,
                               const PeriodOptions& o);
void reset_run(lo::LANDSCAPE_SET& s, const std::array<bool, 4>& done);
void basin_wb_aa_line(const FamilyTable& t, const PeriodClock& c, const lo::LANDSCAPE_WB_RECORD& r);

template <class Lead>
void period_family_lines(const lo::LANDSCAPE_PERIOD& r, const ObjectTables& tab, Period p, const PeriodClock& c,
                         const Lead& lead) {
  family_line(tab.wb, p, c, lead, r.wb);
  family_line(tab.nb, p, c, lead, r.nb);
  family_line(tab.ls, p, c, lead, r.ls);
  family_line(tab.pw, p, c, lead, r.pw);
}

// Adds the n single-precision fields at b into those at a in place, a[i] + b[i] as the plain
// record operators add.
void add_fields(float* a, const float* b, int n);
template <class R>
void add_record_into(R& a, const R& b) {
  static_assert(sizeof(R) % sizeof(float) == 0 && alignof(R) == alignof(float));
  add_fields(reinterpret_cast<float*>(&a), reinterpret_cast<const float*>(&b), lo::field_count<R>);
}

// Adds the day records into the month in place, field by field exactly as the record
// operators add (r = keep * m + take * d; 1 and 1 for the plain sums).
void add_day_into_month(lo::LANDSCAPE_PERIOD& m, const lo::LANDSCAPE_PERIOD& d);

template <class Lead>
void landscape_periods(lo::LANDSCAPE_SET& s, const ObjectTables& tab, const PeriodClock& c, const Lead& lead,
                       const PeriodOptions& o) {
  add_day_into_month(s.m, s.d);
  if (c.daily_due) period_family_lines(s.d, tab, day, c, lead);
  // The day's end state is the next day's start, whether or not a line was written.
  s.d.wb.sw_init = s.d.wb.sw_final;
  s.d.wb.sno_init = s.d.wb.sno_final;
  if (c.month_end) {
    close_month(s, c, o);
    period_family_lines(s.m, tab, month, c, lead);
    const float sw = s.d.wb.sw_final, sno = s.d.wb.sno_final;
    s.m = {};
    s.m.wb.sw_init = sw;
    s.m.wb.sno_init = sno;
  }
  if (c.year_end) {
    close_year(s, c, o);
    period_family_lines(s.y, tab, year, c, lead);
    if (o.year_reset_here) {
      const float sw = s.d.wb.sw_final, sno = s.d.wb.sno_final;
      s.y = {};
      s.y.wb.sw_init = sw;
      s.y.wb.sno_init = sno;
    }
  }
  if (c.run_end) {
    const auto done = divide_run(s, tab, c, o);
    if (o.basin_wb_aa) {
      if (done[0]) basin_wb_aa_line(tab.wb, c, s.a.wb);
      lo::LANDSCAPE_PERIOD rest = s.a;
      ObjectTables others = tab;
      others.wb.base = 0;
      period_family_lines(rest, others, average_annual, c, lead);
    } else {
      period_family_lines(s.a, tab, average_annual, c, lead);
    }
    reset_run(s, done);
  }
}

}  // namespace landscape_lines
