// The example project's run: its "object.prt" asks for an HRU's soil water and a channel's
// outflow, its "print.prt" for the recall, routing-unit and basin point-source tables; the
// basin point-source sums are the recall objects' sums per hectare of watershed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace {

using test_support::lines_of;

double value(const std::string& line, std::size_t at) { return std::strtod(line.substr(at, 15).c_str(), nullptr); }

TEST(RecallExampleRun, RequestedFilesAndPointSourceSums) {
  test_support::TestFolder run("examples/basic");
  const std::string cmd = "cd '" + run.path().string() + "' && '" + PLOV_BINARY + "' > console.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << run.get("console.txt");
  ASSERT_TRUE(run.exists("success.fin"));

  // Two years, 2023 and the leap year 2024: a heading and 731 day lines in each request file.
  const auto sol = lines_of(run.get("hru_upland_w_sol.txt"));
  ASSERT_EQ(sol.size(), 732u);
  EXPECT_EQ(sol[1].substr(0, 74), "            1           1           1        2023 hru_upland_w    hru     ");
  const auto tot = lines_of(run.get("cha_lower_tot.txt"));
  ASSERT_EQ(tot.size(), 732u);
  EXPECT_EQ(tot[731].substr(0, 74), "          366          12          31        2024 cha_lower       chandeg ");
  // The example simulates eight salt ions and three other constituents.
  const auto salt = lines_of(run.get("salt_cha_lower_tot.txt"));
  ASSERT_EQ(salt.size(), 732u);
  EXPECT_EQ(salt[1].size(), 74u + 8u * 15u);
  EXPECT_EQ(lines_of(run.get("cs_cha_lower_tot.txt"))[1].size(), 74u + 3u * 15u);
  // Request files are listed after the tables that their openers list, under the name's first word.
  const std::string listed = run.get("files_out.out");
  EXPECT_NE(listed.find("\n CHA                       cha_lower_tot.txt\n"), std::string::npos);
  EXPECT_GT(listed.find("cha_lower_tot.txt"), listed.find("recall_aa.txt"));

  // Each year's basin flow per hectare is the three recall objects' year flows over 370 ha.
  const auto rec = lines_of(run.get("recall_yr.txt"));
  const auto psc = lines_of(run.get("basin_psc_yr.txt"));
  ASSERT_EQ(rec.size(), 3u + 6u);
  ASSERT_EQ(psc.size(), 3u + 2u);
  for (int y = 0; y < 2; ++y) {
    double sum = 0.0;
    for (int r = 0; r < 3; ++r) sum += value(rec[static_cast<std::size_t>(3 + 3 * y + r)], 74);
    EXPECT_NEAR(value(psc[static_cast<std::size_t>(3 + y)], 75), sum / 370.0, 1e-5 * sum) << y;
  }
  EXPECT_EQ(lines_of(run.get("ru_mon.txt")).size(), 3u + 24u);
}

}  // namespace
