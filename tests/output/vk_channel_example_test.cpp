// The example project's run writes the vk-channel, basin vk and flow-duration tables, and their
// figures agree with each other: months add up to their year, the basin is the sum of its
// channels, and the flow-duration mean is the mean of the yearly mean outflows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace {

using test_support::lines_of;

using test_support::values_at;

class VkExampleRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test_support::TestFolder("examples/basic");
    const std::string cmd = "cd '" + folder_->path().string() + "' && '" + PLOV_BINARY + "' > console.txt 2>&1";
    status_ = std::system(cmd.c_str());
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // The data lines of a table (after its title, column and units lines).
  static std::vector<std::string> data(const std::string& name) {
    auto l = lines_of(folder_->get(name));
    return {l.begin() + (l.size() < 3 ? static_cast<long>(l.size()) : 3), l.end()};
  }
  static test_support::TestFolder* folder_;
  static int status_;
};
test_support::TestFolder* VkExampleRun::folder_ = nullptr;
int VkExampleRun::status_ = -1;

// Places on a "channel_vk" line (values from column 58): inflow sediment, outflow flow and
// sediment.
constexpr std::size_t IN_SED = 23, OUT_FLO = 40, OUT_SED = 41;

TEST_F(VkExampleRun, WritesTheVkTablesAndListsThem) {
  ASSERT_EQ(status_, 0) << folder_->get("console.txt");
  const std::string listed = folder_->get("files_out.out");
  for (const char* f : {"channel_vk_day.txt", "channel_vk_mon.txt", "channel_vk_yr.txt", "channel_vk_aa.txt",
                        "channel_vkmorph_mon.txt", "channel_vkmorph_yr.txt", "channel_vkmorph_aa.txt",
                        "basin_vk_cha_mon.txt", "basin_vk_cha_yr.txt", "basin_vk_cha_aa.txt",
                        "basin_vk_chamorph_mon.txt", "basin_vk_chamorph_yr.txt", "basin_vk_chamorph_aa.txt",
                        "flow_duration_curve.out"}) {
    EXPECT_TRUE(folder_->exists(f)) << f;
    EXPECT_NE(listed.find(f), std::string::npos) << f;
  }
  // Three channels, two years (2023 and the leap year 2024).
  EXPECT_TRUE(data("channel_vk_day.txt").empty());
  EXPECT_EQ(data("channel_vk_mon.txt").size(), 72u);
  EXPECT_EQ(data("channel_vk_yr.txt").size(), 6u);
  EXPECT_EQ(data("channel_vk_aa.txt").size(), 3u);
  EXPECT_EQ(data("basin_vk_cha_mon.txt").size(), 24u);
  EXPECT_EQ(lines_of(folder_->get("flow_duration_curve.out")).size(), 5u);
}

TEST_F(VkExampleRun, MonthsAddUpToTheirYearAndChannelsToTheBasin) {
  ASSERT_EQ(status_, 0);
  const auto mon = data("channel_vk_mon.txt");
  const auto yr = data("channel_vk_yr.txt");
  ASSERT_EQ(yr.size(), 6u);
  // Channel lines of a period follow in channel order: line k of a period is channel k % 3 + 1.
  for (std::size_t y = 0; y < 2; ++y) {
    for (std::size_t ch = 0; ch < 3; ++ch) {
      double sed = 0.0;
      for (std::size_t m = 0; m < 12; ++m) sed += values_at(mon[(y * 12 + m) * 3 + ch], 58, 15)[IN_SED];
      const double year_sed = values_at(yr[y * 3 + ch], 58, 15)[IN_SED];
      EXPECT_NEAR(sed, year_sed, 1e-3 * year_sed + 1e-9) << "year " << y << " channel " << ch;
    }
    // The basin's yearly outflow sediment is the sum of the channels'.
    double channels = 0.0;
    for (std::size_t ch = 0; ch < 3; ++ch) channels += values_at(yr[y * 3 + ch], 58, 15)[OUT_SED];
    const auto basin = values_at(data("basin_vk_cha_yr.txt")[y], 75, 15);
    EXPECT_NEAR(basin[21 + 18 + 1], channels, 1e-3 * channels + 1e-9) << "year " << y;
  }
}

TEST_F(VkExampleRun, FlowDurationMeanIsTheMeanOfTheYearlyMeanOutflows) {
  ASSERT_EQ(status_, 0);
  const auto yr = data("channel_vk_yr.txt");
  const auto fdc = lines_of(folder_->get("flow_duration_curve.out"));
  ASSERT_EQ(fdc.size(), 5u);
  for (std::size_t ch = 0; ch < 3; ++ch) {
    std::istringstream s(fdc[ch + 2].substr(9));
    std::vector<double> v;
    for (double x; s >> x;) v.push_back(x);
    ASSERT_EQ(v.size(), 33u);
    const double mean = 0.5 * (values_at(yr[ch], 58, 15)[OUT_FLO] + values_at(yr[3 + ch], 58, 15)[OUT_FLO]);
    EXPECT_NEAR(v[3], mean, 1e-3 * mean) << "channel " << ch;
    EXPECT_GE(v[4], v[5]);  // the maximum is at least the flow exceeded on 0.1 % of the days
    EXPECT_GE(v[31], v[32]);
  }
}

}  // namespace
