// Whole runs of examples/basic with the files of tests/fixtures/runon over it: hru_upland_w
// (120 ha) sends its whole outflow ("hru 4 tot" in "hru.con") onto hru_bottom (60 ha), an HRU
// without a wetland; "parameters.bsn" releases the surface runoff and its sediment the day they
// form (surlag 1000), and "print.prt" prints the daily HRU tables. The receiving HRU takes the
// surface part as run-on and the lateral part into its layers, both over its own area: 2 mm for
// each mm of the sending HRU.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e/run_support.h"

namespace {

constexpr int runon_sender = 1, runon_receiver = 4;
constexpr double runon_area_ratio = 120.0 / 60.0;

// The fixture's files over a copy of examples/basic; `runon_co` replaces the run-on coefficient
// of "topo_gentle" (hru_bottom's topography, 1 in the example) when not empty.
void put_runon_fixture(const e2e::ProjectRun& run, const std::string& runon_co = {}) {
  const auto dir = std::filesystem::path(PLOV_SOURCE_DIR) / "tests/fixtures/runon";
  for (const auto& f : std::filesystem::directory_iterator(dir))
    run.write_file(f.path().filename().string(), test_support::read_file(f.path()));
  if (!runon_co.empty())
    run.replace("topography.hyd", "topo_gentle     0.020    60.00    50.00    120.00   1.00",
                "topo_gentle     0.020    60.00    50.00    120.00   " + runon_co);
}

// A daily table's value of one column by (year, day, HRU).
using RunonDays = std::map<std::tuple<int, int, int>, e2e::PrintedValue>;
RunonDays runon_column(const e2e::DailyTable& t, const std::string& heading) {
  RunonDays out;
  for (const auto& w : t.rows) {
    if (w.size() != t.heads.size()) continue;
    out[{static_cast<int>(t.at(w, "yr")), static_cast<int>(t.at(w, "jday")), static_cast<int>(t.at(w, "unit"))}] =
        t.at_printed(w, heading);
  }
  return out;
}

}  // namespace

