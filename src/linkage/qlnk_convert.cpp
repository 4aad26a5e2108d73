// The aquifer's exchanges of the day back to the watershed: stream-aquifer flow of the river
// cells, canal seepage, drain flow and reservoir seepage, computed from the day's final heads as
// the KARSTEL packages computed them, applied to the channels, diversion accounts and reservoirs.
// The day's conductances were limited before the step so that no seepage exceeds what its water
// body holds; a residual that a water body still cannot supply (rounding, or a cell whose water
// body the limit could not see) is not taken from it: it is written to the linkage log and kept.
// Water that seeps into the aquifer carries the dissolved masses of its store at the store's
// concentration; water gained from the aquifer brings what the transport model gives it, or
// nothing without one.
#include <algorithm>
#include <string>

#include "climate/climate_module.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/boundary/res_reservoir_block.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "kv4n/kv4n_cell_conc.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_module.h"
#include "management/water_allocation_module.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "linkage/qlnk_solutes.h"
#include "water_bodies/channel_water_quality.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"
#include "control/object_counts_module.h"

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
namespace vk = vk_channel_module;

namespace {

void log_text(const std::string& text) {
  if (plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT)) plat::wlist(qlnk_module::QLNK_LOG_UNIT, text);
}

void log_deficit(const char* what, int n, float wanted, float taken) {
  if (plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT))
    plat::wlist(qlnk_module::QLNK_LOG_UNIT, what, n, "seepage m3:", wanted, "supplied:", taken,
                "deficit:", wanted - taken);
}

int slot_unit(karstel_unit_table::Slot s) {
  namespace ut = karstel_unit_table;
  return ut::IUNIT.allocated() && ut::IUNIT.in_bounds(ut::slot_number(s)) ? ut::unit(s) : 0;
}

bool in_grid(int L, int R, int C) { return L >= 1 && L <= gb::NLAY && R >= 1 && R <= gb::NROW && C >= 1 && C <= gb::NCOL; }

// Exchange of a river-list row at the day's final heads, + out of the water body into the aquifer;
// 0 in a cell that is not active, which the river package leaves alone.
float river_row_exchange(const float* row) {
  const int L = static_cast<int>(row[0]), R = static_cast<int>(row[1]), C = static_cast<int>(row[2]);
  if (!in_grid(L, R, C) || gb::IBOUND(C, R, L) <= 0) return 0.0f;
  const float stage = row[3], cond = row[4], bot = row[5];
  const double h = gb::HNEW(C, R, L);
  if (h > static_cast<double>(bot)) return static_cast<float>(static_cast<double>(stage * cond) - static_cast<double>(cond) * h);
  return cond * (stage - bot);
}

bool channel_ok(int c) { return c >= 1 && vk::ch_stor.in_bounds(c) && vk::ch_gwx_d.in_bounds(c); }

// Groundwater of q m3 that channel c gains from the aquifer brings dissolved oxygen at saturation
// for the channel's water temperature on the day's air temperature, as all groundwater does, in
// place of none, which left a channel fed by the aquifer without oxygen.
void gain_oxygen(int c, float q) {
  if (!(q > 0.0f)) return;
  const int obj = vk::vk_ch.in_bounds(c) ? vk::vk_ch(c).obj_no : 0;
  const auto& stations = climate_module::wst;
  float tave = 0.0f;
  if (objects_module::spatial_object.in_bounds(obj) && stations.in_bounds(objects_module::spatial_object(obj).wst))
    tave = stations(objects_module::spatial_object(obj).wst).weather.tave;
  vk::ch_stor(c).dox += channel_wq::groundwater_inflow_oxygen(tave, q);
}

// Takes seepage Q (m3, + into the aquifer) from stored water flo: all of a gain, and of a loss
// no more than flo holds. Returns the water taken (negative for a gain).
float take_from(float& flo, float Q) {
  const float q = Q > 0.0f ? std::min(Q, std::max(flo, 0.0f)) : Q;
  flo -= q;
  return q;
}

// Gives mass m (kg, + out of the water body) from stock: all of a gain, and of a loss no more than
// the stock holds, so that the stock never turns negative. Returns the mass given.
float give_from(float& stock, float m) {
  const float g = m > 0.0f ? std::min(m, std::max(stock, 0.0f)) : m;
  stock -= g;
  return g;
}

