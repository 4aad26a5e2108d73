// Whole groundwater runs with the hydrogeologic-unit flow package from a name file, through the
// set-up and daily drivers with the conjugate-gradient solver:
//   - two units that coincide with the two layers give the heads of the layer-property package
//     on the same properties (within the solver's closure), and both budgets balance;
//   - steady confined flow along a strip between fixed heads 50 and 30 through one unit from 20
//     down to 0 whose conductivity K0 decays with depth d below the ground surface at 20 as
//     K0 10**(-l d): the transmissivity is K0 (1 - 10**(-20 l)) / (l ln 10), so the flow is
//     T W (50 - 30) / L, with W the strip's width and L the distance between the fixed heads;
//   - a transient convertible strip whose water table falls through the boundary between two
//     units of different specific yield balances its budget.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/karstel_run.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;

namespace {

std::vector<double> run_day(FlowRun& run) {
  EXPECT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  std::vector<double> h;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) h.push_back(gb::HNEW(j, i, k));
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  EXPECT_FALSE(d.empty()) << run.listing();
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
  return h;
}

// Net rate of the constant-head cells in the step's budget file (into the aquifer).
double constant_head_inflow(FlowRun& run) {
  double q = 0.0;
  for (const auto& rec : flow_test::read_budget_records(run.get("cbc.bin")))
    if (rec.name == "   CONSTANT HEAD")
      for (float v : rec.values)
        if (v > 0) q += v;
  return q;
}

}  // namespace

TEST(HufRun, UnitsCoincidingWithLayersGiveTheLayerPropertyHeads) {
  std::vector<double> huf, lpf;
  {
    FlowRun run("huf_block");
    huf = run_day(run);
    EXPECT_NE(run.listing().find("HUF2 -- HYDROGEOLOGIC-UNIT FLOW PACKAGE"), std::string::npos);
  }
  {
    FlowRun run("huf_block");
    run.replace("karstel.nam", "HUF2  11  huf.txt", "LPF   11  lpf.txt");
    lpf = run_day(run);
  }
  ASSERT_EQ(huf.size(), lpf.size());
  double spread = 0.0;
  for (std::size_t n = 0; n < huf.size(); ++n) {
    EXPECT_NEAR(huf[n], lpf[n], 1.0e-5) << n;
    spread = std::max(spread, std::fabs(huf[n] - 40.0));
  }
  EXPECT_GT(spread, 1.0);  // the heads did move from their start
}

TEST(HufRun, DepthDecayStripCarriesTheDecayedTransmissivity) {
  const std::string strip_huf =
      "# one unit from 20 down to 0, HK 10\n40 -1.0E30 1 1 0 0\n0\n0\nONLY\nCONSTANT 20.0\nCONSTANT 20.0\n"
      "ALL 1.0 0.0\nHK1 HK 10.0 1\nONLY NONE ALL\n";
  auto strip = [&](FlowRun& run, bool kdep) {
    run.put("dis.txt", "# strip of 11 cells of 10 m, 5 m wide, one layer from 20 to 0\n1 1 11 1 4 2\n0\n"
                       "CONSTANT 10.0\nCONSTANT 5.0\nCONSTANT 20.0\nCONSTANT 0.0\n1.0 1 1.0 SS\n");
    run.put("bas.txt", "# fixed heads at the ends\nFREE\nINTERNAL 1 (FREE) -1\n-1 1 1 1 1 1 1 1 1 1 -1\n-999.0\n"
                       "INTERNAL 1.0 (FREE) -1\n50 40 40 40 40 40 40 40 40 40 30\n");
    run.put("huf.txt", strip_huf);
    if (kdep) {
      run.put("kdep.txt", "# decay 0.1 per metre below the top of layer 1\n1 0\nKD1 KDEP 0.1 1\nONLY NONE ALL\n");
      run.replace("karstel.nam", "HUF2  11  huf.txt\n", "HUF2  11  huf.txt\nKDEP  13  kdep.txt\n");
    }
  };
  const double W = 5.0, L = 100.0, dh = 20.0;
  {
    FlowRun run("huf_block");
    strip(run, false);
    run_day(run);
    EXPECT_NEAR(constant_head_inflow(run), 10.0 * 20.0 * W * dh / L, 1.0e-3);
  }
  FlowRun run("huf_block");
  strip(run, true);
  const std::vector<double> h = run_day(run);
  const double T = 10.0 * (1.0 - std::pow(10.0, -2.0)) / (0.1 * std::log(10.0));
  EXPECT_NEAR(constant_head_inflow(run), T * W * dh / L, 1.0e-4 * T * W * dh / L);
  for (int j = 1; j <= 11; ++j) EXPECT_NEAR(h[static_cast<std::size_t>(j - 1)], 50.0 - 2.0 * (j - 1), 1.0e-4);
  EXPECT_NE(run.listing().find("KDEP1 -- HYDRAULIC CONDUCTIVITY DEPTH-DECAY"), std::string::npos);
}

