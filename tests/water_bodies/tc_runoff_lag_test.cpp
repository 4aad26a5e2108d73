// Time of concentration and surface-runoff lag share of the HRUs at set-up.
#include <gtest/gtest.h>

#include <cmath>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/hru_hydrology_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "water_bodies/tc_runoff_lag.h"

TEST(TcRunoffLag, TimeOfConcentration) {
  // 50 m slope of 2 %, n 0.1, 100 ha: 0.4715 h overland plus 2.1151 h along the flow path.
  EXPECT_NEAR(hru_time_of_concentration(0.02f, 50.f, 0.1f, 100.f, 0.02f), 2.586586f, 1e-4f);
  // A flat HRU still has a finite time.
  const float flat = hru_time_of_concentration(0.f, 50.f, 0.1f, 100.f, 0.f);
  EXPECT_TRUE(std::isfinite(flat));
  EXPECT_NEAR(flat, 7.512623f, 1e-3f);
}

TEST(TcRunoffLag, LagShare) {
  const float e2 = 1.f - std::exp(-2.f);
  EXPECT_NEAR(surface_lag_share(4.f, 2.f, 1, 1440.f), e2, 1e-6f);
  EXPECT_NEAR(surface_lag_share(4.f, 2.f, 24, 60.f), e2, 1e-6f);  // 2 h of one-hour steps
  EXPECT_NEAR(surface_lag_share(4.f, 2.f, 48, 30.f), 1.f - std::exp(-1.f), 1e-6f);
  EXPECT_FLOAT_EQ(surface_lag_share(4.f, 0.f, 1, 1440.f), 1.f);
}

TEST(TcRunoffLag, SetUpGivesEveryHruItsShare) {
  reset_all_modules();
  time_module::sim_time.step = 1;
  object_counts_module::object_counts.hru = 2;
  hru_allocate();
  hru_module_allocate();
  hru_hydrology_module::topo_db.allocate(0, 1);
  hru_hydrology_module::topo_db(1).slope = 0.02f;
  basin_module::basin_parameters.surlag = 4.f;
  for (int j = 1; j <= 2; ++j) {
    auto& h = hru_module::hru(j);
    h.slope = 0.02f;
    h.slope_len = 50.f;
    h.ovn = 0.1f;
    h.area_ha = 100.f;
    h.db.topo = 1;
  }
  hru_module::hru(2).area_ha = 1.f;
  tc_runoff_lag_init();
  EXPECT_NEAR(hru_module::tconc(1), 2.586586f, 1e-4f);
  EXPECT_NEAR(hru_module::surlag_coef(1), 1.f - std::exp(-4.f / 2.586586f), 1e-5f);
  // A small HRU drains faster and releases more of its stored runoff each day.
  EXPECT_LT(hru_module::tconc(2), hru_module::tconc(1));
  EXPECT_GT(hru_module::surlag_coef(2), hru_module::surlag_coef(1));
}

TEST(TcRunoffLag, RoutingUnitsWeighTheirHrusAndKeepTheSumPastOtherElements) {
  reset_all_modules();
  time_module::sim_time.step = 1;
  auto& oc = object_counts_module::object_counts;
  oc.hru = 2;
  oc.ru = 1;
  oc.outlet = 1;
  oc.objs = 4;
  oc.first_ru = 3;
  hru_allocate();
  hru_module_allocate();
  objects_module::spatial_object.allocate(1, 4);
  objects_module::spatial_object(3).area_ha = 200.f;
  objects_module::spatial_object(4).area_ha = 0.f;  // an outlet element
  for (int j = 1; j <= 2; ++j) {
    hru_module::hru(j).ovn = 0.1f;
    hru_module::hru(j).area_ha = 100.f;
  }
  hru_hydrology_module::topo_db.allocate(0, 1);
  hru_hydrology_module::topo_db(1).slope = 0.02f;
  hru_hydrology_module::topo_db(1).slope_len = 50.f;
  auto& ru = ru_module::ru;
  ru.allocate(0, 1);
  ru(1).topography_index = 1;
  ru(1).field_length = 500.f;
  ru_module::ru_tc.allocate(0, 1, 0.f);
  ru_module::ru_n.allocate(0, 1, 0.f);
  auto& el = ru_module::ru_elem;
  el.allocate(1, 3);
  el(1).obtyp = "hru";
  el(1).obtyp_no = 1;
  el(2).obtyp = "out";
  el(2).obj = 4;
  el(2).frac = 1.f;
  el(3).obtyp = "hru";
  el(3).obtyp_no = 2;
  ru_module::ru_def.allocate(1, 1);
  ru_module::ru_def(1).elem_tot = 3;
  ru_module::ru_def(1).elem.allocate(1, 3);
  for (int k = 1; k <= 3; ++k) ru_module::ru_def(1).elem(k) = k;
  tc_runoff_lag_init();
  EXPECT_FLOAT_EQ(ru(1).area_km2, 2.f);
  EXPECT_NEAR(ru_module::ru_n(1), 0.1f, 1e-7f);  // the HRU before the outlet still counts
  // 0.4654 h overland plus 0.2791 h along the unit's fields.
  EXPECT_NEAR(ru_module::ru_tc(1), 0.7444795f, 1e-4f);
}
