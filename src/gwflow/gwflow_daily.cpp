// The gwflow day: sources and sinks gathered into the cells, explicit head, heat and solute
// sub-steps, and the watershed-wide water, heat and solute balances.
#include "gwflow/gwflow_daily.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/calibration_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_day_outputs.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/wetland_db.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

using namespace gwflow_module;
using hru_module::hru;
using hru_module::gwsoiln;
using hru_module::gwsoilp;
using hru_module::gwsoilq;
using hru_module::hru_wet_area;
using hru_module::hru_wet_bal;
using hru_module::hru_wet_in_d;
using hru_module::hru_wet_stor;

namespace {

constexpr float water_density = 1000.0f;       // kg/m3
constexpr float water_heat_capacity = 4182.0f;  // J/(kg deg C)
constexpr float rho_c = water_density * water_heat_capacity;

constexpr const char* kDayRow = "(I8,I8,F10.3,E16.7,E16.7,1000(E13.4))";
constexpr const char* kYearRow = "(I8,50(E13.4))";

// Slot of the solute terms for each water slot that carries solutes, -1 for none.
enum SolTerm { S_RECH = 0, S_GWSW, S_SWGW, S_SOIL, S_SATX, S_PPAG, S_PPEX, S_TILE, S_RESV, S_WETL, S_FPLN, S_CANL,
               S_ADVN, S_DISP, S_RCTI, S_RCTO, S_MINL, S_SORB, S_TOTAL };
// Heat slots of the water terms rech .. canl (ppdf has none).
constexpr int kHeatSlot[16] = {0, 1, 2, 3, 4, 5, 6, 8, 9, -1, 10, 11, 12, 13, 14, 15};

bool heat_on() { return gw_control.heat_flag == 1 && gw_heat.allocated(); }
bool solutes_on() { return gw_control.solute_flag == 1 && gw_control.n_solutes > 0 && gw_solute.allocated(); }

float saturated_volume(const GWFLOW_CELL& c, float head) {
  return head > c.bottom ? (head - c.bottom) * c.area * c.sy : 0.0f;
}

// Books a water volume (m3, signed) in the day, month and year terms of a cell.
void book_water(int cell, int slot, float v) {
  gw_terms_day(cell)(slot) += v;
  gw_terms_mo(cell)(slot) += v;
  gw_terms_yr(cell)(slot) += v;
}

// Books the heat (J) of a water slot in the day and year heat terms.
void book_heat(int cell, int water_slot, float h) {
  const int hs = kHeatSlot[water_slot];
  heat_terms_day(cell)(hs) += h;
  heat_terms_yr(cell)(hs) += h;
}

void book_mass(int s, int cell, int slot, float g) {
  sol_terms_day(s, cell)(slot) += g;
  sol_terms_yr(s, cell)(slot) += g;
}

// Solute mass (g) still in a cell after the sources and sinks booked so far today.
float mass_available(int s, int cell) {
  float m = gw_solute(s, cell).mass;
  const auto& t = sol_terms_day(s, cell);
  for (int k = S_RECH; k <= S_CANL; ++k) m += t(k);
  return std::max(0.0f, m);
}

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

// The active cell that takes what is given to `cell`: itself, or for a boundary cell its nearest
// active cell; 0 when there is none.
int receiving_cell(int cell) {
  if (cell < 1 || cell > gw_control.ncell) return 0;
  if (gw_cell(cell).status == 2 && bnd_near_cell.allocated()) cell = bnd_near_cell(cell);
  if (cell < 1 || cell > gw_control.ncell || gw_cell(cell).status != 1) return 0;
  return cell;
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

// The HRU's links to cells when the HRU-cell links are in use; 0 links otherwise.
int hru_link_count(int j) {
  if (gw_control.lsu_link_flag == 1 || !hru_cells.allocated() || j < 1 || j > hru_cells.groups()) return 0;
  return hru_cells.ncon(j);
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

// ---- Balances ------------------------------------------------------------------------------

double balance_error(double before, double terms, double after) {
  return gwflow_balance_error(before, terms, after);
}

int active_count() {
  int n = 0;
  for (int i = 1; i <= gw_control.ncell; ++i) n += gw_cell(i).status == 1 ? 1 : 0;
  return n;
}

void day_averages() {
  const int n = active_count();
  double depth = 0.0, temp = 0.0;
  for (int i = 1; i <= gw_control.ncell; ++i) {
    const auto& c = gw_cell(i);
    if (c.status != 1) continue;
    depth += c.elev - c.head;
    if (heat_on()) temp += gw_heat(i).temp;
  }
  wt_depth_avg = n > 0 ? static_cast<float>(depth / n) : 0.0f;
  temp_avg = (n > 0 && heat_on()) ? static_cast<float>(temp / n) : 0.0f;
}

void balance_day() {
  const auto& ctl = gw_control;
  const auto& t = time_module::sim_time;
  for (int i = 1; i <= ctl.ncell; ++i) {
    auto& c = gw_cell(i);
    if (c.status != 1) continue;
    c.vaft = (c.head - c.bottom) * c.area * c.sy;
    if (heat_on()) gw_heat(i).heat_aft = rho_c * gw_heat(i).temp * c.vaft;
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) gw_solute(s, i).mass_aft = gw_solute(s, i).mass;
    }
  }
  gwflow_huc12_day();
  gwflow_group_balance_day();
  const double to_mm = 1000.0 / (static_cast<double>(ctl.watershed_area) * 10000.0);
  // Water.
  double vbef = 0.0, vaft = 0.0, sum[16] = {};
  for (int i = 1; i <= ctl.ncell; ++i) {
    const auto& c = gw_cell(i);
    if (c.status != 1) continue;
    vbef += c.vbef;
    vaft += c.vaft;
    for (int k = 0; k < 16; ++k) sum[k] += gw_terms_day(i)(k);
  }
  double terms = 0.0;
  for (int k = 0; k < 16; ++k) terms += k == PPDF ? 0.0 : sum[k];
  const double error = balance_error(vbef, terms, vaft);
  const double satfr = ctl.nactive > 0 ? static_cast<double>(ctl.satx_count) / ctl.nactive : 0.0;
  // Columns in file order: rech gwet gwsw swgw satx soil latl bndr ppag ppex tile resv wetl canl fpln, then ppdf.
  const int order[15] = {RECH, GWET, GWSW, SWGW, SATX, SOIL, LATL, BNDR, PPAG, PPEX, TILE, RESV, WETL, CANL, FPLN};
  if (ctl.print_day == 1) {
    plat::FmtWriter w(plat::GWFLOW_BALANCE_GW_DAY_UNIT, kDayRow);
    w << t.yr << t.jday << ctl.ts << vbef * to_mm << vaft * to_mm;
    for (int k : order) w << sum[k] * to_mm;
    w << error << satfr << static_cast<double>(wt_depth_avg) << sum[PPDF] * to_mm;
  }
  const float dvol = static_cast<float>((vaft - vbef) * to_mm);
  gw_bal_yr[0] += dvol;
  gw_bal_aa[0] += dvol;
  for (int k = 0; k < 15; ++k) {
    gw_bal_yr[k + 1] += static_cast<float>(sum[order[k]] * to_mm);
    gw_bal_aa[k + 1] += static_cast<float>(sum[order[k]] * to_mm);
  }
  gw_bal_yr[16] += static_cast<float>(sum[PPDF] * to_mm);
  gw_bal_aa[16] += static_cast<float>(sum[PPDF] * to_mm);

  // Heat, in MJ; columns rech .. bndr are slots 0 .. 8, then ppag ppex tile resv wetl canl fpln.
  if (heat_on()) {
    double hbef = 0.0, haft = 0.0, hs[16] = {};
    for (int i = 1; i <= ctl.ncell; ++i) {
      if (gw_cell(i).status != 1) continue;
      hbef += gw_heat(i).heat_bef;
      haft += gw_heat(i).heat_aft;
      for (int k = 0; k < 16; ++k) hs[k] += heat_terms_day(i)(k);
    }
    double hterms = 0.0;
    for (double v : hs) hterms += v;
    const double herr = balance_error(hbef, hterms, haft);
    const int horder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14};
    if (ctl.print_day == 1) {
      plat::FmtWriter w(plat::GWFLOW_BALANCE_HEAT_DAY_UNIT, kDayRow);
      w << t.yr << t.jday << ctl.ts << hbef / 1e6 << haft / 1e6;
      for (int k : horder) w << hs[k] / 1e6;
      w << herr << static_cast<double>(temp_avg);
    }
    heat_bal_yr[0] += static_cast<float>((haft - hbef) / 1e6);
    heat_bal_aa[0] += static_cast<float>((haft - hbef) / 1e6);
    for (int k = 0; k < 16; ++k) {
      heat_bal_yr[k + 1] += static_cast<float>(hs[horder[k]] / 1e6);
      heat_bal_aa[k + 1] += static_cast<float>(hs[horder[k]] / 1e6);
    }
  }

