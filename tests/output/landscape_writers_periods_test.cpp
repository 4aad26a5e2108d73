// Period sums and means of the landscape writers over whole calendars: monthly lines are the
// sums of their days, yearly lines of their months, average-annual lines the run sum over the
// printed years; a constant state shows the same mean in every period; the basin and the
// landscape units weight their elements by their fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "output/landscape_writers_support.h"
#include "platform/unit_numbers.h"
#include "support/case_names.h"

namespace {

using namespace lsw_test;

// Columns of a water-balance text line: the values start after the date, number, GIS id and name.
constexpr std::size_t kHruValues = 58;
constexpr int kPrecip = 0, kSwAve = 15, kSnopack = 19, kIrr = 22;

struct Line {
  int jday, mon, yr, unit;
  std::vector<double> v;
};
std::vector<Line> wb_lines(const Landscape& ls, const std::string& file, std::size_t first, std::size_t lead) {
  std::vector<Line> out;
  for (const auto& l : ls.lines(file)) {
    if (l.size() < first) continue;
    Line x;
    x.jday = std::atoi(l.substr(lead + 0, 6).c_str());
    x.mon = std::atoi(l.substr(lead + 6, 6).c_str());
    x.yr = std::atoi(l.substr(lead + 18, 6).c_str());
    x.unit = std::atoi(l.substr(lead + 24, lead == 0 ? 8 : 7).c_str());
    x.v = values_at(l, first, 12);
    out.push_back(x);
  }
  return out;
}

float day_precip(int j, int jday) { return 0.25f * static_cast<float>(jday % 8) + static_cast<float>(j); }

struct CalendarCase {
  const char* what;
  int yr_start, day_start, years, day_end;
  int months;  // monthly lines per HRU
};

class PeriodSums : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(PeriodSums, MonthsSumTheirDaysYearsTheirMonthsAndStatesKeepTheirMean) {
  const auto& k = GetParam();
  Landscape ls(2, 1);
  // HRU 1, HRU 2 and the "hru_lte" object each a third of the basin; unit 1 holds both HRUs.
  Landscape::set_elements({{"hru", 1, 0.25f, 0.5f}, {"hru", 2, 0.25f, 0.5f}, {"hlt", 1, 0.5f, 1.0f}});
  Landscape::set_units({{1, 2}, {3}});
  auto& pc = basin_module::basin_print_codes;
  for (auto* row : {&pc.hru_wb, &pc.basin_wb, &pc.lsunit_wb}) *row = {"y", "y", "y", "y"};
  ls.open_family(plat::HRU_WB_BASE, "hru_wb");
  ls.open_family(plat::BASIN_WB_BASE, "basin_wb");
  ls.open_family(plat::LSUNIT_WB_BASE, "lsunit_wb");
  for (int j = 1; j <= 2; ++j) {
    soil_module::soil(j).sw = 100.0f * static_cast<float>(j);
    hru_module::hru(j).sno_mm = 5.0f * static_cast<float>(j);
  }
  hru_lte_module::hlt(1).sw = 40.0f;

  Calendar cal;
  cal.yr_start = k.yr_start;
  cal.day_start = k.day_start;
  cal.years = k.years;
  cal.day_end = k.day_end;
  double run_total[3] = {0, 0, 0};
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    for (int j = 1; j <= 2; ++j) {
      lo::hru_out(j).d.wb.precip = day_precip(j, jd);
      run_total[j] += day_precip(j, jd);
    }
    hru_lte_module::hlt_day(1).precip = 2.0f;
  };
  cal.writers = [] {
    int one = 1;
    write_hru_lte_outputs(one);
    for (int j = 1; j <= 2; ++j) write_hru_outputs(j);
    write_basin_outputs();
    write_lsunit_outputs();
  };
  run_calendar(cal);

  const auto days = wb_lines(ls, "hru_wb_day.txt", kHruValues, 0);
  const auto months = wb_lines(ls, "hru_wb_mon.txt", kHruValues, 0);
  const auto years = wb_lines(ls, "hru_wb_yr.txt", kHruValues, 0);
  const auto aa = wb_lines(ls, "hru_wb_aa.txt", kHruValues, 0);
  ASSERT_EQ(months.size(), static_cast<std::size_t>(2 * k.months)) << k.what;
  ASSERT_EQ(years.size(), static_cast<std::size_t>(2 * k.years));
  ASSERT_EQ(aa.size(), 2u);

