/*
 * Runs HRU 1 through hand-built lists of operations and checks which of them act on a day and
 * where the pointer cur_op stands afterwards. A test writes a schedule, usually sets a date and
 * steps the schedule, then reads the effects from module-wide state such as the day's fertilizer
 * sums, the last yield and the pond settings. Because that state is shared, the fixture rebuilds
 * the HRU and the databases and clears the daily sums. The conversion from month and day to day of
 * the year is tested by itself first, since the dated schedules rest on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/ops_db.h"
#include "management/mgt_module.h"
#include "management/mgt_schedule.h"
#include "mgt_test_support.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/case_names.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

struct DayCase {
  int month, day, jday;
};

class JdayFromMonthDay : public ::testing::TestWithParam<DayCase> {};

TEST_P(JdayFromMonthDay, CountsTheDaysOfA365DayYear) {
  const auto c = GetParam();
  EXPECT_EQ(jday_from_month_day(time_module::ndays_leap, c.day, c.month), c.jday);
}

// Month 0, which undated operations carry, gives day 0. The table passed is ndays_leap, yet 1
// March is day 60 and 31 December day 365, so 29 February shares day 60 with 1 March.
INSTANTIATE_TEST_SUITE_P(Dates, JdayFromMonthDay,
                         ::testing::Values(DayCase{0, 5, 0}, DayCase{1, 15, 15}, DayCase{2, 28, 59},
                                           DayCase{2, 29, 60}, DayCase{3, 1, 60}, DayCase{4, 15, 105},
                                           DayCase{12, 31, 365}),
                         [](const auto& i) { return case_names::join("month", i.param.month, "day", i.param.day); });

struct ScheduledOp {
  const char* code;
  int month, day;
  float hu;
  const char* name;
  const char* name2;
  int db;
  float value;
};

// Gives HRU 1 a schedule of the given operations.
void make_schedule(std::vector<ScheduledOp> ops) {
  auto& sc = db_module::sched;
  sc.allocate(0, 1);
  auto& s = sc(1);
  s.name = "rotation";
  s.op_count = static_cast<int>(ops.size());
  s.ops.allocate(1, s.op_count);
  for (int k = 1; k <= s.op_count; ++k) {
    // The vector counts from 0, the schedule's operations from 1.
    const auto& o = ops[static_cast<std::size_t>(k - 1)];
    auto& d = s.ops(k);
    d.op_code = o.code;
    d.month = o.month;
    d.day = o.day;
    d.day_of_year = jday_from_month_day(time_module::ndays_leap, o.day, o.month);
    d.heat_unit_frac = o.hu;
    d.option_name = o.name;
    d.method_name = o.name2;
    d.option_index = o.db;
    d.method_index = 1;
    d.value = o.value;
  }
  // Ties HRU 1 to the schedule and rewinds its pointer, so that a test can replace the schedule
  // several times.
  hru_module::hru(1).mgt_ops = 1;
  mgt_module::cur_op(1) = 1;
}

// Sets the date the next step sees. The day of the year comes from the same table and function as
// in make_schedule, so an operation and its date meet on the same number.
void set_date(int mon, int day) {
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.mon = mon;
  t.day = day;
  t.jday = jday_from_month_day(time_module::ndays_leap, day, mon);
}

class Schedule : public ::testing::Test {
 protected:
  void SetUp() override {
    mgt_test::make_hrus(1, {300.f, 1000.f}, 0, 4000.f, 0.f);
    mgt_test::make_mgt_db();
    // Fertilizer adds up in hnb_day over the operations of a day, so the sums have to start from
    // zero for the expected totals to hold.
    nutrient_day_module::hnb_day.fill({});
  }
};

// A planting, harvest or kill that names a plant the community of an HRU following the
// schedule lacks would do nothing on its date: the set-up stops at the operation's line, naming
// the schedule, the plant and the community. "all" and the community's own plants pass.
TEST_F(Schedule, AnOperationNamingAPlantTheCommunityLacksStopsAtSetUp) {
  const struct {
    ScheduledOp op;
    const char* message;  // nullptr: the set-up goes on
  } cases[] = {
      {{"plnt", 5, 1, 0.f, "rice", "null", 1, 0.f},
       "management.sch line 12: operation 1 (plnt) of schedule rotation names plant \"rice\", but plant community "
       "rotation of HRU 1"},
      {{"hvkl", 10, 1, 0.f, "soyb", "hay", 1, 0.f}, "operation 1 (hvkl) of schedule rotation names plant \"soyb\""},
      {{"plnt", 5, 1, 0.f, "corn", "null", 1, 0.f}, nullptr},
      {{"harv", 10, 1, 0.f, "all", "hay", 1, 0.f}, nullptr},
      {{"fert", 4, 15, 0.f, "urea", "null", 1, 100.f}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op.code + std::string(" ") + c.op.name);
    make_schedule({c.op});
    // make_schedule does not set the line number, so it is filled in here for the first message to
    // quote.
    db_module::sched(1).ops(1).line = 12;
    // mgt_state_allocate already ran inside make_hrus, before this schedule was in place; this
    // second run is the one that compares the operation's plant with the community.
    test_support::expect_stop_with(test_support::run_capturing_stop(mgt_state_allocate), c.message);
  }
}

TEST_F(Schedule, OperationsSharingADateRunOnceEachInOrder) {
  make_schedule({{"fert", 4, 15, 0.f, "urea", "null", 1, 100.f},
                 {"fert", 4, 15, 0.f, "manure", "null", 2, 100.f},
                 {"till", 4, 15, 0.f, "plow", "null", 1, 0.f},
                 {"harv", 9, 30, 0.f, "corn", "hay", 1, 0.f}});
  set_date(4, 15);
  mgt_schedule_step(1);
  // 100 kg/ha of urea brings 46 of mineral N; 100 of manure brings 1 mineral and 2 organic. The
  // pointer then rests on the harvest of 30 September.
  EXPECT_NEAR(nutrient_day_module::hnb_day(1).fertn, 46.f + 3.f, 1e-4f);
  EXPECT_EQ(mgt_module::cur_op(1), 4);
  mgt_schedule_step(1);  // nothing else is due today
  EXPECT_NEAR(nutrient_day_module::hnb_day(1).fertn, 49.f, 1e-4f);
}

TEST_F(Schedule, AFullTurnOfOneDateRunsEachOperationOnce) {
  // After the second operation the pointer wraps to the first, which is due on the same date
  // again. The step has to end after one full turn, or it would fertilize without end; the
  // different amounts show that each ran once.
  make_schedule({{"fert", 4, 15, 0.f, "urea", "null", 1, 100.f}, {"fert", 4, 15, 0.f, "urea", "null", 1, 10.f}});
  set_date(4, 15);
  mgt_schedule_step(1);
  EXPECT_NEAR(nutrient_day_module::hnb_day(1).fertn, 0.46f * 110.f, 1e-4f);
  EXPECT_EQ(mgt_module::cur_op(1), 1);
}

TEST_F(Schedule, HeatUnitChainBelowTheHruValueRunsEachOnce) {
  make_schedule({{"fert", 0, 0, 0.1f, "urea", "null", 1, 10.f},
                 {"fert", 0, 0, 0.2f, "urea", "null", 1, 20.f},
                 {"fert", 0, 0, 0.3f, "urea", "null", 1, 40.f}});
  // With the plant not growing, the triggers are compared with the HRU's own value phubase. All
  // three lie below 0.9, so the whole chain runs in one step, and 10 + 20 + 40 = 70 shows that
  // none was missed or repeated.
  plant_module::pcom(1).status(1).gro = "n";
  hru_module::phubase(1) = 0.9f;
  set_date(6, 1);
  mgt_schedule_step(1);
  EXPECT_NEAR(nutrient_day_module::hnb_day(1).fertn, 0.46f * 70.f, 1e-4f);
  EXPECT_EQ(mgt_module::cur_op(1), 1);
}

TEST_F(Schedule, HeatUnitOperationWaitsForThePlantsFraction) {
  make_schedule({{"harv", 0, 0, 0.6f, "corn", "hay", 1, 0.f}, {"kill", 0, 0, 0.f, "corn", "null", 0, 0.f}});
  // The comparison is strict: at exactly 0.6 the harvest waits, at 0.61 it runs.
  plant_module::pcom(1).status(1).phu_plant = 0.6f;  // not above the trigger
  set_date(9, 1);
  mgt_schedule_step(1);
  EXPECT_EQ(mgt_module::cur_op(1), 1);
  plant_module::pcom(1).status(1).phu_plant = 0.61f;
  mgt_schedule_step(1);
  EXPECT_EQ(mgt_module::cur_op(1), 2);
  // Leaf, stem and seed are 0.8 x 4000 = 3200 kg/ha, of which 0.5 x 0.8 = 0.4 is taken. The
  // harvest also sets the plant's heat-unit fraction back to 0.
  EXPECT_NEAR(mgt_module::pl_yield.mass, 1280.f, 0.01f);
  EXPECT_EQ(plant_module::pcom(1).status(1).phu_plant, 0.f);
}

TEST_F(Schedule, SkipHoldsTheScheduleUntilTheYearEnd) {
  make_schedule({{"fert", 4, 15, 0.f, "urea", "null", 1, 100.f}, {"skip", 0, 0, 0.f, "null", "null", 0, 0.f},
                 {"fert", 5, 1, 0.f, "urea", "null", 1, 50.f}});
  set_date(4, 15);
  mgt_schedule_step(1);
  EXPECT_EQ(mgt_module::cur_op(1), 2);
  // mgt_sched acts on the shared cur_oper, so the skip has to be copied there before the direct
  // call.
  mgt_module::cur_oper = db_module::sched(1).ops(2);
  int is = 1;
  mgt_sched(1, is);
  EXPECT_EQ(mgt_module::yr_skip(1), 1);
  // The skip only raises the flag and leaves the pointer on itself; the year end clears the flag
  // and moves the pointer on to operation 3.
  EXPECT_EQ(mgt_module::cur_op(1), 2);
  mgt_sched_year_end(1);
  EXPECT_EQ(mgt_module::yr_skip(1), 0);
  EXPECT_EQ(mgt_module::cur_op(1), 3);
}

TEST_F(Schedule, HarvestAndKillKillsEvenBelowTheMinimumAndCreditsNoStaleYield) {
  make_schedule({{"hvkl", 10, 1, 0.f, "corn", "hay", 1, 0.f}});
  // A minimum far above the plant's 4000 kg/ha rules the harvest out, which leaves the kill as the
  // part that acts.
  db_module::harvest_db(1).bm_min = 1.0e6f;
  // Left over from an earlier harvest: if the refused harvest did not clear it, these 500 kg/ha
  // would be added to yield_tot. The harvest is still counted in harv_count.
  mgt_module::pl_yield = {500.f, 1.f, 1.f, 1.f};
  set_date(10, 1);
  mgt_schedule_step(1);
  EXPECT_TRUE(plant_module::pcom(1).status(1).gro == "n");
  EXPECT_EQ(organic_mineral_mass_module::pl_mass(1).yield_tot(1).mass, 0.f);
  EXPECT_EQ(plant_module::pcom(1).status(1).harv_count, 1);
}

// A paddy set-up takes the irrigation record's efficiency and runoff share for its supply; its
// value sets the pond's upper depth, switches it off at 0, or takes both depths from the record
// when negative.
TEST_F(Schedule, PaddyIrrigationSetsItsDepthsEfficiencyAndRunoffShare) {
  struct Case {
    float value;
    // A negative value leaves the switch as it was, so that case is run from both 1 and 0.
    int on_before;
    float max, min;
    int on;
  } cases[] = {{80.f, 0, 80.f, 30.f, 1}, {0.f, 1, 0.f, 0.f, 0}, {-1.f, 1, 50.f, 30.f, 1}, {-1.f, 0, 50.f, 30.f, 0}};
  for (const auto& c : cases) {
    // Rebuilds the HRU for each case, since days_irr is expected to be 1 every time.
    SetUp();
    auto& ir = db_module::irrop_db;
    ir.allocate(0, 1);
    ir(1).name = "paddy";
    ir(1).amt_mm = 50.f;
    ir(1).dep_mm = 30.f;
    ir(1).irr_eff = 0.9f;
    ir(1).runoff_frac = 0.15f;
    make_schedule({{"irrp", 5, 1, 0.f, "null", "cha", 1, c.value}});
    mgt_module::pond_irr_on(1) = c.on_before;
    set_date(5, 1);
    mgt_schedule_step(1);
    EXPECT_FLOAT_EQ(mgt_module::pond_irr_max(1), c.max) << c.value;
    EXPECT_FLOAT_EQ(mgt_module::pond_irr_min(1), c.min) << c.value;
    EXPECT_EQ(mgt_module::pond_irr_on(1), c.on) << c.value;
    EXPECT_TRUE(mgt_module::pond_irr_src(1) == "cha");
    EXPECT_FLOAT_EQ(hru_module::irrig(1).eff, 0.9f);
    EXPECT_FLOAT_EQ(hru_module::irrig(1).frac_surq, 0.15f);
    EXPECT_EQ(plant_module::pcom(1).days_irr, 1);
  }
}

struct StartCase {
  int day_start;
  int cur_op;
};

class ScheduleStart : public Schedule, public ::testing::WithParamInterface<StartCase> {};

// The pointer starts one before the first operation of the rotation year still ahead.
TEST_P(ScheduleStart, FromTheFirstSimulatedDay) {
  make_schedule({{"fert", 4, 15, 0.f, "urea", "null", 1, 100.f}, {"plnt", 5, 1, 0.f, "corn", "null", 0, 0.f},
                 {"harv", 10, 1, 0.f, "corn", "hay", 1, 0.f}});
  time_module::sim_time.day_start = GetParam().day_start;
  mgt_sched_start(1);
  EXPECT_EQ(mgt_module::cur_op(1), GetParam().cur_op);
}

// The operations fall on days 105, 121 and 274. From day 1 nothing precedes the first, so the
// pointer is 1; from day 110 the second is ahead, giving 1; from day 125 the third, giving 2; from
// day 300 none is left and the pointer stays on the last.
INSTANTIATE_TEST_SUITE_P(Days, ScheduleStart,
                         ::testing::Values(StartCase{1, 1}, StartCase{110, 1}, StartCase{125, 2},
                                           StartCase{300, 3}),
                         [](const auto& i) { return case_names::join("day", i.param.day_start); });

// One management line per operation: HRU, date, name, label, then the state columns.
TEST_F(Schedule, ManagementLinesFollowTheLayout) {
  test_support::TestFolder dir({}, true);
  basin_module::basin_print_codes.mgt_out = "y";
  plat::open_unit(plat::MGT_OUT_UNIT, "mgt_out.txt", plat::output_options());
  make_schedule({{"fert", 4, 15, 0.f, "urea", "null", 1, 100.f}, {"till", 4, 15, 0.f, "plow", "null", 1, 0.f},
                 {"harv", 4, 15, 0.f, "corn", "hay", 1, 0.f}});
  set_date(4, 15);
  mgt_schedule_step(1);
  // Closing the unit gets buffered lines into the file before it is read.
  plat::close_unit(plat::MGT_OUT_UNIT);
  const auto lines = test_support::lines_of(test_support::read_file("mgt_out.txt"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind(" 1 2001 4 15 urea", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("    FERT "), std::string::npos);
  EXPECT_NE(lines[1].find("plow                TILLAGE "), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("    HARVEST "), std::string::npos);
  // FERT: 7 reals after the date and texts, then amount and the five single amounts.
  std::vector<std::string> words;
  std::string w;
  // The added blank ends the last word, which would otherwise never be stored.
  for (char ch : lines[0] + " ") {
    if (ch == ' ') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += ch;
    }
  }
  ASSERT_EQ(words.size(), 4u + 2u + 7u + 6u);
  EXPECT_EQ(std::stof(words[13]), 100.f);
  // The 46 kg/ha of mineral N less its 20 percent of ammonium: 46 x 0.8 = 36.8.
  EXPECT_NEAR(std::stof(words[14]), 36.8f, 1e-4f);
}

}  // namespace
