// Multi-node wells (version 2): the cell-to-well conductance of each loss type, the options line,
// the well definitions and their input errors, the capacity table, and whole steady runs of a
// pumping well at the centre of a square grid with fixed heads on its edge, checked against the
// Thiem solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/mnw/mnw_support.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace mw = mnw2_well_data;

namespace {

constexpr double kPi = 3.141592653589793;

// A listing on unit 7 of the run folder for the routines that write warnings.
void open_listing() {
  ASSERT_EQ(plat::open_unit(7, "karstel.lst", plat::output_options()), 0);
  gb::ILISTUNIT = 7;
}

double piece(int loss, double tx, double ty, double dx, double dy, double rw, double rskin, double kskin, double b_in,
             double c, double p, double b, double qn, double* b_out = nullptr, double* skin = nullptr) {
  double B = b_in, s = 0.0;
  const double cwc = MNW2_PIECE_CWC(loss, tx, ty, dx, dy, rw, rskin, kskin, B, c, p, b, qn, "W1", s, 1, 1, 1, 1, 0);
  if (b_out) *b_out = B;
  if (skin) *skin = s;
  return cwc;
}

// Head of the cell of column j, row i, layer k after the run.
double head(int j, int i, int k = 1) { return gb::HNEW(j, i, k); }

float budget_rate(const std::string& name, int which) {
  for (int m = 1; m < karstel_budget_table::NBUDNEXT; ++m)
    if (karstel_budget_table::BUDNAM(m).view() == name) return karstel_budget_table::BUDVAL(which, m);
  ADD_FAILURE() << "no budget term " << name;
  return 0.0f;
}

}  // namespace

TEST(Mnw2Conductance, LossTypesByHand) {
  RunFolder run;
  open_listing();
  const double T = 100.0, D = 10.0, rw = 0.1;
  const double ro = 0.28 * std::sqrt(2.0) * D / 2.0;  // isotropic square cell
  const double thiem = 2.0 * kPi * T / std::log(ro / rw);
  EXPECT_NEAR(piece(1, T, T, D, D, rw, 0, 0, 7.0, 0, 0, 10.0, -100.0), thiem, 1e-9 * thiem);
  // Skin conductivity equal to the aquifer's: no skin, the Thiem value.
  double B = 0.0, s = 0.0;
  EXPECT_NEAR(piece(2, T, T, D, D, rw, 0.5, 10.0, 0.0, 0, 0, 10.0, -100.0, &B, &s), thiem, 1e-9 * thiem);
  EXPECT_EQ(s, 0.0);
  // A skin ten times less conductive: s = 9 ln(Rskin/Rw) in series.
  const double s10 = 9.0 * std::log(0.5 / rw);
  const double skin_cwc = 1.0 / (std::log(ro / rw) / (2 * kPi * T) + s10 / (2 * kPi * T));
  EXPECT_NEAR(piece(2, T, T, D, D, rw, 0.5, 1.0, 0.0, 0, 0, 10.0, -100.0, &B, &s), skin_cwc, 1e-9 * skin_cwc);
  EXPECT_NEAR(s, s10, 1e-12);
  EXPECT_NEAR(B, s10 / (2 * kPi * T), 1e-15);
  // General loss: linear B and nonlinear C |Q|^(P-1); P = 1 adds C.
  const double lin = std::log(ro / rw) / (2 * kPi * T);
  EXPECT_NEAR(piece(3, T, T, D, D, rw, 0, 0, 0.01, 0.002, 2.0, 10.0, -100.0), 1.0 / (0.2 + lin + 0.01), 1e-12);
  EXPECT_NEAR(piece(3, T, T, D, D, rw, 0, 0, 0.0, 0.002, 1.0, 10.0, -100.0), 1.0 / (0.002 + lin), 1e-12);
  // At zero rate the nonlinear loss vanishes, also for a power below 1.
  EXPECT_NEAR(piece(3, T, T, D, D, rw, 0, 0, 0.0, 0.002, 0.0, 10.0, 0.0), thiem, 1e-9 * thiem);
  // No radius (a NONE well) or no transmissivity: the geometric mean of Tx and Ty.
  EXPECT_NEAR(piece(0, 400.0, 100.0, D, D, 0.0, 0, 0, 0, 0, 0, 10.0, -1.0), 200.0, 1e-12);
  EXPECT_EQ(piece(1, 0.0, 100.0, D, D, rw, 0, 0, 0, 0, 0, 10.0, -1.0), 0.0);
}

