// Lake geometry of the basin fixture (one lake cell over column 1 of a two-layer grid): the
// interface list, bottoms, floor areas and the 151-row table built from the grid, the lookups in
// and beyond the table, the interface conductances of each flow package, the seepage of one
// interface in each head regime and the release ramp of a lake-fed segment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;

namespace {

// Set-up and the first stress period's read of a (changed) basin fixture.
void first_period(FlowRun& run) {
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
}

struct Iface {
  int layer, row, col, lake, type;
  float leak;
};

void expect_interfaces(const std::vector<Iface>& want) {
  ASSERT_EQ(lk::NLKIFACE, static_cast<int>(want.size()));
  for (int n = 1; n <= lk::NLKIFACE; ++n) {
    const Iface& w = want[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(lk::LKIFLIST(1, n), w.layer) << n;
    EXPECT_EQ(lk::LKIFLIST(2, n), w.row) << n;
    EXPECT_EQ(lk::LKIFLIST(3, n), w.col) << n;
    EXPECT_EQ(lk::LKIFLIST(4, n), w.lake) << n;
    EXPECT_EQ(lk::LKIFLIST(5, n), w.type) << n;
    EXPECT_FLOAT_EQ(lk::LKIFLEAK(n), w.leak) << n;
  }
}

}  // namespace

TEST(LakeGeometry, InterfacesBottomsAreasAndGridTable) {
  FlowRun run("lak_basin");
  first_period(run);
  // The cell under the lake (type 6) and the dry cell beside it in layer 1 (type 1).
  expect_interfaces({{2, 1, 1, 1, 6, 0.001f}, {1, 1, 2, 1, 1, 0.001f}});
  EXPECT_FLOAT_EQ(lk::LKAREA(1), 1.0e4f);
  EXPECT_FLOAT_EQ(lk::LKBOTTOM(1), 10.0f);
  // Vertical walls: every row has the area of the one column; the volume grows by DELTA x area.
  const float delta = 40.0f / 150.0f;
  EXPECT_DOUBLE_EQ(lk::LKTABSTG(1, 1), 10.0);
  EXPECT_DOUBLE_EQ(lk::LKTABVOL(1, 1), 0.0);
  EXPECT_DOUBLE_EQ(lk::LKTABAREA(1, 1), 1.0e4);
  for (int r : {2, 76, 151}) {
    EXPECT_NEAR(lk::LKTABSTG(r, 1), 10.0 + (r - 1) * static_cast<double>(delta), 1.0e-4) << r;
    EXPECT_NEAR(lk::LKTABVOL(r, 1), (r - 1) * 1.0e4 * static_cast<double>(delta), 1.0e-2) << r;
    EXPECT_DOUBLE_EQ(lk::LKTABAREA(r, 1), 1.0e4) << r;
  }
  const std::string lst = run.listing();
  EXPECT_TRUE(test_support::has_exact_lines(lst, {"         2         1         1         1         6             0.00100",
                                                  "         1         1         2         1         1             0.00100"}))
      << lst;
  EXPECT_TRUE(test_support::has_lines(lst, {"     NUMBER OF LAKE-AQUIFER CELL INTERFACES =     2"}));
  EXPECT_TRUE(test_support::has_lines(lst, {"   1.00000E+01   0.00000E+00   1.00000E+04"})) << lst;
  // Lakebed 10 m2/d in series with the upper half of the cell below, 2000 m2/d.
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {"   2  1  1  1  6    1.00E+02  1.00E+02  1.00E-03  1.00E+01  2.00E+03  9.95E+00"}))
      << lst;
}

// A lake down to the grid's bottom layer and a lake only in layer 2 (no vertical interface).
TEST(LakeGeometry, LakeToTheBottomAndLakeBelowTheTopLayer) {
  {
    FlowRun run("lak_basin");
    run.replace("lak.txt", "1 0 0\nCONSTANT 0\n", "1 0 0\nINTERNAL 1 (FREE) 0\n1 0 0\n");
    run.replace("bas.txt", "1 1 -1\n", "0 1 -1\n");
    first_period(run);
    expect_interfaces({{2, 1, 1, 1, 6, 0.0f}, {1, 1, 2, 1, 1, 0.001f}, {2, 1, 2, 1, 1, 0.001f}});
    EXPECT_FLOAT_EQ(lk::LKIFCOND(1), 0.0f);
    EXPECT_FLOAT_EQ(lk::LKBOTTOM(1), 0.0f);
  }
  FlowRun run("lak_basin");
  run.replace("lak.txt", "1 0 0\nCONSTANT 0\n", "0 0 0\nINTERNAL 1 (FREE) 0\n1 0 0\n");
  run.replace("bas.txt", "1 1 -1\n", "0 1 -1\n");
  first_period(run);
  expect_interfaces({{2, 1, 2, 1, 1, 0.001f}});
  // Its bottom is the bottom of its own cell, not an elevation out of reach.
  EXPECT_FLOAT_EQ(lk::LKBOTTOM(1), 0.0f);
  EXPECT_FLOAT_EQ(lk::LKAREA(1), 0.0f);
}

