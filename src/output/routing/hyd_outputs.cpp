// The hydrograph tables: "hydout" (what leaves each object along each outflow link) and "hydin"
// (what arrives along each inflow link), by day, month, year and whole run; the opening of
// the deposition tables that share their switches; and the connection list "hydcon".
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/landscape/lsout_frame.h"
#include "output/routing/hyd_output_lines.h"
#include "output/routing/hyd_output_module.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace objects_module;
using hydrograph_module::HYDROGRAPH;

namespace {

using lsout::HeadingRecord;
using lsout::lead_field;
using lsout::right_field;

// Column records: the date, name and type; the link; the 18 hydrograph fields.
const HeadingRecord time_record = {lead_field("jday", 11, 7), lead_field("mon", 12, 9), lead_field("day", 12, 9),
                                   lead_field("yr", 13, 10),  lead_field("name", 12, 2), lead_field("type", 6, 2)};
const HeadingRecord link_record = {lead_field("objtyp", 13, 3), lead_field("typ_no", 9, 2),
                                   lead_field("hyd_typ", 8, 0), lead_field("fraction", 8, 0)};

HeadingRecord hyd_record() {
  HeadingRecord r;
  for (int i = 0; i < 18; ++i) r.push_back(right_field(i == 17 ? "null" : hydrograph_module::hyd_headings[i], i ? 15 : 17));
  return r;
}

// Unit records: blanks over the identifying columns, then the units of the 18 fields. The
// flow column holds the day's volume (or a sum of volumes), so it is labelled m^3.
HeadingRecord unit_record(bool with_link) {
  static constexpr int widths[10] = {11, 12, 12, 13, 12, 6, 13, 9, 8, 8};
  static constexpr const char* units[18] = {"m^3", "tons", "kgN",  "kgP",  "kgN",  "kgP",  "kg",   "kgN",  "kgN",
                                            "kg",  "kg",   "tons", "tons", "tons", "tons", "tons", "tons", "degc"};
  HeadingRecord r;
  for (int k = 0; k < (with_link ? 10 : 6); ++k) r.push_back(lsout::blank_field(widths[k]));
  for (int i = 0; i < 18; ++i) r.push_back(right_field(units[i], i ? 15 : 17));
  return r;
}

HeadingRecord joined(std::initializer_list<const HeadingRecord*> parts) {
  HeadingRecord r;
  for (const auto* p : parts) r.insert(r.end(), p->begin(), p->end());
  return r;
}

// One link of a table family: the day line, then the month, year and whole-run sums, each
// line written before its sum is rolled on.
void link_periods(int base, const landscape_lines::PeriodClock& c, const SPATIAL_OBJECT& o, std::string_view link_type,
                  int link_no, std::string_view htyp, float frac, const HYDROGRAPH& d, HYDROGRAPH& m, HYDROGRAPH& y,
                  HYDROGRAPH& a) {
  const auto& sw = basin_module::basin_print_codes.hyd;
  using basin_module::print_on;
  if (c.daily_due && print_on(sw.d)) hyd_output_lines::link_line(base, c.csv, o, link_type, link_no, htyp, frac, d);
  m = hydrograph_module::hyd_add(m, d);
  if (c.month_end) {
    if (print_on(sw.m)) hyd_output_lines::link_line(base + 1, c.csv, o, link_type, link_no, htyp, frac, m);
    y = hydrograph_module::hyd_add(y, m);
    m = hydrograph_module::hyd_zero;
  }
  if (c.year_end) {
    if (print_on(sw.y)) hyd_output_lines::link_line(base + 2, c.csv, o, link_type, link_no, htyp, frac, y);
    a = hydrograph_module::hyd_add(a, y);
    y = hydrograph_module::hyd_zero;
  }
  if (c.run_end && print_on(sw.a)) {
    a = hydrograph_module::hyd_div_const(a, c.printed_years);
    hyd_output_lines::link_line(base + 3, c.csv, o, link_type, link_no, htyp, frac, a);
  }
}

// The objects that receive inflow links, listed once for the network as it stands.
const std::vector<int>& hydin_objects() {
  namespace hm = hyd_output_module;
  if (!hm::hydin_listed) {
    hm::hydin_objects.clear();
    const int objs = object_counts_module::object_counts.objs;
    for (int i = 1; i <= objs && i <= spatial_object.ubound(); ++i)
      if (spatial_object(i).in_tot > 0) hm::hydin_objects.push_back(i);
    hm::hydin_listed = true;
  }
  return hm::hydin_objects;
}

}  // namespace

