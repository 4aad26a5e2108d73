// Oxygen and oxygen demand of a standing water body (reservoir or HRU wetland): the demand
// (CBOD) decays at first order, 0.23/day at 20 deg C with theta 1.047; the dissolved oxygen is
// at most the saturation for the water's temperature, 5 + 0.75 x the station's mean air
// temperature, and water below saturation takes oxygen in across its surface, at the rate
// K_L / depth with a transfer velocity K_L of 0.6 m/day at 20 deg C corrected by 1.024^(T - 20);
// and the day's release takes its share of both, so that it leaves at the water's
// concentrations. Saturations are those of the standard oxygen-solubility tables (Standard
// Methods: 9.092 mg/L at 20 deg C, 12.770 mg/L at 5 deg C). The reservoir day carries them
// whichever release rule it has, decision table or release-condition table, and settles its
// sediment the same way under both.
#include <gtest/gtest.h>

#include <cmath>

#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/reservoir_db.h"
#include "management/decision_table_module.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_support.h"
#include "water_bodies/water_body_settling.h"

namespace {

namespace rm = reservoir_module;
namespace db = db_module;
using hydrograph_module::HYDROGRAPH;

class StandingWaterOxygen : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    db::res_nut.allocate(0, 1);
    objects_module::spatial_object.allocate(1, 1);
    objects_module::spatial_object(1).wst = 1;
    climate_module::wst.allocate(0, 1);
    time_module::sim_time.mon = 6;
    day_.wbody = &stor_;
    day_.wbody_wb = &wb_;
  }
  void TearDown() override { reset_all_modules(); }

  HYDROGRAPH stor_;
  rm::WATER_BODY_BALANCE wb_;
  rm::WATER_BODY_DAY day_;
};

