// HRU wetlands: start volumes and areas, the soil's limit on seepage and the day's balance.
#include <gtest/gtest.h>

#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/hru_wetland.h"
#include "hru/soil_module.h"
#include "hru_support.h"
#include "input/database_counts_module.h"
#include "input/reservoir_db.h"
#include "input/wetland_db.h"
#include "management/decision_table_module.h"
#include "objects/hydrograph.h"
#include "plant/organic_mineral_mass_module.h"
#include "water_bodies/reservoir_module.h"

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
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  reservoir_module::WATER_BODY_DAY pond_day;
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
    hday.w.precip = hday.precip_net = c.precip;  // no leaves, no snow: all of it reaches the pond
    irrig(1).applied = c.applied;
    hru_wetland_daily(hday, pond_day);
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

// Irrigation water that runs off the paddy leaves as the HRU's surface runoff beside the
// release; only the applied share enters the pond.
TEST(HruWetland, IrrigationRunoffLeavesWithTheRelease) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  reservoir_module::WATER_BODY_DAY pond_day;
  wetland_hru(1.f);
  int j = 1;
  hru_wetland_init(j);
  hru_wet_stor(1).flo = 200.f;
  hru_wet_bal(1).vol_beg = 200.f;
  day.w.precip = day.precip_net = 0.f;
  irrig(1).applied = 5.f;
  irrig(1).runoff = 2.f;
  hru_wetland_daily(day, pond_day);
  const auto& bal = hru_wet_bal(1);
  EXPECT_FLOAT_EQ(bal.irrig, 50.f);
  EXPECT_NEAR(bal.vol_end, bal.vol_beg + bal.irrig + bal.seepage + bal.outflow, 1e-3f);
  EXPECT_NEAR(surq_gen(1), -bal.outflow / 10.f + 2.f, 1e-5f);
  EXPECT_FLOAT_EQ(irrig(1).runoff, 0.f);
}

// The release takes its share of the pond's sediment into the HRU's sediment yield; what stays
// is kept in the pond.
TEST(HruWetland, ReleaseCarriesItsShareOfTheSediment) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  reservoir_module::WATER_BODY_DAY pond_day;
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
  hday.w.precip = hday.precip_net = 0.f;
  irrig(1).applied = 0.f;
  sedyld(1) = 0.f;
  hru_wetland_daily(hday, pond_day);
  const float v = hru_wet_stor(1).flo;
  EXPECT_NEAR(-hru_wet_bal(1).outflow, 86.4f, 1e-3f);
  // Released at the concentration of the water that stays.
  EXPECT_NEAR(sedyld(1), 0.02f * 86.4f / v, 1e-7f);
  EXPECT_NEAR(sedyld(1) + hru_wet_stor(1).sed, 0.02f, 1e-7f);
  decision_table_module::res_rel_dtbls = {};
  db_module::res_seddb = {};
}

namespace {

// HRU 1 of area_ha with a wetland whose initial set names "om_water.ini" set 2, a water of
// concentrations (mg/L) filling flo of the principal volume.
void wetland_with_initial_water(float area_ha, const hydrograph_module::HYDROGRAPH& conc) {
  wetland_hru(area_ha);
  db_module::wet_data(1).init = 1;
  reservoir_module::wet_init_links.allocate(0, 1);
  reservoir_module::wet_init_links(1).org_min = 2;
  water_body_ini_module::om_water_ini.allocate(0, 2);
  water_body_ini_module::om_water_ini(2) = conc;
  database_counts_module::database_counts.om_water_ini_count = 2;
}

// Top soil layer pools of HRU 1, created for nly layers.
organic_mineral_mass_module::SOIL_PROFILE_MASS1& wetland_soil_pools(int nly) {
  auto& s1 = organic_mineral_mass_module::soil1;
  s1.allocate(1, 1);
  auto& s = s1(1);
  s.nly = nly;
  s.mn.allocate(1, nly);
  s.mp.allocate(1, nly);
  s.hact.allocate(1, nly);
  return s;
}

float pond_n(const hydrograph_module::HYDROGRAPH& h) { return h.orgn + h.no3 + h.nh3 + h.no2; }
float pond_p(const hydrograph_module::HYDROGRAPH& h) { return h.sedp + h.solp; }

}  // namespace