TEST(Mnw2Conductance, AnisotropicRadiusAndRadiusNotAboveTheWell) {
  RunFolder run;
  open_listing();
  // Tx = 4 Ty: a = (1/4)^0.25, c = 4^0.25 weight the cell widths.
  const double tx = 400.0, ty = 100.0, dx = 10.0, dy = 20.0, rw = 0.2;
  const double a = std::pow(ty / tx, 0.25), c = std::pow(tx / ty, 0.25);
  const double ro = 0.28 * std::sqrt(dx * a * dx * a + dy * c * dy * c) / (a + c);
  EXPECT_NEAR(piece(1, tx, ty, dx, dy, rw, 0, 0, 0, 0, 0, 1, -1), 2 * kPi * 200.0 / std::log(ro / rw), 1e-9);
  // Ro below or equal to Rw: a warning and no conductance.
  for (const double r : {ro * 2.0, ro}) EXPECT_EQ(piece(1, tx, ty, dx, dy, r, 0, 0, 0, 0, 0, 1, -1), 0.0) << r;
  plat::close_unit(7);
  EXPECT_NE(run.get("karstel.lst").find("***WARNING*** Ro/Rw < 1, CWC set = 0.0 for well W1"), std::string::npos);
}

TEST(Mnw2Options, AuxiliaryNamesAndSizes) {
  RunFolder run;
  open_listing();
  gb::NLAY = 3;
  struct Case {
    std::string line;
    int nwellvar, nodemax;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"5 -1 2 AUX flow AUXILIARY depth\n", 32, 70, {"FLOW", "DEPTH"}},
      {"5 0 0 aux a aux b aux c aux d aux e aux f aux g\n", 35, 70, {"A", "B", "C", "D", "E"}},
      {"2 0 0 XYZ AUX flow\n", 30, 61, {}},
  };
  for (const auto& c : cases) {
    run.put("mnw2.txt", "# options\n" + c.line);
    ASSERT_EQ(plat::open_unit(60, "mnw2.txt", plat::input_options()), 0);
    MNW2_READ_OPTIONS(60, 1);
    plat::close_unit(60);
    EXPECT_EQ(mw::NWELLVAR, c.nwellvar) << c.line;
    EXPECT_EQ(mw::NODEMAX, c.nodemax) << c.line;
    for (std::size_t a = 0; a < c.names.size(); ++a)
      EXPECT_EQ(mw::AUXNAME(static_cast<int>(a) + 1).trim(), c.names[a]) << c.line;
  }
  plat::close_unit(7);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {" MAXIMUM OF    5 ACTIVE MULTI-NODE WELLS AT ONE TIME", ""}));
  EXPECT_TRUE(has_lines(lst, {" IWL2CB =  -1", " CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0", " MNWPRNT =  2",
                              " AUXILIARY MNW2 VARIABLE: FLOW", " AUXILIARY MNW2 VARIABLE: DEPTH"}));
}

