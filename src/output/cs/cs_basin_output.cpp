// The watershed-wide balance of the first three other constituents (cs), written every day of
// the run, warm-up years included; and the end of every day's constituent bookkeeping: the
// day records of HRUs, HRU wetlands, aquifers, reservoirs, channels, recall loads (and, in the
// warm-up, routing units) start the next day from zero.
#include <algorithm>
#include <array>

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
#include "output/cs/cs_output_lines.h"
#include "output/cs/cs_output_module.h"
#include "output/cs/cs_output_writers.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace com = cs_output_module;
using com::BASIN_CS_OUTPUT;

bool basin_state(int f) { return f == 20 || f == 21 || f == 27 || f == 28; }

// Days of a year of the run: 365, or 366 when every simulated year is a leap year.
float year_length() {
  const auto& t = time_module::sim_time;
  return 365.0f + static_cast<float>(t.nbyr > 0 ? t.num_leap / t.nbyr : 0);
}

// gwflow solute number of cs constituent k, 0 when the gwflow solutes do not carry it.
int gwflow_solute(int k) {
  const auto& g = gwflow_module::gw_control;
  if (g.solute_flag != 1 || g.cs_flag != 1) return 0;
  const int nsalt = g.salt_flag == 1 ? constituent_mass_module::constituent_catalog.salt_list.num : 0;
  const int s = 2 + nsalt + k;
  return s <= g.n_solutes ? s : 0;
}

// gwflow solute term slots (0-based) read and cleared here.
template <class A>
bool in2(const A& a, int i, int j) {
  return a.allocated() && i >= a.lbound(1) && i <= a.ubound(1) && j >= a.lbound(2) && j <= a.ubound(2);
}

enum GwTerm { G_RECH = 0, G_GWSW = 1, G_SWGW = 2, G_SATX = 4, G_TILE = 7, G_RCTI = 14, G_RCTO = 15, G_MINL = 16,
              G_SORB = 17 };

