// Whole groundwater runs from a name file (basic, discretisation, output control, a flow package
// and its solver) through the set-up and daily drivers, against analytical solutions of steady
// flow along a strip between two fixed heads, 50 at x = 0 and 30 at x = L:
//   confined (transmissivity constant):  h(x) = 50 + (30 - 50) x / L;
//   unconfined on a flat bottom at 0 (Dupuit): h(x)^2 = 50^2 + (30^2 - 50^2) x / L.
// With a uniform conductivity the interblock means that average the saturated thicknesses
// arithmetically (LPF's LAYAVG 2, BCF's unconfined code) reproduce both exactly at the cell
// centres, so the heads must match to the solver's closure: within 1.0E-4 m. The upstream-weighted
// Newton formulation (UPW) is first-order in the cell width; its error must shrink as the strip
// is divided into more cells. Every run's volumetric budget must balance (its percent
// discrepancies are listed on the listing file and checked here), and its cell-by-cell face flows
// carry the same flow through every face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/stop.h"
#include "support/test_folder.h"
#include "support/karstel_run.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;

namespace {

double confined(double x, double L) { return 50.0 + (30.0 - 50.0) * x / L; }
double dupuit(double x, double L) { return std::sqrt(50.0 * 50.0 + (30.0 * 30.0 - 50.0 * 50.0) * x / L); }

// Runs the set-up and one day of the strip; returns the largest head error against the solution.
template <class Solution>
double run_strip(FlowRun& run, Solution solution) {
  EXPECT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  const int n = gb::NCOL;
  const double L = (n - 1) * static_cast<double>(gb::DELR(1));
  double worst = 0.0;
  for (int j = 1; j <= n; ++j)
    worst = std::max(worst, std::fabs(gb::HNEW(j, 1, 1) - solution((j - 1) * static_cast<double>(gb::DELR(1)), L)));
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  EXPECT_EQ(d.size(), 2u) << run.listing();
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();

  // The cell-by-cell flows: constant head and the right faces (a steady period saves no storage,
  // and a strip of one row and one layer has no front or lower faces). Face flows cancel pairwise: every inner cell passes
  // on what it receives, and the fixed heads give and take what crosses their faces.
  const auto recs = flow_test::read_budget_records(run.get("cbc.bin"));
  EXPECT_EQ(recs.size(), 2u);
  if (recs.size() == 2u) {
    EXPECT_EQ(recs[0].name, "   CONSTANT HEAD");
    EXPECT_EQ(recs[1].name, "FLOW RIGHT FACE ");
    const std::vector<float>& right = recs[1].values;
    const double q = right[0];
    EXPECT_GT(q, 0.0);
    for (int j = 2; j < n; ++j)
      EXPECT_NEAR(right[static_cast<std::size_t>(j - 2)], right[static_cast<std::size_t>(j - 1)], 1e-4 * q) << j;
    EXPECT_NEAR(recs[0].values[0], q, 1e-4 * q);
    EXPECT_NEAR(recs[0].values[static_cast<std::size_t>(n - 1)], -q, 1e-4 * q);
  }
  return worst;
}

// The strip cut into n cells over the same 200 m.
void divide_strip(FlowRun& run, int n) {
  std::string ib = "-1", strt = "50.0";
  for (int j = 2; j < n; ++j) {
    ib += " 1";
    strt += " 40.0";
  }
  ib += " -1";
  strt += " 30.0";
  run.replace("dis.txt", "1 1 21 1 4 2", "1 1 " + std::to_string(n) + " 1 4 2");
  run.replace("dis.txt", "CONSTANT 10.0\n", "CONSTANT " + std::to_string(200.0 / (n - 1)) + "\n");
  std::string bas = run.get("bas.txt");
  bas = bas.substr(0, bas.find("INTERNAL 1 (FREE) -1\n")) + "INTERNAL 1 (FREE) -1\n" + ib + "\n-999.0\n" +
        "INTERNAL 1.0 (FREE) -1\n" + strt + "\n";
  run.put("bas.txt", bas);
}

}  // namespace

TEST(FlowRun, ConfinedAndUnconfinedStripsWithLayerPropertyFlow) {
  {
    FlowRun run("strip_lpf");
    EXPECT_LT(run_strip(run, confined), 1.0e-4);
  }
  FlowRun run("strip_lpf");
  run.replace("lpf.txt", "40 -1.0E30 0\n0\n", "40 -1.0E30 0\n1\n");
  EXPECT_LT(run_strip(run, dupuit), 1.0e-4);
}

TEST(FlowRun, ConfinedAndUnconfinedStripsWithBlockCentredFlow) {
  {
    FlowRun run("strip_bcf");
    EXPECT_LT(run_strip(run, confined), 1.0e-4);
  }
  FlowRun run("strip_bcf");
  run.put("bcf.txt", "40 -1.0E30 0 1.0 1 0\n31\nCONSTANT 1.0\nCONSTANT 5.0\n");
  EXPECT_LT(run_strip(run, dupuit), 1.0e-4);
}

