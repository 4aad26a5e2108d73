// Settling of sediment and nutrients in a standing water body: trapping of the inflow's
// sediment, decay towards the equilibrium concentration, the outflow's share, nutrient settling
// by season and temperature, chlorophyll-a from total phosphorus, and the mass balance of every
// field (held before = held after + settled + outflow).
#include <gtest/gtest.h>

#include <cmath>

#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/reservoir_db.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/water_body_settling.h"

namespace {

namespace rm = reservoir_module;
namespace db = db_module;
using hydrograph_module::HYDROGRAPH;

class WaterBodySettling : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    db::res_seddb.allocate(0, 1);
    db::res_nut.allocate(0, 1);
    objects_module::spatial_object.allocate(1, 1);
    objects_module::spatial_object(1).wst = 1;
    climate_module::wst.allocate(0, 1);
    climate_module::wst(1).weather.tave = 20.f;
    time_module::sim_time.mon = 6;
    day_.wbody = &stor_;
    day_.wbody_wb = &wb_;
  }
  void TearDown() override { reset_all_modules(); }

  // Every field that settling touches: what was held is now held, settled or released.
  void expect_mass_kept(const HYDROGRAPH& before) const {
    const HYDROGRAPH& s = stor_;
    const HYDROGRAPH& st = day_.wbody_settled;
    const HYDROGRAPH& o = day_.res_outflow;
#define CHECK(f) EXPECT_NEAR(before.f, s.f + st.f + o.f, 1e-6f + 1e-5f * std::fabs(before.f)) << #f;
    CHECK(sed) CHECK(san) CHECK(sil) CHECK(cla) CHECK(sag) CHECK(lag) CHECK(grv)
    CHECK(orgn) CHECK(no3) CHECK(nh3) CHECK(no2) CHECK(sedp) CHECK(solp)
#undef CHECK
    for (float v : {s.sed, s.san, s.sil, s.cla, s.sag, s.lag, s.grv, s.orgn, s.no3, s.sedp, s.solp})
      EXPECT_GE(v, 0.f);
  }

  HYDROGRAPH stor_;
  rm::WATER_BODY_BALANCE wb_;
  rm::WATER_BODY_DAY day_;
};

