// Plant growth: the partition of the plant's mass, nutrient uptake and fixation against the
// soil, grazing, the community set-up, and a season of an annual crop and a perennial grass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/surface_cover.h"
#include "hru/surface_runoff.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/plant_db.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_graze.h"
#include "plant/plant_growth.h"
#include "plant/plant_init.h"
#include "plant/plant_module.h"
#include "plant/plant_phenology.h"
#include "plant/plant_uptake.h"
#include "plant_test_support.h"

namespace {

using organic_mineral_mass_module::ORGANIC_MASS;
using organic_mineral_mass_module::pl_mass;
using organic_mineral_mass_module::soil1;
using plant_module::pcom;

// above ground = leaf + stem + seed and whole plant = above ground + root, for all four values.
void expect_parts_add_up(int j, int ipl) {
  const auto& pm = pl_mass(j);
  auto same = [](const ORGANIC_MASS& a, const ORGANIC_MASS& b, const char* what) {
    const float tol = 1e-4f * (1.f + std::fabs(a.mass));
    EXPECT_NEAR(a.mass, b.mass, tol) << what;
    EXPECT_NEAR(a.carbon, b.carbon, tol) << what;
    EXPECT_NEAR(a.nitrogen, b.nitrogen, 1e-5f * (1.f + a.nitrogen)) << what;
    EXPECT_NEAR(a.phosphorus, b.phosphorus, 1e-5f * (1.f + a.phosphorus)) << what;
  };
  using organic_mineral_mass_module::om_add;
  same(pm.ab_gr(ipl), om_add(om_add(pm.leaf(ipl), pm.stem(ipl)), pm.seed(ipl)), "above ground");
  same(pm.tot(ipl), om_add(pm.ab_gr(ipl), pm.root(ipl)), "whole plant");
}

TEST(PlantGrowth, PartitionKeepsThePartsAddingUp) {
  struct Case {
    plant_test::Plant plant;
    float mass, n, p, hi, lai;
  };
  const Case cases[] = {
      {plant_test::CORN, 5000.f, 80.f, 10.f, 0.4f, 3.f},
      {plant_test::CORN, 5000.f, 10.f, 1.f, 0.5f, 6.f},   // too little N for the seed: 90 percent goes there
      {plant_test::PASTURE, 3000.f, 60.f, 8.f, 0.f, 2.f},
      {plant_test::PASTURE, 3000.f, 1.f, 0.1f, 0.3f, 2.f},  // seed would need more than the plant has
      {plant_test::CORN, 0.f, 0.f, 0.f, 0.f, 0.f},
  };
  for (const auto& c : cases) {
    plant_test::make_hrus(1);
    plant_test::make_plant_db();
    plant_test::make_community(1, {c.plant});
    auto& pm = pl_mass(1);
    auto& gr = pcom(1).growth(1);
    pm.tot(1) = {c.mass, 0.f, c.n, c.p};
    gr.hi = c.hi;
    gr.lai = c.lai;
    gr.root_frac = 0.2f;
    plant_module::bm_grow = {100.f, 42.f, 0.f, 0.f};
    int j = 1;
    plant_mass_partition(j, 1);
    expect_parts_add_up(1, 1);
    EXPECT_NEAR(pm.tot(1).mass, c.mass + 100.f, 1e-3f);
    EXPECT_NEAR(pm.tot(1).nitrogen, c.n, 1e-6f);
    EXPECT_NEAR(pm.root(1).mass, 0.2f * pm.tot(1).mass, 1e-3f);
    if (c.plant == plant_test::CORN && c.n == 10.f) {
      EXPECT_NEAR(pm.seed(1).nitrogen, 0.9f * c.n, 1e-5f);
    }
  }
  // A plant whose maximum leaf area is 0 gets no leaf share instead of a division by zero.
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN});
  pcom(1).status(1).lai_pot = 0.f;
  pl_mass(1).tot(1) = {1000.f, 0.f, 10.f, 1.f};
  int j = 1;
  plant_mass_partition(j, 1);
  EXPECT_EQ(pl_mass(1).leaf(1).mass, 0.f);
  expect_parts_add_up(1, 1);
}

