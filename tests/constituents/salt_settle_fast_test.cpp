// The soil water's settling after the day's movement checks a water for supersaturation and
// solves it over the layer's minerals. Over a table of waters, edge values included, the
// settling's verdict and solve, and the side-by-side solve of one water, are compared bit for bit
// (NaN with NaN) with the plain check and the work record's plain solve; the layer's water that
// the check reads, formed four ions at a time, with its one-by-one form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "constituents/hru_cs_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/salt_layer_ions.h"
#include "constituents/salt_module.h"
#include "constituents/salt_plain_forms.h"
#include "constituents/salt_support.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "support/fp_mode_guard.h"
#include "support/same_bits.h"

namespace {

using test_support::same_bits;

using salt_module::salt_eq;

constexpr double settle_fast_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double settle_fast_inf = std::numeric_limits<double>::infinity();


struct SettleFastWater {
  double ion[8];
  double mineral[5];
};

// Waters of field soils (gypsum, calcite, halite near and beyond saturation), then waters whose
// ions and minerals are drawn from edge values: zeros of both signs, subnormals, strengths
// about 0.1 and 5, huge, infinite, negative and NaN molarities.
std::vector<SettleFastWater> settle_fast_waters() {
  std::vector<SettleFastWater> w = {
      {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0, 0.0}},
      {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {0.01, 0.0, 0.0, 0.0, 0.0}},
      {{0.016, 0.016, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.05, 0.0, 0.0}},
      {{0.012, 0.015, 0.002, 0.01, 0.001, 0.01, 1e-5, 0.004}, {0.002, 0.0, 0.03, 0.0, 0.0}},
      {{0.03, 0.02, 0.01, 0.05, 0.002, 0.05, 2e-4, 0.006}, {0.01, 0.001, 0.1, 0.0, 0.0}},
      {{0.1, 0.05, 0.05, 6.5, 0.01, 6.4, 1e-3, 0.01}, {0.0, 0.0, 0.0, 0.0, 2.0}},
      {{1e-4, 3e-4, 1e-4, 1e-4, 1e-5, 1e-4, 1e-6, 1e-4}, {0.0, 0.0, 0.0, 0.0, 0.0}},
  };
  const double edge[] = {0.0,    -0.0,  4.9e-324, 1e-310, 1e-12, 1e-6,  1e-3, 0.0125, 0.025,
                         0.05,   0.2,   1.0,      2.5,    6.0,   1e150, 1e300, settle_fast_inf,
                         -1e-3,  -settle_fast_inf, settle_fast_nan};
  constexpr int edges = sizeof edge / sizeof edge[0];
  std::mt19937 gen(20261231);
  std::uniform_int_distribution<int> pick(0, edges - 1), zero_or(0, 2);
  for (int n = 0; n < 4000; ++n) {
    SettleFastWater x{};
    for (double& v : x.ion) v = zero_or(gen) == 0 ? 0.0 : edge[pick(gen)];
    for (double& v : x.mineral) v = zero_or(gen) == 0 ? 0.0 : edge[pick(gen)];
    w.push_back(x);
  }
  return w;
}

// Percentages, bulk densities and water contents of the minerals the one-call settling reads,
// edge values included.
constexpr float settle_fast_percent[] = {0.0f, -0.0f, 1e-40f, 0.02f, 0.5f, 3.0f, 40.0f, 100.0f, 1e30f,
                                         -1.0f, std::numeric_limits<float>::quiet_NaN()};
constexpr float settle_fast_bd[] = {1.5f, 1.1f, 2.65f, 1e-30f};
constexpr float settle_fast_theta[] = {0.3f, 0.05f, 0.45f, 1e-20f};

