// The reader toolkit: every reader of the program's inputs opens its file, passes over its
// heading lines, reads its records and reports bad input through these routines.
//
// Each read states its policy for a value that does not convert (or a line that runs out of
// values): OnBad::stop ends the run with a message naming the file and the line, OnBad::warn
// writes a message naming them to "diagnostics.out" and the record keeps its defaults from that
// value on (or the line is passed over). The tables of the common layout take no policy: they
// stop on a value that does not convert. Records are read either straight from the file's unit
// (a short record continues on the next line, as free-format reading does) or line by line as
// text (TextLine), so that a short or malformed line never takes values from the next one. A
// real written as nan or inf is no value under either policy: it stops the run naming the file,
// the line and the field.
//
// The common table layout of the database and parameter files: a title line, a header line,
// then one free-format record per data line. A table is an array indexed 0..n whose element 0
// keeps the record type's defaults (what a missing file, "null" or an unmatched name refers
// to), or 1..n for the few tables without a default element. One reader serves every such
// file; each file supplies only the read of its own record.
#pragma once

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/farray.h"
#include "platform/fchar.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/value_range.h"

namespace hydrograph_module {
struct HYDROGRAPH;
}

namespace dbio {

using plat::INPUT_UNIT;
using plat::WATER_BODY_UNIT;

// What a read does with a value that does not convert, or a line that runs out of values.
enum class OnBad {
  stop,  // the run stops with a message naming the file and the line
  warn,  // a message naming the file and the line goes to "diagnostics.out"; defaults are kept
};

// A reference to a callable that the call it is passed to uses and does not keep, so that the
// table reads below have one compiled core however many record types call them.
template <class Sig>
class FnRef;
template <class R, class... A>
class FnRef<R(A...)> {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, FnRef> && std::is_invocable_r_v<R, F&, A...>)
      FnRef(F&& f)  // NOLINT(google-explicit-constructor)
      : obj_(const_cast<void*>(static_cast<const void*>(&f))), call_([](void* o, A... a) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...);
        }) {}
  R operator()(A... a) const { return call_(obj_, std::forward<A>(a)...); }

 private:
  void* obj_;
  R (*call_)(void*, A...);
};

// A master-file name that switches an input off ("null", trailing blanks ignored).
bool is_null_name(std::string_view name);
// The usual opening rule: the name is not "null" and the file exists.
bool input_present(std::string_view name);

// A file and a line of it, for messages: "<file> line <n>: ".
struct Place {
  std::string_view file;
  long line;
};
std::string where(Place at);

// The effect of a reader's warning on a line: a warning whose text says "passed over" tells of a
// line passed over; any other keeps a default in place of what the line says (it changes results).
plat::NoteEffect warning_effect(std::string_view what);
// Reports a problem at a place by the policy: stops the run, or warns in "diagnostics.out" with
// the effect warning_effect gives (both are counted on the console).
void report(Place at, OnBad on_bad, std::string_view what);
[[noreturn]] void stop_at(Place at, std::string_view what);
// A value that must lie in its allowed range: outside it the run stops with
// "<file> line <n>: <field> <value> is outside its allowed range: <range>", and `note` after it.
void check_range(Place at, std::string_view field, double value, const plat::ValueRange& range,
                 std::string_view note = {});

// One input file on a unit, opened read-only (never created) and closed when it goes out of
// scope. The usual opening rule applies: a file that does not exist, or the name "null", leaves
// it closed.
//
// Each record of its list-directed reads comes from its own line: a line that ends before the
// record's values stops the run naming the file, the line and the first value missing (see
// plat::ListReader::take_short_record for the records whose trailing values have defaults).
// A file of the grid model, whose arrays and lists run on over lines, is opened with
// `records_run_on`.
class InputFile {
 public:
  InputFile(std::string_view path, int unit, bool records_run_on = false);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool is_open() const { return open_; }
  int unit() const { return unit_; }
  const std::string& path() const { return path_; }

