// The coupled groundwater day: the watershed's results of the day become KARSTEL stresses, KARSTEL
// (and KV4N) run the day, and the aquifer's exchanges go back to the water bodies.
#include "linkage/qlnk_daily.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "karstel/boundary/gwf2rch7.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/boundary/res_reservoir_block.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_karstel_day.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"
#include "hru/hru_module.h"
#include "management/water_allocation_module.h"

namespace gb = karstel_grid_block;
namespace ar = karstel_areal_stress_arrays;
namespace bl = karstel_boundary_lists;
namespace oc = object_counts_module;

namespace {

void log_line(const std::string& text) {
  if (plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT)) plat::wlist(qlnk_module::QLNK_LOG_UNIT, text);
}

// Percolation of HRU h of the day, mm.
float hru_percolation(int h) { return hru_module::perc.in_bounds(h) ? hru_module::perc(h) : 0.0f; }

// Area of HRU h, ha, from its object.
float hru_area_ha(int h) {
  const int ob = oc::object_counts.first_hru + h - 1;
  return objects_module::spatial_object.in_bounds(ob) ? objects_module::spatial_object(ob).area_ha : 0.0f;
}

bool grid_holds(const plat::Array2<float>& a) {
  return a.allocated() && a.lbound(1) == 1 && a.ubound(1) >= gb::NCOL && a.lbound(2) == 1 && a.ubound(2) >= gb::NROW;
}

// Spreads a per-HRU depth (mm/day) over the HRUs' linked cells as volumes (m3/day) into grid g,
// which is cleared first.
template <class DepthFn>
void spread_over_cells(plat::Array2<float>& g, DepthFn depth) {
  const auto& q = qlnk_module::qlnk_control;
  g.fill(0.0f);
  const int nhru = q.hru_cell_count.allocated() ? q.hru_cell_count.ubound() : 0;
  for (int h = 1; h <= nhru; ++h) {
    const int n = q.hru_cell_count(h);
    if (n <= 0) continue;
    const float v = hru_area_ha(h) * 10000.0f * (depth(h) / 1000.0f);
    const int first = q.hru_cell_first(h);
    for (int k = first; k < first + n; ++k) g(q.hru_cell_col(k), q.hru_cell_row(k)) += q.hru_cell_hru_frac(k) * v;
  }
}

int river_cells() { return std::max(oc::object_counts.karstel, 0); }
int canal_rows() {
  const auto& q = qlnk_module::qlnk_control;
  return q.canal_switch == 1 ? std::max(q.canal_cell_count, 0) : 0;
}

// Channel number of object ob when it is a chandeg channel, else 0.
int channel_of_object(int ob) {
  const auto& so = objects_module::spatial_object;
  if (!so.in_bounds(ob) || so(ob).itype != objects_module::OBJ_CHANDEG) return 0;
  const int c = so(ob).num;
  return vk_channel_module::vk_ch.in_bounds(c) && c >= 1 ? c : 0;
}

// Column C and row R of the reservoir package's reservoir j (one per linked reservoir cell), as
// the package's own phases find it; false when j is not one of its reservoirs.
bool reservoir_cell_column(int j, int& C, int& R) {
  namespace rb = res_reservoir_block;
  if (!rb::RESCELL.allocated() || !rb::RESCELL.in_bounds(j) || gb::NCOL < 1) return false;
  const int cell = rb::RESCELL(j);
  R = (cell - 1) / gb::NCOL + 1;
  C = cell - (R - 1) * gb::NCOL;
  return cell >= 1 && R <= gb::NROW;
}

