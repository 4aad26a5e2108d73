// Soil nutrient pools at set-up, and the mass balances of the soil nutrient cycles: residue
// decomposition and humus mineralisation, the layered carbon cycle, nitrification and
// volatilisation, and soluble phosphorus moving with water.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/soil_db.h"
#include "plant/carbon_module.h"
#include "plant/carbon_params_read.h"
#include "plant/nutrient_day_module.h"
#include "plant/nutrients_sol_db.h"
#include "plant/nutrients_sol_read.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_init.h"
#include "plant/residue_decomp.h"
#include "plant/soil_carbon_cycle.h"
#include "plant/soil_n_p_cycles.h"
#include "plant/soil_nutrient_day.h"
#include "plant_test_support.h"
#include "support/test_folder.h"

namespace {

using organic_mineral_mass_module::soil1;

TEST(SoilNutrients, ExponentialProfileAndPhosphorusPools) {
  plant_test::make_hrus(1, {300.f, 1000.f});
  // Fixed sorption coefficient 0.4: active P 1.5 times labile, stable 6 times.
  basin_module::basin_codes.soil_p_method = 1;
  soil_nutrient_init(1, 1);
  const auto& sol = soil_module::soil(1);
  const auto& s = soil1(1);
  ASSERT_EQ(s.nly, 3);
  struct Case {
    int ly;
    float z;
  };
  for (const Case c : {Case{1, 10.f}, Case{2, 300.f}, Case{3, 1000.f}}) {
    const auto& p = sol.phys(c.ly);
    const float e = std::exp(-0.001f * c.z);
    const float conv = 1.4f * p.thick / 100.f;
    EXPECT_NEAR(s.mn(c.ly).no3, 7.f * e * conv, 1e-4f * conv) << c.ly;
    EXPECT_NEAR(s.mp(c.ly).lab, 5.f * e * conv, 1e-4f * conv) << c.ly;
    EXPECT_NEAR(s.mp(c.ly).act, 1.5f * s.mp(c.ly).lab, 1e-4f * conv);
    EXPECT_NEAR(s.mp(c.ly).sta, 6.f * s.mp(c.ly).lab, 1e-3f * conv);
    EXPECT_NEAR(s.cbn(c.ly), c.ly == 1 ? 1.5f : 1.5f * e, 1e-5f);
  }
  // At 1000 mm the concentrations are 1/e of the surface ones.
  EXPECT_NEAR(s.mn(3).no3 / sol.phys(3).conv_wt, 7.f / std::exp(1.f), 1e-4f);

  // Computed sorption: the regression on labile P and clay, limited to 0.05..0.9.
  basin_module::basin_codes.soil_p_method = 0;
  soil_nutrient_init(1, 1);
  const auto& p2 = sol.phys(2);
  const float lab = s.mp(2).lab;
  const float psp = std::fmin(0.9f, std::fmax(0.05f, 0.43f + 0.001f * lab / p2.conv_wt - 0.045f * std::log(20.f)));
  EXPECT_NEAR(s.mp(2).act, lab * (1.f - psp) / psp, 1e-4f * lab);
  const float ssp = std::fmin(7.f, std::fmax(1.f, 25.044f * std::pow((lab + s.mp(2).act) / p2.conv_wt, -0.3833f)));
  EXPECT_NEAR(s.mp(2).sta, ssp * (lab + s.mp(2).act), 1e-3f * lab);
  EXPECT_FLOAT_EQ(basin_module::basin_parameters.psp, 0.4f);  // the layer's value stays its own

  // Organic pools: humus carbon and its nitrogen and phosphorus.
  const float sm = p2.thick * 10000.f * 1.4f;
  const float c = s.cbn(2) * sm / 100.f;
  EXPECT_NEAR(s.hact(2).carbon, 0.02f * c, 1e-3f * c);
  EXPECT_NEAR(s.hsta(2).nitrogen, 0.98f * c / 10.f, 1e-3f * c);
  EXPECT_NEAR(s.microb(2).nitrogen, 0.0084f * c / 8.f, 1e-4f * c);
  EXPECT_NEAR(s.hp(2).phosphorus, 0.1848f * c / 80.f, 1e-4f * c);
}

TEST(SoilNutrients, NutrientsSolFileAndCarbonParameterFile) {
  test_support::TestFolder dir({}, true);
  test_support::write_file("nutrients.sol",
                           "title\nname exp_co lab_p nitrate fr_hum_act a b c d e f g\n"
                           "fast 0.01 10 20 0.05 1 2 3 4 5 6 7\n"
                           "slow 0.002 0 0 0 1 2 3 4 5 6 7\n");
  nutrients_sol_read();
  const auto& t = db_module::sol_nut;
  ASSERT_EQ(t.ubound(), 2);
  EXPECT_FLOAT_EQ(t(1).exp_co, 0.001f);  // above 0.005: the default
  EXPECT_FLOAT_EQ(t(1).nitrate, 20.f);
  EXPECT_FLOAT_EQ(t(2).exp_co, 0.002f);
  EXPECT_EQ(t(0).name, "default");

  // Carbon parameters: the last data line wins; no file keeps the defaults.
  carbon_module::reset_carbon_module();
  std::string line1, line2;
  for (int i = 1; i <= 37; ++i) {
    line1 += " " + std::to_string(i);
    line2 += " " + std::to_string(100 + i);
  }
  test_support::write_file("basins_carbon.tes", "title\nheader\n" + line1 + "\n" + line2 + "\n");
  carbon_params_read();
  EXPECT_FLOAT_EQ(carbon_module::carbon_parameters.v[0], 101.f);
  EXPECT_FLOAT_EQ(carbon_module::carbon_parameters.v[36], 137.f);
  carbon_module::reset_carbon_module();
  std::filesystem::remove("basins_carbon.tes");
  carbon_params_read();
  EXPECT_FLOAT_EQ(carbon_module::carbon_parameters.v[7], 4000.f);
}

// Nitrogen and phosphorus before and after one day of residue decomposition and humus
// mineralisation: they close with the denitrified nitrogen.
TEST(SoilNutrients, ResidueDecompositionConservesNitrogenAndPhosphorus) {
  struct Case {
    float tmp;
    float residue;
    float sdnco;
  };
  const Case cases[] = {{20.f, 5000.f, 1.3f}, {20.f, 5000.f, 0.1f}, {-2.f, 5000.f, 0.1f}, {10.f, 0.f, 1.3f}};
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, 0);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN, plant_test::PASTURE}, 0.f, c.residue);
    for (auto& p : soil_module::soil(1).phys) p.tmp = c.tmp;
    basin_module::basin_parameters.sdnco = c.sdnco;
    auto& s = soil1(1);
    // Some litter in the layers, which decays into the receiving pools.
    for (int ly = 1; ly <= s.nly; ++ly) {
      s.str(ly).nitrogen = 2.f;
      s.meta(ly).phosphorus = 0.5f;
    }
    const double n0 = plant_test::total_n(1);
    const double p0 = plant_test::total_p(1);
    auto carbon = [&] {
      const auto& r = organic_mineral_mass_module::rsd1(1).tot;
      return r(1).carbon + r(2).carbon + s.hact(1).carbon + nutrient_day_module::soil_c_loss(1).rsp_c;
    };
    const double c0 = carbon();
    residue_decomp_mineral(1);
    const auto& nb = nutrient_day_module::hnb_day(1);
    EXPECT_NEAR(plant_test::total_n(1) + nb.denit, n0, 1e-6 * n0 + 1e-3) << c.tmp << " " << c.sdnco;
    EXPECT_NEAR(plant_test::total_p(1), p0, 1e-6 * p0 + 1e-3) << c.tmp;
    // Residue carbon goes to humus or is respired.
    EXPECT_NEAR(carbon(), c0, 1e-5 * c0);
    if (c.tmp > 0.f && c.residue > 0.f) {
      EXPECT_GT(nb.rsd_nitorg_n, 0.f);
      EXPECT_GT(nutrient_day_module::soil_c_loss(1).rsp_c, 0.f);
    } else {
      EXPECT_EQ(nb.rsd_nitorg_n, 0.f);
    }
    if (c.sdnco > 1.f || c.tmp <= 0.f) {
      EXPECT_EQ(nb.denit, 0.f);
    }
  }
  // Residue at C:N 25 decays at the full rate, at C:N 50 at half of it.
  plant_test::make_hrus(1, {300.f, 1000.f}, 0);
  plant_test::make_plant_db();
  plant_test::make_community(1, {plant_test::CORN, plant_test::CORN}, 0.f, 1000.f);
  auto& r = organic_mineral_mass_module::rsd1(1);
  r.tot(1) = {1000.f, 400.f, 16.f, 0.f};
  r.tot(2) = {1000.f, 400.f, 8.f, 0.f};
  residue_decomp_mineral(1);
  const float full = 1.f - r.tot(1).mass / 1000.f;
  const float half = 1.f - r.tot(2).mass / 1000.f;
  EXPECT_NEAR(half / full, 0.5f, 0.01f);
}

