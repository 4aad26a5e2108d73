// Saving KARSTEL's state before the first run of the time loop and putting it back before a
// calibration re-run, so that the re-run steps the aquifer from where the first run started.
#pragma once

// Takes copies of everything the daily steps change: heads, the flow packages' cell state, the
// budget sums, the day clock and stress-period counters, the boundary lists and areal stresses,
// the solvers' work data and the parameters' active instances; and the records read so far of
// every stress-period input file. Runs once; a later call keeps the first copies.
void karstel_state_save();
// Puts the saved state back and moves every stress-period input file back to where it stood, by
// reading it again from its start over the records read before the save (the unit layer keeps no
// byte positions for its callers). Stops when nothing was saved, or when the name file lists a
// package whose state between steps is not part of the save.
void karstel_state_restore();
