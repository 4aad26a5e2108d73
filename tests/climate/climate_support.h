// Test fixture of the climate tests: a fresh project folder made current, every module at its
// starting values, the clock of a small run and "diagnostics.out" open; the state is reset
// again after every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_folder.h"

namespace climate_testing {

class ClimateTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file into the project folder.
  void put(const std::string& name, const std::string& content) const;
  std::string get(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Lines of "diagnostics.out" after its heading, flushed first.
  std::vector<std::string> diagnostics() const;

  // Sets the clock as the time loop has it on day jday of simulation year yr_count.
  static void set_day(int yr, int jday, int yr_count);
  // Sets the run's period: nbyr years from (yr_start, day_start), steps per day.
  static void set_run(int yr_start, int day_start, int nbyr, int steps = 1);

  test_support::TestFolder dir;
};

// Every module back to its starting values and "diagnostics.out" opened afresh in the current
// folder, as at the start of a test (the clock is not set).
void reset_climate_state();

// One generator record as the file holds it: station line, header line, twelve monthly lines
// with the same values every month.
struct WgnMonth {
  float tmax = 20.f, tmin = 8.f, tmax_sd = 3.f, tmin_sd = 2.f;
  float pcp_mean = 90.f, pcp_sd = 8.f, pcp_skew = 1.5f;
  float pwd = 0.25f, pww = 0.55f, wet_days = 9.f;
  float halfhr_max = 12.f, solar = 15.f, dew = 6.f, wind = 3.f;
};
std::string wgn_record(const std::string& name, float lat, float elev, const WgnMonth& m = {});

}  // namespace climate_testing