// One day of the layered cycle: carbon into respiration, nitrogen into denitrification,
// phosphorus among its pools.
TEST(SoilNutrients, LayeredCycleClosesItsBalances) {
  struct Case {
    float tmp, st_frac, sdnco, litter_n;
    int tilled;
  };
  const Case cases[] = {{20.f, 1.f, 1.3f, 5.f, 0}, {25.f, 0.8f, 0.5f, 0.01f, 1}, {30.f, 1.f, 1.3f, 0.01f, 0}};
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, 2);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN}, 0.f, 2000.f);
    auto& sol = soil_module::soil(1);
    for (auto& p : sol.phys) {
      p.tmp = c.tmp;
      p.st = c.st_frac * p.fc;
    }
    basin_module::basin_parameters.sdnco = c.sdnco;
    hru_module::tillage_switch(1) = c.tilled;
    carbon_module::tillage_depth(1) = 150.f;
    auto& s = soil1(1);
    for (int ly = 1; ly <= s.nly; ++ly) {
      s.str(ly) = {2000.f, 800.f, 20.f * c.litter_n, 2.f};
      s.lig(ly) = {400.f, 160.f, 640.f, 0.f};
      s.meta(ly) = {1000.f, 400.f, 30.f * c.litter_n, 1.f};
    }
    const double c0 = plant_test::layered_carbon(1);
    const double n0 = plant_test::total_n(1);
    const double p0 = plant_test::total_p(1);
    const float c_surface = s.str(1).carbon;
    soil_carbon_nitrogen_cycle(1);
    const double c1 = plant_test::layered_carbon(1);
    const double rsp = nutrient_day_module::soil_c_loss(1).rsp_c;
    EXPECT_GT(rsp, 0.0);
    EXPECT_NEAR(c1 + rsp, c0, 1e-5 * c0) << c.tmp;
    EXPECT_NEAR(plant_test::total_n(1) + nutrient_day_module::hnb_day(1).denit, n0, 1e-5 * n0 + 1e-3) << c.tmp;
    EXPECT_NEAR(plant_test::total_p(1), p0, 1e-5 * p0) << c.tmp;
    EXPECT_LT(s.str(1).carbon, c_surface);  // the surface layer decomposes too
    EXPECT_FLOAT_EQ(carbon_module::tillage_factor(1), c.tilled ? 1.6f : 1.f);
  }
}

