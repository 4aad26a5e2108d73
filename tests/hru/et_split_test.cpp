// Spending of the day's potential evapotranspiration over canopy, plants, snow, pond and soil.
#include <gtest/gtest.h>

#include <algorithm>

#include "hru/et_split.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/surface_cover.h"
#include "hru_support.h"

namespace {

// A 10 mm surface layer at field capacity, a half-full layer to 300 mm and a deep layer.
soil_module::SOIL_PROFILE& three_layers() {
  hru_test_setup(1, 1.0f, {{10.f, 5.f, 8.f, 5.f, 10.f}, {300.f, 60.f, 90.f, 30.f, 10.f}, {1000.f, 140.f, 200.f, 140.f, 5.f}});
  return soil_module::soil(1);
}

float profile_water(const soil_module::SOIL_PROFILE& sol) {
  float s = 0.f;
  for (int k = 1; k <= sol.nly; ++k) s += sol.phys(k).st;
  return s;
}

ET_DEMAND day(float pet) {
  ET_DEMAND d;
  d.pet = pet;
  d.esco = 0.5f;
  d.tave = 5.f;
  d.area_ha = 1.f;
  d.no3_1 = 2.f;
  d.no3_2 = 10.f;
  return d;
}

}  // namespace

TEST(EtSplit, CanopyHoldingMoreThanDemandTakesItAll) {
  auto& sol = three_layers();
  auto d = day(3.f);
  d.canopy_store = 5.f;
  d.eplant_max = 1.f;
  et_split_demand(d, sol);
  EXPECT_FLOAT_EQ(d.ecanopy, 3.f);
  EXPECT_FLOAT_EQ(d.canopy_store, 2.f);
  EXPECT_FLOAT_EQ(d.eplant_max, 0.f);
  EXPECT_FLOAT_EQ(d.esoil, 0.f);
  EXPECT_FLOAT_EQ(profile_water(sol), 175.f);
}

TEST(EtSplit, BareSoilEvaporatesDownTheLayersAndLiftsNitrate) {
  auto& sol = three_layers();
  auto d = day(4.f);
  et_split_demand(d, sol);
  EXPECT_FLOAT_EQ(d.eplant_max, 0.f);
  EXPECT_NEAR(sol.phys(1).st, 5.f - 1.999875f, 1e-5f);
  EXPECT_NEAR(sol.phys(2).st, 30.f - 0.854715f, 1e-4f);
  EXPECT_FLOAT_EQ(sol.phys(3).st, 140.f);  // below 500 mm
  EXPECT_NEAR(d.esoil, 2.854590f, 1e-4f);
  // What the soil lost is the soil evaporation, and sw follows the layers.
  EXPECT_NEAR(175.f - profile_water(sol), d.esoil, 1e-4f);
  EXPECT_FLOAT_EQ(sol.sw, profile_water(sol));
  EXPECT_NEAR(d.no3_2, 9.985337f, 1e-5f);
  EXPECT_NEAR(d.no3_1 + d.no3_2, 12.f, 1e-5f);
}

struct SplitCase {
  const char* what;
  float lai, sno_mm, tave;
  float eplant_max, esnow, esoil, sno_left;
};

