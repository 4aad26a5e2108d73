// The day's soil water of an HRU: what enters equals what leaves plus the change in storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "hru/hru_module.h"
#include "hru/no3_soil_water.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "hru/soil_water_routing.h"
#include "hru_support.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/soil_db.h"

namespace {

// One HRU on a three-layer loam (10, 300 and 1000 mm) at the given starting fraction of field
// capacity, all layers thawed.
void loam_hru(float ffc) {
  hru_test::make_hrus(1);
  basin_module::basin_parameters.ffcb = ffc;
  db_module::soildb.allocate(0, 1);
  auto& s = db_module::soildb(1);
  s.hydgrp = "B";
  s.zmx = 1000.f;
  s.nly = 2;
  s.ly.allocate(1, 2);
  s.ly(1).z = 300.f;
  s.ly(2).z = 1000.f;
  for (auto& l : s.ly) {
    l.bd = 1.4f;
    l.clay = 20.f;
    l.awc = 0.15f;
    l.k = 20.f;
  }
  auto& h = hru_module::hru(1);
  h.db.soil = 1;
  h.slope = 0.05f;
  h.lat_len = 50.f;
  h.latq_co = 0.5f;
  h.perco_lim = 1.f;
  h.area_ha = 10.f;
  soil_profile_setup();
  for (auto& p : soil_module::soil(1).phys) p.tmp = 10.f;
}

struct Day {
  float sw_before, water_in;
  const hru_module::HRU_DAY* rec;  // the day's record, which the routing leaves its tile flow in
};

Day start_day(hru_module::HRU_DAY& day, float infiltration) {
  day.infiltration = infiltration;
  return {soil_module::soil(1).sw, infiltration, &day};
}

// change = inflow - percolation - lateral - tile - excess (the excess joins the surface runoff).
void expect_balance(const Day& d, float extra_in = 0.f) {
  using namespace hru_module;
  const auto& s = soil_module::soil(1);
  const float out = perc(1) + latq(1) + d.rec->qtile_day + surq_gen(1);
  EXPECT_NEAR(s.sw - d.sw_before, d.water_in + extra_in - out, 1e-3f * (1.f + d.water_in));
  // The layers' lateral flow is the HRU's; the tile flow leaves at the drain on its own.
  float flat = 0.f;
  for (const auto& l : s.ly) flat += l.flat;
  EXPECT_NEAR(flat, latq(1), 1e-3f);
}

TEST(SoilWaterRouting, DayBalanceCloses) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  const float cases[] = {0.f, 25.f, 120.f, 2500.f};
  for (const float infil : cases) {
    SCOPED_TRACE(infil);
    loam_hru(0.9f);
    hru_module::hru_day_begin(day, 1, 0.0f);
    const auto d = start_day(day, infil);
    soil_water_route(day);
    expect_balance(d);
    if (infil >= 120.f) {
      EXPECT_GT(hru_module::perc(1), 0.f);
      EXPECT_GT(hru_module::latq(1), 0.f);
    }
  }
}

TEST(SoilWaterRouting, LayersFlowsOfTheDayStartAtZero) {
  // What the layers' percolation and lateral flow hold from the day before is not today's: the
  // same day routed over layers that still hold 50 mm of each gives the layers the same flows as
  // over layers that hold none, and its balance closes.
  for (const float infil : {0.f, 120.f}) {
    SCOPED_TRACE(infil);
    hru_module::HRU_DAY day;
    loam_hru(1.3f);
    hru_module::hru_day_begin(day, 1, 0.0f);
    start_day(day, infil);
    soil_water_route(day);
    std::vector<float> prk, flat;
    for (const auto& l : soil_module::soil(1).ly) {
      prk.push_back(l.prk);
      flat.push_back(l.flat);
    }
    loam_hru(1.3f);
    hru_module::hru_day_begin(day, 1, 0.0f);
    for (auto& l : soil_module::soil(1).ly) l.prk = l.flat = 50.f;
    const auto d = start_day(day, infil);
    soil_water_route(day);
    expect_balance(d);
    const auto& ly = soil_module::soil(1).ly;
    ASSERT_EQ(static_cast<std::size_t>(ly.size()), prk.size());
    for (int k = 1; k <= ly.ubound(); ++k) {
      EXPECT_EQ(ly(k).prk, prk[k - 1]) << k;
      EXPECT_EQ(ly(k).flat, flat[k - 1]) << k;
    }
    EXPECT_GT(prk[0], 0.f);
  }
}

