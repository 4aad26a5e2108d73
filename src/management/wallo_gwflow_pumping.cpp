// gwflow cells pumped for water-allocation demands.
#include "management/wallo_gwflow_pumping.h"

#include <algorithm>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "management/wallo_constituents.h"

using namespace gwflow_module;

namespace {

constexpr float rho_c = 1000.f * 4182.f;  // water density x specific heat, J/(m3 deg C)
// Term slots of the pumping in the heat and solute term records (the water slots are PPAG and
// PPEX of the cell terms).
constexpr int HEAT_PPAG = 9;
constexpr int HEAT_PPEX = 10;
constexpr int SOL_PPAG = 5;
constexpr int SOL_PPEX = 6;

bool heat_on() { return gw_control.heat_flag == 1 && gw_heat.allocated() && heat_terms_day.allocated(); }
bool solutes_on() {
  return gw_control.solute_flag == 1 && gw_control.n_solutes > 0 && gw_solute.allocated() &&
         sol_terms_day.allocated();
}

// Pumps q m3 from cell i (a model cell). Only an active cell gives water: the head solution
// applies the day terms of active cells only, so water booked elsewhere would never leave the
// aquifer. What earlier pumpings of the day took from the cell is no longer there.
void pump_cell(int i, float q, bool irrigation, int hru, float& pumped, float& not_met) {
  if (i < 1 || i > gw_control.ncell || !gw_cell.in_bounds(i) || gw_cell(i).status != 1) {
    not_met += q;
    return;
  }
  const auto& c = gw_cell(i);
  auto& day = gw_terms_day(i);
  const float stored = c.head > c.bottom ? (c.head - c.bottom) * c.area * c.sy : 0.f;
  const float avail = std::max(0.f, stored + day(PPAG) + day(PPEX));
  const float p = std::min(avail, q);
  const float u = q - p;
  pumped += p;
  not_met += u;
  const int slot = irrigation ? PPAG : PPEX;
  day(slot) -= p;
  day(PPDF) += u;
  gw_terms_mo(i)(slot) -= p;
  gw_terms_yr(i)(slot) -= p;
  gw_terms_yr(i)(PPDF) += u;

  if (heat_on() && gw_heat.in_bounds(i)) {
    const float t = gw_heat(i).temp;
    const float heat = std::max(0.f, rho_c * t * avail);
    const float h = std::min(heat, std::max(0.f, t * rho_c * p));
    const int hs = irrigation ? HEAT_PPAG : HEAT_PPEX;
    heat_terms_day(i)(hs) -= h;
    heat_terms_yr(i)(hs) -= h;
  }
  if (solutes_on() && p > 0.f) {
    const int ns = gw_control.n_solutes;
    const int ss = irrigation ? SOL_PPAG : SOL_PPEX;
    float removed[64] = {};
    const int nkeep = std::min(ns, 64);
    for (int s = 1; s <= ns; ++s) {
      const auto& sol = gw_solute(s, i);
      auto& sd = sol_terms_day(s, i);
      const float mass_left = std::max(0.f, sol.mass + sd(SOL_PPAG) + sd(SOL_PPEX));  // g
      const float r = std::clamp(sol.conc * p / 1000.f, 0.f, std::max(0.f, mass_left / 1000.f));      // kg
      sd(ss) -= 1000.f * r;
      sol_terms_yr(s, i)(ss) -= 1000.f * r;
      if (s <= nkeep) removed[s - 1] = r;
    }
    if (irrigation) wallo_gw_solutes_to_hru(hru, removed, nkeep);
  }
}

}  // namespace

void wallo_gwflow_pump(int cell, int object, float request, float& pumped, float& not_met,
                       const plat::Chr<10>& demand_type) {
  pumped = 0.f;
  not_met = 0.f;
  const bool irrigation = demand_type == "hru";
  if ((!irrigation && !(demand_type == "muni")) || cell < 0 || !gw_cell.allocated()) return;
  if (cell == 0) {
    const int n = hru_cells.allocated() && object >= 1 && object <= hru_cells.groups() ? hru_cells.ncon(object) : 0;
    if (n > 0) {
      const float q = request / static_cast<float>(n);
      for (int k = 1; k <= n; ++k) pump_cell(hru_cells(object, k).cell, q, irrigation, object, pumped, not_met);
    }
  } else {
    int i = cell;
    if (gw_control.grid_type == "structured") i = grid_to_cell.in_bounds(cell) ? grid_to_cell(cell) : 0;
    pump_cell(i, request, irrigation, object, pumped, not_met);
  }
  // The HRU's groundwater irrigation of the day, summed over the demands that irrigate it.
  if (irrigation && hru_pump_day.in_bounds(object)) hru_pump_day(object) += pumped;
}
