// The routing-unit, recall and basin point-source tables: the free-format line, the plain period
// sums (a month is the sum of its days, the whole run the yearly sums per printed year, the
// run's last day closes its month) and the point-source sums per hectare of watershed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "input/recall_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "output/landscape_writers_support.h"
#include "output/routing/psc_output_module.h"
#include "output/routing/routing_output_writers.h"
#include "output/routing/ru_recall_lines.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "support/test_folder.h"

namespace {

using hydrograph_module::HYDROGRAPH;
using test_support::lines_of;

TEST(FreeFormatLine, NumberForms) {
  struct Case {
    float v;
    const char* text;
  };
  const Case cases[] = {{1.0f, "   1.000000    "},      {0.0f, "  0.0000000E+00"},      {0.1f, "  0.1000000    "},
                        {0.09999f, "  9.9990003E-02"},  {123.456f, "   123.4560    "},  {9999999.0f, "   9999999.    "},
                        {9999999.6f, "  1.0000000E+07"}, {-2.5f, "  -2.500000    "},    {1.0e-5f, "  9.9999997E-06"},
                        {12345678.0f, "  1.2345678E+07"}, {-4.0e8f, " -4.0000000E+08"}};
  for (const auto& c : cases) EXPECT_EQ(routing_lines::free_real(c.v), c.text) << c.v;
  EXPECT_EQ(routing_lines::free_int(42), "          42");
  EXPECT_EQ(routing_lines::free_int(-7), "          -7");
}

TEST(FreeFormatLine, BlanksBetweenItemsAndRecords) {
  routing_lines::FreeLine l(1500);
  l << 5 << std::string_view("name  ") << std::string_view("typ") << 1.0f << 2;
  EXPECT_EQ(l.records(), std::vector<std::string>{"            5 name  typ   1.000000               2"});

  // A line longer than the record length goes on in a new record that starts with a blank.
  routing_lines::FreeLine w(40);
  w << 1 << 2 << 3 << 4.0f << std::string_view("ab");
  EXPECT_EQ(w.records(), (std::vector<std::string>{"            1           2           3",
                                                   "    4.000000     ab"}));
}

// Recall objects and routing units with their names, their day records filled by `day`, the
// tables of both families and of the basin point sources open.
class RecallTables : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    folder_.enter();
    test_support::ObjectCounts c;
    c.ru = 1;
    c.recall = 2;
    test_support::set_object_tables(c);
    const auto& oc = object_counts_module::object_counts;
    name(oc.first_ru, "ru_one", "ru");
    name(oc.first_recall, "ps_one", "recall");
    name(oc.first_recall + 1, "ps_two", "recall");
    for (auto* a : {&ru_module::ru_d, &ru_module::ru_m, &ru_module::ru_y, &ru_module::ru_a}) a->allocate(1, 1);
    using namespace recall_module;
    for (auto* a : {&recall_sum_day, &recall_sum_mon, &recall_sum_yr, &recall_sum_aa}) a->allocate(1, 2);
    object_counts_module::project_name = "proj";
    object_counts_module::tot_area = 50.0f;
    auto& pc = basin_module::basin_print_codes;
    pc.csv = "y";
    for (auto* row : {&pc.recall, &pc.ru, &pc.basin_psc}) *row = {"y", "y", "y", "y"};
    open_family(plat::RECALL_BASE, "recall");
    open_family(plat::RU_BASE, "ru");
    open_family(plat::BASIN_PSC_BASE, "basin_psc");
  }
  static void name(int ob, const char* n, const char* t) {
    objects_module::spatial_object(ob).name = n;
    objects_module::spatial_object(ob).type = t;
  }
  void open_family(int base, const std::string& stem) {
    const char* per[4] = {"day", "mon", "yr", "aa"};
    for (int p = 0; p < 4; ++p) {
      plat::open_unit(base + p, stem + "_" + per[p] + ".txt", plat::output_options());
      plat::open_unit(base + 4 + p, stem + "_" + per[p] + ".csv", plat::output_options());
    }
  }
  std::vector<std::string> lines(const std::string& name) const { return lines_of(folder_.get(name)); }
  // Runs the calendar with every writer of the family each day.
  void run(lsw_test::Calendar c) {
    c.writers = [] {
      for (int i = 1; i <= 1; ++i) write_ru_outputs(i);
      for (int i = 1; i <= 2; ++i) write_recall_outputs(i);
      write_basin_psc_outputs();
    };
    lsw_test::run_calendar(c);
  }
  test_support::TestFolder folder_{"", false};
};

HYDROGRAPH flow(float flo, float no3, float temp) {
  HYDROGRAPH h;
  h.flo = flo;
  h.no3 = no3;
  h.temp = temp;
  return h;
}

