// Unsaturated-zone package: set-up of the columns, the refused inputs, the stress-period rates and
// the starting wave profile, on the flow-package test grid (4 columns, 3 rows, 2 layers; top 20,
// bottoms 10 and 0; heads 15; upper layer convertible with specific yield 0.2, VKA 1).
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
using flow_test::FlowRun;

constexpr int UZF_SETUP_UNIT = 45;

// A UZF file: item 1 as given, then the arrays of the set-up and one stress period.
std::string uzf_file(const std::string& item1, const std::string& extent = "CONSTANT 1",
                     const std::string& rest = "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.30\n") {
  return "# unsaturated zone\n" + item1 + "\n" + extent + "\n" + rest;
}

struct UzfRun {
  FlowRun run{"flow_lpf"};
  explicit UzfRun(const std::string& text, const std::string& extra_units = {}) {
    run.put("uzf.txt", text);
    run.replace("karstel.nam", "LPF   11  lpf.txt\n",
                "LPF   11  lpf.txt\nDATA  45  uzf.txt\nDATA(BINARY)  41  uzcbc.bin  REPLACE\n" + extra_units);
  }
  // Basic and flow set-up, then the package's; returns the package's stop status (-1: none).
  int setup(int& unit) {
    if (run.setup() != -1) throw std::runtime_error("the basic set-up stopped");
    return test_support::stop_status([&] { GWF2UZF1AR(unit, 0, 11, 0, 0, 1); });
  }
  int setup() {
    int unit = UZF_SETUP_UNIT;
    return setup(unit);
  }
};

TEST(UzfSetup, ColumnPropertiesAndWaveCapacity) {
  UzfRun r(uzf_file("1 1 0 0 41 0 3 5 0 0.0"));
  ASSERT_EQ(r.setup(), -1);
  EXPECT_EQ(uz::NSETS2, 20);
  EXPECT_EQ(uz::NWAVMAX, 63);
  EXPECT_EQ(uz::NUZACTIVE, 12);
  EXPECT_FLOAT_EQ(uz::SURFRELIEF, 1.0e-6f);
  // Residual water content from the upper layer's specific yield: 0.35 - 0.2.
  EXPECT_NEAR(uz::THTR(2, 3), 0.15f, 1e-6f);
  EXPECT_FLOAT_EQ(uz::THTI(2, 3), 0.30f);
  EXPECT_EQ(uz::ICELLRC(1, 6), 2);
  EXPECT_EQ(uz::ICELLRC(2, 6), 2);
  // The wave store and the per-layer fluxes hold room beyond their counts.
  EXPECT_EQ(uz::WAVEDEPTH.extent(1), 65);
  EXPECT_EQ(uz::UZTRFLUX.extent(1), gb::NLAY + 1);
}

TEST(UzfSetup, InitialContentBelowResidualIsRaisedAndDryCellsSwitchOff) {
  UzfRun r(uzf_file("1 1 0 0 0 0 3 20 0 0.5", "INTERNAL 1 (FREE) -1\n1 1 1 1\n1 0 1 1\n1 1 1 1",
                    "INTERNAL 1.0 (FREE) -1\n1 1 1 1\n1 1 0 1\n1 1 1 1\n"
                    "CONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.10\n"));
  ASSERT_EQ(r.setup(), -1);
  EXPECT_FLOAT_EQ(uz::THTI(1, 1), uz::THTR(1, 1));
  EXPECT_EQ(uz::IUZEXTENT(2, 2), 0);
  EXPECT_EQ(uz::IUZEXTENT(3, 2), 0);  // no vertical conductivity
  EXPECT_EQ(uz::NUZACTIVE, 11);       // counted as read
  EXPECT_NE(r.run.listing().find("SATURATED VERTICAL K FOR CELL AT ROW     2, COL.     3 IS LESS THAN OR EQUAL TO"),
            std::string::npos);
}

