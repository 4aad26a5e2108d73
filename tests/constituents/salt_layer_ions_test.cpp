// A reacting layer's ions and minerals converted four at a time give the bits of the same
// conversions formed value by value, running sums included, on tables of values that hold zeros
// of both signs, NaN, infinities, subnormals, the largest floats and ordinary stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "constituents/run_time_values.h"
#include "constituents/salt_layer_ions.h"
#include "platform/fp_mode.h"
#include "support/fp_mode_guard.h"
#include "support/same_bits.h"

namespace {

using test_support::same_bits;

const float k_inf = std::numeric_limits<float>::infinity();
const float k_nan = std::numeric_limits<float>::quiet_NaN();
const float k_big = std::numeric_limits<float>::max();
const float k_tiny = std::numeric_limits<float>::denorm_min();

const std::vector<float> stores = {0.0f, -0.0f, 12.5f, -3.0f, 1.0e-6f, k_tiny, k_big, -k_big, k_inf, -k_inf, k_nan,
                                   0.37f, 250.0f, 4096.3f, 7.0e-39f, 1.0e30f, 2.0f};
// Areas (ha) and water volumes (m3), ordinary and edge.
const std::vector<float> areas = {1.0f, 0.25f, 37.5f, 1.0e-20f, 1.0e20f, k_inf};
const std::vector<float> waters = {1.0f, 85.2f, 3.3e5f, 1.0e-30f, k_inf, 0.0f};

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// x as the program's floating-point mode reads it: a subnormal as a zero of its sign (its bits
// aside, every other value as it is).
float as_read(float x) {
  const std::uint32_t b = bits(x);
  return (b & 0x7f800000u) == 0 ? std::bit_cast<float>(b & 0x80000000u) : x;
}

// Eight values of the table from position `shift` on, every `step`-th.
void fill8(float* to, std::size_t shift, std::size_t step) {
  for (int i = 0; i < 8; ++i) to[i] = stores[(shift + step * i) % stores.size()];
}

}  // namespace

TEST(SaltLayerIons, BeforeTheChemistryMatchesTheOneByOneForm) {
  test_support::in_both_fp_modes([&] {
    for (float a : areas)
      for (float v : waters)
        for (std::size_t shift = 0; shift < stores.size(); ++shift) {
          float salt[8], conc[8], want_salt[8], want_conc[8];
          fill8(salt, shift, 3);
          float sum = 1.5f, want_sum = 1.5f;
          for (int i = 0; i < 8; ++i) {
            const float kg = std::max(salt[i], 0.0f);
            want_salt[i] = kg;
            want_conc[i] = kg * a * 1000.0f / v;
            want_sum += kg * a;
          }
          salt_layer_ions::ions_before(salt, conc, a, v, sum);
          // In the program's mode the cut at zero reads a subnormal store as a zero of its sign:
          // the four-lane form keeps its bits, a scalar form may give the zero; both read the same.
          const bool flushes = plat::fp_flushes_subnormals();
          for (int i = 0; i < 8; ++i) {
            if (flushes) {
              EXPECT_EQ(bits(as_read(salt[i])), bits(as_read(want_salt[i]))) << i;
            } else {
              EXPECT_EQ(bits(salt[i]), bits(want_salt[i])) << i;
            }
            EXPECT_EQ(bits(conc[i]), bits(want_conc[i])) << i;
          }
          EXPECT_TRUE(same_bits(sum, want_sum)) << "a " << a << " v " << v << " shift " << shift;
        }
  });
}

TEST(SaltLayerIons, AfterTheChemistryMatchesTheOneByOneForm) {
  test_support::in_both_fp_modes([&] {
    // Concentrations as doubles, some beyond float's range and between floats.
    std::vector<double> ceqs = {0.0, -0.0, 1.0e-300, 3.0e40, -3.0e40, 0.1, 123.456789012345,
                                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -5.5, 1.0e-45, 7.25e3};
    for (float s : stores) ceqs.push_back(static_cast<double>(s));
    for (float a : areas)
      for (float v : waters)
        for (std::size_t shift = 0; shift < ceqs.size(); ++shift) {
          double ceq[8];
          for (int i = 0; i < 8; ++i) ceq[i] = ceqs[(shift + 5 * i) % ceqs.size()];
          float conc[8], salt[8], want_conc[8], want_salt[8];
          float sum = -2.0f, brine = 0.0f, want_sum = -2.0f, want_brine = 0.0f;
          for (int i = 0; i < 8; ++i) {
            const float c = static_cast<float>(ceq[i]);
            want_conc[i] = c;
            const float kg = c / 1000.0f * v / a;
            want_salt[i] = kg;
            want_sum += kg * a;
            want_brine += std::max(c, 0.0f);
          }
          salt_layer_ions::ions_after(ceq, conc, salt, a, v, sum, brine);
          for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(bits(conc[i]), bits(want_conc[i])) << i;
            EXPECT_EQ(bits(salt[i]), bits(want_salt[i])) << i;
          }
          EXPECT_TRUE(same_bits(sum, want_sum));
          EXPECT_TRUE(same_bits(brine, want_brine));
        }
  });
}

