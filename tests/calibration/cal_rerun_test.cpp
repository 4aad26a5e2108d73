// The hard-calibration re-run: the example project run twice in one program run, the second
// time from the saved initial state, writes the first run's lines again, line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/cal_read.h"
#include "calibration/calibration_module.h"
#include "calibration/soft_data_read.h"
#include "control/module_reset.h"
#include "control/plov_main.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using RerunFiles = std::map<std::string, std::string>;

const std::string first_title = " Original Simulation     ";
const std::string rerun_title = " hard calibration simulat";

// The switch line of "codes.sft": eight soft-calibration switches off, then the ninth.
std::string rerun_codes_sft(const std::string& ninth) {
  return "codes.sft: switches\nhyd hyd_lte plt sed r5 ch_sed r7 r8 hard\nn n n n n n n n " + ninth + "\n";
}

// Gives the example's HRU soils its salt set, so that salt chemistry and ion exchange run.
void rerun_salty_soils(const test_support::TestFolder& dir) {
  dir.put("soil_plant.ini", "soil_plant.ini: salt set of the HRUs\nname value nutrients pest path hmet salt\n"
                            "sp_salt 0 null null null null soil_salt\n");
  dir.put("soil_plant.ini_cs", "soil_plant.ini_cs: constituent sets of the HRUs\nname pest path salt hmet cs\n"
                               "sp_salt null null soil_salt null null\n");
  EXPECT_NE(dir.get("file.cio").find("init            plant.ini       soil_plant.ini"), std::string::npos);
  // Every HRU's soil and plant set, the example's own or none, becomes the salt set.
  std::string hrus = dir.get("hru-data.hru");
  for (const std::string from : {"_lum  null", "_lum  crop_start", "_lum  past_start", "_lum  paddy_start"})
    for (std::size_t p = hrus.find(from); p != std::string::npos; p = hrus.find(from, p))
      hrus.replace(p, from.size(), "_lum  sp_salt");
  dir.put("hru-data.hru", hrus);
}

// Runs the example project as main does, with salty soils when asked; with `hard` "codes.sft"
// asks for the hard-calibration re-run.
// The projects re-run: the basic example as it is, with salty soils, the gwflow example, and the
// watershed example (schedules with grazing and irrigation, decision tables, septic systems,
// water allocation, manure allocation, reservoirs with release tables, recall points).
enum class RerunProject { example, salty_soils, gwflow, watershed };

const char* rerun_project_folder(RerunProject project) {
  switch (project) {
    case RerunProject::gwflow: return "examples/gwflow";
    case RerunProject::watershed: return "examples/watershed";
    default: return "examples/basic";
  }
}

RerunFiles rerun_example(bool hard, RerunProject project) {
  reset_all_modules();
  const bool chg_line = project == RerunProject::gwflow || project == RerunProject::watershed;
  test_support::TestFolder dir(rerun_project_folder(project), true);
  if (project == RerunProject::salty_soils) rerun_salty_soils(dir);
  if (hard) {
    dir.put("codes.sft", rerun_codes_sft("y"));
    EXPECT_TRUE(chg_line ? dir.replace_first("file.cio", "chg             null            null            null ",
                                       "chg             null            null            codes.sft ")
                   : dir.replace_first("file.cio", "calibration.cal null ", "calibration.cal codes.sft "));
  }
  int status = test_support::run_plov_here();
  EXPECT_EQ(status, 0);
  dir.leave();
  RerunFiles files;
  for (const auto& e : fs::directory_iterator(dir.path()))
    files[e.path().filename().string()] = test_support::read_file(e.path());
  reset_all_modules();
  // The inputs that switch the re-run on are no outputs.
  for (const char* input : {"codes.sft", "file.cio", "soil_plant.ini", "soil_plant.ini_cs", "hru-data.hru"})
    files.erase(input);
  return files;
}

// The lines of a text, without the last empty one.
std::vector<std::string> rerun_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One unit of the last printed digit of a number as written ("-0.985E-04": 1e-7; "12.5": 0.1).
double rerun_last_digit(const std::string& t) {
  const std::size_t e = t.find_first_of("Ee");
  const std::string mantissa = t.substr(0, e);
  const std::size_t dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(t.c_str() + e + 1);
  return std::pow(10.0, exponent - decimals);
}

