// The gwflow day: sources and sinks gathered into the cells, explicit head, heat and solute
// sub-steps, and the day's balances and outputs at its end.
#include "gwflow/gwflow_daily.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_day_internal.h"
#include "gwflow/gwflow_day_outputs.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

using namespace gwflow_day;

namespace {

// ---- Head, heat and solute sub-steps -------------------------------------------------------

float face_width(const GWFLOW_CELL& a, const GWFLOW_CELL& b) { return std::sqrt(std::min(a.area, b.area)); }

float centroid_distance(const GWFLOW_CELL& a, const GWFLOW_CELL& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// One explicit head sub-step of length dt (days) over all cells.
void head_step(float dt) {
  const auto& ctl = gw_control;
  for (int i = 1; i <= ctl.ncell; ++i) {
    auto& ci = gw_cell(i);
    if (ci.status == 2) {
      ci.head_new = ci.head_ini;
      ci.stor = saturated_volume(ci, ci.head_ini);
      continue;
    }
    if (ci.status != 1) continue;
    double sum = 0.0;
    const float bi = ci.head > ci.bottom ? ci.head - ci.bottom : 0.0f;
    for (int j = 1; j <= gw_nbr.ncon(i); ++j) {
      auto& f = gw_nbr(i, j);
      const auto& cn = gw_cell(f.nbr_id);
      if (cn.status == 0 || (cn.status == 2 && ctl.bc_type == 2)) continue;
      const float w = face_width(ci, cn);
      const float d = centroid_distance(ci, cn);
      // Harmonic mean of the two conductivities; a cell of zero conductivity closes the face.
      const float ksum = ci.k + cn.k;
      const float kf = (ci.k > 0.0f && cn.k > 0.0f && ksum > 0.0f) ? 2.0f * ci.k * cn.k / ksum : 0.0f;
      const float bn = cn.head > cn.bottom ? cn.head - cn.bottom : 0.0f;
      const float b = 0.5f * (bn + bi);
      const float q = (d > 0.0f) ? (cn.head - ci.head) * kf * w * b / d : 0.0f;
      f.nbr_q = q;
      f.nbr_b = b;
      if (cn.status == 2) {
        gw_terms_day(i)(BNDR) += dt * q;
      } else {
        gw_terms_day(i)(LATL) += dt * q;
        gw_terms_yr(i)(LATL) += dt * q;
      }
      sum += q;
    }
    const float dv = dt * static_cast<float>(sum + gw_terms_day(i)(TOTAL));
    const float capacity = ci.sy * ci.area;
    ci.head_new = capacity > 0.0f ? ci.head + dv / capacity : ci.head;
    // The stored volume after the sub-step is the water above the bottom at the new head (0 when
    // the head lies at or below it), the volume whose heat the heat step holds and the balance
    // reports. Adding the volume change to the stored volume instead would count the day's sinks
    // twice, since the sinks booked before the solution have already lowered it and the change
    // holds them again: a cell losing water at its own temperature would grow warmer.
    ci.stor = saturated_volume(ci, ci.head_new);
  }
}

// One explicit heat sub-step of length dt: upwind advection across the faces, conduction and the
// day's heat sources and sinks. Boundary cells keep their temperature.
void heat_step(float dt) {
  const auto& ctl = gw_control;
  for (int i = 1; i <= ctl.ncell; ++i) {
    const auto& ci = gw_cell(i);
    auto& hi = gw_heat(i);
    if (ci.status == 2) {
      hi.temp_new = hi.temp;
      continue;
    }
    if (ci.status != 1) continue;
    double adv = 0.0;
    double cond = 0.0;
    for (int j = 1; j <= gw_nbr.ncon(i); ++j) {
      const auto& f = gw_nbr(i, j);
      const auto& cn = gw_cell(f.nbr_id);
      const float tn = gw_heat(f.nbr_id).temp;
      const float h = f.nbr_q > 0.0f ? f.nbr_q * rho_c * tn : f.nbr_q * rho_c * hi.temp;
      if (cn.status == 2) {
        heat_terms_day(i)(8) += dt * h;
      } else {
        heat_terms_day(i)(6) += dt * h;
        heat_terms_yr(i)(6) += dt * h;
      }
      adv += h;
      const float d = centroid_distance(ci, cn);
      if (d > 0.0f && f.nbr_b > 0.0f) cond += ctl.heat_cond * face_width(ci, cn) * (tn - hi.temp) / d * f.nbr_b;
    }
    heat_terms_day(i)(7) += dt * static_cast<float>(cond);
    heat_terms_yr(i)(7) += dt * static_cast<float>(cond);
    hi.heat_start = std::max(0.0f, hi.heat_start + dt * static_cast<float>(adv + heat_terms_day(i)(16) + cond));
    hi.temp_new = ci.stor > 0.0f ? hi.heat_start / (rho_c * ci.stor) : 0.0f;
  }
}

}  // namespace

// First-order reactions of nitrate, phosphorus and the salt ions (g/day for each solute), the
// salt ions dissolved from or precipitated onto the cell's minerals during a transport sub-step of
// length dt, as a rate (g/day) so that the sub-step moves the whole equilibrium mass, and the
// reactions of selenate, selenite and boron.
void gwflow_cell_chem(int cell, float vol, float dt, float* react, float* mineral) {
  const auto& ctl = gw_control;
  for (int s = 1; s <= ctl.n_solutes; ++s) react[s] = mineral[s] = 0.0f;
  const auto& cat = constituent_mass_module::constituent_catalog;
  const int nsalt = ctl.salt_flag == 1 ? cat.salt_list.num : 0;
  const int nfirst = std::min(ctl.n_solutes, 2 + nsalt);
  for (int s = 1; s <= nfirst; ++s) react[s] = sol_rate(s) * vol * gw_solute(s, cell).conc;
  if (nsalt > 0 && ctl.minerals_flag && dt > 0.0f) {
    salt_chem_gw_cell(cell, vol);
    const auto& chem = salt_module::gwflow_chem_mass;
    for (int s = 3; s <= nfirst && s <= chem.ubound(); ++s) mineral[s] = chem(s) / dt;
  }
  // Selenate, selenite and boron follow the salt ions; their chemistry needs all three.
  const int m = 2 + nsalt;
  if (ctl.cs_flag != 1 || cat.cs_list.num < 3 || m + 3 > ctl.n_solutes || !gw_cs.in_bounds(cell)) return;
  auto& rx = gw_cs(cell);
  auto c = [cell](int s) { return gw_solute(s, cell).conc; };
  const float no3 = c(1);
  // Nitrate slows the reduction of selenate and selenite; without nitrate there is no slowing.
  const float denom = no3 + rx.rxn(1);
  const float inhib = denom > 0.0f ? rx.rxn(1) / denom : 1.0f;
  const float to_seo3 = c(m + 1) * inhib * rx.rxn(6);  // selenate reduced to selenite, g/m3/day
  const float seo3_out = inhib * c(m + 2) * rx.rxn(7);  // selenite reduced further
  // Selenium released from the reactive materials by oxygen and by nitrate; the nitrate term uses
  // the running total of the nitrate consumed over the materials walked so far. A material with
  // no selenium ratio releases nothing.
  float no3_used = 0.0f, release_oxy = 0.0f, release_no3 = 0.0f;
  const int nmat = mat_on.allocated() && cell <= mat_on.ubound(2) ? std::min(rx.nmat, mat_on.ubound(1)) : 0;
  for (int t = 1; t <= nmat; ++t) {
    if (mat_on(t, cell) != 1) continue;
    no3_used += mat_par3(t, cell) * no3;
    const float ratio = mat_par1(t, cell);
    if (ratio <= 0.0f) continue;
    release_oxy += mat_par2(t, cell) * rx.rxn(2) * 1.41f * (1.0f / ratio);
    release_no3 += 4.028571f * no3_used * (1.0f / ratio);
  }
  react[m + 1] = (release_oxy - to_seo3 + release_no3) * vol;
  react[m + 2] = (to_seo3 - seo3_out) * vol;
  react[1] -= no3_used * vol;
  react[m + 3] = vol * c(m + 3) * sol_rate(m + 3);
}

namespace {

// One transport sub-step k of n of the head sub-step just made, of length dt. Advection,
// dispersion and reactions are slowed by the retardation factor; the day's sources and sinks are
// not, so the dissolved mass changes by exactly the booked terms. The part held back by sorption is
// reported in sorb.
void solute_step(int k, int n, float dt) {
  const auto& ctl = gw_control;
  float adv[101], disp[101], react[101], mineral[101];
  for (int i = 1; i <= ctl.ncell; ++i) {
    const auto& ci = gw_cell(i);
    if (ci.status == 2) {
      for (int s = 1; s <= ctl.n_solutes; ++s) gw_solute(s, i).conc_new = gw_solute(s, i).conc;
      continue;
    }
    if (ci.status != 1) continue;
    const float v1 = saturated_volume(ci, ci.head_prev);
    const float v2 = saturated_volume(ci, ci.head);
    const float vol = v1 + (static_cast<float>(k) / static_cast<float>(n)) * (v2 - v1);
    for (int s = 1; s <= ctl.n_solutes; ++s) adv[s] = disp[s] = 0.0f;
    for (int j = 1; j <= gw_nbr.ncon(i); ++j) {
      const auto& f = gw_nbr(i, j);
      const auto& cn = gw_cell(f.nbr_id);
      const float w = face_width(ci, cn);
      for (int s = 1; s <= ctl.n_solutes; ++s) {
        const float cns = gw_solute(s, f.nbr_id).conc;
        const float cis = gw_solute(s, i).conc;
        adv[s] += f.nbr_q > 0.0f ? f.nbr_q * cns : f.nbr_q * cis;
        if (f.nbr_b > 0.0f && w > 0.0f) disp[s] += (cns - cis) / w * (ctl.disp_coef * f.nbr_b);
      }
    }
    gwflow_cell_chem(i, vol, dt, react, mineral);
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      auto& e = gw_solute(s, i);
      auto& td = sol_terms_day(s, i);
      auto& ty = sol_terms_yr(s, i);
      const float r = sol_retard(s) > 0.0f ? sol_retard(s) : 1.0f;
      const float moved = adv[s] + disp[s] + react[s] + mineral[s];
      const float dm = dt * (moved / r + td(S_TOTAL));
      const float held = dt * moved - dt * moved / r;
      e.mass = std::max(0.0f, e.mass + dm);
      // A cell without water holds its mass (none of it dissolved) until water returns, so the
      // mass that reaches a dry cell is not lost.
      e.conc_new = vol > 0.0f ? e.mass / vol : 0.0f;
      td(S_ADVN) += adv[s] * dt / r;
      td(S_DISP) += disp[s] * dt / r;
      const int rs = react[s] > 0.0f ? S_RCTI : S_RCTO;
      td(rs) += react[s] * dt / r;
      ty(rs) += react[s] * dt / r;
      td(S_MINL) += mineral[s] * dt / r;
      ty(S_MINL) += mineral[s] * dt / r;
      td(S_SORB) += held;
      ty(S_SORB) += held;
    }
  }
}


}  // namespace

