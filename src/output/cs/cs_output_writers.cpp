// Writers of the other-constituent (cs) tables of HRUs, HRU wetlands, aquifers, channels,
// reservoirs and routing units, and of the daily stream-observation table. Each writer adds
// its object's day records into the period sums and writes the lines that are due.
#include "output/cs/cs_output_writers.h"

#include <algorithm>
#include <vector>

#include "constituents/hru_cs_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "output/cs/cs_output_lines.h"
#include "output/cs/cs_output_module.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

using cs_lines::Layout;
namespace com = cs_output_module;

constexpr std::string_view kText15 = "(4i6,2i8,*(e15.4))";
constexpr std::string_view kText18 = "(4i6,2i8,*(e18.7))";

long long gis_of(int object_number) {
  const auto& so = objects_module::spatial_object;
  return so.in_bounds(object_number) ? so(object_number).gis_id : 0;
}

std::vector<int> all_fields(int n) {
  std::vector<int> v;
  for (int f = 0; f < n; ++f) v.push_back(f);
  return v;
}
std::vector<bool> mask(int n, std::initializer_list<int> on) {
  std::vector<bool> m(static_cast<std::size_t>(n), false);
  for (int f : on) m[static_cast<std::size_t>(f)] = true;
  return m;
}

// HRU_CS_BALANCE: 21 fields, states sl, conc and srbd.
Layout hru_layout() {
  Layout L;
  L.base = plat::CS_HRU_BASE;
  L.row = &basin_module::basin_print_codes.hru_cs;
  L.text_format = kText15;
  L.written = all_fields(21);
  L.used = std::vector<bool>(21, true);
  L.state = mask(21, {0, 19, 20});
  cs_lines::form_parts(L);
  return L;
}

// AQU_CS_BALANCE: gw rchg seep irr div sorb rctn, states mass conc srbd.
Layout aquifer_layout() {
  Layout L;
  L.base = plat::CS_AQUIFER_BASE;
  L.row = &basin_module::basin_print_codes.aquifer_cs;
  L.text_format = kText18;
  L.written = all_fields(10);
  L.used = std::vector<bool>(10, true);
  L.state = mask(10, {7, 8, 9});
  cs_lines::form_parts(L);
  return L;
}

// The channel record: in gw out seep irr div, states mass conc.
Layout channel_layout() {
  Layout L;
  L.base = plat::CS_CHANNEL_BASE;
  L.row = &basin_module::basin_print_codes.channel_cs;
  L.text_format = kText18;
  L.written = all_fields(8);
  L.used = std::vector<bool>(8, true);
  L.state = mask(8, {6, 7});
  cs_lines::form_parts(L);
  return L;
}

// RES_CS_BALANCE: in out seep setl rctn prod fert irrg div, states mass conc and the water
// body's one volume, kept in constituent 1. Wetlands have no diversion.
Layout water_body_layout(bool wetland) {
  Layout L;
  L.base = wetland ? plat::CS_WETLAND_BASE : plat::CS_RESERVOIR_BASE;
  L.row = &basin_module::basin_print_codes.reservoir_cs;
  L.text_format = kText15;
  L.written = wetland ? std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10} : all_fields(11);
  L.used = std::vector<bool>(12, true);
  if (wetland) L.used[8] = false;
  L.state = mask(12, {9, 10, 11});
  L.single = 11;
  cs_lines::form_parts(L);
  return L;
}

template <class R>
void ensure_sums(plat::Array1<plat::Array1<R>>& a, int objects, int n, int i) {
  if (!a.allocated() || a.ubound() < objects) a.allocate(1, std::max(objects, i));
  if (a(i).ubound() != n) a(i).allocate(1, n);
}

}  // namespace

void write_hru_cs_outputs(int j) {
  const int n = cs_lines::cs_count();
  const auto& day = hru_cs_module::hru_cs_bal;
  if (n < 1 || !day.in_bounds(j) || day(j).ubound() < n) return;
  // A table with every period off keeps no sums: none are allocated or added per HRU.
  const auto& row = basin_module::basin_print_codes.hru_cs;
  if (!run_needs_module::table_sums_kept(row)) return;
  const int nhru = object_counts_module::object_counts.hru;
  for (auto* a : {&com::hru_cs_m, &com::hru_cs_y, &com::hru_cs_a}) ensure_sums(*a, nhru, n, j);
  static const Layout L = hru_layout();
  const int ob = object_counts_module::object_counts.first_hru + j - 1;
  cs_lines::object_periods(L, day(j), com::hru_cs_m(j), com::hru_cs_y(j), com::hru_cs_a(j), n, j, gis_of(ob));
}

