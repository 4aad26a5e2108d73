// The constituent hydrograph tables of every object's inflow and outflow links: one line per
// object, link and constituent group, with one mass per constituent of the group, for the day,
// the month, the year and, on the run's last day, the average per printed year.
#include "output/pesticide/hyd_constituent_outputs.h"

#include <string>
#include <string_view>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/landscape/lsout_frame.h"
#include "output/pesticide/pest_output_writers.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using constituent_mass_module::CONSTITUENT_MASS;
using objects_module::SPATIAL_OBJECT;

namespace {

// Groups in table order: pesticides, pathogens, heavy metals, salt ions.
constexpr int GROUPS = 4;
constexpr const char* GROUP_WORDS[GROUPS] = {"pests", "paths", "metals", "salts"};
constexpr const char* GROUP_CATEGORIES[GROUPS] = {"PESTS", "PATHS", "METALS", "SALTS"};
constexpr int CSV_OFFSET = 16;  // the ".csv" twins follow the 16 ".txt" units of a direction

int group_count(int g) {
  const auto& c = constituent_mass_module::constituent_catalog;
  switch (g) {
    case 0: return c.pest_list.num;
    case 1: return c.path_list.num;
    case 2: return c.hmet_list.num;
    default: return c.salt_list.num;
  }
}

// The list of group g of a record (const or not).
template <class M>
auto& group_of(M& m, int g) {
  switch (g) {
    case 0: return m.pest;
    case 1: return m.path;
    case 2: return m.hmet;
    default: return m.salt;
  }
}

float value_of(const CONSTITUENT_MASS& m, int g, int k) {
  const auto& a = group_of(m, g);
  return a.in_bounds(k) ? a(k) : 0.f;
}

// The column of constituent k of group g: its name right-aligned in 12 characters, with at least
// one blank before it.
std::string constituent_column(int g, int k) {
  const auto& c = constituent_mass_module::constituent_catalog;
  const auto& list = g == 0 ? c.pest_list : g == 1 ? c.path_list : g == 2 ? c.hmet_list : c.salt_list;
  const std::string name = list.names.in_bounds(k) ? list.names(k).str() : std::string();
  const std::string word = name.empty() ? "value_" + std::to_string(k) : name;
  return word.size() >= 12 ? " " + word : lsout::right_field(word, 12);
}

int txt_unit(int base, int g, int p) { return base + 4 * g + p; }
int csv_unit(int base, int g, int p) { return base + CSV_OFFSET + 4 * g + p; }

bool direction_open(int base) {
  for (int u = base; u < base + 2 * CSV_OFFSET; ++u) {
    if (plat::unit_is_open(u)) return true;
  }
  return false;
}

// The column names of a direction: the first right-aligned in 11 characters, the others in 12,
// "gis_id" with one blank after it. The inflow heading names no "sol_in" and "sor_in": its lines,
// like the outflow ones, carry the link's fraction and then the masses alone.
std::string base_columns(bool inflow) {
  std::vector<std::string_view> names = {"jday", "mon", "day", "yr", "iob", "gis_id ", "type", "num"};
  if (inflow) {
    for (const char* n : {"obtypin", "obtyp_noin", "htyp_in", "frac_in"}) names.push_back(n);
  } else {
    for (const char* n : {"obtypout", "obtyp_noout", "htyp_out", "frac_out"}) names.push_back(n);
  }
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) s += lsout::right_field(names[i], i == 0 ? 11 : 12);
  return s;
}

// One link of one object: the items after the date and the three period sums.
struct Link {
  int iob = 0;
  const SPATIAL_OBJECT* o = nullptr;
  std::string_view other_type;  // the source (inflow) or receiving (outflow) object type
  int other_no = 0;
  std::string_view htyp;
  float frac = 0.f;
  CONSTITUENT_MASS* m = nullptr;
  CONSTITUENT_MASS* y = nullptr;
  CONSTITUENT_MASS* a = nullptr;
};