// Share of a store's dissolved masses that seepage of `taken` m3 carries from `held` m3 (0 for a
// gain or an empty store, 1 when the seepage takes all the water).
float seepage_share(float taken, float held) {
  if (!(taken > 0.0f) || !(held > 0.0f)) return 0.0f;
  return std::min(taken / held, 1.0f);
}

// Takes share f of mass m (kg) and returns it.
float take_share(float& m, float f) {
  const float g = m > 0.0f ? m * f : 0.0f;
  m -= g;
  return g;
}

// Nitrogen and phosphorus (kg) that seepage carried from a store.
struct NP_GIVEN {
  float n = 0.0f, p = 0.0f;
};

// The dissolved species of stored water hydrograph h that share f of its water carries into the
// aquifer: ammonium and nitrite, the oxygen and the oxygen-demanding organic matter dissolved in
// it, and with `np` nitrate and soluble P (without it the transport model moves those). Sediment,
// the nutrients bound to it and algae stay behind: the bed filters them out.
NP_GIVEN seep_dissolved(hydrograph_module::HYDROGRAPH& h, float f, bool np) {
  NP_GIVEN g;
  if (!(f > 0.0f)) return g;
  if (np) {
    g.n += take_share(h.no3, f);
    g.p += take_share(h.solp, f);
  }
  g.n += take_share(h.nh3, f);
  g.n += take_share(h.no2, f);
  take_share(h.cbod, f);
  take_share(h.dox, f);
  return g;
}

// Share f of a store's salt ions and other dissolved constituents into the aquifer, each added
// to its column of `salt_to` and `cs_to` (kg of the day, per ion or constituent, per store j).
void seep_constituents(constituent_mass_module::CONSTITUENT_MASS& w, float f, plat::Array2<float>& salt_to,
                       plat::Array2<float>& cs_to, int j) {
  if (!(f > 0.0f)) return;
  const int nsalt = w.salt.allocated() ? w.salt.ubound() : 0;
  for (int k = 1; k <= nsalt; ++k) {
    const float g = take_share(w.salt(k), f);
    if (salt_to.allocated() && k <= salt_to.ubound(1) && j <= salt_to.ubound(2)) salt_to(k, j) += g;
  }
  const int ncs = w.cs.allocated() ? w.cs.ubound() : 0;
  for (int k = 1; k <= ncs; ++k) {
    const float g = take_share(w.cs(k), f);
    if (cs_to.allocated() && k <= cs_to.ubound(1) && j <= cs_to.ubound(2)) cs_to(k, j) += g;
  }
}

// Channel c's share of dissolved masses that seepage of `taken` m3 from `held` m3 carries into the
// aquifer, the salts and constituents booked for its balance. Returns the N and P given.
NP_GIVEN channel_seepage_solutes(int c, float taken, float held, bool np) {
  auto& d = qlnk_module::qlnk_day;
  const float f = seepage_share(taken, held);
  NP_GIVEN g = seep_dissolved(vk::ch_stor(c), f, np);
  if (vk::ch_water.in_bounds(c)) seep_constituents(vk::ch_water(c), f, d.chan_salt_to_aquifer, d.chan_cs_to_aquifer, c);
  return g;
}

// Books the nitrate and phosphorus that the aquifer received through a row but its water body
// could not give (kg): the day's totals and a line of the linkage log.
void book_mass_deficit(const char* what, int n, float no3_wanted, float no3_given, float p_wanted, float p_given) {
  auto& d = qlnk_module::qlnk_day;
  if (!(no3_wanted > no3_given) && !(p_wanted > p_given)) return;
  d.no3_deficit_total += std::max(no3_wanted - no3_given, 0.0f);
  d.solp_deficit_total += std::max(p_wanted - p_given, 0.0f);
  if (plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT))
    plat::wlist(qlnk_module::QLNK_LOG_UNIT, what, n, "no3 kg:", no3_wanted, "supplied:", no3_given, "p kg:", p_wanted,
                "supplied:", p_given);
}

