// Surface-water routing paths seen in whole runs from name files: the two views of the aquifer
// exchange in the coupled example, routing steps taken from a TIME data set, the Froude summary
// of a diffusive-wave channel at uniform flow, and the Newton correction of the exchange.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/units.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

namespace gb = karstel_grid_block;
namespace gs = gwfswrmodule;

namespace {

// Replaces the first occurrence of `from` in file `name` of the current folder.
void swrpath_edit(const std::string& name, const std::string& from, const std::string& to) {
  std::string text = test_support::read_file(name);
  const auto p = text.find(from);
  ASSERT_NE(p, std::string::npos) << from;
  text.replace(p, from.size(), to);
  test_support::write_file(name, text);
}

// The number after `key` on the first line of the listing from `from` on that holds it.
double swrpath_after(const std::string& lst, const std::string& key, std::size_t from = 0) {
  const auto p = lst.find(key, from);
  if (p == std::string::npos) return -1.0e30;
  return std::strtod(lst.c_str() + p + key.size(), nullptr);
}

}  // namespace

TEST(SwrPathRun, ExampleExchangeViewsDifferByTheFixedHeadCell) {
  // The example's channel ends in reach 5 over the fixed-head cell of the aquifer. The surface
  // water counts its loss to that cell as aquifer exchange; the groundwater budget cannot, since
  // a fixed head takes water without a budget term of its own for it. With the flow test off
  // (TOLA 0), the two views differ by exactly that loss, and agree over the active cells.
  test_support::TestFolder run("tests/fixtures/karstel/model_swr", true);
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  const auto rep = lst.find("DISCREPANCY BETWEEN KARSTEL AND ZID1 AQUIFER-REACH");
  ASSERT_NE(rep, std::string::npos);
  const double karstel = swrpath_after(lst, "KARSTEL =", rep);
  const double zid1 = swrpath_after(lst, "ZID1 =", rep);
  EXPECT_NEAR(karstel, 0.2097, 1e-4);
  EXPECT_NEAR(zid1, 0.2597, 1e-4);
  // Reach 5 holds its stage of 9.1 over the fixed head 9.0 with a conductance of 0.5.
  const double fixed_head_loss = 0.5 * (9.1 - 9.0);
  EXPECT_NEAR(-gs::SWR->REACH(5).QTERMS.QAQFLOW, fixed_head_loss, 1e-12);
  EXPECT_NEAR(zid1 - karstel, fixed_head_loss, 1e-4);
  // Over the active cells the surface-water terms of the step equal the groundwater side.
  double swr_active = 0.0, gw_active = 0.0;
  for (int r = 1; r <= 4; ++r) {
    swr_active -= gs::SWR->REACH(r).QTERMS.QAQFLOW;
    gw_active += SSWR_GW_QAQFLOW(r);
  }
  EXPECT_NEAR(swr_active, gw_active, 1e-6 * gw_active);
  EXPECT_NEAR(gw_active, karstel, 1e-4);
  EXPECT_DOUBLE_EQ(SSWR_GW_QAQFLOW(5), 0.0);
  EXPECT_NEAR(swrpath_after(lst, "SWR LEAKAGE =", rep), karstel, 1e-4);
}

TEST(SwrPathRun, RoutingStepsFollowTheTimeDataSet) {
  // The pool's routing steps come from a TIME series read without interpolation: each row's
  // length holds until its time, so 0.1 d up to 0.5 d and 0.25 d after; its smallest value is
  // the shortest step.
  karstel_test::RunFolder run("swr_pool_inflow");
  run.put("karstel.nam", run.get("karstel.nam") + "DATA  31  steps.txt\n");
  run.put("steps.txt", "0.5 0.1\n1.0 0.25\n10.0 0.25\n");
  swrpath_edit("swr.txt", "# 1A\n3 0 0 0 0 0 0 0 0\n", "# 1A\n3 0 0 0 0 0 0 0 0 SWROPTIONS\nUSE_TABFILES\nEND\n");
  swrpath_edit("swr.txt", "# period 1", "1\n1 TIME 31 NONE\n# period 1");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  EXPECT_EQ(gs::SWR->ISWRDTMODE, -1);
  EXPECT_FLOAT_EQ(gs::SWR->RTMIN, 0.1f);
  ASSERT_EQ(gs::SWR->NUMTIME, 7);
  double total = 0.0;
  for (int j = 1; j <= 7; ++j) {
    EXPECT_NEAR(gs::SWR->SWRSTEP(j).SWRDT, j <= 5 ? 0.1 : 0.25, 1e-6) << j;
    EXPECT_GT(gs::SWR->SWRSTEP(j).ISWRDT, 0) << j;
    total += gs::SWR->SWRSTEP(j).SWRDT;
  }
  EXPECT_NEAR(total, gb::DELT, 1e-6);
  // Every step is an implicit level-pool step toward the rating equilibrium at 7.
  double s_prev = gs::SWR->RCHGRPSTG(1, 0);
  for (int j = 1; j <= 7; ++j) {
    const double dt = gs::SWR->SWRSTEP(j).SWRDT;
    const double hand = (20000.0 * s_prev + dt * 43200.0 * 7.0) / (20000.0 + dt * 43200.0);
    EXPECT_NEAR(gs::SWR->RCHGRPSTG(1, j), hand, 1e-7) << j;
    s_prev = gs::SWR->RCHGRPSTG(1, j);
  }
}

