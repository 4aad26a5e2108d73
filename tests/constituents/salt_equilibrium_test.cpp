// The salt equilibrium: ionic strength, activity coefficients, mineral steps and solubility.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "constituents/salt_equilibrium.h"
#include "constituents/salt_module.h"
#include "constituents/salt_layer_ions.h"
#include "constituents/salt_plain_forms.h"
#include "control/module_reset.h"
#include "support/fp_mode_guard.h"

using salt_module::salt_eq;

namespace {

// Positions in the ion array: so4, ca, mg, na, k, cl, co3, hco3.
enum { SO4, CA, MG, NA, K, CL, CO3, HCO3 };

void clear_work() {
  reset_all_modules();
  salt_eq = {};
}

}  // namespace

TEST(SaltEquilibrium, IonicStrengthWeighsEachIonByItsChargeSquared) {
  struct Case {
    double ca, so4, co3, hco3, mg, na, k, expected;
  };
  const Case cases[] = {
      {0.01, 0.01, 0, 0, 0, 0, 0, 0.04},         // gypsum water: 0.5 x (4 x 0.01 + 4 x 0.01)
      {0, 0, 0, 0, 0, 0.1, 0, 0.05},             // sodium alone (its chloride has no part)
      {0, 0, 0.002, 0.004, 0.003, 0, 0.01, 0.017},  // 0.5 x (0.008 + 0.004 + 0.012 + 0.01)
      {0, 0, 0, 0, 0, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    double I = -1, ca = c.ca, so4 = c.so4, co3 = c.co3, hco3 = c.hco3, mg = c.mg, na = c.na, k = c.k;
    salt_ionic_strength(I, ca, so4, co3, hco3, mg, na, k);
    EXPECT_NEAR(I, c.expected, 1e-9);
  }
}

TEST(SaltEquilibrium, ActivityCoefficientsFollowTheIonicStrengthRange) {
  // Coefficients of ca, so4, na and k (positions 1, 2, 6, 7 of the seven).
  struct Case {
    float I;
    double ca, so4, na, k;
    float I_after;
  };
  const Case cases[] = {
      {0.04f, 0.516972, 0.482552, 0.837335, 0.825140, 0.04f},  // extended Debye-Hueckel
      {0.1f, 0.408383, 0.357930, 0.780567, 0.757852, 0.1f},    // 0.1 itself is still Debye-Hueckel
      {1.0f, 0.398107, 0.398107, 0.794328, 0.794328, 1.0f},    // Davies: the size no longer counts
      {5.0f, 0.296192, 0.296192, 0.737723, 0.737723, 0.5f},    // from 5 on: the values at 0.5
      {0.0f, 1.0, 1.0, 1.0, 1.0, 0.0f},                        // pure water
  };
  for (const Case& c : cases) {
    clear_work();
    float I = c.I;
    salt_activity_coef(I);
    EXPECT_NEAR(salt_eq.gamma[0], c.ca, 2e-6) << c.I;
    EXPECT_NEAR(salt_eq.gamma[1], c.so4, 2e-6) << c.I;
    EXPECT_NEAR(salt_eq.gamma[5], c.na, 2e-6) << c.I;
    EXPECT_NEAR(salt_eq.gamma[6], c.k, 2e-6) << c.I;
    EXPECT_FLOAT_EQ(I, c.I_after);
  }
}

// The seven coefficients at strengths over the three ranges, their bounds, and the ends (none,
// a subnormal, a negative strength, infinity), each the formula's own single-precision value
// written out here: log10 g = -z^2/2 s / (1 + 0.33 a s) up to 0.1 (a: the ion's size, 1e-10 m),
// -z^2/2 (s / (1 + s) - 0.3 I) below 5, its value at 0.5 from 5 on (s: the square root of I, 0 for
// a negative I). Every product's solve and every bound of the products takes its coefficients
// from that one formula, so every one has these bits.
TEST(SaltEquilibrium, ActivityCoefficientsAreTheFormulasBitForBit) {
  const float z2[7] = {4.0f, 4.0f, 4.0f, 1.0f, 4.0f, 1.0f, 1.0f};  // ca, so4, co3, hco3, mg, na, k
  const float size[7] = {6.0f, 4.0f, 4.5f, 4.0f, 8.0f, 4.5f, 3.0f};
  const auto written = [&](int n, float I) {
    const float hz = -0.5f * z2[n];
    float lg;
    if (I >= 5.0f) {
      lg = -0.13210677f * z2[n];
    } else {
      const float s = std::sqrt(std::max(I, 0.0f));
      lg = I <= 0.1f ? hz * s / (1.0f + 0.33f * size[n] * s) : hz * (s / (1.0f + s) - 0.3f * I);
    }
    return static_cast<double>(std::pow(10.0f, lg));
  };
  std::vector<float> strengths = {0.0f,  1.0e-40f, -1.0e-3f, 1.0e-6f, 0.0123f, 0.1f, std::nextafter(0.1f, 1.0f),
                                  0.5f, 1.0f,     4.999f,   5.0f,    7.0f,    std::numeric_limits<float>::infinity()};
  for (float I = 1.0e-5f; I < 20.0f; I *= 1.37f) strengths.push_back(I);
  for (const float I0 : strengths) {
    clear_work();
    float I = I0;
    salt_activity_coef(I);
    for (int n = 0; n < 7; ++n)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(salt_eq.gamma[n]), std::bit_cast<std::uint64_t>(written(n, I0)))
          << "I " << I0 << " ion " << n;
    EXPECT_EQ(I, I0 >= 5.0f ? 0.5f : I0);
  }
}

TEST(SaltEquilibrium, CalciteAndGypsumDissolveToTheirSolubilityInPureWater) {
  struct Case {
    int mineral;            // 0 CaCO3, 2 CaSO4
    int anion;              // co3 or so4
    double ca_mg_l, anion_mg_l;
  };
  const Case cases[] = {
      {0, CO3, 2.220697, 3.325117},   // sqrt(3.0702E-9) mol/L of each ion
      {2, SO4, 355.9504, 853.1513},   // sqrt(7.888E-5) mol/L of each ion
  };
  for (const Case& c : cases) {
    clear_work();
    salt_eq.mineral[c.mineral] = 1.0;  // plenty of mineral, no other mineral present
    salt_equilibrium_solve(salt_module::salt_ksp_soil, true);
    EXPECT_NEAR(salt_eq.conc_eq[CA], c.ca_mg_l, c.ca_mg_l * 1e-5);
    EXPECT_NEAR(salt_eq.conc_eq[c.anion], c.anion_mg_l, c.anion_mg_l * 1e-5);
    EXPECT_LE(salt_eq.sweeps, 2);  // a sweep that changes nothing more ends the solve
  }
}

