// State of the watershed-KARSTEL coupling: switches and counts, the link tables read at set-up,
// the recharge and leaching delay state, and the daily exchange values and work grids that the
// daily conversions fill and the linkage outputs sum. Grids are indexed (column, row[, layer or
// species]); species 1 is nitrate-N and 2 phosphorus.
#pragma once

#include "platform/farray.h"
#include "platform/unit_numbers.h"

namespace qlnk_module {

struct QLNK_CONTROL {
  // Switches (1 on) and counts.
  int gwsoil_switch = 0;        // groundwater may rise into the HRU soils ("qlnk.hrucells")
  int canal_switch = 0;         // "qlnk.canalcells" was read
  int canal_cell_count = 0;
  int drain_switch = 0;         // "qlnk.drngcells" was read
  int drain_count = 0;
  int resv_switch = 0;          // "qlnk.resvcells" was read: the linkage sets the reservoir stages
  int resv_cell_count = 0;
  int evt_switch = 0;           // the KARSTEL name file lists EVT
  int obs_switch = 0;           // "karstel.obs" was found
  int obs_cell_count = 0;       // observation cells of "karstel.obs", in file order
  int wallo_pump_layer = 0;     // layer water allocation pumps from (first line of the well file)
  int wallo_wells_added = 0;    // wells added by water allocation on the current day
  int wel_file_well_count = 0;  // wells listed by the KARSTEL well package itself
  int wallo_well_count = 0;     // KARSTEL well list including the wells added today

  plat::Array1<int> obs_cell_row, obs_cell_col, obs_cell_lay;

  // HRU-cell links ("qlnk.hrucells"), stored ragged: the links of HRU h are entries
  // hru_cell_first(h) .. hru_cell_first(h) + hru_cell_count(h) - 1 of the link arrays.
  plat::Array1<float> hru_delay_factor;  // exp(-1 / (delay days + 1e-6))
  plat::Array1<float> hru_rech_lagged;   // lagged recharge, mm/day
  plat::Array1<int> hru_linked;          // 1 for an HRU listed as linked
  plat::Array1<int> hru_cell_count;
  plat::Array1<int> hru_cell_first;
  plat::Array1<int> hru_cell_row, hru_cell_col;
  plat::Array1<float> hru_cell_hru_frac;   // overlap area / HRU area
  plat::Array1<float> hru_cell_area_frac;  // overlap area / cell area

  // River cells ("qlnk.chancells"); river cell r is row r of the RIV list.
  plat::Array1<int> riv_cell_channel;
  plat::Array1<float> riv_cell_length, riv_cell_bed_k, riv_cell_bed_thick;
  plat::Array1<float> riv_exchange;  // m3/day, + channel seepage into the aquifer

  // Canal cells ("qlnk.canalcells"); canal cell i is row (river cells + i) of the RIV list.
  plat::Array1<float> canal_cell_cond;
  plat::Array1<int> canal_cell_div, canal_cell_channel, canal_cell_day_start, canal_cell_day_end;
  plat::Array1<float> canal_exchange;  // m3/day, + seepage into the aquifer

  // Drains ("qlnk.drngcells"); drain j is row j of the DRN list.
  plat::Array1<int> drain_channel;
  plat::Array1<float> drain_flow;  // m3/day, negative for water leaving the aquifer

  // Reservoir cells ("qlnk.resvcells"); reservoir cell j is RES reservoir j.
  plat::Array1<int> resv_cell_res, resv_cell_row, resv_cell_col;
  plat::Array1<float> resv_exchange;  // m3/day, + seepage into the aquifer

  // Daily work arrays.
  plat::Array1<float> hru_gwet_demand;  // mm/day
  plat::Array2<float> rech_grid;        // m3/day before the groundwater-to-soil subtraction
  plat::Array2<float> gwsoil_grid;      // m3/day moved from the cell into HRU soils
  // Transport arrays (KV4N active only), kg.
  plat::Array3<float> gwsoil_load_grid, cell_leach_load, well_load_grid;
  plat::Array3<float> riv_load_grid, canal_load_grid, drain_load_grid, resv_load_grid;
  plat::Array3<float> denit_grid;             // (column, row, layer)
  plat::Array3<float> hru_gwsoil_layer_load;  // (HRU, soil layer 1..20, species), kg/ha
  plat::Array2<float> hru_leach_load;         // (HRU, species), kg/ha
  plat::Array2<float> hru_leach_lagged;       // (HRU, species), kg/ha
};

using plat::QLNK_LOG_UNIT;
using plat::QLNK_OBS_IN_UNIT;
using plat::QLNK_OBS_OUT_UNIT;

inline QLNK_CONTROL qlnk_control;

inline void reset_qlnk_module() {
  qlnk_control = {};
}

}  // namespace qlnk_module