  // Passes over one line read as a single free-format text item (a title or a header): blank
  // lines before it are passed over as well. False at the end of the file.
  bool skip_item_line();
  bool skip_title_header() {
    if (!skip_item_line()) return false;
    title_line_ = line();
    if (!skip_item_line()) return false;
    header_line_ = line();
    return true;
  }
  // For the message of a first record that does not read: when blank lines came before the
  // title, they were passed over and the lines after them taken for the title and the header,
  // which the note says (an empty title line makes the first record the header). Empty otherwise.
  std::string blank_title_note(long failed_line) const;
  // Passes over exactly one line, blank or not. False at the end of the file.
  bool skip_line();
  // Title and header read as whole text lines: a blank first line is the title.
  bool skip_title_header_lines() { return skip_line() && skip_line(); }
  // Number of lines that hold a value from here to the end of the file (blank lines do not count).
  int count_lines();
  void rewind();
  void backspace();
  // Number of the line read last, for messages.
  long line() const;
  // The file and the line read last.
  Place place() const { return {path_, line()}; }
  // "<file> line <n>: " for messages about the line read last.
  std::string where() const { return dbio::where(place()); }

 private:
  std::string path_;
  int unit_;
  bool open_ = false;
  long title_line_ = 0, header_line_ = 0;  // where the title and the header were taken from
};

// Reports a problem with the line read last by the policy.
inline void report_line(const InputFile& f, OnBad on_bad, std::string_view what) { report(f.place(), on_bad, what); }
inline void warn_line(const InputFile& f, std::string_view what) { report(f.place(), OnBad::warn, what); }
[[noreturn]] inline void stop_line(const InputFile& f, std::string_view what) { stop_at(f.place(), what); }

// Ends a read statement on a file's unit. A value that did not convert is reported by the
// policy with the list reader's message, which names the file and the line, followed by `note`.
// Returns false at the end of the file (the fields not read keep their values), true otherwise.
// The tables of the common layout also stop on a record that the end of the file cuts short
// (check_record_not_cut).
bool read_ok(plat::ListReader& r, OnBad on_bad, std::string_view note = {});

// ---- Counts read from files ---------------------------------------------------------------
// A count or a largest id read from a file sizes tables. It is checked against what the file
// can hold (the lines present, the values a line can hold, or the documented most below)
// before anything is sized by it, so that a typo never allocates gigabytes.

// The most entries of a table placed by id or number, and the most objects of a project, that
// a value read from a file may announce where the file itself holds nothing to bound it.
inline constexpr int max_entries = 1'000'000;

// The most values a line of text can hold: every value takes a character and a separator.
long long values_on_line_at_most(std::string_view text);
// The most values a whole file can hold, by the same rule (0 when its size cannot be had).
long long values_in_file_at_most(std::string_view path);

// A count or largest id read from a file: a value below `lowest` or above `limit` stops the run
// with "<file> line <n>: <what> <value> is below <lowest>" or "... exceeds <limit>, <limit_is>".
// Computed in 64 bits, so that sums and products of counts are checked before they overflow.
// Returns the value.
int bounded_count(Place at, long long value, long long lowest, long long limit, std::string_view what,
                  std::string_view limit_is);

// Creates a list sized by a count read from a file; a count too large to hold stops the run
// with the file and line instead of failing later.
template <class A, class... Bounds>
void allocate_checked(const InputFile& f, A& list, std::string_view what, Bounds... bounds) {
  try {
    list.allocate(bounds...);
  } catch (const std::bad_alloc&) {
    stop_line(f, std::string(what) + " is too large to hold");
  }
}

// One free-format line of "diagnostics.out" made of the given items (the reader notes such as
// "<name> not found (hydrology.cha)"), written by plat::note with the effect the caller states.
void diag_text(plat::NoteEffect effect, std::string_view record);
template <class... A>
void diag(plat::NoteEffect effect, const A&... items) {
  std::string s;
  {
    plat::ListWriter w(s);
    (w << ... << items);
  }
  diag_text(effect, s);
}

