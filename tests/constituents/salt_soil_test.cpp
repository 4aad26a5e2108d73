// Salt in HRU soils: the start of the layers, the leaching through the profile and the
// equilibrium chemistry of the layers, aquifers and gwflow cells.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_soil_constituents.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/soil_transport.h"
#include "gwflow/gwflow_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "output/salt/salt_output_writers.h"
#include "support/test_folder.h"
#include "constituents/salt_support.h"
#include "water_bodies/aquifer_module.h"

using salt_test::Layer;
using salt_test::layer;

namespace {

float soil_total(int ion) {
  float s = 0.f;
  for (int k = 1; k <= soil_module::soil(1).nly; ++k) s += layer(k).salt(ion);
  return s;
}

}  // namespace

TEST(SaltSoil, LeachingOfOneLayer) {
  salt_test::salt_list();
  Layer l;
  l.st = 30.f;
  l.ul = 50.f;
  l.prk = 20.f;
  l.flat = 5.f;
  salt_test::one_hru({l});
  hru_module::surq_gen(1) = 10.f;
  layer(1).salt(4) = 10.f;  // na, kg/ha
  hru_salt_soil_flux(1, 0.f);
  // w = 35 mm; c = (1 - exp(-35 / (0.5 x 50))) x 10 / 35 = 0.215258 kg/ha per mm; the
  // coefficient 0.1 on runoff and lateral flow of the first layer.
  using namespace salt_module;
  EXPECT_NEAR(salt_surq(1, 4), 0.215258f, 1e-5);
  EXPECT_NEAR(salt_latq(1, 4), 0.107629f, 1e-5);
  EXPECT_NEAR(salt_perc(1, 4), 4.305160f, 1e-4);
  EXPECT_NEAR(layer(1).salt(4), 5.371953f, 1e-4);
  // 5.37195 kg/ha in 30 mm on 1 ha (300 m3): 17.9065 mg/L.
  EXPECT_NEAR(layer(1).salt_conc(4), 17.9065f, 1e-3);
  EXPECT_FLOAT_EQ(salt_tile(1, 4), 0.f);  // no drain
}

// A drain layer keeps its whole lateral flow: the tile water the routing took from the layers
// above field capacity sits in their lateral flow, and the tile flow leaves besides. w = 2 + 4 mm;
// c = (1 - exp(-6 / 25)) x 10 / 6 = 0.355620 kg/ha per mm; tile 4c; lateral 2 x 0.1 x c.
TEST(SaltSoil, DrainLayerKeepsItsLateralFlow) {
  salt_test::salt_list();
  Layer l;
  l.flat = 2.f;
  salt_test::one_hru({l});
  hru_module::hru(1).drain_layer = 1;
  layer(1).salt(4) = 10.f;
  hru_salt_soil_flux(1, 4.f);  // 4 mm of tile flow
  using namespace salt_module;
  EXPECT_NEAR(salt_tile(1, 4), 1.422481f, 1e-5);
  EXPECT_NEAR(salt_latq(1, 4), 0.0711240f, 1e-6);
  EXPECT_NEAR(layer(1).salt(4), 10.f - 1.422481f - 0.0711240f, 1e-4);
}