// The day values of constituents 1..nb, kg for the watershed.
void gather_day(int nb) {
  using namespace hru_cs_module;
  const auto& oc = object_counts_module::object_counts;
  auto& d = com::basin_cs_d;
  for (int k = 1; k <= nb; ++k) d(k) = {};

  // The HRU sums run in local records, which no HRU record can share memory with, in the same
  // order as in the basin records themselves.
  std::array<BASIN_CS_OUTPUT, com::BASIN_CS_MAX> sums{};
  PLAT_CHECK_BOUND("basin constituent", nb, 0, com::BASIN_CS_MAX);
  const auto& hrus = hru_module::hru;
  const auto& soils = soil_module::soil;
  const int nhru = std::min(oc.hru, hru_cs_bal.allocated() ? hru_cs_bal.ubound() : 0);
  for (int j = 1; j <= nhru; ++j) {
    if (!hrus.in_bounds(j)) break;
    const float area = hrus(j).area_ha;
    const auto& bal = hru_cs_bal(j);
    const int nk = std::min(nb, bal.allocated() ? bal.ubound() : 0);
    for (int k = 1; k <= nk; ++k) {
      const auto& b = bal(k);
      auto& o = sums[static_cast<std::size_t>(k - 1)];
      o.latq += b.latq * area;
      o.surq += b.surq * area;
      o.sedm += b.sedm * area;
      o.urbq += b.urbq * area;
      o.wetq += b.wetq * area;
      o.tile += b.tile * area;
      o.perc += b.perc * area;
      o.gwup += b.gwup * area;
      o.wtsp += b.wtsp * area;
      o.irsw += b.irsw * area;
      o.irgw += b.irgw * area;
      o.irwo += b.irwo * area;
      o.rain += b.rain * area;
      o.dryd += b.dryd * area;
      o.fert += b.fert * area;
      o.uptk += b.uptk * area;
      o.rct_sl += b.rctn * area;
      o.srb_sl += b.sorb * area;
    }
    if (!hru_soil_cs.in_bounds(j)) continue;
    const auto& layers = hru_soil_cs(j);
    const int nly = std::min(soils.in_bounds(j) ? soils(j).nly : 0, layers.allocated() ? layers.ubound() : 0);
    for (int l = 1; l <= nly; ++l) {
      const auto& c = layers(l);
      const int nd = std::min(nb, c.cs.allocated() ? c.cs.ubound() : 0);
      for (int k = 1; k <= nd; ++k) sums[static_cast<std::size_t>(k - 1)].dis_sl += c.cs(k) * area;
      const int ns = std::min(nb, c.cs_sorb.allocated() ? c.cs_sorb.ubound() : 0);
      for (int k = 1; k <= ns; ++k) sums[static_cast<std::size_t>(k - 1)].sbd_sl += c.cs_sorb(k) * area;
    }
  }
  for (int k = 1; k <= nb; ++k) d(k) = sums[static_cast<std::size_t>(k - 1)];

  using namespace recall_cs_module;
  for (int i = 1; i <= oc.recall; ++i) {
    if (recall_cs_ps_day.in_bounds(i)) {
      const auto& m = recall_cs_ps_day(i).cs;
      for (int k = 1; k <= nb && m.in_bounds(k); ++k) d(k).ptso += m(k);
    }
    if (recall_cs_in_day.in_bounds(i)) {
      const auto& m = recall_cs_in_day(i).cs;
      for (int k = 1; k <= nb && m.in_bounds(k); ++k) d(k).ptout += m(k);
    }
  }

  using namespace aquifer_module;
  const bool gwflow = basin_module::basin_codes.gwflow_on == 1;
  const auto& so = objects_module::spatial_object;
  for (int i = 1; i <= oc.aqu; ++i) {
    if (aqu_cs_d.in_bounds(i)) {
      const auto& r = aqu_cs_d(i);
      const int nk = std::min(nb, r.size());
      for (int k = 1; k <= nk; ++k) {
        d(k).seep += r(k).seep;
        if (gwflow) continue;
        d(k).gw += r(k).gw;
        d(k).rchg += r(k).rchg;
        d(k).rct_aq += r(k).rctn;
        d(k).srb_aq += r(k).sorb;
      }
    }
    if (!cs_aqu.in_bounds(i)) continue;
    const auto& m = cs_aqu(i);
    const int ob = oc.first_aqu + i - 1;
    const float area = so.in_bounds(ob) ? so(ob).area_ha : 0.0f;
    for (int k = 1; k <= nb && m.cs_sorb.in_bounds(k); ++k) d(k).sbd_aq += m.cs_sorb(k) * area;
    if (gwflow) continue;
    for (int k = 1; k <= nb && m.cs.in_bounds(k); ++k) d(k).dis_aq += m.cs(k);
  }

  if (!gwflow) return;
  using namespace gwflow_module;
  const int ncell = gw_control.ncell;
  for (int k = 1; k <= nb; ++k) {
    const int s = gwflow_solute(k);
    if (s == 0 || !sol_terms_day.allocated()) continue;
    auto& o = d(k);
    for (int c = 1; c <= ncell; ++c) {
      if (!in2(sol_terms_day, s, c)) break;
      const auto& t = sol_terms_day(s, c);
      o.gw += -(t(G_GWSW) + t(G_SWGW) + t(G_SATX)) / 1000.0f;
      o.rchg += t(G_RECH) / 1000.0f;
      o.rct_aq += (t(G_RCTI) + t(G_RCTO)) / 1000.0f;
      o.srb_aq += t(G_SORB) / 1000.0f;
      o.tile += -t(G_TILE) / 1000.0f;
      if (gw_cell.in_bounds(c) && gw_cell(c).status > 0 && in2(gw_solute, s, c))
        o.dis_aq += gw_solute(s, c).mass / 1000.0f;
    }
  }
}

// Sums of the day into the month, year and whole run.
void add_day(int nb) {
  for (int k = 1; k <= nb; ++k) {
    const auto day = cs_lines::fields(com::basin_cs_d(k));
    for (auto* sum : {&com::basin_cs_m, &com::basin_cs_y, &com::basin_cs_a}) {
      auto s = cs_lines::fields((*sum)(k));
      for (std::size_t f = 0; f < s.size(); ++f) s[f] += day[f];
      (*sum)(k) = std::bit_cast<BASIN_CS_OUTPUT>(s);
    }
  }
}

