// Output control in its numeric and word forms and the volumetric budget summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "platform/stop.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_lines;
using test_support::lines_of;
using test_support::rtrim;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace bt = karstel_budget_table;

namespace {

// The small grid with another output-control file.
void with_oc(RunFolder& run, const std::string& oc, bool free_format = true) {
  run.put("oc.txt", oc);
  // Fixed format means taking FREE out of the options and giving each number its column width:
  // -999.99 is padded to ten characters, and under (3I2) the row " 1 1-1" reads as 1, 1 and -1.
  // Each replaced length must equal that of the text searched for; if the text is not in bas.txt,
  // find returns npos and replace throws std::out_of_range.
  if (!free_format) {
    std::string bas = run.get("bas.txt");
    bas.replace(bas.find("FREE chtoch"), 11, "chtoch");
    bas.replace(bas.find("-999.99"), 7, "   -999.99");
    bas.replace(bas.find("INTERNAL 1 (FREE) 3\n1 1 -1\n1 0 1"), 32, "INTERNAL 1 (3I2) 3\n 1 1-1\n 1 0 1");
    run.put("bas.txt", bas);
  }
  qlnk_karstel_setup();
}

}  // namespace

TEST(KarstelOutputControl, NumericFormFree) {
  RunFolder run("small");
  // After the comment and the header, each step takes one record and, unless it reuses the old
  // flags, the layer lines that follow. Step 1 has 0 first, so one line serves all layers; step 2
  // has -1 and keeps those flags.
  with_oc(run, "# numeric form\n0 0 30 0\n0 1 0 5\n1 0 0 1\n-1 1 1 0\n");
  EXPECT_EQ(gb::IHEADUNIT, 30);
  // -1 marks the numeric form; in the word form IOCPER holds the period of the next block.
  EXPECT_EQ(gb::IOCPER, -1);
  gb::ICBCFORM = 2;
  GWF2BAS7OCSTEP(1, 1, 1, 10, 1);
  EXPECT_EQ(gb::IHDDOUT, 1);
  EXPECT_EQ(gb::IBUDPRT, 0);
  EXPECT_EQ(gb::ICBCFL, 2);  // any nonzero flag takes the compact form in force
  EXPECT_EQ(gb::IOFLG(2, 1), 1);
  EXPECT_EQ(gb::IOFLG(2, 3), 0);
  GWF2BAS7OCSTEP(2, 1, 0, 10, 1);  // failed to converge: the budget is printed anyway
  EXPECT_EQ(gb::IBUDPRT, 1);
  EXPECT_EQ(gb::IOFLG(1, 1), 1);  // reused
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {" ", " OUTPUT CONTROL IS SPECIFIED EVERY TIME STEP",
                              " HEAD PRINT FORMAT CODE IS   0    DRAWDOWN PRINT FORMAT CODE IS   0",
                              " HEADS WILL BE SAVED ON UNIT   30    DRAWDOWNS WILL BE SAVED ON UNIT    0"}));
  EXPECT_TRUE(has_lines(lst, {" ", " HEAD/DRAWDOWN PRINTOUT FLAG = 1     TOTAL BUDGET PRINTOUT FLAG = 0",
                              " CELL-BY-CELL FLOW TERM FLAG = 5", " ", " OUTPUT FLAGS FOR ALL LAYERS ARE THE SAME:",
                              "   HEAD    DRAWDOWN  HEAD  DRAWDOWN", " PRINTOUT  PRINTOUT  SAVE    SAVE",
                              " " + std::string(34, '-'), "     1         0       0       1"}));
  EXPECT_TRUE(has_lines(lst, {" REUSING PREVIOUS VALUES OF IOFLG"}));
  // The record of the next step is missing: the run stops with a message naming the file.
  EXPECT_THROW(GWF2BAS7OCSTEP(3, 1, 1, 10, 1), plat::StopRun);
}