TEST(SaltSoil, TransportBalanceClosesWithTileAndGroundwaterDelivery) {
  salt_test::salt_list();
  std::vector<Layer> ls(3);
  ls[0].prk = 12.f, ls[0].flat = 2.f;
  ls[1].prk = 8.f, ls[1].flat = 7.f;  // the drain layer
  ls[2].prk = 5.f, ls[2].flat = 1.f;
  ls[2].st = 0.f;                      // a dry bottom layer still passes salt on
  salt_test::one_hru(ls, 2.5f);
  hru_module::hru(1).drain_layer = 2;
  hru_module::surq_gen(1) = 6.f;
  // gwflow brings salt into the layers.
  auto& gw = gwflow_module::gw_control;
  gw.solute_flag = 1;
  gw.soil_flag = 1;
  gw.n_solutes = 10;
  gwflow_module::hru_gw_soil_mass.allocate(1, 1, 1, 3, 1, 10, 0.f);
  gwflow_module::hru_gw_soil_mass(1, 3, 4) = 0.7f;  // na (solute 4 = ion 2) into layer 3
  gwflow_module::hru_perc_mass.allocate(1, 1, 1, 10, 0.f);
  basin_module::basin_codes.gwflow_on = 1;
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 8; ++i) layer(k).salt(i) = 1.f + i + 3.f * k;
  layer(1).salt(8) = 5e-7f;  // a trace stays where it is
  float before[9];
  for (int i = 1; i <= 8; ++i) before[i] = soil_total(i);
  hru_salt_soil_move(1, 4.f);  // 4 mm of tile flow
  using namespace salt_module;
  for (int i = 1; i <= 8; ++i) {
    const float out = salt_surq(1, i) + salt_tile(1, i) + salt_latq(1, i) + salt_perc(1, i);
    EXPECT_NEAR(before[i] + salt_gwup(1, i), soil_total(i) + out, 1e-4f) << i;
    EXPECT_GT(salt_tile(1, i), 0.f) << i;
    EXPECT_FLOAT_EQ(gwflow_module::hru_perc_mass(1, i + 2), salt_perc(1, i)) << i;
  }
  EXPECT_FLOAT_EQ(salt_gwup(1, 2), 0.7f);
  EXPECT_FLOAT_EQ(layer(3).salt_conc(1), 0.f);  // no water, no concentration
  gw = {};
}

TEST(SaltSoil, OtherConstituentsMoveByTheirOwnMassPerMmOfWater) {
  reset_all_modules();
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.cs_list.num = 3;
  cat.total = 3;
  Layer a;
  a.st = 40.f, a.prk = 10.f, a.flat = 2.f;
  Layer b;
  b.st = 0.f, b.prk = 0.f;  // no water: its own mass does not move
  salt_test::one_hru({a, b});
  hru_module::surq_gen(1) = 4.f;
  for (int k = 1; k <= 2; ++k) {
    layer(k).cs.allocate(1, 3, 2.f);
    layer(k).cs_conc.allocate(1, 3, 0.f);
  }
  hru_cs_soil_flux(1, 0.f);
  using namespace salt_module;
  // 2 kg/ha over 40 mm: 0.05 kg/ha per mm; runoff 4 mm, lateral 2 mm, percolation 10 mm.
  EXPECT_NEAR(cs_surq(1, 1), 0.2f, 1e-6);
  EXPECT_NEAR(cs_latq(1, 1), 0.1f, 1e-6);
  EXPECT_NEAR(layer(1).cs(1), 2.f - 0.2f - 0.1f - 0.5f, 1e-6);
  EXPECT_NEAR(layer(2).cs(1), 2.5f, 1e-6);  // gets the carry and keeps it
  EXPECT_FLOAT_EQ(cs_perc(1, 1), 0.f);
  // With the HRU's reaction set, lateral flow carries its multiplier of the concentration.
  for (int k = 1; k <= 2; ++k) layer(k).cs.allocate(1, 3, 2.f);
  cs_reactions_module::hru_cs_reaction_sets.allocate(1, 1);
  cs_reactions_module::hru_cs_reaction_sets(1).cs_lat_coef = 0.5f;
  for (auto* p : {&cs_surq, &cs_latq, &cs_tile, &cs_perc, &cs_gwup}) p->fill(0.f);
  hru_cs_soil_flux(1, 0.f);
  EXPECT_NEAR(cs_latq(1, 1), 0.05f, 1e-6);
}

