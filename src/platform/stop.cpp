// Ending the run: messages on the console and in the run log, every unit flushed, and the
// unwinding to main through StopRun.
#include "platform/stop.h"

#include <string>

#include "platform/fchar.h"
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

}  // namespace

void stop(std::string_view message, int status) {
  if (status == 0) status = 1;  // a stop on an error never reports success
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
  flush_all_units();
  // An output that could not be written (reported when it happened) makes the run a failure.
  throw StopRun{any_write_failed() ? 1 : 0};
}

void warning(std::string_view message) {
  write_message(unit_is_writable(DIAGNOSTICS_UNIT) ? DIAGNOSTICS_UNIT : CONSOLE, message);
}

}  // namespace plat
