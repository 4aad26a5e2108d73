// Formatted writes: records appended to a unit's record buffer or to a string, through a compiled
// format.
//
// Output conventions (those of the common compiled-language runtimes):
// - reals are rounded from their exact binary value, ties to even (std::to_chars);
// - Fw.d drops the zero before the point when the field is too narrow for it and at minimal
//   width (F0.d); negative values that round to zero keep their minus sign;
// - Ew.d writes 0.ddddE+xx, a three-digit exponent as +xxx; kP shifts the digits;
// - Gw.d uses the F form with d significant digits and 4 trailing blanks (e+2 with Ee) when
//   0.1 <= |x| < 10**d after rounding to d digits, else the E form;
// - G0 on a real is G0.9 for a float and G0.17 for a double; G0.d writes the G form without
//   blanks, with the zero before the point and a two-digit exponent (0.500, 0.123E+05); G on
//   an integer, logical or text acts as I, L or A;
// - positions skipped by X, TR or T are blanks when something follows them in the record or
//   the record ends at a slash or at the end of the format (so "(1X)" writes one blank); when
//   the items run out at a data descriptor or a colon, trailing positioning is dropped.
#include "platform/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/stop.h"
#include "platform/units.h"
#include "platform/units_internal.h"

#include "platform/format_internal.h"
#include "platform/format_out.h"

