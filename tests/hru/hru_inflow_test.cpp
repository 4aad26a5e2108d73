// Inflows from other objects into an HRU: run-on, lateral and aquifer inflow.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "hru/hru_inflow.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/surface_runoff.h"
#include "hru_support.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

using namespace hru_module;

void one_hru_on_object() {
  hru_test_setup(1, 10.f, {{100.f, 30.f, 40.f, 20.f, 10.f},
                           {250.5f, 40.f, 60.f, 30.f, 10.f},
                           {400.f, 40.f, 60.f, 30.f, 10.f}});
  objects_module::spatial_object.allocate(1, 1);
  hru(1).obj_no = 1;
}

TEST(HruInflow, LateralSharesAddUpToTheInflow) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_hru_on_object();
  objects_module::spatial_object(1).hin_lat.flo = 4.f;
  hru_lat_inflow_to_layers(day, 1);
  const auto& ph = soil_module::soil(1).phys;
  EXPECT_NEAR(ph(1).st, 21.f, 1e-5f);
  EXPECT_NEAR(ph(2).st, 31.505f, 1e-5f);
  EXPECT_NEAR(ph(3).st, 31.495f, 1e-5f);
  EXPECT_FLOAT_EQ(day.latq_runon, 4.f);
}

TEST(HruInflow, LateralInflowWithoutLayersOnlyReportsIt) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test::make_hrus(1);
  hru_module::hru_day_begin(day, 1, 0.0f);
  objects_module::spatial_object.allocate(1, 1);
  objects_module::spatial_object(1).hin_lat.flo = 2.5f;
  day.ihru = 1;
  hru_lat_inflow_to_layers(day, 1);
  EXPECT_FLOAT_EQ(day.latq_runon, 2.5f);
  EXPECT_EQ(soil_module::soil(1).nly, 0);
}

// 4 mm of lateral inflow carrying 1.2 kg/ha of nitrate, 0.2 of nitrite, 0.4 of ammonium,
// 0.08 of soluble P and 6 kg of a salt ion (0.6 kg/ha over the 10 ha) enters the layers of 100,
// 150.5 and 149.5 mm by thickness, each load in the water's shares: 0.25, 0.37625 and 0.37375.
TEST(HruInflow, LateralInflowCarriesItsLoadsInTheWatersShares) {
  hru_module::HRU_DAY day;
  one_hru_on_object();
  hru_module::hru_day_begin(day, 1, 0.0f);
  namespace om = organic_mineral_mass_module;
  om::soil1.allocate(1, 1);
  om::soil1(1).nly = 3;
  om::soil1(1).mn.allocate(1, 3);
  om::soil1(1).mp.allocate(1, 3);
  auto& ob = objects_module::spatial_object(1);
  ob.hin_lat.flo = 4.f;
  ob.hin_lat.no3 = 1.2f;
  ob.hin_lat.no2 = 0.2f;
  ob.hin_lat.nh3 = 0.4f;
  ob.hin_lat.solp = 0.08f;
  constituent_mass_module::constituent_catalog.total = 1;
  objects_module::cs_on.allocate(1, 1, 1);
  objects_module::object_constituents.allocate(1, 1);
  objects_module::object_constituents(1).hin_lat_cs.allocate(1, 1);
  objects_module::object_constituents(1).hin_lat_cs(1).salt.allocate(1, 1, 6.f);
  auto& soil_cs = hru_cs_module::hru_soil_cs;
  soil_cs.allocate(1, 1);
  soil_cs(1).allocate(1, 3);
  for (auto& l : soil_cs(1)) l.salt.allocate(1, 1, 0.f);
  hru_lat_inflow_to_layers(day, 1);
  const float share[3] = {0.25f, 0.37625f, 0.37375f};
  float no3 = 0.f, nh4 = 0.f, lab = 0.f, salt = 0.f;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const float w = share[k - 1];
    EXPECT_NEAR(om::soil1(1).mn(k).no3, 1.4f * w, 1e-6f);
    EXPECT_NEAR(om::soil1(1).mn(k).nh4, 0.4f * w, 1e-6f);
    EXPECT_NEAR(om::soil1(1).mp(k).lab, 0.08f * w, 1e-7f);
    EXPECT_NEAR(soil_cs(1)(k).salt(1), 0.6f * w, 1e-6f);
    no3 += om::soil1(1).mn(k).no3;
    nh4 += om::soil1(1).mn(k).nh4;
    lab += om::soil1(1).mp(k).lab;
    salt += soil_cs(1)(k).salt(1);
  }
  EXPECT_NEAR(no3, 1.4f, 1e-6f);
  EXPECT_NEAR(nh4, 0.4f, 1e-6f);
  EXPECT_NEAR(lab, 0.08f, 1e-6f);
  EXPECT_NEAR(salt, 0.6f, 1e-6f);
  om::soil1 = {};
  soil_cs = {};
  objects_module::object_constituents = {};
  objects_module::cs_on = {};
  constituent_mass_module::constituent_catalog.total = 0;
}

}  // namespace