// salt_soil_water_settle against the plain check, salt_layer_ions::mineral_moles and the work
// record's plain solve over those minerals in turn, for water x with minerals drawn from the table
// above; `verdict` is the plain check's.
void settle_fast_one_call(const SettleFastWater& x, bool verdict) {
  static std::mt19937 gen(1231);
  std::uniform_int_distribution<int> pct(0, std::size(settle_fast_percent) - 1), bd(0, 3), th(0, 3);
  float minerals[5];
  for (float& m : minerals) m = settle_fast_percent[pct(gen)];
  const float b = settle_fast_bd[bd(gen)], t = settle_fast_theta[th(gen)];
  SALT_EQ_WATER one{}, plain{};
  for (int i = 0; i < 8; ++i) one.ion[i] = plain.ion[i] = x.ion[i];
  // Marks that a water found within every solubility keeps in its minerals and factors.
  for (int m = 0; m < 5; ++m) one.mineral[m] = -7.0;
  float to_mol[5] = {-7.0f, -7.0f, -7.0f, -7.0f, -7.0f};
  const bool settles = salt_soil_water_settle(one, minerals, b, t, to_mol);
  EXPECT_EQ(settles, verdict);
  if (!settles) {
    for (int m = 0; m < 5; ++m) {
      EXPECT_EQ(one.mineral[m], -7.0);
      EXPECT_EQ(to_mol[m], -7.0f);
    }
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(same_bits(one.ion[i], x.ion[i])) << "ion " << i;
    return;
  }
  float plain_to_mol[5];
  salt_layer_ions::mineral_moles(minerals, b, t, plain_to_mol, plain.mineral);
  reset_all_modules();
  salt_eq = {};
  for (int i = 0; i < 8; ++i) salt_eq.ion[i] = plain.ion[i];
  for (int m = 0; m < 5; ++m) salt_eq.mineral[m] = plain.mineral[m];
  salt_equilibrium_solve(salt_module::salt_ksp_soil, true);
  for (int i = 0; i < 8; ++i) {
    plain.ion[i] = salt_eq.ion[i];
    plain.conc_eq[i] = salt_eq.conc_eq[i];
  }
  for (int m = 0; m < 5; ++m) plain.mineral[m] = salt_eq.mineral[m];
  for (int m = 0; m < 5; ++m) {
    EXPECT_TRUE(same_bits(one.mineral[m], plain.mineral[m])) << "mineral " << m;
    EXPECT_TRUE(same_bits(to_mol[m], plain_to_mol[m])) << "factor " << m;
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(same_bits(one.ion[i], plain.ion[i])) << "ion " << i;
    EXPECT_TRUE(same_bits(one.conc_eq[i], plain.conc_eq[i])) << "concentration " << i;
  }
}

// Every water of the table with the solubility products ksp.
void settle_fast_check_all(const double ksp[5], bool guarded) {
  int supersaturated = 0;
  for (const SettleFastWater& x : settle_fast_waters()) {
    std::string what = "water";
    for (double v : x.ion) what += " " + std::to_string(v);
    SCOPED_TRACE(what);
    // The plain solve on the work record forms the conditional products of the water.
    reset_all_modules();
    salt_eq = {};
    for (int i = 0; i < 8; ++i) salt_eq.ion[i] = x.ion[i];
    for (int m = 0; m < 5; ++m) salt_eq.mineral[m] = x.mineral[m];
    salt_equilibrium_solve(ksp, guarded);
    const auto plain = salt_eq;

    // The plain check: some pair above the conditional product the plain solve formed.
    const bool plain_check = x.ion[1] * x.ion[6] > plain.kprime[0] || x.ion[2] * x.ion[6] > plain.kprime[1] ||
                             x.ion[1] * x.ion[0] > plain.kprime[2] || x.ion[2] * x.ion[0] > plain.kprime[3] ||
                             x.ion[3] * x.ion[5] > plain.kprime[4];
    // Those products are the plain products of the water's strength.
    double kp[5];
    salt_plain::products(salt_plain::strength(x.ion), ksp, guarded, kp);
    for (int m = 0; m < 5; ++m) EXPECT_TRUE(same_bits(kp[m], plain.kprime[m])) << "product " << m;
    // Pairs within the products' bound at the water's strength are within its products.
    if (ksp == salt_module::salt_ksp_soil && guarded && salt_plain::within_floor(x.ion)) {
      EXPECT_FALSE(plain_check);
    }
    // The settling's one call, with minerals read from percentages: the check's verdict, and the
    // solve on the minerals that mineral_moles forms.
    if (ksp == salt_module::salt_ksp_soil && guarded) settle_fast_one_call(x, plain_check);
    if (plain_check) ++supersaturated;

    // The side-by-side solve of the water alone, supersaturated or not.
    SALT_EQ_WATER b{};
    for (int i = 0; i < 8; ++i) b.ion[i] = x.ion[i];
    for (int m = 0; m < 5; ++m) b.mineral[m] = x.mineral[m];
    salt_equilibrium_solve_waters(&b, 1, ksp, guarded);
    for (int i = 0; i < 8; ++i) {
      EXPECT_TRUE(same_bits(b.ion[i], plain.ion[i])) << "ion " << i;
      EXPECT_TRUE(same_bits(b.conc_eq[i], plain.conc_eq[i])) << "concentration " << i;
      EXPECT_TRUE(same_bits(plain.conc_eq[i], salt_plain::mg_from_mol(i + 1, plain.ion[i]))) << "concentration " << i;
    }
    for (int m = 0; m < 5; ++m) EXPECT_TRUE(same_bits(b.mineral[m], plain.mineral[m])) << "mineral " << m;
  }
  // The table reaches the solve often enough to prove it.
  EXPECT_GT(supersaturated, 500);
}

}  // namespace

