// Point-source constituent series: the index and data files, the fraction file, and the day's
// loads and withdrawals of a recall object.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_support.h"
#include "constituents/recall_cs.h"
#include "constituents/recall_cs_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/recall_module.h"
#include "input/result_note.h"
#include "objects/objects_module.h"
#include "platform/stop.h"
#include "support/test_folder.h"
#include "water_bodies/vk_channel_module.h"

using namespace recall_cs_module;

namespace {

class CsRecall : public ::testing::Test {
 protected:
  test_support::TestFolder dir{{}, true};
  void SetUp() override {
    reset_all_modules();
    cs_test::declare_cs();
    time_module::sim_time.yr_start = 2001;
  }
  void TearDown() override { reset_all_modules(); }

  // Recall objects 1 and 2 (numbers 1 and 2) both send to object 3, a channel holding `water`
  // m3 and 2 kg of each constituent; each recall's water series is daily for 2001 with `flow`.
  void network(float water, float flow, int receiver_type = objects_module::OBJ_CHANDEG) {
    using namespace objects_module;
    spatial_object.allocate(1, 3);
    cs_on.allocate(1, 3, 1);
    object_constituents.allocate(1, 3);
    for (int i = 1; i <= 2; ++i) {
      auto& o = spatial_object(i);
      o.num = i;
      o.src_tot = 1;
      o.obj_out.allocate(1, 1);
      o.obj_out(1) = 3;
      o.obtyp_noout.allocate(1, 1);
      o.obtyp_noout(1) = 1;
      object_constituents(i).hd_cs.allocate(1, 1);
      object_constituents(i).hd_cs(1).cs.allocate(1, 3, 0.f);
      object_constituents(i).hd_cs(1).salt.allocate(1, 1, 7.f);
    }
    spatial_object(3).itype = receiver_type;
    auto& rec = recall_module::recall;
    rec.allocate(0, 2);
    for (int i = 1; i <= 2; ++i) {
      rec(i).time_code = 1;
      rec(i).start_yr = 2001;
      rec(i).end_yr = 2001;
      rec(i).series.allocate(1, 366, 1, 1);
      for (int d = 1; d <= 366; ++d) rec(i).series(d, 1).flo = flow;
    }
    using namespace vk_channel_module;
    ch_stor.allocate(0, 1);
    ch_stor(1).flo = water;
    ch_water.allocate(0, 1);
    ch_water(1).cs.allocate(1, 3, 2.f);
    ch_cs_d.allocate(0, 1);
    ch_cs_d(1).allocate(1, 3);
  }
  static void day(int yr, int jday, int mon) {
    auto& t = time_module::sim_time;
    t.yr = yr;
    t.jday = jday;
    t.mon = mon;
    t.yr_count = yr - 2001 + 1;
  }
  static float load(int iob, int k) {
    int r = iob;
    recall_cs_load(iob, r);
    return objects_module::object_constituents(iob).hd_cs(1).cs(k);
  }
};

const char* const kIndex = "cs_recall.rec\nid name typ file\n1 mill 1 mill.dat\n2 inlet 2 inlet.dat\n";
const char* const kDaily =
    "point source mill\n2\njday mo day yr ob_typ ob_name seo4 seo3 boron\n"
    "365 12 31 2000 pt mill 9 9 9\n1 1 1 2001 pt mill 1.0 2.0 3.0\n2 1 2 2001 pt mill -1.0 0.5 0.25\n"
    "1 1 1 2002 pt mill 4.0 5.0 6.0\n";
const char* const kMonthly =
    "Incoming water from upstream\n1\nheader\n3 3 1 2001 in up 0.1 0.2 0.3\n4 4 1 2001 in up -0.1 0.2 0.3\n";

}  // namespace