void write_wetland_cs_outputs(int j) {
  const int n = cs_lines::cs_count();
  const auto& day = hru_cs_module::wet_cs_d;
  if (n < 1 || !day.in_bounds(j) || day(j).ubound() < n) return;
  // Wetlands print in the reservoir table's periods; with all of them off no sums are kept.
  const auto& row = basin_module::basin_print_codes.reservoir_cs;
  if (!run_needs_module::table_sums_kept(row)) return;
  const int nhru = object_counts_module::object_counts.hru;
  for (auto* a : {&com::wet_cs_m, &com::wet_cs_y, &com::wet_cs_a}) ensure_sums(*a, nhru, n, j);
  static const Layout L = water_body_layout(true);
  const int ob = object_counts_module::object_counts.first_hru + j - 1;
  cs_lines::object_periods(L, day(j), com::wet_cs_m(j), com::wet_cs_y(j), com::wet_cs_a(j), n, j, gis_of(ob));
}

void write_aquifer_cs_outputs(int i) {
  using namespace aquifer_module;
  const int n = cs_lines::cs_count();
  if (n < 1 || !aqu_cs_d.in_bounds(i) || !aqu_cs_a.in_bounds(i) || aqu_cs_d(i).size() < n) return;
  static const Layout L = aquifer_layout();
  const int ob = object_counts_module::object_counts.first_aqu + i - 1;
  cs_lines::object_periods(L, aqu_cs_d(i), aqu_cs_m(i), aqu_cs_y(i), aqu_cs_a(i), n, i, gis_of(ob));
}

void write_channel_cs_outputs(int i) {
  using namespace vk_channel_module;
  const int n = cs_lines::cs_count();
  if (n < 1 || !ch_cs_d.in_bounds(i) || !ch_cs_a.in_bounds(i) || ch_cs_d(i).ubound() < n) return;
  static const Layout L = channel_layout();
  const int ob = object_counts_module::object_counts.first_chandeg + i - 1;
  cs_lines::object_periods(L, ch_cs_d(i), ch_cs_m(i), ch_cs_y(i), ch_cs_a(i), n, i, gis_of(ob));
}

void write_reservoir_cs_outputs(int i) {
  using namespace reservoir_module;
  const int n = cs_lines::cs_count();
  if (n < 1 || !res_cs_d.in_bounds(i) || !res_cs_a.in_bounds(i) || res_cs_d(i).ubound() < n) return;
  static const Layout L = water_body_layout(false);
  const int ob = object_counts_module::object_counts.first_res + i - 1;
  cs_lines::object_periods(L, res_cs_d(i), res_cs_m(i), res_cs_y(i), res_cs_a(i), n, i, gis_of(ob));
}

namespace {

// A routing unit's record: five transport masses by hydrograph type, then eleven balance
// fields, per constituent (kg). No field is a state.
constexpr int kRuTransport = 5;
constexpr int kRuBalance[11] = {3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};  // sedm wtsp irsw .. rctn sorb

struct RuSums {
  objects_module::OBJECT_CONSTITUENTS* transport;
  plat::Array2<float>* balance;
};

RuSums ru_sums(int which, int j) {
  using namespace ru_module;
  switch (which) {
    case 0: return {&ru_hru_cs_d(j), &ru_cs_bal_d(j)};
    case 1: return {&ru_hru_cs_m(j), &ru_cs_bal_m(j)};
    case 2: return {&ru_hru_cs_y(j), &ru_cs_bal_y(j)};
    default: return {&ru_hru_cs_a(j), &ru_cs_bal_a(j)};
  }
}

float& ru_value(RuSums s, int q, int k) {
  return q < kRuTransport ? s.transport->hd_cs(q + 1).cs(k) : (*s.balance)(kRuBalance[q - kRuTransport], k);
}

template <class F>
void ru_each(int n, F f) {
  for (int q = 0; q < kRuTransport + 11; ++q)
    for (int k = 1; k <= n; ++k) f(q, k);
}

void ru_line(int p, const cs_lines::PeriodClock& c, RuSums s, int n, int j, long long gis) {
  if (!cs_lines::switch_on(basin_module::basin_print_codes.rout_unit_cs, p)) return;
  std::vector<float> v;
  v.reserve(static_cast<std::size_t>(16 * n));
  ru_each(n, [&](int q, int k) { v.push_back(ru_value(s, q, k)); });
  cs_lines::object_line(plat::CS_RU_BASE, p, c.csv, kText15, j, gis, v);
}

bool ru_records_ok(int j, int n) {
  using namespace ru_module;
  for (int w = 0; w < 4; ++w) {
    const auto* t = w == 0 ? &ru_hru_cs_d : w == 1 ? &ru_hru_cs_m : w == 2 ? &ru_hru_cs_y : &ru_hru_cs_a;
    const auto* b = w == 0 ? &ru_cs_bal_d : w == 1 ? &ru_cs_bal_m : w == 2 ? &ru_cs_bal_y : &ru_cs_bal_a;
    if (!t->in_bounds(j) || !b->in_bounds(j)) return false;
    if ((*t)(j).hd_cs.ubound() < kRuTransport || (*b)(j).ubound(1) < 19 || (*b)(j).ubound(2) < n) return false;
    for (int h = 1; h <= kRuTransport; ++h)
      if ((*t)(j).hd_cs(h).cs.ubound() < n) return false;
  }
  return true;
}

}  // namespace