TEST(LakeGeometry, LookupsInsideAndBeyondTheTable) {
  FlowRun run("lak_basin");
  first_period(run);
  const double top = lk::LKTABSTG(151, 1), vtop = lk::LKTABVOL(151, 1);
  EXPECT_DOUBLE_EQ(SGWF2LAK7VOL(10.0, 1), 1.0e-7);  // no water at the bottom, raised to 1E-7
  EXPECT_NEAR(SGWF2LAK7VOL(13.0, 1), 3.0e4, 0.1);  // rows 40/150 m apart in single precision
  EXPECT_DOUBLE_EQ(SGWF2LAK7VOL(lk::LKTABSTG(75, 1), 1), lk::LKTABVOL(75, 1));
  EXPECT_DOUBLE_EQ(SGWF2LAK7VOL(top + 5.0, 1), vtop + 5.0e4);
  EXPECT_DOUBLE_EQ(SGWF2LAK7AREA(13.0, 1), 1.0e4);
  EXPECT_DOUBLE_EQ(SGWF2LAK7AREA(top + 5.0, 1), 1.0e4);
  EXPECT_NEAR(SGWF2LAK7STG(3.0e4, 1), 13.0, 1.0e-5);
  EXPECT_NEAR(SGWF2LAK7STG(vtop + 2.0e4, 1), top + 2.0, 1.0e-9);
  // Below the first row: the first row's values.
  EXPECT_DOUBLE_EQ(SGWF2LAK7VOL(5.0, 1), 1.0e-7);
  EXPECT_DOUBLE_EQ(SGWF2LAK7AREA(5.0, 1), 1.0e4);
}

