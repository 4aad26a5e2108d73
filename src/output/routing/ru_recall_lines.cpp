/*
 * Builds free-format records and writes hydrograph lines from them. The period routine rolls a
 * day's hydrograph through the caller's month, year and whole-run sums and hands each due period
 * to the line writer, which flattens it to 18 values for the text unit and the csv unit.
 */
#include "output/routing/ru_recall_lines.h"

#include "output/landscape/landscape_output_lines.h"
#include "platform/format.h"
#include "platform/units.h"

namespace routing_lines {

using hydrograph_module::HYDROGRAPH;

std::string free_int(int v) { return plat::sfmt("(i12)", v); }

std::string free_real(float v) {
  // Fixed form where its rounded value stays within 0.1 and 10^7, exponent form elsewhere.
  if (v != 0.0f) {
    // The g form switches to an exponent by itself, but with a leading zero; finding an E sends
    // the value to the 1p form, so 0.05 prints as 5.0000000E-02.
    std::string s = plat::sfmt("(g15.7)", v);
    if (s.find('E') == std::string::npos) return s;
  }
  return plat::sfmt("(1pe15.7)", v);
}

void FreeLine::put(std::string item, bool numeric) {
  if (!numeric && after_number_) item.insert(item.begin(), ' ');
  // The size test keeps an item longer than a record from leaving an empty record before it; such
  // an item passes the limit.
  if (line_.size() > 1 && line_.size() + item.size() > reclen_) {
    done_.push_back(line_);
    line_.assign(1, ' ');
    // The new record already starts with a blank, so the separator added above is taken off again.
    if (!numeric && item.size() > 1 && item[0] == ' ' && after_number_) item.erase(item.begin());
  }
  line_ += item;
  after_number_ = numeric;
}

FreeLine& FreeLine::operator<<(int v) {
  put(free_int(v), true);
  return *this;
}

FreeLine& FreeLine::operator<<(float v) {
  put(free_real(v), true);
  return *this;
}

FreeLine& FreeLine::operator<<(std::string_view text) {
  put(std::string(text), false);
  return *this;
}

std::vector<std::string> FreeLine::records() const {
  std::vector<std::string> r = done_;
  r.push_back(line_);
  return r;
}

void FreeLine::write(int unit) const {
  for (const auto& l : done_) plat::write_line(unit, l);
  plat::write_line(unit, line_);
}

void hyd_values(const HYDROGRAPH& h, float (&v)[18]) {
  int i = 0;
// The field list must give exactly the 17 fields before temp, which takes the last slot.
#define X(f) v[i++] = h.f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  v[17] = h.temp;
}

void hyd_line(const HydTable& t, int period, bool csv, std::initializer_list<std::string_view> texts,
              const HYDROGRAPH& h) {
  const auto date = landscape_lines::today();
  float v[18];
  hyd_values(h, v);
  FreeLine line(t.record_length);
  for (int d : date) line << d;
  for (auto s : texts) line << s;
  line.items(v, 18);
  line.write(t.base + period);
  if (!csv) return;
  static const plat::Format& comma = plat::format(landscape_lines::csv_format);
  plat::FmtWriter w(t.base + 4 + period, comma);
  for (int d : date) w << d;
  for (auto s : texts) w << s;
  w.items(v, 18);
}

void hyd_periods(const HydTable& t, const landscape_lines::PeriodClock& c,
                 std::initializer_list<std::string_view> texts, const HYDROGRAPH& d, HYDROGRAPH& m, HYDROGRAPH& y,
                 HYDROGRAPH& a) {
  using basin_module::print_on;
  const auto& row = *t.row;
  // The order matters: day into month, month into year, year into run, so a year's last day
  // reaches all three sums. A sum is rolled on and cleared even when its line is switched off.
  m = hydrograph_module::hyd_add(m, d);
  if (c.daily_due && print_on(row.d)) hyd_line(t, 0, c.csv, texts, d);
  if (c.month_end) {
    y = hydrograph_module::hyd_add(y, m);
    if (print_on(row.m)) hyd_line(t, 1, c.csv, texts, m);
    m = hydrograph_module::hyd_zero;
  }
  if (c.year_end) {
    a = hydrograph_module::hyd_add(a, y);
    if (print_on(row.y)) hyd_line(t, 2, c.csv, texts, y);
    y = hydrograph_module::hyd_zero;
  }
  if (c.run_end && print_on(row.a)) {
    // Divides the caller's sum in place, so this step may run only once per run: 2190 over 3
    // printed years becomes 730.
    a = hydrograph_module::hyd_div_const(a, c.printed_years);
    hyd_line(t, 3, c.csv, texts, a);
  }
}

}  // namespace routing_lines
