// Set-up of the surface-water routing package from a name file: the options block, the time
// stepping and its scans of the stress periods, the connectivity and group echoes, tabular items,
// and the list helpers' comment, control-line and file handling.
#include <gtest/gtest.h>

#include <string>

#include "karstel/karstel_support.h"
#include "karstel/swr/swr_state.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

using namespace gwfswrmodule;

namespace {

// Runs the set-up of the channel fixture after replacing a line of its SWR input (or several).
int setup_with(karstel_test::RunFolder& run, const std::vector<std::pair<std::string, std::string>>& edits) {
  // Edits are applied in the order given, each to the first match in the text as earlier edits
  // left it, so one edit can hide or create the match of a later one.
  std::string text = run.get("swr.txt");
  for (const auto& [from, to] : edits) {
    const std::size_t p = text.find(from);
    // A failed search marks the test as failed but lets it go on, because an ASSERT cannot be used
    // in a function that returns a value. The test before the replace then matters: replacing at
    // npos would throw.
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) text.replace(p, from.size(), to);
  }
  run.put("swr.txt", text);
  // SWR is reached through a global pointer, so state from an earlier set-up in the same process
  // has to go before the next one starts.
  reset_karstel_modules();
  // Only the set-up runs here, with no stress period read. The status is -1 when it runs through
  // and above 0 when the input stops it.
  return test_support::stop_status([] { qlnk_karstel_setup(); });
}

}  // namespace

TEST(SwrSetup, OptionsBlockAsOneTable) {
  karstel_test::RunFolder run("swr_channel");
  // AUX names are taken in either case and come back in capitals. The block holds two pairs of
  // excluding options, a repeated option and an unknown one, and is given out of the order in
  // which the summary lists it.
  ASSERT_EQ(setup_with(run, {{"5 0 0 0 0 0 0 0 1\n",
                              "5 0 0 0 0 0 0 0 1 AUX depth aux Width SWROPTIONS\n"
                              "# options, one a line\n"
                              "SAVE_RIVER_PACKAGE_ALL 60\n"
                              "save_river_package 61\n"
                              "USE_RCMREORDERING_IF_IMPROVEMENT\n"
                              "USE_RCMREORDERING\n"
                              "USE_LINEAR_DEPTH_SCALING\n"
                              "SAVE_SWRDT 0\n"
                              "USE_RCMREORDERING_IF_IMPROVEMENT\n"
                              "NO_SUCH_OPTION\n"
                              "END\n"}}),
            -1)
      << run.get("karstel.lst");
  // SAVE_RIVER_PACKAGE_ALL came first, so its unit 60 stays and the later save_river_package with
  // 61 changes nothing.
  EXPECT_EQ(SWR->IURIVPKG, 60);
  EXPECT_EQ(SWR->IRIVPKGALL, 1);
  EXPECT_EQ(SWR->IRCMORDER, -1);  // of two excluding options the first given wins
  EXPECT_EQ(SWR->IDEPTHSCL, 2);
  EXPECT_EQ(SWR->NAUXSWR, 2);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {" AUXILIARY ZID1 VARIABLE: DEPTH           ", " AUXILIARY ZID1 VARIABLE: WIDTH           ",
            " ZID1 OPTIONS SPECIFIED IN DATASET 1B"}))
      << lst;
  // The summary goes by option number, not by input order: the block gives 5, 17, 13, 2 and the
  // table shows 2, 5, 13, 17. A unit of 0, as for SAVE_SWRDT, is shown as NONE.
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {"", "", " SUMMARY OF ZID1 OPTIONS USED IN SIMULATION",
            " OPTION OPTION KEYWORD                       FILE UNIT",
            " ------ ----------------------------------- ----------",
            "      2 SAVE_SWRDT                                NONE",
            "      5 SAVE_RIVER_PACKAGE_ALL                      60",
            "     13 USE_LINEAR_DEPTH_SCALING                  NONE",
            "     17 USE_RCMREORDERING_IF_IMPROVEMENT          NONE",
            " -----------------------------------------------------"}))
      << lst;
  // The option was accepted on its first line; it is the repeat further down that is reported as
  // unrecognized, without stopping the run.
  EXPECT_NE(lst.find(" UNRECOGNIZED ZID1 OPTION: USE_RCMREORDERING_IF_IMPROVEMENT"), std::string::npos);
  EXPECT_NE(lst.find(" UNRECOGNIZED ZID1 OPTION: NO_SUCH_OPTION"), std::string::npos);
  EXPECT_TRUE(test_support::has_exact_lines(lst, {" DEPTH SCALING                             = LINEAR              "}))
      << lst;
}

