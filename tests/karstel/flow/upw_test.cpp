// Upstream-weighting flow: the reader's listing and flag transforms, storage capacities per unit
// area, conductances per unit of saturated thickness, cell elimination and the thickness check,
// the smoothed saturated fraction and its derivative, the saturation update, the storage terms
// with their Newton derivative, and budgets with upstream-weighted horizontal flows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
using flow_test::setup_upw;
using test_support::has_exact_lines;
using test_support::has_lines;
namespace gb = karstel_grid_block;
namespace bt = karstel_budget_table;
namespace up = upw_property_block;
namespace zb = zkr_solver_block;

// The fixture: layer 1 convertible (HK 10, SS 1.0E-5, SY 0.2) from 20 to 10, layer 2 confined
// (HK 5) from 10 to 0; DELR 100, 50, 50, 100; DELC 100, 80, 100.
TEST(UpwReader, ListingCapacitiesAndConductances) {
  FlowRun run("flow_upw");
  ASSERT_EQ(setup_upw(run), -1) << run.listing();
  EXPECT_TRUE(has_exact_lines(
      run.listing(),
      {" ", " UPW1 -- UPSTREAM WEIGHTING FLOW PACKAGE, VERSION 1.0.6, 12/05/2012", "         INPUT READ FROM UNIT   11",
       "", " # upstream weighting: upper layer convertible, lower confined",
       " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT   40", " No named parameters", " ", "   LAYER FLAGS:",
       " LAYER       LAYTYP          LAYAVG    CHANI           LAYVKA           LAYWET", " " + std::string(75, '-'),
       "    1             1             0     1.000E+00             0             0",
       "    2             0             0     1.000E+00             0             0", " ",
       "   INTERPRETATION OF LAYER FLAGS:", "                        INTERBLOCK     HORIZONTAL    DATA IN",
       "         LAYER TYPE   TRANSMISSIVITY   ANISOTROPY   ARRAY VKA   WETTABILITY",
       " LAYER   (LAYTYP)        (LAYAVG)      (CHANI)     (LAYVKA)       (LAYWET)", " " + std::string(75, '-'),
       "    1   CONVERTIBLE      HARMONIC     1.000E+00    VERTICAL K  NON-WETTABLE",
       "    2      CONFINED      HARMONIC     1.000E+00    VERTICAL K  NON-WETTABLE"}))
      << run.listing();
  EXPECT_EQ(up::DRY_HEAD_SWITCH, 1);
  EXPECT_EQ(gb::HDRYVAL, -1.0e30f);
  // The saturated fractions: one per cell of the solver's list, zero until the first update.
  EXPECT_EQ(zb::NEQN, 24);
  EXPECT_EQ(up::SAT_FRACTION.size(), 24);
  EXPECT_EQ(up::SAT_FRACTION_OLD(24), 0.0);
  // Storage capacities per unit area, whatever the thickness; no specific yield in layer 2.
  EXPECT_FLOAT_EQ(up::SS_CAPACITY(2, 2, 1), 1.0e-5f * 4000.0f);
  EXPECT_FLOAT_EQ(up::SY_CAPACITY(2, 2, 1), 0.2f * 4000.0f);
  EXPECT_EQ(up::SY_CAPACITY(2, 2, 2), 0.0f);
  // Conductances fixed at set-up: per unit of saturated thickness in the convertible layer
  // (2 x 100 x 10 x 10 / (10 x 50 + 10 x 100)), with the thickness 10 in the confined one.
  EXPECT_FLOAT_EQ(gb::CONDROW(1, 1, 1), 20000.0f / 1500.0f);
  EXPECT_FLOAT_EQ(gb::CONDROW(1, 1, 2), 500000.0f / 7500.0f);
  EXPECT_EQ(gb::CONDROW(4, 2, 1), 0.0f);
  EXPECT_EQ(gb::CONDCOL(3, 3, 1), 0.0f);
  // Vertical: full thicknesses, never the head: 10000 / (5 / 1 + 5 / 0.5).
  EXPECT_FLOAT_EQ(gb::CONDVERT(1, 1, 1), 10000.0f / 15.0f);
}

