// Yearly soft-calibration sums: the HRUs of a region into its land uses, and the chandeg
// channels of a channel-sediment region into its classes.
#include <gtest/gtest.h>

#include "calibration/calibration_module.h"
#include "calibration/calsoft.h"
#include "calibration/soft_calibration_module.h"
#include "calibration/soft_sums.h"
#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "output/landscape/landscape_output_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace cal = calibration_module;
namespace lo = landscape_output_module;
namespace vk = vk_channel_module;

class SoftRegionSum : public ::testing::Test {
 protected:
  // One region "basin" of three HRUs: 10 ha and 30 ha of forest, 20 ha of pasture.
  SoftRegionSum() {
    reset_all_modules();
    time_module::sim_time.yr_count = 1;
    cal::cal_codes(1) = "y";
    hru_module::hru.allocate(0, 3);
    hru_module::hru_names.allocate(0, 3);
    lo::hru_out.allocate(1, 3);
    lo::hru_irr_mark.allocate(1, 3, 0);
    const char* group[] = {"forest", "forest", "pasture"};
    const float srr[] = {100.0f, 200.0f, 50.0f};
    for (int t = 1; t <= 3; ++t) {
      hru_module::hru_names(t).lum_group_c = group[t - 1];
      lo::hru_out(t).y.wb.surq_gen = srr[t - 1];
      lo::hru_out(t).y.wb.precip = 1000.0f;
      lo::hru_out(t).y.wb.latq = 10.0f;
      lo::hru_out(t).y.wb.perc = 40.0f;
      lo::hru_out(t).y.ls.sedyld = 2.0f;
    }
    cal::wb_region_count = 1;
    cal::wb_regions.allocate(0, 1);
    cal::wb_soft.allocate(0, 1);
    auto& reg = cal::wb_regions(1);
    reg.hru_count = 3;
    reg.hrus.allocate(1, 3);
    reg.hru_ha.allocate(1, 3);
    const float ha[] = {10.0f, 30.0f, 20.0f};
    for (int t = 1; t <= 3; ++t) {
      reg.hrus(t) = t;
      reg.hru_ha(t) = ha[t - 1];
    }
  }
  ~SoftRegionSum() override { reset_all_modules(); }
  cal::LANDUSE_WB_CALIB& land_use(const char* key) {
    auto& reg = cal::wb_regions(1);
    reg.lum_count = 1;
    cal::wb_soft(1).lum.allocate(1, 1);
    cal::wb_soft(1).lum(1).target.name = key;
    return cal::wb_soft(1).lum(1);
  }
};

TEST_F(SoftRegionSum, LandUsesSumTheAreaWeightedDepthsOfTheirHrus) {
  struct Case {
    const char* key;
    float ha, yr_srr, run_srr, run_wyld, run_sed;
  };
  const Case cases[] = {
      // 10 x (100 x 10 + 200 x 30) = 70000 over 400 = 175 mm
      {"forest", 40.0f, 70000.0f, 175.0f, 225.0f, 2.0f},
      // every HRU: 10 x (1000 + 6000 + 1000) = 80000 over 600
      {"basin", 60.0f, 80000.0f, 80000.0f / 600.0f, 80000.0f / 600.0f + 50.0f, 2.0f},
      {"pasture", 20.0f, 10000.0f, 50.0f, 100.0f, 2.0f},
      {"forest_x", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},  // names compared in full
  };
  for (const auto& c : cases) {
    auto& lu = land_use(c.key);
    calib_region_wb_sum();
    EXPECT_FLOAT_EQ(lu.ha, c.ha) << c.key;
    EXPECT_FLOAT_EQ(lu.yr_sum.srr, c.yr_srr) << c.key;
    EXPECT_FLOAT_EQ(lu.run_sum.srr, c.run_srr) << c.key;
    EXPECT_FLOAT_EQ(lu.run_sum.wyld, c.run_wyld) << c.key;
    EXPECT_FLOAT_EQ(lu.run_sum.sedyld, c.run_sed) << c.key;
    EXPECT_EQ(lu.nbyr, c.ha > 0.0f ? 1 : 0) << c.key;
    EXPECT_FLOAT_EQ(lu.precip, c.ha > 0.0f ? 1000.0f : 0.0f) << c.key;
  }
}

TEST_F(SoftRegionSum, YearsAddUpAndIrrigatedHrusAndWarmUpYearsAreLeftOut) {
  auto& lu = land_use("forest");
  basin_module::basin_print_codes.warmup_years = 1;
  calib_region_wb_sum();  // year 1 is a warm-up year: the average divides by printed years only
  EXPECT_EQ(lu.nbyr, 0);
  EXPECT_FLOAT_EQ(lu.run_sum.srr, 0.0f);
  time_module::sim_time.yr_count = 2;
  calib_region_wb_sum();
  EXPECT_FLOAT_EQ(lu.run_sum.srr, 175.0f);
  lo::hru_irr_mark(2) = 1;
  time_module::sim_time.yr_count = 3;
  calib_region_wb_sum();
  EXPECT_EQ(lu.nbyr, 2);
  EXPECT_FLOAT_EQ(lu.ha, 10.0f);
  EXPECT_FLOAT_EQ(lu.run_sum.srr, 275.0f);
  lo::hru_irr_mark(1) = 1;
  time_module::sim_time.yr_count = 4;
  calib_region_wb_sum();  // no area left: the year is not counted
  EXPECT_EQ(lu.nbyr, 2);
  EXPECT_FLOAT_EQ(lu.run_sum.srr, 275.0f);
}

