// The frame shared by the openers of the output tables: heading records, the title, column and
// units lines in text and comma-separated form, the "files_out.out" line, and the opening of a
// family's period tables under its print row.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "control/basin_module.h"

namespace lsout {

// A heading record: its fields, each holding its text at the field's full width, blanks included.
using HeadingRecord = std::vector<std::string>;

// A field of `width` characters with `text` right-aligned in it.
std::string right_field(std::string_view text, int width);
// A field of `width` characters holding `text` after `lead` blanks.
std::string lead_field(std::string_view text, int width, int lead);
// A field of `width` blanks.
std::string blank_field(int width);

enum class TableForm { txt, csv };

// One blank, the 25-character project name and the 80-character program banner.
std::string title_line();
// Text form: one blank, then the fields of every record back to back. Csv form: the fields
// joined by commas, no leading blank.
std::string heading_line(const std::vector<const HeadingRecord*>& records, TableForm form);
std::string heading_line(const HeadingRecord& record, TableForm form);

// Creates the file on the unit (replacing a file of that name); a file that cannot be created
// stops the run naming it.
void open_output_file(int unit, const std::string& name);
// Appends one blank, the category padded to `width` characters and the file name to
// "files_out.out".
inline constexpr int CATEGORY_WIDTH = 26;
void list_output_file(std::string_view category, std::string_view name, int width = CATEGORY_WIDTH);
// Lists every file the run wrote that no table opener listed (the salt, constituent, linkage,
// groundwater and KARSTEL files, the logs), each under its name's first word in capitals.
void list_remaining_outputs();

// Creates the file, writes the title, column and units lines in the given form and lists it
// (no units line when `units` holds no field).
void open_output_table(int unit, const std::string& name, const HeadingRecord& columns,
                       const HeadingRecord& units, TableForm form, std::string_view category,
                       int width = CATEGORY_WIDTH);

// The periods of a table family, in the order they are opened.
enum Period { day = 0, mon = 1, yr = 2, aa = 3 };
inline constexpr std::array<const char*, 4> PERIOD_NAMES = {"day", "mon", "yr", "aa"};
// Whether the print row asks for the period.
bool period_on(const basin_module::PRINT_PERIOD_SWITCHES& row, int period);

// A family of period tables: "<name>_<period>.txt" and its ".csv" twin.
struct TableFamily {
  std::string name;
  int base = 0;               // unit of the daily ".txt" table
  bool interleaved = false;   // units txt, csv, txt, csv ... instead of four txt then four csv
  const HeadingRecord* columns = nullptr;
  const HeadingRecord* units = nullptr;
  std::string category;
  // Category field width of each file, in the order day txt, day csv, mon txt, ... aa csv.
  std::array<int, 8> widths = {26, 26, 26, 26, 26, 26, 26, 26};
};

int txt_unit(const TableFamily& f, int period);
int csv_unit(const TableFamily& f, int period);

// Opens the family's tables of the periods first..last that the row asks for, each ".txt"
// table followed by its ".csv" twin when the csv option is on.
void open_family(const TableFamily& f, const basin_module::PRINT_PERIOD_SWITCHES& row, int first = day,
                 int last = aa);

// Whether the csv option of "print.prt" is on.
bool csv_on();

}  // namespace lsout