TEST(Mnw2Capacity, TableRatesBetweenAndBeyondItsPoints) {
  RunFolder run;
  open_listing();
  mw::MNWMAX = 1;
  mw::NWELLVAR = 30;
  mw::WELLVAR.allocate(1, 30, 1, 1, 0.0);
  mw::CapTable.allocate(1, 1, 1, 27, 1, 2, 0.0);
  // Lift 50 at no discharge, (40, 100), (30, 200), and the design point (20, 300).
  const double pts[4][2] = {{50, 0}, {40, 100}, {30, 200}, {20, 300}};
  for (int e = 1; e <= 4; ++e) {
    mw::CapTable(1, e, 1) = pts[e - 1][0];
    mw::CapTable(1, e, 2) = pts[e - 1][1];
  }
  mw::WELLVAR(22, 1) = 2;
  mw::WELLVAR(23, 1) = 100.0;  // reference head: lift = 100 - hwell
  struct Case {
    double hwell, capmult, rate;
  };
  const std::vector<Case> cases = {
      {45.0, 1.0, 0.0},     // lift 55 above the first point: its discharge, 0
      {60.0, 1.0, -100.0},  // lift 40 exactly on a point
      {65.0, 1.0, -150.0},  // lift 35 between (40, 100) and (30, 200)
      {90.0, 1.0, -300.0},  // lift 10 below the last point
      {65.0, 0.5, -75.0},   // a multiplier below 1 scales the rate
      {65.0, 2.0, -150.0},  // a multiplier of 1 or more does not
  };
  for (const auto& c : cases) {
    mw::WELLVAR(17, 1) = c.hwell;
    mw::WELLVAR(24, 1) = c.capmult;
    EXPECT_DOUBLE_EQ(MNW2_CAPACITY_LOOKUP(1), c.rate) << c.hwell << " " << c.capmult;
  }
}

TEST(Mnw2Run, ThiemWellInASquareGrid) {
  RunFolder run("mnw2_thiem");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  const double Q = -500.0, T = 100.0;
  // Heads along the row through the well at 50 m and 100 m: Thiem's difference.
  const double d_model = head(31, 21) - head(26, 21);
  const double d_thiem = -Q / (2 * kPi * T) * std::log(100.0 / 50.0);
  EXPECT_NEAR(d_model, d_thiem, 0.01 * d_thiem);
  // Well head: cell head plus Q over the cell-to-well conductance 2 pi T / ln(r0/rw).
  const double r0 = 0.28 * std::sqrt(2.0) * 10.0 / 2.0;
  const double cwc = 2 * kPi * T / std::log(r0 / 0.1);
  const double hwell = mw::WELLVAR(17, 1);
  EXPECT_NEAR(hwell, head(21, 21) + Q / cwc, 1e-6);
  EXPECT_NEAR(mw::NODEVAR(14, 1), cwc, 1e-9 * cwc);
  // From the well bore out to 100 m the drawdown follows Thiem from rw.
  const double from_rw = -Q / (2 * kPi * T) * std::log(100.0 / 0.1);
  EXPECT_NEAR(head(31, 21) - hwell, from_rw, 0.01 * from_rw);
  // The well's actual rate is its node rate; what it pumps comes in over the fixed heads.
  EXPECT_NEAR(mw::WELLVAR(18, 1), Q, 1e-3);
  const float out = budget_rate("            MNW2", 4);
  const float in = budget_rate("   CONSTANT HEAD", 3);
  EXPECT_NEAR(out, 500.0f, 1e-2f);
  EXPECT_NEAR(in, out, 1e-3f * out);
}

TEST(Mnw2Run, TwoLayerWellSplitsItsRateAndHonoursItsHeadLimit) {
  struct Case {
    std::string limit;
    bool limited;
  };
  for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
    RunFolder run("mnw2_thiem");
    // Two layers; the lower one three times as conductive.
    mnw_test::two_layer_thiem_grid(run, 10.0, 30.0);
    run.put("mnw2.txt", "# one Thiem well screened in both layers\n1 0 1\nW1 2\nTHIEM 0 " + c.limit +
                            " 0 0\n0.1\n1 21 21\n2 21 21\n" + (c.limited ? "19.0 0\n" : "") + "1\nW1 -500.0\n");
    qlnk_karstel_setup();
    qlnk_karstel_step();
    const double q1 = mw::NODEVAR(4, 1), q2 = mw::NODEVAR(4, 2), hw = mw::WELLVAR(17, 1);
    // Each node draws its conductance times the head difference to the bore.
    EXPECT_NEAR(q1, mw::NODEVAR(14, 1) * (hw - head(21, 21, 1)), 1e-3);
    EXPECT_NEAR(q2, mw::NODEVAR(14, 2) * (hw - head(21, 21, 2)), 1e-3);
    if (!c.limited) {
      EXPECT_NEAR(q1 + q2, -500.0, 1e-3);
      EXPECT_NEAR(mw::NODEVAR(14, 2) / mw::NODEVAR(14, 1), 3.0, 1e-9);
    } else {
      // The bore cannot fall below 19 m: the well pumps less than desired.
      EXPECT_NEAR(hw, 19.0, 1e-6);
      EXPECT_GT(q1 + q2, -500.0);
      EXPECT_LT(q1 + q2, 0.0);
      EXPECT_NEAR(mw::WELLVAR(18, 1), q1 + q2, 1e-9);
    }
  }
}

