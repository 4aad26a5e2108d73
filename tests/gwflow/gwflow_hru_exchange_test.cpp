// Exchanges between the cells and the HRUs: groundwater into the soil layers below the water
// table, groundwater into and seepage out of an HRU's wetland, and recharge and evapotranspiration
// through landscape-unit links. Every case checks that the cells lose exactly what the HRU gains.
#include <gtest/gtest.h>

#include <vector>

#include "calibration/calibration_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/wetland_db.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

constexpr float kHeatPerM3 = 1000.0f * 4182.0f;  // J per m3 and deg C

// n unlinked cells of 1000 m2 with ground at 60 m, bottom at 0 and specific yield 0.1, each
// storing what its head holds, as the gwflow day leaves them.
void exchange_cells(const std::vector<float>& heads) {
  const int n = static_cast<int>(heads.size());
  auto& c = gw_control;
  c.ncell = n;
  c.nactive = n;
  gw_cell.allocate(1, n);
  for (int i = 1; i <= n; ++i) {
    auto& g = gw_cell(i);
    g.status = 1;
    g.elev = 60.0f;
    g.bottom = 0.0f;
    g.area = 1000.0f;
    g.sy = 0.1f;
    g.head = g.head_ini = heads[static_cast<std::size_t>(i - 1)];
    g.stor = g.head > g.bottom ? (g.head - g.bottom) * g.area * g.sy : 0.0f;
  }
  gw_terms_day.allocate(1, n);
  gw_terms_mo.allocate(1, n);
  gw_terms_yr.allocate(1, n);
}

void exchange_heat(float temp) {
  const int n = gw_control.ncell;
  gw_control.heat_flag = 1;
  gw_heat.allocate(1, n);
  heat_terms_day.allocate(1, n);
  heat_terms_yr.allocate(1, n);
  for (int i = 1; i <= n; ++i) gw_heat(i).temp = temp;
}

// Three solutes (nitrate, soluble phosphorus, one salt ion) of uniform concentration and mass.
void exchange_solutes(float conc, float mass) {
  const int n = gw_control.ncell;
  gw_control.solute_flag = 1;
  gw_control.n_solutes = 3;
  gw_solute.allocate(1, 3, 1, n);
  sol_terms_day.allocate(1, 3, 1, n);
  sol_terms_yr.allocate(1, 3, 1, n);
  for (int s = 1; s <= 3; ++s) {
    for (int i = 1; i <= n; ++i) {
      gw_solute(s, i).conc = conc;
      gw_solute(s, i).mass = mass;
    }
  }
}

// HRU 1 of 0.1 ha (1000 m2) on a soil of three layers with bottoms at 300, 600 and 1000 mm, each
// holding 50 mm of its 200 mm of room up to saturation, at 20 deg C.
void soil_hru(float st = 50.0f) {
  hru_module::hru.allocate(0, 1);
  hru_module::hru(1).area_ha = 0.1f;
  hru_module::gwsoilq.allocate(1, 1, 0.0f);
  hru_module::gwsoiln.allocate(1, 1, 0.0f);
  hru_module::gwsoilp.allocate(1, 1, 0.0f);
  auto& sol = soil_module::soil;
  sol.allocate(0, 1);
  sol(1).nly = 3;
  sol(1).phys.allocate(1, 3);
  const float bottoms[3] = {300.0f, 600.0f, 1000.0f};
  for (int l = 1; l <= 3; ++l) {
    auto& p = sol(1).phys(l);
    p.z = bottoms[l - 1];
    p.thick = bottoms[l - 1] - (l > 1 ? bottoms[l - 2] : 0.0f);
    p.ul = 200.0f;
    p.st = st;
    p.tmp = 20.0f;
  }
  auto& s1 = organic_mineral_mass_module::soil1;
  s1.allocate(1, 1);
  s1(1).nly = 3;
  s1(1).mn.allocate(1, 3);
  s1(1).mp.allocate(1, 3);
  hru_gw_soil_mass.allocate(1, 1, 1, 20, 1, 3, 0.0f);
  gw_control.soil_flag = 1;
}

