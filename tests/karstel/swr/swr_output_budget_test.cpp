// The budget phase of the surface-water routing package on a state set by hand: the leakage and
// groundwater-evapotranspiration terms in every cell-by-cell mode and in the budget table, the
// solution report, the step files, and the rule that writing outputs changes nothing the next
// step starts from.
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
namespace bt = karstel_budget_table;
using namespace gwfswrmodule;

namespace {

constexpr int kList = 81, kCbc = 82, kFile = 83, kFile2 = 84;

// Two reaches over a one-layer aquifer with heads of 8: reach 1 at stage 9 loses 10 to the
// aquifer, reach 2 (a cell-geometry reach) at stage 7 gains 10 from it and takes groundwater
// evapotranspiration of 3 from its cell. Two SWR steps of 1 in a groundwater step of 2 ending at 2.
void make_model() {
  swr_test::make_state(2, 2);
  swr_test::build_groups();
  gb::NPER = 1;
  gb::NTSTEPS.allocate(1, 1, 1);
  gb::IBOUND.allocate(1, 2, 1, 1, 1, 1, 1);
  gb::HNEW.allocate(1, 2, 1, 1, 1, 1, 8.0);
  gb::HPREV.allocate(1, 2, 1, 1, 1, 1, 8.0f);
  gb::BUFF.allocate(1, 2, 1, 1, 1, 1, 0.0f);
  gb::DELT = 2.0f;
  gb::TOTIM = 2.0f;
  gb::PERTIME = 2.0f;
  bt::MAXBUDTERMS = 10;
  bt::BUDVAL.allocate(1, 4, 1, 10, 0.0f);
  bt::BUDNAM.allocate(1, 10);
  bt::NBUDNEXT = 1;
  SWR->NUMTIME = 2;
  SWR->NTMAX = 4;
  SWR->SWRSTEP.allocate(1, 4);
  SWR->RCHSTG.allocate(1, 2, 0, 4, 0.0);
  SWR->RCHGRPSTG.allocate(1, 2, 0, 4, 0.0);
  SWR->SWRBDRATE.allocate(1, 2, 1, 9, 0.0f);
  SWR->SWRBDCUM.allocate(1, 2, 1, 9, 0.0f);
  SWR->QAQCHECK.allocate(1, 4, 1, 2, 0.0);
  SWR->AUXVALUE.allocate(1, 1, 1, 2, 0.0f);
  SWR->NLAYCONN = 2;
  SWR->IPRSWR = 999;
  SWR->MUTSWR = 2;
  SWR->CSOLVER = "LU DECOMPOSITION";
  for (int j = 1; j <= 2; ++j) {
    SWR->SWRSTEP(j).SWRDT = 1.0f;
    SWR->SWRSTEP(j).ISWRDT = j;
    SWR->SWRSTEP(j).ITER = j + 1;
    SWR->SWRSTEP(j).IPRINTSTEP = j == 2;
  }
  for (int r = 1; r <= 2; ++r) {
    TREACH& reach = SWR->REACH(r);
    reach.LAYSTR = reach.LAYEND = 1;
    reach.ISWRBND = 1;
    reach.IAQCONN = 1;
    reach.IGCNDOP = 0;
    reach.GCND = 10.0;
    reach.GBELEV = 5.0;
    reach.GTOPELEV = 12.0;
    reach.NGTAB = 2;
    reach.GELEV.allocate(1, 2);
    reach.GELEV(1) = 5.0;
    reach.GELEV(2) = 12.0;
    for (auto* c : {&reach.GXAREA, &reach.GVOL, &reach.GWETPER, &reach.GTOPW, &reach.GSAREA}) c->allocate(1, 2, 0.0);
    reach.QAQTERMS.allocate(1, 1);
    for (int j = 0; j <= 2; ++j) SWR->RCHSTG(r, j) = r == 1 ? 9.0 : 7.0;
    for (int j = 0; j <= 2; ++j) SWR->RCHGRPSTG(reach.IRG, j) = SWR->RCHSTG(r, j);
  }
  SWR->REACH(2).IGEOTYPE = 5;
  SWR->REACH(2).GWETRATE = -3.0;  // a rate taken from the aquifer, stored negative
  SWR->REACH(2).GETEXTD = 2.0;
}

class SwrBudgetPhase : public ::testing::Test {
 protected:
  void SetUp() override {
    make_model();
    gb::ILISTUNIT = kList;
    plat::open_unit(kList, dir.file("list.txt"), plat::output_options());
  }
  test_support::TestFolder dir;
};

TEST_F(SwrBudgetPhase, LeakageAndEvapotranspirationEnterTheBudgetTable) {
  SWR->ISWRCBC = 0;
  GWF2SWR7BUDGET(1, 1, 1);
  EXPECT_EQ(bt::NBUDNEXT, 3);
  EXPECT_EQ(std::string(bt::BUDNAM(1).view()), "     SWR LEAKAGE");
  EXPECT_FLOAT_EQ(bt::BUDVAL(3, 1), 10.0f);  // reach 1 into the aquifer
  EXPECT_FLOAT_EQ(bt::BUDVAL(4, 1), 10.0f);  // reach 2 from it
  EXPECT_FLOAT_EQ(bt::BUDVAL(1, 1), 20.0f);
  EXPECT_EQ(std::string(bt::BUDNAM(2).view()), "        SWR GWET");
  EXPECT_EQ(bt::BUDVAL(3, 2), 0.0f);
  EXPECT_FLOAT_EQ(bt::BUDVAL(4, 2), 3.0f);  // a rate out, not negative
  EXPECT_FLOAT_EQ(bt::BUDVAL(2, 2), 6.0f);
  EXPECT_EQ(SWR->IOUTHEADERS, 1);
}

TEST_F(SwrBudgetPhase, CellByCellListingFullArrayAndCompactList) {
  // Listing mode: a header per term and a line per value.
  SWR->ISWRCBC = -1;
  gb::ICBCFL = 1;
  GWF2SWR7BUDGET(1, 1, 1);
  const std::string lst = dir.get("list.txt");
  EXPECT_TRUE(test_support::has_lines(lst, {"", "      SWR LEAKAGE   PERIOD    1   STEP   1",
                                                  " REACH      1   LAYER   1   ROW     1   COL     1   RATE    10.0000    ",
                                                  " REACH      2   LAYER   1   ROW     1   COL     2   RATE   -10.0000    ",
                                                  "", "         SWR GWET   PERIOD    1   STEP   1",
                                                  " REACH      2   LAYER   1   ROW     1   COL     2   RATE   -3.00000    "}))
      << lst;
  // Compact list: one entry per reach-layer connection and one per reach.
  make_model();
  gb::ILISTUNIT = kList;
  plat::open_unit(kCbc, dir.file("cbc.bin"), plat::output_options(plat::Form::Binary));
  SWR->ISWRCBC = kCbc;
  gb::ICBCFL = 2;
  GWF2SWR7BUDGET(1, 1, 1);
  const std::string cbc = dir.get("cbc.bin");
  // Each list: a 36-byte header, the 16-byte times record, the value count and the entry count,
  // then entries of a cell number and a value.
  ASSERT_EQ(cbc.size(), 2u * 60u + 4u * 8u);
  auto i32 = [&](std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, cbc.data() + at, 4);
    return v;
  };
  auto f32 = [&](std::size_t at) {
    float v = 0;
    std::memcpy(&v, cbc.data() + at, 4);
    return v;
  };
  EXPECT_EQ(cbc.substr(8, 16), "     SWR LEAKAGE");
  EXPECT_EQ(i32(56), 2);
  EXPECT_EQ(i32(60), 1);
  EXPECT_EQ(f32(64), 10.0f);
  EXPECT_EQ(i32(68), 2);
  EXPECT_EQ(f32(72), -10.0f);
  EXPECT_EQ(cbc.substr(76 + 8, 16), "        SWR GWET");
  EXPECT_EQ(i32(76 + 56), 2);
  EXPECT_EQ(f32(76 + 60 + 4), 0.0f);   // reach 1 has no evapotranspiration
  EXPECT_EQ(f32(76 + 68 + 4), -3.0f);  // reach 2: the full rate, its head above the bed
  // Full arrays: a 36-byte header and the two cells of each term.
  make_model();
  gb::ILISTUNIT = kList;
  plat::open_unit(kCbc + 10, dir.file("cbc1.bin"), plat::output_options(plat::Form::Binary));
  SWR->ISWRCBC = kCbc + 10;
  gb::ICBCFL = 1;
  GWF2SWR7BUDGET(1, 1, 1);
  const std::string full = dir.get("cbc1.bin");
  ASSERT_EQ(full.size(), 2u * (36u + 8u));
  float cells[2];
  std::memcpy(cells, full.data() + 36, 8);
  EXPECT_EQ(cells[0], 10.0f);
  EXPECT_EQ(cells[1], -10.0f);
  std::memcpy(cells, full.data() + 44 + 36, 8);
  EXPECT_EQ(cells[0], 0.0f);
  EXPECT_EQ(cells[1], -3.0f);
}