TEST(SaltEquilibrium, EachMineralStepConservesMoles) {
  // mineral, ion b, ion c (positions) of each step; start: (mineral, b, c) in mol/L.
  struct Case {
    void (*step)();
    int mineral, b, c;
    double m0, b0, c0;
    const char* what;
  };
  const Case cases[] = {
      {salt_eq_caco3, 0, CA, CO3, 0.01, 0.0, 0.0, "dissolves to saturation"},
      {salt_eq_caso4, 2, CA, SO4, 0.0, 0.05, 0.05, "supersaturated water precipitates into no mineral"},
      {salt_eq_mgso4, 3, MG, SO4, 1e-6, 0.0, 0.0, "too little mineral: all of it dissolves"},
      {salt_eq_nacl, 4, NA, CL, 0.5, 8.0, 8.0, "supersaturated brine"},
      {salt_eq_mgco3, 1, MG, CO3, 0.0, 0.001, 0.0, "no mineral, undersaturated: nothing changes"},
  };
  for (const Case& c : cases) {
    clear_work();
    for (int m = 0; m < 5; ++m) salt_eq.kprime[m] = salt_module::salt_ksp_gw[m];
    salt_eq.mineral[c.mineral] = c.m0;
    salt_eq.ion[c.b] = c.b0;
    salt_eq.ion[c.c] = c.c0;
    c.step();
    const double m = salt_eq.mineral[c.mineral], b = salt_eq.ion[c.b], cc = salt_eq.ion[c.c];
    EXPECT_NEAR(m + b, c.m0 + c.b0, 1e-12) << c.what;
    EXPECT_NEAR(m + cc, c.m0 + c.c0, 1e-12) << c.what;
    EXPECT_GE(m, 0.0) << c.what;
    EXPECT_GE(b, 0.0) << c.what;
    EXPECT_GE(cc, 0.0) << c.what;
    // At the end the water is saturated, or the mineral is used up.
    if (m > 0.0) {
      EXPECT_NEAR(b * cc, salt_eq.kprime[c.mineral], salt_eq.kprime[c.mineral] * 1e-6) << c.what;
    }
  }
}

TEST(SaltEquilibrium, AZeroConditionalProductPrecipitatesTheSmallerIonAway) {
  clear_work();
  salt_eq.kprime[2] = 0.0;
  salt_eq.ion[CA] = 0.02;
  salt_eq.ion[SO4] = 0.05;
  salt_eq_caso4();
  EXPECT_NEAR(salt_eq.ion[CA], 0.0, 1e-12);
  EXPECT_NEAR(salt_eq.ion[SO4], 0.03, 1e-12);
  EXPECT_NEAR(salt_eq.mineral[2], 0.02, 1e-12);
}

TEST(SaltEquilibrium, CationExchangeSwapsIonsWithTheExchanger) {
  clear_work();
  // A calcium water: 31.62, 0.008333, 0.1778 and 0.01 mmol/L of ca, mg, na and k.
  const double start[4] = {1264.91, 0.2, 4.09, 0.39};
  const int pos[4] = {CA, MG, NA, K};
  for (int n = 0; n < 4; ++n) salt_eq.conc_eq[pos[n]] = start[n];
  float x[4] = {salt_exchanger_start[0], salt_exchanger_start[1], salt_exchanger_start[2], salt_exchanger_start[3]};
  ASSERT_TRUE(salt_cation_exchange(x));
  // l = sqrt(ca) = 5.62341, o = sqrt(mg) = 0.091287:
  // X_ca = 15 / (1 + 0.01 / (0.4 l) + 0.7 o / l + 0.17783 / (6 l)) = 15 / 1.021079 = 14.6903;
  // X_mg = 15 / (1 + 0.01 / (0.2 o) + l / (0.7 o) + 0.17783 / (4 o)) = 15 / (1 + 0.54772 + 88.00197
  //      + 0.48700) = 0.166599.
  EXPECT_NEAR(x[0], 14.6903, 2e-3);
  EXPECT_NEAR(x[1], 0.166599, 2e-5);
  // Whatever the water gains, the exchanger loses, ion by ion.
  for (int n = 0; n < 4; ++n) {
    const double gained = salt_eq.conc_eq[pos[n]] - start[n];
    const double lost = (salt_exchanger_start[n] - x[n]) * salt_exchanger_to_conc[n];
    EXPECT_NEAR(gained, lost, std::fabs(lost) * 1e-4 + 2e-2) << n;
    EXPECT_GT(salt_eq.conc_eq[pos[n]], 0.0) << n;
  }
}

TEST(SaltEquilibrium, CationExchangeWithAnIonMissingChangesNothing) {
  clear_work();
  salt_eq.conc_eq[CA] = 40.0;
  salt_eq.conc_eq[MG] = 24.0;
  salt_eq.conc_eq[NA] = 23.0;
  salt_eq.conc_eq[K] = 0.0;
  float x[4] = {13.6f, 0.17f, 0.25f, 0.18f};
  EXPECT_FALSE(salt_cation_exchange(x));
  EXPECT_DOUBLE_EQ(salt_eq.conc_eq[CA], 40.0);
  EXPECT_FLOAT_EQ(x[0], 13.6f);
}

namespace {

std::uint64_t bits_of(double v) { return std::bit_cast<std::uint64_t>(v); }

// Random molarities (mol/L) whose ionic strength spreads over 1e-6 to 10, on both sides of the
// bounds 0.1 and 5; one water in twenty holds nothing, one mineral in three is present.
void random_water(std::mt19937& rng, double ion[8], double mineral[5]) {
  std::uniform_real_distribution<double> exponent(-7.0, 1.0), share(0.0, 1.0);
  const bool empty = share(rng) < 0.05;
  for (int i = 0; i < 8; ++i) ion[i] = empty ? 0.0 : std::pow(10.0, exponent(rng)) * share(rng);
  for (int m = 0; m < 5; ++m) mineral[m] = (!empty && share(rng) < 1.0 / 3.0) ? std::pow(10.0, exponent(rng)) : 0.0;
}

}  // namespace

