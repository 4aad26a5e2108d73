#include "input/table_reader.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "input/database_counts_module.h"
#include "input/record_check.h"
#include "input/result_note.h"
#include "objects/hydrograph.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace dbio {

bool is_null_name(std::string_view name) { return plat::is_null_word(name); }

bool input_present(std::string_view name) {
  return !is_null_name(name) && plat::file_exists(std::string(plat::rtrim(name)));
}

std::string where(Place at) { return std::string(at.file) + " line " + std::to_string(at.line) + ": "; }

plat::NoteEffect warning_effect(std::string_view what) {
  // A line passed over is a record the run goes without; any other warning on a line keeps a
  // default in place of what the line says.
  return what.find("passed over") != std::string_view::npos ? plat::NoteEffect::passes_line_over
                                                            : plat::NoteEffect::changes_results;
}

void report(Place at, OnBad on_bad, std::string_view what) {
  if (on_bad == OnBad::stop) stop_at(at, what);
  plat::note(warning_effect(what), where(at) + std::string(what));
}

void stop_at(Place at, std::string_view what) { plat::stop(where(at) + std::string(what)); }

void check_range(Place at, std::string_view field, double value, const plat::ValueRange& range,
                 std::string_view note) {
  if (!plat::in_range(value, range)) stop_at(at, plat::out_of_range(field, value, range) + std::string(note));
}

InputFile::InputFile(std::string_view path, int unit, bool records_run_on) : path_(plat::rtrim(path)), unit_(unit) {
  if (path_.empty() || is_null_name(path_) || !plat::file_exists(path_)) return;
  const int status =
      plat::open_unit(unit_, path_, records_run_on ? plat::input_options() : plat::own_line_input_options());
  open_ = status == 0;
  // A file that is there but cannot be read would be taken for a missing one: the run stops
  // with the system's reason (permission denied, a folder of that name).
  if (!open_ && status != EBUSY)
    plat::stop(path_ + ": the file is there but cannot be read: " + std::generic_category().message(status));
  // An empty input reads as one without records; it is noted so that the set-up names it.
  if (open_ && values_in_file_at_most(path_) == 0) {
    auto& empty = database_counts_module::database_counts.empty_inputs;
    if (std::find(empty.begin(), empty.end(), path_) == empty.end()) empty.push_back(path_);
  }
}

InputFile::~InputFile() {
  if (open_) plat::close_unit(unit_);
}

bool InputFile::skip_item_line() {
  std::string item;
  plat::ListReader r(unit_);
  r >> item;
  // A title that does not read as a value (a lone slash) still consumes its line.
  return r.end() >= 0;
}

std::string InputFile::blank_title_note(long failed_line) const {
  if (title_line_ <= 1 || failed_line != header_line_ + 1) return {};
  return "; the file's first line is blank, and blank lines before the title are passed over: line " +
         std::to_string(title_line_) + " was taken for the title and line " + std::to_string(header_line_) +
         " for the header, and this line for the first record (give line 1 a title)";
}

bool InputFile::skip_line() {
  std::string line;
  return plat::read_line(unit_, line) == 0;
}

int InputFile::count_lines() {
  std::string line;
  int n = 0;
  while (plat::read_line(unit_, line) == 0)
    if (line.find_first_not_of(" \t\r") != std::string::npos) ++n;
  return n;
}

void InputFile::rewind() { plat::rewind_unit(unit_); }
void InputFile::backspace() { plat::backspace_unit(unit_); }
long InputFile::line() const { return plat::unit_line_number(unit_); }

bool read_ok(plat::ListReader& r, OnBad on_bad, std::string_view note) {
  const int st = r.end();
  if (st > 0) {
    const std::string message = r.message() + std::string(note);
    if (on_bad == OnBad::stop) plat::stop(message);
    plat::note(warning_effect(message), message);
  }
  return st >= 0;
}

void diag_text(plat::NoteEffect effect, std::string_view record) {
  // The note adds the leading blank of a free-format line itself.
  if (!record.empty() && record.front() == ' ') record.remove_prefix(1);
  plat::note(effect, record);
}

int read_line_id(InputFile& f, int& id, OnBad on_bad) {
  plat::ListReader r(f.unit());
  r >> id;
  if (!read_ok(r, on_bad, " (the record id must be an integer; line passed over)")) return 0;
  return r.iostat() == 0 ? 1 : -1;
}