TEST_F(SwrBudgetPhase, WritingOutputsChangesNothingTheNextStepStartsFrom) {
  auto snapshot = [] {
    std::vector<double> v;
    for (int r = 1; r <= SWR->NREACHES; ++r) {
      const TREACH& reach = SWR->REACH(r);
      const TQTERMS& t = reach.QTERMS;
      for (double x : {t.QPFLOW, t.QLATFLOW, t.QUZFLOW, t.RAIN, t.EVAP, t.QAQFLOW, t.QNFLOW, t.QEXTFLOW, t.QBCFLOW,
                       t.QCRFLOW, reach.QAQTERMS(1).CONDUCT, reach.QAQTERMS(1).QAQFLOW, reach.STAGE})
        v.push_back(x);
      v.push_back(reach.LAYACT);
    }
    v.push_back(SWR->ISWRDT);
    return v;
  };
  SWR->REACH(1).QTERMS.QAQFLOW = -1.25;  // as the solve left it
  SWR->ISWRDT = 2;
  const auto before = snapshot();
  plat::open_unit(kFile, dir.file("stage.csv"), plat::output_options());
  plat::open_unit(kFile2, dir.file("qaq.csv"), plat::output_options());
  SWR->ISWRPSTG = kFile;
  SWR->ISWRPQAQ = kFile2;
  SWR->ISWRPRGF = 85;
  plat::open_unit(85, dir.file("grp.csv"), plat::output_options());
  GWF2SWR7BUDGET(1, 1, 1);
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(dir.get("qaq.csv").empty());
}

}  // namespace

