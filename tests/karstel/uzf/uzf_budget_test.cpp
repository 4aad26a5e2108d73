// Unsaturated-zone package over time steps: the formulation's recharge term and the column water
// balance of the budget phase for a column with a deep water table under constant infiltration,
// on the flow-package test grid (top 20, heads 15, specific yield 0.2).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "platform/format.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

constexpr int UZF_UNIT = 45;

struct Column {
  flow_test::FlowRun run{"flow_lpf"};
  // One active column at row 2, column 2 (cell 50 x 80); THTS 0.35, THTR 0.15 from the specific
  // yield, a dry start (THTI at THTR), Ks 0.5, epsilon 3.5, relief 0.5; infiltration q.
  // With et, evapotranspiration of 0.01 down to 3 m below the smoothing elevation, extinction
  // water content 0.16.
  explicit Column(double q, bool et = false) {
    const std::string extent = "INTERNAL 1 (FREE) -1\n0 0 0 0\n0 1 0 0\n0 0 0 0\n";
    const std::string text = "# one column\n1 1 0 " + std::string(et ? "1" : "0") + " 0 0 15 20 0 0.5\n" + extent +
                             "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.15\n0\nCONSTANT " +
                             std::to_string(q) + "\n" +
                             (et ? "0\nCONSTANT 0.01\n0\nCONSTANT 3.0\n0\nCONSTANT 0.16\n" : "");
    run.put("uzf.txt", text);
    run.replace("karstel.nam", "LPF   11  lpf.txt\n", "LPF   11  lpf.txt\nDATA  45  uzf.txt\n");
    if (run.setup() != -1) throw std::runtime_error("the basic set-up stopped");
    int unit = UZF_UNIT;
    GWF2UZF1AR(unit, 0, 11, 0, 0, 1);
    flow_test::start_first_step();
    GWF2UZF1RP(UZF_UNIT, 1, 0, 1);
  }
  // One converged step of length dt: the formulation's right-hand side at the column, then the
  // budget phase.
  double step(double dt) {
    gb::DELT = static_cast<float>(dt);
    gb::RHSIDE(2, 2, 1) = 0.0;
    gb::HCOEF(2, 2, 1) = 0.0;
    GWF2UZF1FM(1, 1, 1, 0, 0, 0, 0, 1);
    const double rhs = gb::RHSIDE(2, 2, 1);
    GWF2UZF1BD(1, 1, 0, 0, 1);
    return rhs;
  }
};

// Nothing reaches the water table until the front has crossed the 4.75 m of unsaturated zone at
// q / (theta(q) - THTR); the arrival step gets q (step end - arrival) A, later steps q A.
TEST(UzfColumnBalance, RechargeStartsWhenTheFrontArrives) {
  const double q = 0.05, A = 50.0 * 80.0, depth = 20.0 - 0.25 - 15.0;
  Column col(q);
  const double thtr = uz::THTR(2, 2);
  const double theta = thtr + (0.35 - thtr) * std::pow(q / 0.5, 1.0 / 3.5);
  const double arrival = depth / (q / (theta - thtr));
  const double dt = 1.0;
  double t = 0.0;
  for (int s = 1; s <= static_cast<int>(arrival) + 4; ++s) {
    const double rhs = col.step(dt);
    const double end = t + dt;
    double expected = 0.0;
    if (end > arrival) expected = t >= arrival ? q * A : q * (end - arrival) * A;
    EXPECT_NEAR(uz::UZTOTRECH, expected, 1e-3 * q * A) << "step " << s;
    EXPECT_NEAR(-rhs, expected, 1e-3 * q * A) << "formulated, step " << s;
    // Infiltration = storage change + recharge, for the column and the package.
    EXPECT_NEAR(uz::UZCELLSUM(2, 2, 1), uz::UZCELLSUM(2, 2, 2) + uz::UZCELLSUM(2, 2, 3), 1e-6 * end * q * A);
    EXPECT_NEAR(uz::UZVOLCUM(1), uz::UZVOLCUM(3) + uz::UZVOLCUM(4), 1e-6 * end * q * A);
    t = end;
  }
  EXPECT_NEAR(uz::UZCELLSUM(2, 2, 1), q * A * t, 1e-3);
  // The last step's terms in the grid's volumetric budget.
  namespace bt = karstel_budget_table;
  const int last = bt::NBUDNEXT - 1;
  ASSERT_GE(last, 3);
  EXPECT_EQ(bt::BUDNAM(last - 2).view(), "    UZF RECHARGE");
  EXPECT_FLOAT_EQ(bt::BUDVAL(3, last - 2), uz::UZTOTRECH);
  EXPECT_EQ(bt::BUDNAM(last - 1).view(), "           GW ET");
  EXPECT_EQ(bt::BUDNAM(last).view(), " SURFACE LEAKAGE");
  EXPECT_FLOAT_EQ(bt::BUDVAL(4, last), 0.0f);
}