// The look-ups of the coupled day, built on its first call: the "karstel" objects by type in
// object-number order, the object of every grid cell, each river cell's channel, the fixed
// columns of the river and canal rows, the work grids.
void build_tables() {
  auto& d = qlnk_module::qlnk_day;
  auto& q = qlnk_module::qlnk_control;
  const auto& so = objects_module::spatial_object;
  const int nriv = river_cells();

  d.karstel_objects.allocate(1, nriv, 0);
  d.riv_row_channel.allocate(1, nriv, 0);
  d.riv_row_warned.allocate(1, nriv, 0);
  d.riv_deficit.allocate(1, nriv, 0.0f);
  d.canal_deficit.allocate(1, canal_rows(), 0.0f);
  d.resv_deficit.allocate(1, q.resv_switch == 1 ? std::max(q.resv_cell_count, 0) : 0, 0.0f);
  const int ncell = std::max(gb::NCOL, 0) * std::max(gb::NROW, 0);
  d.cell_object.allocate(1, ncell, 0);
  int r = 0;
  if (so.allocated()) {
    for (int ob = so.lbound(); ob <= so.ubound() && r < nriv; ++ob) {
      if (so(ob).itype != objects_module::OBJ_KARSTEL) continue;
      d.karstel_objects(++r) = ob;
      const int cell = so(ob).props;
      if (cell >= 1 && cell <= ncell && d.cell_object(cell) == 0) d.cell_object(cell) = ob;
      if (so(ob).src_tot >= 1) d.riv_row_channel(r) = channel_of_object(so(ob).obj_out(1));
      if (d.riv_row_channel(r) == 0)
        plat::note(plat::NoteEffect::changes_results,
                   "karstel_daily_link: river cell " + std::to_string(r) +
                       " has no outflow to a channel; its river row gets conductance 0");
    }
  }

  // The river list must hold the river and canal rows.
  auto& rl = bl::RIVLIST;
  const int nrows = nriv + canal_rows();
  if (nrows > 0 && (!rl.ROWS.allocated() || rl.MXACT < nrows || rl.NVALS < 6))
    plat::stop("karstel_daily_link: the KARSTEL river list holds " + std::to_string(rl.MXACT) + " rows; the " +
               std::to_string(nriv) + " river cells and " + std::to_string(canal_rows()) +
               " canal cells of the linkage need " + std::to_string(nrows));
  d.riv_fixed_rows.allocate(1, 5, 1, nrows, 0.0f);
  for (int l = 1; l <= nrows; ++l) {
    d.riv_fixed_rows(1, l) = rl.ROWS(1, l);
    d.riv_fixed_rows(2, l) = rl.ROWS(2, l);
    d.riv_fixed_rows(3, l) = rl.ROWS(3, l);
    d.riv_fixed_rows(4, l) = rl.ROWS(6, l);
    d.riv_fixed_rows(5, l) = rl.ROWS(4, l);
  }

  // Drains of the linkage written into the drain list's own rows: kept to be restored after a
  // stress-period read of the drain package.
  auto& dl = bl::DRNLIST;
  const int ndrn = q.drain_switch == 1 ? std::max(q.drain_count, 0) : 0;
  if (ndrn > 0 && dl.NLINK < ndrn && dl.ROWS.allocated() && dl.MXACT >= ndrn && dl.NVALS >= 5) {
    d.drn_fixed_rows.allocate(1, 5, 1, ndrn, 0.0f);
    for (int j = 1; j <= ndrn; ++j)
      for (int v = 1; v <= 5; ++v) d.drn_fixed_rows(v, j) = dl.ROWS(v, j);
  }

  // Bed conductances of the reservoir cells, the day's starting values.
  if (q.resv_switch == 1 && res_reservoir_block::RESBEDCOND.allocated() && q.resv_cell_count > 0) {
    d.resv_bed_cond.allocate(1, q.resv_cell_count, 0.0f);
    d.resv_bed_bot.allocate(1, q.resv_cell_count, 0.0f);
    for (int j = 1; j <= q.resv_cell_count; ++j) {
      int C = 0, R = 0;
      if (!reservoir_cell_column(j, C, R)) continue;
      d.resv_bed_cond(j) = res_reservoir_block::RESBEDCOND(C, R);
      if (res_reservoir_block::RESBEDBOT.allocated()) d.resv_bed_bot(j) = res_reservoir_block::RESBEDBOT(C, R);
    }
  }

  // The rows drawing on each channel, river rows first, in row order.
  {
    const int nch = vk_channel_module::ch_stor.allocated() ? vk_channel_module::ch_stor.ubound() : 0;
    const int ncan = canal_rows();
    auto channel_of = [&](int l) {
      int c = 0;
      if (l <= nriv) {
        c = q.riv_cell_channel.in_bounds(l) ? q.riv_cell_channel(l) : 0;
      } else {
        const int i = l - nriv;
        const int dv = q.canal_cell_div.in_bounds(i) ? q.canal_cell_div(i) : 0;
        c = dv > 0 ? 0 : q.canal_cell_channel.in_bounds(i) ? q.canal_cell_channel(i) : 0;
      }
      return c >= 1 && c <= nch ? c : 0;
    };
    d.chan_row_first.assign(static_cast<std::size_t>(nch) + 2, 0);
    for (int l = 1; l <= nriv + ncan; ++l)
      if (const int c = channel_of(l); c > 0) ++d.chan_row_first[static_cast<std::size_t>(c) + 1];
    for (int c = 1; c <= nch + 1; ++c) d.chan_row_first[static_cast<std::size_t>(c)] += d.chan_row_first[static_cast<std::size_t>(c) - 1];
    d.chan_rows.assign(static_cast<std::size_t>(d.chan_row_first[static_cast<std::size_t>(nch) + 1]), 0);
    std::vector<int> next(d.chan_row_first.begin(), d.chan_row_first.end());
    for (int l = 1; l <= nriv + ncan; ++l)
      if (const int c = channel_of(l); c > 0) d.chan_rows[static_cast<std::size_t>(next[static_cast<std::size_t>(c)]++)] = l;
  }

  if (!grid_holds(q.rech_grid)) q.rech_grid.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  if (!grid_holds(q.gwsoil_grid)) q.gwsoil_grid.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  const int nhru = std::max(oc::object_counts.hru, 0);
  if (!q.hru_rech_lagged.allocated()) q.hru_rech_lagged.allocate(1, nhru, 0.0f);
  if (!q.hru_delay_factor.allocated()) q.hru_delay_factor.allocate(1, nhru, 0.0f);
  if (!q.hru_gwet_demand.allocated()) q.hru_gwet_demand.allocate(1, nhru, 0.0f);

  if (q.evt_switch == 1 && d.gwet_demand_supplied == 0)
    plat::note(plat::NoteEffect::informs,
               "karstel_daily_link: KARSTEL lists EVT but no watershed routine supplies the HRU groundwater ET "
               "demand; the ET rates of the EVT input stay in force");
  d.tables_built = true;
}

