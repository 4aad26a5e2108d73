// The HUF reader: its listing lines, the unit and parameter tables, zones and multipliers of the
// clusters, print codes, and the inputs it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/huf/gwf2huf7.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace hu = huf_unit_properties;

namespace {

// Plain substring search in which newlines count too, so a part that spans several lines passes
// only if those lines follow each other in the listing exactly, blanks included.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// In these tests a set-up that runs through returns -1 and a refused one returns 1. ASSERT_EQ ends
// the test on a failed set-up, since the listing checks after it would then mean nothing.
TEST(HufReader, ListingOfTheFixture) {
  FlowRun run("huf_block");
  // Drops the last of the six numbers on the package's first data line. The listing must then say
  // that IOHUFFLWS was not found and is taken as zero, and the set-up must still go through.
  run.replace("huf.txt", "40 -1.0E30 2 4 0 0", "40 -1.0E30 2 4 0");
  // The print codes go after everything else in the file. The closing PRINT ALL line leaves both
  // units at 0 in the expected flag table, although the line before it gave UNITA code 1 for its
  // arrays: it clears the earlier codes, and its lower-case hk sets nothing in their place.
  run.put("huf.txt", run.get("huf.txt") + "PRINT UNITA 1 ALL\nPRINT ALL 2 hk\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  const std::string lst = run.listing();
  // Each entry is one unbroken stretch of the listing. Order and spacing are checked inside an
  // entry but not between entries, so lines that must stay together belong in the same string.
  const std::vector<std::string> parts = {
      "\n HUF2 -- HYDROGEOLOGIC-UNIT FLOW PACKAGE, VERSION 7.0, 05/05/2005\n INPUT READ FROM UNIT 11\n\n",
      " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT 40\n HEAD AT CELLS THAT CONVERT TO DRY= -1.00000E+30\n"
      " Hydrogeologic-Unit Flow Package Active with   2 units and   4 parameters\n"
      "\n IOHUFFLWS NOT FOUND AND WILL BE SET TO BE ZERO\n\n     4 Named Parameters     \n",
      "\n   INTERPRETATION OF LAYER FLAGS:\n LAYER     LTHUF    LAYER TYPE     LAYWT WETTABILITY\n " +
          std::string(75, '-') + "\n    1         0      CONFINED         0  NON-WETTABLE\n"
                                 "    2         0      CONFINED         0  NON-WETTABLE\n",
      "\n WETTING CAPABILITY IS NOT ACTIVE IN ANY LAYER\n",
      "\n\n HUF7 -- HYDROGEOLOGIC-UNIT FLOW PACKAGE\n " + std::string(75, '-') + "\n",
      "\n\n   INTERPRETATION OF UNIT FLAGS:\n     UNIT      HANI           VK/VANI\n " + std::string(75, '-') +
          "\n UnitA       1.000000        VERTICAL K\n UnitB       1.000000        VERTICAL K\n",
      "\n PARAMETER NAME:HK_B         TYPE:HK   UNITS:   1\n"
      " The parameter value from the package file is:   2.0000    \n"
      "UNIT UNITB     CORRESPONDS TO UNIT NO.     2\n",
      "                UNIT:  2   MULTIPLIER:NONE   ZONE:ALL\n",
      "\nReading PRINTCODE information\nUNIT UNITA     CORRESPONDS TO UNIT NO.     1\n"
      "\nReading PRINTCODE information\n",
      "\n\nPRINTCODE FLAGS ARE SET AS FOLLOWS\n   UNIT       HK   HANI   VK    SS    SY\n"
      "------------------------------------------\n"
      "UnitA          0     0     0     0     0\nUnitB          0     0     0     0     0\n",
  };
  // EXPECT lets the loop go on after a miss, so one run reports all the stretches that differ.
  for (const std::string& p : parts) EXPECT_TRUE(has(lst, p)) << p << "\n----\n" << lst;
}

// Print codes by unit and keyword: a named unit with ALL in a steady run sets HK, HANI and VK;
// the keywords are taken as written, so a lower-case one sets nothing. The printout lists the
// unit's arrays under their captions.
TEST(HufReader, PrintCodesAndThePropertyPrintout) {
  {
    // The inner block destroys this run before the next FlowRun of the test is made, so the two
    // set-ups do not overlap.
    FlowRun run("huf_block");
    // Same first two PRINT lines as the run below, plus a PRINT ALL with a lower-case keyword.
    // UnitA's 1 1 1 and UnitB's VK code 3 both fall back to 0, which shows that the last line
    // resets the units instead of adding to them.
    run.put("huf.txt", run.get("huf.txt") + "PRINT UNITA 1 ALL\nPRINT unitb 3 hk VK\nPRINT ALL 2 hk\n");
    ASSERT_EQ(run.setup(), -1) << run.listing();
    EXPECT_TRUE(has(run.listing(), "UnitA          0     0     0     0     0\nUnitB          0     0     0     0     0\n"));
  }
  FlowRun run("huf_block");
  run.put("huf.txt", run.get("huf.txt") + "PRINT UNITA 1 ALL\nPRINT unitb 3 hk VK\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  const std::string lst = run.listing();
  // UNITA's ALL gives 1 to HK, HANI and VK and leaves SS and SY at 0 because the run is steady.
  // For unitb the word hk is passed over and VK takes the 3. The unit name itself matches in any
  // case.
  EXPECT_TRUE(has(lst, "UnitA          1     1     1     0     0\nUnitB          0     0     3     0     0\n")) << lst;
  EXPECT_TRUE(has(lst, "\n\n   HYD. COND. ALONG ROWS FOR UNIT UnitA     \n")) << lst;
  EXPECT_TRUE(has(lst, "\n\n  HORIZ. ANI. (COL./ROW) FOR UNIT UnitA     \n")) << lst;
  EXPECT_TRUE(has(lst, "\n\n     VERTICAL HYD. COND. FOR UNIT UnitB     \n")) << lst;
  // UnitB's HK code stayed 0, so its row conductivity must be missing from the printout although
  // its VK is there.
  EXPECT_FALSE(has(lst, "HYD. COND. ALONG ROWS FOR UNIT UnitB")) << lst;
}

// A cluster reaches only the cells whose zone is among its zone values (a zone list ends at its
// first 0), times its multiplier array.
TEST(HufReader, ZonesAndMultipliersOfClusters) {
  FlowRun run("huf_block");
  // Columns 1 and 2 are zone 1, columns 3 and 4 zone 3, and columns 5 and 6 zone 5, alike in the
  // three rows, so the first index of HUFHK below picks the zone.
  run.put("zone.txt", "1\nZN\nINTERNAL 1 (FREE) -1\n1 1 3 3 5 5\n1 1 3 3 5 5\n1 1 3 3 5 5\n");
  run.put("mult.txt", "1\nHALF\nCONSTANT 0.5\n");
  run.replace("karstel.nam", "PCG   12  pcg.txt\n", "PCG   12  pcg.txt\nZONE  14  zone.txt\nMULT  15  mult.txt\n");
  // One parameter of value 5.0 with two clusters on the same unit. The count on the HK_A line goes
  // from 1 to 2 together with the added line. Zone 3 takes 5.0 from the first cluster; zones 1 and
  // 5 take 5.0 x 0.5 = 2.5 from the second.
  run.replace("huf.txt", "HK_A HK 5.0 1\nUNITA NONE ALL\n", "HK_A HK 5.0 2\nUNITA NONE ZN 3 0 5\nUNITA HALF ZN 1 5\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  EXPECT_FLOAT_EQ(hu::HUFHK(1, 2, 1), 2.5f);  // zone 1: half of 5
  EXPECT_FLOAT_EQ(hu::HUFHK(3, 2, 1), 5.0f);  // zone 3
  // Had the first list run on past its 0, this cell would have been reached by the unscaled 5.0 as
  // well.
  EXPECT_FLOAT_EQ(hu::HUFHK(5, 2, 1), 2.5f);  // zone 5: the first list ended at its 0
  // The echo shows the values in use: the 0 and the 5 behind it are gone.
  EXPECT_TRUE(has(run.listing(), "                ZONE VALUES:    3\n"));
  EXPECT_TRUE(has(run.listing(), "                ZONE VALUES:    1    5\n"));
}

// Inputs the reader refuses: the run stops with its explanation in the listing.
TEST(HufReader, RefusedInputs) {
  struct Case {
    const char* what;
    std::string from, to;
    const char* listing;
  };
  // Each case swaps one piece of the fixture's huf.txt, so the from texts must match that file to
  // the character. Unit names come back in capitals in the messages: Nope is reported as NOPE and
  // unitc as UNITC.
  const std::vector<Case> cases = {
      {"wettable confined layer", "0 0\n0 0\nUnitA", "0 0\n1 0\nUnitA",
       " LAYWT is not 0 and LTHUF is 0 for layer: 1\n LAYWT must be 0 if LTHUF is 0\n"},
      {"unknown unit of item 7", "ALL 1.0 0.0\n", "UnitA 1.0 0.0\nNope 1.0 0.0\n",
       "UNIT NOPE      NOT FOUND (STOP EXECUTION(GWF2HUF7RPGD))"},
      {"unknown unit of a cluster", "HK_B HK 2.0 1\nunitb", "HK_B HK 2.0 1\nunitc", "UNIT UNITC     NOT FOUND (STOP EXECUTION)"},
      {"storage in a steady run", "HK_B HK 2.0 1", "HK_B SS 2.0 1",
       "\n\n\n   Simulation is steady state and storage parameters are defined in the HUF Package (STOP GWF2HUF7RPGD)\n"},
      {"invalid type", "HK_B HK 2.0 1", "HK_B KX 2.0 1", " Invalid parameter type for HUF Package"},
      {"negative cluster count", "HK_B HK 2.0 1\nunitb NONE ALL\n", "HK_B HK 2.0 -1\n",
       " NEGATIVE NUMBER OF CLUSTERS      -1 FOR PARAMETER HK_B       (STOP UPARAM_ARRAY_READ)"},
      {"duplicate parameter", "HK_B HK 2.0 1", "HK_A HK 2.0 1", " Duplicate parameter name"},
      {"zone array without zone values", "HK_B HK 2.0 1\nunitb NONE ALL", "HK_B HK 2.0 1\nunitb NONE Z1",
       " There were no zone values specified in the cluster\n At least one zone must be specified"},
      {"additive VANI", "ALL 1.0 0.0\n", "ALL 1.0 1.0\n",
       "\n\nAdditive VANI parameters not allowed! STOP EXECUTION(UHUF7POP)"},
  };
  for (const Case& c : cases) {
    FlowRun run("huf_block");
    run.replace("huf.txt", c.from, c.to);
    // This case needs a second edit: both VK parameters become VANI and both point at UNITA, so
    // that two VANI parameters meet on one unit. The std::string is needed because == on two const
    // char pointers compares addresses, not text.
    if (std::string(c.what) == "additive VANI")
      run.replace("huf.txt", "VK_A VK 0.5 1\nUNITA NONE ALL\nVK_B VK 0.2 1\nUNITB NONE ALL\n",
                  "VK_A VANI 0.5 1\nUNITA NONE ALL\nVK_B VANI 0.2 1\nUNITA NONE ALL\n");
    EXPECT_EQ(run.setup(), 1) << c.what;
    EXPECT_TRUE(has(run.listing(), c.listing)) << c.what << "\n" << run.listing();
  }
}

// An LVDA cluster must name a layer of the grid.
TEST(HufReader, LvdaClusterOutsideTheGridIsRefused) {
  // The fixture has two layers, so 0 and 3 are the nearest numbers outside the grid on either
  // side.
  for (const char* layer : {"0", "3"}) {
    FlowRun run("huf_block");
    // The cluster line of this file begins with a layer number, where those of huf.txt begin with
    // a unit name.
    run.put("lvda.txt", std::string("# angle\n1\nANGLE LVDA 30.0 1\n") + layer + " NONE ALL\n");
    run.replace("karstel.nam", "HUF2  11  huf.txt\n", "HUF2  11  huf.txt\nLVDA  13  lvda.txt\n");
    EXPECT_EQ(run.setup(), 1) << layer;
    EXPECT_TRUE(has(run.listing(), " IS NOT A LAYER OF THE GRID (STOP UPARAM_ARRAY_READ)")) << run.listing();
  }
}