TEST(KarstelOutputControl, NumericFormFixedColumnsPerLayer) {
  RunFolder run("small");
  with_oc(run, "         0         0        30         0\n         1         1         0         0\n"
               "         1         0         0         0\n         0         0         1         0\n",
          false);
  EXPECT_EQ(gb::IHEADUNIT, 30);
  // With 1 as its first value, the record is followed by a line for each layer, the first printing
  // heads and the second saving them. The lines hold four flags, so column 5 stays 0.
  GWF2BAS7OCSTEP(1, 1, 1, 10, 1);
  EXPECT_EQ(gb::IOFLG(1, 1), 1);
  EXPECT_EQ(gb::IOFLG(2, 1), 0);
  EXPECT_EQ(gb::IOFLG(2, 3), 1);
  EXPECT_EQ(gb::IOFLG(2, 5), 0);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"),
                        {" ", " OUTPUT FLAGS FOR EACH LAYER:", "          HEAD    DRAWDOWN  HEAD  DRAWDOWN",
                         " LAYER  PRINTOUT  PRINTOUT  SAVE    SAVE", " " + std::string(41, '-'),
                         "    1       1         0       0       0", "    2       0         0       1       0"}));
}

TEST(KarstelOutputControl, WordFormBlocksAndLayers) {
  RunFolder run("small");
  // A block waits until its step comes, and steps before it get no output. Period 1 of the small
  // grid ends with step 3, so a block for step 5 finds no step of its own and is applied at the
  // first step after it, with a message in the listing.
  with_oc(run,
          "restart 3 1 45\nPERIOD 1 STEP 1\n  save budget\n  PRINT HEAD 2 5 1\nPERIOD 1 STEP 5\n  SAVE IBOUND 9\n"
          "PERIOD 1 STEP 5\n  PRINT DRAWDOWN 1 1\n");
  EXPECT_EQ(gb::IRESTART, 1);
  EXPECT_EQ(gb::IRSTPER, 3);
  EXPECT_EQ(gb::IRSTUNIT, 45);
  GWF2BAS7OCSTEP(1, 1, 1, 10, 1);
  EXPECT_EQ(gb::ICBCFL, 1);
  // The layer list ends at the first number that is no layer: in 2 5 1 the 5 closes it, and the 1
  // behind it has no effect.
  EXPECT_EQ(gb::IOFLG(2, 1), 1);
  EXPECT_EQ(gb::IOFLG(1, 1), 0);
  GWF2BAS7OCSTEP(2, 1, 1, 10, 1);
  EXPECT_EQ(gb::IHDDOUT, 0);
  EXPECT_EQ(gb::IBUDPRT, 0);
  GWF2BAS7OCSTEP(1, 2, 1, 10, 1);  // the block for period 1 step 5 is applied here
  // A list without a valid layer at its start, here 9, means all layers.
  EXPECT_EQ(gb::IOFLG(1, 5), 1);
  EXPECT_EQ(gb::IOFLG(2, 5), 1);
  GWF2BAS7OCSTEP(2, 2, 1, 10, 1);  // the second block for the same step goes to the next step
  EXPECT_EQ(gb::IOFLG(1, 2), 1);
  EXPECT_EQ(gb::IOCPER, 9999);
  GWF2BAS7OCSTEP(1, 3, 1, 10, 1);
  EXPECT_EQ(gb::IHDDOUT, 0);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {" ", " RESTART OPTION ACTIVE. RESTART AT PERIOD     3STEP     1", " ",
                              " RESTART HEADS WILL BE READ FROM UNIT    45"}));
  EXPECT_TRUE(has_lines(lst, {"    SAVE BUDGET", "    PRINT HEAD FOR LAYERS:   2"}));
  EXPECT_TRUE(has_lines(lst, {" ", " NO OUTPUT CONTROL FOR STRESS PERIOD    1   TIME STEP    2"}));
  EXPECT_TRUE(has_lines(lst, {" ", " OUTPUT CONTROL WAS SPECIFIED FOR A NONEXISTENT TIME STEP",
                              " OR OUTPUT CONTROL DATA ARE NOT ENTERED IN ASCENDING ORDER",
                              " OUTPUT CONTROL STRESS PERIOD    1   TIME STEP    5",
                              " MODEL STRESS PERIOD    2   TIME STEP    1",
                              " APPLYING THE SPECIFIED OUTPUT CONTROL TO THE CURRENT TIME STEP"}));
  EXPECT_TRUE(has_lines(lst, {"    SAVE IBOUND FOR ALL LAYERS"}));
  EXPECT_TRUE(has_lines(lst, {"    PRINT DRAWDOWN FOR LAYERS:   1  1"}));
}