  std::map<std::tuple<int, int, int>, double> day_sum, month_sum;
  for (const auto& d : days) {
    day_sum[{d.unit, d.yr, d.mon}] += d.v[kPrecip];
    const float sw = 100.0f * static_cast<float>(d.unit);
    EXPECT_NEAR(d.v[kSwAve], sw, 1e-3) << "daily sw_ave, day " << d.jday;
    EXPECT_NEAR(d.v[kSnopack], 5.0 * d.unit, 1e-3);
  }
  for (const auto& m : months) {
    EXPECT_NEAR(m.v[kPrecip], (day_sum[{m.unit, m.yr, m.mon}]), 1e-2) << k.what << " month " << m.mon;
    EXPECT_NEAR(m.v[kSwAve], 100.0 * m.unit, 1e-3) << k.what << " month " << m.mon << " of " << m.yr;
    EXPECT_NEAR(m.v[kSnopack], 5.0 * m.unit, 1e-3);
    month_sum[{m.unit, m.yr, 0}] += m.v[kPrecip];
  }
  for (const auto& y : years) {
    EXPECT_NEAR(y.v[kPrecip], (month_sum[{y.unit, y.yr, 0}]), 2e-2) << k.what << " year " << y.yr;
    EXPECT_NEAR(y.v[kSwAve], 100.0 * y.unit, 1e-3) << k.what << " year " << y.yr;
  }
  const auto& t = time_module::sim_time;
  for (const auto& a : aa) {
    EXPECT_NEAR(a.v[kPrecip], run_total[a.unit] / t.yrs_prt, 1e-2) << k.what;
    EXPECT_NEAR(a.v[kSwAve], 100.0 * a.unit, 1e-3) << k.what;
    EXPECT_NEAR(a.v[kSnopack], 5.0 * a.unit, 1e-3);
  }

  // Basin and landscape units: the fraction-weighted sums of their elements, day by day and in
  // their own period lines; the "hru_lte" object is part of the basin.
  const auto bdays = wb_lines(ls, "basin_wb_day.txt", kHruValues, 0);
  ASSERT_EQ(bdays.size(), days.size() / 2);
  for (std::size_t i = 0; i < bdays.size(); ++i) {
    const int jd = bdays[i].jday;
    const double want = 0.25 * day_precip(1, jd) + 0.25 * day_precip(2, jd) + 0.5 * 2.0;
    EXPECT_NEAR(bdays[i].v[kPrecip], want, 1e-3);
    EXPECT_NEAR(bdays[i].v[kSwAve], 0.25 * 100 + 0.25 * 200 + 0.5 * 40, 1e-3);
  }
  const auto bmonths = wb_lines(ls, "basin_wb_mon.txt", kHruValues, 0);
  ASSERT_EQ(bmonths.size(), static_cast<std::size_t>(k.months));
  for (const auto& m : bmonths) EXPECT_NEAR(m.v[kSwAve], 95.0, 1e-3) << k.what << " basin month " << m.mon;
  const auto baa = wb_lines(ls, "basin_wb_aa.txt", kHruValues + 2, 0);
  ASSERT_EQ(baa.size(), 1u);
  EXPECT_NEAR(baa[0].v[kPrecip], (0.25 * run_total[1] + 0.25 * run_total[2]) / t.yrs_prt + 0.5 * 2.0 * t.days_prt / t.yrs_prt, 2e-2);

