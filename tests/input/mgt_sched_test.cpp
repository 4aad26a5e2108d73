#include <gtest/gtest.h>

#include <filesystem>

#include "input/chem_db.h"
#include "input/chem_db_read.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/mgt_sched_read.h"
#include "input/ops_db.h"
#include "input/ops_read.h"
#include "input/plant_db.h"
#include "support/stop_capture.h"
#include "platform/stop.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class Schedules : public input_test::ProjectDir {
 protected:
  void SetUp() override {
    ProjectDir::SetUp();
    schedule_databases();
  }
};

TEST_F(Schedules, OperationsDatesYearsAndLinks) {
  copy_fixture("management.sch");
  read_management_sch();
  ASSERT_EQ(database_counts.sched_count, 2);
  const auto& s = db::sched(1);
  EXPECT_EQ(s.name, "corn_rot");
  ASSERT_EQ(s.op_count, 7);
  ASSERT_EQ(s.auto_count, 3);
  EXPECT_EQ(s.auto_names(1), "pl_hv_summer2");
  EXPECT_EQ(s.auto_names(2), "fert_rot");
  EXPECT_EQ(s.auto_names(3), "pl_hv_summer1_late");  // begins the same way: no crops
  ASSERT_EQ(s.auto_crops.ubound(), 2);
  EXPECT_EQ(s.auto_crops(1), "corn");
  EXPECT_EQ(s.auto_crops(2), "soyb");
  for (int a = 1; a <= 3; ++a) EXPECT_EQ(s.auto_tables(a), 0);

  struct Expect {
    const char* code;
    int month, day, doy, year, option, method;
    float value;
  };
  const Expect want[] = {
      {"plnt", 5, 1, 121, 1, 1, 0, 0.f},     // first "corn" record
      {"fert", 5, 3, 123, 1, 1, 1, 150.f},   // elem_n, broadcast
      {"harv", 10, 15, 288, 1, 1, 0, 0.f},   // harvest operation by the second name
      {"skip", 0, 0, 0, 1, 0, 0, 0.f},       // day of year 0 for month 0
      {"plnt", 3, 5, 64, 2, 3, 0, 0.f},      // "soyb"
      {"till", 2, 28, 59, 2, 1, 0, 0.f},
      {"graz", 2, 29, 60, 2, 1, 0, 30.f},    // 29 February is day 60, like 1 March
  };
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    const auto& op = s.ops(k);
    const auto& w = want[k - 1];
    EXPECT_EQ(op.op_code, w.code);
    EXPECT_EQ(op.month, w.month);
    EXPECT_EQ(op.day, w.day);
    EXPECT_EQ(op.day_of_year, w.doy);
    EXPECT_EQ(op.sched_year, w.year);
    EXPECT_EQ(op.option_index, w.option);
    EXPECT_EQ(op.method_index, w.method);
    EXPECT_FLOAT_EQ(op.value, w.value);
    EXPECT_EQ(op.plant_slot, 0);
  }
  EXPECT_FLOAT_EQ(s.ops(3).heat_unit_frac, 1.2f);
  EXPECT_EQ(s.ops(3).option_name, "corn");
  EXPECT_EQ(s.ops(3).method_name, "grain_harv");

  const auto& e = db::sched(2);
  EXPECT_EQ(e.name, "empty_sched");
  EXPECT_EQ(e.op_count, 0);
  EXPECT_TRUE(e.ops.empty());
  EXPECT_FALSE(e.auto_names.allocated());

  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// A planting whose plant "plants.plt" does not hold would sow nothing: the plant's line goes to
// "diagnostics.out" and the reading stops at the operation's line, naming the plant and the
// database, also when "plants.plt" is missing or holds no plants.
TEST_F(Schedules, PlantingNamingAPlantTheDatabaseLacksStops) {
  const struct {
    int plants;
    bool file_there;
    const char* state;
  } cases[] = {{3, true, "does not hold it"}, {0, false, "is missing"}, {0, true, "holds no records"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    schedule_databases();
    database_counts.plant_db_count = c.plants;
    std::filesystem::remove("plants.plt");
    if (c.file_there) put("plants.plt", "");
    put("management.sch", "title\nheader\ns1 2 0\ntill 5 1 0 fldcult null 0\nplnt 5 2 0 wheat null 0\n");
    const auto out = test_support::run_capturing_stop(read_management_sch);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find("management.sch line 5: operation 2 (plnt) of schedule s1 names plant \"wheat\", but "
                               "the plant database \"plants.plt\" " +
                               std::string(c.state)),
              std::string::npos)
        << out.console;
    EXPECT_NE(diagnostics().find(" not found in plants.plt database"), std::string::npos) << diagnostics();
  }
}

