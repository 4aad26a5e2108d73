// Notes on inputs whose reading changes the run's results: a series that covers part of the
// run, a word taken for a default. Each is written to "diagnostics.out" when met and the notes
// are counted on the console at the end of the run, so that none passes unseen.
#pragma once

#include <string_view>

#include "input/database_counts_module.h"
#include "platform/stop.h"

namespace dbio {

// Writes `note` to "diagnostics.out" (as plat::warning does) and counts it.
inline void note_result_change(std::string_view note) {
  plat::warning(note);
  ++database_counts_module::database_counts.result_notes;
}

// The notes counted since the counts were reset.
inline int result_changes_noted() { return database_counts_module::database_counts.result_notes; }

}  // namespace dbio
