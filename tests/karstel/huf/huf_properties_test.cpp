// Cell properties of the hydrogeologic-unit flow package on small grids set up from the HUF
// fixture: the placement of a unit among the layers, the depth-decay mean against its closed
// form, vertical resistances of units in series, the worked column of two layers under one unit,
// the effective vertical conductivity of a layer, specific-yield storage across its cases, and
// dead nodes with their listing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/huf/gwf2huf7.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace hu = huf_unit_properties;

namespace {

// One unit from 20 down to 0 over the fixture's two layers (20-10-0), on cells of 100 by 100.
const char* ONE_UNIT =
    "# one unit over both layers\n40 -1.0E30 1 4 0 0\n0 0\n0 0\nALLOFIT\nCONSTANT 20.0\nCONSTANT 20.0\n"
    "ALL 0.5 0.0\nHK HK 10.0 1\nALLOFIT NONE ALL\nVK VK 1.0 1\nALLOFIT NONE ALL\n"
    "UNUSED1 HK 0.0 0\nUNUSED2 VK 0.0 0\n";

void square_cells(FlowRun& run) {
  run.replace("dis.txt", "100.0 50.0 50.0 80.0 100.0 100.0", "100.0 100.0 100.0 100.0 100.0 100.0");
  run.replace("dis.txt", "100.0 60.0 100.0", "100.0 100.0 100.0");
}

}  // namespace

TEST(HufProperties, WorkedColumnOfOneUnitOverTwoLayers) {
  FlowRun run("huf_block");
  square_cells(run);
  run.put("huf.txt", ONE_UNIT);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int k = 1; k <= 2; ++k) {
    EXPECT_FLOAT_EQ(hu::HUFHK(3, 2, k), 10.0f) << k;
    EXPECT_FLOAT_EQ(hu::HUFHKCC(3, 2, k), 5.0f) << k;
  }
  // The piece between the layer centres at 15 and 5, over VK 1.
  EXPECT_FLOAT_EQ(hu::HUFVKA(3, 2, 1), 10.0f);
  EXPECT_FLOAT_EQ(gb::CONDVERT(3, 2, 1), 1000.0f);
  // Equal transmissivities 10 x 10 on square cells: conductance k b DELC / DELR.
  EXPECT_FLOAT_EQ(gb::CONDROW(3, 2, 1), 100.0f);
  EXPECT_FLOAT_EQ(gb::CONDCOL(3, 2, 1), 50.0f);
  EXPECT_FLOAT_EQ(gb::CONDROW(6, 2, 1), 0.0f);  // last column
  EXPECT_FLOAT_EQ(gb::CONDCOL(3, 3, 2), 0.0f);  // last row
}

