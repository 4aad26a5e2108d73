#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "climate/climate_module.h"
#include "hru/hru_daily.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru_support.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "plant/carbon_module.h"

using namespace hru_module;

namespace {

// Two HRUs on objects 1 and 2, both on station 1 with `precip` mm of rain and 15 deg C; their
// layers hold less than field capacity, so the day's water stays where it enters.
void two_hrus(float precip = 12.0f) {
  hru_test_setup(2, 10.0f, {{100.0f, 30.0f, 40.0f, 20.0f, 10.0f},
                            {250.5f, 40.0f, 60.0f, 30.0f, 10.0f},
                            {400.0f, 40.0f, 60.0f, 30.0f, 10.0f}});
  objects_module::spatial_object.allocate(1, 2);
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).weather.precip = precip;
  climate_module::wst(1).weather.tave = 15.0f;
  for (int j = 1; j <= 2; ++j) {
    hru(j).obj_no = j;
    hru(j).lat_ttime = 1.0f;
  }
}

// Two HRUs as two_hrus gives them on a dry day, each drained by tiles 300 mm deep in its 400 mm
// profile (at most 50 mm a day, from the second layer, released the same day), whose layers pass
// nothing down and hold above1 and above2 mm above field capacity.
void two_drained_hrus(float above1, float above2) {
  two_hrus(0.0f);
  const float above[2] = {above1, above2};
  for (int j = 1; j <= 2; ++j) {
    auto& h = hru(j);
    h.tiledrain = 1;
    h.tile_dep = 300.0f;
    h.tile_drain = 50.0f;
    h.drain_layer = 2;
    h.tile_lag_coef = 1.0f;  // the tile lag releases the day's flow whole
    h.perco_lim = 0.0f;      // no percolation out of the layers
    auto& s = soil_module::soil(j);
    s.sw = 0.0f;
    for (auto& p : s.phys) {
      p.st = p.fc + above[j - 1];
      s.sw += p.st;
    }
  }
}

}  // namespace

TEST(HruDaily, LateralInflowEntersTheLayersByThicknessAndCloses) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  two_hrus(0.0f);
  objects_module::spatial_object(1).hin_lat.flo = 4.0f;
  hday.ihru = 1;
  hru_daily(hday.ihru, hday);
  const auto& ph = soil_module::soil(1).phys;
  EXPECT_NEAR(ph(1).st - 20.0f, 1.0f, 1e-5);
  EXPECT_NEAR(ph(2).st - 30.0f, 1.505f, 1e-5);
  EXPECT_NEAR(ph(3).st - 30.0f, 1.495f, 1e-5);
  EXPECT_FLOAT_EQ(hday.latq_runon, 4.0f);
  // The day's soil-water change is the lateral inflow: on a dry day nothing else enters, and
  // below field capacity nothing leaves.
  EXPECT_NEAR(hday.sw_change, 4.0f, 1e-5);
  EXPECT_NEAR(soil_module::soil(1).sw, 84.0f, 1e-4);
  EXPECT_FLOAT_EQ(hday.precip_net, 0.0f);
}

TEST(HruDaily, ElevationLapseAndNoValuesFromTheHruBefore) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  two_hrus();
  basin_module::basin_codes.elevation_lapse = 1;
  objects_module::spatial_object(2).pcp_lapse = -20.0f;
  objects_module::spatial_object(2).tmp_lapse = -2.0f;
  day.ihru = 1;
  latq(1) = 3.0f;  // HRU 1's lateral flow passes its lag straight through
  hru_daily(1, day);
  EXPECT_FLOAT_EQ(wateryld(1), 3.0f);
  day.ihru = 2;
  hru_daily(day.ihru, day);
  EXPECT_FLOAT_EQ(day.w.precip, 0.0f);  // held at 0 after the lapse
  EXPECT_FLOAT_EQ(day.w.tave, 13.0f);
  EXPECT_FLOAT_EQ(wateryld(2), 0.0f);
  EXPECT_EQ(day.latq_runon, 0.0f);
  EXPECT_EQ(day.qtile_day, 0.0f);
}

TEST(HruDaily, SaturationExcessLagReleasesItsShare) {
  two_hrus();
  surlag_coef(1) = 0.25f;
  satex_lag_store(1, 1) = 4.0f;
  sat_excess(1) = 4.0f;
  HRU_DAY day{};
  hru_daily(1, day);
  EXPECT_FLOAT_EQ(day.satex_out, 2.0f);
  EXPECT_FLOAT_EQ(satex_lag_store(1, 1), 6.0f);
}

TEST(HruDaily, TopThreeHundredMillimetres) {
  two_hrus(0.0f);
  hru_daily(1);
  // 20 + 30 of the layers above 300 mm and (300 - 250.5) / 149.5 of the third layer's 30 mm.
  EXPECT_NEAR(soil_module::soil(1).sw_300, 50.0f + 30.0f * 49.5f / 149.5f, 1e-4);
}

