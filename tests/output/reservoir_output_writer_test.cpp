// The reservoir writer and the basin reservoir sums: a day line character for character in
// text and comma form, period lines over whole calendars (sums of their days, areas the mean of
// the days summed, the run's last day closing its month), and the basin totals of two
// reservoirs with their identity columns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape_writers_support.h"
#include "output/routing/routing_output_writers.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "support/test_folder.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_setup.h"

namespace {

namespace rm = reservoir_module;
using lsw_test::values_at;

// Everything this sets up lives in module globals, so only one instance may exist at a time: a
// second constructor would wipe the tables of the first, and either destructor would wipe both.
class Reservoirs {
 public:
  explicit Reservoirs(int n) : folder_({}, true) {
    // The reset comes first because it would otherwise undo the counts, names and print codes set
    // below.
    reset_all_modules();
    test_support::ObjectCounts c;
    c.res = n;
    test_support::set_object_tables(c);
    const auto& oc = object_counts_module::object_counts;
    for (int j = 1; j <= n; ++j) {
      // Reservoirs fill consecutive object slots from first_res, so reservoir j sits at first_res
      // + j - 1. Its gis_id of 500 + j is the 501 that the day line of res1 is expected to show.
      auto& o = objects_module::spatial_object(oc.first_res + j - 1);
      o.name = "res" + std::to_string(j);
      o.gis_id = 500 + j;
    }
    // This takes no argument, so the reservoir count has to stand in the object tables before the
    // call.
    res_allocate_init();
    auto& pc = basin_module::basin_print_codes;
    pc.window_on = "y";
    pc.interval = 1;
    pc.interval_counter = 1;
  }
  ~Reservoirs() { reset_all_modules(); }
  // Text tables take units base to base + 3 in the order day, month, year, average annual, and the
  // comma tables take the next four: base + 1 is the monthly text file and base + 5 its csv twin.
  // All eight are opened whatever the print switches say, so a table that received no line can
  // still be read and found empty.
  void open_family(int base, const std::string& stem) const {
    const char* per[4] = {"_day", "_mon", "_yr", "_aa"};
    for (int p = 0; p < 4; ++p) {
      plat::open_unit(base + p, folder_.file(stem + per[p] + ".txt"), plat::output_options());
      plat::open_unit(base + 4 + p, folder_.file(stem + per[p] + ".csv"), plat::output_options());
    }
  }
  // Closing puts buffered output on disk before the file is read. It closes every unit, not just
  // the one asked for, so the writer calls of a test must come before its first lines().
  std::vector<std::string> lines(const std::string& name) const {
    plat::close_all_units();
    return test_support::lines_of(folder_.get(name));
  }