// Messages that switch a column off: a line holding one blank, then the text from the first
// column; the gage table opens the same way.
TEST(UzfSetup, ListingMessagesStartInTheFirstColumn) {
  UzfRun r(uzf_file("1 1 0 0 0 0 3 20 1 0.5", "CONSTANT 1",
                    "INTERNAL 1.0 (FREE) -1\n1 1 1 1\n1 1 0 1\n1 1 1 1\n"
                    "CONSTANT 3.5\nINTERNAL 1.0 (FREE) -1\n0 0.35 0.35 0.35\n0.35 0.35 0.35 0.35\n"
                    "0.35 0.35 0.35 0.35\nCONSTANT 0.30\n") +
               "2 3 46 1\n",
           "DATA  46  gage1.txt  REPLACE\n");
  ASSERT_EQ(r.setup(), -1);
  const std::string lst = r.run.listing();
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {" ", "SATURATED VERTICAL K FOR CELL AT ROW     2, COL.     3 IS LESS THAN OR EQUAL TO ZERO-- SETTING "
                 "UNSATURATED FLOW IN CELL TO INACTIVE"}))
      << lst;
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {" ", "SATURATED WATER CONTENT FOR CELL AT ROW     1, COL.     1 IS LESS THAN OR EQUAL TO ZERO-- SETTING "
                 "UNSATURATED FLOW IN CELL TO INACTIVE       0.000"}))
      << lst;
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {" ",
            "UNSATURATED FLOW RESULTS WILL BE PRINTED TO SEPARATE FILES FOR SELECTED MODEL CELLS, AND TIME STEPS AS "
            "DEFINED BY OUTPUT CONTROL PACKAGE ",
            "", "SELECTED MODEL CELLS ARE: "}))
      << lst;
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {" ", "WARNING--- RECORD       1 IS NOT IN ACTIVE AREA OF UNSATURATED FLOW;  NO OUTPUT WILL BE PRINTED TO "
                 "THIS FILE", ""}))
      << lst;
  EXPECT_EQ(uz::IUZEXTENT(1, 1), 0);
  EXPECT_EQ(uz::IUZGAGE(3, 1), 0);
}

// The option words before item 1: each optional, upper or lower case, taken in the order
// SPECIFYTHTR, SPECIFYTHTI, NOSURFLEAK; a word out of that order is not recognised.
TEST(UzfSetup, OptionWords) {
  struct Case {
    std::string line;
    int thtr, thti, noleak;
  };
  const Case cases[] = {
      {"", 0, 0, 0},
      {"SPECIFYTHTR SPECIFYTHTI NOSURFLEAK\n", 1, 1, 1},
      {"specifythti\n", 0, 1, 0},
      {"SPECIFYTHTR NOSURFLEAK\n", 1, 0, 1},
      {"NOSURFLEAK SPECIFYTHTR\n", 0, 0, 1},
  };
  for (const auto& c : cases) {
    // Without wave routing only the extent and the conductivity follow item 1.
    UzfRun r("# options\n" + c.line + "1 0 0 0 0 0 0 0.5\nCONSTANT 1\nCONSTANT 0.5\n");
    ASSERT_EQ(r.setup(), -1) << c.line;
    EXPECT_EQ(uz::ISPECTHTR, c.thtr) << c.line;
    EXPECT_EQ(uz::ISPECTHTI, c.thti) << c.line;
    EXPECT_EQ(uz::INOSURFLEAK, c.noleak) << c.line;
    EXPECT_EQ(uz::NTRAIL, 1) << c.line;
    EXPECT_EQ(uz::NWAVMAX, 1) << c.line;
    EXPECT_FLOAT_EQ(uz::VKSAT(4, 3), 0.5f) << c.line;
  }
}

