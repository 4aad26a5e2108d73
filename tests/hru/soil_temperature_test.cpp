// Daily soil-layer temperatures: damping depth, cover, snow and septic warming.
#include <gtest/gtest.h>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/soil_temperature.h"
#include "hru/surface_cover.h"
#include "hru_support.h"
#include "input/chem_db.h"

namespace {

soil_module::SOIL_PROFILE& profile(float tmp) {
  hru_test_setup(1, 1.0f, {{10.f, 2.f, 4.f, 2.f, 10.f}, {300.f, 40.f, 80.f, 40.f, 10.f}, {1000.f, 58.f, 120.f, 58.f, 5.f}});
  auto& sol = soil_module::soil(1);
  sol.avbd = 1.4f;
  sol.sw = 100.f;
  for (int k = 1; k <= sol.nly; ++k) sol.phys(k).tmp = tmp;
  return sol;
}

SOIL_HEAT_DAY summer_day() {
  SOIL_HEAT_DAY d;
  d.tave = 15.f;
  d.tmax = 22.f;
  d.tmin = 8.f;
  d.albedo = 0.2f;
  d.solar = 20.f;
  d.tann = 10.f;
  return d;
}

}  // namespace

TEST(SoilTemperature, DampingDepthBetweenDryAndWetLimits) {
  const float dp = 3109.769f;  // deepest damping of a soil of bulk density 1.4
  const float cap = (0.356f - 0.144f * 1.4f) * 1000.f;
  EXPECT_NEAR(soil_damping_depth(1.4f, cap, 1000.f), dp, 0.05f);   // wet: full depth
  EXPECT_NEAR(soil_damping_depth(1.4f, 0.f, 1000.f), 500.f, 0.05f);  // dry: 500 mm
  EXPECT_NEAR(soil_damping_depth(1.4f, 100.f, 1000.f), 2860.439f, 0.05f);
}

TEST(SoilTemperature, LayersMoveAFifthTowardTheDampedSurface) {
  struct CoverCase {
    float sno_mm;
    float t1, t2, t3;
  };
  const CoverCase cases[] = {
      {0.f, 11.135261f, 10.996238f, 10.610621f},    // bare soil: the surface is at tbare, 15.7 deg C
      {150.f, 10.567630f, 10.498119f, 10.305310f},  // deep snow: the mean of layer 2 and tbare
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sno_mm);
    auto& sol = profile(10.f);
    auto d = summer_day();
    d.sno_mm = c.sno_mm;
    soil_layer_temperatures(sol, d);
    EXPECT_NEAR(sol.phys(1).tmp, c.t1, 2e-4f);
    EXPECT_NEAR(sol.phys(2).tmp, c.t2, 2e-4f);
    EXPECT_NEAR(sol.phys(3).tmp, c.t3, 2e-4f);
  }
}

TEST(SoilTemperature, SepticLayersStayNearTenDegrees) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  struct SepticCase {
    int yr;          // current year; the system runs from 2000
    float start;     // every layer's and the day's temperature
    float t_septic;  // layers 2 and 3 afterwards
  };
  const SepticCase cases[] = {
      {2001, 4.f, 9.4f},   // a cold septic layer is warmed
      {2001, 12.f, 12.f},  // a warm one is left alone
      {1999, 4.f, 4.f},    // before installation the ordinary formula holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yr + c.start);
    auto& sol = profile(c.start);
    db_module::sep.allocate(0, 1);
    db_module::sep(1).opt = 1;
    db_module::sep(1).yr = 2000;
    hru_module::sep_type(1) = 1;
    hru_module::sep_layer(1) = 2;
    time_module::sim_time.yr = c.yr;
    // A still day at the annual mean leaves the temperature where it was.
    hday.w.tave = hday.w.tmax = hday.w.tmin = c.start;
    hday.albedo_day = 0.f;
    hday.w.solar = 0.f;
    climate_module::wgn_pms.allocate(0, 1);
    climate_module::wgn_pms(1).tave_annual = c.start;
    soil_temperature(hday, 1, hru_canopy_cover_no_residue_cover(hday.ihru));
    EXPECT_NEAR(sol.phys(1).tmp, c.start, 1e-4f);
    EXPECT_NEAR(sol.phys(2).tmp, c.t_septic, 1e-4f);
    EXPECT_NEAR(sol.phys(3).tmp, c.t_septic, 1e-4f);
  }
}