// The sums of a layer whose chemistry leaves its ions as they are: max(kg, +0) x a and kg x a
// added ion after ion, as one by one. In the program's mode a subnormal store reads as a zero of
// its sign in the product, whether the cut keeps its bits or gives that zero.
TEST(SaltLayerIons, HeldIonsSumsMatchTheOneByOneForm) {
  test_support::in_both_fp_modes([&] {
    for (float a : areas)
      for (std::size_t step = 1; step <= 5; step += 2)
        for (std::size_t shift = 0; shift < stores.size(); ++shift) {
          float salt[8];
          fill8(salt, shift, step);
          float before = 0.75f, after = -4.0f, want_before = 0.75f, want_after = -4.0f;
          for (int i = 0; i < 8; ++i) {
            want_before += std::max(salt[i], 0.0f) * a;
            want_after += salt[i] * a;
          }
          salt_layer_ions::ions_cut_sum(salt, a, before);
          salt_layer_ions::ions_sum(salt, a, after);
          EXPECT_TRUE(same_bits(before, want_before)) << "a " << a << " shift " << shift << " step " << step;
          EXPECT_TRUE(same_bits(after, want_after)) << "a " << a << " shift " << shift << " step " << step;
        }
  });
}

TEST(SaltLayerIons, MineralMolesAndPercentsMatchTheOneByOneForm) {
  test_support::in_both_fp_modes([&] {
    const std::vector<float> densities = {1.35f, 0.0f, -0.0f, 2.65f, k_inf, k_nan, 1.0e-38f};
    const std::vector<float> thetas = {0.25f, 0.0f, 1.0e-30f, 0.5f, k_inf, 3.0e38f};
    for (float bd : densities)
      for (float theta : thetas)
        for (std::size_t shift = 0; shift < stores.size(); ++shift) {
          float minerals[5];
          for (int m = 0; m < 5; ++m) minerals[m] = stores[(shift + 7 * m) % stores.size()];
          float to_mol[5], want_to_mol[5];
          double mineral[5], want_mineral[5];
          for (int m = 0; m < 5; ++m) {
            want_to_mol[m] = bd / (salt_mineral_g_per_mol[m] * theta);
            want_mineral[m] = static_cast<double>(minerals[m] / 100.0f * 1000.0f * want_to_mol[m]);
          }
          salt_layer_ions::mineral_moles(minerals, bd, theta, to_mol, mineral);
          for (int m = 0; m < 5; ++m) {
            EXPECT_EQ(bits(to_mol[m]), bits(want_to_mol[m])) << m;
            EXPECT_TRUE(same_bits(mineral[m], want_mineral[m])) << m;
          }
          // The percentages back from molarities that the chemistry could leave (and edge values).
          double after[5];
          for (int m = 0; m < 5; ++m) after[m] = mineral[m] * (m % 2 == 0 ? 0.5 : 1.0) + (m == 3 ? 1.0e-300 : 0.0);
          float percent[5], want_percent[5];
          for (int m = 0; m < 5; ++m)
            want_percent[m] = static_cast<float>(after[m]) * 100.0f / (1000.0f * to_mol[m]);
          salt_layer_ions::mineral_percent(after, to_mol, percent);
          for (int m = 0; m < 5; ++m) EXPECT_TRUE(same_bits(percent[m], want_percent[m])) << m;
        }
  });
}

// How the four-lane cut may differ from a scalar one in the program's mode: a subnormal store
// keeps its bits where the build forms the cut as a comparison and a selection (the comparison
// reads it as zero, so it is not below zero, and the selection moves its bits), and becomes the
// zero of its sign where it forms it as a maximum instruction, as the scalar form does. Every
// later operation reads either as that zero, and the writers write it as one; its concentration
// and its share of the sum are zeros, as for a zero store.
TEST(SaltLayerIons, InTheProgramsModeASubnormalStoreCountsAsZero) {
  const test_support::ProgramFpMode mode;
  const float tiny = std::numeric_limits<float>::denorm_min();
  float salt[8] = {tiny, -tiny, 7.0e-39f, -7.0e-39f, 0.0f, -0.0f, 2.0f, -2.0f};
  const float kept[8] = {tiny, -tiny, 7.0e-39f, -7.0e-39f, 0.0f, -0.0f, 2.0f, 0.0f};
  float conc[8];
  float sum = 0.0f;
  // The stores reach the cut as the program's do, unknown when the test is built: folded by the
  // compiler, the cut and the quotients would follow its rules, not the program's mode.
  test_runtime::values(salt, 8);
  salt_layer_ions::ions_before(salt, conc, test_runtime::value(1.0f), test_runtime::value(1000.0f), sum);
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(bits(salt[i]) == bits(kept[i]) || bits(salt[i]) == bits(as_read(kept[i])))
        << i << ": bits " << std::hex << bits(salt[i]);
    if (i != 6) {
      EXPECT_EQ(bits(conc[i]), bits(as_read(salt[i]))) << i;
    }
  }
  EXPECT_EQ(conc[6], 2.0f);
  EXPECT_EQ(sum, 2.0f);
}