void add_load(plat::Array3<float>& g, int C, int R, float n, float p) {
  if (!g.allocated() || C < g.lbound(1) || C > g.ubound(1) || R < g.lbound(2) || R > g.ubound(2)) return;
  g(C, R, 1) += n;
  g(C, R, 2) += p;
}

// Mass (kg) of species s that the transport step moved through row r of list m (g), 0 without it.
float list_mass(const plat::Array2<float>& m, int r, int s) {
  if (!m.allocated() || r < m.lbound(1) || r > m.ubound(1) || s > m.ubound(2)) return 0.0f;
  return m(r, s) / 1000.0f;
}

void rivers(bool kv4n) {
  auto& q = qlnk_module::qlnk_control;
  auto& d = qlnk_module::qlnk_day;
  if (kv4n && q.riv_load_grid.allocated()) q.riv_load_grid.fill(0.0f);
  if (slot_unit(karstel_unit_table::Slot::RIV) <= 0) return;
  const int nriv = std::max(object_counts_module::object_counts.karstel, 0);
  auto& rl = bl::RIVLIST;
  const auto& mass = kv4n_module::kv4n_ssm.RIVMASS;
  for (int r = 1; r <= nriv && r <= rl.MXACT; ++r) {
    const float* row = &rl.ROWS(1, r);
    const int R = static_cast<int>(row[1]), C = static_cast<int>(row[2]);
    const int cell = gb::NCOL * (R - 1) + C;
    const bool matched = d.cell_object.allocated() && d.cell_object.in_bounds(cell) && d.cell_object(cell) > 0 &&
                         C >= 1 && C <= gb::NCOL;
    if (!matched) {
      q.riv_exchange(r) = 0.0f;
      if (d.riv_row_warned.in_bounds(r) && d.riv_row_warned(r) == 0) {
        plat::note(plat::NoteEffect::changes_results, "karstel_to_plov_convert: river row " + std::to_string(r) +
                                                          " lies on cell " + std::to_string(cell) +
                                                          ", which no \"karstel\" object carries; its exchange is 0");
        d.riv_row_warned(r) = 1;
      }
      continue;
    }
    const float Q = river_row_exchange(row);
    q.riv_exchange(r) = Q;
    const int c = q.riv_cell_channel.in_bounds(r) ? q.riv_cell_channel(r) : 0;
    float taken = 0.0f;
    if (channel_ok(c)) {
      const float held = vk::ch_stor(c).flo;
      taken = take_from(vk::ch_stor(c).flo, Q);
      vk::ch_gwx_d(c).gwsw -= taken;
      gain_oxygen(c, -taken);
      // The seeping water carries its store's dissolved masses with it, so that a losing
      // channel's store does not concentrate without bound.
      const NP_GIVEN g = channel_seepage_solutes(c, taken, held, !kv4n);
      vk::ch_gwx_d(c).gwsw_n -= g.n;
      vk::ch_gwx_d(c).gwsw_p -= g.p;
      d.n_to_aquifer_total += g.n;
      d.p_to_aquifer_total += g.p;
    }
    if (Q > taken) {
      d.riv_deficit(r) = Q - taken;
      d.deficit_total += Q - taken;
      log_deficit("river cell", r, Q, taken);
    }
    if (kv4n) {
      float n = list_mass(mass, r, 1), p = list_mass(mass, r, 2);
      if (channel_ok(c)) {
        auto& st = vk::ch_stor(c);
        // Capped at the stock whenever mass leaves the channel, water given or not: an empty one went negative.
        const float n_given = give_from(st.no3, n), p_given = give_from(st.solp, p);
        book_mass_deficit("river cell", r, n, n_given, p, p_given);
        n = n_given;
        p = p_given;
        vk::ch_gwx_d(c).gwsw_n -= n;
        vk::ch_gwx_d(c).gwsw_p -= p;
      }
      add_load(q.riv_load_grid, C, R, n, p);
    }
  }
}

