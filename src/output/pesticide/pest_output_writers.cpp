// Writers of the pesticide balance tables of HRUs, channels, reservoirs, aquifers and their basin
// sums, and of the HRU pathogen tables. Every writer runs one period rule per object and
// constituent: the day is added into the month, the month into the year and the year into the
// run; amounts moved are period totals (average-annual: per printed year) and stores are means
// over the days actually summed. Lines go only to tables that were opened.
#include "output/pesticide/pest_output_writers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>
#include <type_traits>

#include "calibration/calibration_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/landscape/lsout_frame.h"
#include "output/pesticide/pest_balance_module.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace pb = pest_balance_module;

namespace {

using landscape_lines::PeriodClock;

// The items between the date and the values: an object's number, GIS id and name, or the basin
// texts, and the constituent's name (none for pathogens).
struct LineLead {
  bool basin = false;
  int number = 0;
  long long gis_id = 0;
  std::string_view name;
  std::string_view constituent;
  bool has_constituent = true;
};

constexpr std::string_view OBJECT_LINE = "(4i6,2i8,2x,a16,a16,*(e12.4))";
constexpr std::string_view BASIN_LINE = "(4i6,2a8,2x,a16,a16,*(e12.4))";
constexpr std::string_view PATHOGEN_LINE = "(4i6,2i8,2x,a16,*(e12.3))";
constexpr std::string_view PATHOGEN_TWIN_LINE = "(4i6,2i8,2x,a16,*(f12.3))";

template <class R>
constexpr int field_count() {
  static_assert(sizeof(R) % sizeof(float) == 0);
  return static_cast<int>(sizeof(R) / sizeof(float));
}

// The record's fields in table order (every record is a flat row of reals).
template <class R>
std::array<float, field_count<R>()> fields(const R& r) {
  return std::bit_cast<std::array<float, field_count<R>()>>(r);
}

void write_record(int unit, std::string_view fmt, const LineLead& l, const float* v, int n) {
  if (!plat::unit_is_open(unit)) return;
  const auto& t = time_module::sim_time;
  plat::FmtWriter w(unit, plat::format(fmt));
  w << t.jday << t.mon << t.day << t.yr;
  if (l.basin) {
    w << "       1" << "       1";
  } else {
    w << l.number << l.gis_id;
  }
  w << l.name;
  if (l.has_constituent) w << l.constituent;
  w.items(v, n);
}

// One table's settings: its daily text unit, its print row and its text line form.
struct Table {
  int base = 0;
  const basin_module::PRINT_PERIOD_SWITCHES* row = nullptr;
  std::string_view text_format;
};

template <class R>
void period_line(const Table& tab, int period, const PeriodClock& c, const LineLead& l, const R& r) {
  if (tab.row == nullptr || !lsout::period_on(*tab.row, period)) return;
  const auto v = fields(r);
  write_record(tab.base + period, tab.text_format, l, v.data(), static_cast<int>(v.size()));
  if (c.csv)
    write_record(tab.base + plat::TABLE_CSV_OFFSET + period, landscape_lines::csv_format, l, v.data(),
                 static_cast<int>(v.size()));
}

// The operators of each record kind: add, amounts moved per printed year, stores per day.
template <class R>
struct Ops;
template <>
struct Ops<pb::LANDSCAPE_PEST_BALANCE> {
  using R = pb::LANDSCAPE_PEST_BALANCE;
  static R add(const R& a, const R& b) { return pb::pestbal_rec_add(a, b); }
  static R div(const R& a, float x) { return pb::pestbal_rec_div(a, x); }
  static R ave(const R& a, float x) { return pb::pestbal_rec_ave(a, x); }
};
template <>
struct Ops<pb::CH_PESTICIDE_PROCESSES> {
  using R = pb::CH_PESTICIDE_PROCESSES;
  static R add(const R& a, const R& b) { return pb::chpest_rec_add(a, b); }
  static R div(const R& a, float x) { return pb::chpest_rec_div(a, x); }
  static R ave(const R& a, float x) { return pb::chpest_rec_ave(a, x); }
};
template <>
struct Ops<pb::RES_PESTICIDE_PROCESSES> {
  using R = pb::RES_PESTICIDE_PROCESSES;
  static R add(const R& a, const R& b) { return pb::respest_rec_add(a, b); }
  static R div(const R& a, float x) { return pb::respest_rec_div(a, x); }
  static R ave(const R& a, float x) { return pb::respest_rec_ave(a, x); }
};
template <>
struct Ops<pb::AQUIFER_PEST_BALANCE> {
  using R = pb::AQUIFER_PEST_BALANCE;
  static R add(const R& a, const R& b) { return pb::aqupest_rec_add(a, b); }
  static R div(const R& a, float x) { return pb::aqupest_rec_div(a, x); }
  static R ave(const R& a, float x) { return pb::aqupest_rec_ave(a, x); }
};
template <>
struct Ops<pb::PATHOGEN_BALANCE> {
  using R = pb::PATHOGEN_BALANCE;
  static R add(const R& a, const R& b) { return pb::pathbal_rec_add(a, b); }
  static R div(const R& a, float x) { return pb::pathbal_rec_div(a, x); }
  static R ave(const R& a, float x) { return pb::pathbal_rec_ave(a, x); }
};

// The period rule of one object (or basin sum) and one constituent for today. The aquifer's
// stor_init is the storage at the start of a period's first day and its stor_final the storage
// at the end of the period's last day.
template <class R>
void run_periods(const R& d, R& m, R& y, R& a, const Table& tab, const PeriodClock& c, const LineLead& l) {
  // The sums feed the table alone: with every period of it off, none is formed.
  if (tab.row == nullptr || !run_needs_module::table_sums_kept(*tab.row)) return;
  using O = Ops<R>;
  constexpr bool aquifer = std::is_same_v<R, pb::AQUIFER_PEST_BALANCE>;
  const bool run_start = first_printed_day();
  if (run_start) m = y = a = R{};
  m = O::add(m, d);
  if constexpr (aquifer) {
    if (c.month_days == 1.0f) m.stor_init = d.stor_init;
    if (c.year_days == 1.0f) y.stor_init = d.stor_init;
    if (run_start) a.stor_init = d.stor_init;
  }
  if (c.daily_due) period_line(tab, lsout::day, c, l, d);
  if (c.month_end) {
    y = O::add(y, m);
    m = O::ave(m, c.month_days);
    if constexpr (aquifer) m.stor_final = d.stor_final;
    period_line(tab, lsout::mon, c, l, m);
    m = R{};
  }
  if (c.year_end) {
    a = O::add(a, y);
    y = O::ave(y, c.year_days);
    if constexpr (aquifer) y.stor_final = d.stor_final;
    period_line(tab, lsout::yr, c, l, y);
    y = R{};
  }
  if (c.run_end && tab.row && lsout::period_on(*tab.row, lsout::aa)) {
    a = O::ave(O::div(a, c.printed_years), c.printed_days);
    if constexpr (aquifer) a.stor_final = d.stor_final;
    period_line(tab, lsout::aa, c, l, a);
    a = R{};
  }
}

int pest_count() { return constituent_mass_module::constituent_catalog.pest_list.num; }

std::string_view pest_name(int p) {
  const auto& names = constituent_mass_module::constituent_catalog.pest_list.names;
  return names.in_bounds(p) ? names(p).view() : std::string_view();
}

// The object of the n-th object of a type whose first object number is `first`, or null.
const objects_module::SPATIAL_OBJECT* object_of(int first, int n) {
  const int i = first + n - 1;
  const auto& so = objects_module::spatial_object;
  return first > 0 && so.in_bounds(i) ? &so(i) : nullptr;
}

LineLead object_lead(int first, int n) {
  LineLead l;
  l.number = n;
  if (const auto* o = object_of(first, n)) {
    l.gis_id = o->gis_id;
    l.name = o->name.view();
  }
  return l;
}

LineLead basin_lead(int first) {
  LineLead l;
  l.basin = true;
  if (const auto* o = object_of(first, 1)) l.name = o->name.view();
  return l;
}

Table pest_table(int base, std::string_view form) {
  return Table{base, &basin_module::basin_print_codes.pest, form};
}

// Shapes the period sums like the day's records (once).
template <class T>
void shape_like(const plat::Array2<T>& d, plat::Array2<T>& s) {
  if (!d.allocated() || s.allocated()) return;
  s.allocate(d.lbound(1), d.ubound(1), d.lbound(2), d.ubound(2));
}

}  // namespace

