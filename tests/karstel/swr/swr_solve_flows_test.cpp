// Reach flow terms at hand-computed values: depth scaling, evaporation, the aquifer exchange by
// conductance option with the terms it enters into the groundwater equations, groundwater
// evapotranspiration with its extinction depth, diffusive-wave flow between two groups and free
// outfall, and the series rules.
#include <gtest/gtest.h>

#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_support.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {

plat::Array3<float> hk;

// A rectangular channel 5 wide from `bottom` up 10: area 5·d, perimeter 5 + 2·d, surface 500.
void channel_table(TREACH& r, double bottom) {
  r.NGTAB = 2;
  for (auto* a : {&r.GELEV, &r.GXAREA, &r.GVOL, &r.GWETPER, &r.GTOPW, &r.GSAREA}) a->allocate(1, 2, 0.0);
  r.GELEV(1) = bottom;
  r.GELEV(2) = bottom + 10.0;
  r.GXAREA(2) = 50.0;
  r.GVOL(2) = 5000.0;
  r.GWETPER(1) = 5.0;
  r.GWETPER(2) = 25.0;
  r.GTOPW(1) = r.GTOPW(2) = 5.0;
  r.GSAREA(1) = r.GSAREA(2) = 500.0;
  r.GBELEV = bottom;
}

// n reaches in a row of cells 12 deep, heads and cell flags of a one-layer grid, one routing step.
void grid(int n, double head) {
  swr_test::make_state(n, n);
  swr_test::build_groups();
  gb::IBOUND.allocate(1, n, 1, 1, 1, 1, 1);
  gb::HNEW.allocate(1, n, 1, 1, 1, 1, head);
  gb::HPREV.allocate(1, n, 1, 1, 1, 1, static_cast<float>(head));
  gb::HCOEF.allocate(1, n, 1, 1, 1, 1, 0.0);
  gb::RHSIDE.allocate(1, n, 1, 1, 1, 1, 0.0);
  gb::DELT = 1.0f;
  hk.allocate(1, n, 1, 1, 1, 1, 5.0f);
  SWR->CELLHK = &hk;
  SWR->CONVLENGTH = SWR->CONVTIME = SWR->CONVFLOWVOL = 1.0;
  SWR->NTMAX = 2;
  SWR->SWRSTEP.allocate(1, 2);
  SWR->RCHSTG.allocate(1, n, 0, 2, 0.0);
  SWR->RCHGRPSTG.allocate(1, n, 0, 2, 0.0);
  SWR->SWRSTEP(1).SWRDT = 1.0f;
  SWR->NUMTIME = 1;
  SWR->ISWRDT = 1;
  for (int r = 1; r <= n; ++r) {
    TREACH& reach = SWR->REACH(r);
    channel_table(reach, 9.0);
    reach.GTOPELEV = 12.0;
    reach.ISWRBND = 1;
    reach.IAQCONN = 1;
    reach.LAYSTR = reach.LAYEND = 1;
    reach.QAQTERMS.allocate(1, 1);
    reach.QAQTERMS(1).HEAD = head;
  }
}

}  // namespace

TEST(SwrFlowTerms, DepthScalingFactor) {
  swr_test::make_state(1, 1);
  SWR->DMINDPTH = 0.1;
  SWR->DSCALEDPTH = 1.0;
  struct Row {
    int method;
    double d, f;
  };
  for (const Row& row : {Row{1, 0.1, 1.0}, Row{1, 0.05, 1.0}, Row{1, 0.1 + 1e-12, 1.0 / (std::exp(6.0) + 1.0)},
                         Row{1, 0.55, 0.5}, Row{1, 1.0 - 1e-12, 1.0 / (std::exp(-6.0) + 1.0)}, Row{1, 2.0, 1.0},
                         Row{2, 0.55, 0.5}, Row{2, 0.1 + 1e-12, 0.0}, Row{0, 0.55, 1.0}}) {
    SWR->IDEPTHSCL = row.method;
    EXPECT_NEAR(swr_depth_factor(row.d), row.f, 1e-9) << row.method << " " << row.d;
  }
}