// The solve forms the coefficients of the five ions that the products use, one per charge
// above 0.1; salt_activity_coef forms all seven ion by ion. Both give the same bits.
TEST(SaltEquilibrium, SolveTakesTheActivityCoefficientsBitForBit) {
  std::mt19937 rng(20261229);
  const int product_ions[5] = {0, 1, 2, 4, 5};  // ca, so4, co3, mg, na in gamma's order
  for (int n = 0; n < 4000; ++n) {
    clear_work();
    random_water(rng, salt_eq.ion, salt_eq.mineral);
    salt_equilibrium_solve(salt_module::salt_ksp_soil, true);
    double solved[7];
    for (int g = 0; g < 7; ++g) solved[g] = salt_eq.gamma[g];
    const float I_solved = salt_eq.ionic_single;
    float I = static_cast<float>(salt_eq.ionic);
    salt_activity_coef(I);
    for (const int g : product_ions) ASSERT_EQ(bits_of(solved[g]), bits_of(salt_eq.gamma[g])) << n << " ion " << g;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(I), std::bit_cast<std::uint32_t>(I_solved)) << n;
  }
}

// The waters of one soil solved side by side end exactly as each solved alone.
TEST(SaltEquilibrium, WatersSolvedSideBySideMatchEachSolvedAloneBitForBit) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> count_of(1, 21);
  for (int round = 0; round < 300; ++round) {
    const int count = count_of(rng);
    std::vector<SALT_EQ_WATER> waters(static_cast<std::size_t>(count));
    for (auto& w : waters) {
      random_water(rng, w.ion, w.mineral);
      for (double& c : w.conc_eq) c = -1.0;
    }
    const bool guarded = round % 2 == 0;
    std::vector<SALT_EQ_WATER> alone = waters;
    for (auto& w : alone) {
      clear_work();
      for (int i = 0; i < 8; ++i) salt_eq.ion[i] = w.ion[i];
      for (int m = 0; m < 5; ++m) salt_eq.mineral[m] = w.mineral[m];
      salt_equilibrium_solve(salt_module::salt_ksp_soil, guarded);
      for (int i = 0; i < 8; ++i) {
        w.ion[i] = salt_eq.ion[i];
        w.conc_eq[i] = salt_eq.conc_eq[i];
      }
      for (int m = 0; m < 5; ++m) w.mineral[m] = salt_eq.mineral[m];
    }
    salt_equilibrium_solve_waters(waters.data(), count, salt_module::salt_ksp_soil, guarded);
    for (int k = 0; k < count; ++k) {
      const auto& a = waters[static_cast<std::size_t>(k)];
      const auto& b = alone[static_cast<std::size_t>(k)];
      for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(bits_of(a.ion[i]), bits_of(b.ion[i])) << round << " water " << k << " ion " << i;
        ASSERT_EQ(bits_of(a.conc_eq[i]), bits_of(b.conc_eq[i])) << round << " water " << k << " ion " << i;
      }
      for (int m = 0; m < 5; ++m)
        ASSERT_EQ(bits_of(a.mineral[m]), bits_of(b.mineral[m])) << round << " water " << k << " mineral " << m;
    }
  }
}

namespace {

// One water solved alone on the work record, which forms its coefficients every time.
SALT_EQ_WATER solved_alone(const SALT_EQ_WATER& w, const double ksp[5], bool guarded) {
  for (int i = 0; i < 8; ++i) salt_eq.ion[i] = w.ion[i];
  for (int m = 0; m < 5; ++m) salt_eq.mineral[m] = w.mineral[m];
  salt_equilibrium_solve(ksp, guarded);
  SALT_EQ_WATER out = w;
  for (int i = 0; i < 8; ++i) {
    out.ion[i] = salt_eq.ion[i];
    out.conc_eq[i] = salt_eq.conc_eq[i];
  }
  for (int m = 0; m < 5; ++m) out.mineral[m] = salt_eq.mineral[m];
  return out;
}

}  // namespace

// The side-by-side solve remembers the conditional products by the single-precision ionic
// strength. Waters that meet a strength again (the same ions over other minerals, ions a rounding
// apart, the edges 0.1 and 5, -0, negative and NaN molarities), more strengths than the memo has
// places, and solubility products and guards that change between calls all end as each water
// solved alone.
TEST(SaltEquilibrium, RememberedProductsGiveTheBitsOfProductsFormedAfresh) {
  clear_work();
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double other_ksp[5] = {1.0e-8, 1.0e-5, 1.0e-4, 0.01, 40.0};
  const double zero_ksp[5] = {3.0702e-9, 0.0, 7.888e-5, -1.0, 37.3};
  const double* const ksp_sets[3] = {salt_module::salt_ksp_soil, other_ksp, zero_ksp};
  // Ion sets that strengths repeat from: random ones and the edges.
  std::vector<std::vector<double>> ion_sets;
  for (int n = 0; n < 60; ++n) {
    double ion[8], mineral[5];
    random_water(rng, ion, mineral);
    ion_sets.emplace_back(ion, ion + 8);
  }
  const auto edge = [&](int at, double v) {
    std::vector<double> ion(8, 0.0);
    ion[static_cast<std::size_t>(at)] = v;
    ion_sets.push_back(ion);
  };
  edge(NA, 0.2);    // I = 0.1: still the extended Debye-Hueckel
  edge(NA, 10.0);   // I = 5: the Davies values at 0.5
  edge(CA, 2.5);    // I = 5 by another ion
  edge(K, 0.2000000001);
  edge(CA, -0.01);  // a negative strength
  edge(MG, nan);
  ion_sets.push_back(std::vector<double>(8, -0.0));
  for (int round = 0; round < 240; ++round) {
    const double* const ksp = ksp_sets[(round / 2) % 3];
    const bool guarded = round % 2 == 0;
    std::vector<SALT_EQ_WATER> waters;
    const int count = 1 + round % 17;
    for (int k = 0; k < count; ++k) {
      SALT_EQ_WATER w{};
      if (round >= 200) {
        // Far more strengths than places: most are met once.
        random_water(rng, w.ion, w.mineral);
      } else {
        const auto& ion = ion_sets[static_cast<std::size_t>(rng() % ion_sets.size())];
        for (int i = 0; i < 8; ++i) w.ion[i] = ion[static_cast<std::size_t>(i)];
        // A rounding apart: the strength in single precision is mostly the same.
        if (share(rng) < 0.3) w.ion[HCO3] = std::nextafter(w.ion[HCO3], 1.0);
        for (int m = 0; m < 5; ++m) w.mineral[m] = share(rng) < 0.4 ? std::pow(10.0, -6.0 * share(rng)) : 0.0;
      }
      waters.push_back(w);
    }
    if (round >= 200)
      for (int extra = 0; extra < 300; ++extra) {
        SALT_EQ_WATER w{};
        random_water(rng, w.ion, w.mineral);
        waters.push_back(w);
      }
    std::vector<SALT_EQ_WATER> alone;
    for (const auto& w : waters) alone.push_back(solved_alone(w, ksp, guarded));
    salt_equilibrium_solve_waters(waters.data(), static_cast<int>(waters.size()), ksp, guarded);
    for (std::size_t k = 0; k < waters.size(); ++k) {
      for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(bits_of(waters[k].ion[i]), bits_of(alone[k].ion[i])) << round << " water " << k << " ion " << i;
        ASSERT_EQ(bits_of(waters[k].conc_eq[i]), bits_of(alone[k].conc_eq[i])) << round << " water " << k;
      }
      for (int m = 0; m < 5; ++m)
        ASSERT_EQ(bits_of(waters[k].mineral[m]), bits_of(alone[k].mineral[m])) << round << " water " << k;
    }
  }
}