TEST(SwrSetup, StepStorageFromTheStressPeriodsAndPrintTimes) {
  // Periods of 10 and 5 days of one step each, RTMIN 1: 11 steps; prints every 2.5 days fall 4
  // times in the first step and twice in the second.
  karstel_test::RunFolder run("swr_channel");
  std::string dis = run.get("dis.txt");
  // The 25 characters replaced are both period lines with the line break between them: 12 + 1 +
  // 12.
  dis.replace(dis.find("1.0 1 1.0 SS\n1.0 1 1.0 SS"), 25, "10.0 1 1.0 SS\n5.0 1 1.0 SS");
  run.put("dis.txt", dis);
  ASSERT_EQ(setup_with(run, {{"1.0 86400.0 0.1 0.1 0.1 0.0 1.0 1", "1.0 86400.0 1.0 1.0 1.0 2.5 1.0 1"}}), -1)
      << run.get("karstel.lst");
  EXPECT_EQ(SWR->NPRINTMAX, 4);
  // 11 steps + 4 print times + 1 = 16. The longer first period sets the size; the second alone
  // would need only 6 + 2 + 1 = 9.
  EXPECT_EQ(SWR->NTMAX, 16);
  EXPECT_FLOAT_EQ(SWR->TOTSIMTIME, 15.0f);
  // The second index of RCHSTG runs up to NTMAX, with column 0 holding the stages at the start of
  // a step.
  EXPECT_EQ(SWR->RCHSTG.ubound(2), 16);
}

// Steps of one day: the count of SWR steps is formed in single precision, where 1 / 0.01 is 100
// and 1 / 0.02 is 50 (in double precision both lie just above, and their ceilings one higher)
// and 1 / 0.1 is 10; then one more, and with no print increment one print time and one more.
TEST(SwrSetup, StepStorageCountsInSinglePrecision) {
  struct Case {
    const char* dataset2;
    int ntmax;
  };
  for (const Case& c : {Case{"1.0 86400.0 0.1 0.01 0.1 0.0 1.0 1", 103}, Case{"1.0 86400.0 0.1 0.1 0.1 0.0 1.0 1", 13},
                        Case{"1.0 86400.0 0.5 0.02 0.5 0.0 1.0 1", 53}}) {
    // Each case needs a fresh folder, since the line that setup_with searches for is gone once it
    // has been edited.
    karstel_test::RunFolder run("swr_channel");
    ASSERT_EQ(setup_with(run, {{"1.0 86400.0 0.1 0.1 0.1 0.0 1.0 1", c.dataset2}}), -1) << run.get("karstel.lst");
    // For 0.01 the sum is 100 + 1 + 1 + 1 = 103. A quotient formed in double precision would give
    // 104 here and 54 instead of 53 for 0.02.
    EXPECT_EQ(SWR->NTMAX, c.ntmax) << c.dataset2;
  }
}

// Of five reaches, reach 1 names reach 2 seven times: one connection once the list is reduced.
TEST(SwrSetup, ANeighbourNamedMoreTimesThanThereAreReaches) {
  karstel_test::RunFolder run("swr_channel");
  // The second number of the record is the count of neighbours that follow, here 7 and so above
  // the 5 reaches of the model.
  ASSERT_EQ(setup_with(run, {{"1 1 2\n", "1 7 2 2 2 2 2 2 2\n"}}), -1) << run.get("karstel.lst");
  EXPECT_EQ(SWR->REACH(1).NCONN, 1);
  EXPECT_EQ(SWR->REACH(1).ICONN(1), 2);
}

// The increment of 0.05 lies under the shortest step of 0.1, so the set-up goes on with 0 in its
// place, and the listing echoes that 0 rather than the value read.
TEST(SwrSetup, PrintIncrementBelowTheShortestStepIsOff) {
  karstel_test::RunFolder run("swr_channel");
  ASSERT_EQ(setup_with(run, {{"1.0 86400.0 0.1 0.1 0.1 0.0 1.0 1", "1.0 86400.0 0.1 0.1 0.1 0.05 1.0 1"}}), -1);
  EXPECT_EQ(SWR->RTPRINT, 0.0f);
  EXPECT_EQ(SWR->ISWRDTMODE, 0);
  EXPECT_TRUE(test_support::has_exact_lines(run.get("karstel.lst"),
                                            {" OUTPUT PRINT INCREMENT                    =   0.000000    "}))
      << run.get("karstel.lst");
}