// Whether two lines hold the same items, numbers equal within a relative 1e-5 or one unit of
// their last printed digit.
bool rerun_lines_close(std::string a, std::string b) {
  // Csv lines: the commas separate items as blanks do.
  std::replace(a.begin(), a.end(), ',', ' ');
  std::replace(b.begin(), b.end(), ',', ' ');
  std::istringstream ia(a), ib(b);
  std::string x, y;
  while (true) {
    const bool more_a = static_cast<bool>(ia >> x);
    const bool more_b = static_cast<bool>(ib >> y);
    if (more_a != more_b) return false;
    if (!more_a) return true;
    if (x == y) continue;
    char* end_x = nullptr;
    char* end_y = nullptr;
    const double u = std::strtod(x.c_str(), &end_x);
    const double v = std::strtod(y.c_str(), &end_y);
    if (*end_x != '\0' || *end_y != '\0') return false;
    const double digit = std::max(rerun_last_digit(x), rerun_last_digit(y));
    if (std::abs(u - v) > std::max(1.01 * digit, 1.0e-5 * std::max(std::abs(u), std::abs(v)))) return false;
  }
}

class CalRerunOutputs : public ::testing::TestWithParam<RerunProject> {};

// Every output table, the pesticide, pathogen, salt and other-constituent tables among them.
TEST_P(CalRerunOutputs, ARerunFromTheSavedStateRepeatsTheFirstRunLineForLine) {
  const RerunFiles once = rerun_example(false, GetParam());
  const RerunFiles twice = rerun_example(true, GetParam());
  ASSERT_EQ(once.size(), twice.size());
  int repeated = 0;
  for (const auto& [name, first] : once) {
    SCOPED_TRACE(name);
    if (name == "simulation.out" || name == "success.fin") continue;  // clock and progress lines
    const auto it = twice.find(name);
    ASSERT_NE(it, twice.end());
    // The average-annual basin water-balance lines end with the run's title, of the same width.
    std::string both = it->second;
    for (std::size_t at = both.find(rerun_title, first.size()); at != std::string::npos;
         at = both.find(rerun_title, at + 1))
      both.replace(at, rerun_title.size(), first_title);
    // A table written day by day holds its heading and the first run, then the re-run's lines,
    // which are the first run's lines again: the added text is the end of the first run's file.
    ASSERT_EQ(both.compare(0, first.size(), first), 0) << "the first run's text differs";
    const std::string added = both.substr(first.size());
    if (!added.empty()) ++repeated;
    if (GetParam() == RerunProject::watershed) {
      // The watershed re-run repeats its first run number for number, within 1e-5 or the last
      // printed digit: two forest HRUs differ in the last digit of their solution phosphorus.
      const std::vector<std::string> again = rerun_lines(added);
      const std::vector<std::string> before = rerun_lines(first);
      ASSERT_LE(again.size(), before.size());
      const std::size_t from = before.size() - again.size();
      for (std::size_t k = 0; k < again.size(); ++k)
        ASSERT_TRUE(rerun_lines_close(again[k], before[from + k]))
            << "the re-run's line differs from the first run's:\n" << again[k] << "\n---\n" << before[from + k];
      continue;
    }
    EXPECT_LE(added.size(), first.size());
    EXPECT_EQ(first.compare(first.size() - added.size(), added.size(), added), 0)
        << "the re-run's lines differ from the first run's:\n"
        << added.substr(0, 400) << "\n---\n" << first.substr(first.size() - added.size(), 400);
  }
  EXPECT_GT(repeated, 10);  // the daily tables of the example were written again
}

std::string rerun_project_name(const ::testing::TestParamInfo<RerunProject>& info) {
  switch (info.param) {
    case RerunProject::example: return "Example";
    case RerunProject::salty_soils: return "SaltySoils";
    case RerunProject::gwflow: return "Gwflow";
    case RerunProject::watershed: return "Watershed";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(CalRerun, CalRerunOutputs,
                         ::testing::Values(RerunProject::example, RerunProject::salty_soils, RerunProject::gwflow,
                                           RerunProject::watershed),
                         rerun_project_name);

// The ninth value of the switch line sets the hard-calibration switch only when it is "y"; the
// soft-calibration flag follows the first eight alone.
TEST(CalRerun, TheNinthSwitchOfCodesSftAsksForTheHardCalibrationRerun) {
  struct Case {
    std::string line;
    const char* hard;
    const char* soft;
  };
  const Case cases[] = {
      {"n n n n n n n n y", "y", "n"},
      {"n n n n n n n n n", "n", "n"},
      {"n n n n n n n n Y", "y", "n"},  // either letter case
      {"n n n n n n n n x", "n", "n"},
      {"n n n n n n n n", "n", "n"},  // eight switches: no re-run
      {"a n n n n n n n y", "y", "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    reset_all_modules();
    test_support::TestFolder dir({}, true);
    dir.put("codes.sft", "codes.sft\nhyd hyd_lte plt sed r5 ch_sed r7 r8 hard\n" + c.line + "\n");
    plat::open_unit(plat::DIAGNOSTICS_UNIT, dir.file("diagnostics.out"), plat::output_options());
    calsoft_codes_read();
    cal_hard_switch_read();
    EXPECT_EQ(calibration_module::cal_hard, c.hard);
    EXPECT_EQ(calibration_module::cal_soft, c.soft);
  }
  reset_all_modules();
}

}  // namespace
