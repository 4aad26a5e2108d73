// Notes on inputs whose reading changes the run's results: a series that covers part of the
// run, a word taken for a default. Each is written to "diagnostics.out" when met and the notes
// are counted on the console at the end of the run, so that none passes unseen. The counting is
// plat::note's (platform/stop.h), which every writer of "diagnostics.out" goes through.
#pragma once

#include <string_view>

#include "platform/stop.h"

namespace dbio {

// Writes `note` to "diagnostics.out" and counts it as one that changes the results.
inline void note_result_change(std::string_view note) { plat::note(plat::NoteEffect::changes_results, note); }

// The notes counted since the counts were reset.
inline int result_changes_noted() { return plat::note_tally().result_changes; }

}  // namespace dbio
