// The HRUs' carbon sums exist only in runs whose carbon tables print some period: the writer makes
// them, zero, on its first day, and a run without carbon tables never holds them.
#include <gtest/gtest.h>

#include <array>

#include "control/time_module.h"
#include "output/landscape/landscape_output_writers.h"
#include "output/landscape_writers_support.h"
#include "plant/nutrient_day_module.h"

namespace {

struct CarbonCase {
  const char* what;
  const char* month;  // the hru_nb row's monthly switch
  const char* year;   // its yearly switch
  bool kept;          // the sums are made
};

class CarbonSums : public ::testing::TestWithParam<CarbonCase> {};

TEST_P(CarbonSums, AreMadeOnTheFirstDayOnlyWhenACarbonTablePrints) {
  const auto& k = GetParam();
  const lsw_test::Landscape ls(3, 0);
  EXPECT_FALSE(landscape_output_module::hru_carb.allocated()) << "the HRU set-up leaves the carbon sums to their writer";
  auto& pc = basin_module::basin_print_codes;
  pc.hru_nb.m = k.month;
  pc.hru_nb.y = k.year;
  auto& loss = nutrient_day_module::soil_c_loss;
  loss.allocate(1, 3);
  // Ten January days, each HRU j losing j kg C/ha on the sediment a day; on day 5 the month's
  // sums hold five days from zero: 5 j.
  std::array<float, 3> day5{};
  lsw_test::Calendar cal;
  cal.day_end = 10;
  cal.day = [&] {
    for (int j = 1; j <= 3; ++j) loss(j).sed_c = static_cast<float>(j);
  };
  cal.writers = [&] {
    for (int j = 1; j <= 3; ++j) write_hru_carbon_outputs(j);
    const auto& sums = landscape_output_module::hru_carb;
    if (time_module::sim_time.jday == 5 && sums.allocated())
      for (int j = 1; j <= 3 && j <= sums.ubound(); ++j) day5[static_cast<std::size_t>(j - 1)] = sums(j).m.soil.sed_c;
  };
  lsw_test::run_calendar(cal);
  const auto& sums = landscape_output_module::hru_carb;
  ASSERT_EQ(sums.allocated(), k.kept);
  if (!k.kept) return;
  EXPECT_EQ(sums.lbound(), 1);
  EXPECT_EQ(sums.ubound(), 3);
  for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(day5[static_cast<std::size_t>(j - 1)], 5.0f * static_cast<float>(j)) << j;
}

INSTANTIATE_TEST_SUITE_P(PrintRows, CarbonSums,
                         ::testing::Values(CarbonCase{"no_period", "n", "n", false},
                                           CarbonCase{"monthly", "y", "n", true},
                                           CarbonCase{"yearly", "n", "y", true}),
                         [](const auto& i) { return std::string(i.param.what); });

}  // namespace