TEST(Mnw2Input, BadDefinitionsStopWithTheirMessage) {
  struct Case {
    std::string wells, listing, stop;
  };
  const std::vector<Case> cases = {
      {"W1 1\nTHIEM 0 0 0 0\n0.1\n1 21 42\n", " MNW2 Node not in grid; Layer, Row, Col= 1 21 42", "MNW2 ERROR - Grid"},
      {"W1 0\nTHIEM 0 0 0 0\n0.1\n", " ***ERROR*** NNODES=0 defines no node for well W1", "MNW2 ERROR - NNODES"},
      {"W1 1\nTHIEM 1 0 0 0\n0.1\n1 21 21\n1 21 20\n", " ***ERROR*** Pump cell is not a node of well W1",
       "MNW2 ERROR - PUMPLOC"},
      {"W1 1\nTHIEMX 0 0 0 0\n0.1\n1 21 21\n", " ***ERROR*** LOSSTYPE Not Recognized; stopping.",
       "MNW2 ERROR - LOSSTYPE"},
      {"W1 -1\nTHIEM 0 0 0 0\n0.1\n5.0 -2.0 21 0\n", " MNW2 Node not in grid; Layer, Row, Col= 1 21 0",
       "MNW2 ERROR - Grid"},
  };
  for (const auto& c : cases) {
    RunFolder run("mnw2_thiem");
    run.put("mnw2.txt", "# a bad well\n1 0 1\n" + c.wells + "1\nW1 -500.0\n");
    qlnk_karstel_setup();
    testing::internal::CaptureStdout();
    EXPECT_EQ(stop_status([] { qlnk_karstel_step(); }), 1) << c.stop;
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("MNW2 INPUT ERROR IN FILE \"mnw2.txt\", LINE"), std::string::npos) << console;
    EXPECT_NE(console.find(c.stop), std::string::npos) << console;
    EXPECT_NE(run.get("karstel.lst").find(c.listing), std::string::npos) << c.stop;
  }
}

// Auxiliary values of a listed well: the names in 16 columns each, the values under them.
TEST(Mnw2Input, AuxiliaryValuesListedUnderTheirNames) {
  RunFolder run("mnw2_thiem");
  run.put("mnw2.txt", "# one well with two auxiliary values\n1 0 1 AUX flow AUXILIARY depth\nW1 1\nTHIEM 0 0 0 0\n"
                      "0.1\n1 21 21\n1\nW1 -500.0 3 7\n");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  EXPECT_DOUBLE_EQ(mw::WELLVAR(31, 1), 3.0);
  EXPECT_DOUBLE_EQ(mw::WELLVAR(32, 1), 7.0);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {"  Auxiliary Variable Information:  FLOW" + std::string(14, ' ') + "DEPTH" + std::string(11, ' '),
            std::string(35, ' ') + "  3." + std::string(14, ' ') + "  7."}))
      << lst;
}

// A maximum well count whose node capacity cannot be numbered stops the set-up naming the file,
// before anything is sized from it.
TEST(Mnw2Input, OversizedWellCountStopsAtSetUp) {
  RunFolder run("mnw2_thiem");
  mnw_test::two_layer_thiem_grid(run, 10.0, 10.0);
  run.put("mnw2.txt", "# too many wells for two layers\n2000000000 0 0\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("MNW2 MAXIMUM OF 2000000000 WELLS NEEDS MORE NODE COLUMNS THAN CAN BE NUMBERED IN FILE "
                         "\"mnw2.txt\""),
            std::string::npos)
      << console;
}
