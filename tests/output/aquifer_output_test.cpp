// The aquifer record's operators, the aquifer writer and the basin aquifer sums: a day line
// character for character, states averaged over the days summed while fluxes are summed, orgn
// carried from the last day, the run's last day closing its month, and the basin record
// weighting each aquifer by its share of the basin area.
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
#include "output/routing/water_body_output_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "support/test_folder.h"
#include "water_bodies/aquifer_module.h"

namespace {

namespace am = aquifer_module;
namespace wbo = water_body_output_module;
using lsw_test::values_at;

// Sets up aquifers of the given areas in a temporary folder for the writer tests. A test opens a
// family of files, fills the day records, calls a writer and then reads the lines back. The module
// data is global, so it is reset both on entry and on exit.
class Aquifers {
 public:
  explicit Aquifers(const std::vector<float>& areas) : folder_({}, true) {
    reset_all_modules();
    const int n = static_cast<int>(areas.size());
    test_support::ObjectCounts c;
    c.aqu = n;
    // The object tables come first: first_aqu and the spatial objects used in the loop below
    // depend on them.
    test_support::set_object_tables(c);
    const auto& oc = object_counts_module::object_counts;
    for (auto* a : {&am::aqu_d, &am::aqu_m, &am::aqu_y, &am::aqu_a}) a->allocate(1, n);
    am::aqu_fct.allocate(1, n);
    for (int j = 1; j <= n; ++j) {
      // Aquifer numbers count from 1 while first_aqu is already the place of aquifer 1, hence the
      // - 1.
      auto& o = objects_module::spatial_object(oc.first_aqu + j - 1);
      o.name = "aqu" + std::to_string(j);
      o.gis_id = 700 + j;
      am::aqu_fct(j).area_ha = areas[static_cast<std::size_t>(j - 1)];
    }
    auto& pc = basin_module::basin_print_codes;
    pc.window_on = "y";
    pc.interval = 1;
    pc.interval_counter = 1;
  }
  ~Aquifers() { reset_all_modules(); }
  // A family takes eight consecutive units: base to base + 3 for the text files and base + 4 to
  // base + 7 for their csv twins. The yearly pair, p = 2, is thus base + 2 and base + 6.
  void open_family(int base, const std::string& stem) const {
    const char* per[4] = {"_day", "_mon", "_yr", "_aa"};
    for (int p = 0; p < 4; ++p) {
      plat::open_unit(base + p, folder_.file(stem + per[p] + ".txt"), plat::output_options());
      plat::open_unit(base + 4 + p, folder_.file(stem + per[p] + ".csv"), plat::output_options());
    }
  }
  std::vector<std::string> lines(const std::string& name) const {
    // Closing the units brings the written lines into the files before they are read. It closes
    // every unit, so all writing must be finished before the first call of lines.
    plat::close_all_units();
    return test_support::lines_of(folder_.get(name));
  }

