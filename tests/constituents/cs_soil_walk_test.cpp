// The reactions and the sorption of an HRU's soil layers in one walk, with the soil terms of its
// reaction set formed once, leave every layer, every nitrate pool and the HRU's balance bit for
// bit as the reactions over every layer and then the sorption over every layer do with the terms
// formed each day, on layers wet, nearly dry, dry and empty, with trickles, brines and boron
// beyond its solubility, with and without nitrate-consuming materials, with and without the
// layers' concentrations.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "constituents/cs_reactions.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/cs_support.h"
#include "constituents/hru_cs_module.h"
#include "control/module_reset.h"
#include "control/run_needs_module.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

struct WalkLayer {
  float thick, st, ul, bd;  // mm, mm, mm, Mg/m3
  float seo4, seo3, boron;  // dissolved, kg/ha
  float sorbed;             // each constituent's sorbed mass, kg/ha
  float no3;                // kg/ha
};

struct WalkCase {
  const char* name;
  float area;                     // ha
  bool materials;                 // two materials; with nitrate rates when no3_rates
  bool no3_rates;
  std::vector<WalkLayer> layers;
};

const float walk_trickle = std::numeric_limits<float>::denorm_min();

const WalkCase walk_cases[] = {
    {"wet layers", 2.5f, false, false,
     {{50.f, 20.f, 25.f, 1.4f, 0.3f, 0.1f, 1.5f, 0.2f, 12.f},
      {150.f, 40.f, 60.f, 1.5f, 0.05f, 0.02f, 0.8f, 0.1f, 4.f},
      {300.f, 60.f, 110.f, 1.6f, 0.01f, 0.f, 0.2f, 0.f, 0.5f}}},
    {"nearly dry and dry", 1.f, true, false,
     {{10.f, 0.0501f, 50.f, 1.3f, 0.2f, 0.1f, 3.f, 0.4f, 2.f},     // just above a thousandth
      {100.f, 0.05f, 50.f, 1.5f, 0.2f, 0.1f, 3.f, 0.4f, 2.f},      // at it: no solution
      {200.f, 0.f, 40.f, 1.5f, 0.2f, 0.1f, 3.f, 0.4f, 2.f},        // no water
      {200.f, 1.0e-6f, 0.f, 1.5f, 0.2f, 0.1f, 3.f, 0.4f, 2.f}}},   // a film in a layer without pores
    {"empty stores and trickles", 0.3f, true, true,
     {{20.f, 5.f, 8.f, 1.2f, 0.f, 0.f, 0.f, 0.f, 0.f},
      {80.f, 15.f, 30.f, 1.4f, walk_trickle, walk_trickle, walk_trickle, walk_trickle, walk_trickle},
      {100.f, 25.f, 40.f, 1.5f, 1.0e-30f, 3.0e-32f, 1.0e-25f, 1.0e-28f, 1.0e-20f}}},
    {"nitrate-consuming materials", 4.f, true, true,
     {{30.f, 12.f, 15.f, 1.3f, 0.6f, 0.3f, 2.f, 1.f, 25.f},
      {170.f, 45.f, 70.f, 1.5f, 0.4f, 0.2f, 1.f, 0.5f, 60.f},
      {300.f, 80.f, 120.f, 1.6f, 0.2f, 0.1f, 0.5f, 0.2f, 0.f}}},
    {"brine and boron beyond its solubility", 1.f, false, false,
     {{100.f, 0.06f, 50.f, 1.5f, 400.f, 100.f, 9000.f, 50.f, 1.f},
      {100.f, 30.f, 50.f, 0.f, 3.f, 1.f, 900.f, 0.f, 1.f}}},  // no soil mass: nothing sorbed
};

