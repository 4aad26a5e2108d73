// Set-up of the streamflow-routing package on the small grid (3 columns, 2 rows, 2 layers): item 1
// and its echo, reach records and their listing, first-period segment records by depth method,
// segment lengths, unsaturated properties along a segment, the altitude check, and the inputs that
// stop the run with their listing text and a message naming the SFR file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "input/result_note.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_exact_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;
namespace ut = karstel_unit_table;

namespace {

constexpr int kSfrUnit = 61;

// Three segments: 1 (Manning, two reaches, flows into 2), 2 (tabulated, one reach in a no-flow
// cell), 3 (depth and width given, one reach, diverts from 1).
const std::string kNetwork =
    "# stream network of the small grid\n"
    "4 3 0 0 86400.0 0.0001 0 0\n"
    "1 1 1 1 1 100.0\n"
    "1 1 3 1 2 150.0\n"
    "1 2 2 2 1 80.0\n"
    "2 2 3 3 1 60.0\n"
    "3 0 0\n"
    "1 1 2 0 10.0 0.0 0.0 0.0 0.03\n"
    "1.0 1.0 9.0 5.0\n"
    "1.0 1.0 8.0 5.0\n"
    "2 4 0 0 2 0.0 0.0 0.0 0.0\n"
    "1.0 1.0 7.5\n"
    "1.0 1.0 7.0\n"
    "1.0 100.0\n"
    "0.1 1.0\n"
    "2.0 4.0\n"
    "3 0 0 1 0 0.0 0.0 0.0 0.0\n"
    "1.0 1.0 9.0 3.0 0.5\n"
    "1.0 1.0 8.5 3.0 0.5\n";

// Sets up the small grid, then the stream package from `text` on its slot; returns the status of
// the stop (-1 when the set-up returns).
int setup_sfr(RunFolder& run, const std::string& text, int layer_flag = -1) {
  run.put("sfr.txt", text);
  qlnk_karstel_setup();
  for (int k = 1; k <= gb::NLAY; ++k) gb::LAYTRANHD(k) = layer_flag;
  EXPECT_EQ(plat::open_unit(kSfrUnit, "sfr.txt", plat::input_options()), 0);
  ut::IUNIT(ut::slot_number(ut::Slot::SFR)) = kSfrUnit;
  return stop_status([] { GWF2SFR7AR(kSfrUnit, 0, 0, 0, 0, 1, 0, 0, 0, 1); });
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TEST(SfrSetup, ReadsTheNetworkAndItsSegments) {
  RunFolder run("small");
  ASSERT_EQ(setup_sfr(run, kNetwork), -1) << run.get("karstel.lst");
  EXPECT_EQ(sn::NSTRM, 4);
  EXPECT_EQ(sn::NSS, 3);
  EXPECT_EQ(sn::NSEGCOL, 3);
  EXPECT_EQ(sn::NSEGPER, 3);
  // Segment lengths are the sums of their reach lengths; the last reach number is kept.
  EXPECT_FLOAT_EQ(sn::SEGDATA(1, 1), 250.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(1, 2), 80.0f);
  EXPECT_EQ(sn::SEGFLAGS(4, 1), 2);
  EXPECT_EQ(sn::SEGFLAGS(4, 3), 1);
  // Manning segment: inflow, roughness, the two ends' bed and width.
  EXPECT_EQ(sn::SEGFLAGS(1, 1), 1);
  EXPECT_EQ(sn::SEGOUT(1), 2);
  EXPECT_FLOAT_EQ(sn::SEGDATA(2, 1), 10.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(16, 1), 0.03f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(8, 1), 9.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(14, 1), 5.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(10, 1), 0.0f);  // no depth for Manning's equation
  // Tabulated segment: flows, depths and widths in thirds of the table.
  EXPECT_EQ(sn::SEGFLAGS(2, 2), 2);
  EXPECT_FLOAT_EQ(sn::SEGTABLE(2, 2), 100.0f);
  EXPECT_FLOAT_EQ(sn::SEGTABLE(4, 2), 1.0f);
  EXPECT_FLOAT_EQ(sn::SEGTABLE(6, 2), 4.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(13, 2), 7.0f);
  // Diversion: its source and priority; depth and width given at both ends.
  EXPECT_EQ(sn::SEGDIV(1, 3), 1);
  EXPECT_EQ(sn::SEGDIV(2, 3), 0);
  EXPECT_FLOAT_EQ(sn::SEGDATA(15, 3), 0.5f);
  EXPECT_EQ(sn::REACHCELL(3, 2), 3);
  EXPECT_EQ(sn::REACHCELL(5, 2), 2);

  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst, {" NUMBER OF STREAM REACHES IS    4", "", " NUMBER OF STREAM SEGMENTS IS    3"})) << lst;
  EXPECT_TRUE(has_exact_lines(lst, {" MAXIMUM ERROR FOR STREAM LEAKAGE RATES IS  1.00E-04"})) << lst;
  EXPECT_TRUE(has_exact_lines(lst, {" ", "", "   STREAM NETWORK DESCRIPTION: ", "",
                                    "   LAYER    ROW    COL   SEGMENT   REACH     LENGTH",
                                    "                          NUMBER   NUMBER    IN CELL        ",
                                    "   " + std::string(50, '-'),
                                    "      1      1      1       1        1    1.0000E+02",
                                    "      1      1      3       1        2    1.5000E+02"}))
      << lst;
  // Reach 2 lies in a fixed-head cell, reach 3 in the one no-flow cell.
  EXPECT_TRUE(has_exact_lines(lst, {" *** WARNING *** STREAM SEGMENT    1 REACH NO.    2 IS CONNECTED TO A CONSTANT HEAD CELL."}))
      << lst;
  EXPECT_TRUE(has_exact_lines(
      lst, {" *** WARNING *** FIRST OCCURRENCE WHERE A STREAM REACH IS ASSIGNED TO AN INACTIVE CELL IS SEGMENT    2 REACH NO.    1",
            "  IBOUND ARRAY VALUE IS    0 AT LAYER    1; ROW    2; COLUMN    2."}))
      << lst;
  EXPECT_NE(lst.find(" *** WARNING *** ONLY 1 STREAM REACH WAS ASSIGNED TO A CELL WHERE THE IBOUND ARRAY WAS ZERO."),
            std::string::npos);
}

