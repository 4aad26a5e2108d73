#include "calibration/calsoft.h"

#include "gwflow/gwflow_setup.h"

void calsoft_control() {
  // A re-run of the time loop starts the gwflow counters and sums afresh.
  gwflow_rerun_reset();
}

void calib_region_wb_sum() {}
