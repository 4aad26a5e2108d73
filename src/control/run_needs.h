// The decision of what the run must compute (run_needs_module), from every reader of the day
// records and sums.
#pragma once

// Fills run_needs_module::run_needs from print.prt, the decision tables, the calibration and soft
// data, the DORVA export switch, the constituent counts and the balance checks' requests. Called
// once at set-up after all of them are read and the tables opened, before the first day, and
// again by the soft calibration when it sets the print.prt rows of its re-runs; a test that
// changes a reader calls it again.
void decide_run_needs();
