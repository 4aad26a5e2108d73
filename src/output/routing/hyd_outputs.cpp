// The hydrograph link tables: "hydout" (what leaves each object along each outflow link) and
// "hydin" (what arrives along each inflow link), by day, month, year and whole run; and the
// opening of the deposition tables that share their switches.
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/program_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace objects_module;
using hydrograph_module::HYDROGRAPH;

namespace {


const char* const PERIODS[4] = {"day", "mon", "yr", "aa"};

// Header fields: the date and name, the link, the 18 hydrograph columns and their units.
const char* const TIME_FIELDS[6] = {"       jday", "         mon", "         day", "          yr ",
                                    "  name      ", "  type"};
const char* const LINK_FIELDS[4] = {"   objtyp    ", "  typ_no ", "hyd_typ ", "fraction"};
const char* const TIME_LINK_BLANKS[10] = {"           ", "            ", "            ", "             ",
                                          "            ", "      ",       "             ", "         ",
                                          "        ",    "        "};
const char* const UNITS[18] = {"m^3/s", "tons", "kgN",  "kgP",  "kgN",  "kgP",  "kg",   "kgN",  "kgN",
                               "kg",    "kg",   "tons", "tons", "tons", "tons", "tons", "tons", "degc"};

std::string right(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::vector<std::string> hyd_fields() {
  std::vector<std::string> f;
  for (int i = 0; i < 18; ++i) {
    const std::string name = i == 17 ? "null" : hydrograph_module::hyd_headings[i];
    f.push_back(right(name, i == 0 ? 17 : 15));
  }
  return f;
}

std::vector<std::string> unit_fields(int blanks) {
  std::vector<std::string> f;
  for (int i = 0; i < blanks; ++i) f.push_back(TIME_LINK_BLANKS[i]);
  for (int i = 0; i < 18; ++i) f.push_back(right(UNITS[i], i == 0 ? 17 : 15));
  return f;
}

std::string text_line(const std::vector<std::string>& fields) {
  std::string s = " ";
  for (const auto& f : fields) s += f;
  return s;
}

std::string comma_line(const std::vector<std::string>& fields) {
  std::string s;
  for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "," : "") + fields[i];
  return s;
}

void list_file(const std::string& category, const std::string& name) {
  std::string cat = category;
  cat.resize(26, ' ');
  plat::write_line(plat::FILES_OUT_UNIT, " " + cat + name);
}

void open_table(int unit, const std::string& name, const std::vector<std::string>& cols,
                const std::vector<std::string>& units, bool csv, const std::string& category) {
  const std::string title = " " + std::string(object_counts_module::project_name.view()) +
                            std::string(program_module::prog.view());
  plat::open_unit(unit, name + ".txt", plat::output_options());
  plat::write_line(unit, title);
  plat::write_line(unit, text_line(cols));
  plat::write_line(unit, text_line(units));
  list_file(category, name + ".txt");
  if (csv) {
    plat::open_unit(unit + 4, name + ".csv", plat::output_options());
    plat::write_line(unit + 4, title);
    plat::write_line(unit + 4, comma_line(cols));
    plat::write_line(unit + 4, comma_line(units));
    list_file(category, name + ".csv");
  }
}

// Writes one link line of a period to its text unit and, with the csv option, its csv unit.
template <int N>
void write_link_line(int unit, bool csv, const SPATIAL_OBJECT& o, const plat::Chr<N>& link_type, int link_no,
                     const plat::Chr<3>& htyp, float frac, const HYDROGRAPH& h) {
  static const plat::Format& text = plat::format("(1x,4i12,1x,a,a,a,i12,1x,a,19g15.7)");
  static const plat::Format& comma = plat::format("(*(g0.3,:,','))");
  const auto& t = time_module::sim_time;
  auto items = [&](plat::FmtWriter& w) {
    w << t.jday << t.mon << t.day << t.yr << o.name << o.type << link_type << link_no << htyp << frac;
#define X(f) w << h.f;
    PLOV_HYD_SUM_FIELDS(X)
#undef X
    w << h.temp;
  };
  {
    plat::FmtWriter w(unit, text);
    items(w);
  }
  if (csv) {
    plat::FmtWriter w(unit + 4, comma);
    items(w);
  }
}

// One link of a period table family: the day line, then the month, year and whole-run sums.
template <int N>
void link_periods(int base, const SPATIAL_OBJECT& o, const plat::Chr<N>& link_type, int link_no,
                  const plat::Chr<3>& htyp, float frac, HYDROGRAPH& d, HYDROGRAPH& m, HYDROGRAPH& y,
                  HYDROGRAPH& a, bool clear_day) {
  const auto& pc = basin_module::basin_print_codes;
  const auto& sw = pc.hyd;
  const auto& t = time_module::sim_time;
  const bool csv = basin_module::print_on(pc.csv);
  using basin_module::print_on;
  if (print_on(pc.window_on) && pc.interval_counter == pc.interval && print_on(sw.d)) {
    write_link_line(base, csv, o, link_type, link_no, htyp, frac, d);
  }
  m = hydrograph_module::hyd_add(m, d);
  if (clear_day) d = hydrograph_module::hyd_zero;
  if (t.end_mon == 1) {
    if (print_on(sw.m)) write_link_line(base + 1, csv, o, link_type, link_no, htyp, frac, m);
    y = hydrograph_module::hyd_add(y, m);
    m = hydrograph_module::hyd_zero;
  }
  if (t.end_yr == 1) {
    if (print_on(sw.y)) write_link_line(base + 2, csv, o, link_type, link_no, htyp, frac, y);
    a = hydrograph_module::hyd_add(a, y);
    y = hydrograph_module::hyd_zero;
  }
  if (t.end_sim == 1 && print_on(sw.a)) {
    a = hydrograph_module::hyd_div_const(a, t.yrs_prt);
    write_link_line(base + 3, csv, o, link_type, link_no, htyp, frac, a);
  }
}

}  // namespace

