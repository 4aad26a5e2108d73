// Arrays with explicit lower bounds, stored in column-major (first index fastest) order,
// so that index arithmetic written for 1..n or 0..n tables is used literally.
// Bounds are checked when PLOV_BOUNDS_CHECK is defined (test and sanitizer builds).
// An array is a pointer and its bounds, nothing more: records hold many small arrays (per soil
// layer, per constituent), so the array's own size counts per object.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace plat {

[[noreturn]] void bounds_fail(const char* what, long index, long lb, long ub);

// Upper bound kept for the bounds lb..ub: ub, or lb - 1 for an empty range. Extents are
// computed in 64 bits; a range that an int index cannot address, or whose element count
// overflows, is too large to hold (std::bad_alloc, which the readers report with their file).
inline int kept_ubound(int lb, int ub) {
  if (ub >= lb) {
    if (static_cast<long long>(ub) - lb + 1 > INT_MAX) throw std::bad_alloc();
    return ub;
  }
  return lb - 1;  // ub < lb, so lb is above INT_MIN
}
// n1 x n2 elements, or std::bad_alloc when the product overflows.
inline std::size_t checked_product(std::size_t n1, std::size_t n2) {
  std::size_t n = 0;
  if (__builtin_mul_overflow(n1, n2, &n)) throw std::bad_alloc();
  return n;
}

#ifdef PLOV_BOUNDS_CHECK
#define PLAT_CHECK_BOUND(what, i, lb, ub) \
  do {                                     \
    if ((i) < (lb) || (i) > (ub)) ::plat::bounds_fail(what, (i), (lb), (ub)); \
  } while (0)
#else
#define PLAT_CHECK_BOUND(what, i, lb, ub) ((void)0)
#endif

namespace array_detail {

// The place of the elements of an allocated array that holds none: never read, never freed.
template <class T>
alignas(T) inline unsigned char empty_place[1] = {};

template <class T>
T* empty_block() {
  return reinterpret_cast<T*>(empty_place<T>);
}

// Small blocks (up to 1 KiB) come from a pool of size classes of 8 bytes, carved from large
// chunks: records hold many arrays of a few reals each (per constituent, per soil layer, per
// pool), and the general allocator would add a header and round every one of them up (at 10,000
// HRUs some 300,000 such blocks, about 0.45 KiB an HRU). Freed blocks are kept for their class.
// Address-sanitizer builds take every block from the general allocator, so that it sees each
// one. The program runs one thread.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t SMALL_BLOCK_MAX = 0;
#else
inline constexpr std::size_t SMALL_BLOCK_MAX = 1024;
#endif
void* small_block_take(std::size_t bytes);
void small_block_give(void* p, std::size_t bytes);


// Blocks of LARGE_BLOCK_MIN bytes or more (the wave lists, grids and tables of a big model) start
// on a boundary of LARGE_PAGE bytes and are offered to the system for pages of that size where it
// has them: such arrays are read piece by piece across tens of megabytes, and with the small pages
// nearly every piece costs an address translation that misses its cache. The large pages are
// asked for the part of the block the array fills whole; its last, part-filled stretch keeps
// small pages, so that no more of it becomes resident than the array touches. Only the address
// space differs; the contents are the same.
inline constexpr std::size_t LARGE_PAGE = std::size_t{2} << 20;
inline constexpr std::size_t LARGE_BLOCK_MIN = 2 * LARGE_PAGE;
void* large_block_take(std::size_t bytes);
void large_block_give(void* p, std::size_t bytes);

// n, or std::bad_alloc when n elements of T take more bytes than an object may.
template <class T>
std::size_t storable_count(std::size_t n) {
  if (n > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T)) throw std::bad_alloc();
  return n;
}

template <class T>
T* take_storage(std::size_t n) {
  storable_count<T>(n);
  if (alignof(T) <= 8 && n * sizeof(T) <= SMALL_BLOCK_MAX) return static_cast<T*>(small_block_take(n * sizeof(T)));
  if (alignof(T) <= LARGE_PAGE && n * sizeof(T) >= LARGE_BLOCK_MIN) return static_cast<T*>(large_block_take(n * sizeof(T)));
  return std::allocator<T>().allocate(n);
}
template <class T>
void give_storage(T* p, std::size_t n) {
  if (alignof(T) <= 8 && n * sizeof(T) <= SMALL_BLOCK_MAX) small_block_give(p, n * sizeof(T));
  else if (alignof(T) <= LARGE_PAGE && n * sizeof(T) >= LARGE_BLOCK_MIN) large_block_give(p, n * sizeof(T));
  else std::allocator<T>().deallocate(p, n);
}

