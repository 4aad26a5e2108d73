// The soil steps that work the salt ions and the other constituents of a layer side by side give
// every ion the bits that working it alone gives: each case is worked here ion by ion, in the
// plain form of the step, and compared bit for bit (NaN with NaN), edge values included.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/cs_support.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/salt_module.h"
#include "constituents/salt_support.h"
#include "constituents/soil_transport.h"
#include "control/run_needs_module.h"
#include "input/basin_module.h"
#include "support/fp_mode_guard.h"
#include "support/same_bits.h"

namespace {

constexpr float side_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float side_inf = std::numeric_limits<float>::infinity();

using test_support::same_bits;

// A layer's flows and masses as the plain ion-by-ion step takes them.
struct PlainPaths {
  std::vector<float> surq, latq, tile, perc;
};

// What leaves a layer of ion i, in turn by runoff, tile, lateral flow and percolation.
void plain_leave(int i, float m, float c, bool top, bool drain, float surq_share, float tile, float lat_mult, float prk,
                 float a, float v, float& mass, float& conc, PlainPaths& p) {
  if (top) {
    const float s = std::min(surq_share * c, m);
    p.surq[i] = s;
    m -= s;
  }
  if (drain) {
    const float d = std::min(c * tile, m);
    p.tile[i] = d;
    m -= d;
  }
  const float q = std::min(lat_mult * c, m);
  m -= q;
  p.latq[i] += q;
  const float pc = std::min(c * prk, m);
  p.perc[i] = pc;
  const float kept = std::max(m - pc, 0.0f);
  mass = kept;
  conc = v > 0.0f ? kept * a * 1000.0f / v : 0.0f;
}

// The states the HRU's path rows hold when the movement starts: zeros of a table of just the n
// ions, or rows left by an earlier day (NaN, 7) in a table of n ions or of two more.
struct StaleRows {
  float fill;
  int extra;
};
constexpr StaleRows side_row_states[] = {{0.f, 0}, {side_nan, 0}, {7.f, 0}, {side_nan, 2}, {7.f, 2}};

// The four path tables of a group, allocated for one HRU with n + extra ions and filled.
void side_fill_rows(std::initializer_list<salt_module::HruIonTable*> tables, int n, const StaleRows& r) {
  for (salt_module::HruIonTable* t : tables) {
    t->allocate(1, 1, 1, n + r.extra, 0.f);
    t->fill(r.fill);
  }
}

// The entries of a wider table beyond the n ions read +0 after the movement.
::testing::AssertionResult side_rows_zero_beyond(std::initializer_list<const salt_module::HruIonTable*> tables,
                                                 int n) {
  for (const salt_module::HruIonTable* t : tables)
    for (int i = n + 1; i <= t->ubound(2); ++i)
      if (std::bit_cast<std::uint32_t>((*t)(1, i)) != 0u)
        return ::testing::AssertionFailure() << "entry " << i << " holds " << (*t)(1, i);
  return ::testing::AssertionSuccess();
}

// Whether a layer's water held a solution: some concentration above 0 (NaN and -0 are not).
bool side_had_solution(const std::vector<float>& conc) {
  for (float c : conc)
    if (c > 0.0f) return true;
  return false;
}

}  // namespace