TEST(SwrSetup, ConnectivityAndGroupEchoes) {
  karstel_test::RunFolder run("swr_channel");
  // Reach 2 lists reach 3 twice and its neighbours in descending order.
  ASSERT_EQ(setup_with(run, {{"2 2 1 3\n", "2 3 3 1 3\n"}}), -1) << run.get("karstel.lst");
  // The list 3, 1, 3 is stored as 1, 3: sorted upward with the duplicate dropped. The echo below
  // is printed from this reduced list.
  EXPECT_EQ(SWR->REACH(2).NCONN, 2);
  EXPECT_EQ(SWR->REACH(2).ICONN(1), 1);
  EXPECT_EQ(SWR->REACH(2).ICONN(2), 3);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {"", " -----------------------------------------------------------", " REACH  =     2",
            "               -----------------CONNECTIONS-----------------",
            "                            1              2 ",
            " -----------------------------------------------------------",
            " REACHES           2 TO     1     2 TO     3 ",
            " -----------------------------------------------------------"}))
      << lst;
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {"      1          3 DIFFUSIVE-WAVE            1      1      1      1      1   100.    "}))
      << lst;
  EXPECT_TRUE(test_support::has_exact_lines(lst, {" REACH GROUP =    2 IRGNUM =    2    REACHES     2"})) << lst;
}

TEST(SwrSetup, TabularItemsFromTheirFiles) {
  karstel_test::RunFolder run("swr_channel");
  std::string nam = run.get("karstel.nam");
  nam += "DATA  30  rain.txt\nDATA  31  steps.txt\n";
  run.put("karstel.nam", nam);
  run.put("rain.txt", "# rainfall\nTIMEOFFSET -10.0 SCALE 2.0\n5 1\n10 2\n20 3\n25 4\n");
  run.put("steps.txt", "0.0 0.5\n1.0 0.25\n2.0 0.5\n5.0 0.5\n");
  // The first edit turns tabular files on; the second puts their records just ahead of the first
  // period's input. The leading 2 is the number of items, and the 3 after the interpolation word
  // is the number of reaches listed on the next line.
  ASSERT_EQ(setup_with(run, {{"5 0 0 0 0 0 0 0 1\n", "5 0 0 0 0 0 0 0 1 SWROPTIONS\nUSE_TABFILES\nEND\n"},
                             {"# period 1,", "2\n1 RAIN 30 average 3\n 1 2 5\n2 TIME 31 NONE\n# period 1,"}}),
            -1)
      << run.get("karstel.lst");
  ASSERT_EQ(SWR->NTABFILES, 2);
  const TTABS& rain = SWR->TABITEM(1);
  EXPECT_EQ(rain.ITABTYPE, 1);
  EXPECT_EQ(rain.TSERIES.INTERPCODE, 1);  // a lower-case word is taken as NONE
  ASSERT_EQ(rain.NTABRCH, 3);
  EXPECT_EQ(rain.ITABRCH(3), 5);
  // Times (t - 10) x 1 against TOTSIMTIME 2: -5 starts, 0 counts, 10 is the first beyond the end.
  ASSERT_EQ(rain.TSERIES.NDATA, 3);
  EXPECT_FLOAT_EQ(rain.TSERIES.TSTIMES(1), -5.0f);
  // SCALE acts on the values alone: 1 becomes 2 and 3 becomes 6, while the times are only shifted.
  EXPECT_FLOAT_EQ(rain.TSERIES.TSVALUES(1), 2.0f);
  EXPECT_FLOAT_EQ(rain.TSERIES.TSTIMES(3), 10.0f);
  EXPECT_FLOAT_EQ(rain.TSERIES.TSVALUES(3), 6.0f);
  EXPECT_EQ(SWR->ITABTIMESTEP, 2);
  EXPECT_EQ(SWR->ISWRDTMODE, -1);
  // The smallest step in the file, 0.25, takes the place of the 0.1 given in the time-stepping
  // line.
  EXPECT_FLOAT_EQ(SWR->RTMIN, 0.25f);
  EXPECT_NE(run.get("karstel.lst").find(" RAINFALL             "), std::string::npos);
}