  // Solutes, in kg; columns rech gwsw swgw satx soil advn disp rcti rcto minl sorb ppag ppex tile resv wetl canl fpln.
  if (solutes_on()) {
    const int sorder[18] = {S_RECH, S_GWSW, S_SWGW, S_SATX, S_SOIL, S_ADVN, S_DISP, S_RCTI, S_RCTO,
                            S_MINL, S_SORB, S_PPAG, S_PPEX, S_TILE, S_RESV, S_WETL, S_CANL, S_FPLN};
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      float mbef = 0.0f, maft = 0.0f, ms[18] = {};
      for (int i = 1; i <= ctl.ncell; ++i) {
        if (gw_cell(i).status != 1) continue;
        mbef += gw_solute(s, i).mass_bef / 1000.0f;
        maft += gw_solute(s, i).mass_aft / 1000.0f;
        for (int k = 0; k < 18; ++k) ms[k] += sol_terms_day(s, i)(k) / 1000.0f;
      }
      ms[S_SORB] = -ms[S_SORB];
      float mterms = 0.0f;
      for (int k = 0; k < 18; ++k) mterms += k == S_SORB ? 0.0f : ms[k];
      const double merr = balance_error(mbef, mterms, maft);
      if (ctl.print_day == 1) {
        plat::FmtWriter w(plat::GWFLOW_SOLUTE_DAY_BASE + s, kDayRow);
        w << t.yr << t.jday << ctl.ts << mbef << maft;
        for (int k : sorder) w << ms[k];
        w << merr;
      }
      solute_bal_yr(1, s) += maft - mbef;
      solute_bal_aa(1, s) += maft - mbef;
      for (int k = 0; k < 18; ++k) {
        solute_bal_yr(k + 2, s) += ms[sorder[k]];
        solute_bal_aa(k + 2, s) += ms[sorder[k]];
      }
    }
  }
}

void balance_yr() {
  const auto& ctl = gw_control;
  const int yr = time_module::sim_time.yr;
  if (ctl.print_yr == 1) {
    plat::FmtWriter w(plat::GWFLOW_BALANCE_GW_YR_UNIT, kYearRow);
    w << yr;
    w.items(gw_bal_yr.data(), 17);
  }
  gw_bal_yr = {};
  if (heat_on()) {
    if (ctl.print_yr == 1) {
      plat::FmtWriter w(plat::GWFLOW_BALANCE_HEAT_YR_UNIT, kYearRow);
      w << yr;
      w.items(heat_bal_yr.data(), 17);
    }
    heat_bal_yr = {};
  }
  if (solutes_on()) {
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      if (ctl.print_yr == 1) {
        plat::FmtWriter w(plat::GWFLOW_SOLUTE_YR_BASE + s, kYearRow);
        w << yr;
        for (int k = 1; k <= 19; ++k) w << solute_bal_yr(k, s);
      }
      for (int k = 1; k <= 19; ++k) solute_bal_yr(k, s) = 0.0f;
    }
  }
}

// Whole-run sums turned into yearly averages over the simulated years; the change in storage stays
// the whole-run sum.
void balance_aa() {
  const auto& ctl = gw_control;
  const int yr = time_module::sim_time.yr;
  const float n = static_cast<float>(std::max(1, time_module::sim_time.nbyr));
  for (int k = 1; k < 17; ++k) gw_bal_aa[k] /= n;
  if (ctl.print_aa == 1) {
    plat::FmtWriter w(plat::GWFLOW_BALANCE_GW_AA_UNIT, kYearRow);
    w << yr;
    w.items(gw_bal_aa.data(), 17);
  }
  if (heat_on()) {
    for (int k = 1; k < 17; ++k) heat_bal_aa[k] /= n;
    if (ctl.print_aa == 1) {
      plat::FmtWriter w(plat::GWFLOW_BALANCE_HEAT_AA_UNIT, kYearRow);
      w << yr;
      w.items(heat_bal_aa.data(), 17);
    }
  }
  if (solutes_on()) {
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      for (int k = 2; k <= 19; ++k) solute_bal_aa(k, s) /= n;
      if (ctl.print_aa == 1) {
        plat::FmtWriter w(plat::GWFLOW_SOLUTE_AA_BASE + s, kYearRow);
        w << yr;
        for (int k = 1; k <= 19; ++k) w << solute_bal_aa(k, s);
      }
    }
  }
  if (rech_unplaced_total > 0.0) {
    plat::wlist(plat::GWFLOW_RECORD_UNIT, "recharge that reached no active cell over the run (m3):",
                rech_unplaced_total);
  }
}