TEST(SfrSetup, SegmentListingShowsTablesAndSections) {
  RunFolder run("small");
  ASSERT_EQ(setup_sfr(run, kNetwork), -1) << run.get("karstel.lst");
  SGWF2SFR7SEGLIST(sn::NSS, 1, 0, 1, 1, 0);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst, {"                    INPUT DATA FOR EACH STREAM SEGMENT", " " + std::string(93, '-')}))
      << lst;
  EXPECT_TRUE(has_exact_lines(lst, {"      1  2.500E+02 1.000E+01 0.000E+00 0.000E+00 0.000E+00    1        2        0         0"}))
      << lst;
  // The tabulated segment: one line per point.
  EXPECT_TRUE(has_exact_lines(lst, {"      2       1.0000E+00  1.0000E-01  2.0000E+00",
                                    "      2       1.0000E+02  1.0000E+00  4.0000E+00"}))
      << lst;
}

TEST(SfrSetup, EchoesAndReplacesZeroLeakageTolerance) {
  RunFolder run("small");
  ASSERT_EQ(setup_sfr(run, replaced(kNetwork, "86400.0 0.0001", "86400.0 0.0")), -1);
  EXPECT_FLOAT_EQ(sn::DLEAK, 0.0001f);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst, {" MAXIMUM ERROR FOR STREAM LEAKAGE RATES IS  0.00E+00"})) << lst;
  EXPECT_NE(lst.find(" *** WARNING ***   DLEAK IS LESS THAN OR EQUAL TO ZERO --- DLEAK ASSIGNED A VALUE OF 0.0001"),
            std::string::npos);
}

TEST(SfrSetup, ParametersWithoutParameterSegmentsTurnThePackageOff) {
  RunFolder run("small");
  ASSERT_EQ(setup_sfr(run, replaced(kNetwork, "4 3 0 0 86400.0", "4 3 2 0 86400.0")), -1);
  EXPECT_EQ(ut::unit(ut::Slot::SFR), 0);
  EXPECT_EQ(sn::NSS, 0);
  EXPECT_EQ(sn::NSTRM, 0);
  EXPECT_NE(run.get("karstel.lst").find("\n\n NO STREAM SEGMENTS DEFINED BY PARAMETERS--NSFRPAR GT ZERO AND NPARSEG LE ZERO\n\n"
                                        " SFR PACKAGE BEING TURNED OFF\n\n\n\n"),
            std::string::npos)
      << run.get("karstel.lst");
}

