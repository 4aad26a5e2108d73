#include "input/table_reader.h"

#include <string>

#include "platform/stop.h"
#include "platform/units.h"

namespace dbio {

bool is_null_name(std::string_view name) { return plat::same_text(name, "null"); }

bool input_present(std::string_view name) {
  return !is_null_name(name) && plat::file_exists(std::string(plat::rtrim(name)));
}

InputFile::InputFile(std::string_view path, int unit) : path_(plat::rtrim(path)), unit_(unit) {
  if (path_.empty() || !plat::file_exists(path_)) return;
  open_ = plat::open_unit(unit_, path_, plat::input_options()) == 0;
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

std::string InputFile::where() const { return path_ + " line " + std::to_string(line()) + ": "; }

void warn_line(const InputFile& f, std::string_view what) { plat::warning(f.where() + std::string(what)); }

void stop_line(const InputFile& f, std::string_view what) { plat::stop(f.where() + std::string(what)); }

void diag_text(std::string_view record) {
  // The warning adds the leading blank of a free-format line itself.
  if (!record.empty() && record.front() == ' ') record.remove_prefix(1);
  plat::warning(record);
}

bool record_read_ok(plat::ListReader& r) {
  if (r.iostat() > 0) plat::warning(r.message());
  return r.iostat() >= 0;
}

int read_line_id(InputFile& f, int& id) {
  plat::ListReader r(f.unit());
  r >> id;
  int st = r.end();
  if (st < 0) return 0;
  if (st > 0) {
    plat::warning(r.message() + " (the record id must be an integer; line passed over)");
    return -1;
  }
  return 1;
}

void check_count(const InputFile& f, int n, std::string_view what) {
  if (n < 0) stop_line(f, std::string(what) + " is " + std::to_string(n) + "; it cannot be negative");
}

bool read_count_line(InputFile& f, int& n, std::string_view what) {
  n = 0;
  plat::ListReader r(f.unit());
  r >> n;
  r.end();
  if (!record_read_ok(r)) return false;
  check_count(f, n, what);
  return true;
}

namespace {

// Title, header and the extra lines of the layout. False when the file ends first.
bool skip_heading(InputFile& f, const TableLayout& lay) {
  auto heading = [&] { return lay.whole_line_heading ? f.skip_line() : f.skip_item_line(); };
  if (!heading() || !heading()) return false;
  for (int i = 0; i < lay.lines_after_header; ++i)
    if (!f.skip_line()) return false;
  if (lay.second_header && !heading()) return false;
  return true;
}

}  // namespace

int read_table_lines(std::string_view name, const TableLayout& lay, const std::function<void(int)>& create,
                     const std::function<void(plat::ListReader&, int)>& read_one) {
  if (!input_present(name)) return -1;
  InputFile f(name, lay.unit);
  if (!f.is_open()) return -1;
  if (!skip_heading(f, lay)) return 0;
  int n = f.count_lines();
  create(n);
  f.rewind();
  skip_heading(f, lay);
  for (int j = 1; j <= n; ++j) {
    plat::ListReader r(f.unit());
    read_one(r, j);
    r.end();
    if (!record_read_ok(r)) break;
  }
  return n;
}

int read_id_table_lines(std::string_view name, const TableLayout& lay, const std::function<void(int)>& create,
                        const std::function<void(plat::ListReader&, int)>& read_one) {
  if (!input_present(name)) return -1;
  InputFile f(name, lay.unit);
  if (!f.is_open()) return -1;
  if (!skip_heading(f, lay)) return 0;

  // Counting pass: the number of data lines and the largest id, which sizes the table.
  int n = 0, imax = 0, id = 0;
  {
    std::string line;
    while (plat::read_line(f.unit(), line) == 0) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      ++n;
      plat::ListReader r(line);
      r >> id;
      if (r.end() == 0 && id > imax) imax = id;
    }
  }
  create(imax);
  f.rewind();
  skip_heading(f, lay);
  for (int j = 1; j <= n; ++j) {
    int st = read_line_id(f, id);
    if (st == 0) break;
    if (st < 0) continue;
    if (id < 1 || id > imax) {
      warn_line(f, "record id " + std::to_string(id) + (id < 1 ? " is below 1" : " is not in the table") +
                       "; line passed over");
      continue;
    }
    f.backspace();
    plat::ListReader r(f.unit());
    int skip_id = 0;
    r >> skip_id;
    read_one(r, id);
    r.end();
    if (!record_read_ok(r)) break;
  }
  return n;
}

}  // namespace dbio
