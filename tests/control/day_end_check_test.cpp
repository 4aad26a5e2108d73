// The check at the end of a day: each kind of state with one value that is not a number names
// that value, its object and its quantity; a state of numbers passes.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "control/day_end_check.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/soil_module.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/lak/gwf2lak7.h"
#include "objects/objects_module.h"
#include "platform/format.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/units.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"
#include "control/time_module.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

constexpr float kDayEndNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kDayEndInf = std::numeric_limits<float>::infinity();

// A state of finite values: two HRUs, two aquifers, two channels and reservoirs, a KARSTEL grid of
// 2 columns, 3 rows and 2 layers with one lake, two objects whose outflows carry one pathogen and
// two salt ions, and two salt ions in the channels' reach water.
void day_end_finite_state() {
  reset_all_modules();
  object_counts_module::object_counts.objs = 2;
  object_counts_module::object_counts.hru = 2;
  soil_module::soil.allocate(0, 2);
  for (int j = 1; j <= 2; ++j) soil_module::soil(j).sw = 150.0f;
  aquifer_module::aqu_d.allocate(1, 2);
  vk_channel_module::ch_stor.allocate(0, 2);
  vk_channel_module::ch_stor(2).flo = 5.0e4f;
  vk_channel_module::ch_stor(2).no3 = 3.0f;
  vk_channel_module::ch_water.allocate(0, 2);
  for (int i = 1; i <= 2; ++i) {
    vk_channel_module::ch_water(i).salt.allocate(1, 2, 50.0f);
    vk_channel_module::ch_water(i).salt_conc.allocate(1, 2, 1.0f);
  }
  reservoir_module::res_stor.allocate(0, 2);
  karstel_grid_block::HNEW.allocate(1, 2, 1, 3, 1, 2, 100.0);
  // A head far beyond single precision is still a number.
  karstel_grid_block::HNEW(1, 1, 2) = 1.0e300;
  lak_lake_state::NLAKES = 1;
  lak_lake_state::STGCUR.allocate(1, 1, 98.0);
  auto& oc = objects_module::object_constituents;
  oc.allocate(1, 2);
  for (int i = 1; i <= 2; ++i) {
    oc(i).hd_cs.allocate(1, 1);
    oc(i).hd_cs(1).path.allocate(1, 1, 1.0e6f);
    oc(i).hd_cs(1).salt.allocate(1, 2, 10.0f);
  }
}

// A day of a run that started on day 1 of 2023.
void day_end_date(int mon, int day, int jday) {
  auto& t = time_module::sim_time;
  t.yr_start = 2023;
  t.day_start = 1;
  t.yr = 2023;
  t.mon = mon;
  t.day = day;
  t.jday = jday;
}

TEST(DayEndCheck, NamesTheFirstValueThatIsNotANumber) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* fault;  // empty: the state passes
  };
  const Case cases[] = {
      {"every value finite", [] {}, ""},
      {"KARSTEL head", [] { karstel_grid_block::HNEW(2, 3, 1) = std::nan(""); },
       "the head of KARSTEL cell (layer 1, row 3, column 2) is NaN"},
      {"lake stage", [] { lak_lake_state::STGCUR(1) = -std::numeric_limits<double>::infinity(); },
       "the stage of KARSTEL lake 1 is -Infinity"},
      {"aquifer storage", [] { aquifer_module::aqu_d(2).stor = kDayEndInf; },
       "the stored water (mm) of aquifer 2 is Infinity"},
      {"channel nitrate", [] { vk_channel_module::ch_stor(2).no3 = kDayEndNan; },
       "the stored no3 (kg_N) of channel 2 is NaN"},
      {"reservoir water", [] { reservoir_module::res_stor(1).flo = kDayEndInf; },
       "the stored flo (m^3) of reservoir 1 is Infinity"},
      {"HRU soil water", [] { soil_module::soil(2).sw = kDayEndNan; }, "the soil water (mm) of HRU 2 is NaN"},
      {"outflow salt ion", [] { objects_module::object_constituents(2).hd_cs(1).salt(2) = kDayEndNan; },
       "the outflow mass of salt ion 2 of object 2 is NaN"},
      {"channel salt concentration", [] { vk_channel_module::ch_water(1).salt_conc(2) = kDayEndInf; },
       "the reach water's salt-ion concentration (mg/L) 2 of channel 1 is Infinity"},
      // Finite masses whose sum in single precision would overflow pass.
      {"two masses near the largest real", [] {
         objects_module::object_constituents(1).hd_cs(1).path(1) = 3.0e38f;
         objects_module::object_constituents(2).hd_cs(1).path(1) = 3.0e38f;
       }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    day_end_finite_state();
    c.spoil();
    EXPECT_EQ(day_end_fault(), c.fault);
  }
  reset_all_modules();
}

// Two values gone wrong on one day: the stored state is named before the outflow it feeds.
TEST(DayEndCheck, NamesTheStoredStateBeforeTheOutflow) {
  day_end_finite_state();
  objects_module::object_constituents(1).hd_cs(1).path(1) = kDayEndNan;
  vk_channel_module::ch_stor(1).sed = kDayEndInf;
  EXPECT_EQ(day_end_fault(), "the stored sed (met_tons) of channel 1 is Infinity");
  reset_all_modules();
}