// Stage and conductance of every river and canal row, with the rows' fixed columns restored.
void write_river_rows() {
  auto& d = qlnk_module::qlnk_day;
  const auto& q = qlnk_module::qlnk_control;
  auto& rl = bl::RIVLIST;
  const int nriv = river_cells(), ncan = canal_rows();
  if (nriv + ncan == 0 || !rl.ROWS.allocated()) return;
  for (int l = 1; l <= nriv + ncan; ++l) {
    rl.ROWS(1, l) = d.riv_fixed_rows(1, l);
    rl.ROWS(2, l) = d.riv_fixed_rows(2, l);
    rl.ROWS(3, l) = d.riv_fixed_rows(3, l);
    rl.ROWS(6, l) = d.riv_fixed_rows(4, l);
  }
  // A canal row's stage is the canal's water surface from its link file, written once; a
  // stress-period read of the river package would otherwise leave the input's stage in its place.
  for (int l = nriv + 1; l <= nriv + ncan; ++l) rl.ROWS(4, l) = d.riv_fixed_rows(5, l);
  const auto& ch = vk_channel_module::vk_ch;
  for (int r = 1; r <= nriv; ++r) {
    const int c = d.riv_row_channel(r);
    const float thick = q.riv_cell_bed_thick.in_bounds(r) ? q.riv_cell_bed_thick(r) : 0.0f;
    if (c == 0 || !(thick > 0.0f)) {
      rl.ROWS(4, r) = rl.ROWS(6, r);
      rl.ROWS(5, r) = 0.0f;
      continue;
    }
    rl.ROWS(4, r) = rl.ROWS(6, r) + ch(c).chd;
    rl.ROWS(5, r) = ch(c).chw * q.riv_cell_length(r) * q.riv_cell_bed_k(r) / thick;
  }
  const int jday = time_module::sim_time.jday;
  for (int i = 1; i <= ncan; ++i) {
    const bool open = jday >= q.canal_cell_day_start(i) && jday <= q.canal_cell_day_end(i);
    rl.ROWS(5, nriv + i) = open ? q.canal_cell_cond(i) : 0.0f;
  }
  rl.NACT = nriv + ncan;
}

int slot_unit(karstel_unit_table::Slot s) {
  namespace ut = karstel_unit_table;
  return ut::IUNIT.allocated() && ut::IUNIT.in_bounds(ut::slot_number(s)) ? ut::unit(s) : 0;
}

bool cell_active(int L, int R, int C) {
  return L >= 1 && L <= gb::NLAY && R >= 1 && R <= gb::NROW && C >= 1 && C <= gb::NCOL && gb::IBOUND(C, R, L) > 0;
}

