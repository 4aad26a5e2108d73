// The gwflow exchanges that the day runs for all cells (recharge, groundwater evapotranspiration,
// specified pumping, the seepage of canals that no channel feeds) and the reservoir exchanges.
#include "gwflow/gwflow_daily.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "calibration/calibration_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_day_internal.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "water_bodies/reservoir_module.h"

using namespace gwflow_day;
using hru_module::hru;

namespace {

// Recharge volume (m3), heat (J) and solute masses (g) delivered to an active cell.
void give_recharge(int cell, float v, float heat, int h, float share) {
  book_water(cell, RECH, v);
  if (heat_on()) book_heat(cell, RECH, heat);
  if (solutes_on()) {
    for (int s = 1; s <= gw_control.n_solutes; ++s) {
      book_mass(s, cell, S_RECH, hru_rech_mass(h, s) * hru(h).area_ha * 1000.0f * share);
    }
  }
  // Only the HUC12 links keep the marks of the cells that received linked recharge.
  if (cell_rech_flag.allocated()) cell_rech_flag(cell) = 1;
}

// Temperature (deg C) of the bottom soil layer of HRU h; 0 for an HRU without a soil profile.
float soil_bottom_temp(int h) {
  const auto& soil = soil_module::soil;
  if (!soil.in_bounds(h)) return 0.0f;
  const auto& sp = soil(h);
  return sp.nly >= 1 && sp.phys.in_bounds(sp.nly) ? sp.phys(sp.nly).tmp : 0.0f;
}

// Delayed recharge heat (J) of HRU h for today.
float recharge_heat(int h) {
  return heat_on() && hru_rech_heat.in_bounds(h) ? hru_rech_heat(h) : 0.0f;
}

void unplaced_recharge(double v) {
  if (!(v > 0.0)) return;
  rech_unplaced_day += v;
  rech_unplaced_total += v;
}

// Calls fn(h) for every HRU (1..nhru) of landscape unit u, in the order of the unit's elements.
template <class Fn>
void for_each_unit_hru(int u, int nhru, Fn fn) {
  namespace cal = calibration_module;
  if (!cal::lsu_units.in_bounds(u)) return;
  const auto& unit = cal::lsu_units(u);
  for (int i = 1; i <= unit.element_count && unit.elements.in_bounds(i); ++i) {
    const int k = unit.elements(i);
    if (!cal::lsu_elements.in_bounds(k)) continue;
    const auto& e = cal::lsu_elements(k);
    if (e.obj_type == "hru" && e.obj_number >= 1 && e.obj_number <= nhru) fn(e.obj_number);
  }
}

// Landscape-unit links: the delayed recharge of a unit's HRUs, with their solute masses, goes
// to the unit's cells by their shares. Returns the volume placed on active cells (m3).
double lsu_recharge(int nhru) {
  const auto& ctl = gw_control;
  if (!lsu_cells.allocated()) return 0.0;
  const int nsol = solutes_on() ? std::min(ctl.n_solutes, 100) : 0;
  double placed = 0.0;
  double mass[101];
  for (int u = 1; u <= lsu_cells.groups(); ++u) {
    const int nlink = lsu_cells.ncon(u);
    if (nlink == 0) continue;
    double vol = 0.0, heat = 0.0;
    for (int s = 1; s <= nsol; ++s) mass[s] = 0.0;
    for_each_unit_hru(u, nhru, [&](int h) {
      vol += hru_rech_delayed(h);
      heat += recharge_heat(h);
      for (int s = 1; s <= nsol; ++s) mass[s] += static_cast<double>(hru_rech_mass(h, s)) * hru(h).area_ha * 1000.0;
    });
    if (!(vol > 0.0)) continue;
    for (int k = 1; k <= nlink; ++k) {
      const auto& l = lsu_cells(u, k);
      const int cell = receiving_cell(l.cell);
      if (cell == 0) continue;
      const float v = static_cast<float>(vol * l.lsu_cell_frac);
      book_water(cell, RECH, v);
      if (heat_on()) book_heat(cell, RECH, static_cast<float>(heat * l.lsu_cell_frac));
      for (int s = 1; s <= nsol; ++s) book_mass(s, cell, S_RECH, static_cast<float>(mass[s] * l.lsu_cell_frac));
      placed += v;
    }
  }
  return placed;
}

}  // namespace