TEST(SaltSettleFast, CheckAndSolveOfTheSoilWaterMatchThePlainSolve) {
  test_support::in_both_fp_modes([] { settle_fast_check_all(salt_module::salt_ksp_soil, true); });
}

TEST(SaltSettleFast, CheckAndSolveMatchThePlainSolveForOtherProducts) {
  const double other[5] = {1e-8, 0.0, 2.5e-5, 0.01, 40.0};
  test_support::in_both_fp_modes([&] {
    settle_fast_check_all(other, true);
    settle_fast_check_all(other, false);
  });
}

namespace {


// Layers' ions (kg/ha), areas and waters, edge values included, through salt_layer_water and
// through the one-by-one form: molarities salt_mol_from_mg(max(kg, 0) x a x 1000 / v) and the
// masses, concentrations and sum that salt_layer_ions::ions_before leaves.
void settle_fast_layer_water_all() {
  const float edge[] = {0.0f,   -0.0f,  1e-45f, -1e-45f, 1e-39f, -1e-39f, 1e-30f, 1e-6f,
                        0.37f,  12.5f,  480.0f, 3.2e4f,  1e30f,  3e38f,   -2.5f,  -3e38f,
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()};
  const float areas[] = {1.0f, 0.25f, 37.5f, 1e-30f, 1e-40f, 1e30f, std::numeric_limits<float>::infinity()};
  const float waters[] = {1.0f, 850.0f, 1e-30f, 1e-40f, 1e6f, 3e38f, std::numeric_limits<float>::infinity()};
  constexpr int edges = sizeof edge / sizeof edge[0];
  std::mt19937 gen(31122026);
  std::uniform_int_distribution<int> pick(0, edges - 1);
  for (const float a : areas)
    for (const float v : waters)
      for (int n = 0; n < 300; ++n) {
        float salt[8];
        for (float& s : salt) s = edge[pick(gen)];
        float kg[8], ka[8], c[8];
        double ion[8];
        salt_layer_water(salt, a, v, kg, ka, c, ion);
        float plain_salt[8], plain_conc[8], plain_sum = 0.0f, sum = 0.0f;
        for (int i = 0; i < 8; ++i) plain_salt[i] = salt[i];
        salt_layer_ions::ions_before(plain_salt, plain_conc, a, v, plain_sum);
        for (int i = 0; i < 8; ++i) {
          SCOPED_TRACE("ion " + std::to_string(i) + " of " + std::to_string(salt[i]) + " kg/ha, a " +
                       std::to_string(a) + ", v " + std::to_string(v));
          EXPECT_TRUE(same_bits(ion[i], salt_mol_from_mg(i + 1, std::max(salt[i], 0.0f) * a * 1000.0f / v)));
          EXPECT_TRUE(same_bits(kg[i], plain_salt[i]));
          EXPECT_TRUE(same_bits(c[i], plain_conc[i]));
          sum += ka[i];
        }
        EXPECT_TRUE(same_bits(sum, plain_sum));
      }
}

}  // namespace

TEST(SaltSettleFast, LayerWaterMatchesTheOneByOneForm) { test_support::in_both_fp_modes(settle_fast_layer_water_all); }

namespace {

// One soil layer of 1 ha, 100 mm thick at bulk density 1.5, holding st mm of water (300 m3 at
// 30 mm) with ca and so4 of `mol` mol/L each, and no gypsum. The settling of the layer without
// salt first sets up the records of the last solves.
void settle_fast_gypsum_layer(float mol, float st = 30.0f) {
  salt_test::salt_list(8);
  salt_test::Layer l;
  l.st = st;
  salt_test::one_hru({l});
  hru_salt_soil_settle(1);
  const float litres = st / 1000.0f * 10000.0f * 1000.0f;
  salt_test::layer(1).salt(1) = mol * 96060.0f * litres * 1.0e-6f;  // so4, kg
  salt_test::layer(1).salt(2) = mol * 40078.0f * litres * 1.0e-6f;  // ca, kg
}

// The layer's record of its last solve, as the morning's chemistry leaves it when the layer's
// water has not changed since: its ions, water content and area.
salt_module::SALT_LAYER_SOLVE& settle_fast_record_of_layer() {
  auto& rec = salt_module::salt_layer_solves(1);
  for (int i = 0; i < 8; ++i) rec.in.salt[i] = salt_test::layer(1).salt(i + 1);
  rec.in.st = soil_module::soil(1).phys(1).st;
  rec.in.area = hru_module::hru(1).area_ha;
  return rec;
}

struct SettleFastRecordCase {
  const char* what;
  float mol;             // ca and so4 of the water the record holds, mol/L
  float st_now;          // the layer's water content at the settling, mm (the record's is 30)
  float ions_now_share;  // the layer's ca and so4 at the settling over the record's
  bool clear;            // the record says the water holds nothing to settle
  bool every_layer;      // every layer is checked (the reference)
  bool precipitates;     // gypsum forms
  bool clear_after;      // the record says so after the settling (of its own inputs)
  float area_now = 1.0f;  // the HRU's area at the settling, ha (the record's is 1)
  float hco3_now = 0.0f;  // the layer's hco3 at the settling, kg/ha (the record's is 0)
};

}  // namespace

