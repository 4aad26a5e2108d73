// Surface-water routing outputs written from a state set by hand: the reach stage file (text and
// binary, instantaneous and averaged, with an averaging interval that spans groundwater steps) and
// the subsidence adjustment of the reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "karstel/swr/swr_support.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {

constexpr int kListFiles = 71, kStage = 72;

// n reaches over one row, a groundwater step ending at TOTIM with the given SWR step lengths and
// output flags; reach r's stage at the end of step j is 10 r + j.
void steps(int n, float totim, const std::vector<float>& dt, const std::vector<int>& print) {
  gb::TOTIM = totim;
  gb::DELT = 0.0f;
  for (float d : dt) gb::DELT += d;
  SWR->NUMTIME = static_cast<int>(dt.size());
  if (!SWR->SWRSTEP.allocated()) SWR->SWRSTEP.allocate(1, 10);
  if (!SWR->RCHSTG.allocated()) SWR->RCHSTG.allocate(1, n, 0, 10, 0.0);
  for (int j = 1; j <= SWR->NUMTIME; ++j) {
    SWR->SWRSTEP(j).SWRDT = dt[static_cast<std::size_t>(j - 1)];
    SWR->SWRSTEP(j).IPRINTSTEP = print[static_cast<std::size_t>(j - 1)];
    for (int r = 1; r <= n; ++r) SWR->RCHSTG(r, j) = 10.0 * r + j;
  }
}

class SwrOutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    swr_test::make_state(2, 2);
    gb::ILISTUNIT = kListFiles;
    plat::open_unit(kListFiles, dir.file("list.txt"), plat::output_options());
  }
  test_support::TestFolder dir;
};

TEST_F(SwrOutputFiles, StageFileTextHasOneRecordPerOutputTime) {
  plat::open_unit(kStage, dir.file("stage.csv"), plat::output_options());
  SWR->ISWRPSTG = kStage;
  steps(2, 10.0f, {1.0f, 1.0f, 1.0f}, {0, 1, 1});
  swr_stage_output(1, 4);
  SWR->IOUTHEADERS = 1;
  steps(2, 13.0f, {1.5f, 1.5f}, {0, 1});
  swr_stage_output(1, 5);
  EXPECT_EQ(dir.get("stage.csv"),
            "TOTIME         ,SWRDT          ,KPER      ,KSTP      ,KSWR      ,STAGE0000000001,STAGE0000000002,\n"
            "  0.9000000E+01,  0.1000000E+01,         1,         4,         2,  0.1200000E+02,  0.2200000E+02,\n"
            "  0.1000000E+02,  0.1000000E+01,         1,         4,         3,  0.1300000E+02,  0.2300000E+02,\n"
            "  0.1300000E+02,  0.1500000E+01,         1,         5,         2,  0.1200000E+02,  0.2200000E+02,\n");
}

TEST_F(SwrOutputFiles, AveragedStagesCarryTheirIntervalIntoTheNextGroundwaterStep) {
  plat::open_unit(kStage, dir.file("stage.csv"), plat::output_options());
  SWR->ISWRPSTG = kStage;
  SWR->ISAVEAVG = 1;
  SWR->RTPRINT = 2.0f;
  SWR->NPRINTMAX = 1;
  // Output times 2 and 4: the second interval is step 3 of this groundwater step and step 1 of
  // the next one. Three output times in one step exceed the one slot counted at set-up and are
  // all written.
  steps(2, 3.0f, {1.0f, 1.0f, 1.0f}, {0, 1, 0});
  swr_stage_output(1, 1);
  SWR->IOUTHEADERS = 1;
  steps(2, 4.0f, {1.0f}, {1});
  swr_stage_output(1, 2);
  steps(2, 10.0f, {2.0f, 2.0f, 2.0f}, {1, 1, 1});
  swr_stage_output(1, 3);
  const auto lines = test_support::lines_of(dir.get("stage.csv"));
  ASSERT_EQ(lines.size(), 6u);
  // (11 + 12) / 2, then (13 + 11) / 2 for reach 1; reach 2 likewise.
  EXPECT_EQ(lines[1], "  0.2000000E+01,  0.1000000E+01,         1,         1,         2,  0.1150000E+02,  0.2150000E+02,");
  EXPECT_EQ(lines[2], "  0.4000000E+01,  0.1000000E+01,         1,         2,         1,  0.1200000E+02,  0.2200000E+02,");
  EXPECT_EQ(lines[5], "  0.1000000E+02,  0.2000000E+01,         1,         3,         3,  0.1300000E+02,  0.2300000E+02,");
}