TEST(SwrFlowTerms, EvaporationIsLimitedByTheWaterThere) {
  grid(1, 0.0);
  TREACH& r = SWR->REACH(1);
  r.EVAP = 0.5;
  EXPECT_NEAR(swr_reach_evap(1, 9.3), -0.3 * 500.0, 1e-9);
  EXPECT_NEAR(r.EVAPDEF, (0.3 - 0.5) * 500.0, 1e-9);
  // Below the bed there is nothing to evaporate, and nothing is gained.
  EXPECT_DOUBLE_EQ(swr_reach_evap(1, 8.0), 0.0);
  r.EVAP = 1e-17;
  EXPECT_DOUBLE_EQ(swr_reach_evap(1, 9.3), 0.0);
}

TEST(SwrFlowTerms, AquiferExchangeByConductanceOption) {
  // Stage 10 (depth 1), head 9.5: the layer's interval reaches from the bed at 9 to the cell top
  // at 12, whose wetted perimeters are 5 and 11: P = 6.
  struct Row {
    int op;
    double gcnd, glk, gcndln, C;
  };
  const double P = 6.0, L = 100.0, K = 5.0;
  for (const Row& row : {Row{0, 7.0, 0, 0, 7.0}, Row{1, 0, 0.1, 0, 0.1 * L * P}, Row{2, 0, 0, 2.0, K * L * P / 2.0},
                         Row{3, 0, 0.1, 2.0, 1.0 / (2.0 / (K * L * P) + 1.0 / (0.1 * L * P))},
                         Row{2, 0, 0, 0.0, 0.0}, Row{3, 0, 0.0, 2.0, 0.0}, Row{7, 1, 1, 1, 0.0}}) {
    grid(1, 9.5);
    TREACH& r = SWR->REACH(1);
    r.IGCNDOP = row.op;
    r.GCND = row.gcnd;
    r.GLK = row.glk;
    r.GCNDLN = row.gcndln;
    const double q = swr_reach_qaq(1, 10.0);
    EXPECT_NEAR(r.QAQTERMS(1).CONDUCT, row.C, 1e-9) << row.op;
    EXPECT_NEAR(q, -row.C * 0.5, 1e-9) << row.op;
    EXPECT_NEAR(r.QAQTERMS(1).WETPERM, P, 1e-12);
    // The groundwater side with the same heads agrees.
    EXPECT_NEAR(SSWR_CALC_QAQ_GW(1, 10.0), q, 1e-12);
  }
}

TEST(SwrFlowTerms, ExchangeEntersTheGroundwaterEquations) {
  // Head above the bed: a head-dependent term; below it: a fixed loss of C times the depth.
  for (double head : {9.5, 8.0}) {
    grid(1, head);
    TREACH& r = SWR->REACH(1);
    r.IGCNDOP = 0;
    r.GCND = 7.0;
    SWR->RCHSTG(1, 1) = 10.0;
    swr_reach_qaq(1, 10.0);  // sets the active layer
    swr_coupling_terms();
    if (head > 9.0) {
      EXPECT_DOUBLE_EQ(gb::HCOEF(1, 1, 1), -7.0);
      EXPECT_DOUBLE_EQ(gb::RHSIDE(1, 1, 1), -70.0);
    } else {
      EXPECT_DOUBLE_EQ(gb::HCOEF(1, 1, 1), 0.0);
      EXPECT_DOUBLE_EQ(gb::RHSIDE(1, 1, 1), -7.0);  // Q = 7 into the cell
      EXPECT_DOUBLE_EQ(r.QTERMS.QAQFLOW, -7.0);
    }
  }
}

TEST(SwrFlowTerms, GroundwaterEvapotranspirationRemovesWater) {
  // A dry cell-geometry reach with evaporation 0.01 over 500: 5 not supplied. Extinction depth 2
  // below the bed at 9: full rate at or above 9, a linear share down to 7, none below.
  struct Row {
    double head, outflow;
  };
  for (const Row& row : {Row{9.5, 5.0}, Row{8.0, 2.5}, Row{6.0, 0.0}}) {
    grid(1, row.head);
    TREACH& r = SWR->REACH(1);
    r.IAQCONN = 0;
    r.IGEOTYPE = 5;
    r.EVAP = 0.01;
    r.GETEXTD = 2.0;
    SWR->RCHSTG(1, 1) = 9.0;
    swr_coupling_terms();
    EXPECT_DOUBLE_EQ(r.GWETRATE, -5.0);
    // Flow into the cell from the added terms: HCOF·h − RHS.
    const double q_in = gb::HCOEF(1, 1, 1) * row.head - gb::RHSIDE(1, 1, 1);
    EXPECT_NEAR(q_in, -row.outflow, 1e-12) << row.head;
    EXPECT_LE(gb::HCOEF(1, 1, 1), 0.0);
  }
}