TEST(SaltSoil, LayersStartFromTheHrusSaltSet) {
  salt_test::salt_list();
  Layer l;
  l.st = 25.f;
  salt_test::one_hru({l, l}, 4.f);
  hru_cs_module::hru_soil_cs = {};
  using namespace salt_module;
  salt_soil_init_count = 1;
  salt_soil_init_db.allocate(1, 1);
  salt_soil_init_db(1).name = "saline";
  salt_soil_init_db(1).soil_set.allocate(1, 13, 0.f);
  for (int i = 1; i <= 13; ++i) salt_soil_init_db(1).soil_set(i) = 10.f * i;
  salt_irrigation_count = 1;
  salt_irrigation_db.allocate(1, 1);
  salt_irrigation_db(1).conc.allocate(1, 8, 3.f);
  // The HRU's soil-plant constituent set names the salt set.
  cs_soil_plant_module::soil_plant_cs_sets.allocate(1, 2);
  cs_soil_plant_module::soil_plant_cs_sets(1).salt_set = "fresh";
  cs_soil_plant_module::soil_plant_cs_sets(2).salt_set = "saline";
  cs_soil_plant_module::soil_plant_cs_sets(1).salt_ini = 0;  // "fresh" is not in the file
  cs_soil_plant_module::soil_plant_cs_sets(2).salt_ini = 1;
  hru_module::hru(1).db.soil_plant_init = 2;
  hru_salt_soil_alloc();
  EXPECT_EQ(hru_salt_set(1), 1);
  // 25 mm of water at 40 mg/L (ion 4): 0.025 m x 10000 m2 x 40 g/m3 = 10 kg/ha.
  EXPECT_NEAR(layer(2).salt(4), 10.f, 1e-4);
  EXPECT_FLOAT_EQ(layer(2).salt_conc(4), 40.f);
  EXPECT_FLOAT_EQ(layer(1).salt_min(5), 130.f);
  EXPECT_FLOAT_EQ(hru_cs_module::hru_irr_salt(1).salt_conc(8), 3.f);
  // An HRU whose set names no salt record starts without salt.
  hru_module::hru(1).db.soil_plant_init = 1;
  hru_cs_module::hru_soil_cs = {};
  hru_salt_soil_alloc();
  EXPECT_EQ(hru_salt_set(1), 0);
  EXPECT_FLOAT_EQ(layer(2).salt(4), 0.f);
}

TEST(SaltSoil, GypsumDissolvesIntoTheLayerWaterAndTheDissolutionIsBooked) {
  salt_test::salt_list();
  Layer l;  // 100 mm, bulk density 1.5, 30 mm of water: 1.5e6 kg/ha of soil, 300 m3/ha of water
  salt_test::one_hru({l});
  layer(1).salt_min(3) = 0.5f;
  hru_salt_soil_chem(1);
  const float ca = layer(1).salt(2), so4 = layer(1).salt(1);
  // sqrt(7.888E-5) mol/L in 300 m3: 2664 mol, 106.8 kg of ca and 255.9 kg of so4.
  EXPECT_NEAR(ca, 106.79f, 0.05f);
  EXPECT_NEAR(so4, 255.95f, 0.1f);
  const float dssl = hru_cs_module::hru_salt_bal(1)(1).dssl;
  EXPECT_NEAR(dssl, ca + so4, 1e-3f);
  // The mineral lost what the water gained (136.14 g of gypsum per 136.14 g of ions).
  const float lost = (0.5f - layer(1).salt_min(3)) / 100.f * 1.5e6f;
  EXPECT_NEAR(lost, dssl, dssl * 2e-3f);
}

