// The hard-calibration re-run of the whole simulation.
#pragma once

// Puts the saved initial state back and runs the simulation period once more under the title
// " hard calibration simulat".
void hard_cal_rerun();
