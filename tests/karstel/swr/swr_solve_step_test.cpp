// The reach-group solve of one routing step and the replay of a groundwater step in routing
// steps: one implicit level-pool step against its hand solution, the residual rules, the step
// lengths (cuts to print times and the end of the step, shortening by RTMULT^k on failure, the
// lengths summing to the groundwater step) and the stop on non-convergence.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_support.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {

// One level pool (reach 1, group 1): volume 10000 per metre above 5, inflow 10, and a rating
// outlet to no reach discharging 5 per metre above 6.
void pool(int nouter = 20) {
  swr_test::make_state(1, 1);
  swr_test::build_groups();
  gb::IBOUND.allocate(1, 1, 1, 1, 1, 1, 1);
  gb::HNEW.allocate(1, 1, 1, 1, 1, 1, 0.0);
  gb::HPREV.allocate(1, 1, 1, 1, 1, 1, 0.0f);
  SWR->CONVLENGTH = SWR->CONVTIME = SWR->CONVFLOWVOL = 1.0;
  TREACH& r = SWR->REACH(1);
  r.NGTAB = 2;
  for (auto* a : {&r.GELEV, &r.GXAREA, &r.GVOL, &r.GWETPER, &r.GTOPW, &r.GSAREA}) a->allocate(1, 2, 0.0);
  r.GELEV(1) = 5.0;
  r.GELEV(2) = 10.0;
  r.GVOL(2) = 50000.0;
  r.GSAREA(1) = r.GSAREA(2) = 10000.0;
  r.GBELEV = 5.0;
  r.ISWRBND = 1;
  r.QLATFLOW = 10.0;
  r.LAYSTR = 1;
  r.LAYEND = 0;
  r.QAQTERMS.allocate(1, 1);
  r.NSTRUCT = 1;
  r.STRUCT.allocate(1, 1);
  TSTRUCT& s = r.STRUCT(1);
  s.ISTRTYPE = 4;
  s.NSTRPTS = 2;
  s.STRELEV.allocate(1, 2, 0.0);
  s.STRQ.allocate(1, 2, 0.0);
  s.STRELEV(1) = 6.0;
  s.STRELEV(2) = 7.0;
  s.STRQ(2) = 5.0;
  TRCHGRP& g = SWR->RCHGRP(1);
  g.ISWRBND = 1;
  g.NGSTRUCT = 1;
  g.IRCHREF = 1;
  SWR->NSOLRG = 1;
  TJAC& J = SWR->JAC;
  J.NNZ = 1;
  J.IA.allocate(1, 2, 1);
  J.IA(2) = 2;
  J.JA.allocate(1, 1, 1);
  J.AMAT.allocate(1, 1, 0.0);
  J.IROWRG.allocate(1, 1, 1);
  J.IRGROW.allocate(1, 1, 1);
  J.ADENSE.allocate(1, 1, 1, 1, 0.0);
  J.LUIWORK.allocate(1, 1, 0);
  J.LUWORK.allocate(1, 1, 0.0);
  SWR->ISOLVER = 1;
  SWR->NOUTER = nouter;
  SWR->TOLR = 1e-9;
  SWR->DAMPTR = SWR->DAMPSS = 1.0;
  SWR->IBT = 1;
  SWR->NTMAX = 200;
  SWR->SWRSTEP.allocate(1, SWR->NTMAX);
  SWR->RCHSTG.allocate(1, 1, 0, SWR->NTMAX, 0.0);
  SWR->RCHGRPSTG.allocate(1, 1, 0, SWR->NTMAX, 0.0);
  SWR->ISURFONLY = 1;
}

}  // namespace

TEST(SwrSolve, OneImplicitLevelPoolStep) {
  // From 6.5 over 1000: 10000·(s − 6.5) = (10 − 5·(s − 6))·1000 gives s = 7.
  pool();
  SWR->RCHGRPSTG(1, 0) = 6.5;
  SWR->NUMTIME = SWR->ISWRDT = 1;
  SWR->DSWRDT = 1000.0;
  swr_size_work();
  plat::Array1<double> stg(1, 1, 6.5);
  int niter = 0, ninner = 0;
  bool nonconv = true;
  SSWR_NEWTON_SOLVE(niter, ninner, stg, nonconv);
  EXPECT_FALSE(nonconv);
  EXPECT_GE(niter, 2);  // a first iteration never counts as converged
  EXPECT_NEAR(stg(1), 7.0, 1e-9);
  EXPECT_NEAR(SSWR_RCHGRP_RESIDUAL(1, stg), 0.0, 1e-9);
  EXPECT_NEAR(SWR->REACH(1).QTERMS.QBCFLOW, -5.0, 1e-9);
}

