// Check by hand of the stream package's fast powers (power_six_tenths, power_five_thirds) against
// quadruple precision: for many random arguments, the exact power (quadruple precision) tells how
// far it lies from the nearest rounding midpoint between two doubles, and whether std::pow returned
// its correct rounding. Every argument that the fast routines settle without std::pow must lie
// farther than the rounding margin from a midpoint and give std::pow's double; std::pow must be
// correctly rounded wherever the exact power lies farther than the margin from a midpoint. The
// arguments whose powers lie nearest to a midpoint are printed (hexadecimal), for the unit test.
//
// Not part of the build (it needs libquadmath, which the program does not use). From the
// repository's root:
//   g++ -std=c++20 -O2 -ffp-contract=off -Isrc bench/sfr_power_check.cpp src/karstel/sfr/sfr_power.cpp
//       -lquadmath -pthread -o /tmp/sfr_power_check
//   /tmp/sfr_power_check [millions of arguments per range, default 25] [threads, default 3]
// Four ranges per exponent: log-uniform over 1e-8 .. 1e6 (depths, flows and their ratios), uniform
// significands in binades drawn uniformly from those the routines' tables cover (2^-1000 .. 2^1000
// for 0.6, 2^-560 .. 2^610 for 5/3), log-uniform over 1e-3 .. 1e3, and arguments near powers of two.
#include <quadmath.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "karstel/sfr/sfr_power.h"

namespace {

struct Near {
  double dist;  // in units in the last place of the correctly rounded power
  double x;
};

struct Tally {
  std::uint64_t checked = 0, direct = 0, direct_wrong = 0, pow_misrounded = 0, pow_misrounded_beyond_margin = 0;
  double max_misrounded_dist = 0.0;      // farthest from a midpoint that std::pow still misrounded
  double min_correct_dist = 1.0;         // nearest to a midpoint that std::pow still rounded correctly
  double min_direct_dist = 1.0;          // nearest to a midpoint settled without std::pow
  std::vector<Near> nearest;             // the closest arguments seen
  std::vector<Near> misrounded;          // std::pow's misroundings farthest from a midpoint

  // Keeps the 24 arguments of LIST first in the order BEFORE.
  template <class Before>
  static void keep_in(std::vector<Near>& list, double dist, double x, Before before) {
    constexpr std::size_t kKeep = 24;
    for (const Near& n : list)
      if (n.x == x) return;
    const Near nr{dist, x};
    if (list.size() < kKeep) {
      list.push_back(nr);
    } else if (before(nr, list.back())) {
      list.back() = nr;
    } else {
      return;
    }
    std::sort(list.begin(), list.end(), before);
  }
  void keep(double dist, double x) {
    keep_in(nearest, dist, x, [](const Near& a, const Near& b) { return a.dist < b.dist; });
  }
  void keep_misrounded(double dist, double x) {
    keep_in(misrounded, dist, x, [](const Near& a, const Near& b) { return a.dist > b.dist; });
  }

