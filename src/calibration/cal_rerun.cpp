/*
 * Repeats the simulation from the restored state, not the previous run's end.
 */
#include "calibration/cal_rerun.h"

#include <string_view>

#include "calibration/cal_save.h"
#include "calibration/calibration_module.h"
#include "control/time_control.h"

void hard_cal_rerun() {
  calib_state_restore();
  // Cuts the 29 characters to the label's 25.
  calibration_module::run_label = std::string_view(" hard calibration simulation ").substr(0, 25);
  time_control();
}