// Lateral and vertical conductances of the interfaces under LPF (with a confining bed and with the
// vertical conductivity given as a ratio), UPW and BCF; HUF stops.
TEST(LakeGeometry, InterfaceConductancesOfEachFlowPackage) {
  {
    FlowRun run("lak_basin");
    run.replace("dis.txt", "0 0\n", "1 0\n");
    run.replace("dis.txt", "CONSTANT 10.0\nCONSTANT 0.0\n", "CONSTANT 12.0\nCONSTANT 10.0\nCONSTANT 0.0\n");
    run.replace("lpf.txt", "CONSTANT 1.0\nCONSTANT 10.0\n", "CONSTANT 1.0\nCONSTANT 0.01\nCONSTANT 10.0\n");
    first_period(run);
    // Bed of 2 m at 0.01 m/d: 50 m2/d, in series with the half cell (2000) and the lakebed (10).
    const float ca = 1.0f / (1.0f / 50.0f + 1.0f / 2000.0f);
    EXPECT_NEAR(lk::LKIFCOND(1), 1.0f / (1.0f / 10.0f + 1.0f / ca), 1.0e-5f);
    EXPECT_NEAR(lk::LKIFCOND(2), 1.0f / (1.0f / 0.1f + 1.0f / 20.0f), 1.0e-7f);
  }
  {
    FlowRun run("lak_basin");
    run.replace("lpf.txt", "0 0\n0 0\n1.0 1.0\n0 0\n", "0 0\n0 0\n1.0 1.0\n1 1\n");
    run.replace("lpf.txt", "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 10.0\nCONSTANT 1.0\n",
                "CONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 10.0\n");
    first_period(run);
    // VKA 10 is the ratio HK/VK: VK = 1 m/d, as in the fixture.
    EXPECT_NEAR(lk::LKIFCOND(1), 1.0f / (1.0f / 10.0f + 1.0f / 2000.0f), 1.0e-5f);
  }
  FlowRun run("lak_basin");
  first_period(run);
  // The same interfaces with the property arrays of UPW, then of BCF.
  {
    namespace up = upw_property_block;
    up::HK.allocate(1, 3, 1, 1, 1, 2, 20.0f);
    up::VKA.allocate(1, 3, 1, 1, 1, 2, 2.0f);
    up::VKCB.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    up::HANI.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    up::LAYVKA.allocate(1, 2, 0);
    up::CHANI.allocate(1, 2, 1.0f);
    SGWF2LAK7COND(0, 0, 0, 1);
    EXPECT_NEAR(lk::LKIFCOND(1), 1.0f / (1.0f / 10.0f + 1.0f / 4000.0f), 1.0e-5f);
    EXPECT_NEAR(lk::LKIFCOND(2), 1.0f / (1.0f / 0.1f + 1.0f / 40.0f), 1.0e-7f);
  }
  {
    namespace bp = bcf_property_block;
    bp::LAYCON.allocate(1, 2, 0);
    bp::WETTING_FLAG = 0;
    gb::LAYTRANHD.fill(0);
    const std::size_t mark = run.listing().size();
    SGWF2LAK7COND(1, 0, 0, 0);
    // Confined layers and no wetting: the lakebed terms alone.
    EXPECT_FLOAT_EQ(lk::LKIFCOND(1), 10.0f);
    EXPECT_FLOAT_EQ(lk::LKIFCOND(2), 0.1f);
    // The heading names the leakance column, and the notes say the conductances come from the
    // lakebed input alone.
    EXPECT_TRUE(test_support::has_exact_lines(
        run.listing().substr(mark),
        {"   E  O  M  K  P                        LAKEBED      C O N D U C T A N C E S",
         "   R  W  N  E  E     DELTA Y   DELTA X  LEAKANCE   LAKEBED   AQUIFER  COMBINED", " " + std::string(79, '_')}))
        << run.listing().substr(mark);
    EXPECT_TRUE(test_support::has_exact_lines(run.listing().substr(mark),
                                              {" NODE(S) ADJACENT TO LAKE IN CONFINED LAYER:",
                                               " LAKE/AQUIFER CONDUCTANCES BASED SOLELY ON LAKEBED SPECIFICATION", ""}))
        << run.listing().substr(mark);
    EXPECT_TRUE(test_support::has_exact_lines(
        run.listing().substr(mark),
        {" IF WETDRY FLAG NOT TURNED ON, VERTICAL LEAKANCES ARE NOT SAVED:",
         " THEREFORE, LAKE/AQUIFER CONDUCTANCES ARE BASED SOLELY ON LAKEBED SPECIFICATION", ""}))
        << run.listing().substr(mark);
    EXPECT_TRUE(test_support::has_exact_lines(
        run.listing().substr(mark), {"   2  1  1  1  6    1.00E+02  1.00E+02  1.00E-03  1.00E+01            1.00E+01"}));
  }
  EXPECT_EQ(test_support::stop_status([] { SGWF2LAK7COND(0, 0, 1, 0); }), 1);
  EXPECT_TRUE(test_support::has_lines(run.listing(), {" HUF and LAK cannot be used together in a simulation",
                                                      " Program stopping."}));
}