void open_hyd_outputs() {
  const auto& pc = basin_module::basin_print_codes;
  using basin_module::print_on;
  if (print_on(pc.hydcon)) {
    lsout::open_output_file(plat::HYDCON_UNIT, "hydcon.out");
    lsout::list_output_file("HYDCON", "hydcon.out");
    if (lsout::csv_on()) {
      lsout::open_output_file(plat::HYDCON_UNIT + 1, "hydcon.csv");
      lsout::list_output_file("HYDCON", "hydcon.csv");
    }
  }
  const HeadingRecord hyd = hyd_record();
  const HeadingRecord link_columns = joined({&time_record, &link_record, &hyd});
  const HeadingRecord depo_columns = joined({&time_record, &hyd});
  const HeadingRecord link_units = unit_record(true), depo_units = unit_record(false);
  struct Family {
    const char* name;
    int base;
    const char* category;
    const HeadingRecord* columns;
    const HeadingRecord* units;
  };
  const Family families[3] = {{"hydout", plat::HYDOUT_BASE, "HYDOUT", &link_columns, &link_units},
                              {"hydin", plat::HYDIN_BASE, "HYDIN", &link_columns, &link_units},
                              {"deposition", plat::DEPO_BASE, "DEPO", &depo_columns, &depo_units}};
  for (const auto& fam : families) {
    lsout::TableFamily f;
    f.name = fam.name;
    f.base = fam.base;
    f.category = fam.category;
    f.columns = fam.columns;
    f.units = fam.units;
    lsout::open_family(f, pc.hyd);
  }
  // The receivers of the network that the set-up has just built.
  hyd_output_module::hydin_listed = false;
}

void write_hydout_outputs(SPATIAL_OBJECT& o, int i, const HYDROGRAPH& link_hyd) {
  const landscape_lines::PeriodClock c = landscape_lines::period_clock();
  // The set-up keeps the links' period sums only while a table is printed; a table switched on
  // after it gets them here, zero.
  if (o.hout_m.size() < o.src_tot) {
    o.hout_m.allocate(1, o.src_tot, hydrograph_module::hyd_zero);
    o.hout_y.allocate(1, o.src_tot, hydrograph_module::hyd_zero);
    o.hout_a.allocate(1, o.src_tot, hydrograph_module::hyd_zero);
  }
  link_periods(plat::HYDOUT_BASE, c, o, o.obtyp_out(i).view(), o.obtyp_noout(i), o.htyp_out(i).view(), o.frac_out(i),
               link_hyd, o.hout_m(i), o.hout_y(i), o.hout_a(i));
}

void write_hydin_outputs() {
  const landscape_lines::PeriodClock c = landscape_lines::period_clock();
  for (const int i : hydin_objects()) {
    SPATIAL_OBJECT& o = spatial_object(i);
    for (int k = 1; k <= o.in_tot; ++k) {
      link_periods(plat::HYDIN_BASE, c, o, o.obtyp_in(k).view(), o.obtyp_noin(k), o.htyp_in(k).view(), o.frac_in(k),
                   o.hin_d(k), o.hin_m(k), o.hin_y(k), o.hin_a(k));
      // The link's day record is consumed.
      o.hin_d(k) = hydrograph_module::hyd_zero;
    }
  }
}

void write_hydcon_output() {
  const auto& pc = basin_module::basin_print_codes;
  const int first = object_counts_module::object_counts.cmd_first;
  if (!basin_module::print_on(pc.hydcon) || first == 0) return;
  const bool csv = lsout::csv_on();
  static const plat::Format& text = plat::format("(1x,i12,1x,a,a,4i12,*(i12,1x,a,i12,1x,a))");
  static const plat::Format& comma = plat::format(landscape_lines::csv_format);
  int n = 0;
  for (int ob = first; ob != 0; ob = spatial_object(ob).next_cmd) {
    const SPATIAL_OBJECT& o = spatial_object(ob);
    n += 1;
    auto items = [&](plat::FmtWriter& w) {
      w << n << o.name << o.type << o.props << o.props2 << o.src_tot << o.in_tot;
      for (int l = 1; l <= o.src_tot; ++l) w << o.obj_out(l) << o.obtyp_out(l) << o.obtyp_noout(l) << o.htyp_out(l);
    };
    {
      plat::FmtWriter w(plat::HYDCON_UNIT, text);
      items(w);
    }
    if (csv) {
      plat::FmtWriter w(plat::HYDCON_UNIT + 1, comma);
      items(w);
    }
  }
}