TEST_F(CsRecall, SeriesAreStoredByDayMonthAndYearOfTheRun) {
  dir.put("cs_recall.rec", kIndex);
  dir.put("mill.dat", kDaily);
  dir.put("inlet.dat", kMonthly);
  dir.put("cs_fract_ptsrc", "fractions\n1\n2 0.5\n");
  cs_recall_rec_read();
  ASSERT_EQ(cs_recall_db.ubound(), 2);
  const auto& mill = cs_recall_db(1);
  EXPECT_EQ(mill.source_kind, 1);
  EXPECT_EQ(mill.start_yr, 2001);
  EXPECT_EQ(mill.end_yr, 2002);
  ASSERT_EQ(mill.series.extent(1), 366);
  ASSERT_EQ(mill.series.extent(2), 2);
  EXPECT_FLOAT_EQ(mill.series(1, 1).cs(2), 2.0f);
  EXPECT_FLOAT_EQ(mill.series(2, 1).cs(1), -1.0f);
  EXPECT_FLOAT_EQ(mill.series(1, 2).cs(3), 6.0f);
  EXPECT_FLOAT_EQ(mill.series(365, 1).cs(1), 0.0f);  // the year before the run is passed over
  const auto& inlet = cs_recall_db(2);
  EXPECT_EQ(inlet.source_kind, 2);
  EXPECT_EQ(inlet.series.extent(1), 12);
  EXPECT_FLOAT_EQ(inlet.series(3, 1).cs(3), 0.15f);  // times the fraction 0.5
  EXPECT_FLOAT_EQ(inlet.series(2, 1).cs(3), 0.0f);
  ASSERT_EQ(recall_cs_ps_day.ubound(), 2);
  EXPECT_EQ(recall_cs_ps_day(1).cs.ubound(), 3);
}

// A series that begins a year after the first simulated year (2001) is stored at its own years
// of the run (columns 2 and 3), the year before it holding nothing; the days it covers are named.
TEST_F(CsRecall, SeriesBeginningAfterTheFirstYearAppliesFromItsOwnYear) {
  dir.put("cs_recall.rec", "cs_recall.rec\nid name typ file\n1 mill 1 mill.dat\n");
  dir.put("mill.dat", "point source mill\n2\nheader\n1 1 1 2002 pt mill 4.0 5.0 6.0\n1 1 1 2003 pt mill 7.0 8.0 9.0\n");
  testing::internal::CaptureStdout();
  cs_recall_rec_read();
  const std::string said = testing::internal::GetCapturedStdout();
  const auto& mill = cs_recall_db(1);
  EXPECT_EQ(mill.start_yr, 2002);
  EXPECT_EQ(mill.end_yr, 2003);
  ASSERT_EQ(mill.series.ubound(2), 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(mill.series(1, 1).cs(k), 0.0f) << k;
  EXPECT_FLOAT_EQ(mill.series(1, 2).cs(1), 4.0f);
  EXPECT_FLOAT_EQ(mill.series(1, 3).cs(3), 9.0f);
  EXPECT_NE(said.find("mill.dat: the series of record mill covers day 1 of 2002 to day 1 of 2003, not every day of the run"),
            std::string::npos)
      << said;
}

TEST_F(CsRecall, BadLinesAndNamesOutsideTheProjectStop) {
  struct Case {
    const char* index;
    const char* data;
  };
  const Case cases[] = {
      {"t\nh\n1 mill 5 mill.dat\n", kDaily},                     // type outside 1 to 4
      {"t\nh\n0 mill 1 mill.dat\n", kDaily},                     // id below 1
      {"t\nh\n1 mill 1 mill.dat\n1 again 1 mill.dat\n", kDaily},  // an id given twice
      {"t\nh\n1 mill 1 ../mill.dat\n", kDaily},                  // outside the project folder
      {"t\nh\n1 mill 1 /tmp/mill.dat\n", kDaily},
      {"t\nh\n1 mill 1 missing.dat\n", kDaily},                  // data file not there
      {"t\nh\n1 mill 1 mill.dat\n", "t\n1\nh\n400 1 1 2001 pt m 1 2 3\n"},  // day of year
      {"t\nh\n1 mill 2 mill.dat\n", "t\n1\nh\n1 13 1 2001 pt m 1 2 3\n"},   // month
      {"t\nh\n1 mill 1 mill.dat\n", "t\n1\nh\n1 1 1 2001 pt m 1 2\n"},      // too few values
  };
  for (const Case& c : cases) {
    dir.put("cs_recall.rec", c.index);
    dir.put("mill.dat", c.data);
    EXPECT_EQ(test_support::stop_status([] { cs_recall_rec_read(); }), 1) << c.index << c.data;
    reset_all_modules();
    cs_test::declare_cs();
    time_module::sim_time.yr_start = 2001;
  }
  // A fraction for a record that does not exist stops as well.
  dir.put("cs_recall.rec", kIndex);
  dir.put("mill.dat", kDaily);
  dir.put("inlet.dat", kMonthly);
  dir.put("cs_fract_ptsrc", "fractions\n1\n3 0.5\n");
  EXPECT_EQ(test_support::stop_status([] { cs_recall_rec_read(); }), 1);
}

// Each line is stored at its own date: a period no line gives stays 0 and is noted once for the
// file (with the number of further gaps); a period given twice or out of order, which would
// overwrite a load, stops naming the line.
TEST_F(CsRecall, PeriodsMissingAreNotedAndRepeatedOrOutOfOrderStop) {
  dir.put("cs_recall.rec", "cs_recall.rec\nid name typ file\n1 mill 2 mill.dat\n");
  dir.put("mill.dat", "t\n1\nh\n1 1 1 2001 pt m 1 1 1\n1 3 1 2001 pt m 3 3 3\n1 6 1 2001 pt m 6 6 6\n");
  const int before = dbio::result_changes_noted();
  testing::internal::CaptureStdout();
  cs_recall_rec_read();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(dbio::result_changes_noted(), before + 1);
  const auto& mill = cs_recall_db(1);
  EXPECT_FLOAT_EQ(mill.series(3, 1).cs(1), 3.0f);
  EXPECT_FLOAT_EQ(mill.series(2, 1).cs(1), 0.0f);
  EXPECT_FLOAT_EQ(mill.series(6, 1).cs(1), 6.0f);
  EXPECT_NE(said.find("mill.dat line 5: the series of record mill gives no line for month 2 of 2001 (month 3 of 2001 "
                      "follows month 1 of 2001) and 1 more gap; on the periods no line gives it adds nothing"),
            std::string::npos)
      << said;

  const std::pair<const char*, const char*> stops[] = {
      {"t\n1\nh\n1 1 1 2001 pt m 1 1 1\n1 1 1 2001 pt m 2 2 2\n",
       "mill.dat line 5: month 1 of 2001 is given again; line 4 holds it already"},
      {"t\n1\nh\n1 2 1 2001 pt m 1 1 1\n1 1 1 2001 pt m 2 2 2\n",
       "mill.dat line 5: month 1 of 2001 comes after month 2 of 2001 (line 4)"},
      {"t\n1\nh\n1 1 1 2001 pt m 1 1 1\n1 3 1 2001 pt m 3 3 3\n1 2 1 2001 pt m 2 2 2\n",
       "mill.dat line 5: month 3 of 2001 stands before month 2 of 2001 (line 6): the lines are out of order"},
  };
  for (const auto& [data, message] : stops) {
    reset_all_modules();
    cs_test::declare_cs();
    time_module::sim_time.yr_start = 2001;
    dir.put("mill.dat", data);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { cs_recall_rec_read(); }), 1) << message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(message), std::string::npos) << out;
  }
}

