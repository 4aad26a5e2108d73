/*
 * Exercises the steps that act on an HRU's flows and loads before they leave it: the lateral and
 * tile lag stores, user-set removal fractions, the sediment enrichment ratio, the filter strip,
 * and sediment carried by lateral and tile flow. Each test sets up a single HRU, writes its inputs
 * into the module arrays and the day record, and runs the step, which overwrites those same
 * variables with its results. Expected values are either worked by hand or are balances, where
 * what leaves plus what is held equals what came in.
 */
#include <gtest/gtest.h>

#include "hru/hru_lag_practices.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "constituents/constituent_mass_module.h"
#include "management/mgt_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "hru_support.h"

using namespace hru_module;

namespace {

// One 10 ha HRU with one layer: bottom at 300 mm, 50 mm at field capacity, 100 mm upper limit, 25
// mm of water and conductivity 10. Inputs are written after this call, since it builds the HRU
// they belong to.
void one_hru() { hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}}); }

}  // namespace

// The two ends of the release fraction: at 1 the lateral water and nitrate leave the same day and
// the store ends empty, at 0 the tile's 3 mm and 0.2 of nitrate are all held back. Row 1 of the
// store holds lateral water, row 3 tile water and row 4 tile nitrate.
TEST(LateralTileLag, PassThroughAndHold) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_hru();
  hru(1).lat_ttime = 1.0f;
  hru(1).tile_lag_coef = 0.0f;  // no drain: tile water stays stored
  latq(1) = 4.0f;
  day.latno3 = 0.5f;
  day.qtile_day = 3.0f;
  tileno3(1) = 0.2f;
  hru_lat_tile_lag(day);
  EXPECT_FLOAT_EQ(latq(1), 4.0f);
  EXPECT_FLOAT_EQ(day.latno3, 0.5f);
  EXPECT_EQ(day.qtile_day, 0.0f);
  EXPECT_EQ(tileno3(1), 0.0f);
  EXPECT_EQ(lat_lag_store(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(lat_lag_store(3, 1), 3.0f);
  EXPECT_FLOAT_EQ(lat_lag_store(4, 1), 0.2f);
}

TEST(LateralTileLag, StoresCloseTheirBalanceOverManyDays) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  one_hru();
  hru(1).lat_ttime = 0.393f;
  hru(1).tile_lag_coef = 0.632f;
  double in_lat = 0, out_lat = 0, in_tile = 0, out_tile = 0;
  for (int day = 0; day < 60; ++day) {
    // Uneven pulses: 5 mm of lateral flow every seventh day (9 days, 45 mm), 1e-7 mm on 17 others
    // and none on the rest; the tile gets 2 mm every fifth day, 24 mm in all.
    const float l = day % 7 == 0 ? 5.0f : (day % 3 == 0 ? 1e-7f : 0.0f);
    const float t = day % 5 == 0 ? 2.0f : 0.0f;
    latq(1) = l;
    hday.qtile_day = t;
    in_lat += l;
    in_tile += t;
    // The call replaces the day's inflow with its release in the same variable, so inflow is set
    // anew before each call and release read after it. Otherwise one day's release would enter the
    // store again on the next.
    hru_lat_tile_lag(hday);
    out_lat += latq(1);
    out_tile += hday.qtile_day;
  }
  // Partial release leaves water behind after the last day, so the store counts in the balance.
  // The sums are doubles to keep 60 days of rounding well below the tolerance.
  EXPECT_NEAR(in_lat, out_lat + lat_lag_store(1, 1), 1e-4);
  EXPECT_NEAR(in_tile, out_tile + lat_lag_store(3, 1), 1e-4);
}

// A store this small releases nothing, not even the half its fraction allows. The whole 5e-7 mm
// has to stay for later days, or the balance would slowly leak.
TEST(LateralTileLag, TinyStorageIsKeptNotLost) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_hru();
  hru(1).lat_ttime = 0.5f;
  latq(1) = 5e-7f;
  hru_lat_tile_lag(day);
  EXPECT_EQ(latq(1), 0.0f);
  EXPECT_FLOAT_EQ(lat_lag_store(1, 1), 5e-7f);
}