// A negative IUZFOPT takes the conductivity from LPF (as 2 does); without LPF, HUF or UPW to
// take it from, the columns would have none and the input is refused.
TEST(UzfSetup, NegativeOptionNeedsAConductivitySource) {
  const std::string text = uzf_file("2 -3 0 0 0 0 0 0.5", "CONSTANT 1", "");
  {
    UzfRun r(text);
    ASSERT_EQ(r.setup(), -1);
    EXPECT_FLOAT_EQ(uz::VKSAT(2, 2), 1.0f);  // VKA of the upper layer
  }
  UzfRun r(text);
  ASSERT_EQ(r.run.setup(), -1);
  int unit = UZF_SETUP_UNIT;
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([&] { GWF2UZF1AR(unit, 11, 0, 0, 0, 1); });  // as under BCF
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_GT(status, 0);
  EXPECT_NE(console.find("IUZFOPT -3 GIVES THE COLUMNS NO VERTICAL CONDUCTIVITY"), std::string::npos) << console;
}

// Residual water content THTS - SY from the specific yield of the uppermost active cell, as each
// flow package keeps it: BCF's secondary storage (layer type 3) or its primary storage (type 1),
// UPW's specific-yield array under the Newton solver. THTS 0.35.
TEST(UzfSetup, ResidualContentFromEachFlowPackage) {
  struct Case {
    const char* name;
    const char* fixture;
    int ibcf, izkr;
    float thtr;
  };
  const Case cases[] = {
      {"BCF type 3", "flow_bcf", 11, 0, 0.35f - 0.2f},
      {"BCF type 1", "flow_bcf", 11, 0, 0.35f - 0.25f},
      {"UPW", "flow_upw", 0, 12, 0.35f - 0.2f},
  };
  for (const auto& c : cases) {
    FlowRun run(c.fixture);
    run.put("uzf.txt", uzf_file("1 1 0 0 0 0 3 20 0 0.5"));
    run.put("karstel.nam", run.get("karstel.nam") + "DATA  45  uzf.txt\n");
    if (std::string(c.name) == "BCF type 1")
      run.replace("bcf.txt", "3 0\nCONSTANT 1.0\nCONSTANT 1.0E-4\nCONSTANT 10.0\nCONSTANT 0.1\nCONSTANT 0.2\n",
                  "1 0\nCONSTANT 1.0\nCONSTANT 0.25\nCONSTANT 10.0\nCONSTANT 0.1\n");
    ASSERT_EQ(c.izkr > 0 ? flow_test::setup_upw(run) : run.setup(), -1) << c.name;
    int unit = UZF_SETUP_UNIT;
    ASSERT_EQ(test_support::stop_status([&] { GWF2UZF1AR(unit, c.ibcf, 0, 0, c.izkr, 1); }), -1) << c.name;
    EXPECT_NEAR(uz::THTR(3, 2), c.thtr, 1e-6f) << c.name;
    EXPECT_FLOAT_EQ(uz::THTI(3, 2), 0.30f) << c.name;
    EXPECT_EQ(uz::IUZEXTENT(3, 2), 1) << c.name;
  }
}

TEST(UzfSetup, ConductivityFromTheFlowPackage) {
  UzfRun r(uzf_file("2 2 0 0 0 0 3 20 0 1.0", "CONSTANT 1", "CONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.30\n"));
  ASSERT_EQ(r.setup(), -1);
  EXPECT_FLOAT_EQ(uz::VKSAT(4, 3), 1.0f);  // VKA of the upper layer
}

TEST(UzfSetup, InputsThatSwitchThePackageOff) {
  struct Case {
    std::string item1, listing;
  };
  const Case cases[] = {
      {"1 3 0 0 0 0 3 20 0 1.0", " VERTICAL FLOW IN VADOSE ZONE IS ACTIVE AND IUZFOPT IS NOT 1 OR 2 "},
      {"1 1 0 0 0 0 0 20 0 1.0", " VERTICAL FLOW IN VADOSE ZONE IS ACTIVE AND NUMBER OF TRAILING WAVES IS ZERO  -- "},
  };
  for (const auto& c : cases) {
    UzfRun r(uzf_file(c.item1));
    int unit = UZF_SETUP_UNIT;
    EXPECT_EQ(r.setup(unit), -1) << c.item1;
    EXPECT_EQ(unit, 0) << c.item1;
    EXPECT_NE(r.run.listing().find(c.listing), std::string::npos) << c.item1;
  }
}

