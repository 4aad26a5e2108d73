/*
 * Burns the plants of one HRU and checks what stays on the plants and in the residue, what passes
 * to the soil and what is booked as emitted. Each test fills the global arrays with community(),
 * sets the share left by the fire, and burns through burn_all(). The base fixture resets the
 * modules around each test, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/ops_db.h"
#include "management/mgt_burn.h"
#include "management_support.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace {

namespace om = organic_mineral_mass_module;

// One HRU with a community of `npl` plants, each 1000 kg/ha, surface residue 500 kg/ha.
void community(int npl) {
  plant_module::pcom.allocate(1, 1);
  plant_module::pcom(1).npl = npl;
  auto& m = om::pl_mass;
  m.allocate(1, 1);
  m(1).tot.allocate(1, npl);
  for (int i = 1; i <= npl; ++i) m(1).tot(i) = {1000.0f, 400.0f, 20.0f, 2.0f};
  om::soil1.allocate(1, 1);
  om::soil1(1).hact.allocate(1, 1);
  om::soil1(1).rsd.allocate(1, 1);
  om::soil1(1).hact(1) = {0.0f, 0.0f, 50.0f, 5.0f};
  om::soil1(1).rsd(1) = {0.0f, 0.0f, 10.0f, 1.0f};
  om::rsd1.allocate(1, 1);
  om::rsd1(1).tot.allocate(1, npl);
  om::rsd1(1).tot(1) = {500.0f, 200.0f, 6.0f, 0.6f};
  om::rsd1(1).tot_com = {500.0f, 200.0f, 6.0f, 0.6f};
  om::rsd1(1).meta = {100.0f, 40.0f, 2.0f, 0.2f};
  nutrient_day_module::pl_cflux.allocate(1, 1);
  nutrient_day_module::rsd_cflux.allocate(1, 1);
  auto& s = soil_module::soil;
  s.allocate(0, 1);
  s(1).sumfc = 200.0f;
  s(1).sumul = 300.0f;
  hru_module::hru.allocate(0, 1);
  hru_module::cn2.allocate(1, 1, 70.0f);
  hru_module::cn_retention.allocate(1, 1);
  hru_module::cn_shape.allocate(1, 2, 1, 1);
  db_module::fire_db.allocate(0, 1);
  // Added to the starting curve number of 70, so one burn gives 75.
  db_module::fire_db(1).cn2_chg = 5.0f;
}

// Burns every plant of HRU 1 as the operation executors do.
void burn_all() {
  int j = 1, ib = 1;
  // The burn routine runs once per plant, so its changes to the whole HRU must take effect in only
  // one of these calls.
  for (int i = 1; i <= plant_module::pcom(1).npl; ++i) {
    mgt_burn(j, i, ib);
  }
}

// Has no SetUp of its own because the number of plants differs between tests. Call community()
// before setting fr_left, since it allocates fire_db.
class Burn : public mgt_test::ProjectDir {};

TEST_F(Burn, PlantPhosphorusReturnsAndCarbonScalesWithMass) {
  community(1);
  db_module::fire_db(1).fr_left = 0.25f;
  basin_module::basin_codes.carbon_model = 2;
  // The plant's 2 plus the humus's 5 make 7. After the fire 0.5 stays on the plant and the humus
  // holds 6.5.
  const float p_before = om::pl_mass(1).tot(1).phosphorus + om::soil1(1).hact(1).phosphorus;
  burn_all();
  const auto& p = om::pl_mass(1).tot(1);
  EXPECT_FLOAT_EQ(p.mass, 250.0f);
  EXPECT_FLOAT_EQ(p.carbon, 100.0f);
  EXPECT_FLOAT_EQ(p.nitrogen, 5.0f);
  // Phosphorus is kept: what burns goes to the humus of the surface layer.
  EXPECT_FLOAT_EQ(p.phosphorus + om::soil1(1).hact(1).phosphorus, p_before);
  // Nitrogen is not conserved like phosphorus: the surface layer keeps only the share left, 50 x
  // 0.25 = 12.5 here and 10 x 0.25 = 2.5 in its residue.
  EXPECT_FLOAT_EQ(om::soil1(1).hact(1).nitrogen, 12.5f);
  EXPECT_FLOAT_EQ(om::soil1(1).rsd(1).nitrogen, 2.5f);
  EXPECT_FLOAT_EQ(om::rsd1(1).tot_com.mass, 125.0f);
  EXPECT_FLOAT_EQ(om::rsd1(1).meta.carbon, 10.0f);
  EXPECT_FLOAT_EQ(nutrient_day_module::pl_cflux(1).emit_c, 750.0f);
  EXPECT_FLOAT_EQ(nutrient_day_module::rsd_cflux(1).emit_c, 375.0f);
  EXPECT_FLOAT_EQ(hru_module::cn2(1), 75.0f);
}

// A community of three plants burns each plant once, but the curve number, the surface layer
// and the residue only once.
TEST_F(Burn, CurveNumberAndResidueChangeOncePerBurn) {
  community(3);
  db_module::fire_db(1).fr_left = 0.5f;
  basin_module::basin_codes.carbon_model = 0;
  burn_all();
  // Applying the HRU-wide changes once per plant would give a curve number of 85 here and a
  // residue of 62.5 instead of 250.
  EXPECT_FLOAT_EQ(hru_module::cn2(1), 75.0f);
  EXPECT_FLOAT_EQ(om::rsd1(1).tot_com.mass, 250.0f);
  EXPECT_FLOAT_EQ(om::soil1(1).rsd(1).nitrogen, 5.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(om::pl_mass(1).tot(i).mass, 500.0f) << i;
  // Unlike the residue, this pool gains from every plant: each loses half of its 2 kg/ha of
  // phosphorus.
  EXPECT_FLOAT_EQ(om::soil1(1).hact(1).phosphorus, 5.0f + 3.0f * 1.0f);
  // Without the layered carbon model no emission is booked.
  EXPECT_FLOAT_EQ(nutrient_day_module::pl_cflux(1).emit_c, 0.0f);
  // The meta pool keeps its starting carbon under this carbon model, whereas under model 2 it
  // shrinks with the rest of the residue.
  EXPECT_FLOAT_EQ(om::rsd1(1).meta.carbon, 40.0f);
}

TEST_F(Burn, NothingLeftBurnedAndEverythingLeftUnchanged) {
  community(1);
  db_module::fire_db(1).fr_left = 1.0f;
  burn_all();
  EXPECT_FLOAT_EQ(om::pl_mass(1).tot(1).mass, 1000.0f);
  EXPECT_FLOAT_EQ(om::rsd1(1).tot_com.mass, 500.0f);
  // The curve number rises even when nothing burns, as the change does not depend on the share
  // left.
  EXPECT_FLOAT_EQ(hru_module::cn2(1), 75.0f);
  // This second burn acts on the state the first one left, whose plant and residue masses are
  // still the starting ones. All 2 of the plant's phosphorus then moves to the humus, 5 + 2 = 7.
  db_module::fire_db(1).fr_left = 0.0f;
  burn_all();
  EXPECT_FLOAT_EQ(om::pl_mass(1).tot(1).mass, 0.0f);
  EXPECT_FLOAT_EQ(om::pl_mass(1).tot(1).phosphorus, 0.0f);
  EXPECT_FLOAT_EQ(om::soil1(1).hact(1).phosphorus, 7.0f);
  EXPECT_FLOAT_EQ(om::rsd1(1).tot_com.mass, 0.0f);
  EXPECT_FLOAT_EQ(om::soil1(1).rsd(1).nitrogen, 0.0f);
}

}  // namespace