TEST(SwrPathRun, FroudeSummaryOfAChannelAtUniformFlow) {
  // At the normal depth of 1 m3/s in a 5 m rectangle every diffusive-wave connection carries
  // V = 1 / (5 d) through a face of depth d: Fr = V / sqrt(g d).
  karstel_test::RunFolder run("swr_normal_depth");
  swrpath_edit("swr.txt", "5 0 0 0 0 0 0 0 0\n", "5 0 0 0 0 0 0 0 1\n");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  const double dn = 0.3909592898668879;
  const double fr = 1.0 / (5.0 * dn) / std::sqrt(9.80665 * dn);
  const auto head = lst.find("FROUDE NUMBER SUMMARY FOR ENTIRE SIMULATION");
  ASSERT_NE(head, std::string::npos) << lst;
  const auto lines = test_support::lines_of(lst.substr(head));
  ASSERT_GE(lines.size(), 4u);
  const std::vector<double> v = test_support::values_at(lines[3], 12, 11);
  ASSERT_EQ(v.size(), 6u) << lines[3];
  EXPECT_NEAR(v[0], fr, 0.0005) << lines[3];
  EXPECT_NEAR(gs::SWR->FROUDE[0], fr, 1e-5);
  EXPECT_GE(v[1], 1.0);
  // Reach 1 gives its flow on and takes none from a reach: its contrast is the full number.
  EXPECT_NEAR(gs::SWR->FROUDE[2], fr, 1e-5);
  EXPECT_NE(lst.find("                             FROUDE NUMBER SUMMARY\n"), std::string::npos);
}

namespace {

// The channel of the coupled fixture with a Newton-correction option and, when `glk` is given,
// a bed conductance per wetted area (option 1) instead of a fixed conductance.
void swrpath_newton_channel(const std::string& option, const std::string& glk = {}) {
  swrpath_edit("swr.txt", "5 0 0 0 0 0 0 0 1\n", "5 0 0 0 0 0 0 0 1 SWROPTIONS\n" + option + "\nEND\n");
  if (!glk.empty()) swrpath_edit("swr.txt", "1 1 0 0.03 5.0 9.0 0.5", "1 1 1 0.03 5.0 9.0 " + glk);
}

struct SwrpathRunResult {
  std::vector<double> stages, heads;
  double leakage = 0.0;
};

SwrpathRunResult swrpath_channel_run(const std::string& option) {
  karstel_test::RunFolder run("swr_channel");
  if (!option.empty()) swrpath_newton_channel(option);
  SwrpathRunResult out;
  EXPECT_EQ(test_support::run_karstel_days(2), -1) << run.get("karstel.lst");
  for (int r = 1; r <= 5; ++r) out.stages.push_back(gs::SWR->REACH(r).STAGE);
  for (int j = 1; j <= 5; ++j) out.heads.push_back(gb::HNEW(j, 1, 1));
  out.leakage = swrpath_after(run.get("karstel.lst"), "SWR LEAKAGE =");
  return out;
}

}  // namespace