// The pond starts from its "om_water.ini" set: flo times the principal volume, concentrations
// turned into masses in that water; its wetted area follows the shape coefficients.
TEST(HruWetlandInit, InitialWaterFromTheOrganicMineralSet) {
  hydrograph_module::HYDROGRAPH c{};
  c.flo = 0.5f;
  c.sed = 100.f;  // mg/L
  c.no3 = 2.f;
  c.orgn = 1.f;
  wetland_with_initial_water(3.f, c);
  int j = 1;
  hru_wetland_init(j);
  const auto& v = hru_wet_stor(1);
  EXPECT_FLOAT_EQ(hru_wet_body(1).pvol, 15000.f);  // 500 mm over 3 ha
  EXPECT_FLOAT_EQ(v.flo, 7500.f);
  EXPECT_NEAR(v.sed, 0.75f, 1e-6f);  // t
  EXPECT_NEAR(v.no3, 15.f, 1e-4f);   // kg
  EXPECT_NEAR(v.orgn, 7.5f, 1e-4f);
  // Half full with c13 = c14 = c15 = 1: r = (-1 - sqrt(3)) / 2 + 1.
  EXPECT_NEAR(hru_wet_area(1), 3.f * 0.1f * (1.f + (-1.f - std::sqrt(3.f)) / 2.f + 1.f), 1e-5f);

  // A set name that matched nothing (position 0) leaves the pond empty.
  wetland_with_initial_water(3.f, c);
  reservoir_module::wet_init_links(1).org_min = 0;
  hru_wetland_init(j);
  EXPECT_FLOAT_EQ(hru_wet_stor(1).flo, 0.f);
  EXPECT_FLOAT_EQ(hru_wet_area(1), 0.f);
}

// The starting water brings the concentrations of the wetland's constituent set.
TEST(HruWetlandInit, InitialConstituentsFollowTheStartingWater) {
  hydrograph_module::HYDROGRAPH c{};
  c.flo = 0.5f;
  wetland_with_initial_water(3.f, c);
  constituent_mass_module::constituent_catalog.cs_list.num = 3;
  auto& wet = hru_cs_module::hru_wet_cs;
  wet.allocate(1, 1);
  wet(1).cs.allocate(1, 3, 9.f);
  wet(1).cs_conc.allocate(1, 3, 9.f);
  db_module::res_csdb.allocate(0, 1);
  db_module::res_csdb(1).cs_conc_init[0] = 1.f;
  db_module::res_csdb(1).cs_conc_init[1] = 2.f;
  db_module::res_csdb(1).cs_conc_init[2] = 3.f;
  database_counts_module::database_counts.cs_res_count = 1;
  for (int set : {1, 0}) {
    SCOPED_TRACE(set);
    db_module::wet_data(1).cs = set;
    int j = 1;
    hru_wetland_init(j);
    for (int i = 1; i <= 3; ++i) {
      const float conc = set == 1 ? static_cast<float>(i) : 0.f;
      EXPECT_FLOAT_EQ(wet(1).cs_conc(i), conc);
      EXPECT_NEAR(wet(1).cs(i), conc / 1000.f * 7500.f, 1e-4f);  // g/m3 in 7500 m3, kg
    }
  }
}

// A wetland's weir is the one its release table's "weir" action names.
TEST(HruWetlandInit, WeirRecordFromTheReleaseTable) {
  wetland_hru(3.f);
  db_module::wet_data(1).rel = 1;
  db_module::res_weir.allocate(0, 2);
  db_module::res_weir(2).weir_hgt = 0.2f;
  db_module::res_weir(2).weir_c = 1.5f;
  auto& tables = decision_table_module::res_rel_dtbls;
  tables.allocate(0, 1);
  tables(1).num_acts = 2;
  tables(1).acts.allocate(1, 2);
  tables(1).acts(1).option = "rate";
  tables(1).acts(2).option = "weir";
  tables(1).act_index.allocate(1, 2, 0);
  tables(1).act_index(2) = 2;
  int j = 1;
  hru_wetland_init(j);
  const auto& b = hru_wet_body(1);
  EXPECT_EQ(b.weir, 2);
  EXPECT_FLOAT_EQ(b.weir_hgt, 0.2f);
  EXPECT_FLOAT_EQ(b.weir_c, 1.5f);
  EXPECT_FLOAT_EQ(b.pvol, 6000.f);   // 0.2 m over 3 ha
  EXPECT_FLOAT_EQ(b.evol, 24000.f);  // the emergency depth's volume is larger than 1.2 x 6000
  decision_table_module::res_rel_dtbls = {};
}

