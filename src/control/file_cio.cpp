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

}  // namespace

// Each line is a label (ignored) and the names of its class. Reading ends at the end of the
// file, so the classes after it keep their standard names, which "diagnostics.out" says; an
// unreadable value is reported with its file and line and leaves the rest of its line unchanged.
void file_cio_read() {
  dbio::InputFile f("file.cio", plat::INPUT_UNIT);
  if (!f.is_open()) {
    plat::write_line(plat::CONSOLE, " file.cio not found: the standard file names are used");
    return;
  }
  if (!f.skip_line()) plat::stop("file.cio: the file is empty (no title line)");
  int k = 0;
  const auto lines = file_cio_lines(input_file_module::input_file_names);
  for (const auto& slots : lines) {
    plat::Chr<15> label;
    plat::ListReader r(f.unit());
    r >> label;
    int given = 0;
    for (const auto& s : slots) {
      r >> s;
      if (r.iostat() == 0) ++given;
    }
    // "null" switches a file off in any case ("NULL", "Null"); every later test of a name
    // compares it with the lower-case word, so that its case never matters.
    for (const auto& s : slots)
      if (plat::is_null_word(s.view())) s.assign("null");
    if (!dbio::read_ok(r, dbio::OnBad::warn)) {
      // A file that ends early leaves the names after its last one standard: the user hears
      // which class line it ends in or before.
      if (r.value_records() > 0 && r.iostat() < 0) {
        dbio::note_short_input(dbio::where({f.path(), r.first_value_line()}) +
                               "the file ends inside the line of class " + std::to_string(k + 1) + " (" + label.str() + "), after " + std::to_string(given) +
                               " of its " + std::to_string(slots.size()) +
                               " file names; the names after them and the classes after it keep their standard "
                               "file names");
      } else if (r.iostat() < 0) {
        dbio::note_short_input(f.path() + ": the file ends after " + std::to_string(k) + " of its " +
                               std::to_string(lines.size()) +
                               " class lines; the classes after them keep their standard file names");
      }
      break;
    }
    if (k < input_file_module::file_cio_classes) input_file_module::file_cio_class_line[k] = f.line();
    ++k;
  }
  check_one_role_per_file();
}