// Soil mineral N and labile P + plant N and P, before and after one day's uptake: the soil loses
// what the plants gain, fixation apart.
TEST(PlantGrowth, UptakeTakesFromTheSoilWhatThePlantGains) {
  struct Case {
    std::initializer_list<plant_test::Plant> plants;
    float phu;
    float soil_no3_scale;  // multiplies the soil's nitrate
  };
  const Case cases[] = {
      {{plant_test::CORN}, 0.3f, 1.f},
      {{plant_test::CORN, plant_test::PASTURE}, 0.3f, 1.f},
      {{plant_test::BEAN}, 0.4f, 0.01f},  // a legume short of nitrate fixes
      {{plant_test::CORN}, 0.3f, 0.f},
  };
  for (const auto& c : cases) {
    plant_test::make_hrus(1);
    plant_test::make_plant_db();
    plant_test::make_community(1, c.plants, 500.f);
    plant_test::set_weather(20.f, 20.f);
    auto& pc = pcom(1);
    for (int i = 1; i <= pc.npl; ++i) {
      pc.status(i).dorm = "n";
      pc.status(i).phu_plant = c.phu;
      pc.growth(i).lai = 2.f;
      pc.growth(i).root_dep = 800.f;
      // Plants that start short of nitrogen and phosphorus, so that they take some up.
      pl_mass(1).tot(i).nitrogen = 0.005f * pl_mass(1).tot(i).mass;
      pl_mass(1).tot(i).phosphorus = 0.0005f * pl_mass(1).tot(i).mass;
      plant_module::bm_grow = {};
      int j = 1;
      plant_mass_partition(j, i);
    }
    auto& s = soil1(1);
    for (int ly = 1; ly <= s.nly; ++ly) s.mn(ly).no3 *= c.soil_no3_scale;
    const double n0 = plant_test::total_n(1);
    const double p0 = plant_test::total_p(1);
    const float eplant_max = 4.f;  // mm of transpiration demand
    // Three days: the demand of a day comes from the growth of the days before.
    float uptake = 0.f;
    for (int day = 1; day <= 3; ++day) {
      hru_module::n_uptake_day(1) = 0.f;
      hru_module::HRU_DAY d = plant_test::plant_day(1);
      d.eplant = hru_plant_water_uptake(1, eplant_max, d.w.solar);
      plant_growth_daily(d);
      uptake += hru_module::n_uptake_day(1);
    }
    // The balance table's fixation column reads the day record: it holds what came from the air.
    const double fixed = nutrient_day_module::hnb_day(1).fixn;
    EXPECT_NEAR(plant_test::total_n(1), n0 + fixed, 1e-5 * n0) << c.phu;
    EXPECT_NEAR(plant_test::total_p(1), p0, 1e-5 * p0);
    if (c.soil_no3_scale > 0.f) {
      EXPECT_GT(uptake, 0.f);
    }
    EXPECT_FLOAT_EQ(nutrient_day_module::hnb_day(1).nuptake, hru_module::n_uptake_day(1));
    for (int i = 1; i <= pc.npl; ++i) expect_parts_add_up(1, i);
    if (c.soil_no3_scale < 0.1f && c.plants.size() == 1 && *c.plants.begin() == plant_test::BEAN) {
      EXPECT_GT(fixed, 0.f);
      EXPECT_FLOAT_EQ(pc.stress(1).strsn, 1.f);
    }
  }
}

TEST(PlantGrowth, WaterUptakeStaysWithinDemandAndSoilWater) {
  struct Case {
    float ep, root_dep, st_frac;
  };
  const Case cases[] = {{5.f, 800.f, 1.f}, {5.f, 0.005f, 1.f}, {0.f, 800.f, 1.f}, {8.f, 1500.f, 0.1f}};
  for (const auto& c : cases) {
    plant_test::make_hrus(1);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN});
    auto& sol = soil_module::soil(1);
    for (auto& p : sol.phys) p.st = c.st_frac * p.fc;
    float sw0 = 0.f;
    for (auto& p : sol.phys) sw0 += p.st;
    pcom(1).growth(1).root_dep = c.root_dep;
    plant_module::ep_plant(1) = c.ep;
    const float transpired = plant_water_uptake_layers(1, 1);
    const auto& ss = pcom(1).stress(1);
    EXPECT_LE(transpired, c.ep + 1e-6f);
    EXPECT_NEAR(sol.sw, sw0 - transpired, 1e-4f);
    EXPECT_LE(ss.strsw, 1.f);
    if (c.ep == 0.f) {
      EXPECT_FLOAT_EQ(ss.strsw, 1.f);
    }
    for (auto& p : sol.phys) EXPECT_GE(p.st, 1e-6f);
  }
}