namespace {

struct RunonCase {
  float c_factor, slope, field_wid, sed_in;  // t/ha arriving
  float passes, deposits;                    // t over the 10 ha HRU
};

}  // namespace

// 12 mm of run-on (10 mm surface, 2 mm tile) on a 10 ha HRU with run-on coefficient 1: the
// transport capacity c = c_factor x 12 x 1 x slope^1.4 x field_wid^1.4; at c_factor 0.2, slope
// 0.05 and a 10 m field c = 2.4 x 0.5^1.4 = 2.4 x 0.378929 = 0.909430 t/ha, at a 1000 m field
// c = 2.4 x 50^1.4 = 573.8 t/ha. Of s t/ha arriving, min(s, c) x 10 passes, max(0, s - c) x 10
// deposits.
TEST(HruRunon, RunonCarriesSedimentUpToItsCapacityAndTheRestDeposits) {
  hru_module::HRU_DAY day;
  const RunonCase cases[] = {
      {0.2f, 0.05f, 10.f, 0.5f, 5.f, 0.f},                         // s below c: all passes
      {0.2f, 0.05f, 10.f, 2.f, 9.09430f, 10.f * (2.f - 0.909430f)},  // s above c: c passes, the rest deposits
      {0.f, 0.05f, 10.f, 2.f, 0.f, 20.f},                           // zero cover factor, c = 0: all deposits
      {0.2f, 0.f, 10.f, 2.f, 0.f, 20.f},                            // flat, c = 0: all deposits
      {0.2f, 0.05f, 1000.f, 2.f, 20.f, 0.f},                        // large c: all passes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "c_factor " << c.c_factor << " slope " << c.slope << " width "
                                    << c.field_wid << " s " << c.sed_in);
    one_hru_on_object();
    hru_module::hru_day_begin(day, 1, 0.0f);
    c_factor(1) = c.c_factor;
    hru(1).slope = c.slope;
    hru(1).field_wid = c.field_wid;
    hru(1).dep_co = 1.f;
    auto& ob = objects_module::spatial_object(1);
    ob.hin_sur.flo = 10.f;
    ob.hin_til.flo = 2.f;
    ob.hin_sur.sed = c.sed_in;
    day.precip_net = 5.f;
    hru_runon_inflow(day, 1);
    EXPECT_FLOAT_EQ(day.runon_day, 12.f);
    EXPECT_FLOAT_EQ(day.surq_runon, 12.f);  // printed as the HRU's surface run-on
    EXPECT_FLOAT_EQ(day.precip_net, 17.f);
    EXPECT_NEAR(day.hyd_work2.sed, c.passes, 1e-3f);
    EXPECT_NEAR(day.hyd_work1.sed, c.deposits, 1e-3f);
  }
  EXPECT_NEAR(runon_transport_capacity(0.2f, 12.f, 1.f, 0.05f, 100.f), 22.843847f, 1e-3f);
}

