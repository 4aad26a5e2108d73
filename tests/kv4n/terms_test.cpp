// The transport clock and its cut at the flow step's end, the matrix rebuild test, the lag
// report after 5000 steps; the flow link's fluxes, limits and re-wetting; the dispersion
// coefficients and step limit; the step budget line and both discrepancies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_budget.h"
#include "kv4n/kv4n_clock.h"
#include "kv4n/kv4n_dsp.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_steps.h"
#include "kv4n/kv4n_support.h"

namespace kv = kv4n_module;

namespace {

// Five cells of 10 m (10 m wide, 100 m thick), porosity 0.25, advection, dispersion (2 m,
// diffusion 0.1 m2/d), sink/source mixing and the solver; the first cell at a fixed
// concentration.
void set_up_strip(const test_support::TestFolder& run, std::vector<int> status = {-1, 1, 1, 1, 1}) {
  kv4n_test::Strip strip;
  strip.delr.assign(5, 10.0f);
  kv4n_test::write_strip(run, strip);
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("T T T F T F F F F F", status, {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}, 0.25f);
  t.dsp = "dispersivity\n0 2.0\nhorizontal\n0 0.1\nvertical\n0 0.1\ndiffusion\n0 0.1\n";
  kv4n_test::write_transport(run, t);
  ASSERT_EQ(kv4n_test::set_up(), -1) << run.get("qlnk_out_zt");
}

// Flow terms as the link writers hand them over: a confined layer's marker and 500 m3/d along
// the strip.
void hand_over_flows() {
  auto& f = kv::kv4n_flow;
  f.THKSAT.fill(-111.0f);
  f.QXX.fill(0.0f);
  for (int j = 1; j <= 4; ++j) f.QXX(j, 1, 1) = 500.0f;
}

}  // namespace

TEST(TransportClock, StepsAreCutAtTheFlowStepsEndAndRebuildWhenTheirLengthChanges) {
  test_support::TestFolder run({}, true);
  set_up_strip(run);
  auto& clk = kv::kv4n_clock;
  clk.DTADVLIM = 0.4f;  // Courant number 1, retardation 1
  clk.FLEND = 1.0f;
  clk.DTSTEP = 1.0f;
  struct Step {
    float dt, trend;
    bool newlhs;
  };
  const Step expect[] = {{0.4f, 0.4f, true}, {0.4f, 0.8f, false}, {0.2f, 1.0f, true}};
  for (int s = 0; s < 3; ++s) {
    clk.ITRSTEP = s + 1;
    KV4N_STEP_ADVANCE();
    EXPECT_FLOAT_EQ(clk.DTSTEP, expect[s].dt) << s + 1;
    EXPECT_FLOAT_EQ(clk.TREND, expect[s].trend) << s + 1;
    EXPECT_EQ(clk.NEWLHS, expect[s].newlhs) << s + 1;
  }
}

// A flow step shorter than one time unit still carries the transport over its real length; a
// flow step that 5000 transport steps cannot cover is reported, and the next one starts where
// the transport clock stopped.
TEST(TransportClock, ShortFlowStepAndTheStepLimit) {
  test_support::TestFolder run({}, true);
  set_up_strip(run);
  auto& c = kv::kv4n_control;
  auto& clk = kv::kv4n_clock;
  c.DELT = 0.25f;
  KV4N_TRANSPORT_STEP();
  EXPECT_FLOAT_EQ(clk.FLEND, 0.25f);
  EXPECT_FLOAT_EQ(clk.TREND, 0.25f);
  // Limit 1e-4: 5000 steps reach 0.5 of the next flow step of length 1.
  c.DELT = 1.0f;
  auto& f = kv::kv4n_flow;
  f.THKSAT.fill(100.0f);
  f.QXX.fill(0.0f);
  f.QXX(2, 1, 1) = 5.0e7f;  // so that the flow link gives a limit of 2500 / 2.5e7 = 1e-4
  KV4N_FLOW_LINK();
  EXPECT_FLOAT_EQ(clk.DTADVLIM, 1.0e-4f);
  testing::internal::CaptureStdout();
  KV4N_TRANSPORT_STEP();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(clk.ITRSTEP, 5001);
  EXPECT_LT(clk.TREND, clk.FLEND);
  EXPECT_NEAR(clk.TREND, 0.75f, 1e-3);
  const std::string out = run.get("qlnk_out_zt");
  EXPECT_NE(out.find(" WARNING:  5000 TRANSPORT STEPS DID NOT REACH THE END OF FLOW TIME STEP"), std::string::npos);
}

