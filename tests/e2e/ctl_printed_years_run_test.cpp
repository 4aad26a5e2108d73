// Printed years of a whole run: warm-up years print nothing and stay out of the average-annual
// divisor, a run that starts mid-year or ends early divides by the days it printed, and the
// year's last day of a shortened last year closes the year and the run.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

// Data lines of a table: those whose first word is a number (titles and headings are not).
std::vector<std::vector<std::string>> ctl_data_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& line : lines_of(text)) {
    std::istringstream s(line);
    std::vector<std::string> words;
    for (std::string w; s >> w;) words.push_back(w);
    if (!words.empty() && words[0].find_first_not_of("0123456789") == std::string::npos) rows.push_back(words);
  }
  return rows;
}

double ctl_num(const std::vector<std::string>& row, std::size_t i) { return i < row.size() ? std::stod(row[i]) : NAN; }

struct CtlYearsCase {
  const char* what;
  const char* period;  // start day, start year, end day, end year, steps of "time.sim"
  int warmup;
  double printed_days;
  std::vector<int> year_lines;  // "yr" of the yearly basin lines, in order
  std::vector<int> year_days;   // their day of year
};

TEST(CtlPrintedYearsRun, AverageAnnualLinesDivideTheYearsPrintedAfterTheWarmUp) {
  const CtlYearsCase cases[] = {
      {"every year printed", "1 2023 0 2024 1", 0, 731.0, {2023, 2024}, {365, 366}},
      {"first year a warm-up year", "1 2023 0 2024 1", 1, 366.0, {2024}, {366}},
      {"mid-year start, early end", "200 2023 100 2024 1", 0, 166.0 + 100.0, {2023, 2024}, {365, 100}},
      {"warm-up, then a shortened last year", "200 2023 100 2024 1", 1, 100.0, {2024}, {100}},
      {"every year a warm-up year", "1 2023 0 2024 1", 2, 0.0, {}, {}},
  };
  for (const auto& c : cases) {
    e2e::ProjectRun run("examples/basic");
    run.write_file("time.sim", std::string("title\nheader\n") + c.period + "\n");
    // The third line of "print.prt" holds the warm-up years and the print window (all defaults).
    auto prt = lines_of(run.file("print.prt"));
    ASSERT_GT(prt.size(), 3u);
    prt[2] = std::to_string(c.warmup) + " 0 0 0 0 1";
    std::string text;
    for (const auto& l : prt) text += l + "\n";
    run.write_file("print.prt", text);
    ASSERT_EQ(run.run(), 0) << c.what << "\n" << run.console();

    // Daily lines only in printed years: one per printed day.
    EXPECT_EQ(static_cast<double>(ctl_data_rows(run.file("basin_wb_day.txt")).size()), c.printed_days) << c.what;

    // Yearly lines (jday, mon, day, yr, unit, gis_id, name, precip, ...) close each printed year
    // on its last simulated day.
    const auto years = ctl_data_rows(run.file("basin_wb_yr.txt"));
    ASSERT_EQ(years.size(), c.year_lines.size()) << c.what;
    double precip_sum = 0.0;
    for (std::size_t i = 0; i < years.size(); ++i) {
      EXPECT_EQ(std::stoi(years[i][3]), c.year_lines[i]) << c.what;
      EXPECT_EQ(std::stoi(years[i][0]), c.year_days[i]) << c.what;
      precip_sum += ctl_num(years[i], 7);
    }

    // The average-annual line: the printed years' sum over the printed days in years of 365 days
    // (no run here is made of leap years only).
    const auto aa = ctl_data_rows(run.file("basin_wb_aa.txt"));
    const auto crop_yr = ctl_data_rows(run.file("basin_crop_yld_yr.txt"));
    const auto crop_aa = ctl_data_rows(run.file("basin_crop_yld_aa.txt"));
    // Crop-yield years are written in every year, warm-up years included, a line for each plant
    // the HRUs grow (the crop field's corn, the pastures' grass, never harvested, and the paddy's
    // rice); the run's lines once.
    EXPECT_EQ(crop_yr.size(), 2u * 3u) << c.what;
    ASSERT_EQ(crop_aa.size(), 3u) << c.what;
    if (c.printed_days == 0.0) {
      EXPECT_TRUE(aa.empty()) << c.what;
      for (const auto& run_line : crop_aa) EXPECT_EQ(ctl_num(run_line, 4), 0.0) << c.what;  // nothing averaged
      continue;
    }
    const double yrs_prt = c.printed_days / 365.0;
    ASSERT_EQ(aa.size(), 1u) << c.what;
    const double precip_aa = precip_sum / yrs_prt;
    EXPECT_NEAR(ctl_num(aa[0], 7), precip_aa, 1e-4 * precip_aa + 2e-3) << c.what;
    // Yield of the run, crop by crop: the printed years' yields over the printed years.
    for (const auto& run_line : crop_aa) {
      double yield_sum = 0.0;
      for (const auto& row : crop_yr) {
        if (row[2] == run_line[2] && std::stoi(row[0]) > 2024 - static_cast<int>(c.year_lines.size()))
          yield_sum += ctl_num(row, 4);
      }
      EXPECT_NEAR(ctl_num(run_line, 4), yield_sum / yrs_prt, 1e-4 * yield_sum + 1e-3) << c.what << " " << run_line[2];
    }
  }
}

}  // namespace
