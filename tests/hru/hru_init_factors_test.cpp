#include <gtest/gtest.h>

#include <cmath>

#include "climate/climate_module.h"
#include "hru/hru_init_factors.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "hru_support.h"
#include "input/basin_module.h"
#include "input/structural_db.h"
#include "objects/objects_module.h"
#include "plant/plant_module.h"

using namespace hru_module;

TEST(SoilLayerSplit, InsertsABoundaryAndSharesTheLayer) {
  hru_test_setup(1, 10.0f, {{10.0f, 2.0f, 4.0f, 2.0f, 5.0f},
                            {300.0f, 50.0f, 90.0f, 60.0f, 7.0f},
                            {1000.0f, 150.0f, 250.0f, 160.0f, 9.0f}});
  // Volumetric contents that give the layers' capacities back from their thickness.
  for (auto& p : soil_module::soil(1).phys) {
    p.wp = 0.0f;
    p.up = p.fc / p.thick;
    p.por = p.ul / p.thick;
  }
  soil_layer_split(1, 500.0f);
  const auto& s = soil_module::soil(1);
  ASSERT_EQ(s.nly, 4);
  const float bottoms[] = {10.0f, 300.0f, 500.0f, 1000.0f};
  const float thick[] = {10.0f, 290.0f, 200.0f, 500.0f};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FLOAT_EQ(s.phys(k).z, bottoms[k - 1]);
    EXPECT_FLOAT_EQ(s.phys(k).thick, thick[k - 1]);
  }
  EXPECT_FLOAT_EQ(s.phys(3).k, 9.0f);
  EXPECT_FLOAT_EQ(s.phys(4).k, 9.0f);
  // The split layer's capacity and water are shared by thickness, never duplicated.
  EXPECT_NEAR(s.phys(3).fc, 150.0f * 200.0f / 700.0f, 1e-3);
  EXPECT_NEAR(s.phys(3).fc + s.phys(4).fc, 150.0f, 1e-3);
  EXPECT_NEAR(s.phys(3).st + s.phys(4).st, 160.0f, 1e-3);
  EXPECT_NEAR(s.sumfc, 202.0f, 1e-3);
  EXPECT_NEAR(s.sw, 222.0f, 1e-3);
}

TEST(SoilLayerSplit, DepthOutsideTheProfileLeavesItUnchanged) {
  for (float z : {5.0f, 1000.0f, 2000.0f}) {
    hru_test_setup(1, 10.0f, {{10.0f, 2.0f, 4.0f, 2.0f, 5.0f},
                              {1000.0f, 150.0f, 250.0f, 160.0f, 9.0f}});
    soil_layer_split(1, z);
    EXPECT_EQ(soil_module::soil(1).nly, 2) << z;
  }
}

TEST(HruInitFactors, LagFactorsAndInitialWater) {
  struct Case {
    float lat_ttime, lat_len, ffcb, tile_lag, lat_f, tile_f, ffc;
    int drain_layer = 2;
  };
  // Travel time 2 days: 1 - exp(-0.5); none with 50 m and 10 mm/h: tt = 52, 1 - exp(-1/52);
  // ffcb 0 with 1000 mm a year: 1000 / (1000 + exp(6.908)) = 0.50. A tile lag of 24 h releases
  // 1 - exp(-1) a day; one of 0.01 h or less releases everything the same day.
  const Case cases[] = {{2.0f, 50.0f, 0.5f, 24.0f, 0.3935f, 0.6321f, 0.5f},
                        {0.0f, 50.0f, 0.0f, 0.01f, 0.01905f, 1.0f, 0.5f},
                        {2.0f, 50.0f, 0.5f, 0.0f, 0.3935f, 1.0f, 0.5f},
                        {2.0f, 50.0f, 0.5f, 0.02f, 0.3935f, 1.0f, 0.5f},
                        {2.0f, 50.0f, 0.5f, 0.0f, 0.3935f, 0.0f, 0.5f, 0}};  // no drained layer
  for (const auto& c : cases) {
    hru_test_setup(1, 10.0f, {{300.0f, 60.0f, 100.0f, 0.0f, 10.0f},
                              {800.0f, 80.0f, 120.0f, 0.0f, 4.0f}});
    objects_module::spatial_object.allocate(1, 1);
    climate_module::wst.allocate(0, 1);
    climate_module::wgn.allocate(0, 1);
    climate_module::wgn_pms.allocate(0, 1);
    climate_module::wgn_pms(1).precip_annual = 1000.0f;
    climate_module::wgn(1).tmax_mean(12) = 3.5f;
    db_module::tile_db.allocate(0, 1);
    db_module::tile_db(1).tile_lag = c.tile_lag;
    basin_module::basin_parameters.ffcb = c.ffcb;
    auto& h = hru(1);
    h.obj_no = 1;
    h.lat_ttime = c.lat_ttime;
    h.lat_len = c.lat_len;
    h.drain_layer = c.drain_layer;
    h.tiledrain = 1;
    hru_init_factors();
    EXPECT_NEAR(h.lat_ttime, c.lat_f, 1e-4);
    EXPECT_NEAR(h.tile_lag_coef, c.tile_f, 1e-4);
    const auto& s = soil_module::soil(1);
    EXPECT_NEAR(s.ffc, c.ffc, 2e-3);
    EXPECT_NEAR(s.phys(2).st, 80.0f * c.ffc, 0.2f);
    EXPECT_NEAR(s.sw, s.phys(1).st + s.phys(2).st, 1e-4);
    EXPECT_FLOAT_EQ(s.phys(1).tmp, 3.5f);
    EXPECT_FLOAT_EQ(s.zmx, 800.0f);
  }
}