// Each fraction acts on its own loads: 0.5 takes particulate P from 2 to 1, and 0.25 takes nitrate
// from 4 to 3 in runoff and from 8 to 6 in lateral flow. Soluble P has no fraction set and keeps
// its value.
TEST(UserPractice, RemovalFractions) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_hru();
  hru(1).bmp_sed_red = 1.0f;
  hru(1).bmp_pp_red = 0.5f;
  hru(1).bmp_no3_red = 0.25f;
  sedyld(1) = 3.0f;
  sedorgp(1) = 2.0f;
  surqno3(1) = 4.0f;
  day.latno3 = 8.0f;
  surqsolp(1) = 1.0f;
  hru_bmp_user_reduce(day);
  EXPECT_EQ(sedyld(1), 0.0f);
  EXPECT_FLOAT_EQ(sedorgp(1), 1.0f);
  EXPECT_FLOAT_EQ(surqno3(1), 3.0f);
  EXPECT_FLOAT_EQ(day.latno3, 6.0f);
  EXPECT_FLOAT_EQ(surqsolp(1), 1.0f);
}

TEST(UserPractice, SizeClassesLoseTheYieldsShare) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_hru();
  hru(1).bmp_sed_red = 0.4f;
  sedyld(1) = 5.0f;
  sed_san(1) = 1.0f;
  sed_sil(1) = 1.5f;
  sed_cla(1) = 0.5f;
  sed_sag(1) = 1.0f;
  sed_lag(1) = 0.75f;
  sed_grv(1) = 0.25f;
  hru_bmp_user_reduce(day);
  EXPECT_FLOAT_EQ(sedyld(1), 3.0f);
  EXPECT_FLOAT_EQ(sed_sil(1), 0.9f);
  EXPECT_NEAR(sed_san(1) + sed_sil(1) + sed_cla(1) + sed_sag(1) + sed_lag(1) + sed_grv(1), sedyld(1), 1e-6);
}

TEST(EnrichmentRatio, HandValues) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct Case {
    float area, sed, surq, er;
  };
  // c = sed x 0.1 / (area x surq): 1 t on 1 ha under 10 mm gives c = 0.01 and
  // 0.78 x 0.01^-0.2468 = 2.4305; a thin load is capped at 3; a tiny yield is cleared.
  const Case cases[] = {{1.0f, 1.0f, 10.0f, 2.4305f},
                        {10.0f, 1.0f, 10.0f, 3.0f},
                        {1.0f, 100.0f, 10.0f, 0.78f},
                        {1.0f, 9e-5f, 10.0f, 0.0f}};
  // The second case has c = 0.001, where the formula gives about 4.29 and the cap of 3 applies;
  // the third has c = 1, which leaves the bare 0.78. The last yield lies under 1e-4 t, so its size
  // classes are cleared along with the ratio.
  for (const auto& c : cases) {
    hru_test_setup(1, c.area, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}});
    hru_module::hru_day_begin(day, 1, 0.0f);
    sedyld(1) = c.sed;
    sed_san(1) = c.sed;
    surq_gen(1) = c.surq;
    sed_enrich_ratio(day);
    EXPECT_NEAR(day.sed_enrich, c.er, 1e-3) << c.sed;
    if (c.sed < 1e-4f) {
      EXPECT_EQ(sed_san(1), 0.0f);
    }
  }
}

