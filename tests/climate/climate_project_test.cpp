// The climate inputs of the example project: one station with generated weather and one with
// measured precipitation and temperature, read and run over the example's two years.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "climate/atmodep.h"
#include "climate/cli_daily.h"
#include "climate/climate_module.h"
#include "climate/climate_read.h"
#include "climate/climate_support.h"
#include "climate/weather_sta.h"
#include "control/time_module.h"
#include "input/database_counts_module.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

using namespace climate_module;
using climate_testing::ClimateTest;

class ExampleClimate : public ClimateTest {
 protected:
  void SetUp() override {
    ClimateTest::SetUp();
    const std::filesystem::path example = std::filesystem::path(PLOV_SOURCE_DIR) / "examples" / "basic";
    for (const char* f : {"weather-sta.cli", "weather-wgn.cli", "pcp.cli", "tmp.cli", "sta_measured.pcp",
                          "sta_measured.tmp"}) {
      std::filesystem::copy_file(example / f, dir.path() / f);
    }
    ASSERT_EQ(plat::open_unit(plat::LOG_UNIT, "simulation.out", plat::output_options()), 0);
    set_run(2023, 1, 2);
  }
  // The measured series as the file holds it: value of (year, day).
  std::map<std::pair<int, int>, float> measured_pcp() const {
    std::map<std::pair<int, int>, float> values;
    std::istringstream in(get("sta_measured.pcp"));
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(in, line);
    int y = 0, d = 0;
    float v = 0.f;
    while (in >> y >> d >> v) values[{y, d}] = v;
    return values;
  }
};

TEST_F(ExampleClimate, ReadsBothStationsAndLogsEachStep) {
  ::testing::internal::CaptureStdout();
  climate_read_all();
  const std::string console = ::testing::internal::GetCapturedStdout();
  atmodep_cli_read();
  weather_sta_cli_read();
  const auto& dc = database_counts_module::database_counts;
  EXPECT_EQ(dc.weather_sta_count, 2);
  EXPECT_EQ(dc.wgn_count, 1);
  EXPECT_EQ(dc.pcp_count, 1);
  EXPECT_EQ(dc.tmp_count, 1);
  EXPECT_EQ(wst(2).gage_ix.pgage, 1);
  EXPECT_EQ(wst(2).gage_ix.tgage, 1);
  // The example's rain series marks two days missing: one line names them.
  const std::vector<std::string> expected_diagnostics{
      " sta_measured.pcp: 2 days the series mark missing (-99) are generated: day 143 of 2023, day 221 of 2024"};
  EXPECT_EQ(diagnostics(), expected_diagnostics);

  // The same progress lines on the screen and in the run log.
  const std::string log = get("simulation.out");
  EXPECT_EQ(log, console);
  std::istringstream in(log);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "");
  std::getline(in, line);
  EXPECT_TRUE(std::regex_match(line, std::regex(R"(  Date of Sim  [ 1]\d/[ 0-3]\d/\d{4} Time  [ 12]\d:[ 0-5]\d:[ 0-5]\d)")))
      << line;
  const char* steps[] = {"reading from pet file", "reading from precipitation file", "reading from temperature file",
                         "reading from solar radiation file", "reading from relative humidity file",
                         "reading from wind file", "reading from wgn file", "reading from wx station file"};
  std::vector<std::string> times;
  for (const char* s : steps) {
    ASSERT_TRUE(std::getline(in, line));
    std::string expected = " " + std::string(s);
    expected.resize(36, ' ');
    EXPECT_EQ(line.substr(0, 45), expected + "     Time") << line;
    EXPECT_EQ(line.size(), 55u) << line;
    times.push_back(line.substr(47));
  }
  // The temperature line carries the clock reading taken before the precipitation series.
  EXPECT_EQ(times[2], times[1]);
}

TEST_F(ExampleClimate, TwoYearsOfMeasuredAndGeneratedWeather) {
  ::testing::internal::CaptureStdout();
  climate_read_all();
  ::testing::internal::GetCapturedStdout();
  atmodep_cli_read();
  weather_sta_cli_read();

  const auto series = measured_pcp();
  set_day(2023, 1, 1);
  cli_pcp_daily(0);
  int generated_wet = 0, days = 0;
  double generated_sum = 0.0;
  for (int y = 1; y <= 2; ++y) {
    const int year = 2022 + y;
    for (int d = 1; d <= (year == 2024 ? 366 : 365); ++d) {
      set_day(year, d, y);
      cli_station_daily();
      ++days;
      const WEATHER_DAILY& g = wst(1).weather;
      const WEATHER_DAILY& m = wst(2).weather;
      const float value = series.at({year, d});
      if (value >= 0.f) {
        ASSERT_FLOAT_EQ(m.precip, value) << year << " " << d;
      } else {
        ASSERT_GE(m.precip, 0.f) << "missing day generated";
      }
      ASSERT_TRUE(std::isfinite(g.tmax) && std::isfinite(g.tmin) && std::isfinite(g.pet));
      ASSERT_LE(g.tmin, g.tmax);
      ASSERT_GE(g.rhum, 0.01f);
      ASSERT_LE(g.rhum, 0.99f);
      if (g.precip > 0.f) ++generated_wet;
      generated_sum += g.precip;
    }
  }
  // Two missing gauge days; the look-ahead of the run's last day, which is never simulated, is
  // generated but not counted.
  EXPECT_EQ(pcp_series(1).missing_days, 2);
  EXPECT_EQ(tmp_series(1).missing_days, 0);
  // The generator's climate: about 880 mm and a wet day in four.
  EXPECT_NEAR(generated_sum / 2.0, 880.0, 200.0);
  EXPECT_NEAR(static_cast<double>(generated_wet) / days, 0.27, 0.06);
}

}  // namespace
