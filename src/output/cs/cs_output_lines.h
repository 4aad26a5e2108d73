// The period rule shared by the object families of the other-constituent (cs) tables: the day
// record of each constituent is added into the month sums, the month into the year and the
// year into the whole run; state fields become means over the days summed; fluxes of the
// average-annual line are per printed year. Text and csv tables of a family interleave their
// units: period p on base + 2p (.txt) and base + 2p + 1 (.csv).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "control/basin_module.h"
#include "control/run_needs_module.h"
#include "output/landscape/landscape_output_lines.h"

namespace cs_lines {

using landscape_lines::PeriodClock;

enum Period { day = 0, month = 1, year = 2, average_annual = 3 };

inline int txt_unit(int base, int p) { return base + 2 * p; }
inline int csv_unit(int base, int p) { return base + 2 * p + 1; }

// The number of cs constituents that the tables carry.
int cs_count();
// The short name of constituent k in column names ("born" for boron, else its name).
std::string column_suffix(int k);
// "seo4, seo3, and boron": the simulated constituents, as the headings name them.
std::string constituent_phrase();

// Today's period ends and divisors. The cs day lines are due on every day the writer runs.
PeriodClock period_clock();

bool switch_on(const basin_module::PRINT_PERIOD_SWITCHES& row, int p);

// The values of one line, the date of today, the object number and its gis id, to the text
// unit of the period and (with csv output on) its csv twin. Units that are not open get nothing.
void object_line(int base, int p, bool csv, std::string_view text_format, int number, long long gis_id,
                 const std::vector<float>& values);
void object_line(int base, int p, bool csv, std::string_view text_format, int number, long long gis_id,
                 const float* values, int count);

// How a family's record is summed, averaged and written.
struct Layout {
  int base = 0;
  const basin_module::PRINT_PERIOD_SWITCHES* row = nullptr;
  std::string_view text_format;
  std::vector<int> written;  // field indexes in line order; each followed by constituents 1..n
  std::vector<bool> used;    // per field: summed, divided and zeroed by the writer
  std::vector<bool> state;   // per field: a mean over the days summed
  int single = -1;           // a field written once, after the others, from constituent 1
  // The fields that take part (see takes_part) in constituent 1 and in the others, formed from
  // `used` and `single` by form_parts once the layout is made.
  std::vector<int> parts_first, parts_rest;
};

template <class R>
using Fields = std::array<float, sizeof(R) / sizeof(float)>;

template <class R>
Fields<R> fields(const R& r) {
  static_assert(sizeof(R) % sizeof(float) == 0);
  return std::bit_cast<Fields<R>>(r);
}

// Whether field f of constituent k takes part (the single field only in constituent 1).
inline bool takes_part(const Layout& L, std::size_t f, int k) {
  return L.used[f] && (static_cast<int>(f) != L.single || k == 1);
}

// Lists the fields that take part in constituent 1 and in the others.
inline void form_parts(Layout& L) {
  L.parts_first.clear();
  L.parts_rest.clear();
  for (std::size_t f = 0; f < L.used.size(); ++f) {
    if (takes_part(L, f, 1)) L.parts_first.push_back(static_cast<int>(f));
    if (takes_part(L, f, 2)) L.parts_rest.push_back(static_cast<int>(f));
  }
}

// A constituent's record as its sequence of single-precision fields.
template <class R>
float* field_row(R& r) {
  static_assert(sizeof(R) % sizeof(float) == 0 && alignof(R) == alignof(float));
  return reinterpret_cast<float*>(&r);
}
template <class R>
const float* field_row(const R& r) {
  static_assert(sizeof(R) % sizeof(float) == 0 && alignof(R) == alignof(float));
  return reinterpret_cast<const float*>(&r);
}

// to += from over the used fields of constituents 1..n.
template <class L1, class L2>
void add_into(const Layout& L, L1& to, const L2& from, int n) {
  static_assert(sizeof(to(1)) == sizeof(from(1)));
  [[maybe_unused]] constexpr int nf = static_cast<int>(sizeof(to(1)) / sizeof(float));
  if (!L.parts_first.empty()) PLAT_CHECK_BOUND("constituent record field", L.parts_first.back(), 0, nf - 1);
  for (int k = 1; k <= n; ++k) {
    float* const t = field_row(to(k));
    const float* const s = field_row(from(k));
    for (const int f : k == 1 ? L.parts_first : L.parts_rest) t[f] += s[f];
  }
}

// Divides the used state fields (or, with `fluxes`, the used flux fields) by d.
template <class L1>
void divide(const Layout& L, L1& r, int n, bool states, float d) {
  for (int k = 1; k <= n; ++k) {
    auto t = fields(r(k));
    for (std::size_t f = 0; f < t.size(); ++f)
      if (takes_part(L, f, k) && L.state[f] == states) t[f] /= d;
    r(k) = std::bit_cast<std::remove_reference_t<decltype(r(k))>>(t);
  }
}

template <class L1>
void zero(const Layout& L, L1& r, int n) {
  for (int k = 1; k <= n; ++k) {
    auto t = fields(r(k));
    for (std::size_t f = 0; f < t.size(); ++f)
      if (takes_part(L, f, k)) t[f] = 0.0f;
    r(k) = std::bit_cast<std::remove_reference_t<decltype(r(k))>>(t);
  }
}

// The values of a line into v (room for written.size() * n + 1): every written field of
// constituents 1..n, field by field, then the single field of constituent 1. Returns the count.
template <class L1>
int line_values(const Layout& L, const L1& r, int n, float* v) {
  int at = 0;
  for (const int f : L.written)
    for (int k = 1; k <= n; ++k) v[at++] = field_row(r(k))[f];
  if (L.single >= 0 && n >= 1) v[at++] = field_row(r(1))[L.single];
  return at;
}

template <class L1>
void period_line(const Layout& L, Period p, const PeriodClock& c, int number, long long gis_id, const L1& r,
                 int n) {
  if (!switch_on(*L.row, p)) return;
  // A line of the usual few constituents is formed on the stack, a longer one on the heap.
  const std::size_t room = L.written.size() * static_cast<std::size_t>(std::max(n, 0)) + 1;
  float local[256];
  std::vector<float> heap;
  float* const v = room <= std::size(local) ? local : (heap.resize(room), heap.data());
  const int count = line_values(L, r, n, v);
  object_line(L.base, p, c.csv, L.text_format, number, gis_id, v, count);
}

// One object's pass of the day: D holds the day's values of constituents 1..n; M, Y and A are
// its month, year and whole-run sums.
template <class LD, class LS>
void object_periods(const Layout& L, const LD& D, LS& M, LS& Y, LS& A, int n, int number, long long gis_id) {
  // The sums feed the family's table alone: with every period of it off, none is formed (but in
  // the reference run that forms every sum).
  if (!run_needs_module::table_sums_kept(*L.row)) return;
  const PeriodClock c = period_clock();
  add_into(L, M, D, n);
  period_line(L, day, c, number, gis_id, D, n);
  if (c.month_end) {
    add_into(L, Y, M, n);
    divide(L, M, n, true, c.month_days);
    period_line(L, month, c, number, gis_id, M, n);
    zero(L, M, n);
  }
  if (c.year_end) {
    add_into(L, A, Y, n);
    divide(L, Y, n, true, c.year_days);
    period_line(L, year, c, number, gis_id, Y, n);
    zero(L, Y, n);
  }
  if (c.run_end && switch_on(*L.row, average_annual)) {
    divide(L, A, n, false, c.printed_years);
    divide(L, A, n, true, c.printed_days);
    period_line(L, average_annual, c, number, gis_id, A, n);
  }
}

}  // namespace cs_lines
