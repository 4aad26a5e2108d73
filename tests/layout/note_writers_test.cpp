// Every note of "diagnostics.out" is written by plat::note, whose caller states whether it
// changes what the run computes, so that every note that does is counted on the console. The
// sources are searched for writers that bypass it:
//   - a call of plat::warning, which writes a note without counting it, outside the note writer
//     (platform/stop.cpp) itself;
//   - a use of the diagnostics unit other than opening the file and writing its title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "layout/layout_source_text.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> writers_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

// "<file>:<line>: <code>" of every writer of "diagnostics.out" in src/ that bypasses plat::note.
std::vector<std::string> bypassing_writers(const fs::path& src) {
  // A call of warning( as a whole name (not no_data_warning( nor a member .warning().
  static const std::regex warning_call(R"((^|[^A-Za-z0-9_.>])(plat::)?warning\s*\()");
  static const std::regex diagnostics_unit(R"(\bDIAGNOSTICS_UNIT\b|\b9001\b)");
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string rel = fs::relative(e.path(), src).generic_string();
    const bool note_writer = rel == "platform/stop.cpp" || rel == "platform/stop.h";
    const std::vector<std::string> lines = writers_lines(layout_text::code_only(layout_text::read_text(e.path())));
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& l = lines[k];
      const std::string at = rel + ":" + std::to_string(k + 1) + ": " + l;
      if (!note_writer && std::regex_search(l, warning_call)) found.push_back(at);
      if (std::regex_search(l, diagnostics_unit)) {
        // The unit's number, the note writer, the reset of its repeated notes when the file is
        // opened, and the opening of the file with its title line are no notes.
        const bool allowed = rel == "platform/unit_numbers.h" || note_writer ||
                             (rel == "platform/units.cpp" && l.find("reset_note_counts") != std::string::npos) ||
                             (rel == "control/setup_sequence.cpp" &&
                              (l.find("open_unit") != std::string::npos || l.find("wlist") != std::string::npos));
        if (!allowed) found.push_back(at);
      }
    }
  }
  return found;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += "  " + x + "\n";
  return s;
}

TEST(NoteWriters, NoWriterOfDiagnosticsBypassesTheNoteRule) {
  const fs::path src = fs::path(PLOV_SOURCE_DIR) / "src";
  const std::vector<std::string> found = bypassing_writers(src);
  EXPECT_TRUE(found.empty()) << "writers of diagnostics.out that bypass plat::note (state the note's effect):\n"
                             << joined(found);
}

// The search finds what it looks for: a direct warning and a write to the diagnostics unit are
// listed, a comment, a quoted text and a name that only ends in "warning" are not.
TEST(NoteWriters, SearchFindsDirectWritersOnly) {
  const fs::path dir = fs::temp_directory_path() / ("note_writers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir / "input");
  {
    std::ofstream(dir / "input" / "a.cpp") << "void f() {\n"
                                              "  plat::warning(\"x\");\n"
                                              "  // plat::warning(\"in a comment\");\n"
                                              "  plat::note(plat::NoteEffect::informs, \"plat::warning(\");\n"
                                              "  no_data_warning(1, 2);\n"
                                              "  plat::wlist(plat::DIAGNOSTICS_UNIT, \"y\");\n"
                                              "  char c = '\"'; warning(\"z\");\n"
                                              "}\n";
  }
  const std::vector<std::string> found = bypassing_writers(dir);
  fs::remove_all(dir);
  ASSERT_EQ(found.size(), 3u) << joined(found);
  EXPECT_EQ(found[0].rfind("input/a.cpp:2:", 0), 0u);
  EXPECT_EQ(found[1].rfind("input/a.cpp:6:", 0), 0u);
  EXPECT_EQ(found[2].rfind("input/a.cpp:7:", 0), 0u);
}

}  // namespace