// The five classes begin at 1 t each and about 4.008 t is trapped. Taken from the coarsest down,
// that uses up four classes and 0.008 t of the clay, so the remaining yield is all clay.
TEST(FilterStrip, HandValuesAndSizeClassesSumToTheYield) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru(1).fs_area_ratio = 40.0f;
  hru(1).fs_conc_frac = 0.5f;
  hru(1).fs_chan_frac = 0.2f;
  surq_gen(1) = 10.0f;
  sedyld(1) = 5.0f;
  sed_lag(1) = sed_san(1) = sed_sag(1) = sed_sil(1) = sed_cla(1) = 1.0f;
  sedorgn(1) = sedorgp(1) = sedminp_act(1) = sedminp_sta(1) = surqno3(1) = surqsolp(1) = 1.0f;
  filter_strip(day);
  EXPECT_NEAR(sedyld(1), 0.9923f, 2e-3);
  const float classes = sed_lag(1) + sed_san(1) + sed_sag(1) + sed_sil(1) + sed_cla(1);
  EXPECT_NEAR(classes, sedyld(1), 1e-5);
  EXPECT_EQ(sed_lag(1), 0.0f);  // coarsest classes go first
  EXPECT_NEAR(sed_cla(1), sedyld(1), 1e-5);
  EXPECT_NEAR(sedorgn(1), 0.3594f, 2e-3);
  EXPECT_NEAR(sedorgp(1), 0.2762f, 2e-3);
  EXPECT_NEAR(sedminp_sta(1), 0.2762f, 2e-3);
  EXPECT_NEAR(surqno3(1), 0.2901f, 2e-3);
  EXPECT_NEAR(surqsolp(1), 0.4260f, 2e-3);
  EXPECT_FLOAT_EQ(surq_gen(1), 10.0f);  // the runoff water itself is not changed
}

TEST(FilterStrip, NoRunoffOrNoStripChangesNothing) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // Each pass switches off one condition alone: first a strip with only 1e-4 mm of runoff, then 10
  // mm of runoff with no strip.
  for (float ratio : {40.0f, 0.0f}) {
    hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}});
    hru_module::hru_day_begin(day, 1, 0.0f);
    hru(1).fs_area_ratio = ratio;
    hru(1).fs_conc_frac = 0.5f;
    surq_gen(1) = ratio > 0.0f ? 1e-4f : 10.0f;
    sedyld(1) = 5.0f;
    filter_strip(day);
    EXPECT_FLOAT_EQ(sedyld(1), 5.0f);
  }
}

namespace {

// The strip of the hand-computed case, with a one-layer nutrient pool and one pesticide.
void strip_with_pools() {
  hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}});
  hru(1).fs_area_ratio = 40.0f;
  hru(1).fs_conc_frac = 0.5f;
  hru(1).fs_chan_frac = 0.2f;
  surq_gen(1) = 10.0f;
  sedyld(1) = 5.0f;
  sedorgn(1) = sedorgp(1) = sedminp_act(1) = sedminp_sta(1) = surqno3(1) = surqsolp(1) = 1.0f;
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
  pest_balance_module::hru_pest_d(1, 1).sed = 2.0f;
  pest_balance_module::hru_pest_d(1, 1).surq = 3.0f;
}

}  // namespace

TEST(FilterStrip, WhatTheStripTrapsStaysInTheSurfaceLayer) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  strip_with_pools();
  filter_strip(day);
  const auto& s = organic_mineral_mass_module::soil1(1);
  // Each quantity: what leaves plus what the surface layer gained is what arrived (1 kg/ha).
  EXPECT_NEAR(surqno3(1), 0.2901f, 2e-3);
  EXPECT_NEAR(surqno3(1) + s.mn(1).no3, 1.0f, 1e-6);
  EXPECT_NEAR(surqsolp(1) + s.mp(1).lab, 1.0f, 1e-6);
  EXPECT_NEAR(sedorgn(1) + s.hsta(1).nitrogen, 1.0f, 1e-6);
  EXPECT_NEAR(sedorgp(1) + s.hsta(1).phosphorus, 1.0f, 1e-6);
  EXPECT_NEAR(sedminp_act(1) + s.mp(1).act, 1.0f, 1e-6);
  EXPECT_NEAR(sedminp_sta(1) + s.mp(1).sta, 1.0f, 1e-6);
  // Trapped nitrate is booked as nitrate only, so the ammonium pool stays empty.
  EXPECT_EQ(s.mn(1).nh4, 0.0f);
}