// Writes the lines of one record (values of group g: day(g, k) for k = 1..n) to the period's
// tables of every group that has constituents.
template <class Values>
void write_lines(int base, int period, bool csv, const Link& l, const Values& values, std::vector<float>& buf) {
  const auto& t = time_module::sim_time;
  for (int g = 0; g < GROUPS; ++g) {
    const int n = group_count(g);
    if (n <= 0) continue;
    buf.assign(static_cast<std::size_t>(n), 0.f);
    for (int k = 1; k <= n; ++k) buf[static_cast<std::size_t>(k - 1)] = values(g, k);
    const int unit = txt_unit(base, g, period);
    if (plat::unit_is_open(unit)) {
      plat::ListWriter w(unit);
      w << t.jday << t.mon << t.day << t.yr << l.iob << l.o->gis_id << l.o->type << l.o->num << l.other_type
        << l.other_no << l.htyp << l.frac;
      w.items(buf.data(), n);
    }
    const int cunit = csv_unit(base, g, period);
    if (csv && plat::unit_is_open(cunit)) {
      plat::FmtWriter w(cunit, plat::format(landscape_lines::csv_format));
      w << t.jday << t.mon << t.day << t.yr << l.iob << l.o->gis_id << l.o->type.view() << l.o->num << l.other_type
        << l.other_no << l.htyp << l.frac;
      w.items(buf.data(), n);
    }
  }
}

// Sizes the four group lists of a period sum to the counts (zeros), keeping lists already sized.
void shape_sum(CONSTITUENT_MASS& m) {
  for (int g = 0; g < GROUPS; ++g) {
    auto& a = group_of(m, g);
    const int n = group_count(g);
    if (n > 0 && !(a.allocated() && a.lbound() == 1 && a.ubound() == n)) a.allocate(1, n, 0.f);
  }
}

void clear_sum(CONSTITUENT_MASS& m) {
  for (int g = 0; g < GROUPS; ++g)
    for (auto& v : group_of(m, g)) v = 0.f;
}

void add_sum(CONSTITUENT_MASS& into, const CONSTITUENT_MASS& from) {
  for (int g = 0; g < GROUPS; ++g) {
    auto& a = group_of(into, g);
    for (int k = 1; k <= a.ubound(); ++k) a(k) += value_of(from, g, k);
  }
}

// The period rule of one link for today. `day(g, k)` is the mass of constituent k of group g
// that moved along the link today.
template <class Day>
void link_periods(int base, const landscape_lines::PeriodClock& c, bool run_start, Link& l, const Day& day,
                  std::vector<float>& buf) {
  const auto& sw = basin_module::basin_print_codes.hyd;
  using basin_module::print_on;
  CONSTITUENT_MASS& m = *l.m;
  CONSTITUENT_MASS& y = *l.y;
  CONSTITUENT_MASS& a = *l.a;
  for (auto* s : {&m, &y, &a}) {
    shape_sum(*s);
    if (run_start) clear_sum(*s);
  }
  if (c.daily_due && print_on(sw.d)) write_lines(base, lsout::day, c.csv, l, day, buf);
  for (int g = 0; g < GROUPS; ++g) {
    auto& s = group_of(m, g);
    for (int k = 1; k <= s.ubound(); ++k) s(k) += day(g, k);
  }
  auto sum_values = [](const CONSTITUENT_MASS& r) { return [&r](int g, int k) { return value_of(r, g, k); }; };
  if (c.month_end) {
    if (print_on(sw.m)) write_lines(base, lsout::mon, c.csv, l, sum_values(m), buf);
    add_sum(y, m);
    clear_sum(m);
  }
  if (c.year_end) {
    if (print_on(sw.y)) write_lines(base, lsout::yr, c.csv, l, sum_values(y), buf);
    add_sum(a, y);
    clear_sum(y);
  }
  if (c.run_end && print_on(sw.a)) {
    for (int g = 0; g < GROUPS; ++g)
      for (auto& v : group_of(a, g)) v /= c.printed_years;
    write_lines(base, lsout::aa, c.csv, l, sum_values(a), buf);
    clear_sum(a);
  }
}

}  // namespace