// Reads one data line's first value as an integer id, the read used by tables placed by id.
// Returns 1 with the id, 0 at the end of the file, -1 when the value is not an integer (the
// line is reported by the policy and, under OnBad::warn, passed over).
int read_line_id(InputFile& f, int& id, OnBad on_bad);

// Reads the entry number k that starts the next line of a numbered list (sources, demands) and
// steps back to the start of that line. 0 at the end of the file; -1 for a number that does not
// read, lies outside 1..count or was given before (reported, line passed over); 1 otherwise,
// with given(k) set to the line. Under OnBad::stop each of these stops the run naming the line
// (a number given again names the line that gave it first).
int read_entry_number(InputFile& f, int count, plat::Array1<int>& given, int& k, std::string_view what,
                      OnBad on_bad = OnBad::warn);

// A count read from a file (records, tables, lists) cannot be negative: stops the run.
void check_count(const InputFile& f, int n, std::string_view what);
// Reads a line whose first value is a count. False at the end of the file; a value that does
// not convert is reported by the policy (and reads as 0); a negative count, or one above the
// documented most entries, stops the run.
bool read_count_line(InputFile& f, int& n, std::string_view what, OnBad on_bad);

// ---- Files read line by line as text ---------------------------------------------------

// One data line of a file, with its number in the file (from 1).
struct TextLine {
  std::string text;
  long number;
};

// Reads `path` on `unit` (opened read-only and closed again): `lead` leading lines are passed
// over (and kept in `leading` when given) and every following non-blank line is returned.
// Returns -1 when the name is "null" or the file does not exist, 0 when it ends before its
// leading lines, 1 otherwise.
// With `most_lines` given (0 or more), reading ends after that many data lines: a file holds the
// records its counts declare, and what follows them is never taken in.
int read_text_lines(std::string_view path, int unit, int lead, std::vector<TextLine>& lines,
                    std::vector<std::string>* leading = nullptr, long most_lines = -1);

// What went wrong in the read of one line's text ("cannot read "x" as an integer"), without the
// reader's own place in the text: messages name the file and line in front of it.
std::string line_read_error(const plat::ListReader& r);

// "the line holds <k> values of its record; value <k+1> is missing (...)": the words of a record
// whose line ends before its values, for the read of one line's text.
std::string line_short_of(const plat::ListReader& r);

// After the read of one line's text: a value that does not convert is reported by the policy
// as "<file> line <n>: unreadable <what> (<line_read_error>)"; a line that ran out of values
// before the read did is reported as "<file> line <n>: <short_line>", or by line_short_of when
// `short_line` is empty (a slash that ends the record early passes).
// True when the line gave every value asked for.
bool line_read_ok(const plat::ListReader& r, Place at, OnBad on_bad, std::string_view short_line = {},
                  std::string_view what = "value");

// The entry number in the first column of every line, for files whose entries are stored by
// their number: a number that does not read, lies below `lowest` or above the documented most
// entries, or comes twice stops the run.
// `what` names the number in the messages ("entry number").
std::vector<int> line_numbers(std::string_view file, const std::vector<TextLine>& lines, std::string_view what,
                              int lowest);

// ---- Tables of the common layout -------------------------------------------------------

// What a name given on two lines of a table of named records does: it stops the run, or the
// look-up by name finds the first line, or the later one, with a counted note naming both.
enum class RepeatedName { stops, first_found, later_found };

