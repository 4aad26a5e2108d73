// Whole runs of the example project that show the database files being read: the example
// runs without reports, and a damaged copy of each file
// is reported by the run, naming the file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_support.h"

namespace {

TEST(InputRun, ExampleReadsItsDatabasesCleanly) {
  e2e::ProjectRun p("examples/basic");
  ASSERT_EQ(p.run(), 0) << p.console();
  const std::string d = p.file("diagnostics.out");
  // The channel names no initial, sediment or nutrient set and the four HRUs no initial
  // soil-plant set ("null"): none of it is reported, and nothing else is either.
  EXPECT_EQ(e2e::count_lines_starting(d, " null             not found ("), 0) << d;
  EXPECT_EQ(e2e::count_lines_starting(d, " null not found ("), 0) << d;
  // Beside the heading, only the two days the rain series marks missing are named.
  EXPECT_EQ(e2e::count_lines_starting(d, " sta_measured.pcp: 2 days the series mark missing (-99)"), 1) << d;
  EXPECT_EQ(e2e::count_lines_starting(d, " "), 2) << d;
}

TEST(InputRun, DamagedDatabaseLinesAreReportedByFileAndLine) {
  struct Case {
    const char* file;
    const char* text;
    int status;  // 0: reported and the run goes on (a line passed over); 1: the run stops
  };
  const Case cases[] = {
      {"fertilizer.frt", "title\nheader\nurea 0.46 x 0 0 1\n", 1},
      {"soils.sol", "title\nheader\ns1 1 B 1500 0.5 0.01 loam\n200 1.3 zero 10 1 20 60 20 0 0.1 0.3 0 0 7\n", 1},
      // The line of id -1 is passed over, and the aquifer that names record 1 then stops the run.
      {"aquifer.aqu", "title\nheader\n-1 aqu_main null\n", 1},
      {"hydrology.cha", "title\nheader\nhyd_main 8 1.2 slope 3.5 0.04 0.01 6 0.03 2\n", 1},
      {"hydrology.res", "title\nheader\nhyd_pond 0 0 12 big 15 45 0.01 0.6 0 0\n", 1},
      {"management.sch", "title\nheader\nfert_2yr 1 0\nfert 13 15 0 urea null 120\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    e2e::ProjectRun p("examples/basic");
    p.write_file(c.file, c.text);
    EXPECT_EQ(p.run() != 0, c.status != 0) << p.console();
    const std::string report = c.status == 0 ? p.file("diagnostics.out") : p.console();
    EXPECT_NE(report.find(c.file), std::string::npos) << report;
    EXPECT_NE(report.find("line"), std::string::npos) << report;
  }
}

}  // namespace