int read_entry_number(InputFile& f, int count, plat::Array1<int>& given, int& k, std::string_view what,
                      OnBad on_bad) {
  if (on_bad == OnBad::stop) {
    plat::ListReader r(f.unit());
    r >> k;
    if (r.iostat() > 0) {
      stop_line(f, std::string(what) + " does not read (" + line_read_error(r) +
                       "): each entry's line begins with its number, and each heading is one line");
    }
    if (!read_ok(r, OnBad::stop)) return 0;
  } else {
    const int st = read_line_id(f, k, OnBad::warn);
    if (st <= 0) return st;
  }
  const std::string passed = on_bad == OnBad::stop ? "" : "; line passed over";
  if (k < 1 || k > count) {
    report_line(f, on_bad, std::string(what) + " " + std::to_string(k) + " is outside 1 to " + std::to_string(count) +
                               passed);
    return -1;
  }
  if (given(k) != 0) {
    if (on_bad == OnBad::stop) stop_given_again(f.place(), std::string(what) + " " + std::to_string(k), given(k));
    warn_line(f, std::string(what) + " " + std::to_string(k) + " is given twice" + passed);
    return -1;
  }
  given(k) = static_cast<int>(f.line());
  f.backspace();
  return 1;
}

void check_count(const InputFile& f, int n, std::string_view what) {
  if (n < 0) stop_line(f, std::string(what) + " is " + std::to_string(n) + "; it cannot be negative");
}

bool read_count_line(InputFile& f, int& n, std::string_view what, OnBad on_bad) {
  n = 0;
  plat::ListReader r(f.unit());
  r >> n;
  if (!read_ok(r, on_bad)) return false;
  check_count(f, n, what);
  bounded_count(f.place(), n, 0, max_entries, what, "the most entries a table may hold");
  return true;
}

long long values_on_line_at_most(std::string_view text) { return (static_cast<long long>(text.size()) + 1) / 2; }

long long values_in_file_at_most(std::string_view path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(std::filesystem::path(std::string(path)), ec);
  return ec ? 0 : (static_cast<long long>(size) + 1) / 2;
}

int bounded_count(Place at, long long value, long long lowest, long long limit, std::string_view what,
                  std::string_view limit_is) {
  const std::string w(what);
  if (value < lowest) stop_at(at, w + " " + std::to_string(value) + " is below " + std::to_string(lowest));
  if (value > limit) {
    stop_at(at, w + " " + std::to_string(value) + " exceeds " + std::to_string(limit) + ", " + std::string(limit_is));
  }
  return static_cast<int>(value);
}

// ---- Files read line by line as text ---------------------------------------------------

int read_text_lines(std::string_view path, int unit, int lead, std::vector<TextLine>& lines,
                    std::vector<std::string>* leading, long most_lines) {
  lines.clear();
  if (is_null_name(path)) return -1;
  const InputFile f(path, unit);
  if (!f.is_open()) return -1;
  std::string text;
  for (int i = 0; i < lead; ++i) {
    if (plat::read_line(unit, text) != 0) {
      note_no_records(f);
      return 0;
    }
    if (leading) leading->push_back(text);
  }
  while ((most_lines < 0 || static_cast<long>(lines.size()) < most_lines) && plat::read_line(unit, text) == 0) {
    if (plat::rtrim(text).find_first_not_of(" \t\r") == std::string_view::npos) continue;
    lines.push_back({text, f.line()});
  }
  // Leading lines and nothing after them: a file of its heading only.
  if (lead > 0 && lines.empty() && most_lines != 0) note_no_records(f);
  return 1;
}

std::string line_read_error(const plat::ListReader& r) {
  std::string m = r.message();
  constexpr std::string_view internal = "Error reading internal text";
  constexpr std::string_view of_file = "Error reading file ";
  if (m.compare(0, internal.size(), internal) == 0) {
    const auto colon = m.find(": ");
    if (colon != std::string::npos) m.erase(0, colon + 2);
  } else if (m.compare(0, of_file.size(), of_file) == 0) {
    const auto at = m.find(", line ");
    const auto colon = at == std::string::npos ? at : m.find(": ", at);
    if (colon != std::string::npos) m.erase(0, colon + 2);
  }
  return m;
}

std::string line_short_of(const plat::ListReader& r) {
  const int given = r.value_records() > 0 ? r.items_on_first_record() : 0;
  return "the line holds " + count_of(given, "value") + " of its record; value " + std::to_string(given + 1) +
         " is missing (a record is read from its own line, not from the next)";
}

bool line_read_ok(const plat::ListReader& r, Place at, OnBad on_bad, std::string_view short_line,
                  std::string_view what) {
  // A nan or inf is not a value that a reader may pass over: it stops whatever the policy.
  if (r.iostat() == plat::IOSTAT_NOT_FINITE) stop_at(at, line_read_error(r));
  if (r.iostat() > 0) {
    report(at, on_bad, "unreadable " + std::string(what) + " (" + line_read_error(r) + ")");
    return false;
  }
  // A line that ends before its record: the record's missing values are never taken from the
  // next line; the line is reported by the policy, naming the first value missing.
  if (r.iostat() < 0 && !r.ended_by_slash()) {
    report(at, on_bad, short_line.empty() ? line_short_of(r) : std::string(short_line));
    return false;
  }
  return r.iostat() == 0;
}