// Largest seepage of the day (m3, into the aquifer) of river-list row l: its conductance times
// stage less bottom, reached once the head falls to the bottom. 0 for a cell that is not active,
// and for a cell whose head at the start of the day stands at or above its stage: it gains from
// the aquifer and keeps its conductance.
double row_seep_max(int l) {
  const auto& rl = bl::RIVLIST;
  const int L = static_cast<int>(rl.ROWS(1, l)), R = static_cast<int>(rl.ROWS(2, l)), C = static_cast<int>(rl.ROWS(3, l));
  const float depth = rl.ROWS(4, l) - rl.ROWS(6, l);
  if (!cell_active(L, R, C) || !(depth > 0.0f) || !(rl.ROWS(5, l) > 0.0f)) return 0.0;
  if (!(gb::HNEW(C, R, L) < static_cast<double>(rl.ROWS(4, l)))) return 0.0;
  return static_cast<double>(rl.ROWS(5, l)) * static_cast<double>(depth);
}

// Largest seepage of the day (m3) that river-list row l could reach should its cell, gaining
// from the aquifer at the start of the day (head at or above the stage), turn to losing within
// it: conductance x (stage - bottom). 0 for every other row.
double row_turn_max(int l) {
  const auto& rl = bl::RIVLIST;
  const int L = static_cast<int>(rl.ROWS(1, l)), R = static_cast<int>(rl.ROWS(2, l)), C = static_cast<int>(rl.ROWS(3, l));
  const float depth = rl.ROWS(4, l) - rl.ROWS(6, l);
  if (!cell_active(L, R, C) || !(depth > 0.0f) || !(rl.ROWS(5, l) > 0.0f)) return 0.0;
  if (gb::HNEW(C, R, L) < static_cast<double>(rl.ROWS(4, l))) return 0.0;
  return static_cast<double>(rl.ROWS(5, l)) * static_cast<double>(depth);
}

// Bottom raised from b toward stage s so that the seepage conductance k allows once the head has
// fallen to it, k x (s - bottom), is no more than the fraction g of k x (s - b). A gain, k x (s -
// head) while the head stands above the bottom, is unchanged.
float raised_bottom(float k, float s, float b, double g) {
  const double allowed = static_cast<double>(k) * static_cast<double>(s - b) * g;
  float dh = static_cast<float>(static_cast<double>(s - b) * g);
  while (dh > 0.0f && static_cast<double>(k * dh) > allowed) dh = std::nextafter(dh, 0.0f);
  float r = s - dh;
  while (r < s && static_cast<double>(k * (s - r)) > allowed) r = std::nextafter(r, s);
  return r;
}

// Raises the bottom of gaining river-list row l so that its reach on turning to losing is no
// more than the fraction g of what it was.
void raise_bottom(int l, double g) {
  auto& rl = bl::RIVLIST;
  rl.ROWS(6, l) = raised_bottom(rl.ROWS(5, l), rl.ROWS(4, l), rl.ROWS(6, l), g);
}

// One line of the linkage log for a water body whose seepage the day's limit lowers (fraction f
// of its conductances kept, below 1); nothing for one that is not limited.
void log_seepage_limit(const char* what, int n, double held, double f) {
  if (!(f < 1.0) || !plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT)) return;
  plat::wlist(qlnk_module::QLNK_LOG_UNIT, std::string("     seepage limited to the water held: ") + what, n,
              "water held m3:", static_cast<float>(held), "fraction kept:", static_cast<float>(f));
}

// Lowers conductance k so that k x head difference dh does not exceed the fraction f of the
// largest seepage it allowed; the result stays exactly within the float product.
float lowered(float k, float dh, double f) {
  const double allowed = static_cast<double>(k) * static_cast<double>(dh) * f;
  float kl = static_cast<float>(static_cast<double>(k) * f);
  while (kl > 0.0f && static_cast<double>(kl * dh) > allowed) kl = std::nextafter(kl, 0.0f);
  return kl;
}