TEST(EtSplit, PlantsAndSnow) {
  const SplitCase cases[] = {
      // A leaf area of 3 gives the plants the whole demand and the soil nothing.
      {"lai 3", 3.f, 0.f, 5.f, 4.f, 0.f, 0.f, 0.f},
      // A pack halves the soil's share; above freezing it sublimates first, then the soil gives.
      {"thaw", 0.f, 0.6f, 5.f, 0.f, 0.6f, 1.599111f, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& sol = three_layers();
    auto d = day(4.f);
    d.lai = c.lai;
    d.sno_mm = c.sno_mm;
    d.tave = c.tave;
    et_split_demand(d, sol);
    EXPECT_NEAR(d.eplant_max, c.eplant_max, 1e-5f);
    EXPECT_NEAR(d.esnow, c.esnow, 1e-6f);
    EXPECT_NEAR(d.sno_mm, c.sno_left, 1e-6f);
    // Whatever was not sublimated came out of the soil.
    EXPECT_NEAR(175.f - profile_water(sol), d.esoil - d.esnow, 1e-4f);
    EXPECT_NEAR(d.esoil, c.esoil, 1e-4f);
  }
}

// At or below freezing nothing sublimates, even under a pack.
TEST(EtSplit, FrostDayDemandFallsOnTheSoil) {
  auto& sol = three_layers();
  auto d = day(4.f);
  d.sno_mm = 0.6f;
  d.tave = 0.f;
  et_split_demand(d, sol);
  EXPECT_FLOAT_EQ(d.esnow, 0.f);
  EXPECT_GT(d.esoil, 0.999111f);  // the soil meets more of the 2 mm than after a thaw
  EXPECT_LE(d.esoil, 2.f);
}

TEST(EtSplit, DeepLayersGiveNoSoilEvaporation) {
  hru_test_setup(1, 1.0f, {{600.f, 100.f, 150.f, 100.f, 10.f}});
  auto& sol = soil_module::soil(1);
  auto d = day(4.f);
  et_split_demand(d, sol);
  EXPECT_FLOAT_EQ(d.esoil, 0.f);
  EXPECT_FLOAT_EQ(sol.phys(1).st, 100.f);
}

TEST(EtSplit, PondedWetlandEvaporatesBeforeTheSoil) {
  struct PondCase {
    float lai, pond_vol, evap_m3, vol_left, soil_loss;
  };
  const PondCase cases[] = {
      {0.f, 1000.f, 28.f, 972.f, 0.f},  // 2.8 mm of demand from a 100 mm pond
      {0.f, 10.f, 10.f, 0.f, -1.f},     // a 1 mm pond: the soil meets the rest
      {5.f, 1000.f, 0.f, 1000.f, 0.f},  // a dense canopy leaves the pond alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pond_vol + c.lai);
    auto& sol = three_layers();
    auto d = day(4.f);
    d.wetland = true;
    d.evap_coef = 0.7f;
    d.lai = c.lai;
    d.pond_vol = c.pond_vol;
    et_split_demand(d, sol);
    EXPECT_NEAR(d.pond_evap, c.evap_m3, 1e-3f);
    EXPECT_NEAR(d.pond_vol, c.vol_left, 1e-3f);
    const float lost = 175.f - profile_water(sol);
    if (c.soil_loss >= 0.f) {
      EXPECT_NEAR(lost, c.soil_loss, 1e-5f);
    } else {
      EXPECT_GT(lost, 0.f);
    }
    EXPECT_NEAR(d.esoil, lost, 1e-4f);
  }
}

TEST(EtSplit, DriverSpendsTheCurrentHrusPet) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  three_layers();
  day.pet = 3.f;
  hru_module::canopy_store(1) = 1.f;
  day.w.tave = 10.f;
  hru_module::hru(1).esco = 0.5f;
  et_split(day, hru_canopy_cover_no_residue_cover(day.ihru));
  EXPECT_FLOAT_EQ(day.ecanopy, 1.f);
  EXPECT_FLOAT_EQ(hru_module::canopy_store(1), 0.f);
  EXPECT_GT(day.esoil, 0.f);
  EXPECT_NEAR(175.f - soil_module::soil(1).sw, day.esoil, 1e-4f);
}

// Two HRUs in turn, each in a day record of its own, while the module's index names HRU 1: each
// day spends its own HRU's canopy store, all of it (1 mm and 0.5 mm against 3 mm of demand), and
// the rest of the demand on its own HRU's soil; the other HRU's store and soil stay as they were.
TEST(EtSplit, TwoHrusInTurnEachSpendTheirOwnCanopyAndSoil) {
  hru_test_setup(2, 1.0f, {{10.f, 5.f, 8.f, 5.f, 10.f}, {300.f, 60.f, 90.f, 30.f, 10.f}, {1000.f, 140.f, 200.f, 140.f, 5.f}});
  const float store[2] = {1.f, 0.5f};
  for (int j = 1; j <= 2; ++j) {
    hru_module::canopy_store(j) = store[j - 1];
    hru_module::hru(j).esco = 0.5f;
  }
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    hru_module::HRU_DAY day{};
    hru_module::hru_day_begin(day, j, 0.0f);
    day.pet = 3.f;
    day.w.tave = 10.f;
    et_split(day, hru_canopy_cover_no_residue_cover(day.ihru));
    EXPECT_FLOAT_EQ(day.ecanopy, store[j - 1]);
    EXPECT_FLOAT_EQ(hru_module::canopy_store(j), 0.f);
    EXPECT_GT(day.esoil, 0.f);
    EXPECT_NEAR(175.f - profile_water(soil_module::soil(j)), day.esoil, 1e-4f);
    if (j == 1) {
      EXPECT_FLOAT_EQ(hru_module::canopy_store(2), 0.5f);
      EXPECT_FLOAT_EQ(profile_water(soil_module::soil(2)), 175.f);
    }
  }
}

// A layer dried to its last millionth of a millimetre gives no more than it holds above that:
// the soil evaporation booked is the water the layers lost, and no layer is topped up.
TEST(EtSplit, NearlyDryLayersGiveOnlyTheWaterTheyHold) {
  for (const float st0 : {0.f, 5e-7f, 1e-6f, 3e-6f, 2e-5f, 0.5f}) {
    SCOPED_TRACE(st0);
    hru_test_setup(1, 1.0f, {{10.f, 5.f, 8.f, st0, 10.f}, {300.f, 60.f, 90.f, st0, 10.f}});
    auto& sol = soil_module::soil(1);
    auto d = day(0.5f);
    et_split_demand(d, sol);
    const double lost = 2.0 * st0 - (double(sol.phys(1).st) + sol.phys(2).st);
    // The soil evaporation is the demand less what is left of it, so it carries the float
    // rounding of the half-millimetre demand.
    EXPECT_NEAR(d.esoil, lost, 1e-7);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_GE(sol.phys(k).st, std::min(st0, 1e-6f));
      EXPECT_LE(sol.phys(k).st, st0);
    }
  }
}