TEST(SwrFlowTerms, InactiveCellReachTakesNoGroundwaterEvapotranspiration) {
  // The reach ran short of 5 while it was active; inactive now, it evaporates nothing and so
  // takes nothing from the water table, however much it kept from before.
  grid(1, 9.5);
  TREACH& r = SWR->REACH(1);
  r.IAQCONN = 0;
  r.IGEOTYPE = 5;
  r.EVAP = 0.01;
  r.GETEXTD = 2.0;
  SWR->RCHSTG(1, 1) = 9.0;
  swr_coupling_terms();
  ASSERT_DOUBLE_EQ(r.GWETRATE, -5.0);
  r.ISWRBND = 0;
  gb::RHSIDE(1, 1, 1) = gb::HCOEF(1, 1, 1) = 0.0;
  swr_coupling_terms();
  EXPECT_EQ(r.GWETRATE, 0.0);
  EXPECT_EQ(gb::RHSIDE(1, 1, 1), 0.0);
  EXPECT_EQ(gb::HCOEF(1, 1, 1), 0.0);
}

TEST(SwrFlowTerms, DiffusiveWaveBetweenTwoGroupsFollowsManning) {
  grid(2, 0.0);
  for (int r = 1; r <= 2; ++r) {
    TREACH& reach = SWR->REACH(r);
    channel_table(reach, 0.0);
    reach.GMANNING = 0.03;
    reach.IROUTETYPE = 3;
    SWR->RCHGRP(r).GLENGTH = 100.0;
  }
  plat::Array1<double> x(1, 2, 0.0);
  x(1) = 2.0;
  x(2) = 1.9;
  // Means: area 10 and 9.5, perimeter 9 and 8.8, each weighted by half; gradient 0.1 / 100.
  const double A = 9.75, P = 8.9, S = 0.001;
  const double q = -(1.0 / 0.03) * P * std::pow(A / P, 5.0 / 3.0) * std::sqrt(S);
  EXPECT_NEAR(swr_dw_flow(1, 2, 1, 2, 2.0, 1.9, x), q, 1e-9);
  EXPECT_NEAR(swr_dw_flow(2, 1, 2, 1, 1.9, 2.0, x), -q, 1e-9);
  // Equal stages carry nothing.
  EXPECT_DOUBLE_EQ(swr_dw_flow(1, 2, 1, 2, 2.0, 2.0, x), 0.0);
  // Free outfall: critical flow out of the reach's own section, A·sqrt(g·A/P).
  EXPECT_NEAR(swr_dw_flow(1, 0, 0, 0, 2.0, -999.0, x), -10.0 * std::sqrt(9.80665 * 10.0 / 9.0), 1e-9);
  // Without roughness, or without length between the centres, nothing flows (and no NaN).
  SWR->REACH(1).GMANNING = SWR->REACH(2).GMANNING = 0.0;
  EXPECT_DOUBLE_EQ(swr_dw_flow(1, 2, 0, 0, 2.0, 1.9, x), 0.0);
  SWR->REACH(1).GMANNING = 0.03;
  SWR->REACH(1).DLEN = SWR->REACH(2).DLEN = 0.0;
  EXPECT_DOUBLE_EQ(swr_dw_flow(1, 2, 0, 0, 2.0, 1.9, x), 0.0);
}

TEST(SwrFlowTerms, SeriesRules) {
  TTSDATA ts;
  ts.NDATA = 3;
  ts.TSTIMES.allocate(1, 3, 0.0f);
  ts.TSVALUES.allocate(1, 3, 0.0f);
  const float t[] = {0.0f, 10.0f, 20.0f}, v[] = {1.0f, 3.0f, 5.0f};
  for (int i = 1; i <= 3; ++i) {
    ts.TSTIMES(i) = t[i - 1];
    ts.TSVALUES(i) = v[i - 1];
  }
  struct Row {
    int method;
    float t0, t1;
    double v;
  };
  for (const Row& row : {Row{2, 2, 8, 1.0}, Row{2, 5, 15, 2.0}, Row{1, 2, 8, 3.0}, Row{1, 5, 15, 5.0}}) {
    ts.INTERPCODE = row.method;
    ts.ISEARCH = 1;
    EXPECT_NEAR(SSWR_TS_STEPVALUE(row.t0, row.t1, ts), row.v, 1e-6) << row.method << " " << row.t0;
  }
  EXPECT_NEAR(SSWR_TS_INTERP(ts.TSTIMES, ts.TSVALUES, 8.0f), 2.6, 1e-6);
  EXPECT_NEAR(SSWR_TS_INTERP(ts.TSTIMES, ts.TSVALUES, -1.0f), 1.0, 1e-6);
  EXPECT_NEAR(SSWR_TS_INTERP(ts.TSTIMES, ts.TSVALUES, 25.0f), 6.0, 1e-6);
}

