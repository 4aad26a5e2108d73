// Curve number of average moisture, the retention of the driest soil and the retention curve
// against soil water.
#include <gtest/gtest.h>

#include <cmath>

#include "hru/curve_number.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru_support.h"
#include "input/landuse_db.h"
#include "input/soil_db.h"

namespace {

struct CnCase {
  float cnn, sumfc, sumul, cn3_swf;
  float cn2, smx, w1, w2;  // expected; w1 and w2 are not checked when w2 is NAN
};

// Retention share of the curve r = x / (x + exp(w1 - w2 x)).
float curve(float x, float w1, float w2) { return x / (x + std::exp(w1 - w2 * x)); }

TEST(CurveNumber, RetentionAndCurveCoefficients) {
  const CnCase cases[] = {
      {75.f, 150.f, 300.f, 0.5f, 75.f, 192.689f, 11.0792f, 0.0323037f},
      // cn3_swf 0 puts the wet point at field capacity
      {60.f, 100.f, 250.f, 0.0f, 60.f, 373.43f, 4.85579f, 0.0172723f},
      // cn3_swf 1 puts it at saturation, held 0.05 mm below it
      {85.f, 120.f, 200.f, 1.0f, 85.f, 109.445f, NAN, NAN},
      // the HRU keeps a curve number of 100; its retention and curve are those of 99, so the
      // retention stays positive
      {100.f, 150.f, 300.f, 0.5f, 100.f, 6.67491f, -1.7106f, -0.0230903f},
      // below 1 they are derived from 1, and the HRU keeps its own
      {-5.f, 150.f, 300.f, 0.5f, -5.f, 63246.f, 29.4323f, 0.112837f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cnn);
    hru_test::make_hrus(1);
    auto& sol = soil_module::soil(1);
    sol.sumfc = c.sumfc;
    sol.sumul = c.sumul;
    hru_module::hru(1).cn3_swf = c.cn3_swf;
    float cnn = c.cnn;
    int j = 1;
    cn2_retention_update(cnn, j);
    EXPECT_FLOAT_EQ(hru_module::cn2(1), c.cn2);
    EXPECT_NEAR(hru_module::cn_retention(1), c.smx, c.smx * 1e-4f);
    const float w1 = hru_module::cn_shape(1, 1);
    const float w2 = hru_module::cn_shape(2, 1);
    EXPECT_TRUE(std::isfinite(w1) && std::isfinite(w2));
    if (!std::isnan(c.w2)) {
      EXPECT_NEAR(w1, c.w1, std::fabs(c.w1) * 1e-3f);
      EXPECT_NEAR(w2, c.w2, std::fabs(c.w2) * 1e-3f);
    }
  }
}

TEST(CurveNumber, CurvePassesThroughWetPointAndSaturation) {
  // cn 75: CN3 = 75 exp(0.006729 x 25) = 88.8, S3 = 31.99 mm, r3 = 1 - S3 / Smx = 0.8327;
  // at saturation rmax = 1 - 2.54 / Smx = 0.9868.
  hru_test::make_hrus(1);
  soil_module::soil(1).sumfc = 150.f;
  soil_module::soil(1).sumul = 300.f;
  hru_module::hru(1).cn3_swf = 0.5f;
  float cnn = 75.f;
  int j = 1;
  cn2_retention_update(cnn, j);
  const float w1 = hru_module::cn_shape(1, 1), w2 = hru_module::cn_shape(2, 1);
  EXPECT_NEAR(curve(225.f, w1, w2), 0.832742f, 1e-4f);
  EXPECT_NEAR(curve(300.f, w1, w2), 0.986818f, 1e-4f);
}

TEST(CurveNumber, LandUseRowByHydrologicGroup) {
  struct G {
    const char* grp;
    float cn2;
  };
  // Group "a" (lower case) or any other text keeps the curve number the HRU had.
  const G groups[] = {{"A", 31.f}, {"B", 52.f}, {"C", 73.f}, {"D", 84.f}, {"a", 66.f}, {"E", 66.f}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.grp);
    hru_test::make_hrus(1);
    db_module::lum.allocate(0, 1);
    db_module::lum_links.allocate(0, 1);
    db_module::lum_links(1).cn_lu = 1;
    db_module::cn_table_db.allocate(0, 1);
    db_module::cn_table_db(1).cn[0] = 31.f;
    db_module::cn_table_db(1).cn[1] = 52.f;
    db_module::cn_table_db(1).cn[2] = 73.f;
    db_module::cn_table_db(1).cn[3] = 84.f;
    db_module::soildb.allocate(0, 1);
    db_module::soildb(1).hydgrp = g.grp;
    hru_module::hru(1).land_use_mgt = 1;
    hru_module::hru(1).db.soil = 1;
    hru_module::cn2(1) = 66.f;
    soil_module::soil(1).sumfc = 100.f;
    soil_module::soil(1).sumul = 200.f;
    int j = 1;
    mgt_cn2_update(j);
    EXPECT_FLOAT_EQ(hru_module::cn2(1), g.cn2);
    EXPECT_GT(hru_module::cn_retention(1), 0.f);
  }
}

}  // namespace
