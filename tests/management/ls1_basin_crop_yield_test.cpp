// Basin crop yields at the year end: one line per crop and year, the run's mean year of the
// printed years after the last year, and the sums cleared after they are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "management/crop_yield.h"
#include "plant/plant_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

struct Ls1CropLine {
  int year = 0, plant = 0;
  std::string name;
  double area = 0.0, yield = 0.0, per_area = 0.0;
};

std::vector<Ls1CropLine> ls1_crop_lines(const test_support::TestFolder& f, const std::string& file) {
  std::vector<Ls1CropLine> out;
  for (const auto& l : test_support::lines_of(f.get(file))) {
    std::istringstream s(l);
    Ls1CropLine c;
    if (s >> c.year >> c.plant >> c.name >> c.area >> c.yield >> c.per_area) out.push_back(c);
  }
  return out;
}

// Two basin crops and the two basin crop-yield files open in a fresh folder.
class Ls1BasinCropYield : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    using plant_module::crop_yld_aa;
    using plant_module::crop_yld_bsn;
    using plant_module::plant_list_bsn;
    plant_list_bsn.allocate(1, 2);
    plant_list_bsn(1) = "corn";
    plant_list_bsn(2) = "soyb";
    crop_yld_bsn.allocate(1, 2);
    crop_yld_aa.allocate(1, 2);
    plat::open_unit(plat::BASIN_CROP_YLD_YR_UNIT, "yr.txt", plat::output_options());
    plat::open_unit(plat::BASIN_CROP_YLD_AA_UNIT, "aa.txt", plat::output_options());
  }
  void TearDown() override { reset_all_modules(); }

  // Runs the year ends of a run: each year's harvests are added to the year's sums before its
  // year end; the last year closes the run with `yrs_prt` printed years.
  void run(int warmup, const std::vector<std::vector<plant_module::CROP_YIELD>>& harvests, float yrs_prt) {
    auto& t = time_module::sim_time;
    basin_module::basin_print_codes.warmup_years = warmup;
    for (std::size_t y = 0; y < harvests.size(); ++y) {
      t.yr = 2001 + static_cast<int>(y);
      t.yr_count = static_cast<int>(y) + 1;
      const bool last = y + 1 == harvests.size();
      t.end_sim = last ? 1 : 0;
      if (last) t.yrs_prt = yrs_prt;
      for (int i = 1; i <= 2; ++i) {
        plant_module::crop_yld_bsn(i).area_ha += harvests[y][static_cast<std::size_t>(i - 1)].area_ha;
        plant_module::crop_yld_bsn(i).yield += harvests[y][static_cast<std::size_t>(i - 1)].yield;
      }
      crop_yield_basin_year_end();
    }
    plat::close_all_units();
  }

  test_support::TestFolder folder_{"", true};
};

void ls1_expect_line(const Ls1CropLine& got, const Ls1CropLine& want) {
  EXPECT_EQ(got.year, want.year);
  EXPECT_EQ(got.plant, want.plant);
  EXPECT_EQ(got.name, want.name);
  EXPECT_NEAR(got.area, want.area, 1e-4 * std::max(1.0, want.area));
  EXPECT_NEAR(got.yield, want.yield, 1e-4 * std::max(1.0, want.yield));
  EXPECT_NEAR(got.per_area, want.per_area, 1e-4 * std::max(1.0, want.per_area));
}

// A warm-up year and two printed years: every year has its lines, the year's sums start from 0
// each year, and the mean year counts the printed years only.
TEST_F(Ls1BasinCropYield, YearLinesAndMeanOfThePrintedYears) {
  run(1, {{{100.0f, 500.0f}, {0.0f, 0.0f}}, {{100.0f, 600.0f}, {50.0f, 100.0f}}, {{100.0f, 700.0f}, {0.0f, 0.0f}}},
      2.0f);
  const auto yr = ls1_crop_lines(folder_, "yr.txt");
  const std::vector<Ls1CropLine> want_yr = {
      {2001, 1, "corn", 100.0, 500.0, 5.0}, {2001, 2, "soyb", 0.0, 0.0, 0.0},
      {2002, 1, "corn", 100.0, 600.0, 6.0}, {2002, 2, "soyb", 50.0, 100.0, 2.0},
      {2003, 1, "corn", 100.0, 700.0, 7.0}, {2003, 2, "soyb", 0.0, 0.0, 0.0},
  };
  ASSERT_EQ(yr.size(), want_yr.size());
  for (std::size_t k = 0; k < yr.size(); ++k) ls1_expect_line(yr[k], want_yr[k]);

  // Printed years 2002 and 2003: corn 200 ha and 1300 t, soybean 50 ha and 100 t; the yield per
  // area comes from the sums before they are divided.
  const auto aa = ls1_crop_lines(folder_, "aa.txt");
  ASSERT_EQ(aa.size(), 2u);
  ls1_expect_line(aa[0], {2003, 1, "corn", 100.0, 650.0, 6.5});
  ls1_expect_line(aa[1], {2003, 2, "soyb", 25.0, 50.0, 2.0});
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(plant_module::crop_yld_bsn(i).yield, 0.0f);
    EXPECT_EQ(plant_module::crop_yld_aa(i).yield, 0.0f);
    EXPECT_EQ(plant_module::crop_yld_aa(i).area_ha, 0.0f);
  }
}

// A run whose only year is a warm-up year: its yearly lines, and a mean year of zeros rather
// than a division by no printed year.
TEST_F(Ls1BasinCropYield, NoPrintedYearGivesZeroMeans) {
  run(1, {{{100.0f, 500.0f}, {0.0f, 0.0f}}}, 0.0f);
  EXPECT_EQ(ls1_crop_lines(folder_, "yr.txt").size(), 2u);
  const auto aa = ls1_crop_lines(folder_, "aa.txt");
  ASSERT_EQ(aa.size(), 2u);
  for (const auto& l : aa) {
    EXPECT_TRUE(std::isfinite(l.area) && std::isfinite(l.yield) && std::isfinite(l.per_area));
    EXPECT_EQ(l.yield, 0.0);
  }
}

}  // namespace
