// The aquifers' pesticide storage at the start of printing and the run-end soft-calibration
// averages.
#include <gtest/gtest.h>

#include "calibration/calibration_module.h"
#include "calibration/soft_calibration_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "calibration/soft_sums.h"
#include "control/run_averages.h"
#include "control/time_module.h"
#include "water_bodies/aquifer_module.h"

using namespace aquifer_module;

// Two aquifers hold different masses of the one pesticide, 3 and 5, so a start value taken from
// the wrong aquifer shows. The checks sample different periods, as one call has to fill the day,
// month, year and run records alike.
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
  // The records live in module globals, so without this reset the counts and arrays set here would
  // reach the next test.
  reset_all_modules();
}

// Each case sets the eight switches, loads every sum with 20 and runs the averaging once. A result
// of 5 (20 / 4 years) means the sum was averaged, and 20 means it was left alone.
TEST(RunAverages, SoftCalibrationSumsBecomeAverages) {
  namespace cal = calibration_module;
  struct Case {
    const char* codes;  // the eight switches
    float land_use, lte, channel;
  };
  // Sums of 20 over 4 printed years.
  const Case cases[] = {
      {"nnnnnnnn", 20.0f, 20.0f, 20.0f},
      {"ynnnnnnn", 5.0f, 20.0f, 20.0f},
      {"annnnnnn", 5.0f, 20.0f, 20.0f},
      {"nynnnnnn", 20.0f, 5.0f, 20.0f},
      {"nnnynnnn", 5.0f, 20.0f, 20.0f},  // the sediment step reads the land-use sums too
      {"nnnnnynn", 20.0f, 20.0f, 5.0f},
      {"ynnnnynn", 5.0f, 20.0f, 20.0f},  // channel sediment only without the others
  };
  for (const auto& c : cases) {
    // The codes string counts from 0 and cal_codes from 1, so the fourth character, as in
    // "nnnynnnn", sets cal_codes(4).
    for (int k = 1; k <= 8; ++k) cal::cal_codes(k) = std::string(1, c.codes[k - 1]);
    time_module::sim_time.yrs_prt = 4.0f;
    cal::wb_region_count = 1;
    // The sums are averaged in place, so they are set back to 20 for each case; otherwise a 5 left
    // by the case before would be divided again.
    for (auto* soft : {&cal::wb_soft, &cal::wb_soft_lte}) {
      soft->allocate(0, 1);
      (*soft)(1).lum_count = 1;
      (*soft)(1).lum.allocate(1, 1);
      (*soft)(1).lum(1).run_sum.srr = 20.0f;
      (*soft)(1).lum(1).precip = 20.0f;
    }
    cal::ch_sed_region_count = 1;
    cal::ch_sed_regions.allocate(1, 1);
    cal::ch_sed_regions(1).item_count = 1;
    cal::ch_sed_regions(1).items.allocate(1, 1);
    cal::ch_sed_regions(1).items(1).run_sum.val[0] = 20.0f;
    soft_sums_end_average();
    EXPECT_FLOAT_EQ(cal::wb_soft(1).lum(1).run_sum.srr, c.land_use) << c.codes;
    EXPECT_FLOAT_EQ(cal::wb_soft(1).lum(1).precip, c.land_use) << c.codes;
    EXPECT_FLOAT_EQ(cal::wb_soft_lte(1).lum(1).run_sum.srr, c.lte) << c.codes;
    EXPECT_FLOAT_EQ(cal::wb_soft_lte(1).lum(1).precip, c.lte) << c.codes;
    // The precip_aa value is checked only where the lte sums are averaged; for the other cases the
    // test makes no statement about it.
    if (c.lte != 20.0f) {
      EXPECT_FLOAT_EQ(cal::wb_soft_lte(1).lum(1).precip_aa, c.lte) << c.codes;
    }
    EXPECT_FLOAT_EQ(cal::ch_sed_regions(1).items(1).run_sum.val[0], c.channel) << c.codes;
  }
  reset_all_modules();
}
