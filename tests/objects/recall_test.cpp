// Recall objects: the recall list and its series files, and the recall's daily step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/recall_module.h"
#include "input/result_note.h"
#include "objects/command_loop.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "objects/recall_daily.h"
#include "platform/stop.h"
#include "project_support.h"
#include "water_bodies/vk_channel_module.h"

using namespace objects_module;
using recall_module::recall;
using objects_test::con_file;
using objects_test::con_line;

namespace {

// One data line of a series file: the date columns, then flo and every other value at v.
std::string series_line(int jday, int mon, int day, int yr, float flo, float v = 0.0f, float temp = 0.0f) {
  std::ostringstream s;
  s << jday << " " << mon << " " << day << " " << yr << " recall r1 " << flo;
  for (int k = 0; k < 16; ++k) s << " " << v;
  s << " " << temp << "\n";
  return s.str();
}

// Lines for days `from` to `to` of year `yr`, each with flo equal to its day of year.
std::string daily_lines(int yr, int from, int to) {
  std::string s;
  for (int d = from; d <= to; ++d) s += series_line(d, 1, 1, yr, static_cast<float>(d));
  return s;
}

// Lines for months `from` to `to` of year `yr`, each with flo equal to its month.
std::string monthly_lines(int yr, int from, int to) {
  std::string s;
  for (int m = from; m <= to; ++m) s += series_line(1, m, 1, yr, static_cast<float>(m));
  return s;
}

std::string series_file(int years, const std::string& lines) { return "series\n" + std::to_string(years) + "\nheader\n" + lines; }

// A project with one recall object that sends its water to one outlet.
void recall_project(objects_test::Project& p, const std::string& rec_line, int start_year = 2000) {
  time_module::sim_time.yr_start = start_year;
  time_module::sim_time.yr = start_year;
  p.counts({.recall = 1, .outlet = 1});
  p.put("recall.con", con_file(con_line(1, "r1", 10.0f, "out 1 tot 1.0")));
  p.put("outlet.con", con_file(con_line(1, "o1", 0.0f)));
  p.put("recall.rec", "recall list\nid name typ file\n" + rec_line);
}

void set_day(int jday, int mon, int yr, int yr_count) {
  auto& t = time_module::sim_time;
  t.jday = jday;
  t.mon = mon;
  t.yr = yr;
  t.yr_count = yr_count;
}

}  // namespace

TEST(RecallInput, DailySeriesStartsAtTheStartYearsDayAndRollsOverLeapYears) {
  {
    // 1999's last day is dropped; 2000 (a leap year) fills positions 1 to 366 by its own days.
    objects_test::Project p;
    recall_project(p, "1 r1 1 r1.dat\n");
    p.put("r1.dat", series_file(3, series_line(365, 12, 31, 1999, 5.0f) + daily_lines(2000, 1, 366) +
                                       series_line(1, 1, 1, 2001, 6.0f)));
    hyd_connect();
    const auto& r = recall(1);
    EXPECT_EQ(r.time_code, 1);
    EXPECT_EQ(r.start_yr, 2000);
    EXPECT_EQ(r.end_yr, 1999 + 3 - 1);  // counted from the file's first year
    EXPECT_FLOAT_EQ(r.series(1, 1).flo, 1.0f);
    EXPECT_FLOAT_EQ(r.series(100, 1).flo, 100.0f);
    EXPECT_FLOAT_EQ(r.series(366, 1).flo, 366.0f);
    EXPECT_FLOAT_EQ(r.series(1, 2).flo, 6.0f);
  }
  {
    // A series that begins on day 100 of the start year stores that day at position 100.
    objects_test::Project p;
    recall_project(p, "1 r1 1 r1.dat\n");
    p.put("r1.dat", series_file(1, daily_lines(2000, 100, 102)));
    hyd_connect();
    EXPECT_FLOAT_EQ(recall(1).series(100, 1).flo, 100.0f);
    EXPECT_FLOAT_EQ(recall(1).series(102, 1).flo, 102.0f);
    EXPECT_FLOAT_EQ(recall(1).series(99, 1).flo, 0.0f);
  }
}