// The geometry's and the advance's stops, each with its listing lines: an interface list longer
// than its room (a lake over column 2 reaching the grid's bottom has five interfaces; the 6-cell
// grid has room for 3, and the fourth is the cell beside the lake in column 3), an outlet below
// the lake's bottom (an outlet at the bottom passes), and no flow package for the conductances.
TEST(LakeGeometry, StopsOfTheInterfaceListTheOutletCheckAndTheFlowPackage) {
  struct Case {
    const char* what;
    const char* fixture;
    const char* file;
    const char* from;
    const char* to;
    std::vector<std::string> lines;  // empty: the run goes on
  };
  const std::vector<Case> cases = {
      {"interface list full", "lak_basin", "lak.txt", "INTERNAL 1 (FREE) 0\n1 0 0\nCONSTANT 0\n",
       "INTERNAL 1 (FREE) 0\n0 1 0\nINTERNAL 1 (FREE) 0\n0 1 0\n",
       {" MAXIMUM NUMBER OF GRID CELLS ADJACENT TO LAKES HAS BEEN EXCEEDED WITH CELL     3    1    1  REDEFINE "
        "VARIABLE MXLKND TO A LARGER VALUE IN MODULE GWF2LAK7AR"}},
      {"outlet below the lake bottom", "lak_sfr", "sfr.txt", "0.0 1.0 11.0 1.0 0.5\n0.0 1.0 11.0 1.0 0.5\n",
       "0.0 1.0 9.0 1.0 0.5\n0.0 1.0 9.0 1.0 0.5\n",
       {" BOTTOM ELEVATION OF LAKE     1 IS      10.00 AND IS ABOVE OUTLET ELEVATION OF       9.00 FOR STREAM SEGMENT     2",
        "  THIS WILL CAUSE PROBLEMS IN COMPUTING LAKE STAGE USING THE NEWTON METHOD. ",
        "  ELEVATION OF STREAM OUTLET MUST BE GREATER THAN OR EQUAL TO THE LOWEST ELEVATION OF THE LAKE.",
        " *****PROGRAM STOPPING"}},
      {"outlet at the lake bottom", "lak_sfr", "sfr.txt", "0.0 1.0 11.0 1.0 0.5\n0.0 1.0 11.0 1.0 0.5\n",
       "0.0 1.0 10.0 1.0 0.5\n0.0 1.0 10.0 1.0 0.5\n", {}},
  };
  for (const Case& c : cases) {
    FlowRun run(c.fixture);
    run.replace(c.file, c.from, c.to);
    ASSERT_EQ(run.setup(), -1) << c.what << "\n" << run.listing();
    const int status = test_support::stop_status([] { qlnk_karstel_step(); });
    if (c.lines.empty()) {
      EXPECT_EQ(status, -1) << c.what << "\n" << run.listing();
      EXPECT_EQ(run.listing().find(" *****PROGRAM STOPPING"), std::string::npos) << c.what;
      continue;
    }
    EXPECT_GT(status, 0) << c.what;
    EXPECT_TRUE(test_support::has_lines(run.listing(), c.lines)) << c.what << "\n" << run.listing();
  }
  FlowRun run("lak_basin");
  first_period(run);
  EXPECT_GT(test_support::stop_status([] { SGWF2LAK7COND(0, 0, 0, 0); }), 0);
  EXPECT_TRUE(test_support::has_lines(run.listing(), {" LAK Package requires BCF, LPF, UPW, or HUF"}));
}

// One interface of the basin lake (bed bottom 10) in each head regime, with the weight 1 unless
// the case says otherwise; sweep 0 leaves the lake's remaining water alone.
TEST(LakeGeometry, SeepageOfOneInterfaceInEveryHeadRegime) {
  FlowRun run("lak_basin");
  first_period(run);
  struct Case {
    const char* what;
    int group;
    double so, sn, head, cond, ramp, w;
    double seep, cond_out, head_out;
    int limited;
  };
  const std::vector<Case> cases = {
      {"lake above the aquifer head", 0, 16, 16, 15, 10, 0, 1, 10, 10, 15, 0},
      {"head below the lakebed: fixed outflow", 0, 16, 16, 8, 10, 0, 1, 60, 10, 8, 1},
      {"stage at the lakebed, head above: inflow", 0, 10, 10, 12, 10, 0, 1, -20, 10, 12, 0},
      {"ramp: half of the conductance 1 m up a 2 m ramp", 0, 11, 11, 10.5, 10, 2, 1, 2.5, 5, 10.5, 0},
      {"weighted between the start and the end of the step", 0, 14, 16, 15, 10, 0, 0.5, 0, 10, 15, 0},
      {"beside the lake: conductance per saturated thickness", 1, 16, 16, 15, 0.1, 0, 1, 1, 1, 15, 0},
      {"beside the lake, head below the cell bottom", 1, 16, 16, -5, 0.1, 0, 1, 16, 1, 0, 0},
  };
  for (const Case& c : cases) {
    lk::STGSTART(1) = c.so;
    lk::STGCUR(1) = c.sn;
    int limited = 0;
    double cond = c.cond, q = 0, qd = 0, qu = 0, h = c.head;
    const int col = c.group == 0 ? 1 : 2;
    SGWF2LAK7SEEP(col, 1, 2, c.group, limited, cond, q, qd, qu, 1.0e-5, 1.0e-9, h, c.w, 0, 1, 0, c.ramp, 1.0e4f, 0,
                  10.0, c.group == 0 ? 0.0 : 0.0);
    EXPECT_NEAR(q, c.seep, 1.0e-9) << c.what;
    EXPECT_NEAR(cond, c.cond_out, 1.0e-9) << c.what;
    EXPECT_DOUBLE_EQ(h, c.head_out) << c.what;
    EXPECT_EQ(limited, c.limited) << c.what;
    EXPECT_EQ(qu, 0.0) << c.what;
  }
}