// ---- Exchanges run by the day --------------------------------------------------------------

void gwflow_hru_to_cells() {
  const auto& ctl = gw_control;
  if (!hru_delay_fac.allocated() || !hru_rech_delayed.allocated()) return;
  if (cell_rech_flag.allocated()) cell_rech_flag.fill(0);
  const int nhru = std::min(hru_delay_fac.ubound(), hru.allocated() ? hru.ubound() : 0);
  const bool lsu = ctl.lsu_link_flag == 1;
  const bool huc12 = !lsu && ctl.huc12_flag && huc12_hru.allocated() && hru_in_grid.allocated();
  double lsu_total = 0.0;
  for (int h = 1; h <= nhru; ++h) {
    const float area = hru(h).area_ha * 10000.0f;
    const float f = hru_delay_fac(h);
    const float today = hru_gw_rech.allocated() ? hru_gw_rech(h) / 1000.0f * area : 0.0f;
    float delayed = (1.0f - f) * today + f * hru_rech_delayed(h);
    if (delayed < 1e-6f) delayed = 0.0f;
    hru_rech_delayed(h) = delayed;
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) {
        hru_rech_mass(h, s) = (1.0f - f) * hru_perc_mass(h, s) + f * hru_rech_mass(h, s);
      }
    }
    if (heat_on() && hru_rech_heat.in_bounds(h)) {
      // Percolating water leaves the soil at the temperature of its bottom layer; its heat is
      // delayed like its volume.
      hru_rech_heat(h) = rho_c * soil_bottom_temp(h) * today * (1.0f - f) + f * hru_rech_heat(h);
    }
    if (!(delayed > 0.0f)) continue;
    if (lsu) {
      lsu_total += delayed;  // given to the cells of its landscape unit below
      continue;
    }
    if (huc12 && hru_in_grid(h) == 0) continue;  // given to its HUC12 below
    const int nlink = hru_link_count(h);
    double placed = 0.0;
    for (int k = 1; k <= nlink; ++k) {
      const auto& l = hru_cells(h, k);
      const int cell = receiving_cell(l.cell);
      if (cell == 0) continue;
      const float v = delayed * l.hru_cell_frac;
      give_recharge(cell, v, recharge_heat(h) * l.hru_cell_frac, h, l.hru_cell_frac);
      placed += v;
    }
    // Shares of an HRU wholly on the grid sum to 1 only within the rounding of each float share
    // and product (one FLT_EPSILON of the recharge a link): a shortfall within that is rounding,
    // not recharge outside the grid, and is not reported.
    const double shortfall = static_cast<double>(delayed) - placed;
    if (shortfall > nlink * static_cast<double>(FLT_EPSILON) * delayed) unplaced_recharge(shortfall);
  }
  if (lsu) {
    unplaced_recharge(lsu_total - lsu_recharge(nhru));
    return;
  }
  if (!huc12) return;
  // HRUs outside the grid: their HUC12 shares their recharge equally among its cells that got no
  // linked recharge today.
  for (int u = 1; u <= huc12_hru.groups(); ++u) {
    double v_tot = 0.0, heat_tot = 0.0;
    for (int k = 1; k <= huc12_hru.ncon(u); ++k) {
      const int h = huc12_hru(u, k);
      if (h >= 1 && h <= nhru && hru_in_grid(h) == 0) {
        v_tot += hru_rech_delayed(h);
        heat_tot += recharge_heat(h);
      }
    }
    if (!(v_tot > 0.0)) continue;
    int n = 0;
    const int ncell = huc12_cell.allocated() && u <= huc12_cell.groups() ? huc12_cell.ncon(u) : 0;
    for (int k = 1; k <= ncell; ++k) {
      const int c = huc12_cell(u, k);
      n += (receiving_cell(c) == c && cell_rech_flag(c) == 0) ? 1 : 0;
    }
    if (n == 0) {
      unplaced_recharge(v_tot);
      continue;
    }
    const float v = static_cast<float>(v_tot / n);
    for (int k = 1; k <= ncell; ++k) {
      const int c = huc12_cell(u, k);
      if (receiving_cell(c) != c || cell_rech_flag(c) != 0) continue;
      book_water(c, RECH, v);
      if (heat_on()) book_heat(c, RECH, static_cast<float>(heat_tot / n));
    }
    for (int k = 1; k <= ncell; ++k) {
      const int c = huc12_cell(u, k);
      if (receiving_cell(c) == c) cell_rech_flag(c) = 1;
    }
  }
}