// n elements, each a copy of init (n == 0: the empty place).
template <class T>
T* make_block(std::size_t n, const T& init) {
  if (n == 0) return empty_block<T>();
  T* p = take_storage<T>(n);
  try {
    std::uninitialized_fill_n(p, n, init);
  } catch (...) {
    give_storage(p, n);
    throw;
  }
  return p;
}

// A copy of the n elements at src.
template <class T>
T* copy_block(const T* src, std::size_t n) {
  if (n == 0) return empty_block<T>();
  T* p = take_storage<T>(n);
  try {
    std::uninitialized_copy_n(src, n, p);
  } catch (...) {
    give_storage(p, n);
    throw;
  }
  return p;
}

// Frees what make_block or copy_block gave (null and the empty place hold nothing).
template <class T>
void free_block(T* p, std::size_t n) {
  if (p == nullptr || p == empty_block<T>()) return;
  std::destroy_n(p, n);
  give_storage(p, n);
}

inline std::size_t extent_of(int lb, int ub) {
  return static_cast<std::size_t>(static_cast<long long>(ub) - lb + 1);
}

}  // namespace array_detail

// An allocator for the standard containers that takes storage as the arrays do (small blocks from
// the pool, large ones on large pages).
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return array_detail::take_storage<T>(n); }
  void deallocate(T* p, std::size_t n) noexcept { array_detail::give_storage(p, n); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

// One-dimensional array a(lb:ub). It keeps the place its element 0 would have (its origin), so
// that an element is found from its index alone, without the lower bound; the elements
// themselves start at origin + lb. The origin may lie outside the block, where standard C++
// leaves pointer arithmetic undefined: the arrays rely on the flat addressing of the compilers
// they are built with (GCC, Clang), and the tests check every element's place for lower bounds
// across the int range, under the sanitizers too.
template <class T>
class Array1 {
 public:
  Array1() = default;
  Array1(int lb, int ub, const T& init = T()) { allocate(lb, ub, init); }
  Array1(const Array1& o)
      : o_(o.o_ ? origin_of(array_detail::copy_block(o.first(), o.count()), o.lb_) : nullptr), lb_(o.lb_), ub_(o.ub_) {}
  Array1(Array1&& o) noexcept : o_(std::exchange(o.o_, nullptr)), lb_(std::exchange(o.lb_, 1)), ub_(std::exchange(o.ub_, 0)) {}
  Array1& operator=(const Array1& o) {
    if (this == &o) return *this;
    if (o_ && o.o_ && count() == o.count() && count() > 0) {
      // A list of a few elements (a day's steps, a layer's ions) is copied in line: the library's
      // block copy is a call for as little as one element.
      const std::size_t n = count();
      T* const p = first();
      const T* const q = o.first();
      if (n <= 4) {
        for (std::size_t i = 0; i < n; ++i) p[i] = q[i];
      } else {
        std::copy_n(q, n, p);
      }
      o_ = origin_of(p, o.lb_);
      lb_ = o.lb_;
      ub_ = o.ub_;
      return *this;
    }
    Array1 t(o);
    swap(t);
    return *this;
  }
  Array1& operator=(Array1&& o) noexcept {
    if (this != &o) {
      Array1 t(std::move(o));
      swap(t);
    }
    return *this;
  }
  ~Array1() {
    if (o_) array_detail::free_block(first(), count());
  }
  void swap(Array1& o) noexcept {
    std::swap(o_, o.o_);
    std::swap(lb_, o.lb_);
    std::swap(ub_, o.ub_);
  }

  // (Re)creates the array with bounds lb..ub (empty when ub < lb), every element set to init.
  // An array of the same element count keeps its storage.
  void allocate(int lb, int ub, const T& init = T()) {
    const int kept = kept_ubound(lb, ub);
    const std::size_t n = array_detail::extent_of(lb, kept);
    if (o_ && n == count()) {
      T* const p = first();
      std::fill_n(p, n, init);
      o_ = origin_of(p, lb);
    } else {
      T* q = array_detail::make_block(n, init);  // before the old storage goes: init may be one of its elements
      if (o_) array_detail::free_block(first(), count());
      o_ = origin_of(q, lb);
    }
    lb_ = lb;
    ub_ = kept;
  }
  void deallocate() {
    if (o_) array_detail::free_block(first(), count());
    o_ = nullptr;
    lb_ = 1;
    ub_ = 0;
  }
  bool allocated() const { return o_ != nullptr; }
  int lbound() const { return lb_; }
  int ubound() const { return ub_; }
  int size() const { return ub_ - lb_ + 1; }
  bool empty() const { return ub_ < lb_; }
  bool in_bounds(int i) const { return i >= lb_ && i <= ub_; }

  T& operator()(int i) {
    PLAT_CHECK_BOUND("Array1", i, lb_, ub_);
    return o_[i];
  }
  const T& operator()(int i) const {
    PLAT_CHECK_BOUND("Array1", i, lb_, ub_);
    return o_[i];
  }
  void fill(const T& x) { std::fill_n(begin(), count(), x); }

  T* data() { return count() > 0 ? first() : nullptr; }
  const T* data() const { return count() > 0 ? first() : nullptr; }
  T* begin() { return o_ ? first() : nullptr; }
  T* end() { return begin() + count(); }
  const T* begin() const { return o_ ? first() : nullptr; }
  const T* end() const { return begin() + count(); }
  // The place of element lb, without the test of begin for an unallocated array, for asks of the
  // memory alone (prefetches): of an unallocated array an address near 0 that holds nothing, which
  // an ask may name as it may name the null address.
  const T* place_to_ask() const { return first(); }

 private:
  // The origin of elements that start at p with lower bound lb: the address lb places before p,
  // formed as an address number (it may lie outside the block; see above).
  static T* origin_of(T* p, int lb) {
    return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(p) -
                                static_cast<std::uintptr_t>(static_cast<std::ptrdiff_t>(lb)) * sizeof(T));
  }
  // Element lb_ (allocated arrays only).
  T* first() const {
    return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(o_) +
                                static_cast<std::uintptr_t>(static_cast<std::ptrdiff_t>(lb_)) * sizeof(T));
  }
  std::size_t count() const { return o_ ? array_detail::extent_of(lb_, ub_) : 0; }
  T* o_ = nullptr;  // null until allocated
  int lb_ = 1, ub_ = 0;
};

