// Tile flow by Hooghoudt's and Kirkham's drainage equations.
#include <gtest/gtest.h>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/tile_drainage.h"
#include "hru_support.h"

namespace {

struct C {
  const char* what;
  float wt_dep, tile_dist, tile_drain, ponded;
  float q;
};

TEST(TileDrainage, DrainageEquations) {
  // Profile 1500 mm deep, drain at 1000 mm of radius 50 mm, conductivity 10 mm/h, depressional
  // storage 10 mm.
  const C cases[] = {
      {"Hooghoudt with the equivalent depth (d/L below 0.3)", 600.f, 15000.f, 50.f, 0.f, 2.26476f},
      {"the drainage coefficient caps Hooghoudt", 600.f, 15000.f, 1.f, 0.f, 1.f},
      {"closer drains", 600.f, 3000.f, 50.f, 0.f, 47.1057f},
      {"d/L of 0.3 or more uses the depth itself", 600.f, 1500.f, 500.f, 0.f, 238.933f},
      {"water table at the drain", 1000.f, 15000.f, 50.f, 0.f, 0.f},
      {"water table 0.5 mm below the drain", 1000.5f, 15000.f, 50.f, 0.f, 0.f},
      {"water table 2 mm below the drain", 1002.f, 15000.f, 50.f, 0.f, 0.f},
      {"Kirkham under a ponded surface", 2.f, 15000.f, 50.f, 20.f, 33.8211f},
      {"the drainage coefficient caps Kirkham", 2.f, 15000.f, 0.5f, 20.f, 0.5f},
      {"too little ponding for Kirkham: Hooghoudt", 2.f, 15000.f, 500.f, 1.f, 8.19693f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TILE_EQUATION_INPUT in;
    in.zmx = 1500.f;
    in.wt_dep = c.wt_dep;
    in.k_eff = 10.f;
    in.tile_dep = 1000.f;
    in.tile_rad = 50.f;
    in.tile_dist = c.tile_dist;
    in.tile_drain = c.tile_drain;
    in.ponded = c.ponded;
    in.sstmax = 10.f;
    EXPECT_NEAR(tile_drain_equations(in), c.q, 1e-4f * (1.f + c.q));
  }
}

TEST(TileDrainage, DrainWithoutRadiusOrSpacingGivesNoFlow) {
  TILE_EQUATION_INPUT in;
  in.zmx = 1500.f;
  in.wt_dep = 600.f;
  in.k_eff = 10.f;
  in.tile_dep = 1000.f;
  in.tile_drain = 50.f;
  in.tile_rad = 0.f;
  in.tile_dist = 15000.f;
  EXPECT_FLOAT_EQ(tile_drain_equations(in), 0.f);
  in.tile_rad = 50.f;
  in.tile_dist = 0.f;
  EXPECT_FLOAT_EQ(tile_drain_equations(in), 0.f);
}

TEST(TileDrainage, PondedWaterCountsTheDaysSublimationOnce) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // A water table 2 mm below the surface of a 1500 mm profile (conductivity 10 mm/h throughout),
  // no depressional storage. 10 mm reached the ground, 8 mm infiltrated, and 0.5 mm evaporated
  // from the canopy and 1.2 mm from the soil, 1 mm of which sublimated from the pack: 0.3 mm stay
  // ponded, so Kirkham's equation drains the surface.
  hru_test_setup(1, 10.f, {{10.f, 2.f, 4.f, 2.f, 10.f}, {500.f, 100.f, 200.f, 150.f, 10.f}, {1500.f, 200.f, 400.f, 300.f, 10.f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  using namespace hru_module;
  auto& h = hru(1);
  h.tile_dep = 1000.f;
  h.tile_rad = 50.f;
  h.tile_dist = 15000.f;
  h.tile_drain = 50.f;
  h.tile_latk = 1.f;
  day.wt_height = 1498.f;
  day.precip_net = 10.f;
  day.infiltration = 8.f;
  day.ecanopy = 0.5f;
  day.esoil = 1.2f;
  day.esnow = 1.f;
  hru_tile_drain_hooghoudt(day);
  TILE_EQUATION_INPUT in;
  in.zmx = 1500.f;
  in.wt_dep = 2.f;
  in.k_eff = 10.f;
  in.tile_dep = 1000.f;
  in.tile_rad = 50.f;
  in.tile_dist = 15000.f;
  in.tile_drain = 50.f;
  in.ponded = 0.3f;
  const float kirkham = tile_drain_equations(in);
  in.ponded = 0.f;
  EXPECT_GT(kirkham, tile_drain_equations(in));
  EXPECT_NEAR(day.qtile_day, kirkham, 1e-4f * kirkham);
}

}  // namespace