namespace {

// Groundwater evapotranspiration of a demand (m3) from a linked cell, scaled by the depth of the
// water table below the ground down to the extinction depth, and limited to the stored volume,
// which falls. Every linked cell takes part, whatever its status.
void et_from_cell(int cell, float demand) {
  if (cell < 1 || cell > gw_control.ncell) return;
  auto& c = gw_cell(cell);
  if (c.head <= c.bottom) return;
  // A water table above the ground meets the whole demand, whatever the extinction depth.
  float share = 0.0f;
  if (c.head > c.elev) {
    share = 1.0f;
  } else if (c.exdp > 0.0f && c.head > c.elev - c.exdp) {
    share = (c.head - (c.elev - c.exdp)) / c.exdp;
  }
  const float q = std::min(std::max(0.0f, c.stor), demand * share);
  if (!(q > 0.0f)) return;
  c.stor -= q;
  book_water(cell, GWET, -q);
  if (heat_on()) {
    const float t = gw_heat(cell).temp;
    heat_terms_day(cell)(1) = t * rho_c * gw_terms_day(cell)(GWET);
    // The year takes the heat of this link's water only: adding the whole day's value at every
    // link would count a cell's earlier links again.
    heat_terms_yr(cell)(1) += t * rho_c * -q;
  }
}

}  // namespace

void gwflow_gw_et() {
  const auto& ctl = gw_control;
  if (!hru_gw_et.allocated()) return;
  const int nhru = std::min(hru_gw_et.ubound(), hru.allocated() ? hru.ubound() : 0);
  if (ctl.lsu_link_flag == 1) {
    // Landscape-unit links: the unit's unmet demand, summed over its HRUs, shared by its cells.
    if (!lsu_cells.allocated()) return;
    for (int u = 1; u <= lsu_cells.groups(); ++u) {
      if (lsu_cells.ncon(u) == 0) continue;
      double demand = 0.0;
      for_each_unit_hru(u, nhru, [&](int h) {
        if (hru_gw_et(h) > 0.0f) demand += hru_gw_et(h) / 1000.0 * hru(h).area_ha * 10000.0;
      });
      if (!(demand > 0.0)) continue;
      for (int k = 1; k <= lsu_cells.ncon(u); ++k) {
        const auto& l = lsu_cells(u, k);
        et_from_cell(l.cell, static_cast<float>(demand) * l.lsu_cell_frac);
      }
    }
    return;
  }
  for (int h = 1; h <= nhru; ++h) {
    const int nlink = hru_link_count(h);
    if (nlink == 0 || !(hru_gw_et(h) > 0.0f)) continue;
    const float demand = hru_gw_et(h) / 1000.0f * hru(h).area_ha * 10000.0f;
    for (int k = 1; k <= nlink; ++k) {
      const auto& l = hru_cells(h, k);
      et_from_cell(l.cell, demand * l.hru_cell_frac);
    }
  }
}

