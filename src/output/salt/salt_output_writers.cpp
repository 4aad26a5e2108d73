// Writers of the salt-ion output tables. Each per-object writer adds the object's day record
// into its month, the month into the year at the month's end and the year into the whole-run
// sum at the year's end, and writes the lines that are due. States (stored masses,
// concentrations, volumes) become means over the days summed into the period; fluxes stay sums,
// and the average-annual fluxes are divided by the years summed. The run's last day closes its
// month, so every day summed reaches the year and the whole run. The basin writer also clears
// the day's salt terms of every object once all writers have read them.
#include "output/salt/salt_output_writers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/recall_cs_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/salt/salt_output_files.h"
#include "output/salt/salt_output_module.h"
#include "platform/format.h"
#include "platform/units.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

using landscape_lines::PeriodClock;
using salt_files::Family;

namespace {

namespace som = salt_output_module;
using basin_module::PRINT_PERIOD_SWITCHES;
using basin_module::print_on;

int salt_count() { return constituent_mass_module::constituent_catalog.salt_list.num; }

// ---- Field layouts of the per-ion records ----
// Each layout gives a record's fields by position, which of them are states, the order in
// which the per-ion groups are written and the field kept for the whole object in the first
// entry (written last; -1 none).

struct HruLayout {
  using E = hru_cs_module::HRU_SALT_BALANCE;
  static constexpr int nf = 20;
  static constexpr std::array<float E::*, nf> m = {&E::soil, &E::dssl, &E::surq, &E::latq, &E::urbq, &E::wetq,
                                                    &E::tile, &E::perc, &E::gwup, &E::wtsp, &E::irsw, &E::irgw,
                                                    &E::irwo, &E::rain, &E::dryd, &E::road, &E::fert, &E::amnd,
                                                    &E::uptk, &E::conc};
  static float& f(E& e, int k) { return e.*m[static_cast<std::size_t>(k)]; }
  static bool state(int k) { return k == 0 || k == 19; }
  // The average-annual dissolution stays the total over the printed days.
  static bool run_undivided(int k) { return k == 1; }
  static constexpr std::array<int, 19> order = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  static constexpr int whole = 1;
};

struct AquLayout {
  using E = aquifer_module::AQU_SALT_BALANCE;
  static constexpr int nf = 8;
  static constexpr std::array<float E::*, nf> m = {&E::dssl, &E::rchg, &E::seep, &E::gw,
                                                    &E::irr,  &E::div,  &E::mass, &E::conc};
  static float& f(E& e, int k) { return e.*m[static_cast<std::size_t>(k)]; }
  static bool state(int k) { return k >= 6; }
  static bool run_undivided(int) { return false; }
  static constexpr std::array<int, 7> order = {3, 1, 2, 4, 5, 6, 7};
  static constexpr int whole = 0;
};

struct ChaLayout {
  using E = vk_channel_module::CH_SALT_RECORD;
  static constexpr int nf = 8;
  static float& f(E& e, int k) { return e.val[k]; }
  static bool state(int k) { return k >= 6; }
  static bool run_undivided(int) { return false; }
  static constexpr std::array<int, 8> order = {0, 1, 2, 3, 4, 5, 6, 7};
  static constexpr int whole = -1;
};

struct ResLayout {
  using E = reservoir_module::RES_SALT_BALANCE;
  static constexpr int nf = 9;
  static constexpr std::array<float E::*, nf> m = {&E::in,  &E::out,  &E::seep, &E::fert,  &E::irr,
                                                    &E::div, &E::mass, &E::conc, &E::vol_m3};
  static float& f(E& e, int k) { return e.*m[static_cast<std::size_t>(k)]; }
  static bool state(int k) { return k >= 6; }
  static bool run_undivided(int) { return false; }
  static constexpr std::array<int, 8> order = {0, 1, 2, 3, 4, 5, 6, 7};
  static constexpr int whole = 8;
};

template <class T, class L>
float get(const L& r, int i, int k) {
  return T::f(const_cast<typename T::E&>(r(i)), k);
}

// Field k of every ion, k fixed by the caller: each field is then one place in the record.
template <class T, class L, int... K>
void add_fields_into(L& to, const L& from, int n, std::integer_sequence<int, K...>) {
  for (int i = 1; i <= n; ++i) {
    auto& a = to(i);
    auto& b = const_cast<typename T::E&>(from(i));
    ((T::f(a, K) += T::f(b, K)), ...);
  }
}

template <class T, class L>
void add_into(L& to, const L& from, int n) {
  add_fields_into<T>(to, from, n, std::make_integer_sequence<int, T::nf>{});
}

template <class T, class L>
void divide_states(L& r, int n, float days) {
  for (int i = 1; i <= n; ++i)
    for (int k = 0; k < T::nf; ++k)
      if (T::state(k)) T::f(r(i), k) /= days;
}

template <class T, class L>
void divide_run(L& r, int n, float years, float days) {
  for (int i = 1; i <= n; ++i)
    for (int k = 0; k < T::nf; ++k) {
      if (T::run_undivided(k)) continue;
      T::f(r(i), k) /= T::state(k) ? days : years;
    }
}

template <class T, class L>
void zero(L& r, int n) {
  for (int i = 1; i <= n; ++i) r(i) = typename T::E{};
}

// ---- Lines ----

const plat::Format& csv_format() { return plat::format(landscape_lines::csv_format); }

// One line to the period's text unit and, with csv on, to its twin; units not open get nothing.
template <class Values>
void object_lines(Family fam, int period, const plat::Format& text, bool csv, int number, long long gis,
                  const Values& values) {
  const auto date = landscape_lines::today();
  auto one = [&](int unit, const plat::Format& f) {
    if (!plat::unit_is_open(unit)) return;
    plat::FmtWriter w(unit, f);
    w << date[0] << date[1] << date[2] << date[3] << number << gis;
    values(w);
  };
  one(salt_files::txt_unit(fam, period), text);
  if (csv) one(salt_files::csv_unit(fam, period), csv_format());
}

// The values of a line: field by field in the layout's order, every ion of a field together.
template <class T, class L, std::size_t... O>
void record_values(plat::FmtWriter& w, const L& r, int n, std::index_sequence<O...>) {
  auto field = [&](auto k) {
    for (int i = 1; i <= n; ++i) w << get<T>(r, i, k());
  };
  (field([] { return T::order[O]; }), ...);
}

template <class T, class L>
void record_lines(Family fam, int period, const plat::Format& text, bool csv, int number, long long gis, const L& r,
                  int n) {
  object_lines(fam, period, text, csv, number, gis, [&](plat::FmtWriter& w) {
    record_values<T>(w, r, n, std::make_index_sequence<T::order.size()>{});
    if (T::whole >= 0) w << get<T>(r, 1, T::whole);
  });
}

// The first day of the run's printed years: every run of the time loop (a calibration re-run
// among them) starts its sums afresh there.
bool first_printed_day() {
  const auto& t = time_module::sim_time;
  return t.yr_count == basin_module::basin_print_codes.warmup_years + 1 && t.jday == t.day_start;
}

// The period steps of one object of a per-ion family: d is the day record, m, y and a the
// month, year and whole-run sums.
template <class T, class L>
void object_periods(Family fam, const PRINT_PERIOD_SWITCHES& row, const plat::Format& text, int number,
                    long long gis, const L& d, L& m, L& y, L& a, int n) {
  // The sums feed the family's table alone: with every period of it off, none is formed.
  if (!run_needs_module::table_sums_kept(row)) return;
  const PeriodClock c = landscape_lines::period_clock();
  if (first_printed_day()) {
    zero<T>(m, n);
    zero<T>(y, n);
    zero<T>(a, n);
  }
  add_into<T>(m, d, n);
  if (print_on(row.d)) record_lines<T>(fam, 0, text, c.csv, number, gis, d, n);
  if (c.month_end) {
    add_into<T>(y, m, n);
    divide_states<T>(m, n, c.month_days);
    if (print_on(row.m)) record_lines<T>(fam, 1, text, c.csv, number, gis, m, n);
    zero<T>(m, n);
  }
  if (c.year_end) {
    add_into<T>(a, y, n);
    divide_states<T>(y, n, c.year_days);
    if (print_on(row.y)) record_lines<T>(fam, 2, text, c.csv, number, gis, y, n);
    zero<T>(y, n);
  }
  if (c.run_end && print_on(row.a)) {
    divide_run<T>(a, n, c.printed_years, c.printed_days);
    record_lines<T>(fam, 3, text, c.csv, number, gis, a, n);
  }
}

long long gis_of(int first, int number) {
  const int ob = first + number - 1;
  const auto& so = objects_module::spatial_object;
  return so.in_bounds(ob) ? so(ob).gis_id : 0;
}

// Entries 1..n of an allocated per-ion list, n the salt-ion count (fewer when the list is short).
template <class L>
int ions_in(const L& l) {
  const int n = salt_count();
  return l.size() < n ? static_cast<int>(l.size()) : n;
}

template <class E>
void allocate_sums(plat::Array1<plat::Array1<E>>& a, int nhru, int n) {
  a.allocate(1, nhru);
  for (auto& r : a) r.allocate(1, n);
}

// The HRU and wetland month, year and whole-run sums, created at the first call.
void ensure_hru_sums() {
  const int nhru = object_counts_module::object_counts.hru;
  if (som::hru_salt_m.allocated() && som::hru_salt_m.ubound() == nhru) return;
  const int n = salt_count();
  for (auto* a : {&som::hru_salt_m, &som::hru_salt_y, &som::hru_salt_a}) allocate_sums(*a, nhru, n);
  for (auto* a : {&som::wet_salt_m, &som::wet_salt_y, &som::wet_salt_a}) allocate_sums(*a, nhru, n);
}

const plat::Format& text_format(std::string_view f) { return plat::format(f); }

}  // namespace

