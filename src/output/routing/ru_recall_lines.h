// Lines shared by the routing-unit, recall, basin point-source and "object.prt" writers: the
// free-format line, and the day, month, year and whole-run lines of a hydrograph table whose
// sums are plain sums (no means over days).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "control/basin_module.h"
#include "objects/hydrograph.h"
#include "platform/fchar.h"

namespace landscape_lines {
struct PeriodClock;
}

namespace routing_lines {

// A free-format line: one leading blank; an integer right-aligned in 12 columns; a real in 15
// columns with 7 significant digits, fixed (right-aligned in 11, then 4 blanks) for
// 0.1 <= |x| < 10^7 and in exponent form otherwise, zero included; a text as stored, one blank
// before a text that follows a number. A line that would pass the record length goes on in a
// new record that again starts with one blank.
class FreeLine {
 public:
  explicit FreeLine(std::size_t record_length) : reclen_(record_length) {}
  FreeLine& operator<<(int v);
  FreeLine& operator<<(float v);
  FreeLine& operator<<(std::string_view text);
  template <int N>
  FreeLine& operator<<(const plat::Chr<N>& c) {
    return *this << c.view();
  }
  FreeLine& items(const float* v, int n) {
    for (int i = 0; i < n; ++i) *this << v[i];
    return *this;
  }
  // The records of the line, each without its line end.
  std::vector<std::string> records() const;
  // Writes the records to the unit.
  void write(int unit) const;

 private:
  void put(std::string item, bool numeric);
  std::size_t reclen_;
  std::vector<std::string> done_;
  std::string line_ = " ";
  bool after_number_ = false;
};

// The free-format forms of one integer and one real.
std::string free_int(int v);
std::string free_real(float v);

// The 18 fields of a hydrograph in field order, temperature last.
void hyd_values(const hydrograph_module::HYDROGRAPH& h, float (&v)[18]);

// A table family of hydrograph lines: text tables on base + 0..3 (day, month, year, average
// annual), their csv twins four units further on, switched by one print row. The lines carry
// the date, the identifying texts, then the 18 hydrograph fields; text lines are free-format
// lines of the given record length, csv lines (*(g0.3,:,',')).
struct HydTable {
  int base = 0;
  const basin_module::PRINT_PERIOD_SWITCHES* row = nullptr;
  std::size_t record_length = 1500;
};

// One line of the period (0 day .. 3 average annual) to its text unit and, with csv on, to its
// csv twin.
void hyd_line(const HydTable& t, int period, bool csv, std::initializer_list<std::string_view> texts,
              const hydrograph_module::HYDROGRAPH& h);

// The period steps of one object: the day into the month; the day line when due; at a month
// end the month into the year, its line, the month cleared; at a year end the year into the
// whole run, its line, the year cleared; at the run's end, with the average-annual line asked
// for, the whole run divided by the printed years and its line.
void hyd_periods(const HydTable& t, const landscape_lines::PeriodClock& c,
                 std::initializer_list<std::string_view> texts, const hydrograph_module::HYDROGRAPH& d,
                 hydrograph_module::HYDROGRAPH& m, hydrograph_module::HYDROGRAPH& y,
                 hydrograph_module::HYDROGRAPH& a);

}  // namespace routing_lines
