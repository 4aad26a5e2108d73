#include "control/file_cio.h"

#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "input/cio_files.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/fchar.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

// The slots filled by each line after the title, in file order.
std::vector<std::vector<plat::CharRef>> file_cio_lines(input_file_module::INPUT_FILE_NAMES& n) {
  std::vector<std::vector<plat::CharRef>> lines;
  for (const auto& cls : dbio::cio_slots(n)) {
    lines.emplace_back();
    for (const dbio::CioSlot& s : cls) lines.back().push_back(s.name);
  }
  return lines;
}

// The folder lines of the weather series come last; one folder may well serve every series.
constexpr std::size_t kFolderLines = dbio::cio_folder_lines;

// A file named for two roles would be read as both (time.sim as the print control): the run
// stops naming the file and both roles, each role by its standard name and the line naming it.
// The names are otherwise taken as they stand.
void check_one_role_per_file() {
  input_file_module::INPUT_FILE_NAMES standard;
  const auto given = file_cio_lines(input_file_module::input_file_names);
  const auto roles = file_cio_lines(standard);
  struct Role {
    std::string_view file;
    std::string_view role;
    long line;
  };
  std::vector<Role> seen;
  for (std::size_t k = 0; k + kFolderLines < given.size(); ++k) {
    const long line = k < input_file_module::file_cio_classes ? input_file_module::file_cio_class_line[k] : 0;
    for (std::size_t i = 0; i < given[k].size(); ++i) {
      const std::string_view file = plat::rtrim(given[k][i].view());
      if (file.empty() || dbio::is_null_name(file)) continue;
      const Role here{file, plat::rtrim(roles[k][i].view()), line};
      for (const Role& r : seen) {
        if (r.file != file) continue;
        auto role_text = [](const Role& x) {
          return "the " + std::string(x.role) + " entry" +
                 (x.line > 0 ? " (line " + std::to_string(x.line) + ")" : std::string(" (standard name)"));
        };
        plat::stop("file.cio: \"" + std::string(file) + "\" is named for two roles, " + role_text(r) + " and " +
                   role_text(here) + "; each role needs a file of its own");
      }
      seen.push_back(here);
    }
  }
}

// The places of `slots` from `given` on that a short class line may leave out: the folder of a
// folder line (blank or "null" is the project folder) and the places the run never reads. False
// when one of them is read.
bool left_out_have_default(const std::vector<dbio::CioSlot>& slots, std::size_t given, bool folder_line) {
  if (folder_line) return true;
  for (std::size_t i = given; i < slots.size(); ++i)
    if (slots[i].need != dbio::CioNeed::not_read) return false;
  return true;
}

}  // namespace

// Each line is a label (ignored) and the names of its class, read within its own line: a line
// that gives fewer names than its class has places stops the run (its missing names would be
// taken from the next line), unless the places left out have a default (a folder, a file the run
// never reads), which then read "null" with a note. Reading ends at the end of the file, so the
// classes after it keep their standard names, which "diagnostics.out" says; an unreadable value
// is reported with its file and line and leaves the rest of its line unchanged.
void file_cio_read() {
  std::vector<dbio::TextLine> text;
  std::vector<std::string> title;
  const int status = dbio::read_text_lines("file.cio", plat::INPUT_UNIT, 1, text, &title);
  if (status < 0) {
    plat::write_line(plat::CONSOLE, " file.cio not found: the standard file names are used");
    return;
  }
  if (status == 0) plat::stop("file.cio: the file is empty (no title line)");
  auto& names = input_file_module::input_file_names;
  const auto classes = dbio::cio_slots(names);
  for (std::size_t k = 0; k < classes.size(); ++k) {
    const auto& slots = classes[k];
    if (k >= text.size()) {
      dbio::note_short_input("file.cio: " + dbio::file_ends_before("the line of class " + std::to_string(k + 1)) +
                             ", after " + std::to_string(k) + " of its " + std::to_string(classes.size()) +
                             " class lines; the classes after them keep their standard file names");
      break;
    }
    const dbio::TextLine& l = text[k];
    const dbio::Place at{"file.cio", l.number};
    plat::Chr<15> label;
    plat::ListReader r{std::string_view(l.text)};
    r >> label;
    std::size_t given = 0;
    for (const dbio::CioSlot& s : slots) {
      r >> s.name;
      if (r.iostat() != 0) break;
      ++given;
    }
    // A class line with more names than its places would move no name, but a name given in
    // place of another's is as likely as one added: it stops, as a line short of names does.
    std::size_t extra = 0;
    if (given == slots.size()) {
      while (r.values_follow()) {
        std::string more;
        r >> more;
        if (r.iostat() != 0) break;
        ++extra;
      }
    }
    if (extra > 0) {
      dbio::stop_at(at, "the line of class " + std::to_string(k + 1) + " (" + label.str() + ") gives " +
                            dbio::count_of(static_cast<long long>(given + extra), "file name") + ", but the class has " +
                            dbio::count_of(static_cast<long long>(slots.size()), "place") +
                            "; give each place one name, or \"null\" for none, on the class's own line");
    }
    // A line short of names is told below, by the places it leaves out.
    if (r.iostat() > 0) dbio::line_read_ok(r, at, dbio::OnBad::warn, {}, "file name");
    // "null" switches a file off in any case ("NULL", "Null"); every later test of a name
    // compares it with the lower-case word, so that its case never matters.
    for (const dbio::CioSlot& s : slots)
      if (plat::is_null_word(s.name.view())) s.name.assign("null");
    const std::string line_of_class = "the line of class " + std::to_string(k + 1) + " (" + label.str() + ")";
    if (r.iostat() < 0 && given < slots.size()) {
      const bool last = k + 1 == text.size();
      const bool folder_line = k + dbio::cio_folder_lines >= classes.size();
      if (last && !left_out_have_default(slots, given, folder_line)) {
        // The end of the file inside a line: the names after its last one keep their standard names.
        dbio::note_short_input(dbio::where(at) + dbio::file_ends_inside(line_of_class) + ", after " +
                               std::to_string(given) + " of its " + std::to_string(slots.size()) +
                               " file names; the names after them and the classes after it keep their standard "
                               "file names");
        break;
      }
      std::string left_out;
      for (std::size_t i = given; i < slots.size(); ++i)
        left_out += (i > given ? ", " : "") + std::string("the ") + std::string(slots[i].role);
      if (!left_out_have_default(slots, given, folder_line)) {
        dbio::stop_at(at, line_of_class + " gives " + dbio::count_of(static_cast<long long>(given), "file name") +
                              ", but the class has " + dbio::count_of(static_cast<long long>(slots.size()), "place") + " (" + left_out +
                              " left out); give each place a name, or \"null\" for none, on the class's own line");
      }
      for (std::size_t i = given; i < slots.size(); ++i) slots[i].name.assign("null");
      dbio::note_short_input(dbio::where(at) + line_of_class + " gives " +
                             dbio::count_of(static_cast<long long>(given), "file name") + " of its " +
                             dbio::count_of(static_cast<long long>(slots.size()), "place") + "; " + left_out +
                             " read \"null\"" +
                             (folder_line ? " (the project folder)" : " (the run does not read them)"));
    }
    if (k < input_file_module::file_cio_classes) input_file_module::file_cio_class_line[k] = l.number;
  }
  check_one_role_per_file();
}
