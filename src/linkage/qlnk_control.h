// State of the watershed-groundwater linkage that the KARSTEL drivers share: unit numbers of
// the linkage files, switches and counts, and the observation cells of "karstel.obs".
#pragma once

#include "platform/farray.h"

namespace qlnk_control {
inline constexpr int QLNK_LOG_UNIT = 30400;  // "qlnk_log"
inline constexpr int OBS_IN_UNIT = 30401;    // "karstel.obs"
inline constexpr int OBS_OUT_UNIT = 30402;   // "qlnk_out_qk_gwhead_obs"

inline int evt_switch = 0;           // the KARSTEL name file lists EVT
inline int resv_switch = 0;          // the linkage sets the reservoir stages itself
inline int wel_file_well_count = 0;  // WEL's well count of the current stress period
inline int obs_switch = 0;           // "karstel.obs" was found
inline int obs_cell_count = 0;
inline plat::Array1<int> obs_cell_row, obs_cell_col, obs_cell_lay;
}  // namespace qlnk_control

// Applies the recharge delay to the HRU leaching masses and writes the per-cell leaching grid.
void qlnk_cell_leach_write();