TEST(SwrSolve, ResidualStorageBySteadyStateMode) {
  pool();
  SWR->RCHGRPSTG(1, 0) = 6.0;
  SWR->RCHGRPSTG(1, 1) = 6.5;
  SWR->NUMTIME = 2;
  SWR->DSWRDT = 1000.0;
  plat::Array1<double> stg(1, 1, 6.5);
  // Transient: from the previous step's stage; inflow 10 less outflow 2.5, no storage change.
  SWR->ISWRSS = 0;
  EXPECT_NEAR(SSWR_RCHGRP_RESIDUAL(1, stg), 7.5, 1e-9);
  // Steady state with storage: from the start of the groundwater step (5000 / 1000 more).
  SWR->ISWRSS = 2;
  EXPECT_NEAR(SSWR_RCHGRP_RESIDUAL(1, stg), 7.5 - 5.0, 1e-9);
  // Steady state: flows only.
  SWR->ISWRSS = 1;
  EXPECT_NEAR(SSWR_RCHGRP_RESIDUAL(1, stg), 7.5, 1e-9);
  // A constant-stage group balances through its closure term.
  SWR->RCHGRP(1).CONSTANT = true;
  SWR->REACH(1).ISWRBND = -1;
  EXPECT_DOUBLE_EQ(SSWR_RCHGRP_RESIDUAL(1, stg), 0.0);
  EXPECT_NEAR(SWR->REACH(1).QTERMS.QCRFLOW, -7.5, 1e-9);
}

namespace {

// One groundwater step of length 1 in one stress period, adaptive routing steps.
void one_day(float rtprint) {
  gb::NPER = 1;
  gb::PERLEN.allocate(1, 1, 1.0f);
  gb::NTSTEPS.allocate(1, 1, 1);
  gb::TSMULT.allocate(1, 1, 1.0f);
  gb::ISTEADY.allocate(1, 1, 0);
  gb::DELT = 1.0f;
  SWR->ISWRDTMODE = 1;
  SWR->RTMIN = 0.01f;
  SWR->RTMAX = 0.4f;
  SWR->RTMULT = 2.0f;
  SWR->NTMULT = 1;
  SWR->SWRDT = SWR->SWRDT0 = 0.1f;
  SWR->NTMULTCNT = SWR->NTMULTCNT0 = 1;
  SWR->RTPRINT = rtprint;
  SWR->SWRPRNTIM = SWR->SWRPRNTIM0 = rtprint;
  SWR->RCHSTG(1, 0) = SWR->REACH(1).STAGE = 6.5;
  SWR->RCHGRPSTG(1, 0) = 6.5;
}

}  // namespace

TEST(SwrSolve, StepsEndOnPrintTimesAndFillTheGroundwaterStep) {
  pool();
  SWR->REACH(1).QLATFLOW = 1.0;
  one_day(0.25f);
  // The second step of the run is the first one lengthened; one of 0.1, then 0.2 cut at 0.25,
  // and so on: every print time ends a step and the lengths add up to the groundwater step.
  swr_solve_driver(1, 1, 1);
  float sum = 0.0f, t = 0.0f;
  int prints = 0;
  for (int j = 1; j <= SWR->NUMTIME; ++j) {
    const TSWRSTEP& s = SWR->SWRSTEP(j);
    EXPECT_GT(s.SWRDT, 0.0f);
    EXPECT_GT(s.ISWRDT, 0);
    sum += s.SWRDT;
    t += s.SWRDT;
    if (s.IPRINTSTEP == 1) {
      ++prints;
      EXPECT_NEAR(t, 0.25f * static_cast<float>(prints), 1e-5) << j;
    }
  }
  EXPECT_EQ(prints, 4);
  EXPECT_NEAR(sum, 1.0f, 1e-5);
  EXPECT_NEAR(SWR->SWRSTEP(1).SWRDT, 0.1f, 1e-7);  // the first step of the run is not lengthened
  EXPECT_LE(SWR->SWRSTEP(3).SWRDT, 0.4f + 1e-6f);
  EXPECT_EQ(SWR->ISWRCNVG, 1);
  // Storage change equals inflow less outflow over the groundwater step.
  const double v0 = 10000.0 * 1.5, v1 = SWR->RCHGRP(1).VOLUME;
  double net = 0.0;
  for (int j = 1; j <= SWR->NUMTIME; ++j) {
    const double s = SWR->RCHGRPSTG(1, j);
    net += (1.0 - 5.0 * std::max(0.0, s - 6.0)) * SWR->SWRSTEP(j).SWRDT;
  }
  EXPECT_NEAR(v1 - v0, net, 1e-6);
}