// Limit of the day's seepage to the water that the water bodies hold. KARSTEL takes a losing
// cell's seepage from the aquifer's side whatever the channel holds; a channel, diversion or
// reservoir that holds less than its cells can lose would then give only what it has, and the
// aquifer would receive water that no water body gave. Before the step, the conductances of the
// cells that draw on one water body are therefore lowered together, in proportion, until their
// largest possible seepage, conductance x (stage - bottom) summed over the cells, equals the water
// held (m3, the day being one time unit). A cell whose head at the start of the day stands at or
// above its stage gains from the aquifer and keeps its conductance; so that it cannot take, should
// it turn to losing within the day, water that its water body does not hold, its bottom is raised
// toward its stage until the losing cells' largest seepage and its own together stay within the
// water held. With `log`, each water body whose conductances are lowered gets a line of the
// linkage log: the water it held (m3) and the fraction of its conductances kept, so that a river
// leakage of 0 has its reason.
void limit_seepage_to_held_water(bool log) {
  auto& d = qlnk_module::qlnk_day;
  const auto& q = qlnk_module::qlnk_control;
  namespace wa = water_allocation_module;
  namespace rb = res_reservoir_block;
  auto& rl = bl::RIVLIST;
  const auto& stor = vk_channel_module::ch_stor;
  const int nriv = river_cells(), ncan = canal_rows();
  const int nch = stor.allocated() ? stor.ubound() : 0;
  const int ndiv = wa::div_vol_cum.allocated() ? wa::div_vol_cum.ubound() : 0;
  auto channel_of_row = [&](int r) {
    const int c = q.riv_cell_channel.in_bounds(r) ? q.riv_cell_channel(r) : 0;
    return c >= 1 && c <= nch ? c : 0;
  };
  auto canal_source = [&](int i, int& dv, int& c) {
    dv = q.canal_cell_div.in_bounds(i) ? q.canal_cell_div(i) : 0;
    c = 0;
    if (dv > 0) {
      if (dv > ndiv || !wa::div_withdr_cum.in_bounds(dv)) dv = -1;
      return;
    }
    c = q.canal_cell_channel.in_bounds(i) ? q.canal_cell_channel(i) : 0;
    if (c < 1 || c > nch) c = 0;
  };

  if (nriv + ncan > 0 && rl.ROWS.allocated() && rl.MXACT >= nriv + ncan) {
    auto diversion_held = [&](int dv) {
      return static_cast<double>(wa::div_vol_cum(dv)) - static_cast<double>(wa::div_withdr_cum(dv));
    };
    // Calls act(l, held, k, diversion) for every river-list row l that draws on a water body:
    // channel or diversion k, holding `held` m3.
    auto each_row = [&](auto act) {
      for (int r = 1; r <= nriv; ++r)
        if (const int c = channel_of_row(r); c > 0) act(r, static_cast<double>(stor(c).flo), c, false);
      for (int i = 1; i <= ncan; ++i) {
        int dv = 0, c = 0;
        canal_source(i, dv, c);
        if (dv > 0) act(nriv + i, diversion_held(dv), dv, true);
        else if (c > 0) act(nriv + i, static_cast<double>(stor(c).flo), c, false);
      }
    };
    // Sums a measure of the rows over the rows drawing on each channel and diversion.
    auto sum_rows = [&](double (*measure)(int), std::vector<double>& by_channel, std::vector<double>& by_diversion) {
      by_channel.assign(static_cast<std::size_t>(nch) + 1, 0.0);
      by_diversion.assign(static_cast<std::size_t>(ndiv) + 1, 0.0);
      each_row([&](int l, double, int k, bool diversion) {
        (diversion ? by_diversion : by_channel)[static_cast<std::size_t>(k)] += measure(l);
      });
    };
    sum_rows(row_seep_max, d.channel_seep_max, d.diversion_seep_max);
    // Fraction of its largest seepage that a water body holding `held` m3 can supply.
    auto fraction = [](double held, double most) { return most > std::max(held, 0.0) ? std::max(held, 0.0) / most : 1.0; };
    if (log) {
      for (int c = 1; c <= nch; ++c)
        log_seepage_limit("channel", c, stor(c).flo, fraction(stor(c).flo, d.channel_seep_max[static_cast<std::size_t>(c)]));
      for (int dv = 1; dv <= ndiv; ++dv) {
        if (!(d.diversion_seep_max[static_cast<std::size_t>(dv)] > 0.0)) continue;
        const double held = diversion_held(dv);
        log_seepage_limit("diversion", dv, held, fraction(held, d.diversion_seep_max[static_cast<std::size_t>(dv)]));
      }
    }
    // A cell gaining at the start of the day may turn to losing; so that it never takes water its
    // water body does not hold, its reach on turning is limited to what the losing cells leave:
    // the fraction of it that the water held, less the largest seepage of the losing cells, is.
    sum_rows(row_turn_max, d.channel_turn_max, d.diversion_turn_max);
    each_row([&](int l, double held, int k, bool diversion) {
      const auto n = static_cast<std::size_t>(k);
      const double most = (diversion ? d.diversion_seep_max : d.channel_seep_max)[n];
      const double g = fraction(std::max(held, 0.0) - most, (diversion ? d.diversion_turn_max : d.channel_turn_max)[n]);
      if (g < 1.0 && row_turn_max(l) > 0.0) raise_bottom(l, g);
    });
    each_row([&](int l, double held, int k, bool diversion) {
      const double f = fraction(held, (diversion ? d.diversion_seep_max : d.channel_seep_max)[static_cast<std::size_t>(k)]);
      if (f < 1.0 && row_seep_max(l) > 0.0) rl.ROWS(5, l) = lowered(rl.ROWS(5, l), rl.ROWS(4, l) - rl.ROWS(6, l), f);
    });
  }

  // Reservoir cells: seepage through the bed, at most conductance x (stage - bed base).
  if (q.resv_switch == 1 && rb::RESSTAGE.allocated() && d.resv_bed_cond.allocated()) {
    const auto& rs = reservoir_module::res_stor;
    const int nres = rs.allocated() ? rs.ubound() : 0;
    d.reservoir_seep_max.assign(static_cast<std::size_t>(std::max(nres, 0)) + 1, 0.0);
    // Largest seepage of cell j through its bed, k x (stage - bed base), counted for a cell losing
    // at the start of the day (`losing`) or for one gaining then, which may turn to losing.
    auto cell_reach = [&](int j, int& C, int& R, bool losing) {
      if (!reservoir_cell_column(j, C, R)) return 0.0;
      rb::RESBEDCOND(C, R) = d.resv_bed_cond(j);
      if (d.resv_bed_bot.in_bounds(j)) rb::RESBEDBOT(C, R) = d.resv_bed_bot(j);
      if (!cell_active(1, R, C)) return 0.0;
      const float s = rb::RESSTAGE(j), dh = s - rb::RESBEDBOT(C, R);
      if (!(s > rb::RESLANDSURF(C, R)) || !(dh > 0.0f) || (gb::HNEW(C, R, 1) < static_cast<double>(s)) != losing)
        return 0.0;
      return static_cast<double>(rb::RESBEDCOND(C, R)) * static_cast<double>(dh);
    };
    auto cell_max = [&](int j, int& C, int& R) { return cell_reach(j, C, R, true); };
    const int ncell = std::min(q.resv_cell_count, d.resv_bed_cond.ubound());
    std::vector<double>& cell_most = d.reservoir_cell_seep_max;
    cell_most.assign(static_cast<std::size_t>(std::max(ncell, 0)) + 1, 0.0);
    for (int j = 1; j <= ncell; ++j) {
      int C = 0, R = 0;
      const double m = cell_max(j, C, R);
      cell_most[static_cast<std::size_t>(j)] = m;
      const int n = q.resv_cell_res(j);
      if (n >= 1 && n <= nres) d.reservoir_seep_max[static_cast<std::size_t>(n)] += m;
    }
    // As for river cells, a cell gaining at the start of the day may turn to losing; so that it
    // never takes water its reservoir does not hold, its bed base is raised toward the stage
    // until its reach on turning stays within what the losing cells leave of the water held.
    std::vector<double> turn(static_cast<std::size_t>(std::max(nres, 0)) + 1, 0.0);
    std::vector<double> cell_turn(static_cast<std::size_t>(std::max(ncell, 0)) + 1, 0.0);
    for (int j = 1; j <= ncell; ++j) {
      int C = 0, R = 0;
      cell_turn[static_cast<std::size_t>(j)] = cell_reach(j, C, R, false);
      const int n = q.resv_cell_res(j);
      if (n >= 1 && n <= nres) turn[static_cast<std::size_t>(n)] += cell_turn[static_cast<std::size_t>(j)];
    }
    for (int j = 1; j <= ncell; ++j) {
      const int n = q.resv_cell_res(j);
      int C = 0, R = 0;
      if (n < 1 || n > nres || !(cell_turn[static_cast<std::size_t>(j)] > 0.0) || !reservoir_cell_column(j, C, R)) continue;
      const double left = std::max(static_cast<double>(rs(n).flo), 0.0) - d.reservoir_seep_max[static_cast<std::size_t>(n)];
      const double most = turn[static_cast<std::size_t>(n)];
      if (most > std::max(left, 0.0))
        rb::RESBEDBOT(C, R) = raised_bottom(rb::RESBEDCOND(C, R), rb::RESSTAGE(j), rb::RESBEDBOT(C, R), std::max(left, 0.0) / most);
    }
    for (int j = 1; j <= ncell; ++j) {
      const int n = q.resv_cell_res(j);
      int C = 0, R = 0;
      if (n < 1 || n > nres || !(cell_most[static_cast<std::size_t>(j)] > 0.0) || !reservoir_cell_column(j, C, R)) continue;
      const double held = std::max(static_cast<double>(rs(n).flo), 0.0);
      const double most = d.reservoir_seep_max[static_cast<std::size_t>(n)];
      if (most > held)
        rb::RESBEDCOND(C, R) = lowered(rb::RESBEDCOND(C, R), rb::RESSTAGE(j) - rb::RESBEDBOT(C, R), held / most);
    }
    if (log)
      for (int n = 1; n <= nres; ++n) {
        const double most = d.reservoir_seep_max[static_cast<std::size_t>(n)];
        const double held = std::max(static_cast<double>(rs(n).flo), 0.0);
        log_seepage_limit("reservoir", n, rs(n).flo, most > held ? held / most : 1.0);
      }
  }
}

}  // namespace