void link_hru(const std::vector<GWFLOW_HRU_CELL>& links) {
  std::vector<std::pair<int, GWFLOW_HRU_CELL>> v;
  for (const auto& l : links) v.push_back({1, l});
  hru_cells.assign(1, v);
}

float layer_water(int l) { return soil_module::soil(1).phys(l).st; }

TEST(GwflowGwToSoil, LayersBelowTheWaterTableShareByTheirSaturatedThickness) {
  struct Case {
    const char* what;
    float head;
    float bottom;            // of the cell
    float st;                // soil water of every layer before, mm
    float expect_mm[3];      // water each layer receives
  };
  // 1000 m2 of cell, all of it under the HRU, specific yield 0.1, over a soil 1 m deep.
  const Case cases[] = {
      // Water table 0.4 m down: 0.1 x 1000 x 0.6 = 60 m3, layer 2 holds 0.2 m of it, layer 3 0.4 m.
      {"table in layer 2", 59.6f, 0.0f, 50.0f, {0.0f, 20.0f, 40.0f}},
      // Inside layer 1: 0.1 x 1000 x 0.9 = 90 m3 over 0.2, 0.3 and 0.4 m of the layers.
      {"table in layer 1", 59.9f, 0.0f, 50.0f, {20.0f, 30.0f, 40.0f}},
      // Above the ground: the whole metre and no more, each layer by its thickness.
      {"table above ground", 60.5f, 0.0f, 50.0f, {30.0f, 30.0f, 40.0f}},
      // The cell stores 0.3 m x 1000 m2 x 0.1 = 30 m3 only.
      {"capped by storage", 59.6f, 59.3f, 50.0f, {0.0f, 10.0f, 20.0f}},
      // Layers 2 and 3 have 15 mm of room left; the cell keeps what they cannot take.
      {"capped by room", 59.6f, 0.0f, 185.0f, {0.0f, 15.0f, 15.0f}},
      // At the soil bottom or below, and on a dry cell, nothing moves.
      {"table at soil bottom", 59.0f, 0.0f, 50.0f, {0.0f, 0.0f, 0.0f}},
      {"dry cell", 59.6f, 59.6f, 50.0f, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& cs : cases) {
    GwProject p;
    exchange_cells({cs.head});
    gw_cell(1).bottom = cs.bottom;
    gw_cell(1).stor = cs.head > cs.bottom ? (cs.head - cs.bottom) * 1000.0f * 0.1f : 0.0f;
    const float stor0 = gw_cell(1).stor;
    soil_hru(cs.st);
    link_hru({GWFLOW_HRU_CELL{1, 1.0f, 1.0f}});
    gwflow_gw_to_soil(1);
    float total = 0.0f;
    for (int l = 1; l <= 3; ++l) {
      EXPECT_NEAR(layer_water(l) - cs.st, cs.expect_mm[l - 1], 1e-3) << cs.what << " layer " << l;
      total += cs.expect_mm[l - 1];
    }
    // mm over the HRU's 1000 m2 are the m3 the cell gave.
    EXPECT_NEAR(hru_module::gwsoilq(1), total, 1e-3) << cs.what;
    EXPECT_NEAR(gw_terms_day(1)(SOIL), -total, 1e-3) << cs.what;
    EXPECT_NEAR(gw_terms_mo(1)(SOIL), -total, 1e-3) << cs.what;
    EXPECT_NEAR(gw_terms_yr(1)(SOIL), -total, 1e-3) << cs.what;
    EXPECT_NEAR(gw_cell(1).stor, stor0 - total, 1e-2) << cs.what;
  }
}

TEST(GwflowGwToSoil, TwoCellsAddUpAndOnlyActiveLinkedCellsGive) {
  GwProject p;
  exchange_cells({59.6f, 59.6f, 59.6f});
  gw_cell(3).status = 2;
  soil_hru();
  // Half of each of cells 1 and 2 lies under the HRU: 30 m3 from each; the boundary cell gives none.
  link_hru({GWFLOW_HRU_CELL{1, 0.5f, 0.5f}, GWFLOW_HRU_CELL{2, 0.5f, 0.5f}, GWFLOW_HRU_CELL{3, 0.5f, 0.5f}});
  gwflow_gw_to_soil(1);
  EXPECT_NEAR(gw_terms_day(1)(SOIL), -30.0f, 1e-3);
  EXPECT_NEAR(gw_terms_day(2)(SOIL), -30.0f, 1e-3);
  EXPECT_FLOAT_EQ(gw_terms_day(3)(SOIL), 0.0f);
  EXPECT_NEAR(hru_module::gwsoilq(1), 60.0f, 1e-3);
  EXPECT_NEAR(layer_water(2) + layer_water(3) - 100.0f, 60.0f, 1e-3);
}

TEST(GwflowGwToSoil, SwitchedOffOrLandscapeUnitLinksMoveNothing) {
  for (int variant = 0; variant < 2; ++variant) {
    GwProject p;
    exchange_cells({59.6f});
    soil_hru();
    link_hru({GWFLOW_HRU_CELL{1, 1.0f, 1.0f}});
    if (variant == 0) gw_control.soil_flag = 0;
    if (variant == 1) gw_control.lsu_link_flag = 1;
    gwflow_gw_to_soil(1);
    EXPECT_FLOAT_EQ(gw_terms_day(1)(SOIL), 0.0f) << variant;
    EXPECT_FLOAT_EQ(layer_water(3), 50.0f) << variant;
  }
}

TEST(GwflowGwToSoil, HeatMixesIntoTheLayersAndSolutesReachTheirPools) {
  GwProject p;
  exchange_cells({59.6f});
  exchange_heat(10.0f);
  exchange_solutes(5.0f, 1.0e6f);
  gw_solute(2, 1).mass = 60.0f;  // less phosphorus than the water would carry (300 g)
  soil_hru();
  link_hru({GWFLOW_HRU_CELL{1, 1.0f, 1.0f}});
  gwflow_gw_to_soil(1);
  // 60 m3 at 10 deg C leave the cell.
  EXPECT_NEAR(heat_terms_day(1)(5) / (-kHeatPerM3 * 10.0f * 60.0f), 1.0f, 1e-5);
  EXPECT_NEAR(heat_terms_yr(1)(5) / (-kHeatPerM3 * 10.0f * 60.0f), 1.0f, 1e-5);
  // Layer 2: 50 m3 at 20 deg C and 20 m3 at 10; layer 3: 50 m3 and 40 m3; layer 1 keeps its own.
  const auto& sol = soil_module::soil(1);
  EXPECT_NEAR(sol.phys(1).tmp, 20.0f, 1e-5);
  EXPECT_NEAR(sol.phys(2).tmp, (50.0f * 20.0f + 20.0f * 10.0f) / 70.0f, 1e-4);
  EXPECT_NEAR(sol.phys(3).tmp, (50.0f * 20.0f + 40.0f * 10.0f) / 90.0f, 1e-4);
  // Nitrate: 5 g/m3 x 60 m3 = 300 g; phosphorus: the cell's 60 g; over 0.1 ha, a third to layer 2.
  EXPECT_NEAR(sol_terms_day(1, 1)(3), -300.0f, 1e-3);
  EXPECT_NEAR(sol_terms_day(2, 1)(3), -60.0f, 1e-3);
  EXPECT_NEAR(sol_terms_yr(3, 1)(3), -300.0f, 1e-3);
  const auto& s1 = organic_mineral_mass_module::soil1(1);
  EXPECT_NEAR(s1.mn(2).no3, 1.0f, 1e-5);
  EXPECT_NEAR(s1.mn(3).no3, 2.0f, 1e-5);
  EXPECT_NEAR(s1.mp(2).lab + s1.mp(3).lab, 0.6f, 1e-5);
  EXPECT_NEAR(hru_module::gwsoiln(1), 3.0f, 1e-5);
  EXPECT_NEAR(hru_module::gwsoilp(1), 0.6f, 1e-5);
  // The salt ion reaches the layers through the delivered masses, which hold the day's only.
  EXPECT_NEAR(hru_gw_soil_mass(1, 2, 3) + hru_gw_soil_mass(1, 3, 3), 3.0f, 1e-5);
  EXPECT_FLOAT_EQ(hru_gw_soil_mass(1, 1, 3), 0.0f);
  gw_cell(1).head = 58.0f;  // the next day the table lies below the soil
  gwflow_gw_to_soil(1);
  EXPECT_FLOAT_EQ(hru_gw_soil_mass(1, 3, 3), 0.0f);
}

TEST(GwflowGwToSoil, WaterTakenAfterTheSolutionIsNotTakenAgainTheNextDay) {
  GwProject p;
  exchange_cells({59.6f});
  gw_cell(1).bottom = 59.0f;
  gw_cell(1).stor = 60.0f;
  soil_hru();
  link_hru({GWFLOW_HRU_CELL{1, 1.0f, 1.0f}});
  gwflow_gw_to_soil(1);  // after the day's solution: the cell's 60 m3 go to the soil
  ASSERT_NEAR(gw_terms_day(1)(SOIL), -60.0f, 1e-3);
  // The next day a pump asks for 100 m3 of the cell before the solution: nothing is left.
  auto& c = gw_control;
  c.ts = 1.0f;
  c.watershed_area = 0.1f;
  c.pumpex_flag = 1;
  c.npumpex = 1;
  c.pump_day = 1;
  gw_nbr.assign(1, {});
  pumpex_cell.allocate(1, 1, 1);
  pumpex_period.assign(1, {{1, GWFLOW_PUMP_PERIOD{1, 1, 100.0f}}});
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.jday = 1;
  t.end_yr = 0;
  t.end_sim = 0;
  t.nbyr = 1;
  gwflow_simulate();
  EXPECT_FLOAT_EQ(gw_terms_yr(1)(PPEX), 0.0f);
  EXPECT_NEAR(gw_terms_yr(1)(SOIL), -60.0f, 1e-3);
  // The soil's 60 m3 over 1000 m2 of specific yield 0.1 lower the table 0.6 m, to the bottom.
  EXPECT_NEAR(gw_cell(1).head, 59.0f, 1e-4);
}

// HRU 1 of 1 ha at 100 m with a wetland of 0.5 ha holding `vol` m3 (stage 100 m + vol / 5000),
// a bed of 1 mm/h and the given thickness.
void wetland_hru(float vol, float bed_thk) {
  hru_module::hru.allocate(0, 1);
  auto& h = hru_module::hru(1);
  h.area_ha = 1.0f;
  h.obj_no = 1;
  h.pond_seep = 1.0f;
  h.db.surf_stor = 1;
  objects_module::spatial_object.allocate(1, 1);
  objects_module::spatial_object(1).elev = 100.0f;
  db_module::wet_data.allocate(0, 1);
  db_module::wet_data(1).hyd = 1;
  hru_module::hru_wet_stor.allocate(1, 1);
  hru_module::hru_wet_stor(1).flo = vol;
  hru_module::hru_wet_area.allocate(1, 1, 0.5f);
  hru_module::hru_wet_bal.allocate(1, 1);
  hru_module::hru_wet_in_d.allocate(1, 1);
  wetl_bed_thk.allocate(1, 1, bed_thk);
  gw_control.wetl_flag = 1;
}

void wetland_cells(const std::vector<float>& heads, const std::vector<float>& fractions) {
  exchange_cells(heads);
  for (int i = 1; i <= gw_control.ncell; ++i) {
    gw_cell(i).bottom = 90.0f;
    gw_cell(i).elev = 110.0f;
    gw_cell(i).area = 10000.0f;
    gw_cell(i).sy = 0.2f;
    gw_cell(i).stor = gw_cell(i).head > 90.0f ? (gw_cell(i).head - 90.0f) * 2000.0f : 0.0f;
  }
  std::vector<GWFLOW_HRU_CELL> links;
  for (std::size_t k = 0; k < fractions.size(); ++k) links.push_back({static_cast<int>(k) + 1, fractions[k], 0.0f});
  link_hru(links);
}

TEST(GwflowGwToWetland, InflowWhereTheTableStandsAboveThePondAndSeepageWhereBelow) {
  struct Case {
    const char* what;
    float vol;
    float bed;
    float head1, head2;
    float bottom1;     // of the first cell
    float stor1;       // what the first cell still stores today, m3
    float inflow;      // m3 into the pond
    float seepage;     // m3 the bed lets out
  };
  // Stage 100.2 m with 1000 m3; K = 0.024 m/day; the first cell has 60 % of the 5000 m2 pond.
  const Case cases[] = {
      // 0.024 x 3000 x 1.0 / 0.5 = 144 m3 in; (100.2 - 99.7) / 0.5 x 0.024 x 2000 = 48 m3 out.
      {"both ways", 1000.0f, 0.5f, 101.2f, 99.7f, 90.0f, 22400.0f, 144.0f, 48.0f},
      // Less stored in the cell than the bed would pass (earlier exchanges took the rest).
      {"capped by storage", 1000.0f, 0.5f, 101.2f, 99.7f, 90.0f, 100.0f, 100.0f, 48.0f},
      // A cell level with the stage adds nothing either way.
      {"level with the stage", 1000.0f, 0.5f, 100.2f, 100.2f, 90.0f, 20400.0f, 0.0f, 0.0f},
      // Above the stage but at its own bottom: the cell has nothing to give.
      {"dry cell above the stage", 1000.0f, 0.5f, 101.2f, 99.7f, 101.2f, 0.0f, 0.0f, 48.0f},
      // The seepage never exceeds the pond: 10 m3 over a deep table.
      {"seepage capped by the pond", 10.0f, 0.5f, 95.0f, 95.0f, 90.0f, 10000.0f, 0.0f, 10.0f},
      // Without a bed thickness the cell's stored water is the only limit, and the seepage
      // takes 0.1 m: (100.2 - 99.7) / 0.1 x 0.024 x 2000 = 240 m3.
      {"no bed thickness", 1000.0f, 0.0f, 100.5f, 99.7f, 90.0f, 500.0f, 500.0f, 240.0f},
  };
  for (const Case& cs : cases) {
    GwProject p;
    wetland_hru(cs.vol, cs.bed);
    wetland_cells({cs.head1, cs.head2}, {0.6f, 0.4f});
    gw_cell(1).bottom = cs.bottom1;
    gw_cell(1).stor = cs.stor1;
    gwflow_gw_to_wetland(1);
    const auto& bal = hru_module::hru_wet_bal(1);
    EXPECT_NEAR(bal.gw_inflow, cs.inflow, 1e-2) << cs.what;
    EXPECT_NEAR(hru_module::hru_wet_stor(1).flo, cs.vol + cs.inflow, 1e-2) << cs.what;
    EXPECT_NEAR(hru_module::hru_wet_in_d(1).flo, cs.inflow, 1e-2) << cs.what;
    EXPECT_NEAR(gw_terms_day(1)(WETL), -cs.inflow, 1e-2) << cs.what;
    EXPECT_NEAR(gw_terms_yr(1)(WETL), -cs.inflow, 1e-2) << cs.what;
    EXPECT_NEAR(gw_cell(1).stor, cs.stor1 - cs.inflow, 1e-2) << cs.what;
    EXPECT_FLOAT_EQ(gw_terms_day(2)(WETL), 0.0f) << cs.what;
    EXPECT_NEAR(-bal.seepage, cs.seepage, 1e-2) << cs.what;
  }
}

TEST(GwflowGwToWetland, ZeroAreaOrNoLinksExchangeNothing) {
  for (int variant = 0; variant < 2; ++variant) {
    GwProject p;
    wetland_hru(1000.0f, 0.5f);
    wetland_cells({101.2f, 99.7f}, {0.6f, 0.4f});
    if (variant == 0) hru_module::hru_wet_area(1) = 0.0f;
    if (variant == 1) hru_cells.assign(1, {});
    gwflow_gw_to_wetland(1);
    EXPECT_FLOAT_EQ(hru_module::hru_wet_bal(1).gw_inflow, 0.0f) << variant;
    EXPECT_FLOAT_EQ(hru_module::hru_wet_bal(1).seepage, 0.0f) << variant;
    EXPECT_FLOAT_EQ(hru_module::hru_wet_stor(1).flo, 1000.0f) << variant;
    EXPECT_FLOAT_EQ(gw_terms_day(1)(WETL), 0.0f) << variant;
  }
}

TEST(GwflowGwToWetland, NitrateAndPhosphorusComeWithTheWaterAndOtherSolutesStay) {
  GwProject p;
  wetland_hru(1000.0f, 0.5f);
  wetland_cells({101.2f, 99.7f}, {0.6f, 0.4f});
  exchange_heat(12.0f);
  exchange_solutes(2.0f, 1.0e6f);
  gwflow_gw_to_wetland(1);
  // 144 m3 at 2 g/m3: 288 g of each, 0.288 kg into the pond and its day's inflow.
  EXPECT_NEAR(sol_terms_day(1, 1)(9), -288.0f, 1e-2);
  EXPECT_NEAR(sol_terms_yr(2, 1)(9), -288.0f, 1e-2);
  EXPECT_FLOAT_EQ(sol_terms_day(3, 1)(9), 0.0f);
  EXPECT_NEAR(hru_module::hru_wet_stor(1).no3, 0.288f, 1e-5);
  EXPECT_NEAR(hru_module::hru_wet_stor(1).solp, 0.288f, 1e-5);
  EXPECT_NEAR(hru_module::hru_wet_in_d(1).no3, 0.288f, 1e-5);
  EXPECT_NEAR(heat_terms_day(1)(13) / (-kHeatPerM3 * 12.0f * 144.0f), 1.0f, 1e-5);
}

// Landscape unit 1 holds HRUs 1 and 2 (and an "hru_lte" object, which gwflow does not link);
// unit 2 holds HRU 3. Each HRU is 1 ha.
void two_units() {
  namespace cal = calibration_module;
  hru_module::hru.allocate(0, 3);
  for (int h = 1; h <= 3; ++h) hru_module::hru(h).area_ha = 1.0f;
  cal::lsu_count = 2;
  cal::lsu_elem_count = 4;
  cal::lsu_elements.allocate(1, 4);
  const char* types[4] = {"hru", "hru", "hlt", "hru"};
  const int numbers[4] = {1, 2, 1, 3};
  for (int k = 1; k <= 4; ++k) {
    cal::lsu_elements(k).obj_type = types[k - 1];
    cal::lsu_elements(k).obj_number = numbers[k - 1];
  }
  cal::lsu_units.allocate(0, 2);
  cal::lsu_units(1).element_count = 3;
  cal::lsu_units(1).elements.allocate(1, 3);
  for (int i = 1; i <= 3; ++i) cal::lsu_units(1).elements(i) = i;
  cal::lsu_units(2).element_count = 1;
  cal::lsu_units(2).elements.allocate(1, 1, 4);
  gw_control.lsu_link_flag = 1;
  gw_control.n_lsu = 2;
}

TEST(GwflowLandscapeUnits, RechargeOfAUnitsHrusGoesToItsCellsByTheirShares) {
  GwProject p;
  exchange_cells({30.0f, 30.0f, 30.0f});
  gw_cell(3).status = 2;
  bnd_near_cell.allocate(1, 3, 0);
  bnd_near_cell(3) = 2;
  exchange_solutes(0.0f, 0.0f);
  two_units();
  // Unit 1: a quarter to cell 1, half to cell 2 and a quarter to boundary cell 3, which passes it
  // to cell 2. Unit 2 has no cells: its recharge stays out of the grid.
  lsu_cells.assign(2, {{1, GWFLOW_LSU_CELL{1, 0.25f}}, {1, GWFLOW_LSU_CELL{2, 0.5f}}, {1, GWFLOW_LSU_CELL{3, 0.25f}}});
  hru_gw_rech.allocate(1, 3, 10.0f);  // 100 m3 a day from each HRU
  hru_delay_fac.allocate(1, 3, 0.0f);
  hru_rech_delayed.allocate(1, 3, 0.0f);
  hru_perc_mass.allocate(1, 3, 1, 3, 0.5f);  // kg/ha
  hru_rech_mass.allocate(1, 3, 1, 3, 0.0f);
  cell_rech_flag.allocate(1, 3, 0);
  gwflow_hru_to_cells();
  EXPECT_NEAR(gw_terms_day(1)(RECH), 50.0f, 1e-4);
  EXPECT_NEAR(gw_terms_day(2)(RECH), 150.0f, 1e-4);
  EXPECT_FLOAT_EQ(gw_terms_day(3)(RECH), 0.0f);
  EXPECT_NEAR(gw_terms_yr(2)(RECH), 150.0f, 1e-4);
  EXPECT_NEAR(rech_unplaced_day, 100.0, 1e-4);
  // 0.5 kg/ha on each of the unit's 2 ha: 1000 g, shared as the water.
  EXPECT_NEAR(sol_terms_day(1, 1)(0), 250.0f, 1e-3);
  EXPECT_NEAR(sol_terms_day(3, 2)(0), 750.0f, 1e-3);
}

TEST(GwflowLandscapeUnits, EvapotranspirationOfAUnitComesFromItsCells) {
  GwProject p;
  exchange_cells({60.5f, 59.0f});
  for (int i = 1; i <= 2; ++i) gw_cell(i).exdp = 2.0f;
  two_units();
  lsu_cells.assign(2, {{1, GWFLOW_LSU_CELL{1, 0.25f}}, {1, GWFLOW_LSU_CELL{2, 0.75f}}});
  hru_gw_et.allocate(1, 3, 10.0f);  // 100 m3 of unmet demand on each HRU
  gwflow_gw_et();
  // Unit 1 asks 200 m3: cell 1 above the ground gives its quarter in full, cell 2 halfway down
  // the extinction depth half of its three quarters.
  EXPECT_NEAR(gw_terms_day(1)(GWET), -50.0f, 1e-3);
  EXPECT_NEAR(gw_terms_day(2)(GWET), -75.0f, 1e-3);
}

}  // namespace

