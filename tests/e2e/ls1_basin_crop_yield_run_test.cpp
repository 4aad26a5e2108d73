// The basin crop-yield files of the example run: each year's basin yield of a crop is what its
// HRUs harvested (HRU area times the yield per hectare of "crop_yld_yr.txt"), and the run's
// line is the mean of the printed years.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

TEST(Ls1BasinCropYieldRun, BasinYieldsAreTheHarvestsOfTheHrus) {
  e2e::ProjectRun run("examples/basic");
  // The yearly HRU crop-yield table as well as the basin files, which need no switch.
  std::string prt = run.file("print.prt");
  prt = std::regex_replace(prt, std::regex("\n( *)n( +)y( +)y( +)y\n"), "\n$1y$2y$3y$4y\n", std::regex_constants::format_first_only);
  run.write_file("print.prt", prt);
  ASSERT_EQ(run.run(), 0) << run.console();
  ASSERT_TRUE(run.has_file("crop_yld_yr.txt"));

  // HRU areas from "hru.con" (number, name, gis id, area, ...).
  std::map<int, double> area;
  const auto con = lines_of(run.file("hru.con"));
  for (std::size_t i = 2; i < con.size(); ++i) {
    std::istringstream s(con[i]);
    int n = 0;
    std::string name;
    int gis = 0;
    double a = 0.0;
    if (s >> n >> name >> gis >> a) area[n] = a;
  }
  ASSERT_FALSE(area.empty());

  // Expected basin sums per (year, crop) from the HRU lines: jday mon day yr unit name mass ...
  std::map<std::pair<int, std::string>, std::pair<double, double>> want;  // area ha, yield t
  const auto hru = lines_of(run.file("crop_yld_yr.txt"));
  for (std::size_t i = 3; i < hru.size(); ++i) {
    std::istringstream s(hru[i]);
    int jday = 0, mon = 0, day = 0, yr = 0, unit = 0;
    std::string name;
    double mass = 0.0;
    ASSERT_TRUE(static_cast<bool>(s >> jday >> mon >> day >> yr >> unit >> name >> mass)) << hru[i];
    if (mass <= 0.0) continue;
    auto& w = want[{yr, name}];
    w.first += area.at(unit);
    w.second += area.at(unit) * mass / 1000.0;
  }
  ASSERT_FALSE(want.empty()) << "the example harvests nothing";

  // Year lines: year, plant number, name, area, yield, yield per area.
  double run_area = 0.0, run_yield = 0.0;
  int years_with_harvest = 0;
  for (const auto& l : lines_of(run.file("basin_crop_yld_yr.txt"))) {
    std::istringstream s(l);
    int yr = 0, no = 0;
    std::string name;
    double a = 0.0, y = 0.0, ya = 0.0;
    if (!(s >> yr >> no >> name >> a >> y >> ya)) continue;
    const auto it = want.find({yr, name});
    const double wa = it == want.end() ? 0.0 : it->second.first;
    const double wy = it == want.end() ? 0.0 : it->second.second;
    EXPECT_NEAR(a, wa, 1e-3) << l;
    EXPECT_NEAR(y, wy, 1e-3 * std::max(1.0, wy)) << l;
    if (a > 0.0) {
      EXPECT_NEAR(ya, y / a, 1e-5 * std::max(1.0, ya)) << l;
    }
    if (it == want.end()) continue;
    ++years_with_harvest;
    if (name == want.begin()->first.second) {
      run_area += a;
      run_yield += y;
    }
  }
  EXPECT_EQ(years_with_harvest, static_cast<int>(want.size()));

  // The run's line of the first harvested crop: the year sums over the printed years of
  // "time.sim" (2023 and the leap year 2024: 731 days, 731 / 365 printed years).
  const double printed_years = 731.0 / 365.0;
  bool found = false;
  for (const auto& l : lines_of(run.file("basin_crop_yld_aa.txt"))) {
    std::istringstream s(l);
    int yr = 0, no = 0;
    std::string name;
    double a = 0.0, y = 0.0, ya = 0.0;
    if (!(s >> yr >> no >> name >> a >> y >> ya) || name != want.begin()->first.second) continue;
    found = true;
    EXPECT_EQ(yr, 2024);
    EXPECT_NEAR(a, run_area / printed_years, 1e-3);
    EXPECT_NEAR(y, run_yield / printed_years, 1e-3 * std::max(1.0, y));
    EXPECT_NEAR(ya, run_yield / run_area, 1e-5 * std::max(1.0, ya));
  }
  EXPECT_TRUE(found);
}

}  // namespace