namespace {

// A budget line: the term name and two values of seventeen characters.
std::string term(const std::string& name, const std::string& cum, const std::string& rate) {
  return "       " + name + " =" + cum + "      " + name + " =" + rate;
}

TEST_F(SwrBudgetPhase, SurfaceWaterBudgetAndExchangeComparison) {
  // The routing steps saw the heads of 8 too: reach 1 loses 10 and reach 2 gains 10 on both sides.
  for (int r = 1; r <= 2; ++r) SWR->REACH(r).QAQTERMS(1).HEAD = 8.0;
  SWR->ISWRCBC = 0;
  gb::IBUDPRT = 1;
  GWF2SWR7BUDGET(1, 1, 1);
  const std::string l = dir.get("list.txt");
  const std::string zero = "           0.0000";
  EXPECT_TRUE(test_support::has_exact_lines(
      l, {"                    VOLUMETRIC SURFACE WATER BUDGET FOR ENTIRE MODEL",
          "                    AT END OF TIME STEP     1 IN STRESS PERIOD    1",
          "  " + std::string(83, '-')}))
      << l;
  EXPECT_TRUE(test_support::has_exact_lines(
      l, {term("    EVAPORATION ", zero, zero), term("  REACH-AQ FLOW ", "          20.0000", "          10.0000"),
          term("  EXTERNAL FLOW ", zero, zero)}))
      << l;
  EXPECT_TRUE(test_support::has_exact_lines(l, {"               TOTAL IN =          20.0000              TOTAL IN =          10.0000"}));
  EXPECT_TRUE(test_support::has_exact_lines(l, {"              TOTAL OUT =          20.0000             TOTAL OUT =          10.0000"}));
  EXPECT_TRUE(test_support::has_exact_lines(l, {"               IN - OUT =" + zero + "              IN - OUT =" + zero}));
  EXPECT_TRUE(test_support::has_exact_lines(
      l, {"    PERCENT DISCREPANCY =           0.00     PERCENT DISCREPANCY =           0.00"}));
  EXPECT_TRUE(test_support::has_exact_lines(
      l, {"                   DISCREPANCY BETWEEN KARSTEL AND ZID1 AQUIFER-REACH",
          "                               TERMS FOR THE ENTIRE MODEL               ",
          "  " + std::string(83, '-'),
          "       CUMULATIVE VOLUMES       L**3        RATES FOR THIS TIME STEP       L**3/T",
          "       ------------------                   ------------------------",
          "                KARSTEL =" + zero + "                 KARSTEL =" + zero,
          "                   ZID1 =" + zero + "                    ZID1 =" + zero,
          "    PERCENT DISCREPANCY =           0.00       PERCENT DISCREPANCY =           0.00",
          "  ZID1 INACTIVE KARSTEL =" + zero + "   ZID1 INACTIVE KARSTEL =" + zero,
          "  " + std::string(83, '-'),
          "              PERCENT DISCREPANCY = 100 x (ZID1 - KARSTEL) / KARSTEL"}))
      << l;
  EXPECT_FLOAT_EQ(SWR->SWRBDCUM(1, 5), 20.0f);
  EXPECT_FLOAT_EQ(SWR->SWRAQRATE[0], 10.0f);
  EXPECT_FLOAT_EQ(SWR->SWRAQRATE[1], 10.0f);
}

TEST_F(SwrBudgetPhase, EvapotranspirationFallsToZeroAtTheExtinctionDepth) {
  // Bed at 5, extinction depth 2: full rate at or above 5, linear below, nothing under 3 or in a
  // dry column.
  const double dry = static_cast<double>(gb::HDRYVAL);  // the head a dry cell is given
  const std::pair<double, float> cases[] = {{9.0, 3.0f}, {5.0, 3.0f}, {4.0, 1.5f}, {3.0, 0.0f}, {2.0, 0.0f}, {dry, 0.0f}};
  for (const auto& [head, rate] : cases) {
    make_model();
    gb::ILISTUNIT = kList;
    SWR->ISWRCBC = 0;
    gb::HNEW(2, 1, 1) = head;
    GWF2SWR7BUDGET(1, 1, 1);
    EXPECT_FLOAT_EQ(bt::BUDVAL(4, 2), rate) << head;
  }
}

}  // namespace

