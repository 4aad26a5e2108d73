// The report of the SWR steps of a groundwater step in the listing file and the step files, on a
// state set by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "karstel/swr/swr_support.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {

// The step-file test also opens kSummaryFile + 1 and kSummaryFile + 2, so 93 and 94 are taken as
// well.
constexpr int kListSummary = 91, kSummaryFile = 92;

// Hand-set result of one SWR step, copied field by field into a TSWRSTEP. A negative iswrdt marks
// a step that exceeded the relative tolerance; print becomes its IPRINTSTEP flag.
struct Step {
  int iswrdt, iter, loc, print;
  float resid, dt;
};

class SwrSummary : public ::testing::Test {
 protected:
  // Tests also call this in mid-body to start a new case. Reopening the listing unit has to leave
  // an empty list.txt, or text from the previous case would satisfy or spoil the next search.
  void SetUp() override {
    swr_test::make_state(2, 2);
    gb::ILISTUNIT = kListSummary;
    plat::open_unit(kListSummary, dir.file("list.txt"), plat::output_options());
    gb::NPER = 2;
    gb::NTSTEPS.allocate(1, 2, 10);
    // The first index runs over four flow parts, the second over the two reaches. Parts 1 and 2
    // are the positive and negative flow on the SWR side, parts 3 and 4 the same on the
    // groundwater side.
    SWR->QAQCHECK.allocate(1, 4, 1, 2, 0.0);
    SWR->CSOLVER = "LU DECOMPOSITION";
    // Reporting interval in groundwater steps: in the cases below, KSTP 5 and 10 are reporting
    // steps and 3 and 4 are not.
    SWR->IPRSWR = 5;
  }
  // Loads the steps and makes DELT the sum of their lengths. totim is the time at the end of the
  // groundwater step, so the first SWR step starts at totim - DELT.
  void steps(float totim, const std::vector<Step>& s) {
    SWR->NUMTIME = static_cast<int>(s.size());
    // Keeps at least one element, even for an empty list of steps.
    SWR->SWRSTEP.allocate(1, std::max(SWR->NUMTIME, 1));
    gb::DELT = 0.0f;
    for (int j = 1; j <= SWR->NUMTIME; ++j) {
      const Step& x = s[static_cast<std::size_t>(j - 1)];
      TSWRSTEP& t = SWR->SWRSTEP(j);
      t.ISWRDT = x.iswrdt;
      t.ITER = x.iter;
      t.LOC = x.loc;
      t.IPRINTSTEP = x.print;
      t.MAXRESID = x.resid;
      t.SWRDT = x.dt;
      gb::DELT += x.dt;
    }
    gb::TOTIM = totim;
  }
  // The listing unit is still open when this reads the file, so the report's text must already
  // have reached it.
  std::string listing() { return dir.get("list.txt"); }
  test_support::TestFolder dir;
};

// Step 3 is the only one over the tolerance and has the largest residual, 1.5 at location 4. The
// lengths add up to a DELT of 1.
const std::vector<Step> kFour = {{1, 3, 2, 0, 5.0e-4f, 0.25f}, {2, 2, 0, 1, 0.0f, 0.25f}, {-3, 10, 4, 0, 1.5f, 0.25f},
                                 {4, 1, 1, 1, 2.0e-7f, 0.25f}};

