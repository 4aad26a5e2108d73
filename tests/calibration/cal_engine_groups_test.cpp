// The calibration engine's water-body, pesticide and hru_lte values: a change reaches the record
// the object uses, in the units of the input files, and every value derived from it follows.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/cal_parm_update.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/hru_lte_module.h"
#include "input/channel_db.h"
#include "input/chem_db.h"
#include "input/reservoir_db.h"
#include "water_bodies/reservoir_module.h"

namespace {

calibration_module::PARAMETER_CHANGE groups_change(const char* name, const char* type, float val,
                                                   float hi = 1000000.0f) {
  calibration_module::PARAMETER_CHANGE c;
  c.name = name;
  c.chg_typ = type;
  c.val = val;
  c.absmin = 0.0f;
  c.absmax = hi;
  return c;
}

class CalEngineGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    time_module::sim_time.step = 1;
  }
  void TearDown() override { reset_all_modules(); }

  // Two reservoirs; reservoir 2 uses "reservoir.res" record 1, whose links name hydrology
  // record 3, sediment record 2 and nutrient record 1, so a change reached by number would land
  // elsewhere. Spillways 10 ha at 100 ha-m and 12 ha at 200 ha-m, as the set-up keeps them.
  static void two_reservoirs() {
    namespace rm = reservoir_module;
    namespace db = db_module;
    rm::res_ob.allocate(0, 2);
    rm::res_ob(2).props = 1;
    rm::res_ob(2).psa = 10.0f;
    rm::res_ob(2).pvol = 1.0e6f;
    rm::res_ob(2).esa = 12.0f;
    rm::res_ob(2).evol = 2.0e6f;
    rm::res_links.allocate(0, 1);
    rm::res_links(1).hyd = 3;
    rm::res_links(1).sed = 2;
    rm::res_links(1).nut = 1;
    rm::res_stor.allocate(0, 2);
    rm::res_stor(2).flo = 1000.0f;
    rm::res_stor(2).no3 = 8.0f;
    db::res_hyddb.allocate(0, 3);
    db::res_seddb.allocate(0, 2);
    db::res_nut.allocate(0, 2);
  }
};

TEST_F(CalEngineGroups, ReservoirChangesReachTheRecordsTheReservoirLinksTo) {
  namespace rm = reservoir_module;
  namespace db = db_module;
  two_reservoirs();
  cal_parm_update(2, 0, groups_change("k_res", "absval", 0.5f));
  EXPECT_FLOAT_EQ(db::res_hyddb(3).k_res, 0.5f);
  EXPECT_FLOAT_EQ(db::res_hyddb(2).k_res, 0.01f);
  cal_parm_update(2, 0, groups_change("nsed", "absval", 40.0f));
  EXPECT_FLOAT_EQ(db::res_seddb(2).nsed, 40.0f);
  EXPECT_FLOAT_EQ(db::res_seddb(1).nsed, 0.0f);
  // Settling rates are given in m/year and kept in m/day.
  cal_parm_update(2, 0, groups_change("nsetlr1", "absval", 36.5f));
  EXPECT_FLOAT_EQ(db::res_nut(1).nsetlr1, 0.1f);
  EXPECT_FLOAT_EQ(db::res_nut(2).nsetlr1, 0.0f);
  cal_parm_update(2, 0, groups_change("psetlr2", "pctchg", 100.0f));
  EXPECT_FLOAT_EQ(db::res_nut(1).psetlr2, 0.0f);
  cal_parm_update(2, 0, groups_change("chlar", "absval", 0.5f));
  EXPECT_FLOAT_EQ(db::res_nut(1).chlar, 0.5f);
  // The stored water (m^3) and masses (kg).
  cal_parm_update(2, 0, groups_change("vol", "pctchg", -50.0f));
  cal_parm_update(2, 0, groups_change("no3", "abschg", 2.0f));
  EXPECT_FLOAT_EQ(rm::res_stor(2).flo, 500.0f);
  EXPECT_FLOAT_EQ(rm::res_stor(2).no3, 10.0f);
  // A reservoir that does not exist, and one whose links name no record, change nothing.
  cal_parm_update(3, 0, groups_change("vol", "absval", 1.0f));
  cal_parm_update(1, 0, groups_change("k_res", "absval", 9.0f));
  EXPECT_FLOAT_EQ(rm::res_stor(1).flo, 0.0f);
  for (int k = 0; k <= 3; ++k) EXPECT_NE(db::res_hyddb(k).k_res, 9.0f);
}