TEST(LakeGeometry, ReleaseRampOfALakeFedSegment) {
  struct Case {
    double x, release, slope;
  };
  // Specified flow 2 from a segment whose streambed top is at 5.
  for (const Case& c : std::vector<Case>{{4.0, 0.0, 0.0}, {5.0, 0.0, 0.0}, {6.0, 1.5, 1.0}, {6.5, 2.0 * (1.5 - 0.5625), 0.5}, {7.0, 2.0, 0.0}, {9.0, 2.0, 0.0}}) {
    double slope = -1.0;
    EXPECT_DOUBLE_EQ(SGWF2LAK7RAMP(c.x, 5.0, 2.0, slope), c.release) << c.x;
    EXPECT_DOUBLE_EQ(slope, c.slope) << c.x;
  }
}

// The stream segments that end in a lake or draw from it, rebuilt from the stream network's links
// at every call, so that a segment unlinked since no longer feeds its old lake.
TEST(LakeGeometry, LakeStreamLinksFollowTheNetwork) {
  namespace sn = sfr_stream_network;
  FlowRun run("lak_basin");
  first_period(run);
  sn::NSS = 3;
  sn::SEGOUT.allocate(1, 3, 0);
  sn::SEGDIV.allocate(1, 2, 1, 3, 0);
  sn::SEGFLAGS.allocate(1, 4, 1, 3, 0);
  sn::SEGDATA.allocate(1, 26, 1, 3, 0.0f);
  lk::LKINSEG.allocate(1, 1, 1, 3, 0);
  lk::LKOUTSEG.allocate(1, 1, 1, 3, 0);
  sn::SEGOUT(1) = sn::SEGOUT(2) = -1;  // segments 1 and 2 end in lake 1
  sn::SEGDIV(1, 3) = -1;               // segment 3 draws from it, with ICALC 0 and no inflow
  std::size_t mark = run.listing().size();
  GWF2LAK7SFR7RPS(44);
  EXPECT_EQ(lk::LKSEGCOUNT(1, 1), 2);
  EXPECT_EQ(lk::LKINSEG(1, 1), 1);
  EXPECT_EQ(lk::LKINSEG(1, 2), 2);
  EXPECT_EQ(lk::LKSEGCOUNT(2, 1), 1);
  EXPECT_EQ(lk::LKOUTSEG(1, 1), 3);
  EXPECT_EQ(lk::MXLKINSEG, 2);
  EXPECT_EQ(lk::MXLKOUTSEG, 1);
  const std::string lst = run.listing().substr(mark);
  EXPECT_TRUE(test_support::has_lines(lst, {"      LAKE     INFLOWING STREAM SEGMENT", "         1                  1    2", "",
                                            " MAXIMUM NUMBER OF STREAMS INFLOWING TO A LAKE IS    2"}))
      << lst;
  EXPECT_TRUE(test_support::has_lines(lst, {" WARNING****  OUTFLOWING STREAM SEGMENT     3 FROM LAKE     1 HAS AN ICALC VALUE OF     0 AND FLOW INTO THE SEGMENT IS  0.0000E+00",
                                            " NO OUTFLOW FROM THE LAKE INTO SEGMENT WILL BE SIMULATED",
                                            " SUGGEST CHANGING ICALC TO ANOTHER OPTION"}))
      << lst;
  sn::SEGOUT(1) = 0;
  GWF2LAK7SFR7RPS(44);
  EXPECT_EQ(lk::LKSEGCOUNT(1, 1), 1);
  EXPECT_EQ(lk::LKINSEG(1, 1), 2);
  EXPECT_EQ(lk::LKINSEG(1, 2), 0);
  // A link to a lake the lake file does not define stops the run.
  sn::SEGOUT(2) = -2;
  EXPECT_EQ(test_support::stop_status([] { GWF2LAK7SFR7RPS(44); }), 1);
  EXPECT_NE(run.listing().find(" STREAM SEGMENT     2 FLOWS INTO LAKE     2, BUT THE LAKE PACKAGE HAS ONLY     1 LAKES"),
            std::string::npos);
}