  void merge(const Tally& o) {
    checked += o.checked;
    direct += o.direct;
    direct_wrong += o.direct_wrong;
    pow_misrounded += o.pow_misrounded;
    pow_misrounded_beyond_margin += o.pow_misrounded_beyond_margin;
    max_misrounded_dist = std::max(max_misrounded_dist, o.max_misrounded_dist);
    min_correct_dist = std::min(min_correct_dist, o.min_correct_dist);
    min_direct_dist = std::min(min_direct_dist, o.min_direct_dist);
    for (const Near& n : o.nearest) keep(n.dist, n.x);
    for (const Near& n : o.misrounded) keep_misrounded(n.dist, n.x);
  }
};

// The routines' rounding margin for an argument of binary exponent k, in units in the last place.
double margin_units(int k) { return k > -32 && k < 32 ? 0x1p-5 : 0x1p-3; }

void check_one(StreamPower which, double e, double x, Tally& t) {
  const __float128 exact = powq(static_cast<__float128>(x), static_cast<__float128>(e));
  const double cr = static_cast<double>(exact);
  if (!std::isnormal(cr)) return;
  const double up = std::nextafter(cr, INFINITY), dn = std::nextafter(cr, 0.0);
  // Distance to each neighbouring midpoint in units of the spacing of the two doubles it lies
  // between (the spacing below a power of two is half the spacing above).
  const __float128 mid_up = (static_cast<__float128>(cr) + up) / 2, mid_dn = (static_cast<__float128>(cr) + dn) / 2;
  const __float128 dist_up = fabsq(exact - mid_up) / (static_cast<__float128>(up) - cr);
  const __float128 dist_dn = fabsq(exact - mid_dn) / (static_cast<__float128>(cr) - dn);
  const double dist = static_cast<double>(std::min(dist_up, dist_dn));
  const double lib = std::pow(x, e);
  ++t.checked;
  int k = 0;
  std::frexp(x, &k);
  --k;
  const double margin = margin_units(k);
  if (lib != cr) {
    ++t.pow_misrounded;
    t.max_misrounded_dist = std::max(t.max_misrounded_dist, dist);
    if (dist > margin) ++t.pow_misrounded_beyond_margin;
    t.keep_misrounded(dist, x);
  } else {
    t.min_correct_dist = std::min(t.min_correct_dist, dist);
  }
  double y = 0.0;
  if (stream_power_direct(which, x, y)) {
    ++t.direct;
    t.min_direct_dist = std::min(t.min_direct_dist, dist);
    if (std::bit_cast<std::uint64_t>(y) != std::bit_cast<std::uint64_t>(lib)) ++t.direct_wrong;
  }
  t.keep(dist, x);
}

double draw(int range, std::mt19937_64& rng, int kmin, int kmax) {
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  switch (range) {
    case 0: return std::exp(std::log(1e-8) + (std::log(1e6) - std::log(1e-8)) * u01(rng));
    case 1: {
      const int k = kmin + static_cast<int>(rng() % static_cast<std::uint64_t>(kmax - kmin + 1));
      const double m = std::bit_cast<double>((rng() & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
      return std::ldexp(m, k);
    }
    case 2: return std::exp(std::log(1e-3) + (std::log(1e3) - std::log(1e-3)) * u01(rng));
    default: {
      // Within a few thousand units of a power of two between 2^-40 and 2^40, on either side.
      const int k = -40 + static_cast<int>(rng() % 81);
      const double p = std::ldexp(1.0, k);
      const std::uint64_t steps = rng() % 4096;
      const std::uint64_t b = std::bit_cast<std::uint64_t>(p);
      return std::bit_cast<double>((rng() & 1) ? b + steps : b - steps - 1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double millions = argc > 1 ? std::atof(argv[1]) : 25.0;
  const int threads = argc > 2 ? std::atoi(argv[2]) : 3;
  struct Exp {
    const char* name;
    StreamPower which;
    double e;
    int kmin, kmax;
  } exps[2] = {{"0.6", StreamPower::six_tenths, 0.6, -1000, 1000}, {"5.0/3.0", StreamPower::five_thirds, 5.0 / 3.0, -560, 610}};
  const char* range_names[4] = {"1e-8 .. 1e6", "binades", "1e-3 .. 1e3", "near powers of two"};
  int failures = 0;
  for (const Exp& ex : exps) {
    Tally all;
    for (int range = 0; range < 4; ++range) {
      const long n = static_cast<long>((range == 3 ? 0.2 : 1.0) * millions * 1e6);
      Tally sum;
      std::mutex mu;
      std::vector<std::thread> pool;
      for (int w = 0; w < threads; ++w)
        pool.emplace_back([&, w] {
          std::mt19937_64 rng(1000003ULL * (w + 1) + 7919ULL * range + (ex.which == StreamPower::six_tenths ? 0 : 17));
          Tally t;
          for (long i = w; i < n; i += threads) check_one(ex.which, ex.e, draw(range, rng, ex.kmin, ex.kmax), t);
          std::lock_guard<std::mutex> lock(mu);
          sum.merge(t);
        });
      for (auto& th : pool) th.join();
      std::printf("x^%s over %s: %" PRIu64 " arguments, %.3f %% settled without std::pow (nearest to a midpoint %.4g units), "
                  "%" PRIu64 " of them not std::pow's value; std::pow misrounded %" PRIu64
                  " (farthest %.3g units from a midpoint, %" PRIu64 " beyond the margin); nearest still correctly rounded %.3g units\n",
                  ex.name, range_names[range], sum.checked, 100.0 * sum.direct / std::max<std::uint64_t>(sum.checked, 1),
                  sum.min_direct_dist, sum.direct_wrong, sum.pow_misrounded, sum.max_misrounded_dist,
                  sum.pow_misrounded_beyond_margin, sum.min_correct_dist);
      std::fflush(stdout);
      failures += sum.direct_wrong != 0 || sum.pow_misrounded_beyond_margin != 0;
      all.merge(sum);
    }
    // Every listed argument must be left to std::pow.
    auto list_arguments = [&](const char* what, const auto& args) {
      std::printf("x^%s: arguments %s (units in the last place):\n", ex.name, what);
      for (const Near& nr : args) {
        double y = 0.0;
        const bool direct = stream_power_direct(ex.which, nr.x, y);
        std::printf("  %a  %.3g  %s\n", nr.x, nr.dist, direct ? "settled without std::pow (wrong)" : "left to std::pow");
        failures += direct;
      }
    };
    list_arguments("nearest to a midpoint", all.nearest);
    list_arguments("std::pow misrounded farthest from a midpoint", all.misrounded);
  }
  std::printf(failures == 0 ? "all checks hold\n" : "%d checks FAILED\n", failures);
  return failures == 0 ? 0 : 1;
}