namespace plat {

using namespace format_detail;

namespace {

// A scratch text for the rare conversions too long for a buffer on the stack.
std::string& big_scratch() {
  static std::string s;
  return s;
}

// to_chars into buf (size n) or, when that is too small, into the big scratch; returns the text.
template <class... Args>
std::string_view to_text(char* buf, std::size_t n, double x, Args... args) {
  auto r = std::to_chars(buf, buf + n, x, args...);
  if (r.ec == std::errc()) return {buf, static_cast<std::size_t>(r.ptr - buf)};
  std::string& s = big_scratch();
  s.resize(2048);
  for (;;) {
    r = std::to_chars(s.data(), s.data() + s.size(), x, args...);
    if (r.ec == std::errc()) return {s.data(), static_cast<std::size_t>(r.ptr - s.data())};
    s.resize(s.size() * 2);
  }
}

bool sci_digits_fast(double x, int p, char* buf, std::size_t n, SciDigits& s);
SciDigits sci_digits(double x, int p, char* buf, std::size_t n) {
  if (SciDigits f; sci_digits_fast(x, p, buf, n, f)) return f;
  std::string_view t = to_text(buf, n, std::fabs(x), std::chars_format::scientific, p - 1);
  // "d.ddde+xx" or, for one digit, "de+xx"; the exponent has 2 or 3 digits
  const std::size_t epos = p == 1 ? 1 : static_cast<std::size_t>(p) + 1;
  int e10 = 0;
  for (std::size_t i = epos + 2; i < t.size(); ++i) e10 = e10 * 10 + (t[i] - '0');
  SciDigits s;
  s.e10 = t[epos + 1] == '-' ? -e10 : e10;
  char* base = const_cast<char*>(t.data());  // buf or the scratch, both writable
  if (p > 1) base[1] = base[0];              // close the gap left by the point
  s.digits = std::string_view(p > 1 ? base + 1 : base, static_cast<std::size_t>(p));
  return s;
}

// The exact decimal expansion of |x|: digits without trailing zeros and the exponent e10 with
// |x| = d0.d1d2... x 10**e10. Zero gives "0" and 0.
void exact_digits(double x, std::string& digits, int& e10) {
  char buf[32];
  // 767 significant digits represent any double exactly.
  std::string_view t = to_text(buf, sizeof buf, std::fabs(x), std::chars_format::scientific, 780);
  const std::size_t epos = t.find('e');
  e10 = 0;
  std::from_chars(t.data() + epos + 1 + (t[epos + 1] == '+' ? 1 : 0), t.data() + t.size(), e10);
  digits.clear();
  for (std::size_t i = 0; i < epos; ++i)
    if (t[i] != '.') digits.push_back(t[i]);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") e10 = 0;
}

// |x| x 10**p rounded to an integer, ties to even, as decimal digits (at least one digit).
std::string round_scaled(double x, int p) {
  std::string dig;
  int e10 = 0;
  exact_digits(x, dig, e10);
  const long long q = static_cast<long long>(e10) + p + 1;  // digits before the point
  if (dig == "0" || q < 0) return "0";
  if (q == 0) {
    // 0.d0d1... : up when above one half; a tie (exactly 0.5) goes to the even 0.
    const bool up = dig[0] > '5' || (dig[0] == '5' && dig.size() > 1);
    return up ? "1" : "0";
  }
  std::string n = dig.substr(0, std::min<std::size_t>(dig.size(), static_cast<std::size_t>(q)));
  n.append(static_cast<std::size_t>(q) - n.size(), '0');
  if (dig.size() > static_cast<std::size_t>(q)) {
    const char first = dig[static_cast<std::size_t>(q)];
    const bool rest = dig.size() > static_cast<std::size_t>(q) + 1;
    const bool up = first > '5' || (first == '5' && (rest || ((n.back() - '0') & 1)));
    if (up) {
      std::size_t k = n.size();
      while (k > 0 && n[k - 1] == '9') n[--k] = '0';
      if (k == 0)
        n.insert(n.begin(), '1');
      else
        ++n[k - 1];
    }
  }
  return n;
}

// Writes an exponent field into out (room for 12 characters); returns its length, or -1 when
// the exponent does not fit. e == 0: "E+xx", or "+xxx" when 99 < |ex| <= 999; else "E+" and
// e digits (e <= 9).
int exponent_text(char* out, char letter, int ex, int e) {
  const unsigned mag = static_cast<unsigned>(ex < 0 ? -ex : ex);
  int n = 0;
  int width = e;
  if (e == 0) {
    if (mag > 999) return -1;
    width = mag <= 99 ? 2 : 3;
    if (mag <= 99) out[n++] = letter;
  } else {
    unsigned lim = 1;
    for (int i = 0; i < e; ++i) lim *= 10;
    if (mag >= lim) return -1;
    out[n++] = letter;
  }
  out[n++] = ex < 0 ? '-' : '+';
  char tmp[12];
  char* p = digits_before(mag, tmp + sizeof tmp);
  const int nd = static_cast<int>(tmp + sizeof tmp - p);
  for (int i = nd; i < width; ++i) out[n++] = '0';
  std::memcpy(out + n, p, static_cast<std::size_t>(nd));
  return n + nd;
}

// ---------------------------------------------------------------------------------------------
// Real output

// Writes the special values: Infinity, -Infinity, NaN.
void put_nonfinite(Out& out, double x, int w) {
  ++g_nonfinite_reals_pending;  // the record that takes it is reported (first_nonfinite_record)
  const char* s;
  if (std::isnan(x)) {
    s = "NaN";
  } else if (x > 0) {
    s = (w == 0 || w >= 8) ? "Infinity" : "Inf";
  } else {
    s = (w == 0 || w >= 9) ? "-Infinity" : "-Inf";
  }
  const std::size_t n = std::strlen(s);
  if (w > 0 && n > static_cast<std::size_t>(w))
    out.stars(static_cast<std::size_t>(w));
  else
    out.put_right(static_cast<std::size_t>(w), s, n);
}

// Lays out sign, integer digits, point and fraction digits in w columns (0: minimal). A lone
// zero before the point is dropped when it alone does not fit, and at minimal width unless
// `keep_zero`. Returns false when the field was filled with asterisks.
bool put_fixed(Out& out, bool neg, std::string_view ip, std::string_view fp, int w, bool keep_zero) {
  const bool optional_zero = ip == "0" && !fp.empty();
  std::size_t len = (neg ? 1 : 0) + ip.size() + 1 + fp.size();
  if (w == 0 && optional_zero && !keep_zero) {
    ip = {};
    --len;
  } else if (w > 0 && len > static_cast<std::size_t>(w)) {
    if (optional_zero && len - 1 <= static_cast<std::size_t>(w)) {
      ip = {};
      --len;
    } else {
      out.stars(static_cast<std::size_t>(w));
      return false;
    }
  }
  char* p = out.field(w > 0 ? static_cast<std::size_t>(w) : len);
  if (w > 0) {
    std::memset(p, ' ', static_cast<std::size_t>(w) - len);
    p += static_cast<std::size_t>(w) - len;
  }
  if (neg) *p++ = '-';
  if (!ip.empty()) std::memcpy(p, ip.data(), ip.size());
  p += ip.size();
  *p++ = '.';
  if (!fp.empty()) std::memcpy(p, fp.data(), fp.size());
  return true;
}

// |x| (ax > 0) divided by 10**m (1 <= m <= 18) rounded to an integer q from its exact binary
// value, ties to even. False when the arithmetic would not fit 128 bits or q 64 bits.
bool scaled_round_down(double ax, int m, std::uint64_t& q) {
  const auto bits = std::bit_cast<std::uint64_t>(ax);
  const int ef = static_cast<int>(bits >> 52);
  if (ef == 0) return false;
  const std::uint64_t mant = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int e = ef - 1075;
  unsigned __int128 num = mant, den = kPow10Big[m];
  if (e >= 0) {
    if (e > 74) return false;
    num <<= e;
  } else {
    if (-e > 60) return false;
    den <<= -e;
  }
  if (!(num >> 64) && !(den >> 64)) {  // both fit 64 bits: a 64-bit division suffices
    const auto n64 = static_cast<std::uint64_t>(num), d64 = static_cast<std::uint64_t>(den);
    q = n64 / d64;
    if (q >> 63) return false;
    const std::uint64_t rem = n64 - q * d64;
    if (rem > d64 - rem || (rem == d64 - rem && (q & 1))) ++q;
    return true;
  }
  const unsigned __int128 qq = num / den;
  const unsigned __int128 rem = num - qq * den;
  if (qq >> 63) return false;
  q = static_cast<std::uint64_t>(qq);
  const unsigned __int128 twice = rem << 1;
  if (twice > den || (twice == den && (q & 1))) ++q;
  return true;
}

// scaled_round for 10 <= d <= 18 decimals (the significant digits of small magnitudes): the
// exact product of the 53-bit mantissa and 10**d (below 2**113) in 128 bits. False when the
// result would reach 1e18.
bool scaled_round_wide(double ax, int d, std::uint64_t& q) {
  if (d < 10 || d > 18 || !(ax < 1e18 / static_cast<double>(kPow10Big[d]))) return false;
  const auto bits = std::bit_cast<std::uint64_t>(ax);
  const int ef = static_cast<int>(bits >> 52);
  if (ef == 0) return false;  // subnormal: to_chars decides
  const std::uint64_t mant = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int e = ef - 1075;
  const unsigned __int128 n = static_cast<unsigned __int128>(mant) * kPow10Big[d];
  if (e >= 0) return false;  // ax >= 2**52 is beyond the limit above
  if (e <= -127) {
    q = 0;  // n < 2**113: below one half of the last decimal
    return true;
  }
  const int sh = -e;
  const unsigned __int128 qq = n >> sh;
  if (qq >> 63) return false;
  q = static_cast<std::uint64_t>(qq);
  const unsigned __int128 rem = n - (qq << sh);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (sh - 1);
  if (rem > half || (rem == half && (q & 1))) ++q;
  return true;
}

// 10**(i - 30) for i = 0 .. 60, as the nearest doubles.
constexpr double kTens[61] = {1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20,
                              1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
                              1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,
                              1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
                              1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,
                              1e25,  1e26,  1e27,  1e28,  1e29,  1e30};

// The p (1 to 9) significant digits of ax (finite, > 0) as an integer q in [10**(p-1), 10**p)
// with ax ~ q x 10**(e10 + 1 - p), rounded from the exact binary value ties to even. False
// when the integer paths cannot tell (subnormals, magnitudes out of their reach).
}  // namespace

bool format_detail::sci_q(double ax, int p, std::uint64_t& q, int& e10) {
  // ax lies in [2**b, 2**(b+1)) (b from the exponent bits; subnormals are too small for the
  // integer paths and go to to_chars).
  const int b = static_cast<int>(std::bit_cast<std::uint64_t>(ax) >> 52) - 1023;
  // A first exponent no larger than the true one, floor(log10(ax)): floor(b log10(2)) from a
  // multiplier just below log10(2) for b >= 0 and just above it for b < 0, raised by one when
  // ax reaches the next power of ten. Powers that are not exact can raise it for the one double
  // just below such a power; that value rounds up to the power at any digit count here, which
  // gives the same digits and exponent.
  int e = b >= 0 ? (b * 78913) >> 18 : -((-b * 78914 + (1 << 18) - 1) >> 18);
  if (e >= -31 && e <= 29 && ax >= kTens[e + 31]) ++e;
  const std::uint64_t lo = kPow10[p - 1], hi = kPow10[p];
  for (int tries = 0; tries < 3; ++tries) {
    const int dec = p - 1 - e;  // ax * 10**dec has p digits before the point
    std::uint64_t r = 0;
    const bool ok = dec > 9    ? scaled_round_wide(ax, dec, r)
                    : dec >= 0 ? scaled_round(ax, dec, r)
                               : (dec >= -18 && scaled_round_down(ax, -dec, r));
    if (!ok) return false;
    if (r > hi) {  // the first exponent was too small
      ++e;
      continue;
    }
    if (r < lo) return false;  // not expected; to_chars decides
    if (r == hi) {             // rounded up to the next power of ten
      r = lo;
      ++e;
    }
    q = r;
    e10 = e;
    return true;
  }
  return false;
}

namespace {

// sci_digits by integer arithmetic for p <= 9 significant digits: the same digits, rounded
// from the exact binary value ties to even. False when it cannot tell (then to_chars does).
bool sci_digits_fast(double x, int p, char* buf, std::size_t n, SciDigits& s) {
  if (p < 1 || p > 9 || n < 10 || !std::isfinite(x)) return false;
  const double ax = std::fabs(x);
  if (ax == 0.0) {
    std::memset(buf, '0', static_cast<std::size_t>(p));
    s.digits = std::string_view(buf, static_cast<std::size_t>(p));
    s.e10 = 0;
    return true;
  }
  std::uint64_t q = 0;
  int e10 = 0;
  if (!sci_q(ax, p, q, e10)) return false;
  char* end = buf + p;
  if (digits_before(q, end) != buf) return false;
  s.digits = std::string_view(buf, static_cast<std::size_t>(p));
  s.e10 = e10;
  return true;
}

// q / 10**D as "I.F" ("I" when D is 0) ending at `end`; returns its start. D is a constant so
// that the divisions become multiplications.
template <int D>
char* fixed_text_d(std::uint64_t q, char* end) {
  char* p = end;
  if constexpr (D > 0) {
    std::uint64_t frac = q % kPow10[D];
    q /= kPow10[D];
    for (int i = 0; i < D / 2; ++i) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * (frac % 100), 2);
      frac /= 100;
    }
    if constexpr (D % 2 == 1) *--p = static_cast<char>('0' + frac);
    *--p = '.';
  }
  return digits_before(q, p);
}