// A day of -500 m3 against 1000 m3 and 2 kg in the channel takes 1 kg; -5000 m3 would take 10 kg
// and is capped at the 2 kg held; at 10 m3 nothing is taken. The outflow carries nothing.
TEST_F(CsRecall, WithdrawalTakesTheChannelConcentrationCappedAtItsMass) {
  struct Case {
    float water, flow, kept;
  };
  const Case cases[] = {{1000.f, -500.f, 1.f}, {1000.f, -5000.f, 0.f}, {10.f, -500.f, 2.f}};
  for (const Case& c : cases) {
    reset_all_modules();
    cs_test::declare_cs();
    time_module::sim_time.yr_start = 2001;
    dir.put("cs_recall.rec", "t\nh\n1 mill 1 mill.dat\n");
    dir.put("mill.dat", kDaily);
    cs_recall_rec_read();
    network(c.water, c.flow);
    day(2001, 1, 1);
    EXPECT_FLOAT_EQ(load(1, 1), 0.f);
    EXPECT_NEAR(vk_channel_module::ch_water(1).cs(1), c.kept, 1e-6f) << c.flow;
    EXPECT_NEAR(vk_channel_module::ch_cs_d(1)(1)(vk_channel_module::SF_DIV), c.kept - 2.f, 1e-6f);
    // The day's series value is still reported.
    EXPECT_FLOAT_EQ(recall_cs_ps_day(1).cs(1), 1.0f);
  }
}