 private:
  test_support::TestFolder folder_;
};

void all_on(basin_module::PRINT_PERIOD_SWITCHES& row) { row = {"y", "y", "y", "y"}; }

TEST(ReservoirWriter, DayLineCharacterForCharacter) {
  Reservoirs r(1);
  auto& pc = basin_module::basin_print_codes;
  all_on(pc.reservoir);
  pc.csv = "y";
  r.open_family(plat::RESERVOIR_BASE, "reservoir");
  auto& t = time_module::sim_time;
  // Day 45 is 31 + 14, which agrees with the 14 February set beside it.
  t.jday = 45;
  t.mon = 2;
  t.day = 14;
  t.yr = 2001;
  t.day_start = 1;
  time_module::ndays = month_end_days(2001);
  rm::res_wb_d(1) = {12.5f, 1000.0f, 250.3f, 0.0f};
  // The text form keeps four significant digits and the comma form three: 123456 becomes
  // 0.1235E+06 and 0.123E+06.
  rm::res_stor(1).flo = 123456.0f;
  rm::res_stor(1).temp = -3.2f;
  rm::res_in_d(1).flo = 0.00012346f;
  rm::res_out_d(1).sed = 7.0f;
  int j = 1;
  write_reservoir_outputs(j);

  const auto txt = r.lines("reservoir_day.txt");
  ASSERT_EQ(txt.size(), 1u);
  const std::string zero = "     0.0000E+00";
  std::string want = "    45     2    14  2001         1       501  res1            ";
  want += "     0.1250E+02     0.1000E+04     0.2503E+03" + zero;        // area, precip, evap, seep
  want += "     0.1235E+06";                                             // flo_stor
  // Storage, inflow and outflow each take 18 columns. Storage has flo first and temperature last,
  // which leaves 16 between them.
  for (int k = 0; k < 16; ++k) want += zero;
  want += "    -0.3200E+01";                                             // storage temperature
  want += "     0.1235E-03";                                             // flo_in
  for (int k = 0; k < 17; ++k) want += zero;
  want += zero + "     0.7000E+01";                                      // flo_out, sed_out
  for (int k = 0; k < 16; ++k) want += zero;
  EXPECT_EQ(txt[0], want);
  // 62 characters of date and identity, then 4 water balance and 3 x 18 hydrograph columns of 15
  // characters: 62 + 58 x 15 = 932.
  EXPECT_EQ(txt[0].size(), 932u);

  const auto csv = r.lines("reservoir_day.csv");
  ASSERT_EQ(csv.size(), 1u);
  const auto items = lsw_test::csv_items(csv[0]);
  ASSERT_EQ(items.size(), 65u);
  const std::vector<std::string> head = {"45", "2", "14", "2001", "1", "501", "res1            ", "12.5", "0.100E+04",
                                         "250.", "0.00", "0.123E+06"};
  EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 12), head);
  // Seven identity items precede the 58 values, so storage temperature is item 7 + 4 + 17 = 28 and
  // flo_in follows at 29.
  EXPECT_EQ(items[28], "-3.20");
  EXPECT_EQ(items[29], "0.123E-03");
  // Nothing but the day table receives a line on a day that ends no period.
  EXPECT_TRUE(r.lines("reservoir_mon.txt").empty());
}

// Per-day values of the reservoir: area, precipitation, inflow and outflow.
float area_of(int jday) { return 10.0f + static_cast<float>(jday % 7); }

// Expected totals of one period, kept in double and apart from the module's own sums.
struct Sum {
  double area = 0, precip = 0, in = 0, out = 0;
  int days = 0;
};

struct PeriodCase {
  // Becomes part of the gtest name, so it may hold only letters, digits and underscores and must
  // be unique in the suite.
  const char* what;
  // With day_end 0 the last year runs to its end: the 2001 case expects all 31 days of December.
  int yr_start, day_start, years, day_end;
  std::vector<int> month_days;  // days summed into each month line, in order
};

class ReservoirPeriods : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(ReservoirPeriods, MonthsAndYearsSumTheirDaysAndAverageTheAreaOverThem) {
  const auto& k = GetParam();
  Reservoirs r(1);
  auto& pc = basin_module::basin_print_codes;
  all_on(pc.reservoir);
  pc.reservoir.d = "n";
  pc.csv = "n";
  r.open_family(plat::RESERVOIR_BASE, "reservoir");