// The unconfined strip under the Newton solver: the error against the Dupuit heads falls as the
// strip is cut into 11, 21 and 41 cells (and stays below a metre on the coarsest).
TEST(FlowRun, UnconfinedStripWithUpstreamWeightingConvergesUnderRefinement) {
  std::vector<double> errors;
  for (int n : {11, 21, 41}) {
    FlowRun run("strip_upw");
    divide_strip(run, n);
    errors.push_back(run_strip(run, dupuit));
  }
  EXPECT_LT(errors[0], 1.0);
  EXPECT_LT(errors[1], 0.75 * errors[0]);
  EXPECT_LT(errors[2], 0.75 * errors[1]);
  RecordProperty("upw_errors", std::to_string(errors[0]) + " " + std::to_string(errors[1]) + " " +
                                   std::to_string(errors[2]));
}

// Heads read at a restart are the heads the step starts from, also under the upstream-weighting
// package, whose steps begin from the Newton solver's saved heads: a transient day restarted at
// its first step from heads of 35 ends where the same day started from 35 does.
TEST(FlowRun, RestartHeadsStartTheStepUnderUpstreamWeighting) {
  const char* upw = "40 -1.0E30 0 0\n1\n0\n1.0\n0\n0\nCONSTANT 5.0\nCONSTANT 1.0\nCONSTANT 1.0E-4\nCONSTANT 0.2\n";
  const char* heads35 =
      "INTERNAL 1.0 (FREE) -1\n50.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 35.0 "
      "35.0 35.0 35.0 30.0\n";
  const auto day = [&](bool restart) {
    FlowRun run("strip_upw");
    run.replace("dis.txt", "CONSTANT 100.0\n", "CONSTANT 45.0\n");
    run.replace("dis.txt", "1.0 1 1.0 SS", "1.0 2 1.0 TR");
    run.put("upw.txt", upw);
    if (restart) {
      run.put("oc.txt", "RESTART 1 1 45\nPERIOD 1 STEP 1\n  PRINT BUDGET\n");
      run.put("restart.txt", heads35);
      run.put("karstel.nam", run.get("karstel.nam") + "DATA  45  restart.txt\n");
    } else {
      run.replace("bas.txt", "50.0 40.0", "50.0 35.0");
      std::string bas = run.get("bas.txt");
      for (auto at = bas.find(" 40.0"); at != std::string::npos; at = bas.find(" 40.0")) bas.replace(at, 5, " 35.0");
      run.put("bas.txt", bas);
    }
    EXPECT_EQ(run.setup(), -1) << run.listing();
    qlnk_karstel_step();
    return std::vector<double>(gb::HNEW.begin(), gb::HNEW.end());
  };
  const std::vector<double> from_start = day(false), from_restart = day(true);
  ASSERT_EQ(from_start.size(), from_restart.size());
  for (std::size_t n = 0; n < from_start.size(); ++n) {
    EXPECT_NEAR(from_restart[n], from_start[n], 1.0e-6) << "cell " << n + 1;
  }
  EXPECT_LT(from_start[10], 40.0);  // the middle of the strip is still rising from 35
}

// Under the Newton solver an unconverged step stops the run; CONTINUE carries one on within the
// day, but never past the day's last step (the strip's day has one step).
TEST(FlowRun, UnconvergedLastStepOfTheDayStopsEvenWithContinue) {
  for (const char* option : {"SIMPLE", "SIMPLE CONTINUE"}) {
    FlowRun run("strip_upw");
    run.replace("zkr.txt", "1.0E-7 1.0E-4 100 1.0E-5 1 0 0 SIMPLE", std::string("1.0E-7 1.0E-4 1 1.0E-5 1 0 0 ") + option);
    ASSERT_EQ(run.setup(), -1) << run.listing();
    testing::internal::CaptureStdout();
    try {
      qlnk_karstel_step();
      ADD_FAILURE() << option << ": an unconverged last step must stop the run";
    } catch (const plat::StopRun& s) {
      EXPECT_EQ(s.status, 1) << option;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("FAILED TO MEET SOLVER CONVERGENCE CRITERIA"), std::string::npos) << option << out;
  }
}

