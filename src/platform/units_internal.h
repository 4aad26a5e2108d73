// Unit-table services for the other parts of the platform layer.
#pragma once

namespace plat {

// True when records can be written to the unit now (open, writable, a text unit or the console).
bool unit_is_writable(int unit);

// Forgets the notes written to "diagnostics.out" (it is being opened afresh).
void reset_note_counts();

// Reals the writers have laid out as NaN or an infinity since the last record ended; the next
// record to end takes them.
extern unsigned long g_nonfinite_reals_pending;

}  // namespace plat