  const auto udays = wb_lines(ls, "lsunit_wb_day.txt", kHruValues, 1);
  ASSERT_EQ(udays.size(), days.size());
  for (const auto& d : udays) {
    const double want = d.unit == 1 ? 0.5 * day_precip(1, d.jday) + 0.5 * day_precip(2, d.jday) : 2.0;
    EXPECT_NEAR(d.v[kPrecip], want, 1e-3);
    EXPECT_NEAR(d.v[kSwAve], d.unit == 1 ? 150.0 : 40.0, 1e-3);
  }
  const auto uyears = wb_lines(ls, "lsunit_wb_yr.txt", kHruValues, 1);
  for (const auto& y : uyears) EXPECT_NEAR(y.v[kSwAve], y.unit == 1 ? 150.0 : 40.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Calendars, PeriodSums,
    ::testing::Values(CalendarCase{"two full years, the first a leap year", 2000, 1, 2, 0, 24},
                      CalendarCase{"start on day 100, end on 15 June", 2001, 100, 2, 166, 9 + 6},
                      CalendarCase{"one year ending on 30 June", 2001, 1, 1, 181, 6}),
                         [](const auto& i) { return case_names::join(i.param.what); });

// An HRU irrigated with 10 mm in its first printed year and 0.5 mm in its second is marked at
// the end of the second year, not the first.
TEST(HruIrrigatedMark, SetOnceTheSummedIrrigationExceedsTenMillimetres) {
  Landscape ls(1, 0);
  Calendar cal;
  cal.years = 2;
  std::vector<int> marks;
  cal.day = [&] {
    const auto& t = time_module::sim_time;
    lo::hru_out(1).d.wb.irr = (t.jday == 100) ? (t.yr_count == 1 ? 10.0f : 0.5f) : 0.0f;
  };
  cal.writers = [&] {
    int j = 1;
    write_hru_outputs(j);
    if (time_module::sim_time.end_yr == 1) marks.push_back(lo::hru_irr_mark(1));
  };
  run_calendar(cal);
  EXPECT_EQ(marks, (std::vector<int>{0, 1}));
}

// The monthly HRU water balance closes on the month's own days: what each day's line shows as
// its start is the previous day's end, whether or not the day was printed.
TEST(HruStartOfDay, AdvancesEveryDayWhateverThePrintInterval) {
  Landscape ls(1, 0);
  auto& pc = basin_module::basin_print_codes;
  pc.hru_wb = {"y", "n", "n", "n"};
  pc.interval = 3;
  ls.open_family(plat::HRU_WB_BASE, "hru_wb");
  Calendar cal;
  cal.day_end = 31;
  cal.day = [] {
    soil_module::soil(1).sw = static_cast<float>(time_module::sim_time.jday);
    // Daily lines on every third day.
    basin_module::basin_print_codes.interval_counter = time_module::sim_time.jday % 3 == 0 ? 3 : 1;
  };
  cal.writers = [] {
    int j = 1;
    write_hru_outputs(j);
  };
  run_calendar(cal);
  const auto days = wb_lines(ls, "hru_wb_day.txt", kHruValues, 0);
  ASSERT_EQ(days.size(), 10u);
  for (const auto& d : days) {
    EXPECT_NEAR(d.v[13], d.jday - 1, 1e-3) << "sw_init of day " << d.jday;  // the day before's end
    EXPECT_NEAR(d.v[14], d.jday, 1e-3);
    EXPECT_NEAR(d.v[kSwAve], d.jday - 0.5, 1e-3);
  }
  (void)kIrr;
}

// A second run of the time loop (soft calibration) starts every accumulator from zero: the
// sums left by an earlier run never reach its lines.
TEST(RunStart, EveryAccumulatorStartsFromZero) {
  Landscape ls(1, 1);
  Landscape::set_elements({{"hru", 1, 1.0f, 1.0f}});
  Landscape::set_units({{1}});
  auto& s = lo::hru_out(1);
  s.m.wb.precip = s.y.wb.precip = s.a.wb.precip = 7.0f;
  lo::hlt_out.allocate(1, 1);
  lo::hlt_out(1).a.ls.sedyld = 3.0f;
  lo::bsn_out.a.nb.fertn = 2.0f;
  lo::lsu_out(1).y.pw.lai = 4.0f;
  lo::hru_carb.allocate(1, 1);  // the carbon sums, as the carbon writer's first day makes them
  lo::hru_carb(1).a.soil.sed_c = 1.0f;
  soil_module::soil(1).sw = 50.0f;
  wb_init_sw_snow();
  wb_init_sw_snow();  // set, not added
  EXPECT_EQ(s.m.wb.precip + s.y.wb.precip + s.a.wb.precip, 0.0f);
  EXPECT_EQ(lo::hlt_out(1).a.ls.sedyld, 0.0f);
  EXPECT_EQ(lo::bsn_out.a.nb.fertn, 0.0f);
  EXPECT_EQ(lo::lsu_out(1).y.pw.lai, 0.0f);
  EXPECT_EQ(lo::hru_carb(1).a.soil.sed_c, 0.0f);
  EXPECT_EQ(s.a.wb.sw_init, 50.0f);
  EXPECT_EQ(lo::bsn_out.m.wb.sw_init, 50.0f);
  EXPECT_EQ(lo::lsu_out(1).d.wb.sw_init, 50.0f);
}

}  // namespace

namespace {

// Soft calibration switches the basin's average-annual water balance on after the openers
// ran: its line opens the file itself instead of writing to an unopened unit, heads it like the
// opener (title, the 52 names, units), and ends with the label and adjustment of the run that
// wrote it.
TEST(BasinAverageAnnual, CalibrationLinesOpenTheirFileOnDemand) {
  Landscape ls(1, 0);
  Landscape::set_elements({{"hru", 1, 1.0f, 1.0f}});
  basin_module::basin_print_codes.basin_wb.a = "y";
  calibration_module::run_label = " first latq_co adj";
  calibration_module::cal_adjust_value = 1.5f;
  Calendar cal;
  cal.day_end = 10;
  cal.day = [] { lo::hru_out(1).d.wb.precip = 2.0f; };
  cal.writers = [] { write_basin_outputs(); };
  run_calendar(cal);
  const auto l = ls.lines("basin_wb_aa.txt");
  ASSERT_EQ(l.size(), 4u);
  std::istringstream names(l[1]);
  std::vector<std::string> heads;
  for (std::string w; names >> w;) heads.push_back(w);
  ASSERT_EQ(heads.size(), 52u);
  EXPECT_EQ(heads[50], "cal_run_label");
  EXPECT_EQ(heads[51], "cal_adjust_value");
  EXPECT_EQ(l[3].size(), 618u);
  EXPECT_NEAR(values_at(l[3], 60, 12)[0], 20.0 / time_module::sim_time.yrs_prt, 1e-3);
  EXPECT_EQ(l[3].substr(576, 18), " first latq_co adj");
}

}  // namespace