// The day's outflow of each tile-drain cell group and the concentration of its water, one row of
// "gwflow_tile_cell_groups".
void tile_groups() {
  const auto& ctl = gw_control;
  const int ngroup = std::min({ctl.ntile_group, 50, tile_group_cell.groups()});
  const int nsol = solutes_on() ? std::min(2, ctl.n_solutes) : 0;
  for (int g = 1; g <= ngroup; ++g) {
    double vol = 0.0;
    double mass[2] = {};
    for (int k = 1; k <= tile_group_cell.ncon(g); ++k) {
      const int cell = tile_group_cell(g, k);
      if (cell < 1 || cell > ctl.ncell) continue;
      vol += gw_terms_day(cell)(TILE);
      for (int s = 0; s < nsol; ++s) mass[s] += sol_terms_day(s + 1, cell)(S_TILE);
    }
    tile_group_flow[g - 1] = static_cast<float>(-vol / 86400.0);
    for (int s = 0; s < 2; ++s) {
      tile_group_mass[s][g - 1] = static_cast<float>(mass[s]);
      // Grams per day over the group's flow in cubic metres per second: negative when solute
      // leaves through the drains.
      const float flow = tile_group_flow[g - 1];
      tile_group_conc[s][g - 1] = flow != 0.0f ? tile_group_mass[s][g - 1] / flow : 0.0f;
    }
  }
  plat::FmtWriter w(plat::GWFLOW_TILE_GROUPS_UNIT, kDayRow);
  w << time_module::sim_time.jday << time_module::sim_time.yr;
  for (int g = 0; g < ngroup; ++g) w << tile_group_flow[g];
  if (solutes_on()) {
    for (int s = 0; s < 2; ++s) {
      for (int g = 0; g < ngroup; ++g) w << tile_group_conc[s][g];
    }
  }
}


// ---- Grid outputs --------------------------------------------------------------------------
// Month and year averages divide by the days actually added to the sums, so a run that starts or
// ends inside a period reports true averages.

struct FluxGrid {
  int unit;
  int kind;  // 0 water, 1 heat, 2 solute mass
  int slot;
  const char* title;
  int flag;  // option that must be on: 0 none, else the index below
};

enum Flag { F_NONE = 0, F_SATX, F_SOIL, F_TILE, F_PPEX, F_RESV, F_WETL, F_CANL, F_FPLN };

bool flag_on(int f) {
  const auto& c = gw_control;
  switch (f) {
    case F_SATX: return c.satx_flag == 1;
    case F_SOIL: return c.soil_flag == 1;
    case F_TILE: return c.tile_flag == 1;
    case F_PPEX: return c.pumpex_flag % 2 == 1;
    case F_RESV: return c.resv_flag % 2 == 1;
    case F_WETL: return c.wetl_flag % 2 == 1;
    case F_CANL: return c.canl_flag % 2 == 1;
    case F_FPLN: return c.fpln_flag % 2 == 1;
    default: return true;
  }
}

constexpr int kH = plat::GWFLOW_HEAT_BASE;
constexpr int kY = plat::GWFLOW_FLUX_YR_BASE;
const FluxGrid kYearGrids[] = {
    {kY + 0, 0, RECH, "Recharge (m3/day) for year:", F_NONE},
    {kH + 0, 1, 0, "Recharge heat (MJ/day) for year:", F_NONE},
    {plat::GWFLOW_MASS_RECH_UNIT, 2, S_RECH, "recharge flux for year (kg/day):", F_NONE},
    {kY + 1, 0, GWET, "Groundwater ET (m3/day) for year:", F_NONE},
    {kH + 1, 1, 1, "Groundwater ET heat flux (MJ/day) for year:", F_NONE},
    {kY + 2, 0, GWSW, "Groundwater-channel Exchange Rates (m3/day) for year:", F_NONE},
    {kH + 2, 1, 2, "Groundwater-channel heat exchange (MJ/day) for year:", F_NONE},
    {plat::GWFLOW_MASS_GWSW_UNIT, 2, S_GWSW, "gw-channel flux for year (kg/day):", F_NONE},
    {kY + 4, 0, SATX, "Saturation Excess flow rates (m3/day) for:", F_SATX},
    {kH + 3, 1, 4, "Saturation Excess flow heat flux (MJ/day) for:", F_SATX},
    {plat::GWFLOW_MASS_SATX_UNIT, 2, S_SATX, "sat. excess flux for year (kg/day):", F_SATX},
    {kY + 3, 0, SOIL, "Groundwater --> Soil Transfer rates (m3/day) for:", F_SOIL},
    {kH + 4, 1, 5, "Groundwater --> Soil Transfer heat flux (MJ/day) for:", F_SOIL},
    {plat::GWFLOW_MASS_SOIL_UNIT, 2, S_SOIL, "gw-->soil flux for year (kg/day):", F_SOIL},
    {plat::GWFLOW_FLUX_LATL_UNIT, 0, LATL, "Lateral flow for year:", F_NONE},
    {kY + 7, 0, TILE, "Tile Drain Outflow rates (m3/day) for:", F_TILE},
    {kH + 5, 1, 11, "Tile Drain Outflow heat flux (MJ/day) for:", F_TILE},
    {plat::GWFLOW_MASS_TILE_UNIT, 2, S_TILE, "tile drain flux for year (kg/day):", F_TILE},
    {kY + 5, 0, PPAG, "Pumping rates (m3/day) for year:", F_NONE},
    {kH + 6, 1, 9, "Irrigation pumping heat flux (MJ/day) for year:", F_NONE},
    {plat::GWFLOW_MASS_PPAG_UNIT, 2, S_PPAG, "ag pumping flux for year (kg/day):", F_NONE},
    {-1, 0, 0, "", F_NONE},  // the HRU pumping of the year is filed here
    {plat::GWFLOW_FLUX_PPAG_DEFICIENT_UNIT, 0, PPDF, "Pumping rates (m3/day) not satisfied for year:", F_NONE},
    {kY + 6, 0, PPEX, "Pumping rates (m3/day) for year:", F_PPEX},
    {kH + 7, 1, 10, "Pumping heat fluxes (MJ/day) for year:", F_PPEX},
    {plat::GWFLOW_MASS_PPEX_UNIT, 2, S_PPEX, "ex pumping flux for year (kg/day):", F_PPEX},
    {kY + 8, 0, RESV, "Groundwater-Reservoir Exchange rates (m3/day) for:", F_RESV},
    {kH + 8, 1, 12, "Groundwater-Reservoir heat flux (MJ/day) for:", F_RESV},
    {plat::GWFLOW_MASS_RESV_UNIT, 2, S_RESV, "gw-reservoir flux for year (kg/day):", F_RESV},
    {kY + 9, 0, WETL, "Groundwater outflow rates (m3/day) to wetlands for:", F_WETL},
    {kH + 9, 1, 13, "Groundwater heat flux (MJ/day) to wetlands for:", F_WETL},
    {plat::GWFLOW_MASS_WETL_UNIT, 2, S_WETL, "gw-wetland flux for year (kg/day):", F_WETL},
    {kY + 11, 0, CANL, "Groundwater-Canal Exchange rates (m3/day) for:", F_CANL},
    {kH + 11, 1, 15, "Groundwater-Canal heat flux (MJ/day) for:", F_CANL},
    {plat::GWFLOW_MASS_CANL_UNIT, 2, S_CANL, "gw-canal flux for year (kg/day):", F_CANL},
    {kY + 10, 0, FPLN, "Groundwater-Floodplain Exchange rates (m3/day) for:", F_FPLN},
    {kH + 10, 1, 14, "Groundwater-Floodplain heat flux (MJ/day) for:", F_FPLN},
    {plat::GWFLOW_MASS_FPLN_UNIT, 2, S_FPLN, "gw-floodplain flux for year (kg/day):", F_FPLN},
    {plat::GWFLOW_MASS_RCTI_UNIT, 2, S_RCTI, "chem. reaction flux for year (kg/day):", F_NONE},
    {plat::GWFLOW_MASS_RCTO_UNIT, 2, S_RCTO, "chem. reaction flux for year (kg/day):", F_NONE},
    {plat::GWFLOW_MASS_MINL_UNIT, 2, S_MINL, "mineral dissolved mass for year (kg/day):", F_NONE},
    {plat::GWFLOW_MASS_SORB_UNIT, 2, S_SORB, "sorption flux for year (kg/day):", F_NONE},
};