struct TableLayout {
  int unit = INPUT_UNIT;
  int lower = 0;                // 0: element 0 holds the defaults; 1: table starts at 1
  int lines_after_header = 0;   // further lines passed over after the header ...
  bool second_header = false;   // ... followed by a second header line
  // Heading lines read as whole text lines (the water-body files), so that a blank title
  // line is the title; otherwise each is read as one value and blank lines before it are
  // passed over with it.
  bool whole_line_heading = false;
  // Records looked up by their names: a plain word for them ("fertilizer"), and a name given
  // twice stops the run naming both lines, unless `repeated_name` says which of the two lines
  // the look-up finds: then a counted note names both. Empty: the names are not checked.
  std::string_view named_records;
  RepeatedName repeated_name = RepeatedName::stops;
  // Records of numbers: a line that holds more values than the record's fields and a decimal
  // comma stops the run (the comma reads as two values and shifts every later field).
  bool no_values_after_record = false;
  // Tables placed by their record ids (read_id_table_lines): an id given on two lines stops the
  // run naming both lines, unless the file's records are kept as a later line replaces an
  // earlier one, which is then a counted note naming both lines.
  bool repeated_id_keeps_later = false;
};

// One record's name and the line that gives it.
struct NamedLine {
  std::string name;
  long line;
  int record = 0;  // its position in the table, for `same_records`
};

// Records that are looked up by name: a name given twice (trailing blanks ignored) would let the
// look-ups take one of the two records whatever the other holds, so the run stops naming both
// lines. `what` names the records ("HRU data record"). With `same_records` given, a name given
// again on a record that holds exactly the same values is passed: every look-up finds the same
// record (the calibrated hydrology file repeats an HRU hydrology once for every HRU).
void check_names_unique(std::string_view file, const std::vector<NamedLine>& names, std::string_view what,
                        FnRef<bool(int, int)> same_records);
void check_names_unique(std::string_view file, const std::vector<NamedLine>& names, std::string_view what);
// The same with the rule of `repeated`: under first_found or later_found a name given again is a
// counted note naming both lines and the line the look-up finds.
void check_names_unique(std::string_view file, const std::vector<NamedLine>& names, std::string_view what,
                        FnRef<bool(int, int)> same_records, RepeatedName repeated);

// The same over records 1..count of a table read from text lines, record k named by
// `name_of(k)` on line `line_of(k)`.
template <class NameOf, class LineOf>
void check_record_names_unique(std::string_view file, int count, NameOf&& name_of, LineOf&& line_of,
                               std::string_view what) {
  std::vector<NamedLine> names;
  names.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int k = 1; k <= count; ++k) names.push_back({std::string(name_of(k)), line_of(k)});
  check_names_unique(file, names, what);
}

// The common layout read on another unit.
inline TableLayout layout_on(int unit) {
  TableLayout lay;
  lay.unit = unit;
  return lay;
}

// A layout whose records are looked up by their names (`what` is the word for them).
inline TableLayout named_layout(std::string_view what, TableLayout lay = {}) {
  lay.named_records = what;
  return lay;
}
// The same where a name given twice is found at the line `repeated` says, with a counted note.
inline TableLayout named_layout(std::string_view what, RepeatedName repeated, TableLayout lay = {}) {
  lay.named_records = what;
  lay.repeated_name = repeated;
  return lay;
}

// A layout whose records end with their last number: values after it stop the run.
inline TableLayout numbers_only(TableLayout lay) {
  lay.no_values_after_record = true;
  return lay;
}

// Stops the run when the single line of the record just read holds values after its fields and
// a decimal comma: "<file> line <n>: the record of <what> <name> holds more than its <n>
// values; a decimal comma reads as two values (write 0.56, not 0,56)".
void check_no_values_after_record(const plat::ListReader& r, std::string_view file, std::string_view what,
                                  std::string_view name);

// Stops the run when the single line of the record just read holds, after the record's values, as
// many values again (words or numbers): a second record written on the same line, which the
// table would lose. "<file> line <n>: the line holds a second record after the <n> values of
// <what> <name>: "<value>" (value <n+1>) begins it; each record stands on a line of its own".
void check_no_second_record(const plat::ListReader& r, std::string_view file, std::string_view what,
                            std::string_view name);
// The same for any record of `fewest` values or more read from its own line at `at`: "<file>
// line <n>: the line holds a second record after the <n> values of <record>: ..." (`record`
// names it: "its record", "the plant record corn").
void check_no_second_record_on_line(const plat::ListReader& r, Place at, std::string_view record, int fewest);