void gwflow_pumpex_apply() {
  const auto& ctl = gw_control;
  if (ctl.pumpex_flag != 1 || !pumpex_cell.allocated() || !pumpex_period.allocated()) return;
  for (int p = 1; p <= ctl.npumpex; ++p) {
    const int cell = pumpex_cell(p);
    if (cell < 1 || cell > ctl.ncell || gw_cell(cell).status != 1) continue;
    auto& c = gw_cell(cell);
    for (int k = 1; k <= pumpex_period.ncon(p); ++k) {
      const auto& per = pumpex_period(p, k);
      if (!(per.day_beg <= ctl.pump_day && ctl.pump_day <= per.day_end && per.rate > 0.0f)) continue;
      // A rate that reaches the stored volume pumps what is stored and empties it; a smaller rate
      // leaves the stored volume as it is.
      float x = per.rate;
      if (x >= c.stor) {
        x = std::max(0.0f, c.stor);
        c.stor = 0.0f;
      }
      if (!(x > 0.0f)) continue;
      book_water(cell, PPEX, -x);
      if (heat_on()) book_heat(cell, PPEX, -std::min(std::max(0.0f, gw_heat(cell).heat_start), gw_heat(cell).temp * rho_c * x));
      if (solutes_on()) {
        for (int s = 1; s <= ctl.n_solutes; ++s) book_mass(s, cell, S_PPEX, -x * gw_solute(s, cell).conc);
      }
    }
  }
}

void gwflow_canal_seep() {
  const auto& ctl = gw_control;
  if (ctl.canl_flag != 1 || !unlinked_canal_cells.allocated()) return;
  const int doy = time_module::sim_time.jday;
  for (int r = unlinked_canal_cells.lbound(); r <= unlinked_canal_cells.ubound(); ++r) {
    const auto& cc = unlinked_canal_cells(r);
    if (cc.cell < 1 || cc.cell > ctl.ncell || gw_cell(cc.cell).status != 1) continue;
    if (doy < cc.day_beg || doy > cc.day_end || !(cc.bed_thk > 0.0f)) continue;
    auto& c = gw_cell(cc.cell);
    const float head = c.head;
    const float area = cc.width * cc.len;
    const float bottom = cc.elev - cc.depth;
    float q = 0.0f;
    if (head < bottom) {
      q = area * cc.bed_k * (cc.depth / cc.bed_thk);
    } else if (head > cc.elev) {
      q = -((head - cc.elev) / cc.bed_thk * cc.bed_k * area);
    } else if (head > bottom && head < cc.elev) {
      q = area * (cc.elev - head) / cc.bed_thk * cc.bed_k;
    }
    if (q == 0.0f) continue;
    // The canal's source lies outside the watershed: seepage into the cell has no limit, and the
    // day's head solution adds it to the stored volume. Water the canal takes up leaves the cell.
    if (q < 0.0f) {
      q = std::max(q, -std::max(0.0f, c.stor));
      c.stor += q;
      if (q == 0.0f) continue;
    }
    book_water(cc.cell, CANL, q);
    // Only water leaving carries heat; the canal water brings none.
    if (heat_on() && q < 0.0f) {
      book_heat(cc.cell, CANL, std::max(gw_heat(cc.cell).temp * rho_c * q, -std::max(0.0f, gw_heat(cc.cell).heat_start)));
    }
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) {
        const float g = q >= 0.0f ? (sol_canal_conc.in_bounds(s) ? sol_canal_conc(s) * q : 0.0f)
                                  : -std::min(gw_solute(s, cc.cell).conc * -q, mass_available(s, cc.cell));
        book_mass(s, cc.cell, S_CANL, g);
      }
    }
  }
}

// ---- Reservoirs ---------------------------------------------------------------------------

namespace {

// The reservoir exchange runs for reservoir r: the option is on and r has cells.
bool res_exchange_on(int r) {
  return gw_control.resv_flag == 1 && res_cells.allocated() && r >= 1 && r <= res_cells.groups() &&
         res_cells.ncon(r) > 0;
}

}  // namespace

bool gwflow_res_takes_salt(int r) { return res_exchange_on(r) && solutes_on() && gw_control.salt_flag == 1; }
bool gwflow_res_takes_cs(int r) { return res_exchange_on(r) && solutes_on() && gw_control.cs_flag == 1; }