// The package writes of the day: recharge less the water moved into the soils, the ET demand,
// the river and canal rows, the active counts and the reservoir stages. Repeated after a
// stress-period read, which would otherwise replace them for the day.
void qlnk_apply_stresses() {
  auto& q = qlnk_module::qlnk_control;
  const auto& d = qlnk_module::qlnk_day;
  using enum karstel_unit_table::Slot;

  if (grid_holds(ar::RECH))
    for (int r = 1; r <= gb::NROW; ++r)
      for (int c = 1; c <= gb::NCOL; ++c) ar::RECH(c, r) = q.rech_grid(c, r) - q.gwsoil_grid(c, r);

  if (q.evt_switch == 1 && d.gwet_demand_supplied == 1 && grid_holds(ar::EVTR))
    spread_over_cells(ar::EVTR, [&](int h) { return q.hru_gwet_demand(h); });

  write_river_rows();

  // Water-allocation wells stay in force only on the day they were added.
  if (slot_unit(WEL) > 0) {
    if (q.wallo_wells_added == 0) wel_clear_linked_wells();
    q.wallo_well_count = q.wel_file_well_count + q.wallo_wells_added;
  }

  if (slot_unit(DRN) > 0 && d.drn_fixed_rows.allocated()) {
    auto& dl = bl::DRNLIST;
    const int ndrn = d.drn_fixed_rows.ubound(2);
    for (int j = 1; j <= ndrn; ++j)
      for (int v = 1; v <= 5; ++v) dl.ROWS(v, j) = d.drn_fixed_rows(v, j);
    dl.NACT = ndrn;
  }

  // Reservoirs of the linkage: their stages from the watershed reservoirs' volumes and areas.
  if (q.resv_switch == 1 && res_reservoir_block::RESSTAGE.allocated()) {
    const auto& st = reservoir_module::res_stor;
    const auto& wb = reservoir_module::res_wb_d;
    for (int j = 1; j <= q.resv_cell_count; ++j) {
      const int n = q.resv_cell_res(j);
      const float vol = st.in_bounds(n) ? st(n).flo : 0.0f;
      const float area = wb.in_bounds(n) ? wb(n).area : 0.0f;
      res_link_stage(j, vol, area);
    }
  }

  // The river, canal and reservoir conductances alone would let KARSTEL take more seepage than
  // the water bodies hold; they are limited to the water held, so that the watershed and the
  // grid together keep their water.
  limit_seepage_to_held_water(!qlnk_module::qlnk_day.stresses_pending);
}