namespace {

// A project asking for landscape-unit links without "gwflow.lsucell" runs on its HRU links: the
// recharge and the evapotranspiration go through them (without the HUC12 links, whose marks of
// the receiving cells are then never set up).
TEST(GwflowLandscapeUnits, ConnectionTypeTwoFallingBackOnHruLinksUsesThem) {
  GwProject p;
  exchange_cells({60.5f});
  gw_cell(1).exdp = 2.0f;
  gw_control.conn_type = 2;
  gw_control.lsu_link_flag = 0;
  hru_module::hru.allocate(0, 1);
  hru_module::hru(1).area_ha = 0.1f;
  link_hru({GWFLOW_HRU_CELL{1, 1.0f, 1.0f}});
  hru_gw_rech.allocate(1, 1, 10.0f);  // 10 m3
  hru_gw_et.allocate(1, 1, 5.0f);     // 5 m3
  hru_delay_fac.allocate(1, 1, 0.0f);
  hru_rech_delayed.allocate(1, 1, 0.0f);
  gwflow_hru_to_cells();
  gwflow_gw_et();
  EXPECT_NEAR(gw_terms_day(1)(RECH), 10.0f, 1e-4);
  EXPECT_NEAR(gw_terms_day(1)(GWET), -5.0f, 1e-4);
}

}  // namespace