void write_hru_salt_outputs(int j) {
  const auto& d = hru_cs_module::hru_salt_bal;
  // A table with every period off keeps no sums: none are allocated or added per HRU.
  if (!d.in_bounds(j) || !run_needs_module::table_sums_kept(basin_module::basin_print_codes.hru_salt)) return;
  ensure_hru_sums();
  const int n = ions_in(d(j));
  if (n < 1 || !som::hru_salt_m.in_bounds(j)) return;
  const auto& oc = object_counts_module::object_counts;
  object_periods<HruLayout>(salt_files::hru, basin_module::basin_print_codes.hru_salt,
                            text_format("(4i6,2i8,*(e15.4))"), j, gis_of(oc.first_hru, j), d(j), som::hru_salt_m(j),
                            som::hru_salt_y(j), som::hru_salt_a(j), n);
}

void write_wetland_salt_outputs(int j) {
  const auto& d = hru_cs_module::wet_salt_d;
  // Like the HRU table: with every period off, no wetland sums are formed.
  if (!d.in_bounds(j) || !run_needs_module::table_sums_kept(basin_module::basin_print_codes.wetland_salt)) return;
  ensure_hru_sums();
  const int n = ions_in(d(j));
  if (n < 1 || !som::wet_salt_m.in_bounds(j)) return;
  const auto& oc = object_counts_module::object_counts;
  object_periods<ResLayout>(salt_files::wetland, basin_module::basin_print_codes.wetland_salt,
                            text_format("(4i6,2i8,*(e15.4))"), j, gis_of(oc.first_hru, j), d(j), som::wet_salt_m(j),
                            som::wet_salt_y(j), som::wet_salt_a(j), n);
}