// Eight ions in two layers (the top one drains tile), with minerals held or not (NaN, -0, +0 and
// a positive share), masses of +0, -0, a trace, NaN, infinity and ordinary ones, and waters
// from still to brine-making; the layers' last concentrations with a solution or without one
// (all +0, all -0, NaN, a single ion above 0), and the path rows as an earlier day left them.
TEST(SaltSideBySide, EightIonsMoveAsEachAlone) {
  test_support::in_both_fp_modes([&] {
    struct Case {
      float mass[8];
      float minerals[5];
      float st1, prk1, flat1, prk2, flat2, surq, tile, ul;
    };
    const Case cases[] = {
        {{10.f, 5.f, 0.f, -0.f, 5e-7f, 200.f, 1.f, 30.f}, {1.f, 0.f, 2.f, 0.f, 3.f}, 30.f, 20.f, 5.f, 8.f, 1.f, 10.f, 0.f,
         50.f},
        {{10.f, 5.f, 0.f, -0.f, 5e-7f, 200.f, 1.f, 30.f}, {side_nan, -0.f, 0.f, 1.f, side_nan}, 30.f, 20.f, 5.f, 8.f, 1.f,
         10.f, 4.f, 50.f},
        // A still top layer (no flow of any kind) over a flushed one; no mobile pores in the second.
        {{10.f, 1e29f, 3.f, 0.f, 2.f, 1e-3f, 40.f, 8.f}, {1.f, 1.f, 1.f, 1.f, 1.f}, 25.f, 0.f, 0.f, 6.f, 2.f, 0.f, 0.f,
         0.f},
        // A layer drying to 0.1 mm of water: the brine limit binds.
        {{500.f, 400.f, 300.f, 200.f, 100.f, 50.f, 20.f, 10.f}, {0.f, 0.f, 0.f, 0.f, 0.f}, 0.1f, 3.f, 1.f, 2.f, 0.f, 1.f,
         0.f, 50.f},
        // A layer dried to its last film of water (1e-6 mm of 50): it holds no solution.
        {{500.f, 400.f, 300.f, 200.f, 100.f, 50.f, 20.f, 10.f}, {1.f, 0.f, 0.f, 0.f, 0.f}, 1e-6f, 3.f, 1.f, 2.f, 0.f, 1.f,
         0.f, 50.f},
        // Just below and just above a sixteenth of the limit in a single ion.
        {{0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 6749.f}, {0.f, 0.f, 0.f, 0.f, 0.f}, 30.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
         50.f},
        {{0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 6751.f}, {0.f, 0.f, 0.f, 0.f, 0.f}, 30.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
         50.f},
        {{side_nan, 1.f, side_inf, -3.f, 1.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f, 1.f}, 30.f, 20.f, 5.f, 8.f, 1.f, 10.f,
         4.f, 50.f},
    };
    // The layers' concentrations as the chemistry left them (mg/L); the first set is 100 x i.
    const float conc_sets[][8] = {{100.f, 200.f, 300.f, 400.f, 500.f, 600.f, 700.f, 800.f},
                                  {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
                                  {-0.f, -0.f, -0.f, -0.f, -0.f, -0.f, -0.f, -0.f},
                                  {side_nan, side_nan, side_nan, side_nan, side_nan, side_nan, side_nan, side_nan},
                                  {-0.f, side_nan, 0.f, 0.f, 0.f, 0.f, 0.f, 1e-30f},
                                  {0.f, 0.f, 0.f, 0.f, 0.f, 3.f, 0.f, 0.f}};
    for (const Case& k : cases)
    for (const auto& cs0 : conc_sets)
    for (const StaleRows& rows : side_row_states) {
      const bool brine_case = &k == &cases[3];
      salt_test::salt_list();
      basin_module::basin_parameters.nperco = 0.2f;
      salt_test::Layer l1, l2;
      l1.st = k.st1, l1.prk = k.prk1, l1.flat = k.flat1, l1.ul = k.ul;
      l2.st = 40.f, l2.prk = k.prk2, l2.flat = k.flat2, l2.ul = k.ul;
      salt_test::one_hru({l1, l2}, 2.f);
      hru_module::surq_gen(1) = k.surq;
      hru_module::hru(1).drain_layer = 1;
      for (int l = 1; l <= 2; ++l) {
        for (int i = 1; i <= 8; ++i) {
          salt_test::layer(l).salt(i) = k.mass[i - 1] * static_cast<float>(l);
          salt_test::layer(l).salt_conc(i) = cs0[i - 1];  // the chemistry's last concentration
        }
        for (int m = 1; m <= 5; ++m) salt_test::layer(l).salt_min(m) = k.minerals[m - 1];
      }
      // The plain form, ion by ion.
      std::vector<float> mass[3], conc[3];
      for (int l = 1; l <= 2; ++l)
        for (int i = 1; i <= 8; ++i) {
          mass[l].push_back(salt_test::layer(l).salt(i));
          conc[l].push_back(salt_test::layer(l).salt_conc(i));
        }
      PlainPaths p{std::vector<float>(8, 0.f), std::vector<float>(8, 0.f), std::vector<float>(8, 0.f),
                   std::vector<float>(8, 0.f)};
      const float a = 2.f, coef = 0.2f;
      const float surq_share = k.surq * coef;
      const unsigned ions_of[5] = {1u << 1 | 1u << 6, 1u << 2 | 1u << 6, 1u << 1 | 1u << 0, 1u << 2 | 1u << 0,
                                   1u << 3 | 1u << 5};
      for (int l = 1; l <= 2; ++l) {
        const auto& ph = soil_module::soil(1).phys(l);
        const auto& ly = soil_module::soil(1).ly(l);
        const bool top = l == 1, drain = l == 1;
        const float lat = std::max(0.0f, ly.flat);
        const float lat_mult = lat * (top ? coef : 1.0f);
        // A layer at or below 1e-3 of its saturated water holds no solution: no concentration, and
        // no water carries its salt off.
        const bool solution = ph.st > 0.0f && ph.st > 1.0e-3f * ph.ul;
        const float v = solution ? a * 10000.0f * (ph.st / 1000.0f) : 0.0f;
        const bool still =
            lat_mult == 0.0f && ly.prk == 0.0f && (!top || surq_share == 0.0f) && (!drain || k.tile == 0.0f);
        float w = 1.0e-10f + ly.prk + lat;
        if (top) w += k.surq;
        if (drain) w += k.tile;
        const float mobile = (1.0f - 0.5f) * ph.ul;
        unsigned held = 0u;
        if (ph.st > 0.0f && side_had_solution(conc[l]))
          for (int m = 0; m < 5; ++m)
            if (k.minerals[m] > 0.0f) held |= ions_of[m];
        for (int i = 0; i < 8; ++i) {
          const float m = mass[l][i] + p.perc[i];
          float c;
          if (m < 1.0e-6f)
            c = 0.0f;
          else if ((still || !solution) && m < 1.0e28f)
            c = 0.0f;  // a dry layer's salt leaves by no path, as a still layer's
          else if (!(mobile > 0.0f))
            c = m / w;
          else
            c = std::max(0.0f, (1.0f - std::exp(-w / mobile)) * m / w);
          if ((held >> i) & 1u) c = std::min(c, conc[l][i] / 100.0f);
          plain_leave(i, m, c, top, drain, surq_share, k.tile, lat_mult, ly.prk, a, v, mass[l][i], conc[l][i], p);
        }
        if (v > 0.0f) salt_hold_in_brine(conc[l].data(), 8);
      }
      using namespace salt_module;
      side_fill_rows({&salt_surq, &salt_latq, &salt_tile, &salt_perc}, 8, rows);
      hru_salt_soil_move(1, k.tile);
      EXPECT_TRUE(side_rows_zero_beyond({&salt_surq, &salt_latq, &salt_tile, &salt_perc}, 8));
      for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(same_bits(salt_surq(1, i), p.surq[i - 1])) << "surq ion " << i;
        EXPECT_TRUE(same_bits(salt_tile(1, i), p.tile[i - 1])) << "tile ion " << i;
        EXPECT_TRUE(same_bits(salt_latq(1, i), p.latq[i - 1])) << "latq ion " << i;
        EXPECT_TRUE(same_bits(salt_perc(1, i), p.perc[i - 1])) << "perc ion " << i;
        for (int l = 1; l <= 2; ++l) {
          EXPECT_TRUE(same_bits(salt_test::layer(l).salt(i), mass[l][i - 1])) << "mass layer " << l << " ion " << i;
          EXPECT_TRUE(same_bits(salt_test::layer(l).salt_conc(i), conc[l][i - 1])) << "conc layer " << l << " ion " << i;
        }
      }
      if (brine_case) {
        // The drying layer's water holds the brine: its concentrations sum to the limit.
        float sum = 0.f;
        for (int i = 1; i <= 8; ++i) sum += salt_test::layer(1).salt_conc(i);
        EXPECT_NEAR(sum, salt_brine_limit, 1.0e-3f * salt_brine_limit);
      }
      if (&k == &cases[4]) {
        for (int i = 1; i <= 8; ++i) {
          EXPECT_EQ(salt_test::layer(1).salt_conc(i), 0.f) << "dry layer, ion " << i;
          // Its salt stays in it: the flows of the day carry none of it off.
          EXPECT_EQ(salt_module::salt_surq(1, i), 0.f) << "dry layer, ion " << i;
          EXPECT_EQ(salt_module::salt_tile(1, i), 0.f) << "dry layer, ion " << i;
          EXPECT_EQ(salt_module::salt_latq(1, i), 0.f) << "dry layer, ion " << i;
        }
      }
    }
  });
}

