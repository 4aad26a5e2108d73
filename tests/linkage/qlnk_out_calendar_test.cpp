// The linkage's daily output writer over whole calendars: the order and layout of the daily,
// monthly, yearly and run lines, leap February, runs that start or end inside a period and
// warm-up years (each period divided by the days actually summed), no-flow cells in the head
// and concentration sums, and grid rows longer than a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/time_module.h"
#include "karstel/flow/gwf2lpf7.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_out_steps.h"
#include "linkage/qlnk_out_support.h"
#include "linkage/qlnk_output_files.h"
#include "platform/units.h"
#include "support/calendar_walk.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
using karstel_unit_table::Slot;
using test_support::lines_of;
using test_support::values_at;

// Two cells in one row and one layer of 200 m2 under a watershed of 1000 m2 (mm = m3), the
// recharge package listed; layer 1 convertible with specific yield 0.1.
void calendar_grid(bool kv4n = false) {
  qlnk_out_test::make_grid(2, 1, 1, {Slot::RCH, Slot::LPF});
  qlnk_out_test::set_watershed(0.1f);
  qlnk_out_test::set_kv4n(kv4n);
  gb::HNOFLO = -888.0f;
  lpf_property_block::LAYTYP.allocate(1, 1, 1);
  lpf_property_block::SECONDARY_STORAGE.allocate(1, 2, 1, 1, 1, 1, 20.0f);
  auto& q = qlnk_module::qlnk_control;
  q.rech_grid.allocate(1, 2, 1, 1, 0.0f);
  q.gwsoil_grid.allocate(1, 2, 1, 1, 0.0f);
  qlnk_gw_outputs_open();
  if (kv4n) qlnk_transport_outputs_open();
}

// The day as the command loop runs it: the writer in years past the warm-up only.
void calendar_day() {
  if (time_module::sim_time.yr_count > basin_module::basin_print_codes.warmup_years) qlnk_output_write();
}

// Data lines of a balance file (those after its column header).
std::vector<std::string> calendar_rows(test_support::TestFolder& dir, const std::string& file) {
  auto l = lines_of(dir.get(file));
  std::size_t p = 0;
  while (p < l.size() && l[p].rfind("    jday", 0) != 0) ++p;
  return std::vector<std::string>(l.begin() + static_cast<long>(p) + 1, l.end());
}

// The blocks of a grid file after its heading (title, units, empty line): lines from `from`.
std::vector<std::string> calendar_grid_lines(test_support::TestFolder& dir, const std::string& file) {
  auto l = lines_of(dir.get(file));
  return std::vector<std::string>(l.begin() + 3, l.end());
}

TEST(QlnkOutCalendar, LeapFebruaryStartedMidMonthAndTheLinesOfDecember31) {
  test_support::TestFolder dir({}, true);
  calendar_grid();
  test_support::CalendarWalk c;
  c.yr_start = 2004;
  c.day_start = 45;  // 14 February
  c.day = [] {
    const int jday = time_module::sim_time.jday;
    qlnk_module::qlnk_control.rech_grid(1, 1) = 1.0f;
    qlnk_module::qlnk_control.rech_grid(2, 1) = static_cast<float>(jday);
    gb::HNEW(1, 1, 1) = 90.0 + jday / 100.0;  // the head rises 1 cm a day
    gb::HNEW(2, 1, 1) = 95.0;
    calendar_day();
  };
  test_support::walk_calendar(c);

  const auto daily = calendar_rows(dir, "qlnk_out_qk_balance_dy");
  ASSERT_EQ(daily.size(), 366u - 45u + 1u);
  for (const auto& l : daily) ASSERT_EQ(l.size(), 220u);
  EXPECT_EQ(daily.front().substr(0, 32), "      45       2      14    2004");
  // 31 December: the last daily, monthly and yearly lines all carry it.
  for (const char* f : {"qlnk_out_qk_balance_dy", "qlnk_out_qk_balance_mo", "qlnk_out_qk_balance_yr", "qlnk_out_qk_balance_aa"})
    EXPECT_EQ(calendar_rows(dir, f).back().substr(0, 32), "     366      12      31    2004") << f;

  // February: 16 days summed (14 to 29 February); recharge is a total, the volume an average of
  // the days summed: head 90.45 + (jday - 45) / 100, 10 % of 200 m2, plus the second cell's 5 m.
  const auto months = calendar_rows(dir, "qlnk_out_qk_balance_mo");
  ASSERT_EQ(months.size(), 11u);
  EXPECT_EQ(months[0].substr(0, 32), "      60       2      29    2004");
  const auto feb = values_at(months[0].substr(64), 0, 13);
  double rech = 0.0, vol = 0.0;
  for (int j = 45; j <= 60; ++j) {
    rech += 1.0 + j;
    vol += (0.45 + (j - 45) / 100.0) * 20.0 + 5.0 * 20.0;
  }
  EXPECT_NEAR(feb[0], rech, 1e-3 * rech);
  EXPECT_NEAR(std::strtod(months[0].substr(32, 16).c_str(), nullptr), vol / 16.0, 1e-5 * vol);

  // Grids: February's averages over its 16 days, written as E13.5 in rows of 2 x 13 characters.
  const auto rech_mo = calendar_grid_lines(dir, "qlnk_out_qk_rech_mo");
  EXPECT_EQ(rech_mo[0], " 2004 2");
  EXPECT_EQ(rech_mo[1], "  0.10000E+01  0.52500E+02");
  EXPECT_EQ(rech_mo[2], "");
  EXPECT_EQ(rech_mo[3], " 2004 3");
  const auto head_mo = calendar_grid_lines(dir, "qlnk_out_qk_gwhead_mo");
  EXPECT_EQ(head_mo[0], " 2004 2");
  EXPECT_EQ(head_mo[1], " layer: 1");
  EXPECT_EQ(head_mo[2], "  0.90525E+02  0.95000E+02");
  EXPECT_EQ(head_mo[3], "");
  // The year: 322 days summed, one block.
  const auto rech_yr = calendar_grid_lines(dir, "qlnk_out_qk_rech_yr");
  ASSERT_EQ(rech_yr.size(), 3u);
  EXPECT_EQ(rech_yr[0], " 2004");
  EXPECT_EQ(rech_yr[1], "  0.10000E+01  0.20550E+03");
  // Packages not listed: only their heading lines.
  EXPECT_EQ(lines_of(dir.get("qlnk_out_qk_drng_mo")).size(), 3u);
  EXPECT_EQ(lines_of(dir.get("qlnk_out_qk_gwsw_yr")).size(), 5u);
}