TEST(SoilWaterRouting, MultiPassDayBooksEveryPass) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // 2500 mm in passes of 1000, 1000 and 500 mm over an impeded bottom: the percolation of all
  // passes reaches prk, and what the profile cannot hold comes back up as saturation excess.
  loam_hru(1.0f);
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_module::hru(1).perco_lim = 0.f;
  const auto d = start_day(day, 2500.f);
  soil_water_route(day);
  expect_balance(d);
  EXPECT_FLOAT_EQ(hru_module::perc(1), 0.f);
  EXPECT_GT(soil_module::soil(1).ly(1).prk, 1000.f);
  EXPECT_GT(hru_module::surq_gen(1), 0.f);
}

TEST(SoilWaterRouting, WaterBeyondWhatPassesOfAThousandMillimetresLowerEndsTheDay) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  // From 2^34 mm on, qin - 1000 == qin in single precision; 2^33 mm would take 8.6 million
  // passes. The day ends however much water comes in. What came in is booked: with a bottom that
  // lets nothing through, the profile holds its pore space and the rest comes back up as
  // saturation excess, within the rounding of 10^4 single-precision passes (each subtraction of
  // 1000 mm from 8.6e9 mm rounds by up to 512 mm). 1e20 mm, far beyond what the layer steps hold
  // in single precision, only has to end the day.
  const float cases[] = {8.6e9f, 1.72e10f, 1.0e20f};
  for (const float infil : cases) {
    SCOPED_TRACE(infil);
    loam_hru(1.0f);
    hru_module::hru_day_begin(hday, 1, 0.0f);
    hru_module::hru(1).perco_lim = 0.f;
    const auto d = start_day(hday, infil);
    soil_water_route(hday);
    if (infil > 1.0e19f) continue;
    const auto& s = soil_module::soil(1);
    const float out = hru_module::perc(1) + hru_module::latq(1) + hday.qtile_day + hru_module::surq_gen(1);
    EXPECT_NEAR((s.sw - d.sw_before + out) / infil, 1.f, 1e-3f);
  }
}

TEST(SoilWaterRouting, DryDayMovesWaterAndSepticEffluentOnce) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  // No infiltration: water above field capacity still percolates, and the day's effluent
  // enters the septic layer once.
  loam_hru(1.3f);
  db_module::sep.allocate(0, 1);
  db_module::sep(1).opt = 1;
  hru_module::sep_type(1) = 1;
  hru_module::sep_layer(1) = 2;
  hru_module::sep_flow(1) = 4.f;
  const auto d = start_day(hday, 0.f);
  soil_water_route(hday);
  expect_balance(d, 4.f);
  EXPECT_GT(hru_module::perc(1), 0.f);
}

TEST(SoilWaterRouting, FrozenSepticLayerTakesNoEffluent) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  loam_hru(0.5f);
  hru_module::hru_day_begin(day, 1, 0.0f);
  db_module::sep.allocate(0, 1);
  db_module::sep(1).opt = 1;
  hru_module::sep_type(1) = 1;
  hru_module::sep_layer(1) = 2;
  hru_module::sep_flow(1) = 4.f;
  soil_module::soil(1).phys(2).tmp = -1.f;
  const auto d = start_day(day, 0.f);
  soil_water_route(day);
  expect_balance(d);
}

TEST(SoilWaterRouting, CrackFlowDay) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct C {
    float crack_volume, infil;
  };
  // 1e-4 mm or less of crack flow stays in the infiltration.
  const C cases[] = {{30.f, 50.f}, {5.f, 50.f}, {0.00005f, 50.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crack_volume);
    loam_hru(0.3f);
    hru_module::hru_day_begin(day, 1, 0.0f);
    basin_module::basin_codes.crack_flow = 1;
    day.crack_volume = c.crack_volume;
    const auto d = start_day(day, c.infil);
    soil_water_route(day);
    expect_balance(d);
  }
}

