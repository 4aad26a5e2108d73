// Whole runs on edited copies of the examples where an input used to change the results without
// a word: each now stops naming the file, the line and what is wrong, or goes on with a note on
// the console and in "diagnostics.out".
// - a pesticide that a schedule applies and "constituents.cs" lists, without its database;
// - a record of a dated series (temperature, precipitation, CO2) short of a value;
// - a streambed thickness of KARSTEL's streamflow package at or below 0 (reset to 1.0 with a
//   counted note, and the run's outputs stay as large as the example's);
// - an options word that KARSTEL's basic package does not know;
// - outputs that can no longer be written (the file-size limit);
// - notes that change results (recall series that cover part of the run, a delivery-ratio word
//   that names no ratio), counted on the console.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/run_support.h"

namespace {

struct SlStopCase {
  const char* what;
  const char* project;
  std::function<void(const e2e::ProjectRun&)> change;
  const char* message;  // the stop's message, on the console
};

// management.sch line 12 is operation 4 of schedule corn_rot, "pest ... atrazine"; line 3 of
// constituents.cs names atrazine; line 19 of file.cio is the parameter_db class, whose fourth
// place is the pesticide database. Line 417 of sta_measured.tmp is day 49 of 2024 and line 6 of
// sta_measured.pcp day 3 of 2023.
TEST(SilentLosses, InputsThatChangedResultsInSilenceStopNamingFileLineAndValue) {
  const SlStopCase cases[] = {
      {"pesticide applied without a pesticide database", "examples/basic",
       [](const e2e::ProjectRun& p) { p.replace("file.cio", "tillage.til     pesticide.pes", "tillage.til     null"); },
       "management.sch line 12: operation 4 (pest) of schedule corn_rot applies pesticide \"atrazine\", which "
       "constituents.cs line 3 lists, but file.cio line 19 names no pesticide database (\"null\" in its pesticide "
       "database place): the pesticide would be there and never move or decay; name the database that holds it"},
      // The initial set of path_hru.ini (its name on line 3) starts the HRUs with ecoli, which
      // line 5 of constituents.cs lists; the pathogen database is the fifth place of line 19.
      {"pathogen started without a pathogen database", "examples/basic",
       [](const e2e::ProjectRun& p) { p.replace("file.cio", "pesticide.pes   pathogens.pth", "pesticide.pes   null"); },
       "path_hru.ini line 3: initial set basic_path gives pathogen \"ecoli\", which constituents.cs line 5 lists, but "
       "file.cio line 19 names no pathogen database (\"null\" in its pathogen database place): the pathogen would be "
       "there and never die off or move; name the database that holds it"},
      // A named database that lacks it stops as before, at the same line.
      {"pesticide applied from a database that holds no records", "examples/basic",
       [](const e2e::ProjectRun& p) {
         const std::string db = p.file("pesticide.pes");
         const std::size_t header_end = db.find('\n', db.find('\n') + 1);
         p.write_file("pesticide.pes", db.substr(0, header_end + 1));
       },
       "management.sch line 12: operation 4 (pest) of schedule corn_rot names pesticide \"atrazine\", but the "
       "pesticide database \"pesticide.pes\" holds no records"},
      {"temperature record without its minimum", "examples/basic",
       [](const e2e::ProjectRun& p) { p.replace("sta_measured.tmp", "2024   49      5.1    -11.7", "2024   49      5.1"); },
       "sta_measured.tmp line 417: the record of day 49 of 2024 holds 3 of its 4 values; the minimum temperature "
       "(value 4) is missing and would be taken from the next line"},
      {"last temperature record without its minimum", "examples/basic",
       [](const e2e::ProjectRun& p) {
         p.replace("sta_measured.tmp", "2024  366     -2.1    -15.9", "2024  366     -2.1");
       },
       "sta_measured.tmp line 734: the record of day 366 of 2024 holds 3 of its 4 values; the minimum temperature "
       "(value 4) is missing"},
      {"precipitation record without its value", "examples/basic",
       [](const e2e::ProjectRun& p) { p.replace("sta_measured.pcp", "2023    3      0.5", "2023    3"); },
       "sta_measured.pcp line 6: the record of day 3 of 2023 holds 2 of its 3 values; the precipitation (value 3) is "
       "missing and would be taken from the next line"},
      {"CO2 record without its concentration", "examples/basic",
       [](const e2e::ProjectRun& p) { p.write_file("co2_yr.dat", "co2_yr.dat: test\n2\nyear  ppm\n2023\n2024 421.0\n"); },
       "co2_yr.dat line 4: the record of 2023 holds 1 of its 2 values; the CO2 concentration (value 2) is missing "
       "and would be taken from the next line"},
  };
  for (const SlStopCase& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::ProjectRun p(c.project);
    c.change(p);
    EXPECT_EQ(p.run(), 1) << p.console();
    EXPECT_FALSE(p.has_file("success.fin"));
    EXPECT_NE(p.console().find(c.message), std::string::npos) << p.console();
  }
}

// Line 15 of sfr.txt is the upstream end of segment 1 and line 16 its downstream end
// (conductivity, thickness, top, width); the segment's reaches 1 and 2 (100 m each) lie 50 and
// 150 m down its 200 m. A thickness that interpolates below 1e-15 at a reach is reset to 1.0 with
// the listing's warning, counted on the console; the run completes and writes no more than the
// example does: thickness 0 at both ends resets both reaches, -0.5 upstream and 1.0 downstream
// reach 1 only (-0.125 and 0.625), a lost value -2147483648 both.
TEST(SilentLosses, StreambedThicknessAtOrBelowZeroIsResetAndCounted) {
  struct Case {
    const char* up;
    const char* down;
    int resets;
  };
  const Case cases[] = {{"0", "0", 2}, {"-0.5", "1.0", 1}, {"-2147483648", "1.0", 2}};
  e2e::ProjectRun base("examples/coupled_streams");
  ASSERT_EQ(base.run(), 0) << base.console();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.up) + " " + c.down);
    e2e::ProjectRun p("examples/coupled_streams");
    p.replace("sfr.txt", "0.001 1.0 23.0 5.0", std::string("0.001 ") + c.up + " 23.0 5.0");
    p.replace("sfr.txt", "0.001 1.0 22.8 5.0", std::string("0.001 ") + c.down + " 22.8 5.0");
    ASSERT_EQ(p.run(), 0) << p.console();
    EXPECT_TRUE(p.has_file("success.fin"));
    const std::string lst = p.file("karstel.lst");
    int warnings = 0;
    for (std::size_t at = lst.find("*** WARNING *** STREAMBED THICKNESS"); at != std::string::npos;
         at = lst.find("*** WARNING *** STREAMBED THICKNESS", at + 1))
      ++warnings;
    EXPECT_EQ(warnings, c.resets) << lst;
    const std::string count = " " + std::to_string(c.resets) + (c.resets == 1 ? " note on the inputs changes" :
                                                                                " notes on the inputs change");
    EXPECT_NE(p.console().find(count), std::string::npos) << p.console();
    EXPECT_NE(p.file("diagnostics.out").find("karstel.lst: the streambed thickness of segment 1 reach 1 is "),
              std::string::npos);
    for (const char* f : {"karstel.lst", "qlnk_out_zt"})
      EXPECT_LT(p.file(f).size(), 2 * base.file(f).size()) << f;
  }
}