  // back() is the period being filled, so each vector needs one bin before the first day.
  std::vector<Sum> months(1), years(1);
  Sum run;
  lsw_test::Calendar cal;
  cal.yr_start = k.yr_start;
  cal.day_start = k.day_start;
  cal.years = k.years;
  cal.day_end = k.day_end;
  float last_stor = 0.0f;
  cal.day = [&] {
    const auto& t = time_module::sim_time;
    // The area cycles through 10 to 16 with the day number, so a mean can be told from a sum or
    // from the last day's value.
    rm::res_wb_d(1) = {area_of(t.jday), 2.0f, 1.0f, 0.5f};
    rm::res_in_d(1) = {};
    rm::res_in_d(1).flo = 100.0f;
    rm::res_in_d(1).no3 = 0.25f;
    rm::res_out_d(1) = {};
    rm::res_out_d(1).flo = 80.0f;
    rm::res_stor(1).flo = last_stor = 1000.0f + static_cast<float>(t.jday);
    for (Sum* s : {&months.back(), &years.back(), &run}) {
      s->area += area_of(t.jday);
      s->precip += 2.0;
      s->in += 100.0;
      s->out += 80.0;
      s->days += 1;
    }
  };
  cal.writers = [&] {
    int j = 1;
    // The reservoir lines are written first because write_basin_res_outputs sets the day inflow
    // and outflow back to zero.
    write_reservoir_outputs(j);
    write_basin_res_outputs();
    const auto& t = time_module::sim_time;
    // Bins are added after the writing, so the closing day still counts in the period it ends.
    if (t.end_mon == 1 || t.end_sim == 1) months.emplace_back();
    if (t.end_yr == 1) years.emplace_back();
  };
  lsw_test::run_calendar(cal);
  // Drops the empty bins opened after the last close. For years this needs end_yr to be 1 on the
  // run's last day even in mid-year; otherwise the pop would discard a bin that holds days.
  months.pop_back();
  years.pop_back();

  // Four printed digits can be off by half a unit in the last place, at worst 0.00005 in 0.1000 or
  // 5e-4 of the value, so 6e-4 leaves a little room for float sums. The 1e-9 covers a wanted value
  // of zero.
  auto near = [](double got, double want) { return std::abs(got - want) <= 6e-4 * std::abs(want) + 1e-9; };
  const auto mon = r.lines("reservoir_mon.txt");
  ASSERT_EQ(mon.size(), months.size());
  ASSERT_EQ(months.size(), k.month_days.size());
  for (std::size_t m = 0; m < months.size(); ++m) {
    const auto v = values_at(mon[m], 62, 15);
    ASSERT_EQ(v.size(), 58u);
    EXPECT_EQ(months[m].days, k.month_days[m]);
    // In January 2001 the areas sum to 31 x 10 + 90 = 400, so the line shows 400 / 31 = 12.90,
    // beside a precipitation of 62.
    EXPECT_TRUE(near(v[0], months[m].area / months[m].days)) << m << ": " << v[0];
    EXPECT_TRUE(near(v[1], months[m].precip)) << m;
    // Inflow starts after 4 water balance and 18 storage columns, at 22; no3 is its fifth column,
    // at 26, and outflow starts at 40.
    EXPECT_TRUE(near(v[22], months[m].in)) << m;
    EXPECT_TRUE(near(v[26], 0.25 * months[m].days)) << m;
    EXPECT_TRUE(near(v[40], months[m].out)) << m;
  }
  // The storage columns show the contents on the line's day.
  const auto yr = r.lines("reservoir_yr.txt");
  ASSERT_EQ(yr.size(), years.size());
  for (std::size_t y = 0; y < years.size(); ++y) {
    const auto v = values_at(yr[y], 62, 15);
    EXPECT_TRUE(near(v[0], years[y].area / years[y].days)) << y << ": " << v[0];
    EXPECT_TRUE(near(v[1], years[y].precip)) << y;
    EXPECT_TRUE(near(v[22], years[y].in)) << y;
  }
  EXPECT_TRUE(near(values_at(yr.back(), 62, 15)[4], last_stor));
  const auto aa = r.lines("reservoir_aa.txt");
  ASSERT_EQ(aa.size(), 1u);
  const auto v = values_at(aa[0], 62, 15);
  // Three rules meet in this line: fluxes are divided by the years printed, area by the days
  // summed, and storage by nothing.
  const double yrs = time_module::sim_time.yrs_prt;
  EXPECT_TRUE(near(v[0], run.area / run.days)) << v[0];
  EXPECT_TRUE(near(v[1], run.precip / yrs));
  EXPECT_TRUE(near(v[22], run.in / yrs));
  EXPECT_TRUE(near(v[40], run.out / yrs));
  EXPECT_TRUE(near(v[4], last_stor));
  // The whole-run sums are spent at the run's end.
  EXPECT_EQ(rm::res_in_a(1).flo, 0.0f);
  EXPECT_EQ(rm::res_wb_a(1).area, 0.0f);
}