TEST(QlnkOutCalendar, WarmUpYearAndARunEndingInJune) {
  test_support::TestFolder dir({}, true);
  calendar_grid();
  test_support::CalendarWalk c;
  c.yr_start = 2003;
  c.years = 2;
  c.warmup = 1;
  c.day_end = 166;  // 14 June 2004, a leap year
  c.day = [] {
    qlnk_module::qlnk_control.rech_grid(1, 1) = 2.0f;
    gb::HNEW(1, 1, 1) = 95.0;
    gb::HNEW(2, 1, 1) = 95.0;
    calendar_day();
  };
  test_support::walk_calendar(c);

  EXPECT_EQ(calendar_rows(dir, "qlnk_out_qk_balance_dy").size(), 166u);
  const auto months = calendar_rows(dir, "qlnk_out_qk_balance_mo");
  ASSERT_EQ(months.size(), 5u);  // January to May; no June line
  const auto years = calendar_rows(dir, "qlnk_out_qk_balance_yr");
  ASSERT_EQ(years.size(), 1u);
  EXPECT_EQ(years[0].substr(0, 32), "     166       6      14    2004");
  // The year: volume the average of its 166 days (2 x 5 m x 20 m2), recharge its total.
  EXPECT_NEAR(std::strtod(years[0].substr(32, 16).c_str(), nullptr), 200.0, 1e-4);
  EXPECT_NEAR(values_at(years[0].substr(64), 0, 13)[0], 332.0, 1e-2);
  // The run line: the mean volume, and the other terms per year of the 166 days summed.
  const auto run = calendar_rows(dir, "qlnk_out_qk_balance_aa");
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].substr(0, 32), "     166       6      14    2004");
  EXPECT_NEAR(std::strtod(run[0].substr(32, 16).c_str(), nullptr), 200.0, 1e-4);
  EXPECT_NEAR(values_at(run[0].substr(64), 0, 13)[0], 332.0 / (166.0 / 365.0), 0.1);
  // Grids: the year block on its last simulated day, divided by the 166 days summed; months
  // January to May only.
  const auto rech_yr = calendar_grid_lines(dir, "qlnk_out_qk_rech_yr");
  ASSERT_EQ(rech_yr.size(), 3u);
  EXPECT_EQ(rech_yr[1], "  0.20000E+01  0.00000E+00");
  EXPECT_EQ(calendar_grid_lines(dir, "qlnk_out_qk_rech_mo").size(), 5u * 3u);
}