// Under the layered carbon cycle a tillage's switch counts the days after it and ends on the
// 31st; under the other carbon codes the switch stays as the tillage left it.
TEST(HruDaily, TillageSwitchOfTheLayeredCarbonCycleEndsAfterThirtyDays) {
  for (const int code : {0, 2}) {
    two_hrus(0.0f);
    basin_module::basin_codes.carbon_model = code;
    carbon_module::tillage_days.allocate(1, 2, 0);
    tillage_switch(1) = 1;
    for (int day = 1; day <= 30; ++day) hru_daily(1);
    EXPECT_EQ(tillage_switch(1), 1) << code;
    EXPECT_EQ(carbon_module::tillage_days(1), code == 2 ? 30 : 0) << code;
    hru_daily(1);
    EXPECT_EQ(tillage_switch(1), code == 2 ? 0 : 1) << code;
    EXPECT_EQ(carbon_module::tillage_days(1), 0) << code;
    basin_module::basin_codes.carbon_model = 0;
  }
}

TEST(HruDaily, TakesEveryValueOfItsStationsWeather) {
  using D = climate_module::WEATHER_DAILY;
  const std::array<float D::*, 12> weather_values = {&D::precip_next, &D::tmax,       &D::tmin,      &D::tave,
                                                     &D::solar,       &D::solar_max,  &D::rhum,      &D::wind_speed,
                                                     &D::pet,         &D::phu_base0,  &D::day_length, &D::halfhr_frac};
  // The station's day weather, each value its own; step lists of one step, of four (copied in
  // line once the HRU's list has their bounds) and of 24, each given to HRU 1 and then HRU 2.
  for (const int steps : {1, 4, 24}) {
    hru_module::HRU_DAY day;
    hru_module::hru_day_begin(day, 1, 0.0f);
    two_hrus(0.0f);
    for (int j = 1; j <= 2; ++j) {
      auto& wx = climate_module::wst(1).weather;
      // Each value of the station's day its own: the k-th field takes 10 k + j.
      for (std::size_t k = 0; k < weather_values.size(); ++k)
        wx.*weather_values[k] = 10.0f * static_cast<float>(k + 1) + static_cast<float>(j);
      wx.wet_dry = j == 1 ? "wet" : "dry";
      wx.precip_steps.allocate(1, steps, 0.0f);
      for (int k = 1; k <= steps; ++k) wx.precip_steps(k) = 100.0f * static_cast<float>(j) + static_cast<float>(k);
      day.ihru = j;
      hru_daily(day.ihru, day);
      EXPECT_EQ(day.w.precip, 0.0f) << steps << " " << j;
      for (std::size_t k = 0; k < weather_values.size(); ++k)
        EXPECT_EQ(day.w.*weather_values[k], wx.*weather_values[k]) << steps << " " << j << " field " << k + 1;
      EXPECT_EQ(day.w.wet_dry.c[0], j == 1 ? 'w' : 'd') << steps << " " << j;
      ASSERT_EQ(day.w.precip_steps.lbound(), 1);
      ASSERT_EQ(day.w.precip_steps.ubound(), steps);
      for (int k = 1; k <= steps; ++k)
        EXPECT_EQ(day.w.precip_steps(k), wx.precip_steps(k)) << steps << " " << j << " " << k;
    }
  }
}

// Two HRUs in turn through one day record on a dry day: HRU 1's irrigation runoff gives it a
// surface runoff and a peak rate, HRU 2 has neither, and the record that HRU 1's day leaves
// carries none of them into HRU 2's day.
TEST(HruDaily, TheNextHruDayStartsWithNoneOfTheLastHrusRunoff) {
  two_hrus(0.0f);
  basin_module::basin_parameters.prf = 484.0f;
  surlag_coef(1) = surlag_coef(2) = 1.0f;
  irrig(1).runoff = 5.0f;
  HRU_DAY day{};
  hru_daily(1, day);
  EXPECT_NEAR(day.surq_out, 5.0f, 1e-5f);
  // The peak rate of 5 mm over 10 ha in the 1 h time of concentration.
  EXPECT_NEAR(day.peak_r, 484.0f / 6578.6f * 10.0f * 5.0f / 1.0f / 35.3f, 1e-5f);
  hru_daily(2, day);
  EXPECT_EQ(day.ihru, 2);
  EXPECT_EQ(day.surq_out, 0.0f);
  EXPECT_EQ(day.peak_r, 0.0f);
}

// Two HRUs in turn through one day record: 12 mm of rain on HRU 1's station erode its soil, and
// HRU 2's station is dry. The enrichment ratio of HRU 1's eroded sediment does not pass into
// HRU 2's day, which forms no sediment.
TEST(HruDaily, TheNextHruDayStartsWithNoneOfTheLastHrusEnrichment) {
  two_hrus();
  climate_module::wst.allocate(0, 2);
  climate_module::wst(1).weather.precip = 12.0f;
  climate_module::wst(1).weather.tave = 15.0f;
  climate_module::wst(2).weather.tave = 15.0f;
  objects_module::spatial_object(1).wst = 1;
  objects_module::spatial_object(2).wst = 2;
  for (int j = 1; j <= 2; ++j) hru(j).usle_mult = 0.1f;
  HRU_DAY day{};
  hru_daily(1, day);
  ASSERT_GT(day.peak_r, 0.0f);
  ASSERT_GT(day.sed_enrich, 0.0f);
  hru_daily(2, day);
  EXPECT_EQ(sedyld(2), 0.0f);
  EXPECT_EQ(day.peak_r, 0.0f);
  EXPECT_EQ(day.sed_enrich, 0.0f);
}

