// Soil profiles built from "soils.sol" records: defaults, water capacities, detached-sediment
// fractions, the surface layer, the septic layer and layer splits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "hru_support.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/soil_db.h"

namespace {

db_module::SOIL_DB_LAYER layer(float z, float bd, float clay, float awc, float k = 10.f) {
  db_module::SOIL_DB_LAYER l;
  l.z = z;
  l.bd = bd;
  l.clay = clay;
  l.awc = awc;
  l.k = k;
  l.silt = 40.f;
  l.sand = 100.f - clay - 40.f;
  return l;
}

// One soil record with the given layers, and n HRUs on it.
void one_soil(const std::vector<db_module::SOIL_DB_LAYER>& layers, int nhru = 1, const char* grp = "B") {
  hru_test::make_hrus(nhru);
  db_module::soildb.allocate(0, 1);
  auto& s = db_module::soildb(1);
  s.name = "loam";
  s.hydgrp = grp;
  s.zmx = layers.back().z;
  s.nly = static_cast<int>(layers.size());
  s.ly.allocate(1, s.nly);
  for (int i = 1; i <= s.nly; ++i) s.ly(i) = layers[static_cast<std::size_t>(i - 1)];
  for (int j = 1; j <= nhru; ++j) hru_module::hru(j).db.soil = 1;
}

TEST(SoilProfile, LayerLimitsFromTexture) {
  struct C {
    const char* what;
    float bd, clay, awc;
    float wp, por, up;
  };
  const C cases[] = {
      {"ordinary loam", 1.4f, 20.f, 0.15f, 0.112f, 0.471698f, 0.262f},
      {"field capacity not below porosity is lowered under it", 1.0f, 30.f, 0.55f, 0.0226415f, 0.622642f, 0.572642f},
      {"missing bulk density and water capacity take their defaults", 0.f, 20.f, 0.f, 0.104f, 0.509434f, 0.109f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    one_soil({layer(10.f, c.bd, c.clay, c.awc), layer(500.f, c.bd, c.clay, c.awc)});
    soil_profile_setup();
    const auto& p = soil_module::soil(1).phys(2);
    EXPECT_NEAR(p.wp, c.wp, 1e-5f);
    EXPECT_NEAR(p.por, c.por, 1e-5f);
    EXPECT_NEAR(p.up, c.up, 1e-5f);
    EXPECT_NEAR(p.fc, (c.up - c.wp) * 490.f, 1e-2f);
    EXPECT_NEAR(p.ul, (c.por - c.wp) * 490.f, 1e-2f);
  }
}

TEST(SoilProfile, ConductivityDefaultsByHydrologicGroup) {
  const std::pair<const char*, float> groups[] = {{"A", 50.f}, {"B", 20.f}, {"C", 5.f}, {"D", 2.f}, {"c", 10.f}};
  for (const auto& [grp, k] : groups) {
    SCOPED_TRACE(grp);
    one_soil({layer(10.f, 1.4f, 20.f, 0.15f, 0.f)}, 1, grp);
    soil_profile_setup();
    EXPECT_FLOAT_EQ(soil_module::soil(1).phys(1).k, k);
  }
}

TEST(SoilProfile, SurfaceLayerOfTenMillimetres) {
  // A first layer reaching 300 mm gets a 10 mm surface layer with its properties; one reaching
  // 15 mm keeps the layer count and ends at 10 mm.
  one_soil({layer(300.f, 1.4f, 20.f, 0.15f), layer(800.f, 1.5f, 30.f, 0.1f)});
  soil_profile_setup();
  const auto& s = soil_module::soil(1);
  ASSERT_EQ(s.nly, 3);
  EXPECT_FLOAT_EQ(s.phys(1).z, 10.f);
  EXPECT_FLOAT_EQ(s.phys(2).z, 300.f);
  EXPECT_FLOAT_EQ(s.phys(1).bd, s.phys(2).bd);
  EXPECT_FLOAT_EQ(s.phys(2).thick, 290.f);

  one_soil({layer(15.f, 1.4f, 20.f, 0.15f), layer(800.f, 1.5f, 30.f, 0.1f)});
  soil_profile_setup();
  ASSERT_EQ(soil_module::soil(1).nly, 2);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(1).z, 10.f);
}

TEST(SoilProfile, DetachedSedimentFractions) {
  struct C {
    float clay, silt, sand;
    float san, sil, cla, sag, lag;
  };
  const C cases[] = {
      {60.f, 10.f, 30.f, 0.0306373f, 0.013f, 0.12f, 0.57f, 0.266363f},
      // fractions summing above 1 are rescaled and leave no large aggregates
      {20.f, 0.f, 100.f, 0.565952f, 0.f, 0.0394589f, 0.394589f, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clay);
    soil_module::SOIL_PROFILE s;
    s.nly = 1;
    s.phys.allocate(1, 1);
    s.ly.allocate(1, 1);
    s.phys(1).clay = c.clay;
    s.phys(1).silt = c.silt;
    s.phys(1).sand = c.sand;
    soil_sed_fractions(s);
    EXPECT_NEAR(s.det_san, c.san, 1e-5f);
    EXPECT_NEAR(s.det_sil, c.sil, 1e-6f);
    EXPECT_NEAR(s.det_cla, c.cla, 1e-5f);
    EXPECT_NEAR(s.det_sag, c.sag, 1e-5f);
    EXPECT_NEAR(s.det_lag, c.lag, 1e-5f);
    EXPECT_NEAR(s.det_san + s.det_sil + s.det_cla + s.det_sag + s.det_lag, 1.f, 1e-5f);
  }
}

TEST(SoilProfile, WettingFrontSuction) {
  EXPECT_NEAR(wetting_front_suction(0.5f, 20.f, 40.f), 158.842f, 0.01f);
}

// A profile of two layers with septic systems whose biozone lies at various depths.
TEST(SoilProfile, SepticLayerIsAlwaysALayerAndSplitsKeepCapacities) {
  struct C {
    const char* what;
    float z, thk;
    int nly;      // layers after set-up
    float top;    // depth of the top of the septic layer
  };
  const C cases[] = {
      {"biozone inside the deep layer: split at its depth and below it", 600.f, 100.f, 5, 600.f},
      {"biozone within 25.4 mm of a layer bottom moves that bottom", 290.f, 100.f, 4, 290.f},
      {"biozone reaching below the profile: split above it", 950.f, 200.f, 4, 750.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    one_soil({layer(300.f, 1.4f, 20.f, 0.15f), layer(1000.f, 1.5f, 30.f, 0.1f)});
    basin_module::basin_parameters.ffcb = 0.5f;
    db_module::sep.allocate(0, 1);
    db_module::sep(1).opt = 1;
    db_module::sep(1).z = c.z;
    db_module::sep(1).thk = c.thk;
    hru_module::sep_type(1) = 1;
    soil_profile_setup();
    const auto& t = soil_module::soil_templates(1);
    const auto& s = soil_module::soil(1);
    EXPECT_EQ(s.nly, c.nly);
    const int sl = hru_module::sep_layer(1);
    ASSERT_GE(sl, 1);
    ASSERT_LE(sl, s.nly);
    EXPECT_NEAR(s.phys(sl - 1).z, c.top, 1e-3f);
    float fc = 0.f, ul = 0.f, sw = 0.f, thick = 0.f;
    for (int ly = 1; ly <= s.nly; ++ly) {
      fc += s.phys(ly).fc;
      ul += s.phys(ly).ul;
      sw += s.phys(ly).st;
      thick += s.phys(ly).thick;
      EXPECT_GT(s.phys(ly).thick, 0.f);
    }
    EXPECT_NEAR(thick, 1000.f, 1e-3f);
    EXPECT_NEAR(s.sumfc, fc, 1e-3f);
    EXPECT_NEAR(s.sumul, ul, 1e-3f);
    EXPECT_NEAR(s.sw, sw, 1e-3f);
    if (c.z != 290.f) {
      // Splits alone never change the profile's capacities.
      EXPECT_NEAR(s.sumfc, t.sumfc, 1e-2f);
      EXPECT_NEAR(s.sumul, t.sumul, 1e-2f);
      EXPECT_NEAR(s.sw, t.sw, 1e-2f);
    }
  }
}

TEST(SoilProfile, StartingWaterTableFromWaterInMillimetres) {
  // A profile filled a quarter of the way from field capacity to saturation starts with its
  // water table three quarters of the way down.
  one_soil({layer(10.f, 1.4f, 20.f, 0.15f), layer(1000.f, 1.4f, 20.f, 0.15f)});
  soil_profile_setup();
  auto& s = soil_module::soil(1);
  const float ffc = 1.f + 0.25f * (s.sumul - s.sumfc) / s.sumfc;
  s.ffc = ffc;
  soil_profile_totals(1);
  EXPECT_NEAR(s.wat_tbl, 750.f, 0.5f);
  s.ffc = 0.8f;
  soil_profile_totals(1);
  EXPECT_FLOAT_EQ(s.wat_tbl, 0.f);
}

TEST(ProfileWater, SumsTheLayersInOrderFromTheTop) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Water of up to seven layers, where the order of the additions shows in the bits: a large
  // layer swallowing a small one, signed zeros, a NaN, a layer below the last one counted.
  const float st[][8] = {{1e8f, 1.f, -1e8f, 1.f, 0.1f, 0.2f, 0.3f, 99.f},
                         {-0.f, -0.f, -0.f, -0.f, -0.f, -0.f, -0.f, 5.f},
                         {0.1f, 0.7f, 1e-7f, 3.3f, 1e7f, -1e7f, 0.01f, 7.f},
                         {1.f, nan, 2.f, 3.f, 4.f, 5.f, 6.f, 8.f}};
  for (const auto& row : st) {
    for (int nly = 0; nly <= 7; ++nly) {
      soil_module::SOIL_PROFILE sol;
      sol.phys.allocate(1, 8);
      for (int k = 1; k <= 8; ++k) sol.phys(k).st = row[k - 1];
      sol.nly = nly;
      float plain = 0.0f;  // one layer after another, from layer 1
      for (int k = 1; k <= nly; ++k) plain += sol.phys(k).st;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(profile_water_sum(sol)), std::bit_cast<std::uint32_t>(plain))
          << nly << " layers from " << row[0];
    }
  }
}

}  // namespace