TEST_F(SwrBudgetPhase, CumulativeVolumesRoundOnce) {
  // One SWR step of 7 with 0.3 of lateral inflow: the step's volume is 0.3 x 7 = 2.1, rounded to
  // single precision once (rounding the rate first would give 2.1000001).
  gb::DELT = 7.0f;
  gb::TOTIM = 7.0f;
  gb::IBUDPRT = 0;
  SWR->NUMTIME = 1;
  SWR->SWRSTEP(1).SWRDT = 7.0f;
  SWR->REACH(1).QLATFLOW = 0.3;
  SSWR_SW_BUDGET(1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(SWR->SWRBDRATE(1, 1), 0.3f);
  EXPECT_EQ(SWR->SWRBDCUM(1, 1), 2.1f);
}

TEST(SwrBudgetSteps, ConstantStageReachTakesEachStepsPumpedInflow) {
  // Reach 2 pumps into the constant-stage reach 1 over their connection: 2 in the first step of
  // 1 and 3 in the second, its stage falling 0.02 and 0.03 over 100 of area. The control left in
  // place is the last step's. The constant reach gives up what it takes in each step, so the
  // budget balances: storage in 2.5, constant flow out 2.5.
  swr_test::make_state(2, 2);
  swr_test::build_groups();
  gb::IBOUND.allocate(1, 2, 1, 1, 1, 1, 1);
  gb::HNEW.allocate(1, 2, 1, 1, 1, 1, 0.0);
  gb::HPREV.allocate(1, 2, 1, 1, 1, 1, 0.0f);
  gb::DELT = 2.0f;
  gb::IBUDPRT = 0;
  SWR->ISURFONLY = 1;
  SWR->NUMTIME = 2;
  SWR->NTMAX = 2;
  SWR->SWRSTEP.allocate(1, 2);
  SWR->RCHSTG.allocate(1, 2, 0, 2, 0.0);
  SWR->RCHGRPSTG.allocate(1, 2, 0, 2, 0.0);
  SWR->SWRBDRATE.allocate(1, 2, 1, 9, 0.0f);
  SWR->SWRBDCUM.allocate(1, 2, 1, 9, 0.0f);
  const double s2[3] = {5.0, 4.98, 4.95};
  for (int j = 0; j <= 2; ++j) {
    if (j >= 1) SWR->SWRSTEP(j).SWRDT = 1.0f;
    SWR->RCHSTG(1, j) = SWR->RCHGRPSTG(1, j) = 3.0;
    SWR->RCHSTG(2, j) = SWR->RCHGRPSTG(2, j) = s2[j];
  }
  for (int n = 1; n <= 2; ++n) {
    TREACH& r = SWR->REACH(n);
    r.LAYSTR = r.LAYEND = 1;
    r.NGTAB = 2;
    for (auto* c : {&r.GELEV, &r.GXAREA, &r.GVOL, &r.GWETPER, &r.GTOPW, &r.GSAREA}) c->allocate(1, 2, 0.0);
    r.GELEV(2) = 10.0;
    r.GVOL(2) = 1000.0;
    r.QAQTERMS.allocate(1, 1);
    r.NCONN = 1;
    r.ICONN.allocate(1, 1, 3 - n);
    r.ICONNFLAG1.allocate(1, 1, -1);  // controlled by the structures of reach 2
    r.ICONNFLAG2.allocate(1, 1, 2);
    SWR->RCHGRP(n).NGCONN = 1;
    SWR->RCHGRP(n).CONNFLOW.allocate(1, 1);
  }
  SWR->REACH(1).ISWRBND = -1;
  SWR->RCHGRP(1).CONSTANT = true;
  SWR->REACH(2).ISWRBND = 1;
  TREACH& owner = SWR->REACH(2);
  owner.NSTRUCT = 1;
  owner.NSTROPR = 1;
  owner.STRUCT.allocate(1, 1);
  TSTRUCT& pump = owner.STRUCT(1);
  pump.ISTRTYPE = 3;
  pump.ISTRCONN = 1;
  pump.STRSTEPVAL.allocate(1, 2, 0.0);
  pump.STRSTEPVAL(1) = 2.0;
  pump.STRSTEPVAL(2) = 3.0;
  pump.STRCTRL = {3.0, 3.0};
  SSWR_SW_BUDGET(1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_NEAR(SWR->SWRBDRATE(1, 9), 2.5f, 1e-4f);  // storage: the reach's volume falls
  EXPECT_NEAR(SWR->SWRBDRATE(2, 8), 2.5f, 1e-4f);  // constant flow out of the network
  float in = 0.0f, out = 0.0f;
  for (int k = 1; k <= 9; ++k) {
    in += SWR->SWRBDRATE(1, k);
    out += SWR->SWRBDRATE(2, k);
  }
  EXPECT_NEAR(in - out, 0.0f, 1e-4f);
}
