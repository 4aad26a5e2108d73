// The stream package's fast powers x^0.6 and x^(5.0/3.0) give exactly std::pow's double: over
// millions of random arguments (depths, flows and their ratios, and every binade), at the edges
// (zero, negatives, subnormals, powers of two, the extreme doubles, infinities, NaN), and at the
// arguments whose exact powers lie nearest to a rounding midpoint among some 10^8 checked in
// quadruple precision, which the routines must leave to std::pow, as they must the arguments at
// which std::pow itself rounds the wrong way. Where the processor has fused multiply-add, most
// arguments are settled by the routines' own tables and series.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>

#include "karstel/sfr/sfr_power.h"

namespace {

struct PowerCase {
  const char* name;
  StreamPower which;
  double e;
  double (*fast)(double);
};

const PowerCase kPowerCases[] = {
    {"x^0.6", StreamPower::six_tenths, 0.6, power_six_tenths},
    {"x^(5/3)", StreamPower::five_thirds, 5.0 / 3.0, power_five_thirds},
};

bool same_double(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Counts, among N arguments drawn by NEXT, those whose fast power differs from std::pow's bit for
// bit, and those the routine settled without std::pow.
template <class Gen>
long long power_mismatches(const PowerCase& pc, long long n, Gen next, long long* direct = nullptr) {
  long long bad = 0;
  for (long long i = 0; i < n; ++i) {
    const double x = next();
    const double want = std::pow(x, pc.e);
    if (!same_double(pc.fast(x), want)) {
      if (bad < 5) ADD_FAILURE() << pc.name << " at " << std::hexfloat << x;
      ++bad;
    }
    double y = 0.0;
    if (direct && stream_power_direct(pc.which, x, y)) {
      ++*direct;
      if (!same_double(y, want) && bad++ < 5) ADD_FAILURE() << pc.name << " settled wrongly at " << std::hexfloat << x;
    }
  }
  return bad;
}

bool processor_has_fma() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma");
#elif defined(__aarch64__)
  return true;
#else
  return false;
#endif
}

// The arguments of each exponent are left to std::pow, and the routines return its double.
void expect_left_to_std_pow(std::span<const double> six_tenths, std::span<const double> five_thirds) {
  for (const PowerCase& pc : kPowerCases) {
    const bool six = pc.which == StreamPower::six_tenths;
    for (double x : six ? std::span<const double>(six_tenths) : std::span<const double>(five_thirds)) {
      double y = 0.0;
      EXPECT_FALSE(stream_power_direct(pc.which, x, y)) << pc.name << " at " << std::hexfloat << x;
      EXPECT_TRUE(same_double(pc.fast(x), std::pow(x, pc.e))) << pc.name << " at " << std::hexfloat << x;
    }
  }
}

}  // namespace

TEST(SfrPower, RandomArgumentsGiveStdPowsDouble) {
  for (const PowerCase& pc : kPowerCases) {
    std::mt19937_64 gen(20261218);
    // Depths, flows and flow ratios of real channels, 1e-8 to 1e6, log-uniform.
    std::uniform_real_distribution<double> lg(std::log(1.0e-8), std::log(1.0e6));
    long long direct = 0;
    const long long n = 2'000'000;
    EXPECT_EQ(power_mismatches(pc, n, [&] { return std::exp(lg(gen)); }, &direct), 0) << pc.name;
    // About one argument in sixteen lies within the rounding margin of a midpoint; the rest are
    // the routine's own work where the processor has fused multiply-add.
    if (processor_has_fma()) {
      EXPECT_GT(direct, n * 90 / 100) << pc.name;
      EXPECT_LT(direct, n * 97 / 100) << pc.name;
    }
    // Uniform bit patterns of positive doubles: every binade, subnormals included.
    std::uniform_int_distribution<std::uint64_t> any(1, 0x7fefffffffffffffULL);
    EXPECT_EQ(power_mismatches(pc, 1'000'000, [&] { return std::bit_cast<double>(any(gen)); }), 0) << pc.name;
    // Neighbouring arguments: runs of consecutive doubles from random starts.
    std::uniform_real_distribution<double> start(std::log(1.0e-4), std::log(1.0e4));
    double x = 0.0;
    long long step = 0;
    EXPECT_EQ(power_mismatches(pc, 500'000,
                               [&] {
                                 x = step++ % 1000 == 0 ? std::exp(start(gen)) : std::nextafter(x, DBL_MAX);
                                 return x;
                               }),
              0)
        << pc.name;
  }
}