void write_aquifer_salt_outputs(int i) {
  namespace am = aquifer_module;
  if (!am::aqu_salt_d.in_bounds(i) || !am::aqu_salt_a.in_bounds(i)) return;
  const int n = ions_in(am::aqu_salt_d(i));
  if (n < 1) return;
  const auto& oc = object_counts_module::object_counts;
  object_periods<AquLayout>(salt_files::aquifer, basin_module::basin_print_codes.aquifer_salt,
                            text_format("(4i6,2i8,*(e18.7))"), i, gis_of(oc.first_aqu, i), am::aqu_salt_d(i),
                            am::aqu_salt_m(i), am::aqu_salt_y(i), am::aqu_salt_a(i), n);
}

void write_channel_salt_outputs(int i) {
  namespace vk = vk_channel_module;
  if (!vk::ch_salt_d.in_bounds(i) || !vk::ch_salt_a.in_bounds(i)) return;
  const int n = ions_in(vk::ch_salt_d(i));
  if (n < 1) return;
  const auto& oc = object_counts_module::object_counts;
  object_periods<ChaLayout>(salt_files::channel, basin_module::basin_print_codes.channel_salt,
                            text_format("(4i6,2i8,*(e18.7))"), i, gis_of(oc.first_chandeg, i), vk::ch_salt_d(i),
                            vk::ch_salt_m(i), vk::ch_salt_y(i), vk::ch_salt_a(i), n);
}