TEST_F(CsRecall, WithdrawalsOfOneDayAddUpAndANewDayStartsAgain) {
  dir.put("cs_recall.rec", "t\nh\n1 mill 1 mill.dat\n2 works 1 mill.dat\n");
  dir.put("mill.dat", kDaily);
  cs_recall_rec_read();
  network(1000.f, -250.f);
  day(2001, 1, 1);
  load(1, 1);  // 0.5 kg of 2
  load(2, 1);  // 0.375 kg of 1.5
  const float div = vk_channel_module::ch_cs_d(1)(1)(vk_channel_module::SF_DIV);
  EXPECT_NEAR(div, -0.875f, 1e-6f);
  EXPECT_NEAR(vk_channel_module::ch_water(1).cs(1) - div, 2.f, 1e-6f);
  day(2001, 2, 1);
  load(1, 1);
  EXPECT_NEAR(vk_channel_module::ch_cs_d(1)(1)(vk_channel_module::SF_DIV), -0.25f * 1.125f, 1e-6f);
}

TEST_F(CsRecall, DayLoadsOutsideTheSeriesAndNegativeLoadsGiveNothing) {
  dir.put("cs_recall.rec", "t\nh\n1 mill 1 mill.dat\n2 inlet 2 inlet.dat\n");
  dir.put("mill.dat", kDaily);
  dir.put("inlet.dat", kMonthly);
  cs_recall_rec_read();
  network(1000.f, 100.f);
  day(2001, 1, 1);
  EXPECT_FLOAT_EQ(load(1, 3), 3.0f);
  day(2001, 2, 1);
  EXPECT_FLOAT_EQ(load(1, 1), 0.0f);   // a negative daily load does not enter the outflow
  EXPECT_FLOAT_EQ(load(1, 2), 0.5f);
  day(2001, 80, 3);
  EXPECT_FLOAT_EQ(load(2, 1), 0.1f);   // monthly value on every day of its month
  EXPECT_FLOAT_EQ(recall_cs_in_day(2).cs(1), 0.1f);
  EXPECT_FLOAT_EQ(recall_cs_ps_day(2).cs(1), 0.0f);
  day(2001, 100, 4);
  EXPECT_FLOAT_EQ(load(2, 1), 0.0f);   // negative monthly load
  // After the water record's years: only the constituent loads are zero, salt stays.
  day(2002, 1, 1);
  EXPECT_FLOAT_EQ(load(1, 3), 0.0f);
  EXPECT_FLOAT_EQ(objects_module::object_constituents(1).hd_cs(1).salt(1), 7.f);
  EXPECT_FLOAT_EQ(recall_cs_ps_day(1).cs(3), 0.0f);
}

TEST_F(CsRecall, AverageAnnualRecordsAndNonChannelReceiversGiveAndTakeNothing) {
  dir.put("cs_recall.rec", "t\nh\n1 mill 1 mill.dat\n2 steady 4 none\n");
  dir.put("mill.dat", kDaily);
  cs_recall_rec_read();
  EXPECT_FALSE(cs_recall_db(2).series.allocated());
  network(1000.f, -500.f, objects_module::OBJ_NONE);
  day(2001, 1, 1);
  EXPECT_FLOAT_EQ(load(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(load(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_water(1).cs(1), 2.0f);  // a reservoir or outlet gives nothing
}

TEST(RecallSaltSeries, SaltSeriesFillTheSaltListOfTheirRecords) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 2;
  cat.total = 2;
  time_module::sim_time.yr_start = 2001;
  dir.put("salt_recall.rec", "salt_recall.rec\nid name typ file\n2 plant 3 plant.dat\n");
  dir.put("plant.dat", "yearly salt\n2\nheader\n1 1 1 2001 pt plant 5.0 6.0\n1 1 1 2002 pt plant 7.0 8.0\n");
  recall_salt_read();
  const auto& db = recall_cs_module::salt_recall_db;
  ASSERT_EQ(db.ubound(), 2);
  EXPECT_FALSE(db(1).series.allocated());
  EXPECT_FLOAT_EQ(db(2).series(1, 2).salt(2), 8.0f);
  EXPECT_FALSE(db(2).series(1, 1).cs.allocated());
  EXPECT_EQ(recall_cs_module::recall_salt_ps_day(2).salt.ubound(), 2);
  reset_all_modules();
}
