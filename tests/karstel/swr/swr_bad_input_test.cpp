// One-line breaks of the two surface-water routing fixtures: each stops the run with a non-zero
// status, its message in the listing file and, where the break is the line read last, the file
// and line of the break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/karstel_support.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

namespace {

// One row of the table below, filled by position, so the order of these fields is part of how
// every row reads. A row is one run: a fixture, the edits made to its swr.txt, and what the
// listing must hold afterwards.
struct Break {
  const char* fixture;
  // Edits are applied in order, each to the text the earlier ones left, and each search starts
  // again at the top of the file. Where a line occurs more than once, only the first occurrence
  // changes.
  std::vector<std::pair<std::string, std::string>> edits;  // first line equal to .first becomes .second
  // Matched as a plain substring, so case, leading spaces and the padding around numbers must be
  // exactly as the listing prints them.
  const char* message;                                     // a text the listing holds
  // False only leaves the position unchecked; the test does not require that the listing names no
  // line.
  bool at_line;                                            // the stop names the last edited line
};

// Replaces the first line equal to `from`; returns its 1-based line number, 0 when none is.
int replace_line(std::string& text, const std::string& from, const std::string& to) {
  int line = 1;
  // `start` and `end` bound the current line without its newline. Empty text never enters the loop
  // and gives 0, and a newline at the very end does not count as opening one more empty line.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a newline; it then runs to the end of the text and can still match.
    if (end == std::string::npos) end = text.size();
    // The whole line is compared, not a prefix: "1 1" does not match "1 1 2". Differing spaces or
    // a trailing comment also prevent a match.
    if (text.compare(start, end - start, from) == 0) {
      // The newline lies outside the replaced range and survives. `to` may differ in length or
      // hold newlines itself, which makes `end` stale, so the function returns at once rather than
      // scanning on.
      text.replace(start, end - start, to);
      return line;
    }
    start = end + 1;
    ++line;
  }
  return 0;
}

// These five strings must equal whole lines of the fixtures, character for character. In this one
// the rows below break CONVLENGTH as value 1, RTINI, RTMIN and RTMAX as values 3 to 5, RTMULT and
// NTMULT as 7 and 8, and DMINDPTH as value 10.
const std::string D2 = "1.0 86400.0 0.1 0.1 0.1 0.0 1.0 1 1.0E-12 0.01";
// ISOLVER, NOUTER and NINNER are the first three values. The IPC and ILUT rows append further
// values after the eleventh, and set ISOLVER to 2.
const std::string D3 = "1 100 10 1 1.0E-6 1.0E-6 0.0 0.5 1.0 0 2";
// IRDBND is the second value, IRDLIN the fifth and IRDGEO the sixth. A first value of 0 asks to
// reuse earlier data, which the first stress period cannot do.
const std::string D5 = "1 5 0 0 1 5 0 5 1";
const std::string D11 = "1 1 0 0.03 5.0 9.0 0.5";
// The values are ISTRRCH, ISTRNUM, ISTRCONN and the structure type; what follows depends on that
// type. For type 4 it is a row count, which the last row of the table raises to 2000000000.
const std::string S13 = "2 1 3 4 4";

