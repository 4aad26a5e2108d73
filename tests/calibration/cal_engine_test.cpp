// The calibration parameter engine: each change lands in the value it names, within its limits,
// and the values derived from it follow; objects, layers and actions that do not exist are
// left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/cal_parm_update.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "management/decision_table_module.h"
#include "plant/plant_module.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

calibration_module::PARAMETER_CHANGE engine_change(const char* name, const char* type, float val,
                                                   float hi = 1000000.0f) {
  calibration_module::PARAMETER_CHANGE c;
  c.name = name;
  c.chg_typ = type;
  c.val = val;
  c.absmin = 0.0f;
  c.absmax = hi;
  return c;
}

// Three HRUs with three-layer soils (bottoms at 300, 800 and 1500 mm); HRU 2 is tile-drained.
class CalEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    using namespace hru_module;
    hru.allocate(0, 3);
    cn2.allocate(1, 3, 70.0f);
    cn_retention.allocate(1, 3);
    cn_shape.allocate(1, 2, 1, 3);
    tconc.allocate(1, 3, 2.0f);
    tconc(3) = 0.0f;
    surlag_coef.allocate(1, 3, 0.5f);
    time_module::sim_time.step = 1;
    soil_module::soil.allocate(0, 3);
    for (int j = 1; j <= 3; ++j) {
      auto& s = soil_module::soil(j);
      s.nly = 3;
      s.phys.allocate(1, 3);
      s.ly.allocate(1, 3);
      const float z[] = {300.0f, 800.0f, 1500.0f};
      for (int k = 1; k <= 3; ++k) {
        s.phys(k).z = z[k - 1];
        s.phys(k).ul = 100.0f;
        s.phys(k).fc = 40.0f;
        s.phys(k).k = 10.0f;
        s.phys(k).hk = 6.0f;
        s.phys(k).rock = 10.0f;
        s.ly(k).usle_k = 0.3f;
      }
      s.sumfc = 120.0f;
      s.sumul = 300.0f;
      hru(j).usle_p = 0.5f;
      hru(j).usle_ls = 2.0f;
      hru(j).usle_mult = 7.0f;
      hru(j).perco = 0.5f;
      hru(j).perco_lim = 0.25f;
      hru(j).tile_lag = 24.0f;
      hru(j).drain_layer = 1;
    }
    hru(2).tiledrain = 1;
    plant_module::pcom.allocate(1, 3);
    auto& pc = plant_module::pcom(1);
    pc.npl = 2;
    pc.status.allocate(1, 2);
    vk_channel_module::vk_ch.allocate(0, 2);
    aquifer_module::aqu_prm.allocate(1, 1);
    aquifer_module::aqu_fct.allocate(1, 1);
    aquifer_module::aqu_d.allocate(1, 1);
    aquifer_module::aqu_prm(1).dep_bot = 10.0f;
    aquifer_module::aqu_d(1).dep_wt = 4.0f;
    auto& tables = decision_table_module::res_rel_dtbls;
    tables.allocate(0, 1);
    tables(1).num_acts = 3;
    tables(1).acts.allocate(1, 3);
  }
  void TearDown() override { reset_all_modules(); }
};

TEST_F(CalEngine, CurveNumberChangesWithinItsLimitsAndRefreshesTheRetention) {
  cal_parm_update(3, 0, engine_change("cn2", "pctchg", 10.0f, 98.0f));
  EXPECT_FLOAT_EQ(hru_module::cn2(3), 77.0f);
  EXPECT_GT(hru_module::cn_retention(3), 0.0f);
  cal_parm_update(1, 0, engine_change("cn2", "pctchg", 10.0f, 75.0f));
  EXPECT_FLOAT_EQ(hru_module::cn2(1), 75.0f);
  // Curve number 100 and a wet-condition factor of 1 keep the retention curve finite.
  cal_parm_update(1, 0, engine_change("cn2", "absval", 100.0f));
  cal_parm_update(1, 0, engine_change("cn3_swf", "absval", 1.0f));
  EXPECT_TRUE(std::isfinite(hru_module::cn_retention(1)));
  EXPECT_TRUE(std::isfinite(hru_module::cn_shape(1, 1)));
  EXPECT_TRUE(std::isfinite(hru_module::cn_shape(2, 1)));
}

