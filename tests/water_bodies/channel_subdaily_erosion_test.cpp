// Sub-daily bank and bed erosion of a chandeg channel.
#include <gtest/gtest.h>

#include <cmath>

#include "water_bodies/channel_subdaily_erosion.h"

using namespace channel_subdaily_erosion;

namespace {

EROSION_CHANNEL channel() {
  EROSION_CHANNEL c;
  c.chw = 5.0f;
  c.chd = 1.0f;
  c.chs = 0.001f;
  c.chl = 2.0f;
  c.chss = 1.0f;
  c.cov = 0.0f;
  c.d50 = 2.0f;
  c.ch_clay = 0.0f;
  c.ch_bd = 1.5f;
  c.cherod = 0.01f;
  return c;
}

}  // namespace

TEST(ChannelSubdailyErosion, BankCriticalShear) {
  EXPECT_NEAR(bank_critical_shear(0.0f), 0.493f, 1e-6f);
  EXPECT_NEAR(bank_critical_shear(100.0f), 0.493f * std::pow(10.0f, 1.82f), 1e-3f);
}

TEST(ChannelSubdailyErosion, TimeStepsByHand) {
  // Four steps of 6 h; radii 0.5 m, 0 (dry step), 0.2 m, 0.5 m.
  plat::Array1<float> r(1, 4);
  r(1) = 0.5f;
  r(2) = 0.0f;
  r(3) = 0.2f;
  r(4) = 0.5f;
  const auto e = subday_erosion(channel(), r, 4);
  // g = 9.8 Pa per m. Radius 0.5: shear 4.9, bank share 0.75 x 4.9 = 3.675 > 0.493 erodes
  // 0.01 x 6 x 3.182 = 0.19092 cm; bed 4.9 > 2 erodes 0.01 x 6 x 2.9 = 0.174 cm.
  // Radius 0.2: shear 1.96, bank 1.47 - 0.493 gives 0.05862 cm; bed 1.96 < 2, nothing.
  const float bank_cm = 2.0f * 0.19092f + 0.05862f;
  const float bed_cm = 2.0f * 0.174f;
  EXPECT_NEAR(e.bank_cm, bank_cm, 1e-5f);
  EXPECT_NEAR(e.bed_cm, bed_cm, 1e-5f);
  const float bank_len = 2.0f * std::sqrt(2.0f);
  EXPECT_NEAR(e.bank_t, 1.5f * 5.0f * 2.0f * bank_len * bank_cm, 1e-3f);
  EXPECT_NEAR(e.bed_t, 1.5f * 10.0f * 2.0f * 5.0f * bed_cm, 1e-3f);
}

TEST(ChannelSubdailyErosion, CoverAndFlatChannelStopErosion) {
  plat::Array1<float> r(1, 1, 1.0f);
  auto c = channel();
  c.cov = 1.0f;  // banks fully covered
  auto e = subday_erosion(c, r, 1);
  EXPECT_FLOAT_EQ(e.bank_cm, 0.0f);
  EXPECT_GT(e.bed_cm, 0.0f);
  c = channel();
  c.chs = 1.0e-6f;  // no slope: no bed erosion, and no bank shear either
  e = subday_erosion(c, r, 1);
  EXPECT_FLOAT_EQ(e.bed_cm, 0.0f);
  EXPECT_FLOAT_EQ(e.bank_cm, 0.0f);
  // One step a day erodes for 24 h.
  e = subday_erosion(channel(), r, 1);
  EXPECT_NEAR(e.bed_cm, 0.01f * 24.0f * (9.8f - 2.0f), 1e-4f);
}

TEST(ChannelSubdailyErosion, GeometryAfterTheDay) {
  float chw = 5.0f, chd = 1.0f, chs = 0.001f;
  EROSION_DAY e;
  e.bank_cm = 20.0f;
  e.bed_cm = 50.0f;
  subday_erosion_apply(e, chw, chd, chs, 2.0f);
  EXPECT_NEAR(chw, 5.2f, 1e-6f);
  EXPECT_NEAR(chd, 1.5f, 1e-6f);
  // 50 cm over a 2 km reach lowers the slope by 0.00025.
  EXPECT_NEAR(chs, 0.00075f, 1e-7f);
  e.bed_cm = 1.0e6f;
  subday_erosion_apply(e, chw, chd, chs, 2.0f);
  EXPECT_FLOAT_EQ(chs, 1.0e-6f);
}