bool first_printed_day() {
  const auto& t = time_module::sim_time;
  return t.yr_count == basin_module::basin_print_codes.warmup_years + 1 && t.jday == t.day_start;
}

void write_hru_pest_outputs(int j) {
  const int np = pest_count();
  auto& d = pb::hru_pest_d;
  if (np <= 0 || !d.allocated() || j < d.lbound(2) || j > d.ubound(2)) return;
  if (!run_needs_module::table_sums_kept(basin_module::basin_print_codes.pest)) return;
  for (auto* s : {&pb::hru_pest_m, &pb::hru_pest_y, &pb::hru_pest_a}) shape_like(d, *s);
  const PeriodClock c = landscape_lines::period_clock();
  const Table tab = pest_table(plat::HRU_PEST_BASE, OBJECT_LINE);
  LineLead l = object_lead(object_counts_module::object_counts.first_hru, j);
  for (int p = 1; p <= np && p <= d.ubound(1); ++p) {
    l.constituent = pest_name(p);
    run_periods(d(p, j), pb::hru_pest_m(p, j), pb::hru_pest_y(p, j), pb::hru_pest_a(p, j), tab, c, l);
  }
}

namespace {

// The HRU pathogen period rule of HRU j, its lines written by `tab`.
void hru_path_periods(int j, const Table& tab) {
  const int np = constituent_mass_module::constituent_catalog.path_list.num;
  auto& d = pb::hru_path_d;
  if (np <= 0 || !d.allocated() || j < d.lbound(2) || j > d.ubound(2)) return;
  if (!run_needs_module::table_sums_kept(basin_module::basin_print_codes.hru_wb)) return;
  for (auto* s : {&pb::hru_path_m, &pb::hru_path_y, &pb::hru_path_a}) shape_like(d, *s);
  const PeriodClock c = landscape_lines::period_clock();
  LineLead l = object_lead(object_counts_module::object_counts.first_hru, j);
  l.has_constituent = false;
  for (int p = 1; p <= np && p <= d.ubound(1); ++p) {
    run_periods(d(p, j), pb::hru_path_m(p, j), pb::hru_path_y(p, j), pb::hru_path_a(p, j), tab, c, l);
  }
}

}  // namespace