void canals(bool kv4n) {
  auto& q = qlnk_module::qlnk_control;
  auto& d = qlnk_module::qlnk_day;
  namespace wa = water_allocation_module;
  if (kv4n && q.canal_load_grid.allocated()) q.canal_load_grid.fill(0.0f);
  if (q.canal_switch != 1 || slot_unit(karstel_unit_table::Slot::RIV) <= 0 || q.canal_cell_count <= 0) return;
  const int nriv = std::max(object_counts_module::object_counts.karstel, 0);
  auto& rl = bl::RIVLIST;
  const auto& mass = kv4n_module::kv4n_ssm.RIVMASS;
  for (int i = 1; i <= q.canal_cell_count && nriv + i <= rl.MXACT; ++i) {
    const float* row = &rl.ROWS(1, nriv + i);
    const int R = static_cast<int>(row[1]), C = static_cast<int>(row[2]);
    const float Q = river_row_exchange(row);
    q.canal_exchange(i) = Q;
    const int dv = q.canal_cell_div(i);
    const int c = q.canal_cell_channel(i);
    float taken = 0.0f;
    bool from_channel = false;
    if (dv > 0) {
      // The diversion's account: what it made available less what was withdrawn. A gain from the
      // aquifer adds to it.
      if (wa::div_vol_cum.in_bounds(dv) && wa::div_withdr_cum.in_bounds(dv)) {
        float avail = wa::div_vol_cum(dv) - wa::div_withdr_cum(dv);
        taken = take_from(avail, Q);
        wa::div_withdr_cum(dv) += taken;
      }
    } else if (channel_ok(c)) {
      from_channel = true;
      const float held = vk::ch_stor(c).flo;
      taken = take_from(vk::ch_stor(c).flo, Q);
      vk::ch_gwx_d(c).canl -= taken;
      gain_oxygen(c, -taken);
      // As for river cells, the seeping water carries its store's dissolved masses; a diversion's
      // account holds water alone.
      const NP_GIVEN g = channel_seepage_solutes(c, taken, held, !kv4n);
      vk::ch_gwx_d(c).canl_n -= g.n;
      vk::ch_gwx_d(c).canl_p -= g.p;
      d.n_to_aquifer_total += g.n;
      d.p_to_aquifer_total += g.p;
    }
    if (Q > taken) {
      d.canal_deficit(i) = Q - taken;
      d.deficit_total += Q - taken;
      log_deficit("canal cell", i, Q, taken);
    }
    if (kv4n) {
      float n = list_mass(mass, nriv + i, 1), p = list_mass(mass, nriv + i, 2);
      if (from_channel) {
        auto& st = vk::ch_stor(c);
        // As for river cells, capped at the channel's stock whenever mass leaves it, water given or not.
        const float n_given = give_from(st.no3, n), p_given = give_from(st.solp, p);
        book_mass_deficit("canal cell", i, n, n_given, p, p_given);
        n = n_given;
        p = p_given;
      }
      add_load(q.canal_load_grid, C, R, n, p);
    }
  }
}

// Row j of the linkage's drains: the linkage's rows of the drain list, in force after the file's.
const float* drain_row(int j) {
  auto& dl = bl::DRNLIST;
  if (j <= dl.NLINK && dl.LINKROWS.allocated()) return &dl.LINKROWS(1, j);
  return j <= dl.MXROWS && dl.ROWS.allocated() ? &dl.ROWS(1, j) : nullptr;
}

void drains(bool kv4n) {
  auto& q = qlnk_module::qlnk_control;
  if (q.drain_switch != 1) return;
  if (q.drain_flow.allocated()) q.drain_flow.fill(0.0f);
  if (kv4n && q.drain_load_grid.allocated()) q.drain_load_grid.fill(0.0f);
  if (slot_unit(karstel_unit_table::Slot::DRN) <= 0) return;
  const auto& dl = bl::DRNLIST;
  const auto& mass = kv4n_module::kv4n_ssm.DRNMASS;
  for (int j = 1; j <= q.drain_count; ++j) {
    const float* row = drain_row(j);
    if (row == nullptr) break;
    const int L = static_cast<int>(row[0]), R = static_cast<int>(row[1]), C = static_cast<int>(row[2]);
    if (!in_grid(L, R, C) || gb::IBOUND(C, R, L) <= 0) continue;
    const float e = row[3], k = row[4];
    const double h = gb::HNEW(C, R, L);
    if (!(h > static_cast<double>(e))) continue;
    const float Q = static_cast<float>(h - static_cast<double>(e)) * k;
    q.drain_flow(j) = -Q;
    const int c = q.drain_channel(j);
    const bool ok = channel_ok(c);
    if (ok) {
      vk::ch_stor(c).flo += Q;
      vk::ch_gwx_d(c).drng += Q;
      gain_oxygen(c, Q);
    } else {
      log_text("drain " + std::to_string(j) + " names no channel; its flow leaves the watershed");
    }
    if (kv4n) {
      // The transport step counts a drain's mass out of the aquifer negative; the channel gains it.
      const int m = dl.NLINK >= q.drain_count ? dl.NACT + j : j;
      const float n = -list_mass(mass, m, 1), p = -list_mass(mass, m, 2);
      if (ok) {
        vk::ch_stor(c).no3 += n;
        vk::ch_stor(c).solp += p;
        vk::ch_gwx_d(c).drng_n += n;
        vk::ch_gwx_d(c).drng_p += p;
      }
      add_load(q.drain_load_grid, C, R, n, p);
    }
  }
}

