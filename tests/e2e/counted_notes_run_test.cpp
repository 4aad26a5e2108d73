// Whole runs on edited copies of the basic example where an input changes what the run computes
// and the file names the record that wins or a sound default: each run completes with its note
// in "diagnostics.out", naming the file, the line and the value, and the note is counted on the
// console. A series that ends before the run's last day is told at its own step; a series whose
// year count announces more years than its lines give runs on the years given, whatever its step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

struct CountedCase {
  const char* what;
  std::function<void(e2e::ProjectRun&)> change;
  const char* note;     // in "diagnostics.out"
  const char* console;  // the console's count
};

// The lines of a project file, and the file written back from some of them.
std::vector<std::string> file_lines(const e2e::ProjectRun& p, const std::string& name) {
  return test_support::lines_of(p.file(name));
}
void keep_lines(e2e::ProjectRun& p, const std::string& name, std::size_t count) {
  const std::vector<std::string> lines = file_lines(p, name);
  std::string text;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
  p.write_file(name, text);
}

// The basic example runs 2023 and 2024 (a leap year). Its series: ps_wwtp.dat daily (title,
// year count 2, header, then 365 + 366 day lines), inlet_north.dat monthly (24 month lines),
// ps_mill.dat yearly (2 year lines). Its notes that change results: none.
constexpr const char* kOneNote = " 1 note on the inputs changes the results (see diagnostics.out)";