char* fixed_text(std::uint64_t q, int d, char* end) {
  switch (d) {
    case 0: return fixed_text_d<0>(q, end);
    case 1: return fixed_text_d<1>(q, end);
    case 2: return fixed_text_d<2>(q, end);
    case 3: return fixed_text_d<3>(q, end);
    case 4: return fixed_text_d<4>(q, end);
    case 5: return fixed_text_d<5>(q, end);
    case 6: return fixed_text_d<6>(q, end);
    case 7: return fixed_text_d<7>(q, end);
    case 8: return fixed_text_d<8>(q, end);
    default: return fixed_text_d<9>(q, end);
  }
}

// |x| with d decimals as std::to_chars writes it, or nullptr when scaled_round cannot.
char* fixed_fast(double ax, int d, char* end) {
  std::uint64_t q;
  return scaled_round(ax, d, q) ? fixed_text(q, d, end) : nullptr;
}

// Fw.d (w > 0, d <= 9) without scale factor straight into the record; false (nothing written)
// when the value is out of reach of the integer rounding.
bool put_f_fast(Out& out, double x, int w, int d) {
  std::uint64_t q;
  if (!scaled_round(std::fabs(x), d, q)) return false;
  const bool neg = std::signbit(x);
  const std::size_t fw = static_cast<std::size_t>(w);
  char* f = out.field(fw);
  switch (d) {
    case 0: fixed_in_field<0>(f, fw, neg, q); break;
    case 1: fixed_in_field<1>(f, fw, neg, q); break;
    case 2: fixed_in_field<2>(f, fw, neg, q); break;
    case 3: fixed_in_field<3>(f, fw, neg, q); break;
    case 4: fixed_in_field<4>(f, fw, neg, q); break;
    case 5: fixed_in_field<5>(f, fw, neg, q); break;
    case 6: fixed_in_field<6>(f, fw, neg, q); break;
    case 7: fixed_in_field<7>(f, fw, neg, q); break;
    case 8: fixed_in_field<8>(f, fw, neg, q); break;
    default: fixed_in_field<9>(f, fw, neg, q); break;
  }
  return true;
}

}  // namespace