void divide(plat::Array1<BASIN_CS_OUTPUT>& r, int nb, bool states, float by) {
  for (int k = 1; k <= nb; ++k) {
    auto s = cs_lines::fields(r(k));
    for (std::size_t f = 0; f < s.size(); ++f)
      if (basin_state(static_cast<int>(f)) == states) s[f] /= by;
    r(k) = std::bit_cast<BASIN_CS_OUTPUT>(s);
  }
}

void basin_line(int unit, const plat::Array1<BASIN_CS_OUTPUT>& r, int nb) {
  if (!plat::unit_is_open(unit)) return;
  const auto& t = time_module::sim_time;
  plat::FmtWriter w(unit, plat::format("(3i8,*(e16.8))"));
  w << t.yr << t.mon << t.jday;
  for (int k = 1; k <= nb; ++k) {
    const auto v = cs_lines::fields(r(k));
    w.items(v.data(), static_cast<int>(v.size()));
  }
}

// The end-of-day reset of HRU j's balance and wetland day records.
void reset_one_hru(int j, int n) {
  using namespace hru_cs_module;
  if (hru_cs_bal.in_bounds(j)) {
    auto& bal = hru_cs_bal(j);
    const int last = std::min(n, bal.ubound());
    for (int k = 1; k <= last; ++k) {
      auto& b = bal(k);
      const float conc = b.conc, srbd = b.srbd;
      b = {};
      b.conc = conc;
      b.srbd = srbd;
    }
  }
  if (wet_cs_d.in_bounds(j)) {
    auto& w = wet_cs_d(j);
    const int last = std::min(n, w.ubound());
    for (int k = 1; k <= last; ++k) {
      auto& r = w(k);
      r.in = r.out = r.seep = r.setl = r.rctn = r.prod = r.fert = r.irrg = r.div = 0.0f;
    }
  }
}

// The end-of-day resets of the constituent day records, every constituent of the list; the
// HRUs' only when some table or check reads them (the record of needs).
void reset_day_records(int n) {
  const auto& oc = object_counts_module::object_counts;
  {
    using namespace hru_cs_module;
    const int last = std::max(hru_cs_bal.ubound(), wet_cs_d.ubound());
    const int first = run_needs_module::run_needs.hru_cs_day_terms ? 1 : oc.hru + 1;
    for (int j = first; j <= last; ++j) reset_one_hru(j, n);
  }
  using namespace aquifer_module;
  for (int i = 1; i <= oc.aqu && aqu_cs_d.in_bounds(i); ++i) {
    auto& a = aqu_cs_d(i);
    for (int k = 1; k <= n && k <= a.size(); ++k) {
      auto& r = a(k);
      r.gw = r.rchg = r.seep = r.irr = r.div = r.sorb = r.rctn = 0.0f;
    }
  }
  using namespace recall_cs_module;
  for (auto* t : {&recall_cs_ps_day, &recall_cs_in_day})
    for (int i = 1; i <= t->ubound(); ++i)
      for (float& v : (*t)(i).cs) v = 0.0f;
  using namespace reservoir_module;
  for (int i = 1; i <= oc.res && res_cs_d.in_bounds(i); ++i) {
    auto& l = res_cs_d(i);
    for (int k = 1; k <= n && k <= l.ubound(); ++k) {
      auto& r = l(k);
      r.in = r.out = r.seep = r.fert = r.irrg = r.div = 0.0f;
    }
  }
  using namespace vk_channel_module;
  for (int i = 1; i <= oc.chandeg && ch_cs_d.in_bounds(i); ++i) {
    auto& l = ch_cs_d(i);
    for (int k = 1; k <= n && k <= l.ubound(); ++k) {
      l(k)(SF_GW) = 0.0f;
      l(k)(SF_IRR) = 0.0f;
      l(k)(SF_DIV) = 0.0f;
    }
  }
  const auto& t = time_module::sim_time;
  if (t.yr_count <= basin_module::basin_print_codes.warmup_years) {
    using namespace ru_module;
    for (int u = 1; u <= oc.ru && ru_hru_cs_d.in_bounds(u); ++u) {
      for (auto& m : ru_hru_cs_d(u).hd_cs)
        for (float& v : m.cs) v = 0.0f;
      if (ru_cs_bal_d.in_bounds(u)) ru_cs_bal_d(u).fill(0.0f);
    }
  }
  if (basin_module::basin_codes.gwflow_on == 1) {
    using namespace gwflow_module;
    for (int k = 1; k <= n; ++k) {
      const int s = gwflow_solute(k);
      if (s == 0 || !sol_terms_day.allocated()) continue;
      for (int c = 1; c <= gw_control.ncell && in2(sol_terms_day, s, c); ++c) {
        auto& term = sol_terms_day(s, c);
        for (const int g : {G_RECH, G_RCTI, G_RCTO, G_MINL, G_SORB}) term(g) = 0.0f;
      }
    }
  }
}