// Two-dimensional array a(lb1:ub1, lb2:ub2), first index fastest. Like Array1 it keeps the
// place of its element (0, 0), so that an element is found from its indices alone.
template <class T>
class Array2 {
 public:
  Array2() = default;
  Array2(int lb1, int ub1, int lb2, int ub2, const T& init = T()) { allocate(lb1, ub1, lb2, ub2, init); }
  Array2(const Array2& o)
      : lb1_(o.lb1_), ub1_(o.ub1_), lb2_(o.lb2_), ub2_(o.ub2_), n1_(o.n1_) {
    if (o.o_) o_ = origin_of(array_detail::copy_block(o.first(), o.size()));
  }
  Array2(Array2&& o) noexcept
      : o_(std::exchange(o.o_, nullptr)), lb1_(std::exchange(o.lb1_, 1)), ub1_(std::exchange(o.ub1_, 0)),
        lb2_(std::exchange(o.lb2_, 1)), ub2_(std::exchange(o.ub2_, 0)), n1_(std::exchange(o.n1_, 0)) {}
  Array2& operator=(const Array2& o) {
    if (this != &o) {
      Array2 t(o);
      swap(t);
    }
    return *this;
  }
  Array2& operator=(Array2&& o) noexcept {
    if (this != &o) {
      Array2 t(std::move(o));
      swap(t);
    }
    return *this;
  }
  ~Array2() {
    if (o_) array_detail::free_block(first(), size());
  }
  void swap(Array2& o) noexcept {
    std::swap(o_, o.o_);
    std::swap(lb1_, o.lb1_);
    std::swap(ub1_, o.ub1_);
    std::swap(lb2_, o.lb2_);
    std::swap(ub2_, o.ub2_);
    std::swap(n1_, o.n1_);
  }