TEST(QlnkOutCalendar, NoFlowDaysStayOutOfHeadAndConcentrationSums) {
  test_support::TestFolder dir({}, true);
  calendar_grid(true);
  auto& k = kv4n_module::kv4n_control;
  auto& a = kv4n_module::kv4n_arrays;
  k.NSPEC = 2;
  a.CONC.allocate(1, 2, 1, 2, 0.0f);
  a.ICSTAT.allocate(1, 2, 1, 2, 1);
  test_support::CalendarWalk c;
  c.yr_start = 2001;
  c.day_end = 31;
  c.day = [] {
    const int d = time_module::sim_time.jday;
    // Cell 1 is a no-flow cell on days 10 to 12 and carries head 10 and 3 g/m3 of nitrate
    // otherwise; cell 2 turns no-flow on the last day.
    gb::IBOUND(1, 1, 1) = (d >= 10 && d <= 12) ? 0 : 1;
    gb::IBOUND(2, 1, 1) = d == 31 ? 0 : 1;
    gb::HNEW(1, 1, 1) = gb::IBOUND(1, 1, 1) != 0 ? 10.0 : -1.0e30;
    gb::HNEW(2, 1, 1) = 20.0;
    kv4n_module::kv4n_arrays.CONC(1, 1) = 3.0f;
    kv4n_module::kv4n_arrays.CONC(1, 2) = 0.5f;
    kv4n_module::kv4n_arrays.CONC(2, 1) = 7.0f;
    calendar_day();
  };
  test_support::walk_calendar(c);

  for (const char* f : {"qlnk_out_qk_gwhead_mo", "qlnk_out_qk_gwhead_yr"}) {
    const auto l = calendar_grid_lines(dir, f);
    ASSERT_EQ(l.size(), 4u) << f;
    EXPECT_EQ(l[2], "  0.10000E+02 -0.88800E+03") << f;
  }
  const auto conc = calendar_grid_lines(dir, "qlnk_out_zt_conc_mo");
  const std::vector<std::string> expect = {" 2001 1", " layer: 1", " no3-n", "  0.30000E+01 -0.50000E+01", " p",
                                           "  0.50000E+00 -0.50000E+01", ""};
  EXPECT_EQ(conc, expect);
  EXPECT_EQ(calendar_grid_lines(dir, "qlnk_out_zt_conc_yr")[0], " 2001");

  // Nitrate and phosphorus lines: 149 and 136 characters; the average-annual line per year.
  for (const char* f : {"qlnk_out_zt_balance_dy_no3", "qlnk_out_zt_balance_mo_no3", "qlnk_out_zt_balance_aa_no3"})
    for (const auto& l : calendar_rows(dir, f)) EXPECT_EQ(l.size(), 149u) << f;
  for (const auto& l : calendar_rows(dir, "qlnk_out_zt_balance_yr_p")) EXPECT_EQ(l.size(), 136u);
  EXPECT_EQ(calendar_rows(dir, "qlnk_out_zt_balance_dy_p").size(), 31u);
  // Load grids of the listed recharge package: two labelled species blocks per period.
  const auto load = calendar_grid_lines(dir, "qlnk_out_zt_rech_mo");
  EXPECT_EQ(load, (std::vector<std::string>{" 2001 1", " no3-n", "  0.00000E+00  0.00000E+00", " p",
                                            "  0.00000E+00  0.00000E+00", ""}));
}

TEST(QlnkOutCalendar, RowsLongerThanALineContinueInTheSameLayout) {
  test_support::TestFolder dir({}, true);
  ASSERT_EQ(plat::open_unit(31999, dir.file("rows"), plat::output_options()), 0);
  std::vector<float> v(2 * 10001, 0.0f);
  v[0] = 123.456f;
  v[10000] = -0.5f;
  v[10001] = 1.0f;
  qlnk_out::grid_rows(31999, v.data(), 10001, 2);
  const auto l = lines_of(dir.get("rows"));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0].size(), 130000u);
  EXPECT_EQ(l[0].substr(0, 13), "  0.12346E+03");
  EXPECT_EQ(l[1], " -0.50000E+00");
  EXPECT_EQ(l[2].substr(0, 13), "  0.10000E+01");
  EXPECT_EQ(l[3], "  0.00000E+00");
}

TEST(QlnkOutCalendar, ARerunStartsFromEmptyPeriodsAfterTheSumsAreZeroed) {
  test_support::TestFolder dir({}, true);
  calendar_grid();
  auto month = [](int day_end, float rech) {
    test_support::CalendarWalk c;
    c.yr_start = 2001;
    c.day_end = day_end;
    c.day = [rech] {
      qlnk_module::qlnk_control.rech_grid(1, 1) = rech;
      gb::HNEW(1, 1, 1) = 95.0;
      calendar_day();
    };
    test_support::walk_calendar(c);
  };
  // A first run stops on 20 January, leaving 20 days in the month's sums; the re-run after the
  // reset covers January alone.
  month(20, 100.0f);
  const auto& s = qlnk_module::qlnk_output_sums;
  EXPECT_EQ(s.run.days, 20);
  qlnk_output_sums_zero();
  EXPECT_EQ(s.month.days, 0);
  EXPECT_EQ(s.run.days, 0);
  EXPECT_EQ(s.grid_month.flux[qlnk_module::FX_RECH](1, 1), 0.0f);
  EXPECT_EQ(s.grid_year.head(1, 1, 1), 0.0f);
  month(31, 1.0f);
  const auto rech_mo = calendar_grid_lines(dir, "qlnk_out_qk_rech_mo");
  ASSERT_EQ(rech_mo.size(), 3u);
  EXPECT_EQ(rech_mo[1], "  0.10000E+01  0.00000E+00");
  // The run lines: the first run's (on its last day) and the re-run's, 31 days of 1 m3.
  const auto run = calendar_rows(dir, "qlnk_out_qk_balance_aa");
  ASSERT_EQ(run.size(), 2u);
  EXPECT_NEAR(values_at(run[1].substr(64), 0, 13)[0], 31.0 / (31.0 / 365.0), 1e-2);
}

}  // namespace
