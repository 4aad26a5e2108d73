// What run-on brings besides its water and sediment: the loads of one day worked by hand.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "hru/hru_inflow.h"
#include "hru/hru_module.h"
#include "hru_support.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

using namespace hru_module;
namespace om = organic_mineral_mass_module;

// One 10 ha HRU of three layers on object 1, its surface layer holding 5 kg/ha of nitrate, 1 of
// ammonium, 10 of labile P and 100 kg/ha of N and 10 of P in the active humus; one pesticide and
// one salt ion, none of either in the soil.
void runon_loads_hru() {
  hru_test_setup(1, 10.f, {{100.f, 30.f, 40.f, 20.f, 10.f},
                           {250.f, 40.f, 60.f, 30.f, 10.f},
                           {400.f, 40.f, 60.f, 30.f, 10.f}});
  objects_module::spatial_object.allocate(1, 1);
  hru(1).obj_no = 1;
  auto& s = om::soil1;
  s.allocate(1, 1);
  s(1).nly = 3;
  s(1).mn.allocate(1, 3);
  s(1).mp.allocate(1, 3);
  s(1).hact.allocate(1, 3);
  s(1).mn(1).no3 = 5.f;
  s(1).mn(1).nh4 = 1.f;
  s(1).mp(1).lab = 10.f;
  s(1).hact(1).nitrogen = 100.f;
  s(1).hact(1).phosphorus = 10.f;
  constituent_mass_module::constituent_catalog.total = 2;
  objects_module::cs_on.allocate(1, 1, 1);
  objects_module::object_constituents.allocate(1, 1);
  auto& oc = objects_module::object_constituents(1);
  oc.hin_sur_cs.allocate(1, 1);
  oc.hin_til_cs.allocate(1, 1);
  oc.hin_sur_cs(1).pest.allocate(1, 1, 5.f);   // kg
  oc.hin_sur_cs(1).salt.allocate(1, 1, 30.f);  // kg
  oc.hin_til_cs(1).salt.allocate(1, 1, 10.f);  // kg
  mgt_module::hru_pest.allocate(1, 1);
  mgt_module::hru_pest(1).soil.allocate(1, 3, 1, 1, 0.f);
  auto& soil_cs = hru_cs_module::hru_soil_cs;
  soil_cs.allocate(1, 1);
  soil_cs(1).allocate(1, 3);
  for (auto& l : soil_cs(1)) l.salt.allocate(1, 1, 0.f);
}

void runon_loads_clear() {
  om::soil1 = {};
  mgt_module::hru_pest = {};
  hru_cs_module::hru_soil_cs = {};
  objects_module::object_constituents = {};
  objects_module::cs_on = {};
  constituent_mass_module::constituent_catalog.total = 0;
}

}  // namespace