// Placement of a unit in the column (3, 2) of layers 20-10-0: top layer, bottom layer, trimmed
// top and bottom, and whether it counts, with and without the head limit of convertible layers
// whose heads are 16 (layer 1) and 6 (layer 2), and with the upper cell inactive.
TEST(HufProperties, UnitSpanCases) {
  FlowRun run("huf_block");
  run.put("huf.txt", ONE_UNIT);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  struct Case {
    const char* what;
    float top, bot;
    bool conv1, conv2, inactive_top;
    int flag_in;
    int kt, kb, flag;
    float top_out, bot_out;
  };
  const std::vector<Case> cases = {
      {"above the model top", 25, 15, false, false, false, 1, 1, 1, 0, 20, 15},
      {"below the model", -5, -10, false, false, false, 1, 3, 0, 1, -5, -10},
      {"below the model bottom", 15, -5, false, false, false, 1, 1, 2, 0, 15, 0},
      {"inside layer 2", 8, 2, false, false, false, 1, 2, 2, 0, 8, 2},
      {"across the head", 20, 14, true, false, false, 1, 1, 1, 0, 16, 14},
      {"above the head", 20, 17, true, false, false, 1, 1, 0, 1, 16, 17},
      {"no head limit", 20, 14, true, false, false, 0, 1, 1, 0, 20, 14},
      {"bottom above the head of layer 2", 15, 8, false, true, false, 1, 1, 1, 0, 15, 10},
      {"only in the inactive layer", 18, 14, false, false, true, 1, 2, 0, 1, 10, 14},
      {"from the inactive into the active", 18, 5, false, false, true, 1, 2, 2, 0, 10, 5},
  };
  for (const Case& c : cases) {
    hu::LTHUF(1) = c.conv1 ? 1 : 0;
    hu::LTHUF(2) = c.conv2 ? 2 : 0;
    gb::HNEW(3, 2, 1) = c.conv1 ? 16.0 : 40.0;
    gb::HNEW(3, 2, 2) = c.conv2 ? 6.0 : 40.0;
    gb::IBOUND(3, 2, 1) = c.inactive_top ? 0 : 1;
    float top = c.top, bot = c.bot;
    int kt = 0, kb = 0, flag = c.flag_in;
    SGWF2HUF7UNITSPAN(2, 3, top, bot, kt, kb, flag);
    EXPECT_EQ(flag, c.flag) << c.what;
    EXPECT_EQ(kt, c.kt) << c.what;
    EXPECT_FLOAT_EQ(top, c.top_out) << c.what;
    if (c.flag == 0) {
      EXPECT_EQ(kb, c.kb) << c.what;
      EXPECT_FLOAT_EQ(bot, c.bot_out) << c.what;
    }
  }
}

// The mean of 10**(-l d) over a piece against (10**(-l d2) - 10**(-l d1)) / (-l ln10 (d2 - d1)).
TEST(HufProperties, DepthDecayMeanAgainstTheClosedForm) {
  struct Case {
    float gs, top, bot, lambda, want;
  };
  const std::vector<Case> cases = {
      {30, 20, 10, 0.1f, static_cast<float>((std::pow(10.0, -2.0) - std::pow(10.0, -1.0)) / (-std::log(10.0)))},
      {0, 10, 0, 0.1f, static_cast<float>((1.0 - 10.0) / (-std::log(10.0)))},
      {14, 14, 0, 0.1f, static_cast<float>((std::pow(10.0, -1.4) - 1.0) / (-std::log(10.0) * 1.4))},
      {30, 20, 10, 0.0f, 1.0f},          // no decay
      {1000, 10.0f, 9.9999f, 0.1f, 1.0f},  // thin against its mean depth
      {0, 0, 0, 0.1f, 1.0f},             // an empty piece on the ground surface: no division by zero
      {0, 1, -1, 0.1f, static_cast<float>((std::pow(10.0, -0.1) - std::pow(10.0, 0.1)) / (-0.1 * std::log(10.0) * 2.0))},
  };
  for (const Case& c : cases) {
    const float m = huf_multkdep(c.gs, c.top, c.bot, c.lambda);
    EXPECT_TRUE(std::isfinite(m));
    EXPECT_NEAR(m, c.want, 1.0e-4f * std::fabs(c.want)) << c.gs << " " << c.top << " " << c.bot;
  }
}

// Resistance between the centres of layers 1 and 2 (at 15 and 5) in column (3, 2).
TEST(HufProperties, VerticalResistanceOfUnitsInSeries) {
  FlowRun run("huf_block");
  run.put("huf.txt", ONE_UNIT);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  struct Case {
    const char* what;
    float top, bot, vani, hk, vk, want;
  };
  const std::vector<Case> cases = {
      {"VK unit over both centres", 20, 0, 0, 0, 2, 5},
      {"VANI unit", 20, 0, 4, 8, 4, 5},
      {"upper half of the top layer", 20, 16, 0, 0, 2, 0},
      {"lower half of the bottom layer", 4, 0, 0, 0, 2, 0},
      {"piece between the centres", 12, 8, 0, 0, 0.5f, 8},
  };
  for (const Case& c : cases) {
    hu::HUFVKA(3, 2, 1) = 0.0f;
    hu::UNITVANI(1) = c.vani;
    hu::CELLHK(1) = c.hk;
    hu::CELLVK(1) = c.vk;
    SGWF2HUF7VKA(2, 3, c.top, c.bot, 1, 0.0f);
    EXPECT_FLOAT_EQ(hu::HUFVKA(3, 2, 1), c.want) << c.what;
  }
  // A unit that must add a resistance and has no vertical conductivity stops the run.
  hu::UNITVANI(1) = 0.0f;
  hu::CELLVK(1) = 0.0f;
  EXPECT_EQ(test_support::stop_status([] { SGWF2HUF7VKA(2, 3, 20.0f, 0.0f, 1, 0.0f); }), 1);
  EXPECT_NE(run.listing().find("  Vertical K is zero in row   2 of column   3 of unit   1 and vertical conductance "
                               "cannot be calculated (STOP SGWF2HUF7VKA)"),
            std::string::npos)
      << run.listing();
}