TEST(CountedNotes, EachEditThatChangesTheRunIsNotedAndCounted) {
  const CountedCase cases[] = {
      {"daily series cut after day 200 of 2024", [](e2e::ProjectRun& p) { keep_lines(p, "ps_wwtp.dat", 3 + 365 + 200); },
       "ps_wwtp.dat: the series of recall ps_wwtp covers day 1 of 2023 to day 200 of 2024, not every day of the run "
       "(day 1 of 2023 to ",
       kOneNote},
      {"daily series without day 366 of 2024", [](e2e::ProjectRun& p) { keep_lines(p, "ps_wwtp.dat", 3 + 365 + 365); },
       "ps_wwtp.dat: the series of recall ps_wwtp covers day 1 of 2023 to day 365 of 2024, not every day of the run",
       kOneNote},
      {"monthly series without month 12 of 2024", [](e2e::ProjectRun& p) { keep_lines(p, "inlet_north.dat", 3 + 23); },
       "inlet_north.dat: the series of recall inlet_north covers month 1 of 2023 to month 11 of 2024, not every day "
       "of the run",
       kOneNote},
      {"daily series a year short", [](e2e::ProjectRun& p) { keep_lines(p, "ps_wwtp.dat", 3 + 365); },
       "ps_wwtp.dat: the series of recall ps_wwtp covers day 1 of 2023 to day 365 of 2023, not every day of the run",
       kOneNote},
      // A year count above the years the lines give: the yearly series runs as the daily one does.
      {"yearly series whose count announces a third year",
       [](e2e::ProjectRun& p) { p.replace("ps_mill.dat", "\n2\n", "\n3\n"); },
       "ps_mill.dat: the file ends at line 5 (day 1 of 2024), before the end of 2025, the last of the 3 years its "
       "count announces; the periods after it are 0",
       " 1 input file is empty or ends before all it may hold (see diagnostics.out)"},
      {"daily series whose count announces a third year",
       [](e2e::ProjectRun& p) { p.replace("ps_wwtp.dat", "\n2\n", "\n3\n"); },
       "ps_wwtp.dat: the file ends at line 734 (day 366 of 2024), before the end of 2025, the last of the 3 years its "
       "count announces; the periods after it are 0",
       " 1 input file is empty or ends before all it may hold (see diagnostics.out)"},
      {"cs_recall.rec with two lines joined",
       [](e2e::ProjectRun& p) { p.replace("cs_recall.rec", "cs_ps_wwtp.dat\n3", "cs_ps_wwtp.dat 3"); },
       "cs_recall.rec line 3: the line holds more values than the 4 of its record; \"3\" (value 5) and any after it "
       "are passed over",
       kOneNote},
      // cs_reactions: HRU lines 20 to 23, the aquifer heading on line 24 and its line 25.
      {"cs_reactions without its aquifer line", [](e2e::ProjectRun& p) { keep_lines(p, "cs_reactions", 24); },
       "cs_reactions line 24: the file ends before the line of aquifer 1 of the 1 aquifer; it takes a zero reaction "
       "set: no reaction and no sorption",
       kOneNote},
      // A name given twice where the file's rule names the record the look-up finds.
      {"initial.res names a set twice",
       [](e2e::ProjectRun& p) {
         p.replace("initial.res", "ini_wet   wet_start", "ini_pond  wet_start  null  null  null  null\nini_wet   wet_start");
       },
       "initial.res line 4: reservoir initial set name \"ini_pond\" is given again; line 3 holds it already; a look-up "
       "of the name finds this line",
       kOneNote},
      {"hydrology.hyd names a record twice",
       [](e2e::ProjectRun& p) {
         p.write_file("hydrology.hyd", p.file("hydrology.hyd") +
                                           "hyd_cropland         0.00     0.00    3.00   0.95  1.00   0.00    0.00    "
                                           "0.30    0.20   0.90     0.00      0.00    1.00    0.30\n");
       },
       "hydrology.hyd line 6: hydrology name \"hyd_cropland\" is given again; line 3 holds it already; a look-up of "
       "the name finds line 3",
       kOneNote},
      // One-letter codes whose Part reads any other letter as off.
      {"decision-table outcome x",
       [](e2e::ProjectRun& p) {
         p.replace("lum.dtl", "25.0   12.0    null  y", "25.0   12.0    null  x");
       },
       "lum.dtl line 12: decision table irr_dry_soil, action 1 gives the outcome of alternative 1 \"x\", which is "
       "neither \"y\" nor \"n\", so it selects \"n\": the action is not carried out for it",
       kOneNote},
      {"print.prt crop_yld x",
       [](e2e::ProjectRun& p) {
         p.replace("print.prt", "crop_yld   mgtout     hydcon     fdcout\n     y", "crop_yld   mgtout     hydcon     fdcout\n     x");
       },
       "print.prt line 9: the options give crop_yld \"x\", which is none of \"y\", \"a\", \"b\" and \"n\", so it "
       "selects neither crop-yield table",
       kOneNote},
      {"print.prt carbon x",
       [](e2e::ProjectRun& p) {
         p.replace("print.prt", "csvout     carbon     spare\n     n          n", "csvout     carbon     spare\n     n          x");
       },
       "print.prt line 7: the options give carbon_status \"x\", which is none of \"d\", \"m\", \"y\", \"a\" and "
       "\"n\", so it selects no carbon status lines",
       kOneNote},
      // A file of one line per plant that ends before the last plant: the plants after it take
      // up no constituent.
      {"cs_uptake without the line of its last plant", [](e2e::ProjectRun& p) { keep_lines(p, "cs_uptake", 7); },
       "cs_uptake: the file ends after 4 of its 5 lines, one for each plant of the plant database; the plants after "
       "them take up none",
       kOneNote},
      // Lines that belong to no record are passed over, and counted.
      {"cs_uptake with a line after its last plant",
       [](e2e::ProjectRun& p) { p.write_file("cs_uptake", p.file("cs_uptake") + "maize  0.00002  0.00001  0.00050\n"); },
       "cs_uptake line 9: the line follows the last of the 5 plants of the plant database \"plants.plt\", which holds "
       "no record for it; passed over",
       " 1 input line was passed over (see diagnostics.out)"},
      {"cs_hru.ini with its soil line given twice",
       [](e2e::ProjectRun& p) {
         p.replace("cs_hru.ini", "0.010  0.002  0.200  0.005  0.001  0.500\n",
                   "0.010  0.002  0.200  0.005  0.001  0.500\n0.010  0.002  0.200  0.005  0.001  0.500\n");
       },
       "cs_hru.ini line 9: the line follows the last complete record of three lines (name, soil values, plant values) "
       "and is passed over",
       " 1 input line was passed over (see diagnostics.out)"},
      {"salt_hru.ini with a fourth line",
       [](e2e::ProjectRun& p) { p.write_file("salt_hru.ini", p.file("salt_hru.ini") + "soil_salt_2\n"); },
       "salt_hru.ini line 9: the line follows the last complete record of three lines (name, soil set, second set) "
       "and is passed over",
       " 1 input line was passed over (see diagnostics.out)"},
      // The HRUs take the irrigation record of their salt set's number: a set written before the
      // one they name leaves theirs without a record of salt_irrigation.
      {"salt_hru.ini with a set before the one the HRUs name",
       [](e2e::ProjectRun& p) {
         p.replace("salt_hru.ini", "\nsoil_salt\n",
                   "\nother_salt\n1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 0.0 0.0 0.0 0.0 0.0\n"
                   "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\nsoil_salt\n");
       },
       "salt_irrigation holds 1 record, none for salt set 2 (soil_salt) of salt_hru.ini: the HRUs of that set, which "
       "take the irrigation record of their set's number, irrigate with water without salt",
       kOneNote},
      // Notes that were told in diagnostics.out alone.
      {"hru.con with two lines swapped",
       [](e2e::ProjectRun& p) {
         std::vector<std::string> lines = file_lines(p, "hru.con");
         std::swap(lines[2], lines[3]);
         std::string text;
         for (const std::string& l : lines) text += l + "\n";
         p.write_file("hru.con", text);
       },
       "hru.con line 3: object number 2 stands in position 1", nullptr},
      {"calibration.cal change with a negative number of conditions",
       [](e2e::ProjectRun& p) {
         p.replace("calibration.cal", "esco  absval   0.9      1 ", "esco  absval   0.9     -1 ");
       },
       "calibration.cal line 5: negative number of conditions; the change is left out", nullptr},
  };
  for (const CountedCase& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::ProjectRun p("examples/basic");
    c.change(p);
    EXPECT_EQ(p.run(), 0) << p.console();
    EXPECT_TRUE(p.has_file("success.fin"));
    EXPECT_NE(p.file("diagnostics.out").find(c.note), std::string::npos) << p.file("diagnostics.out");
    if (c.console != nullptr) {
      EXPECT_NE(p.console().find(c.console), std::string::npos) << p.console();
    } else {
      EXPECT_NE(p.console().find(" on the inputs change"), std::string::npos) << p.console();
    }
  }
}

// The crop-yield code "x" writes neither table, as "n" does; "y" writes the yearly one.
TEST(CountedNotes, CropYieldCodeXWritesNoYearlyTable) {
  e2e::ProjectRun p("examples/basic");
  ASSERT_EQ(p.run(), 0) << p.console();
  EXPECT_TRUE(p.has_file("crop_yld_yr.txt"));
  e2e::ProjectRun x("examples/basic");
  x.replace("print.prt", "crop_yld   mgtout     hydcon     fdcout\n     y", "crop_yld   mgtout     hydcon     fdcout\n     x");
  ASSERT_EQ(x.run(), 0) << x.console();
  EXPECT_FALSE(x.has_file("crop_yld_yr.txt"));
}

}  // namespace
