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

}  // namespace plat