// Two tile-drained HRUs in turn through one day record: HRU 1's wet profile drains more through
// its tiles than HRU 2's, and HRU 2's day after it gives the tile flow HRU 2's day gives on its
// own.
TEST(HruDaily, TheNextHruDayStartsWithNoneOfTheLastHrusTileFlow) {
  two_drained_hrus(0.0f, 4.0f);
  HRU_DAY alone{};
  hru_daily(2, alone);
  // HRU 2 alone: 12 mm above field capacity raise the water table to 400 x 12 / (144 - 110) =
  // 141.2 mm above the bottom, and the drain 100 mm above it takes (141.2 - 100) / 141.2 x 12 =
  // 3.5 mm.
  ASSERT_NEAR(alone.qtile_day, 3.5f, 1e-4f);
  two_drained_hrus(20.0f, 4.0f);
  HRU_DAY day{};
  hru_daily(1, day);
  ASSERT_GT(day.qtile_day, alone.qtile_day);
  hru_daily(2, day);
  EXPECT_EQ(day.qtile_day, alone.qtile_day);
  EXPECT_EQ(wateryld(2), alone.qtile_day + latq(2));
}

// Two HRUs in turn through one day record on a dry day, each with 10 mm of run-on carrying
// 2 t/ha of sediment over its 10 ha: on HRU 1 (run-on coefficient 0) the run-on can carry none
// of it and all 20 t deposit; on HRU 2 its capacity, 0.2 x 10 x 1 x 0.05^1.4 x 100^1.4 = 19.1 t/ha,
// carries it all on, and nothing of HRU 1's deposit is in HRU 2's day.
TEST(HruDaily, TheNextHruDayStartsWithNoneOfTheLastHrusRunonDeposit) {
  two_hrus(0.0f);
  for (int j = 1; j <= 2; ++j) {
    auto& ob = objects_module::spatial_object(j);
    ob.hin_sur.flo = 10.0f;
    ob.hin_sur.sed = 2.0f;
    c_factor(j) = 0.2f;
    hru(j).slope = 0.05f;
    hru(j).field_wid = 100.0f;
  }
  hru(1).dep_co = 0.0f;
  hru(2).dep_co = 1.0f;
  HRU_DAY day{};
  hru_daily(1, day);
  EXPECT_NEAR(day.hyd_work1.sed, 20.0f, 1e-5f);
  EXPECT_EQ(day.hyd_work2.sed, 0.0f);
  hru_daily(2, day);
  EXPECT_EQ(day.hyd_work1.sed, 0.0f);
  EXPECT_NEAR(day.hyd_work2.sed, 20.0f, 1e-5f);
}

// Two HRUs in turn through one day record, HRU 1 on station 1, whose weather generator (record 2)
// has an annual mean of 25 deg C, and HRU 2 on a station the list does not hold. HRU 2 has no
// weather and no generator: a still, dry day at 0 deg C with an annual mean of 0 takes each of its
// layers (all at 10 deg C) a fifth of the way to 0, to 8 deg C, as on its own, and nothing of
// HRU 1's generator reaches it.
TEST(HruDaily, AnHruWithoutItsOwnStationTakesNoGeneratorOfTheHruBefore) {
  const auto setup = [] {
    two_hrus(0.0f);
    climate_module::wst(1).weather.tave = 0.0f;
    climate_module::wst(1).gage_ix.wgn = 2;
    climate_module::wgn_pms.allocate(0, 2);
    climate_module::wgn_pms(1).tave_annual = 5.0f;
    climate_module::wgn_pms(2).tave_annual = 25.0f;
    objects_module::spatial_object(2).wst = 2;  // no such station
  };
  setup();
  HRU_DAY alone{};
  hru_daily(2, alone);
  const auto& own = soil_module::soil(2).phys;
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(own(k).tmp, 8.0f, 1e-5f) << k;
  std::array<float, 3> t_alone{};
  for (int k = 1; k <= 3; ++k) t_alone[k - 1] = own(k).tmp;

  setup();
  HRU_DAY day{};
  hru_daily(1, day);
  // HRU 1's layers warm toward its generator's 25 deg C.
  ASSERT_GT(soil_module::soil(1).phys(3).tmp, 8.0f);
  hru_daily(2, day);
  EXPECT_FLOAT_EQ(day.w.tave, 0.0f);
  EXPECT_EQ(phubase(2), 0.0f);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(soil_module::soil(2).phys(k).tmp, t_alone[k - 1]) << k;
}