// Hand values (1000 m^3 held, 1 ha, sediment in tons): the inflow's trapped share is the settling
// velocity over the overflow rate; the excess over the equilibrium decays; the outflow leaves at
// the concentration left.
TEST_F(WaterBodySettling, SedimentTrappedDecayedAndReleased) {
  struct Case {
    const char* what;
    float velocity, decay, nsed;
    float q_out;             // m^3
    float sed, sil, cla;     // held (inflow included), tons
    float in_sed;            // the day's inflow sediment, tons
    float san, grv;          // held sand and gravel
    float end_sed, out_sed;  // expected
    float end_sil, end_cla, end_san;
  };
  const Case cases[] = {
      // q = 100 m^3 / 1 ha = 0.01 m/day; 0.005 m/day traps half of the inflow's 0.004 t.
      {"half trapped", 0.005f, 1.f, 10.f, 100.f, 0.01f, 0.f, 0.f, 0.004f, 0.f, 0.f, 0.0072f, 0.0008f, 0.f, 0.f, 0.f},
      {"no settling velocity", 0.f, 1.f, 10.f, 100.f, 0.01f, 0.f, 0.f, 0.004f, 0.f, 0.f, 0.009f, 0.001f, 0.f, 0.f, 0.f},
      {"no outflow traps all", 0.005f, 1.f, 10.f, 0.f, 0.01f, 0.f, 0.f, 0.004f, 0.f, 0.f, 0.006f, 0.f, 0.f, 0.f, 0.f},
      // 50 mg/L over an equilibrium of 10 with half the excess left: 30 mg/L; silt 20 -> 15;
      // clay at 5 mg/L, below the equilibrium, stays; sand and gravel settle out.
      {"excess decays", 0.f, 0.5f, 10.f, 100.f, 0.05f, 0.02f, 0.005f, 0.f, 0.01f, 0.002f, 0.027f, 0.003f, 0.0135f,
       0.0045f, 0.f},
      // At the equilibrium nothing decays, but the sand settles all the same: the outflow never
      // takes it, and in the water it would pile up day after day.
      {"at equilibrium", 0.f, 0.5f, 50.f, 100.f, 0.05f, 0.02f, 0.f, 0.f, 0.01f, 0.f, 0.045f, 0.005f, 0.018f, 0.f,
       0.f},
      // Below the equilibrium, with the gravel too.
      {"below equilibrium", 0.f, 0.5f, 100.f, 100.f, 0.05f, 0.02f, 0.f, 0.f, 0.01f, 0.002f, 0.045f, 0.005f, 0.018f,
       0.f, 0.f},
      {"decay factor 0", 0.f, 0.f, 10.f, 0.f, 0.05f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.01f, 0.f, 0.f, 0.f, 0.f},
      // 50 mg/L decays to (50 - 10) x 0.1 + 10 = 14 mg/L, silt and clay from 12 only to 10.2 each:
      // 20.4 mg/L of classes beside 14 of sediment. Their share beyond it settles (each keeps
      // 14 / 20.4, 7 mg/L), and 100 m^3 leave with 0.0014 t of sediment and 0.0007 t of each
      // class: 0.0126 t of sediment and 0.0063 t of silt and of clay stay.
      {"classes beyond a decayed sediment", 0.f, 0.1f, 10.f, 100.f, 0.05f, 0.012f, 0.012f, 0.f, 0.f, 0.f, 0.0126f,
       0.0014f, 0.0063f, 0.0063f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::res_seddb(1).sed_velocity = c.velocity;
    db::res_seddb(1).sed_decay = c.decay;
    db::res_seddb(1).nsed = c.nsed;
    stor_ = {};
    stor_.flo = 1000.f;
    stor_.sed = c.sed;
    stor_.sil = c.sil;
    stor_.cla = c.cla;
    stor_.san = c.san;
    stor_.grv = c.grv;
    wb_.area = 1.f;
    day_.res_inflow = {};
    day_.res_inflow.sed = c.in_sed;
    day_.res_outflow = {};
    day_.res_outflow.flo = c.q_out;
    const HYDROGRAPH before = stor_;
    res_sediment_settling(day_, 1);
    EXPECT_NEAR(stor_.sed, c.end_sed, 1e-7f);
    EXPECT_NEAR(day_.res_outflow.sed, c.out_sed, 1e-7f);
    EXPECT_NEAR(stor_.sil, c.end_sil, 1e-7f);
    EXPECT_NEAR(stor_.cla, c.end_cla, 1e-7f);
    EXPECT_NEAR(stor_.san, c.end_san, 1e-7f);
    EXPECT_EQ(stor_.grv, 0.f);
    EXPECT_EQ(day_.res_outflow.san, 0.f);
    // The classes, held and released, stay within their sediment.
    const HYDROGRAPH& o = day_.res_outflow;
    EXPECT_LE(stor_.san + stor_.sil + stor_.cla + stor_.sag + stor_.lag + stor_.grv, stor_.sed * (1.f + 1e-6f));
    EXPECT_LE(o.san + o.sil + o.cla + o.sag + o.lag + o.grv, o.sed * (1.f + 1e-6f));
    expect_mass_kept(before);
  }
}

// A water body without surface yesterday has no overflow surface: the outflow runs straight
// through and traps none of the inflow's sediment; without outflow all of it settles. 1000 m^3
// hold 0.01 t (10 mg/L, the equilibrium: nothing decays), 0.004 t of it the day's inflow.
TEST_F(WaterBodySettling, WithoutSurfaceTheOutflowTrapsNothing) {
  struct Case {
    float q_out;             // m^3
    float end_sed, out_sed;  // tons
  };
  const Case cases[] = {{100.f, 0.009f, 0.001f}, {0.f, 0.006f, 0.f}};
  db::res_seddb(1).sed_velocity = 0.005f;
  db::res_seddb(1).sed_decay = 1.f;
  db::res_seddb(1).nsed = 10.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q_out);
    stor_ = {};
    stor_.flo = 1000.f;
    stor_.sed = 0.01f;
    wb_.area = 0.f;
    day_.res_inflow = {};
    day_.res_inflow.sed = 0.004f;
    day_.res_outflow = {};
    day_.res_outflow.flo = c.q_out;
    const HYDROGRAPH before = stor_;
    res_sediment_settling(day_, 1);
    EXPECT_NEAR(stor_.sed, c.end_sed, 1e-7f);
    EXPECT_NEAR(day_.res_outflow.sed, c.out_sed, 1e-7f);
    expect_mass_kept(before);
  }
}

