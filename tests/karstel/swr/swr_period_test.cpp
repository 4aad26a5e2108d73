// Stress-period input beyond the fixtures' own: a first period without stages, lateral inflow
// shared from a grid array, records naming no reach, and the structure controls a time step
// starts from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "karstel/swr/swr_support.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

using namespace gwfswrmodule;

namespace {

void edit_input(karstel_test::RunFolder& run, const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = run.get("swr.txt");
  for (const auto& [from, to] : edits) {
    const std::size_t p = text.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) text.replace(p, from.size(), to);
  }
  run.put("swr.txt", text);
}

// Runs the channel fixture for the given days after replacing text of its SWR input.
int run_channel(karstel_test::RunFolder& run, const std::vector<std::pair<std::string, std::string>>& edits, int days) {
  edit_input(run, edits);
  return test_support::run_karstel_days(days);
}

// Reads the set-up and the first stress period of the edited channel fixture, before any solve
// moves its stages.
int read_first_period(karstel_test::RunFolder& run, const std::vector<std::pair<std::string, std::string>>& edits) {
  edit_input(run, edits);
  reset_karstel_modules();
  return test_support::stop_status([] {
    qlnk_karstel_setup();
    GWF2SWR7READPERIOD(karstel_unit_table::unit(karstel_unit_table::Slot::SWR), 1, 1);
  });
}

const std::string STAGES = "# 14A: REACH STAGE\n1 9.50\n2 9.40\n3 9.30\n4 9.20\n5 9.10\n";

}  // namespace

TEST(SwrPeriod, FirstPeriodWithoutStagesStartsAtTheBedsPlusTheMinimumDepth) {
  karstel_test::RunFolder run("swr_channel");
  ASSERT_EQ(read_first_period(run, {{"1 5 0 0 1 5 0 5 1", "1 5 0 0 1 5 0 0 1"}, {STAGES, ""}}), -1)
      << run.get("karstel.lst");
  for (int r = 1; r <= 5; ++r) {
    EXPECT_NEAR(SWR->REACH(r).STAGE, 9.0 - 0.1 * (r - 1) + 0.01, 1e-12) << r;
    EXPECT_EQ(SWR->RCHGRP(SWR->REACH(r).IRG).IRCHREF, r) << r;  // no group reads reach 0
  }
  EXPECT_NEAR(SWR->RCHGRP(1).VOLUME, 0.01 * 5.0 * 100.0, 1e-9);
}

// Reaches 1 and 2 (beds 9.0 and 8.9, 5 m wide, 100 m long) form one group given stages 9.5 and
// 9.4: 250 + 250 m3. Re-levelled, both stand at 9.45, and so does the group whose storage the
// routing starts from; at the reference reach's given 9.4 it would start with 450 m3.
TEST(SwrPeriod, ARelevelledGroupStandsAtTheStageThatHoldsItsVolume) {
  karstel_test::RunFolder run("swr_channel");
  ASSERT_EQ(read_first_period(run, {{"2 3 2 1 1 2 100.0", "2 3 1 1 1 2 100.0"}}), -1) << run.get("karstel.lst");
  const TRCHGRP& g = SWR->RCHGRP(1);
  ASSERT_EQ(g.NRGREACH, 2);
  EXPECT_NEAR(SWR->REACH(1).STAGE, 9.45, 1e-9);
  EXPECT_NEAR(SWR->REACH(2).STAGE, 9.45, 1e-9);
  EXPECT_NEAR(g.STAGE, 9.45, 1e-9);
  EXPECT_NEAR(swr_group_volume(g, g.STAGE), 500.0, 1e-6);
  EXPECT_NEAR(g.VOLUME, 500.0, 1e-6);
  EXPECT_NEAR(SWR->REACH(1).VOLUME + SWR->REACH(2).VOLUME, g.VOLUME, 1e-9);
  // The first solve's start: the group stage the advance keeps holds the same water.
  GWF2SWR7ADVANCE(1, 1, 0);
  EXPECT_NEAR(swr_group_volume(g, SWR->RCHGRPSTG(1, 0)), 500.0, 1e-6);
}

// The five reaches as sheets over their cells; the second period gives reach 2 its sheet anew and
// keeps the others': the cell map of sheets still holds all five.
TEST(SwrPeriod, SheetsKeptFromAnEarlierPeriodStayInTheCellMap) {
  karstel_test::RunFolder run("swr_channel");
  edit_input(run, {{"1 1 0 0.03 5.0 9.0 0.5\n", "1 5 0 0.03 0.5 0.0\n"},
                   {"1 0 0 0 1 0 0 1 0\n1 17280.0\n", "1 0 0 0 1 1 0 1 0\n1 17280.0\n2 1 0.0\n1 5 0 0.03 0.5 0.0\n"}});
  reset_karstel_modules();
  ASSERT_EQ(test_support::stop_status([] {
              qlnk_karstel_setup();
              const int in = karstel_unit_table::unit(karstel_unit_table::Slot::SWR);
              GWF2SWR7READPERIOD(in, 1, 1);
              GWF2SWR7READPERIOD(in, 2, 1);
            }),
            -1)
      << run.get("karstel.lst");
  EXPECT_EQ(SWR->REACH(2).IGEONUM, 1);
  EXPECT_EQ(SWR->REACH(1).IGEONUM, -1);
  EXPECT_EQ(SWR->I2DRCH, 1);
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(SWR->ICELLRCH(r, 1), r) << r;
}