TEST_F(SwrSummary, FullReportOnReportingStepsWithTheAquiferTable) {
  steps(5.0f, kFour);
  SWR->MUTSWR = 0;
  SWR->TOLA = 0.01;
  SWR->QAQCHECK(1, 1) = 3.0;  // reach 1: SWR side 3, groundwater side 2.5
  SWR->QAQCHECK(3, 1) = 2.5;
  SWR->QAQCHECK(2, 2) = 1.0;  // reach 2: both sides -1
  SWR->QAQCHECK(4, 2) = 1.0;
  swr_solution_report(1, 5);
  const std::string dash89(89, '-');
  // Three entries fill a row, so the fourth step starts a second one. The failed step keeps its
  // minus sign.
  EXPECT_TRUE(test_support::has_exact_lines(
      listing(),
      {" MAXIMUM RESIDUAL FOR EACH SWR TIMESTEP (NEG. ISWRDT VALUES INDICATE REL. TOLR EXCEEDED)",
       " ISWRDT,ITER.,MAX.RESID., LOC. ISWRDT,ITER.,MAX.RESID., LOC. ISWRDT,ITER.,MAX.RESID., LOC. ",
       " " + dash89,
       " (    1,    3, 0.500E-03,    2)(    2,    2,  0.00    ,    0)(   -3,   10,  1.50    ,    4)",
       " (    4,    1, 0.200E-06,    1)",
       " " + dash89}))
      << listing();
  // This table takes five entries to a row, so all four steps share one.
  EXPECT_TRUE(test_support::has_exact_lines(
      listing(), {" SWR TIME STEP SUMMARY", " ISWRDT,     SWRDT ISWRDT,     SWRDT ISWRDT,     SWRDT ISWRDT,     SWRDT ISWRDT,     SWRDT ",
                  " " + dash89, " (    1, 0.250    )(    2, 0.250    )(   -3, 0.250    )(    4, 0.250    )", " " + dash89}))
      << listing();
  // Largest difference 0.5 at reach 1; totals 2 and 1.5: difference 0.5, 100 x 0.5 / 1.75.
  EXPECT_TRUE(test_support::has_exact_lines(
      listing(), {" QAQFLOW CONVERGENCE CRITERIA", " MAX. REACH      MAX. REACH ALL REACHES    ",
                  " DIFFERENCE      LOCATION   TOTAL DIFF.    ", " " + std::string(42, '-'),
                  "    0.500000              1    0.500000    "}))
      << listing();
  EXPECT_NE(listing().find("   PERCENT DISCREPANCY =     28.5714    "), std::string::npos) << listing();
  EXPECT_EQ(listing().find("WARNING"), std::string::npos);
}