// Twelve layers, more than the chemistry takes side by side at once: each wet layer with gypsum
// dissolves as the single layer above does, a dry layer keeps its salt and minerals, a wet layer
// without salt stays without, and the day's dissolution sums the ten gypsum layers.
TEST(SaltSoil, EachOfManyLayersReactsOnItsOwn) {
  salt_test::salt_list();
  std::vector<salt_test::Layer> ls(12);
  ls[3].st = 0.f;  // layer 4 is dry
  salt_test::one_hru(ls);
  for (int k = 1; k <= 12; ++k)
    if (k != 7) layer(k).salt_min(3) = 0.5f;  // layer 7 holds neither ions nor minerals
  layer(4).salt_min(3) = 2.f;
  hru_salt_soil_chem(1);
  for (int k = 1; k <= 12; ++k) {
    const auto& ex = salt_module::hru_salt_exchanger(1)(k);
    if (k == 4) {
      EXPECT_FLOAT_EQ(layer(k).salt(2), 0.f);
      EXPECT_FLOAT_EQ(layer(k).salt_min(3), 2.f);
      EXPECT_EQ(ex.set, 0) << "a dry layer's exchanger is not started";
    } else if (k == 7) {
      EXPECT_FLOAT_EQ(layer(k).salt(2), 0.f);
      EXPECT_FLOAT_EQ(layer(k).salt_min(3), 0.f);
      EXPECT_EQ(ex.set, 1);
    } else {
      EXPECT_NEAR(layer(k).salt(2), 106.79f, 0.05f) << k;
      EXPECT_NEAR(layer(k).salt(1), 255.95f, 0.1f) << k;
      EXPECT_EQ(ex.set, 1);
    }
  }
  EXPECT_NEAR(hru_cs_module::hru_salt_bal(1)(1).dssl, 10.f * (106.79f + 255.95f), 1.5f);
}

TEST(SaltSoil, ADryLayerKeepsItsSaltAndMinerals) {
  salt_test::salt_list();
  Layer dry;
  dry.st = 0.f;
  salt_test::one_hru({dry});
  layer(1).salt(4) = 3.f;
  layer(1).salt_min(3) = 2.f;
  hru_salt_soil_chem(1);
  EXPECT_FLOAT_EQ(layer(1).salt(4), 3.f);
  EXPECT_FLOAT_EQ(layer(1).salt_min(3), 2.f);
  EXPECT_FLOAT_EQ(hru_cs_module::hru_salt_bal(1)(1).dssl, 0.f);
}

TEST(SaltSoil, MineralsAboveAHundredPercentAreReportedAndHeld) {
  salt_test::salt_list();
  Layer l;
  salt_test::one_hru({l});
  // 10 mol/L of na and cl in 300 m3/ha: rock salt precipitates onto 99.5 % NaCl.
  layer(1).salt(4) = 10.f * 23.f * 300.f;
  layer(1).salt(6) = 10.f * 35.45f * 300.f;
  layer(1).salt_min(5) = 99.5f;
  hru_salt_soil_chem(1);
  EXPECT_FLOAT_EQ(layer(1).salt_min(5), 100.f);
  EXPECT_EQ(salt_module::salt_mineral_cut_count, 1);
}

// Three layers of 300 % of each mineral: what dissolves into 30 mm of water (at most 6.1 mol/L of
// NaCl against 25.7 mol/L held, far less of the others) leaves each above 100 %, so all fifteen
// are cut to 100 and counted, those past the first ten without a report.
TEST(SaltSoil, EveryMineralAboveAHundredPercentIsCutAndCounted) {
  salt_test::salt_list();
  salt_test::one_hru({Layer{}, Layer{}, Layer{}});
  for (int k = 1; k <= 3; ++k)
    for (int m = 1; m <= 5; ++m) layer(k).salt_min(m) = 300.f;
  hru_salt_soil_chem(1);
  for (int k = 1; k <= 3; ++k)
    for (int m = 1; m <= 5; ++m) EXPECT_EQ(layer(k).salt_min(m), 100.f) << k << " " << m;
  EXPECT_EQ(salt_module::salt_mineral_cut_count, 15);
}