TEST(SwrPathRun, NewtonCorrectionOfALinearExchangeChangesNothing) {
  // Below the model top the exchange C (s - h) is linear in the head: both passes of the
  // correction hold the same parts, s C and C (the implicit one with the stage the perturbed
  // head gives, a hair apart), and since the correction changes only how the equations are
  // linearised, the corrected runs converge to the plain run's heads and stages.
  const SwrpathRunResult plain = swrpath_channel_run("");
  for (const char* option : {"USE_EXPLICIT_NEWTON_CORRECTION", "USE_IMPLICIT_NEWTON_CORRECTION"}) {
    const SwrpathRunResult corr = swrpath_channel_run(option);
    EXPECT_EQ(gs::SWR->INEWTONCORR, std::string(option).find("IMPLICIT") != std::string::npos ? 1 : -1);
    for (int r = 0; r < 5; ++r) EXPECT_NEAR(corr.stages[r], plain.stages[r], 1e-9) << option << " reach " << r + 1;
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(corr.heads[j], plain.heads[j], 1e-9) << option << " column " << j + 1;
    EXPECT_DOUBLE_EQ(corr.leakage, plain.leakage) << option;
    for (int r = 1; r <= 4; ++r) {
      const gs::TREACH& reach = gs::SWR->REACH(r);
      const gs::TQAQZKR& z = reach.QAQZKR(1, 1);
      EXPECT_DOUBLE_EQ(z.C1, 0.5) << option << " reach " << r;
      EXPECT_DOUBLE_EQ(z.C2, z.C1) << option << " reach " << r;
      EXPECT_NEAR(z.F2, reach.STAGE * 0.5, 1e-9) << option << " reach " << r;
      EXPECT_NEAR(z.F1, z.F2, 1e-9) << option << " reach " << r;
    }
  }
}

TEST(SwrPathRun, NewtonCorrectionAddsTheConductanceDerivative) {
  // With a bed conductance per wetted area (GLK 0.001 over 100 m) and the head above the model
  // top (10), the exchange interval reaches up to the head: C(h) = 0.1 (P(h) - P(9)) with the
  // rectangle's perimeter rising 2 per metre, dC/dh = 0.2. The exchange into the aquifer is
  // C(h) (s - h), whose derivative is dC/dh (s - h) - C: the correction adds dC/dh (s - h) to the
  // cell's diagonal beside the plain -C.
  karstel_test::RunFolder run("swr_channel");
  swrpath_newton_channel("USE_EXPLICIT_NEWTON_CORRECTION", "0.001");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  gs::TREACH& reach = gs::SWR->REACH(1);
  ASSERT_EQ(reach.IGCNDOP, 1);
  ASSERT_EQ(gs::SWR->NUMTIME, 1);
  const double s = gs::SWR->RCHSTG(1, 1), h = 10.5;
  // A wetted perimeter that keeps rising above the bank: 5 m of bed and 2 m per metre of stage.
  for (int i = 1; i <= reach.NGTAB; ++i) reach.GWETPER(i) = 5.0 + 2.0 * (reach.GELEV(i) - 9.0);
  for (int r = 2; r <= 5; ++r) gs::SWR->REACH(r).ISWRBND = 0;  // only reach 1 adds terms
  gb::HNEW(1, 1, 1) = h;
  reach.QAQTERMS(1).HEAD = h;
  gb::HCOEF(1, 1, 1) = 0.0;
  gb::RHSIDE(1, 1, 1) = 0.0;
  swr_coupling_terms();
  const double C = 0.1 * 2.0 * (h - 9.0);
  EXPECT_NEAR(reach.QAQTERMS(1).CONDUCT, C, 1e-9);
  // The derivative moves the diagonal and, at the current head, the right-hand side alike, so
  // the cell's balance at that head is unchanged.
  const double dC = 0.2 * (s - h);
  EXPECT_NEAR(gb::HCOEF(1, 1, 1), -C + dC, 1e-5);
  EXPECT_NEAR(gb::RHSIDE(1, 1, 1), -C * s + dC * h, 1e-4);
  EXPECT_NEAR(gb::RHSIDE(1, 1, 1) - gb::HCOEF(1, 1, 1) * h, -C * s + C * h, 1e-9);
  // The diagonal is the slope of the exchange into the aquifer with the head, as a central
  // difference of the exchange itself measures it.
  const double diagonal = gb::HCOEF(1, 1, 1);
  auto into_aquifer = [&](double head) {
    reach.QAQTERMS(1).HEAD = head;
    gs::SWR->ISWRDT = 1;
    return -swr_reach_qaq(1, s);
  };
  const double eps = 1e-4;
  EXPECT_NEAR(diagonal, (into_aquifer(h + eps) - into_aquifer(h - eps)) / (2.0 * eps), 1e-5);
  EXPECT_LT(diagonal, -C);  // the outflow grows faster than the plain term says
  // The same cell under the top: no derivative, the plain term alone.
  gb::HNEW(1, 1, 1) = 9.2;
  reach.QAQTERMS(1).HEAD = 9.2;
  gb::HCOEF(1, 1, 1) = 0.0;
  gb::RHSIDE(1, 1, 1) = 0.0;
  swr_coupling_terms();
  EXPECT_NEAR(gb::HCOEF(1, 1, 1), -0.1 * 2.0, 1e-12);
  EXPECT_NEAR(gb::RHSIDE(1, 1, 1), -0.1 * 2.0 * s, 1e-12);
}