 private:
  test_support::TestFolder folder_;
};

// Sets the date and the month ends of that year, but not the end-of-period flags. It also puts
// day_start back to 1, so a test that needs another start day must set it after this call.
void set_day(int jday, int mon, int day, int yr) {
  auto& t = time_module::sim_time;
  t.jday = jday;
  t.mon = mon;
  t.day = day;
  t.yr = yr;
  t.day_start = 1;
  time_module::ndays = month_end_days(yr);
}

// The two operands of the sum play different roles: flo and stor are added, while orgn is taken
// from the second. Here flo is 1 + 2 = 3 and orgn is 3, not 7 + 3 = 10.
TEST(AquiferRecord, OrgnIsCarriedNeverSummedOrScaled) {
  wbo::AQUIFER_OUTPUT_RECORD a, b;
  a.flo = 1.0f;
  a.stor = 10.0f;
  a.orgn = 7.0f;
  b.flo = 2.0f;
  b.orgn = 3.0f;
  const auto s = wbo::aqu_out_add(a, b);
  EXPECT_EQ(s.flo, 3.0f);
  EXPECT_EQ(s.stor, 10.0f);
  EXPECT_EQ(s.orgn, 3.0f);
  // Even an empty second record replaces orgn, turning 7 into 0, so the later day must be the
  // second operand.
  EXPECT_EQ(wbo::aqu_out_add(a, {}).orgn, 0.0f);
  EXPECT_EQ(wbo::aqu_out_div(s, 12.0f).orgn, 3.0f);
  EXPECT_EQ(wbo::aqu_out_div(s, 2.0f).stor, 5.0f);
  EXPECT_EQ(wbo::aqu_out_mul(s, 2.0f).orgn, 3.0f);
  EXPECT_EQ(wbo::aqu_out_mul(s, 2.0f).flo, 6.0f);
}

TEST(AquiferWriter, DayLineCharacterForCharacter) {
  Aquifers a({100.0f});
  auto& pc = basin_module::basin_print_codes;
  pc.aquifer = {"y", "n", "n", "n"};
  pc.csv = "y";
  a.open_family(plat::AQUIFER_BASE, "aquifer");
  set_day(45, 2, 14, 2001);
  auto& d = am::aqu_d(1);
  d.flo = 1.5f;
  d.dep_wt = 2.25f;
  d.stor = 1234.5f;
  d.no3_st = -0.125f;
  d.orgn = 10.0f;
  d.flo_ls = 0.0005f;
  int j = 1;
  write_aquifer_outputs(j);
  const auto txt = a.lines("aquifer_day.txt");
  ASSERT_EQ(txt.size(), 1u);
  const std::string z = "          0.000";
  std::string want = "    45     2    14  2001       1     701  aqu1            ";
  want += "          1.500          2.250       1234.500" + z + z + z + "         -0.125" + z + "         10.000";
  for (int k = 0; k < 7; ++k) want += z;
  want += "          0.001";  // 0.0005 rounds up
  EXPECT_EQ(txt[0], want);
  // The lead takes 58 columns (four of 6, two of 8, two blanks and a 16-wide name) and the 17
  // values 15 each: 58 + 17 x 15 = 313.
  EXPECT_EQ(txt[0].size(), 313u);
  const auto csv = lsw_test::csv_items(a.lines("aquifer_day.csv")[0]);
  // Seven lead items and 17 values, so value n of the text line, counted from 0, is csv item 7 +
  // n: stor is value 2 and item 9.
  ASSERT_EQ(csv.size(), 24u);
  EXPECT_EQ(csv[6], "aqu1            ");
  EXPECT_EQ(csv[7], "1.50");
  EXPECT_EQ(csv[9], "0.123E+04");
  EXPECT_EQ(csv[13], "-0.125");
  EXPECT_EQ(csv[23], "0.500E-03");
}

// The day's record of the calendar test: states and fluxes that vary with the day.
float stor_of(int jday) { return 100.0f + static_cast<float>(jday % 5); }

// The test keeps its own month, year and run sums beside the writer's and compares them with the
// printed lines. In February 2004, days 46 to 60, storage averages 102, flow adds up to 15 x 0.5 =
// 7.5 and orgn is that of day 60.
TEST(AquiferWriter, StatesAreMeansOfTheDaysSummedAndTheLastDayClosesItsMonth) {
  Aquifers a({100.0f});
  auto& pc = basin_module::basin_print_codes;
  pc.aquifer = {"n", "y", "y", "y"};
  pc.csv = "n";
  a.open_family(plat::AQUIFER_BASE, "aquifer");
  struct Sum {
    double stor = 0, flo = 0;
    int days = 0;
    float orgn = 0;
  };
  // Each list starts with one open sum, and its last element is always the period being filled.
  std::vector<Sum> months(1), years(1);
  Sum run;
  lsw_test::Calendar cal;
  // 15 February 2004 to 16 March 2005.
  cal.yr_start = 2004;
  cal.day_start = 46;
  cal.years = 2;
  // 31 + 28 + 16 = 75, so the run stops in the middle of a month.
  cal.day_end = 75;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    auto& d = am::aqu_d(1);
    d.stor = stor_of(jd);
    d.flo = 0.5f;
    d.orgn = static_cast<float>(jd);
    for (Sum* s : {&months.back(), &years.back(), &run}) {
      s->stor += stor_of(jd);
      s->flo += 0.5;
      s->days += 1;
      s->orgn = static_cast<float>(jd);
    }
  };
  cal.writers = [&] {
    int j = 1;
    write_aquifer_outputs(j);
    const auto& t = time_module::sim_time;
    // A run that stops within a month has no month end on its last day, so end_sim closes the sum
    // as well.
    if (t.end_mon == 1 || t.end_sim == 1) months.emplace_back();
    // Day 75 must carry end_yr too: the pop_back below drops the last year's sum, and without a
    // fresh one opened here that would be the sum of 2005.
    if (t.end_yr == 1) years.emplace_back();
  };
  lsw_test::run_calendar(cal);
  // The closing of the last period opened one more sum that received no day; it goes, so that sums
  // and printed lines pair up by index.
  months.pop_back();
  years.pop_back();

  // The fixed part allows for the three printed decimals, the relative part for single precision
  // in large sums.
  auto near = [](double got, double want) { return std::abs(got - want) <= 1e-3 + 1e-6 * std::abs(want); };
  const auto mon = a.lines("aquifer_mon.txt");
  // Eleven months from February to December 2004 and three of 2005.
  ASSERT_EQ(mon.size(), 14u);
  ASSERT_EQ(months.size(), 14u);
  for (std::size_t m = 0; m < months.size(); ++m) {
    const auto v = values_at(mon[m], 58, 15);
    ASSERT_EQ(v.size(), 17u);
    EXPECT_TRUE(near(v[2], months[m].stor / months[m].days)) << m << ": " << v[2];
    EXPECT_TRUE(near(v[0], months[m].flo)) << m;
    EXPECT_EQ(v[8], months[m].orgn) << m;
  }
  // The run's last line of months is that of 16 March 2005, and its 16 days reach the year.
  EXPECT_EQ(mon.back().substr(0, 24), "    75     3    16  2005");
  EXPECT_EQ(months.back().days, 16);
  const auto yr = a.lines("aquifer_yr.txt");
  ASSERT_EQ(yr.size(), 2u);
  for (std::size_t y = 0; y < 2; ++y) {
    const auto v = values_at(yr[y], 58, 15);
    EXPECT_TRUE(near(v[2], years[y].stor / years[y].days)) << y;
    EXPECT_TRUE(near(v[0], years[y].flo)) << y;
  }
  EXPECT_EQ(years[1].days, 75);
  const auto aa = a.lines("aquifer_aa.txt");
  ASSERT_EQ(aa.size(), 1u);
  const auto v = values_at(aa[0], 58, 15);
  EXPECT_TRUE(near(v[2], run.stor / run.days)) << v[2];
  // The run's flow is divided by printed years, its storage by days: 321 days of 2004 and 75 of
  // 2005 give 396 days, a flow sum of 198 and a storage mean over 396.
  EXPECT_TRUE(near(v[0], run.flo / time_module::sim_time.yrs_prt)) << v[0];
  EXPECT_EQ(v[8], 75.0);
}

