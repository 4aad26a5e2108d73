// Linkage state of the watershed-KARSTEL coupling that the time loop resets every day.
#pragma once

#include "platform/farray.h"
#include "platform/unit_numbers.h"

namespace qlnk_module {

struct QLNK_CONTROL {
  int wallo_wells_added = 0;    // wells added by water allocation on the current day
  int wel_file_well_count = 0;  // wells listed by the KARSTEL well package itself
  int wallo_well_count = 0;     // KARSTEL well list including the wells added today
  int wallo_pump_layer = 0;     // layer water allocation pumps from (first line of the well file)
  // The day's nitrate (1) and phosphorus (2) pumped by water-allocation wells, per cell
  // (column, row, species), kg.
  plat::Array3<float> well_load_grid;
  // KARSTEL cells linked to each HRU ("qlnk.hrucells"): per HRU the count, and the row and
  // column of each linked cell as (link, HRU).
  plat::Array1<int> hru_cell_count;
  plat::Array2<int> hru_cell_row, hru_cell_col;
  int evt_switch = 0;      // the KARSTEL name file lists EVT
  int resv_switch = 0;     // the linkage sets the reservoir stages itself
  int obs_switch = 0;      // "karstel.obs" was found
  int obs_cell_count = 0;  // observation cells of "karstel.obs", in file order
  plat::Array1<int> obs_cell_row, obs_cell_col, obs_cell_lay;
};

using plat::QLNK_LOG_UNIT;
using plat::QLNK_OBS_IN_UNIT;
using plat::QLNK_OBS_OUT_UNIT;

inline QLNK_CONTROL qlnk_control;

inline void reset_qlnk_module() {
  qlnk_control = {};
}

}  // namespace qlnk_module