struct CalEngineDerivedCase {
  const char* name;
  const char* type;
  float val;
  float hi;
  int n;
  int ly;
  float want;  // hand-computed derived value
};

float engine_derived_value(const std::string& name) {
  using namespace hru_module;
  if (name == "perco") return hru(1).perco_lim;
  if (name == "lat_ttime") return hru(1).lat_ttime;
  if (name == "tile_dtime" || name == "tile_lag") return hru(1).tile_lag_coef;
  if (name == "k") return soil_module::soil(1).phys(2).hk;
  if (name == "rock" || name == "usle_k" || name == "usle_p") return hru(1).usle_mult;
  if (name == "alpha") return aquifer_module::aqu_fct(1).bf_recess;
  if (name == "sp_yld") return aquifer_module::aqu_d(1).stor;
  if (name == "hlife_n") return aquifer_module::aqu_fct(1).no3_keep;
  return -1.0f;
}

TEST_F(CalEngine, DerivedValuesFollowTheChangedValue) {
  const CalEngineDerivedCase cases[] = {
      {"perco", "absval", 0.5f, 1.0f, 1, 0, 0.0049036f},
      {"perco", "absval", 0.9f, 1.0f, 1, 0, 0.0325772f},
      {"perco", "absval", 0.0f, 1.0f, 1, 0, 0.0f},
      {"perco", "absval", 1.0e-7f, 1.0f, 1, 0, 0.0f},  // at or below 1e-6 nothing leaves
      {"perco", "absval", 1.5f, 2.0f, 1, 0, 1.0f},     // above 1 everything leaves
      {"lat_ttime", "absval", 2.0f, 100.0f, 1, 0, 0.3934693f},
      {"tile_dtime", "absval", 10.0f, 100.0f, 1, 0, 0.6321206f},  // tile_lag 24 h
      {"tile_lag", "absval", 12.0f, 100.0f, 1, 0, 0.8646647f},    // 1 - e^(-24/12)
      {"tile_lag", "absval", 0.01f, 100.0f, 1, 0, 1.0f},          // no lag: all released that day
      {"k", "absval", 20.0f, 100.0f, 1, 2, 3.0f},                 // (100 - 40) / 20
      {"k", "absval", 0.0f, 100.0f, 1, 2, 1.0f},                  // no conductivity: shortest time
      {"rock", "absval", 10.0f, 100.0f, 1, 1, 2.0836616f},        // 11.8 e^-0.53 x 0.5 x 2 x 0.3
      {"rock", "absval", 50.0f, 100.0f, 1, 2, 7.0f},              // not the top layer: unchanged
      {"usle_k", "absval", 0.3f, 1.0f, 1, 3, 2.0836616f},         // any layer recomputes
      {"usle_p", "absval", 0.9f, 1.0f, 1, 0, 3.7505909f},         // 11.8 e^-0.53 x 0.9 x 2 x 0.3
      {"alpha", "absval", 0.05f, 1.0f, 1, 0, 0.9512294f},
      {"sp_yld", "absval", 0.1f, 1.0f, 1, 0, 600.0f},             // 0.1 x (10 - 4) x 1000
      {"hlife_n", "absval", 30.0f, 100.0f, 1, 0, 0.9772398f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.val) + " layer " + std::to_string(c.ly));
    SetUp();
    cal_parm_update(c.n, c.ly, engine_change(c.name, c.type, c.val, c.hi));
    EXPECT_NEAR(engine_derived_value(c.name), c.want, 2e-6f * std::max(1.0f, c.want));
  }
}