// The receiving HRU prints its run-on: each year its "surq_runon" is twice the sender's surface
// runoff ("surq_gen"; the sender has no tile flow) and its "latq_runon" twice the sender's lateral
// flow. Its water balance closes with the run-on in it: precipitation + irrigation + run-on +
// lateral run-on + groundwater taken in = ET + generated runoff + lateral flow + percolation + tile
// flow + saturation excess + the changes of soil water, snow and the lateral lag store, summed
// from the start of the run to each year's end within the canopy's capacity (2 mm for the
// grassland of hru_bottom) and the printing's three decimals.
TEST(HruRunonRun, ReceivingHruPrintsItsRunonAndItsWaterBalanceCloses) {
  e2e::ProjectRun run("examples/basic");
  put_runon_fixture(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto yr = e2e::daily_table(run.file("hru_wb_yr.txt"));
  std::map<std::pair<int, int>, std::vector<std::string>> rows;  // by HRU and year
  for (const auto& w : yr.rows) rows[{static_cast<int>(yr.at(w, "unit")), static_cast<int>(yr.at(w, "yr"))}] = w;
  double lat_store_end[2] = {0.0, 0.0};
  const auto day = e2e::daily_table(run.file("hru_wb_day.txt"));
  for (const auto& w : day.rows) {
    if (static_cast<int>(day.at(w, "unit")) != runon_receiver) continue;
    const int y = static_cast<int>(day.at(w, "yr"));
    if (y == 2023 || y == 2024) lat_store_end[y - 2023] = day.at(w, "laglatq");
  }
  double since_start = 0.0;
  for (int y : {2023, 2024}) {
    SCOPED_TRACE(y);
    ASSERT_TRUE(rows.count({runon_sender, y}) && rows.count({runon_receiver, y}));
    const auto& s = rows[{runon_sender, y}];
    const auto& r = rows[{runon_receiver, y}];
    EXPECT_EQ(yr.at(s, "qtile"), 0.0);
    EXPECT_GT(yr.at(r, "surq_runon"), 50.0);
    EXPECT_NEAR(yr.at(r, "surq_runon"), runon_area_ratio * yr.at(s, "surq_gen"), 0.0005 + runon_area_ratio * 0.0005);
    EXPECT_NEAR(yr.at(r, "latq_runon"), runon_area_ratio * yr.at(s, "latq"), 0.0005 + runon_area_ratio * 0.0005);
    // The other HRUs receive nothing.
    for (int u : {1, 2, 3}) EXPECT_EQ(yr.at(rows[{u, y}], "surq_runon"), 0.0) << "HRU " << u;
    const double in = yr.at(r, "precip") + yr.at(r, "irr") + yr.at(r, "surq_runon") + yr.at(r, "latq_runon") +
                      yr.at(r, "gwsoilq");
    const double lat_start = y == 2023 ? 0.0 : lat_store_end[0];
    const double out = yr.at(r, "et") + yr.at(r, "surq_cont") + yr.at(r, "latq") + yr.at(r, "perc") +
                       yr.at(r, "qtile") + yr.at(r, "satex") + (yr.at(r, "sw_final") - yr.at(r, "sw_init")) +
                       (yr.at(r, "sno_final") - yr.at(r, "sno_init")) + (lat_store_end[y - 2023] - lat_start) +
                       yr.at(r, "wet_evap");
    since_start += in - out;
    EXPECT_GE(since_start, -0.01);
    EXPECT_LE(since_start, 2.0 + 0.01);
  }
}

// The run-on's sediment: of s t/ha arriving, min(s, c) passes the HRU with its own sediment yield
// and max(0, s - c) deposits, c the run-on's transport capacity (run-on coefficient x run-on x
// cover factor x slope^1.4 x field width^1.4). With the coefficient 1e6 the capacity exceeds
// every day's s: all of it passes; with 0 none does. Every day the receiving HRU's "sedyld"
// ("hru_ls_day.txt", t/ha) of the first run is that of the second plus s = 2 x the sender's
// (its 120 ha of yield spread over 60 ha), within the three printed decimals; at the example's
// coefficient of 1 it lies between the two. By hand for 2023 day 266: the sender yields
// 0.139 t/ha (16.68 t), so s = 0.278 t/ha; hru_bottom's own yield that day is 0.000 t/ha, so it
// prints 0.278 t/ha with all of it passing and 0.000 with none.
TEST(HruRunonRun, RunonSedimentPassesUpToTheCapacityAndTheRestDeposits) {
  RunonDays sed[3];
  const char* coefficients[3] = {"1e6", "0", ""};
  for (int i = 0; i < 3; ++i) {
    e2e::ProjectRun run("examples/basic");
    put_runon_fixture(run, coefficients[i]);
    ASSERT_EQ(run.run(), 0) << run.console();
    sed[i] = runon_column(e2e::daily_table(run.file("hru_ls_day.txt")), "sedyld");
  }
  int days_with_runon_sediment = 0;
  for (const auto& [key, all] : sed[0]) {
    const auto [y, d, u] = key;
    if (u != runon_receiver) continue;
    SCOPED_TRACE(testing::Message() << y << " day " << d);
    const e2e::PrintedValue sender = sed[0].at({y, d, runon_sender});
    const e2e::PrintedValue none = sed[1].at(key), example = sed[2].at(key);
    if (sender.v > 0.0) ++days_with_runon_sediment;
    EXPECT_NEAR(all.v, none.v + runon_area_ratio * sender.v, all.half + none.half + runon_area_ratio * sender.half);
    EXPECT_GE(example.v, none.v - example.half - none.half);
    EXPECT_LE(example.v, all.v + example.half + all.half);
  }
  EXPECT_GT(days_with_runon_sediment, 20);
  EXPECT_DOUBLE_EQ(sed[0].at({2023, 266, runon_sender}).v, 0.139);
  EXPECT_DOUBLE_EQ(sed[1].at({2023, 266, runon_receiver}).v, 0.0);
  EXPECT_DOUBLE_EQ(sed[0].at({2023, 266, runon_receiver}).v, 0.278);
}