TEST(UzfSetup, RefusedInputsStopNamingTheFileAndLine) {
  struct Case {
    std::string text, console;
  };
  const Case cases[] = {
      {uzf_file("1 -1 0 0 0 0 0 0.5"), "IUZFOPT -1 GIVES THE COLUMNS NO VERTICAL CONDUCTIVITY"},
      {uzf_file("2 1 0 0 0 0 3 20 0 0.5", "CONSTANT 3"), "IUZEXTENT 3 AT ROW 1, COLUMN 1 NAMES A LAYER BELOW THE GRID"},
      {uzf_file("1 1 0 0 0 0 1 20 0 0.5"), "NTRAIL MUST BE AT LEAST 2"},
      {uzf_file("1 1 0 0 0 0 3 20 0 0.5", "CONSTANT 1",
                "CONSTANT 0.5\nCONSTANT 0.5\nCONSTANT 0.35\nCONSTANT 0.30\n"),
       "BROOKS-COREY EPSILON"},
      {uzf_file("1 1 0 0 0 0 3 20 1 0.5") + "4 2 46 1\n", "ROW NUMBER       4 FOR RECORD       1 IS NOT A VALID NUMBER"},
      {uzf_file("1 1 0 0 0 0 3 20 1 0.5") + "2 5 46 1\n", "COLUMN NUMBER       5 FOR RECORD       1"},
      {uzf_file("4 1 0 0 0 0 3 20 0 0.5"), "ILLEGAL RECHARGE OPTION CODE IN UZF (NUZTOP = 4)"},
      {uzf_file("1 1 0 0 9 0 3 20 0 0.5"), "UZF CELL-BY-CELL UNIT 9 IS NOT A BINARY FILE"},
  };
  for (const auto& c : cases) {
    UzfRun r(c.text, "DATA  46  gage1.txt  REPLACE\n");
    testing::internal::CaptureStdout();
    const int status = r.setup();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_GT(status, 0) << c.console;
    EXPECT_NE(console.find("uzf.txt line"), std::string::npos) << console;
    EXPECT_NE(console.find(c.console), std::string::npos) << console;
  }
}

// Counts and codes read from the file are bounded before anything is sized or negated from them.
TEST(UzfSetup, CountsAndCodesBoundedBeforeUse) {
  struct Case {
    std::string text, console;
  };
  const Case cases[] = {
      {uzf_file("1 1 0 0 0 0 3 20 2000000000 0.5"), "NUZGAGEREC 2000000000 NEEDS A LINE EACH, BUT ONLY 5 LINES"},
      {uzf_file("1 1 0 0 0 0 100000 100000 0 0.5"), "(NSETS2 + 1) * NTRAIL = 10000100000 WAVES ARE TOO LARGE"},
      {uzf_file("1 1 0 0 0 0 2000 100000 0 0.5"), "(NSETS2 + 1) * NTRAIL = 200002000 WAVES ARE TOO LARGE"},
      {uzf_file("1 1 0 0 -2147483648 0 3 20 0 0.5"), "ICBCUNIT1 -2147483648 IS OUT OF RANGE"},
      {uzf_file("1 1 0 0 0 0 -2147483648 20 0 0.5"), "NTRAIL -2147483648 IS OUT OF RANGE"},
      {uzf_file("2 1 0 0 0 0 3 20 0 0.5", "CONSTANT -2147483648"), "IUZEXTENT -2147483648 AT ROW 1, COLUMN 1"},
      {uzf_file("1 1 0 0 0 0 3 20 1 0.5") + "-2147483648\n", "GAGE UNIT -2147483648 OF UZF GAGE RECORD 1 IS OUT"},
  };
  for (const auto& c : cases) {
    UzfRun r(c.text);
    testing::internal::CaptureStdout();
    const int status = r.setup();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_GT(status, 0) << c.console;
    EXPECT_NE(console.find("uzf.txt"), std::string::npos) << console;
    EXPECT_NE(console.find(c.console), std::string::npos) << console;
  }
}

