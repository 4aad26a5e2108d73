// Whole groundwater runs with lakes, against values worked out by hand:
//   lak_basin: a steady lake over a confined layer draining to a fixed head 15 m away two cells.
//     The runoff R = 10 m3/d crosses, in series, the lakebed (leakance 0.001/d over 1E4 m2: 10 m2/d)
//     and the upper half of the cell below (1 m/d over 5 m: 2000 m2/d), then two cell-to-cell
//     conductances of T x DELC / DELR = 100 m2/d, so the stage is 15 + R (1/10 + 1/2000 + 2/100).
//   lak_rain: a lake of 1E4 m2 with a sealed bed and vertical walls rises each day by
//     (P - E) dt + R dt / A = (0.01 - 0.004) + 100 / 1E4 = 0.016 m.
// Every transient step closes each lake's water balance: the volume change is dt times precipitation
// minus evaporation and withdrawal plus stream, seepage and runoff terms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/lak/gwf2lak7.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/test_folder.h"
#include "support/karstel_run.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;
namespace bt = karstel_budget_table;

namespace {

int day() { return test_support::stop_status([] { qlnk_karstel_step(); }); }

// The rates in and out of the budget term with that name in the step just budgeted.
std::pair<float, float> term_rates(const std::string& name) {
  for (int n = 1; n < bt::NBUDNEXT; ++n)
    if (std::string(bt::BUDNAM(n).view()) == name) return {bt::BUDVAL(3, n), bt::BUDVAL(4, n)};
  ADD_FAILURE() << "no budget term " << name;
  return {0.0f, 0.0f};
}

// The lake's volume change over the step against the rates of its budget, and the step's percent
// discrepancy.
void expect_lake_balance(int L, const std::string& where) {
  const double dt = gb::DELT;
  const double runoff = lk::LKRUNOFF(L) >= 0.0f ? lk::LKRUNOFF(L) : -lk::LKRUNOFF(L) * lk::LKPRECIP(L) * lk::LKAREA(L);
  const double rates = lk::LKPRCPVOL(L) - lk::LKEVAPVOL(L) - lk::LKWDRVOL(L) + lk::LKSWIN(L) - lk::LKSWOUT(L) +
                       lk::LKGWIN(L) - lk::LKGWOUT(L) + runoff;
  const double dv = static_cast<double>(lk::LKVOL(L)) - lk::LKVOLOLD(L);
  EXPECT_NEAR(dv, dt * rates, 1.0e-6 * std::max(1.0, std::fabs(static_cast<double>(lk::LKVOL(L))))) << where;
  EXPECT_NEAR(lk::LKSTEPERR(L), 0.0f, 2.0e-2f) << where;  // percent, single-precision volumes
}

}  // namespace

TEST(LakeRun, SteadyLakeDrainingToAFixedHead) {
  FlowRun run("lak_basin");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(day(), -1) << run.listing();
  const double stage = 15.0 + 10.0 * (1.0 / 10.0 + 1.0 / 2000.0 + 2.0 / 100.0);
  EXPECT_NEAR(lk::STGCUR(1), stage, 1.0e-4) << run.listing();
  EXPECT_NEAR(gb::HNEW(1, 1, 1), lk::STGCUR(1), 1.0e-12);  // the lake cell carries the stage
  // The runoff enters the aquifer through the bed and leaves it at the fixed head.
  EXPECT_NEAR(term_rates("   LAKE  SEEPAGE").first, 10.0f, 1.0e-3f);
  EXPECT_EQ(term_rates("   LAKE  SEEPAGE").second, 0.0f);
  EXPECT_NEAR(term_rates("   CONSTANT HEAD").second, 10.0f, 1.0e-3f);
  EXPECT_NEAR(lk::LKGWOUT(1), 10.0f, 1.0e-3f);
  EXPECT_NEAR(lk::LKSTEPERR(1), 0.0f, 1.0e-2f);
  const std::string lst = run.listing();
  const std::vector<double> d = test_support::percent_discrepancies(lst);
  ASSERT_EQ(d.size(), 2u) << lst;
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01);
  EXPECT_TRUE(test_support::has_lines(
      lst, {"                 HYDROLOGIC BUDGET SUMMARIES FOR SIMULATED LAKES",
            "     (ALL FLUID FLUXES ARE VOLUMES ADDED TO THE LAKE DURING PRESENT TIME STEP)",
            "     ----------------------------------------------------------------------------------------",
            " LAKE    STAGE         VOLUME     VOL. CHANGE      PRECIP     EVAPORATION        RUNOFF"}))
      << lst;
  EXPECT_TRUE(test_support::has_lines(
      lst, {"            CUMULATIVE HYDROLOGIC BUDGET SUMMARIES FOR SIMULATED LAKES",
            "     (ALL FLUID FLUXES ARE SUMS OF VOLUMES ADDED TO THE LAKE SINCE INITIAL TIME)",
            "     ---------------------------------------------------------------------------",
            " LAKE       PRECIP       EVAP       RUNOFF",
            "   1     0.0000E+00  0.0000E+00  1.0000E+01"}))
      << lst;
  EXPECT_TRUE(test_support::has_lines(lst, {"     0  LAKE CELLS ARE DRY."}));
  // The seepage of the step in the budget file: into the cell under the lake.
  const auto recs = flow_test::read_budget_records(run.get("cbc.bin"));
  bool found = false;
  for (const auto& r : recs) {
    if (r.name != "   LAKE  SEEPAGE") continue;
    found = true;
    ASSERT_EQ(r.values.size(), 6u);
    EXPECT_NEAR(r.values[3], 10.0f, 1.0e-3f);
    EXPECT_EQ(r.values[0], 0.0f);
  }
  EXPECT_TRUE(found);
}