// Options: each answered by its paragraph; STORAGECOEFFICIENT says what it does and changes the
// storage label; THICKSTRT confines a negative LAYTYP, without it the layer is confined anyway.
TEST(UpwReader, OptionsAndNegativeLayerTypes) {
  {
    FlowRun run("flow_upw");
    flow_test::three_layers(run);
    run.put("upw.txt",
            "0 -999 0 0 storagecoefficient bogus thickstrt novfc\n1 -1 -1\n0 1 2\n1.0 0.0 -3.0\n0 0 0\n0 0 0\n"
            "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-3\nCONSTANT 0.2\n"
            "CONSTANT 5.0\nCONSTANT 2.0\nCONSTANT 0.5\nCONSTANT 2.0E-3\n"
            "CONSTANT 5.0\nCONSTANT 3.0\nCONSTANT 0.5\nCONSTANT 4.0E-3\n");
    ASSERT_EQ(setup_upw(run), -1) << run.listing();
    const std::string lst = run.listing();
    EXPECT_TRUE(has_exact_lines(
        lst, {" No named parameters", " STORAGECOEFFICIENT OPTION:",
              " Read storage coefficient rather than specific storage: storage coefficient times cell area, not times "
              "the cell thickness",
              " THICKSTRT OPTION:",
              " Negative LAYTYP indicates confined layer with thickness computed from STRT-BOT Option not supported in "
              "UPW Package for KARSTEL-ZKR",
              " NOVFC OPTION:", " vertical flow correction does not apply in UPW Package"}))
        << lst;
    EXPECT_TRUE(has_exact_lines(lst, {" Layer    2 is confined because LAYTYP<0 and THICKSTRT option is active",
                                      " Layer    3 is confined because LAYTYP<0 and THICKSTRT option is active"}));
    EXPECT_TRUE(has_exact_lines(lst, {"    2      CONFINED   LOGARITHMIC      VARIABLE    VERTICAL K  NON-WETTABLE",
                                      "    3      CONFINED     LOG-ARITH      VARIABLE    VERTICAL K  NON-WETTABLE"}));
    EXPECT_TRUE(has_lines(lst, {"      STORAGE COEFFICIENT =  1.000000E-03 FOR LAYER   1"}));
    EXPECT_EQ(up::STORAGECOEFFICIENT_FLAG, 1);
    EXPECT_EQ(up::NOCVCORRECTION_FLAG, 1);
    EXPECT_EQ(up::LAYTYP(2), 0);
    EXPECT_EQ(up::LAYER_THICKSTRT(3), 1);
    EXPECT_EQ(up::CHANI(2), -1.0f);
    EXPECT_EQ(up::CHANI(3), -2.0f);
    EXPECT_EQ(up::HANI(1, 1, 2), 3.0f);
    EXPECT_FLOAT_EQ(up::SS_CAPACITY(2, 2, 3), 4.0e-3f * 4000.0f);  // a coefficient times the area
  }
  FlowRun run("flow_upw");
  run.replace("upw.txt", "1 0\n0 0\n1.0 1.0", "1 -1\n0 0\n1.0 1.0");
  ASSERT_EQ(setup_upw(run), -1) << run.listing();
  EXPECT_EQ(up::LAYTYP(2), -1);  // stays as read, and counts as confined
  EXPECT_EQ(gb::LAYTRANHD(2), 0);
  EXPECT_TRUE(has_exact_lines(run.listing(), {"    2      CONFINED      HARMONIC     1.000E+00    VERTICAL K  NON-WETTABLE"}));
}