// Fw.d with scale factor k: the value times 10**k with d decimals.
void format_detail::put_f(Out& out, double x, int w, int d, int k) {
  if (!std::isfinite(x)) return put_nonfinite(out, x, w);
  if (k == 0 && w > 0 && d <= 9 && put_f_fast(out, x, w, d)) return;
  const bool neg = std::signbit(x);
  if (k == 0) {
    char buf[64];
    std::string_view t;
    if (char* p = fixed_fast(std::fabs(x), d, buf + sizeof buf))
      t = std::string_view(p, static_cast<std::size_t>(buf + sizeof buf - p));
    else
      t = to_text(buf, sizeof buf, std::fabs(x), std::chars_format::fixed, d);
    if (d == 0) {
      put_fixed(out, neg, t, {}, w, false);
    } else {
      const std::size_t dot = t.size() - static_cast<std::size_t>(d) - 1;
      put_fixed(out, neg, t.substr(0, dot), t.substr(dot + 1), w, false);
    }
    return;
  }
  // Scaled: shift the decimal digits rather than multiply, so no rounding error creeps in.
  std::string n = round_scaled(x, d + k);
  if (n.size() <= static_cast<std::size_t>(d)) n.insert(0, static_cast<std::size_t>(d) + 1 - n.size(), '0');
  const std::size_t split = n.size() - static_cast<std::size_t>(d);
  put_fixed(out, neg, std::string_view(n).substr(0, split), std::string_view(n).substr(split), w, false);
}

namespace {

// Rounds down to a multiple of 3 (engineering exponents).
inline int floor3(int e) { return e >= 0 ? e / 3 * 3 : -((-e + 2) / 3 * 3); }

// Ew.d and Dw.d without scale factor and without exponent width (w > 0, 1 <= d <= 9, x
// finite) straight into the record: [-][0].DDDDE+xx, a two-digit exponent, laid out as put_e
// lays it out. False (nothing written) for what this does not cover: then put_e goes on.
bool put_e_fast(Out& out, double x, int w, int d, char letter) {
  std::uint64_t q = 0;
  int ex = 0;
  if (!e_digits(x, d, q, ex)) return false;
  const std::size_t fw = static_cast<std::size_t>(w);
  e_in_field(out.field(fw), fw, std::signbit(x), q, ex, d, letter, false);
  return true;
}

// E, ES, EN and D forms (and the E form of G); letter is 'E' or 'D', k the scale factor (E, D).
// `digits`, when given, holds the value's d significant digits already (the E form of G with
// no scale factor), so they are not converted a second time.
}  // namespace