// Roots in a profile dried to its last millionth of a millimetre take only what the layers hold
// above that: the uptake booked is the water the layers lost, and no layer is topped up.
TEST(PlantGrowth, UptakeFromNearlyDryLayersIsTheWaterTheyLose) {
  for (const float st0 : {0.f, 5e-7f, 1e-6f, 4e-6f, 3e-5f}) {
    SCOPED_TRACE(st0);
    plant_test::make_hrus(1);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN});
    auto& sol = soil_module::soil(1);
    for (auto& p : sol.phys) p.st = st0;
    double sw0 = 0.0;
    for (auto& p : sol.phys) sw0 += p.st;
    pcom(1).growth(1).root_dep = 1500.f;
    plant_module::ep_plant(1) = 5.f;
    const float transpired = plant_water_uptake_layers(1, 1);
    double sw = 0.0;
    for (auto& p : sol.phys) {
      sw += p.st;
      EXPECT_GE(p.st, std::min(st0, 1e-6f));
      EXPECT_LE(p.st, st0);
    }
    EXPECT_NEAR(transpired, sw0 - sw, 1e-10);
  }
}

// The water a plant took from each layer is today's: after a transpiring day, a day without
// transpiration and a day on which the plant is not growing each leave nothing taken.
TEST(PlantGrowth, LayerUptakeIsOnlyTodays) {
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN});
  auto& sol = soil_module::soil(1);
  for (auto& p : sol.phys) p.st = p.fc;
  pcom(1).growth(1).root_dep = 800.f;
  const auto taken = [] {
    float sum = 0.f;
    for (float w : pcom(1).status(1).uptake_layer) sum += w;
    return sum;
  };
  for (const char* day : {"no transpiration", "not growing"}) {
    SCOPED_TRACE(day);
    plant_module::ep_plant(1) = 5.f;
    const float transpired = plant_water_uptake_layers(1, 1);
    ASSERT_GT(taken(), 0.f);
    EXPECT_NEAR(taken(), transpired, 1e-5f);
    if (std::string(day) == "no transpiration") {
      plant_module::ep_plant(1) = 0.f;
      plant_water_uptake_layers(1, 1);
    } else {
      pcom(1).status(1).gro = "n";
      hru_plant_water_uptake(1, 5.f, 0.f);
      pcom(1).status(1).gro = "y";
    }
    EXPECT_EQ(taken(), 0.f);
  }
}

TEST(PlantGrowth, GrazingRemovesWhatIsEatenAndManuresTheSoil) {
  struct Case {
    float eat, tramp, manure, biomin, mass1, mass2;
    int carbon;
  };
  const Case cases[] = {
      {50.f, 10.f, 20.f, 100.f, 1000.f, 1000.f, 0},
      {50.f, 10.f, 20.f, 5000.f, 1000.f, 1000.f, 0},  // below the minimum: nothing happens
      {50.f, 0.f, 20.f, 10.f, 0.f, 2000.f, 2},         // first plant bare: the second is grazed
      {5000.f, 0.f, 0.f, 0.f, 1000.f, 1000.f, 1},      // everything is eaten
  };
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, c.carbon);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::PASTURE, plant_test::PASTURE});
    db_module::fertdb.allocate(0, 1);
    db_module::fertdb(1) = {"manure", 0.01f, 0.005f, 0.02f, 0.004f, 0.5f};
    auto& g = plant_module::graze;
    g.eat = c.eat;
    g.tramp = c.tramp;
    g.manure = c.manure;
    g.biomin = c.biomin;
    g.manure_id = 1;
    auto& pm = pl_mass(1);
    auto& pc = pcom(1);
    for (int i = 1; i <= 2; ++i) {
      const float m = i == 1 ? c.mass1 : c.mass2;
      pm.tot(i) = {m * 1.25f, 0.f, m * 0.02f, m * 0.003f};
      pc.growth(i).lai = 2.f;
      pc.growth(i).root_frac = 0.2f;
      pc.status(i).phu_plant = 0.5f;
      plant_module::bm_grow = {};
      int j = 1;
      plant_mass_partition(j, i);
    }
    const float ab0 = pm.ab_gr(1).mass + pm.ab_gr(2).mass;
    const float n_plant0 = pm.tot(1).nitrogen + pm.tot(2).nitrogen;
    // With carbon code 0 the manure's organic N goes to the layer's total organic pool.
    auto n_soil = [&](float n_plant) {
      return plant_test::total_n(1) - n_plant + (c.carbon == 0 ? soil1(1).tot(1).nitrogen : 0.f);
    };
    const float n_soil0 = n_soil(n_plant0);
    plant_graze(1);
    const float ab1 = pm.ab_gr(1).mass + pm.ab_gr(2).mass;
    const float n_plant1 = pm.tot(1).nitrogen + pm.tot(2).nitrogen;
    const float n_soil1 = n_soil(n_plant1);
    for (int i = 1; i <= 2; ++i) {
      expect_parts_add_up(1, i);
      EXPECT_GE(pc.growth(i).lai, 0.f);
    }
    if (c.biomin > ab0) {
      EXPECT_FLOAT_EQ(ab1, ab0);
      EXPECT_FLOAT_EQ(n_soil1, n_soil0);
      continue;
    }
    const float c_eat = std::fmin(1.f, c.eat / ab0);
    const float c_tramp = std::fmin(1.f, c.tramp / ab0);
    EXPECT_NEAR(ab1, ab0 * (1.f - c_eat) * (1.f - c_tramp), 1e-2f);
    // Manure N: mineral and organic N of the manure reach the surface layer.
    const float manure_n = c.carbon == 1 ? 0.01f * c.manure + 0.02f * c.manure : (0.01f + 0.02f) * c.manure;
    EXPECT_NEAR(n_soil1 - n_soil0, manure_n, 1e-3f) << c.carbon;
    if (c.carbon == 0) {
      EXPECT_NEAR(nutrient_day_module::hnb_day(1).grzn, 0.03f * c.manure, 1e-6f);
    }
    if (c.mass1 == 0.f) {
      EXPECT_NEAR(pm.ab_gr(2).mass, c.mass2 - c.eat, 1e-2f);
    }
  }
  // 50 kg/ha/day on 1000 kg/ha lowers the leaf area by 0.05 and the heat units by 5 percent.
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::PASTURE});
  auto& pm = pl_mass(1);
  pm.ab_gr(1) = pm.leaf(1) = {1000.f, 410.f, 20.f, 3.f};
  pm.tot(1) = pm.ab_gr(1);
  pcom(1).growth(1).lai = 0.03f;
  pcom(1).status(1).phu_plant = 0.6f;
  plant_module::graze = {};
  plant_module::graze.eat = 50.f;
  plant_graze(1);
  EXPECT_FLOAT_EQ(pcom(1).growth(1).lai, 0.f);  // never below 0
  EXPECT_NEAR(pcom(1).status(1).phu_plant, 0.57f, 1e-6f);
}

