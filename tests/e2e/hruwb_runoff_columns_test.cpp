// The runoff columns of the HRU water-balance tables in a whole run of the basic example, with a
// slow surface lag so that the lag storage holds runoff over from day to day: "surq_gen" is the
// runoff released by the lag, the surface flow that the HRU's outflow hydrograph carries;
// "surq_cont" the runoff generated before the lag; the water yield is the released surface,
// lateral and tile flow; and each day's water closes on the generated runoff.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

// A data line of an HRU table: its day, year and HRU number and its reals from column 58 on,
// 12 characters each.
struct HruwbRow {
  int jday, yr, unit;
  std::vector<double> v;
};
std::vector<HruwbRow> hruwb_rows(const std::string& text) {
  std::vector<HruwbRow> rows;
  const auto l = lines_of(text);
  for (std::size_t i = 3; i < l.size(); ++i) {
    HruwbRow r;
    r.jday = std::atoi(l[i].substr(0, 6).c_str());
    r.yr = std::atoi(l[i].substr(18, 6).c_str());
    r.unit = std::atoi(l[i].substr(24, 8).c_str());
    for (std::size_t p = 58; p + 12 <= l[i].size(); p += 12) r.v.push_back(std::strtod(l[i].substr(p, 12).c_str(), nullptr));
    rows.push_back(r);
  }
  return rows;
}

enum HruwbCol {
  hw_precip = 0, hw_surq_gen = 3, hw_latq = 4, hw_wateryld = 5, hw_perc = 6, hw_et = 7, hw_surq_cont = 11,
  hw_sw_init = 13, hw_sw_final = 14, hw_sno_init = 17, hw_sno_final = 18, hw_qtile = 21, hw_irr = 22,
  hw_surq_runon = 23, hw_latq_runon = 24, hw_gwsoilq = 32, hw_satex = 33, hw_lagsurf = 36, hw_laglatq = 37,
  hw_wet_evap = 39, hw_wet_stor = 41
};

// HRU areas of the example's "hru.con", ha.
const double hruwb_area[4] = {120.0, 100.0, 90.0, 60.0};

// Replaces the whole line that starts with `key` (the first word of the line).
std::string hruwb_replace_line(const std::string& text, const std::string& key, const std::string& line) {
  std::istringstream in(text);
  std::string out, l;
  while (std::getline(in, l)) {
    std::istringstream w(l);
    std::string first;
    w >> first;
    out += (first == key ? line : l) + "\n";
  }
  return out;
}

class HruwbRunoffColumns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new e2e::ProjectRun("examples/basic");
    // A surface lag coefficient of 0.05 (the example has 4): the lag storage releases a small
    // share of what it holds each day.
    std::string bsn = run_->file("parameters.bsn");
    const auto at = bsn.find("3.000 1.000 4.000 ");
    ASSERT_NE(at, std::string::npos);
    bsn.replace(at, 18, "3.000 1.000 0.050 ");
    run_->write_file("parameters.bsn", bsn);
    // The daily HRU water balance, and the surface outflow hydrograph of every HRU.
    run_->write_file("print.prt", hruwb_replace_line(run_->file("print.prt"), "hru_wb",
                                                      "hru_wb                y        n        y       y"));
    run_->write_file("object.prt",
                     "object.prt: surface outflow of the HRUs\n"
                     "numb  obj_typ  obj_num  print  file\n"
                     "1     hru      1        sur    hru1_sur.txt\n"
                     "2     hru      2        sur    hru2_sur.txt\n"
                     "3     hru      3        sur    hru3_sur.txt\n"
                     "4     hru      4        sur    hru4_sur.txt\n");
    ASSERT_EQ(run_->run(), 0) << run_->console();
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static e2e::ProjectRun* run_;
};
e2e::ProjectRun* HruwbRunoffColumns::run_ = nullptr;

