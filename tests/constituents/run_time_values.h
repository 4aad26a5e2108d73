// Values a test hands the code under test as the program would: unknown to the compiler, so that
// no arithmetic on them is folded when the test is built (by the compiler's rules, in the default
// floating-point mode) but runs when the test runs, in the mode the test sets.
#pragma once

#include <cstddef>

namespace test_runtime {

// x, as a value the compiler knows nothing of.
template <class T>
inline T value(T x) {
  asm volatile("" : "+m"(x));
  return x;
}

// The n values at p, as values the compiler knows nothing of.
template <class T>
inline void values(T* p, std::size_t n) {
  asm volatile("" : : "r"(p), "r"(n) : "memory");
}

}  // namespace test_runtime