TEST(SwrSetup, ListsFromOpenCloseFilesAndPastComments) {
  karstel_test::RunFolder run("swr_channel");
  // The file has a comment ahead of its records and a blank line between two of them; neither may
  // count as a reach.
  run.put("Reaches.TXT", "# reach records\n1 3 1 1 1 1 100.0\n\n2 3 2 1 1 2 100.0\n3 3 3 1 1 3 100.0\n"
                         "4 3 4 1 1 4 100.0\n5 3 5 1 1 5 100.0\n");
  std::string text = run.get("swr.txt");
  // The span to replace is measured from the first reach record to the heading of the next
  // dataset, so the five records make way for a single open/close line.
  const std::size_t a = text.find("1 3 1 1 1 1 100.0");
  const std::size_t b = text.find("# 4B:");
  // A blank line, an indented ! comment and a // comment stand before the control line. The file
  // name mixes cases, so where file names are case-sensitive it opens only if the reader keeps
  // them.
  text.replace(a, b - a, "\n  ! a note\n// another\nopen/close Reaches.TXT\n");
  run.put("swr.txt", text);
  reset_karstel_modules();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  EXPECT_EQ(SWR->NREACHES, 5);
  EXPECT_EQ(SWR->REACH(4).JRCHCOL, 4);
}

TEST(SwrSetup, TimeStepTabularFileEndingEarlyStops) {
  karstel_test::RunFolder run("swr_channel");
  std::string nam = run.get("karstel.nam");
  run.put("karstel.nam", nam + "DATA  31  steps.txt\n");
  // The last time is 1.0 but the two periods end at 2.0, so steps after day 1 would have no value.
  run.put("steps.txt", "0.0 0.5\n1.0 0.25\n");
  EXPECT_GT(setup_with(run, {{"5 0 0 0 0 0 0 0 1\n", "5 0 0 0 0 0 0 0 1 SWROPTIONS\nUSE_TABFILES\nEND\n"},
                             {"# period 1,", "1\n1 TIME 31 NONE\n# period 1,"}}),
            0);
  EXPECT_NE(run.get("karstel.lst").find("ZID1 TABULAR FILE ENDS BEFORE A TIME BEYOND THE END OF THE SIMULATION"),
            std::string::npos);
}

TEST(SwrSetup, StageFileDrivesListedReaches) {
  karstel_test::RunFolder run("swr_channel");
  run.put("karstel.nam", run.get("karstel.nam") + "DATA  32  stages.txt\n");
  // Each row has five leading columns and then one stage per reach, in reach order.
  run.put("stages.txt", " TOTIME SWRDT KPER KSTP KSWR STAGES\n1.0 0.1 1 1 1 9.1 9.2 9.3 9.4 9.5\n"
                        "2.0 0.1 1 1 2 9.0 9.0 9.0 9.0 8.5\n");
  ASSERT_EQ(setup_with(run, {{"5 0 0 0 0 0 0 0 1\n", "5 0 0 0 0 0 0 0 1 SWROPTIONS\nUSE_TABFILES\nEND\n"},
                             {"# period 1,", "1\n1 SWRSTAGE 32 INTERPOLATE 2 2 5\n# period 1,"}}),
            -1)
      << run.get("karstel.lst");
  const TTABS& item = SWR->TABITEM(1);
  EXPECT_EQ(item.ITABTYPE, 4);
  EXPECT_EQ(item.ISWRSTAGEFILE, 1);
  ASSERT_EQ(item.NTABRCH, 2);
  // RCHSERIES is indexed by place in the item's reach list, not by reach number.
  const TTSDATA& s = item.RCHSERIES(2);  // reach 5
  EXPECT_EQ(s.INTERPCODE, 3);
  // Two rows give four points: the first stage is carried back to time 0 and the last one forward
  // to time 3, past the end at 2, so the series covers the whole simulation.
  ASSERT_EQ(s.NDATA, 4);
  const float times[] = {0.0f, 1.0f, 2.0f, 3.0f}, values[] = {9.5f, 9.5f, 8.5f, 8.5f};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FLOAT_EQ(s.TSTIMES(i), times[i - 1]) << i;
    EXPECT_FLOAT_EQ(s.TSVALUES(i), values[i - 1]) << i;
  }
  // Place 1 is reach 2, whose stage in the row at time 1.0 is 9.2; point 2 is that row, since
  // point 1 is the added start.
  EXPECT_FLOAT_EQ(item.RCHSERIES(1).TSVALUES(2), 9.2f);
}
