#include "input/record_check.h"

#include <string>

#include "platform/fchar.h"
#include "platform/units.h"

namespace dbio {

namespace {

// "holds <given> of its <count> values; <field> (value <k>) is missing", the field named when
// the reader knows its name.
std::string values_missing(int given, int count, const char* field) {
  const int k = given < count ? given + 1 : count;
  return "holds " + std::to_string(given) + " of its " + std::to_string(count) + " values; " +
         (field ? std::string(field) + " (value " + std::to_string(k) + ")" : "value " + std::to_string(k)) +
         " is missing";
}

}  // namespace

void check_record_not_short(const plat::ListReader& r, std::string_view file, const char* const* names, int count,
                            std::string_view what) {
  if (r.iostat() > 0 || r.value_records() == 0) return;
  const int given = r.items_on_first_record();
  if (r.value_records() == 1 && (r.iostat() == 0 || given >= count)) return;
  const int missing = given < count ? given : count - 1;
  stop_at({file, r.first_value_line()},
          std::string(what) + " " + values_missing(given, count, names[missing]) +
              (r.value_records() > 1 ? " and would be taken from the next line" : ""));
}

void check_record_not_cut(const plat::ListReader& r, std::string_view note) {
  if (r.iostat() >= 0 || r.reads_text() || r.value_records() == 0 || r.ended_by_slash()) return;
  const int given = r.items_on_first_record();
  const int count = r.items_asked() > given ? r.items_asked() : given + 1;
  // A record that runs on into further lines: the values of its first line alone are counted.
  if (r.value_records() > 1) {
    stop_at({r.file_name(), r.first_value_line()},
            "the file ends inside the record that starts on this line and runs on into the lines after it: it holds "
            "fewer than its " + std::to_string(count) + " values" + std::string(note));
  }
  stop_at({r.file_name(), r.first_value_line()},
          "the file ends inside this record: it " + values_missing(given, count, nullptr) + std::string(note));
}

bool record_read_ok(plat::ListReader& r, OnBad on_bad, std::string_view note) {
  r.end();
  check_record_not_cut(r, note);
  return read_ok(r, on_bad, note);
}

void note_record_ends_early(const InputFile& f, const plat::ListReader& r, int given, const char* const* names,
                            int count, std::string_view what) {
  if (given >= count || given <= 0) return;
  std::string kept;
  for (int k = given; k < count; ++k) kept += (k > given ? ", " : "") + std::string(names[k]);
  const long line = r.first_value_line() > 0 ? r.first_value_line() : f.line();
  const std::string note = where({f.path(), line}) + "the file ends after " + std::to_string(given) + " of the " +
                           std::to_string(count) + " values of its " + std::string(what) + "; " +
                           (count - given == 1 ? "the last field, " : "the fields after the last value given, ") +
                           kept + (count - given == 1 ? ", keeps its default" : ", keep their defaults");
  plat::write_line(plat::CONSOLE, " " + note);
  note_short_input(note);
}

void check_no_values_left(const plat::ListReader& r, Place at, int count, std::string_view what) {
  // A word after the values is a note of the user's and passes, as in every table; a number
  // there is a value too many (a decimal comma).
  if (!r.number_follows()) return;
  stop_at(at, std::string(what) + " holds more than its " + std::to_string(count) +
                  " values; a decimal comma reads as two values (write 0.05, not 0,05)");
}

void check_no_values_left(const plat::ListReader& r, Place at, std::string_view what) {
  check_no_values_left(r, at, r.items_on_first_record(), what);
}

void note_series_ends_early(const std::string& file, long line, int jday, int mon, int yr, int first_year, int years,
                            std::string_view period) {
  const int last_year = first_year + years - 1;
  const bool year_done = period == "year" || (period == "month" ? mon == 12 : jday >= 365);
  if (years <= 0 || yr > last_year || (yr == last_year && year_done)) return;
  note_short_input(file + ": the file ends at line " + std::to_string(line) + " (day " + std::to_string(jday) +
                   " of " + std::to_string(yr) + "), before the end of " + std::to_string(last_year) +
                   ", the last of the " + std::to_string(years) + " years its count announces; the periods after it "
                   "are 0");
}

std::string count_of(long long n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

void stop_file_ends_inside(const InputFile& f, std::string_view block) {
  stop_line(f, "the file ends inside " + std::string(block));
}

void stop_file_ends_inside_count(const InputFile& f, int count, std::string_view noun, int given) {
  stop_file_ends_inside(f, "the " + count_of(count, noun) + " its count announces (" + std::to_string(given) +
                               " given)");
}

}  // namespace dbio
