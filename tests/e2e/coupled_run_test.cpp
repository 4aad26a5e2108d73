// Whole run of the coupled example (examples/coupled): the watershed of the basic example over a
// KARSTEL aquifer with recharge, a river under its three channels and two field drains. The
// linkage set-up starts KARSTEL, reads the HRU, river and drain links and writes "karstel.con",
// whose six objects the connection set-up reads back as distinct objects; the run then goes
// through its days. The example's KARSTEL model on its own steps through its first days with
// balanced budgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/karstel_run.h"

using test_support::has_exact_lines;
using test_support::lines_of;

TEST(CoupledRun, ExampleSetsUpTheLinkageAndRunsItsDays) {
  e2e::ProjectRun run("examples/coupled");
  // The first five days of 2023.
  run.write_file("time.sim",
                 "time.sim: five days\nday_start  yrc_start   day_end   yrc_end      step\n"
                 "        1       2023         5      2023         1\n");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
  EXPECT_EQ(e2e::count_lines_starting(run.console(), " PLOV+/karstel: karstel is being used"), 1) << run.console();
  EXPECT_EQ(run.console().find("kv4n is being used"), std::string::npos);
  EXPECT_NE(run.console().find("  Original Simulation        1   5  2023 Yr    1 of    1"), std::string::npos)
      << run.console();

  // One "karstel" object per river cell, each sending its outflow to the channel above it.
  const std::vector<std::string> con = lines_of(run.file("karstel.con"));
  ASSERT_EQ(con.size(), 8u);
  EXPECT_EQ(con[0], " karstel.con: channel-cell spatial connections");
  // Each numbered and named by its place among the river cells, with the weather station of its
  // channel, so that the file reads back without a warning.
  const int cells[] = {15, 25, 45, 55, 75, 85};
  const auto objects = e2e::table_rows(run.file("karstel.con"), 2);
  ASSERT_EQ(objects.size(), 6u);
  for (std::size_t r = 0; r < 6; ++r) {
    const std::vector<std::string>& w = objects[r];
    ASSERT_EQ(w.size(), 17u) << con[r + 2];
    EXPECT_EQ(w[0], std::to_string(r + 1)) << con[r + 2];
    EXPECT_EQ(w[1], "river_cell_" + std::to_string(r + 1)) << con[r + 2];
    EXPECT_EQ(std::stoi(w[7]), cells[r]) << con[r + 2];
    EXPECT_EQ(w[8], "sta_measured") << con[r + 2];
    const std::vector<std::string> link = {"vkc", std::to_string(r / 2 + 1), "tot", "1.00"};
    EXPECT_EQ(std::vector<std::string>(w.begin() + 13, w.end()), link) << con[r + 2];
  }
  EXPECT_EQ(run.file("diagnostics.out").find("karstel.con line"), std::string::npos) << run.file("diagnostics.out");

  // The linkage log: the counts, KARSTEL's set-up, the link files in their order, the outputs
  // and the KV4N check (no transport model here), then the river cells.
  const std::string log = run.file("qlnk_log");
  EXPECT_TRUE(has_exact_lines(log, {" log for PLOV+KARSTEL linkage",
                                    "",
                                    " operations when reading files...",
                                    "",
                                    " reading object.cnt",
                                    " number of KARSTEL objects: 6",
                                    "",
                                    " hyd_connect --> qlnk_initialize",
                                    " reading all qlnk connections...",
                                    "      reading karstel input files",
                                    "      completed reading karstel input files",
                                    "      qlnk.hrucells: begin reading",
                                    "      qlnk.hrucells: finished reading",
                                    "      qlnk.drngcells: begin reading",
                                    "      qlnk.drngcells: finished reading",
                                    "      opening groundwater balance output files",
                                    "      opening groundwater flux output files",
                                    "",
                                    " check if kv4n is active for nutrient transport",
                                    "",
                                    " qlnk.chancells: begin reading",
                                    " qlnk.chancells: create karstel.con",
                                    " qlnk.chancells: finished reading"}))
      << log;

  // KARSTEL's listing holds its packages as the name file lists them, with room for the links.
  const std::string lst = run.file("karstel.lst");
  EXPECT_NE(lst.find(" MAXIMUM OF      6 ACTIVE RIVER REACHES AT ONE TIME"), std::string::npos) << lst;
  EXPECT_NE(lst.find(" MAXIMUM OF      2 ACTIVE DRAINS AT ONE TIME"), std::string::npos) << lst;
}

