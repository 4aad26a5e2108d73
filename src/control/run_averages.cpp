// The aquifers' pesticide storage when printing starts, and the soft-calibration sums of a run
// turned into average-annual values at its end.
#include "control/run_averages.h"

#include "calibration/calibration_module.h"
#include "calibration/soft_sums.h"
#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "water_bodies/aquifer_module.h"

void aqu_pest_stor_init() {
  using namespace aquifer_module;
  const int naqu = object_counts_module::object_counts.aqu;
  const int npest = constituent_mass_module::constituent_catalog.pest_list.num;
  for (int a = 1; a <= naqu && a <= cs_aqu.ubound(); ++a) {
    for (int p = 1; p <= npest && p <= cs_aqu(a).pest.ubound(); ++p) {
      const float m = cs_aqu(a).pest(p);
      for (auto* list : {&aqu_pest_d, &aqu_pest_m, &aqu_pest_y, &aqu_pest_a}) {
        if (list->in_bounds(a) && (*list)(a).in_bounds(p)) (*list)(a)(p).stor_init = m;
      }
      // The basin lists start from the last aquifer's mass.
      for (auto* list : {&basin_aqu_pest_d, &basin_aqu_pest_m, &basin_aqu_pest_y, &basin_aqu_pest_a}) {
        if (list->in_bounds(p)) (*list)(p).stor_init = m;
      }
    }
  }
}

void calsoft_end_average() {
  using namespace calibration_module;
  const float yrs = time_module::sim_time.yrs_prt;
  auto on = [](int k) { return cal_codes(k) == "y"; };
  soft_sums_end_average();

  if (!(cal_codes(1) == "n") || on(4)) {
    for (auto& reg : lscal) {
      if (reg.lum_num < 1 || yrs <= 0.0f) continue;
      for (int i = 1; i <= reg.lum_num && i <= reg.lum.ubound(); ++i) {
        auto& r = reg.lum(i);
        for (int pos : {23, 26, 46, 47, 48, 49, 50, 53, 54}) r(pos) = r(pos) / yrs;
        r(24) = r(23);
      }
    }
  }
  if (on(2)) {
    for (auto& reg : lscal) {
      if (reg.hyd_num < 1 || yrs <= 0.0f) continue;
      for (int i = 1; i <= reg.hyd_num && i <= reg.hyd.ubound(); ++i) {
        auto& r = reg.hyd(i);
        for (int pos : {23, 46, 47, 48, 49, 50}) r(pos) = r(pos) / yrs;
        r(24) = r(23);
      }
    }
  }
  if (on(3)) {
    for (auto& reg : plcal) {
      for (int i = 1; i <= reg.num && i <= reg.plants.ubound(); ++i) {
        auto& e = reg.plants(i);
        if (e.harv_count <= 1.0e-6f) continue;
        e.yield_ave = e.sum.yield / e.harv_count;
        e.n_avg += 1;
        e.sum = PLANT_GRO_SUM{};
      }
    }
  }
  if (on(6) && cal_codes(1) == "n" && cal_codes(2) == "n" && cal_codes(3) == "n" && cal_codes(4) == "n") {
    for (auto& reg : chcal) {
      if (reg.num < 1 || yrs <= 0.0f) continue;
      for (int i = 1; i <= reg.num && i <= reg.ord.ubound(); ++i) {
        auto& r = reg.ord(i);
        for (int pos : {27, 28, 29, 30}) r(pos) = r(pos) / yrs;
      }
    }
  }
}