  void allocate(int lb1, int ub1, int lb2, int ub2, const T& init = T()) {
    const int k1 = kept_ubound(lb1, ub1), k2 = kept_ubound(lb2, ub2);
    const std::size_t n1 = array_detail::extent_of(lb1, k1);
    const std::size_t n = array_detail::storable_count<T>(checked_product(n1, array_detail::extent_of(lb2, k2)));
    T* p = nullptr;
    if (o_ && n == size()) {
      p = first();
      std::fill_n(p, n, init);
    } else {
      p = array_detail::make_block(n, init);
      if (o_) array_detail::free_block(first(), size());
    }
    lb1_ = lb1;
    ub1_ = k1;
    lb2_ = lb2;
    ub2_ = k2;
    n1_ = static_cast<int>(n1);
    o_ = origin_of(p);
  }
  void deallocate() {
    if (o_) array_detail::free_block(first(), size());
    o_ = nullptr;
    lb1_ = lb2_ = 1;
    ub1_ = ub2_ = 0;
    n1_ = 0;
  }
  bool allocated() const { return o_ != nullptr; }
  int lbound(int dim) const { return dim == 1 ? lb1_ : lb2_; }
  int ubound(int dim) const { return dim == 1 ? ub1_ : ub2_; }
  int extent(int dim) const { return dim == 1 ? ub1_ - lb1_ + 1 : ub2_ - lb2_ + 1; }
  std::size_t size() const {
    return o_ ? static_cast<std::size_t>(n1_) * array_detail::extent_of(lb2_, ub2_) : 0;
  }

  T& operator()(int i, int j) {
    PLAT_CHECK_BOUND("Array2 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array2 dim 2", j, lb2_, ub2_);
    return o_[at(i, j)];
  }
  const T& operator()(int i, int j) const {
    PLAT_CHECK_BOUND("Array2 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array2 dim 2", j, lb2_, ub2_);
    return o_[at(i, j)];
  }
  void fill(const T& x) { std::fill_n(begin(), size(), x); }

  T* data() { return size() > 0 ? first() : nullptr; }
  const T* data() const { return size() > 0 ? first() : nullptr; }
  T* begin() { return o_ ? first() : nullptr; }
  T* end() { return begin() + size(); }
  const T* begin() const { return o_ ? first() : nullptr; }
  const T* end() const { return begin() + size(); }

 private:
  // Places after the origin: element (i, j) at i + j n1.
  std::ptrdiff_t at(int i, int j) const {
    return static_cast<std::ptrdiff_t>(i) + static_cast<std::ptrdiff_t>(j) * static_cast<std::ptrdiff_t>(n1_);
  }
  // The origin of elements that start at p with the array's bounds: (lb1 + lb2 n1) places before
  // p, formed as an address number (it may lie outside the block, as Array1's).
  T* origin_of(T* p) const {
    return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(p) -
                                static_cast<std::uintptr_t>(at(lb1_, lb2_)) * sizeof(T));
  }
  // Element (lb1, lb2) (allocated arrays only).
  T* first() const {
    return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(o_) +
                                static_cast<std::uintptr_t>(at(lb1_, lb2_)) * sizeof(T));
  }
  T* o_ = nullptr;  // null until allocated
  int lb1_ = 1, ub1_ = 0, lb2_ = 1, ub2_ = 0;
  int n1_ = 0;
};

