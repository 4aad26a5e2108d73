// The vk-channel morphology lines and the basin sums of all vk channels: the record's operators,
// the period means and totals of a channel, and the basin lines built from the channels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/routing/vk_output_module.h"
#include "output/vk_channel_test_support.h"

namespace {

using lsw_test::Calendar;
using lsw_test::csv_items;
using lsw_test::run_calendar;
using lsw_test::values_at;
using namespace vk_channel_module;

std::vector<std::string> data_lines(const vk_test::VkChannels& p, const std::string& name) {
  auto l = p.lines(name);
  return {l.begin() + (l.size() < 3 ? static_cast<long>(l.size()) : 3), l.end()};
}

VK_MORPH_RECORD record_of(float base) {
  VK_MORPH_RECORD r;
  for (int i = 1; i <= 26; ++i) r(i) = base * static_cast<float>(i);
  return r;
}

TEST(VkMorphRecord, OperatorsTreatRatesTotalsAndLatestValuesApart) {
  const VK_MORPH_RECORD a = record_of(1.0f), b = record_of(2.0f);
  const VK_MORPH_RECORD sum = vk_output_module::vk_morph_add(a, b);
  const VK_MORPH_RECORD st = vk_output_module::vk_morph_div_states(sum, 3.0f);
  const VK_MORPH_RECORD fl = vk_output_module::vk_morph_div_fluxes(sum, 3.0f);
  const std::vector<int> rates = {1, 2, 3, 4, 22, 23, 24, 25, 26};
  const std::vector<int> latest = {13, 14, 15};
  for (int i = 1; i <= 26; ++i) {
    const bool is_rate = std::find(rates.begin(), rates.end(), i) != rates.end();
    const bool is_latest = std::find(latest.begin(), latest.end(), i) != latest.end();
    const float f = static_cast<float>(i);
    EXPECT_FLOAT_EQ(sum(i), is_latest ? 2.0f * f : 3.0f * f) << i;
    EXPECT_FLOAT_EQ(st(i), is_rate ? f : sum(i)) << i;
    EXPECT_FLOAT_EQ(fl(i), !is_rate && !is_latest ? f : sum(i)) << i;
  }
}

// A channel's morphology day: rate fields equal to the day of the month, totals of 1 a day,
// width, depth and slope growing with the day.
void fill_morph(int ich, int d) {
  VK_MORPH_RECORD& m = ch_morph_d(ich);
  for (int i = 1; i <= 26; ++i) m(i) = 1.0f;
  for (int i : {1, 2, 3, 4, 22, 23, 24, 25, 26}) m(i) = static_cast<float>(d * ich);
  m(13) = static_cast<float>(d);
  m(14) = 0.5f * static_cast<float>(ich);
  m(15) = 0.01f;
}

TEST(VkMorphWriter, PeriodLinesAverageRatesSumTotalsAndKeepTheLatestGeometry) {
  vk_test::VkChannels p(1);
  basin_module::basin_print_codes.channel_vk = {"y", "y", "y", "y"};
  basin_module::basin_print_codes.csv = "y";
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2023;
  c.day_start = 1;
  c.day_end = 45;  // the run ends on 14 February, which closes its month
  c.writers = [] {
    fill_morph(1, time_module::sim_time.day);
    vk_test::writers_pass();
  };
  run_calendar(c);
  const auto day = data_lines(p, "channel_vkmorph_day.txt");
  ASSERT_EQ(day.size(), 45u);
  EXPECT_EQ(day[0].size(), 58u + 26u * 15u);
  EXPECT_EQ(day[0].substr(0, 103),
            "     1     1     1  2023       1     601  cha1                 0.1000E+01     0.1000E+01     0.1000E+01");
  const auto csv = csv_items(data_lines(p, "channel_vkmorph_day.csv")[44]);
  ASSERT_EQ(csv.size(), 33u);
  EXPECT_EQ(csv[0], "45");
  EXPECT_EQ(csv[7], "14.0");
  EXPECT_EQ(csv[7 + 14], "0.100E-01");

  const auto mon = data_lines(p, "channel_vkmorph_mon.txt");
  ASSERT_EQ(mon.size(), 2u);
  const auto jan = values_at(mon[0], 58, 15), feb = values_at(mon[1], 58, 15);
  EXPECT_NEAR(jan[0], 16.0, 1e-3);   // mean of 1..31
  EXPECT_NEAR(jan[4], 31.0, 1e-3);   // sed_in total
  EXPECT_NEAR(jan[12], 31.0, 1e-3);  // width of 31 January
  EXPECT_NEAR(feb[0], 7.5, 1e-3);    // mean of 1..14 over the 14 days summed
  EXPECT_NEAR(feb[20], 14.0, 1e-3);  // flo_out_mm total
  EXPECT_NEAR(feb[12], 14.0, 1e-3);

  const auto yr = values_at(data_lines(p, "channel_vkmorph_yr.txt").at(0), 58, 15);
  EXPECT_NEAR(yr[2], (496.0 + 105.0) / 45.0, 5e-3);
  EXPECT_NEAR(yr[5], 45.0, 1e-3);
  // Whole run: rates over the printed days, totals per printed year.
  const double printed_years = 45.0 / 365.0;
  const auto aa = values_at(data_lines(p, "channel_vkmorph_aa.txt").at(0), 58, 15);
  EXPECT_NEAR(aa[25], (496.0 + 105.0) / 45.0, 5e-3);
  EXPECT_NEAR(aa[8], 45.0 / printed_years, 0.1);
  EXPECT_NEAR(aa[12], 14.0, 1e-3);
}

TEST(VkBasinSums, TheBasinLinesAddTheChannels) {
  vk_test::VkChannels p(2);
  auto& pc = basin_module::basin_print_codes;
  pc.channel_vk = {"y", "n", "n", "n"};
  pc.basin_vk_cha = {"y", "y", "y", "y"};
  pc.csv = "y";
  open_vk_channel_outputs();
  open_basin_routing_outputs();
  Calendar c;
  c.yr_start = 2024;
  c.day_start = 32;
  c.day_end = 60;  // February 2024
  c.writers = [] {
    const int d = time_module::sim_time.day;
    for (int i = 1; i <= 2; ++i) {
      fill_morph(i, d);
      ch_in_d(i) = {};
      ch_in_d(i).flo = static_cast<float>(i);
      ch_in_d(i).sed = 0.5f;
      ch_outflow_d(i) = {};
      ch_outflow_d(i).flo = 2.0f;
      ch_outflow_d(i).no3 = static_cast<float>(i);
      ch_stor(i) = {};
      ch_stor(i).flo = 1000.0f * static_cast<float>(i);
      ch_wat_d(i) = {1.5f * static_cast<float>(i), 10.0f, 1.0f, 2.0f};
    }
    vk_test::writers_pass();
    // The writers leave the channels' day records as the channels' steps left them.
    for (int i = 1; i <= 2; ++i) EXPECT_FLOAT_EQ(ch_morph_d(i)(1), static_cast<float>(d * i));
  };
  run_calendar(c);

  // Day lines: the sum of the two channels.
  const auto day = data_lines(p, "basin_vk_cha_day.txt");
  ASSERT_EQ(day.size(), 29u);
  EXPECT_EQ(day[0].substr(0, 75),
            "    32     2     1  2024         1     1  proj                       4.5000");
  const auto d0 = values_at(day[0], 75, 15);
  ASSERT_EQ(d0.size(), 57u);
  EXPECT_NEAR(d0[0], 20.0, 1e-4);    // precip
  EXPECT_NEAR(d0[3], 3000.0, 1e-2);  // stored water
  EXPECT_NEAR(d0[21], 3.0, 1e-4);    // inflow rate
  EXPECT_NEAR(d0[22], 1.0, 1e-4);    // sediment in
  const auto dcsv = csv_items(data_lines(p, "basin_vk_cha_day.csv")[0]);
  ASSERT_EQ(dcsv.size(), 65u);
  EXPECT_EQ(dcsv[4], "       1");
  EXPECT_EQ(dcsv[5], "     1");
  EXPECT_EQ(dcsv[6], "proj                     ");

  // The month: flows and the area as means over 29 days, the rest as sums.
  const auto m = data_lines(p, "basin_vk_cha_mon.txt");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].substr(59, 16), "          4.5000");
  const auto mv = values_at(m[0], 75, 15);
  EXPECT_NEAR(mv[0], 580.0, 1e-2);
  EXPECT_NEAR(mv[21], 3.0, 1e-4);
  EXPECT_NEAR(mv[22], 29.0, 1e-3);
  EXPECT_NEAR(mv[39], 4.0, 1e-4);  // outflow rate
  EXPECT_NEAR(mv[43], 87.0, 1e-3);  // no3 out
  EXPECT_NEAR(mv[3], 3000.0, 1e-2);

  const double printed_years = 29.0 / 366.0;
  const auto a = data_lines(p, "basin_vk_cha_aa.txt");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].substr(59, 16), "          4.5000");
  const auto av = values_at(a[0], 75, 15);
  EXPECT_NEAR(av[21], 3.0, 1e-4);
  EXPECT_NEAR(av[22], 29.0 / printed_years, 0.5);

  // Morphology: rates summed over the channels and averaged over days; geometry of the last
  // channel.
  const auto mm = data_lines(p, "basin_vk_chamorph_mon.txt");
  ASSERT_EQ(mm.size(), 1u);
  EXPECT_EQ(mm[0].substr(0, 59), "    60     2    29  2024         1     1  proj             ");
  const auto mmv = values_at(mm[0], 59, 15);
  ASSERT_EQ(mmv.size(), 26u);
  EXPECT_NEAR(mmv[0], 45.0, 1e-3);  // (1 + 2) x mean of 1..29
  EXPECT_NEAR(mmv[4], 58.0, 1e-3);  // 2 channels x 29 days
  EXPECT_NEAR(mmv[13], 1.0, 1e-4);  // depth of channel 2
  const auto per_channel = data_lines(p, "channel_vkmorph_day.txt");
  EXPECT_EQ(per_channel.size(), 58u);
}

}  // namespace
