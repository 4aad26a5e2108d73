// Ending the run. A stop writes its message to the console and to the run log ("simulation.out",
// unit 9003) when it is open, flushes every open unit and unwinds to main, which returns the
// status. Tests catch StopRun.
#pragma once

#include <string_view>

#include "platform/unit_numbers.h"

namespace plat {


struct StopRun {
  int status;
};

// Fatal stop: never status 0 (0 becomes 1). The message is written only when not blank, as a
// list-directed record (a blank, then the message).
[[noreturn]] void stop(std::string_view message, int status = 1);
// Normal end of the run (status 0), without a message; status 1 when an output file could not
// be written during the run.
[[noreturn]] void stop_normal();
// What a note on the inputs does to the run, stated by the one who writes it.
enum class NoteEffect {
  informs,          // the run computes what the files say; the note tells of something met on the way
  changes_results,  // the run computes other than the files say: a default is used, a record is
                    // dropped, moved or placed by position, a value is reset; counted on the console
  passes_line_over  // an input line is passed over (a record the run goes without); counted on the
                    // console among the lines passed over
};

// The one way to write a note to "diagnostics.out": written as a list-directed record when the
// file is open, else to the console. A note given again is written once: the end of the run
// (stop or stop_normal) writes each such note with the times it was given. A note of effect
// changes_results or passes_line_over is counted each time it is given; the counts are told on
// the console at the end of the run.
void note(NoteEffect effect, std::string_view message);

// The notes counted since the last reset (the start of the run).
struct NoteTally {
  int result_changes = 0;     // notes of effect changes_results
  int lines_passed_over = 0;  // lines passed over (notes of effect passes_line_over, and lines
                              // counted with count_lines_passed_over)
};
const NoteTally& note_tally();
void reset_note_tally();
// Lines passed over that one note (written with note(NoteEffect::passes_line_over, ...)) tells
// of together: the lines after its first.
void count_lines_passed_over(int lines);

// Writes the note without counting it; only note() calls it. Every other writer of
// "diagnostics.out" goes through note(), so that no note that changes results passes uncounted
// (tests/layout checks the sources for writers that bypass it).
void warning(std::string_view message);

}  // namespace plat
