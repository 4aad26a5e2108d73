// Grassed waterway geometry and the daily trapping of what the runoff carries.
#include <gtest/gtest.h>

#include "hru/grassed_waterway.h"
#include "hru/hru_module.h"
#include "hru_support.h"
#include "input/structural_db.h"
#include "management/structure_apply.h"
#include "constituents/constituent_mass_module.h"
#include "management/mgt_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

using namespace hru_module;

// One HRU of 0.1 km2 with a waterway 0.5 m deep, 10 m wide, 0.8 km long on a 1 % slope.
void waterway_hru(float width = 10.f) {
  hru_test_setup(1, 10.f, {{300.f, 50.f, 100.f, 25.f, 10.f}});
  auto& h = hru(1);
  h.grww_on = 1;
  h.grww_n = 0.35f;
  h.grww_sed_co = 0.005f;
  h.grww_depth = 0.5f;
  h.grww_width = width;
  h.grww_len = 0.8f;
  h.grww_slope = 0.01f;
  h.grww_tc = 0.5f;
  int j = 1;
  grwway_channel_geom(j);
}

TEST(GrassedWaterway, ChannelGeometry) {
  // Bottom 10 - 16 x 0.5 = 2 m, side slopes 8: area 3 m2, wetted perimeter 2 + sqrt(65).
  waterway_hru();
  const auto& g = hru_chan_geom(1);
  EXPECT_FLOAT_EQ(g.wid_btm, 2.f);
  EXPECT_FLOAT_EQ(g.area_bf, 3.f);
  EXPECT_NEAR(g.flo_bf, 0.381475f, 1e-5f);
  EXPECT_NEAR(g.vel_bf, 0.127158f, 1e-5f);
  EXPECT_NEAR(g.cel_bf, 0.127158f * 5.f / 3.f, 1e-5f);
  EXPECT_NEAR(g.ttime_bf, 1.048561f, 1e-4f);
  EXPECT_NEAR(g.vel_low, 0.0348463f, 1e-5f);
  // A top narrower than 16 depths gets a bottom of half its width.
  waterway_hru(1.f);
  EXPECT_FLOAT_EQ(hru_chan_geom(1).wid_btm, 0.5f);
  EXPECT_FLOAT_EQ(hru_chan_geom(1).area_bf, (0.5f * 0.5f + 0.5f) * 0.5f);
}

TEST(GrassedWaterway, TrappingHandValuesAndClassesInTonnes) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // 1 mm on 0.1 km2: 100 m3, a peak of 0.02469 m3/s at a depth of 0.14 m; the grass traps
  // 82.54 % of the 2 t and deposition nearly all of the rest; dissolved loads lose 37.63 %.
  waterway_hru();
  surq_gen(1) = 1.f;
  sedyld(1) = 2.f;
  sed_lag(1) = 0.5f;
  sed_san(1) = 0.5f;
  sed_sag(1) = 0.4f;
  sed_sil(1) = 0.3f;
  sed_cla(1) = 0.3f;
  surqno3(1) = 1.f;
  sedorgn(1) = 1.f;
  grwway_daily(day);
  EXPECT_NEAR(sedyld(1), 0.00672f, 2e-4f);
  EXPECT_NEAR(surqno3(1), 1.f - 0.376308f, 1e-3f);
  EXPECT_NEAR(sedorgn(1), sedyld(1) / 2.f, 1e-4f);
  const float classes = sed_lag(1) + sed_san(1) + sed_sag(1) + sed_sil(1) + sed_cla(1);
  EXPECT_NEAR(classes, sedyld(1), 1e-5f);
  EXPECT_FLOAT_EQ(sed_lag(1), 0.f);  // coarsest first
  EXPECT_FLOAT_EQ(surq_gen(1), 1.f);  // the water itself passes
}