TEST(UpwReader, Stops) {
  struct Case {
    std::string from, to;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"0 0\n0 0\nCONSTANT", "0 0\n0 1\nCONSTANT",
       {"    1   CONVERTIBLE      HARMONIC     1.000E+00    VERTICAL K  NON-WETTABLE", "",
        "  LAYWET is not 0 and wetting does not apply in UPW ", "  LAYWET must be 0 when using the UPW Package"}},
      {"1 0\n0 0\n", "1 0\n0 -1\n", {"       -1 IS AN INVALID LAYAVG VALUE -- MUST BE 0, 1, or 2"}},
      {"40 -1.0E30 0 1\n", "40 -1.0E30 1 1\n", {"  Invalid parameter type for UPW Package"}},
      {"CONSTANT 5.0\n", "CONSTANT -5.0\n",
       {"", " NEGATIVE VALUE  -5.0000     OF HYD. COND. ALONG ROWS FOR LAYER   2, ROW     1, COLUMN     1",
        " VALUES OF THIS ARRAY MUST NOT BE NEGATIVE -- STOP EXECUTION (GWF2UPW1AR)"}},
  };
  for (const Case& c : cases) {
    FlowRun run("flow_upw");
    run.replace("upw.txt", c.from, c.to);
    if (c.to == "40 -1.0E30 1 1\n") run.replace("upw.txt", "0 0\nCONSTANT 10.0", "0 0\nsy1 SX 1.0 1\n1 NONE ALL\nCONSTANT 10.0");
    EXPECT_EQ(setup_upw(run), 1) << c.to;
    EXPECT_TRUE(has_lines(run.listing(), c.lines)) << run.listing();
  }
  // A HANI parameter while a layer's CHANI is above 0.
  FlowRun run("flow_upw");
  run.replace("upw.txt", "40 -1.0E30 0 1\n", "40 -1.0E30 1 1\n");
  run.replace("upw.txt", "0 0\nCONSTANT 10.0", "0 0\nan HANI 1.0 1\n1 NONE ALL\nCONSTANT 10.0");
  EXPECT_EQ(setup_upw(run), 1);
  EXPECT_TRUE(has_exact_lines(run.listing(), {"", "ERROR: WHEN A HANI PARAMETER IS USED, CHANI FOR ALL LAYERS",
                                              "MUST BE LESS THAN OR EQUAL TO 0.0 -- STOP EXECUTION (GWF2UPW1AR)"}))
      << run.listing();
}

// Cells are eliminated by the layer-property test: no HK and no vertical link, the link across a
// bed of zero conductivity counting as none; a cell whose top is not above its bottom stops.
TEST(UpwReader, EliminationAndTheThicknessCheck) {
  {
    FlowRun run("flow_upw");
    run.replace("dis.txt", "\n0 0\n", "\n1 0\n");
    run.replace("dis.txt", "CONSTANT 10.0\n", "CONSTANT 10.0\nCONSTANT 8.0\n");
    run.replace("upw.txt", "CONSTANT 10.0\n", "INTERNAL 1.0 (FREE) -1\n10 10 10 10\n10 0 10 10\n10 10 10 10\n");
    run.replace("upw.txt", "CONSTANT 0.2\n", "CONSTANT 0.2\nINTERNAL 1.0 (FREE) -1\n1 1 1 1\n1 0 1 1\n1 1 1 1\n");
    ASSERT_EQ(setup_upw(run), -1) << run.listing();
    EXPECT_EQ(gb::IBOUND(2, 2, 1), 0);
    EXPECT_TRUE(has_exact_lines(run.listing(), {" NODE (LAYER,ROW,COL)   1     2     2 ELIMINATED BECAUSE ALL HYDRAULIC",
                                                " CONDUCTIVITIES TO NODE ARE 0"}))
        << run.listing();
    EXPECT_EQ(gb::CONDROW(1, 2, 1), 0.0f);
  }
  FlowRun run("flow_upw");
  run.replace("dis.txt", "CONSTANT 10.0\n", "INTERNAL 1.0 (FREE) -1\n10 10 10 10\n10 10 10 10\n10 10 10 20\n");
  ASSERT_EQ(setup_upw(run), 1);
  EXPECT_TRUE(has_exact_lines(run.listing(), {"", " Negative cell thickness at (layer,row,col)   1,    3,    4",
                                              " Top elevation, bottom elevation:   20.000       20.000    "}))
      << run.listing();
}

