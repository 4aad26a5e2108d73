// HRU wetlands: start volumes and areas, the soil's limit on seepage and the day's balance.
#include <gtest/gtest.h>

#include "hru/hru_module.h"
#include "hru/hru_wetland.h"
#include "hru/soil_module.h"
#include "hru_support.h"
#include "input/reservoir_db.h"
#include "input/wetland_db.h"
#include "management/decision_table_module.h"

using namespace hru_module;

namespace {

// HRU 1 of area_ha with a wetland whose hydrology record is returned for editing.
db_module::WET_HYDROLOGY& wetland_hru(float area_ha) {
  hru_test_setup(1, area_ha, {{300.f, 60.f, 100.f, 40.f, 10.f}, {1000.f, 140.f, 250.f, 140.f, 5.f}});
  hru(1).db.surf_stor = 1;
  db_module::wet_data.allocate(0, 1);
  db_module::wet_data(1).hyd = 1;
  db_module::wet_hyd.allocate(0, 1);
  auto& wh = db_module::wet_hyd(1);
  wh.psa = 0.1f;
  wh.esa = 0.2f;
  wh.pdep = 500.f;
  wh.edep = 800.f;
  wh.k = 0.1f;
  wh.wet_par7 = 1.f;
  wh.wet_par8 = 1.f;
  wh.wet_par9 = 1.f;
  return wh;
}

}  // namespace

TEST(HruWetlandInit, VolumesFromDepthsOrWeir) {
  struct Case {
    int weir;
    float edep, pvol, evol, weir_hgt, weir_c;
  };
  const Case cases[] = {
      {0, 800.f, 15000.f, 24000.f, 0.5f, 2.5f},  // no weir: the principal depth sets the crest
      {1, 800.f, 6000.f, 24000.f, 0.2f, 1.84f},  // a 0.2 m weir on 3 ha
      {1, 100.f, 6000.f, 7200.f, 0.2f, 1.84f},   // emergency volume at least 1.2 x principal
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weir * 1000 + c.edep);
    auto& wh = wetland_hru(3.f);
    wh.edep = c.edep;
    db_module::res_weir.allocate(0, 1);
    db_module::res_weir(1).weir_hgt = 0.2f;
    hru_wet_body(1).weir = c.weir;
    int j = 1;
    hru_wetland_init(j);
    const auto& b = hru_wet_body(1);
    EXPECT_FLOAT_EQ(b.pvol, c.pvol);
    EXPECT_FLOAT_EQ(b.evol, c.evol);
    EXPECT_FLOAT_EQ(b.weir_hgt, c.weir_hgt);
    EXPECT_FLOAT_EQ(b.weir_c, c.weir_c);
    EXPECT_FLOAT_EQ(b.psa, 0.3f);
    EXPECT_FLOAT_EQ(hru(1).pond_seep, 0.1f);
    EXPECT_FLOAT_EQ(hru_wet_area(1), 0.f);  // the pond starts empty
  }
}

TEST(HruWetlandInit, HruWithoutWetlandIsLeftAlone) {
  wetland_hru(3.f);
  hru(1).db.surf_stor = 0;
  int j = 1;
  hru_wetland_init(j);
  EXPECT_FLOAT_EQ(hru_wet_body(1).pvol, 0.f);
}

TEST(HruWetlandInit, WettedAreaFraction) {
  EXPECT_FLOAT_EQ(wetland_init_area_fraction(0.f, 1000.f, 1.f, 1.f, 1.f), 0.f);
  EXPECT_NEAR(wetland_init_area_fraction(1000.f, 1000.f, 1.f, 1.f, 1.f), 1.f, 1e-6f);  // full: principal area
  EXPECT_NEAR(wetland_init_area_fraction(500.f, 1000.f, 0.5f, 1.f, 0.5f), 0.292893f, 1e-5f);
  EXPECT_FLOAT_EQ(wetland_init_area_fraction(500.f, 1000.f, 1.f, 1.f, 0.f), 1.f);  // flat shape
  EXPECT_FLOAT_EQ(wetland_init_area_fraction(500.f, 0.f, 1.f, 1.f, 1.f), 1.f);     // no principal volume
}