namespace {

// The exchange formed whole: the four new amounts, then the four concentrations, then the check
// of each (the form the exchange takes ion by ion must give the same bits). Returns 4 when it
// exchanges, the first ion (0 .. 3) that would be left at 0 or below, or -1 when an ion is missing.
int exchange_formed_whole(double c[8], float x[4], const float to_conc[4]) {
  const float ca = static_cast<float>(c[CA]) / 40.0f;
  const float mg = static_cast<float>(c[MG]) / 24.0f;
  const float na = static_cast<float>(c[NA]) / 23.0f;
  const float k = static_cast<float>(c[K]) / 39.0f;
  if (!(ca > 0.0f) || !(mg > 0.0f) || !(na > 0.0f) || !(k > 0.0f)) return -1;
  const float l = std::sqrt(ca);
  const float o = std::sqrt(mg);
  float xn[4];
  xn[0] = 15.0f / (1.0f + k / (0.4f * l) + 0.7f * o / l + na / (6.0f * l));
  xn[1] = 15.0f / (1.0f + k / (0.2f * o) + l / (0.7f * o) + na / (4.0f * o));
  xn[2] = 15.0f / (1.0f + 6.0f * l / na + 4.0f * o / na + 16.0f * k / na);
  xn[3] = 15.0f / (1.0f + 0.4f * l / k + 0.2f * o / k + na / (16.0f * k));
  const float base[4] = {40.0f * ca, 24.0f * mg, 23.0f * na, 39.0f * k};
  float nc[4];
  for (int n = 0; n < 4; ++n) nc[n] = base[n] - (xn[n] - x[n]) * to_conc[n];
  for (int n = 0; n < 4; ++n)
    if (!(nc[n] > 0.0f)) return n;
  const int pos[4] = {CA, MG, NA, K};
  for (int n = 0; n < 4; ++n) {
    c[pos[n]] = static_cast<double>(nc[n]);
    x[n] = xn[n];
  }
  return 4;
}

}  // namespace

