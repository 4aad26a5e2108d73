// Saving the state at the end of set-up and putting it back before each calibration re-run.
#pragma once

// Takes the saved copies: the records calibration changes, and every other piece of state a
// run changes. Runs once, after the set-up changes of "calibration.cal", so they are kept.
void cal_init_save();
// Puts the saved state back, so that a re-run starts where the first run started. Stops when
// nothing was saved.
void calib_state_restore();