TEST(SoilWaterRouting, CrackFlowThatTheLayersCannotHoldLeavesTheProfile) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // Two layers short of field capacity by 1e-4 and 3.5e-4 mm take 4.5e-4 mm of the 5e-4 mm crack
  // flow; the bottom layer has no crack volume of its own, so nothing bypasses it. Whatever the
  // size of the remainder, every bit of the crack flow is in a layer or below the profile.
  struct C {
    float crack_volume, left;
  };
  const C cases[] = {{5.0e-4f, 5.0e-5f}, {1.0e-3f, 5.5e-4f}, {4.5e-4f + 5.0e-7f, 5.0e-7f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crack_volume);
    hru_test_setup(1, 10.f, {{10.f, 1.0e-4f, 2.0e-4f, 0.f, 10.f}, {100.f, 3.5e-4f, 7.0e-4f, 0.f, 10.f}});
    hru_module::hru_day_begin(day, 1, 0.0f);
    day.crack_volume = c.crack_volume;
    day.infiltration = 50.f;
    soil_fill_from_below(day);
    const auto& s = soil_module::soil(1);
    const float stored = s.phys(1).st + s.phys(2).st;
    EXPECT_NEAR(stored, 4.5e-4f, 1e-9f);
    EXPECT_NEAR(hru_module::perc(1), c.left, 1e-9f);
    EXPECT_NEAR(stored + hru_module::perc(1), day.crack_flow, 1e-9f);
    EXPECT_NEAR(s.ly(2).prk, c.left, 1e-9f);
  }
}

TEST(SoilWaterRouting, TileDrainedDay) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  loam_hru(1.2f);
  hru_module::hru_day_begin(day, 1, 0.0f);
  auto& h = hru_module::hru(1);
  h.perco_lim = 0.f;
  h.tiledrain = 1;
  h.tile_dep = 800.f;
  h.tile_dtime = 24.f;
  h.tile_drain = 20.f;
  const auto d = start_day(day, 60.f);
  soil_water_route(day);
  EXPECT_GT(day.qtile_day, 0.f);
  expect_balance(d);
}

TEST(SoilWaterRouting, TileFlowCarriesNoLateralNitrate) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  // A drained HRU without lateral flow: the day's tile flow takes nitrate through the drain only,
  // none leaves in lateral flow, and every kilogram is in a layer or in the tile or percolation.
  loam_hru(1.2f);
  auto& h = hru_module::hru(1);
  h.latq_co = 0.f;
  h.perco_lim = 0.f;
  h.tiledrain = 1;
  h.tile_dep = 800.f;
  h.tile_dtime = 24.f;
  h.tile_drain = 20.f;
  h.drain_layer = 3;
  start_day(hday, 60.f);
  soil_water_route(hday);
  ASSERT_GT(hday.qtile_day, 0.f);
  EXPECT_FLOAT_EQ(hru_module::latq(1), 0.f);
  const auto& s = soil_module::soil(1);
  plat::Array1<float> no3(1, s.nly, 10.f);
  NO3_WATER_MOVE m;
  m.qtile = hday.qtile_day;
  m.drain_layer = 3;
  m.nperco_tile = 1.f;
  no3_move_layers(s, no3, m);
  EXPECT_GT(m.tileno3, 0.f);
  EXPECT_FLOAT_EQ(m.latno3, 0.f);
  float left = 0.f;
  for (const float n : no3) left += n;
  EXPECT_NEAR(left + m.tileno3 + m.percn, 10.f * static_cast<float>(s.nly), 1e-4f);
}

