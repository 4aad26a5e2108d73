// Arrays with explicit lower bounds, stored in column-major (first index fastest) order,
// so that index arithmetic written for 1..n or 0..n tables is used literally.
// Bounds are checked when PLOV_BOUNDS_CHECK is defined (test and sanitizer builds).
#pragma once

#include <climits>
#include <cstddef>
#include <new>
#include <vector>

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
// Fills v with n copies of init; a count beyond what a vector can hold is std::bad_alloc.
template <class V, class T>
void assign_elements(V& v, std::size_t n, const T& init) {
  if (n > v.max_size()) throw std::bad_alloc();
  v.assign(n, init);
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

// One-dimensional array a(lb:ub).
template <class T>
class Array1 {
 public:
  Array1() = default;
  Array1(int lb, int ub, const T& init = T()) { allocate(lb, ub, init); }

  // (Re)creates the array with bounds lb..ub (empty when ub < lb), every element set to init.
  void allocate(int lb, int ub, const T& init = T()) {
    const int kept = kept_ubound(lb, ub);
    assign_elements(v_, static_cast<std::size_t>(static_cast<long long>(kept) - lb + 1), init);
    lb_ = lb;
    ub_ = kept;
    alloc_ = true;
  }
  void deallocate() {
    v_.clear();
    v_.shrink_to_fit();
    lb_ = 1;
    ub_ = 0;
    alloc_ = false;
  }
  bool allocated() const { return alloc_; }
  int lbound() const { return lb_; }
  int ubound() const { return ub_; }
  int size() const { return ub_ - lb_ + 1; }
  bool empty() const { return ub_ < lb_; }
  bool in_bounds(int i) const { return i >= lb_ && i <= ub_; }

  T& operator()(int i) {
    PLAT_CHECK_BOUND("Array1", i, lb_, ub_);
    return v_[static_cast<std::size_t>(i - lb_)];
  }
  const T& operator()(int i) const {
    PLAT_CHECK_BOUND("Array1", i, lb_, ub_);
    return v_[static_cast<std::size_t>(i - lb_)];
  }
  void fill(const T& x) { v_.assign(v_.size(), x); }

  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::vector<T> v_;
  int lb_ = 1, ub_ = 0;
  bool alloc_ = false;
};

// Two-dimensional array a(lb1:ub1, lb2:ub2), first index fastest.
template <class T>
class Array2 {
 public:
  Array2() = default;
  Array2(int lb1, int ub1, int lb2, int ub2, const T& init = T()) { allocate(lb1, ub1, lb2, ub2, init); }

  void allocate(int lb1, int ub1, int lb2, int ub2, const T& init = T()) {
    const int k1 = kept_ubound(lb1, ub1), k2 = kept_ubound(lb2, ub2);
    const auto n1 = static_cast<std::size_t>(static_cast<long long>(k1) - lb1 + 1);
    assign_elements(v_, checked_product(n1, static_cast<std::size_t>(static_cast<long long>(k2) - lb2 + 1)), init);
    lb1_ = lb1;
    ub1_ = k1;
    lb2_ = lb2;
    ub2_ = k2;
    n1_ = n1;
    alloc_ = true;
  }
  void deallocate() {
    v_.clear();
    v_.shrink_to_fit();
    lb1_ = lb2_ = 1;
    ub1_ = ub2_ = 0;
    n1_ = 0;
    alloc_ = false;
  }
  bool allocated() const { return alloc_; }
  int lbound(int dim) const { return dim == 1 ? lb1_ : lb2_; }
  int ubound(int dim) const { return dim == 1 ? ub1_ : ub2_; }
  int extent(int dim) const { return dim == 1 ? ub1_ - lb1_ + 1 : ub2_ - lb2_ + 1; }
  std::size_t size() const { return v_.size(); }

  T& operator()(int i, int j) {
    PLAT_CHECK_BOUND("Array2 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array2 dim 2", j, lb2_, ub2_);
    return v_[static_cast<std::size_t>(i - lb1_) + static_cast<std::size_t>(j - lb2_) * n1_];
  }
  const T& operator()(int i, int j) const {
    PLAT_CHECK_BOUND("Array2 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array2 dim 2", j, lb2_, ub2_);
    return v_[static_cast<std::size_t>(i - lb1_) + static_cast<std::size_t>(j - lb2_) * n1_];
  }
  void fill(const T& x) { v_.assign(v_.size(), x); }

  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::vector<T> v_;
  int lb1_ = 1, ub1_ = 0, lb2_ = 1, ub2_ = 0;
  std::size_t n1_ = 0;
  bool alloc_ = false;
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

  void allocate(int lb1, int ub1, int lb2, int ub2, int lb3, int ub3, const T& init = T()) {
    const int k1 = kept_ubound(lb1, ub1), k2 = kept_ubound(lb2, ub2), k3 = kept_ubound(lb3, ub3);
    const auto n1 = static_cast<std::size_t>(static_cast<long long>(k1) - lb1 + 1);
    const std::size_t n12 = checked_product(n1, static_cast<std::size_t>(static_cast<long long>(k2) - lb2 + 1));
    assign_elements(v_, checked_product(n12, static_cast<std::size_t>(static_cast<long long>(k3) - lb3 + 1)), init);
    lb1_ = lb1;
    ub1_ = k1;
    lb2_ = lb2;
    ub2_ = k2;
    lb3_ = lb3;
    ub3_ = k3;
    n1_ = n1;
    n12_ = n12;
    alloc_ = true;
  }
  void deallocate() {
    v_.clear();
    v_.shrink_to_fit();
    lb1_ = lb2_ = lb3_ = 1;
    ub1_ = ub2_ = ub3_ = 0;
    n1_ = n12_ = 0;
    alloc_ = false;
  }
  bool allocated() const { return alloc_; }
  int lbound(int dim) const { return dim == 1 ? lb1_ : dim == 2 ? lb2_ : lb3_; }
  int ubound(int dim) const { return dim == 1 ? ub1_ : dim == 2 ? ub2_ : ub3_; }
  int extent(int dim) const { return ubound(dim) - lbound(dim) + 1; }
  std::size_t size() const { return v_.size(); }

  T& operator()(int i, int j, int k) {
    PLAT_CHECK_BOUND("Array3 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array3 dim 2", j, lb2_, ub2_);
    PLAT_CHECK_BOUND("Array3 dim 3", k, lb3_, ub3_);
    return v_[static_cast<std::size_t>(i - lb1_) + static_cast<std::size_t>(j - lb2_) * n1_ +
              static_cast<std::size_t>(k - lb3_) * n12_];
  }
  const T& operator()(int i, int j, int k) const {
    PLAT_CHECK_BOUND("Array3 dim 1", i, lb1_, ub1_);
    PLAT_CHECK_BOUND("Array3 dim 2", j, lb2_, ub2_);
    PLAT_CHECK_BOUND("Array3 dim 3", k, lb3_, ub3_);
    return v_[static_cast<std::size_t>(i - lb1_) + static_cast<std::size_t>(j - lb2_) * n1_ +
              static_cast<std::size_t>(k - lb3_) * n12_];
  }
  void fill(const T& x) { v_.assign(v_.size(), x); }

  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::vector<T> v_;
  int lb1_ = 1, ub1_ = 0, lb2_ = 1, ub2_ = 0, lb3_ = 1, ub3_ = 0;
  std::size_t n1_ = 0, n12_ = 0;
  bool alloc_ = false;
};

}  // namespace plat
