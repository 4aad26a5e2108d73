#include <gtest/gtest.h>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/chem_db.h"
#include "input/urban_septic_db.h"
#include "management/septic_daily.h"
#include "management/septic_module.h"
#include "management_support.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

namespace om = organic_mineral_mass_module;
namespace sp = septic_module;
using namespace hru_module;

// Two HRUs of 1 ha on one septic-system record: biozone in layer 2 of three, 10 mm of effluent
// a day.
class Septic : public mgt_test::ProjectDir {
 protected:
  void SetUp() override {
    mgt_test::ProjectDir::SetUp();
    hru.allocate(0, 2);
    sep_type.allocate(1, 2, 1);
    sep_layer.allocate(1, 2, 2);
    sep_flow.allocate(1, 2, 10.0f);
    auto& rec = db_module::sep;
    rec.allocate(0, 1);
    rec(1).typ = 1;
    rec(1).yr = 2000;
    rec(1).opt = 1;
    rec(1).tfail = 0;
    rec(1).z = 500.0f;
    rec(1).thk = 50.0f;
    db_module::septic_db.allocate(0, 1);
    auto& q = db_module::septic_db(1);
    q.sep_dem = 200.0f;
    q.sep_grow = 100.0f;
    q.sep_nh4 = 40.0f;
    q.sep_no3 = 1.0f;
    q.sep_orgn = 10.0f;
    q.sep_minp = 8.0f;
    q.sep_orgp = 2.0f;
    q.sep_mix = 1.0e6f;
    auto& sl = soil_module::soil;
    sl.allocate(0, 2);
    om::soil1.allocate(1, 2);
    for (int j = 1; j <= 2; ++j) {
      hru(j).area_ha = 1.0f;
      sl(j).nly = 3;
      sl(j).phys.allocate(1, 3);
      sl(j).ly.allocate(1, 3);
      sl(j).phys(3).z = 1500.0f;
      auto& p = sl(j).phys(2);
      p.por = 0.4f;
      p.wp = 0.1f;
      p.up = 0.3f;
      p.st = 5.0f;
      p.tmp = 10.0f;
      p.fc = 10.0f;
      p.ul = 15.0f;
      auto& m = om::soil1(j);
      for (auto* a : {&m.tot, &m.hact}) a->allocate(1, 3);
      m.mn.allocate(1, 3);
      m.mp.allocate(1, 3);
    }
    time_module::sim_time.yr = 2001;
  }
  void run(int j) {
    septic_daily(j);
  }
};

// With no decay coefficients the day's effluent lands in the biozone layer as loaded:
// 10 mm of effluent turns each mg/L into 0.1 kg/ha.
TEST_F(Septic, EffluentLoadsWithoutDecay) {
  ASSERT_TRUE(septic_runs_today(1));
  run(1);
  const auto& m = om::soil1(1);
  EXPECT_FLOAT_EQ(m.mn(2).nh4, 4.0f);
  EXPECT_FLOAT_EQ(m.mn(2).no3, 0.1f);
  EXPECT_FLOAT_EQ(m.tot(2).nitrogen, 0.5f);
  EXPECT_FLOAT_EQ(m.hact(2).phosphorus, 0.1f);
  EXPECT_FLOAT_EQ(m.mp(2).lab, 0.8f);
  EXPECT_EQ(m.mn(3).nh4, 0.0f);  // no water passes the biozone
  EXPECT_EQ(sp::sep_hru(1).state, 1);
  EXPECT_GT(sp::sep_hru(1).bz_biom, 0.0f);
  // The other HRU on the same record is untouched.
  EXPECT_EQ(om::soil1(2).mn(2).nh4, 0.0f);
}