void open_hyd_constituent_outputs() {
  const auto& pc = basin_module::basin_print_codes;
  const bool csv = lsout::csv_on();
  struct Direction {
    const char* word;
    const char* category;
    int base;
    bool inflow;
  };
  const Direction dirs[2] = {{"hydin", "HYDIN_", plat::HYDIN_CONSTITUENT_BASE, true},
                             {"hydout", "HYDOUT_", plat::HYDOUT_CONSTITUENT_BASE, false}};
  for (const Direction& d : dirs) {
    const std::string base_names = base_columns(d.inflow);
    for (int p = lsout::day; p <= lsout::aa; ++p) {
      if (!lsout::period_on(pc.hyd, p)) continue;
      for (int g = 0; g < GROUPS; ++g) {
        const int n = group_count(g);
        if (n <= 0) continue;
        std::string columns = " " + base_names;
        // One column per constituent, named by it: every line carries one mass per constituent,
        // where a "sol_out"/"sor_out" pair per constituent would stand over a single value.
        for (int k = 1; k <= n; ++k) columns += constituent_column(g, k);
        const std::string stem = std::string(d.word) + "_" + GROUP_WORDS[g] + "_" +
                                 lsout::PERIOD_NAMES[static_cast<std::size_t>(p)];
        const std::string category = std::string(d.category) + GROUP_CATEGORIES[g];
        for (const bool as_csv : {false, true}) {
          if (as_csv && !csv) continue;
          const int unit = as_csv ? csv_unit(d.base, g, p) : txt_unit(d.base, g, p);
          const std::string name = stem + (as_csv ? ".csv" : ".txt");
          lsout::open_output_file(unit, name);
          lsout::list_output_file(category, name);
          plat::write_line(unit, lsout::title_line());
          plat::write_line(unit, columns);
        }
      }
    }
  }
}

void write_hydout_constituent_outputs() {
  const int base = plat::HYDOUT_CONSTITUENT_BASE;
  if (!direction_open(base)) return;
  const auto c = landscape_lines::period_clock();
  const bool run_start = first_printed_day();
  auto& objs = objects_module::spatial_object;
  auto& ocs = objects_module::object_constituents;
  const int count = object_counts_module::object_counts.objs;
  std::vector<float> buf;
  for (int i = 1; i <= count && objs.in_bounds(i) && ocs.in_bounds(i); ++i) {
    SPATIAL_OBJECT& o = objs(i);
    auto& oc = ocs(i);
    // Sums that the set-up did not keep (no table was printed then) start here, zero.
    if (oc.hout_a_cs.size() < o.src_tot) {
      for (auto* l : {&oc.hout_m_cs, &oc.hout_y_cs, &oc.hout_a_cs}) l->allocate(1, o.src_tot);
    }
    for (int h = 1; h <= o.src_tot && h <= oc.hout_a_cs.ubound(); ++h) {
      Link l;
      l.iob = i;
      l.o = &o;
      l.other_type = o.obtyp_out(h).view();
      l.other_no = o.obtyp_noout(h);
      l.htyp = o.htyp_out(h).view();
      l.frac = o.frac_out(h);
      l.m = &oc.hout_m_cs(h);
      l.y = &oc.hout_y_cs(h);
      l.a = &oc.hout_a_cs(h);
      const int ih = o.ihtyp_out(h);
      const CONSTITUENT_MASS* hd = oc.hd_cs.in_bounds(ih) ? &oc.hd_cs(ih) : nullptr;
      const float f = l.frac;
      auto day = [hd, f](int g, int k) { return hd ? f * value_of(*hd, g, k) : 0.f; };
      link_periods(base, c, run_start, l, day, buf);
    }
  }
}

void write_hydin_constituent_outputs() {
  const int base = plat::HYDIN_CONSTITUENT_BASE;
  if (!direction_open(base)) return;
  const auto c = landscape_lines::period_clock();
  const bool run_start = first_printed_day();
  auto& objs = objects_module::spatial_object;
  auto& ocs = objects_module::object_constituents;
  const int count = object_counts_module::object_counts.objs;
  std::vector<float> buf;
  for (int i = 1; i <= count && objs.in_bounds(i) && ocs.in_bounds(i); ++i) {
    SPATIAL_OBJECT& o = objs(i);
    auto& oc = ocs(i);
    for (int k = 1; k <= o.in_tot && k <= oc.hin_a_cs.ubound(); ++k) {
      Link l;
      l.iob = i;
      l.o = &o;
      l.other_type = o.obtyp_in(k).view();
      l.other_no = o.obtyp_noin(k);
      l.htyp = o.htyp_in(k).view();
      l.frac = o.frac_in(k);
      l.m = &oc.hin_m_cs(k);
      l.y = &oc.hin_y_cs(k);
      l.a = &oc.hin_a_cs(k);
      const CONSTITUENT_MASS* d = oc.hin_d_cs.in_bounds(k) ? &oc.hin_d_cs(k) : nullptr;
      auto day = [d](int g, int j) { return d ? value_of(*d, g, j) : 0.f; };
      link_periods(base, c, run_start, l, day, buf);
    }
  }
}