// KARSTEL's basic package passes over an options word it does not know; the word is named with
// its file and line on the console, in the listing and in "diagnostics.out", before what it
// causes: without FREE the packages read fixed format and the recharge package stops; beside
// FREE the run completes.
TEST(SilentLosses, UnknownBasicOptionsWordIsNamedBeforeWhatItCauses) {
  struct Case {
    const char* options;
    int status;
  };
  const Case cases[] = {{"FREEx", 1}, {"FREE PRINTTIMEx", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    e2e::ProjectRun p("examples/coupled");
    p.replace("bas.txt", "\nFREE\n", "\n" + std::string(c.options) + "\n");
    EXPECT_EQ(p.run(), c.status) << p.console();
    const std::string word = std::string(c.options).substr(std::string(c.options).rfind(' ') + 1);
    const std::string note = "bas.txt line 3: the options word \"" + word +
                             "\" is none of \"XSECTION\", \"CHTOCH\", \"FREE\", \"PRINTTIME\" and \"STOPERROR\"; it "
                             "is passed over";
    const std::size_t said = p.console().find(note);
    EXPECT_NE(said, std::string::npos) << p.console();
    EXPECT_NE(p.file("karstel.lst").find(note), std::string::npos);
    EXPECT_NE(p.file("diagnostics.out").find(note), std::string::npos);
    if (c.status != 0) {
      const std::size_t stop = p.console().find("ILLEGAL RECHARGE OPTION CODE");
      ASSERT_NE(stop, std::string::npos) << p.console();
      EXPECT_LT(said, stop);
    }
  }
}

// Under a file-size limit the daily salt table of the basic example's HRUs can no longer be
// written after a few weeks: the run ends at the end of the day whose write failed, naming the
// file and the system's reason, and simulates no day after it.
TEST(SilentLosses, FailedOutputWriteEndsTheRunWithItsDay) {
  e2e::ProjectRun p("examples/basic");
  p.limit_file_size(200 * 1024);
  EXPECT_EQ(p.run(), 1) << p.console();
  EXPECT_FALSE(p.has_file("success.fin"));
  static const std::regex stop(
      R"re(At the end of day ([0-9]+) of ([0-9]+) \(([0-9]+)/([0-9]+)/[0-9]+\): the output file "hru_salt_day.txt" \(File too large\) could no longer be written; the run stops)re");
  std::smatch m;
  const std::string console = p.console();
  ASSERT_TRUE(std::regex_search(console, m, stop)) << console;
  // The last day begun is the day the stop names: its progress line ("Original Simulation",
  // month, day, year) is the last one.
  const std::size_t at = console.rfind("Original Simulation");
  ASSERT_NE(at, std::string::npos);
  std::istringstream last(console.substr(at, console.find('\n', at) - at));
  std::string original, simulation;
  int mon = 0, day = 0, yr = 0;
  last >> original >> simulation >> mon >> day >> yr;
  EXPECT_EQ(std::to_string(mon), m[3].str());
  EXPECT_EQ(std::to_string(day), m[4].str());
  EXPECT_EQ(std::to_string(yr), m[2].str());
  // The two years of 730 days are not all simulated.
  EXPECT_LT(e2e::count_lines_starting(console, "  Original Simulation"), 731);
  EXPECT_EQ(console.find("Execution successfully completed"), std::string::npos);
}

// A note that changes results is counted on the console at the end of the run: the three recall
// series of the gwflow example cover two of its six years, and a delivery-ratio word of the
// watershed example's rout_unit.ele that names no ratio ("fullx") passes nothing but recharge.
TEST(SilentLosses, NotesThatChangeResultsAreCountedOnTheConsole) {
  struct Case {
    const char* project;
    std::function<void(const e2e::ProjectRun&)> change;
    const char* count;  // the console's line, nullptr: none
    const char* note;   // one of the notes in diagnostics.out
  };
  const Case cases[] = {
      {"examples/gwflow", [](const e2e::ProjectRun&) {},
       " 3 notes on the inputs change the results (see diagnostics.out)",
       "ps_mill.dat: the series of recall ps_mill covers the year 2015 to the year 2016, not every day of the run"},
      {"examples/watershed",
       [](const e2e::ProjectRun& p) { p.replace("rout_unit.ele", "1  crop_n1  hru  1  1.0  full", "1  crop_n1  hru  1  1.0  fullx"); },
       " 1 note on the inputs changes the results (see diagnostics.out)",
       "rout_unit.ele line 3: delivery ratio fullx not found (it is none of \"calc\", \"full\", \"0\" and \"1\", and "
       "names no record of the delivery ratios); the element passes nothing but its recharge"},
      {"examples/watershed", [](const e2e::ProjectRun&) {}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project + std::string(c.count ? c.count : " as it is"));
    e2e::ProjectRun p(c.project);
    c.change(p);
    ASSERT_EQ(p.run(), 0) << p.console();
    if (c.count == nullptr) {
      EXPECT_EQ(p.console().find("the results (see diagnostics.out)"), std::string::npos) << p.console();
      continue;
    }
    EXPECT_NE(p.console().find(c.count), std::string::npos) << p.console();
    EXPECT_NE(p.file("diagnostics.out").find(c.note), std::string::npos) << p.file("diagnostics.out");
  }
}

}  // namespace
