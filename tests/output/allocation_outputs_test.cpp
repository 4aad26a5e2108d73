// The water-allocation tables: column and units lines over the items of the data lines, one line per demand with its place
// in the object and every source of the demand, day lines whatever the print window, and
// plain period sums (the run's last day closes its month; the whole run per printed year).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/module_reset.h"
#include "management/water_allocation_module.h"
#include "output/landscape_writers_support.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace wa = water_allocation_module;
using test_support::lines_of;

std::string right(const std::string& s, std::size_t w) { return std::string(w - s.size(), ' ') + s; }

// One object: demand 1 of an HRU with an aquifer and an unlimited source, returning water to
// channel 2; demand 2 of a municipal user without sources.
class WaterAllocation : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    folder_.enter();
    plat::open_unit(plat::FILES_OUT_UNIT, "files_out.out", plat::output_options());
    object_counts_module::project_name = "proj";
    wa::wallo_count = 1;
    wa::wallo.allocate(0, 1);
    auto& w = wa::wallo(1);
    w.dmd_count = 2;
    w.dmd.allocate(1, 2);
    set_demand(w.dmd(1), "hru", 3, "cha", 2, {{"aqu", 1}, {"unl", 0}});
    set_demand(w.dmd(2), "muni", 0, "null", 0, {});
    for (auto* out : {&wa::wallo_day, &wa::wallo_mon, &wa::wallo_yr, &wa::wallo_aa}) {
      out->allocate(1, 1);
      (*out)(1).dmd.allocate(1, 2);
      for (int j = 1; j <= 2; ++j) (*out)(1).dmd(j).src.allocate(1, w.dmd(j).src_count);
    }
    basin_module::basin_print_codes.water_allo = {"y", "y", "y", "y"};
    basin_module::basin_print_codes.csv = "y";
  }
  static void set_demand(wa::WALLO_DEMAND& d, const char* typ, int ob, const char* rcv, int rcv_num,
                         const std::vector<std::pair<const char*, int>>& sources) {
    d.typ = typ;
    d.ob_num = ob;
    d.rcv_typ = rcv;
    d.rcv_num = rcv_num;
    d.src_count = static_cast<int>(sources.size());
    d.src_ob.allocate(1, d.src_count);
    for (int k = 1; k <= d.src_count; ++k) {
      d.src_ob(k).typ = sources[static_cast<std::size_t>(k - 1)].first;
      d.src_ob(k).num = sources[static_cast<std::size_t>(k - 1)].second;
    }
  }
  std::vector<std::string> lines(const std::string& name) const { return lines_of(folder_.get(name)); }
  test_support::TestFolder folder_{"", false};
};

// The column line names the items of the data lines over their fields, with one group of five
// per source of the demand with the most (demand 1: two sources); the units line puts "m^3"
// under the three amounts of each source. Every data line thus has as many items as the heading
// has names, or five fewer per source it lacks.
TEST_F(WaterAllocation, ColumnAndUnitsLinesNameTheItemsOfTheDataLines) {
  open_water_allo_outputs();
  const std::string col_txt =
      "  jday   mon   day    yr    unit     dmd_typ         dmd_num    src_count     rcv_typ         rcv_num"
      "       src1_typ       src1_num    src1_demand  src1_withdraw     src1_unmet"
      "       src2_typ       src2_num    src2_demand  src2_withdraw     src2_unmet";
  const std::string col_csv =
      " jday,   mon,   day,    yr,    unit,     dmd_typ   ,      dmd_num,    src_count,     rcv_typ   ,      rcv_num,"
      "       src1_typ  ,     src1_num,    src1_demand,  src1_withdraw,     src1_unmet,"
      "       src2_typ  ,     src2_num,    src2_demand,  src2_withdraw,     src2_unmet";
  // The data line: 4i6, i8, 5x a10, 5x i8, 5x i8, 5x a10, 5x i8, then 7x a10, 5x i8, 3f15.1 a source.
  ASSERT_EQ(col_txt.size(), 101u + 2u * 75u);
  const std::string m3 = std::string(12, ' ') + "m^3";
  const std::string unit_src = std::string(30, ' ') + m3 + m3 + m3;
  const std::string unit_txt = " " + std::string(100, ' ') + unit_src + unit_src;
  const auto txt = lines("water_allo_day.txt");
  ASSERT_EQ(txt.size(), 3u);
  EXPECT_EQ(txt[1], col_txt);
  EXPECT_EQ(txt[2], unit_txt);
  const auto csv = lines("water_allo_day.csv");
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[1], col_csv);
  EXPECT_EQ(std::count(csv[2].begin(), csv[2].end(), ','), 19);
  const auto listed = lines("files_out.out");
  ASSERT_EQ(listed.size(), 8u);
  EXPECT_EQ(listed[0], " WATER_ALLOCATION          water_allo_day.txt");
  EXPECT_EQ(listed[7], " WATER_ALLOCATION          water_allo_aa.csv");
}