TEST(CoupledRun, KarstelObjectsComeFromTheWrittenFileWhateverFileCioNames) {
  e2e::ProjectRun run("examples/coupled");
  std::string cio = test_support::read_file(run.dir() / "file.cio");
  ASSERT_NE(cio.find("karstel.con"), std::string::npos);
  cio.replace(cio.find("karstel.con"), 11, "null");
  run.write_file("file.cio", cio);
  run.write_file("time.sim",
                 "time.sim: one day\nday_start  yrc_start   day_end   yrc_end      step\n"
                 "        1       2023         1      2023         1\n");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_EQ(lines_of(run.file("karstel.con")).size(), 8u);
}

TEST(CoupledRun, ExampleAquiferStepsThroughItsFirstDaysInBalance) {
  test_support::TestFolder run("examples/coupled", true);
  ASSERT_EQ(test_support::run_karstel_days(5), -1) << run.get("karstel.lst");
  // The budget of the first day balances.
  const std::vector<double> pct = test_support::percent_discrepancies(run.get("karstel.lst"));
  ASSERT_EQ(pct.size(), 2u) << run.get("karstel.lst");
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01) << run.get("karstel.lst");
}

// A coupled year: every day the aquifer's storage change in the linkage's groundwater balance
// equals the sum of its exchange terms (recharge that reached the grid, river seepage and
// discharge, the fixed heads and the drains), within single-precision rounding.
TEST(CoupledRun, DailyGroundwaterBalanceCloses) {
  e2e::ProjectRun run("examples/coupled");
  run.write_file("time.sim",
                 "time.sim: one year\nday_start  yrc_start   day_end   yrc_end      step\n"
                 "        1       2023       365      2023         1\n");
  ASSERT_EQ(run.run(), 0) << run.console();
  int days = 0, wet_days = 0, river_days = 0, first_river_day = 0;
  for (const std::string& line : lines_of(run.file("qlnk_out_qk_balance_dy"))) {
    std::vector<double> v;
    std::size_t pos = 0;
    std::string word;
    bool numeric = true;
    while (pos < line.size()) {
      const std::size_t b = line.find_first_not_of(' ', pos);
      if (b == std::string::npos) break;
      const std::size_t e = line.find(' ', b);
      word = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
      pos = e == std::string::npos ? line.size() : e;
      try {
        std::size_t used = 0;
        v.push_back(std::stod(word, &used));
        if (used != word.size()) numeric = false;
      } catch (...) {
        numeric = false;
      }
    }
    if (!numeric || v.size() != 18) continue;
    ++days;
    double sum = 0.0, largest = 0.0;
    for (std::size_t t = 6; t < 18; ++t) {
      sum += v[t];
      largest = std::max(largest, std::abs(v[t]));
    }
    EXPECT_NEAR(v[5], sum, 1e-4 + 1e-3 * largest) << line;
    if (v[6] > 0.0) ++wet_days;
    if (v[9] != 0.0 || v[10] != 0.0) {
      ++river_days;
      if (first_river_day == 0) first_river_day = days;
    }
  }
  EXPECT_EQ(days, 365);
  EXPECT_GT(wet_days, 0);
  // The channels start the run empty: a river cell below its stage seeps only what its channel
  // holds, so the exchange begins once the channels carry water, and goes on every day after.
  EXPECT_GE(first_river_day, 1);
  EXPECT_LE(first_river_day, 7);
  EXPECT_EQ(river_days, days - first_river_day + 1);
}
