// The layer-property flow reader: item 1 and its option words, the layer flags as read and as
// transformed into slice ordinals, the wetting line, the property arrays read directly or built
// from named parameters, the storage capacities, cell elimination and the reader's stops, with
// the listing lines character for character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
using test_support::has_exact_lines;
using test_support::has_lines;
namespace gb = karstel_grid_block;
namespace lp = lpf_property_block;

namespace {

// Property arrays of the fixture's two layers, after the flags and wetting line of a test.
const std::string kTwoLayerArrays =
    "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 0.2\n"
    "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 1.0E-5\n";

}  // namespace

TEST(LpfReader, HeadingFlagsAndInterpretationOfTheFixture) {
  FlowRun run;
  ASSERT_EQ(run.setup(), -1);
  EXPECT_TRUE(has_exact_lines(
      run.listing(),
      {"", " LPF -- LAYER-PROPERTY FLOW PACKAGE, VERSION 7, 5/2/2005", "         INPUT READ FROM UNIT   11",
       " # layer-property flow: upper layer convertible, lower confined",
       " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT   40", " HEAD AT CELLS THAT CONVERT TO DRY= -1.00000E+30",
       " No named parameters", "", "   LAYER FLAGS:",
       " LAYER       LAYTYP        LAYAVG         CHANI        LAYVKA        LAYWET",
       " " + std::string(75, '-'),
       "    1             1             0     1.000E+00             0             0",
       "    2             0             0     1.000E+00             0             0", "",
       "   INTERPRETATION OF LAYER FLAGS:",
       "                        INTERBLOCK     HORIZONTAL    DATA IN",
       "         LAYER TYPE   TRANSMISSIVITY   ANISOTROPY   ARRAY VKA   WETTABILITY",
       " LAYER      (LAYTYP)      (LAYAVG)       (CHANI)      (LAYVKA)      (LAYWET)",
       " " + std::string(75, '-'), "    1   CONVERTIBLE      HARMONIC     1.000E+00    VERTICAL K  NON-WETTABLE",
       "    2      CONFINED      HARMONIC     1.000E+00    VERTICAL K  NON-WETTABLE", "",
       " WETTING CAPABILITY IS NOT ACTIVE IN ANY LAYER"}))
      << run.listing();
  EXPECT_EQ(lp::CBC_UNIT, 40);
  EXPECT_EQ(gb::HDRYVAL, -1.0e30f);
  EXPECT_EQ(gb::LAYTRANHD(1), 1);
  EXPECT_EQ(gb::LAYSTORHD(2), 0);
  // Wetting off: the settings hold defined values, and the arrays no layer needs one element.
  EXPECT_EQ(lp::WETTING_FLAG, 0);
  EXPECT_EQ(lp::WETTING_INTERVAL, 1);
  EXPECT_EQ(lp::WETDRY.size(), 1u);
  EXPECT_EQ(lp::HANI.size(), 1u);
  EXPECT_EQ(lp::VKCB.size(), 1u);
  EXPECT_EQ(lp::SECONDARY_STORAGE.extent(3), 1);
}