// A series that begins three years after the run's first year (2000) is stored at its own years
// of the run: it applies on the days it covers, nothing before them, and the days it covers are
// named. A series wholly before the run stays 0 and is reported.
TEST(RecallInput, SeriesBeginningAfterTheStartYearAppliesOnTheDaysItCovers) {
  {
    objects_test::Project p;
    recall_project(p, "1 r1 1 r1.dat\n");
    p.put("r1.dat", series_file(2, series_line(1, 1, 1, 2003, 7.0f) + series_line(2, 1, 2, 2003, 8.0f)));
    hyd_connect();
    const auto& r = recall(1);
    EXPECT_EQ(r.start_yr, 2003);
    EXPECT_EQ(r.end_yr, 2004);
    ASSERT_EQ(r.series.ubound(2), 5);  // three years of the run before it, then its two
    EXPECT_FLOAT_EQ(r.series(1, 4).flo, 7.0f);
    EXPECT_FLOAT_EQ(r.series(2, 4).flo, 8.0f);
    for (int y = 1; y <= 3; ++y) EXPECT_FLOAT_EQ(r.series(1, y).flo, 0.0f) << y;
    const std::string said = p.get("diagnostics.out");
    EXPECT_NE(said.find("r1.dat: the series of recall r1 covers day 1 of 2003 to day 2 of 2003, not every day of the "
                        "run ("),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("); on the days it does not cover the recall adds nothing"), std::string::npos) << said;
  }
  {
    objects_test::Project p;
    recall_project(p, "1 r1 1 r1.dat\n");
    p.put("r1.dat", series_file(1, series_line(1, 1, 1, 1998, 7.0f)));
    hyd_connect();
    EXPECT_EQ(recall(1).start_yr, 0);
    EXPECT_NE(p.get("diagnostics.out").find("r1.dat: every data line lies before the simulation's start year 2000; "
                                            "the series of recall r1 stays 0"),
              std::string::npos)
        << p.get("diagnostics.out");
  }
}

TEST(RecallInput, MonthlyYearlyAndSubDailySeries) {
  {
    objects_test::Project p;
    recall_project(p, "1 r1 2 r1.dat\n");
    p.put("r1.dat", series_file(2, monthly_lines(2000, 3, 12) + series_line(1, 1, 1, 2001, 13.0f)));
    hyd_connect();
    EXPECT_FLOAT_EQ(recall(1).series(3, 1).flo, 3.0f);  // a series starting in March fills March on
    EXPECT_FLOAT_EQ(recall(1).series(12, 1).flo, 12.0f);
    EXPECT_FLOAT_EQ(recall(1).series(1, 2).flo, 13.0f);  // then January of the next year
  }
  {
    objects_test::Project p;
    recall_project(p, "1 r1 3 r1.dat\n");
    p.put("r1.dat", series_file(2, series_line(1, 1, 1, 2000, 7.0f) + series_line(1, 1, 1, 2001, 8.0f)));
    hyd_connect();
    EXPECT_FLOAT_EQ(recall(1).series(1, 1).flo, 7.0f);
    EXPECT_FLOAT_EQ(recall(1).series(1, 2).flo, 8.0f);
  }
  {
    // 24 steps a day of 1 m^3/s: 3600 m^3 a step, 86400 m^3 a day.
    objects_test::Project p;
    time_module::sim_time.step = 24;
    time_module::sim_time.dtm = 60.0f;
    recall_project(p, "1 r1 0 r1.dat\n");
    std::string lines;
    for (int d = 1; d <= 2; ++d)
      for (int s = 0; s < 24; ++s) lines += series_line(d, 1, d, 2000, 1.0f, 0.5f);
    p.put("r1.dat", series_file(1, lines));
    hyd_connect();
    const auto& r = recall(1);
    EXPECT_FLOAT_EQ(r.step_flow(1, 1), 3600.0f);
    EXPECT_FLOAT_EQ(r.step_flow(48, 1), 3600.0f);
    EXPECT_FLOAT_EQ(r.series(1, 1).flo, 86400.0f);
    EXPECT_FLOAT_EQ(r.series(2, 1).flo, 86400.0f);  // the file's last day is completed too
    EXPECT_FLOAT_EQ(r.series(1, 1).sed, 12.0f);     // step amounts are summed
  }
}

