// The processor's floating-point mode as a value: read, set and restored, so that work which
// changes it (a run sets the program's mode, set_fp_mode in platform/sysutil.h) can hand the
// caller's mode back. The program runs with subnormals flushed to zero: a subnormal result is
// stored as a zero of its sign, and a subnormal operand of an arithmetic operation or a
// comparison reads as one. Moves of bits (loads, stores, the selections of four-lane kernels)
// keep a subnormal as it is.
#pragma once

#if defined(__x86_64__) || defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace plat {

struct FpMode {
  unsigned word = 0;  // the vector unit's control and status word (0 where there is none)
  bool operator==(const FpMode&) const = default;
};

// The control word's bits of the program's mode: subnormal results flushed to zero (bit 15) and
// subnormal operands read as zero (bit 6).
constexpr unsigned kFlushToZeroBit = 0x8000u;
constexpr unsigned kSubnormalsAreZeroBit = 0x0040u;
constexpr unsigned kProgramFpBits = kFlushToZeroBit | kSubnormalsAreZeroBit;
// The control word's exception flags (bits 0 to 5), which the arithmetic raises and leaves set:
// they are part of the status, not of the mode.
constexpr unsigned kFpFlagBits = 0x003Fu;

inline FpMode current_fp_mode() {
#if defined(__x86_64__) || defined(__SSE__)
  return FpMode{_mm_getcsr()};
#else
  return FpMode{};
#endif
}

// Sets the mode m, the exception flags raised so far kept.
inline void restore_fp_mode(FpMode m) {
#if defined(__x86_64__) || defined(__SSE__)
  _mm_setcsr((m.word & ~kFpFlagBits) | (_mm_getcsr() & kFpFlagBits));
#else
  (void)m;
#endif
}

// Whether two modes are the same, the exception flags aside.
inline bool same_fp_mode(FpMode a, FpMode b) { return (a.word & ~kFpFlagBits) == (b.word & ~kFpFlagBits); }

// Whether the current mode flushes subnormals (the program's mode).
inline bool fp_flushes_subnormals() {
  return (current_fp_mode().word & kProgramFpBits) == kProgramFpBits;
}

}  // namespace plat