TEST(SoilNutrients, NitrogenToCarbonRatiosOfNewPools) {
  struct Case {
    float mg_kg, ncbm, nchs, nchp;
  };
  const Case cases[] = {
      {20.f, 0.33f, 0.083f, 0.143f},
      {8.f, 0.33f, 0.083f, 0.143f},
      {5.9f, 1.f / 6.61f, 1.f / 14.405f, 1.f / 7.9f},  // truncated to 5
      {0.f, 1.f / 15.f, 1.f / 20.f, 1.f / 10.f},
  };
  for (const auto& c : cases) {
    const auto r = nc_from_mineral_n(c.mg_kg);
    EXPECT_NEAR(r.ncbm, c.ncbm, 1e-5f) << c.mg_kg;
    EXPECT_NEAR(r.nchs, c.nchs, 1e-5f) << c.mg_kg;
    EXPECT_NEAR(r.nchp, c.nchp, 1e-5f) << c.mg_kg;
  }
  // Surface residue: r = N x 0.1 / (C / 1000); outside 0.01..2 the fixed ratios.
  const auto low = nc_from_residue(0.f, 1000.f);
  EXPECT_FLOAT_EQ(low.ncbm, 0.05f);
  EXPECT_FLOAT_EQ(low.nchs, 0.04f);
  const auto mid = nc_from_residue(10.f, 1000.f);  // r = 1
  EXPECT_NEAR(mid.ncbm, 1.f / (20.05f - 5.0251f), 1e-4f);
  EXPECT_NEAR(mid.nchs, mid.ncbm / (5.f * mid.ncbm + 1.f), 1e-5f);
  EXPECT_FLOAT_EQ(mid.nchp, 0.1f);
}