// A nearly empty water body settles nothing. Without outflow it keeps its sediment and
// nutrients; an outflow that took all its water takes all of them, except the sand, aggregates
// and gravel that no outflow carries: they settle out, so that no classes stay in the water
// beside a sediment of 0.
TEST_F(WaterBodySettling, NearlyEmptyWaterBodyKeepsItsMassesOrReleasesThemWithItsWater) {
  db::res_seddb(1).nsed = 0.f;
  db::res_seddb(1).sed_decay = 0.f;
  db::res_nut(1).nsetlr1 = db::res_nut(1).psetlr1 = 1.f;
  for (const float q : {0.f, 10.f}) {
    SCOPED_TRACE(q);
    stor_ = {};
    stor_.flo = 5.0e-7f;
    stor_.sed = 0.2f;
    stor_.san = 0.1f;
    stor_.sil = 0.06f;
    stor_.cla = 0.04f;
    stor_.orgn = 1.5f;
    stor_.sedp = 0.2f;
    stor_.no3 = 3.f;
    stor_.solp = 0.5f;
    stor_.nh3 = 0.3f;
    stor_.no2 = 0.1f;
    day_.res_outflow = {};
    day_.res_outflow.flo = q;
    const HYDROGRAPH before = stor_;
    res_sediment_settling(day_, 1);
    res_nutrient_settle(day_, 1, 1);
    expect_mass_kept(before);
    const HYDROGRAPH& o = day_.res_outflow;
    const float share = q > 0.f ? 1.f : 0.f;
    EXPECT_EQ(o.sed, share * before.sed);
    EXPECT_EQ(o.sil, share * before.sil);
    EXPECT_EQ(o.cla, share * before.cla);
    EXPECT_EQ(o.orgn, share * before.orgn);
    EXPECT_EQ(o.sedp, share * before.sedp);
    EXPECT_EQ(o.no3, share * before.no3);
    EXPECT_EQ(o.solp, share * before.solp);
    EXPECT_EQ(o.nh3, share * before.nh3);
    EXPECT_EQ(o.no2, share * before.no2);
    EXPECT_EQ(o.san, 0.f);
    EXPECT_EQ(stor_.san, (1.f - share) * before.san);
    EXPECT_EQ(day_.wbody_settled.san, share * before.san);
    EXPECT_EQ(day_.wbody_settled.sed, 0.f);
    EXPECT_EQ(day_.wbody_settled.no3, 0.f);
  }
}

// Hand values: 1000 m^3 over 500 m^2 (2 m deep) holding 4 mg/L of nitrogen and 0.3 mg/L of
// phosphorus. The rates are settling velocities: the day settles velocity / depth of the mass above
// the minimum concentration. In season at 20 deg C, fN = 0.1 / 2 x (4 - 0.1) / 4 = 0.04875 and
// fP = 0.5 / 2 x (0.3 - 0.01) / 0.3 = 0.241667; out of season the second rates apply; at 30 deg C
// with theta 1.05 the velocity is 0.1 x 1.05^10 = 0.162889 and fN = 0.162889 / 2 x 0.975. The
// chlorophyll-a follows from the phosphorus left: 0.3 x (1 - fP) kg in 1000 m^3 is 227.5 ug/L,
// 0.000000551 x 1000 x 227.5^0.76 = 0.0340767 kg.
TEST_F(WaterBodySettling, NutrientsSettleBySeasonAndTemperature) {
  struct Case {
    const char* what;
    int mon;
    float tave;
    float q_out;
    float fn, fp;  // settled fractions
    float chla;    // kg left in the water
    float out_no3, out_chla;
  };
  const Case cases[] = {
      {"in season", 6, 20.f, 0.f, 0.04875f, 0.2416667f, 0.0340767f, 0.f, 0.f},
      {"first month of the season", 4, 20.f, 0.f, 0.04875f, 0.2416667f, 0.0340767f, 0.f, 0.f},
      {"out of season", 11, 20.f, 0.f, 0.f, 0.f, -1.f, 0.f, 0.f},
      {"warm water", 6, 30.f, 0.f, 0.0794086f, 0.f, -1.f, 0.f, 0.f},
      // Outflow as large as the storage: chlorophyll-a of 2000 m^3 at 113.75 ug/L,
      // 0.000000551 x 2000 x 113.75^0.76 = 0.0402443 kg, and half of every nutrient leaves.
      {"outflow shares", 6, 20.f, 1000.f, 0.04875f, 0.2416667f, 0.0201222f, 0.95125f, 0.0201222f},
  };
  auto& n = db::res_nut(1);
  n.mid_start_mon = 4;
  n.mid_end_mon = 9;
  n.nsetlr1 = 0.1f;
  n.nsetlr2 = 0.f;
  n.psetlr1 = 0.5f;
  n.psetlr2 = 0.f;
  n.chlar = 1.f;
  n.theta_n = 1.05f;
  n.theta_p = 1.f;
  n.conc_n_min = 0.1f;
  n.conc_p_min = 0.01f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time_module::sim_time.mon = c.mon;
    climate_module::wst(1).weather.tave = c.tave;
    n.psetlr1 = c.tave > 20.f ? 0.f : 0.5f;
    stor_ = {};
    stor_.flo = 1000.f;
    wb_.area = 0.05f;
    stor_.orgn = 1.f;
    stor_.no3 = 2.f;
    stor_.nh3 = 0.5f;
    stor_.no2 = 0.5f;
    stor_.sedp = 0.2f;
    stor_.solp = 0.1f;
    day_.res_outflow = {};
    day_.res_outflow.flo = c.q_out;
    const HYDROGRAPH before = stor_;
    res_nutrient_settle(day_, 1, 1);
    const float keep = c.q_out > 0.f ? 0.5f : 1.f;
    EXPECT_NEAR(stor_.no3, 2.f * (1.f - c.fn) * keep, 1e-5f);
    EXPECT_NEAR(stor_.orgn, 1.f * (1.f - c.fn) * keep, 1e-5f);
    EXPECT_NEAR(stor_.solp, 0.1f * (1.f - c.fp) * keep, 1e-6f);
    EXPECT_NEAR(day_.res_outflow.no3, c.out_no3, 1e-5f);
    if (c.chla >= 0.f) {
      EXPECT_NEAR(stor_.chla, c.chla, 1e-5f);
    }
    EXPECT_NEAR(day_.res_outflow.chla, c.out_chla, 1e-5f);
    expect_mass_kept(before);
  }
}