// A convertible strip drains toward a fixed head at 4 over four days of one-day steps: its water
// table falls from 15 through the boundary at 12 between an upper unit (SY 0.1) and a lower one
// (SY 0.3); every step's budget balances.
TEST(HufRun, TransientConvertibleStripBalancesThroughUnitBoundaries) {
  FlowRun run("huf_block");
  run.put("dis.txt", "# strip of 8 cells, one convertible layer from 20 to 0, transient\n1 1 8 1 4 2\n0\n"
                     "CONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 20.0\nCONSTANT 0.0\n4.0 4 1.0 TR\n");
  run.put("bas.txt", "# fixed head at the east end\nFREE\nINTERNAL 1 (FREE) -1\n1 1 1 1 1 1 1 -1\n-999.0\n"
                     "INTERNAL 1.0 (FREE) -1\n15 15 15 15 15 15 15 4\n");
  run.put("oc.txt", "# budgets of every step\nPERIOD 1 STEP 1\n  PRINT BUDGET\nPERIOD 1 STEP 2\n  PRINT BUDGET\n"
                    "PERIOD 1 STEP 3\n  PRINT BUDGET\nPERIOD 1 STEP 4\n  PRINT BUDGET\n");
  run.put("huf.txt", "# two units cut at 12\n40 -1.0E30 2 5 0 0\n1\n0\nUPPER\nCONSTANT 20.0\nCONSTANT 8.0\n"
                     "LOWER\nCONSTANT 12.0\nCONSTANT 12.0\nALL 1.0 0.0\nHK HK 20.0 2\nUPPER NONE ALL\nLOWER NONE ALL\n"
                     "SS SS 1.0E-5 2\nUPPER NONE ALL\nLOWER NONE ALL\nSYU SY 0.1 1\nUPPER NONE ALL\n"
                     "SYL SY 0.3 1\nLOWER NONE ALL\nVK VK 1.0 2\nUPPER NONE ALL\nLOWER NONE ALL\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int day = 1; day <= 4; ++day) qlnk_karstel_step();
  EXPECT_LT(gb::HNEW(1, 1, 1), 12.0);
  EXPECT_GT(gb::HNEW(1, 1, 1), 4.0);
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  EXPECT_EQ(d.size(), 8u) << run.listing();
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
}

// Two layers (20-10-0) with fixed heads 50 and 30 at both ends of both layers, and two units that
// cross the layer boundary: U1 from 20 down to 14 (HK 4) and U2 from 14 down to 0 (HK 1). The
// heads are linear in both layers and the flow is (T1 + T2) W (50 - 30) / L, with T1 = 4 x 6 +
// 1 x 4 and T2 = 1 x 10; with a decay of 0.05 per metre below the top each piece's HK x
// thickness takes the mean of 10**(-0.05 d) over the piece.
TEST(HufRun, UnitsCrossingTheLayersWithAndWithoutDepthDecay) {
  auto mean = [](double d1, double d2) {
    return (std::pow(10.0, -0.05 * d2) - std::pow(10.0, -0.05 * d1)) / (-0.05 * std::log(10.0) * (d2 - d1));
  };
  for (bool kdep : {false, true}) {
    FlowRun run("huf_block");
    run.put("dis.txt", "# two layers of a strip of 11 cells of 10 m, 5 m wide\n2 1 11 1 4 2\n0 0\n"
                       "CONSTANT 10.0\nCONSTANT 5.0\nCONSTANT 20.0\nCONSTANT 10.0\nCONSTANT 0.0\n1.0 1 1.0 SS\n");
    const std::string ib = "INTERNAL 1 (FREE) -1\n-1 1 1 1 1 1 1 1 1 1 -1\n";
    const std::string strt = "INTERNAL 1.0 (FREE) -1\n50 40 40 40 40 40 40 40 40 40 30\n";
    run.put("bas.txt", "# fixed heads at the ends of both layers\nFREE\n" + ib + ib + "-999.0\n" + strt + strt);
    run.put("huf.txt", "# two units across the layers\n40 -1.0E30 2 4 0 0\n0 0\n0 0\nU1\nCONSTANT 20.0\n"
                       "CONSTANT 6.0\nU2\nCONSTANT 14.0\nCONSTANT 14.0\nALL 1.0 0.0\nHK1 HK 4.0 1\nU1 NONE ALL\n"
                       "HK2 HK 1.0 1\nU2 NONE ALL\nVK1 VK 0.4 1\nU1 NONE ALL\nVK2 VK 0.1 1\nU2 NONE ALL\n");
    if (kdep) {
      run.put("kdep.txt", "# decay below the top of layer 1\n2 0\nKD1 KDEP 0.05 1\nU1 NONE ALL\n"
                          "KD2 KDEP 0.05 1\nU2 NONE ALL\n");
      run.replace("karstel.nam", "HUF2  11  huf.txt\n", "HUF2  11  huf.txt\nKDEP  13  kdep.txt\n");
    }
    const std::vector<double> h = run_day(run);
    for (int k = 0; k < 2; ++k)
      for (int j = 1; j <= 11; ++j)
        EXPECT_NEAR(h[static_cast<std::size_t>(k * 11 + j - 1)], 50.0 - 2.0 * (j - 1), 1.0e-4) << kdep << k << j;
    const double f = [&](double d1, double d2) { return kdep ? mean(d1, d2) : 1.0; }(0, 6);
    const double t1 = 4.0 * 6.0 * f + 1.0 * 4.0 * (kdep ? mean(6, 10) : 1.0);
    const double t2 = 1.0 * 10.0 * (kdep ? mean(10, 20) : 1.0);
    const double q = (t1 + t2) * 5.0 * 20.0 / 100.0;
    EXPECT_NEAR(constant_head_inflow(run), q, 1.0e-4 * q) << kdep;
  }
}