TEST(SoilNutrients, NitrificationAndVolatilisationKeepNitrogen) {
  struct Case {
    float tmp, st_frac;
    bool changes;
  };
  const Case cases[] = {{20.f, 1.f, true}, {20.f, 0.125f, true}, {5.f, 1.f, false}, {30.f, 0.5f, true}};
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, 0);
    auto& sol = soil_module::soil(1);
    auto& s = soil1(1);
    for (int ly = 1; ly <= s.nly; ++ly) {
      sol.phys(ly).tmp = c.tmp;
      sol.phys(ly).st = c.st_frac * sol.phys(ly).fc;
      s.mn(ly).nh4 = 20.f;
    }
    float n0 = 0.f, nh0 = 0.f;
    for (int ly = 1; ly <= s.nly; ++ly) {
      n0 += s.mn(ly).no3 + s.mn(ly).nh4;
      nh0 += s.mn(ly).nh4;
    }
    soil_nitrification_volatilization(1);
    float n1 = 0.f, no3_gain = 0.f, nh1 = 0.f;
    for (int ly = 1; ly <= s.nly; ++ly) {
      n1 += s.mn(ly).no3 + s.mn(ly).nh4;
      nh1 += s.mn(ly).nh4;
    }
    no3_gain = (n1 - nh1) - (n0 - nh0);
    const float volatilised = (nh0 - nh1) - no3_gain;
    EXPECT_GE(volatilised, -1e-4f);
    EXPECT_NEAR(n1 + volatilised, n0, 1e-4f);
    if (c.changes) {
      EXPECT_GT(no3_gain, 0.f) << c.tmp;
    } else {
      EXPECT_FLOAT_EQ(nh1, nh0);  // 5 deg C: no transformation
    }
  }
  // Layer 2 at half of a quarter of field capacity nitrifies with a water factor of 0.5.
  plant_test::make_hrus(1, {300.f, 1000.f}, 0);
  auto& p = soil_module::soil(1).phys(2);
  p.tmp = 15.f;
  p.st = 0.125f * p.fc;
  auto& mn = soil1(1).mn(2);
  mn.nh4 = 10.f;
  const float no3 = mn.no3;
  soil_nitrification_volatilization(1);
  const float tf = 10.f * 0.41f / 10.f;
  const float zm = 155.f;
  const float akv = tf * 0.15f * (1.f - zm / (zm + std::exp(4.706f - 0.0305f * zm)));
  const float rnv = (1.f - std::exp(-(0.5f * tf + akv))) * 10.f;
  const float fn = 1.f - std::exp(-0.5f * tf), fv = 1.f - std::exp(-akv);
  EXPECT_NEAR(mn.no3 - no3, rnv - fv * rnv / (fn + fv), 1e-4f);
}