TEST_F(SwrOutputFiles, StageFileBinaryIsItemsBackToBack) {
  plat::open_unit(kStage, dir.file("stage.bin"), plat::output_options(plat::Form::Binary));
  SWR->ISWRPSTG = -kStage;
  steps(2, 10.0f, {2.0f, 1.0f}, {0, 1});
  swr_stage_output(3, 7);
  const std::string b = dir.get("stage.bin");
  ASSERT_EQ(b.size(), 4u + 16u + 12u + 16u);
  std::int32_t n = 0, ids[3] = {};
  double head[2] = {}, stg[2] = {};
  std::memcpy(&n, b.data(), 4);
  std::memcpy(head, b.data() + 4, 16);
  std::memcpy(ids, b.data() + 20, 12);
  std::memcpy(stg, b.data() + 32, 16);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(head[0], 10.0);
  EXPECT_EQ(head[1], 1.0);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], 7);
  EXPECT_EQ(ids[2], 2);
  EXPECT_EQ(stg[0], 12.0);
  EXPECT_EQ(stg[1], 22.0);
}

TEST_F(SwrOutputFiles, SubsidenceMovesReachesAndPrintsTheTable) {
  // Two layers of 6 m under a top of 12; reach 1 follows its geometry, reach 2 is fixed in layer 1.
  swr_test::make_state(2, 2, 1, 2, 12.0f, 6.0f);
  gb::ILISTUNIT = kListFiles;
  plat::open_unit(kListFiles, dir.file("list.txt"), plat::output_options());
  swr_test::build_groups();
  SWR->IPTFLG = 1;
  for (int r = 1; r <= 2; ++r) {
    TREACH& reach = SWR->REACH(r);
    reach.KRCH = r == 1 ? 0 : 1;
    reach.GTOPELEV = 7.0;
    reach.GBELEV = 6.5;
    reach.STAGE = 6.8;
    reach.LAYSTR = reach.LAYEND = 1;
    reach.NGTAB = 0;
  }
  plat::Array3<float> sub(1, 2, 1, 1, 1, 2, 0.0f);
  sub(1, 1, 1) = 1.0f;  // reach 1 sinks by 1 m into layer 2
  SSWR_SUB_ADJUST(sub);
  EXPECT_DOUBLE_EQ(SWR->REACH(1).GBELEV, 5.5);
  EXPECT_DOUBLE_EQ(SWR->REACH(1).STAGE, 5.8);
  EXPECT_EQ(SWR->REACH(1).LAYSTR, 2);
  EXPECT_EQ(SWR->REACH(1).LAYEND, 2);
  EXPECT_DOUBLE_EQ(SWR->RCHGRP(SWR->REACH(1).IRG).STAGE, 5.8);
  EXPECT_DOUBLE_EQ(SWR->REACH(2).GBELEV, 6.5);  // no increment: untouched, still listed
  // An uplift above the model top keeps the connection in layer 1.
  sub(1, 1, 2) = -10.0f;
  SSWR_SUB_ADJUST(sub);
  EXPECT_EQ(SWR->REACH(1).LAYSTR, 1);
  EXPECT_EQ(SWR->REACH(1).LAYEND, 1);
  EXPECT_TRUE(test_support::has_exact_lines(
      dir.get("list.txt"),
      {"                      SUBSIDENCE PACKAGE             ",
       "                   VERTICAL REACH ADJUSTMENT         ",
       "      REACH       INCR. SUB.  CUMULATIVE SUB.     BOTTOM ELEV.",
       " ----------  ---------------  ---------------  ---------------",
       "          1    -1.000000        -1.000000         5.500000    ",
       "          2     0.000000         0.000000         6.500000    ",
       " -------------------------------------------------------------"}))
      << dir.get("list.txt");
}

TEST_F(SwrOutputFiles, SubsidenceOfACellGeometryReachWithoutLayerStops) {
  swr_test::build_groups();
  SWR->REACH(1).KRCH = 0;
  SWR->REACH(1).IGEOTYPE = 5;
  SWR->REACH(1).LAYSTR = SWR->REACH(1).LAYEND = 1;
  plat::Array3<float> sub(1, 2, 1, 1, 1, 1, 0.5f);
  EXPECT_NE(test_support::stop_status([&] { SSWR_SUB_ADJUST(sub); }), -1);
  EXPECT_NE(dir.get("list.txt").find(" KRCH MUST BE SET TO 1 FOR REACH     1 WHICH IS SPECIFIED WITH IGEOTYPE =     5"),
            std::string::npos);
}

}  // namespace

namespace {

TEST_F(SwrOutputFiles, ExecutionTimeSummaryAndRelease) {
  SWR->SWRCPUTOTAL = 1.5;
  SSWR_PRINT_TIMES(1);
  SWR->SWRCPUTOTAL = 2.5e8;
  SSWR_PRINT_TIMES(1);
  EXPECT_EQ(dir.get("list.txt"),
            "\n\n SUMMARY OF ZID1 PROCESS EXECUTION TIME\n TOTAL ZID1 EXECUTION TIME:     1.500000     SECONDS\n"
            "\n\n SUMMARY OF ZID1 PROCESS EXECUTION TIME\n TOTAL ZID1 EXECUTION TIME:    0.2500000E+09 SECONDS\n");
  swr_output();
  ASSERT_NE(OUTSAVE[0], nullptr);
  GWF2SWR7FREE(1);
  EXPECT_EQ(SWR, nullptr);
  EXPECT_EQ(SWRSAVE[0], nullptr);
  EXPECT_EQ(OUTSAVE[0], nullptr);
}

}  // namespace
