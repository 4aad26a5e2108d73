// The linkage log names every channel whose river seepage the linkage limits to the water the
// channel holds, day by day, with that water and the fraction of its river conductances kept: a
// river leakage of 0 in the KARSTEL budget then has its reason in the log. Run on the coupled
// example with its aquifer started low, as after a drought (e2e/coupled_losing_fixture.h), so
// that its channels lose water to KARSTEL.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <utility>

#include "e2e/coupled_losing_fixture.h"
#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

struct SlLimit {
  double held = 0.0, kept = 0.0;
};

// The limit lines of a linkage log by (year, day of the year) and channel.
std::map<std::pair<std::string, int>, SlLimit> sl_limits(const std::string& log, int& lines, int& days) {
  const std::regex day_line(R"(running qlnk for time:\s+(\d+)\s+(\d+))");
  const std::regex limit_line(
      R"(^      seepage limited to the water held: channel\s+(\d+) water held m3:\s+(\S+) fraction kept:\s+(\S+)$)");
  std::map<std::pair<std::string, int>, SlLimit> limits;
  std::string day;
  lines = days = 0;
  for (const auto& l : test_support::lines_of(log)) {
    std::smatch m;
    if (std::regex_search(l, m, day_line)) {
      day = m[1].str() + " " + m[2].str();
      ++days;
    } else if (l.find("seepage limited") != std::string::npos) {
      ++lines;
      EXPECT_TRUE(std::regex_match(l, m, limit_line)) << l;
      if (m.size() < 4) continue;
      const auto key = std::make_pair(day, std::stoi(m[1].str()));
      EXPECT_EQ(limits.count(key), 0u) << "a second line for channel " << key.second << " on " << day;
      limits[key] = {std::stod(m[2].str()), std::stod(m[3].str())};
    }
  }
  return limits;
}

// The linkage runs ahead of the channels in the command order, so the water a channel holds when
// the day's seepage is limited is the storage the channel table printed the day before (0 before
// the first day: the channels start empty). Every limited channel day is checked against it, and
// the first day, on which all three channels are empty, has the conductance of every losing river
// cell lowered to 0 and a river leakage of 0 into the aquifer.
TEST(QlnkSeepageLimitLog, EveryLimitedChannelDayIsLoggedWithTheWaterItHeld) {
  e2e::ProjectRun run("examples/coupled");
  run.write_file("bas.txt", e2e::coupled_bas_after_drought(run.file("bas.txt")));
  run.replace("print.prt", "channel_vk            n        y        y       y",
              "channel_vk            y        y        y       y");
  ASSERT_EQ(run.run(), 0) << run.console();
  int lines = 0, days = 0;
  const auto limits = sl_limits(run.file("qlnk_log"), lines, days);
  EXPECT_EQ(days, 365 + 366);
  EXPECT_EQ(lines, static_cast<int>(limits.size()));
  EXPECT_GT(limits.size(), 100u);

  const e2e::DailyTable vk = e2e::daily_table(run.file("channel_vk_day.txt"));
  std::map<int, double> stored_before;
  int checked = 0, emptied = 0;
  for (const auto& w : vk.rows) {
    const int c = std::stoi(w[4]);
    const auto l = limits.find({w[3] + " " + w[0], c});
    if (l != limits.end()) {
      ++checked;
      const double before = stored_before[c];
      // The printed storage carries four significant digits.
      EXPECT_NEAR(l->second.held, before, 5.0e-4 * before + 1.0e-6) << "channel " << c << " " << w[3] << " day " << w[0];
      EXPECT_GE(l->second.kept, 0.0);
      // Below 1; printed with seven digits, a store that the channel's day kept for nearly the
      // whole seepage prints as 1.
      EXPECT_LE(l->second.kept, 1.0);
      if (l->second.held == 0.0) {
        EXPECT_EQ(l->second.kept, 0.0);
        ++emptied;
      }
    }
    stored_before[c] = vk.at(w, "flo_stor");
  }
  EXPECT_EQ(checked, static_cast<int>(limits.size()));
  EXPECT_GT(emptied, 0);
  // On the first day the channels are empty and the starting water table lies below the stage of
  // every river cell: each channel has all its conductance taken away.
  for (int c = 1; c <= 3; ++c) {
    const auto first = limits.find({"2023 1", c});
    ASSERT_NE(first, limits.end()) << "channel " << c;
    EXPECT_EQ(first->second.held, 0.0) << "channel " << c;
    EXPECT_EQ(first->second.kept, 0.0) << "channel " << c;
  }

  // The budget of the first day: no river leakage into the aquifer, cumulative or for the step.
  const std::string lst = run.file("karstel.lst");
  const std::size_t budget = lst.find("AT END OF TIME STEP    1, STRESS PERIOD   1");
  ASSERT_NE(budget, std::string::npos);
  const std::size_t in = lst.find("IN:", budget), out = lst.find("OUT:", budget);
  ASSERT_LT(in, out);
  const std::string in_part = lst.substr(in, out - in);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(in_part, m, std::regex(R"(RIVER LEAKAGE =\s+(\S+)\s+RIVER LEAKAGE =\s+(\S+))")));
  EXPECT_EQ(std::stod(m[1].str()), 0.0);
  EXPECT_EQ(std::stod(m[2].str()), 0.0);
}

}  // namespace