TEST(KarstelOutputControl, BadWordFormLinesStop) {
  // The files hold an unknown word in the header, another word in place of STEP, a print line with
  // an unknown item, and no data at all. Some stop while the header is read and others may do so
  // when a block is, so both calls sit inside the try.
  for (const char* oc : {"HEAD SAVE LATER 30\nPERIOD 1 STEP 1\n", "PERIOD 1 PASO 1\n", "PERIOD 1 STEP 1\n PRINT ALL\n",
                         "# only a comment\n"}) {
    RunFolder run("small");
    run.put("oc.txt", oc);
    bool stopped = false;
    try {
      qlnk_karstel_setup();
      GWF2BAS7OCSTEP(1, 1, 1, 10, 1);
    } catch (const plat::StopRun& s) {
      stopped = s.status == 1;
    }
    EXPECT_TRUE(stopped) << oc;
  }
}

TEST(KarstelBudget, SummaryOfOneTerm) {
  RunFolder run("small");
  qlnk_karstel_setup();
  // A term goes into the row that NBUDNEXT names and moves it on, so it is one past the last term
  // when the summary gets it.
  bt::NBUDNEXT = 1;
  gb::DELT = 1.0f;
  // A rate of 1 over a DELT of 1 is a volume of 1. Against the mean of inflow 1 and outflow 0 the
  // imbalance is 100 * 1 / 0.5 = 200 percent, the value of any one-sided budget.
  bt::enter_budget_term("         STORAGE", 1.0f, 0.0f);
  float pct = 0.0f;
  const std::size_t before = lines_of(run.get("karstel.lst")).size();
  SGWF2BAS7BUDSUM(bt::NBUDNEXT, 1, 1, gb::ILISTUNIT, pct);
  EXPECT_FLOAT_EQ(pct, 200.0f);
  const auto l = lines_of(run.get("karstel.lst"));
  const std::vector<std::string> want = {
      "1",
      "  VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP    1, STRESS PERIOD   1",
      "  " + std::string(78, '-'),
      " ",
      "     CUMULATIVE VOLUMES      L**3       RATES FOR THIS TIME STEP      L**3/T",
      "     " + std::string(18, '-') + std::string(17, ' ') + std::string(24, '-'),
      "",
      "           IN:                                      IN:",
      "           ---                                      ---",
      "             STORAGE =           1.0000               STORAGE =           1.0000",
      " ",
      "            TOTAL IN =           1.0000              TOTAL IN =           1.0000",
      " ",
      "          OUT:                                     OUT:",
      "          ----                                     ----",
      "             STORAGE =           0.0000               STORAGE =           0.0000",
      " ",
      "           TOTAL OUT =           0.0000             TOTAL OUT =           0.0000",
      " ",
      "            IN - OUT =           1.0000              IN - OUT =           1.0000",
      " ",
      " PERCENT DISCREPANCY =         200.00     PERCENT DISCREPANCY =         200.00",
      "",
      "",
      "",
  };
  // ASSERT rather than EXPECT: with fewer lines the loop below would read past the end of l.
  ASSERT_EQ(l.size(), before + want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(l[before + i], want[i]) << i;
}

TEST(KarstelBudget, NumberFormsAndAccumulation) {
  RunFolder run("small");
  qlnk_karstel_setup();
  // Volumes are added to what the table holds, so it must start at zero for the sums to come out.
  bt::BUDVAL.fill(0.0f);
  // Two steps of 2 and 3 with a constant rate of 10 give a volume of 20, then 50.
  for (float delt : {2.0f, 3.0f}) {
    // Back to the first row on each step, so that a term meets its own earlier volume; the terms
    // must therefore come in the same order each time.
    bt::NBUDNEXT = 1;
    gb::DELT = delt;
    bt::enter_budget_term("      WELLS     ", 10.0f, 10.05f);
    // The inflow volume is 0.05 * 2 + 0.05 * 3 = 0.25, printed with fixed decimals, while the rate
    // 0.05 is small enough to be printed with an exponent. The outflow volume is 123456.7 * 5 =
    // 617283.5.
    bt::enter_budget_term("   RIVER LEAKAGE", 0.05f, 123456.7f);
  }
  EXPECT_FLOAT_EQ(bt::BUDVAL(1, 1), 50.0f);
  float pct = 0.0f;
  SGWF2BAS7BUDSUM(bt::NBUDNEXT, 2, 1, gb::ILISTUNIT, pct);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {"       RIVER LEAKAGE =           0.2500         RIVER LEAKAGE =       5.0000E-02"}));
  EXPECT_TRUE(has_lines(lst, {"       RIVER LEAKAGE =      617283.5000         RIVER LEAKAGE =      123456.7031"}));
  EXPECT_TRUE(has_lines(lst, {"            IN - OUT =     -617283.5000              IN - OUT =     -123456.7031"}));
  // The table holds 100 terms; one more stops the run instead of writing past it.
  bt::NBUDNEXT = 100;
  bt::enter_budget_term("            LAST", 0.0f, 0.0f);
  EXPECT_THROW(bt::enter_budget_term("        TOO MANY", 0.0f, 0.0f), plat::StopRun);
}

