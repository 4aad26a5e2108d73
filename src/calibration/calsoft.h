// Soft-data calibration runs.
#pragma once

void calsoft_control();
void calib_region_wb_sum();
// Runs the whole simulation again for a soft-calibration step, from whatever state the step has
// put in place (the gwflow counters and sums start afresh).
void calsoft_rerun();
// Print settings of the calibration re-runs: only the basin water-balance average-annual table,
// after as many warm-up years as the main run skipped.
void calsoft_print_reset();
// The calibrated parameter files.
void hru_out_cal_write();
void hydrology_cal_write();
void hru_new_cal_write();