TEST(SaltSoil, CationExchangeConservesEachIonAcrossDays) {
  salt_test::salt_list();
  Layer l;  // 100 mm at bulk density 1.5: 1.5e6 kg/ha of soil, 1.5 kg/ha per mg/kg
  salt_test::one_hru({l});
  // Calcium water (mg/L of ca, mg, na, k) in 300 m3/ha; no carbonate, sulfate or chloride.
  const float conc[4] = {1265.f, 0.2f, 4.09f, 0.39f};
  const int ion[4] = {2, 3, 4, 5};
  for (int n = 0; n < 4; ++n) layer(1).salt(ion[n]) = conc[n] * 0.3f;
  auto& ex = salt_module::hru_salt_exchanger(1)(1);
  double total[4];
  for (int day = 1; day <= 3; ++day) {
    if (day == 2) soil_module::soil(1).phys(1).st = 20.f;  // the layer dries
    float dissolved_before = 0.f;
    for (int i = 1; i <= 8; ++i) dissolved_before += layer(1).salt(i);
    hru_salt_soil_chem(1);
    float dissolved_after = 0.f;
    for (int i = 1; i <= 8; ++i) dissolved_after += layer(1).salt(i);
    // No mineral dissolves: the dissolution term books what the exchanger gave or took, so the
    // layer's dissolved salt moves by that term alone.
    const float dssl = hru_cs_module::hru_salt_bal(1)(1).dssl;
    EXPECT_NEAR(dissolved_after - dissolved_before, dssl, 0.05f) << day;
    if (day == 1) {
      // From the calcium water the exchanger settles at 14.69035, 0.16659, 0.07744, 0.06554
      // meq/100 g (ca 31.625, mg 0.008333, na 0.1778, k 0.01 mmol/L): on 1.5e6 kg/ha of soil it
      // takes 1.09035 x 200 x 1.5 = 327.10 kg/ha of ca and gives 0.61 of mg, 59.53 of na and 66.96
      // of k.
      EXPECT_NEAR(dssl, -200.0f, 0.2f);
    }
    for (int n = 0; n < 4; ++n) {
      const double t = layer(1).salt(ion[n]) + ex.mass[n];
      if (day == 1) {
        total[n] = t;
        // The exchanger started with 13.6, 0.17, 0.25, 0.18 meq/100 g of the layer's soil.
        EXPECT_NEAR(t, conc[n] * 0.3 + salt_exchanger_start[n] * salt_exchanger_mg_per_kg[n] * 1.5, t * 1e-4);
        // The exchanger took calcium from the water.
        if (n == 0) {
          EXPECT_NEAR(ex.mass[0], 14.69035 * 200.0 * 1.5, 0.5);
        }
      } else {
        EXPECT_NEAR(t, total[n], total[n] * 1e-5) << day << " " << n;
      }
    }
  }
}

TEST(SaltSoil, PlantUptakeChemistryChangesOnlyTheWorkConcentrations) {
  salt_test::salt_list();
  Layer l;
  salt_test::one_hru({l});
  layer(1).salt_min(3) = 0.5f;
  for (float& c : salt_module::salt_work_conc) c = 0.f;
  salt_module::salt_work_conc[4] = 7.f;  // k stays
  soil_layer_salt_chem(1, 1, 0.6f);
  // 7 mg/L of k give an ionic strength of 9E-5: gypsum dissolves to 9.2713E-3 mol/L of ca.
  EXPECT_NEAR(salt_module::salt_work_conc[1], 371.57f, 0.2f);
  EXPECT_FLOAT_EQ(salt_module::salt_work_conc[4], 7.f);
  EXPECT_FLOAT_EQ(layer(1).salt_min(3), 0.5f);
}

TEST(SaltSoil, AquiferChemistryKeepsAnEmptyAquiferAndDissolvesIntoAFullOne) {
  salt_test::salt_list();
  auto& a = salt_test::one_aquifer(10.f);
  a.salt(4) = 50.f;
  a.salt_min(3) = 1.f;
  aquifer_module::aqu_d(1).stor = 0.f;
  aqu_salt_chem(1);
  EXPECT_FLOAT_EQ(a.salt(4), 50.f);
  EXPECT_FLOAT_EQ(a.salt_min(3), 1.f);
  aquifer_module::aqu_d(1).stor = 100.f;  // 10000 m3
  aqu_salt_chem(1);
  EXPECT_GT(a.salt(2), 0.f);
  EXPECT_LT(a.salt_min(3), 1.f);
}