TEST(SwrPathRun, NewtonSolverWithImplicitCorrectionBalancesTheExchange) {
  // The coupled channel solved by the Newton solver with the implicit correction: both sides of
  // the exchange agree over the active cells and every budget closes.
  karstel_test::RunFolder run("swr_channel");
  swrpath_newton_channel("USE_IMPLICIT_NEWTON_CORRECTION");
  swrpath_edit("karstel.nam", "PCG   12  pcg.txt", "ZKR   12  zkr.txt");
  run.put("zkr.txt", "1.0E-8 1.0E-4 50 0.05 1 0 0 SIMPLE\n");
  ASSERT_EQ(test_support::run_karstel_days(2), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  for (double v : test_support::percent_discrepancies(lst)) EXPECT_LE(std::abs(v), 0.01) << lst;
  double swr_side = 0.0, gw_side = 0.0;
  for (int r = 1; r <= 4; ++r) {
    swr_side -= gs::SWR->REACH(r).QTERMS.QAQFLOW;
    gw_side += SSWR_GW_QAQFLOW(r);
  }
  EXPECT_GT(gw_side, 0.1);
  EXPECT_NEAR(swr_side, gw_side, 1e-5 * gw_side);
  // The last groundwater budget books the day's rate into the aquifer (its second column).
  const auto last = lst.find("SWR LEAKAGE =", lst.rfind("VOLUMETRIC BUDGET FOR ENTIRE MODEL"));
  EXPECT_NEAR(swrpath_after(lst, "SWR LEAKAGE =", last + 1), gw_side, 1e-4);
}

TEST(SwrPathRun, PoolOutletFeedsAStreamSegment) {
  // The pool settles at 7, where its rating outlet passes the 43200 m3/d it takes in; the
  // outlet's discharge is the inflow of the stream segment it names, and the stream reach
  // passes it on less its leakage.
  karstel_test::RunFolder run("swr_sfr_handover");
  ASSERT_EQ(test_support::run_karstel_days(1), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  EXPECT_NEAR(gs::SWR->REACH(1).STAGE, 7.0, 1e-6);
  EXPECT_NEAR(gs::SWR->REACH(1).QTERMS.QBCFLOW, -43200.0, 0.01);
  namespace sn = sfr_stream_network;
  EXPECT_NEAR(sn::SEGDATA(2, 1), 43200.0f, 0.01f);
  EXPECT_NEAR(sn::REACHDATA(10, 1), 43200.0f, 0.01f);  // the reach's inflow
  EXPECT_NEAR(sn::REACHDATA(9, 1), sn::REACHDATA(10, 1) - sn::REACHDATA(11, 1), 0.01f);
  const auto sw = lst.find("VOLUMETRIC SURFACE WATER BUDGET FOR ENTIRE MODEL");
  ASSERT_NE(sw, std::string::npos);
  const auto out = lst.find("OUT:", sw);
  EXPECT_NEAR(swrpath_after(lst, "BOUNDARY FLOW  =", out), 43200.0, 0.01);
  const std::vector<double> pct = test_support::percent_discrepancies(lst);
  ASSERT_EQ(pct.size(), 4u);  // the surface-water and the groundwater budgets
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01) << lst;
}

TEST(SwrPathRun, ImplicitCorrectionPrintsOnlyItsSecondPass) {
  // Every accepted routing step is solved twice under the implicit correction, but only the
  // second pass reports its attempt on the screen: as many lines as without the correction.
  std::vector<int> lines;
  for (const char* option : {"USE_EXPLICIT_NEWTON_CORRECTION", "USE_IMPLICIT_NEWTON_CORRECTION"}) {
    karstel_test::RunFolder run("swr_channel");
    swrpath_newton_channel(std::string(option) + "\nPRINT_SWR_TO_SCREEN");
    testing::internal::CaptureStdout();
    const int status = test_support::run_karstel_days(1);
    const std::string screen = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, -1) << run.get("karstel.lst");
    int n = 0;
    for (const std::string& l : test_support::lines_of(screen))
      if (l.rfind(" +", 0) == 0) ++n;
    lines.push_back(n);
  }
  EXPECT_GT(lines[0], 0);
  EXPECT_EQ(lines[1], lines[0]);
}