// Operations that are linked only when they run, or that name no record ("null"), keep index 0
// and are not reported.
TEST_F(Schedules, OperationsLinkedWhenTheyRunKeepIndexZeroQuietly) {
  copy_fixture("puddle.ops");
  read_puddle_ops();  // even with the puddling record read first
  ASSERT_EQ(database_counts.puddle_ops_count, 1);
  put("management.sch",
      "title\nheader\n"
      "s1 2 0\n"
      "pudl 6 1 0 " + db::pudl_db(1).name.str() + " " + db::pudl_db(1).name.str() + " 0\n"
      "kill 9 3 0 corn null 0\n");
  read_management_sch();
  ASSERT_EQ(database_counts.sched_count, 1);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(db::sched(1).ops(k).option_index, 0) << k;
    EXPECT_EQ(db::sched(1).ops(k).method_index, 0) << k;
  }
  EXPECT_EQ(db::sched(1).ops(1).option_name, db::pudl_db(1).name);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// An operation that names a record its database lacks would apply the default record, or
// nothing, on its date: the run stops naming the schedule's line, the name and the database.
TEST_F(Schedules, OperationNamingARecordItsDatabaseLacksStops) {
  struct Case {
    const char* op;
    const char* message;
  };
  const Case cases[] = {
      {"harv 9 1 0 corn no_such_harv 0",
       "management.sch line 5: operation 2 (harv) of schedule s1 names harvest operation \"no_such_harv\", but the "
       "harvest operation database \"harv.ops\" does not hold it"},
      {"till 9 2 0 fldcult_deep null 0",
       "operation 2 (till) of schedule s1 names tillage \"fldcult_deep\", but the tillage database \"tillage.til\" "
       "does not hold it"},
      {"fert 5 3 0 no_such_n broadcast 150", "names fertilizer \"no_such_n\", but the fertilizer database"},
      {"fert 5 3 0 elem_n no_such_app 150",
       "names chemical application \"no_such_app\", but the chemical application database \"chem_app.ops\""},
      {"irrm 7 1 0 no_such_irr null 25", "names irrigation operation \"no_such_irr\", but the irrigation operation"},
      {"graz 6 1 0 no_such_graze null 30", "names grazing operation \"no_such_graze\""},
      // No pesticide database is read: "pesticide.pes" is missing.
      {"pest 6 1 0 atrazine broadcast 1", "names pesticide \"atrazine\", but the pesticide database \"pesticide.pes\" "
                                         "is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    put("management.sch", std::string("title\nheader\ns1 2 0\nskip 0 0 0 null null 0\n") + c.op + "\n");
    input_test::reader_returns_or_stops_with([] { read_management_sch(); }, c.message);
  }
}

TEST_F(Schedules, MissingOrHeadlessFileLeavesScheduleZero) {
  read_management_sch();
  EXPECT_EQ(database_counts.sched_count, 0);
  ASSERT_EQ(db::sched.ubound(), 0);
  put("management.sch", "title only\n");
  read_management_sch();
  EXPECT_EQ(database_counts.sched_count, 0);
  EXPECT_EQ(db::sched.ubound(), 0);
}

// Blank lines among the automatic-table and operation lines are passed over in both passes:
// every schedule is counted and read from its own lines.
TEST_F(Schedules, BlankLinesAmongOperationsArePassedOver) {
  put("management.sch",
      "title\nheader\n"
      "s1 2 1\n"
      "\n"
      "fert_rot\n"
      "plnt 5 1 0 corn null 0\n"
      "\n"
      "till 5 2 0 fldcult null 0\n"
      "s2 1 0\n"
      "   \n"
      "harv 10 15 0 corn grain_harv 0\n");
  read_management_sch();
  ASSERT_EQ(database_counts.sched_count, 2);
  const auto& s1 = db::sched(1);
  ASSERT_EQ(s1.op_count, 2);
  EXPECT_EQ(s1.auto_names(1), "fert_rot");
  EXPECT_EQ(s1.ops(2).op_code, "till");
  EXPECT_EQ(s1.ops(2).option_index, 1);
  const auto& s2 = db::sched(2);
  EXPECT_EQ(s2.name, "s2");
  ASSERT_EQ(s2.op_count, 1);
  EXPECT_EQ(s2.ops(1).day_of_year, 288);
  EXPECT_EQ(s2.ops(1).option_index, 1);
}

TEST_F(Schedules, MalformedSchedulesStopWithFileAndLine) {
  const std::string head = "title\nheader\n";
  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"fewer operation lines than declared", "s1 3 0\nplnt 5 1 0 corn null 0\ntill 5 2 0 fldcult null 0\n"},
      {"operation value that does not convert", "s1 1 0\nplnt May 1 0 corn null 0\n"},
      {"month above 12", "s1 1 0\nplnt 13 1 0 corn null 0\n"},
      {"negative month", "s1 1 0\nplnt -1 1 0 corn null 0\n"},
      {"day outside the month", "s1 1 0\nplnt 4 31 0 corn null 0\n"},
      {"schedule line that does not convert", "s1 x 0\n"},
      // The continued half of an operation line is taken for the next schedule line.
      {"operation split over two lines", "s1 1 0\nplnt 5 1 0\ncorn null 0\ns2 0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("management.sch", head + c.body);
    EXPECT_THROW(read_management_sch(), plat::StopRun);
  }
}

}  // namespace