// Unsaturated properties along a Manning segment with reaches of 100 and 300: taken at the reach
// midpoints, 50 and 250 from the upstream end.
TEST(SfrSetup, InterpolatesUnsaturatedPropertiesAlongTheSegment) {
  RunFolder run("small");
  const std::string text =
      "REACHINPUT\n"
      "2 1 0 0 86400.0 0.0001 0 0 4 10 1 1\n"
      "1 1 1 1 1 100.0\n"
      "1 1 2 1 2 300.0\n"
      "1 0 0\n"
      "1 1 0 0 5.0 0.0 0.0 0.0 0.03\n"
      "1.0 1.0 9.0 5.0 0.40 0.20 3.5\n"
      "1.0 1.0 8.0 5.0 0.30 0.10 4.5\n";
  ASSERT_EQ(setup_sfr(run, text), -1) << run.get("karstel.lst");
  EXPECT_EQ(sn::IUNSATZ, 1);
  EXPECT_EQ(sn::NUZWAVE, 10);
  EXPECT_NEAR(sn::UZTHSAT(1), 0.3875, 1e-6);
  EXPECT_NEAR(sn::UZTHSAT(2), 0.3375, 1e-6);
  EXPECT_NEAR(sn::UZTHINI(2), 0.1375, 1e-6);
  EXPECT_NEAR(sn::UZEPS(1), 3.625, 1e-6);
  EXPECT_EQ(sn::UZNWAVE(1, 2), 1);
}

// Reach 1's bed bottom lies below its cell bottom; the last reach, in a no-flow cell, is passed
// over, and the run still stops after it.
TEST(SfrSetup, AltitudeErrorsStopAfterTheLastReach) {
  RunFolder run("small");
  const std::string text =
      "REACHINPUT\n"
      "3 1 0 0 86400.0 0.0001 0 0 1\n"
      "1 1 1 1 1 100.0 6.0 0.001 2.0 1.0\n"
      "1 1 2 1 2 100.0 9.0 0.001 1.0 1.0\n"
      "1 2 2 1 3 100.0 0.0 0.001 1.0 1.0\n"
      "1 0 0\n"
      "1 0 0 0 5.0 0.0 0.0 0.0\n"
      "5.0 0.5\n"
      "5.0 0.5\n";
  EXPECT_EQ(setup_sfr(run, text, 1), 1);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst, {"       1      1      1       1        1    1.0000E+02   6.0000E+00   1.0000E-03   2.0000E+00   1.0000E+00",
                                    "", " REACHES WITH ALTITUDE ERRORS:",
                                    "   LAY    ROW    COL    SEG  REACH      STR.ELEV.      CELL-BOT.",
                                    "      1      1      1      1      1      4.0000000      5.0000000",
                                    " MODEL STOPPING DUE TO REACH ALTITUDE ERROR"}))
      << lst;
  EXPECT_EQ(lst.find("1.0000E+02   9.0000E+00"), std::string::npos);  // reach 2 is not listed after the error
}

TEST(SfrSetup, AltitudeOfConfinedLayersIsNotChecked) {
  RunFolder run("small");
  const std::string text =
      "REACHINPUT\n"
      "1 1 0 0 86400.0 0.0001 0 0 1\n"
      "1 1 1 1 1 100.0 6.0 0.001 2.0 1.0\n"
      "1 0 0\n"
      "1 0 0 0 5.0 0.0 0.0 0.0\n"
      "5.0 0.5\n"
      "5.0 0.5\n";
  EXPECT_EQ(setup_sfr(run, text, 0), -1);
  EXPECT_FLOAT_EQ(sn::REACHDATA(4, 1), 4.0f);
}

