// Differences of the basin, landscape-unit and "hru_lte" writers from the HRU writer: which value
// the period lines show for the plants' N and P, and the "hru_lte" soil-water columns.
#include <gtest/gtest.h>

#include "output/landscape_writers_support.h"
#include "platform/unit_numbers.h"

namespace {

using namespace lsw_test;

// Plant-weather fields of a text line start after the date, number, GIS id and name; nplt and
// pplnt are the 12th and 14th fields.
constexpr std::size_t kLs2PwValues = 58;
constexpr std::size_t kLs2Nplt = 11, kLs2Pplnt = 13;

struct Ls2PlantNpCase {
  const char* what;
  int base;
  const char* stem;
  const char* file;  // the table whose lines are read
  double nplt, pplnt;
};

// One HRU that is the whole basin and the whole of unit 1, ten days whose plant N is the day
// of year and plant P a tenth of it. The monthly and yearly lines show the last day's values;
// the basin's average-annual line does too, while the landscape unit's keeps the mean over the
// printed days.
TEST(Ls2PlantNp, PeriodLinesOfTheBasinAndTheLandscapeUnits) {
  const Ls2PlantNpCase cases[] = {
      {"basin monthly", plat::BASIN_PW_BASE, "basin_pw", "basin_pw_mon.txt", 10.0, 1.0},
      {"basin yearly", plat::BASIN_PW_BASE, "basin_pw", "basin_pw_yr.txt", 10.0, 1.0},
      {"basin average annual", plat::BASIN_PW_BASE, "basin_pw", "basin_pw_aa.txt", 10.0, 1.0},
      {"unit monthly", plat::LSUNIT_PW_BASE, "lsunit_pw", "lsunit_pw_mon.txt", 10.0, 1.0},
      {"unit yearly", plat::LSUNIT_PW_BASE, "lsunit_pw", "lsunit_pw_yr.txt", 10.0, 1.0},
      {"unit average annual", plat::LSUNIT_PW_BASE, "lsunit_pw", "lsunit_pw_aa.txt", 5.5, 0.55},
  };
  for (const auto& k : cases) {
    Landscape ls(1, 0);
    Landscape::set_elements({{"hru", 1, 1.0f, 1.0f}});
    Landscape::set_units({{1}});
    auto& pc = basin_module::basin_print_codes;
    pc.basin_pw = {"n", "y", "y", "y"};
    pc.lsunit_pw = {"n", "y", "y", "y"};
    ls.open_family(k.base, k.stem);
    Calendar cal;
    cal.day_end = 10;
    cal.day = [] {
      const auto jd = static_cast<float>(time_module::sim_time.jday);
      lo::hru_out(1).d.pw.nplt = jd;
      lo::hru_out(1).d.pw.pplnt = 0.1f * jd;
    };
    cal.writers = [] {
      int j = 1;
      write_hru_outputs(j);
      write_basin_outputs();
      write_lsunit_outputs();
    };
    run_calendar(cal);
    const auto lines = ls.lines(k.file);
    ASSERT_EQ(lines.size(), 1u) << k.what;
    const auto v = values_at(lines[0], kLs2PwValues, 12);
    ASSERT_GT(v.size(), kLs2Pplnt) << k.what;
    EXPECT_NEAR(v[kLs2Nplt], k.nplt, 1e-3) << k.what;
    EXPECT_NEAR(v[kLs2Pplnt], k.pplnt, 1e-3) << k.what;
  }
}

// An "hru_lte" element has one soil store without layers: its sw_300 column carries the store's
// water divided by 300 mm, beside sw_final and sw_ave, which both hold the store's water.
TEST(Ls2HruLteSoilWater, Sw300IsTheStorePerThreeHundredMillimetres) {
  const float stores[] = {0.0f, 150.0f, 420.0f};
  for (const float sw : stores) {
    Landscape ls(0, 1);
    basin_module::basin_print_codes.hru_lte_wb = {"y", "n", "n", "n"};
    ls.open_family(plat::HRU_LTE_WB_BASE, "hru-lte_wb");
    Calendar cal;
    cal.day_end = 1;
    cal.day = [sw] { hru_lte_module::hlt(1).sw = sw; };
    cal.writers = [] {
      int one = 1;
      write_hru_lte_outputs(one);
    };
    run_calendar(cal);
    const auto& wb = lo::hlt_out(1).d.wb;
    EXPECT_FLOAT_EQ(wb.sw_300, sw / 300.0f) << "store " << sw;
    EXPECT_EQ(wb.sw_final, sw);
    EXPECT_EQ(wb.sw_ave, sw);
    const auto lines = ls.lines("hru-lte_wb_day.txt");
    ASSERT_EQ(lines.size(), 1u);
    const auto v = values_at(lines[0], 58, 12);
    ASSERT_GT(v.size(), 16u);
    EXPECT_NEAR(v[16], sw / 300.0, 1e-3) << "store " << sw;  // sw_300, the 17th field
  }
}

}  // namespace
