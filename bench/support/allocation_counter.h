// Counts the heap allocations of a benchmark program: the global allocation functions are
// replaced by a counting pair over malloc and free. Include it in exactly one source file of a
// benchmark program; read the count around the code that must not allocate.
//
// The compiler checks new against delete by their default pairing and cannot see that these two
// match.
#pragma once
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> allocations{0};
// Allocations made so far by the whole process.
inline long allocation_count() { return allocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

void* operator new(std::size_t n) {
  bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n > 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