TEST(SaltSoil, AGwflowCellInEquilibriumHasNoChemistryMass) {
  salt_test::salt_list();
  using namespace gwflow_module;
  gw_control.n_solutes = 10;
  gw_cell.allocate(1, 1);
  gw_cell(1).sy = 0.2f;
  gw_solute.allocate(1, 10, 1, 1);
  gw_minerals.allocate(1, 5, 1, 1, 0.f);
  salt_chem_gw_cell(1, 1000.f);  // no minerals, no salt
  for (int s = 3; s <= 10; ++s) EXPECT_FLOAT_EQ(salt_module::gwflow_chem_mass(s), 0.f);
  gw_minerals(3, 1) = 1.f;  // gypsum dissolves: mass in g
  salt_chem_gw_cell(1, 1000.f);
  EXPECT_NEAR(salt_module::gwflow_chem_mass(4), 355.95f * 1000.f, 400.f);
  EXPECT_LT(gw_minerals(3, 1), 1.f);
  gw_cell(1).sy = 0.f;  // no porosity: nothing reacts
  salt_chem_gw_cell(1, 1000.f);
  EXPECT_FLOAT_EQ(salt_module::gwflow_chem_mass(4), 0.f);
  gw_control = {};
}

// A layer whose salt list is shorter than the ions moves nothing: the day's runoff, lateral, tile
// and percolation rows of the HRU read 0, not what an earlier day left in them.
TEST(SaltSoil, AnHruWhoseLayersCannotMoveItsSaltHasNoPathsOfAnEarlierDay) {
  salt_test::salt_list();
  Layer a;
  a.prk = 10.f;
  salt_test::one_hru({a, Layer{}});
  using namespace salt_module;
  for (auto* x : {&salt_surq, &salt_latq, &salt_tile, &salt_perc}) {
    x->allocate(1, 1, 1, 8, 0.f);
    (*x)(1, 6) = 3.f;  // yesterday's path
  }
  layer(2).salt.allocate(1, 4, 0.f);
  hru_constituent_day_start(1);
  hru_salt_soil_flux(1, 0.f);
  for (auto* x : {&salt_surq, &salt_latq, &salt_tile, &salt_perc}) EXPECT_EQ((*x)(1, 6), 0.f);
}

TEST(SaltSoil, TheDaysPathsAndSoilTotalsEnterTheBalanceAndStartAtZeroNextDay) {
  salt_test::salt_list();
  Layer a;
  a.prk = 10.f;
  a.flat = 2.f;
  Layer b;
  b.st = 60.f;
  salt_test::one_hru({a, b});
  hru_module::surq_gen(1) = 5.f;
  using namespace salt_module;
  for (auto* x : {&salt_surq, &salt_latq, &salt_tile, &salt_perc, &salt_gwup, &salt_wetq, &salt_wtsp, &salt_urbq})
    x->allocate(1, 1, 1, 8, 0.f);
  layer(1).salt(6) = 4.f;
  layer(2).salt(6) = 6.f;
  hru_constituent_day_start(1);
  hru_salt_soil_flux(1, 0.f);
  salt_urbq(1, 6) = 0.7f;  // the urban runoff's salt of the day reaches its balance field
  hru_salt_balance_day(1);
  const auto& bal = hru_cs_module::hru_salt_bal(1)(6);
  EXPECT_FLOAT_EQ(bal.urbq, 0.7f);
  EXPECT_FLOAT_EQ(bal.surq, salt_surq(1, 6));
  EXPECT_GT(bal.surq, 0.f);
  EXPECT_FLOAT_EQ(bal.perc, salt_perc(1, 6));
  EXPECT_FLOAT_EQ(bal.latq, salt_latq(1, 6));
  EXPECT_GT(bal.latq, 0.f);
  EXPECT_NEAR(bal.soil + bal.surq + bal.latq + bal.perc, 10.f, 1e-5);
  EXPECT_NEAR(bal.conc, 0.5f * (layer(1).salt_conc(6) + layer(2).salt_conc(6)), 1e-4);
  const float soil_day1 = bal.soil;
  // The day's end clears the balance terms; the next day's start clears the urban path.
  write_basin_salt_outputs();
  hru_constituent_day_start(1);
  EXPECT_FLOAT_EQ(salt_urbq(1, 6), 0.f);
  EXPECT_FLOAT_EQ(hru_cs_module::hru_salt_bal(1)(6).surq, 0.f);
  // The next day's paths are that day's alone: what leaves the soil is what the soil lost, with
  // no lateral flow or runoff of the day before added to it.
  hru_salt_soil_flux(1, 0.f);
  hru_salt_balance_day(1);
  const auto& next = hru_cs_module::hru_salt_bal(1)(6);
  EXPECT_GT(next.latq, 0.f);
  EXPECT_NEAR(next.soil + next.surq + next.latq + next.perc, soil_day1, 1e-5);
}

