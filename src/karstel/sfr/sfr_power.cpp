// The powers x^0.6 and x^(5.0/3.0) of the stream package, exactly as std::pow gives them, with a
// shorter latency (a reach's solution waits for each power in turn).
//
// Method. x = 2^k m with m in [1, 2). m's 1/256th of [1, 2) gives a reciprocal c (nine
// significant bits) of its middle, so that t = m c - 1 (|t| <= 1.5 2^-9) is formed exactly by one
// fused multiply-add. Then
//   x^e = 2^(k e) (1/c)^e (1 + t)^e = T (1 + e t + sum_{n=2..7} c_n t^n),
// with T = 2^(k e) (1/c)^e the product of a table over k and a table over m's 1/256th (each held
// as a pair of doubles, hi + lo, to about 2^-100), and the binomial series of (1 + t)^e cut after
// t^7 (remainder below 2^-73). The sum is carried as an exact leading part s = T + T e t (s and its
// rounding error) and a tail, so that y = s + tail lies within 2^-67 (relative) of the exact power.
//
// Rounding. std::pow returns its internal value rounded to double; that value lies within about
// a hundredth of a unit in the last place of the exact power (0.009 units from its exponential, and
// 4e-5 |e ln x| units from its logarithm). When every value within a margin of y rounds to the
// double r that y rounds to, the exact power and std::pow's internal value round to r as well:
// r is std::pow's result. The margin is 1/32 unit for |k| < 32 (x between 2^-32 and 2^32, where
// std::pow's error stays below 0.011 units) and 1/8 unit beyond (below 0.04 units over the
// tables' binades): three times the bound or more. Otherwise (y near a midpoint between two
// doubles, about one argument in sixteen, or x out of the tables' binades, not positive or not
// finite) std::pow itself is called.
//
// The fast path needs fused multiply-add in hardware; it is compiled for it alone and chosen once
// by a processor check. Processors without it call std::pow, the reference, which the tests hold
// the fast path to bit for bit. What it buys: a chain of dependent powers (BM_SfrPowerChain)
// takes about 25 ns a power against 37-39 ns by std::pow.
#include "karstel/sfr/sfr_power.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// ---- Double-double arithmetic of the table set-up (plain operations, exact products by splitting).

struct DD {
  double hi, lo;
};

DD two_sum(double a, double b) {
  const double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

DD fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

void split(double a, double& h, double& l) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  h = c - (c - a);
  l = a - h;
}