TEST_F(SoftRegionSum, RunSumsBecomeAveragesOverThePrintedYears) {
  auto& lu = land_use("forest");
  basin_module::basin_print_codes.warmup_years = 1;
  for (int y = 1; y <= 3; ++y) {  // one warm-up year, two printed years
    time_module::sim_time.yr_count = y;
    lo::hru_out(1).y.wb.surq_gen = 100.0f * static_cast<float>(y);
    calib_region_wb_sum();
  }
  time_module::sim_time.yrs_prt = 2.0f;
  soft_sums_end_average();
  // Years 2 and 3: (10 x 200 + 30 x 200) / 40 = 200 and (10 x 300 + 30 x 200) / 40 = 225.
  EXPECT_FLOAT_EQ(lu.run_sum.srr, 212.5f);
  EXPECT_FLOAT_EQ(lu.precip, 1000.0f);
  EXPECT_FLOAT_EQ(lu.precip_aa, 1000.0f);
  EXPECT_FLOAT_EQ(lu.run_sum.sedyld, 4.0f);  // sediment stays the run total
  EXPECT_EQ(lu.nbyr, 2);
}

// A calibration re-run starts its sums afresh for every record, also for those a pass left alone
// (and so did not clear): two runs of the same years give the same averages, not the first
// run's average added onto the second run's total.
TEST_F(SoftRegionSum, EveryRunAveragesItsOwnYears) {
  struct Case {
    const char* codes;
  };
  const Case cases[] = {{"ynnnnnnn"}, {"nnnnnynn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    for (int k = 1; k <= 8; ++k) cal::cal_codes(k) = std::string(1, c.codes[k - 1]);
    auto& lu = land_use("forest");
    vk::vk_ch.allocate(0, 1);
    vk::ch_morph_y.allocate(0, 1);
    vk::vk_ch(1).chw = 5.0f;
    vk::vk_ch(1).chd = 1.0f;
    vk::vk_ch(1).chl = 2.0f;
    vk::ch_morph_y(1)(vk::MF_DEG_BANK_M) = 0.1f;
    cal::ch_sed_region_count = 1;
    cal::ch_sed_regions.allocate(1, 1);
    auto& reg = cal::ch_sed_regions(1);
    reg.chan_count = 1;
    reg.chans.allocate(1, 1, 1);
    reg.item_count = 1;
    reg.items.allocate(1, 1);
    reg.items(1).target.cls = "basin";
    const bool landscape = c.codes[0] == 'y';
    for (int run = 1; run <= 3; ++run) {
      SCOPED_TRACE(run);
      for (int y = 1; y <= 2; ++y) {
        time_module::sim_time.yr_count = y;
        calib_region_wb_sum();
      }
      time_module::sim_time.yrs_prt = 2.0f;
      soft_sums_end_average();
      if (landscape) {
        EXPECT_FLOAT_EQ(lu.run_sum.srr, 175.0f);
        EXPECT_FLOAT_EQ(lu.precip, 1000.0f);
        EXPECT_EQ(lu.nbyr, 2);
      } else {
        EXPECT_FLOAT_EQ(reg.items(1).run_sum.val[0], 0.02f);  // 0.1 / 5 per year
        EXPECT_EQ(reg.items(1).nbyr, 2);
      }
    }
  }
}

TEST_F(SoftRegionSum, ChannelClassesSumLengthWeightedChanges) {
  struct Case {
    const char* codes;
    float chw, chd;
    float v1, v2, v3;
    int nbyr;
  };
  const Case cases[] = {
      {"nnnnnynn", 5.0f, 1.0f, 0.02f, 0.05f, 3.0f, 1},
      {"nnnnnynn", 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 1},  // no width or depth: no relative change
      {"ynnnnynn", 5.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0},  // landscape switches on: no channel sums
  };
  for (const auto& c : cases) {
    for (int k = 1; k <= 8; ++k) cal::cal_codes(k) = std::string(1, c.codes[k - 1]);
    vk::vk_ch.allocate(0, 1);
    vk::ch_morph_y.allocate(0, 1);
    vk::vk_ch(1).hs_label = "gully";
    vk::vk_ch(1).chw = c.chw;
    vk::vk_ch(1).chd = c.chd;
    vk::vk_ch(1).chl = 2.0f;
    vk::ch_morph_y(1)(vk::MF_DEG_BANK_M) = 0.1f;
    vk::ch_morph_y(1)(vk::MF_DEG_BTM_M) = 0.05f;
    vk::ch_morph_y(1)(vk::MF_HC_LEN) = 3.0f;
    cal::ch_sed_region_count = 1;
    cal::ch_sed_regions.allocate(1, 1);
    auto& reg = cal::ch_sed_regions(1);
    reg.chan_count = 1;
    reg.chans.allocate(1, 1, 1);
    reg.item_count = 2;
    reg.items.allocate(1, 2);
    reg.items(1).target.cls = "gully";
    reg.items(2).target.cls = "gull";
    calib_region_wb_sum();
    const auto& it = reg.items(1);
    EXPECT_FLOAT_EQ(it.run_sum.val[0], c.v1) << c.codes;
    EXPECT_FLOAT_EQ(it.run_sum.val[1], c.v2) << c.codes;
    EXPECT_FLOAT_EQ(it.run_sum.val[2], c.v3) << c.codes;
    EXPECT_FLOAT_EQ(it.run_sum.val[3], 0.0f) << c.codes;
    EXPECT_EQ(it.nbyr, c.nbyr) << c.codes;
    EXPECT_EQ(reg.items(2).nbyr, 0) << c.codes;
  }
}

}  // namespace
