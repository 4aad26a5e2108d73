// Whole runs of the example project: its pond's month lines close (storage change = inflow -
// outflow + precipitation - evaporation - seepage), and with a wetland on the western upland
// HRU every line of "wetland_balance_day.txt" closes (end - start volume = sum of the fluxes)
// and ends with the volume that the day line of the wetland table stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "control/plov_main.h"
#include "output/landscape_writers_support.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/fp_mode_guard.h"
#include "support/test_folder.h"

namespace {

using lsw_test::values_at;

// Runs the program as main does in a copy of the example project changed by `change`; returns
// the run's status.
int run_example(test_support::TestFolder& dir, const std::function<void()>& change = {}) {
  reset_all_modules();
  dir.enter();
  if (change) change();
  int status = 0;
  const test_support::FpModeGuard fp_mode;  // the run sets the program's mode
  testing::internal::CaptureStdout();
  try {
    plov_main();
  } catch (const plat::StopRun& s) {
    status = s.status;
  }
  plat::close_all_units();
  testing::internal::GetCapturedStdout();
  dir.leave();
  reset_all_modules();
  return status;
}

// The data lines of a table (past its three heading lines), as their values from `first` on.
std::vector<std::vector<double>> table_values(const test_support::TestFolder& dir, const std::string& file,
                                              std::size_t skip, std::size_t first) {
  std::vector<std::vector<double>> out;
  const auto l = test_support::lines_of(dir.get(file));
  for (std::size_t i = skip; i < l.size(); ++i) out.push_back(values_at(l[i], first, 15));
  return out;
}

// Replaces one line of a file of the current folder.
void replace_line(const std::string& file, const std::string& from, const std::string& to) {
  std::string text = test_support::read_file(file);
  const auto p = text.find(from);
  ASSERT_NE(p, std::string::npos) << file << ": " << from;
  text.replace(p, from.size(), to);
  test_support::write_file(file, text);
}

TEST(ReservoirTablesRun, MonthLinesOfThePondClose) {
  test_support::TestFolder dir("examples/basic");
  ASSERT_EQ(run_example(dir), 0);
  const auto m = table_values(dir, "reservoir_mon.txt", 3, 62);
  ASSERT_EQ(m.size(), 24u);
  for (std::size_t k = 1; k < m.size(); ++k) {
    const auto& v = m[k];
    const double change = v[4] - m[k - 1][4];
    const double fluxes = v[22] - v[40] + v[1] - v[2] - v[3];
    // Every value is printed with four significant digits.
    const double tol = 1e-3 * (std::abs(v[4]) + std::abs(v[22]) + std::abs(v[40]) + std::abs(v[1]));
    EXPECT_NEAR(change, fluxes, tol) << "month line " << k;
  }
  // The basin holds one reservoir: its basin lines carry the same totals.
  const auto b = table_values(dir, "basin_res_yr.txt", 3, 73);
  const auto y = table_values(dir, "reservoir_yr.txt", 3, 62);
  ASSERT_EQ(b.size(), 2u);
  ASSERT_EQ(y.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(b[k][0], y[k][1], 1e-3 * y[k][1]);     // precip
    EXPECT_NEAR(b[k][21], y[k][22], 1e-3 * y[k][22]);  // inflow
  }
}

TEST(WetlandTablesRun, EveryBalanceLineCloses) {
  test_support::TestFolder dir("examples/basic");
  const int status = run_example(dir, [] {
    // The western upland's wetland takes the place of the midslope's paddy.
    replace_line("hru-data.hru", "rice_lum  paddy_start  wet_paddy", "rice_lum  paddy_start  null");
    test_support::write_file("wetland.wet",
                             "wetland.wet: a wetland on the western upland\n"
                             "id  name  init  hyd  rel  sed  nut\n"
                             "1  wet_west  ini_pond  wet_hyd  pond_rel  sed_pond  nut_pond\n");
    test_support::write_file("hydrology.wet",
                             "hydrology.wet: its hydrology\n"
                             "name  psa  pdep  esa  edep  k  evrsv  p7  p8  p9  p10\n"
                             "wet_hyd  0.3  200.0  0.5  400.0  0.5  0.8  1.2  1.1  0.9  0.4\n");
    replace_line("hru-data.hru", "agrl_lum  crop_start  null  null", "agrl_lum  crop_start  wet_west  null");
  });
  ASSERT_EQ(status, 0);
  const auto bal = table_values(dir, "wetland_balance_day.txt", 19, 62);
  const auto day = table_values(dir, "wetland_day.txt", 3, 62);
  ASSERT_EQ(bal.size(), 731u);
  ASSERT_EQ(day.size(), 731u);
  int held = 0;
  for (std::size_t k = 0; k < bal.size(); ++k) {
    const auto& v = bal[k];
    ASSERT_EQ(v.size(), 13u);
    double fluxes = 0.0, scale = 1.0;
    for (std::size_t i = 4; i < 13; ++i) fluxes += v[i];
    for (std::size_t i = 2; i < 13; ++i) scale = std::max(scale, std::abs(v[i]));
    EXPECT_NEAR(v[3] - v[2], fluxes, 1e-3 * scale) << "day " << k + 1;
    EXPECT_EQ(v[3], day[k][4]) << "day " << k + 1;  // end volume = stored water of the day line
    if (k > 0) {
      EXPECT_NEAR(v[2], bal[k - 1][3], 1e-3 * scale) << "day " << k + 1;
    }
    if (v[2] > 0.0) ++held;
  }
  EXPECT_GT(held, 10);
  EXPECT_EQ(table_values(dir, "wetland_mon.txt", 3, 62).size(), 24u);
}

}  // namespace