DD two_prod(double a, double b) {
  double ah = 0, al = 0, bh = 0, bl = 0;
  split(a, ah, al);
  split(b, bh, bl);
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD add(DD a, DD b) {
  DD s = two_sum(a.hi, b.hi);
  const DD t = two_sum(a.lo, b.lo);
  s.lo += t.hi;
  s = fast_two_sum(s.hi, s.lo);
  s.lo += t.lo;
  return fast_two_sum(s.hi, s.lo);
}

DD mul(DD a, DD b) {
  DD p = two_prod(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return fast_two_sum(p.hi, p.lo);
}

DD mul(DD a, double b) { return mul(a, DD{b, 0.0}); }

DD div(DD a, double b) {
  const double q1 = a.hi / b;
  const DD p = two_prod(q1, b);
  const double r = ((a.hi - p.hi) - p.lo + a.lo) / b;
  return fast_two_sum(q1, r);
}

DD scale(DD a, int n) { return {std::ldexp(a.hi, n), std::ldexp(a.lo, n)}; }

// e^z - 1 for |z| <= 4: the series of e^(z / 4096) - 1 to its 11th power, then twelve doublings
// (e^2w - 1 = 2 (e^w - 1) + (e^w - 1)^2), which keep the relative precision of a small result.
DD expm1_dd(DD z) {
  const DD w = scale(z, -12);
  DD u{1.0, 0.0};
  for (int n = 11; n >= 2; --n) u = add(DD{1.0, 0.0}, div(mul(w, u), n));
  DD s = mul(w, u);
  for (int i = 0; i < 12; ++i) s = add(scale(s, 1), mul(s, s));
  return s;
}

DD exp_dd(DD z) { return add(DD{1.0, 0.0}, expm1_dd(z)); }

// ln x for x in (0.5, 1]: one Newton step on std::log's value, y + (x e^-y - 1).
DD log_dd(double x) {
  const double y0 = std::log(x);
  const DD v = mul(exp_dd(DD{-y0, 0.0}), x);
  return add(DD{y0, 0.0}, add(v, DD{-1.0, 0.0}));
}

constexpr DD kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// ---- The tables of one exponent.

constexpr int kSteps = 256;       // parts of [1, 2), one per top eight bits of the significand
constexpr int kMarginK = 32;      // |k| below this: the narrow margin
constexpr double kNarrowWiden = 0x1.1111111111112p+0;  // 16/15: margin 1/32 of a unit in the last place
constexpr double kWideWiden = 0x1.5555555555556p+0;    // 4/3: margin 1/8

struct Step {
  double hi, lo;    // (1/c)^e
  double ehi, elo;  // e (1/c)^e
};

struct Binade {
  double hi, lo;  // 2^(k e)
};

struct PowerTable {
  double e = 0.0;
  int kmin = 0, kmax = 0;
  double c[8] = {};  // binomial coefficients of (1 + t)^e; c[2..7] used
  double inv[kSteps] = {};
  Step step[kSteps] = {};
  Binade binade[2048] = {};  // k = kmin .. kmax
  bool fma = false;

  PowerTable(double exponent, int k_lo, int k_hi) : e(exponent), kmin(k_lo), kmax(k_hi) {
    DD cn{1.0, 0.0};
    for (int n = 1; n < 8; ++n) {
      cn = div(mul(cn, add(DD{e, 0.0}, DD{static_cast<double>(1 - n), 0.0})), n);
      c[n] = cn.hi;
    }
    for (int j = 0; j < kSteps; ++j) {
      const double mid = 1.0 + (j + 0.5) / kSteps;
      inv[j] = std::nearbyint(512.0 / mid) / 512.0;  // nine significant bits
      const DD p = exp_dd(mul(log_dd(inv[j]), -e));
      const DD pe = mul(p, e);
      step[j] = {p.hi, p.lo, pe.hi, pe.lo};
    }
    // 2^(k e) = v 2^n with v in [1, 2), stepped from k = 0 by 2^e upwards and by 2^-e downwards
    // (each step's rounding about 2^-104, the steps' error below 2^-92 at |k| = 1023).
    const DD up = exp_dd(mul(kLn2, e)), down = exp_dd(mul(kLn2, -e));
    DD v{1.0, 0.0};
    int n = 0;
    for (int k = 0; k <= kmax; ++k) {
      if (k >= kmin) binade[k - kmin] = {std::ldexp(v.hi, n), std::ldexp(v.lo, n)};
      v = mul(v, up);
      for (; v.hi >= 2.0; ++n) v = scale(v, -1);
    }
    v = {1.0, 0.0};
    n = 0;
    for (int k = -1; k >= kmin; --k) {
      v = mul(v, down);
      for (; v.hi < 1.0; --n) v = scale(v, 1);
      if (k <= kmax) binade[k - kmin] = {std::ldexp(v.hi, n), std::ldexp(v.lo, n)};
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    fma = __builtin_cpu_supports("fma");
#elif defined(__aarch64__)
    fma = true;
#endif
  }
};

// x^0.6 for every normal x; x^(5/3) where it and its low part stay normal doubles. Each table is
// built at its first use; its address, once built, is read without a call, so that the argument
// stays in its register on the way to the power.
std::atomic<const PowerTable*> six_tenths_built{nullptr}, five_thirds_built{nullptr};

[[gnu::cold, gnu::noinline]] const PowerTable& build_six_tenths_table() {
  static const PowerTable tab(0.6, -1022, 1023);  // constants, built once
  six_tenths_built.store(&tab, std::memory_order_release);
  return tab;
}

[[gnu::cold, gnu::noinline]] const PowerTable& build_five_thirds_table() {
  static const PowerTable tab(5.0 / 3.0, -560, 610);  // constants, built once
  five_thirds_built.store(&tab, std::memory_order_release);
  return tab;
}

inline const PowerTable& six_tenths_table() {
  const PowerTable* p = six_tenths_built.load(std::memory_order_acquire);
  return p ? *p : build_six_tenths_table();
}

inline const PowerTable& five_thirds_table() {
  const PowerTable* p = five_thirds_built.load(std::memory_order_acquire);
  return p ? *p : build_five_thirds_table();
}

#if defined(__x86_64__) || defined(__i386__)
#define STREAM_POWER_FMA gnu::target("fma"),
#else
#define STREAM_POWER_FMA
#endif

// The table-and-series power and its check; false where the check leaves the result to std::pow.
[[STREAM_POWER_FMA gnu::always_inline]] inline bool power_fast(const PowerTable& P, double x, double& y) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  // Sign and biased exponent: one unsigned comparison rejects x <= 0, subnormal, out-of-table,
  // infinite and NaN arguments.
  const std::uint64_t top = (bits >> 52) - static_cast<std::uint64_t>(1023 + P.kmin);
  if (top > static_cast<std::uint64_t>(P.kmax - P.kmin)) return false;
  const int j = static_cast<int>((bits >> 44) & (kSteps - 1));
  const double m = std::bit_cast<double>((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  const Step& M = P.step[j];
  const Binade& K = P.binade[top];
  const double t = __builtin_fma(m, P.inv[j], -1.0);  // exact
  // T = 2^(k e) (1/c)^e and T e, each as hi + lo.
  const double Th = K.hi * M.hi;
  const double Tl = __builtin_fma(K.hi, M.hi, -Th) + (K.hi * M.lo + K.lo * M.hi);
  const double Teh = K.hi * M.ehi;
  const double Tel = __builtin_fma(K.hi, M.ehi, -Teh) + (K.hi * M.elo + K.lo * M.ehi);
  // s + se = Th + Teh t exactly (Th - s is exact: s lies within 2^-7 of Th).
  const double s = __builtin_fma(Teh, t, Th);
  const double se = __builtin_fma(Teh, t, Th - s);
  // The series from t^2 on, as T t^2 (c2 + c3 t + t^2 (c4 + c5 t + t^2 (c6 + c7 t))).
  const double* c = P.c;
  const double t2 = t * t;
  const double a = __builtin_fma(c[3], t, c[2]);
  const double b = __builtin_fma(c[5], t, c[4]);
  const double d = __builtin_fma(c[7], t, c[6]);
  const double inner = __builtin_fma(t2, __builtin_fma(t2, d, b), a);
  const double low = __builtin_fma(Tel, t, Tl);
  const double tail = __builtin_fma(Th * t2, inner, low) + se;
  const double r = s + tail;
  // The margin: r + W resid (one rounding) gives r only where |resid| lies within 1/W of half the
  // spacing from r to its neighbour on resid's side, i.e. where y lies farther than 1/32 (W = 16/15)
  // or 1/8 (W = 4/3) of that spacing from the midpoint. W is rounded up.
  const double resid = (s - r) + tail;  // y - r; s - r is exact
  const int k = static_cast<int>(top) + P.kmin;
  const double widen = k > -kMarginK && k < kMarginK ? kNarrowWiden : kWideWiden;
  if (__builtin_fma(resid, widen, r) != r) return false;
  y = r;
  return true;
}

[[gnu::cold, gnu::noinline]] double power_library(double x, double e) { return std::pow(x, e); }

[[STREAM_POWER_FMA gnu::noinline]] double power_fma(const PowerTable& P, double x) {
  double y = 0.0;
  if (__builtin_expect(power_fast(P, x, y), 1)) return y;
  return power_library(x, P.e);
}

[[STREAM_POWER_FMA gnu::noinline]] bool power_fma_direct(const PowerTable& P, double x, double& y) {
  return power_fast(P, x, y);
}

}  // namespace

double power_six_tenths(double x) {
  const PowerTable& P = six_tenths_table();
  return P.fma ? power_fma(P, x) : std::pow(x, 0.6);
}

double power_five_thirds(double x) {
  const PowerTable& P = five_thirds_table();
  return P.fma ? power_fma(P, x) : std::pow(x, 5.0 / 3.0);
}

bool stream_power_direct(StreamPower which, double x, double& y) {
  const PowerTable& P = which == StreamPower::six_tenths ? six_tenths_table() : five_thirds_table();
  return P.fma && power_fma_direct(P, x, y);
}