// The smoothed saturated fraction and its derivative.
TEST(UpwSaturation, FractionValuesContinuityAndDerivative) {
  FlowRun run("flow_upw");
  ASSERT_EQ(setup_upw(run, 0.1), -1);
  const double top = 20.0, bot = 10.0, d = 10.0;
  auto s = [&](double x) { return SGWF2UPW1SATFRAC(bot + x * d, top, bot, 1); };
  auto ds = [&](double x) { return SGWF2UPW1DSATFRAC(bot + x * d, top, bot, 1); };
  // Values worked out by hand with the smoothing interval 0.1.
  EXPECT_NEAR(s(0.5), 0.5, 1e-14);
  EXPECT_NEAR(s(0.05), 0.0025 * 0.5 / (0.9 * 0.1), 1e-12);
  EXPECT_NEAR(s(0.95), 1.0 - 0.0025 * 0.5 / (0.9 * 0.1), 1e-12);
  EXPECT_EQ(s(1.0), 1.0);
  EXPECT_EQ(s(1.5), 1.0);
  EXPECT_EQ(ds(1.2), 0.0);
  // At or below the bottom: the floor 1.0E-9, a tiny positive fraction and slope.
  const double g = 1.0 / 0.9;
  EXPECT_NEAR(s(0.0), g * 0.5 * 1.0e-18 / 0.1, 1e-30);
  EXPECT_NEAR(s(-3.0), s(0.0), 1e-30);
  EXPECT_GT(ds(-3.0), 0.0);
  // Equal values and slopes where the pieces meet; symmetry S(1 - x) = 1 - S(x).
  for (double x : {0.1, 0.9}) {
    EXPECT_NEAR(s(x - 1e-12), s(x + 1e-12), 1e-10) << x;
    EXPECT_NEAR(ds(x - 1e-12), ds(x + 1e-12), 1e-9) << x;
  }
  for (double x : {0.0, 0.03, 0.1, 0.37, 0.5, 0.88, 0.96}) EXPECT_NEAR(s(1.0 - x), 1.0 - s(x), 1e-12) << x;
  // The derivative against central differences of the fraction, per unit of head.
  for (double x : {0.02, 0.07, 0.1, 0.4, 0.85, 0.93, 0.99}) {
    const double h = bot + x * d, eps = 1e-6;
    const double fd = (SGWF2UPW1SATFRAC(h + eps, top, bot, 1) - SGWF2UPW1SATFRAC(h - eps, top, bot, 1)) / (2 * eps);
    EXPECT_NEAR(ds(x), fd, 1e-7) << x;
  }
  // A layer that is not convertible: full and flat, whatever the head.
  EXPECT_EQ(SGWF2UPW1SATFRAC(-100.0, 10.0, 0.0, 2), 1.0);
  EXPECT_EQ(SGWF2UPW1DSATFRAC(5.0, 10.0, 0.0, 2), 0.0);
  // No smoothing: the fraction is the relative position itself, no division by the interval.
  zb::SMOOTHFRAC = 0.0;
  EXPECT_DOUBLE_EQ(s(0.3), 0.3);
  EXPECT_DOUBLE_EQ(ds(0.3), 0.1);
  EXPECT_DOUBLE_EQ(s(1e-12), 1e-9);
  // A cell of no thickness never divides by it.
  EXPECT_EQ(SGWF2UPW1SATFRAC(12.0, 10.0, 10.0, 1), 1.0);
  EXPECT_EQ(SGWF2UPW1DSATFRAC(12.0, 10.0, 10.0, 1), 0.0);
}

// The saturation update restores the solver's heads on request, clears the matrix rows and
// refreshes the fractions; the advance keeps the fractions of the step's start.
TEST(UpwSaturation, UpdateAndAdvance) {
  FlowRun run("flow_upw");
  ASSERT_EQ(setup_upw(run, 0.1), -1);
  zb::HSAVED(1, 1, 1) = 14.0;
  gb::HNEW(1, 1, 1) = 19.0;
  zb::AMAT.fill(3.0);
  GWF2UPW1SATUPD(2, 1);
  EXPECT_EQ(gb::HNEW(1, 1, 1), 19.0);
  for (int m = 1; m <= zb::NNZ; ++m) EXPECT_EQ(zb::AMAT(m), 0.0);
  EXPECT_NEAR(up::SAT_FRACTION(1), SGWF2UPW1SATFRAC(19.0, 20.0, 10.0, 1), 1e-15);
  EXPECT_EQ(up::SAT_FRACTION(13), 1.0);  // first cell of the confined layer
  GWF2UPW1SATUPD(1, 1);
  EXPECT_EQ(gb::HNEW(1, 1, 1), 14.0);
  EXPECT_NEAR(up::SAT_FRACTION(1), (1.0 - 1.0 / 0.9) * 0.5 + 0.4 / 0.9, 1e-14);  // the middle piece
  EXPECT_EQ(up::SAT_FRACTION_OLD(1), 0.0);
  GWF2UPW1AD(1);
  EXPECT_EQ(up::SAT_FRACTION_OLD(1), up::SAT_FRACTION(1));
}