// The state is walked on the first day of the run and on a day whose arithmetic raised the
// invalid, overflow or divide-by-zero flag: only such arithmetic makes a value that is not a
// number out of finite ones. A value placed in the state without arithmetic (as a test does) is
// found on the first day, or once a day's arithmetic raises a flag; the walk clears the flags.
TEST(DayEndCheck, WalksTheStateOnTheFirstDayAndOnDaysThatRaisedAFlag) {
  day_end_finite_state();
  auto& t = time_module::sim_time;
  day_end_date(1, 5, 5);
  soil_module::soil(2).sw = kDayEndNan;
  plat::fp_clear_nonfinite();
  EXPECT_EQ(test_support::stop_status([] { day_end_check(); }), -1);
  // 0/0 is the invalid operation that makes a NaN.
  volatile float zero = 0.0f;
  volatile float made = zero / zero;
  static_cast<void>(made);
  EXPECT_TRUE(plat::fp_nonfinite_raised());
  auto out = test_support::run_capturing_stop(day_end_check);
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.console.find("At the end of day 5 of 2023 (1/5/2023) the soil water (mm) of HRU 2 is NaN"),
            std::string::npos)
      << out.console;
  EXPECT_FALSE(plat::fp_nonfinite_raised());
  // The first day of the run walks without a flag.
  t.jday = 1;
  t.day = 1;
  out = test_support::run_capturing_stop(day_end_check);
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.console.find("At the end of day 1 of 2023 (1/1/2023) the soil water (mm) of HRU 2 is NaN"),
            std::string::npos)
      << out.console;
  reset_all_modules();
}

// On a day after the first, a day whose arithmetic raised only the overflow flag (a product of
// finite values beyond the float range) or only the divide-by-zero flag (a finite value over 0)
// walks the state like one that raised the invalid flag, and stops naming the day.
TEST(DayEndCheck, WalksOnADayThatRaisedOnlyAnOverflowOrADivisionByZero) {
  struct Case {
    const char* what;
    int flag;
    std::function<void()> arithmetic;
  };
  const Case cases[] = {
      {"overflow", FE_OVERFLOW,
       [] {
         volatile float big = 3.0e38f;
         volatile float beyond = big * 10.0f;  // 3e39 > FLT_MAX (3.4e38): +Infinity
         static_cast<void>(beyond);
       }},
      {"division by zero", FE_DIVBYZERO,
       [] {
         volatile float zero = 0.0f;
         volatile float pole = 1.0f / zero;  // +Infinity, no invalid operation
         static_cast<void>(pole);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    day_end_finite_state();
    day_end_date(2, 6, 37);
    reservoir_module::res_stor(2).flo = kDayEndNan;
    plat::fp_clear_nonfinite();
    // Without a flag the day after the first is not walked.
    EXPECT_EQ(test_support::stop_status([] { day_end_check(); }), -1);
    c.arithmetic();
    // The arithmetic raised the one flag, and not the invalid one.
    EXPECT_TRUE(std::fetestexcept(c.flag) != 0);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID) != 0);
    EXPECT_FALSE(std::fetestexcept((FE_OVERFLOW | FE_DIVBYZERO) & ~c.flag) != 0);
    const auto out = test_support::run_capturing_stop(day_end_check);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find("At the end of day 37 of 2023 (2/6/2023) the stored flo (m^3) of reservoir 2 is NaN, "
                               "not a finite number; the run stops"),
              std::string::npos)
        << out.console;
    EXPECT_FALSE(plat::fp_nonfinite_raised());
  }
  reset_all_modules();
}

// A finite state whose table received a value that is not a number (a concentration or period
// sum formed from finite values can overflow): the day's end stops, naming the file and line.
TEST(DayEndCheck, StopsWhenATableReceivedAValueThatIsNotANumber) {
  test_support::TestFolder dir;
  day_end_finite_state();
  plat::reset_units();
  time_module::sim_time.jday = 92;
  time_module::sim_time.yr = 2023;
  time_module::sim_time.mon = 4;
  time_module::sim_time.day = 2;
  const std::string path = dir.file("channel_salt_day.txt");
  ASSERT_EQ(plat::open_unit(70, path, plat::output_options()), 0);
  { plat::FmtWriter(70, "(A)") << " heading"; }
  { plat::FmtWriter(70, "(2E18.7)") << 1.0f << 2.0f; }
  EXPECT_EQ(test_support::stop_status([] { day_end_check(); }), -1);
  { plat::FmtWriter(70, "(2E18.7)") << 1.0f << std::numeric_limits<float>::infinity(); }
  const auto out = test_support::run_capturing_stop(day_end_check);
  EXPECT_EQ(out.status, 1);
  const std::string& said = out.console;
  EXPECT_NE(said.find("At the end of day 92 of 2023 (4/2/2023) a value that is not a finite number (NaN or an "
                      "infinity) was written to \"" + path + "\" line 3; the run stops"),
            std::string::npos)
      << said;
  plat::reset_units();
  reset_all_modules();
}

}  // namespace