void qlnk_period_start_reapply() {
  if (qlnk_module::qlnk_day.stresses_pending) qlnk_apply_stresses();
}

void qlnk_plov_to_karstel() {
  auto& q = qlnk_module::qlnk_control;
  auto& d = qlnk_module::qlnk_day;
  log_line("     converting variables to karstel");
  if (!d.tables_built) build_tables();

  // Lagged recharge, mm/day: an exponential smoother of the percolation; values below 1e-6 end.
  const int nhru = q.hru_rech_lagged.allocated() ? q.hru_rech_lagged.ubound() : 0;
  for (int h = 1; h <= nhru; ++h) {
    const float f = q.hru_delay_factor(h);
    const float L = (1.0f - f) * hru_percolation(h) + f * q.hru_rech_lagged(h);
    q.hru_rech_lagged(h) = L < 1.0e-6f ? 0.0f : L;
  }
  spread_over_cells(q.rech_grid, [&](int h) { return q.hru_rech_lagged(h); });

  qlnk_gwsoil_transfer();

  // Recharge falling on a column that takes none (fixed-head or inactive) leaves the model; the
  // log books it so that the watershed's percolation can be traced.
  if (grid_holds(q.rech_grid)) {
    double lost = 0.0;
    for (int r = 1; r <= gb::NROW; ++r)
      for (int c = 1; c <= gb::NCOL; ++c)
        if (q.rech_grid(c, r) != 0.0f && rch_receiving_layer(c, r) == 0)
          lost += q.rech_grid(c, r) - q.gwsoil_grid(c, r);
    if (lost != 0.0) log_line("     recharge on cells that take none (m3): " + std::to_string(lost));
  }

  qlnk_apply_stresses();
  d.stresses_pending = true;
  d.leach_pending = true;
}