// The split itself: min(s, c) passes and max(0, s - c) deposits, per hectare times the area; a
// negative capacity carries nothing.
TEST(HruRunon, SedimentSplitAgainstTheCapacity) {
  struct C {
    float s, cap, area, passes, deposits;
  };
  const C cases[] = {{0.3f, 1.f, 4.f, 1.2f, 0.f},  {3.f, 1.f, 4.f, 4.f, 8.f}, {3.f, 0.f, 4.f, 0.f, 12.f},
                     {3.f, 1e6f, 4.f, 12.f, 0.f}, {3.f, -1.f, 4.f, 0.f, 12.f}, {0.f, 1.f, 4.f, 0.f, 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "s " << c.s << " c " << c.cap);
    float passes = -1.f, deposits = -1.f;
    runon_sediment_split(c.s, c.cap, c.area, passes, deposits);
    EXPECT_FLOAT_EQ(passes, c.passes);
    EXPECT_FLOAT_EQ(deposits, c.deposits);
  }
}

TEST(HruRunon, SubDailyStepsShareTheRunon) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.f, {{100.f, 30.f, 40.f, 20.f, 10.f}}, 24);
  hru_module::hru_day_begin(day, 1, 0.0f);
  objects_module::spatial_object.allocate(1, 1);
  objects_module::spatial_object(1).hin_sur.flo = 12.f;
  day.w.precip_steps.allocate(1, 24, 0.f);
  hru_runon_inflow(day, 1);
  for (int k = 1; k <= 24; ++k) EXPECT_FLOAT_EQ(day.w.precip_steps(k), 0.5f);
}

TEST(HruBottomInflow, AquiferInflowArrivesInMillimetres) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_hru_on_object();
  hru_bottom_inflow_add(day, 1);  // no aquifer inflow: nothing changes
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(3).st, 30.f);
  objects_module::spatial_object(1).hin_aqu.flo = 500.f;  // m3 over 10 ha: 5 mm
  hru_bottom_inflow_add(day, 1);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(3).st, 35.f);
  EXPECT_FLOAT_EQ(soil_module::soil(1).phys(1).st, 20.f);
}

TEST(HruBottomInflow, AquiferNitrateArrivesPerHectareInTheBottomLayer) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  one_hru_on_object();
  auto& s1 = organic_mineral_mass_module::soil1;
  s1.allocate(1, 1);
  s1(1).nly = 3;
  s1(1).mn.allocate(1, 3);
  for (auto& m : s1(1).mn) m.no3 = 2.f;
  objects_module::spatial_object(1).hin_aqu.flo = 500.f;
  objects_module::spatial_object(1).hin_aqu.no3 = 40.f;  // kg over 10 ha: 4 kg/ha
  hru_bottom_inflow_add(day, 1);
  EXPECT_FLOAT_EQ(s1(1).mn(3).no3, 6.f);
  EXPECT_FLOAT_EQ(s1(1).mn(1).no3, 2.f);
  EXPECT_FLOAT_EQ(s1(1).mn(2).no3, 2.f);
  s1 = {};
}

// Sediment that passes through an HRU (run-on, a wetland's release) reaches the day's yield after
// the surface lag, in daily and in sub-daily runs alike.
TEST(HruInflow, PassingSedimentSurvivesTheLag) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  for (int nstep : {1, 24}) {
    SCOPED_TRACE(nstep);
    hru_test_setup(1, 2.f, {{300.f, 60.f, 100.f, 40.f, 10.f}}, nstep);
    hru_module::hru_day_begin(day, 1, 0.0f);
    surlag_coef(1) = 1.f;  // the lag releases all it holds
    hru_sediment_yield_add(1, 2.4f);
    sed_nutrient_lag(day);
    EXPECT_NEAR(sedyld(1), 2.4f, 1e-5f);
  }
}
