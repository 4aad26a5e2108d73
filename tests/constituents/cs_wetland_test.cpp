// The other constituents of an HRU wetland's water: inflow, outflow, seepage into the top soil
// layer, settling and reaction at the concentration held before the inflow, selenate reacted
// into selenite, and the wetland's daily table closing.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_support.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "constituents/soil_transport.h"
#include "constituents/wetland_cs.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "input/reservoir_db.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_module.h"

namespace {

struct WetCsCase {
  const char* what;
  float vol_m3, out_m3;
  float rate1;  // selenate's rate, 1/day
  float out[3], seep[3], setl[3], rctn[3], prod[3], mass[3];
  float seep_m3 = 200.f;  // seepage of the day
};

// HRU 1 of 2 ha whose wetland holds 10, 4 and 6 kg of seo4, seo3 and boron, with 2 and 1 kg of
// seo4 and boron flowing in; 200 m3 seep (unless the case says otherwise) and 0.5 ha are wetted; theta 1, so the rates hold at
// any temperature.
void wet_cs_project(const WetCsCase& c, reservoir_module::WATER_BODY_DAY& day) {
  reset_all_modules();
  cs_test::declare_cs();
  cs_test::one_hru(2.f, {{100.f, 30.f, 1.4f}});
  auto& store = hru_cs_module::hru_wet_cs(1);
  store.cs(1) = 10.f;
  store.cs(2) = 4.f;
  store.cs(3) = 6.f;
  auto& b = hru_cs_module::wet_cs_d(1);
  b(1).fert = 0.7f;  // fertilizer applied earlier in the day stays booked
  hru_module::hru_wet_stor.allocate(1, 1);
  hru_module::hru_wet_stor(1).flo = c.vol_m3;
  hru_module::hru_wet_bal.allocate(1, 1);
  hru_module::hru_wet_bal(1).seepage = -c.seep_m3;
  hru_module::hru_wet_bal(1).area = 0.5f;
  day = {};
  day.res_outflow.flo = c.out_m3;
  auto& prm = db_module::res_csdb;
  prm.allocate(0, 1);
  const float settle[3] = {0.002f, 0.001f, 0.f}, rate[3] = {c.rate1, 0.05f, 0.02f};
  for (int k = 0; k < 3; ++k) {
    prm(1).cs_settle[k] = settle[k];
    prm(1).cs_rate[k] = rate[k];
    prm(1).cs_theta[k] = 1.f;
  }
  auto& oc = objects_module::object_constituents;
  oc.allocate(1, 1);
  oc(1).hin_sur_cs.allocate(1, 1);
  oc(1).hin_sur_cs(1).cs.allocate(1, 3, 0.f);
  oc(1).hin_sur_cs(1).cs(1) = 2.f;
  oc(1).hin_sur_cs(1).cs(3) = 1.f;
}

TEST(CsWetland, WaterMovesItsConstituentsAndTheTableCloses) {
  // 2000 m3: 5, 2 and 3 g/m3. Outflow 400 m3 x c, seepage 200 m3 x c, settling
  // c x 10000 x 0.5 ha x velocity, reaction c x 2000 m3 x rate; selenite gains selenate's reaction.
  const WetCsCase cases[] = {
      {"held water", 2000.f, 400.f, 0.1f,
       {2.f, 0.8f, 1.2f}, {1.f, 0.4f, 0.6f}, {0.05f, 0.01f, 0.f}, {1.f, 0.2f, 0.12f}, {0.f, 1.f, 0.f},
       {7.95f, 3.59f, 5.08f}},
      // A fast reaction takes only what outflow, seepage and settling left: 12 - 2 - 1 - 0.05.
      {"fast reaction", 2000.f, 400.f, 10.f,
       {2.f, 0.8f, 1.2f}, {1.f, 0.4f, 0.6f}, {0.05f, 0.01f, 0.f}, {8.95f, 0.2f, 0.12f}, {0.f, 8.95f, 0.f},
       {0.f, 11.54f, 5.08f}},
      // 1 m3 or less: nothing settles or reacts; what is held and came in leaves with the water
      // that left, the release first, then the seepage, and stays only in a pond that lost none.
      {"no water, seepage only", 1.f, 0.f, 0.1f,
       {0.f, 0.f, 0.f}, {12.f, 4.f, 7.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f},
       {0.f, 0.f, 0.f}},
      {"no water, a release and seepage", 1.f, 1.f, 0.1f,
       {12.f, 4.f, 7.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f},
       {0.f, 0.f, 0.f}},
      {"no water, nothing lost", 1.f, 0.f, 0.1f,
       {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f},
       {12.f, 4.f, 7.f}, 0.f},
  };
  const float start[3] = {10.f, 4.f, 6.f}, inflow[3] = {2.f, 0.f, 1.f};
  for (const WetCsCase& c : cases) {
    SCOPED_TRACE(c.what);
    reservoir_module::WATER_BODY_DAY day;
    wet_cs_project(c, day);
    wet_cs_daily(day, 1, 1, 1);
    const auto& b = hru_cs_module::wet_cs_d(1);
    const auto& top = hru_cs_module::hru_soil_cs(1)(1);
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      const int k = i - 1;
      EXPECT_NEAR(b(i).in, inflow[k], 1e-6f);
      EXPECT_NEAR(b(i).out, c.out[k], 1e-5f);
      EXPECT_NEAR(b(i).seep, c.seep[k], 1e-5f);
      EXPECT_NEAR(b(i).setl, c.setl[k], 1e-5f);
      EXPECT_NEAR(b(i).rctn, c.rctn[k], 1e-5f);
      EXPECT_NEAR(b(i).prod, c.prod[k], 1e-5f);
      EXPECT_NEAR(b(i).mass, c.mass[k], 1e-5f);
      EXPECT_NEAR(hru_cs_module::hru_wet_cs(1).cs(i), c.mass[k], 1e-5f);
      // The table closes: what was held and came in is what left and stays.
      EXPECT_NEAR(start[k] + b(i).in + b(i).prod,
                  b(i).out + b(i).seep + b(i).setl + b(i).rctn + b(i).mass, 1e-5f);
      // Per hectare of the HRU: the outflow leaves with its runoff, the seepage joins the top layer.
      EXPECT_NEAR(salt_module::cs_wetq(1, i), c.out[k] / 2.f, 1e-6f);
      EXPECT_NEAR(salt_module::cs_wtsp(1, i), c.seep[k] / 2.f, 1e-6f);
      EXPECT_NEAR(top.cs(i), c.seep[k] / 2.f, 1e-6f);
    }
    EXPECT_FLOAT_EQ(b(1).vol, c.vol_m3);
    EXPECT_FLOAT_EQ(b(1).fert, 0.7f);
  }
}

// The HRU's constituent table books the wetland's outflow and seepage paths of the day.
TEST(CsWetland, HruTableBooksTheWetlandPaths) {
  const WetCsCase c{"held water", 2000.f, 400.f, 0.1f, {}, {}, {}, {}, {}, {}};
  reservoir_module::WATER_BODY_DAY day;
  wet_cs_project(c, day);
  wet_cs_daily(day, 1, 1, 1);
  hru_cs_balance_day(1);
  const auto& b = hru_cs_module::hru_cs_bal(1);
  EXPECT_NEAR(b(1).wetq, 1.f, 1e-6f);
  EXPECT_NEAR(b(3).wtsp, 0.3f, 1e-6f);
  // The next day starts from zero paths.
  hru_constituent_day_start(1);
  EXPECT_EQ(salt_module::cs_wetq(1, 1), 0.f);
  EXPECT_EQ(salt_module::cs_wtsp(1, 3), 0.f);
}

}  // namespace
