// The print floor of the vk channel tables: a mass that its water holds below 1e-6 mg/L prints as
// 0, and one at or above it as it is, in the store's water, in the day's and the period's inflow
// and outflow water, and in the morphology table's water.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/vk_channel_test_support.h"

namespace {

using lsw_test::Calendar;
using lsw_test::run_calendar;
using lsw_test::values_at;
using namespace vk_channel_module;

std::vector<std::string> pf_data_lines(const vk_test::VkChannels& p, const std::string& name) {
  auto l = p.lines(name);
  return {l.begin() + (l.size() < 3 ? static_cast<long>(l.size()) : 3), l.end()};
}

// Places on a "channel_vk" line: storage 4..21, inflow 22..39, outflow 40..57, each in
// HYDROGRAPH order (flo, sed, orgn, sedp, no3, solp, chla, nh3, no2, cbod, dox, san .. grv).
constexpr int PF_STOR = 4, PF_IN = 22, PF_OUT = 40;
constexpr int PF_SED = 1, PF_ORGN = 2, PF_SEDP = 3, PF_NO3 = 4, PF_SOLP = 5, PF_CLA = 13;

}  // namespace

// A store of 1000 m3: 1e-6 mg/L is 1e-6 kg (1e-9 t) in it. An inflow of 0.01 m3/s is 864 m3 a
// day: 1e-6 mg/L is 8.64e-7 kg (8.64e-10 t). An outflow without water keeps what it prints.
TEST(VkChannelPrintFloor, TraceMassesOfTheDayPrintZero) {
  vk_test::VkChannels p(1);
  basin_module::basin_print_codes.channel_vk = {"y", "n", "n", "n"};
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2024;
  c.day_start = 32;
  c.day_end = 32;
  c.writers = [] {
    ch_stor(1) = {};
    ch_stor(1).flo = 1000.f;
    ch_stor(1).sed = 0.9e-9f;    // 0.9e-6 mg/L: 0
    ch_stor(1).orgn = 1.1e-6f;   // 1.1e-6 mg/L: printed
    ch_stor(1).sedp = 0.5e-6f;   // 0.5e-6 mg/L: 0
    ch_stor(1).no3 = 2.0f;       // 2 mg/L
    ch_stor(1).cla = 1.0e-20f;   // a class: 0
    ch_in_d(1) = {};
    ch_in_d(1).flo = 0.01f;
    ch_in_d(1).sed = 1.0e-9f;    // 1.157e-6 mg/L: printed
    ch_in_d(1).sedp = 0.8e-6f;   // 0.926e-6 mg/L: 0
    ch_in_d(1).solp = 0.9e-6f;   // 1.042e-6 mg/L: printed
    ch_outflow_d(1) = {};
    ch_outflow_d(1).sed = 1.0e-20f;  // no water to hold it: as it is
    vk_test::writers_pass();
  };
  run_calendar(c);
  const auto lines = pf_data_lines(p, "channel_vk_day.txt");
  ASSERT_EQ(lines.size(), 1u);
  const auto v = values_at(lines[0], 58, 15);
  EXPECT_EQ(v[PF_STOR + PF_SED], 0.0);
  EXPECT_NEAR(v[PF_STOR + PF_ORGN], 1.1e-6, 1e-9);
  EXPECT_EQ(v[PF_STOR + PF_SEDP], 0.0);
  EXPECT_NEAR(v[PF_STOR + PF_NO3], 2.0, 1e-4);
  EXPECT_EQ(v[PF_STOR + PF_CLA], 0.0);
  EXPECT_NEAR(v[PF_IN + PF_SED], 1.0e-9, 1e-12);
  EXPECT_EQ(v[PF_IN + PF_SEDP], 0.0);
  EXPECT_NEAR(v[PF_IN + PF_SOLP], 0.9e-6, 1e-9);
  EXPECT_NEAR(v[PF_OUT + PF_SED], 1.0e-20, 1e-23);
}

