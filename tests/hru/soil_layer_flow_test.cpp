#include <gtest/gtest.h>

#include <cmath>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_layer_flow.h"
#include "hru/soil_module.h"
#include "hru/soil_water_routing.h"
#include "hru_support.h"
#include "management/septic_module.h"
#include "plant/organic_mineral_mass_module.h"

using namespace hru_module;

TEST(LayerLateralPercolation, SecondLayerHandValues) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // ho = 2 x 20 / (100 / 300) = 120 mm; lat = 120 x 0.3 x 10 x 0.02 / 50 x 0.024 = 0.003456 mm;
  // hk = 100 / 10 = 10 h, so 20 x (1 - exp(-2.4)) = 18.1856 mm percolate.
  hru_test_setup(1, 10.0f, {{100.0f, 30.0f, 40.0f, 30.0f, 10.0f},
                            {400.0f, 100.0f, 200.0f, 120.0f, 10.0f},
                            {800.0f, 100.0f, 200.0f, 100.0f, 10.0f}});
  hru(1).latq_co = 0.3f;
  hru(1).slope = 0.02f;
  hru(1).lat_len = 50.0f;
  day.sw_excess = 20.0f;
  soil_layer_lat_perc(day, 2);
  EXPECT_NEAR(day.latq_layer, 0.003456f, 1e-6);
  EXPECT_NEAR(day.perc_layer, 18.1856f, 1e-3);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(2).hk, 10.0f);

  day.perc_layer = day.latq_layer = 0.0f;
  soil_layer_lat_perc(day, 1);  // the top layer gives no lateral flow
  EXPECT_EQ(day.latq_layer, 0.0f);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(1).hk, 2.0f);  // raised to 2 h
  EXPECT_NEAR(day.perc_layer, 20.0f * (1.0f - std::exp(-12.0f)), 1e-4);

  day.perc_layer = day.latq_layer = 0.0f;
  hru(1).perco_lim = 0.5f;
  soil_layer_lat_perc(day, 3);  // bottom layer: only perco_lim of it leaves
  EXPECT_NEAR(day.perc_layer, 0.5f * 20.0f * (1.0f - std::exp(-2.4f)), 1e-3);
}

TEST(LayerLateralPercolation, SepticLayerDrainsThroughItsBiozone) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // Layer 2 (fc 100, ul 200, st 120, ksat 10 mm/h) receives the effluent; no lateral flow.
  // Active: kb = min(10, 10 x 20 / 100) = 2 mm/h, hk = 100 / 2 = 50 h, 20 x (1 - exp(-24/50)).
  // Failing: hk = 1e10 h, so practically nothing percolates. No system: hk = 10 h.
  struct Case {
    int state;
    float hk, perc;
  };
  const Case cases[] = {{1, 50.0f, 20.0f * (1.0f - std::exp(-0.48f))},
                        {2, 1.0e10f, 0.0f},  // 20 x 2.4e-9 mm, below single precision
                        {0, 10.0f, 20.0f * (1.0f - std::exp(-2.4f))}};
  for (const auto& c : cases) {
    hru_test_setup(1, 10.0f, {{100.0f, 30.0f, 40.0f, 30.0f, 10.0f}, {400.0f, 100.0f, 200.0f, 120.0f, 10.0f},
                              {800.0f, 100.0f, 200.0f, 100.0f, 10.0f}});
    sep_layer(1) = 2;
    septic_module::sep_hru.allocate(1, 1);
    septic_module::sep_hru(1).state = c.state;
    day.sw_excess = 20.0f;
    day.perc_layer = day.latq_layer = 0.0f;
    soil_layer_lat_perc(day, 2);
    EXPECT_NEAR(soil_module::soil(1).phys(2).hk, c.hk, 1e-3f * c.hk) << c.state;
    EXPECT_NEAR(day.perc_layer, c.perc, 1e-4f * c.perc + 1e-7f) << c.state;
    soil_layer_lat_perc(day, 3);  // other layers drain as usual
    EXPECT_FLOAT_EQ(soil_module::soil(1).phys(3).hk, 10.0f) << c.state;
  }
}