TEST(PlantGrowth, CommunitySetUp) {
  plant_test::make_hrus(2);
  plant_test::make_plant_db();
  time_module::ndays = time_module::ndays_noleap;
  plant_test::make_community(1, {plant_test::CORN, plant_test::PASTURE}, 0.f, 570.f);
  const auto& pc = pcom(1);
  ASSERT_EQ(pc.npl, 2);
  EXPECT_EQ(pc.pl_name(1), "corn");
  EXPECT_EQ(pc.status(1).dorm, "y");  // every plant starts dormant
  const auto& r = organic_mineral_mass_module::rsd1(1).tot(1);
  EXPECT_NEAR(r.carbon, 245.1f, 1e-3f);
  EXPECT_NEAR(r.nitrogen, 4.3f, 1e-4f);
  EXPECT_NEAR(r.phosphorus, 0.817f, 1e-4f);
  // The perennial (D = 0) needs 95 percent of the year's heat units above its base temperature.
  float year = 0.f;
  const auto& g = climate_module::wgn(1);
  const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) year += len[m - 1] * std::fmax(0.f, (g.tmax_mean(m) + g.tmin_mean(m)) / 2.f);
  EXPECT_NEAR(pc.status(2).phu_mat, 0.95f * year, 1e-2f);
  // The annual sums 121 days from its own planting day; a second HRU gets the same.
  plant_test::make_community(2, {plant_test::CORN});
  EXPECT_FLOAT_EQ(pcom(2).status(1).phu_mat, pc.status(1).phu_mat);
  EXPECT_GT(pc.status(1).phu_mat, 500.f);

  // A community of more than 20 plants sizes the work values to fit.
  std::initializer_list<plant_test::Plant> many = {
      plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN,
      plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN,
      plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::CORN,
      plant_test::CORN, plant_test::CORN, plant_test::CORN, plant_test::PASTURE};
  plant_test::make_community(2, many);
  EXPECT_GE(plant_module::n_demand.ubound(), 22);
  // A land-use change rebuilds the community and finds its names in the basin list.
  hru_plant_init_all();
  const int before = plant_module::plant_list_bsn.ubound();
  plant_test::make_community(1, {plant_test::BEAN});
  int lu = 1, j = 1;
  plant_community_init(lu, j);
  EXPECT_EQ(plant_module::plant_list_bsn.ubound(), before + 1);
  EXPECT_EQ(plant_module::plant_list_bsn(pcom(1).status(1).bsn_yld_idx), "soyb");
}

}  // namespace

