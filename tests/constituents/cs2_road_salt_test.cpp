// The yearly road salt is spread over the cold wet days of its own calendar year, also when the
// measured weather of the station begins after the run does.
#include <gtest/gtest.h>

#include "climate/climate_module.h"
#include "constituents/road_salt.h"
#include "constituents/salt_module.h"
#include "constituents/salt_support.h"
#include "control/time_module.h"

TEST(Cs2RoadSalt, YearlyLoadsFollowTheWeatherOfTheirOwnYear) {
  struct Case {
    const char* what;
    int offset;          // simulated years before the measured records begin
    float year1, year2;  // na put on day 20 of each series year, kg/ha
  };
  // Measured column 1: day 20 cold (-3 degC mean) with 4 mm; column 2: day 20 mild.
  const Case cases[] = {
      {"weather from the run's first year", 0, 100.f, 0.f},
      {"weather from the run's second year", 1, 0.f, 80.f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    salt_test::salt_list();
    auto& c = climate_module::atmodep_cntrl;
    c.num_sta = 1;
    c.time_code = "yr";
    c.yr_init = 2001;
    c.num = 2;
    time_module::sim_time.yr_start = 2001;
    auto& tmp = climate_module::tmp_series;
    auto& pcp = climate_module::pcp_series;
    tmp.allocate(0, 1);
    pcp.allocate(0, 1);
    tmp(1).daily.allocate(1, 366, 1, 2, 5.f);
    tmp(1).daily_tmin.allocate(1, 366, 1, 2, 1.f);
    pcp(1).daily.allocate(1, 366, 1, 2, 0.f);
    tmp(1).daily(20, 1) = -1.f;
    tmp(1).daily_tmin(20, 1) = -5.f;
    pcp(1).daily(20, 1) = 4.f;
    pcp(1).daily(20, 2) = 4.f;
    tmp(1).year_offset = pcp(1).year_offset = k.offset;
    auto& db = salt_module::salt_road_db;
    db.allocate(0, 1);
    db(1).allocate(1, 8);
    auto& na = db(1)(4);
    na.yr_load.allocate(1, 2);
    na.yr_load(1) = 100.f;
    na.yr_load(2) = 80.f;
    na.daily_load.allocate(1, 366, 1, 2, 0.f);
    salt_road_distribute(1);
    EXPECT_FLOAT_EQ(na.daily_load(20, 1), k.year1);
    EXPECT_FLOAT_EQ(na.daily_load(20, 2), k.year2);
  }
  reset_all_modules();
}
