// Whole runs of the basic example, whose midslope HRU is a rice paddy: the pond starts half full
// from its organic-mineral set, every day's balance line closes, each day starts where the one
// before ended, and between flooding and draining the ponded irrigation keeps the pond above its
// lower depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

struct WetlandDay {
  int mon = 0, day = 0;
  double area = 0, depth = 0, vol_beg = 0, vol_end = 0, sum = 0, size = 0, irrig = 0, outflow = 0, seepage = 0;
};

// The day lines of "wetland_balance_day.txt" for the named HRU; sum is vol_beg plus every
// gain and loss of the day (losses are negative), size the sum of their magnitudes.
std::vector<WetlandDay> wetland_days(const std::string& text, const std::string& hru) {
  std::vector<WetlandDay> days;
  std::istringstream s(text);
  std::string line;
  while (std::getline(s, line)) {
    std::istringstream f(line);
    int jday = 0, mon = 0, day = 0, yr = 0, unit = 0;
    long long gis = 0;
    std::string name;
    double v[13] = {};
    f >> jday >> mon >> day >> yr >> unit >> gis >> name;
    for (double& x : v) f >> x;
    if (!f || name != hru) continue;
    WetlandDay d{mon, day, v[0], v[1], v[2], v[3], v[2], v[2], v[5], v[11], v[12]};
    for (int k = 4; k < 13; ++k) {
      d.sum += v[k];
      d.size += std::fabs(v[k]);
    }
    days.push_back(d);
  }
  return days;
}

TEST(HruWetlandRun, PaddyStartsFromItsSetAndEveryDayCloses) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string diag = run.file("diagnostics.out");
  EXPECT_EQ(diag.find("not found (wet"), std::string::npos) << diag;
  EXPECT_EQ(diag.find("not found (res-init-om)"), std::string::npos) << diag;

  const auto days = wetland_days(run.file("wetland_balance_day.txt"), "hru_midslope");
  ASSERT_EQ(days.size(), 731u);  // 2023 and the leap year 2024
  // Half of the principal volume, 150 mm over the HRU's 90 ha, on the first morning.
  EXPECT_NEAR(days[0].vol_beg, 0.5 * 150.0 * 10.0 * 90.0, 1.0);
  double prev_end = days[0].vol_beg;
  int wet = 0;
  double released = 0.0, seeped = 0.0;
  for (std::size_t k = 0; k < days.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& d = days[k];
    // The table prints about five significant digits of each term.
    const double tol = 1e-3 * std::max(1.0, d.size);
    EXPECT_NEAR(d.vol_end, d.sum, tol);
    EXPECT_NEAR(d.vol_beg, prev_end, tol);
    EXPECT_GE(d.vol_end, 0.0);
    prev_end = d.vol_end;
    if (d.vol_end > 0.0) ++wet;
    released -= d.outflow;
    seeped -= d.seepage;
  }
  EXPECT_GT(wet, 300);
  // The paddy spills above its principal volume and seeps into the soil.
  EXPECT_GT(released, 0.0);
  EXPECT_GT(seeped, 0.0);
}

// The paddy's schedule floods it on 12 May ("irrp" with "paddy_flood": refill to 130 mm whenever
// the pond's depth is below 100 mm, at an efficiency of 0.9) and drains it from 25 August (the same
// operation with 0 mm). Between those days the pond's depth never falls far below 100 mm: a day's
// losses are at most a rice pond's evaporation of some 8 mm and the seepage of 24 h x 0.1 mm/h
// = 2.4 mm over the HRU, which the pond (never less than half of the HRU) holds within 5 mm of
// depth, so every such day ends deeper than 100 - 13 mm, above 0.08 m; a refill never brings more
// than the 130 mm over the HRU's 90 ha it can ask for. Outside those days nothing is supplied.
TEST(HruWetlandRun, PaddyIsKeptAboveItsLowerDepthWhileFlooded) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto days = wetland_days(run.file("wetland_balance_day.txt"), "hru_midslope");
  ASSERT_EQ(days.size(), 731u);
  const double mm = 10.0 * 90.0;  // m3 per mm over the HRU
  double supplied = 0.0;
  int flooded_days = 0;
  for (std::size_t k = 0; k < days.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& d = days[k];
    EXPECT_NEAR(d.vol_end, d.sum, 1e-3 * std::max(1.0, d.size));
    const int md = 100 * d.mon + d.day;
    // From the day after flooding to the day before draining.
    const bool flooded = md > 512 && md < 825;
    if (flooded) {
      ++flooded_days;
      EXPECT_GT(d.depth, 0.080);
      EXPECT_LE(d.irrig, 130.0 * mm);
      supplied += d.irrig;
    } else if (md < 512 || md > 825) {
      EXPECT_EQ(d.irrig, 0.0);
    }
  }
  // 13 May to 24 August: 19 + 30 + 31 + 24 = 104 days in each of the two years.
  EXPECT_EQ(flooded_days, 2 * 104);
  EXPECT_GT(supplied, 0.0);
}

}  // namespace
