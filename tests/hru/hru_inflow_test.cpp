// Lateral and tile inflow from other objects into the soil layers of an HRU.
#include <gtest/gtest.h>

#include "hru/hru_inflow.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru_support.h"
#include "objects/objects_module.h"

namespace {

using namespace hru_module;

void one_hru_on_object() {
  hru_test_setup(1, 10.f, {{100.f, 30.f, 40.f, 20.f, 10.f},
                           {250.5f, 40.f, 60.f, 30.f, 10.f},
                           {400.f, 40.f, 60.f, 30.f, 10.f}});
  objects_module::spatial_object.allocate(1, 1);
  hru(1).obj_no = 1;
}

TEST(HruInflow, LateralSharesAddUpToTheInflow) {
  one_hru_on_object();
  objects_module::spatial_object(1).hin_lat.flo = 4.f;
  int icmd = 1;
  hru_lat_inflow_to_layers(icmd);
  const auto& ph = soil_module::soil(1).phys;
  EXPECT_NEAR(ph(1).st, 21.f, 1e-5f);
  EXPECT_NEAR(ph(2).st, 31.505f, 1e-5f);
  EXPECT_NEAR(ph(3).st, 31.495f, 1e-5f);
  EXPECT_FLOAT_EQ(latq_runon, 4.f);
}

TEST(HruInflow, LateralInflowWithoutLayersOnlyReportsIt) {
  hru_test::make_hrus(1);
  objects_module::spatial_object.allocate(1, 1);
  objects_module::spatial_object(1).hin_lat.flo = 2.5f;
  ihru = 1;
  int icmd = 1;
  hru_lat_inflow_to_layers(icmd);
  EXPECT_FLOAT_EQ(latq_runon, 2.5f);
  EXPECT_EQ(soil_module::soil(1).nly, 0);
}

TEST(HruInflow, TileInflowIntoTheDrainLayer) {
  struct C {
    int drain_layer;
    float frac, added;
  };
  // All of it runs on with frac 1; the rest of it reaches the drain layer; no drain, no water.
  const C cases[] = {{2, 1.f, 0.f}, {2, 0.25f, 4.5f}, {0, 0.25f, 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frac);
    one_hru_on_object();
    hru(1).drain_layer = c.drain_layer;
    objects_module::spatial_object(1).hin_til.flo = 6.f;
    int icmd = 1;
    float frac = c.frac;
    hru_tile_inflow_to_layer(icmd, frac);
    float st = 0.f;
    for (const auto& p : soil_module::soil(1).phys) st += p.st;
    EXPECT_NEAR(st, 80.f + c.added, 1e-5f);
  }
}

}  // namespace