// The rows copy the strings above while the table is being built, so those constants must stay
// defined before it. Some rows pin both sides of a limit: an NCONN of 99 is refused as a count,
// while 98 passes that check and stops on the missing ICONN. The value 2000000000 still fits a
// signed 32-bit integer, unlike 1.0E20 or -3.0E9, so its rows expect the message about lines
// rather than the one about range.
const Break BREAKS[] = {
    {"swr_channel", {{"5 0 0 0 0 0 0 0 1", "-1 0 0 0 0 0 0 0 1"}}, "NREACHES MUST NOT BE LESS THAN ZERO", true},
    {"swr_channel", {{D2, "0.0 86400.0 0.1 0.1 0.1 0.0 1.0 1 1.0E-12 0.01"}}, "CONVLENGTH MUST BE GREATER THAN ZERO", true},
    {"swr_channel", {{D2, "1.0 86400.0 0.0 0.1 0.1 0.0 1.0 1 1.0E-12 0.01"}}, "RTINI MUST BE GREATER THAN ZERO", true},
    {"swr_channel", {{D2, "1.0 86400.0 0.1 0.0 0.1 0.0 1.0 1 1.0E-12 0.01"}}, "RTMIN MUST BE GREATER THAN ZERO", true},
    {"swr_channel", {{D2, "1.0 86400.0 0.1 0.2 0.3 0.0 1.0 1 1.0E-12 0.01"}},
     "RTINI MUST BE GREATER THAN OR EQUAL TO RTMIN", true},
    {"swr_channel", {{D2, "1.0 86400.0 0.1 0.1 0.1 0.0 0.5 1 1.0E-12 0.01"}},
     "RTMULT MUST BE GREATER THAN OR EQUAL TO 1", true},
    {"swr_channel", {{D2, "1.0 86400.0 0.1 0.1 0.1 0.0 1.0 0 1.0E-12 0.01"}},
     "NTMULT MUST BE GREATER THAN OR EQUAL TO 1", true},
    {"swr_channel", {{D2, "1.0 86400.0 0.1 0.1 0.1 0.0 1.0 1 1.0E-12 -0.01"}},
     "DMINDPTH MUST BE GREATER THAN OR EQUAL TO 0", true},
    {"swr_channel", {{D2, "1.0 86400.0 0.1 0.1 2.0 0.0 1.0 1 1.0E-12 0.01"}}, "RTMAX EXCEEDS KARSTEL DELT", false},
    {"swr_channel", {{D2, "1.0 86400.0 1.0E-9 1.0E-9 1.0E-9 0.0 1.0 1 1.0E-12 0.01"}}, "NTMAX EXCEEDS 10000000", false},
    {"swr_channel", {{D3, "0 30 10 1 1.0E-6 1.0E-6 0.0 1.0 1.0 0 2"}}, "ISOLVER MUST MUST BE GREATER THAN 0", true},
    {"swr_channel", {{D3, "4 30 10 1 1.0E-6 1.0E-6 0.0 1.0 1.0 0 2"}}, "ISOLVER MUST NOT BE GREATER THAN 3", true},
    {"swr_channel", {{D3, "1 0 10 1 1.0E-6 1.0E-6 0.0 1.0 1.0 0 2"}}, "NOUTER MUST NOT EQUAL 0", true},
    {"swr_channel", {{D3, "2 30 0 1 1.0E-6 1.0E-6 0.0 1.0 1.0 0 2 1"}},
     "NINNER MUST BE GREATER THAN 0 IF ISOLVER GREATER THAN 1", true},
    {"swr_channel", {{D3, "2 30 10 1 1.0E-6 1.0E-6 0.0 1.0 1.0 0 2 5"}}, "IPC MUST NOT BE GREATER THAN 4", true},
    {"swr_channel", {{D3, "2 30 10 1 1.0E-6 1.0E-6 0.0 1.0 1.0 0 2 4 -1 0.0"}},
     "ILUT NLEVELS MUST BE GREATER THAN OR EQUAL TO 0", true},
    {"swr_channel", {{"1 3 1 1 1 1 100.0", "6 3 1 1 1 1 100.0"}}, "4A: REACHNO EXCEEDS NREACHES", true},
    {"swr_channel", {{"1 3 1 1 1 1 100.0", "0 3 1 1 1 1 100.0"}}, "4A: REACHNO LESS THAN ONE", true},
    {"swr_channel", {{"1 3 1 1 1 1 100.0", "1.0E20 3 1 1 1 1 100.0"}}, "IS OUTSIDE THE RANGE OF WHOLE NUMBERS", true},
    {"swr_channel", {{"2 1 -0.1", "2 -3.0E9 -0.1"}}, "IS OUTSIDE THE RANGE OF WHOLE NUMBERS", true},
    {"swr_channel", {{"1 3 1 1 1 1 100.0", "1 4 1 1 1 1 100.0"}},
     "ERROR: INVALID REACH ROUTING APPROACH SPECIFIED - REVISE ZID1 DATASET 4A", true},
    {"swr_channel", {{"1 3 1 1 1 1 100.0", "1 3 1 1 1 0 100.0"}}, "4A: REACH COL LESS THAN ONE", true},
    {"swr_channel", {{"1 3 1 1 1 1 100.0", "1 3 1 1 1 9 100.0"}}, "REACH COL EXCEEDS NCOL", false},
    {"swr_channel", {{"1 3 1 1 1 1 100.0", "1 3 1 2 1 1 100.0"}}, "REACH LAYER EXCEEDS NLAY", false},
    {"swr_channel", {{"2 3 2 1 1 2 100.0", "1 3 2 1 1 2 100.0"}}, "4A: REACH 2 IS NOT DEFINED", false},
    {"swr_channel", {{"1 3 1 1 1 1 100.0", "1 3 1 1 1"}}, "ZID1 LIST ROW HOLDS FEWER THAN 7 VALUES", true},
    {"swr_channel", {{"1 1 2", "1 1 0"}}, "4B: ICONN LESS THAN ONE", true},
    {"swr_channel", {{"1 1 2", "1 1 9"}}, "4B: ICONN EXCEEDS NREACHES", true},
    {"swr_channel", {{"1 1 2", "1 -1"}}, "4B: NCONN LESS THAN ZERO", true},
    {"swr_channel", {{"1 1 2", "7 1 2"}}, "4B: REACHNO EXCEEDS NREACHES", true},
    {"swr_channel", {{"1 1 2", "1 1"}}, "4B: MISSING ICONN", true},
    {"swr_channel", {{"1 1 2", "1 99 2"}}, "4B: NCONN EXCEEDS THE NUMBERS ONE LINE CAN HOLD", true},
    {"swr_channel", {{"1 1 2", "1 98 2"}}, "4B: MISSING ICONN", true},
    {"swr_channel", {{"5 1 4", "5 0"}}, "4B: ASSYMETRY IN REACH CONNECTIONS", false},
    {"swr_channel", {{"3 3 3 1 1 3 100.0", "3 3 2 1 1 3 100.0"}, {"1 1 2", "1 2 2 3"}, {"3 2 2 4", "3 3 1 2 4"}}, "MULTIPLE DW CONNECTIONS TO THE SAME DW RCHGRP",
     false},
    {"swr_channel", {{D5, "0 5 0 0 1 5 0 5 1"}},
     "ERROR CANNOT REUSE REACH DATA FOR SURFACE-WATER ROUTING PACKAGE ON FIRST STRESS PERIOD", true},
    {"swr_channel", {{D5, "1 4 0 0 1 5 0 5 1"}}, "IRDBND MUST BE EQUAL TO NREACHES ON THE FIRST STRESS PERIOD", true},
    {"swr_channel", {{D5, "1 6 0 0 1 5 0 5 1"}}, "IRDBND MUST NOT EXCEED NREACHES", true},
    {"swr_channel", {{D5, "1 5 0 0 1 4 0 5 1"}}, "IRDGEO MUST BE EQUAL TO NREACHES ON THE FIRST STRESS PERIOD", true},
    {"swr_channel", {{D5, "1 5 0 0 6 5 0 5 1"}}, "IRDLIN MUST NOT EXCEED NREACHES", true},
    {"swr_channel", {{"1 1", "0 1"}}, " IS LESS THAN ZERO OR GREATER THAN NREACHES [         5]", true},
    {"swr_channel", {{D5, "1 5 1 0 1 5 0 5 0"}, {"# 9A: REACH QLATFLOW", "1 -1.0"}},
     "POSITIVE REACH RAIN VALUE REQUIRED", true},
    {"swr_channel", {{"1 8640.0", "1"}}, "ZID1 LIST ROW HOLDS FEWER THAN 2 VALUES", true},
    {"swr_channel", {{"2 1 -0.1", "9 1 -0.1"}}, "INPUT ITEM 10: SWR REACH GEOMETRY DEFINITION", true},
    {"swr_channel", {{D11, "1 6 0 0.03 5.0 9.0 0.5"}}, "IGEOTYPE 6 OF GEOMETRY ITEM 1 MUST BE 1 TO 5", true},
    {"swr_channel", {{D11, "1 1 4 0.03 5.0 9.0 0.5"}}, "IGCNDOP 4 OF GEOMETRY ITEM 1 MUST BE 0 TO 3", true},
    {"swr_channel", {{D11, "1 1 0 -0.03 5.0 9.0 0.5"}}, "  GMANNING =      -0.0300000 IS LESS THAN ZERO", false},
    {"swr_channel", {{D11, "1 1 0 0.03 0.0 9.0 0.5"}}, "WITH SPECIFIED     GWIDTH = ", false},
    {"swr_channel", {{D11, "1 1 0 0.03 5.0 9.0 -0.5"}}, "      GCND =      -0.5000000 IS LESS THAN ZERO", false},
    {"swr_channel", {{D11, "2 1 0 0.03 5.0 9.0 0.5"}}, "GEOMETRY NUMBER 2 IS NOT ASSIGNED IN DATASET 10", true},
    {"swr_reservoir", {{"5.0 0.0 0.0 0.0 0.0", "7.5 0.0 0.0 0.0 0.0"}},
     "ELEVATIONS OF THE TABLE OF GEOMETRY ITEM 1 ARE NOT ASCENDING", false},
    {"swr_reservoir", {{"1 4 0 0.03 5 0.0", "1 4 0 0.03 1 0.0"}}, "NGEOPTS OF GEOMETRY ITEM 1 MUST BE AT LEAST 2", true},
    {"swr_reservoir", {{"2 1", "2 -1"}}, "ERROR SPECIFYING ISWRBND", false},
    {"swr_reservoir", {{S13, "4 1 3 4 4"}}, "ISTRRCH.LT.1 OR .GT.NREACHES", true},
    {"swr_reservoir", {{S13, "2 2 3 4 4"}}, "ISTRNUM.LT.1 OR .GT.REACH(ISTRRCH)%NSTRUCT", true},
    {"swr_reservoir", {{S13, "2 1 2 4 4"}}, "ERROR: INCONSISTENT STRUCTURE CONNECTIONS SEE LISTING FILE", false},
    {"swr_reservoir", {{S13, "2 1 3 11"}}, "ZID1 ERROR: ISTRCONN MUST BE 0 IF ISTRTYPE=11", true},
    {"swr_reservoir", {{S13, "2 1 0 11"}}, "ZID1 ERROR: SFR MUST BE ACTIVE IF ISTRTYPE=11", true},
    {"swr_reservoir", {{S13, "2 1 3 -3 5.0"}}, "OPERABLE STRUCTURE TYPE MUST BE GREATER  THAN 0", true},
    {"swr_reservoir", {{S13, "2 1 3 6 -0.6 0.5 6.0 2.0 1.0 0"}}, "     STRCD =      -0.6000000 IS LESS THAN ZERO",
     false},
    {"swr_reservoir", {{S13, "2 1 3 3 5.0"}, {"6.0 0.0", "stage 2 lt 7.0 0.1 0.1 9.0 0"}},
     "ERROR: UNRECOGNIZED STRUCTURE OPERATION VARIABLE.", true},
    {"swr_reservoir", {{S13, "2 1 3 3 5.0"}, {"6.0 0.0", "FLOW 2 3 LT REACH1 0.1 0.1 9.0 0"}},
     "SIMULATED ZID1 STAGE STRCRIT ONLY FOR CSTROTYP=STAGE", true},
    {"swr_reservoir", {{S13, "2 1 3 3 5.0"}, {"6.0 0.0", "STAGE 2 LT TABDATA2 0.1 0.1 9.0 TABDATA3"}},
     "ERROR: TIMESERIES SPECIFIED FOR STRCRIT AND STRVAL.", true},
    {"swr_reservoir", {{S13, "2 1 3 3 5.0"}, {"6.0 0.0", "STAGE 2 LT TABDATA2 0.1 0.1 9.0 0"}},
     "ERROR: TABULAR DATA MUST BE SPECIFIED TO USE EXTERNAL STRUCTURE DATA", true},
    {"swr_reservoir", {{S13, "2 1 3 3 5.0"}, {"6.0 0.0", "STAGE 9 LT 7.0 0.1 0.1 9.0 0"}},
     "ISTRORCH MUST BE GREATER THAN 0 AND LESS THAN NREACHES + 1", true},
    // Counts that size storage and that the file cannot hold stop before anything is sized.
    {"swr_channel", {{"5 0 0 0 0 0 0 0 1", "2000000000 0 0 0 0 0 0 0 1"}},
     "NUMBER OF ROWS OF A ZID1 LIST 2000000000 NEEDS A LINE EACH", false},
    {"swr_reservoir", {{"1 4 0 0.03 5 0.0", "1 4 0 0.03 2000000000 0.0"}},
     "NUMBER OF ROWS OF A ZID1 LIST 2000000000 NEEDS A LINE EACH", false},
    {"swr_reservoir", {{"# 12: REACH NSTRUCT", "# 12: REACH NSTRUCT\n2 2000000000\n# the count above"}},
     "NUMBER OF ZID1 STRUCTURES 2000000000 NEEDS A LINE EACH", false},
    {"swr_reservoir", {{S13, "2 1 3 4 2000000000"}}, "NUMBER OF ROWS OF A ZID1 LIST 2000000000 NEEDS A LINE EACH", false},
};

}  // namespace