// The layout of the reservoir, wetland, aquifer, channel, export-coefficient and
// delivery-ratio files: title and header are whole lines.
inline TableLayout water_body_layout(int unit) {
  TableLayout lay = layout_on(unit);
  lay.whole_line_heading = true;
  return lay;
}

// The core of the common pattern: opens `name` when present, passes over title and header
// (and the extra lines of the layout), counts the data lines n, calls create(n), rewinds,
// passes over the same lines again and calls read_one(reader, j, file) for j = 1..n, one read
// statement per record, stopping at the end of the file. A record value that does not convert
// stops the run: the record would run on defaults in its place. Returns n,
// or -1 when the file was not read (absent or "null") and 0 when it ends before its header.
int read_table_lines(std::string_view name, const TableLayout& lay, FnRef<void(int)> create,
                     FnRef<void(plat::ListReader&, int, const InputFile&)> read_one);

// The common pattern for an array of records whose default-constructed value holds the
// record type's defaults. read_fields(reader, record) reads the record's fields in file
// order; with read_table_then, after(record, j) runs on every record that was read (derived
// values), or after(record, j, place) when it reports on the record's line. A file that is
// absent, "null", or ends before its data lines leaves the default element 0 only (an empty
// table when the layout starts at 1). Returns the count of data lines (0 when none).
template <class T, int LB, class Fields, class After>
int read_table_then(std::string_view name, plat::Array1<T, LB>& tab, Fields&& read_fields, After&& after,
                    const TableLayout& lay = {}) {
  tab.allocate(lay.lower, lay.lower == 0 ? 0 : lay.lower - 1);
  std::vector<NamedLine> names;
  auto create = [&](int cnt) { tab.allocate(lay.lower, cnt); };
  auto read_one = [&](plat::ListReader& r, int j, const InputFile& f) {
    read_fields(r, tab(j));
    if (r.iostat() < 0) return;
    if constexpr (requires(const T& t) { t.name.str(); }) {
      if (!lay.named_records.empty()) {
        names.push_back({tab(j).name.str(), r.first_value_line(), j});
        check_no_second_record(r, f.path(), lay.named_records, tab(j).name.view());
      }
      if (lay.no_values_after_record) check_no_values_after_record(r, f.path(), lay.named_records, tab(j).name.view());
    }
    if constexpr (std::is_invocable_v<After&, T&, int, Place>) {
      after(tab(j), j, f.place());
    } else {
      after(tab(j), j);
    }
  };
  int n = read_table_lines(name, lay, create, read_one);
  if (!lay.named_records.empty()) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      auto same = [&](int a, int b) { return std::memcmp(&tab(a), &tab(b), sizeof(T)) == 0; };
      check_names_unique(plat::rtrim(name), names, lay.named_records, FnRef<bool(int, int)>(same), lay.repeated_name);
    } else {
      auto never_same = [](int, int) { return false; };
      check_names_unique(plat::rtrim(name), names, lay.named_records, FnRef<bool(int, int)>(never_same),
                         lay.repeated_name);
    }
  }
  return n < 0 ? 0 : n;
}

template <class T, int LB, class Fields>
int read_table(std::string_view name, plat::Array1<T, LB>& tab, Fields&& read_fields,
               const TableLayout& lay = {}) {
  return read_table_then(name, tab, read_fields, [](T&, int) {}, lay);
}

// Tables placed by the id in their first column: sized 0..(largest id), each line stored in
// the element of its id (lines in any order), element 0 and every id no line gives keep the
// defaults. An id given on two lines stops the run naming the file, both lines and the id (or,
// with lay.repeated_id_keeps_later, keeps the later line with a counted note). Ids below 1 and
// ids that do not read are reported by the policy (under OnBad::warn the line is passed over);
// an id above the documented most entries stops the run before the table is sized. read_fields
// reads the fields after the id. Returns the number of data lines.
int read_id_table_lines(std::string_view name, const TableLayout& lay, OnBad on_bad, FnRef<void(int)> create,
                        FnRef<void(plat::ListReader&, int)> read_one);
