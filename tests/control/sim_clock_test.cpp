// The calendar routines and the reader of "time.sim".
#include <gtest/gtest.h>

#include <string>

#include "control/project_dir.h"
#include "control/sim_clock.h"
#include "control/time_module.h"
#include "platform/stop.h"
#include "support/test_folder.h"

namespace {

using time_module::sim_time;

TEST(Calendar, GregorianLeapYears) {
  struct Case {
    int yr;
    bool leap;
  };
  for (const Case c : {Case{1900, false}, Case{2000, true}, Case{2024, true}, Case{2023, false},
                       Case{2100, false}, Case{2400, true}}) {
    EXPECT_EQ(is_leap_year(c.yr), c.leap) << c.yr;
  }
}

TEST(Calendar, DayOfYearToMonthAndDay) {
  struct Case {
    bool leap;
    int jday, mon, day;
  };
  const Case cases[] = {
      {false, 1, 1, 1},   {false, 31, 1, 31},  {false, 32, 2, 1},   {false, 59, 2, 28},
      {false, 60, 3, 1},  {true, 60, 2, 29},   {true, 61, 3, 1},    {false, 181, 6, 30},
      {false, 365, 12, 31}, {true, 366, 12, 31},
  };
  for (const auto& c : cases) {
    time_module::ndays = c.leap ? time_module::ndays_leap : time_module::ndays_noleap;
    int mon = 0, day = 0;
    jday_to_mon_day(c.jday, mon, day);
    EXPECT_EQ(mon, c.mon) << c.jday;
    EXPECT_EQ(day, c.day) << c.jday;
  }
  // A day past the year's end leaves the outputs unchanged.
  time_module::ndays = time_module::ndays_noleap;
  int mon = 7, day = 9;
  jday_to_mon_day(366, mon, day);
  EXPECT_EQ(mon, 7);
  EXPECT_EQ(day, 9);
  reset_all_modules();
}

TEST(Calendar, OutsideWindowOnlySetsTheFlag) {
  struct Case {
    int jday, yr;
    bool outside;
  };
  const Case cases[] = {{50, 2001, true}, {100, 2001, false}, {50, 2002, false}, {200, 2002, false},
                        {201, 2002, true}, {1, 2000, true},    {1, 2003, true}};
  for (const auto& c : cases) {
    sim_time.jday = c.jday;
    sim_time.yr = c.yr;
    plat::Chr<1> flag = "n";
    time_outside_window(100, 2001, 200, 2002, flag);
    EXPECT_EQ(flag == "y", c.outside) << c.jday << " " << c.yr;
    flag = "y";
    time_outside_window(100, 2001, 200, 2002, flag);
    EXPECT_TRUE(flag == "y");
  }
  reset_all_modules();
}

TEST(TimeSimRead, PeriodAndDefaults) {
  struct Case {
    const char* values;
    int day_start, yr_start, day_end, yr_end, step, nbyr, mon, day;
  };
  const Case cases[] = {
      {"0 2000 0 2004 0", 1, 2000, 0, 2004, 1, 5, 1, 1},
      // The start date follows the start year's calendar (Gregorian rule).
      {"60 2001 0 2001 24", 60, 2001, 0, 2001, 24, 1, 3, 1},
      {"152 2023 0 2023 1", 152, 2023, 0, 2023, 1, 1, 6, 1},
      {"60 2024 0 2024 1", 60, 2024, 0, 2024, 1, 1, 2, 29},
      {"152 2024 0 2024 1", 152, 2024, 0, 2024, 1, 1, 5, 31},
      {"60 1900 0 1900 1", 60, 1900, 0, 1900, 1, 1, 3, 1},
      {"366 2000 0 2000 1", 366, 2000, 0, 2000, 1, 1, 12, 31},
      // Values may span lines and be separated by commas.
      {"200, 2023,\n100 2024\n1", 200, 2023, 100, 2024, 1, 2, 7, 19},
  };
  for (const auto& c : cases) {
    control_test::ProjectDir dir;
    dir.put("time.sim", std::string("title\nday_start yrc_start day_end yrc_end step\n") + c.values + "\n");
    time_sim_read();
    EXPECT_EQ(sim_time.day_start, c.day_start) << c.values;
    EXPECT_EQ(sim_time.yr_start, c.yr_start);
    EXPECT_EQ(sim_time.day_end, c.day_end);
    EXPECT_EQ(sim_time.yr_end, c.yr_end);
    EXPECT_EQ(sim_time.step, c.step);
    EXPECT_EQ(sim_time.nbyr, c.nbyr);
    EXPECT_EQ(sim_time.mon, c.mon);
    EXPECT_EQ(sim_time.mon_start, c.mon);
    EXPECT_EQ(sim_time.day, c.day);
    EXPECT_EQ(sim_time.yr, c.yr_start);
  }
}

TEST(TimeSimRead, MissingOrIncompleteFileStops) {
  const char* cases[] = {nullptr, "", "title\n", "title\nheader\n", "title\nheader\n1 2000 0 2001\n",
                         "title\nheader\n1 2000 x 2001 1\n"};
  for (const char* text : cases) {
    control_test::ProjectDir dir;
    if (text != nullptr) dir.put("time.sim", text);
    EXPECT_THROW(time_sim_read(), plat::StopRun) << (text ? text : "(no file)");
    // A missing input is never created.
    EXPECT_EQ(dir.exists("time.sim"), text != nullptr);
  }
}

// Reads a "time.sim" put in `dir` whose third line holds `values`: the stop status (-1 when the
// read returns) and what the read wrote to the console. The period read lasts as long as `dir`.
int time_sim_status_of(control_test::ProjectDir& dir, const char* values, std::string& out) {
  dir.put("time.sim", std::string("title\nday_start yrc_start day_end yrc_end step\n") + values + "\n");
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([] { time_sim_read(); });
  out = testing::internal::GetCapturedStdout();
  return status;
}

TEST(TimeSimRead, PeriodOutsideTheCalendarOrStepsFinerThanAMinuteStop) {
  struct Case {
    const char* values;
    const char* message;  // part of the stop message; null: the period is valid
  };
  const Case cases[] = {
      {"366 2023 0 2024 1", "time.sim line 3: start day 366 beyond the 365 days of 2023"},
      {"65536 2024 0 2024 1", "start day 65536 beyond the 366 days of 2024"},
      {"200 2023 100 2023 1", "end day 100 before start day 200 of the same year"},
      {"1 -2147483648 0 2024 1", "start year -2147483648 outside 1..9999"},
      {"1 2023 0 2147483647 1", "end year 2147483647 outside 1..9999"},
      {"1 0 0 2024 1", "start year 0 outside 1..9999"},
      {"1 2024 0 2023 1", "end year 2023 before start year 2024"},
      {"1 2023 0 2024 1441", "steps per day 1441 above 1440"},
      {"1 2023 0 2024 100000000", "steps per day 100000000 above 1440"},
      // Valid edges: a start day below 1 and steps below 1 are read as 1, end day 0 ends the
      // last year, one-minute steps, the last day of a leap year, one day.
      {"-5 2023 0 2023 -3", nullptr},
      {"1 2023 366 2024 1440", nullptr},
      {"366 2024 366 2024 1", nullptr},
      {"1 1 365 9999 1", nullptr},
      // An end day beyond 366 belongs to no year and stops; day 366 of a common year is its
      // end (below); one not above 0 ends the last year at its last day.
      {"1 2023 367 2024 1", "time.sim line 3: end day 367 beyond the 366 days of 2024"},
      {"1 2023 367 2023 1", "time.sim line 3: end day 367 beyond the 365 days of 2023"},
      {"1 2023 366 2023 1", nullptr},
      {"1 2023 -1 2024 1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    control_test::ProjectDir dir;
    std::string out;
    const int status = time_sim_status_of(dir, c.values, out);
    if (c.message == nullptr) {
      EXPECT_EQ(status, -1) << out;
      EXPECT_GE(sim_time.step, 1);
      EXPECT_GE(sim_time.day_start, 1);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
  }
}

// End day 366 of a common year is read as the year's end: the period stays as given (the time
// loop takes the year's 365 days) and one line names the line, the year and the day the run ends.
TEST(TimeSimRead, EndDay366OfACommonYearEndsOn31DecemberWithOneNote) {
  struct Case {
    const char* values;
    bool noted;
  };
  const Case cases[] = {{"1 2023 366 2023 1", true},
                        {"1 2021 366 2023 1", true},
                        {"1 2023 366 2024 1", false},
                        {"1 2023 365 2023 1", false},
                        {"1 2023 0 2023 1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    control_test::ProjectDir dir;
    std::string out;
    const int status = time_sim_status_of(dir, c.values, out);
    EXPECT_EQ(status, -1) << out;
    const std::size_t at = out.find("time.sim line 3: end day 366 beyond the 365 days of 2023: the run ends on "
                                    "31 December (day 365)");
    EXPECT_EQ(at != std::string::npos, c.noted) << out;
  }
}

}  // namespace