// Total phosphorus of 1e-4 ug/L or less makes no chlorophyll-a; nitrogen below the minimum does
// not settle.
TEST_F(WaterBodySettling, NoChlorophyllWithoutPhosphorusAndNoSettlingBelowTheMinimum) {
  auto& n = db::res_nut(1);
  n.mid_start_mon = 1;
  n.mid_end_mon = 12;
  n.nsetlr1 = 1.f;
  n.conc_n_min = 5.f;
  stor_ = {};
  stor_.flo = 1000.f;
  wb_.area = 0.1f;  // 1 m deep: a velocity of 1 m/day would settle all above the minimum
  stor_.no3 = 2.f;  // 2 mg/L
  stor_.chla = 3.f;
  stor_.solp = 1.0e-10f;
  day_.res_outflow = {};
  res_nutrient_settle(day_, 1, 1);
  EXPECT_EQ(stor_.chla, 0.f);
  EXPECT_FLOAT_EQ(stor_.no3, 2.f);
}

// The velocity over the depth is the share of the mass above the minimum that settles, at most
// all of it: a pond 0.1 m deep (1000 m^3 over 1 ha) at 0.5 m/day keeps exactly the minimum, 0.2
// mg/L of nitrogen (0.2 kg) and 0.02 mg/L of phosphorus (0.02 kg), the fields in proportion to
// what they held; 5 m deep (1000 m^3 over 0.02 ha) the share is 0.1: 30 mg/L of nitrogen keeps
// 30 - 0.1 x 29.8 = 27.02 mg/L; a water body without surface settles nothing.
TEST_F(WaterBodySettling, SettledShareIsTheVelocityOverTheDepthOfWaterAboveTheMinimum) {
  auto& n = db::res_nut(1);
  n.mid_start_mon = 1;
  n.mid_end_mon = 12;
  n.nsetlr1 = n.psetlr1 = 0.5f;
  n.theta_n = n.theta_p = 1.f;
  n.conc_n_min = 0.2f;
  n.conc_p_min = 0.02f;
  struct Case {
    float area;        // ha
    float n_kept;      // kg of nitrogen left of 30
    float p_kept;      // kg of phosphorus left of 3
  } cases[] = {{1.f, 0.2f, 0.02f}, {0.02f, 27.02f, 3.f - 0.1f * 2.98f}, {0.f, 30.f, 3.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    stor_ = {};
    stor_.flo = 1000.f;
    wb_.area = c.area;
    stor_.no3 = 24.f;  // a fresh urea dose: 30 mg/L of nitrogen, 3 mg/L of phosphorus
    stor_.nh3 = 6.f;
    stor_.solp = 3.f;
    day_.res_outflow = {};
    const HYDROGRAPH before = stor_;
    res_nutrient_settle(day_, 1, 1);
    EXPECT_NEAR(stor_.no3 + stor_.nh3, c.n_kept, 1e-4f);
    EXPECT_NEAR(stor_.no3 / stor_.nh3, 4.f, 1e-4f);
    EXPECT_NEAR(stor_.solp, c.p_kept, 1e-5f);
    expect_mass_kept(before);
  }
}

}  // namespace