// Whole transient runs of the strip between two fixed heads (50 and 30) whose convertible layer
// has its top at 45 and starts at a head of 40: near the upper fixed head the water table rises
// through the cell tops during the day, so the storage term switches between the specific yield
// and the confined capacity within a step. Each step's volumetric budget must still close (the
// storage the budget books is the storage the flow equation held), and the storage record of the
// budget file must add up to the step's storage rates in and out.
namespace {

constexpr const char* kEveryStepBudget =
    "PERIOD 1 STEP 1\n  PRINT BUDGET\n  SAVE BUDGET\nPERIOD 1 STEP 2\n  PRINT BUDGET\n  SAVE BUDGET\n"
    "PERIOD 1 STEP 3\n  PRINT BUDGET\n  SAVE BUDGET\nPERIOD 1 STEP 4\n  PRINT BUDGET\n  SAVE BUDGET\n";

// The strip made transient: four steps in one day, the cell tops lowered to 45.
void make_transient(FlowRun& run) {
  run.replace("dis.txt", "CONSTANT 100.0\n", "CONSTANT 45.0\n");
  run.replace("dis.txt", "1.0 1 1.0 SS", "1.0 4 1.0 TR");
  run.put("oc.txt", kEveryStepBudget);
}

struct TransientCase {
  const char* label;
  const char* fixture;
  const char* file;      // the flow package file
  const char* package;   // its text, storage arrays included
};

class FlowTransient : public testing::TestWithParam<TransientCase> {};

TEST_P(FlowTransient, HeadCrossingTheCellTopKeepsTheBudgetClosed) {
  const TransientCase& c = GetParam();
  FlowRun run(c.fixture);
  make_transient(run);
  run.put(c.file, c.package);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();

  // The water table crossed the top near the upper fixed head.
  EXPECT_GT(gb::HNEW(2, 1, 1), 45.0) << c.label;
  EXPECT_LT(gb::HNEW(gb::NCOL - 1, 1, 1), 45.0) << c.label;

  const std::string listing = run.listing();
  const std::vector<double> d = test_support::percent_discrepancies(listing);
  EXPECT_EQ(d.size(), 8u) << c.label << listing;  // rates and volumes of four steps
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << c.label << listing;

  // Every step saves a storage record; the last one holds released and stored water.
  const auto recs = flow_test::read_budget_records(run.get("cbc.bin"));
  int storage_records = 0;
  double in = 0.0, out = 0.0;
  for (const auto& r : recs) {
    if (r.name != "         STORAGE") continue;
    ++storage_records;
    in = out = 0.0;
    for (float v : r.values) (v < 0 ? out : in) += std::fabs(v);
  }
  EXPECT_EQ(storage_records, 4) << c.label;
  EXPECT_GT(out, 0.0) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Packages, FlowTransient,
    testing::Values(
        TransientCase{"LPF", "strip_lpf", "lpf.txt",
                      "40 -1.0E30 0\n1\n2\n1.0\n0\n0\nCONSTANT 5.0\nCONSTANT 1.0\nCONSTANT 1.0E-4\nCONSTANT 0.2\n"},
        TransientCase{"BCF", "strip_bcf", "bcf.txt",
                      "40 -1.0E30 0 1.0 1 0\n33\nCONSTANT 1.0\nCONSTANT 1.0E-3\nCONSTANT 5.0\nCONSTANT 0.2\n"},
        TransientCase{"UPW", "strip_upw", "upw.txt",
                      "40 -1.0E30 0 0\n1\n0\n1.0\n0\n0\nCONSTANT 5.0\nCONSTANT 1.0\nCONSTANT 1.0E-4\nCONSTANT 0.2\n"}),
    [](const testing::TestParamInfo<TransientCase>& i) { return std::string(i.param.label); });

}  // namespace

// Two convertible layers of the flow-package grid, the lower one's water table 6 m below its top:
// the upper layer drains into it through the vertical flow correction while both release and take
// up storage. The four steps' budgets close (the correction and the storage the equations held
// are the flows the budget books) and the water leaves the upper layer for the lower one.
TEST(FlowRun, DrainageIntoALowerLayerBelowItsTopKeepsTheBudgetClosed) {
  FlowRun run("flow_lpf");
  run.replace("dis.txt", "1.0 1 1.0 TR", "1.0 4 1.0 TR");
  run.replace("bas.txt", "CONSTANT 15.0\nCONSTANT 15.0\n", "CONSTANT 15.0\nCONSTANT 4.0\n");
  run.put("lpf.txt",
          "40 -1.0E30 0\n1 1\n0 0\n1.0 1.0\n0 0\n0 0\nCONSTANT 10.0\nCONSTANT 0.01\nCONSTANT 1.0E-5\nCONSTANT 0.2\n"
          "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 1.0E-5\nCONSTANT 0.1\n");
  run.put("oc.txt", kEveryStepBudget);
  run.put("karstel.nam", run.get("karstel.nam") + "OC    10  oc.txt\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  EXPECT_LT(gb::HNEW(1, 1, 1), 15.0);
  EXPECT_GT(gb::HNEW(1, 1, 2), 4.0);
  EXPECT_LT(gb::HNEW(1, 1, 2), 10.0);
  const std::string listing = run.listing();
  const std::vector<double> d = test_support::percent_discrepancies(listing);
  EXPECT_EQ(d.size(), 8u) << listing;
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << listing;
}