std::vector<int> line_numbers(std::string_view file, const std::vector<TextLine>& lines, std::string_view what,
                              int lowest) {
  std::vector<int> ids;
  std::vector<long> given;  // the line of each number given, 0 for none
  const std::string w(what);
  for (const TextLine& l : lines) {
    const Place at{file, l.number};
    int id = 0;
    plat::ListReader r{std::string_view(l.text)};
    r >> id;
    if (r.iostat() != 0) stop_at(at, "unreadable " + w + " (" + line_read_error(r) + ")");
    if (id < lowest) stop_at(at, w + " " + std::to_string(id) + " below " + std::to_string(lowest));
    // The largest number sizes the table: checked before anything is sized by it.
    bounded_count(at, id, lowest, max_entries, w, "the most entries a table may hold");
    const auto pos = static_cast<std::size_t>(id);
    if (pos >= given.size()) given.resize(pos + 1, 0);
    if (given[pos] != 0) stop_given_again(at, w + " " + std::to_string(id), given[pos]);
    given[pos] = l.number;
    ids.push_back(id);
  }
  return ids;
}

// ---- Tables of the common layout -------------------------------------------------------

void note_short_input(std::string note) {
  auto& notes = database_counts_module::database_counts.short_input_notes;
  if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(std::move(note));
}

void note_no_records(const InputFile& f) {
  if (values_in_file_at_most(f.path()) == 0) return;  // named as empty when it was opened
  note_short_input(f.path() + ": the file ends within or just after its heading lines; it is read as holding no "
                              "records");
}

namespace {

// Title, header and the extra lines of the layout. False when the file ends first.
bool skip_heading(InputFile& f, const TableLayout& lay) {
  auto heading = [&] { return lay.whole_line_heading ? f.skip_line() : f.skip_item_line(); };
  if (lay.whole_line_heading ? !(f.skip_line() && f.skip_line()) : !f.skip_title_header()) return false;
  for (int i = 0; i < lay.lines_after_header; ++i)
    if (!f.skip_line()) return false;
  if (lay.second_header && !heading()) return false;
  return true;
}

}  // namespace

int read_table_lines(std::string_view name, const TableLayout& lay, FnRef<void(int)> create,
                     FnRef<void(plat::ListReader&, int, const InputFile&)> read_one) {
  if (!input_present(name)) return -1;
  InputFile f(name, lay.unit);
  if (!f.is_open()) return -1;
  if (!skip_heading(f, lay)) {
    note_no_records(f);
    return 0;
  }
  int n = f.count_lines();
  if (n == 0) note_no_records(f);
  create(n);
  f.rewind();
  skip_heading(f, lay);
  for (int j = 1; j <= n; ++j) {
    plat::ListReader r(f.unit());
    read_one(r, j, f);
    // A value that does not convert would leave it and the rest of its record at the defaults,
    // a record that the run then uses as if read: it stops the run, naming the file, the line
    // and the field. The end of the file before a record's first value ends the table quietly; a
    // record it cuts short stops the run, as the same record one value short in the middle of
    // the file does.
    if (!record_read_ok(r, OnBad::stop, f.blank_title_note(r.first_value_line()))) break;
  }
  return n;
}

int read_id_table_lines(std::string_view name, const TableLayout& lay, OnBad on_bad, FnRef<void(int)> create,
                        FnRef<void(plat::ListReader&, int)> read_one) {
  auto with_file = [&](plat::ListReader& r, int id, const InputFile&) { read_one(r, id); };
  return read_id_table_lines(name, lay, on_bad, create,
                             FnRef<void(plat::ListReader&, int, const InputFile&)>(with_file));
}

int read_id_table_lines(std::string_view name, const TableLayout& lay, OnBad on_bad, FnRef<void(int)> create,
                        FnRef<void(plat::ListReader&, int, const InputFile&)> read_one) {
  if (!input_present(name)) return -1;
  InputFile f(name, lay.unit);
  if (!f.is_open()) return -1;
  if (!skip_heading(f, lay)) {
    note_no_records(f);
    return 0;
  }

  // Counting pass: the number of data lines and the largest id, which sizes the table.
  int n = 0, imax = 0, id = 0;
  {
    std::string line;
    while (plat::read_line(f.unit(), line) == 0) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      ++n;
      plat::ListReader r(line);
      r >> id;
      if (r.end() != 0) continue;
      if (id > max_entries) bounded_count(f.place(), id, 1, max_entries, "record id", "the most entries a table may hold");
      if (id > imax) imax = id;
    }
  }
  if (n == 0) note_no_records(f);
  create(imax);
  f.rewind();
  skip_heading(f, lay);
  std::vector<long> line_of_id(static_cast<std::size_t>(imax) + 1, 0);
  for (int j = 1; j <= n; ++j) {
    int st = read_line_id(f, id, on_bad);
    if (st == 0) break;
    if (st < 0) continue;
    if (id < 1 || id > imax) {
      report_line(f, on_bad,
                  "record id " + std::to_string(id) + (id < 1 ? " is below 1" : " is not in the table") +
                      "; line passed over");
      continue;
    }
    // Each record is given once: a second line with the same id would replace the first in
    // silence, whichever of the two the user meant.
    long& first = line_of_id[static_cast<std::size_t>(id)];
    if (first != 0) {
      const std::string both = given_again("record id " + std::to_string(id), first);
      if (!lay.repeated_id_keeps_later) stop_at(f.place(), both + ", and each record is given once");
      note_result_change(where(f.place()) + both + "; the later line replaces it");
    }
    first = f.line();
    f.backspace();
    plat::ListReader r(f.unit());
    int skip_id = 0;
    r >> skip_id;
    read_one(r, id, f);
    if (!record_read_ok(r, OnBad::stop)) break;
  }
  return n;
}