// Bad inputs stop with their listing text and a message naming the SFR file and the line read last.
TEST(SfrSetup, BadInputsStopNamingTheFileAndLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* listing;
    int line;  // 0: not checked
  };
  const std::string reachinput =
      "REACHINPUT\n2 1 0 0 86400.0 0.0001 0 0 1\n1 1 1 1 1 100.0 9.0 0.001 1.0 1.0\n1 1 2 1 2 100.0 9.0 0.0 1.0 1.0\n";
  const std::vector<Case> cases = {
      {"reach outside the grid", replaced(kNetwork, "1 2 2 2 1 80.0", "1 3 2 2 1 80.0"), "IS OUTSIDE THE GRID", 5},
      {"zero-length reach", replaced(kNetwork, "2 2 3 3 1 60.0", "2 2 3 3 1 0.0"),
       "LENGTH IS SPECIFIED LESS THAN OR EQUAL TO ZERO FOR SEGMENT       3 REACH       1", 6},
      {"self-fed segment", replaced(kNetwork, "1 1 2 0 10.0", "1 1 1 0 10.0"), "A SEGMENT CANNOT RECEIVE ITS OWN OUTFLOW", 8},
      {"one-point rating table", replaced(kNetwork, "2 4 0 0 2", "2 4 0 0 1"), "SEGMENT      2 IS LESS THAN TWO\n\n PROGRAM STOPPING", 0},
      {"outflow to a lower segment", replaced(kNetwork, "2 4 0 0 2", "2 4 1 0 2"), "IT MUST BE A HIGHER SEGMENT NUMBER", 0},
      {"outflow into a diversion", replaced(kNetwork, "2 4 0 0 2", "2 4 3 0 2"), "WHICH IS A DIVERSION OR LAKE-FED SEGMENT", 0},
      {"lake link without lakes", replaced(kNetwork, "2 4 0 0 2", "2 4 -1 0 2"), "THE LAKE PACKAGE IS NOT ACTIVE", 0},
      {"Manning width of zero", replaced(kNetwork, "1.0 1.0 9.0 5.0", "1.0 1.0 9.0 0.0"), "STREAM WIDTH MUST BE GREATER THAN ZERO", 10},
      {"tabulated width of zero", replaced(kNetwork, "2.0 4.0", "2.0 0.0"), "TABULATED STREAM WIDTHS MUST BE GREATER THAN ZERO", 0},
      {"tabulated flows not increasing", replaced(kNetwork, "1.0 100.0", "100.0 1.0"), "TABULATED FLOWS AND DEPTHS MUST BE", 16},
      {"channel roughness of zero", replaced(kNetwork, "0.0 0.0 0.0 0.03", "0.0 0.0 0.0 0.0"), "CHANNEL ROUGHNESS MUST BE GREATER", 10},
      {"depth method 5", replaced(kNetwork, "3 0 0 1 0 0.0", "3 5 0 1 0 0.0"), "icalc problem, < 0 or > 4", 17},
      {"segment number out of range", replaced(kNetwork, "3 0 0 1 0 0.0", "4 0 0 1 0 0.0"),
       "SEGMENT NUMBER (NSEG) OUT OF RANGE:      4", 17},
      {"segments out of order", replaced(kNetwork, "1 2 2 2 1 80.0", "1 2 2 3 1 80.0"), "SEGMENTS MUST BE IN ORDER FROM 1 THROUGH NSS",
       5},
      {"reach numbering", replaced(kNetwork, "1 1 3 1 2 150.0", "1 1 3 1 3 150.0"), "REACHES MUST BE NUMBERED CONSECUTIVELY", 4},
      {"segment without reaches", replaced(replaced(kNetwork, "4 3 0 0", "3 3 0 0"), "2 2 3 3 1 60.0\n", ""),
       "SEGMENT     3 HAS NO REACHES", 0},
      {"more segments than reaches", replaced(kNetwork, "4 3 0 0", "2 3 0 0"), "NSS GREATER THAN NSTRM", 2},
      {"no reaches", replaced(kNetwork, "4 3 0 0", "0 3 0 0"), "NSTRM AND NSS MUST BE GREATER THAN ZERO", 2},
      {"more tabular files than segments", replaced(kNetwork, "4 3 0 0", "TABFILES 4 10\n4 3 0 0"), "NTABFILES GREATER THAN NSS", 0},
      {"zero slope", reachinput, "SLOPE IS SPECIFIED LESS THAN OR EQUAL TO ZERO FOR SEGMENT       1 REACH       2", 4},
      {"missing reach values", replaced(kNetwork, "2 2 3 3 1 60.0\n3 0 0\n", ""), "ERROR READING SFR", 0},
  };
  for (const Case& c : cases) {
    RunFolder run("small");
    EXPECT_EQ(setup_sfr(run, c.text), 1) << c.what;
    const std::string lst = run.get("karstel.lst");
    EXPECT_NE(lst.find(c.listing), std::string::npos) << c.what << "\n" << lst;
    EXPECT_NE(lst.find("IN FILE \"sfr.txt\""), std::string::npos) << c.what << "\n" << lst;
    if (c.line > 0) {
      EXPECT_NE(lst.find("LINE " + std::to_string(c.line) + ")"), std::string::npos) << c.what << "\n" << lst;
    }
  }
}

// With parameters the segment records of each parameter are read into the columns after the
// segments, each carrying its segment number and that segment's length.
TEST(SfrSetup, ReadsParameterSegmentsIntoInstanceColumns) {
  RunFolder run("small");
  std::string text = replaced(kNetwork, "4 3 0 0 86400.0", "4 3 1 3 86400.0");
  text = replaced(text, "3 0 0\n1 1 2 0", "SEGPAR SFR 2.0 3\n1 1 2 0");
  ASSERT_EQ(setup_sfr(run, text), -1) << run.get("karstel.lst");
  EXPECT_EQ(sn::NSEGCOL, 6);
  EXPECT_EQ(sn::SEGFLAGS(3, 4), 1);
  EXPECT_EQ(sn::SEGFLAGS(3, 6), 3);
  EXPECT_FLOAT_EQ(sn::SEGDATA(1, 4), 250.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(1, 6), 60.0f);
  EXPECT_EQ(sn::SEGDIV(1, 6), 1);
  EXPECT_FLOAT_EQ(sn::SEGTABLE(6, 5), 4.0f);
  EXPECT_EQ(sn::SEGDEFCOUNT(1), 0);  // instances are not definitions of the period
  // The instance listing names the segments by their own numbers.
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find("      3  6.000E+01"), std::string::npos) << lst;
}