TEST(FlowLink, FluxesLimitsAndThinCells) {
  test_support::TestFolder run({}, true);
  set_up_strip(run);
  hand_over_flows();
  auto& ss = kv::kv4n_ssm;
  auto& f = kv::kv4n_flow;
  f.NWEL = 1;
  ss.WELLST(1, 1) = 1.0f;
  ss.WELLST(2, 1) = 1.0f;
  ss.WELLST(3, 1) = 3.0f;
  ss.WELLST(4, 1) = 1000.0f;
  KV4N_FLOW_LINK();
  const auto& a = kv::kv4n_arrays;
  // The confined marker stands for the cell thickness; fluxes per unit face area.
  EXPECT_EQ(a.THKCUR(3, 1, 1), 100.0f);
  EXPECT_FLOAT_EQ(f.QXX(2, 1, 1), 0.5f);
  EXPECT_EQ(f.QXX(5, 1, 1), 0.0f);
  // Pore volume 2500 m3 over 500 m3/d; the outlet cell sees half the flow.
  const auto& clk = kv::kv4n_clock;
  EXPECT_FLOAT_EQ(clk.DTADVLIM, 5.0f);
  EXPECT_FLOAT_EQ(clk.DTADVLIM2, 5.0f);
  // The well injects 1000 m3/d into 10000 m3: 0.1 per day, limit 0.25 / 0.1.
  EXPECT_FLOAT_EQ(ss.WELLST(4, 1), 0.1f);
  EXPECT_FLOAT_EQ(clk.DTSSMLIM, 2.5f);
  // A cell of no thickness is reported and made inactive.
  hand_over_flows();
  f.THKSAT(4, 1, 1) = 0.0f;
  kv::kv4n_arrays.TLAYTYP(1) = 1;
  KV4N_FLOW_LINK();
  EXPECT_EQ(a.ICSTAT(4, 1), 0);
  EXPECT_TRUE(test_support::has_lines(run.get("qlnk_out_zt"),
                                      {"", " SATURATED THICKNESS =   0.0000    AT CELL (K,I,J):    1    1    4",
                                       " BELOW SPECIFIED MINIMUM =   0.0000    CELL RESET AS INACTIVE"}))
      << run.get("qlnk_out_zt");
}

// A dry cell that wets again takes the inverse-squared-distance mean of its active neighbours.
TEST(FlowLink, RewettedCellTakesItsNeighboursMean) {
  test_support::TestFolder run({}, true);
  set_up_strip(run);
  auto& a = kv::kv4n_arrays;
  hand_over_flows();
  kv::kv4n_flow.THKSAT(3, 1, 1) = 1.0e30f;  // dry
  KV4N_FLOW_LINK();
  ASSERT_EQ(a.ICSTAT(3, 1), 0);
  a.CONC(2, 1) = 10.0f;
  a.CONC(4, 1) = 20.0f;
  a.CONC(3, 1) = 0.0f;
  hand_over_flows();
  KV4N_FLOW_LINK();
  EXPECT_EQ(a.ICSTAT(3, 1), 1);
  EXPECT_FLOAT_EQ(a.CONC(3, 1), 15.0f);
}

