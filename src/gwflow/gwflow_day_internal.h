// What the gwflow day's source files share: the solute and heat slots of the day terms, the
// booking of water, heat and solute mass in a cell's terms, the cell that takes what is given to a
// boundary cell, and the balances and grid outputs that the day calls at its end. Only the gwflow
// day's own files include it.
#pragma once

#include <algorithm>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"

namespace gwflow_day {

using namespace gwflow_module;

constexpr float water_density = 1000.0f;       // kg/m3
constexpr float water_heat_capacity = 4182.0f;  // J/(kg deg C)
constexpr float rho_c = water_density * water_heat_capacity;

// Slot of the solute terms for each water slot that carries solutes, -1 for none.
enum SolTerm { S_RECH = 0, S_GWSW, S_SWGW, S_SOIL, S_SATX, S_PPAG, S_PPEX, S_TILE, S_RESV, S_WETL, S_FPLN, S_CANL,
               S_ADVN, S_DISP, S_RCTI, S_RCTO, S_MINL, S_SORB, S_TOTAL };
// Heat slots of the water terms rech .. canl (ppdf has none).
constexpr int kHeatSlot[16] = {0, 1, 2, 3, 4, 5, 6, 8, 9, -1, 10, 11, 12, 13, 14, 15};

inline bool heat_on() { return gw_control.heat_flag == 1 && gw_heat.allocated(); }
inline bool solutes_on() { return gw_control.solute_flag == 1 && gw_control.n_solutes > 0 && gw_solute.allocated(); }

inline float saturated_volume(const GWFLOW_CELL& c, float head) {
  return head > c.bottom ? (head - c.bottom) * c.area * c.sy : 0.0f;
}

// Books a water volume (m3, signed) in the day, month and year terms of a cell.
inline void book_water(int cell, int slot, float v) {
  gw_terms_day(cell)(slot) += v;
  gw_terms_mo(cell)(slot) += v;
  gw_terms_yr(cell)(slot) += v;
}

// Books the heat (J) of a water slot in the day and year heat terms.
inline void book_heat(int cell, int water_slot, float h) {
  const int hs = kHeatSlot[water_slot];
  heat_terms_day(cell)(hs) += h;
  heat_terms_yr(cell)(hs) += h;
}

inline void book_mass(int s, int cell, int slot, float g) {
  sol_terms_day(s, cell)(slot) += g;
  sol_terms_yr(s, cell)(slot) += g;
}

// Solute mass (g) still in a cell after the sources and sinks booked so far today.
inline float mass_available(int s, int cell) {
  float m = gw_solute(s, cell).mass;
  const auto& t = sol_terms_day(s, cell);
  for (int k = S_RECH; k <= S_CANL; ++k) m += t(k);
  return std::max(0.0f, m);
}

// The active cell that takes what is given to `cell`: itself, or for a boundary cell its nearest
// active cell; 0 when there is none.
inline int receiving_cell(int cell) {
  if (cell < 1 || cell > gw_control.ncell) return 0;
  if (gw_cell(cell).status == 2 && bnd_near_cell.allocated()) cell = bnd_near_cell(cell);
  if (cell < 1 || cell > gw_control.ncell || gw_cell(cell).status != 1) return 0;
  return cell;
}

// The HRU's links to cells when the HRU-cell links are in use; 0 links otherwise.
inline int hru_link_count(int j) {
  if (gw_control.lsu_link_flag == 1 || !hru_cells.allocated() || j < 1 || j > hru_cells.groups()) return 0;
  return hru_cells.ncon(j);
}

// Defined with the balances: the day's mean water-table depth and temperature, the watershed
// water, heat and solute balances of the day, the year and the whole run, and the day's rows of
// the tile-drain cell groups.
void day_averages();
void balance_day();
void balance_yr();
void balance_aa();
void tile_groups();

// Defined with the balances: the grids of heads, temperatures and concentrations of a month
// (month true) or a year, the month and year grids of the exchange rates, and the year's HRU
// pumping tables.
void state_grids(bool month);
void flux_grids_mo();
void flux_grids_yr();
void hru_pump_tables_write();

}  // namespace gwflow_day