TEST_F(RecallTables, MonthIsTheSumOfItsDaysAndTheRunsLastDayClosesItsMonth) {
  // 2001 from 1 January to 14 February: 45 days; recall 1 gives 10 m^3 and 1 kg a day.
  lsw_test::Calendar c;
  c.yr_start = 2001;
  c.day_end = 45;
  c.day = [] {
    recall_module::recall_sum_day(1) = flow(10.0f, 1.0f, 12.0f);
    recall_module::recall_sum_day(2) = flow(0.0f, 0.0f, 0.0f);
  };
  run(c);

  const auto day = lines("recall_day.txt");
  ASSERT_EQ(day.size(), 90u);  // two objects, 45 days
  EXPECT_EQ(day[0],
            "            1           1           1        2001 ps_one          recall     10.00000      0.0000000E+00"
            "  0.0000000E+00  0.0000000E+00   1.000000      0.0000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00"
            "  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00"
            "  0.0000000E+00   12.00000    ");
  const auto mon = lines("recall_mon.txt");
  ASSERT_EQ(mon.size(), 4u);  // January and the closing part of February, two objects each
  EXPECT_EQ(mon[0].substr(0, 89), "           31           1          31        2001 ps_one          recall     310.0000    ");
  EXPECT_EQ(mon[2].substr(0, 89), "           45           2          14        2001 ps_one          recall     140.0000    ");
  const auto yr = lines("recall_yr.txt");
  ASSERT_EQ(yr.size(), 2u);
  EXPECT_EQ(yr[0].substr(74, 15), "   450.0000    ");
  // The whole run divided by the printed years (45 / 365); the temperature is not divided.
  const auto aa = lines("recall_aa.txt");
  ASSERT_EQ(aa.size(), 2u);
  EXPECT_NEAR(std::stod(aa[0].substr(74, 15)), 450.0 / (45.0 / 365.0), 0.01);
  EXPECT_EQ(aa[0].substr(aa[0].size() - 15), "   12.00000    ");
  // The csv twin carries the same items.
  const auto csv = lines("recall_mon.csv");
  ASSERT_EQ(csv.size(), 4u);
  EXPECT_EQ(csv[0].substr(0, 60), "31,1,31,2001,ps_one          ,recall  ,310.,0.00,0.00,0.00,3");
}

TEST_F(RecallTables, RoutingUnitLinesCarryTheirNameAndType) {
  lsw_test::Calendar c;
  c.day_end = 31;
  c.day = [] { ru_module::ru_d(1) = flow(2.0f, 0.5f, 0.0f); };
  run(c);
  const auto mon = lines("ru_mon.txt");
  ASSERT_EQ(mon.size(), 1u);
  EXPECT_EQ(mon[0].substr(0, 104), "           31           1          31        2001 ru_one          ru         62.00000    "
                                   "  0.0000000E+00");
  EXPECT_EQ(lines("ru_day.txt").size(), 31u);
}

TEST_F(RecallTables, WithoutTheAverageAnnualSwitchTheWholeRunIsNotDivided) {
  basin_module::basin_print_codes.recall.a = "n";
  lsw_test::Calendar c;
  c.day_end = 10;
  c.day = [] { recall_module::recall_sum_day(1) = flow(3.0f, 0.0f, 0.0f); };
  run(c);
  EXPECT_TRUE(lines("recall_aa.txt").empty());
  EXPECT_FLOAT_EQ(recall_module::recall_sum_aa(1).flo, 30.0f);
}

TEST_F(RecallTables, DayLinesFollowTheWindowAndIntervalOtherLinesDoNot) {
  lsw_test::Calendar c;
  c.day_end = 31;
  c.day = [] {
    auto& pc = basin_module::basin_print_codes;
    pc.window_on = "n";
    recall_module::recall_sum_day(1) = flow(1.0f, 0.0f, 0.0f);
  };
  run(c);
  EXPECT_TRUE(lines("recall_day.txt").empty());
  EXPECT_EQ(lines("recall_mon.txt").size(), 2u);
}

TEST_F(RecallTables, BasinPointSourcesArePerHectareOfWatershed) {
  // Two recall objects delivering 100 m^3 each on a day in a watershed of 50 ha: 4 m^3/ha; the
  // temperature is the flow-weighted mean, not divided by the area.
  lsw_test::Calendar c;
  c.day_end = 1;
  c.day = [] {
    recall_module::recall_sum_day(1) = flow(100.0f, 5.0f, 10.0f);
    recall_module::recall_sum_day(2) = flow(100.0f, 15.0f, 20.0f);
  };
  run(c);
  const auto day = lines("basin_psc_day.txt");
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].substr(0, 90), "            1           1           1        2001 proj                        4.000000    ");
  EXPECT_EQ(day[0].substr(75 + 4 * 15, 15), "  0.4000000    ");  // no3: 20 kg over 50 ha
  EXPECT_EQ(day[0].substr(day[0].size() - 15), "   15.00000    ");
  EXPECT_FLOAT_EQ(psc_output_module::basin_psc_d.flo, 4.0f);
}

TEST_F(RecallTables, AWatershedWithoutAreaGivesNoInfiniteValues) {
  object_counts_module::tot_area = 0.0f;
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  lsw_test::Calendar c;
  c.day_end = 3;
  c.day = [] { recall_module::recall_sum_day(1) = flow(100.0f, 5.0f, 10.0f); };
  run(c);
  for (const auto& l : lines("basin_psc_day.txt")) {
    EXPECT_EQ(l.find("Infinity"), std::string::npos) << l;
    EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
    EXPECT_EQ(l.substr(75, 15), "  0.0000000E+00") << l;
  }
  const auto diag = lines("diagnostics.out");
  ASSERT_EQ(diag.size(), 1u);  // said once
  EXPECT_NE(diag[0].find("total watershed area"), std::string::npos);
}

}  // namespace