// A stop whose explanation the listing gives in its own words does not repeat it there.
TEST(UzfSetup, StopExplainedOnceInTheListing) {
  UzfRun r(uzf_file("4 1 0 0 0 0 3 20 0 0.5"));
  testing::internal::CaptureStdout();
  EXPECT_GT(r.setup(), 0);
  testing::internal::GetCapturedStdout();
  const std::string lst = r.run.listing();
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {" ILLEGAL RECHARGE OPTION CODE IN UZF (NUZTOP =     4) -- SIMULATION ABORTING"}))
      << lst;
  EXPECT_EQ(lst.find("ILLEGAL RECHARGE OPTION CODE IN UZF (NUZTOP = 4)"), std::string::npos) << lst;
}

TEST(UzfSetup, GageRecordsAndHeaders) {
  UzfRun r(uzf_file("1 1 0 0 0 0 3 20 3 0.5") + "2 3 46 1\n-47\n2 2 0 3\n",
           "DATA  46  gage1.txt  REPLACE\nDATA  47  gage2.txt  REPLACE\n");
  ASSERT_EQ(r.setup(), -1);
  EXPECT_EQ(uz::NUZGAGEREC, 3);
  EXPECT_EQ(uz::IUZGAGE(3, 2), 47);
  EXPECT_EQ(uz::IUZGAGE(4, 2), 4);
  plat::close_unit(46);
  plat::close_unit(47);
  EXPECT_TRUE(test_support::has_lines(r.run.get("gage1.txt"),
                                      {" \"LOCATION OF SPECIFIED CELL FOR PRINTING VOLUMES IN UNSATURATED ZONE: GAGE    1"
                                       " ROW, COLUMN    2,   3 INITIAL LAYER ASSIGMENT    1\""}));
  EXPECT_TRUE(test_support::has_lines(r.run.get("gage2.txt"),
                                      {" \"UNSATURATED MASS BALANCE COMPONENTS FOR ENTIRE MODEL \""}));
}

// Without wave routing a water-content gage (option 3) is removed and the next record takes its
// place; an option above 4 is echoed and gets no header; a negative count reads no records.
TEST(UzfSetup, GageRecordsRemovedEchoedAndSkipped) {
  {
    UzfRun r("# gages\n1 0 0 0 0 0 3 0.5\nCONSTANT 1\nCONSTANT 0.5\n2 2 46 3\n2 3 46 5\n-47\n",
             "DATA  46  gage1.txt  REPLACE\nDATA  47  gage2.txt  REPLACE\n");
    ASSERT_EQ(r.setup(), -1);
    EXPECT_EQ(uz::NUZGAGEREC, 2);
    EXPECT_EQ(uz::IUZGAGE(1, 1), 2);
    EXPECT_EQ(uz::IUZGAGE(2, 1), 3);
    EXPECT_EQ(uz::IUZGAGE(3, 1), 46);
    EXPECT_EQ(uz::IUZGAGE(4, 1), 5);
    EXPECT_EQ(uz::IUZGAGE(3, 2), 47);
    plat::close_unit(46);
    plat::close_unit(47);
    const std::string lst = r.run.listing();
    EXPECT_NE(lst.find("**WARNING** Printing of water content profiles is not possible when IUZFOPT <= 0."),
              std::string::npos);
    EXPECT_NE(lst.find("Removing gage"), std::string::npos);
    EXPECT_TRUE(test_support::has_exact_lines(lst, {"       2             3                 46                 5",
                                                    "       0             0                 47                 4"}))
        << lst;
    EXPECT_EQ(r.run.get("gage1.txt"), "");
    EXPECT_TRUE(test_support::has_lines(r.run.get("gage2.txt"),
                                        {" \"UNSATURATED MASS BALANCE COMPONENTS FOR ENTIRE MODEL \""}));
  }
  UzfRun r("# gages\n1 0 0 0 0 0 -2 0.5\nCONSTANT 1\nCONSTANT 0.5\n");
  ASSERT_EQ(r.setup(), -1);
  EXPECT_EQ(uz::IUZGAGE.extent(2), 1);
  EXPECT_EQ(r.run.listing().find("SELECTED MODEL CELLS ARE"), std::string::npos);
}