// The settling reads the layer's record of its last solve: a water whose ions, water content and
// area are those of the record, and which the record says holds nothing to settle, is left
// unchecked; any other water is checked, and one found within every solubility with the record's
// inputs is noted in it (a note that stays with those inputs while another water settles).
// Gypsum water of 0.04 mol/L ca and so4 is supersaturated (product 1.6e-3 against a conditional
// product of about 7e-4 at an ionic strength of 0.16); of 0.001 mol/L it is not (1e-6 against the
// solubility product 7.9e-5 and more); 0.001 mol/L in a fiftieth of the water is 0.05 mol/L, and
// forty times the ions in the same water 0.04 mol/L.
TEST(SaltSettleFast, ARecordedClearWaterIsLeftUncheckedAndAnyOtherIsChecked) {
  const SettleFastRecordCase cases[] = {
      {"dilute water, first seen", 0.001f, 30.0f, 1.0f, false, false, false, true},
      {"dilute water, known clear", 0.001f, 30.0f, 1.0f, true, false, false, true},
      {"gypsum water other than the record's", 0.001f, 30.0f, 40.0f, true, false, true, true},
      {"the record's ions in a fiftieth of the water", 0.001f, 0.6f, 1.0f, true, false, true, true},
      {"gypsum water, first seen", 0.04f, 30.0f, 1.0f, false, false, true, false},
      {"gypsum water noted clear by mistake", 0.04f, 30.0f, 1.0f, true, false, false, true},
      {"the same, every layer checked", 0.04f, 30.0f, 1.0f, true, true, true, true},
      // The record's key holds the area and all eight ions: a water other than the record's in
      // either is checked, though the record says (by mistake) that it holds nothing to settle.
      {"gypsum water noted clear by mistake, over another area", 0.04f, 30.0f, 1.0f, true, false, true, true, 2.0f},
      {"gypsum water noted clear by mistake, with other hco3", 0.04f, 30.0f, 1.0f, true, false, true, true, 1.0f,
       0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settle_fast_gypsum_layer(c.mol);
    auto& rec = settle_fast_record_of_layer();
    rec.settle_clear = c.clear ? 1 : 0;
    soil_module::soil(1).phys(1).st = c.st_now;
    salt_test::layer(1).salt(1) *= c.ions_now_share;
    salt_test::layer(1).salt(2) *= c.ions_now_share;
    hru_module::hru(1).area_ha = c.area_now;
    salt_test::layer(1).salt(8) = c.hco3_now;
    salt_module::salt_solve_every_layer = c.every_layer;
    const float ca = salt_test::layer(1).salt(2), so4 = salt_test::layer(1).salt(1);
    hru_salt_soil_settle(1);
    salt_module::salt_solve_every_layer = false;
    const float gypsum = salt_test::layer(1).salt_min(3);
    EXPECT_EQ(gypsum > 0.0f, c.precipitates) << gypsum;
    EXPECT_EQ(rec.settle_clear != 0, c.clear_after);
    if (!c.precipitates) {
      EXPECT_EQ(salt_test::layer(1).salt(2), ca);
      EXPECT_EQ(salt_test::layer(1).salt(1), so4);
      continue;
    }
    // What left the water as ions is the gypsum formed, mole for mole: percent of the soil's
    // mass x 10 x bulk density x thickness (kg/ha per mm) over the molar mass 136.14.
    const double ca_mol = (ca - salt_test::layer(1).salt(2)) / 40.078;
    const double so4_mol = (so4 - salt_test::layer(1).salt(1)) / 96.06;
    const double gypsum_mol = gypsum / 100.0 * 1.5 * 100.0 * 1.0e4 / 136.14;
    EXPECT_GT(ca_mol, 0.0);
    EXPECT_NEAR(so4_mol, ca_mol, 1e-4 * ca_mol);
    EXPECT_NEAR(gypsum_mol, ca_mol, 1e-3 * ca_mol);
  }
}

// The morning's chemistry writes the record's inputs anew when it solves the layer: the note of
// the settling goes with the inputs it was made for.
TEST(SaltSettleFast, TheMorningsSolveClearsTheSettlingsNote) {
  settle_fast_gypsum_layer(0.001f);
  auto& rec = settle_fast_record_of_layer();
  rec.settle_clear = 1;
  rec.held = 0;
  hru_salt_soil_chem(1);
  EXPECT_EQ(rec.settle_clear, 0);
}

namespace {

// One mineral step as its rule reads: x = (sqrt((b + c)^2 - 4 (b c - kp)) - b - c) / 2 (the
// square root of at least 0); supersaturated water (b c > kp) precipitates |x|, at most the
// smaller ion; else the mineral dissolves x when it holds more, or all of itself.
void settle_fast_plain_step(double& m, double& b, double& c, double kp) {
  const double x = (std::sqrt(std::max(0.0, (b + c) * (b + c) - 4.0 * (b * c - kp))) - b - c) / 2.0;
  if (b * c > kp) {
    const double p = std::min(std::fabs(x), std::min(b, c));
    m += p;
    b -= p;
    c -= p;
  } else if (m > x) {
    m -= x;
    b += x;
    c += x;
  } else {
    b += m;
    c += m;
    m = 0.0;
  }
}

void settle_fast_steps_all() {
  const double edge[] = {0.0,   -0.0,  4.9e-324, 1e-310, 1e-300, 1e-160, 1e-12, 3.0702e-9, 1e-6, 7.888e-5, 1e-3,
                         0.016, 0.05,  0.5,      8.0,    37.3,   1e150,  1e300, settle_fast_inf, -1e-3,
                         -settle_fast_inf, settle_fast_nan};
  constexpr int edges = sizeof edge / sizeof edge[0];
  std::mt19937 gen(17);
  std::uniform_int_distribution<int> pick(0, edges - 1), zero_or(0, 3);
  for (int n = 0; n < 40000; ++n) {
    // The mineral is often empty, the case the step decides without its square root.
    const double m0 = zero_or(gen) == 0 ? edge[pick(gen)] : (zero_or(gen) == 0 ? -0.0 : 0.0);
    const double b0 = edge[pick(gen)], c0 = edge[pick(gen)], kp = edge[pick(gen)];
    double m = m0, b = b0, c = c0;
    settle_fast_plain_step(m, b, c, kp);
    salt_eq = {};
    salt_eq.mineral[0] = m0;
    salt_eq.ion[1] = b0;  // ca
    salt_eq.ion[6] = c0;  // co3
    salt_eq.kprime[0] = kp;
    salt_eq_caco3();
    SCOPED_TRACE("m " + std::to_string(m0) + " b " + std::to_string(b0) + " c " + std::to_string(c0) + " kp " +
                 std::to_string(kp));
    EXPECT_TRUE(same_bits(salt_eq.mineral[0], m));
    EXPECT_TRUE(same_bits(salt_eq.ion[1], b));
    EXPECT_TRUE(same_bits(salt_eq.ion[6], c));
  }
  // Empty minerals in waters at the edge of saturation, where the rounded root may fall below
  // 0: the conditional product a few units in the last place above b c or below it.
  std::uniform_real_distribution<double> log_mol(-7.0, 0.5);
  std::uniform_int_distribution<int> ulps(-4, 80);
  for (int n = 0; n < 40000; ++n) {
    const double b0 = std::pow(10.0, log_mol(gen)), c0 = std::pow(10.0, log_mol(gen));
    double kp = b0 * c0;
    for (int k = ulps(gen); k != 0; k += k > 0 ? -1 : 1) kp = std::nextafter(kp, k > 0 ? settle_fast_inf : 0.0);
    const double m0 = zero_or(gen) == 0 ? -0.0 : 0.0;
    double m = m0, b = b0, c = c0;
    settle_fast_plain_step(m, b, c, kp);
    salt_eq = {};
    salt_eq.mineral[0] = m0;
    salt_eq.ion[1] = b0;
    salt_eq.ion[6] = c0;
    salt_eq.kprime[0] = kp;
    salt_eq_caco3();
    SCOPED_TRACE("edge b " + std::to_string(b0) + " c " + std::to_string(c0));
    EXPECT_TRUE(same_bits(salt_eq.mineral[0], m));
    EXPECT_TRUE(same_bits(salt_eq.ion[1], b));
    EXPECT_TRUE(same_bits(salt_eq.ion[6], c));
  }
}

}  // namespace

TEST(SaltSettleFast, EachMineralStepMatchesItsRuleBitForBit) { test_support::in_both_fp_modes(settle_fast_steps_all); }

namespace {

// The guarded soil products at single-precision strength I as their plain form gives them: the
// seven activity coefficients of salt_activity_coef, each product ksp over its two ions'
// coefficients (0 where that is not positive).
void settle_bound_plain_products(float I, double kp[5]) {
  salt_activity_coef(I);
  const double* g = salt_eq.gamma;  // ca, so4, co3, hco3, mg, na, k
  const double prod[5] = {g[0] * g[2], g[2] * g[4], g[0] * g[1], g[4] * g[1], g[5] * g[5]};
  for (int m = 0; m < 5; ++m) kp[m] = prod[m] > 0.0 ? salt_module::salt_ksp_soil[m] / prod[m] : 0.0;
}

// Counts the strengths from bits `from` up to `to` (every `step`-th) whose products lie below
// the bound of their range, or whose range gives no bound.
long settle_bound_misses(std::uint32_t from, std::uint32_t to, std::uint32_t step) {
  long misses = 0;
  for (std::uint64_t b = from; b <= to; b += step) {
    const float I = std::bit_cast<float>(static_cast<std::uint32_t>(b));
    const double* const f = salt_soil_product_floor(I);
    double kp[5];
    settle_bound_plain_products(I, kp);
    if (!f) {
      ++misses;
      continue;
    }
    for (int m = 0; m < 5; ++m)
      if (!(kp[m] >= f[m])) ++misses;
  }
  return misses;
}

}  // namespace

// The bounds of the soil products hold at every strength of the Davies range (each of its
// floats) and of the binade from 2^-7 to 2^-6, at every 512th float of the others, and at the
// edges of the ranges: a water whose pairs lie within its strength's bounds is within its
// products. A NaN strength has no bound.
TEST(SaltSettleFast, TheProductsBoundHoldsAtEveryStrength) {
  const auto bits = [](float x) { return std::bit_cast<std::uint32_t>(x); };
  const std::uint32_t davies_first = bits(std::nextafter(0.1f, 1.0f)), davies_last = bits(std::nextafter(5.0f, 0.0f));
  test_support::in_both_fp_modes([&] {
    EXPECT_EQ(settle_bound_misses(davies_first, davies_last, 1), 0);
    EXPECT_EQ(settle_bound_misses(0u, bits(0.1f), 512), 0);
    EXPECT_EQ(settle_bound_misses(bits(0x1p-7f), bits(0x1p-6f), 1), 0);
    EXPECT_EQ(settle_bound_misses(bits(0.1f) - 4096u, bits(0.1f), 1), 0);
    EXPECT_EQ(settle_bound_misses(bits(5.0f), bits(std::numeric_limits<float>::infinity()), 512), 0);
    EXPECT_EQ(settle_bound_misses(bits(-0.0f), bits(-std::numeric_limits<float>::infinity()), 4096), 0);
    for (const float I : {0.0f, -0.0f, 1e-45f, 1e-38f, 0.016f, 0.1f, 5.0f, 7.5f, 3e38f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
      EXPECT_EQ(settle_bound_misses(bits(I), bits(I), 1), 0) << I;
  });
  EXPECT_EQ(salt_soil_product_floor(std::numeric_limits<float>::quiet_NaN()), nullptr);
  // The bound of the binade from 4 to 8 is its products' least value less a little: a gypsum
  // product at a strength just below 5 (coefficients of 41.5 each, 10^(2 x 0.809)) is within 0.1 %
  // of it. At 0.01 gypsum's product (coefficients 0.68 and 0.67 by hand) is within 8 % of the
  // bound of its binade (from 2^-7, where they are 0.71 and 0.69).
  double kp[5];
  settle_bound_plain_products(std::nextafter(5.0f, 0.0f), kp);
  const double* const f = salt_soil_product_floor(4.999f);
  EXPECT_NEAR(f[2] / kp[2], 1.0, 1e-3);
  EXPECT_NEAR(kp[2], 7.888e-5 / (41.5 * 41.5), 0.01 * kp[2]);
  settle_bound_plain_products(0.01f, kp);
  EXPECT_NEAR(kp[2], 7.888e-5 / (0.68 * 0.67), 0.02 * kp[2]);
  EXPECT_GT(salt_soil_product_floor(0.01f)[2], 0.9 * kp[2]);
}

namespace {

struct SettleBoundCase {
  const char* what;
  float salt[8];  // so4, ca, mg, na, k, cl, co3, hco3 (kg/ha)
  float v;        // the layer's water (m3 on 1 ha)
  bool clear;     // the bound finds the water within every solubility (worked by hand)
};

}  // namespace

// Layers' waters after the day's movement, formed as the settling forms them (the ions' masses
// over the water), with the bound's verdict against the check and the full solve over empty
// minerals: a water the bound finds clear is not supersaturated, and the solve changes none of
// its molarities, bit for bit, nor forms a mineral. Gypsum's product is 7.888e-5 (mol/L)^2, so
// 0.001 mol/L of ca and so4 (96 g of so4 and 40 g of ca in 1 m3) is clear at a strength of 0.004,
// and 0.016 mol/L (2.56e-4 against a product of 4.1e-4 at 0.064, coefficients 0.46 and 0.42); 0.04
// mol/L (1.6e-3 against about 7e-4 at 0.16), or 1 mol/L in a thousandth of the first water (a
// strength of 4, where the bound is ksp / 41.5^2), is not. Calcite's 6.0e-5 mol/L each of ca and co3 (3.6e-9) lie above its
// product 3.07e-9, 8.7 mol/L each of na and cl (76) above halite's 37.3.
TEST(SaltSettleFast, AWaterWithinTheBoundChangesNothingInTheSolve) {
  constexpr float tiny = 1e-42f;  // subnormal
  const SettleBoundCase cases[] = {
      {"empty layer water", {0, 0, 0, 0, 0, 0, 0, 0}, 1.0f, true},
      {"dilute field water", {0.0961f, 0.0401f, 0.0243f, 0.023f, 0.039f, 0.0355f, 0.00006f, 0.061f}, 1.0f, true},
      {"gypsum water of 0.001 mol/L", {0.0961f, 0.0401f, 0, 0, 0, 0, 0, 0}, 1.0f, true},
      {"gypsum water of 0.008 mol/L", {0.768f, 0.321f, 0, 0, 0, 0, 0, 0}, 1.0f, true},
      {"gypsum water of 0.016 mol/L", {1.537f, 0.641f, 0, 0, 0, 0, 0, 0}, 1.0f, true},
      {"gypsum water of 0.04 mol/L", {3.842f, 1.603f, 0, 0, 0, 0, 0, 0}, 1.0f, false},
      {"the 0.001 mol/L water nearly dry (a thousandth of it)", {0.0961f, 0.0401f, 0, 0, 0, 0, 0, 0}, 0.001f, false},
      {"calcite water at its product", {0, 0.0024f, 0, 0, 0, 0, 0.0036f, 0}, 1.0f, false},
      {"calcite water below its product", {0, 0.00022f, 0, 0, 0, 0, 0.00033f, 0}, 1.0f, true},
      {"brine of halite", {0, 0, 0, 200.0f, 0, 308.0f, 0, 0}, 1.0f, false},
      {"sodium chloride of 0.1 mol/L", {0, 0, 0, 2.3f, 0, 3.545f, 0, 0}, 1.0f, true},
      {"subnormal ions", {tiny, tiny, tiny, tiny, tiny, tiny, tiny, tiny}, 1.0f, true},
      {"ions in a subnormal water", {0.0961f, 0.0401f, 0, 0, 0, 0, 0, 0}, tiny, false},
  };
  test_support::in_both_fp_modes([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      SALT_EQ_WATER w{};
      float kg[8], ka[8], conc[8];
      salt_layer_water(c.salt, 1.0f, c.v, kg, ka, conc, w.ion);
      const bool clear = salt_plain::within_floor(w.ion);
      EXPECT_EQ(clear, c.clear);
      if (!clear) continue;
      double kp[5];
      salt_plain::products(salt_plain::strength(w.ion), salt_module::salt_ksp_soil, true, kp);
      EXPECT_FALSE(salt_plain::pair_above(w.ion, kp));
      SALT_EQ_WATER solved = w;
      salt_equilibrium_solve_waters(&solved, 1, salt_module::salt_ksp_soil, true);
      for (int i = 0; i < 8; ++i) EXPECT_TRUE(same_bits(solved.ion[i], w.ion[i])) << "ion " << i;
      for (int m = 0; m < 5; ++m) EXPECT_EQ(std::bit_cast<std::uint64_t>(solved.mineral[m]), 0u) << "mineral " << m;
      // The settling leaves such a water and the layer's minerals as they are.
      SALT_EQ_WATER settled = w;
      const float minerals[5] = {0.5f, 0.0f, 2.0f, 0.0f, 0.0f};
      float to_mol[5] = {-7.0f, -7.0f, -7.0f, -7.0f, -7.0f};
      EXPECT_FALSE(salt_soil_water_settle(settled, minerals, 1.5f, 0.3f, to_mol));
      for (int i = 0; i < 8; ++i) EXPECT_TRUE(same_bits(settled.ion[i], w.ion[i])) << "ion " << i;
      EXPECT_EQ(to_mol[0], -7.0f);
    }
  });
}

namespace {

// A water whose only pair is mineral m's, of `pair` mol^2/L^2 (its first ion at `pair`, the
// second at 1 mol/L, every other ion 0).
std::array<double, 8> settle_near_one_pair(int m, double pair) {
  // The ions of calcite, magnesite, gypsum, epsomite and halite (so4 0, ca 1, mg 2, na 3, cl 5, co3 6).
  constexpr int first[5] = {1, 2, 1, 2, 3}, second[5] = {6, 6, 0, 0, 5};
  std::array<double, 8> ion{};
  ion[first[m]] = pair;
  ion[second[m]] = 1.0;
  return ion;
}

// Whether the water of the one pair is certified within the products of I from those of I_kp.
bool settle_near_certifies(int m, double pair, float I_kp, float I) {
  double kp[5];
  settle_bound_plain_products(I_kp, kp);
  const auto ion = settle_near_one_pair(m, pair);
  double pairs[5];
  salt_plain::pairs(ion.data(), pairs);
  return salt_soil_pairs_stay_within(pairs, kp, I_kp, I);
}

}  // namespace

// The sweeps of a solve end without forming the products of the water's own strength when the
// products of the strength they started from show it within them. Over random pairs of nearby
// strengths (each range, its edges, both floating-point modes), a water whose pair lies by the
// least amount above the products of its own strength is never certified; waters well within are.
TEST(SaltSettleFast, ANearbyStrengthCertifiesNoWaterAboveItsOwnProducts) {
  test_support::in_both_fp_modes([&] {
    std::mt19937_64 rng(20261231);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    long certified = 0, tried = 0;
    for (int k = 0; k < 40000; ++k) {
      const float I_kp = static_cast<float>(std::pow(10.0, -9.0 + 9.8 * unit(rng)));
      const double r = std::pow(10.0, -8.0 + 7.0 * unit(rng)) * (unit(rng) < 0.5 ? -1.0 : 1.0);
      const float I = static_cast<float>(static_cast<double>(I_kp) * (1.0 + r));
      double kp_own[5];
      settle_bound_plain_products(I, kp_own);
      double kp[5];
      settle_bound_plain_products(I_kp, kp);
      for (int m = 0; m < 5; ++m) {
        // The question is asked of waters within the products of I_kp alone.
        const double above = std::nextafter(kp_own[m] * (1.0 + 1.0e-4), settle_fast_inf);
        if (!(above > kp[m] * (1.0 + 1.0e-4))) {
          EXPECT_FALSE(settle_near_certifies(m, above, I_kp, I)) << m << " " << I_kp << " " << I;
        }
        ++tried;
        if (settle_near_certifies(m, kp[m] * 0.999, I_kp, I)) ++certified;
      }
    }
    // A change of strength of up to a tenth leaves most waters a thousandth within their products
    // certified.
    EXPECT_GT(certified, tried / 2);
  });
  // By hand, at 0.001 (s = 0.031623): a strength a millionth lower moves s by 1.58e-8, and a
  // carbonate product (two ions of charge 2: ln 10 x 4 x 1.58e-8) by 1.5e-7, within the 1e-5 of
  // the coefficients' forming: a pair at the old product is certified, one at 1.0001 of it is not.
  const float I0 = 0.001f, I1 = 0.001f * (1.0f - 1.0e-6f);
  double kp[5];
  settle_bound_plain_products(I0, kp);
  EXPECT_TRUE(settle_near_certifies(0, kp[0], I0, I1));
  EXPECT_FALSE(settle_near_certifies(0, kp[0] * 1.0001, I0, I1));
  // From 0.001 to 0.0009 s falls by 0.001623: gypsum's product (two ions of charge 2) may move by
  // ln 10 x 4 x 0.001623 = 1.50 %, and halite's (two ions of charge 1) by 0.37 %: a pair at 0.98 of the old
  // product is certified, one at 0.99 is not; for halite 0.995 is, 0.997 is not.
  EXPECT_TRUE(settle_near_certifies(2, kp[2] * 0.98, I0, 0.0009f));
  EXPECT_FALSE(settle_near_certifies(2, kp[2] * 0.99, I0, 0.0009f));
  EXPECT_TRUE(settle_near_certifies(4, kp[4] * 0.995, I0, 0.0009f));
  EXPECT_FALSE(settle_near_certifies(4, kp[4] * 0.997, I0, 0.0009f));
  // Up to 0.1 the products rise with the strength: from 0.0009 to 0.001 only the 1e-5 of the
  // forming is taken, so a pair at 1.00005 of the old product is certified, one at 1.0001 not.
  settle_bound_plain_products(0.0009f, kp);
  EXPECT_TRUE(settle_near_certifies(0, kp[0] * 1.00005, 0.0009f, I0));
  EXPECT_FALSE(settle_near_certifies(0, kp[0] * 1.0001, 0.0009f, I0));
  settle_bound_plain_products(I0, kp);
  // Across 0.1 the coefficients change their form: nothing is certified, not even no pair; from 5
  // on they are fixed: a water within the old products is within the new.
  EXPECT_FALSE(settle_near_certifies(0, 0.0, 0.0999f, 0.1001f));
  settle_bound_plain_products(5.5f, kp);
  EXPECT_TRUE(settle_near_certifies(3, kp[3], 5.5f, 7.0f));
  EXPECT_FALSE(settle_near_certifies(0, 0.0, 0.001f, std::numeric_limits<float>::quiet_NaN()));
}