TEST_F(CalEngineGroups, SpillwayChangesInHectareMetresRefreshTheAreaRelationAndWeirHeight) {
  namespace rm = reservoir_module;
  two_reservoirs();
  cal_parm_update(2, 0, groups_change("pvol", "pctchg", 20.0f));
  const auto& r = rm::res_ob(2);
  EXPECT_FLOAT_EQ(r.pvol, 1.2e6f);
  // 1.2e6 m^3 over 10 ha: 12 m.
  EXPECT_FLOAT_EQ(r.weir_hgt, 12.0f);
  // Exponent log(12/10) / log(2e6/1.2e6) = 0.35692; the relation passes both spillway points.
  EXPECT_NEAR(r.br2, 0.35692f, 1e-4f);
  EXPECT_NEAR(r.br1 * std::pow(1.2e6f, r.br2), 10.0f, 1e-3f);
  EXPECT_NEAR(r.br1 * std::pow(2.0e6f, r.br2), 12.0f, 1e-3f);
  cal_parm_update(2, 0, groups_change("esa", "absval", 10.0f));
  EXPECT_FLOAT_EQ(rm::res_ob(2).br2, 0.9f);  // no emergency point above the principal one
}

TEST_F(CalEngineGroups, ChannelRatesChangeAsDailyRatesAndAreKeptPerStep) {
  // Two steps a day: the record keeps half the daily rate of the per-step rates.
  time_module::sim_time.step = 2;
  auto& nut = db_module::ch_nut;
  nut.allocate(0, 1);
  nut(1).rs1 = 0.5f;
  nut(1).rk1 = 0.855f;
  nut(1).rs6 = 2.5f;
  cal_parm_update(1, 0, groups_change("rs1", "absval", 3.0f));
  cal_parm_update(1, 0, groups_change("rk1", "pctchg", 10.0f));
  cal_parm_update(1, 0, groups_change("rs6", "absval", 3.0f));
  EXPECT_FLOAT_EQ(nut(1).rs1, 1.5f);
  EXPECT_FLOAT_EQ(nut(1).rk1, 0.9405f);
  EXPECT_FLOAT_EQ(nut(1).rs6, 3.0f);  // not a per-step rate
  // Water-quality names of "cha" channels are known and touch nothing else.
  cal_parm_update(1, 0, groups_change("algae", "absval", 7.0f));
  EXPECT_FLOAT_EQ(nut(1).rs1, 1.5f);
}

TEST_F(CalEngineGroups, PesticideHalfLivesRefreshTheirDecayFactors) {
  auto& db = db_module::pestdb;
  db.allocate(0, 1);
  db_module::pestcp.allocate(0, 1);
  db(1).soil_hlife = 10.0f;
  db(1).aq_hlife = 5.0f;
  cal_parm_update(1, 0, groups_change("pst_soil_hlife", "absval", 20.0f));
  EXPECT_FLOAT_EQ(db(1).soil_hlife, 20.0f);
  EXPECT_NEAR(db_module::pestcp(1).soil, 0.965943f, 1e-6f);
  cal_parm_update(1, 0, groups_change("pst_aq_hlife", "absval", 0.0f));
  EXPECT_FLOAT_EQ(db_module::pestcp(1).aq, 0.0f);  // no decay without a half-life
  cal_parm_update(1, 0, groups_change("pst_koc", "pctchg", 50.0f));
  cal_parm_update(2, 0, groups_change("pst_koc", "absval", 9.0f));
  EXPECT_FLOAT_EQ(db(1).koc, 0.0f);
}

