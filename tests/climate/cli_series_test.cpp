#include "climate/cli_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "climate/climate_module.h"
#include "climate/climate_support.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"

namespace {

using namespace climate_module;
using climate_testing::ClimateTest;

// A daily series file: header lines, then one record per day from (year, day) for n days,
// the value being year + day / 1000 so that every stored value tells where it came from.
std::string daily_file(int nbyr, int tstep, int year, int day, int ndays_total, float elev = 250.f,
                       bool two_values = false) {
  std::ostringstream s;
  s << "series\nnbyr tstep lat lon elev\n" << nbyr << " " << tstep << " 41.5 -93.2 " << elev << "\n";
  for (int i = 0; i < ndays_total; ++i) {
    s << year << " " << day << " " << static_cast<float>(year % 100) + static_cast<float>(day) / 1000.f;
    if (two_values) s << " " << -static_cast<float>(day) / 1000.f;
    s << "\n";
    const int len = (year % 4 == 0) ? 366 : 365;
    if (++day > len) {
      day = 1;
      ++year;
    }
  }
  return s.str();
}

float tag(int year, int day) { return static_cast<float>(year % 100) + static_cast<float>(day) / 1000.f; }

class MeasuredSeries : public ClimateTest {};

TEST_F(MeasuredSeries, FileStartingBeforeTheRunIsStoredFromTheRunStart) {
  set_run(2000, 100, 2);
  put("pcp.cli", "precipitation series\nfilename\np1.pcp\n");
  put("p1.pcp", daily_file(20, 0, 1990, 1, 365 * 12 + 3));
  pcp_cli_read();
  ASSERT_EQ(database_counts_module::database_counts.pcp_count, 1);
  const CLIMATE_MEASURED_DATA& s = pcp_series(1);
  EXPECT_EQ(pcp_names(1), "p1.pcp");
  EXPECT_EQ(s.filename, "p1.pcp");
  EXPECT_EQ(s.start_yr, 1990);
  EXPECT_EQ(s.start_day, 1);
  EXPECT_EQ(s.year_offset, 0);
  EXPECT_FLOAT_EQ(s.elev, 250.f);
  EXPECT_FLOAT_EQ(s.lat, 41.5f);
  EXPECT_FLOAT_EQ(s.daily(100, 1), tag(2000, 100));
  EXPECT_FLOAT_EQ(s.daily(99, 1), -98.f);  // before the run: no line stored, the missing mark
  EXPECT_FLOAT_EQ(s.daily(366, 1), tag(2000, 366));  // leap day at position 366
  EXPECT_FLOAT_EQ(s.daily(1, 2), tag(2001, 1));
  EXPECT_FLOAT_EQ(s.daily(365, 2), tag(2001, 365));
  EXPECT_FLOAT_EQ(s.daily(366, 2), -98.f);  // never written in a common year
  EXPECT_EQ(s.end_yr, 2001);
  EXPECT_EQ(s.end_day, 365);
  // The dummy series holds no days.
  EXPECT_EQ(pcp_series(0).end_yr, 0);
}

TEST_F(MeasuredSeries, FileStartingAfterTheRunStartIsOffset) {
  set_run(2000, 100, 6);
  put("pcp.cli", "t\nh\np1.pcp\n");
  put("p1.pcp", daily_file(2, 0, 2003, 1, 400));
  pcp_cli_read();
  const CLIMATE_MEASURED_DATA& s = pcp_series(1);
  EXPECT_EQ(s.year_offset, 3);
  EXPECT_FLOAT_EQ(s.daily(1, 1), tag(2003, 1));
  EXPECT_FLOAT_EQ(s.daily(35, 2), tag(2004, 35));
  EXPECT_EQ(s.end_yr, 2004);
  EXPECT_EQ(s.end_day, 35);
}

TEST_F(MeasuredSeries, TemperatureKeepsMaximumAndMinimumAndIsAlwaysDaily) {
  put("tmp.cli", "t\nh\nt1.tmp\n");
  put("t1.tmp", daily_file(1, 1, 2000, 1, 30, 100.f, true));  // tstep 1 is ignored
  tmp_cli_read();
  const CLIMATE_MEASURED_DATA& s = tmp_series(1);
  EXPECT_FALSE(s.substep.allocated());
  EXPECT_FLOAT_EQ(s.daily(30, 1), tag(2000, 30));
  EXPECT_FLOAT_EQ(s.daily_tmin(30, 1), -0.030f);
}

TEST_F(MeasuredSeries, SubDailyPrecipitationFillsTheStepsOfEachDay) {
  struct Case {
    int steps;
    float slot1_day2;
  } cases[] = {{2, 3.f}, {1, 7.f}};  // one step a day: the day's records add up in it
  for (const Case& c : cases) {
    climate_testing::reset_climate_state();
    set_run(2000, 1, 1, c.steps);
    put("pcp.cli", "t\nh\nsub.pcp\n");
    put("sub.pcp",
        "t\nh\n1 1 41 -93 300\n"
        "2000 1 0 0 0 1.0\n2000 1 12 0 0 2.0\n"
        "2000 2 0 0 0 3.0\n2000 2 12 0 0 4.0\n");
    pcp_cli_read();
    const CLIMATE_MEASURED_DATA& s = pcp_series(1);
    ASSERT_TRUE(s.substep.allocated());
    EXPECT_FALSE(s.daily.allocated());
    EXPECT_FLOAT_EQ(s.substep(1, 2, 1), c.slot1_day2) << c.steps;
    if (c.steps == 2) {
      EXPECT_FLOAT_EQ(s.substep(2, 1, 1), 2.f);
    }
  }
}

// A series file that the list names but that is missing, or that holds no day, stops the run
// naming the list file, its line and the series file: a misspelt name would otherwise give its
// stations generated weather on every day. A missing file is never created.
TEST_F(MeasuredSeries, MissingOrEmptySeriesFileStopsNamingTheListLine) {
  struct Case {
    const char* what;
    const char* text;  // of s2.slr; null: missing
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "slr.cli line 4: the series file \"s2.slr\" is missing"},
      {"empty", "", "s2.slr line 1: the file ends before its first day (the series file that slr.cli line 4 names)"},
      {"title and header only", "t\nh\n",
       "s2.slr line 2: the file ends before its first day (the series file that slr.cli line 4 names)"},
      {"no day after its position line", "t\nh\n1 0 41 -93 300\n",
       "s2.slr line 3: the file ends before its first day (the series file that slr.cli line 4 names)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    climate_testing::reset_climate_state();
    put("slr.cli", "t\nh\ns1.slr\ns2.slr\ns3.slr\n");
    put("s1.slr", daily_file(1, 0, 2000, 1, 10));
    put("s3.slr", daily_file(1, 0, 2000, 1, 20));
    std::filesystem::remove(dir.path() / "s2.slr");
    if (c.text != nullptr) put("s2.slr", c.text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { slr_cli_read(); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(exists("s2.slr"), c.text != nullptr);
  }
}

// Day 366 of a common year is not a day of that year: read as one, it would be taken for the
// first day of the next year (and that year's day 1 reported missing).
TEST_F(MeasuredSeries, DayThatItsYearLacksStopsTheRun) {
  struct Case {
    const char* lines;
    const char* message;
  };
  const Case cases[] = {
      {"2001 365 1.0\n2001 366 2.0\n2002 1 3.0\n", "p.pcp line 5: day 366 of 2001 lies outside the 365 days of that year"},
      {"2001 365 1.0\n2001 0 2.0\n", "p.pcp line 5: day 0 of 2001 lies outside the 365 days of that year"},
      {"2000 366 1.0\n2000 367 2.0\n", "p.pcp line 5: day 367 of 2000 lies outside the 366 days of that year"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    climate_testing::reset_climate_state();
    put("pcp.cli", "t\nh\np.pcp\n");
    set_run(2000, 1, 3);
    put("p.pcp", std::string("t\nh\n1 0 0 0 0\n") + c.lines);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { pcp_cli_read(); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
  // The last day of a leap year is a day of it.
  climate_testing::reset_climate_state();
  set_run(2000, 1, 3);
  put("p.pcp", "t\nh\n2 0 0 0 0\n2000 365 1.0\n2000 366 2.0\n2001 1 3.0\n");
  EXPECT_EQ(test_support::stop_status([] { pcp_cli_read(); }), -1);
  EXPECT_FLOAT_EQ(pcp_series(1).daily(366, 1), 2.f);
}

// The days of the run that a series does not cover (it starts after the run's first day or
// ends before its last) are generated by the daily weather and named in one line per series.
// The run is 2000 day 1 to 2002 day 365 (3 years).
TEST_F(MeasuredSeries, DaysOfTheRunOutsideTheSeriesAreNamedInOneLine) {
  struct Case {
    int year, day, days;  // the series: first day and number of days
    const char* line;     // null: the series covers the run
  };
  const Case cases[] = {
      {2000, 1, 700, "p.pcp: the run's days outside the series are generated: day 335 of 2001 to day 365 of 2002"},
      {2000, 60, 1037, "p.pcp: the run's days outside the series are generated: day 1 of 2000 to day 59 of 2000"},
      {2000, 2, 1094,
       "p.pcp: the run's days outside the series are generated: day 1 of 2000 and day 365 of 2002"},
      {1999, 1, 365 + 1096, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    climate_testing::reset_climate_state();
    set_run(2000, 1, 3);
    put("pcp.cli", "t\nh\np.pcp\n");
    put("p.pcp", daily_file(5, 0, c.year, c.day, c.days));
    pcp_cli_read();
    const auto d = diagnostics();
    if (c.line == nullptr) {
      EXPECT_TRUE(d.empty()) << d.front();
      continue;
    }
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0].find(c.line), std::string::npos) << d[0];
  }
}

TEST_F(MeasuredSeries, FolderLineIsPutInFrontOfTheFileName) {
  std::filesystem::create_directories(dir.path() / "wind");
  input_file_module::input_file_names.folders.wnd_path = "   wind/";
  put("wnd.cli", "t\nh\nw1.wnd\n");
  put("wind/w1.wnd", daily_file(1, 0, 2000, 1, 5));
  wnd_cli_read();
  EXPECT_EQ(wnd_series(1).end_day, 5);
  // PET series are always in the working folder.
  put("pet.cli", "t\nh\nq.pet\n");
  put("q.pet", daily_file(1, 0, 2000, 1, 7));
  pet_cli_read();
  EXPECT_EQ(pet_series(1).end_day, 7);
}

// A line beyond the years the file declares would end the series there, the measured days after
// it replaced by generated ones: it stops the run naming the file and the line.
TEST_F(MeasuredSeries, RecordsOutsideTheDeclaredYearsStopTheRun) {
  put("hmd.cli", "t\nh\nh1.hmd\n");
  put("h1.hmd", daily_file(1, 0, 2000, 360, 12));  // one year declared, two years of records
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { hmd_cli_read(); }), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("h1.hmd line 11: day 1 of 2001 lies outside the days and years the file declares (1 year from "
                     "2000)"),
            std::string::npos)
      << out;
}

TEST_F(MeasuredSeries, MissingOrEmptyListGivesTheDummyAlone) {
  for (const char* text : {"", "title only\n"}) {
    climate_testing::reset_climate_state();
    if (*text != 0) put("pcp.cli", text);
    pcp_cli_read();
    EXPECT_EQ(database_counts_module::database_counts.pcp_count, 0);
    EXPECT_EQ(pcp_series.lbound(), 0);
    EXPECT_EQ(pcp_series.ubound(), 0);
    EXPECT_EQ(pcp_names.size(), 0);
  }
}

TEST_F(MeasuredSeries, YearEndingEarlyKeepsTheNextYearInItsOwnSlots) {
  // A year that stops at day 300, and a year missing from the file, leave the later years
  // where the daily weather looks them up (simulation year - year offset).
  put("pcp.cli", "t\nh\np.pcp\n");
  put("p.pcp", "t\nh\n4 0 0 0 0\n2000 299 1.0\n2000 300 2.0\n2001 1 3.0\n2001 300 4.0\n2003 5 5.0\n");
  pcp_cli_read();
  const CLIMATE_MEASURED_DATA& s = pcp_series(1);
  EXPECT_FLOAT_EQ(s.daily(300, 1), 2.f);
  EXPECT_FLOAT_EQ(s.daily(1, 2), 3.f);
  EXPECT_FLOAT_EQ(s.daily(300, 2), 4.f);
  EXPECT_FLOAT_EQ(s.daily(5, 4), 5.f);
  // The days the file passes over hold the missing mark, so that they are generated, and each
  // stretch of them is named, year by year.
  EXPECT_FLOAT_EQ(s.daily(5, 3), -98.f);
  EXPECT_FLOAT_EQ(s.daily(301, 1), -98.f);
  EXPECT_EQ(s.end_yr, 2003);
  const auto d = diagnostics();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_NE(d[0].find("p.pcp: days 301 to 366 of 2000 are missing from the series; generated"), std::string::npos)
      << d[0];
  EXPECT_NE(d[1].find("p.pcp: days 2 to 299 of 2001 are missing"), std::string::npos) << d[1];
  EXPECT_NE(d[2].find("p.pcp: days 301 to 365 of 2001 are missing"), std::string::npos) << d[2];
  EXPECT_NE(d[3].find("p.pcp: days 1 to 365 of 2002 are missing"), std::string::npos) << d[3];
  EXPECT_NE(d[4].find("p.pcp: days 1 to 4 of 2003 are missing"), std::string::npos) << d[4];
  // The run's days before the series' first line are named once it is read.
  EXPECT_NE(d[5].find("p.pcp: the run's days outside the series are generated: day 1 of 2000 to day 298 of 2000"),
            std::string::npos)
      << d[5];
}

// A line dated before the one above it stops the run naming the file and the line: it would
// otherwise end the series or overwrite a measured day.
TEST_F(MeasuredSeries, RecordOfAnEarlierDayStopsTheRun) {
  put("pcp.cli", "t\nh\np.pcp\n");
  for (const char* lines : {"2001 1 1.0\n2001 2 2.0\n2000 3 3.0\n", "2001 1 1.0\n2001 2 2.0\n2001 2 3.0\n"}) {
    put("p.pcp", std::string("t\nh\n2 0 0 0 0\n") + lines);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { pcp_cli_read(); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("p.pcp line 6: day "), std::string::npos) << out;
    EXPECT_NE(out.find(" does not follow day 2 of 2001 of the line before"), std::string::npos) << out;
  }
}

TEST_F(MeasuredSeries, SubDailyDaysKeepTheirRainAndStartAtTheFirstStep) {
  // Hourly records of one day in runs of fewer steps: no record overwrites another; a missing
  // record marks its step missing, so that the daily weather generates the whole day. Every
  // day's first record lands in step 1, even after a day that held fewer records than steps.
  struct Case {
    int steps;
    std::vector<float> hours;
    std::vector<float> expect;  // steps of day 1
  } cases[] = {
      {1, {1.f, 2.f, 3.f, 4.f}, {10.f}},
      {2, {1.f, 2.f, 3.f, 4.f}, {4.f, 6.f}},
      {4, {1.f, 2.f, 3.f, 4.f}, {1.f, 2.f, 3.f, 4.f}},
      {1, {1.f, -99.f, 3.f}, {-98.f}},
      {1, {-99.f, 2.f}, {-98.f}},
      {4, {1.f, 2.f, 3.f}, {1.f, 2.f, 3.f, -98.f}},  // a short day, generated; the next starts at step 1
  };
  for (const Case& c : cases) {
    climate_testing::reset_climate_state();
    set_run(2000, 1, 1, c.steps);
    std::ostringstream text;
    text << "t\nh\n1 1 41 -93 300\n";
    for (float v : c.hours) text << "2000 1 0 0 0 " << v << "\n";
    text << "2000 2 0 0 0 9.0\n";
    put("pcp.cli", "t\nh\nsub.pcp\n");
    put("sub.pcp", text.str());
    pcp_cli_read();
    const CLIMATE_MEASURED_DATA& s = pcp_series(1);
    for (int k = 1; k <= c.steps; ++k) EXPECT_FLOAT_EQ(s.substep(k, 1, 1), c.expect[k - 1]) << c.steps << " " << k;
    EXPECT_EQ(s.end_day, 2);
    EXPECT_FLOAT_EQ(s.substep(1, 2, 1), 9.f) << c.steps;
  }
}

}  // namespace

// Days a series marks missing (-99) within the run are generated, and one line per series names
// them: the first ten, then how many more. Marks before the run's start are not the run's days.
TEST_F(MeasuredSeries, DaysTheSeriesMarksMissingAreNamedOnce) {
  set_run(2000, 5, 1);
  std::ostringstream p;
  p << "t\nh\n1 0 0 0 0\n";
  for (int day = 1; day <= 40; ++day) {
    const bool marked = day == 2 || (day >= 10 && day <= 21);  // day 2 lies before the run
    p << "2000 " << day << (marked ? " -99.0" : " 1.0") << "\n";
  }
  put("pcp.cli", "t\nh\np.pcp\n");
  put("p.pcp", p.str());
  // A temperature day whose minimum alone is missing is generated too.
  put("tmp.cli", "t\nh\nt.tmp\n");
  put("t.tmp", "t\nh\n1 0 0 0 0\n2000 5 20.0 8.0\n2000 6 21.0 -99.0\n2000 7 22.0 9.0\n");
  pcp_cli_read();
  tmp_cli_read();
  const std::vector<std::string> d = diagnostics();
  const std::string pcp_line =
      " p.pcp: 12 days the series mark missing (-99) are generated: day 10 of 2000, day 11 of 2000, day 12 of 2000, "
      "day 13 of 2000, day 14 of 2000, day 15 of 2000, day 16 of 2000, day 17 of 2000, day 18 of 2000, day 19 of 2000 "
      "and 2 more";
  const std::string tmp_line = " t.tmp: 1 day the series marks missing (-99) is generated: day 6 of 2000";
  EXPECT_NE(std::find(d.begin(), d.end(), pcp_line), d.end()) << ::testing::PrintToString(d);
  EXPECT_NE(std::find(d.begin(), d.end(), tmp_line), d.end()) << ::testing::PrintToString(d);
  EXPECT_FLOAT_EQ(pcp_series(1).daily(10, 1), -99.f);  // kept as the mark, so the day is generated
}

namespace {

// Each record of a series is read within its own line: a record short of a value would take it
// from the next line (its year) and shift every record after it. The stop names the file, the
// line, the day and the value missing, for every kind of series; at the end of the file the
// record is short all the same.
TEST_F(MeasuredSeries, RecordShortOfAValueStopsNamingTheDayAndTheValue) {
  struct Case {
    const char* list;
    const char* file;
    const char* records;
    void (*read)();
    const char* message;
  };
  const Case cases[] = {
      {"tmp.cli", "t1.tmp", "2000 1 5.0 -2.0\n2000 2 6.0\n2000 3 4.0 -1.0\n", tmp_cli_read,
       "t1.tmp line 5: the record of day 2 of 2000 holds 3 of its 4 values; the minimum temperature (value 4) is "
       "missing and would be taken from the next line"},
      {"slr.cli", "s1.slr", "2000 1 12.0\n2000 2\n2000 3 11.0\n", slr_cli_read,
       "s1.slr line 5: the record of day 2 of 2000 holds 2 of its 3 values; the solar radiation (value 3) is "
       "missing and would be taken from the next line"},
      {"hmd.cli", "h1.hmd", "2000 1 0.5\n2000 2 0.6\n2000 3\n", hmd_cli_read,
       "h1.hmd line 6: the record of day 3 of 2000 holds 2 of its 3 values; the relative humidity (value 3) is "
       "missing"},
      {"wnd.cli", "w1.wnd", "2000 1 3.0\n2000\n2000 3 2.0\n", wnd_cli_read,
       "w1.wnd line 5: the record holds 1 of its 3 values; the day of year (value 2) is missing and would be taken "
       "from the next line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    climate_testing::reset_climate_state();
    set_run(2000, 1, 1);
    put(c.list, "series\nfilename\n" + std::string(c.file) + "\n");
    put(c.file, "series\nnbyr tstep lat lon elev\n1 0 41.5 -93.2 250\n" + std::string(c.records));
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status(c.read), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

}  // namespace