void write_hru_path_outputs(int j) {
  hru_path_periods(j, Table{plat::HRU_PATH_BASE, &basin_module::basin_print_codes.hru_wb, PATHOGEN_LINE});
}

// The same sums and lines on the twin's units, its text values in fixed-point form. It shares
// the HRU's period sums with write_hru_path_outputs, so only one of the two may run for an HRU
// on a day; no table of the run opens its units, and lines go only to units that are open.
void write_path_twin_outputs(int j) {
  hru_path_periods(j, Table{plat::PATH_TWIN_BASE, &basin_module::basin_print_codes.hru_wb, PATHOGEN_TWIN_LINE});
}

void write_channel_pest_outputs(int i) {
  using namespace ch_pesticide_module;
  const int np = pest_count();
  if (np <= 0 || !ch_pest_d.in_bounds(i) || !ch_pest_a.in_bounds(i)) return;
  const PeriodClock c = landscape_lines::period_clock();
  const Table tab = pest_table(plat::CHANNEL_PEST_BASE, OBJECT_LINE);
  LineLead l = object_lead(object_counts_module::object_counts.first_chandeg, i);
  auto& d = ch_pest_d(i).pest;
  for (int p = 1; p <= np && d.in_bounds(p); ++p) {
    l.constituent = pest_name(p);
    run_periods(d(p), ch_pest_m(i).pest(p), ch_pest_y(i).pest(p), ch_pest_a(i).pest(p), tab, c, l);
  }
}