namespace {

// Storage flow into cell (j,i,k) as formulated, HCOEF h - RHS, and the derivative the solver
// gets, HCOEF + the diagonal of the cell's matrix row, with the heads and fractions refreshed as
// at the start of an outer iteration.
struct Formulated {
  double flow, derivative;
};
Formulated formulate_at(int j, int i, int k, double h) {
  gb::HNEW(j, i, k) = h;
  GWF2UPW1SATUPD(2, 1);
  GWF2BAS7FORMULATE(1);
  GWF2UPW1FORMULATE(1, 1, 1, 1);
  const int n = zb::IACTNUM(j, i, k);
  return {gb::HCOEF(j, i, k) * h - gb::RHSIDE(j, i, k), gb::HCOEF(j, i, k) + zb::AMAT(zb::IROWST(n))};
}

}  // namespace

// Storage terms: a confined cell's plain term, a convertible cell's specific-yield and scaled
// specific-storage parts, the Newton derivative against differences of the formulated flow, and
// the storage budget equal to the formulated flow.
TEST(UpwFormulate, StorageTermsTheirDerivativeAndTheBudget) {
  for (const char* option : {"", " STORAGECOEFFICIENT"}) {
    FlowRun run("flow_upw");
    run.replace("upw.txt", "40 -1.0E30 0 1", std::string("40 -1.0E30 0 1") + option);
    ASSERT_EQ(setup_upw(run, 0.1), -1);
    flow_test::start_first_step();
    const bool coef = option[0] != '\0';
    // Start of the step: cell (1,1,1) at head 14, 0.4 of its 10 m up.
    gb::HNEW(1, 1, 1) = 14.0;
    gb::HPREV(1, 1, 1) = 14.0f;
    GWF2UPW1SATUPD(2, 1);
    GWF2UPW1AD(1);
    // Confined cell (1,1,2), head lowered by 1: SS_CAPACITY (0.1) x thickness 10 (or 1) x 1.
    const Formulated c = formulate_at(1, 1, 2, 14.0);
    EXPECT_NEAR(c.flow, coef ? 0.1 : 1.0, 1e-6) << option;
    EXPECT_NEAR(c.derivative, coef ? -0.1 : -1.0, 1e-6) << option;
    const double s0 = SGWF2UPW1SATFRAC(14.0, 20.0, 10.0, 1);
    for (double h : {11.5, 14.0, 16.3, 19.5}) {  // across the smoothing zones and the middle
      const Formulated f = formulate_at(1, 1, 1, h);
      const double sn = SGWF2UPW1SATFRAC(h, 20.0, 10.0, 1);
      const double thick_ss = coef ? 1.0 : 10.0;
      const double want = -(0.1 * thick_ss * sn * (h - 14.0) + 2000.0 * 10.0 * (sn - s0));
      EXPECT_NEAR(f.flow, want, 1e-6 * std::max(1.0, std::fabs(want))) << h << option;
      const double eps = 1e-5;
      const double fd = (formulate_at(1, 1, 1, h + eps).flow - formulate_at(1, 1, 1, h - eps).flow) / (2 * eps);
      formulate_at(1, 1, 1, h);
      EXPECT_NEAR(f.derivative, fd, 1e-5 * std::max(1.0, std::fabs(fd))) << h << option;
      gb::ICBCFL = 0;
      bt::NBUDNEXT = 1;
      GWF2UPW1BUDGETSTOR(1, 1, 1);
      EXPECT_NEAR(gb::BUFF(1, 1, 1), f.flow, 1e-3 + 1e-6 * std::fabs(f.flow)) << h << option;
    }
  }
}

// A steady-state period: no storage terms, and the storage term of the budget is zero.
TEST(UpwFormulate, SteadyStatePeriod) {
  FlowRun run("flow_upw");
  run.replace("dis.txt", "1.0 1 1.0 TR", "1.0 1 1.0 SS");
  run.replace("upw.txt", "CONSTANT 1.0E-5\nCONSTANT 0.2\n", "");
  run.replace("upw.txt", "CONSTANT 1.0E-5\n", "");
  ASSERT_EQ(setup_upw(run), -1) << run.listing();
  EXPECT_EQ(up::SS_CAPACITY.size(), 1u);
  flow_test::start_first_step();
  gb::HNEW(1, 1, 1) = 12.0;
  GWF2UPW1SATUPD(2, 1);
  GWF2BAS7FORMULATE(1);
  GWF2UPW1FORMULATE(1, 1, 1, 1);
  EXPECT_EQ(gb::HCOEF(1, 1, 1), 0.0);
  EXPECT_EQ(zb::AMAT(1), 0.0);
}