TEST_F(WaterAllocation, NoObjectsNoFiles) {
  wa::wallo_count = 0;
  open_water_allo_outputs();
  EXPECT_FALSE(folder_.exists("water_allo_day.txt"));
  EXPECT_TRUE(lines("files_out.out").empty());
}

TEST_F(WaterAllocation, PeriodLinesAreSumsOfTheDays) {
  open_water_allo_outputs();
  // 2001 and 2002 to 9 February; the print window stays closed, day lines are written all the same.
  lsw_test::Calendar c;
  c.yr_start = 2001;
  c.years = 2;
  c.day_end = 40;
  c.day = [] {
    basin_module::basin_print_codes.window_on = "n";
    auto& out = wa::wallo_day(1).dmd(1);
    out.src(1) = {10.0f, 8.0f, 2.0f};
    out.src(2) = {5.0f, 5.0f, 0.0f};
  };
  c.writers = [] {
    int i = 1;
    write_water_allo_outputs(i);
  };
  lsw_test::run_calendar(c);

  const auto day = lines("water_allo_day.txt");
  ASSERT_EQ(day.size(), 3u + 2u * 405u);
  // The unit column is the demand's place (1); the object's number is not written.
  const std::string lead = "     1     1     1  2001       1     hru       " + right("3", 13) +
                           right("2", 13) + "     cha       " + right("2", 13);
  EXPECT_EQ(day[3], lead + "       aqu       " + right("1", 13) + right("10.0", 15) + right("8.0", 15) +
                        right("2.0", 15) + "       unl       " + right("0", 13) + right("5.0", 15) +
                        right("5.0", 15) + right("0.0", 15));
  EXPECT_EQ(day[3].size(), 101u + 2u * 75u);
  // A demand without sources ends after the receiving object's number.
  EXPECT_EQ(day[4], "     1     1     1  2001       2     muni      " + right("0", 13) +
                        right("0", 13) + "     null      " + right("0", 13));

  const auto mon = lines("water_allo_mon.txt");
  ASSERT_EQ(mon.size(), 3u + 2u * 14u);  // 12 months, January and the closing part of February
  EXPECT_EQ(mon[3].substr(0, 24), "    31     1    31  2001");
  EXPECT_EQ(mon[3].substr(131, 45), right("310.0", 15) + right("248.0", 15) + right("62.0", 15));
  EXPECT_EQ(mon[29].substr(0, 24), "    40     2     9  2002");
  EXPECT_EQ(mon[29].substr(131, 15), right("90.0", 15));
  const auto yr = lines("water_allo_yr.txt");
  ASSERT_EQ(yr.size(), 3u + 4u);
  EXPECT_EQ(yr[3].substr(131, 15), right("3650.0", 15));
  EXPECT_EQ(yr[5].substr(131, 15), right("400.0", 15));
  // 4050 m^3 over 405 / 365 printed years.
  const auto aa = lines("water_allo_aa.txt");
  ASSERT_EQ(aa.size(), 3u + 2u);
  EXPECT_EQ(aa[3].substr(131, 45), right("3650.0", 15) + right("2920.0", 15) + right("730.0", 15));
  // The csv twin of a line: g0.3 items, texts with their blanks.
  const auto csv = lines("water_allo_mon.csv");
  EXPECT_EQ(csv[3], "31,1,31,2001,1,hru       ,3,2,cha       ,2,aqu       ,1,310.,248.,62.0,unl       ,0,155.,155.,0.00");
  // The writer used up the day's amounts.
  EXPECT_FLOAT_EQ(wa::wallo_day(1).dmd(1).src(1).demand, 0.0f);
}

TEST_F(WaterAllocation, AnyNumberOfSourcesStaysOnOneLine) {
  std::vector<std::pair<const char*, int>> many(20, {"res", 1});
  auto& w = wa::wallo(1);
  set_demand(w.dmd(1), "hru", 3, "null", 0, many);
  for (auto* out : {&wa::wallo_day, &wa::wallo_mon, &wa::wallo_yr, &wa::wallo_aa})
    (*out)(1).dmd(1).src.allocate(1, 20);
  open_water_allo_outputs();
  lsw_test::Calendar c;
  c.day_end = 1;
  c.writers = [] {
    int i = 1;
    write_water_allo_outputs(i);
  };
  lsw_test::run_calendar(c);
  const auto day = lines("water_allo_day.txt");
  ASSERT_EQ(day.size(), 3u + 2u);
  // The column line names the twenty sources over the fields of the data line.
  EXPECT_EQ(day[1].size(), 101u + 20u * 75u);
  EXPECT_EQ(day[3].size(), 101u + 20u * 75u);
}

}  // namespace