// Three-dimensional array a(lb1:ub1, lb2:ub2, lb3:ub3), first index fastest
// (for the groundwater grids: column, then row, then layer).
template <class T>
class Array3 {
 public:
  Array3() = default;
  Array3(int lb1, int ub1, int lb2, int ub2, int lb3, int ub3, const T& init = T()) {
    allocate(lb1, ub1, lb2, ub2, lb3, ub3, init);
  }
  Array3(const Array3& o)
      : p_(o.p_ ? array_detail::copy_block(o.p_, o.size()) : nullptr),
        lb1_(o.lb1_), ub1_(o.ub1_), lb2_(o.lb2_), ub2_(o.ub2_), lb3_(o.lb3_), ub3_(o.ub3_), n1_(o.n1_), n12_(o.n12_) {}
  Array3(Array3&& o) noexcept
      : p_(std::exchange(o.p_, nullptr)), lb1_(std::exchange(o.lb1_, 1)), ub1_(std::exchange(o.ub1_, 0)),
        lb2_(std::exchange(o.lb2_, 1)), ub2_(std::exchange(o.ub2_, 0)), lb3_(std::exchange(o.lb3_, 1)),
        ub3_(std::exchange(o.ub3_, 0)), n1_(std::exchange(o.n1_, 0)), n12_(std::exchange(o.n12_, 0)) {}
  Array3& operator=(const Array3& o) {
    if (this != &o) {
      Array3 t(o);
      swap(t);
    }
    return *this;
  }
  Array3& operator=(Array3&& o) noexcept {
    if (this != &o) {
      Array3 t(std::move(o));
      swap(t);
    }
    return *this;
  }
  ~Array3() { array_detail::free_block(p_, size()); }
  void swap(Array3& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(lb1_, o.lb1_);
    std::swap(ub1_, o.ub1_);
    std::swap(lb2_, o.lb2_);
    std::swap(ub2_, o.ub2_);
    std::swap(lb3_, o.lb3_);
    std::swap(ub3_, o.ub3_);
    std::swap(n1_, o.n1_);
    std::swap(n12_, o.n12_);
  }

  void allocate(int lb1, int ub1, int lb2, int ub2, int lb3, int ub3, const T& init = T()) {
    const int k1 = kept_ubound(lb1, ub1), k2 = kept_ubound(lb2, ub2), k3 = kept_ubound(lb3, ub3);
    const std::size_t n1 = array_detail::extent_of(lb1, k1);
    const std::size_t n12 = checked_product(n1, array_detail::extent_of(lb2, k2));
    const std::size_t n = array_detail::storable_count<T>(checked_product(n12, array_detail::extent_of(lb3, k3)));
    if (p_ && n == size()) {
      std::fill_n(p_, n, init);
    } else {
      T* q = array_detail::make_block(n, init);
      array_detail::free_block(p_, size());
      p_ = q;
    }
    lb1_ = lb1;
    ub1_ = k1;
    lb2_ = lb2;
    ub2_ = k2;
    lb3_ = lb3;
    ub3_ = k3;
    n1_ = n1;
    n12_ = n12;
  }
  void deallocate() {
    array_detail::free_block(p_, size());
    p_ = nullptr;
    lb1_ = lb2_ = lb3_ = 1;
    ub1_ = ub2_ = ub3_ = 0;
    n1_ = n12_ = 0;
  }
  bool allocated() const { return p_ != nullptr; }
  int lbound(int dim) const { return dim == 1 ? lb1_ : dim == 2 ? lb2_ : lb3_; }
  int ubound(int dim) const { return dim == 1 ? ub1_ : dim == 2 ? ub2_ : ub3_; }
  int extent(int dim) const { return ubound(dim) - lbound(dim) + 1; }
  std::size_t size() const { return p_ ? n12_ * array_detail::extent_of(lb3_, ub3_) : 0; }

  T& operator()(int i, int j, int k) {
    PLAT_CHECK_BOUND("Array3 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array3 dim 2", j, lb2_, ub2_);
    PLAT_CHECK_BOUND("Array3 dim 3", k, lb3_, ub3_);
    return p_[at(i, j, k)];
  }
  const T& operator()(int i, int j, int k) const {
    PLAT_CHECK_BOUND("Array3 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array3 dim 2", j, lb2_, ub2_);
    PLAT_CHECK_BOUND("Array3 dim 3", k, lb3_, ub3_);
    return p_[at(i, j, k)];
  }
  void fill(const T& x) { std::fill_n(p_, size(), x); }

  T* data() { return size() > 0 ? p_ : nullptr; }
  const T* data() const { return size() > 0 ? p_ : nullptr; }
  T* begin() { return p_; }
  T* end() { return p_ + size(); }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + size(); }

 private:
  std::size_t at(int i, int j, int k) const {
    return static_cast<std::size_t>(i - lb1_) + static_cast<std::size_t>(j - lb2_) * n1_ +
           static_cast<std::size_t>(k - lb3_) * n12_;
  }
  T* p_ = nullptr;
  int lb1_ = 1, ub1_ = 0, lb2_ = 1, ub2_ = 0, lb3_ = 1, ub3_ = 0;
  std::size_t n1_ = 0, n12_ = 0;
};

}  // namespace plat