TEST(LayerLateralPercolation, RoutedSepticLayerDrainsThroughItsBiozone) {
  // The day's routing of a two-layer profile without inflow: layer 1 at field capacity gives
  // nothing; layer 2 (fc 100, ul 200, st 120, ksat 10 mm/h, no slope length) is the bottom
  // layer and the septic layer. Active: kb = 2 mm/h, hk = 50 h, 20 x (1 - exp(-0.48)) = 7.6243;
  // failing: hk = 1e10 h, exp(-2.4e-9) is 1 in single precision; no system: hk = 10 h,
  // 20 x (1 - exp(-2.4)) = 18.1856 mm.
  struct Case {
    int state;
    float hk, perc;
  };
  const Case cases[] = {{1, 50.0f, 7.6243f}, {2, 1.0e10f, 0.0f}, {0, 10.0f, 18.1856f}};
  for (const auto& c : cases) {
    hru_module::HRU_DAY day;
    hru_test_setup(1, 10.0f, {{100.0f, 30.0f, 40.0f, 30.0f, 10.0f}, {400.0f, 100.0f, 200.0f, 120.0f, 10.0f}});
    hru_module::hru_day_begin(day, 1, 0.0f);
    hru(1).lat_len = 0.0f;
    hru(1).perco_lim = 1.0f;
    sep_layer(1) = 2;
    septic_module::sep_hru.allocate(1, 1);
    septic_module::sep_hru(1).state = c.state;
    soil_water_route(day);
    const auto& ph = soil_module::soil(1).phys;
    EXPECT_NEAR(ph(2).hk, c.hk, 1e-3f * c.hk) << c.state;
    EXPECT_NEAR(perc(1), c.perc, 1e-4f) << c.state;
    EXPECT_NEAR(day.perc_layer, c.perc, 1e-4f) << c.state;  // the bottom layer's, the day's last
    EXPECT_EQ(latq(1), 0.0f) << c.state;
    EXPECT_NEAR(ph(2).st, 120.0f - c.perc, 1e-4f) << c.state;
    EXPECT_EQ(ph(1).st, 30.0f) << c.state;
  }
}

TEST(LayerLateralPercolation, DegenerateLayersStayFinite) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct Case {
    float thick_bottom, fc, ul, ksat, lat_len;
  };
  // Zero thickness, saturation equal to field capacity with no conductivity, no slope length.
  const Case cases[] = {{100.0f, 30.0f, 40.0f, 10.0f, 50.0f},
                        {400.0f, 100.0f, 100.0f, 0.0f, 50.0f},
                        {400.0f, 100.0f, 200.0f, 10.0f, 0.0f}};
  for (const auto& c : cases) {
    hru_test_setup(1, 10.0f, {{100.0f, 30.0f, 40.0f, 30.0f, 10.0f},
                              {c.thick_bottom, c.fc, c.ul, c.fc, c.ksat}});
    hru(1).slope = 0.05f;
    hru(1).lat_len = c.lat_len;
    hru(1).perco_lim = 1.0f;
    day.sw_excess = 5.0f;
    soil_layer_lat_perc(day, 2);
    EXPECT_TRUE(std::isfinite(day.perc_layer) && std::isfinite(day.latq_layer));
    EXPECT_LE(day.perc_layer + day.latq_layer, 5.0f + 1e-6f);
    EXPECT_GE(day.perc_layer, 0.0f);
  }
}

TEST(LayerLateralPercolation, FrozenLayerHoldsItsWater) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{100.0f, 30.0f, 40.0f, 30.0f, 10.0f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  soil_module::soil(1).phys(1).tmp = 0.0f;
  day.sw_excess = 5.0f;
  soil_layer_lat_perc(day, 1);
  EXPECT_EQ(day.perc_layer, 0.0f);
  EXPECT_EQ(day.latq_layer, 0.0f);
}