class CalEngineLte : public CalEngineGroups {
 protected:
  // Elements 1 and 2 use record 2 of "hru-lte.hru": 1000 mm of soil with 150 mm available
  // and 400 mm at saturation, drained at 10 mm/h, as the set-up leaves them.
  void SetUp() override {
    CalEngineGroups::SetUp();
    using namespace hru_lte_module;
    hlt_db.allocate(0, 2);
    auto& d = hlt_db(2);
    d.cn2 = 70.0f;
    d.cn3_swf = 0.5f;
    d.tc = 600.0f;
    d.abf = std::exp(-0.05f);
    d.soildep = 1000.0f;
    d.slope = 0.05f;
    d.slopelen = 50.0f;
    d.uslek = 0.3f;
    d.uslec = 0.2f;
    d.uslep = 1.0f;
    d.uslels = 1.0f;
    hlt.allocate(1, 2);
    for (int i = 1; i <= 2; ++i) {
      auto& e = hlt(i);
      e.props = 2;
      e.soildep = 1000.0f;
      e.awc = 150.0f;
      e.ul = 400.0f;
      e.scon = 10.0f;
      e.hk = 25.0f;
      e.tc = 600.0f;
    }
  }
};

TEST_F(CalEngineLte, ValuesChangeInTheFileUnitsAndTheElementFollows) {
  using namespace hru_lte_module;
  // Time of concentration in minutes, kept in seconds.
  cal_parm_update(1, 0, groups_change("tc_lte", "pctchg", 50.0f));
  EXPECT_FLOAT_EQ(hlt_db(2).tc, 900.0f);
  EXPECT_FLOAT_EQ(hlt(1).tc, 900.0f);
  // The recession rate per day, kept as the daily factor.
  cal_parm_update(1, 0, groups_change("abf_lte", "absval", 0.1f));
  EXPECT_NEAR(hlt_db(2).abf, 0.904837f, 1e-6f);
  // Available water per mm of soil: 0.2 x 1000 mm, and the travel time (400 - 200) / 10.
  cal_parm_update(1, 0, groups_change("awc_lte", "absval", 0.2f, 1.0f));
  EXPECT_FLOAT_EQ(hlt(1).awc, 200.0f);
  EXPECT_FLOAT_EQ(hlt(1).hk, 20.0f);
  EXPECT_FLOAT_EQ(hlt(2).awc, 150.0f);
  // A shallower soil holds proportionally less.
  cal_parm_update(2, 0, groups_change("soildep_lte", "absval", 500.0f));
  EXPECT_FLOAT_EQ(hlt(2).soildep, 500.0f);
  EXPECT_FLOAT_EQ(hlt(2).awc, 75.0f);
  EXPECT_FLOAT_EQ(hlt(2).ul, 200.0f);
  EXPECT_FLOAT_EQ(hlt(2).hk, 12.5f);
  cal_parm_update(1, 0, groups_change("sw_lte", "absval", 0.5f));
  EXPECT_FLOAT_EQ(hlt(1).sw, 100.0f);
}

TEST_F(CalEngineLte, CurveNumberAndSlopeRefreshRetentionAndErosion) {
  using namespace hru_lte_module;
  const float a_before = hlt(1).scurve_a;
  cal_parm_update(1, 0, groups_change("cn2_lte", "absval", 80.0f));
  EXPECT_FLOAT_EQ(hlt(1).cn2, 80.0f);
  EXPECT_NEAR(hlt(1).smx, 148.980f, 1e-2f);
  EXPECT_NE(hlt(1).scurve_a, a_before);
  cal_parm_update(1, 0, groups_change("cn2_lte", "absval", 99.0f));
  EXPECT_FLOAT_EQ(hlt(1).cn2, 98.0f);  // the element's number stays within 35 to 98
  // Slope 0.1 over 50 m: slope-length factor 1.87650; multiplier 0.3 x 11.8 x 1 x 1.87650 x 0.2.
  cal_parm_update(1, 0, groups_change("slope_lte", "absval", 0.1f));
  EXPECT_NEAR(hlt_db(2).uslels, 1.87650f, 1e-4f);
  EXPECT_NEAR(hlt(1).usle_mult, 1.32856f, 1e-4f);
  cal_parm_update(1, 0, groups_change("uslec_lte", "absval", 0.4f));
  EXPECT_NEAR(hlt(1).usle_mult, 2.65713f, 2e-4f);
  // An element that does not exist changes nothing.
  cal_parm_update(3, 0, groups_change("uslec_lte", "absval", 0.9f));
  EXPECT_FLOAT_EQ(hlt_db(2).uslec, 0.4f);
}

}  // namespace