// Options in lower case between an unknown word, THICKSTRT on a negative LAYTYP, HANI and
// wetting ordinals, and a wetting interval read as 0.
TEST(LpfReader, OptionsAndFlagTransformsOfThreeLayers) {
  FlowRun run;
  flow_test::three_layers(run);
  run.put("lpf.txt",
          "# three layers\n0, -999, 0 novfc bogus thickstrt\n1 0 -1\n0 1\n2\n1.0 -1.0\n0.0\n0 1 0\n1 0 0\n0.5 0 1\n"
          "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 0.2\nCONSTANT 2.0\n"
          "CONSTANT 5.0\nCONSTANT 1.5\nCONSTANT 10.0\nCONSTANT 1.0E-5\n"
          "CONSTANT 5.0\nCONSTANT 2.5\nCONSTANT 0.5\nCONSTANT 1.0E-5\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  const std::string lst = run.listing();
  EXPECT_TRUE(has_exact_lines(
      lst, {" No named parameters", " NOVFC OPTION:", " Do not apply the vertical flow correction", " THICKSTRT OPTION:",
            " Negative LAYTYP indicates confined layer with thickness computed from STRT-BOT"}))
      << lst;
  EXPECT_TRUE(has_exact_lines(
      lst, {"    1             1             0     1.000E+00             0             1",
            "    2             0             1    -1.000E+00             1             0",
            "    3            -1             2     0.000E+00             0             0",
            " Layer    3 is confined because LAYTYP<0 and THICKSTRT option is active"}))
      << lst;
  EXPECT_TRUE(has_exact_lines(lst, {"    1   CONVERTIBLE      HARMONIC     1.000E+00    VERTICAL K      WETTABLE",
                                    "    2      CONFINED   LOGARITHMIC      VARIABLE    ANISOTROPY  NON-WETTABLE",
                                    "    3      CONFINED     LOG-ARITH      VARIABLE    VERTICAL K  NON-WETTABLE", "",
                                    " WETTING CAPABILITY IS ACTIVE IN   1 LAYERS"}))
      << lst;
  EXPECT_TRUE(has_lines(lst, {"  WETTING FACTOR= 0.5000000", "  WETTING ITERATION INTERVAL= 1", "  IHDWET= 1"})) << lst;
  EXPECT_EQ(lp::NOVFC_FLAG, 1);
  EXPECT_EQ(lp::NOCVCORRECTION_FLAG, 1);
  EXPECT_EQ(lp::THICKSTRT_FLAG, 1);
  EXPECT_EQ(lp::CONSTANTCV_FLAG, 0);
  const int laytyp[3] = {1, 0, 0}, thickstrt[3] = {0, 0, 1}, laywet[3] = {1, 0, 0};
  const float chani[3] = {1.0f, -1.0f, -2.0f};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(lp::LAYTYP(k), laytyp[k - 1]) << k;
    EXPECT_EQ(lp::LAYER_THICKSTRT(k), thickstrt[k - 1]) << k;
    EXPECT_EQ(lp::LAYWET(k), laywet[k - 1]) << k;
    EXPECT_EQ(lp::CHANI(k), chani[k - 1]) << k;
    EXPECT_EQ(gb::LAYTRANHD(k), laytyp[k - 1]) << k;
  }
  EXPECT_EQ(lp::WETTING_INTERVAL, 1);
  EXPECT_EQ(lp::IHDWET, 1);
  EXPECT_EQ(lp::HANI.extent(3), 2);
  EXPECT_EQ(lp::HANI(4, 3, 1), 1.5f);  // layer 2's anisotropy in slice 1, layer 3's in slice 2
  EXPECT_EQ(lp::HANI(1, 1, 2), 2.5f);
  EXPECT_EQ(lp::WETDRY(2, 2, 1), 2.0f);
  EXPECT_EQ(lp::VKA(1, 1, 2), 10.0f);  // a ratio under LAYVKA 1
}