// Day 46 of 2004 is 31 + 15, which leaves 15 of February's 29 days; day 75 of 2005 is 31 + 28 +
// 16. That makes 11 month lines in the first year and 3 in the second.
INSTANTIATE_TEST_SUITE_P(
    Calendars, ReservoirPeriods,
    ::testing::Values(PeriodCase{"one_whole_year", 2001, 1, 1, 0, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
                      // Starts on 15 February of a leap year and ends on 16 March of the next:
                      // the first and the last month hold only the days summed.
                      PeriodCase{"leap_start_mid_month_end_mid_month",
                                 2004,
                                 46,
                                 2,
                                 75,
                                 {15, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28, 16}}),
    [](const auto& i) { return std::string(i.param.what); });

TEST(BasinReservoirSums, TotalsOfAllReservoirsWithTheBasinIdentity) {
  Reservoirs r(2);
  auto& pc = basin_module::basin_print_codes;
  all_on(pc.basin_res);
  pc.csv = "y";
  object_counts_module::project_name = "watershed_of_the_long_river";
  r.open_family(plat::BASIN_RES_BASE, "basin_res");
  auto& t = time_module::sim_time;
  t.jday = 45;
  t.mon = 2;
  t.day = 14;
  t.yr = 2001;
  t.day_start = 1;
  time_module::ndays = month_end_days(2001);
  rm::res_wb_d(1) = {10.0f, 5.0f, 1.0f, 0.0f};
  rm::res_wb_d(2) = {30.0f, 15.0f, 3.0f, 2.0f};
  rm::res_stor(1).flo = 1000.0f;
  rm::res_stor(2).flo = 3000.0f;
  rm::res_in_d(1).flo = 40.0f;
  rm::res_in_d(2).flo = 60.0f;
  rm::res_out_d(2).sed = 2.0f;
  write_basin_res_outputs();

  const auto txt = r.lines("basin_res_day.txt");
  ASSERT_EQ(txt.size(), 1u);
  std::string want = "    45     2    14  2001       1       1  watershed_of_the_       40.0000";
  want += "     0.2000E+02     0.4000E+01     0.2000E+01";  // precip, evap, seep
  EXPECT_EQ(txt[0].substr(0, want.size()), want);
  EXPECT_EQ(txt[0].size(), 928u);
  // The lead of 73 characters takes in the area, which has its own format, so 57 values remain and
  // each index is one lower than in the reservoir table: here 40 is outflow sed, there it is
  // outflow flo.
  const auto v = values_at(txt[0], 73, 15);
  ASSERT_EQ(v.size(), 57u);
  EXPECT_EQ(v[3], 4000.0);   // storage flo
  EXPECT_EQ(v[21], 100.0);   // inflow flo
  EXPECT_EQ(v[40], 2.0);     // outflow sed
  const auto csv = lsw_test::csv_items(r.lines("basin_res_day.csv")[0]);
  ASSERT_EQ(csv.size(), 65u);
  EXPECT_EQ(csv[4], "1");
  EXPECT_EQ(csv[5], "     1");
  // The comma form keeps 25 characters of the project name where the text line keeps 17.
  EXPECT_EQ(csv[6], "watershed_of_the_long_riv");
  EXPECT_EQ(csv[7], "40.0");
  // The reservoirs' day inflow and outflow are consumed by the basin sums.
  EXPECT_EQ(rm::res_in_d(1).flo, 0.0f);
  EXPECT_EQ(rm::res_out_d(2).sed, 0.0f);
}

}  // namespace