// ---- Records shared by several files ---------------------------------------------------

void read_hydrograph(plat::ListReader& r, hydrograph_module::HYDROGRAPH& h) {
#define X(f) r >> h.f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  r >> h.temp;
}

namespace {
void check_names_unique_by(std::string_view file, const std::vector<NamedLine>& names, std::string_view what,
                           const FnRef<bool(int, int)>* same_records, RepeatedName repeated = RepeatedName::stops) {
  std::unordered_map<std::string_view, const NamedLine*> first;
  first.reserve(names.size());
  for (const NamedLine& n : names) {
    const std::string_view key = plat::rtrim(n.name);
    const auto [at, added] = first.emplace(key, &n);
    if (added || (same_records && (*same_records)(at->second->record, n.record))) continue;
    const std::string again = std::string(what) + " name \"" + std::string(key) + "\" is given again; line " +
                              std::to_string(at->second->line) + " holds it already";
    if (repeated == RepeatedName::stops) stop_at({file, n.line}, again + ", and records are looked up by their names");
    // The look-up finds the line the file's rule names: the first one, or the latest one given.
    note_result_change(where({file, n.line}) + again + "; a look-up of the name finds " +
                       (repeated == RepeatedName::first_found ? "line " + std::to_string(at->second->line)
                                                              : std::string("this line")));
    if (repeated == RepeatedName::later_found) at->second = &n;
  }
}
}  // namespace

void check_names_unique(std::string_view file, const std::vector<NamedLine>& names, std::string_view what,
                        FnRef<bool(int, int)> same_records) {
  check_names_unique_by(file, names, what, &same_records);
}

void check_names_unique(std::string_view file, const std::vector<NamedLine>& names, std::string_view what) {
  check_names_unique_by(file, names, what, nullptr);
}

void check_names_unique(std::string_view file, const std::vector<NamedLine>& names, std::string_view what,
                        FnRef<bool(int, int)> same_records, RepeatedName repeated) {
  check_names_unique_by(file, names, what, &same_records, repeated);
}

void check_no_second_record_on_line(const plat::ListReader& r, Place at, std::string_view record, int fewest) {
  const int count = r.items_asked();
  if (r.iostat() != 0 || r.value_records() != 1 || r.ended_by_slash() || count < fewest) return;
  if (!r.values_follow()) return;
  const std::string text(r.record_text());
  plat::ListReader all{std::string_view(text)};
  std::string value, first_after;
  int on_line = 0;
  for (;;) {
    all >> value;
    if (all.iostat() != 0 || all.ended_by_slash() || all.value_records() > 1) break;
    if (++on_line == count + 1) first_after = value;
  }
  if (on_line < 2 * count) return;
  stop_at(at, "the line holds a second record after the " + std::to_string(count) + " values of " +
                  std::string(record) + ": \"" + first_after + "\" (value " + std::to_string(count + 1) +
                  ") begins it; each record stands on a line of its own");
}

void check_no_second_record(const plat::ListReader& r, std::string_view file, std::string_view what,
                            std::string_view name) {
  // A record of a few values may be followed by a description of as many words.
  constexpr int kFewestValuesOfANamedRecord = 5;
  check_no_second_record_on_line(r, {file, r.first_value_line()},
                                 "the " + std::string(what) + " record " + std::string(plat::rtrim(name)),
                                 kFewestValuesOfANamedRecord);
}

void check_no_values_after_record(const plat::ListReader& r, std::string_view file, std::string_view what,
                                  std::string_view name) {
  if (r.iostat() != 0 || r.value_records() != 1) return;
  check_no_values_left(r, {file, r.first_value_line()},
                       "the record of " + std::string(what) + " " + std::string(plat::rtrim(name)));
}

}  // namespace dbio
