// Whole runs of the example project's climate: a generated station and a measured one.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_support.h"

namespace {

TEST(ClimateRun, ExampleReadsBothStationsAndRuns) {
  e2e::ProjectRun p("examples/basic");
  ASSERT_EQ(p.run(), 0) << p.console();
  const std::string log = p.file("simulation.out");
  for (const char* step : {"reading from pet file", "reading from precipitation file", "reading from temperature file",
                           "reading from solar radiation file", "reading from relative humidity file",
                           "reading from wind file", "reading from wgn file", "reading from wx station file"}) {
    EXPECT_EQ(e2e::count_lines_starting(log, std::string(" ") + step), 1) << step;
  }
  // Every station name, series and generator was found.
  EXPECT_EQ(p.file("diagnostics.out").find("file not found"), std::string::npos) << p.file("diagnostics.out");
  const std::string co2 = p.file("co2.out");
  EXPECT_EQ(e2e::count_lines_starting(co2, " 2023 "), 1) << co2;
  EXPECT_EQ(e2e::count_lines_starting(co2, " 2024 "), 1) << co2;
  EXPECT_TRUE(p.has_file("success.fin"));
}

// A series file that its list names but that is missing stops the run naming the list's line,
// and is never created.
TEST(ClimateRun, MissingSeriesFileStopsAndIsNotCreated) {
  e2e::ProjectRun p("examples/basic");
  p.remove_file("sta_measured.pcp");
  EXPECT_EQ(p.run(), 1) << p.console();
  EXPECT_FALSE(p.has_file("sta_measured.pcp"));
  EXPECT_NE(p.console().find("pcp.cli line 3: the series file \"sta_measured.pcp\" is missing"), std::string::npos)
      << p.console();
}

TEST(ClimateRun, GeneratedStationWithoutGeneratorStops) {
  e2e::ProjectRun p("examples/basic");
  p.remove_file("weather-wgn.cli");
  EXPECT_NE(p.run(), 0);
  EXPECT_NE(p.console().find("Weather station sta_generated needs generated weather"), std::string::npos)
      << p.console();
  EXPECT_FALSE(p.has_file("success.fin"));
}

}  // namespace
