// Saving the linkage's state before the first run of the time loop and putting it back before
// a calibration re-run.
#pragma once

// Takes copies of the links and their recharge and leaching lags, the day state, the period
// sums of the linkage outputs and the channels' groundwater-exchange records. Runs once; a later
// call keeps the first copies. The output files stay open: a re-run writes on after the first.
void qlnk_state_save();
// Puts the saved copies back. Stops when nothing was saved.
void qlnk_state_restore();