namespace {

// Year end: the share of the plant above its maximum biomass goes to its residue, and the
// leaves a perennial drops carry their carbon along.
TEST(PlantGrowth, YearEndCutAndLeafDropMoveMassToResidue) {
  struct Case {
    float ab_mass;  // kg/ha above ground; the grass's maximum is 20 t/ha
    bool cut;
  };
  const Case cases[] = {{10000.f, false}, {30000.f, true}, {60000.f, true}};
  for (const auto& c : cases) {
    plant_test::make_hrus(1);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::PASTURE});
    auto& pm = pl_mass(1);
    pm.tot(1) = {c.ab_mass / 0.8f, 0.4f * c.ab_mass / 0.8f, 0.01f * c.ab_mass, 0.002f * c.ab_mass};
    pcom(1).growth(1).root_frac = 0.2f;
    pcom(1).growth(1).lai = 3.f;
    plant_module::bm_grow = {};
    int j = 1;
    plant_mass_partition(j, 1);
    auto& r = organic_mineral_mass_module::rsd1(1).tot(1);
    const ORGANIC_MASS before = organic_mineral_mass_module::om_add(pm.tot(1), r);
    plant_year_end_biomass(1, 1);
    const ORGANIC_MASS after = organic_mineral_mass_module::om_add(pm.tot(1), r);
    EXPECT_NEAR(after.mass, before.mass, 1e-5f * before.mass);
    EXPECT_NEAR(after.nitrogen, before.nitrogen, 1e-5f * before.nitrogen);
    expect_parts_add_up(1, 1);
    if (c.cut) {
      // e = (1 + K)(m - Bmax): the plant keeps m - e of its above-ground mass.
      const float e = 1.1f * (c.ab_mass - 20000.f);
      EXPECT_NEAR(pm.ab_gr(1).mass, c.ab_mass - e, 1e-3f * c.ab_mass);
    } else {
      EXPECT_NEAR(pm.ab_gr(1).mass, c.ab_mass, 1e-3f * c.ab_mass);
    }
  }
  // Leaf decline of a temperature-triggered perennial past its decline point.
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  db_module::plant_db(plant_test::PASTURE).lai_decline_hu = 0.5f;
  plant_test::make_community(1, {plant_test::PASTURE});
  auto& pm = pl_mass(1);
  pm.leaf(1) = {1000.f, 410.f, 20.f, 3.f};
  pm.ab_gr(1) = pm.leaf(1);
  pm.tot(1) = pm.leaf(1);
  auto& gr = pcom(1).growth(1);
  gr.lai = 3.f;
  gr.lai_peak = 3.f;
  pcom(1).status(1).phu_plant = 0.8f;
  auto& r = organic_mineral_mass_module::rsd1(1).tot(1);
  const float rc = r.carbon;
  plant_senescence(1, 1);
  EXPECT_NEAR(gr.lai, (3.f - 0.75f) * 14.f / 15.f + 0.75f, 1e-5f);
  const float share = 1.f - gr.lai / 3.f;
  EXPECT_NEAR(r.carbon - rc, share * 410.f, 1e-3f);
  EXPECT_NEAR(pm.leaf(1).carbon, (1.f - share) * 410.f, 1e-3f);
}

// The cover factor of a community's residue: each plant's residue-cover coefficient (0.4 per
// tonne) turns 1000 kg/ha of residue into s = 1001 x 0.4 / 1000 = 0.4004 and 32.99 % cover; the
// factor's exponent per percent of cover is the community's mean of the summed coefficient, 0.04,
// so the residue factor is e^(-0.04 x 32.99) = 0.2672, as mulch tables give for a third of the
// ground covered (the per-tonne 0.4 in its place would give 1.9e-6, no erosion at all).
TEST(PlantGrowth, ResidueCoverFactorOfACommunity) {
  plant_test::make_hrus(1);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN}, 0.f, 1000.f);
  EXPECT_FLOAT_EQ(pcom(1).cover_coef, 0.04f);
  const COVER_TERMS t = cover_terms(hru_canopy_cover(1));
  EXPECT_NEAR(t.rsd_pctcov, 32.9948f, 1e-3f);
  EXPECT_NEAR(t.rsd_cfac, 0.267191f, 1e-5f);
  // Two plants: the exponent is the mean of their coefficients.
  db_module::plant_db(plant_test::PASTURE).community_sum_coef = 0.06f;
  plant_test::make_community(1, {plant_test::CORN, plant_test::PASTURE}, 0.f, 1000.f);
  EXPECT_FLOAT_EQ(pcom(1).cover_coef, 0.05f);
}

}  // namespace