// The same, with the file whose line is being read (for messages about the line's values).
int read_id_table_lines(std::string_view name, const TableLayout& lay, OnBad on_bad, FnRef<void(int)> create,
                        FnRef<void(plat::ListReader&, int, const InputFile&)> read_one);

// read_fields(reader, record) or read_fields(reader, record, place) when it reports on the line.
template <class T, int LB, class Fields>
int read_id_table(std::string_view name, plat::Array1<T, LB>& tab, OnBad on_bad, Fields&& read_fields,
                  const TableLayout& lay = {}) {
  tab.allocate(0, 0);
  auto create = [&](int imax) { tab.allocate(0, imax); };
  auto read_one = [&](plat::ListReader& r, int id, const InputFile& f) {
    if constexpr (std::is_invocable_v<Fields&, plat::ListReader&, T&, Place>) {
      read_fields(r, tab(id), f.place());
    } else {
      read_fields(r, tab(id));
    }
  };
  int n = read_id_table_lines(name, lay, on_bad, create,
                              FnRef<void(plat::ListReader&, int, const InputFile&)>(read_one));
  return n < 0 ? 0 : n;
}

// ---- Records shared by several files ---------------------------------------------------

// The fields of one hydrograph in file order: flo, sed, orgn, sedp, no3, solp, chla, nh3, no2,
// cbod, dox, san, sil, cla, sag, lag, grv, temp.
void read_hydrograph(plat::ListReader& r, hydrograph_module::HYDROGRAPH& h);

// Named sets of the export-coefficient and delivery-ratio files ("exco_om.exc", "dr_om.del",
// "exco_pest.exc", "dr_path.del", ...): title and header as whole lines on the shared unit, then
// one set per line, a name followed by its values. Hydrograph sets fill elements 0..m (element 0
// all zero, no name); list sets fill 1..p, each with `count` values (zero when not read). `values`
// is the set's member that holds them. Return the number of sets.
// `what` names the sets, which the objects look up by name: a name given twice stops the run.
template <class Set, int LB>
int read_hydrograph_sets(std::string_view name, plat::Array1<Set, LB>& sets, hydrograph_module::HYDROGRAPH Set::*values,
                         std::string_view what) {
  return read_table(name, sets, [&](plat::ListReader& r, Set& s) {
    r >> s.name;
    read_hydrograph(r, s.*values);
  }, named_layout(what, water_body_layout(INPUT_UNIT)));
}

template <class Set, int LB>
int read_list_sets(std::string_view name, plat::Array1<Set, LB>& sets, plat::Array1<float> Set::*values, int count,
                   std::string_view what) {
  TableLayout lay = named_layout(what, water_body_layout(INPUT_UNIT));
  lay.lower = 1;
  const int p = read_table(name, sets, [&](plat::ListReader& r, Set& s) {
    (s.*values).allocate(1, count, 0.f);
    r >> s.name;
    for (int k = 1; k <= count; ++k) r >> (s.*values)(k);
  }, lay);
  // Sets after the end of the file hold zeros.
  for (int j = 1; j <= p; ++j)
    if (!(sets(j).*values).allocated()) (sets(j).*values).allocate(1, count, 0.f);
  return p;
}

// Position (from 1) of the first record whose name equals `name` (trailing blanks ignored),
// among records 1..count of a table; 0 when none matches.
template <class T, int LB, class GetName>
int find_name(const plat::Array1<T, LB>& tab, int count, std::string_view name, GetName&& get) {
  int hi = count < tab.ubound() ? count : tab.ubound();
  for (int i = tab.lbound() > 1 ? tab.lbound() : 1; i <= hi; ++i)
    if (plat::same_text(get(tab(i)), name)) return i;
  return 0;
}

template <class T, int LB>
int find_name(const plat::Array1<T, LB>& tab, int count, std::string_view name) {
  return find_name(tab, count, name, [](const T& t) { return t.name.view(); });
}

}  // namespace dbio
