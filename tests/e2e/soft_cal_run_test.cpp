// Whole runs of the soft-calibration example: the re-runs of the hydrology step and the
// calibrated hydrology file, which, used as the project's hydrology file, gives the last re-run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

// Data lines of the basin's average-annual water balance (after the title, heading and units).
std::vector<std::string> soft_cal_aa_lines(const std::string& text) {
  auto l = lines_of(text);
  return l.size() > 3 ? std::vector<std::string>(l.begin() + 3, l.end()) : std::vector<std::string>{};
}

// A line's title (25 characters) before its adjustment value (17 characters).
std::string soft_cal_title(const std::string& line) { return test_support::rtrim(line.substr(line.size() - 42, 25)); }

TEST(SoftCalRun, HydrologyStepRunsItsPassesAndWritesTheCalibratedFile) {
  e2e::ProjectRun run("examples/soft_cal");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto aa = soft_cal_aa_lines(run.file("basin_wb_aa.txt"));
  // The main run, then one re-run per pass that moved a land use (at most 17).
  ASSERT_EQ(aa.size(), 16u);
  const std::vector<std::string> titles = {
      " Original Simulation", " first esco adj", " esco adj",         " pet adj",
      " pet adj",             " first cn3_swf adj", " cn3_swf adj",   " cn3_swf adj",
      " first latq_co adj",   " latq_co adj",    " first perco adj",  " perco adj",
      " perco adj",           " first cn3_swf adj", " cn3_swf adj",   " cn3_swf adj"};
  for (std::size_t k = 0; k < aa.size(); ++k) EXPECT_EQ(soft_cal_title(aa[k]), titles[k]) << k;
  // Progress lines carry the title of their run.
  EXPECT_EQ(e2e::count_lines_starting(run.console(), "  first perco adj"), 731);

  const auto hyd = lines_of(run.file("hydrology-cal.hyd"));
  ASSERT_EQ(hyd.size(), 6u);  // one copy: title, heading and the four HRUs
  EXPECT_EQ(hyd[0], " hydrology-cal.hyd developed from soft data calibration");
  EXPECT_EQ(hyd[2].substr(0, 14), " hyd_cropland ");
  EXPECT_TRUE(run.has_file("hru-new.cal"));
  EXPECT_EQ(run.file("hru-new.cal"), "");  // no channel step
  EXPECT_TRUE(run.has_file("success.fin"));
}

TEST(SoftCalRun, TheCalibratedHydrologyFileGivesTheLastReRun) {
  e2e::ProjectRun soft("examples/soft_cal");
  ASSERT_EQ(soft.run(), 0) << soft.console();
  const auto calibrated = soft_cal_aa_lines(soft.file("basin_wb_aa.txt"));
  ASSERT_FALSE(calibrated.empty());

  // The same project without soft calibration, its hydrology file replaced by the calibrated
  // one and the set-up change of esco, which the calibration has taken in, left out.
  e2e::ProjectRun plain("examples/soft_cal");
  plain.write_file("hydrology.hyd", soft.file("hydrology-cal.hyd"));
  plain.write_file("codes.sft", "codes.sft\nhyd hlt plt sed c5 chs c7 c8\nn n n n n n n n\n");
  plain.write_file("calibration.cal",
                   "calibration.cal\n1\nname chg_typ chg_val conds lyr1 lyr2 year1 year2 day1 day2 obj_tot\n"
                   "cn2 pctchg -5.0 0 0 0 0 0 0 0 0\n");
  ASSERT_EQ(plain.run(), 0) << plain.console();
  const auto once = soft_cal_aa_lines(plain.file("basin_wb_aa.txt"));
  ASSERT_EQ(once.size(), 1u);
  const std::string& last = calibrated.back();
  EXPECT_EQ(once[0].substr(0, once[0].size() - 42), last.substr(0, last.size() - 42));
}

}  // namespace