constexpr int kM = plat::GWFLOW_FLUX_MO_BASE;
const FluxGrid kMonthGrids[] = {
    {kM + 0, 0, RECH, "Recharge rates (m3/day) for month:", F_NONE},
    {kM + 1, 0, GWET, "Groundwater ET rates (m3/day) for month:", F_NONE},
    {kM + 2, 0, GWSW, "Groundwater-channel Exchange rates (m3/day) for month:", F_NONE},
    {kM + 4, 0, SATX, "Saturation excess flow rates (m3/day) for month:", F_SATX},
    {kM + 3, 0, SOIL, "Groundwater-->Soil Transfer rates (m3/day) for month:", F_SOIL},
    {kM + 7, 0, TILE, "Tile Drain Outflow rates (m3/day) for month:", F_TILE},
    {kM + 5, 0, PPAG, "Pumping rates (m3/day) for month:", F_NONE},
    {kM + 6, 0, PPEX, "Pumping rates (m3/day) for month:", F_PPEX},
    {kM + 8, 0, RESV, "Groundwater-Reservoir Exchange rates (m3/day) for month:", F_RESV},
    {kM + 9, 0, WETL, "Groundwater outflow rates (m3/day) to wetlands for month:", F_WETL},
    {kM + 10, 0, FPLN, "Groundwater-floodplain exchange rates (m3/day) for month:", F_FPLN},
    {kM + 11, 0, CANL, "Groundwater-Canal Exchange rates (m3/day) for month:", F_CANL},
};

// The block of one value per cell, with the work array of cell values.
void grid_block(int unit, const plat::Array1<float>& v, const char* structured) {
  gwflow_setup::gwflow_write_grid(unit, v, structured, "E12.3");
}

void state_grids(bool month) {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  const float days = static_cast<float>(std::max(1, month ? days_mo : days_yr));
  plat::Array1<float>& v = grid_work;
  auto title = [&](int unit) {
    if (month) {
      plat::wlist(unit, t.yr, t.mon);
    } else {
      plat::wlist(unit, t.yr);
    }
  };
  const int hu = month ? plat::GWFLOW_STATE_HEAD_MO_UNIT : plat::GWFLOW_STATE_HEAD_YR_UNIT;
  for (int i = 1; i <= c.ncell; ++i) {
    float& sum = month ? gw_cell(i).head_sum_mo : gw_cell(i).head_sum_yr;
    v(i) = sum / days;
    sum = 0.0f;
  }
  if (plat::unit_is_open(hu)) {
    title(hu);
    grid_block(hu, v, "F12.3");
    plat::write_line(hu, "");
  }
  if (heat_on()) {
    const int tu = month ? plat::GWFLOW_STATE_TEMP_MO_UNIT : plat::GWFLOW_STATE_TEMP_YR_UNIT;
    for (int i = 1; i <= c.ncell; ++i) {
      float& sum = month ? gw_heat(i).temp_sum_mo : gw_heat(i).temp_sum_yr;
      v(i) = sum / days;
      sum = 0.0f;
    }
    if (plat::unit_is_open(tu)) {
      title(tu);
      grid_block(tu, v, "F12.3");
      plat::write_line(tu, "");
    }
  }
  if (solutes_on()) {
    const int cu = month ? plat::GWFLOW_STATE_CONC_MO_UNIT : plat::GWFLOW_STATE_CONC_YR_UNIT;
    const bool open = plat::unit_is_open(cu);
    if (open) title(cu);
    for (int s = 1; s <= c.n_solutes; ++s) {
      for (int i = 1; i <= c.ncell; ++i) {
        float& sum = month ? gw_solute(s, i).conc_sum_mo : gw_solute(s, i).conc_sum_yr;
        v(i) = sum / days;
        sum = 0.0f;
      }
      if (open) {
        plat::wlist(cu, solute_name(s));
        grid_block(cu, v, "E12.3");
      }
    }
    if (open) plat::write_line(cu, "");
  }
}

void flux_grids_mo() {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  if (hru_pump_mo.allocated()) {
    const int col = t.mon + 12 * (t.yr_count - 1);
    const bool table = hru_pump_by_month.allocated() && col >= 1 && col <= hru_pump_by_month.extent(2);
    for (int h = hru_pump_mo.lbound(); h <= hru_pump_mo.ubound(); ++h) {
      if (table && h <= hru_pump_by_month.extent(1)) hru_pump_by_month(h, col) = hru_pump_mo(h);
      hru_pump_mo(h) = 0.0f;
    }
  }
  const float days = static_cast<float>(std::max(1, days_mo));
  plat::Array1<float>& v = grid_work;
  for (const auto& g : kMonthGrids) {
    for (int i = 1; i <= c.ncell; ++i) v(i) = gw_terms_mo(i)(g.slot) / days;
    if (flag_on(g.flag) && plat::unit_is_open(g.unit)) {
      plat::wlist(g.unit, g.title, t.yr, t.mon);
      grid_block(g.unit, v, "E12.3");
      plat::write_line(g.unit, "");
    }
  }
  for (int i = 1; i <= c.ncell; ++i) gw_terms_mo(i) = {};
}

