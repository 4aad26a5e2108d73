// Four values side by side, the one lane type of the program's four-at-a-time kernels. Each
// operation works lane by lane with the IEEE operation of one value (no contraction: products and
// sums are rounded one at a time), so a lane holds the bits its value alone would get, in either
// floating-point mode (platform/fp_mode.h). A selection (c ? a : b) moves bits: in the program's
// mode, where a subnormal reads as a zero of its sign, it keeps a subnormal's bits where a
// scalar minimum or maximum instruction gives that zero; both read the same.
#pragma once

#include <cstdint>
#include <cstring>

namespace plat {

typedef float Float4 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));   // comparisons of Float4: -1 or 0
typedef std::uint32_t Bits4 __attribute__((vector_size(16)));  // the bits of four floats

// Four values from and to memory, which need not be aligned.
inline Float4 load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }
// Double4 goes by reference: as a value of 32 bytes it would change the calling convention with
// the instruction set.
inline void load4(Double4& v, const double* p) { std::memcpy(&v, p, sizeof v); }
inline void store4(double* p, const Double4& v) { std::memcpy(p, &v, sizeof v); }
// Three values in the first three lanes (+0 in the fourth) and back: the fourth lane is never
// stored.
inline Float4 load3(const float* p) { return Float4{p[0], p[1], p[2], 0.0f}; }
inline void store3(float* p, Float4 v) {
  p[0] = v[0];
  p[1] = v[1];
  p[2] = v[2];
}

// The first k lanes (0 to 4) of v to memory, the places beyond them untouched: the rest of a
// list that runs four at a time, without a call of the library's block fill.
inline void store_first(float* p, Float4 v, int k) {
  if (k >= 4) {
    store4(p, v);
    return;
  }
  if (k > 0) p[0] = v[0];
  if (k > 1) p[1] = v[1];
  if (k > 2) p[2] = v[2];
}

// std::min(a, b) and std::max(a, b) lane by lane, signed zeros and NaNs alike: (b < a) ? b : a
// and (a < b) ? b : a.
inline Float4 min4(Float4 a, Float4 b) { return b < a ? b : a; }
inline Float4 max4(Float4 a, Float4 b) { return a < b ? b : a; }
// std::max(v, +0) lane by lane: (v < 0) ? +0 : v, so -0 and NaN stay (max4(v, +0)). In the
// program's mode a subnormal v reads as a zero of its sign, is not below zero and keeps its bits,
// where a scalar maximum instruction gives that zero: every later operation and writer reads both
// as the zero.
inline Float4 max_zero(Float4 v) { return max4(v, Float4{0.0f, 0.0f, 0.0f, 0.0f}); }

// The lanes of a comparison (each -1 or 0) as two 64-bit halves: lanes 0 and 1 in the first,
// 2 and 3 in the second.
inline void lane_halves(Int4 x, std::uint64_t h[2]) { std::memcpy(h, &x, sizeof x); }
// Whether every lane of a comparison is true.
inline bool all_lanes(Int4 x) {
  std::uint64_t h[2];
  lane_halves(x, h);
  return (h[0] & h[1]) == ~std::uint64_t{0};
}
// Whether some lane of a comparison is true.
inline bool any_lane(Int4 x) {
  std::uint64_t h[2];
  lane_halves(x, h);
  return (h[0] | h[1]) != 0;
}

// Two doubles side by side, and lanes 0 and 1 of a Float4 as two doubles (exact): running sums of
// three lanes in double precision keep lanes 0 and 1 in one Double2 and lane 2 in a double, in
// registers where a Double4 of 32 bytes goes through memory without 32-byte registers.
typedef double Double2 __attribute__((vector_size(16)));
typedef std::int64_t Long2 __attribute__((vector_size(16)));  // comparisons of Double2: -1 or 0
inline Double2 low2_to_double(Float4 v) {
  return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), Double2);
}

// Whether some value of p[0 .. n) is not at most t (above it, or NaN), four at a time: what a walk
// that stops at the first such value finds. Every lane's comparison is the scalar one.
inline bool some_not_at_most(const float* p, int n, float t) {
  const Float4 t4 = {t, t, t, t};
  int i = 0;
  for (; i + 4 <= n; i += 4)
    if (!all_lanes(load4(p + i) <= t4)) return true;
  for (; i < n; ++i)
    if (!(p[i] <= t)) return true;
  return false;
}

// +0 into the first k floats of p (k >= 0): a short list (up to eight, an HRU's row of ions)
// by lane stores in line, without a call of the library's block fill; a longer one by that fill.
inline __attribute__((always_inline)) void store_zeros(float* p, int k) {
  if (k > 8) {
    std::memset(p, 0, sizeof(float) * static_cast<std::size_t>(k));
    return;
  }
  const Float4 zero = {};
  if (k >= 4) {
    store4(p, zero);
    p += 4;
    k -= 4;
    if (k == 4) {
      store4(p, zero);
      return;
    }
  }
  if (k > 0) p[0] = 0.0f;
  if (k > 1) p[1] = 0.0f;
  if (k > 2) p[2] = 0.0f;
}

// The 4 x 4 block of the rows a, b, c, d turned about its diagonal: afterwards lane i of the k-th
// vector holds what lane k of the i-th row held. Moves of bits only, so each value keeps its bits.
inline void transpose4(Float4& a, Float4& b, Float4& c, Float4& d) {
  const Float4 t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
  const Float4 t1 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  const Float4 t2 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const Float4 t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  a = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
  b = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
  c = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
  d = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
}

// Whether four floats at a and four at b hold the same bits (so a -0 is not a +0, and a NaN
// matches only the same NaN).
inline bool same_bits4(const float* a, const float* b) {
  Bits4 x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return all_lanes(x == y);
}
// The bits of four floats from memory, which need not be aligned.
inline Bits4 load_bits4(const float* p) {
  Bits4 x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

}  // namespace plat