// 10 mm of surface run-on carrying 2 t/ha of sediment with 4 kg/ha of organic N and 1 kg/ha of
// sediment P, 1.5 kg/ha of nitrate, 0.1 of nitrite, 0.3 of ammonium and 0.25 of soluble P, and
// 2 mm of tile inflow with 0.4 kg/ha of nitrate and 0.05 of soluble P, onto the 10 ha HRU
// (cover factor 0.2, slope 0.05, field width 10 m, run-on coefficient 1).
//
// By hand: the capacity is 0.2 x 12 x 1 x 0.05^1.4 x 10^1.4 = 2.4 x 0.5^1.4 = 0.909430 t/ha, so
// of the 20 t arriving 9.09430 t pass and 10.90570 t deposit, a share of 0.545285. Deposited:
// 4 x 0.545285 = 2.181140 kg/ha of organic N and 0.545285 of sediment P, which join the active
// humus (102.181140 and 10.545285 kg/ha); passing: 1.818860 and 0.454715 kg/ha, which join the
// day's sediment-attached losses of the HRU's own erosion (0.7 and 0.1 kg/ha: 2.518860 and
// 0.554715). In solution: 1.5 + 0.1 + 0.4 = 2.0 kg/ha of nitrate (7.0 in the surface layer),
// 0.3 of ammonium (1.3) and 0.25 + 0.05 = 0.3 of soluble P, kept for the runoff's phosphorus step.
// The pesticide's 5 kg and the salt ion's 30 + 10 kg reach the surface layer per hectare: 0.5
// and 4 kg/ha. Every load of the inflow is on the surface or passing, none lost.
TEST(HruRunonLoads, OneDaysLoadsReachTheSurfaceAndThePassingSediment) {
  runon_loads_hru();
  HRU_DAY day;
  hru_day_begin(day, 1, 0.0f);
  c_factor(1) = 0.2f;
  hru(1).slope = 0.05f;
  hru(1).field_wid = 10.f;
  hru(1).dep_co = 1.f;
  auto& ob = objects_module::spatial_object(1);
  ob.hin_sur.flo = 10.f;
  ob.hin_sur.sed = 2.f;
  ob.hin_sur.orgn = 4.f;
  ob.hin_sur.sedp = 1.f;
  ob.hin_sur.no3 = 1.5f;
  ob.hin_sur.no2 = 0.1f;
  ob.hin_sur.nh3 = 0.3f;
  ob.hin_sur.solp = 0.25f;
  ob.hin_til.flo = 2.f;
  ob.hin_til.no3 = 0.4f;
  ob.hin_til.solp = 0.05f;
  hru_runon_inflow(day, 1);
  EXPECT_FLOAT_EQ(day.surq_runon, 12.f);
  EXPECT_NEAR(day.hyd_work2.sed, 9.09430f, 1e-3f);
  EXPECT_NEAR(day.hyd_work1.sed, 10.90570f, 1e-3f);
  EXPECT_NEAR(day.hyd_work1.orgn, 2.181140f, 2e-4f);
  EXPECT_NEAR(day.hyd_work1.sedp, 0.545285f, 5e-5f);
  EXPECT_NEAR(day.hyd_work2.orgn, 1.818860f, 2e-4f);
  EXPECT_NEAR(day.hyd_work2.sedp, 0.454715f, 5e-5f);
  // The split keeps every kilogram.
  EXPECT_FLOAT_EQ(day.hyd_work1.orgn + day.hyd_work2.orgn, 4.f);
  EXPECT_FLOAT_EQ(day.hyd_work1.sedp + day.hyd_work2.sedp, 1.f);
  EXPECT_NEAR(day.hyd_work1.no3, 2.0f, 1e-6f);
  EXPECT_NEAR(day.hyd_work1.nh3, 0.3f, 1e-6f);
  EXPECT_NEAR(day.hyd_work1.solp, 0.3f, 1e-6f);
  // The constituents are in the surface layer at once, the lower layers untouched.
  EXPECT_NEAR(mgt_module::hru_pest(1).soil(1, 1), 0.5f, 1e-6f);
  EXPECT_NEAR(hru_cs_module::hru_soil_cs(1)(1).salt(1), 4.f, 1e-6f);
  EXPECT_EQ(mgt_module::hru_pest(1).soil(2, 1), 0.f);
  EXPECT_EQ(hru_cs_module::hru_soil_cs(1)(2).salt(1), 0.f);

  // The nutrients reach the surface layer and the passing sediment later in the day.
  sedorgn(1) = 0.7f;
  sedorgp(1) = 0.1f;
  hru_runon_sediment_loads_pass(day);
  hru_runon_to_surface(day);
  const auto& s = om::soil1(1);
  EXPECT_NEAR(sedorgn(1), 2.518860f, 2e-4f);
  EXPECT_NEAR(sedorgp(1), 0.554715f, 5e-5f);
  EXPECT_NEAR(s.mn(1).no3, 7.0f, 1e-5f);
  EXPECT_NEAR(s.mn(1).nh4, 1.3f, 1e-6f);
  EXPECT_NEAR(s.hact(1).nitrogen, 102.181140f, 2e-4f);
  EXPECT_NEAR(s.hact(1).phosphorus, 10.545285f, 5e-5f);
  EXPECT_EQ(s.mp(1).lab, 10.f);  // the soluble P waits for the runoff's phosphorus step
  // N: 2.0 + 0.3 + 4 kg/ha arrived; P: 0.3 + 1.
  const float n_held = (s.mn(1).no3 - 5.f) + (s.mn(1).nh4 - 1.f) + (s.hact(1).nitrogen - 100.f) + (sedorgn(1) - 0.7f);
  const float p_held = day.hyd_work1.solp + (s.hact(1).phosphorus - 10.f) + (sedorgp(1) - 0.1f);
  EXPECT_NEAR(n_held, 6.3f, 1e-4f);
  EXPECT_NEAR(p_held, 1.3f, 1e-5f);
  runon_loads_clear();
}

// Run-on without sediment passes the nutrients on sediment on (nothing deposits), and a day
// without run-on adds nothing to the surface layer or to the losses.
TEST(HruRunonLoads, WithoutSedimentTheAttachedLoadsPassAndWithoutRunonNothingMoves) {
  runon_loads_hru();
  HRU_DAY day;
  hru_day_begin(day, 1, 0.0f);
  sedorgn(1) = 0.7f;
  hru_runon_sediment_loads_pass(day);
  hru_runon_to_surface(day);
  EXPECT_EQ(sedorgn(1), 0.7f);
  EXPECT_EQ(om::soil1(1).mn(1).no3, 5.f);
  EXPECT_EQ(om::soil1(1).hact(1).nitrogen, 100.f);
  auto& ob = objects_module::spatial_object(1);
  ob.hin_sur.flo = 3.f;
  ob.hin_sur.orgn = 0.8f;
  hru_runon_inflow(day, 1);
  EXPECT_EQ(day.hyd_work1.orgn, 0.f);
  EXPECT_FLOAT_EQ(day.hyd_work2.orgn, 0.8f);
  runon_loads_clear();
}