// A layer dried to its last 1e-6 mm of water holds 0.684 kg/ha of salt, 6.84e7 mg/L were it all
// dissolved (kg/ha x 100 / mm): it holds no solution, its salt stays in the layer as a crust and
// its concentrations are 0, so the HRU prints the mean of 0 and its wet layer's. Wetted to 20 mm
// the layer holds all of it again: so4 0.12 x 100 / 20 = 0.6 mg/L.
TEST(SaltSoil, ADriedLayersSaltWaitsForWaterAndABrineHoldsTheRest) {
  salt_test::salt_list();
  Layer dry;
  dry.thick = 190.f;
  dry.st = 1.0e-6f;  // 2e-8 of its 50 mm of saturated water: no solution
  Layer wet;  // 30 mm
  salt_test::one_hru({dry, wet});
  using namespace salt_module;
  for (auto* x : {&salt_surq, &salt_latq, &salt_tile, &salt_perc, &salt_gwup, &salt_wetq, &salt_wtsp, &salt_urbq})
    x->allocate(1, 1, 1, 8, 0.f);
  const float crust[8] = {0.12f, 0.16f, 0.025f, 0.04f, 0.004f, 0.035f, 0.12f, 0.18f};
  for (int i = 1; i <= 8; ++i) layer(1).salt(i) = crust[i - 1];
  layer(2).salt(4) = 120.f;  // 400 mg/L of na in 30 mm
  layer(2).salt(6) = 105.f;  // 350 mg/L of cl
  hru_constituent_day_start(1);
  hru_salt_soil_flux(1, 0.f);
  hru_salt_balance_day(1);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_FLOAT_EQ(layer(1).salt(i), crust[i - 1]) << i;
    EXPECT_EQ(layer(1).salt_conc(i), 0.f) << i;
  }
  const auto& bal = hru_cs_module::hru_salt_bal(1);
  EXPECT_EQ(bal(1).conc, 0.f);
  EXPECT_NEAR(bal(4).conc, 0.5f * 400.f, 1e-3f);
  EXPECT_NEAR(bal(1).soil, 0.12f, 1e-6f);
  // The morning chemistry leaves the dry layer as it is.
  hru_salt_soil_chem(1);
  for (int i = 1; i <= 8; ++i) EXPECT_FLOAT_EQ(layer(1).salt(i), crust[i - 1]) << i;
  // The layer wets: 0.12 kg/ha in 20 mm is 0.6 mg/L (100 mg/L is 1 kg/ha per mm).
  soil_module::soil(1).phys(1).st = 20.f;
  hru_constituent_day_start(1);
  hru_salt_soil_flux(1, 0.f);
  EXPECT_NEAR(layer(1).salt_conc(1), 0.6f, 1e-5f);
  EXPECT_NEAR(layer(1).salt_conc(8), 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(layer(2).salt_conc(4), 400.f);
  // Above the floor, at 0.1 mm (1 m3 on the ha), ions that no mineral holds stay dissolved up to a
  // saturated brine: 300 kg/ha of k and 500 of hco3 would be 3e5 and 5e5 mg/L; 3.6 / 8 of them,
  // 1.35e5 and 2.25e5 mg/L, are in the water and the rest waits undissolved in the layer's salt.
  for (int i = 1; i <= 8; ++i) layer(1).salt(i) = 0.f;
  layer(1).salt(5) = 300.f;
  layer(1).salt(8) = 500.f;
  soil_module::soil(1).phys(1).st = 0.1f;
  hru_salt_soil_flux(1, 0.f);
  EXPECT_NEAR(layer(1).salt_conc(5), 1.35e5f, 10.f);
  EXPECT_NEAR(layer(1).salt_conc(8), 2.25e5f, 10.f);
  EXPECT_FLOAT_EQ(layer(1).salt(5), 300.f);
  EXPECT_FLOAT_EQ(layer(1).salt(8), 500.f);
}

