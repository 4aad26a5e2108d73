// Saving the state at the end of set-up and putting it back before each calibration re-run.
#pragma once

// Takes the saved copies of the records calibration changes. Runs once, after the set-up
// changes of "calibration.cal", so they are kept.
void cal_init_save();
// Takes the copies of the rest of the state a run changes (storages, lag stores, weather
// streams, the objects' hydrographs and the output tables' period sums) once the output files
// are open and every sum exists, just before the first run. Only after cal_init_save.
void cal_run_state_save();
// Puts the saved state back, so that a re-run starts where the first run started. Stops when
// nothing was saved.
void calib_state_restore();
