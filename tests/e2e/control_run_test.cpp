// Whole runs of the default example project: banner, daily progress, completion and the
// logs and marker file of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

const std::string kProgress = "  Original Simulation     ";

std::vector<std::string> progress_lines(const std::string& text) {
  std::vector<std::string> v;
  for (const auto& l : lines_of(text)) {
    if (l.rfind(kProgress, 0) == 0) v.push_back(l);
  }
  return v;
}

TEST(ExampleRun, CompletesWithBannerProgressAndMarker) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();

  const auto console = lines_of(run.console());
  ASSERT_GE(console.size(), 6u);
  EXPECT_EQ(console[0], "                    PLOV+               ");
  EXPECT_EQ(console[1], "             Revision 61.0            ");
  EXPECT_EQ(console[3], "               PC Version             ");
  EXPECT_EQ(console[4], "    Program reading . . . executing");
  EXPECT_EQ(console[5], "");

  // 2023 and the leap year 2024: 365 + 366 days, one progress line each, on the console
  // and in the run log alike.
  const auto days = progress_lines(run.console());
  ASSERT_EQ(days.size(), 731u);
  EXPECT_EQ(days, progress_lines(run.file("simulation.out")));
  EXPECT_EQ(days.front().substr(0, 63), kProgress + "   1   1  2023 Yr    1 of    2 Time  ");
  EXPECT_EQ(days[364].substr(26, 30), "  12  31  2023 Yr    1 of    2");
  EXPECT_EQ(days[365 + 59].substr(26, 30), "   2  29  2024 Yr    2 of    2");
  EXPECT_EQ(days.back().substr(26, 30), "  12  31  2024 Yr    2 of    2");
  // Time fields are "hh:mm:ss" with blanks, never leading zeros.
  EXPECT_EQ(days.front().size(), 71u);
  EXPECT_EQ(days.front()[65], ':');
  EXPECT_EQ(days.front()[68], ':');
  for (int i : {63, 66, 69}) EXPECT_NE(days.front()[i], '0') << "leading zero in " << days.front();

  // Completion text, then the date line, on the console and in the run log.
  for (const std::string& text : {run.console(), run.file("simulation.out")}) {
    const auto l = lines_of(text);
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[l.size() - 4], "");
    EXPECT_EQ(l[l.size() - 3], " Execution successfully completed ");
    EXPECT_EQ(l[l.size() - 2], "");
    EXPECT_EQ(l.back().substr(0, 15), "  Date of Sim  ");
    EXPECT_EQ(l.back().size(), 40u);
  }

  EXPECT_EQ(run.file("success.fin"), "\n Execution successfully completed \n");
  EXPECT_EQ(lines_of(run.file("files_out.out")).at(0), " files_out.out - OUTPUT FILES WRITTEN");
  EXPECT_EQ(lines_of(run.file("diagnostics.out")).at(0), " DIAGNOSTICS.OUT FILE");
  EXPECT_TRUE(run.has_file("area_calc.out"));
  EXPECT_TRUE(run.has_file("erosion.txt"));
  EXPECT_EQ(lines_of(run.file("qlnk_log")).back(), " no KARSTEL objects in object.cnt");
}

std::vector<std::string> files_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A folder that is not a project: the stop names the folder it looked in and the run writes
// nothing there (no run log, diagnostics, file list, area report, erosion table or linkage log).
TEST(ExampleRun, MissingObjectCountsStopsWithoutMarker) {
  e2e::ProjectRun run("examples/basic");
  run.remove_file("object.cnt");
  // A marker left by an earlier run must not make this failed run look successful.
  run.write_file("success.fin", "\n Execution successfully completed \n");
  auto before = files_in(run.dir());
  before.erase(std::find(before.begin(), before.end(), "success.fin"));
  EXPECT_NE(run.run(), 0);
  const std::string expected = " Cannot find object.cnt input file in the folder " +
                               std::filesystem::canonical(run.dir()).string() +
                               " (not a project folder: nothing was written there)";
  const auto console = lines_of(run.console());
  EXPECT_NE(std::find(console.begin(), console.end(), expected), console.end()) << run.console();
  EXPECT_FALSE(run.has_file("success.fin"));
  EXPECT_EQ(e2e::count_lines_starting(run.console(), kProgress), 0);
  EXPECT_EQ(files_in(run.dir()), before);
}