// Hand values. The day's water is the storage V left after the release plus the release Q.
// At 20 deg C of water (air 20 deg C) the demand keeps exp(-0.23) = 0.794534 of itself; at 5 deg
// C (air 0 deg C) the rate is 0.23 x 1.047^-15 = 0.115488 and it keeps 0.890930.
TEST_F(StandingWaterOxygen, DemandDecaysOxygenStaysAtOrBelowSaturationAndTheReleaseTakesItsShare) {
  struct Case {
    const char* what;
    float tave;            // station's mean air temperature, deg C
    float v, q;            // m^3
    float dox, cbod;       // held before, kg
    float stor_dox, out_dox, stor_cbod, out_cbod;  // expected, kg
    float area = 1.f;      // ha of surface
  };
  const Case cases[] = {
      // 1000 m^3 at 15 mg/L of oxygen: held to 9.092 mg/L; a tenth of it leaves.
      {"above saturation", 20.f, 900.f, 100.f, 15.f, 10.f, 8.1828f, 0.9092f, 7.15081f, 0.794534f},
      // Without a surface nothing crosses it: the water keeps its 5 mg/L.
      {"below saturation without a surface keeps its oxygen", 20.f, 900.f, 100.f, 5.f, 10.f, 4.5f, 0.5f, 7.15081f,
       0.794534f, 0.f},
      {"cold water holds more, decays slower", 0.f, 900.f, 100.f, 15.f, 10.f, 11.493f, 1.2770f, 8.01837f,
       0.890930f},
      {"no release keeps all", 20.f, 1000.f, 0.f, 15.f, 10.f, 9.092f, 0.f, 7.94534f, 0.f},
      // A water body left next to empty by its release: the release takes everything, at
      // saturation for its own 100 m^3.
      {"emptied by the release", 20.f, 0.f, 100.f, 15.f, 10.f, 0.f, 0.9092f, 0.f, 7.94534f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    climate_module::wst(1).weather.tave = c.tave;
    stor_ = {};
    stor_.flo = c.v;
    stor_.dox = c.dox;
    stor_.cbod = c.cbod;
    wb_.area = c.area;
    day_.res_outflow = {};
    day_.res_outflow.flo = c.q;
    res_nutrient_settle(day_, 1, 1);
    EXPECT_NEAR(stor_.dox, c.stor_dox, 2e-3f);
    EXPECT_NEAR(day_.res_outflow.dox, c.out_dox, 2e-4f);
    EXPECT_NEAR(stor_.cbod, c.stor_cbod, 1e-4f);
    EXPECT_NEAR(day_.res_outflow.cbod, c.out_cbod, 1e-5f);
    if (c.v > 0.f && c.q > 0.f) {
      EXPECT_NEAR(day_.res_outflow.dox / c.q, stor_.dox / c.v, 1e-6f) << "release at the water's oxygen";
      EXPECT_NEAR(day_.res_outflow.cbod / c.q, stor_.cbod / c.v, 1e-6f) << "release at the water's demand";
    }
  }
}

// Water below saturation breathes: over the day its oxygen c moves toward saturation s as
// s - (s - c) exp(-K_L / d), d the depth of the water left (V over the surface), K_L = 0.6 m/day x
// 1.024^(T - 20). 1000 m^3 of the day at 5 mg/L (V 900 m^3, Q 100 m^3):
// - 3 m deep (0.03 ha) at 20 deg C: K_L / d = 0.2/day, exp(-0.2) = 0.818731, and 9.092 - 4.092 x
//   0.818731 = 5.741754 mg/L, 5.167579 kg kept and 0.574175 kg released;
// - 3 m deep at 5 deg C (air 0 deg C): K_L = 0.6 / 1.024^15 = 0.6 / 1.427300 = 0.420374 m/day,
//   exp(-0.140125) = 0.869247, and 12.770 - 7.770 x 0.869247 = 6.015951 mg/L: 5.414356 and
//   0.601595 kg;
// - 0.09 m deep (1 ha) at 20 deg C: 6.666667/day, exp(-6.666667) = 0.00127263, and 9.092 -
//   4.092 x 0.00127263 = 9.086792 mg/L, next to saturation and not above it: 8.178113 and
//   0.908679 kg;
// - no release, 1000 m^3 kept 3 m deep (1/30 ha): 5.741754 kg kept.
// Water at saturation stays there however shallow (15 mg/L held to 9.092 mg/L).
TEST_F(StandingWaterOxygen, WaterBelowSaturationTakesOxygenInAcrossItsSurface) {
  struct Case {
    const char* what;
    float tave, v, q, dox, area;
    float stor_dox, out_dox;
  };
  const Case cases[] = {
      {"3 m deep", 20.f, 900.f, 100.f, 5.f, 0.03f, 5.167579f, 0.574175f},
      {"3 m deep, cold", 0.f, 900.f, 100.f, 5.f, 0.03f, 5.414356f, 0.601595f},
      {"shallow", 20.f, 900.f, 100.f, 5.f, 1.f, 8.178113f, 0.908679f},
      {"no release", 20.f, 1000.f, 0.f, 5.f, 1.f / 30.f, 5.741754f, 0.f},
      {"at saturation, shallow", 20.f, 900.f, 100.f, 15.f, 1.f, 8.1828f, 0.9092f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    climate_module::wst(1).weather.tave = c.tave;
    stor_ = {};
    stor_.flo = c.v;
    stor_.dox = c.dox;
    wb_.area = c.area;
    day_.res_outflow = {};
    day_.res_outflow.flo = c.q;
    res_nutrient_settle(day_, 1, 1);
    EXPECT_NEAR(stor_.dox, c.stor_dox, 2e-3f);
    EXPECT_NEAR(day_.res_outflow.dox, c.out_dox, 2e-4f);
    const float sat = c.tave > 10.f ? 9.092f : 12.770f;
    EXPECT_LE((stor_.dox + day_.res_outflow.dox) * 1000.f / (c.v + c.q), sat * 1.0001f) << "above saturation";
    if (c.q > 0.f) {
      EXPECT_NEAR(day_.res_outflow.dox / c.q, stor_.dox / c.v, 1e-6f) << "release at the water's oxygen";
    }
  }
}

// Rain joins standing water at saturation for the water's temperature, as on a reach: 1000 m^3
// under an air temperature of 20 deg C (water at 20 deg C) brings 9.092 kg of oxygen, under 0 deg C
// (water at 5 deg C) 12.770 kg; no rain brings none.
TEST(StandingWaterRain, RainJoinsAtSaturation) {
  EXPECT_NEAR(standing_water_rain_oxygen(20.f, 1000.f), 9.092f, 2e-3f);
  EXPECT_NEAR(standing_water_rain_oxygen(0.f, 1000.f), 12.770f, 2e-3f);
  EXPECT_NEAR(standing_water_rain_oxygen(20.f, 50.f), 0.4546f, 1e-4f);
  EXPECT_EQ(standing_water_rain_oxygen(20.f, 0.f), 0.f);
}

// The starting water of an "om_water.ini" record that gives no oxygen starts at saturation for
// the record's temperature (11.288 mg/L at 10 deg C, 9.092 at 20 in the standard tables); a
// record that gives oxygen keeps it, low or supersaturated alike.
TEST(StandingWaterStart, StartingWaterWithoutOxygenStartsAtSaturation) {
  struct Case {
    float dox, temp, expected;
  };
  for (const Case& c : {Case{0.f, 10.f, 11.288f}, Case{0.f, 20.f, 9.092f}, Case{6.f, 20.f, 6.f}, Case{14.f, 20.f, 14.f}}) {
    HYDROGRAPH start;
    start.flo = 0.5f;
    start.dox = c.dox;
    start.temp = c.temp;
    start.no3 = 2.f;
    water_body_starting_oxygen(start);
    EXPECT_NEAR(start.dox, c.expected, 2e-3f) << c.dox << " mg/L at " << c.temp;
    EXPECT_EQ(start.no3, 2.f);
    EXPECT_EQ(start.flo, 0.5f);
  }
}

// A release-condition table fixed at 500 m^3 a day, or a decision table of one "rate" action
// giving the same.
constexpr const char* kConditionTable =
    "res_conds.dat: written by the tests\n1\n"
    "ctbl_steady 1 1\n"
    "0 0\n"
    "1\n"
    "0 500.0\n";

void steady_decision_table() {
  auto& t = decision_table_module::res_rel_dtbls;
  t.allocate(0, 1);
  t(1).name = "steady";
  t(1).num_acts = 1;
  t(1).acts.allocate(1, 1);
  t(1).acts(1).option = "rate";
  t(1).acts(1).const1 = 500.f / 86400.f;
  t(1).act_index.allocate(1, 1, 0);
  rm::res_links(1).release = 1;
  rm::res_ob(1).rel_tbl = "d";
}

class StandingWaterOxygenReservoir : public reservoir_test::ReservoirProject {};

// A reservoir holding 4500 m^3 with 60 kg of oxygen and 45 kg of demand takes in 500 m^3 with
// 5 kg of each and releases 500 m^3 at 20 deg C of water: 65 kg in 5000 m^3 (13 mg/L) is held to
// 9.092 mg/L, 45.46 kg, of which the release takes a tenth, 4.546 kg; the demand, 50 kg, keeps
// 39.7267 kg, the release 3.97267 kg. Both release rules give the same.
TEST_F(StandingWaterOxygenReservoir, ReleaseCarriesTheStorageConcentrationsWhicheverRule) {
  for (const bool condition_table : {false, true}) {
    SCOPED_TRACE(condition_table ? "release-condition table" : "decision table");
    if (condition_table) {
      folder_->put("res_conds.dat", kConditionTable);
      build({}, 1, "0 0 0 0 1 0", "ctbl_steady");
      ASSERT_EQ(rm::res_ob(1).rel_tbl, "c");
    } else {
      build({});
      steady_decision_table();
    }
    rm::res_stor(1).flo = 4500.f;
    rm::res_stor(1).dox = 60.f;
    rm::res_stor(1).cbod = 45.f;
    rm::res_wb_d(1).area = 1.f;
    HYDROGRAPH in;
    in.flo = 500.f;
    in.dox = 5.f;
    in.cbod = 5.f;
    day(1, in, 0.f, 0.f, 20.f);
    const HYDROGRAPH& out = object(1).hd(1);
    ASSERT_NEAR(out.flo, 500.f, 1e-2f);
    EXPECT_NEAR(out.dox, 4.546f, 2e-3f);
    EXPECT_NEAR(rm::res_stor(1).dox, 40.914f, 2e-2f);
    EXPECT_NEAR(out.cbod, 3.97267f, 1e-3f);
    EXPECT_NEAR(rm::res_stor(1).cbod, 35.754f, 1e-2f);
    EXPECT_NEAR(out.dox / out.flo, rm::res_stor(1).dox / rm::res_stor(1).flo, 1e-6f);
    EXPECT_NEAR(out.cbod / out.flo, rm::res_stor(1).cbod / rm::res_stor(1).flo, 1e-6f);
    TearDown();
    SetUp();
  }
}

// Both release rules settle sediment the same way: with a settling velocity of 1 m/day over
// 1 ha and 500 m^3 released (an overflow rate of 0.05 m/day) the day's inflow sediment, 0.05 t,
// is all trapped; the 0.045 t held in 5000 m^3 (9 mg/L) leaves with the release at 9 mg/L,
// 0.0045 t.
TEST_F(StandingWaterOxygenReservoir, BothRulesSettleTheInflowSediment) {
  for (const bool condition_table : {false, true}) {
    SCOPED_TRACE(condition_table ? "release-condition table" : "decision table");
    if (condition_table) {
      folder_->put("res_conds.dat", kConditionTable);
      build({}, 1, "0 0 0 0 1 1", "ctbl_steady");
      ASSERT_EQ(rm::res_ob(1).rel_tbl, "c");
    } else {
      build({}, 1, "0 0 0 0 1 1");
      steady_decision_table();
    }
    rm::res_stor(1).flo = 4500.f;
    rm::res_stor(1).sed = 0.045f;
    rm::res_wb_d(1).area = 1.f;
    HYDROGRAPH in;
    in.flo = 500.f;
    in.sed = 0.05f;
    day(1, in);
    EXPECT_NEAR(object(1).hd(1).sed, 0.0045f, 1e-6f);
    EXPECT_NEAR(rm::res_stor(1).sed, 0.0405f, 1e-6f);
    EXPECT_NEAR(water_day_.wbody_settled.sed, 0.05f, 1e-6f);
    TearDown();
    SetUp();
  }
}

}  // namespace
