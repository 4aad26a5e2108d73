// Recent values of a pure function of one single-precision argument, kept by the argument's bits.
// Many HRUs of a watershed share a soil, a plant and a weather station, so the daily steps meet
// the same argument of an exponential or a rate factor again and again, layer after layer and
// HRU after HRU. A memo gives back the value the same call gave for the same bits, which are the
// bits the call gives again: the day's results do not depend on what the memo holds.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace plat {

// A direct-mapped table of 2^SlotBits arguments and their values. A slot holds an argument only
// with the value of the function at it. The slots start with keys no look-up reaches: slot 0
// holds the bits 1, which belong to another slot, and every other slot the bits 0, which belong
// to slot 0.
template <int SlotBits>
struct ValueMemoOf {
  static constexpr int kSlots = 1 << SlotBits;
  // The slot of argument bits b.
  static constexpr unsigned slot(std::uint32_t b) { return (b * 0x9E3779B1u) >> (32 - SlotBits); }
  static_assert(slot(0u) == 0u && slot(1u) != 0u, "the starting keys of a memo are reached by no look-up");
  std::uint32_t key[kSlots] = {};
  float value[kSlots] = {};
  constexpr ValueMemoOf() { key[0] = 1u; }
};
// 64 slots, for most steps; 256 for arguments that differ layer by layer and HRU by HRU.
using ValueMemo = ValueMemoOf<6>;
using LargeValueMemo = ValueMemoOf<8>;

// Whether a value formed from argument bits b is the same in every floating-point mode the
// program or its tests run in, and may be kept: the argument is neither subnormal (a subnormal
// reads as zero where subnormals are flushed) nor a NaN, and the value is a normal number or an
// infinity. A zero is not kept, as it may be a subnormal value flushed; nor a NaN, whose sign and
// payload need not repeat through every path of a function.
constexpr bool memo_keeps(std::uint32_t b, float v) {
  const std::uint32_t ab = b & 0x7FFFFFFFu;
  if ((ab != 0 && ab < 0x00800000u) || ab > 0x7F800000u) return false;
  const std::uint32_t vb = std::bit_cast<std::uint32_t>(v) & 0x7FFFFFFFu;
  return vb >= 0x00800000u && vb <= 0x7F800000u;
}

// f(x), from the memo when it holds x's bits. f must be a pure function of x alone (no state, no
// other argument), so that the same bits give the same value, and a normal or infinite value of f
// must be the same in both modes (a subnormal step inside it only ever meets a normal term that
// absorbs it), so that a value kept in one mode serves the other. The exponential is such a
// function: a value is subnormal only at its lower end, where none is kept.
// keeps(b, v) says which values may be kept (memo_keeps, or a rule of f's own that keeps fewer
// or more, each the same in every mode).
template <class Memo, class F, class Keeps = decltype(&memo_keeps)>
inline float memo_value(Memo& m, float x, F f, Keeps keeps = &memo_keeps) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(x);
  const unsigned slot = Memo::slot(b);
  if (m.key[slot] == b) return m.value[slot];
  const float v = f(x);
  if (keeps(b, v)) {
    m.key[slot] = b;
    m.value[slot] = v;
  }
  return v;
}

// The exponential's values that may be kept: those of memo_keeps, and +0 below an argument of
// -104, where e^x lies below half the least subnormal and rounds to +0 in every mode.
constexpr bool memo_keeps_exp(std::uint32_t b, float v) {
  return memo_keeps(b, v) || (std::bit_cast<float>(b) < -104.0f && std::bit_cast<std::uint32_t>(v) == 0u);
}

// std::exp(x) through memo m.
template <class Memo>
inline float memo_exp(Memo& m, float x) {
  return memo_value(
      m, x, [](float a) { return std::exp(a); }, [](std::uint32_t b, float v) { return memo_keeps_exp(b, v); });
}

}  // namespace plat
