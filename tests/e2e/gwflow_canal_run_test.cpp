// Whole runs of the gwflow example with canals: one fed from outside the watershed, which the
// gwflow day runs, and one fed by channel 2, which the channel's day runs. Both stand far above
// the water table, so each seeps its bed's full rate A K d / b whenever it flows and its source
// holds the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

namespace {

// Canal 1 (no channel) at grid position 110 and canal 2 (channel 2, days 120 to 273) at position
// 210, a cell of channel 2, both 2 m wide, 1 m deep on a bed 0.5 m thick, 100 m long in their cells, stage 1000 m, bed
// K 0.05 m/day: 2 x 100 x 0.05 x 1 / 0.5 = 20 m3 a day each.
constexpr const char* kCanals =
    "gwflow.canals: two canals of the example\n"
    "2\n"
    "id channel width depth thickness first last\n"
    "1 0 2.0 1.0 0.5 1 366\n"
    "2 2 2.0 1.0 0.5 120 273\n"
    "canal_zones\n"
    "1\n"
    "1 0.05\n"
    "canal_cells\n"
    "2\n"
    "cell canal length elevation zone\n"
    "110 1 100.0 1000.0 1\n"
    "210 2 100.0 1000.0 1\n";

// The numbers of the rows of a balance file that hold n of them.
std::vector<std::vector<double>> rows_with(const std::string& text, std::size_t n, std::size_t skip = 0) {
  std::vector<std::vector<double>> rows;
  for (const std::string& l : lines_of(text)) {
    if (l.size() < skip) continue;
    std::istringstream in(l.substr(skip));
    std::vector<double> v;
    double x = 0.0;
    while (in >> x) v.push_back(x);
    if (v.size() == n) rows.push_back(v);
  }
  return rows;
}

}  // namespace

TEST(GwflowCanalRun, CanalsSeepTheirBedsRateAndEveryDayBalances) {
  e2e::ProjectRun run("examples/gwflow");
  run.replace("gwflow.input", "0            canal seepage", "1            canal seepage");
  // A closed streambed leaves channel 2's stored water (hundreds of m3 at the end of every day of
  // canal 2's window) to the canal: the streambed exchange runs first and, where the channel
  // loses to the grid, would take that water before the canal could.
  run.replace("gwflow.input", "streambed_hydraulic_conductivity (zone, m/day)\n1\n1  0.085",
              "streambed_hydraulic_conductivity (zone, m/day)\n1\n1  0.0");
  run.write_file("gwflow.canals", kCanals);
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_NE(run.file("gwflow_record").find(" canal-->groundwater seepage (gwflow.canals found)\n"), std::string::npos);
  // The watershed is 1188.24 ha: one m3 is 1000 / 1.18824e7 mm.
  const double mm = 1000.0 / 1.18824e7;

  // Days: year, day, ts, before, after, 15 terms (canl the 14th), error, ...
  const auto days = rows_with(run.file("gwflow_balance_gw_day"), 24);
  ASSERT_EQ(days.size(), 4u * 365u + 2u * 366u);
  double worst = 0.0;
  for (const auto& v : days) {
    SCOPED_TRACE(v[0] * 1000 + v[1]);
    worst = std::max(worst, std::fabs(v[20]));
    const int doy = static_cast<int>(v[1]);
    // Canal 1 seeps 20 m3 every day. Channel 2 holds enough water every day of canal 2's window
    // for its 20 m3 too; the channel runs after the gwflow day, so a day's row holds the channel's
    // seepage of the day before.
    const double canals = doy >= 121 && doy <= 274 ? 40.0 : 20.0;
    EXPECT_NEAR(v[18], canals * mm, 1e-3 * canals * mm);
  }
  EXPECT_LT(worst, 1e-3) << "largest daily balance error " << worst << " %";

  // Years: canl is the 15th value after the year: canal 1's days and canal 2's 154 days, 20 m3
  // each; every year closes (dvol = sum of rech .. fpln).
  const auto years = rows_with(run.file("gwflow_balance_gw_yr"), 17, 8);
  ASSERT_EQ(years.size(), 6u);
  for (std::size_t y = 0; y < 6; ++y) {
    const auto& v = years[y];
    const int yr = 2015 + static_cast<int>(y);
    const int ndays = (yr % 4 == 0) ? 366 : 365;
    SCOPED_TRACE(yr);
    EXPECT_NEAR(v[14], 20.0 * (ndays + 154) * mm, 1e-3 * 20.0 * (ndays + 154) * mm);
    double terms = 0.0, size = 0.0;
    for (std::size_t k = 1; k < 16; ++k) {
      terms += v[k];
      size += std::fabs(v[k]);
    }
    EXPECT_NEAR(v[0], terms, 1e-3 * size);
  }
  EXPECT_TRUE(run.has_file("gwflow_flux_canl"));
}
