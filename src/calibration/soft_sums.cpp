// The soft-calibration sums hold one value per printed year; at the end of a run they become
// average-annual values, dividing by the same printed years, and each crop's summed yield
// becomes its yield per hectare. The time loop calls this once at the end of every run, the main
// run and each calibration re-run.
#include "calibration/soft_sums.h"

#include "calibration/calibration_module.h"
#include "calibration/calsoft.h"
#include "calibration/calsoft_plant.h"
#include "calibration/soft_calibration_module.h"
#include "control/time_loop_hooks_module.h"
#include "control/time_module.h"

void soft_sums_end_average() {
  namespace cal = calibration_module;
  calsoft_plant_end_average();
  const float yrs = time_module::sim_time.yrs_prt;
  if (yrs <= 0.0f) return;
  const auto& codes = cal::cal_codes;
  const bool hyd = !(codes(1) == "n");
  if (hyd || codes(4) == "y") {
    for (int i = 1; i <= cal::wb_region_count && i <= cal::wb_soft.ubound(); ++i) {
      auto& soft = cal::wb_soft(i);
      for (int j = 1; j <= soft.lum.ubound(); ++j) {
        auto& lu = soft.lum(j);
        lu.precip /= yrs;
        lu.precip_aa = lu.precip;
        lu.pet /= yrs;
        auto& s = lu.run_sum;
        // Sediment stays the run total.
        for (float* v : {&s.srr, &s.lfr, &s.pcr, &s.etr, &s.tfr, &s.wyld, &s.bflow}) *v /= yrs;
      }
    }
  }
  if (codes(2) == "y") {
    for (int i = 1; i <= cal::wb_region_count && i <= cal::wb_soft_lte.ubound(); ++i) {
      auto& soft = cal::wb_soft_lte(i);
      for (int j = 1; j <= soft.lum_count && j <= soft.lum.ubound(); ++j) {
        auto& lu = soft.lum(j);
        lu.precip /= yrs;
        lu.precip_aa = lu.precip;
        auto& s = lu.run_sum;
        for (float* v : {&s.srr, &s.lfr, &s.pcr, &s.etr, &s.tfr}) *v /= yrs;
      }
    }
  }
  const bool ch_only = codes(6) == "y" && !hyd && !(codes(2) == "y") && !(codes(3) == "y") && !(codes(4) == "y");
  if (!ch_only) return;
  for (int i = 1; i <= cal::ch_sed_region_count && i <= cal::ch_sed_regions.ubound(); ++i) {
    auto& reg = cal::ch_sed_regions(i);
    for (int k = 1; k <= reg.items.ubound(); ++k)
      for (float& v : reg.items(k).run_sum.val) v /= yrs;
  }
}

namespace {

void soft_year_end_sums() {
  calib_region_wb_sum();
  calsoft_plant_year_sum();
}

}  // namespace

void calibration_register_time_loop_hooks() {
  time_loop_hooks_module::year_end_sums = soft_year_end_sums;
  time_loop_hooks_module::run_end_sums = soft_sums_end_average;
}