void write_reservoir_salt_outputs(int i) {
  namespace rm = reservoir_module;
  if (!rm::res_salt_d.in_bounds(i) || !rm::res_salt_a.in_bounds(i)) return;
  const int n = ions_in(rm::res_salt_d(i));
  if (n < 1) return;
  const auto& oc = object_counts_module::object_counts;
  object_periods<ResLayout>(salt_files::reservoir, basin_module::basin_print_codes.reservoir_salt,
                            text_format("(4i6,2i8,*(e15.7))"), i, gis_of(oc.first_res, i), rm::res_salt_d(i),
                            rm::res_salt_m(i), rm::res_salt_y(i), rm::res_salt_a(i), n);
}

// ---- Routing units ----
// The record has two parts: the outflow masses of the unit's HRUs by hydrograph kind ("tot",
// "rhg", "sur", "lat", "til") and the balance terms wtsp .. uptk (positions 10 .. 19) of every
// ion with the dissolution total (position 2 of the first ion). Every value is a flux in kg.

namespace {

constexpr int RU_KINDS = 5;
constexpr int RU_FIRST_BAL = 10, RU_LAST_BAL = 19, RU_DSSL = 2;

struct RuRecord {
  objects_module::OBJECT_CONSTITUENTS* out;
  plat::Array2<float>* bal;
};

template <class F>
void ru_each(RuRecord r, int n, F&& f) {
  for (int k = 1; k <= RU_KINDS; ++k)
    for (int i = 1; i <= n; ++i) f(r.out->hd_cs(k).salt(i));
  for (int p = RU_FIRST_BAL; p <= RU_LAST_BAL; ++p)
    for (int i = 1; i <= n; ++i) f((*r.bal)(p, i));
  f((*r.bal)(RU_DSSL, 1));
}

void ru_add(RuRecord to, RuRecord from, int n) {
  for (int k = 1; k <= RU_KINDS; ++k)
    for (int i = 1; i <= n; ++i) to.out->hd_cs(k).salt(i) += from.out->hd_cs(k).salt(i);
  for (int p = RU_FIRST_BAL; p <= RU_LAST_BAL; ++p)
    for (int i = 1; i <= n; ++i) (*to.bal)(p, i) += (*from.bal)(p, i);
  (*to.bal)(RU_DSSL, 1) += (*from.bal)(RU_DSSL, 1);
}

void ru_lines(int period, bool csv, int number, long long gis, RuRecord r, int n) {
  object_lines(salt_files::rout_unit, period, text_format("(4i6,2i8,*(e15.4))"), csv, number, gis,
               [&](plat::FmtWriter& w) { ru_each(r, n, [&](float& v) { w << v; }); });
}

}  // namespace