TEST_F(CalEngine, TileDepthPicksTheFirstLayerBelowIt) {
  const struct {
    float depth;
    int want;
  } cases[] = {{1000.0f, 3}, {2000.0f, 1}, {0.0f, 0}, {299.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    hru_module::hru(1).drain_layer = 1;
    cal_parm_update(1, 0, engine_change("tile_dep", "absval", c.depth));
    EXPECT_EQ(hru_module::hru(1).drain_layer, c.want);
    // The daily release of the 24 h lag follows the drain layer: 1 - e^-1, none without it.
    EXPECT_NEAR(hru_module::hru(1).tile_lag_coef, c.want > 0 ? 0.6321206f : 0.0f, 1e-6f);
  }
}

// Soil water capacities follow a layer's available water: layers of 1.325 t/m3 (porosity 0.5)
// and 10 % clay (wilting point 0.053) hold (up - wp) x thickness at field capacity and
// (porosity - wp) x thickness at saturation; a layer with no available water keeps 0.005.
TEST_F(CalEngine, AvailableWaterRefreshesTheProfileTotals) {
  auto& s = soil_module::soil(1);
  for (int k = 1; k <= 3; ++k) {
    s.phys(k).bd = 1.325f;
    s.phys(k).clay = 10.0f;
  }
  cal_parm_update(1, 1, engine_change("awc", "absval", 0.2f, 1.0f));
  EXPECT_NEAR(s.phys(1).fc, 60.0f, 1e-3f);    // 0.2 x 300 mm
  EXPECT_NEAR(s.phys(1).ul, 134.1f, 1e-3f);   // 0.447 x 300 mm
  EXPECT_NEAR(s.phys(2).fc, 2.5f, 1e-3f);     // 0.005 x 500 mm
  EXPECT_NEAR(s.sumfc, 66.0f, 1e-3f);         // 60 + 2.5 + 3.5
  EXPECT_NEAR(s.sumul, 670.5f, 1e-2f);        // 0.447 x 1500 mm
  EXPECT_TRUE(std::isfinite(hru_module::cn_retention(1)));
  EXPECT_GT(hru_module::cn_retention(1), 0.0f);
}

// The detached-sediment fractions come from the top layer's texture, whichever layer changes:
// clay 30 %, sand 40 %, silt 30 %.
TEST_F(CalEngine, TextureChangesRefreshTheSedimentFractions) {
  auto& s = soil_module::soil(1);
  s.phys(1).sand = 40.0f;
  s.phys(1).silt = 30.0f;
  cal_parm_update(1, 1, engine_change("clay", "absval", 30.0f, 100.0f));
  EXPECT_NEAR(s.det_san, 0.1645713f, 1e-6f);  // 0.7^2.49 x 0.4
  EXPECT_NEAR(s.det_sil, 0.039f, 1e-6f);
  EXPECT_NEAR(s.det_cla, 0.06f, 1e-6f);
  EXPECT_NEAR(s.det_sag, 0.514f, 1e-6f);      // 0.28 x (0.3 - 0.25) + 0.5
  EXPECT_NEAR(s.det_lag, 0.2224287f, 1e-6f);
  s.det_san = 0.0f;
  const float sumfc = s.sumfc;
  cal_parm_update(1, 3, engine_change("silt", "absval", 80.0f, 100.0f));
  EXPECT_NEAR(s.det_san, 0.1645713f, 1e-6f);  // from layer 1 again
  EXPECT_FLOAT_EQ(s.sumfc, sumfc);            // the totals are not refreshed
}

// The lateral lag factor stands for a travel time; a second change builds on the first.
TEST_F(CalEngine, LateralTravelTimeChangesBuildOnEachOther) {
  cal_parm_update(1, 0, engine_change("lat_ttime", "absval", 2.0f, 100.0f));
  cal_parm_update(1, 0, engine_change("lat_ttime", "pctchg", 100.0f, 100.0f));
  EXPECT_NEAR(hru_module::hru(1).lat_ttime, 0.2211992f, 1e-6f);  // 1 - e^(-1/4)
  cal_parm_update(1, 0, engine_change("lat_ttime", "absval", 0.0f, 100.0f));
  EXPECT_NEAR(hru_module::hru(1).lat_ttime, 0.2211992f, 1e-6f);  // no travel time: kept
}

TEST_F(CalEngine, SurfaceLagOfEveryHruFollowsTheBasinValue) {
  cal_parm_update(0, 0, engine_change("surlag", "absval", 4.0f));
  EXPECT_FLOAT_EQ(basin_module::basin_parameters.surlag, 4.0f);
  EXPECT_NEAR(hru_module::surlag_coef(1), 0.8646647f, 1e-6f);  // 1 - e^(-4/2)
  EXPECT_NEAR(hru_module::surlag_coef(2), 0.8646647f, 1e-6f);
  EXPECT_FLOAT_EQ(hru_module::surlag_coef(3), 1.0f);  // no time of concentration: all the same day
}

TEST_F(CalEngine, TileDrainedHrusAndMissingObjectsKeepTheirValues) {
  cal_parm_update(2, 0, engine_change("perco", "absval", 0.9f));
  cal_parm_update(2, 0, engine_change("cn3_swf", "absval", 0.9f));
  EXPECT_FLOAT_EQ(hru_module::hru(2).perco, 0.5f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).cn3_swf, 0.0f);
  cal_parm_update(9, 0, engine_change("esco", "absval", 0.9f));
  cal_parm_update(0, 0, engine_change("esco", "absval", 0.9f));
  EXPECT_FLOAT_EQ(hru_module::hru(0).esco, 0.0f);
  cal_parm_update(1, 4, engine_change("awc", "absval", 0.2f));  // a fourth layer does not exist
  cal_parm_update(1, 0, engine_change("awc", "absval", 0.2f));
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(soil_module::soil(1).phys(k).awc, 0.0f);
  cal_parm_update(1, 4, engine_change("drawdown_days", "absval", 9.0f));  // table has 3 actions
  EXPECT_FLOAT_EQ(decision_table_module::res_rel_dtbls(1).acts(3).const1, 0.0f);
  cal_parm_update(1, 3, engine_change("withdraw_rate", "absval", 9.0f));
  EXPECT_FLOAT_EQ(decision_table_module::res_rel_dtbls(1).acts(3).const2, 9.0f);
  cal_parm_update(2, 0, engine_change("alpha", "absval", 0.5f));  // one aquifer only
  EXPECT_FLOAT_EQ(aquifer_module::aqu_prm(1).alpha, 0.0f);
}

TEST_F(CalEngine, ChannelValuesChangeOnTheNamedChannelOnly) {
  cal_parm_update(2, 0, engine_change("chw", "absval", 12.0f));
  cal_parm_update(2, 0, engine_change("cherod", "absval", 0.3f));
  cal_parm_update(3, 0, engine_change("chw", "absval", 99.0f));  // no third channel
  EXPECT_FLOAT_EQ(vk_channel_module::vk_ch(2).chw, 12.0f);
  EXPECT_FLOAT_EQ(vk_channel_module::vk_ch(2).cherod, 0.3f);
  EXPECT_FLOAT_EQ(vk_channel_module::vk_ch(1).chw, vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC{}.chw);
}

TEST_F(CalEngine, UptakeCompensationReachesEveryPlantOfTheHru) {
  cal_parm_update(1, 0, engine_change("epco", "absval", 0.7f, 1.0f));
  EXPECT_FLOAT_EQ(hru_module::hru(1).epco, 0.7f);
  EXPECT_FLOAT_EQ(plant_module::pcom(1).status(1).epco, 0.7f);
  EXPECT_FLOAT_EQ(plant_module::pcom(1).status(2).epco, 0.7f);
}

}  // namespace