// Without THICKSTRT a negative LAYTYP is convertible and takes an ordinal; LAYTYP 1, 0, 1 ends
// as 1, 0, 2 with two SECONDARY_STORAGE slices.
TEST(LpfReader, ConvertibleOrdinalsAndStorageCapacities) {
  {
    // Specific storage: times the cell volume (area 10000 x thickness 10).
    FlowRun run;
    ASSERT_EQ(run.setup(), -1);
    EXPECT_FLOAT_EQ(lp::PRIMARY_STORAGE(1, 1, 2), 1.0e-5f * 100000.0f);
    EXPECT_FLOAT_EQ(lp::SECONDARY_STORAGE(4, 3, 1), 0.2f * 10000.0f);
  }
  FlowRun run;
  flow_test::three_layers(run);
  run.put("lpf.txt",
          "40 -1.0E30 0 STORAGECOEFFICIENT\n-1 0 1\n0 0 0\n1.0 1.0 1.0\n0 0 0\n0 0 0\n"
          "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-3\nCONSTANT 0.2\n"
          "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 2.0E-3\n"
          "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 4.0E-3\nCONSTANT 0.1\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_TRUE(has_exact_lines(run.listing(), {" STORAGECOEFFICIENT OPTION:",
                                              " Read storage coefficient rather than specific storage"}));
  EXPECT_TRUE(has_lines(run.listing(), {"      STORAGE COEFFICIENT =  1.000000E-03 FOR LAYER   1"})) << run.listing();
  EXPECT_EQ(lp::LAYTYP(1), 1);
  EXPECT_EQ(lp::LAYTYP(2), 0);
  EXPECT_EQ(lp::LAYTYP(3), 2);
  EXPECT_EQ(lp::SECONDARY_STORAGE.extent(3), 2);
  // Cell (2, 2): DELR 50, DELC 80, area 4000. A storage coefficient times the area only.
  EXPECT_FLOAT_EQ(lp::PRIMARY_STORAGE(2, 2, 1), 1.0e-3f * 4000.0f);
  EXPECT_FLOAT_EQ(lp::PRIMARY_STORAGE(2, 2, 3), 4.0e-3f * 4000.0f);
  EXPECT_FLOAT_EQ(lp::SECONDARY_STORAGE(2, 2, 1), 0.2f * 4000.0f);
  EXPECT_FLOAT_EQ(lp::SECONDARY_STORAGE(2, 2, 2), 0.1f * 4000.0f);
}