// In the streambed table each value stands under its own head: a Manning segment has no depth, so
// its two depth columns are blank and its roughness falls under "CHANNEL".
TEST(SfrSetup, StreambedTableLeavesHeadsWithoutValuesBlank) {
  RunFolder run("small");
  ASSERT_EQ(setup_sfr(run, kNetwork), -1);
  SGWF2SFR7SEGLIST(sn::NSS, 1, 0, 1, 1, 0);
  const std::string lst = run.get("karstel.lst");
  const std::size_t table = lst.find("STREAMBED PROPERTIES AND STREAM DIMENSIONS");
  ASSERT_NE(table, std::string::npos) << lst;
  const std::size_t at = lst.find("\n      1", table);
  ASSERT_NE(at, std::string::npos) << lst;
  const std::string line = lst.substr(at + 1, lst.find('\n', at + 1) - at - 1);
  ASSERT_EQ(line.size(), 7u + 11u * 10u) << line;
  EXPECT_EQ(line.substr(7 + 6 * 10, 10), " 5.000E+00") << line;  // width, upper
  EXPECT_EQ(line.substr(7 + 8 * 10, 20), std::string(20, ' ')) << line;  // no depth
  EXPECT_EQ(line.substr(7 + 10 * 10, 10), " 3.000E-02") << line;  // channel roughness
}

// Counts of item 1 whose products size the unsaturated-zone and routing arrays: a product beyond
// what can be held stops the run at item 1, also when it would overflow 64 bits (2^21 x 2^21 x
// 2^22 is 2^64) or when a trailing-wave count has no negation.
TEST(SfrSetup, WaveAndRoutingCountsTooLargeStopAtItem1) {
  struct Case {
    const char* what;
    std::string head;
    const char* listing;
  };
  const std::string rest =
      "1 1 1 1 1 100.0 9.0 0.001 1.0 1.0 0.30 0.20 3.5\n"
      "1 1 2 1 2 100.0 8.9 0.001 1.0 1.0 0.30 0.20 3.5\n"
      "1 0 0\n"
      "1 1 0 0 5.0 0.0 0.0 0.0 0.03\n"
      "5.0\n"
      "5.0\n";
  const std::vector<Case> cases = {
      {"wave product of 2^64", "REACHINPUT\n2 1 0 0 86400.0 0.0001 0 0 2 2097152 2097152 4194304\n",
       "UNSATURATED-ZONE WAVE ARRAYS TOO LARGE"},
      {"wave product above the limit", "REACHINPUT\n2 1 0 0 86400.0 0.0001 0 0 2 1000 1000 1000\n",
       "UNSATURATED-ZONE WAVE ARRAYS TOO LARGE"},
      {"trailing waves without negation", "REACHINPUT\n2 1 0 0 86400.0 0.0001 0 0 2 -2147483648 1 1\n",
       "NTRAILWAVE -2147483648 IS OUT OF RANGE"},
      {"routing sub-steps", "REACHINPUT TRANSROUTE\n2 1 0 0 86400.0 0.0001 0 0 2 10 1 1 1 2000000000 0.5 0.0001\n",
       "ROUTING ARRAYS TOO LARGE"},
  };
  for (const Case& c : cases) {
    RunFolder run("small");
    EXPECT_EQ(setup_sfr(run, c.head + rest), 1) << c.what;
    const std::string lst = run.get("karstel.lst");
    EXPECT_NE(lst.find(c.listing), std::string::npos) << c.what << "\n" << lst;
    EXPECT_NE(lst.find("IN FILE \"sfr.txt\""), std::string::npos) << c.what;
    EXPECT_NE(lst.find("LINE 2)"), std::string::npos) << c.what << "\n" << lst;
  }
  // The same counts within bounds set up the arrays they size.
  RunFolder run("small");
  ASSERT_EQ(setup_sfr(run, "REACHINPUT TRANSROUTE\n2 1 0 0 86400.0 0.0001 0 0 2 10 3 2 1 4 0.5 0.0001\n" + rest), -1)
      << run.get("karstel.lst");
  EXPECT_EQ(sn::NUZWAVE, 60);
  EXPECT_EQ(sn::NROUTESTEP, 4);
  EXPECT_EQ(sn::UZDEPTH.extent(1), 60);
  EXPECT_EQ(sn::RTSTAGE.extent(2), 4);
}