// ---- Stress-period input and starting profile ----

TEST(UzfStressPeriod, InfiltrationAboveConductivityBecomesExcess) {
  UzfRun r(uzf_file("1 1 0 0 0 0 3 20 0 0.5") +
           "0\nINTERNAL 1.0 (FREE) -1\n0.5 1.0 -0.2 0.1\n0.1 0.1 0.1 0.1\n0.1 0.1 0.1 0.1\n");
  ASSERT_EQ(r.setup(), -1);
  flow_test::start_first_step();
  ASSERT_EQ(test_support::stop_status([] { GWF2UZF1RP(UZF_SETUP_UNIT, 1, 0, 1); }), -1);
  EXPECT_FLOAT_EQ(uz::UZINFRATE(1, 1), 0.5f);  // equal to VKSAT: no excess
  EXPECT_FLOAT_EQ(uz::UZEXCESSINF(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(uz::UZINFRATE(2, 1), 0.5f);
  EXPECT_FLOAT_EQ(uz::UZEXCESSINF(2, 1), 0.5f * 100.0f * 50.0f);
  EXPECT_FLOAT_EQ(uz::UZINFRATE(3, 1), 0.0f);
  EXPECT_NE(r.run.listing().find("INFILTRATION RATE FOR CELL AT ROW     1, COLUMN     3 IS LESS THAN ZERO"),
            std::string::npos);
}

// Transient first period: the starting wave carries the flux of THTI down from the smoothing
// elevation to the water table, and stores (depth x area x (THTI - THTR)).
TEST(UzfStressPeriod, StartingProfileFromInitialWaterContent) {
  UzfRun r(uzf_file("1 1 0 0 0 0 3 20 0 0.5") + "0\nCONSTANT 0.1\n");
  ASSERT_EQ(r.setup(), -1);
  flow_test::start_first_step();
  ASSERT_EQ(test_support::stop_status([] { GWF2UZF1RP(UZF_SETUP_UNIT, 1, 0, 1); }), -1);
  const double thtr = uz::THTR(2, 2), delta = 0.30 - thtr;
  const double depth = 20.0 - 0.25f - 15.0;
  EXPECT_NEAR(uz::WAVEDEPTH(1, 6), depth, 1e-5);
  EXPECT_NEAR(uz::WAVEFLUX(1, 6), 0.5 * std::pow(delta / (0.35 - thtr), 3.5), 1e-6);
  EXPECT_NEAR(uz::UZSTORAGE(2, 2), depth * 50.0 * 80.0 * delta, 1e-2);
  EXPECT_DOUBLE_EQ(uz::UZSURFFLUXOLD(2, 2), uz::WAVEFLUX(1, 6));
  EXPECT_DOUBLE_EQ(uz::UZHEADOLD(2, 2), 15.0);
  // Per layer: the unsaturated part of layer 1 and none of the saturated layer 2 above THTR.
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 1), (0.30f - thtr) * 5.0, 1e-5);
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 2), (0.35f - thtr) * 10.0, 1e-5);
}