TEST(HruWetland, SoilLimitsTheSeepage) {
  hru_test_setup(1, 1.f, {{300.f, 60.f, 100.f, 80.f, 1.f}, {1000.f, 140.f, 100.f, 80.f, 1.f}});
  EXPECT_FLOAT_EQ(wetland_seep_excess(soil_module::soil(1), 20.f), 0.f);  // both layers take it
  // A nearly full top layer that drains slowly sends back what it cannot hold or pass on.
  hru_test_setup(1, 1.f, {{300.f, 60.f, 100.f, 90.f, 0.1f}, {1000.f, 140.f, 100.f, 0.f, 1.f}});
  EXPECT_NEAR(wetland_seep_excess(soil_module::soil(1), 20.f), 17.6f, 1e-4f);
  // A full bottom layer under a layer with room: the middle layer takes its overflow.
  hru_test_setup(1, 1.f, {{10.f, 2.f, 100.f, 0.f, 100.f}, {300.f, 60.f, 100.f, 0.f, 100.f}, {1000.f, 140.f, 10.f, 9.5f, 0.01f}});
  EXPECT_FLOAT_EQ(wetland_seep_excess(soil_module::soil(1), 20.f), 0.f);
}

TEST(HruWetland, DayBalanceCloses) {
  struct Case {
    float start, precip, applied, seep;
  };
  const Case cases[] = {
      {200.f, 10.f, 5.f, 24.f},  // 0.1 mm/h through the bottom for a day: 24 m3 on 1 ha
      {0.f, 0.f, 0.f, 0.f},      // dry: no area, no seepage
      {10.f, 0.f, 0.f, 10.f},    // the seepage never takes more than the pond holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + c.precip);
    wetland_hru(1.f);
    int j = 1;
    hru_wetland_init(j);
    hru_wet_stor(1).flo = c.start;
    hru_wet_bal(1).vol_beg = c.start;
    w.precip = c.precip;
    irrig(1).applied = c.applied;
    hru_wetland_daily();
    const auto& bal = hru_wet_bal(1);
    EXPECT_NEAR(-bal.seepage, c.seep, 1e-3f);
    EXPECT_NEAR(hru(1).wet_seep, c.seep / 10.f, 1e-4f);
    EXPECT_NEAR(bal.vol_end, bal.vol_beg + bal.precip + bal.irrig + bal.seepage + bal.outflow, 1e-3f);
    EXPECT_FLOAT_EQ(bal.vol_end, hru_wet_stor(1).flo);
    if (bal.vol_end <= 0.f && c.start + c.precip + c.applied <= 0.f) {
      EXPECT_FLOAT_EQ(bal.area, 0.f);
    }
  }
}

// The release takes its share of the pond's sediment into the HRU's sediment yield; what stays
// is kept in the pond.
TEST(HruWetland, ReleaseCarriesItsShareOfTheSediment) {
  wetland_hru(1.f);
  db_module::wet_data(1).sed = 1;
  db_module::wet_data(1).rel = 1;
  db_module::res_seddb.allocate(0, 1);
  db_module::res_seddb(1).nsed = 1000.f;  // above the pond's concentration: nothing decays
  auto& tables = decision_table_module::res_rel_dtbls;
  tables.allocate(0, 1);
  tables(1).num_acts = 1;
  tables(1).acts.allocate(1, 1);
  tables(1).acts(1).option = "rate";
  tables(1).acts(1).const1 = 0.001f;  // 86.4 m3 a day
  tables(1).act_index.allocate(1, 1, 0);
  int j = 1;
  hru_wetland_init(j);
  hru_wet_stor(1).flo = 2000.f;
  hru_wet_stor(1).sed = 0.02f;
  w.precip = 0.f;
  irrig(1).applied = 0.f;
  sedyld(1) = 0.f;
  hru_wetland_daily();
  const float v = hru_wet_stor(1).flo;
  EXPECT_NEAR(-hru_wet_bal(1).outflow, 86.4f, 1e-3f);
  // Released at the concentration of the water that stays.
  EXPECT_NEAR(sedyld(1), 0.02f * 86.4f / v, 1e-7f);
  EXPECT_NEAR(sedyld(1) + hru_wet_stor(1).sed, 0.02f, 1e-7f);
  decision_table_module::res_rel_dtbls = {};
  db_module::res_seddb = {};
}