// NPARSEG is echoed as read, but every parameter entry takes a line at least, so the segment
// arrays get no more parameter columns than lines follow item 1.
TEST(SfrSetup, ParameterColumnsAreBoundedByTheLinesOfTheFile) {
  RunFolder run("small");
  std::string text = replaced(kNetwork, "4 3 0 0 86400.0", "4 3 1 100000 86400.0");
  text = replaced(text, "3 0 0\n1 1 2 0", "SEGPAR SFR 2.0 3\n1 1 2 0");
  ASSERT_EQ(setup_sfr(run, text), -1) << run.get("karstel.lst");
  EXPECT_GE(sn::NSEGCOL, 6);
  EXPECT_LE(sn::NSEGCOL, 3 + 18);  // 18 lines follow item 1
  EXPECT_EQ(sn::SEGFLAGS(3, 6), 3);
  EXPECT_FLOAT_EQ(sn::SEGDATA(1, 6), 60.0f);
  EXPECT_TRUE(has_exact_lines(run.get("karstel.lst"),
                              {" NUMBER OF STREAM SEGMENTS DEFINED USING PARAMETERS IS         100000"}));
}

// One reach in a no-flow cell: the closing warning names the search for an active cell below and
// its consequence on one line.
TEST(SfrSetup, SingleReachInANoFlowCellClosingWarning) {
  RunFolder run("small");
  ASSERT_EQ(setup_sfr(run, kNetwork), -1);
  EXPECT_TRUE(has_exact_lines(
      run.get("karstel.lst"),
      {"", " *** WARNING *** ONLY 1 STREAM REACH WAS ASSIGNED TO A CELL WHERE THE IBOUND ARRAY WAS ZERO.",
       " PROGRAM SEARCHES FOR UPPERMOST ACTIVE CELL IN VERTICAL COLUMN,IF ALL CELLS ARE INACTIVE, STREAM LEAKAGE "
       "WILL NOT BE ALLOWED. ",
       ""}))
      << run.get("karstel.lst");
}

// A time-varying parameter of two instances, each defining segments 1 and 2: the period names
// one instance (in lower case), whose entries go to the segments with the parameter's value
// multiplying the two bed conductivities; naming the parameter twice in one period stops.
TEST(SfrSetup, ParameterInstancesFillTheirSegmentsByPeriod) {
  RunFolder run("small");
  const std::string text =
      "3 2 1 4 86400.0 0.0001 0 0\n"
      "1 1 1 1 1 100.0\n"
      "1 1 2 1 2 100.0\n"
      "1 2 3 2 1 100.0\n"
      "SEGPAR SFR 0.5 2 INSTANCES 2\n"
      "WET\n"
      "1 1 2 0 10.0 1.0 0.0 0.0 0.03\n"
      "2.0 1.0 9.0 5.0\n"
      "4.0 1.0 8.0 5.0\n"
      "2 0 0 0 3.0 0.0 0.0 0.0\n"
      "6.0 1.0 7.5 2.0 0.5\n"
      "8.0 1.0 7.0 2.0 0.5\n"
      "dry\n"
      "1 1 2 0 1.0 0.0 0.0 0.0 0.04\n"
      "20.0 1.0 9.0 4.0\n"
      "40.0 1.0 8.0 4.0\n"
      "2 0 0 0 0.5 0.0 0.0 0.0\n"
      "60.0 1.0 7.5 1.0 0.25\n"
      "80.0 1.0 7.0 1.0 0.25\n"
      "0 0 0 1\n"
      "segpar dry\n"
      "0 0 0 2\n"
      "SEGPAR WET\n"
      "SegPar Wet\n";
  ASSERT_EQ(setup_sfr(run, text), -1) << run.get("karstel.lst");
  EXPECT_EQ(sn::NSEGCOL, 6);
  const int in = ut::unit(ut::Slot::SFR);
  ASSERT_EQ(stop_status([&] { GWF2SFR7RP(in, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1); }), -1) << run.get("karstel.lst");
  EXPECT_FLOAT_EQ(sn::SEGDATA(2, 1), 1.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(6, 1), 10.0f);  // 20 x 0.5
  EXPECT_FLOAT_EQ(sn::SEGDATA(11, 1), 20.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(9, 1), 4.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(16, 1), 0.04f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(1, 1), 200.0f);  // the length stays the segment's own
  EXPECT_FLOAT_EQ(sn::SEGDATA(6, 2), 30.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(15, 2), 0.25f);
  EXPECT_EQ(sn::SEGDEFCOUNT(1), 1);
  EXPECT_EQ(sn::SEGDEFCOUNT(2), 1);
  const std::string lst1 = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst1, {"", " Parameter:  segpar", "   Instance:  dry"})) << lst1;

  EXPECT_EQ(stop_status([&] { GWF2SFR7RP(in, 0, 0, 2, 1, 1, 0, 0, 0, 0, 0, 0, 1); }), 1);
  EXPECT_FLOAT_EQ(sn::SEGDATA(6, 1), 1.0f);  // the first naming took instance WET
  const std::string lst2 = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst2, {"", " *** ERROR: PARAMETER \"SEGPAR    \" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD",
                                     " -- STOP EXECUTION (SGWF2SFR7PARMOV)"}))
      << lst2;
}