// The yearly "surq_gen" of each HRU is the year's surface outflow of the HRU (m3) over its area,
// and "surq_cont" differs from it by what the lag storage gained over the year.
TEST_F(HruwbRunoffColumns, SurqGenIsTheSurfaceOutflowAndSurqContTheGeneratedRunoff) {
  const auto yr = hruwb_rows(run_->file("hru_wb_yr.txt"));
  const auto day = hruwb_rows(run_->file("hru_wb_day.txt"));
  ASSERT_EQ(yr.size(), 8u);
  ASSERT_EQ(day.size(), 4u * (365u + 366u));
  // The lag storage of each HRU at the end of each year (none before the first).
  std::map<std::pair<int, int>, double> lag_end;
  for (const auto& d : day) lag_end[{d.unit, d.yr}] = d.v[hw_lagsurf];
  double held_over = 0.0;
  for (int u = 1; u <= 4; ++u) {
    std::map<int, double> outflow;  // m3 by year
    const auto sur = lines_of(run_->file("hru" + std::to_string(u) + "_sur.txt"));
    ASSERT_EQ(sur.size(), 1u + 365u + 366u);
    for (std::size_t i = 1; i < sur.size(); ++i) {
      std::istringstream w(sur[i]);
      int jday, mon, dd, year;
      std::string name, type;
      double flo;
      w >> jday >> mon >> dd >> year >> name >> type >> flo;
      outflow[year] += flo;
    }
    for (const auto& r : yr) {
      if (r.unit != u) continue;
      SCOPED_TRACE("HRU " + std::to_string(u) + " year " + std::to_string(r.yr));
      EXPECT_NEAR(r.v[hw_surq_gen], outflow[r.yr] / (10.0 * hruwb_area[u - 1]), 0.002);
      const double before = lag_end.count({u, r.yr - 1}) ? lag_end[{u, r.yr - 1}] : 0.0;
      const double gained = lag_end[{u, r.yr}] - before;
      EXPECT_NEAR(r.v[hw_surq_cont] - r.v[hw_surq_gen], gained, 0.003);
      held_over = std::max(held_over, std::fabs(gained));
    }
  }
  // The lag held enough over the years' ends for the two columns to differ in print.
  EXPECT_GT(held_over, 0.05);
}

// The water yield is the sum of the released surface, lateral and tile flows, in every table.
TEST_F(HruwbRunoffColumns, WaterYieldIsTheReleasedFlows) {
  for (const char* f : {"hru_wb_day.txt", "hru_wb_yr.txt"}) {
    SCOPED_TRACE(f);
    for (const auto& r : hruwb_rows(run_->file(f))) {
      ASSERT_EQ(r.v.size(), 43u);
      EXPECT_NEAR(r.v[hw_wateryld], r.v[hw_surq_gen] + r.v[hw_latq] + r.v[hw_qtile], 0.002)
          << "HRU " << r.unit << " day " << r.jday << " " << r.yr;
    }
  }
}

// Each day: precipitation + irrigation + run-on + groundwater into the soil = evapotranspiration
// + generated runoff + released lateral and tile flow + percolation + saturation excess + change
// of soil water, snow and lateral lag storage ("laglatq" holds it at the end of the day) + the
// paddy's evaporation ("wet_evap", outside "et") and the change of its ponded water ("wet_stor" at
// the end of the day; HRU 3 starts with half of its 150 mm principal depth, 75 mm) + the change of
// the water on the plants' canopy.
TEST_F(HruwbRunoffColumns, DailyWaterClosesOnTheGeneratedRunoff) {
  const auto day = hruwb_rows(run_->file("hru_wb_day.txt"));
  ASSERT_FALSE(day.empty());
  std::map<int, double> laglatq;            // by HRU, at the end of the day before
  std::map<int, double> pond = {{3, 75.0}};  // likewise
  std::map<int, double> canopy;             // by HRU: the residuals since the start of the run
  for (const auto& r : day) {
    const auto& v = r.v;
    const double in = v[hw_precip] + v[hw_irr] + v[hw_surq_runon] + v[hw_latq_runon] + v[hw_gwsoilq];
    const double out = v[hw_et] + v[hw_surq_cont] + v[hw_latq] + v[hw_perc] + v[hw_qtile] + v[hw_satex] +
                       (v[hw_sw_final] - v[hw_sw_init]) + (v[hw_sno_final] - v[hw_sno_init]) +
                       (v[hw_laglatq] - laglatq[r.unit]) + v[hw_wet_evap] + (v[hw_wet_stor] - pond[r.unit]);
    // What the day's water leaves open is the change of the water on the plants' canopy, which no
    // table prints: summed from the start of the run it is the canopy's water at the end of the
    // day, between 0 and the canopy capacity ("canmx" of "hydrology.hyd": 1 mm for cropland, 2 mm
    // for the grassland of HRUs 2 and 4), within the rounding of the printed days.
    canopy[r.unit] += in - out;
    const double canmx = r.unit == 2 || r.unit == 4 ? 2.0 : 1.0;
    EXPECT_GE(canopy[r.unit], -0.05) << "HRU " << r.unit << " day " << r.jday << " " << r.yr;
    EXPECT_LE(canopy[r.unit], canmx + 0.05) << "HRU " << r.unit << " day " << r.jday << " " << r.yr;
    laglatq[r.unit] = v[hw_laglatq];
    pond[r.unit] = v[hw_wet_stor];
  }
}

}  // namespace