void write_ru_salt_outputs(int iu) {
  namespace rm = ru_module;
  const auto& row = basin_module::basin_print_codes.rout_unit_salt;
  // Without a table or a balance check reading them the unit's records are never added to (the
  // unit forms them only for those readers): its sums stay as they are and nothing is written.
  if (!run_needs_module::run_needs.ru_salt_records) return;
  if (!rm::ru_hru_salt_d.in_bounds(iu) || !rm::ru_salt_bal_a.in_bounds(iu)) return;
  const int n = std::min(salt_count(), rm::ru_salt_bal_d(iu).ubound(2));
  if (n < 1) return;
  const PeriodClock c = landscape_lines::period_clock();
  const long long gis = gis_of(object_counts_module::object_counts.first_ru, iu);
  RuRecord d{&rm::ru_hru_salt_d(iu), &rm::ru_salt_bal_d(iu)};
  RuRecord m{&rm::ru_hru_salt_m(iu), &rm::ru_salt_bal_m(iu)};
  RuRecord y{&rm::ru_hru_salt_y(iu), &rm::ru_salt_bal_y(iu)};
  RuRecord a{&rm::ru_hru_salt_a(iu), &rm::ru_salt_bal_a(iu)};
  auto clear = [n](RuRecord r) { ru_each(r, n, [](float& v) { v = 0.0f; }); };
  if (first_printed_day()) {
    clear(m);
    clear(y);
    clear(a);
  }
  ru_add(m, d, n);
  if (print_on(row.d)) ru_lines(0, c.csv, iu, gis, d, n);
  clear(d);  // the day record holds one day
  if (c.month_end) {
    ru_add(y, m, n);
    if (print_on(row.m)) ru_lines(1, c.csv, iu, gis, m, n);
    clear(m);
  }
  if (c.year_end) {
    ru_add(a, y, n);
    if (print_on(row.y)) ru_lines(2, c.csv, iu, gis, y, n);
    clear(y);
  }
  if (c.run_end && print_on(row.a)) {
    ru_each(a, n, [&](float& v) { v /= c.printed_years; });
    ru_lines(3, c.csv, iu, gis, a, n);
  }
}

// ---- Basin ----