// The effluent's nitrogen is booked for the HRU (kg/ha): 10 mm of effluent with 40 + 1 + 10
// mg/L of ammonium, nitrate and organic N brings 5.1 kg/ha, whatever the biozone does with it.
TEST_F(Septic, EffluentNitrogenIsBooked) {
  nutrient_day_module::hnb_day.allocate(1, 2);
  run(1);
  run(1);
  EXPECT_NEAR(nutrient_day_module::hnb_run(1).septic_n, 2.0f * 5.1f, 1.0e-5f);
  EXPECT_EQ(nutrient_day_module::hnb_run(2).septic_n, 0.0f);
}

// Water percolating out of the biozone (20 mm today) carries ammonium and labile phosphorus
// into the layer below; nothing is lost on the way. With 10 mm of effluent, 5 mm held and
// 20 mm through, 350 m3 pass the biozone of which 200 m3 leave it: 0.2 x 200 / 350 of the
// 4 kg/ha of ammonium and 1 percent of the phosphorus solution's share move down.
TEST_F(Septic, PercolationCarriesNitrogenAndPhosphorusBelowTheBiozone) {
  soil_module::soil(1).ly(2).prk = 20.0f;
  const auto& m = om::soil1(1);
  run(1);
  EXPECT_FLOAT_EQ(sp::sep_hru(1).bz_w, 20.0f);
  const float moved_n = 0.2f * 200.0f / 350.0f * 4.0f;
  EXPECT_NEAR(m.mn(3).nh4, moved_n, 1e-5f);
  EXPECT_NEAR(m.mn(2).nh4, 4.0f - moved_n, 1e-5f);
  const float moved_p = 0.8f / 350.0f * 1000.0f * 0.01f * 200.0f * 0.001f;
  EXPECT_NEAR(m.mp(3).lab, moved_p, 1e-6f);
  // Balance: what the effluent loaded is in the biozone or the layer below.
  EXPECT_NEAR(m.mn(2).nh4 + m.mn(3).nh4 + m.mn(2).no3 + m.mn(3).no3, 4.0f + 0.1f, 1e-5f);
  EXPECT_NEAR(m.mp(2).lab + m.mp(3).lab + m.mp(2).act + m.mp(3).act, 0.8f, 1e-6f);
}

// A clogged biozone fails; its state is the HRU's own, and with a repair time of 0 it is
// repaired on the next day.
TEST_F(Septic, FailureAndRepairPerHru) {
  sp::sep_hru.allocate(1, 2);
  sp::sep_hru(1).state = 1;
  sp::sep_hru(2).state = 1;
  db_module::sep(1).coef[2] = 1.0f;  // S15: the clogging mass per unit of pore space
  sp::sep_hru(1).bz_clog = 1.0e6f;    // pores full
  run(1);
  run(2);
  EXPECT_EQ(sp::sep_hru(1).state, 2);
  EXPECT_EQ(sp::sep_hru(2).state, 1);
  EXPECT_EQ(db_module::sep(1).opt, 1);  // the shared record keeps its state
  run(1);
  EXPECT_EQ(sp::sep_hru(1).state, 1);
  EXPECT_EQ(sp::sep_hru(1).bz_clog, 0.0f);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(2).ul, (0.4f - 0.1f) * 50.0f);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(2).fc, 50.0f * (0.3f - 0.1f));
  EXPECT_EQ(om::soil1(1).mn(2).nh4, 0.0f);
}

TEST_F(Septic, BadLayerOrEarlyYearDoesNothing) {
  time_module::sim_time.yr = 1999;
  EXPECT_FALSE(septic_runs_today(1));
  time_module::sim_time.yr = 2001;
  sep_layer(1) = 3;  // the deepest layer has none below it
  run(1);
  EXPECT_EQ(om::soil1(1).mn(3).nh4, 0.0f);
  sep_layer(1) = 7;
  EXPECT_FALSE(septic_runs_today(1));
  run(1);
  soil_module::soil(2).phys(2).tmp = 0.0f;
  EXPECT_FALSE(septic_runs_today(2));
}

}  // namespace