// Three other constituents in a top layer that drains tile, a still layer with water and a dry
// one, with masses of +0, -0, negative, NaN, infinity and ordinary ones, and the path rows as an
// earlier day left them.
TEST(CsSideBySide, ThreeConstituentsMoveAsEachAlone) {
  test_support::in_both_fp_modes([&] {
    const float masses[][3] = {{2.f, 0.f, -0.f}, {side_nan, -1.f, side_inf}, {1e-30f, 3e38f, 7.f}};
    for (const auto& mk : masses)
    for (const StaleRows& rows : side_row_states) {
      reset_all_modules();
      auto& cat = constituent_mass_module::constituent_catalog;
      cat.cs_list.num = 3;
      cat.total = 3;
      salt_test::Layer l1, l2, l3;
      l1.st = 40.f, l1.prk = 10.f, l1.flat = 2.f;
      l2.st = 30.f;  // still: nothing leaves it
      l3.st = 0.f, l3.prk = 1.f;  // dry
      salt_test::one_hru({l1, l2, l3}, 1.5f);
      hru_module::surq_gen(1) = 4.f;
      hru_module::hru(1).drain_layer = 1;
      cs_reactions_module::hru_cs_reaction_sets.allocate(1, 1);
      cs_reactions_module::hru_cs_reaction_sets(1).cs_lat_coef = 0.5f;
      for (int l = 1; l <= 3; ++l) {
        salt_test::layer(l).cs.allocate(1, 3, 0.f);
        salt_test::layer(l).cs_conc.allocate(1, 3, 0.f);
        for (int i = 1; i <= 3; ++i) salt_test::layer(l).cs(i) = mk[i - 1];
      }
      std::vector<float> mass[4], conc[4];
      for (int l = 1; l <= 3; ++l) {
        mass[l].assign(mk, mk + 3);
        conc[l].assign(3, 0.f);
      }
      PlainPaths p{std::vector<float>(3, 0.f), std::vector<float>(3, 0.f), std::vector<float>(3, 0.f),
                   std::vector<float>(3, 0.f)};
      const float a = 1.5f, surq = 4.f, tile = 3.f;
      for (int l = 1; l <= 3; ++l) {
        const auto& ph = soil_module::soil(1).phys(l);
        const auto& ly = soil_module::soil(1).ly(l);
        const bool top = l == 1, drain = l == 1;
        const float lat_mult = std::max(0.0f, ly.flat) * 0.5f;
        const float v = a * 10000.0f * (ph.st / 1000.0f);
        const bool still = lat_mult == 0.0f && ly.prk == 0.0f && (!top || surq == 0.0f) && (!drain || tile == 0.0f);
        for (int i = 0; i < 3; ++i) {
          const float own = std::max(mass[l][i], 0.0f);
          const float m = p.perc[i] + own;
          float c = !(ph.st > 0.0f)                                    ? 0.0f
                    : still && ph.st >= 1.0f && own <= 3.40282347e38f ? 0.0f * own
                                                                      : own / ph.st;
          // Boron leaves at most at its solubility, 8 200 mg/L: 82 kg/ha per mm.
          if (i == 2) c = std::min(c, 82.0f);
          plain_leave(i, m, c, top, drain, surq, tile, lat_mult, ly.prk, a, v, mass[l][i], conc[l][i], p);
        }
        // The layer's water holds the three together at most at the brine limit.
        if (v > 0.0f) hold_in_layer_water(conc[l].data(), 3);
      }
      using namespace salt_module;
      side_fill_rows({&cs_surq, &cs_latq, &cs_tile, &cs_perc}, 3, rows);
      hru_cs_soil_flux(1, 3.f);  // 3 mm of tile flow
      EXPECT_TRUE(side_rows_zero_beyond({&cs_surq, &cs_latq, &cs_tile, &cs_perc}, 3));
      for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(same_bits(cs_surq(1, i), p.surq[i - 1])) << "surq " << i;
        EXPECT_TRUE(same_bits(cs_tile(1, i), p.tile[i - 1])) << "tile " << i;
        EXPECT_TRUE(same_bits(cs_latq(1, i), p.latq[i - 1])) << "latq " << i;
        EXPECT_TRUE(same_bits(cs_perc(1, i), p.perc[i - 1])) << "perc " << i;
        for (int l = 1; l <= 3; ++l) {
          EXPECT_TRUE(same_bits(salt_test::layer(l).cs(i), mass[l][i - 1])) << "mass layer " << l << " cs " << i;
          EXPECT_TRUE(same_bits(salt_test::layer(l).cs_conc(i), conc[l][i - 1])) << "conc layer " << l << " cs " << i;
        }
      }
    }
  });
}