TEST(SwrSolve, FailedStepsShortenByPowersOfTheMultiplierThenStop) {
  // One Newton iteration never converges: the step is cut by 2, then 4, then 8 ... down to RTMIN.
  pool(1);
  one_day(0.0f);
  SWR->SWRDT = SWR->SWRDT0 = 0.4f;
  SWR->RTMIN = 0.0125f;
  SWR->INCCONT = 1;
  swr_solve_driver(1, 1, 1);
  // 0.4, then 0.2, then 0.05, then 0.0125 = RTMIN, where the failure is accepted as it is.
  EXPECT_NEAR(SWR->SWRSTEP(1).SWRDT, 0.0125f, 1e-7);
  EXPECT_LT(SWR->SWRSTEP(1).ISWRDT, 0);
  EXPECT_EQ(SWR->ISWRCNVG, 0);
  test_support::TestFolder folder;
  pool(1);
  one_day(0.0f);
  SWR->INCCONT = 0;
  EXPECT_NE(test_support::stop_status([] { swr_solve_driver(1, 1, 1); }), -1);
}

TEST(SwrSolve, StepsPastTheFirstSlotsKeepTheirPumpRates) {
  // Ten fixed steps of 0.1 with room for two: the space grows, and every step keeps the rate its
  // pump ran at (rising by 0.1 a step), so the budget rebuilt from the stored steps closes.
  test_support::TestFolder folder;
  constexpr int kStepList = 71;
  plat::open_unit(kStepList, folder.file("list.txt"), plat::output_options());
  pool();
  gb::ILISTUNIT = kStepList;
  SWR->NTMAX = 2;
  SWR->SWRSTEP.allocate(1, 2);
  SWR->RCHSTG.allocate(1, 1, 0, 2, 0.0);
  SWR->RCHGRPSTG.allocate(1, 1, 0, 2, 0.0);
  SWR->SOLNSPACE = true;
  one_day(0.0f);
  SWR->ISWRDTMODE = 0;
  SWR->SWRDT = SWR->SWRDT0 = 0.1f;
  TREACH& r = SWR->REACH(1);
  const TSTRUCT outlet = r.STRUCT(1);
  r.STRUCT.allocate(1, 2);
  r.STRUCT(1) = outlet;
  TSTRUCT& pump = r.STRUCT(2);
  pump.ISTRTYPE = 3;
  pump.CSTROTYP = 1;
  pump.ISTRORCH = 1;
  pump.LOPR = 1;
  pump.STRCRIT = 100.0;  // always below: the rate keeps rising
  pump.STRRT = 1.0;
  pump.STRMAX = 100.0;
  pump.STRSTEPVAL.allocate(1, 2, 0.0);
  r.NSTRUCT = 2;
  r.NSTROPR = 1;
  SWR->RCHGRP(1).NGSTRUCT = 2;
  swr_solve_driver(1, 1, 1);
  ASSERT_EQ(SWR->NUMTIME, 10);
  ASSERT_GE(pump.STRSTEPVAL.ubound(), 10);
  for (int j = 1; j <= 10; ++j) EXPECT_NEAR(pump.STRSTEPVAL(j), 0.1 * j, 1e-6) << j;
  gb::IBUDPRT = 0;
  SWR->SWRBDRATE.allocate(1, 2, 1, 9, 0.0f);
  SWR->SWRBDCUM.allocate(1, 2, 1, 9, 0.0f);
  SSWR_SW_BUDGET(1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
  float in = 0.0f, out = 0.0f;
  for (int k = 1; k <= 9; ++k) {
    in += SWR->SWRBDRATE(1, k);
    out += SWR->SWRBDRATE(2, k);
  }
  EXPECT_NEAR(SWR->SWRBDRATE(1, 1), 10.0f, 1e-5f);
  EXPECT_NEAR(in - out, 0.0f, 1e-4f);
  plat::close_unit(kStepList);
}

TEST(SwrSolve, ScreenHeaderStandsOverTheAttemptFields) {
  pool();
  one_day(0.0f);
  SWR->IPRSCREEN = 1;
  testing::internal::CaptureStdout();
  swr_solve_driver(1, 1, 1);
  const std::string screen = testing::internal::GetCapturedStdout();
  std::string header, line;
  for (const std::string& l : test_support::lines_of(screen)) {
    if (header.empty() && l.find("Per:") != std::string::npos) header = l;
    if (line.empty() && l.rfind(" +", 0) == 0) line = l;
  }
  ASSERT_FALSE(header.empty()) << screen;
  ASSERT_FALSE(line.empty()) << screen;
  // Every column text ends with its colon where the field's colon stands; the flag stands under C.
  auto colons = [](const std::string& s) {
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < s.size(); ++k)
      if (s[k] == ':') at.push_back(k);
    return at;
  };
  EXPECT_EQ(colons(header), colons(line)) << header << "\n" << line;
  EXPECT_EQ(header.size(), line.size()) << header << "\n" << line;
  EXPECT_EQ(header.back(), 'C');
}
