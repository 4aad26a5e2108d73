// Whole runs of the watershed example checked against what its tables must hold: the channel
// flow split of its flow-control table, the basin aquifer sums and the water-balance lag stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_support.h"

namespace {

constexpr const char* kWatershedTables = "examples/watershed";

// A day's key: year and day of the year.
std::pair<int, int> tables_day(const std::vector<std::string>& w) { return {std::stoi(w[3]), std::stoi(w[0])}; }

// cha_east's flow-control table keeps 0.02 m3/s, 0.02 x 86400 = 1728 m3 a day, on its first link
// (cha_middle, towards the reservoir) and sends the rest past the reservoir on its second link
// (cha_lower). Below 0.0201 m3/s (1736.64 m3) the whole day's outflow keeps to the first link.
// The split follows the day's own outflow on every day.
TEST(WatershedTables, FlowControlKeepsTheMinimumForTheReservoirEveryDay) {
  e2e::ProjectRun run(kWatershedTables);
  ASSERT_EQ(run.run(), 0) << run.console();
  const e2e::DailyTable t = e2e::daily_table(run.file("hydout_day.txt"));
  std::map<std::pair<int, int>, std::pair<double, double>> links;  // day -> (first, second) m3
  for (const auto& w : t.rows) {
    if (w[t.col("name")] != "cha_east") continue;
    const int to = std::stoi(w[t.col("typ_no")]);
    auto& l = links[tables_day(w)];
    (to == 3 ? l.first : l.second) += t.at(w, "flo");
  }
  ASSERT_GT(links.size(), 1000u);
  int wrong = 0, split = 0;
  for (const auto& [day, l] : links) {
    const double q = l.first + l.second;
    const double first = q < 1736.64 ? q : 1728.0;
    const double tol = 1e-4 * q + 1e-3;
    if (std::abs(l.first - first) > tol || std::abs(l.second - (q - first)) > tol) {
      if (++wrong <= 5)
        ADD_FAILURE() << day.first << " day " << day.second << ": " << l.first << " and " << l.second << " of " << q;
    }
    if (q >= 1736.64) ++split;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(split, 100);  // the split is exercised on many days
}

// The basin aquifer tables sum the four aquifers each day, each by its share of the basin's
// 975 ha: aqu_north 400, aqu_east 325, aqu_south 250 and aqu_deep 975 ha. A day's basin recharge
// is therefore (400 r1 + 325 r2 + 250 r3 + 975 r4) / 975 mm.
TEST(WatershedTables, BasinAquiferTablesSumTheAquifersEveryDay) {
  e2e::ProjectRun run(kWatershedTables);
  ASSERT_EQ(run.run(), 0) << run.console();
  const e2e::DailyTable aq = e2e::daily_table(run.file("aquifer_day.txt"));
  const e2e::DailyTable basin = e2e::daily_table(run.file("basin_aqu_day.txt"));
  const std::map<std::string, double> area = {{"aqu_north", 400.0}, {"aqu_east", 325.0}, {"aqu_south", 250.0}, {"aqu_deep", 975.0}};
  std::map<std::pair<int, int>, double> rchrg;
  std::map<std::pair<int, int>, int> count;
  for (const auto& w : aq.rows) {
    const auto d = tables_day(w);
    rchrg[d] += area.at(w[aq.col("name")]) / 975.0 * aq.at(w, "rchrg");
    ++count[d];
  }
  ASSERT_FALSE(rchrg.empty());
  ASSERT_EQ(basin.rows.size(), rchrg.size());
  int checked = 0;
  for (const auto& w : basin.rows) {
    const auto d = tables_day(w);
    ASSERT_EQ(count[d], 4);
    EXPECT_NEAR(basin.at(w, "rchrg"), rchrg[d], 1e-3 * std::abs(rchrg[d]) + 2e-3) << d.first << " " << d.second;
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(rchrg.size()));
  for (const char* f : {"basin_aqu_mon.txt", "basin_aqu_yr.txt", "basin_aqu_aa.txt"})
    EXPECT_FALSE(e2e::daily_table(run.file(f)).rows.empty()) << f;
}

// lagsurf and laglatq are the lag stores at the end of each day. A month's line shows their mean
// over the month's days (the sum of the daily stores divided by the days), and a year's line a
// value no larger than the largest daily store of the year.
TEST(WatershedTables, LagStoresArePeriodMeansNotSums) {
  e2e::ProjectRun run(kWatershedTables);
  run.replace("print.prt", "hru_wb                n        y", "hru_wb                y        y");
  ASSERT_EQ(run.run(), 0) << run.console();
  const e2e::DailyTable day = e2e::daily_table(run.file("hru_wb_day.txt"));
  const e2e::DailyTable mon = e2e::daily_table(run.file("hru_wb_mon.txt"));
  const e2e::DailyTable yr = e2e::daily_table(run.file("hru_wb_yr.txt"));
  for (const char* col : {"lagsurf", "laglatq"}) {
    std::map<std::pair<std::string, std::pair<int, int>>, std::pair<double, int>> month;  // (hru, (yr, mon))
    std::map<std::pair<std::string, int>, double> year_max;
    for (const auto& w : day.rows) {
      const std::string h = w[day.col("name")];
      const int y = std::stoi(w[3]), m = std::stoi(w[1]);
      auto& s = month[{h, {y, m}}];
      s.first += day.at(w, col);
      ++s.second;
      auto& mx = year_max[{h, y}];
      mx = std::max(mx, day.at(w, col));
    }
    int checked = 0;
    for (const auto& w : mon.rows) {
      const auto key = std::make_pair(w[mon.col("name")], std::make_pair(std::stoi(w[3]), std::stoi(w[1])));
      const auto it = month.find(key);
      ASSERT_NE(it, month.end());
      const double mean = it->second.first / it->second.second;
      EXPECT_NEAR(mon.at(w, col), mean, 1e-3 * mean + 2e-3) << col << " " << key.first << " " << key.second.first
                                                              << "-" << key.second.second;
      ++checked;
    }
    EXPECT_GT(checked, 100) << col;
    for (const auto& w : yr.rows) {
      const double mx = year_max[{w[yr.col("name")], std::stoi(w[3])}];
      EXPECT_LE(yr.at(w, col), mx + 1e-3) << col << " " << w[yr.col("name")] << " " << w[3];
    }
  }
}

}  // namespace
