// Calibration re-runs of a coupled project: the coupled example run twice in one program run,
// the second time from the saved state (KARSTEL's heads, clock, boundary lists and input read
// positions, the linkage's lags, day state and period sums), writes the first run's lines again,
// line for line, in every file: the KARSTEL listing and the linkage files among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "control/module_reset.h"
#include "control/plov_main.h"
#include "karstel/framework/karstel_state.h"
#include "karstel/framework/karstel_unit_table.h"
#include "linkage/qlnk_state.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using QlnkRerunFiles = std::map<std::string, std::string>;

// The projects re-run: the coupled example with its one stress period, and the same with
// stress periods of ten days, so that the re-run must read the period inputs from their start.
enum class QlnkRerunProject { example, ten_day_periods };

void qlnk_rerun_ten_day_periods(const test_support::TestFolder& dir) {
  std::string dis = dir.get("dis.txt");
  const std::string one = "731.0 731 1.0 TR\n";
  ASSERT_NE(dis.find(one), std::string::npos);
  std::string periods;
  for (int p = 1; p <= 74; ++p) periods += "10.0 10 1.0 TR\n";
  dis.replace(dis.find(one), one.size(), periods);
  dis.replace(dis.find("1 10 10 1 4 2"), 13, "1 10 10 74 4 2");
  dir.put("dis.txt", dis);
  // Recharge of the unlinked cells changes from period to period; the river and drain lists
  // are read empty every period and filled by the linkage.
  std::string rch = "# recharge by ten-day periods\n3 0\n", riv = "6 0\n", drn = "2 0\n";
  for (int p = 1; p <= 74; ++p) {
    rch += "1\nCONSTANT " + std::string(p % 2 == 1 ? "0.0005" : "0.0020") + "\n";
    riv += "0\n";
    drn += "0\n";
  }
  dir.put("rch.txt", rch);
  dir.put("riv.txt", riv);
  dir.put("drn.txt", drn);
}

// Runs the coupled example for forty days as main does; with `rerun` "codes.sft" asks for the
// hard-calibration re-run, which starts from the state saved before the first run.
QlnkRerunFiles qlnk_rerun_example(bool rerun, QlnkRerunProject project) {
  reset_all_modules();
  test_support::TestFolder dir("examples/coupled", true);
  dir.put("time.sim", "time.sim: forty days\nday_start  yrc_start   day_end   yrc_end      step\n"
                      "        1       2023        40      2023         1\n");
  if (project == QlnkRerunProject::ten_day_periods) qlnk_rerun_ten_day_periods(dir);
  if (rerun) {
    dir.put("codes.sft", "codes.sft: switches\nhyd hyd_lte plt sed r5 ch_sed r7 r8 hard\nn n n n n n n n y\n");
    EXPECT_TRUE(dir.replace_first("file.cio", "calibration.cal null ", "calibration.cal codes.sft "));
  }
  std::string console;
  int status = test_support::run_plov_here(&console);
  EXPECT_EQ(status, 0) << console;
  dir.leave();
  QlnkRerunFiles files;
  for (const auto& e : fs::directory_iterator(dir.path()))
    files[e.path().filename().string()] = test_support::read_file(e.path());
  reset_all_modules();
  for (const char* input : {"codes.sft", "file.cio"}) files.erase(input);
  return files;
}

class QlnkRerunOutputs : public ::testing::TestWithParam<QlnkRerunProject> {};

TEST_P(QlnkRerunOutputs, ARerunFromTheSavedStateRepeatsTheFirstRunLineForLine) {
  const QlnkRerunFiles once = qlnk_rerun_example(false, GetParam());
  const QlnkRerunFiles twice = qlnk_rerun_example(true, GetParam());
  ASSERT_EQ(once.size(), twice.size());
  const std::string first_title = " Original Simulation     ", rerun_title = " hard calibration simulat";
  int repeated = 0;
  for (const auto& [name, first] : once) {
    SCOPED_TRACE(name);
    if (name == "simulation.out" || name == "success.fin") continue;  // clock and progress lines
    const auto it = twice.find(name);
    ASSERT_NE(it, twice.end());
    std::string both = it->second;
    for (std::size_t at = both.find(rerun_title); at != std::string::npos; at = both.find(rerun_title, at + 1))
      both.replace(at, rerun_title.size(), first_title);
    // The file of the re-run is the first run's with a stretch of it written again right after
    // itself: the days of the re-run follow those of the first run, and lines written once at
    // the end of the program (if any) come after both.
    ASSERT_GE(both.size(), first.size());
    const std::size_t added = both.size() - first.size();
    std::size_t same = 0;
    while (same < first.size() && first[same] == both[same]) ++same;
    ASSERT_GE(same, added) << "the first run's text differs";
    EXPECT_EQ(both.compare(same + added, std::string::npos, first, same, std::string::npos), 0)
        << "the closing text differs";
    EXPECT_EQ(both.compare(same, added, first, same - added, added), 0)
        << "the re-run's lines differ from the first run's:\n"
        << both.substr(same, 400) << "\n---\n" << first.substr(same - added, 400);
    if (added > 0) ++repeated;
  }
  // The daily tables were written again, KARSTEL's listing and the linkage's files among them.
  EXPECT_GT(repeated, 10);
  for (const char* name : {"karstel.lst", "qlnk_out_qk_balance_dy", "qlnk_log", "channel_vk_mon.txt"}) {
    ASSERT_EQ(once.count(name), 1u) << name;
    EXPECT_GT(twice.at(name).size(), once.at(name).size()) << name;
  }
}

std::string qlnk_rerun_project_name(const ::testing::TestParamInfo<QlnkRerunProject>& info) {
  return info.param == QlnkRerunProject::example ? "Example" : "TenDayPeriods";
}

INSTANTIATE_TEST_SUITE_P(QlnkRerun, QlnkRerunOutputs,
                         ::testing::Values(QlnkRerunProject::example, QlnkRerunProject::ten_day_periods),
                         qlnk_rerun_project_name);

// Nothing saved: the restores stop rather than re-run from whatever state is left.
TEST(QlnkRerun, RestoreWithoutASaveStops) {
  reset_all_modules();
  EXPECT_NE(test_support::stop_status([] { karstel_state_restore(); }), -1);
  EXPECT_NE(test_support::stop_status([] { qlnk_state_restore(); }), -1);
  reset_all_modules();
}

// A package whose state between steps the save does not hold stops the re-run, naming it.
TEST(QlnkRerun, PackageOutsideTheSaveStopsTheRerun) {
  reset_all_modules();
  test_support::TestFolder dir({}, true);
  namespace ut = karstel_unit_table;
  ut::CUNIT.allocate(1, ut::NIUNIT, plat::Chr<4>());
  ut::IUNIT.allocate(1, ut::NIUNIT, 0);
  ut::CUNIT(ut::slot_number(ut::Slot::SFR)) = "SFR";
  ut::IUNIT(ut::slot_number(ut::Slot::SFR)) = 44;
  ut::CUNIT(ut::slot_number(ut::Slot::RIV)) = "RIV";
  ut::IUNIT(ut::slot_number(ut::Slot::RIV)) = 14;
  karstel_state_save();
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([] { karstel_state_restore(); });
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(status, -1);
  EXPECT_NE(said.find("KARSTEL package SFR keeps state"), std::string::npos) << said;
  EXPECT_EQ(said.find("package RIV"), std::string::npos) << said;
  reset_all_modules();
}

}  // namespace
