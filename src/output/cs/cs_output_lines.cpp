/*
 * Supplies the constituent count and names for the headings, and sends table lines to their units.
 * Names are read from the constituent catalog at each call, so nothing is kept here. Both
 * object_line forms end in the pointer one, which writes the text line and then, if asked, the csv
 * line from the same values.
 */
#include "output/cs/cs_output_lines.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "platform/format.h"
#include "platform/units.h"

namespace cs_lines {

int cs_count() { return std::max(0, constituent_mass_module::constituent_catalog.cs_list.num); }

namespace {
std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string name_of(int k) {
  const auto& names = constituent_mass_module::constituent_catalog.cs_list.names;
  // An index outside the names array gives an empty name, so a heading would show a bare "surq_".
  return names.in_bounds(k) ? trimmed(names(k).view()) : std::string{};
}
}  // namespace

std::string column_suffix(int k) {
  const std::string n = name_of(k);
  return n == "boron" ? std::string("born") : n;
}

std::string constituent_phrase() {
  const int n = cs_count();
  std::string s;
  for (int k = 1; k <= n; ++k) {
    // Commas need three names or more: two give "seo4 and seo3", three "seo4, seo3, and boron".
    if (k > 1) s += n > 2 ? ", " : " ";
    if (k > 1 && k == n) s += "and ";
    s += name_of(k);
  }
  return s;
}

PeriodClock period_clock() {
  PeriodClock c = landscape_lines::period_clock();
  // Only this flag is overridden; period ends and divisors stay those of the landscape clock.
  c.daily_due = true;
  return c;
}

bool switch_on(const basin_module::PRINT_PERIOD_SWITCHES& row, int p) {
  using basin_module::print_on;
  switch (p) {
    case day: return print_on(row.d);
    case month: return print_on(row.m);
    case year: return print_on(row.y);
    default: return print_on(row.a);
  }
}

void object_line(int base, int p, bool csv, std::string_view text_format, int number, long long gis_id,
                 const std::vector<float>& values) {
  object_line(base, p, csv, text_format, number, gis_id, values.data(), static_cast<int>(values.size()));
}

void object_line(int base, int p, bool csv, std::string_view text_format, int number, long long gis_id,
                 const float* values, int n) {
  struct Lead {
    int number;
    long long gis_id;
  } lead{number, gis_id};
  auto lead_fn = [](plat::FmtWriter& w, const void* a) {
    const auto* l = static_cast<const Lead*>(a);
    w << l->number << l->gis_id;
  };
  auto no_tail = [](plat::FmtWriter&, const void*) {};
  const auto date = landscape_lines::today();
  landscape_lines::write_values(txt_unit(base, p), text_format, values, n, date, lead_fn, &lead, no_tail, nullptr);
  if (csv)
    landscape_lines::write_values(csv_unit(base, p), landscape_lines::csv_format, values, n, date, lead_fn, &lead,
                                  no_tail, nullptr);
}

}  // namespace cs_lines
