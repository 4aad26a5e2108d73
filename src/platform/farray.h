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

// Where an element lies. An array keeps the place of its first element (element lb, or (lb1,
// lb2)), and element i lies i - lb places after it: a pointer into the block, or to its end, is
// all the arrays form, which standard C++ defines. Where the declarations fix the lower bound it
// is a parameter of the type (the default 1; 0 for the tables whose element 0 holds the
// defaults), so that i - lb is i less a constant, which the compilers fold into the access's
// displacement (a(i) of a(1:n) floats is one load at -4 bytes from the first element plus 4 i),
// and the array stores no lower bound. An array whose lower bound differs from one allocation
// to the next is declared with ANY_LBOUND (INT_MIN, which no fixed bound takes) and keeps its
// lower bound, which each access subtracts. A fixed-bound array given another lower bound to
// allocate stops the program in every build (its elements would lie where no index finds
// them). Bounds-checked builds check at every access the index against the bounds and the place
// against the block. The arrays rely on nothing beyond the standard; [[no_unique_address]]
// keeps a fixed bound from taking room.
inline constexpr int ANY_LBOUND = INT_MIN;

[[noreturn]] void lbound_fail(const char* what, long lb, long fixed);

#ifdef PLOV_BOUNDS_CHECK
#define PLAT_CHECK_PLACE(what, k, n)                                                        \
  do {                                                                                       \
    if ((k) < 0 || static_cast<std::size_t>(k) >= (n)) ::plat::array_detail::place_fail(what, (k), (n)); \
  } while (0)
#else
#define PLAT_CHECK_PLACE(what, k, n) ((void)0)
#endif

namespace array_detail {

[[noreturn]] void place_fail(const char* what, std::ptrdiff_t place, std::size_t count);

// The lower bound of one index: a constant of the type (no storage), or held per array.
template <int LB, int Dim>
struct LowerBound {
  static constexpr int get() { return LB; }
  static void take(int lb, const char* what) {
    if (lb != LB) lbound_fail(what, lb, LB);
  }
  static constexpr int unallocated() { return LB; }
};
template <int Dim>
struct LowerBound<ANY_LBOUND, Dim> {
  int v = 1;
  int get() const { return v; }
  void take(int lb, const char*) { v = lb; }
  static constexpr int unallocated() { return 1; }
};

// Built with PLOV_LBOUND_AUDIT, an allocation of a fixed-bound array whose lower bound is not a
// constant equal to the type's does not compile, so that the build lists every one of them.
#ifdef PLOV_LBOUND_AUDIT
template <int LB>
struct LbParam {
  int v;
  consteval LbParam(int x) : v(x) { if (x != LB) throw "lower bound differs"; }
  operator int() const { return v; }
};
template <>
struct LbParam<ANY_LBOUND> {
  int v;
  LbParam(int x) : v(x) {}
  operator int() const { return v; }
};
#define PLAT_LB(LB) ::plat::array_detail::LbParam<LB>
#else
#define PLAT_LB(LB) int
#endif

}  // namespace array_detail

// One-dimensional array a(lb:ub): the block's first element and the bounds (the lower bound only
// where it is not fixed by the type). Unallocated, the block is null and the bounds are lb..lb-1,
// with lb 1 where the lower bound is not fixed.
template <class T, int LB = 1>
class Array1 {
  using Lower = array_detail::LowerBound<LB, 1>;