// Layer 1 from 20 to 10 and layer 2 from 10 to 0; unit A from 20 to 14 with VK 2, unit B from
// 14 to 0 with VK 0.5: layer 1 has 10 / (6/2 + 4/0.5), layer 2 has 0.5.
TEST(HufProperties, EffectiveVerticalConductivityOfALayer) {
  FlowRun run("huf_block");
  run.put("huf.txt",
          "# two units\n40 -1.0E30 2 4 0 0\n0 0\n0 0\nA\nCONSTANT 20.0\nCONSTANT 6.0\nB\nCONSTANT 14.0\nCONSTANT 14.0\n"
          "ALL 1.0 0.0\nHKA HK 1.0 1\nA NONE ALL\nHKB HK 1.0 1\nB NONE ALL\nVKA VK 2.0 1\nA NONE ALL\n"
          "VKB VK 0.5 1\nB NONE ALL\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  plat::Array2<float> effvk(1, gb::NCOL, 1, gb::NROW, 0.0f);
  SGWF2HUF7LAYERVK(effvk, 1);
  EXPECT_NEAR(effvk(4, 2), 10.0f / 11.0f, 1e-6f);
  effvk.fill(0.0f);
  SGWF2HUF7LAYERVK(effvk, 2);
  EXPECT_NEAR(effvk(4, 2), 0.5f, 1e-6f);
  // The set-up kept the same values per cell for the packages that read them.
  EXPECT_NEAR(hu::HUFVK(4, 2, 1), 10.0f / 11.0f, 1e-6f);
  EXPECT_NEAR(hu::HUFVK(4, 2, 2), 0.5f, 1e-6f);
  // A layer to which no unit gives a vertical conductivity stops with a message.
  hgu_top_thk(4, 2, 2, 2) = 0.0f;
  hgu_top_thk(4, 2, 1, 2) = 6.0f;
  effvk.fill(0.0f);
  EXPECT_EQ(test_support::stop_status([&] { SGWF2HUF7LAYERVK(effvk, 2); }), 1);
  EXPECT_NE(run.listing().find("No hydrogeologic unit lies in row   2 of column   4 of layer   2"), std::string::npos);
}

// A unit reaching above the model top counts in layer 1 with the part the placement keeps: unit
// A from 25 down to 14 under the top at 20 gives a piece of 6, not of its 11 m thickness.
TEST(HufProperties, EffectiveVerticalConductivityOverTheTrimmedUnit) {
  FlowRun run("huf_block");
  run.put("huf.txt",
          "# two units\n40 -1.0E30 2 4 0 0\n0 0\n0 0\nA\nCONSTANT 25.0\nCONSTANT 11.0\nB\nCONSTANT 14.0\nCONSTANT 14.0\n"
          "ALL 1.0 0.0\nHKA HK 1.0 1\nA NONE ALL\nHKB HK 1.0 1\nB NONE ALL\nVKA VK 2.0 1\nA NONE ALL\n"
          "VKB VK 0.5 1\nB NONE ALL\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  plat::Array2<float> effvk(1, gb::NCOL, 1, gb::NROW, 0.0f);
  SGWF2HUF7LAYERVK(effvk, 1);
  EXPECT_NEAR(effvk(2, 2), 10.0f / 11.0f, 1e-6f);
}

// Specific yield of a cell from 20 to 0 cut at 12 into an upper unit (SY 0.1) and a lower one
// (SY 0.3), area 1, time factor 1: coefficient C and constant D by where the heads lie.
TEST(HufProperties, SpecificYieldStorageCases) {
  FlowRun run("huf_block");
  run.put("dis.txt", "# one transient layer\n1 1 3 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 20.0\n"
                     "CONSTANT 0.0\n1.0 1 1.0 TR\n");
  run.put("bas.txt", "# all active\nFREE\nCONSTANT 1\n-999.0\nCONSTANT 15.0\n");
  run.put("huf.txt", "# two units cut at 12\n40 -1.0E30 2 4 0 0\n1\n0\nUPPER\nCONSTANT 20.0\nCONSTANT 8.0\n"
                     "LOWER\nCONSTANT 12.0\nCONSTANT 12.0\nALL 1.0 0.0\nHK HK 20.0 2\nUPPER NONE ALL\nLOWER NONE ALL\n"
                     "SS SS 1.0E-5 2\nUPPER NONE ALL\nLOWER NONE ALL\nSYU SY 0.1 1\nUPPER NONE ALL\n"
                     "SYL SY 0.3 1\nLOWER NONE ALL\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  // The set-up gave each column the specific yield just below its top.
  EXPECT_FLOAT_EQ(hu::HUFSYTOP(2, 1), 0.1f);
  struct Case {
    const char* what;
    int mode;
    double hn;
    float ho, c, d;
  };
  const std::vector<Case> cases = {
      {"both in the upper unit", 0, 14.0, 15.0f, 0.1f, 0.1f * 15.0f},
      {"both in the upper unit, rate", 1, 14.0, 15.0f, 0.1f, 0.1f * (15.0f - 14.0f)},
      {"rising from the lower unit into the upper", 0, 15.0, 10.0f, 0.1f, 0.1f * 12.0f + 0.3f * (10.0f - 12.0f)},
      {"falling from the upper unit into the lower", 1, 10.0, 15.0f, 0.3f, 0.1f * 3.0f + 0.3f * 2.0f},
      {"falling from above the top into the upper unit", 1, 18.0, 22.0f, 0.1f, 0.1f * 2.0f},
      {"falling from the boundary through the lower unit", 1, -1.0, 12.0f, 0.0f, 0.3f * 12.0f},
      {"falling from the top to the boundary", 1, 12.0, 20.0f, 0.0f, 0.1f * 8.0f},
      {"rising from the bottom to above the top", 1, 21.0, 0.0f, 0.0f, -(0.3f * 12.0f + 0.1f * 8.0f)},
  };
  for (const Case& c : cases) {
    float C = 0.0f, D = 0.0f;
    SGWF2HUF7SYSTOR(c.mode, 2, 1, 1, 20.0f, 0.0f, c.hn, c.ho, 1.0f, C, D, 1.0f);
    EXPECT_NEAR(C, c.c, 1e-6f) << c.what;
    EXPECT_NEAR(D, c.d, 1e-5f) << c.what;
  }
}

// A cell that no unit reaches loses its conductivities and is made a no-flow cell, with its
// line and one explanation; a cell of the upper layer without a unit of its own keeps its
// vertical connection to the layer below and stays active.
TEST(HufProperties, DeadNodesAreEliminatedAndListed) {
  FlowRun run("huf_block");
  run.put("huf.txt",
          "# units missing at some cells\n40 -1.0E30 2 4 0 0\n0 0\n0 0\nA\nCONSTANT 20.0\n"
          "INTERNAL 1.0 (FREE) -1\n10 0 10 10 10 10\n10 10 0 10 10 10\n10 10 10 10 10 10\nB\nCONSTANT 10.0\n"
          "INTERNAL 1.0 (FREE) -1\n10 10 10 10 10 10\n10 10 0 10 10 10\n10 10 10 0 10 10\n"
          "ALL 1.0 0.0\nHKA HK 5.0 1\nA NONE ALL\nHKB HK 2.0 1\nB NONE ALL\nVKA VK 0.5 1\nA NONE ALL\n"
          "VKB VK 0.2 1\nB NONE ALL\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_EQ(gb::IBOUND(2, 1, 1), 1);
  EXPECT_EQ(gb::IBOUND(3, 2, 1), 0);
  EXPECT_EQ(gb::IBOUND(3, 2, 2), 0);
  EXPECT_EQ(gb::IBOUND(4, 3, 2), 0);
  EXPECT_EQ(gb::HNEW(3, 2, 1), -999.0);
  const std::string lst = run.listing();
  const std::string block =
      " NODE (LAYER,ROW,COL)   1   2   3 ELIMINATED BECAUSE ALL HYDRAULIC CONDUCTIVITIES TO NODE ARE 0\n"
      " NODE (LAYER,ROW,COL)   2   2   3 ELIMINATED BECAUSE ALL HYDRAULIC CONDUCTIVITIES TO NODE ARE 0\n"
      " NODE (LAYER,ROW,COL)   2   3   4 ELIMINATED BECAUSE ALL HYDRAULIC CONDUCTIVITIES TO NODE ARE 0\n"
      "\n Nodes are often elminated for the following reasons:\n\n"
      "1) Hydrogeologic units are not continuous throughout the model domain and gaps are present, or\n"
      "2) The parameters do not define the hydraulic properties for the entire active model domain.\n\n"
      "Check the HGU and parameter definition to make sure there are not problems.\n\n\n";
  EXPECT_NE(lst.find(block), std::string::npos) << lst;
}

// Confined storage at set-up: specific storage times the unit's thickness in the cell, times the
// cell's area; with every layer confined the uppermost cell of a column takes the SYTP values
// instead (two parameters of 0.1 and 0.05 add up), and with a convertible layer they are only
// warned about.
TEST(HufProperties, ConfinedStorageAndTopStorageParameters) {
  const std::string storage = "SS SS 1.0E-4 2\nUnitA NONE ALL\nUnitB NONE ALL\nT1 SYTP 0.1 1\n1 NONE ALL\n"
                              "T2 SYTP 0.05 1\n1 NONE ALL\n";
  {
    FlowRun run("huf_block");
    run.replace("dis.txt", "1.0 1 1.0 SS", "1.0 1 1.0 TR");
    run.replace("huf.txt", "40 -1.0E30 2 4 0 0", "40 -1.0E30 2 7 0 0");
    run.put("huf.txt", run.get("huf.txt") + storage);
    ASSERT_EQ(run.setup(), -1) << run.listing();
    const float area = gb::DELR(4) * gb::DELC(2);
    EXPECT_NEAR(hu::HUFSC1(4, 2, 1), 0.15f * area, 1e-6f * area);
    EXPECT_NEAR(hu::HUFSC1(4, 2, 2), 1.0e-4f * 10.0f * area, 1e-9f * area);
  }
  FlowRun run("huf_block");
  run.replace("dis.txt", "1.0 1 1.0 SS", "1.0 1 1.0 TR");
  run.replace("huf.txt", "40 -1.0E30 2 4 0 0\n0 0\n", "40 -1.0E30 2 8 0 0\n1 0\n");
  run.put("huf.txt", run.get("huf.txt") + storage + "SY SY 0.2 2\nUnitA NONE ALL\nUnitB NONE ALL\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  const float area = gb::DELR(4) * gb::DELC(2);
  EXPECT_NEAR(hu::HUFSC1(4, 2, 1), 1.0e-4f * 10.0f * area, 1e-9f * area);
  EXPECT_NE(run.listing().find("\n\n\n   Simulation has SYTP parameter(s) defined but has a convertible layer.  SYTP will be "
                               "disregarded (GWF2HUF7RPGD)\n"),
            std::string::npos)
      << run.listing();
}