void gwflow_res_exchange(int r) {
  namespace rm = reservoir_module;
  const auto& ctl = gw_control;
  if (!res_exchange_on(r)) return;
  if (!rm::res_stor.in_bounds(r) || !rm::res_wb_d.in_bounds(r)) return;
  // A reservoir that does not operate yet is not there: its cells exchange nothing with it (its
  // own day, which passes the inflow on, would never take the seepage or give the gain).
  if (!rm::res_operating(r)) {
    rm::res_wb_d(r).seep = 0.0f;
    return;
  }
  auto& res = rm::res_stor(r);
  const float v0 = res.flo;
  // The reservoir's salt-ion and other-constituent masses (kg) follow the solute numbering.
  constituent_mass_module::CONSTITUENT_MASS* water = rm::res_water_cs.in_bounds(r) ? &rm::res_water_cs(r) : nullptr;
  const int nsalt = ctl.salt_flag == 1 ? constituent_mass_module::constituent_catalog.salt_list.num : 0;
  auto res_mass = [&](int s) -> float* {
    if (s == 1) return &res.no3;
    if (s == 2) return &res.solp;
    if (water == nullptr) return nullptr;
    int j = s - 2;
    if (j <= nsalt) return water->salt.in_bounds(j) ? &water->salt(j) : nullptr;
    j -= nsalt;
    return gw_control.cs_flag == 1 && water->cs.in_bounds(j) ? &water->cs(j) : nullptr;
  };
  const int nsol = solutes_on() ? std::min(ctl.n_solutes, 100) : 0;
  float conc[101] = {};
  for (int s = 1; s <= nsol; ++s) {
    const float* m = v0 > 10.0f ? res_mass(s) : nullptr;
    conc[s] = m != nullptr ? *m * 1000.0f / v0 : 0.0f;
  }
  // The day's seepage is the sum over every pair of reservoir cell and neighbour, and the
  // reservoir gives no more than it holds: taking only the last pair's flow as the seepage, with
  // each pair limited by the whole volume, would give the cells water the reservoir never loses.
  double seep = 0.0;
  for (int k = 1; k <= res_cells.ncon(r); ++k) {
    const auto& l = res_cells(r, k);
    if (l.cell < 1 || l.cell > ctl.ncell) continue;
    const auto& rc = gw_cell(l.cell);
    for (int j = 1; j <= gw_nbr.ncon(l.cell); ++j) {
      const int n = gw_nbr(l.cell, j).nbr_id;
      if (n < 1 || n > ctl.ncell || gw_cell(n).status != 1) continue;
      auto& c = gw_cell(n);
      // Face flow from the reservoir stage (the reservoir cell's ground) to the neighbour's head
      // through the bed: K x (stage - head) / thickness over a face of width x thickness, so the
      // thickness cancels (and a bed of no thickness divides nothing by zero).
      const float w = std::sqrt(std::min(rc.area, c.area));
      float q = l.bed_k * (l.elev - c.head) * w;
      if (q > 0.0f) {
        q = std::min(q, std::max(0.0f, v0 - static_cast<float>(seep)));
      } else if (q < 0.0f && !(c.stor > -q)) {
        q = -std::max(0.0f, c.stor);
        c.stor = 0.0f;
      }
      if (q == 0.0f) continue;
      seep += q;
      book_water(n, RESV, q);
      if (heat_on() && q < 0.0f) {
        book_heat(n, RESV, std::max(gw_heat(n).temp * rho_c * q, -std::max(0.0f, gw_heat(n).heat_start)));
      }
      for (int s = 1; s <= nsol; ++s) {
        float* m = res_mass(s);
        float g;
        if (q > 0.0f) {
          g = m != nullptr ? std::min(conc[s] * q, std::max(0.0f, *m) * 1000.0f) : 0.0f;
        } else {
          g = -std::min(gw_solute(s, n).conc * -q, mass_available(s, n));
        }
        if (m != nullptr) *m -= g / 1000.0f;
        book_mass(s, n, S_RESV, g);
      }
    }
  }
  // The reservoir's own day takes the seepage from its water (negative: groundwater it gains).
  rm::res_wb_d(r).seep = static_cast<float>(seep);
}