// The water-table height over the 1000 mm profile: a profile at or below field capacity counts
// as full to its depth (1000 mm) and drains nothing, its water being all at or below field
// capacity; so does method 1 when no layer reaches below the water-table depth (a table at
// 1000 mm); a frozen second layer leaves the height as it was (here 123 mm) and gives no tile
// flow.
TEST(SoilWaterRouting, WaterTable) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct C {
    const char* what;
    float ffc;
    float second_layer_tmp;
    int method;
    float height;  // expected height, mm; < 0 for a partial table above the drain
  };
  const C cases[] = {
      {"a profile below field capacity counts as full to its depth", 0.5f, 10.f, 0, 1000.f},
      {"a wet profile has a table inside the profile", 1.3f, 10.f, 0, -1.f},
      {"method 1 without a layer below the table depth", 1.3f, 10.f, 1, 1000.f},
      {"a frozen second layer: none computed", 1.3f, -2.f, 0, 123.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loam_hru(c.ffc);
    hru_module::hru_day_begin(day, 1, 0.0f);
    basin_module::basin_codes.water_table_method = c.method;
    auto& sol = soil_module::soil(1);
    sol.phys(2).tmp = c.second_layer_tmp;
    sol.wat_tbl = 1000.f;
    sol.sw_prev = sol.sw;
    auto& h = hru_module::hru(1);
    h.tiledrain = 1;
    h.tile_dep = 800.f;
    h.tile_dtime = 24.f;
    h.tile_drain = 20.f;
    day.wt_height = 123.f;
    start_day(day, 0.f);
    soil_water_route(day);
    if (c.height < 0.f) {
      // zmx x (sw - sumfc) / (max(1.1 sumfc, 0.9 sumul) - sumfc), below the drain: no tile flow.
      const float span = std::max(1.1f * sol.sumfc, 0.9f * sol.sumul) - sol.sumfc;
      const float height = 1000.f * std::min(1.f, (sol.sw - sol.sumfc) / span);
      EXPECT_GT(height, 0.f);
      EXPECT_NEAR(day.wt_height, height, 1e-3f);
      EXPECT_FLOAT_EQ(day.qtile_day, 0.f);
    } else {
      EXPECT_FLOAT_EQ(day.wt_height, c.height);
    }
    if (c.ffc < 1.f || c.second_layer_tmp < 0.f) {
      EXPECT_FLOAT_EQ(day.qtile_day, 0.f);
    }
  }
  basin_module::basin_codes.water_table_method = 0;
}

TEST(SoilWaterRouting, WaterTableDepthStaysWithinTheProfile) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // Method 1 moves the table by the change in soil water; it never leaves 0..zmx.
  loam_hru(1.3f);
  hru_module::hru_day_begin(day, 1, 0.0f);
  basin_module::basin_codes.water_table_method = 1;
  auto& s = soil_module::soil(1);
  s.wat_tbl = 5.f;
  s.sw_prev = s.sw + 10000.f;  // a large loss of water since yesterday
  start_day(day, 0.f);
  soil_water_route(day);
  EXPECT_GE(s.wat_tbl, 0.f);
  EXPECT_LE(s.wat_tbl, s.zmx);
  EXPECT_FLOAT_EQ(s.wat_tbl, s.zmx);
}

}  // namespace

// A dry day still drains the water above field capacity: one layer of field capacity 30 mm and
// saturation 40 mm holding 35 mm at 10 mm/h has sw_excess 5 mm and a travel time of
// (40 - 30) / 10 = 1 h, raised to 2 h, so 5 x (1 - exp(-24 / 2)) mm percolate out of the profile
// with nothing coming in.
TEST(SoilWaterRouting, ADryDayDrainsTheWaterAboveFieldCapacity) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.f, {{100.f, 30.f, 40.f, 35.f, 10.f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_module::hru(1).perco_lim = 1.f;
  hru_module::hru(1).lat_len = 0.f;
  start_day(day, 0.f);
  soil_water_route(day);
  const float drained = 5.f * (1.f - std::exp(-12.f));
  EXPECT_NEAR(hru_module::perc(1), drained, 1e-4f);
  EXPECT_NEAR(soil_module::soil(1).phys(1).st, 35.f - drained, 1e-4f);
}