TEST(LakeRun, SealedLakeRisesByRainEvaporationAndRunoff) {
  FlowRun run("lak_rain");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int d = 1; d <= 3; ++d) {
    ASSERT_EQ(day(), -1) << run.listing();
    EXPECT_NEAR(lk::STGCUR(1), 12.0 + 0.016 * d, 1.0e-5) << d;
    expect_lake_balance(1, "day " + std::to_string(d));
    EXPECT_EQ(lk::LKGWIN(1), 0.0f);
    EXPECT_EQ(lk::LKGWOUT(1), 0.0f);
  }
  EXPECT_NEAR(lk::LKCUMERR(1), 0.0f, 1.0e-3f);
}

// A leaking lake in transient steps, with rain, evaporation, withdrawal and runoff: each step's
// volume change matches its budget, the seepage is the aquifer's lake term, and both budgets close.
TEST(LakeRun, TransientLeakyLakeClosesItsBalanceEveryStep) {
  FlowRun run("lak_basin");
  run.replace("dis.txt", "1.0 1 1.0 SS\n", "3.0 3 1.0 TR\n");
  run.replace("lpf.txt", "CONSTANT 1.0\nCONSTANT 10.0\n", "CONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 10.0\n");
  run.put("lpf.txt", run.get("lpf.txt") + "CONSTANT 1.0E-5\n");
  run.replace("lak.txt", "1.0 50 1.0E-6\n16.0 10.0 30.0\n", "1.0\n16.0\n");
  run.replace("lak.txt", "0.0 0.0 10.0 0.0\n", "0.002 0.001 10.0 1.0\n");
  run.replace("oc.txt", "  SAVE BUDGET\n", "  SAVE BUDGET\nPERIOD 1 STEP 2\n  PRINT BUDGET\nPERIOD 1 STEP 3\n  PRINT BUDGET\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int d = 1; d <= 3; ++d) {
    ASSERT_EQ(day(), -1) << run.listing();
    expect_lake_balance(1, "day " + std::to_string(d));
    EXPECT_GT(lk::LKGWOUT(1), 0.0f);
    EXPECT_NEAR(term_rates("   LAKE  SEEPAGE").first, lk::LKGWOUT(1), 1.0e-5f);
  }
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  ASSERT_EQ(d.size(), 6u);
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01);
  EXPECT_NEAR(lk::LKCUMERR(1), 0.0f, 1.0e-2f);
}