TEST(KarstelBudget, NoTermsAndBalancedRates) {
  RunFolder run("small");
  qlnk_karstel_setup();
  // Starts at 5 so that the expected 0 must come from the call: with no terms, inflow and outflow
  // are both zero and there is no mean to divide by.
  float pct = 5.0f;
  SGWF2BAS7BUDSUM(1, 1, 1, gb::ILISTUNIT, pct);
  EXPECT_EQ(pct, 0.0f);
  bt::NBUDNEXT = 1;
  gb::DELT = 1.0f;
  bt::enter_budget_term("  CONSTANT HEAD ", 4.0f, 4.0f);
  SGWF2BAS7BUDSUM(bt::NBUDNEXT, 1, 1, gb::ILISTUNIT, pct);
  EXPECT_EQ(pct, 0.0f);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"),
                        {" PERCENT DISCREPANCY =           0.00     PERCENT DISCREPANCY =           0.00"}));
}

TEST(KarstelBudget, TimeSummaryInModelUnits) {
  RunFolder run("small");
  qlnk_karstel_setup();
  SGWF2BAS7TIMESUM(2, 3, 1.0f, 1.0f, 10.0f, 0, gb::ILISTUNIT);
  // The last code takes the total of 10 as days: 864000 seconds, 14400 minutes, 240 hours and 10 /
  // 365.25 = 0.0273785 years.
  SGWF2BAS7TIMESUM(2, 3, 1.0f, 1.0f, 10.0f, 4, gb::ILISTUNIT);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {"         TIME SUMMARY AT END OF TIME STEP    2 IN STRESS PERIOD    3",
                              "                          TIME STEP LENGTH =    1.00000",
                              "                        STRESS PERIOD TIME =    1.00000",
                              "                     TOTAL SIMULATION TIME =    10.0000"}));
  EXPECT_TRUE(has_lines(lst, {"         TOTAL TIME 8.64000E+05  14400.      240.00      10.000     2.73785E-02"}));
}

