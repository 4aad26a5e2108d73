// Arrays with explicit lower bounds, stored in column-major (first index fastest) order,
// so that index arithmetic written for 1..n or 0..n tables is used literally.
// Bounds are checked when PLOV_BOUNDS_CHECK is defined (test and sanitizer builds).
#pragma once

#include <cstddef>
#include <vector>

namespace plat {

[[noreturn]] void bounds_fail(const char* what, long index, long lb, long ub);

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
    lb_ = lb;
    ub_ = ub < lb ? lb - 1 : ub;
    v_.assign(static_cast<std::size_t>(ub_ - lb_ + 1), init);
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
    lb1_ = lb1;
    ub1_ = ub1 < lb1 ? lb1 - 1 : ub1;
    lb2_ = lb2;
    ub2_ = ub2 < lb2 ? lb2 - 1 : ub2;
    n1_ = ub1_ - lb1_ + 1;
    v_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(ub2_ - lb2_ + 1), init);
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
    lb1_ = lb1;
    ub1_ = ub1 < lb1 ? lb1 - 1 : ub1;
    lb2_ = lb2;
    ub2_ = ub2 < lb2 ? lb2 - 1 : ub2;
    lb3_ = lb3;
    ub3_ = ub3 < lb3 ? lb3 - 1 : ub3;
    n1_ = static_cast<std::size_t>(ub1_ - lb1_ + 1);
    n12_ = n1_ * static_cast<std::size_t>(ub2_ - lb2_ + 1);
    v_.assign(n12_ * static_cast<std::size_t>(ub3_ - lb3_ + 1), init);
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