TEST(RecallInput, BadInputStopsNamingFileAndLine) {
  struct Case {
    std::string rec;       // recall.rec data lines
    std::string series;    // r1.dat, empty for none
    std::string message;   // part of the stop message
  };
  const std::string good = series_file(1, series_line(1, 1, 1, 2000, 1.0f));
  const Case cases[] = {
      {"1 r1 7 r1.dat\n", good, "recall.rec line 3: time-step code 7"},
      {"1 r1 1 r1.dat\n1 r2 1 r1.dat\n", good, "recall.rec line 4: entry number 1 is given again; line 3 holds it already"},
      {"-1 r1 1 r1.dat\n", good, "recall.rec line 3: entry number -1 below 0"},
      {"1 r1 1 r1.dat\n", "", "recall.rec line 3: series file r1.dat not found"},
      {"1 r1 1 r1.dat\n", "series\n", "r1.dat line 2: title, year count or header line missing"},
      {"1 r1 1 r1.dat\n", series_file(1, series_line(400, 1, 1, 2000, 1.0f)), "r1.dat line 4: day of year 400"},
      {"1 r1 2 r1.dat\n", series_file(1, series_line(1, 12, 1, 2000, 1.0f) + series_line(1, 1, 1, 2001, 1.0f)),
       "r1.dat line 5: more years of data than the year count 1"},
      {"1 r1 1 r1.dat\n", series_file(1, "1 1 1 2000 recall r1 5.0\n"), "r1.dat line 4: fewer than the 24 values"},
      {"2 r2 1 r1.dat\n", good, "recall.con line 3: recall object 1 has no entry in recall.rec"},
  };
  for (const auto& c : cases) {
    objects_test::Project p;
    recall_project(p, c.rec);
    if (!c.series.empty()) p.put("r1.dat", c.series);
    testing::internal::CaptureStdout();
    EXPECT_THROW(hyd_connect(), plat::StopRun) << c.message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

// Every line of a series is stored at its own date, so a period missing, given twice or out of
// order would shift every later value (or leave it at 0): it stops naming the file and the line.
// Data lines begin at line 4.
TEST(RecallInput, PeriodMissingRepeatedOrOutOfOrderStopsNamingTheLine) {
  auto steps_of = [](int d, int yr, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += series_line(d, 1, d, yr, 1.0f);
    return s;
  };
  struct Case {
    int code;            // time-step code of the series
    int steps;           // steps per day of the run
    std::string lines;   // data lines of r1.dat
    std::string message;
  };
  const Case cases[] = {
      // A monthly series without its July: August would take July's place, December stay 0.
      {2, 1, monthly_lines(2000, 1, 6) + monthly_lines(2000, 8, 12),
       "r1.dat line 10: month 8 of 2000 follows month 6 of 2000 (line 9): month 7 of 2000 is missing; a series "
       "holds one line per month, without gaps"},
      {2, 1, monthly_lines(2000, 1, 6) + monthly_lines(2000, 6, 12),
       "r1.dat line 10: month 6 of 2000 is given again; line 9 holds it already"},
      {2, 1, monthly_lines(2000, 1, 3) + series_line(1, 2, 1, 2000, 2.0f),
       "r1.dat line 7: month 2 of 2000 comes after month 3 of 2000 (line 6): the lines of a series go in time order"},
      {2, 1, monthly_lines(2000, 1, 12) + monthly_lines(2002, 1, 1),
       "r1.dat line 16: month 1 of 2002 follows month 12 of 2000 (line 15): month 1 of 2001 is missing"},
      {1, 1, daily_lines(2000, 1, 9) + daily_lines(2000, 11, 12),
       "r1.dat line 13: day 11 of 2000 follows day 9 of 2000 (line 12): day 10 of 2000 is missing; a series holds "
       "one line per day, without gaps"},
      {1, 1, daily_lines(2000, 1, 3) + daily_lines(2000, 5, 5) + daily_lines(2000, 4, 4),
       "r1.dat line 7: day 5 of 2000 stands before day 4 of 2000 (line 8): the lines are out of order"},
      // Months 3 and 5 swapped: month 4 between them stands in its place.
      {2, 1, monthly_lines(2000, 1, 2) + monthly_lines(2000, 5, 5) + monthly_lines(2000, 4, 4) +
                 monthly_lines(2000, 3, 3) + monthly_lines(2000, 6, 12),
       "r1.dat line 6: month 5 of 2000 stands before month 3 of 2000 (line 8): the lines are out of order"},
      {1, 1, daily_lines(2000, 1, 3) + daily_lines(2000, 3, 3), "r1.dat line 7: day 3 of 2000 is given again; line 6 holds it already"},
      {1, 1, daily_lines(2001, 364, 366), "r1.dat line 6: day 366 of 2001, a year of 365 days"},
      {1, 1, daily_lines(2001, 364, 365) + daily_lines(2002, 2, 2),
       "r1.dat line 6: day 2 of 2002 follows day 365 of 2001 (line 5): day 1 of 2002 is missing"},
      {3, 1, series_line(1, 1, 1, 2000, 1.0f) + series_line(1, 1, 1, 2002, 1.0f),
       "r1.dat line 5: the year 2002 follows the year 2000 (line 4): the year 2001 is missing"},
      {3, 1, series_line(1, 1, 1, 2000, 1.0f) + series_line(1, 1, 1, 2000, 1.0f),
       "r1.dat line 5: the year 2000 is given again; line 4 holds it already"},
      // Sub-daily, 4 steps a day.
      {0, 4, steps_of(1, 2000, 3) + steps_of(2, 2000, 4),
       "r1.dat line 7: day 2 of 2000 begins after 3 of the 4 steps of day 1 of 2000 (lines 4 to 6)"},
      {0, 4, steps_of(1, 2000, 5), "r1.dat line 8: day 1 of 2000 has more than its 4 steps (lines 4 to 8)"},
      {0, 4, steps_of(1, 2000, 4) + steps_of(2, 2000, 2),
       "r1.dat line 9: the file ends after 2 of the 4 steps of day 2 of 2000 (lines 8 to 9)"},
      {0, 4, steps_of(1, 2000, 4) + steps_of(3, 2000, 4), "r1.dat line 8: day 3 of 2000 follows day 1 of 2000"},
  };
  for (const auto& c : cases) {
    objects_test::Project p;
    time_module::sim_time.step = c.steps;
    recall_project(p, "1 r1 " + std::to_string(c.code) + " r1.dat\n");
    p.put("r1.dat", series_file(1, c.lines));
    testing::internal::CaptureStdout();
    EXPECT_THROW(hyd_connect(), plat::StopRun) << c.message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

// A leap year whose lines end at day 365 moves on to the next year, as a year of 365 days does;
// its day 366 stays without water or load, which is noted and counted.
TEST(RecallInput, LeapYearEndingAtDay365IsNoted) {
  objects_test::Project p;
  recall_project(p, "1 r1 1 r1.dat\n");
  // The run spans the days the series gives, so that the day 366 note is the only one.
  time_module::sim_time.day_start = 364;
  time_module::sim_time.day_end = 1;
  time_module::sim_time.yr_end = 2001;
  p.put("r1.dat", series_file(2, daily_lines(2000, 364, 365) + daily_lines(2001, 1, 1)));
  const int before = dbio::result_changes_noted();
  hyd_connect();
  EXPECT_EQ(dbio::result_changes_noted(), before + 1);
  EXPECT_FLOAT_EQ(recall(1).series(365, 1).flo, 365.0f);
  EXPECT_FLOAT_EQ(recall(1).series(366, 1).flo, 0.0f);
  EXPECT_FLOAT_EQ(recall(1).series(1, 2).flo, 1.0f);
  EXPECT_NE(p.get("diagnostics.out").find("r1.dat line 5: the series of recall r1 gives no line for day 366 of 2000; "
                                          "on that day the recall adds nothing"),
            std::string::npos)
      << p.get("diagnostics.out");
}

TEST(RecallDaily, SeriesByTimeStepAndYearsOutsideTheSeries) {
  objects_test::Project p;
  recall_project(p, "1 r1 1 r1.dat\n");
  p.put("r1.dat", series_file(1, series_line(1, 1, 1, 2000, 11.0f, 1.0f, 15.0f) + series_line(2, 1, 2, 2000, 22.0f)));
  hyd_connect();
  const int rob = object_counts_module::object_counts.first_recall;
  const int out = object_counts_module::object_counts.first_outlet;

  set_day(1, 1, 2000, 1);
  object_command_loop();
  EXPECT_FLOAT_EQ(spatial_object(rob).hd(1).flo, 11.0f);
  EXPECT_FLOAT_EQ(spatial_object(rob).hd(1).temp, 15.0f);
  EXPECT_FLOAT_EQ(spatial_object(out).hd(1).flo, 11.0f);
  EXPECT_FLOAT_EQ(recall_module::recall_sum_day(1).flo, 11.0f);

  // A year after the series sends nothing, not the last day's water.
  set_day(2, 1, 2001, 2);
  object_command_loop();
  EXPECT_FLOAT_EQ(spatial_object(rob).hd(1).flo, 0.0f);
  EXPECT_FLOAT_EQ(spatial_object(out).hd(1).flo, 0.0f);
}

TEST(RecallDaily, WithdrawalIsLimitedAndTakesDissolvedLoadsFromTheChannel) {
  objects_test::Project p;
  p.counts({.recall = 1, .chandeg = 1});
  p.put("recall.con", con_file(con_line(1, "r1", 10.0f, "vkc 1 tot 1.0")));
  p.put("chandeg.con", con_file(con_line(1, "v1", 1.0f)));
  p.put("recall.rec", "recall list\nid name typ file\n1 r1 1 r1.dat\n");
  p.put("r1.dat", series_file(1, series_line(1, 1, 1, 2000, -50.0f, 2.0f)));
  hyd_connect();
  const int rob = object_counts_module::object_counts.first_recall;
  const int ch = object_counts_module::object_counts.first_chandeg;
  struct Case {
    float stored, no3, receiver_out, no3_after, recall_flo;
  };
  const Case cases[] = {
      {1000.0f, 10.0f, 80.0f, 9.5f, -50.0f},  // 10 + (1000 x 10 / 1000) x (-50) / 1000
      {1000.0f, 10.0f, 30.0f, 9.5f, -30.0f},  // the receiver passed on only 30 m^3
      {5.0f, 10.0f, 80.0f, 10.0f, -50.0f},    // too little water stored: the storage is untouched
      {100.0f, 1.0f, 80.0f, 0.5f, -50.0f},
  };
  for (const auto& c : cases) {
    vk_channel_module::ch_stor(1) = {};
    vk_channel_module::ch_stor(1).flo = c.stored;
    vk_channel_module::ch_stor(1).no3 = c.no3;
    spatial_object(ch).hd(1).flo = c.receiver_out;
    set_day(1, 1, 2000, 1);
    recall_daily_step(rob);
    EXPECT_FLOAT_EQ(vk_channel_module::ch_stor(1).no3, c.no3_after) << c.stored;
    EXPECT_FLOAT_EQ(spatial_object(rob).hd(1).flo, c.recall_flo) << c.stored;
    if (c.stored <= 10.0f) {
      EXPECT_FLOAT_EQ(spatial_object(rob).hd(1).no3, 0.0f);
    }
  }
}

TEST(RecallDaily, ConstantSeriesTakesTheLoadsOfTheExportCoefficientObjectNamed) {
  objects_test::Project p;
  p.counts({.recall = 1, .exco = 2, .outlet = 1});
  p.put("recall.con", con_file(con_line(1, "r1", 10.0f, "out 1 tot 1.0")));
  p.put("exco.con", con_file(con_line(1, "ex_a", 1.0f) + con_line(2, "ex_b", 1.0f)));
  p.put("outlet.con", con_file(con_line(1, "o1", 0.0f)));
  p.put("recall.rec", "recall list\nid name typ file\n1 r1 4 ex_b\n");
  hyd_connect();
  // The export coefficients are set after the connection files.
  spatial_object(object_counts_module::object_counts.first_exco + 1).hd(1) = objects_test::hyd_of(42.0f);
  for (int d = 1; d <= 2; ++d) {
    set_day(d, 1, 2000 + d, d);
    object_command_loop();
    EXPECT_FLOAT_EQ(spatial_object(object_counts_module::object_counts.first_outlet).hd(1).flo, 42.0f);
  }
}