namespace {

// Mineral m's two ions, and their two coefficients in salt_eq.gamma (ca, so4, co3, hco3, mg, na, k).
constexpr int mineral_pair[5][2] = {{CA, CO3}, {MG, CO3}, {CA, SO4}, {MG, SO4}, {NA, CL}};
constexpr int mineral_coefficients[5][2] = {{0, 2}, {4, 2}, {0, 1}, {4, 1}, {5, 5}};

// The single-precision ionic strength of a water, and its conditional products formed whole from
// the coefficients of salt_activity_coef.
float plain_strength(const double* ion) {
  double I, ca = ion[CA], so4 = ion[SO4], co3 = ion[CO3], hco3 = ion[HCO3], mg = ion[MG], na = ion[NA], k = ion[K];
  salt_ionic_strength(I, ca, so4, co3, hco3, mg, na, k);
  return static_cast<float>(I);
}
void plain_products(float I, const double ksp[5], bool guarded, double kp[5]) {
  salt_activity_coef(I);
  for (int m = 0; m < 5; ++m) {
    const double prod = salt_eq.gamma[mineral_coefficients[m][0]] * salt_eq.gamma[mineral_coefficients[m][1]];
    kp[m] = (guarded && !(prod > 0.0)) ? 0.0 : ksp[m] / prod;
  }
}
bool pair_above(const double* ion, const double* kp, double scale) {
  for (int m = 0; m < 5; ++m)
    if (ion[mineral_pair[m][0]] * ion[mineral_pair[m][1]] > scale * kp[m]) return true;
  return false;
}

// A water solved in the plainest form, on the work record: its products formed whole at its
// starting strength and at each pass's end, the record's five mineral steps in turn until the stop
// rule, and a new pass while the water lies above some product of its own strength by more than a
// ten-thousandth.
SALT_EQ_WATER solved_plainly(const SALT_EQ_WATER& w, const double ksp[5], bool guarded) {
  auto& e = salt_eq;
  for (int i = 0; i < 8; ++i) e.ion[i] = w.ion[i];
  for (int m = 0; m < 5; ++m) e.mineral[m] = w.mineral[m];
  float I_kp = plain_strength(e.ion);
  plain_products(I_kp, ksp, guarded, e.kprime);
  int sweeps = 0;
  for (int pass = 1;; ++pass) {
    while (true) {
      salt_eq_caco3();
      const double ca1 = e.ion[CA], co3_1 = e.ion[CO3];
      salt_eq_mgco3();
      const double co3_2 = e.ion[CO3];
      salt_eq_caso4();
      const double ca2 = e.ion[CA], so4_1 = e.ion[SO4];
      salt_eq_mgso4();
      const double so4_2 = e.ion[SO4];
      salt_eq_nacl();
      const double change = std::max({std::fabs(ca1 - ca2), std::fabs(so4_1 - so4_2), std::fabs(co3_1 - co3_2)});
      if (++sweeps >= 500 || (change < static_cast<double>(0.001f) && !pair_above(e.ion, e.kprime, 1.0 + 1.0e-4))) break;
    }
    if (sweeps >= 500 || pass >= 30) break;
    const float I = plain_strength(e.ion);
    if (I == I_kp) break;
    plain_products(I, ksp, guarded, e.kprime);
    if (!pair_above(e.ion, e.kprime, 1.0 + 1.0e-4)) break;
    I_kp = I;
  }
  SALT_EQ_WATER out = w;
  for (int i = 0; i < 8; ++i) {
    out.ion[i] = e.ion[i];
    out.conc_eq[i] = salt_plain::mg_from_mol(i + 1, e.ion[i]);
  }
  for (int m = 0; m < 5; ++m) out.mineral[m] = e.mineral[m];
  return out;
}

// A water of about strength I0 whose pair of mineral m lies at `share` of m's conditional product
// at its own strength: its other ions at fixed parts of I0, the pair's first ion `ratio` times its
// second (halite: its chloride alone, which has no part in the strength), set forty times from the
// products of the strength they give.
void water_at_share(double I0, int m, double share, double ratio, double ion[8]) {
  ion[NA] = I0;
  ion[K] = 0.6 * I0;
  ion[CL] = 0.5 * I0;
  ion[HCO3] = 0.2 * I0;
  ion[CA] = ion[MG] = ion[SO4] = ion[CO3] = 1.0e-5 * I0;
  for (int round = 0; round < 40; ++round) {
    double kp[5];
    plain_products(plain_strength(ion), salt_module::salt_ksp_soil, true, kp);
    if (m == 4) {
      ion[CL] = share * kp[4] / ion[NA];
    } else {
      ion[mineral_pair[m][0]] = std::sqrt(share * kp[m] * ratio);
      ion[mineral_pair[m][1]] = share * kp[m] / ion[mineral_pair[m][0]];
    }
  }
}

void products_formed_as_needed_all() {
  const double* const ksp = salt_module::salt_ksp_soil;
  // Below each product's bound (a fifth or so under the product), between the bound and the
  // product, at it and just above it.
  // An ion far above the other leaves the rounding of the root's terms above the gap to the
  // product when the pair lies a few roundings below it.
  const double shares[] = {0.3, 0.7, 0.85, 0.95, 0.9999, 1.0 - 1.0e-14, 1.0 - 4.0e-16, 1.0, 1.00005, 1.0002, 1.3, 4.0};
  const double strengths[] = {2.0e-4, 4.0e-3, 0.03, 0.09, 0.4, 2.0};
  // Waters whose pair lies at or below its bound, and between the bound and the product.
  int below_bound = 0, above_bound = 0, just_below = 0;
  for (const double I0 : strengths)
    for (int m = 0; m < 5; ++m)
      for (const double share : shares)
        for (const double ratio : {1.0, 3.0e3}) {
        double ion[8];
        water_at_share(I0, m, share, ratio, ion);
        {
          const float I = plain_strength(ion);
          const double* const low = salt_soil_product_floor(I);
          double kp[5];
          plain_products(I, ksp, true, kp);
          const double at = ion[mineral_pair[m][0]] * ion[mineral_pair[m][1]];
          if (at <= low[m]) ++below_bound;
          if (at > low[m] && at <= kp[m]) ++above_bound;
          if (at < kp[m] && at > kp[m] * (1.0 - 1.0e-13)) ++just_below;
        }
        // The same water (one strength) over no mineral, over mineral m alone and over all five.
        SALT_EQ_WATER over[3]{};
        for (auto& w : over)
          for (int i = 0; i < 8; ++i) w.ion[i] = ion[i];
        over[1].mineral[m] = 2.0e-6;
        for (double& x : over[2].mineral) x = 2.0e-6;
        SALT_EQ_WATER whole[3];
        for (int k = 0; k < 3; ++k) whole[k] = solved_plainly(over[k], ksp, true);
        // Each order of the three meets the products that the waters before it formed.
        for (const bool reversed : {false, true}) {
          for (int n = 0; n < 3; ++n) {
            const int k = reversed ? 2 - n : n;
            SALT_EQ_WATER w = over[k];
            salt_equilibrium_solve_waters(&w, 1, salt_module::salt_ksp_soil, true);
            for (int i = 0; i < 8; ++i) {
              ASSERT_EQ(bits_of(w.ion[i]), bits_of(whole[k].ion[i])) << I0 << " " << m << " " << share << " " << k;
              ASSERT_EQ(bits_of(w.conc_eq[i]), bits_of(whole[k].conc_eq[i])) << I0 << " " << m << " " << share;
            }
            for (int x = 0; x < 5; ++x)
              ASSERT_EQ(bits_of(w.mineral[x]), bits_of(whole[k].mineral[x])) << I0 << " " << m << " " << share;
            if (reversed) continue;
            // The settling of the same water over the same minerals (as percentages).
            const float bd = 1.4f, theta = 0.3f;
            float percent[5], to_mol[5], whole_to_mol[5];
            for (int x = 0; x < 5; ++x)
              percent[x] = static_cast<float>(over[k].mineral[x] * salt_module::salt_mineral_g_per_mol[x] * 0.3 / 1.4 / 10.0);
            SALT_EQ_WATER settled{}, plain{};
            for (int i = 0; i < 8; ++i) settled.ion[i] = plain.ion[i] = ion[i];
            const bool settles = salt_soil_water_settle(settled, percent, bd, theta, to_mol);
            // The plain check: some pair above its product at the water's strength.
            double kp[5];
            plain_products(plain_strength(ion), ksp, true, kp);
            ASSERT_EQ(settles, pair_above(ion, kp, 1.0)) << I0 << " " << m << " " << share;
            if (!settles) continue;
            salt_layer_ions::mineral_moles(percent, bd, theta, whole_to_mol, plain.mineral);
            plain = solved_plainly(plain, ksp, true);
            for (int i = 0; i < 8; ++i) ASSERT_EQ(bits_of(settled.ion[i]), bits_of(plain.ion[i])) << I0 << " " << m;
            for (int x = 0; x < 5; ++x) ASSERT_EQ(bits_of(settled.mineral[x]), bits_of(plain.mineral[x])) << I0;
          }
        }
      }
  EXPECT_GT(below_bound, 20);
  EXPECT_GT(above_bound, 20);
  EXPECT_GT(just_below, 20);
}

}  // namespace

