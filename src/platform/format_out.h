// The record being written and the number-to-text pieces that the general formatted writer
// (format.cpp) and its runs of single-precision arrays (format_runs.cpp) share. Only the
// formatter's own files include it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format_internal.h"

namespace plat::format_detail {

// ---------------------------------------------------------------------------------------------
// Number to text

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v so that they end just before `end`; returns their start.
inline char* digits_before(unsigned long long v, char* end) {
  while (v >= 100) {
    const unsigned long long q = v / 100;
    const unsigned r = static_cast<unsigned>(v - q * 100);
    end -= 2;
    std::memcpy(end, kPairs + 2 * r, 2);
    v = q;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

constexpr unsigned long long kPow10[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL,
                                         1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL};
// 1e18 / 10**d: the magnitudes whose scaled value fits the fast paths.
constexpr double kFastLimit[] = {1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9};

// m * 2**e rounded to an integer, ties to even (the caller keeps m * 2**e below 2**64).
[[gnu::always_inline]] inline std::uint64_t shifted_to_even(std::uint64_t m, int e) {
  if (e >= 0) return m << e;
  if (e <= -63) return 0;  // below one half of the last decimal
  const int sh = -e;
  std::uint64_t q = m >> sh;
  const std::uint64_t rem = m - (q << sh);
  const std::uint64_t half = 1ULL << (sh - 1);
  if (rem > half || (rem == half && (q & 1))) ++q;
  return q;
}

// |x| (ax >= 0) times 10**d rounded to an integer q from its exact binary value, ties to even.
// False when d > 9 or the result would reach 1e18.
[[gnu::always_inline]] inline bool scaled_round(double ax, int d, std::uint64_t& q) {
  if (d > 9 || !(ax < kFastLimit[d])) return false;
  // ax = mant * 2**e exactly
  const auto bits = std::bit_cast<std::uint64_t>(ax);
  const int ef = static_cast<int>(bits >> 52);
  std::uint64_t mant = bits & ((1ULL << 52) - 1);
  int e = -1074;
  if (ef != 0) {
    mant |= 1ULL << 52;
    e = ef - 1075;
  }
  // A single-precision value has 29 low zero bits: without them the product fits 64 bits.
  if ((mant & ((1ULL << 29) - 1)) == 0) {
    const std::uint64_t m = (mant >> 29) * kPow10[d];  // below 2**54
    q = shifted_to_even(m, e + 29);
    return true;
  }
  const unsigned __int128 n = static_cast<unsigned __int128>(mant) * kPow10[d];
  if (e >= 0) {
    q = static_cast<std::uint64_t>(n << e);
  } else if (e < -100) {
    q = 0;  // n < 2**83: below one half of the last decimal
  } else {
    const int sh = -e;
    q = static_cast<std::uint64_t>(n >> sh);
    const unsigned __int128 rem = n - (static_cast<unsigned __int128>(q) << sh);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (sh - 1);
    if (rem > half || (rem == half && (q & 1))) ++q;
  }
  return true;
}

constexpr std::uint64_t kPow10Big[19] = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
    1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
    100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
    1000000000000000000ULL};

// The significant digits of |x| rounded to p digits (p >= 1): the value is
// digits[0].digits[1..p-1] x 10**e10 (e10 is 0 for zero). The digits live in buf or in the
// big scratch until the next conversion.
struct SciDigits {
  std::string_view digits;
  int e10 = 0;
};

// ---------------------------------------------------------------------------------------------
// Record output shared by the writer

// Scratch areas in which the writers build their records, reused from statement to statement so
// that a record costs neither an allocation nor the clearing of its room. A statement takes one
// for its lifetime; a statement written while another is open (an internal write inside a
// unit's statement) takes another.
struct RecordPad {
  char* p = nullptr;
  std::size_t cap = 0;
};
// Kept for the program's life and never destroyed, so that a record written during the exit still
// finds it, and the pads stay reachable to the leak checks of sanitizer builds.
inline std::vector<RecordPad>& free_pads() {
  static auto* pads = new std::vector<RecordPad>;
  return *pads;
}

struct Out {
  std::string* buf = nullptr;  // the record is appended to it when closed
  char* rec = nullptr;         // the record being built
  std::size_t pos = 0;         // current column - 1
  std::size_t len = 0;         // characters of the record written so far
  std::size_t room = 0;        // characters rec can hold

  // Takes a scratch area for the statement; give() hands it back.
  void take() {
    auto& pads = free_pads();
    if (pads.empty()) {
      room = 512;
      rec = new char[room];
    } else {
      rec = pads.back().p;
      room = pads.back().cap;
      pads.pop_back();
    }
  }
  void give() {
    free_pads().push_back(RecordPad{rec, room});
    rec = nullptr;
    room = 0;
  }
  // Starts a record, to be appended to b.
  void open(std::string* b) {
    buf = b;
    pos = len = 0;
  }
  // Appends the characters written to the buffer; the record is then complete there. A second
  // close appends nothing.
  void close() {
    buf->append(rec, len);
    pos = len = 0;
  }
  [[gnu::noinline]] void grow(std::size_t need) {
    const std::size_t n = std::max(need, 2 * room);
    char* r = new char[n];
    std::memcpy(r, rec, len);
    delete[] rec;
    rec = r;
    room = n;
  }
  // n characters at the current position, which the caller fills; the position moves past them.
  [[gnu::always_inline]] char* field(std::size_t n) {
    if (pos + n > room) grow(pos + n);
    settle();
    char* p = rec + pos;
    pos += n;
    if (pos > len) len = pos;
    return p;
  }
  void put(const char* s, std::size_t n) {
    if (n) std::memcpy(field(n), s, n);
  }
  // Text right-justified in w columns; w == 0 writes it at its length.
  void put_right(std::size_t w, const char* s, std::size_t n) {
    if (w == 0) return put(s, n);
    char* p = field(w);
    std::memset(p, ' ', w - n);
    std::memcpy(p + (w - n), s, n);
  }
  void stars(std::size_t w) {
    if (w) std::memset(field(w), '*', w);
  }
  void blanks(std::size_t w) {
    if (w) std::memset(field(w), ' ', w);
  }
  // Moves to column c+1. Columns passed over beyond the record's end become blanks once
  // something is written after them or the record is ended by a slash or the format's end;
  // a record cut short because no items remain does not keep trailing positioning blanks.
  void move_to(std::size_t c) {
    if (c > room) grow(c);
    pos = c;
  }
  void settle() {
    if (pos > len) {
      std::memset(rec + len, ' ', pos - len);
      len = pos;
    }
  }
};

// Blanks from f up to p, in stores of eight, four, two or one; the last store of a run longer
// than its piece ends at p and may cover blanks already stored.
inline void blanks_before(char* f, char* p) {
  static constexpr char eight[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::size_t n = static_cast<std::size_t>(p - f);
  if (n >= 8) {
    for (; n > 8; n -= 8, f += 8) std::memcpy(f, eight, 8);
    std::memcpy(p - 8, eight, 8);
  } else if (n >= 4) {
    std::memcpy(f, eight, 4);
    std::memcpy(p - 4, eight, 4);
  } else if (n >= 2) {
    std::memcpy(f, eight, 2);
    std::memcpy(p - 2, eight, 2);
  } else if (n == 1) {
    *f = ' ';
  }
}

// q / 10**D laid out in the w columns at f as put_fixed lays out the text fixed_text writes:
// [-]I.F right-justified, the zero before the point dropped when only it does not fit,
// asterisks when nothing fits. Formed in place, right to left.
template <int D>
void fixed_in_field(char* f, std::size_t w, bool neg, std::uint64_t q) {
  std::uint64_t iq = q;
  std::uint64_t frac = 0;
  if constexpr (D > 0) {
    iq = q / kPow10[D];
    frac = q % kPow10[D];
  }
  std::size_t ni = 1;  // integer digits
  while (ni < 19 && iq >= kPow10Big[ni]) ++ni;
  std::size_t len = (neg ? 1 : 0) + ni + 1 + D;
  bool int_digits = true;
  if (len > w) {
    if (D > 0 && iq == 0 && len - 1 <= w) {
      int_digits = false;
      --len;
    } else {
      std::memset(f, '*', w);
      return;
    }
  }
  char* p = f + w;
  for (int i = 0; i < D / 2; ++i) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (frac % 100), 2);
    frac /= 100;
  }
  if constexpr (D % 2 == 1) *--p = static_cast<char>('0' + frac);
  *--p = '.';
  if (int_digits) p = digits_before(iq, p);
  if (neg) *--p = '-';
  blanks_before(f, p);
}

// |ax| (finite, > 0) to p (1 to 9) significant digits as an integer q and its exponent e10;
// false when the integer paths cannot tell.
bool sci_q(double ax, int p, std::uint64_t& q, int& e10);

// The d (1 to 9) significant digits q and the exponent ex of x (finite) in the form 0.DDDD x
// 10**ex, for the two-digit exponent fields; false when the integer paths cannot tell or the
// exponent needs three digits.
[[gnu::always_inline]] inline bool e_digits(double x, int d, std::uint64_t& q, int& ex) {
  const double ax = std::fabs(x);
  q = 0;
  ex = 0;
  if (ax != 0.0) {
    int e10 = 0;
    if (!sci_q(ax, d, q, e10)) return false;
    ex = e10 + 1;
  }
  return ex <= 99 && ex >= -99;
}

// [-][0].DDDDE+xx in the fw columns at f, right-justified, the zero before the point dropped
// when only it does not fit, asterisks when nothing fits. `blanked`: the columns hold blanks
// already.
[[gnu::always_inline]] inline void e_in_field(char* f, std::size_t fw, bool neg, std::uint64_t q, int ex, int d,
                                              char letter, bool blanked) {
  std::size_t len = (neg ? 1 : 0) + 1 + 1 + static_cast<std::size_t>(d) + 4;
  bool zero_before = true;
  if (len > fw) {
    if (len - 1 <= fw) {
      zero_before = false;
      --len;
    } else {
      std::memset(f, '*', fw);
      return;
    }
  }
  char* p = f + fw;
  p -= 2;
  std::memcpy(p, kPairs + 2 * (ex < 0 ? -ex : ex), 2);
  *--p = ex < 0 ? '-' : '+';
  *--p = letter;
  // The d digits, two at a time from the last.
  int i = 0;
  for (; i + 2 <= d; i += 2) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (q % 100), 2);
    q /= 100;
  }
  if (i < d) *--p = static_cast<char>('0' + q % 10);
  *--p = '.';
  if (zero_before) *--p = '0';
  if (neg) *--p = '-';
  if (!blanked) blanks_before(f, p);
}

// Fw.d with scale factor k.
void put_f(Out& out, double x, int w, int d, int k);
// E, ES, EN and D forms (and the E form of G); letter 'E' or 'D', k the scale factor (E, D);
// `digits`, when given, the value's d significant digits already formed.
void put_e(Out& out, K kind, double x, int w, int d, int e, int k, char letter, const SciDigits* digits = nullptr);
// m single-precision values through one Fw.d descriptor without scale factor (w > 0).
void fixed_run(Out& out, const float* v, int m, int w, int d);
// m single-precision values through one Ew.d or Dw.d descriptor without scale factor or exponent
// width (w > 0, 1 <= d <= 9).
void exponent_run(Out& out, const float* v, int m, int w, int d, char letter);

}  // namespace plat::format_detail