// With evapotranspiration from the waves and the water table: in every step the column's
// change of water above THTR, its recharge and its unsaturated-zone ET add up to the
// infiltration, and so do the package's cumulative volumes.
TEST(UzfColumnBalance, EvapotranspirationClosesTheColumnBalance) {
  const double A = 50.0 * 80.0;
  for (double q : {0.0, 0.02, 0.2}) {
    Column col(q, true);
    for (int s = 1; s <= 12; ++s) {
      col.step(s % 4 == 0 ? 3.0 : 1.0);
      const double in = uz::UZSURFFLUXOLD(2, 2) * A * gb::DELT;
      EXPECT_NEAR(uz::UZSTORCHG(2, 2) + uz::UZRECHVOL(2, 2) + uz::UZETCOL(2, 2), in, 1e-4 * (1.0 + in))
          << q << " step " << s;
      EXPECT_GE(uz::UZETCOL(2, 2), 0.0f);
      // Each layer's share of the unsaturated-zone ET adds up to the column's.
      EXPECT_NEAR((uz::UZETLAY(2, 2, 1) + uz::UZETLAY(2, 2, 2)) * A, uz::UZETCOL(2, 2), 1e-3) << q << " " << s;
    }
    if (q > 0.0) {
      EXPECT_GT(uz::UZVOLCUM(2), 0.0);
    }
    EXPECT_NEAR(uz::UZVOLCUM(1), uz::UZVOLCUM(2) + uz::UZVOLCUM(3) + uz::UZVOLCUM(4), 1e-3 * (1.0 + uz::UZVOLCUM(1)));
    // The water table lies 4.75 m down, below the 3 m of roots: no groundwater ET.
    EXPECT_EQ(uz::GWETCOL(2, 2), 0.0f);
  }
}

// The package's budget table: its numbers in 17 columns, in exponent form at or above
// 9.99999E11 (9.99999E10 for IN - OUT) or below 0.1, else fixed; the discrepancies.
TEST(UzfColumnBalance, BudgetTableNumbers) {
  Column col(0.0);
  uz::UZVOLCUM(1) = 2.0e11;
  uz::UZVOLCUM(2) = 0.05;
  uz::UZVOLCUM(3) = 1.0e12;
  uz::UZVOLCUM(4) = -1.0e12;
  gb::IBUDPRT = 1;
  col.step(1.0);
  plat::close_all_units();
  const std::string listing = col.run.listing();
  EXPECT_TRUE(test_support::has_lines(
      listing, {"UNSATURATED ZONE PACKAGE VOLUMETRIC BUDGET FOR  TIME STEP    1 STRESS PERIOD    1",
                "  " + std::string(78, '-'), "", "", " ",
                "     CUMULATIVE VOLUMES      L**3       RATES FOR THIS TIME STEP      L**3/T",
                "     ------------------                 ------------------------", "",
                "           IN:                                      IN:",
                "           ---                                      ---",
                "        INFILTRATION =200000000000.0000          INFILTRATION =           0.0000"}));
  // The cumulative column of the other terms (the dry column's rates are next to nothing).
  for (const char* cumulative : {"\n              UZF ET =       5.0000E-02      ",
                                 "\n        UZF RECHARGE =       1.0000E+12      ",
                                 "\n            IN - OUT =      -8.0000E+11              IN - OUT =",
                                 "\n      STORAGE CHANGE =      -1.0000E+12      "})
    EXPECT_NE(listing.find(cumulative), std::string::npos) << cumulative;
  // Cumulative: in 2E11 + 1E12 (storage released), out 1E12 + 0.05.
  const double in = 1.2e12, out = 1.0e12 + 0.05;
  const float pct = static_cast<float>(100.0 * (in - out) / ((in + out) / 2.0));
  EXPECT_NE(listing.find(plat::sfmt("(1X,'PERCENT DISCREPANCY =',F15.2,5X,'PERCENT DISCREPANCY =',F15.2)", pct, 0.0f)),
            std::string::npos);
}

// A water table above land surface rejects the infiltration and leaks to land surface.
TEST(UzfColumnBalance, HighWaterTableRejectsAndLeaks) {
  const double q = 0.05, A = 50.0 * 80.0;
  Column col(q);
  flow_test::set_layer_heads(1, 20.0);  // 0.25 above the smoothing elevation, land surface 20
  col.step(1.0);
  const double d = 20.0 - 19.75;
  const double qact = std::min(q, std::max(0.0, q / 0.5 * (0.5 - d)));
  EXPECT_NEAR(uz::UZREJECTINF(2, 2), (q - qact) * A, 1e-3);
  const double cmax = 0.5 * A / (0.5 * 10.0);
  EXPECT_NEAR(uz::UZSURFLEAK(2, 2), d * std::min(cmax, cmax / 0.5 * d), 1e-2);
  EXPECT_NEAR(uz::UZTOTLEAK, uz::UZSURFLEAK(2, 2), 1e-6);
}

}  // namespace
