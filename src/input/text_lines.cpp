/*
 * Loads a text file into memory as numbered non-blank lines, then checks values parsed from them.
 * Callers hand the stored lines to line_numbers, or parse each with a ListReader and pass it to
 * check_line_read; both report failures through stop_at_line.
 */
#include "input/text_lines.h"

#include "input/table_reader.h"
#include "platform/fchar.h"
#include "platform/stop.h"
#include "platform/units.h"

int read_text_lines(const std::string& path, int unit, int lead, std::vector<TextLine>& lines,
                    std::vector<std::string>* leading) {
  lines.clear();
  if (dbio::is_null_name(path)) return -1;
  const dbio::InputFile f(path, unit);
  if (!f.is_open()) return -1;
  std::string text;
  for (int i = 0; i < lead; ++i) {
    if (plat::read_line(unit, text) != 0) return 0;
    // Appended without clearing, so the caller's earlier entries stay, as do lines read before an
    // early end.
    if (leading) leading->push_back(text);
  }
  while (plat::read_line(unit, text) == 0) {
    if (plat::rtrim(text).find_first_not_of(" \t\r") == std::string_view::npos) continue;
    lines.push_back({text, f.line()});
  }
  return 1;
}

void stop_at_line(const std::string& file, long line, const std::string& what) {
  plat::stop(file + " line " + std::to_string(line) + ": " + what);
}

void check_line_read(plat::ListReader& r, const std::string& file, long line, const std::string& short_line) {
  // A positive status is a conversion error, a negative one means the values ran out.
  if (r.iostat() > 0) stop_at_line(file, line, "unreadable value (" + r.message() + ")");
  if (r.iostat() < 0) stop_at_line(file, line, short_line);
}

std::vector<int> line_numbers(const std::string& file, const std::vector<TextLine>& lines, const std::string& what,
                              int lowest) {
  std::vector<int> ids;
  std::vector<bool> given;
  for (const TextLine& l : lines) {
    int id = 0;
    plat::ListReader r{std::string_view(l.text)};
    r >> id;
    if (r.iostat() != 0) stop_at_line(file, l.number, "unreadable " + what + " (" + r.message() + ")");
    if (id < lowest) stop_at_line(file, l.number, what + " " + std::to_string(id) + " below " + std::to_string(lowest));
    const auto at = static_cast<std::size_t>(id);
    // Flags are indexed by the number itself: for 3, 1, 3 the first 3 grows the list to four
    // flags, 1 fits, and the second 3 stops.
    if (at >= given.size()) given.resize(at + 1, false);
    if (given[at]) stop_at_line(file, l.number, what + " " + std::to_string(id) + " given twice");
    given[at] = true;
    ids.push_back(id);
  }
  return ids;
}
