// The hard-calibration re-run: the example project run twice in one program run, the second
// time from the saved initial state, writes the first run's lines again, line for line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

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
  EXPECT_TRUE(dir.replace_first("file.cio", "init            plant.ini       null",
                                "init            plant.ini       soil_plant.ini"));
  std::string hrus = dir.get("hru-data.hru");
  for (std::size_t p = hrus.find("_lum  null"); p != std::string::npos; p = hrus.find("_lum  null", p))
    hrus.replace(p, 10, "_lum  sp_salt");
  dir.put("hru-data.hru", hrus);
}

// Runs the example project as main does, with salty soils when asked; with `hard` "codes.sft"
// asks for the hard-calibration re-run.
// The projects re-run: the basic example as it is, with salty soils, and the gwflow example.
enum class RerunProject { example, salty_soils, gwflow };

RerunFiles rerun_example(bool hard, RerunProject project) {
  reset_all_modules();
  const bool gw = project == RerunProject::gwflow;
  test_support::TestFolder dir(gw ? "examples/gwflow" : "examples/basic", true);
  if (project == RerunProject::salty_soils) rerun_salty_soils(dir);
  if (hard) {
    dir.put("codes.sft", rerun_codes_sft("y"));
    EXPECT_TRUE(gw ? dir.replace_first("file.cio", "chg             null            null            null ",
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
    EXPECT_LE(added.size(), first.size());
    EXPECT_EQ(first.compare(first.size() - added.size(), added.size(), added), 0)
        << "the re-run's lines differ from the first run's:\n"
        << added.substr(0, 400) << "\n---\n" << first.substr(first.size() - added.size(), 400);
    if (!added.empty()) ++repeated;
  }
  EXPECT_GT(repeated, 10);  // the daily tables of the example were written again
}

std::string rerun_project_name(const ::testing::TestParamInfo<RerunProject>& info) {
  switch (info.param) {
    case RerunProject::example: return "Example";
    case RerunProject::salty_soils: return "SaltySoils";
    case RerunProject::gwflow: return "Gwflow";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(CalRerun, CalRerunOutputs,
                         ::testing::Values(RerunProject::example, RerunProject::salty_soils, RerunProject::gwflow),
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
      {"n n n n n n n n Y", "n", "n"},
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