// The guarded soil products are formed one mineral at a time, as the sweeps come to need them: an
// empty mineral stands on a lower bound of its product at the water's strength. Waters whose pair
// of some mineral lies below that bound, between it and the product, at the product and above it,
// over no mineral, that mineral alone or all five, end as the same solve that forms every product
// whole; the same water over other minerals meets the products of its strength that a water before
// it formed (some of them only), in either order, and the settling of each gives the bits of the
// check and solve with products formed whole.
TEST(SaltEquilibrium, ProductsFormedAsTheSweepsNeedThemGiveTheBitsOfProductsFormedWhole) {
  clear_work();
  test_support::in_both_fp_modes(products_formed_as_needed_all);
}

namespace {

// Waters over a calcite that dissolves or precipitates, or over an empty calcite (-0) in a water
// within its product, whose four other minerals are +0, -0, a subnormal or a little held (the
// rest +0 or -0), and whose ions of the minerals are +0, -0, subnormal, negative, infinite or NaN,
// or lie just below, at or above their products: each solve ends with the bits of the plainest
// solve, among them solves of one sweep that leave an ion at -0.
void four_empty_minerals_all() {
  const double* const ksp = salt_module::salt_ksp_soil;
  const double neg0 = -0.0, sub = 0x1p-1060, inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values for one ion at a time.
  const double odd_ions[] = {0.0, neg0, sub, -sub, -1.0e-4, 1.0e-300, inf, -inf, nan};
  const double minerals[] = {0.0, neg0, sub, 1.0e-9};
  int waters = 0, kept_neg0[8] = {};
  for (const int ion_at : {CA, MG, SO4, NA, CL, CO3})
    for (const double value : odd_ions)
      for (const double held : minerals)
        for (int other = 1; other < 5; ++other)
          for (const double calcite : {0.0, 3.0e-4, neg0})
            for (const bool rest_neg0 : {false, true}) {
              SALT_EQ_WATER w{};
              w.ion[CA] = 2.0e-3;
              // Calcite's pair above its product, or (under the empty calcite of -0) well within it.
              w.ion[CO3] = std::signbit(calcite) ? 1.0e-6 : 4.0e-5;
              w.ion[HCO3] = 3.0e-3;
              w.ion[MG] = 1.0e-3;
              w.ion[SO4] = 2.0e-3;
              w.ion[NA] = 5.0e-3;
              w.ion[CL] = 5.0e-3;
              w.ion[K] = 1.0e-4;
              w.ion[ion_at] = value;
              w.mineral[0] = calcite;
              if (rest_neg0)
                for (int m = 1; m < 5; ++m) w.mineral[m] = neg0;
              w.mineral[other] = held;
              if (held == 0.0 && !rest_neg0) w.mineral[other == 4 ? 1 : other + 1] = neg0;
              const SALT_EQ_WATER plain = solved_plainly(w, ksp, true);
              SALT_EQ_WATER fast = w;
              salt_equilibrium_solve_waters(&fast, 1, ksp, true);
              for (int i = 0; i < 8; ++i)
                ASSERT_EQ(bits_of(fast.ion[i]), bits_of(plain.ion[i]))
                    << ion_at << " " << value << " " << held << " " << other << " " << calcite << " " << rest_neg0;
              for (int x = 0; x < 5; ++x)
                ASSERT_EQ(bits_of(fast.mineral[x]), bits_of(plain.mineral[x]))
                    << ion_at << " " << value << " " << held << " " << other << " " << calcite << " " << rest_neg0;
              if (value == 0.0 && std::signbit(value) && plain.ion[ion_at] == 0.0 && std::signbit(plain.ion[ion_at]))
                ++kept_neg0[ion_at];
              ++waters;
            }
  // Each ion starting at -0 ends there in some of them.
  for (const int i : {CA, MG, SO4, NA, CL, CO3}) EXPECT_GT(kept_neg0[i], 4) << "ion " << i;
  // Pairs of gypsum just below, at and just above its product, over an empty gypsum of either sign.
  for (const double share : {0.9999, 1.0 - 1.0e-14, 1.0 - 4.0e-16, 1.0, 1.00005})
    for (const double gypsum : {0.0, neg0}) {
      double ion[8];
      water_at_share(0.03, 2, share, 3.0e3, ion);
      SALT_EQ_WATER w{};
      for (int i = 0; i < 8; ++i) w.ion[i] = ion[i];
      w.mineral[0] = 3.0e-4;
      w.mineral[2] = gypsum;
      const SALT_EQ_WATER plain = solved_plainly(w, ksp, true);
      SALT_EQ_WATER fast = w;
      salt_equilibrium_solve_waters(&fast, 1, ksp, true);
      for (int i = 0; i < 8; ++i) ASSERT_EQ(bits_of(fast.ion[i]), bits_of(plain.ion[i])) << share << " " << gypsum;
      for (int x = 0; x < 5; ++x) ASSERT_EQ(bits_of(fast.mineral[x]), bits_of(plain.mineral[x])) << share;
      ++waters;
    }
  EXPECT_EQ(waters, 6 * 9 * 4 * 4 * 3 * 2 + 10);
}

}  // namespace

// A sweep whose four minerals after calcite stay empty adds their zeros to their ions in one go;
// over every sign of zero, subnormal, negative, infinite and NaN ion and mineral, and pairs within a
// rounding of their products, the solve gives the bits of the plainest solve, in both modes.
TEST(SaltEquilibrium, FourMineralsThatStayEmptyGiveTheBitsOfTheirStepsInTurn) {
  clear_work();
  test_support::in_both_fp_modes(four_empty_minerals_all);
}

