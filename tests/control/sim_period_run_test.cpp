// Whole runs of the example project over one common year, 2023, with different end days in
// "time.sim": an end day not above 0 ends the run on 31 December, as an end day of 365 does, and
// so does 366, which diagnostics.out notes; an end day beyond 366 stops naming the file and the
// line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "control/module_reset.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

struct PeriodRun {
  int status = -1;
  std::string console;
  std::map<std::string, std::string> outputs;  // every "*.txt" table the run wrote
  std::string diagnostics;                      // "diagnostics.out"
};

PeriodRun run_with_period(const std::string& values) {
  reset_all_modules();
  test_support::TestFolder dir("examples/basic", true);
  dir.put("time.sim", "time.sim: one year\nday_start  yrc_start   day_end   yrc_end      step\n" + values + "\n");
  PeriodRun r;
  r.status = test_support::run_plov_here(&r.console);
  dir.leave();
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && e.path().extension() == ".txt") r.outputs[name] = test_support::read_file(e.path());
    if (name == "diagnostics.out") r.diagnostics = test_support::read_file(e.path());
  }
  reset_all_modules();
  return r;
}

// The day-of-year column of the last data line of "basin_wb_day.txt" (columns: jday, mon, day,
// yr, ...).
int last_day_of_basin_day_table(const std::string& text) {
  static const std::regex row(R"(^ *([0-9]+) +[0-9]+ +[0-9]+ +([0-9]+) )");
  int last = 0;
  for (const std::string& l : test_support::lines_of(text)) {
    std::smatch m;
    if (std::regex_search(l, m, row)) last = std::stoi(m[1]);
  }
  return last;
}

TEST(SimulationPeriodRun, EndDayNotAboveZeroEndsOnTheYearsLastDayAndOneBeyondItStops) {
  // The last simulated day is the year's length when the end day is not above 0: 0 and -5 give
  // 365. Each run is therefore the run whose end day is 365.
  const PeriodRun full = run_with_period("1 2023 365 2023 1");
  ASSERT_EQ(full.status, 0) << full.console;
  ASSERT_TRUE(full.outputs.count("basin_wb_day.txt"));
  EXPECT_EQ(last_day_of_basin_day_table(full.outputs.at("basin_wb_day.txt")), 365);
  for (const char* values : {"1 2023 0 2023 1", "1 2023 -5 2023 1", "1 2023 366 2023 1"}) {
    SCOPED_TRACE(values);
    const PeriodRun r = run_with_period(values);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(r.console.find("beyond the"), std::string::npos);
    for (const auto& [name, text] : full.outputs) {
      const auto it = r.outputs.find(name);
      ASSERT_NE(it, r.outputs.end()) << name;
      EXPECT_TRUE(it->second == text) << name << " differs";
    }
    const bool noted = r.diagnostics.find("time.sim line 3: end day 366 beyond the 365 days of 2023: the run ends "
                                          "on 31 December (day 365)") != std::string::npos;
    EXPECT_EQ(noted, std::string(values) == "1 2023 366 2023 1") << r.diagnostics;
  }
  // A day that no year holds is a mistyped date: the run stops before its first day.
  for (const char* values : {"1 2023 367 2023 1", "1 2023 400 2023 1"}) {
    SCOPED_TRACE(values);
    const PeriodRun r = run_with_period(values);
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_NE(r.console.find("time.sim line 3: end day " + std::string(values).substr(7, 3) +
                             " beyond the 365 days of 2023"),
              std::string::npos)
        << r.console;
  }
  // An end day inside the year still ends the run there: day 100.
  const PeriodRun part = run_with_period("1 2023 100 2023 1");
  ASSERT_EQ(part.status, 0) << part.console;
  EXPECT_EQ(last_day_of_basin_day_table(part.outputs.at("basin_wb_day.txt")), 100);
}

}  // namespace