TEST(FilterStrip, PesticidesLeaveByTheSedimentAndRunoffRemovals) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  strip_with_pools();
  filter_strip(day);
  // Sediment removal 80.15 %, runoff removal 60.84 % (hand-computed case above).
  const auto& b = pest_balance_module::hru_pest_d(1, 1);
  EXPECT_NEAR(b.sed, 2.0f * (1.0f - 0.8015f), 2e-3);
  EXPECT_NEAR(b.surq, 3.0f * (1.0f - 0.6084f), 2e-3);
  // What is trapped from both paths goes to the soil's pesticide store, so the 2 on sediment and 3
  // in runoff still total 5.
  EXPECT_NEAR(b.sed + b.surq + mgt_module::hru_pest(1).soil(1, 1), 5.0f, 1e-5);
}

// Nitrate removal does not vanish with the runoff removal: its constant part of 39.4 % remains.
TEST(FilterStrip, ASurfaceThatConductsNothingStillTrapsSediment) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // ksat 0: no runoff removal (RR 0 %), sediment removal 79 - 1.04 L.
  hru_test_setup(1, 10.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 0.0f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru(1).fs_area_ratio = 40.0f;
  hru(1).fs_conc_frac = 0.5f;
  hru(1).fs_chan_frac = 0.2f;
  surq_gen(1) = 10.0f;
  sedyld(1) = 5.0f;
  surqno3(1) = 1.0f;
  filter_strip(day);
  // SR1 = 79 - 1.04 x 1.111 = 77.844, SR2 = 79 - 1.04 x 8 = 70.68; SR = (5 x 77.844 + 4 x 70.68) / 10.
  const float sr = (5.0f * 77.8444f + 4.0f * 70.68f) / 10.0f;
  EXPECT_NEAR(sedyld(1), 5.0f * (1.0f - sr / 100.0f), 1e-3);
  // Nitrate removal 39.4 % in both sections, weighted by the treated 90 % of the field.
  EXPECT_NEAR(surqno3(1), 1.0f - 0.9f * 0.394f, 1e-4);
}

TEST(LateralTileSediment, TonnesAndSizeClassesThatSumToThem) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // 50 ha x 20 mg/l x (2 + 3) mm / 100000 = 0.05 t; the classes take their shares of it.
  hru_test_setup(1, 50.0f, {{300.0f, 50.0f, 100.0f, 25.0f, 10.0f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  auto& s = soil_module::soil(1);
  s.det_san = 0.3f;
  s.det_sil = 0.3f;
  s.det_cla = 0.2f;
  s.det_sag = 0.1f;
  s.det_lag = 0.1f;
  hru(1).lat_sed = 20.0f;
  hru(1).lat_orgn = 5.0f;
  latq(1) = 2.0f;
  day.qtile_day = 3.0f;
  lat_tile_sediment(day);
  EXPECT_NEAR(sedyld(1), 0.05f, 1e-6);
  EXPECT_NEAR(sed_san(1), 0.015f, 1e-6);
  EXPECT_NEAR(sed_san(1) + sed_sil(1) + sed_cla(1) + sed_sag(1) + sed_lag(1), sedyld(1), 1e-6);
  // Only the 2 mm of lateral flow carries organic N; counting the tile's 3 mm as well would give
  // 0.0025.
  EXPECT_NEAR(sedorgn(1), 0.001f, 1e-7);  // lateral flow only
  // The step adds to the yield instead of setting it, so a second call with zero concentration
  // must leave the 0.05 t in place.
  hru(1).lat_sed = 0.0f;  // the default concentration adds nothing
  lat_tile_sediment(day);
  EXPECT_NEAR(sedyld(1), 0.05f, 1e-6);
}
