// HRUs on one layered loam for the plant and management tests: every module reset, n HRUs of
// 10 ha (slope 0.05, slope length 50 m) on soil 1, whose layers end at the given depths. The
// callers add weather stations, then set up the soil profiles, nutrient pools and plants.
#pragma once

#include <initializer_list>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/soil_db.h"
#include "objects/objects_module.h"

namespace test_support {

inline void make_loam_hrus(int n, std::initializer_list<float> depths, int carbon) {
  reset_all_modules();
  object_counts_module::object_counts.hru = n;
  hru_allocate();
  hru_module_allocate();
  basin_module::basin_codes.carbon_model = carbon;
  basin_module::basin_parameters.ffcb = 1.f;
  db_module::soildb.allocate(0, 1);
  auto& s = db_module::soildb(1);
  s.hydgrp = "B";
  s.zmx = 1500.f;
  s.nly = static_cast<int>(depths.size());
  s.ly.allocate(1, s.nly);
  int i = 1;
  for (float z : depths) {
    auto& l = s.ly(i++);
    l.z = z;
    l.bd = 1.4f;
    l.clay = 20.f;
    l.silt = 40.f;
    l.sand = 40.f;
    l.awc = 0.15f;
    l.k = 20.f;
    l.cbn = 1.5f;
  }
  objects_module::spatial_object.allocate(1, n);
  for (int j = 1; j <= n; ++j) {
    auto& h = hru_module::hru(j);
    h.db.soil = 1;
    h.obj_no = j;
    h.slope = 0.05f;
    h.slope_len = 50.f;
    h.area_ha = 10.f;
    h.km = 0.1f;
    h.epco = 1.f;
  }
}

}  // namespace test_support