void reservoirs(bool kv4n) {
  auto& q = qlnk_module::qlnk_control;
  auto& d = qlnk_module::qlnk_day;
  namespace rb = res_reservoir_block;
  namespace rm = reservoir_module;
  if (q.resv_switch != 1) return;
  if (q.resv_exchange.allocated()) q.resv_exchange.fill(0.0f);
  if (kv4n && q.resv_load_grid.allocated()) q.resv_load_grid.fill(0.0f);
  if (!rb::RESSTAGE.allocated()) return;
  for (int j = 1; j <= q.resv_cell_count && rb::RESSTAGE.in_bounds(j); ++j) {
    const int C = q.resv_cell_col(j), R = q.resv_cell_row(j), n = q.resv_cell_res(j);
    if (!in_grid(1, R, C) || gb::IBOUND(C, R, 1) <= 0) continue;
    const float s = rb::RESSTAGE(j);
    if (!(s > rb::RESLANDSURF(C, R))) continue;
    // The reservoir package's exchange: through the bed to the head, or to the bed bottom once the
    // head has fallen to it.
    const float B = rb::RESBEDBOT(C, R), k = rb::RESBEDCOND(C, R);
    float h = static_cast<float>(gb::HNEW(C, R, 1));
    if (h <= B) h = B;
    const float Q = (s - h) * k;
    float taken = Q;
    if (rm::res_stor.in_bounds(n) && n >= 1) {
      const float held = rm::res_stor(n).flo;
      taken = take_from(rm::res_stor(n).flo, Q);
      // As for river cells, the seeping water carries the reservoir's dissolved masses at their
      // concentration, so that they do not concentrate in what stays.
      const float f = seepage_share(taken, held);
      const NP_GIVEN g = seep_dissolved(rm::res_stor(n), f, true);
      d.n_to_aquifer_total += g.n;
      d.p_to_aquifer_total += g.p;
      if (rm::res_water_cs.in_bounds(n))
        seep_constituents(rm::res_water_cs(n), f, d.res_salt_to_aquifer, d.res_cs_to_aquifer, n);
    }
    // The exchange is what KARSTEL's reservoir package moved, as for the river rows: the balance
    // files set it beside KARSTEL's storage change. What the reservoir could not supply is the
    // deficit.
    q.resv_exchange(j) = Q;
    if (Q > taken) {
      d.resv_deficit(j) = Q - taken;
      d.deficit_total += Q - taken;
      log_deficit("reservoir cell", j, Q, taken);
    }
  }
}

// A day array of n entries, created at 0 when it does not have them yet.
void sized(plat::Array1<float>& a, int n) {
  n = std::max(n, 0);
  if (!a.allocated() || a.lbound() != 1 || a.ubound() != n) a.allocate(1, n, 0.0f);
}

// A day array of n1 x n2 entries at 0.
void sized_zero(plat::Array2<float>& a, int n1, int n2) {
  n1 = std::max(n1, 0);
  n2 = std::max(n2, 0);
  if (!a.allocated() || a.ubound(1) != n1 || a.ubound(2) != n2) a.allocate(1, n1, 1, n2, 0.0f);
  else a.fill(0.0f);
}