// A steady-state run reads no storage arrays, even when SS and SY parameters are defined.
TEST(LpfReader, SteadyStateReadsNoStorage) {
  FlowRun run;
  run.replace("dis.txt", "1.0 1 1.0 TR", "1.0 1 1.0 SS");
  run.put("lpf.txt",
          "0 -1.0E30 2\n1 0\n0 0\n1.0 1.0\n0 0\n0 0\n"
          "s SS 1.0E-5 1\n1 NONE ALL\ny SY 0.2 1\n1 NONE ALL\n"
          "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 5.0\nCONSTANT 0.5\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_EQ(lp::PRIMARY_STORAGE.size(), 1u);
  EXPECT_EQ(lp::SECONDARY_STORAGE.size(), 1u);
  EXPECT_EQ(lp::HK(1, 1, 2), 5.0f);
}

// Property arrays built from named parameters: one print-code line per parameter-defined block,
// the coverage check, and NOPARCHECK, under which uncovered cells hold 0.
TEST(LpfReader, ArraysFromNamedParameters) {
  const std::string defs =
      "hk_all HK 4.0 2\n1 NONE ALL\n2 NONE ALL\n"
      "vk_top VK 0.25 1\n1 NONE ALL\n";
  const std::string blocks = "0\n0\nCONSTANT 1.0E-5\nCONSTANT 0.2\n2\n0\nCONSTANT 1.0E-5\n";
  {
    FlowRun run;
    run.put("lpf.txt", "40 -1.0E30 2 NOPARCHECK\n1 0\n0 0\n1.0 1.0\n0 0\n0 0\n" + defs + blocks);
    ASSERT_EQ(run.setup(), -1) << run.listing();
    const std::string lst = run.listing();
    EXPECT_TRUE(has_exact_lines(lst, {"", " PARAMETERS DEFINED IN THE LPF PACKAGE"})) << lst;
    EXPECT_TRUE(has_exact_lines(lst, {"", "    HYD. COND. ALONG ROWS FOR LAYER   2 WILL BE DEFINED BY PARAMETERS",
                                      " (PRINT FLAG=   2)"}))
        << lst;
    EXPECT_EQ(lp::HK(3, 2, 1), 4.0f);
    EXPECT_EQ(lp::HK(3, 2, 2), 4.0f);
    EXPECT_EQ(lp::VKA(3, 2, 1), 0.25f);
    EXPECT_EQ(lp::VKA(3, 2, 2), 0.0f);  // no VK cluster for layer 2
    EXPECT_EQ(lp::PARAM_PRINT_FLAG(1, 2), 2);
    EXPECT_EQ(lp::PARAM_PRINT_FLAG(2, 1), 0);
  }
  FlowRun run;  // the same without NOPARCHECK: layer 2's VKA leaves active cells uncovered
  run.put("lpf.txt", "40 -1.0E30 2\n1 0\n0 0\n1.0 1.0\n0 0\n0 0\n" + defs + blocks);
  EXPECT_EQ(run.setup(), 1);
  EXPECT_TRUE(has_lines(run.listing(), {" ROW:     3, COLUMN:     4 IN LAYER   2 NOT DEFINED FOR PARAMETER TYPE VK", "",
                                        " PARAMETER DEFINITIONS INCOMPLETE -- STOP EXECUTION (UPARARRCK)"}))
      << run.listing();
}

// Inputs that stop the reader, with the listing lines that explain them.
TEST(LpfReader, StopsWithTheirListingLines) {
  struct Case {
    std::string lpf;  // whole LPF file
    std::vector<std::string> lines;
  };
  const std::string flags = "1 0\n0 0\n1.0 1.0\n0 0\n0 0\n";
  const std::vector<Case> cases = {
      {"40 -1.0E30 0\n0 0\n0 0\n1.0 1.0\n0 0\n0 1\n" + kTwoLayerArrays,
       {"  LAYWET is not 0 and LAYTYP is 0 for layer: 2", "  LAYWET must be 0 if LAYTYP is 0"}},
      {"40 -1.0E30 0\n1 0\n0 3\n1.0 1.0\n0 0\n0 0\n" + kTwoLayerArrays,
       {"        3 IS AN INVALID LAYAVG VALUE -- MUST BE 0, 1, or 2"}},
      {"40 -1.0E30 0\n1 0\n-1 0\n1.0 1.0\n0 0\n0 0\n" + kTwoLayerArrays,
       {"       -1 IS AN INVALID LAYAVG VALUE -- MUST BE 0, 1, or 2"}},
      {"40 -1.0E30 1\n" + flags + "k HX 1.0 1\n1 NONE ALL\n", {"  Invalid parameter type for LPF Package"}},
      {"40 -1.0E30 1\n" + flags + "an HANI 1.0 1\n1 NONE ALL\n",
       {"", " ERROR: WHEN A HANI PARAMETER IS USED, CHANI FOR ALL LAYERS",
        " MUST BE LESS THAN OR EQUAL TO 0.0 -- STOP EXECUTION (GWF2LPF7AR)"}},
      {"40 -1.0E30 1\n1 0\n0 0\n1.0 1.0\n0 1\n0 0\nvk2 VK 1.0 1\n2 NONE ALL\n",
       {"", " LAYVKA entered for layer   2 is:   1; however, layer   2 is",
        " listed in a cluster for parameter \"vk2       \" of type VK and",
        " parameters of type VK can apply only to layers for which",
        " LAYVKA is specified as zero -- STOP EXECUTION (SGWF2LPF7CK)"}},
      {"40 -1.0E30 1\n" + flags + "va VANI 1.0 1\n1 NONE ALL\n",
       {"", " LAYVKA entered for layer   1 is:   0; however, layer   1 is",
        " listed in a cluster for parameter \"va        \" of type VANI and",
        " parameters of type VANI can apply only to layers for which",
        " LAYVKA is not specified as zero -- STOP EXECUTION (SGWF2LPF7CK)"}},
      {"40 -1.0E30 1\n" + flags + "vk9 VK 1.0 1\n9 NONE ALL\n",
       {"", " LAYER      9 NAMED IN A CLUSTER OF PARAMETER \"vk9       \" IS NOT A LAYER OF THE GRID -- STOP EXECUTION "
            "(SGWF2LPF7CK)"}},
      {"40 -1.0E30 0\n" + flags + "CONSTANT -10.0\n",
       {"", " NEGATIVE VALUE  -10.000     OF HYD. COND. ALONG ROWS FOR LAYER   1, ROW     1, COLUMN     1",
        " VALUES OF THIS ARRAY MUST NOT BE NEGATIVE -- STOP EXECUTION (GWF2LPF7AR)"}},
      {"40 -1.0E30 0\n" + flags + "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 0.2\nCONSTANT 5.0\n"
                                  "INTERNAL 1.0 (FREE) -1\n1 1 1 1\n1 1 1 1\n1 1 -0.5 1\n",
       {"", " NEGATIVE VALUE -0.50000     OF VERTICAL HYD. COND. FOR LAYER   2, ROW     3, COLUMN     3",
        " VALUES OF THIS ARRAY MUST NOT BE NEGATIVE -- STOP EXECUTION (GWF2LPF7AR)"}},
      {"40 -1.0E30 0\n1 0\n0 x\n", {" KARSTEL INPUT ERROR: UNREADABLE VALUE IN LAYAVG IN FILE"}},
      {"40 -1.0E30 0\n1 0\n0 0\n1.0\n", {" KARSTEL INPUT ERROR: END OF FILE WHILE READING CHANI IN FILE"}},
  };
  for (const Case& c : cases) {
    FlowRun run;
    run.put("lpf.txt", c.lpf);
    EXPECT_EQ(run.setup(), 1) << c.lpf;
    const std::string lst = run.listing();
    if (c.lines.size() == 1 && c.lines[0].find("INPUT ERROR") != std::string::npos) {
      EXPECT_NE(lst.find(c.lines[0] + " \"lpf.txt\""), std::string::npos) << lst;
    } else {
      EXPECT_TRUE(has_lines(lst, c.lines)) << c.lpf << "\n" << lst;
    }
  }
}

// Cells that no hydraulic conductivity connects are eliminated at set-up: HK 0 and no vertical
// connection (VKA 0 in the cell or in both vertical neighbours).
TEST(LpfReader, CellEliminationAtSetUp) {
  FlowRun run;
  run.put("lpf.txt",
          "40 -1.0E30 0\n0 0\n0 0\n1.0 1.0\n0 0\n0 0\n"
          "INTERNAL 1.0 (FREE) -1\n0 10 0 10\n10 10 10 10\n10 10 10 0\n"
          "INTERNAL 1.0 (FREE) -1\n1 1 0 1\n1 1 1 1\n1 1 1 1\n"
          "CONSTANT 1.0E-5\n"
          "CONSTANT 5.0\n"
          "INTERNAL 1.0 (FREE) -1\n1 1 1 1\n1 1 1 1\n1 1 1 0\n"
          "CONSTANT 1.0E-5\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  // (1,1,1): HK 0 but vertical conductivity in itself and below: kept. (3,1,1): VKA 0: gone.
  // (4,3,1): HK 0 and the cell below has VKA 0: cut off below and (top layer) above: gone.
  EXPECT_EQ(gb::IBOUND(1, 1, 1), 1);
  EXPECT_EQ(gb::IBOUND(3, 1, 1), 0);
  EXPECT_EQ(gb::IBOUND(4, 3, 1), 0);
  EXPECT_EQ(gb::HNEW(3, 1, 1), -999.0);
  EXPECT_TRUE(has_exact_lines(run.listing(), {" NODE (LAYER,ROW,COL)   1     1     3 ELIMINATED BECAUSE ALL HYDRAULIC",
                                              " CONDUCTIVITIES TO NODE ARE 0",
                                              " NODE (LAYER,ROW,COL)   1     3     4 ELIMINATED BECAUSE ALL HYDRAULIC",
                                              " CONDUCTIVITIES TO NODE ARE 0"}))
      << run.listing();
  // The confined layers' conductances are fixed at set-up; none reaches an eliminated cell.
  EXPECT_EQ(gb::CONDROW(2, 1, 1), 0.0f);
  EXPECT_EQ(gb::CONDVERT(3, 1, 1), 0.0f);
  EXPECT_GT(gb::CONDVERT(1, 1, 1), 0.0f);
}
