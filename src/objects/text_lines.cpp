/*
 * Loads a text file as its non-blank lines, each with its line number, so that a later stop can
 * point to the place in the file.
 */
#include "objects/text_lines.h"

#include "platform/fchar.h"
#include "platform/stop.h"
#include "platform/units.h"

int read_text_lines(const std::string& path, int unit, int lead, std::vector<TextLine>& lines,
                    std::vector<std::string>* leading) {
  lines.clear();
  // Returns -1 if the file cannot be opened, 0 if it ends within the leading lines, and otherwise
  // 1, even with no lines kept.
  if (path.empty() || !plat::file_exists(path) || plat::open_unit(unit, path, plat::input_options()) != 0) return -1;
  std::string text;
  for (int i = 0; i < lead; ++i) {
    if (plat::read_line(unit, text) != 0) {
      plat::close_unit(unit);
      return 0;
    }
    if (leading) leading->push_back(text);
  }
  while (plat::read_line(unit, text) == 0) {
    if (plat::rtrim(text).find_first_not_of(" \t\r") == std::string_view::npos) continue;
    lines.push_back({text, plat::unit_line_number(unit)});
  }
  plat::close_unit(unit);
  return 1;
}

void stop_at_line(const std::string& file, long line, const std::string& what) {
  plat::stop(" " + file + " line " + std::to_string(line) + ": " + what);
}

bool null_name(const std::string& name) { return plat::rtrim(name) == "null"; }
