#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "hru/hru_daily_zero.h"
#include "hru/hru_module.h"
#include "hru_support.h"

using namespace hru_module;

TEST(HruDailyZero, ClearsEveryHruDailyArray) {
  hru_test_setup(3, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}}, 4);
  for (int j = 1; j <= 3; ++j) {
    surq_gen(j) = 1.0f;
    sedyld(j) = 2.0f;
    sat_excess(j) = 3.0f;
    surq_step(j, 2) = 4.0f;
  }
  canopy_store(2) = 5.0f;  // kept from day to day
  hru_daily_zero();
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(surq_gen(j), 0.0f);
    EXPECT_EQ(sedyld(j), 0.0f);
    EXPECT_EQ(sat_excess(j), 0.0f);
    EXPECT_EQ(surq_step(j, 2), 0.0f);
  }
  EXPECT_EQ(canopy_store(2), 5.0f);
}

// The day's arrays of every HRU count, eight to a pair of lane stores and the rest one by one:
// every element from the first HRU to the last takes the bits of +0, whatever it held (-0, a NaN,
// a subnormal), as the block fill gives it.
TEST(HruDailyZero, ClearsEveryElementOfEveryLengthToPositiveZero) {
  const float held[] = {-0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0e-40f, -3.5f};
  for (const int n : {1, 7, 8, 9, 15, 16, 17, 31}) {
    hru_test_setup(n, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}}, 1);
    for (auto* a : {&surq_cbod, &latq, &wateryld, &sed_grv, &perc, &surq_gen, &sat_excess}) {
      ASSERT_EQ(a->ubound(), n);
      for (int j = 1; j <= n; ++j) (*a)(j) = held[j % 4];
    }
    hru_daily_zero();
    for (auto* a : {&surq_cbod, &latq, &wateryld, &sed_grv, &perc, &surq_gen, &sat_excess})
      for (int j = 1; j <= n; ++j) EXPECT_EQ(std::bit_cast<std::uint32_t>((*a)(j)), 0u) << n << " HRU " << j;
  }
}

TEST(HruDayReset, ClearsOnlyTheCurrentHrusRows) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  hru_test_setup(2, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}}, 4);
  hru_module::hru_day_begin(hday, 1, 0.0f);
  surq_gen_step(1, 3) = 1.0f;
  surq_gen_step(2, 3) = 2.0f;
  sed_step(2, 1) = 3.0f;
  hday.ihru = 1;
  hru_day_reset(hday);
  EXPECT_EQ(surq_gen_step(1, 3), 0.0f);
  EXPECT_EQ(surq_gen_step(2, 3), 2.0f);  // the other HRU's day is not touched
  EXPECT_EQ(sed_step(2, 1), 3.0f);
}

TEST(HruDayReset, OneStepPerDayKeepsTheGeneratedRow) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}}, 1);
  hru_module::hru_day_begin(day, 1, 0.0f);
  surq_gen_step(1, 1) = 1.5f;
  hru_day_reset(day);
  EXPECT_EQ(surq_gen_step(1, 1), 1.5f);
}

TEST(HruDayReset, ClearsTheHrusStepListsOfEveryLength) {
  // One step, four (the longest cleared in line), five and 24 steps a day.
  for (const int steps : {1, 4, 5, 24}) {
    hru_module::HRU_DAY day;
    hru_module::hru_day_begin(day, 1, 0.0f);
    hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}}, steps);
    hru_module::hru_day_begin(day, 1, 0.0f);
    ASSERT_EQ(surq_steps.ubound(), steps);
    for (int k = 1; k <= steps; ++k) {
      surq_steps(k) = -0.0f;  // a -0 left from the HRU before becomes +0
      urb_sed_steps(k) = 2.0f * static_cast<float>(k);
    }
    hru_day_reset(day);
    for (int k = 1; k <= steps; ++k) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(surq_steps(k)), 0u) << steps << " " << k;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(urb_sed_steps(k)), 0u) << steps << " " << k;
    }
  }
}
