// Whole runs of the coupled example: the groundwater exchange that the vk-channel tables report
// for a printed day is that day's alone. With the first year a warm-up year, the exchange of the
// warm-up days does not reach the first printed day: the lines of the second year are the same
// as in a run that prints both years.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/module_reset.h"
#include "platform/units.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

// Runs the coupled example with the given warm-up years and the daily vk-channel table on;
// returns the day lines of "channel_vk_day.txt" of year 2024.
std::vector<std::string> coupled_exchange_lines(int warmup_years) {
  test_support::TestFolder dir("examples/coupled");
  reset_all_modules();
  dir.enter();
  EXPECT_TRUE(test_support::set_warmup_years(dir, warmup_years));
  EXPECT_TRUE(dir.replace_first("print.prt", "channel_vk            n", "channel_vk            y"));
  std::string console;
  EXPECT_EQ(test_support::run_plov_here(&console), 0) << console;
  plat::close_all_units();
  dir.leave();
  reset_all_modules();
  std::vector<std::string> out;
  for (const auto& l : test_support::lines_of(dir.get("channel_vk_day.txt")))
    if (l.size() > 24 && l.substr(18, 6) == "  2024") out.push_back(l);
  return out;
}

TEST(VkExchangeRun, AWarmUpYearLeavesNoExchangeOnTheFirstPrintedDay) {
  const auto printed = coupled_exchange_lines(0);
  const auto warmed = coupled_exchange_lines(1);
  ASSERT_FALSE(printed.empty());
  ASSERT_EQ(warmed.size(), printed.size());
  // The nine exchange columns end the line; the channels do exchange water with the aquifer.
  const std::size_t exch = printed[0].size() - 9 * 15;
  bool any = false;
  for (const auto& l : printed) any = any || l.substr(exch, 15) != "     0.0000E+00";
  EXPECT_TRUE(any);
  for (std::size_t k = 0; k < printed.size(); ++k)
    EXPECT_EQ(warmed[k].substr(exch), printed[k].substr(exch)) << "line " << k << " of 2024";
}

}  // namespace