// A February of 29 days, each with 0.01 m3/s (864 m3) of inflow: its month line holds 25 056 m3,
// in which 1e-6 mg/L is 2.5056e-5 kg. Soluble P at 1.157e-6 mg/L every day sums to 2.9e-5 kg,
// printed on every day's line and the month's; sediment-bound P of 2e-6 kg on the first day alone
// (2.31e-6 mg/L of that day, printed there) is 0.080e-6 mg/L of the month's water: 0.
TEST(VkChannelPrintFloor, APeriodLineHoldsItsMassesInThePeriodsWater) {
  vk_test::VkChannels p(1);
  basin_module::basin_print_codes.channel_vk = {"y", "y", "n", "n"};
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2024;
  c.day_start = 32;
  c.day_end = 60;
  c.writers = [] {
    ch_stor(1) = {};
    ch_in_d(1) = {};
    ch_in_d(1).flo = 0.01f;
    ch_in_d(1).solp = 1.0e-6f;
    ch_in_d(1).sedp = time_module::sim_time.day == 1 ? 2.0e-6f : 0.0f;
    ch_outflow_d(1) = ch_in_d(1);
    vk_test::writers_pass();
  };
  run_calendar(c);
  const auto days = pf_data_lines(p, "channel_vk_day.txt");
  ASSERT_EQ(days.size(), 29u);
  EXPECT_NEAR(values_at(days[0], 58, 15)[PF_IN + PF_SEDP], 2.0e-6, 1e-9);
  EXPECT_NEAR(values_at(days[28], 58, 15)[PF_IN + PF_SOLP], 1.0e-6, 1e-9);
  const auto mon = pf_data_lines(p, "channel_vk_mon.txt");
  ASSERT_EQ(mon.size(), 1u);
  const auto m = values_at(mon[0], 58, 15);
  EXPECT_NEAR(m[PF_IN], 0.01, 1e-6);
  EXPECT_NEAR(m[PF_IN + PF_SOLP], 2.9e-5, 1e-8);
  EXPECT_EQ(m[PF_IN + PF_SEDP], 0.0);
  EXPECT_NEAR(m[PF_OUT + PF_SOLP], 2.9e-5, 1e-8);
  EXPECT_EQ(m[PF_OUT + PF_SEDP], 0.0);
}

// The morphology line: the hydraulics' sediment in and out in the day's inflow (0.01 m3/s, 864
// m3: 1e-6 mg/L is 8.64e-10 t), the outflow's N and P in its water (8.64e-7 kg), the stored
// sediment in the store's 1000 m3 (1e-9 t); the deposit, which no water holds, as it is.
TEST(VkChannelPrintFloor, TheMorphologyLineHoldsItsMassesInTheirWater) {
  vk_test::VkChannels p(1);
  basin_module::basin_print_codes.channel_vk = {"y", "n", "n", "n"};
  open_vk_channel_outputs();
  Calendar c;
  c.yr_start = 2024;
  c.day_start = 32;
  c.day_end = 32;
  c.writers = [] {
    ch_stor(1) = {};
    ch_stor(1).flo = 1000.f;
    VK_MORPH_RECORD& m = ch_morph_d(1);
    m = VK_MORPH_RECORD{};
    m(MF_FLO_IN) = 0.01f;
    m(MF_FLO_OUT) = 0.01f;
    m(MF_SED_IN) = 0.8e-9f;    // 0.93e-6 mg/L: 0
    m(MF_SED_OUT) = 0.9e-9f;   // 1.04e-6 mg/L: printed
    m(MF_N_TOT) = 0.5e-6f;     // 0.58e-6 mg/L: 0
    m(MF_P_TOT) = 1.0e-6f;     // 1.16e-6 mg/L: printed
    m(MF_SED_STOR) = 0.99e-9f;  // 0.99e-6 mg/L: 0
    m(MF_DEP) = 1.0e-20f;
    vk_test::writers_pass();
  };
  run_calendar(c);
  const auto lines = pf_data_lines(p, "channel_vkmorph_day.txt");
  ASSERT_EQ(lines.size(), 1u);
  const auto v = values_at(lines[0], 58, 15);
  EXPECT_EQ(v[MF_SED_IN - 1], 0.0);
  EXPECT_NEAR(v[MF_SED_OUT - 1], 0.9e-9, 1e-12);
  EXPECT_EQ(v[MF_N_TOT - 1], 0.0);
  EXPECT_NEAR(v[MF_P_TOT - 1], 1.0e-6, 1e-9);
  EXPECT_EQ(v[MF_SED_STOR - 1], 0.0);
  EXPECT_NEAR(v[MF_DEP - 1], 1.0e-20, 1e-23);
}
