// Ending the run: messages on the console and in the run log, every unit flushed, and the
// unwinding to main through StopRun.
#include "platform/stop.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fchar.h"
#include "platform/sysutil.h"
#include "platform/units.h"
#include "platform/units_internal.h"

namespace plat {

namespace {

// One list-directed record holding the message: a leading blank, then the text.
void write_message(int unit, std::string_view message) {
  std::string& r = record_buffer(unit);
  r.push_back(' ');
  r.append(message);
  end_record(unit);
}

// The notes written to "diagnostics.out" since it was opened, with the times each was given:
// a note given again is counted, not written again, so that no input makes the report grow
// without bound; the notes given more than once are written with their counts when the run ends
// (rather than writing each warning every time it is given).
struct NoteCounts {
  std::unordered_map<std::string, long> times;
  std::vector<const std::string*> repeated;  // in the order of their first repeat
};
NoteCounts g_note_counts;
NoteCounts& note_counts() { return g_note_counts; }

void write_repeated_notes() {
  NoteCounts& n = note_counts();
  if (n.repeated.empty() || !unit_is_writable(DIAGNOSTICS_UNIT)) return;
  for (const std::string* note : n.repeated) {
    write_message(DIAGNOSTICS_UNIT, "given " + std::to_string(n.times[*note]) + " times in all, written once above: " +
                                        *note);
  }
  n.repeated.clear();
  n.times.clear();
}

}  // namespace

void reset_note_counts() {
  note_counts().repeated.clear();
  note_counts().times.clear();
}

void stop(std::string_view message, int status) {
  if (status == 0) status = 1;  // a stop on an error never reports success
  write_repeated_notes();
  if (!rtrim(message).empty()) {
    write_message(CONSOLE, message);
    if (unit_is_writable(LOG_UNIT)) write_message(LOG_UNIT, message);
  } else if (unit_is_writable(LOG_UNIT)) {
    // A stop whose text was written to the console before it: the run log gets that text too.
    for (const std::string& line : messages_since_last_read()) write_message(LOG_UNIT, line);
  }
  flush_all_units();
  throw StopRun{status};
}

void stop_normal() {
  write_repeated_notes();
  flush_all_units();
  // An output that could not be written (reported when it happened) makes the run a failure.
  throw StopRun{any_write_failed() ? 1 : 0};
}

namespace {
NoteTally g_note_tally;
}  // namespace

const NoteTally& note_tally() { return g_note_tally; }
void reset_note_tally() { g_note_tally = {}; }
void count_lines_passed_over(int lines) {
  if (lines > 0) g_note_tally.lines_passed_over += lines;
}

void note(NoteEffect effect, std::string_view message) {
  if (effect == NoteEffect::changes_results) ++g_note_tally.result_changes;
  if (effect == NoteEffect::passes_line_over) ++g_note_tally.lines_passed_over;
  warning(message);
}

void warning(std::string_view message) {
  poll_interrupt_outside_days();
  if (!unit_is_writable(DIAGNOSTICS_UNIT)) {
    write_message(CONSOLE, message);
    return;
  }
  NoteCounts& n = note_counts();
  const auto [at, added] = n.times.try_emplace(std::string(message), 0);
  if (++at->second == 2) n.repeated.push_back(&at->first);
  if (added) write_message(DIAGNOSTICS_UNIT, message);
}

}  // namespace plat
