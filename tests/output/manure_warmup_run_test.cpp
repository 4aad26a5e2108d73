// Whole runs of the watershed example: a manure application of a warm-up year does not show on
// the first printed day. The day lines of the manure source and demand tables of the printed
// years are the same whether or not the first year is printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/module_reset.h"
#include "platform/units.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

struct ManureDays {
  std::vector<std::string> source, demand;
};

// Runs the watershed example with the given warm-up years; returns the day lines of the manure
// tables from 2019 on.
ManureDays manure_day_lines(int warmup_years) {
  test_support::TestFolder dir("examples/watershed");
  reset_all_modules();
  dir.enter();
  EXPECT_TRUE(test_support::set_warmup_years(dir, warmup_years));
  std::string console;
  EXPECT_EQ(test_support::run_plov_here(&console), 0) << console;
  plat::close_all_units();
  dir.leave();
  reset_all_modules();
  auto printed_from_2019 = [&](const std::string& file) {
    std::vector<std::string> out;
    for (const auto& l : test_support::lines_of(dir.get(file)))
      if (l.size() > 24 && l[0] == ' ' && l.substr(18, 6) >= "  2019" && l.substr(18, 6) <= "  2022") out.push_back(l);
    return out;
  };
  return {printed_from_2019("manure_source_day.txt"), printed_from_2019("manure_demand_day.txt")};
}

TEST(ManureWarmUpRun, AWarmUpApplicationDoesNotShowOnTheFirstPrintedDay) {
  const auto printed = manure_day_lines(0);
  const auto warmed = manure_day_lines(1);
  ASSERT_FALSE(printed.source.empty());
  ASSERT_FALSE(printed.demand.empty());
  EXPECT_EQ(warmed.source, printed.source);
  EXPECT_EQ(warmed.demand, printed.demand);
  // The first printed day of the warm-up run: nothing was applied that day.
  ASSERT_FALSE(warmed.demand.empty());
  EXPECT_EQ(warmed.demand[0].substr(warmed.demand[0].size() - 15), "            0.0");
}

}  // namespace