// HRU 1 with the case's layers and a reaction set with partition coefficients, an inhibition and,
// for a case with materials, two materials.
void walk_set_up(const WalkCase& c) {
  reset_all_modules();
  cs_test::declare_cs();
  std::vector<cs_test::Layer> shape;
  for (const WalkLayer& l : c.layers) shape.push_back({l.thick, l.st, l.bd});
  cs_test::one_hru(c.area, shape);
  auto& sol = soil_module::soil(1);
  auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
  set.kd_seo4 = 0.8f;
  set.kd_seo3 = 5.f;
  set.kd_born = 1.2f;
  set.k_seo4 = 0.3f;
  set.no3_inhib = 2.f;
  set.oxy_soil = 4.f;
  if (c.materials) {
    for (auto* a : {&set.material_frac, &set.material_ratio, &set.material_k_oxy, &set.material_k_no3})
      a->allocate(1, 2, 0.f);
    const float frac[2] = {0.02f, 0.01f}, ratio[2] = {3.f, 0.f}, k_oxy[2] = {0.05f, 0.1f}, k_no3[2] = {0.2f, 0.4f};
    for (int m = 1; m <= 2; ++m) {
      set.material_frac(m) = frac[m - 1];
      set.material_ratio(m) = ratio[m - 1];
      set.material_k_oxy(m) = k_oxy[m - 1];
      set.material_k_no3(m) = c.no3_rates ? k_no3[m - 1] : 0.f;
    }
  }
  for (int k = 1; k <= static_cast<int>(c.layers.size()); ++k) {
    const WalkLayer& l = c.layers[static_cast<std::size_t>(k - 1)];
    sol.phys(k).ul = l.ul;
    auto& r = hru_cs_module::hru_soil_cs(1)(k);
    r.cs(1) = l.seo4;
    r.cs(2) = l.seo3;
    r.cs(3) = l.boron;
    for (int i = 1; i <= 3; ++i) {
      r.cs_sorb(i) = l.sorbed;
      r.cs_conc(i) = -1.f;  // what a walk leaves unwritten shows
    }
    organic_mineral_mass_module::soil1(1).mn(k).no3 = l.no3;
  }
}

// Every value the two steps write, as bits.
std::vector<std::uint32_t> walk_state(int nly) {
  std::vector<std::uint32_t> v;
  for (int k = 1; k <= nly; ++k) {
    const auto& r = hru_cs_module::hru_soil_cs(1)(k);
    for (int i = 1; i <= 3; ++i)
      for (float x : {r.cs(i), r.cs_conc(i), r.cs_sorb(i), r.cs_sorb_conc(i)}) v.push_back(std::bit_cast<std::uint32_t>(x));
    v.push_back(std::bit_cast<std::uint32_t>(organic_mineral_mass_module::soil1(1).mn(k).no3));
  }
  for (int i = 1; i <= 3; ++i) {
    const auto& b = hru_cs_module::hru_cs_bal(1)(i);
    v.push_back(std::bit_cast<std::uint32_t>(b.rctn));
    v.push_back(std::bit_cast<std::uint32_t>(b.sorb));
  }
  return v;
}

}  // namespace

TEST(CsSoilWalk, OneWalkLeavesWhatTheTwoWalksLeave) {
  for (const bool with_conc : {false, true})
    for (const WalkCase& c : walk_cases) {
      const int nly = static_cast<int>(c.layers.size());
      walk_set_up(c);
      run_needs_module::run_needs.hru_cs_day_record = with_conc;
      // Two days, so that the second starts from what the first left.
      for (int day = 0; day < 2; ++day) {
        cs_soil_reactions(1);
        hru_cs_sorption(1);
      }
      const std::vector<std::uint32_t> two_walks = walk_state(nly);
      // The one walk with the set's soil terms formed as a read set has them.
      walk_set_up(c);
      cs_reaction_sets_form_soil_terms();
      ASSERT_TRUE(cs_reactions_module::hru_cs_reaction_sets(1).soil_terms_formed);
      run_needs_module::run_needs.hru_cs_day_record = with_conc;
      for (int day = 0; day < 2; ++day) ASSERT_TRUE(cs_soil_reactions_and_sorption(1)) << c.name;
      EXPECT_EQ(walk_state(nly), two_walks) << c.name << (with_conc ? ", with concentrations" : "");
    }
}

// An HRU the one walk does not serve is left to the two walks, untouched.
TEST(CsSoilWalk, AnHruWithoutTheThreeConstituentsOrANitrogenPoolPerLayerIsLeft) {
  const WalkCase& c = walk_cases[0];
  const int nly = static_cast<int>(c.layers.size());
  walk_set_up(c);
  const std::vector<std::uint32_t> before = walk_state(nly);
  constituent_mass_module::constituent_catalog.cs_list.num = 2;
  EXPECT_FALSE(cs_soil_reactions_and_sorption(1));
  EXPECT_EQ(walk_state(nly), before);
  constituent_mass_module::constituent_catalog.cs_list.num = 3;
  organic_mineral_mass_module::soil1(1).mn.allocate(1, nly - 1);
  EXPECT_FALSE(cs_soil_reactions_and_sorption(1));
  for (int k = 1; k <= nly; ++k) EXPECT_EQ(hru_cs_module::hru_soil_cs(1)(k).cs(1), c.layers[k - 1].seo4) << k;
}