TEST(SfrPower, EdgeArguments) {
  const double inf = std::numeric_limits<double>::infinity();
  const double cases[] = {0.0,
                          -0.0,
                          -1.0,
                          -2.5,
                          -inf,
                          inf,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::denorm_min(),
                          std::nextafter(DBL_MIN, 0.0),
                          DBL_MIN,
                          DBL_MAX,
                          1.0,
                          std::nextafter(1.0, 2.0),
                          std::nextafter(1.0, 0.0),
                          2.0,
                          0.5,
                          32.0,
                          27.0,
                          1.0e-300,
                          1.0e300,
                          1.0e-8,
                          1.0e6};
  for (const PowerCase& pc : kPowerCases) {
    for (double x : cases) EXPECT_TRUE(same_double(pc.fast(x), std::pow(x, pc.e))) << pc.name << " at " << std::hexfloat << x;
    // 1 is settled by the routine itself, to 1 exactly.
    double y = 0.0;
    if (processor_has_fma()) {
      EXPECT_TRUE(stream_power_direct(pc.which, 1.0, y)) << pc.name;
      EXPECT_EQ(y, 1.0) << pc.name;
    }
    // Zero, negatives, infinities and NaN are never the routine's own work.
    for (double x : {0.0, -0.0, -1.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(), DBL_MIN / 4.0})
      EXPECT_FALSE(stream_power_direct(pc.which, x, y)) << pc.name << " at " << std::hexfloat << x;
    // Every power of two and its neighbours, subnormals included.
    for (int k = -1074; k <= 1023; ++k) {
      const double p = std::ldexp(1.0, k);
      for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, DBL_MAX), std::nextafter(std::nextafter(p, DBL_MAX), DBL_MAX)})
        EXPECT_TRUE(same_double(pc.fast(x), std::pow(x, pc.e))) << pc.name << " at " << std::hexfloat << x;
    }
  }
}

// The arguments whose exact powers lay nearest to a midpoint between two doubles (within 1.2e-7 of
// a unit in the last place) among 1.28 10^8 per exponent checked in quadruple precision, over depths and flows
// (1e-8 .. 1e6), every binade and the neighbours of powers of two: the routines leave them to
// std::pow and return its double.
TEST(SfrPower, PowersNextToDoubleMidpointsAreLeftToStdPow) {
  const double six_tenths[] = {
      0x1.88b5fd5812044p+4, 0x1.3fd8bef409d2ep+15, 0x1.cb38e3a5e4cbep-333, 0x1.c7aa10bc4142ep-8,
      0x1.ad5b277a252a2p-688, 0x1.77480270117e7p+8, 0x1.40303ae6571d7p-5, 0x1.9835f727dedd1p+0,
      0x1.38f17d03cfd3fp-863, 0x1.25f8c962a7d35p-4, 0x1.c328c1f18f87ep+7, 0x1.b7054f90756b5p-590,
      0x1.696d5ed6503b6p+0, 0x1.532f725b6f8f4p+19, 0x1.555f90e87440cp-9, 0x1.090f61e9017abp+14,
  };
  const double five_thirds[] = {
      0x1.d8c59c7fc33dep+1, 0x1.1033886d0f4e3p+17, 0x1.6f4f6b8152e39p-228, 0x1.1ee2a236560c1p-3,
      0x1.f4c1bbfd1405bp+101, 0x1.be9ce2d148d98p+393, 0x1.19c423b38302cp-19, 0x1.cf725023e2707p+594,
      0x1.e55998eddfa4dp+252, 0x1.87182cdf3a74dp-6, 0x1.35926460fb981p-21, 0x1.e97bd2c4919c5p+9,
      0x1.b9cd9b0c52bcbp-6, 0x1.7a500243a479dp-14, 0x1.aa69b91ec32ccp-186, 0x1.3a5b9926de628p-4,
  };
  expect_left_to_std_pow(six_tenths, five_thirds);
}

// Arguments at which std::pow itself is not correctly rounded, found in the same check: their
// exact powers lie 0.006 to 0.0096 of a unit from a midpoint, and std::pow's value is the other
// double. The routines return std::pow's value there too (their margin is 1/32 of a unit).
TEST(SfrPower, StdPowsOwnMisroundingsAreKept) {
  const double six_tenths[] = {
      0x1.ec0b21076fc16p-11, 0x1.ebeab3953e6e6p-11, 0x1.05103ddfdea43p+3, 0x1.32efeaadfef49p-727,
      0x1.3f942b484c65ap-164, 0x1.fddf0f12ced22p+4, 0x1.e73ce7ec57dep+4, 0x1.490755c93610ap+471,
      0x1.1d2f91025cdaap+8, 0x1.9314d60015eeep-16, 0x1.9423c755daa32p+6, 0x1.d57ab2b451722p-896,
  };
  const double five_thirds[] = {
      0x1.b5f365e99837p-365, 0x1.16ab2ee8cc267p-524, 0x1.68b1cdab4adc7p+564, 0x1.501ef4f590a65p-295,
      0x1.6d6658a26c8fap-312, 0x1.98ce1cfd8da67p-5, 0x1.e53e96cb06b82p-7, 0x1.49b300d2af285p+602,
      0x1.48bb155fe4f7fp+11, 0x1.b75328606ba3bp-26, 0x1.a3cb6d88f2aaep-2, 0x1.5121c3400e018p-373,
  };
  expect_left_to_std_pow(six_tenths, five_thirds);
}