// The weight is the aquifer's area over the basin's, 300 / 1000 = 0.3 and 100 / 1000 = 0.1, and
// the weights need not add up to 1. With a basin area of zero the aquifers' own total serves
// instead: 300 / 400 = 0.75.
struct BasinCase {
  const char* what;
  float basin_area;
  float w1, w2;  // expected weights of the two aquifers (300 ha and 100 ha)
};

class BasinAquifer : public ::testing::TestWithParam<BasinCase> {};

TEST_P(BasinAquifer, AquifersCountByTheirShareOfTheArea) {
  const auto& k = GetParam();
  Aquifers a({300.0f, 100.0f});
  object_counts_module::tot_area = k.basin_area;
  object_counts_module::project_name = "a_basin_with_a_long_name";
  auto& pc = basin_module::basin_print_codes;
  pc.basin_aqu = {"y", "y", "y", "y"};
  pc.csv = "y";
  a.open_family(plat::BASIN_AQU_BASE, "basin_aqu");
  // A one-day run on 31 December: every period ends that day.
  auto& t = time_module::sim_time;
  set_day(365, 12, 31, 2001);
  // These follow set_day, which has just put day_start to 1. With one printed day and one printed
  // year the divisors are 1, so all four period lines must show the same values.
  t.day_start = 365;
  t.end_mon = t.end_yr = t.end_sim = 1;
  t.days_prt = 1.0f;
  t.yrs_prt = 1.0f;
  am::aqu_d(1).flo = 2.0f;
  am::aqu_d(1).stor = 100.0f;
  am::aqu_d(1).orgn = 4.0f;
  am::aqu_d(2).flo = 4.0f;
  am::aqu_d(2).stor = 300.0f;
  am::aqu_d(2).orgn = 8.0f;
  write_basin_aqu_outputs();

  // Here orgn is weighted like the others, although over time it is carried. With weights 0.3 and
  // 0.1 the line holds flo 1.0, stor 60 and orgn 2.0.
  const double flo = 2.0 * k.w1 + 4.0 * k.w2, stor = 100.0 * k.w1 + 300.0 * k.w2, orgn = 4.0 * k.w1 + 8.0 * k.w2;
  const char* per[4] = {"day", "mon", "yr", "aa"};
  for (const char* p : per) {
    const auto l = a.lines(std::string("basin_aqu_") + p + ".txt");
    ASSERT_EQ(l.size(), 1u) << p;
    // The yearly and run lines split the two numbers into 10 and 6 columns instead of 8 and 8.
    // Both make 16, so the values start at column 58 in every table.
    const bool short_lead = std::string(p) == "day" || std::string(p) == "mon";
    const std::string lead = short_lead ? "   365    12    31  2001       1       1  a_basin_with_a_l"
                                        : "   365    12    31  2001         1     1  a_basin_with_a_l";
    EXPECT_EQ(l[0].substr(0, lead.size()), lead) << p;
    const auto v = values_at(l[0], 58, 15);
    ASSERT_EQ(v.size(), 17u);
    EXPECT_NEAR(v[0], flo, 1e-3) << p;
    EXPECT_NEAR(v[2], stor, 1e-3) << p;
    EXPECT_NEAR(v[8], orgn, 1e-3) << p;
  }
  const auto csv = lsw_test::csv_items(a.lines("basin_aqu_day.csv")[0]);
  ASSERT_EQ(csv.size(), 24u);
  EXPECT_EQ(csv[4], "       1");
  EXPECT_EQ(csv[5], "     1");
  // The csv item keeps all 24 characters of the project name and a blank, where the text line cuts
  // it to 16.
  EXPECT_EQ(csv[6], "a_basin_with_a_long_name ");
}

INSTANTIATE_TEST_SUITE_P(Areas, BasinAquifer,
                         ::testing::Values(BasinCase{"basin_area", 1000.0f, 0.3f, 0.1f},
                                           BasinCase{"no_basin_area", 0.0f, 0.75f, 0.25f}),
                         [](const auto& i) { return std::string(i.param.what); });

}  // namespace
