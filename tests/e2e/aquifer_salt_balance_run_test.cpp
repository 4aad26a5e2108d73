// The salt of the watershed example's aquifers over the whole run, dissolved and mineral: every
// day each aquifer's dissolved salt moves by its recharge, baseflow, seepage, irrigation and
// diversion salt and by what its minerals give or take, and the minerals of all aquifers move by
// what they gave or took and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

const char* const asb_ions[] = {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"};

std::vector<std::string> asb_words(const std::string& line) {
  std::istringstream f(line);
  std::vector<std::string> w;
  for (std::string s; f >> s;) w.push_back(s);
  return w;
}

// The daily lines of the aquifer and basin salt tables on, the other periods as the example has them.
void asb_print_salt_days(const e2e::ProjectRun& run) {
  run.replace("print.prt", "aquifer_salt          n        n", "aquifer_salt          y        n");
  run.replace("print.prt", "basin_salt            n        n", "basin_salt            y        n");
}

// The sum over the eight ions of a column group ("mass", "rchg", ...) with its printed rounding.
e2e::PrintedSum asb_ion_sum(const e2e::DailyTable& t, const std::vector<std::string>& w, const std::string& group,
                            double sign = 1.0) {
  e2e::PrintedSum s;
  for (const char* ion : asb_ions) s.add(t.at_printed(w, group + "_" + ion), sign);
  return s;
}

// The basin table's mineral mass of all aquifers (kg) by (year, day of year).
std::map<std::pair<int, int>, e2e::PrintedValue> asb_basin_minerals(const std::string& text) {
  std::map<std::pair<int, int>, e2e::PrintedValue> out;
  std::vector<std::string> heads;
  for (const auto& line : test_support::lines_of(text)) {
    const auto w = asb_words(line);
    if (w.empty()) continue;
    if (heads.empty()) {
      if (w[0] == "yr") heads = w;
      continue;
    }
    if (w.size() != heads.size()) continue;
    std::size_t col = 0;
    for (std::size_t k = 0; k < heads.size(); ++k)
      if (heads[k] == "aqumn_kg") col = k;
    out[{std::stoi(w[0]), std::stoi(w[2])}] = e2e::printed_value(w[col]);
  }
  return out;
}

}  // namespace

// "aquifer.con" and "aquifer.aqu" of the example: aquifers 1 and 2 (400 and 325 ha) take record 1
// (specific yield 0.05, 10 m to the bottom), aquifer 3 (250 ha) record 2 (0.05, 8 m), aquifer 4,
// the deep one (975 ha), record 3 (0.05, 40 m). Each starts below full, so its material is what
// holds its full water, 1000 x 0.05 x depth mm, at 1.855 kg per 0.25 L: 7.42e7 x 0.05 x depth kg
// per ha. The basin table counts the aquifers' mineral percentages on 3e8 kg per ha (its fixed
// 150000 x 2 x 1000), so a mineral change of m kg in aquifer j moves its "aqumn_kg" by
// m x 3e8 / (7.42e7 x 0.05 x depth_j).
//
// The dissolution term of a day is the change of the dissolved salt, a difference of two
// single-precision sums of 1e4 to 1e5 kg: good to some 0.01 kg in each aquifer, at most 0.1 kg
// in the basin column's count; the day's mineral change is held to 0.3 kg of that count and 1 %.
// A mineral store read through the day's water in place of the aquifer's material makes and
// loses mineral as the water rises and falls, by up to 34 kg of that count a day.
TEST(AquiferSaltBalanceRun, WatershedAquifersHoldTheirDissolvedAndMineralSaltEveryDay) {
  e2e::ProjectRun run("examples/watershed");
  asb_print_salt_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto t = e2e::daily_table(run.file("aquifer_salt_day.txt"));
  const auto minerals = asb_basin_minerals(run.file("basin_salt_day.txt"));
  const std::map<int, double> to_basin_count = {
      {1, 3.0e8 / (7.42e7 * 0.05 * 10.0)},
      {2, 3.0e8 / (7.42e7 * 0.05 * 10.0)},
      {3, 3.0e8 / (7.42e7 * 0.05 * 8.0)},
      {4, 3.0e8 / (7.42e7 * 0.05 * 40.0)},
  };
  // Four years printed after the warm-up year, four aquifers.
  ASSERT_EQ(t.rows.size(), 4u * 1461u);

  std::map<int, double> mass_before;
  std::map<std::pair<int, int>, double> mineral_change;  // by day, in the basin column's count
  double recharge = 0.0, largest_mineral_day = 0.0;
  int days_checked = 0;
  for (const auto& w : t.rows) {
    const int unit = static_cast<int>(t.at(w, "unit"));
    ASSERT_TRUE(to_basin_count.count(unit)) << unit;
    const std::pair<int, int> day = {static_cast<int>(t.at(w, "yr")), static_cast<int>(t.at(w, "jday"))};
    const e2e::PrintedSum mass = asb_ion_sum(t, w, "mass");
    const e2e::PrintedValue dssl = t.at_printed(w, "dssl_total");
    mineral_change[day] += -dssl.v * to_basin_count.at(unit);
    recharge += asb_ion_sum(t, w, "rchg").v;
    if (mass_before.count(unit)) {
      // Dissolved: end - start = recharge - baseflow - seepage - irrigation + diversion + dissolution.
      e2e::PrintedSum change;
      change.add(asb_ion_sum(t, w, "rchg"));
      change.add(asb_ion_sum(t, w, "gw"), -1.0);
      change.add(asb_ion_sum(t, w, "seep"), -1.0);
      change.add(asb_ion_sum(t, w, "irr"), -1.0);
      change.add(asb_ion_sum(t, w, "div"));
      change.add(dssl);
      EXPECT_NEAR(mass.v - mass_before[unit], change.v, change.tol + mass.tol + 2e-6 * mass.v)
          << "aquifer " << unit << ", day " << day.second << " of " << day.first;
      ++days_checked;
    }
    mass_before[unit] = mass.v;
  }
  EXPECT_EQ(days_checked, 4 * 1460);
  EXPECT_GT(recharge, 1.0e5);  // salt does reach the aquifers: some 1e5 kg over the four years

  // Mineral: the basin column moves day by day by what the aquifers' minerals gave or took.
  ASSERT_GE(minerals.size(), mineral_change.size());
  const e2e::PrintedValue* before = nullptr;
  int mineral_days = 0;
  for (const auto& [day, change] : mineral_change) {
    ASSERT_TRUE(minerals.count(day)) << day.second << " of " << day.first;
    const e2e::PrintedValue& now = minerals.at(day);
    if (before) {
      EXPECT_NEAR(now.v - before->v, change, 0.3 + 0.01 * std::fabs(change) + now.half + before->half)
          << "day " << day.second << " of " << day.first;
      ++mineral_days;
      largest_mineral_day = std::max(largest_mineral_day, std::fabs(change));
    }
    before = &now;
  }
  EXPECT_EQ(mineral_days, 1460);
  // The minerals do work in this run: on some days they gain or give more than half a kilogram.
  EXPECT_GT(largest_mineral_day, 5.0);
}