// Word-form headers, each with the settings it leaves and a listing line it writes.
TEST(KarstelOutputControl, WordFormHeaderSettings) {
  struct Case {
    std::string oc;
    int irestart, iocper, iocstep, iddrstreq, labelhead, icbcform, iauxsave;
    // The format is kept to 20 characters, which cuts the quoted one after 5F12.
    std::string headsfmt;
    std::vector<std::string> listing;  // consecutive lines, trailing blanks ignored
  };
  // Quotes decide how a format is read: without them the comma ends the word, so just (1X is kept
  // and LABEL has no effect; with them the format is one word and label is recognised. The last
  // file has no PERIOD line, so both numbers of the next block are 9999. RESTART 0 leaves the
  // restart off although a step and a unit follow.
  const std::vector<Case> cases = {
      {"RESTART 0 1 45\nPERIOD 1 STEP 1\n", 0, 1, 1, 0, 0, 1, 0, "",
       {" OUTPUT CONTROL IS SPECIFIED ONLY AT TIME STEPS FOR WHICH OUTPUT IS DESIRED",
        " HEAD PRINT FORMAT CODE IS   0    DRAWDOWN PRINT FORMAT CODE IS   0"}},
      {"period 2 step 3 ddreference\n", 0, 2, 3, 1, 0, 1, 0, "",
       {" HEADS WILL BE SAVED ON UNIT    0    DRAWDOWNS WILL BE SAVED ON UNIT    0"}},
      {"HEAD SAVE FORMAT (1X,10G11.4) LABEL\nPERIOD 1 STEP 1\n", 0, 1, 1, 0, 0, 1, 0, "(1X",
       {" HEADS WILL BE SAVED WITH FORMAT: (1X", " HEAD PRINT FORMAT CODE IS   0    DRAWDOWN PRINT FORMAT CODE IS   0"}},
      {"HEAD SAVE FORMAT '(1X,10G11.4,1X,5F12.3)' label\nPERIOD 1 STEP 1\n", 0, 1, 1, 0, 1, 1, 0,
       "(1X,10G11.4,1X,5F12.",
       {" HEADS WILL BE SAVED WITH FORMAT: (1X,10G11.4,1X,5F12.", " SAVED HEADS WILL BE LABELED"}},
      {"COMPACT BUDGET AUXILIARY\nPERIOD 1 STEP 1\n", 0, 1, 1, 0, 0, 2, 1, "",
       {" COMPACT CELL-BY-CELL BUDGET FILES WILL BE WRITTEN",
        " AUXILIARY DATA WILL BE SAVED IN CELL-BY-CELL BUDGET FILES"}},
      {"compact budget aux\nPERIOD 1 STEP 1\n", 0, 1, 1, 0, 0, 2, 1, "", {}},
      {"COMPACT BUDGET\nPERIOD 1 STEP 1\n", 0, 1, 1, 0, 0, 2, 0, "",
       {" COMPACT CELL-BY-CELL BUDGET FILES WILL BE WRITTEN", " HEAD PRINT FORMAT CODE IS   0    DRAWDOWN PRINT FORMAT CODE IS   0"}},
      {"IBOUND SAVE UNIT 33\n\n", 0, 9999, 9999, 0, 0, 1, 0, "", {" IBOUND WILL BE SAVED ON UNIT   33"}},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    with_oc(run, c.oc);
    EXPECT_EQ(gb::IRESTART, c.irestart) << c.oc;
    EXPECT_EQ(gb::IOCPER, c.iocper) << c.oc;
    EXPECT_EQ(gb::IOCSTEP, c.iocstep) << c.oc;
    EXPECT_EQ(gb::IDDRSTREQ, c.iddrstreq) << c.oc;
    EXPECT_EQ(gb::LABELHEAD, c.labelhead) << c.oc;
    EXPECT_EQ(gb::ICBCFORM, c.icbcform) << c.oc;
    EXPECT_EQ(gb::IAUXSAVE, c.iauxsave) << c.oc;
    EXPECT_EQ(gb::HEADSFMT.str(), c.headsfmt) << c.oc;
    const std::string lst = run.get("karstel.lst");
    if (!c.listing.empty()) {
      EXPECT_TRUE(has_lines(lst, c.listing)) << c.oc << "\n" << lst;
    }
    EXPECT_EQ(lst.find("RESTART OPTION ACTIVE"), std::string::npos) << c.oc;
  }
  // A comment line inside the header is an error.
  RunFolder run("small");
  run.put("oc.txt", "HEAD SAVE UNIT 30\n# comment\nPERIOD 1 STEP 1\n");
  EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"), {" ", " ERROR READING OUTPUT CONTROL INPUT DATA:", " # comment"}));
}

// The numeric header read in fixed columns: blanks inside a field are passed over.
TEST(KarstelOutputControl, NumericHeaderInFixedColumns) {
  RunFolder run("small");
  // All eight characters lie in the first field of ten: with the blanks passed over, 0 0 30 0
  // becomes 00300, which is 300. The other fields are empty and read as 0, the head unit among
  // them.
  with_oc(run, "0 0 30 0\n", false);
  EXPECT_EQ(gb::IHEADPFMT, 300);
  EXPECT_EQ(gb::IDDNPFMT, 0);
  EXPECT_EQ(gb::IHEADUNIT, 0);
  EXPECT_EQ(gb::IOCPER, -1);
}