// Mineral P of the profile moves between its labile, active and stable pools and never leaves
// them: the HRU's phosphorus total stays put day after day, the day's balance terms are the
// pool changes, and the pools settle toward labile = psp / (1 - psp) x active, stable = 4 x active.
TEST(SoilNutrients, MineralPhosphorusFluxKeepsPhosphorus) {
  plant_test::make_hrus(1, {300.f, 1000.f}, 0);
  basin_module::basin_parameters.psp = 0.4f;
  auto& mp = soil1(1).mp;
  ASSERT_EQ(mp.ubound(), 3);
  mp(1) = {};
  mp(1).lab = 10.f;  // above equilibrium with its active pool
  mp(1).act = 10.f;
  mp(1).sta = 40.f;
  mp(2) = {};
  mp(2).lab = 0.f;  // labile pool empty: the active pool refills it
  mp(2).act = 6.f;
  mp(2).sta = 10.f;
  mp(3) = {};
  mp(3).lab = 2.f;  // in equilibrium: nothing moves
  mp(3).act = 3.f;
  mp(3).sta = 12.f;
  const double p0 = plant_test::total_p(1);

  soil_mineral_p_flux(1);
  EXPECT_NEAR(mp(1).lab, 9.66667f, 1e-4f);
  EXPECT_NEAR(mp(1).act, 10.33333f, 1e-4f);
  EXPECT_NEAR(mp(2).lab, 2.4f, 1e-5f);  // 0.6 x (6 x 0.4 / 0.6)
  EXPECT_NEAR(mp(2).act, 3.5916f, 1e-4f);
  EXPECT_NEAR(mp(2).sta, 10.0084f, 1e-4f);
  EXPECT_NEAR(mp(3).lab, 2.f, 1e-6f);
  EXPECT_NEAR(mp(3).act, 3.f, 1e-6f);
  EXPECT_NEAR(mp(3).sta, 12.f, 1e-6f);
  const auto& nb = nutrient_day_module::hnb_day(1);
  EXPECT_NEAR(nb.lab_min_p, 0.333333f - 2.4f, 1e-4f);
  EXPECT_NEAR(nb.act_sta_p, 0.0084f, 1e-5f);

  for (int day = 2; day <= 400; ++day) {
    float lab0 = 0.f, sta0 = 0.f;
    for (const auto& m : mp) {
      lab0 += m.lab;
      sta0 += m.sta;
    }
    soil_mineral_p_flux(1);
    float lab1 = 0.f, sta1 = 0.f;
    for (const auto& m : mp) {
      lab1 += m.lab;
      sta1 += m.sta;
    }
    ASSERT_NEAR(plant_test::total_p(1), p0, 1e-3) << "day " << day;
    ASSERT_NEAR(lab0 - lab1, nb.lab_min_p, 1e-4f) << "day " << day;
    ASSERT_NEAR(sta1 - sta0, nb.act_sta_p, 1e-4f) << "day " << day;
  }
  // The fast labile-active exchange has settled; the slow stable exchange is under way.
  for (int ly = 1; ly <= 3; ++ly) {
    EXPECT_NEAR(mp(ly).lab, 0.4f / 0.6f * mp(ly).act, 0.01f * mp(ly).lab) << ly;
    EXPECT_GT(mp(ly).act, 0.f) << ly;
  }
  // Layer 1 started with stable = 4 x active; the active pool it gained has since fed the stable one.
  EXPECT_GT(mp(1).sta, 40.f);

  // A profile without layers keeps zero transfers.
  soil1(1).mp = {};
  soil_mineral_p_flux(1);
  EXPECT_EQ(nb.lab_min_p, 0.f);
  EXPECT_EQ(nb.act_sta_p, 0.f);
}

TEST(SoilNutrients, SolublePhosphorusLeavesWithRunoffPercolationAndTiles) {
  struct Case {
    float runoff, prk, tile, inflow_p;
  };
  const Case cases[] = {{0.f, 0.f, 0.f, 0.f}, {20.f, 10.f, 5.f, 0.f}, {0.f, 30.f, 0.f, 0.3f}, {50.f, 50.f, 20.f, 0.1f}};
  for (const auto& c : cases) {
    plant_test::make_hrus(1, {300.f, 1000.f}, 0);
    auto& sol = soil_module::soil(1);
    for (int ly = 1; ly <= sol.nly; ++ly) sol.ly(ly).prk = c.prk;
    hru_module::surq_gen(1) = c.runoff;
    hru_module::hru(1).drain_layer = 2;
    auto lab_sum = [] {
      float t = 0.f;
      for (const auto& m : soil1(1).mp) t += m.lab;
      return t;
    };
    const float p0 = lab_sum();
    const float p_top = soil1(1).mp(1).lab + c.inflow_p;
    hru_solp_move(1, c.tile, c.inflow_p);
    const auto& ls = nutrient_day_module::hls_day(1);
    EXPECT_NEAR(lab_sum() + ls.surqsolp + ls.lchlabp + ls.tilelabp, p0 + c.inflow_p, 1e-5f) << c.runoff;
    if (c.runoff == 0.f) {
      EXPECT_EQ(ls.surqsolp, 0.f);
    } else {
      const auto& p1 = sol.phys(1);
      EXPECT_NEAR(ls.surqsolp, c.runoff * p_top / (175.f * p1.bd * p1.z + 1.f), 1e-6f);
    }
    if (c.tile > 0.f) {
      EXPECT_GT(ls.tilelabp, 0.f);
    }
    if (c.prk > 0.f) {
      EXPECT_GT(ls.lchlabp, 0.f);
    }
  }
}