// An aquifer over 1 % gypsum whose water rises and falls (100, 300, 50, 100, 300 mm over 10 ha):
// its gypsum lies on the material that held its first water (1e4 m3 at a porosity of 0.25 and
// 1.855 kg/L: 7.42e7 kg, 7.42e5 kg of CaSO4, 5.2356e5 kg of its sulfate: 96.06 / 136.14), and
// dissolved and mineral sulfate together keep their amount: gypsum dissolves into the new water as
// the aquifer fills and comes back as it drains. The first day's pure water dissolves ca = so4 =
// sqrt(7.888e-5) mol/L: 853.2 mg/L of sulfate, 8532 kg in 1e4 m3, leaving 0.98370 % of gypsum.
// The dissolution term books the dissolved change. No exchange is made in water without
// magnesium, sodium or potassium.
TEST(SaltSoil, AnAquifersMineralsAreAStoreThatItsRisingAndFallingWaterDoesNotMakeOrLose) {
  salt_test::salt_list();
  auto& a = salt_test::one_aquifer(10.f);
  a.salt_min(3) = 1.f;
  aquifer_module::aqu_salt_d.allocate(1, 1);
  aquifer_module::aqu_salt_d(1).allocate(1, 8);
  const double material = 1.0e7 * 1.855 / 0.25;
  const double total = 0.01 * material * 96.06 / 136.14;
  const float stor[5] = {100.f, 300.f, 50.f, 100.f, 300.f};
  float gypsum = a.salt_min(3);
  for (int day = 0; day < 5; ++day) {
    aquifer_module::aqu_d(1).stor = stor[day];
    const float before = a.salt(1) + a.salt(2);
    aqu_salt_chem(1);
    const double mineral_so4 = a.salt_min(3) / 100.0 * material * 96.06 / 136.14;
    EXPECT_NEAR(a.salt(1) + mineral_so4, total, total * 2e-6) << day;
    if (day == 0) {
      EXPECT_NEAR(a.salt_conc(1), 853.2f, 0.3f);
      EXPECT_NEAR(a.salt(1), 8532.f, 3.f);
      EXPECT_NEAR(a.salt_min(3), 0.98370f, 1e-5f);
    } else if (stor[day] > stor[day - 1]) {
      EXPECT_LT(a.salt_min(3), gypsum) << day;
    } else {
      EXPECT_GT(a.salt_min(3), gypsum) << day;
    }
    gypsum = a.salt_min(3);
    EXPECT_NEAR(aquifer_module::aqu_salt_d(1)(1).dssl, a.salt(1) + a.salt(2) - before, 0.05f) << day;
  }
  const auto& ex = salt_module::aqu_salt_exchanger(1);
  EXPECT_NEAR(ex.mass[0], 13.6 * 200.0 * material * 1e-6, 0.1);
}
