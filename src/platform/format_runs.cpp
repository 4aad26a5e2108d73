// Runs of single-precision arrays written through one Fw.d or Ew.d descriptor: each field is
// formed in place from the float's own bits, as the general writer forms it.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/format_out.h"

namespace plat::format_detail {

namespace {

// Takes the m * w columns from the current position for a run of m fields, blank; each field is
// then written in place, right to left, over its blanks.
char* run_field(Out& out, std::size_t n) {
  char* f = out.field(n);
  std::memset(f, ' ', n);
  return f;
}

// m values in Fw.d fields without scale factor (w > 0), each as put_f writes it. The common
// case (finite, within the integer rounding, digits that fit with their zero before the point)
// is formed here from the float's own bits; every other value goes through put_f.
template <int D>
void fixed_run_d(Out& out, const float* v, int m, int w) {
  const std::size_t fw = static_cast<std::size_t>(w);
  const std::size_t start = out.pos;
  char* f = run_field(out, fw * static_cast<std::size_t>(m));
  // The scaled values that fit the field with every integer digit, by sign: q < 10**(w-1-neg)
  // with at least one integer digit's room (w - 1 - D - neg >= 1); 0 sends every value on.
  std::uint64_t qlim[2] = {0, 0};
  for (int neg = 0; neg < 2; ++neg) {
    const int digits = w - 1 - neg;  // integer and fraction digits that fit
    if (digits - D >= 1) qlim[neg] = digits >= 19 ? ~0ULL : kPow10Big[digits];
  }
  for (int j = 0; j < m; ++j, f += fw) {
    const float x = v[j];
    const auto b = std::bit_cast<std::uint32_t>(x);
    const bool neg = (b >> 31) != 0;
    // Also false for NaN and the infinities.
    if (!(std::fabs(static_cast<double>(x)) < kFastLimit[D])) {
      out.pos = start + static_cast<std::size_t>(j) * fw;
      put_f(out, static_cast<double>(x), w, D, 0);
      continue;
    }
    // |x| = mant * 2**e exactly; mant * 10**D is below 2**24 * 10**9 < 2**54.
    const unsigned ef = (b >> 23) & 0xffU;
    std::uint64_t mant = b & 0x7fffffU;
    int e = -149;
    if (ef != 0) {
      mant |= 0x800000U;
      e = static_cast<int>(ef) - 150;
    }
    const std::uint64_t s = mant * kPow10[D];
    const std::uint64_t q = shifted_to_even(s, e);  // below 1e18 by the limit above
    if (q >= qlim[neg ? 1 : 0]) {
      fixed_in_field<D>(f, fw, neg, q);
      continue;
    }
    char* p = f + fw;
    if (q == 0) {
      // Zero, or a value that rounds to it: [-]0.00..0, copied whole.
      static constexpr auto zero = [] {
        std::array<char, D + 2> z{};
        z[0] = '0';
        z[1] = '.';
        for (int i = 0; i < D; ++i) z[static_cast<std::size_t>(i) + 2] = '0';
        return z;
      }();
      p -= D + 2;
      std::memcpy(p, zero.data(), D + 2);
      if (neg) p[-1] = '-';
      continue;
    }
    std::uint64_t iq = q;
    if constexpr (D > 0) {
      std::uint64_t frac = q % kPow10[D];
      iq = q / kPow10[D];
      for (int i = 0; i < D / 2; ++i) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (frac % 100), 2);
        frac /= 100;
      }
      if constexpr (D % 2 == 1) *--p = static_cast<char>('0' + frac);
    }
    *--p = '.';
    p = digits_before(iq, p);
    if (neg) p[-1] = '-';
  }
  out.pos = start + fw * static_cast<std::size_t>(m);
}

}  // namespace

void fixed_run(Out& out, const float* v, int m, int w, int d) {
  switch (d) {
    case 0: return fixed_run_d<0>(out, v, m, w);
    case 1: return fixed_run_d<1>(out, v, m, w);
    case 2: return fixed_run_d<2>(out, v, m, w);
    case 3: return fixed_run_d<3>(out, v, m, w);
    case 4: return fixed_run_d<4>(out, v, m, w);
    case 5: return fixed_run_d<5>(out, v, m, w);
    case 6: return fixed_run_d<6>(out, v, m, w);
    case 7: return fixed_run_d<7>(out, v, m, w);
    case 8: return fixed_run_d<8>(out, v, m, w);
    default: return fixed_run_d<9>(out, v, m, w);
  }
}

// m values in Ew.d or Dw.d fields without scale factor or exponent width (w > 0, 1 <= d <= 9),
// each as put_e writes it.
void exponent_run(Out& out, const float* v, int m, int w, int d, char letter) {
  const std::size_t fw = static_cast<std::size_t>(w);
  const std::size_t start = out.pos;
  char* f = run_field(out, fw * static_cast<std::size_t>(m));
  // Zero as its field ends, 0.00..0E+00 (-0.00..0E+00 for -0), when it fits with the zero
  // before the point; else it goes the common way.
  char zero[16];
  const std::size_t zlen = static_cast<std::size_t>(d) + 7;
  zero[0] = '-';
  zero[1] = '0';
  zero[2] = '.';
  std::memset(zero + 3, '0', static_cast<std::size_t>(d));
  std::memcpy(zero + 3 + d, "E+00", 4);
  zero[3 + d] = letter;
  for (int j = 0; j < m; ++j, f += fw) {
    const double x = static_cast<double>(v[j]);
    if (x == 0.0) {
      const bool neg = std::signbit(x);
      const std::size_t n = zlen - (neg ? 0 : 1);
      if (n <= fw) {
        std::memcpy(f + fw - n, zero + (neg ? 0 : 1), n);
        continue;
      }
    }
    std::uint64_t q = 0;
    int ex = 0;
    if (std::isfinite(x) && e_digits(x, d, q, ex)) {
      e_in_field(f, fw, std::signbit(x), q, ex, d, letter, true);
    } else {
      out.pos = start + static_cast<std::size_t>(j) * fw;
      put_e(out, K::E, x, w, d, 0, 0, letter);
    }
  }
  out.pos = start + fw * static_cast<std::size_t>(m);
}

}  // namespace plat::format_detail
