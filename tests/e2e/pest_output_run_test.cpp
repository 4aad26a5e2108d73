// The pesticide, pathogen and constituent-hydrograph tables of the example run: the tables its
// "print.prt" asks for are written and listed, months add up to their year, and the basin
// tables are the sums of their objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

struct PestRow {
  int jday, yr, unit;
  std::vector<double> v;
};

// Data lines (after the title and column lines) with their reals from column 74 on.
std::vector<PestRow> rows_of(const std::string& text) {
  std::vector<PestRow> rows;
  const auto l = lines_of(text);
  for (std::size_t i = 2; i < l.size(); ++i) {
    PestRow r;
    r.jday = std::atoi(l[i].substr(0, 6).c_str());
    r.yr = std::atoi(l[i].substr(18, 6).c_str());
    r.unit = std::atoi(l[i].substr(24, 8).c_str());
    for (std::size_t p = 74; p + 12 <= l[i].size(); p += 12) r.v.push_back(std::strtod(l[i].substr(p, 12).c_str(), nullptr));
    rows.push_back(r);
  }
  return rows;
}

void expect_close(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, std::abs(want) * 2.0e-3 + 1.0e-9) << what;
}

class ExamplePestTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new e2e::ProjectRun("examples/basic");
    ASSERT_EQ(run_->run(), 0) << run_->console();
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static e2e::ProjectRun* run_;
};
e2e::ProjectRun* ExamplePestTables::run_ = nullptr;

TEST_F(ExamplePestTables, PrintPrtTablesAreWrittenAndListed) {
  const std::string listed = run_->file("files_out.out");
  for (const char* f : {"hru_pest_day.txt", "hru_pest_aa.txt", "channel_pest_mon.txt", "reservoir_pest_yr.txt",
                        "basin_ch_pest_day.txt", "basin_res_pest_aa.txt", "basin_ls_pest_yr.txt", "hru_path_yr.txt",
                        "hru_path_aa.txt", "hydout_pests_mon.txt", "hydin_salts_aa.txt", "hydout_paths_yr.txt"}) {
    EXPECT_TRUE(run_->has_file(f)) << f;
    EXPECT_NE(listed.find(f), std::string::npos) << f;
  }
  // Two years of four HRUs and one pesticide: a day line per HRU and day.
  EXPECT_EQ(lines_of(run_->file("hru_pest_day.txt")).size(), 2u + 4u * (365u + 366u));
  EXPECT_EQ(lines_of(run_->file("hru_path_yr.txt")).size(), 2u + 4u * 2u);
}

TEST_F(ExamplePestTables, MonthsAddUpToTheirYearForEveryHru) {
  std::map<std::pair<int, int>, std::vector<double>> months;  // (HRU, year) -> summed fluxes
  for (const PestRow& r : rows_of(run_->file("hru_pest_mon.txt"))) {
    auto& s = months[{r.unit, r.yr}];
    s.resize(r.v.size(), 0.0);
    for (std::size_t k = 2; k + 1 < r.v.size(); ++k) s[k] += r.v[k];
  }
  const auto years = rows_of(run_->file("hru_pest_yr.txt"));
  ASSERT_EQ(years.size(), 8u);
  for (const PestRow& y : years) {
    const auto& s = months[{y.unit, y.yr}];
    for (std::size_t k = 2; k + 1 < y.v.size(); ++k)
      expect_close(s[k], y.v[k], "HRU " + std::to_string(y.unit) + " field " + std::to_string(k + 1));
  }
}

TEST_F(ExamplePestTables, BasinChannelDaysAreTheSumOfTheChannels) {
  // (year, day) -> channel sums, and the sums of the magnitudes that bound their rounding.
  std::map<std::pair<int, int>, std::vector<double>> sum, mag;
  for (const PestRow& r : rows_of(run_->file("channel_pest_day.txt"))) {
    auto& s = sum[{r.yr, r.jday}];
    auto& m = mag[{r.yr, r.jday}];
    s.resize(r.v.size(), 0.0);
    m.resize(r.v.size(), 0.0);
    for (std::size_t k = 0; k < r.v.size(); ++k) {
      s[k] += r.v[k];
      m[k] += std::abs(r.v[k]);
    }
  }
  const auto basin = rows_of(run_->file("basin_ch_pest_day.txt"));
  ASSERT_EQ(basin.size(), 365u + 366u);
  for (const PestRow& b : basin) {
    const auto& s = sum[{b.yr, b.jday}];
    const auto& m = mag[{b.yr, b.jday}];
    ASSERT_EQ(s.size(), b.v.size());
    for (std::size_t k = 0; k < b.v.size(); ++k)
      EXPECT_NEAR(b.v[k], s[k], m[k] * 2.0e-3 + 1.0e-12) << b.yr << " day " << b.jday << " field " << k + 1;
  }
}

}  // namespace