TEST(SwrBadInput, EachBreakStopsWithItsMessageFileAndLine) {
  // All rows share one test. A failed EXPECT lets the next row run, but a failed ASSERT ends the
  // loop and leaves the remaining rows untried. Each message therefore starts with `b.message`,
  // which tells the rows apart.
  for (const Break& b : BREAKS) {
    // A new folder object for each row, so the edits of one break do not carry over into the next.
    karstel_test::RunFolder run(b.fixture);
    std::string text = run.get("swr.txt");
    int line = 0;
    for (const auto& [from, to] : b.edits) {
      const int at = replace_line(text, from, to);
      // Without this check, a row whose text no longer occurs in the fixture would run with that
      // edit silently left out.
      ASSERT_GT(at, 0) << b.message << ": no line " << from;
      // Only the last edit's position is kept. In the rows with an operable structure the first
      // edit changes S13 and the second the "6.0 0.0" line, and the stop must name the second. An
      // edit that adds lines above a later one is already counted, because the later search runs
      // on the changed text.
      line = at;
    }
    // Written once, after the last edit and before the run, so the program meets the complete
    // break.
    run.put("swr.txt", text);
    const int status = test_support::run_karstel_days(2);
    EXPECT_GT(status, 0) << b.message;
    const std::string lst = run.get("karstel.lst");
    // On failure the last 3000 characters of the listing are shown. Sizes are unsigned, so the
    // comparison must come before the subtraction: for a listing of 1200 characters, 1200 - 3000
    // would wrap to a huge offset and `substr` would throw.
    EXPECT_NE(lst.find(b.message), std::string::npos) << b.message << "\n" << lst.substr(lst.size() > 3000 ? lst.size() - 3000 : 0);
    if (b.at_line) {
      EXPECT_NE(lst.find(" SWR INPUT ERROR IN FILE \"swr.txt\", LINE " + std::to_string(line) + "\n"), std::string::npos)
          << b.message << " line " << line << "\n" << lst.substr(lst.size() > 1500 ? lst.size() - 1500 : 0);
    }
  }
}

TEST(SwrBadInput, AnUnbuiltKeyStillStopsAndSwrIsBuilt) {
  // The name file's "SWR" line reaches the package: a model without its input file stops on the
  // missing file, not on an unknown type.
  karstel_test::RunFolder run("swr_channel");
  run.put("swr.txt", "");
  // The listing is read only after the run has returned, and a status of 0 or below counts as a
  // failure here.
  EXPECT_GT(test_support::run_karstel_days(1), 0);
  const std::string lst = run.get("karstel.lst");
  // Both searches are for text that must be absent, and they are case-sensitive. Which message
  // does stop the run is left open, so rewording that message does not affect this test.
  EXPECT_EQ(lst.find("ILLEGAL FILE TYPE"), std::string::npos);
  EXPECT_EQ(lst.find("not built"), std::string::npos);
}