// The labile P a flow carries, with its shortcut for still water, has the bits of the plain form
// 0.001 lab (1 - e^(-flow/den)) bounded by lab and by +0 (e^0 being exactly 1), for every pool,
// flow and layer term, signed zeros, infinities and NaN among them.
TEST(SoilNutrients, LabilePhosphorusCarriedHasThePlainFormsBits) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float fmax = std::numeric_limits<float>::max();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float labs[] = {0.f, -0.f, 1.f, 25.f, -3.f, 1e-30f, tiny, -tiny, fmax, -fmax, inf, -inf, nan};
  const float flows[] = {0.f, -0.f, 1e-30f, tiny, 4.f, 300.f, -2.f, inf, -inf, nan};
  const float dens[] = {0.f, -0.f, 1.f, 0.37f, 1e-30f, 1e30f, fmax, -1.f, inf, -inf, nan};
  auto plain = [](float lab, float flow, float den) {
    auto e = [](float x) { return x == 0.0f ? 1.0f : std::exp(x); };
    float v = den > 0.0f ? std::min(lab, 0.001f * lab * (1.0f - e(-flow / den))) : 0.0f;
    return std::max(0.0f, v);
  };
  for (const float lab : labs)
    for (const float flow : flows)
      for (const float den : dens)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(labile_p_carried(lab, flow, den)),
                  std::bit_cast<std::uint32_t>(plain(lab, flow, den)))
            << lab << " " << flow << " " << den;
  // Still water: +0 from a finite or NaN pool, +inf kept from a pool of +inf.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(labile_p_carried(-0.f, 0.f, 1.f)), 0u);
  EXPECT_EQ(labile_p_carried(inf, -0.f, 1.f), inf);
  EXPECT_EQ(labile_p_carried(inf, 0.f, 0.f), 0.f);
}

}  // namespace

namespace {

// A profile of one layer has no layer below to lend the surface its factors: the cycles use the
// layer itself and stay finite.
TEST(SoilNutrients, OneLayerProfileDecomposesWithItsOwnFactors) {
  for (int carbon : {0, 2}) {
    plant_test::make_hrus(1, {15.f}, carbon);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN}, 0.f, 3000.f);
    ASSERT_EQ(soil_module::soil(1).nly, 1);
    auto& s = soil1(1);
    s.str(1) = {2000.f, 800.f, 20.f, 2.f};
    s.meta(1) = {1000.f, 400.f, 30.f, 1.f};
    const float no3 = s.mn(1).no3;
    const double n0 = plant_test::total_n(1);
    if (carbon == 0) {
      residue_decomp_mineral(1);
    } else {
      soil_carbon_nitrogen_cycle(1);
    }
    EXPECT_TRUE(std::isfinite(s.mn(1).no3)) << carbon;
    EXPECT_TRUE(std::isfinite(s.hact(1).nitrogen + s.microb(1).carbon + s.hs(1).carbon)) << carbon;
    EXPECT_NE(s.mn(1).no3 + s.mn(1).nh4, no3) << carbon;
    EXPECT_NEAR(plant_test::total_n(1) + nutrient_day_module::hnb_day(1).denit, n0, 1e-5 * n0 + 1e-3) << carbon;
  }
}

}  // namespace

namespace {

TEST(SoilNutrients, ProfileTotalsAndTheDayStart) {
  plant_test::make_hrus(2, {300.f, 1000.f}, 0);
  auto& s = soil1(2);
  s.mn(2).nh4 = 3.f;
  float no3 = 0.f, solp = 0.f;
  soil_mineral_totals(2, no3, solp);
  float expect_n = 0.f, expect_p = 0.f;
  for (int ly = 1; ly <= s.nly; ++ly) {
    expect_n += s.mn(ly).no3 + s.mn(ly).nh4;
    expect_p += s.mp(ly).lab;
  }
  EXPECT_FLOAT_EQ(no3, expect_n);
  EXPECT_FLOAT_EQ(solp, expect_p);
  nutrient_day_module::hnb_day(2).denit = 1.f;
  nutrient_day_module::soil_c_loss(1).rsp_c = 2.f;
  plant_daily_zero();
  EXPECT_EQ(nutrient_day_module::hnb_day(2).denit, 0.f);
  EXPECT_EQ(nutrient_day_module::soil_c_loss(1).rsp_c, 0.f);
}

}  // namespace