// Three constituents of a top layer drying to a fraction of a millimetre over a wetter one, with a
// solid store of boron in every layer: boron beyond its solubility waits on the soil (the layer's
// sorbed mass and the day's sorption term take it) before the three together are held to the brine
// limit; masses that bring boron just below, just above and far above its solubility, with and
// without a brine, and NaN and -0.
TEST(CsSideBySide, BoronHeldOnTheSoilBeforeTheBrineLimit) {
  test_support::in_both_fp_modes([&] {
    struct Case {
      float mass[3];
      float st1;
    };
    // The day's flows take 0.12 mm of the top layer's water: of 0.5 mm, 24 % of each mass, but of
    // boron above 41 kg/ha (82 kg/ha per mm) 9.84 kg/ha; 1 kg/ha kept is 200 mg/L. The water keeps
    // 41 kg/ha of boron: 50.7 kg/ha keep 40.86, 51 keep 41.16.
    const Case cases[] = {{{0.1f, 0.1f, 50.7f}, 0.5f},      {{0.1f, 0.1f, 51.f}, 0.5f},
                          {{0.f, 0.f, 500.f}, 0.5f},        {{2000.f, 1500.f, 100.f}, 0.5f},
                          {{2000.f, 1500.f, 10.f}, 0.5f},   {{2000.f, 0.f, side_nan}, 0.5f},
                          {{3.f, 1.f, -0.f}, 0.5f},         {{5.f, 5.f, 500.f}, 30.f}};
    for (const Case& k : cases) {
      reset_all_modules();
      auto& cat = constituent_mass_module::constituent_catalog;
      cat.cs_list.num = 3;
      cat.total = 3;
      salt_test::Layer l1, l2;
      l1.st = k.st1, l1.prk = 0.05f, l1.flat = 0.02f;
      l2.st = 30.f, l2.prk = 2.f;
      const float a = 1.5f, surq = 0.05f;
      salt_test::one_hru({l1, l2}, a);
      hru_module::surq_gen(1) = surq;
      hru_module::hru(1).drain_layer = 0;
      hru_cs_module::hru_cs_bal.allocate(1, 1);
      hru_cs_module::hru_cs_bal(1).allocate(1, 3);
      hru_cs_module::hru_cs_bal(1)(3).sorb = 0.25f;
      std::vector<float> mass[3], conc[3], sorbed(3, 1.f);
      for (int l = 1; l <= 2; ++l) {
        salt_test::layer(l).cs.allocate(1, 3, 0.f);
        salt_test::layer(l).cs_conc.allocate(1, 3, 0.f);
        salt_test::layer(l).cs_sorb.allocate(1, 3, 1.f);
        for (int i = 1; i <= 3; ++i) salt_test::layer(l).cs(i) = k.mass[i - 1];
        mass[l].assign(k.mass, k.mass + 3);
        conc[l].assign(3, 0.f);
      }
      // The plain form, constituent by constituent; no reaction sets: the lateral multiplier is 1.
      PlainPaths p{std::vector<float>(3, 0.f), std::vector<float>(3, 0.f), std::vector<float>(3, 0.f),
                   std::vector<float>(3, 0.f)};
      float sorb_term = 0.25f;
      for (int l = 1; l <= 2; ++l) {
        const auto& ph = soil_module::soil(1).phys(l);
        const auto& ly = soil_module::soil(1).ly(l);
        const bool top = l == 1;
        const float lat_mult = std::max(0.0f, ly.flat);
        const float v = a * 10000.0f * (ph.st / 1000.0f);
        for (int i = 0; i < 3; ++i) {
          const float own = std::max(mass[l][i], 0.0f);
          const float m = p.perc[i] + own;
          float c = own / ph.st;
          if (i == 2) c = std::min(c, 82.0f);
          plain_leave(i, m, c, top, false, surq, 0.f, lat_mult, ly.prk, a, v, mass[l][i], conc[l][i], p);
        }
        // Boron beyond 8 200 mg/L of the water kept goes onto the soil.
        const float held = 8200.0f * v / (1000.0f * a);
        if (mass[l][2] > held) {
          const float excess = mass[l][2] - held;
          mass[l][2] = held;
          conc[l][2] = 8200.0f;
          if (l == 1) sorbed[2] += excess;
          sorb_term += excess;
        }
        hold_in_layer_water(conc[l].data(), 3);
      }
      hru_cs_soil_flux(1, 0.f);
      using namespace salt_module;
      for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(same_bits(cs_surq(1, i), p.surq[i - 1])) << "surq " << i;
        EXPECT_TRUE(same_bits(cs_latq(1, i), p.latq[i - 1])) << "latq " << i;
        EXPECT_TRUE(same_bits(cs_perc(1, i), p.perc[i - 1])) << "perc " << i;
        for (int l = 1; l <= 2; ++l) {
          EXPECT_TRUE(same_bits(salt_test::layer(l).cs(i), mass[l][i - 1])) << "mass layer " << l << " cs " << i;
          EXPECT_TRUE(same_bits(salt_test::layer(l).cs_conc(i), conc[l][i - 1])) << "conc layer " << l << " cs " << i;
        }
      }
      EXPECT_TRUE(same_bits(salt_test::layer(1).cs_sorb(3), sorbed[2])) << "boron on the top layer's soil";
      EXPECT_TRUE(same_bits(hru_cs_module::hru_cs_bal(1)(3).sorb, sorb_term)) << "the day's sorption of boron";
    }
  });
}