// Five days of a wetland with inflow, rain, a paddy supply, seepage, a steady release and
// settling: water, sediment, nitrogen and phosphorus close (start + in = end + out + seepage +
// settled), and the seepage's nutrients arrive in the top soil layer.
TEST(HruWetland, SeveralDaysBalanceClose) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  reservoir_module::WATER_BODY_DAY pond_day;
  hydrograph_module::HYDROGRAPH c{};
  c.flo = 0.4f;    // 2000 m3 of the 5000 m3 principal volume
  c.sed = 200.f;   // mg/L
  c.no3 = 3.f;
  c.orgn = 1.f;
  c.nh3 = 0.5f;
  c.solp = 0.2f;
  c.sedp = 0.1f;
  wetland_with_initial_water(1.f, c);
  auto& soil = wetland_soil_pools(2);
  auto& wd = db_module::wet_data(1);
  wd.rel = wd.sed = wd.nut = 1;
  auto& tables = decision_table_module::res_rel_dtbls;
  tables.allocate(0, 1);
  tables(1).num_acts = 1;
  tables(1).acts.allocate(1, 1);
  tables(1).acts(1).option = "rate";
  tables(1).acts(1).const1 = 0.0005f;  // 43.2 m3 a day
  tables(1).act_index.allocate(1, 1, 0);
  db_module::res_seddb.allocate(0, 1);
  db_module::res_seddb(1).nsed = 50.f;
  db_module::res_seddb(1).sed_decay = 0.5f;
  db_module::res_seddb(1).sed_velocity = 0.1f;
  db_module::res_nut.allocate(0, 1);
  auto& nut = db_module::res_nut(1);
  nut.mid_start_mon = 1;
  nut.mid_end_mon = 12;
  nut.nsetlr1 = nut.psetlr1 = 0.02f;
  time_module::sim_time.mon = 6;  // in the settling season
  int j = 1;
  hru_wetland_init(j);

  const auto start = hru_wet_stor(1);
  double water_in = 0, water_out = 0, sed_in = 0, sed_out = 0, n_in = 0, n_out = 0, p_in = 0, p_out = 0;
  double n_seep = 0, p_seep = 0, sed_settled = 0, n_settled = 0, p_settled = 0;
  const float rain[] = {5.f, 0.f, 12.f, 0.f, 3.f};
  for (int day = 0; day < 5; ++day) {
    SCOPED_TRACE(day);
    // The HRU step adds the day's run-on to the pond before the wetland step.
    hydrograph_module::HYDROGRAPH in{};
    in.flo = 100.f;
    in.sed = 0.05f;
    in.no3 = 0.5f;
    in.orgn = 0.2f;
    in.solp = 0.05f;
    hru_wet_in_d(1) = in;
    hru_wet_stor(1) = hydrograph_module::hyd_add(hru_wet_stor(1), in);
    hru_wet_bal(1) = {};
    hru_wet_bal(1).inflow = in.flo;
    hday.w.precip = hday.precip_net = rain[day];
    irrig(1) = {};
    if (day == 1) {  // a supply of 40 m3 reaching the pond whole
      irrig(1).applied = 4.f;
      irrig(1).water.flo = 40.f;
      irrig(1).water.no3 = 0.2f;
      irrig(1).water.solp = 0.01f;
    }
    const float irr_n = irrig(1).water.no3, irr_p = irrig(1).water.solp;
    hru_wetland_daily(hday, pond_day);
    const auto& bal = hru_wet_bal(1);
    const auto& out = hru_wet_out_d(1);
    const auto& sp = hru_wet_seep(1);
    const auto& st = pond_day.wbody_settled;
    EXPECT_NEAR(-bal.outflow, 43.2f, 1e-3f);
    EXPECT_NEAR(-bal.seepage, 24.f, 1e-3f);  // 0.1 mm/h for a day on 1 ha
    water_in += in.flo + bal.precip + bal.irrig;
    water_out += -bal.outflow - bal.seepage;
    sed_in += in.sed;
    sed_out += out.sed;
    sed_settled += st.sed;
    n_in += pond_n(in) + irr_n;
    n_out += pond_n(out);
    n_seep += sp.no3 + sp.nh3 + sp.orgn;
    n_settled += pond_n(st);
    p_in += pond_p(in) + irr_p;
    p_out += pond_p(out);
    p_seep += sp.solp + sp.sedp;
    p_settled += st.sedp + st.solp;
    EXPECT_FLOAT_EQ(bal.vol_end, hru_wet_stor(1).flo);
  }
  const auto& end = hru_wet_stor(1);
  EXPECT_NEAR(start.flo + water_in, end.flo + water_out, 1e-2);
  EXPECT_NEAR(start.sed + sed_in, end.sed + sed_out + sed_settled, 1e-6);
  EXPECT_NEAR(pond_n(start) + n_in, pond_n(end) + n_out + n_seep + n_settled, 1e-4);
  EXPECT_NEAR(pond_p(start) + p_in, pond_p(end) + p_out + p_seep + p_settled, 1e-5);
  EXPECT_GT(sed_settled, 0.);
  EXPECT_GT(n_settled, 0.);
  EXPECT_GT(p_settled, 0.);
  EXPECT_GT(n_seep, 0.);
  // On 1 ha the seepage's kg are kg/ha of the top layer.
  EXPECT_NEAR(soil.mn(1).no3 + soil.mn(1).nh4 + soil.hact(1).nitrogen, n_seep, 1e-5);
  EXPECT_NEAR(soil.mp(1).lab + soil.hact(1).phosphorus, p_seep, 1e-6);
  EXPECT_FLOAT_EQ(soil.mn(2).no3, 0.f);
  // The day's irrigation water was taken into the pond once.
  EXPECT_FLOAT_EQ(irrig(1).water.flo, 0.f);
  decision_table_module::res_rel_dtbls = {};
  db_module::res_seddb = {};
  db_module::res_nut = {};
}