// Steady first period: the water content is the Brooks-Corey inversion of the infiltration rate.
TEST(UzfStressPeriod, SteadyStartingProfileByInversion) {
  UzfRun r(uzf_file("1 1 0 0 0 0 3 20 0 0.5", "CONSTANT 1", "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\n") +
           "0\nCONSTANT 0.1\n");
  r.run.replace("dis.txt", "1.0 1 1.0 TR", "1.0 1 1.0 SS");
  ASSERT_EQ(r.setup(), -1);
  flow_test::start_first_step();
  ASSERT_EQ(test_support::stop_status([] { GWF2UZF1RP(UZF_SETUP_UNIT, 1, 0, 1); }), -1);
  EXPECT_DOUBLE_EQ(uz::WAVEFLUX(1, 1), 0.1f);
  const double theta = uz::WAVETHETA(1, 1);
  EXPECT_NEAR(uzf_flux_of_theta(theta, uz::THTR(1, 1), 0.35f, 0.5f, 3.5f), 0.1, 1e-7);
  EXPECT_DOUBLE_EQ(uz::UZSTORAGE(1, 1), 0.0);  // not computed for a steady period
}

TEST(UzfBrooksCorey, InversionRoundTrip) {
  struct Case {
    double q;
    float thts, ks, eps;
  };
  const Case cases[] = {{0.1, 0.35f, 0.5f, 3.5f}, {1.0e-4, 0.30f, 2.0f, 4.0f}, {0.5, 0.40f, 0.5f, 7.5f}};
  for (const auto& c : cases) {
    const double theta = uzf_theta_of_flux(c.q, 0.1, c.thts, c.ks, c.eps);
    EXPECT_GT(theta, 0.1);
    EXPECT_LE(theta, c.thts + 1e-9);
    EXPECT_NEAR(uzf_flux_of_theta(theta, 0.1, c.thts, c.ks, c.eps), c.q, 1e-6 * c.q);
  }
  EXPECT_NEAR(uzf_theta_of_flux(0.5, 0.1, 0.35f, 0.5f, 3.5f), 0.35, 1e-7);  // saturated at Ks
}

// A gage on a column that a stress period switched off (its cell became inactive) reports zeros.
TEST(UzfGage, SwitchedOffColumnWritesZeros) {
  UzfRun r(uzf_file("2 1 0 0 0 0 3 20 1 0.5") + "2 2 46 1\n0\nCONSTANT 0.1\n", "DATA  46  gage1.txt  REPLACE\n");
  ASSERT_EQ(r.setup(), -1);
  gb::IBOUND(2, 2, 1) = 0;
  flow_test::start_first_step();
  GWF2UZF1RP(UZF_SETUP_UNIT, 1, 0, 1);
  EXPECT_EQ(uz::IUZEXTENT(2, 2), 0);
  GWF2UZF1FM(1, 1, 1, 0, 0, 0, 0, 1);
  GWF2UZF1BD(1, 1, 0, 0, 1);
  plat::close_unit(46);
  const std::string gage = r.run.get("gage1.txt");
  std::string expected = std::string(13, ' ') + "1   " + plat::sfmt("(1PE14.7)", gb::TOTIM);
  for (int k = 0; k < 8; ++k) expected += "  0.0000000E+00";
  EXPECT_TRUE(test_support::has_lines(gage, {expected})) << gage;
}

TEST(UzfSmallFormulas, CapillaryHeadAndPositiveFlux) {
  // Se 0.5, lambda 2 / (5 - 3) = 1: the head doubles the air-entry head.
  EXPECT_NEAR(UZCAPHEAD(0.1, 0.2, 0.3f, 0.4, 5.0f), 0.8, 1e-7);
  EXPECT_EQ(UZCAPHEAD(0.1, 0.1, 0.3f, 0.4, 5.0f), 0.0);  // dry
  EXPECT_EQ(UZCAPHEAD(0.1, 0.31, 0.3f, 0.4, 5.0f), 0.0);  // oversaturated
  EXPECT_DOUBLE_EQ(UZPOSFLUX(2.0, 3.0, 1.0, 2.0), 6.0);
  EXPECT_EQ(UZPOSFLUX(2.0, 3.0, 2.0, 1.0), 0.0);
}

}  // namespace