// Two sealed lakes of one system (centre lake 1, sublake 2) over a sill: levelled when the water
// stands above the sill, the sublake held at its sill when the level would fall below it, left
// alone when both stand below it. The water moved between them sums to zero.
TEST(LakeRun, ConnectedLakesAreLevelledOverTheirSill) {
  struct Case {
    const char* what;
    double s1, s2, sill, end1, end2;
  };
  const std::vector<Case> cases = {
      {"levelled", 15.0, 14.0, 12.0, 14.5, 14.5},
      {"sublake held at its sill", 13.0, 14.0, 13.8, 13.2, 13.8},
      {"both below the sill", 11.0, 11.5, 13.0, 11.0, 11.5},
  };
  for (const Case& c : cases) {
    FlowRun run("lak_rain");
    run.replace("lak.txt", "1 40\n", "2 40\n");
    run.replace("lak.txt", "12.0\n", std::to_string(c.s1) + "\n" + std::to_string(c.s2) + "\n");
    // Six columns, so that the interface list has room for the lakes' five interfaces.
    run.replace("dis.txt", "2 1 3 1 4 2\n", "2 1 6 1 4 2\n");
    run.replace("bas.txt", "1 1 -1\n", "1 1 1 1 1 -1\n");
    run.replace("lak.txt", "1 0 0\nCONSTANT 0\n", "1 0 2 0 0 0\nCONSTANT 0\n");
    run.replace("lak.txt", "0\n0.01 0.004 100.0 0.0\n",
                "1\n2 1 2\n" + std::to_string(c.sill) + "\n0 0 0 0\n0 0 0 0\n");
    ASSERT_EQ(run.setup(), -1) << run.listing();
    ASSERT_EQ(day(), -1) << c.what << "\n" << run.listing();
    EXPECT_NEAR(lk::STGCUR(1), c.end1, 1.0e-4) << c.what;
    EXPECT_NEAR(lk::STGCUR(2), c.end2, 1.0e-4) << c.what;
    EXPECT_NEAR(lk::LKINTERFLX(1) + lk::LKINTERFLX(2), 0.0f, 1.0e-2f) << c.what;
    EXPECT_NEAR(lk::LKINTERFLX(2), 1.0e4 * (c.end2 - c.s2), 1.0) << c.what;
    for (int L = 1; L <= 2; ++L) EXPECT_NEAR(lk::LKSTEPERR(L), 0.0f, 1.0e-3f) << c.what << " lake " << L;
  }
}

