// End-of-run elapsed time and the largest head change of an outer iteration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/framework/karstel_endrun.h"
#include "karstel/karstel_support.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_lines;
using test_support::lines_of;
using test_support::rtrim;
using test_support::stop_status;

namespace {

}  // namespace

// Fixed start and end times go in, so the expected text does not depend on the clock. Each case
// runs in its own folder, and its listing must hold exactly four lines.
TEST(KarstelEndRun, ElapsedTime) {
  struct Case {
    // Year, month, day, an element left at 0 here, hour, minute, second, millisecond.
    int start[8], end[8];
    const char* end_line;
    const char* elapsed;
  };
  // The seconds print with three decimals until the run reaches an hour, then as a rounded whole
  // number that is not carried into the minutes: 10:00:00.000 to 11:02:59.600 gives 1 hour, 2
  // minutes, 60 seconds. The end time drops the milliseconds and shows 11:02:59.
  const std::vector<Case> cases = {
      {{2025, 12, 31, 0, 23, 59, 50, 0}, {2026, 1, 1, 0, 0, 0, 5, 0},
       " Run end date and time (yyyy/mm/dd hh:mm:ss): 2026/01/01  0:00:05", " Elapsed run time: 15.000 Seconds"},
      {{2026, 5, 4, 0, 10, 0, 0, 0}, {2026, 5, 4, 0, 11, 2, 59, 600},
       " Run end date and time (yyyy/mm/dd hh:mm:ss): 2026/05/04 11:02:59",
       " Elapsed run time:  1 Hours,  2 Minutes, 60 Seconds"},
      {{2026, 5, 4, 0, 9, 0, 0, 0}, {2026, 5, 4, 0, 9, 0, 59, 600},
       " Run end date and time (yyyy/mm/dd hh:mm:ss): 2026/05/04  9:00:59", " Elapsed run time: 59.600 Seconds"},
      {{2026, 5, 4, 0, 9, 0, 0, 0}, {2026, 5, 4, 0, 9, 5, 3, 0},
       " Run end date and time (yyyy/mm/dd hh:mm:ss): 2026/05/04  9:05:03",
       " Elapsed run time:  5 Minutes,  3.000 Seconds"},
      // February 2100 has 28 days (Gregorian rule); February 2024 has 29.
      {{2100, 2, 28, 0, 12, 0, 0, 0}, {2100, 3, 1, 0, 12, 0, 0, 0},
       " Run end date and time (yyyy/mm/dd hh:mm:ss): 2100/03/01 12:00:00",
       " Elapsed run time:   1 Days,  0 Hours,  0 Minutes,  0 Seconds"},
      {{2024, 2, 28, 0, 12, 0, 0, 0}, {2024, 3, 1, 0, 12, 0, 0, 0},
       " Run end date and time (yyyy/mm/dd hh:mm:ss): 2024/03/01 12:00:00",
       " Elapsed run time:   2 Days,  0 Hours,  0 Minutes,  0 Seconds"},
  };
  for (const auto& c : cases) {
    RunFolder run;
    plat::open_unit(7, "list.txt", plat::output_options());
    UELAPSEDTIME_AT(7, c.start, c.end, 1);
    const auto l = lines_of(run.get("list.txt"));
    // ASSERT, because the indexing below needs four lines; a failure here also ends the remaining
    // cases.
    ASSERT_EQ(l.size(), 4u) << c.elapsed;
    EXPECT_EQ(l[0], " ");
    EXPECT_EQ(l[1], c.end_line);
    EXPECT_EQ(l[2], c.elapsed);
    EXPECT_EQ(l[3], "");
  }
}

TEST(KarstelEndRun, LargestHeadChange) {
  struct Case {
    double h1, h2;  // new heads of two active cells whose previous heads are 10
    double change;
    const char* line;
  };
  // The sign is kept and the size decides. Changes of +0.5 and -0.5 tie, and the later cell,
  // column 2, is reported; +0.5 beats -0.4 in column 1. With no change at all, the cell indices
  // and both heads are written as 0. The damping factor 0.8 is listed but does not scale the
  // change.
  const std::vector<Case> cases = {
      {10.5, 9.5, -0.5, "        1, -0.50000    ,     1,      1,      2,  0.80000    ,   10.00000    ,   9.500000    "},
      {10.5, 9.6, 0.5, "        1,  0.50000    ,     1,      1,      1,  0.80000    ,   10.00000    ,   10.50000    "},
      {10.0, 10.0, 0.0, "        1,   0.0000    ,     0,      0,      0,  0.80000    ,   0.000000    ,   0.000000    "},
  };
  for (const auto& c : cases) {
    RunFolder run;
    plat::Array3<int> ib(1, 3, 1, 1, 1, 1, 1);
    // If this cell counted, its change of 100 - 10 = 90 would win every case.
    ib(3, 1, 1) = 0;
    plat::Array3<double> hnew(1, 3, 1, 1, 1, 1, 10.0);
    plat::Array3<float> hold(1, 3, 1, 1, 1, 1, 10.0f);
    hnew(1, 1, 1) = c.h1;
    hnew(2, 1, 1) = c.h2;
    hnew(3, 1, 1) = 100.0;  // inactive: never examined
    // A start value that no case expects, so the call must overwrite it even when nothing changed.
    double big = 99.0;
    // With unit 0 the change is still returned, before any CSV file is open.
    UHEADCHANGECSV(0, 1, 1, 1, 3, 1, 1, ib, hnew, hold, 0.8, big);
    EXPECT_NEAR(big, c.change, 1e-6);
    plat::open_unit(40, "chg.csv", plat::output_options());
    UHEADCHANGECSV(40, 1, 2, 3, 3, 1, 1, ib, hnew, hold, 0.8, big);
    // Iteration 2 adds only its own row; the title and column names come with iteration 1, which
    // makes four lines in total.
    UHEADCHANGECSV(40, 2, 2, 3, 3, 1, 1, ib, hnew, hold, 0.8, big);
    const auto l = lines_of(run.get("chg.csv"));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "\"Maximum head changes for Stress Period     3, Time Step     2\"");
    EXPECT_EQ(l[1], "Iteration,Max_chg,Layer,Row,Column,Damp,Hprev,Hcurr");
    EXPECT_EQ(l[2], c.line);
    EXPECT_EQ(l[3].substr(0, 10), "        2,");
  }
}