// Flags of single steps: forced budgets, reused flags before any were read, layer lists.
TEST(KarstelOutputControl, FlagsOfSingleSteps) {
  {
    RunFolder run("small");
    // Records are taken in the order of the calls, whatever step is passed: the call for step 3
    // gets the second record.
    with_oc(run, "0 0 0 0\n-1 1 0 0\n0 0 0 0\n0 0 0 0\n");
    GWF2BAS7OCSTEP(1, 1, 1, 10, 1);  // reuses the flags of the set-up: all zero
    for (int k = 1; k <= 2; ++k)
      for (int c = 1; c <= 5; ++c) EXPECT_EQ(gb::IOFLG(k, c), 0);
    GWF2BAS7OCSTEP(3, 1, 1, 10, 1);  // last step of period 1: the budget is printed anyway
    EXPECT_EQ(gb::IBUDPRT, 1);
    // The listing shows the budget flag as it was read, 0, although IBUDPRT is now 1.
    EXPECT_TRUE(has_lines(run.get("karstel.lst"), {" ", " HEAD/DRAWDOWN PRINTOUT FLAG = 0     TOTAL BUDGET PRINTOUT FLAG = 0",
                                                    " CELL-BY-CELL FLOW TERM FLAG = 0"}));
  }
  RunFolder run("small");
  // The 0 behind SAVE HEAD is no layer, so it has the same effect as the bare save drawdown: all
  // layers.
  with_oc(run,
          "PERIOD 1 STEP 1\n  SAVE HEAD 0\n  save drawdown\nPERIOD 1 STEP 2\n  PRINT HEAD 2\nPERIOD 1 STEP 3\n"
          "  PRINT BUDGET\n  SAVE BUDGET\n");
  GWF2BAS7OCSTEP(1, 1, 1, 10, 1);
  EXPECT_EQ(gb::IOFLG(1, 3), 1);
  EXPECT_EQ(gb::IOFLG(2, 3), 1);
  EXPECT_EQ(gb::IOFLG(2, 4), 1);
  // Saving is enough to set it; this block prints no heads.
  EXPECT_EQ(gb::IHDDOUT, 1);
  GWF2BAS7OCSTEP(2, 1, 1, 10, 1);
  EXPECT_EQ(gb::IOFLG(1, 3), 0);  // flags never carry over from one block to the next
  EXPECT_EQ(gb::IOFLG(2, 1), 1);
  GWF2BAS7OCSTEP(3, 1, 1, 10, 1);
  EXPECT_EQ(gb::IHDDOUT, 0);  // a block without heads prints none, whatever came before
  EXPECT_EQ(gb::IBUDPRT, 1);
  EXPECT_EQ(gb::ICBCFL, 1);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"), {"    SAVE HEAD FOR ALL LAYERS", "    SAVE DRAWDOWN FOR ALL LAYERS"}));
}

// What the output driver writes follows the step's flags.
TEST(KarstelOutputDriver, FlagsDecideWhatIsWritten) {
  RunFolder run("small");
  qlnk_karstel_setup();
  gb::IHDDOUT = gb::IBUDPRT = 0;
  gb::IDDRSTNOW = 0;
  float pct = 0.0f;
  std::size_t before = lines_of(run.get("karstel.lst")).size();
  GWF2BAS7OUTPUT(1, 1, 1, 1, 1, pct);  // converged, nothing asked: nothing written
  // 1.0e30 is the result when no budget was summed, which keeps it apart from the 0 of a balanced
  // one.
  EXPECT_EQ(pct, 1.0e30f);
  EXPECT_EQ(lines_of(run.get("karstel.lst")).size(), before);

  // No flow equation: no head print, but the flagged layer is still saved, with its message.
  gb::IOFLG.fill(0);
  gb::IOFLG(2, 1) = 1;
  gb::IOFLG(2, 3) = 1;
  gb::IOFLG(2, 5) = 1;
  gb::IOFLG(1, 5) = 0;
  gb::IHDDOUT = 1;
  gb::IBNDUNIT = 31;
  gb::PERTIME = 1.0f;
  gb::TOTIM = 1.0f;
  // The 0 in fourth place, 1 in the call above, says that there is no flow equation.
  GWF2BAS7OUTPUT(2, 1, 1, 0, 1, pct);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {" ", "         NO FLOW EQUATION TO SOLVE IN TIME STEP    2 OF STRESS PERIOD  1",
                              " ALL HEADS ARE 0.0", " ", " HEAD WILL BE SAVED ON UNIT   30 AT END OF TIME STEP    2, STRESS PERIOD    1",
                              " ", " IBOUND WILL BE SAVED ON UNIT   31 AT END OF TIME STEP    2, STRESS PERIOD    1"}))
      << lst;
  EXPECT_EQ(lst.find("HEAD IN LAYER"), std::string::npos);
  EXPECT_NE(lst.find("TIME SUMMARY AT END OF TIME STEP    2"), std::string::npos);
  // Just the one flagged layer is in the file; saving the other as well would make it longer.
  EXPECT_EQ(run.get("heads.bin").size(), 68u);
  // IBOUND went to unit 31, which is ddn.txt here, as two rows of three for layer 2 alone.
  EXPECT_EQ(lines_of(run.get("ddn.txt")), (std::vector<std::string>{"   1   1   1", "   1   1   1"}));
}
