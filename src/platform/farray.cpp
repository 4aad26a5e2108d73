#include "platform/farray.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plat {

void bounds_fail(const char* what, long index, long lb, long ub) {
  std::fprintf(stderr, "%s: index %ld outside bounds %ld:%ld\n", what, index, lb, ub);
  std::abort();
}

void lbound_fail(const char* what, long lb, long fixed) {
  std::fprintf(stderr, "%s: lower bound %ld given to an array whose lower bound is %ld\n", what, lb, fixed);
  std::abort();
}

namespace array_detail {

void place_fail(const char* what, std::ptrdiff_t place, std::size_t count) {
  std::fprintf(stderr, "%s: place %td outside its block of %zu elements\n", what, place, count);
  std::abort();
}

namespace {

constexpr std::size_t CLASS_STEP = 8;
constexpr std::size_t CHUNK_BYTES = std::size_t{1} << 16;

struct FreeBlock {
  FreeBlock* next;
};

// Free lists per size class and the unused rest of the current chunk. Plain pointers only, so
// the pool outlives every array that is destroyed at exit; its chunks are never returned.
struct SmallPool {
  FreeBlock* free[SMALL_BLOCK_MAX / CLASS_STEP + 1];
  unsigned char* rest;
  std::size_t rest_bytes;
  void* chunks;  // the last chunk taken; each chunk begins with the address of the one before
};
constinit SmallPool small_pool{};

}  // namespace

void* small_block_take(std::size_t bytes) {
  const std::size_t c = (bytes + CLASS_STEP - 1) / CLASS_STEP;
  if (FreeBlock* f = small_pool.free[c]) {
    small_pool.free[c] = f->next;
    return f;
  }
  const std::size_t size = c * CLASS_STEP;
  if (small_pool.rest_bytes < size) {
    // The rest of the chunk (a multiple of the class step) serves its own class.
    if (small_pool.rest_bytes >= CLASS_STEP) {
      auto* f = reinterpret_cast<FreeBlock*>(small_pool.rest);
      const std::size_t rc = small_pool.rest_bytes / CLASS_STEP;
      f->next = small_pool.free[rc];
      small_pool.free[rc] = f;
    }
    auto* chunk = static_cast<unsigned char*>(::operator new(CHUNK_BYTES));
    *reinterpret_cast<void**>(chunk) = small_pool.chunks;
    small_pool.chunks = chunk;
    small_pool.rest = chunk + CLASS_STEP;
    small_pool.rest_bytes = CHUNK_BYTES - CLASS_STEP;
  }
  void* p = small_pool.rest;
  small_pool.rest += size;
  small_pool.rest_bytes -= size;
  return p;
}

void small_block_give(void* p, std::size_t bytes) {
  const std::size_t c = (bytes + CLASS_STEP - 1) / CLASS_STEP;
  auto* f = static_cast<FreeBlock*>(p);
  f->next = small_pool.free[c];
  small_pool.free[c] = f;
}

void* large_block_take(std::size_t bytes) {
  // bytes is below PTRDIFF_MAX, so rounding up to whole large pages cannot wrap.
  const std::size_t size = (bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
  void* p = std::aligned_alloc(LARGE_PAGE, size);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // A request only: where the system declines, the block keeps ordinary pages. A last large page
  // the array fills in part would be resident whole, up to 2 MiB that no element uses: only
  // those it fills are asked for, and the rest is kept to small pages where the system gives
  // large ones unasked.
  const std::size_t whole = bytes / LARGE_PAGE * LARGE_PAGE;
  (void)::madvise(p, whole, MADV_HUGEPAGE);
  if (size > whole) (void)::madvise(static_cast<unsigned char*>(p) + whole, size - whole, MADV_NOHUGEPAGE);
#endif
  return p;
}

void large_block_give(void* p, std::size_t) { std::free(p); }

}  // namespace array_detail

}  // namespace plat