void flux_grids_yr() {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  const float days = static_cast<float>(std::max(1, days_yr));
  plat::Array1<float>& v = grid_work;
  for (const auto& g : kYearGrids) {
    if (g.unit < 0) {
      if (hru_pump_yr.allocated()) {
        const int y = t.yr_count;
        const bool table = hru_pump_by_year.allocated() && y >= 1 && y <= hru_pump_by_year.extent(2);
        for (int h = hru_pump_yr.lbound(); h <= hru_pump_yr.ubound(); ++h) {
          if (table && h <= hru_pump_by_year.extent(1)) hru_pump_by_year(h, y) = hru_pump_yr(h);
          hru_pump_yr(h) = 0.0f;
        }
      }
      continue;
    }
    if (!flag_on(g.flag) || !plat::unit_is_open(g.unit)) continue;
    if (g.kind == 0) {
      for (int i = 1; i <= c.ncell; ++i) v(i) = gw_terms_yr(i)(g.slot) / days;
      plat::wlist(g.unit, g.title, t.yr);
      grid_block(g.unit, v, "E12.3");
      plat::write_line(g.unit, "");
    } else if (g.kind == 1 && heat_on()) {
      for (int i = 1; i <= c.ncell; ++i) v(i) = heat_terms_yr(i)(g.slot) / 1000000.0f / days;
      plat::wlist(g.unit, g.title, t.yr);
      grid_block(g.unit, v, "E12.3");
      plat::write_line(g.unit, "");
    } else if (g.kind == 2 && solutes_on()) {
      for (int s = 1; s <= c.n_solutes; ++s) {
        for (int i = 1; i <= c.ncell; ++i) v(i) = sol_terms_yr(s, i)(g.slot) / 1000.0f / days;
        plat::wlist(g.unit, solute_name(s), g.title, t.yr);
        grid_block(g.unit, v, "E12.3");
        plat::write_line(g.unit, "");
      }
    }
  }
  for (int i = 1; i <= c.ncell; ++i) {
    gw_terms_yr(i) = {};
    if (heat_on()) heat_terms_yr(i) = {};
    if (solutes_on()) {
      for (int s = 1; s <= c.n_solutes; ++s) sol_terms_yr(s, i) = {};
    }
  }
}

