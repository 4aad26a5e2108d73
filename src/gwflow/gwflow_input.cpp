#include "gwflow/gwflow_input.h"

#include <string>

#include "input/record_check.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace gwflow_input {

namespace {

// The list reader's message without its own "Error reading file ..., line n: " prefix.
std::string conversion_error(const plat::ListReader& r) {
  std::string m = r.message();
  const auto at = m.find(", line ");
  if (at != std::string::npos) {
    const auto colon = m.find(": ", at);
    if (colon != std::string::npos) m.erase(0, colon + 2);
  }
  return m;
}

}  // namespace

// The grid's arrays and cell lists run on over lines.
GwInput::GwInput(std::string_view name, int unit) : f_(name, unit, true) {
  if (!f_.is_open()) plat::stop(std::string(name) + ": the file cannot be found or opened");
}

void GwInput::fail(std::string_view what) const { dbio::stop_at(place(), what); }

void GwInput::word(std::string_view what) {
  std::string item;
  plat::ListReader r(unit());
  r >> item;
  finish(r, what);
}

void GwInput::skip(std::string_view what) {
  if (!f_.skip_line()) fail(dbio::file_ends_before(what));
}

void GwInput::finish(plat::ListReader& r, std::string_view what) {
  if (!finish_or_end(r, what)) fail(dbio::file_ends_before(what));
}

void GwInput::keep_to_line(const plat::ListReader& r) const {
  if (r.value_records() > 1) dbio::stop_at({name(), r.first_value_line()}, dbio::line_short_of(r));
  // Two records joined on one line would lose the second.
  dbio::check_no_second_record_on_line(r, {name(), r.first_value_line()}, "its record", 2);
}

bool GwInput::finish_or_end(plat::ListReader& r, std::string_view what) {
  const int st = r.end();
  if (st > 0) fail(std::string(what) + ": " + conversion_error(r));
  // The end of the file inside a line stops the run: the line's missing values would be 0.
  dbio::check_record_not_cut(r, " (" + std::string(what) + ")");
  return st == 0;
}

int GwInput::count(std::string_view what, int lowest) {
  long long n = 0;
  read(what, n);
  const int k = dbio::bounded_count(place(), n, lowest, dbio::values_in_file_at_most(name()), what,
                                    "more than the file can hold");
  return k < 0 ? 0 : k;
}

bool input_exists(std::string_view name) { return plat::file_exists(std::string(name)); }

}  // namespace gwflow_input