// The sorption split of three constituents in layers with water, without water and without soil
// mass, from masses of +0, -0, NaN, infinity and ordinary ones.
TEST(CsSideBySide, ThreeConstituentsSorbAsEachAlone) {
  test_support::in_both_fp_modes([&] {
    const float dissolved[][3] = {{2.f, 0.f, -0.f}, {side_nan, -1.f, side_inf}, {1e-30f, 3e38f, 0.25f}};
    for (const bool with_conc : {true, false}) {
      for (const auto& dk : dissolved) {
        reset_all_modules();
        cs_test::declare_cs();
        const float area = 2.5f;
        cs_test::one_hru(area, {{200.f, 100.f, 1.5f}, {150.f, 0.f, 1.3f}, {100.f, 20.f, 0.f}});
        run_needs_module::run_needs.hru_cs_day_record = with_conc;
        auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
        set.kd_seo4 = 0.7f, set.kd_seo3 = 0.f, set.kd_born = 1000.f;
        const float kd[3] = {0.7f, 0.f, 1000.f};
        auto& layers = hru_cs_module::hru_soil_cs(1);
        const int nly = 3;
        std::vector<float> cs[4], sorb[4], cconc[4], sconc[4];
        double before[3] = {}, after[3] = {};
        for (int k = 1; k <= nly; ++k)
          for (int i = 1; i <= 3; ++i) {
            layers(k).cs(i) = dk[i - 1];
            layers(k).cs_sorb(i) = 0.1f * static_cast<float>(k);
            layers(k).cs_conc(i) = 99.f;
          }
        for (int k = 1; k <= nly; ++k) {
          const auto& ph = soil_module::soil(1).phys(k);
          const float vol = ph.st / 1000.f * 10000.f * area;
          const float soil_vol = ph.thick / 1000.f * 10000.f * area;
          const float mass = soil_vol * ph.bd * 1000.f;
          for (int i = 1; i <= 3; ++i) {
            const float d0 = layers(k).cs(i) * 1.0e6f * area;
            const float total = d0 + layers(k).cs_sorb(i) * 1.0e6f * area;
            float d1 = 0.f;
            if (vol > 0.f) d1 = total / (kd[i - 1] * mass / (1000.f * vol) + 1.f);
            // Boron dissolves at most to 8 200 mg/L of the layer's water.
            if (i == 3) d1 = std::min(d1, 8200.f * vol * 1000.f);
            const float sorbed = total - d1;
            cconc[k].push_back(with_conc ? (vol > 0.f ? d1 / vol / 1000.f : 0.f) : 99.f);
            cs[k].push_back(d1 / 1.0e6f / area);
            sorb[k].push_back(sorbed / 1.0e6f / area);
            sconc[k].push_back(mass > 0.f ? sorbed / mass : 0.f);
            before[i - 1] += d0;
            after[i - 1] += d1;
          }
          // The layer's water holds the three together at most at the brine limit.
          if (with_conc) hold_in_layer_water(cconc[k].data(), 3);
        }
        hru_cs_sorption(1);
        for (int i = 1; i <= 3; ++i) {
          for (int k = 1; k <= nly; ++k) {
            EXPECT_TRUE(same_bits(layers(k).cs(i), cs[k][i - 1])) << "layer " << k << " cs " << i;
            EXPECT_TRUE(same_bits(layers(k).cs_sorb(i), sorb[k][i - 1])) << "layer " << k << " cs " << i;
            EXPECT_TRUE(same_bits(layers(k).cs_conc(i), cconc[k][i - 1])) << "layer " << k << " cs " << i;
            EXPECT_TRUE(same_bits(layers(k).cs_sorb_conc(i), sconc[k][i - 1])) << "layer " << k << " cs " << i;
          }
          EXPECT_TRUE(same_bits(hru_cs_module::hru_cs_bal(1)(i).sorb,
                                static_cast<float>((before[i - 1] - after[i - 1]) / 1.0e6 / area)))
              << "balance " << i;
        }
      }
    }
  });
}