TEST(ExampleRun, StaleMarkerIsReplacedBySuccessfulRun) {
  e2e::ProjectRun run("examples/basic");
  run.write_file("success.fin", "stale marker of an earlier run\n");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_EQ(run.file("success.fin"), "\n Execution successfully completed \n");
}

TEST(ExampleRun, UnusableClockStopsWithMessage) {
  struct Case {
    const char* what;
    bool remove;
    const char* text;
  };
  const Case cases[] = {
      {"missing time.sim", true, ""},
      {"no steps per day", false, "title\nheader\n1 2023 0 2024\n"},
      {"unreadable year", false, "title\nheader\n1 20x3 0 2024 1\n"},
  };
  for (const auto& c : cases) {
    e2e::ProjectRun run("examples/basic");
    if (c.remove) {
      run.remove_file("time.sim");
    } else {
      run.write_file("time.sim", c.text);
    }
    EXPECT_NE(run.run(), 0) << c.what;
    EXPECT_NE(run.console().find("time.sim"), std::string::npos) << c.what << "\n" << run.console();
    EXPECT_FALSE(run.has_file("success.fin")) << c.what;
    EXPECT_EQ(e2e::count_lines_starting(run.console(), kProgress), 0) << c.what;
  }
}

TEST(ExampleRun, GregorianLeapYearsAndPartialYears) {
  struct Case {
    const char* time_sim;
    int days;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      // 1900 is not a leap year (divisible by 100, not by 400); 2000 is.
      {"1 1900 0 1900 1", 365, "   1   1  1900", "  12  31  1900"},
      {"1 2000 0 2000 1", 366, "   1   1  2000", "  12  31  2000"},
      // Start on day 200 and end on day 100 of the last year.
      {"200 2023 100 2024 1", 166 + 100, "   7  19  2023", "   4   9  2024"},
  };
  for (const auto& c : cases) {
    e2e::ProjectRun run("examples/basic");
    run.write_file("time.sim", std::string("title\nheader\n") + c.time_sim + "\n");
    ASSERT_EQ(run.run(), 0) << c.time_sim << "\n" << run.console();
    const auto days = progress_lines(run.console());
    ASSERT_EQ(static_cast<int>(days.size()), c.days) << c.time_sim;
    EXPECT_EQ(days.front().substr(26, 14), c.first) << c.time_sim;
    EXPECT_EQ(days.back().substr(26, 14), c.last) << c.time_sim;
  }
}

TEST(ExampleRun, FailedOutputWriteEndsWithNonZeroStatus) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  e2e::ProjectRun run("examples/basic");
  // Every write to the output list fails as on a full disk.
  std::filesystem::create_symlink("/dev/full", run.dir() / "files_out.out");
  EXPECT_NE(run.run(), 0) << run.console();
  // The failure is reported, and the run does not claim to have completed.
  EXPECT_NE(run.console().find("files_out.out"), std::string::npos) << run.console();
  EXPECT_NE(run.console().find("the run is incomplete"), std::string::npos) << run.console();
  EXPECT_EQ(run.console().find(" Execution successfully completed "), std::string::npos) << run.console();
  EXPECT_FALSE(std::filesystem::exists(run.dir() / "success.fin"));
}

TEST(ExampleRun, CompletionMarkerThatCannotBeWrittenIsNoCompletedRun) {
  e2e::ProjectRun run("examples/basic");
  // A folder of that name (not empty, so the start of the run cannot clear it) stands for a
  // marker that cannot be written at the last moment.
  std::filesystem::create_directories(run.dir() / "success.fin" / "kept");
  EXPECT_NE(run.run(), 0) << run.console();
  EXPECT_NE(run.console().find("success.fin could not be written; the run is incomplete"), std::string::npos)
      << run.console();
  EXPECT_EQ(run.console().find("Execution successfully completed"), std::string::npos) << run.console();
  EXPECT_EQ(run.file("simulation.out").find("Execution successfully completed"), std::string::npos);
}

TEST(ExampleRun, DeliveryRatioRecordsAreReadOnce) {
  e2e::ProjectRun run("examples/basic");
  // The record names no organic-mineral set ("null"; a name "dr_om.del" lacks stops the run):
  // one warning, not two.
  run.write_file("delratio.del",
                 "delratio.del: test\nname  om  pest  path  hmet  salt\nwetland  null  null  null  null  null\n");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string diagnostics = run.file("diagnostics.out");
  int warnings = 0;
  for (const auto& l : lines_of(diagnostics)) {
    if (l.find("delivery-ratio record wetland: set null") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1) << diagnostics;
}

}  // namespace