// One Newton iteration is too few for the closure criterion: the lake is reported, also when it
// owns the last interface of the list. In the first outer iteration the one Newton step starts
// from the stage at the start of the step, 16, which the report gives beside the new stage.
TEST(LakeRun, LakeNotConvergedIsReported) {
  FlowRun run("lak_basin");
  run.replace("lak.txt", "1.0 50 1.0E-6\n", "1.0 1 1.0E-9\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(day(), -1) << run.listing();
  const std::string lst = run.listing();
  const std::string head = " ITERATION    1  LAKE    1  NEW STAGE ";
  const std::string tail = "  DID NOT CONVERGE-- PREVIOUS INTERNAL ITERATION STAGE  ";
  const std::size_t at = lst.find(head);
  ASSERT_NE(at, std::string::npos) << lst;
  const std::string line = lst.substr(at, lst.find('\n', at) - at);
  ASSERT_EQ(line.size(), head.size() + 14 + tail.size() + 14) << line;
  EXPECT_EQ(line.substr(head.size() + 14, tail.size()), tail) << line;
  EXPECT_EQ(line.substr(line.size() - 14), "1.60000000E+01") << line;
  EXPECT_NE(line.substr(head.size(), 14), "1.60000000E+01") << line;
}

// The seepage of each interface on the listing (a negative budget unit) and in the compact list of
// the budget file, with the interface type as its auxiliary value.
TEST(LakeRun, SeepageListedAndSavedAsACompactList) {
  {
    FlowRun run("lak_basin");
    run.replace("lak.txt", "1 40\n", "1 -1\n");
    ASSERT_EQ(run.setup(), -1) << run.listing();
    ASSERT_EQ(day(), -1) << run.listing();
    EXPECT_NE(run.listing().find("    LAKE  SEEPAGE   PERIOD  1   STEP  1   NODE   1   LAYER  2   ROW   1   COL   1   RATE   "),
              std::string::npos)
        << run.listing();
    EXPECT_NE(run.listing().find(" CELL-BY-CELL SEEPAGES WILL NOT BE PRINTED OR SAVED"), std::string::npos);
  }
  FlowRun run("lak_basin");
  run.replace("oc.txt", "PERIOD 1 STEP 1\n", "COMPACT BUDGET\nPERIOD 1 STEP 1\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(day(), -1) << run.listing();
  bool found = false;
  for (const auto& r : boundary_test::read_budget_file("cbc.bin")) {
    if (r.name != "   LAKE  SEEPAGE") continue;
    found = true;
    EXPECT_EQ(r.code, 5);
    ASSERT_EQ(r.auxnames.size(), 1u);
    EXPECT_EQ(r.auxnames[0], "IFACE           ");
    ASSERT_EQ(r.cells.size(), 2u);
    EXPECT_EQ(r.cells[0], 4);  // (column 1, row 1, layer 2)
    EXPECT_EQ(r.cells[1], 2);  // (column 2, row 1, layer 1): beside the lake, inactive
    EXPECT_NEAR(r.rates[0], 10.0f, 1.0e-3f);
    EXPECT_EQ(r.rates[1], 0.0f);
    EXPECT_EQ(r.aux[0], std::vector<float>{6.0f});
    EXPECT_EQ(r.aux[1], std::vector<float>{1.0f});
  }
  EXPECT_TRUE(found);
}

// A time weight below 0.5 solves the stage explicitly from the volume balance of the step: the
// sealed lake rises as with the Newton iterations.
TEST(LakeRun, ExplicitStageFromTheVolumeBalance) {
  FlowRun run("lak_rain");
  run.replace("lak.txt", "1 40\n1.0\n", "1 40\n0.3\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_EQ(lk::THETA, 0.0f);
  for (int d = 1; d <= 3; ++d) {
    ASSERT_EQ(day(), -1) << run.listing();
    EXPECT_NEAR(lk::STGCUR(1), 12.0 + 0.016 * d, 1.0e-5) << d;
    expect_lake_balance(1, "day " + std::to_string(d));
  }
}

// A steady stage above the lake's given maximum is reported; the run goes on.
TEST(LakeRun, SteadyStageOutsideItsLimitsIsReported) {
  FlowRun run("lak_basin");
  run.replace("lak.txt", "16.0 10.0 30.0\n", "16.0 10.0 16.0\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(day(), -1) << run.listing();
  EXPECT_TRUE(test_support::has_lines(
      run.listing(), {"", " WARNING-- COMPUTED STAGE OF      16.20 IS GREATER THAN SPECIFIED MAXIMUM      16.00 FOR LAKE     1"}))
      << run.listing();
}

// The lateral conductance total of a lake counts each lateral interface once: here the cell
// beside the lake in layer 1 is active, confined and 10 m thick.
TEST(LakeRun, LateralConductanceTotalCountsEachInterfaceOnce) {
  FlowRun run("lak_basin");
  run.replace("bas.txt", "CONSTANT 0\n", "INTERNAL 1 (FREE) 0\n0 1 0\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(day(), -1) << run.listing();
  ASSERT_EQ(lk::LKIFLIST(5, 2), 1);
  EXPECT_FLOAT_EQ(lk::LKTCOND(1), 10.0f * lk::LKIFCOND(2));
}

// A sealed lake in a steady period: its balance does not change with stage, and the stage takes
// the volume that the net rate adds over the step to the volume at the starting stage.
TEST(LakeRun, SteadySealedLakeTakesTheVolumeOfItsNetRate) {
  FlowRun run("lak_basin");
  run.replace("lak.txt", "CONSTANT 0.001\nCONSTANT 0.001\n", "CONSTANT 0.0\nCONSTANT 0.0\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(day(), -1) << run.listing();
  EXPECT_NEAR(lk::STGCUR(1), 16.0 + 10.0 / 1.0e4, 1.0e-5);
}

// Under the lake the cell of layer 2 is inactive: the seepage goes to the active cell of layer 3
// and is driven by that cell's head, so the stage again stands the runoff times the resistances
// in series above the fixed head.
TEST(LakeRun, SeepageTakesTheHeadOfTheCellReceivingIt) {
  FlowRun run("lak_basin");
  run.replace("dis.txt", "2 1 3 1 4 2\n0 0\n", "3 1 3 1 4 2\n0 0 0\n");
  run.replace("dis.txt", "CONSTANT 0.0\n", "CONSTANT 0.0\nCONSTANT -10.0\n");
  run.replace("bas.txt", "CONSTANT 0\n", "CONSTANT 0\nCONSTANT 0\n");
  run.replace("bas.txt", "CONSTANT 15.0\nCONSTANT 15.0\n", "CONSTANT 15.0\nCONSTANT 15.0\nCONSTANT 15.0\n");
  run.replace("lpf.txt", "0 0\n0 0\n1.0 1.0\n0 0\n0 0\n", "0 0 0\n0 0 0\n1.0 1.0 1.0\n0 0 0\n0 0 0\n");
  run.put("lpf.txt", run.get("lpf.txt") + "CONSTANT 10.0\nCONSTANT 1.0\n");
  run.replace("lak.txt", "CONSTANT 0\nCONSTANT 0.001\n", "CONSTANT 0\nCONSTANT 0\nCONSTANT 0.001\nCONSTANT 0.001\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(day(), -1) << run.listing();
  const double stage = 15.0 + 10.0 * (1.0 / 10.0 + 1.0 / 2000.0 + 2.0 / 100.0);
  EXPECT_NEAR(lk::STGCUR(1), stage, 1.0e-4) << run.listing();
  EXPECT_NEAR(term_rates("   LAKE  SEEPAGE").first, 10.0f, 1.0e-3f);
}