void format_detail::put_e(Out& out, K kind, double x, int w, int d, int e, int k, char letter,
                          const SciDigits* digits) {
  if (!std::isfinite(x)) return put_nonfinite(out, x, w);
  if (kind == K::E && k == 0 && e == 0 && w > 0 && d >= 1 && d <= 9 && put_e_fast(out, x, w, d, letter)) return;
  const bool neg = std::signbit(x);
  const bool zero = x == 0.0;
  char buf[128];
  int before = 0;         // digits before the point
  int lead_zeros = 0;     // zeros between the point and the digits (E with k < 0)
  bool opt_zero = false;  // a "0" before the point that may be dropped
  int p = 0;              // significant digits written
  int ex = 0;             // exponent written
  SciDigits s;
  std::string carried;
  if (kind == K::ES) {
    p = d + 1;
    before = 1;
    s = sci_digits(x, p, buf, sizeof buf);
    ex = zero ? 0 : s.e10;
  } else if (kind == K::EN) {
    // Exponent a multiple of 3 with 1 to 3 digits before the point, chosen from the exact
    // exponent; when rounding carries to the next power of ten the digits are 1 and zeros.
    int e10 = zero ? 0 : sci_digits(x, 17, buf, sizeof buf).e10;
    before = e10 - floor3(e10) + 1;
    p = before + d;
    s = sci_digits(x, p, buf, sizeof buf);
    if (!zero && s.e10 != e10) {
      e10 = s.e10;
      before = e10 - floor3(e10) + 1;
      p = before + d;
      carried.assign(static_cast<std::size_t>(p), '0');
      carried[0] = '1';
      s.digits = carried;
    }
    ex = floor3(e10);
  } else if (k > 0) {
    if (k >= d + 2) return out.stars(static_cast<std::size_t>(w));
    p = d + 1;
    before = k;
    s = sci_digits(x, p, buf, sizeof buf);
    ex = zero ? 0 : s.e10 + 1 - k;
  } else {
    if (k <= -d) return out.stars(static_cast<std::size_t>(w));
    p = d + k;
    lead_zeros = -k;
    opt_zero = true;
    s = digits != nullptr && k == 0 ? *digits : sci_digits(x, p, buf, sizeof buf);
    ex = zero ? 0 : s.e10 + 1 - k;
  }
  char expt[16];
  const int elen = exponent_text(expt, letter, ex, e);
  if (elen < 0) return out.stars(static_cast<std::size_t>(w));
  std::size_t len = (neg ? 1 : 0) + (opt_zero ? 1 : 0) + static_cast<std::size_t>(before) + 1 +
                    static_cast<std::size_t>(lead_zeros) + static_cast<std::size_t>(p - before) +
                    static_cast<std::size_t>(elen);
  if (w > 0 && len > static_cast<std::size_t>(w)) {
    if (opt_zero && len - 1 <= static_cast<std::size_t>(w)) {
      opt_zero = false;
      --len;
    } else {
      return out.stars(static_cast<std::size_t>(w));
    }
  }
  char* q = out.field(w > 0 ? static_cast<std::size_t>(w) : len);
  if (w > 0) {
    std::memset(q, ' ', static_cast<std::size_t>(w) - len);
    q += static_cast<std::size_t>(w) - len;
  }
  if (neg) *q++ = '-';
  if (opt_zero) *q++ = '0';
  std::memcpy(q, s.digits.data(), static_cast<std::size_t>(before));
  q += before;
  *q++ = '.';
  std::memset(q, '0', static_cast<std::size_t>(lead_zeros));
  q += lead_zeros;
  std::memcpy(q, s.digits.data() + before, static_cast<std::size_t>(p - before));
  q += p - before;
  std::memcpy(q, expt, static_cast<std::size_t>(elen));
}