template <class T, int LB>
void clear_lists(plat::Array1<plat::Array1<T>, LB>& a) {
  for (auto& l : a)
    for (auto& r : l) r = T{};
}

// After the run's last day: every period sum of the cs tables starts from zero, so that a
// further run of the time loop (calibration) sums its own days only.
void clear_run_sums() {
  for (auto* a : {&com::basin_cs_d, &com::basin_cs_m, &com::basin_cs_y, &com::basin_cs_a})
    for (auto& r : *a) r = {};
  com::basin_cs_days = 0;
  clear_lists(com::hru_cs_m);
  clear_lists(com::hru_cs_y);
  clear_lists(com::hru_cs_a);
  clear_lists(com::wet_cs_m);
  clear_lists(com::wet_cs_y);
  clear_lists(com::wet_cs_a);
  using namespace aquifer_module;
  for (auto* a : {&aqu_cs_m, &aqu_cs_y, &aqu_cs_a})
    for (auto& l : *a)
      for (int k = 1; k <= l.size(); ++k) l(k) = {};
  clear_lists(vk_channel_module::ch_cs_m);
  clear_lists(vk_channel_module::ch_cs_y);
  clear_lists(vk_channel_module::ch_cs_a);
  clear_lists(reservoir_module::res_cs_m);
  clear_lists(reservoir_module::res_cs_y);
  clear_lists(reservoir_module::res_cs_a);
  using namespace ru_module;
  for (auto* a : {&ru_hru_cs_m, &ru_hru_cs_y, &ru_hru_cs_a})
    for (auto& o : *a)
      for (auto& m : o.hd_cs)
        for (float& v : m.cs) v = 0.0f;
  for (auto* a : {&ru_cs_bal_m, &ru_cs_bal_y, &ru_cs_bal_a})
    for (auto& b : *a) b.fill(0.0f);
}

}  // namespace

void write_basin_cs_outputs() {
  const int n = cs_lines::cs_count();
  if (n < 1) return;
  const int nb = std::min(n, com::BASIN_CS_MAX);
  for (auto* a : {&com::basin_cs_d, &com::basin_cs_m, &com::basin_cs_y, &com::basin_cs_a})
    if (!a->allocated() || a->ubound() != nb) a->allocate(1, nb);

  const auto c = cs_lines::period_clock();
  // The basin sums feed only the basin table and the balance checks: without either, the day
  // ends with the resets of the day records alone.
  if (!run_needs_module::run_needs.basin_cs_sums) {
    reset_day_records(n);
    if (c.run_end) clear_run_sums();
    return;
  }
  gather_day(nb);
  basin_line(plat::CS_BASIN_BASE, com::basin_cs_d, nb);
  add_day(nb);
  com::basin_cs_days += 1;

  if (c.month_end) {
    divide(com::basin_cs_m, nb, true, c.month_days);
    basin_line(plat::CS_BASIN_BASE + 2, com::basin_cs_m, nb);
    for (auto& r : com::basin_cs_m) r = {};
  }
  if (c.year_end) {
    divide(com::basin_cs_y, nb, true, c.year_days);
    basin_line(plat::CS_BASIN_BASE + 4, com::basin_cs_y, nb);
    for (auto& r : com::basin_cs_y) r = {};
  }
  if (c.run_end) {
    // The whole-run sums hold every day of the run, warm-up included: fluxes per year of the
    // run, stored masses as the mean over its days.
    const float days = static_cast<float>(std::max(1, com::basin_cs_days));
    divide(com::basin_cs_a, nb, false, days / year_length());
    divide(com::basin_cs_a, nb, true, days);
    basin_line(plat::CS_BASIN_BASE + 6, com::basin_cs_a, nb);
  }

  reset_day_records(n);
  if (c.run_end) clear_run_sums();
}
