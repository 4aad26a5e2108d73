// Whole runs of the example project whose "file.cio" names landscape-unit files that are not in
// the project folder: each is reported in "diagnostics.out" as the other region readers report a
// missing file, and the run goes on without it. "null" names no file and gives no report.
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
  bool ele_reported, def_reported;
};

TEST(LandscapeUnitFilesRun, NamedFilesThatAreMissingAreReportedAndSkipped) {
  const MissingCase cases[] = {
      {"ls_unit.ele missing", true, false, nullptr, true, false},
      {"ls_unit.def missing", false, true, nullptr, false, true},
      {"both missing", true, true, nullptr, true, true},
      {"both named null", true, true, "null            null", false, false},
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
    EXPECT_EQ(status, 0) << console;
    const std::string diag = dir.get("diagnostics.out");
    EXPECT_EQ(diag.find("ls_unit.ele: file not found; it is skipped") != std::string::npos, c.ele_reported) << diag;
    EXPECT_EQ(diag.find("ls_unit.def: file not found; it is skipped") != std::string::npos, c.def_reported) << diag;
    // A missing input is never created.
    EXPECT_EQ(dir.exists("ls_unit.ele"), !c.remove_ele);
    EXPECT_EQ(dir.exists("ls_unit.def"), !c.remove_def);
    reset_all_modules();
  }
}

}  // namespace