 public:
  Array1() = default;
  Array1(PLAT_LB(LB) lb, int ub, const T& init = T()) { allocate(lb, ub, init); }
  Array1(const Array1& o)
      : p_(o.p_ ? array_detail::copy_block(o.p_, o.count()) : nullptr), ub_(o.ub_), lb_(o.lb_) {}
  Array1(Array1&& o) noexcept
      : p_(std::exchange(o.p_, nullptr)), ub_(std::exchange(o.ub_, Lower::unallocated() - 1)),
        lb_(std::exchange(o.lb_, Lower{})) {}
  Array1& operator=(const Array1& o) {
    if (this == &o) return *this;
    if (p_ && o.p_ && count() == o.count() && count() > 0) {
      // A list of a few elements (a day's steps, a layer's ions) is copied in line: the library's
      // block copy is a call for as little as one element.
      const std::size_t n = count();
      T* const p = p_;
      const T* const q = o.p_;
      if (n <= 4) {
        for (std::size_t i = 0; i < n; ++i) p[i] = q[i];
      } else {
        std::copy_n(q, n, p);
      }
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
  ~Array1() { array_detail::free_block(p_, count()); }
  void swap(Array1& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(ub_, o.ub_);
    std::swap(lb_, o.lb_);
  }

  // (Re)creates the array with bounds lb..ub (empty when ub < lb), every element set to init.
  // An array of the same element count keeps its storage.
  void allocate(PLAT_LB(LB) lb, int ub, const T& init = T()) {
    Lower lower = lb_;
    lower.take(lb, "Array1");
    const int kept = kept_ubound(lb, ub);
    const std::size_t n = array_detail::extent_of(lb, kept);
    if (p_ && n == count()) {
      std::fill_n(p_, n, init);
    } else {
      T* q = array_detail::make_block(n, init);  // before the old storage goes: init may be one of its elements
      array_detail::free_block(p_, count());
      p_ = q;
    }
    lb_ = lower;
    ub_ = kept;
  }
  void deallocate() {
    array_detail::free_block(p_, count());
    p_ = nullptr;
    lb_ = Lower{};
    ub_ = Lower::unallocated() - 1;
  }
  bool allocated() const { return p_ != nullptr; }
  int lbound() const { return lb_.get(); }
  int ubound() const { return ub_; }
  int size() const { return ub_ - lb_.get() + 1; }
  bool empty() const { return ub_ < lb_.get(); }
  bool in_bounds(int i) const { return i >= lb_.get() && i <= ub_; }

  T& operator()(int i) { return p_[place(i)]; }
  const T& operator()(int i) const { return p_[place(i)]; }
  void fill(const T& x) { std::fill_n(p_, count(), x); }

  T* data() { return count() > 0 ? p_ : nullptr; }
  const T* data() const { return count() > 0 ? p_ : nullptr; }
  T* begin() { return p_; }
  T* end() { return p_ + count(); }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + count(); }
  // The place of element lb, for asks of the memory alone (prefetches): null for an unallocated
  // array, which an ask may name.
  const T* place_to_ask() const { return p_; }

 private:
  // Element i's distance from the first.
  std::ptrdiff_t place(int i) const {
    PLAT_CHECK_BOUND("Array1", i, lb_.get(), ub_);
    const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i) - lb_.get();
    PLAT_CHECK_PLACE("Array1", k, count());
    return k;
  }
  std::size_t count() const { return array_detail::extent_of(lb_.get(), ub_); }
  T* p_ = nullptr;  // null until allocated
  int ub_ = Lower::unallocated() - 1;
  [[no_unique_address]] Lower lb_;
};

// Two-dimensional array a(lb1:ub1, lb2:ub2), first index fastest: the block's first element, the
// upper bounds, the first index's extent and the lower bounds not fixed by the type.
template <class T, int LB1 = 1, int LB2 = 1>
class Array2 {
  using Lower1 = array_detail::LowerBound<LB1, 1>;
  using Lower2 = array_detail::LowerBound<LB2, 2>;

