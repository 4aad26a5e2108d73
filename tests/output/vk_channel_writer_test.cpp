// The "channel_vk" lines of the vk channels: the day line character for character, the number
// forms of the text and comma lines, the period sums and means (a leap February, the run's last
// day closing its month, whole-run means over the printed days), the sub-daily flow lines and a
// second run of the time loop starting from clean sums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/vk_channel_test_support.h"

namespace {

using lsw_test::Calendar;
using lsw_test::csv_items;
using lsw_test::run_calendar;
using lsw_test::values_at;
using namespace vk_channel_module;

// The lines after the title, column and units lines.
std::vector<std::string> vk_channel_writer_data_lines(const vk_test::VkChannels& p, const std::string& name) {
  auto l = p.lines(name);
  return {l.begin() + (l.size() < 3 ? static_cast<long>(l.size()) : 3), l.end()};
}

// The 68 values of a text line (they start at column 58).
std::vector<double> values(const std::string& line) { return values_at(line, 58, 15); }

// Value places on a line: area, precip, evap, seep (0..3), storage 4..21, inflow 22..39,
// outflow 40..57, water temperature 58, exchange 59..67.
constexpr int AREA = 0, PRECIP = 1, STOR_FLO = 4, IN_FLO = 22, VkChannelWriterIN_SED = 23, VkChannelWriterOUT_FLO = 40, OUT_NO3 = 44, WTEMP = 58,
              GWSW = 59;

// Day d of the month (1-based) of a channel: flows, masses, balance, storage and exchange that
// make the period figures easy to work out by hand.
void fill_day(int ich, int d) {
  const float k = static_cast<float>(ich);
  ch_in_d(ich) = {};
  ch_in_d(ich).flo = static_cast<float>(d) * k;  // m3/s
  ch_in_d(ich).sed = 0.5f;
  ch_in_d(ich).temp = 10.0f;
  ch_outflow_d(ich) = {};
  ch_outflow_d(ich).flo = 1.0f;
  ch_outflow_d(ich).no3 = 2.0f;
  ch_outflow_d(ich).temp = 10.0f;
  ch_wat_d(ich) = {static_cast<float>(d), 10.0f, 4.0f, 1.0f};
  ch_stor(ich) = {};
  ch_stor(ich).flo = 100.0f * static_cast<float>(d);
  ch_stor(ich).temp = 12.5f;
  ch_gwx_d(ich) = {};
  ch_gwx_d(ich).gwsw = 3.0f;
}

TEST(VkChannelWriter, DayLineCharacterForCharacter) {
  vk_test::VkChannels p(1);
  basin_module::basin_print_codes.channel_vk = {"y", "n", "n", "n"};
  basin_module::basin_print_codes.csv = "y";
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2024;
  c.day_start = 32;
  c.day_end = 32;
  c.writers = [] {
    int i = 1;
    ch_wat_d(i) = {0.75f, 6837.4f, 0.0f, -12.0f};
    ch_stor(i) = {};
    ch_stor(i).flo = 144.1f;
    ch_stor(i).sed = 1.673e-9f;
    ch_stor(i).temp = 12.5f;
    ch_in_d(i) = {};
    ch_in_d(i).flo = 0.0009316f;
    ch_outflow_d(i) = {};
    ch_outflow_d(i).grv = 123456.0f;
    ch_gwx_d(i) = {};
    ch_gwx_d(i).drng_p = -0.5f;
    vk_test::writers_pass();
  };
  run_calendar(c);
  const auto lines = vk_channel_writer_data_lines(p, "channel_vk_day.txt");
  ASSERT_EQ(lines.size(), 1u);
  const std::string& l = lines[0];
  EXPECT_EQ(l.size(), 1078u);
  EXPECT_EQ(l.substr(0, 118),
            "    32     2     1  2024       1     601  cha1                 0.7500E+00     0.6837E+04     0.0000E+00"
            "    -0.1200E+02");
  EXPECT_EQ(l.substr(118, 30), "     0.1441E+03     0.1673E-08");
  EXPECT_EQ(l.substr(58 + 15 * IN_FLO, 15), "     0.9316E-03");
  EXPECT_EQ(l.substr(58 + 15 * (VkChannelWriterOUT_FLO + 16), 15), "     0.1235E+06");
  EXPECT_EQ(l.substr(58 + 15 * WTEMP, 15), "     0.1250E+02");
  EXPECT_EQ(l.substr(58 + 15 * 67), "    -0.5000E+00");

  const auto csv = vk_channel_writer_data_lines(p, "channel_vk_day.csv");
  ASSERT_EQ(csv.size(), 1u);
  const auto items = csv_items(csv[0]);
  ASSERT_EQ(items.size(), 75u);
  EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 11),
            (std::vector<std::string>{"32", "2", "1", "2024", "1", "601", "cha1            ", "0.750", "0.684E+04",
                                      "0.00", "-12.0"}));
  EXPECT_EQ(items[7 + IN_FLO], "0.932E-03");
  EXPECT_EQ(items[7 + WTEMP], "12.5");
  EXPECT_EQ(items.back(), "-0.500");
}

