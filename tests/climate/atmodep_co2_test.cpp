#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "climate/atmodep.h"
#include "climate/climate_module.h"
#include "climate/climate_support.h"
#include "climate/co2.h"
#include "constituents/atmo_dep.h"
#include "control/input_file_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "support/stop_capture.h"

namespace {

using namespace climate_module;
using climate_testing::ClimateTest;

class Deposition : public ClimateTest {
 protected:
  // A monthly or yearly file with one station whose values are 1..num in every list.
  void series_file(const std::string& code, int mo_init, int yr_init, int num) {
    std::ostringstream s;
    s << "deposition\nheader\n1 " << code << " " << mo_init << " " << yr_init << " " << num << "\nsta1\n";
    for (int list = 0; list < 4; ++list) {
      for (int k = 1; k <= num; ++k) s << k * (list + 1) << (k % 5 == 0 ? "\n" : " ");
      s << "\n";
    }
    put("atmodep.cli", s.str());
  }
  // Runs atmo_dep_index over the days of the run and returns the record of each listed date.
  std::vector<int> records_on(const std::vector<std::pair<int, int>>& dates) {
    std::vector<int> out;
    const auto& t = time_module::sim_time;
    std::size_t next = 0;
    for (int y = 1; y <= t.nbyr && next < dates.size(); ++y) {
      const int year = t.yr_start + y - 1;
      const int len = (year % 4 == 0) ? 366 : 365;
      for (int d = y == 1 ? t.day_start : 1; d <= len && next < dates.size(); ++d) {
        set_day(year, d, y);
        atmo_dep_index();
        if (dates[next].first == year && dates[next].second == d) {
          out.push_back(atmodep_cntrl.record_ix);
          ++next;
        }
      }
    }
    return out;
  }
};

TEST_F(Deposition, MonthlyRecordOfTheStartIsFoundWhenReading) {
  set_run(2002, 153, 1);  // June 2002
  series_file("mo", 3, 2001, 24);
  atmodep_cli_read();
  EXPECT_EQ(database_counts_module::database_counts.atmodep_count, 1);
  EXPECT_EQ(atmodep_cntrl.record_ix, 16);  // March 2001 is record 1
  EXPECT_EQ(atmodep_cntrl.not_started, 0);
  EXPECT_EQ(atmodep_names(1), "sta1");
  const ATMO_DEPOSITION& a = atmodep(1);
  ASSERT_EQ(a.no3_dry_mo.ubound(), 24);
  EXPECT_FLOAT_EQ(a.nh4_rain_mo(24), 24.f);
  EXPECT_FLOAT_EQ(a.no3_rain_mo(7), 14.f);
  EXPECT_FLOAT_EQ(a.nh4_dry_mo(1), 3.f);
  EXPECT_FLOAT_EQ(a.no3_dry_mo(24), 96.f);
  EXPECT_FALSE(a.nh4_rain_yr.allocated());
}

TEST_F(Deposition, YearlySeriesOutsideTheRunNeverStarts) {
  set_run(2010, 1, 3);
  series_file("yr", 0, 1995, 10);
  atmodep_cli_read();
  EXPECT_EQ(atmodep_cntrl.record_ix, 0);
  EXPECT_EQ(atmodep_cntrl.not_started, 1);
  EXPECT_EQ(records_on({{2010, 1}, {2011, 1}, {2012, 366}}), (std::vector<int>{0, 0, 0}));
}

TEST_F(Deposition, YearlyRecordsSwitchOnTheFirstDayOfTheYear) {
  set_run(2000, 1, 9);
  series_file("yr", 0, 2005, 3);
  atmodep_cli_read();
  EXPECT_EQ(atmodep_cntrl.not_started, 1);
  EXPECT_EQ(records_on({{2004, 366}, {2005, 1}, {2005, 365}, {2006, 1}, {2007, 365}, {2008, 1}}),
            (std::vector<int>{0, 1, 1, 2, 3, 4}));
}

TEST_F(Deposition, MonthlyRecordsSwitchOnTheFirstDayOfTheMonth) {
  set_run(2001, 15, 1);  // starts in January, inside the series
  series_file("mo", 1, 2001, 12);
  atmodep_cli_read();
  EXPECT_EQ(atmodep_cntrl.record_ix, 1);
  // 31 January still uses January; 1 February the next record; 28 February (the month's
  // last day) still February's.
  EXPECT_EQ(records_on({{2001, 15}, {2001, 31}, {2001, 32}, {2001, 59}, {2001, 60}}),
            (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST_F(Deposition, RunStartingOnTheFirstDayKeepsTheRecordFoundWhenReading) {
  set_run(2003, 1, 1);
  series_file("yr", 0, 2001, 5);
  atmodep_cli_read();
  EXPECT_EQ(atmodep_cntrl.record_ix, 3);
  EXPECT_EQ(records_on({{2003, 1}, {2003, 365}}), (std::vector<int>{3, 3}));
}

TEST_F(Deposition, AverageValuesAreReadOnePerRecord) {
  put("atmodep.cli",
      "t\nh\n2 aa 0 0 0\n"
      "a_sta\n1.5 9 9 9\n2.5\n3.5\n4.5\n"
      "b_sta\n0.1\n0.2\n0.3\n0.4\n");
  atmodep_cli_read();
  ASSERT_EQ(database_counts_module::database_counts.atmodep_count, 2);
  // Four values on one record: only the first is taken, the others come from the next records.
  EXPECT_FLOAT_EQ(atmodep(1).nh4_rain, 1.5f);
  EXPECT_FLOAT_EQ(atmodep(1).no3_rain, 2.5f);
  EXPECT_FLOAT_EQ(atmodep(1).no3_dry, 4.5f);
  EXPECT_FLOAT_EQ(atmodep(2).no3_dry, 0.4f);
  EXPECT_EQ(atmodep_names(2), "b_sta");
  atmo_dep_index();
  EXPECT_EQ(atmodep_cntrl.record_ix, 0);
}

TEST_F(Deposition, FileCutInsideAStationLeavesIndexableZeros) {
  // The file ends inside the second list of the second station: what was read stays, every
  // list of every station still holds num values (zeros where nothing was read).
  struct Case {
    const char* code;
    std::string body;
  } cases[] = {
      {"mo", "3 mo 1 2000 4\nsta1\n1 2 3 4\n5 6 7 8\n9 9 9 9\n1 1 1 1\nsta2\n2 2 2 2\n3 3\n"},
      {"yr", "3 yr 0 2000 4\nsta1\n1 2 3 4\n5 6 7 8\n9 9 9 9\n1 1 1 1\nsta2\n2 2 2 2\n3 3\n"},
  };
  for (const Case& c : cases) {
    climate_testing::reset_climate_state();
    set_run(2000, 1, 1);
    put("atmodep.cli", "t\nh\n" + c.body);
    atmodep_cli_read();
    EXPECT_EQ(database_counts_module::database_counts.atmodep_count, 3) << c.code;
    const bool mo = std::string(c.code) == "mo";
    for (int i = 1; i <= 3; ++i) {
      const ATMO_DEPOSITION& a = atmodep(i);
      for (const plat::Array1<float>* v : {mo ? &a.nh4_rain_mo : &a.nh4_rain_yr, mo ? &a.no3_rain_mo : &a.no3_rain_yr,
                                           mo ? &a.nh4_dry_mo : &a.nh4_dry_yr, mo ? &a.no3_dry_mo : &a.no3_dry_yr}) {
        ASSERT_EQ(v->ubound(), 4) << c.code << " station " << i;
      }
    }
    const ATMO_DEPOSITION& b = atmodep(2);
    EXPECT_FLOAT_EQ(mo ? b.nh4_rain_mo(4) : b.nh4_rain_yr(4), 2.f) << c.code;
    EXPECT_FLOAT_EQ(mo ? b.no3_rain_mo(2) : b.no3_rain_yr(2), 3.f) << c.code;
    EXPECT_FLOAT_EQ(mo ? b.no3_rain_mo(3) : b.no3_rain_yr(3), 0.f) << c.code;
    EXPECT_FLOAT_EQ(mo ? b.no3_dry_mo(1) : b.no3_dry_yr(1), 0.f) << c.code;
    EXPECT_EQ(atmodep_names(2), "sta2");
    EXPECT_TRUE(atmodep_names(3).blank());
    EXPECT_FLOAT_EQ(mo ? atmodep(1).no3_dry_mo(4) : atmodep(1).no3_dry_yr(4), 1.f) << c.code;
  }
}

// A time code none of "aa", "mo" and "yr" would read no station and deposit nothing: it stops
// naming the file, the line, the code and its choices. A missing file leaves the defaults.
TEST_F(Deposition, UnknownTimeCodeStopsAndMissingFileLeavesDefaults) {
  put("atmodep.cli", "t\nh\n2 dy 1 2000 3\nx\n1\n");
  test_support::expect_stop_with(test_support::run_capturing_stop([] { atmodep_cli_read(); }),
                                 "atmodep.cli line 3: the deposition record gives its time code \"dy\", which is "
                                 "none of \"aa\", \"mo\" and \"yr\"");

  input_file_module::input_file_names.climate.atmodep_cli = "null";
  atmodep_cli_read();
  EXPECT_EQ(database_counts_module::database_counts.atmodep_count, 0);
  EXPECT_EQ(atmodep.ubound(), 0);
  EXPECT_EQ(atmodep_cntrl.num_sta, 0);
}

class YearlyCo2 : public ClimateTest {
 protected:
  static std::string co2_file(int first, int last) {
    std::ostringstream s;
    s << "co2 by year\n" << last - first + 1 << "\nyear co2\n";
    for (int y = first; y <= last; ++y) s << y << " " << 300 + (y - first) << "\n";
    return s.str();
  }
};

TEST_F(YearlyCo2, WithoutFileEveryYearTakesTheBasinValue) {
  set_run(2000, 1, 3);
  basin_module::basin_parameters.co2_ppm = 400.f;
  co2_yearly();
  EXPECT_EQ(get("co2.out"), "          YR    CO2(ppm)\n 2000 400.0000\n 2001 400.0000\n 2002 400.0000\n");
}

TEST_F(YearlyCo2, RecordsFillTheYearsOfTheRun) {
  struct Case {
    int first, last, yr_start, nbyr;
    std::vector<float> expected;
  } cases[] = {
      // 1990..2010 and a run 2005..2015: own records, then the 2010 value.
      {1990, 2010, 2005, 11, {315, 316, 317, 318, 319, 320, 320, 320, 320, 320, 320}},
      // 2008..2010 and a run 2005..2012: the first value before, the last after.
      {2008, 2010, 2005, 8, {300, 300, 300, 300, 301, 302, 302, 302}},
      // Records ending before (or in) the start year: the last record's value throughout.
      {2001, 2004, 2005, 2, {303, 303}},
      {2001, 2004, 2004, 2, {303, 303}},
  };
  for (const Case& c : cases) {
    climate_testing::reset_climate_state();
    set_run(c.yr_start, 1, c.nbyr);
    put("co2_yr.dat", co2_file(c.first, c.last));
    co2_yearly();
    ASSERT_EQ(co2_by_year.ubound(), c.nbyr);
    for (int i = 1; i <= c.nbyr; ++i) {
      EXPECT_FLOAT_EQ(co2_by_year(i), c.expected[static_cast<std::size_t>(i - 1)])
          << c.first << "-" << c.last << " run from " << c.yr_start << ", year " << i;
    }
  }
}

TEST_F(YearlyCo2, CountLargerThanTheRecordsUsesTheRecordsPresent) {
  set_run(2000, 1, 3);
  put("co2_yr.dat", "t\n10\nh\n1999 350\n2000 351\n");
  co2_yearly();
  EXPECT_FLOAT_EQ(co2_by_year(1), 351.f);
  EXPECT_FLOAT_EQ(co2_by_year(3), 351.f);
}

}  // namespace