namespace {

using som::BASIN_SALT_BALANCE;

float* fields(BASIN_SALT_BALANCE& b) { return &b.lat_kg; }
static_assert(sizeof(BASIN_SALT_BALANCE) == som::BASIN_SALT_FIELDS * sizeof(float));

template <class A>
float ion_sum(const A& a, int n) {
  float s = 0.0f;
  const int last = a.allocated() && a.ubound() < n ? a.ubound() : n;
  if (!a.allocated()) return 0.0f;
  for (int i = 1; i <= last; ++i) s += a(i);
  return s;
}

float mineral_fraction(const plat::Array1<float>& minerals) {
  if (!minerals.allocated()) return 0.0f;
  float s = 0.0f;
  for (const float v : minerals) s += v / 100.0f;
  return s;
}

void add_hru_terms(BASIN_SALT_BALANCE& out, int n) {
  // The sums run in a local record, which no HRU record can share memory with, in the same
  // order as in the basin record itself.
  BASIN_SALT_BALANCE b = out;
  const auto& bal = hru_cs_module::hru_salt_bal;
  const auto& h = hru_module::hru;
  const int nhru = object_counts_module::object_counts.hru;
  for (int j = 1; j <= nhru; ++j) {
    if (!bal.in_bounds(j) || !h.in_bounds(j)) continue;
    const float area = h(j).area_ha;
    const auto& e = bal(j);
    const int last = e.ubound() < n ? e.ubound() : n;
    for (int i = 1; i <= last; ++i) {
      const auto& x = e(i);
      b.lat_kg += x.latq * area;
      b.sur_kg += x.surq * area;
      b.urb_kg += x.urbq * area;
      b.wet_kg += x.wetq * area;
      b.tile_kg += x.tile * area;
      b.perc_kg += x.perc * area;
      b.gwup_kg += x.gwup * area;
      b.wtsp_kg += x.wtsp * area;
      b.irsw_kg += x.irsw * area;
      b.irgw_kg += x.irgw * area;
      b.irwo_kg += x.irwo * area;
      b.rain_kg += x.rain * area;
      b.dryd_kg += x.dryd * area;
      b.road_kg += x.road * area;
      b.fert_kg += x.fert * area;
      b.amnd_kg += x.amnd * area;
      b.uptk_kg += x.uptk * area;
    }
    if (last >= 1) b.dssl_kg += e(1).dssl * area;
  }
  // Applied and taken-up masses below a milligram are reported as none.
  for (float* v : {&b.road_kg, &b.fert_kg, &b.amnd_kg, &b.uptk_kg})
    if (*v < 1.0e-6f) *v = 0.0f;
  out = b;
}

void add_soil_stores(BASIN_SALT_BALANCE& b, int n) {
  const auto& layers = hru_cs_module::hru_soil_cs;
  const auto& h = hru_module::hru;
  const auto& soil = soil_module::soil;
  const int nhru = object_counts_module::object_counts.hru;
  for (int j = 1; j <= nhru; ++j) {
    if (!layers.in_bounds(j) || !h.in_bounds(j) || !layers(j).allocated()) continue;
    const float area = h(j).area_ha;
    const int nly = soil.in_bounds(j) ? std::min(soil(j).nly, layers(j).ubound()) : 0;
    for (int l = 1; l <= nly; ++l) {
      const auto& ly = layers(j)(l);
      b.soilds_kg += ion_sum(ly.salt, n) * area;
      const auto& ph = soil(j).phys(l);
      b.soilmn_kg += mineral_fraction(ly.salt_min) * (ph.thick / 1000.0f) * (area * 10000.0f) * (ph.bd * 1000.0f);
    }
  }
}

void add_recall_loads(BASIN_SALT_BALANCE& b, int n) {
  namespace rc = recall_cs_module;
  const int nrec = object_counts_module::object_counts.recall;
  for (int r = 1; r <= nrec; ++r) {
    // Recall objects that "salt_recall.rec" does not list carry no salt loads.
    if (rc::recall_salt_ps_day.in_bounds(r)) b.ptso_kg += ion_sum(rc::recall_salt_ps_day(r).salt, n);
    if (rc::recall_salt_in_day.in_bounds(r)) b.ptout_kg += ion_sum(rc::recall_salt_in_day(r).salt, n);
  }
}

bool gwflow_salt_terms() {
  const auto& gc = gwflow_module::gw_control;
  return basin_module::basin_codes.gwflow_on == 1 && gc.solute_flag == 1 && gc.ncell > 0 &&
         gwflow_module::sol_terms_day.allocated() && gwflow_module::gw_solute.allocated();
}

void add_groundwater(BASIN_SALT_BALANCE& b, int n) {
  namespace am = aquifer_module;
  const auto& oc = object_counts_module::object_counts;
  const bool gwflow = basin_module::basin_codes.gwflow_on == 1;
  for (int j = 1; j <= oc.aqu; ++j) {
    if (am::aqu_salt_d.in_bounds(j)) {
      const auto& e = am::aqu_salt_d(j);
      const int last = e.size() < n ? e.size() : n;
      for (int i = 1; i <= last; ++i) {
        b.seep_kg += e(i).seep;
        if (!gwflow) {
          b.gw_kg += e(i).gw;
          b.rchg_kg += e(i).rchg;
        }
      }
      if (!gwflow && last >= 1) b.dsaq_kg += e(1).dssl;
    }
    if (am::cs_aqu.in_bounds(j)) {
      if (!gwflow) b.aquds_kg += ion_sum(am::cs_aqu(j).salt, n);
      const int ob = oc.first_aqu + j - 1;
      const float area = objects_module::spatial_object.in_bounds(ob) ? objects_module::spatial_object(ob).area_ha : 0.0f;
      b.aqumn_kg += mineral_fraction(am::cs_aqu(j).salt_min) * area * 150000.0f * 2.0f * 1000.0f;
    }
  }
  if (!gwflow || !gwflow_salt_terms()) return;
  namespace gm = gwflow_module;
  const int ncell = gm::gw_control.ncell;
  for (int i = 1; i <= n; ++i) {
    const int s = i + 2;
    if (s > gm::sol_terms_day.ubound(1) || s > gm::gw_solute.ubound(1)) break;
    for (int c = 1; c <= ncell && c <= gm::sol_terms_day.ubound(2); ++c) {
      const auto& t = gm::sol_terms_day(s, c);
      b.gw_kg -= (t(1) + t(2) + t(4)) / 1000.0f;
      b.rchg_kg += t(0) / 1000.0f;
      b.dsaq_kg += t(16) / 1000.0f;
      b.tile_kg -= t(7) / 1000.0f;
      if (gm::gw_cell.in_bounds(c) && gm::gw_cell(c).status > 0 && c <= gm::gw_solute.ubound(2))
        b.aquds_kg += gm::gw_solute(s, c).mass / 1000.0f;
    }
  }
}

// HRU j's salt day terms (its balance and its wetland's) start the next day from zero.
void clear_hru_terms(int j, int n) {
  auto& hb = hru_cs_module::hru_salt_bal;
  auto& wb = hru_cs_module::wet_salt_d;
  if (hb.in_bounds(j)) {
    // Every term but the mean concentration starts from zero; the dissolution is the first
    // ion's alone, the other ions' entries keep what they hold there.
    auto& e = hb(j);
    const int last = std::min(e.ubound(), n);
    for (int i = 1; i <= last; ++i) {
      auto& b = e(i);
      const float conc = b.conc;
      const float dssl = i > 1 ? b.dssl : 0.0f;
      b = hru_cs_module::HRU_SALT_BALANCE{};
      b.conc = conc;
      b.dssl = dssl;
    }
  }
  if (wb.in_bounds(j))
    for (auto& r : wb(j)) r.in = r.out = r.seep = r.fert = r.irr = r.div = 0.0f;
}

// The day's salt flux terms of every object start the next day from zero; the HRUs' only when
// some table or check reads them (the record of needs): otherwise they are left as the day's
// steps left them, and no reader sees them on any day of the run.
void clear_day_terms(int n) {
  const auto& oc = object_counts_module::object_counts;
  if (run_needs_module::run_needs.hru_salt_day_terms)
    for (int j = 1; j <= oc.hru; ++j) clear_hru_terms(j, n);
  namespace am = aquifer_module;
  for (int j = 1; j <= oc.aqu; ++j) {
    if (!am::aqu_salt_d.in_bounds(j)) continue;
    auto& e = am::aqu_salt_d(j);
    for (int i = 1; i <= e.size(); ++i) {
      e(i).rchg = e(i).seep = e(i).gw = e(i).irr = e(i).div = 0.0f;
      if (i == 1) e(i).dssl = 0.0f;
    }
  }
  namespace rc = recall_cs_module;
  for (int r = 1; r <= oc.recall; ++r) {
    for (auto* a : {&rc::recall_salt_ps_day, &rc::recall_salt_in_day})
      if (a->in_bounds(r))
        for (float& v : (*a)(r).salt) v = 0.0f;
  }
  auto& rs = reservoir_module::res_salt_d;
  for (int j = 1; j <= oc.res; ++j)
    if (rs.in_bounds(j))
      for (auto& r : rs(j)) r.in = r.out = r.seep = r.fert = r.irr = r.div = 0.0f;
  auto& cs = vk_channel_module::ch_salt_d;
  for (int c = 1; c <= oc.chandeg; ++c)
    if (cs.in_bounds(c))
      for (auto& r : cs(c)) r.val[1] = r.val[4] = r.val[5] = 0.0f;  // gw, irr, div
  if (gwflow_salt_terms()) {
    namespace gm = gwflow_module;
    for (int i = 1; i <= n && i + 2 <= gm::sol_terms_day.ubound(1); ++i)
      for (int c = 1; c <= gm::gw_control.ncell && c <= gm::sol_terms_day.ubound(2); ++c) {
        auto& t = gm::sol_terms_day(i + 2, c);
        t(0) = t(14) = t(15) = t(16) = 0.0f;
      }
  }
  namespace rm = ru_module;
  for (int u = 1; u <= oc.ru; ++u) {
    if (!rm::ru_hru_salt_d.in_bounds(u) || !rm::ru_salt_bal_d.in_bounds(u)) continue;
    for (auto& m : rm::ru_hru_salt_d(u).hd_cs)
      for (float& v : m.salt) v = 0.0f;
    rm::ru_salt_bal_d(u).fill(0.0f);
  }
}

void basin_line(int period, BASIN_SALT_BALANCE& b) {
  const int unit = salt_files::txt_unit(salt_files::basin, period);
  if (!plat::unit_is_open(unit)) return;
  const auto& t = time_module::sim_time;
  plat::FmtWriter w(unit, text_format("(3i8,28e16.8)"));
  w << t.yr << t.mon << t.jday;
  w.items(fields(b), som::BASIN_SALT_FIELDS);
}

void basin_add(BASIN_SALT_BALANCE& to, BASIN_SALT_BALANCE& from) {
  for (int k = 0; k < som::BASIN_SALT_FIELDS; ++k) fields(to)[k] += fields(from)[k];
}

void basin_divide(BASIN_SALT_BALANCE& b, float flux_divisor, float state_divisor) {
  for (int k = 0; k < som::BASIN_SALT_FIELDS; ++k)
    fields(b)[k] /= k < som::BASIN_SALT_FLUXES ? flux_divisor : state_divisor;
}

}  // namespace