void write_reservoir_pest_outputs(int i) {
  using namespace reservoir_module;
  const int np = pest_count();
  if (np <= 0 || !res_pest_d.in_bounds(i) || !res_pest_a.in_bounds(i)) return;
  const PeriodClock c = landscape_lines::period_clock();
  const Table tab = pest_table(plat::RESERVOIR_PEST_BASE, OBJECT_LINE);
  LineLead l = object_lead(object_counts_module::object_counts.first_res, i);
  auto& d = res_pest_d(i).pest;
  for (int p = 1; p <= np && d.in_bounds(p); ++p) {
    l.constituent = pest_name(p);
    run_periods(d(p), res_pest_m(i).pest(p), res_pest_y(i).pest(p), res_pest_a(i).pest(p), tab, c, l);
  }
}

void write_aquifer_pest_outputs(int i) {
  using namespace aquifer_module;
  const int np = pest_count();
  if (np <= 0 || !aqu_pest_d.in_bounds(i) || !aqu_pest_a.in_bounds(i)) return;
  const PeriodClock c = landscape_lines::period_clock();
  const Table tab = pest_table(plat::AQUIFER_PEST_BASE, OBJECT_LINE);
  LineLead l = object_lead(object_counts_module::object_counts.first_aqu, i);
  auto& d = aqu_pest_d(i);
  for (int p = 1; p <= np && d.in_bounds(p); ++p) {
    l.constituent = pest_name(p);
    run_periods(d(p), aqu_pest_m(i)(p), aqu_pest_y(i)(p), aqu_pest_a(i)(p), tab, c, l);
  }
}

void write_basin_ch_pest_outputs() {
  using namespace ch_pesticide_module;
  const int np = pest_count();
  const int nch = object_counts_module::object_counts.chandeg;
  if (np <= 0 || !bch_pest_d.pest.in_bounds(np) || !bch_pest_a.pest.in_bounds(np)) return;
  // The basin sums feed the basin table alone: with every period of it off they are not formed.
  if (!run_needs_module::table_sums_kept(basin_module::basin_print_codes.pest)) return;
  const PeriodClock c = landscape_lines::period_clock();
  const Table tab = pest_table(plat::BASIN_CH_PEST_BASE, BASIN_LINE);
  LineLead l = basin_lead(object_counts_module::object_counts.first_chandeg);
  for (int p = 1; p <= np; ++p) {
    auto& d = bch_pest_d.pest(p);
    d = {};
    for (int ch = 1; ch <= nch && ch_pest_d.in_bounds(ch); ++ch) {
      if (ch_pest_d(ch).pest.in_bounds(p)) d = pb::chpest_rec_add(d, ch_pest_d(ch).pest(p));
    }
    l.constituent = pest_name(p);
    run_periods(d, bch_pest_m.pest(p), bch_pest_y.pest(p), bch_pest_a.pest(p), tab, c, l);
  }
}

void write_basin_res_pest_outputs() {
  using namespace reservoir_module;
  const int np = pest_count();
  const int nres = object_counts_module::object_counts.res;
  if (np <= 0 || !bres_pest_d.in_bounds(np) || !bres_pest_a.in_bounds(np)) return;
  // The basin sums feed the basin table alone: with every period of it off they are not formed.
  if (!run_needs_module::table_sums_kept(basin_module::basin_print_codes.pest)) return;
  const PeriodClock c = landscape_lines::period_clock();
  const Table tab = pest_table(plat::BASIN_RES_PEST_BASE, BASIN_LINE);
  LineLead l = basin_lead(object_counts_module::object_counts.first_res);
  for (int p = 1; p <= np; ++p) {
    auto& d = bres_pest_d(p);
    d = {};
    for (int r = 1; r <= nres && res_pest_d.in_bounds(r); ++r) {
      if (res_pest_d(r).pest.in_bounds(p)) d = pb::respest_rec_add(d, res_pest_d(r).pest(p));
    }
    l.constituent = pest_name(p);
    run_periods(d, bres_pest_m(p), bres_pest_y(p), bres_pest_a(p), tab, c, l);
  }
}