TEST(SaturationExcess, WaterRisesThenLeavesAFullProfile) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{100.0f, 50.0f, 100.0f, 90.0f, 10.0f},
                            {300.0f, 60.0f, 120.0f, 130.0f, 10.0f},
                            {600.0f, 80.0f, 150.0f, 170.0f, 10.0f}});
  const auto& ph = soil_module::soil(1).phys;
  soil_sat_excess(day);
  EXPECT_FLOAT_EQ(ph(1).st, 100.0f);
  EXPECT_FLOAT_EQ(ph(2).st, 120.0f);
  EXPECT_FLOAT_EQ(ph(3).st, 150.0f);
  EXPECT_FLOAT_EQ(surq_gen(1), 20.0f);
}

// 15 mm that the profile cannot hold: an ordinary HRU runs it off and books it for gwflow; under
// a wetland it rises into the pond, 10 ha x 15 mm x 10 = 1500 m3, and nothing runs off.
TEST(SaturationExcess, RunsOffOrReturnsToTheWetlandAndBookedForGwflow) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  for (int surf_stor : {0, 1}) {
    hru_test_setup(1, 10.0f, {{100.0f, 50.0f, 100.0f, 110.0f, 10.0f}, {300.0f, 60.0f, 120.0f, 125.0f, 10.0f}});
    hru_module::hru_day_begin(day, 1, 0.0f);
    hru(1).db.surf_stor = surf_stor;
    gwflow_module::gw_control.satx_flag = 1;
    soil_sat_excess(day);
    EXPECT_FLOAT_EQ(surq_gen(1), surf_stor == 0 ? 15.0f : 0.0f) << surf_stor;
    EXPECT_FLOAT_EQ(sat_excess(1), surf_stor == 0 ? 15.0f : 0.0f) << surf_stor;
    EXPECT_FLOAT_EQ(hru_wet_bal(1).upflow, surf_stor == 0 ? 0.0f : 1500.0f) << surf_stor;
    EXPECT_FLOAT_EQ(hru_wet_stor(1).flo, surf_stor == 0 ? 0.0f : 1500.0f) << surf_stor;
  }
}

// The three layers at saturation 100, 120, 150 mm holding 90, 130, 170 mm leave w = 20 mm. Under
// the wetland of a 10 ha HRU holding 1000 m3: V = 10 x 10 x 20 = 2000 m3 rise into the pond, which
// then holds 3000 m3, 3000 / 10 / 10000 = 0.03 m deep. The day's seepage of 50 mm gives
// I = 20 / 50 = 0.4: 0.4 of its 10 kg of nitrate and 5 kg of organic N (4 and 2 kg) go back to
// the pond, taken from the top layer (0.4 and 0.2 kg/ha), and 50 - 20 = 30 mm of seepage stay in
// the soil.
TEST(SaturationExcess, WetlandTakesBackWaterAndTheSeepagesShare) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{100.0f, 50.0f, 100.0f, 90.0f, 10.0f},
                            {300.0f, 60.0f, 120.0f, 130.0f, 10.0f},
                            {600.0f, 80.0f, 150.0f, 170.0f, 10.0f}});
  auto& h = hru(1);
  h.db.surf_stor = 1;
  h.wet_seep = 50.0f;
  hru_wet_stor(1).flo = 1000.0f;
  hru_wet_seep(1).no3 = 10.0f;
  hru_wet_seep(1).orgn = 5.0f;
  namespace om = organic_mineral_mass_module;
  om::soil1.allocate(1, 1);
  auto& s1 = om::soil1(1);
  s1.nly = 3;
  s1.mn.allocate(1, 3);
  s1.mp.allocate(1, 3);
  s1.hact.allocate(1, 3);
  s1.mn(1).no3 = 1.0f;
  s1.hact(1).nitrogen = 1.0f;
  soil_sat_excess(day);
  EXPECT_EQ(surq_gen(1), 0.0f);
  EXPECT_FLOAT_EQ(hru_wet_bal(1).upflow, 2000.0f);
  EXPECT_FLOAT_EQ(hru_wet_stor(1).flo, 3000.0f);
  EXPECT_FLOAT_EQ(hru_wet_bal(1).vol_end, 3000.0f);
  EXPECT_NEAR(hru_wet_body(1).depth, 0.03f, 1e-7f);
  EXPECT_NEAR(hru_wet_bal(1).depth, 0.03f, 1e-7f);
  EXPECT_NEAR(h.wet_seep, 30.0f, 1e-5f);
  EXPECT_NEAR(hru_wet_stor(1).no3, 4.0f, 1e-5f);
  EXPECT_NEAR(hru_wet_stor(1).orgn, 2.0f, 1e-5f);
  EXPECT_NEAR(hru_wet_seep(1).no3, 6.0f, 1e-5f);
  EXPECT_NEAR(s1.mn(1).no3, 0.6f, 1e-6f);
  EXPECT_NEAR(s1.hact(1).nitrogen, 0.8f, 1e-6f);
}