TEST(SfrSetup, FreeReleasesTheGridsStreamStorage) {
  RunFolder run("small");
  ASSERT_EQ(setup_sfr(run, kNetwork), -1) << run.get("karstel.lst");
  ASSERT_TRUE(sn::REACHDATA.allocated());
  ASSERT_TRUE(sn::UZTHSAT.allocated());  // extent 1: no unsaturated flow beneath the streams
  // The tabular-inflow count and row limit are shared by all grids and stay.
  sn::NTABFIL = 3;
  sn::NTABROWMAX = 7;
  GWF2SFR7FREE(1);
  EXPECT_EQ(sn::NSTRM, 0);
  EXPECT_EQ(sn::NSS, 0);
  for (bool allocated : {sn::REACHDATA.allocated(), sn::SEGDATA.allocated(), sn::REACHCELL.allocated(),
                         sn::SEGFLAGS.allocated(), sn::UZTHSAT.allocated(), sn::RCHLKAV.allocated()})
    EXPECT_FALSE(allocated);
  EXPECT_EQ(sn::NTABFIL, 3);
  EXPECT_EQ(sn::NTABROWMAX, 7);
}

// A diversion whose downstream streambed top is given as a depth below the land surface (10 m
// over the whole small grid): segment 2 diverts from segment 1 over three reaches of 100, 200 and
// 100 m (L = 400), upstream top 9.5 (an elevation), downstream depth 2, thickness 1.0 to 0.6,
// depth of flow 0.5; segment 3 follows it.
//   Reach 1, x = 50: a = 10 - 9.5 = 0.5, top = 9.5 + (0.5 - 2) / 400 x 50 = 9.3125,
//     T = 1 - 50 x 0.4 / 400 = 0.95, bottom 8.3625, stage 9.8125;
//     slope (first reach) = (9.5 - 9.0) / (100 / 2 + 100) = 0.0025.
//   Reach 2, x = 200: top = 10 - 2 x 200 / 400 = 9.0, T = 0.8, bottom 8.2, stage 9.5;
//     slope = (9.3125 - 8.25) / ((100 + 100) / 2 + 200) = 1.0625 / 300.
//   Reach 3, x = 350: top = 10 - 2 x 350 / 400 = 8.25, T = 0.65, bottom 7.6, stage 8.75;
//     slope (last reach) = (9.0 - (10 - 2)) / (200 / 2 + 100) = 0.005.
// Segment 2's downstream value becomes the elevation 10 - 2 = 8 from segment 3's first reach.
// With an upstream top of 8.9 instead, reach 1 gets a = 1.1, top = 8.9 - 0.9 / 400 x 50 = 8.7875
// and the slope (8.9 - 9.0) / 150 < 1.0E-07, set to 1.0E-06 and reported; reach 2's slope is
// (8.7875 - 8.25) / 300.
TEST(SfrSetup, DiversionElevationsRelativeToTheLandSurface) {
  struct Case {
    const char* up;
    float top1, slope1, slope2;
    bool floored;
  };
  const Case cases[] = {{"9.5", 9.3125f, 0.0025f, static_cast<float>(1.0625 / 300.0), false},
                        {"8.9", 8.7875f, 1.0e-06f, static_cast<float>(0.5375 / 300.0), true}};
  for (const Case& k : cases) {
    RunFolder run("small");
    const std::string text = std::string("# a stream, a diversion from it laid relative to the land, a headwater\n") +
                             "5 3 0 0 86400.0 0.0001 0 0\n"
                             "1 1 1 1 1 100.0\n1 1 2 2 1 100.0\n1 2 1 2 2 200.0\n1 2 3 2 3 100.0\n2 2 2 3 1 100.0\n"
                             "3 2 0\n"
                             "1 0 0 0 5.0 0.0 0.0 0.0\n1.0 1.0 9.8 4.0 0.5\n1.0 1.0 9.6 4.0 0.5\n"
                             "2 0 0 1 0 0.0 0.0 0.0 0.0\n1.0 1.0 " + k.up + " 4.0 0.5\n1.0 0.6 2.0 4.0 0.5\n"
                             "3 0 0 0 2.0 0.0 0.0 0.0\n1.0 1.0 9.0 3.0 0.5\n1.0 1.0 8.0 3.0 0.5\n";
    ASSERT_EQ(setup_sfr(run, text, 0), -1) << run.get("karstel.lst");
    ASSERT_EQ(stop_status([] { GWF2SFR7RP(kSfrUnit, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1); }), -1)
        << run.get("karstel.lst");
    EXPECT_FLOAT_EQ(sn::REACHDATA(3, 2), k.top1) << k.up;
    EXPECT_FLOAT_EQ(sn::REACHDATA(4, 2), k.top1 - 0.95f) << k.up;
    EXPECT_FLOAT_EQ(sn::REACHDATA(15, 2), k.top1 + 0.5f) << k.up;
    EXPECT_FLOAT_EQ(sn::REACHDATA(3, 3), 9.0f);
    EXPECT_FLOAT_EQ(sn::REACHDATA(4, 3), 8.2f);
    EXPECT_FLOAT_EQ(sn::REACHDATA(15, 3), 9.5f);
    EXPECT_FLOAT_EQ(sn::REACHDATA(3, 4), 8.25f);
    EXPECT_FLOAT_EQ(sn::REACHDATA(4, 4), 7.6f);
    EXPECT_FLOAT_EQ(sn::REACHDATA(15, 4), 8.75f);
    EXPECT_FLOAT_EQ(sn::REACHDATA(2, 2), k.slope1) << k.up;
    EXPECT_NEAR(sn::REACHDATA(2, 3), k.slope2, 1e-8) << k.up;  // 8.9 is not exact in single precision
    EXPECT_FLOAT_EQ(sn::REACHDATA(2, 4), 0.005f);
    EXPECT_FLOAT_EQ(sn::SEGDATA(13, 2), 8.0f);
    EXPECT_FLOAT_EQ(sn::SEGDATA(13, 1), 9.6f);  // not a diversion: unchanged
    const std::string lst = run.get("karstel.lst");
    const std::string note = " SLOPE FOR SEGMENT AND REACH      2     1IS LESS THAN 1.0E-07: SETTING SLOPE TO 1.0E-06";
    EXPECT_EQ(lst.find(note) != std::string::npos, k.floored) << lst;
  }
}

