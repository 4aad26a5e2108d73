// Values compared as the tests of the fast forms compare them with their plain forms: bit for
// bit (zeros of both signs, subnormals, infinities apart), except that every NaN counts as the
// same as every other. Where two NaNs meet in one operation (a NaN of the inputs and the NaN of
// 0 x inf, say), which of them comes out, with its sign, depends on the order in which the
// compiler puts the operands, in the plain form as much as in the fast one, and it differs
// between builds; every writer prints each NaN as "NaN".
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ios>

namespace test_support {

// The bits of x, every NaN as the one quiet NaN of its type.
inline std::uint32_t value_bits(float x) { return std::isnan(x) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(x); }
inline std::uint64_t value_bits(double x) {
  return std::isnan(x) ? 0x7ff8000000000000u : std::bit_cast<std::uint64_t>(x);
}

// got and want the same value_bits, with both values and their bits in the message otherwise.
template <class T>
::testing::AssertionResult same_bits(T got, T want) {
  if (value_bits(got) == value_bits(want)) return ::testing::AssertionSuccess();
  using Bits = decltype(value_bits(got));
  return ::testing::AssertionFailure() << "got " << got << " (bits " << std::hex << std::bit_cast<Bits>(got) << "), want "
                                       << want << " (bits " << std::bit_cast<Bits>(want) << ")";
}

}  // namespace test_support