namespace {

// Gw.d (w 0: minimal) for a real: F form with d significant digits when the value rounded to
// d digits lies in [0.1, 10**d) or is zero, followed by 4 blanks (e+2 with Ee); else the E form.
void put_g(Out& out, double x, int w, int d, int e, int k) {
  if (!std::isfinite(x)) return put_nonfinite(out, x, w);
  if (d == 0) return put_e(out, K::E, x, w, d, e, k, 'E');
  const int trail = w == 0 ? 0 : (e > 0 ? e + 2 : 4);
  const int fw = w - trail;
  const bool neg = std::signbit(x);
  const double ax = std::fabs(x);
  // Writes the F form from its text; asterisks over the whole field when it does not fit.
  auto f_form = [&](std::string_view ip, std::string_view fp) {
    if (w > 0 && fw <= 0) return out.stars(static_cast<std::size_t>(w));
    if (put_fixed(out, neg, ip, fp, fw, true))
      out.blanks(static_cast<std::size_t>(trail));
    else
      out.stars(static_cast<std::size_t>(trail));
  };
  char buf[128];
  if (d <= 9 && ax >= 0.05 && ax < static_cast<double>(kPow10[d])) {
    // Exact integer rounding: e10 from comparisons with powers of ten (0.1 compares exactly
    // as no double lies between 0.1 and its nearest double), then the digit count of the
    // rounded value settles a carry into the next power.
    int e10 = ax < 0.1 ? -2 : (ax < 1.0 ? -1 : 0);
    while (e10 >= 0 && e10 + 1 < d && ax >= static_cast<double>(kPow10[e10 + 1])) ++e10;
    int dec = d - 1 - e10;
    std::uint64_t q = 0;
    if (scaled_round(ax, dec, q)) {
      if (q >= kPow10[d]) {  // rounded up to 10**(e10+1)
        ++e10;
        --dec;
        q /= 10;
      }
      if (e10 < -1 || e10 >= d) return put_e(out, K::E, x, w, d, e, k, 'E');
      char* end = buf + sizeof buf;
      char* p = fixed_text(q, dec, end);
      const std::string_view t(p, static_cast<std::size_t>(end - p));
      if (dec == 0) return f_form(t, {});
      const std::size_t dot = t.size() - static_cast<std::size_t>(dec) - 1;
      return f_form(t.substr(0, dot), t.substr(dot + 1));
    }
  }
  const SciDigits s = sci_digits(x, d, buf, sizeof buf);
  const bool zero = x == 0.0;
  if (!zero && (s.e10 < -1 || s.e10 >= d)) return put_e(out, K::E, x, w, d, e, k, 'E', &s);
  const std::string_view dg = s.digits;
  if (zero) return f_form("0", dg.substr(1));
  if (s.e10 >= 0) {
    const std::size_t n = static_cast<std::size_t>(s.e10) + 1;
    return f_form(dg.substr(0, n), dg.substr(n));
  }
  f_form("0", dg);  // 0.1 <= |x| < 1: every digit after the point
}

// G0.d (1 <= d <= 9) for a real, as put_g writes it at minimal width, with the common cases
// laid out straight into the record: the F form [-]I.F when the value rounded to d digits lies
// in [0.1, 10**d), zero as 0.0..0, else the E form [-]0.DDDE+xx.
void put_g0(Out& out, double x, int d) {
  const double ax = std::fabs(x);
  const bool neg = std::signbit(x);
  char buf[64];
  if (ax >= 0.1 && ax < static_cast<double>(kPow10[d])) {
    int e10 = ax < 1.0 ? -1 : 0;
    while (e10 + 1 < d && ax >= static_cast<double>(kPow10[e10 + 1])) ++e10;
    int dec = d - 1 - e10;
    std::uint64_t q = 0;
    if (scaled_round(ax, dec, q)) {
      if (q >= kPow10[d]) {  // rounded up to 10**(e10+1)
        ++e10;
        --dec;
        q /= 10;
      }
      if (e10 < d) {
        char* const stop = buf + sizeof buf;
        char* end = stop;
        if (dec == 0) *--end = '.';  // the point after the integer digits
        char* p = fixed_text(q, dec, end);
        if (neg) *--p = '-';
        return out.put(p, static_cast<std::size_t>(stop - p));
      }
    }
  } else if (ax == 0.0) {
    char* f = out.field((neg ? 1 : 0) + 1 + static_cast<std::size_t>(d));
    if (neg) *f++ = '-';
    *f++ = '0';
    *f++ = '.';
    std::memset(f, '0', static_cast<std::size_t>(d - 1));
    return;
  } else if (std::isfinite(ax)) {
    SciDigits s;
    if (sci_digits_fast(x, d, buf, sizeof buf, s) && (s.e10 < -1 || s.e10 >= d)) {
      char expt[16];
      const int elen = exponent_text(expt, 'E', s.e10 + 1, 0);
      if (elen > 0) {
        const std::size_t len = (neg ? 1 : 0) + 2 + static_cast<std::size_t>(d) + static_cast<std::size_t>(elen);
        char* f = out.field(len);
        if (neg) *f++ = '-';
        *f++ = '0';
        *f++ = '.';
        std::memcpy(f, s.digits.data(), static_cast<std::size_t>(d));
        std::memcpy(f + d, expt, static_cast<std::size_t>(elen));
        return;
      }
    }
  }
  put_g(out, x, 0, d, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Integer, logical and text output

void put_i(Out& out, long long v, int w, bool has_m, int m) {
  // Iw.0 writes zero as blanks (one blank at minimal width).
  if (has_m && m == 0 && v == 0) return out.blanks(static_cast<std::size_t>(std::max(w, 1)));
  const bool neg = v < 0;
  using U = unsigned long long;
  const U mag = neg ? 0ULL - static_cast<U>(v) : static_cast<U>(v);
  if (w > 0 && !has_m) {
    // Right-justified in Iw: the digits formed in place at the field's end when they fit
    // (fewer than w - neg digits, or any 64-bit magnitude from 19 columns on), then the blanks.
    const int room = w - (neg ? 1 : 0);
    if (room >= 19 || mag < kPow10Big[room]) {
      char* const f = out.field(static_cast<std::size_t>(w));
      char* q = digits_before(mag, f + w);
      if (neg) *--q = '-';
      blanks_before(f, q);
      return;
    }
    return out.stars(static_cast<std::size_t>(w));
  }
  char tmp[24];
  char* end = tmp + sizeof tmp;
  char* p = digits_before(mag, end);
  std::size_t nd = static_cast<std::size_t>(end - p);
  const std::size_t mm = has_m ? static_cast<std::size_t>(m) : 0;
  const std::size_t zeros = mm > nd ? mm - nd : 0;
  const std::size_t len = (neg ? 1 : 0) + zeros + nd;
  if (w == 0) {
    char* q = out.field(len);
    if (neg) *q++ = '-';
    std::memset(q, '0', zeros);
    std::memcpy(q + zeros, p, nd);
    return;
  }
  if (len > static_cast<std::size_t>(w)) return out.stars(static_cast<std::size_t>(w));
  if (zeros == 0) {
    // Right-justified: the digits formed again in place, at the field's end, then the blanks.
    char* const f = out.field(static_cast<std::size_t>(w));
    char* q = digits_before(mag, f + w);
    if (neg) *--q = '-';
    blanks_before(f, q);
    return;
  }
  char* q = out.field(static_cast<std::size_t>(w));
  std::memset(q, ' ', static_cast<std::size_t>(w) - len);
  q += static_cast<std::size_t>(w) - len;
  if (neg) *q++ = '-';
  std::memset(q, '0', zeros);
  std::memcpy(q + zeros, p, nd);
}

void put_a(Out& out, std::string_view v, bool has_w, int w) {
  if (!has_w || static_cast<std::size_t>(w) == v.size()) return out.put(v.data(), v.size());
  if (static_cast<std::size_t>(w) < v.size()) return out.put(v.data(), static_cast<std::size_t>(w));
  out.put_right(static_cast<std::size_t>(w), v.data(), v.size());
}

void put_l(Out& out, bool v, int w) {
  const char c = v ? 'T' : 'F';
  out.put_right(static_cast<std::size_t>(std::max(w, 1)), &c, 1);
}

}  // namespace

// =============================================================================================
// Writer

struct FmtWriter::State {
  Out out;
  Walk walk;
  int unit = 0;
  bool internal = false;
  bool ended = false;
  int nitem = 0;
  int uncaught = 0;

  State() { out.take(); }
  ~State() { out.give(); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  const Format& f() const { return *walk.f; }

  void new_record() {
    out.close();
    if (internal) {
      out.buf->push_back('\n');
      out.open(out.buf);
    } else {
      end_record(unit);
      out.open(&record_buffer(unit));
    }
  }

  // Stops the run, leaving the record written so far intact in its buffer.
  [[noreturn]] void fatal(const std::string& msg) {
    out.close();
    ended = true;
    stop(msg);
  }

  // Runs one non-data operation: literals, positioning, scale factor, records and groups.
  bool control(const Op& o) {
    switch (o.k) {
      case K::Lit: {
        std::string_view s = f().literal(o);
        out.put(s.data(), s.size());
        ++walk.ip;
        break;
      }
      case K::X:
      case K::TR: out.move_to(out.pos + static_cast<std::size_t>(o.w)); ++walk.ip; break;
      case K::T: out.move_to(static_cast<std::size_t>(o.w - 1)); ++walk.ip; break;
      case K::TL:
        out.move_to(out.pos > static_cast<std::size_t>(o.w) ? out.pos - static_cast<std::size_t>(o.w) : 0);
        ++walk.ip;
        break;
      case K::P: walk.scale = o.w; ++walk.ip; break;
      case K::Slash:
        out.settle();
        for (int r = 0; r < o.rep; ++r) new_record();
        ++walk.ip;
        break;
      case K::Colon: ++walk.ip; break;
      case K::Begin:
      case K::End: walk.group_op(o); break;
      default: break;
    }
    return true;
  }
  bool revert() {
    out.settle();
    new_record();
    return true;
  }
  void format_end() { out.settle(); }
  void no_data() {
    fatal("Format " + f().text + " has no data edit descriptor for item " + std::to_string(nitem + 1));
  }

  // The data operation for the next item, running the format up to it.
  const Op& next_data(Item t) {
    walk.to_data(*this);
    const Op& o = f().ops[static_cast<std::size_t>(walk.ip)];
    if (!fits(o.k, t))
      fatal("Format " + f().text + ": item " + std::to_string(nitem + 1) + " is " + item_name(t) +
            ", which the descriptor " + f().describe(o) + " cannot write");
    return o;
  }
  void done() {
    walk.done();
    ++nitem;
  }
  // The data operation for the next item: inside a repeated descriptor that can write the item
  // it is the current one, else the format is run up to the next.
  const Op& data_op(Item t) {
    if (walk.left > 0) {
      const Op& o = f().ops[static_cast<std::size_t>(walk.ip)];
      if (fits(o.k, t)) return o;
    }
    return next_data(t);
  }

  void finish() {
    if (ended) return;
    ended = true;
    walk.to_end(*this);
    if (internal) return out.close();
    const std::string_view rec(out.rec, out.len);
    out.pos = out.len = 0;
    end_record_with(unit, rec);
  }

  // Join formats: the separator before every item but the first, then the item as G0.d
  // writes it; the operations are not walked.
  bool join = false;
  void join_next() {
    if (nitem > 0) {
      const std::string_view sep = f().join_sep;
      if (sep.size() == 1)
        *out.field(1) = sep[0];
      else
        out.put(sep.data(), sep.size());
    }
    walk.consumed = true;
    ++nitem;
  }

  void put_int(long long v) {
    if (join) {
      join_next();
      return put_i(out, v, 0, false, 0);
    }
    {
      // At an Iw (w > 0, no minimum digits), inside its repeats or at their start: the digits
      // formed in place at the field's end when they fit, as put_i lays them out.
      const Op& o = f().ops[static_cast<std::size_t>(walk.ip)];
      if (walk.left == 0 && is_data(o.k)) walk.left = o.rep;  // as the walk enters a data operation
      if (walk.left > 0 && o.k == K::I && !o.has_d && o.w > 0) {
        const bool neg = v < 0;
        const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        const int room = o.w - (neg ? 1 : 0);
        if (room >= 19 || mag < kPow10Big[room]) {
          char* const fld = out.field(static_cast<std::size_t>(o.w));
          char* q = digits_before(mag, fld + o.w);
          if (neg) *--q = '-';
          blanks_before(fld, q);
          done();
          return;
        }
      }
    }
    const Op& o = data_op(Item::Int);
    const int w = o.w;
    put_i(out, v, w, o.k == K::I && o.has_d, o.d);
    done();
  }
  void put_real(double v, bool single) {
    if (join) {
      join_next();
      return put_g0(out, v, f().join_digits);
    }
    const Op& o = data_op(Item::Real);
    switch (o.k) {
      case K::F: put_f(out, v, o.w, o.d, walk.scale); break;
      case K::E: put_e(out, K::E, v, o.w, o.d, o.e, walk.scale, 'E'); break;
      case K::D: put_e(out, K::E, v, o.w, o.d, 0, walk.scale, 'D'); break;
      case K::ES:
      case K::EN: put_e(out, o.k, v, o.w, o.d, o.e, 0, 'E'); break;
      default: put_g(out, v, o.w, o.has_d ? o.d : (single ? 9 : 17), o.e, walk.scale); break;
    }
    done();
  }
  // Single-precision items, n of them: a run that one Fw.d, Ew.d or Dw.d descriptor writes
  // (its repeats, or every item when it is alone in a group repeated without limit) is written
  // at once; the walk ends where writing the items one by one leaves it.
  void put_reals(const float* v, int n) {
    int i = 0;
    while (i < n) {
      if (join) {
        put_real(static_cast<double>(v[i++]), true);
        continue;
      }
      const Op& o = data_op(Item::Real);
      const bool fixed = o.k == K::F && walk.scale == 0 && o.w > 0 && o.d <= 9;
      const bool expo = (o.k == K::E || o.k == K::D) && walk.scale == 0 && o.e == 0 && o.w > 0 && o.d >= 1 && o.d <= 9;
      if (!fixed && !expo) {
        put_real(static_cast<double>(v[i++]), true);
        continue;
      }
      // The descriptor alone in a group repeated without limit takes every item left.
      const auto ip = static_cast<std::size_t>(walk.ip);
      const auto& ops = f().ops;
      const bool endless = ip > 0 && ops[ip - 1].k == K::Begin && ops[ip + 1].k == K::End &&
                           ops[ip + 1].jump == walk.ip - 1 && walk.depth > 0 &&
                           walk.stack[walk.depth - 1].begin == walk.ip - 1 && walk.stack[walk.depth - 1].count < 0;
      const int m = endless ? n - i : std::min(n - i, walk.left);
      if (fixed)
        fixed_run(out, v + i, m, o.w, o.d);
      else
        exponent_run(out, v + i, m, o.w, o.d, o.k == K::D ? 'D' : 'E');
      i += m;
      nitem += m;
      walk.consumed = true;
      if (m < walk.left) {
        walk.left -= m;
      } else if (m == walk.left) {
        walk.left = 0;
        ++walk.ip;
      } else {
        // Past the first pass through the group: whole passes of o.rep items, then the rest.
        const int rest = (m - walk.left) % o.rep;
        if (rest == 0) {
          walk.left = 0;
          ++walk.ip;
        } else {
          walk.left = o.rep - rest;
        }
      }
    }
  }
  void put_bool(bool v) {
    if (join) {
      join_next();
      return put_l(out, v, 0);
    }
    const Op& o = data_op(Item::Logical);
    put_l(out, v, o.w);
    done();
  }
  void put_text(std::string_view v) {
    if (join) {
      join_next();
      return put_a(out, v, false, 0);
    }
    const Op& o = data_op(Item::Text);
    put_a(out, v, o.k == K::A ? o.has_w : o.w > 0, o.w);
    done();
  }
};

FmtWriter::FmtWriter(int unit, const Format& f) {
  static_assert(sizeof(State) <= sizeof storage_ && alignof(State) <= 16, "writer state must fit");
  // The unit's buffer first: a unit with no file open stops here, before the state takes a
  // scratch area that no destructor would give back.
  std::string& buffer = record_buffer(unit);
  s_ = new (storage_) State();
  s_->walk.f = &f;
  s_->join = f.join_digits > 0;
  s_->unit = unit;
  s_->uncaught = std::uncaught_exceptions();
  s_->out.open(&buffer);
}

FmtWriter::FmtWriter(std::string& out, const Format& f) {
  s_ = new (storage_) State();
  s_->walk.f = &f;
  s_->join = f.join_digits > 0;
  s_->internal = true;
  s_->uncaught = std::uncaught_exceptions();
  out.clear();
  s_->out.open(&out);
}

FmtWriter::~FmtWriter() noexcept(false) {
  State* s = s_;
  // Finish the statement unless an exception (a stop) is already unwinding through it.
  if (!s->ended) {
    if (std::uncaught_exceptions() != s->uncaught) {
      s->out.close();  // unwinding: keep what was written, end nothing
    } else {
      try {
        s->finish();
      } catch (...) {
        s->~State();
        throw;
      }
    }
  }
  s->~State();
}

FmtWriter& FmtWriter::operator<<(int v) {
  s_->put_int(v);
  return *this;
}
FmtWriter& FmtWriter::operator<<(long long v) {
  s_->put_int(v);
  return *this;
}
FmtWriter& FmtWriter::operator<<(float v) {
  s_->put_real(static_cast<double>(v), true);
  return *this;
}
FmtWriter& FmtWriter::operator<<(double v) {
  s_->put_real(v, false);
  return *this;
}
FmtWriter& FmtWriter::items(const float* p, int n) {
  s_->put_reals(p, n);
  return *this;
}
FmtWriter& FmtWriter::operator<<(bool v) {
  s_->put_bool(v);
  return *this;
}
FmtWriter& FmtWriter::operator<<(std::string_view v) {
  s_->put_text(v);
  return *this;
}
void FmtWriter::end() { s_->finish(); }

}  // namespace plat