void karstel_daily_link() {
  auto& d = qlnk_module::qlnk_day;
  if (plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT)) {
    plat::write_line(qlnk_module::QLNK_LOG_UNIT, "");
    plat::wlist(qlnk_module::QLNK_LOG_UNIT, "running qlnk for time:", time_module::sim_time.yr,
                time_module::sim_time.jday);
  }
  qlnk_plov_to_karstel();
  qlnk_karstel_step();
  d.stresses_pending = false;
  d.leach_pending = false;
  karstel_to_plov_convert();
}

namespace {

// Seepage (m3 a day, into the aquifer) that channel c's river cells and the canal cells it feeds
// can take on the aquifer's next day, with the stages and conductances the linkage gives them:
// conductance x (stage - bottom) over the cells whose latest head lies below their stage. This is
// the largest seepage the limit to the water held counts for them (row_seep_max); a reach whose
// store holds less has its conductances lowered by the shortfall's share, so that a claim at the
// head instead (stage - head, short of it when the head stands above the bottom) would let the
// cells take only a fraction of their seepage whenever the routing leaves the store empty.
float channel_seepage_ahead(int c) {
  const auto& d = qlnk_module::qlnk_day;
  const auto& q = qlnk_module::qlnk_control;
  if (!d.tables_built || c < 1 || static_cast<std::size_t>(c) + 1 >= d.chan_row_first.size() || !gb::HNEW.allocated())
    return 0.0f;
  const auto& ch = vk_channel_module::vk_ch;
  const int nriv = river_cells();
  const int jday = time_module::sim_time.jday;
  double seep = 0.0;
  for (int k = d.chan_row_first[static_cast<std::size_t>(c)]; k < d.chan_row_first[static_cast<std::size_t>(c) + 1]; ++k) {
    const int l = d.chan_rows[static_cast<std::size_t>(k)];
    const int L = static_cast<int>(d.riv_fixed_rows(1, l)), R = static_cast<int>(d.riv_fixed_rows(2, l)),
              C = static_cast<int>(d.riv_fixed_rows(3, l));
    if (!cell_active(L, R, C)) continue;
    const float bottom = d.riv_fixed_rows(4, l);
    float stage = 0.0f, cond = 0.0f;
    if (l <= nriv) {
      // As the day's river rows are written: stage at the channel's depth, conductance through
      // the bed under the channel's width.
      const float thick = q.riv_cell_bed_thick.in_bounds(l) ? q.riv_cell_bed_thick(l) : 0.0f;
      if (d.riv_row_channel(l) != c || !(thick > 0.0f) || !ch.in_bounds(c)) continue;
      stage = bottom + ch(c).chd;
      cond = ch(c).chw * q.riv_cell_length(l) * q.riv_cell_bed_k(l) / thick;
    } else {
      const int i = l - nriv;
      if (jday < q.canal_cell_day_start(i) || jday > q.canal_cell_day_end(i)) continue;
      stage = d.riv_fixed_rows(5, l);
      cond = q.canal_cell_cond(i);
    }
    if (gb::HNEW(C, R, L) < static_cast<double>(stage) && stage > bottom && cond > 0.0f)
      seep += static_cast<double>(cond) * static_cast<double>(stage - bottom);
  }
  return static_cast<float>(seep);
}

}  // namespace

void qlnk_channel_claims() {
  auto& claim = vk_channel_module::ch_aqu_claim;
  const int nch = vk_channel_module::ch_stor.allocated() ? vk_channel_module::ch_stor.ubound() : 0;
  if (!claim.allocated() || claim.ubound() != nch) claim.allocate(1, nch, 0.0f);
  for (int c = 1; c <= nch; ++c) claim(c) = channel_seepage_ahead(c);
}