void write_ru_cs_outputs(int j) {
  // Without a table or a balance check reading them the unit's records are never added to (the
  // unit forms them only for those readers): its sums stay as they are and nothing is written.
  if (!run_needs_module::run_needs.ru_cs_records) return;
  const int n = cs_lines::cs_count();
  if (n < 1 || !ru_records_ok(j, n)) return;
  const auto c = cs_lines::period_clock();
  const int ob = object_counts_module::object_counts.first_ru + j - 1;
  const long long gis = gis_of(ob);
  const RuSums d = ru_sums(0, j), m = ru_sums(1, j), y = ru_sums(2, j), a = ru_sums(3, j);
  ru_each(n, [&](int q, int k) { ru_value(m, q, k) += ru_value(d, q, k); });
  ru_line(cs_lines::day, c, d, n, j, gis);
  // The unit adds into its day record; the writer starts it again from zero.
  ru_each(n, [&](int q, int k) { ru_value(d, q, k) = 0.0f; });
  if (c.month_end) {
    ru_each(n, [&](int q, int k) { ru_value(y, q, k) += ru_value(m, q, k); });
    ru_line(cs_lines::month, c, m, n, j, gis);
    ru_each(n, [&](int q, int k) { ru_value(m, q, k) = 0.0f; });
  }
  if (c.year_end) {
    ru_each(n, [&](int q, int k) { ru_value(a, q, k) += ru_value(y, q, k); });
    ru_line(cs_lines::year, c, y, n, j, gis);
    ru_each(n, [&](int q, int k) { ru_value(y, q, k) = 0.0f; });
  }
  if (c.run_end && cs_lines::switch_on(basin_module::basin_print_codes.rout_unit_cs, cs_lines::average_annual)) {
    ru_each(n, [&](int q, int k) { ru_value(a, q, k) /= c.printed_years; });
    ru_line(cs_lines::average_annual, c, a, n, j, gis);
  }
}

// One line a day: year, day of year, then for the listed channels their outflow (m3/s), the
// concentrations (g/m3) and loads (kg) of the first two constituents and the nitrate load (kg N).
void write_cs_streamobs_output() {
  using namespace water_body_ini_module;
  if (!cs_obs_on || !plat::unit_is_open(plat::CS_STREAMOBS_UNIT)) return;
  using namespace vk_channel_module;
  const int nobs = std::max(0, std::min(cs_obs_count, cs_obs_channels.allocated() ? cs_obs_channels.ubound() : 0));
  const int ncs = cs_lines::cs_count();
  std::vector<float> v(static_cast<std::size_t>(6 * nobs), 0.0f);
  for (int c = 1; c <= nobs; ++c) {
    const int ch = cs_obs_channels(c);
    const auto at = [&](int set) -> float& { return v[static_cast<std::size_t>(set * nobs + c - 1)]; };
    if (ch_outflow_d.in_bounds(ch)) {
      at(0) = ch_outflow_d(ch).flo;
      at(5) = ch_outflow_d(ch).no3;
    }
    if (ch_cs_d.in_bounds(ch)) {
      const auto& r = ch_cs_d(ch);
      for (int k = 1; k <= 2 && k <= ncs && k <= r.ubound(); ++k) {
        at(k) = r(k)(SF_CONC);
        at(2 + k) = r(k)(SF_OUT);
      }
    }
  }
  const auto& t = time_module::sim_time;
  plat::FmtWriter w(plat::CS_STREAMOBS_UNIT, plat::format("(2i8,*(e14.6))"));
  w << t.yr << t.jday;
  w.items(v.data(), static_cast<int>(v.size()));
}