void hru_pump_tables_write() {
  if (!hru_pump_by_month.allocated() || !hru_pump_by_year.allocated()) return;
  const bool mo = plat::unit_is_open(plat::GWFLOW_PUMPING_HRU_MO_UNIT);
  const bool yr = plat::unit_is_open(plat::GWFLOW_PUMPING_HRU_YR_UNIT);
  for (int h = 1; h <= hru_pump_by_month.extent(1); ++h) {
    if (mo) {
      plat::FmtWriter w(plat::GWFLOW_PUMPING_HRU_MO_UNIT, kYearRow);
      w << h;
      for (int k = 1; k <= hru_pump_by_month.extent(2); ++k) w << hru_pump_by_month(h, k);
    }
    if (yr) {
      plat::FmtWriter w(plat::GWFLOW_PUMPING_HRU_YR_UNIT, kYearRow);
      w << h;
      for (int k = 1; k <= hru_pump_by_year.extent(2); ++k) w << hru_pump_by_year(h, k);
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
      plat::warning("gwflow: recharge of HRUs without an active cell is not placed on the grid (see gwflow_record)");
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
    unplaced_recharge(static_cast<double>(delayed) - placed);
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

// ---- Exchanges run by the channels ---------------------------------------------------------
// Each moves water between cells and the channel's stored water, so what the cells gain the
// channel loses and the other way round; heat and solute mass travel with the water.

namespace {

bool channel_ok(int ch) {
  using vk_channel_module::ch_stor;
  using vk_channel_module::vk_ch;
  return ch_stor.allocated() && vk_ch.allocated() && ch >= 1 && ch <= ch_stor.ubound() && ch <= vk_ch.ubound();
}

int salt_count() {
  return gw_control.salt_flag == 1 ? constituent_mass_module::constituent_catalog.salt_list.num : 0;
}

// The channel's mass (kg) of solute s, or nullptr when the channel keeps none.
float* channel_mass(int ch, int s) {
  auto& h = vk_channel_module::ch_stor(ch);
  if (s == 1) return &h.no3;
  if (s == 2) return &h.solp;
  if (!vk_channel_module::ch_water.allocated() || ch > vk_channel_module::ch_water.ubound()) return nullptr;
  auto& w = vk_channel_module::ch_water(ch);
  int j = s - 2;
  if (j <= salt_count()) {
    return (w.salt.allocated() && j >= w.salt.lbound() && j <= w.salt.ubound()) ? &w.salt(j) : nullptr;
  }
  j -= salt_count();
  return (gw_control.cs_flag == 1 && w.cs.allocated() && j >= w.cs.lbound() && j <= w.cs.ubound()) ? &w.cs(j)
                                                                                                       : nullptr;
}

// Concentrations (g/m3) of the channel's water at the start of an exchange: 0 when it holds 10 m3
// or less.
void channel_conc(int ch, float v0, float* conc) {
  for (int s = 1; s <= gw_control.n_solutes; ++s) {
    const float* m = v0 > 10.0f ? channel_mass(ch, s) : nullptr;
    conc[s] = m != nullptr ? *m * 1000.0f / v0 : 0.0f;
  }
}

// How one exchange between a channel and a cell treats the cell's stored volume and heat content.
struct ExchangeRule {
  int day_in, day_out, slot_net;       // water slots: day terms by direction, month and year terms
  int sol_in, sol_out, sol_net_yr;     // solute slots likewise (day by direction, year)
  bool stor_in = false;                // water entering the cell raises its stored volume
  bool cap_out = true;                 // water leaving is limited to, and lowers, the stored volume
  bool heat_cap_out = true;            // heat leaving is limited to the cell's heat content
  bool heat_content_in = false;        // heat entering changes the cell's heat content
  bool heat_content_out = false;       // heat leaving changes the cell's heat content
  int table_field = 0;                 // the channel table's exchange field: 0 gwsw, 1 canl, 2 drng
};

// Books in the channel's exchange record, which its table prints, water w (m3) and nitrate and
// soluble phosphorus n, p (kg) that the channel gained from the cells (negative: gave them).
void book_channel_exchange(int ch, int field, float w, float n, float p) {
  auto& x = vk_channel_module::ch_gwx_d;
  if (!x.in_bounds(ch)) return;
  auto& r = x(ch);
  float* const water[3] = {&r.gwsw, &r.canl, &r.drng};
  float* const nitrogen[3] = {&r.gwsw_n, &r.canl_n, &r.drng_n};
  float* const phosphorus[3] = {&r.gwsw_p, &r.canl_p, &r.drng_p};
  *water[field] += w;
  *nitrogen[field] += n;
  *phosphorus[field] += p;
}

// New temperature of a channel that held v_old m3 at temp t (deg C) and now holds v_new m3: water
// that left took the channel's own temperature; `heat_in` J arrived with the cells' water.
// The channel's heat before the exchange is its temperature times the volume it held before the
// exchange, so water leaving leaves the temperature unchanged and water arriving mixes with what
// was there. (Taking the old temperature times the volume after the exchange, as the bookkeeping
// rule states it, loses heat with every outflow and creates heat with every inflow: an empty
// channel receiving groundwater would end at the sum of the two temperatures.)
float channel_mixed_temp(float t, float v_old, float v_new, bool inflow, float heat_in) {
  if (!(v_new > 0.0f)) return 0.0f;
  if (!inflow) return t;
  return (t * rho_c * std::max(0.0f, v_old) + heat_in) / (v_new * rho_c);
}

// Moves q m3 between the channel and an active cell: q >= 0 from the channel into the cell (at most
// the channel's water), q < 0 from the cell into the channel. Returns the volume moved.
float channel_cell_move(int ch, int cell, float q, const ExchangeRule& rule, const float* conc) {
  auto& h = vk_channel_module::ch_stor(ch);
  auto& c = gw_cell(cell);
  if (q >= 0.0f) {
    q = std::min(q, std::max(0.0f, h.flo));
    if (rule.stor_in) c.stor += q;
  } else if (rule.cap_out) {
    q = std::max(q, -std::max(0.0f, c.stor));
    c.stor += q;
  }
  if (q == 0.0f) return 0.0f;
  gw_terms_day(cell)(q >= 0.0f ? rule.day_in : rule.day_out) += q;
  gw_terms_mo(cell)(rule.slot_net) += q;
  gw_terms_yr(cell)(rule.slot_net) += q;
  const float v_old = h.flo;
  h.flo -= q;
  if (heat_on()) {
    // Heat leaving the channel (q > 0) at the channel's temperature, at most the heat it held
    // before the exchange (not the old temperature times the volume left, which would keep heat
    // back from water that left), or arriving from the cell (q < 0) at the cell's temperature, at
    // most the cell's heat content.
    auto& hc = gw_heat(cell);
    float heat;
    if (q >= 0.0f) {
      heat = h.temp > 0.0f ? std::min(h.temp * rho_c * q, h.temp * rho_c * std::max(0.0f, v_old)) : 0.0f;
      if (rule.heat_content_in) hc.heat_start += heat;
      h.temp = channel_mixed_temp(h.temp, v_old, h.flo, false, 0.0f);
    } else {
      heat = hc.temp * rho_c * q;
      if (rule.heat_cap_out) heat = std::max(heat, -std::max(0.0f, hc.heat_start));
      if (rule.heat_content_out) hc.heat_start += heat;
      h.temp = channel_mixed_temp(h.temp, v_old, h.flo, true, -heat);
    }
    heat_terms_day(cell)(kHeatSlot[q >= 0.0f ? rule.day_in : rule.day_out]) += heat;
    heat_terms_yr(cell)(kHeatSlot[rule.slot_net]) += heat;
  }
  float n_gained = 0.0f, p_gained = 0.0f;
  if (solutes_on()) {
    for (int s = 1; s <= gw_control.n_solutes; ++s) {
      float* cm = channel_mass(ch, s);
      const float before = cm != nullptr ? *cm : 0.0f;
      float g;
      if (q >= 0.0f) {
        g = conc[s] * q;
        if (cm != nullptr) {
          g = std::min(g, std::max(0.0f, *cm) * 1000.0f);
          *cm -= g / 1000.0f;
        } else {
          g = 0.0f;
        }
        sol_terms_day(s, cell)(rule.sol_in) += g;
      } else {
        g = -std::min(gw_solute(s, cell).conc * -q, mass_available(s, cell));
        if (cm != nullptr) *cm -= g / 1000.0f;
        sol_terms_day(s, cell)(rule.sol_out) += g;
      }
      sol_terms_yr(s, cell)(rule.sol_net_yr) += g;
      if (cm != nullptr && s == 1) n_gained = *cm - before;
      if (cm != nullptr && s == 2) p_gained = *cm - before;
    }
  }
  // Mended fault: these exchanges changed the channel's store and no channel field showed them.
  book_channel_exchange(ch, rule.table_field, -q, n_gained, p_gained);
  return q;
}

// The streambed: a gain of the cell keeps its stored volume and heat content; water the cell gives
// lowers both.
const ExchangeRule kStreambed{SWGW, GWSW, GWSW, S_SWGW, S_GWSW, S_GWSW, false, true, true, false, true};
// The floodplain: water and heat change the cell's stored volume and heat content both ways.
const ExchangeRule kFloodplain{FPLN, FPLN, FPLN, S_FPLN, S_FPLN, S_FPLN, true, true, true, true, true};
// Canals fed by a channel: the seepage keeps the cell's stored volume but changes its heat content.
const ExchangeRule kCanal{CANL, CANL, CANL, S_CANL, S_CANL, S_CANL, false, true, true, true, true, 1};
// Tile drains: limited to the stored volume, which falls; the heat is limited to the cell's heat.
const ExchangeRule kTile{TILE, TILE, TILE, S_TILE, S_TILE, S_TILE, false, true, true, false, false, 2};
// Saturation excess: the water above the ground, with no limit and no change of the stored volume
// (the next head solution removes it); its heat is not limited either.
const ExchangeRule kSatExcess{SATX, SATX, SATX, S_SATX, S_SATX, S_SATX, false, false, false, false, false};

}  // namespace

void gwflow_chancell_flux(int channel) {
  if (!channel_ok(channel) || !chan_cells.allocated() || channel > chan_cells.groups()) return;
  const auto& ch = vk_channel_module::vk_ch(channel);
  float conc[101] = {};
  channel_conc(channel, vk_channel_module::ch_stor(channel).flo, conc);
  for (int k = 1; k <= chan_cells.ncon(channel); ++k) {
    const auto& l = chan_cells(channel, k);
    if (l.cell < 1 || l.cell > gw_control.ncell || gw_cell(l.cell).status != 1 || !(l.bed_thk > 0.0f)) continue;
    const float area = l.len * ch.chw;
    const float bed = l.elev - gw_control.stream_bed;
    const float stage = bed + ch.chd;
    const float h = gw_cell(l.cell).head;
    float q = 0.0f;
    if (h < bed) {
      q = area * l.bed_k * (ch.chd / l.bed_thk);
    } else if (h > stage) {
      q = -(l.bed_k * area * (h - stage) / l.bed_thk);
    } else if (h > bed && h < stage) {
      q = l.bed_k * area * (stage - h) / l.bed_thk;
    }
    channel_cell_move(channel, l.cell, q, kStreambed, conc);
  }
}

void gwflow_canal_conc(int channel) {
  const auto& ctl = gw_control;
  if (ctl.canl_flag != 1 || !channel_ok(channel) || !chan_canals.allocated() || channel > chan_canals.groups() ||
      !canal_cells.allocated()) {
    return;
  }
  auto& hyd = vk_channel_module::ch_stor(channel);
  const float v0 = hyd.flo;
  float conc[101] = {};
  channel_conc(channel, v0, conc);
  // Ammonium, nitrite, dissolved oxygen and organic nitrogen of the channel's water (g/m3): they
  // leave the channel with the water it gives the canals, and no cell keeps them.
  float* const other[4] = {&hyd.nh3, &hyd.no2, &hyd.dox, &hyd.orgn};
  float other_conc[4] = {};
  for (int j = 0; j < 4; ++j) other_conc[j] = v0 > 10.0f ? *other[j] * 1000.0f / v0 : 0.0f;
  const int doy = time_module::sim_time.jday;
  for (int k = 1; k <= chan_canals.ncon(channel); ++k) {
    const auto& cn = chan_canals(channel, k);
    if (doy < cn.day_beg || doy > cn.day_end || !(cn.bed_thk > 0.0f) || cn.canal < 1 ||
        cn.canal > canal_cells.groups()) {
      continue;
    }
    for (int j = 1; j <= canal_cells.ncon(cn.canal); ++j) {
      const auto& cc = canal_cells(cn.canal, j);
      if (cc.cell < 1 || cc.cell > ctl.ncell || gw_cell(cc.cell).status != 1) continue;
      const float head = gw_cell(cc.cell).head;
      const float area = cn.width * cc.len;
      const float bottom = cc.elev - cn.depth;
      float q = 0.0f;
      if (head > cc.elev) {
        q = -(cc.bed_k * area * (head - cc.elev) / cn.bed_thk);
      } else if (head < bottom) {
        q = cc.bed_k * area * cn.depth / cn.bed_thk;
      } else if (head > bottom && head < cc.elev) {
        q = cc.bed_k * area * (cc.elev - head) / cn.bed_thk;
      }
      // Groundwater that a canal takes up (q < 0) joins the channel's water, with its heat and
      // solutes, so that the water the cell loses stays in the watershed.
      const float moved = channel_cell_move(channel, cc.cell, q, kCanal, conc);
      if (moved > 0.0f) {
        for (int m = 0; m < 4; ++m) {
          const float gone = std::min(other_conc[m] * moved / 1000.0f, std::max(0.0f, *other[m]));
          *other[m] -= gone;
          // The nitrogen forms that leave with the canal water show in the canal's nitrogen.
          if (m != 2) book_channel_exchange(channel, 1, 0.0f, -gone, 0.0f);
        }
      }
    }
  }
}

namespace {

// Water leaving an active cell for the channel: tile drains and saturation excess.
void cell_to_channel(int channel, int cell, float q, const ExchangeRule& rule) {
  const float zero[101] = {};
  channel_cell_move(channel, cell, -q, rule, zero);
}

}  // namespace

void gwflow_tile_to_channel(int channel) {
  const auto& ctl = gw_control;
  if (ctl.tile_flag != 1 || !channel_ok(channel) || !tile_cells.allocated() || channel > tile_cells.groups()) return;
  const float cond = ctl.tile_cond1 * ctl.tile_cond2;
  for (int k = 1; k <= tile_cells.ncon(channel); ++k) {
    const int cell = tile_cells(channel, k);
    if (cell < 1 || cell > ctl.ncell || gw_cell(cell).status != 1) continue;
    const auto& c = gw_cell(cell);
    const float drain = c.elev - ctl.tile_depth;
    if (c.head > drain) cell_to_channel(channel, cell, (c.head - drain) * cond, kTile);
  }
}

void gwflow_satexcess_to_channel(int channel) {
  auto& ctl = gw_control;
  if (ctl.satx_flag != 1 || !channel_ok(channel) || !satx_cells.allocated() || channel > satx_cells.groups()) return;
  for (int k = 1; k <= satx_cells.ncon(channel); ++k) {
    const int cell = satx_cells(channel, k);
    if (cell < 1 || cell > ctl.ncell || gw_cell(cell).status != 1) continue;
    const auto& c = gw_cell(cell);
    if (!(c.head > c.elev)) continue;
    cell_to_channel(channel, cell, (c.head - c.elev) * c.area * c.sy, kSatExcess);
    ctl.satx_count += 1;
  }
}

void gwflow_floodplain_exchange(int channel) {
  const auto& ctl = gw_control;
  if (ctl.fpln_flag != 1 || !channel_ok(channel) || !fpln_cells.allocated() || channel > fpln_cells.groups()) return;
  const auto& ch = vk_channel_module::vk_ch(channel);
  float conc[101] = {};
  channel_conc(channel, vk_channel_module::ch_stor(channel).flo, conc);
  for (int k = 1; k <= fpln_cells.ncon(channel); ++k) {
    const auto& f = fpln_cells(channel, k);
    if (f.cell < 1 || f.cell > ctl.ncell || gw_cell(f.cell).status != 1) continue;
    float area = f.area;
    if (f.chan_link != 0 && chan_cell_len.allocated()) area = std::max(f.area - ch.chw * chan_cell_len(f.chan_link), 0.0f);
    const float flux = f.bed_k * area;
    const auto& c = gw_cell(f.cell);
    const float q = c.head > c.elev + ch.chd ? -flux : flux;
    channel_cell_move(channel, f.cell, q, kFloodplain, conc);
  }
}

// ---- Exchanges run by the HRUs -------------------------------------------------------------
// Each takes from the cells exactly what it gives the HRU's soil or wetland, with the heat and
// solute mass of that water, and books it in the cells' day terms so that the next head solution
// and the gwflow balance see it.

namespace {

bool active_cell(int cell) { return cell >= 1 && cell <= gw_control.ncell && gw_cell(cell).status == 1; }

// Part of a soil layer (m) that lies below a water table w m below the ground: none when the
// table is at or below the layer's bottom, never more than the layer's thickness.
float layer_part_below(float bottom, float thick, float w) {
  if (w >= bottom) return 0.0f;
  return std::min(thick, bottom - w);
}

}  // namespace

void gwflow_gw_to_soil(int j) {
  const auto& ctl = gw_control;
  if (ctl.soil_flag != 1) return;
  // The masses delivered to the HRU's layers are the day's: cleared before the day's transfer.
  auto& delivered = hru_gw_soil_mass;
  const bool keep_mass = delivered.allocated() && j >= delivered.lbound(1) && j <= delivered.ubound(1);
  if (keep_mass) {
    for (int l = delivered.lbound(2); l <= delivered.ubound(2); ++l) {
      for (int s = delivered.lbound(3); s <= delivered.ubound(3); ++s) delivered(j, l, s) = 0.0f;
    }
  }
  const int nlink = hru_link_count(j);
  if (nlink == 0 || !hru.in_bounds(j) || !soil_module::soil.in_bounds(j)) return;
  auto& sol = soil_module::soil(j);
  const int nly = sol.nly;
  const float area_ha = hru(j).area_ha;
  // An HRU without area or layers has no soil to take the water.
  if (nly < 1 || !(area_ha > 0.0f)) return;
  const float a_hru = area_ha * 10000.0f;
  const float z = sol.phys(nly).z / 1000.0f;
  auto& soil1 = organic_mineral_mass_module::soil1;
  const bool nutrients = soil1.in_bounds(j) && soil1(j).nly >= nly;
  float add[64];
  float part[64];
  const int nl = std::min(nly, 64);
  for (int k = 1; k <= nlink; ++k) {
    const auto& link = hru_cells(j, k);
    const int n = link.cell;
    if (!active_cell(n)) continue;
    auto& c = gw_cell(n);
    const float w = c.elev - c.head;
    if (!(w < z)) continue;
    // A water table above the ground saturates the whole profile and no more.
    const float wt = std::max(w, 0.0f);
    // What the cell's saturated profile holds, at most what the cell still stores today.
    const float want = std::min(link.cell_hru_frac * c.area * c.sy * (z - wt), std::max(0.0f, c.stor));
    if (!(want > 0.0f)) continue;
    float sum = 0.0f;
    for (int l = 1; l <= nl; ++l) {
      const auto& p = sol.phys(l);
      part[l - 1] = layer_part_below(p.z / 1000.0f, p.thick / 1000.0f, wt);
      sum += part[l - 1];
    }
    if (!(sum > 0.0f)) continue;
    // Each layer takes its share by saturated thickness, no more than its room below saturation.
    double taken_mm = 0.0;
    for (int l = 1; l <= nl; ++l) {
      const auto& p = sol.phys(l);
      const float share_mm = want * (part[l - 1] / sum) / a_hru * 1000.0f;
      add[l - 1] = std::clamp(share_mm, 0.0f, std::max(0.0f, p.ul - p.st));
      taken_mm += add[l - 1];
    }
    const float q = static_cast<float>(taken_mm / 1000.0 * a_hru);
    if (!(q > 0.0f)) continue;
    c.stor = std::max(0.0f, c.stor - q);
    book_water(n, SOIL, -q);
    const float t_cell = heat_on() ? gw_heat(n).temp : 0.0f;
    if (heat_on()) book_heat(n, SOIL, -rho_c * t_cell * q);
    for (int l = 1; l <= nl; ++l) {
      if (!(add[l - 1] > 0.0f)) continue;
      auto& p = sol.phys(l);
      const float v_old = std::max(0.0f, p.st) / 1000.0f * a_hru;
      p.st += add[l - 1];
      if (heat_on()) {
        // The layer's water and the arriving groundwater mix to one temperature.
        const float v_add = add[l - 1] / 1000.0f * a_hru;
        const float v_new = v_old + v_add;
        if (v_new > 0.0f) p.tmp = (p.tmp * v_old + t_cell * v_add) / v_new;
      }
    }
    if (gwsoilq.in_bounds(j)) gwsoilq(j) += static_cast<float>(taken_mm);
    if (!solutes_on()) continue;
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      const float g = std::min(gw_solute(s, n).conc * q, mass_available(s, n));
      if (!(g > 0.0f)) continue;
      book_mass(s, n, S_SOIL, -g);
      for (int l = 1; l <= nl; ++l) {
        if (!(add[l - 1] > 0.0f)) continue;
        const float kg_ha = static_cast<float>(g * (add[l - 1] / taken_mm)) / 1000.0f / area_ha;
        if (keep_mass && s <= delivered.ubound(3)) delivered(j, std::min(l, delivered.ubound(2)), s) += kg_ha;
        // Nitrate and soluble phosphorus join the layer's mineral pools; the salt ions and
        // other constituents reach the layers through the delivered masses.
        if (nutrients && s == 1) soil1(j).mn(l).no3 += kg_ha;
        if (nutrients && s == 2) soil1(j).mp(l).lab += kg_ha;
      }
      if (s == 1 && gwsoiln.in_bounds(j)) gwsoiln(j) += g / 1000.0f / area_ha;
      if (s == 2 && gwsoilp.in_bounds(j)) gwsoilp(j) += g / 1000.0f / area_ha;
    }
  }
}

void gwflow_gw_to_wetland(int j) {
  const auto& ctl = gw_control;
  if (ctl.wetl_flag != 1 || !hru.in_bounds(j) || !hru_wet_stor.in_bounds(j) || !hru_wet_area.in_bounds(j) ||
      !hru_wet_bal.in_bounds(j)) {
    return;
  }
  auto& v = hru_wet_stor(j);
  auto& bal = hru_wet_bal(j);
  bal.gw_inflow = 0.0f;
  bal.seepage = 0.0f;
  const int nlink = hru_link_count(j);
  const float a_w = hru_wet_area(j) * 10000.0f;
  // A wetland without surface has no bed to exchange through.
  if (nlink == 0 || !(a_w > 0.0f)) return;
  const auto& h = hru(j);
  const auto& so = objects_module::spatial_object;
  const float elev = so.in_bounds(h.obj_no) ? so(h.obj_no).elev : 0.0f;
  const float vol = std::max(0.0f, v.flo);
  const float stage = vol / a_w + elev;
  const float k_bed = h.pond_seep * 24.0f / 1000.0f;  // m/day
  const auto& wd = db_module::wet_data;
  const int hyd = wd.in_bounds(h.db.surf_stor) ? wd(h.db.surf_stor).hyd : 0;
  const float bed = wetl_bed_thk.allocated() && wetl_bed_thk.in_bounds(hyd) ? wetl_bed_thk(hyd) : 0.25f;
  const bool bed_ok = bed > 0.0f;
  const int nsol = solutes_on() ? std::min(2, ctl.n_solutes) : 0;
  double q_tot = 0.0, n_tot = 0.0, p_tot = 0.0, seep = 0.0;
  for (int k = 1; k <= nlink; ++k) {
    const auto& link = hru_cells(j, k);
    const int n = link.cell;
    if (n < 1 || n > ctl.ncell) continue;
    auto& c = gw_cell(n);
    const float a = link.hru_cell_frac * a_w;
    if (c.head > stage) {
      // Groundwater rises into the wetland: only an active cell holds water to give, and no
      // more than it still stores today.
      if (!active_cell(n)) continue;
      float q = std::max(0.0f, c.stor);
      if (bed_ok) q = std::min(q, k_bed * a * (c.head - stage) / bed);
      if (!(q > 0.0f)) continue;
      c.stor -= q;
      book_water(n, WETL, -q);
      if (heat_on()) book_heat(n, WETL, -rho_c * gw_heat(n).temp * q);
      // The wetland keeps nitrate and soluble phosphorus only; the cell keeps its other solutes.
      for (int s = 1; s <= nsol; ++s) {
        const float g = std::min(gw_solute(s, n).conc * q, mass_available(s, n));
        if (!(g > 0.0f)) continue;
        book_mass(s, n, S_WETL, -g);
        (s == 1 ? n_tot : p_tot) += g / 1000.0;
      }
      q_tot += q;
    } else {
      seep += (stage - c.head) / (bed_ok ? bed : 0.1f) * k_bed * a;
    }
  }
  const float qf = static_cast<float>(q_tot);
  v.flo += qf;
  v.no3 += static_cast<float>(n_tot);
  v.solp += static_cast<float>(p_tot);
  if (hru_wet_in_d.in_bounds(j)) {
    auto& in = hru_wet_in_d(j);
    in.flo += qf;
    in.no3 += static_cast<float>(n_tot);
    in.solp += static_cast<float>(p_tot);
  }
  bal.gw_inflow = qf;
  bal.seepage = -static_cast<float>(std::min(static_cast<double>(std::max(0.0f, v.flo)), seep));
}
