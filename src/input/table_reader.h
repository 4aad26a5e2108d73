// The common layout of the database and parameter files: a title line, a header line, then
// one free-format record per data line. A table is an array indexed 0..n whose element 0 keeps
// the record type's defaults (what a missing file, "null" or an unmatched name refers to), or
// 1..n for the few tables without a default element. One reader serves every such file; each
// file supplies only the read of its own record.
//
// Bad input never stops these readers silently or reads past a table: a value that does not
// convert is reported in "diagnostics.out" with the file and line, the record keeps its
// defaults from that field on, and reading goes on with the next line.
#pragma once

#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "platform/farray.h"
#include "platform/fchar.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

namespace dbio {

using plat::INPUT_UNIT;
using plat::WATER_BODY_UNIT;

// A master-file name that switches an input off ("null", trailing blanks ignored).
bool is_null_name(std::string_view name);
// The usual opening rule: the name is not "null" and the file exists.
bool input_present(std::string_view name);

// One input file on a unit, opened read-only (never created) and closed when it goes out of
// scope. A file that does not exist leaves it closed.
class InputFile {
 public:
  InputFile(std::string_view path, int unit);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool is_open() const { return open_; }
  int unit() const { return unit_; }
  const std::string& path() const { return path_; }

  // Passes over one line read as a single free-format text item (a title or a header): blank
  // lines before it are passed over as well. False at the end of the file.
  bool skip_item_line();
  bool skip_title_header() { return skip_item_line() && skip_item_line(); }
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
  // "<file> line <n>: " for messages about the line read last.
  std::string where() const;

 private:
  std::string path_;
  int unit_;
  bool open_ = false;
};

// Reports a problem with the line read last in "diagnostics.out" and goes on.
void warn_line(const InputFile& f, std::string_view what);
// Stops the run with a message naming the file and the line read last.
[[noreturn]] void stop_line(const InputFile& f, std::string_view what);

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

// One free-format line of "diagnostics.out" made of the given items (the reader warnings
// such as "<name> not found (hydrology.cha)").
void diag_text(std::string_view record);
template <class... A>
void diag(const A&... items) {
  std::string s;
  {
    plat::ListWriter w(s);
    (w << ... << items);
  }
  diag_text(s);
}

// After a record's read statement: reports a value that did not convert (the record keeps its
// defaults from that value on). Returns false at the end of the file, true otherwise.
bool record_read_ok(plat::ListReader& r);

// Reads one data line's first value as an integer id, the read used by tables placed by id.
// Returns 1 with the id, 0 at the end of the file, -1 when the value is not an integer (the
// line is reported and passed over).
int read_line_id(InputFile& f, int& id);

struct TableLayout {
  int unit = INPUT_UNIT;
  int lower = 0;                // 0: element 0 holds the defaults; 1: table starts at 1
  int lines_after_header = 0;   // further lines passed over after the header ...
  bool second_header = false;   // ... followed by a second header line
  // Heading lines read as whole text lines (the water-body files), so that a blank title
  // line is the title; otherwise each is read as one value and blank lines before it are
  // passed over with it.
  bool whole_line_heading = false;
};

// The common layout read on another unit.
inline TableLayout layout_on(int unit) {
  TableLayout lay;
  lay.unit = unit;
  return lay;
}

// The layout of the reservoir, wetland, aquifer, channel and export-coefficient files: title
// and header are whole lines.
inline TableLayout water_body_layout(int unit) {
  TableLayout lay = layout_on(unit);
  lay.whole_line_heading = true;
  return lay;
}

// A count read from a file (records, tables, lists) cannot be negative: stops the run.
void check_count(const InputFile& f, int n, std::string_view what);
// Reads a line whose first value is a count. False at the end of the file; a value that does
// not convert is reported and reads as 0; a negative count stops the run.
bool read_count_line(InputFile& f, int& n, std::string_view what);

// The core of the common pattern: opens `name` when present, passes over title and header
// (and the extra lines of the layout), counts the data lines n, calls create(n), rewinds,
// passes over the same lines again and calls read_one(reader, j) for j = 1..n, one read
// statement per record, stopping at the end of the file. Returns n, or -1 when the file was
// not read (absent or "null") and 0 when it ends before its header.
int read_table_lines(std::string_view name, const TableLayout& lay, const std::function<void(int)>& create,
                     const std::function<void(plat::ListReader&, int)>& read_one);

// The common pattern for an array of records whose default-constructed value holds the
// record type's defaults. read_fields(reader, record) reads the record's fields in file
// order; with read_table_then, after(record, j) runs on every record that was read (derived
// values). A file that
// is absent, "null", or ends before its data lines leaves the default element 0 only (an
// empty table when the layout starts at 1). Returns the count of data lines (0 when none).
template <class T, class Fields, class After>
int read_table_then(std::string_view name, plat::Array1<T>& tab, Fields&& read_fields, After&& after,
                    const TableLayout& lay = {}) {
  tab.allocate(lay.lower, lay.lower == 0 ? 0 : lay.lower - 1);
  int n = read_table_lines(
      name, lay, [&](int cnt) { tab.allocate(lay.lower, cnt); },
      [&](plat::ListReader& r, int j) {
        read_fields(r, tab(j));
        if (r.iostat() >= 0) after(tab(j), j);
      });
  return n < 0 ? 0 : n;
}

template <class T, class Fields>
int read_table(std::string_view name, plat::Array1<T>& tab, Fields&& read_fields, const TableLayout& lay = {}) {
  return read_table_then(name, tab, read_fields, [](T&, int) {}, lay);
}

// Tables placed by the id in their first column: sized 0..(largest id), each line stored in
// the element of its id (lines in any order, a repeated id keeps the later line), element 0
// and every id no line gives keep the defaults. Ids below 1 are reported and their lines
// passed over. read_fields reads the fields after the id. Returns the number of data lines.
int read_id_table_lines(std::string_view name, const TableLayout& lay, const std::function<void(int)>& create,
                        const std::function<void(plat::ListReader&, int)>& read_one);

template <class T, class Fields>
int read_id_table(std::string_view name, plat::Array1<T>& tab, Fields&& read_fields, const TableLayout& lay = {}) {
  tab.allocate(0, 0);
  int n = read_id_table_lines(
      name, lay, [&](int imax) { tab.allocate(0, imax); },
      [&](plat::ListReader& r, int id) { read_fields(r, tab(id)); });
  return n < 0 ? 0 : n;
}

// Position (from 1) of the first record whose name equals `name` (trailing blanks ignored),
// among records 1..count of a table; 0 when none matches.
template <class T, class GetName>
int find_name(const plat::Array1<T>& tab, int count, std::string_view name, GetName&& get) {
  int hi = count < tab.ubound() ? count : tab.ubound();
  for (int i = tab.lbound() > 1 ? tab.lbound() : 1; i <= hi; ++i)
    if (plat::same_text(get(tab(i)), name)) return i;
  return 0;
}

template <class T>
int find_name(const plat::Array1<T>& tab, int count, std::string_view name) {
  return find_name(tab, count, name, [](const T& t) { return t.name.view(); });
}

}  // namespace dbio