TEST(VkChannelWriter, PeriodLinesSumMassesAndAverageFlowsOverTheDaysSummed) {
  // February 2024 (29 days) and the run's last day, 1 March, which closes its month.
  vk_test::VkChannels p(2);
  basin_module::basin_print_codes.channel_vk = {"n", "y", "y", "y"};
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2024;
  c.day_start = 32;
  c.day_end = 61;
  c.writers = [] {
    for (int i = 1; i <= 2; ++i) fill_day(i, time_module::sim_time.day);
    vk_test::writers_pass();
  };
  run_calendar(c);

  const auto mon = vk_channel_writer_data_lines(p, "channel_vk_mon.txt");
  ASSERT_EQ(mon.size(), 4u);  // February and March, two channels each
  EXPECT_EQ(mon[0].substr(0, 58), "    60     2    29  2024       1     601  cha1            ");
  EXPECT_EQ(mon[3].substr(0, 58), "    61     3     1  2024       2     602  cha2            ");
  struct Expect {
    int line, place;
    double value;
  };
  const double printed_years = 30.0 / 366.0;
  const std::vector<Expect> month_cases = {
      {0, IN_FLO, 15.0},          // mean of 1..29
      {1, IN_FLO, 30.0},          // channel 2 carries twice the flow
      {0, VkChannelWriterOUT_FLO, 1.0},          {0, VkChannelWriterIN_SED, 14.5},  // 29 days of 0.5 t
      {0, OUT_NO3, 58.0},         {0, AREA, 15.0},    // mean daily area
      {0, PRECIP, 290.0},         {0, GWSW, 87.0},
      {0, STOR_FLO, 2900.0},      {0, WTEMP, 12.5},   // the day's storage and temperature
      {2, IN_FLO, 1.0},           {2, VkChannelWriterIN_SED, 0.5},   // March: one day
      {2, STOR_FLO, 100.0},
  };
  for (const auto& e : month_cases)
    EXPECT_NEAR(values(mon[static_cast<std::size_t>(e.line)])[static_cast<std::size_t>(e.place)], e.value,
                1e-3 * e.value)
        << "month line " << e.line << " value " << e.place;

  const auto yr = vk_channel_writer_data_lines(p, "channel_vk_yr.txt");
  const auto aa = vk_channel_writer_data_lines(p, "channel_vk_aa.txt");
  ASSERT_EQ(yr.size(), 2u);
  ASSERT_EQ(aa.size(), 2u);
  const std::vector<Expect> run_cases = {
      {0, IN_FLO, 436.0 / 30.0},  // 30 days summed
      {0, VkChannelWriterIN_SED, 15.0},          {0, AREA, 436.0 / 30.0},  {0, GWSW, 90.0}, {0, STOR_FLO, 100.0},
  };
  for (const auto& e : run_cases) {
    const auto y = values(yr[static_cast<std::size_t>(e.line)]);
    EXPECT_NEAR(y[static_cast<std::size_t>(e.place)], e.value, 1e-3 * e.value) << "year value " << e.place;
  }
  // Whole run: flows and area as means over the printed days, the rest per printed year.
  const auto a = values(aa[0]);
  EXPECT_NEAR(a[IN_FLO], 436.0 / 30.0, 5e-3);
  EXPECT_NEAR(a[AREA], 436.0 / 30.0, 5e-3);
  EXPECT_NEAR(a[VkChannelWriterIN_SED], 15.0 / printed_years, 0.2);
  EXPECT_NEAR(a[PRECIP], 300.0 / printed_years, 3.0);
  EXPECT_NEAR(a[GWSW], 90.0 / printed_years, 1.0);
  EXPECT_NEAR(a[STOR_FLO], 100.0, 1e-3);
}

