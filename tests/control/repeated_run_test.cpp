// Runs that follow one another in one process: after reset_all_modules() a run of the example
// project writes exactly the files of the first run of the process, whether the run before it
// completed or stopped on a bad project. The example is run as it is and with a constant recall
// series taken from an export-coefficient object (files of tests/fixtures/control/exco_recall
// over those of the example).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "control/module_reset.h"
#include "control/plov_main.h"
#include "platform/units.h"
#include "support/fp_mode_guard.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// File name -> text of every file of a project folder after a run, and the console.
using RunFiles = std::map<std::string, std::string>;

// The wall-clock dates and times of the run log and the console.
std::string without_clock(const std::string& text) {
  static const std::regex time(R"(Time +[0-9]+: *[0-9]+: *[0-9]+)");
  static const std::regex date(R"(Date of Sim +[0-9]+/ *[0-9]+/[0-9]+)");
  return std::regex_replace(std::regex_replace(text, time, "Time hh:mm:ss"), date, "Date of Sim mm/dd/yyyy");
}

struct RunResult {
  int status = -1;
  RunFiles files;
};

using Change = std::function<void(const test_support::TestFolder&)>;

// The example project with the files of a fixture folder over its own.
Change with_files_of(const std::string& fixture) {
  return [fixture](const test_support::TestFolder& d) {
    fs::copy(fs::path(PLOV_SOURCE_DIR) / fixture, d.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  };
}

// Another project folder in place of the example's files.
Change project_of(const std::string& folder) {
  return [folder](const test_support::TestFolder& d) {
    for (const auto& e : fs::directory_iterator(d.path())) fs::remove_all(e.path());
    fs::copy(fs::path(PLOV_SOURCE_DIR) / folder, d.path(), fs::copy_options::recursive);
  };
}

// Runs the program as main does, in a fresh copy of the example project changed by `change`.
RunResult run_project(const Change& change = {}) {
  test_support::TestFolder dir("examples/basic");
  if (change) change(dir);
  dir.enter();
  RunResult r;
  const test_support::FpModeGuard fp_mode;  // the run sets the program's mode
  testing::internal::CaptureStdout();
  try {
    plov_main();
  } catch (const plat::StopRun& s) {
    plat::flush_all_units();
    r.status = s.status;
  }
  r.files["(console)"] = without_clock(testing::internal::GetCapturedStdout());
  dir.leave();
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), dir.path()).string();
    const std::string text = test_support::read_file(e.path());
    r.files[name] = name == "simulation.out" ? without_clock(text) : text;
  }
  return r;
}

// Names the files that differ, are missing or are extra in `got`.
std::string differences(const RunFiles& want, const RunFiles& got) {
  std::string d;
  for (const auto& [name, text] : want) {
    const auto it = got.find(name);
    if (it == got.end()) {
      d += name + " missing\n";
    } else if (it->second != text) {
      d += name + " differs\n";
    }
  }
  for (const auto& [name, text] : got) {
    if (want.count(name) == 0) d += name + " not written by the first run\n";
  }
  return d;
}

// Runs a project twice, resetting the modules in between: both runs write the same files. (The
// reset before the first run matters only when the tests share a process: ctest runs each one
// alone, so that its first run is the first of the program.)
void expect_second_run_repeats_the_first(const Change& project) {
  reset_all_modules();
  const RunResult first = run_project(project);
  ASSERT_EQ(first.status, 0) << first.files.at("(console)");
  ASSERT_GT(first.files.size(), 40u);
  reset_all_modules();
  const RunResult second = run_project(project);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(differences(first.files, second.files), "");
}

TEST(RepeatedRun, SecondRunWritesTheFilesOfTheFirst) { expect_second_run_repeats_the_first({}); }

TEST(RepeatedRun, SecondRunTakesTheConstantSeriesOfItsExportObjectAgain) {
  expect_second_run_repeats_the_first(with_files_of("tests/fixtures/control/exco_recall"));
}

TEST(RepeatedRun, SecondRunSetsUpTheGwflowGridOfTheFirst) {
  expect_second_run_repeats_the_first(with_files_of("examples/gwflow"));
}

// The larger projects: the coupled groundwater model (KARSTEL and the linkage set up and run
// again), the watershed of many processes, and the soft calibration whose passes re-run the
// period within each run.
TEST(RepeatedRun, SecondRunOfEachLargerProjectWritesTheFilesOfTheFirst) {
  for (const char* folder : {"examples/coupled", "examples/watershed", "examples/soft_cal"}) {
    SCOPED_TRACE(folder);
    expect_second_run_repeats_the_first(project_of(folder));
  }
}

TEST(RepeatedRun, RunAfterAStoppedRunWritesTheFilesOfAFreshRun) {
  reset_all_modules();
  const RunResult fresh = run_project();
  ASSERT_EQ(fresh.status, 0) << fresh.files.at("(console)");
  struct Case {
    const char* what;
    Change change;
  };
  const Case cases[] = {
      {"no time.sim", [](const test_support::TestFolder& d) { fs::remove(d.path() / "time.sim"); }},
      {"recall series file missing", [](const test_support::TestFolder& d) { fs::remove(d.path() / "ps_mill.dat"); }},
      {"routing-unit element outside the objects",
       [](const test_support::TestFolder& d) {
         std::string ele = d.get("rout_unit.ele");
         ele.replace(ele.find("out  2"), 6, "out  9");
         d.put("rout_unit.ele", ele);
       }},
  };
  for (const auto& c : cases) {
    reset_all_modules();
    const RunResult bad = run_project(c.change);
    EXPECT_NE(bad.status, 0) << c.what;
    reset_all_modules();
    const RunResult good = run_project();
    EXPECT_EQ(good.status, 0) << c.what;
    EXPECT_EQ(differences(fresh.files, good.files), "") << c.what;
  }
}

}  // namespace