TEST_F(SwrSummary, ReportChoiceByPrintFlagAndStep) {
  struct Case {
    int mutswr, kstp, cnvg;
    bool full, iterations, warning;
  };
  // MUTSWR 0 gives the full report on reporting steps and otherwise only the warning if ISWRCNVG
  // is 0. MUTSWR 1 gives the iteration table instead, 2 the warning alone, and 3 the full report
  // only without convergence, whatever the step. The full report never comes with a separate
  // warning here.
  const Case cases[] = {
      {0, 3, 0, false, false, true},  {0, 10, 0, true, false, false}, {1, 5, 0, false, true, false},
      {1, 4, 1, false, false, false}, {2, 5, 0, false, false, true},  {3, 3, 0, true, false, false},
      {3, 5, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    steps(5.0f, kFour);
    SWR->MUTSWR = c.mutswr;
    SWR->ISWRCNVG = c.cnvg;
    swr_solution_report(1, c.kstp);
    const std::string l = listing();
    const std::string tag = "MUTSWR " + std::to_string(c.mutswr) + " KSTP " + std::to_string(c.kstp);
    EXPECT_EQ(l.find("MAXIMUM RESIDUAL FOR EACH") != std::string::npos, c.full) << tag;
    EXPECT_EQ(l.find("ITERATIONS FOR EACH SWR TIMESTEP") != std::string::npos, c.iterations) << tag;
    EXPECT_EQ(l.find("WARNING:") != std::string::npos, c.warning) << tag;
  }
}

TEST_F(SwrSummary, IterationTableAndWarningLines) {
  steps(5.0f, kFour);
  SWR->MUTSWR = 1;
  swr_solution_report(1, 5);
  // Step 3 is headed 3, not -3: this table drops the sign that marks the exceeded tolerance.
  EXPECT_TRUE(test_support::has_exact_lines(listing(), {"                            ITERATIONS FOR EACH SWR TIMESTEP",
                                                        "     1     2     3     4", " " + std::string(84, '-'),
                                                        "     3     2    10     1", ""}))
      << listing();
  SetUp();
  steps(5.0f, kFour);
  SWR->MUTSWR = 2;
  SWR->ISWRCNVG = 0;
  swr_solution_report(2, 3);
  // One negative ISWRDT gives the count of 1; the error, its RCHGRP and the routing step all come
  // from step 3, which has the largest residual.
  EXPECT_TRUE(test_support::has_exact_lines(
      listing(), {" WARNING: LU DECOMPOSITION SOLVER", "          DID NOT CONVERGE FOR EACH SURFACE WATER ROUTING TIMESTEP",
                  "          TOLR EXCEEDED     1 TIMES IN STRESS PERIOD     2 AND TIME STEP     3",
                  "          MAXIMUM ABSOLUTE ERROR (   1.500000    ) IN RCHGRP     4",
                  "          DURING SURFACE WATER ROUTING TIMESTEP     3"}))
      << listing();
}

TEST_F(SwrSummary, OutputTimesTableFillsRowsOfFive) {
  std::vector<Step> s;
  // Eight steps of 0.5 make DELT 4, so they run from 10 to 14. Step 4, ending at 12.0, is not
  // flagged and must be absent from the table; the other seven times fill one row of five and one
  // of two.
  for (int j = 1; j <= 8; ++j) s.push_back({j, 1, 1, j != 4, 0.0f, 0.5f});
  steps(14.0f, s);
  SWR->MUTSWR = 2;
  SWR->ISWRCNVG = 1;
  swr_solution_report(1, 2);
  const std::string d15(15, '-');
  EXPECT_TRUE(test_support::has_exact_lines(
      listing(), {" " + std::string(79, '-'), "                             ZID1 OUTPUT PRINT TIMES",
                  "                        STRESS PERIOD    1   TIME STEP     2",
                  " " + d15 + " " + d15 + " " + d15 + " " + d15 + " " + d15 + " ",
                  "      10.500          11.000          11.500          12.500          13.000    ",
                  "      13.500          14.000    ", " " + std::string(79, '-')}))
      << listing();
}

TEST_F(SwrSummary, StepLengthAndConvergenceHistoryFiles) {
  // The steps end at 999999.5 and 1000000. Both values and the length 0.5 are exact in a float,
  // which lets the binary check below compare for equality.
  steps(1.0e6f, {{1, 4, 2, 0, 0.125f, 0.5f}, {-2, 30, 7, 1, -5.0e5f, 0.5f}});
  plat::open_unit(kSummaryFile, dir.file("dt.txt"), plat::output_options());
  SWR->IUSAVEDT = kSummaryFile;
  plat::open_unit(kSummaryFile + 1, dir.file("cnv.txt"), plat::output_options());
  SWR->IUSAVECNV = kSummaryFile + 1;
  swr_step_files(1, 3);
  EXPECT_EQ(dir.get("dt.txt"), " 999999.5 0.500000000000000\n 1000000. 0.500000000000000\n");
  const auto lines = test_support::lines_of(dir.get("cnv.txt"));
  // Three heading lines, the last of them dashes, come before one row per step.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], " " + std::string(109, '-'));
  // The final column is T for a step within the tolerance and F for a negative ISWRDT, whose
  // number is printed without its sign.
  EXPECT_EQ(lines[3], "          1          3          1 999999.000  1.000E+06      0.500          4          2      0.125          T");
  // A residual of -5e5 does not fit F10.3 and is written in the exponent form.
  EXPECT_EQ(lines[4], "          1          3          2  1.000E+06  1.000E+06      0.500         30          7 -5.000E+05          F");
  // Binary: two records of one 4-byte real per step.
  plat::open_unit(kSummaryFile + 2, dir.file("dt.bin"), plat::output_options(plat::Form::Binary));
  // A negative unit number selects binary output to the unit of its absolute value.
  SWR->IUSAVEDT = -(kSummaryFile + 2);
  SWR->IUSAVECNV = 0;
  swr_step_files(1, 3);
  const std::string b = dir.get("dt.bin");
  // Two steps with two 4-byte reals each give 16 bytes, which leaves no room for record markers.
  ASSERT_EQ(b.size(), 16u);
  float v[4];
  std::memcpy(v, b.data(), 16);
  EXPECT_EQ(v[0], 999999.5f);
  EXPECT_EQ(v[1], 0.5f);
  EXPECT_EQ(v[2], 1.0e6f);
  EXPECT_EQ(v[3], 0.5f);
}

}  // namespace

namespace {

// Zero stays in fixed form, while 0.05 already switches to the exponent and 0.1 does not. At the
// upper end, 1.0e12 would need eighteen characters with four decimals.
TEST(SwrFormat, SeventeenCharacterRealsSwitchToTheExponentFormWhenNeeded) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "           0.0000"},  {0.05f, "       5.0000E-02"}, {1.0e12f, "       1.0000E+12"},
      {0.1f, "           0.1000"},  {999999.0f, "      999999.0000"}, {-2.5f, "          -2.5000"},
      {-5.0e11f, "      -5.0000E+11"},  // -500000000000.0000 does not fit seventeen characters
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(SSWR_FMT_REAL17(x), text) << x;
  // The shorter form has ten characters: -500000.000 would take eleven, while -99999.000 just
  // fits.
  EXPECT_EQ(SSWR_FMT_REAL(-5.0e5f), "-5.000E+05");
  EXPECT_EQ(SSWR_FMT_REAL(-99999.0f), "-99999.000");
}

}  // namespace