 public:
  Array2() = default;
  Array2(PLAT_LB(LB1) lb1, int ub1, PLAT_LB(LB2) lb2, int ub2, const T& init = T()) { allocate(lb1, ub1, lb2, ub2, init); }
  Array2(const Array2& o)
      : p_(o.p_ ? array_detail::copy_block(o.p_, o.size()) : nullptr), n1_(o.n1_), ub1_(o.ub1_), ub2_(o.ub2_),
        lb1_(o.lb1_), lb2_(o.lb2_) {}
  Array2(Array2&& o) noexcept
      : p_(std::exchange(o.p_, nullptr)), n1_(std::exchange(o.n1_, 0)),
        ub1_(std::exchange(o.ub1_, Lower1::unallocated() - 1)), ub2_(std::exchange(o.ub2_, Lower2::unallocated() - 1)),
        lb1_(std::exchange(o.lb1_, Lower1{})), lb2_(std::exchange(o.lb2_, Lower2{})) {}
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
  ~Array2() { array_detail::free_block(p_, size()); }
  void swap(Array2& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n1_, o.n1_);
    std::swap(ub1_, o.ub1_);
    std::swap(ub2_, o.ub2_);
    std::swap(lb1_, o.lb1_);
    std::swap(lb2_, o.lb2_);
  }

  void allocate(PLAT_LB(LB1) lb1, int ub1, PLAT_LB(LB2) lb2, int ub2, const T& init = T()) {
    Lower1 lower1 = lb1_;
    Lower2 lower2 = lb2_;
    lower1.take(lb1, "Array2 dim 1");
    lower2.take(lb2, "Array2 dim 2");
    const int k1 = kept_ubound(lb1, ub1), k2 = kept_ubound(lb2, ub2);
    const std::size_t n1 = array_detail::extent_of(lb1, k1);
    const std::size_t n = array_detail::storable_count<T>(checked_product(n1, array_detail::extent_of(lb2, k2)));
    if (p_ && n == size()) {
      std::fill_n(p_, n, init);
    } else {
      T* q = array_detail::make_block(n, init);
      array_detail::free_block(p_, size());
      p_ = q;
    }
    lb1_ = lower1;
    lb2_ = lower2;
    ub1_ = k1;
    ub2_ = k2;
    n1_ = static_cast<std::ptrdiff_t>(n1);
  }
  void deallocate() {
    array_detail::free_block(p_, size());
    p_ = nullptr;
    n1_ = 0;
    lb1_ = Lower1{};
    lb2_ = Lower2{};
    ub1_ = Lower1::unallocated() - 1;
    ub2_ = Lower2::unallocated() - 1;
  }
  bool allocated() const { return p_ != nullptr; }
  int lbound(int dim) const { return dim == 1 ? lb1_.get() : lb2_.get(); }
  int ubound(int dim) const { return dim == 1 ? ub1_ : ub2_; }
  int extent(int dim) const { return dim == 1 ? ub1_ - lb1_.get() + 1 : ub2_ - lb2_.get() + 1; }
  std::size_t size() const { return static_cast<std::size_t>(n1_) * array_detail::extent_of(lb2_.get(), ub2_); }

  T& operator()(int i, int j) { return p_[place(i, j)]; }
  const T& operator()(int i, int j) const { return p_[place(i, j)]; }
  void fill(const T& x) { std::fill_n(p_, size(), x); }

  T* data() { return size() > 0 ? p_ : nullptr; }
  const T* data() const { return size() > 0 ? p_ : nullptr; }
  T* begin() { return p_; }
  T* end() { return p_ + size(); }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + size(); }

 private:
  // Element (i, j)'s distance from the first: (i - lb1) + (j - lb2) n1.
  std::ptrdiff_t place(int i, int j) const {
    PLAT_CHECK_BOUND("Array2 dim 1", i, lb1_.get(), ub1_);
    PLAT_CHECK_BOUND("Array2 dim 2", j, lb2_.get(), ub2_);
    const std::ptrdiff_t k = (static_cast<std::ptrdiff_t>(i) - lb1_.get()) +
                             (static_cast<std::ptrdiff_t>(j) - lb2_.get()) * n1_;
    PLAT_CHECK_PLACE("Array2", k, size());
    return k;
  }
  T* p_ = nullptr;  // null until allocated
  std::ptrdiff_t n1_ = 0;
  int ub1_ = Lower1::unallocated() - 1, ub2_ = Lower2::unallocated() - 1;
  [[no_unique_address]] Lower1 lb1_;
  [[no_unique_address]] Lower2 lb2_;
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
    PLAT_CHECK_PLACE("Array3", static_cast<std::ptrdiff_t>(at(i, j, k)), size());
    return p_[at(i, j, k)];
  }
  const T& operator()(int i, int j, int k) const {
    PLAT_CHECK_BOUND("Array3 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array3 dim 2", j, lb2_, ub2_);
    PLAT_CHECK_BOUND("Array3 dim 3", k, lb3_, ub3_);
    PLAT_CHECK_PLACE("Array3", static_cast<std::ptrdiff_t>(at(i, j, k)), size());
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
