/*
 * Small helpers for list-directed input files: a presence test, a header skip, a record count and
 * an error stop.
 */
#include "climate/cli_read_util.h"

#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

bool cli_input_present(const std::string& name) {
  return !plat::same_text(name, "null") && !plat::rtrim(name).empty() && plat::file_exists(name);
}

bool cli_read_title_header(int unit) {
  for (int line = 1; line <= 2; ++line) {
    std::string text;
    plat::ListReader r(unit);
    r >> text;
    if (r.end() != 0) return false;
  }
  return true;
}

// Leaves the unit at its end, so it must be repositioned before the records are read.
int cli_count_records(int unit) {
  int n = 0;
  for (;;) {
    std::string text;
    plat::ListReader r(unit);
    r >> text;
    if (r.end() != 0) break;
    ++n;
  }
  return n;
}

void cli_check_read(const plat::ListReader& r) {
  // A zero or negative status returns to the caller.
  if (r.iostat() > 0) plat::stop(r.message());
}
