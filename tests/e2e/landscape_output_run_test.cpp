// The landscape tables of the example run: the HRU, landscape-unit and basin tables that its
// "print.prt" asks for are written, the yearly water balance of every HRU closes, and the
// basin's yearly values are the element-weighted HRU values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

// The data lines of a table (after its title, column and units lines) as their reals from
// column `first` on, 12 characters each, keyed by their object number and year.
struct Row {
  int unit, yr;
  std::vector<double> v;
};
std::vector<Row> table_rows(const std::string& text, std::size_t first) {
  std::vector<Row> rows;
  const auto l = lines_of(text);
  for (std::size_t i = 3; i < l.size(); ++i) {
    Row r;
    r.yr = std::atoi(l[i].substr(18, 6).c_str());
    r.unit = std::atoi(l[i].substr(24, 8).c_str());
    for (std::size_t p = first; p + 12 <= l[i].size(); p += 12) r.v.push_back(std::strtod(l[i].substr(p, 12).c_str(), nullptr));
    rows.push_back(r);
  }
  return rows;
}

enum Wb {
  precip = 0, surq_gen = 3, latq = 4, perc = 6, et = 7, surq_cont = 11, sw_init = 13, sw_final = 14, sno_init = 17,
  sno_final = 18, qtile = 21, irr = 22, surq_runon = 23, latq_runon = 24, gwsoilq = 32, satex = 33, laglatq = 37,
  wet_evap = 39, wet_stor = 41
};

class ExampleLandscapeTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new e2e::ProjectRun("examples/basic");
    // The daily HRU water balance too: it shows the lateral lag storage at each day's end.
    std::string prt = run_->file("print.prt");
    const auto at = prt.find("hru_wb                n");
    ASSERT_NE(at, std::string::npos);
    prt[at + 22] = 'y';
    run_->write_file("print.prt", prt);
    ASSERT_EQ(run_->run(), 0) << run_->console();
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static e2e::ProjectRun* run_;
};
e2e::ProjectRun* ExampleLandscapeTables::run_ = nullptr;

TEST_F(ExampleLandscapeTables, PrintPrtTablesAreWritten) {
  for (const char* f : {"hru_wb_yr.txt", "hru_wb_aa.txt", "hru_nb_yr.txt", "hru_ls_aa.txt", "hru_pw_yr.txt",
                        "lsunit_wb_yr.txt", "lsunit_pw_aa.txt", "basin_wb_day.txt", "basin_nb_day.txt",
                        "basin_wb_aa.txt", "basin_pw_yr.txt"}) {
    ASSERT_TRUE(run_->has_file(f)) << f;
    EXPECT_GT(lines_of(run_->file(f)).size(), 3u) << f;
  }
  // Two years of four HRUs; two landscape units; every day of 2023 and 2024 for the basin.
  EXPECT_EQ(lines_of(run_->file("hru_wb_yr.txt")).size(), 3u + 8u);
  EXPECT_EQ(lines_of(run_->file("lsunit_wb_yr.txt")).size(), 3u + 4u);
  EXPECT_EQ(lines_of(run_->file("basin_wb_day.txt")).size(), 3u + 365u + 366u);
}

// Precipitation + irrigation + run-on = evapotranspiration + runoff generated ("surq_cont",
// before the surface lag) + lateral flow + percolation + tile flow (both as their lags release
// them) + change of soil water + change of snow + change of the lateral lag storage over the year
// (from the daily table's "laglatq" on the years' last days; saturation excess, tile flow and
// groundwater taken into the soil are zero here) + the paddy's evaporation ("wet_evap", outside
// "et") + the change of its ponded water (the daily table's "wet_stor" on the years' last days;
// HRU 3 starts with half of its 150 mm principal depth, "om_water.ini" and "hydrology.wet", 75 mm)
// + the change of the water on the plants' canopy, which no table prints: summed from the start
// of the run the years' residuals are the canopy's water at the year's end, between 0 and the
// canopy capacity ("canmx" of "hydrology.hyd": 1 mm for cropland, 2 mm for the grassland of HRUs
// 2 and 4), within the printing's three decimals.
TEST_F(ExampleLandscapeTables, YearlyHruWaterBalanceCloses) {
  const auto rows = table_rows(run_->file("hru_wb_yr.txt"), 58);
  ASSERT_EQ(rows.size(), 8u);
  std::map<std::pair<int, int>, double> lat_store_end;  // by HRU and year
  std::map<std::pair<int, int>, double> pond_end;       // by HRU and year
  for (const auto& d : table_rows(run_->file("hru_wb_day.txt"), 58)) {
    lat_store_end[{d.unit, d.yr}] = d.v[laglatq];
    pond_end[{d.unit, d.yr}] = d.v[wet_stor];
  }
  std::map<int, double> since_start;  // by HRU
  for (const auto& r : rows) {
    const auto& v = r.v;
    ASSERT_EQ(v.size(), 43u);
    const double lat_store_start = lat_store_end.count({r.unit, r.yr - 1}) ? lat_store_end[{r.unit, r.yr - 1}] : 0.0;
    const double pond_start = pond_end.count({r.unit, r.yr - 1}) ? pond_end[{r.unit, r.yr - 1}] : (r.unit == 3 ? 75.0 : 0.0);
    const double in = v[precip] + v[irr] + v[surq_runon] + v[latq_runon] + v[gwsoilq];
    const double out = v[et] + v[surq_cont] + v[latq] + v[perc] + v[qtile] + v[satex] + (v[sw_final] - v[sw_init]) +
                       (v[sno_final] - v[sno_init]) + (lat_store_end[{r.unit, r.yr}] - lat_store_start) + v[wet_evap] + (pond_end[{r.unit, r.yr}] - pond_start);
    EXPECT_GT(v[precip], 100.0) << "HRU " << r.unit << " " << r.yr;
    since_start[r.unit] += in - out;
    const double canmx = r.unit == 2 || r.unit == 4 ? 2.0 : 1.0;
    EXPECT_GE(since_start[r.unit], -0.01) << "HRU " << r.unit << " year " << r.yr;
    EXPECT_LE(since_start[r.unit], canmx + 0.01) << "HRU " << r.unit << " year " << r.yr;
  }
  // The second year starts where the first ended.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(rows[i + 4].v[sw_init], rows[i].v[sw_final]);
}

TEST_F(ExampleLandscapeTables, BasinYearIsTheElementWeightedHruYear) {
  const auto hru = table_rows(run_->file("hru_wb_yr.txt"), 58);
  const auto basin = table_rows(run_->file("basin_wb_yr.txt"), 58);
  ASSERT_EQ(basin.size(), 2u);
  const double frac[4] = {0.32432, 0.27027, 0.24324, 0.16216};
  for (std::size_t y = 0; y < 2; ++y) {
    double p = 0.0, q = 0.0;
    for (std::size_t j = 0; j < 4; ++j) {
      p += frac[j] * hru[y * 4 + j].v[precip];
      q += frac[j] * hru[y * 4 + j].v[surq_gen];
    }
    EXPECT_NEAR(basin[y].v[precip], p, 0.01);
    EXPECT_NEAR(basin[y].v[surq_gen], q, 0.01);
  }
}

}  // namespace