void open_hyd_outputs() {
  const auto& pc = basin_module::basin_print_codes;
  using basin_module::print_on;
  const bool csv = print_on(pc.csv);
  if (print_on(pc.hydcon)) {
    plat::open_unit(plat::HYDCON_UNIT, "hydcon.out", plat::output_options());
    list_file("HYDCON", "hydcon.out");
    if (csv) {
      plat::open_unit(plat::HYDCON_UNIT + 1, "hydcon.csv", plat::output_options());
      list_file("HYDCON", "hydcon.csv");
    }
  }

  std::vector<std::string> link_cols(TIME_FIELDS, TIME_FIELDS + 6);
  link_cols.insert(link_cols.end(), LINK_FIELDS, LINK_FIELDS + 4);
  const std::vector<std::string> hcols = hyd_fields();
  link_cols.insert(link_cols.end(), hcols.begin(), hcols.end());
  std::vector<std::string> depo_cols(TIME_FIELDS, TIME_FIELDS + 6);
  depo_cols.insert(depo_cols.end(), hcols.begin(), hcols.end());
  const std::vector<std::string> link_units = unit_fields(10), depo_units = unit_fields(6);

  const plat::Chr<1>* sw[4] = {&pc.hyd.d, &pc.hyd.m, &pc.hyd.y, &pc.hyd.a};
  struct Family {
    const char* stem;
    int base;
    const char* category;
    bool deposition;
  };
  const Family families[3] = {{"hydout", plat::HYDOUT_BASE, "HYDOUT", false},
                              {"hydin", plat::HYDIN_BASE, "HYDIN", false},
                              {"deposition", plat::DEPO_BASE, "DEPO", true}};
  for (const auto& f : families) {
    for (int p = 0; p < 4; ++p) {
      if (!print_on(*sw[p])) continue;
      open_table(f.base + p, std::string(f.stem) + "_" + PERIODS[p], f.deposition ? depo_cols : link_cols,
                 f.deposition ? depo_units : link_units, csv, f.category);
    }
  }
}

void write_hydout_outputs(SPATIAL_OBJECT& o, int i, const HYDROGRAPH& link_hyd) {
  HYDROGRAPH d = link_hyd;
  link_periods(plat::HYDOUT_BASE, o, o.obtyp_out(i), o.obtyp_noout(i), o.htyp_out(i), o.frac_out(i), d, o.hout_m(i),
               o.hout_y(i), o.hout_a(i), false);
}

void write_hydin_outputs() {
  const int objs = object_counts_module::object_counts.objs;
  for (int i = 1; i <= objs && i <= spatial_object.ubound(); ++i) {
    SPATIAL_OBJECT& o = spatial_object(i);
    for (int k = 1; k <= o.in_tot; ++k) {
      link_periods(plat::HYDIN_BASE, o, o.obtyp_in(k), o.obtyp_noin(k), o.htyp_in(k), o.frac_in(k), o.hin_d(k), o.hin_m(k),
                   o.hin_y(k), o.hin_a(k), true);
    }
  }
}
