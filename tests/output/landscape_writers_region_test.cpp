// Land-use tables of the landscape calibration regions: one position per land use present,
// its area the sum of its HRUs', area-weighted day values, and interval totals in m3.
#include <gtest/gtest.h>

#include "input/landuse_db.h"
#include "output/landscape/region_landuse_outputs.h"
#include "output/landscape_writers_support.h"
#include "platform/unit_numbers.h"

namespace {

using namespace lsw_test;

TEST(RegionLanduseTables, LandUsesOfARegionAreSummedByAreaAndTotalledOverTheInterval) {
  Landscape ls(3, 0);
  db_module::lum.allocate(0, 2);
  db_module::lum(1).plant_com = "corn_rotation";
  db_module::lum(2).plant_com = "pasture";
  const int lu[3] = {1, 1, 2};
  const float area[3] = {10.0f, 30.0f, 20.0f};
  for (int j = 1; j <= 3; ++j) {
    hru_module::hru(j).land_use_mgt = lu[j - 1];
    hru_module::hru(j).area_ha = area[j - 1];
  }
  // Region 1 holds the three HRUs, region 2 none of them.
  Landscape::set_elements({{"hru", 1, 0.2f, 1.0f}, {"hru", 2, 0.5f, 1.0f}, {"hru", 3, 0.3f, 1.0f}});
  Landscape::set_units({{1, 2, 3}, {}});
  calibration_module::lsu_units(1).area = 60.0f;
  auto& pc = basin_module::basin_print_codes;
  pc.hru_wb = {"n", "y", "y", "y"};
  pc.aa_year_count = 1;
  pc.aa_years.allocate(1, 1, 2001);
  ls.open_unit(plat::REGION_LU_BASE, "region_lu_wb.txt");
  ls.open_unit(plat::REGION_LU_INTERVAL_BASE, "region_lu_wb_int.txt");

  Calendar cal;
  cal.day = [] {
    for (int j = 1; j <= 3; ++j) lo::hru_out(j).d.wb.precip = static_cast<float>(2 * j - 1);  // 1, 3, 5 mm
  };
  cal.writers = [] { write_region_landuse_outputs(); };
  run_calendar(cal);

  const auto lines = ls.lines("region_lu_wb.txt");
  ASSERT_EQ(lines.size(), 2u * 12u + 2u);  // two land uses each month, then each at the year end
  const auto& jan = lines[0];
  EXPECT_EQ(jan.size(), 584u);
  EXPECT_EQ(jan.substr(24, 32), "unit1           corn_rotation   ");
  const auto v = values_at(jan, 56, 12);
  EXPECT_NEAR(v[0], 40.0, 1e-3);        // area of the land use: HRUs 1 and 2
  EXPECT_NEAR(v[1], 2.5 * 31, 1e-2);     // precipitation, area-weighted: (10 x 1 + 30 x 3) / 40 a day
  EXPECT_EQ(lines[1].substr(40, 16), "pasture         ");
  EXPECT_NEAR(values_at(lines[1], 56, 12)[1], 5.0 * 31, 1e-2);

  const auto interval = ls.lines("region_lu_wb_int.txt");
  ASSERT_EQ(interval.size(), 2u);
  const auto iv = values_at(interval[0], 56, 12);
  EXPECT_NEAR(iv[0], 40.0, 1e-3);
  EXPECT_NEAR(iv[1], 2.5 * 365 * 10 * 40, 5.0);  // m3 over the land use's area in the year
}

}  // namespace