TEST(SwrFlowTerms, RealFormatter) {
  EXPECT_EQ(SSWR_FMT_REAL(12.5f), "    12.500");
  EXPECT_EQ(SSWR_FMT_REAL(-0.5f), "    -0.500");
  EXPECT_EQ(SSWR_FMT_REAL(999999.0f), "999999.000");
  EXPECT_EQ(SSWR_FMT_REAL(0.0f), " 0.000E+00");
  EXPECT_EQ(SSWR_FMT_REAL(0.005f), " 5.000E-03");
  EXPECT_EQ(SSWR_FMT_REAL(1234567.0f), " 1.235E+06");
}

TEST(SwrFlowTerms, ExchangeToleranceHoldsTheOuterIterations) {
  // The routing steps saw a head of 9.5 (loss 3.5); the new groundwater head 9.0 gives a loss
  // of 7. The outer iteration is not converged until the two agree within TOLA.
  struct Row {
    double new_head;
    int kiter, icnvg_in, icnvg_out;
  };
  for (const Row& row : {Row{9.0, 2, 1, 0}, Row{9.5, 2, 1, 1}, Row{9.5, 1, 1, 0}, Row{9.0, 2, 0, 0}}) {
    grid(1, 9.5);
    TREACH& r = SWR->REACH(1);
    r.IGCNDOP = 0;
    r.GCND = 7.0;
    SWR->TOLA = 0.01;
    SWR->RCHSTG(1, 1) = 10.0;
    gb::HNEW(1, 1, 1) = row.new_head;
    SWR->ISWRCNVG = 1;
    int icnvg = row.icnvg_in;
    swr_convergence_check(row.kiter, icnvg, 10);
    EXPECT_EQ(icnvg, row.icnvg_out) << row.new_head << " " << row.kiter;
    EXPECT_DOUBLE_EQ(SWR->QAQCHECK(1, 1), 3.5);
    EXPECT_DOUBLE_EQ(SWR->QAQCHECK(3, 1), 7.0 * (10.0 - row.new_head));
  }
  // A surface-water-only run never holds the groundwater back.
  grid(1, 9.5);
  SWR->ISURFONLY = 1;
  int icnvg = 0;
  swr_convergence_check(1, icnvg, 10);
  EXPECT_EQ(icnvg, 1);
}

TEST(SwrFlowTerms, ContinuationAfterTheLastOuterIteration) {
  // The routing steps and the groundwater disagree on the exchange (3.5 against 7). With the
  // option to go on, the last allowed outer iteration is accepted with the two-line notice,
  // except the first one while the flow test is on.
  struct Row {
    int kiter, mxiter;
    double tola;
    int icnvg_in, icnvg;
    bool notice;
  };
  for (const Row& row : {Row{1, 1, 0.01, 1, 0, false}, Row{3, 3, 0.01, 1, 1, true}, Row{2, 3, 0.01, 1, 0, false},
                         Row{1, 1, -999.0, 0, 1, true}}) {
    test_support::TestFolder folder;
    constexpr int kCnvgList = 72;
    plat::open_unit(kCnvgList, folder.file("list.txt"), plat::output_options());
    grid(1, 9.5);
    gb::ILISTUNIT = kCnvgList;
    TREACH& r = SWR->REACH(1);
    r.IGCNDOP = 0;
    r.GCND = 7.0;
    SWR->TOLA = row.tola;
    SWR->INCCONT = 1;
    SWR->RCHSTG(1, 1) = 10.0;
    gb::HNEW(1, 1, 1) = 9.0;
    int icnvg = row.icnvg_in;
    swr_convergence_check(row.kiter, icnvg, row.mxiter);
    plat::close_unit(kCnvgList);
    EXPECT_EQ(icnvg, row.icnvg) << row.kiter << " of " << row.mxiter << ", TOLA " << row.tola;
    const std::string list = folder.get("list.txt");
    EXPECT_EQ(list.find("*** KARSTEL CONVERGENCE FAILURE ***") != std::string::npos, row.notice) << row.kiter;
  }
}