TEST(GrassedWaterway, TrappedLoadsStayInTheSurfaceLayerAndPesticidesAreReduced) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // The case above: the grass traps 82.54 % of the sediment, the dissolved loads lose 37.63 %.
  waterway_hru();
  surq_gen(1) = 1.f;
  sedyld(1) = 2.f;
  surqno3(1) = surqsolp(1) = sedorgn(1) = sedorgp(1) = sedminp_act(1) = sedminp_sta(1) = 1.f;
  auto& s1 = organic_mineral_mass_module::soil1;
  s1.allocate(1, 1);
  s1(1).nly = 1;
  s1(1).mn.allocate(1, 1);
  s1(1).mp.allocate(1, 1);
  s1(1).hsta.allocate(1, 1);
  constituent_mass_module::constituent_catalog.pest_list.num = 1;
  mgt_module::hru_pest.allocate(1, 1);
  mgt_module::hru_pest(1).soil.allocate(1, 1, 1, 1);
  pest_balance_module::hru_pest_d.allocate(1, 1, 1, 1);
  auto& b = pest_balance_module::hru_pest_d(1, 1);
  b.sed = 2.f;
  b.surq = 3.f;
  grwway_daily(day);
  const auto& s = s1(1);
  EXPECT_NEAR(surqno3(1) + s.mn(1).no3, 1.f, 1e-6f);
  EXPECT_NEAR(surqsolp(1) + s.mp(1).lab, 1.f, 1e-6f);
  EXPECT_NEAR(sedorgn(1) + s.hsta(1).nitrogen, 1.f, 1e-6f);
  EXPECT_NEAR(sedorgp(1) + s.hsta(1).phosphorus, 1.f, 1e-6f);
  EXPECT_NEAR(sedminp_act(1) + s.mp(1).act, 1.f, 1e-6f);
  EXPECT_NEAR(sedminp_sta(1) + s.mp(1).sta, 1.f, 1e-6f);
  EXPECT_NEAR(b.sed, 2.f * (1.f - 0.8254f), 2e-3f);
  EXPECT_NEAR(b.surq, 3.f * (1.f - 0.376308f), 2e-3f);
  EXPECT_NEAR(b.sed + b.surq + mgt_module::hru_pest(1).soil(1, 1), 5.f, 1e-5f);
}

TEST(GrassedWaterway, LittleRunoffOrAFullChannel) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  waterway_hru();
  surq_gen(1) = 0.001f;  // no trapping at 0.001 mm
  sedyld(1) = 2.f;
  surqno3(1) = 1.f;
  grwway_daily(day);
  EXPECT_FLOAT_EQ(sedyld(1), 2.f);
  // A peak above the full-channel flow fills it: no grass strip, only deposition, and the
  // dissolved loads pass.
  surq_gen(1) = 50.f;
  grwway_daily(day);
  EXPECT_FLOAT_EQ(surqno3(1), 1.f);
  EXPECT_LE(sedyld(1), 2.f);
  EXPECT_GE(sedyld(1), 0.f);
}

TEST(GrassedWaterway, InstalledWithDefaultsAndItsTimeOfConcentration) {
  // A record giving only the width: n 0.35, transport coefficient 0.005, depth 0.046875 x the
  // width, length the square root of the area (km2), slope 0.75 x the HRU slope; the time of
  // concentration adds the channel time to the overland time 0.0556 (50 x 0.05)^0.6 / 0.0401^0.3.
  hru_test_setup(1, 10.f, {{300.f, 50.f, 100.f, 25.f, 10.f}});
  auto& h = hru(1);
  h.slope = 0.04f;
  h.slope_len = 50.f;
  h.ovn = 0.05f;
  db_module::grwaterway_db.allocate(0, 1);
  db_module::grwaterway_db(1).grww_on = 1;
  db_module::grwaterway_db(1).grww_width = 10.f;
  int num = 1, j = 1;
  structure_apply(plat::Chr<16>("grassww"), num, j);
  EXPECT_EQ(h.grww_on, 1);
  EXPECT_FLOAT_EQ(h.grww_n, 0.35f);
  EXPECT_FLOAT_EQ(h.grww_sed_co, 0.005f);
  EXPECT_FLOAT_EQ(h.grww_depth, 0.46875f);
  EXPECT_NEAR(h.grww_len, 0.316228f, 1e-5f);
  EXPECT_NEAR(h.grww_slope, 0.03f, 1e-6f);
  EXPECT_NEAR(h.grww_tc, 0.771564f, 1e-4f);
  EXPECT_GT(hru_chan_geom(1).flo_bf, 0.f);  // the channel is built on installation
}

}  // namespace