// The exchange takes the ions in turn and ends at the first that would be left at 0 or below; an
// exchanger store gives its contents (masses over what 1 meq/100 g weighs on its material) only
// as the exchange reaches each ion. The store's exchange, and the work record's exchange with the
// store's contents, end with the bits of the exchange formed whole, on waters that exchange and
// that stop at each of the four ions, and on missing, -0, negative, infinite and NaN
// concentrations and stores.
TEST(SaltEquilibrium, TheExchangeTakenIonByIonGivesTheBitsOfTheExchangeFormedWhole) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> exponent(-3.0, 4.0), share(0.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double odd[] = {0.0, -0.0, -1.0, nan, inf, 1e-30, 1e30};
  int stops[5] = {};  // exchanges that stop at ion 0 .. 3, and that exchange
  for (int n = 0; n < 20000; ++n) {
    double c[8];
    for (double& v : c) v = std::pow(10.0, exponent(rng));
    if (n % 50 == 0) c[1 + static_cast<int>(rng() % 4)] = odd[rng() % 7];
    // A store of ca, mg, na and k (kg) on `material` kg, and its water (litres).
    const double material = n % 97 == 0 ? odd[rng() % 7] : std::pow(10.0, 3.0 + 4.0 * share(rng));
    const double water_l = std::pow(10.0, 4.0 + 4.0 * share(rng));
    double mass[4];
    for (int i = 0; i < 4; ++i)
      mass[i] = n % 89 == 0 ? odd[rng() % 7]
                            : static_cast<double>(salt_exchanger_start[i]) * salt_exchanger_mg_per_kg[i] * material *
                                  1.0e-6 * (0.2 + 2.0 * share(rng));
    const float kg_per_l = static_cast<float>(material / water_l);
    float x[4], to_conc[4];
    for (int i = 0; i < 4; ++i) {
      const double kg_per_meq = salt_exchanger_mg_per_kg[i] * material * 1.0e-6;
      x[i] = static_cast<float>(mass[i] / kg_per_meq);
      to_conc[i] = salt_exchanger_mg_per_kg[i] * kg_per_l;
    }
    double whole[8], store[8];
    for (int i = 0; i < 8; ++i) whole[i] = store[i] = c[i];
    float x_whole[4], x_store[4] = {-7.f, -7.f, -7.f, -7.f};
    for (int i = 0; i < 4; ++i) x_whole[i] = x[i];
    const int end = exchange_formed_whole(whole, x_whole, to_conc);
    const bool did = end == 4;
    if (end >= 0) ++stops[end];
    ASSERT_EQ(salt_cation_exchange_store(store, mass, material, kg_per_l, x_store), did) << n;
    for (int i = 0; i < 8; ++i) ASSERT_EQ(bits_of(store[i]), bits_of(whole[i])) << n << " ion " << i;
    // The new contents on an exchange; an exchange that does not happen sets none.
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(x_store[i]), std::bit_cast<std::uint32_t>(did ? x_whole[i] : -7.f)) << n;
    // The work record's exchange, with its fixed factors to the water's concentration, on the
    // same water and contents: the exchange formed whole with those factors; contents unchanged
    // where it does not happen.
    double fixed[8];
    float x_fixed[4], x_record[4];
    for (int i = 0; i < 8; ++i) fixed[i] = salt_eq.conc_eq[i] = c[i];
    for (int i = 0; i < 4; ++i) x_fixed[i] = x_record[i] = x[i];
    const bool fixed_did = exchange_formed_whole(fixed, x_fixed, salt_exchanger_to_conc) == 4;
    ASSERT_EQ(salt_cation_exchange(x_record), fixed_did) << n;
    for (int i = 0; i < 8; ++i) ASSERT_EQ(bits_of(salt_eq.conc_eq[i]), bits_of(fixed[i])) << n << " ion " << i;
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(x_record[i]), std::bit_cast<std::uint32_t>(x_fixed[i])) << n;
  }
  for (int at = 0; at < 5; ++at) EXPECT_GT(stops[at], 50) << "exchanges ending at " << at;
}

// The brine's sum of eight concentrations takes their positive parts first, then adds them in
// order: the same bits as adding each positive part in turn, and the same share when the water
// holds more than a brine (zeros, -0, negative, NaN and infinite concentrations, and sums just
// below, at and above the limit).
TEST(SaltEquilibrium, TheBrineOfEightIonsSumsAsIonAfterIon) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<std::vector<float>> cases = {
      {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
      {-0.f, -0.f, -0.f, -0.f, -0.f, -0.f, -0.f, -0.f},
      {1.f, -2.f, 3.f, -0.f, 5.f, nan, 7.f, 8.f},
      {4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f},  // 3.6e5: at the limit
      {4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f, 4.5e4f, 4.50001e4f},
      {3e5f, 1e-3f, 2e4f, 1e4f, 3e4f, 7.f, 0.1f, 1e5f},
      {inf, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f},
      {-inf, 1e6f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f},
  };
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> exponent(-2.f, 5.6f);
  for (int n = 0; n < 500; ++n) {
    std::vector<float> c(8);
    for (float& v : c) v = (rng() % 5 == 0 ? -1.f : 1.f) * std::pow(10.f, exponent(rng));
    cases.push_back(c);
  }
  for (std::size_t n = 0; n < cases.size(); ++n) {
    std::vector<float> fast = cases[n], turn = cases[n];
    float sum = 0.0f;
    for (float v : turn) sum += std::max(v, 0.0f);
    bool held = false;
    if (sum > salt_brine_limit) {
      held = true;
      const float share = salt_brine_limit / sum;
      for (float& v : turn) v *= share;
    }
    ASSERT_EQ(salt_hold_in_brine(fast.data(), 8), held) << n;
    for (int i = 0; i < 8; ++i)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(fast[static_cast<std::size_t>(i)]),
                std::bit_cast<std::uint32_t>(turn[static_cast<std::size_t>(i)]))
          << n << " ion " << i;
  }
}