TEST(HruInitFactors, ErosionFactor) {
  hru_test_setup(1, 10.0f, {{300.0f, 60.0f, 100.0f, 0.0f, 0.0f}});
  auto& s = soil_module::soil(1);
  s.phys(1).rock = 10.0f;
  s.ly(1).usle_k = 0.3f;
  hru(1).usle_p = 0.5f;
  hru(1).usle_ls = 2.0f;
  hru_init_factors();
  EXPECT_NEAR(hru(1).usle_mult, 11.8f * std::exp(-0.53f) * 0.3f, 1e-4);
  EXPECT_EQ(hru(1).lat_ttime, 0.0f);  // no conducting layer: no lateral release
}

// The plants' first-day dormancy: set-up runs on day 0, whose day length at 45 degrees north is
// 8.61 h (declination -0.406 rad) and at 35 degrees south 14.34 h. A growing plant is dormant
// when the shortest day exceeds that day length less the dormancy threshold; a plant that is not
// growing never is.
TEST(HruInitFactors, FirstDayDormancyFollowsTheDayLength) {
  struct Case {
    const char* what;
    float lat, day_length_min, dormancy_hours;
    const char* growing;
    const char* dormant;
  };
  const Case cases[] = {
      {"45 N, 8.564 h > 8.61 - 1 h", 45.0f, 8.564f, 1.0f, "y", "y"},
      {"45 N, 8.0 h is not above 8.61 - 0.5 h", 45.0f, 8.0f, 0.5f, "y", "n"},
      {"35 S in its summer", -35.0f, 9.637f, 0.75f, "y", "n"},
      {"a plant that is not growing", 45.0f, 8.564f, 1.0f, "n", "n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hru_test_setup(1, 10.0f, {{300.0f, 60.0f, 100.0f, 0.0f, 10.0f}});
    objects_module::spatial_object.allocate(1, 1);
    climate_module::wst.allocate(0, 1);
    climate_module::wst(1).gage_ix.wgn = 1;
    objects_module::spatial_object(1).wst = 1;
    climate_module::wgn.allocate(0, 1);
    climate_module::wgn_pms.allocate(0, 1);
    auto& g = climate_module::wgn_pms(1);
    g.lat_sin = std::sin(c.lat / 57.296f);
    g.lat_cos = std::cos(c.lat / 57.296f);
    g.day_length_min = c.day_length_min;
    g.dormancy_hours = c.dormancy_hours;
    hru(1).obj_no = 1;
    plant_module::pcom.allocate(1, 1);
    auto& pc = plant_module::pcom(1);
    pc.npl = 1;
    pc.status.allocate(1, 1);
    pc.status(1).gro = c.growing;
    pc.status(1).dorm = "y";  // as the community set-up leaves every plant
    hru_init_factors();
    EXPECT_TRUE(pc.status(1).dorm == c.dormant) << pc.status(1).dorm.str();
  }
}