// A pond dry at dawn that releases the day's rain erodes its bed by the soil-loss equation; the
// release takes its share and the rest stays in the pond.
TEST(HruWetland, DryPondReleaseErodesItsBed) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  reservoir_module::WATER_BODY_DAY pond_day;
  wetland_hru(1.f);
  wetland_soil_pools(2);
  db_module::wet_data(1).rel = 1;
  auto& tables = decision_table_module::res_rel_dtbls;
  tables.allocate(0, 1);
  tables(1).num_acts = 1;
  tables(1).acts.allocate(1, 1);
  tables(1).acts(1).option = "rate";
  tables(1).acts(1).const1 = 0.001f;  // 86.4 m3 a day
  tables(1).act_index.allocate(1, 1, 0);
  hru(1).usle_mult = 0.5f;
  int j = 1;
  hru_wetland_init(j);
  hru_wet_bal(1) = {};
  hru_wet_in_d(1) = {};
  irrig(1) = {};
  hday.w.precip = hday.precip_net = 50.f;  // 500 m3 on 1 ha
  sedyld(1) = 0.f;
  hru_wetland_daily(hday, pond_day);
  const float o = 86.4f, q_mm = 8.64f;
  const float peak = 484.f / 6578.6f * 1.f * q_mm / 1.f / 35.3f;  // time of concentration 1 h
  const float sed = std::pow(10.f * q_mm * peak, 0.56f) * c_factor(1) * 0.5f;
  const float v = hru_wet_stor(1).flo;
  EXPECT_NEAR(v, 500.f - 24.f - o, 1e-3f);
  EXPECT_NEAR(hday.wet_eroded, sed, 1e-6f);
  EXPECT_NEAR(sedyld(1), sed * o / (o + v), 1e-6f);
  EXPECT_NEAR(sedyld(1) + hru_wet_stor(1).sed, sed, 1e-6f);

  // With water at dawn the release takes settled pond water only.
  hru_wet_bal(1) = {};
  sedyld(1) = 0.f;
  hday.w.precip = hday.precip_net = 0.f;
  hru_wetland_daily(hday, pond_day);
  EXPECT_FLOAT_EQ(hday.wet_eroded, 0.f);
  decision_table_module::res_rel_dtbls = {};
}

// The pond takes the water that reaches the ground, as the HRU day leaves it: 10 mm of rain of
// which the canopy kept 2.5 mm and 1.5 mm fell as snow give 60 m3 on 1 ha, not 100 m3; a day
// of 4 mm of melt and no rain gives 40 m3.
TEST(HruWetland, PondReceivesTheWaterReachingTheGround) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  reservoir_module::WATER_BODY_DAY pond_day;
  struct Case {
    float precip, reaching, pond_mm;
  };
  const Case cases[] = {{10.f, 6.f, 6.f}, {0.f, 4.f, 4.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reaching);
    wetland_hru(1.f).k = 0.f;  // a tight bottom: no seepage
    int j = 1;
    hru_wetland_init(j);
    hru_wet_stor(1).flo = 1000.f;
    day.w.precip = c.precip;
    day.precip_net = c.reaching;
    hru_wetland_daily(day, pond_day);
    const auto& bal = hru_wet_bal(1);
    EXPECT_FLOAT_EQ(bal.precip, 10.f * c.pond_mm);
    EXPECT_FLOAT_EQ(hru_wet_stor(1).flo, 1000.f + 10.f * c.pond_mm);
  }
}

// Every layer of a deep profile counts: 70 layers held at 0.9 of saturation that pass the
// seepage down until five tight layers at the bottom stop it; the 20 mm come back up through
// all the full layers above and the profile takes none of it.
TEST(HruWetland, SoilLimitSeesEveryLayerOfADeepProfile) {
  soil_module::SOIL_PROFILE sol;
  sol.nly = 70;
  sol.phys.allocate(1, sol.nly);
  for (int k = 1; k <= sol.nly; ++k) {
    auto& p = sol.phys(k);
    p.z = 10.f * static_cast<float>(k);
    p.ul = 10.f;
    p.st = 9.f;
    p.k = k <= 65 ? 100.f : 0.f;
  }
  EXPECT_FLOAT_EQ(wetland_seep_excess(sol, 20.f), 20.f);
  for (int k = 66; k <= 70; ++k) sol.phys(k).k = 100.f;  // all layers drain: the seepage passes
  EXPECT_FLOAT_EQ(wetland_seep_excess(sol, 20.f), 0.f);
}
