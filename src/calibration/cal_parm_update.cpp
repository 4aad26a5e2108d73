#include "calibration/cal_parm_update.h"

#include "gwflow/gwflow_module.h"
#include "input/basin_module.h"
#include "platform/numeric_routines.h"

namespace {

using calibration_module::PARAMETER_CHANGE;

float changed(float v, const PARAMETER_CHANGE& change) {
  return chg_par_value(v, change.chg_typ, change.val, change.absmin, change.absmax);
}

// The gwflow parameters: cell n, HRU n or channel n, or the grid's streambed depth. They change
// only when gwflow is switched on; an object number that names no cell, HRU or channel changes
// nothing. True when the name is one of them.
bool gwflow_parm_update(int n, const PARAMETER_CHANGE& change) {
  using namespace gwflow_module;
  const plat::Chr<16>& name = change.name;
  const bool cell_value = name == "aquifer_K" || name == "aquifer_Sy" || name == "aquifer_exdp";
  const bool channel_value = name == "stream_K" || name == "stream_thk";
  if (!cell_value && !channel_value && !(name == "aquifer_delay") && !(name == "stream_bed")) return false;
  if (basin_module::basin_codes.gwflow_on != 1) return true;
  if (cell_value) {
    if (!gw_cell.in_bounds(n)) return true;
    GWFLOW_CELL& g = gw_cell(n);
    float& v = name == "aquifer_K" ? g.k : name == "aquifer_Sy" ? g.sy : g.exdp;
    v = changed(v, change);
  } else if (name == "aquifer_delay") {
    // The delay factor itself, not the delay in days.
    if (hru_delay_fac.in_bounds(n)) hru_delay_fac(n) = changed(hru_delay_fac(n), change);
  } else if (channel_value) {
    if (n < 1 || n > chan_cells.groups()) return true;
    for (int k = 1; k <= chan_cells.ncon(n); ++k) {
      GWFLOW_CHANNEL_CELL& link = chan_cells(n, k);
      float& v = name == "stream_K" ? link.bed_k : link.bed_thk;
      v = changed(v, change);
    }
  } else {
    gw_control.stream_bed = changed(gw_control.stream_bed, change);
  }
  return true;
}

}  // namespace

void cal_parm_update(int n, int /*ly*/, const PARAMETER_CHANGE& change) {
  if (gwflow_parm_update(n, change)) return;
}
