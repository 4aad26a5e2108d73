// The aquifers' pesticide storage at the start of printing and the run-end soft-calibration
// averages.
#include <gtest/gtest.h>

#include "calibration/calibration_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/run_averages.h"
#include "control/time_module.h"
#include "water_bodies/aquifer_module.h"

using namespace aquifer_module;

TEST(RunAverages, PesticideStorageAtPrintStart) {
  object_counts_module::object_counts.aqu = 2;
  constituent_mass_module::constituent_catalog.pest_list.num = 1;
  cs_aqu.allocate(1, 2);
  cs_aqu(1).pest.allocate(1, 1, 3.0f);
  cs_aqu(2).pest.allocate(1, 1, 5.0f);
  for (auto* l : {&aqu_pest_d, &aqu_pest_m, &aqu_pest_y, &aqu_pest_a}) {
    l->allocate(1, 2);
    for (auto& a : *l) a.allocate(1, 1);
  }
  for (auto* l : {&basin_aqu_pest_d, &basin_aqu_pest_m, &basin_aqu_pest_y, &basin_aqu_pest_a}) l->allocate(1, 1);
  aqu_pest_stor_init();
  EXPECT_FLOAT_EQ(aqu_pest_d(1)(1).stor_init, 3.0f);
  EXPECT_FLOAT_EQ(aqu_pest_a(1)(1).stor_init, 3.0f);
  EXPECT_FLOAT_EQ(aqu_pest_m(2)(1).stor_init, 5.0f);
  EXPECT_FLOAT_EQ(basin_aqu_pest_y(1).stor_init, 5.0f);  // the last aquifer's mass
  reset_all_modules();
}

TEST(RunAverages, SoftCalibrationSumsBecomeAverages) {
  using namespace calibration_module;
  struct Case {
    const char* codes;  // the eight switches
    float lum23, hyd46, ch27, yield_ave;
  };
  // Sums of 20 over 4 printed years; yields 12 t over 3 harvests.
  const Case cases[] = {
      {"nnnnnnnn", 20.0f, 20.0f, 20.0f, 0.0f},
      {"ynnnnnnn", 5.0f, 20.0f, 20.0f, 0.0f},
      {"nynnnnnn", 20.0f, 5.0f, 20.0f, 0.0f},
      {"nnynnnnn", 20.0f, 20.0f, 20.0f, 4.0f},
      {"nnnnnynn", 20.0f, 20.0f, 5.0f, 0.0f},
      {"ynnnnynn", 5.0f, 20.0f, 20.0f, 0.0f},  // channel sediment only without the others
  };
  for (const auto& c : cases) {
    for (int k = 1; k <= 8; ++k) cal_codes(k) = std::string(1, c.codes[k - 1]);
    time_module::sim_time.yrs_prt = 4.0f;
    lscal.allocate(1, 1);
    lscal(1).lum_num = 1;
    lscal(1).lum.allocate(1, 1);
    lscal(1).lum(1)(23) = 20.0f;
    lscal(1).hyd_num = 1;
    lscal(1).hyd.allocate(1, 1);
    lscal(1).hyd(1)(46) = 20.0f;
    plcal.allocate(1, 1);
    plcal(1).num = 2;
    plcal(1).plants.allocate(1, 2);
    plcal(1).plants(1).harv_count = 3.0f;
    plcal(1).plants(1).sum.yield = 12.0f;
    chcal.allocate(1, 1);
    chcal(1).num = 1;
    chcal(1).ord.allocate(1, 1);
    chcal(1).ord(1)(27) = 20.0f;
    calsoft_end_average();
    EXPECT_FLOAT_EQ(lscal(1).lum(1)(23), c.lum23) << c.codes;
    if (c.lum23 != 20.0f) {
      EXPECT_FLOAT_EQ(lscal(1).lum(1)(24), c.lum23) << c.codes;
    }
    EXPECT_FLOAT_EQ(lscal(1).hyd(1)(46), c.hyd46) << c.codes;
    EXPECT_FLOAT_EQ(chcal(1).ord(1)(27), c.ch27) << c.codes;
    EXPECT_FLOAT_EQ(plcal(1).plants(1).yield_ave, c.yield_ave) << c.codes;
    EXPECT_EQ(plcal(1).plants(2).n_avg, 0) << c.codes;  // no harvest, nothing changes
    if (c.yield_ave > 0.0f) {
      EXPECT_EQ(plcal(1).plants(1).n_avg, 1);
      EXPECT_EQ(plcal(1).plants(1).sum.name, "default");
      EXPECT_FLOAT_EQ(plcal(1).plants(1).sum.yield, 0.0f);
    }
  }
  reset_all_modules();
}