// The memo of conditional products holds a strength by all its bits: two strengths that share a
// place in the memo take each its own products, the bits of those formed afresh. The place is the
// memo's hash of the strength's bits (the golden ratio's multiplier, the top 11 bits of the
// product): bits 1597 apart can share a place (1597 x 0x9E3779B1 lies 0.57 places from a multiple
// of 2^32), so two such strengths that differ in their low 11 bits alone share one, and a compare
// without those bits would mix their products; bits less than 512 apart never share one (the
// nearest product lies 2.4 places away), so the low 9 bits alone tell no two strengths of one
// place apart. A water of sodium alone at 2 I mol/L has the strength I exactly; its chloride, which
// has no part in the strength, sets halite's pair, and calcium and carbonate in place of a little
// of its sodium set calcite's. The settling of each water, whose pair lies at the most that the
// strength's own product holds or just above it, finds it within solubility or above it, whether
// it forms the product or reads it from the memo (the two strengths' products differ).
TEST(SaltEquilibrium, TwoStrengthsSharingAMemoPlaceKeepTheirOwnProducts) {
  const double inf = std::numeric_limits<double>::infinity();
  const auto place = [](std::uint32_t bits) { return (bits * 0x9E3779B1u) >> 21; };
  const std::uint32_t base = std::bit_cast<std::uint32_t>(0.05f) & ~0x7FFu;
  std::uint32_t first = 0, second = 0;
  for (std::uint32_t a = 0; a + 1597u < 0x800u; ++a)
    if (place(base | a) == place(base | (a + 1597u))) {
      first = base | a;
      second = base | (a + 1597u);
      break;
    }
  ASSERT_NE(second, 0u) << "no two strengths of one place";
  for (std::uint32_t d = 1; d < 0x200u; ++d) ASSERT_NE(place(first), place(first + d)) << d;
  for (int order = 0; order < 2; ++order) {
    const std::uint32_t strengths[2] = {order == 0 ? first : second, order == 0 ? second : first};
    for (const std::uint32_t s : strengths) {
      const float I = std::bit_cast<float>(s);
      double ion[8] = {};
      ion[NA] = 2.0 * static_cast<double>(I);
      // The plain solve forms the products of its strength without the memo.
      clear_work();
      for (int i = 0; i < 8; ++i) salt_eq.ion[i] = ion[i];
      salt_equilibrium_solve(salt_module::salt_ksp_soil, true);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(salt_eq.ionic_single), s);
      double kp[5];
      for (int m = 0; m < 5; ++m) kp[m] = salt_eq.kprime[m];
      for (const int m : {4, 0}) {
        double w[8] = {};
        w[NA] = ion[NA];
        const int a = m == 4 ? NA : CA, b = m == 4 ? CL : CO3;
        if (m == 0) {
          w[CA] = w[CO3] = std::sqrt(kp[0]);
          w[NA] = 2.0 * static_cast<double>(I) - 4.0 * (w[CA] + w[CO3]);
        }
        // The largest b whose pair lies at or below the product.
        double v = kp[m] / w[a];
        while (w[a] * v > kp[m]) v = std::nextafter(v, 0.0);
        while (w[a] * std::nextafter(v, inf) <= kp[m]) v = std::nextafter(v, inf);
        for (const bool above : {false, true, false, true}) {
          SALT_EQ_WATER x{};
          for (int i = 0; i < 8; ++i) x.ion[i] = w[i];
          x.ion[b] = above ? std::nextafter(v, inf) : v;
          ASSERT_EQ(std::bit_cast<std::uint32_t>(salt_plain::strength(x.ion)), s) << m;
          const float minerals[5] = {};
          float to_mol[5];
          EXPECT_EQ(salt_soil_water_settle(x, minerals, 1.5f, 0.3f, to_mol), above) << I << " mineral " << m;
        }
      }
    }
    // The two strengths' products differ by far more than the step of a pair above (an ulp or two).
    double kp[2][5];
    for (int n = 0; n < 2; ++n)
      salt_plain::products(std::bit_cast<float>(strengths[n]), salt_module::salt_ksp_soil, true, kp[n]);
    for (const int m : {4, 0}) EXPECT_GT(std::fabs(kp[0][m] / kp[1][m] - 1.0), 1.0e-12) << m;
  }
}

// Waters whose single-precision ionic strength is +0 but that do not hold nothing (pure water over
// each mineral, chloride alone, a trace of sodium that rounds away in the strength beside a mole
// of chloride) end as each solved alone, which forms every product: the memo's places that no
// strength has taken yet read as the strength +0 with products not formed and bounds of 0, which
// lie below every product. Taken first in the test's own process, they meet such a place.
TEST(SaltEquilibrium, WatersOfStrengthZeroGiveTheBitsOfTheirOwnProducts) {
  struct Case {
    const char* what;
    int ion;
    double ion_value;
    int ion2;
    double ion2_value;
    int mineral;
    double mineral_value;
  };
  const Case cases[] = {
      {"calcite over pure water", CL, 0.0, CL, 0.0, 0, 1.0e-3},
      {"magnesite over pure water", CL, 0.0, CL, 0.0, 1, 1.0e-3},
      {"gypsum over pure water", CL, 0.0, CL, 0.0, 2, 0.02},
      {"epsomite over pure water", CL, 0.0, CL, 0.0, 3, 0.5},
      {"halite over pure water", CL, 0.0, CL, 0.0, 4, 0.5},
      {"chloride alone", CL, 0.01, CL, 0.01, 0, 0.0},
      {"a trace of sodium beside a mole of chloride", NA, 1.0e-300, CL, 1.0, 0, 0.0},
      {"a trace of calcium over calcite", CA, 1.0e-300, CA, 1.0e-300, 0, 1.0e-6},
  };
  for (const bool guarded : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SALT_EQ_WATER w{};
      w.ion[c.ion] = c.ion_value;
      w.ion[c.ion2] = c.ion2_value;
      w.mineral[c.mineral] = c.mineral_value;
      double ion_copy[8];
      for (int i = 0; i < 8; ++i) ion_copy[i] = w.ion[i];
      ASSERT_EQ(salt_plain::strength(ion_copy), 0.0f);
      clear_work();
      const SALT_EQ_WATER alone = solved_alone(w, salt_module::salt_ksp_soil, guarded);
      SALT_EQ_WATER fast = w;
      salt_equilibrium_solve_waters(&fast, 1, salt_module::salt_ksp_soil, guarded);
      for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bits_of(fast.ion[i]), bits_of(alone.ion[i])) << "ion " << i;
        EXPECT_EQ(bits_of(fast.conc_eq[i]), bits_of(alone.conc_eq[i])) << "ion " << i;
      }
      for (int m = 0; m < 5; ++m) EXPECT_EQ(bits_of(fast.mineral[m]), bits_of(alone.mineral[m])) << "mineral " << m;
    }
  }
  // A mineral over pure water dissolves: calcite's 1e-3 mol/L leaves some in the water.
  SALT_EQ_WATER w{};
  w.mineral[0] = 1.0e-3;
  salt_equilibrium_solve_waters(&w, 1, salt_module::salt_ksp_soil, true);
  EXPECT_GT(w.ion[CA], 0.0);
  EXPECT_LT(w.mineral[0], 1.0e-3);
}