TEST(VkChannelWriter, WarmupYearsAndClosedSwitchesSumNothingWrongly) {
  // Two years, the first a warm-up; only the average-annual switch on: the whole run is the
  // second year alone, whatever the other switches did.
  vk_test::VkChannels p(1);
  basin_module::basin_print_codes.channel_vk = {"n", "n", "n", "y"};
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2001;
  c.years = 2;
  c.warmup = 1;
  c.writers = [] {
    fill_day(1, 1);
    vk_test::writers_pass();
  };
  run_calendar(c);
  EXPECT_TRUE(vk_channel_writer_data_lines(p, "channel_vk_day.txt").empty());
  const auto aa = vk_channel_writer_data_lines(p, "channel_vk_aa.txt");
  ASSERT_EQ(aa.size(), 1u);
  const auto a = values(aa[0]);
  EXPECT_NEAR(a[IN_FLO], 1.0, 1e-6);
  EXPECT_NEAR(a[VkChannelWriterIN_SED], 182.5, 0.05);  // 365 days of 0.5 t in one printed year
  EXPECT_NEAR(a[GWSW], 1095.0, 0.1);
}

TEST(VkChannelWriter, SubdailyFlowsPrecedeTheDayLineOfEachChannel) {
  vk_test::VkChannels p(2);
  basin_module::basin_print_codes.channel_vk = {"y", "n", "n", "n"};
  time_module::sim_time.step = 24;
  open_vk_channel_outputs();
  for (int i = 1; i <= 2; ++i) {
    auto& o = vk_test::VkChannels::object(i);
    o.hyd_flo.allocate(1, 2, 1, 24, 0.0f);
    for (int s = 1; s <= 24; ++s) o.hyd_flo(1, s) = static_cast<float>(100 * i + s);
  }
  Calendar c;
  c.yr_start = 2001;
  c.day_start = 10;
  c.day_end = 11;
  c.writers = [] {
    time_module::sim_time.step = 24;
    vk_test::writers_pass();
  };
  run_calendar(c);
  const auto sub = vk_channel_writer_data_lines(p, "channel_vk_subday.txt");
  ASSERT_EQ(sub.size(), 96u);  // two days, two channels, 24 steps
  EXPECT_EQ(sub[0], "    10     1    10  2001       1     601       1  cha1                 0.1010E+03");
  EXPECT_EQ(sub[23], "    10     1    10  2001       1     601      24  cha1                 0.1240E+03");
  EXPECT_EQ(sub[24].substr(0, 48), "    10     1    10  2001       2     602       1");
  EXPECT_EQ(vk_channel_writer_data_lines(p, "channel_vk_day.txt").size(), 4u);
}

TEST(VkChannelWriter, PrintIntervalGatesOnlyTheDayLines) {
  vk_test::VkChannels p(1);
  basin_module::basin_print_codes.channel_vk = {"y", "y", "n", "n"};
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2001;
  c.day_start = 1;
  c.day_end = 31;
  c.writers = [] {
    auto& pc = basin_module::basin_print_codes;
    pc.interval = 3;
    pc.interval_counter = time_module::sim_time.jday % 3 == 0 ? 3 : 1;
    fill_day(1, time_module::sim_time.day);
    vk_test::writers_pass();
  };
  run_calendar(c);
  EXPECT_EQ(vk_channel_writer_data_lines(p, "channel_vk_day.txt").size(), 10u);  // days 3, 6, ..., 30
  const auto mon = vk_channel_writer_data_lines(p, "channel_vk_mon.txt");
  ASSERT_EQ(mon.size(), 1u);
  EXPECT_NEAR(values(mon[0])[VkChannelWriterIN_SED], 15.5, 1e-4);
}

TEST(VkChannelWriter, ASecondRunOfTheTimeLoopStartsFromCleanSums) {
  vk_test::VkChannels p(1);
  basin_module::basin_print_codes.channel_vk = {"n", "n", "n", "y"};
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2001;
  c.day_start = 1;
  c.day_end = 40;
  c.writers = [] {
    fill_day(1, 1);
    vk_test::writers_pass();
  };
  run_calendar(c);
  run_calendar(c);
  const auto aa = vk_channel_writer_data_lines(p, "channel_vk_aa.txt");
  ASSERT_EQ(aa.size(), 2u);
  EXPECT_EQ(aa[0], aa[1]);
}

}  // namespace