TEST(SwrPeriod, LateralInflowFromAGridArrayIsSharedByTheGivenLengths) {
  karstel_test::RunFolder run("swr_channel");
  // Reaches 1 and 2 form one group of lengths 100 and 300 in two cells of 8 m3/d each.
  ASSERT_EQ(read_first_period(run, {{"2 3 2 1 1 2 100.0", "2 3 1 1 1 2 300.0"},
                                    {"1 5 0 0 1 5 0 5 1", "1 5 0 0 -1 5 0 5 0"},
                                    {"1 8640.0", "CONSTANT 8.0"}}),
            -1)
      << run.get("karstel.lst");
  EXPECT_DOUBLE_EQ(SWR->REACH(1).QLATFLOW, 2.0);
  EXPECT_DOUBLE_EQ(SWR->REACH(2).QLATFLOW, 6.0);
  EXPECT_DOUBLE_EQ(SWR->REACH(3).QLATFLOW, 8.0);
}

TEST(SwrPeriod, AGroupWithoutLengthCannotShareItsInflow) {
  karstel_test::RunFolder run("swr_channel");
  EXPECT_GT(run_channel(run,
                        {{"1 3 1 1 1 1 100.0", "1 3 1 1 1 1 0.0"},
                         {"1 5 0 0 1 5 0 5 1", "1 5 0 0 -1 5 0 5 0"},
                         {"1 8640.0", "CONSTANT 8.0"}},
                        1),
            0);
  EXPECT_NE(run.get("karstel.lst").find("REACH GROUP 1 HAS NO LENGTH TO SHARE ITS LATERAL INFLOW"), std::string::npos);
}

TEST(SwrPeriod, StagesOfNoReachAreReportedAndPassedOver) {
  karstel_test::RunFolder run("swr_channel");
  ASSERT_EQ(read_first_period(run, {{"1 9.50\n", "0 7.0\n"}}), -1) << run.get("karstel.lst");
  EXPECT_NE(run.get("karstel.lst").find(" WARNING: ZID1 DATASET 14A NAMES REACH 0 OUTSIDE 1 TO NREACHES"),
            std::string::npos);
  // Reach 1, given no stage, holds no water and stands at its bed once its group is re-levelled.
  EXPECT_NEAR(SWR->REACH(1).STAGE, 9.0, 1e-12);
  EXPECT_NEAR(SWR->REACH(2).STAGE, 9.4, 1e-12);
}

TEST(SwrPeriod, StructureWithIptflgZeroIsStillChecked) {
  karstel_test::RunFolder run("swr_reservoir");
  std::string text = run.get("swr.txt");
  text.replace(text.find("1 3 0 0 0 3 1 3 1"), 17, "1 3 0 0 0 3 1 3 0");
  text.replace(text.find("2 1 3 4 4"), 9, "2 1 3 6 -0.6 0.5 6.0 2.0 1.0 0");
  run.put("swr.txt", text);
  EXPECT_GT(test_support::run_karstel_days(1), 0);
  EXPECT_NE(run.get("karstel.lst").find("     STRCD =      -0.6000000 IS LESS THAN ZERO"), std::string::npos);
}

TEST(SwrAdvance, StepsStartFromTheReadThenThePreviousControls) {
  swr_test::make_state(1, 1);
  swr_test::build_groups();
  SWR->NTMAX = 2;
  SSWR_ALLO_SOLN(2);
  TREACH& r = SWR->REACH(1);
  r.STAGE = 3.5;
  r.NSTRUCT = 1;
  r.STRUCT.allocate(1, 1);
  TSTRUCT& s = r.STRUCT(1);
  s.STRCTRL0 = {12.0, 10.0};  // as read
  s.STRCTRL = s.STRCTRL0;
  s.FRESH = true;
  SWR->SWRDT = 0.25f;
  GWF2SWR7ADVANCE(1, 1, 0);
  EXPECT_DOUBLE_EQ(s.STRCTRL0[0], 12.0);
  EXPECT_DOUBLE_EQ(SWR->RCHSTG(1, 0), 3.5);
  EXPECT_FLOAT_EQ(SWR->SWRDT0, 0.25f);
  s.STRCTRL = {13.0, 10.0};  // the solution moved the gate during the step
  GWF2SWR7ADVANCE(1, 1, 0);  // the next step of the same first period
  EXPECT_DOUBLE_EQ(s.STRCTRL0[0], 13.0);
}