TEST(SaturationExcess, TopExcessFillsRoomBelow) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{100.0f, 50.0f, 100.0f, 110.0f, 10.0f},
                            {300.0f, 60.0f, 120.0f, 100.0f, 10.0f}});
  soil_sat_excess(day);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(1).st, 100.0f);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(2).st, 110.0f);
  EXPECT_EQ(surq_gen(1), 0.0f);
}

TEST(TileFlow, DrawdownHandValuesAndGuards) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{1000.0f, 250.0f, 400.0f, 300.0f, 10.0f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru(1).tile_dtime = 24.0f;
  hru(1).tile_drain = 10.0f;
  day.wt_height = 800.0f;
  hru_tile_flow(day, 600.0f);
  // q = 200 / 800 x 50 = 12.5 mm, x (1 - exp(-1)) = 7.902 mm.
  EXPECT_NEAR(day.qtile_day, 7.902f, 1e-3);
  hru(1).tile_dtime = 0.0f;  // no lag: the whole 12.5 mm, capped at 10 mm
  hru_tile_flow(day, 600.0f);
  EXPECT_FLOAT_EQ(day.qtile_day, 10.0f);
  day.wt_height = 0.0f;  // no water table: no head
  hru_tile_flow(day, -5.0f);
  EXPECT_EQ(day.qtile_day, 0.0f);
  soil_module::soil(1).sw = 250.0f;  // at field capacity nothing drains
  day.wt_height = 800.0f;
  hru_tile_flow(day, 600.0f);
  EXPECT_EQ(day.qtile_day, 0.0f);
}

TEST(CrackVolume, OpensSlowlyWhenDryClosesAtOnceWhenWet) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // c = (fc - st) x crk / fc with fc = 100 mm and crk = 40: 50 mm of water allow 20 mm, 87.5 mm
  // allow 5 mm and a layer above field capacity allows none.
  hru_test_setup(1, 10.0f, {{300.0f, 100.0f, 150.0f, 50.0f, 10.0f},
                            {600.0f, 100.0f, 150.0f, 87.5f, 10.0f},
                            {900.0f, 100.0f, 150.0f, 120.0f, 10.0f}});
  auto& s = soil_module::soil(1);
  for (int l = 1; l <= 3; ++l) {
    s.phys(l).volcr = 40.0f;
    s.ly(l).crack_vol = 10.0f;
  }
  s.sw = 257.5f;  // below 0.9 x 300: dry
  soil_crack_volume(day);
  EXPECT_FLOAT_EQ(s.ly(1).crack_vol, 10.1f);
  EXPECT_FLOAT_EQ(s.ly(2).crack_vol, 5.0f);
  EXPECT_FLOAT_EQ(s.ly(3).crack_vol, 0.0f);
  EXPECT_NEAR(day.crack_volume, 15.1f, 1e-5);
  s.sw = 270.0f;  // wet: every layer takes its allowed volume
  soil_crack_volume(day);
  EXPECT_FLOAT_EQ(s.ly(1).crack_vol, 20.0f);
  EXPECT_NEAR(day.crack_volume, 25.0f, 1e-5);
}