// Adds the day's masses m (ion or constituent, water body) to the seepage term that `field`
// gives of water body j's balance entry k, for every entry the balance holds.
template <class LIST, int LB, class FIELD>
void add_to_balances(const plat::Array2<float>& m, plat::Array1<LIST, LB>& bal, FIELD field) {
  if (!m.allocated()) return;
  for (int j = 1; j <= m.ubound(2) && bal.in_bounds(j); ++j)
    for (int k = 1; k <= m.ubound(1) && bal(j).in_bounds(k); ++k) field(bal(j)(k)) += m(k, j);
}

}  // namespace

void qlnk_book_aquifer_solutes() {
  auto& d = qlnk_module::qlnk_day;
  namespace rm = reservoir_module;
  add_to_balances(d.chan_salt_to_aquifer, vk::ch_salt_d, [](vk::CH_SALT_RECORD& r) -> float& { return r(vk::SF_SEEP); });
  add_to_balances(d.chan_cs_to_aquifer, vk::ch_cs_d, [](vk::CH_SALT_RECORD& r) -> float& { return r(vk::SF_SEEP); });
  add_to_balances(d.res_salt_to_aquifer, rm::res_salt_d, [](rm::RES_SALT_BALANCE& r) -> float& { return r.seep; });
  add_to_balances(d.res_cs_to_aquifer, rm::res_cs_d, [](rm::RES_CS_BALANCE& r) -> float& { return r.seep; });
  for (auto* a : {&d.chan_salt_to_aquifer, &d.chan_cs_to_aquifer, &d.res_salt_to_aquifer, &d.res_cs_to_aquifer})
    if (a->allocated()) a->fill(0.0f);
}

void karstel_to_plov_convert() {
  auto& d = qlnk_module::qlnk_day;
  auto& q = qlnk_module::qlnk_control;
  const bool kv4n = kv4n_module::kv4n_control.active == 1;
  log_text("     converting to plov+ variables");
  const int nriv = std::max(object_counts_module::object_counts.karstel, 0);
  sized(q.riv_exchange, nriv);
  sized(q.canal_exchange, q.canal_switch == 1 ? q.canal_cell_count : 0);
  sized(q.drain_flow, q.drain_switch == 1 ? q.drain_count : 0);
  sized(q.resv_exchange, q.resv_switch == 1 ? q.resv_cell_count : 0);
  sized(d.riv_deficit, q.riv_exchange.ubound());
  sized(d.canal_deficit, q.canal_exchange.ubound());
  sized(d.resv_deficit, q.resv_exchange.ubound());
  d.deficit_total = 0.0f;
  d.no3_deficit_total = 0.0f;
  d.solp_deficit_total = 0.0f;
  d.n_to_aquifer_total = 0.0f;
  d.p_to_aquifer_total = 0.0f;
  {
    const auto& cat = constituent_mass_module::constituent_catalog;
    const int nch = vk::ch_stor.allocated() ? vk::ch_stor.ubound() : 0;
    const int nres = reservoir_module::res_stor.allocated() ? reservoir_module::res_stor.ubound() : 0;
    sized_zero(d.chan_salt_to_aquifer, cat.salt_list.num, nch);
    sized_zero(d.chan_cs_to_aquifer, cat.cs_list.num, nch);
    sized_zero(d.res_salt_to_aquifer, cat.salt_list.num, nres);
    sized_zero(d.res_cs_to_aquifer, cat.cs_list.num, nres);
  }
  for (auto* a : {&d.riv_deficit, &d.canal_deficit, &d.resv_deficit}) a->fill(0.0f);
  rivers(kv4n);
  canals(kv4n);
  drains(kv4n);
  reservoirs(kv4n);
  qlnk_channel_claims();
  if (kv4n) {
    // The day's denitrification, summed over its transport steps; then the transport model's
    // exchange sums start again.
    const auto& den = kv4n_module::kv4n_exchange.qlnk_cell_denitrification;
    if (q.denit_grid.allocated() && den.allocated() && den.size() == q.denit_grid.size())
      std::copy(den.data(), den.data() + den.size(), q.denit_grid.data());
    kv4n_clear_exchange();
  }
}
