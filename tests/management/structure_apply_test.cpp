#include <gtest/gtest.h>

#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/chem_db.h"
#include "input/structural_db.h"
#include "input/urban_septic_db.h"
#include "management/structure_apply.h"
#include "management_support.h"

namespace {

using hru_module::hru;

class Practices : public mgt_test::ProjectDir {
 protected:
  void SetUp() override {
    mgt_test::ProjectDir::SetUp();
    hru.allocate(0, 1);
    hru(1).km = 0.04f;
    hru(1).slope = 0.02f;
    hru_module::hru_chan_geom.allocate(0, 1);
    auto& s = soil_module::soil;
    s.allocate(0, 1);
    s(1).nly = 2;
    s(1).phys.allocate(1, 2);
    s(1).phys(1).z = 300.0f;
    s(1).phys(2).z = 1000.0f;
  }
  void apply(const char* kind, int rec) {
    int n = rec, j = 1;
    structure_apply(plat::Chr<16>(kind), n, j);
  }
};

TEST_F(Practices, TileDrainLayerAndLag) {
  auto& t = db_module::tile_db;
  t.allocate(0, 4);
  t(1).tile_dep = 500.0f;
  t(1).tile_lag = 24.0f;
  t(2).tile_dep = 1500.0f;  // below the deepest layer
  t(2).tile_lag = 0.01f;
  t(3).tile_dep = 0.0f;
  apply("tiledrain", 1);
  EXPECT_EQ(hru(1).drain_layer, 2);
  EXPECT_NEAR(hru(1).tile_lag_coef, 1.0f - std::exp(-1.0f), 1e-6f);
  apply("tiledrain", 2);
  EXPECT_EQ(hru(1).drain_layer, 2);  // kept from before
  EXPECT_EQ(hru(1).tile_lag_coef, 1.0f);  // no lag: the tile water leaves the same day
  apply("tiledrain", 3);
  EXPECT_EQ(hru(1).drain_layer, 0);
  EXPECT_EQ(hru(1).tile_lag_coef, 0.0f);
}

TEST_F(Practices, FilterStripLimits) {
  struct Case {
    float ratio, con, ch;
    float want_ratio, want_con, want_ch;
  } cases[] = {{500.0f, 0.0f, 1.0f, 300.0f, 0.5f, 0.95f},
               {40.0f, 1.0f, 0.3f, 40.0f, 0.95f, 0.3f},
               {-1.0f, 0.05f, -0.2f, 0.0f, 0.1f, 0.0f}};
  auto& f = db_module::filtstrip_db;
  f.allocate(0, 1);
  for (const auto& c : cases) {
    f(1).fs_on = 1;
    f(1).fs_area_ratio = c.ratio;
    f(1).fs_conc_frac = c.con;
    f(1).fs_chan_frac = c.ch;
    apply("fstrip", 1);
    EXPECT_EQ(hru(1).fs_on, 1);
    EXPECT_FLOAT_EQ(hru(1).fs_area_ratio, c.want_ratio);
    EXPECT_FLOAT_EQ(hru(1).fs_conc_frac, c.want_con);
    EXPECT_FLOAT_EQ(hru(1).fs_chan_frac, c.want_ch);
  }
}

// A waterway whose width is not more than 16 times its depth gets the depth 0.046875 x width;
// the waterway time adds the channel time along it to the overland time.
TEST_F(Practices, GrassedWaterwayDepthAndTime) {
  auto& g = db_module::grwaterway_db;
  g.allocate(0, 2);
  g(1).grww_width = 1.0f;
  g(1).grww_depth = 0.1f;
  g(2).grww_width = 2.0f;
  g(2).grww_depth = 0.1f;
  apply("grassww", 1);
  EXPECT_FLOAT_EQ(hru(1).grww_depth, 0.046875f);
  EXPECT_EQ(hru(1).grassww, 1);
  apply("grassww", 2);
  EXPECT_FLOAT_EQ(hru(1).grww_depth, 0.1f);
  // Defaults: n 0.35, length sqrt(km), slope 0.75 x HRU slope.
  EXPECT_FLOAT_EQ(hru(1).grww_n, 0.35f);
  EXPECT_FLOAT_EQ(hru(1).grww_len, 0.2f);
  EXPECT_FLOAT_EQ(hru(1).grww_slope, 0.015f);
  const float t_ov = 0.0556f * std::pow(hru(1).slope_len * hru(1).ovn, 0.6f) / std::pow(0.02f + 0.0001f, 0.3f);
  const float t_ch = 0.62f * 0.2f * std::pow(0.35f, 0.6f) / (std::pow(0.04f, 0.125f) * std::pow(0.015f, 0.375f));
  EXPECT_NEAR(hru(1).grww_tc, t_ov + t_ch, 1e-5f);
  EXPECT_GT(hru_module::hru_chan_geom(1).area_bf, 0.0f);
  apply("grassww", 0);  // no waterway record: nothing installed
  EXPECT_EQ(hru(1).grassww, 0);
}

// A user-defined practice switches the HRU's practice step on and copies all six of the record's
// values after its flag into the HRU, in order.
TEST_F(Practices, UserPracticeCopiesItsSixValues) {
  auto& b = db_module::bmpuser_db;
  b.allocate(0, 1);
  b(1).bmp_flag = 0;
  b(1).bmp_sed_red = 0.1f;
  b(1).bmp_pp_red = 0.2f;
  b(1).bmp_solp_red = 0.3f;
  b(1).bmp_orgn_red = 0.4f;
  b(1).bmp_no3_red = 0.5f;
  b(1).bmp_red6 = 0.6f;
  apply("user_def", 1);
  const auto& h = hru(1);
  EXPECT_EQ(h.bmp_on, 1);
  const float got[] = {h.bmp_sed_red, h.bmp_pp_red, h.bmp_solp_red, h.bmp_orgn_red, h.bmp_no3_red, h.bmp_red6};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(got[k], 0.1f * static_cast<float>(k + 1)) << "value " << k + 1;
}

TEST_F(Practices, SepticRecordIsKeptPerHru) {
  hru_module::sep_type.allocate(1, 1);
  apply("septic", 3);
  EXPECT_EQ(hru_module::sep_type(1), 3);
  apply("unknown", 5);
  EXPECT_EQ(hru_module::sep_type(1), 3);
}

// The system's daily effluent, mm over the HRU: the persons it serves times the effluent type's
// volume per person, spread over the HRU; a system without a known effluent type gives none.
TEST_F(Practices, SepticEffluentIsSpreadOverTheHru) {
  hru_module::sep_type.allocate(1, 1);
  hru_module::sep_flow.allocate(1, 1);
  hru(1).area_ha = 30.0f;
  auto& sep = db_module::sep;
  sep.allocate(0, 2);
  sep(1).typ = 1;
  sep(1).cap = 60.0f;  // persons
  sep(2).typ = 4;      // no such effluent type
  sep(2).cap = 60.0f;
  db_module::septic_db.allocate(0, 1);
  db_module::septic_db(1).sep_v1 = 0.2f;  // m3 per person a day
  apply("septic", 1);
  EXPECT_FLOAT_EQ(hru_module::sep_flow(1), 60.0f * 0.2f / (10.0f * 30.0f));  // 0.04 mm
  apply("septic", 2);
  EXPECT_EQ(hru_module::sep_type(1), 2);
  EXPECT_EQ(hru_module::sep_flow(1), 0.0f);
}

}  // namespace