// ---- The day -------------------------------------------------------------------------------

void gwflow_simulate() {
  auto& ctl = gw_control;
  const auto& t = time_module::sim_time;
  plat::wlist(plat::GWFLOW_RECORD_UNIT, "gwflow subroutine called:", t.yr, t.jday);
  if (ctl.ncell < 1) return;

  for (int i = 1; i <= ctl.ncell; ++i) {
    auto& c = gw_cell(i);
    if (c.status > 0) c.stor = saturated_volume(c, c.head);
  }
  if (heat_on()) {
    for (int i = 1; i <= ctl.ncell; ++i) gw_heat(i).heat_start = rho_c * gw_heat(i).temp * gw_cell(i).stor;
  }
  // Water that the soils, wetlands and channels took after the last solution has already left
  // the cell: the sinks of this day cap their takes by what remains.
  for (int i = 1; i <= ctl.ncell; ++i) {
    auto& c = gw_cell(i);
    if (c.status != 1) continue;
    float taken = 0.0f;
    for (int k = RECH; k <= CANL; ++k) taken += std::min(0.0f, gw_terms_day(i)(k));
    if (taken < 0.0f) c.stor = std::max(0.0f, c.stor + taken);
  }

  gwflow_hru_to_cells();
  gwflow_gw_et();

  // The HRUs' irrigation pumping of the day into the month and year sums.
  if (hru_pump_day.allocated()) {
    for (int h = hru_pump_day.lbound(); h <= hru_pump_day.ubound(); ++h) {
      hru_pump_mo(h) += hru_pump_day(h);
      hru_pump_yr(h) += hru_pump_day(h);
    }
    if (ctl.pump_obs_found) {
      plat::FmtWriter w(plat::GWFLOW_PUMPING_HRU_OBS_UNIT, "(I8,I8,1000(F12.3))");
      w << t.yr << t.jday;
      for (int k = 1; k <= ctl.npump_obs; ++k) {
        pump_obs_day(k) = hru_pump_day(pump_obs_hru(k));
        w << pump_obs_day(k);
      }
    }
    hru_pump_day.fill(0.0f);
  }

  gwflow_pumpex_apply();
  if (ctl.tile_flag == 1 && ctl.tile_groups_on == 1) tile_groups();
  gwflow_canal_seep();
  // Reservoirs exchange with the cells around their cells here, in the day's sources and sinks;
  // each reservoir's own day then takes the seepage set for it.
  if (ctl.resv_flag == 1 && res_cells.allocated()) {
    for (int r = 1; r <= res_cells.groups(); ++r) gwflow_res_exchange(r);
  }

  // Totals of the day's sources and sinks of the active cells (lateral and boundary flow come
  // from the head solution; the unmet demand ppdf is no water).
  for (int i = 1; i <= ctl.ncell; ++i) {
    if (gw_cell(i).status != 1) continue;
    auto& d = gw_terms_day(i);
    d(TOTAL) = d(RECH) + d(GWET) + d(GWSW) + d(SWGW) + d(SATX) + d(SOIL) + d(PPAG) + d(PPEX) + d(TILE) + d(RESV) +
               d(WETL) + d(CANL) + d(FPLN);
    if (heat_on()) {
      auto& h = heat_terms_day(i);
      h(16) = h(0) + h(1) + h(2) + h(3) + h(4) + h(5) + h(9) + h(10) + h(11) + h(12) + h(13) + h(15) + h(14);
    }
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) {
        auto& e = sol_terms_day(s, i);
        float tot = 0.0f;
        for (int k = S_RECH; k <= S_CANL; ++k) tot += e(k);
        e(S_TOTAL) = tot;
      }
    }
  }

  for (int i = 1; i <= ctl.ncell; ++i) {
    auto& c = gw_cell(i);
    if (c.status != 1) continue;
    c.vbef = (c.head - c.bottom) * c.area * c.sy;
    if (heat_on()) gw_heat(i).heat_bef = rho_c * gw_heat(i).temp * c.vbef;
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) gw_solute(s, i).mass_bef = gw_solute(s, i).mass;
    }
  }

  // Every day is split into whole sub-steps no longer than ts, so that the whole day's sources
  // and sinks reach the heads whatever ts is.
  const int nsub = std::max(1, static_cast<int>(std::ceil(1.0 / static_cast<double>(ctl.ts) - 1e-6)));
  const float dt = 1.0f / static_cast<float>(nsub);
  const int ntsub = ctl.n_tsub;
  const float dt_sol = ntsub > 0 ? dt / static_cast<float>(ntsub) : 0.0f;

  for (int i = 1; i <= ctl.ncell; ++i) {
    auto& c = gw_cell(i);
    c.head_new = 0.0f;
    c.head_prev = 0.0f;
    if (heat_on()) gw_heat(i).temp_new = 0.0f;
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) gw_solute(s, i).conc_new = 0.0f;
    }
  }

  for (int step = 1; step <= nsub; ++step) {
    head_step(dt);
    for (int i = 1; i <= ctl.ncell; ++i) {
      auto& c = gw_cell(i);
      c.head_prev = c.head;
      c.head = c.head_new;
    }
    if (heat_on()) {
      heat_step(dt);
      for (int i = 1; i <= ctl.ncell; ++i) {
        auto& h = gw_heat(i);
        h.temp_prev = h.temp;
        h.temp = h.temp_new;
      }
    }
    if (solutes_on()) {
      for (int k = 1; k <= ntsub; ++k) {
        solute_step(k, ntsub, dt_sol);
        for (int i = 1; i <= ctl.ncell; ++i) {
          for (int s = 1; s <= ctl.n_solutes; ++s) gw_solute(s, i).conc = gw_solute(s, i).conc_new;
        }
      }
    }
  }

  days_mo += 1;
  days_yr += 1;
  for (int i = 1; i <= ctl.ncell; ++i) {
    auto& c = gw_cell(i);
    c.head_sum_mo += c.head;
    c.head_sum_yr += c.head;
    if (heat_on()) {
      gw_heat(i).temp_sum_mo += gw_heat(i).temp;
      gw_heat(i).temp_sum_yr += gw_heat(i).temp;
    }
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) {
        gw_solute(s, i).conc_sum_mo += gw_solute(s, i).conc;
        gw_solute(s, i).conc_sum_yr += gw_solute(s, i).conc;
      }
    }
  }

  if (rech_unplaced_day > 0.0) {
    plat::wlist(plat::GWFLOW_RECORD_UNIT, "recharge that reached no active cell (m3):", rech_unplaced_day);
    if (!rech_unplaced_warned) {
      plat::note(plat::NoteEffect::changes_results,
                 "gwflow: recharge of HRUs without an active cell is not placed on the grid (see gwflow_record)");
      rech_unplaced_warned = true;
    }
    rech_unplaced_day = 0.0;
  }

  if (!grid_work.allocated() || grid_work.ubound() != ctl.ncell) grid_work.allocate(1, ctl.ncell, 0.0f);
  gwflow_state_grids_times();
  day_averages();
  balance_day();
  gwflow_obs_day();
  if (t.end_mon == 1) {
    gwflow_huc12_month();
    state_grids(true);
    flux_grids_mo();
    days_mo = 0;
  }
  if (t.end_yr == 1) {
    state_grids(false);
    flux_grids_yr();
    balance_yr();
    gwflow_obs_head_year();
    days_yr = 0;
  }
  if (t.end_sim == 1) {
    hru_pump_tables_write();
    balance_aa();
    gwflow_fit_stats();
    gwflow_huc12_total();
  }

  for (int i = 1; i <= ctl.ncell; ++i) {
    gw_terms_day(i) = {};
    if (heat_on()) heat_terms_day(i) = {};
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) sol_terms_day(s, i) = {};
    }
  }
  ctl.satx_count = 0;
}