// Along a flux of 0.5 m/d: theta D = 0.25 x 0.1 + 2 x 0.5 = 1.025 m2/d, times the face area
// (100 x 10) over the 10 m between centres; the explicit limit 0.5 / (1.025 / 100) x 0.25.
TEST(Dispersion, CoefficientsAndStepLimit) {
  test_support::TestFolder run({}, true);
  set_up_strip(run);
  hand_over_flows();
  KV4N_FLOW_LINK();
  KV4N_DSP_COEFFICIENTS();
  const auto& d = kv::kv4n_dsp;
  EXPECT_FLOAT_EQ(d.DXX(2, 1, 1), 102.5f);
  EXPECT_FLOAT_EQ(d.DXX(4, 1, 1), 102.5f);
  EXPECT_NEAR(d.DTDSPLIM, 0.5 / 0.01025 * 0.25, 1e-4);
  EXPECT_TRUE(test_support::has_exact_lines(
      run.get("qlnk_out_zt"), {"", " MAXIMUM STEPSIZE WHICH MEETS STABILITY CRITERION OF THE DISPERSION TERM",
                               " =  12.20    (WHEN MIN. R.F.=1)  AT K=   1, I=   1, J=   1"}))
      << run.get("qlnk_out_zt");
  // Without flow only diffusion is left: 0.025 x 100.
  kv::kv4n_flow.QXX.fill(0.0f);
  KV4N_DSP_COEFFICIENTS();
  EXPECT_FLOAT_EQ(d.DXX(2, 1, 1), 2.5f);
}

// A cell that gains 2500 g (in through wells) and one that loses 1250 g (out through drains):
// balanced, both discrepancies are 0; 100 g more booked in gives -100 / 3550 in both.
TEST(StepBudget, LineAndDiscrepancies) {
  struct Case {
    float wells_in;
    const char* line;
  };
  const Case cases[] = {
      {2500.0f, "            1.0     1000.0         1000.0         2250.0         1250.0         1250.0    "
                "     2500.0         1250.0         1250.0             0.0000         0.0000"},
      {2600.0f, "            1.0     1000.0         1000.0         2250.0         1250.0         1250.0    "
                "     2600.0         1250.0         1350.0            -2.8169        -2.8169"},
  };
  for (const Case& c : cases) {
    test_support::TestFolder run({}, true);
    set_up_strip(run, {1, 1, 1, 1, 1});
    auto& a = kv::kv4n_arrays;
    auto& b = kv::kv4n_budget;
    auto& clk = kv::kv4n_clock;
    a.THKCUR.fill(100.0f);
    for (int n = 1; n <= 5; ++n) a.CSTART(n, 1) = a.CONC(n, 1) = 1.0f;
    a.CONC(2, 1) = 2.0f;
    a.CONC(3, 1) = 0.5f;
    for (int t = 1; t <= 6; ++t) b.MASSTOT(t, 1) = t == 1 || t == 4 ? 1000.0f : 0.0f;
    b.MASSIO.fill(0.0f);
    b.MASSIO(2, 1, 1) = c.wells_in;
    b.MASSIO(3, 2, 1) = -1250.0f;
    clk.ISPEC = 1;
    clk.DTSTEP = 1.0f;
    clk.TREND = 1.0f;
    KV4N_STEP_BUDGET();
    EXPECT_FLOAT_EQ(b.MASSIO(19, 1, 1), 2500.0f);
    EXPECT_FLOAT_EQ(b.MASSIO(19, 2, 1), -1250.0f);
    EXPECT_EQ(run.get("fort.8451"), std::string(c.line) + "\n");
  }
}

// Recharge of 100 m3/d at 10 g/m3 into the third cell over a day: 1000 g booked as recharge,
// held in the cell, the budget closed.
TEST(SinkSource, RechargeMassIsBooked) {
  test_support::TestFolder run({}, true);
  set_up_strip(run, {1, 1, 1, 1, 1});
  auto& ss = kv::kv4n_ssm;
  auto& f = kv::kv4n_flow;
  f.THKSAT.fill(100.0f);
  f.QXX.fill(0.0f);
  ss.RCHLAY(3, 1) = 1;
  ss.RCHFLX(3, 1) = 100.0f;
  ss.RCHCONC(3, 1, 1) = 10.0f;
  kv::kv4n_control.DELT = 1.0f;
  KV4N_FLOW_LINK();
  KV4N_TRANSPORT_STEP();
  const auto& b = kv::kv4n_budget;
  EXPECT_NEAR(b.MASSCUM(7, 1, 1), 1000.0f, 0.01f);
  EXPECT_NEAR(b.MASSCUM(19, 1, 1) + b.MASSCUM(19, 2, 1), 1000.0f, 0.05f);
  EXPECT_LT(std::fabs(b.DISCUM(1)), 1e-4);
}
