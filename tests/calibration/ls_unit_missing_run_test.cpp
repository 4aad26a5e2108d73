// Whole runs of the example project whose "file.cio" names landscape-unit files that are not in
// the project folder: a file that file.cio names must be there, so the run stops naming the line,
// the file's role and its name, and writes no table of the days. "null" names no file: the run
// goes on without the landscape units and gives no report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/module_reset.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

struct MissingCase {
  const char* label;
  bool remove_ele, remove_def;
  const char* null_names;  // replaces "ls_unit.ele     ls_unit.def" in file.cio; null: kept
  const char* message;     // the stop's message; empty: the run completes
};

TEST(LandscapeUnitFilesRun, NamedFilesThatAreMissingStopAndNullNamesNone) {
  const MissingCase cases[] = {
      {"ls_unit.ele missing", true, false, nullptr,
       "file.cio line 26: the landscape unit element file \"ls_unit.ele\" is missing; a file that file.cio names "
       "must be there (name it \"null\" for none)"},
      {"ls_unit.def missing", false, true, nullptr,
       "file.cio line 26: the landscape unit definition file \"ls_unit.def\" is missing"},
      {"both missing", true, true, nullptr, "file.cio line 26: the landscape unit element file \"ls_unit.ele\""},
      {"both named null", true, true, "null            null", ""},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.label);
    reset_all_modules();
    test_support::TestFolder dir("examples/basic", true);
    if (c.remove_ele) std::filesystem::remove(dir.path() / "ls_unit.ele");
    if (c.remove_def) std::filesystem::remove(dir.path() / "ls_unit.def");
    if (c.null_names) {
      ASSERT_TRUE(dir.replace_first("file.cio", "ls_unit.ele     ls_unit.def", c.null_names));
    }
    std::string console;
    const int status = test_support::run_plov_here(&console);
    dir.leave();
    const bool stops = *c.message != '\0';
    EXPECT_EQ(status != 0, stops) << console;
    EXPECT_EQ(dir.exists("success.fin"), !stops);
    if (stops) {
      EXPECT_NE(console.find(c.message), std::string::npos) << console;
      EXPECT_FALSE(dir.exists("basin_wb_day.txt"));
    } else {
      const std::string diag = dir.get("diagnostics.out");
      EXPECT_EQ(diag.find("ls_unit.ele: file not found"), std::string::npos) << diag;
      EXPECT_EQ(diag.find("ls_unit.def: file not found"), std::string::npos) << diag;
    }
    // A missing input is never created.
    EXPECT_EQ(dir.exists("ls_unit.ele"), !c.remove_ele);
    EXPECT_EQ(dir.exists("ls_unit.def"), !c.remove_def);
    reset_all_modules();
  }
}

}  // namespace