void write_basin_salt_outputs() {
  const int n = salt_count();
  // The basin sums feed only the basin table and the balance checks: without either, the day
  // ends with the clearing of the day terms alone.
  if (!run_needs_module::run_needs.basin_salt_sums) {
    clear_day_terms(n);
    return;
  }
  auto& d = som::bsn_salt_d;
  d = {};
  add_hru_terms(d, n);
  add_soil_stores(d, n);
  add_recall_loads(d, n);
  add_groundwater(d, n);

  const PeriodClock c = landscape_lines::period_clock();
  const auto& t = time_module::sim_time;
  // Every run of the time loop starts the basin sums afresh.
  if (t.yr_count == 1 && t.jday == t.day_start) som::bsn_salt_m = som::bsn_salt_y = som::bsn_salt_a = {};
  basin_line(0, d);
  basin_add(som::bsn_salt_m, d);
  basin_add(som::bsn_salt_y, d);
  // The whole-run sums hold the printed years only, like their divisors.
  const bool printed = t.yr_count > basin_module::basin_print_codes.warmup_years;
  if (printed) basin_add(som::bsn_salt_a, d);
  if (c.month_end) {
    basin_divide(som::bsn_salt_m, 1.0f, c.month_days);
    basin_line(1, som::bsn_salt_m);
    som::bsn_salt_m = {};
  }
  if (c.year_end) {
    basin_divide(som::bsn_salt_y, 1.0f, c.year_days);
    basin_line(2, som::bsn_salt_y);
    som::bsn_salt_y = {};
  }
  if (c.run_end) {
    basin_divide(som::bsn_salt_a, c.printed_years, c.printed_days);
    basin_line(3, som::bsn_salt_a);
  }
  clear_day_terms(n);
}