// Budget flows: horizontal flows of the convertible layer weighted by the upstream cell's
// smoothed saturated thickness, a constant-head cell whose neighbour is within 1.0E-15 of its
// head taken as upstream itself, and pairs with a no-flow cell never computed.
TEST(UpwBudget, UpstreamWeightedFlows) {
  FlowRun run("flow_upw");
  // Layer 1 reaches down to -5 in column 1 and to -10 in column 2 (to 10 elsewhere), so that
  // neighbouring cells differ in thickness and saturation; layer 2 ends at -20.
  run.replace("dis.txt", "CONSTANT 10.0\nCONSTANT 0.0\n",
              "INTERNAL 1.0 (FREE) -1\n-5 -10 10 10\n-5 -10 10 10\n-5 -10 10 10\nCONSTANT -20.0\n");
  run.replace("bas.txt", "FREE\nCONSTANT 1\n", "FREE\nINTERNAL 1 (FREE) -1\n-1 1 1 0\n1 1 1 1\n1 1 1 1\n");
  ASSERT_EQ(setup_upw(run, 0.1), -1) << run.listing();
  flow_test::start_first_step();
  flow_test::set_layer_heads(1, 15.0);
  flow_test::set_layer_heads(2, 15.0);
  gb::HNEW(2, 2, 1) = 12.0;  // row 2: (2,2) below its neighbours at 15
  GWF2UPW1SATUPD(2, 1);
  auto wet = [](int j, int i, double h) {  // smoothed saturated thickness of a layer-1 cell at head h
    const double top = gb::BOTELEV(j, i, 0), bot = gb::BOTELEV(j, i, 1);
    return (top - bot) * SGWF2UPW1SATFRAC(h, top, bot, 1);
  };
  gb::ICBCFL = 1;
  GWF2UPW1BUDGETFLOW(1, 1, 1, 0, 1, 4, 1, 3, 1, 2, 1);
  // (2,2)-(3,2): the neighbour (3,2) is upstream, and the flow into (2,2) negative.
  EXPECT_NEAR(gb::BUFF(2, 2, 1), gb::CONDROW(2, 2, 1) * wet(3, 2, 15.0) * -3.0, 1e-4);
  // (1,2)-(2,2): (1,2) is upstream.
  EXPECT_NEAR(gb::BUFF(1, 2, 1), gb::CONDROW(1, 2, 1) * wet(1, 2, 15.0) * 3.0, 1e-4);
  EXPECT_EQ(gb::BUFF(3, 1, 1), 0.0f);  // towards the no-flow cell (4,1)
  // The constant-head cell (1,1,1) at 0 beside (2,1,1) at 5.0E-16 (within the tolerance: the
  // constant-head cell counts as upstream) and at 1.0E-3 (the neighbour is upstream).
  const double c = gb::CONDROW(1, 1, 1);
  for (double hn : {5.0e-16, 1.0e-3}) {
    gb::HNEW(1, 1, 1) = 0.0;
    gb::HNEW(2, 1, 1) = hn;
    gb::HNEW(1, 2, 1) = 0.0;
    gb::HNEW(1, 1, 2) = 0.0;
    GWF2UPW1SATUPD(2, 1);
    bt::NBUDNEXT = 1;
    GWF2UPW1BUDGETSTOR(1, 1, 1);
    GWF2UPW1BUDGETCH(1, 1, 1);
    const double upstream = hn > 1e-9 ? wet(2, 1, hn) : wet(1, 1, 0.0);
    const double want = c * upstream * (0.0 - hn);
    EXPECT_NEAR(gb::BUFF(1, 1, 1), want, 1e-6 * std::fabs(want)) << hn;
    EXPECT_NEAR(bt::BUDVAL(4, 2), -want, 1e-6 * std::fabs(want)) << hn;  // flow into the fixed-head cell: out of the aquifer
  }
  EXPECT_EQ(bt::BUDNAM(2), "   CONSTANT HEAD");
}