void write_basin_ls_pest_outputs() {
  const int np = pest_count();
  const auto& hd = pb::hru_pest_d;
  if (np <= 0 || !hd.allocated()) return;
  // The basin's landscape sums feed its table alone: with every period of it off they are
  // neither formed nor summed.
  if (!run_needs_module::table_sums_kept(basin_module::basin_print_codes.pest)) return;
  for (auto* s : {&pb::bls_pest_d, &pb::bls_pest_m, &pb::bls_pest_y, &pb::bls_pest_a}) {
    if (!s->allocated()) s->allocate(1, np);
  }
  const auto& oc = object_counts_module::object_counts;
  // The HRUs and their shares of the basin: the landscape elements that are HRUs, or, in a
  // project without landscape elements, every HRU by its share of the HRUs' area.
  const auto& elems = calibration_module::lsu_elements;
  const int nelem = std::min(calibration_module::lsu_elem_count, elems.allocated() ? elems.ubound() : 0);
  float hru_area = 0.f;
  if (nelem <= 0) {
    for (int j = 1; j <= oc.hru; ++j) {
      if (const auto* o = object_of(oc.first_hru, j)) hru_area += o->area_ha;
    }
  }
  const PeriodClock c = landscape_lines::period_clock();
  const Table tab = pest_table(plat::BASIN_LS_PEST_BASE, BASIN_LINE);
  LineLead l = basin_lead(oc.first_hru);
  for (int p = 1; p <= np && p <= hd.ubound(1); ++p) {
    auto& d = pb::bls_pest_d(p);
    d = {};
    auto add_hru = [&](int j, float f) {
      if (j >= hd.lbound(2) && j <= hd.ubound(2)) d = pb::pestbal_rec_add(d, pb::pestbal_rec_mult(hd(p, j), f));
    };
    if (nelem > 0) {
      for (int k = 1; k <= nelem; ++k) {
        const auto& e = elems(k);
        if (e.obj_type == "hru") add_hru(e.obj_number, e.basin_frac);
      }
    } else if (hru_area > 0.f) {
      for (int j = 1; j <= oc.hru; ++j) {
        if (const auto* o = object_of(oc.first_hru, j)) add_hru(j, o->area_ha / hru_area);
      }
    }
    l.constituent = pest_name(p);
    run_periods(d, pb::bls_pest_m(p), pb::bls_pest_y(p), pb::bls_pest_a(p), tab, c, l);
  }
}

void write_basin_aqu_pest_outputs() {
  using namespace aquifer_module;
  const int np = pest_count();
  const int naqu = object_counts_module::object_counts.aqu;
  if (np <= 0 || !basin_aqu_pest_d.in_bounds(np) || !basin_aqu_pest_a.in_bounds(np)) return;
  // The basin sums feed the basin table alone: with every period of it off they are not formed.
  if (!run_needs_module::table_sums_kept(basin_module::basin_print_codes.pest)) return;
  const PeriodClock c = landscape_lines::period_clock();
  const Table tab = pest_table(plat::BASIN_AQU_PEST_BASE, BASIN_LINE);
  LineLead l = basin_lead(object_counts_module::object_counts.first_aqu);
  for (int p = 1; p <= np; ++p) {
    auto& d = basin_aqu_pest_d(p);
    d = {};
    for (int a = 1; a <= naqu && aqu_pest_d.in_bounds(a); ++a) {
      if (aqu_pest_d(a).in_bounds(p)) d = pb::aqupest_rec_sum(d, aqu_pest_d(a)(p));
    }
    l.constituent = pest_name(p);
    run_periods(d, basin_aqu_pest_m(p), basin_aqu_pest_y(p), basin_aqu_pest_a(p), tab, c, l);
  }
}