// A streambed thickness below 1e-15, of a reach (field 9) or interpolated from its segment's
// ends, is reset to 1.0 with the warning of the listing, counted on the console; the bottom is
// the top less 1.0 and the conductance takes 1.0. Reach 1 of kNetwork lies 50 m down a 250 m
// segment: top 9 - 50/250 = 8.8, conductance 100 m x 1 m/d x 5 m / 1 m = 500.
TEST(SfrSetup, StreambedThicknessOfZeroIsResetToOne) {
  struct Case {
    const char* what;
    std::string text;
    int layer_flag;
    int resets;  // reaches reset, from reach 1 on
    float bottom1, conductance1;
  };
  const std::string reach_input =
      "REACHINPUT\n"
      "1 1 0 0 86400.0 0.0001 0 0 1\n"
      "1 1 1 1 1 100.0 6.0 0.001 0.0 1.0\n"
      "1 0 0\n"
      "1 0 0 0 5.0 0.0 0.0 0.0\n"
      "5.0 0.5\n"
      "5.0 0.5\n";
  const std::string segment_ends = replaced(replaced(kNetwork, "1.0 1.0 9.0 5.0\n", "1.0 0.0 9.0 5.0\n"),
                                            "1.0 1.0 8.0 5.0\n", "1.0 0 8.0 5.0\n");
  const std::string negative_end = replaced(kNetwork, "1.0 1.0 9.0 5.0\n", "1.0 -2147483648 9.0 5.0\n");
  const Case cases[] = {
      {"reach thickness 0", reach_input, 0, 1, 5.0f, -1.0f},
      {"segment thickness 0 at both ends", segment_ends, -1, 2, 7.8f, 500.0f},
      {"a lost upstream thickness", negative_end, -1, 2, 7.8f, 500.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder run("small");
    const int before = dbio::result_changes_noted();
    ASSERT_EQ(setup_sfr(run, c.text, c.layer_flag), -1) << run.get("karstel.lst");
    ASSERT_EQ(stop_status([] { GWF2SFR7RP(kSfrUnit, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1); }), -1)
        << run.get("karstel.lst");
    EXPECT_EQ(dbio::result_changes_noted() - before, c.resets);
    const std::string lst = run.get("karstel.lst");
    for (int l = 1; l <= c.resets; ++l) {
      EXPECT_FLOAT_EQ(sn::REACHDATA(8, l), 1.0f) << l;
      char head[96];
      std::snprintf(head, sizeof head, " *** WARNING *** STREAMBED THICKNESSFOR SEGMENT %10d REACH %10d IS", 1, l);
      EXPECT_NE(lst.find(head), std::string::npos) << lst;
    }
    EXPECT_FLOAT_EQ(sn::REACHDATA(4, 1), c.bottom1);
    if (c.conductance1 > 0.0f) {
      EXPECT_FLOAT_EQ(sn::REACHDATA(16, 1), c.conductance1);
    }
  }
}
