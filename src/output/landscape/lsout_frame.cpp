/*
 * Builds fixed-width heading fields, joins them into lines and opens the output tables that carry
 * them. A level family is turned into a table family, whose periods are checked against the print
 * row; each one switched on gets its unit number, its file, its heading lines and an entry in the
 * list of output files. Listing also marks the name as listed, and the closing sweep relies on
 * those marks to add only what is still absent, so it has to run after the openers.
 */
#include "output/landscape/lsout_frame.h"

#include "output/landscape/lsout_level.h"

#include <cctype>
#include <string>
#include <system_error>

#include "control/object_counts_module.h"
#include "control/program_module.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace lsout {

// Text of full width or more keeps its first `width` characters; returning early also keeps the
// unsigned subtraction below from wrapping. "tha" in 17 gives 14 blanks and the text.
std::string right_field(std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

// The resize both pads and cuts: "mm" with width 14 and lead 10 gives ten blanks, "mm" and two
// blanks, while text running past the width loses its end.
std::string lead_field(std::string_view text, int width, int lead) {
  std::string s(static_cast<std::size_t>(lead), ' ');
  s += text;
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

std::string blank_field(int width) { return std::string(static_cast<std::size_t>(width), ' '); }

std::string title_line() {
  return " " + std::string(object_counts_module::project_name.view()) + std::string(program_module::prog.view());
}

std::string heading_line(const std::vector<const HeadingRecord*>& records, TableForm form) {
  std::string s;
  if (form == TableForm::txt) {
    s = " ";
    for (const auto* r : records)
      for (const auto& f : *r) s += f;
  } else {
    // The flag spans all records, so a comma also separates the last field of one record from the
    // first of the next. Fields keep their padding blanks.
    bool first = true;
    for (const auto* r : records)
      for (const auto& f : *r) {
        if (!first) s += ',';
        s += f;
        first = false;
      }
  }
  return s;
}

std::string heading_line(const HeadingRecord& record, TableForm form) {
  return heading_line(std::vector<const HeadingRecord*>{&record}, form);
}

void open_output_file(int unit, const std::string& name) {
  // The stop gives the reason the system gave (no permission, a folder of that name).
  if (const int rc = plat::open_unit(unit, name, plat::output_options()); rc != 0)
    plat::stop("output file " + name + " could not be created on unit " + std::to_string(unit) + ": " +
               std::generic_category().message(rc));
}

void list_output_file(std::string_view category, std::string_view name, int width) {
  std::string line = " ";
  line += category;
  // The extra 1 counts the leading blank: at width 26 the name starts in column 28. A longer
  // category is not cut and pushes the name right.
  if (line.size() < static_cast<std::size_t>(width) + 1) line.resize(static_cast<std::size_t>(width) + 1, ' ');
  line += name;
  plat::write_line(plat::FILES_OUT_UNIT, line);
  plat::mark_file_listed(name);
}

void list_remaining_outputs() {
  for (const std::string& name : plat::files_opened_for_writing()) {
    if (name == "files_out.out" || name == "success.fin" || plat::file_is_listed(name)) continue;
    if (!plat::file_exists(name)) continue;  // removed again by the run
    // The category is the name's first word: "channel_salt_day.txt" is listed under CHANNEL.
    std::string category = name.substr(0, name.find_first_of("_."));
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : category) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    list_output_file(category, name);
  }
}

void open_output_table(int unit, const std::string& name, const HeadingRecord& columns,
                       const HeadingRecord& units, TableForm form, std::string_view category, int width) {
  open_output_file(unit, name);
  plat::write_line(unit, title_line());
  plat::write_line(unit, heading_line(columns, form));
  // Tables whose column names carry their units have no units line.
  if (!units.empty()) plat::write_line(unit, heading_line(units, form));
  list_output_file(category, name, width);
}

bool period_on(const basin_module::PRINT_PERIOD_SWITCHES& row, int period) {
  using basin_module::print_on;
  switch (period) {
    case day: return print_on(row.d);
    case mon: return print_on(row.m);
    case yr: return print_on(row.y);
    default: return print_on(row.a);
  }
}

bool csv_on() { return basin_module::print_on(basin_module::basin_print_codes.csv); }

// With base 100, interleaved text tables take units 100, 102, 104 and 106, each csv twin the next
// odd one; otherwise the text tables take 100 to 103.
int txt_unit(const TableFamily& f, int period) {
  return f.interleaved ? f.base + 2 * period : f.base + period;
}

int csv_unit(const TableFamily& f, int period) {
  return f.interleaved ? f.base + 2 * period + 1 : f.base + period + plat::TABLE_CSV_OFFSET;
}

// `columns` and `units` must be set, since both are dereferenced for each table opened. A caller
// may split the range to give some periods another heading, as the basin water balance does for
// "aa".
void open_family(const TableFamily& f, const basin_module::PRINT_PERIOD_SWITCHES& row, int first, int last) {
  const bool csv = csv_on();
  for (int p = first; p <= last; ++p) {
    if (!period_on(row, p)) continue;
    const std::string stem = f.name + "_" + PERIOD_NAMES[static_cast<std::size_t>(p)];
    open_output_table(txt_unit(f, p), stem + ".txt", *f.columns, *f.units, TableForm::txt, f.category,
                      f.widths[static_cast<std::size_t>(2 * p)]);
    if (csv)
      open_output_table(csv_unit(f, p), stem + ".csv", *f.columns, *f.units, TableForm::csv, f.category,
                        f.widths[static_cast<std::size_t>(2 * p + 1)]);
  }
}

// `lf.row` must not be null; the caller filters out levels that have no table. Category widths and
// unit layout stay at the TableFamily defaults.
void open_level_family(const LevelFamily& lf, const HeadingRecord& columns, const HeadingRecord& units,
                       int first, int last) {
  TableFamily f;
  f.name = lf.name;
  f.base = lf.base;
  f.category = lf.category;
  f.columns = &columns;
  f.units = &units;
  open_family(f, basin_module::basin_print_codes.*lf.row, first, last);
}

}  // namespace lsout
